// Forms announce themselves on one process-wide signal server through the
// TFrmClient they hold: "ADDITEM" once the form is built, "CAPTIONCHANGED"
// when its display name changes, "REMOVEITEM" when it goes. A signal whose
// key is a client's identifier brings that client's form to the front, and
// "SHUTDOWN" asks every form to close.
//
//   auto* client = new TFrmClient;          // owned by the form
//   client->OnBringToFront = [w] { w->raise(); w->activateWindow(); };
//   client->OnCloseRequested = [w] { w->close(); };
//   client->Loaded();                        // the form is built
//   FormSignalServer()->Signal("SHUTDOWN", nullptr);
#pragma once

#include <functional>
#include <string>

#include "framework/signal_server.h"

namespace qv {

// Created on first use; lives until the program ends.
Ref<ISignalServer> FormSignalServer();

class TFrmClient : public TCustomSigClient {
 public:
  // Attaches to the form signal server and subscribes "SHUTDOWN".
  TFrmClient();
  // Signals "REMOVEITEM", then unsubscribes.
  ~TFrmClient() override;

  // The form has been built: signals "ADDITEM" and subscribes the identifier.
  void Loaded();
  bool Loading() const { return loading_; }
  // The decimal text of the client's identity.
  std::string Identifier();
  const std::string& DisplayName() const { return displayName_; }
  // A change signals "CAPTIONCHANGED" unless the form is still loading.
  void SetDisplayName(const std::string& name);

  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;
  virtual void CloseRequested();

  std::function<void()> OnCloseRequested;
  // Raises the form that owns the client; set by the form.
  std::function<void()> OnBringToFront;

 private:
  std::string displayName_;
  bool loading_ = true;
};

}  // namespace qv
