// Terminology questions put to the test peer over MLLP: how each is built,
// which answers are accepted, what the file cache spares, and concepts made
// from the answers finding their place in the hierarchy.
#include "terminology/mfq_snomed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "hl7/hl7dt_error_of.h"
#include "platform/sys_exceptions.h"
#include "terminology/sm_objects.h"
#include "terminology/sm_queries.h"
#include "terminology/terminology_peer.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Stored replies in memory, by the key of the question read from its QRD.
class TMemoryFileCache : public TebInterfacedObject, public ISMFileCache {
 public:
  // The key comes from reading the QRD back as a query, so two requests that ask the same thing
  // share one entry. Key is set before the search and so holds on a miss too, when Text is emptied
  // and the result is false.
  bool LookupQRD(const Ref<IQRD>& QRD, std::string& Text, std::string& Key) override {
    Key = MakeRef<TsmQuery>(QRD)->Key();
    auto it = stored.find(Key);
    Text = it == stored.end() ? "" : it->second;
    return it != stored.end();
  }
  // emplace keeps the first text filed under a key; storing again under the same key changes
  // nothing. A test that wants another reply there assigns to the map itself.
  void Store(const std::string& Key, const std::string& Text) override { stored.emplace(Key, Text); }
  bool Lookup(const std::string& Key, std::string& Text) override {
    auto it = stored.find(Key);
    Text = it == stored.end() ? "" : it->second;
    return it != stored.end();
  }
  void SetFolder(const std::string&) override {}
  // Asks no version question, so the request counts the tests compare contain nothing but the
  // questions they put themselves.
  void CheckVersion() override {}
  void Clear() override { stored.clear(); }
  std::map<std::string, std::string> stored;
};

// What a concept asks of the concept cache, answered by the peer.
class TPeerConcepts : public TebInterfacedObject, public ISMCache {
 public:
  // Nothing is remembered here: each call sends a question and makes a new concept over its row. A
  // row left null means the server does not know the identifier, and that becomes an exception
  // rather than a null concept.
  Ref<ISMConcept> GetConcept(const std::string& id) override {
    TMFQSnomed request;
    Ref<IRDT> row;
    request.QueryConceptByID(id, 0, row, "DEFAULT");
    if (!row) ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "SNomed ID " + id + " not found");
    return MakeRef<TsmConcept>(false, row);
  }
  void LoadChildren(const Ref<ISMConcept>& parent) override {
    TMFQSnomed request;
    // The question goes out once, in the loop's initialiser; its result is the number of rows and
    // bounds the loop.
    for (int32_t i = 0, n = request.QueryChildren(parent->Identifier(), "DEFAULT"); i < n; ++i)
      parent->AddChild(MakeRef<TsmConcept>(false, request.Row(i)));
  }
  // The identifiers are added behind whatever the list already holds, since QueryParentIds
  // appends.
  void GetParentIds(const Ref<ISMConcept>& child, std::vector<std::string>& list) override {
    TMFQSnomed request;
    request.QueryParentIds(child->Identifier(), list, "DEFAULT");
  }
};

// Peers are shared by the tests of the suite, one per way of answering, while the transport and
// the file cache are global settings that SetUp empties and TearDown puts back or empties again.
class TerminologyPeer : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { peers_.clear(); }
  void SetUp() override {
    // Setting a transport hands back the one it replaces, which TearDown needs. A test that never
    // calls Talk therefore runs with no transport at all.
    oldTransport_ = SetHL7ComboTransport(nullptr);
    SetSMFileCache(nullptr);  // every question reaches the peer unless a test installs one
  }
  void TearDown() override {
    SetHL7ComboTransport(oldTransport_);
    SetSMFileCache(nullptr);
  }
  // Talks to the peer that answers this way (started on first use).
  Ref<TMLLPTransport> Talk(const std::string& reply = "normal") {
    // The reference is to the map's own slot, created empty on first use, so the peer assigned
    // below stays there for later tests asking for the same kind of reply.
    auto& peer = peers_[reply];
    if (!peer) peer = std::make_unique<TTerminologyPeer>(reply);
    // Even for a peer already running the transport is new, so sends and requests start from
    // nothing and a test can use absolute counts and indexes.
    Ref<TMLLPTransport> t = MakeRef<TMLLPTransport>(peer->Port());
    SetHL7ComboTransport(t);
    return t;
  }
  // The QRD of a request as it went out.
  static Ref<IQRD> SentQRD(THL7ComboBase& holder, const std::string& request) {
    // The holder is the caller's because it keeps the whole message: after this call the MSH can
    // be read from it as segment 0. Using it again replaces the earlier message.
    holder.SetMessageText(request);
    return As<IQRD>(holder.GetHL7Decoder().GetSegment(1));
  }

 private:
  static std::map<std::string, std::unique_ptr<TTerminologyPeer>> peers_;
  Ref<IHL7ComboTransport> oldTransport_;
};
std::map<std::string, std::unique_ptr<TTerminologyPeer>> TerminologyPeer::peers_;

