// The holder of the engine's use-counted objects (lexemes, stack elements):
// each holder owns one use; whoever drops the last use frees the object.
#pragma once

#include <utility>

namespace qv {

template <class T>
class SSRef {
 public:
  SSRef() noexcept = default;
  SSRef(std::nullptr_t) noexcept {}
  // Takes a use of p.
  SSRef(T* p) : p_(p) { if (p_) p_->RefInc(); }
  SSRef(const SSRef& o) : SSRef(o.p_) {}
  SSRef(SSRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  SSRef(const SSRef<U>& o) : SSRef(static_cast<T*>(o.get())) {}
  template <class U>
  SSRef(SSRef<U>&& o) noexcept : p_(static_cast<T*>(o.release())) {}
  // The test is here so that a holder known to be empty costs nothing.
  ~SSRef() {
    if (p_) reset();
  }
  SSRef& operator=(SSRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  // A class with a static SSDispose frees its own objects (it may keep them
  // for reuse).
  void reset() {
    if (T* p = std::exchange(p_, nullptr))
      if (p->RefDec()) {
        if constexpr (requires { T::SSDispose(p); })
          T::SSDispose(p);
        else
          delete p;
      }
  }
  // Gives up the use without dropping it.
  T* release() noexcept { return std::exchange(p_, nullptr); }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace qv
