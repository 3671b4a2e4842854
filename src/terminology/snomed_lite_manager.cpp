#include "terminology/snomed_lite_manager.h"

#include <mutex>

#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

class TSnomedLiteStandIn : public TSnomedLiteManagerBase {
 public:
  bool IsReady(bool) override { return false; }
  void Close() override {}

 protected:
  void DoBuild(const std::string&) override {
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, kNoTerminologyInstalled);
  }
};

std::mutex g_managerLock;

Ref<ISnomedLiteManager>& Installed() {
  static Ref<ISnomedLiteManager> manager;
  return manager;
}

}  // namespace

void TSnomedLiteManagerBase::BuildFromFolder(const std::string& folder) {
  if (building_.exchange(true))
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Database already being built");
  struct TDone {
    std::atomic<bool>& flag;
    ~TDone() { flag = false; }
  } done{building_};
  DoBuild(folder);
}

Ref<ISnomedLiteManager> GetSnomedLiteManager() {
  std::lock_guard<std::mutex> guard(g_managerLock);
  Ref<ISnomedLiteManager>& manager = Installed();
  if (!manager) manager = MakeRef<TSnomedLiteStandIn>();
  return manager;
}

Ref<ISnomedLiteManager> SetSnomedLiteManager(Ref<ISnomedLiteManager> manager) {
  std::lock_guard<std::mutex> guard(g_managerLock);
  Ref<ISnomedLiteManager> old = std::move(Installed());
  Installed() = std::move(manager);
  return old;
}

}  // namespace qv
