// The process-wide service locator. Service implementations register here
// at static initialisation under an interface name, a class name (found in
// the class registry), a creation kind and a qualifier ("ANY", a mode such as
// "RUNTIME", or a variant such as "PGP"); the framework asks for an instance
// by interface name and qualifier and usually caches it.
//
//   static const TClassRegistration<TebCSLog> cls("TebCSLog");
//   static const bool reg = (Registrar().RegisterImplementation("IebLog", "TebCSLog", "ANY", 2), true);
//   Ref<IInterface> log = Registrar().GetRegisteredObject("IebLog", "ANY", true);
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// Creation kinds of a registration. In this port every kind creates the
// object through its class-registry factory; the kind is kept because a
// registration row carries it.
enum : int32_t {
  ckPlainObject = 0,
  ckComponent = 1,
  ckInterfacedObject = 2,
};

// The registrations of one interface: rows "QUALIFIER=ClassName", kept
// sorted without regard to case; an identical row is ignored, so the first
// registration's kind stays.
class TebKnownObject : public TObject {
 public:
  struct TRow {
    std::string text;  // upper-case qualifier, "=", class name as registered
    int32_t kind;
  };
  void Add(std::string_view qualifier, std::string_view className, int32_t kind);
  // The first row, in sorted order, whose qualifier equals the given one
  // (any case); null when none.
  const TRow* FindQualifier(std::string_view qualifier) const;
  const std::vector<TRow>& Rows() const { return rows_; }

 private:
  std::vector<TRow> rows_;
};

// The class table: upper-case interface names with their registrations, in
// the order they were first registered.
class TebCOMFactory : public TObject {
 public:
  TebKnownObject& Ensure(std::string_view interfaceName);
  const TebKnownObject* Find(std::string_view interfaceName) const;

 private:
  std::vector<std::pair<std::string, TebKnownObject>> entries_;
};

// The one registrar of the process; reach it with Registrar().
class TebRegistrar : public TObject {
 public:
  TebRegistrar(const TebRegistrar&) = delete;
  TebRegistrar& operator=(const TebRegistrar&) = delete;
  ~TebRegistrar() override;

  void RegisterImplementation(std::string_view interfaceName, std::string_view className,
                              std::string_view qualifier, int32_t kind);
  // The instance registered for the interface and qualifier (falling back to
  // "ANY"), or empty when nothing is registered. A key that was looked up
  // with caching before gives the cached answer, even an empty one, whatever
  // the cache flag says. A failing creation raises std::runtime_error
  // " Error creating <name>: <message>"; nothing is cached then.
  Ref<IInterface> GetRegisteredObject(std::string_view interfaceName, std::string_view qualifier,
                                      bool cache);

  // The qualifier of most framework look-ups: "RUNTIME" unless set.
  std::string Mode() const;
  void SetMode(std::string_view mode);
  std::string GetCountry() const;
  void SetCountry(std::string_view country);

  // Records the current user's rights (message 2026 after a login, with 0
  // and 0 after a logout).
  void BroadcastSecurity(int32_t messageId, int32_t rights, int32_t extra);
  int32_t GetSecurityRights() const;
  int32_t GetSecurityExtra() const;

  // The registrations, for inspection.
  const TebCOMFactory& ClassTable() const { return classes_; }

 private:
  friend struct RegistrarUnit;
  TebRegistrar() = default;
  Ref<IInterface> CreateInstance(std::string_view interfaceName, std::string_view qualifier);
  void ReleaseCache();

  std::string country_ = "AUS";
  TebCOMFactory classes_;
  std::string mode_;
  std::unordered_map<std::string, Ref<IInterface>> cache_;
  int32_t securityRights_ = 0;
  int32_t securityExtra_ = 0;
};

// The registrar, created on first use (at the latest when the framework
// library loads). Raises EAssertionFailed after the process has finalised it.
TebRegistrar& Registrar();

// The framework lock: re-entrant, it serialises the registrar and guards the
// framework's creation and its caches, so a service's constructor may look
// up other services.
std::recursive_mutex& FrameworkLock();

namespace detail {
// The process framework reference, kept with the registrar so that the end
// of the process releases it before the registrar goes. Guarded by the
// framework lock.
Ref<IInterface>& ProcessFrameworkReference();
// Set once the framework has been released; it is never made again.
bool& FrameworkShutDown();
}  // namespace detail

// The singleton creation lock on a 32-bit word: 0 free, 1 taken, 2 shut down.
class ECreationLockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int32_t clFree = 0;
inline constexpr int32_t clTaken = 1;
inline constexpr int32_t clShutDown = 2;

// Waits while another holder has the lock; raises "singleton is shut down."
// when the word is 2. Not re-entrant.
void AcquireCreationLock(std::atomic<int32_t>& lock);
// Raises "singleton is not acquired." on a free word and "singleton is shut
// down." on a shut one; the word keeps its value then.
void ReleaseCreationLock(std::atomic<int32_t>& lock);

// Holds a creation lock for a scope.
class TCreationLockGuard {
 public:
  explicit TCreationLockGuard(std::atomic<int32_t>& lock)
      : lock_(lock), pending_(std::uncaught_exceptions()) {
    AcquireCreationLock(lock_);
  }
  // A release error is raised, except while another exception unwinds.
  ~TCreationLockGuard() noexcept(false) {
    if (std::uncaught_exceptions() == pending_) {
      ReleaseCreationLock(lock_);
      return;
    }
    try {
      ReleaseCreationLock(lock_);
    } catch (const ECreationLockError&) {
    }
  }
  TCreationLockGuard(const TCreationLockGuard&) = delete;
  TCreationLockGuard& operator=(const TCreationLockGuard&) = delete;

 private:
  std::atomic<int32_t>& lock_;
  int pending_;
};

}  // namespace qv