TEST_F(TerminologyPeer, AConceptByItsIdentifier) {
  Ref<TMLLPTransport> t = Talk();
  TMFQSnomed request;
  Ref<IRDT> row;
  // The second argument picks the coding scheme: 0 goes out as SNOMEDCT, 2 as CTV3_ID, and 3 is
  // refused.
  request.QueryConceptByID("22298006", 0, row, "DEFAULT");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetColumnValue(1), "22298006");
  EXPECT_EQ(row->GetColumnValue(3), "Myocardial infarction (disorder)");
  EXPECT_EQ(row->GetColumnValue(9), "Myocardial infarction");
  // The request: MFQ^M03, the kind in QRD-4, the subject in QRD-9.
  ASSERT_EQ(t->sends, 1);
  THL7ComboBase sent;
  Ref<IQRD> qrd = SentQRD(sent, t->requests[0]);
  EXPECT_EQ(As<IMSH>(sent.GetHL7Decoder().GetSegment(0))->GetMessage_Type()->GetMessageType(), "MFQ");
  EXPECT_EQ(As<IMSH>(sent.GetHL7Decoder().GetSegment(0))->GetMessage_Type()->GetTriggerEvent(), "M03");
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetNameOfCodingSystem(), "SNOMEDCT");
  // Read back as a query it has the text form its stored answer is named by.
  EXPECT_EQ(MakeRef<TsmQuery>(qrd)->AsText(), "22298006::::FALSE:-1:0:CONCEPT_BY_ID");

  // The other schemes name their coding system; an unknown one sends nothing.
  request.QueryConceptByID("22298006", 2, row, "DEFAULT");
  EXPECT_EQ(SentQRD(sent, t->requests[1])->GetWhat_Subject_Filter(0)->GetNameOfCodingSystem(), "CTV3_ID");
  EXPECT_EQ(ErrorOf([&] { request.QueryConceptByID("22298006", 3, row, "DEFAULT"); }), "Unknown Coding Scheme");
  // The row still came in from the question before, so finding it empty shows that a refused
  // question clears it instead of leaving an old answer behind.
  EXPECT_FALSE(row);
  EXPECT_EQ(t->sends, 2);
  // An identifier the server does not know: accepted, no row.
  request.QueryConceptByID("9999999004", 0, row, "DEFAULT");
  EXPECT_FALSE(row);
  EXPECT_EQ(request.RowCount(), 0);
}

TEST_F(TerminologyPeer, TheTopLevelQuestion) {
  Ref<TMLLPTransport> t = Talk();
  TMFQSnomed request;
  // The store holds three of the hierarchies.
  EXPECT_EQ(request.QueryTopLevelConcepts("DEFAULT"), 3);
  THL7ComboBase sent;
  Ref<IQRD> qrd = SentQRD(sent, t->requests.at(0));
  EXPECT_EQ(qrd->GetQuery_ID(), "CONCEPT_BY_ID");
  // All the identifiers travel as repetitions of one subject field, so a single request asks for
  // 21 concepts and the result counts the rows found, here 3. Indexes 0 and 20 are the first and
  // last of them.
  ASSERT_EQ(qrd->GetWhat_Subject_FilterCount(), 21);
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetIdentifier(), "105590001");
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(20)->GetIdentifier(), "78621006");
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(20)->GetNameOfCodingSystem(), "SNOMEDCT");
  // The rows outlive the request.
  Ref<IRDTList> rows = MakeRef<TRDTList>(request);
  request.Clear();
  EXPECT_EQ(request.RowCount(), 0);
  ASSERT_EQ(rows->Count(), 3);
  EXPECT_EQ(rows->Row(0)->GetColumnValue(1), "123037004");
}

