// Named printer setups, report setups, the doctor lists and the print
// history through the printer manager, and the device settings of the
// current printer.
#include "report/ui/printer_manager.h"

#include <gtest/gtest.h>

#include <QPageLayout>

#include "config/config_codecs.h"
#include "config/config_test_support.h"
#include "framework/user_dialogs.h"
#include "report/print_fixtures.h"
#include "util/exceptions.h"
#include "framework/registrar.h"

namespace qv {
namespace {

using test::Doctor;

// Gives each test two listed printers and a PDF printer behind them, so that settings can be
// applied and read back without a device. The storage and the framework come from the base
// fixture.
class PrinterManagerTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    printer_ = std::make_unique<TPrinterObject>();
    printer_->SetPrinters({"Ward_Laser", "Front_Desk"});
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    printer_->SetPrinter(std::move(pdf));
  }
  // The module factory goes first, since the tests' lambdas refer to their own locals. The printer
  // goes before the base fixture takes down what it set up.
  void TearDown() override {
    SetPrintModuleFactory(nullptr);
    printer_.reset();
    ConfigTest::TearDown();
  }
  // Each call makes a new manager over the same storage and printer. A test that writes settings
  // for it to load therefore writes them first, and two calls in a row act like two starts of the
  // program. The manager holds a plain pointer, so the printer has to outlive it.
  Ref<TPrinterManager> Manager() { return MakeRef<TPrinterManager>(framework_, printer_.get()); }

  // The date and time at the end of the OBR matter: the test of a refused record uses a report
  // without them.
  Ref<IMESSAGE_ORX> Report() {
    return test::Result(handler_, "PID|1||123||Citizen^Jane",
                        "OBR|1||F123^LAB|FBC^Full blood count||||||||||||||||||20240102101500");
  }

  std::unique_ptr<TPrinterObject> printer_;
  Ref<IORXHandler> handler_;
};

TEST_F(PrinterManagerTest, AMissingHistoryFileIsCreatedAtStart) {
  Ref<TPrinterManager> m = Manager();
  EXPECT_EQ(m->GetPrintHistoryFileName(), (dir_ / "PrintHistory.cds").string());
  EXPECT_TRUE(std::filesystem::exists(m->GetPrintHistoryFileName()));
  // The history file made at the start already has its full layout of seven stored fields, though
  // it holds no record.
  EXPECT_EQ(m->GetPrintHistory().StoredFields().size(), 7u);
}

TEST_F(PrinterManagerTest, WithTrackingOffNothingCountsAsPrintedYetCopiesAreRecorded) {
  // Three doctors separated by tildes: one provider number written twice in different case, and
  // one doctor with a name but no number.
  SetGlobal("PRINTER_PARAMS", "NON_PRINTING", "246810AT~246810at~^Smith^Bob");
  Ref<TPrinterManager> m = Manager();
  Ref<IMESSAGE_ORX> orx = Report();
  Ref<IHL7XCN> doctor = Doctor("246810AT", "Jones", "Ann");
  EXPECT_FALSE(m->GetTrackPrintingActivity());
  m->AddPrintHistory(orx, doctor);
  EXPECT_EQ(m->GetPrintHistory().Count(), 1);
  // The record is there, as the count shows, but with tracking off the question is answered with
  // no. The non-printing list is ignored in the same way. Turning tracking on below changes both
  // answers without reading or adding anything.
  EXPECT_FALSE(m->WasPrinted(orx, doctor));
  EXPECT_FALSE(m->IsNonPrinting("246810AT"));

  m->SetTrackPrintingActivity(true);
  EXPECT_TRUE(m->WasPrinted(orx, doctor));
  // The same name without the number does not match, because the stored record was keyed by the
  // provider number.
  EXPECT_FALSE(m->WasPrinted(orx, Doctor("", "Jones", "Ann")));
  EXPECT_TRUE(m->IsNonPrinting("246810at"));  // the twice-listed one, any case
  EXPECT_FALSE(m->IsNonPrinting("246811AT"));
}

TEST_F(PrinterManagerTest, DoctorsWithoutProviderNumberShareTheirNamesKey) {
  Ref<TPrinterManager> m = Manager();
  m->SetTrackPrintingActivity(true);
  Ref<IMESSAGE_ORX> orx = Report();
  m->AddPrintHistory(orx, Doctor("", "Jones", "Ann"));
  // Text that is not a valid provider number is treated like a missing one, so the name makes the
  // key, "Jones:Ann", and it is compared without regard to case.
  EXPECT_TRUE(m->WasPrinted(orx, Doctor("NOTANUMBER", "jones", "ann")));
  EXPECT_EQ(PrintHistoryRecord(*orx, *Doctor("", "Jones", "Ann")).XCNID, "Jones:Ann");
}

