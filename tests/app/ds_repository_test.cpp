// The online template repository against a recording HTTP peer on
// 127.0.0.1 reached as the server configuration "DEFAULT", and the editor's
// actions that use it.
#include "app/ds_repository.h"

#include <gtest/gtest.h>

#include "archetype/archetype_library.h"
#include "app/editor_form_fixture.h"
#include "archetype/archetype_setup.h"
#include "hl7/hl7_values.h"
#include "messaging/messaging_test_support.h"

namespace qv {
namespace {

// The backslashes are doubled twice, once for C++ and once for the rules file. The source "\\\\&"
// is two backslashes and an ampersand in memory, which the peer reads as "\&", the usual MSH-2
// ending. Likewise "\\r" stays a backslash and an r until the peer turns it into the segment end.
const char* const kAck = "MSH|^~\\\\&|REPO|SITE|||20240101||ACK|9|P|2.3.1\\rMSA|AA|1\\r";
// An AE reply with its reason in MSA-6 as code^text. The tests expect the second component,
// "Template is locked", as the error text.
const char* const kRejected = "MSH|^~\\\\&|REPO|SITE|||20240101||ACK|9|P|2.3.1\\rMSA|AE|1||||LOCKED^Template is locked\\r";

// A reply body as the peer's rules file holds it (Python escapes).
std::string Escaped(const std::string& body) {
  // One pass over the characters, so a backslash written for a line break is not itself doubled. A
  // newline becomes backslash and n, and a backslash in the body becomes two.
  std::string out;
  for (char ch : body) {
    if (ch == '\\') out += "\\\\";
    else if (ch == '\n') out += "\\n";
    else if (ch == '\r') out += "\\r";
    else out += ch;
  }
  return out;
}

// The archetype switches as the test sets them, until it ends.
struct TRepositorySwitchOff {
  // Only USE_REPOSITORY is answered here, with false; for other keys the reader hands back the
  // default it was given.
  TRepositorySwitchOff() {
    SetArchetypeSetupReader([](std::string_view key, bool def) { return key == "USE_REPOSITORY" ? false : def; });
  }
  // Runs on an early return from a failed ASSERT as well, so the switch does not leak into later
  // tests. It installs the framework's reader, not whichever reader was set before.
  ~TRepositorySwitchOff() { UseFrameworkArchetypeSetup(); }
};

// A message text as segments to read.
class TParsed {
 public:
  explicit TParsed(const std::string& text) { combo_.SetMessageText(text); }
  // Joins the segment names in message order, such as "MSH,MFI,MFE", so one comparison checks the
  // kinds, the order and the number of segments.
  std::string Names() {
    std::string names;
    for (int i = 0; i < combo_.GetHL7Decoder().GetSegmentCount(); ++i)
      names += (i ? "," : "") + combo_.GetHL7Decoder().GetSegmentName(i);
    return names;
  }
  // The index counts the segments of the whole message from 0, not those of one kind: in
  // "MSH,MFI,MFE" the MFE is At<IMFE>(2).
  template <class I>
  Ref<I> At(int index) {
    return As<I>(combo_.GetHL7Decoder().GetSegment(index));
  }

 private:
  THL7ComboBase combo_;
};

// Starts one peer per test and makes it the default server. A test sets the peer's rules, calls
// the repository, then reads back what arrived through Sent() or RestPaths().
class RepositoryTest : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    // The peer must be running before the server is registered, because its port is read from it
    // for both AddServer and base_.
    peer_ = std::make_unique<test::TPeer>(PeerDir("repo"));
    AddServer("REPO", "127.0.0.1", peer_->Port());
    // The tests send to "DEFAULT"; this setting is what leads that name to the REPO entry added
    // above.
    SetGlobalValue("GENERAL", "SERVER", "REPO");
    OnLan();
    ResetConnectionManager(false);
    base_ = "http://127.0.0.1:" + std::to_string(peer_->Port()) + "/";
  }
  void TearDown() override {
    // The peer is stopped first, while the messaging fixture it was started under is still set up.
    peer_.reset();
    MessagingTest::TearDown();
  }
  // The HL7 bodies the peer received, in order (not the liveness tests).
  std::vector<std::string> Sent() {
    // Requests pile up over the whole test and new rules do not clear them. After a second call a
    // test therefore reads Sent().back() or expects a larger count.
    std::vector<std::string> bodies;
    for (const auto& r : peer_->Requests())
      if (r.Method == "POST" && r.Path == "/hl7/") bodies.push_back(r.Body);
    return bodies;
  }
  // The paths of the requests that were not liveness tests.
  std::vector<std::string> RestPaths() {
    // Keeps the paths that begin with "/rest/", since rfind with position 0 can match only at the
    // start. The query string is part of the path, so parameters can be checked too.
    std::vector<std::string> paths;
    for (const auto& p : peer_->Paths())
      if (p.rfind("/rest/", 0) == 0) paths.push_back(p);
    return paths;
  }

