#include "framework/status_manager.h"

#include <algorithm>
#include <mutex>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

const TClassRegistration<TStatusManager> kClass("TStatusManager");
const bool kRegistered =
    (Registrar().RegisterImplementation("IStatusManager", "TStatusManager", "ANY", ckComponent), true);

}  // namespace

template <class F>
void TStatusManager::Notify(const char* caption, const std::string& text, F call) {
  try {
    GetFramework()->GetLog()->LogMessage(4, caption, text);
  } catch (const std::exception&) {
    // Without a log (late at shut-down) the listeners still hear of it.
  }
  std::shared_lock<std::shared_mutex> g(sync_);
  for (IStatusListener* l : listeners_) call(*l);
}

void TStatusManager::SetText(const std::string& text) {
  Notify("StatusLog:Text", text, [&](IStatusListener& l) { l.TextChanged(text, 1); });
}

void TStatusManager::ShowGlyph(const std::string& text, int32_t imageIndex, int32_t value) {
  Notify("StatusLog:Glyph", text, [&](IStatusListener& l) { l.GlyphChanged(text, imageIndex, value); });
}

void TStatusManager::ShowText(const std::string& text, int32_t imageIndex) {
  Notify("StatusLog:Text", text, [&](IStatusListener& l) { l.TextChanged(text, imageIndex); });
}

void TStatusManager::SignalEvent(int32_t code, const std::string& text, int32_t value, int32_t tag) {
  Notify("StatusLog:Event", text, [&](IStatusListener& l) { l.EventSignalled(code, text, value, tag); });
}

void TStatusManager::AddListener(IStatusListener* listener) {
  if (!listener) return;
  std::unique_lock<std::shared_mutex> g(sync_);
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void TStatusManager::RemoveListener(IStatusListener* listener) {
  std::unique_lock<std::shared_mutex> g(sync_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace qv
