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

void THL7Combo::MarkSync() {
  THL7MsgTranslator& t = GetHL7Decoder();
  const bool was = t.GetIndividualMessages();
  t.SetIndividualMessages(false);
  try {
    for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
      if (t.GetSegmentName(i) != "MSH") continue;
      Ref<IMSH> msh = As<IMSH>(t.GetSegment(i));
      const std::string id = msh->GetMessage_Control_ID();
      if (id.rfind("SYNC", 0) != 0) msh->SetMessage_Control_ID("SYNC_" + id);
    }
  } catch (...) {
    t.SetIndividualMessages(was);
    throw;
  }
  t.SetIndividualMessages(was);
}

void THL7Combo::SendTo(THL7MessageType MsgType, const std::string& ServerName, std::string& Reply) {
  if (syncMessage_) MarkSync();
  Send(MsgType, ServerName, Reply);
}

}  // namespace qv
