#include "messaging/dm_tbr.h"

#include "hl7/hl7_datetime.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

namespace {

constexpr int kSeconds = 5;  // "yyyymmddhhnnss"

std::string TimeStamp(TDateTime value) { return value == 0 ? std::string() : DateTimeToHL7TS(kSeconds, false, value); }

void WriteTable(TdmTBR& tbr, const Ref<IRDF>& rdf, const std::vector<TThreadStatusRow>& rows) {
  const auto& columns = ThreadStatusColumns();
  rdf->SetNumber_Of_Columns_Per_Row(std::to_string(columns.size()));
  for (size_t i = 0; i < columns.size(); ++i) {
    Ref<IHL7RCD> rcd = rdf->GetColumn_Description(static_cast<int>(i));
    rcd->SetHL7ItemNumber(columns[i].name);
    rcd->SetHL7DataType(columns[i].type);
    rcd->SetMaximumColumnWidth(std::to_string(columns[i].width));
  }
  for (const auto& r : rows) {
    Ref<IRDT> rdt;
    tbr.AddRow(rdt);
    const std::string values[] = {r.threadId,       std::to_string(r.state), r.task, r.info, TimeStamp(r.start),
                                  TimeStamp(r.end), std::to_string(r.executionSeconds)};
    for (int i = 0; i < 7; ++i) rdt->SetColumnValue(i, values[i]);
  }
}

}  // namespace

TdmTBR::TdmTBR() {
  THL7Message& m = combo_.GetHL7Message();
  m.SetReadDelimitors(false);
  m.SetRewritable(false);
  Reset();
}

void TdmTBR::Reset() {
  combo_.Clear();
  rowCount_ = 0;
  rdtIndex_ = rdfIndex_ = msaIndex_ = qakIndex_ = errIndex_ = -1;
  THL7MsgTranslator& t = combo_.GetHL7Decoder();
  t.SetIndividualMessages(false);
  combo_.AddSegment("FHS");
  combo_.AddSegment("BHS");
  t.SetIndividualMessages(true);
  closed_ = false;
}

int32_t TdmTBR::Add(const std::string& Name) { return combo_.GetHL7Decoder().AddSegment(Name); }

Ref<IInterface> TdmTBR::SegmentAt(int32_t Index) {
  if (Index < 0) return {};
  return combo_.GetHL7Decoder().GetSegment(Index);
}

void TdmTBR::AddResponse(const std::string& AckCode, const Ref<IInterface>& QuerySource, bool WithError,
                         Ref<IRDF>& RDF) {
  THL7MsgTranslator& t = combo_.GetHL7Decoder();
  rowCount_ = 0;
  rdtIndex_ = errIndex_ = -1;
  Add("MSH");
  // Indexes count within the new message from here on.
  t.SetMessageIndex(t.GetMessageCount() - 1);
  msaIndex_ = Add("MSA");
  GetMSA()->SetAcknowledgment_Code(AckCode);
  qakIndex_ = Add("QAK");
  if (QuerySource) {
    std::string tag;
    if (Ref<IQRD> qrd = Supports<IQRD>(QuerySource))
      tag = qrd->GetQuery_ID();
    else if (Ref<IVTQ> vtq = Supports<IVTQ>(QuerySource))
      tag = vtq->GetQuery_Tag();
    else if (Ref<ISPR> spr = Supports<ISPR>(QuerySource))
      tag = spr->GetQuery_Tag();
    GetQAK()->SetQuery_Tag(tag);
  }
  if (WithError) errIndex_ = Add("ERR");
  rdfIndex_ = Add("RDF");
  Ref<IMSH> header = GetMSH();
  header->GetMessage_Type()->SetMessageType("TBR");
  header->GetMessage_Type()->SetTriggerEvent("");
  RDF = GetRDF();
}

void TdmTBR::AddRow(Ref<IRDT>& RDT) {
  Assert(rdfIndex_ >= 0, "No response has been added");
  rdtIndex_ = Add("RDT");
  ++rowCount_;
  RDT = GetRDT();
}

Ref<IMSH> TdmTBR::GetMSH() { return Supports<IMSH>(SegmentAt(0)); }

Ref<IMSA> TdmTBR::GetMSA() {
  Assert(msaIndex_ >= 0, "No MSA segment has been added");
  return As<IMSA>(SegmentAt(msaIndex_));
}

Ref<IRDF> TdmTBR::GetRDF() {
  Assert(rdfIndex_ >= 0, "No RDF segment has been added");
  return As<IRDF>(SegmentAt(rdfIndex_));
}

Ref<IRDT> TdmTBR::GetRDT() {
  Assert(rdtIndex_ >= 0, "No RDT segment has been added");
  return As<IRDT>(SegmentAt(rdtIndex_));
}

Ref<IQAK> TdmTBR::GetQAK() { return Supports<IQAK>(SegmentAt(qakIndex_)); }
Ref<IERR> TdmTBR::GetERR() { return Supports<IERR>(SegmentAt(errIndex_)); }

void TdmTBR::Close() {
  if (closed_) return;
  THL7MsgTranslator& t = combo_.GetHL7Decoder();
  t.SetIndividualMessages(false);
  combo_.AddSegment("BTS");
  combo_.AddSegment("FTS");
  closed_ = true;
}

std::string TdmTBR::GetText() {
  Close();
  return combo_.GetMessageText();
}

std::string TThreadStatusTBRWriter::BuildReply(const std::vector<TThreadStatusRow>& rows) {
  auto tbr = MakeRef<TdmTBR>();
  FillMessage(tbr, rows);
  return tbr->GetText();
}

void TThreadStatusTBRWriter::FillMessage(const Ref<IInterface>& message, const std::vector<TThreadStatusRow>& rows) {
  TdmTBR* tbr = ObjectOf<TdmTBR>(message);
  if (!tbr) return;
  Ref<IRDF> rdf;
  tbr->AddResponse("AA", {}, false, rdf);
  Ref<IQAK> qak = tbr->GetQAK();
  qak->SetQuery_Tag("Thread Status");
  qak->SetQuery_Response_Status("OK");
  WriteTable(*tbr, rdf, rows);
}

}  // namespace qv
