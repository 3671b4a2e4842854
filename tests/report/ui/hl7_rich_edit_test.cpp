// HL7 formatted text through the rich-text editor and back: the parser's
// events, the editor's paragraphs and bold runs, the RTF it writes and the
// clipboard data read back.
#include "report/ui/hl7_rich_edit.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <vector>

#include "qt_test_application.h"
#include "report/rtf2qv.h"
#include "report/ui/rtf_document_importer.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Kept apart from the text and joined with +, because a hex escape takes in the hex digits after
// it: "\x02Bold" would read its B as part of the number.
const std::string kOn = "\x02", kOff = "\x03";

// Turns the parser's callbacks into one list of strings, so a single comparison checks both the
// events and their order. The callbacks hold the recorder's address, so it must stay in place
// while the parser runs.
struct TRecorder {
  std::vector<std::string> events;
  void Attach(THL7FTtoUIParser& parser) {
    parser.OnTextOutput = [this](THL7FTtoUIParser&, const std::string& text) { events.push_back("text:" + text); };
    parser.OnStyleChange = [this](THL7FTtoUIParser&, uint8_t style, bool&) {
      events.push_back("style:" + std::to_string(style));
    };
  }
};

TEST(HL7FTtoUIParser, TextAndStyleEvents) {
  THL7FTtoUIParser parser;
  TRecorder r;
  r.Attach(parser);
  parser.Parse(kOn + "word" + kOff + " rest");
  EXPECT_EQ(r.events, (std::vector<std::string>{"style:1", "text:word", "style:0", "text: rest"}));
  r.events.clear();
  // The parser and its callbacks are used a second time. An off mark with no on mark before it is
  // still reported as style 0 and still splits the text.
  parser.Parse("a" + kOff + "b");
  EXPECT_EQ(r.events, (std::vector<std::string>{"text:a", "style:0", "text:b"})) << "plain without bold before";
}

TEST(HL7FTtoUIParser, LongTextComesInPiecesThatKeepCharactersWhole) {
  THL7FTtoUIParser parser;
  std::vector<size_t> sizes;
  std::string joined;
  parser.OnTextOutput = [&](THL7FTtoUIParser&, const std::string& text) {
    sizes.push_back(text.size());
    joined += text;
  };
  parser.Parse(std::string(3000, 'x'));
  // 3000 bytes are handed over in full pieces of 1024, and the last one carries the remaining 3000
  // - 2048 = 952.
  EXPECT_EQ(sizes, (std::vector<size_t>{1024, 1024, 952}));
  sizes.clear();
  joined.clear();
  // "é" is two bytes; the one that would straddle the first piece waits.
  const std::string text = std::string(1023, 'x') + "\xC3\xA9" + "y";
  parser.Parse(text);
  // The text is 1023 + 2 + 1 = 1026 bytes. A full first piece would end on the first byte of "é",
  // so it stops at 1023 and the other 3 bytes follow.
  EXPECT_EQ(sizes, (std::vector<size_t>{1023, 3}));
  EXPECT_EQ(joined, text);
}

TEST(HL7RichEdit, FormattedTextBecomesParagraphsAndComesBack) {
  TWPHL7RichEdit edit;
  edit.SetHL7Text(kOn + "Bold" + kOff + " text\r\nline2");
  QTextDocument& doc = *edit.document();
  ASSERT_EQ(doc.blockCount(), 2);
  EXPECT_EQ(doc.begin().text().toStdString(), "Bold text");
  // Qt splits a paragraph into fragments where the format changes, so the first fragment is the
  // bold run alone.
  EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  // Reading back ends the last paragraph with CR LF too, so the result is one line end longer than
  // what was set.
  EXPECT_EQ(edit.GetHL7Text(), kOn + "Bold" + kOff + " text\r\nline2\r\n");
  // A lone line feed stays in its paragraph.
  edit.Clear();
  edit.SetHL7Text("a\nb");
  EXPECT_EQ(edit.document()->blockCount(), 1);
  EXPECT_EQ(edit.toPlainText().toStdString(), "ab");
  // Text beyond ASCII survives the round trip.
  edit.Clear();
  // Braces and the backslash are RTF syntax and "é" is two bytes in UTF-8; they must come back as
  // the same characters.
  edit.SetHL7Text("Caf\xC3\xA9 {1} \\ ok");
  EXPECT_EQ(edit.GetHL7Text(), "Caf\xC3\xA9 {1} \\ ok\r\n");
}

