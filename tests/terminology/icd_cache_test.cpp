// ICD-10 codes over reply rows and the cache that asks for them: age and sex
// texts, lists keyed by code, the grouping of a search reply by parent, the
// placeholder of an empty search, children fetched by kind; answers come
// from a transport that replies with the rows a test gives it, or from the
// terminology peer's tabular list.
#include "terminology/icd_cache.h"

#include <gtest/gtest.h>

#include "gello/values/gello_terminology.h"
#include "hl7/hl7_combo_base.h"
#include "terminology/sm_file_cache.h"
#include "terminology/terminology_peer.h"

namespace qv {
namespace {

// Columns count from 0. Empty ones are skipped and not set, so a row holds just what the test
// named.
Ref<IRDT> Row(const std::vector<std::string>& Columns) {
  Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
  for (size_t i = 0; i < Columns.size(); ++i)
    if (!Columns[i].empty()) row->SetColumnValue(static_cast<int>(i), Columns[i]);
  return row;
}

// A row of 21 columns: code, text, and the columns named.
Ref<IRDT> Code(const std::string& Id, const std::string& Text, std::map<int, std::string> Columns = {}) {
  // The valid column numbers are 0 to 20; a higher key in the map would write past the vector. The
  // tests use 5 for sex, 7 and 8 for the age limits, 17 for the parent's code, 18 for having
  // children and 20 for the kind.
  std::vector<std::string> c(21);
  c[0] = Id;
  c[1] = Text;
  for (const auto& [i, v] : Columns) c[static_cast<size_t>(i)] = v;
  return Row(c);
}

// Writes all 21 columns, empty ones included, so that each value keeps its position when the reply
// is parsed. Nothing is escaped, so a value must not contain a "|".
std::string RowText(const Ref<IRDT>& Row) {
  std::string text = "RDT";
  for (int i = 0; i < 21; ++i) text += "|" + Row->GetColumnValue(i);
  return text;
}

// Answers every question with an "AA" and the rows given; keeps the kinds asked.
class TCannedTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  std::string SendHL7(const std::string& Text, THL7MessageType, const std::string&) override {
    THL7ComboBase m;
    m.SetMessageText(Text);
    // Segment 0 is the MSH, so the query definition is segment 1. What is kept is the query ID and
    // its subject, for example "ICD10_CHILDREN I21".
    Ref<IQRD> qrd = As<IQRD>(m.GetHL7Decoder().GetSegment(1));
    asked.push_back(qrd->GetQuery_ID() + " " + qrd->GetWhat_Subject_Filter(0)->GetIdentifier());
    std::string reply = "MSH|^~\\&|T|T|||20260101||MFR^M03|1|P|2.3.1\rMSA|AA|1\r";
    // The rows are read at the time of the question, so a test can change them between two calls.
    // Each segment ends with a carriage return.
    for (const std::string& r : rows) reply += r + "\r";
    return reply;
  }
  std::vector<std::string> rows, asked;
};

class ICDCache : public ::testing::Test {
 protected:
  // The canned transport and the null file cache go in before the cache is fetched, so its
  // questions reach the transport. The setters return what was there, which TearDown puts back.
  void SetUp() override {
    transport = MakeRef<TCannedTransport>();
    oldTransport_ = SetHL7ComboTransport(transport);
    oldFiles_ = SetSMFileCache(nullptr);
    GetICDCache(cache);
  }
  void TearDown() override {
    SetSMFileCache(oldFiles_);
    SetHL7ComboTransport(oldTransport_);
  }
  // Lists the direct children, one level deep and in order, so the tests can compare both grouping
  // and sequence.
  static std::vector<std::string> Codes(const Ref<IICDTreeData>& List) {
    std::vector<std::string> codes;
    for (int32_t i = 0; i < List->ChildCount(); ++i) codes.push_back(List->Child(i)->ConceptID());
    return codes;
  }
  // Makes a new query each time. Two queries with the same words have the same key, which lets a
  // test compare a result's name with a second one.
  Ref<ISMQuery> Words(const std::string& Text) {
    Ref<ISMQuery> q = cache->NewQuery();
    q->SetSearchText(Text);
    return q;
  }

