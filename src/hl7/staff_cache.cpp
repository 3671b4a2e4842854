/*
 * Keeps one process-wide cache reference behind a mutex; lookups take their own reference through
 * GetSTFCache and run outside the lock.
 */
#include "hl7/staff_cache.h"

#include <mutex>

namespace qv {

namespace {

class TEmptySTFCache : public TebInterfacedObject, public ISTFCache {
 public:
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return {}; }
};

std::mutex g_cacheLock;

Ref<ISTFCache>& InstalledCache() {
  static Ref<ISTFCache> cache;
  return cache;
}

}  // namespace

Ref<ISTFCache> GetSTFCache() {
  std::lock_guard<std::mutex> guard(g_cacheLock);
  Ref<ISTFCache>& cache = InstalledCache();
  // Covers first use as well as a SetSTFCache with an empty Ref, so callers need no null check.
  if (!cache) cache = MakeRef<TEmptySTFCache>();
  return cache;
}

Ref<ISTF> FindStaffSegment(std::string_view ProviderID) {
  const Ref<ISTFRecord> record = GetSTFCache()->FindByIdentifier(ProviderID, "UPIN");
  return record ? record->GetSegment() : Ref<ISTF>();
}

void SetSTFCache(Ref<ISTFCache> cache) {
  std::lock_guard<std::mutex> guard(g_cacheLock);
  InstalledCache() = std::move(cache);
}

}  // namespace qv
