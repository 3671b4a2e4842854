/*
 * Keeps one set of driver-style device settings per printer name and carries the current printer's
 * set into a single shared QPrinter. Selecting a printer looks up its settings, making them from a
 * fresh QPrinter on first use, and then applies them. TebJclPrintSet edits the same settings field
 * by field and copies them to and from a configuration section, while TebPrinteroptions writes its
 * switches into them in one go. Both work on whichever printer is current, so the printer has to
 * be selected before its settings are read or changed.
 */
#include "report/ui/printer_settings.h"

#include <algorithm>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

// Streamed and made by name as the printer options component.
const TClassRegistration<TebPrinteroptions> kPrinterOptionsClass("TebPrinterOptions");
// The lambda runs while the statics are initialised, so the implementation is registered without
// any call from elsewhere; the bool exists only to give it a place to run.
const bool kPrinterOptionsRegistered = [] {
  Registrar().RegisterImplementation("IPrinterSettings", "TebPrinterOptions", "ANY", ckComponent);
  return true;
}();

// Rows are found by casting a TDeviceField to an index, so their order must stay that of the enum.
// The keys name the stored values: a renamed key no longer finds what was saved under the old one.
constexpr TDeviceFieldInfo kFields[kDeviceFieldCount] = {
    {"Orientation", "Orientation :", 0x1},       {"PaperSize", "PaperSize :", 0x2},
    {"PaperLength", "PaperLength :", 0x4},       {"PaperWidth", "PaperWidth :", 0x8},
    {"Scale", "Scale :", 0x10},                  {"Copies", "Copies :", 0x100},
    {"DefaultSource", "DefaultSource :", 0x200}, {"PrintQuality", "PrintQuality :", 0x400},
    {"Color", "Color :", 0x800},                 {"Duplex", "Duplex :", 0x1000},
    {"YResolution", "YResolution :", 0x2000},    {"TTOption", "TrueTypeOption :", 0x4000}};

int16_t& F(TDeviceMode& m, TDeviceField f) { return m.Fields[static_cast<int>(f)]; }

// The settings a printer starts with, as its QPrinter reports them.
TDeviceMode ModeFromPrinter(QPrinter& p) {
  // DefaultSource and TrueTypeOption are not asked of the printer and stay 0, as do the mask and
  // the empty port.
  TDeviceMode m;
  const QPageLayout layout = p.pageLayout();
  F(m, TDeviceField::Orientation) = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  F(m, TDeviceField::PaperSize) = static_cast<int16_t>(layout.pageSize().windowsId());
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  // Lengths are kept in tenths of a millimetre: A4, 297 by 210 mm, becomes 2970 and 2100. Apply
  // divides by 10.0 again.
  F(m, TDeviceField::PaperLength) = static_cast<int16_t>(mm.height() * 10);
  F(m, TDeviceField::PaperWidth) = static_cast<int16_t>(mm.width() * 10);
  F(m, TDeviceField::Scale) = 100;
  F(m, TDeviceField::Copies) = static_cast<int16_t>(p.copyCount());
  F(m, TDeviceField::PrintQuality) = static_cast<int16_t>(p.resolution());
  F(m, TDeviceField::Color) = p.colorMode() == QPrinter::Color ? 2 : 1;
  // 2 is the long side, 3 the short side and 1 everything else, the same numbers Apply turns back.
  F(m, TDeviceField::Duplex) = p.duplex() == QPrinter::DuplexLongSide    ? 2
                               : p.duplex() == QPrinter::DuplexShortSide ? 3
                                                                         : 1;
  F(m, TDeviceField::YResolution) = static_cast<int16_t>(p.resolution());
  return m;
}

}  // namespace

const TDeviceFieldInfo& DeviceFieldInfo(TDeviceField field) { return kFields[static_cast<int>(field)]; }

// Qt wants its application object before a QPrinter is constructed, so the first use of Printer()
// must come after that.
TPrinterObject::TPrinterObject() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

std::vector<std::string> TPrinterObject::Printers() const {
  // Without a set list the system is asked on each call, so an index is only good while the
  // installed printers stay the same.
  if (namesSet_) return names_;
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
  return names;
}

void TPrinterObject::SetPrinters(std::vector<std::string> names) {
  names_ = std::move(names);
  namesSet_ = true;
  index_ = -1;
}

int32_t TPrinterObject::IndexOf(const std::string& name) const {
  const std::vector<std::string> names = Printers();
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return static_cast<int32_t>(i);
  return -1;
}

