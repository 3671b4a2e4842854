// The status manager: passes short notices from any thread to the status
// displays that registered with it, and logs each notice at level 4.
// Listeners are called on the sending thread, in the order they registered,
// under the read lock; they are not kept alive by the list.
#pragma once

#include <atomic>
#include <shared_mutex>
#include <string>
#include <vector>

#include "framework/services.h"
#include "platform/interfaced.h"

namespace qv {

class TStatusManager : public TInterfacedComponent, public IStatusManager {
 public:
  void SetText(const std::string& text) override;
  void ShowGlyph(const std::string& text, int32_t imageIndex, int32_t value) override;
  void ShowText(const std::string& text, int32_t imageIndex) override;
  void AddListener(IStatusListener* listener) override;
  void RemoveListener(IStatusListener* listener) override;
  void SignalEvent(int32_t code, const std::string& text, int32_t value, int32_t tag) override;

 private:
  template <class F>
  void Notify(const char* caption, const std::string& text, F call);

  std::shared_mutex sync_;
  std::vector<IStatusListener*> listeners_;
  // Read without the lock: a notice with nobody listening takes no lock.
  std::atomic<size_t> listenerCount_{0};
};

}  // namespace qv
