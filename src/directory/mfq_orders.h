// The orders the server holds open for a patient (its possible orders), as
// RDT rows of a master-file reply, for the forms that let the user pick the
// order a result belongs to.
//
//   TMFQOrders query;
//   if (query.QueryPossibleOrders(pid, "DEFAULT"))
//     for (int i = query.GetFoundIndex(); i < query.GetHL7Decoder().GetSegmentCount(); ++i) ...
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"

namespace qv {

class TMFQOrders : public THL7Combo {
 public:
  // True when the reply holds an RDT; an error reply raises. The patient
  // may be nil (all open orders).
  bool QueryPossibleOrders(const Ref<IPID>& Patient, const std::string& ServerName);
  // The segment index of the first RDT of the last reply.
  int32_t GetFoundIndex() const { return foundIndex_; }

 private:
  int32_t foundIndex_ = -1;
};

}  // namespace qv
