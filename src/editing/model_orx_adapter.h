// An editing model seen as one order group of a result message: the cursor
// the result reports read (IMESSAGE_ORX) and the order-group view of result
// processing. The segments are the model's at the time the adapter is made:
// MSH, PID, PV1, ORC and OBR once each, then the main OBX when it has text
// and every OBX item in order.
#pragma once

#include <string>
#include <vector>

#include "hl7/hl7_msg_intf.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class THL7EditingModelBase;

// One order group as result processing walks it.
class IORXResultGroup : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{284AF0A0-179A-11D5-88D3-444553540000}"};
  virtual Ref<IOBR> GetGroupOBR() = 0;
  virtual int32_t GetGroupOBXCount() = 0;
  virtual void SelectOBX(int32_t index) = 0;
  virtual Ref<IOBX> GetSelectedOBX() = 0;
};

class TModelORXAdapter : public TebInterfacedObject, public IMESSAGE_ORX, public IORXResultGroup {
 public:
  // Asserts a model.
  explicit TModelORXAdapter(THL7EditingModelBase* model);

  Ref<IPID> GetPID() override { return pid_; }
  std::string GetMessageType() override { return "ORU"; }
  int32_t GetPIDCount() override { return 1; }
  int32_t GetPIDIndex() override { return 0; }
  // Only the one patient: any other index is an assertion failure.
  void SetPIDIndex(int32_t index) override;
  Ref<IOBX> GetOBX() override;
  int32_t GetOBXCount() override { return static_cast<int32_t>(obx_.size()); }
  int32_t GetOBXIndex() override { return current_; }
  void SetOBXIndex(int32_t index) override { current_ = index; }
  Ref<IOBR> GetOBR() override { return obr_; }
  int32_t GetOBRCount() override { return 1; }
  int32_t GetOBRIndex() override { return 0; }
  void SetOBRIndex(int32_t index) override;
  Ref<IMSH> GetMSH() override { return msh_; }
  Ref<IORC> GetORC() override { return orc_; }
  int32_t GetORCCount() override { return 1; }
  Ref<IPV1> GetPV1() override { return pv1_; }
  int32_t GetPV1Count() override { return 1; }

  Ref<IOBR> GetGroupOBR() override { return obr_; }
  int32_t GetGroupOBXCount() override { return GetOBXCount(); }
  void SelectOBX(int32_t index) override { current_ = index; }
  Ref<IOBX> GetSelectedOBX() override { return GetOBX(); }

 private:
  Ref<IMSH> msh_;
  Ref<IPID> pid_;
  Ref<IPV1> pv1_;
  Ref<IORC> orc_;
  Ref<IOBR> obr_;
  std::vector<Ref<IOBX>> obx_;
  int32_t current_ = 0;
};

}  // namespace qv
