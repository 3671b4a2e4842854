// The result walker seen as the result cursor (IMESSAGE_ORX) that the
// reports and the cumulative tables read: the first message of a result
// text, its patient and order groups chosen by index. Installed as the
// report library's reader of prior-results replies when this library loads.
#pragma once

#include <string>

#include "editing/model_orx_adapter.h"
#include "processing/oru_process.h"

namespace qv {

class TORUResultCursor : public TebInterfacedObject, public IMESSAGE_ORX {
 public:
  // Loads the text and selects its first message (the walker's errors pass).
  explicit TORUResultCursor(const std::string& Text);

  Ref<IPID> GetPID() override { return FORU->GetPID(); }
  std::string GetMessageKind() override { return "ORU"; }
  int32_t GetPIDCount() override { return FORU->PatientCount(); }
  int32_t GetPIDIndex() override { return FORU->GetPatientIndex(); }
  void SetPIDIndex(int32_t Index) override { FORU->SetPatientIndex(Index); }
  Ref<IOBX> GetOBX() override { return FORU->GetOBX(); }
  int32_t GetOBXCount() override { return FORU->OBXCount(); }
  int32_t GetOBXIndex() override { return FORU->GetOBXIndex(); }
  void SetOBXIndex(int32_t Index) override { FORU->SetOBXIndex(Index); }
  Ref<IOBR> GetOBR() override { return FORU->GetOBR(); }
  int32_t GetOBRCount() override { return FORU->ResultCount(); }
  int32_t GetOBRIndex() override { return FORU->GetResultIndex(); }
  void SetOBRIndex(int32_t Index) override { FORU->SetResultIndex(Index); }
  Ref<IMSH> GetMSH() override { return FORU->GetMSH(); }
  Ref<IORC> GetORC() override { return FORU->GetORC(); }
  int32_t GetORCCount() override { return FORU->ORCCount(); }
  Ref<IPV1> GetPV1() override { return FORU->GetPV1(); }
  int32_t GetPV1Count() override { return FORU->PV1Count(); }

 private:
  Ref<IProcessORU> FWalker;
  Ref<IORUSegments> FORU;
};

}  // namespace qv
