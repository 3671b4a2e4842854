// The writer of archetyped data into a result or an order: what a
// data-entry form's panels use while they write their segments and OBX
// items, and the parameters a caller hands the archetype data-entry form.
//
//   THL7ResultBuilder builder(collection, 0, 4);  // a new result, mode 4
//   Ref<IHL7CE> id = MakeRef<TDefaultCE>();
//   builder.NextObservationID(id);                 // line 0's LOINC code, "LN"
//   builder.GetModel().AddOBX()->...;
//   std::string text;
//   builder.GetMessageText(text);                  // the ORU^R01
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archetype/archetype_collection.h"
#include "editing/editing_model.h"
#include "framework/app_identity.h"
#include "archetype/gello_link.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class IHL7ResultBuilder : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A78B0912-9F34-447E-B135-11BD20CA7312}"};
  // Text lines the panels may set (one per written node, in writing order).
  virtual std::vector<std::string>& GetLines() = 0;
  // The CE becomes the LOINC code of numbered line Counter, with "LN";
  // Counter moves on.
  virtual void NextObservationID(const Ref<IHL7CE>& ce) = 0;
  virtual bool GetAddPITDisplay() = 0;
  // Counter, then incremented.
  virtual int32_t NextCounter() = 0;
  virtual Ref<IArchetypeCollection> GetArchetypes() = 0;
  virtual uint8_t GetMode() = 0;
  // The built message's whole text.
  virtual void GetMessageText(std::string& text) = 0;
  virtual THl7Style GetHL7Style() = 0;
  virtual std::string GetName() = 0;
  // The model that receives the segments.
  virtual THL7EditingModel& GetModel() = 0;
  virtual std::string GetLanguage() = 0;
  virtual std::string GetOntology() = 0;
  virtual bool GetFlag() = 0;
  virtual bool GetUseATCodes() = 0;
  virtual bool GetUseFullPath() = 0;
  virtual bool GetUseRPSegment() = 0;
  // "HL7_STYLE", "DEFAULT_LANGUAGE", "DEFAULT_ONTOLOGY", "USE_FULL_PATH" and
  // "USE_RP_SEGMENT" read again.
  virtual void ReloadSettings() = 0;
  // Kind 0 the result (ORU^R01), 1 the order (ORM^O01) appended to Target;
  // any other kind raises "Ref message not done as yet".
  virtual void Build(THL7ComboBase& target) = 0;
  virtual void SetAddPITDisplay(bool value) = 0;
  virtual void SetCounter(int32_t value) = 0;
  virtual void SetHL7Style(THl7Style value) = 0;
  virtual void SetName(const std::string& value) = 0;
  // The content of the list.
  virtual void SetLines(const std::vector<std::string>& value) = 0;
  virtual void SetLanguage(const std::string& value) = 0;
  virtual void SetOntology(const std::string& value) = 0;
  virtual void SetFlag(bool value) = 0;
  virtual void SetUseATCodes(bool value) = 0;
  virtual void SetUseFullPath(bool value) = 0;
  virtual void SetUseRPSegment(bool value) = 0;
  // The panels also name archetypes by their digest ("USE_ARCHETYPE_HASH").
  virtual bool GetUseArchetypeHash() = 0;
  virtual void SetUseArchetypeHash(bool value) = 0;
};

class THL7ResultBuilder : public TebInterfacedObject, public virtual IHL7ResultBuilder {
 public:
  // Kind 0 a new result whose OBR-4 and OBR-24 come from the first
  // archetype's description (when there is one), 1 an order, any other a
  // referral (not built). The settings come from "ARCHETYPE_SETUP".
  THL7ResultBuilder(const Ref<IArchetypeCollection>& archetypes, uint8_t kind, uint8_t mode);

