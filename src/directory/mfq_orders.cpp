/*
 * Sends an MFQ^M01 query for possible orders, built in the inherited message, and then scans the
 * decoded reply for its first RDT segment. Query and reply use the same object, so read the rows
 * before asking again.
 */
#include "directory/mfq_orders.h"

#include "platform/text_case.h"

namespace qv {

bool TMFQOrders::QueryPossibleOrders(const Ref<IPID>& Patient, const std::string& ServerName) {
  Clear();
  Ref<IMSH> msh = AddMSH();
  Ref<IQRD> qrd = As<IQRD>(AddSegment("QRD"));
  msh->GetMessage_Type()->SetMessageType("MFQ");
  msh->GetMessage_Type()->SetTriggerEvent("M01");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier("MFQ");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("POSSIBLE_ORDERS");
  qrd->SetQuery_ID("POSSIBLE_ORDERS");
  // Without a patient neither a name nor a QRF goes out, so nothing narrows the query to one
  // person.
  if (Patient) {
    Ref<IHL7XPN> name = Patient->GetPatient_Name(0);
    Ref<IHL7XCN> who = qrd->GetWho_Subject_Filter(0);
    who->SetFamilyName(name->GetFamilyName());
    who->SetGivenName(name->GetGivenName());
    who->SetMiddleName(name->GetMiddleName());
    As<IQRF>(AddSegment("QRF"))->SetDate_Time_Selection_Qualifier(0, Patient->GetDate_Of_Birth());
  }
  std::string reply;
  Send(mtORU_W, ServerName, reply);
  GetHL7Message().SetWordWrap(false);
  // Reset before the scan, so a reply without an RDT leaves -1 and not an earlier index.
  foundIndex_ = -1;
  THL7MsgTranslator& t = GetHL7Decoder();
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "RDT")) {
      foundIndex_ = i;
      return true;
    }
  return false;
}

}  // namespace qv
