// Every archetype fixture saves back unchanged: a collection written and read
// back writes the same text again. ADL files come in through the openEHR
// converter (whose HL7 v2 type lists the model must keep), archetype
// collection files and the documents the program carries directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "adl/adl_factory.h"
#include "adl/adl_match.h"
#include "adl/cen_adl_losses.h"
#include "archetype/archetype_losses.h"
#include "archetype/hl7_archetype.h"
#include "archetype/hl7_archetype_to_model.h"
#include "adl/openehr_converter.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/cen_adl_writer.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "archetype/model_walk.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of a second save, after the first was read back.
std::string SavedAgain(const std::string& firstSave) {
  Ref<IArchetypeCollection> again(new TArchetypeCollection);
  again->LoadFromString(firstSave, "again.xml");
  return again->GetXML();
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // The fuzzer's kept inputs are hostile text, not archetypes.
    const bool fuzzed = e.path().string().find("/fuzz/") != std::string::npos;
    if (e.is_regular_file() && e.path().extension() == extension && !fuzzed) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FixtureRoundTrip, EveryADLFixtureSavesTwiceToTheSameBytes) {
  int converted = 0, files = 0;
  for (const fs::path& file : FilesIn(fs::path(QV_SOURCE_DIR) / "tests", ".adl")) {
    ++files;
    Ref<IArchetypeCollection> imported;
    try {
      CreateOpenEHRtoXMLNative()->ConvertToCollection(ReadFile(file), "imported.xml", imported);
    } catch (const std::exception&) {
      continue;  // ADL 1.4, which the readers refuse with a syntax error
    }
    ++converted;
    const std::string first = imported->GetXML();
    EXPECT_EQ(SavedAgain(first), first) << file;
  }
  EXPECT_GE(files, 16);
  // The project's own ADL files convert, through the version detection.
  EXPECT_GE(converted, 2);
}

TEST(FixtureRoundTrip, EveryArchetypeCollectionSavesTwiceToTheSameBytes) {
  std::vector<fs::path> files = FilesIn(fs::path(QV_SOURCE_DIR) / "tests", ".xml");
  for (const fs::path& shipped : FilesIn(fs::path(QV_SOURCE_DIR) / "resources" / "archetypes", ".xml"))
    files.push_back(shipped);
  int collections = 0;
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    if (text.find("<qva:qvArchetypes") == std::string::npos) continue;
    ++collections;
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    c->LoadFromString(text, file.string());
    const std::string first = c->GetXML();
    EXPECT_EQ(SavedAgain(first), first) << file;
  }
  EXPECT_GE(collections, 6);
}

// What the program writes as ADL reads back through its own ADL reader (the
// one "Open" uses) to the same archetype: the parsed archetype's text, and
// the CEN ADL of the editor's "Export as ADL". "The same archetype" is
// compared as the archetype XML both readings convert to, and as the ADL
// text written again from what was read. What ADL does not carry (the HL7
// side of a native archetype) is not compared; written text is normalised
// once (layout, "1" occurrences left out), so the second writing equals the
// first.

// An archetype without a submission date is dated when it is converted, so
// that date is left out of the comparison.
std::string ArchetypeXML(const Ref<IArchetype>& archetype) {
  TXMLDoc document;
  CreateOpenEHRtoXMLNative()->Convert(archetype, document);
  Ref<IArchetypeCollection> c(new TArchetypeCollection);
  c->LoadFromDoc(document, "converted.xml");
  std::string xml = c->GetXML();
  if (archetype->AsADL().find("date = <") == std::string::npos)
    xml = std::regex_replace(xml, std::regex("<date>[^<]*</date>"), "<date />");
  return xml;
}

// ADL 1.1 gives a use_node no type: its reader names it "USE_NODE", a word
// ADL 1.2 reads as the keyword, so the text is written with the type of the
// node the path reaches. That type is what the archetype XML read back says.
std::string WithUseNodeType(std::string xml, const std::string& written) {
  const std::regex use("use_node ([A-Za-z_][-.0-9A-Za-z_]*) ");
  std::smatch m;
  if (!std::regex_search(written, m, use)) return xml;
  return std::regex_replace(xml, std::regex("openEHR=\"USE_NODE\" elementType=\"mtUseNode\""),
                            "openEHR=\"" + m[1].str() + "\" elementType=\"mtUseNode\"");
}

