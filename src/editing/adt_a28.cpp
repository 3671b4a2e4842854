/*
 * Collects patient messages between batch headers and trailers in one translator and sends the
 * resulting text. SetIndividualMessages is off while FHS, BHS, BTS and FTS are added and on while
 * patients are added, so the steps must run in that order. Only the latest patient's EVN and PID
 * positions are kept, so GetEVN and GetPID answer for that patient alone.
 */
#include "editing/adt_a28.h"

#include "platform/sys_exceptions.h"

namespace qv {

TdmADTA28::TdmADTA28() {
  combo_.GetHL7Message().SetRewritable(false);
  Reset();
}

void TdmADTA28::Reset() {
  THL7MsgTranslator& translator = combo_.GetHL7Decoder();
  translator.Clear();
  combo_.GetHL7Message().Clear();
  // Forgets the last patient, so GetEVN and GetPID fail their assertion until the next AddPatient.
  pidIndex_ = evnIndex_ = -1;
  translator.SetIndividualMessages(false);
  translator.AddSegment("FHS");
  translator.AddSegment("BHS");
  translator.SetIndividualMessages(true);
  closed_ = false;
}

Ref<IPID> TdmADTA28::AddPatient(bool censusManagement) {
  Assert(!closed_, "The A28 batch is closed");
  THL7MsgTranslator& translator = combo_.GetHL7Decoder();
  translator.AddSegment("MSH");
  evnIndex_ = translator.AddSegment("EVN");
  Ref<IEVN> evn = GetEVN();
  evn->SetEvent_Type_Code("A28");
  // Taken from the message header, so the event and the message bear the same time.
  evn->SetRecorded_Date_Time(GetMSH()->GetDate_Of_Message());
  evn->SetEvent_Reason_Code(censusManagement ? "03" : "02");
  pidIndex_ = translator.AddSegment("PID");
  Ref<IHL7CM_MSH9> type = GetMSH()->GetMessage_Type();
  type->SetMessageType("ADT");
  type->SetTriggerEvent("A28");
  type->SetMessageStructureID("ADT_A28");
  return GetPID();
}

void TdmADTA28::CloseBatch() {
  // Repeated calls add no second pair of trailers, so GetText and Send may follow each other.
  if (closed_) return;
  THL7MsgTranslator& translator = combo_.GetHL7Decoder();
  translator.SetIndividualMessages(false);
  translator.AddSegment("BTS");
  translator.AddSegment("FTS");
  closed_ = true;
}

std::string TdmADTA28::GetText() {
  CloseBatch();
  return combo_.GetMessageText();
}

void TdmADTA28::Send() {
  const std::string text = GetText();
  THL7Combo request;
  request.SetMessageText(text);
  request.SetException_on_Error(true);
  std::string reply;
  request.Send(mtORU_W, "DEFAULT", reply);
}

Ref<IMSH> TdmADTA28::GetMSH() { return As<IMSH>(combo_.GetHL7Decoder().GetSegment(0)); }

Ref<IEVN> TdmADTA28::GetEVN() {
  Assert(evnIndex_ >= 0, "No patient in the A28 batch");
  return As<IEVN>(combo_.GetHL7Decoder().GetSegment(evnIndex_));
}

Ref<IPID> TdmADTA28::GetPID() {
  Assert(pidIndex_ >= 0, "No patient in the A28 batch");
  return As<IPID>(combo_.GetHL7Decoder().GetSegment(pidIndex_));
}

}  // namespace qv
