/*
 * Keeps a process-wide table of callbacks under a mutex and passes each change of rights to the
 * registrar first, then to the callbacks in ascending id order.
 */
#include "framework/security_notice.h"

#include <map>
#include <mutex>
#include <vector>

#include "framework/registrar.h"

namespace qv {
namespace {

struct Listeners {
  std::mutex lock;
  int next = 1;
  std::map<int, TSecurityListener> byId;
};
Listeners& All() {
  static Listeners l;
  return l;
}

}  // namespace

int AddSecurityListener(TSecurityListener listener) {
  Listeners& l = All();
  std::lock_guard<std::mutex> g(l.lock);
  const int id = l.next++;
  l.byId.emplace(id, std::move(listener));
  return id;
}

void RemoveSecurityListener(int id) {
  Listeners& l = All();
  std::lock_guard<std::mutex> g(l.lock);
  // An unknown id erases nothing. A broadcast that has already taken its copy still calls the
  // removed listener.
  l.byId.erase(id);
}

void BroadcastUserSecurity(int32_t rights) {
  Registrar().BroadcastSecurity(2026, rights, 0);
  std::vector<TSecurityListener> copy;
  {
    Listeners& l = All();
    std::lock_guard<std::mutex> g(l.lock);
    for (auto& [id, f] : l.byId) copy.push_back(f);
  }
  // Called outside the lock: a listener may add or remove listeners.
  for (auto& f : copy) f(rights);
}

}  // namespace qv
