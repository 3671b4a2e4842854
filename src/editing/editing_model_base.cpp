/*
 * Keeps the edited HL7 message in three parts: a main message with one segment of each kind, a
 * list of OBX items and a list of PRD providers. A model bound to a server model becomes a proxy,
 * whose segment getters and setters pass the call to that server, while signals are relayed
 * between the signal servers of both. Segments in the main message are found by name through an
 * index built once in the constructor, so nothing may add, remove or move them later. The builders
 * fill these segments first and then copy them, renumbered, into a target message.
 */
#include "editing/editing_model_base.h"

#include <mutex>

#include <algorithm>

#include "config/framework_config.h"
#include "editing/model_orx_adapter.h"
#include "framework/format_string_list.h"
#include "framework/framework.h"
#include "framework/thread_report.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "hl7types/hl7_datatype_support.h"
#include "hl7types/hl7_obr_orders.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/sys_exceptions.h"
#include "security/login.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The constructor adds these segments in this order and Clear empties the same list, so a name
// added here is both created and cleared. The segment getters look their names up in the message
// built from it.
constexpr const char* kMainSegments[] = {"MSH", "ZDL", "ORC", "OBR", "PID", "PV1", "STF",
                                         "RXO", "QRD", "OBX", "ARQ", "SCH", "RF1", "ZPP"};

// Precisions of NowAsHL7TS: "yyyymmdd", "yyyymmddhhnn", "yyyymmddhhnnss".
constexpr int kDay = 2, kMinute = 4, kSecond = 5;

// The text of an OBX's first value, as stored.
std::string FirstValueText(const Ref<IOBX>& obx) {
  if (!obx || obx->GetObservation_ValueCount() == 0) return {};
  return obx->GetObservation_Value(0);
}

// The first value as the value type's object; nil for a type no wrapper
// serves.
Ref<IInterface> FirstValue(const Ref<IOBX>& obx) {
  // The supports check also covers a nil OBX, so callers can pass the result on to another
  // Supports call without testing it first.
  Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  if (!values) return {};
  try {
    return values->GetObservationValue(0);
  } catch (const std::runtime_error&) {
    return {};
  }
}

template <class List, class Valid>
void DropInvalid(const Ref<List>& list, Valid valid) {
  if (!list) return;
  // Runs from the end because a deletion shifts the later entries down; going forward would skip
  // the entry after each deleted one.
  for (int i = list->Count() - 1; i >= 0; --i)
    if (!valid(list->Item(i))) list->Delete(i);
}

// Fills the assigning authority parts of an identifier and leaves its entity identifier alone. A
// nil facility empties the three parts, so nothing of an earlier facility stays behind.
void SetEIFacility(const Ref<IHL7EI>& ei, const Ref<IHL7HD>& facility) {
  ei->SetNameSpaceID(facility ? facility->GetNameSpaceID() : std::string());
  ei->SetUniversalID(facility ? facility->GetUniversalID() : std::string());
  ei->SetUniversalIDType(facility ? facility->GetUniversalIDType() : std::string());
}

// The registrar's facility is copied while the lock is held, so the caller can read the result
// after the lock is gone without sharing the registrar's own object.
Ref<IHL7HD> RegistrarFacility() {
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  THL7RegistrarLock lock(registrar);
  Ref<IHL7HD> copy = MakeRef<TDefaultHD>();
  CopyHD(registrar->AssigningFacility(), copy);
  return copy;
}

}  // namespace

// ---- TSegmentFinder ----

void TSegmentFinder::Index(THL7ComboBase& message) {
  names_.clear();
  THL7Message& m = message.GetHL7Message();
  // Walks backwards and overwrites, so a name that occurs more than once ends up with its first
  // position. With OBX at 3 and 7, 7 is stored first and then replaced by 3.
  for (int32_t i = m.GetSegmentCount() - 1; i >= 0; --i) {
    const std::string name = m.Message()->GetSegmentName(i);
    auto it = std::find_if(names_.begin(), names_.end(), [&](const auto& p) { return SameText(p.first, name); });
    if (it == names_.end())
      names_.emplace_back(name, i);
    else
      it->second = i;
  }
}

// The comparison ignores case. An absent name gives -1, which SegmentIndexOf turns into an error.
int32_t TSegmentFinder::IndexOf(const std::string& name) const {
  for (const auto& p : names_)
    if (SameText(p.first, name)) return p.second;
  return -1;
}

// ---- the model as a subscriber ----

class THL7EditingModelBase::TModelSignalClient : public TInterfacedComponent, public ISigClient {
 public:
  // Holds a plain reference to the model that owns this client. The model's destructor therefore
  // has to unsubscribe it from both signal servers before the model goes away.
  explicit TModelSignalClient(THL7EditingModelBase& model) : model_(model) {}
  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override { model_.Signal(key, server); }

 private:
  THL7EditingModelBase& model_;
};

