// The process-wide printer and its device settings. TPrinterObject is the one
// printer the program prints on: the installed printers (as CUPS lists them),
// the current one, and per printer the device settings in the drivers' form
// (a field per setting and a mask of the fields changed). TebJclPrintSet reads
// and changes those settings one by one and copies them between the current
// printer and a settings section; TebPrinteroptions writes four switches into
// the current printer's settings.
//
//   TebJclPrintSet set;
//   set.SaveToFramework("PRINTER_SETTINGS/Ward");   // the caller flushes
//   set.ReadFromFramework("PRINTER_SETTINGS/Ward");
#pragma once

#include <QPrinter>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "platform/interfaced.h"

namespace qv {

// The device settings of one printer; the fields are signed 16-bit as the
// drivers keep them.
enum class TDeviceField : int {
  Orientation,
  PaperSize,
  PaperLength,
  PaperWidth,
  Scale,
  Copies,
  DefaultSource,
  PrintQuality,
  Color,
  Duplex,
  YResolution,
  TrueTypeOption
};
inline constexpr int kDeviceFieldCount = 12;

struct TDeviceFieldInfo {
  const char* Key;    // configuration key
  const char* Label;  // in the log's summary line
  uint32_t Bit;       // in the field mask
};
const TDeviceFieldInfo& DeviceFieldInfo(TDeviceField field);

struct TDeviceMode {
  std::array<int16_t, kDeviceFieldCount> Fields{};
  uint32_t FieldMask = 0;
  std::string Port;
};

class TPrinterObject {
 public:
  TPrinterObject();
  // The printers CUPS lists; tests may set their own list.
  std::vector<std::string> Printers() const;
  void SetPrinters(std::vector<std::string> names);
  // -1 when there is no printer.
  int32_t GetPrinterIndex() const { return index_; }
  // Makes the printer current and loads its settings into the QPrinter.
  void SetPrinterIndex(int32_t index);
  // The index of the name without regard to case, or -1.
  int32_t IndexOf(const std::string& name) const;
  std::string CurrentName() const;
  // The current printer's device settings; nullptr when there is none.
  TDeviceMode* DeviceMode();
  // Carries the current settings to the QPrinter: Scale through the
  // resolution the page is drawn at, YResolution as the resolution when the
  // print quality is no number of dots; TrueTypeOption has no counterpart
  // there and is kept only.
  void Apply();
  QPrinter& Printer() { return *printer_; }
  // A printer that writes PDF files instead, for previews and tests; the
  // settings still apply to it.
  void SetPrinter(std::unique_ptr<QPrinter> printer);

 private:
  TDeviceMode& ModeOf(int32_t index);
  std::unique_ptr<QPrinter> printer_;
  std::vector<std::string> names_;
  bool namesSet_ = false;
  int32_t index_ = -1;
  std::vector<std::pair<std::string, TDeviceMode>> modes_;
};

// The one printer object of the process.
TPrinterObject& Printer();

class EJclPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TebJclPrintSet : public TObject {
 public:
  explicit TebJclPrintSet(Ref<IFramework> framework = nullptr, TPrinterObject* printer = nullptr);

  // Fetches the current printer's settings when another printer became
  // current since the last call; "Error retrieving DeviceMode" when there is
  // no printer.
  void CheckPrinter();
  int16_t Get(TDeviceField field);
  // Writes the field and marks it in the mask; the orientation also turns
  // the printer (1 portrait, 2 landscape).
  void Set(TDeviceField field, int16_t value);
  int16_t GetOrientation() { return Get(TDeviceField::Orientation); }
  void SetOrientation(int16_t v) { Set(TDeviceField::Orientation, v); }
  uint32_t FieldMask();
  std::string GetPrinterPort();
  // At most 254 characters are kept.
  void SetPrinterPort(const std::string& port);

  // Reads "PrinterPort" and each setting from the section, the current value
  // being each one's default.
  void ReadFromFramework(const std::string& section);
  // Writes "PrinterName", "PrinterPort" and each setting; does not flush.
  void SaveToFramework(const std::string& section);
  // The line logged by both.
  std::string Summary(const std::string& prefix);

 private:
  TDeviceMode& Mode();
  Ref<IFramework> framework_;
  TPrinterObject& printer_;
  int32_t held_ = -99;
};

// Portrait, duplex, colour and quality switches written into the current
// printer's settings.
class IPrinterSettings : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{17BF52C0-FC9B-11D1-9803-006097A41EF8}"};
  virtual void SetColour(bool value) = 0;
  virtual void SetDuplex(bool value) = 0;
  virtual void SetPrintHighQuality(bool value) = 0;
  virtual void SetPortrait(bool value) = 0;
  virtual void Apply() = 0;
};

class TebPrinteroptions : public TebInterfacedObject, public IPrinterSettings {
 public:
  explicit TebPrinteroptions(TPrinterObject* printer = nullptr);
  void SetColour(bool value) override { colour_ = value; }
  void SetDuplex(bool value) override { duplex_ = value; }
  void SetPrintHighQuality(bool value) override { highQuality_ = value; }
  void SetPortrait(bool value) override { portrait_ = value; }
  // "Could Not Initialise TDeviceMode Structure" without a printer.
  void Apply() override;
  bool GetPortrait() const { return portrait_; }
  bool GetDuplex() const { return duplex_; }
  bool GetColour() const { return colour_; }
  bool GetPrintHighQuality() const { return highQuality_; }
  const std::string& GetPrinterName() const { return printerName_; }
  // A listed printer of another name becomes current.
  void SetPrinterName(const std::string& name);

 private:
  TPrinterObject& printer_;
  bool portrait_ = true, duplex_ = false, colour_ = false, highQuality_ = true;
  std::string printerName_;
};

}  // namespace qv
