// openEHR ADL written as the HL7 archetype message, and read back into the
// archetype model through the HL7-centred archetype.
#include <gtest/gtest.h>

#include "adl/openehr_converter.h"
#include "adl/openehr_to_hl7.h"
#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/hl7_archetype.h"
#include "archetype/hl7_archetype_to_model.h"
#include "archetype/model_walk.h"
#include "archetype/ontology.h"

namespace qv {
namespace {

// Sends small ADL archetypes through the HL7 message and checks both the message's segments and
// the model read back from it. This text is the main sample: its nesting gives the sub-IDs
// expected below, and only at0000 and at0001 have terms. OneElementADL builds smaller variants for
// the table-driven tests, and Segments picks one field out of a message. The last test converts
// the same sample by way of the native XML too, and expects the same tree from both roads.
const char* kADL = R"(archetype (adl_version=1.1)
    openEHR-EHR-OBSERVATION.small.v1
concept
    [at0000]
description
    author = <"Ann Author">
    version = <"2">
    rights = <"Free">
definition
    OBSERVATION[at0000] matches {
        data matches {
            ELEMENT[at0001] occurrences matches {0..1} matches {
                value matches {0..5}
            }
        }
        protocol cardinality matches {0..*; ordered; unique} matches {
            CLUSTER[at0002] matches {
                items matches {
                    ELEMENT[at0003] matches {value matches {|0..5|}}
                }
            }
        }
    }
ontology
    term_definitions("en") = <
        items("at0000") = <
            text = <"Small">
            description = <"A small one">
        >
        items("at0001") = <
            text = <"Count">
            description = <"How many">
        >
    >
    term_binding("SNOMED-CT") = <
        items("at0001") = <[SNOMED-CT::123456]>
    >
)";

// Returns the given field of every segment with this name, in message order. Fields count from 1
// after the name: in "ZTD|at0000|en" field 1 is "at0000" and field 2 is "en". A segment too short
// for the field gives an empty string, so the number of values is still the number of segments.
std::vector<std::string> Segments(const std::string& text, const std::string& name, int field) {
  std::vector<std::string> values;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    // The last segment may lack its carriage return.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // The bar is part of the comparison, so a longer segment name that starts the same way does
    // not match.
    if (line.rfind(name + "|", 0) == 0) {
      size_t at = 0;
      for (int i = 0; i < field && at != std::string::npos; ++i) at = line.find('|', at + 1);
      // For the last field the second find gives npos. The length is then huge, and substr cuts it
      // at the end of the line.
      values.push_back(at == std::string::npos ? "" : line.substr(at + 1, line.find('|', at + 1) - at - 1));
    }
    start = end + 1;
  }
  return values;
}

TEST(OpenEHRtoHL7, SubIDsFollowTheTree) {
  THL7ComboBase combo;
  CreateOpenEHRtoHL7()->ConvertText(kADL, combo, "1");
  const std::string text = combo.GetMessageText();
  EXPECT_EQ(Segments(text, "ZAD", 2), (std::vector<std::string>{"1"}));
  // Nodes and attributes each take a level: OBSERVATION is 1, data 1.1, protocol 1.2, CLUSTER
  // 1.2.1 and its items 1.2.1.1.
  EXPECT_EQ(Segments(text, "ZDG", 2), (std::vector<std::string>{"1", "1.1", "1.2", "1.2.1", "1.2.1.1"}));
  EXPECT_EQ(Segments(text, "ZDE", 2), (std::vector<std::string>{"1.1.1", "1.2.1.1.1"}));
  // ordered and unique: "Ordered" then "Unique".
  EXPECT_EQ(Segments(text, "ZDG", 5)[2], "Ordered^^L~Unique^^L");
  // at0002 and at0003 have no term definition, so they get no segment.
  EXPECT_EQ(Segments(text, "ZTD", 1), (std::vector<std::string>{"at0000", "at0001"}));
  EXPECT_EQ(Segments(text, "ZTB", 3), (std::vector<std::string>{"123456^^SNOMED-CT"}));
}

// A small archetype of one element constrained by value, with one term;
// ontology is added after the term definitions.
std::string OneElementADL(const std::string& value, const std::string& ontology = {}) {
  // The value lands inside the braces of ELEMENT[at0001], so it must be a complete match such as
  // "value matches {0..5}" or "*". The ontology text follows the closed term definitions as a
  // section of its own.
  return R"(archetype (adl_version=1.1)
    openEHR-EHR-OBSERVATION.small.v1
concept
    [at0000]
definition
    OBSERVATION[at0000] matches {
        data matches {
            ELEMENT[at0001] matches {
                )" + value + R"(
            }
        }
    }
ontology
    term_definitions("en") = <
        items("at0000") = <
            text = <"Small">
            description = <"A small one">
        >
    >
)" + ontology + "\n";
}