// ---- THL7EditingModelBase ----

THL7EditingModelBase::THL7EditingModelBase(Ref<IHL7EditingConfig> editingConfig)
    : client_(std::make_unique<TModelSignalClient>(*this)), editingConfig_(std::move(editingConfig)) {
  SetDeliverPastErrors(true);
  if (!editingConfig_) editingConfig_ = GetFrameworkConfig()->GetHL7EditingConfig();
  mainMessage_.AddMSH();
  // AddMSH has already put the MSH in as the first segment; adding it again here would leave two.
  for (const char* name : kMainSegments)
    if (std::string_view(name) != "MSH") mainMessage_.AddSegment(name);
  for (THL7Combo* m : {&mainMessage_, &obxList_, &providerList_}) m->GetHL7Message().SetRewritable(true);
  // The segments never move afterwards.
  segmentFinder_.Index(mainMessage_);
  // Has to follow the indexing, since GetOBX finds its segment through segmentFinder_ and would
  // raise "Segment not present" before it.
  GetOBX()->SetValue_Type("FT");
}

THL7EditingModelBase::~THL7EditingModelBase() {
  // Walks a copy because a proxy that unbinds erases itself from proxies_, as SetServerModel does,
  // and that would invalidate the loop over the original vector.
  for (THL7EditingModelBase* proxy : std::vector<THL7EditingModelBase*>(proxies_)) {
    try {
      proxy->ServerModelDestroyed();
    } catch (const std::exception& e) {
      // An exception leaving a destructor would end the process, and stopping here would leave the
      // remaining proxies pointing at a dead server.
      ThreadLogException(e);
    }
  }
  // If this model is itself a proxy, it leaves the server's list so that the server does not call
  // a destroyed model later.
  if (serverModel_) std::erase(serverModel_->proxies_, this);
  if (serverSignals_) serverSignals_->Unsubscribe("", SignalIdentity());
  GetSignalServer()->Unsubscribe("", SignalIdentity());
}

// Subscribing, unsubscribing and firing all use this one pointer. It must stay the same for the
// model's whole life, or an unsubscribe would not match its subscription.
IInterface* THL7EditingModelBase::SignalIdentity() const { return static_cast<ISigClient*>(client_.get()); }

int32_t THL7EditingModelBase::SegmentIndexOf(const std::string& name) {
  // A proxy also has a main message of its own, but the edited data is the server's. Callers have
  // to forward to serverModel_ before they come here.
  Assert(!IsProxy(), "shouldn't be called if we are a proxy");
  const int32_t index = segmentFinder_.IndexOf(name);
  if (index < 0) ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Segment not present: " + name);
  return index;
}

// Looks the segment up anew on each call instead of keeping the interface, so a caller gets what
// the decoder holds after the latest ReadMessage.
template <class T>
Ref<T> THL7EditingModelBase::MainSegment(const char* name) {
  return As<T>(mainMessage_.GetHL7Decoder().GetSegment(SegmentIndexOf(name)));
}

// Generates the getter of one segment. A proxy calls the server's getter, so the caller edits the
// server's segment and the proxy's own copy stays out of use.
#define QV_MODEL_SEGMENT(Name)                                     \
  Ref<I##Name> THL7EditingModelBase::Get##Name() {                 \
    if (IsProxy()) return serverModel_->Get##Name();               \
    return MainSegment<I##Name>(#Name);                            \
  }
QV_MODEL_SEGMENT(MSH)
QV_MODEL_SEGMENT(ZDL)
QV_MODEL_SEGMENT(ORC)
QV_MODEL_SEGMENT(OBR)
QV_MODEL_SEGMENT(PID)
QV_MODEL_SEGMENT(PV1)
QV_MODEL_SEGMENT(STF)
QV_MODEL_SEGMENT(RXO)
QV_MODEL_SEGMENT(QRD)
QV_MODEL_SEGMENT(OBX)
QV_MODEL_SEGMENT(ARQ)
QV_MODEL_SEGMENT(SCH)
QV_MODEL_SEGMENT(RF1)
QV_MODEL_SEGMENT(ZPP)
#undef QV_MODEL_SEGMENT

// The OBR lends its order details; it does not answer for them itself.
Ref<IInterface> THL7EditingModelBase::GetOBRExtension() {
  // GetOBR already resolves a proxy to its server's segment. The cast needs the concrete class
  // because GetOBROrders belongs to it, and an OBR of another class raises EIntfCastError.
  auto* obr = dynamic_cast<THL7OBR*>(GetOBR().get());
  if (!obr) throw EIntfCastError();
  return obr->GetOBROrders();
}

std::string THL7EditingModelBase::GetPIDText() {
  if (IsProxy()) return serverModel_->GetPIDText();
  return mainMessage_.GetHL7Message().GetSegmentText(SegmentIndexOf("PID"));
}