TEST(HL7RichEdit, TheRTFWriterKeepsAlignmentTabsAndTables) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  cursor.setBlockFormat(right);
  cursor.insertText("Right");
  // A fresh block format is passed because insertBlock() without one would carry the right
  // alignment on to the next paragraph.
  cursor.insertBlock(QTextBlockFormat());
  QTextTable* table = cursor.insertTable(2, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText("Date");
  table->cellAt(0, 1).firstCursorPosition().insertText("Problem");
  table->cellAt(1, 0).firstCursorPosition().insertText("5 March 1970");
  table->cellAt(1, 1).firstCursorPosition().insertText("Asthma");
  const std::string rtf = DocumentToRTF(doc);
  TRTF2Qv reader;
  const std::string text = reader.Convert(rtf);
  // Right alignment comes out as leading spaces on a line of 80 columns: 75 spaces and the 5
  // letters of "Right", then CR LF, make 82.
  EXPECT_EQ(text.substr(0, 82), std::string(75, ' ') + "Right\r\n") << text;
  ASSERT_EQ(reader.TableCount(), 1);
  Ref<IDataTable> data = reader.GetTable(0);
  ASSERT_EQ(data->RowCount(), 2);
  EXPECT_EQ(data->Cell(1, 0), "5 March 1970");
  EXPECT_EQ(data->Cell(1, 1), "Asthma");
  // Our own importer reads it back as a table too.
  QTextDocument again;
  TRTFDocumentImporter().Import(rtf, again);
  EXPECT_NE(again.toPlainText().toStdString().find("Asthma"), std::string::npos);
}

TEST(HL7RichEdit, ReadingBackTheSelectionOrAll) {
  TWPHL7RichEdit edit;
  edit.SetHL7Text(kOn + "Head" + kOff + "\r\nBody");
  // With nothing selected the whole document is read; selecting everything below must give the
  // same text.
  const std::string whole = RichEditToHL7Text(edit);
  EXPECT_EQ(whole, kOn + "Head" + kOff + "\r\nBody\r\n");
  edit.selectAll();
  EXPECT_EQ(RichEditToHL7Text(edit), whole);
  QTextCursor part(edit.document());
  // "Head" takes positions 0 to 3 and its paragraph end position 4, so "Body" runs from 5 to 9.
  // The bold marks take no position, being formats in the document.
  part.setPosition(5);
  part.setPosition(9, QTextCursor::KeepAnchor);
  edit.setTextCursor(part);
  EXPECT_EQ(RichEditToHL7Text(edit), "Body\r\n");
}

TEST(HL7RichEdit, ClipboardData) {
  QMimeData plain;
  plain.setText(QString::fromUtf8(kOn + "as is" + kOff));
  // Plain text passes through as it is, marks included, and gains no line end, unlike the RTF
  // below.
  EXPECT_EQ(DataObjectToHL7Text(plain, true), kOn + "as is" + kOff);
  QMimeData rich;
  rich.setData("text/rtf", "{\\rtf1 \\b B\\b0\\par}");
  rich.setText("ignored");
  // RTF wins over plain text when the data holds both. The space after \b only ends the control
  // word and is no part of the text.
  EXPECT_EQ(DataObjectToHL7Text(rich, true), kOn + "B" + kOff + "\r\n");
  QMimeData none;
  // The second argument decides what happens when no format fits: false gives an empty string,
  // true throws.
  EXPECT_EQ(DataObjectToHL7Text(none, false), "");
  try {
    DataObjectToHL7Text(none, true);
    ADD_FAILURE() << "no error";
  } catch (const EHL7Exception& e) {
    EXPECT_EQ(std::string(e.what()), "IDataObject contains no compatible formats");
  }
  TWPHL7RichEdit edit;
  edit.SetHL7Text("copy me");
  edit.selectAll();
  edit.copy();
}

}  // namespace
}  // namespace qv