TEST_F(TerminologyPeer, SearchesAndLists) {
  Ref<TMLLPTransport> t = Talk();
  TMFQSnomed request;
  Ref<TsmQuery> query = MakeRef<TsmQuery>();
  // One query object is used throughout and its conditions add up: first the words, then the
  // retired concepts as well, then the ancestor, which narrows 3 matches to 1.
  query->SetSearchText("HEART");
  EXPECT_EQ(request.QueryConcepts(query, "DEFAULT"), 2);  // the retired one is left out
  query->SetWantOutdated(true);
  EXPECT_EQ(request.QueryConcepts(query, "DEFAULT"), 3);
  Ref<TsmConcept> old;
  // The row is looked for by its identifier, so the test does not depend on the order in which the
  // server lists its matches.
  for (int32_t i = 0; i < request.RowCount(); ++i)
    if (request.Row(i)->GetColumnValue(1) == "9900003006") old = MakeRef<TsmConcept>(false, request.Row(i));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->DisplayString(true), "Old heart disorder (limited)");
  query->AddChildOf("123037004", false);
  ASSERT_EQ(request.QueryConcepts(query, "DEFAULT"), 1);
  EXPECT_EQ(request.Row(0)->GetColumnValue(1), "80891009");

  std::vector<std::string> parents{"kept"};
  request.QueryParentIds("22298006", parents, "DEFAULT");
  // The ancestors run from the nearest up to the root, not just one level, and the entry already
  // in the list stays in front.
  EXPECT_EQ(parents, (std::vector<std::string>{"kept", "64572001", "404684003", "138875005"}));
  EXPECT_EQ(request.QueryChildren("64572001", "DEFAULT"), 3);
  EXPECT_EQ(request.QuerySynonyms("22298006", "DEFAULT"), 2);
  EXPECT_EQ(request.Row(1)->GetColumnValue(0), "Heart attack");
  std::string version;
  request.QueryVersion("DEFAULT", version);
  EXPECT_EQ(version, "20261201");
  // A kind the server lacks comes back as its error.
  EXPECT_EQ(ErrorOf([&] { request.QueryLoincToSnomed("718-7", "DEFAULT"); }),
            "Unsupported question: LOINC_TO_SNOMED");
}

