/*
 * Keeps the named modifier presets read from the configuration and wraps outbound text in modifier
 * objects that give it back unchanged. A static initialiser installs the one shared factory and
 * registers the start procedure that fills the presets, so until that has run no preset name is
 * known. Both ways of making a modifier end in the same MSH check. One mutex guards the preset
 * list and the set of names already reported.
 */
#include "processing/message_modifier_factory.h"

#include "config/config_object.h"
#include "config/framework_config.h"
#include "framework/framework.h"
#include "framework/thread_report.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

class TPassThroughModifier : public TebInterfacedObject, public IOutgoingMessageModifier {
 public:
  explicit TPassThroughModifier(std::string text) : text_(std::move(text)) {}
  std::string GetOutgoingText() override { return text_; }

 private:
  std::string text_;
};

// The first segment of the (first) message is MSH; a batch's headers come
// before it.
void NeedMSH(const std::string& text) {
  size_t at = 0;
  std::string name;
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    const std::string segment = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Steps over a single break character, so a CR LF pair leaves an empty segment behind, which
    // the next line skips.
    at = end == std::string::npos ? text.size() : end + 1;
    if (segment.empty()) continue;
    // A fourth letter or digit keeps the whole segment as the name: "MSH|^~" gives "MSH", while
    // "MSHA|1" stays as it is and fails the check below.
    name = segment.size() > 3 && isalnum(static_cast<unsigned char>(segment[3])) ? segment : segment.substr(0, 3);
    if (name != "FHS" && name != "BHS") break;
  }
  // Empty text leaves the name empty, and text of batch headers alone leaves "FHS" or "BHS"; both
  // raise here.
  if (name != "MSH")
    ExceptionFactory().RaiseError<EHL7ParserException>(nullptr, "The outbound message does not start with MSH");
}

const bool kInstalled = [] {
  SetMessageModifierFactory(ProcessMessageModifierFactory());
  GetFramework()->RegisterStartStop(
      99, "HL7OutgoingMessageModify",
      [] { ProcessMessageModifierFactory()->LoadPresets(*GetFrameworkConfig()->GetModifierConfig()); }, nullptr);
  return true;
}();

}  // namespace

void TMessageModifierFactory::LoadPresets(IModifierConfig& config) {
  std::vector<std::string> names;
  config.GetModifierNames(&names);
  std::vector<std::pair<std::string, std::vector<std::string>>> presets;
  for (const std::string& name : names) {
    const std::string value = config.GetModifier(name);
    if (value.empty()) continue;
    presets.emplace_back(name, CommaTextToList(value));
  }
  // The configuration has been read by now, so the lock covers just the swap and no reader sees a
  // half-filled list.
  std::lock_guard<std::mutex> g(lock_);
  presets_ = std::move(presets);
  // A reload makes the first use of each preset report its skipped names again.
  reported_.clear();
}

std::vector<std::string> TMessageModifierFactory::GetPresetNames() {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<std::string> names;
  for (const auto& [name, modifiers] : presets_) names.push_back(name);
  return names;
}

std::vector<std::string> TMessageModifierFactory::GetPreset(const std::string& name) {
  std::lock_guard<std::mutex> g(lock_);
  for (const auto& [n, modifiers] : presets_)
    if (n == name) return modifiers;
  return {};
}

Ref<IOutgoingMessageModifier> TMessageModifierFactory::CreateModifier(const std::string& outboundText) {
  NeedMSH(outboundText);
  return MakeRef<TPassThroughModifier>(outboundText);
}

Ref<IOutgoingMessageModifier> TMessageModifierFactory::CreatePresetModifier(const std::string& preset,
                                                                            const std::string& outboundText) {
  // Filled under the lock but logged after it is released, so logging does not hold up other
  // callers.
  std::vector<std::string> skipped;
  bool found = false;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& [n, modifiers] : presets_)
      if (n == preset) {
        found = true;
        // The insert succeeds once per name between loads: the first use of a preset copies its
        // names for the log, a second use finds the name present and logs nothing.
        if (reported_.insert(n).second) skipped = modifiers;
      }
  }
  if (!found) ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Unknown message modifier preset: " + preset);
  if (!skipped.empty())
    ThreadLogMessage(2, "Message modifiers",
                     "The preset " + preset + " names modifiers that are not available, skipped: " +
                         ListToCommaText(skipped));
  return CreateModifier(outboundText);
}

Ref<TMessageModifierFactory> ProcessMessageModifierFactory() {
  static Ref<TMessageModifierFactory> factory(MakeRef<TMessageModifierFactory>());
  return factory;
}

}  // namespace qv
