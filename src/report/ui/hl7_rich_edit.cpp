/*
 * Converts between a Qt rich-text document and text in which byte 2 starts bold and byte 3 ends
 * it. Going out, a document or selection is written as RTF by the writer here, and the routines
 * from rtf2qv turn that RTF into text. Coming in, the editor inserts marked text through a cursor,
 * while a separate event parser hands the same markup to callbacks. Merge fields travel as a
 * property on the character format, so the insert code and the writer must agree on that property.
 */
#include "report/ui/hl7_rich_edit.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>

#include "platform/ui/qt_text.h"
#include "report/rtf2qv.h"
#include "util/exceptions.h"
#include "util/utf8_text.h"

namespace qv {

// ---- Formatted text into events ----

void THL7FTtoUIParser::Parse(const std::string& formattedText) {
  Buffer.clear();
  Buffer.reserve(BufferSize);
  for (size_t i = 0; i < formattedText.size();) {
    const char c = formattedText[i];
    // Pending text goes out before the style event, so handlers see both in document order. For A,
    // 2, B the events are text A, style 1, text B.
    if (c == 2 || c == 3) {
      Flush();
      DoControlChar(c);
      ++i;
      continue;
    }
    // A multi-byte character goes whole into one piece.
    size_t n = static_cast<unsigned char>(c) >= 0xC0 ? Utf8SequenceLength(formattedText, i) : 1;
    // A length of zero still advances one byte, so the loop ends on malformed input; the next line
    // keeps a truncated sequence inside the string.
    if (n == 0) n = 1;
    n = std::min(n, formattedText.size() - i);
    if (Buffer.size() + n > BufferSize) Flush();
    Buffer.append(formattedText, i, n);
    i += n;
  }
  Flush();
}

void THL7FTtoUIParser::Flush() {
  if (Buffer.empty()) return;
  // The text is moved out first, so Buffer is already empty while the handler runs.
  std::string text;
  text.swap(Buffer);
  Buffer.reserve(BufferSize);
  DoTextOutput(text);
}

void THL7FTtoUIParser::DoTextOutput(const std::string& text) {
  if (OnTextOutput) OnTextOutput(*this, text);
}

bool THL7FTtoUIParser::DoStyleChange(uint8_t style) {
  // Without a handler the change counts as allowed.
  bool allow = true;
  if (OnStyleChange) OnStyleChange(*this, style, allow);
  return allow;
}

void THL7FTtoUIParser::DoControlChar(char c) {
  if (c == 2) DoStyleChange(1);
  else if (c == 3) DoStyleChange(0);
}

// ---- The RTF writer ----

namespace {

constexpr double kTwipsPerPoint = 20.0;

std::string Twips(double points) { return std::to_string(static_cast<int64_t>(std::lround(points * kTwipsPerPoint))); }

void Escape(const QString& text, std::string& out) {
  const std::string bytes = FromQString(text);
  for (char c : bytes) {
    // The space after a control word ends it and is not text. Only the line feed makes a break, so
    // a CR LF pair gives one.
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '{': out += "\\{"; break;
      case '}': out += "\\}"; break;
      case '\t': out += "\\tab "; break;
      case '\r': break;
      case '\n': out += "\\line "; break;
      default: out += c;
    }
  }
}

class TRTFWriter {
 public:
  std::string Write(const QTextDocument& document) {
    out_ = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    WriteFrame(*document.rootFrame(), false);
    out_ += "}";
    return std::move(out_);
  }

 private:
  void WriteFrame(const QTextFrame& frame, bool inCell) {
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) WriteTable(*table);
        else WriteFrame(*child, inCell);
      } else if (it.currentBlock().isValid()) {
        WriteBlock(it.currentBlock(), inCell, false);
      }
    }
  }

  void WriteBlock(const QTextBlock& block, bool inCell, bool lastInCell) {
    // In a cell WriteTable has already written \pard\intbl; another \pard here would take the
    // paragraph out of the table.
    if (!inCell) out_ += "\\pard";
    const Qt::Alignment align = block.blockFormat().alignment();
    if (align & Qt::AlignRight) out_ += "\\qr";
    else if (align & Qt::AlignHCenter) out_ += "\\qc";
    else if (align & Qt::AlignJustify) out_ += "\\qj";
    else out_ += "\\ql";
    if (!inCell)
      for (const QTextOption::Tab& tab : block.blockFormat().tabPositions()) out_ += "\\tx" + Twips(tab.position);
    out_ += ' ';
    bool bold = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const bool fragmentBold = fragment.charFormat().fontWeight() >= QFont::Bold;
      if (fragmentBold != bold) {
        out_ += fragmentBold ? "\\b " : "\\b0 ";
        bold = fragmentBold;
      }
      QString text = fragment.text();
      // Qt keeps a soft line break as U+2028; as a line feed, Escape turns it into \line. Embedded
      // objects have no text and are dropped.
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      text.replace(QChar::Nbsp, QLatin1Char(' '));
      text.remove(QChar::ObjectReplacementCharacter);
      const std::string field = MergeFieldName(fragment.charFormat());
      if (field.empty()) {
        Escape(text, out_);
        continue;
      }
      // A field named Ward showing W3 becomes {\field{\*\fldinst { MERGEFIELD Ward }}{\fldrslt
      // {W3}}}.
      out_ += "{\\field{\\*\\fldinst { MERGEFIELD ";
      Escape(ToQString(field), out_);
      out_ += " }}{\\fldrslt {";
      Escape(text, out_);
      out_ += "}}}";
    }
    // Bold is closed per block, matching the plain state the next block assumes.
    if (bold) out_ += "\\b0 ";
    // The \cell that follows ends a cell's last paragraph; a \par as well would add an empty one.
    if (!lastInCell) out_ += "\\par\n";
  }

  void WriteTable(const QTextTable& table) {
    const int columns = table.columns();
    for (int r = 0; r < table.rows(); ++r) {
      out_ += "\\trowd";
      // Each \cellx is a right edge in twips, not a width: three columns give 2000, 4000 and 6000.
      for (int c = 1; c <= columns; ++c) out_ += "\\cellx" + std::to_string(c * 2000);
      out_ += '\n';
      for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table.cellAt(r, c);
        out_ += "\\pard\\intbl";
        // cellAt returns the same merged cell for each position it covers. The text is written
        // only at its top left position; the others get an empty cell, so every row has as many
        // \cell as \cellx.
        if (cell.row() == r && cell.column() == c) {
          for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid();) {
            const QTextBlock next = block.next();
            const bool last = block.position() >= cell.lastCursorPosition().block().position();
            WriteBlock(block, true, last);
            if (last) break;
            block = next;
          }
        } else {
          out_ += ' ';
        }
        out_ += "\\cell\n";
      }
      out_ += "\\row\n";
    }
    // Ends the table's paragraph state, so following text is not taken as part of it.
    out_ += "\\pard\n";
  }

  std::string out_;
};

}  // namespace

