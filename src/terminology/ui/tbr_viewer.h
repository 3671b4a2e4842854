// Shows a tabular reply in a list view: the column names from the RDF
// segment, one row per RDT segment (its first column as the caption, the
// rest as sub-items). An ERR segment raises "Error: " and its text, and so
// does a query acknowledgement (QAK) other than "OK" or "NF".
#pragma once

#include <string>

class QTreeWidget;

namespace qv {

class TTBRViewer {
 public:
  explicit TTBRViewer(QTreeWidget* View) : view_(View) {}
  // Replaces the view's columns and rows; answers the row count.
  int ShowResponse(const std::string& ReplyText);

 private:
  QTreeWidget* view_;
};

}  // namespace qv
