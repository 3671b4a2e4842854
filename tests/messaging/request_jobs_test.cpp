// Background request jobs and their kinds against the recording HTTP peer
// on 127.0.0.1, the tabular response batch, and the thread manager's status
// reply written with it.
#include "messaging/hl7_request_jobs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "framework/thread_manager.h"
#include "framework/thread_pool.h"
#include "framework/thread_report.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "messaging/dm_tbr.h"
#include "messaging/messaging_test_support.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ErrorOf;

// This is rule text for the peer, not the message itself. The C++ literal leaves two backslashes
// after the tilde and the two characters backslash and r at the end. The peer turns them into one
// backslash and a carriage return when it answers. SRV stands in MSH-3, which the security token
// test reads back as the server application.
const std::string kHead = "MSH|^~\\\\&|SRV|SITE|||20240101||ACK|R1|P|2.3.1\\r";

// A test sets the reply with Answer, runs a job on its own thread through Execute, and then
// inspects what the peer recorded through Sent, SentSegment or SentNames. Those three parse the
// latest body, so they must be called after the request they are meant to check and before the
// next one.
class RequestJobs : public test::DefaultPeerTest {
 protected:
  RequestJobs() : DefaultPeerTest("jobs") {}
  // The segments after the peer's MSH (escaped as the peer's rules are).
  void Answer(const std::string& body) { AnswerAll(kHead + body); }
  // The last request, read back into a combo (whole-text segment indexes).
  THL7ComboBase& Sent() {
    // Each call replaces the combo with a fresh parse, so a decoder reference taken from an
    // earlier call is no longer valid afterwards.
    sent_ = std::make_unique<THL7ComboBase>();
    sent_->SetMessageText(LastBody());
    return *sent_;
  }
  // Finds the first segment of that name, so a test need not know where the batch header puts it.
  // A missing segment is recorded as a failure together with the whole body, and the caller gets
  // an empty Ref, since ADD_FAILURE does not end the test.
  template <class I>
  Ref<I> SentSegment(const std::string& name) {
    THL7MsgTranslator& t = Sent().GetHL7Decoder();
    for (int i = 0; i < t.GetSegmentCount(); ++i)
      if (t.GetSegmentName(i) == name) return As<I>(t.GetSegment(i));
    ADD_FAILURE() << "no " << name << " in " << LastBody();
    return {};
  }
  std::vector<std::string> SentNames() {
    THL7MsgTranslator& t = Sent().GetHL7Decoder();
    std::vector<std::string> names;
    for (int i = 0; i < t.GetSegmentCount(); ++i) names.push_back(t.GetSegmentName(i));
    return names;
  }

  // Keeps the parsed request alive after Sent returns, because the helpers work on a decoder that
  // belongs to it.
  std::unique_ptr<THL7ComboBase> sent_;
};

