#include "archetype/terminology_link.h"

#include <mutex>
#include <stdexcept>

namespace qv {

Ref<ISMConcept> ISMConcept::GetChild(int32_t) { throw std::out_of_range("List index out of bounds"); }

// A concept that only names a choice keeps no children and has no canonical
// form: asking for them is asking for an interface it lacks.
int32_t ISMConcept::AddChild(const Ref<ISMConcept>&) { throw EIntfCastError(); }
Ref<IsmCanonicalList> ISMConcept::CanonicalForm() { throw EIntfCastError(); }

std::string ISMConcept::GetDescription(int32_t descriptionType) {
  if (descriptionType == 0 || descriptionType == 1) return Text();
  if (descriptionType == 3) return FullySpecifiedName();
  return {};
}

int32_t ISMConcept::ChildIndex(const std::string& conceptId) {
  if (isLeaf()) return -1;
  for (int32_t i = 0, n = ChildCount(); i < n; ++i)
    if (Child(i)->Identifier() == conceptId) return i;
  return -1;
}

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