std::string THL7EditingModelBase::GetSTFText() {
  if (IsProxy()) return serverModel_->GetSTFText();
  return mainMessage_.GetHL7Message().GetSegmentText(SegmentIndexOf("STF"));
}

// Generates the setter of one segment. The segment is cleared before the copy, and a nil source
// stops there: the segment is left empty, or in the case of the MSH with its default values.
#define QV_MODEL_SET_SEGMENT(Name)                                 \
  void THL7EditingModelBase::Set##Name(const Ref<I##Name>& source) { \
    if (IsProxy()) return serverModel_->Set##Name(source);         \
    ClearSegment(#Name);                                           \
    if (source) Copy##Name(source, Get##Name());                   \
  }
QV_MODEL_SET_SEGMENT(MSH)
QV_MODEL_SET_SEGMENT(OBR)
QV_MODEL_SET_SEGMENT(OBX)
QV_MODEL_SET_SEGMENT(ORC)
QV_MODEL_SET_SEGMENT(PID)
QV_MODEL_SET_SEGMENT(PV1)
QV_MODEL_SET_SEGMENT(STF)
#undef QV_MODEL_SET_SEGMENT

void THL7EditingModelBase::ReplaceSegmentText(const char* name, const std::string& text) {
  if (IsProxy()) return serverModel_->ReplaceSegmentText(name, text);
  const int32_t index = SegmentIndexOf(name);
  // Drops the three-letter name and its separator, as the segment at this index already has its
  // name: "PID|1||77" is stored as "1||77". A text of four characters or fewer, such as "PID|",
  // empties the segment.
  mainMessage_.GetHL7Message().SetSegmentText(index, text.size() > 4 ? std::string_view(text).substr(4) : "");
  // The text was changed beneath the decoder, so it has to read the message again before the
  // segment getters show the new fields.
  mainMessage_.GetHL7Decoder().ReadMessage();
}

void THL7EditingModelBase::SetOBRText(const std::string& text) { ReplaceSegmentText("OBR", text); }
void THL7EditingModelBase::SetPIDText(const std::string& text) { ReplaceSegmentText("PID", text); }
void THL7EditingModelBase::SetPV1Text(const std::string& text) { ReplaceSegmentText("PV1", text); }

void THL7EditingModelBase::ClearSegment(const std::string& name) {
  const int32_t index = SegmentIndexOf(name);
  if (SameText(name, "MSH")) {
    // The MSH is never left empty: it gets the values of a newly made one, copied into the
    // existing segment so that its position in the index stays valid.
    CopyMSH(NewDefaultMSH(), MainSegment<IMSH>("MSH"));
    return;
  }
  mainMessage_.GetHL7Message().SetSegmentText(index, "");
  mainMessage_.GetHL7Decoder().ReadMessage();
}

Ref<IMSH> THL7EditingModelBase::NewDefaultMSH() { return As<IMSH>(THL7ComboBase::NewSegment("MSH", {})); }

// ---- OBX items and providers ----

int32_t THL7EditingModelBase::GetOBXCount() {
  if (IsProxy()) return serverModel_->GetOBXCount();
  return obxList_.GetHL7Message().GetSegmentCount();
}

// Makes the index valid by adding empty OBX segments: index 2 on an empty list adds three. A
// negative index adds none.
void THL7EditingModelBase::EnsureOBXCount(int32_t index) {
  if (IsProxy()) return serverModel_->EnsureOBXCount(index);
  while (obxList_.GetHL7Message().GetSegmentCount() <= index) obxList_.AddOBX();
}

Ref<IOBX> THL7EditingModelBase::GetOBXItem(int32_t index) {
  if (IsProxy()) {
    // Through a proxy an index past the end raises, while the owning model below grows its list to
    // reach it. Code that wants to add an item through a proxy calls EnsureOBXCount first.
    THL7Combo& list = serverModel_->obxList_;
    if (index < 0 || index >= list.GetHL7Message().GetSegmentCount())
      throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return As<IOBX>(list.GetHL7Decoder().GetSegment(index));
  }
  EnsureOBXCount(index);
  return As<IOBX>(obxList_.GetHL7Decoder().GetSegment(index));
}

void THL7EditingModelBase::SetOBXItem(int32_t index, const Ref<IOBX>& source) {
  if (IsProxy()) return serverModel_->SetOBXItem(index, source);
  EnsureOBXCount(index);
  if (source) {
    CopyOBX(source, GetOBXItem(index));
  } else {
    // A nil source empties the item but keeps its segment, so the count and the positions of the
    // items after it do not change.
    obxList_.GetHL7Message().SetSegmentText(index, "");
    obxList_.GetHL7Decoder().ReadMessage();
  }
}

Ref<IOBX> THL7EditingModelBase::AddOBX() { return obxList_.AddOBX(); }

