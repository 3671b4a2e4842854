#include "hl7/ui/eb_handle_component.h"

#include <QMetaObject>

namespace qv {

TebHandleComponent::TebHandleComponent(QObject* Owner) : QObject(Owner) {}

// Queued invocations still waiting are dropped with the object.
TebHandleComponent::~TebHandleComponent() = default;

uintptr_t TebHandleComponent::GetHandle() {
  // The channel is the object's own thread (where it was made): its event
  // loop runs the posts.
  uintptr_t none = 0;
  FHandle.compare_exchange_strong(none, reinterpret_cast<uintptr_t>(this));
  return FHandle.load();
}

bool TebHandleComponent::PostMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  if (!HasHandle()) return false;
  TMessage m{Msg, WParam, LParam, 0};
  return QMetaObject::invokeMethod(
      this, [this, m]() mutable { WndProc(m); }, Qt::QueuedConnection);
}

void TebHandleComponent::WndProc(TMessage& Message) { Message.Result = 0; }

}  // namespace qv
