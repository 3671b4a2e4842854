#include "config/editing_config.h"

#include <filesystem>
#include <stdexcept>

#include "framework/mem_ini_file.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

namespace {

const std::vector<std::string> kScanReportTypes{"srtNone", "srtImageReports", "srtClinicalAndImage", "srtAllReports",
                                                "srtImagesLink"};
const std::vector<std::string> kScanTargetFormats{"tfJPG", "tfScannedImage", "tfPDF"};
const std::vector<std::string> kPastHistoryStyles{"phInline", "phList", "phTable"};
const std::vector<std::string> kReportAreas{"raPhysician",       "raSurgical",  "raEndoscopy",  "raCardiology",
                                            "raOncology",        "raPathology", "raRadiology",  "raNursing",
                                            "raNuclearMedicine", "raPhysio",    "raPsychology", "raAnaesthetic"};

// The legacy scanner settings file of other programs of the installation.
// It lives in the main directory (the old programs looked in the current
// one) and is replaced through a temporary file.
// A file far larger than a few settings is refused rather than loaded.
constexpr std::uintmax_t kLegacyFileLimit = 1 << 20;

std::filesystem::path LegacyScannerFile(const std::string& mainDirectory) {
  std::filesystem::path file = std::filesystem::path(mainDirectory) / "Qv_Twain";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kLegacyFileLimit)
    throw std::runtime_error("The scanner settings file \"" + file.string() + "\" is too large");
  return file;
}

}  // namespace

// Scan reports.

std::string TScanReportsConfig::ScanFolder(const std::string& key, const std::string& legacyKey,
                                           const std::string& folder) {
  auto guard = ReadGuard();
  std::string path = Storage(skGlobal)->ReadString("SCAN_SECTION", key, "");
  if (path.empty()) {
    TMemIniFile legacy(LegacyScannerFile(MainDirectory()).string());
    path = legacy.ReadString("TWAIN", legacyKey, "");
  }
  if (path.empty()) {
    path = MainDirectory() + folder;
    std::filesystem::create_directories(path);
  }
  return path;
}

void TScanReportsConfig::SetScanFolder(const std::string& key, const std::string& legacyKey, const std::string& value) {
  auto guard = WriteGuard();
  const std::filesystem::path file = LegacyScannerFile(MainDirectory());
  Storage(skGlobal)->WriteString("SCAN_SECTION", key, value);
  TSafeMemIniFile legacy(file.string());
  legacy.WriteString("TWAIN", legacyKey, value);
  legacy.UpdateFile();
}

std::string TScanReportsConfig::GetScanSavePath() { return ScanFolder("SCAN_SAVE_PATH", "IN DIRECTORY", "SCAN/"); }
void TScanReportsConfig::SetScanSavePath(const std::string& value) {
  SetScanFolder("SCAN_SAVE_PATH", "IN DIRECTORY", value);
}
std::string TScanReportsConfig::GetScanArchivePath() {
  return ScanFolder("SCAN_ARCHIVE_PATH", "ARCHIVE DIRECTORY", "SCAN/OLD/");
}
void TScanReportsConfig::SetScanArchivePath(const std::string& value) {
  SetScanFolder("SCAN_ARCHIVE_PATH", "ARCHIVE DIRECTORY", value);
}

int32_t TScanReportsConfig::GetScanMaxImageSize() {
  return ReadInteger(skGlobal, "SCAN_SECTION", "SCAN_MAX_IMAGE_SIZE", 100);
}
void TScanReportsConfig::SetScanMaxImageSize(int32_t value) {
  WriteInteger(skGlobal, "SCAN_SECTION", "SCAN_MAX_IMAGE_SIZE", value);
}

TScanReportType TScanReportsConfig::GetScanReportTypes() {
  try {
    return static_cast<TScanReportType>(
        ReadEnum(skGlobal, "SCAN_SECTION", "SCAN_REPORT_TYPES", kScanReportTypes, srtImagesLink));
  } catch (const std::exception& e) {
    try {
      Framework()->GetLog()->LogException(e);
    } catch (const std::exception&) {
    }
    return srtImagesLink;
  }
}

