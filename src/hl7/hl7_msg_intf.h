// The message models: how reports, conversions, editors and the messaging
// client read a result or a referral without walking its segments. A
// result is patients, order groups and observations behind three cursors
// (IMESSAGE_ORX); a referral adds its history, medications, providers,
// allergies and care-plan groups (IMESSAGE_REF); one medication order is
// IMESSAGE_RXO. The handlers over parsed text live with message processing
// (processing/orx_handler.h, processing/ref_handler.h); the editing model
// and the medication list implement these too.
//
//   Ref<IMESSAGE_ORX> orx = CreateORXHandler(text)->SelectResult(0, 0, 0);
//   for (int32_t k = 0; k < orx->GetOBXCount(); ++k) { orx->SetOBXIndex(k); use(orx->GetOBX()); }
//
// Setting an index never checks it: a bad one shows when a segment is read.
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class THL7Translator;

// A result message seen through its patient, order and observation cursors.
// The current order group seen alone (its OBR, its observations and the
// observation cursor) is the same interface: IObservationGroup.
class IMESSAGE_ORX : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BB2EDA8B-7CB8-43C9-946F-439653DABC3C}"};
  virtual Ref<IPID> GetPID() = 0;
  // MSH-9's message type.
  virtual std::string GetMessageType() = 0;
  virtual int32_t GetPIDCount() = 0;
  virtual int32_t GetPIDIndex() = 0;
  virtual void SetPIDIndex(int32_t Index) = 0;
  virtual Ref<IOBX> GetOBX() = 0;
  // Of the current order group.
  virtual int32_t GetOBXCount() = 0;
  virtual int32_t GetOBXIndex() = 0;
  virtual void SetOBXIndex(int32_t Index) = 0;
  virtual Ref<IOBR> GetOBR() = 0;
  // Order groups of the current patient group.
  virtual int32_t GetOBRCount() = 0;
  virtual int32_t GetOBRIndex() = 0;
  virtual void SetOBRIndex(int32_t Index) = 0;
  virtual Ref<IMSH> GetMSH() = 0;
  virtual Ref<IORC> GetORC() = 0;
  virtual int32_t GetORCCount() = 0;
  virtual Ref<IPV1> GetPV1() = 0;
  virtual int32_t GetPV1Count() = 0;
};

using IObservationGroup = IMESSAGE_ORX;

// The specimens (SPM, v2.5 on) of the current order group and the
// observations that stand under each; IMESSAGE_ORX's observations are the
// order's own. A result model answers it beside IMESSAGE_ORX.
class IResultSpecimens : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6CA96259-1900-462F-9F57-31D04B95A2F3}"};
  virtual int32_t GetSpecimenCount() = 0;
  // The specimen type (SPM-4) as text: its text, else its code.
  virtual std::string GetSpecimenText(int32_t Index) = 0;
  virtual int32_t GetSpecimenOBXCount(int32_t Index) = 0;
  virtual Ref<IOBX> GetSpecimenOBX(int32_t Index, int32_t OBXIndex) = 0;
};

// One medication order: its ORC and RXO, its routes, components and notes,
// each list with a cursor.
class IMESSAGE_RXO : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DBF81FF9-1F3B-4D65-8F44-85A63642F88B}"};
  virtual Ref<IRXO> GetRXO() = 0;
  virtual Ref<IRXR> GetRXR() = 0;
  virtual int32_t GetRXRCount() = 0;
  virtual int32_t GetRXRIndex() = 0;
  virtual void SetRXRIndex(int32_t Index) = 0;
  virtual Ref<IRXC> GetRXC() = 0;
  virtual int32_t GetRXCCount() = 0;
  virtual int32_t GetRXCIndex() = 0;
  virtual void SetRXCIndex(int32_t Index) = 0;
  virtual Ref<IOBX> GetRXO_OBX() = 0;
  virtual int32_t GetRXO_OBXCount() = 0;
  virtual int32_t GetRXO_OBXIndex() = 0;
  virtual Ref<IORC> GetRXO_ORC() = 0;
  virtual void SetRXO_OBXIndex(int32_t Index) = 0;
};

// A care-plan group of a referral (problems, goals or pathways): groups led
// by a PRB, GOL or PTH segment, each with its variance, roles (with theirs)
// and observations, behind a group cursor and a role cursor. Only the first
// variance under a segment is reachable.
class ICarePlanGroups : public virtual IInterface {
 public:
  virtual int32_t GetGroupCount() = 0;
  // Nil when absent.
  virtual Ref<IOBX> GetGroupOBX(int32_t Index) = 0;
  virtual int32_t GetGroupIndex() = 0;
  virtual Ref<IROL> GetROL() = 0;
  virtual int32_t GetROLIndex() = 0;
  virtual Ref<IVAR> GetROLVariance() = 0;
  virtual int32_t GetGroupOBXCount() = 0;
  virtual int32_t GetROLCount() = 0;
  virtual void SetGroupIndex(int32_t Index) = 0;
  virtual void SetROLIndex(int32_t Index) = 0;
};

class IREFProblems : public virtual ICarePlanGroups {
 public:
  static constexpr TGUID IID{"{3BA5A40C-0211-4E40-90AC-AA446D5A212D}"};
  virtual Ref<IPRB> GetPRB() = 0;
  virtual Ref<IVAR> GetPRBVariance() = 0;
};

class IREFGoals : public virtual ICarePlanGroups {
 public:
  static constexpr TGUID IID{"{45A68613-CC3E-40A0-B7F4-8A507429D220}"};
  virtual Ref<IGOL> GetGOL() = 0;
  virtual Ref<IVAR> GetGOLVariance() = 0;
};

