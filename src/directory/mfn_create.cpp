/*
 * Builds HL7 master-file notifications, sends them and turns a refusal in the reply into an
 * exception. The public send methods start with Begin, which lays down MSH, MFI and MFE, then
 * append copies of the record segments and finish with Post. All steps work on the one message the
 * component holds, so their order is the segment order on the wire. Begin also stores the failure
 * text that CheckReply later puts in front of the server's reason.
 */
#include "directory/mfn_create.h"

#include "framework/framework.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_enums.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"

namespace qv {

namespace {
// Now at precision second with the time zone.
std::string NowStamp() { return NowAsHL7TS(5, true); }
}  // namespace

void TMFNCreate::Begin(const std::string& Event, const std::string& FailureText, const std::string& FileID,
                       const std::string& FileEvent, const std::string& RecordEvent, Ref<IMSH>& MSH,
                       Ref<IMFE>& MFE) {
  Clear();
  // An empty text keeps the one stored by the previous update.
  if (!FailureText.empty()) failureText_ = FailureText;
  MSH = AddMSH();
  MSH->GetMessage_Type()->SetMessageType("MFN");
  MSH->GetMessage_Type()->SetTriggerEvent(Event);
  MSH->SetDate_Of_Message(NowStamp());
  Ref<IMFI> mfi = As<IMFI>(AddSegment("MFI"));
  mfi->GetMaster_File_Identifier()->SetIdentifier(FileID);
  mfi->SetFile_Level_Event_Code(FileEvent);
  // The clock is read again here, so this stamp can be a second later than the one in MSH.
  mfi->SetEntered_Date_Time(NowStamp());
  // AL asks for an acknowledgement of each record, good or bad; CheckReply looks for it in the MFA
  // segments.
  mfi->SetResponse_Level_Code("AL");
  MFE = As<IMFE>(AddSegment("MFE"));
  MFE->SetRecord_Level_Event_Code(RecordEvent);
  // The record shares the message's control ID, which is unambiguous because a message built here
  // has a single MFE.
  MFE->SetMFN_Control_ID(MSH->GetMessage_Control_ID());
}

void TMFNCreate::Post(THL7MessageType MsgType, const std::string& ServerName) {
  std::string reply;
  Send(MsgType, ServerName, reply);
}

void TMFNCreate::SendDoctorUpdate(const Ref<ISTF>& Staff, const Ref<IHL7HD>& SendingFacility,
                                  THL7MessageType MsgType, int EventCode) {
  // Converted before Begin, so an unknown code raises while the component still holds its previous
  // message.
  const std::string event = MFNEventToStr(EventCode);
  Ref<IMSH> msh;
  Ref<IMFE> mfe;
  Begin("M02", "Doctor Update failed", "STF", "UPD", event, msh, mfe);
  CopyHD(SendingFacility, msh->GetSending_Facility());
  mfe->GetPrimary_Key_Value()->SetIdentifier(Staff->GetPrimary_Key_Value_STF()->GetIdentifier());
  Ref<IInterface> segment;
  GetHL7Decoder().AddSegmentFrom("STF", Staff, segment);
  Post(MsgType, "DEFAULT");
}

void TMFNCreate::SendRoutingUpdate(const Ref<IZDL>& Practice, const std::string& ServerName) {
  Ref<IMSH> msh;
  Ref<IMFE> mfe;
  Begin("M01", "Routing Update failed", "CONTACT_INFO", "REP", "MAD", msh, mfe);
  Ref<IHL7HD> id = Practice->GetPractice_ID();
  // The HD parts change places in the CE key: a practice Clinic^1.2.3^ISO gives the key
  // 1.2.3^Clinic^ISO.
  Ref<IHL7CE> key = mfe->GetPrimary_Key_Value();
  key->SetIdentifier(id->GetUniversalID());
  key->SetText(id->GetNameSpaceID());
  key->SetNameOfCodingSystem(id->GetUniversalIDType());
  Ref<IInterface> segment;
  GetHL7Decoder().AddSegmentFrom("ZDL", Practice, segment);
  Post(mtORU_W, ServerName);
}

void TMFNCreate::SendZDLUpdate(THL7Translator& Listings, const std::string& ServerName) {
  Ref<IMSH> msh;
  Ref<IMFE> mfe;
  Begin("M01", "ZDL Update failed", "ZDL_UPDATE", "UPD", "MAD", msh, mfe);
  // All listings follow the one MFE, whose primary key stays unset; segments of other kinds are
  // passed over.
  for (int32_t i = 0, n = Listings.GetSegmentCount(); i < n; ++i)
    if (SameText(Listings.GetSegmentName(i), "ZDL")) {
      Ref<IInterface> segment;
      GetHL7Decoder().AddSegmentFrom("ZDL", Listings.GetSegment(i), segment);
    }
  Post(mtORU_W, ServerName);
}

void TMFNCreate::SendValueSet(const Ref<IRDT>& Row, const std::string& FileID, const std::string& RecordEvent) {
  Ref<IMSH> msh;
  Ref<IMFE> mfe;
  Begin("M05", "Value set update failed", FileID, "UPD", RecordEvent, msh, mfe);
  Ref<IHL7CE> key = mfe->GetPrimary_Key_Value();
  key->SetIdentifier(Row->GetColumnValue(1));
  key->SetNameOfCodingSystem("L");
  Ref<IInterface> segment;
  GetHL7Decoder().AddSegmentFrom("RDT", Row, segment);
  // The write role: the group's primary server only.
  Post(mtORU_W, "DEFAULT");
}

void TMFNCreate::SendValueSetUpdate(const Ref<IRDT>& Row) { SendValueSet(Row, "VALUESET", "MUP"); }

void TMFNCreate::SendValueSetDelete(const Ref<IRDT>& Row) { SendValueSet(Row, "VALUESET_DELETE", "MDL"); }

void TMFNCreate::CheckReply() {
  THL7MsgTranslator& t = GetHL7Decoder();
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "ERR")) {
      // Status and log are written first because the raise below leaves the method.
      GetFramework()->GetStatusManager()->ShowText("Error in TMFNCreate", 0);
      GetFramework()->GetLog()->LogMessage(2, "TMFNCreate", "Error in MFNCreate");
      RaiseErrSegment(t.GetSegment(i));
    }
    // An application reject without ERR or MFA is a failure too.
    if (SameText(name, "MSA")) {
      Ref<IMSA> msa = As<IMSA>(t.GetSegment(i));
      const std::string code = msa->GetAcknowledgment_Code();
      if (code == "AA" || code == "CA") continue;
      // With MSA "AE" at index 1 and ERR at 2, the walk goes on so that the ERR supplies the
      // details. Only the segment directly after the MSA counts.
      if (i + 1 < n && SameText(t.GetSegmentName(i + 1), "ERR")) continue;  // raised at the ERR
      std::string text = msa->GetError_Condition()->GetText();
      if (text.empty()) text = "Unspecified Server Error";
      ExceptionFactory().RaiseError<EHL7ResponseException>(this, text);
    }
    if (SameText(name, "MFA")) {
      Ref<IHL7CE> result = As<IMFA>(t.GetSegment(i))->GetError_Return_Code();
      // The match is exact, so an empty code is a failure too. A doctor update refused with the
      // text "Duplicate" raises "Doctor Update failed : Duplicate".
      if (result->GetIdentifier() != "S")
        ExceptionFactory().RaiseError<EHL7FailedMethod>(this, failureText_ + " : " + result->GetText());
    }
  }
}

}  // namespace qv