void TScanReportsConfig::SetScanReportTypes(TScanReportType value) {
  WriteEnum(skGlobal, "SCAN_SECTION", "SCAN_REPORT_TYPES", kScanReportTypes, value);
}

TScanReportTargetFormat TScanReportsConfig::GetScanTargetType() {
  return static_cast<TScanReportTargetFormat>(
      ReadEnum(skGlobal, "SCAN_SECTION", "SCAN_TARGET_TYPE", kScanTargetFormats, tfJPG));
}

void TScanReportsConfig::SetScanTargetType(TScanReportTargetFormat value) {
  WriteEnum(skGlobal, "SCAN_SECTION", "SCAN_TARGET_TYPE", kScanTargetFormats, value);
}

// Ticker.

void TTickerConfig::WriteFlushed(const std::function<void(IebStorage&)>& write) {
  auto guard = WriteGuard();
  Ref<IebStorage> user = Storage(skUser);
  write(*user);
  user->UpdateFile();
}

bool TTickerConfig::GetActive() { return ReadBool(skUser, "TICKER", "ACTIVE", true); }
void TTickerConfig::SetActive(bool value) {
  WriteFlushed([&](IebStorage& s) { s.WriteBool("TICKER", "ACTIVE", value); });
}
bool TTickerConfig::GetAutoHide() { return ReadBool(skUser, "TICKER", "AUTOHIDE", true); }
void TTickerConfig::SetAutoHide(bool value) {
  WriteFlushed([&](IebStorage& s) { s.WriteBool("TICKER", "AUTOHIDE", value); });
}
bool TTickerConfig::GetAwaitingApproval() { return ReadBool(skUser, "TICKER", "AWAITING APPROVAL", true); }
void TTickerConfig::SetAwaitingApproval(bool value) {
  WriteFlushed([&](IebStorage& s) { s.WriteBool("TICKER", "AWAITING APPROVAL", value); });
}
int32_t TTickerConfig::GetInterval() { return ReadInteger(skUser, "TICKER", "INTERVAL", 4); }
void TTickerConfig::SetInterval(int32_t value) {
  WriteFlushed([&](IebStorage& s) { s.WriteInteger("TICKER", "INTERVAL", value); });
}
int32_t TTickerConfig::GetNameFormat() { return ReadInteger(skUser, "TICKER", "NAMEFORMAT", 0); }
void TTickerConfig::SetNameFormat(int32_t value) {
  WriteFlushed([&](IebStorage& s) { s.WriteInteger("TICKER", "NAMEFORMAT", value); });
}
int32_t TTickerConfig::GetSleep() { return ReadInteger(skUser, "TICKER", "SLEEP", 5); }
void TTickerConfig::SetSleep(int32_t value) {
  WriteFlushed([&](IebStorage& s) { s.WriteInteger("TICKER", "SLEEP", value); });
}
int32_t TTickerConfig::GetSpeed() { return ReadInteger(skUser, "TICKER", "SPEED", 20); }
void TTickerConfig::SetSpeed(int32_t value) {
  WriteFlushed([&](IebStorage& s) { s.WriteInteger("TICKER", "SPEED", value); });
}

// Editing defaults.

std::string TEditingDefaults::GetAreaCode() { return ReadString(skGlobal, "EDITING_DEFAULTS", "AREA_CODE", "07"); }
void TEditingDefaults::SetAreaCode(const std::string& value) {
  WriteString(skGlobal, "EDITING_DEFAULTS", "AREA_CODE", value);
}
std::string TEditingDefaults::GetCountryCode() {
  return ReadString(skGlobal, "EDITING_DEFAULTS", "COUNTRY_CODE", "61");
}
void TEditingDefaults::SetCountryCode(const std::string& value) {
  WriteString(skGlobal, "EDITING_DEFAULTS", "COUNTRY_CODE", value);
}

TPastHistoryStyle TEditingDefaults::GetPastHistoryStyle() {
  return static_cast<TPastHistoryStyle>(
      ReadEnum(skGlobal, "EDITING_DEFAULTS", "PHX_STYLE", kPastHistoryStyles, phInline));
}

