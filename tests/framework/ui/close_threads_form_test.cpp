// The close window the thread manager shows while it waits at shut-down.
#include "framework/ui/close_threads_form.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "qt_test_application.h"
#include <QImage>
#include <thread>

namespace qv {
namespace {

// One application for the whole test program, whichever test comes first.
QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// A task that is registered but not started by the test, so the manager has something to wait for
// that does not report an end.
class TIdleThread : public TThread {
 protected:
  void Execute() override {}
};

TEST(CloseThreadsForm, ShowsItsCaptionAndPaintsBlueBlocks) {
  App();
  TfrmCloseThreads form;
  EXPECT_EQ(form.windowTitle(), "Closing Background Processes");
  EXPECT_EQ(form.size(), QSize(285, 64));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  form.show();
  // The background is sampled before the first Repaint, so the later comparisons hold for whatever
  // palette the platform uses.
  const QRgb background = form.grab().toImage().pixel(5, 32);
  // Eleven steps are enough to paint the block at x = 5 but not one beyond the gap.
  for (int i = 0; i < 11; ++i) form.Repaint();
  QImage image = form.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(5, 32)), QColor(Qt::blue));
  EXPECT_EQ(image.pixel(15, 32), background);  // the gap, and no second block yet
  EXPECT_EQ(image.pixel(17, 32), background);
}

TEST(CloseThreadsForm, MadeOnlyOnTheGuiThread) {
  App();
  std::unique_ptr<ICloseThreadsWindow> elsewhere;
  // Off the GUI thread the factory gives back null instead of a widget, and callers have to expect
  // that.
  std::thread([&] { elsewhere = MakeCloseThreadsWindow(); }).join();
  EXPECT_FALSE(elsewhere);
  auto here = MakeCloseThreadsWindow();
  ASSERT_TRUE(here);
  EXPECT_TRUE(dynamic_cast<TfrmCloseThreads*>(here.get())->isVisible());
}

TEST(CloseThreadsForm, ShutDownShowsTheWindowWhileItWaitsAndClosesIt) {
  App();
  int made = 0, repaints = 0;
  TfrmCloseThreads* shown = nullptr;
  // Wraps the real window to count repaints. It owns the inner window, so destroying the wrapper
  // closes that too, and it writes to the test's own counter by reference.
  class TCounted : public ICloseThreadsWindow {
   public:
    TCounted(std::unique_ptr<ICloseThreadsWindow> inner, int& repaints) : inner_(std::move(inner)), repaints_(repaints) {}
    void Repaint() override {
      ++repaints_;
      inner_->Repaint();
    }

   private:
    std::unique_ptr<ICloseThreadsWindow> inner_;
    int& repaints_;
  };
  // The lambda refers to locals of this test, so the standard factory is put back at the end
  // before they go.
  SetCloseThreadsWindowFactory([&]() -> std::unique_ptr<ICloseThreadsWindow> {
    auto w = MakeCloseThreadsWindow();
    ++made;
    shown = dynamic_cast<TfrmCloseThreads*>(w.get());
    return std::make_unique<TCounted>(std::move(w), repaints);
  });
  auto manager = MakeRef<TThreadmanager>();
  manager->SetShutdownWait(30);
  TIdleThread never;
  manager->RegisterTask(&never, "Never ends");
  // False reports that the wait ran out with a task still registered.
  EXPECT_FALSE(manager->ShutDown());
  EXPECT_EQ(made, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(repaints, 0);
  // The window is looked for among Qt's top-level widgets, because the shown pointer may refer to
  // a destroyed object by now and is fit only for the null check.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TfrmCloseThreads*>(w), nullptr);
  SetCloseThreadsWindowFactory(MakeCloseThreadsWindow);
}

}  // namespace
}  // namespace qv
