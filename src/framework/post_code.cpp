#include "framework/post_code.h"

#include <mutex>
#include <stdexcept>

#include "framework/busy_cursor.h"
#include "framework/framework.h"
#include "framework/registrar.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

const TClassRegistration<TebPostCode> registration("TebPostCode");
const bool registered = [] {
  Registrar().RegisterImplementation("IPostCode", "TebPostCode", "ANY", ckInterfacedObject);
  return true;
}();

std::mutex& CallerLock() {
  static std::mutex m;
  return m;
}

TRemoteProcedureCaller& Caller() {
  static TRemoteProcedureCaller c;
  return c;
}

// A list receives a column's text as its lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    start = end + 1;
  }
  return out;
}

std::string Column(const TRemoteRows& rows, size_t column) {
  if (rows.empty() || rows[0].size() <= column) throw std::runtime_error("The reply holds no result row");
  return rows[0][column];
}

// One call; an error is logged and answers false.
bool Ask(const std::string& procedure, std::vector<std::pair<std::string, std::string>> parameters,
         const std::function<void(const TRemoteRows&)>& read) {
  try {
    const TRemoteRows rows = CallRemoteProcedure({"Z01", "IPOSTCODE", procedure, std::move(parameters), "DEFAULT"});
    read(rows);
    return true;
  } catch (const std::exception& e) {
    try {
      GetFramework()->GetLog()->LogException(e);
    } catch (...) {
    }
    return false;
  }
}

// The busy cursor while a look-up waits.
struct TBusy {
  TBusy() : cursor(BusyCursor()) { (void)registered; }
  Ref<IInterface> cursor;
};

}  // namespace

void SetRemoteProcedureCall(TRemoteProcedureCaller caller) {
  std::lock_guard<std::mutex> g(CallerLock());
  Caller() = std::move(caller);
}

TRemoteRows CallRemoteProcedure(const TRemoteProcedureCall& call) {
  TRemoteProcedureCaller caller;
  {
    std::lock_guard<std::mutex> g(CallerLock());
    caller = Caller();
  }
  if (!caller) throw std::runtime_error("No messaging server available");
  return caller(call);
}

void TebPostCode::GetPostCode(const std::string& country, const std::string& state, const std::string& city,
                              std::string& postcode) {
  TBusy busy;
  postcode.clear();
  Ask("GetPostCode", {{"Country", country}, {"TheState", state}, {"City", city}},
      [&](const TRemoteRows& r) { postcode = Column(r, 0); });
}

bool TebPostCode::GetLocation(const std::string& country, const std::string& postalCode, std::string& state,
                              std::vector<std::string>& cities) {
  TBusy busy;
  state.clear();
  cities.clear();
  // The state goes out after it was cleared: always empty.
  Ask("GetLocation", {{"Country", country}, {"Postal_Code", postalCode}, {"TheState", state}},
      [&](const TRemoteRows& r) {
        state = Column(r, 0);
        cities = Lines(Column(r, 1));
      });
  return !state.empty();
}

bool TebPostCode::GetPostcodesForCity(const std::string& country, const std::string& city,
                                      std::vector<std::string>& first, std::vector<std::string>& second) {
  TBusy busy;
  first.clear();
  second.clear();
  Ask("GetPostcodesforCity", {{"Country", country}, {"City", city}}, [&](const TRemoteRows& r) {
    first = Lines(Column(r, 0));
    second = Lines(Column(r, 1));
  });
  return !second.empty();
}

bool TebPostCode::GetCityStateForPostcode(const std::string& postcode, std::string& city, std::string& state) {
  TBusy busy;
  city.clear();
  state.clear();
  Ask("GetCityStateForPostcode", {{"PostalCode", postcode}}, [&](const TRemoteRows& r) {
    city = Column(r, 0);
    state = Column(r, 1);
  });
  return !city.empty() && !state.empty();
}

void TebPostCode::GetMatchingCities(const std::string& country, const std::string& state,
                                    const std::string& cityFilter, std::vector<std::string>& cities) {
  TBusy busy;
  cities.clear();
  Ask("GetMatchingCities", {{"Country", country}, {"State", state}, {"CityFilter", cityFilter}},
      [&](const TRemoteRows& r) { cities = Lines(Column(r, 0)); });
}

}  // namespace qv
