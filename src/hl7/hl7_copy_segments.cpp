// Copy routines of the segments.
#include "hl7/hl7_copy.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_services.h"
#include "hl7/hl7_values.h"

namespace qv {

namespace {

// A null reference counts as empty, and the test stops there before a getter is called. One
// non-empty part among the three is enough: a namespace ID of "LAB" with both universal parts
// empty gives true. Only emptiness is tested, so a part holding a single blank counts as content.
// This overload stands before the CX one because that one calls it, and a plain function body sees
// only names declared above it.
bool HasContent(const Ref<IHL7HD>& HD) {
  return HD && !(HD->GetNameSpaceID().empty() && HD->GetUniversalID().empty() && HD->GetUniversalIDType().empty());
}

// CopyPID uses this to decide whether the external identifier is worth keeping. The four strings
// are tested first, then the two HDs through the overload above, so an HD object that exists but
// has three empty parts adds nothing. A CX with an empty ID number and an assigning authority
// named "LAB" still has content; one with four empty strings and two blank HDs has none. A
// component added to the CX needs a place in this test, or an identifier holding just that
// component would be left out.
bool HasContent(const Ref<IHL7CX>& CX) {
  return CX && !(CX->GetIDNumber().empty() && CX->GetCheckDigit().empty() && CX->GetCheckDigitSchemeCode().empty() &&
                 CX->GetIdentifierTypeCode().empty() && !HasContent(CX->GetAssigningAuthority()) &&
                 !HasContent(CX->GetAssigningFacility()));
}

}  // namespace

// This is the simplest case of the pattern used below: each value is read with Source's getter and
// handed to Dest's setter of the same name. Dest must exist beforehand, since nothing is created
// here. If either reference is null the function returns without a word, so a caller that needs to
// know has to check first. The other segment copies begin with the same guard, except CopyZUA,
// which treats a null Source as a request to blank Dest.
void CopyADD(const Ref<IADD>& Source, const Ref<IADD>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetAddendum_Cont_Pointer(Source->GetAddendum_Cont_Pointer());
}

// Resource_Group repeats in this segment and so goes through CopyCEList, while the other fields
// are single values. CopyAIP has a field of the same name that is single, so the two bodies cannot
// be exchanged line for line.
void CopyAIG(const Ref<IAIG>& Source, const Ref<IAIG>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetSegment_Action_Code(Source->GetSegment_Action_Code());
  Dest->SetResource_ID(Source->GetResource_ID());
  Dest->SetResource_Type(Source->GetResource_Type());
  // Both list objects are passed, so the items are written into the list Dest already has. Dest
  // does not take over Source's list object, which would leave two segments sharing one list.
  CopyCEList(Source->GetResource_Group_List(), Dest->GetResource_Group_List());
  Dest->SetResource_Quantity(Source->GetResource_Quantity());
  Dest->SetResource_Quantity_Units(Source->GetResource_Quantity_Units());
  Dest->SetStart_Date_Time(Source->GetStart_Date_Time());
  Dest->SetStart_Date_Time_Offset(Source->GetStart_Date_Time_Offset());
  Dest->SetStart_Date_Time_Offset_Units(Source->GetStart_Date_Time_Offset_Units());
  // A duration and its units are separate fields and have to travel together. If just the 30 of
  // "30 minutes" came across, Dest's earlier units would give the number another meaning. The same
  // holds for the start offset and its units above.
  Dest->SetDuration(Source->GetDuration());
  Dest->SetDuration_Units(Source->GetDuration_Units());
  Dest->SetAllow_Substitution_Code(Source->GetAllow_Substitution_Code());
  Dest->SetFiller_Status_Code(Source->GetFiller_Status_Code());
}

// No field repeats here, so the body is plain assignments. The seven assignments from
// Start_Date_Time to Filler_Status_Code also stand in CopyAIG, CopyAIP and CopyAIS. They share no
// helper, so a change to how the timing is copied has to be made in all four functions.
void CopyAIL(const Ref<IAIL>& Source, const Ref<IAIL>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetSegment_Action_Code(Source->GetSegment_Action_Code());
  Dest->SetLocation_Resource_ID(Source->GetLocation_Resource_ID());
  Dest->SetLocation_Type(Source->GetLocation_Type());
  Dest->SetLocation_Group(Source->GetLocation_Group());
  Dest->SetStart_Date_Time(Source->GetStart_Date_Time());
  Dest->SetStart_Date_Time_Offset(Source->GetStart_Date_Time_Offset());
  Dest->SetStart_Date_Time_Offset_Units(Source->GetStart_Date_Time_Offset_Units());
  Dest->SetDuration(Source->GetDuration());
  Dest->SetDuration_Units(Source->GetDuration_Units());
  Dest->SetAllow_Substitution_Code(Source->GetAllow_Substitution_Code());
  Dest->SetFiller_Status_Code(Source->GetFiller_Status_Code());
}

// The action code accessor is spelled Segment_Action_code in this interface, with a small c,
// unlike the ones used for AIG, AIL and AIS. Lines pasted from those functions will not compile
// here until the name is adapted. Resource_Group is one value here, not a list.
void CopyAIP(const Ref<IAIP>& Source, const Ref<IAIP>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetSegment_Action_code(Source->GetSegment_Action_code());
  Dest->SetPersonnel_Resource_ID(Source->GetPersonnel_Resource_ID());
  Dest->SetResource_Role(Source->GetResource_Role());
  Dest->SetResource_Group(Source->GetResource_Group());
  Dest->SetStart_Date_Time(Source->GetStart_Date_Time());
  Dest->SetStart_Date_Time_Offset(Source->GetStart_Date_Time_Offset());
  Dest->SetStart_Date_Time_Offset_Units(Source->GetStart_Date_Time_Offset_Units());
  Dest->SetDuration(Source->GetDuration());
  Dest->SetDuration_Units(Source->GetDuration_Units());
  Dest->SetAllow_Substitution_Code(Source->GetAllow_Substitution_Code());
  Dest->SetFiller_Status_Code(Source->GetFiller_Status_Code());
}

// The booked service stands where the other three appointment resource segments have their
// resource fields, and it is a single value. The set ID is taken over as it is and not renumbered,
// so a caller that adds the copy to a group with its own numbering has to set the number
// afterwards.
void CopyAIS(const Ref<IAIS>& Source, const Ref<IAIS>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetSegment_Action_Code(Source->GetSegment_Action_Code());
  Dest->SetUniversal_Service_Identifier(Source->GetUniversal_Service_Identifier());
  Dest->SetStart_Date_Time(Source->GetStart_Date_Time());
  Dest->SetStart_Date_Time_Offset(Source->GetStart_Date_Time_Offset());
  Dest->SetStart_Date_Time_Offset_Units(Source->GetStart_Date_Time_Offset_Units());
  Dest->SetDuration(Source->GetDuration());
  Dest->SetDuration_Units(Source->GetDuration_Units());
  Dest->SetAllow_Substitution_Code(Source->GetAllow_Substitution_Code());
  Dest->SetFiller_Status_Code(Source->GetFiller_Status_Code());
}

// The reactions are a list of plain strings and go through CopyStringList; type, code, severity
// and date are single values. The set ID is Source's number, whatever position Dest has among its
// neighbours.
void CopyAL1(const Ref<IAL1>& Source, const Ref<IAL1>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID_AL1(Source->GetSet_ID_AL1());
  Dest->SetAllergy_Type(Source->GetAllergy_Type());
  Dest->SetAllergy_Code_Mnemonic_Description(Source->GetAllergy_Code_Mnemonic_Description());
  Dest->SetAllergy_Severity(Source->GetAllergy_Severity());
  CopyStringList(Source->GetAllergy_Reaction_List(), Dest->GetAllergy_Reaction_List());
  Dest->SetIdentification_Date(Source->GetIdentification_Date());
}

// Four kinds of criteria repeat and are copied item by item, each with its own count; the slot
// spacing is the one single value. The kinds are independent, so a Source with 3 time criteria and
// no resource criteria leads to three calls for the first and none for the second.
void CopyAPR(const Ref<IAPR>& Source, const Ref<IAPR>& Dest) {
  if (!Source || !Dest) return;
  // Source's count is read into n before the first write, so writing to Dest cannot change the
  // number of rounds, even if both references are the same object. A count of 2 sets items 0 and
  // 1, in that order, and a count of 0 calls no setter. Going upwards matters too: item 0 is in
  // place before item 1 is written. The other indexed loops in the segment copies work the same
  // way.
  for (int i = 0, n = Source->GetTime_Selection_CriteriaCount(); i < n; ++i) Dest->SetTime_Selection_Criteria(i, Source->GetTime_Selection_Criteria(i));
  for (int i = 0, n = Source->GetResource_Selection_CriteriaCount(); i < n; ++i) Dest->SetResource_Selection_Criteria(i, Source->GetResource_Selection_Criteria(i));
  for (int i = 0, n = Source->GetLocation_Selection_CriteriaCount(); i < n; ++i) Dest->SetLocation_Selection_Criteria(i, Source->GetLocation_Selection_Criteria(i));
  Dest->SetSlot_Spacing_Criteria(Source->GetSlot_Spacing_Criteria());
  for (int i = 0, n = Source->GetFiller_Override_CriteriaCount(); i < n; ++i) Dest->SetFiller_Override_Criteria(i, Source->GetFiller_Override_Criteria(i));
}

// Repeating fields take two routes here: the requested start ranges go by index, while contact
// persons, phone numbers and addresses go through the list copies. The placer's phone number and
// address are lists in this segment but single values in CopySCH, although the names match. The
// reason field is Request_Event_Reason here and Event_Reason there, so the two functions look
// alike but cannot share their lines.
void CopyARQ(const Ref<IARQ>& Source, const Ref<IARQ>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetPlacer_Appointment_ID(Source->GetPlacer_Appointment_ID());
  Dest->SetFiller_Appointment_ID(Source->GetFiller_Appointment_ID());
  Dest->SetOccurrence_Number(Source->GetOccurrence_Number());
  Dest->SetPlacer_Group_Number(Source->GetPlacer_Group_Number());
  Dest->SetSchedule_ID(Source->GetSchedule_ID());
  Dest->SetRequest_Event_Reason(Source->GetRequest_Event_Reason());
  Dest->SetAppointment_Reason(Source->GetAppointment_Reason());
  Dest->SetAppointment_Type(Source->GetAppointment_Type());
  Dest->SetAppointment_Duration(Source->GetAppointment_Duration());
  Dest->SetAppointment_Duration_Units(Source->GetAppointment_Duration_Units());
  // Each range stays at the index it has in Source, so an order of preference expressed by
  // position is kept.
  for (int i = 0, n = Source->GetRequested_Start_Date_Time_RangeCount(); i < n; ++i) Dest->SetRequested_Start_Date_Time_Range(i, Source->GetRequested_Start_Date_Time_Range(i));
  Dest->SetPriority_ARQ(Source->GetPriority_ARQ());
  Dest->SetRepeating_Interval(Source->GetRepeating_Interval());
  Dest->SetRepeating_Interval_Duration(Source->GetRepeating_Interval_Duration());
  CopyXCNList(Source->GetPlacer_Contact_Person_List(), Dest->GetPlacer_Contact_Person_List());
  CopyXTNList(Source->GetPlacer_Contact_Phone_Number_List(), Dest->GetPlacer_Contact_Phone_Number_List());
  CopyXADList(Source->GetPlacer_Contact_Address_List(), Dest->GetPlacer_Contact_Address_List());
  Dest->SetPlacer_Contact_Location(Source->GetPlacer_Contact_Location());
  Dest->SetEntered_By_Person(Source->GetEntered_By_Person());
  CopyXTNList(Source->GetEntered_By_Phone_Number_List(), Dest->GetEntered_By_Phone_Number_List());
  Dest->SetEntered_By_Location(Source->GetEntered_By_Location());
  // The parent IDs are carried over unchanged, so the copy refers to the same parent appointment
  // as Source does. Nothing here looks that appointment up or checks that it exists.
  Dest->SetParent_Placer_Appointment_ID(Source->GetParent_Placer_Appointment_ID());
  Dest->SetParent_Filler_Appointment_ID(Source->GetParent_Filler_Appointment_ID());
}

// The accessor names are the same twelve as in CopyFHS, one for the batch header and one for the
// file header. The interfaces are different types, so a field added to both segments needs a line
// in both functions.
void CopyBHS(const Ref<IBHS>& Source, const Ref<IBHS>& Dest) {
  if (!Source || !Dest) return;
  // The separator and the encoding characters are copied like ordinary values, so Dest ends up
  // with Source's delimiters and not with the ones it had. A caller that writes Dest with other
  // delimiters has to set these two fields again after the copy.
  Dest->SetField_Separator(Source->GetField_Separator());
  Dest->SetEncoding_Char(Source->GetEncoding_Char());
  Dest->SetSending_App(Source->GetSending_App());
  Dest->SetSending_Facility(Source->GetSending_Facility());
  Dest->SetReceiving_App(Source->GetReceiving_App());
  Dest->SetReceiving_Facility(Source->GetReceiving_Facility());
  Dest->SetCreation_Date(Source->GetCreation_Date());
  Dest->SetSecurity(Source->GetSecurity());
  Dest->SetName_ID(Source->GetName_ID());
  Dest->SetHeader_Comment(Source->GetHeader_Comment());
  Dest->SetControl_ID(Source->GetControl_ID());
  Dest->SetReference_Control_ID(Source->GetReference_Control_ID());
}

// Three single values; the account ID is passed from getter to setter and is not matched against
// the account of any patient segment.
void CopyBLG(const Ref<IBLG>& Source, const Ref<IBLG>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetWhen_To_Charge(Source->GetWhen_To_Charge());
  Dest->SetCharge_Type(Source->GetCharge_Type());
  Dest->SetAccount_ID(Source->GetAccount_ID());
}

// The message count is copied as Source states it and is not worked out from Dest's batch. If
// Source says 5 and Dest's batch holds 3 messages, the trailer says 5 until the caller corrects
// it. The totals repeat and are copied by index.
void CopyBTS(const Ref<IBTS>& Source, const Ref<IBTS>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetBatch_Message_Count(Source->GetBatch_Message_Count());
  Dest->SetBatch_Comment(Source->GetBatch_Comment());
  for (int i = 0, n = Source->GetBatch_TotalsCount(); i < n; ++i) Dest->SetBatch_Totals(i, Source->GetBatch_Totals(i));
}

// Roles, names, addresses and communication details are lists and go through the copy for their
// item type; the identifiers repeat too but are reached by index. CopyPRD handles the same set of
// fields for a provider and adds two dates, so a change to one is worth comparing with the other.
void CopyCTD(const Ref<ICTD>& Source, const Ref<ICTD>& Dest) {
  if (!Source || !Dest) return;
  CopyCEList(Source->GetRole_List(), Dest->GetRole_List());
  CopyXPNList(Source->GetContact_Name_List(), Dest->GetContact_Name_List());
  CopyXADList(Source->GetContact_Address_List(), Dest->GetContact_Address_List());
  Dest->SetContact_Location(Source->GetContact_Location());
  CopyXTNList(Source->GetContact_Communication_Information_List(), Dest->GetContact_Communication_Information_List());
  Dest->SetPreferred_Method_of_Contact(Source->GetPreferred_Method_of_Contact());
  // Identifiers have no list passed here, so they are set one at a time; their positions in Source
  // are kept.
  for (int i = 0, n = Source->GetContact_IdentifiersCount(); i < n; ++i) Dest->SetContact_Identifiers(i, Source->GetContact_Identifiers(i));
}

// The study, its phase and the scheduled time point are meant to be read together, so a Dest
// filled from one Source gets all three from it and not a mixture.
void CopyCTI(const Ref<ICTI>& Source, const Ref<ICTI>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSponsor_Study_ID(Source->GetSponsor_Study_ID());
  Dest->SetStudy_Phase_Identifier(Source->GetStudy_Phase_Identifier());
  Dest->SetStudy_Scheduled_Time_Point(Source->GetStudy_Scheduled_Time_Point());
}

// The diagnosing clinician is the one repeating field and is copied by index. The grouping values,
// such as the DRG, the outlier days and the outlier cost, are taken as they stand in Source;
// changing the diagnosis code in Dest afterwards does not recompute them.
void CopyDG1(const Ref<IDG1>& Source, const Ref<IDG1>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID_DG1(Source->GetSet_ID_DG1());
  Dest->SetDiagnosis_Coding_Method(Source->GetDiagnosis_Coding_Method());
  Dest->SetDiagnosis_Code(Source->GetDiagnosis_Code());
  Dest->SetDiagnosis_Description(Source->GetDiagnosis_Description());
  Dest->SetDiagnosis_Date_Time(Source->GetDiagnosis_Date_Time());
  Dest->SetDiagnosis_Type(Source->GetDiagnosis_Type());
  Dest->SetMajor_Diagnostic_Category(Source->GetMajor_Diagnostic_Category());
  Dest->SetDiagnostic_Related_Group(Source->GetDiagnostic_Related_Group());
  Dest->SetDRG_Approval_Indicator(Source->GetDRG_Approval_Indicator());
  Dest->SetDRG_Grouper_Review_Code(Source->GetDRG_Grouper_Review_Code());
  Dest->SetOutlier_Type(Source->GetOutlier_Type());
  Dest->SetOutlier_Days(Source->GetOutlier_Days());
  Dest->SetOutlier_Cost(Source->GetOutlier_Cost());
  Dest->SetGrouper_Version_And_Type(Source->GetGrouper_Version_And_Type());
  Dest->SetDiagnosis_Priority(Source->GetDiagnosis_Priority());
  for (int i = 0, n = Source->GetDiagnosing_ClinicianCount(); i < n; ++i) Dest->SetDiagnosing_Clinician(i, Source->GetDiagnosing_Clinician(i));
  Dest->SetDiagnosis_Classification(Source->GetDiagnosis_Classification());
  Dest->SetConfidential_Indicator(Source->GetConfidential_Indicator());
  Dest->SetAttestation_Date_Time(Source->GetAttestation_Date_Time());
}

// The pointer is handed on unchanged, so the copy announces the same continuation as Source.
// CopyMSH carries a field of the same name for its own segment, and neither function updates the
// other one, so a caller that wants both to agree copies both segments.
void CopyDSC(const Ref<IDSC>& Source, const Ref<IDSC>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetContinuation_Pointer(Source->GetContinuation_Pointer());
}

// The query tag is what a response repeats to show which query it answers. It is copied as it is,
// so the copy stands for the same query as Source; a caller that sends it as a new query has to
// give it a tag of its own. The statement is passed on as text and is not parsed.
void CopyEQL(const Ref<IEQL>& Source, const Ref<IEQL>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetQuery_Tag(Source->GetQuery_Tag());
  Dest->SetQuery_Response_Format_Code(Source->GetQuery_Response_Format_Code());
  Dest->SetEQL_Query_Name(Source->GetEQL_Query_Name());
  Dest->SetEQL_Query_Statement(Source->GetEQL_Query_Statement());
}

// The input parameters go by index, and so does CopySPR with its own. A parameter that is present
// but empty still takes up its position, which keeps the ones after it from moving down.
void CopyERQ(const Ref<IERQ>& Source, const Ref<IERQ>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetQuery_Tag(Source->GetQuery_Tag());
  Dest->SetEvent_Identifier(Source->GetEvent_Identifier());
  for (int i = 0, n = Source->GetInput_ParameterCount(); i < n; ++i) Dest->SetInput_Parameter(i, Source->GetInput_Parameter(i));
}

// The segment consists of one repeating field, so the loop is the whole copy. A Source without
// errors has a count of 0, and then Dest receives no call at all.
void CopyERR(const Ref<IERR>& Source, const Ref<IERR>& Dest) {
  if (!Source || !Dest) return;
  for (int i = 0, n = Source->GetError_Code_And_LocationCount(); i < n; ++i) Dest->SetError_Code_And_Location(i, Source->GetError_Code_And_Location(i));
}

// The recorded time is Source's and not the moment of copying, and the planned and the actual time
// of the event are kept apart as separate fields. A caller that wants the copy to stand for a new
// event has to stamp it after this call.
void CopyEVN(const Ref<IEVN>& Source, const Ref<IEVN>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetEvent_Type_Code(Source->GetEvent_Type_Code());
  Dest->SetRecorded_Date_Time(Source->GetRecorded_Date_Time());
  Dest->SetDate_Time_Planned_Event(Source->GetDate_Time_Planned_Event());
  Dest->SetEvent_Reason_Code(Source->GetEvent_Reason_Code());
  Dest->SetOperator_ID(Source->GetOperator_ID());
  Dest->SetEvent_Occurred(Source->GetEvent_Occurred());
}

// File-level counterpart of CopyBHS. The control ID and the reference control ID are both taken
// over: the first names this file and the second another one, so exchanging the two lines'
// accessors would turn the reference round.
void CopyFHS(const Ref<IFHS>& Source, const Ref<IFHS>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetField_Separator(Source->GetField_Separator());
  Dest->SetEncoding_Char(Source->GetEncoding_Char());
  Dest->SetSending_App(Source->GetSending_App());
  Dest->SetSending_Facility(Source->GetSending_Facility());
  Dest->SetReceiving_App(Source->GetReceiving_App());
  Dest->SetReceiving_Facility(Source->GetReceiving_Facility());
  Dest->SetCreation_Date(Source->GetCreation_Date());
  Dest->SetSecurity(Source->GetSecurity());
  Dest->SetName_ID(Source->GetName_ID());
  Dest->SetHeader_Comment(Source->GetHeader_Comment());
  Dest->SetControl_ID(Source->GetControl_ID());
  Dest->SetReference_Control_ID(Source->GetReference_Control_ID());
}

// As with the batch trailer, the count is Source's figure and is not derived from the batches
// around Dest. The comment is a single value, so no loop is needed.
void CopyFTS(const Ref<IFTS>& Source, const Ref<IFTS>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetFile_Batch_Count(Source->GetFile_Batch_Count());
  Dest->SetFile_Trailer_Comment(Source->GetFile_Trailer_Comment());
}

// Single values and repeating ones are mixed in field order, and each repeating field goes by
// index with a count of its own. Counts are not compared with each other: 2 company IDs and 1
// company name arrive as 2 and 1, without padding. When a field is added, its getter decides the
// form of the line: one with an index and a matching count needs a loop, one without arguments
// needs a plain assignment.
void CopyIN1(const Ref<IIN1>& Source, const Ref<IIN1>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID_IN1(Source->GetSet_ID_IN1());
  Dest->SetInsurance_Plan_ID(Source->GetInsurance_Plan_ID());
  for (int i = 0, n = Source->GetInsurance_Company_IDCount(); i < n; ++i) Dest->SetInsurance_Company_ID(i, Source->GetInsurance_Company_ID(i));
  for (int i = 0, n = Source->GetInsurance_Company_NameCount(); i < n; ++i) Dest->SetInsurance_Company_Name(i, Source->GetInsurance_Company_Name(i));
  for (int i = 0, n = Source->GetInsurance_Company_AddressCount(); i < n; ++i) Dest->SetInsurance_Company_Address(i, Source->GetInsurance_Company_Address(i));
  for (int i = 0, n = Source->GetInsurance_Co_Contact_PersonCount(); i < n; ++i) Dest->SetInsurance_Co_Contact_Person(i, Source->GetInsurance_Co_Contact_Person(i));
  for (int i = 0, n = Source->GetInsurance_Co_Phone_NumberCount(); i < n; ++i) Dest->SetInsurance_Co_Phone_Number(i, Source->GetInsurance_Co_Phone_Number(i));
  // The group number is a single value although the group name after it repeats, so several names
  // can go with one number.
  Dest->SetGroup_Number(Source->GetGroup_Number());
  for (int i = 0, n = Source->GetGroup_NameCount(); i < n; ++i) Dest->SetGroup_Name(i, Source->GetGroup_Name(i));
  for (int i = 0, n = Source->GetInsureds_Group_Emp_IDCount(); i < n; ++i) Dest->SetInsureds_Group_Emp_ID(i, Source->GetInsureds_Group_Emp_ID(i));
  for (int i = 0, n = Source->GetInsureds_Group_Emp_NameCount(); i < n; ++i) Dest->SetInsureds_Group_Emp_Name(i, Source->GetInsureds_Group_Emp_Name(i));
  // Effective and expiration date are copied without comparing them, so a Source whose dates are
  // in the wrong order produces a Dest with the same dates.
  Dest->SetPlan_Effective_Date(Source->GetPlan_Effective_Date());
  Dest->SetPlan_Expiration_Date(Source->GetPlan_Expiration_Date());
  Dest->SetAuthorization_Information(Source->GetAuthorization_Information());
  Dest->SetPlan_Type(Source->GetPlan_Type());
  for (int i = 0, n = Source->GetName_Of_InsuredCount(); i < n; ++i) Dest->SetName_Of_Insured(i, Source->GetName_Of_Insured(i));
  Dest->SetInsureds_Relationship_To_Patient(Source->GetInsureds_Relationship_To_Patient());
  Dest->SetInsureds_Date_Of_Birth(Source->GetInsureds_Date_Of_Birth());
  for (int i = 0, n = Source->GetInsureds_AddressCount(); i < n; ++i) Dest->SetInsureds_Address(i, Source->GetInsureds_Address(i));
  Dest->SetAssignment_Of_Benefits(Source->GetAssignment_Of_Benefits());
  Dest->SetCoordination_Of_Benefits(Source->GetCoordination_Of_Benefits());
  Dest->SetCoord_Of_Ben_Priority(Source->GetCoord_Of_Ben_Priority());
  Dest->SetNotice_Of_Admission_Flag(Source->GetNotice_Of_Admission_Flag());
  Dest->SetNotice_Of_Admission_Date(Source->GetNotice_Of_Admission_Date());
  Dest->SetReport_Of_Eligibility_Flag(Source->GetReport_Of_Eligibility_Flag());
  Dest->SetReport_Of_Eligibility_Date(Source->GetReport_Of_Eligibility_Date());
  Dest->SetRelease_Information_Code(Source->GetRelease_Information_Code());
  Dest->SetPre_Admit_Cert(Source->GetPre_Admit_Cert());
  Dest->SetVerification_Date_Time(Source->GetVerification_Date_Time());
  for (int i = 0, n = Source->GetVerification_ByCount(); i < n; ++i) Dest->SetVerification_By(i, Source->GetVerification_By(i));
  Dest->SetType_Of_Agreement_Code(Source->GetType_Of_Agreement_Code());
  Dest->SetBilling_Status(Source->GetBilling_Status());
  Dest->SetLifetime_Reserve_Days(Source->GetLifetime_Reserve_Days());
  Dest->SetDelay_Before_LR_Day(Source->GetDelay_Before_LR_Day());
  Dest->SetCompany_Plan_Code(Source->GetCompany_Plan_Code());
  Dest->SetPolicy_Number(Source->GetPolicy_Number());
  // Deductible, amount limit and day limit are separate fields with separate setters. The function
  // does no arithmetic on them, so the figures in Dest are exactly what Source's getters returned.
  Dest->SetPolicy_Deductible(Source->GetPolicy_Deductible());
  Dest->SetPolicy_Limit_Amount(Source->GetPolicy_Limit_Amount());
  Dest->SetPolicy_Limit_Days(Source->GetPolicy_Limit_Days());
  Dest->SetRoom_Rate_Semi_Private(Source->GetRoom_Rate_Semi_Private());
  Dest->SetRoom_Rate_Private(Source->GetRoom_Rate_Private());
  Dest->SetInsureds_Employment_Status(Source->GetInsureds_Employment_Status());
  Dest->SetInsureds_Sex(Source->GetInsureds_Sex());
  for (int i = 0, n = Source->GetInsureds_Employers_AddressCount(); i < n; ++i) Dest->SetInsureds_Employers_Address(i, Source->GetInsureds_Employers_Address(i));
  Dest->SetVerification_Status(Source->GetVerification_Status());
  Dest->SetPrior_Insurance_Plan_ID(Source->GetPrior_Insurance_Plan_ID());
  Dest->SetCoverage_Type(Source->GetCoverage_Type());
  Dest->SetHandicap(Source->GetHandicap());
  for (int i = 0, n = Source->GetInsureds_ID_NumberCount(); i < n; ++i) Dest->SetInsureds_ID_Number(i, Source->GetInsureds_ID_Number(i));
}

// Unlike CopyIN1 and CopyIN3, this function has no set ID to copy, so nothing in Dest ties it by
// number to an IN1; a caller that copies several insurance groups has to keep the segments
// together itself. The repeating fields go by index, as in CopyIN1, and whether a field repeats
// has to be read from its accessors, since neighbouring fields with similar names often differ.
void CopyIN2(const Ref<IIN2>& Source, const Ref<IIN2>& Dest) {
  if (!Source || !Dest) return;
  for (int i = 0, n = Source->GetInsureds_Employee_IDCount(); i < n; ++i) Dest->SetInsureds_Employee_ID(i, Source->GetInsureds_Employee_ID(i));
  Dest->SetInsureds_Social_Security_Number(Source->GetInsureds_Social_Security_Number());
  for (int i = 0, n = Source->GetInsureds_Employers_Name_and_IDCount(); i < n; ++i) Dest->SetInsureds_Employers_Name_and_ID(i, Source->GetInsureds_Employers_Name_and_ID(i));
  Dest->SetEmployer_Information_Data(Source->GetEmployer_Information_Data());
  for (int i = 0, n = Source->GetMail_Claim_PartyCount(); i < n; ++i) Dest->SetMail_Claim_Party(i, Source->GetMail_Claim_Party(i));
  Dest->SetMedicare_Health_Ins_Card_Number(Source->GetMedicare_Health_Ins_Card_Number());
  for (int i = 0, n = Source->GetMedicaid_Case_NameCount(); i < n; ++i) Dest->SetMedicaid_Case_Name(i, Source->GetMedicaid_Case_Name(i));
  Dest->SetMedicaid_Case_Number(Source->GetMedicaid_Case_Number());
  for (int i = 0, n = Source->GetMilitary_Sponsor_NameCount(); i < n; ++i) Dest->SetMilitary_Sponsor_Name(i, Source->GetMilitary_Sponsor_Name(i));
  Dest->SetMilitary_ID_Number(Source->GetMilitary_ID_Number());
  Dest->SetDependent_Of_Military_Recipient(Source->GetDependent_Of_Military_Recipient());
  Dest->SetMilitary_Organization(Source->GetMilitary_Organization());
  Dest->SetMilitary_Station(Source->GetMilitary_Station());
  Dest->SetMilitary_Service(Source->GetMilitary_Service());
  Dest->SetMilitary_Rank_Grade(Source->GetMilitary_Rank_Grade());
  Dest->SetMilitary_Status(Source->GetMilitary_Status());
  Dest->SetMilitary_Retire_Date(Source->GetMilitary_Retire_Date());
  Dest->SetMilitary_Non_Avail_Cert_On_File(Source->GetMilitary_Non_Avail_Cert_On_File());
  Dest->SetBaby_Coverage(Source->GetBaby_Coverage());
  Dest->SetCombine_Baby_Bill(Source->GetCombine_Baby_Bill());
  Dest->SetBlood_Deductible(Source->GetBlood_Deductible());
  for (int i = 0, n = Source->GetSpecial_Coverage_Approval_NameCount(); i < n; ++i) Dest->SetSpecial_Coverage_Approval_Name(i, Source->GetSpecial_Coverage_Approval_Name(i));
  Dest->SetSpecial_Coverage_Approval_Title(Source->GetSpecial_Coverage_Approval_Title());
  for (int i = 0, n = Source->GetNon_Covered_Insurance_CodeCount(); i < n; ++i) Dest->SetNon_Covered_Insurance_Code(i, Source->GetNon_Covered_Insurance_Code(i));
  // Payor IDs and subscriber IDs are copied by two loops with separate counts. An item keeps its
  // index in both, so an ID and a subscriber ID that stand at position 1 in Source stand at
  // position 1 in Dest.
  for (int i = 0, n = Source->GetPayor_IDCount(); i < n; ++i) Dest->SetPayor_ID(i, Source->GetPayor_ID(i));
  for (int i = 0, n = Source->GetPayor_Subscriber_IDCount(); i < n; ++i) Dest->SetPayor_Subscriber_ID(i, Source->GetPayor_Subscriber_ID(i));
  Dest->SetEligibility_Source(Source->GetEligibility_Source());
  for (int i = 0, n = Source->GetRoom_Coverage_Type_AmountCount(); i < n; ++i) Dest->SetRoom_Coverage_Type_Amount(i, Source->GetRoom_Coverage_Type_Amount(i));
  for (int i = 0, n = Source->GetPolicy_Type_AmountCount(); i < n; ++i) Dest->SetPolicy_Type_Amount(i, Source->GetPolicy_Type_Amount(i));
  Dest->SetDaily_Deductible(Source->GetDaily_Deductible());
  Dest->SetLiving_Dependency(Source->GetLiving_Dependency());
  for (int i = 0, n = Source->GetAmbulatory_StatusCount(); i < n; ++i) Dest->SetAmbulatory_Status(i, Source->GetAmbulatory_Status(i));
  for (int i = 0, n = Source->GetCitizenshipCount(); i < n; ++i) Dest->SetCitizenship(i, Source->GetCitizenship(i));
  Dest->SetPrimary_Language(Source->GetPrimary_Language());
  Dest->SetLiving_Arrangement(Source->GetLiving_Arrangement());
  Dest->SetPublicity_Indicator(Source->GetPublicity_Indicator());
  Dest->SetProtection_Indicator(Source->GetProtection_Indicator());
  Dest->SetStudent_Indicator(Source->GetStudent_Indicator());
  Dest->SetReligion(Source->GetReligion());
  for (int i = 0, n = Source->GetMothers_Maiden_NameCount(); i < n; ++i) Dest->SetMothers_Maiden_Name(i, Source->GetMothers_Maiden_Name(i));
  Dest->SetNationality(Source->GetNationality());
  for (int i = 0, n = Source->GetEthnic_GroupCount(); i < n; ++i) Dest->SetEthnic_Group(i, Source->GetEthnic_Group(i));
  for (int i = 0, n = Source->GetMarital_StatusCount(); i < n; ++i) Dest->SetMarital_Status(i, Source->GetMarital_Status(i));
  Dest->SetInsureds_Employment_Start_Date(Source->GetInsureds_Employment_Start_Date());
  Dest->SetEmployment_Stop_Date(Source->GetEmployment_Stop_Date());
  Dest->SetJob_Title(Source->GetJob_Title());
  Dest->SetJob_Code_Class(Source->GetJob_Code_Class());
  Dest->SetJob_Status(Source->GetJob_Status());
  for (int i = 0, n = Source->GetEmployer_Contact_Person_NameCount(); i < n; ++i) Dest->SetEmployer_Contact_Person_Name(i, Source->GetEmployer_Contact_Person_Name(i));
  for (int i = 0, n = Source->GetEmployer_Contact_Person_Phone_NumberCount(); i < n; ++i) Dest->SetEmployer_Contact_Person_Phone_Number(i, Source->GetEmployer_Contact_Person_Phone_Number(i));
  Dest->SetEmployer_Contact_Reason(Source->GetEmployer_Contact_Reason());
  // Names, phone numbers and reasons of the contact persons are three separate fields linked by
  // nothing but position. Each loop keeps every item at its index, so a name at 1 still faces the
  // phone number at 1. Leaving out blank items in one of the loops would shift its later items
  // against the other two.
  for (int i = 0, n = Source->GetInsureds_Contact_Persons_NameCount(); i < n; ++i) Dest->SetInsureds_Contact_Persons_Name(i, Source->GetInsureds_Contact_Persons_Name(i));
  for (int i = 0, n = Source->GetInsureds_Contact_Person_Phone_NumberCount(); i < n; ++i) Dest->SetInsureds_Contact_Person_Phone_Number(i, Source->GetInsureds_Contact_Person_Phone_Number(i));
  for (int i = 0, n = Source->GetInsureds_Contact_Person_ReasonCount(); i < n; ++i) Dest->SetInsureds_Contact_Person_Reason(i, Source->GetInsureds_Contact_Person_Reason(i));
  // The start date of the relationship is a single value while the stop date below repeats. The
  // two lines therefore have different forms, although the fields read like a pair.
  Dest->SetRelationship_To_The_Patient_Start_Date(Source->GetRelationship_To_The_Patient_Start_Date());
  for (int i = 0, n = Source->GetRelationship_To_The_Patient_Stop_DateCount(); i < n; ++i) Dest->SetRelationship_To_The_Patient_Stop_Date(i, Source->GetRelationship_To_The_Patient_Stop_Date(i));
  Dest->SetInsurance_Co_Contact_Reason(Source->GetInsurance_Co_Contact_Reason());
  Dest->SetInsurance_Co_Contact_Phone_Number(Source->GetInsurance_Co_Contact_Phone_Number());
  Dest->SetPolicy_Scope(Source->GetPolicy_Scope());
  Dest->SetPolicy_Source(Source->GetPolicy_Source());
  Dest->SetPatient_Member_Number(Source->GetPatient_Member_Number());
  Dest->SetGuarantors_Relationship_To_Insured(Source->GetGuarantors_Relationship_To_Insured());
  for (int i = 0, n = Source->GetInsureds_Phone_Number_HomeCount(); i < n; ++i) Dest->SetInsureds_Phone_Number_Home(i, Source->GetInsureds_Phone_Number_Home(i));
  for (int i = 0, n = Source->GetInsureds_Employer_Phone_NumberCount(); i < n; ++i) Dest->SetInsureds_Employer_Phone_Number(i, Source->GetInsureds_Employer_Phone_Number(i));
  // From here to the end, flags such as suspend, copay limit and stoploss limit are independent
  // single values. Setting one has no effect on the others in this function, so their order among
  // themselves carries no meaning.
  Dest->SetMilitary_Handicapped_Program(Source->GetMilitary_Handicapped_Program());
  Dest->SetSuspend_Flag(Source->GetSuspend_Flag());
  Dest->SetCopay_Limit_Flag(Source->GetCopay_Limit_Flag());
  Dest->SetStoploss_Limit_Flag(Source->GetStoploss_Limit_Flag());
  for (int i = 0, n = Source->GetInsured_Organization_Name_And_IDCount(); i < n; ++i) Dest->SetInsured_Organization_Name_And_ID(i, Source->GetInsured_Organization_Name_And_ID(i));
  for (int i = 0, n = Source->GetInsured_Employer_Organization_Name_And_IDCount(); i < n; ++i) Dest->SetInsured_Employer_Organization_Name_And_ID(i, Source->GetInsured_Employer_Organization_Name_And_ID(i));
  for (int i = 0, n = Source->GetRaceCount(); i < n; ++i) Dest->SetRace(i, Source->GetRace(i));
  Dest->SetHCFA_Patients_Relationship_to_Insured(Source->GetHCFA_Patients_Relationship_to_Insured());
}

// The certification itself, its contacts and the second opinion are copied in one pass. The set ID
// is Source's, so when IN1 and IN3 are both copied from the same group their numbers keep
// matching; renumbering one afterwards means renumbering the other.
void CopyIN3(const Ref<IIN3>& Source, const Ref<IIN3>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID_IN3(Source->GetSet_ID_IN3());
  Dest->SetCertification_Number(Source->GetCertification_Number());
  for (int i = 0, n = Source->GetCertified_ByCount(); i < n; ++i) Dest->SetCertified_By(i, Source->GetCertified_By(i));
  Dest->SetCertification_Required(Source->GetCertification_Required());
  Dest->SetPenalty(Source->GetPenalty());
  // The time of certification and the time of its modification are both taken from Source. Copying
  // does not count as a modification, so the second one is not stamped anew.
  Dest->SetCertification_Date_Time(Source->GetCertification_Date_Time());
  Dest->SetCertification_Modify_Date_Time(Source->GetCertification_Modify_Date_Time());
  for (int i = 0, n = Source->GetOperatorCount(); i < n; ++i) Dest->SetOperator(i, Source->GetOperator(i));
  Dest->SetCertification_Begin_Date(Source->GetCertification_Begin_Date());
  Dest->SetCertification_End_Date(Source->GetCertification_End_Date());
  Dest->SetDays(Source->GetDays());
  Dest->SetNon_Concur_Code_Description(Source->GetNon_Concur_Code_Description());
  Dest->SetNon_Concur_Effective_Date_Time(Source->GetNon_Concur_Effective_Date_Time());
  for (int i = 0, n = Source->GetPhysician_ReviewerCount(); i < n; ++i) Dest->SetPhysician_Reviewer(i, Source->GetPhysician_Reviewer(i));
  // The contact is one value but its phone numbers repeat, so one contact may have several
  // numbers. The certification agency below has the same shape.
  Dest->SetCertification_Contact(Source->GetCertification_Contact());
  for (int i = 0, n = Source->GetCertification_Contact_Phone_NumberCount(); i < n; ++i) Dest->SetCertification_Contact_Phone_Number(i, Source->GetCertification_Contact_Phone_Number(i));
  Dest->SetAppeal_Reason(Source->GetAppeal_Reason());
  Dest->SetCertification_Agency(Source->GetCertification_Agency());
  for (int i = 0, n = Source->GetCertification_Agency_Phone_NumberCount(); i < n; ++i) Dest->SetCertification_Agency_Phone_Number(i, Source->GetCertification_Agency_Phone_Number(i));
  for (int i = 0, n = Source->GetPre_Certification_Req_WindowCount(); i < n; ++i) Dest->SetPre_Certification_Req_Window(i, Source->GetPre_Certification_Req_Window(i));
  Dest->SetCase_Manager(Source->GetCase_Manager());
  Dest->SetSecond_Opinion_Date(Source->GetSecond_Opinion_Date());
  Dest->SetSecond_Opinion_Status(Source->GetSecond_Opinion_Status());
  // Documentation received and the physicians of the second opinion have separate counts, and
  // either may be 0 while the status above is filled in.
  for (int i = 0, n = Source->GetSecond_Opinion_Documentation_ReceivedCount(); i < n; ++i) Dest->SetSecond_Opinion_Documentation_Received(i, Source->GetSecond_Opinion_Documentation_Received(i));
  for (int i = 0, n = Source->GetSecond_Opinion_PhysicianCount(); i < n; ++i) Dest->SetSecond_Opinion_Physician(i, Source->GetSecond_Opinion_Physician(i));
}

// MFA answers an MFE: both carry the event code, the control ID and the primary key, and here the
// completion time and the error code are added. The shared three are copied unchanged, so the copy
// still answers the record that Source answered.
void CopyMFA(const Ref<IMFA>& Source, const Ref<IMFA>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetRecord_Level_Event_Code(Source->GetRecord_Level_Event_Code());
  Dest->SetMFN_Control_ID(Source->GetMFN_Control_ID());
  Dest->SetPrimary_Key_Value(Source->GetPrimary_Key_Value());
  Dest->SetEvent_Completion_Date_Time(Source->GetEvent_Completion_Date_Time());
  Dest->SetError_Return_Code(Source->GetError_Return_Code());
}

// The control ID and the primary key say which master file record is meant and the event code says
// what happens to it. Taking all of them from one Source matters, since a code from one record
// with the key of another would describe a change to the wrong record.
void CopyMFE(const Ref<IMFE>& Source, const Ref<IMFE>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetRecord_Level_Event_Code(Source->GetRecord_Level_Event_Code());
  Dest->SetMFN_Control_ID(Source->GetMFN_Control_ID());
  Dest->SetEffective_Date_Time(Source->GetEffective_Date_Time());
  Dest->SetPrimary_Key_Value(Source->GetPrimary_Key_Value());
}

// The entered time and the effective time are different facts and are kept in separate fields, so
// a change entered today and effective next month keeps both dates. The response level says how
// much acknowledgement is wanted, and the copy asks for the same as Source.
void CopyMFI(const Ref<IMFI>& Source, const Ref<IMFI>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetMaster_File_Identifier(Source->GetMaster_File_Identifier());
  Dest->SetMaster_File_Application_Identifier(Source->GetMaster_File_Application_Identifier());
  Dest->SetFile_Level_Event_Code(Source->GetFile_Level_Event_Code());
  Dest->SetEntered_Date_Time(Source->GetEntered_Date_Time());
  Dest->SetEffective_Date_Time(Source->GetEffective_Date_Time());
  Dest->SetResponse_Level_Code(Source->GetResponse_Level_Code());
}

// In this segment the message control ID names the message being acknowledged, not the one that
// contains the segment. It is copied unchanged, so Dest acknowledges the same message as Source.
// CopyMSH copies a field of the same name whose meaning is the ID of the message itself, so the
// two must not be mixed up when a reply is built from copies.
void CopyMSA(const Ref<IMSA>& Source, const Ref<IMSA>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetAcknowledgment_Code(Source->GetAcknowledgment_Code());
  Dest->SetMessage_Control_ID(Source->GetMessage_Control_ID());
  Dest->SetText_Message(Source->GetText_Message());
  Dest->SetExpected_Sequence_Number(Source->GetExpected_Sequence_Number());
  Dest->SetDelayed_Acknowledgment_Type(Source->GetDelayed_Acknowledgment_Type());
  Dest->SetError_Condition(Source->GetError_Condition());
}

// Sender and receiver are copied straight and not exchanged, so the result is a copy of the header
// and not the header of a reply. A caller that builds a reply has to swap the application and
// facility pairs itself.
void CopyMSH(const Ref<IMSH>& Source, const Ref<IMSH>& Dest) {
  if (!Source || !Dest) return;
  // The delimiters come from Source as well, as in CopyBHS and CopyFHS, so the header in Dest
  // states Source's separator and encoding characters.
  Dest->SetField_Separator(Source->GetField_Separator());
  Dest->SetEncoding_Characters(Source->GetEncoding_Characters());
  Dest->SetSending_Application(Source->GetSending_Application());
  Dest->SetSending_Facility(Source->GetSending_Facility());
  Dest->SetReceiving_Application(Source->GetReceiving_Application());
  Dest->SetReceiving_Facility(Source->GetReceiving_Facility());
  Dest->SetDate_Of_Message(Source->GetDate_Of_Message());
  Dest->SetSecurity(Source->GetSecurity());
  Dest->SetMessage_Type(Source->GetMessage_Type());
  // The control ID and, above, the date of the message identify Source's message. Both are taken
  // over, so to a receiver the copy looks like the same message; a caller that wants a new one has
  // to assign both after this call.
  Dest->SetMessage_Control_ID(Source->GetMessage_Control_ID());
  Dest->SetProcessing_ID(Source->GetProcessing_ID());
  Dest->SetVersionID(Source->GetVersionID());
  Dest->SetSequence_Number(Source->GetSequence_Number());
  Dest->SetContinuation_Pointer(Source->GetContinuation_Pointer());
  Dest->SetAccept_Acknowledgement_Type(Source->GetAccept_Acknowledgement_Type());
  Dest->SetApplication_AcknowledgementType(Source->GetApplication_AcknowledgementType());
  Dest->SetCountry_Code(Source->GetCountry_Code());
  // The character set is the one repeating field of the header, so it is the only one copied in a
  // loop here.
  for (int i = 0, n = Source->GetCharacter_SetCount(); i < n; ++i) Dest->SetCharacter_Set(i, Source->GetCharacter_Set(i));
  Dest->SetPrincipal_Message_Language(Source->GetPrincipal_Message_Language());
}

// The comment is a list of strings and goes to CopyStringList as a list, so a note of 3
// repetitions is not joined into one text. The source of the comment is one value for the whole
// note.
void CopyNTE(const Ref<INTE>& Source, const Ref<INTE>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID_NTE(Source->GetSet_ID_NTE());
  Dest->SetSource_of_Comment(Source->GetSource_of_Comment());
  CopyStringList(Source->GetComment_List(), Dest->GetComment_List());
}

// The repeating fields of this segment all go through the list copies and none by index, in
// contrast to CopyOBX. Some accessors have spellings of their own, such as Priorty and
// Relevent_Clinical_Info; they are part of the interface, so a line has to use them exactly. The
// placer and filler order numbers are copied unchanged, so Dest refers to the same order as
// Source.
void CopyOBR(const Ref<IOBR>& Source, const Ref<IOBR>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetPlacer_Order_No(Source->GetPlacer_Order_No());
  Dest->SetFiller_Order_No(Source->GetFiller_Order_No());
  Dest->SetUniversal_Service_ID(Source->GetUniversal_Service_ID());
  Dest->SetPriorty(Source->GetPriorty());
  Dest->SetRequested_Date(Source->GetRequested_Date());
  Dest->SetObservation_Date(Source->GetObservation_Date());
  Dest->SetCollection_Volume(Source->GetCollection_Volume());
  CopyXCNList(Source->GetCollector_Identifier_List(), Dest->GetCollector_Identifier_List());
  Dest->SetSpecimen_Action_Code(Source->GetSpecimen_Action_Code());
  Dest->SetDanger_Code(Source->GetDanger_Code());
  Dest->SetRelevent_Clinical_Info(Source->GetRelevent_Clinical_Info());
  Dest->SetSpecimen_Received_Date(Source->GetSpecimen_Received_Date());
  Dest->SetSpecimen_Source(Source->GetSpecimen_Source());
  // The ordering provider is a list here, while CopyORC copies a single value under the same name.
  // Code that keeps the two segments in step has to allow for more than one provider on this side.
  CopyXCNList(Source->GetOrdering_Provider_List(), Dest->GetOrdering_Provider_List());
  CopyXTNList(Source->GetOrder_Callback_Phone_No_List(), Dest->GetOrder_Callback_Phone_No_List());
  Dest->SetPlacer_Field_1(Source->GetPlacer_Field_1());
  Dest->SetPlacer_Field_2(Source->GetPlacer_Field_2());
  Dest->SetFiller_Field_1(Source->GetFiller_Field_1());
  Dest->SetFiller_Field_2(Source->GetFiller_Field_2());
  Dest->SetResult_Status_Date(Source->GetResult_Status_Date());
  Dest->SetCharge_To_Practice(Source->GetCharge_To_Practice());
  Dest->SetDiagnostic_Serv_Sect_ID(Source->GetDiagnostic_Serv_Sect_ID());
  Dest->SetResult_Status(Source->GetResult_Status());
  // The parent result and, further down, the parent number are links to another order. They are
  // copied as values and are not adjusted, so a copy placed in another message still points to
  // Source's parent.
  Dest->SetParent_Result(Source->GetParent_Result());
  Dest->SetQuantity_Timing(Source->GetQuantity_Timing());
  CopyXCNList(Source->GetResult_Copies_To_List(), Dest->GetResult_Copies_To_List());
  Dest->SetParent_Number(Source->GetParent_Number());
  Dest->SetTransport_Mode(Source->GetTransport_Mode());
  CopyCEList(Source->GetReason_For_Study_List(), Dest->GetReason_For_Study_List());
  Dest->SetPrincipal_Result_Interpreter(Source->GetPrincipal_Result_Interpreter());
  Dest->SetAssistant_Result_Interpreter(Source->GetAssistant_Result_Interpreter());
  Dest->SetTechnician(Source->GetTechnician());
  Dest->SetTranscriptionist(Source->GetTranscriptionist());
  Dest->SetScheduled_Date(Source->GetScheduled_Date());
  Dest->SetNo_Sample_Containers(Source->GetNo_Sample_Containers());
  CopyCEList(Source->GetTransport_Logistic_List(), Dest->GetTransport_Logistic_List());
  CopyCEList(Source->GetCollectors_Comment_List(), Dest->GetCollectors_Comment_List());
  Dest->SetTransport_Arrangement_Responsibility(Source->GetTransport_Arrangement_Responsibility());
  Dest->SetTransport_Arranged(Source->GetTransport_Arranged());
  Dest->SetEscort_Required(Source->GetEscort_Required());
  CopyCEList(Source->GetPlanned_Patient_Transport_Comment_List(), Dest->GetPlanned_Patient_Transport_Comment_List());
  Dest->SetProcedure_Code(Source->GetProcedure_Code());
  // The modifiers refine the procedure code set just above, so the code and its modifiers have to
  // come from the same Source.
  CopyCEList(Source->GetProcedure_Code_Modifier_List(), Dest->GetProcedure_Code_Modifier_List());
}

// The observation value is the field that does not follow the usual pattern: just the first value
// is carried over, and a log entry tells of the others. The remaining repeating fields are copied
// in full, by index. The suffix at the end belongs to a second interface that a segment may or may
// not offer, so it is asked for separately.
void CopyOBX(const Ref<IOBX>& Source, const Ref<IOBX>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetValue_Type(Source->GetValue_Type());
  Dest->SetObservation_Identifier(Source->GetObservation_Identifier());
  Dest->SetObservation_SubID(Source->GetObservation_SubID());
  // The count is taken once and serves both decisions below. With 3 values one warning is logged
  // and value 0 is copied; with 1 the value is copied silently; with 0 an empty string is written.
  const int values = Source->GetObservation_ValueCount();
  // The warning is written once per segment, not once per surplus value, and the copy goes on. No
  // error is raised, so the log entry is the only sign that values 1 and above were not carried
  // over.
  if (values > 1) HL7Log(2, "", "Multiple OBX Values Warning");
  // Position 0 is written in every case. Without the empty string for a count of 0, the value Dest
  // held before would stay and be read as a result of Source's observation. The count is tested
  // first so that item 0 is not requested from a Source that has none.
  Dest->SetObservation_Value(0, values > 0 ? Source->GetObservation_Value(0) : std::string());
  Dest->SetUnits(Source->GetUnits());
  Dest->SetReferences_Range(Source->GetReferences_Range());
  for (int i = 0, n = Source->GetAbnormal_FlagsCount(); i < n; ++i) Dest->SetAbnormal_Flags(i, Source->GetAbnormal_Flags(i));
  Dest->SetProbability(Source->GetProbability());
  for (int i = 0, n = Source->GetNature_Of_Abnormal_TestCount(); i < n; ++i) Dest->SetNature_Of_Abnormal_Test(i, Source->GetNature_Of_Abnormal_Test(i));
  Dest->SetObserv_Results_Status(Source->GetObserv_Results_Status());
  Dest->SetDate_Last_Obs_Normal_Values(Source->GetDate_Last_Obs_Normal_Values());
  Dest->SetUser_Defined_Access_Checks(Source->GetUser_Defined_Access_Checks());
  // The date of the observation belongs to the value above and comes from the same Source. The
  // status, too, is copied as it is, so a preliminary result stays preliminary.
  Dest->SetDate_Of_Observation(Source->GetDate_Of_Observation());
  Dest->SetProducers_ID(Source->GetProducers_ID());
  Dest->SetResponsible_Observer(Source->GetResponsible_Observer());
  for (int i = 0, n = Source->GetObservation_MethodCount(); i < n; ++i) Dest->SetObservation_Method(i, Source->GetObservation_Method(i));
  // IOBX has no accessor for the suffix in use here, so both sides are asked for IOBXSuffix. Each
  // answer is kept in a Ref of its own and tested before use, because a segment need not offer
  // this interface.
  Ref<IOBXSuffix> from = Supports<IOBXSuffix>(Source);
  Ref<IOBXSuffix> to = Supports<IOBXSuffix>(Dest);
  // The suffix is copied when both sides offer it. If just one does, it is skipped without an
  // error or a log entry, and the copy of the other fields stands.
  if (from && to) to->SetObservationIDSuffix(from->GetObservationIDSuffix());
}

// Entered_By, Verified_By and Ordering_Provider are single values in this segment, whereas the
// call-back numbers and the facility and provider addresses are lists. The order control code is
// copied too, so the copy carries the same instruction as Source, for example a new order or a
// cancellation, and not a neutral one.
void CopyORC(const Ref<IORC>& Source, const Ref<IORC>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetOrder_Control(Source->GetOrder_Control());
  Dest->SetPlacer_Order_Number(Source->GetPlacer_Order_Number());
  Dest->SetFiller_Order_Number(Source->GetFiller_Order_Number());
  Dest->SetPlacer_Group_Number(Source->GetPlacer_Group_Number());
  Dest->SetOrder_Status(Source->GetOrder_Status());
  Dest->SetResponse_Flag(Source->GetResponse_Flag());
  Dest->SetQuantity(Source->GetQuantity());
  // Source's link to its parent is kept, so Dest belongs to the same parent order. CopyOBR copies
  // its own field of this name separately.
  Dest->SetParent_Result(Source->GetParent_Result());
  Dest->SetDate_Of_Transaction(Source->GetDate_Of_Transaction());
  Dest->SetEntered_By(Source->GetEntered_By());
  Dest->SetVerified_By(Source->GetVerified_By());
  Dest->SetOrdering_Provider(Source->GetOrdering_Provider());
  Dest->SetEnterers_Location(Source->GetEnterers_Location());
  CopyXTNList(Source->GetCall_Back_Phone_Number_List(), Dest->GetCall_Back_Phone_Number_List());
  Dest->SetOrder_Effective_Date(Source->GetOrder_Effective_Date());
  Dest->SetOrder_Control_Code_Reason(Source->GetOrder_Control_Code_Reason());
  Dest->SetEntering_Organization(Source->GetEntering_Organization());
  Dest->SetEntering_Device(Source->GetEntering_Device());
  Dest->SetAction_By(Source->GetAction_By());
  Dest->SetAdvanced_Benificiary_Notice_Code(Source->GetAdvanced_Benificiary_Notice_Code());
  Dest->SetOrdering_Facility_Name(Source->GetOrdering_Facility_Name());
  CopyXADList(Source->GetOrdering_Facility_Address_List(), Dest->GetOrdering_Facility_Address_List());
  CopyXTNList(Source->GetOrdering_Facility_Phone_Number_List(), Dest->GetOrdering_Facility_Phone_Number_List());
  CopyXADList(Source->GetOrdering_Provider_Address_List(), Dest->GetOrdering_Provider_Address_List());
}

// The identifiers are rearranged here, while the other fields keep their places. Internal,
// alternate and external identifiers of Source end up as one run in Dest's internal list. The work
// is done in three steps whose order matters: gather from Source, empty Dest's list, write the
// gathered items. Emptying first would lose the identifiers when Source and Dest are the same
// segment.
void CopyPID(const Ref<IPID>& Source, const Ref<IPID>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSetID(Source->GetSetID());
  // Every identifier of Source is gathered into Dest's internal list. They
  // are taken aside first: Source may be Dest itself.
  std::vector<Ref<IHL7CX>> ids;
  // What is stored is the result of DetachedCopyOfCX and not the Ref that the getter returned,
  // because the list behind that Ref may be the one emptied below. The vector is captured by
  // reference, so each call adds to the same ids and the order of the calls is the order in the
  // result.
  auto keep = [&ids](const Ref<IHL7CX>& id) {
    ids.push_back(detail::DetachedCopyOfCX(id));
  };
  // Internal identifiers go first, so they keep the indexes they had. With 2 internal ones, 1
  // alternate and an external one with content, ids holds 4 items: the internal ones at 0 and 1,
  // the alternate at 2 and the external at 3. Code that treats the first internal ID as the main
  // one therefore still finds the same one.
  for (int i = 0, n = Source->GetInternal_IDCount(); i < n; ++i) keep(Source->GetInternal_ID(i));
  // Alternates follow directly after the internal ones and are taken without the HasContent test,
  // which is applied to the external identifier alone. Nothing compares the identifiers, so the
  // same number given as internal and as alternate appears twice in the result.
  for (int i = 0, n = Source->GetAlternate_IDCount(); i < n; ++i) keep(Source->GetAlternate_ID(i));
  // An absent external identifier would only add an empty repetition.
  if (Ref<IHL7CX> external = Source->GetExternal_ID(); HasContent(external)) keep(external);
  // This has to come after the gathering above, since the list may be Source's own. Dest must
  // supply a list, because it is used directly.
  Ref<IHL7CXList> internal = Dest->GetInternal_ID_List();
  // Deleting from the end keeps the remaining indexes valid: a list of 3 loses item 2, then 1,
  // then 0. Going upwards would skip items, because each deletion moves the later ones down. An
  // empty list starts at -1 and the loop does not run.
  for (int i = internal->Count() - 1; i >= 0; --i) internal->Delete(i);
  // The list is empty at this point, so the items are written from 0 upwards without a gap, and
  // the number of repetitions is exactly the size of ids. The cast is there because the vector
  // counts in size_t and the setter takes an int index.
  for (size_t i = 0; i < ids.size(); ++i) Dest->SetInternal_ID(static_cast<int>(i), ids[i]);
  // Source's alternate list is deliberately not the argument here: its items are already in the
  // internal list, and copying them again would give each alternate two places in Dest. The null
  // source stands for "no items". This line must stay below the gathering, because with Source
  // equal to Dest it concerns the very list read there.
  CopyCXList(nullptr, Dest->GetAlternate_ID_List());
  CopyXPNList(Source->GetPatient_Name_List(), Dest->GetPatient_Name_List());
  Dest->SetMothers_Maiden_Name(Source->GetMothers_Maiden_Name());
  // From here on the fields return to the plain pattern, with no rearranging, and each is
  // independent of the identifier work above.
  Dest->SetDate_Of_Birth(Source->GetDate_Of_Birth());
  Dest->SetSex(Source->GetSex());
  CopyXPNList(Source->GetPatient_Alias_List(), Dest->GetPatient_Alias_List());
  CopyCEList(Source->GetRace_List(), Dest->GetRace_List());
  CopyXADList(Source->GetPatient_Address_List(), Dest->GetPatient_Address_List());
  Dest->SetCounty_Code(Source->GetCounty_Code());
  CopyXTNList(Source->GetPhone_Number_Home_List(), Dest->GetPhone_Number_Home_List());
  CopyXTNList(Source->GetPhone_Number_Business_List(), Dest->GetPhone_Number_Business_List());
  Dest->SetPrimary_Language(Source->GetPrimary_Language());
  Dest->SetMarital_Status(Source->GetMarital_Status());
  Dest->SetReligion(Source->GetReligion());
  // The account, social security and driver's licence numbers are identifiers as well, but they
  // have fields of their own and are not merged into the internal list.
  Dest->SetAccount_Number(Source->GetAccount_Number());
  Dest->SetSSN_Number(Source->GetSSN_Number());
  Dest->SetDrivers_License_Number(Source->GetDrivers_License_Number());
  // The mother's identifiers are copied list to list. They belong to another person, so they must
  // not be gathered into ids with the patient's.
  CopyCXList(Source->GetMothers_Identifier_List(), Dest->GetMothers_Identifier_List());
  CopyCEList(Source->GetEthnic_Group_List(), Dest->GetEthnic_Group_List());
  Dest->SetBirth_Place(Source->GetBirth_Place());
  Dest->SetMultiple_Birth_Indicator(Source->GetMultiple_Birth_Indicator());
  Dest->SetBirth_Order(Source->GetBirth_Order());
  CopyCEList(Source->GetCitizenship_List(), Dest->GetCitizenship_List());
  Dest->SetVeterans_Military_Status(Source->GetVeterans_Military_Status());
  Dest->SetNationality(Source->GetNationality());
  // The date and the indicator of death are separate fields, and neither is derived from the
  // other. A Source with the indicator set and no date gives a Dest in the same state.
  Dest->SetPatient_Death_Date(Source->GetPatient_Death_Date());
  Dest->SetPatient_Death_Indicator(Source->GetPatient_Death_Indicator());
}

// This has the shape of CopyCTD with a provider in place of a contact, plus the start and end of
// the role. Roles, names, addresses and communication details go through the list copies,
// identifiers by index.
void CopyPRD(const Ref<IPRD>& Source, const Ref<IPRD>& Dest) {
  if (!Source || !Dest) return;
  CopyCEList(Source->GetRole_List(), Dest->GetRole_List());
  CopyXPNList(Source->GetProvider_Name_List(), Dest->GetProvider_Name_List());
  CopyXADList(Source->GetProvider_Address_List(), Dest->GetProvider_Address_List());
  Dest->SetProvider_Location(Source->GetProvider_Location());
  CopyXTNList(Source->GetProvider_Communication_Information_List(), Dest->GetProvider_Communication_Information_List());
  Dest->SetPreferred_Method_of_Contact(Source->GetPreferred_Method_of_Contact());
  for (int i = 0, n = Source->GetProvider_IdentifiersCount(); i < n; ++i) Dest->SetProvider_Identifiers(i, Source->GetProvider_Identifiers(i));
  // Start and end of the role are copied without a check that they are in order or that the role
  // is current.
  Dest->SetEffective_Start_Date_of_Role(Source->GetEffective_Start_Date_of_Role());
  Dest->SetEffective_End_Date_of_Role(Source->GetEffective_End_Date_of_Role());
}

// Repeating fields go by index in this segment, doctors included, whereas CopyOBR hands its lists
// of persons to CopyXCNList. The visit number and the account fields are taken over, so Dest
// describes the same visit as Source and not a new one.
void CopyPV1(const Ref<IPV1>& Source, const Ref<IPV1>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID(Source->GetSet_ID());
  Dest->SetPatient_Class(Source->GetPatient_Class());
  Dest->SetAssigned_Patient_Location(Source->GetAssigned_Patient_Location());
  Dest->SetAdmission_Type(Source->GetAdmission_Type());
  Dest->SetPreadmit_Number(Source->GetPreadmit_Number());
  Dest->SetPrior_Patient_Location(Source->GetPrior_Patient_Location());
  // The kinds of doctor are separate fields with separate counts, and a person who is both
  // attending and referring stands in both. The function does not merge or compare them.
  for (int i = 0, n = Source->GetAttending_DoctorCount(); i < n; ++i) Dest->SetAttending_Doctor(i, Source->GetAttending_Doctor(i));
  for (int i = 0, n = Source->GetReferring_DoctorCount(); i < n; ++i) Dest->SetReferring_Doctor(i, Source->GetReferring_Doctor(i));
  for (int i = 0, n = Source->GetConsulting_DoctorCount(); i < n; ++i) Dest->SetConsulting_Doctor(i, Source->GetConsulting_Doctor(i));
  Dest->SetHospital_Service(Source->GetHospital_Service());
  Dest->SetTemporary_Location(Source->GetTemporary_Location());
  Dest->SetPreAdmit_Test_Indicator(Source->GetPreAdmit_Test_Indicator());
  Dest->SetReadmission_Indicator(Source->GetReadmission_Indicator());
  Dest->SetAdmit_Source(Source->GetAdmit_Source());
  for (int i = 0, n = Source->GetAmbulatory_StatusCount(); i < n; ++i) Dest->SetAmbulatory_Status(i, Source->GetAmbulatory_Status(i));
  Dest->SetVIP_Indicator(Source->GetVIP_Indicator());
  for (int i = 0, n = Source->GetAdmitting_DoctorCount(); i < n; ++i) Dest->SetAdmitting_Doctor(i, Source->GetAdmitting_Doctor(i));
  Dest->SetPatient_Type(Source->GetPatient_Type());
  Dest->SetVisit_Number(Source->GetVisit_Number());
  for (int i = 0, n = Source->GetFinancial_ClassCount(); i < n; ++i) Dest->SetFinancial_Class(i, Source->GetFinancial_Class(i));
  Dest->SetCharge_Price_Indicator(Source->GetCharge_Price_Indicator());
  Dest->SetCourtesy_Code(Source->GetCourtesy_Code());
  Dest->SetCredit_Rating(Source->GetCredit_Rating());
  // Contract code, effective date, amount and period are four fields that describe one contract by
  // sharing an index. Each loop keeps positions as they are, so code 1 still goes with amount 1.
  // The counts may differ: 2 codes and 1 amount are copied as 2 and 1, and the second contract
  // then has no amount of its own.
  for (int i = 0, n = Source->GetContract_CodeCount(); i < n; ++i) Dest->SetContract_Code(i, Source->GetContract_Code(i));
  for (int i = 0, n = Source->GetContract_Effective_DateCount(); i < n; ++i) Dest->SetContract_Effective_Date(i, Source->GetContract_Effective_Date(i));
  for (int i = 0, n = Source->GetContract_AmountCount(); i < n; ++i) Dest->SetContract_Amount(i, Source->GetContract_Amount(i));
  for (int i = 0, n = Source->GetContract_PeriodCount(); i < n; ++i) Dest->SetContract_Period(i, Source->GetContract_Period(i));
  Dest->SetInterest_Code(Source->GetInterest_Code());
  Dest->SetBad_Debt_Code(Source->GetBad_Debt_Code());
  Dest->SetBad_Debt_Date(Source->GetBad_Debt_Date());
  Dest->SetBad_Debt_Agency_Code(Source->GetBad_Debt_Agency_Code());
  Dest->SetBad_Debt_Transfer_Amount(Source->GetBad_Debt_Transfer_Amount());
  Dest->SetBad_Debt_Recovery_Amount(Source->GetBad_Debt_Recovery_Amount());
  Dest->SetDelete_Account_Indicator(Source->GetDelete_Account_Indicator());
  Dest->SetDelete_Account_Date(Source->GetDelete_Account_Date());
  Dest->SetDischarge_Disposition(Source->GetDischarge_Disposition());
  Dest->SetDischarge_To_Location(Source->GetDischarge_To_Location());
  Dest->SetDiet_Type(Source->GetDiet_Type());
  Dest->SetServicing_Facility(Source->GetServicing_Facility());
  Dest->SetBed_Status(Source->GetBed_Status());
  Dest->SetAccount_Status(Source->GetAccount_Status());
  Dest->SetPending_Location(Source->GetPending_Location());
  Dest->SetPrior_Temp_Location(Source->GetPrior_Temp_Location());
  Dest->SetAdmit_Date(Source->GetAdmit_Date());
  Dest->SetDischarge_Date(Source->GetDischarge_Date());
  // The balance is a stated figure and is not worked out from the totals below. With charges of
  // 100, adjustments of 10 and payments of 40, Dest gets whatever balance Source states, be it 50
  // or not. Code that changes one of the totals in Dest has to update the balance itself.
  Dest->SetCurrent_Patient_Balance(Source->GetCurrent_Patient_Balance());
  Dest->SetTotal_Charges(Source->GetTotal_Charges());
  Dest->SetTotal_Adjustments(Source->GetTotal_Adjustments());
  Dest->SetTotal_Payments(Source->GetTotal_Payments());
  Dest->SetAlternate_Visit_ID(Source->GetAlternate_Visit_ID());
  Dest->SetVisit_Indicator(Source->GetVisit_Indicator());
  for (int i = 0, n = Source->GetOther_Healthcare_ProviderCount(); i < n; ++i) Dest->SetOther_Healthcare_Provider(i, Source->GetOther_Healthcare_Provider(i));
}

// The tag links this acknowledgement to its query and the status reports the outcome. They are
// copied as a pair, so the status in Dest refers to the query named beside it.
void CopyQAK(const Ref<IQAK>& Source, const Ref<IQAK>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetQuery_Tag(Source->GetQuery_Tag());
  Dest->SetQuery_Response_Status(Source->GetQuery_Response_Status());
}

// The filters repeat and each goes through the copy for its item type: persons, coded values or
// plain strings. The query ID and the query time are Source's, so the copy repeats the same query.
// The quantity limit and the results level travel along, since without them the same filters could
// ask for a different amount of data.
void CopyQRD(const Ref<IQRD>& Source, const Ref<IQRD>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetQuery_Date_Time(Source->GetQuery_Date_Time());
  Dest->SetQuery_Format_Code(Source->GetQuery_Format_Code());
  Dest->SetQuery_Priority(Source->GetQuery_Priority());
  Dest->SetQuery_ID(Source->GetQuery_ID());
  Dest->SetDeferred_Response_Type(Source->GetDeferred_Response_Type());
  Dest->SetDeferred_Response_Date_Time(Source->GetDeferred_Response_Date_Time());
  Dest->SetQuantity_Limited_Request(Source->GetQuantity_Limited_Request());
  CopyXCNList(Source->GetWho_Subject_Filter_List(), Dest->GetWho_Subject_Filter_List());
  CopyCEList(Source->GetWhat_Subject_Filter_List(), Dest->GetWhat_Subject_Filter_List());
  CopyCEList(Source->GetWhat_Department_Data_Code_List(), Dest->GetWhat_Department_Data_Code_List());
  CopyStringList(Source->GetWhat_Data_Code_Value_Qual_List(), Dest->GetWhat_Data_Code_Value_Qual_List());
  Dest->SetQuery_Results_Level(Source->GetQuery_Results_Level());
}

// These filters narrow the query of a QRD and are copied by index, unlike the ones in CopyQRD. The
// two functions do not call each other, so a caller that copies a query with both segments has to
// copy both.
void CopyQRF(const Ref<IQRF>& Source, const Ref<IQRF>& Dest) {
  if (!Source || !Dest) return;
  for (int i = 0, n = Source->GetWhere_Subject_FilterCount(); i < n; ++i) Dest->SetWhere_Subject_Filter(i, Source->GetWhere_Subject_Filter(i));
  // Start and end bound one period and are set together; a start from Source with an end left over
  // from Dest would describe a period that nobody asked for.
  Dest->SetWhen_Data_Start_Date_Time(Source->GetWhen_Data_Start_Date_Time());
  Dest->SetWhen_Data_End_Date_Time(Source->GetWhen_Data_End_Date_Time());
  for (int i = 0, n = Source->GetWhat_User_QualifierCount(); i < n; ++i) Dest->SetWhat_User_Qualifier(i, Source->GetWhat_User_Qualifier(i));
  for (int i = 0, n = Source->GetOther_QRY_Subject_FilterCount(); i < n; ++i) Dest->SetOther_QRY_Subject_Filter(i, Source->GetOther_QRY_Subject_Filter(i));
  for (int i = 0, n = Source->GetWhich_Date_Time_QualifierCount(); i < n; ++i) Dest->SetWhich_Date_Time_Qualifier(i, Source->GetWhich_Date_Time_Qualifier(i));
  for (int i = 0, n = Source->GetWhich_Date_Time_Status_QualifierCount(); i < n; ++i) Dest->SetWhich_Date_Time_Status_Qualifier(i, Source->GetWhich_Date_Time_Status_Qualifier(i));
  for (int i = 0, n = Source->GetDate_Time_Selection_QualifierCount(); i < n; ++i) Dest->SetDate_Time_Selection_Qualifier(i, Source->GetDate_Time_Selection_Qualifier(i));
}

// The number of columns is a field of its own and is not compared with the number of descriptions.
// A Source that states 4 and describes 3 gives a Dest that does the same.
void CopyRDF(const Ref<IRDF>& Source, const Ref<IRDF>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetNumber_Of_Columns_Per_Row(Source->GetNumber_Of_Columns_Per_Row());
  for (int i = 0, n = Source->GetColumn_DescriptionCount(); i < n; ++i) Dest->SetColumn_Description(i, Source->GetColumn_Description(i));
}

// The meaning of a value depends on its position, which the column descriptions of the RDF segment
// define. An empty value therefore has to be copied like any other: in a row of "A", "", "C",
// leaving out the middle one would put "C" in the second column.
void CopyRDT(const Ref<IRDT>& Source, const Ref<IRDT>& Dest) {
  if (!Source || !Dest) return;
  for (int i = 0, n = Source->GetColumn_ValueCount(); i < n; ++i) Dest->SetColumn_Value(i, Source->GetColumn_Value(i));
}

// The originating identifier is a single value, while the external ones repeat and go by index.
// Disposition and reasons are lists of coded values. The status is copied as it is, so the
// referral in Dest is at the same stage as in Source.
void CopyRF1(const Ref<IRF1>& Source, const Ref<IRF1>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetReferral_Status(Source->GetReferral_Status());
  Dest->SetReferral_Priority(Source->GetReferral_Priority());
  Dest->SetReferral_Type(Source->GetReferral_Type());
  CopyCEList(Source->GetReferral_Disposition_List(), Dest->GetReferral_Disposition_List());
  Dest->SetReferral_Category(Source->GetReferral_Category());
  Dest->SetOriginating_Referral_Identifier(Source->GetOriginating_Referral_Identifier());
  // Effective, expiration and process date are three independent facts; none is filled from
  // another when it is empty.
  Dest->SetEffective_Date(Source->GetEffective_Date());
  Dest->SetExpiration_Date(Source->GetExpiration_Date());
  Dest->SetProcess_Date(Source->GetProcess_Date());
  CopyCEList(Source->GetReferral_Reason_List(), Dest->GetReferral_Reason_List());
  for (int i = 0, n = Source->GetExternal_Referral_IdentifierCount(); i < n; ++i) Dest->SetExternal_Referral_Identifier(i, Source->GetExternal_Referral_Identifier(i));
}

// The set ID is kept, not recounted, so a resource group that is inserted after others in Dest's
// message may need a new number from the caller.
void CopyRGS(const Ref<IRGS>& Source, const Ref<IRGS>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetSet_ID_RGS(Source->GetSet_ID_RGS());
  Dest->SetSegment_Action_Code(Source->GetSegment_Action_Code());
  Dest->SetResource_Group_ID(Source->GetResource_Group_ID());
}

// Amount and strength each have a units field beside them, and each pair has to come from the same
// Source: an amount of 5 says nothing reliable once it stands next to the units of another
// component.
void CopyRXC(const Ref<IRXC>& Source, const Ref<IRXC>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetRX_Component_Type(Source->GetRX_Component_Type());
  Dest->SetComponent_Code(Source->GetComponent_Code());
  Dest->SetComponent_Amount(Source->GetComponent_Amount());
  Dest->SetComponent_Units(Source->GetComponent_Units());
  Dest->SetComponent_Strength(Source->GetComponent_Strength());
  Dest->SetComponent_Strength_Units(Source->GetComponent_Strength_Units());
}

// The requested amounts, the dispensed amounts, the strength and the rate each have their own
// units, and the function converts none of them. Instructions, verifying persons and indications
// repeat and go by index; the rest are single values.
void CopyRXO(const Ref<IRXO>& Source, const Ref<IRXO>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetRequested_Give_Code(Source->GetRequested_Give_Code());
  // Minimum and maximum share the units field two lines below. A range of 1 to 2 tablets needs all
  // three values from Source to keep its meaning, and no check is made that the minimum is the
  // smaller one.
  Dest->SetRequested_Give_Amount_Minimum(Source->GetRequested_Give_Amount_Minimum());
  Dest->SetRequested_Give_Amount_Maximum(Source->GetRequested_Give_Amount_Maximum());
  Dest->SetRequested_Give_Units(Source->GetRequested_Give_Units());
  Dest->SetRequested_Dosage_Form(Source->GetRequested_Dosage_Form());
  for (int i = 0, n = Source->GetProviders_Pharmacy_InstructionsCount(); i < n; ++i) Dest->SetProviders_Pharmacy_Instructions(i, Source->GetProviders_Pharmacy_Instructions(i));
  for (int i = 0, n = Source->GetProviders_Administration_InstructionsCount(); i < n; ++i) Dest->SetProviders_Administration_Instructions(i, Source->GetProviders_Administration_Instructions(i));
  Dest->SetDeliver_to_Location(Source->GetDeliver_to_Location());
  Dest->SetAllow_Substitutions(Source->GetAllow_Substitutions());
  Dest->SetRequested_Dispense_Code(Source->GetRequested_Dispense_Code());
  Dest->SetRequested_Dispense_Amount(Source->GetRequested_Dispense_Amount());
  Dest->SetRequested_Dispense_Units(Source->GetRequested_Dispense_Units());
  Dest->SetNumber_of_Refills(Source->GetNumber_of_Refills());
  for (int i = 0, n = Source->GetOrdering_Providers_DEA_NumberCount(); i < n; ++i) Dest->SetOrdering_Providers_DEA_Number(i, Source->GetOrdering_Providers_DEA_Number(i));
  for (int i = 0, n = Source->GetPharmacist_Verifier_IDCount(); i < n; ++i) Dest->SetPharmacist_Verifier_ID(i, Source->GetPharmacist_Verifier_ID(i));
  // This flag is copied and not evaluated, so an order that needs a human review in Source still
  // asks for it in Dest.
  Dest->SetNeeds_Human_Review(Source->GetNeeds_Human_Review());
  Dest->SetRequested_Give_Per_Time_Unit(Source->GetRequested_Give_Per_Time_Unit());
  Dest->SetRequested_Give_Strength(Source->GetRequested_Give_Strength());
  Dest->SetRequested_Give_Strength_Units(Source->GetRequested_Give_Strength_Units());
  for (int i = 0, n = Source->GetIndicationCount(); i < n; ++i) Dest->SetIndication(i, Source->GetIndication(i));
  Dest->SetRequested_Give_Rate_Amount(Source->GetRequested_Give_Rate_Amount());
  Dest->SetRequested_Give_Rate_Units(Source->GetRequested_Give_Rate_Units());
  Dest->SetTotal_Daily_Dose(Source->GetTotal_Daily_Dose());
}

// Route, site, device and method describe one way of giving the drug and are single values, so the
// segment needs no loops; several routes would take several segments.
void CopyRXR(const Ref<IRXR>& Source, const Ref<IRXR>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetRoute(Source->GetRoute());
  Dest->SetSite(Source->GetSite());
  Dest->SetAdministration_Device(Source->GetAdministration_Device());
  Dest->SetAdministration_Method(Source->GetAdministration_Method());
  Dest->SetRouting_Instruction(Source->GetRouting_Instruction());
}

// This resembles CopyARQ, but some fields differ in shape: the placer's phone number and address
// are single values here, and so is the filler's phone number, while the filler's address is a
// list. The accessors for the entering person are spelled Entered_by here and Entered_By there. A
// line moved between the two functions has to be checked on both points.
void CopySCH(const Ref<ISCH>& Source, const Ref<ISCH>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetPlacer_Appointment_ID(Source->GetPlacer_Appointment_ID());
  Dest->SetFiller_Appointment_ID(Source->GetFiller_Appointment_ID());
  Dest->SetOccurrence_Number(Source->GetOccurrence_Number());
  Dest->SetPlacer_Group_Number(Source->GetPlacer_Group_Number());
  Dest->SetSchedule_ID(Source->GetSchedule_ID());
  Dest->SetEvent_Reason(Source->GetEvent_Reason());
  Dest->SetAppointment_Reason(Source->GetAppointment_Reason());
  Dest->SetAppointment_Type(Source->GetAppointment_Type());
  Dest->SetAppointment_Duration(Source->GetAppointment_Duration());
  Dest->SetAppointment_Duration_Units(Source->GetAppointment_Duration_Units());
  // The timing entries repeat and stay in Source's order. The appointment duration above is a
  // field of its own and is not recalculated from them.
  for (int i = 0, n = Source->GetAppointment_Timing_QuantityCount(); i < n; ++i) Dest->SetAppointment_Timing_Quantity(i, Source->GetAppointment_Timing_Quantity(i));
  CopyXCNList(Source->GetPlacer_Contact_Person_List(), Dest->GetPlacer_Contact_Person_List());
  Dest->SetPlacer_Contact_Phone_Number(Source->GetPlacer_Contact_Phone_Number());
  Dest->SetPlacer_Contact_Address(Source->GetPlacer_Contact_Address());
  Dest->SetPlacer_Contact_Location(Source->GetPlacer_Contact_Location());
  CopyXCNList(Source->GetFiller_Contact_Person_List(), Dest->GetFiller_Contact_Person_List());
  Dest->SetFiller_Contact_Phone_Number(Source->GetFiller_Contact_Phone_Number());
  CopyXADList(Source->GetFiller_Contact_Address_List(), Dest->GetFiller_Contact_Address_List());
  Dest->SetFiller_Contact_Location(Source->GetFiller_Contact_Location());
  Dest->SetEntered_by_Person(Source->GetEntered_by_Person());
  CopyXTNList(Source->GetEntered_by_Phone_Number_List(), Dest->GetEntered_by_Phone_Number_List());
  Dest->SetEntered_by_Location(Source->GetEntered_by_Location());
  Dest->SetParent_Placer_Appointment_ID(Source->GetParent_Placer_Appointment_ID());
  Dest->SetParent_Filler_Appointment_ID(Source->GetParent_Filler_Appointment_ID());
  Dest->SetFiller_Status_Code(Source->GetFiller_Status_Code());
}

// The parameters are handed to the stored procedure's query by position, so the loop keeps each at
// its index. The procedure name is copied as text and is not looked up.
void CopySPR(const Ref<ISPR>& Source, const Ref<ISPR>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetQuery_Tag(Source->GetQuery_Tag());
  Dest->SetQuery_Response_Format_Code(Source->GetQuery_Response_Format_Code());
  Dest->SetStored_Procedure_Name(Source->GetStored_Procedure_Name());
  for (int i = 0, n = Source->GetInput_ParameterCount(); i < n; ++i) Dest->SetInput_Parameter(i, Source->GetInput_Parameter(i));
}

// List fields and indexed fields occur side by side: staff IDs, departments, phones and addresses
// go through list copies, and the activation and inactivation dates by index. The primary key is
// taken over, so Dest describes the same staff record as Source.
void CopySTF(const Ref<ISTF>& Source, const Ref<ISTF>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetPrimary_Key_Value_STF(Source->GetPrimary_Key_Value_STF());
  CopyCXList(Source->GetStaff_ID_Code_List(), Dest->GetStaff_ID_Code_List());
  Dest->SetStaff_Name(Source->GetStaff_Name());
  CopyStringList(Source->GetStaff_Type_List(), Dest->GetStaff_Type_List());
  Dest->SetSex(Source->GetSex());
  Dest->SetDate_Time_of_Birth(Source->GetDate_Time_of_Birth());
  Dest->SetActive_Inactive_Flag(Source->GetActive_Inactive_Flag());
  CopyCEList(Source->GetDepartment_List(), Dest->GetDepartment_List());
  CopyCEList(Source->GetService_List(), Dest->GetService_List());
  CopyXTNList(Source->GetPhone_List(), Dest->GetPhone_List());
  CopyXADList(Source->GetOffice_Home_Address_List(), Dest->GetOffice_Home_Address_List());
  // Activation and inactivation dates have separate counts. A person who was activated twice and
  // deactivated once has 2 and 1, and no empty date is added to even them out. The active flag
  // above is not derived from them.
  for (int i = 0, n = Source->GetActivation_DateCount(); i < n; ++i) Dest->SetActivation_Date(i, Source->GetActivation_Date(i));
  for (int i = 0, n = Source->GetInactivation_DateCount(); i < n; ++i) Dest->SetInactivation_Date(i, Source->GetInactivation_Date(i));
  CopyCEList(Source->GetBackup_Person_ID_List(), Dest->GetBackup_Person_ID_List());
  CopyStringList(Source->GetE_mail_Address_List(), Dest->GetE_mail_Address_List());
  Dest->SetPreferred_Method_of_Contact(Source->GetPreferred_Method_of_Contact());
  Dest->SetMarital_Status(Source->GetMarital_Status());
  Dest->SetJob_Title(Source->GetJob_Title());
  Dest->SetJob_Code_Class(Source->GetJob_Code_Class());
  Dest->SetEmployment_Status(Source->GetEmployment_Status());
  Dest->SetAdditional_Insured_on_Auto(Source->GetAdditional_Insured_on_Auto());
  Dest->SetDrivers_License_Staff(Source->GetDrivers_License_Staff());
  Dest->SetCopy_Auto_Ins(Source->GetCopy_Auto_Ins());
  Dest->SetAuto_Ins_Expires(Source->GetAuto_Ins_Expires());
  Dest->SetDate_Last_DMV_Review(Source->GetDate_Last_DMV_Review());
  Dest->SetDate_Next_DMV_Review(Source->GetDate_Next_DMV_Review());
}

// The four subject, department and location fields repeat and go by index, each with a count of
// its own; time, priority and results level are single values.
void CopyURD(const Ref<IURD>& Source, const Ref<IURD>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetRU_Date_Time(Source->GetRU_Date_Time());
  Dest->SetReport_Priority(Source->GetReport_Priority());
  for (int i = 0, n = Source->GetRU_Who_Subject_DefinitionCount(); i < n; ++i) Dest->SetRU_Who_Subject_Definition(i, Source->GetRU_Who_Subject_Definition(i));
  for (int i = 0, n = Source->GetRU_What_Subject_DefinitionCount(); i < n; ++i) Dest->SetRU_What_Subject_Definition(i, Source->GetRU_What_Subject_Definition(i));
  for (int i = 0, n = Source->GetRU_What_Department_CodeCount(); i < n; ++i) Dest->SetRU_What_Department_Code(i, Source->GetRU_What_Department_Code(i));
  for (int i = 0, n = Source->GetRU_Display_Print_LocationsCount(); i < n; ++i) Dest->SetRU_Display_Print_Locations(i, Source->GetRU_Display_Print_Locations(i));
  Dest->SetRU_Results_Level(Source->GetRU_Results_Level());
}

// The virtual table name and the criteria belong together, because the criteria refer to that
// table's columns. The criteria are kept in order, since the way they are combined can depend on
// their sequence.
void CopyVTQ(const Ref<IVTQ>& Source, const Ref<IVTQ>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetQuery_Tag(Source->GetQuery_Tag());
  Dest->SetQuery_Response_Format_Code(Source->GetQuery_Response_Format_Code());
  Dest->SetVT_Query_Name(Source->GetVT_Query_Name());
  Dest->SetVirtual_Table_Name(Source->GetVirtual_Table_Name());
  for (int i = 0, n = Source->GetSelection_CriteriaCount(); i < n; ++i) Dest->SetSelection_Criteria(i, Source->GetSelection_Criteria(i));
}

// A practice's directory entry is copied in field order, with its lists going through the copy for
// their item type and Field_13 by index. As in most segment copies here, a null Source leaves Dest
// alone; CopyZUA is the one that behaves differently.
void CopyZDL(const Ref<IZDL>& Source, const Ref<IZDL>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetPractice_name(Source->GetPractice_name());
  Dest->SetPractice_ID(Source->GetPractice_ID());
  // Encryption type, key name, version, fingerprint and key IDs describe the public key set a few
  // lines below. They are copied as stated and not computed from the key, so replacing the key in
  // Dest later means replacing these values as well.
  Dest->SetEncryption_Type(Source->GetEncryption_Type());
  Dest->SetKey_name(Source->GetKey_name());
  Dest->SetVersion_Number(Source->GetVersion_Number());
  Dest->SetKey_Finger_Print(Source->GetKey_Finger_Print());
  Dest->SetKeyIDA(Source->GetKeyIDA());
  Dest->SetKeyIDB(Source->GetKeyIDB());
  Dest->SetPGP_Public_Key(Source->GetPGP_Public_Key());
  CopyXCNList(Source->GetDoctors_List(), Dest->GetDoctors_List());
  Dest->SetServer_Type(Source->GetServer_Type());
  CopyStringList(Source->GetEmail_Address_List(), Dest->GetEmail_Address_List());
  for (int i = 0, n = Source->GetField_13Count(); i < n; ++i) Dest->SetField_13(i, Source->GetField_13(i));
  Dest->SetEmail_Config(Source->GetEmail_Config());
  CopyXADList(Source->GetAddress_List(), Dest->GetAddress_List());
  CopyXTNList(Source->GetPhone_List(), Dest->GetPhone_List());
  CopyXPNList(Source->GetContact_Person_List(), Dest->GetContact_Person_List());
  Dest->SetPrinted_Reports(Source->GetPrinted_Reports());
  Dest->SetIs_Active(Source->GetIs_Active());
  CopyCEList(Source->GetServices_Offered_List(), Dest->GetServices_Offered_List());
  CopyCEList(Source->GetCompany_Details_List(), Dest->GetCompany_Details_List());
  Dest->SetPostal_Address(Source->GetPostal_Address());
  Dest->SetServer_Version(Source->GetServer_Version());
  Dest->SetHosted_By(Source->GetHosted_By());
  CopyStringList(Source->GetPKI_Facility_Keys_List(), Dest->GetPKI_Facility_Keys_List());
  CopyStringList(Source->GetPKI_Individual_Keys_List(), Dest->GetPKI_Individual_Keys_List());
  // The old practice IDs are HD values and have a list copy of their own. They stay apart from the
  // current practice ID set at the top, so the function does not add the current one to the old
  // ones.
  CopyHDList(Source->GetOld_Practice_IDs_List(), Dest->GetOld_Practice_IDs_List());
  Dest->SetData_Format(Source->GetData_Format());
  Dest->SetData_Version(Source->GetData_Version());
  Dest->SetTunnel_Messages(Source->GetTunnel_Messages());
  Dest->SetEMAIL_Enveloping_Format(Source->GetEMAIL_Enveloping_Format());
  Dest->SetWant_RP_Images(Source->GetWant_RP_Images());
  Dest->SetIs_Proxied(Source->GetIs_Proxied());
}

// A null Source has a meaning here: it blanks Dest, whereas in the other segment copies it changes
// nothing. That is why Dest is tested alone first and Source afterwards. Each field occurs twice,
// once in the blanking branch and once in the copying branch, so a new field needs a line in both,
// or a blanked Dest would keep its old value for it.
void CopyZUA(const Ref<IZUA>& Source, const Ref<IZUA>& Dest) {
  if (!Dest) return;
  if (!Source) {
    // The empty braces build a default value of whatever type the setter takes, so the line does
    // not have to name that type. Fields that hold an object reference are given nullptr instead,
    // and lists go to their copy function with a null source.
    Dest->SetUserLevel({});
    CopyStringList(nullptr, Dest->GetEmail_Address_List());
    Dest->SetPGP_Public_Key({});
    Dest->SetSecurity_Token({});
    Dest->SetServer_ID(nullptr);
    Dest->SetStart_Timestamp({});
    Dest->SetEnd_Timestamp({});
    Dest->SetApplication({});
    Dest->SetApplication_Style({});
    Dest->SetGNUPG_Public_Key({});
    Dest->SetPKI_Keyname({});
    Dest->SetLocal_Practice_ID(nullptr);
    CopyXCNList(nullptr, Dest->GetPractitioners_List());
    CopyHDList(nullptr, Dest->GetExcluded_Practices_List());
    // There is no Source to supply a count, so Dest's own count limits this loop. It overwrites
    // each existing item with an empty value; with a count of 3, items 0, 1 and 2 are set. The
    // copying branch below uses Source's count instead.
    for (int i = 0, n = Dest->GetField_15Count(); i < n; ++i) Dest->SetField_15(i, {});
    Dest->SetINI_File_Entries({});
    CopyStringList(nullptr, Dest->GetAuxillary_Config_Filename_List_List());
    CopyStringList(nullptr, Dest->GetAuxillary_Config_File_Data_List_List());
    // Returning here is needed because the lines below call Source's getters, and Source is null
    // in this branch.
    return;
  }
  Dest->SetUserLevel(Source->GetUserLevel());
  CopyStringList(Source->GetEmail_Address_List(), Dest->GetEmail_Address_List());
  Dest->SetPGP_Public_Key(Source->GetPGP_Public_Key());
  Dest->SetSecurity_Token(Source->GetSecurity_Token());
  Dest->SetServer_ID(Source->GetServer_ID());
  // Start and end timestamp limit one period and are copied as they stand, without a comparison
  // with each other or with the current time.
  Dest->SetStart_Timestamp(Source->GetStart_Timestamp());
  Dest->SetEnd_Timestamp(Source->GetEnd_Timestamp());
  Dest->SetApplication(Source->GetApplication());
  Dest->SetApplication_Style(Source->GetApplication_Style());
  Dest->SetGNUPG_Public_Key(Source->GetGNUPG_Public_Key());
  Dest->SetPKI_Keyname(Source->GetPKI_Keyname());
  Dest->SetLocal_Practice_ID(Source->GetLocal_Practice_ID());
  CopyXCNList(Source->GetPractitioners_List(), Dest->GetPractitioners_List());
  CopyHDList(Source->GetExcluded_Practices_List(), Dest->GetExcluded_Practices_List());
  for (int i = 0, n = Source->GetField_15Count(); i < n; ++i) Dest->SetField_15(i, Source->GetField_15(i));
  Dest->SetINI_File_Entries(Source->GetINI_File_Entries());
  // File names and file data are two lists tied together by position. Both are copied from the
  // same Source in turn, so the data at 1 still belongs to the name at 1.
  CopyStringList(Source->GetAuxillary_Config_Filename_List_List(), Dest->GetAuxillary_Config_Filename_List_List());
  CopyStringList(Source->GetAuxillary_Config_File_Data_List_List(), Dest->GetAuxillary_Config_File_Data_List_List());
}

// This one keeps the usual guard: a null Source leaves Dest unchanged, although CopyZUA, also for
// a user-related segment, blanks it. Code that relies on blanking cannot treat the two alike.
void CopyZUS(const Ref<IZUS>& Source, const Ref<IZUS>& Dest) {
  if (!Source || !Dest) return;
  Dest->SetEncryption_Key_Name(Source->GetEncryption_Key_Name());
  Dest->SetEncryption_Type(Source->GetEncryption_Type());
  Dest->SetPublic_Key(Source->GetPublic_Key());
  Dest->SetStart_Timestamp(Source->GetStart_Timestamp());
  Dest->SetLast_Edit(Source->GetLast_Edit());
  Dest->SetVersion_Number(Source->GetVersion_Number());
  CopyCEList(Source->GetApplications_List(), Dest->GetApplications_List());
  Dest->SetUserlevel(Source->GetUserlevel());
  // The hash is passed on exactly as Source holds it, and no hashing takes place here. A caller
  // that sets this field in some other way has to supply a finished hash, not a password.
  Dest->SetPassword_hash(Source->GetPassword_hash());
  CopyXCNList(Source->GetProviders_List(), Dest->GetProviders_List());
  Dest->SetRegistered_By(Source->GetRegistered_By());
  Dest->SetUser_ZDL_ID(Source->GetUser_ZDL_ID());
  CopyCEList(Source->GetKey_Properties_List(), Dest->GetKey_Properties_List());
  Dest->SetNotes(Source->GetNotes());
}

// This always throws and never returns normally, so a caller needs no handling after the call.
// Strict chooses the wording alone: for "IPID" it gives "Source should support IPID" when true and
// "No IPID interface" when false. The exception type is the same in both cases, so a catcher can
// tell them apart by the text only.
void RaiseUnsuitableSegmentSource(std::string_view InterfaceName, bool Strict) {
  // The view is turned into a string first because it need not end in a null character and the
  // concatenation below needs a std::string operand. The exception then holds its own text and
  // does not depend on the caller's buffer.
  const std::string name(InterfaceName);
  throw std::runtime_error(Strict ? "Source should support " + name : "No " + name + " interface");
}

}  // namespace qv
