#include "processing/ref_handler.h"

#include "hl7/hl7_object.h"
#include "processing/message_reading.h"
#include "processing/orx_handler.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

// ---- TCarePlanGroup ----

TCarePlanGroup::TCarePlanGroup(TdmREFHandler& Handler, std::string Group, std::string Segment)
    : FHandler(Handler), FGroup(std::move(Group)), FSegment(std::move(Segment)) {
  // Counted by the handler: the group lives as long as it.
  SetController(static_cast<IInterface*>(static_cast<IREFHandler*>(&Handler)));
}

std::string TCarePlanGroup::GroupPath() const { return FGroup + "=" + std::to_string(FGroupIndex); }

int32_t TCarePlanGroup::GetGroupCount() { return FHandler.Count(FGroup); }
Ref<IOBX> TCarePlanGroup::GetGroupOBX(int32_t Index) {
  return Supports<IOBX>(FHandler.Optional(GroupPath() + ",OBX=" + std::to_string(Index)));
}
Ref<IInterface> TCarePlanGroup::GetLead() {
  const std::string error = "Invalid " + FSegment + " Index";
  return FHandler.Required(GroupPath() + "," + FSegment, error.c_str());
}
Ref<IVAR> TCarePlanGroup::GetLeadVariance() {
  return Supports<IVAR>(FHandler.Optional(GroupPath() + "," + FSegment + ",VAR"));
}
Ref<IROL> TCarePlanGroup::GetROL() {
  return As<IROL>(FHandler.Required(GroupPath() + ",ROL=" + std::to_string(FROLIndex), "Invalid ROL Index"));
}
Ref<IVAR> TCarePlanGroup::GetROLVariance() {
  return Supports<IVAR>(FHandler.Optional(GroupPath() + ",ROL=" + std::to_string(FROLIndex) + ",VAR"));
}
int32_t TCarePlanGroup::GetGroupOBXCount() { return FHandler.Count(GroupPath() + ",OBX"); }
int32_t TCarePlanGroup::GetROLCount() { return FHandler.Count(GroupPath() + ",ROL"); }

// ---- TdmREFHandler ----

TdmREFHandler::TdmREFHandler()
    : FStructure(CreateREFI12Structure()), FProblems(*this), FGoals(*this), FPathways(*this) {
  HL7Combo.SetException_on_Error(true);
  UseFixedDelimiters(HL7Combo.GetHL7Message());
  HL7Combo.GetHL7Decoder().SetIndividualMessages(false);
}

TdmREFHandler::~TdmREFHandler() = default;

Ref<IREFHandler> CreateREFHandler(const std::string& Text) {
  Ref<TdmREFHandler> handler = MakeRef<TdmREFHandler>();
  handler->LoadText(Text);
  return Ref<IREFHandler>(handler.get());
}

int32_t TdmREFHandler::GetMessageIndex() { return HL7Combo.GetHL7Decoder().GetMessageIndex(); }
int32_t TdmREFHandler::GetMessageCount() { return HL7Combo.GetHL7Decoder().GetMessageCount(); }

void TdmREFHandler::LoadText(const std::string& Text) {
  // Nothing of an earlier text stays reachable, whatever fails below.
  FStructure = CreateREFI12Structure();
  FMessageType.clear();
  LoadMessageText(HL7Combo, Text);
  CheckResultMessages(HL7Combo.GetHL7Decoder(), this, FMessageType);
  Validate();
}

void TdmREFHandler::SelectMessage(int32_t Index) {
  HL7Combo.GetHL7Decoder().SetMessageIndex(Index);
  // Each message is matched for itself: paths of message 0 would reach the
  // wrong segments of a message laid out otherwise.
  Validate();
}

void TdmREFHandler::Validate() {
  THL7MsgTranslator& t = HL7Combo.GetHL7Decoder();
  TSegmentNames names;
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) names.push_back(t.GetSegmentName(i));
  int32_t p = 0;
  std::vector<std::string> paths;
  FStructure->ParseSegmentList(names, p, 0, "", &paths);
  if (p < static_cast<int32_t>(names.size())) {
    std::string text = "REF Message structure invalid:";
    for (const std::string& path : paths) text += path + "\n";
    // Nothing of the failed match is reachable.
    FStructure = CreateREFI12Structure();
    ExceptionFactory().RaiseError<EHL7RoutingBadHL7Exception>(this, text);
  }
}

Ref<IInterface> TdmREFHandler::Optional(const std::string& Path) {
  const int32_t index = FStructure->HL7SegmentIndex(Path);
  if (index < 0) return {};
  return HL7Combo.GetHL7Decoder().GetSegment(index);
}

Ref<IInterface> TdmREFHandler::Required(const std::string& Path, const char* Error) {
  Ref<IInterface> segment = Optional(Path);
  if (!segment) RaiseHL7ParameterError(Error);
  return segment;
}

Ref<IMSH> TdmREFHandler::GetMSH() { return As<IMSH>(HL7Combo.GetHL7Decoder().GetSegment(0)); }
Ref<IAL1> TdmREFHandler::GetAL1(int32_t Index) {
  return As<IAL1>(Required("AL1=" + std::to_string(Index), "Invalid AL1 Index"));
}
Ref<IOBR> TdmREFHandler::GetOBR() { return As<IOBR>(Required(HistoryPath() + ",OBR", "Invalid OBR Index")); }
Ref<IOBX> TdmREFHandler::GetOBX() {
  return As<IOBX>(Required(HistoryPath() + ",OBR=0,OBX=" + std::to_string(FOBXIndex), "Invalid OBX Index"));
}
Ref<IORC> TdmREFHandler::GetORC() { return As<IORC>(Required(HistoryPath() + ",ORC", "Invalid ORC Index")); }
Ref<IPID> TdmREFHandler::GetPID() { return As<IPID>(Required("PID", "Invalid PID Index")); }
Ref<IPRD> TdmREFHandler::GetPRD(int32_t Index) {
  return As<IPRD>(Required("PRD=" + std::to_string(Index), "Invalid Index for PRD"));
}
Ref<IRF1> TdmREFHandler::GetRF1() { return As<IRF1>(Required("RF1", "Invalid RF1 Index")); }
Ref<IRXC> TdmREFHandler::GetRXC() {
  return As<IRXC>(Required(DrugPath() + ",RXC=" + std::to_string(FRXCIndex), "Invalid RXC Index"));
}
Ref<IRXO> TdmREFHandler::GetRXO() { return As<IRXO>(Required(DrugPath() + ",RXO", "Invalid RXO index")); }
Ref<IORC> TdmREFHandler::GetRXO_ORC() { return As<IORC>(Required(DrugPath() + ",ORC", "Invalid ORC Index")); }
Ref<IRXR> TdmREFHandler::GetRXR() {
  return As<IRXR>(Required(DrugPath() + ",RXR=" + std::to_string(FRXRIndex), "Invalid RXR Index"));
}

}  // namespace qv
