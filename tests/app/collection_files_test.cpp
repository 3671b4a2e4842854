// HL7 archetype files through the editor's file layer: a collection saved
// as ".hl7" opens again with the same tree, codes and terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <unistd.h>

#include "app/collection_files.h"
#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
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

// Cut between two segments of its last archetype, in its definition or its
// terms, the file lacks the term of a node whose code comes after the last
// term read: refused, naming where it ends and the node. Whole, or cut
// before an archetype's header, it opens.
TEST(CollectionFilesHL7, AFileCutBetweenSegmentsOfItsDefinitionOrTermsIsRefused) {
  auto files = CreateCollectionFiles();
  const std::string text = files->SaveToTextFor(*files->LoadXml(kFixture.string()), "x.hl7");
  std::vector<size_t> ends;  // after each segment's terminator
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1)) ends.push_back(at + 1);
  const auto before = [&](const std::string& segment, bool lastOne) {
    const size_t at = lastOne ? text.rfind("\r" + segment + "|") : text.find("\r" + segment + "|");
    EXPECT_NE(at, std::string::npos) << segment;
    return at + 1;
  };
  const size_t lastMSH = before("MSH", true);
  const struct {
    const char* what;
    size_t end;
    const char* node;  // empty: opens
  } cases[] = {
      {"whole", text.size(), ""},
      {"before the last archetype", lastMSH, ""},
      {"after the last archetype's first node", text.find('\r', text.find("\rZD", lastMSH) + 1) + 1, "at000"},
      {"before the last archetype's terms", text.find("\rZTD|", lastMSH) + 1, "at000"},
      {"before its last term", before("ZTD", true), "at"},
  };
  const fs::path target = fs::temp_directory_path() / ("qv_cut_between_" + std::to_string(::getpid()) + ".hl7");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cut = text.substr(0, c.end);
    StringToFile(target.string(), cut);
    try {
      Ref<IArchetypeCollection> opened = files->LoadHL7(target.string());
      EXPECT_STREQ(c.node, "");
      EXPECT_GE(opened->GetCount(), 1);
    } catch (const std::exception& e) {
      const std::string lines = std::to_string(std::count(cut.begin(), cut.end(), '\r'));
      EXPECT_EQ(std::string(e.what()).rfind("\"" + target.string() + "\" is cut: its last archetype ends at line " +
                                                 lines + " without the term of its node " + c.node, 0),
                0u)
          << e.what();
      EXPECT_STRNE(c.node, "") << e.what();
    }
  }
  fs::remove(target);
}

// What a ".hl7" file holds but its MSH segments (each has a time and control
// number of its own at each save).
std::string FromZAD(const std::string& text) {
  return std::regex_replace(text, std::regex("(^|\r)MSH\\|[^\r]*"), "$1");
}

// Where two saves part, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  const size_t from = k > 60 ? k - 60 : 0;
  return ::testing::PrintToString(a.substr(from, 120)) + "\n" + ::testing::PrintToString(b.substr(from, 120));
}

// Texts with a tab, a lone LF or CR, a CR LF and a control character read
// back from a ".hl7" file as they were written, and a second save writes
// what the first did.
TEST(CollectionFilesHL7, TextsReadBackAsWrittenAndASecondSaveWritesTheFirst) {
  auto files = CreateCollectionFiles();
  Ref<IArchetypeCollection> original = files->LoadXml(kFixture.string());
  const std::vector<std::string> texts = {"Tab\there", "line1\nline2", "a\rb", "c\r\nd", "bell\x07rang"};
  for (size_t i = 0; i < texts.size(); ++i)
    original->GetArchetype(0)->GetOntology()->GetTerminologyDefinition()->AddTermDefinition(
        "at9" + std::to_string(100 + i), "en", texts[i], "about " + texts[i]);
  const fs::path target = fs::temp_directory_path() / ("qv_texts_" + std::to_string(::getpid()) + ".hl7");
  const std::string first = files->SaveToTextFor(*original, target.string());
  StringToFile(target.string(), first);
  Ref<IArchetypeCollection> reopened = files->LoadHL7(target.string());
  TTermDefinitionManager* terms = reopened->GetArchetype(0)->GetOntology()->GetTerminologyDefinition();
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string code = "at9" + std::to_string(100 + i);
    EXPECT_EQ(terms->GetTermText(code, "en"), texts[i]) << code;
  }
  // The status and the groups' uniqueness the first save wrote came back.
  for (int i = 0; i < original->GetCount(); ++i) {
    EXPECT_EQ(reopened->GetArchetype(i)->GetDescription()->GetStatus(),
              original->GetArchetype(i)->GetDescription()->GetStatus());
    std::vector<bool> unique[2];
    int k = 0;
    for (IArchetypeCollection* c : {original.get(), reopened.get()}) {
      std::function<void(TDataItem&)> walk = [&](TDataItem& item) {
        if (item.IsElement()) return;
        auto& group = static_cast<TDataGroup&>(item);
        unique[k].push_back(group.GetUnique());
        for (int g = 0; g < group.ItemCount(); ++g) walk(*group.GetItem(g));
      };
      walk(*c->GetArchetype(i)->GetDefinition()->GetRootGroup());
      ++k;
    }
    EXPECT_EQ(unique[1], unique[0]) << i;
  }
  // Read once, the file writes back what it read (a message without a
  // submitter gets the program's on the first reading).
  const std::string second = files->SaveToTextFor(*reopened, target.string());
  StringToFile(target.string(), second);
  const std::string third = files->SaveToTextFor(*files->LoadHL7(target.string()), target.string());
  EXPECT_TRUE(FromZAD(third) == FromZAD(second)) << FirstDifference(FromZAD(second), FromZAD(third));
  fs::remove(target);
}

// A file without a submission date opens with today's, as a day: saved and
// opened again it keeps that day, and the saves write the same.
TEST(CollectionFilesHL7, AFileWithoutADateKeepsTheDayItGets) {
  auto files = CreateCollectionFiles();
  Ref<IArchetypeCollection> original = files->LoadXml(kFixture.string());
  const fs::path target = fs::temp_directory_path() / ("qv_undated_" + std::to_string(::getpid()) + ".hl7");
  std::string text = files->SaveToTextFor(*original, target.string());
  const size_t zad = text.find("\rZAD|") + 1, end = text.find('\r', zad);
  std::string line = text.substr(zad, end - zad);
  line = std::regex_replace(line, std::regex("\\|[0-9]{8}(?=\\||\\^|~|$)"), "|");
  text.replace(zad, end - zad, line);
  ASSERT_EQ(std::regex_search(line, std::regex("[0-9]{8}")), false) << line;
  StringToFile(target.string(), text);
  Ref<IArchetypeCollection> opened = files->LoadHL7(target.string());
  const std::string first = files->SaveToTextFor(*opened, target.string());
  StringToFile(target.string(), first);
  const std::string second = files->SaveToTextFor(*files->LoadHL7(target.string()), target.string());
  EXPECT_TRUE(FromZAD(second) == FromZAD(first)) << FirstDifference(FromZAD(first), FromZAD(second));
  const TDateTime date = opened->GetArchetype(0)->GetDescription()->GetSubmission()->GetDate();
  EXPECT_EQ(date, std::floor(date)) << "a day, without a time";
  fs::remove(target);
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
