/*
 * Asks a server for master-file records with MFQ messages and locates the answers in the reply. A
 * query opens with Begin, fills the QRD filters and hands over to Exchange, which sends the
 * message and looks for the wanted segment. Request and reply occupy the same decoder in turn, so
 * the filters must be complete before the exchange, and reply segments must be read before the
 * next query clears them. QueryRouteForPractice talks to the transport itself, and
 * BuildMasterFileQuery stops at the message text.
 */
#include "directory/mfq_create.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"

namespace qv {
namespace {

// Staff queries under mtSTF ask the master directory, all others the local one.
std::string Directory(THL7MessageType MsgType) { return MsgType == mtSTF ? "MASTER" : "LOCAL"; }


}  // namespace

// The facility object is made once and Send overwrites its content, so a reference taken from
// ReplyFacility shows the newest answer, not the one current when it was taken.
TMFQCreate::TMFQCreate() : replyFacility_(MakeRef<TDefaultHD>()) {}

// Fixes the request layout: MSH at index 0, QRD at 1 and, when asked for, QRF at 2. The returned
// QRD is meant for filling in before the send.
Ref<IQRD> TMFQCreate::Begin(const std::string& Event, bool WithQRF) {
  Clear();
  Ref<IMSH> msh = AddMSH();
  Ref<IQRD> qrd = As<IQRD>(AddSegment("QRD"));
  if (WithQRF) AddSegment("QRF");
  msh->GetMessage_Type()->SetMessageType("MFQ");
  msh->GetMessage_Type()->SetTriggerEvent(Event);
  return qrd;
}

// Relies on the layout made by Begin with WithQRF true, and only until the send; afterwards index
// 2 belongs to the reply.
Ref<IQRF> TMFQCreate::QRF() { return As<IQRF>(GetHL7Decoder().GetSegment(2)); }

// Letter case is ignored. In a reply of MSH, MSA, QRD, MFE a search for "MFE" returns 3 and
// records it. A miss leaves foundIndex_ at the last hit, so only the return value tells whether
// this search succeeded.
int32_t TMFQCreate::Find(const std::string& Name, int32_t From) {
  THL7MsgTranslator& t = GetHL7Decoder();
  for (int32_t i = From, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), Name)) return foundIndex_ = i;
  return -1;
}

// An empty Wanted skips the search, so the -1 returned then says nothing about the reply. Callers
// that collect several segments use it that way and walk the decoder themselves. Send is the
// override below, so the reply facility is refreshed as well.
int32_t TMFQCreate::Exchange(THL7MessageType MsgType, const std::string& ServerName, const std::string& Wanted) {
  std::string reply;
  Send(MsgType, ServerName, reply);
  return Wanted.empty() ? -1 : Find(Wanted);
}

void TMFQCreate::Send(THL7MessageType MsgType, const std::string& ServerName, std::string& Reply) {
  // The inherited send must come first, since the code below reads the reply from the decoder. If
  // it throws, the previous reply facility stays.
  THL7Combo::Send(MsgType, ServerName, Reply);
  THL7MsgTranslator& t = GetHL7Decoder();
  if (t.GetSegmentCount() > 0 && SameText(t.GetSegmentName(0), "MSH"))
    CopyHD(As<IMSH>(t.GetSegment(0))->GetSending_Facility(), replyFacility_);
  else
    CopyHD(GetHL7Registrar()->GetHomeFacilityHD(), replyFacility_);
}

void TMFQCreate::QueryConfigText(const std::string& Name, THL7MessageType MsgType, std::string& Text) {
  Ref<IQRD> qrd = Begin("M01");
  qrd->SetQuery_ID(Name);
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier("MFQ");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("CFG");
  const int32_t at = Exchange(MsgType, "DEFAULT", "MFE");
  GetHL7Message().SetWordWrap(false);
  // Without an MFE the caller's Text keeps its old value.
  if (at >= 0) Text = As<IMFE>(GetHL7Decoder().GetSegment(at))->GetPrimary_Key_Value()->GetText();
}

