// An openEHR ADL archetype converted into the native archetype XML.
#include "adl/openehr_converter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "adl/lex_yacc.h"
#include "archetype/archetype.h"
#include "archetype/description.h"
#include "platform/sys_exceptions.h"
#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

// Converts two sample ADL files with the converter and checks the native XML node by node, then
// reads the same output back as an archetype collection. Find walks down by element names and Text
// turns the node it reaches into a string, so most checks are one path and one expected value. The
// tests share only the sample path and these helpers, and each makes its own converter and
// documents. The last test covers the calls that give a collection or text, and the ones that must
// throw.
const std::string kSample = std::string(QV_SOURCE_DIR) + "/tests/adl/data/converter_sample.adl";

// Binary mode keeps line ends exactly as they are in the file. A file that cannot be opened gives
// an empty string, so the failure shows up later, in the conversion.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TXMLNode* Find(TXMLNode* node, std::initializer_list<const char*> path) {
  // Once a name is not found the node stays null for the rest of the path, so a null start or a
  // gap in the middle gives null instead of a crash.
  for (const char* name : path) node = node ? node->FindChild(name) : nullptr;
  return node;
}

// A missing node reads as "<missing>", which keeps it apart from a node that is there with empty
// text.
std::string Text(TXMLNode* node) { return node ? node->AsString() : "<missing>"; }

