// A status client: once active it listens to the framework's status manager
// and hands every status text to its owner later, through the GUI thread's
// event queue, so texts sent during a long action arrive when the window
// processes its events.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "framework/services.h"

namespace qv {

class TGelloStatusClient : public QObject, public TInterfacedComponent, public IStatusListener {
  Q_OBJECT
 public:
  explicit TGelloStatusClient(QObject* owner);
  ~TGelloStatusClient() override;

  bool Active() const { return active_; }
  void SetActive(bool on);

  // (text, channel)
  std::function<void(const std::string& text, int channel)> OnNewStatusText;

  // IStatusListener: may arrive on any thread.
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string& text, int32_t imageIndex) override;
  void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}

 private:
  Ref<IStatusManager> manager_;
  bool active_ = false;
};

}  // namespace qv