TEST(ADLRoundTrip, EveryReadableADLFixtureReadsBackFromItsOwnText) {
  const fs::path tests = fs::path(QV_SOURCE_DIR) / "tests";
  int files = 0, read = 0;
  bool everyProduction = false;
  for (const fs::path& dir : {tests / "adl" / "data", tests / "data" / "adl"})
    for (const fs::path& file : FilesIn(dir, ".adl")) {
      ++files;
      Ref<IArchetype> original;
      try {
        original = LoadADLText(ReadFile(file), "Autodetect");
      } catch (const std::exception&) {
        continue;  // ADL 1.4, which neither reader takes
      }
      ++read;
      const std::string written = original->AsADL();
      Ref<IArchetype> again;
      try {
        again = LoadADLText(written, "Autodetect");
      } catch (const std::exception& e) {
        ADD_FAILURE() << file << ": " << e.what() << "\n" << written;
        continue;
      }
      EXPECT_EQ(again->AsADL(), written) << file;
      EXPECT_EQ(ArchetypeXML(again), WithUseNodeType(ArchetypeXML(original), written)) << file;
      if (file.filename() == "every_production.adl") everyProduction = true;
    }
  EXPECT_TRUE(everyProduction);
  EXPECT_GE(files, 17);
  EXPECT_GE(read, 2);  // the project's own ADL files
}

// Every archetype the project holds: the shipped ones, every archetype
// collection among the tests' files, and every ADL fixture the readers take,
// converted. The name says where each came from.
std::vector<std::pair<std::string, Ref<IArchetypeCollection>>> EveryArchetypeCollection() {
  std::vector<std::pair<std::string, Ref<IArchetypeCollection>>> all;
  std::vector<fs::path> files = FilesIn(fs::path(QV_SOURCE_DIR) / "resources" / "archetypes", ".xml");
  for (const fs::path& file : FilesIn(fs::path(QV_SOURCE_DIR) / "tests", ".xml"))
    if (ReadFile(file).find("<qva:qvArchetypes") != std::string::npos) files.push_back(file);
  for (const fs::path& file : files) {
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    c->LoadFromString(ReadFile(file), file.string());
    all.emplace_back(file.string(), c);
  }
  for (const fs::path& file : FilesIn(fs::path(QV_SOURCE_DIR) / "tests", ".adl")) {
    Ref<IArchetypeCollection> c;
    try {
      CreateOpenEHRtoXMLNative()->ConvertToCollection(ReadFile(file), "imported.xml", c);
    } catch (const std::exception&) {
      continue;  // ADL 1.4, which the readers refuse
    }
    all.emplace_back(file.string(), c);
  }
  return all;
}

// The exported text opened through the reader "Open" uses; fails the test
// with the reader's message and the text when it does not read.
Ref<IArchetypeCollection> OpenExported(const std::string& exported, const std::string& where) {
  Ref<IArchetypeCollection> opened;
  try {
    CreateOpenEHRtoXMLNative()->ConvertToCollection(exported, "opened.xml", opened);
  } catch (const std::exception& e) {
    ADD_FAILURE() << where << ": " << e.what() << "\n" << exported;
  }
  return opened;
}

// "Export as ADL" of every archetype reads back through the reader "Open"
// uses, and writing never changes the model: a second export is the same
// text and the archetype's XML is as before.
TEST(ADLRoundTrip, EveryArchetypeExportedAsCENADLReadsBack) {
  int archetypes = 0, shipped = 0;
  for (const auto& [where, collection] : EveryArchetypeCollection())
    for (int i = 0; i < collection->GetCount(); ++i) {
      ++archetypes;
      if (where.find("/resources/") != std::string::npos) ++shipped;
      TArchetype* archetype = collection->GetArchetype(i);
      const std::string before = collection->GetArchetypeXML(i);
      const std::string exported = CreateCENADLWriter()->WriteToString(archetype);
      EXPECT_EQ(CreateCENADLWriter()->WriteToString(archetype), exported) << where;
      EXPECT_EQ(collection->GetArchetypeXML(i), before) << where;
      Ref<IArchetypeCollection> opened = OpenExported(exported, where);
      if (!opened) continue;
      ASSERT_EQ(opened->GetCount(), 1) << where;
      EXPECT_EQ(opened->GetArchetype(0)->GetArchetypeID(), archetype->GetArchetypeID()) << where;
    }
  EXPECT_GE(shipped, 3);
  EXPECT_GE(archetypes, 10);
}

