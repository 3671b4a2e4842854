/*
 * Lets the user pick one coded element from a list and hands the caller a copy of it.
 * SelectCodedValue runs the whole exchange: it gives the list to SetList, runs the dialog, then
 * reads SelectedItem and copies it out. Row i of the list box stands for item i of list_, so a row
 * number also addresses the element. Typing in the search box moves the current row, and OK is
 * enabled only while there is one.
 */
#include "terminology/ui/ce_select_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "framework/framework.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/placed_window.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7/sortable_list.h"
#include "terminology/ui/terminology_prompt.h"

namespace qv {
namespace {

// The search compares against this whole string, so a row is found by its text and not by its
// code. Text Fever, identifier at0004 and alternate text Pyrexia give "Fever (at0004 alt:
// Pyrexia)".
QString RowText(const Ref<IHL7CE>& ce) {
  std::string text = ce->GetText() + " (" + ce->GetIdentifier();
  if (!ce->GetAlternateText().empty()) text += " alt: " + ce->GetAlternateText();
  return ToQString(text + ")");
}

// The list's own key search answers like the search box, but the last row
// when every row sorts before the keys.
class TCEListWidget : public QListWidget {
 public:
  TCEListWidget(TfrmCESelect& form, QWidget* parent) : QListWidget(parent), form_(form) {}
  void keyboardSearch(const QString& search) override {
    const int row = form_.FindRow(search, true);
    if (row >= 0) setCurrentRow(row);
  }

 private:
  TfrmCESelect& form_;
};

}  // namespace

std::function<int(QDialog&)>& TfrmCESelect::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmCESelect::TfrmCESelect(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCESelect");
  setWindowTitle("Select code");
  resize(433, 221);
  CentreOnScreen(*this);
  auto* panel = new QWidget(this);
  panel->setObjectName("RzPanel1");
  panel->setFixedHeight(33);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  edSearch_ = new QLineEdit(panel);
  edSearch_->setObjectName("edSearch");
  row->addWidget(edSearch_);
  auto* label = new QLabel("Type to search", panel);
  label->setObjectName("RzLabel1");
  row->addWidget(label);
  row->addStretch();

  lbCE_ = new TCEListWidget(*this, this);
  lbCE_->setObjectName("lbCE");
  lbCE_->setUniformItemSizes(true);
  buttons_ = new TebButtons(this);
  buttons_->setObjectName("ebButtons1");
  buttons_->SetOKButton(true);
  buttons_->SetCancelButton(true);
  buttons_->SetDefaultButton(true);
  buttons_->btnOKButton()->setText("&OK");
  buttons_->btnCancel()->setText("&Cancel");
  buttons_->OnOKButtonClick = [this](TebButtons*) {
    if (lbCE_->currentRow() >= 0) accept();
  };
  buttons_->OnCancelButtonClick = [this](TebButtons*) { reject(); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  layout->addWidget(lbCE_, 1);
  layout->addWidget(buttons_);

  // Connected only now because the handlers and UpdateOK use both lbCE_ and buttons_. A text that
  // sorts after the last row clears the current row, which disables OK.
  connect(edSearch_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const int at = FindRow(text, false);
    if (at >= 0)
      lbCE_->setCurrentRow(at);
    else
      lbCE_->setCurrentRow(-1);
    UpdateOK();
  });
  connect(lbCE_, &QListWidget::currentRowChanged, this, [this] { UpdateOK(); });
  connect(lbCE_, &QListWidget::itemDoubleClicked, this, [this] {
    if (lbCE_->currentRow() >= 0) accept();
  });
  RestorePlacement(TerminologyPlacementStore(), *this);
  edSearch_->setFocus();
  UpdateOK();
}

TfrmCESelect::~TfrmCESelect() = default;

void TfrmCESelect::UpdateOK() { buttons_->btnOKButton()->setEnabled(lbCE_->currentRow() >= 0); }

void TfrmCESelect::SetList(const Ref<IHL7CEList>& List) {
  lbCE_->clear();
  list_ = List;
  if (List) {
    // Sorting comes before the rows are made; sorting afterwards would break the match between row
    // and item numbers.
    if (Ref<ISortableList> sortable = Supports<ISortableList>(List)) SortSortableList(sortable, false);
    for (int i = 0; i < List->Count(); ++i) lbCE_->addItem(RowText(List->Item(i)));
  }
  lbCE_->setCurrentRow(-1);
  // Called directly because setCurrentRow sends no signal when the current row was -1 already.
  UpdateOK();
}

// Bisects on the row texts, so it relies on the rows standing in case-insensitive order. With rows
// starting Asthma, Cough and Fever, "co" gives 1, "d" gives 2 although Fever does not start with
// it, and "z" ends with low at 3, which answers -1, or 2 with LastWhenPast.
int TfrmCESelect::FindRow(const QString& Text, bool LastWhenPast) const {
  int low = 0, high = lbCE_->count();
  if (high == 0) return -1;
  // The first row not sorting before the text.
  while (low < high) {
    const int mid = (low + high) / 2;
    if (QString::compare(lbCE_->item(mid)->text(), Text, Qt::CaseInsensitive) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  if (low < lbCE_->count()) return low;
  return LastWhenPast ? lbCE_->count() - 1 : -1;
}

Ref<IHL7CE> TfrmCESelect::SelectedItem() const {
  const int row = lbCE_->currentRow();
  if (!list_ || row < 0 || row >= list_->Count()) return {};
  return list_->Item(row);
}

// Accepting and rejecting both end in done, so the placement is saved either way.
void TfrmCESelect::done(int result) {
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::done(result);
}

bool SelectCodedValue(const Ref<IHL7CEList>& List, Ref<IHL7CE>& Value) {
  // Replaced before the dialog runs, so a cancelled choice leaves the caller an empty element and
  // not its earlier one.
  Value = MakeRef<TDefaultCE>();
  TfrmCESelect form(QApplication::activeWindow());
  form.SetList(List);
  if (RunTerminologyDialog(form, TfrmCESelect::ExecHook()) != QDialog::Accepted) return false;
  Ref<IHL7CE> chosen = form.SelectedItem();
  if (!chosen) return false;
  CopyCE(chosen, Value);
  return true;
}

}  // namespace qv
