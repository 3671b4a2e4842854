#include "gello/bindings/prior_results_formatter.h"

#include <mutex>

#include "util/exception_factory.h"

namespace qv {

namespace {

class TFormatterStandIn : public TebInterfacedObject, public IPriorResultsFormatter {
 public:
  void CumulativeText(const Ref<IOCLPatient>&, const Ref<IOCLCollection>&, std::string&, const std::string&,
                      int32_t) override {
    Refuse();
  }
  void ObservationsText(const Ref<IOCLCollection>&, std::string&) override { Refuse(); }

 private:
  [[noreturn]] void Refuse() {
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No prior-results formatter is installed");
  }
};

std::mutex g_lock;
std::function<Ref<IPriorResultsFormatter>()>& Maker() {
  static std::function<Ref<IPriorResultsFormatter>()> maker;
  return maker;
}

}  // namespace

Ref<IPriorResultsFormatter> CreateSeriesFormatter() {
  std::function<Ref<IPriorResultsFormatter>()> make;
  {
    std::lock_guard<std::mutex> g(g_lock);
    make = Maker();
  }
  return make ? make() : Ref<IPriorResultsFormatter>(new TFormatterStandIn());
}

void SetSeriesFormatterMaker(std::function<Ref<IPriorResultsFormatter>()> maker) {
  std::lock_guard<std::mutex> g(g_lock);
  Maker() = std::move(maker);
}

}  // namespace qv
