#include "terminology/ui/loinc_forms.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "framework/ui/placed_window.h"
#include "hl7/hl7_values.h"
#include "messaging/dm_vqq.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "editing/ui/tbr_viewer.h"
#include "terminology/ui/terminology_prompt.h"

namespace qv {
namespace {

bool IsEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
bool IsBackspace(QEvent* event) {
  return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace;
}

// The bottom bar: OK and Cancel (also Escape, as any dialog).
QPushButton* AddOKCancel(QDialog& Form, QVBoxLayout& Layout) {
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  auto* ok = new QPushButton("&OK", &Form);
  ok->setObjectName("btnOK");
  ok->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", &Form);
  cancel->setObjectName("btnCancel");
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, &Form, &QDialog::reject);
  bar->addWidget(ok);
  bar->addWidget(cancel);
  Layout.addLayout(bar);
  return ok;
}

}  // namespace

// --- "Search for a LOINC Code"

std::function<int(QDialog&)>& TfrmLOINCSearch::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmLOINCSearch::TfrmLOINCSearch(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLOINCSearch");
  setWindowTitle("Search for a LOINC Code");
  resize(594, 335);
  CentreOnScreen(*this);
  actSearch_ = NewTerminologyAction(
      this, "actSearch", "Search", [this] { actSearch_->setEnabled(!edSearch_->text().isEmpty()); },
      [this] { Search(); });

  auto* top = new QWidget(this);
  top->setFixedHeight(49);
  auto* row = new QHBoxLayout(top);
  auto* label = new QLabel("&Search text", top);
  edSearch_ = new QLineEdit(top);
  edSearch_->setObjectName("edSearch");
  edSearch_->installEventFilter(this);
  label->setBuddy(edSearch_);
  auto* button = new QToolButton(top);
  button->setAutoRaise(true);
  button->setDefaultAction(actSearch_);
  auto* byLabel = new QLabel("Search &by", top);
  cbxSearchBy_ = new QComboBox(top);
  cbxSearchBy_->setObjectName("cbxSearchBy");
  cbxSearchBy_->addItems({"Code", "Text", "Coding System"});
  cbxSearchBy_->setCurrentIndex(1);
  byLabel->setBuddy(cbxSearchBy_);
  searchByLabel_ = byLabel;
  for (QWidget* w : std::initializer_list<QWidget*>{label, edSearch_, button, byLabel, cbxSearchBy_}) row->addWidget(w);
  row->addStretch();

  lvLOINC_ = new QTreeWidget(this);
  lvLOINC_->setObjectName("lvLOINC");
  lvLOINC_->setRootIsDecorated(false);
  lvLOINC_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvLOINC_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(top);
  layout->addWidget(lvLOINC_, 1);
  ok_ = AddOKCancel(*this, *layout);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(edSearch_, &QLineEdit::textChanged, this, [this] { actSearch_->setEnabled(!edSearch_->text().isEmpty()); });
  actSearch_->setEnabled(false);
}

void TfrmLOINCSearch::Search() {
  Ref<IInterface> busy = HourglassCursor();
  // A search that fails must leave no row of the one before to be taken.
  lvLOINC_->clear();
  TdmVQQ query;
  query.LoincSearchQuery(FromQString(edSearch_->text()), 500);
  query.Execute(daDOZ_A);
  TTBRViewer viewer(lvLOINC_);
  viewer.ShowResponse(query.GetMessageText());
  if (lvLOINC_->topLevelItemCount() > 0) {
    lvLOINC_->setFocus();
    lvLOINC_->setCurrentItem(lvLOINC_->topLevelItem(0));
  }
}

void TfrmLOINCSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RestorePlacement(TerminologyPlacementStore(), *this);
  searchByLabel_->hide();
  cbxSearchBy_->hide();
}

void TfrmLOINCSearch::done(int result) {
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::done(result);
}

