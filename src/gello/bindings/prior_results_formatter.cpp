/*
 * Hands out prior-results formatters through one process-wide maker, falling back to an object
 * whose operations raise when no maker is set. Asking for a formatter and replacing the maker take
 * the same lock, so the two may happen on different threads.
 */
#include "gello/bindings/prior_results_formatter.h"

#include <mutex>

#include "util/exception_factory.h"

namespace qv {

namespace {

class TFormatterStandIn : public TebInterfacedObject, public IHL7SeriesFormatter {
 public:
  void FormatPriorResultsOfCodes(const Ref<IOCLPatient>&, const Ref<IOCLCollection>&, std::string&,
                                 const std::string&, int32_t) override {
    Refuse();
  }
  void FormatObservations(const Ref<IOCLCollection>&, std::string&) override { Refuse(); }
  void FormatPriorResults(const Ref<IPID>&, const Ref<IHL7CEList>&, std::string&, const std::string&,
                          const std::string&, int32_t) override {
    Refuse();
  }

 private:
  // Raises before anything is assigned, so the caller's text keeps its earlier content.
  [[noreturn]] void Refuse() {
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No prior-results formatter is installed");
  }
};

std::mutex g_lock;
// Built on first use, so a maker installed during another unit's static initialisation finds it
// constructed. Callers hold g_lock while they use the reference.
std::function<Ref<IHL7SeriesFormatter>()>& Maker() {
  static std::function<Ref<IHL7SeriesFormatter>()> maker;
  return maker;
}

}  // namespace

Ref<IHL7SeriesFormatter> CreateSeriesFormatter() {
  // The maker is copied under the lock but called after its release, so a maker that itself
  // installs another one does not block on the mutex.
  std::function<Ref<IHL7SeriesFormatter>()> make;
  {
    std::lock_guard<std::mutex> g(g_lock);
    make = Maker();
  }
  return make ? make() : Ref<IHL7SeriesFormatter>(new TFormatterStandIn());
}

void SetSeriesFormatterMaker(std::function<Ref<IHL7SeriesFormatter>()> maker) {
  std::lock_guard<std::mutex> g(g_lock);
  Maker() = std::move(maker);
}

}  // namespace qv
