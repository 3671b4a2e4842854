/*
 * Turns an archetype's definition tree into the segments of one HL7 master file message.
 * ExportArchetypeAsOMX checks the description first, writes the header, and hands the tree to
 * TExport, which writes a pair of segments for each data element it reaches. TExport also carries
 * the state that outlives the walk: the running sequence number and a coded identifier per
 * element. The battery's segments are written last because they need both of these complete.
 */
#include "archetype/omx_export.h"

#include <vector>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include <string>

namespace qv {

namespace {

// Every stamp of one export is the time of its own segment.
std::string StampNow() { return NowAsHL7TS(5, true); }

template <class I>
Ref<I> Add(TOMXCombo& combo, const char* name) {
  Ref<I> segment = Supports<I>(combo.AddSegment(name));
  Assert(bool(segment), "Assertion failure");
  return segment;
}

// Each OM1 is preceded by one of these, carrying its own control ID from the registrar.
void AddMFE(TOMXCombo& combo) {
  Ref<IMFE> mfe = Add<IMFE>(combo, "MFE");
  mfe->SetEffective_Date_Time(StampNow());
  mfe->SetRecord_Level_Event_Code("MAD");
  mfe->SetMFN_Control_ID(GetHL7Registrar()->NewControlID());
}

// Holds the combo by reference, so it must not outlive the export. The counter is the next number
// to give out: three elements take 1, 2 and 3 and leave 4 for the battery.
struct TExport {
  TOMXCombo& combo;
  std::string liveDate;
  int counter = 1;
  std::vector<Ref<IHL7CE>> collected;

  void Walk(TDataItem& item) {
    if (!item.IsElement()) {
      auto& group = static_cast<TDataGroup&>(item);
      // Goes depth first in item order. A group writes no segment and takes no number; only its
      // elements do.
      for (int i = 0; i < group.ItemCount(); ++i) Walk(*group.GetItem(i));
      return;
    }
    auto& element = static_cast<TDataElement&>(item);
    AddMFE(combo);
    Ref<IOM1> om1 = Add<IOM1>(combo, "OM1");
    om1->SetSequence_Number_Test_Observation_Master_File(std::to_string(counter));
    om1->SetReport_Display_Order(std::to_string(counter));
    ++counter;
    if (!element.GetMachineCode().empty()) {
      om1->GetProducers_Test_Observation_ID()->SetIdentifier(element.GetMachineCode());
      om1->GetProducers_Test_Observation_ID()->SetNameOfCodingSystem("L");
    }
    Ref<IHL7CE> producer = om1->GetProducer_ID();
    producer->SetIdentifier(element.GetLocalCode());
    producer->SetNameOfCodingSystem(element.GetArchetypeID());
    // The list gets a CE of its own, filled once the producer field is complete, because OM5 later
    // repeats these identifiers.
    Ref<IHL7CE> copy(new TDefaultCE);
    CopyCE(producer, copy);
    collected.push_back(copy);
    element.AddTermBindings(om1->GetOther_Test_Observation_IDs_for_the_Observation_List());
    om1->SetPreferred_Report_Name_for_the_Observation(element.GetEnglishTerm());
    om1->SetOrderability("N");
    om1->SetDate_Time_Stamp_for_Any_Change_in_Def_Attri_for_Obs(liveDate);
    const TConstraint* calculated = element.GetisCalculated();
    // A missing constraint and one without an expression both give "A"; only an expression gives
    // "C", the HL7 code for a calculated observation.
    om1->SetNature_of_Test_Observation(calculated && calculated->HasExpression() ? "C" : "A");
  }
};

}  // namespace

void ExportArchetypeAsOMX(TOMXCombo& combo, TArchetype& archetype, const Ref<IOMXParams>& params) {
  Assert(bool(params), "Assertion failure");
  combo.Clear();
  TDescription& description = *archetype.GetDescription();
  if (description.GetDiagnosticServiceSection().empty())
    ExceptionFactory().RaiseError<EHL7ValidationError>(nullptr, "Diagnostic Service Section ID must be specified");
  const TCEValue* service = description.GetUniversalServiceID();
  Ref<IHL7CE> serviceCE = service ? service->AsCE() : Ref<IHL7CE>();
  if (!IsValidCE(serviceCE))
    ExceptionFactory().RaiseError<EHL7ValidationError>(nullptr, "You must specify the Universal Service ID");

  Ref<IMSH> msh = combo.AddMSH();
  msh->GetMessage_Type()->SetMessageType("MFN");
  msh->GetMessage_Type()->SetTriggerEvent("Z03");
  msh->SetDate_Of_Message(StampNow());
  Ref<IMFI> mfi = Add<IMFI>(combo, "MFI");
  mfi->GetMaster_File_Identifier()->SetIdentifier("OMX");
  // In HL7, REP replaces the receiver's current version of the file, and AL asks for a response on
  // every record.
  mfi->SetFile_Level_Event_Code("REP");
  mfi->SetEntered_Date_Time(StampNow());
  mfi->SetResponse_Level_Code("AL");

  TDataGroup* root = archetype.GetDefinition()->GetRootGroup();
  Assert(root && root->ItemCount() == 1, "Expecting one root node in archetype");
  TDataItem& top = *root->GetItem(0);

  TExport run{combo, {}, 1, {}};
  // Must be filled before the walk, which stamps this date on every element's OM1.
  params->GetLiveDate(run.liveDate);
  std::string machineName;
  params->GetMachineName(machineName);
  run.Walk(top);

  // The battery itself.
  AddMFE(combo);
  Ref<IOM1> om1 = Add<IOM1>(combo, "OM1");
  om1->SetSequence_Number_Test_Observation_Master_File(std::to_string(run.counter));
  om1->GetProducers_Test_Observation_ID()->SetIdentifier(archetype.GetArchetypeID());
  om1->GetProducers_Test_Observation_ID()->SetNameOfCodingSystem("EN 13606");
  CopyCE(serviceCE, om1->GetProducer_ID());
  om1->SetPreferred_Report_Name_for_the_Observation(serviceCE->GetText());
  om1->SetPreferred_Short_Name_or_Mnemonic_for_Observation(description.GetLabNumberSuffix());
  om1->SetOrderability("Y");
  Ref<IHL7CE> instrument = om1->GetIdentity_of_Instrument_Used_to_Perform_this_Study(0);
  instrument->SetIdentifier(machineName);
  // Without a machine name the coding system stays unset, so no system is named for a blank
  // identifier.
  if (!machineName.empty()) instrument->SetNameOfCodingSystem("QV_INSTRUMENT");
  Ref<IHL7CE> section = om1->GetObservation_Producing_Department_Section(0);
  section->SetIdentifier(description.GetDiagnosticServiceSection());
  section->SetNameOfCodingSystem("HL70074");
  om1->SetNature_of_Test_Observation("P");
  om1->SetDate_Time_Stamp_for_Any_Change_in_Def_Attri_for_Obs(run.liveDate);
  om1->SetConfidentiality_Code(description.GetConfidentialityCode());
  top.AddTermBindings(om1->GetOther_Test_Observation_IDs_for_the_Observation_List());

  Ref<IOM5> om5 = Add<IOM5>(combo, "OM5");
  // Repeats the number of the battery's OM1, which ties the two segments together; the counter is
  // therefore not advanced between them.
  om5->SetSequence_Number_Test_Observation_Master_File(std::to_string(run.counter));
  Ref<IHL7CEList> included = om5->GetTest_Observations_Included_w_an_Ordered_Test_Battery_List();
  for (const Ref<IHL7CE>& ce : run.collected) included->Add(ce);
}

}  // namespace qv
