// The result message walker: loads an HL7 v2 result text (one ORU^R01, several,
// or an FHS/BHS batch of them), selects one message at a time, and hands out
// its segments by their place in the ORU_R01 structure (patient group,
// result group, observation, and the notes at each level), all read through
// the structure paths of its own message map:
//
//   Ref<IProcessORU> walker = CreateORUProcess();
//   walker->LoadMessage(text);
//   Ref<IORUSegments> oru = walker->SelectMessage(0);
//   oru->SetPatientIndex(0); oru->SetResultIndex(0);
//   for (int o = 0; o < oru->OBXCount(); ++o) { oru->SetOBXIndex(o); use(oru->GetOBX()); }
//
// A segment that the selected message lacks at a path comes back empty.
#pragma once

#include <string>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_map_store.h"
#include "hl7/hl7_segments.h"

namespace qv {

// The segments of the selected ORU_R01 message. An index that was never set
// reads as 0, in the paths and from its getter alike.
class IORUSegments : public virtual IInterface {
 public:
  virtual Ref<IInterface> GetCTI(int Index) = 0;
  virtual int CTICount() = 0;
  virtual Ref<IDSC> GetDSC() = 0;
  virtual int DSCCount() = 0;
  virtual Ref<INTE> GetOBRNote(int Index) = 0;
  virtual int OBRNoteCount() = 0;
  virtual Ref<INTE> GetOBXNote(int Index) = 0;
  virtual int OBXNoteCount() = 0;
  virtual Ref<IORC> GetORC() = 0;
  virtual int ORCCount() = 0;
  virtual Ref<IPD1> GetPD1() = 0;
  virtual int PD1Count() = 0;
  virtual Ref<INTE> GetPIDNote(int Index) = 0;
  virtual int PIDNoteCount() = 0;
  virtual Ref<IPV1> GetPV1() = 0;
  virtual int PV1Count() = 0;
  virtual Ref<IPV2> GetPV2() = 0;
  virtual int PV2Count() = 0;
  virtual Ref<IMSH> GetMSH() = 0;
  virtual Ref<IOBR> GetOBR() = 0;
  virtual int ResultCount() = 0;
  virtual int GetResultIndex() = 0;
  virtual Ref<IOBX> GetOBX() = 0;
  virtual int OBXCount() = 0;
  virtual int GetOBXIndex() = 0;
  virtual Ref<IPID> GetPID() = 0;
  virtual int PatientCount() = 0;
  virtual int GetPatientIndex() = 0;
  virtual void SetResultIndex(int Index) = 0;
  virtual void SetOBXIndex(int Index) = 0;
  virtual void SetPatientIndex(int Index) = 0;
};

class IProcessORU : public virtual IInterface {
 public:
  // Beyond the last message: "Invalid Message Index"; a message that does
  // not fit ORU_R01 raises the map's error. The indexes keep their values.
  virtual Ref<IORUSegments> SelectMessage(int Index) = 0;
  // Parser errors raise and leave nothing loaded.
  virtual void LoadMessage(const std::string& Text) = 0;
  virtual int MessageCount() = 0;
  // Writes FHS-11 of a batch, else MSH-10 of the first message, and answers
  // the whole text.
  virtual std::string SetControlID(const std::string& ControlID) = 0;
  // A copy of the batch's FHS, or a new FHS with its defaults; it keeps its
  // own message alive and changing it leaves the loaded text alone.
  virtual Ref<IFHS> GetBatchHeader() = 0;
};

class TdmORUProcess : public TebInterfacedObject, public IProcessORU, public IORUSegments {
 public:
  TdmORUProcess();

  Ref<IORUSegments> SelectMessage(int Index) override;
  void LoadMessage(const std::string& Text) override;
  int MessageCount() override;
  std::string SetControlID(const std::string& ControlID) override;
  Ref<IFHS> GetBatchHeader() override;

  Ref<IInterface> GetCTI(int Index) override;
  int CTICount() override;
  Ref<IDSC> GetDSC() override;
  int DSCCount() override;
  Ref<INTE> GetOBRNote(int Index) override;
  int OBRNoteCount() override;
  Ref<INTE> GetOBXNote(int Index) override;
  int OBXNoteCount() override;
  Ref<IORC> GetORC() override;
  int ORCCount() override;
  Ref<IPD1> GetPD1() override;
  int PD1Count() override;
  Ref<INTE> GetPIDNote(int Index) override;
  int PIDNoteCount() override;
  Ref<IPV1> GetPV1() override;
  int PV1Count() override;
  Ref<IPV2> GetPV2() override;
  int PV2Count() override;
  Ref<IMSH> GetMSH() override;
  Ref<IOBR> GetOBR() override;
  int ResultCount() override;
  int GetResultIndex() override;
  Ref<IOBX> GetOBX() override;
  int OBXCount() override;
  int GetOBXIndex() override;
  Ref<IPID> GetPID() override;
  int PatientCount() override;
  int GetPatientIndex() override;
  void SetResultIndex(int Index) override;
  void SetOBXIndex(int Index) override;
  void SetPatientIndex(int Index) override;

 private:
  // "REPEAT1=" P, then ",REPEAT2=" R when asked for.
  std::string PatientPath() const;
  std::string ResultPath() const;
  std::string OBXPath() const;
  Ref<IInterface> SegmentAt(const std::string& Path);
  template <class I>
  Ref<I> TypedAt(const std::string& Path) {
    return Supports<I>(SegmentAt(Path));
  }
  int CountAt(const std::string& Path) const { return HL7Map.HL7SegmentCount(Path); }

  THL7ComboBase HL7Combo;
  THL7Map HL7Map;
  std::string FResultIndex, FPatientIndex, FOBXIndex;
};

Ref<IProcessORU> CreateORUProcess();

}  // namespace qv
