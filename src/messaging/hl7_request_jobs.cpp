#include "messaging/hl7_request_jobs.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

constexpr int kSeconds = 5;  // "yyyymmddhhnnss"

std::string NowText() { return NowAsHL7TS(kSeconds, true); }

void SetMessageType(const Ref<IMSH>& MSH, const std::string& Type, const std::string& Event) {
  MSH->GetMessage_Type()->SetMessageType(Type);
  MSH->GetMessage_Type()->SetTriggerEvent(Event);
}

void SetCE(const Ref<IHL7CE>& CE, const std::string& Identifier, const std::string& CodingSystem) {
  CE->SetIdentifier(Identifier);
  CE->SetNameOfCodingSystem(CodingSystem);
}

// The first name of the patient, or none.
Ref<IHL7XPN> FirstName(const Ref<IPID>& Patient) {
  return Patient && Patient->GetPatient_NameCount() > 0 ? Patient->GetPatient_Name(0) : Ref<IHL7XPN>();
}

// FHS, BHS, MSH (QRY^R02), QRD, QRF, BTS, FTS, counted within the message.
void AddQueryBatch(THL7ComboBase& Combo, Ref<IQRD>& QRD, Ref<IQRF>& QRF) {
  Combo.Clear();
  Combo.AddSegment("FHS");
  Combo.AddSegment("BHS");
  SetMessageType(Combo.AddMSH(), "QRY", "R02");
  QRD = As<IQRD>(Combo.AddSegment("QRD"));
  QRF = As<IQRF>(Combo.AddSegment("QRF"));
  Combo.AddSegment("BTS");
  Combo.AddSegment("FTS");
  Combo.GetHL7Decoder().SetIndividualMessages(true);
}

}  // namespace

// ---- patient and provider look-ups ----

TProducePatientLookup::TProducePatientLookup(int32_t Token, THL7MessageType MessageClass)
    : THL7Producer(Token, MessageClass) {}

void TProducePatientLookup::BuildMessage() {
  Clear();
  SetMessageType(As<IMSH>(AddSegment("MSH")), "QRY", "A19");
  Ref<IQRD> qrd = As<IQRD>(AddSegment("QRD"));
  qrd->SetQuery_Format_Code("R");
  qrd->SetQuery_Priority("I");
  Ref<IHL7CQ> quantity = qrd->GetQuantity_Limited_Request();
  quantity->SetQuantity(std::to_string(MaxMatches));
  SetCE(quantity->GetUnits(), "RD", "HL70126");
  Ref<IHL7XCN> who = qrd->GetWho_Subject_Filter(0);
  who->SetIDNumber(IDNumber);
  who->SetFamilyName(FamilyName);
  who->SetGivenName(GivenName);
  who->SetMiddleName(MiddleName);
  qrd->SetQuery_Date_Time(NowText());
  qrd->SetQuery_ID(GetHL7Registrar()->NewQueryID());
  Ref<IHL7CE> what = qrd->GetWhat_Subject_Filter(0);
  SetCE(what, "APN", "HL70048");
  SetCE(qrd->GetWhat_Department_Data_Code(0), "Patients", "L");
  qrd->SetWhat_Data_Code_Value_Qual(0, OrderNumber);

  Ref<IQRF> qrf = As<IQRF>(AddSegment("QRF"));
  qrf->SetWhere_Subject_Filter(0, "Everywhere");
  const char* match = "PARTIAL";
  switch (MatchMode) {
    case 0: match = "EXACT"; break;
    case 1: match = "SOUNDEX"; break;
    case 3:
      what->SetIdentifier("ORD");
      what->SetText("Order/lab");
      break;
    case 4: match = "EXACT"; break;
    default: break;
  }
  qrf->SetWhat_User_Qualifier(0, match);
  if (!DateOfBirth.empty()) qrf->SetWhat_User_Qualifier(1, DateOfBirth);
  qrf->SetWhat_User_Qualifier(2, Sex);
}

TProduceProviderLookup::TProduceProviderLookup(const std::string& ID, int32_t Token, THL7MessageType MessageClass)
    : THL7Producer(Token, MessageClass), ProviderID(ID) {}