TEST_F(PrinterManagerTest, ARecordMissingARequiredValueIsRefusedAndNotWritten) {
  Ref<TPrinterManager> m = Manager();
  Ref<IMESSAGE_ORX> orx = test::Result(handler_, "PID|1||123||A^B", "OBR|1||F1^LAB|X^Y");
  // This OBR ends after its fourth field and so has no date and time. The record is checked before
  // it is added, which leaves the history empty.
  EXPECT_THROW(m->AddPrintHistory(orx, Doctor("", "A", "B")), EPrintHistoryError);
  EXPECT_EQ(m->GetPrintHistory().Count(), 0);
}

TEST_F(PrinterManagerTest, SelectingASetupNamesWhatWentWrong) {
  // The setup "Gone" has its key and its section, so the manager loads it; only its printer,
  // "Nowhere", is missing from the list of printers. That separates a setup that fails from one
  // that does not exist.
  SetGlobal("PRINTER_SETUPS", "Gone", "Nowhere");
  SetGlobal("PRINTER_SETTINGS/Gone", "PrinterName", "Nowhere");
  Ref<TPrinterManager> m = Manager();
  // Through the exception factory: the family's wrapper with the printer
  // error's class name and the manager as raiser.
  const struct {
    const char *setup, *className, *message;
  } cases[] = {{"x", "EQvPrinterInvalidSetup", "Invalid Printer setup - \"x\""},
               // found without regard to case; its printer is not listed
               {"gone", "EQvPrinterSetupFailed", "Printer setup Failed- \"gone\""}};
  for (const auto& c : cases) {
    try {
      m->SelectPrintSetup(c.setup);
      ADD_FAILURE() << c.setup;
    } catch (const EDelphiError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.DelphiClassName, c.className);
      EXPECT_EQ(e.RaisedBy, "TPrinterManager");
    }
  }
}

TEST_F(PrinterManagerTest, AStoredSetupBringsBackItsPrinterAndSettings) {
  {
    Ref<TPrinterManager> m = Manager();
    // Chosen before the settings are made, because they belong to whichever printer is current.
    // The setup then stores the name Front_Desk along with landscape and three copies.
    printer_->SetPrinterIndex(1);
    TebJclPrintSet set(framework_, printer_.get());
    set.SetOrientation(2);
    set.Set(TDeviceField::Copies, 3);
    m->StorePrintSetup("Desk");
  }
  EXPECT_EQ(Global("PRINTER_SETUPS", "Desk"), "Front_Desk");
  EXPECT_EQ(Global("PRINTER_SETTINGS/Desk", "PrinterName"), "Front_Desk");
  EXPECT_EQ(Global("PRINTER_SETTINGS/Desk", "Orientation"), "2");
  EXPECT_EQ(Global("PRINTER_SETTINGS/Desk", "Copies"), "3");
  // The next start, with the first printer current in portrait.
  auto fresh = std::make_unique<TPrinterObject>();
  fresh->SetPrinters({"Ward_Laser", "Front_Desk"});
  auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
  pdf->setOutputFormat(QPrinter::PdfFormat);
  fresh->SetPrinter(std::move(pdf));
  fresh->SetPrinterIndex(0);
  // The manager and the print set that pointed at the old printer object ended with the block
  // above, so it can be replaced here. The new one starts on the other printer, in portrait, and
  // what the test sees afterwards must come from storage.
  printer_ = std::move(fresh);
  Ref<TPrinterManager> m = Manager();
  ASSERT_EQ(m->PrintSetupCount(), 1);
  m->SelectPrintSetup("DESK");
  EXPECT_EQ(printer_->CurrentName(), "Front_Desk");
  EXPECT_EQ(printer_->Printer().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer_->Printer().copyCount(), 3);
}

