/*
 * Turns the segments of a tabular reply into rows of a tree widget. ShowResponse walks them in
 * order: a QAK picks and empties the viewer, an RDF sets up its columns, and each RDT adds a row,
 * so viewer_ and rdf_ must be set before a row arrives. Both outlive an MSH, which lets the next
 * message of a batch continue the same table. cleared_ remembers which viewers this reply has
 * emptied already. ShowHDList fills a viewer from a list, without a reply.
 */
#include "editing/ui/tbr_viewer.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>

#include "framework/framework_settings.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_segments.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"

namespace qv {

namespace {

// The width of Count capital "A" letters in the viewer's font.
int WidthOfAs(QTreeWidget* view, int count) {
  return view->fontMetrics().horizontalAdvance(QString(count, QLatin1Char('A')));
}

// An unreadable or epoch date shows as an empty cell.
std::string DateCell(const std::string& value) {
  const TDateTime when = HL7TSToDateTimeDef(value, HL7NullDateTime);
  if (!(when > 1.0)) return {};
  // Formatting works on the original text and can throw although the date was read; an empty cell
  // then lets the rest of the reply show.
  try {
    return FormatHL7TSWith(value, GetDateTimeFormat(), UserDateFormatSettings());
  } catch (const std::exception&) {
    return {};
  }
}

// Every update begun on a viewer is ended, also when an ERR raises.
class TUpdate {
 public:
  void Begin(QTreeWidget* view) {
    End();
    view_ = view;
    if (view_) view_->setUpdatesEnabled(false);
  }
  // The pointer is reset, so a second End does nothing; Begin relies on this to switch viewers.
  void End() {
    if (view_) view_->setUpdatesEnabled(true);
    view_ = nullptr;
  }
  ~TUpdate() { End(); }

