/*
 * Keeps the code lists for laboratory, clinical and radiology requests and fills them in the
 * background. A load request queues this object on the thread pool; the job reads each list's
 * text, replaces the list under the lock and announces the change on the GUI thread. One shared
 * instance serves the process.
 */
#include "clinical/hl7_request_data.h"

#include "config/framework_config.h"
#include "config/gui_thread.h"
#include "config/identity_config.h"
#include "config/virtual_files.h"
#include "framework/thread_pool.h"
#include "messaging/common_server.h"
#include "messaging/document_codes.h"

namespace qv {

// Framework() is called in this list and reads framework_, so that member has to be declared
// before mru_.
THL7RequestData::THL7RequestData(Ref<IFramework> framework)
    : framework_(std::move(framework)), mru_(&laboratory_, 20, Framework()) {}

Ref<IFramework> THL7RequestData::Framework() const { return framework_ ? framework_ : MessagingFramework(); }

TAusPathList& THL7RequestData::GetClinicalList() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return clinical_;
}
TAusPathList& THL7RequestData::GetLaboratoryList() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return laboratory_;
}
TAusPathMRUList& THL7RequestData::GetMRUList() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return mru_;
}
TAusPathList& THL7RequestData::GetRadiologyList() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return radiology_;
}
TAusPathList& THL7RequestData::GetList(TCurrentRequestType type) {
  switch (type) {
    case rtLaboratory: return GetLaboratoryList();
    case rtClinical: return GetClinicalList();
    case rtRadiology: return GetRadiologyList();
    case rtMRU: break;
  }
  // Reached for rtMRU and for a value outside the enumeration.
  return GetMRUList();
}

std::function<void()> THL7RequestData::GetOnChange() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return onChange_;
}
void THL7RequestData::SetOnChange(std::function<void()> value) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  onChange_ = std::move(value);
}

void THL7RequestData::Load() {
  // The exchange lets just one of several simultaneous callers queue the job; if queueing fails,
  // the flag is reset so that a later call can try again.
  if (loaded_ || queued_.exchange(true)) return;
  if (!QueueThreadPoolJob(Ref<IMclThreadHandler>(this))) queued_ = false;
}

void THL7RequestData::Changed() {
  // The receiver is looked up on the GUI thread, so a selector destroyed
  // meanwhile is not called.
  Ref<THL7RequestData> self(this);
  RunOnGuiThread([self] {
    // The handler is copied under the lock but called without it, so it may replace itself or
    // fetch lists.
    if (auto call = self->GetOnChange()) call();
  });
}

std::string THL7RequestData::ReadList(const std::string& name, bool builtIn) {
  std::string text;
  GetFileManager()->ReadFile(name, text);
  if (!text.empty() || !builtIn) return text;
  std::string path, digest;
  // Any other name gets the radiology codes, so a further built-in list needs its own branch.
  if (name == "CLINICAL")
    ExportClinicalCodeList(path, digest, text);
  else
    ExportRadiologyCodeList(path, digest, text);
  TVirtualFileList files(Framework());
  files.Load();
  TVirtualFile& f = files.FindOrAdd(name);
  f.LocalPath = path;
  f.Digest = digest;
  // Saved before the reload, so that the file manager's new state includes the entry.
  files.Save();
  GetFileManager()->Reload();
  return text;
}

void THL7RequestData::Execute(TMclThread* thread) {
  auto terminated = [thread] { return thread && thread->Terminated(); };
  std::string system = "AUSPATH";
  std::string text;
  if (CreateFrameworkConfig(Framework())->GetOrderConfig()->GetUseNehtaPathRequest()) {
    text = ReadList("NEHTAPATH", false);
    // The coding system changes only when this list has text; otherwise the AUSPATH list and its
    // system are used together.
    if (!text.empty()) system = "SNOMED-CT";
  }
  if (text.empty()) text = ReadList("AUSPATH", false);
  // An empty text leaves the laboratory list as it was.
  if (!text.empty()) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    laboratory_.SetText(text);
    laboratory_.SetCodingSystemOverride(system);
  }
  if (terminated()) return;
  // Announced after each list, so laboratory codes can be shown while the other two are still
  // being read.
  Changed();
  text = ReadList("CLINICAL", true);
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    clinical_.SetText(text);
  }
  if (terminated()) return;
  Changed();
  text = ReadList("RADIOLOGY", true);
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    radiology_.SetText(text);
  }
  if (terminated()) return;
  Changed();
  // Set only after all three lists; a terminated job returns before this.
  loaded_ = true;
}

namespace {
std::mutex gDataLock;
Ref<IHL7Requestdata> gData;
}  // namespace

// Creates the instance on first use but does not start loading; the caller has to call Load.
Ref<IHL7Requestdata> GetRequestData() {
  std::lock_guard<std::mutex> g(gDataLock);
  if (!gData) gData = MakeRef<THL7RequestData>();
  return gData;
}

}  // namespace qv
