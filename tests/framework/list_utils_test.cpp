/*
 * Exercises small helpers that turn lists and texts into other forms: SQL filter clauses, split
 * and joined settings texts, file name lists, tab-expanded lines, query string values and
 * rectangles. Most tests run a table of inputs through one helper and print the input when a row
 * fails. The file list tests work on real files in a temporary folder, while the others need
 * nothing but their arguments. Several targets are filled with old content first, or used again,
 * to show whether a call replaces what was there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/config_list.h"
#include "framework/db_util.h"
#include "framework/file_list.h"
#include "framework/format_string_list.h"
#include "framework/list_value.h"
#include "framework/rect_utils.h"
#include "platform/sys_exceptions.h"
#include "settings_test_support.h"
#include "util/date_time.h"

namespace qv {
namespace {

using Strings = std::vector<std::string>;

TEST(FilterClauses, ValuesAreQuotedWithInnerQuotesDoubled) {
  EXPECT_EQ(BuildOrClause("CODE", {"A", "O'B"}), "(CODE = 'A' OR CODE = 'O''B')");
  EXPECT_EQ(BuildOrClause("CODE", {}), "()");
  EXPECT_EQ(BuildOrClause("T.CODE", {"x"}), "(T.CODE = 'x')");
  EXPECT_EQ(BuildEqualsClause("NAME", "it's"), "(NAME = 'it''s')");
  // The value begins with a quote, which is doubled and then follows the opening quote, giving
  // three in a row. The rest of the text therefore stays inside the literal.
  EXPECT_EQ(BuildEqualsClause("_n1", "'; DROP TABLE X; --"), "(_n1 = '''; DROP TABLE X; --')");
}

// A field name goes into the clause unquoted, so it must be an identifier, or identifiers joined
// by single dots. A dot at either end or two in a row is refused.
TEST(FilterClauses, FieldNamesThatAreNotPlainIdentifiersAreRefused) {
  for (const char* bad : {"CODE = 1 OR 1", "CODE;", "1CODE", "A..B", ".A", "A.", "CO DE", "C'"}) {
    EXPECT_THROW(BuildOrClause(bad, {"A"}), EInvalidFieldName) << bad;
    EXPECT_THROW(BuildEqualsClause(bad, "A"), EInvalidFieldName) << bad;
  }
  // An empty name raises a different error from a malformed one.
  EXPECT_THROW(BuildOrClause("", {"A"}), EAssertionFailed);
}

TEST(ConfigTexts, SplitJoinAndPaths) {
  struct Case {
    const char* text;
    // A delimiter at the end adds no empty item, so "a," gives one item, but a leading or doubled
    // delimiter does.
    Strings expected;
  } splits[] = {{"a, b,,c", {"a", "b", "", "c"}}, {"a,", {"a"}}, {"", {}}, {",a", {"", "a"}}};
  for (const auto& c : splits) {
    // The old item must be gone afterwards: the split replaces the list and does not append to it.
    Strings got{"stale"};
    SplitToStrings(got, c.text, ",");
    EXPECT_EQ(got, c.expected) << c.text;
  }
  Strings two;
  // Each character of the delimiter text splits on its own; ";|" is not one two-character mark.
  SplitToStrings(two, "a;b|c", ";|");
  EXPECT_EQ(two, (Strings{"a", "b", "c"}));
  // Items are trimmed before joining, and an empty last item still gets its comma.
  EXPECT_EQ(JoinStrings({" a", "b ", ""}, ','), "a,b,");

  struct Path {
    const char* text;
    Strings expected;
  } paths[] = {{"Server/Port[Live]", {"Name:Server", "Name:Port", "Qualifier:Live"}},
               {"", {}},
               {" / a [ q ] b", {"Name:a", "Qualifier:q", "Name:b"}}};
  // Text in square brackets becomes a Qualifier item and the text between slashes a Name item.
  // Blanks around either are dropped, and an empty name before a leading slash is skipped.
  for (const auto& c : paths) {
    TConfigList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Items(), c.expected) << c.text;
  }
}

class FileListTest : public test::TempFolderTest {};

TEST_F(FileListTest, NamesOfEveryPatternSortedAndOnce) {
  for (const char* name : {"b.hl7", "A.HL7", "c.oru", "d.txt", ".hidden.hl7"}) WriteFile(Path(name), "x");
  std::filesystem::create_directories(Path("sub.hl7"));
  TFileList list;
  EXPECT_EQ(list.Mask(), "*.*");
  EXPECT_EQ(list.FileType(), FileTypeOf(ftNormal));
  list.SetDirectory(dir_.string());
  // Patterns ignore case, so "*.hl7" finds A.HL7. The name b.hl7 fits both the first and the third
  // pattern but may be listed only once.
  list.SetMask("*.hl7;*.oru;b.*");
  list.ReadFileNames();
  EXPECT_EQ(list.Strings(), (Strings{"A.HL7", "b.hl7", "c.oru"}));
  // Hidden files and directories appear only when their bits are set in the file type. Each
  // ReadFileNames call starts the list anew.
  list.SetFileType(FileTypeOf(ftNormal) | FileTypeOf(ftHidden) | FileTypeOf(ftDirectory));
  list.ReadFileNames();
  EXPECT_EQ(list.Strings(), (Strings{".hidden.hl7", "A.HL7", "b.hl7", "c.oru", "sub.hl7"}));
  list.SetMask("*.*");
  list.SetFileType(FileTypeOf(ftNormal));
  list.ReadFileNames();
  EXPECT_EQ(list.Strings(), (Strings{"A.HL7", "b.hl7", "c.oru", "d.txt"}));
}

TEST_F(FileListTest, ADirectoryIsRequired) {
  TFileList list;
  // A directory of blanks counts as not set.
  list.SetDirectory("  ");
  try {
    list.ReadFileNames();
    ADD_FAILURE() << "no error";
  } catch (const EFileListDirectoryNotSet& e) {
    EXPECT_STREQ(e.what(), "Directory must be set on TFileList before ReadFileNames");
  }
}

// A tab fills up to the next multiple of eight and adds at least one blank: after "ab" it adds
// six, after eight characters a full eight. Columns count characters, not UTF-8 bytes.
TEST(FormatStringList, TabsExpandToStopsOfEightColumns) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{"ab\tc", "ab      c"},
               {"\tx", "        x"},
               {"12345678\ty", "12345678        y"},
               {"\xC3\xA9\tz", "\xC3\xA9       z"},  // one character, seven blanks
               {"plain", "plain"}};
  for (const auto& c : cases) {
    TFormatStringList list;
    list.AddLine(c.text);
    EXPECT_EQ(list.Lines().at(0).Text, c.expected) << c.text;
  }
  TFormatStringList list;
  list.SetTextExpanded("a\tb\r\nc\n");
  // The text ends in a line break, so an empty third line follows "c".
  ASSERT_EQ(list.Lines().size(), 3u);
  EXPECT_EQ(list.Lines()[0].Text, "a       b");
  EXPECT_EQ(list.Lines()[1].Text, "c");
  EXPECT_EQ(list.Lines()[2].Text, "");
  EXPECT_EQ(list.GetTextTrimmed(), "a       b\r\nc\r\n");
}

// Names are matched without regard to case, and a missing name yields the default. Decoding runs
// twice, so %2541 becomes %41 and then A. An ampersand inside double quotes does not end the
// value.
TEST(ListValues, QueryStringValuesAreDecoded) {
  struct Case {
    const char* text;
    const char* name;
    bool found;
    const char* value;
  } cases[] = {{"a=1&b=x%20y", "b", true, "x y"},
               {"a=1&b=x%20y", "c", false, "default"},
               {"a=1&B=2", "b", true, "2"},
               {"v=%2541", "v", true, "A"},  // decoded twice
               {"v=a+b", "v", true, "a b"},
               {"q=\"x&y\"&r=1", "q", true, "\"x&y\""}};
  for (const auto& c : cases) {
    std::string value;
    EXPECT_EQ(GetListValue(c.text, c.name, "default", value, false), c.found) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::string value;
  // With the last argument true the surrounding quotes are removed; the ampersand between them
  // still belongs to the value.
  GetListValue("q=\"x&y\"", "q", "", value, true);
  EXPECT_EQ(value, "x&y");
  EXPECT_THROW(GetListValue("v=%zz", "v", "", value, false), EConvertError);
  EXPECT_THROW(GetListValue("v=%2", "v", "", value, false), EConvertError);
  Strings list;
  // The empty pair between the two ampersands is dropped, and values are decoded as they are
  // listed.
  ParseNameValueList("a=1&&b=%41", list, false);
  EXPECT_EQ(list, (Strings{"a=1", "b=A"}));
}

TEST(Rectangles, CentreFitAndStretch) {
  EXPECT_EQ(CenterRect({0, 0, 100, 50}, 20, 10), (TRect{40, 20, 60, 30}));
  // An odd remainder is rounded down: the 11 wide area leaves 7 beside a width of 4, so the offset
  // is 3 and the left edge 13.
  EXPECT_EQ(CenterRect({10, 10, 21, 21}, 4, 4), (TRect{13, 13, 17, 17}));
  const TRect bounds{0, 0, 800, 600};
  struct Case {
    // A rectangle that fits is moved without changing its size, as when -50..150 becomes 0..200.
    // Only one larger than the bounds is cut, as with the 1010 wide row that ends up 800 wide.
    TRect in, out;
  } fits[] = {{{-50, -20, 150, 80}, {0, 0, 200, 100}},
              {{700, 550, 900, 650}, {600, 500, 800, 600}},
              {{100, 100, 200, 200}, {100, 100, 200, 200}},
              {{-10, 0, 1000, 100}, {0, 0, 800, 100}}};
  for (const auto& c : fits) EXPECT_EQ(FitRectIntoRect(bounds, c.in), c.out);

  // The stretched column gets what the others leave, here 400 - 100 - 120 = 180, and its own old
  // width of 10 plays no part. An index of -1 means the last column. In the next case only 20 is
  // left, so the minimum of 50 applies.
  EXPECT_EQ(StretchedColumnWidth(400, {100, 120, 10}, -1, 50), 180);
  EXPECT_EQ(StretchedColumnWidth(400, {200, 180, 10}, -1, 50), 50);
  EXPECT_EQ(StretchedColumnWidth(400, {100, 10, 120}, 1, 50), 180);
  EXPECT_THROW(StretchedColumnWidth(400, {}, -1, 50), EAssertionFailed);
  EXPECT_THROW(StretchedColumnWidth(400, {100}, 1, 50), EAssertionFailed);
}

}  // namespace
}  // namespace qv
