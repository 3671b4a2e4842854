#include "editing/ui/xpn_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/person_lookup_hooks.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "hl7/sortable_list.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }
void SetText(QLineEdit* edit, const std::string& text) { edit->setText(ToQString(text)); }

}  // namespace

// The frame.

TFrXPNEdit::TFrXPNEdit(QWidget* parent) : TFrPersonName(parent, false) {
  setObjectName("FrXPNEdit");
  auto* form = new QFormLayout(this);
  nameType_ = new THL7LookupComboBox(this);
  nameType_->setObjectName("cbxNameType");
  nameType_->AllowBlankItem = true;
  nameType_->DisplayHL7Code = false;
  nameType_->SetLoadSynchronously(true);
  nameType_->SetHL7Table(kNameTypeTable);
  form->addRow("&Surname", surname_);
  form->addRow("&First Name", firstname_);
  form->addRow("&Middle Name", middle_);
  form->addRow("&Prefix", prefix_);
  form->addRow("Suffi&x", suffix_);
  form->addRow("&Degree", degree_);
  nameTypeLabel_ = new QLabel("&Type of name", this);
  nameTypeLabel_->setBuddy(nameType_);
  form->addRow(nameTypeLabel_, nameType_);
  errors_.OKCaption = "OK";
  errors_.CancelCaption = "Cancel";
  errors_.ProceedCaption = "Proceed";
  for (QWidget* w : std::initializer_list<QWidget*>{surname_, firstname_, middle_, prefix_, suffix_, degree_, nameType_})
    w->installEventFilter(this);
}

bool TFrXPNEdit::eventFilter(QObject* watched, QEvent* event) {
  // Leaving any field tidies the name; opening a list leaves none.
  if (IsLeavingField(event)) TidyName();
  return QWidget::eventFilter(watched, event);
}

std::string TFrXPNEdit::GetNameTypeCode() { return FromQString(nameType_->currentText()); }
void TFrXPNEdit::SetNameTypeCode(const std::string& Value) {
  const int row = nameType_->findText(ToQString(Value));
  if (row >= 0) nameType_->setCurrentIndex(row);
}

void TFrXPNEdit::TidyName() { FixXPN(Ref<IHL7XPN>(this), "L"); }

void TFrXPNEdit::ReadFromXPN(const Ref<IHL7XPN>& xpn) {
  SetText(firstname_, xpn->GetGivenName());
  SetText(surname_, xpn->GetFamilyName());
  SetText(middle_, xpn->GetMiddleName());
  prefix_->setEditText(ToQString(NormalizeTitle(xpn->GetPrefix())));
  SetText(suffix_, xpn->GetSuffix());
  SetText(degree_, xpn->GetDegree());
  nameType_->SetHL7Code(xpn->GetNameTypeCode());
  TidyName();
}

void TFrXPNEdit::WriteToXPN(const Ref<IHL7XPN>& xpn) {
  TidyName();
  xpn->SetNameTypeCode(nameType_->currentIndex() >= 0 ? nameType_->GetHL7Code() : std::string());
  xpn->SetFamilyName(Text(surname_));
  xpn->SetGivenName(Text(firstname_));
  xpn->SetMiddleName(Text(middle_));
  xpn->SetPrefix(GetPrefix());
  xpn->SetSuffix(Text(suffix_));
  xpn->SetDegree(Text(degree_));
}

void TFrXPNEdit::CheckValues(TRzErrorHandler& errors) {
  if (Trim(Text(surname_)).empty()) errors.AddError("You must specify the Surname", TRzErrorKind::Validation);
  if (Trim(Text(firstname_)).empty()) errors.AddError("You should specify the First Name", TRzErrorKind::Warning);
  if (GetPrefix().empty()) errors.AddError("Ideally Specify a Prefix", TRzErrorKind::Warning);
}

void TFrXPNEdit::Validate() {
  TidyName();
  errors_.Clear();
  CheckValues(errors_);
  if (!errors_.CheckErrors()) throw EAbort();
}

void TFrXPNEdit::SetShowNameType(bool show) {
  showNameType_ = show;
  nameType_->setVisible(show);
  nameTypeLabel_->setVisible(show);
}

// "Edit Name".

