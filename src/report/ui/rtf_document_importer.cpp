#include "report/ui/rtf_document_importer.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTableFormat>
#include <QVariant>
#include <algorithm>
#include <charconv>

#include "platform/ui/qt_text.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

constexpr int kMaxTabStops = 256;
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips to the inch, 96 pixels
constexpr int64_t kMaxTwips = 1000000;   // some 17 metres: far past any page

int64_t TwipsOf(const std::string& parameter) {
  int64_t value = 0;
  const char* end = parameter.data() + parameter.size();
  const auto [ptr, ec] = std::from_chars(parameter.data(), end, value);
  if (ptr == parameter.data()) return 0;
  if (ec == std::errc::result_out_of_range) value = parameter[0] == '-' ? -kMaxTwips : kMaxTwips;
  return std::clamp<int64_t>(value, -kMaxTwips, kMaxTwips);
}

// Qt lays out a line of a "word" without any break opportunity by reading
// on to the word's end: a paragraph that is one such word laid out at a
// width costs the square of its length (360 KB: some twenty seconds). No
// word of a real text comes near this length.
constexpr qsizetype kMaxUnbrokenRun = 4096;

bool HoldsAnUnbrokenRun(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (text.size() <= kMaxUnbrokenRun) continue;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
      if (at - last > kMaxUnbrokenRun) return true;
      last = at;
    }
  }
  return false;
}

// The document's word wrap, as it was before a text with such a run made
// it wrap anywhere.
constexpr const char* kWordWrapProperty = "qvWordWrap";

// Such a text wraps anywhere, as Qt lays it out in linear time; the next
// text without one wraps as the document did before.
void ChooseWrap(QTextDocument& document) {
  QTextOption option = document.defaultTextOption();
  const QVariant kept = document.property(kWordWrapProperty);
  const bool unbroken = HoldsAnUnbrokenRun(document);
  if (unbroken && !kept.isValid() && option.wrapMode() != QTextOption::NoWrap &&
      option.wrapMode() != QTextOption::ManualWrap && option.wrapMode() != QTextOption::WrapAnywhere) {
    document.setProperty(kWordWrapProperty, static_cast<int>(option.wrapMode()));
    option.setWrapMode(QTextOption::WrapAnywhere);
    document.setDefaultTextOption(option);
  } else if (!unbroken && kept.isValid()) {
    option.setWrapMode(static_cast<QTextOption::WrapMode>(kept.toInt()));
    document.setProperty(kWordWrapProperty, QVariant());
    document.setDefaultTextOption(option);
  }
}

}  // namespace