void TProduceProviderLookup::BuildMessage() {
  Clear();
  SetMessageType(As<IMSH>(AddSegment("MSH")), "MFQ", "M02");
  Ref<IQRD> qrd = As<IQRD>(AddSegment("QRD"));
  qrd->GetWho_Subject_Filter(0)->SetIDNumber(ProviderID);
  qrd->SetQuery_ID(ProviderID);
}

// ---- graph data and history ----

TGraphDataRetrieve::TGraphDataRetrieve(int32_t Token, const Ref<IPID>& Patient, const Ref<IHL7CEList>& CodeList,
                                       int32_t Number, const std::string& Start, const std::string& End)
    : THL7Producer(Token, daDOZ_A), StartTime(Start), EndTime(End), Codes(CodeList), Value(Number) {
  AddQueryBatch(Combo(), qrd_, qrf_);
  qrd_->GetWhat_Department_Data_Code(0)->SetIdentifier("ALL");
  qrd_->SetQuery_Date_Time(NowText());
  if (Ref<IHL7XPN> name = FirstName(Patient)) {
    Ref<IHL7XCN> who = qrd_->GetWho_Subject_Filter(0);
    who->SetFamilyName(name->GetFamilyName());
    who->SetGivenName(name->GetGivenName());
  }
  qrf_->SetWhat_User_Qualifier(0, Patient ? Patient->GetDate_Of_Birth() : std::string());
  qrf_->SetOther_Query_Subject_Filter(0, "EBOLA");
}

void TGraphDataRetrieve::BuildMessage() {
  qrd_->SetWhat_Data_Code_Value_Qual(10, "BYOBXID");
  if (CodeTexts) {
    for (size_t i = 0; i < CodeTexts->size(); ++i)
      SetCE(qrd_->GetWhat_Subject_Filter(static_cast<int>(i)), (*CodeTexts)[i], "LN");
  } else if (Codes) {
    for (int i = 0, n = Codes->Count(); i < n; ++i) CopyCE(Codes->Item(i), qrd_->GetWhat_Subject_Filter(i));
  }
  qrd_->SetQuery_Results_Level("R");
  qrf_->SetWhen_Data_Start_Date(StartTime);
  qrf_->SetWhen_Data_End_Date(EndTime);
}

TRetrievePatientHistory::TRetrievePatientHistory(int32_t Token, const Ref<IPID>& Patient)
    : THL7Producer(Token, daDOZ_A) {
  Ref<IHL7XPN> name = FirstName(Patient);
  if (name) {
    GivenName = name->GetGivenName();
    MiddleName = name->GetMiddleName();
    FamilyName = name->GetFamilyName();
  }
  if (Patient) DateOfBirth = Patient->GetDate_Of_Birth();
  SetDescription("Retrieve patient history for " + (name ? XPNToDisplayText(name) : std::string()));
}

void TRetrievePatientHistory::BuildMessage() {
  Ref<IQRD> qrd;
  Ref<IQRF> qrf;
  AddQueryBatch(Combo(), qrd, qrf);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier("CURRENT_PATIENT_HISTORY");
  qrd->SetQuery_Date_Time(NowText());
  Ref<IHL7XCN> who = qrd->GetWho_Subject_Filter(0);
  who->SetFamilyName(FamilyName);
  who->SetGivenName(GivenName);
  who->SetMiddleName(MiddleName);
  qrf->SetWhat_User_Qualifier(0, DateOfBirth);
}

void TRetrievePatientHistory::ProcessReply() {
  Clear();
  LoadResponse();
  CheckReply();
}

// ---- remote procedure calls ----

TSPRBase::TSPRBase(int32_t Token, THL7MessageType MessageClass) : THL7Producer(Token, MessageClass) {
  SetAdminRequest(false);
  GetHL7Message().SetWordWrap(false);
}

Ref<ISPR> TSPRBase::BuildCall(const std::string& TriggerEvent, const std::string& QueryTag,
                              const std::string& ProcedureName) {
  Clear();
  return StartRemoteCall(Combo(), TriggerEvent, QueryTag, ProcedureName, false);
}

void TSPRBase::ProcessReply() {
  Clear();
  if (Terminating()) return;
  LoadResponse();
  CheckReply();
}

