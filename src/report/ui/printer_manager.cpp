#include "report/ui/printer_manager.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "config/config_codecs.h"
#include "framework/registrar.h"
#include "framework/user_dialogs.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

constexpr const char* kSetups = "PRINTER_SETUPS";
constexpr const char* kOptions = "PRINTER_OPTIONS";
constexpr const char* kParams = "PRINTER_PARAMS";
constexpr const char* kReportPrefix = "REPORT_SETUP\\";

std::mutex g_factoryLock;
TPrintModuleFactory g_factory;

template <class T>
int32_t IndexByName(const std::vector<std::unique_ptr<T>>& list, const std::string& name,
                    const std::string& (*nameOf)(const T&)) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameText(nameOf(*list[i]), name)) return static_cast<int32_t>(i);
  return -1;
}

const std::string& SetupName(const TPrintSetup& s) { return s.Name(); }
const std::string& ReportName(const TReportSetup& s) { return s.Name; }

}  // namespace

std::unique_ptr<TPrintModule> CreateProfessionalPrint(TPrinterManager& manager);

void SetPrintModuleFactory(TPrintModuleFactory factory) {
  std::lock_guard<std::mutex> lock(g_factoryLock);
  g_factory = std::move(factory);
}

// Print setups

std::string TPrintSetup::GetPrinterName() {
  IFramework& fw = manager_.Framework();
  Ref<ISync> sync = fw.GetSync();
  TebReadLock<ISync> lock(*sync);
  return fw.GetGlobalStorage()->ReadString(GetConfigSection(), "PrinterName", "");
}

std::string TPrintSetup::IdentityText() {
  IFramework& fw = manager_.Framework();
  Ref<ISync> sync = fw.GetSync();
  TebReadLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> storage = fw.GetGlobalStorage();
  return name_ + "," + storage->ReadString(GetConfigSection(), "PrinterName", "") + "," +
         storage->ReadString(GetConfigSection(), "PrinterPort", "");
}

bool TPrintSetup::Apply() {
  TPrinterObject& printer = manager_.PrinterObject();
  const int32_t index = printer.IndexOf(GetPrinterName());
  if (index < 0) return false;
  printer.SetPrinterIndex(index);
  TebJclPrintSet set(manager_.FrameworkRef(), &printer);
  set.ReadFromFramework(GetConfigSection());
  return true;
}

void TPrintSetup::StoreCurrentPrinter() {
  TebJclPrintSet set(manager_.FrameworkRef(), &manager_.PrinterObject());
  set.SaveToFramework(GetConfigSection());
}

// Report setups

void TReportSetup::Load() {
  IFramework& fw = manager_.Framework();
  Ref<ISync> sync = fw.GetSync();
  TebReadLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = fw.GetGlobalStorage();
  const std::string section = GetConfigSection();
  CustomPrinter = s->ReadString(section, "CUSTOMPRINTER", "");
  A4Printer = s->ReadString(section, "A4PRINTER", "");
  loadFromFiles_ = s->ReadBool(section, "LOADFROMFILES", false);
  MarginTopA4 = s->ReadFloat(section, "MARGIN_TOP_A4", 7.6);
  MarginTopCustom = s->ReadFloat(section, "MARGIN_TOP_CUSTOM", 11.5);
  MarginLeft = s->ReadFloat(section, "MARGIN_LEFT", 1.0);
  MarginRight = s->ReadFloat(section, "MARGIN_RIGHT", 1.0);
  MarginBottom = s->ReadFloat(section, "MARGIN_BOTTOM", 1.7);
  PrintBackgroundHeader = s->ReadBool(section, "PRINT_BACKGROUND_HEADER", false);
  FilePrefix = s->ReadString(section, "FILE_PREFIX", "Path1");
  BodyFontSize = s->ReadInteger(section, "BODY_FONT_SIZE", 8);
}