TEST_F(RequestJobs, APatientLookupAsksByItsMatchMode) {
  Answer("MSA|AA|1\\r");
  // Mode 3 differs from mode 2 in what it asks for: ORD with a text instead of APN. Modes 4 and 9
  // pin the remaining choices: 4 matches like 0 with EXACT, while 9 ends up as PARTIAL. Birth date
  // and sex vary independently of the mode, so that gaps in the qualifiers show.
  const struct {
    uint8_t mode;
    std::string dob, sex;
    std::string match, what, whatText;
    int qualifiers;  // QRF-4 repetitions written
  } cases[] = {
      {0, "19600101", "F", "EXACT", "APN", "", 3},
      {1, "", "M", "SOUNDEX", "APN", "", 3},
      {2, "", "", "PARTIAL", "APN", "", 3},
      {3, "19600101", "F", "PARTIAL", "ORD", "Order/lab", 3},
      {4, "", "F", "EXACT", "APN", "", 3},
      {9, "", "F", "PARTIAL", "APN", "", 3},
  };
  for (const auto& c : cases) {
    // The cast makes the trace print a number, as a uint8_t would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto job = MakeRef<TProducePatientLookup>(1, daDOZ_A);
    job->FamilyName = "SMITH";
    job->GivenName = "ANN";
    job->MiddleName = "B";
    job->IDNumber = "123";
    job->OrderNumber = "ORD1";
    job->MatchMode = c.mode;
    job->DateOfBirth = c.dob;
    job->Sex = c.sex;
    // Must be an ASSERT: if the job sent nothing, the checks below would read an older request.
    ASSERT_TRUE(job->Execute());
    EXPECT_EQ(job->GetResponse().substr(0, 4), "MSH|");
    Ref<IMSH> msh = SentSegment<IMSH>("MSH");
    EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "QRY");
    EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "A19");
    Ref<IQRD> qrd = SentSegment<IQRD>("QRD");
    EXPECT_EQ(qrd->GetQuery_Format_Code(), "R");
    EXPECT_EQ(qrd->GetQuery_Priority(), "I");
    EXPECT_EQ(qrd->GetQuantity_Limited_Request()->GetQuantity(), "50");
    EXPECT_EQ(qrd->GetQuantity_Limited_Request()->GetUnits()->GetIdentifier(), "RD");
    EXPECT_EQ(qrd->GetQuantity_Limited_Request()->GetUnits()->GetNameOfCodingSystem(), "HL70126");
    Ref<IHL7XCN> who = qrd->GetWho_Subject_Filter(0);
    EXPECT_EQ(who->GetIDNumber(), "123");
    EXPECT_EQ(who->GetFamilyName(), "SMITH");
    EXPECT_EQ(who->GetGivenName(), "ANN");
    EXPECT_EQ(who->GetMiddleName(), "B");
    // Nineteen characters are 14 digits from year to second, then a sign and four zone digits, as
    // in 20240101120000+0100.
    EXPECT_EQ(qrd->GetQuery_Date_Time().size(), 19u) << qrd->GetQuery_Date_Time();  // to the second, with zone
    EXPECT_FALSE(qrd->GetQuery_ID().empty());
    EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetIdentifier(), c.what);
    EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetText(), c.whatText);
    EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetNameOfCodingSystem(), "HL70048");
    EXPECT_EQ(qrd->GetWhat_Department_Data_Code(0)->GetIdentifier(), "Patients");
    EXPECT_EQ(qrd->GetWhat_Department_Data_Code(0)->GetNameOfCodingSystem(), "L");
    EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(0), "ORD1");
    Ref<IQRF> qrf = SentSegment<IQRF>("QRF");
    EXPECT_EQ(qrf->GetWhere_Subject_Filter(0), "Everywhere");
    // The three qualifiers are told apart by position alone, so an empty birth date has to keep
    // its place. The search after the loop sees the request of the last case, mode 9, with no
    // birth date and sex F, which is written as PARTIAL~~F.
    EXPECT_EQ(qrf->GetWhat_User_Qualifier(0), c.match);
    EXPECT_EQ(qrf->GetWhat_User_Qualifier(1), c.dob);
    EXPECT_EQ(qrf->GetWhat_User_Qualifier(2), c.sex);
  }
  // Without a birth date the sex still stands third.
  EXPECT_NE(LastBody().find("QRF|Everywhere|||PARTIAL~~F"), std::string::npos) << LastBody();
}

TEST_F(RequestJobs, AProviderLookupNamesTheProviderTwice) {
  Answer("MSA|AA|1\\r");
  auto job = MakeRef<TProduceProviderLookup>("0123456A", 2, mtSTF);
  EXPECT_EQ(job->GetDescription(), "Lookup a Provider");
  ASSERT_TRUE(job->Execute());
  Ref<IMSH> msh = SentSegment<IMSH>("MSH");
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "MFQ");
  EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "M02");
  Ref<IQRD> qrd = SentSegment<IQRD>("QRD");
  // One constructor argument fills both QRD-8 and QRD-4. The patient lookup differs here: its
  // query ID is merely required not to be empty.
  EXPECT_EQ(qrd->GetWho_Subject_Filter(0)->GetIDNumber(), "0123456A");
  EXPECT_EQ(qrd->GetQuery_ID(), "0123456A");
}