int32_t TMFQCreate::QueryStaffByProviderNumber(const std::string& ProviderNumber, THL7MessageType MsgType,
                                               const std::string& ServerName) {
  Ref<IQRD> qrd = Begin("M02");
  qrd->GetWho_Subject_Filter(0)->SetIDNumber(ProviderNumber);
  qrd->SetQuery_ID(ProviderNumber);
  // By the convention of the staff queries, value 0 holds the status and value 1 the directory:
  // under mtSTF this sends ACTIVE and MASTER.
  qrd->SetWhat_Data_Code_Value_Qual(0, "ACTIVE");
  qrd->SetWhat_Data_Code_Value_Qual(1, Directory(MsgType));
  return Exchange(MsgType, ServerName, "STF");
}

int32_t TMFQCreate::QueryStaffByName(const std::string& FamilyName, const std::string& GivenName, int32_t MaxRows,
                                     bool IncludeInactive, THL7MessageType MsgType, const std::string& SearchKind,
                                     const std::string& WhereFilter) {
  Ref<IQRD> qrd = Begin("M02", !WhereFilter.empty());
  Ref<IHL7XCN> who = qrd->GetWho_Subject_Filter(0);
  who->SetFamilyName(FamilyName);
  who->SetGivenName(GivenName);
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(SearchKind);
  // The limit is only passed on to the server; the reply is not cut to MaxRows here.
  qrd->GetQuantity_Limited_Request()->SetQuantity(std::to_string(MaxRows));
  qrd->SetWhat_Data_Code_Value_Qual(0, IncludeInactive ? "INACTIVE" : "ACTIVE");
  qrd->SetWhat_Data_Code_Value_Qual(1, Directory(MsgType));
  // This test must match the one given to Begin, because QRF() reads index 2 without checking that
  // a QRF was added.
  if (!WhereFilter.empty()) QRF()->SetWhere_Subject_Filter(0, WhereFilter);
  return Exchange(MsgType, "DEFAULT", "STF");
}

void TMFQCreate::QueryContactInfo(const std::string& ServerName, Ref<IZDL>& ZDL) {
  Ref<IQRD> qrd = Begin("M01");
  qrd->SetQuery_ID("CONTACT_INFO");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier("MFQ");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("CONTACT_INFO");
  const int32_t at = Exchange(mtORU_W, ServerName, "ZDL");
  GetHL7Message().SetWordWrap(false);
  // A miss empties the caller's reference, whereas QueryZDLForXCNID leaves it untouched.
  ZDL = at >= 0 ? As<IZDL>(GetHL7Decoder().GetSegment(at)) : Ref<IZDL>();
}

void TMFQCreate::QueryRoutingList(const std::string& ServerName) {
  Ref<IQRD> qrd = Begin("M01");
  qrd->SetQuery_ID("ROUTING_LIST");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier("MFQ");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("ROUTING_LIST");
  Exchange(mtORU_W, ServerName, "");
}

// Goes round Send and therefore does by hand what Exchange does elsewhere: take the request text,
// send it, load the reply and check it.
int32_t TMFQCreate::QueryRouteForPractice(const Ref<IHL7HD>& Practice, const std::string& ServerName) {
  Ref<IQRD> qrd = Begin("M01");
  qrd->SetQuery_ID("ROUTE_FOR_PRACTICE");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("ROUTE_FOR_PRACTICE");
  Ref<IHL7CE> ce = qrd->GetWhat_Subject_Filter(0);
  // The universal ID takes the identifier place and the name space ID the text place, the same
  // exchange of parts as in the key of a routing update.
  ce->SetIdentifier(Practice->GetUniversalID());
  ce->SetText(Practice->GetNameSpaceID());
  ce->SetNameOfCodingSystem(Practice->GetUniversalIDType());
  Ref<IHL7ComboTransport> transport = GetHL7ComboTransport();
  if (!transport) ExceptionFactory().RaiseError<EHL7ConnectException>(this, "No default server defined!");
  const std::string reply = transport->SendHL7(GetMessageText(), mtORU_W, ServerName);
  // The request text has already been handed over, so the component can be emptied for the reply.
  // The check precedes the search so that a refusal raises instead of looking like a missing
  // route.
  Clear();
  SetMessageText(reply);
  CheckReply();
  return Find("ZDL");
}

