/*
 * Loads a result text into a translator, matches the selected message against a structure template
 * and reads its segments through index paths. LoadText comes first, and SelectMessage or
 * SelectResult must follow before a path is read, because loading clears the template name. The
 * patient, order and observation indexes are shared state kept as text: setting one checks nothing
 * and only changes the paths built afterwards. The free functions hold the loading and checking
 * steps without needing a handler.
 */
#include "processing/orx_handler.h"

#include <stdexcept>

#include "hl7/hl7_map_templates.h"
#include "hl7/hl7_message.h"
#include "processing/message_reading.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

// Switches the translator's individual messages for a scope.
class TIndividualMessages {
 public:
  // old_ is filled before the body changes the mode, so the destructor puts the earlier mode back
  // even when an exception leaves the scope.
  TIndividualMessages(THL7MsgTranslator& T, bool On) : t_(T), old_(T.GetIndividualMessages()) {
    T.SetIndividualMessages(On);
  }
  ~TIndividualMessages() { t_.SetIndividualMessages(old_); }
  // A copy would restore the mode a second time, at the end of its own life.
  TIndividualMessages(const TIndividualMessages&) = delete;
  TIndividualMessages& operator=(const TIndividualMessages&) = delete;

 private:
  THL7MsgTranslator& t_;
  bool old_;
};

}  // namespace

TdmORXHandler::TdmORXHandler() {
  UseFixedDelimiters(HL7Combo.GetHL7Message());
  HL7Map.SetAllTemplates(StandardMessageTemplates());
  HL7Map.SetTemplateMaps(StandardTemplateMaps());
}

Ref<IORXHandler> CreateORXHandler(const std::string& Text) {
  Ref<TdmORXHandler> handler = MakeRef<TdmORXHandler>();
  handler->LoadText(Text);
  return Ref<IORXHandler>(handler.get());
}

// ---- IORXHandler ----

void LoadMessageText(THL7ComboBase& Combo, const std::string& Text) {
  // The parser refuses an empty text; for a result it is one without results.
  if (Text.find_first_not_of(" \t\r\n") == std::string::npos) {
    // Leaves no message in the combo, so the later check reports "No results" instead of a parser
    // error.
    Combo.Clear();
  } else {
    // A result cut short would show a shortened value as whole.
    RefuseCutText(Text, &Combo, "the result");
    Combo.SetMessageText(Text);
  }
  THL7MsgTranslator& t = Combo.GetHL7Decoder();
  t.SetIndividualMessages(true);
  if (t.GetMessageCount() > 0) t.SetMessageIndex(0);
}

// MessageType is written as the scan goes: an MSH ahead of the ERR has already changed it when the
// error is raised, and without a readable MSH-9 it keeps the caller's value.
void CheckResultMessages(THL7MsgTranslator& Translator, const TObject* Sender, std::string& MessageType) {
  THL7MsgTranslator& t = Translator;
  if (t.GetMessageCount() == 0) ExceptionFactory().RaiseError<EHL7ResponseException>(Sender, "No results");
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (name == "ERR") {
      std::string text;
      // Only the first entry of ERR-1 is asked for its text; a null at any step leaves the text
      // empty and leads to the general message.
      if (Ref<IERR> err = Supports<IERR>(t.GetSegment(i)); err && err->GetError_Code_And_LocationCount() > 0)
        if (Ref<IHL7CM_ERR1> entry = err->GetError_Code_And_Location(0))
          if (Ref<IHL7CE> code = entry->GetCodeIdentifyingError()) text = code->GetText();
      ExceptionFactory().RaiseError<EHL7ResponseException>(Sender, text.empty() ? "Unspecified Server Error" : text);
    }
    if (name == "MSH")
      if (Ref<IMSH> msh = Supports<IMSH>(t.GetSegment(i)))
        if (Ref<IHL7CM_MSH9> type = msh->GetMessage_Type()) MessageType = type->GetMessageType();
  }
}

void TdmORXHandler::LoadText(const std::string& Text) {
  // Forgotten first: a failed load must not leave the old message's
  // mapping in use for the new text.
  FMessageIndex = -1;
  FMessageType.clear();
  HL7Map.SetTemplateName("");
  LoadMessageText(HL7Combo, Text);
  CheckMessages();
}

void TdmORXHandler::CheckMessages() { CheckResultMessages(HL7Combo.GetHL7Decoder(), this, FMessageType); }

int32_t TdmORXHandler::GetMessageCount() { return HL7Combo.GetHL7Decoder().GetMessageCount(); }

void TdmORXHandler::SelectMessage(int32_t Index) {
  // LoadText sets the index to -1, so message 0 of a new text is not taken for message 0 of the
  // one before and left unmatched.
  if (Index == FMessageIndex) return;
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  // Not current until it is matched, so that a failed match is tried again.
  FMessageIndex = -1;
  t.SetIndividualMessages(true);
  t.SetMessageIndex(Index);
  // Type and event are joined without a separator: ORU and R01 give "ORUR01".
  std::string name;
  if (t.GetSegmentCount() > 0)
    if (Ref<IMSH> msh = Supports<IMSH>(t.GetSegment(0)))
      if (Ref<IHL7CM_MSH9> type = msh->GetMessage_Type()) name = type->GetMessageType() + type->GetTriggerEvent();
  // The empty name selects no template, and the map would match against the
  // last one it held.
  if (name.empty()) throw std::runtime_error("No Message map defined for \"\"");
  HL7Map.ParseMessage(name, t);
  FMessageIndex = Index;
}

