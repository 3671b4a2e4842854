// Printed and dialled output: numbered label-printer set-ups, the work list,
// each provider's output choices, the provider mail merge and telephone
// dialling from reports.
#pragma once

#include <atomic>
#include <string>

#include "config/config_object.h"

namespace qv {

// Section "LABELS" + the label index, which only selects the set-up: it is
// kept in the object (shared by all its users), never stored.
class IPrinterLabels : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4E8EFECF-155B-45B6-9BD9-8DC61D04B355}"};
  virtual int32_t GetLabelIndex() = 0;
  virtual void SetLabelIndex(int32_t value) = 0;
  virtual std::string GetPageLayout() = 0;
  virtual void SetPageLayout(const std::string& value) = 0;
  virtual std::string GetLabelLayoutName() = 0;
  virtual void SetLabelLayoutName(const std::string& value) = 0;
  virtual std::string GetPageMargins() = 0;
  virtual void SetPageMargins(const std::string& value) = 0;
  virtual std::string GetPrinter() = 0;
  virtual void SetPrinter(const std::string& value) = 0;
  virtual std::string GetPrintLabel() = 0;
  virtual void SetPrintLabel(const std::string& value) = 0;
  // ORIENTATION: 1 portrait, any other value landscape; written 1 or 2.
  virtual bool GetLandscape() = 0;
  virtual void SetLandscape(bool value) = 0;
};

class IWorkList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B916F324-9F18-4A86-92A9-EBBBCFA7EE72}"};
  virtual bool GetUsePrefix() = 0;
  virtual void SetUsePrefix(bool value) = 0;
  virtual int32_t GetBarcodeLength() = 0;
  virtual void SetBarcodeLength(int32_t value) = 0;
  virtual std::string GetPrefix() = 0;
  virtual void SetPrefix(const std::string& value) = 0;
  virtual std::string GetPrinter() = 0;
  virtual void SetPrinter(const std::string& value) = 0;
  virtual std::string GetTitle() = 0;
  virtual void SetTitle(const std::string& value) = 0;
  virtual bool GetUseBarcodeReader() = 0;
  virtual void SetUseBarcodeReader(bool value) = 0;
};

// Section "PROVIDER" + the provider number given to each operation.
class IProviderPrint : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{EC921CDE-ED72-40B0-A1DC-4BC5E81A5778}"};
  virtual bool GetFax(int32_t provider) = 0;
  virtual void SetFax(int32_t provider, bool value) = 0;
  virtual bool GetLabelPrint(int32_t provider) = 0;
  virtual void SetLabelPrint(int32_t provider, bool value) = 0;
  virtual std::string GetLabelPrinterSetup(int32_t provider) = 0;
  virtual void SetLabelPrinterSetup(int32_t provider, const std::string& value) = 0;
  virtual bool GetPrint(int32_t provider) = 0;
  virtual void SetPrint(int32_t provider, bool value) = 0;
  virtual std::string GetPrinterSetup(int32_t provider) = 0;
  virtual void SetPrinterSetup(int32_t provider, const std::string& value) = 0;
};

class IProviderMailMerge : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{15DC36F3-9A73-4D30-A028-5CF460BC8B88}"};
  virtual std::string GetSearchStrings() = 0;
  virtual void SetSearchStrings(const std::string& value) = 0;
  virtual int32_t GetCurrentProcessPage() = 0;
  virtual void SetCurrentProcessPage(int32_t value) = 0;
  virtual std::string GetLabelPrinterSetup() = 0;
  virtual void SetLabelPrinterSetup(const std::string& value) = 0;
};

class IDialPhoneConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C6CB539D-7A2A-41A2-B01A-BCF1819DD629}"};
  virtual bool GetDialEnabled() = 0;
  virtual void SetDialEnabled(bool value) = 0;
  virtual std::string GetURL() = 0;
  virtual void SetURL(const std::string& value) = 0;
};

class TPrinterLabels : public TConfigObjectBase, public IPrinterLabels {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  int32_t GetLabelIndex() override { return labelIndex_; }
  void SetLabelIndex(int32_t value) override { labelIndex_ = value; }
  std::string GetPageLayout() override;
  void SetPageLayout(const std::string& value) override;
  std::string GetLabelLayoutName() override;
  void SetLabelLayoutName(const std::string& value) override;
  std::string GetPageMargins() override;
  void SetPageMargins(const std::string& value) override;
  std::string GetPrinter() override;
  void SetPrinter(const std::string& value) override;
  std::string GetPrintLabel() override;
  void SetPrintLabel(const std::string& value) override;
  bool GetLandscape() override;
  void SetLandscape(bool value) override;

 private:
  std::string Section() const { return "LABELS" + std::to_string(labelIndex_.load()); }
  std::atomic<int32_t> labelIndex_{0};
};

class TWorkList : public TConfigObjectBase, public IWorkList {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetUsePrefix() override;
  void SetUsePrefix(bool value) override;
  int32_t GetBarcodeLength() override;
  void SetBarcodeLength(int32_t value) override;
  std::string GetPrefix() override;
  void SetPrefix(const std::string& value) override;
  std::string GetPrinter() override;
  void SetPrinter(const std::string& value) override;
  std::string GetTitle() override;
  void SetTitle(const std::string& value) override;
  bool GetUseBarcodeReader() override;
  void SetUseBarcodeReader(bool value) override;
};

class TProviderPrint : public TConfigObjectBase, public IProviderPrint {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetFax(int32_t provider) override;
  void SetFax(int32_t provider, bool value) override;
  bool GetLabelPrint(int32_t provider) override;
  void SetLabelPrint(int32_t provider, bool value) override;
  std::string GetLabelPrinterSetup(int32_t provider) override;
  void SetLabelPrinterSetup(int32_t provider, const std::string& value) override;
  bool GetPrint(int32_t provider) override;
  void SetPrint(int32_t provider, bool value) override;
  std::string GetPrinterSetup(int32_t provider) override;
  void SetPrinterSetup(int32_t provider, const std::string& value) override;

 private:
  static std::string Section(int32_t provider) { return "PROVIDER" + std::to_string(provider); }
};

class TProviderMailMerge : public TConfigObjectBase, public IProviderMailMerge {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetSearchStrings() override;
  void SetSearchStrings(const std::string& value) override;
  int32_t GetCurrentProcessPage() override;
  void SetCurrentProcessPage(int32_t value) override;
  std::string GetLabelPrinterSetup() override;
  void SetLabelPrinterSetup(const std::string& value) override;
};

class TDialPhoneConfig : public TConfigObjectBase, public IDialPhoneConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetDialEnabled() override;
  void SetDialEnabled(bool value) override;
  std::string GetURL() override;
  void SetURL(const std::string& value) override;
};

}  // namespace qv
