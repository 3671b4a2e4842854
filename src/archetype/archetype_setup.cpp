/*
 * Keeps one reader for the whole process behind a mutex; a lookup copies it under the lock and
 * calls the copy unlocked, so a slow reader blocks nobody.
 */
#include "archetype/archetype_setup.h"

#include <mutex>

namespace qv {

namespace {
std::mutex g_lock;
TArchetypeSetupReader& Reader() {
  // Built on first use, because a reader may be installed while other files' statics are still
  // being initialised.
  static TArchetypeSetupReader reader;
  return reader;
}
}  // namespace

void SetArchetypeSetupReader(TArchetypeSetupReader reader) {
  std::lock_guard<std::mutex> g(g_lock);
  Reader() = std::move(reader);
}

bool ArchetypeSetupBool(std::string_view key, bool defaultValue) {
  TArchetypeSetupReader reader;
  {
    std::lock_guard<std::mutex> g(g_lock);
    reader = Reader();
  }
  return reader ? reader(key, defaultValue) : defaultValue;
}

}  // namespace qv