// Builds a PID that belongs to no message. The middle name is fixed to Q, which the history test
// expects both in the request and in the job's description. An empty birth date is allowed.
Ref<IPID> Patient(const std::string& family, const std::string& given, const std::string& dob) {
  auto pid = As<IPID>(THL7ComboBase::NewSegment("PID", nullptr));
  Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  name->SetFamilyName(family);
  name->SetGivenName(given);
  name->SetMiddleName("Q");
  pid->SetDate_Of_Birth(dob);
  return pid;
}

TEST_F(RequestJobs, GraphDataAsksForTheCodesOfThePatientBetweenTwoTimes) {
  Answer("MSA|AA|1\\r");
  // A list of two codes, as a field of a scratch segment holds them.
  Ref<IQRD> holder = As<IQRD>(THL7ComboBase::NewSegment("QRD", nullptr));
  // The two codes use different coding systems, LN and L, so the later check on the second one
  // shows that the system travels with its code.
  holder->SetWhat_Subject_Filter(0, MakeRef<TDefaultCE>("2345-7", "Glucose", "LN"));
  holder->SetWhat_Subject_Filter(1, MakeRef<TDefaultCE>("GLU", "Glucose", "L"));
  Ref<IHL7CEList> codes = holder->GetWhat_Subject_Filter_List();
  auto job = MakeRef<TGraphDataRetrieve>(3, Patient("JONES", "AMY", "19700203"), codes, 5, "20240101", "20240201");
  EXPECT_EQ(job->GetDescription(), "Retrieve Graph Data");
  ASSERT_TRUE(job->Execute());
  // This job wraps its message in a file and batch envelope, so MSH comes third.
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"FHS", "BHS", "MSH", "QRD", "QRF", "BTS", "FTS"}));
  Ref<IMSH> msh = SentSegment<IMSH>("MSH");
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "QRY");
  EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "R02");
  Ref<IQRD> qrd = SentSegment<IQRD>("QRD");
  EXPECT_EQ(qrd->GetWhat_Department_Data_Code(0)->GetIdentifier(), "ALL");
  EXPECT_EQ(qrd->GetWho_Subject_Filter(0)->GetFamilyName(), "JONES");
  EXPECT_EQ(qrd->GetWho_Subject_Filter(0)->GetGivenName(), "AMY");
  // QRD-11 is positional too: eleven repetitions are written so that BYOBXID lands at index 10,
  // and the first is left empty to hold its place.
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_QualCount(), 11);
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(0), "");
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(10), "BYOBXID");
  // The count is asserted first because the next lines read index 1.
  ASSERT_EQ(qrd->GetWhat_Subject_FilterCount(), 2);
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(1)->GetIdentifier(), "GLU");
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(1)->GetNameOfCodingSystem(), "L");
  EXPECT_EQ(qrd->GetQuery_Results_Level(), "R");
  Ref<IQRF> qrf = SentSegment<IQRF>("QRF");
  EXPECT_EQ(qrf->GetWhat_User_Qualifier(0), "19700203");
  EXPECT_EQ(qrf->GetOther_Query_Subject_Filter(0), "EBOLA");
  EXPECT_EQ(qrf->GetWhen_Data_Start_Date(), "20240101");
  EXPECT_EQ(qrf->GetWhen_Data_End_Date(), "20240201");

  // LOINC code texts take the codes' place.
  auto texts = MakeRef<TGraphDataRetrieve>(3, Patient("JONES", "AMY", ""), nullptr, 0, "", "");
  // The code list is null and its count 0 here, so the single filter expected below can come from
  // the text alone.
  texts->CodeTexts = std::vector<std::string>{"1-8"};
  ASSERT_TRUE(texts->Execute());
  // The earlier segment came from the previous request, so it has to be read again.
  qrd = SentSegment<IQRD>("QRD");
  ASSERT_EQ(qrd->GetWhat_Subject_FilterCount(), 1);
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetIdentifier(), "1-8");
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetNameOfCodingSystem(), "LN");
}

