#include "archetype/embedded_archetypes.h"

#include "platform/resources.h"

namespace qv {

namespace {

// In the order the library adds them.
const char* const kNames[] = {"CEN-PatientHistory.v1", "CEN-LegacyHistory.v1", "CEN-CDAI.v1"};

class TArchetypeFinder : public TebInterfacedObject, public IArchetypeFinder {
 public:
  bool FindArchetype(const std::string& name, std::string& text) override {
    text.clear();
    for (const char* known : kNames) {
      // Resources are found without regard to case; documents are not.
      if (name != known) continue;
      if (auto data = qv::FindResource("ARCHETYPE", known)) text.assign(data->data(), data->size());
      break;
    }
    return !text.empty();
  }

  void ListNames(std::vector<std::string>& names) override {
    for (const char* known : kNames) names.emplace_back(known);
  }
};

}  // namespace

Ref<IArchetypeFinder> CreateArchetypeFinder() { return Ref<IArchetypeFinder>(new TArchetypeFinder); }

}  // namespace qv
