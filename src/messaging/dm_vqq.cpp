#include "messaging/dm_vqq.h"

#include "hl7/hl7_registrar.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {
namespace {

constexpr int32_t kVTQ = 3;  // FHS, BHS, MSH, VTQ

}  // namespace

void TdmVQQ::Clear() {
  firstRow_ = lastRow_ = -1;
  THL7Combo::Clear();
}

Ref<IVTQ> TdmVQQ::Begin(const std::string& QueryName) {
  Clear();
  THL7MsgTranslator& t = GetHL7Decoder();
  t.SetIndividualMessages(false);
  AddSegment("FHS");
  AddSegment("BHS");
  Ref<IMSH> msh = AddMSH();
  msh->GetMessage_Type()->SetMessageType("VQQ");
  msh->GetMessage_Type()->SetTriggerEvent("Q01");
  Ref<IVTQ> vtq = As<IVTQ>(AddSegment("VTQ"));
  AddSegment("BTS");
  AddSegment("FTS");
  vtq->SetQuery_Tag(GetHL7Registrar()->NewQueryID());
  vtq->GetVT_Query_Name()->SetIdentifier(QueryName);
  return vtq;
}

Ref<IVTQ> TdmVQQ::GetVTQ() {
  THL7MsgTranslator& t = GetHL7Decoder();
  t.SetIndividualMessages(false);
  Assert(t.GetSegmentCount() > kVTQ && t.GetSegmentName(kVTQ) == "VTQ", "No query has been built");
  return As<IVTQ>(t.GetSegment(kVTQ));
}

void TdmVQQ::SetCriterion(int32_t Index, const std::string& Value) {
  GetVTQ()->GetSelection_Criteria(Index)->SetValue(Value);
}

void TdmVQQ::ProvidersQuery(const std::vector<std::string>& Criteria) {
  Ref<IVTQ> vtq = Begin("PROVIDERS");
  for (size_t i = 0; i < Criteria.size(); ++i) {
    const std::string& line = Criteria[i];
    const size_t eq = line.find('=');
    Ref<IHL7QSC> qsc = vtq->GetSelection_Criteria(static_cast<int>(i));
    qsc->SetNameOfField(line.substr(0, eq));
    qsc->SetValue(eq == std::string::npos ? std::string() : line.substr(eq + 1));
  }
}

void TdmVQQ::MasterTableQuery(int32_t TableNumber) {
  Begin("HL7_MASTER_TABLE")->GetVirtual_Table_Name()->SetIdentifier(std::to_string(TableNumber));
}

void TdmVQQ::LoincCodesQuery() { Begin("LOINC_CODES"); }

void TdmVQQ::LoincSearchQuery(const std::string& Text, int32_t Number) {
  Begin("LOINC_SEARCH");
  SetCriterion(0, Text);
  SetCriterion(1, std::to_string(Number));
}

void TdmVQQ::CESearchQuery(const Ref<IHL7CE>& Value, int32_t Number) {
  Begin("CE_SEARCH");
  SetCriterion(0, Value->GetIdentifier());
  SetCriterion(1, Value->GetText());
  SetCriterion(2, Value->GetNameOfCodingSystem());
  SetCriterion(3, std::to_string(Number));
}

void TdmVQQ::ProductNameQuery(const std::string& ProductName, int32_t Kind, int32_t Number, bool SoundsLike) {
  Begin("MIMS_LOOKUP_BY_PRODUCT_NAME");
  SetCriterion(0, ProductName);
  SetCriterion(1, Kind == 1 ? "GENERIC" : Kind == 2 ? "TRADENAME" : Kind == 3 ? "ABBREV" : "FULLALL");
  if (Number > 0) SetCriterion(2, std::to_string(Number));
  if (SoundsLike) SetCriterion(3, "SOUNDEX");
}

void TdmVQQ::AbbrevProductByCodeQuery(const std::string& ProductCode) {
  Begin("Mims_Query_Abbrev_Product_By_prodcode_Ex");
  SetCriterion(0, ProductCode);
}

void TdmVQQ::InteractionsQuery(const std::vector<std::string>& Lines) {
  Begin("MIMS_Interactions");
  for (size_t i = 0; i < Lines.size(); ++i) SetCriterion(static_cast<int32_t>(i), Lines[i]);
}

int32_t TdmVQQ::Execute(THL7MessageType MsgType) {
  std::string reply;
  SendTo(MsgType, "DEFAULT", reply);
  return LocateRows();
}

int32_t TdmVQQ::LocateRows() {
  firstRow_ = lastRow_ = -1;
  THL7MsgTranslator& t = GetHL7Decoder();
  t.SetIndividualMessages(false);
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    if (!SameText(t.GetSegmentName(i), "RDT")) continue;
    if (firstRow_ < 0) firstRow_ = i;
    lastRow_ = i;
  }
  return firstRow_;
}

Ref<IRDT> TdmVQQ::GetRDT(int32_t Index) {
  GetHL7Decoder().SetIndividualMessages(false);
  return As<IRDT>(GetHL7Decoder().GetSegment(Index));
}

void TdmVQQ::CheckReply() {
  THL7Combo::CheckReply();
  LocateRows();
}

}  // namespace qv
