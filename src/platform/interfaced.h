// The object model every part of the system uses: intrusively counted objects
// held through interfaces, one smart pointer (Ref), weak back-references
// (WeakRef) and checked interface queries (Supports / As).
//
//   class IFoo : public virtual IInterface { public: virtual int Foo() = 0; };
//   class TFoo : public TebInterfacedObject, public IFoo { ... };
//   Ref<IFoo> foo = MakeRef<TFoo>();        // count 1, dies with the last Ref
//   Ref<IBar> bar = As<IBar>(foo);          // throws EIntfCastError if absent
//   WeakRef<IFoo> back = foo;               // never keeps the object alive
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace qv {

// An interface identity as the system writes it ("{6F7C1C21-...}"); kept with
// interfaces whose GUID appears in data or in the published tables.
struct TGUID {
  std::string_view text;
  constexpr bool operator==(const TGUID& o) const { return text == o.text; }
};

// A C++ type's name without namespace, as the class registry and the
// exception fields know it ("TArchetype", "invalid_argument").
std::string ClassNameOf(const std::type_info& type);

// Root of every class of the system: a virtual destructor and the class name.
class TObject {
 public:
  virtual ~TObject() = default;
  // The class name without namespace, as the class registry and the
  // exception fields know it.
  virtual std::string ClassName() const;
};

// The counting part of every interface. Interfaces derive from it virtually so
// that an object implementing several interfaces counts once.
class IInterface {
 public:
  static constexpr TGUID IID{"{00000000-0000-0000-C000-000000000046}"};
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  virtual ~IInterface() = default;
};

// Lets a holder of any interface reach the object behind it.
class IebObjectIdentity : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6F7C1C21-F527-11D2-8F2E-D8FD07C10000}"};
  virtual std::string GetClassName() const = 0;
  virtual TObject* GetObject() = 0;
};

// Raised when an object is asked for an interface it does not implement.
class EIntfCastError : public std::runtime_error {
 public:
  EIntfCastError() : std::runtime_error("unsupported interface in typecast") {}
};

class TebInterfacedObject;

namespace detail {
// Shared between an object and its weak references; outlives the object.
struct WeakBlock {
  std::atomic<int32_t> refs{1};  // the object's own hold plus one per WeakRef
  std::mutex lock;
  TebInterfacedObject* target = nullptr;
  void AddRef() { refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};
}  // namespace detail

// Reference-counted base. The count starts at 0; the first Ref takes it to 1.
// With a controller set, counting is delegated to the controller (aggregation).
class TebInterfacedObject : public TObject, public virtual IebObjectIdentity {
 public:
  TebInterfacedObject() = default;
  TebInterfacedObject(const TebInterfacedObject&) = delete;
  TebInterfacedObject& operator=(const TebInterfacedObject&) = delete;
  ~TebInterfacedObject() override;

  int32_t _AddRef() override;
  int32_t _Release() override;
  std::string GetClassName() const override { return ClassName(); }
  TObject* GetObject() override { return this; }

  IInterface* GetControllerRaw() const { return controller_; }
  // Stores the controller without counting it.
  void SetController(IInterface* controller) { controller_ = controller; }
  int32_t GetRefCount() const { return refcount_.load(std::memory_order_acquire); }

  // Used by WeakRef: a counted reference if the object is still alive.
  bool TryAddRefFromWeak();
  detail::WeakBlock* WeakBlockOf();

 private:
  std::atomic<int32_t> refcount_{0};
  IInterface* controller_ = nullptr;
  std::atomic<detail::WeakBlock*> weak_{nullptr};
};

// A counted component: starts with a count of 1, as its owner holds it.
class TInterfacedComponent : public TebInterfacedObject {
 public:
  TInterfacedComponent() { _AddRef(); }
};

// The one smart-pointer template.
template <class T>
class Ref {
 public:
  using element_type = T;
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  // Takes a new reference on p.
  Ref(T* p) noexcept : p_(p) { if (p_) Counted(p_)->_AddRef(); }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
  ~Ref() { reset(); }

  Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) Counted(p)->_Release();
  }
  // Gives up ownership without releasing.
  T* detach() noexcept { return std::exchange(p_, nullptr); }
  // Adopts a pointer whose reference the caller already holds.
  static Ref Adopt(T* p) noexcept { Ref r; r.p_ = p; return r; }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return Identity(a.p_) == Identity(b.p_); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  static IInterface* Counted(T* p) noexcept {
    if constexpr (std::is_base_of_v<IInterface, T>) return static_cast<IInterface*>(p);
    else return dynamic_cast<IInterface*>(p);
  }
  static const void* Identity(T* p) noexcept { return p ? dynamic_cast<const void*>(Counted(p)) : nullptr; }
  T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> MakeRef(A&&... args) {
  return Ref<T>(new T(std::forward<A>(args)...));
}

// The checked interface query: empty when the object lacks the interface.
template <class T, class U>
Ref<T> Supports(const Ref<U>& from) {
  if (!from) return {};
  return Ref<T>(dynamic_cast<T*>(from.get()));
}
template <class T, class U>
Ref<T> Supports(U* from) {
  if (!from) return {};
  return Ref<T>(dynamic_cast<T*>(from));
}
// As Supports, but a refusal raises "unsupported interface in typecast".
// An empty source gives an empty result, as a cast of nil does.
template <class T, class U>
Ref<T> As(const Ref<U>& from) {
  if (!from) return {};
  T* p = dynamic_cast<T*>(from.get());
  if (!p) throw EIntfCastError();
  return Ref<T>(p);
}

// The object behind an interface, as the class it is (or null).
template <class C, class U>
C* ObjectOf(const Ref<U>& from) {
  return from ? dynamic_cast<C*>(from.get()) : nullptr;
}

// A non-owning reference that knows when its object has died. Used for
// back-references (node to collection, segment cache to segment) that would
// otherwise form cycles.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(const Ref<T>& r) { Assign(r.get()); }
  WeakRef(T* p) { Assign(p); }
  WeakRef(const WeakRef& o) : block_(o.block_), p_(o.p_) { if (block_) block_->AddRef(); }
  WeakRef& operator=(WeakRef o) { std::swap(block_, o.block_); std::swap(p_, o.p_); return *this; }
  ~WeakRef() { if (block_) block_->Release(); }

  // A counted reference while the object lives, empty afterwards.
  Ref<T> Lock() const {
    if (!block_) return {};
    std::lock_guard<std::mutex> g(block_->lock);
    if (!block_->target || !block_->target->TryAddRefFromWeak()) return {};
    return Ref<T>::Adopt(p_);
  }
  bool Expired() const { return !Lock(); }
  void reset() { WeakRef().swap(*this); }
  void swap(WeakRef& o) { std::swap(block_, o.block_); std::swap(p_, o.p_); }

 private:
  void Assign(T* p) {
    if (!p) return;
    auto* obj = dynamic_cast<TebInterfacedObject*>(static_cast<IInterface*>(p));
    if (!obj) throw EIntfCastError();
    block_ = obj->WeakBlockOf();
    block_->AddRef();
    p_ = p;
  }
  detail::WeakBlock* block_ = nullptr;
  T* p_ = nullptr;
};

}  // namespace qv
