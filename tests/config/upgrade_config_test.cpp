/*
 * Tests the upgrade and heartbeat settings over a settings store that the fixture makes for the
 * test. Values are set through the typed interfaces and then read back either through the same
 * interfaces or as raw strings by section and key, which pins the stored names and formats as well
 * as the behaviour. The heartbeat monitors add a list of names, with one section per name.
 */
#include <gtest/gtest.h>

#include "config/framework_config.h"
#include "config/upgrade_config.h"
#include "config_test_support.h"

namespace qv {
namespace {

using test::ConfigTest;

// A TDateTime counts days, with the time of day as the fraction, so date and time can simply be
// added: 12:00 adds 0.5.
TDateTime At(int y, int m, int d, int hh, int mm) { return EncodeDate(y, m, d) + EncodeTime(hh, mm, 0, 0); }

TEST_F(ConfigTest, UpgradeAndHeartbeatDefaultsOnAFreshStore) {
  Ref<IUpgradeConfig> u = config_->GetUpgradeConfig();
  EXPECT_EQ(u->GetFrequency(), 6);
  EXPECT_TRUE(u->GetEnabled());
  EXPECT_TRUE(u->GetPromptUser());
  EXPECT_EQ(u->GetServerName(), "");
  Ref<IHeartbeat> h = config_->GetHeartbeat();
  EXPECT_EQ(h->GetSectionName(), "HEARTBEAT");
  EXPECT_TRUE(h->GetActive());
  EXPECT_EQ(h->GetFileExtension(), ".HL7");
  EXPECT_EQ(h->GetHeartbeatInterval(), 30);
  EXPECT_EQ(h->GetHeartbeatIntervalTwo(), 1);
  EXPECT_EQ(h->GetMode(), 0);
  EXPECT_EQ(h->GetLastConnection(), 0);
  EXPECT_EQ(h->GetLastEmailTime(), 0);
  EXPECT_FALSE(h->GetUsePIT());
  EXPECT_EQ(config_->GetHeartbeatMonitors()->GetCount(), 0);
  // Reading wrote nothing.
  EXPECT_TRUE(GlobalRows().empty());
}

TEST_F(ConfigTest, UpgradeAndHeartbeatSettersUseTheirKeys) {
  Ref<IUpgradeConfig> u = config_->GetUpgradeConfig();
  u->SetFrequency(12);
  u->SetEnabled(false);
  u->SetPromptUser(false);
  u->SetServerName("UPD");
  EXPECT_EQ(Global("UPGRADE_CONFIG", "FREQUENCY"), "12");
  EXPECT_EQ(Global("UPGRADE_CONFIG", "ENABLED"), "0");
  EXPECT_EQ(Global("UPGRADE_CONFIG", "PROMPT_USER"), "0");
  EXPECT_EQ(Global("UPGRADE_CONFIG", "SERVER_NAME"), "UPD");

  Ref<IHeartbeat> h = config_->GetHeartbeat();
  h->SetServer("LAB");
  h->SetUploadDirectory("/srv/up");
  h->SetMode(2);
  h->SetUsePIT(true);
  h->SetActive(false);
  // The entry with a space is stored in quotes and the other without, which lets the
  // comma-separated text split back into the same two entries.
  const std::vector<std::string> contacts{"Dr Who", "ops@example.org"};
  h->SetContactList(&contacts);
  EXPECT_EQ(Global("HEARTBEAT", "SERVER"), "LAB");
  EXPECT_EQ(Global("HEARTBEAT", "UPLOAD_DIRECTORY"), "/srv/up");
  EXPECT_EQ(Global("HEARTBEAT", "CONTACT_LIST"), "\"Dr Who\",ops@example.org");
  std::vector<std::string> back;
  h->GetContactList(&back);
  EXPECT_EQ(back, contacts);
  EXPECT_EQ(h->GetMode(), 2);
  EXPECT_TRUE(h->GetUsePIT());
  EXPECT_FALSE(h->GetActive());
  // Erasing removes the stored values, so getters fall back to their defaults: Active was stored
  // as false and reads true again.
  h->EraseSettings();
  EXPECT_EQ(Global("HEARTBEAT", "SERVER"), "<none>");
  EXPECT_TRUE(h->GetActive());
}

TEST_F(ConfigTest, MonitorsAreListedAndEachOpeningResetsItsKeyName) {
  Ref<IHeartbeatMonitors> monitors = config_->GetHeartbeatMonitors();
  Ref<IHeartbeat> x = monitors->AddMonitor("X");
  EXPECT_EQ(x->GetSectionName(), "HEARTBEAT-X");
  EXPECT_EQ(monitors->GetCount(), 1);
  std::vector<std::string> names;
  monitors->GetMonitorNames(&names);
  EXPECT_EQ(names, std::vector<std::string>{"X"});
  EXPECT_EQ(Global("HEARTBEAT-X", "KEY_NAME"), "X");

  x->SetKeyName("other");
  EXPECT_EQ(x->GetKeyName(), "other");
  // Opening a monitor by name writes that name back into its section, so the "other" set above is
  // lost.
  EXPECT_EQ(monitors->GetMonitor("X")->GetKeyName(), "X");
  EXPECT_EQ(monitors->GetMonitorByIndex(0)->GetSectionName(), "HEARTBEAT-X");

  // An unlisted name still opens, and its section is made by the opening.
  EXPECT_EQ(monitors->GetMonitor("Y")->GetKeyName(), "Y");
  EXPECT_EQ(monitors->GetCount(), 1);

  // Removal takes the name off the list only; the section and its values stay in the store.
  monitors->RemoveMonitor("X");
  EXPECT_EQ(monitors->GetCount(), 0);
  EXPECT_EQ(Global("HEARTBEAT-X", "KEY_NAME"), "X");
  // The exception is caught by hand rather than with EXPECT_THROW because its text, including the
  // index, is part of what is checked.
  try {
    monitors->GetMonitorByIndex(0);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (0)");
  }
}

// The day is kept where the earlier month has it and is cut to that month's last day otherwise: 31
// July gives 30 June, while 15 January gives 15 December of the year before.
TEST_F(ConfigTest, LastConnectionSetsTheMailTimeOneCalendarMonthEarlier) {
  struct Case {
    TDateTime when, mail;
  };
  const Case cases[] = {
      {At(2024, 3, 31, 10, 0), At(2024, 2, 29, 10, 0)},  // clamped to a leap February
      {At(2023, 3, 31, 10, 0), At(2023, 2, 28, 10, 0)},
      {At(2024, 1, 15, 23, 59), At(2023, 12, 15, 23, 59)},  // across the year
      {At(2024, 7, 31, 0, 0), At(2024, 6, 30, 0, 0)},
  };
  Ref<IHeartbeat> h = config_->GetHeartbeatMonitors()->AddMonitor("LAB");
  for (const Case& c : cases) {
    h->SetLastConnection(c.when);
    EXPECT_DOUBLE_EQ(h->GetLastConnection(), c.when);
    // The tolerance is one second, written as a fraction of a day.
    EXPECT_NEAR(h->GetLastEmailTime(), c.mail, 1.0 / 86400);
  }
  // Setting the mail time alone must leave the last connection where the final round of the loop
  // put it, at cases[3].
  h->SetLastEmailTime(At(2020, 1, 1, 0, 0));
  EXPECT_NEAR(h->GetLastEmailTime(), At(2020, 1, 1, 0, 0), 1.0 / 86400);
  EXPECT_NEAR(h->GetLastConnection(), cases[3].when, 1.0 / 86400);
}

}  // namespace
}  // namespace qv
