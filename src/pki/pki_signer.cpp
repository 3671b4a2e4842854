/*
 * Judges the signature an order's results carry in two steps. The segment texts are gathered
 * first, then the CMS is verified through the PKI interface and the content it signed is compared
 * with the gathered text. Both steps are needed, since a signature can be valid and yet cover
 * other observations.
 */
#include "pki/pki_signer.h"

#include "editing/model_orx_adapter.h"
#include "hl7types/hl7_message_base.h"
#include "framework/thread_report.h"
#include "pki/pki.h"
#include "util/encoders.h"

namespace qv {
namespace {

// Initialised for its side effect: the signer is registered during static initialisation.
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

// The segment text of an observation as the message holds it.
std::string SegmentText(const Ref<IOBX>& obx) {
  Ref<IHL7SegmentObject> segment = Supports<IHL7SegmentObject>(obx);
  return segment ? segment->GetSegmentText() : std::string();
}

}  // namespace

TResultSignatureState TPKISigner::ProcessSignatures(IMESSAGE_ORX& orx) {
  Ref<IOBR> obr = orx.GetOBR();
  if (!obr) return TResultSignatureState::None;
  // Read before the flag is set below; it only limits logging to the first call and never skips
  // the check.
  const bool first = !obr->GetPKIProcessed();
  obr->SetPKIProcessed(true);
  // The loop moves the order's current observation, so the caller's index is kept and put back.
  const int32_t saved = orx.GetOBXIndex();
  Ref<IOBX> signature;
  std::string shown;
  for (int32_t i = 0, n = orx.GetOBXCount(); i < n; ++i) {
    orx.SetOBXIndex(i);
    Ref<IOBX> obx = orx.GetOBX();
    // Only the first signature is left out: observations A, signature, B give "A\rB\r", and a
    // second signature counts as content.
    if (!signature && IsSignature(obx))
      signature = obx;
    else
      shown += SegmentText(obx) + '\r';
  }
  orx.SetOBXIndex(saved);
  // The page shows the observations under the order's specimens too: a
  // signature must cover them as well.
  if (auto* specimens = dynamic_cast<IResultSpecimens*>(&orx))
    for (int32_t s = 0, n = specimens->GetSpecimenCount(); s < n; ++s)
      for (int32_t k = 0, m = specimens->GetSpecimenOBXCount(s); k < m; ++k)
        shown += SegmentText(specimens->GetSpecimenOBX(s, k)) + '\r';
  if (!signature) return TResultSignatureState::None;
  std::string value;
  // The Base64 may be split over several values, joined here without a separator.
  for (int i = 0, n = signature->GetObservation_ValueCount(); i < n; ++i) value += signature->GetObservation_Value(i);
  TPKIReadMessage read;
  try {
    // Raises when the signature fails, so read.mime below is content whose signature held.
    read = GetPKIInterface()->VerifySignedData(Base64Decode(value));
  } catch (const std::exception& e) {
    if (first) Log(1, std::string("The result signature does not hold: ") + e.what());
    return TResultSignatureState::Fails;
  }
  // An exact comparison: a changed order or line ending is enough to fail it.
  if (read.mime != shown) {
    if (first) Log(1, "The result signature of " + read.signer + " does not cover the observations shown");
    return TResultSignatureState::DoesNotCover;
  }
  if (first) Log(3, "The result signature of " + read.signer + " holds");
  return TResultSignatureState::Holds;
}

}  // namespace qv
