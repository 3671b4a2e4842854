// One ADL parse at a time in the process: the builder and the scanners'
// interval flags are process-wide. A nested parse on the parsing thread is
// refused instead of deadlocking or corrupting the outer parse.
#pragma once

#include "platform/interfaced.h"

namespace qv {

class IParserGuard : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{88D56B53-DDC4-4CEB-8B04-046680E5710A}"};
  // Waits while another thread parses; "Parsing recursion is not allowed"
  // when this thread already holds the lock (which stays held).
  virtual void Lock() = 0;
  // "You do not have a lock on Parser!" when this thread holds none.
  virtual void Unlock() = 0;
};

Ref<IParserGuard> GetParserGuard();

// Holds the guard for a scope; the unlock runs on the exception path too.
class TParserLock {
 public:
  TParserLock() : guard_(GetParserGuard()) { guard_->Lock(); }
  ~TParserLock() { guard_->Unlock(); }
  TParserLock(const TParserLock&) = delete;
  TParserLock& operator=(const TParserLock&) = delete;

 private:
  Ref<IParserGuard> guard_;
};

}  // namespace qv
