// What the server-side processing frame (hl7_doit.h) is given for every
// inbound message: the parameter object with the signal server of the
// transactions, the error collector, the sender and the connection; and the
// error collector itself, held by its component.
//
//   TSigServer signals;  TebServerError errors;  THL7ParamObj params;
//   params.SetHL7SignalServerComp(&signals);
//   params.SetHL7ErrorHandler(&errors);
//   params.ErrorHandler()->SetHL7Section("PID");
//   params.ErrorHandler()->AddError("No patient name", 2);   // "PID: No patient name (Validation)"
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/signal_server.h"
#include "messaging/local_processor.h"
#include "util/db_error_handler.h"

namespace qv {

class TPooledItem;

// The collector; its signal client empties the list on "BEGINTRANSACTION"
// once someone attaches it to a signal server.
class TServerError : public TInterfacedComponent, public IdbErrorHandler {
 public:
  TServerError();
  ~TServerError() override;

  void AddError(const std::string& Text, uint8_t Severity) override;
  int32_t GetState() override;
  void SetHL7Section(const std::string& Text) override { section_ = Text; }
  std::vector<TdbErrorLine>& GetErrors() override { return errors_; }
  std::string GetHL7Section() override { return section_; }

  TSigClient& SignalClient() { return client_; }

 private:
  std::vector<TdbErrorLine> errors_;
  TSigClient client_;
  std::string section_;
};

// A component that holds one collector.
class TebErrorBase : public TInterfacedComponent {
 public:
  // Asserts "No errorhandler created in TebErrorBase" when there is none.
  Ref<IdbErrorHandler> GetErrorHandler() const;

 protected:
  Ref<IdbErrorHandler> handler_;
};

class TebServerError : public TebErrorBase {
 public:
  TebServerError();
  std::string GetHL7Section() const { return handler_->GetHL7Section(); }
  void SetHL7Section(const std::string& Text) { handler_->SetHL7Section(Text); }
};

class THL7ParamObj : public TObject {
 public:
  using TNotifyEvent = std::function<void(TObject* Sender)>;

  THL7ParamObj();
  THL7ParamObj(const THL7ParamObj&) = delete;
  THL7ParamObj& operator=(const THL7ParamObj&) = delete;

  // Takes the component's signal server; the component is forgotten when
  // it is destroyed, the server it gave stays.
  void SetHL7SignalServerComp(TSigServer* Component);
  TSigServer* HL7SignalServerComp() const { return watcher_.ServerComponent(); }
  const Ref<ISignalServer>& SignalServer() const { return signalServer_; }
  void SetSignalServer(Ref<ISignalServer> Server) { signalServer_ = std::move(Server); }

  // Takes the component's collector; the component is forgotten when it
  // is destroyed, the collector stays.
  void SetHL7ErrorHandler(TebErrorBase* Component);
  TebErrorBase* HL7ErrorHandler() const;
  const Ref<IdbErrorHandler>& ErrorHandler() const { return errorHandler_; }

  // Marks a held pooled connection to be discarded, then fires OnDatabaseisDown.
  void DatabaseIsDown();
  virtual void DoDatabaseIsDown();

  TNotifyEvent OnDatabaseisDown;
  // Not fired by the frame.
  TNotifyEvent OnNeedPooledConnection;
  TNotifyEvent OnReleasePooledConnection;

  // The sender, set per message by the owner (not owned).
  const THL7Security* Security = nullptr;
  TPooledItem* PooledItem = nullptr;
  int32_t ProcessingMode = 0;
  int32_t ModuleValue = -1;
  Ref<IServerConnectionProperties> ConnectionProperties;
  // Not used by the frame.
  std::vector<Ref<IInterface>> Interfaces;
  std::vector<std::string> Strings;

 private:
  TSigClient watcher_;  // only for the component's end
  Ref<ISignalServer> signalServer_;
  WeakRef<IInterface> errorComponent_;
  TebErrorBase* errorComponentRaw_ = nullptr;
  Ref<IdbErrorHandler> errorHandler_;
};

}  // namespace qv
