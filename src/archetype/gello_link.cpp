#include "archetype/gello_link.h"

#include <mutex>
#include <stdexcept>

#include "util/exception_factory.h"

namespace qv {

namespace {

class TOCLModelStandIn : public TebInterfacedObject, public IOCLModel {};

class TOCLSequenceStandIn : public TebInterfacedObject, public IOCLSequence {
 public:
  void AddElement(const Ref<IOCLAny>& value) override { items_.push_back(value); }
  int Count() override { return static_cast<int>(items_.size()); }
  Ref<IOCLAny> Element(int index) override { return items_.at(static_cast<size_t>(index)); }

 private:
  std::vector<Ref<IOCLAny>> items_;
};

// Without the GELLO libraries no rule can run: say so rather than answer.
class TGelloParserStandIn : public TebInterfacedObject, public IGelloParser {
 public:
  Ref<IOCLAny> ExecuteWithModel(const std::string&, const Ref<IOCLModel>&, const Ref<IOCLSequence>&) override {
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No GELLO parser is installed");
  }
};

std::mutex g_lock;
TGelloServices& Services() {
  static TGelloServices services;
  return services;
}

template <class F>
F Member(F TGelloServices::*member) {
  std::lock_guard<std::mutex> g(g_lock);
  return Services().*member;
}

}  // namespace

void SetGelloServices(TGelloServices services) {
  std::lock_guard<std::mutex> g(g_lock);
  Services() = std::move(services);
}

Ref<IGelloParser> NewGelloParser() {
  auto make = Member(&TGelloServices::NewGelloParser);
  return make ? make() : Ref<IGelloParser>(new TGelloParserStandIn);
}

Ref<IOCLModel> NewOCLModel() {
  auto make = Member(&TGelloServices::NewModel);
  return make ? make() : Ref<IOCLModel>(new TOCLModelStandIn);
}

Ref<IOCLSequence> NewOCLSequence() {
  auto make = Member(&TGelloServices::NewSequence);
  return make ? make() : Ref<IOCLSequence>(new TOCLSequenceStandIn);
}

}  // namespace qv
