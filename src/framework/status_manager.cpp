#include "framework/status_manager.h"

#include <algorithm>
#include <mutex>

#include "framework/cs_log.h"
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
  // The framework and its log are asked only when a log of the process may
  // take the echo (or before any log is made, which makes one): senders
  // show a text at every send, and the framework's look-up takes its lock.
  const int32_t highest = HighestLogLevel();
  if (highest < 0 || highest >= 4) {
    try {
      GetFramework()->GetLog()->LogMessage(4, caption, text);
    } catch (const std::exception&) {
      // Without a log (late at shut-down) the listeners still hear of it.
    }
  }
  if (listenerCount_.load(std::memory_order_acquire) == 0) return;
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
  listenerCount_.store(listeners_.size(), std::memory_order_release);
}

void TStatusManager::RemoveListener(IStatusListener* listener) {
  std::unique_lock<std::shared_mutex> g(sync_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  listenerCount_.store(listeners_.size(), std::memory_order_release);
}

}  // namespace qv
