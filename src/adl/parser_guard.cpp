/*
 * Serialises parsing through one recursive critical section and a list of the threads that hold
 * it. The section alone would let the same thread in twice; the list is what turns a nested Lock
 * into an exception.
 */
#include "adl/parser_guard.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include "util/sync_objects.h"

namespace qv {
namespace {

TMclCriticalSection& ParseLock() {
  static TMclCriticalSection cs;
  return cs;
}

class TParserGuard : public TebInterfacedObject, public IParserGuard {
 public:
  void Lock() override {
    ParseLock().Enter();
    auto me = std::this_thread::get_id();
    if (std::find(holders_.begin(), holders_.end(), me) != holders_.end()) {
      ParseLock().Leave();
      throw std::runtime_error("Parsing recursion is not allowed");
    }
    holders_.push_back(me);
  }
  void Unlock() override {
    ParseLock().Enter();
    auto it = std::find(holders_.begin(), holders_.end(), std::this_thread::get_id());
    if (it == holders_.end()) {
      ParseLock().Leave();
      throw std::runtime_error("You do not have a lock on Parser!");
    }
    holders_.erase(it);
    // Two leaves: one for the Enter above, one for the Enter that Lock kept open.
    ParseLock().Leave();
    ParseLock().Leave();
  }

 private:
  std::vector<std::thread::id> holders_;
};

}  // namespace

Ref<IParserGuard> GetParserGuard() {
  // A function-local static is created once under the compiler's own lock.
  static Ref<IParserGuard> guard = MakeRef<TParserGuard>();
  return guard;
}

}  // namespace qv
