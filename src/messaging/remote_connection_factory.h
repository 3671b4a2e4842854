// The process's remote connection factory: what the forms ask of the
// servers beyond one message, here a facility's routing record.
//
//   Ref<IZDL> zdl;
//   GetRemoteConnectionFactory()->GetRoutingRecord(facility, zdl);  // nil: none
#pragma once

#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class IRemoteConnectionFactory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5C2E8A41-93B7-4F06-8D1A-7E4B2C90F3D5}"};
  // The facility's routing record from the server "DEFAULT" by a master-file
  // query; nil when the server has none. Its providers are ZDL field 10.
  virtual void GetRoutingRecord(const Ref<IHL7HD>& facility, Ref<IZDL>& zdl) = 0;
};

Ref<IRemoteConnectionFactory> GetRemoteConnectionFactory();

}  // namespace qv