TEST_F(PrinterManagerTest, TheScaleAndTheVerticalResolutionReachThePrinter) {
  // The resolution is the print quality times 100 over the scale: 600 at 50 gives 1200, and 300 at
  // 200 gives 150. A negative quality is a level and not a number of dots, so the vertical
  // resolution takes its place: 360 at 50 gives 720. A scale of 0 counts as 100.
  struct Case {
    int16_t quality, vertical, scale;
    int dpi;
  } cases[] = {
      {600, 600, 100, 600},   // as stored
      {600, 600, 50, 1200},   // half size: drawn finer
      {300, 300, 200, 150},   // double size
      {-4, 300, 100, 300},    // a quality level: the vertical resolution
      {-4, 360, 50, 720},
      {600, 600, 0, 600},     // no scale
  };
  printer_->SetPrinterIndex(0);
  for (const Case& c : cases) {
    TDeviceMode* mode = printer_->DeviceMode();
    ASSERT_NE(mode, nullptr);
    // These values go straight into the device mode, so the printer learns of them only through
    // Apply(). The calls to set.Set further down reach it by themselves.
    mode->Fields[static_cast<int>(TDeviceField::PrintQuality)] = c.quality;
    mode->Fields[static_cast<int>(TDeviceField::YResolution)] = c.vertical;
    mode->Fields[static_cast<int>(TDeviceField::Scale)] = c.scale;
    printer_->Apply();
    EXPECT_EQ(printer_->Printer().resolution(), c.dpi) << c.quality << " " << c.vertical << " " << c.scale;
  }
  // Stored with a setup, the scale comes back with it.
  TebJclPrintSet set(framework_, printer_.get());
  set.Set(TDeviceField::PrintQuality, 600);
  set.Set(TDeviceField::Scale, 50);
  // This manager and the one that selects the setup are different objects, so the scale of 50
  // travels through storage. Setting 100 in between makes sure that the selection is what brings
  // 1200 back.
  Manager()->StorePrintSetup("Small");
  set.Set(TDeviceField::Scale, 100);
  EXPECT_EQ(printer_->Printer().resolution(), 600);
  Manager()->SelectPrintSetup("Small");
  EXPECT_EQ(printer_->Printer().resolution(), 1200);
}

TEST_F(PrinterManagerTest, ASetupKeyWithoutItsSectionIsDroppedAtSave) {
  SetGlobal("PRINTER_SETUPS", "Orphan", "P");
  SetGlobal("PRINTER_SETUPS", "Kept", "Ward_Laser");
  SetGlobal("PRINTER_SETTINGS/Kept", "PrinterName", "Ward_Laser");
  Ref<TPrinterManager> m = Manager();
  // A key in the list counts only with a settings section behind it. Loading skips the orphan but
  // leaves its key in storage; SaveSetups is what removes it.
  ASSERT_EQ(m->PrintSetupCount(), 1);
  EXPECT_EQ(m->GetPrintSetup(0)->Name(), "Kept");
  EXPECT_EQ(m->IndexOfPrintSetup("ORPHAN"), -1);
  m->SaveSetups();
  EXPECT_EQ(Global("PRINTER_SETUPS", "Orphan"), "<none>");
  EXPECT_EQ(Global("PRINTER_SETUPS", "Kept"), "Ward_Laser");
  // Deleting takes effect in storage at once, on both the key and the section, with no save after
  // it.
  m->DeletePrintSetup(0);
  EXPECT_EQ(Global("PRINTER_SETUPS", "Kept"), "<none>");
  EXPECT_FALSE(framework_->GetGlobalStorage()->SectionExists("PRINTER_SETTINGS/Kept"));
}

TEST_F(PrinterManagerTest, StoredReportSetupsReadTheirDefaults) {
  // The report setup's name is whatever follows the backslash in the section name. This one stores
  // a single value, so the other values checked below are the defaults for a stored setup.
  SetGlobal("REPORT_SETUP\\Letter", "A4PRINTER", "Kept");
  SetGlobal("REPORT_SETUP\\", "CUSTOMPRINTER", "x");
  Ref<TPrinterManager> m = Manager();
  ASSERT_EQ(m->ReportSetupCount(), 2);
  TReportSetup* letter = m->GetReportSetup(m->IndexOfReportSetup("letter"));
  EXPECT_EQ(letter->A4Printer, "Kept");
  EXPECT_EQ(letter->CustomPrinter, "");
  EXPECT_DOUBLE_EQ(letter->MarginTopA4, 7.6);
  EXPECT_DOUBLE_EQ(letter->MarginTopCustom, 11.5);
  EXPECT_DOUBLE_EQ(letter->MarginLeft, 1.0);
  EXPECT_DOUBLE_EQ(letter->MarginRight, 1.0);
  EXPECT_DOUBLE_EQ(letter->MarginBottom, 1.7);
  EXPECT_EQ(letter->FilePrefix, "Path1");
  EXPECT_EQ(letter->BodyFontSize, 8);
  EXPECT_FALSE(letter->GetLoadFromFiles());
  EXPECT_FALSE(letter->PrintBackgroundHeader);
  EXPECT_GE(m->IndexOfReportSetup(""), 0);  // the section with nothing after the backslash
  // A new one starts empty; the defaults are for stored ones only.
  TReportSetup* added = m->AddReportSetup("New");
  EXPECT_EQ(added->MarginTopA4, 0.0);
  EXPECT_EQ(added->BodyFontSize, 0);
  // Adding a name that differs only in case returns the setup that is already there, so two setups
  // cannot share a name.
  EXPECT_EQ(m->AddReportSetup("NEW"), added);
  EXPECT_EQ(Global("REPORT_SETUP\\New", "BODY_FONT_SIZE"), "0");
  m->DeleteReportSetup(m->IndexOfReportSetup("New"));
  EXPECT_FALSE(framework_->GetGlobalStorage()->SectionExists("REPORT_SETUP\\New"));
}

