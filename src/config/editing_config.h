// Scanning of paper reports, the per-user ticker, the defaults of new data,
// and the sections that steer how messages are composed, captured and
// post-processed: HL7 editing, message capture, modifier presets and
// server events.
#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/config_object.h"
#include "framework/app_identity.h"

namespace qv {

enum TScanReportType : uint8_t { srtNone, srtImageReports, srtClinicalAndImage, srtAllReports, srtImagesLink };
enum TScanReportTargetFormat : uint8_t { tfJPG, tfScannedImage, tfPDF };
// A set of TReportArea: bit n is the area of ordinal n.
using TReportAreas = std::bitset<16>;

class IScanReportsConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{EEA09451-1B9F-4CD4-B835-13B25FA96DEC}"};
  // Without a stored folder, the legacy scanner file's, else the main
  // directory's "SCAN/" (archive "SCAN/OLD/"), made when missing.
  virtual std::string GetScanSavePath() = 0;
  virtual void SetScanSavePath(const std::string& value) = 0;
  virtual std::string GetScanArchivePath() = 0;
  virtual void SetScanArchivePath(const std::string& value) = 0;
  virtual int32_t GetScanMaxImageSize() = 0;
  virtual void SetScanMaxImageSize(int32_t value) = 0;
  // Never raises: a failure is logged and reads as srtImagesLink.
  virtual TScanReportType GetScanReportTypes() = 0;
  virtual void SetScanReportTypes(TScanReportType value) = 0;
  virtual TScanReportTargetFormat GetScanTargetType() = 0;
  virtual void SetScanTargetType(TScanReportTargetFormat value) = 0;
};

// Kept per user; every setter flushes the user's storage at once.
class ITickerConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A0ECBD72-5B8C-41A5-8887-F8AFFCFFFB58}"};
  virtual bool GetActive() = 0;
  virtual void SetActive(bool value) = 0;
  virtual bool GetAutoHide() = 0;
  virtual void SetAutoHide(bool value) = 0;
  virtual bool GetAwaitingApproval() = 0;
  virtual void SetAwaitingApproval(bool value) = 0;
  virtual int32_t GetInterval() = 0;
  virtual void SetInterval(int32_t value) = 0;
  virtual int32_t GetNameFormat() = 0;
  virtual void SetNameFormat(int32_t value) = 0;
  virtual int32_t GetSleep() = 0;
  virtual void SetSleep(int32_t value) = 0;
  virtual int32_t GetSpeed() = 0;
  virtual void SetSpeed(int32_t value) = 0;
};

class IEditingDefaults : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1848CAFB-B4AB-4C40-9A79-36CE042C7E2C}"};
  virtual std::string GetAreaCode() = 0;
  virtual void SetAreaCode(const std::string& value) = 0;
  virtual std::string GetCountryCode() = 0;
  virtual void SetCountryCode(const std::string& value) = 0;
  virtual TPastHistoryStyle GetPastHistoryStyle() = 0;
  virtual void SetPastHistoryStyle(TPastHistoryStyle value) = 0;
};

// One report area's display name with its ordinal.
using TReportAreaName = std::pair<std::string, int32_t>;