TEST_F(TerminologyPeer, EachKindOfQuestion) {
  Ref<TMLLPTransport> t = Talk();
  TMFQSnomed request;
  Ref<TsmQuery> words = MakeRef<TsmQuery>();
  words->SetSearchText("Heart");
  Ref<TsmAttributeQuery> attributes = MakeRef<TsmAttributeQuery>();
  attributes->SetConcept("22298006");
  attributes->SetAttributes({"363698007"});
  std::vector<std::string> list;
  // Pairs a call with the exact text of the QRD segment it must produce. Counting the bars gives
  // the field: in the ICD10_SEARCH case the kind is QRD-4, the limit 25 is QRD-7 and the words are
  // QRD-9, sent in lower case although set as "Heart".
  struct Case {
    std::function<void()> ask;
    const char* qrd;
  };
  const Case cases[] = {
      {[&] { request.QueryLoincToSnomed("2345-7", "DEFAULT"); }, "QRD||||LOINC_TO_SNOMED|||||2345-7^^LOINC"},
      {[&] { request.QueryBuildTree("22298006", true, "DEFAULT"); }, "QRD||||BUILD_TREE_FOR_CONCEPT|||||22298006||True"},
      {[&] { request.QueryImmediateParents("22298006", "DEFAULT"); }, "QRD||||IMMEDIATE_PARENTS|||||22298006"},
      {[&] { request.QuerySpecificSynonyms("22298006", {"4", "7"}, "DEFAULT"); },
       "QRD||||SYNONYM_OF_SPECIFIC|||||22298006||4~7"},
      {[&] { request.QueryRelationshipType("22298006", "363698007", "DEFAULT"); },
       "QRD||||RELATIONSHIP_TYPE|||||22298006|363698007"},
      {[&] { request.QueryCanonicalForm("22298006", false, "DEFAULT"); },
       "QRD||||SNOMED_CANONICAL_FORM|||||22298006||False"},
      {[&] { request.QueryAttributes(attributes, "DEFAULT"); }, "QRD||||FIND_ATTRIBUTES|||||22298006||363698007"},
      {[&] { request.QueryWordEquivalents("heart", list); }, "QRD||||WORD_EQUIVALENTS|||||heart"},
      {[&] { request.QuerySnomedToICD10("22298006"); }, "QRD||||SNOMED-ICD10|||||22298006"},
      {[&] { request.QueryICD10Children("I21"); }, "QRD||||ICD10_CHILDREN|||||I21"},
      {[&] { request.QueryICD10ProcedureChildren("38497"); }, "QRD||||ICD10_PROCEDURE_CHILDREN|||||38497"},
      {[&] { request.QueryICD10Search(25, words); },
       "QRD||||ICD10_SEARCH|||25||heart|^ROOT|WANT_PRIMITIVE=True~WANT_OUTDATED=False|T"},
      {[&] { request.QueryICD10TopLevel(); }, "QRD||||ICD10_TOP_LEVEL"},
      {[&] { request.QueryICD10ProcedureTopLevel(); }, "QRD||||ICD10_PROCEDURE_TOP_LEVEL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qrd);
    const int before = t->sends;
    ErrorOf(c.ask);  // the peer answers only some kinds
    // Checked with ASSERT because requests.back() would otherwise be the previous case's message,
    // and the comparison below would mislead.
    ASSERT_EQ(t->sends, before + 1);
    THL7ComboBase sent;
    sent.SetMessageText(t->requests.back());
    ASSERT_EQ(sent.GetHL7Decoder().GetSegmentCount(), 2);
    // The raw segment text is compared, so superfluous empty fields at the end would show: a
    // question without a subject stops right after its kind.
    EXPECT_EQ(sent.GetHL7Message().GetSegmentText(1), c.qrd);
  }
  // Questions that cannot be asked are refused before anything is sent.
  const int sends = t->sends;
  EXPECT_THAT(ErrorOf([&] { request.QuerySpecificSynonyms("22298006", {}, "DEFAULT"); }),
              ::testing::HasSubstr("Must pass in at least one description type"));
  // An empty code, a limit of 0 and a null query each fail an assertion; the unchanged count of
  // sends below shows that none of them got as far as the transport.
  EXPECT_THROW(request.QueryICD10Children(""), EAssertionFailed);
  EXPECT_THROW(request.QueryICD10ProcedureChildren(""), EAssertionFailed);
  EXPECT_THROW(request.QueryICD10Search(0, words), EAssertionFailed);
  EXPECT_THROW(request.QueryICD10Search(5, nullptr), EAssertionFailed);
  EXPECT_EQ(t->sends, sends);
}

TEST_F(TerminologyPeer, OnlyAnAcceptanceIsAnAnswer) {
  {
    Talk("bare");
    TMFQSnomed request;
    // An acceptance without rows is a valid answer of 0, not an error.
    EXPECT_EQ(request.QueryChildren("64572001", "DEFAULT"), 0);
    // A value set beforehand shows that a missing version overwrites the variable with UNKNOWN
    // rather than leaving it alone.
    std::string version = "stale";
    request.QueryVersion("DEFAULT", version);
    EXPECT_EQ(version, "UNKNOWN");
  }
  {
    Talk("ca");
    TMFQSnomed request;
    EXPECT_THROW(request.QueryChildren("64572001", "DEFAULT"), EHL7FailedMethod);
    // A refusal without a reason still says what happened.
    EXPECT_EQ(ErrorOf([&] { request.QueryChildren("64572001", "DEFAULT"); }),
              "The terminology server did not accept the question (CA)");
  }
  {
    Talk("ae-err");
    TMFQSnomed request;
    // Caught by hand to check the exception's type and text together; one of an unrelated type
    // would pass the handler and fail the test.
    try {
      request.QueryChildren("64572001", "DEFAULT");
      FAIL();
    } catch (const EHL7ResponseException& e) {
      EXPECT_STREQ(e.what(), "Terminology server refused the question");
    }
  }
  {
    Talk("ae");
    TMFQSnomed request;
    EXPECT_EQ(ErrorOf([&] { request.QueryChildren("64572001", "DEFAULT"); }),
              "Terminology server refused the question");
  }
}

TEST_F(TerminologyPeer, StoredAnswersSpareTheServer) {
  Ref<TMLLPTransport> t = Talk();
  Ref<TMemoryFileCache> files = MakeRef<TMemoryFileCache>();
  SetSMFileCache(files);
  TMFQSnomed request;
  Ref<IRDT> row;
  request.QueryConceptByID("22298006", 0, row, "DEFAULT");
  // The same question again: the row is now built from the stored text, and the count stays at 1.
  request.QueryConceptByID("22298006", 0, row, "DEFAULT");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetColumnValue(9), "Myocardial infarction");
  EXPECT_EQ(t->sends, 1);
  ASSERT_EQ(files->stored.count(MD5Hex("22298006::::FALSE:-1:0:CONCEPT_BY_ID")), 1u);

  // Kinds that are never stored always go out.
  std::vector<std::string> words;
  request.QueryWordEquivalents("heart", words);
  request.QueryWordEquivalents("heart", words);
  // Each call appends its words to the list, so the same answer received twice appears twice.
  EXPECT_EQ(words, (std::vector<std::string>{"heart", "heart"}));
  std::string version;
  request.QueryVersion("DEFAULT", version);
  request.QueryVersion("DEFAULT", version);
  // One request for the concept, two for the word equivalents and two for the version: 1 + 2 + 2 =
  // 5.
  EXPECT_EQ(t->sends, 5);

  // Refusals are never stored.
  const size_t stored = files->stored.size();
  Talk("ae-err");
  // This question has not been asked before in the test, so no stored reply can answer it and it
  // reaches the refusing peer.
  EXPECT_THROW(request.QueryChildren("64572001", "DEFAULT"), EHL7ResponseException);
  EXPECT_EQ(files->stored.size(), stored);
  // A stored refusal (put there by hand) is refused when read.
  files->stored.begin()->second = "MSH|^~\\&|S|F|||20240101||MFR^M03|1|P|2.3.1\rMSA|AE|1||||207^Stale\r";
  // Only the concept's reply was ever stored, so the map's first entry is the one this question
  // finds. No request is needed to meet the refusal.
  EXPECT_THROW(request.QueryConceptByID("22298006", 0, row, "DEFAULT"), EHL7FailedMethod);
  // A stored answer of two rows gives no single row.
  files->stored.begin()->second =
      "MSH|^~\\&|S|F|||20240101||MFR^M03|1|P|2.3.1\rMSA|AA|1\rRDT|CONCEPT|22298006\rRDT|CONCEPT|22298006\r";
  request.QueryConceptByID("22298006", 0, row, "DEFAULT");
  EXPECT_EQ(request.RowCount(), 2);
  // A row is handed out only when the answer has exactly one; the rows themselves remain available
  // through the request.
  EXPECT_FALSE(row);
}

