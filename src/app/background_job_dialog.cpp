#include "app/background_job_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

#include "config/gui_thread.h"
#include "framework/eb_thread.h"
#include "framework/ui/auto_cursor.h"
#include "platform/ui/qt_text.h"
#include "util/http_get.h"

namespace qv {
namespace {

struct TJobState {
  std::atomic<bool> cancelled{false};
  // Used on the GUI thread only.
  bool finished = false;
  std::exception_ptr error;
  QPointer<QDialog> window;
};

// A task of the thread manager ("n Tasks Active") on a thread of its own,
// which ends with the work, so that nothing the work left in the thread's
// caches outlives it.
class TBackgroundJob : public TebThread {
 public:
  TBackgroundJob(std::shared_ptr<TJobState> state, std::function<void()> work, const std::string& caption)
      : state_(std::move(state)), work_(std::move(work)) {
    SetTaskName(caption);
  }
  ~TBackgroundJob() override { WaitFor(); }

 protected:
  void DoTask() override {
    ran_ = true;
    THttpCancelScope cancel([state = state_] { return state->cancelled.load(); });
    try {
      work_();
    } catch (...) {
      error_ = std::current_exception();
      throw;  // the thread manager reports it too
    }
  }

  // On the thread, after the task: the end goes to the GUI thread.
  void DoTerminate() override {
    // What the work holds goes here, on its own thread.
    work_ = nullptr;
    std::exception_ptr error = error_;
    if (!ran_) error = std::make_exception_ptr(std::runtime_error("The background task could not be started"));
    RunOnGuiThread([state = state_, error] {
      state->finished = true;
      state->error = error;
      if (state->window) state->window->accept();
    });
  }

 private:
  std::shared_ptr<TJobState> state_;
  std::function<void()> work_;
  std::exception_ptr error_;
  bool ran_ = false;
};

}  // namespace

bool RunBackgroundJob(QWidget* parent, const std::string& caption, std::function<void()> work) {
  auto state = std::make_shared<TJobState>();
  QDialog window(parent);
  window.setObjectName(kBackgroundJobWindow);
  window.setWindowTitle("Please wait");
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(ToQString(caption), &window);
  layout->addWidget(label);
  auto* bar = new QProgressBar(&window);
  bar->setRange(0, 0);  // busy, with no measure of how far
  layout->addWidget(bar);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &window);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  layout->addWidget(buttons);
  state->window = &window;

  const Ref<IInterface> busy = HourglassCursor();
  TBackgroundJob job(state, std::move(work), caption);
  job.Start();
  // Cancel asks the work to end and waits for it, so that nothing it uses
  // is still busy once this returns (a fetch ends within a second).
  while (!state->finished) {
    window.exec();
    if (state->finished) break;
    state->cancelled = true;
    label->setText("Cancelling...");
    buttons->setEnabled(false);
  }
  if (state->cancelled) return false;
  if (state->error) std::rethrow_exception(state->error);
  return true;
}

}  // namespace qv
