#include "framework/registrar.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>

#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

namespace {

std::string_view QualifierPart(std::string_view row) { return row.substr(0, row.find('=')); }

}  // namespace

// The unit's process-wide state. It is never destroyed, so that a late
// caller finds a live lock and a clear "no registrar" state instead of freed
// memory; the finaliser below releases what it holds when the process ends.
struct RegistrarUnit {
  std::recursive_mutex lock;
  TebRegistrar* registrar = nullptr;
  Ref<IInterface> framework;
  bool frameworkShutDown = false;

  // The creation event: a release pulses it so that waiting threads retry;
  // with nobody waiting a release takes no lock.
  std::mutex eventLock;
  std::condition_variable event;
  uint64_t pulses = 0;
  std::atomic<int32_t> waiters{0};

  RegistrarUnit() { registrar = new TebRegistrar; }

  void Finalise() {
    Ref<IInterface> fw;
    {
      std::lock_guard<std::recursive_mutex> g(lock);
      fw = std::move(framework);
      frameworkShutDown = true;
    }
    fw.reset();
    TebRegistrar* r = nullptr;
    {
      std::lock_guard<std::recursive_mutex> g(lock);
      r = registrar;
    }
    if (r) r->ReleaseCache();
    {
      std::lock_guard<std::recursive_mutex> g(lock);
      registrar = nullptr;
    }
    delete r;
  }
};

namespace {

RegistrarUnit& Unit() {
  static RegistrarUnit* unit = new RegistrarUnit;
  return *unit;
}

// Created when the library loads, so the registrar exists before any
// service of a library above registers; ends it when the process ends.
struct RegistrarFinaliser {
  RegistrarFinaliser() { Unit(); }
  ~RegistrarFinaliser() { Unit().Finalise(); }
};
const RegistrarFinaliser finaliser;

}  // namespace

// ---- TebKnownObject, TebCOMFactory ----

void TebKnownObject::Add(std::string_view qualifier, std::string_view className, int32_t kind) {
  std::string text = AsciiUpper(qualifier) + "=" + std::string(className);
  auto at = std::lower_bound(rows_.begin(), rows_.end(), text,
                             [](const TRow& r, const std::string& t) { return CompareText(r.text, t) < 0; });
  if (at != rows_.end() && SameText(at->text, text)) return;
  rows_.insert(at, TRow{std::move(text), kind});
}

const TebKnownObject::TRow* TebKnownObject::FindQualifier(std::string_view qualifier) const {
  for (const auto& r : rows_)
    if (SameText(QualifierPart(r.text), qualifier)) return &r;
  return nullptr;
}

TebKnownObject& TebCOMFactory::Ensure(std::string_view interfaceName) {
  for (auto& [name, known] : entries_)
    if (SameText(name, interfaceName)) return known;
  entries_.emplace_back(AsciiUpper(interfaceName), TebKnownObject());
  return entries_.back().second;
}

const TebKnownObject* TebCOMFactory::Find(std::string_view interfaceName) const {
  for (const auto& [name, known] : entries_)
    if (SameText(name, interfaceName)) return &known;
  return nullptr;
}

// ---- TebRegistrar ----

TebRegistrar::~TebRegistrar() = default;

void TebRegistrar::RegisterImplementation(std::string_view interfaceName, std::string_view className,
                                          std::string_view qualifier, int32_t kind) {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  classes_.Ensure(interfaceName).Add(qualifier, className, kind);
}

Ref<IInterface> TebRegistrar::GetRegisteredObject(std::string_view interfaceName, std::string_view qualifier,
                                                  bool cache) {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  std::string key = AsciiUpper(interfaceName) + ":" + AsciiUpper(qualifier);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Ref<IInterface> result;
  try {
    result = CreateInstance(interfaceName, qualifier);
  } catch (const std::exception& e) {
    throw std::runtime_error(" Error creating " + std::string(interfaceName) + ": " + e.what());
  }
  if (cache) cache_.emplace(std::move(key), result);
  return result;
}