  std::unique_ptr<test::TPeer> peer_;
  std::string base_;
};

TEST_F(RepositoryTest, ADeletionIsAMasterFileUpdateWhoseRecordCarriesTheControlID) {
  // A rule starts with the path, the status and the content type, and ends with the reply body.
  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kAck});
  Ref<IDSRepository> repository = CreateDSRepository(base_);
  repository->DeleteTemplate("T-42", "DEFAULT");
  // An ASSERT, because the next line indexes the first body and must not run on an empty list.
  ASSERT_EQ(Sent().size(), 1u);
  TParsed sent(Sent()[0]);
  EXPECT_EQ(sent.Names(), "MSH,MFI,MFE");
  Ref<IMSH> msh = sent.At<IMSH>(0);
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType() + "^" + msh->GetMessage_Type()->GetTriggerEvent(), "MFN^M06");
  EXPECT_FALSE(msh->GetDate_Of_Message().empty());
  Ref<IMFI> mfi = sent.At<IMFI>(1);
  // Three fields are joined for one comparison: "TEM", "UPD" and "AL" give "TEMUPDAL".
  EXPECT_EQ(mfi->GetMaster_File_Identifier()->GetIdentifier() + mfi->GetFile_Level_Event_Code() +
                mfi->GetResponse_Level_Code(),
            "TEMUPDAL");
  // Only the first eight characters, YYYYMMDD, are compared, so the two fields may differ in their
  // time of day.
  EXPECT_EQ(mfi->GetEntered_Date_Time().substr(0, 8), msh->GetDate_Of_Message().substr(0, 8));
  Ref<IMFE> mfe = sent.At<IMFE>(2);
  EXPECT_EQ(mfe->GetRecord_Level_Event_Code(), "MDL");
  EXPECT_FALSE(msh->GetMessage_Control_ID().empty());
  // The ID is made at run time and has no fixed value to expect, so the MFE is checked against the
  // MSH of the same message.
  EXPECT_EQ(mfe->GetMFN_Control_ID(), msh->GetMessage_Control_ID());
  EXPECT_EQ(mfe->GetPrimary_Key_Value()->GetIdentifier(), "T-42");
  // The reply replaces the message.
  EXPECT_EQ(repository->GetCombo().GetHL7Decoder().GetSegmentName(1), "MSA");

  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kRejected});
  EXPECT_EQ(test::ErrorOf([&] { repository->DeleteTemplate("T-42", "DEFAULT"); }), "Template is locked");
}