TEST(ADLRoundTrip, EveryShippedArchetypeExportedAsADLOpensAsTheSameArchetype) {
  int archetypes = 0;
  for (const fs::path& file : FilesIn(fs::path(QV_SOURCE_DIR) / "resources" / "archetypes", ".xml")) {
    Ref<IArchetypeCollection> shipped(new TArchetypeCollection);
    shipped->LoadFromString(ReadFile(file), file.string());
    for (int i = 0; i < shipped->GetCount(); ++i) {
      ++archetypes;
      const std::string exported = CreateCENADLWriter()->WriteToString(shipped->GetArchetype(i));
      Ref<IArchetypeCollection> opened = OpenExported(exported, file.string());
      if (!opened) continue;
      ASSERT_EQ(opened->GetCount(), 1) << file;
      TArchetype* reopened = opened->GetArchetype(0);
      EXPECT_EQ(reopened->GetArchetypeID(), shipped->GetArchetype(i)->GetArchetypeID());
      const std::string again = CreateCENADLWriter()->WriteToString(reopened);
      EXPECT_EQ(again, exported) << file;
      Ref<IArchetypeCollection> twice;
      CreateOpenEHRtoXMLNative()->ConvertToCollection(again, "opened.xml", twice);
      EXPECT_EQ(twice->GetXML(), opened->GetXML()) << file;
    }
  }
  EXPECT_GE(archetypes, 3);
}

// Texts a user types with line breaks (a purpose over several lines, the
// rights, a term's description) export as ADL that reads back to the same
// texts, in every archetype.
TEST(ADLRoundTrip, LineBreaksInTheTextsReadBackFromTheExport) {
  const std::string purpose = "First line\r\nsecond line with \"quotes\" and a \\ backslash\nthird";
  const std::string rights = "Line one\nline two";
  const std::string term = "A term\r\nover two lines";
  int archetypes = 0;
  for (const auto& [where, collection] : EveryArchetypeCollection())
    for (int i = 0; i < collection->GetCount(); ++i) {
      ++archetypes;
      Ref<IArchetypeCollection> edited(new TArchetypeCollection);
      TArchetype* archetype = CopyArchetypeToCollection(*collection->GetArchetype(i), *edited);
      TDescription& d = *archetype->GetDescription();
      d.GetEnglishDescription()->SetPurpose(purpose);
      d.GetEnglishDescription()->SetUse(purpose);
      d.GetEnglishDescription()->SetMisuse(purpose);
      d.SetRights(rights);
      TTermDefinitionManager& terms = *archetype->GetOntology()->GetTerminologyDefinition();
      // The concept's own term: its description is written in the ontology
      // and as the comment of the definition's first line.
      const std::string code = archetype->GetDefinition()->GetRootGroup()->GetItem(0)->GetLocalCode();
      TMemTable& rows = terms.GetTermDefinitions();
      if (rows.Locate("atCode;Language_Code", {code, "en"})) {
        rows.Edit();
        rows.SetString("Description", term);
        rows.Post();
      } else {
        terms.AddTermDefinition(code, "en", term, term);
      }
      const std::string exported = CreateCENADLWriter()->WriteToString(archetype);
      Ref<IArchetypeCollection> opened = OpenExported(exported, where);
      if (!opened) continue;
      ASSERT_EQ(opened->GetCount(), 1) << where;
      TArchetype* reopened = opened->GetArchetype(0);
      const TArchetypeDescription* en = reopened->GetDescription()->FindLanguage("EN");
      ASSERT_NE(en, nullptr) << where;
      EXPECT_EQ(en->GetPurpose(), purpose) << where;
      EXPECT_EQ(en->GetUse(), purpose) << where;
      EXPECT_EQ(en->GetMisuse(), purpose) << where;
      EXPECT_EQ(reopened->GetDescription()->GetRights(), rights) << where;
      EXPECT_EQ(reopened->GetOntology()->GetTerminologyDefinition()->GetRawTermDescription(code, "en"), term)
          << where;
    }
  EXPECT_GE(archetypes, 10);
}