// Removes items from the end, so the remaining ones keep their indexes. A negative count is taken
// as 0 and empties the list; a count above the current one removes nothing.
void THL7EditingModelBase::TrimOBXCount(int32_t count) {
  if (IsProxy()) return serverModel_->TrimOBXCount(count);
  THL7Message& m = obxList_.GetHL7Message();
  while (m.GetSegmentCount() > std::max(count, 0)) m.DeleteSegment(m.GetSegmentCount() - 1);
  obxList_.GetHL7Decoder().ReadMessage();
}

void THL7EditingModelBase::ClearOBXList() {
  obxList_.GetHL7Message().Clear();
  obxList_.GetHL7Decoder().ReadMessage();
}

int32_t THL7EditingModelBase::GetPRDCount() {
  if (IsProxy()) return serverModel_->GetPRDCount();
  return providerList_.GetHL7Message().GetSegmentCount();
}

// Follows the same rule as GetOBXItem: a proxy raises for an index outside the server's list, the
// owning model adds empty PRD segments until the index exists.
Ref<IPRD> THL7EditingModelBase::GetPRDItem(int32_t index) {
  if (IsProxy()) {
    THL7Combo& list = serverModel_->providerList_;
    if (index < 0 || index >= list.GetHL7Message().GetSegmentCount())
      throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return As<IPRD>(list.GetHL7Decoder().GetSegment(index));
  }
  while (providerList_.GetHL7Message().GetSegmentCount() <= index) providerList_.AddSegment("PRD");
  return As<IPRD>(providerList_.GetHL7Decoder().GetSegment(index));
}

Ref<IPRD> THL7EditingModelBase::AddPRD() { return As<IPRD>(providerList_.AddSegment("PRD")); }

// ---- text of the main OBX ----

std::string THL7EditingModelBase::GetOBXText() {
  if (IsProxy()) return serverModel_->GetOBXText();
  // Answers an empty text when the first value is missing or is not free text, so an empty result
  // does not prove that the OBX is empty.
  Ref<IHL7FreeText> text = Supports<IHL7FreeText>(FirstValue(GetOBX()));
  return text ? text->GetFreeText() : std::string();
}

void THL7EditingModelBase::SetOBXText(const std::string& text) {
  // A final line break ends the last line; it starts no empty one.
  std::string_view body = text;
  // "a\nb\n" becomes "a\nb", two lines. Just one break is removed, so blank lines at the end that
  // come before it are still handed to the format list.
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  TFormatStringList lines;
  lines.SetTextExpanded(body);
  const std::string joined = lines.GetTextTrimmed();
  Ref<IOBX> obx = GetOBX();
  // The type is set before the value is fetched, because the wrapper that FirstValue returns
  // depends on it. A type left from earlier content could give a wrapper that takes no text.
  obx->SetValue_Type("FT");
  Ref<IInterface> value = FirstValue(obx);
  if (Ref<IHL7FreeText> free = Supports<IHL7FreeText>(value))
    free->SetFreeText(joined);
  else if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(value))
    simple->SetSimpleTypeValue(joined);
}

// ---- load, save, validate ----

void THL7EditingModelBase::DoBeforeSave() {
  if (BeforeSave) BeforeSave(*this);
}
void THL7EditingModelBase::DoBeforeLoad() {
  if (BeforeLoad) BeforeLoad(*this);
}
void THL7EditingModelBase::DoAfterSave() {
  if (AfterSave) AfterSave(*this);
}
void THL7EditingModelBase::DoAfterLoad() {
  if (AfterLoad) AfterLoad(*this);
}

void THL7EditingModelBase::Load() {
  DoBeforeLoad();
  GetSignalServer()->Signal("LOAD", SignalIdentity());
  // A proxy's server loads as well, with its own before and after events, and this model's
  // AfterLoad runs once that is done. Save has no such step and reaches the server's side just
  // through the relayed signal.
  if (IsProxy()) serverModel_->Load();
  DoAfterLoad();
}

void THL7EditingModelBase::Save() {
  DoBeforeSave();
  GetSignalServer()->Signal("SAVE", SignalIdentity());
  DoAfterSave();
}

// Without an error handler nothing is validated and no signal is fired. Otherwise old errors are
// cleared first, the subscribers report theirs during the signal, and the handler is asked last;
// with abortOnErrors a failed check raises EAbort.
void THL7EditingModelBase::Validate(bool abortOnErrors) {
  if (!ErrorHandler) return;
  ErrorHandler->Clear();
  GetSignalServer()->Signal("VALIDATE", SignalIdentity());
  if (abortOnErrors && !ErrorHandler->CheckErrors()) throw EAbort();
}

// ---- binding ----

