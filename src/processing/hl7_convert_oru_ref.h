// A result (ORU^R01, a letter for example) rewritten as a referral
// (REF^I12), for receivers that take referrals only: the referral
// information comes from the first order, the principal result interpreter
// becomes the referring provider, the visit's consulting doctor the
// consulting provider and recipient; patient, order and observations are
// copied. Only the current patient group is converted, under one ORC.
//
//   THL7ConvertORU_REF::ConvertORUTextToREF(resultText, combo.GetHL7Decoder(), nullptr, true);
#pragma once

#include <functional>
#include <string>

#include "hl7/hl7_msg_intf.h"
#include "hl7/hl7_object.h"

namespace qv {

class THL7ConvertORU_REF {
 public:
  // Called between the PID and the ORC; it may append segments.
  using THook = std::function<void(THL7Translator& Translator)>;

  // The first result of the text (message 0, patient group 0, order group
  // 0); load errors of the result model propagate.
  static void ConvertORUTextToREF(const std::string& Text, THL7Translator& Translator, const THook& Hook,
                                  bool StopAtSignature);
  // Appends the referral made from Result. With StopAtSignature an order
  // group's observations end before its "SIGNATURE_HEADER" observation. A
  // result without an order group raises the model's index error.
  static void ConvertORUToREF(const Ref<IMESSAGE_ORX>& Result, THL7Translator& Translator, const THook& Hook,
                              bool StopAtSignature);
};

}  // namespace qv