void TMFQCreate::QueryServerUptime(const std::string& ServerName, TDateTime Since) {
  Ref<IQRD> qrd = Begin("M01");
  qrd->SetQuery_Date_Time(DateTimeToHL7TS(2, false, Since));
  qrd->SetQuery_ID("SERVER_UPTIME");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier("MFQ");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("SERVER_UPTIME");
  Exchange(mtORU_W, ServerName, "");
}

int32_t TMFQCreate::QueryStaffByPostcodes(const std::vector<std::string>& Postcodes, THL7MessageType MsgType,
                                          const std::string& ServerName, TDateTime ChangedSince) {
  Ref<IQRD> qrd = Begin("M02", true);
  // Each postcode gets its own repetition: {"3000", "3001"} fills 0 and 1. An empty list leaves
  // the filter unset.
  for (size_t i = 0; i < Postcodes.size(); ++i) qrd->GetWhat_Subject_Filter(static_cast<int>(i))->SetIdentifier(Postcodes[i]);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("POSTCODE");
  // Value 0, the status in other staff queries, stays unset, while the directory keeps its place
  // at 1.
  qrd->SetWhat_Data_Code_Value_Qual(1, Directory(MsgType));
  // Precision 5 is to the second, here without the time zone.
  QRF()->SetWhen_Data_Start_Date(DateTimeToHL7TS(5, false, ChangedSince));
  return Exchange(MsgType, ServerName, "STF");
}

int32_t TMFQCreate::QueryStaffByPostcode(const std::string& Postcode, THL7MessageType MsgType,
                                         TDateTime ChangedSince) {
  return QueryStaffByPostcodes({Postcode}, MsgType, "DEFAULT", ChangedSince);
}

void TMFQCreate::QueryOrderNumberBlock(const std::string& ServerName, int32_t& First, int32_t& Count,
                                       std::string& Prefix) {
  // The results are reset before anything can fail, so an exception or an early return leaves "no
  // block" and not the numbers of an earlier call.
  First = -1;
  Count = 0;
  Prefix.clear();
  Ref<IQRD> qrd = Begin("M01");
  // Servers know this question by the routing list's query ID.
  qrd->SetQuery_ID("ROUTING_LIST");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier("MFQ");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("ORDER_NO");
  qrd->SetWhat_Data_Code_Value_Qual(0, "ACTIVE");
  const int32_t at = Exchange(mtORU_W, ServerName, "");
  (void)at;
  // The search starts at 1, past the message header.
  const int32_t mfe = Find("MFE", 1);
  if (mfe < 0) return;
  Ref<IHL7CE> key = As<IMFE>(GetHL7Decoder().GetSegment(mfe))->GetPrimary_Key_Value();
  // Accepts a text only when all of it is a decimal number that fits 32 bits. "120" gives 120;
  // "12a" stops after two of three characters and gives the fallback, as does "3000000000", which
  // is too large for int32_t.
  auto number = [](const std::string& s, int32_t fallback) {
    try {
      size_t used = 0;
      const long long v = std::stoll(s, &used, 10);
      return used == s.size() && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : fallback;
    } catch (const std::exception&) {
      // std::stoll throws when the text has no digits, the empty text included, and when the value
      // exceeds long long.
      return fallback;
    }
  };
  // The three key components carry the block: 5000^100^AB means first number 5000, count 100 and
  // prefix "AB". Each number falls back on its own, so 5000^^AB still gives 5000 but a count of 0.
  First = number(key->GetIdentifier(), -1);
  Count = number(key->GetText(), 0);
  Prefix = key->GetNameOfCodingSystem();
}