TEST_F(RequestJobs, PatientHistoryChecksItsReply) {
  // One job object is run four times in this test, so each outcome must replace the one before.
  auto job = MakeRef<TRetrievePatientHistory>(4, Patient("JONES", "AMY", "19700203"));
  // The patient was given as JONES and AMY. The description changes the case of the names, but the
  // request keeps them as they were.
  EXPECT_EQ(job->GetDescription(), "Retrieve patient history for Amy Q Jones");
  // The text can be read before the first run, and this kind words it differently from the "Task
  // Succeeded" of the other jobs.
  EXPECT_EQ(job->GetResultText(), "Task Successful");
  Answer("MSA|AA|1\\rOBX|1|ST|X||y\\r");
  ASSERT_TRUE(job->Execute());
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"FHS", "BHS", "MSH", "QRD", "QRF", "BTS", "FTS"}));
  Ref<IQRD> qrd = SentSegment<IQRD>("QRD");
  EXPECT_EQ(qrd->GetWhat_Department_Data_Code(0)->GetIdentifier(), "CURRENT_PATIENT_HISTORY");
  EXPECT_EQ(qrd->GetWho_Subject_Filter(0)->GetMiddleName(), "Q");
  EXPECT_EQ(SentSegment<IQRF>("QRF")->GetWhat_User_Qualifier(0), "19700203");

  // The reply's errors: an ERR after a rejecting MSA raises that ERR; a
  // rejection without one raises the MSA-6 text.
  Answer("MSA|AE|1\\rERR|^^^207&Bad patient\\r");
  // The raised text is the second sub-component of the fourth ERR component: 207&Bad patient gives
  // "Bad patient". The success flag must go back to false although the previous run of the same
  // job succeeded.
  EXPECT_EQ(ErrorOf<EHL7ResponseException>([&] { job->Execute(); }), "Bad patient");
  EXPECT_FALSE(job->GetSuccess());
  // Four bars after the control ID lead to MSA-6, whose second component holds the text. The
  // exception type differs from the ERR case, so callers can tell the two apart.
  Answer("MSA|AR|1||||^No such patient\\r");
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { job->Execute(); }), "No such patient");
  // An ERR counts even when the MSA accepts: AA does not hide it.
  Answer("MSA|AA|1\\rERR|^^^100&Late error\\r");
  EXPECT_EQ(ErrorOf<EHL7ResponseException>([&] { job->Execute(); }), "Late error");
}

TEST_F(RequestJobs, TheSecurityTokenJobKeepsTheIdentitiesOfATwoRowReply) {
  // A registrar of the test's own: the reply changes its identities.
  SetHL7Registrar(MakeRef<THL7LocalRegistrar>());
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  // The names are copied into strings before the run so that they can be compared with what the
  // registrar holds afterwards.
  const std::string facility = registrar->AssigningFacility()->GetNameSpaceID();
  const std::string authority = registrar->AssigningAuthority()->GetNameSpaceID();
  auto job = MakeRef<TGetSecurityToken>(0, daDOZ_A);

  // With a single row just the token is taken, and facility and authority must stay as they were.
  Answer("MSA|AA|1\\rQAK|LOGIN|OK\\rRDF|1\\rRDT|TOKEN1\\r");
  ASSERT_TRUE(job->Execute());
  EXPECT_EQ(job->SecurityToken, "TOKEN1");
  EXPECT_EQ(registrar->AssigningFacility()->GetNameSpaceID(), facility);
  EXPECT_EQ(registrar->AssigningAuthority()->GetNameSpaceID(), authority);
  // This is the body as it was sent, so "\r" here is one carriage return, unlike the two-character
  // form in the Answer texts.
  EXPECT_NE(LastBody().find("SPR|LOGIN||Security_Token\r"), std::string::npos) << LastBody();
  EXPECT_NE(LastBody().find("|SPQ|"), std::string::npos) << LastBody();

  // No rows: the row assertion.
  Answer("MSA|AA|1\\rQAK|LOGIN|OK\\r");
  EXPECT_THROW(job->Execute(), EAssertionFailed);

  // The token is column 0 of the first row. The second row holds six columns: 0 to 2 are the
  // facility's name, universal ID and ID type, and 3 to 5 are the same for the authority.
  Answer("MSA|AA|1\\rQAK|LOGIN|OK\\rRDF|6\\rRDT|TOKEN2\\rRDT|CLINIC|1.2.3|ISO|AUTH|4.5|GUID\\r");
  ASSERT_TRUE(job->Execute());
  EXPECT_EQ(job->SecurityToken, "TOKEN2");
  // The server application comes from the reply's MSH-3, set in kHead, and not from a row.
  EXPECT_EQ(registrar->GetServerApplication()->GetNameSpaceID(), "SRV");
  Ref<IHL7HD> f = registrar->AssigningFacility(), a = registrar->AssigningAuthority();
  EXPECT_EQ(f->GetNameSpaceID() + "|" + f->GetUniversalID() + "|" + f->GetUniversalIDType(), "CLINIC|1.2.3|ISO");
  EXPECT_EQ(a->GetNameSpaceID() + "|" + a->GetUniversalID() + "|" + a->GetUniversalIDType(), "AUTH|4.5|GUID");
  // The registrar is shared through the global accessor, so the one this reply changed is taken
  // out again at the end.
  SetHL7Registrar(nullptr);
}

