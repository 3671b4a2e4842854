/*
 * Holds what the terminology dialogs share: running them, reporting errors, asking questions,
 * placing windows and building actions. The error and question hooks are function-local statics
 * handed out by reference, so assigning through the accessor redirects the whole process and an
 * empty hook means the real dialog. Actions built here pass a standard exception from their work
 * on to the error display.
 */
#include "terminology/ui/terminology_prompt.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <stdexcept>

#include "framework/framework.h"

#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "util/crash_reporter.h"

namespace qv {

int RunTerminologyDialog(QDialog& Dialog, const std::function<int(QDialog&)>& Hook) {
  return Hook ? Hook(Dialog) : Dialog.exec();
}

std::function<void(const std::string&)>& TerminologyErrorHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void ShowTerminologyError(QWidget*, const std::exception& Error) {
  // Tested before the hook, so an abort is silent in tests too.
  if (dynamic_cast<const EAbort*>(&Error)) return;
  if (TerminologyErrorHook()) {
    TerminologyErrorHook()(Error.what());
    return;
  }
  // The application's own error dialog: family errors as information,
  // anything else as a crash report.
  std::exception_ptr current = std::current_exception();
  // The exception in flight keeps its thrown type, which the report depends on; one rebuilt from
  // the text serves only a call made outside a handler.
  ReportException(current ? current : std::make_exception_ptr(std::runtime_error(Error.what())), true);
}

std::function<bool(const std::string&)>& TerminologyQuestionHook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

bool AskTerminologyQuestion(QWidget* Parent, const std::string& Text) {
  if (TerminologyQuestionHook()) return TerminologyQuestionHook()(Text);
  return QMessageBox::warning(Parent, QStringLiteral("Warning"), ToQString(Text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

Ref<IebStore> TerminologyPlacementStore() {
  try {
    return GetFramework()->GetStore();
  } catch (const std::exception&) {
    return {};
  }
}

void CentreOnScreen(QWidget& Window) {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    // The area's origin is added because it need not start at zero. With x 0 and width 1920, a
    // window 800 wide lands at x 560.
    Window.move(a.x() + (a.width() - Window.width()) / 2, a.y() + (a.height() - Window.height()) / 2);
  }
}

void TakeLastInTabChain(QBoxLayout* Layout, std::initializer_list<QWidget*> Widgets) {
  for (QWidget* w : Widgets) {
    // Only a move to another window and back renews a widget's place in
    // the chain; the move takes it out of its layout.
    const int at = Layout->indexOf(w);
    // Index and stretch are read before the widget leaves the layout, since both are needed to put
    // it back.
    const int stretch = at >= 0 ? Layout->stretch(at) : 0;
    QWidget* parent = w->parentWidget();
    w->setParent(nullptr);
    w->setParent(parent);
    if (at >= 0) Layout->insertWidget(at, w, stretch);
  }
}

QAction* NewTerminologyAction(QWidget* Owner, const char* Name, const QString& Caption,
                              std::function<void()> Refresh, std::function<void()> Run) {
  auto* a = new QAction(Caption, Owner);
  a->setObjectName(Name);
  QObject::connect(a, &QAction::triggered, Owner, [Owner, a, Refresh = std::move(Refresh), Run = std::move(Run)] {
    // The enabled state may be out of date when the trigger arrives, so it is worked out again
    // before it is tested.
    Refresh();
    if (!a->isEnabled()) return;
    try {
      Run();
    } catch (const std::exception& e) {
      ShowTerminologyError(Owner, e);
    }
    Refresh();
  });
  return a;
}

}  // namespace qv
