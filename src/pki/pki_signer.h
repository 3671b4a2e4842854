// The signer of results: an OBR group carries its signature in its first
// "Qv_SIGNATURE_V1" or "AUSETAV1" observation, a CMS SignedData in Base64
// holding what was signed: the segment text of every other observation of
// the group, in order, each followed by a carriage return. The OBR is
// marked processed and the outcome logged the first time; the check itself
// runs at every call (a sender can set the processed flag itself), and the
// report marks a signature that fails or signs other content.
#pragma once

#include "report/result_signer.h"
#include "platform/interfaced.h"

namespace qv {

class TPKISigner : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX& orx) override;
};

}  // namespace qv