void THL7EditingModelBase::SetServerModel(THL7EditingModelBase* server) {
  // Binding to another server leaves the old one first.
  if (serverModel_ && server != serverModel_) {
    Assert(static_cast<bool>(serverSignals_), "Assertion failure");
    serverSignals_->Unsubscribe("", SignalIdentity());
    serverSignals_ = nullptr;
    std::erase(serverModel_->proxies_, this);
    serverModel_ = nullptr;
    GetSignalServer()->Unsubscribe("", SignalIdentity());
  }
  if (server && server != serverModel_) {
    Assert(server != this, "a model cannot be its own server");
    // The model listens to its own signal server just while it is bound, since its signals then
    // have to be relayed to the server model as well.
    GetSignalServer()->Subscribe("*", SignalIdentity());
    serverSignals_ = server->GetSignalServer();
    serverSignals_->Subscribe("*", SignalIdentity());
    server->proxies_.push_back(this);
    serverModel_ = server;
  }
  // Runs in every case, even when the server is unchanged, because the controls may now have to
  // show another model's data.
  Load();
}

// Relays between the two sides: a signal from the model's own server goes on to the server
// model's, and one from there goes to the model's own. The key is passed unchanged. An unbound
// model relays nothing.
void THL7EditingModelBase::Signal(const std::string& key, const Ref<ISignalServer>& source) {
  if (!IsProxy()) return;
  if (serverSignals_ && source.get() != serverSignals_.get())
    serverSignals_->Signal(key, SignalIdentity());
  else
    GetSignalServer()->Signal(key, SignalIdentity());
}

// ---- clearing and questions ----

void THL7EditingModelBase::Clear() {
  // The proxy forwards at once, as ClearSegment below asserts that the model is not one. The
  // segments are emptied in place, not removed, so the index stays valid.
  if (IsProxy()) return serverModel_->Clear();
  for (const char* name : kMainSegments) ClearSegment(name);
  ClearOBXList();
  providerList_.GetHL7Message().Clear();
  providerList_.GetHL7Decoder().ReadMessage();
}

bool THL7EditingModelBase::HasContent() {
  // A main text of blanks does not count, but an OBX item does as soon as it exists, even if all
  // its fields are empty.
  return !Trim(FirstValueText(GetOBX())).empty() || GetOBXCount() > 0;
}

// Looks at the first patient name alone: family name, given name and date of birth must all be
// there. A second, complete name does not make up for an incomplete first one.
bool THL7EditingModelBase::HasPatientDetails() {
  Ref<IPID> pid = GetPID();
  if (pid->GetPatient_NameCount() == 0) return false;
  Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  return name && !name->GetFamilyName().empty() && !name->GetGivenName().empty() && !pid->GetDate_Of_Birth().empty();
}

void THL7EditingModelBase::FixNames() {
  Ref<IPID> pid = GetPID();
  for (int i = 0; i < pid->GetPatient_NameCount(); ++i) FixXPN(pid->GetPatient_Name(i), "L");
  for (int i = 0; i < pid->GetPatient_AliasCount(); ++i) FixXPN(pid->GetPatient_Alias(i), "A");
  if (Ref<IHL7XPN> maiden = pid->GetMothers_Maiden_Name()) FixXPN(maiden, "L");
  if (Ref<IHL7XPN> staff = GetSTF()->GetStaff_Name()) FixXPN(staff, "L");
}

Ref<IInterface> THL7EditingModelBase::GetORXAdapter() {
  // The adapter is made over the server model when this one is a proxy, since the edited message
  // is held there.
  return Ref<IORXResultGroup>(MakeRef<TModelORXAdapter>(IsProxy() ? serverModel_ : this));
}

// ---- message builders ----

void THL7EditingModelBase::PrepareOrder() {
  Clear();
  Ref<IHL7CM_MSH9> type = GetMSH()->GetMessage_Type();
  type->SetMessageType("ORM");
  type->SetTriggerEvent("O01");
  type->SetMessageStructureID("ORM_O01");
  Ref<IORC> orc = GetORC();
  Ref<IOBR> obr = GetOBR();
  const Ref<IHL7HD> facility = RegistrarFacility();
  SetEIFacility(orc->GetPlacer_Order_Number(), facility);
  SetEIFacility(obr->GetPlacer_Order_No(), facility);
  try {
    const std::string number = GetHL7Registrar()->NextOrderNumber();
    orc->GetPlacer_Group_Number()->SetEntityIdentifier(number);
    orc->GetPlacer_Order_Number()->SetEntityIdentifier(number + "-1");
  } catch (const std::exception& e) {
    // Without an order number the order still needs a unique identifier.
    ThreadLogException(e);
    orc->GetPlacer_Order_Number()->SetEntityIdentifier(GetHL7Registrar()->NewControlID());
  }
  // Placed after the try block so that the OBR gets the same identifier as the ORC whether the
  // registrar's number or the substitute was used.
  obr->GetPlacer_Order_No()->SetEntityIdentifier(orc->GetPlacer_Order_Number()->GetEntityIdentifier());
  orc->SetOrder_Control("NW");
  // With nobody logged in, both ordering provider fields stay empty, as Clear left them.
  if (Ref<IHL7XCN> provider = LoggedInProvider()) {
    CopyXCN(provider, orc->GetOrdering_Provider());
    CopyXCN(provider, obr->GetOrdering_Provider(0));
  }
  obr->GetQuantity_Timing(0)->SetStartDate(NowAsHL7TS(kDay, false));
  obr->SetSpecimen_Received_Date(NowAsHL7TS(kDay, false));
  obr->SetDiagnostic_Serv_Sect_ID(editingConfig_->GetClinicalArea());
  GetPV1()->SetPatient_Class(editingConfig_->GetPatientClass());
}

