// Doctors and a result for the printing tests.
#pragma once

#include <string>

#include "hl7/hl7_values.h"
#include "processing/orx_handler.h"

namespace qv::test {

inline Ref<IHL7XCN> Doctor(const std::string& id, const std::string& family, const std::string& given) {
  auto d = MakeRef<TDefaultXCN>();
  d->SetIDNumber(id);
  d->SetFamilyName(family);
  d->SetGivenName(given);
  return d;
}

// The first order group of a result made of the segments after a fixed MSH;
// the handler holds the message.
inline Ref<IMESSAGE_ORX> Result(Ref<IORXHandler>& handler, const std::string& pid, const std::string& obr,
                                const std::string& rest = "OBX|1|ST|X^Y||v") {
  handler = CreateORXHandler("MSH|^~\\&|LAB|FAC|QV|QV|20240101120000||ORU^R01|1|P|2.3.1\r" + pid + "\r" + obr + "\r" +
                             rest + "\r");
  return handler->SelectResult(0, 0, 0);
}

}  // namespace qv::test
