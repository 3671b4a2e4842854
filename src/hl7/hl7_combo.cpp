#include "hl7/hl7_combo.h"

#include <mutex>

#include "util/exception_factory.h"

namespace qv {

namespace {

std::mutex g_lock;
Ref<IHL7ComboTransport>& Installed() {
  static Ref<IHL7ComboTransport> transport;
  return transport;
}

}  // namespace

Ref<IHL7ComboTransport> GetHL7ComboTransport() {
  std::lock_guard<std::mutex> g(g_lock);
  return Installed();
}

Ref<IHL7ComboTransport> SetHL7ComboTransport(const Ref<IHL7ComboTransport>& Transport) {
  std::lock_guard<std::mutex> g(g_lock);
  Ref<IHL7ComboTransport> old = Installed();
  Installed() = Transport;
  return old;
}

void THL7Combo::Send(THL7MessageType MsgType, const std::string& ServerName, std::string& Reply) {
  Ref<IHL7ComboTransport> transport = GetHL7ComboTransport();
  if (!transport) ExceptionFactory().RaiseError<EHL7ConnectException>(this, "No default server defined!");
  Reply = transport->SendHL7(GetMessageText(), MsgType, ServerName);
  SetMessageText(Reply);
  if (GetException_on_Error()) CheckReply();
}

}  // namespace qv