std::string DocumentToRTF(const QTextDocument& document) { return TRTFWriter().Write(document); }

void InsertMergeField(QTextCursor& cursor, const std::string& name, const std::string& shownText) {
  const QTextCharFormat plain = cursor.charFormat();
  QTextCharFormat format = plain;
  format.setProperty(kMergeFieldNameProperty, ToQString(name));
  cursor.insertText(ToQString(shownText), format);
  // Restores the earlier format, so text inserted next through this cursor does not join the
  // field.
  cursor.setCharFormat(plain);
}

std::string MergeFieldName(const QTextCharFormat& format) {
  return FromQString(format.property(kMergeFieldNameProperty).toString());
}

// ---- Reading back ----

std::string DataObjectToHL7Text(const QMimeData& data, bool raise) {
  // RTF is preferred when both formats are present. With neither, raise chooses between an
  // exception and an empty string.
  if (data.hasFormat(QStringLiteral("text/rtf"))) return RTFToTextWrapped(data.data(QStringLiteral("text/rtf")).toStdString());
  if (data.hasText()) return FromQString(data.text());
  if (raise) throw EHL7Exception("IDataObject contains no compatible formats");
  return {};
}

namespace {

std::string SelectionRTF(const QTextEdit& edit) {
  const QTextCursor cursor = edit.textCursor();
  // No selection means the whole document. A selection is copied into a temporary document because
  // the writer starts from a root frame.
  if (!cursor.hasSelection()) return DocumentToRTF(*edit.document());
  QTextDocument part;
  QTextCursor(&part).insertFragment(cursor.selection());
  return DocumentToRTF(part);
}

}  // namespace

std::string RichEditToHL7Text(const QTextEdit& edit) {
  QMimeData data;
  data.setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(SelectionRTF(edit)));
  return DataObjectToHL7Text(data, true);
}

// ---- TWPHL7RichEdit ----

TWPHL7RichEdit::TWPHL7RichEdit(QWidget* parent) : QTextEdit(parent) {
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setLineWrapMode(QTextEdit::WidgetWidth);
}

// Takes the whole document whatever is selected, unlike RichEditToHL7Text.
std::string TWPHL7RichEdit::GetHL7Text() const { return RTFToText(DocumentToRTF(*document()), false); }

void TWPHL7RichEdit::SetHL7Text(const std::string& formattedText) {
  // Inserts at the caret, replacing a selection but leaving other text in place. The edit block
  // makes it one undo step.
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  QTextCharFormat format = cursor.charFormat();
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    cursor.insertText(ToQString(run), format);
    run.clear();
  };
  for (char c : formattedText) {
    if (c == 2 || c == 3 || c == '\r' || c == '\n') {
      // The run is inserted under the format it was collected with, before that format changes. CR
      // starts a new block and LF is dropped, so CR LF gives one block.
      flush();
      if (c == 2) format.setFontWeight(QFont::Bold);
      else if (c == 3) format.setFontWeight(QFont::Normal);
      else if (c == '\r') cursor.insertBlock();
    } else {
      run += c;
    }
  }
  flush();
  cursor.endEditBlock();
  // textCursor returned a copy, so the visible caret moves behind the new text only when it is set
  // back.
  setTextCursor(cursor);
}

void TWPHL7RichEdit::Clear() {
  const QFont font = currentFont();
  clear();
  QFont now = currentFont();
  // If clearing leaves no family or Wingdings, the whole earlier font returns; otherwise only its
  // family is carried over.
  if (now.family().isEmpty() || now.family() == QStringLiteral("Wingdings")) now = font;
  now.setFamily(font.family());
  setCurrentFont(now);
}

QMimeData* TWPHL7RichEdit::createMimeDataFromSelection() const {
  QMimeData* data = QTextEdit::createMimeDataFromSelection();
  // Replaces any RTF from the base class with this writer's, so copied merge fields are kept as
  // RTF fields.
  data->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(SelectionRTF(*this)));
  return data;
}

}  // namespace qv