TEST_F(RequestJobs, AnImageComesBackByItsReferencePointer) {
  // The part before the caret is the image pointer. The part after it is the application, with its
  // sub-components split at the ampersands: PACS, 1.2 and ISO.
  auto job = MakeRef<TRPImageProducer>(19, "hl7://IMG123^PACS&1.2&ISO", daDOZ_A);
  EXPECT_EQ(job->GetImagePointer(), "IMG123");
  EXPECT_EQ(job->GetPassword(), "");
  EXPECT_EQ(job->GetApplicationID()->GetNameSpaceID(), "PACS");
  // The pointer ends at the first equals sign and the rest is the password, so IMG9=pw=x gives
  // IMG9 and pw=x, the second equals sign included.
  auto secret = MakeRef<TRPImageProducer>(19, "IMG9=pw=x^PACS&1.2&ISO", daDOZ_A);
  EXPECT_EQ(secret->GetImagePointer(), "IMG9");
  EXPECT_EQ(secret->GetPassword(), "pw=x");

  // A row whose first column is not OK is passed over, even when it comes first. The image travels
  // as Base64, whose alphabet contains none of the HL7 separators. The hex escape ends before the
  // P, which is no hex digit, so the literal starts with the byte 0x89.
  Answer("MSA|AA|1\\rRDT|NO|xx\\rRDT|OK|" + Base64Encode("\x89PNG bytes") + "\\r");
  ASSERT_TRUE(job->Execute());
  EXPECT_EQ(job->GetImageData(), "\x89PNG bytes");
  EXPECT_EQ(job->GetResponse(), "");  // dropped once read
  // Parameters are name^value pairs joined by tildes. An empty password leaves its name without a
  // caret or value.
  EXPECT_NE(LastBody().find("SPR|IMAGE||RP_Image_Retrieval^^L|NamespaceID^PACS~UniversalID^1.2~UniversalIDType^ISO~"
                            "Image Pointer^IMG123~Password\r"),
            std::string::npos)
      << LastBody();

  // With no OK row left, the run fails and its message names the image pointer.
  Answer("MSA|AA|1\\rRDT|NO|xx\\rRDT|FAIL\\r");
  EXPECT_EQ(ErrorOf<EHL7ResponseException>([&] { job->Execute(); }), "Failed to return RP image: IMG123");
}

// ---- pooled runs ----

struct TRecordingReport : IThreadReport {
  // Guards lines while LogMessage appends, whichever thread reports.
  std::mutex lock;
  std::vector<std::string> lines;
  // Joins the parts as level:caption:text, so a test can look for a level and a caption as one
  // prefix.
  void LogMessage(int32_t level, std::string_view caption, std::string_view text) override {
    std::lock_guard<std::mutex> g(lock);
    lines.push_back(std::to_string(level) + ":" + std::string(caption) + ":" + std::string(text));
  }
  void LogValue(int32_t, std::string_view, int64_t) override {}
  void LogException(const std::exception&) override {}
  void ShowGlyph(std::string_view, int32_t, int32_t) override {}
  void ShowText(std::string_view, int32_t) override {}
};