void TEditingDefaults::SetPastHistoryStyle(TPastHistoryStyle value) {
  WriteEnum(skGlobal, "EDITING_DEFAULTS", "PHX_STYLE", kPastHistoryStyles, value);
}

// HL7 editing.

std::string TEditingModelConfig::GetClinicalArea() { return ReadString(skGlobal, "COMSERVER", "CLINICAL AREA", "PHY"); }
void TEditingModelConfig::SetClinicalArea(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "CLINICAL AREA", value);
}
bool TEditingModelConfig::GetAllowEHREdit() { return ReadBool(skGlobal, "EHR", "ALLOW_EHR_EDIT", false); }
void TEditingModelConfig::SetAllowEHREdit(bool value) { WriteBool(skGlobal, "EHR", "ALLOW_EHR_EDIT", value); }
bool TEditingModelConfig::GetAppendSenderAddress() {
  return ReadBool(skGlobal, "COMSERVER", "APPEND_SENDER_ADDRESS", false);
}
void TEditingModelConfig::SetAppendSenderAddress(bool value) {
  WriteBool(skGlobal, "COMSERVER", "APPEND_SENDER_ADDRESS", value);
}
bool TEditingModelConfig::GetCaptureAsREF() { return ReadBool(skGlobal, "COMSERVER", "CAPTURE_AS_REF", false); }
void TEditingModelConfig::SetCaptureAsREF(bool value) { WriteBool(skGlobal, "COMSERVER", "CAPTURE_AS_REF", value); }
std::string TEditingModelConfig::GetDefaultSendingXCN() {
  return ReadString(skGlobal, "COMSERVER", "DEFAULT_SENDING_XCN", "");
}
void TEditingModelConfig::SetDefaultSendingXCN(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "DEFAULT_SENDING_XCN", value);
}
bool TEditingModelConfig::GetExtractAddresses() { return ReadBool(skGlobal, "COMSERVER", "EXTRACT_ADDRESSES", false); }
void TEditingModelConfig::SetExtractAddresses(bool value) {
  WriteBool(skGlobal, "COMSERVER", "EXTRACT_ADDRESSES", value);
}
bool TEditingModelConfig::GetNotForRelease() { return ReadBool(skGlobal, "COMSERVER", "NOT_FOR_RELEASE", false); }
void TEditingModelConfig::SetNotForRelease(bool value) { WriteBool(skGlobal, "COMSERVER", "NOT_FOR_RELEASE", value); }
std::string TEditingModelConfig::GetMedicationHeader() {
  return ReadString(skGlobal, "COMSERVER", "MEDICATION HEADER", "Current Medications");
}
void TEditingModelConfig::SetMedicationHeader(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "MEDICATION HEADER", value);
}
bool TEditingModelConfig::GetMSWordDisableMergingFieldData() {
  return ReadBool(skGlobal, "COMSERVER", "MSWORD_DISABLE_MERGING_FIELD_DATA", true);
}
void TEditingModelConfig::SetMSWordDisableMergingFieldData(bool value) {
  WriteBool(skGlobal, "COMSERVER", "MSWORD_DISABLE_MERGING_FIELD_DATA", value);
}
bool TEditingModelConfig::GetMSWordPromptNewMessageOnFilenameChange() {
  return ReadBool(skGlobal, "COMSERVER", "MSWORD_PROMPT_NEW_MESSAGE_ON_FILENAME_CHANGE", false);
}
void TEditingModelConfig::SetMSWordPromptNewMessageOnFilenameChange(bool value) {
  WriteBool(skGlobal, "COMSERVER", "MSWORD_PROMPT_NEW_MESSAGE_ON_FILENAME_CHANGE", value);
}
bool TEditingModelConfig::GetMSWordSaveHL7HeadersInRTF() {
  return ReadBool(skGlobal, "COMSERVER", "MSWORD_SAVE_HL7_HEADERS_IN_RTF", true);
}
void TEditingModelConfig::SetMSWordSaveHL7HeadersInRTF(bool value) {
  WriteBool(skGlobal, "COMSERVER", "MSWORD_SAVE_HL7_HEADERS_IN_RTF", value);
}
std::string TEditingModelConfig::GetPastHistoryHeader() {
  return ReadString(skGlobal, "COMSERVER", "PAST HISTORY HEADER", "Past History");
}
void TEditingModelConfig::SetPastHistoryHeader(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "PAST HISTORY HEADER", value);
}
std::string TEditingModelConfig::GetPatientClass() { return ReadString(skGlobal, "COMSERVER", "PATIENT CLASS", "O"); }
void TEditingModelConfig::SetPatientClass(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "PATIENT CLASS", value);
}
bool TEditingModelConfig::GetPreview() { return ReadBool(skGlobal, "COMSERVER", "PREVIEW", true); }
void TEditingModelConfig::SetPreview(bool value) { WriteBool(skGlobal, "COMSERVER", "PREVIEW", value); }
std::string TEditingModelConfig::GetReportName() { return ReadString(skGlobal, "COMSERVER", "REPORTNAME", "11488-4"); }
void TEditingModelConfig::SetReportName(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "REPORTNAME", value);
}
bool TEditingModelConfig::GetSaveDemographics() { return ReadBool(skGlobal, "COMSERVER", "SAVE_DEMOGRAPHICS", true); }
void TEditingModelConfig::SetSaveDemographics(bool value) {
  WriteBool(skGlobal, "COMSERVER", "SAVE_DEMOGRAPHICS", value);
}
std::string TEditingModelConfig::GetSentMessageDir() { return ReadString(skGlobal, "COMSERVER", "SentMessageDir", ""); }
void TEditingModelConfig::SetSentMessageDir(const std::string& value) {
  WriteString(skGlobal, "COMSERVER", "SentMessageDir", value);
}
bool TEditingModelConfig::GetUseLoggedInUser() { return ReadBool(skGlobal, "COMSERVER", "USE_LOGGED_IN_USER", false); }
void TEditingModelConfig::SetUseLoggedInUser(bool value) {
  WriteBool(skGlobal, "COMSERVER", "USE_LOGGED_IN_USER", value);
}
bool TEditingModelConfig::GetUsePracticeName() { return ReadBool(skGlobal, "COMSERVER", "USE_PRACTICE_NAME", false); }
void TEditingModelConfig::SetUsePracticeName(bool value) {
  WriteBool(skGlobal, "COMSERVER", "USE_PRACTICE_NAME", value);
}

