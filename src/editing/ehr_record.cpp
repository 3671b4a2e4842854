/*
 * Keeps one process-wide source of patient records behind a mutex and asks it for a record on each
 * request, with the null object as fallback.
 */
#include "editing/ehr_record.h"

#include <mutex>

#include "util/exceptions.h"

namespace qv {

namespace {

std::mutex g_sourceLock;
TEHRRecordSource g_source;

// Returns a copy so that the lock is released before the source runs; a source may then install
// another without deadlock.
TEHRRecordSource Source() {
  std::lock_guard<std::mutex> guard(g_sourceLock);
  return g_source;
}

}  // namespace

Ref<IOCLModel> TEHRDataNullObject::GetEMR() {
  if (!emr_) emr_ = MakeRef<TOCLModel>();
  return emr_;
}

bool TEHRDataNullObject::EditPastHistory(std::string&) {
  throw EHL7FailedMethod("Null EHRDataObject cannot be used to edit past history");
}

void SetEHRRecordSource(TEHRRecordSource source) {
  std::lock_guard<std::mutex> guard(g_sourceLock);
  g_source = std::move(source);
}

Ref<IEHRObject> GetEHRObject(THL7EditingModelBase& model) {
  const Ref<IPID> pid = model.GetPID();
  Ref<IEHRObject> record;
  if (const TEHRRecordSource source = Source(); source && model.HasPatientDetails()) record = source(pid);
  if (!record) record = MakeRef<TEHRDataNullObject>();
  record->UpdatePID(pid);
  return record;
}

}  // namespace qv