void TSPRBase::CheckReply() {
  CheckRemoteCallReply(GetHL7Decoder(), this, [this](const Ref<IInterface>& err) { RaiseErrFrom(err); }, rows_);
}

void TSPRBase::Clear() {
  THL7Producer::Clear();
  rows_ = {};
}

Ref<IMSH> TSPRBase::GetMSH() {
  THL7MsgTranslator& t = GetHL7Decoder();
  Assert(t.GetSegmentCount() > 0 && SameText(t.GetSegmentName(0), "MSH"), "Expecting MSH segment");
  return As<IMSH>(t.GetSegment(0));
}

Ref<IRDT> TSPRBase::GetRow(int32_t Index) {
  Assert(rows_.FirstRDT >= 0, "No rows in the reply");
  THL7MsgTranslator& t = GetHL7Decoder();
  const int32_t at = rows_.FirstRDT + Index;
  Assert(Index >= 0 && at < t.GetSegmentCount() && SameText(t.GetSegmentName(at), "RDT"), "Expecting RDT segment");
  return As<IRDT>(t.GetSegment(at));
}

void TGetSecurityToken::BuildMessage() { BuildCall("", "LOGIN", "Security_Token"); }

void TGetSecurityToken::ProcessReply() {
  TSPRBase::ProcessReply();
  if (Terminating()) return;
  SecurityToken = GetRow(0)->GetColumnValue(0);
  if (GetRowCount() != 2) return;
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  registrar->SetServerApplication(GetMSH()->GetSending_Application());
  Ref<IRDT> row = GetRow(1);
  if (!row->GetColumnValue(0).empty())
    registrar->SetOwnFacility(row->GetColumnValue(0), row->GetColumnValue(1), row->GetColumnValue(2));
  if (!row->GetColumnValue(3).empty())
    registrar->SetOwnAuthority(row->GetColumnValue(3), row->GetColumnValue(4), row->GetColumnValue(5));
}

// ---- image by reference pointer ----

TRPImageProducer::TRPImageProducer(int32_t Token, const std::string& ReferencePointer, THL7MessageType MessageClass)
    : TRDTProducer(Token, MessageClass), referencePointer_(ReferencePointer) {
  std::string text = ReferencePointer;
  if (text.rfind("hl7://", 0) == 0) text.erase(0, 6);
  Ref<IHL7RP> rp = DecodeRPText(text);
  const std::string pointer = rp ? rp->GetPointer() : std::string();
  const size_t eq = pointer.find('=');
  imagePointer_ = pointer.substr(0, eq);
  if (eq != std::string::npos) password_ = pointer.substr(eq + 1);
  applicationID_ = MakeRef<TDefaultHD>();
  if (rp) CopyHD(rp->GetApplicationID(), applicationID_);
}

void TRPImageProducer::BuildMessage() {
  Clear();
  Ref<ISPR> spr = StartRemoteCall(Combo(), "", "IMAGE", "RP_Image_Retrieval", true);
  AddRemoteCallParameter(spr, "NamespaceID", applicationID_->GetNameSpaceID());
  AddRemoteCallParameter(spr, "UniversalID", applicationID_->GetUniversalID());
  AddRemoteCallParameter(spr, "UniversalIDType", applicationID_->GetUniversalIDType());
  AddRemoteCallParameter(spr, "Image Pointer", imagePointer_);
  AddRemoteCallParameter(spr, "Password", password_);
}

void TRPImageProducer::ProcessReply() {
  Clear();
  LoadResponse();
  SetResponse("");
  CheckReply();
  THL7MsgTranslator& t = GetHL7Decoder();
  t.SetIndividualMessages(false);
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    if (!SameText(t.GetSegmentName(i), "RDT")) continue;
    Ref<IRDT> row = As<IRDT>(t.GetSegment(i));
    if (row->GetColumnValue(0) != "OK") continue;
    const std::string data = row->GetColumnValue(1);
    if (!IsBase64Text(data)) RaiseHL7ParameterError("Invalid Base64 data in the image of " + imagePointer_);
    imageData_ = Base64Decode(data);
    return;
  }
  ExceptionFactory().RaiseError<EHL7ResponseException>(this, "Failed to return RP image: " + imagePointer_);
}

}  // namespace qv
