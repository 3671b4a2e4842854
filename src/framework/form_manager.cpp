/*
 * Connects forms to one shared signal server, so that a window list can follow them and they can
 * be raised or closed by signal. The client stays quiet about caption changes until Loaded has
 * announced it.
 */
#include "framework/form_manager.h"

#include "platform/text_case.h"

namespace qv {

Ref<ISignalServer> FormSignalServer() {
  static const Ref<ISignalServer> server(MakeRef<TSignalServer>());
  return server;
}

TFrmClient::TFrmClient() {
  SetSignalServer(FormSignalServer());
  AddKeyOfInterest("SHUTDOWN");
}

TFrmClient::~TFrmClient() {
  if (GetSignalServer()) Signal("REMOVEITEM");
}

std::string TFrmClient::Identifier() { return std::to_string(SubscriberIdentity(Self())); }

void TFrmClient::Loaded() {
  loading_ = false;
  Signal("ADDITEM");
  AddKeyOfInterest(Identifier());
}

void TFrmClient::SetDisplayName(const std::string& name) {
  if (name == displayName_) return;
  displayName_ = name;
  if (!loading_ && GetSignalServer()) Signal("CAPTIONCHANGED");
}

void TFrmClient::SignalFired(const std::string& key, const Ref<ISignalServer>& server) {
  TCustomSigClient::SignalFired(key, server);
  // The identifier must match exactly, while "SHUTDOWN" matches in any case. Both callbacks are
  // optional.
  if (key == Identifier()) {
    if (OnBringToFront) OnBringToFront();
  } else if (SameText(key, "SHUTDOWN")) {
    CloseRequested();
  }
}

void TFrmClient::CloseRequested() {
  if (OnCloseRequested) OnCloseRequested();
}

}  // namespace qv
