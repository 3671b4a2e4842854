// The CEN ADL 1.2 text of an archetype.
#include "archetype/cen_adl_writer.h"

#include <gtest/gtest.h>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "util/date_time.h"

namespace qv {
namespace {

// Each test gets a fresh fixture, so changes to the model never carry over. The collection handle
// is a member because the two raw pointers below refer to objects built from it.
struct CENFixture : ::testing::Test {
  Ref<IArchetypeCollection> collection{new TArchetypeCollection};
  TArchetype* archetype = nullptr;
  TDataGroup* top = nullptr;

  void SetUp() override {
    archetype = collection->NewArchetype("CEN-Test.v1");
    archetype->SetArchetypeID("CEN-Test.v1");
    auto group = std::make_unique<TDataGroup>(collection.get(), archetype);
    group->SetOpenEHRName("ENTRY");
    group->SetLocalCode("at0000");
    group->SetOccurrencesLow(1);
    group->SetOccurrencesHigh(1);
    // AddItem takes over the unique_ptr, leaving the local empty, so later code must use the
    // returned pointer. The cast holds because the item just passed in is a TDataGroup.
    top = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->AddItem(std::move(group)));
    Terms().AddTermDefinition("at0000", "en", "Test", "A test entry");
  }

  TTermDefinitionManager& Terms() { return *archetype->GetOntology()->GetTerminologyDefinition(); }

  // Low and high become the element's occurrences. The match type is fixed at mtAny, which the
  // tests expect to see written as TEXT matches {*}.
  TDataElement* AddElement(TDataGroup* parent, const std::string& code, int low, int high) {
    auto element = std::make_unique<TDataElement>(collection.get(), archetype);
    element->SetLocalCode(code);
    element->SetOccurrencesLow(low);
    element->SetOccurrencesHigh(high);
    element->SetADLMatchType(TcADLMatchType::mtAny);
    return static_cast<TDataElement*>(parent->AddItem(std::move(element)));
  }

  // Low and high here are the group's cardinality, not its occurrences. Those stay at 1..1 so that
  // no occurrences clause lands between CLUSTER and the cardinality text. The group always goes
  // directly under top.
  TDataGroup* AddGroup(int low, int high, bool ordered) {
    auto group = std::make_unique<TDataGroup>(collection.get(), archetype);
    group->SetCardinalityLow(low);
    group->SetCardinalityHigh(high);
    group->SetOrdered(ordered);
    group->SetOccurrencesLow(1);
    group->SetOccurrencesHigh(1);
    return static_cast<TDataGroup*>(top->AddItem(std::move(group)));
  }

