/*
 * Checks how RTF paragraphs and tables become plain text lines. Text and control words are fed
 * into a paragraph or table, which is then rendered through a section list or straight into a
 * string buffer, and the exact characters are compared, padding and CR LF included. Small helpers
 * build the items in one call. A section list takes ownership of what is added, so a test that
 * inspects an item afterwards takes a raw pointer before the move or renders the item itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "report/rtf_section_list.h"
#include "report/rtf_table.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// The alignment is set before the text is added, and the text goes in as kind 0. The default width
// of 80 matches the width that right and centred lines are padded to.
std::unique_ptr<TRTFParagraph> Paragraph(const std::string& text, uint8_t align = 0, int32_t width = 80) {
  auto p = std::make_unique<TRTFParagraph>(width);
  p->SetAlign(align);
  p->AddText(text, 0);
  return p;
}

// The list lives only for this call and takes the item with it, so nothing can be asked of the
// item afterwards. Tests that need its widths or rows render it another way.
std::string RenderOne(std::unique_ptr<TRTFSectionItem> item) {
  TRTFSectionList list;
  list.Add(std::move(item));
  return list.Render();
}

TEST(RTFSqueeze, DropsBlanksOrFails) {
  // The squeezed text comes back through an out parameter and the paragraph is const, so one
  // object serves all the cases.
  const TRTFParagraph p(80);
  const struct {
    const char* text;
    int width;
    bool fits;
    const char* result;
  } cases[] = {
      {"a  b", 3, true, "a b"},
      {"abcd", 3, false, ""},
      {"abc", 3, true, "abc"},
      {"a b   ", 3, true, "a b"},           // trailing blanks go first
      {"  ab cd", 5, true, "ab cd"},        // then leading ones
      {"a__b  c", 5, true, "a_b c"},        // underscores are blanks too
      {"\x02" "ab\x03  ", 3, true, "\x02" "ab\x03"},  // markers take no room
      {"ab  cd  ef", 8, true, "ab cd ef"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case: when the text does not fit, the result is expected to be
    // empty, and a leftover from the case before would blur that.
    std::string out;
    EXPECT_EQ(p.Squeeze(c.text, c.width, out), c.fits) << c.text;
    EXPECT_EQ(out, c.result) << c.text;
  }
}

TEST(RTFParagraph, ContentAndWidths) {
  TRTFParagraph bold(80);
  // A lone marker counts as content although it moves the column nowhere, whereas a paragraph of
  // blanks, tabs and line ends has none.
  bold.AddText("\x02", 1);
  EXPECT_TRUE(bold.HasContent());
  EXPECT_EQ(bold.GetColumn(), 0);
  EXPECT_FALSE(Paragraph(" \t \r\n")->HasContent());
  EXPECT_EQ(bold.VisibleLength("\x02" "ab\x03"), 2);
  TRTFParagraph lines(80);
  // Kind 2 text made of line ends leaves the paragraph's own text empty. Kinds 0, 1 and 2 are
  // accepted in this test, and 3 throws.
  lines.AddText("\r\n\r\n", 2);
  EXPECT_EQ(lines.GetText(), "");
  EXPECT_THROW(lines.AddText("x", 3), EHL7Exception);
}

TEST(RTFParagraph, AlignmentAtTheLineWidth) {
  // Right and centre use 80 also where lines are not wrapped.
  for (int32_t width : {80, INT_MAX}) {
    // Right alignment pads only on the left: 80 - 5 = 75 blanks. Centring pads both sides, (80 -
    // 10) / 2 = 35 each, so a centred line has trailing blanks while a left-aligned one ends with
    // its text.
    EXPECT_EQ(RenderOne(Paragraph("abcde", 1, width)), std::string(75, ' ') + "abcde\r\n") << width;
    EXPECT_EQ(RenderOne(Paragraph("0123456789", 2, width)),
              std::string(35, ' ') + "0123456789" + std::string(35, ' ') + "\r\n")
        << width;
  }
  EXPECT_EQ(RenderOne(Paragraph("left")), "left\r\n");
  EXPECT_THROW(RenderOne(Paragraph("x", 7)), EHL7Exception);
}

TEST(RTFParagraph, ALeftLineTooLongToSqueezeCountsAsTwo) {
  // Four characters for a width of 3: dropping one of the two blanks makes the text fit, so it
  // takes a single line.
  EXPECT_EQ(RenderOne(Paragraph("a  b", 0, 3)), "a b\r\n");
  // There is no blank to drop, so the text is written whole and an extra line end follows it, as
  // if it had taken two lines. With LineBreak set, as below, that extra line end is left out.
  EXPECT_EQ(RenderOne(Paragraph("abcd", 0, 3)), "abcd\r\n\r\n");
  auto broken = Paragraph("abcd", 0, 3);
  broken->LineBreak = true;
  EXPECT_EQ(RenderOne(std::move(broken)), "abcd\r\n");
}

TEST(RTFSectionList, AtMostThreeEmptyParagraphsInARow) {
  TRTFSectionList list;
  list.Add(Paragraph(""));
  list.Add(Paragraph("one"));
  // Of these five only three are written: "one" has its own line end and three more follow before
  // "two". Empty paragraphs at the very start and end produce nothing.
  for (int i = 0; i < 5; ++i) list.Add(Paragraph(""));
  list.Add(Paragraph("two"));
  list.Add(Paragraph("  "));
  EXPECT_EQ(list.Render(), "one\r\n\r\n\r\n\r\ntwo\r\n");
  // Rendering skips empty paragraphs but does not remove them: 1 + 1 + 5 + 1 + 1 = 9 are still in
  // the list.
  EXPECT_EQ(list.Count(), 9);
  TRTFSectionList none;
  none.Add(Paragraph(""));
  EXPECT_EQ(none.Render(), "");
}

TEST(RTFTabs, DefaultAndExplicitStops) {
  TRTFParagraph p(80);
  p.AddText("ab", 0);
  // The first default stop is column 5, so "ab" gets three blanks; the second tab goes on to
  // column 10.
  p.HandleControlWord("tab", "");
  EXPECT_EQ(p.GetText(), "ab   ");
  p.HandleControlWord("tab", "");
  EXPECT_EQ(p.GetColumn(), 10);
  // A false result tells the caller that the word was not handled: cells mean nothing to a plain
  // paragraph.
  EXPECT_FALSE(p.HandleControlWord("cell", ""));

  // The manager is held by reference from both the test and the paragraph, so it can still be
  // queried after SetTabs.
  auto tabs = MakeRef<TTabManager>();
  tabs->AddTab(1440);
  TRTFParagraph q(80);
  q.SetTabs(tabs);
  q.HandleControlWord("tab", "");
  EXPECT_EQ(q.GetColumn(), 14);
  EXPECT_TRUE(tabs->IsExplicit());
  EXPECT_EQ(tabs->TabTwips(0), 1440);
  // An index beyond the explicit stops falls back to the default grid of (index + 1) x 680, here
  // 2040, even though the one explicit stop is 1440. A negative index is a caller's error and
  // throws.
  EXPECT_EQ(tabs->TabTwips(2), 3 * 680);
  EXPECT_THROW(tabs->TabColumn(-1), std::logic_error);
  // Loaded stops are replaced by the next one added.
  auto copy = MakeRef<TTabManager>();
  copy->LoadFrom(*tabs);
  EXPECT_EQ(copy->Count(), 1);
  // The count stays at 1 because the new stop replaces the loaded one instead of joining it. The
  // sign is dropped, so -720 is kept as 720.
  copy->AddTab(-720);
  EXPECT_EQ(copy->Count(), 1);
  EXPECT_EQ(copy->TabTwips(0), 720);
}

TEST(RTFTabs, ATabBehindTheTextTakesBlanksBack) {
  TRTFParagraph p(80);
  // The tab cannot move back to column 5, so it removes trailing blanks until one is left: 10
  // columns become 8. Without a trailing blank, as in the second paragraph, one is added, so the
  // words on both sides stay apart.
  p.AddText("abcdefg   ", 0);  // column 10, past the first stop at 5
  p.HandleControlWord("tab", "");
  EXPECT_EQ(p.GetText(), "abcdefg ");
  EXPECT_EQ(p.GetColumn(), 8);
  TRTFParagraph q(80);
  q.AddText("abcdefgh", 0);  // no blank at all: unchanged but one
  q.HandleControlWord("tab", "");
  EXPECT_EQ(q.GetText(), "abcdefgh ");
}

TEST(RTFTabs, AStopFarOffThePageIsCappedAndFloodsAreBounded) {
  auto tabs = MakeRef<TTabManager>();
  tabs->AddTab(2000000000);
  EXPECT_EQ(tabs->TabColumn(0), TTabManager::MaxTabColumn);
  // The smallest 64-bit value has no positive counterpart, so dropping its sign by plain negation
  // would overflow. The test needs this call to return normally.
  tabs->AddTab(INT64_MIN);
  // With the two stops above this makes 1002 calls, yet the count ends at MaxStops.
  for (int i = 1; i <= 1000; ++i) tabs->AddTab(i * 10);
  EXPECT_EQ(tabs->Count(), TTabManager::MaxStops);
  // Many tabs behind a long text: edited in place, not copied per tab.
  TRTFParagraph p(80);
  p.AddText(std::string(200000, 'x'), 0);
  // The first tab adds one blank and the others leave it at one, hence 200001 characters. Copying
  // the text for each tab would move about 4 thousand million bytes, which would show as a very
  // slow test.
  for (int i = 0; i < 20000; ++i) p.HandleControlWord("tab", "");
  EXPECT_EQ(p.GetText().size(), 200001u);
}

// A table whose rows are given as cells.
std::unique_ptr<TRTFTable> Table(const std::vector<std::vector<std::string>>& rows, int32_t width = 80) {
  // A new table already has a cell ready in its first row, so text can be added before any control
  // word.
  auto t = std::make_unique<TRTFTable>(width);
  bool firstRow = true;
  for (const auto& row : rows) {
    if (!firstRow) t->HandleControlWord("row", "");
    bool firstCell = true;
    for (const auto& cell : row) {
      // Only the very first cell goes without a "cell" word; the first cell of a later row needs
      // one. {{a, b}, {c}} is sent as a, cell, b, row, cell, c.
      if (!firstCell || !firstRow) t->HandleControlWord("cell", "");
      t->AddText(cell, 0);
      firstCell = false;
    }
    firstRow = false;
  }
  return t;
}

TEST(RTFTable, NaturalWidthsFillTheLine) {
  auto t = Table({{std::string(20, 'a'), std::string(28, 'b')}});  // 20 + 28 + 2 = 50
  TRTFSectionList list;
  // Taken before the move, since the unique_ptr is empty after it. The pointer stays good as long
  // as the list lives.
  TRTFTable* table = t.get();
  list.Add(std::move(t));
  const std::string text = list.Render();
  // Each column costs one more character for the blank behind it. The 30 characters left of the
  // line go to the last column: 28 + 30 = 58, and 20 + 1 + 58 + 1 = 80.
  EXPECT_EQ(table->GetNaturalWidths(), (std::vector<int32_t>{20, 58}));
  EXPECT_EQ(text, std::string(20, 'a') + " " + std::string(28, 'b') + std::string(31, ' ') + "\r\n");
}

// What has to fit is the sum of the columns plus one blank for each. {25, 25, 25, 25} needs 104 in
// 80, so each gives 6 and becomes 19. A column's cut is not always exact: {35, 60} in 70 ends as
// 23 + 40 + 2 = 65, less than the line allows.
TEST(RTFTable, WideColumnsNarrow) {
  const struct {
    std::vector<int32_t> natural;
    int32_t width;
    std::vector<int32_t> fitted;
  } cases[] = {
      {{95}, 91, {90}},                 // the first pass cuts 95 to 90
      {{95}, 80, {79}},                 // and the next takes the rest
      {{35, 40}, 70, {28, 40}},         // 35 loses no more than the excess
      {{35, 60}, 70, {23, 40}},         // and at most 12
      {{25, 25, 25, 25}, 80, {19, 19, 19, 19}},  // columns of 6 to 30 narrow too
      {{8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, 80, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
      {{3, 3, 100}, 50, {3, 3, 41}},
      {{2, 2, 2}, 4, {2, 2, 2}},        // nothing can narrow: left as it is
  };
  for (const auto& c : cases) {
    std::vector<std::string> row;
    // A cell of w letters without blanks has a natural width of exactly w, since there is nothing
    // to squeeze out.
    for (int32_t w : c.natural) row.push_back(std::string(static_cast<size_t>(w), 'x'));
    auto t = Table({row}, c.width);
    TStringBuffer out(100, 100);
    TRTFSectionList list;
    // Rendered straight from the test's own pointer, with an empty list as argument, and before
    // the widths are read, so that they are those of the finished layout.
    t->Render(out, list, 0);
    EXPECT_EQ(t->GetWidths(), c.fitted) << c.natural.size() << " columns in " << c.width;
  }
}

// A break keeps its blank or comma at the end of the upper line: "abcdefghij1 " is exactly 12
// long. Width 0 and empty text both give one empty line, not an empty list, so a cell has at least
// one line in these cases.
TEST(RTFTable, CellsWrapAtBlanksAndPunctuation) {
  const TRTFTable t(80);
  const struct {
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcdefghij1 34567", 12, {"abcdefghij1 ", "34567"}},
      {"abcdefghijklmnop", 5, {"abcde", "fghij", "klmno", "p"}},  // no break: cut at the width
      {"aaaaaaa,bbbbbbb", 8, {"aaaaaaa,", "bbbbbbb"}},
      {"ab  cd", 5, {"ab cd"}},  // squeezed, not wrapped
      {"anything", 0, {""}},
      {"", 4, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(t.Wrap(c.text, c.width), c.lines) << c.text;
  // A blind cut keeps a UTF-8 character whole.
  EXPECT_EQ(t.Wrap("abcd\xC3\xA9" "fghij", 5), (std::vector<std::string>{"abcd", "\xC3\xA9" "fgh", "ij"}));
}

TEST(RTFTable, AWrappedCellMatchesSqueezingEveryRest) {
  // The linear fit test against the plain one, over texts of blanks,
  // markers and letters.
  const TRTFTable t(80);
  // Single-byte characters only, so the plain version below can do without the rule for UTF-8. The
  // underscore is a blank for squeezing but no place to break.
  const char alphabet[] = {'a', ' ', '_', '\x02', '\x03', ',', 'b'};
  // A fixed seed gives the same 300 texts in every run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition.
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 60;
    for (int i = 0; i < length; ++i) text += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % 7];
    const int32_t width = 1 + static_cast<int32_t>(((seed = seed * 1103515245u + 12345u) >> 16) % 12);
    std::vector<std::string> expected;
    std::string rest = text;
    // The plain method: squeeze the whole rest, and if that fails, cut off one line and try again.
    // It reads the rest anew for each line, which is slow on long text but easy to follow. The cut
    // is at least 1, so the rest shrinks and the loop ends.
    for (;;) {
      std::string squeezed;
      if (t.Squeeze(rest, width, squeezed)) {
        expected.push_back(squeezed);
        break;
      }
      size_t cut = static_cast<size_t>(width);
      // Looks backwards for a break in roughly the last third of the line: for width 12 it tries
      // 12 down to 9, since 12 * 7 / 10 + 1 is 9. If none is found the cut stays at the full
      // width. The index stays inside the text because a rest no longer than the width would have
      // fitted.
      for (size_t pos = cut; pos >= static_cast<size_t>(width) * 7 / 10 + 1; --pos)
        if (rest[pos - 1] == ' ' || rest[pos - 1] == ',' || rest[pos - 1] == '-' || rest[pos - 1] == '.') {
          cut = pos;
          break;
        }
      expected.push_back(rest.substr(0, cut));
      rest = rest.substr(cut);
    }
    EXPECT_EQ(t.Wrap(text, width), expected) << '"' << text << "\" in " << width;
  }
}

TEST(RTFTable, RowsCellsAndAlignment) {
  auto t = std::make_unique<TRTFTable>(80);
  t->AddText("name", 0);
  t->HandleControlWord("cell", "");
  // Set after the "cell" word, so it applies to the second cell; "name" stays on the left.
  t->SetAlign(1);
  t->AddText("abc", 0);
  TRTFTable* table = t.get();
  table->HandleControlWord("row", "");
  // A later row that begins with a cell end: the next text moves into its first cell.
  table->HandleControlWord("cell", "");
  table->AddText("x", 0);
  EXPECT_EQ(table->GetRows()[1].size(), 1u);
  EXPECT_EQ(table->GetRows()[0][0].Text, "name");
  TStringBuffer out(100, 100);
  TRTFSectionList list;
  // Natural widths 4 and 3; the last column takes the rest of the line (74).
  table->Render(out, list, 0);
  const std::string text = out.CopyText();
  // Four letters and a blank, 71 blanks of padding, "abc" and its blank make 80 characters; with
  // CR LF that is 82, where the second row starts.
  EXPECT_EQ(text.substr(0, 82), "name " + std::string(71, ' ') + "abc \r\n");
  // The second row has one cell, so its line ends after the first column, 4 + 1 characters, and is
  // not filled up to 80.
  EXPECT_EQ(text.substr(82), "x    \r\n");
}

TEST(RTFTable, OnlyTheFirstRowKeepsALeadingEmptyCell) {
  auto t = std::make_unique<TRTFTable>(80);
  t->HandleControlWord("cell", "");  // ends the first row's ready cell
  t->AddText("a", 0);
  t->HandleControlWord("row", "");
  t->HandleControlWord("cell", "");  // a later row's first cell
  t->AddText("b", 0);
  // ASSERT, not EXPECT, because the next lines index into the row and would read past its end if
  // it were shorter.
  ASSERT_EQ(t->GetRows()[0].size(), 2u);
  EXPECT_EQ(t->GetRows()[0][0].Text, "");
  EXPECT_EQ(t->GetRows()[0][1].Text, "a");
  ASSERT_EQ(t->GetRows()[1].size(), 1u);
  EXPECT_EQ(t->GetRows()[1][0].Text, "b");
}

TEST(RTFTable, ARightAlignedCellIsPaddedOnTheLeft) {
  auto t = Table({{"abc"}}, 11);  // natural 3 + 1, widened to a column of 10
  // The alignment also takes effect on a cell whose text is already there. The 10 columns hold 7
  // blanks and "abc", and the separating blank still follows.
  t->SetAlign(1);
  TStringBuffer out(100, 100);
  TRTFSectionList list;
  t->Render(out, list, 0);
  EXPECT_EQ(out.CopyText(), std::string(7, ' ') + "abc" + " " + "\r\n");
}

TEST(RTFTable, ACellOfTwoParagraphsTakesTheLinesOfBoth) {
  auto t = std::make_unique<TRTFTable>(20);
  t->AddText("  first part  ", 0);
  t->HandleControlWord("par", "");
  t->AddText("second", 0);
  t->HandleControlWord("cell", "");
  t->AddText("z", 0);
  TStringBuffer out(100, 100);
  TRTFSectionList list;
  t->Render(out, list, 0);
  // Blanks around each paragraph are trimmed and each paragraph ends with CR LF in the stored
  // text. The column is therefore as wide as its longest line, 10, and the last column gets 20 -
  // 10 - 2 = 8.
  EXPECT_EQ(t->GetRows()[0][0].Text, "first part\r\nsecond\r\n");
  EXPECT_EQ(out.CopyText(), "first part z" + std::string(8, ' ') + "\r\nsecond" + std::string(14, ' ') + "\r\n");
}

TEST(RTFTable, SpecialTabsLineUpWithTheRowsAbove) {
  auto t = std::make_unique<TRTFTable>(80);
  t->HandleControlWord("specialtab", "");  // 1 cell: stop (0 + 1) x 680, cell 1
  t->HandleControlWord("specialtab", "");  // 2 cells: 1360, cell 2
  t->AddText("v", 0);
  t->HandleControlWord("row", "");
  t->HandleControlWord("cell", "");          // one cell
  t->HandleControlWord("specialtab", "");  // 680, found above at column 1
  // The stop is matched by its position, not by counting: 680 was stored for column 1 in the row
  // above, so the new cell becomes column 1 here, and its Tag holds the 680.
  EXPECT_EQ(t->GetRows()[1].size(), 2u);
  EXPECT_EQ(t->GetRows()[1][1].Tag, 680);
  EXPECT_EQ(t->GetRows()[0][2].Text, "v");
}

TEST(RTFTable, AHugeTableIsRefusedNotPadded) {
  // One tall cell in a row of many columns would write every column on every line.
  auto t = std::make_unique<TRTFTable>(80);
  std::string tall;
  for (int i = 0; i < 200000; ++i) tall += "w ";
  t->AddText(tall, 0);
  // Gives 2001 cells. Even at 80 characters a line the 400000 characters of the first would need
  // 5000 lines, so padding each column on each line would mean about ten million pieces.
  for (int i = 0; i < 2000; ++i) t->HandleControlWord("cell", "");
  TStringBuffer out(100, 100);
  TRTFSectionList list;
  EXPECT_THROW(t->Render(out, list, 0), EHL7Exception);
  // The refusal comes before anything is written, so the caller's buffer is not left with half a
  // table.
  EXPECT_EQ(out.Length(), 0);
}

}  // namespace
}  // namespace qv