  std::vector<std::string>& GetLines() override { return lines_; }
  void NextObservationID(const Ref<IHL7CE>& ce) override;
  bool GetAddPITDisplay() override { return addPITDisplay_; }
  int32_t NextCounter() override { return counter_++; }
  Ref<IArchetypeCollection> GetArchetypes() override { return archetypes_; }
  uint8_t GetMode() override { return mode_; }
  void GetMessageText(std::string& text) override;
  THl7Style GetHL7Style() override { return hl7Style_; }
  std::string GetName() override { return name_; }
  THL7EditingModel& GetModel() override { return *model_; }
  std::string GetLanguage() override { return language_; }
  std::string GetOntology() override { return ontology_; }
  bool GetFlag() override { return flag_; }
  bool GetUseATCodes() override { return useATCodes_; }
  bool GetUseFullPath() override { return useFullPath_; }
  bool GetUseRPSegment() override { return useRPSegment_; }
  void ReloadSettings() override;
  void Build(THL7ComboBase& target) override;
  void SetAddPITDisplay(bool value) override { addPITDisplay_ = value; }
  void SetCounter(int32_t value) override { counter_ = value; }
  void SetHL7Style(THl7Style value) override { hl7Style_ = value; }
  void SetName(const std::string& value) override { name_ = value; }
  void SetLines(const std::vector<std::string>& value) override { lines_ = value; }
  void SetLanguage(const std::string& value) override { language_ = value; }
  void SetOntology(const std::string& value) override { ontology_ = value; }
  void SetFlag(bool value) override { flag_ = value; }
  void SetUseATCodes(bool value) override { useATCodes_ = value; }
  void SetUseFullPath(bool value) override { useFullPath_ = value; }
  void SetUseRPSegment(bool value) override { useRPSegment_ = value; }
  bool GetUseArchetypeHash() override { return useArchetypeHash_; }
  void SetUseArchetypeHash(bool value) override { useArchetypeHash_ = value; }
  uint8_t GetKind() const { return kind_; }

 private:
  bool addPITDisplay_ = false;
  int32_t counter_ = 0;
  Ref<IArchetypeCollection> archetypes_;
  uint8_t mode_;
  THl7Style hl7Style_ = hsQv;
  std::string name_;
  std::unique_ptr<THL7EditingModel> model_;
  std::vector<std::string> lines_;
  std::string language_ = "en";
  std::string ontology_ = "SNOMED-CT";
  uint8_t kind_;
  bool flag_ = false;
  bool useATCodes_ = false;
  bool useFullPath_ = false;
  bool useRPSegment_ = false;
  bool useArchetypeHash_ = false;
};

// What a caller hands the archetype data-entry form, and what the form puts
// into the result it builds.
class IArchetypedEditingParams : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{63064DD6-3636-4AD6-AB99-0E6BCBEBD5A8}"};
  // The message that receives the built result.
  virtual THL7ComboBase* GetMessage() = 0;
  virtual Ref<IArchetypeCollection> GetArchetypes() = 0;
  virtual std::string GetOrderCode() = 0;
  virtual Ref<IHL7XCNList> GetCopiesTo() = 0;
  virtual std::string GetServiceSection() = 0;
  virtual std::string GetObservationDate() = 0;
  // The values that pre-fill the form when existing data is edited.
  virtual Ref<IOCLSequence> GetValues() = 0;
  // The identifiers of the archetypes the form shows.
  virtual std::vector<std::string>& GetLines() = 0;
  virtual std::string GetFillerOrderNumber() = 0;
  // The patient's record as a GELLO model.
  virtual Ref<IInterface> GetEMR() = 0;
  virtual Ref<IHL7XCN> GetOrderingProvider() = 0;
  virtual Ref<IOBR> GetOrderOBR() = 0;
  virtual Ref<IHL7XCN> GetInterpreter() = 0;
  virtual Ref<IHL7CE> GetReportType() = 0;
  virtual std::string GetResultStatus() = 0;
  virtual bool GetFlag() = 0;
  // An owned message is freed first; the given one is not owned.
  virtual void SetMessage(THL7ComboBase* value) = 0;
  virtual void SetArchetypes(const Ref<IArchetypeCollection>& value) = 0;
  virtual void SetOrderCode(const std::string& value) = 0;
  virtual void SetCopiesTo(const Ref<IHL7XCNList>& value) = 0;
  virtual void SetServiceSection(const std::string& value) = 0;
  virtual void SetObservationDate(const std::string& value) = 0;
  virtual void SetValues(const Ref<IOCLSequence>& value) = 0;
  virtual void SetLines(const std::vector<std::string>& value) = 0;
  virtual void SetFillerOrderNumber(const std::string& value) = 0;
  virtual void SetEMR(const Ref<IInterface>& value) = 0;
  virtual void SetOrderingProvider(const Ref<IHL7XCN>& value) = 0;
  virtual void SetOrderOBR(const Ref<IOBR>& value) = 0;
  virtual void SetInterpreter(const Ref<IHL7XCN>& value) = 0;
  virtual void SetReportType(const Ref<IHL7CE>& value) = 0;
  virtual void SetResultStatus(const std::string& value) = 0;
  virtual void SetFlag(bool value) = 0;
};

