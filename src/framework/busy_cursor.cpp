#include "framework/busy_cursor.h"

#include <mutex>

namespace qv {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

std::function<Ref<IInterface>()>& Factory() {
  static std::function<Ref<IInterface>()> f;
  return f;
}

}  // namespace

void SetBusyCursorFactory(std::function<Ref<IInterface>()> factory) {
  std::lock_guard<std::mutex> g(Lock());
  Factory() = std::move(factory);
}

Ref<IInterface> BusyCursor() {
  std::function<Ref<IInterface>()> f;
  {
    std::lock_guard<std::mutex> g(Lock());
    f = Factory();
  }
  return f ? f() : nullptr;
}

}  // namespace qv
