// The chooser and the typed-address dialog, driven offscreen.
#include "clinical/ui/image_server_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

// Opens two Qt dialogs, works them with simulated mouse and keyboard input, and checks what they
// give back. Choose blocks while the chooser is open, so the user's actions are queued beforehand
// with RunWhenModal and run once it shows. The address dialog is shown without blocking and its
// fields are worked directly. The chooser answers the index of the chosen row, or -1 when it is
// closed without one, and the remember flag follows its box on a confirmed choice.
TEST(ServerChooser, RowsFirstSelectedAndADoubleClickConfirms) {
  TfrmServerDiscoveryChooser chooser;
  chooser.SetRows({{"Ward 3 server", "10.1.2.3", "8080"}, {"10.1.2.4", "--", "81"}});
  EXPECT_EQ(chooser.windowTitle(), "Server Chooser");
  ASSERT_EQ(chooser.lvwServers->topLevelItemCount(), 2);
  EXPECT_EQ(chooser.lvwServers->topLevelItem(1)->text(1), "--");
  EXPECT_EQ(chooser.lvwServers->currentItem(), chooser.lvwServers->topLevelItem(0));
  EXPECT_TRUE(chooser.chkRemember->isChecked());
  test::RunWhenModal([&](QWidget*) {
    ASSERT_TRUE(test::ClickBox(chooser.chkRemember));
    QTreeWidgetItem* second = chooser.lvwServers->topLevelItem(1);
    ASSERT_TRUE(test::DoubleClick(chooser.lvwServers->viewport(), chooser.lvwServers->visualItemRect(second).center()));
  });
  // Starts as the opposite of the unticked box, so the false below must have been written by
  // Choose.
  bool remember = true;
  EXPECT_EQ(chooser.Choose(remember), 1);
  EXPECT_FALSE(remember);
}

TEST(ServerChooser, ClosedWithoutOKKeepsTheRememberFlag) {
  TfrmServerDiscoveryChooser chooser;
  chooser.SetRows({{"A", "10.1.2.3", "80"}});
  test::RunWhenModal([&](QWidget*) {
    ASSERT_TRUE(test::ClickBox(chooser.chkRemember));
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  });
  // The box was unticked before Escape, so a true that survives shows that a cancelled chooser
  // does not copy its box out.
  bool remember = true;
  EXPECT_EQ(chooser.Choose(remember), -1);
  EXPECT_TRUE(remember);
}

TEST(HostIP, OKOnlyWithAPort) {
  TfrmHostIP dialog;
  EXPECT_EQ(dialog.windowTitle(), "Image Server IP");
  ASSERT_TRUE(test::ShowWindow(&dialog));
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  ASSERT_TRUE(test::Click(dialog.edIP));
  ASSERT_TRUE(test::TypeText("10.1.2.3"));
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  ASSERT_TRUE(test::Click(dialog.edPort));
  ASSERT_TRUE(test::TypeText("8080"));
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  EXPECT_EQ(dialog.PortText(), "8080");
  // Emptying the port must disable OK again; the button follows the text and does not stay enabled
  // once it has been.
  ASSERT_TRUE(test::Retype(dialog.edPort, ""));
  EXPECT_FALSE(dialog.btnOK->isEnabled());
}

// As the user meets it: the address field has the focus, Tab leads to the
// port, Enter confirms; the search takes the address as typed.
TEST(HostIP, TypedAddressTabPortAndEnter) {
  TfrmHostIP dialog;
  ASSERT_TRUE(test::ShowWindow(&dialog));
  EXPECT_TRUE(test::CheckWindow(&dialog));
  ASSERT_TRUE(test::HasFocus(dialog.edIP)) << "the dialog opens in the address";
  ASSERT_TRUE(test::TypeText("10.1.22.3"));
  ASSERT_TRUE(test::Tab());
  ASSERT_TRUE(test::HasFocus(dialog.edPort));
  ASSERT_TRUE(test::TypeText("8080"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Blanks are taken out before comparing, so the check holds whether or not the field pads its
  // octets.
  std::string ip = dialog.IPText();
  ip.erase(std::remove(ip.begin(), ip.end(), ' '), ip.end());
  EXPECT_EQ(ip, "10.1.22.3");
  EXPECT_EQ(dialog.PortText(), "8080");
}

}  // namespace
}  // namespace qv