  // Makes a new writer on every call, so a test can change the model and render it again.
  std::string Text() { return CreateCENADLWriter()->WriteToString(archetype); }
};

TEST_F(CENFixture, HeaderDescriptionAndOntologyAreWrittenInOrder) {
  TDescription& d = *archetype->GetDescription();
  // The added 0.75 is a time of day, 18:00; the expected text holds the date alone, 2024-03-09.
  d.GetSubmission()->SetDate(EncodeDate(2024, 3, 9) + 0.75);
  d.GetSubmission()->SetNameSpaceID("Org");
  d.SetStatus(TArchetypeStatus::asProduction);
  d.SetRevision("3");
  d.GetEnglishDescription()->SetPurpose("say \"why\"");
  // A second language makes languages_available list both "en" and "ru", though the root's comment
  // must stay in English.
  Terms().AddTermDefinition("at0001", "ru", "Тест", "Тест");
  const std::string text = Text();
  const std::string expected_head =
      "archetype (adl_version=1.2)\r\n\tCEN-Test.v1\r\n\r\nconcept\r\n\t[at0000]\r\ndescription\r\n"
      "\tauthor = <\"\">\r\n\tsubmission = <\r\n\t\torganisation = <\"Org\">\r\n\t\tdate = <2024-03-09>\r\n\t>\r\n"
      "\tversion = <\"1\">\r\n\tstatus = <\"Production\">\r\n\trevision = <\"3\">\r\n\tdescription = <\r\n"
      "\t   [\"en\"] = <\r\n\t\tpurpose = <\"say \\\"why\\\"\">\r\n\t\tuse = <\"\">\r\n\t\tmisuse = <\"\">\r\n"
      "\t   >\r\n\t>\r\n\tadl_version = <\"1.2\">\r\n\trights = <\"\">\r\ndefinition\r\n"
      "\tENTRY[at0000] matches {      -- A test entry\r\n\t}\r\nontology\r\n\tprimary_language = <\"en\">\r\n"
      "\tlanguages_available = <\"en\", \"ru\">\r\n\tterm_definitions = <\r\n";
  // Only the start is compared exactly, up to the opening of term_definitions; the two checks
  // below cover the binding section and the ending.
  EXPECT_EQ(text.substr(0, expected_head.size()), expected_head);
  EXPECT_NE(text.find("\tterm_binding = <\r\n"), std::string::npos);
  // Four bytes: tab, closing bracket, CR and LF.
  EXPECT_EQ(text.substr(text.size() - 4), "\t>\r\n");
}

TEST_F(CENFixture, ElementsCarryOccurrencesAndTheirDescription) {
  AddElement(top, "at0004", 0, 1);
  AddElement(top, "at0005", 1, 1);
  // 2147483647, the largest 32-bit int, stands for no upper limit and comes out as 2..*. The empty
  // code gives ELEMENT[] with no trailing comment.
  AddElement(top, "", 2, 2147483647);
  Terms().AddTermDefinition("at0004", "en", "Rate", "Pulse rate");
  const std::string text = Text();
  EXPECT_NE(text.find("\tENTRY[at0000] matches {      -- A test entry\r\n"
                      "\t\tELEMENT[at0004]  occurrences matches {0..1} matches {      -- Pulse rate\r\n"
                      "\t\t\tvalue matches {\r\n\t\t\t\tTEXT matches {*}\r\n\t\t\t}\r\n\t\t}\r\n"),
            std::string::npos)
      << text;
  // Occurrences of 1..1 are left out, yet both spaces after the code remain. With no term defined
  // for at0005, the comment marker is followed by nothing.
  EXPECT_NE(text.find("\t\tELEMENT[at0005]  matches {      -- \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\tELEMENT[]  occurrences matches {2..*} matches {\r\n"), std::string::npos) << text;
}

TEST_F(CENFixture, GroupCardinalityIsWrittenOnlyWhenItConstrains) {
  struct Case {
    int low, high;
    bool ordered;
    const char* part;
  };
  // An unordered 0..20 writes no clause, while 0..19 does. An upper bound of 25 is written as *,
  // so 2..25 becomes 2..*. Ordering is appended after the range.
  for (const Case& c : {Case{0, 20, false, ""}, Case{0, 19, false, " cardinality matches {0..19}"},
                        Case{2, 25, false, " cardinality matches {2..*}"},
                        Case{0, 5, true, " cardinality matches {0..5; ordered}"}}) {
    AddGroup(c.low, c.high, c.ordered);
    const std::string text = Text();
    EXPECT_NE(text.find("\t\tCLUSTER" + std::string(c.part) + " matches {\r\n"), std::string::npos)
        << c.low << ".." << c.high << "\n"
        << text;
    // Removes the group just added, the last child, so the next case's text cannot match a
    // leftover CLUSTER.
    top->DeleteChild(top->ItemCount() - 1);
  }
}

TEST_F(CENFixture, WritingLeavesTheModelAsItWas) {
  AddElement(top, "at0004", 0, 1);
  // Checked first, because the same check after writing proves nothing if the entry already
  // existed.
  ASSERT_EQ(archetype->GetDescription()->FindLanguage("EN"), nullptr);
  const std::string digest = collection->GetMD5();
  Text();
  EXPECT_EQ(collection->GetMD5(), digest);
  EXPECT_EQ(archetype->GetDescription()->FindLanguage("EN"), nullptr);
}

TEST_F(CENFixture, ARootThatIsNotOneNodeIsRefusedBeforeWriting) {
  // SetUp already placed one entry under the root group, so this makes two.
  archetype->GetDefinition()->GetRootGroup()->AddItem(std::make_unique<TDataGroup>(collection.get(), archetype));
  try {
    Text();
    FAIL() << "wrote two root nodes";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Expecting Rootnode count of 1"), std::string::npos) << e.what();
  }
  EXPECT_ANY_THROW(CreateCENADLWriter()->WriteToString(nullptr));
}

}  // namespace
}  // namespace qv
