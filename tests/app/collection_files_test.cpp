// HL7 archetype files through the editor's file layer: a collection saved
// as ".hl7" opens again with the same tree, codes and terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <unistd.h>

#include "app/collection_files.h"
#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/ontology.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(QV_SOURCE_DIR) / "tests" / "archetype" / "data" / "all_constraints.xml";

// Class, local code, occurrences and OpenEHR name of every item, depth first.
void Shape(TDataItem& item, std::string& out) {
  out += std::string(item.IsElement() ? "E" : "G") + ":" + item.GetLocalCode() + ":" +
         std::to_string(item.GetOccurrencesLow()) + ".." + std::to_string(item.GetOccurrencesHigh());
  if (!item.IsElement()) {
    auto& group = static_cast<TDataGroup&>(item);
    out += ":" + item.GetOpenEHRName() + "{";
    for (int i = 0; i < group.ItemCount(); ++i) Shape(*group.GetItem(i), out);
    out += "}";
  } else {
    out += ":" + ADLMatchTypeName(static_cast<TDataElement&>(item).GetADLMatchType()) + ";";
  }
}

std::string Shape(IArchetypeCollection& collection) {
  std::string out;
  for (int i = 0; i < collection.GetCount(); ++i) {
    TArchetype* a = collection.GetArchetype(i);
    out += a->GetArchetypeID() + "[";
    TDataGroup* root = a->GetDefinition()->GetRootGroup();
    for (int k = 0; k < root->ItemCount(); ++k) Shape(*root->GetItem(k), out);
    // The message carries the terms by language, then code.
    std::vector<std::string> languages = a->GetOntology()->GetTerminologyDefinition()->GetLanguages();
    std::sort(languages.begin(), languages.end());
    for (const std::string& language : languages)
      out += "|" + language + "=" + a->GetOntology()->GetTerminologyDefinition()->GetTermText("at0001", language);
    out += "]";
  }
  return out;
}

TEST(CollectionFilesHL7, SavedAsHL7ItOpensWithTheSameTreeAndTerms) {
  auto files = CreateCollectionFiles();
  Ref<IArchetypeCollection> original = files->LoadXml(kFixture.string());
  const fs::path target = fs::temp_directory_path() / ("qv_collection_" + std::to_string(::getpid()) + ".hl7");
  const std::string text = files->SaveToTextFor(*original, target.string());
  EXPECT_EQ(text.rfind("MSH|", 0), 0u);
  StringToFile(target.string(), text);
  Ref<IArchetypeCollection> reopened = files->LoadHL7(target.string());
  fs::remove(target);
  ASSERT_EQ(reopened->GetCount(), original->GetCount());
  EXPECT_EQ(Shape(*reopened), Shape(*original));
  // A name that is not ".hl7" keeps the XML.
  EXPECT_EQ(files->SaveToTextFor(*original, "x.xml"), files->SaveToText(*original));
}

// An archetype saved as ".hl7" and cut anywhere inside a segment (here at
// every tenth of it) is refused, naming where it ends, rather than opened as
// a smaller archetype that the next save would write.
TEST(CollectionFilesHL7, AFileCutInsideASegmentIsRefused) {
  auto files = CreateCollectionFiles();
  const std::string text = files->SaveToTextFor(*files->LoadXml(kFixture.string()), "x.hl7");
  const fs::path target = fs::temp_directory_path() / ("qv_cut_" + std::to_string(::getpid()) + ".hl7");
  int refused = 0;
  for (int tenth = 1; tenth < 10; ++tenth) {
    std::string cut = text.substr(0, text.size() * static_cast<size_t>(tenth) / 10);
    if (cut.back() == '\r') cut.pop_back();
    StringToFile(target.string(), cut);
    try {
      files->LoadHL7(target.string());
      ADD_FAILURE() << "opened at " << tenth << "/10";
    } catch (const std::exception& e) {
      const std::string lines = std::to_string(std::count(cut.begin(), cut.end(), '\r') + 1);
      EXPECT_EQ(std::string(e.what()).rfind("\"" + target.string() + "\" is cut: it ends inside its last segment, at line " + lines + ", column ", 0), 0u)
          << e.what();
      ++refused;
    }
  }
  fs::remove(target);
  EXPECT_EQ(refused, 9);
}

TEST(CollectionFilesHL7, AFileThatIsNoArchetypeMessageIsAnError) {
  auto files = CreateCollectionFiles();
  const fs::path target = fs::temp_directory_path() / ("qv_not_hl7_" + std::to_string(::getpid()) + ".hl7");
  StringToFile(target.string(), "this is not HL7\r");
  EXPECT_ANY_THROW(files->LoadHL7(target.string()));
  fs::remove(target);
}

// Open reads a file of the usual shape without the XML tree; the collection
// must be the one the tree gives, and a file of another shape (a comment
// here) or another root still goes through the tree and its messages.
TEST(CollectionFilesXML, OpenGivesTheCollectionTheXmlTreeGives) {
  auto files = CreateCollectionFiles();
  const std::string text = FileToString(kFixture.string());
  const fs::path dir = fs::temp_directory_path() / ("qv_open_xml_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* name;
    std::string text;
  };
  const size_t rootEnd = text.find('>', text.find("<qva:")) + 1;
  const std::vector<Case> cases = {
      {"usual.xml", text},
      {"commented.xml", text.substr(0, rootEnd) + "<!-- a note -->" + text.substr(rootEnd)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / c.name;
    StringToFile(path.string(), c.text);
    Ref<IArchetypeCollection> opened = files->LoadXml(path.string());
    TXMLDoc document;
    document.LoadFromString(c.text);
    Ref<IArchetypeCollection> viaTree = MakeRef<TArchetypeCollection>();
    viaTree->LoadFromDoc(document, {});
    ASSERT_GT(opened->GetCount(), 0);
    // An archetype without a submission date is given the time of its load.
    const std::regex loadTime("<date>[0-9T:.-]+Z</date>");
    const std::string got = std::regex_replace(opened->GetXML(), loadTime, "");
    EXPECT_TRUE(got == std::regex_replace(viaTree->GetXML(), loadTime, ""));
    EXPECT_NE(opened->GetXML().find("<date>2011-03-04T05:06:07.089Z</date>"), std::string::npos);
    EXPECT_EQ(opened->GetFileName(), "");
  }
  const fs::path other = dir / "other.xml";
  StringToFile(other.string(), "<?xml version=\"1.0\"?>\n<qva:other><archetype/></qva:other>\n");
  try {
    files->LoadXml(other.string());
    ADD_FAILURE() << "a file of another root opened";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("is not an archetype collection"), std::string::npos) << e.what();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
