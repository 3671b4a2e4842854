// What the in-process module asks for its reply's outgoing text: the
// process-wide outgoing-message modifier factory, which message processing
// installs. With none installed, asking raises EHL7ConfigError "Message
// modifier factory is nil".
#pragma once

#include <string>

#include "platform/interfaced.h"

namespace qv {

// The modifier of one outbound message.
class IOutgoingMessageModifier : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7A3E1C58-2D94-4B0F-A6E1-9C5B8D2F4A17}"};
  virtual std::string GetOutgoingText() = 0;
};

class IMessageModifierFactory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C52B0E94-61A7-4F3D-8E2C-0B9D7A4F6E31}"};
  // A modifier for a module's outbound message, whose first segment must be
  // MSH.
  virtual Ref<IOutgoingMessageModifier> CreateModifier(const std::string& outboundText) = 0;
};

// Nil uninstalls; answers the factory it replaces.
Ref<IMessageModifierFactory> SetMessageModifierFactory(Ref<IMessageModifierFactory> factory);
Ref<IMessageModifierFactory> GetMessageModifierFactory();

}  // namespace qv