TEST(OpenEHRConverter, WritesTheArchetypeAsTheTablesSay) {
  TXMLDoc doc;
  CreateOpenEHRtoXMLNative()->ConvertFile(kSample, &doc);
  TXMLNode* root = doc.GetRoot();
  EXPECT_EQ(root->Name(), "qva:qvArchetypes");
  EXPECT_EQ(root->GetAttribute("xmlns:qva"), "http://www.quorvane.org/schemas/qvArchetypes");
  EXPECT_EQ(root->GetAttribute("xmlns:xsi"), "http://www.w3.org/2001/XMLSchema-instance");
  TXMLNode* a = root->FindChild("archetype");
  // ASSERT and not EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetAttribute("useage"), "openEHR");
  EXPECT_EQ(Text(Find(a, {"concept", "identifier"})), "openEHR-EHR-OBSERVATION.sample_weight.v1");
  EXPECT_EQ(Text(Find(a, {"concept", "text"})), "The weight of a person");  // the description of at0000
  EXPECT_EQ(Text(Find(a, {"concept", "nameOfCodingSystem"})), "OpenEHR");

  TXMLNode* d = a->FindChild("description");
  EXPECT_EQ(Text(Find(d, {"author", "idNumber"})), "Sam Tester");
  EXPECT_EQ(Text(Find(d, {"submission", "organisation", "namespaceID"})), "Quorvane");
  EXPECT_EQ(Text(Find(d, {"submission", "date"})), "2006-03-01");
  EXPECT_EQ(Text(Find(d, {"version"})), "1");  // "x" is no number
  EXPECT_EQ(Text(Find(d, {"status"})), "Draft");
  EXPECT_EQ(Text(Find(d, {"revision"})), "1.0");
  // The description node holds a child of the same name. The language belongs to the inner one,
  // along with purpose and misuse, while author, status and rights sit on the outer one.
  EXPECT_EQ(Find(d, {"description"})->GetAttribute("lang"), "en");
  EXPECT_EQ(Text(Find(d, {"description", "purpose"})), "Testing the conversion");
  EXPECT_EQ(Text(Find(d, {"description", "misuse"})), "Anything else");
  EXPECT_EQ(Text(Find(d, {"rights"})), "None");

  // The root has children and no node id: a group without "id".
  TXMLNode* observation = Find(a, {"definition", "DataGroup"});
  ASSERT_NE(observation, nullptr);
  EXPECT_EQ(observation->GetAttribute("openEHR"), "OBSERVATION");
  EXPECT_FALSE(observation->HasAttribute("id"));
  TXMLNode* data = observation->FindChild("DataGroup");
  ASSERT_NE(data, nullptr);
  struct Attr {
    const char *name, *value;
  };
  // Occurrences are 1..1 and cardinality is 0..1, so a mix-up of the two pairs shows in the low
  // bounds. Each failure prints the attribute's name, since all rows share one line of code.
  for (const Attr& at : {Attr{"openEHR", "data"}, Attr{"choice", "false"}, Attr{"minOccur", "1"},
                         Attr{"maxOccur", "1"}, Attr{"cardinalityLow", "0"}, Attr{"cardinalityHigh", "1"},
                         Attr{"ordered", "true"}, Attr{"unique", "true"}})
    EXPECT_EQ(data->GetAttribute(at.name), at.value) << at.name;

  const std::vector<TXMLNode*>& items = data->Children()->ElementList();
  // The items are checked by position from here on, so the count has to hold first.
  ASSERT_EQ(items.size(), 4u);
  TXMLNode* mass = items[0];
  EXPECT_EQ(mass->Name(), "DataElement");
  EXPECT_EQ(mass->GetAttribute("minOccur"), "0");
  EXPECT_EQ(mass->GetAttribute("id"), "at0001");
  // An element with a constraint on its value takes the name of that attribute, "value", while the
  // id still comes from the node. The third item below has no such constraint and keeps "ELEMENT".
  EXPECT_EQ(mass->GetAttribute("openEHR"), "value");
  EXPECT_EQ(mass->GetAttribute("elementType"), "mtQuantity");
  EXPECT_EQ(Text(Find(mass, {"quantity", "HL7Datatypes"})), "PQ");
  TXMLNode* choices = Find(mass, {"quantity", "choices"});
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(choices->GetAttribute("property"), "mass");
  ASSERT_EQ(choices->Children()->ElementList().size(), 2u);  // two units, in order
  EXPECT_EQ(choices->Children()->ElementList()[0]->GetAttribute("units"), "kg");
  EXPECT_EQ(choices->Children()->ElementList()[0]->GetAttribute("range"), "0-500");
  EXPECT_EQ(choices->Children()->ElementList()[1]->GetAttribute("units"), "lb");
  // A unit without a range has no attribute at all, which differs from an empty one.
  EXPECT_FALSE(choices->Children()->ElementList()[1]->HasAttribute("range"));
  // The two choices have the indexes 0 and 1, so -1 selects neither.
  EXPECT_EQ(Text(Find(mass, {"quantity", "defaultIndex"})), "-1");

  EXPECT_EQ(items[1]->GetAttribute("elementType"), "mtIntegerRange");
  // Two data types share one text, separated by a space.
  EXPECT_EQ(Text(Find(items[1], {"integerRange", "HL7Datatypes"})), "NM SN");
  EXPECT_EQ(Text(Find(items[1], {"integerRange", "rangeHighInt"})), "10");
  // Only an object match: occurrences, id and type, nothing else.
  EXPECT_EQ(items[2]->GetAttribute("openEHR"), "ELEMENT");
  EXPECT_EQ(items[2]->GetAttribute("id"), "at0003");
  EXPECT_FALSE(items[2]->HasAttribute("elementType"));
  EXPECT_TRUE(items[2]->Children()->ElementList().empty());
  EXPECT_EQ(items[3]->Name(), "DataGroup");
  EXPECT_EQ(items[3]->GetAttribute("choice"), "true");
  // The largest value of a 32-bit signed int, so code that adds to this bound would overflow.
  EXPECT_EQ(items[3]->GetAttribute("maxOccur"), "2147483647");
  EXPECT_EQ(Find(items[3], {"DataElement"})->GetAttribute("elementType"), "mtStringlist");

  TXMLNode* o = a->FindChild("ontology");
  const std::vector<TXMLNode*>& sections = o->Children()->ElementList();
  // The sections have fixed places: the third is the constraint definitions even when it is empty.
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0]->Name(), "termDefinitions");
  EXPECT_EQ(sections[2]->Name(), "constraintDefinitions");  // present without constraint definitions
  EXPECT_TRUE(sections[2]->Children()->ElementList().empty());
  TXMLNode* en = Find(o, {"termDefinitions", "termDefinition"});
  EXPECT_EQ(en->GetAttribute("language"), "en");
  ASSERT_EQ(en->Children()->ElementList().size(), 2u);
  EXPECT_EQ(en->Children()->ElementList()[1]->GetAttribute("localCode"), "at0001");
  EXPECT_EQ(Text(en->Children()->ElementList()[1]->FindChild("text")), "Mass");
  const std::vector<TXMLNode*>& bindings = o->FindChild("termBindings")->Children()->ElementList();
  ASSERT_EQ(bindings.size(), 2u);  // two terminologies, each with its own
  EXPECT_EQ(bindings[0]->GetAttribute("terminology"), "SNOMED-CT");
  EXPECT_EQ(bindings[0]->FindChild("binding")->GetAttribute("targetCode"), "27113001");
  EXPECT_EQ(bindings[1]->GetAttribute("terminology"), "LOINC");
  EXPECT_EQ(bindings[1]->FindChild("binding")->GetAttribute("localCode"), "at0002");
  EXPECT_EQ(bindings[1]->FindChild("binding")->GetAttribute("targetCode"), "3141-9");
}

