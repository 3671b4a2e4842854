/*
 * Rewrites a referral as a result message by appending segments to a translator, so the order of
 * the calls is the order of the output: MSH, PID, PV1, ORC, OBR, then the OBX sections. The text
 * entry points select each message of a referral handler in turn, the combo entry point adds the
 * optional envelope, and all of them end in ConvertToTranslator. The section helpers share running
 * counters for section, heading and set ID, passed by reference, so each section continues where
 * the one before stopped. They also move the referral's history, observation and drug cursors as
 * they walk it.
 */
#include "processing/convert_ref_oru.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "processing/ref_handler.h"
#include "processing/segment_append.h"
#include "util/encoders.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Bold on and bold off of the formatted-text conversions.
const std::string kBoldOn(1, '\x02');
const std::string kBoldOff(1, '\x03');

// An observation with its set ID, value type, identifier, sub-ID and final
// status.
Ref<IOBX> AppendOBX(THL7Translator& Translator, int32_t SetID, const std::string& Type, const Ref<IHL7CE>& Identifier,
                    const std::string& SubID) {
  Ref<IOBX> obx = AppendSegment<IOBX>(Translator, "OBX");
  obx->SetSet_ID(std::to_string(SetID));
  obx->SetValue_Type(Type);
  obx->SetObservation_Identifier(Identifier);
  obx->SetObservation_SubID(SubID);
  obx->SetObserv_Results_Status("F");
  return obx;
}

// The value is reached through the segment's IOBXValues interface and set as its first repetition.
void SetCEValue(const Ref<IOBX>& OBX, const Ref<IHL7CE>& Value) { As<IOBXValues>(OBX)->SetObservationValue(0, Value); }

// The heading of section Section: the line code of Heading with the SNOMED
// CT alternate, its value the section's code.
void AppendHeading(THL7Translator& Translator, int32_t SetID, int32_t Heading, int32_t Section,
                   const Ref<IHL7CE>& Value) {
  // Heading counts the headings written so far, from 0, and picks the line code; it runs apart
  // from the section number.
  Ref<IHL7CE> code = MakeRef<TDefaultCE>(GetHL7Registrar()->GetLineLOINCCode(Heading), "", "LN", "116680003", "",
                                         "SNOMED-CT");
  // A heading has the bare section number as its sub-ID, such as "2", while the items below it
  // have "2.1", "2.2" and so on.
  SetCEValue(AppendOBX(Translator, SetID, "CE", code, std::to_string(Section)), Value);
}

// Section 2, item 3 gives "2.3"; callers add a further part for details of an item, as in "2.3.1".
std::string SubID(int32_t Section, int32_t Item) { return std::to_string(Section) + "." + std::to_string(Item); }

// Looks at every role of the provider, not just the first; a provider without roles never matches.
bool HasRole(const Ref<IPRD>& PRD, const std::string& Role) {
  for (int r = 0, n = PRD->GetRoleCount(); r < n; ++r)
    if (PRD->GetRole(r)->GetIdentifier() == Role) return true;
  return false;
}

// The provider that becomes the consulting doctor: the last intended
// recipient, else the last referred-to provider, else the last consulting
// provider.
Ref<IHL7XCN> ConsultingDoctor(const Ref<IMESSAGE_REF>& Referral) {
  // The role is the outer loop, so a better role wins wherever its provider stands: among CP, IR,
  // CP the middle one is taken. Counting down makes the first hit the last provider of that role.
  for (const char* role : {"IR", "RT", "CP"}) {
    for (int32_t i = Referral->GetPRDCount() - 1; i >= 0; --i) {
      Ref<IPRD> prd = Referral->GetPRD(i);
      if (HasRole(prd, role)) return As<IHL7XCN>(prd);
    }
  }
  // An empty reference tells the caller to leave the consulting doctor as it is.
  return {};
}

Ref<IHL7CE> ServiceOf(const Ref<IMESSAGE_REF>& Referral) {
  // A referral without history has no service of its own: it converts as a
  // plain referral.
  if (Referral->GetHistoryCount() > 0) {
    Ref<IHL7CE> service = Referral->GetOBR()->GetUniversal_Service_ID();
    if (!Trim(service->GetIdentifier()).empty()) return service;
    if (SameText(Trim(service->GetText()), "LETTER")) return MakeCE("REFCONVERSION", "Letter", "L");
  }
  // Also reached by a history whose service has neither an identifier nor the letter text.
  return MakeCE("REFCONVERSION", "Referral", "L");
}

