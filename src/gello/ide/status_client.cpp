#include "gello/ide/status_client.h"

#include <QMetaObject>
#include <QPointer>

#include "framework/framework.h"

namespace qv {

TStatusClient::TStatusClient(QObject* owner) : QObject(owner) {}

TStatusClient::~TStatusClient() { SetActive(false); }

void TStatusClient::SetActive(bool on) {
  if (on == active_) return;
  try {
    if (on) {
      manager_ = GetFramework()->GetStatusManager();
      manager_->AddListener(this);
    } else if (manager_) {
      manager_->RemoveListener(this);
      manager_.reset();
    }
    active_ = on;
  } catch (const std::exception&) {
    // Without a status manager the client stays inactive.
    manager_.reset();
    active_ = false;
  }
}

void TStatusClient::TextChanged(const std::string& text, int32_t imageIndex) {
  QPointer<TStatusClient> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, text, imageIndex] {
        if (self && self->OnNewStatusText) self->OnNewStatusText(text, imageIndex);
      },
      Qt::QueuedConnection);
}

}  // namespace qv