class IHL7EditingConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{54A9FDA9-DA70-4C8C-9762-D2DCBDE39855}"};
  virtual std::string GetClinicalArea() = 0;
  virtual void SetClinicalArea(const std::string& value) = 0;
  virtual bool GetAllowEHREdit() = 0;
  virtual void SetAllowEHREdit(bool value) = 0;
  virtual bool GetAppendSenderAddress() = 0;
  virtual void SetAppendSenderAddress(bool value) = 0;
  virtual bool GetCaptureAsREF() = 0;
  virtual void SetCaptureAsREF(bool value) = 0;
  virtual std::string GetDefaultSendingXCN() = 0;
  virtual void SetDefaultSendingXCN(const std::string& value) = 0;
  virtual bool GetExtractAddresses() = 0;
  virtual void SetExtractAddresses(bool value) = 0;
  virtual bool GetNotForRelease() = 0;
  virtual void SetNotForRelease(bool value) = 0;
  virtual std::string GetMedicationHeader() = 0;
  virtual void SetMedicationHeader(const std::string& value) = 0;
  virtual bool GetMSWordDisableMergingFieldData() = 0;
  virtual void SetMSWordDisableMergingFieldData(bool value) = 0;
  virtual bool GetMSWordPromptNewMessageOnFilenameChange() = 0;
  virtual void SetMSWordPromptNewMessageOnFilenameChange(bool value) = 0;
  virtual bool GetMSWordSaveHL7HeadersInRTF() = 0;
  virtual void SetMSWordSaveHL7HeadersInRTF(bool value) = 0;
  virtual std::string GetPastHistoryHeader() = 0;
  virtual void SetPastHistoryHeader(const std::string& value) = 0;
  virtual std::string GetPatientClass() = 0;
  virtual void SetPatientClass(const std::string& value) = 0;
  virtual bool GetPreview() = 0;
  virtual void SetPreview(bool value) = 0;
  virtual std::string GetReportName() = 0;
  virtual void SetReportName(const std::string& value) = 0;
  virtual bool GetSaveDemographics() = 0;
  virtual void SetSaveDemographics(bool value) = 0;
  virtual std::string GetSentMessageDir() = 0;
  virtual void SetSentMessageDir(const std::string& value) = 0;
  virtual bool GetUseLoggedInUser() = 0;
  virtual void SetUseLoggedInUser(bool value) = 0;
  virtual bool GetUsePracticeName() = 0;
  virtual void SetUsePracticeName(bool value) = 0;
  // Appends the twelve display names; touches no storage.
  virtual void GetReportAreaNames(std::vector<TReportAreaName>* list) = 0;
  // Stored as the members' identifiers, written in ordinal order.
  virtual TReportAreas GetAreasOfInterest() = 0;
  virtual void SetAreasOfInterest(TReportAreas value) = 0;
  // Replaces the list with the stored comma text's items.
  virtual void GetReportsForEditing(std::vector<std::string>* list) = 0;
  // Stores the comma text as given.
  virtual void SetReportsForEditing(const std::string& commaText) = 0;
};

class ICaptureMessage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DB4D2C07-1C4D-4ADF-AD2B-1FF4C7E8FBCA}"};
  // Provider identifiers capture skips, as quoted delimited text.
  virtual void GetIgnoredProvIDs(std::vector<std::string>* list) = 0;
  virtual void SetIgnoredProvIDs(const std::vector<std::string>& list) = 0;
  virtual bool GetCaptureRTFOff() = 0;
  virtual void SetCaptureRTFOff(bool value) = 0;
  virtual std::string GetHotKey() = 0;
  virtual void SetHotKey(const std::string& value) = 0;
  virtual std::string GetSearchString() = 0;
  virtual void SetSearchString(const std::string& value) = 0;
};

// Section CUSTOM_MODIFIERS: one key per preset, its value the comma text of
// the modifiers it applies.
class IModifierConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{11592013-2C6F-43E5-A8D2-6EFBC072BA0C}"};
  virtual void GetModifierNames(std::vector<std::string>* list) = 0;
  virtual void DeleteModifier(const std::string& name) = 0;
  virtual std::string GetModifier(const std::string& name) = 0;
  virtual void SetModifier(const std::string& name, const std::string& value) = 0;
};

class IServerEventsConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DD462D26-6CBF-49B9-986B-9663C99E5D24}"};
  virtual bool GetExportNewAsXML() = 0;
  virtual void SetExportNewAsXML(bool value) = 0;
  virtual bool GetFaxNonRoutable() = 0;
  virtual void SetFaxNonRoutable(bool value) = 0;
  virtual bool GetPrintNonRoutable() = 0;
  virtual void SetPrintNonRoutable(bool value) = 0;
  virtual bool GetSaveZDLAsORU() = 0;
  virtual void SetSaveZDLAsORU(bool value) = 0;
  virtual bool GetSaveREFAsORU() = 0;
  virtual void SetSaveREFAsORU(bool value) = 0;
  virtual std::string GetXMLExportFolder() = 0;
  virtual void SetXMLExportFolder(const std::string& value) = 0;
};

class TScanReportsConfig : public TConfigObjectBase, public IScanReportsConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetScanSavePath() override;
  void SetScanSavePath(const std::string& value) override;
  std::string GetScanArchivePath() override;
  void SetScanArchivePath(const std::string& value) override;
  int32_t GetScanMaxImageSize() override;
  void SetScanMaxImageSize(int32_t value) override;
  TScanReportType GetScanReportTypes() override;
  void SetScanReportTypes(TScanReportType value) override;
  TScanReportTargetFormat GetScanTargetType() override;
  void SetScanTargetType(TScanReportTargetFormat value) override;

 private:
  std::string ScanFolder(const std::string& key, const std::string& legacyKey, const std::string& folder);
  void SetScanFolder(const std::string& key, const std::string& legacyKey, const std::string& value);
};

