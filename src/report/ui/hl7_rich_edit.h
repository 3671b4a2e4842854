// HL7 formatted text (lines ended by CR LF, character 2 bold on, 3 bold off)
// in and out of rich-text editors. Text goes in as paragraphs and bold runs;
// it comes back out as RTF written by DocumentToRTF and laid out by the
// report converter (RTFToText), so an editor's own formatting is reduced to
// bold, alignment, tabs and tables as text.
//
//   TWPHL7RichEdit edit;
//   edit.SetHL7Text("\x02" "Bold\x03 text\r\nline2");
//   std::string text = edit.GetHL7Text();
#pragma once

#include <QTextEdit>
#include <QTextFormat>
#include <cstdint>
#include <functional>
#include <string>

class QMimeData;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace qv {

// Splits formatted text into text events and style changes. Text comes in
// pieces of at most 1024 bytes, never cutting a UTF-8 sequence.
class THL7FTtoUIParser {
 public:
  static constexpr size_t BufferSize = 1024;
  // Style 1 bold, 0 plain; clearing Allow refuses the change.
  using TStyleEvent = std::function<void(THL7FTtoUIParser& sender, uint8_t style, bool& allow)>;
  using TTextOutEvent = std::function<void(THL7FTtoUIParser& sender, const std::string& text)>;

  virtual ~THL7FTtoUIParser() = default;
  virtual void Parse(const std::string& formattedText);

  TStyleEvent OnStyleChange;
  TTextOutEvent OnTextOutput;

 protected:
  virtual void DoTextOutput(const std::string& text);
  virtual bool DoStyleChange(uint8_t style);
  virtual void DoControlChar(char c);

 private:
  void Flush();
  std::string Buffer;
};

// The document as RTF: paragraphs with their alignment and tab stops, bold
// runs, line breaks, tables and merge fields. Text stays UTF-8.
std::string DocumentToRTF(const QTextDocument& document);

// A merge field is a run of text whose character format carries the
// field's name under this property; the run is what the field shows. The
// RTF writer writes it as a MERGEFIELD with the run as its result.
inline constexpr int kMergeFieldNameProperty = QTextFormat::UserProperty + 0x4D46;
// Inserts a merge field at the cursor; the cursor's format stays as it was.
void InsertMergeField(QTextCursor& cursor, const std::string& name, const std::string& shownText);
// The field's name; empty for text that is no merge field.
std::string MergeFieldName(const QTextCharFormat& format);

// The formatted text of clipboard data: its "text/rtf" laid out at 80
// columns, else its plain text as it is; else "IDataObject contains no
// compatible formats" (EHL7Exception) when Raise is set, or nothing.
std::string DataObjectToHL7Text(const QMimeData& data, bool raise);
// The editor's selection, or its whole text when nothing is selected.
std::string RichEditToHL7Text(const QTextEdit& edit);

class TWPHL7RichEdit : public QTextEdit {
 public:
  explicit TWPHL7RichEdit(QWidget* parent = nullptr);

  std::string GetHL7Text() const;
  // Writes at the caret's paragraph; callers clear first.
  void SetHL7Text(const std::string& formattedText);
  // Called by bound controls once their text is in; nothing to do here.
  virtual void HL7TextLoaded() {}
  // Empties the editor, keeping its writing font.
  void Clear();

 protected:
  // Copies carry "text/rtf" beside the plain text.
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace qv
