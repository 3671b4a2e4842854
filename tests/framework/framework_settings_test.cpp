// The framework's settings routines and the registered settings services.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/framework_settings.h"
#include "framework/ini_store.h"
#include "framework/mobile_shared_store.h"
#include "framework/registrar.h"
#include "platform/app_paths.h"
#include "settings_test_support.h"
#include "thread_test_support.h"
#include "util/mem_table.h"

namespace qv {
namespace {

// One strftime pattern and the system notation that SystemFormatFromStrftime must make of it.
struct FormatCase {
  const char* strftime;
  const char* system;
};

TEST(FrameworkSettings, LocaleFormatsInTheSystemNotation) {
  // Padding decides the letter count: %d gives "dd" while %e and %-d give "d". %T and %D are
  // spelled out in full, the E modifier drops out, and other bytes pass through unchanged. %Z
  // yields nothing, but the blank before it stays, hence the trailing space in "d MMMM yyyy ".
  const FormatCase cases[] = {
      {"%m/%d/%y", "MM/dd/yy"},       {"%d.%m.%Y", "dd.MM.yyyy"},
      {"%e/%m/%Y", "d/MM/yyyy"},      {"%Y-%m-%d", "yyyy-MM-dd"},
      {"%H:%M:%S", "HH:mm:ss"},       {"%I:%M:%S %p", "hh:mm:ss tt"},
      {"%l:%M %p", "h:mm tt"},        {"%T", "HH:mm:ss"},
      {"%D", "MM/dd/yy"},             {"%Ey\xE5\xB9\xB4%m", "yy\xE5\xB9\xB4MM"},
      {"%-d %B %Y %Z", "d MMMM yyyy "}, {"%-m/%-d %-H:%-M", "M/d H:m"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemFormatFromStrftime(c.strftime), c.system) << c.strftime;
}

class FrameworkSettingsStore : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    TebSettingsLocation l;
    l.mainDirectory = dir_;
    l.programFileName = "QvADLEdit";
    l.userName = "u";
    store = MakeRef<TebIniStore>(l);
  }
  // The reference stays valid after the returned Ref is gone because the store keeps handing out
  // the same storage object until ResetStorages.
  IebStorage& Global() { return *store->GetGlobalStorage(); }
  Ref<TebIniStore> store;
};

// A section's lines as rows, in the section's order: the value's parts fill
// the fields, a part too many is dropped, a line that does not fit the
// fields is logged and the others still come.
TEST_F(FrameworkSettingsStore, ASectionFillsADataSetRowByRow) {
  // The recording report takes the place of this thread's report so that the logged exception can
  // be counted below.
  auto report = std::make_shared<test::TRecordingReport>();
  auto previous = SetThreadReport(report);
  struct Line {
    // With the fields Name and Port, "LAB,7,dropped" gives LAB and 7, "XRAY,not a number" fails on
    // Port and leaves no row, "WARD" leaves Port null, and ",9" gives an empty Name with port 9.
    const char* key;
    const char* value;
  } lines[] = {{"1", "LAB,7,dropped"}, {"2", "XRAY,not a number"}, {"3", "WARD"}, {"4", ",9"}};
  for (const auto& l : lines) Global().WriteString("SERVERS", l.key, l.value);
  TMemTable table;
  table.AddField("Name");
  table.AddField("Port", TMemFieldType::ftInteger);
  LoadDataSetFromStorage(*store, table, "SERVERS");
  // Put back before the checks, since a failing ASSERT leaves the test at once and would keep the
  // recorder in place.
  SetThreadReport(previous);

  std::vector<std::string> rows;
  for (table.First(); !table.Eof(); table.Next())
    rows.push_back(table.AsString("Name") + "|" + (table.IsNull("Port") ? "null" : table.AsString("Port")));
  EXPECT_EQ(rows, (std::vector<std::string>{"LAB|7", "WARD|null", "|9"}));
  ASSERT_EQ(report->Of("exception").size(), 1u);
  EXPECT_NE(report->Of("exception")[0].name.find("not a number"), std::string::npos)
      << report->Of("exception")[0].name;
  // The row that failed must not leave the table in the middle of an insert or edit.
  EXPECT_EQ(table.State(), TMemTableState::dsBrowse);
}

TEST_F(FrameworkSettingsStore, FormatsComeFromTheSystemOnceAndAreStored) {
  const std::string date = ConvertSystemDateFormat(SystemShortDateFormat());
  const std::string time = ConvertSystemDateFormat(SystemShortTimeFormat());
  EXPECT_EQ(GetDateFormat(*store), date);
  // The first read also writes the value it found, so the next read takes it from the store.
  EXPECT_EQ(Global().ReadString("HTML", "DateFormat", ""), date);
  EXPECT_EQ(GetDateTimeFormat(*store), date + " " + time);
  EXPECT_EQ(Global().ReadString("HTML", "TimeFormat", ""), time);
  EXPECT_EQ(GetDateSeparator(*store), SystemDateSeparator());
  EXPECT_EQ(Global().ReadString("HTML", "DateSeparator", ""), SystemDateSeparator());

  // A stored date format is used as it stands, a time format of "*" gives the system's time again,
  // and a separator is cut to its first character: "-x" gives "-".
  Global().WriteString("HTML", "DateFormat", "d/mm/yyyy");
  Global().WriteString("HTML", "TimeFormat", "*");
  Global().WriteString("HTML", "DateSeparator", "-x");
  EXPECT_EQ(GetDateFormat(*store), "d/mm/yyyy");
  EXPECT_EQ(GetTimeFormat(*store), time);
  EXPECT_EQ(GetDateSeparator(*store), "-");
  // The cut counts characters and not bytes, so this two-byte character is kept whole and only the
  // point after it is dropped.
  Global().WriteString("HTML", "DateSeparator", "\xC2\xB7.");
  EXPECT_EQ(GetDateSeparator(*store), "\xC2\xB7");
}

TEST_F(FrameworkSettingsStore, EnsureWritesOnlyMissingKeys) {
  // An empty value still counts as present, so the 15 in the next call must not replace it.
  Global().WriteString("THREADING", "MAXIMUMTHREADS", "");
  EnsureIntegerSetting(*store, "THREADING", "MAXIMUMTHREADS", 15);
  EnsureIntegerSetting(*store, "THREADING", "MINIMUMTHREADS", 5);
  EnsureStringSetting(*store, "GENERAL", "SQL_LOG", "/var/log/sql");
  // Section and key are matched without regard to case, so this call finds the path written just
  // before and leaves it alone.
  EnsureStringSetting(*store, "general", "sql_log", "other");
  EXPECT_EQ(Global().ReadString("THREADING", "MAXIMUMTHREADS", "?"), "");
  EXPECT_EQ(Global().ReadInteger("THREADING", "MINIMUMTHREADS", 0), 5);
  EXPECT_EQ(Global().ReadString("GENERAL", "SQL_LOG", ""), "/var/log/sql");
}

TEST_F(FrameworkSettingsStore, TheSettingsServicesAreRegistered) {
  // This local hides the fixture's store: it is the registered service and not the one opened in
  // the test folder.
  Ref<IInterface> store = Registrar().GetRegisteredObject("IebStore", "RUNTIME", false);
  ASSERT_TRUE(store);
  EXPECT_EQ(As<IebObjectIdentity>(store)->GetClassName(), "TebIniStore");
  Ref<IInterface> shared = Registrar().GetRegisteredObject("IebSharedStorage", "ANY", false);
  ASSERT_TRUE(shared);
  EXPECT_EQ(As<IebObjectIdentity>(shared)->GetClassName(), "TMobileSharedStore");

  auto fw = GetFramework();
  ASSERT_TRUE(fw->GetStore());
  EXPECT_TRUE(fw->GetStore() == fw->GetStore());
  // Sync, form storage and store are three interfaces of one object. They are compared as
  // IInterface because their own Ref types differ.
  EXPECT_TRUE(Ref<IInterface>(fw->GetSync().get()) == Ref<IInterface>(fw->GetStore().get()));
  EXPECT_TRUE(Ref<IInterface>(fw->GetFormStorage().get()) == Ref<IInterface>(fw->GetStore().get()));
}

TEST_F(FrameworkSettingsStore, TheProcessLocationFollowsTheTargetOption) {
  const std::string target = (dir_ / "Site" / "Site.ini").string();
  std::filesystem::create_directories(dir_ / "Site");
  // The command line is shared by the whole process, so the test empties it again at its end.
  SetCommandLineArguments({"/Target=" + target, "install=/opt/x/Other.exe"});
  TebSettingsLocation l = CurrentSettingsLocation();
  EXPECT_EQ(l.targetFile.value_or(""), target);
  EXPECT_EQ(l.installProgram.value_or(""), "/opt/x/Other.exe");
  EXPECT_EQ(l.programFileName, ProgramFileName());
  EXPECT_EQ(l.userName, CurrentUserName());
  // A store made without a location uses that of the process. The target wins over the install
  // option, so the global file is Site.db3 and not Other.db3, and the user's file lies in the same
  // folder.
  auto s = MakeRef<TebIniStore>();
  EXPECT_EQ(s->GetGlobalFileName(), (dir_ / "Site" / "Site.db3").string());
  EXPECT_EQ(s->GetUserFileName(), (dir_ / "Site" / (CurrentUserName() + ".db3")).string());
  EXPECT_EQ(MakeRef<TMobileSharedStore>()->GetFileName(), (dir_ / "Site" / "Site.srv").string());
  SetCommandLineArguments({});
}

}  // namespace
}  // namespace qv