Ref<IInterface> TebRegistrar::CreateInstance(std::string_view interfaceName, std::string_view qualifier) {
  const TebKnownObject* known = classes_.Find(interfaceName);
  if (!known) return {};
  const TebKnownObject::TRow* row = known->FindQualifier(qualifier);
  if (!row) row = known->FindQualifier("ANY");
  if (!row) return {};
  std::string className = row->text.substr(row->text.find('=') + 1);

  const TClassEntry* cls = FindClass(className);
  Assert(cls != nullptr, "Class " + className + " Not found");
  if (row->kind < ckPlainObject || row->kind > ckInterfacedObject) return {};
  std::unique_ptr<TObject> object(cls->create());
  auto* intf = dynamic_cast<IInterface*>(object.get());
  if (!intf) return {};  // not counted: it goes with the unique_ptr
  object.release();

  // Whatever count the constructor left (a component starts at 1), the
  // reference handed out is the only one.
  Ref<IInterface> result(intf);
  int32_t count = intf->_AddRef();
  Assert(count != -1, "Objects must be properly interfaced to function with registar");
  while (count > 1) count = intf->_Release();
  return result;
}

void TebRegistrar::ReleaseCache() {
  std::unordered_map<std::string, Ref<IInterface>> cached;
  {
    std::lock_guard<std::recursive_mutex> g(FrameworkLock());
    cached.swap(cache_);
  }
  // Released outside the lock: a service's destructor may still look up others.
}

std::string TebRegistrar::Mode() const {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  // There is no design-time mode here, so an unset mode is always the
  // run-time one.
  return mode_.empty() ? "RUNTIME" : mode_;
}

void TebRegistrar::SetMode(std::string_view mode) {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  mode_ = std::string(mode);
}

std::string TebRegistrar::GetCountry() const {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  return country_;
}

void TebRegistrar::SetCountry(std::string_view country) {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  country_ = std::string(country);
}

void TebRegistrar::BroadcastSecurity(int32_t messageId, int32_t rights, int32_t extra) {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  securityRights_ = rights;
  securityExtra_ = extra;
}

int32_t TebRegistrar::GetSecurityRights() const {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  return securityRights_;
}

int32_t TebRegistrar::GetSecurityExtra() const {
  std::lock_guard<std::recursive_mutex> g(FrameworkLock());
  return securityExtra_;
}

TebRegistrar& Registrar() {
  auto& unit = Unit();
  std::lock_guard<std::recursive_mutex> g(unit.lock);
  Assert(unit.registrar != nullptr, "Registrar is nil");
  return *unit.registrar;
}

std::recursive_mutex& FrameworkLock() { return Unit().lock; }

Ref<IInterface>& detail::ProcessFrameworkReference() { return Unit().framework; }
bool& detail::FrameworkShutDown() { return Unit().frameworkShutDown; }

// ---- creation lock ----

void AcquireCreationLock(std::atomic<int32_t>& lock) {
  auto& unit = Unit();
  for (;;) {
    int32_t old = lock.exchange(clTaken, std::memory_order_acq_rel);
    if (old == clFree) return;
    if (old == clShutDown) {
      lock.store(clShutDown, std::memory_order_release);
      throw ECreationLockError("singleton is shut down.");
    }
    // Counted before the word is read again: a holder that frees it after
    // that read sees this waiter and pulses.
    unit.waiters.fetch_add(1);
    {
      std::unique_lock<std::mutex> wait(unit.eventLock);
      uint64_t seen = unit.pulses;
      if (lock.load() == clTaken)
        unit.event.wait_for(wait, std::chrono::milliseconds(10), [&] { return unit.pulses != seen; });
    }
    unit.waiters.fetch_sub(1);
  }
}

void ReleaseCreationLock(std::atomic<int32_t>& lock) {
  // Ordered with the waiters' count read below (and a waiter's count before
  // its read of the word).
  int32_t old = lock.exchange(clFree, std::memory_order_seq_cst);
  if (old == clFree) throw ECreationLockError("singleton is not acquired.");
  if (old == clShutDown) {
    lock.store(clShutDown, std::memory_order_release);
    throw ECreationLockError("singleton is shut down.");
  }
  auto& unit = Unit();
  if (unit.waiters.load() == 0) return;
  {
    std::lock_guard<std::mutex> g(unit.eventLock);
    ++unit.pulses;
  }
  unit.event.notify_all();
}

}  // namespace qv
