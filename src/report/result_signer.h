// The signer of results: the PKI library registers it; the result report
// has it process the signatures of the order group it is about to show.
#pragma once

#include "platform/interfaced.h"

namespace qv {

class IMESSAGE_ORX;

// What the page says of a group's signature.
enum class TResultSignatureState {
  None,          // the group carries no signature
  Holds,         // valid, and it signs exactly the observations shown
  Fails,         // the signature itself does not hold
  DoesNotCover,  // valid, but over something other than what is shown
};

class IResultSigner : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8D2F4C61-0B7E-4A93-9E15-C3A7D60B2F48}"};
  // The signatures of the cursor's current OBR group, checked against the
  // observations shown at every call; never raises for a signature that
  // fails (the outcome is logged and answered).
  virtual TResultSignatureState ProcessSignatures(IMESSAGE_ORX& orx) = 0;
};

// Nil brings back the empty registry.
void RegisterPKISigner(Ref<IResultSigner> signer);
// Raises EHL7ConfigError "PKI signer is nil" when none is registered.
Ref<IResultSigner> GetPKISigner();

}  // namespace qv
