#include "framework/ui/form_client_ui.h"

#include <QMessageBox>

#include "platform/ui/qt_text.h"

namespace qv {

void ConnectFormClient(TFrmClient& client, QWidget* form, const std::string& displayName,
                       std::function<void()> closeRequested) {
  client.SetDisplayName(displayName);
  client.OnCloseRequested = std::move(closeRequested);
  client.OnBringToFront = [form] {
    form->raise();
    form->activateWindow();
  };
}

int AskYesNoCancel(QWidget* parent, const std::string& text) {
  return QMessageBox::question(parent, "Confirm", ToQString(text),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

}  // namespace qv