void AppendAllergies(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator, int32_t& Section,
                     int32_t& Heading, int32_t& SetID) {
  // Set before the early return, so that the history section starts its set IDs at 1 when there
  // are no allergies.
  SetID = 1;
  if (Referral->GetAL1Count() == 0) return;
  // The caller starts Section at 1, so the allergies become section 2: the first allergy is "2.1"
  // and its severity "2.1.1". Without allergies the number is not used and the history becomes
  // section 2.
  ++Section;
  AppendHeading(Translator, 1, Heading++, Section, MakeCE("370860007", "Allergies", "SNOMED-CT"));
  SetID = 2;
  for (int32_t i = 0, n = Referral->GetAL1Count(); i < n; ++i) {
    // Each allergy takes two set IDs, the reaction's and the severity's. After the heading's 1,
    // three allergies use 2 to 7 and leave SetID at 8 for the next section.
    Ref<IAL1> al1 = Referral->GetAL1(i);
    const std::string sub = SubID(Section, i + 1);
    Ref<IOBX> reaction = AppendOBX(Translator, SetID, "ST", al1->GetAllergy_Code_Mnemonic_Description(), sub);
    reaction->SetDate_Of_Observation(al1->GetIdentification_Date());
    // Just the first reaction is carried over; the count is checked first because an allergy may
    // have none, which gives an empty value.
    reaction->SetObservation_Value(0, al1->GetAllergy_ReactionCount() > 0 ? al1->GetAllergy_Reaction(0) : "");
    Ref<IOBX> severity = AppendOBX(Translator, SetID + 1, "ST", MakeCE("246112005", "Severity", "SNOMED-CT"), sub + ".1");
    severity->SetObservation_Value(0, al1->GetAllergy_Severity());
    SetID += 2;
  }
}

void AppendHistory(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator, int32_t& Section,
                   int32_t& Heading, int32_t& SetID) {
  ++Section;
  // Unlike the allergies, this heading is written even when there is no history group to follow
  // it.
  AppendHeading(Translator, SetID++, Heading++, Section,
                MakeCE("250171008", "Clinical History and observation Findings", "SNOMED-CT"));
  for (int32_t g = 0, groups = Referral->GetHistoryCount(); g < groups; ++g) {
    // The OBR and the observations below are read at the history cursor, so it has to move before
    // either is asked for.
    Referral->SetHistoryIndex(g);
    Ref<IOBR> obr = Referral->GetOBR();
    const std::string sub = SubID(Section, g + 1);
    // One lead observation stands for the whole group, with the group's service as its identifier
    // and the observation date as its value.
    Ref<IOBX> lead = AppendOBX(Translator, SetID++, "TS", obr->GetUniversal_Service_ID(), sub);
    lead->SetObservation_Value(0, obr->GetObservation_Date());
    lead->SetResponsible_Observer(obr->GetPrincipal_Result_Interpreter()->GetName());
    for (int32_t k = 0, n = Referral->GetOBXCount(); k < n; ++k) {
      Referral->SetOBXIndex(k);
      Ref<IOBX> copy = AppendSegmentCopy<IOBX>(Translator, "OBX", Referral->GetOBX());
      // The copy still has the set ID of its source, which would repeat from group to group; the
      // running number replaces it.
      copy->SetSet_ID(std::to_string(SetID++));
      const std::string own = copy->GetObservation_SubID();
      // In the second group of section 3 an observation with sub-ID "1" becomes "3.2.1", and one
      // without a sub-ID takes the group's "3.2".
      copy->SetObservation_SubID(own.empty() ? sub : sub + "." + own);
    }
  }
}