TEST_F(TerminologyPeer, WithoutATransportNothingIsAsked) {
  TMFQSnomed request;
  Ref<IRDT> row;
  EXPECT_EQ(ErrorOf([&] { request.QueryConceptByID("22298006", 0, row, "DEFAULT"); }), "No default server defined!");
  EXPECT_THROW(request.QueryTopLevelConcepts("DEFAULT"), EHL7ConnectException);
}

TEST_F(TerminologyPeer, ConceptsFindTheirPlaceThroughTheServer) {
  Talk();
  // TearDown does not restore the concept cache, so a test that installs one has to put the old
  // one back itself, as the last line here does.
  Ref<ISMCache> old = SetSMCache(MakeRef<TPeerConcepts>());
  Ref<ISMCache> concepts = GetSMCache();
  // The root is no leaf, whatever its row said.
  Ref<ISMConcept> root = concepts->GetConcept("138875005");
  EXPECT_FALSE(root->isLeaf());
  EXPECT_EQ(root->ChildCount(), 4);
  // Indexes count from 0, so 3 is the last of the four children.
  EXPECT_EQ(root->ChildIndex("71388002"), 3);

  // Procedures below the laboratory tests take four more attributes.
  std::vector<std::string> surgical, laboratory;
  ListAllowedRelationships(tlProcedure, surgical, concepts->GetConcept("9900002001"));
  ListAllowedRelationships(tlProcedure, laboratory, concepts->GetConcept("9900001008"));
  EXPECT_EQ(surgical.size(), 21u);
  // The 21 attributes allowed to a surgical procedure plus the four extra ones.
  EXPECT_EQ(laboratory.size(), 25u);

  Ref<ISMConcept> mi = concepts->GetConcept("22298006");
  EXPECT_TRUE(mi->IsDescendantOf("64572001"));
  // The top-level concept is the ancestor directly below the root: of 64572001, 404684003 and
  // 138875005, the last is the root, which leaves 404684003.
  EXPECT_EQ(mi->GetTopLevelId(), "404684003");
  EXPECT_TRUE(mi->isLeaf());
  SetSMCache(old);
}

