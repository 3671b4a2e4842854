// Named printer configurations and the printing of a result for each doctor
// who receives a copy. Print setups are a named printer with its device
// settings ("PRINTER_SETTINGS/" + name); report setups say which setup prints
// letterhead and which plain paper, with margins and font size
// ("REPORT_SETUP\" + name); two doctor lists name who gets no printed copy
// and whose copy goes to the letterhead printer. The print history keeps
// every copy printed so that a copy is not printed twice.
//
//   Ref<IPrinterManager> m = GetPrinterManager();
//   m->SelectPrintSetup("Ward");              // raises when it cannot
//   m->PrintReport(orx, host, doctors);
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/framework.h"
#include "hl7/hl7_msg_intf.h"
#include "report/print_history.h"
#include "report/ui/printer_settings.h"

namespace qv {

// Raised through the exception factory: not of the family, they reach the
// caller as its wrapper (EDelphiError) carrying their class name.
class EQvPrinterException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EQvPrinterInvalidSetup : public EQvPrinterException {
 public:
  using EQvPrinterException::EQvPrinterException;
};
class EQvPrinterSetupFailed : public EQvPrinterException {
 public:
  using EQvPrinterException::EQvPrinterException;
};

class TPrinterManager;
class TReportSetup;

class TPrintSetup : public TObject {
 public:
  TPrintSetup(TPrinterManager& manager, std::string name) : manager_(manager), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  std::string GetConfigSection() const { return "PRINTER_SETTINGS/" + name_; }
  std::string GetPrinterName();
  // The comma text of the three values a provider's preference names the
  // setup by: the name, the printer and its port.
  std::string IdentityText();
  // Makes the setup's printer current with its settings; false when the
  // printer is not installed.
  bool Apply();
  void StoreCurrentPrinter();

 private:
  TPrinterManager& manager_;
  std::string name_;
};

// The letterhead printing of one result, one copy per recipient; made by
// the report setup at its first print.
class TPrintModule {
 public:
  virtual ~TPrintModule() = default;
  virtual void LoadTemplatesFromVirtualFiles() = 0;
  virtual void LoadTemplatesFromFiles() = 0;
  virtual void SetResult(const Ref<IMESSAGE_ORX>& report) = 0;
  virtual void SetRecipient(const Ref<IHL7XCN>& doctor) = 0;
  virtual void PrintCopy(TReportSetup& setup, QWidget* host) = 0;
};
using TPrintModuleFactory = std::function<std::unique_ptr<TPrintModule>(TPrinterManager&)>;
// The letterhead print module; tests may install their own.
void SetPrintModuleFactory(TPrintModuleFactory factory);

class TReportSetup : public TObject {
 public:
  TReportSetup(TPrinterManager& manager, std::string name) : Name(std::move(name)), manager_(manager) {}
  std::string GetConfigSection() const { return "REPORT_SETUP\\" + Name; }
  void Load();
  void Save();
  void EraseConfig();
  // A changed value drops the print module, so the next print builds it
  // again.
  void SetLoadFromFiles(bool value);
  bool GetLoadFromFiles() const { return loadFromFiles_; }
  TPrintModule& EnsurePrintModule();
  void PrintCopies(const Ref<IMESSAGE_ORX>& report, QWidget* host, const Ref<IHL7XCNList>& doctors);
  TPrinterManager& Manager() { return manager_; }

  int32_t BodyFontSize = 0;
  double MarginBottom = 0, MarginLeft = 0, MarginRight = 0, MarginTopA4 = 0, MarginTopCustom = 0;
  bool PrintBackgroundHeader = false;
  std::string CustomPrinter, A4Printer, FilePrefix, Name;

 private:
  TPrinterManager& manager_;
  bool loadFromFiles_ = false;
  std::unique_ptr<TPrintModule> printModule_;
};

class IPrinterManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A867F131-2BCC-4C45-AC69-90D6B90167FA}"};
  virtual TPrintSetup* GetPrintSetup(int32_t index) = 0;
  virtual TPrintSetup* StorePrintSetup(const std::string& name) = 0;
  virtual void AddPrintHistory(const Ref<IMESSAGE_ORX>& report, const Ref<IHL7XCN>& doctor) = 0;
  virtual TReportSetup* AddReportSetup(const std::string& name) = 0;
  virtual void SelectPrintSetup(const std::string& name) = 0;
  virtual bool IsCustomPrinting(const std::string& id) = 0;
  virtual void DeletePrintSetup(int32_t index) = 0;
  virtual void DeleteReportSetup(int32_t index) = 0;
  virtual std::string GetDefaultReport() = 0;
  virtual Ref<IHL7XCNList> GetNonPrinting() = 0;
  virtual TPrintHistory& GetPrintHistory() = 0;
  virtual Ref<IHL7XCNList> GetCustomPrinting() = 0;
  virtual TReportSetup* GetReportSetup(int32_t index) = 0;
  virtual bool GetTrackPrintingActivity() = 0;
  virtual bool WasPrinted(const Ref<IMESSAGE_ORX>& report, const Ref<IHL7XCN>& doctor) = 0;
  virtual std::string GetPrintHistoryFileName() = 0;
  virtual bool IsNonPrinting(const std::string& id) = 0;
  virtual int32_t PrintSetupCount() = 0;
  virtual int32_t IndexOfPrintSetup(const std::string& name) = 0;
  virtual std::vector<std::pair<std::string, TPrintSetup*>> PrintSetupNames() = 0;
  virtual void PrintReport(const Ref<IMESSAGE_ORX>& report, QWidget* host, const Ref<IHL7XCNList>& doctors) = 0;
  virtual int32_t ReportSetupCount() = 0;
  virtual int32_t IndexOfReportSetup(const std::string& name) = 0;
  virtual std::vector<std::pair<std::string, TReportSetup*>> ReportSetupNames() = 0;
  virtual void SaveSetups() = 0;
  virtual void SetDefaultReport(const std::string& name) = 0;
  virtual void SetNonPrinting(const Ref<IHL7XCNList>& doctors) = 0;
  virtual void SetCustomPrinting(const Ref<IHL7XCNList>& doctors) = 0;
  virtual void SetTrackPrintingActivity(bool value) = 0;
};