// One constraint of each written form reads back from the archetype's own
// ADL as the same constraint, and writes the same text again.
TEST(ADLRoundTrip, EachConstraintReadsBackFromItsOwnText) {
  struct Case {
    const char* constraint;
    TcADLMatchType type;
    const char* written;
  };
  const Case cases[] = {
      {"\"say \\\"hi\\\"\", \"b\"", TcADLMatchType::mtStringlist, "\"say \\\"hi\\\"\", \"b\""},
      {"'x\\'y'", TcADLMatchType::mtCharacter, "'x\\'y'"},
      {"*", TcADLMatchType::mtAny, "*"},
      {"yyyy-?\?-XX", TcADLMatchType::mtDate, "yyyy-?\?-XX"},
      {"hh:mm:XX", TcADLMatchType::mtDateTime, "hh:mm:XX"},
      {"yyyy-mm-dd hh:mm:XX", TcADLMatchType::mtDateTime, "yyyy-mm-dd hh:mm:XX"},
      {"yyyy-mm-dd hh:?\?:XX", TcADLMatchType::mtDateTime, "yyyy-mm-dd hh:?\?:XX"},
      {"yyyy-?\?-?\? ?\?:?\?:?\?", TcADLMatchType::mtDateTime, "yyyy-?\?-?\? ?\?:?\?:?\?"},
      {"|>=5|", TcADLMatchType::mtNumericalComparator, "|>= 5|"},
      {"|5|", TcADLMatchType::mtIntegerRange, "5"},
      // Whole reals stay reals.
      {"2.0", TcADLMatchType::mtExtendedrange, "|2.0..2.0|"},
      {"|2.0..3.0|", TcADLMatchType::mtExtendedrange, "|2.0..3.0|"},
      {"|-1.0..0.5|", TcADLMatchType::mtExtendedrange, "|-1.0..0.5|"},
      {"1.0, 2.5", TcADLMatchType::mtExtendedList, "1.0, 2.5"},
  };
  auto value = [](const Ref<IArchetype>& a) { return a->Definition()->Statement(0)->Child(0); };
  for (const Case& c : cases) {
    const std::string text = std::string("archetype x concept [at0000]\ndefinition\n ELEMENT[at0000] matches {\n") +
                             "  value matches {" + c.constraint + "}\n }\nontology a = <\"b\">\n";
    Ref<IArchetype> first = LoadADLText(text, "1.2");
    const std::string written = first->AsADL();
    Ref<IArchetype> again;
    ASSERT_NO_THROW(again = LoadADLText(written, "1.2")) << written;
    EXPECT_EQ(again->AsADL(), written);
    TcADLStatement* v = value(again);
    ASSERT_NE(v, nullptr) << written;
    EXPECT_EQ(v->Match()->MatchType(), c.type) << c.constraint;
    EXPECT_EQ(v->Match()->ConstraintText(), c.written) << c.constraint;
  }
  // Collection flags go with the cardinality, not into the constraint.
  Ref<IArchetype> flagged = LoadADLText(
      "archetype x concept [at0000]\ndefinition\n ELEMENT[at0000] matches {\n"
      "  value cardinality matches {0..1; ordered; unique} matches {5}\n }\nontology a = <\"b\">\n",
      "1.2");
  Ref<IArchetype> again;
  ASSERT_NO_THROW(again = LoadADLText(flagged->AsADL(), "1.2")) << flagged->AsADL();
  EXPECT_EQ(value(again)->CardinalityFlags(), 4 | 2);
  EXPECT_EQ(again->AsADL(), flagged->AsADL());
}

