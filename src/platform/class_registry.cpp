/*
 * Maps class names to factories, with a deque holding the entries in order and a hash map from
 * upper-cased name to position. One mutex guards both, and they must grow together.
 */
#include "platform/class_registry.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/text_case.h"

namespace qv {
namespace {

struct Registry {
  std::mutex lock;
  std::deque<TClassEntry> entries;  // never erased: FindClass hands out pointers
  std::unordered_map<std::string, size_t> byUpperName;
};

Registry& TheRegistry() {
  static Registry* r = new Registry;  // lives to the end: classes are looked up in late finalisers
  return *r;
}

}  // namespace

void RegisterClass(std::string_view name, TClassFactory create) {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  auto key = AsciiUpper(name);
  if (r.byUpperName.count(key)) return;
  // The index is taken before the push, so it is the place the new entry is about to get. After
  // "THL7PID", a later "thl7pid" yields the same key and returns above.
  r.byUpperName.emplace(std::move(key), r.entries.size());
  r.entries.push_back({std::string(name), std::move(create)});
}

const TClassEntry* FindClass(std::string_view name) {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.byUpperName.find(AsciiUpper(name));
  return it == r.byUpperName.end() ? nullptr : &r.entries[it->second];
}

TObject* CreateObjectByClassName(std::string_view name) {
  const TClassEntry* e = FindClass(name);
  // The factory runs after FindClass has released the lock, so a constructor may itself use the
  // registry; the mutex is not recursive.
  return e ? e->create() : nullptr;
}

TObject* CreateRegisteredObject(std::string_view name) {
  const TClassEntry* e = FindClass(name);
  if (!e) throw EClassNotFound(name);
  return e->create();
}

std::vector<std::string> RegisteredClassNames() {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  std::vector<std::string> names;
  names.reserve(r.entries.size());
  for (auto& e : r.entries) names.push_back(e.name);
  return names;
}

}  // namespace qv