// Every question answered with one stored reply.
class TOneReply : public TMemoryFileCache {
 public:
  explicit TOneReply(std::string text) : text_(std::move(text)) {}
  // Reports a hit for any question, so the reply is parsed without a peer or a transport, and the
  // tests can use texts no peer sends.
  bool LookupQRD(const Ref<IQRD>&, std::string& Text, std::string& Key) override {
    Key = "any";
    Text = text_;
    return true;
  }

 private:
  std::string text_;
};

TEST_F(TerminologyPeer, TheRowsOfAReplyAreItsRDTSegments) {
  // Ends with the segment separator, so segments and even a second whole message can be joined on
  // directly.
  const std::string msh = "MSH|^~\\&|S|F|||20240101||MFR^M03|1|P|2.3.1\r";
  const struct {
    const char* name;
    std::string reply;
    std::vector<std::string> rows;
  } cases[] = {
      {"one message", msh + "MSA|AA|1\rRDT|a\rRDT|b\r", {"a", "b"}},
      {"two messages", msh + "MSA|AA|1\rRDT|a\r" + msh + "MSA|AA|1\rRDT|b\r", {"a", "b"}},
      {"a note between rows", msh + "MSA|AA|1\rRDT|a\rNTE|1||said\rRDT|b\r", {"a", "b"}},
      {"a second message without rows", msh + "MSA|AA|1\rRDT|a\r" + msh + "MSA|AA|1\r", {"a"}},
      {"no rows", msh + "MSA|AA|1\r", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSMFileCache(MakeRef<TOneReply>(c.reply));
    TMFQSnomed request;
    // Rows are counted over the entire reply, across message boundaries and past other segments.
    // The count must match before the values are compared.
    ASSERT_EQ(request.QueryChildren("64572001", "DEFAULT"), static_cast<int32_t>(c.rows.size()));
    std::vector<std::string> rows;
    for (int32_t i = 0; i < request.RowCount(); ++i) rows.push_back(request.Row(i)->GetColumnValue(0));
    EXPECT_EQ(rows, c.rows);
  }
}

// The text of a refusal: the server's reason wherever the acknowledgement
// carries it, else the code, never empty.
TEST_F(TerminologyPeer, ARefusalAlwaysSaysWhy) {
  const std::string msh = "MSH|^~\\&|S|F|||20240101||MFR^M03|1|P|2.3.1\r";
  // The cases run from most to least informative: the text in MSA-6 wins over MSA-3, so "Stale"
  // hides "Busy"; MSA-3 serves when it stands alone; then comes the code, even when it is empty or
  // the segment name is in lower case.
  const struct {
    const char* acknowledgement;
    const char* text;
  } cases[] = {
      {"MSA|AE|1|Busy|||207^Stale\r", "Stale"},
      {"MSA|AE|1|Busy\r", "Busy"},
      {"msa|AR|1\r", "The terminology server did not accept the question (AR)"},
      {"MSA|\r", "The terminology server did not accept the question ()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acknowledgement);
    SetSMFileCache(MakeRef<TOneReply>(msh + c.acknowledgement));
    TMFQSnomed request;
    EXPECT_EQ(ErrorOf([&] { request.QueryChildren("64572001", "DEFAULT"); }), c.text);
  }
}

}  // namespace
}  // namespace qv