  Ref<TCannedTransport> transport;
  Ref<IICDCache> cache;

 private:
  Ref<IHL7ComboTransport> oldTransport_;
  Ref<ISMFileCache> oldFiles_;
};

// An age code is a unit plus a number: 1 is 1 day, 12 is 2 weeks, 110 is 10 months, 203 is 3
// years, and from 300 on it is 100 years and more, so 324 is 124 years. 0 means no limit on that
// side. The code 7 has no text, which leaves "Over " with nothing behind it, and a limit that is
// no number is ignored.
TEST(ICDConcept, AgesSexAndDisplayTexts) {
  struct {
    std::string low, high, sex, age, display;
  } cases[] = {
      {"203", "0", "", "Ages: Over 3 Years", "Cough (R05) Ages: Over 3 Years"},
      {"0", "110", "", "Ages: Under 10 Months", "Cough (R05) Ages: Under 10 Months"},
      {"1", "201", "1", "Ages: 1 Day..1 Year", "Cough (R05) Ages: 1 Day..1 Year Males only"},
      {"7", "0", "2", "Ages: Over ", "Cough (R05) Ages: Over  Females only"},
      {"", "x", "", "", "Cough (R05) "},
      {"12", "300", "", "Ages: 2 Weeks..100 Years", "Cough (R05) Ages: 2 Weeks..100 Years"},
      {"101", "324", "", "Ages: 1 Month..124 Years", "Cough (R05) Ages: 1 Month..124 Years"},
  };
  for (const auto& c : cases) {
    TICDConcept concept_(false, Code("R05", "Cough", {{5, c.sex}, {7, c.low}, {8, c.high}}));
    EXPECT_EQ(concept_.AgeText(), c.age) << c.low << "/" << c.high;
    EXPECT_EQ(concept_.DisplayString(false), c.display) << c.low << "/" << c.high;
    EXPECT_EQ(concept_.DisplayString(true), "Cough");
  }
  // Years count 365 days, months 30 and weeks 7: 212 is 12 * 365 = 4380, 111 is 11 * 30 = 330 and
  // 13 is 3 * 7 = 21. The code 14 stands for no age and gives 0.
  EXPECT_EQ(TICDConcept(false, Code("X", "x", {{7, "212"}, {8, "13"}})).MinAgeDays(), 4380);
  EXPECT_EQ(TICDConcept(false, Code("X", "x", {{7, "212"}, {8, "13"}})).MaxAgeDays(), 21);
  EXPECT_EQ(ICDAgeCodeToDays(111), 330);
  EXPECT_EQ(ICDAgeCodeToDays(14), 0);
  EXPECT_EQ(ICDAgeCodeToText(325), "");
  EXPECT_EQ(TICDConcept(false, Code("-1", "Not Found")).DisplayString(false), "No matching items found!");

  TICDConcept c(false, Code("I21", "Heart", {{12, "1"}, {14, "1"}, {19, "7"}, {20, "DISEASE"}}));
  EXPECT_TRUE(c.Selectable());
  EXPECT_TRUE(c.Highlighted());
  EXPECT_EQ(c.Column19(), 7);
  // Column 20 decides the kind: DISEASE is 2 and PROCEDURE is 1.
  EXPECT_EQ(c.Kind(), 2);
  EXPECT_EQ(c.GetNameOfCodingSystem(), "ICD10-AM");
  EXPECT_EQ(TICDConcept(false, Code("8", "P", {{20, "PROCEDURE"}, {19, "x"}})).Kind(), 1);
  // Column 19 is a number, and text that cannot be read as one gives -1.
  EXPECT_EQ(TICDConcept(false, Code("8", "P", {{19, "x"}})).Column19(), -1);
  // A leaf has no children list.
  EXPECT_THROW(c.AddChild(MakeRef<TICDConcept>(false, Code("I21.0", "x"))), std::exception);
  // The first argument makes the concept a parent even though its row does not say so in column
  // 18.
  TICDConcept marked(true, Code("I21", "Heart"));
  EXPECT_FALSE(marked.isLeaf());
}

TEST(ICDConceptList, ACodeIsKeptOnce) {
  TICDConceptList list;
  EXPECT_EQ(list.DisplayString(false), "Root");
  EXPECT_EQ(list.Add(MakeRef<TICDConcept>(false, Code("A", "a"))), 0);
  EXPECT_EQ(list.Add(MakeRef<TICDConcept>(false, Code("B", "b"))), 1);
  // Adding a known code returns the position of the first one, 0, and keeps that one's text: "a"
  // stays and "again" is dropped.
  EXPECT_EQ(list.Add(MakeRef<TICDConcept>(false, Code("A", "again"))), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(0)->Text(), "a");
  EXPECT_EQ(TICDConceptList("named").DisplayString(true), "named");
}

TEST_F(ICDCache, ASearchGroupsRowsUnderAnEarlierParent) {
  // "Y" in column 18 gives this row a children list, and the child's column 17 names I21. The
  // child is therefore hung below the parent and does not show at the top level.
  const std::string parent = RowText(Code("I21", "Infarction", {{12, "0"}, {18, "Y"}, {20, "DISEASE"}}));
  const std::string child = RowText(Code("I21.0", "Anterior", {{12, "1"}, {17, "I21"}, {20, "DISEASE"}}));
  transport->rows = {parent, child};
  Ref<IICDConceptList> found;
  cache->Search(Words("Infarction"), found);
  EXPECT_EQ(Codes(Supports<IICDTreeData>(found)), std::vector<std::string>{"I21"});
  Ref<IICDConcept> top = found->Item(0);
  ASSERT_EQ(top->ChildCount(), 1);  // no question: the child came with the search
  EXPECT_EQ(top->Child(0)->ConceptID(), "I21.0");
  EXPECT_EQ(found->DisplayString(false), Words("Infarction")->Key());
  // A single question was sent, with the search words in lower case.
  EXPECT_EQ(transport->asked, std::vector<std::string>{"ICD10_SEARCH infarction"});

  // A parent in a later row: both at the top level.
  transport->rows = {child, parent};
  // The rows are handled in the order they arrive, so when the child is read its parent is not
  // known yet. The same words are also asked again and not answered from the first result.
  cache->Search(Words("Infarction"), found);
  EXPECT_EQ(Codes(Supports<IICDTreeData>(found)), (std::vector<std::string>{"I21.0", "I21"}));

  // A parent that has no children list (a hostile or broken reply) is an
  // error, not a crash; the same code twice is listed once.
  const std::string leaf = RowText(Code("I21", "Infarction", {{18, "N"}}));
  // The "N" makes I21 a leaf although the next row names it as parent, so adding the child to it
  // fails.
  transport->rows = {leaf, child};
  EXPECT_THROW(cache->Search(Words("Infarction"), found), std::exception);
  transport->rows = {child, child};
  cache->Search(Words("Infarction"), found);
  EXPECT_EQ(Codes(Supports<IICDTreeData>(found)), std::vector<std::string>{"I21.0"});

  // Nothing found: the placeholder alone.
  transport->rows = {};
  cache->Search(Words("none"), found);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->Item(0)->ConceptID(), "-1");
  EXPECT_EQ(found->Item(0)->Text(), "Not Found");
  EXPECT_EQ(found->Item(0)->DisplayString(false), "No matching items found!");
}

