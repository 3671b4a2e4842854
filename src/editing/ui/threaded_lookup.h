// The look-up service that runs master-file queries and fetches HL7 tables
// off the user-interface thread, then tells its caller (on that thread)
// through ISigClient that the reply or the table has arrived. The
// directories install the real service; until then the stand-in takes
// every request and answers nothing.
#pragma once

#include <string>

#include "framework/signal_server.h"

namespace qv {

class IThreadedLookup : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4B2F0042-ACFB-4A85-BFEE-272B47163346}"};
  virtual void SendQuery(ISigClient* caller, const std::string& query, bool flag) = 0;
  // The caller's reply; false when none has arrived.
  virtual bool TakeResponse(ISigClient* caller, std::string& reply) = 0;
  // The table is fetched into the HL7 look-up tables.
  virtual void FetchTable(ISigClient* caller, int table) = 0;
  // A caller that goes away is told nothing more.
  virtual void Withdraw(ISigClient* caller) = 0;
};

Ref<IThreadedLookup> GetThreadedLookup();
// Installs the service; an empty Ref puts the stand-in back. Answers the
// one before.
Ref<IThreadedLookup> SetThreadedLookup(Ref<IThreadedLookup> lookup);

}  // namespace qv
