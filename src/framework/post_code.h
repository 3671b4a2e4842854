// Postcode, city and state look-ups on the messaging server: each question is
// one remote procedure call (event "Z01", query tag "IPOSTCODE") to the server
// configuration "DEFAULT", answered by the first result row. Errors are
// logged and reported as failure, never raised.
//
//   Ref<IPostCode> pc = As<IPostCode>(Registrar().GetRegisteredObject("IPostCode", "ANY", true));
//   std::string city, state;
//   if (pc->GetCityStateForPostcode("2000", city, state)) ...
//
// The remote call is the messaging client's; that library installs it with
// SetRemoteProcedureCall. Until it does, every call fails with "No messaging
// server available".
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/services.h"
#include "platform/interfaced.h"

namespace qv {

// One remote procedure call and its answer.
struct TRemoteProcedureCall {
  std::string Event;      // "Z01"
  std::string QueryTag;   // the interface name
  std::string Procedure;  // e.g. "GetPostCode"
  std::vector<std::pair<std::string, std::string>> Parameters;
  std::string Server;  // the server configuration
};
using TRemoteRows = std::vector<std::vector<std::string>>;
using TRemoteProcedureCaller = std::function<TRemoteRows(const TRemoteProcedureCall&)>;
// An empty caller brings the stand-in back.
void SetRemoteProcedureCall(TRemoteProcedureCaller caller);
TRemoteRows CallRemoteProcedure(const TRemoteProcedureCall& call);

class TebPostCode : public TebInterfacedObject, public IPostCode {
 public:
  void GetPostCode(const std::string& country, const std::string& state, const std::string& city,
                   std::string& postcode) override;
  bool GetLocation(const std::string& country, const std::string& postalCode, std::string& state,
                   std::vector<std::string>& cities) override;
  bool GetPostcodesForCity(const std::string& country, const std::string& city, std::vector<std::string>& first,
                           std::vector<std::string>& second) override;
  bool GetCityStateForPostcode(const std::string& postcode, std::string& city, std::string& state) override;
  void Lock() override {}
  void Unlock() override {}
  void GetMatchingCities(const std::string& country, const std::string& state, const std::string& cityFilter,
                         std::vector<std::string>& cities) override;
};

}  // namespace qv