class IREFPathways : public virtual ICarePlanGroups {
 public:
  static constexpr TGUID IID{"{213C8467-8A4F-4D00-8905-07803A82935D}"};
  virtual Ref<IPTH> GetPTH() = 0;
  virtual Ref<IVAR> GetPTHVariance() = 0;
};

// A referral: the current history group (its ORC, OBR and observations)
// and the current drug (its ORC, RXO, routes and components) behind
// cursors; providers and allergies by index.
class IMESSAGE_REF : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BEEB3A7C-6041-434A-A838-B749FDCECF0E}"};
  virtual Ref<IMSH> GetMSH() = 0;
  virtual int32_t GetAL1Count() = 0;
  virtual Ref<IAL1> GetAL1(int32_t Index) = 0;
  virtual Ref<IREFGoals> GetGoals() = 0;
  virtual int32_t GetHistoryIndex() = 0;
  // The drugs of the first medications group.
  virtual int32_t GetDrugCount() = 0;
  virtual int32_t GetDrugIndex() = 0;
  virtual Ref<IOBR> GetOBR() = 0;
  virtual Ref<IOBX> GetOBX() = 0;
  virtual int32_t GetOBXIndex() = 0;
  virtual Ref<IORC> GetORC() = 0;
  virtual int32_t GetORCCount() = 0;
  virtual Ref<IREFPathways> GetPathways() = 0;
  virtual Ref<IPID> GetPID() = 0;
  virtual Ref<IPRD> GetPRD(int32_t Index) = 0;
  virtual Ref<IREFProblems> GetProblems() = 0;
  virtual Ref<IPV1> GetPV1() = 0;
  virtual int32_t GetPV1Count() = 0;
  virtual Ref<IPV2> GetPV2() = 0;
  virtual Ref<IRF1> GetRF1() = 0;
  virtual Ref<IRXC> GetRXC() = 0;
  virtual int32_t GetRXCCount() = 0;
  virtual int32_t GetRXCIndex() = 0;
  virtual Ref<IRXO> GetRXO() = 0;
  virtual Ref<IORC> GetRXO_ORC() = 0;
  virtual Ref<IRXR> GetRXR() = 0;
  virtual int32_t GetRXRCount() = 0;
  virtual int32_t GetRXRIndex() = 0;
  virtual int32_t GetHistoryCount() = 0;
  virtual int32_t GetOBXCount() = 0;
  virtual int32_t GetPRDCount() = 0;
  virtual int32_t GetPV2Count() = 0;
  virtual void SetHistoryIndex(int32_t Index) = 0;
  virtual void SetDrugIndex(int32_t Index) = 0;
  virtual void SetOBXIndex(int32_t Index) = 0;
  // Does nothing.
  virtual void NoOperation(int32_t Index) = 0;
  virtual void SetRXCIndex(int32_t Index) = 0;
  virtual void SetRXRIndex(int32_t Index) = 0;
};

// A medication order of a message being written: loaded from segment text,
// copied from any order and written into a translator.
class IebMedication : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A787694D-4C25-457B-B839-129BE3A07E2E}"};
  virtual void LoadOBXText(const std::string& Text) = 0;
  virtual void LoadRXCText(const std::string& Text) = 0;
  virtual void LoadRXRText(const std::string& Text) = 0;
  virtual Ref<IORC> GetRXO_ORC() = 0;
  virtual Ref<IRXC> GetRXC() = 0;
  virtual int32_t GetRXCCount() = 0;
  virtual int32_t GetRXCIndex() = 0;
  virtual Ref<IRXO> GetRXO() = 0;
  virtual Ref<IOBX> GetRXO_OBX() = 0;
  virtual int32_t GetRXO_OBXCount() = 0;
  virtual int32_t GetRXO_OBXIndex() = 0;
  virtual Ref<IRXR> GetRXR() = 0;
  virtual int32_t GetRXRCount() = 0;
  virtual int32_t GetRXRIndex() = 0;
  virtual void Assign(const Ref<IMESSAGE_RXO>& Source) = 0;
  virtual void SetRXCIndex(int32_t Index) = 0;
  virtual void SetRXO_OBXIndex(int32_t Index) = 0;
  virtual void SetRXRIndex(int32_t Index) = 0;
  virtual void WriteTo(THL7Translator& Translator) = 0;
};

// The medication orders of a message.
class IQvMedications : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6F124B3E-9839-4DA1-93AA-208C51F39B90}"};
  virtual Ref<IebMedication> Items(int32_t Index) = 0;
  // Appends a new empty order, hands it out and answers its index.
  virtual int32_t Add(Ref<IebMedication>& Medication) = 0;
  virtual void AddFromOrder(const Ref<IMESSAGE_RXO>& Source) = 0;
  virtual int32_t Count() = 0;
  virtual void Delete(int32_t Index) = 0;
  // Appends every order's segments, in list order.
  virtual void WriteTo(THL7Translator& Translator) = 0;
};

// The allergy list `IQvAllergies` is the editing model's (editing/allergies.h).

// What an HTML page shows: a kind code (0 a result, 4 a referral, 5 a page's
// own data), the object behind it, and its patient.
class IDisplayData : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C3C3A211-C4E7-4614-B422-C3E5DD47B7DE}"};
  virtual uint8_t DataKind() = 0;
  virtual Ref<IInterface> DataObject() = 0;
  virtual bool HasData() = 0;
  virtual Ref<IPID> GetPID() = 0;
  virtual bool IsResult() = 0;
};

}  // namespace qv
