// What the data-type editors' modal dialogs share: the bottom bar with
// only OK and Cancel, and one hook they are run through, which tests answer
// instead of the user.
#pragma once

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <functional>

#include "framework/ui/eb_buttons.h"
#include "framework/ui/login_forms.h"
#include "framework/ui/typed_work.h"
#include "platform/sys_exceptions.h"

namespace qv {

std::function<int(QDialog&)>& DataTypeDialogExecHook();

// The dialog's modal result: the hook's answer when one is set.
inline int RunDataTypeDialog(QDialog& dialog) {
  auto& hook = DataTypeDialogExecHook();
  return hook ? hook(dialog) : dialog.exec();
}

// A dialog that edits one value: Esc and the close box ask before they
// throw away what was typed; Cancel is the user's own choice to drop it.
class TDataTypeDialog : public QDialog {
 public:
  using QDialog::QDialog;
  void reject() override {
    if (AskBeforeDiscarding(*this, work_.Changed(*this), ok_)) QDialog::reject();
  }
  // What the question's Yes does: OK.
  void SetKeep(std::function<void()> ok) { ok_ = std::move(ok); }

 protected:
  // Filled in before it shows: what it holds then is nothing typed.
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    if (!event->spontaneous()) work_.Mark(*this);
  }

 private:
  TTypedWork work_;
  std::function<void()> ok_;
};

// The OK and Cancel bar at the foot of the layout: OK runs onOK (which
// accepts the dialog or leaves it open), Cancel rejects without asking.
inline TebButtons* AddOKCancelBar(QDialog* dialog, QBoxLayout* layout, std::function<void()> onOK) {
  auto* bar = new TebButtons(dialog);
  bar->setObjectName("ebButtons1");
  bar->SetOKButton(true);
  bar->SetCancelButton(true);
  bar->SetDefaultButton(true);
  if (auto* editor = dynamic_cast<TDataTypeDialog*>(dialog)) editor->SetKeep(onOK);
  bar->OnOKButtonClick = [onOK = std::move(onOK)](TebButtons*) { onOK(); };
  bar->OnCancelButtonClick = [dialog](TebButtons*) { dialog->QDialog::reject(); };
  layout->addWidget(bar);
  return bar;
}

// A handler run from a Qt signal: the event loop cannot carry exceptions,
// so an error reaches the user as the form's message and a silent abort
// shows none.
template <class Form, class F>
auto Guarded(Form* form, F handler) {
  return [form, handler] {
    try {
      handler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      if (form->message) form->message(form, TMessageKind::Error, e.what());
    }
  };
}

// Whether a focus event is the user leaving a field: a list dropping down
// takes the focus for a moment (first as a popup, then to the list inside
// it), and tidying half-typed text then would spoil it.
inline bool IsLeavingField(const QEvent* event) {
  return event->type() == QEvent::FocusOut &&
         static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
         !QApplication::activePopupWidget();
}

// What the user types into the edit comes out in upper case.
inline void MakeUpperCase(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const int at = edit->cursorPosition();
    edit->setText(text.toUpper());
    edit->setCursorPosition(at);
  });
}

}  // namespace qv
