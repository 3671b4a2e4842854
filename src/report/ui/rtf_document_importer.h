// Rich text shown as it was written: an RTF text read into a QTextDocument
// with its paragraphs, bold and italic, alignment, tab stops and tables, so
// that rich-text observations can be shown and their height measured.
//
//   QTextDocument doc;
//   TRTFDocumentImporter().Import(rtf, doc);
#pragma once

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextTable>
#include <string>

#include "report/rtf_reader.h"

class QTextDocument;

namespace qv {

class TRTFDocumentImporter : public TebRTFReader {
 public:
  // Word processors allow 63 columns; cells past this join the last one, so
  // a row of countless cells cannot grow every row of a large table.
  static constexpr int MaxColumns = 64;

  // Replaces the document's content with the RTF text's.
  void Import(const std::string& rtf, QTextDocument& document);

 protected:
  bool HandleControlWord(const std::string& word, const std::string& parameter) override;
  void DoText(const std::string& text, int32_t kind) override;

 private:
  void Insert(const QString& text);
  void BeginContent();
  void SetBlockFormat();
  void EnterTable();
  void LeaveTable();
  void NextCell();

  QTextDocument* Document = nullptr;
  QTextCursor Cursor;
  QTextBlockFormat Block;
  int PendingBlocks = 0;  // paragraph ends not yet written: none at the end
  // Tables: "trowd"/"intbl" put paragraphs in a table, "cell" and "row" end
  // cells and rows, a paragraph without "intbl" after a row leaves it.
  QTextTable* Table = nullptr;
  bool InTable = false;
  bool AfterRow = false;
  bool CellEnded = false;  // the next content opens the next cell
  int Row = 0;
  int Column = 0;
  QList<int> EdgeTwips;  // the right edges of the row's cells
};

// The height of the RTF text laid out at a width, in the document's units.
double RTFDocumentHeight(const std::string& rtf, double width);

}  // namespace qv
