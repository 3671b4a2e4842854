// Every archetype fixture saves back unchanged: a collection written and read
// back writes the same text again. ADL files come in through the openEHR
// converter (whose HL7 v2 type lists the model must keep), archetype
// collection files and the documents the program carries directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adl/openehr_converter.h"
#include "archetype/archetype_collection.h"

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

}  // namespace
}  // namespace qv