// Starts a new result with a filler number of its own, made from a fresh GUID under the
// registrar's facility. The message type is not set here; PrepareResult writes ORU and R01 when
// the message is built.
void THL7EditingModelBase::NewResult() {
  Clear();
  Ref<IPV1> pv1 = GetPV1();
  pv1->SetSet_ID("1");
  pv1->SetPatient_Class(editingConfig_->GetPatientClass());
  Ref<IOBR> obr = GetOBR();
  obr->SetSet_ID("1");
  Ref<IHL7EI> filler = obr->GetFiller_Order_No();
  filler->SetEntityIdentifier(NewGuidText());
  SetEIFacility(filler, RegistrarFacility());
  obr->SetResult_Status("F");
  obr->GetQuantity_Timing(0)->SetStartDate(NowAsHL7TS(kDay, true));
  obr->SetObservation_Date(NowAsHL7TS(kDay, true));
  obr->SetResult_Status_Date(NowAsHL7TS(kMinute, true));
  // FindLOINCDocumentType answers an empty element and not nil for an unknown report name, so the
  // copy has a source in every case.
  CopyCE(FindLOINCDocumentType(editingConfig_->GetReportName()), obr->GetUniversal_Service_ID());
  const std::string area = editingConfig_->GetClinicalArea();
  obr->SetDiagnostic_Serv_Sect_ID(area.empty() ? "PHY" : area);
  Ref<IOBX> obx = GetOBX();
  // Clear has emptied the OBX together with the value type the constructor gave it, so the type
  // has to be set again.
  obx->SetValue_Type("FT");
  obx->SetSet_ID("1");
  obx->SetObserv_Results_Status("F");
}

// Completes the model's own segments, not copies, so the changes stay in the edited message after
// a build. Answers the next free OBX set ID: a main text and two items are numbered 1, 2 and 3 and
// give 4; two items without a main text give 3.
int32_t THL7EditingModelBase::PrepareResult() {
  Ref<IPID> pid = GetPID();
  // Repeats that fail their check are removed from the model, so they are not copied into the
  // outgoing PID.
  DropInvalid(pid->GetInternal_ID_List(), [](const Ref<IHL7CX>& v) { return IsValidCX(v); });
  DropInvalid(pid->GetPhone_Number_Home_List(), [](const Ref<IHL7XTN>& v) { return IsValidXTN(v); });
  DropInvalid(pid->GetPhone_Number_Business_List(), [](const Ref<IHL7XTN>& v) { return IsValidXTN(v); });
  DropInvalid(pid->GetPatient_Address_List(), [](const Ref<IHL7XAD>& v) { return IsValidXAD(v); });
  DropInvalid(pid->GetMothers_Identifier_List(), [](const Ref<IHL7CX>& v) { return IsValidCX(v); });
  Ref<IMSH> msh = GetMSH();
  msh->SetDate_Of_Message(NowAsHL7TS(kSecond, true));
  msh->GetMessage_Type()->SetMessageType("ORU");
  msh->GetMessage_Type()->SetTriggerEvent("R01");
  pid->SetSetID("1");
  Ref<IPV1> pv1 = GetPV1();
  pv1->SetSet_ID("1");
  Ref<IOBR> obr = GetOBR();
  Ref<IHL7XCN> ordering = obr->GetOrdering_ProviderCount() > 0 ? obr->GetOrdering_Provider(0) : nullptr;
  CopyXCN(ordering, pv1->GetConsulting_Doctor(0));
  CopyXCN(ordering, pv1->GetReferring_Doctor(0));
  if (pv1->GetPatient_Class().empty()) pv1->SetPatient_Class("O");
  Ref<IORC> orc = GetORC();
  // The ORC is brought into line with the OBR: ordering provider, filler number and placer number
  // are taken from there, over whatever the ORC held.
  orc->SetOrder_Status("CM");
  CopyXCN(ordering, orc->GetOrdering_Provider());
  CopyEI(obr->GetFiller_Order_No(), orc->GetFiller_Order_Number());
  CopyEI(obr->GetPlacer_Order_No(), orc->GetPlacer_Order_Number());
  orc->SetOrder_Control("RE");
  Ref<IHL7TQ> timing = obr->GetQuantity_Timing(0);
  timing->SetStartDate(AddLocalTimeZone(timing->GetStartDate()));
  obr->SetRequested_Date(AddLocalTimeZone(obr->GetRequested_Date()));
  obr->SetObservation_Date(AddLocalTimeZone(obr->GetObservation_Date()));
  obr->SetObservation_End_Date(AddLocalTimeZone(obr->GetObservation_End_Date()));
  obr->SetSpecimen_Received_Date(AddLocalTimeZone(obr->GetSpecimen_Received_Date()));
  obr->SetResult_Status_Date(AddLocalTimeZone(obr->GetResult_Status_Date()));
  obr->SetScheduled_Date(AddLocalTimeZone(obr->GetScheduled_Date()));
  if (Ref<IHL7OBR20QLD> named = Supports<IHL7OBR20QLD>(obr)) {
    std::vector<std::string> values = named->GetValues();
    // The length test makes a bare "LN=" count as missing, so it gets the filler number, while
    // "LN=77" is kept as it is.
    const bool hasLN = std::any_of(values.begin(), values.end(), [](const std::string& v) {
      return v.size() > 3 && v.compare(0, 3, "LN=") == 0;
    });
    if (!hasLN) named->SetNamedValue("LN", obr->GetFiller_Order_No()->GetEntityIdentifier(), 0);
  }
  int32_t next = 1;
  Ref<IOBX> main = GetOBX();
  if (!FirstValueText(main).empty()) {
    main->SetSet_ID("1");
    main->SetObserv_Results_Status("F");
    // A main observation without an identifier takes the code and coding system of the OBR's
    // service. An identifier that is already there is left alone.
    if (main->GetObservation_Identifier()->GetIdentifier().empty()) {
      Ref<IHL7CE> id = main->GetObservation_Identifier();
      Ref<IHL7CE> service = obr->GetUniversal_Service_ID();
      id->SetIdentifier(service->GetIdentifier());
      id->SetNameOfCodingSystem(service->GetNameOfCodingSystem());
      id->SetText("");
    }
    main->SetDate_Of_Observation(main->GetDate_Of_Observation());
    next = 2;
  }
  for (int32_t i = 0; i < GetOBXCount(); ++i) {
    Ref<IOBX> item = GetOBXItem(i);
    item->SetSet_ID(std::to_string(next++));
    item->SetDate_Of_Observation(item->GetDate_Of_Observation());
    // Fills in a missing status only; an item that carries another status keeps it. The main OBX
    // above is set to "F" in any case.
    if (item->GetObserv_Results_Status().empty()) item->SetObserv_Results_Status("F");
  }
  return next;
}