TEST_F(PrinterManagerTest, TheDefaultReportIsTheFirstUnlessStored) {
  EXPECT_EQ(Manager()->GetDefaultReport(), "");
  SetGlobal("REPORT_SETUP\\Alpha", "A4PRINTER", "a");
  Ref<TPrinterManager> m = Manager();
  EXPECT_EQ(m->GetDefaultReport(), "Alpha");
  // The stored default wins over the first setup and is not checked against the list: no setup is
  // called Beta here.
  m->SetDefaultReport("Beta");
  EXPECT_EQ(m->GetDefaultReport(), "Beta");
}

TEST_F(PrinterManagerTest, DoctorListsAreStoredAsHL7Text) {
  Ref<TPrinterManager> m = Manager();
  // A tilde separates doctors and a caret separates the parts of one, with the provider number
  // first. The second doctor has only a family name after the number.
  m->SetCustomPrinting(cfg::XCNListFromText("246810AT^Jones^Ann~123^Smith"));
  EXPECT_EQ(Global("PRINTER_PARAMS", "CUSTOM_PRINTING"), "246810AT^Jones^Ann~123^Smith");
  EXPECT_TRUE(m->IsCustomPrinting("246810at"));
  EXPECT_TRUE(m->IsCustomPrinting("123"));
  EXPECT_FALSE(m->IsCustomPrinting("999"));
  EXPECT_EQ(m->GetCustomPrinting()->Count(), 2);
  // A null list is allowed and clears the stored doctors.
  m->SetCustomPrinting(nullptr);
  EXPECT_EQ(Global("PRINTER_PARAMS", "CUSTOM_PRINTING"), "");
  EXPECT_FALSE(m->IsCustomPrinting("123"));
  m->SetNonPrinting(cfg::XCNListFromText("55"));
  EXPECT_EQ(m->GetNonPrinting()->Count(), 1);
}

// A print module that records what it was asked.
class TRecordingModule : public TPrintModule {
 public:
  explicit TRecordingModule(TPrinterManager& m, std::vector<std::string>& log) : m_(m), log_(log) {}
  void LoadTemplatesFromVirtualFiles() override { log_.push_back("virtual"); }
  void LoadTemplatesFromFiles() override { log_.push_back("files"); }
  void SetResult(const Ref<IMESSAGE_ORX>& r) override { report_ = r; }
  void SetRecipient(const Ref<IHL7XCN>& d) override { doctor_ = d; }
  // The log line is built before the history is added to, so " again" can only come from an
  // earlier print. The record is added before the failure is thrown, so a copy that fails is still
  // in the history.
  void PrintCopy(TReportSetup& setup, QWidget*) override {
    log_.push_back(setup.Name + ":" + doctor_->GetFamilyName() + (m_.WasPrinted(report_, doctor_) ? " again" : "") +
                   (m_.GetTrackPrintingActivity() ? " tracked" : ""));
    m_.AddPrintHistory(report_, doctor_);
    if (doctor_->GetFamilyName() == "Fail") throw std::runtime_error("printer jammed");
  }

 private:
  TPrinterManager& m_;
  std::vector<std::string>& log_;
  Ref<IMESSAGE_ORX> report_;
  Ref<IHL7XCN> doctor_;
};

