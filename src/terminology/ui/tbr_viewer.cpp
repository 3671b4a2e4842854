/*
 * Decodes a reply message and walks its segments once, in order, turning the column definition
 * into headers and each data segment into a row of the tree widget. An error segment or a refusing
 * status ends the walk with an exception; rows added before it stay in the view, which was emptied
 * at the start.
 */
#include "terminology/ui/tbr_viewer.h"

#include <QTreeWidget>
#include <stdexcept>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"

namespace qv {

int TTBRViewer::ShowResponse(const std::string& ReplyText) {
  view_->clear();
  view_->setColumnCount(0);
  THL7ComboBase reply;
  reply.SetMessageText(ReplyText);
  THL7MsgTranslator& t = reply.GetHL7Decoder();
  t.SetIndividualMessages(false);
  int rows = 0;
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "ERR")) {
      Ref<IERR> err = As<IERR>(t.GetSegment(i));
      std::string text;
      if (err->GetError_Code_And_LocationCount() > 0) {
        Ref<IHL7CE> code = err->GetError_Code_And_Location(0)->GetCodeIdentifyingError();
        // The identifier stands in for a missing text; with no location entry the message is just
        // "Error: ".
        text = code->GetText().empty() ? code->GetIdentifier() : code->GetText();
      }
      throw std::runtime_error("Error: " + text);
    }
    if (SameText(name, "QAK")) {
      const std::string status = As<IQAK>(t.GetSegment(i))->GetQuery_Response_Status();
      // An empty status is accepted like "OK" and "NF".
      if (!status.empty() && !SameText(status, "OK") && !SameText(status, "NF"))
        throw std::runtime_error("Error: " + status);
    } else if (SameText(name, "RDF")) {
      Ref<IRDF> rdf = As<IRDF>(t.GetSegment(i));
      QStringList headers;
      for (int c = 0; c < rdf->GetColumn_DescriptionCount(); ++c)
        headers << ToQString(rdf->GetColumn_Description(c)->GetHL7ItemNumber());
      view_->setColumnCount(static_cast<int>(headers.size()));
      view_->setHeaderLabels(headers);
    } else if (SameText(name, "RDT")) {
      Ref<IRDT> rdt = As<IRDT>(t.GetSegment(i));
      QStringList columns;
      // The wider of segment and view decides: 3 headers and 2 values give 3 cells, while 4 values
      // widen the view to 4 columns.
      const int count = std::max(rdt->ColumnCount(), view_->columnCount());
      for (int c = 0; c < count; ++c) columns << ToQString(rdt->GetColumnValue(c));
      if (view_->columnCount() < columns.size()) view_->setColumnCount(static_cast<int>(columns.size()));
      view_->addTopLevelItem(new QTreeWidgetItem(columns));
      ++rows;
    }
  }
  return rows;
}

}  // namespace qv
