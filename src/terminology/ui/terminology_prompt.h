// How the terminology dialogs run and speak to the user: every form runs
// modally through its class's hook (tests drive the prepared form there
// instead), an error of an action goes to the application's error dialog,
// and a question is asked with Yes and No. Tests replace the last two to
// see what was said.
#pragma once

#include <QAction>
#include <QDialog>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/interfaced.h"

class QBoxLayout;

namespace qv {

class IebStore;

// Runs the dialog modally, or hands it to the hook when one is set; the
// answer is the dialog's result.
int RunTerminologyDialog(QDialog& Dialog, const std::function<int(QDialog&)>& Hook);

// The application's error dialog for an action that failed (an abort says
// nothing); called inside the handler that caught the error.
void ShowTerminologyError(QWidget* Parent, const std::exception& Error);
std::function<void(const std::string&)>& TerminologyErrorHook();

// True for Yes.
bool AskTerminologyQuestion(QWidget* Parent, const std::string& Text);
std::function<bool(const std::string&)>& TerminologyQuestionHook();

// Where the forms keep their placement: the framework's settings, none
// without a framework (the form keeps its design placement).
Ref<IebStore> TerminologyPlacementStore();
// Moves the window to the middle of the primary screen.
void CentreOnScreen(QWidget& Window);

// Puts each widget last in its window's focus chain, in the order given,
// keeping its place in the layout: a control made after the ones below it
// (a subclass's buttons in its base's top row) is then reached by Tab in
// reading order. Moving by tab order instead fails in a chain that wraps.
void TakeLastInTabChain(QBoxLayout* Layout, std::initializer_list<QWidget*> Widgets);

// An action of a form: Refresh sets the form's action states; a trigger
// refreshes them, runs Run only while the action is enabled, shows its error
// in the error box, and refreshes them again.
QAction* NewTerminologyAction(QWidget* Owner, const char* Name, const QString& Caption,
                              std::function<void()> Refresh, std::function<void()> Run);

}  // namespace qv