TEST_F(ICDCache, ChildrenAreFetchedByKindAndAgainWhileThereAreNone) {
  Ref<TICDConcept> disease = MakeRef<TICDConcept>(false, Code("I21", "x", {{18, "Y"}, {20, "DISEASE"}}));
  Ref<TICDConcept> procedure = MakeRef<TICDConcept>(false, Code("8", "x", {{18, "Y"}, {20, "PROCEDURE"}}));
  // An empty answer is not remembered, so the second count sends the question again. The kind
  // chooses the query: a procedure asks ICD10_PROCEDURE_CHILDREN.
  EXPECT_EQ(disease->ChildCount(), 0);
  EXPECT_EQ(disease->ChildCount(), 0);
  EXPECT_EQ(procedure->ChildCount(), 0);
  EXPECT_EQ(transport->asked, (std::vector<std::string>{"ICD10_CHILDREN I21", "ICD10_CHILDREN I21",
                                                        "ICD10_PROCEDURE_CHILDREN 8"}));
  transport->rows = {"RDT|I21.0|a", "RDT|I21.9|b"};
  EXPECT_EQ(disease->ChildCount(), 2);
  // Children once found are kept: the first count made it four questions in total, and this one
  // and Child(1) add none.
  EXPECT_EQ(disease->ChildCount(), 2);
  EXPECT_EQ(transport->asked.size(), 4u);
  EXPECT_EQ(disease->Child(1)->Text(), "b");
  // A leaf never asks.
  EXPECT_EQ(TICDConcept(false, Code("I21.0", "x")).ChildCount(), 0);
  EXPECT_EQ(transport->asked.size(), 4u);
}