void AppendMedication(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator, int32_t& Section,
                      int32_t& Heading, int32_t& SetID) {
  // The section number is taken before the check for drugs, so the referral information has the
  // same distance from the history with or without medication. Heading and SetID move on only when
  // the heading is written.
  ++Section;
  if (Referral->GetDrugCount() == 0) return;
  AppendHeading(Translator, SetID++, Heading++, Section,
                MakeCE("161656000", kBoldOn + "Regular Medication" + kBoldOff, "SNOMED-CT"));
  for (int32_t j = 0, n = Referral->GetDrugCount(); j < n; ++j) {
    // Both the RXO and its ORC are read at this cursor.
    Referral->SetDrugIndex(j);
    Ref<IRXO> rxo = Referral->GetRXO();
    Ref<IHL7TQ> timing = Referral->GetRXO_ORC()->GetQuantity();
    const std::string sub = SubID(Section, j + 1);
    // Each drug becomes two observations: the minimum amount with its units under "section.item",
    // and the repeat pattern of the timing one level below as the sig.
    Ref<IOBX> dose = AppendOBX(Translator, SetID, "NM", rxo->GetRequested_Give_Code(), sub);
    dose->SetDate_Of_Observation(timing->GetStartDate());
    dose->SetObservation_Value(0, rxo->GetRequested_Give_Amount_Minimum());
    dose->SetUnits(rxo->GetRequested_Give_Units());
    Ref<IOBX> sig = AppendOBX(Translator, SetID + 1, "ST", MakeCE("SIG", "Sig", "L"), sub + ".1");
    sig->SetObservation_Value(0, timing->GetInterval()->GetRepeatPattern());
    SetID += 2;
  }
}

// Heading and SetID come by value here because this is the last section and nobody counts on from
// it.
void AppendReferralInfo(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator, int32_t& Section,
                        int32_t Heading, int32_t SetID) {
  ++Section;
  AppendHeading(Translator, SetID, Heading, Section,
                MakeCE("3457005", kBoldOn + "Referral Info" + kBoldOff, "SNOMED-CT"));
  Ref<IRF1> rf1 = Referral->GetRF1();
  Ref<IHL7CE> reason = rf1->GetReferral_ReasonCount() > 0 ? rf1->GetReferral_Reason(0) : Ref<IHL7CE>();
  const struct {
    Ref<IHL7CE> code;
    Ref<IHL7CE> value;
  } rows[] = {{MakeCE("309012006", "Referral Status", "SNOMED-CT"), rf1->GetReferral_Status()},
              {MakeCE("260870009", "Priority", "SNOMED-CT"), rf1->GetReferral_Priority()},
              {MakeCE("40378004", "Referral reason", "SNOMED-CT"), reason}};
  int32_t item = 0;
  for (const auto& row : rows) {
    // Counted for each row, so the sub-IDs are fixed: status 1, priority 2, reason 3.
    ++item;
    Ref<IOBX> obx = AppendOBX(Translator, SetID + item, "CE", row.code, SubID(Section, item));
    // A row without a value keeps its observation, with the value left out.
    if (row.value) SetCEValue(obx, row.value);
  }
}

}  // namespace

Ref<IConvertREFToORU> CreateREFToORUConverter() { return MakeRef<TConvertREF_ORU>(); }

std::string TConvertREF_ORU::ConvertTextToText(const std::string& Text) {
  // The scratch combo starts without a file header, so the conversion adds one envelope around all
  // messages.
  THL7ComboBase scratch;
  ConvertTextToCombo(Text, scratch, true);
  return scratch.GetMessageText();
}

void TConvertREF_ORU::ConvertTextToCombo(const std::string& Text, THL7ComboBase& Combo, bool WithBatch) {
  // Every message is checked before anything is written: a text that fails
  // leaves the combo as it was.
  Ref<IREFHandler> handler = CreateREFHandler(Text);
  for (int32_t i = 1, n = handler->GetMessageCount(); i < n; ++i) handler->SelectMessage(i);
  // Decided once and kept, because the same question would be answered differently after the FHS
  // below has been added.
  const bool envelope = WithBatch && !Combo.GetHL7Decoder().GetFHS();
  if (envelope) {
    Combo.AddSegment("FHS");
    Combo.AddSegment("BHS");
  }
  for (int32_t i = 0, n = handler->GetMessageCount(); i < n; ++i) {
    // The checking pass left the last message selected, so each one is selected again here.
    handler->SelectMessage(i);
    // No envelope for the single message: the one around this loop spans them all.
    ConvertToCombo(handler->GetREF(), Combo, false);
  }
  if (envelope) {
    Combo.AddSegment("BTS");
    Combo.AddSegment("FTS");
  }
}