std::string TPrinterObject::CurrentName() const {
  const std::vector<std::string> names = Printers();
  return index_ >= 0 && index_ < static_cast<int32_t>(names.size()) ? names[index_] : std::string();
}

// Settings are kept by name, not index, so they outlive a reordered list. The reference points
// into a vector and holds only until another printer gets its first entry. An index outside the
// list throws std::out_of_range.
TDeviceMode& TPrinterObject::ModeOf(int32_t index) {
  const std::string name = Printers().at(index);
  for (auto& [n, mode] : modes_)
    if (n == name) return mode;
  // A printer starts from its own defaults, not from the last one's changes.
  if (printer_->outputFormat() == QPrinter::NativeFormat) {
    QPrinter fresh(QPrinterInfo::printerInfo(QString::fromStdString(name)), QPrinter::HighResolution);
    modes_.emplace_back(name, ModeFromPrinter(fresh));
  } else {
    QPrinter fresh(QPrinter::HighResolution);
    fresh.setOutputFormat(QPrinter::PdfFormat);
    modes_.emplace_back(name, ModeFromPrinter(fresh));
  }
  return modes_.back().second;
}

void TPrinterObject::SetPrinterIndex(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Printers().size())) {
    index_ = -1;
    return;
  }
  index_ = index;
  // A PDF printer stays one: it stands in for the device.
  if (printer_->outputFormat() == QPrinter::NativeFormat)
    printer_->setPrinterName(QString::fromStdString(CurrentName()));
  // Makes the entry if the printer has none yet, so that Apply has settings to carry.
  ModeOf(index);
  Apply();
}

TDeviceMode* TPrinterObject::DeviceMode() {
  // With none chosen, the first listed printer becomes current, so merely reading a setting can
  // select a printer.
  if (index_ < 0 && !Printers().empty()) SetPrinterIndex(0);
  return index_ < 0 ? nullptr : &ModeOf(index_);
}