int32_t TMFQCreate::QueryStaffByPrimaryKey(const std::string& Key, THL7MessageType MsgType) {
  Ref<IQRD> qrd = Begin("M02");
  qrd->SetQuery_ID(Key);
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(Key);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("PRIMARY_KEY");
  return Exchange(MsgType, "DEFAULT", "STF");
}

int32_t TMFQCreate::QueryHDLookup(THL7HDLookupField Field, const std::string& SearchText, bool RoutableOnly,
                                  int32_t MaxRows) {
  Ref<IQRD> qrd = Begin("M01");
  qrd->GetQuantity_Limited_Request()->SetQuantity(std::to_string(MaxRows));
  // The filter is a pair: the identifier names the field to search and the text holds what to look
  // for.
  Ref<IHL7CE> ce = qrd->GetWhat_Subject_Filter(0);
  ce->SetIdentifier(std::string(HDLookupFieldName(Field)));
  ce->SetText(SearchText);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("HD_LOOKUP");
  if (RoutableOnly) qrd->SetWhat_Data_Code_Value_Qual(0, "ROUTABLE");
  return Exchange(daDOZ_A, "DEFAULT", "RDT");
}

// The request stays in the component after its text is taken, until the next query clears it.
void TMFQCreate::BuildMasterFileQuery(const std::string& SegmentName, std::string& Text) {
  Ref<IQRD> qrd = Begin("M05");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier(SegmentName);
  Text = GetMessageText();
}

void TMFQCreate::QueryBatteries(const std::string& ServerName, std::vector<Ref<IOM1>>& Batteries) {
  Ref<IQRD> qrd = Begin("Z03");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("BATTERY");
  Exchange(mtORU_W, ServerName, "");
  THL7MsgTranslator& t = GetHL7Decoder();
  // Matches are appended, so entries the caller already had in Batteries remain.
  for (int32_t i = 1, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "OM1")) Batteries.push_back(As<IOM1>(t.GetSegment(i)));
}

int32_t TMFQCreate::QuerySpecialistsInPostcodeRange(const std::string& SearchText,
                                                    const std::vector<std::string>& Included,
                                                    const std::string& ServerName, int32_t Range,
                                                    THL7MessageType MsgType,
                                                    const std::vector<std::string>& Excluded) {
  Ref<IQRD> qrd = Begin("M02", true);
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(SearchText);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("SPECIALIST_IN_POSTCODE_RANGE");
  // The range must take value 0, with the postcodes numbered on from there. Range 25 with "3000"
  // included and "3121" excluded sends 25, 3000=INCLUDE and 3121=EXCLUDE. No directory value is
  // sent, so MsgType matters only to the exchange.
  int rep = 0;
  qrd->SetWhat_Data_Code_Value_Qual(rep++, std::to_string(Range));
  for (const std::string& p : Included) qrd->SetWhat_Data_Code_Value_Qual(rep++, p + "=INCLUDE");
  for (const std::string& p : Excluded) qrd->SetWhat_Data_Code_Value_Qual(rep++, p + "=EXCLUDE");
  return Exchange(MsgType, ServerName, "STF");
}

// Index must come from a query on the reply now held, and the caller rules out -1 first, as
// nothing is tested here.
Ref<ISTF> TMFQCreate::GetSTF(int32_t Index) { return As<ISTF>(GetHL7Decoder().GetSegment(Index)); }

int32_t TMFQCreate::QueryStaffByOtherDesignation(const std::string& Designation, THL7MessageType MsgType,
                                                 const std::string& ServerName) {
  Ref<IQRD> qrd = Begin("M02", true);
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(Designation);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("OTHER_DESIGNATION");
  // Only the directory is given; with value 0 unset, the query states no active or inactive
  // status.
  qrd->SetWhat_Data_Code_Value_Qual(1, Directory(MsgType));
  return Exchange(MsgType, ServerName, "STF");
}