void TEditingModelConfig::GetReportAreaNames(std::vector<TReportAreaName>* list) {
  Assert(list != nullptr, "no list for the report area names");
  int32_t ordinal = 0;
  for (const char* name : {"Physician", "Surgical", "Endoscopy", "Cardiology", "Oncology", "Pathology", "Radiology",
                           "Nursing", "Nuclear Medicine", "Physio", "Psychology", "Anaesthetic"})
    list->emplace_back(name, ordinal++);
}

TReportAreas TEditingModelConfig::GetAreasOfInterest() {
  TReportAreas areas;
  for (const std::string& item :
       CommaTextToList(ReadString(skGlobal, "COMSERVER", "AREAS_OF_INTEREST", "raSurgical,raPhysician"))) {
    const int32_t area = EnumFromText(item, kReportAreas, -1);
    if (area >= 0) areas.set(static_cast<size_t>(area));
  }
  return areas;
}

void TEditingModelConfig::SetAreasOfInterest(TReportAreas value) {
  std::vector<std::string> items;
  for (size_t i = 0; i < kReportAreas.size(); ++i)
    if (value.test(i)) items.push_back(kReportAreas[i]);
  WriteList(skGlobal, "COMSERVER", "AREAS_OF_INTEREST", items);
}

void TEditingModelConfig::GetReportsForEditing(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the reports for editing");
  *list = ReadList(skGlobal, "COMSERVER", "REPORTS_FOR_EDITING");
}

void TEditingModelConfig::SetReportsForEditing(const std::string& commaText) {
  WriteString(skGlobal, "COMSERVER", "REPORTS_FOR_EDITING", commaText);
}

// Message capture.

void TCaptureMessage::GetIgnoredProvIDs(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the ignored provider identifiers");
  *list = ReadList(skGlobal, "CAPTURE_MESSAGE", "IGNORED_PROV_IDs");
}

