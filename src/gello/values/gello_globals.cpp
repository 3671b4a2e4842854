/*
 * Builds one set of constant GELLO values on first demand and hands out that same set until it is
 * cleared. Shared() owns the object, while g_made mirrors its address so that later calls can skip
 * g_lock. Creation and clearing both change the pair under that lock.
 */
#include "gello/values/gello_globals.h"

#include <atomic>
#include <mutex>

#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {

namespace {

class TGelloGlobals : public TebInterfacedObject, public IGelloGlobals {
 public:
  TGelloGlobals()
      : false_(new TOCLBoolean(TOCLBool::oclFalse)),
        true_(new TOCLBoolean(TOCLBool::oclTrue)),
        unknown_(new TOCLBoolean(TOCLBool::oclUnknown)),
        null_(new TOCLNull()),
        empty_(new TOCLString()),
        codeSystem_(new TOCLString("SNOMED-CT")),
        zero_(new TOCLInteger(0.0)) {}

  Ref<IOCLBoolean> False() override { return false_; }
  Ref<IOCLBoolean> True() override { return true_; }
  Ref<IOCLAny> Null() override { return null_; }
  Ref<IOCLBoolean> Unknown() override { return unknown_; }
  Ref<IOCLString> EmptyString() override { return empty_; }
  Ref<IOCLString> DefaultCodeSystem() override { return codeSystem_; }
  Ref<IOCLBoolean> BooleanOf(bool value) override { return value ? true_ : false_; }
  // Any value other than oclFalse and oclTrue yields Unknown.
  Ref<IOCLBoolean> FromOCLBool(TOCLBool value) override {
    switch (value) {
      case TOCLBool::oclFalse: return false_;
      case TOCLBool::oclTrue: return true_;
      default: return unknown_;
    }
  }
  Ref<IOCLInteger> Zero() override { return zero_; }

 private:
  Ref<IOCLBoolean> false_, true_, unknown_;
  Ref<IOCLAny> null_;
  Ref<IOCLString> empty_, codeSystem_;
  Ref<IOCLInteger> zero_;
};

std::mutex g_lock;
Ref<IGelloGlobals>& Shared() {
  static Ref<IGelloGlobals> shared;
  return shared;
}
// The shared object once made: evaluation asks for it per element, so the
// usual call takes no lock.
std::atomic<IGelloGlobals*> g_made{nullptr};

}  // namespace

Ref<IGelloGlobals> GetGelloGlobals() {
  // The acquire pairs with the release store below, so a thread that sees the pointer also sees
  // the constructed values.
  if (IGelloGlobals* made = g_made.load(std::memory_order_acquire)) return Ref<IGelloGlobals>(made);
  std::lock_guard<std::mutex> g(g_lock);
  Ref<IGelloGlobals>& s = Shared();
  // Tested again under the lock: of two threads that both found g_made null, the second reuses the
  // first one's object.
  if (!s) s = Ref<IGelloGlobals>(new TGelloGlobals());
  g_made.store(s.get(), std::memory_order_release);
  return s;
}

IGelloGlobals* GelloGlobalsHeld() {
  if (IGelloGlobals* made = g_made.load(std::memory_order_acquire)) return made;
  return GetGelloGlobals().get();  // Shared() holds it
}

void ClearGelloGlobals() {
  // Declared before the guard, so it is destroyed after the unlock; value destructors that this
  // triggers do not run while g_lock, which is not recursive, is held.
  Ref<IGelloGlobals> gone;
  std::lock_guard<std::mutex> g(g_lock);
  g_made.store(nullptr, std::memory_order_release);
  gone = std::move(Shared());
  Shared() = nullptr;
}

}  // namespace qv
