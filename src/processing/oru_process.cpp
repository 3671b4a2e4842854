/*
 * Walks result messages by turning three remembered indexes into structure paths, which a message
 * map resolves to segment positions in the loaded text. The order of calls is LoadMessage,
 * SelectMessage, the index setters, then the getters and counts. While walking, the decoder shows
 * one message at a time; the control ID and batch header methods switch it to the whole text and
 * back. Because all state sits in the one object, a walker serves one reader at a time.
 */
#include "processing/oru_process.h"

#include "hl7/hl7_map_templates.h"
#include "hl7/hl7_message.h"
#include "processing/message_reading.h"

namespace qv {

namespace {

// The ORU_R01 structure the walker's paths are written against.
const std::vector<std::string>& ORUTemplate() {
  // Built once and shared by all walkers. The name in the first line is the one SelectMessage
  // hands to ParseMessage, so the two must change together.
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> l = {"$$$ORU_R01"};
    const std::vector<std::string> body = ResultTemplateLines(true);
    l.insert(l.end(), body.begin(), body.end());
    return l;
  }();
  return lines;
}

}  // namespace

TdmORUProcess::TdmORUProcess() {
  HL7Combo.SetException_on_Error(true);
  UseFixedDelimiters(HL7Combo.GetHL7Message());
  HL7Combo.GetHL7Decoder().SetIndividualMessages(false);
  HL7Map.SetAllTemplates(ORUTemplate());
}

Ref<IProcessORU> CreateORUProcess() { return MakeRef<TdmORUProcess>(); }

// ---- IProcessORU ----

Ref<IORUSegments> TdmORUProcess::SelectMessage(int Index) {
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  // The message is chosen before it is parsed, so the map's positions refer to this message.
  t.SetMessageIndex(Index);
  HL7Map.ParseMessage("ORU_R01", t);
  // Answers the walker itself, not a snapshot: selecting another message also changes what an
  // earlier answer reads.
  return Ref<IORUSegments>(this);
}

void TdmORUProcess::LoadMessage(const std::string& Text) {
  // Clearing comes before the check for cut text, so a refused text does not leave the previous
  // result loaded.
  HL7Combo.Clear();
  THL7Message& m = HL7Combo.GetHL7Message();
  m.SetRewritable(false);
  // A result cut short would be listed with a shortened value as whole.
  RefuseCutText(Text, this, "the result");
  HL7Combo.SetMessageText(Text);
  HL7Combo.GetHL7Decoder().SetIndividualMessages(true);
  // Turned on only after the text has been read, so reading leaves it as it came while
  // SetControlID can still change it.
  m.SetRewritable(true);
}

int TdmORUProcess::MessageCount() { return HL7Combo.GetHL7Decoder().GetMessageCount(); }

std::string TdmORUProcess::SetControlID(const std::string& ControlID) {
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  // Over the whole text segment 0 is the very first one, which is the FHS in a batch; in single
  // message mode the file header would not be reached as such.
  t.SetIndividualMessages(false);
  // A text that starts with neither FHS nor MSH is answered without a new control ID.
  if (t.GetSegmentCount() > 0) {
    if (t.GetSegmentName(0) == "FHS")
      As<IFHS>(t.GetSegment(0))->SetControl_ID(ControlID);
    else if (Ref<IMSH> msh = Supports<IMSH>(t.GetSegment(0)))
      msh->SetMessage_Control_ID(ControlID);
  }
  // Read before the mode is switched back, so that the answer covers every message.
  std::string text = HL7Combo.GetMessageText();
  t.SetIndividualMessages(true);
  return text;
}

Ref<IFHS> TdmORUProcess::GetBatchHeader() {
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  t.SetIndividualMessages(false);
  Ref<IInterface> source;
  // Without an FHS the source stays empty, and NewSegment then builds a header with defaults
  // instead of a copy.
  if (t.GetSegmentCount() > 0 && t.GetSegmentName(0) == "FHS") source = t.GetSegment(0);
  Ref<IFHS> fhs = As<IFHS>(THL7ComboBase::NewSegment("FHS", source));
  t.SetIndividualMessages(true);
  return fhs;
}

// ---- IORUSegments ----

std::string TdmORUProcess::PatientPath() const { return "REPEAT1=" + FPatientIndex; }
std::string TdmORUProcess::ResultPath() const { return PatientPath() + ",REPEAT2=" + FResultIndex; }
// Each path extends the one above it: patient 1, result 2 and observation 0 give
// "REPEAT1=1,REPEAT2=2,OBR=0,OBX=0".
std::string TdmORUProcess::OBXPath() const { return ResultPath() + ",OBR=0,OBX=" + FOBXIndex; }