// The caller holds the write lock and flushes.
void TReportSetup::Save() {
  Ref<IebGlobalStorage> s = manager_.Framework().GetGlobalStorage();
  const std::string section = GetConfigSection();
  s->WriteString(section, "CUSTOMPRINTER", CustomPrinter);
  s->WriteString(section, "A4PRINTER", A4Printer);
  s->WriteBool(section, "LOADFROMFILES", loadFromFiles_);
  s->WriteFloat(section, "MARGIN_TOP_A4", MarginTopA4);
  s->WriteFloat(section, "MARGIN_TOP_CUSTOM", MarginTopCustom);
  s->WriteFloat(section, "MARGIN_LEFT", MarginLeft);
  s->WriteFloat(section, "MARGIN_RIGHT", MarginRight);
  s->WriteFloat(section, "MARGIN_BOTTOM", MarginBottom);
  s->WriteBool(section, "PRINT_BACKGROUND_HEADER", PrintBackgroundHeader);
  s->WriteString(section, "FILE_PREFIX", FilePrefix);
  s->WriteInteger(section, "BODY_FONT_SIZE", BodyFontSize);
}

void TReportSetup::EraseConfig() {
  IFramework& fw = manager_.Framework();
  Ref<ISync> sync = fw.GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = fw.GetGlobalStorage();
  s->EraseSection(GetConfigSection());
  s->UpdateFile();
}

void TReportSetup::SetLoadFromFiles(bool value) {
  if (value != loadFromFiles_) printModule_.reset();
  loadFromFiles_ = value;
}

TPrintModule& TReportSetup::EnsurePrintModule() {
  if (!printModule_) {
    TPrintModuleFactory factory;
    {
      std::lock_guard<std::mutex> lock(g_factoryLock);
      factory = g_factory;
    }
    printModule_ = factory ? factory(manager_) : CreateProfessionalPrint(manager_);
    if (!printModule_) ExceptionFactory().RaiseError<EQvPrinterException>(&manager_, "No letterhead print module");
    printModule_->LoadTemplatesFromVirtualFiles();
    if (loadFromFiles_) printModule_->LoadTemplatesFromFiles();
  }
  return *printModule_;
}

void TReportSetup::PrintCopies(const Ref<IMESSAGE_ORX>& report, QWidget* host, const Ref<IHL7XCNList>& doctors) {
  TPrintModule& module = EnsurePrintModule();
  module.SetResult(report);
  // Every doctor of the list gets a copy: tracking is held off for the call,
  // in memory only, and every copy is still recorded.
  TPrinterManager::TTrackingPause pause(manager_);
  if (!doctors) return;
  for (int i = 0; i < doctors->Count(); ++i) {
    module.SetRecipient(doctors->Item(i));
    module.PrintCopy(*this, host);
  }
}

// The manager

TPrinterManager::TPrinterManager(Ref<IFramework> framework, TPrinterObject* printer)
    : framework_(framework ? std::move(framework) : GetFramework()), printer_(printer ? *printer : Printer()) {
  LoadSetups();
  history_ = std::make_unique<TPrintHistory>(GetPrintHistoryFileName());
  LoadIdentifiers("CUSTOM_PRINTING", customPrinting_);
  LoadIdentifiers("NON_PRINTING", nonPrinting_);
}

TPrinterManager::~TPrinterManager() = default;

void TPrinterManager::LoadSetups() {
  Ref<ISync> sync = framework_->GetSync();
  TebReadLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
  std::vector<std::string> lines;
  s->ReadSectionValues(kSetups, lines);
  for (const std::string& line : lines) {
    const std::string name = line.substr(0, line.find('='));
    auto setup = std::make_unique<TPrintSetup>(*this, name);
    if (s->SectionExists(setup->GetConfigSection())) printSetups_.push_back(std::move(setup));
  }
  std::vector<std::string> sections;
  s->ReadSections(sections);
  const std::string prefix = kReportPrefix;
  for (const std::string& section : sections) {
    if (section.size() < prefix.size() || !SameText(section.substr(0, prefix.size()), prefix)) continue;
    auto setup = std::make_unique<TReportSetup>(*this, section.substr(prefix.size()));
    setup->Load();
    reportSetups_.push_back(std::move(setup));
  }
}

