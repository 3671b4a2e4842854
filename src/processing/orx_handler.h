// The result handler: a result text (one message, several, or an FHS/BHS
// batch of ORU^R01, ORU^O01, ORF^R02 and the other structures of the
// standard templates) read as patient groups, order groups and
// observations through IMESSAGE_ORX, and shown by the HTML pages through
// IDisplayData.
//
//   Ref<IORXHandler> h = CreateORXHandler(text);       // "No results" when empty
//   Ref<IMESSAGE_ORX> orx = h->SelectResult(1, 0, 0);  // second message, first order
//   orx->GetOBR();
//
// Text is read with the delimiters "|^~\&" whatever an MSH declares. A
// message is matched against its template (MSH-9 type and event, through
// the name maps) when it is first selected; segments are then read through
// the structure paths of the patient, order and observation indexes.
#pragma once

#include <string>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_map_store.h"
#include "hl7/hl7_msg_intf.h"

namespace qv {

class TdmORXHandler;

// Loader and message cursor of the result handler.
class IORXHandler : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CDCF41A8-9AA5-4314-AEC9-10CA3101E8D8}"};
  // SelectMessage, then the order and patient indexes; the observation
  // index stays.
  virtual Ref<IMESSAGE_ORX> SelectResult(int32_t MessageIndex, int32_t PatientIndex, int32_t OrderIndex) = 0;
  // EHL7ResponseException "No results" without a message; an ERR segment in
  // the current message raises its error text ("Unspecified Server Error"
  // when ERR-1 has none).
  virtual void CheckMessages() = 0;
  // Parses the text and checks it; message 0 is current, not yet matched.
  // Any earlier selection is forgotten.
  virtual void LoadText(const std::string& Text) = 0;
  virtual int32_t GetMessageCount() = 0;
  // -1 before the first selection.
  virtual int32_t GetMessageIndex() = 0;
  // Selects and matches message Index; the current one again does nothing.
  virtual void SelectMessage(int32_t Index) = 0;
  virtual int32_t GetOrderCount() = 0;
  virtual int32_t GetOrderIndex() = 0;
  virtual int32_t GetOBXCount() = 0;
  virtual int32_t GetOBXIndex() = 0;
  virtual int32_t GetPatientCount() = 0;
  virtual int32_t GetPatientIndex() = 0;
  virtual void SetOrderIndex(int32_t Index) = 0;
  virtual void SetOBXIndex(int32_t Index) = 0;
  virtual void SetPatientIndex(int32_t Index) = 0;
  virtual THL7MsgTranslator& GetTranslator() = 0;
  virtual TdmORXHandler& GetHandler() = 0;
  // A copy of the text's FHS, or a new FHS with its defaults; it keeps its
  // own message alive and changing it leaves the loaded text alone.
  virtual Ref<IFHS> GetFileHeader() = 0;
  // FHS-9 of a text that starts with a file header, else the first MSH-10.
  virtual std::string GetMessageID() = 0;
};

class TdmORXHandler : public TebInterfacedObject,
                      public IDisplayData,
                      public IORXHandler,
                      public IMESSAGE_ORX,
                      public IResultSpecimens {
 public:
  TdmORXHandler();

  // IDisplayData: a result (kind 0) whose data object is the handler.
  uint8_t DataKind() override { return 0; }
  Ref<IInterface> DataObject() override { return Ref<IDisplayData>(this); }
  bool HasData() override { return true; }
  bool IsResult() override { return true; }

  // IORXHandler
  Ref<IMESSAGE_ORX> SelectResult(int32_t MessageIndex, int32_t PatientIndex, int32_t OrderIndex) override;
  void CheckMessages() override;
  void LoadText(const std::string& Text) override;
  int32_t GetMessageCount() override;
  int32_t GetMessageIndex() override { return FMessageIndex; }
  void SelectMessage(int32_t Index) override;
  int32_t GetOrderCount() override { return GetOBRCount(); }
  int32_t GetOrderIndex() override { return GetOBRIndex(); }
  int32_t GetPatientCount() override { return GetPIDCount(); }
  int32_t GetPatientIndex() override { return GetPIDIndex(); }
  void SetOrderIndex(int32_t Index) override { SetOBRIndex(Index); }
  void SetPatientIndex(int32_t Index) override { SetPIDIndex(Index); }
  THL7MsgTranslator& GetTranslator() override { return HL7Combo.GetHL7Decoder(); }
  TdmORXHandler& GetHandler() override { return *this; }
  Ref<IFHS> GetFileHeader() override;
  std::string GetMessageID() override;

  // IMESSAGE_ORX (and the PID of IDisplayData). PID, OBR and OBX missing at
  // the indexes raise the translator's index error; ORC and PV1 come back
  // nil. An index never set reads as 0.
  Ref<IPID> GetPID() override;
  std::string GetMessageType() override { return FMessageType; }
  int32_t GetPIDCount() override;
  int32_t GetPIDIndex() override;
  void SetPIDIndex(int32_t Index) override { FPatientIndex = std::to_string(Index); }
  Ref<IOBX> GetOBX() override;
  int32_t GetOBXCount() override;
  int32_t GetOBXIndex() override;
  void SetOBXIndex(int32_t Index) override { FOBXIndex = std::to_string(Index); }
  Ref<IOBR> GetOBR() override;
  int32_t GetOBRCount() override;
  int32_t GetOBRIndex() override;
  void SetOBRIndex(int32_t Index) override { FOrderIndex = std::to_string(Index); }
  Ref<IMSH> GetMSH() override;
  Ref<IORC> GetORC() override;
  // 0 for an ORF reply, whatever it holds.
  int32_t GetORCCount() override;
  Ref<IPV1> GetPV1() override;
  // 0 for an ORF reply, whatever it holds.
  int32_t GetPV1Count() override;

  // IResultSpecimens: the SPM groups of the current order group.
  int32_t GetSpecimenCount() override;
  std::string GetSpecimenText(int32_t Index) override;
  int32_t GetSpecimenOBXCount(int32_t Index) override;
  Ref<IOBX> GetSpecimenOBX(int32_t Index, int32_t OBXIndex) override;

 private:
  std::string PatientPath() const { return "REPEAT1=" + FPatientIndex; }
  std::string OrderPath() const { return PatientPath() + ",REPEAT2=" + FOrderIndex; }
  // The segment at the path; -1 goes to the translator, which rejects it.
  Ref<IInterface> RequiredAt(const std::string& Path);
  // The segment at the path, or nil.
  Ref<IInterface> OptionalAt(const std::string& Path);
  bool IsORF() const { return FMessageType == "ORF"; }

  // The combo's translator and message; the translator is the one the
  // map reads.
  THL7ComboBase HL7Combo;
  THL7Map HL7Map;
  // Decimal text, pasted into the paths; empty reads as 0.
  std::string FOrderIndex, FPatientIndex, FOBXIndex;
  int32_t FMessageIndex = -1;
  std::string FMessageType;
};

// A handler loaded with Text.
Ref<IORXHandler> CreateORXHandler(const std::string& Text);

// What the message models share: the combo takes the text (an empty one
// leaves it empty) with individual messages on and message 0 current.
void LoadMessageText(THL7ComboBase& Combo, const std::string& Text);
// EHL7ResponseException "No results" without a message; an ERR segment of
// the current message raises its error text, "Unspecified Server Error"
// when it has none. MessageType becomes the last MSH's type.
void CheckResultMessages(THL7MsgTranslator& Translator, const TObject* Sender, std::string& MessageType);

}  // namespace qv