// A dADL key of each kind reads back from the archetype's own ADL as the
// same key, a quote or a backslash in it included.
TEST(ADLRoundTrip, EachKeyReadsBackFromItsOwnText) {
  struct Case {
    const char *written, *key;
  };
  const Case cases[] = {
      {"(\"say \\\"x\\\"\")", "say \"x\""}, {"(\"a\\\\b\")", "a\\b"}, {"(1.5)", "1.5"},
      {"(1, 2)", "1, 2"},                        {"(en)", "en"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("archetype x concept [at0000]\ndescription\n items") + c.written +
                             " = <a = <\"b\">>\ndefinition\n ITEM\nontology a = <\"b\">\n";
    Ref<IArchetype> first = LoadADLText(text, "1.1");
    const std::string written = first->AsADL();
    Ref<IArchetype> again;
    ASSERT_NO_THROW(again = LoadADLText(written, "Autodetect")) << written;
    EXPECT_EQ(again->AsADL(), written);
    TdADLStatement* s = nullptr;
    EXPECT_TRUE(again->Description()->FindStatement("items", c.key, s)) << written;
  }
}

// The archetype read back from its own ADL (null when that fails), which
// must write the same text again.
Ref<IArchetype> ReadBack(const Ref<IArchetype>& first) {
  const std::string written = first->AsADL();
  Ref<IArchetype> again;
  try {
    again = LoadADLText(written, "Autodetect");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << written;
    return again;
  }
  EXPECT_EQ(again->AsADL(), written);
  return again;
}

// A dADL value keeps its type when the archetype's ADL is read back: a
// whole real stays a real.
TEST(ADLRoundTrip, EachValueKeepsItsTypeFromItsOwnText) {
  struct Case {
    const char* value;
    uint8_t type;
  };
  const Case cases[] = {{"2.0", 3}, {"-3.0", 3}, {"2.5", 3}, {"1.0E20", 3}, {"2", 2}, {"\"2.0\"", 0}};
  for (const char* version : {"1.1", "1.2"})
    for (const Case& c : cases) {
      const std::string text = std::string("archetype x concept [at0000]\ndescription\n ratio = <") + c.value +
                               ">\ndefinition\n ITEM\nontology a = <\"b\">\n";
      Ref<IArchetype> again = ReadBack(LoadADLText(text, version));
      ASSERT_TRUE(again) << c.value;
      TdADLStatement* s = nullptr;
      ASSERT_TRUE(again->Description()->FindStatement("ratio", "", s)) << again->AsADL();
      EXPECT_EQ(int(s->ValueType()), int(c.type)) << c.value << "\n" << again->AsADL();
    }
}

// The language section (original language, translations) reads back from
// the archetype's own ADL.
TEST(ADLRoundTrip, TheLanguageSectionReadsBackFromItsOwnText) {
  const std::string text =
      "archetype x\nconcept [at0000]\ndescription\n lifecycle_state = <\"Draft\">\nlanguage\n"
      " original_language = <\"en\">\n translations = <\n  [\"de\"] = <\n   author = <\"Jo\">\n"
      "   accreditation = <\"none\">\n  >\n >\ndefinition\n ITEM\nontology a = <\"b\">\n";
  Ref<IArchetype> first = LoadADLText(text, "Autodetect");
  ASSERT_GT(first->Language()->Count(), 0);
  Ref<IArchetype> again = ReadBack(first);
  ASSERT_TRUE(again);
  const std::string written = again->AsADL();
  TdADLStatement* s = nullptr;
  ASSERT_TRUE(again->Language()->FindStatement("original_language", "", s)) << written;
  EXPECT_EQ(s->ValueText(), "en");
  ASSERT_TRUE(again->Language()->FindStatement("translations", "", s)) << written;
  TdADLStatement* de = s->ChildCountOf() > 0 ? s->Child(0) : nullptr;
  ASSERT_NE(de, nullptr) << written;
  EXPECT_EQ(de->KeyText(), "de");
  TdADLStatement* author = nullptr;
  ASSERT_TRUE(de->FindChild("author", "", author)) << written;
  EXPECT_EQ(author->ValueText(), "Jo");
  // An archetype without one writes no heading.
  EXPECT_EQ(LoadADLText("archetype x\nconcept [at0000]\ndefinition\n ITEM\nontology a = <\"b\">\n", "1.2")
                ->AsADL()
                .find("language"),
            std::string::npos);
}

// A magnitude range is exported as an ADL interval and opens as the range it
// was: low "-" high, a lower bound alone, a negative low value, a comparison
// as a range opened from ADL holds it.
TEST(ADLRoundTrip, QuantityRangesOpenAsTheyWereExported) {
  const fs::path file = fs::path(QV_SOURCE_DIR) / "resources" / "archetypes" / "CEN-CDAI.v1.xml";
  Ref<IArchetypeCollection> shipped(new TArchetypeCollection);
  shipped->LoadFromString(ReadFile(file), file.string());
  TQuantityData* quantity = test::FirstBelow<TQuantityData>(shipped->GetArchetype(0)->GetDefinition());
  ASSERT_NE(quantity, nullptr);
  struct Case {
    const char* range;
    const char* opened;
  };
  const Case cases[] = {
      {"0-300", "0-300"}, {"5", "5"},     {"5-", "5"},     {"1.5", "1.5"}, {"-5", "-5"}, {"-10-5", "-10-5"},
      {"<=5", "<=5"},     {">2.5", ">2.5"}, {"<>3", "<>3"}, {"", "0-2147483647"},  // no range: any magnitude
  };
  quantity->ClearQuantityItems();
  for (const Case& c : cases) quantity->AddQuantityItem("mm[Hg]", c.range);
  const std::string exported = CreateCENADLWriter()->WriteToString(shipped->GetArchetype(0));
  Ref<IArchetypeCollection> opened;
  ASSERT_NO_THROW(CreateOpenEHRtoXMLNative()->ConvertToCollection(exported, "opened.xml", opened)) << exported;
  TQuantityData* back = test::FirstBelow<TQuantityData>(opened->GetArchetype(0)->GetDefinition());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->QuantityItemCount(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < back->QuantityItemCount(); ++i) {
    EXPECT_EQ(back->GetQuantityItem(i)->GetRange(), cases[i].opened) << cases[i].range;
    EXPECT_EQ(back->GetQuantityItem(i)->GetUnits(), "mm[Hg]");
  }
}

// A number constraint of an ADL archetype opens in the model as the
// constraint it is, with its values; the archetype XML holds it in the
// model's own element; exported as ADL it opens again as the same.
TEST(ADLRoundTrip, NumberConstraintsOpenWithTheirValues) {
  struct Case {
    const char* constraint;
    TcADLMatchType kind;
    const char* element;  // the constraint's element in the archetype XML
    const char* values;
  };
  const Case cases[] = {
      {"|>=5|", TcADLMatchType::mtNumericalComparator, "numericalComparator", ">= 5"},
      {"|>5|", TcADLMatchType::mtNumericalComparator, "numericalComparator", "> 5"},
      {"|<=2.5|", TcADLMatchType::mtNumericalComparator, "numericalComparator", "<= 2.5"},
      {"|<10|", TcADLMatchType::mtNumericalComparator, "numericalComparator", "< 10"},
      {"|<>0|", TcADLMatchType::mtNumericalComparator, "numericalComparator", "<> 0"},
      {"|>-1.5|", TcADLMatchType::mtNumericalComparator, "numericalComparator", "> -1.5"},
      {"1, 2, 3", TcADLMatchType::mtIntegerList, "integerList", "1 2 3"},
      {"-1, 0", TcADLMatchType::mtIntegerList, "integerList", "-1 0"},
      {"2.5", TcADLMatchType::mtExtendedrange, "extendedRange", "2.5..2.5"},
      {"|0.5..1.5|", TcADLMatchType::mtExtendedrange, "extendedRange", "0.5..1.5"},
      {"|2.0..3.0|", TcADLMatchType::mtExtendedrange, "extendedRange", "2..3"},
      {"1.5, 2.5", TcADLMatchType::mtExtendedList, "extendedList", "1.5 2.5"},
      {"1.0, 2.5", TcADLMatchType::mtExtendedList, "extendedList", "1 2.5"},
      {"|0..5|", TcADLMatchType::mtIntegerRange, "integerRange", "0..5"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(
                                 "archetype openEHR-EHR-OBSERVATION.n.v1\nconcept [at0000]\ndefinition\n"
                                 " OBSERVATION[at0000] matches {\n  data matches {\n   ELEMENT[at0001] matches {\n"
                                 "    value matches {") +
                             c.constraint + "}\n   }\n  }\n }\nontology a = <\"b\">\n";
    Ref<IArchetypeCollection> opened;
    ASSERT_NO_THROW(CreateOpenEHRtoXMLNative()->ConvertToCollection(text, "opened.xml", opened)) << c.constraint;
    TDomainDataType* d = test::FirstBelow<TDomainDataType>(opened->GetArchetype(0)->GetDefinition());
    ASSERT_NE(d, nullptr) << c.constraint;
    EXPECT_EQ(d->GetKind(), c.kind) << c.constraint;
    EXPECT_EQ(test::NumberValues(d), c.values) << c.constraint;
    const std::string xml = opened->GetXML();
    EXPECT_NE(xml.find(std::string("elementType=\"") + ADLMatchTypeName(c.kind) + "\""), std::string::npos)
        << c.constraint << "\n" << xml;
    EXPECT_NE(xml.find(std::string("<") + c.element + ">"), std::string::npos) << c.constraint << "\n" << xml;

    // Exported as ADL, it opens as the same constraint with the same values.
    const std::string exported = CreateCENADLWriter()->WriteToString(opened->GetArchetype(0));
    Ref<IArchetypeCollection> again;
    ASSERT_NO_THROW(CreateOpenEHRtoXMLNative()->ConvertToCollection(exported, "again.xml", again))
        << c.constraint << "\n" << exported;
    TDomainDataType* back = test::FirstBelow<TDomainDataType>(again->GetArchetype(0)->GetDefinition());
    ASSERT_NE(back, nullptr) << exported;
    EXPECT_EQ(back->GetKind(), c.kind) << c.constraint << "\n" << exported;
    EXPECT_EQ(test::NumberValues(back), c.values) << c.constraint << "\n" << exported;
    EXPECT_EQ(SavedAgain(xml), xml) << c.constraint;
  }
}

// Saving in a format that holds less (an HL7 archetype file, a CEN ADL
// export) names what it drops; what comes out of the format comes back in:
// the archetype read back loses nothing on a second trip. Every archetype
// the project holds, through both formats.
struct TTripFormat {
  const char* name;
  std::vector<std::string> (*losses)(TArchetype&);
  Ref<IArchetypeCollection> (*trip)(TArchetype&);
};

Ref<IArchetypeCollection> ThroughHL7(TArchetype& archetype) {
  Ref<IQvArchetype> message = MakeRef<TQvArchetype>();
  message->LoadFromText(ModelToHL7Archetype(archetype)->GetMessageText());
  Ref<IArchetypeCollection> back;
  CreateHL7ArchetypeToModel()->Convert(message, back);
  return back;
}

Ref<IArchetypeCollection> ThroughCENADL(TArchetype& archetype) {
  Ref<IArchetypeCollection> back;
  CreateOpenEHRtoXMLNative()->ConvertToCollection(CreateCENADLWriter()->WriteToString(&archetype), "x.adl", back);
  return back;
}

std::vector<std::string> HL7Losses(TArchetype& archetype) { return HL7ArchetypeLosses(archetype); }

const TTripFormat kTripFormats[] = {{"HL7 archetype", HL7Losses, ThroughHL7}, {"CEN ADL", CENADLLosses, ThroughCENADL}};

std::string Joined(const std::vector<std::string>& kinds) {
  std::string text;
  for (const std::string& k : kinds) text += k + "; ";
  return text;
}

TEST(FormatLosses, EverySaveInAnotherFormatNamesWhatItDropsAndTheRestComesBack) {
  int trips = 0;
  for (const auto& [where, collection] : EveryArchetypeCollection())
    for (int i = 0; i < collection->GetCount(); ++i)
      for (const TTripFormat& format : kTripFormats) {
        SCOPED_TRACE(where + " as " + format.name);
        TArchetype& archetype = *collection->GetArchetype(i);
        const std::string before = collection->GetArchetypeXML(i);
        const std::vector<std::string> named = format.losses(archetype);
        EXPECT_EQ(collection->GetArchetypeXML(i), before);  // asking changes nothing
        Ref<IArchetypeCollection> back = format.trip(archetype);
        ASSERT_EQ(back->GetCount(), 1);
        EXPECT_EQ(ArchetypeDifferences(archetype, *back->GetArchetype(0)), named);
        EXPECT_EQ(Joined(format.losses(*back->GetArchetype(0))), "");
        ++trips;
      }
  EXPECT_GE(trips, 20);
}

// What the users lost without a word, named now: the shipped
// archetypes through each format.
TEST(FormatLosses, TheShippedArchetypesNameWhatEachFormatCannotHold) {
  struct Case {
    const char* file;
    const char* format;
    std::vector<std::string> named, kept;
  };
  const Case cases[] = {
      {"CEN-PatientHistory.v1.xml", "HL7 archetype",
       {"GELLO rules", "keywords", "the universal service ID", "assumed values", "levels of detail"},
       {"ordered and unique groups", "openEHR names", "the status"}},
      {"CEN-PatientHistory.v1.xml", "CEN ADL",
       {"GELLO rules", "group cardinalities", "assumed values", "levels of detail", "keywords"},
       {}},
      {"CEN-CDAI.v1.xml", "CEN ADL", {"GELLO rules", "display styles", "group cardinalities"}, {}},
      {"CEN-CDAI.v1.xml", "HL7 archetype", {"GELLO rules", "display styles"},
       {"ordered and unique groups", "openEHR names", "the status"}},
      // The HL7 archetype file holds a group's order and uniqueness, an
      // element's free-text constraint, (as every element is one) its
      // openEHR name, and the status: those come back.
      {"CEN-LegacyHistory.v1.xml", "HL7 archetype", {"keywords"},
       {"ordered and unique groups", "String value constraints", "openEHR names", "the status"}},
  };
  for (const Case& c : cases) {
    Ref<IArchetypeCollection> shipped(new TArchetypeCollection);
    shipped->LoadFromString(ReadFile(fs::path(QV_SOURCE_DIR) / "resources" / "archetypes" / c.file), c.file);
    const TTripFormat& format = std::string(c.format) == "CEN ADL" ? kTripFormats[1] : kTripFormats[0];
    const std::vector<std::string> named = format.losses(*shipped->GetArchetype(0));
    for (const std::string& kind : c.named)
      EXPECT_NE(std::find(named.begin(), named.end(), kind), named.end())
          << c.file << " as " << c.format << ": " << kind << " not in " << Joined(named);
    for (const std::string& kind : c.kept)
      EXPECT_EQ(std::find(named.begin(), named.end(), kind), named.end())
          << c.file << " as " << c.format << ": " << kind << " in " << Joined(named);
  }
  // A collection is asked about once: every archetype's kinds, each once.
  Ref<IArchetypeCollection> two(new TArchetypeCollection);
  two->LoadFromString(ReadFile(fs::path(QV_SOURCE_DIR) / "tests" / "archetype" / "data" / "all_constraints.xml"), "x");
  ASSERT_EQ(two->GetCount(), 2);
  std::vector<std::string> both = HL7ArchetypeLosses(*two->GetArchetype(0));
  MergeLosses(both, HL7ArchetypeLosses(*two->GetArchetype(1)));
  EXPECT_EQ(HL7ArchetypeLosses(*two), both);
  EXPECT_EQ(LossQuestion("An HL7 archetype file (.hl7)", {"GELLO rules", "keywords"}),
            "An HL7 archetype file (.hl7) cannot hold all that this holds. Lost or changed by this save:\n"
            "- GELLO rules\n- keywords\n\nSave all the same?");
}

}  // namespace
}  // namespace qv