// A slot's include and exclude patterns, and groups whose "ordered" and
// "unique" differ, so that each flag is seen on its own.
TEST(OpenEHRConverter, AllowArchetypeSlotsAndCollectionFlags) {
  TXMLDoc doc;
  CreateOpenEHRtoXMLNative()->ConvertFile(std::string(QV_SOURCE_DIR) + "/tests/adl/data/converter_slot.adl", &doc);
  TXMLNode* section = Find(doc.GetRoot(), {"archetype", "definition", "DataGroup"});
  ASSERT_NE(section, nullptr);
  const std::vector<TXMLNode*>& groups = section->Children()->ElementList();
  ASSERT_EQ(groups.size(), 2u);
  // Each pair is ordered, then unique. The first group expects false and true, the second true and
  // false, so exchanging the two flags fails for both groups.
  const std::pair<const char*, const char*> flags[] = {{"false", "true"}, {"true", "false"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(groups[i]->GetAttribute("ordered"), flags[i].first) << groups[i]->GetAttribute("openEHR");
    EXPECT_EQ(groups[i]->GetAttribute("unique"), flags[i].second) << groups[i]->GetAttribute("openEHR");
  }
  EXPECT_EQ(groups[1]->GetAttribute("cardinalityLow"), "1");
  EXPECT_EQ(groups[1]->GetAttribute("cardinalityHigh"), "2");

  TXMLNode* slot = groups[0]->FindChild("DataElement");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetAttribute("elementType"), "mtAllowArchetype");
  EXPECT_FALSE(slot->HasAttribute("id"));  // an ADL 1.2 slot has no node id
  EXPECT_EQ(slot->GetAttribute("maxOccur"), "2147483647");
  TXMLNode* allow = slot->FindChild("allowArchetype");
  ASSERT_NE(allow, nullptr);
  const std::vector<TXMLNode*>& parts = allow->Children()->ElementList();
  // Keeps the loop over the four names within the list. The order of the parts is checked too, not
  // just their presence.
  ASSERT_EQ(parts.size(), 4u);
  const char* names[] = {"HL7Datatypes", "includeRegex", "excludeRegex", "archetypeList"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(parts[i]->Name(), names[i]);
  EXPECT_EQ(Text(parts[0]), "ANY");
  // Each pattern is searched for its own word and for the other's. "device" may stand only in the
  // include and "other" only in the exclude, so swapped or merged patterns fail.
  EXPECT_NE(Text(parts[1]).find("device"), std::string::npos) << Text(parts[1]);
  EXPECT_EQ(Text(parts[1]).find("other"), std::string::npos) << Text(parts[1]);
  EXPECT_NE(Text(parts[2]).find("other"), std::string::npos) << Text(parts[2]);
  EXPECT_EQ(Text(parts[2]).find("device"), std::string::npos) << Text(parts[2]);
  EXPECT_TRUE(parts[3]->Children()->ElementList().empty());

  // The collection reads the slot as the mapping wrote it.
  Ref<IArchetypeCollection> collection;
  // This call takes the ADL text, not a path, hence ReadFile. The second argument is the name the
  // collection will report as its file name.
  CreateOpenEHRtoXMLNative()->ConvertToCollection(
      ReadFile(std::string(QV_SOURCE_DIR) + "/tests/adl/data/converter_slot.adl"), "slot.xml", collection);
  EXPECT_NE(collection->GetXML().find("elementType=\"mtAllowArchetype\""), std::string::npos);
}

TEST(OpenEHRConverter, CollectionsAndTexts) {
  // One converter serves all the calls of this test, the failing ones included, so no conversion
  // may leave state behind that upsets the next.
  Ref<IOpenEHRtoXMLNative> c = CreateOpenEHRtoXMLNative();
  Ref<IArchetypeCollection> collection;
  c->ConvertToCollection(ReadFile(kSample), "sample.xml", collection);
  ASSERT_EQ(collection->GetCount(), 1);
  EXPECT_EQ(collection->GetFileName(), "sample.xml");
  TArchetype* a = collection->GetArchetype(0);
  EXPECT_EQ(a->GetArchetypeID(), "openEHR-EHR-OBSERVATION.sample_weight.v1");
  // The fallback version 1 and the status text "Draft" come back from the XML as a number and an
  // enum value.
  EXPECT_EQ(a->GetDescription()->GetVersion(), 1);
  EXPECT_EQ(a->GetDescription()->GetStatus(), TArchetypeStatus::asDraft);
  std::string xml;
  c->ConvertFileToText(kSample, xml);
  EXPECT_NE(xml.find("<qva:qvArchetypes"), std::string::npos);
  // A null document is refused with an exception before anything is written through it.
  EXPECT_THROW(c->ConvertFile(kSample, nullptr), EAssertionFailed);
  // A try block instead of EXPECT_THROW, because the message is checked as well. FAIL is reached
  // only if nothing was thrown.
  try {
    TXMLDoc doc;
    c->Convert(nullptr, doc);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Nil Archetype passed in for conversion"), std::string::npos);
  }
  // Syntax errors pass through as the parser raised them.
  TXMLDoc doc;
  // The text ends right after the opening brace, so the parser runs out of input inside the
  // definition.
  EXPECT_THROW(c->ConvertText("archetype x concept [at0000]\ndefinition {", doc), EYaccException);
}

}  // namespace
}  // namespace qv
