/*
 * Runs the possible-orders query for a patient and turns the RDT rows of its reply into entries of
 * the caller's list. The fetch walks the decoded reply, and the row conversion builds the
 * identifier, service and display text.
 */
#include "directory/ui/order_numbers.h"

#include "directory/mfq_orders.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"

namespace qv {

TOrderNumber OrderNumberFromRDT(const Ref<IRDT>& rdt) {
  Assert(rdt != nullptr, "Nil RDT for an order number");
  TOrderNumber order;
  // One object serves twice: as the order's EI, and below as the HD whose display name ends the
  // text.
  auto id = MakeRef<TDefaultEI>(rdt->GetColumnValue(1), rdt->GetColumnValue(2), rdt->GetColumnValue(3),
                                rdt->GetColumnValue(4));
  order.ID = Ref<IHL7EI>(id.get());
  auto service = MakeRef<TDefaultCE>();
  service->SetIdentifier(rdt->GetColumnValue(5));
  service->SetText(rdt->GetColumnValue(6));
  service->SetNameOfCodingSystem(rdt->GetColumnValue(7));
  order.Service = Ref<IHL7CE>(service.get());
  order.Description = rdt->GetColumnValue(8);
  order.DisplayText = CEToDisplayText(order.Service, false, false) + ":" +
                      GetHL7Registrar()->GetHDDisplayText(Ref<IHL7HD>(id.get()), true);
  return order;
}

bool FetchOrderNumbers(const Ref<IPID>& pid, IOrderNumberList& list) {
  TMFQOrders query;
  if (!query.QueryPossibleOrders(pid, "DEFAULT")) return false;
  THL7MsgTranslator& t = query.GetHL7Decoder();
  // Starts at the index the query found; segments that are not RDT give a null reference and are
  // skipped.
  for (int32_t i = query.GetFoundIndex(), n = t.GetSegmentCount(); i < n; ++i)
    if (Ref<IRDT> rdt = Supports<IRDT>(t.GetSegment(i))) list.Add(OrderNumberFromRDT(rdt));
  return true;
}

}  // namespace qv
