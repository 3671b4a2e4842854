#include "messaging/hl7_spr_create.h"

#include "hl7/hl7_datetime.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

constexpr int kSeconds = 5;  // "yyyymmddhhnnss"

}  // namespace

void THL7RemoteCall::ResetRows() {
  rowCount_ = 0;
  firstRDT_ = -1;
  rdfIndex_ = -1;
}

void THL7RemoteCall::Clear() {
  ResetRows();
  THL7Combo::Clear();
}

void THL7RemoteCall::NewCall(const std::string& Event, const std::string& QueryTag, const std::string& ProcedureName,
                             Ref<ISPR>& SPR) {
  Clear();
  GetHL7Decoder().SetIndividualMessages(false);
  Ref<IMSH> msh = AddMSH();
  msh->GetMessage_Type()->SetMessageType("SPQ");
  msh->GetMessage_Type()->SetTriggerEvent(Event);
  msh->SetDate_Of_Message(NowAsHL7TS(kSeconds, true));
  SPR = As<ISPR>(AddSegment("SPR"));
  SPR->SetQuery_Tag(QueryTag);
  Ref<IHL7CE> name = SPR->GetStored_Procedure_Name();
  name->SetIdentifier(ProcedureName);
  if (local_) name->SetNameOfCodingSystem("L");
}

Ref<ISPR> THL7RemoteCall::GetSPR() {
  THL7MsgTranslator& t = GetHL7Decoder();
  Assert(t.GetSegmentCount() >= 2 && SameText(t.GetSegmentName(1), "SPR"), "No call has been started");
  return As<ISPR>(t.GetSegment(1));
}

void THL7RemoteCall::AddParameter(const std::string& Name, const std::string& Value) {
  Ref<ISPR> spr = GetSPR();
  Ref<IHL7QIP> qip = spr->GetInput_Parameter(spr->GetInput_ParameterCount());
  qip->SetFieldName(Name);
  qip->SetValue(0, Value);
}

void THL7RemoteCall::CheckReply() {
  ResetRows();
  THL7MsgTranslator& t = GetHL7Decoder();
  t.SetIndividualMessages(true);
  if (t.GetMessageCount() != 1)
    ExceptionFactory().RaiseError<EHL7ValidationError>(this, "Can only handle 1 RPC response at a time");
  t.SetMessageIndex(0);
  for (int32_t i = 2, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "QAK")) {
      if (As<IQAK>(t.GetSegment(i))->GetQuery_Response_Status() != "OK")
        ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "The server has rejected your call");
    } else if (SameText(name, "ERR")) {
      RaiseErrSegment(t.GetSegment(i));
    } else if (SameText(name, "RDF")) {
      rdfIndex_ = i;
    } else if (SameText(name, "RDT")) {
      if (firstRDT_ < 0) firstRDT_ = i;
      ++rowCount_;
    }
  }
}

void THL7RemoteCall::GetResultRow(int32_t Index, Ref<IRDT>& RDT) {
  THL7MsgTranslator& t = GetHL7Decoder();
  const int32_t at = firstRDT_ + Index;
  Assert(rowCount_ > 0 && Index >= 0 && firstRDT_ >= 0 && at < t.GetSegmentCount() &&
             SameText(t.GetSegmentName(at), "RDT"),
         "Requested segment is not a RDT segment");
  RDT = As<IRDT>(t.GetSegment(at));
}

std::string THL7RemoteCall::SingleValue() {
  if (rowCount_ != 1) return {};
  Ref<IRDT> row;
  GetResultRow(0, row);
  return row->GetColumnValue(0);
}

bool THL7SPRCreate::OrderNumberExists(const Ref<IHL7EI>& Order, const std::string& ServerName) {
  Ref<ISPR> spr;
  NewCall("", "RESULTS", "This_Order_Number_Exists", spr);
  AddParameter("EntityIdentifier", Order->GetEntityIdentifier());
  AddParameter("NamespaceID", Order->GetNameSpaceID());
  AddParameter("UniversalID", Order->GetUniversalID());
  AddParameter("UniversalID Type", Order->GetUniversalIDType());
  std::string reply;
  SendTo(mtORU_W, ServerName, reply);
  return RowCount() == 1 && SameText(SingleValue(), "TRUE");
}

void THL7SPQConnection::GetProxyReply(std::string& Text) {
  CheckReply();
  if (RowCount() != 1) ExceptionFactory().RaiseError<EHL7ConnectException>(this, "No RDT in Proxy response");
  Text = SingleValue();
}

void THL7SPQConnection::GetServiceIdComposite(const std::string& Codeset, std::string& Data) {
  Ref<ISPR> spr;
  NewCall("", "CODES", "Get_Service_ID_Composite", spr);
  AddParameter("Codeset", Codeset);
  std::string reply;
  SendTo(daDOZ_A, "DEFAULT", reply);
  Data = SingleValue();
}

void THL7SPQConnection::SaveServiceIdComposite(const std::string& Codeset, const std::string& Data) {
  Ref<ISPR> spr;
  NewCall("", "CODES", "Save_Service_ID_Composite", spr);
  AddParameter("Codeset", Codeset);
  AddParameter("Data", Data);
  std::string reply;
  SendTo(daDOZ_A, "DEFAULT", reply);
}

void THL7SPQConnection::SendViaProxy(const std::string& Body, const std::string& URL, TCommonServer* ProxyServer,
                                     const TConnectionProperties& Properties, std::string& Reply) {
  Assert(ProxyServer != nullptr, "No proxy server");
  Ref<ISPR> spr;
  NewCall("Z03", "HTTP_PROXY", "ROUTE_BY_PARAMS", spr);
  AddParameter("", URL);
  AddParameter("", Body);
  std::vector<std::string> headers;
  for (const auto& [name, value] : BuildHeaders(Properties)) headers.push_back(name + "=" + value);
  spr->GetInput_Parameter(spr->GetInput_ParameterCount())->SetValueList(headers);
  std::string reply;
  ProxyServer->SendHL7(GetMessageText(), mtORU_W, reply);
  SetMessageText(reply);
  std::string text;
  GetProxyReply(text);
  if (text.rfind("MESSAGE", 0) == 0) ExceptionFactory().RaiseSerialized(text);
  Reply = text;
}

}  // namespace qv