class TArchetypedEditingParams : public TebInterfacedObject, public virtual IArchetypedEditingParams {
 public:
  // A new message of its own, an empty value sequence, the report type of
  // "REPORTNAME", the flag on.
  TArchetypedEditingParams();
  ~TArchetypedEditingParams() override;
  TArchetypedEditingParams(const TArchetypedEditingParams&) = delete;
  TArchetypedEditingParams& operator=(const TArchetypedEditingParams&) = delete;

  THL7ComboBase* GetMessage() override { return message_; }
  Ref<IArchetypeCollection> GetArchetypes() override { return archetypes_; }
  std::string GetOrderCode() override { return orderCode_; }
  Ref<IHL7XCNList> GetCopiesTo() override { return copiesTo_; }
  std::string GetServiceSection() override { return serviceSection_; }
  std::string GetObservationDate() override { return observationDate_; }
  Ref<IOCLSequence> GetValues() override { return values_; }
  std::vector<std::string>& GetLines() override { return lines_; }
  std::string GetFillerOrderNumber() override { return fillerOrderNumber_; }
  Ref<IInterface> GetEMR() override { return emr_; }
  Ref<IHL7XCN> GetOrderingProvider() override { return orderingProvider_; }
  Ref<IOBR> GetOrderOBR() override { return orderOBR_; }
  Ref<IHL7XCN> GetInterpreter() override { return interpreter_; }
  Ref<IHL7CE> GetReportType() override { return reportType_; }
  std::string GetResultStatus() override { return resultStatus_; }
  bool GetFlag() override { return flag_; }
  void SetMessage(THL7ComboBase* value) override;
  void SetArchetypes(const Ref<IArchetypeCollection>& value) override { archetypes_ = value; }
  void SetOrderCode(const std::string& value) override { orderCode_ = value; }
  void SetCopiesTo(const Ref<IHL7XCNList>& value) override { copiesTo_ = value; }
  void SetServiceSection(const std::string& value) override { serviceSection_ = value; }
  void SetObservationDate(const std::string& value) override { observationDate_ = value; }
  void SetValues(const Ref<IOCLSequence>& value) override { values_ = value; }
  void SetLines(const std::vector<std::string>& value) override { lines_ = value; }
  void SetFillerOrderNumber(const std::string& value) override { fillerOrderNumber_ = value; }
  void SetEMR(const Ref<IInterface>& value) override { emr_ = value; }
  void SetOrderingProvider(const Ref<IHL7XCN>& value) override { orderingProvider_ = value; }
  void SetOrderOBR(const Ref<IOBR>& value) override { orderOBR_ = value; }
  void SetInterpreter(const Ref<IHL7XCN>& value) override { interpreter_ = value; }
  void SetReportType(const Ref<IHL7CE>& value) override { reportType_ = value; }
  void SetResultStatus(const std::string& value) override { resultStatus_ = value; }
  void SetFlag(bool value) override { flag_ = value; }
  bool GetOwnsMessage() const { return ownsMessage_; }

 private:
  THL7ComboBase* message_;
  bool ownsMessage_ = true;
  Ref<IArchetypeCollection> archetypes_;
  std::string orderCode_;
  Ref<IHL7XCNList> copiesTo_;
  std::string serviceSection_;
  std::string observationDate_;
  Ref<IOCLSequence> values_;
  std::vector<std::string> lines_;
  std::string fillerOrderNumber_;
  Ref<IInterface> emr_;
  Ref<IHL7XCN> orderingProvider_;
  Ref<IOBR> orderOBR_;
  Ref<IHL7XCN> interpreter_;
  Ref<IHL7CE> reportType_;
  std::string resultStatus_;
  bool flag_ = true;
};

}  // namespace qv
