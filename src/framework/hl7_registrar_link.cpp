#include "framework/hl7_registrar_link.h"

#include <filesystem>
#include <mutex>

#include "platform/app_paths.h"
#include "platform/text_case.h"

namespace qv {
namespace {

struct ProviderSlot {
  std::mutex lock;
  THL7RegistrarProvider provider;
  Ref<IHL7RegistrarLink> standIn;
};

ProviderSlot& Slot() {
  static ProviderSlot* slot = new ProviderSlot;  // asked from late finalisers too
  return *slot;
}

}  // namespace

std::string THL7RegistrarStandIn::GetApplicationName() {
  return AsciiUpper(std::filesystem::path(ProgramFileName()).stem().string());
}

Ref<IHL7RegistrarLink> GetHL7RegistrarLink() {
  THL7RegistrarProvider provider;
  {
    auto& s = Slot();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.provider) {
      if (!s.standIn) s.standIn = MakeRef<THL7RegistrarStandIn>();
      return s.standIn;
    }
    provider = s.provider;
  }
  // Called on a copy after the lock is released, so a provider that calls back into these
  // functions does not deadlock on the mutex.
  return provider();
}

void SetHL7RegistrarProvider(THL7RegistrarProvider provider) {
  auto& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  s.provider = std::move(provider);
}

}  // namespace qv