class TPrinterManager : public TebInterfacedObject, public IPrinterManager {
 public:
  explicit TPrinterManager(Ref<IFramework> framework = nullptr, TPrinterObject* printer = nullptr);
  ~TPrinterManager() override;

  TPrintSetup* GetPrintSetup(int32_t index) override { return printSetups_.at(index).get(); }
  TPrintSetup* StorePrintSetup(const std::string& name) override;
  void AddPrintHistory(const Ref<IMESSAGE_ORX>& report, const Ref<IHL7XCN>& doctor) override;
  TReportSetup* AddReportSetup(const std::string& name) override;
  void SelectPrintSetup(const std::string& name) override;
  bool IsCustomPrinting(const std::string& id) override;
  void DeletePrintSetup(int32_t index) override;
  void DeleteReportSetup(int32_t index) override;
  std::string GetDefaultReport() override;
  Ref<IHL7XCNList> GetNonPrinting() override;
  TPrintHistory& GetPrintHistory() override { return *history_; }
  Ref<IHL7XCNList> GetCustomPrinting() override;
  TReportSetup* GetReportSetup(int32_t index) override { return reportSetups_.at(index).get(); }
  bool GetTrackPrintingActivity() override;
  bool WasPrinted(const Ref<IMESSAGE_ORX>& report, const Ref<IHL7XCN>& doctor) override;
  std::string GetPrintHistoryFileName() override;
  bool IsNonPrinting(const std::string& id) override;
  int32_t PrintSetupCount() override { return static_cast<int32_t>(printSetups_.size()); }
  int32_t IndexOfPrintSetup(const std::string& name) override;
  std::vector<std::pair<std::string, TPrintSetup*>> PrintSetupNames() override;
  void PrintReport(const Ref<IMESSAGE_ORX>& report, QWidget* host, const Ref<IHL7XCNList>& doctors) override;
  int32_t ReportSetupCount() override { return static_cast<int32_t>(reportSetups_.size()); }
  int32_t IndexOfReportSetup(const std::string& name) override;
  std::vector<std::pair<std::string, TReportSetup*>> ReportSetupNames() override;
  void SaveSetups() override;
  void SetDefaultReport(const std::string& name) override;
  void SetNonPrinting(const Ref<IHL7XCNList>& doctors) override;
  void SetCustomPrinting(const Ref<IHL7XCNList>& doctors) override;
  void SetTrackPrintingActivity(bool value) override;

  IFramework& Framework() { return *framework_; }
  Ref<IFramework> FrameworkRef() { return framework_; }
  TPrinterObject& PrinterObject() { return printer_; }
  // Holds tracking off in memory for a scope without writing the setting,
  // so that a crash cannot leave it off.
  class TTrackingPause {
   public:
    explicit TTrackingPause(TPrinterManager& m) : m_(m), was_(m.trackingPaused_) { m_.trackingPaused_ = true; }
    ~TTrackingPause() { m_.trackingPaused_ = was_; }

   private:
    TPrinterManager& m_;
    bool was_;
  };

 private:
  void LoadSetups();
  void LoadIdentifiers(const std::string& key, std::vector<std::string>& ids);
  void StoreDoctors(const std::string& key, const Ref<IHL7XCNList>& doctors);

  Ref<IFramework> framework_;
  TPrinterObject& printer_;
  std::vector<std::unique_ptr<TPrintSetup>> printSetups_;
  std::vector<std::unique_ptr<TReportSetup>> reportSetups_;
  std::vector<std::string> nonPrinting_, customPrinting_;  // upper case, sorted, unique
  std::unique_ptr<TPrintHistory> history_;
  bool trackingPaused_ = false;
};

// The process's printer manager, made on first use.
Ref<IPrinterManager> GetPrinterManager();

}  // namespace qv