TEST_F(RepositoryTest, QueriesAppendTheTemplatesOfTheReply) {
  Ref<IDSRepository> repository = CreateDSRepository(base_);
  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kAck});
  THL7ComboBase target;
  // The target starts with a template of its own, which shows later that a query adds to the
  // target and does not overwrite it.
  target.SetMessageText("MSH|^~\\&|QV\rZRT|KEPT\r");
  const std::string before = target.GetMessageText();
  // An accepted reply without a ZRT is no error: the query answers false and leaves the target's
  // text untouched.
  EXPECT_FALSE(repository->QueryByName("Blood pressure", target, "DEFAULT"));
  EXPECT_EQ(target.GetMessageText(), before);
  TParsed query(Sent().back());
  EXPECT_EQ(query.Names(), "MSH,QRD,QRF");
  Ref<IMSH> msh = query.At<IMSH>(0);
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType() + "^" + msh->GetMessage_Type()->GetTriggerEvent(), "MFQ^M06");
  EXPECT_EQ(query.At<IQRD>(1)->GetWhat_Department_Data_Code(0)->GetIdentifier(), "ZRT_BY_NAME");
  // A name travels as the text component of the subject filter, while an archetype ID, further
  // down, travels as the identifier component.
  EXPECT_EQ(query.At<IQRD>(1)->GetWhat_Subject_Filter(0)->GetText(), "Blood pressure");

  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") +
                   "MSH|^~\\\\&|REPO|SITE|||20240101||MFR^M06|9|P|2.3.1\\rMSA|AA|1\\rZRT|T1^One^L|2023\\r"
                   "ZRT|T2^Two^L|2024\\r"});
  EXPECT_TRUE(repository->QueryByArchetypeID("openEHR-EHR-OBSERVATION.bp.v1", target, "DEFAULT"));
  TParsed byArchetype(Sent().back());
  EXPECT_EQ(byArchetype.At<IQRD>(1)->GetWhat_Department_Data_Code(0)->GetIdentifier(), "ZRT_BY_ARCHETYPE_ID");
  EXPECT_EQ(byArchetype.At<IQRD>(1)->GetWhat_Subject_Filter(0)->GetIdentifier(), "openEHR-EHR-OBSERVATION.bp.v1");
  TParsed appended(target.GetMessageText());
  // Only the ZRT segments are taken over, not the reply's MSH and MSA. KEPT stays at index 1, T1
  // lands at 2 and T2 at 3.
  EXPECT_EQ(appended.Names(), "MSH,ZRT,ZRT,ZRT");
  EXPECT_EQ(appended.At<IZRT>(3)->GetTemplateID()->GetIdentifier(), "T2");

  // A query by identifier answers the last template of the reply.
  Ref<IZRT> found;
  // The rule with two templates still applies. T2 is what comes back because it stands last in the
  // reply.
  EXPECT_TRUE(repository->QueryByID(MakeRef<TDefaultCE>("T2", "Two", "L"), found, "DEFAULT"));
  ASSERT_TRUE(found);
  // Identifier "T2" and active date "2024" joined give "T22024".
  EXPECT_EQ(found->GetTemplateID()->GetIdentifier() + found->GetActiveDate(), "T22024");
  TParsed byID(Sent().back());
  EXPECT_EQ(byID.At<IQRD>(1)->GetWhat_Department_Data_Code(0)->GetIdentifier(), "ZRT_BY_ID");
  EXPECT_EQ(byID.At<IQRD>(1)->GetWhat_Subject_Filter(0)->GetText(), "Two");

  // Refusals: the queries by name raise, the one by identifier answers false.
  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kRejected});
  EXPECT_THROW(repository->QueryByName("x", target, "DEFAULT"), std::exception);
  EXPECT_FALSE(repository->QueryByID(MakeRef<TDefaultCE>("T2"), found, "DEFAULT"));
  // The reference still held T2 from the query above, so this shows that a refused query empties
  // it.
  EXPECT_FALSE(found);
}

TEST_F(RepositoryTest, ATemplateIsShownFromTheDisplayAddressWithFormEncodedValues) {
  // Two templates are answered and T1 is expected: the display takes the first one, whereas
  // QueryByID takes the last.
  peer_->SetRules({std::string("/rest/template/display/|200|application/hl7|0|") +
                   "MSH|^~\\\\&|REPO\\rZRT|T1^One^L|2023\\rZRT|T2\\r"});
  Ref<IDSRepository> repository = CreateDSRepository(base_);
  Ref<IZRT> shown;
  // The values hold characters the encoding treats differently: a space becomes "+", "/" becomes
  // "%2f" and "&" becomes "%26", while "@" and the parentheses stay. A bare "&" would begin a new
  // parameter.
  EXPECT_TRUE(repository->DisplayByTemplateID(MakeRef<TDefaultCE>("A B/C", "x@y (z)", "L&M"), shown));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetTemplateID()->GetIdentifier(), "T1");
  // One request in total, so no liveness test goes ahead of a display.
  ASSERT_EQ(peer_->Requests().size(), 1u);
  EXPECT_EQ(peer_->Requests()[0].Method, "GET");
  EXPECT_EQ(RestPaths(), (std::vector<std::string>{
                             "/rest/template/display/byTemplateID?Identifier=A+B%2fC&Text=x@y+(z)&CodingSystem=L%26M"}));

  // No template in the reply, a refused request, a dead address: false.
  peer_->SetRules({"/rest/template/display/|200|application/hl7|0|MSH|^~\\\\&|REPO\\r"});
  EXPECT_FALSE(repository->DisplayByTemplateID(MakeRef<TDefaultCE>("T1"), shown));
  peer_->SetRules({"/rest/template/display/|404|text/plain|0|gone"});
  EXPECT_FALSE(repository->DisplayByTemplateID(MakeRef<TDefaultCE>("T1"), shown));
  EXPECT_FALSE(shown);
  EXPECT_FALSE(CreateDSRepository("http://127.0.0.1:1/")->DisplayByTemplateID(MakeRef<TDefaultCE>("T1"), shown));
}

