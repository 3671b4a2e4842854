/*
 * Collects validation errors for a message and ties collector, signal server and pooled connection
 * together in one parameter object. Errors gather until "BEGINTRANSACTION" fires on the attached
 * signal client, which empties the list.
 */
#include "processing/hl7_param_obj.h"

#include "framework/fixed_pool_mgr.h"
#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"

namespace qv {

TServerError::TServerError() {
  client_.SetKeysofInterest({"BEGINTRANSACTION"});
  client_.OnSignalFired = [this](TCustomSigClient&, const std::string&, ISignalServer&) { errors_.clear(); };
}

TServerError::~TServerError() { client_.OnSignalFired = nullptr; }

void TServerError::AddError(const std::string& Text, uint8_t Severity) {
  const std::string name = SeverityName(Severity & 0x7F);
  errors_.push_back({section_ + ": " + Text + " (" + name + ")", Severity});
  // The entry is already stored, so a standard exception from logging cannot lose it or reach the
  // caller.
  try {
    if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogMessage(2, "ErrorMsg: " + section_, Text + " (" + name + ")");
  } catch (const std::exception&) {
  }
}

// Gives 1 without errors, even if there are warnings, 0 for errors alone and 2 for both. Severity
// 0x82 masks to 2 and counts as an error.
int32_t TServerError::GetState() {
  int warnings = 0, errors = 0;
  for (const TdbErrorLine& line : errors_) {
    const int value = line.Severity & 0x7F;
    if (value == 1) ++warnings;
    else if (value >= 2 && value <= 5) ++errors;
  }
  if (errors == 0) return 1;
  return warnings == 0 ? 0 : 2;
}

Ref<IdbErrorHandler> TebErrorBase::GetErrorHandler() const {
  Assert(handler_ != nullptr, "No errorhandler created in TebErrorBase");
  return handler_;
}

TebServerError::TebServerError() {
  auto* error = new TServerError();
  handler_ = Ref<IdbErrorHandler>(error);
  // Drops the creation reference, leaving handler_ as sole owner.
  error->_Release();
  Assert(error->GetRefCount() == 1, "Invalid Refcount in TServerError");
}

THL7ParamObj::THL7ParamObj() = default;

void THL7ParamObj::SetHL7SignalServerComp(TSigServer* Component) {
  watcher_.SetServerComponent(Component);
  // Null keeps the signal server taken earlier.
  if (Component) signalServer_ = Component->GetSignalServer();
}

void THL7ParamObj::SetHL7ErrorHandler(TebErrorBase* Component) {
  errorComponentRaw_ = Component;
  errorComponent_ = Component ? static_cast<IebObjectIdentity*>(Component) : nullptr;
  errorHandler_ = Component ? Component->GetErrorHandler() : nullptr;
}

TebErrorBase* THL7ParamObj::HL7ErrorHandler() const {
  // The raw pointer is handed out only while the weak reference still locks.
  return errorComponent_.Lock() ? errorComponentRaw_ : nullptr;
}

void THL7ParamObj::DatabaseIsDown() {
  // Marked before the event fires, so its handler already sees the connection as discarded.
  if (PooledItem) PooledItem->Discard = true;
  DoDatabaseIsDown();
}

void THL7ParamObj::DoDatabaseIsDown() {
  if (OnDatabaseisDown) OnDatabaseisDown(this);
}

}  // namespace qv
