// Remote procedure calls carried in HL7: an SPQ message whose SPR segment
// names the server-side interface, the procedure and its parameters, and a
// tabular reply of RDF and RDT segments.
//
//   THL7SPRCreate call;
//   Ref<ISPR> spr;
//   call.NewCall("", "RESULTS", "This_Order_Number_Exists", spr);
//   call.AddParameter("EntityIdentifier", "1234");
//   std::string reply;
//   call.SendTo(mtORU_W, "DEFAULT", reply);   // raises on a refused call
//   if (call.RowCount() == 1) call.GetResultRow(0, rdt);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"
#include "messaging/common_server.h"
#include "messaging/http_coms.h"

namespace qv {

// Where a call's reply keeps its rows: segment indexes within its message.
struct TRemoteCallRows {
  int32_t RowCount = 0;
  int32_t FirstRDT = -1;
  int32_t RDFIndex = -1;
};

// Empties the combo and starts a call in it: MSH (SPQ, the event; the time
// of sending) and SPR (tag, procedure; coding system "L" when Local).
Ref<ISPR> StartRemoteCall(THL7ComboBase& Combo, const std::string& Event, const std::string& QueryTag,
                          const std::string& ProcedureName, bool Local);
// One more QIP repetition of SPR-4 (at Index, else after the last one the
// segment counts): the name and a single value.
void AddRemoteCallParameter(const Ref<ISPR>& SPR, const std::string& Name, const std::string& Value,
                            int32_t Index = -1);
// The reply check of a call over the translator's text: one message, QAK-2
// "OK", no ERR (RaiseErr raises from it), RDF and RDT recorded from the
// third segment on.
void CheckRemoteCallReply(THL7MsgTranslator& Translator, const TObject* Sender,
                          const std::function<void(const Ref<IInterface>&)>& RaiseErr, TRemoteCallRows& Rows);

// What both kinds of call share: the request's layout and the reply check.
class THL7RemoteCall : public THL7Combo {
 public:
  int32_t RowCount() const { return rows_.RowCount; }
  int32_t FirstRDT() const { return rows_.FirstRDT; }
  int32_t RDFIndex() const { return rows_.RDFIndex; }

  // Clears the call and starts a new one: MSH (SPQ, the event; the time of
  // sending) and SPR (tag, procedure). Answers the SPR.
  void NewCall(const std::string& Event, const std::string& QueryTag, const std::string& ProcedureName,
               Ref<ISPR>& SPR);
  // One more QIP repetition of SPR-4: the name and a single value.
  void AddParameter(const std::string& Name, const std::string& Value);
  // The reply must be one message; a QAK-2 other than "OK" raises
  // EHL7FailedMethod, an ERR its EHL7ResponseException; RDF and RDT
  // positions are recorded wherever they stand after the MSA.
  void CheckReply() override;
  void Clear() override;
  // Row Index (from 0) of the reply.
  void GetResultRow(int32_t Index, Ref<IRDT>& RDT);
  // Column 0 of the only row; empty unless the reply holds exactly one.
  std::string SingleValue();
  // Every row of the reply, each its column texts.
  std::vector<std::vector<std::string>> ResultRows();

 protected:
  explicit THL7RemoteCall(bool Local) : local_(Local) {}
  Ref<ISPR> GetSPR();
  // The next parameter's place in SPR-4: counted here, since a parameter
  // with neither name nor value leaves no repetition the segment counts.
  int32_t NextParameter() { return parameters_++; }

 private:
  bool local_;
  TRemoteCallRows rows_;
  int32_t parameters_ = 0;
};

// Calls whose procedure name is marked local ("L") in SPR-3.
class THL7SPRCreate : public THL7RemoteCall {
 public:
  THL7SPRCreate() : THL7RemoteCall(true) {}
  // "This_Order_Number_Exists" of "RESULTS": true when the one row's column
  // 0 is "TRUE" (any case).
  bool OrderNumberExists(const Ref<IHL7EI>& Order, const std::string& ServerName);
};

// The fixed calls of the code tables; SPR-3 names the procedure only.
class THL7SPQConnection : public THL7RemoteCall {
 public:
  THL7SPQConnection() : THL7RemoteCall(false) {}
  // Column 0 of the only row of a proxy reply; otherwise raises
  // EHL7ConnectException "No RDT in Proxy response".
  void GetProxyReply(std::string& Text);
  void GetServiceIdComposite(const std::string& Codeset, std::string& Data);
  void SaveServiceIdComposite(const std::string& Codeset, const std::string& Data);
  // An HTTP request (URL, body, the headers of Properties as "name=value")
  // routed by the proxy entry: the call goes out through that entry's own
  // engine and post; the reply's one row is the target's answer. A text
  // beginning "MESSAGE" is the target's serialised exception and raises.
  void SendViaProxy(const std::string& Body, const std::string& URL, TCommonServer* ProxyServer,
                    const TConnectionProperties& Properties, std::string& Reply);
};

}  // namespace qv
