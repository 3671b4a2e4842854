// The editing model's list of a patient's open orders, filled from the
// server's possible-orders reply: one order per RDT row.
#pragma once

#include "editing/model_services.h"

namespace qv {

// An order from one row: column 1 the entity identifier, 2 to 4 its
// namespace, universal ID and type, 5 to 7 the service's identifier, text
// and coding system, 8 the description (column 0 is not read). Shown as the
// service's text, ":", and the display name of the order's namespace.
TOrderNumber OrderNumberFromRDT(const Ref<IRDT>& rdt);

// Adds the patient's possible orders from "DEFAULT" after those the list
// holds; false, the list as it was, when the reply has no RDT.
bool FetchOrderNumbers(const Ref<IPID>& pid, IOrderNumberList& list);

}  // namespace qv
