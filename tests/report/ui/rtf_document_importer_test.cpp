/*
 * Feeds small RTF strings to the importer and checks the QTextDocument that results: its blocks,
 * character and paragraph formats, tables, line wrapping and measured height. The fixture owns one
 * document that every import within a test writes into, so a test that imports twice also checks
 * that nothing of the earlier text or its settings stays behind. Layout is computed lazily by Qt,
 * so the wrapping checks set a width and force a layout before reading lines. Other cases use very
 * large or truncated input and check that time, table size and the closing note stay as expected.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "qt_test_application.h"
#include "report/ui/rtf_document_importer.h"

namespace qv {
namespace {

class RTFDocumentImporterTest : public ::testing::Test {
 protected:

  // Returns the fixture's own document, not a copy. A later call replaces the content behind
  // references obtained earlier, and blocks or tables taken from it before then must not be used
  // again.
  QTextDocument& Import(const std::string& rtf) {
    TRTFDocumentImporter().Import(rtf, doc_);
    return doc_;
  }

  // Looks only at direct children of the root frame, so a table nested in a cell is not found.
  // Returns null when there is none, hence the ASSERT_NE in the callers.
  static QTextTable* FirstTable(QTextDocument& doc) {
    for (QTextFrame* f : doc.rootFrame()->childFrames())
      if (auto* t = qobject_cast<QTextTable*>(f)) return t;
    return nullptr;
  }

  // Selects from the first to the last cursor position of the cell, so all its paragraphs are
  // included. selectedText() gives a paragraph break as QChar::ParagraphSeparator, not as a
  // newline.
  static QString CellText(QTextTable* t, int row, int column) {
    QTextCursor c = t->cellAt(row, column).firstCursorPosition();
    c.setPosition(t->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
  }

  // Masks out the vertical and other alignment bits, so the result can be compared with a single
  // horizontal flag.
  static int HAlign(const QTextBlockFormat& f) { return static_cast<int>(f.alignment() & Qt::AlignHorizontal_Mask); }

  QTextDocument doc_;
};

TEST_F(RTFDocumentImporterTest, BoldTextInOneBlock) {
  // One space after a control word is its delimiter and not text. Of the two spaces after \b0 the
  // first is consumed and the second opens " plain".
  QTextDocument& doc = Import("{\\rtf1 \\b Bold\\b0  plain\\par}");
  ASSERT_EQ(doc.blockCount(), 1);
  const QTextBlock block = doc.firstBlock();
  EXPECT_EQ(block.text(), "Bold plain");
  QTextBlock::iterator it = block.begin();
  ASSERT_FALSE(it.atEnd());
  EXPECT_EQ(it.fragment().text(), "Bold");
  EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Bold);
  ++it;
  ASSERT_FALSE(it.atEnd());
  EXPECT_EQ(it.fragment().text(), " plain");
  EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(RTFDocumentImporterTest, ParagraphsAlignmentItalicAndTabs) {
  // Three \par marks end "Centred", the tabbed line and an empty paragraph, and the text after
  // them makes the fourth block. \line breaks the line inside that block, so it adds none.
  QTextDocument& doc = Import(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc Centred\\par\\pard\\tx1440 a\\tab b\\par\\par "
      "{\\i slanted} caf\\'e9\\line end}");
  ASSERT_EQ(doc.blockCount(), 4);
  QTextBlock b = doc.firstBlock();
  EXPECT_EQ(b.text(), "Centred");
  EXPECT_EQ(HAlign(b.blockFormat()), static_cast<int>(Qt::AlignHCenter));
  b = b.next();
  EXPECT_EQ(b.text(), "a\tb");
  // \pard has reset the paragraph format, so the centring of the first paragraph must not carry
  // over.
  EXPECT_NE(HAlign(b.blockFormat()), static_cast<int>(Qt::AlignHCenter));
  ASSERT_EQ(b.blockFormat().tabPositions().size(), 1);
  // RTF measures in twips, 1440 to the inch; at 96 units to the inch \tx1440 becomes 96.
  EXPECT_DOUBLE_EQ(b.blockFormat().tabPositions()[0].position, 96.0);
  b = b.next();
  EXPECT_EQ(b.text(), "");
  b = b.next();
  EXPECT_EQ(b.text(), QString::fromUtf8("slanted caf\xC3\xA9") + QChar::LineSeparator + "end");
  EXPECT_TRUE(b.begin().fragment().charFormat().fontItalic());
}

TEST_F(RTFDocumentImporterTest, TablesWithTheirRowsAndCells) {
  QTextDocument& doc = Import(
      "{\\rtf1 Before\\par"
      "\\trowd\\cellx2000\\cellx4000\\pard\\intbl {\\b Name}\\cell\\pard\\intbl Value\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl\\qr b\\par c\\cell\\row"
      "\\pard After\\par}");
  QTextTable* t = FirstTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rows(), 2);
  EXPECT_EQ(t->columns(), 2);
  EXPECT_EQ(CellText(t, 0, 0), "Name");
  EXPECT_EQ(CellText(t, 0, 1), "Value");
  EXPECT_EQ(CellText(t, 1, 0), "a");
  // \par inside a cell starts a second paragraph in that cell, and neither ends the cell nor the
  // row.
  EXPECT_EQ(CellText(t, 1, 1), QString("b") + QChar::ParagraphSeparator + "c");
  EXPECT_EQ(HAlign(t->cellAt(1, 1).firstCursorPosition().blockFormat()), static_cast<int>(Qt::AlignRight));
  EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat().fontWeight(),
            QFont::Bold);
  EXPECT_EQ(doc.firstBlock().text(), "Before");
  EXPECT_EQ(doc.firstBlock().next().text(), "Name");  // no empty paragraph before the table
  EXPECT_EQ(doc.lastBlock().text(), "After");
}

TEST_F(RTFDocumentImporterTest, HostileTablesStayBounded) {
  std::string rtf = "{\\rtf1\\trowd\\pard\\intbl x";
  for (int i = 0; i < 5000; ++i) rtf += "\\cell y";
  rtf += "\\row";
  for (int i = 0; i < 200; ++i) rtf += "\\trowd\\intbl z\\cell\\row";
  // The huge \tx number does not fit an integer and must not disturb the text after it. Together
  // with the first brace 50001 groups are opened and one is closed, which leaves the 50000 named
  // in the note.
  rtf += "\\pard" + std::string(50000, '{') + "\\tx99999999999999999999 deep}";
  QTextDocument& doc = Import(rtf);
  QTextTable* t = FirstTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->columns(), TRTFDocumentImporter::MaxColumns);
  // The first wide row plus the 200 short ones; cells beyond MaxColumns in the first row add no
  // further columns.
  EXPECT_EQ(t->rows(), 201);
  // 50,000 groups are never closed: the text was cut short after "deep".
  EXPECT_EQ(doc.lastBlock().previous().text(), "deep");
  EXPECT_EQ(doc.lastBlock().text(), "[The rich text ends inside 50000 open groups: it was cut short]");
}

TEST_F(RTFDocumentImporterTest, ManyFormatChangesInOneParagraphCostOnePass) {
  // Each run once laid its whole paragraph out again (over a minute for
  // these); the bound only guards against that, far above one pass.
  struct TCase {
    const char* what;
    const char* run;
    int times;
    const char* after;  // what follows the runs
  } cases[] = {
      {"bold switches", "a\\b b\\b0 ", 10000, ""},

      {"italic groups", "{\\i x}y", 10000, ""},
      {"escapes", "\\'e9", 20000, ""},
      {"in a cell", "a\\b b\\b0 ", 10000, "\\cell\\row"},
  };
  for (const TCase& c : cases) {
    // A case with an ending gets a table row opened in front of its runs, so the same runs are
    // also measured inside a cell.
    std::string rtf = std::string("{\\rtf1 ") + (std::string(c.after).empty() ? "" : "\\trowd\\cellx2000\\intbl ");
    for (int i = 0; i < c.times; ++i) rtf += c.run;
    rtf += std::string(c.after) + "}";
    const auto start = std::chrono::steady_clock::now();
    QTextDocument& doc = Import(rtf);
    // Measured within the timed span, so the bound covers laying the text out as well as importing
    // it.
    const double height = RTFDocumentHeight(rtf, 700);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.what;
    EXPECT_GT(height, 0.0) << c.what;
    int bold = 0, fragments = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        ++fragments;
        bold += it.fragment().charFormat().fontWeight() == QFont::Bold;
      }
    // The trailing space in the search keeps \b0 from matching, so this picks the two cases that
    // switch bold on. Each run leaves one plain and one bold fragment: 10000 runs give 10000 bold
    // ones out of 20000.
    if (std::string(c.run).find("\\b ") != std::string::npos) {
      EXPECT_EQ(bold, c.times) << c.what;
      EXPECT_EQ(fragments, 2 * c.times) << c.what;
    }
  }
  EXPECT_EQ(Import("{\\rtf1 a\\b b\\b0 c}").firstBlock().text(), "abc");
}

// A text that ends inside open groups was cut short, and its last value may
// be cut too: the document's last paragraph says so, in plain text, and a
// whole text gets no such line.
TEST_F(RTFDocumentImporterTest, ATextCutInsideOpenGroupsEndsWithANote) {
  // The note counts the groups still open at the end and uses the singular for one. Text in an
  // ignored \* destination is dropped, yet its group still counts. In the last case the leading
  // newline comes from the empty block in front of a table that opens the document.
  const struct {
    const char* rtf;
    const char* plain;
  } cases[] = {
      {"{\\rtf1 Sodium 140}", "Sodium 140"},
      {"{\\rtf1 Sodium 14", "Sodium 14\n[The rich text ends inside 1 open group: it was cut short]"},
      {"{\\rtf1 Sodium 140\\par{\\b Pota",
       "Sodium 140\nPota\n[The rich text ends inside 2 open groups: it was cut short]"},
      {"{\\rtf1 {\\*\\fldinst x", "[The rich text ends inside 2 open groups: it was cut short]"},
      {"{\\rtf1 \\trowd\\cellx1000 \\intbl Na\\cell 14",
       "\nNa\n14\n[The rich text ends inside 1 open group: it was cut short]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    QTextDocument& doc = Import(c.rtf);
    EXPECT_EQ(doc.toPlainText().toStdString(), c.plain);
    const QTextBlock last = doc.lastBlock();
    // The third case is cut while bold is still on, so the note must not inherit the format in
    // force where the text stopped.
    EXPECT_EQ(last.charFormat().fontWeight(), QFont::Normal);
    for (auto it = last.begin(); !it.atEnd(); ++it) EXPECT_FALSE(it.fragment().charFormat().font().bold());
  }
  EXPECT_GT(RTFDocumentHeight("{\\rtf1 Sodium 14", 400), RTFDocumentHeight("{\\rtf1 Sodium 14}", 400));
}

// Where each line of the first paragraph laid out at a width starts.
std::vector<int> LineStarts(QTextDocument& doc, double width) {
  // Lines exist only after a layout, and size() forces one at the new width. The starts are
  // offsets within the block, so they can index the block's text directly.
  doc.setTextWidth(width);
  doc.size();  // laid out
  std::vector<int> starts;
  QTextLayout* layout = doc.firstBlock().layout();
  for (int i = 0; i < layout->lineCount(); ++i) starts.push_back(layout->lineAt(i).textStart());
  return starts;
}

// A paragraph that is one "word" longer than any real one, with a format
// change every character, keeps its text and formats and is wrapped to the
// width anywhere (Qt lays it out so in linear time); a text read after it
// into the same document wraps between its words again.
TEST_F(RTFDocumentImporterTest, AnUnbrokenRunKeepsItsTextAndFormatsAndWrapsAnywhere) {
  std::string rtf = "{\\rtf1 ";
  // Both spaces in the run only end control words, so the text is "abab..." with no place to break
  // between words: 5000 runs give 10000 characters.
  for (int i = 0; i < 5000; ++i) rtf += "a\\b b\\b0 ";
  QTextDocument& doc = Import(rtf + "}");
  const QString text = doc.firstBlock().text();
  ASSERT_EQ(text.size(), 10000);
  EXPECT_EQ(doc.blockCount(), 1);
  int at = 0;
  for (auto it = doc.firstBlock().begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    // Fragments must follow each other without a gap, each one character long, with even positions
    // plain and odd ones bold.
    ASSERT_EQ(f.position(), at);
    ASSERT_EQ(f.length(), 1) << at;
    EXPECT_EQ(f.text(), at % 2 ? "b" : "a");
    EXPECT_EQ(f.charFormat().fontWeight(), at % 2 ? QFont::Bold : QFont::Normal) << at;
    ++at;
  }
  EXPECT_EQ(at, 10000);
  const std::vector<int> unbroken = LineStarts(doc, 300);
  EXPECT_GT(unbroken.size(), 20u);
  for (size_t i = 0; i < unbroken.size(); ++i) {
    const QTextLine line = doc.firstBlock().layout()->lineAt(static_cast<int>(i));
    // The half unit allows for rounding in the measured width.
    EXPECT_LE(line.naturalTextWidth(), 300.5) << i;
  }
  // Both texts go into the document that just held the unbroken run, so a wrap mode left over from
  // it would show here. The second begins in bold, which covers a format change at the very start.
  for (const char* ordinary : {"{\\rtf1 ", "{\\rtf1 \\b "}) {
    std::string words = ordinary;
    for (int i = 0; i < 400; ++i) words += "word" + std::to_string(i) + " ";
    Import(words + "}");
    const QString plain = doc.firstBlock().text();
    const std::vector<int> starts = LineStarts(doc, 300);
    EXPECT_GT(starts.size(), 5u) << ordinary;
    // A line may begin only at the start of the text or right after a space; any other start means
    // a word was split.
    for (int start : starts) EXPECT_TRUE(start == 0 || plain[start - 1] == ' ') << ordinary << " at " << start;
  }
}

TEST_F(RTFDocumentImporterTest, TheHeightGrowsWithTheText) {
  const double one = RTFDocumentHeight("{\\rtf1 line\\par}", 400);
  const double three = RTFDocumentHeight("{\\rtf1 line\\par line\\par line\\par}", 400);
  EXPECT_GT(one, 0.0);
  // Three lines need not measure exactly three times one, so only more than double is required.
  EXPECT_GT(three, 2 * one);
  // A document imported again starts afresh.
  Import("{\\rtf1 first}");
  QTextDocument& doc = Import("{\\rtf1 second}");
  EXPECT_EQ(doc.toPlainText(), "second");
}

}  // namespace
}  // namespace qv