// Holds a pool worker until released.
class TBlockingJob : public TMclThreadHandler {
 public:
  // Waiting gives up the lock, which lets WaitStarted and Release take it. One condition variable
  // serves both directions, so each side wakes all waiters and checks its own flag.
  void Execute(TMclThread*) override {
    std::unique_lock<std::mutex> l(lock_);
    started_ = true;
    changed_.notify_all();
    changed_.wait(l, [&] { return released_; });
  }
  // Returns at once if the job is already running, because the flag stays set.
  void WaitStarted() {
    std::unique_lock<std::mutex> l(lock_);
    changed_.wait(l, [&] { return started_; });
  }
  // The flag stays set, so a release that comes before Execute is not lost.
  void Release() {
    std::lock_guard<std::mutex> g(lock_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool started_ = false, released_ = false;
};

// Polls up to 1000 times at 10 ms, about ten seconds in all. The final call gives the result, so a
// condition that comes true during the last sleep still counts.
template <class Fn>
bool WaitFor(Fn done) {
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

TEST_F(RequestJobs, APooledJobWithoutRunnerOrCallbackCompletesSilently) {
  Answer("MSA|AA|1\\r");
  // This message goes out as it stands and not through the peer's rules, so the source needs just
  // one level of escaping.
  auto job = MakeRef<TStaticExecuter>(5, "MSH|^~\\&|A|B|||20240101||QRY^A19|1|P|2.3.1\r", daDOZ_A);
  Ref<IHL7Executer> executer = job;
  executer->Queue();
  // No callback is set, so the job's own state is the one sign that the worker has finished.
  ASSERT_TRUE(WaitFor([&] { return executer->GetSuccess(); }));
  EXPECT_EQ(executer->GetResponse().substr(0, 4), "MSH|");
  EXPECT_EQ(job->GetResultText(), "Task Succeeded");
  EXPECT_EQ(job->GetDescription(), "Execute HL7 Message");
  EXPECT_GE(job->GetElapsedMs(), 0);

  // A failure stays in the job: its message as the result text, the error
  // as name=value text.
  peer_->SetRules({"/hl7/|404|text/plain|0|gone"});
  auto failing = MakeRef<TStaticExecuter>(6, "MSH|^~\\&|A|B|||20240101||QRY^A19|1|P|2.3.1\r", daDOZ_A);
  failing->Queue();
  // A false success flag cannot tell a failed run from an unfinished one, so the wait is for the
  // error text.
  ASSERT_TRUE(WaitFor([&] { return !failing->GetErrorText().empty(); }));
  EXPECT_FALSE(failing->GetSuccess());
  EXPECT_NE(failing->GetErrorText().find("MESSAGE="), std::string::npos) << failing->GetErrorText();
  EXPECT_NE(failing->GetResultText(), "Task Succeeded");
}

TEST_F(RequestJobs, APoolThatRefusesTwiceLogsAndCompletesOnTheCallersThread) {
  auto report = std::make_shared<TRecordingReport>();
  // The old report is kept and put back at the end, since the setting is global.
  auto previous = SetThreadReport(report);
  Ref<IPoolController> pool = GetThreadPool();
  // Shrinks the pool so that the blocker can fill it. Jobs queued while it is held then meet a
  // refusal.
  pool->Restart(1, 1, 100000);
  auto blocker = MakeRef<TBlockingJob>();
  ASSERT_TRUE(pool->AddJob(blocker));
  // Without this wait the next job could be queued before the worker is taken, and the outcome
  // would depend on timing.
  blocker->WaitStarted();

  auto job = MakeRef<TStaticExecuter>(5, "MSH|^~\\&|A|B\r", daDOZ_A);
  std::thread::id calledOn;
  TObject* sender = nullptr;
  // Has to be set before Queue, because on a refusal the callback runs inside that call.
  job->SetOnComplete([&](TObject* s) {
    calledOn = std::this_thread::get_id();
    sender = s;
  });
  job->Queue();
  // Checked directly after Queue without any wait, which shows that completion had already run,
  // and on this thread.
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  // The cast compares the pointers as the same base type, since the callback hands over a TObject.
  EXPECT_EQ(sender, static_cast<TObject*>(job.get()));
  // Being called back says that the job has ended, not that it succeeded.
  EXPECT_FALSE(job->GetSuccess());

  // A general job only logs.
  auto general = MakeRef<TJobExecuter>(1, "General");
  general->Queue();
  EXPECT_FALSE(general->GetSuccess());

  // The blocker's Execute returns only after Release, so the worker is freed before the pool is
  // resized.
  blocker->Release();
  pool->Restart(2, 15, 20000);
  SetThreadReport(previous);
  int refusals = 0;
  for (const auto& l : report->lines)
    if (l.rfind("2:Failed pooled thread method", 0) == 0) ++refusals;
  // One line comes from the message job and one from the general job. The rfind at position 0 is a
  // prefix test, so other logged lines are not counted.
  EXPECT_EQ(refusals, 2);
}

TEST_F(RequestJobs, ATableGetterIsNamedAfterItsTable) {
  // The getter is not run here: both texts come from a job that was just constructed.
  THL7TableGetter getter(1, 411);
  EXPECT_EQ(getter.GetDescription(), "Retrieve Lookup Table 411");
  EXPECT_EQ(getter.GetResultText(), "Task Succeeded");
}

// ---- tabular responses ----

std::vector<std::string> SegmentNames(const std::string& text) {
  // Works on the raw text instead of a parser, so the order of the written segments is tested
  // directly. "MSA|AA\rQAK\r" gives MSA and QAK: the last carriage return moves the position to
  // the end and adds no empty name. A last segment without one still counts.
  std::vector<std::string> names;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    names.push_back(text.substr(at, 3));
    at = end + 1;
  }
  return names;
}

TEST(TabularResponse, AResponseHoldsItsSegmentsInOrderAndTheBatchEndsOnce) {
  TdmTBR tbr;
  // Segment getters assert that the segment exists. The RDT getter goes on failing after
  // AddResponse until a row has been added.
  EXPECT_THROW(tbr.GetRDT(), EAssertionFailed);
  EXPECT_THROW(tbr.GetMSA(), EAssertionFailed);
  Ref<IRDF> rdf;
  tbr.AddResponse("AA", nullptr, false, rdf);
  ASSERT_TRUE(rdf);
  EXPECT_THROW(tbr.GetRDT(), EAssertionFailed);
  rdf->SetNumber_Of_Columns_Per_Row("1");
  Ref<IRDT> row;
  // AddRow points the variable at a new row. The row filled before stays in the response, and
  // GetRDT gives the latest one.
  tbr.AddRow(row);
  row->SetColumnValue(0, "a");
  tbr.AddRow(row);
  row->SetColumnValue(0, "b");
  EXPECT_EQ(tbr.GetRDT()->GetColumnValue(0), "b");
  EXPECT_EQ(tbr.RowCount(), 2);
  EXPECT_EQ(tbr.GetMSA()->GetAcknowledgment_Code(), "AA");
  EXPECT_EQ(tbr.GetMSH()->GetMessage_Type()->GetMessageType(), "TBR");
  // A null query leaves the tag empty.
  EXPECT_EQ(tbr.GetQAK()->GetQuery_Tag(), "");
  EXPECT_FALSE(tbr.GetERR());
  const std::string text = tbr.GetText();
  // Asking for the text closes the batch, so a second call must not append BTS and FTS again.
  EXPECT_EQ(tbr.GetText(), text);
  EXPECT_EQ(SegmentNames(text),
            (std::vector<std::string>{"FHS", "BHS", "MSH", "MSA", "QAK", "RDF", "RDT", "RDT", "BTS", "FTS"}))
      << text;
  EXPECT_NE(text.find("|TBR|"), std::string::npos) << text;
  EXPECT_NE(text.find("RDT|a\rRDT|b\r"), std::string::npos) << text;

  // A second response with an error and the query's tag.
  TdmTBR two;
  Ref<IInterface> query = THL7ComboBase::NewSegment("QRD", nullptr);
  As<IQRD>(query)->SetQuery_ID("Q42");
  // The two responses share one envelope. The getters below refer to the newer one, and the true
  // argument puts its ERR between QAK and RDF.
  two.AddResponse("AA", nullptr, false, rdf);
  two.AddResponse("AE", query, true, rdf);
  EXPECT_EQ(two.GetQAK()->GetQuery_Tag(), "Q42");
  EXPECT_TRUE(two.GetERR());
  EXPECT_EQ(two.GetMSA()->GetAcknowledgment_Code(), "AE");
  EXPECT_EQ(SegmentNames(two.GetText()), (std::vector<std::string>{"FHS", "BHS", "MSH", "MSA", "QAK", "RDF", "MSH",
                                                                   "MSA", "QAK", "ERR", "RDF", "BTS", "FTS"}));
}

TEST(TabularResponse, TheThreadManagersStatusReplyIsATableOfItsTasks) {
  // Does no work: the manager is given the addresses of a and b to tell the tasks apart.
  class TIdleThread : public TThread {
   protected:
    void Execute() override {}
  };
  // Gives the manager the writer that turns its task list into HL7, so it is set before the reply
  // is requested.
  SetThreadStatusWriter(std::make_shared<TThreadStatusTBRWriter>());
  auto manager = MakeRef<TThreadmanager>();
  TIdleThread a, b;
  manager->RegisterTask(&a, "Lookup a Patient");
  manager->RegisterTask(&b, "Retrieve Graph Data");
  // Ends b as failed with a text while a stays running, so the two rows show both states.
  manager->TaskFinished(&b, false, "down");
  const std::string reply = manager->GetStatusReply();

  THL7ComboBase combo;
  combo.SetMessageText(reply);
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  std::vector<std::string> names;
  for (int i = 0; i < t.GetSegmentCount(); ++i) names.push_back(t.GetSegmentName(i));
  // The fixed segment indexes used below, from 3 for MSA to 7 for the second RDT, rest on this
  // order.
  EXPECT_EQ(names, (std::vector<std::string>{"FHS", "BHS", "MSH", "MSA", "QAK", "RDF", "RDT", "RDT", "BTS", "FTS"}));
  EXPECT_EQ(As<IMSA>(t.GetSegment(3))->GetAcknowledgment_Code(), "AA");
  Ref<IQAK> qak = As<IQAK>(t.GetSegment(4));
  EXPECT_EQ(qak->GetQuery_Tag(), "Thread Status");
  EXPECT_EQ(qak->GetQuery_Response_Status(), "OK");
  Ref<IRDF> rdf = As<IRDF>(t.GetSegment(5));
  const auto& columns = ThreadStatusColumns();
  ASSERT_EQ(rdf->GetColumn_DescriptionCount(), static_cast<int>(columns.size()));
  // The number is written out as well as compared with the column table, so adding a column there
  // must also change this test.
  EXPECT_EQ(rdf->GetNumber_Of_Columns_Per_Row(), "7");
  for (size_t i = 0; i < columns.size(); ++i) {
    Ref<IHL7RCD> rcd = rdf->GetColumn_Description(static_cast<int>(i));
    EXPECT_EQ(rcd->GetHL7ItemNumber(), columns[i].name);
    EXPECT_EQ(rcd->GetHL7DataType(), columns[i].type);
    EXPECT_EQ(rcd->GetMaximumColumnWidth(), std::to_string(columns[i].width));
  }
  // Rows follow the order of registration: a first, then b.
  Ref<IRDT> running = As<IRDT>(t.GetSegment(6)), failed = As<IRDT>(t.GetSegment(7));
  EXPECT_EQ(running->GetColumnValue(2), "Lookup a Patient");
  EXPECT_EQ(running->GetColumnValue(1), std::to_string(tsRunning));
  // Fourteen characters are a date and time to the second. Column 5 has one for the ended task and
  // is empty for the running one.
  EXPECT_EQ(running->GetColumnValue(4).size(), 14u) << running->GetColumnValue(4);
  EXPECT_EQ(running->GetColumnValue(5), "");
  EXPECT_EQ(failed->GetColumnValue(2), "Retrieve Graph Data");
  EXPECT_EQ(failed->GetColumnValue(3), "down");
  EXPECT_EQ(failed->GetColumnValue(1), std::to_string(tsFailed));
  EXPECT_EQ(failed->GetColumnValue(5).size(), 14u);

  // The table also goes into a response the caller made.
  auto tbr = MakeRef<TdmTBR>();
  // Adds its rows to the caller's response instead of returning text, hence two rows for the two
  // tasks.
  manager->FillStatusMessage(tbr);
  EXPECT_EQ(tbr->RowCount(), 2);
}

}  // namespace
}  // namespace qv
