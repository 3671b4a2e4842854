// The signer of results: the PKI library registers it; the result report
// has it process the signatures of the order group it is about to show.
#pragma once

#include "platform/interfaced.h"

namespace qv {

class IMESSAGE_ORX;

class IResultSigner : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8D2F4C61-0B7E-4A93-9E15-C3A7D60B2F48}"};
  // The signatures of the cursor's current OBR group; never raises for a
  // signature that fails (the outcome is logged).
  virtual void ProcessSignatures(IMESSAGE_ORX& orx) = 0;
};

// Nil brings back the empty registry.
void RegisterPKISigner(Ref<IResultSigner> signer);
// Raises EHL7ConfigError "PKI signer is nil" when none is registered.
Ref<IResultSigner> GetPKISigner();

}  // namespace qv
