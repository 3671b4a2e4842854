// A record's report skeleton as a temporary RTF file: the fields each flag
// selects, filled before the save, under a new name; a filler that fails
// leaves no file.
#include "editing/ui/ehr_rtf_file.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "../../qt_test_application.h"
#include "editing/ui/field_placeholders.h"
#include "report/rtf2qv.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs SaveEHRDataToTempRTFFile against the real temporary folder and reads the result back, first
// as raw bytes and then through TRTF2Qv. The filler runs once a call, after the skeleton is built
// and before the save, so the text it inserts has to turn up in the file. The file's name comes
// back through the last argument, even when the filler throws.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EHRDataRTFFile, TheFlagsFieldsFilledAndSaved) {
  struct TCase {
    uint8_t flags;
    int fields;
  };
  // kPlaceholderFields already brings the past history as its twelfth field, so both flags
  // together give 12 and not 13.
  const TCase cases[] = {{0, 0}, {kPlaceholderPastHistory, 1}, {kPlaceholderFields, 12},
                         {kPlaceholderFields | kPlaceholderPastHistory, 12}};
  std::vector<std::string> names;
  for (const TCase& c : cases) {
    int filled = 0;
    std::string file;
    SaveEHRDataToTempRTFFile(
        [&](QTextDocument& document) {
          ++filled;
          // The filler gets the skeleton itself.
          EXPECT_EQ(document.isEmpty(), c.fields == 0) << int(c.flags);
          QTextCursor cursor(&document);
          cursor.movePosition(QTextCursor::End);
          cursor.insertText("Filled for Amy Jones");
        },
        c.flags, file);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(fs::path(file).extension(), ".rtf");
    EXPECT_EQ(fs::path(file).parent_path(), fs::temp_directory_path());
    const std::string rtf = Bytes(file);
    // rfind from position 0 can match only at the very start, which makes this a "begins with"
    // check.
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << file;
    TRTF2Qv reader;
    const std::string text = reader.Convert(rtf);
    EXPECT_EQ(reader.FieldCount(), c.fields) << int(c.flags);
    if (c.fields > 0) {
      // The past history is the last field in each case that has any, hence the index c.fields -
      // 1.
      EXPECT_EQ(reader.GetField(c.fields - 1)->GetName(), "ZFD|SIMPLE^^L|SPID|DTTEXTTABLE|PAST_HISTORY");
    }
    EXPECT_NE(text.find("Filled for Amy Jones"), std::string::npos) << text;
    names.push_back(file);
  }
  // Every call a file of its own.
  std::sort(names.begin(), names.end());
  // After sorting, equal names are neighbours, and unique returns the end only if there are none.
  // The files are removed after this, so each call met the earlier files still on disk.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) fs::remove(name);
}

TEST(EHRDataRTFFile, AFillerThatFailsLeavesNoFile) {
  std::string file;
  EXPECT_THROW(SaveEHRDataToTempRTFFile([](QTextDocument&) { throw std::runtime_error("no patient"); },
                                        kPlaceholderFields, file),
               std::runtime_error);
  // The name must be known despite the exception; with an empty name the next check would prove
  // nothing.
  ASSERT_FALSE(file.empty());
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace qv
