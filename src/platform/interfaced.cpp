#include "platform/interfaced.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace qv {

std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  // Drop namespaces and template arguments' qualification at the front.
  auto angle = full.find('<');
  auto colon = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

TebInterfacedObject::~TebInterfacedObject() {
  // An object destroyed without going through _Release (on the stack, or by
  // its owner) must still tell its weak references.
  if (auto* block = weak_.load(std::memory_order_acquire)) {
    {
      std::lock_guard<std::mutex> g(block->lock);
      block->target = nullptr;
    }
    block->Release();
  }
}

int32_t TebInterfacedObject::_AddRef() {
  if (controller_) return controller_->_AddRef();
  return refcount_.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TebInterfacedObject::_Release() {
  if (controller_) return controller_->_Release();
  // The last reference: no other holder is left to count the object up (a
  // weak reference could, hence only without one), so the atomic update is
  // skipped, as libstdc++'s shared_ptr does. Short-lived values are made and
  // dropped by the million.
  int32_t n;
  if (refcount_.load(std::memory_order_acquire) == 1 && !weak_.load(std::memory_order_acquire)) {
    refcount_.store(0, std::memory_order_relaxed);
    n = 0;
  } else {
    n = refcount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  }
  if (n == 0) {
    if (auto* block = weak_.load(std::memory_order_acquire)) {
      std::lock_guard<std::mutex> g(block->lock);
      block->target = nullptr;
    }
    delete this;
  }
  return n;
}

bool TebInterfacedObject::TryAddRefFromWeak() {
  if (controller_) {
    controller_->_AddRef();
    return true;
  }
  int32_t n = refcount_.load(std::memory_order_acquire);
  while (n > 0) {
    if (refcount_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

detail::WeakBlock* TebInterfacedObject::WeakBlockOf() {
  auto* block = weak_.load(std::memory_order_acquire);
  if (block) return block;
  auto* fresh = new detail::WeakBlock;
  fresh->target = this;
  if (weak_.compare_exchange_strong(block, fresh, std::memory_order_acq_rel)) return fresh;
  delete fresh;
  return block;
}

}  // namespace qv
