// The chooser and the typed-address dialog, driven offscreen.
#include "clinical/ui/image_server_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "qt_test_application.h"

namespace qv {
namespace {

TEST(ServerChooser, RowsFirstSelectedAndADoubleClickConfirms) {
  TfrmServerDiscoveryChooser chooser;
  chooser.SetRows({{"Ward 3 server", "10.1.2.3", "8080"}, {"10.1.2.4", "--", "81"}});
  EXPECT_EQ(chooser.windowTitle(), "Server Chooser");
  ASSERT_EQ(chooser.lvwServers->topLevelItemCount(), 2);
  EXPECT_EQ(chooser.lvwServers->topLevelItem(1)->text(1), "--");
  EXPECT_EQ(chooser.lvwServers->currentItem(), chooser.lvwServers->topLevelItem(0));
  EXPECT_TRUE(chooser.chkRemember->isChecked());
  QTimer::singleShot(0, &chooser, [&] {
    chooser.chkRemember->setChecked(false);
    QTreeWidgetItem* second = chooser.lvwServers->topLevelItem(1);
    chooser.lvwServers->setCurrentItem(second);
    emit chooser.lvwServers->itemDoubleClicked(second, 0);
  });
  bool remember = true;
  EXPECT_EQ(chooser.Choose(remember), 1);
  EXPECT_FALSE(remember);
}

TEST(ServerChooser, ClosedWithoutOKKeepsTheRememberFlag) {
  TfrmServerDiscoveryChooser chooser;
  chooser.SetRows({{"A", "10.1.2.3", "80"}});
  QTimer::singleShot(0, &chooser, [&] {
    chooser.chkRemember->setChecked(false);
    chooser.reject();
  });
  bool remember = true;
  EXPECT_EQ(chooser.Choose(remember), -1);
  EXPECT_TRUE(remember);
}

TEST(HostIP, OKOnlyWithAPort) {
  TfrmHostIP dialog;
  EXPECT_EQ(dialog.windowTitle(), "Image Server IP");
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  QTest::keyClicks(dialog.edIP, "10.1.2.3");
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  QTest::keyClicks(dialog.edPort, "8080");
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  EXPECT_EQ(dialog.PortText(), "8080");
  dialog.edPort->clear();
  EXPECT_FALSE(dialog.btnOK->isEnabled());
}

}  // namespace
}  // namespace qv
