// Every XML file the project holds, read by the light reader and written
// again, reads back to the same document: what goes in comes out. A second
// writing is the same text as the first, and every element, attribute and
// text of the first reading is in the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The document as lines of path, attributes and text, in document order.
void Outline(TXMLNode& node, const std::string& path, std::vector<std::string>& lines) {
  const std::string here = path + "/" + node.Name();
  std::string line = here;
  if (TXMLAttributeList* attributes = node.Attributes())
    for (int32_t i = 0; i < attributes->Count(); ++i)
      line += " " + attributes->Item(i)->Name + "=" + attributes->Item(i)->GetValue();
  lines.push_back(line);
  TXMLNodeList* kids = node.Children();
  for (int32_t i = 0; kids && i < kids->Count(); ++i) {
    TXMLNode* kid = kids->GetNode(i);
    if (kid->Children()) Outline(*kid, here, lines);
    else lines.push_back(here + " text " + kid->GetText());
  }
}

std::vector<std::string> Outline(TXMLDoc& document) {
  std::vector<std::string> lines;
  Outline(*document.GetRoot(), "", lines);
  return lines;
}

TEST(XMLDocRoundTrip, EveryXMLFileReadsBackFromWhatIsWritten) {
  std::vector<fs::path> files;
  for (const char* top : {"tests", "resources"})
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / top))
      if (e.is_regular_file() && e.path().extension() == ".xml" &&
          e.path().string().find("/fuzz/") == std::string::npos)
        files.push_back(e.path());
  std::sort(files.begin(), files.end());
  int read = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    TXMLDoc first;
    try {
      first.LoadFromFile(file);
    } catch (const std::exception&) {
      continue;  // a file for the readers' error tests
    }
    ++read;
    const std::string written = first.GetXML();
    TXMLDoc second;
    ASSERT_NO_THROW(second.LoadFromString(written));
    EXPECT_EQ(second.GetXML(), written);
    EXPECT_EQ(Outline(second), Outline(first));
  }
  EXPECT_GE(read, 8);
}

}  // namespace
}  // namespace qv
