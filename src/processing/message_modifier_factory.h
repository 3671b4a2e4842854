// The outgoing-message modifier factory: installed into the in-process
// module when this library loads. Its presets are the configuration's
// (section CUSTOM_MODIFIERS), read by the start procedure 99
// "HL7OutgoingMessageModify". No modifier class is built yet, so every
// modifier passes its outbound message on unchanged; a preset naming
// modifiers that do not exist is offered all the same, and its first use
// logs which names it skipped.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/editing_config.h"
#include "messaging/message_modifier.h"

namespace qv {

class TMessageModifierFactory : public TebInterfacedObject, public IMessageModifierFactory {
 public:
  // Names first, then each value; a preset with an empty value is skipped.
  void LoadPresets(IModifierConfig& config);
  std::vector<std::string> GetPresetNames();
  // The modifier names of the preset, in order; empty when unknown.
  std::vector<std::string> GetPreset(const std::string& name);

  // Raises EHL7ParserException when the text's first segment is not MSH.
  Ref<IOutgoingMessageModifier> CreateModifier(const std::string& outboundText) override;
  // The preset's modifiers over the text; an unknown preset raises
  // EHL7ParameterError.
  Ref<IOutgoingMessageModifier> CreatePresetModifier(const std::string& preset, const std::string& outboundText);

 private:
  std::mutex lock_;
  std::vector<std::pair<std::string, std::vector<std::string>>> presets_;
  std::set<std::string> reported_;
};

// The process-wide factory (the one installed).
Ref<TMessageModifierFactory> ProcessMessageModifierFactory();

}  // namespace qv