bool TfrmLOINCSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edSearch_ && IsEnter(event)) {
    // One line only: what a paste brought beyond it goes.
    edSearch_->setText(edSearch_->text().section('\n', 0, 0));
    actSearch_->trigger();
    return true;
  }
  if (watched != edSearch_ && IsEnter(event)) {
    if (lvLOINC_->currentItem()) accept();
    return true;
  }
  if (watched != edSearch_ && IsBackspace(event)) {
    edSearch_->clear();
    edSearch_->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TfrmLOINCSearch::SearchLoincCode(std::string& Code, std::string& Name, std::string& Column6) {
  Code.clear();
  Name.clear();
  Column6.clear();
  TfrmLOINCSearch form(QApplication::activeWindow());
  if (RunTerminologyDialog(form, ExecHook()) != QDialog::Accepted) return false;
  QTreeWidgetItem* row = form.lvLOINC()->currentItem();
  if (!row) return false;
  Code = FromQString(row->text(0));
  Name = FromQString(row->text(1));
  Column6 = FromQString(row->text(5));
  return true;
}

// --- "Choose Tests to View"

std::function<int(QDialog&)>& TfrmLOINCID::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmLOINCID::TfrmLOINCID(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLOINCID");
  setWindowTitle("Choose Tests to View");
  resize(543, 388);
  CentreOnScreen(*this);
  auto* top = new QWidget(this);
  top->setFixedHeight(41);
  auto* row = new QHBoxLayout(top);
  row->addWidget(new QLabel("Type first letters of description to find code", top));
  edit1_ = new QLineEdit(top);
  edit1_->setObjectName("Edit1");
  edit1_->installEventFilter(this);
  row->addWidget(edit1_);
  row->addWidget(new QLabel("Filter by System", top));
  systems_ = new QComboBox(top);
  systems_->setObjectName("SystemComboBox");
  row->addWidget(systems_);

  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName("DBGrid1");
  grid_->setHorizontalHeaderLabels({"Code", "Description", "System", "Type"});
  const int widths[] = {50, 200, 100, 102};
  for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, widths[c]);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Whole rows are chosen: Tab leaves the grid for OK instead of walking
  // its cells.
  grid_->setTabKeyNavigation(false);
  grid_->verticalHeader()->hide();
  grid_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(top);
  layout->addWidget(grid_, 1);
  ok_ = AddOKCancel(*this, *layout);
  connect(ok_, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(edit1_, &QLineEdit::textEdited, this, [this](const QString& text) { FindDescription(text); });
  connect(systems_, &QComboBox::activated, this, [this] { FilterBySystem(systems_->currentText()); });

  try {
    Load();
  } catch (const std::exception& e) {
    try {
      GetFramework()->GetLog()->LogException(e);
    } catch (const std::exception&) {
      // Without a framework there is no log; the form opens all the same.
    }
  }
  RestorePlacement(TerminologyPlacementStore(), *this);
  grid_->sortItems(0);
  if (grid_->rowCount() > 0) grid_->selectRow(0);
}

void TfrmLOINCID::Load() {
  if (loaded_) return;
  loaded_ = true;
  systems_->clear();
  QStringList systems{QString()};
  TdmVQQ query;
  query.LoincCodesQuery();
  query.Execute(daDOZ_A);
  // Bounded by the reply, which the transport has already read whole.
  for (int32_t i = query.FirstRow(); i >= 0 && i <= query.LastRow(); ++i) {
    Ref<IRDT> rdt = query.GetRDT(i);
    if (!rdt) continue;
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem(ToQString(rdt->GetColumnValue(c))));
    const QString system = ToQString(rdt->GetColumnValue(2));
    if (!systems.contains(system)) systems << system;
  }
  systems.sort(Qt::CaseInsensitive);
  systems_->addItems(systems);
}

void TfrmLOINCID::FindDescription(const QString& Text) {
  for (int r = 0; r < grid_->rowCount(); ++r) {
    if (grid_->isRowHidden(r)) continue;
    if (grid_->item(r, 1)->text().startsWith(Text, Qt::CaseInsensitive)) {
      grid_->selectRow(r);
      grid_->scrollToItem(grid_->item(r, 0));
      break;
    }
  }
  edit1_->setFocus();
  edit1_->end(false);
}

void TfrmLOINCID::FilterBySystem(const QString& Text) {
  Ref<IInterface> busy = HourglassCursor();
  const QString wanted = Text.trimmed().isEmpty() ? QString() : Text;
  for (int r = 0; r < grid_->rowCount(); ++r)
    grid_->setRowHidden(r, !wanted.isEmpty() && !grid_->item(r, 2)->text().contains(wanted, Qt::CaseInsensitive));
  const int current = grid_->currentRow();
  if (current < 0 || grid_->isRowHidden(current)) {
    for (int r = 0; r < grid_->rowCount(); ++r)
      if (!grid_->isRowHidden(r)) {
        grid_->selectRow(r);
        break;
      }
  }
}

void TfrmLOINCID::Confirm() {
  const int r = grid_->currentRow();
  code_ = r >= 0 ? AsciiUpper(FromQString(grid_->item(r, 0)->text())) : std::string();
  description_ = r >= 0 ? FromQString(grid_->item(r, 1)->text()) : std::string();
  accept();
}

void TfrmLOINCID::hideEvent(QHideEvent* event) {
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::hideEvent(event);
}

bool TfrmLOINCID::eventFilter(QObject* watched, QEvent* event) {
  if (IsBackspace(event)) {
    edit1_->clear();
    return true;
  }
  if (IsEnter(event)) {
    ok_->click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmLOINCID::ChooseLoincTest(bool& Chosen, Ref<IHL7CE>& Value) {
  // One form for the run, freed with the application.
  static TfrmLOINCID* form = nullptr;
  if (!form) {
    form = new TfrmLOINCID(nullptr);
    qAddPostRoutine([] {
      delete form;
      form = nullptr;
    });
  }
  Value = MakeRef<TDefaultCE>();
  Chosen = RunTerminologyDialog(*form, ExecHook()) == QDialog::Accepted;
  if (!Chosen) return;
  Value->SetIdentifier(form->ChosenCode());
  Value->SetText(form->ChosenDescription());
  Value->SetNameOfCodingSystem("LN");
}

}  // namespace qv