void TCaptureMessage::SetIgnoredProvIDs(const std::vector<std::string>& list) {
  WriteList(skGlobal, "CAPTURE_MESSAGE", "IGNORED_PROV_IDs", list);
}

bool TCaptureMessage::GetCaptureRTFOff() { return ReadBool(skGlobal, "CAPTURE_MESSAGE", "CAPTURE_RTF_OFF", false); }
void TCaptureMessage::SetCaptureRTFOff(bool value) { WriteBool(skGlobal, "CAPTURE_MESSAGE", "CAPTURE_RTF_OFF", value); }
std::string TCaptureMessage::GetHotKey() { return ReadString(skGlobal, "CAPTURE SETTINGS", "HOTKEY", "F11"); }
void TCaptureMessage::SetHotKey(const std::string& value) {
  WriteString(skGlobal, "CAPTURE SETTINGS", "HOTKEY", value);
}
std::string TCaptureMessage::GetSearchString() {
  return ReadString(skGlobal, "CAPTURE SETTINGS", "SEARCH_STRING", "re:");
}
void TCaptureMessage::SetSearchString(const std::string& value) {
  WriteString(skGlobal, "CAPTURE SETTINGS", "SEARCH_STRING", value);
}

// Modifier presets.

void TModifierConfig::GetModifierNames(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the modifier names");
  auto guard = ReadGuard();
  Storage(skGlobal)->ReadSection("CUSTOM_MODIFIERS", *list);
}

void TModifierConfig::DeleteModifier(const std::string& name) {
  auto guard = WriteGuard();
  Storage(skGlobal)->DeleteKey("CUSTOM_MODIFIERS", name);
}

std::string TModifierConfig::GetModifier(const std::string& name) {
  return ReadString(skGlobal, "CUSTOM_MODIFIERS", name, "");
}

void TModifierConfig::SetModifier(const std::string& name, const std::string& value) {
  WriteString(skGlobal, "CUSTOM_MODIFIERS", name, value);
}

// Server events.

bool TServerEventsConfig::GetExportNewAsXML() {
  return ReadBool(skGlobal, "SERVER_EVENTS", "EXPORT_NEW_AS_XML", false);
}
void TServerEventsConfig::SetExportNewAsXML(bool value) {
  WriteBool(skGlobal, "SERVER_EVENTS", "EXPORT_NEW_AS_XML", value);
}
bool TServerEventsConfig::GetFaxNonRoutable() { return ReadBool(skGlobal, "SERVER_EVENTS", "FAX_NON_ROUTABLE", false); }
void TServerEventsConfig::SetFaxNonRoutable(bool value) {
  WriteBool(skGlobal, "SERVER_EVENTS", "FAX_NON_ROUTABLE", value);
}
bool TServerEventsConfig::GetPrintNonRoutable() {
  return ReadBool(skGlobal, "SERVER_EVENTS", "PRINT_NON_ROUTABLE", true);
}
void TServerEventsConfig::SetPrintNonRoutable(bool value) {
  WriteBool(skGlobal, "SERVER_EVENTS", "PRINT_NON_ROUTABLE", value);
}
bool TServerEventsConfig::GetSaveZDLAsORU() { return ReadBool(skGlobal, "SERVER_EVENTS", "SAVE_ZDL_AS_ORU", false); }
void TServerEventsConfig::SetSaveZDLAsORU(bool value) {
  WriteBool(skGlobal, "SERVER_EVENTS", "SAVE_ZDL_AS_ORU", value);
}
bool TServerEventsConfig::GetSaveREFAsORU() { return ReadBool(skGlobal, "SERVER_EVENTS", "SAVE_REF_AS_ORU", false); }
void TServerEventsConfig::SetSaveREFAsORU(bool value) {
  WriteBool(skGlobal, "SERVER_EVENTS", "SAVE_REF_AS_ORU", value);
}
std::string TServerEventsConfig::GetXMLExportFolder() {
  return ReadString(skGlobal, "SERVER_EVENTS", "XML_EXPORT_FOLDER", "");
}
void TServerEventsConfig::SetXMLExportFolder(const std::string& value) {
  WriteString(skGlobal, "SERVER_EVENTS", "XML_EXPORT_FOLDER", value);
}

}  // namespace qv
