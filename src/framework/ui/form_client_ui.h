// A form's place in the form manager: the name it is listed under, raising
// it on its identifier's signal, and the question a close request asks.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "framework/form_manager.h"

namespace qv {

// Lists the form under the name; its identifier's signal raises it and
// "SHUTDOWN" runs closeRequested (which may refuse with a silent abort).
void ConnectFormClient(TFrmClient& client, QWidget* form, const std::string& displayName,
                       std::function<void()> closeRequested);

// "Confirm" with Yes, No and Cancel; answers the QMessageBox button pressed.
int AskYesNoCancel(QWidget* parent, const std::string& text);

}  // namespace qv
