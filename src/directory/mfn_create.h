// The master-file updates (MFN) to the server's directories: a doctor's
// staff record, a practice's contact details and a list of directory
// listings. Each update builds its whole message, sends it to the server and
// checks the master-file acknowledgement; the reply stays in the component
// (the staff editor reads the new record's key from MFI-1).
//
//   TMFNCreate mfn;
//   mfn.SendDoctorUpdate(staff, GetHL7Registrar()->GetHomeFacilityHD(), mtSTF, 0);
#pragma once

#include <string>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"

namespace qv {

class TMFNCreate : public THL7Combo {
 public:
  // EventCode: 0 "MUP", 1 "MAD", 2 "MDL", 3 "MAC", 4 "MDC"; another raises
  // EHL7ParameterError "Unknown event code" before anything is sent.
  void SendDoctorUpdate(const Ref<ISTF>& Staff, const Ref<IHL7HD>& SendingFacility, THL7MessageType MsgType,
                        int EventCode);
  void SendRoutingUpdate(const Ref<IZDL>& Practice, const std::string& ServerName);
  // A copy of every ZDL of the translator, in its order.
  void SendZDLUpdate(THL7Translator& Listings, const std::string& ServerName);

  // One value-set member (its RDT row: column 1 is the member ID) changed
  // ("VALUESET", "MUP") or deleted ("VALUESET_DELETE", "MDL") on the server.
  void SendValueSetUpdate(const Ref<IRDT>& Row);
  void SendValueSetDelete(const Ref<IRDT>& Row);

  // Walks the reply: an ERR raises EHL7ResponseException from it; an MSA
  // other than "AA" or "CA" raises as the base check does; an MFA whose
  // MFA-4 is not "S" raises EHL7FailedMethod with the failure text, " : "
  // and the text of MFA-4.
  void CheckReply() override;

  const std::string& FailureText() const { return failureText_; }

 private:
  // Clears the component and appends MSH, MFI and MFE.
  void Begin(const std::string& Event, const std::string& FailureText, const std::string& FileID,
             const std::string& FileEvent, const std::string& RecordEvent, Ref<IMSH>& MSH, Ref<IMFE>& MFE);
  void Post(THL7MessageType MsgType, const std::string& ServerName);
  void SendValueSet(const Ref<IRDT>& Row, const std::string& FileID, const std::string& RecordEvent);

  std::string failureText_;
};

}  // namespace qv