TEST_F(RepositoryTest, APublishedRecordGetsAnActiveDateOnlyWhenItHasNone) {
  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kAck});
  Ref<IDSRepository> repository = CreateDSRepository(base_);
  // In both records the notes are field 7 and the active date is field 2; the first leaves the
  // date empty, the second has 19990101.
  struct Case {
    const char* record;
    bool keeps;
  } cases[] = {{"ZRT|T1^One^L||||||Notes", false}, {"ZRT|T1^One^L|19990101|||||Notes", true}};
  for (const Case& c : cases) {
    // The record must be a segment outside any message. It is made empty, then filled from segment
    // 1 of a parsed message, whose MSH supplies the delimiters.
    Ref<IZRT> record = As<IZRT>(THL7ComboBase::NewSegment("ZRT", nullptr));
    THL7ComboBase source;
    source.SetMessageText(std::string("MSH|^~\\&|QV\r") + c.record + "\r");
    As<IHL7Assign>(record)->HL7Assign(source.GetHL7Decoder().GetSegment(1));
    repository->PublishTemplate(record, "DEFAULT");
    TParsed sent(Sent().back());
    EXPECT_EQ(sent.Names(), "MSH,MFI,MFE,ZRT") << c.record;
    EXPECT_EQ(sent.At<IMFI>(1)->GetMaster_File_Identifier()->GetIdentifier(), "ZRT");
    EXPECT_EQ(sent.At<IMFE>(2)->GetRecord_Level_Event_Code(), "MAD");
    EXPECT_EQ(sent.At<IMFE>(2)->GetMFN_Control_ID(), sent.At<IMSH>(0)->GetMessage_Control_ID());
    EXPECT_EQ(sent.At<IZRT>(3)->GetNotes(), "Notes");
    const std::string date = sent.At<IZRT>(3)->GetActiveDate();
    if (c.keeps) {
      EXPECT_EQ(date, "19990101");
    } else {
      EXPECT_EQ(date.substr(0, 8), sent.At<IMSH>(0)->GetDate_Of_Message().substr(0, 8));
      // The date is written into the caller's record as well as into the message sent.
      EXPECT_EQ(record->GetActiveDate(), date);
    }
  }
  EXPECT_EQ(test::ErrorOf([&] {
              // The combo still holds the last reply, so it is cleared first; sending an empty
              // combo then raises an error that contains "No Message!".
              repository->GetCombo().Clear();
              repository->SendMessage("DEFAULT");
            }).find("No Message!") != std::string::npos,
            true);
}

// The editor's own services over the same peer.
class EditorRepositoryTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    store_ = MakeRef<test::TMemoryStore>();
    auto p = std::make_unique<test::TScriptedPrompt>();
    // The raw pointer is taken before the prompt is moved into the form. The form owns the prompt
    // from then on, so this pointer is good only until form_ is reset.
    prompt_ = p.get();
    form_ = std::make_unique<TfrmArchetypeEdit>(std::move(p), std::make_unique<test::TFakeFiles>(test::SampleCollection),
                                                Ref<IebStore>(store_.get()));
    // The library sources are shared beyond this fixture, so the old base address is kept here and
    // put back in TearDown.
    oldBase_ = ArchetypeLibrarySources().RepositoryBase;
    ArchetypeLibrarySources().RepositoryBase = base_;
  }
  void TearDown() override {
    ArchetypeLibrarySources().RepositoryBase = oldBase_;
    // The form goes before the base class stops the peer that the form's services talk to.
    form_.reset();
    RepositoryTest::TearDown();
  }

  Ref<test::TMemoryStore> store_;
  test::TScriptedPrompt* prompt_ = nullptr;
  std::unique_ptr<TfrmArchetypeEdit> form_;
  std::string oldBase_;
};

