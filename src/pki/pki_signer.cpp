#include "pki/pki_signer.h"

#include "editing/model_orx_adapter.h"
#include "framework/thread_report.h"
#include "pki/pki.h"
#include "util/encoders.h"

namespace qv {
namespace {

const bool kRegistered = [] {
  RegisterPKISigner(MakeRef<TPKISigner>());
  return true;
}();

bool IsSignature(const Ref<IOBX>& obx) {
  if (!obx) return false;
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  if (!id) return false;
  const std::string code = id->GetIdentifier();
  return code == "Qv_SIGNATURE_V1" || code == "AUSETAV1";
}

void Log(int32_t level, const std::string& text) { ThreadLogMessage(level, "PKI", text); }

}  // namespace

void TPKISigner::ProcessSignatures(IMESSAGE_ORX& orx) {
  Ref<IOBR> obr = orx.GetOBR();
  if (!obr || obr->GetPKIProcessed()) return;
  obr->SetPKIProcessed(true);
  const int32_t saved = orx.GetOBXIndex();
  Ref<IOBX> signature;
  for (int32_t i = 0, n = orx.GetOBXCount(); i < n && !signature; ++i) {
    orx.SetOBXIndex(i);
    if (IsSignature(orx.GetOBX())) signature = orx.GetOBX();
  }
  orx.SetOBXIndex(saved);
  if (!signature) return;
  std::string value;
  for (int i = 0, n = signature->GetObservation_ValueCount(); i < n; ++i) value += signature->GetObservation_Value(i);
  try {
    const TPKIReadMessage read = GetPKIInterface()->VerifySignedData(Base64Decode(value));
    Log(3, "The result signature of " + read.signer + " holds");
  } catch (const std::exception& e) {
    Log(1, std::string("The result signature does not hold: ") + e.what());
  }
}

}  // namespace qv