TEST_F(PrinterManagerTest, PrintReportGivesEveryDoctorACopyAndKeepsTheStoredTracking) {
  std::vector<std::string> log;
  SetPrintModuleFactory([&](TPrinterManager& m) { return std::make_unique<TRecordingModule>(m, log); });
  SetGlobal("REPORT_SETUP\\First", "LOADFROMFILES", "1");
  SetGlobal("REPORT_SETUP\\Second", "A4PRINTER", "x");
  // The stored default names no setup, so the first one is used, and its LOADFROMFILES brings the
  // second load, "files", into the log.
  SetGlobal("PRINTER_OPTIONS", "DEFAULT_REPORT", "NoSuchSetup");
  Ref<TPrinterManager> m = Manager();
  m->SetTrackPrintingActivity(true);
  Ref<IMESSAGE_ORX> orx = Report();
  m->AddPrintHistory(orx, Doctor("", "Jones", "Ann"));  // printed before
  m->PrintReport(orx, nullptr, cfg::XCNListFromText("^Jones^Ann~^Lee^Kim"));
  // Jones was printed before and tracking is on, yet neither " again" nor " tracked" appears, so
  // tracking is off while the copies are made. The history grows from one record to three, and the
  // setting is back on afterwards.
  const std::vector<std::string> want = {"virtual", "files", "First:Jones", "First:Lee"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(m->GetPrintHistory().Count(), 3);
  EXPECT_TRUE(m->GetTrackPrintingActivity());
  EXPECT_EQ(Global("PRINTER_OPTIONS", "TRACK_PRINTING_ACTIVITY"), "1");  // never rewritten
  // After a failure too.
  EXPECT_THROW(m->PrintReport(orx, nullptr, cfg::XCNListFromText("^Fail^X")), std::runtime_error);
  EXPECT_TRUE(m->GetTrackPrintingActivity());
  log.clear();
  m->PrintReport(orx, nullptr, nullptr);  // no doctors, no copies
  EXPECT_TRUE(log.empty());
}

TEST_F(PrinterManagerTest, WithoutReportSetupsNothingIsPrinted) {
  std::vector<std::string> log;
  SetPrintModuleFactory([&](TPrinterManager& m) { return std::make_unique<TRecordingModule>(m, log); });
  std::vector<std::string> shown;
  // The dialogs are shared by the whole process, so they are put back after the call. The
  // replacement collects the message where a window would otherwise wait for the user.
  TUserDialogs saved = GetUserDialogs();
  TUserDialogs dialogs = saved;
  dialogs.showInformation = [&](const std::string& text) { shown.push_back(text); };
  SetUserDialogs(dialogs);
  Manager()->PrintReport(Report(), nullptr, cfg::XCNListFromText("^Jones^Ann"));
  SetUserDialogs(saved);
  EXPECT_EQ(shown, std::vector<std::string>{"No report printing has been configured!"});
  EXPECT_TRUE(log.empty());
}

// Device settings of the current printer.
class PrintSetTest : public PrinterManagerTest {};

TEST_F(PrintSetTest, AStoredLandscapeTurnsThePrinter) {
  printer_->SetPrinterIndex(0);
  SetGlobal("S", "Orientation", "2");
  TebJclPrintSet set(framework_, printer_.get());
  // Constructing the set reads nothing from the framework, so the orientation is still 1,
  // portrait. Only ReadFromFramework brings in the stored 2, landscape, and passes it on to the
  // printer.
  EXPECT_EQ(set.GetOrientation(), 1);
  set.ReadFromFramework("S");
  EXPECT_EQ(set.GetOrientation(), 2);
  EXPECT_EQ(printer_->Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintSetTest, ASectionWithoutKeysKeepsEveryValueAndMarksAllTwelve) {
  printer_->SetPrinterIndex(0);
  TebJclPrintSet set(framework_, printer_.get());
  std::vector<int16_t> before;
  for (int i = 0; i < kDeviceFieldCount; ++i) before.push_back(set.Get(static_cast<TDeviceField>(i)));
  EXPECT_EQ(set.FieldMask(), 0u);
  set.ReadFromFramework("EMPTY");
  for (int i = 0; i < kDeviceFieldCount; ++i) EXPECT_EQ(set.Get(static_cast<TDeviceField>(i)), before[i]) << i;
  // Reading marks a field as set even when its key is missing and its value stays as it was.
  // 0x7F1F has five low bits and seven higher ones, which makes the twelve fields.
  EXPECT_EQ(set.FieldMask(), 0x7F1Fu);
}

TEST_F(PrintSetTest, AnotherPrinterIsFetchedBeforeTheNextGet) {
  printer_->SetPrinterIndex(0);
  TebJclPrintSet set(framework_, printer_.get());
  set.Set(TDeviceField::Copies, 4);
  // Only the bit for the copies is set. The mask tells which fields were set for the current
  // printer, so it is zero again once another printer's settings have been fetched.
  EXPECT_EQ(set.FieldMask(), 0x100u);
  printer_->SetPrinterIndex(1);
  EXPECT_EQ(set.Get(TDeviceField::Copies), 1);
  EXPECT_EQ(set.FieldMask(), 0u);
  printer_->SetPrinterIndex(0);
  // The settings are kept for each printer, so the four copies are still there on coming back.
  EXPECT_EQ(set.Get(TDeviceField::Copies), 4);
}

TEST_F(PrintSetTest, SavingWritesNameAndEverySetting) {
  printer_->SetPrinterIndex(1);
  TebJclPrintSet set(framework_, printer_.get());
  set.SetPrinterPort(std::string(300, 'p'));
  // The port is cut to 254 characters; a longer one is no error.
  EXPECT_EQ(set.GetPrinterPort().size(), 254u);
  set.SaveToFramework("OUT");
  EXPECT_EQ(Global("OUT", "PrinterName"), "Front_Desk");
  for (const char* key : {"PrinterPort", "Orientation", "PaperSize", "PaperLength", "PaperWidth", "Scale", "Copies",
                          "DefaultSource", "PrintQuality", "Color", "Duplex", "YResolution", "TTOption"})
    EXPECT_NE(Global("OUT", key), "<none>") << key;
  EXPECT_EQ(set.Summary("X").substr(0, 14), "X PrinterPort ");
}

TEST_F(PrintSetTest, NoPrinterIsAnError) {
  printer_->SetPrinters({});
  // Making the set without a printer is allowed; the error comes with the first value asked for.
  // The printer options behave alike, and fail only in Apply().
  TebJclPrintSet set(framework_, printer_.get());
  EXPECT_THROW(set.GetOrientation(), EJclPrinterError);
  auto options = MakeRef<TebPrinteroptions>(printer_.get());
  try {
    options->Apply();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Could Not Initialise TDeviceMode Structure");
  }
}

TEST(PrinterOptions, AreRegisteredAsThePrinterSettingsComponent) {
  // Asked for by the interface's name, the registrar must give the concrete options class, and
  // that object must also answer to the interface.
  Ref<IInterface> made = Registrar().GetRegisteredObject("IPrinterSettings", "ANY", false);
  EXPECT_NE(dynamic_cast<TebPrinteroptions*>(made.get()), nullptr);
  EXPECT_TRUE(Supports<IPrinterSettings>(made));
}

TEST_F(PrintSetTest, PrinterOptionsWithEverySwitchOffChangeOnlyTheOrientation) {
  printer_->SetPrinterIndex(0);
  TebJclPrintSet set(framework_, printer_.get());
  // Read before anything is applied, as the values that switches left off must not disturb.
  const int16_t duplex = set.Get(TDeviceField::Duplex), colour = set.Get(TDeviceField::Color),
                quality = set.Get(TDeviceField::PrintQuality);
  auto options = MakeRef<TebPrinteroptions>(printer_.get());
  options->SetPortrait(false);
  options->SetPrintHighQuality(false);
  options->Apply();
  EXPECT_EQ(set.GetOrientation(), 2);
  EXPECT_EQ(set.Get(TDeviceField::Duplex), duplex);
  EXPECT_EQ(set.Get(TDeviceField::Color), colour);
  EXPECT_EQ(set.Get(TDeviceField::PrintQuality), quality);
  options->SetPortrait(true);
  options->SetDuplex(true);
  options->SetColour(true);
  options->Apply();
  // Switching duplex and colour on writes 3 and 2 into the device settings, and the colour also
  // reaches the Qt printer.
  EXPECT_EQ(set.Get(TDeviceField::Duplex), 3);
  EXPECT_EQ(set.Get(TDeviceField::Color), 2);
  EXPECT_EQ(printer_->Printer().colorMode(), QPrinter::Color);
  // The printer is found without regard to case and becomes current under its listed spelling,
  // while the options keep the name as it was given. An unknown name changes neither.
  options->SetPrinterName("front_desk");
  EXPECT_EQ(printer_->CurrentName(), "Front_Desk");
  options->SetPrinterName("Not There");
  EXPECT_EQ(options->GetPrinterName(), "front_desk");
}

}  // namespace
}  // namespace qv