int32_t TMFQCreate::QueryStaffByPKIKeyName(const std::string& KeyName, THL7MessageType MsgType) {
  Ref<IQRD> qrd = Begin("M02");
  qrd->SetQuery_ID("PKI_KEY_NAME");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(KeyName);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("PKI_KEY_NAME");
  qrd->SetWhat_Data_Code_Value_Qual(0, "ACTIVE");
  qrd->SetWhat_Data_Code_Value_Qual(1, Directory(MsgType));
  return Exchange(MsgType, "DEFAULT", "STF");
}

void TMFQCreate::QueryStaffByProviderIDs(const std::vector<std::string>& IDs, THL7MessageType MsgType,
                                         Ref<ISTFList>& Staff, const std::string& ServerName) {
  Ref<IQRD> qrd = Begin("M02");
  // One repetition per ID, so a single message asks for all the providers.
  for (size_t i = 0; i < IDs.size(); ++i) qrd->GetWho_Subject_Filter(static_cast<int>(i))->SetIDNumber(IDs[i]);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("PROVIDERID");
  qrd->SetWhat_Data_Code_Value_Qual(1, Directory(MsgType));
  Exchange(MsgType, ServerName, "");
  // Created only after the exchange, so a failed query leaves the caller's list alone, while an
  // answer without any STF gives an empty list and not a null one.
  Staff = MakeRef<TSTFList>();
  THL7MsgTranslator& t = GetHL7Decoder();
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "STF")) Staff->Add(As<ISTF>(t.GetSegment(i)));
}

bool TMFQCreate::QueryZDLForXCNID(const std::string& ID, Ref<IZDL>& ZDL, const std::string& ServerName) {
  Ref<IQRD> qrd = Begin("M02");
  qrd->GetWho_Subject_Filter(0)->SetIDNumber(ID);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("ZDL_FOR_XCN_ID");
  const int32_t at = Exchange(daDOZ_A, ServerName, "ZDL");
  // On false, ZDL keeps whatever the caller had in it.
  if (at < 0) return false;
  ZDL = As<IZDL>(GetHL7Decoder().GetSegment(at));
  return true;
}

void TMFQCreate::QueryValueSetNames(const std::string& Filter, std::vector<std::string>& Names) {
  Ref<IQRD> qrd = Begin("M05");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("VALUESET_NAMES");
  qrd->SetWhat_Data_Code_Value_Qual(0, Filter);
  Exchange(daDOZ_A, "DEFAULT", "");
  THL7MsgTranslator& t = GetHL7Decoder();
  // Names is added to, not cleared. A row with the columns "SEX" and "Gender" becomes
  // "SEX=Gender".
  for (int32_t i = 1, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "RDT")) {
      Ref<IRDT> row = As<IRDT>(t.GetSegment(i));
      Names.push_back(row->GetColumnValue(0) + "=" + row->GetColumnValue(1));
    }
}

void TMFQCreate::QueryValueSet(const std::string& SetName, const std::string& Provider,
                               std::vector<Ref<IRDT>>& Rows) {
  Ref<IQRD> qrd = Begin("M05");
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("VALUESET");
  // The provider travels in the who filter and the set name in value 0, the place where
  // QueryValueSetNames puts its filter.
  qrd->GetWho_Subject_Filter(0)->SetIDNumber(Provider);
  qrd->SetWhat_Data_Code_Value_Qual(0, SetName);
  Exchange(daDOZ_A, "DEFAULT", "");
  THL7MsgTranslator& t = GetHL7Decoder();
  // Rows also grows by appending, so a caller that reuses the vector for another set empties it
  // first.
  for (int32_t i = 1, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "RDT")) Rows.push_back(As<IRDT>(t.GetSegment(i)));
}

}  // namespace qv