void TConvertREF_ORU::ConvertToCombo(const Ref<IMESSAGE_REF>& Referral, THL7ComboBase& Combo, bool WithBatch) {
  if (WithBatch) {
    Combo.AddSegment("FHS");
    Combo.AddSegment("BHS");
  }
  ConvertToTranslator(Referral, Combo.GetHL7Decoder());
  if (WithBatch) {
    Combo.AddSegment("BTS");
    Combo.AddSegment("FTS");
  }
}

void TConvertREF_ORU::ConvertToTranslator(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator) {
  // The header is taken over whole and just its message type and trigger event are changed.
  Ref<IMSH> msh = AppendSegmentCopy<IMSH>(Translator, "MSH", Referral->GetMSH());
  msh->GetMessage_Type()->SetMessageType("ORU");
  msh->GetMessage_Type()->SetTriggerEvent("R01");
  AppendSegmentCopy<IPID>(Translator, "PID", Referral->GetPID());

  const Ref<IHL7XCN> consulting = ConsultingDoctor(Referral);
  // A PV1 in the referral is copied; without one, a new PV1 is made only if there is a consulting
  // doctor to put in it.
  if (Ref<IPV1> source = Referral->GetPV1()) {
    Ref<IPV1> pv1 = AppendSegmentCopy<IPV1>(Translator, "PV1", source);
    if (consulting) pv1->SetConsulting_Doctor(0, consulting);
  } else if (consulting) {
    AppendSegment<IPV1>(Translator, "PV1")->SetConsulting_Doctor(0, consulting);
  }

  Ref<IRF1> rf1 = Referral->GetRF1();
  Ref<IORC> orc = AppendSegment<IORC>(Translator, "ORC");
  orc->SetOrder_Control("RE");
  orc->SetFiller_Order_Number(rf1->GetOriginating_Referral_Identifier());
  // A referral without an originating identifier gets a new GUID, so the result does not go out
  // without a filler order number.
  if (orc->GetFiller_Order_Number()->GetEntityIdentifier().empty())
    orc->GetFiller_Order_Number()->SetEntityIdentifier(NewGuidText());
  orc->SetPlacer_Order_Number(rf1->GetExternal_Referral_IdentifierCount() > 0 ? rf1->GetExternal_Referral_Identifier(0)
                                                                               : Ref<IHL7EI>());

  // The service is read before the history walk moves the history cursor.
  Ref<IHL7CE> service = ServiceOf(Referral);
  Ref<IOBR> obr = AppendSegment<IOBR>(Translator, "OBR");
  // Both order numbers are read back from the ORC, so a GUID made above reaches the OBR as well
  // and the two segments agree.
  obr->SetFiller_Order_No(orc->GetFiller_Order_Number());
  obr->SetPlacer_Order_No(orc->GetPlacer_Order_Number());
  obr->SetSet_ID("1");
  obr->SetUniversal_Service_ID(service);
  const std::string effective = rf1->GetEffective_Date();
  obr->SetObservation_Date(effective);
  obr->SetResult_Status_Date(effective);
  obr->GetQuantity_Timing(0)->SetStartDate(effective);

  for (int32_t i = 0, n = Referral->GetPRDCount(); i < n; ++i) {
    Ref<IPRD> prd = Referral->GetPRD(i);
    Ref<IHL7XCN> provider = As<IHL7XCN>(prd);
    // The first role alone decides here, unlike the search for the consulting doctor. A provider
    // without a role has an empty one and goes to the copies.
    const std::string role = prd->GetRoleCount() > 0 ? prd->GetRole(0)->GetIdentifier() : std::string();
    if (role == "CP") {
      // Each further provider with this role replaces the one before, so the last one stays.
      obr->GetPrincipal_Result_Interpreter()->SetName(provider);
    } else if (role == "RP") {
      obr->SetOrdering_Provider(0, provider);
      orc->SetOrdering_Provider(provider);
    } else if (!XCNListHasID(provider->GetIDNumber(), obr->GetResult_Copies_To_List())) {
      // Everyone else receives a copy, once for each ID number. An intended recipient can thus be
      // both consulting doctor and copy receiver.
      obr->AddResult_Copies_To(provider);
    }
  }

  int32_t section = 1, heading = 0, setID = 1;
  AppendAllergies(Referral, Translator, section, heading, setID);
  AppendHistory(Referral, Translator, section, heading, setID);
  AppendMedication(Referral, Translator, section, heading, setID);
  AppendReferralInfo(Referral, Translator, section, heading, setID);
}

}  // namespace qv
