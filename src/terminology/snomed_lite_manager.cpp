/*
 * Holds the one manager the process shares in a mutex-guarded slot and creates the database
 * manager when a request finds the slot empty. The base class wraps DoBuild in an atomic flag. Its
 * connection, processor and import methods only raise, so a manager with a database overrides
 * them.
 */
#include "terminology/snomed_lite_manager.h"

#include <mutex>

#include "terminology/snomed_lite_database.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::mutex g_managerLock;

// Hands out the slot itself, so callers keep g_managerLock while they use the reference.
Ref<ISnomedLiteManager>& Installed() {
  static Ref<ISnomedLiteManager> manager;
  return manager;
}

}  // namespace

void TSnomedLiteManagerBase::BuildFromFolder(const std::string& folder) {
  if (building_.exchange(true))
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Database already being built");
  // Constructed only after the exchange succeeds, so a refused call leaves the running build's
  // flag set.
  struct TDone {
    std::atomic<bool>& flag;
    ~TDone() { flag = false; }
  } done{building_};
  DoBuild(folder);
}

sqlite3* TSnomedLiteManagerBase::AcquireConnection(TPooledItem*&) {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(this, kNoTerminologyInstalled);
}

Ref<ISnomedLiteProcessor> TSnomedLiteManagerBase::CreateProcessor() {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(this, kNoTerminologyInstalled);
}

void TSnomedLiteManagerBase::ImportMessage(THL7MsgTranslator&) {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(this, kNoTerminologyInstalled);
}

Ref<ISnomedLiteManager> GetSnomedLiteManager() {
  std::lock_guard<std::mutex> guard(g_managerLock);
  Ref<ISnomedLiteManager>& manager = Installed();
  if (!manager) manager = MakeRef<TSnomedLiteManager>();
  return manager;
}

Ref<ISnomedLiteManager> SetSnomedLiteManager(Ref<ISnomedLiteManager> manager) {
  std::lock_guard<std::mutex> guard(g_managerLock);
  // Moved out and returned, so the replaced manager is not released under the lock.
  Ref<ISnomedLiteManager> old = std::move(Installed());
  Installed() = std::move(manager);
  return old;
}

}  // namespace qv
