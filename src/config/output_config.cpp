#include "config/output_config.h"

namespace qv {

std::string TPrinterLabels::GetPageLayout() { return ReadString(skGlobal, Section(), "PAGELAYOUT", ""); }
void TPrinterLabels::SetPageLayout(const std::string& value) { WriteString(skGlobal, Section(), "PAGELAYOUT", value); }
std::string TPrinterLabels::GetLabelLayoutName() { return ReadString(skGlobal, Section(), "LABELLAYOUTNAME", ""); }
void TPrinterLabels::SetLabelLayoutName(const std::string& value) {
  WriteString(skGlobal, Section(), "LABELLAYOUTNAME", value);
}
std::string TPrinterLabels::GetPageMargins() { return ReadString(skGlobal, Section(), "PAGEMARGINS", ""); }
void TPrinterLabels::SetPageMargins(const std::string& value) {
  WriteString(skGlobal, Section(), "PAGEMARGINS", value);
}
std::string TPrinterLabels::GetPrinter() { return ReadString(skGlobal, Section(), "PRINTER", ""); }
void TPrinterLabels::SetPrinter(const std::string& value) { WriteString(skGlobal, Section(), "PRINTER", value); }
std::string TPrinterLabels::GetPrintLabel() { return ReadString(skGlobal, Section(), "PRINTLABEL", ""); }
void TPrinterLabels::SetPrintLabel(const std::string& value) { WriteString(skGlobal, Section(), "PRINTLABEL", value); }

bool TPrinterLabels::GetLandscape() { return ReadInteger(skGlobal, Section(), "ORIENTATION", 1) != 1; }

void TPrinterLabels::SetLandscape(bool value) { WriteInteger(skGlobal, Section(), "ORIENTATION", value ? 2 : 1); }

bool TWorkList::GetUsePrefix() { return ReadBool(skGlobal, "WORKLIST", "USEPREFIX", true); }
void TWorkList::SetUsePrefix(bool value) { WriteBool(skGlobal, "WORKLIST", "USEPREFIX", value); }
int32_t TWorkList::GetBarcodeLength() { return ReadInteger(skGlobal, "WORKLIST", "BARCODELENGTH", 5); }
void TWorkList::SetBarcodeLength(int32_t value) { WriteInteger(skGlobal, "WORKLIST", "BARCODELENGTH", value); }
std::string TWorkList::GetPrefix() { return ReadString(skGlobal, "WORKLIST", "PREFIX", "M2008"); }
void TWorkList::SetPrefix(const std::string& value) { WriteString(skGlobal, "WORKLIST", "PREFIX", value); }
std::string TWorkList::GetPrinter() { return ReadString(skGlobal, "WORKLIST", "PRINTER", "WorkList_Printer"); }
void TWorkList::SetPrinter(const std::string& value) { WriteString(skGlobal, "WORKLIST", "PRINTER", value); }
std::string TWorkList::GetTitle() { return ReadString(skGlobal, "WORKLIST", "TITLE", "WORK LIST"); }
void TWorkList::SetTitle(const std::string& value) { WriteString(skGlobal, "WORKLIST", "TITLE", value); }
bool TWorkList::GetUseBarcodeReader() { return ReadBool(skGlobal, "WORKLIST", "USEBARCODEREADER", true); }
void TWorkList::SetUseBarcodeReader(bool value) { WriteBool(skGlobal, "WORKLIST", "USEBARCODEREADER", value); }

bool TProviderPrint::GetFax(int32_t provider) { return ReadBool(skGlobal, Section(provider), "FAX", false); }
void TProviderPrint::SetFax(int32_t provider, bool value) { WriteBool(skGlobal, Section(provider), "FAX", value); }
bool TProviderPrint::GetLabelPrint(int32_t provider) {
  return ReadBool(skGlobal, Section(provider), "LABELPRINT", false);
}
void TProviderPrint::SetLabelPrint(int32_t provider, bool value) {
  WriteBool(skGlobal, Section(provider), "LABELPRINT", value);
}
std::string TProviderPrint::GetLabelPrinterSetup(int32_t provider) {
  return ReadString(skGlobal, Section(provider), "LABELPRINTERSETUP", "");
}
void TProviderPrint::SetLabelPrinterSetup(int32_t provider, const std::string& value) {
  WriteString(skGlobal, Section(provider), "LABELPRINTERSETUP", value);
}
bool TProviderPrint::GetPrint(int32_t provider) { return ReadBool(skGlobal, Section(provider), "PRINT", false); }
void TProviderPrint::SetPrint(int32_t provider, bool value) { WriteBool(skGlobal, Section(provider), "PRINT", value); }
std::string TProviderPrint::GetPrinterSetup(int32_t provider) {
  return ReadString(skGlobal, Section(provider), "PRINTERSETUP", "");
}
void TProviderPrint::SetPrinterSetup(int32_t provider, const std::string& value) {
  WriteString(skGlobal, Section(provider), "PRINTERSETUP", value);
}

std::string TProviderMailMerge::GetSearchStrings() {
  return ReadString(skGlobal, "PROVIDERMAILMERGE", "SEARCHSTRINGS", "");
}
void TProviderMailMerge::SetSearchStrings(const std::string& value) {
  WriteString(skGlobal, "PROVIDERMAILMERGE", "SEARCHSTRINGS", value);
}
int32_t TProviderMailMerge::GetCurrentProcessPage() {
  return ReadInteger(skGlobal, "PROVIDERMAILMERGE", "CURRENTPROCESSPAGE", 0);
}
void TProviderMailMerge::SetCurrentProcessPage(int32_t value) {
  WriteInteger(skGlobal, "PROVIDERMAILMERGE", "CURRENTPROCESSPAGE", value);
}
std::string TProviderMailMerge::GetLabelPrinterSetup() {
  return ReadString(skGlobal, "PROVIDERMAILMERGE", "LABELPRINTERSETUP", "");
}
void TProviderMailMerge::SetLabelPrinterSetup(const std::string& value) {
  WriteString(skGlobal, "PROVIDERMAILMERGE", "LABELPRINTERSETUP", value);
}

bool TDialPhoneConfig::GetDialEnabled() { return ReadBool(skGlobal, "DIAL_PHONE", "DIAL_ENABLED", false); }
void TDialPhoneConfig::SetDialEnabled(bool value) { WriteBool(skGlobal, "DIAL_PHONE", "DIAL_ENABLED", value); }
std::string TDialPhoneConfig::GetURL() { return ReadString(skGlobal, "DIAL_PHONE", "URL", ""); }
void TDialPhoneConfig::SetURL(const std::string& value) { WriteString(skGlobal, "DIAL_PHONE", "URL", value); }

}  // namespace qv