void TPrinterManager::LoadIdentifiers(const std::string& key, std::vector<std::string>& ids) {
  std::string text;
  {
    Ref<ISync> sync = framework_->GetSync();
    TebReadLock<ISync> lock(*sync);
    text = framework_->GetGlobalStorage()->ReadString(kParams, key, "");
  }
  Ref<IHL7XCNList> list = cfg::XCNListFromText(text);
  ids.clear();
  for (int i = 0; i < list->Count(); ++i) ids.push_back(AsciiUpper(list->Item(i)->GetIDNumber()));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

TPrintSetup* TPrinterManager::StorePrintSetup(const std::string& name) {
  int32_t index = IndexOfPrintSetup(name);
  if (index < 0) {
    printSetups_.push_back(std::make_unique<TPrintSetup>(*this, name));
    index = PrintSetupCount() - 1;
  }
  TPrintSetup* setup = printSetups_[index].get();
  setup->StoreCurrentPrinter();
  SaveSetups();
  return setup;
}

void TPrinterManager::AddPrintHistory(const Ref<IMESSAGE_ORX>& report, const Ref<IHL7XCN>& doctor) {
  history_->Add(PrintHistoryRecord(*report, *doctor));
}

TReportSetup* TPrinterManager::AddReportSetup(const std::string& name) {
  int32_t index = IndexOfReportSetup(name);
  if (index < 0) {
    reportSetups_.push_back(std::make_unique<TReportSetup>(*this, name));
    index = ReportSetupCount() - 1;
  }
  SaveSetups();
  return reportSetups_[index].get();
}

void TPrinterManager::SelectPrintSetup(const std::string& name) {
  const int32_t index = IndexOfPrintSetup(name);
  if (index < 0) ExceptionFactory().RaiseError<EQvPrinterInvalidSetup>(this, "Invalid Printer setup - \"" + name + "\"");
  if (!printSetups_[index]->Apply())
    ExceptionFactory().RaiseError<EQvPrinterSetupFailed>(this, "Printer setup Failed- \"" + name + "\"");
}

bool TPrinterManager::IsCustomPrinting(const std::string& id) {
  return std::binary_search(customPrinting_.begin(), customPrinting_.end(), AsciiUpper(id));
}

bool TPrinterManager::IsNonPrinting(const std::string& id) {
  if (!GetTrackPrintingActivity()) return false;
  return std::binary_search(nonPrinting_.begin(), nonPrinting_.end(), AsciiUpper(id));
}

void TPrinterManager::DeletePrintSetup(int32_t index) {
  TPrintSetup* setup = printSetups_.at(index).get();
  {
    Ref<ISync> sync = framework_->GetSync();
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
    s->EraseSection(setup->GetConfigSection());
    s->DeleteKey(kSetups, setup->Name());
    s->UpdateFile();
  }
  printSetups_.erase(printSetups_.begin() + index);
}

void TPrinterManager::DeleteReportSetup(int32_t index) {
  reportSetups_.at(index)->EraseConfig();
  reportSetups_.erase(reportSetups_.begin() + index);
}

std::string TPrinterManager::GetDefaultReport() {
  Ref<ISync> sync = framework_->GetSync();
  TebReadLock<ISync> lock(*sync);
  return framework_->GetGlobalStorage()->ReadString(kOptions, "DEFAULT_REPORT",
                                                    reportSetups_.empty() ? "" : reportSetups_.front()->Name);
}

Ref<IHL7XCNList> TPrinterManager::GetNonPrinting() {
  Ref<ISync> sync = framework_->GetSync();
  TebReadLock<ISync> lock(*sync);
  return cfg::XCNListFromText(framework_->GetGlobalStorage()->ReadString(kParams, "NON_PRINTING", ""));
}

Ref<IHL7XCNList> TPrinterManager::GetCustomPrinting() {
  Ref<ISync> sync = framework_->GetSync();
  TebReadLock<ISync> lock(*sync);
  return cfg::XCNListFromText(framework_->GetGlobalStorage()->ReadString(kParams, "CUSTOM_PRINTING", ""));
}

bool TPrinterManager::GetTrackPrintingActivity() {
  if (trackingPaused_) return false;
  Ref<ISync> sync = framework_->GetSync();
  TebReadLock<ISync> lock(*sync);
  return framework_->GetGlobalStorage()->ReadBool(kOptions, "TRACK_PRINTING_ACTIVITY", false);
}

bool TPrinterManager::WasPrinted(const Ref<IMESSAGE_ORX>& report, const Ref<IHL7XCN>& doctor) {
  if (!GetTrackPrintingActivity()) return false;
  return history_->Locate(PrintHistoryRecord(*report, *doctor));
}

std::string TPrinterManager::GetPrintHistoryFileName() { return framework_->GetMainDirectory() + "PrintHistory.cds"; }

int32_t TPrinterManager::IndexOfPrintSetup(const std::string& name) { return IndexByName(printSetups_, name, SetupName); }

int32_t TPrinterManager::IndexOfReportSetup(const std::string& name) {
  return IndexByName(reportSetups_, name, ReportName);
}

std::vector<std::pair<std::string, TPrintSetup*>> TPrinterManager::PrintSetupNames() {
  std::vector<std::pair<std::string, TPrintSetup*>> names;
  for (auto& s : printSetups_) names.emplace_back(s->Name(), s.get());
  return names;
}

std::vector<std::pair<std::string, TReportSetup*>> TPrinterManager::ReportSetupNames() {
  std::vector<std::pair<std::string, TReportSetup*>> names;
  for (auto& s : reportSetups_) names.emplace_back(s->Name, s.get());
  return names;
}

void TPrinterManager::PrintReport(const Ref<IMESSAGE_ORX>& report, QWidget* host, const Ref<IHL7XCNList>& doctors) {
  if (reportSetups_.empty()) {
    ShowInformationBox("No report printing has been configured!");
    return;
  }
  int32_t index = IndexOfReportSetup(GetDefaultReport());
  if (index < 0) index = 0;
  reportSetups_[index]->PrintCopies(report, host, doctors);
}

void TPrinterManager::SaveSetups() {
  Ref<ISync> sync = framework_->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
  s->EraseSection(kSetups);
  for (auto& setup : printSetups_) s->WriteString(kSetups, setup->Name(), setup->GetPrinterName());
  for (auto& setup : reportSetups_) setup->Save();
  s->UpdateFile();
}

void TPrinterManager::SetDefaultReport(const std::string& name) {
  Ref<ISync> sync = framework_->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
  s->WriteString(kOptions, "DEFAULT_REPORT", name);
  s->UpdateFile();
}

void TPrinterManager::StoreDoctors(const std::string& key, const Ref<IHL7XCNList>& doctors) {
  const std::string text = doctors ? cfg::XCNListToText(doctors) : std::string();
  {
    Ref<ISync> sync = framework_->GetSync();
    TebWriteLock<ISync> lock(*sync);
    framework_->GetGlobalStorage()->WriteString(kParams, key, text);
  }
  LoadIdentifiers(key, key == "NON_PRINTING" ? nonPrinting_ : customPrinting_);
}

void TPrinterManager::SetNonPrinting(const Ref<IHL7XCNList>& doctors) { StoreDoctors("NON_PRINTING", doctors); }

void TPrinterManager::SetCustomPrinting(const Ref<IHL7XCNList>& doctors) { StoreDoctors("CUSTOM_PRINTING", doctors); }

void TPrinterManager::SetTrackPrintingActivity(bool value) {
  Ref<ISync> sync = framework_->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
  s->WriteBool(kOptions, "TRACK_PRINTING_ACTIVITY", value);
  s->UpdateFile();
}

namespace {
std::atomic<int32_t> g_creationLock{clFree};
Ref<IPrinterManager> g_manager;
}  // namespace

Ref<IPrinterManager> GetPrinterManager() {
  if (g_manager) return g_manager;
  TCreationLockGuard guard(g_creationLock);
  if (!g_manager) g_manager = MakeRef<TPrinterManager>();
  return g_manager;
}

}  // namespace qv
