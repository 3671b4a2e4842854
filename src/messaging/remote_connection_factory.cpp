/*
 * Hands out one shared factory, made on first use, whose lookup runs a fresh master-file query for
 * each call and keeps no state between calls.
 */
#include "messaging/remote_connection_factory.h"

#include "directory/mfq_create.h"
#include "hl7/hl7_combo_base.h"

namespace qv {
namespace {

class TRemoteConnectionFactory : public TebInterfacedObject, public IRemoteConnectionFactory {
 public:
  void GetRoutingRecord(const Ref<IHL7HD>& facility, Ref<IZDL>& zdl) override {
    // Cleared first, so a null facility or a negative index leaves nil.
    zdl = nullptr;
    if (!facility) return;
    TMFQCreate query;
    const int32_t at = query.QueryRouteForPractice(facility, "DEFAULT");
    // A copy that outlives the query and its reply.
    if (at >= 0) zdl = As<IZDL>(THL7ComboBase::NewSegment("ZDL", query.GetHL7Decoder().GetSegment(at)));
  }
};

}  // namespace

Ref<IRemoteConnectionFactory> GetRemoteConnectionFactory() {
  static const Ref<IRemoteConnectionFactory> factory = MakeRef<TRemoteConnectionFactory>();
  return factory;
}

}  // namespace qv
