// The signer of results: an OBR group carries its signature in its first
// "Qv_SIGNATURE_V1" or "AUSETAV1" observation, a CMS SignedData in Base64
// holding what was signed. Each OBR is checked once: it is marked processed
// before the check, and the outcome goes to the log; the report shows the
// result either way.
#pragma once

#include "report/result_signer.h"
#include "platform/interfaced.h"

namespace qv {

class TPKISigner : public TebInterfacedObject, public IResultSigner {
 public:
  void ProcessSignatures(IMESSAGE_ORX& orx) override;
};

}  // namespace qv
