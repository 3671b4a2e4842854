/*
 * Registers with the status manager while active and forwards each text to OnNewStatusText by a
 * queued call, which runs in the thread this object lives in. The destructor deactivates, so the
 * registration ends with the object.
 */
#include "gello/ide/status_client.h"

#include <QMetaObject>
#include <QPointer>

#include "framework/framework.h"

namespace qv {

TGelloStatusClient::TGelloStatusClient(QObject* owner) : QObject(owner) {}

TGelloStatusClient::~TGelloStatusClient() { SetActive(false); }

void TGelloStatusClient::SetActive(bool on) {
  if (on == active_) return;
  try {
    if (on) {
      manager_ = GetFramework()->GetStatusManager();
      manager_->AddListener(this);
    } else if (manager_) {
      manager_->RemoveListener(this);
      manager_.reset();
    }
    // Set only after the manager call succeeded.
    active_ = on;
  } catch (const std::exception&) {
    // Without a status manager the client stays inactive.
    manager_.reset();
    active_ = false;
  }
}

void TGelloStatusClient::TextChanged(const std::string& text, int32_t imageIndex) {
  // The text is captured by value because the call runs after this method has returned.
  QPointer<TGelloStatusClient> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, text, imageIndex] {
        if (self && self->OnNewStatusText) self->OnNewStatusText(text, imageIndex);
      },
      Qt::QueuedConnection);
}

}  // namespace qv
