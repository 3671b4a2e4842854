// The messaging client's in-process module answers through the frame: one
// bundle per module holds what the frame is wired to (translators over the
// inbound text and the reply, the parameter object, the signal server of
// the transactions and the error collector).
#include "hl7/hl7_combo_base.h"
#include "messaging/common_server.h"
#include "messaging/local_processor.h"
#include "processing/hl7_doit.h"

namespace qv {
namespace {

class TLocalMessageProcessor : public TebInterfacedObject, public ILocalMessageProcessor {
 public:
  TLocalMessageProcessor() : doIt_(MessagingFramework()) {
    params_.SetHL7SignalServerComp(&signals_);
    params_.SetHL7ErrorHandler(&errors_);
    doIt_.InTranslator = &in_.GetHL7Decoder();
    doIt_.OutTranslator = &out_.GetHL7Decoder();
    doIt_.ParameterObject = &params_;
    doIt_.OutHL7Message = &out_.GetHL7Message();
  }
  ~TLocalMessageProcessor() override { doIt_.FreeProcessor(); }

  void SetMap(THL7Map* map) override { doIt_.HL7Map = map; }
  void PrepareNewMessage() override {
    in_.Clear();
    out_.Clear();
    params_.ModuleValue = -1;
    doIt_.SetMessageFileName("");
    doIt_.FreeProcessor();
    doIt_.ResetStartTime();
  }
  void Reset() override {
    params_.Security = nullptr;
    params_.ModuleValue = -1;
  }
  void SetParameters(const THL7Security* security, int32_t mode,
                     const Ref<IServerConnectionProperties>& connection) override {
    params_.Security = security;
    params_.ProcessingMode = mode;
    params_.ConnectionProperties = connection ? connection : Ref<IServerConnectionProperties>(MakeRef<TDummySocketConnected>());
  }
  void ProcessSynchronously(const std::string& text, bool batch) override {
    in_.SetMessageText(text);
    doIt_.ProcessMessages(batch);
  }
  bool HasReply() override { return doIt_.ReplyAvailable(); }
  // The module hands it to the outgoing-message modifiers.
  std::string OutgoingText() override { return out_.GetMessageText(); }
  void ArchiveIncoming(const std::string& text, const THL7Security& security) override {
    doIt_.SaveMessage(text, security);
  }
  void ArchiveReply(const std::string& text) override { doIt_.SaveAck(text); }
  void FinishArchive() override { doIt_.ArchiveMessage(); }

 private:
  TSigServer signals_;
  TebServerError errors_;
  THL7ParamObj params_;
  THL7ComboBase in_, out_;
  THL7DoIt doIt_;
};

const bool kInstalled = [] {
  InstallLocalMessageProcessor(true);
  return true;
}();

}  // namespace

void InstallLocalMessageProcessor(bool On) {
  if (On) SetLocalProcessorFactory([] { return Ref<ILocalMessageProcessor>(MakeRef<TLocalMessageProcessor>()); });
  else SetLocalProcessorFactory({});
}

}  // namespace qv