void THL7EditingModelBase::CopyResultHeader(THL7ComboBase& target) {
  target.GetHL7Message().SetRewritable(false);
  // Has to run before the copies, because it fills in and cleans the very segments that are copied
  // below.
  PrepareResult();
  // The segments are appended in the order an ORU^R01 expects, with the OBR last, so the
  // observations added afterwards belong to it.
  CopyMSH(GetMSH(), As<IMSH>(target.AddSegment("MSH")));
  CopyPID(GetPID(), As<IPID>(target.AddSegment("PID")));
  CopyPV1(GetPV1(), As<IPV1>(target.AddSegment("PV1")));
  CopyORC(GetORC(), As<IORC>(target.AddSegment("ORC")));
  CopyOBR(GetOBR(), As<IOBR>(target.AddSegment("OBR")));
}

bool THL7EditingModelBase::AppendObservations(THL7ComboBase& target, int32_t& next) {
  bool added = false;
  // Numbers the copies from 1 by itself, without using PrepareResult's answer. On return it holds
  // the next free set ID, with which the RTF observation goes on.
  next = 1;
  Ref<IOBX> main = GetOBX();
  if (!Trim(FirstValueText(main)).empty()) {
    Ref<IOBX> obx = target.AddOBX();
    CopyOBX(main, obx);
    // The sender's lines are added to the copy in the target. The model's own text stays as typed,
    // and building twice does not add them twice.
    if (editingConfig_->GetAppendSenderAddress()) {
      Ref<IHL7CM_OBR32_33_34_35> interpreter = GetOBR()->GetPrincipal_Result_Interpreter();
      Ref<IHL7XCN> name = interpreter ? interpreter->GetName() : nullptr;
      // Without an interpreter or a matching staff record no sender lines are added. With a
      // record, a missing provider number, address or phone leaves its place blank and the line
      // stays.
      if (Ref<ISTF> staff = name ? FindStaffSegment(name->GetIDNumber()) : nullptr) {
        Ref<IHL7CX> number = staff->GetStaff_ID_Code_List()->ItemOfType(cxProviderNumber);
        Ref<IHL7XAD> office = staff->GetOffice_Home_Address_List()->ItemOfType(xadOffice);
        Ref<IHL7XTN> phone = staff->GetPhone_List()->ItemOfType(xtWorkPhone);
        Ref<IHL7SimpleTypes> value = Supports<IHL7SimpleTypes>(FirstValue(obx));
        if (value)
          value->SetSimpleTypeValue(value->GetSimpleTypeValue() + "\r\n\r\nSender:  " +
                                    XPNToDisplayText(staff->GetStaff_Name()) + " (" +
                                    (number ? number->GetIDNumber() : std::string()) + ")\r\nAddress: " +
                                    (office ? XADToDisplayText(office, true) : std::string()) +
                                    "\r\nPhone:   " + (phone ? XTNToDisplayText(phone) : std::string()));
      }
    }
    obx->SetSet_ID("1");
    next = 2;
    added = true;
  }
  for (int32_t i = 0; i < GetOBXCount(); ++i) {
    Ref<IOBX> obx = target.AddOBX();
    CopyOBX(GetOBXItem(i), obx);
    if (obx->GetObserv_Results_Status().empty()) obx->SetObserv_Results_Status("F");
    obx->SetSet_ID(std::to_string(next++));
    added = true;
  }
  return added;
}

