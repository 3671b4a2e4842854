// The combo that can send: its message goes to a named server or server
// group through the transport the messaging client installs, the reply
// replaces the message and, with Exception_on_Error, is checked.
//
//   THL7Combo combo;
//   combo.AddMSH();  ...
//   std::string reply;
//   combo.Send(mtMASTER, "DEFAULT", reply);  // raises on a rejected reply
#pragma once

#include <string>

#include "framework/app_identity.h"
#include "hl7/hl7_combo_base.h"
#include "platform/interfaced.h"

namespace qv {

// How a combo reaches a server: the messaging client's connection manager.
class IHL7ComboTransport : public virtual IInterface {
 public:
  // Sends Text to the server or group named (the role choosing the member
  // server); answers the reply text. Transport and server failures raise.
  virtual std::string SendHL7(const std::string& Text, THL7MessageType MsgType, const std::string& ServerName) = 0;
};

// The installed transport; nil until one is installed.
Ref<IHL7ComboTransport> GetHL7ComboTransport();
// Installs a transport (nil removes it); answers the one it replaces.
Ref<IHL7ComboTransport> SetHL7ComboTransport(const Ref<IHL7ComboTransport>& Transport);

class THL7Combo : public THL7ComboBase {
 public:
  // The role picks the server of a group ("DEFAULT" or empty: the default
  // one). Without a transport raises EHL7ConnectException "No default server
  // defined!" and the message stays as it was.
  virtual void Send(THL7MessageType MsgType, const std::string& ServerName, std::string& Reply);
  // Send, after giving every MSH whose control ID does not begin with
  // "SYNC" the prefix "SYNC_" when SyncMessage is set.
  virtual void SendTo(THL7MessageType MsgType, const std::string& ServerName, std::string& Reply);

  bool GetSyncMessage() const { return syncMessage_; }
  void SetSyncMessage(bool On) { syncMessage_ = On; }

 private:
  void MarkSync();

  bool syncMessage_ = false;
};

}  // namespace qv