TEST_F(EditorRepositoryTest, SavingToTheOnlineRepositoryReachesTheServerAndARefusalIsAnError) {
  Ref<IArchetypeCollection> c = test::SampleCollection();
  c->GetArchetype(0)->SetPublished(true);
  form_->SetCollection(c);
  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kAck});
  test::PickAction(*form_, form_->Action("actOnlineRepository"));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(prompt_->messages.empty()) << prompt_->messages.front();
  ASSERT_EQ(Sent().size(), 1u);
  TParsed sent(Sent()[0]);
  EXPECT_EQ(sent.Names(), "MSH,MFI,MFE,ZDS");
  EXPECT_EQ(sent.At<IMFI>(1)->GetMaster_File_Identifier()->GetIdentifier(), "TEM");
  EXPECT_EQ(sent.At<IMFE>(2)->GetMFN_Control_ID(), sent.At<IMSH>(0)->GetMessage_Control_ID());
  EXPECT_EQ(sent.At<IZDS>(3)->GetINSTANCEID(), "openEHR-EHR-CLUSTER.sample.v1");
  // The content field carries the XML of the whole collection in encoded form; decoded, it must
  // match exactly.
  EXPECT_EQ(sent.At<IZDS>(3)->GetCONTENT()->GetDecodedData(), c->GetXML());

  peer_->SetRules({std::string("/hl7/|200|application/hl7|0|") + kRejected});
  test::PickAction(*form_, form_->Action("actOnlineRepository"));
  // The editor shows the refusal as a message and does not let the exception out of the action.
  EXPECT_EQ(prompt_->messages, (std::vector<std::string>{"Template is locked"}));
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(EditorRepositoryTest, DeletingATemplateListsTheServersIndexAndSendsTheDeletion) {
  // The index lists b.v1 before a.v1 on purpose: the editor sorts the list it offers, so pick 0
  // below means a.v1.
  peer_->SetRules({"/rest/decisionsupport/index|200|text/xml|0|<?xml version=\"1.0\"?><ArchetypeSearchList>"
                   "<fileItem filename=\"b.xml\"><archetype archetypeID=\"b.v1\" version=\"1\" revision=\"0\" "
                   "purpose=\"\"/></fileItem><fileItem filename=\"a.xml\"><archetype archetypeID=\"a.v1\" "
                   "version=\"1\" revision=\"0\" purpose=\"\"/></fileItem></ArchetypeSearchList>",
                   std::string("/hl7/|200|application/hl7|0|") + kAck});
  // The pick and the Yes are queued beforehand, because the action asks both questions before it
  // returns.
  prompt_->picks.push_back(0);
  prompt_->answers.push_back(true);
  test::PickAction(*form_, form_->Action("actDeleteTemplate"));
  EXPECT_TRUE(prompt_->messages.empty()) << prompt_->messages.front();
  ASSERT_EQ(prompt_->offered.size(), 1u);
  EXPECT_EQ(prompt_->offered[0], (std::vector<std::string>{"a.v1", "b.v1"}));
  EXPECT_EQ(prompt_->questions.back(), "Delete Archetype named \"a.v1\" from server \"REPO\"");
  ASSERT_EQ(Sent().size(), 1u);
  TParsed sent(Sent()[0]);
  EXPECT_EQ(sent.At<IMFE>(2)->GetRecord_Level_Event_Code(), "MDL");
  EXPECT_EQ(sent.At<IMFE>(2)->GetPrimary_Key_Value()->GetIdentifier(), "a.v1");
}

// With the repository switch off, the library fetches from the host and
// port of the messaging server "DEFAULT".
TEST_F(RepositoryTest, WithoutTheRepositoryTheLibraryFetchesFromTheDefaultServer) {
  Ref<IArchetypeCollection> c = test::SampleCollection();
  // The XML has to go through Escaped, since its line breaks and backslashes would otherwise be
  // changed or cut by the rules file.
  peer_->SetRules({"/rest/template/byname|200|text/xml|0|" + Escaped(c->GetXML())});
  TRepositorySwitchOff off;
  Ref<TQvADLManager> library = MakeRef<TQvADLManager>(PeerDir("cache"));
  // The repository address is one where a fetch would fail, so a successful fetch must have gone
  // to the messaging server.
  library->Sources().RepositoryBase = "http://127.0.0.1:1/";
  Ref<IArchetypeCollection> fetched = library->FetchByID("openEHR-EHR-CLUSTER.sample.v1");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->GetArchetype(0)->GetArchetypeID(), "openEHR-EHR-CLUSTER.sample.v1");
  EXPECT_EQ(RestPaths(), (std::vector<std::string>{"/rest/template/byname?ARCHETYPEID=openEHR-EHR-CLUSTER.sample.v1"}));
}

}  // namespace
}  // namespace qv