TEST_F(ICDCache, TheTopLevelsComeFromThePeersTabularList) {
  TTerminologyPeer peer("normal", TTerminologyPeer::WithICD10AndLoinc());
  // From here the questions go to a real peer over MLLP instead of the canned transport; TearDown
  // puts the earlier transport back.
  SetHL7ComboTransport(MakeRef<TMLLPTransport>(peer.Port()));
  Ref<IICDConceptList> top;
  cache->TopLevel(top);
  EXPECT_EQ(Codes(Supports<IICDTreeData>(top)), (std::vector<std::string>{"IX", "XV", "XVI"}));
  // The levels below the top are asked for as they are counted, from chapter to section to code.
  ASSERT_EQ(top->Item(0)->ChildCount(), 1);
  Ref<IICDConcept> section = top->Item(0)->Child(0);
  EXPECT_EQ(section->ConceptID(), "I20-I25");
  // A section such as I20-I25 groups codes and cannot itself be picked.
  EXPECT_FALSE(section->Selectable());
  ASSERT_EQ(section->ChildCount(), 2);
  ASSERT_EQ(section->Child(1)->ChildCount(), 2);
  EXPECT_EQ(section->Child(1)->Child(0)->DisplayString(false),
            "Acute transmural myocardial infarction of anterior wall (I21.0) ");
  ASSERT_EQ(top->Item(1)->ChildCount(), 1);
  // Age limits and sex appear together, the sex after the ages.
  EXPECT_EQ(top->Item(1)->Child(0)->DisplayString(false),
            "Single spontaneous delivery (O80) Ages: 12 Years..55 Years Females only");
  cache->ProcedureTopLevel(top);
  EXPECT_EQ(Codes(Supports<IICDTreeData>(top)), std::vector<std::string>{"8"});
  EXPECT_EQ(top->Item(0)->ChildCount(), 2);

  Ref<ISMQuery> q = Words("coronary");
  cache->Search(q, top);
  // Without a root concept the procedures are not searched, so the word finds nothing and the
  // placeholder -1 comes back.
  EXPECT_EQ(Codes(Supports<IICDTreeData>(top)), std::vector<std::string>{"-1"});
  // The same query object is used again with a new root, and the same word now finds two
  // procedures.
  q->SetRootConcept("PROCEDURE");
  cache->Search(q, top);
  EXPECT_EQ(Codes(Supports<IICDTreeData>(top)), (std::vector<std::string>{"38497-00", "38500-00"}));
}

}  // namespace
}  // namespace qv