void TRTFDocumentImporter::Import(const std::string& rtf, QTextDocument& document) {
  document.clear();
  Document = &document;
  Cursor = QTextCursor(&document);
  Block = QTextBlockFormat();
  CharState = TebRTFCharState{};
  PendingBlocks = 0;
  Table = nullptr;
  InTable = AfterRow = CellEnded = false;
  Row = Column = 0;
  EdgeTwips.clear();
  // One edit for the whole text: the layout runs once at its end, not once
  // per run of text over its whole paragraph, and no undo step is kept.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextCursor edit(&document);
  edit.beginEditBlock();
  auto finish = [&] {
    edit.endEditBlock();
    document.setUndoRedoEnabled(undo);
    Document = nullptr;
    Table = nullptr;
  };
  try {
    Parse(rtf);
    // A text cut short may end in a cut value (140 read as 14): its last
    // paragraph says so, wherever the document is shown or measured.
    if (GetDepth() > 0) {
      QTextCursor end(&document);
      end.movePosition(QTextCursor::End);
      if (end.block().length() > 1) end.insertBlock(QTextBlockFormat(), QTextCharFormat());
      end.insertText(ToQString(RTFCutShortNote(GetDepth())), QTextCharFormat());
    }
    // Chosen before the edit ends, when the text is laid out.
    ChooseWrap(document);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TRTFDocumentImporter::Insert(const QString& text) {
  QTextCharFormat format;
  format.setFontWeight(CharState.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(CharState.Italic);
  Cursor.insertText(text, format);
}

void TRTFDocumentImporter::SetBlockFormat() {
  // A format met after a paragraph, cell or row end belongs to what follows.
  if (PendingBlocks == 0 && !AfterRow && !CellEnded) Cursor.setBlockFormat(Block);
}

void TRTFDocumentImporter::EnterTable() {
  // The table is a block of its own: the paragraph end before it makes none.
  if (PendingBlocks > 0) --PendingBlocks;
  while (PendingBlocks > 0) {
    Cursor.insertBlock(Block);
    --PendingBlocks;
  }
  const int columns = std::clamp(static_cast<int>(EdgeTwips.size()), 1, MaxColumns);
  QTextTableFormat format;
  format.setBorder(1);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setCellPadding(2);
  format.setCellSpacing(0);
  if (EdgeTwips.size() == columns) {
    QList<QTextLength> widths;
    int left = 0;
    for (int edge : EdgeTwips) {
      widths.append(QTextLength(QTextLength::FixedLength, std::max(1.0, (edge - left) / kTwipsPerPixel)));
      left = std::max(left, edge);
    }
    format.setColumnWidthConstraints(widths);
  }
  Table = Cursor.insertTable(1, columns, format);
  Row = Column = 0;
  AfterRow = CellEnded = false;
  Cursor = Table->cellAt(0, 0).firstCursorPosition();
  Cursor.setBlockFormat(Block);
}

void TRTFDocumentImporter::LeaveTable() {
  Cursor.setPosition(Table->lastPosition() + 1);
  Table = nullptr;
  AfterRow = CellEnded = false;
  Row = Column = 0;
  Cursor.setBlockFormat(Block);
}

void TRTFDocumentImporter::NextCell() {
  CellEnded = false;
  if (Column + 1 >= MaxColumns) {
    Cursor = Table->cellAt(Row, Column).lastCursorPosition();
    Insert(" ");
    return;
  }
  ++Column;
  if (Column >= Table->columns()) Table->appendColumns(1);
  Cursor = Table->cellAt(Row, Column).firstCursorPosition();
  Cursor.setBlockFormat(Block);
}

void TRTFDocumentImporter::BeginContent() {
  if (Table && AfterRow) {
    if (InTable) {
      Table->appendRows(1);
      ++Row;
      Column = 0;
      AfterRow = CellEnded = false;
      PendingBlocks = 0;
      Cursor = Table->cellAt(Row, 0).firstCursorPosition();
      Cursor.setBlockFormat(Block);
    } else {
      LeaveTable();
    }
  } else if (!Table && InTable) {
    EnterTable();
  } else if (Table && CellEnded) {
    PendingBlocks = 0;
    NextCell();
  }
  while (PendingBlocks > 0) {
    Cursor.insertBlock(Block);
    --PendingBlocks;
  }
}

void TRTFDocumentImporter::DoText(const std::string& text, int32_t kind) {
  if (kind != RTF_OUT_VISIBLE || text.empty()) return;
  BeginContent();
  Insert(ToQString(EnsureUtf8(text)));
}

bool TRTFDocumentImporter::HandleControlWord(const std::string& word, const std::string& parameter) {
  if (word == "par" || word == "page") {
    ++PendingBlocks;
  } else if (word == "line") {
    BeginContent();
    Insert(QString(QChar::LineSeparator));
  } else if (word == "tab") {
    BeginContent();
    Insert("\t");
  } else if (word == "ql" || word == "qd") {
    Block.setAlignment(Qt::AlignLeft);
    SetBlockFormat();
  } else if (word == "qr") {
    Block.setAlignment(Qt::AlignRight);
    SetBlockFormat();
  } else if (word == "qc") {
    Block.setAlignment(Qt::AlignHCenter);
    SetBlockFormat();
  } else if (word == "qj") {
    Block.setAlignment(Qt::AlignJustify);
    SetBlockFormat();
  } else if (word == "pard") {
    Block = QTextBlockFormat();
    InTable = false;
    SetBlockFormat();
  } else if (word == "tx") {
    QList<QTextOption::Tab> tabs = Block.tabPositions();
    const int64_t twips = TwipsOf(parameter);
    if (tabs.size() < kMaxTabStops && twips > 0) {
      tabs.append(QTextOption::Tab(static_cast<qreal>(twips) / kTwipsPerPixel, QTextOption::LeftTab));
      std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
        return a.position < b.position;
      });
      Block.setTabPositions(tabs);
      SetBlockFormat();
    }
  } else if (word == "trowd") {
    InTable = true;
    EdgeTwips.clear();
  } else if (word == "cellx") {
    if (EdgeTwips.size() < MaxColumns) EdgeTwips.append(static_cast<int>(std::max<int64_t>(0, TwipsOf(parameter))));
  } else if (word == "intbl") {
    InTable = true;
  } else if (word == "cell") {
    if (!Table && !InTable) InTable = true;  // a cell outside any row definition
    BeginContent();
    CellEnded = true;
    PendingBlocks = 0;
  } else if (word == "row") {
    if (Table) {
      AfterRow = true;
      CellEnded = false;
      PendingBlocks = 0;
    }
  } else if (word == "'") {
    // Shown as written: the byte in Windows-1252, not folded to 7 bits.
    const int code = RTFHexValue(parameter);
    if (code >= 0x20) {
      BeginContent();
      Insert(ToQString(EnsureUtf8(std::string(1, static_cast<char>(code)))));
    }
  } else {
    return false;
  }
  return true;
}

double RTFDocumentHeight(const std::string& rtf, double width) {
  QTextDocument document;
  TRTFDocumentImporter().Import(rtf, document);
  document.setTextWidth(width);
  return document.size().height();
}

}  // namespace qv