Ref<IInterface> TdmORUProcess::SegmentAt(const std::string& Path) {
  const int index = HL7Map.HL7SegmentIndex(Path);
  // A negative position means the selected message has nothing at that path; the empty reference
  // passes through TypedAt to the caller.
  if (index < 0) return {};
  return HL7Combo.GetHL7Decoder().GetSegment(index);
}

Ref<IInterface> TdmORUProcess::GetCTI(int) { return SegmentAt("MSH=0," + PatientPath() + ",CTI"); }
int TdmORUProcess::CTICount() { return CountAt(PatientPath() + ",CTI"); }
Ref<IDSC> TdmORUProcess::GetDSC() { return TypedAt<IDSC>("DSC"); }
int TdmORUProcess::DSCCount() { return CountAt("DSC"); }
Ref<INTE> TdmORUProcess::GetOBRNote(int Index) {
  return TypedAt<INTE>(ResultPath() + ",OBR=0,NTE=" + std::to_string(Index));
}
// Counting paths end in a bare name, here "NTE", where the matching getter adds "=" and an index
// to pick one.
int TdmORUProcess::OBRNoteCount() { return CountAt(ResultPath() + ",OBR=0,NTE"); }
Ref<INTE> TdmORUProcess::GetOBXNote(int Index) { return TypedAt<INTE>(OBXPath() + ",NTE=" + std::to_string(Index)); }
int TdmORUProcess::OBXNoteCount() { return CountAt(OBXPath() + ",NTE"); }
Ref<IORC> TdmORUProcess::GetORC() { return TypedAt<IORC>(ResultPath() + ",ORC=0"); }
int TdmORUProcess::ORCCount() { return CountAt(ResultPath() + ",ORC"); }
Ref<IPD1> TdmORUProcess::GetPD1() { return TypedAt<IPD1>(PatientPath() + ",PID=0,PD1=0"); }
int TdmORUProcess::PD1Count() { return CountAt(PatientPath() + ",PID=0,PD1"); }
Ref<INTE> TdmORUProcess::GetPIDNote(int Index) {
  return TypedAt<INTE>(PatientPath() + ",PID=0,NTE=" + std::to_string(Index));
}
int TdmORUProcess::PIDNoteCount() { return CountAt(PatientPath() + ",PID=0,NTE"); }
Ref<IPV1> TdmORUProcess::GetPV1() { return TypedAt<IPV1>(PatientPath() + ",PV1=0"); }
int TdmORUProcess::PV1Count() { return CountAt(PatientPath() + ",PV1"); }
Ref<IPV2> TdmORUProcess::GetPV2() { return TypedAt<IPV2>(PatientPath() + ",PV1=0,PV2=0"); }
int TdmORUProcess::PV2Count() { return CountAt(PatientPath() + ",PV1=0,PV2"); }
// Read straight from the decoder, not through the map, so the three indexes have no bearing on it.
Ref<IMSH> TdmORUProcess::GetMSH() { return Supports<IMSH>(HL7Combo.GetHL7Decoder().GetSegment(0)); }
Ref<IOBR> TdmORUProcess::GetOBR() { return TypedAt<IOBR>(ResultPath() + ",OBR"); }
// Counts within the current patient, so the patient index must be set first; the observation count
// likewise depends on patient and result.
int TdmORUProcess::ResultCount() { return CountAt(PatientPath() + ",REPEAT2"); }
int TdmORUProcess::GetResultIndex() { return PathIndexValue(FResultIndex); }
Ref<IOBX> TdmORUProcess::GetOBX() { return TypedAt<IOBX>(OBXPath()); }
int TdmORUProcess::OBXCount() { return CountAt(ResultPath() + ",OBR=0,OBX"); }
int TdmORUProcess::GetOBXIndex() { return PathIndexValue(FOBXIndex); }
Ref<IPID> TdmORUProcess::GetPID() { return TypedAt<IPID>(PatientPath() + ",PID=0"); }
int TdmORUProcess::PatientCount() { return CountAt("REPEAT1"); }
int TdmORUProcess::GetPatientIndex() { return PathIndexValue(FPatientIndex); }
void TdmORUProcess::SetResultIndex(int Index) { FResultIndex = std::to_string(Index); }
void TdmORUProcess::SetOBXIndex(int Index) { FOBXIndex = std::to_string(Index); }
// Does not reset the deeper indexes: after result 3 of patient 0, moving to patient 1 still points
// at result 3 until SetResultIndex is called. No range is checked here.
void TdmORUProcess::SetPatientIndex(int Index) { FPatientIndex = std::to_string(Index); }

}  // namespace qv