void TPrinterObject::Apply() {
  TDeviceMode* m = index_ < 0 ? nullptr : &ModeOf(index_);
  if (!m) return;
  QPrinter& p = *printer_;
  p.setPageOrientation(F(*m, TDeviceField::Orientation) == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  // A positive paper number wins; width and length count only without one.
  if (const int16_t size = F(*m, TDeviceField::PaperSize); size > 0) {
    const QPageSize::PageSizeId id = QPageSize::id(size);
    if (id != QPageSize::Custom) p.setPageSize(QPageSize(id));
  } else if (F(*m, TDeviceField::PaperWidth) > 0 && F(*m, TDeviceField::PaperLength) > 0) {
    p.setPageSize(QPageSize(QSizeF(F(*m, TDeviceField::PaperWidth) / 10.0, F(*m, TDeviceField::PaperLength) / 10.0),
                            QPageSize::Millimeter));
  }
  if (F(*m, TDeviceField::Copies) > 0) p.setCopyCount(F(*m, TDeviceField::Copies));
  p.setColorMode(F(*m, TDeviceField::Color) == 2 ? QPrinter::Color : QPrinter::GrayScale);
  const int16_t duplex = F(*m, TDeviceField::Duplex);
  p.setDuplex(duplex == 2 ? QPrinter::DuplexLongSide : duplex == 3 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone);
  // Qt keeps one resolution for both directions: the vertical one stands in
  // when the print quality is a driver's level rather than a number of dots.
  const int16_t quality = F(*m, TDeviceField::PrintQuality);
  const int16_t vertical = F(*m, TDeviceField::YResolution);
  int dpi = quality > 0 ? quality : vertical > 0 ? vertical : 0;
  // A scale in percent lays the output on a page that much larger or smaller
  // than the paper, as the drivers do: a finer resolution draws smaller.
  const int16_t scale = F(*m, TDeviceField::Scale);
  // Scale 50 turns 600 dots into 1200, and 200 turns them into 300. The sum starts from the stored
  // fields, not from the QPrinter's resolution, so applying twice does not scale twice.
  if (dpi > 0 && scale > 0 && scale != 100) dpi = std::clamp(dpi * 100 / scale, 1, 32767);
  if (dpi > 0 && dpi != p.resolution()) p.setResolution(dpi);
}

// Takes ownership; the new printer gets the current settings at once, or keeps its own when no
// printer is current.
void TPrinterObject::SetPrinter(std::unique_ptr<QPrinter> printer) {
  printer_ = std::move(printer);
  Apply();
}

TPrinterObject& Printer() {
  static TPrinterObject printer;
  return printer;
}

TebJclPrintSet::TebJclPrintSet(Ref<IFramework> framework, TPrinterObject* printer)
    : framework_(framework ? std::move(framework) : GetFramework()), printer_(printer ? *printer : Printer()) {}

void TebJclPrintSet::CheckPrinter() {
  TDeviceMode* mode = printer_.DeviceMode();
  if (!mode) {
    // No index is ever -99, so the next successful call counts as a change of printer and clears
    // the mask.
    held_ = -99;
    throw EJclPrinterError("Error retrieving DeviceMode");
  }
  if (printer_.GetPrinterIndex() != held_) {
    held_ = printer_.GetPrinterIndex();
    mode->FieldMask = 0;  // a later change carries exactly the fields set since
  }
}

TDeviceMode& TebJclPrintSet::Mode() {
  CheckPrinter();
  return *printer_.DeviceMode();
}

int16_t TebJclPrintSet::Get(TDeviceField field) { return F(Mode(), field); }

void TebJclPrintSet::Set(TDeviceField field, int16_t value) {
  // Mode() comes first because it may clear the mask; a bit set before it would be lost.
  TDeviceMode& m = Mode();
  F(m, field) = value;
  m.FieldMask |= DeviceFieldInfo(field).Bit;
  printer_.Apply();
}

uint32_t TebJclPrintSet::FieldMask() { return Mode().FieldMask; }

std::string TebJclPrintSet::GetPrinterPort() { return Mode().Port; }

void TebJclPrintSet::SetPrinterPort(const std::string& port) { Mode().Port = port.substr(0, 254); }

std::string TebJclPrintSet::Summary(const std::string& prefix) {
  std::string line = prefix + " PrinterPort :" + GetPrinterPort();
  for (int i = 0; i < kDeviceFieldCount; ++i)
    line += std::string(" ; ") + kFields[i].Label + std::to_string(Get(static_cast<TDeviceField>(i)));
  return line;
}

void TebJclPrintSet::ReadFromFramework(const std::string& section) {
  {
    Ref<ISync> sync = framework_->GetSync();
    TebReadLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
    SetPrinterPort(s->ReadString(section, "PrinterPort", GetPrinterPort()));
    for (int i = 0; i < kDeviceFieldCount; ++i) {
      const auto f = static_cast<TDeviceField>(i);
      // Every field is set, found in the section or not, so afterwards all twelve bits are in the
      // mask (0x7F1F). The stored printer name is not read: the settings go to the current
      // printer.
      Set(f, static_cast<int16_t>(s->ReadInteger(section, kFields[i].Key, Get(f))));
    }
  }
  if (Ref<IebLog> log = framework_->GetLog()) log->LogMessage(5, "Printer", Summary("ReadFromFramework => "));
}

void TebJclPrintSet::SaveToFramework(const std::string& section) {
  {
    Ref<ISync> sync = framework_->GetSync();
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
    s->WriteString(section, "PrinterName", printer_.CurrentName());
    s->WriteString(section, "PrinterPort", GetPrinterPort());
    for (int i = 0; i < kDeviceFieldCount; ++i)
      s->WriteInteger(section, kFields[i].Key, Get(static_cast<TDeviceField>(i)));
  }
  if (Ref<IebLog> log = framework_->GetLog()) log->LogMessage(5, "Printer", Summary("SaveToFramework => "));
}

TebPrinteroptions::TebPrinteroptions(TPrinterObject* printer) : printer_(printer ? *printer : Printer()) {}

void TebPrinteroptions::SetPrinterName(const std::string& name) {
  if (name == printerName_) return;
  const int32_t index = printer_.IndexOf(name);
  // An unlisted name changes nothing, not even the remembered name.
  if (index < 0) return;
  printer_.SetPrinterIndex(index);
  printerName_ = name;
}

void TebPrinteroptions::Apply() {
  TDeviceMode* m = printer_.DeviceMode();
  if (!m) throw std::runtime_error("Could Not Initialise TDeviceMode Structure");
  auto set = [m](TDeviceField f, int16_t v) {
    F(*m, f) = v;
    m->FieldMask |= DeviceFieldInfo(f).Bit;
  };
  set(TDeviceField::Orientation, portrait_ ? 1 : 2);
  // Duplex, colour and quality are written only when switched on; otherwise the printer's present
  // value stays.
  if (duplex_) set(TDeviceField::Duplex, 3);
  if (colour_) set(TDeviceField::Color, 2);
  // A negative quality is no number of dots, so TPrinterObject::Apply takes the resolution from
  // YResolution instead.
  if (highQuality_) set(TDeviceField::PrintQuality, -4);
  printer_.Apply();
}

}  // namespace qv