 private:
  QTreeWidget* view_ = nullptr;
};

}  // namespace

QTreeWidget* TTBRViewer::GetViewer(const std::string& Tag) {
  QTreeWidget* view = nullptr;
  if (OnNeedViewer) OnNeedViewer(this, Tag, view);
  return view ? view : ListView;
}

void TTBRViewer::TranslateStatus(int& Index, std::string& Caption) {
  if (OnTranslateStatus) OnTranslateStatus(this, tag_, Index, Caption);
}

void TTBRViewer::SetupColumns() {
  // A reply without a QAK has chosen no viewer yet, so the one for an empty tag is used.
  if (!viewer_) viewer_ = GetViewer("");
  Assert(viewer_ != nullptr && rdf_ != nullptr, "No viewer or RDF for the tabular reply");
  // The rows of an earlier message of the same reply stay: only the columns
  // are set up again.
  if (std::find(cleared_.begin(), cleared_.end(), viewer_) == cleared_.end()) Clear(viewer_);
  viewer_->setColumnCount(0);
  QStringList headers;
  std::vector<int> widths;
  for (int c = 0; c < rdf_->GetColumn_DescriptionCount(); ++c) {
    Ref<IHL7RCD> rcd = rdf_->GetColumn_Description(c);
    headers << ToQString(rcd->GetHL7ItemNumber());
    int width = 15;
    // The width is in letters. "8" becomes 10, "10" stays 10, "300" is cut to 200, and an empty or
    // unreadable width gives 15.
    try {
      width = std::stoi(rcd->GetMaximumColumnWidth());
      if (width <= 9) width += 2;
    } catch (const std::exception&) {
      width = 15;
    }
    widths.push_back(std::clamp(width, 1, 200));
  }
  viewer_->setColumnCount(static_cast<int>(headers.size()));
  viewer_->setHeaderLabels(headers);
  for (size_t c = 0; c < widths.size(); ++c)
    viewer_->setColumnWidth(static_cast<int>(c), WidthOfAs(viewer_, widths[c]));
}

void TTBRViewer::AddRow(const Ref<IRDT>& Row) {
  Assert(viewer_ != nullptr && rdf_ != nullptr, "No viewer or RDF for the tabular reply");
  // The item adds itself to the viewer, which then owns it.
  auto* item = new QTreeWidgetItem(viewer_);
  item->setText(0, ToQString(Row->GetColumnValue(0)));
  const int columns = rdf_->GetColumn_DescriptionCount();
  const auto typeOf = [&](int c) { return c < columns ? rdf_->GetColumn_Description(c)->GetHL7DataType() : ""; };
  // The longer of row and viewer wins. With 3 columns and a row of 5 values, the viewer grows to
  // 5, and the two extra cells have no data type and show as plain text. A short row still runs to
  // the viewer's last column.
  const int count = std::max(Row->ColumnCount(), viewer_->columnCount());
  if (count > viewer_->columnCount()) viewer_->setColumnCount(count);
  for (int c = 1; c < count; ++c) {
    const std::string value = Row->GetColumnValue(c);
    const std::string type = typeOf(c);
    // Only the second column is treated as a status; NM values further right show as they came. An
    // unreadable number counts as 0. The index, as translated, is kept on the first column under
    // UserRole.
    if (c == 1 && SameText(type, "NM")) {
      int index = 0;
      try {
        index = std::stoi(value);
      } catch (const std::exception&) {
        index = 0;
      }
      std::string caption;
      TranslateStatus(index, caption);
      item->setData(0, Qt::UserRole, index);
      item->setText(1, ToQString(caption));
    } else if (SameText(type, "TS")) {
      item->setText(c, ToQString(DateCell(value)));
    } else {
      item->setText(c, ToQString(value));
    }
  }
}

void TTBRViewer::Clear(QTreeWidget* view) {
  view->clear();
  view->setColumnCount(0);
  cleared_.push_back(view);
}

int TTBRViewer::ShowResponse(const std::string& ReplyText) {
  // The state of the reply before is dropped even when the text is empty, but the viewers then
  // keep their rows.
  rdf_ = nullptr;
  viewer_ = nullptr;
  tag_.clear();
  cleared_.clear();
  if (ReplyText.empty()) return 0;
  THL7ComboBase reply;
  reply.SetMessageText(ReplyText);
  THL7MsgTranslator& t = reply.GetHL7Decoder();
  t.SetIndividualMessages(false);
  TUpdate update;
  int rows = 0;
  bool skipping = false;
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "MSH")) {
      // A message of a batch begins: what it shows is its own.
      update.End();
      skipping = false;
      continue;
    }
    // After a QAK without a viewer everything is passed over until the next MSH, an ERR included.
    if (skipping) continue;
    if (SameText(name, "ERR")) {
      Ref<IERR> err = As<IERR>(t.GetSegment(i));
      std::string text;
      // Just the first error entry is reported, by its text or, if that is empty, by its
      // identifier.
      if (err->GetError_Code_And_LocationCount() > 0) {
        Ref<IHL7CE> code = err->GetError_Code_And_Location(0)->GetCodeIdentifyingError();
        text = code->GetText().empty() ? code->GetIdentifier() : code->GetText();
      }
      throw std::runtime_error("Error: " + text);
    }
    if (SameText(name, "QAK")) {
      Ref<IQAK> qak = As<IQAK>(t.GetSegment(i));
      const std::string status = qak->GetQuery_Response_Status();
      // An empty status is accepted like "OK".
      if (!status.empty() && !SameText(status, "OK") && !SameText(status, "NF"))
        throw std::runtime_error("Error: " + status);
      tag_ = qak->GetQuery_Tag();
      viewer_ = GetViewer(tag_);
      // The columns of the table before must not serve this one: an RDT that comes ahead of its
      // own RDF fails the Assert in AddRow.
      rdf_ = nullptr;
      if (!viewer_) {
        skipping = true;
        continue;
      }
      update.Begin(viewer_);
      // Clears without looking at cleared_, so when two tables go to the same viewer the second
      // replaces the first, though the rows of both are counted.
      Clear(viewer_);
    } else if (SameText(name, "RDF")) {
      rdf_ = As<IRDF>(t.GetSegment(i));
      SetupColumns();
    } else if (SameText(name, "RDT")) {
      AddRow(As<IRDT>(t.GetSegment(i)));
      ++rows;
    }
  }
  return rows;
}

void TTBRViewer::ShowHDList(const Ref<IHL7HDList>& List) {
  tag_ = "HD List";
  // After ShowResponse this is the viewer of its last table, if it had one.
  if (!viewer_) viewer_ = GetViewer("");
  Assert(viewer_ != nullptr, "No viewer for the HD list");
  TUpdate update;
  update.Begin(viewer_);
  viewer_->clear();
  viewer_->setColumnCount(3);
  viewer_->setHeaderLabels({"Namespace ID", "Universal ID", "Universal ID Type"});
  const int widths[] = {30, 24, 10};
  for (int c = 0; c < 3; ++c) viewer_->setColumnWidth(c, WidthOfAs(viewer_, widths[c]));
  // A null list leaves the headers with no rows.
  for (int i = 0; List && i < List->Count(); ++i) {
    Ref<IHL7HD> hd = List->Item(i);
    new QTreeWidgetItem(viewer_, QStringList{ToQString(hd->GetNameSpaceID()), ToQString(hd->GetUniversalID()),
                                             ToQString(hd->GetUniversalIDType())});
  }
}

}  // namespace qv
