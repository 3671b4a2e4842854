/*
 * Hands out result builders from a process-wide replaceable factory, guarded by a lock, or the
 * default builder when none is set.
 */
#include "forms/archetype_result_writer.h"

#include <mutex>

namespace qv {

namespace {

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

TResultBuilderFactory& Factory() {
  static TResultBuilderFactory factory;
  return factory;
}

}  // namespace

Ref<IHL7ResultBuilder> NewArchetypeResultBuilder(const Ref<IArchetypeCollection>& Collection, int32_t Options) {
  TResultBuilderFactory factory;
  {
    // The factory is copied under the lock and called after it is released, so it may itself call
    // SetResultBuilderFactory without deadlock.
    std::lock_guard<std::mutex> hold(FactoryLock());
    factory = Factory();
  }
  if (factory) return factory(Collection, Options);
  return MakeRef<THL7ResultBuilder>(Collection, 0, static_cast<uint8_t>(Options));
}

void SetResultBuilderFactory(TResultBuilderFactory NewFactory) {
  std::lock_guard<std::mutex> hold(FactoryLock());
  Factory() = std::move(NewFactory);
}

}  // namespace qv