Ref<IMESSAGE_ORX> TdmORXHandler::SelectResult(int32_t MessageIndex, int32_t PatientIndex, int32_t OrderIndex) {
  SelectMessage(MessageIndex);
  SetOBRIndex(OrderIndex);
  SetPIDIndex(PatientIndex);
  // The result is this handler itself, not a snapshot, so a later selection also moves the cursors
  // handed out earlier.
  return Ref<IMESSAGE_ORX>(this);
}

Ref<IFHS> TdmORXHandler::GetFileHeader() {
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  // A file header stands before the first message and is reached only while the translator shows
  // the whole text.
  TIndividualMessages whole(t, false);
  Ref<IInterface> source;
  if (t.GetSegmentCount() > 0 && t.GetSegmentName(0) == "FHS") source = t.GetSegment(0);
  return As<IFHS>(THL7ComboBase::NewSegment("FHS", source));
}

std::string TdmORXHandler::GetMessageID() {
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  TIndividualMessages whole(t, false);
  if (t.GetSegmentCount() == 0) return {};
  const std::string first = t.GetSegmentName(0);
  if (first == "MSH") return As<IMSH>(t.GetSegment(0))->GetMessage_Control_ID();
  if (first == "FHS")
    if (Ref<IFHS> fhs = t.GetFHS()) return fhs->GetName_ID();
  return {};
}

// ---- IMESSAGE_ORX ----

Ref<IInterface> TdmORXHandler::RequiredAt(const std::string& Path) {
  return HL7Combo.GetHL7Decoder().GetSegment(HL7Map.HL7SegmentIndex(Path));
}

Ref<IInterface> TdmORXHandler::OptionalAt(const std::string& Path) {
  const int32_t index = HL7Map.HL7SegmentIndex(Path);
  if (index < 0) return {};
  return HL7Combo.GetHL7Decoder().GetSegment(index);
}

Ref<IPID> TdmORXHandler::GetPID() { return As<IPID>(RequiredAt(PatientPath() + ",PID=0")); }
// Counts patient groups rather than PID segments; GetPID still raises for a group without one.
int32_t TdmORXHandler::GetPIDCount() { return HL7Map.HL7SegmentCount("REPEAT1"); }
int32_t TdmORXHandler::GetPIDIndex() { return PathIndexValue(FPatientIndex); }
// With patient 0, order 1 and observation 2 the path is "REPEAT1=0,REPEAT2=1,OBR=0,OBX=2".
Ref<IOBX> TdmORXHandler::GetOBX() { return As<IOBX>(RequiredAt(OrderPath() + ",OBR=0,OBX=" + FOBXIndex)); }
int32_t TdmORXHandler::GetOBXCount() { return HL7Map.HL7SegmentCount(OrderPath() + ",OBR=0,OBX"); }
int32_t TdmORXHandler::GetOBXIndex() { return PathIndexValue(FOBXIndex); }
Ref<IOBR> TdmORXHandler::GetOBR() { return As<IOBR>(RequiredAt(OrderPath() + ",OBR")); }
int32_t TdmORXHandler::GetOBRCount() { return HL7Map.HL7SegmentCount(PatientPath() + ",REPEAT2"); }
int32_t TdmORXHandler::GetOBRIndex() { return PathIndexValue(FOrderIndex); }
Ref<IMSH> TdmORXHandler::GetMSH() { return As<IMSH>(HL7Combo.GetHL7Decoder().GetSegment(0)); }
Ref<IORC> TdmORXHandler::GetORC() { return As<IORC>(OptionalAt(OrderPath() + ",ORC")); }
int32_t TdmORXHandler::GetORCCount() { return IsORF() ? 0 : HL7Map.HL7SegmentCount(OrderPath() + ",ORC"); }
Ref<IPV1> TdmORXHandler::GetPV1() { return As<IPV1>(OptionalAt(PatientPath() + ",PV1")); }
int32_t TdmORXHandler::GetPV1Count() { return IsORF() ? 0 : HL7Map.HL7SegmentCount(PatientPath() + ",PV1"); }

// ---- IResultSpecimens ----

int32_t TdmORXHandler::GetSpecimenCount() { return HL7Map.HL7SegmentCount(OrderPath() + ",SPM"); }

// Reads SPM-4, preferring the text in component 2 over the code in component 1: "BLD^Blood" gives
// "Blood", and "BLD" alone gives "BLD". A missing specimen gives an empty string.
std::string TdmORXHandler::GetSpecimenText(int32_t Index) {
  const int32_t at = HL7Map.HL7SegmentIndex(OrderPath() + ",SPM=" + std::to_string(Index));
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  Ref<IHL7Message> message = t.GetHL7Message();
  if (at < 0 || !message) return {};
  // SPM has no segment class: its type is read from the message itself.
  const auto component = [&](int32_t c) {
    // The cursor belongs to the shared message, so each read sets its full position and relies on
    // nothing left by the last one.
    message->ResetCursor();
    // The map's index counts from the start of the current message, the cursor's from the start of
    // the text: index 3 in a message starting at segment 5 is segment 8.
    message->SetSegmentIndex(t.MessageStart() + at);
    message->SetField(4);
    message->SetRepetition(1);
    message->SetComponent(c);
    return message->GetText();
  };
  const std::string text = component(2);
  return text.empty() ? component(1) : text;
}

int32_t TdmORXHandler::GetSpecimenOBXCount(int32_t Index) {
  // These observations hang under their SPM, on another path than the "OBR=0,OBX" that GetOBXCount
  // follows.
  return HL7Map.HL7SegmentCount(OrderPath() + ",SPM=" + std::to_string(Index) + ",OBX");
}

Ref<IOBX> TdmORXHandler::GetSpecimenOBX(int32_t Index, int32_t OBXIndex) {
  return As<IOBX>(RequiredAt(OrderPath() + ",SPM=" + std::to_string(Index) + ",OBX=" + std::to_string(OBXIndex)));
}

}  // namespace qv
