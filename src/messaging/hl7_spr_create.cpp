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

Ref<ISPR> StartRemoteCall(THL7ComboBase& Combo, const std::string& Event, const std::string& QueryTag,
                          const std::string& ProcedureName, bool Local) {
  Combo.Clear();
  Combo.GetHL7Decoder().SetIndividualMessages(false);
  Ref<IMSH> msh = Combo.AddMSH();
  msh->GetMessage_Type()->SetMessageType("SPQ");
  msh->GetMessage_Type()->SetTriggerEvent(Event);
  msh->SetDate_Of_Message(NowAsHL7TS(kSeconds, true));
  Ref<ISPR> spr = As<ISPR>(Combo.AddSegment("SPR"));
  spr->SetQuery_Tag(QueryTag);
  Ref<IHL7CE> name = spr->GetStored_Procedure_Name();
  name->SetIdentifier(ProcedureName);
  if (Local) name->SetNameOfCodingSystem("L");
  return spr;
}

void AddRemoteCallParameter(const Ref<ISPR>& SPR, const std::string& Name, const std::string& Value, int32_t Index) {
  Ref<IHL7QIP> qip = SPR->GetInput_Parameter(Index < 0 ? SPR->GetInput_ParameterCount() : Index);
  qip->SetFieldName(Name);
  qip->SetValue(0, Value);
}

void CheckRemoteCallReply(THL7MsgTranslator& t, const TObject* Sender,
                          const std::function<void(const Ref<IInterface>&)>& RaiseErr, TRemoteCallRows& Rows) {
  Rows = {};
  t.SetIndividualMessages(true);
  if (t.GetMessageCount() != 1)
    ExceptionFactory().RaiseError<EHL7ValidationError>(Sender, "Can only handle 1 RPC response at a time");
  t.SetMessageIndex(0);
  for (int32_t i = 2, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "QAK")) {
      if (As<IQAK>(t.GetSegment(i))->GetQuery_Response_Status() != "OK")
        ExceptionFactory().RaiseError<EHL7FailedMethod>(Sender, "The server has rejected your call");
    } else if (SameText(name, "ERR")) {
      RaiseErr(t.GetSegment(i));
    } else if (SameText(name, "RDF")) {
      Rows.RDFIndex = i;
    } else if (SameText(name, "RDT")) {
      if (Rows.FirstRDT < 0) Rows.FirstRDT = i;
      ++Rows.RowCount;
    }
  }
  // A refusal in the MSA alone is no empty answer: without a QAK or ERR to
  // say more, its rows (if any) are not the call's answer.
  if (t.GetSegmentCount() > 1 && SameText(t.GetSegmentName(1), "MSA")) {
    const std::string code = As<IMSA>(t.GetSegment(1))->GetAcknowledgment_Code();
    if (!code.empty() && code != "AA" && code != "CA") {
      Rows = {};
      ExceptionFactory().RaiseError<EHL7FailedMethod>(Sender, "The server has rejected your call");
    }
  }
}

void THL7RemoteCall::Clear() {
  rows_ = {};
  THL7Combo::Clear();
}

void THL7RemoteCall::NewCall(const std::string& Event, const std::string& QueryTag, const std::string& ProcedureName,
                             Ref<ISPR>& SPR) {
  SPR = StartRemoteCall(*this, Event, QueryTag, ProcedureName, local_);
  parameters_ = 0;
}

Ref<ISPR> THL7RemoteCall::GetSPR() {
  THL7MsgTranslator& t = GetHL7Decoder();
  Assert(t.GetSegmentCount() >= 2 && SameText(t.GetSegmentName(1), "SPR"), "No call has been started");
  return As<ISPR>(t.GetSegment(1));
}

void THL7RemoteCall::AddParameter(const std::string& Name, const std::string& Value) {
  AddRemoteCallParameter(GetSPR(), Name, Value, NextParameter());
}

void THL7RemoteCall::CheckReply() {
  CheckRemoteCallReply(GetHL7Decoder(), this, [this](const Ref<IInterface>& err) { RaiseErrSegment(err); }, rows_);
}

void THL7RemoteCall::GetResultRow(int32_t Index, Ref<IRDT>& RDT) {
  THL7MsgTranslator& t = GetHL7Decoder();
  const int32_t at = rows_.FirstRDT + Index;
  Assert(rows_.RowCount > 0 && Index >= 0 && rows_.FirstRDT >= 0 && at < t.GetSegmentCount() &&
             SameText(t.GetSegmentName(at), "RDT"),
         "Requested segment is not a RDT segment");
  RDT = As<IRDT>(t.GetSegment(at));
}

std::string THL7RemoteCall::SingleValue() {
  if (rows_.RowCount != 1) return {};
  Ref<IRDT> row;
  GetResultRow(0, row);
  return row->GetColumnValue(0);
}

std::vector<std::vector<std::string>> THL7RemoteCall::ResultRows() {
  std::vector<std::vector<std::string>> rows;
  for (int32_t i = 0; i < RowCount(); ++i) {
    Ref<IRDT> rdt;
    GetResultRow(i, rdt);
    std::vector<std::string> columns;
    for (int c = 0, n = rdt->ColumnCount(); c < n; ++c) columns.push_back(rdt->GetColumnValue(c));
    rows.push_back(std::move(columns));
  }
  return rows;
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
  spr->GetInput_Parameter(NextParameter())->SetValueList(headers);
  std::string reply;
  ProxyServer->SendHL7(GetMessageText(), mtORU_W, reply);
  SetMessageText(reply);
  std::string text;
  GetProxyReply(text);
  if (text.rfind("MESSAGE", 0) == 0) ExceptionFactory().RaiseSerialized(text);
  Reply = text;
}

}  // namespace qv
