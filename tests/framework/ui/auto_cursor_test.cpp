/*
 * Checks that override cursors nest and unwind in order, that cursor calls made on a worker thread
 * leave the application's cursor alone, and that a list's last column is widened to fill its view.
 * The cursor tests read Qt's application-wide override stack, so each must leave it empty for the
 * next.
 */
#include "framework/ui/auto_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "qt_test_application.h"
#include <QCursor>
#include <QHeaderView>
#include <QTreeWidget>
#include <thread>

#include "platform/sys_exceptions.h"

// fontconfig keeps its font cache until the process ends; that is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace qv {
namespace {

QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// No override reads as the arrow, so shapes compare without a null check.
Qt::CursorShape Shown() {
  const QCursor* c = QApplication::overrideCursor();
  return c ? c->shape() : Qt::ArrowCursor;
}

TEST(BusyCursor, NestedHoldersRestoreInReverseOrder) {
  App();
  PushCursor(Qt::CrossCursor);
  {
    Ref<IInterface> outer = HourglassCursor();
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    {
      Ref<IInterface> inner = HourglassCursor();
      EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(Shown(), Qt::WaitCursor);
  }
  EXPECT_EQ(Shown(), Qt::CrossCursor);
  PopCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyCursor, AHolderMadeOnAWorkerThreadChangesNothing) {
  App();
  std::thread worker([] {
    // The holder dies inside the thread, so its release is tested off the GUI thread too.
    Ref<IInterface> busy = HourglassCursor();
    PushCursor(Qt::CrossCursor);
  });
  worker.join();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ListColumns, TheLastColumnFillsTheView) {
  App();
  QTreeWidget tree;
  tree.setColumnCount(3);
  tree.header()->setStretchLastSection(false);
  tree.resize(400, 200);
  tree.show();
  tree.header()->resizeSection(0, 100);
  tree.header()->resizeSection(1, 120);
  const int client = tree.header()->viewport()->width();
  // Column -1 means the last one.
  StretchListColumn(*tree.header(), -1, 50);
  // A 400 wide viewport leaves 400 - 220 = 180; below 270 the minimum of 50 wins.
  EXPECT_EQ(tree.header()->sectionSize(2), std::max(client - 220, 50));
  EXPECT_THROW(StretchListColumn(*tree.header(), 3, 50), EAssertionFailed);
}

}  // namespace
}  // namespace qv