bool THL7EditingModelBase::AppendRTFObservation(THL7ComboBase& target, int32_t& next) {
  // Both early returns leave the set ID counter as it was, so an omitted report makes no gap in
  // the numbering.
  if (reportText_.empty()) return false;
  if (reportText_.size() >= kMaxRTFReportSize) {
    // Too large to travel inside the message; the text part still goes.
    ThreadLogMessage(2, "Result message",
                     "Report text of " + std::to_string(reportText_.size()) +
                         " characters left out of the RTF observation");
    return false;
  }
  Ref<IOBX> obx = target.AddOBX();
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  id->SetIdentifier("RTF");
  id->SetText("Qv-RTF");
  id->SetNameOfCodingSystem("RUVUVU");
  // Set before FirstValue is called, so that the value comes back as encapsulated data and can
  // take the encoded report.
  obx->SetValue_Type("ED");
  obx->SetObserv_Results_Status("F");
  if (Ref<IHL7ED> ed = Supports<IHL7ED>(FirstValue(obx))) {
    CopyHD(GetHL7Registrar()->GetApplicationHD(), ed->GetSourceApplication());
    ed->SetMainTypeData("TX");
    ed->SetDataSubType("RTF");
    ed->SetEncoding("Base64");
    // RTF is full of backslashes, the usual HL7 escape character. Base64 text contains none of the
    // usual delimiters, so the report cannot break up the field.
    ed->SetData(Base64Encode(reportText_));
  }
  obx->SetSet_ID(std::to_string(next++));
  return true;
}

// Answers whether at least one observation was added. On false the target still holds the header
// segments, so the caller has to look at the result before sending.
bool THL7EditingModelBase::BuildResultMessage(THL7ComboBase& target, bool withRTF) {
  CopyResultHeader(target);
  int32_t next = 1;
  bool added = AppendObservations(target, next);
  if (withRTF && AppendRTFObservation(target, next)) added = true;
  return added;
}

// The base has no field metadata, so a read leaves the value untouched and a write does nothing. A
// derived model overrides both to give access by path.
void THL7EditingModelBase::GetFieldValue(THL7SegmentType, const THL7DataTypes&, Ref<IInterface>&, const std::string&) {}

void THL7EditingModelBase::SetFieldValue(THL7SegmentType, const THL7DataTypes&, THL7Dependants&,
                                         const Ref<IInterface>&, const std::string&) {}

namespace {
std::mutex& FinderLock() {
  // A local static is made on first use, with initialization that is safe between threads, so a
  // finder can be installed while other static objects are still being constructed.
  static std::mutex lock;
  return lock;
}
std::function<Ref<IHL7CE>(const std::string&)>& Finder() {
  static std::function<Ref<IHL7CE>(const std::string&)> finder;
  return finder;
}
}  // namespace

// Replaces the finder of the whole process. An empty function takes it out again, after which each
// lookup gives an empty element.
void SetLOINCDocumentTypeFinder(std::function<Ref<IHL7CE>(const std::string& code)> finder) {
  std::lock_guard<std::mutex> g(FinderLock());
  Finder() = std::move(finder);
}

Ref<IHL7CE> FindLOINCDocumentType(const std::string& code) {
  std::function<Ref<IHL7CE>(const std::string&)> finder;
  {
    // Just the copy is made under the lock; the finder runs after it is released. A slow lookup
    // then blocks nobody, and a finder that calls back into these functions does not deadlock on
    // the mutex.
    std::lock_guard<std::mutex> g(FinderLock());
    finder = Finder();
  }
  Ref<IHL7CE> ce = finder ? finder(code) : Ref<IHL7CE>();
  // Never nil: without a finder, or when it knows no such code, the caller gets a new empty
  // element it may read or copy directly.
  return ce ? ce : MakeRef<TDefaultCE>();
}

}  // namespace qv
