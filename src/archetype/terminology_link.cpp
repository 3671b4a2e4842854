#include "archetype/terminology_link.h"

#include <mutex>
#include <stdexcept>

namespace qv {

Ref<ISMConcept> ISMConcept::GetChild(int32_t) { throw std::out_of_range("List index out of bounds"); }

namespace {

class TTerminologyStandIn : public TebInterfacedObject, public ITerminologyLink {
 public:
  bool IsLocalSnomedAvailable() override { return false; }
  bool IsSimpleQuery(const std::string&) override { return false; }
};

std::mutex g_lock;
TTerminologyProvider& Provider() {
  static TTerminologyProvider provider;
  return provider;
}

}  // namespace

Ref<ITerminologyLink> GetTerminologyLink() {
  TTerminologyProvider provider;
  {
    std::lock_guard<std::mutex> g(g_lock);
    provider = Provider();
  }
  return provider ? provider() : Ref<ITerminologyLink>(new TTerminologyStandIn);
}

void SetTerminologyProvider(TTerminologyProvider provider) {
  std::lock_guard<std::mutex> g(g_lock);
  Provider() = std::move(provider);
}

}  // namespace qv
