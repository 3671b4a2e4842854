/*
 * Edits a driver's licence by copying it into a form and, after OK, back out again. EditDLN runs
 * the whole path: CopyDLN fills the dialog through its setters, which pass on to the frame's
 * controls, and a second CopyDLN reads them back. ClickOK stands between the two and accepts only
 * once the expiry text can be read, so the copy back does not start with a date that raises.
 */
#include "editing/ui/dln_editor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "hl7/hl7_copy.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// Only Backspace, blank and digits may be typed into a licence number;
// pasted text is not filtered.
class TDigitKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Tab, Enter, Esc and the editing keys carry no printable text: they
    // move on, answer the dialog or edit as anywhere else.
    if (text.isEmpty() || !text[0].isPrint()) return false;
    if (key->matches(QKeySequence::Paste) || (key->modifiers() & Qt::ControlModifier)) return false;
    const QChar c = text[0];
    // True swallows the key: "7" gives false and reaches the edit, "A" gives true and is dropped,
    // and so is a key press that carries more than one character.
    return !(text.size() == 1 && (c == ' ' || (c >= '0' && c <= '9')));
  }
};

}  // namespace

TFrDLNEdit::TFrDLNEdit(QWidget* parent) : QWidget(parent) {
  setObjectName("FrDLNEdit");
  auto* form = new QFormLayout(this);
  number_ = new THL7Edit(this);
  number_->setObjectName("LicenseNumberEdit");
  // The filter is a child of the edit it watches, so both go together.
  number_->installEventFilter(new TDigitKeys(number_));
  state_ = new QComboBox(this);
  state_->setObjectName("IssuingStateEdit");
  state_->setEditable(true);
  state_->addItems({"", "VIC", "ACT", "TAS", "QLD", "NSW", "WA", "SA", "NT"});
  expiry_ = new THL7DateEdit(this);
  expiry_->setObjectName("ExpirationDateEdit");
  expiry_->HL7MinimumMask = "YYYYMMDD";
  form->addRow("&License Number", number_);
  form->addRow("&Issuing State", state_);
  form->addRow("&Expiration Date", expiry_);
}

std::string TFrDLNEdit::GetLicenseNumber() { return FromQString(number_->text()); }
void TFrDLNEdit::SetLicenseNumber(const std::string& Value) { number_->setText(ToQString(Value)); }
std::string TFrDLNEdit::GetIssuingState() { return FromQString(state_->currentText()); }
void TFrDLNEdit::SetIssuingState(const std::string& Value) { state_->setEditText(ToQString(Value)); }
std::string TFrDLNEdit::GetExpirationDate() { return expiry_->ReadHL7Value(); }
void TFrDLNEdit::SetExpirationDate(const std::string& Value) { expiry_->ShowHL7Value(Value); }

void TFrDLNEdit::Validate(TRzErrorHandler* errors) {
  try {
    // Called only for the exception it may raise; the value is dropped.
    GetExpirationDate();
  } catch (const std::exception& e) {
    // A bare throw passes the same exception on to ClickOK, which needs its text.
    if (!errors) throw;
    errors->AddError(e.what(), TRzErrorKind::Validation);
  }
}

TFrmDLNEdit::TFrmDLNEdit(QWidget* owner) : TDataTypeDialog(owner) {
  setObjectName("FrmDLNEdit");
  setWindowTitle("Driver's License Editor");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TFrDLNEdit(this);
  layout->addWidget(frame_, 1);
  AddOKCancelBar(this, layout, [this] { ClickOK(); });
  frame_->LicenseNumberEdit()->setFocus();
}

void TFrmDLNEdit::ClickOK() {
  try {
    // No handler is given, so a bad date arrives here as an exception.
    frame_->Validate(nullptr);
  } catch (const std::exception& e) {
    if (message) message(this, TMessageKind::Error, e.what());
    return;
  }
  accept();
}

bool TFrmDLNEdit::EditDLN(QWidget* owner, const Ref<IHL7DLN>& dln) {
  TFrmDLNEdit form(owner);
  // The form lives on the stack; this reference is harmless because _AddRef and _Release do not
  // count.
  const Ref<IHL7DLN> self(&form);
  CopyDLN(dln, self);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  // Reached only after OK, so Cancel leaves the caller's licence as it was.
  CopyDLN(self, dln);
  return true;
}

}  // namespace qv