TEST(OpenEHRtoHL7, ALaterTermLanguageIsNotTakenFromAConstraintsStrings) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"string list", R"(value matches {"a", "b"})"},
      {"ordinal", R"(value matches {0|[local::at0002], 1|[local::at0003]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The constraint's strings and codes come before the ontology in the text. The single term
    // must still be given "en", not "b" or a code from the ordinal.
    const std::string adl = OneElementADL(c.value);
    THL7ComboBase combo;
    CreateOpenEHRtoHL7()->ConvertText(adl, combo, "1");
    EXPECT_EQ(Segments(combo.GetMessageText(), "ZTD", 2), (std::vector<std::string>{"en"}));
  }
}

TEST(OpenEHRtoHL7, BindingsTakeTheirCodingSystemFromTheKeyOrTheValue) {
  struct Case {
    const char* name;
    const char* binding;
    // The expected fields 2 and 3 of the ZTB segments. Under a named key the key wins: SCT(2003)
    // becomes SNOMED-CT. Without one the value's own system is used and its version dropped, so
    // LNC(2.1) becomes LNC. A binding without items writes no segment, hence the empty lists.
    std::vector<std::string> terminology, code;
  } cases[] = {
      {"keyed", R"(term_binding("SNOMED-CT") = <items("at0001") = <[SCT(2003)::456]>>)", {"SNOMED-CT"},
       {"456^^SNOMED-CT"}},
      {"empty key, versioned value", R"(term_binding("") = <items("at0001") = <[LNC(2.1)::123]>>)", {""},
       {"123^^LNC"}},
      {"empty key", R"(term_binding("") = <items("at0001") = <[LN::8867-4]>>)", {""}, {"8867-4^^LN"}},
      {"no language or terminology", R"(term_binding("") = <>)", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string adl = OneElementADL("*", c.binding);
    THL7ComboBase combo;
    CreateOpenEHRtoHL7()->ConvertText(adl, combo, "1");
    const std::string text = combo.GetMessageText();
    EXPECT_EQ(Segments(text, "ZTB", 2), c.terminology);
    EXPECT_EQ(Segments(text, "ZTB", 3), c.code);
    if (!c.code.empty()) {
      EXPECT_EQ(Segments(text, "ZTB", 1), std::vector<std::string>{"at0001"});
    }
  }
}

TEST(OpenEHRtoHL7, DateMasksGiveTheirTypes) {
  EXPECT_EQ(HL7TypeOfDateMask("YYYYMMDD"), "DT");
  EXPECT_EQ(HL7TypeOfDateMask("YYYYMMDDHHMM"), "TS");
  EXPECT_EQ(HL7TypeOfDateMask("HHMMSS"), "TM");
  // One character beyond the eight of the date is enough to make it a time stamp.
  EXPECT_EQ(HL7TypeOfDateMask("YYYYMMDDH"), "TS");
}

TEST(OpenEHRtoHL7, ADLThroughTheMessageGivesTheModel) {
  Ref<IQvArchetype> source = MakeRef<TQvArchetype>();
  source->LoadFromADLText(kADL);
  Ref<IArchetypeCollection> collection;
  CreateHL7ArchetypeToModel()->Convert(source, collection);
  TArchetype* a = collection->GetArchetype(0);
  EXPECT_EQ(a->GetArchetypeID(), "openEHR-EHR-OBSERVATION.small.v1");
  // The archetype's text is the term of its concept code, at0000.
  EXPECT_EQ(a->GetText(), "Small");
  ASSERT_EQ(a->GetDescription()->GetAuthors().Count(), 1);
  EXPECT_EQ(a->GetDescription()->GetAuthors().Get(0), "Ann Author");
  // The definition has a root group of its own, and OBSERVATION is the first item in it. The cast
  // gives null for any other kind of item, which the assertion catches before use.
  auto* top = dynamic_cast<TDataGroup*>(a->GetDefinition()->GetRootGroup()->GetItem(0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetOpenEHRName(), "OBSERVATION");
  ASSERT_EQ(top->ItemCount(), 2);
  auto* data = dynamic_cast<TDataGroup*>(top->GetItem(0));
  ASSERT_NE(data, nullptr);
  auto* element = dynamic_cast<TDataElement*>(data->GetItem(0));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetLocalCode(), "at0001");
  EXPECT_EQ(element->GetOccurrencesLow(), 0);
  EXPECT_EQ(a->GetOntology()->GetTerminologyDefinition()->GetTermText("at0001", "en"), "Count");
}


// A number constraint of an ADL archetype (below a typed node, whose match
// the converter writes into the element's ZDE) reaches the model through the
// message with its values.
TEST(OpenEHRtoHL7, NumberConstraintsReachTheModelThroughTheMessage) {
  struct Case {
    const char* constraint;
    TcADLMatchType kind;
    const char* values;
  };
  // A decimal point decides the kind of a list: "1, 2, 3" is an integer list and "1.5, 2.5" an
  // extended one. Comparators are of one kind for 5 and for -1.5.
  const Case cases[] = {
      {"|>=5|", TcADLMatchType::mtNumericalComparator, ">= 5"},
      {"|<10|", TcADLMatchType::mtNumericalComparator, "< 10"},
      {"|>-1.5|", TcADLMatchType::mtNumericalComparator, "> -1.5"},
      {"1, 2, 3", TcADLMatchType::mtIntegerList, "1 2 3"},
      {"|1.5..2.5|", TcADLMatchType::mtExtendedrange, "1.5..2.5"},
      {"1.5, 2.5", TcADLMatchType::mtExtendedList, "1.5 2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraint);
    Ref<IQvArchetype> source = MakeRef<TQvArchetype>();
    // The first case becomes "value matches {DV_COUNT matches {|>=5|}}".
    source->LoadFromADLText(OneElementADL(std::string("value matches {DV_COUNT matches {") + c.constraint + "}}"));
    Ref<IArchetypeCollection> collection;
    CreateHL7ArchetypeToModel()->Convert(source, collection);
    // The archetype has a single element, so the first one found is the one with the constraint.
    TDataElement* element = test::FirstBelow<TDataElement>(collection->GetArchetype(0)->GetDefinition());
    ASSERT_NE(element, nullptr) << source->GetMessageText();
    EXPECT_EQ(element->GetADLMatchType(), c.kind) << source->GetMessageText();
    EXPECT_EQ(test::NumberValues(element->GetDomainDataType()), c.values) << source->GetMessageText();
  }
}


// The tree, codes and terms of an archetype as one text, for comparing roads.
// Element names are left out: the XML road names every element "value".
void Describe(TADLBase* node, int depth, std::string& out) {
  // Appends one line per data item, indented by one space a level, then goes down. The sample's
  // first element gives two spaces, "E [at0001] 0..1" and its term. Any other node adds no line
  // itself.
  if (auto* item = dynamic_cast<TDataItem*>(node)) {
    out += std::string(static_cast<size_t>(depth), ' ') + (item->IsElement() ? "E " : "G ") +
           (item->IsElement() ? std::string() : item->GetOpenEHRName()) +
           "[" + item->GetLocalCode() + "] " + std::to_string(item->GetOccurrencesLow()) + ".." +
           std::to_string(item->GetOccurrencesHigh()) + " " + item->GetTerm() + "\n";
  }
  // Children that are not data items are passed over, so differences in constraints do not show in
  // this text.
  for (int i = 0; i < node->GetChildCount(); ++i)
    if (dynamic_cast<TDataItem*>(node->GetChild(i))) Describe(node->GetChild(i), depth + 1, out);
}

TEST(OpenEHRtoHL7, BothRoadsGiveTheSameTreeCodesAndTerms) {
  Ref<IQvArchetype> source = MakeRef<TQvArchetype>();
  source->LoadFromADLText(kADL);
  Ref<IArchetypeCollection> viaHL7;
  CreateHL7ArchetypeToModel()->Convert(source, viaHL7);
  Ref<IArchetypeCollection> viaXML;
  CreateOpenEHRtoXMLNative()->ConvertToCollection(kADL, "small.xml", viaXML);
  ASSERT_EQ(viaHL7->GetCount(), 1);
  ASSERT_EQ(viaXML->GetCount(), 1);
  std::string a, b;
  // Below the definition's own root group, which each road names its way.
  TDataGroup* rootA = viaHL7->GetArchetype(0)->GetDefinition()->GetRootGroup();
  TDataGroup* rootB = viaXML->GetArchetype(0)->GetDefinition()->GetRootGroup();
  // The loop uses one count to index both groups, so they must agree first.
  ASSERT_EQ(rootA->ItemCount(), rootB->ItemCount());
  for (int i = 0; i < rootA->ItemCount(); ++i) {
    Describe(rootA->GetItem(i), 0, a);
    Describe(rootB->GetItem(i), 0, b);
  }
  // Comparing the whole text at once makes a failure show both trees.
  EXPECT_EQ(a, b);
  // The archetype ID is not part of the described text, so it is compared on its own.
  EXPECT_EQ(viaHL7->GetArchetype(0)->GetArchetypeID(), viaXML->GetArchetype(0)->GetArchetypeID());
}

}  // namespace
}  // namespace qv
