/*
 * Reads a received HL7 text message by message and builds the batch of positive acknowledgements
 * that answers it. The outbound segments are appended in file order: FHS and BHS, an MSH and MSA
 * pair for each inbound message, then BTS and FTS. Both combos are cleared at the start of a call
 * and the segment references in the members are replaced, so a pusher can be used again, but one
 * call must end before the next begins.
 */
#include "processing/oru_pusher.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "util/exception_factory.h"

namespace qv {

TdmORUPusher::TdmORUPusher() : sendingApp_(MakeRef<TDefaultHD>()) {}

std::string TdmORUPusher::MakeAck(const std::string& Text, const std::string& DateText, int Kind) {
  ORU_In.Clear();
  ACK_Out.Clear();
  THL7MsgTranslator& in = ORU_In.GetHL7Decoder();
  THL7MsgTranslator& out = ACK_Out.GetHL7Decoder();
  in.SetIndividualMessages(false);
  out.SetIndividualMessages(false);
  // The parser refuses text without segments before it could be counted.
  const bool blank = Text.find_first_not_of(" \t\r\n") == std::string::npos;
  if (!blank) ORU_In.SetMessageText(Text);
  if (blank || in.GetSegmentCount() == 0) ExceptionFactory().RaiseError<EHL7Exception>(this, "Empty ORU Message");

  fhs_ = As<IFHS>(out.GetSegment(out.AddSegment("FHS")));
  bhs_ = As<IBHS>(out.GetSegment(out.AddSegment("BHS")));
  const std::string now = NowAsHL7TS(5, true);
  fhs_->SetCreation_Date(now);
  bhs_->SetCreation_Date(now);

  // Off, the translator counted segments over the whole text; on, segment 0 below is the first one
  // of the message chosen by SetMessageIndex.
  in.SetIndividualMessages(true);
  const int32_t count = in.GetMessageCount();
  if (count == 0) return {};
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  for (int32_t i = 0; i < count; ++i) {
    in.SetMessageIndex(i);
    Ref<IMSH> inbound = As<IMSH>(in.GetSegment(0));
    Ref<IMSH> msh = As<IMSH>(out.GetSegment(out.AddSegment("MSH")));
    Ref<IMSA> msa = As<IMSA>(out.GetSegment(out.AddSegment("MSA")));
    msh->SetDate_Of_Message(DateText);
    // ORM is answered with ORR^O02; every other type gets ACK^R01, whatever its trigger event.
    if (inbound->GetMessage_Type()->GetMessageType() == "ORM") {
      msh->GetMessage_Type()->SetMessageType("ORR");
      msh->GetMessage_Type()->SetTriggerEvent("O02");
    } else {
      msh->GetMessage_Type()->SetMessageType("ACK");
      msh->GetMessage_Type()->SetTriggerEvent("R01");
    }
    msh->SetSequence_Number(inbound->GetSequence_Number());
    switch (Kind) {
      case 0:
        sendingApp_->SetNameSpaceID("EMAIL Auto Ack");
        sendingApp_->SetUniversalID("EMAIL");
        sendingApp_->SetUniversalIDType("L");
        break;
      case 1:
        sendingApp_->SetNameSpaceID("Route to File");
        sendingApp_->SetUniversalID("FILEBASED");
        sendingApp_->SetUniversalIDType("L");
        break;
      default:
        CopyHD(registrar->GetApplicationHD(), sendingApp_);
    }
    CopyHD(sendingApp_, msh->GetSending_Application());
    CopyHD(registrar->GetHomeFacilityHD(), msh->GetSending_Facility());
    // Sender and receiver change places, so the acknowledgement is addressed back to where the
    // message came from.
    CopyHD(inbound->GetSending_Application(), msh->GetReceiving_Application());
    CopyHD(inbound->GetSending_Facility(), msh->GetReceiving_Facility());
    msh->SetMessage_Control_ID(registrar->NewControlID());
    msh->GetVersionID()->SetVersionID("2.3.1");
    msh->GetProcessing_ID()->SetProcessingID("P");
    msh->SetCountry_Code("AUS");
    // MSA-2 repeats the inbound control ID, by which the sender finds the message being answered;
    // the acknowledgement's own MSH-10 is new.
    msa->SetMessage_Control_ID(inbound->GetMessage_Control_ID());
    msa->SetAcknowledgment_Code("AA");
  }
  bts_ = As<IBTS>(out.GetSegment(out.AddSegment("BTS")));
  fts_ = As<IFTS>(out.GetSegment(out.AddSegment("FTS")));
  fts_->SetFile_Batch_Count("1");
  fts_->SetFile_Trailer_Comment("Auto Generated ACK");
  return ACK_Out.GetMessageText();
}

}  // namespace qv