class TTickerConfig : public TConfigObjectBase, public ITickerConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetActive() override;
  void SetActive(bool value) override;
  bool GetAutoHide() override;
  void SetAutoHide(bool value) override;
  bool GetAwaitingApproval() override;
  void SetAwaitingApproval(bool value) override;
  int32_t GetInterval() override;
  void SetInterval(int32_t value) override;
  int32_t GetNameFormat() override;
  void SetNameFormat(int32_t value) override;
  int32_t GetSleep() override;
  void SetSleep(int32_t value) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t value) override;

 private:
  void WriteFlushed(const std::function<void(IebStorage&)>& write);
};

class TEditingDefaults : public TConfigObjectBase, public IEditingDefaults {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetAreaCode() override;
  void SetAreaCode(const std::string& value) override;
  std::string GetCountryCode() override;
  void SetCountryCode(const std::string& value) override;
  TPastHistoryStyle GetPastHistoryStyle() override;
  void SetPastHistoryStyle(TPastHistoryStyle value) override;
};

class TEditingModelConfig : public TConfigObjectBase, public IHL7EditingConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetClinicalArea() override;
  void SetClinicalArea(const std::string& value) override;
  bool GetAllowEHREdit() override;
  void SetAllowEHREdit(bool value) override;
  bool GetAppendSenderAddress() override;
  void SetAppendSenderAddress(bool value) override;
  bool GetCaptureAsREF() override;
  void SetCaptureAsREF(bool value) override;
  std::string GetDefaultSendingXCN() override;
  void SetDefaultSendingXCN(const std::string& value) override;
  bool GetExtractAddresses() override;
  void SetExtractAddresses(bool value) override;
  bool GetNotForRelease() override;
  void SetNotForRelease(bool value) override;
  std::string GetMedicationHeader() override;
  void SetMedicationHeader(const std::string& value) override;
  bool GetMSWordDisableMergingFieldData() override;
  void SetMSWordDisableMergingFieldData(bool value) override;
  bool GetMSWordPromptNewMessageOnFilenameChange() override;
  void SetMSWordPromptNewMessageOnFilenameChange(bool value) override;
  bool GetMSWordSaveHL7HeadersInRTF() override;
  void SetMSWordSaveHL7HeadersInRTF(bool value) override;
  std::string GetPastHistoryHeader() override;
  void SetPastHistoryHeader(const std::string& value) override;
  std::string GetPatientClass() override;
  void SetPatientClass(const std::string& value) override;
  bool GetPreview() override;
  void SetPreview(bool value) override;
  std::string GetReportName() override;
  void SetReportName(const std::string& value) override;
  bool GetSaveDemographics() override;
  void SetSaveDemographics(bool value) override;
  std::string GetSentMessageDir() override;
  void SetSentMessageDir(const std::string& value) override;
  bool GetUseLoggedInUser() override;
  void SetUseLoggedInUser(bool value) override;
  bool GetUsePracticeName() override;
  void SetUsePracticeName(bool value) override;
  void GetReportAreaNames(std::vector<TReportAreaName>* list) override;
  TReportAreas GetAreasOfInterest() override;
  void SetAreasOfInterest(TReportAreas value) override;
  void GetReportsForEditing(std::vector<std::string>* list) override;
  void SetReportsForEditing(const std::string& commaText) override;
};

class TCaptureMessage : public TConfigObjectBase, public ICaptureMessage {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  void GetIgnoredProvIDs(std::vector<std::string>* list) override;
  void SetIgnoredProvIDs(const std::vector<std::string>& list) override;
  bool GetCaptureRTFOff() override;
  void SetCaptureRTFOff(bool value) override;
  std::string GetHotKey() override;
  void SetHotKey(const std::string& value) override;
  std::string GetSearchString() override;
  void SetSearchString(const std::string& value) override;
};

class TModifierConfig : public TConfigObjectBase, public IModifierConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  void GetModifierNames(std::vector<std::string>* list) override;
  void DeleteModifier(const std::string& name) override;
  std::string GetModifier(const std::string& name) override;
  void SetModifier(const std::string& name, const std::string& value) override;
};

class TServerEventsConfig : public TConfigObjectBase, public IServerEventsConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetExportNewAsXML() override;
  void SetExportNewAsXML(bool value) override;
  bool GetFaxNonRoutable() override;
  void SetFaxNonRoutable(bool value) override;
  bool GetPrintNonRoutable() override;
  void SetPrintNonRoutable(bool value) override;
  bool GetSaveZDLAsORU() override;
  void SetSaveZDLAsORU(bool value) override;
  bool GetSaveREFAsORU() override;
  void SetSaveREFAsORU(bool value) override;
  std::string GetXMLExportFolder() override;
  void SetXMLExportFolder(const std::string& value) override;
};

}  // namespace qv
