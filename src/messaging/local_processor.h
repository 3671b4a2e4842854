// What local processing needs of the server-side message processor: the
// processing subsystem installs a factory; until it does, the stand-in
// raises EHL7ConfigError "No local message processor is installed" for any
// processing or archiving.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class THL7Map;
class THL7Security;

// The connection a message came on; local processing has none and uses one
// that always reports itself connected.
class IServerConnectionProperties : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6F3D2A4E-1B7C-4C8D-9E0F-5A6B7C8D9E10}"};
  virtual bool GetConnected() = 0;
};

class TDummySocketConnected : public TebInterfacedObject, public IServerConnectionProperties {
 public:
  bool GetConnected() override { return true; }
};

// The processor of one inbound message or batch, with its parameters and
// the outgoing-message modifiers.
class ILocalMessageProcessor : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A41C7E52-93D6-4F1B-8C2E-7D5B3A9F0C61}"};
  // The message-structure map of the module, set once before any message.
  virtual void SetMap(THL7Map* map) = 0;
  virtual void PrepareNewMessage() = 0;
  virtual void Reset() = 0;
  // mode 1: synchronous with database access and acknowledgement.
  virtual void SetParameters(const THL7Security* security, int32_t mode,
                             const Ref<IServerConnectionProperties>& connection) = 0;
  virtual void ProcessSynchronously(const std::string& text, bool batch) = 0;
  virtual bool HasReply() = 0;
  // The reply as the frame wrote it, before the outgoing-message modifiers.
  virtual std::string OutgoingText() = 0;
  // The exchange's archive: the incoming text (".ark"), the reply (".ack").
  virtual void ArchiveIncoming(const std::string& text, const THL7Security& security) = 0;
  virtual void ArchiveReply(const std::string& text) = 0;
  virtual void FinishArchive() = 0;
};

using TLocalProcessorFactory = std::function<Ref<ILocalMessageProcessor>()>;
// Empty brings the stand-in back.
void SetLocalProcessorFactory(TLocalProcessorFactory factory);
Ref<ILocalMessageProcessor> NewLocalMessageProcessor();

}  // namespace qv
