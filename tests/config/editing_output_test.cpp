/*
 * Checks the settings for scanning, editing, images, database maintenance, labels and provider
 * output from two sides: through the typed getters and setters, and as raw section and key text in
 * the store. Tests on the ConfigTest fixture start with an empty store, so a value they find is a
 * default or something they wrote themselves. Many plant text with SetGlobal and read it through a
 * getter, or call a setter and read the text with Global. The last test works on the process-wide
 * configuration instead and therefore has to put its values back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "config_test_support.h"
#include "framework/mem_ini_file.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_services.h"

namespace qv {
namespace {

using test::ConfigTest;
using test::TTestFramework;

// Pins the answers for keys that have not been stored. Changing a default in the code changes
// behaviour for every installation that never saved the setting, and shows up here.
TEST_F(ConfigTest, EmptyStoreDefaultsOfTheEditingAndOutputSections) {
  Ref<IScanReportsConfig> scan = config_->GetScanReportsConfig();
  EXPECT_EQ(scan->GetScanMaxImageSize(), 100);
  EXPECT_EQ(scan->GetScanReportTypes(), srtImagesLink);
  EXPECT_EQ(scan->GetScanTargetType(), tfJPG);

  Ref<ITickerConfig> t = config_->GetTickerConfig();
  EXPECT_TRUE(t->GetActive());
  EXPECT_TRUE(t->GetAutoHide());
  EXPECT_TRUE(t->GetAwaitingApproval());
  EXPECT_EQ(t->GetInterval(), 4);
  EXPECT_EQ(t->GetNameFormat(), 0);
  EXPECT_EQ(t->GetSleep(), 5);
  EXPECT_EQ(t->GetSpeed(), 20);

  Ref<IEditingDefaults> d = config_->GetEditingDefaults();
  EXPECT_EQ(d->GetAreaCode(), "07");
  EXPECT_EQ(d->GetCountryCode(), "61");
  EXPECT_EQ(d->GetPastHistoryStyle(), phInline);

  Ref<IHL7EditingConfig> e = config_->GetHL7EditingConfig();
  EXPECT_EQ(e->GetClinicalArea(), "PHY");
  EXPECT_FALSE(e->GetAllowEHREdit());
  EXPECT_EQ(e->GetMedicationHeader(), "Current Medications");
  EXPECT_TRUE(e->GetMSWordDisableMergingFieldData());
  EXPECT_TRUE(e->GetMSWordSaveHL7HeadersInRTF());
  EXPECT_EQ(e->GetPastHistoryHeader(), "Past History");
  EXPECT_EQ(e->GetPatientClass(), "O");
  EXPECT_TRUE(e->GetPreview());
  EXPECT_EQ(e->GetReportName(), "11488-4");
  EXPECT_TRUE(e->GetSaveDemographics());
  EXPECT_EQ(e->GetSentMessageDir(), "");
  // The set starts empty and is compared as a whole, so an additional default area would fail the
  // test just as a missing one would.
  TReportAreas areas;
  areas.set(raPhysician).set(raSurgical);
  EXPECT_EQ(e->GetAreasOfInterest(), areas);

  Ref<ICaptureMessage> c = config_->GetCaptureMessage();
  EXPECT_FALSE(c->GetCaptureRTFOff());
  EXPECT_EQ(c->GetHotKey(), "F11");
  EXPECT_EQ(c->GetSearchString(), "re:");

  Ref<IServerEventsConfig> ev = config_->GetServerEventsConfig();
  EXPECT_TRUE(ev->GetPrintNonRoutable());
  EXPECT_FALSE(ev->GetExportNewAsXML());
  EXPECT_FALSE(ev->GetFaxNonRoutable());
  EXPECT_FALSE(ev->GetSaveZDLAsORU());
  EXPECT_FALSE(ev->GetSaveREFAsORU());

  // This default is not a constant: it is built from the framework's main directory, which already
  // ends in a slash. The image server folders below are fixed texts with backslashes.
  EXPECT_EQ(config_->GetImageHandling()->GetSavePath(), dir_.string() + "/IMAGES/");
  EXPECT_FALSE(config_->GetImageHandling()->GetActive());
  Ref<IImageServerConfig> is = config_->GetImageServerConfig();
  EXPECT_EQ(is->GetFTPBaseDir(), "c:\\ImageServer\\ftp\\");
  EXPECT_EQ(is->GetImageQDir(), "ImageQ\\");
  EXPECT_EQ(is->GetDBFile(), "c:\\ImageServer\\db\\ImageServer.db");
  EXPECT_EQ(is->GetDefaultPort(), 21);
  EXPECT_EQ(is->GetDefaultDataPort(), 20);
  EXPECT_TRUE(is->GetBackupImages());
  Ref<IImageClientConfig> ic = config_->GetImageClientConfig();
  EXPECT_EQ(ic->GetServerPort(), -1);
  EXPECT_EQ(ic->GetImageWidth(), 250);
  EXPECT_EQ(ic->GetLeft(), 10);
  for (const std::string& filter : {ic->GetDoctors(), ic->GetExamDate(), ic->GetMedicalProcedure(),
                                    ic->GetPatientName(), ic->GetRoom(), ic->GetStatus()})
    EXPECT_EQ(filter, "ALL");
  EXPECT_EQ(ic->GetColumnWidths(), "6,6,6,11,14,12,35,15,18,30");

  Ref<IDBMaintenanceConfig> m = config_->GetDBMaintenanceConfig();
  // All four dates answer -30000.0 when nothing is stored. Text that cannot be read as a date
  // gives the same number, as MaintenanceDatesKeepTheDay shows.
  for (TDateTime v : {m->GetLastAlternateBackupTimestamp(), m->GetLastBackupTimestamp(), m->GetLastInlineRestore(),
                      m->GetLastRestoreTimestamp()})
    EXPECT_EQ(v, -30000.0);
  EXPECT_EQ(m->GetMaxDaysBetweenBackupAndRestoreInline(), 30);
  EXPECT_EQ(m->GetMigrationDeleteStrategy(), 2);
  EXPECT_EQ(m->GetSourceDeleteStrategy(), 2);
  EXPECT_EQ(m->GetTargetDeleteStrategy(), 2);
  EXPECT_TRUE(m->GetMigrationIsClassicServer());
  EXPECT_TRUE(m->GetSourceIsClassicServer());
  EXPECT_TRUE(m->GetTargetIsClassicServer());
  EXPECT_TRUE(m->GetDisableDBAutoUpgrade());
  EXPECT_EQ(m->GetSourceServer(), "");
  Ref<IDemographicsConnectorConfig> demo = config_->GetDemographicsConnectorConfig();
  EXPECT_EQ(demo->GetSource(), "NONE");
  EXPECT_TRUE(demo->GetSQLUseNTSecurity());

  Ref<IPrinterLabels> l = config_->GetPrinterLabels();
  EXPECT_EQ(l->GetLabelIndex(), 0);
  EXPECT_EQ(l->GetPrinter(), "");
  EXPECT_FALSE(l->GetLandscape());
  Ref<IWorkList> w = config_->GetWorkList();
  EXPECT_EQ(w->GetPrefix(), "M2008");
  EXPECT_EQ(w->GetPrinter(), "WorkList_Printer");
  EXPECT_EQ(w->GetTitle(), "WORK LIST");
  EXPECT_EQ(w->GetBarcodeLength(), 5);
  EXPECT_TRUE(w->GetUsePrefix());
  EXPECT_TRUE(w->GetUseBarcodeReader());
  // A provider without a section of its own answers with the default too; the 7 is an arbitrary
  // number.
  EXPECT_FALSE(config_->GetProviderPrint()->GetFax(7));
  EXPECT_EQ(config_->GetProviderMailMerge()->GetCurrentProcessPage(), 0);
  EXPECT_FALSE(config_->GetDialPhoneConfig()->GetDialEnabled());

  // Asking for a default must not store it. Otherwise the first read would freeze today's default
  // in the database, and a later change of it would have no effect there.
  EXPECT_TRUE(GlobalRows().empty());
}

// Follows one set through its text form: the default pair, a text with a misspelt name, and the
// empty set.
TEST_F(ConfigTest, AreasOfInterestAreWrittenInOrdinalOrder) {
  Ref<IHL7EditingConfig> e = config_->GetHL7EditingConfig();
  // Writing the default back turns it from an implied value into stored text.
  e->SetAreasOfInterest(e->GetAreasOfInterest());
  EXPECT_EQ(Global("COMSERVER", "AREAS_OF_INTEREST"), "raPhysician,raSurgical");
  // A name that is not known is skipped without an error, and case does not matter. "raSurgicle"
  // therefore drops out and "RAPHYSICIAN" still sets raPhysician, leaving one area.
  SetGlobal("COMSERVER", "AREAS_OF_INTEREST", "raSurgicle,RAPHYSICIAN");
  TReportAreas only;
  only.set(raPhysician);
  EXPECT_EQ(e->GetAreasOfInterest(), only);
  // The empty set is stored as empty text, which differs from a missing key: a missing key means
  // the two default areas, empty text means none.
  e->SetAreasOfInterest({});
  EXPECT_EQ(Global("COMSERVER", "AREAS_OF_INTEREST"), "");
  EXPECT_TRUE(e->GetAreasOfInterest().none());
}

// The getter adds to the caller's list and does not clear it. One entry of the caller plus twelve
// areas makes 13, and each area sits one place after its ordinal: names[9] holds area 8.
TEST_F(ConfigTest, ReportAreaNamesAreAppended) {
  std::vector<TReportAreaName> names{{"mine", 99}};
  config_->GetHL7EditingConfig()->GetReportAreaNames(&names);
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(names[1], (TReportAreaName{"Physician", 0}));
  EXPECT_EQ(names[9], (TReportAreaName{"Nuclear Medicine", 8}));
  EXPECT_EQ(names[12], (TReportAreaName{"Anaesthetic", 11}));
}

// Here the getter replaces the caller's list, so "old" is gone, unlike GetReportAreaNames, which
// appends. In comma text a blank separates items as a comma does, so "a b" needs its quotes to
// stay one item.
TEST_F(ConfigTest, ReportsForEditingAreCommaText) {
  Ref<IHL7EditingConfig> e = config_->GetHL7EditingConfig();
  e->SetReportsForEditing("\"a b\",c");
  std::vector<std::string> list{"old"};
  e->GetReportsForEditing(&list);
  EXPECT_EQ(list, (std::vector<std::string>{"a b", "c"}));
}

// The setter puts quotes around an ID with a blank and leaves 5678 bare. Without them "12 34"
// would come back as two IDs.
TEST_F(ConfigTest, IgnoredProviderIDsKeepTheirBlanks) {
  Ref<ICaptureMessage> c = config_->GetCaptureMessage();
  c->SetIgnoredProvIDs({"12 34", "5678"});
  EXPECT_EQ(Global("CAPTURE_MESSAGE", "IGNORED_PROV_IDs"), "\"12 34\",5678");
  std::vector<std::string> back{"old"};
  c->GetIgnoredProvIDs(&back);
  EXPECT_EQ(back, (std::vector<std::string>{"12 34", "5678"}));
}

// The preset's name is the key and its comma-separated modifiers are the value, so listing the
// names means listing the keys of the section.
TEST_F(ConfigTest, ModifierPresetsAreKeysOfOneSection) {
  Ref<IModifierConfig> m = config_->GetModifierConfig();
  EXPECT_EQ(m->GetModifier("NONE"), "");
  // Reading or deleting a name that does not exist is no error and leaves no row behind.
  m->DeleteModifier("NONE");
  EXPECT_TRUE(GlobalRows().empty());
  m->SetModifier("PIT", "TStripRTF,TAddPIT");
  m->SetModifier("X", "TOne");
  std::vector<std::string> names;
  m->GetModifierNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"PIT", "X"}));
  // Names are matched without regard to case: "x" deletes the preset stored as "X", and "pit"
  // below finds "PIT".
  m->DeleteModifier("x");
  EXPECT_EQ(m->GetModifier("X"), "");
  EXPECT_EQ(m->GetModifier("pit"), "TStripRTF,TAddPIT");
}

// Reading a path has a side effect: the default folder is created on disk if it is not there. The
// path itself is not stored, so it keeps following the main directory.
TEST_F(ConfigTest, ScanFoldersDefaultToTheMainDirectory) {
  Ref<IScanReportsConfig> s = config_->GetScanReportsConfig();
  EXPECT_EQ(s->GetScanSavePath(), dir_.string() + "/SCAN/");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "SCAN"));
  EXPECT_EQ(s->GetScanArchivePath(), dir_.string() + "/SCAN/OLD/");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "SCAN" / "OLD"));
  EXPECT_TRUE(GlobalRows().empty());
}

// With no folder in the store, the paths come from the [TWAIN] section of Qv_Twain in the main
// directory. That source ranks between a stored value and the SCAN default.
TEST_F(ConfigTest, ScanFoldersComeFromTheLegacyFileAndUpdateIt) {
  std::ofstream(dir_ / "Qv_Twain") << "[OTHER]\nX=1\n[TWAIN]\nIN DIRECTORY=/scans/in/\nARCHIVE DIRECTORY=/scans/old/\n";
  Ref<IScanReportsConfig> s = config_->GetScanReportsConfig();
  EXPECT_EQ(s->GetScanSavePath(), "/scans/in/");
  EXPECT_EQ(s->GetScanArchivePath(), "/scans/old/");
  // The default folder is created when the default is used, not when the legacy file supplies the
  // path.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "SCAN"));
  // The setter writes to two places, the store and the legacy file, so a program that still reads
  // the file sees the new folder as well.
  s->SetScanSavePath("/new/in/");
  EXPECT_EQ(Global("SCAN_SECTION", "SCAN_SAVE_PATH"), "/new/in/");
  // Opened anew from disk, so the checks see the written file. The other key of the section and
  // the unrelated [OTHER] section must survive the rewrite.
  TMemIniFile legacy((dir_ / "Qv_Twain").string());
  EXPECT_EQ(legacy.ReadString("TWAIN", "IN DIRECTORY", ""), "/new/in/");
  EXPECT_EQ(legacy.ReadString("TWAIN", "ARCHIVE DIRECTORY", ""), "/scans/old/");
  EXPECT_EQ(legacy.ReadString("OTHER", "X", ""), "1");
  // No temporary file of this name may stay behind beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Qv_Twain.tmp"));
}

// A legacy file that is too large makes both the getter and the setter throw; it is not treated as
// if it were missing. Falling back to the default would quietly move the scans to another folder.
TEST_F(ConfigTest, AnOversizedLegacyFileIsRefusedAndKept) {
  {
    // The inner block closes the stream, so the whole text is on disk before the file is read.
    // Binary mode keeps the size exact: 8 bytes for "[TWAIN]" and its line end, then 2 << 20 =
    // 2097152 bytes of x.
    std::ofstream out(dir_ / "Qv_Twain", std::ios::binary);
    out << "[TWAIN]\n" << std::string(2 << 20, 'x');
  }
  Ref<IScanReportsConfig> s = config_->GetScanReportsConfig();
  EXPECT_THROW(s->GetScanSavePath(), std::runtime_error);
  EXPECT_THROW(s->SetScanSavePath("/in/"), std::runtime_error);
  // The setter that failed must not have changed the store either, or the new folder would be in
  // one place and not in the other.
  EXPECT_EQ(Global("SCAN_SECTION", "SCAN_SAVE_PATH"), "<none>");
  EXPECT_EQ(std::filesystem::file_size(dir_ / "Qv_Twain"), (2u << 20) + 8);
  // A stored folder does not need the legacy file.
  SetGlobal("SCAN_SECTION", "SCAN_SAVE_PATH", "/kept/");
  EXPECT_EQ(s->GetScanSavePath(), "/kept/");
}

// Covers two cases: names that are not in the enumeration read as the default, and a known name in
// other case is still accepted.
TEST_F(ConfigTest, UnknownEnumerationTextsReadAsTheDefault) {
  SetGlobal("SCAN_SECTION", "SCAN_REPORT_TYPES", "srtSomething");
  SetGlobal("SCAN_SECTION", "SCAN_TARGET_TYPE", "tfGIF");
  // This is not an unknown text: it differs from phTable in case alone, so it reads as phTable and
  // not as the default phInline.
  SetGlobal("EDITING_DEFAULTS", "PHX_STYLE", "PHTABLE");
  Ref<IScanReportsConfig> s = config_->GetScanReportsConfig();
  EXPECT_EQ(s->GetScanReportTypes(), srtImagesLink);
  EXPECT_EQ(s->GetScanTargetType(), tfJPG);
  EXPECT_EQ(config_->GetEditingDefaults()->GetPastHistoryStyle(), phTable);
  // Setting a value replaces the unknown text with a proper name, after which the getter follows
  // the store again.
  s->SetScanReportTypes(srtNone);
  EXPECT_EQ(Global("SCAN_SECTION", "SCAN_REPORT_TYPES"), "srtNone");
  EXPECT_EQ(s->GetScanReportTypes(), srtNone);
}

// GetScanReportTypes swallows a failing store and answers its default, while GetScanTargetType on
// the same section lets the exception through. Callers of the first need no handler; callers of
// the second do.
TEST_F(ConfigTest, ScanReportTypesNeverRaises) {
  framework_->failStorage = true;
  EXPECT_EQ(config_->GetScanReportsConfig()->GetScanReportTypes(), srtImagesLink);
  EXPECT_THROW(config_->GetScanReportsConfig()->GetScanTargetType(), std::runtime_error);
  framework_->failStorage = false;
}

// These two sections go to the user storage, so the same key is missing from the global one.
TEST_F(ConfigTest, TickerAndImageClientArePerUser) {
  config_->GetTickerConfig()->SetSpeed(7);
  config_->GetImageClientConfig()->SetLeft(300);
  EXPECT_EQ(User("TICKER", "SPEED"), "7");
  EXPECT_EQ(Global("TICKER", "SPEED"), "<none>");
  // A second framework over the same folder, differing in the user name. Bob sees the defaults
  // although Alice's values lie in the database file beside his.
  auto bob = MakeRef<TTestFramework>(dir_, "bob");
  Ref<IFrameworkConfig> bobConfig = CreateFrameworkConfig(bob);
  EXPECT_EQ(bobConfig->GetTickerConfig()->GetSpeed(), 20);
  EXPECT_EQ(bobConfig->GetImageClientConfig()->GetLeft(), 10);
  EXPECT_EQ(config_->GetTickerConfig()->GetSpeed(), 7);
  // Just the two values that were set have become rows in Alice's database.
  EXPECT_EQ(Rows(dir_ / "alice.db3"), (std::vector<std::string>{"TICKER|SPEED|7", "IMAGECLIENT|Left|300"}));
}

// A folder is answered with a backslash at its end. "x" comes back as "x\", and a folder that
// already ends in one does not get a second.
TEST_F(ConfigTest, ImageServerFolders) {
  Ref<IImageServerConfig> s = config_->GetImageServerConfig();
  s->SetFTPBaseDir("x");
  EXPECT_EQ(s->GetFTPBaseDir(), "x\\");
  s->SetFTPBaseDir("x\\");
  EXPECT_EQ(s->GetFTPBaseDir(), "x\\");
  EXPECT_EQ(Global("IMAGESERVER", "FTPBaseDir"), "x\\");
  s->SetImageQDir("Q2\\");
  EXPECT_EQ(s->GetImageQDir(), "Q2\\");
  s->SetBackupImages(false);
  // The base folder was set twice and still has one row, because a setter overwrites its key.
  // False is stored as 0.
  EXPECT_EQ(GlobalRows(), (std::vector<std::string>{"IMAGESERVER|FTPBaseDir|x\\", "IMAGESERVER|ImageQdir|Q2\\",
                                                    "IMAGESERVER|BackupImages|0"}));
}

// Dates are stored as eight digits, so the time of day is lost on purpose. Day 45000 plus 14.5/24
// is half past two in the afternoon; it is written as 20230315 and comes back as 45000 exactly.
TEST_F(ConfigTest, MaintenanceDatesKeepTheDay) {
  Ref<IDBMaintenanceConfig> m = config_->GetDBMaintenanceConfig();
  const TDateTime day = 45000.0;  // 2023-03-15
  m->SetLastBackupTimestamp(day + 14.5 / 24);
  EXPECT_EQ(Global("DBMaintenance", "LastBackupTimestamp"), "20230315");
  EXPECT_EQ(m->GetLastBackupTimestamp(), day);
  // A shortened date is completed to its first day, so "2023" means 1 January 2023. Text that is
  // no date at all gives the -30000.0 of an unset key.
  SetGlobal("DBMaintenance", "LastRestoreTimestamp", "2023");
  EXPECT_EQ(m->GetLastRestoreTimestamp(), HL7DateToDateTime("20230101"));
  SetGlobal("DBMaintenance", "LastInlineRestore", "garbage");
  EXPECT_EQ(m->GetLastInlineRestore(), -30000.0);
}

// The alternate values are written after the main ones. If the two shared a key, the main file
// name would now read "alt.fbk".
TEST_F(ConfigTest, AlternateBackupHasKeysOfItsOwn) {
  Ref<IDBMaintenanceConfig> m = config_->GetDBMaintenanceConfig();
  m->SetLastBackupFileName("main.fbk");
  m->SetLastBackupServer("srv");
  m->SetLastAlternateBackupFileName("alt.fbk");
  m->SetLastAlternateBackupServer("alt");
  EXPECT_EQ(m->GetLastBackupFileName(), "main.fbk");
  EXPECT_EQ(m->GetLastBackupServer(), "srv");
  EXPECT_EQ(m->GetLastAlternateBackupFileName(), "alt.fbk");
  EXPECT_EQ(Global("DBMaintenance", "LastAlternateBackupServer"), "alt");
}

// The hard part is the colon, which ends a server name but also follows a drive letter. In
// "srv:C:\db\main.fdb" the first colon ends the server; in "C:\db\main.fdb" the single C is a
// drive and the server is empty. A file directly under the drive keeps the backslash, "C:\",
// because "C:" alone would not name the root.
TEST_F(ConfigTest, DatabasePathSplits) {
  struct Case {
    std::string path, server, file, folder;
  };
  Ref<IDBMaintenanceConfig> m = config_->GetDBMaintenanceConfig();
  for (const Case& c : std::vector<Case>{{"srv:C:\\db\\main.fdb", "srv", "main.fdb", "C:\\db"},
                                         {"C:\\db\\main.fdb", "", "main.fdb", "C:\\db"},
                                         {"C:\\main.fdb", "", "main.fdb", "C:\\"},
                                         {"main.fdb", "", "main.fdb", ""},
                                         {"host:/var/db/main.fdb", "host", "main.fdb", "/var/db"},
                                         {"", "", "", ""}}) {
    // The config object was made once, before the loop, so the getters have to read the path anew
    // on each call.
    SetGlobal("DATABASE", "PATH", c.path);
    EXPECT_EQ(m->GetSourceServer(), c.server) << c.path;
    EXPECT_EQ(m->GetSourceDatabaseFileName(), c.file) << c.path;
    EXPECT_EQ(m->GetSourceDatabaseDirectory(), c.folder) << c.path;
  }
}

// The database's name becomes part of the section, as in "a/DBBACKUP", so the settings of two
// databases do not mix. Asking twice for the same name gives two objects that share their values
// through the store, not through memory.
TEST_F(ConfigTest, BackupSettingsLiveInTheDatabasesSection) {
  SetGlobal("a/DBBACKUP", "TargetServerName", "one");
  SetGlobal("b/DBBACKUP", "TargetServerName", "two");
  EXPECT_EQ(config_->GetDBBackupConfig("a")->GetTargetServerName(), "one");
  EXPECT_EQ(config_->GetDBBackupConfig("b")->GetTargetServerName(), "two");
  EXPECT_FALSE(config_->GetDBBackupConfig("a") == config_->GetDBBackupConfig("a"));
}

// The label index selects the section: 0 works on LABELS0, 3 on LABELS3. It is state of the
// object, so each later getter or setter call acts on the set-up chosen last.
TEST_F(ConfigTest, LabelSetUpsAreNumbered) {
  Ref<IPrinterLabels> l = config_->GetPrinterLabels();
  l->SetPrinter("zero");
  l->SetLabelIndex(3);
  l->SetPrinter("three");
  EXPECT_EQ(Global("LABELS3", "PRINTER"), "three");
  EXPECT_EQ(config_->GetPrinterLabels()->GetLabelIndex(), 3);  // one object, one index
  l->SetLabelIndex(0);
  EXPECT_EQ(l->GetPrinter(), "zero");
  // Of the stored numbers tried here only 1 reads as portrait; 2, 3 and even 0 read as landscape.
  // The setter writes just 2 or 1.
  for (const auto& [stored, landscape] :
       std::vector<std::pair<std::string, bool>>{{"1", false}, {"2", true}, {"3", true}, {"0", true}}) {
    SetGlobal("LABELS0", "ORIENTATION", stored);
    EXPECT_EQ(l->GetLandscape(), landscape) << stored;
  }
  l->SetLandscape(true);
  EXPECT_EQ(Global("LABELS0", "ORIENTATION"), "2");
  l->SetLandscape(false);
  EXPECT_EQ(Global("LABELS0", "ORIENTATION"), "1");
}

// The provider's number is appended to PROVIDER as it stands, sign included, so -2 gives the
// section PROVIDER-2. Provider 8 is untouched by what provider 7 chose.
TEST_F(ConfigTest, ProvidersKeepSeparateOutputChoices) {
  Ref<IProviderPrint> p = config_->GetProviderPrint();
  p->SetFax(7, true);
  EXPECT_TRUE(p->GetFax(7));
  EXPECT_FALSE(p->GetFax(8));
  p->SetPrinterSetup(-2, "x");
  EXPECT_EQ(Global("PROVIDER7", "FAX"), "1");
  EXPECT_EQ(Global("PROVIDER-2", "PRINTERSETUP"), "x");
}

// The two HL7 functions take no configuration, so this test must go through the process-wide one.
// They follow a change at once. The values 07 and 61 are written back at the end because other
// tests in the process see the same settings.
TEST(ConfigEditingDefaults, TheHL7CoreReadsTheEditingDefaults) {
  Ref<IEditingDefaults> d = GetFrameworkConfig()->GetEditingDefaults();
  d->SetAreaCode("08");
  d->SetCountryCode("64");
  EXPECT_EQ(EditingDefaultAreaCode(), "08");
  EXPECT_EQ(EditingDefaultCountryCode(), "64");
  d->SetAreaCode("07");
  d->SetCountryCode("61");
  EXPECT_EQ(EditingDefaultAreaCode(), "07");
}

}  // namespace
}  // namespace qv