TFrmXPNEdit::TFrmXPNEdit(QWidget* parent) : TDataTypeDialog(parent) {
  setObjectName("FrmXPNEdit");
  setWindowTitle("Edit Name");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TFrXPNEdit(this);
  layout->addWidget(frame_, 1);
  AddOKCancelBar(this, layout, Guarded(this, [this] { ClickOK(); }));
}

void TFrmXPNEdit::showEvent(QShowEvent* event) {
  TDataTypeDialog::showEvent(event);
  frame_->FirstnameEdit()->setFocus();
}

void TFrmXPNEdit::ClickOK() {
  try {
    frame_->Validate();
  } catch (const EAbort&) {
    return;
  }
  accept();
}

bool TFrmXPNEdit::EditXPN(const Ref<IHL7XPN>& xpn, bool showNameType) {
  TFrmXPNEdit form;
  form.Frame()->SetShowNameType(showNameType);
  form.Frame()->ReadFromXPN(xpn);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  form.Frame()->WriteToXPN(xpn);
  return true;
}

// The list.

TFraXPNList::TFraXPNList(QWidget* parent)
    : TDataTypeListFrame<TXPNDecoder, IHL7XPNList, CopyXPNList>(dtXPNList, parent) {
  setObjectName("FraXPNList");
  Sorted = true;
  QVBoxLayout* column = BuildButtons("&Edit");
  QPushButton* insert = Button("btnAdd");
  insert->setText("&Insert");
  insert->setObjectName("btnInsert");
  insert->setMenu(nullptr);
  auto addButton = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    column->insertWidget(column->count() - 1, b);
    return b;
  };
  QPushButton* lookup = addButton("btnLookup", "&Lookup", "Lookup an existing patient");
  QPushButton* up = addButton("btnMoveUp", "Move &Up", "Move this entry up");
  QPushButton* down = addButton("btnMoveDown", "Move &Down", "Move this entry down");
  Rows()->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QPushButton* b : {up, down}) {
    auto* a = new QAction(b->text(), Rows());
    a->setObjectName(b->objectName() == "btnMoveUp" ? "actMoveUp" : "actMoveDown");
    Rows()->addAction(a);
    connect(a, &QAction::triggered, b, &QPushButton::click);
  }
  connect(insert, &QPushButton::clicked, this, Guarded(this, [this] { Insert(); }));
  connect(lookup, &QPushButton::clicked, this, Guarded(this, [this] { Lookup(); }));
  connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down, &QPushButton::clicked, this, [this] { Move(1); });
  UpdateActions();
}

void TFraXPNList::UpdateActions() {
  TDataTypeListFrame::UpdateActions();
  const int row = Selected();
  if (QPushButton* up = Button("btnMoveUp")) up->setEnabled(row > 0);
  if (QPushButton* down = Button("btnMoveDown")) down->setEnabled(row >= 0 && row < List()->Count() - 1);
}

void TFraXPNList::Insert() {
  Ref<IHL7XPN> xpn = MakeRef<TDefaultXPN>();
  if (!TFrmXPNEdit::EditXPN(xpn, true)) return;
  Append(xpn);
}

void TFraXPNList::Edit() {
  const int row = Selected();
  if (row < 0) return;
  Ref<IHL7XPN> copy = MakeRef<TDefaultXPN>();
  CopyXPN(List()->Item(row), copy);
  if (!TFrmXPNEdit::EditXPN(copy, true)) return;
  List()->SetItem(row, copy);
  SaveToModel();
  DoChange();
  Refresh();
}

void TFraXPNList::Lookup() {
  Ref<IPID> pid;
  if (!GetPatientLookupHook()("", "Partial", pid) || !pid) return;
  Ref<IHL7XPN> name = MakeRef<TDefaultXPN>();
  CopyXPN(pid->GetPatient_Name(0), name);
  Append(name);
}

void TFraXPNList::Loaded() {
  if (!Sorted) return;
  SortSortableList(Ref<ISortableList>(List()), false);
  Refresh();
}

QString TFraXPNList::RowText(int index) {
  Ref<IHL7XPN> xpn = List()->Item(index);
  std::string type;
  try {
    type = GetHL7LookupTables()->Describe(std::to_string(kNameTypeTable), xpn->GetNameTypeCode());
  } catch (const std::exception&) {
    type = xpn->GetNameTypeCode();
  }
  return ToQString(XPNToDisplayText(xpn) + " (" + type + ")");
}

}  // namespace qv
