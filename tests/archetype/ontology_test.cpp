/*
 * Checks how an archetype's local codes are numbered, looked up, bound to outside terminologies
 * and written out as coded elements or ADL. Most tests add rows through the term or constraint
 * manager of the archetype built by the base class, then compare a filled CE field by field. The
 * look-ups use several fallbacks, so the result flag and the filled fields are checked separately:
 * a look-up may return false and still fill the CE. Letter case, row order and the position of the
 * grid's cursor are part of what is pinned here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archetype/terminology_link.h"
#include "archetype_fixture.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"
#include "util/string_buffer.h"

namespace qv::test {
namespace {

// One look-up and its outcome. The fields of ce stand in the order identifier, text, coding
// system, followed by the same three for the alternate code.
struct TCECase {
  std::string code, terminology;
  bool found;
  TCEFields ce;
};

using TCEFiller = bool (TTermDefinitionManager::*)(const std::string&, const Ref<IHL7CE>&, const std::string&,
                                                   const std::string&);

class OntologyTest : public ArchetypeFixture {
 protected:
  std::string Id() { return archetype->GetHL7Identifier(); }
  // Each case gets a new CE, so fields left by an earlier look-up can't hide a missing one. The
  // language is asked for as "EN" while the rows hold "en", so every case also relies on the
  // language ignoring case.
  void Check(TCEFiller fill, const std::vector<TCECase>& cases) {
    for (const TCECase& c : cases) {
      auto ce = MakeRef<dtfake::TCE>();
      EXPECT_EQ((Terms()->*fill)(c.code, ce, c.terminology, "EN"), c.found) << c.code << " " << c.terminology;
      EXPECT_EQ(FieldsOf(ce), c.ce) << c.code << " " << c.terminology;
    }
  }
};

TEST_F(OntologyTest, NextLocalCode) {
  struct Case {
    std::vector<std::string> codes;
    std::string next;
  };
  // The highest number plus one wins, whatever the order of the rows. Codes without a number, such
  // as "atXYZ" and "at", are passed over, and four digits are a minimum width: at9999 is followed
  // by at10000.
  for (const Case& c : std::vector<Case>{{{}, "at0002"},
                                         {{"at0000", "at0001"}, "at0002"},
                                         {{"at0005"}, "at0006"},
                                         {{"at0005", "atXYZ", "at"}, "at0006"},
                                         {{"at9999"}, "at10000"},
                                         {{"at0010", "at0003"}, "at0011"}}) {
    TTermDefinitionManager terms(nullptr, nullptr);
    for (const std::string& code : c.codes) terms.AddTermDefinition(code, "en", code, "");
    EXPECT_EQ(terms.NextLocalCode(), c.next) << ::testing::PrintToString(c.codes);
  }
  TConstraintDefinitionManager constraints(nullptr, nullptr);
  EXPECT_EQ(constraints.NextConstraintCode(), "ac0002");
  constraints.AddConstraintDefinition("ac0007", "en", "x", "");
  EXPECT_EQ(constraints.NextConstraintCode(), "ac0008");
}

TEST_F(OntologyTest, NewRowsTakeTheNextCode) {
  EXPECT_EQ(Terms()->AddLocalTerm("Pulse"), "at0002");
  EXPECT_EQ(Terms()->AddLocalTerm("Rhythm"), "at0003");
  EXPECT_EQ(Terms()->GetTermDescription("AT0003", "EN"), "Rhythm");
  // A row the grid inserts gets its code before the user types anything.
  TMemTable& grid = Terms()->GetTermDefinitions();
  // The two terms above took at0002 and at0003, so the appended row starts with at0004.
  grid.Append();
  EXPECT_EQ(grid.AsString("atCode"), "at0004");
  // Drops the unfinished row, so it isn't left pending in the table.
  grid.Cancel();
}

TEST_F(OntologyTest, MultiLineAndUtf8TermTextsAreKeptWhole) {
  const std::string text = "Line one\r\nLine two\r\nLine three";
  // Over 400 bytes with a line break and two three-byte UTF-8 characters at the end, so a length
  // limit or a conversion by single bytes would show.
  const std::string description = std::string(400, 'd') + "\n\xE8\xA1\x80\xE5\x8E\x8B";
  Terms()->AddTermDefinition("at0001", "en", text, description);
  EXPECT_EQ(Terms()->GetTermText("at0001", "en"), text);
  EXPECT_EQ(Terms()->GetRawTermDescription("at0001", "en"), description);
}

TEST_F(OntologyTest, TermTextsAndDescriptions) {
  Terms()->AddTermDefinition("at0001", "en", "Pulse", "");
  Terms()->AddTermDefinition("at0001", "de", "Puls", "Herzschlag");
  EXPECT_EQ(Terms()->GetTermText("at0001", "de"), "Puls");
  // The ordinary look-up puts the term's text in place of a missing description; the raw one, two
  // lines down, reports it as empty.
  EXPECT_EQ(Terms()->GetTermDescription("at0001", "en"), "Pulse") << "falls back to the text";
  EXPECT_EQ(Terms()->GetRawTermDescription("at0001", "en"), "");
  EXPECT_EQ(Terms()->GetTermDescription("at0001", "de"), "Herzschlag");
  EXPECT_EQ(Terms()->GetTermText("at0009", "en"), "");
}

TEST_F(OntologyTest, LanguagesInTheOrderOfTheCodes) {
  Terms()->AddTermDefinition("at0002", "de", "b", "");
  Terms()->AddTermDefinition("at0001", "en", "a", "");
  Terms()->AddTermDefinition("at0001", "de", "a", "");
  Terms()->AddTermDefinition("at0003", "", "c", "");
  Terms()->AddTermDefinition("at0003", "fr", "c", "");
  // Neither the order of adding nor the alphabet gives this result, as both would begin with "de".
  // Going through the codes, at0001 brings "en" and then "de", at0002 nothing new, and at0003
  // brings "fr"; the row without a language is left out.
  EXPECT_EQ(Terms()->GetLanguages(), (std::vector<std::string>{"en", "de", "fr"}));
}

TEST_F(OntologyTest, TermAsCE) {
  Terms()->AddTermDefinition("at0001", "en", "Unbound term", "");
  Terms()->AddTermDefinition("at0002", "en", "Bound term", "");
  Terms()->AddTermBinding("at0002", "SNOMED-CT", "12345", "Snomed text");
  Terms()->AddTermDefinition("at0003", "en", "LN term", "");
  Terms()->AddTermBinding("at0003", "LN", "8867-4", "");
  const std::string id = Id();
  // A bound term puts the outside code first and the local one in the alternate fields, with the
  // archetype's ID as its coding system. An unbound term leaves the identifier empty and returns
  // false. A binding without a text of its own borrows the term's, as at0003 does, and an unknown
  // code comes back as the identifier.
  Check(&TTermDefinitionManager::TermAsCE, {
           {"at0001", "SNOMED-CT", false, {"", "Unbound term", "", "at0001", "", id}},
           {"at0002", "snomed-ct", true, {"12345", "Snomed text", "SNOMED-CT", "at0002", "", id}},
           {"at0002", "LN", true, {"12345", "Snomed text", "SNOMED-CT", "at0002", "", id}},  // any binding
           {"at0003", "LN", true, {"8867-4", "LN term", "LN", "at0003", "", id}},
           {"at0009", "LN", false, {"at0009", "", id, "", "", ""}},
       });
}

TEST_F(OntologyTest, TermAsLOINCCE) {
  Terms()->AddTermDefinition("at0001", "en", "Heart rate", "");
  // The binding is stored as "LOINC", but the CE names the same system "LN", as the first case
  // below expects.
  Terms()->AddTermBinding("at0001", "LOINC", "8867-4", "");
  Terms()->AddTermDefinition("at0002", "en", "Both", "");
  Terms()->AddTermBinding("at0002", "LN", "1-1", "Loinc text");
  Terms()->AddTermBinding("at0002", "SNOMED-CT", "999", "Snomed text");
  Terms()->AddTermDefinition("at0003", "en", "Snomed only", "");
  Terms()->AddTermBinding("at0003", "SNOMED-CT", "777", "");
  Terms()->AddTermDefinition("at0004", "en", "Other only", "");
  Terms()->AddTermBinding("at0004", "LOCAL", "L1", "Local text");
  const std::string id = Id();
  // LOINC comes first if the term has it, and the terminology asked for then goes into the
  // alternate fields (at0002). Without LOINC the asked one takes the first place (at0003), and
  // failing both, any binding will do (at0004). The last case returns false because the SNOMED-CT
  // asked for is missing, although the LOINC code is filled in.
  Check(&TTermDefinitionManager::TermAsLOINCCE, {
           {"at0001", "LN", true, {"8867-4", "Heart rate", "LN", "at0001", "", id}},
           {"at0002", "SNOMED-CT", true, {"1-1", "Loinc text", "LN", "999", "", "SNOMED-CT"}},
           {"at0003", "SNOMED-CT", true, {"777", "Snomed only", "SNOMED-CT", "at0003", "", id}},
           {"at0004", "LN", true, {"L1", "Local text", "LOCAL", "at0004", "", id}},
           {"at0001", "SNOMED-CT", false, {"8867-4", "Heart rate", "LN", "at0001", "", id}},
       });
}

TEST_F(OntologyTest, OrdinalAsCE) {
  Terms()->AddTermDefinition("at0001", "en", "Mild", "");
  Terms()->AddTermDefinition("at0002", "en", "Severe", "");
  Terms()->AddTermBinding("at0002", "SNOMED-CT", "24484000", "");
  struct Case {
    std::string code;
    bool found;
    TCEFields ce;
  };
  const std::string id = Id();
  for (const Case& c : std::vector<Case>{{"at0009", false, {"at0009", "", id, "3", "", "ORDINAL"}},
                                         {"at0001", false, {"at0001", "Mild", id, "3", "", "ORDINAL"}},
                                         {"at0002", true, {"24484000", "Severe", "SNOMED-CT", "3", "", "ORDINAL"}}}) {
    auto ce = MakeRef<dtfake::TCE>();
    // The ordinal's value, 3, goes into the alternate identifier with "ORDINAL" as its system,
    // found or not. The result tells whether the code has a binding: at0001 has a text but no
    // binding and gives false.
    EXPECT_EQ(Terms()->OrdinalAsCE(c.code, ce, 3, "SNOMED-CT", "en"), c.found) << c.code;
    EXPECT_EQ(FieldsOf(ce), c.ce) << c.code;
  }
}

TEST_F(OntologyTest, DefinitionsAsLocalCEs) {
  Terms()->AddTermDefinition("at0001", "en", "Pulse", "Beat of the heart");
  Terms()->AddTermDefinition("at0002", "en", "Rate", "");
  Constraints()->AddConstraintDefinition("ac0001", "en", "Any finding", "desc");
  auto ce = MakeRef<dtfake::TCE>();
  // Asked for as "AT0001", the CE gets the code as it is stored, "at0001".
  EXPECT_TRUE(Terms()->GetTermDefinition("AT0001", ce, "en"));
  EXPECT_EQ(FieldsOf(ce), (TCEFields{"at0001", "Pulse", "L", "", "", ""}));
  ce = MakeRef<dtfake::TCE>();
  EXPECT_TRUE(Terms()->DescriptionAsCE("at0001", ce, "en"));
  EXPECT_EQ(ce->GetText(), "Beat of the heart");
  // The CE still holds the text of the call before, so "Rate" shows that it was overwritten.
  // at0002 has no description, and its term text stands in.
  EXPECT_TRUE(Terms()->DescriptionAsCE("at0002", ce, "en"));
  EXPECT_EQ(ce->GetText(), "Rate");
  ce = MakeRef<dtfake::TCE>();
  // For an unknown code the CE carries that code back and nothing else, not even the local coding
  // system.
  EXPECT_FALSE(Terms()->GetTermDefinition("at0009", ce, "en"));
  EXPECT_EQ(FieldsOf(ce), (TCEFields{"at0009", "", "", "", "", ""}));
  ce = MakeRef<dtfake::TCE>();
  EXPECT_TRUE(Constraints()->GetConstraintDefinition("ac0001", ce, "EN"));
  EXPECT_EQ(FieldsOf(ce), (TCEFields{"ac0001", "Any finding", "L", "", "", ""}));
}

TEST_F(OntologyTest, ListsOfCodes) {
  Terms()->AddTermDefinition("at0001", "en", "One", "");
  Terms()->AddTermDefinition("at0002", "en", "Two", "");
  Terms()->AddTermBinding("at0002", "SNOMED-CT", "2", "");
  auto list = MakeRef<TGrowingCEList>();
  // One bound code is enough for true: at0001 has no binding, at0002 has. The last check in this
  // test, with just an unbound code, gives false.
  EXPECT_TRUE(Terms()->CodesAsCEs({"at0001", "at0002"}, list, "SNOMED-CT", "en"));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(1)->GetIdentifier(), "2");
  // A list that holds only the CEs added to it gets one for each code.
  auto plain = MakeRef<dtfake::TCEList>();
  EXPECT_TRUE(Terms()->CodesAsCEs({"at0001", "at0002"}, plain, "SNOMED-CT", "en"));
  ASSERT_EQ(plain->Count(), 2);
  EXPECT_EQ(plain->Item(0)->GetText(), "One");
  EXPECT_EQ(plain->Item(1)->GetIdentifier(), "2");
  auto again = MakeRef<TGrowingCEList>();
  // TermsAsCEs takes its codes from the list itself and fills the same entries in place, so the
  // code has to be in the identifier beforehand.
  again->Item(0)->SetIdentifier("at0001");
  EXPECT_FALSE(Terms()->TermsAsCEs(again, "SNOMED-CT", "en"));
  EXPECT_EQ(again->Item(0)->GetText(), "One");
}

TEST_F(OntologyTest, BindingsOfACode) {
  Terms()->AddTermBinding("at0001", "SNOMED-CT", "111", "s");
  Terms()->AddTermBinding("at0002", "LN", "222", "x");
  Terms()->AddTermBinding("at0001", "LN", "333", "l");
  Terms()->AddTermBinding("AT0001", "LN", "444", "case differs");
  auto list = MakeRef<TGrowingCEList>();
  EXPECT_TRUE(Terms()->BindingsAsCEList("at0001", list));
  // The bindings come sorted by terminology, LN before SNOMED-CT, though they were added the other
  // way round. The fourth row is left out, because here the code must match in its case too.
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(FieldsOf(list->Item(0)), (TCEFields{"333", "l", "LN", "", "", ""}));
  EXPECT_EQ(FieldsOf(list->Item(1)), (TCEFields{"111", "s", "SNOMED-CT", "", "", ""}));
  EXPECT_FALSE(Terms()->BindingsAsCEList("at0009", list));
  EXPECT_EQ(Terms()->GetBindingLookup().GetIndexFieldNames(), "atCode;Terminology");

  // HasBinding searches by the outside code, not the local one, and is strict about the case of
  // the terminology: "222" with "LN" is found, with "ln" it isn't, and neither is at0002.
  EXPECT_TRUE(Terms()->HasBinding("222", "LN"));
  EXPECT_FALSE(Terms()->HasBinding("222", "ln"));
  EXPECT_FALSE(Terms()->HasBinding("at0002", "LN"));

  TDataElement* e = AddElement(Root(), "at0001");
  auto added = MakeRef<TGrowingCEList>();
  e->AddTermBindings(added);
  EXPECT_EQ(added->Count(), 2);
  // An element without a code adds nothing, so the list keeps the two entries it got from the
  // first element.
  TDataElement* uncoded = AddElement(Root(), "");
  uncoded->AddTermBindings(added);
  EXPECT_EQ(added->Count(), 2);
}

TEST_F(OntologyTest, ConstraintQueries) {
  Constraints()->AddConstraintBinding("ac0001", "SNOMED-CT", "SM-123");
  // Starts with a stale value so that both outcomes are visible: a hit replaces it, and a miss
  // clears the text instead of leaving the previous query behind.
  std::string query = "stale";
  EXPECT_TRUE(Constraints()->GetConstraintQuery("AC0001", "snomed-ct", query));
  EXPECT_EQ(query, "SM-123");
  EXPECT_FALSE(Constraints()->GetConstraintQuery("ac0001", "LN", query));
  EXPECT_EQ(query, "");
  TDataElement* e = AddElement(Root(), "at0001");
  EXPECT_TRUE(e->GetConstraintQuery("ac0001", "SNOMED-CT", query));
  EXPECT_EQ(query, "SM-123");
}

// A fixed concept in place of a terminology service. Its three answers differ, so a mix-up of ID,
// description and text would be noticed.
class TConcept : public TebInterfacedObject, public ISMConcept {
 public:
  std::string GetConceptID() override { return "22298006"; }
  std::string GetDescription() override { return "Myocardial infarction (disorder)"; }
  std::string GetText() override { return "Heart attack"; }
};

TEST_F(OntologyTest, SnomedTermsAreAddedWithTheirBinding) {
  const std::string code = Terms()->AddSnomedTerm(MakeRef<TConcept>());
  EXPECT_EQ(code, "at0002");
  EXPECT_EQ(Terms()->GetTermText(code, "en"), "Heart attack");
  EXPECT_EQ(Terms()->GetRawTermDescription(code, "en"), "Myocardial infarction (disorder)");
  EXPECT_TRUE(Terms()->HasBinding("22298006", "SNOMED-CT"));
}

// Look-ups mustn't move the row the user stands on in the grid. The cursor is on at0001, the
// look-up goes to at0002, and at0001 must still be current afterwards.
TEST_F(OntologyTest, LookupsLeaveTheGridCursorsAlone) {
  Terms()->AddTermDefinition("at0001", "en", "a", "");
  Terms()->AddTermDefinition("at0002", "en", "b", "");
  TMemTable& grid = Terms()->GetTermDefinitions();
  grid.First();
  Terms()->GetTermText("at0002", "en");
  Terms()->GetLanguages();
  EXPECT_EQ(grid.AsString("atCode"), "at0001");
}

TEST_F(OntologyTest, ExportCodes) {
  Terms()->AddTermDefinition("at0001", "en", "One", "");
  Terms()->AddTermDefinition("at0001", "de", "Eins", "");
  Terms()->AddTermBinding("at0001", "SNOMED-CT", "111", "");
  Constraints()->AddConstraintDefinition("ac0001", "en", "Findings", "");
  Constraints()->AddConstraintBinding("ac0001", "SNOMED-CT", "SMF-1");
  struct Case {
    int kind;
    TCEFields first;
  };
  // The kinds are 0 for terms, 1 for term bindings, 2 for constraint definitions and 3 for
  // constraint bindings. Kinds 0 and 2 put the language where the coding system belongs. at0001
  // exists in German as well, but a count of 1 shows that just the English row is exported.
  for (const Case& c : std::vector<Case>{{0, {"at0001", "One", "en", "", "", ""}},
                                         {1, {"at0001", "", "L", "111", "", "SNOMED-CT"}},
                                         {2, {"ac0001", "Findings", "en", "", "", ""}},
                                         {3, {"ac0001", "SMF-1", "SNOMED-CT", "", "", ""}}}) {
    auto list = MakeRef<TGrowingCEList>();
    archetype->GetOntology()->ExportCodes(list, c.kind);
    ASSERT_EQ(list->Count(), 1) << c.kind;
    EXPECT_EQ(FieldsOf(list->Item(0)), c.first) << c.kind;
  }
  // The look-up table must be unfiltered again after the exports; with an English filter left on,
  // the German text below would not be found.
  EXPECT_FALSE(Terms()->GetTermLookup().GetFiltered());
  EXPECT_EQ(Terms()->GetTermText("at0001", "de"), "Eins");
  auto list = MakeRef<TGrowingCEList>();
  try {
    archetype->GetOntology()->ExportCodes(list, 4);
    ADD_FAILURE() << "no error";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Unknown code type");
  }
}

TEST_F(OntologyTest, DataItemsAnswerThroughTheOwningArchetypesOntology) {
  Terms()->AddTermDefinition("at0001", "en", "  Pulse  ", "Beat");
  TDataElement* e = AddElement(Root(), "at0001");
  auto ce = MakeRef<dtfake::TCE>();
  // False since the term has no binding; its text is passed on with its blanks, while
  // GetEnglishTerm below trims them.
  EXPECT_FALSE(e->TermAsCE(ce, "SNOMED-CT", "en"));
  EXPECT_EQ(FieldsOf(ce), (TCEFields{"", "  Pulse  ", "", "at0001", "", Id()}));
  EXPECT_EQ(e->GetEnglishTerm(), "Pulse");
  EXPECT_EQ(e->GetTermDescription("en"), "Beat");
  ce = MakeRef<dtfake::TCE>();
  EXPECT_TRUE(e->LocalTermAsCE(ce, "en"));
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "L");
}

TEST_F(OntologyTest, TermsAsADL) {
  Terms()->AddTermDefinition("at0002", "en", "Two", "Second", "", "ref");
  Terms()->AddTermDefinition("at0001", "en", "One", "First");
  Terms()->AddTermDefinition("at0001", "de", "Eins", "Erste");
  TStringBuffer buffer(256, 256);
  // Languages come out in alphabetical order and the codes in order within each, whatever the
  // order of adding. The second argument is the number of tabs before the outermost lines, and a
  // provenance line appears for the term that has one.
  Terms()->WriteDefinitionsADL(buffer, 2);
  const std::string expected =
      "\t\t[\"de\"] = <\r\n"
      "\t\t\titems = <\r\n"
      "\t\t\t\t[\"at0001\"] = <\r\n"
      "\t\t\t\t\ttext = <\"Eins\">\r\n"
      "\t\t\t\t\tdescription = <\"Erste\">\r\n"
      "\t\t\t\t>\r\n"
      "\t\t\t>\r\n"
      "\t\t>\r\n"
      "\t\t[\"en\"] = <\r\n"
      "\t\t\titems = <\r\n"
      "\t\t\t\t[\"at0001\"] = <\r\n"
      "\t\t\t\t\ttext = <\"One\">\r\n"
      "\t\t\t\t\tdescription = <\"First\">\r\n"
      "\t\t\t\t>\r\n"
      "\t\t\t\t[\"at0002\"] = <\r\n"
      "\t\t\t\t\ttext = <\"Two\">\r\n"
      "\t\t\t\t\tdescription = <\"Second\">\r\n"
      "\t\t\t\t\tprovenance = <\"ref\">\r\n"
      "\t\t\t\t>\r\n"
      "\t\t\t>\r\n"
      "\t\t>\r\n";
  EXPECT_EQ(buffer.CopyText(), expected);

  Terms()->AddTermBinding("at0001", "SNOMED-CT", "111", "");
  Terms()->AddTermBinding("at0002", "LN", "8867-4", "");
  TStringBuffer bindings(256, 256);
  // Bindings are grouped by terminology in the same way, and the target is written as system and
  // code together: [LN::8867-4].
  Terms()->WriteBindingsADL(bindings, 1);
  EXPECT_EQ(bindings.CopyText(),
            "\t[\"LN\"] = <\r\n\t\titems = <\r\n\t\t\t[\"at0002\"] = <[LN::8867-4]>\r\n\t\t>\r\n\t>\r\n"
            "\t[\"SNOMED-CT\"] = <\r\n\t\titems = <\r\n\t\t\t[\"at0001\"] = <[SNOMED-CT::111]>\r\n\t\t>\r\n\t>\r\n");
  TStringBuffer empty(16, 16);
  // A manager without terms writes nothing at all, not even an empty block.
  TTermDefinitionManager none(nullptr, nullptr);
  none.WriteDefinitionsADL(empty, 2);
  EXPECT_EQ(empty.CopyText(), "");
}

TEST_F(OntologyTest, PublishedProperties) {
  TOntology* o = archetype->GetOntology();
  SetPropValue(*o, "DefaultOntology", std::string(""));
  EXPECT_EQ(std::get<std::string>(GetPropValue(*o, "DefaultOntology")), "SNOMED-CT");
  const TPropertyInfo* terms = PropertiesOf(*o)->Find("TerminologyDefinition");
  ASSERT_NE(terms, nullptr);
  // The property must lead to the very object the accessor returns, not to a copy, so that changes
  // made through it reach the ontology.
  EXPECT_EQ(terms->child(*o), o->GetTerminologyDefinition());
  const TMemTable& grid = o->GetTerminologyDefinition()->GetTermDefinitions();
  EXPECT_EQ(grid.Field(0).Label(), "Local Code");
  EXPECT_EQ(grid.Field(1).Label(), "Lang.");
  EXPECT_EQ(grid.Field(3).DisplayWidth, 70);
  // Sorted by language and then by code, the order in which the ADL text above lists the terms.
  EXPECT_EQ(grid.GetIndexFieldNames(), "Language_Code;atCode");
}

}  // namespace
}  // namespace qv::test
