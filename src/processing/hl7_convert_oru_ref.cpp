#include "processing/hl7_convert_oru_ref.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_validity.h"
#include "processing/orx_handler.h"
#include "processing/segment_append.h"
#include "platform/text_case.h"

namespace qv {

namespace {

// PRD-2 and PRD-7 from a provider: the name, and the ID number typed as a
// Medicare provider number when it passes the check, else as a PKI key.
void SetProvider(const Ref<IPRD>& PRD, const Ref<IHL7XCN>& Provider) {
  Ref<IHL7XPN> name = PRD->GetProvider_Name(0);
  name->SetFamilyName(Provider->GetFamilyName());
  name->SetGivenName(Provider->GetGivenName());
  name->SetMiddleName(Provider->GetMiddleName());
  name->SetPrefix(Provider->GetPrefix());
  Ref<IHL7PRD_ID> id = PRD->GetProvider_Identifiers(0);
  const std::string number = Provider->GetIDNumber();
  id->SetIDNumber(number);
  int kind = 0;
  id->SetTypeOfIDNumber(GetProviderNumberKind(number, kind) ? "AUSHICPR" : "AUSPKIKEY");
}

Ref<IHL7CE> PriorityOf(const std::string& Priority) {
  if (Priority == "S") return MakeCE("S", "Stat", "HL70280");
  if (Priority == "A") return MakeCE("A", "ASAP", "HL70280");
  return MakeCE("R", "Routine", "HL70280");
}

}  // namespace

void THL7ConvertORU_REF::ConvertORUTextToREF(const std::string& Text, THL7Translator& Translator, const THook& Hook,
                                             bool StopAtSignature) {
  Ref<IORXHandler> handler = CreateORXHandler(Text);
  ConvertORUToREF(handler->SelectResult(0, 0, 0), Translator, Hook, StopAtSignature);
}

void THL7ConvertORU_REF::ConvertORUToREF(const Ref<IMESSAGE_ORX>& Result, THL7Translator& Translator,
                                         const THook& Hook, bool StopAtSignature) {
  Result->SetOBRIndex(0);
  Ref<IOBR> first = Result->GetOBR();

  Ref<IMSH> msh = AppendSegmentCopy<IMSH>(Translator, "MSH", Result->GetMSH());
  msh->GetMessage_Type()->SetMessageType("REF");
  msh->GetMessage_Type()->SetTriggerEvent("I12");

  Ref<IRF1> rf1 = AppendSegment<IRF1>(Translator, "RF1");
  rf1->SetReferral_Status(MakeCE("P", "Pending", "HL70283"));
  rf1->SetReferral_Priority(PriorityOf(first->GetQuantity_Timing(0)->GetPriority()));
  if (AsciiLower(first->GetUniversal_Service_ID()->GetText()).find("referral") != std::string::npos) {
    rf1->SetReferral_Type(MakeCE("GRF", "General Referral", "HL70281"));
    rf1->SetReferral_Disposition(0, MakeCE("WR", "Send written report", "HL70282"));
    rf1->SetReferral_Disposition(1, MakeCE("RP", "Return patient after evaluation", "HL70282"));
  } else {
    rf1->SetReferral_Type(MakeCE("SEU", "Shared EHR Update", "HL70281"));
    rf1->SetReferral_Disposition(0, MakeCE("UHR", "Update Health Record", "HL70282"));
  }
  rf1->SetOriginating_Referral_Identifier(first->GetFiller_Order_No());
  rf1->SetEffective_Date(first->GetObservation_Date());
  rf1->SetProcess_Date(first->GetResult_Status_Date());
  rf1->SetReferral_Reason(0, MakeCE("O", "", "HL70336"));

  Ref<IPRD> referring = AppendSegment<IPRD>(Translator, "PRD");
  referring->SetRole(0, MakeCE("RP", "Referring provider", "HL71155"));
  SetProvider(referring, first->GetPrincipal_Result_Interpreter()->GetName());

  Ref<IPRD> consulting = AppendSegment<IPRD>(Translator, "PRD");
  consulting->SetRole(0, MakeCE("CP", "Consulting provider", "HL71155"));
  consulting->SetRole(1, MakeCE("IR", "Intended Recipient", "HL71155"));
  // Without a visit there is no consulting doctor: the PRD keeps its roles only.
  Ref<IPV1> pv1 = Result->GetPV1Count() > 0 ? Result->GetPV1() : Ref<IPV1>();
  if (pv1 && pv1->GetConsulting_DoctorCount() > 0) SetProvider(consulting, pv1->GetConsulting_Doctor(0));

  AppendSegmentCopy<IPID>(Translator, "PID", Result->GetPID());
  if (Hook) Hook(Translator);

  if (Ref<IORC> source = Result->GetORC()) {
    AppendSegmentCopy<IORC>(Translator, "ORC", source)->SetOrder_Control("LI");
  } else {
    Ref<IORC> orc = AppendSegment<IORC>(Translator, "ORC");
    orc->SetOrder_Control("LI");
    orc->SetFiller_Order_Number(first->GetFiller_Order_No());
  }

  for (int32_t k = 0, orders = Result->GetOBRCount(); k < orders; ++k) {
    Result->SetOBRIndex(k);
    AppendSegmentCopy<IOBR>(Translator, "OBR", Result->GetOBR())->SetSet_ID(std::to_string(k + 1));
    for (int32_t j = 0, n = Result->GetOBXCount(); j < n; ++j) {
      Result->SetOBXIndex(j);
      Ref<IOBX> obx = Result->GetOBX();
      if (StopAtSignature && obx->GetObservation_Identifier()->GetIdentifier() == "SIGNATURE_HEADER") break;
      AppendSegmentCopy<IOBX>(Translator, "OBX", obx);
    }
  }

  if (pv1) AppendSegmentCopy<IPV1>(Translator, "PV1", pv1);
}

}  // namespace qv
