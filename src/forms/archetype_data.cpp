/*
 * Builds a tree of data objects from an archetype definition and moves values between that tree
 * and HL7 OBX segments. BuildFrom picks a class name for an item, creates the object through the
 * registry and binds it, which recurses into groups. Objects start busy and publish nothing until
 * the kCmdLevelOfDetail command has reached them. After that a modified value runs the rules of
 * its surroundings through ArchetypeChanged and queues an update. LoadSubtree fills the tree from
 * nodes by position, Validate collects findings, and WriteResult writes the OBX segments, whose
 * dotted sub-IDs follow the positions in the tree.
 */
#include "forms/archetype_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "archetype/archetype.h"
#include "archetype/description.h"
#include "config/framework_config.h"
#include "editing/editing_model.h"
#include "editing/hl7_result_builder.h"
#include "forms/archetype_data_model.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/data_object_observation.h"
#include "forms/forms_log.h"
#include "forms/string_instance_counter.h"
#include "framework/framework.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_datatype_support.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/obx_value_display.h"
#include "terminology/sn_value_parser.h"
#include "util/date_time.h"
#include "util/string_utils.h"

namespace qv {

// --- findings, registry, logging

void AddError(TebErrors& Errors, const std::string& Text, uint8_t Severity) {
  Errors.Items.push_back({Text, Severity});
}

namespace {

struct TDataClassTable {
  std::mutex lock;
  std::vector<std::pair<std::string, TDataClassFactory>> entries;
};

TDataClassTable& DataClasses() {
  // Built on first use, so registrations that run during static initialisation find the table
  // ready whatever the order of the units.
  static TDataClassTable table;
  return table;
}

void DataLog(std::string_view caption, std::string_view text) { FormsLog(caption, text); }
void DataLogException(const std::exception& e) { FormsLogException(e); }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

[[noreturn]] void RaiseListIndex(int64_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// A path part as a 1-based position among Count entries.
int32_t PathPosition(const std::string& part, int32_t count) {
  std::string_view digits = part;
  // std::from_chars takes a minus but no plus, so "+3" has to lose its sign to be read as 3.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
    throw EConvertError("'" + part + "' is not a valid integer value");
  // The failures differ: text that is no integer has raised EConvertError above, a number too
  // large for the count or for 64 bits fails this assertion, and 0 or less raises the list index
  // error, where "0" is reported as index -1.
  Assert(ec != std::errc::result_out_of_range && value <= count);
  if (value <= 0) RaiseListIndex(value - 1);
  return static_cast<int32_t>(value);
}

std::string CommaText(const std::deque<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ",";
    out += p;
  }
  return out;
}

// A CE list over a vector of CEs, for the term operations that fill lists.
class TCEVectorList : public TebInterfacedObject, public IHL7CEList {
 public:
  // Keeps a reference to the caller's vector and writes straight into it, so the vector must
  // outlive this list.
  explicit TCEVectorList(std::vector<Ref<IHL7CE>>& items) : items_(items) {}
  int Count() override { return static_cast<int>(items_.size()); }
  int Add(const Ref<IHL7CE>& Value) override {
    // A copy goes in, so later changes to the caller's CE do not reach the list.
    items_.push_back(CopyOfCE(Value));
    return Count() - 1;
  }
  // Item Count is a new item at the end, as the HL7 lists answer: the term
  // operations fill a list by index.
  Ref<IHL7CE> Item(int Index) override {
    if (Index == Count()) items_.push_back(MakeRef<TDefaultCE>());
    if (Index < 0 || Index >= Count()) RaiseListIndex(Index);
    return items_[static_cast<size_t>(Index)];
  }
  void Delete(int Index) override {
    if (Index < 0 || Index >= Count()) RaiseListIndex(Index);
    items_.erase(items_.begin() + Index);
  }
  void Swap(int Index1, int Index2) override { std::swap(items_.at(Index1), items_.at(Index2)); }

  static Ref<IHL7CE> CopyOfCE(const Ref<IHL7CE>& ce) {
    // A null CE becomes an empty one; callers can use the answer without a test.
    if (!ce) return MakeRef<TDefaultCE>();
    return MakeRef<TDefaultCE>(ce->GetIdentifier(), ce->GetText(), ce->GetNameOfCodingSystem(),
                               ce->GetAlternateIdentifier(), ce->GetAlternateText(),
                               ce->GetNameOfAlternateCodingSystem());
  }

 private:
  std::vector<Ref<IHL7CE>>& items_;
};

Ref<IHL7CE> CopyCE(const Ref<IHL7CE>& ce) { return TCEVectorList::CopyOfCE(ce); }

// Writes into the existing target, so whoever else holds it sees the new fields. Neither side may
// be null.
void AssignCE(const Ref<IHL7CE>& from, const Ref<IHL7CE>& to) {
  to->SetIdentifier(from->GetIdentifier());
  to->SetText(from->GetText());
  to->SetNameOfCodingSystem(from->GetNameOfCodingSystem());
  to->SetAlternateIdentifier(from->GetAlternateIdentifier());
  to->SetAlternateText(from->GetAlternateText());
  to->SetNameOfAlternateCodingSystem(from->GetNameOfAlternateCodingSystem());
}

// The same code with another text or another alternate code counts as a different entry. Choice
// lists rely on this when they look for a selected item.
bool SameInAllSix(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b) {
  return a->GetIdentifier() == b->GetIdentifier() && a->GetText() == b->GetText() &&
         a->GetNameOfCodingSystem() == b->GetNameOfCodingSystem() &&
         a->GetAlternateIdentifier() == b->GetAlternateIdentifier() && a->GetAlternateText() == b->GetAlternateText() &&
         a->GetNameOfAlternateCodingSystem() == b->GetNameOfAlternateCodingSystem();
}

// OBX-5's first value as the object of the value type.
Ref<IInterface> FirstValue(const Ref<IOBX>& obx) {
  Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  return values ? values->GetObservationValue(0) : Ref<IInterface>();
}

// Looks for the typed objects first and falls back to the raw field. An OBX with no value at all
// gives an empty string.
std::string FirstValueText(const Ref<IOBX>& obx) {
  Ref<IInterface> value = FirstValue(obx);
  if (Ref<IHL7FreeText> free = Supports<IHL7FreeText>(value)) return free->GetFreeText();
  if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(value)) return simple->GetSimpleTypeValue();
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

// The object found goes by the value type, so the callers set the type before they come here.
void SetFirstValueText(const Ref<IOBX>& obx, const std::string& text) {
  Ref<IInterface> value = FirstValue(obx);
  if (Ref<IHL7FreeText> free = Supports<IHL7FreeText>(value))
    free->SetFreeText(text);
  else if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(value))
    simple->SetSimpleTypeValue(text);
  else
    obx->SetObservation_Value(0, text);
}

Ref<IHL7CE> FirstCE(const Ref<IOBX>& obx) { return Supports<IHL7CE>(FirstValue(obx)); }

// Does nothing for an OBX that does not offer its values as objects.
void SetFirstCE(const Ref<IOBX>& obx, const Ref<IHL7CE>& ce) {
  if (Ref<IOBXValues> values = Supports<IOBXValues>(obx)) values->SetObservationValue(0, ce);
}

void ClearFirstFlag(const Ref<IOBX>& obx) { obx->SetAbnormal_Flags(0, ""); }

// This tests the characters and not the form: "1-5" passes and is turned down later by TryNumber,
// while "<5" and an empty text fail here.
bool IsNumericValueText(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

// The whole trimmed text must convert to a finite number. A false answer does not mean that value
// is untouched: "5mg" leaves 5 in it, so callers set their own fallback afterwards.
bool TryNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::string_view s = t;
  if (s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

std::string FixedText(double value, int32_t places) {
  char buf[64];
  // The places are held to 0 to 15, and snprintf cuts off what does not fit the buffer. 2.5 with 2
  // places gives "2.50".
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(places, 0, 15), value);
  return buf;
}

IOCLString* StringOf(const Ref<IOCLAny>& v) { return v ? v->AsStringValue() : nullptr; }
IOCLInteger* IntegerOf(const Ref<IOCLAny>& v) { return v ? v->AsIntegerValue() : nullptr; }
IOCLReal* RealOf(const Ref<IOCLAny>& v) { return v ? v->AsRealValue() : nullptr; }

// A coded value whose CE carries an ordinal as its alternate identifier.
bool OrdinalOf(const Ref<IOCLAny>& v, std::string& ordinal) {
  TOCLCodedvalue* coded = v ? dynamic_cast<TOCLCodedvalue*>(v->Self()) : nullptr;
  if (!coded || !coded->GetCE()) return false;
  // The ordinal objects below mark their choices with this name, which tells an ordinal from an
  // ordinary alternate code.
  if (!SameText(coded->GetCE()->GetNameOfAlternateCodingSystem(), "ORDINAL")) return false;
  ordinal = coded->GetCE()->GetAlternateIdentifier();
  return true;
}

// A value rule's three-valued answer (unknown for anything but a Boolean).
TOCLBool TriState(const Ref<IOCLAny>& result) {
  if (!result) return TOCLBool::oclUnknown;
  if (IOCLBoolean* b = result->AsBooleanValue()) return b->GetValue();
  // An annotated answer carries its Boolean inside; when that is null the answer is unknown.
  if (Ref<IOCLAnnotatedBoolean> a = Supports<IOCLAnnotatedBoolean>(result))
    return a->GetValue() ? a->GetValue()->GetValue() : TOCLBool::oclUnknown;
  return TOCLBool::oclUnknown;
}

// Busy for a scope, as it was afterwards.
class TBusyScope {
 public:
  // The former state comes back and not simply false, so scopes can nest and an object still under
  // construction stays busy.
  explicit TBusyScope(TArchetypeData& data) : data_(data), was_(data.GetBusy()) { data_.SetBusy(true); }
  ~TBusyScope() { data_.SetBusy(was_); }

 private:
  TArchetypeData& data_;
  bool was_;
};

}  // namespace

// The first registration of a name wins and a later one is ignored without an error. Names compare
// without regard to case.
void RegisterDataClass(const std::string& Name, TDataClassFactory Create) {
  TDataClassTable& table = DataClasses();
  std::lock_guard<std::mutex> hold(table.lock);
  for (const auto& e : table.entries)
    if (SameText(e.first, Name)) return;
  table.entries.emplace_back(Name, std::move(Create));
}

TArchetypeData* CreateDataObject(const std::string& Name) {
  TDataClassTable& table = DataClasses();
  TDataClassFactory create;
  {
    // The factory is copied under the lock and called after it is released, so a constructor may
    // use the registry itself.
    std::lock_guard<std::mutex> hold(table.lock);
    for (const auto& e : table.entries)
      if (SameText(e.first, Name)) create = e.second;
  }
  if (!create) throw EClassNotFound(Name);
  // The caller owns the new object; AddChild puts it into a unique_ptr at once.
  return create();
}

int32_t ConfiguredLevelOfDetail() { return GetFrameworkConfig()->GetArchetypeConfig()->GetLevelOfDetail(); }

// --- class choice

std::string DataClassOfConstraint(TDataElement& Element) {
  TDomainDataType* constraint = Element.GetDomainDataType();
  // An element without a constraint is handled as plain text.
  return constraint ? constraint->GetDataClassName() : std::string("TStringArchetypeData");
}

std::string DataClassForElement(TDataElement& Element, const std::string& OwnerClass) {
  // An element that may occur up to 5 times gets the repeating wrapper. When the wrapper itself
  // asks, it gets the class of the constraint; without that test it would create wrappers inside
  // wrappers without end.
  std::string name = Element.GetOccurrencesHigh() < 2 || SameText(OwnerClass, "TRepeatingElementData")
                         ? DataClassOfConstraint(Element)
                         : std::string("TRepeatingElementData");
  DataLog("ELEMENT class for: ", name);
  return name;
}

// The order of the tests decides. A group named "data" with the local code "at0000" is caught by
// the first test and does not become a section header. The names compare with regard to case.
std::string DataClassForGroup(TDataGroup& Group) {
  const std::string& n = Group.GetOpenEHRName();
  std::string name;
  if (n == "items" || n == "data" || n == "EVENT_SERIES" || n == "ITEM_LIST" || n == "name" || n == "FRAGMENT")
    name = Group.GetCardinalityHigh() > 1 && Group.ItemCount() == 1 ? "TGenericGroupRepeaterData" : "TRedundantData";
  else if (n == "ITEM_TREE" && !Group.GetLocalCode().empty() && Group.GetTerm() != "@ internal @")
    name = "TRedundantData";
  else if (Group.GetLocalCode() == "at0000" || n == "ENTRY" || n == "OBSERVATION" || n == "EVALUATION" ||
           n == "state" || n == "protocol" || n == "CLUSTER")
    name = "TSectionHeaderArchetypeData";
  else if (n == "events" || Group.GetChoiceNode())
    name = "TEventsArchetypeData";
  else if (n == "EVENT")
    name = "TEVENTArchetypeData";
  else if (n == "REPEAT")
    name = "TGenericGroupRepeaterData";
  else if (n == "CODED_TEXT")
    name = "TCodedTextArchetypeData";
  else
    name = "TSectionHeaderArchetypeData";
  DataLog("GROUP class for: " + Group.GetLocalCode(), name);
  return name;
}

namespace {

// Creates and binds the object of one (resolved) definition item.
TArchetypeData* AddItemObject(TArchetypeData& owner, TDataItem* item) {
  // References are followed first, so the object is bound to the item referred to and not to the
  // reference.
  TDataItem* resolved = item ? item->Resolve() : nullptr;
  Assert(resolved != nullptr);
  if (resolved->IsElement()) {
    auto* element = static_cast<TDataElement*>(resolved);
    // The child joins the tree before it is bound, because binding a group checks the chain of
    // parents for a loop.
    TArchetypeData* child = owner.AddChild(DataClassForElement(*element, owner.ClassName()));
    child->Bind(element);
    return child;
  }
  auto* group = static_cast<TDataGroup*>(resolved);
  TArchetypeData* child = owner.AddChild(DataClassForGroup(*group));
  child->BindItem(group);
  return child;
}

}  // namespace

// --- the base

TArchetypeData::TArchetypeData() : term_(MakeRef<TDefaultCE>()) {}

TArchetypeData::~TArchetypeData() {
  // AddChild does the counting, so an object that was made without a parent gives nothing back.
  if (controller_ && parent_) --controller_->ObjectCount;
  if (OnCommand) {
    // No exception may leave a destructor, so one from the handler is dropped.
    try {
      OnCommand(*this, "DESTROY", 0);
    } catch (...) {
    }
  }
  children_.clear();
}

void TArchetypeData::Create(TArchetypeData* Parent, TArchetypeController* Controller) {
  parent_ = Parent;
  controller_ = Controller;
  // An object starts busy, which keeps loading and first values from being published. The
  // kCmdLevelOfDetail command ends this state.
  busy_ = true;
  visible_ = true;
}

TArchetypeController& TArchetypeData::GetController() const {
  Assert(controller_ != nullptr, "Controller is nil");
  return *controller_;
}

TArchetypeData* TArchetypeData::GetChild(int32_t Index) const {
  if (Index < 0 || Index >= GetChildCount()) RaiseListIndex(Index);
  return children_[static_cast<size_t>(Index)].get();
}

void TArchetypeData::RemoveChild(TArchetypeData* Child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == Child; });
  if (it == children_.end()) return;
  if (activeChild_ == Child) activeChild_ = nullptr;
  // Taken out of the list first and destroyed at the end of the method, so that a handler of its
  // DESTROY event finds a list that no longer holds it.
  std::unique_ptr<TArchetypeData> gone = std::move(*it);
  children_.erase(it);
}

TDataElement* TArchetypeData::Element() const {
  // Null for a group and for an object without an item, such as the root.
  return item_ && item_->IsElement() ? static_cast<TDataElement*>(item_) : nullptr;
}

void TArchetypeData::WriteOwnValue(IHL7ResultBuilder&, const std::string&) {}

// Runs in two steps: the rules around this object react first, then its own value goes out as an
// update. A busy object and the root publish nothing.
void TArchetypeData::PublishChange() {
  if (!parent_ || busy_) return;
  if (Ref<IOCLObservation> root = FindRootObservation()) {
    parent_->ArchetypeChanged(this, root);
    GetController().Changed = true;
  } else {
    DataLog("No Root observation for " + ClassName(), item_ ? item_->GetArchetypeID() : std::string());
  }
  // The update is queued even when no root observation was found. The OBX carries this object's
  // value alone, and its path serves as the address in both the update and the sub-ID.
  Ref<IOBX> obx = As<IOBX>(THL7ComboBase::NewSegment("OBX", {}));
  WriteOBX(obx);
  auto update = MakeRef<TOutGoingUpdate>();
  update->SetPath(path_);
  obx->SetObservation_SubID(path_);
  update->SetSegment(obx);
  update->SetSegmentName("OBX");
  update->SetVersion(version_);
  update->SetEditedBy(editedBy_);
  GetController().QueueUpdate(update);
}

void TArchetypeData::RunInitialize() {}

std::vector<std::string> TArchetypeData::RuleLines(TConstraint* Rule) {
  return Rule ? Rule->GetExpression().Items() : std::vector<std::string>();
}

// Only a definite false makes a finding; an unknown answer passes. The finding shows the reason
// given by the rule, or the text of the rule when there is none.
void TArchetypeData::ValidateQuiet(TebErrors& Errors) {
  TConstraint* rule = item_ ? item_->GetisValid() : nullptr;
  if (!rule || !rule->HasExpression()) return;
  std::string reason;
  Ref<IOCLAny> result = rule->Evaluate(CreateObservation(), {}, CreateObservation());
  if (TriState(result) == TOCLBool::oclFalse) {
    if (Ref<IOCLAnnotatedBoolean> a = Supports<IOCLAnnotatedBoolean>(result)) reason = a->GetReasonText();
    AddError(Errors, reason.empty() ? rule->GetExpressionText() : reason, 2);
  }
}

void TArchetypeData::VisibilityChanged() {}

Ref<IOCLObservation> TArchetypeData::CreateObservation() { return MakeRef<TDataObjectObservation>(this); }

Ref<IOCLAny> TArchetypeData::GetValue() { return GetGelloGlobals()->Null(); }

void TArchetypeData::MarkModified() {
  modified_ = true;
  PublishChange();
}

void TArchetypeData::FireEvent(const std::string& Command, int32_t Value) {
  if (OnCommand) OnCommand(*this, Command, Value);
}

void TArchetypeData::LoadFromNode(TArchetypeNode& Node) {
  TBusyScope busy(*this);
  // A placeholder node leaves the object unloaded and its date as it was.
  loaded_ = !Node.IsPlaceholder();
  if (!loaded_) return;
  std::string date;
  if (SameText(Node.GetSegmentName(), "OBX")) {
    date = Node.GetOBX()->GetDate_Of_Observation();
  } else if (Ref<IOBR> obr = Supports<IOBR>(Node.GetSegment())) {
    date = obr->GetObservation_Date();
  } else {
    return;
  }
  if (date != observationDate_) observationDate_ = date;
}

void TArchetypeData::SetFromObservation(const Ref<IOCLObservation>&) {}

// The call climbs to the root, so each ancestor ends up pointing to the branch that holds the
// active object. Classes that override it also clear the tools of the tree.
void TArchetypeData::SetActiveChild(TArchetypeData* Child) {
  activeChild_ = Child;
  if (parent_) parent_->SetActiveChild(this);
}

void TArchetypeData::ReadOBX(const Ref<IOBX>&) {}
void TArchetypeData::SetFromValue(const Ref<IOCLAny>&) {}
void TArchetypeData::WriteOBX(const Ref<IOBX>&) {}
void TArchetypeData::SetSegment(const std::string&, const Ref<IInterface>&) {}

TArchetypeData* TArchetypeData::AddChild(const std::string& ClassName) {
  // A limit over the whole tree of the controller, so a definition that unfolds too far ends in an
  // error and not in exhausted memory.
  if (controller_ && controller_->ObjectCount >= TArchetypeController::kMaxObjects)
    throw std::runtime_error("The archetype makes more than " + std::to_string(TArchetypeController::kMaxObjects) +
                             " data objects");
  std::unique_ptr<TArchetypeData> child(CreateDataObject(ClassName));
  // Counted here and given back by the destructor, which knows from the parent set in Create that
  // the object was counted.
  if (controller_) ++controller_->ObjectCount;
  child->Create(this, controller_);
  child->depth_ = depth_ + 1;
  children_.push_back(std::move(child));
  TArchetypeData* added = children_.back().get();
  const std::string n = std::to_string(children_.size());
  // The root adds no number of its own: its first child has the path "1", and the third child of
  // that one has "1.3".
  added->path_ = parent_ ? path_ + "." + n : n;
  return added;
}

std::string TArchetypeData::ChildPath(const std::string& Prefix, int32_t Index) {
  // Indexes count from 0 and paths from 1: prefix "2" with index 0 gives "2.1", and an empty
  // prefix gives "1".
  return Prefix.empty() ? std::to_string(Index + 1) : Prefix + "." + std::to_string(Index + 1);
}

void TArchetypeData::WriteChildren(IHL7ResultBuilder& Writer, const std::string& SubID) {
  // The position goes into the sub-ID whether or not the siblings before it have a value. With
  // children 0 and 2 filled under "1", the sub-IDs are "1.1" and "1.3", which keeps the place in
  // the definition readable.
  for (int32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->WriteResult(Writer, ChildPath(SubID, i));
}

void TArchetypeData::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  // An object without a value ends the writing of its whole subtree.
  if (!HasValue()) return;
  // The own segment comes before those of the children, so a header stands in front of what it
  // heads.
  WriteOwnValue(Writer, SubID);
  Writer.GetLines().push_back(SubID + ": " + ClassName());
  WriteChildren(Writer, SubID);
}

// Bind filled the term for SNOMED-CT in English; this does it again for the writer's settings, by
// AT code or by LOINC. The new term stays in place after the writing.
void TArchetypeData::RefillTerm(IHL7ResultBuilder& Writer, bool ByATCode) {
  if (!item_) return;
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  if (ByATCode)
    item_->TermAsCE(ce, Writer.GetOntology(), Writer.GetLanguage());
  else
    item_->TermAsLOINCCE(ce, Writer.GetOntology(), Writer.GetLanguage());
  term_ = ce;
}

// No result leaves the value alone. An observation and a plain value take different routes, and a
// class that overrides neither ignores both.
void TArchetypeData::ApplyRuleResult(const Ref<IOCLAny>& Result) {
  if (!Result) return;
  if (Ref<IOCLObservation> obs = Supports<IOCLObservation>(Result))
    SetFromObservation(obs);
  else
    SetFromValue(Result);
}

void TArchetypeData::ArchetypeChanged(TArchetypeData* Sender, const Ref<IOCLObservation>& Observation) {
  // The sender is left out so that a change does not come back to its origin. The busy test ends
  // cycles, since an object already taking part in a pass is not entered a second time.
  if (!item_ || Sender == this || busy_) return;
  TBusyScope busy(*this);
  // An item of level 3 under a configured level of 2 is hidden, and neither its rules nor its
  // children are visited.
  if (item_->GetLevelOfDetail() > 0 && ConfiguredLevelOfDetail() < item_->GetLevelOfDetail()) {
    visible_ = false;
    return;
  }
  if (TConstraint* rule = item_->GetisVisible(); rule && rule->HasExpression()) {
    try {
      const bool was = visible_;
      // An unknown answer keeps the visibility as it is. The recalculate command differs here and
      // goes back to the starting state.
      const TOCLBool answer = TriState(rule->Evaluate(Observation, {}, CreateObservation()));
      if (answer == TOCLBool::oclTrue) visible_ = true;
      if (answer == TOCLBool::oclFalse) visible_ = false;
      if (was != visible_) VisibilityChanged();
    } catch (const std::exception& e) {
      // A failing rule is logged and the pass goes on, so one bad expression does not stop the
      // rest of the tree.
      DataLog("Error in isVisible update", ClassName());
      DataLogException(e);
    }
  }
  // Comes after the visibility rule, so an object that has just been shown is calculated in the
  // same pass and a hidden one is not.
  if (TConstraint* rule = item_->GetisCalculated(); rule && rule->HasExpression() && visible_) {
    DataLog("Executing calculated GELLO for " + ClassName() + " (" + term_->GetText() + ")",
            JoinLines(RuleLines(rule)));
    try {
      ApplyRuleResult(rule->Evaluate(Observation, {}, {}));
    } catch (const std::exception& e) {
      DataLog("Error in calculated gello", JoinLines(RuleLines(rule)));
      DataLogException(e);
    }
  }
  // Below an entry root the rules see the observation of that entry and not the one handed in from
  // above.
  const Ref<IOCLObservation> down = IsEntryRoot() ? CreateObservation() : Observation;
  for (int32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->ArchetypeChanged(Sender, down);
  // The parent gets this object as the sender and runs a pass of its own. When the current pass
  // came down from that parent, it is still busy and returns at once.
  if (bubbleUp_ && parent_) {
    if (Ref<IOCLObservation> root = FindRootObservation()) {
      parent_->ArchetypeChanged(this, root);
      GetController().Changed = true;
    }
  }
}

TArchetypeData* TArchetypeData::FindRootObservationObject() {
  if (!parent_) return nullptr;
  // A direct child of the host is the root of its observation whatever its name is.
  if (dynamic_cast<TArchetypeContainerHost*>(parent_)) return this;
  // The search begins at the parent, so an entry root nested in another entry is assigned to the
  // outer one.
  for (TArchetypeData* p = parent_; p; p = p->parent_)
    if (p->IsEntryRoot()) return p;
  return nullptr;
}

Ref<IOCLObservation> TArchetypeData::FindRootObservation() {
  TArchetypeData* found = FindRootObservationObject();
  return found ? found->CreateObservation() : Ref<IOCLObservation>();
}

bool TArchetypeData::IsEntryRoot() const {
  // Either the local code or one of the names below is enough. An object without an item, such as
  // a host, is no entry root.
  if (!item_) return false;
  if (item_->GetLocalCode() == "at0000") return true;
  const std::string& n = item_->GetOpenEHRName();
  return n == "OBSERVATION" || n == "FRAGMENT" || n == "ENTRY" || n == "EVALUATION" || n == "SECTION" ||
         n == "INSTRUCTION" || n == "COMPOSITION";
}

// Collects the ancestors upwards and writes them from the top down, without the host and the
// topmost object. A coded item adds its code in brackets and another its name after a slash, so
// at0004 in an uncoded "items" group of entry at0000 gives "[at0000]/items[at0004]".
std::string TArchetypeData::ArchetypePath() const {
  std::vector<const TArchetypeData*> ancestors;
  for (const TArchetypeData* p = parent_; p && !dynamic_cast<const TArchetypeContainerHost*>(p); p = p->parent_) {
    if (!p->parent_) break;  // the root
    ancestors.push_back(p);
  }
  std::string out;
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    const TDataItem* item = (*it)->item_;
    Assert(item != nullptr);
    out += item->GetLocalCode().empty() ? "/" + item->GetOpenEHRName() : "[" + item->GetLocalCode() + "]";
  }
  if (item_) out += item_->GetLocalCode().empty() ? "/" + item_->GetOpenEHRName() : "[" + item_->GetLocalCode() + "]";
  return out;
}

// Uses up one part per level and ends where none is left: the parts 2 and 1 lead to the first
// child of the second child. The caller's deque is emptied on the way.
TArchetypeData* TArchetypeData::FindByPath(std::deque<std::string>& Parts) {
  if (Parts.empty()) return this;
  DataLog("Path " + CommaText(Parts) + " on " + ClassName() + " found", "");
  const int32_t n = PathPosition(Parts.front(), GetChildCount());
  Parts.pop_front();
  return GetChild(n - 1)->FindByPath(Parts);
}

void TArchetypeData::Command(int32_t Kind, const std::string& Text, int32_t Value, const std::string& Path,
                             TebErrors* Errors) {
  switch (Kind) {
    case kCmdValidate:
      // Validate walks the subtree itself.
      Validate(Errors);
      return;
    case kCmdRecalculate: {
      TBusyScope busy(*this);
      Ref<IOCLObservation> root = FindRootObservation();
      if (item_ && root) {
        // Here the calculation comes before the visibility, and it also runs for a hidden object,
        // unlike in ArchetypeChanged.
        if (TConstraint* rule = item_->GetisCalculated(); rule && rule->HasExpression()) {
          try {
            ApplyRuleResult(rule->Evaluate(root, {}, {}));
          } catch (const std::exception& e) {
            DataLog("Error in Calculated update", ClassName());
            DataLogException(e);
          }
        }
        if (TConstraint* rule = item_->GetisVisible(); rule && rule->HasExpression()) {
          try {
            const TOCLBool answer = TriState(rule->Evaluate(root, {}, CreateObservation()));
            // Without a clear answer the object returns to the visibility that the definition
            // gives it at the start.
            visible_ = answer == TOCLBool::oclTrue    ? true
                       : answer == TOCLBool::oclFalse ? false
                                                      : item_->GetVisibleAtStart();
          } catch (const std::exception& e) {
            DataLog("Error in isVisible update", ClassName());
            DataLogException(e);
          }
        }
      }
      break;
    }
    case kCmdText:
      if (Text == "RESET_EDIT") loaded_ = false;
      break;
    case kCmdLevelOfDetail:
      // Level 0 means that the level of detail does not control this item, so its visibility stays
      // as it was.
      if (item_ && item_->GetLevelOfDetail() > 0) visible_ = Value >= item_->GetLevelOfDetail();
      // The initial value is set while the object is still busy and is therefore not published.
      // Ending the busy state first would send an update for each default value.
      RunInitialize();
      busy_ = false;
      break;
    default:
      break;
  }
  for (int32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->Command(Kind, Text, Value, ChildPath(Path, i), Errors);
}

void TArchetypeData::Bind(TDataElement* Element) {
  Assert(Element != nullptr);
  item_ = Element;
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  // These are the default settings; WriteResult refills the term when the writer asks for others.
  Element->TermAsCE(ce, "SNOMED-CT", "en");
  term_ = ce;
  visible_ = Element->GetVisibleAtStart();
}

void TArchetypeData::BindItem(TDataGroup* Group) {
  Assert(Group != nullptr);
  // A reference that leads back to a group above would build for ever.
  for (TArchetypeData* p = parent_; p; p = p->parent_)
    if (p->item_ == Group)
      throw std::runtime_error("The definition refers back into group \"" + Group->GetOpenEHRName() + "\"");
  item_ = Group;
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  Group->TermAsCE(ce, "SNOMED-CT", "en");
  term_ = ce;
  visible_ = Group->GetVisibleAtStart();
}

void TArchetypeData::LoadSubtree(TArchetypeNode& Node) {
  // Comes before the walk below, because repeaters make their instances in LoadFromNode and must
  // have them before the children are matched.
  LoadFromNode(Node);
  // What was just read is the stored state, so it does not count as a modification.
  modified_ = false;
  for (int32_t i = 0; i < Node.GetChildCount(); ++i) {
    // Nodes and children are paired by position. A surplus node is logged and dropped, and a
    // surplus child keeps what it has.
    if (i < GetChildCount())
      GetChild(i)->LoadSubtree(*Node.GetChild(i));
    else
      DataLog(ClassName() + "cound not process node " + std::to_string(i) + "for nodeID: ",
              Node.GetChild(i)->GetKey());
  }
}

void TArchetypeData::Validate(TebErrors* Errors) {
  // A hidden object is not validated, and nothing below it either.
  if (!Errors || !visible_) return;
  // The root and the hosts have no item of their own; they only pass the
  // list on.
  if (item_) {
    // Comparing the sizes shows whether the own rule added a finding; the children are walked
    // after that and mark themselves.
    const size_t before = Errors->Items.size();
    ValidateQuiet(*Errors);
    if (Errors->Items.size() != before) hasError_ = true;
  }
  for (int32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->Validate(Errors);
}

// --- root

void TRootArchetypeData::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  Writer.GetLines().push_back(SubID + ": " + ClassName());
  // Each child gets an empty sub-ID, so the numbering starts again at "1" inside every one of
  // them.
  for (int32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->WriteResult(Writer, "");
}

// --- groups

TDataGroup* TDataGroupBaseObject::Group() const {
  // Null as well when a group object has been bound to an element, as the coded text object does
  // with its first item.
  return item_ && !item_->IsElement() ? static_cast<TDataGroup*>(item_) : nullptr;
}

bool TDataGroupBaseObject::HasValue() {
  for (int32_t i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->HasValue()) return true;
  return false;
}

// Counts direct children; a filled subgroup is one value however much it holds.
int32_t TDataGroupBaseObject::ValueCount() {
  int32_t n = 0;
  for (int32_t i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->HasValue()) ++n;
  return n;
}

// Tells a group with clinical meaning from one that merely gives structure. A coded "Blood
// pressure" is significant; a term that starts with "tree", contains "structure" or contains an at
// sign is not, and neither is a group without a local code.
bool TDataGroupBaseObject::IsSignificantGroup() const {
  TDataGroup* group = Group();
  if (!group) return true;
  if (group->GetStructural() || group->GetLocalCode().empty()) return false;
  const std::string text = AsciiLower(Trim(group->GetTerm()));
  return text.find('@') == std::string::npos && text.rfind("tree", 0) != 0 &&
         text.find("structure") == std::string::npos;
}

void TDataGroupBaseObject::BindItem(TDataGroup* Group) {
  TArchetypeData::BindItem(Group);
  bubbleUp_ = Group->GetBubbleEventsUp();
}

void TDataGroupBaseObject::Validate(TebErrors* Errors) {
  if (!Errors || !visible_) return;
  const size_t before = Errors->Items.size();
  TArchetypeData::Validate(Errors);
  TDataGroup* group = Group();
  if (group) {
    const int32_t count = ValueCount();
    const std::string display = CEToDisplayText(term_, false, false);
    if (group->GetCardinalityLow() > 0 && count == 0)
      AddError(*Errors,
               (!term_->GetIdentifier().empty() ? display : ClassName() + ":" + group->GetOpenEHRName()) +
                   " must have values",
               2);
    // The counts are those of the direct children: with an upper bound of 1, two filled children
    // make a finding.
    if (count > group->GetCardinalityHigh())
      AddError(*Errors,
               (display.empty() ? ClassName() + " : " + group->GetOpenEHRName() : display) +
                   " has too many values allows " + std::to_string(group->GetCardinalityHigh()) + " has " +
                   std::to_string(count),
               2);
  }
  // The size was taken before the children were validated, so a finding deeper down marks this
  // group too.
  if (Errors->Items.size() != before) hasError_ = true;
}

void TDataGroupBaseObject::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (Writer.GetLanguage() != "en" || Writer.GetOntology() != "SNOMED-CT") RefillTerm(Writer, true);
  TArchetypeData::WriteResult(Writer, SubID);
}

void TGenericGroupArchetypeData::BindItem(TDataGroup* Group) {
  TDataGroupBaseObject::BindItem(Group);
  // Binds recursively, since adding a subgroup builds its own children in turn. The check for
  // loops in the base method is what ends a definition that refers back to itself.
  for (int32_t i = 0; i < Group->ItemCount(); ++i) AddItemObject(*this, Group->GetItem(i));
  visible_ = Group->GetVisibleAtStart();
}

namespace {

// The group's term in the writer's terminology and language.
Ref<IHL7CE> GroupTerm(TDataItem& item, IHL7ResultBuilder& writer) {
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  item.TermAsCE(ce, writer.GetOntology(), writer.GetLanguage());
  return ce;
}

Ref<IOBX> NewHeaderOBX(IHL7ResultBuilder& writer, const std::string& subID) {
  Ref<IOBX> obx = writer.GetModel().AddOBX();
  obx->SetObservation_SubID(subID);
  return obx;
}

std::string ArchetypeCode(TDataItem& item, IHL7ResultBuilder& writer) {
  return writer.GetUseArchetypeHash() ? item.GetArchetypeHashCode() : item.GetArchetypeID();
}

}  // namespace

void TSectionHeaderArchetypeData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  TDataGroup* group = Group();
  if (!group || !HasValue()) return;
  // The entry group writes the identity of the archetype in place of an ordinary header, as a
  // pointer (RP) or as a coded value (CE), depending on the writer.
  if (EntryGroup) {
    Ref<IOBX> obx = NewHeaderOBX(Writer, SubID);
    if (Writer.GetUseRPSegment()) {
      obx->SetObservation_Identifier(MakeRef<TDefaultCE>("ENTRY", "", "EN 13606"));
      obx->SetValue_Type("RP");
      // The value type was set just before, and the pointer object looked for here goes by it.
      if (Ref<IHL7RP> rp = Supports<IHL7RP>(FirstValue(obx))) {
        rp->SetPointer(group->GetArchetypeID());
        Ref<IHL7HD> app = rp->GetApplicationID();
        app->SetNameSpaceID(group->GetEnglishTerm());
        app->SetUniversalID(group->GetArchetypeHashCode());
        app->SetUniversalIDType("L");
        rp->SetTypeOfData("TX");
        rp->SetSubType("Octet-stream");
      }
    } else {
      Ref<IHL7CE> id = MakeRef<TDefaultCE>();
      Writer.NextObservationID(id);
      id->SetAlternateIdentifier("ARCHETYPE");
      id->SetNameOfAlternateCodingSystem("L");
      obx->SetObservation_Identifier(id);
      obx->SetValue_Type("CE");
      std::string org;
      // The namespace is optional in the header: if it cannot be had, the organisation stays empty
      // and the segment is written all the same.
      try {
        org = group->GetSubmissionNamespace();
      } catch (const std::exception&) {
      }
      SetFirstCE(obx, MakeRef<TDefaultCE>(ArchetypeCode(*group, Writer), group->GetEnglishTerm(), org,
                                          group->GetOpenEHRName(), "", "OpenEHR"));
    }
    return;
  }
  // A group that merely gives structure has no header of its own outside the openEHR style. Its
  // children are still written and keep the longer sub-ID, so its level remains visible in the
  // numbers.
  if (!IsSignificantGroup() && Writer.GetHL7Style() != hsOpenEHR) return;
  Ref<IOBX> obx = NewHeaderOBX(Writer, SubID);
  Ref<IHL7CE> id = MakeRef<TDefaultCE>();
  Writer.NextObservationID(id);
  // With full paths the alternate identifier holds the path and the coding system names the
  // archetype; otherwise the two fields hold the kind of group and the standard.
  if (Writer.GetUseFullPath() && !group->GetArchetypeID().empty()) {
    id->SetAlternateIdentifier(ArchetypePath());
    id->SetNameOfAlternateCodingSystem(ArchetypeCode(*group, Writer));
  } else {
    id->SetAlternateIdentifier(group->GetOpenEHRName().empty() ? "CLUSTER" : group->GetOpenEHRName());
    id->SetNameOfAlternateCodingSystem("EN 13606");
  }
  obx->SetObservation_Identifier(id);
  obx->SetValue_Type("CE");
  SetFirstCE(obx, GroupTerm(*group, Writer));
}

void TRedundantData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  TDataGroup* group = Group();
  if (!group || !HasValue() || (!IsSignificantGroup() && Writer.GetHL7Style() != hsOpenEHR)) return;
  Ref<IOBX> obx = NewHeaderOBX(Writer, SubID);
  Ref<IHL7CE> id = MakeRef<TDefaultCE>();
  Writer.NextObservationID(id);
  id->SetAlternateIdentifier(Writer.GetUseFullPath() && !group->GetArchetypeID().empty() ? ArchetypePath()
                                                                                         : group->GetOpenEHRName());
  id->SetNameOfAlternateCodingSystem("EN 13606");
  obx->SetObservation_Identifier(id);
  // Without a local code there is no term to send, so the segment gets a type and no value.
  if (group->GetLocalCode().empty()) {
    obx->SetValue_Type("ST");
  } else {
    obx->SetValue_Type("CE");
    SetFirstCE(obx, GroupTerm(*group, Writer));
  }
}

void TEVENTArchetypeData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  TDataGroup* group = Group();
  // A structural event writes no header unless the style is openEHR; the children follow in either
  // case.
  if (!group || (Writer.GetHL7Style() != hsOpenEHR && group->GetStructural())) return;
  Ref<IOBX> obx = NewHeaderOBX(Writer, SubID);
  Ref<IHL7CE> id = MakeRef<TDefaultCE>();
  Writer.NextObservationID(id);
  id->SetAlternateIdentifier("EVENT");
  id->SetNameOfAlternateCodingSystem("EN 13606");
  obx->SetObservation_Identifier(id);
  if (!group->GetLocalCode().empty()) {
    obx->SetValue_Type("CE");
    SetFirstCE(obx, GroupTerm(*group, Writer));
  } else {
    obx->SetValue_Type("ST");
  }
}

// --- events

void TEventsArchetypeData::BindItem(TDataGroup* Group) {
  // No instance is made here. The method lists the events that can occur, and MakeInstance builds
  // one when it is asked for.
  TDataGroupBaseObject::BindItem(Group);
  for (int32_t i = 0; i < Group->ItemCount(); ++i) {
    TDataItem* item = Group->GetItem(i) ? Group->GetItem(i)->Resolve() : nullptr;
    // Elements and items that do not resolve are left out, so the numbers used in paths are
    // positions in this list and not in the definition.
    if (!item || item->IsElement()) continue;
    EventList.push_back({item->GetEnglishTerm(), static_cast<TDataGroup*>(item)});
  }
  if (!EventList.empty()) CurrentEvent = 0;
}

int32_t TEventsArchetypeData::EventIndexOf(const TArchetypeData& Child) const {
  // Compared by the address of the definition's group, which works because both sides hold the
  // resolved item.
  for (size_t i = 0; i < EventList.size(); ++i)
    if (EventList[i].Group == Child.GetItem()) return static_cast<int32_t>(i);
  return -1;
}

TArchetypeData* TEventsArchetypeData::MakeInstance(int32_t Index) {
  TDataGroup* group =
      Index >= 0 && Index < static_cast<int32_t>(EventList.size()) ? EventList[static_cast<size_t>(Index)].Group : nullptr;
  Assert(group != nullptr, "Datagroup is undefined");
  // Counted before the new instance joins the children, so 0 means that this is the first one.
  int32_t existing = 0;
  for (int32_t i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->GetItem() == group) ++existing;
  TArchetypeData* instance = AddChild(DataClassForGroup(*group));
  instance->BindItem(group);
  SetActiveChild(instance);
  // The first instance follows the starting visibility of the definition. A further one was asked
  // for, so it is shown.
  if (existing > 0) instance->SetVisible(true);
  // Ends the busy state of the new subtree and runs its initial rules; without this the instance
  // would not publish its changes.
  instance->Command(kCmdLevelOfDetail, "", ConfiguredLevelOfDetail(), instance->GetPath());
  return instance;
}

TArchetypeData* TEventsArchetypeData::FindByPath(std::deque<std::string>& Parts) {
  if (Parts.empty()) return this;
  DataLog("Path " + CommaText(Parts) + " on " + ClassName() + " found", "");
  // An event takes two parts of the path, its number in the list and then the number of the
  // instance. "2.3" means the third instance of the second event, and a missing second part means
  // the first instance.
  const int32_t n = PathPosition(Parts.front(), static_cast<int32_t>(EventList.size()));
  Parts.pop_front();
  int32_t k = 1;
  if (!Parts.empty()) {
    // Instances beyond those there are made on demand, one at a time.
    k = PathPosition(Parts.front(), INT32_MAX);
    Parts.pop_front();
  }
  TDataGroup* group = EventList[static_cast<size_t>(n - 1)].Group;
  int32_t seen = 0;
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    if (GetChild(i)->GetItem() != group) continue;
    if (++seen == k) return GetChild(i)->FindByPath(Parts);
  }
  return MakeInstance(n - 1)->FindByPath(Parts);
}

void TEventsArchetypeData::LoadFromNode(TArchetypeNode& Node) {
  TArchetypeData::LoadFromNode(Node);
  TBusyScope busy(*this);
  for (int32_t i = 0; i < Node.GetChildCount(); ++i) {
    if (i >= static_cast<int32_t>(EventList.size())) {
      DataLog(ClassName() + "cound not process node " + std::to_string(i) + "for nodeID: ",
              Node.GetChild(i)->GetKey());
      continue;
    }
    TArchetypeNode& child = *Node.GetChild(i);
    // The node of an event that occurs once is the instance itself. A repeating event has one more
    // level, with a child node per instance, just as WriteResult numbers them.
    if (EventList[static_cast<size_t>(i)].Group->GetOccurrencesHigh() < 2) {
      MakeInstance(i)->LoadSubtree(child);
    } else {
      for (int32_t j = 0; j < child.GetChildCount(); ++j) MakeInstance(i)->LoadSubtree(*child.GetChild(j));
    }
  }
}

namespace {

void ClearTools(TArchetypeData& from) {
  // The command starts at the top, because the tools to be cleared may belong to any other branch.
  TArchetypeData* top = &from;
  while (top->GetParent()) top = top->GetParent();
  top->Command(kCmdText, "CLEAR_TOOLS", 0, top->GetPath());
}

}  // namespace

void TEventsArchetypeData::SetActiveChild(TArchetypeData* Child) {
  HasActiveChild = Child != nullptr;
  // Cleared before the new active child is announced, or the tools shown for it would go as well.
  ClearTools(*this);
  TArchetypeData::SetActiveChild(Child);
}

void TEventsArchetypeData::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (Writer.GetLanguage() != "en" || Writer.GetOntology() != "SNOMED-CT") RefillTerm(Writer, true);
  if (!HasValue()) return;
  WriteOwnValue(Writer, SubID);
  Writer.GetLines().push_back(SubID + ": " + ClassName());
  TStringInstanceCounter counter;
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    TArchetypeData* child = GetChild(i);
    if (!child->HasValue()) continue;
    const int32_t a = EventIndexOf(*child);
    // The number in the sub-ID comes from the event list, so a child that is not in it could not
    // be addressed.
    Assert(a >= 0, "Did not find event in list");
    TDataGroup* group = EventList[static_cast<size_t>(a)].Group;
    if (group->GetOccurrencesHigh() < 2) {
      child->WriteResult(Writer, ChildPath(SubID, a));
    } else {
      // Instances are counted per local code. Under sub-ID "1", a single second event is written
      // as "1.2", and the second instance of a repeating one as "1.2.2". Instances without a value
      // are skipped before the count and use up no number.
      const int32_t m = counter.CountText(group->GetLocalCode());
      child->WriteResult(Writer, ChildPath(ChildPath(SubID, a), m - 1));
    }
  }
}

// --- group repeater

void TGenericGroupRepeaterData::BindItem(TDataGroup* Group) {
  TDataGroupBaseObject::BindItem(Group);
  // A repeater begins with one instance, so there is something to fill in.
  MakeInstance();
}

TArchetypeData* TGenericGroupRepeaterData::MakeInstance() {
  TDataGroup* group = Group();
  Assert(group && group->ItemCount() > 0, "A repeat with no children");
  // The first item of the group is the pattern that is repeated; MakeInstance uses no other.
  TDataItem* item = group->GetItem(0) ? group->GetItem(0)->Resolve() : nullptr;
  Assert(item != nullptr);
  const bool later = GetChildCount() > 0;
  TArchetypeData* instance = nullptr;
  if (item->IsElement()) {
    auto* element = static_cast<TDataElement*>(item);
    instance = AddChild(DataClassForElement(*element, "TGenericGroupRepeaterData"));
    instance->Bind(element);
    if (later) instance->SetVisible(true);
  } else {
    auto* sub = static_cast<TDataGroup*>(item);
    instance = AddChild(DataClassForGroup(*sub));
    instance->BindItem(sub);
  }
  SetActiveChild(instance);
  // An instance made after the tree was built would otherwise stay busy and
  // never publish its changes.
  if (!busy_ || loaded_) instance->Command(kCmdLevelOfDetail, "", ConfiguredLevelOfDetail(), instance->GetPath());
  return instance;
}

namespace {

// A node with child nodes replaces every instance by one per child node;
// one without keeps them.
template <class TRepeater>
void ReloadInstances(TRepeater& repeater, TArchetypeNode& node) {
  if (node.GetChildCount() == 0) return;
  while (repeater.GetChildCount() > 0) repeater.RemoveChild(repeater.GetChild(repeater.GetChildCount() - 1));
  for (int32_t i = 0; i < node.GetChildCount(); ++i) repeater.MakeInstance()->LoadSubtree(*node.GetChild(i));
}

}  // namespace

void TGenericGroupRepeaterData::LoadFromNode(TArchetypeNode& Node) {
  // Must come first: it marks the object as loaded, and that makes MakeInstance end the busy state
  // of the instances created next.
  TArchetypeData::LoadFromNode(Node);
  ReloadInstances(*this, Node);
}

void TGenericGroupRepeaterData::SetActiveChild(TArchetypeData* Child) {
  HasActiveChild = Child != nullptr;
  ClearTools(*this);
  TArchetypeData::SetActiveChild(Child);
}

// --- container host

TArchetypeContainerHost::TArchetypeContainerHost() : model_(std::make_unique<THL7EditingModel>()) {
  model_->NewResult();
}

TArchetypeContainerHost::~TArchetypeContainerHost() {
  // The children go first: they may still speak to the host.
  children_.clear();
}

void TArchetypeContainerHost::BuildFrom(TArchetype& Archetype) {
  // Kept as a plain pointer, and the objects keep pointers to the definition's items too, so the
  // archetype must outlive this tree.
  archetype_ = &Archetype;
  TDataGroup* root = Archetype.GetDefinition()->GetRootGroup();
  for (int32_t i = 0; i < root->ItemCount(); ++i) {
    TArchetypeData* child = AddItemObject(*this, root->GetItem(i));
    // The first item, when it is a group, is the entry. Loading looks for this mark, and so does
    // the writing of the archetype's header.
    if (i == 0)
      if (auto* group = dynamic_cast<TDataGroupData*>(child)) group->EntryGroup = true;
  }
}

TDataGroupData* TArchetypeContainerHost::GetEntryGroup() const {
  // Searched from the end, so the entry added last is found when there are several.
  for (int32_t i = GetChildCount() - 1; i >= 0; --i)
    if (auto* group = dynamic_cast<TDataGroupData*>(GetChild(i)); group && group->EntryGroup) return group;
  return nullptr;
}

void TArchetypeContainerHost::LoadFromNode(TArchetypeNode& Node) {
  TArchetypeData::LoadFromNode(Node);
  // The service ID of the OBR becomes the term of the host. It is copied field by field into the
  // existing term.
  if (SameText(Node.GetSegmentName(), "OBR"))
    if (Ref<IOBR> obr = Supports<IOBR>(Node.GetSegment())) AssignCE(obr->GetUniversal_Service_ID(), term_);
}

// The host takes up no level of the node tree; the whole node goes to the entry group.
void TArchetypeContainerHost::LoadSubtree(TArchetypeNode& Node) {
  TDataGroupData* entry = GetEntryGroup();
  if (!entry) throw std::runtime_error("Failed to find a root node");
  entry->LoadSubtree(Node);
}

void TArchetypeContainerHost::SetSegment(const std::string& Name, const Ref<IInterface>& Segment) {
  if (SameText(Name, "OBR"))
    model_->SetOBR(As<IOBR>(Segment));
  else if (SameText(Name, "PV1"))
    model_->SetPV1(As<IPV1>(Segment));
  else if (SameText(Name, "ORC"))
    model_->SetORC(As<IORC>(Segment));
  else if (SameText(Name, "PID"))
    model_->SetPID(As<IPID>(Segment));
  // Runs for a name that is not in the list above as well.
  model_->Load();
}

void TArchetypeContainerHost::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  // Hands the message segments over ahead of the children, whose OBX segments go into the same
  // model afterwards.
  THL7EditingModelBase& out = Writer.GetModel();
  out.SetOBR(model_->GetOBR());
  out.SetPV1(model_->GetPV1());
  out.SetORC(model_->GetORC());
  out.SetPID(model_->GetPID());
  Writer.GetLines().push_back(SubID + ": " + ClassName());
}

void TArchetypeContainerHost::LoadFromObservation(const Ref<IOCLObservation>& Observation, bool ResetEdit) {
  Ref<IOCLString> id = Observation ? Observation->GetArchetypeId() : Ref<IOCLString>();
  const std::string archetypeID = id ? id->GetValue() : std::string();
  TDataGroupData* found = nullptr;
  // The latest entry with the same archetype ID is taken. When there is none, the observation is
  // ignored without an error.
  for (int32_t i = GetChildCount() - 1; i >= 0 && !found; --i) {
    auto* group = dynamic_cast<TDataGroupData*>(GetChild(i));
    if (group && group->EntryGroup && group->GetItem() && SameText(group->GetItem()->GetArchetypeID(), archetypeID))
      found = group;
  }
  if (!found) return;
  auto reader = MakeRef<TObservationReader>(Observation);
  found->LoadSubtree(*reader->GetNode(0));
  // Clears the loaded mark in the entry, so the values count as new and not as read for editing.
  if (ResetEdit) found->Command(kCmdText, "RESET_EDIT", 0, found->GetPath());
}

// --- CODED_TEXT group

TCodedTextArchetypeData::TCodedTextArchetypeData() : Value(MakeRef<TDefaultCE>()) {}

void TCodedTextArchetypeData::BindItem(TDataGroup* Group) {
  TDataGroupBaseObject::BindItem(Group);
  TDataItem* first = Group->ItemCount() > 0 && Group->GetItem(0) ? Group->GetItem(0)->Resolve() : nullptr;
  if (first && first->IsElement()) {
    auto* element = static_cast<TDataElement*>(first);
    // From here the object is bound to the element inside the group: Element answers it and Group
    // answers null. The term is still the one of the group.
    item_ = element;
    if (auto* ref = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType())) {
      Choices.clear();
      // The adapter writes into Choices directly, so the codes are there when the call returns.
      element->CodesAsCEs(ref->GetChoices().Items(), MakeRef<TCEVectorList>(Choices), "SNOMED-CT", "en");
    }
  }
}

// A selection without a code does not count, nor does a code that is not selected.
bool TCodedTextArchetypeData::HasValue() { return Selected != -1 && !Value->GetIdentifier().empty(); }

void TCodedTextArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("CE");
  SetFirstCE(OBX, Value);
}

void TCodedTextArchetypeData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (!HasValue()) return;
  Ref<IOBX> obx = Writer.GetModel().AddOBX();
  obx->SetObservation_SubID(SubID);
  WriteOBX(obx);
}

// --- elements

void TDataElementObject::RunInitialize() {
  TDataElement* element = Element();
  // A hidden element waits: VisibilityChanged calls this method again once the element is shown.
  if (!element || !visible_ || Initialized) return;
  TConstraint* rule = element->GetOnInitialize();
  if (!rule || !rule->HasExpression()) return;
  try {
    Ref<IOCLAny> result = rule->Evaluate(CreateObservation(), {}, {});
    if (result) {
      ApplyRuleResult(result);
      // Marked after a result has been applied. A rule that fails or gives nothing is therefore
      // tried again at the next call.
      Initialized = true;
    }
  } catch (const std::exception& e) {
    DataLog("Exception with Gello initialization", JoinLines(RuleLines(rule)));
    DataLogException(e);
  }
}

void TDataElementObject::VisibilityChanged() {
  if (visible_) RunInitialize();
}

void TDataElementObject::SetFromObservation(const Ref<IOCLObservation>& Observation) {
  if (!Observation) return;
  if (Ref<IOBX> obx = Observation->GetOBX()) ReadOBX(obx);
}

void TDataElementObject::LoadFromNode(TArchetypeNode& Node) {
  TArchetypeData::LoadFromNode(Node);
  // The scope in the base method has already ended, and reading the OBX must not publish either.
  TBusyScope busy(*this);
  if (SameText(Node.GetSegmentName(), "OBX")) ReadOBX(Node.GetOBX());
}

void TDataElementObject::Validate(TebErrors* Errors) {
  if (!Errors || !item_ || !visible_) return;
  const size_t before = Errors->Items.size();
  TArchetypeData::Validate(Errors);
  TDataElement* element = Element();
  // An assumed value satisfies the demand for a value, so a required element that has one makes no
  // finding when it is empty.
  if (element && element->GetOccurrencesLow() > 0 && !HasValue() && element->GetAssumedValue().empty()) {
    AddError(*Errors,
             (!element->GetLocalCode().empty() ? CEToDisplayText(term_, false, false)
                                               : ClassName() + " : " + element->GetLocalCode()) +
                 " must have a value",
             2);
  }
  if (Errors->Items.size() != before) hasError_ = true;
}

void TDataElementObject::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  // The term bound at the start fits one setting: English, SNOMED-CT and AT codes. Any other
  // combination needs a new term before the segment is written.
  if (item_ && (Writer.GetLanguage() != "en" || Writer.GetOntology() != "SNOMED-CT" || !Writer.GetUseATCodes()))
    RefillTerm(Writer, Writer.GetUseATCodes());
  TArchetypeData::WriteResult(Writer, SubID);
}

void TDataElementObject::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (!WritesValue()) return;
  Ref<IOBX> obx = Writer.GetModel().AddOBX();
  obx->SetObservation_SubID(SubID);
  WriteOBX(obx);
  // Comes after WriteOBX, which sets the identifier that is changed here.
  if (Writer.GetUseFullPath() && item_ && !item_->GetArchetypeID().empty())
    obx->GetObservation_Identifier()->SetAlternateIdentifier(ArchetypePath());
}

void TDataElementObject::WriteCommon(const Ref<IOBX>& OBX) {
  OBX->SetObservation_Identifier(term_);
  // Starts the segment without an abnormal flag, whatever it held before.
  ClearFirstFlag(OBX);
  OBX->SetObserv_Results_Status(ResultStatus());
}

// String

bool TStringArchetypeData::HasValue() { return !Trim(Value).empty(); }
Ref<IOCLAny> TStringArchetypeData::GetValue() { return NewOCLString(Value); }

void TStringArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  const std::string type = ValueTypeReadAs(OBX->GetValue_Type());
  if (type != "FT" && type != "ST") return;
  // A plain string keeps no highlighting: the codes 2 and 3 that "\H\" and
  // "\N\" read as would reach the rules.
  Value = FirstValueText(OBX);
  std::erase_if(Value, [](char c) { return c == '\x02' || c == '\x03'; });
}

// Text is taken as it is, and a number in its text form. Any other kind of value leaves the old
// text in place.
void TStringArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  if (IOCLString* s = StringOf(V))
    Value = s->GetValue();
  else if (RealOf(V))
    Value = V->AsString();
}

void TStringArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  WriteCommon(OBX);
  OBX->SetValue_Type("ST");
  SetFirstValueText(OBX, Value);
}

// Free text

bool TFreeTextArchetypeData::HasValue() { return !Trim(Value).empty(); }
Ref<IOCLAny> TFreeTextArchetypeData::GetValue() { return NewOCLString(Value); }

void TFreeTextArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  const std::string type = ValueTypeReadAs(OBX->GetValue_Type());
  if (type == "FT" || type == "ST") Value = FirstValueText(OBX);
}

void TFreeTextArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  if (IOCLString* s = StringOf(V)) Value = s->GetValue();
}

void TFreeTextArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  WriteCommon(OBX);
  const std::string text = TrimTrailingLineBreaks(Value);
  TDataElement* element = Element();
  THL7Datatypes types = element && element->GetDomainDataType() ? element->GetDomainDataType()->GetHL7Datatypes()
                                                                 : THL7Datatypes{};
  const bool hasST = types.Contains(THL7Datatype::ST);
  const bool hasFT = types.Contains(THL7Datatype::FT);
  // FT goes out when the constraint does not allow ST, which includes an element without a
  // constraint. When both are allowed, one line goes as ST and "a\r\nb" as FT. When ST alone is
  // allowed it is used even for several lines.
  if (!hasST || (text.find("\r\n") != std::string::npos && hasFT)) {
    OBX->SetValue_Type("FT");
  } else {
    OBX->SetValue_Type("ST");
  }
  SetFirstValueText(OBX, text);
}

// Integer and real

Ref<IOCLAny> TINTArchetypeData::GetValue() {
  double v = 0;
  // "12" gives 12, while "12.5", "abc" and an empty text give 0. The bound of 9e15 stays within
  // the range where a double still holds every integer exactly.
  return NewOCLInteger(TryNumber(Value, v) && v == std::floor(v) && std::fabs(v) < 9e15 ? static_cast<int64_t>(v)
                                                                                       : 0);
}

void TINTArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  const std::string type = ValueTypeReadAs(OBX->GetValue_Type());
  if (type == "NM" || type == "ST") Value = FirstValueText(OBX);
}

// The order of the tests matters: a coded value with an ordinal gives its number before the value
// is tried as text. A real loses its fraction towards zero, so 2.9 becomes "2" and -2.9 becomes
// "-2"; the clamp keeps the cast within 64 bits.
void TINTArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  std::string ordinal;
  if (IOCLInteger* i = IntegerOf(V))
    Value = std::to_string(i->GetInt64Value());
  else if (OrdinalOf(V, ordinal))
    Value = ordinal;
  else if (IOCLString* s = StringOf(V))
    Value = s->GetValue();
  else if (IOCLReal* r = RealOf(V))
    Value = std::to_string(static_cast<int64_t>(std::trunc(std::clamp(r->GetValue(), -9e15, 9e15))));
}

void TINTArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  WriteCommon(OBX);
  OBX->SetValue_Type("NM");
  SetFirstValueText(OBX, Value);
}

bool TRealArchetypeData::HasValue() { return !Trim(Value).empty(); }

Ref<IOCLAny> TRealArchetypeData::GetValue() {
  double v = 0;
  // Text that is no number counts as 0 in the rules, while HasValue still goes by the text.
  return NewOCLReal(TryNumber(Value, v) ? v : 0);
}

void TRealArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  std::string ordinal;
  if (IOCLInteger* i = IntegerOf(V))
    Value = std::to_string(i->GetInt64Value());
  else if (RealOf(V))
    Value = V->AsString();
  else if (OrdinalOf(V, ordinal))
    Value = ordinal;
  else if (IOCLString* s = StringOf(V))
    Value = s->GetValue();
}

// Quantities

namespace {

// One unit of the last decimal place: 1, 0.1 or 0.01 for 0, 1 or 2 places, and 0.001 for any other
// number of places.
double StepOf(int32_t places) { return places == 0 ? 1 : places == 1 ? 0.1 : places == 2 ? 0.01 : 0.001; }

// The SN text parsed: comparator and first number (-1 when it does not
// convert).
void SNParts(const std::string& text, std::string& comparator, double& first) {
  auto sn = MakeRef<TDefaultSN>();
  // The whole text goes into the comparator and the parser splits it up in place, so "<5" comes
  // back as "<" with the first number 5.
  sn->SetComparator(text);
  first = -1;
  try {
    ParseSNValue(sn);
  } catch (const std::exception&) {
    comparator.clear();
    return;
  }
  comparator = sn->GetComparator();
  if (!TryNumber(sn->GetNum1(), first)) first = -1;
}

}  // namespace

int32_t TPQArchetypeData::DecimalPlaces() const {
  TDataElement* element = Element();
  auto* numeric = element ? dynamic_cast<TNumericalData*>(element->GetDomainDataType()) : nullptr;
  // 0 when the element has no numerical constraint.
  return numeric ? numeric->GetDecimalPlaces() : 0;
}

std::string TPQArchetypeData::SelectedUnitText() const {
  return SelectedUnit >= 0 && SelectedUnit < static_cast<int32_t>(Units.size())
             ? Units[static_cast<size_t>(SelectedUnit)]->GetIdentifier()
             : std::string();
}

int32_t TPQArchetypeData::UnitIndex(const std::string& Unit) const {
  for (size_t i = 0; i < Units.size(); ++i)
    if (Units[i]->GetIdentifier() == Unit) return static_cast<int32_t>(i);
  return -1;
}

Ref<IOCLAny> TPQArchetypeData::GetValue() {
  double number = -1;
  if (IsNumericValueText(Value)) {
    // Text such as "1-5" has the right characters but is no number, and gives a quantity of -1.
    if (!TryNumber(Value, number)) number = -1;
    return MakeRef<TOCLPhysicalQuantity>(SelectedUnitText(), number);
  }
  std::string comparator;
  SNParts(Value, comparator, number);
  DataLog("SN Float value", FixedText(number, 6));
  const double step = StepOf(DecimalPlaces());
  if (number == -1) return GetGelloGlobals()->Null();
  // A limit stands for the nearest value beyond it, so that rules can compare it: with one decimal
  // place "<5" becomes 4.9 and ">5" becomes 5.1. Other comparators give no quantity.
  if (comparator == "<") return MakeRef<TOCLPhysicalQuantity>(SelectedUnitText(), number - step);
  if (comparator == ">") return MakeRef<TOCLPhysicalQuantity>(SelectedUnitText(), number + step);
  return GetGelloGlobals()->Null();
}

void TPQArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  // Read into copies first: a failure leaves the value as it was.
  std::string value = Value, range = ReferenceRange;
  std::vector<Ref<IHL7CE>> units = Units;
  int32_t selected = SelectedUnit;
  const std::string type = ValueTypeReadAs(OBX->GetValue_Type());
  if (type == "NM" || type == "ST") {
    value = FirstValueText(OBX);
  } else if (type == "SN") {
    if (Ref<IHL7SN> sn = Supports<IHL7SN>(FirstValue(OBX)))
      value = sn->GetNum1() + sn->GetComparator() + sn->GetSeparator() + sn->GetNum2();
  }
  if (Ref<IHL7CE> unit = OBX->GetUnits(); unit && !unit->GetIdentifier().empty()) {
    selected = -1;
    for (size_t i = 0; i < units.size(); ++i)
      if (units[i]->GetIdentifier() == unit->GetIdentifier()) selected = static_cast<int32_t>(i);
    // A unit that the definition does not list is added and selected, so the value keeps the unit
    // it came with.
    if (selected < 0) {
      units.push_back(CopyCE(unit));
      selected = static_cast<int32_t>(units.size()) - 1;
    }
  }
  // An empty range or unit in the segment keeps the earlier one, whereas the date is taken over
  // even when it is empty.
  if (!OBX->GetReferences_Range().empty()) range = OBX->GetReferences_Range();
  std::string date = OBX->GetDate_Of_Observation();
  Value = std::move(value);
  ReferenceRange = std::move(range);
  Units = std::move(units);
  SelectedUnit = selected;
  observationDate_ = std::move(date);
}

void TPQArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  Ref<IOCLPhysicalQuantity> pq = Supports<IOCLPhysicalQuantity>(V);
  if (!pq) return;
  if (Element()) {
    Ref<IOCLReal> magnitude = pq->GetQuantityValue();
    // Written with the decimal places of the element, so 7 with two places becomes "7.00". A
    // quantity without a magnitude becomes 0.
    Value = FixedText(magnitude ? magnitude->GetValue() : 0, DecimalPlaces());
  } else {
    Value = V->AsString();
  }
  Ref<IOCLString> unit = pq->GetQuantityUnit();
  const std::string u = unit ? unit->GetValue() : std::string();
  // Without a unit in the quantity the current selection stays.
  if (u.empty()) return;
  SelectedUnit = UnitIndex(u);
  if (SelectedUnit < 0) {
    Units.push_back(MakeRef<TDefaultCE>(u, "", "ISO+"));
    SelectedUnit = static_cast<int32_t>(Units.size()) - 1;
  }
}

void TPQArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObservation_Identifier(term_);
  OBX->SetUnits(MakeRef<TDefaultCE>(SelectedUnitText(), "", SelectedUnitText().empty() ? "" : "ISO+"));
  OBX->SetReferences_Range(ReferenceRange);
  ClearFirstFlag(OBX);
  OBX->SetObserv_Results_Status(ResultStatus());
  double number = 0;
  if (IsNumericValueText(Value) && TryNumber(Value, number)) {
    OBX->SetValue_Type("NM");
    // Rounded to the places of the element: "5.678" with one place is sent as "5.7".
    SetFirstValueText(OBX, FixedText(number, DecimalPlaces()));
  } else {
    // Text that is no number ("<5", "1-5") travels as a structured number.
    auto sn = MakeRef<TDefaultSN>();
    sn->SetComparator(Value);
    try {
      // The parser throws for text it cannot split, and the type is set to SN after it has
      // succeeded.
      ParseSNValue(sn);
      OBX->SetValue_Type("SN");
      if (Ref<IOBXValues> values = Supports<IOBXValues>(OBX)) values->SetObservationValue(0, sn);
    } catch (const std::exception&) {
      // Text that is no structured number is kept as it was typed.
      OBX->SetValue_Type("ST");
      SetFirstValueText(OBX, Value);
    }
  }
  // Comes last, since it replaces the flag cleared above and reads the range back from the
  // segment.
  OBX->SetAbnormal_Flags(0, AbnormalFlag(OBX->GetReferences_Range()));
}

std::string TPQArchetypeData::AbnormalFlag(const std::string& Range) {
  const int32_t places = DecimalPlaces();
  const double step = StepOf(places);
  double low = 0, high = 0;
  // A range that cannot be read gives no flag.
  if (!ParseReferenceRange(Range, low, high, step)) return {};
  Ref<IOCLPhysicalQuantity> pq = Supports<IOCLPhysicalQuantity>(GetValue());
  Ref<IOCLReal> magnitude = pq ? pq->GetQuantityValue() : Ref<IOCLReal>();
  if (!magnitude) return {};
  const double scale = std::pow(10.0, std::min(places, 15));
  // Rounded to the places that are written, so the flag agrees with the number the reader sees and
  // not with hidden digits.
  const double v = std::round(magnitude->GetValue() * scale) / scale;
  const double w = high - low;
  // The bands are as wide as the range itself. For 4 to 8 the width is 4: 9 gives "+", 12 gives
  // "++" and 16 gives "+++".
  if (v > high) return v < high + w ? "+" : v < high + 2 * w ? "++" : "+++";
  if (v < low) {
    // Near zero a full width would leave no room for three bands, so a third of the low limit is
    // used. For 4 to 8 that is about 1.33: 3 gives "-", 2 gives "--" and 1 gives "---".
    const double e = low < 2 * w ? low / 3 : w;
    return v < low - 2 * e ? "---" : v < low - e ? "--" : "-";
  }
  return {};
}

void TPQArchetypeData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  Units.clear();
  if (auto* quantity = dynamic_cast<TQuantityData*>(Element->GetDomainDataType())) {
    for (int32_t i = 0; i < quantity->QuantityItemCount(); ++i)
      Units.push_back(MakeRef<TDefaultCE>(quantity->GetQuantityItem(i)->GetUnits(), "", "ISO+"));
  }
  // The first unit of the definition is the default; -1 stands for no unit.
  SelectedUnit = Units.empty() ? -1 : 0;
  HasReferenceRange = Element->GetHasReferenceRange();
  TConstraint* calc = Element->GetOnCalcReferenceRange();
  // The fixed range is not used when a rule calculates one; RunInitialize evaluates that rule.
  if (HasReferenceRange && !(calc && calc->HasExpression())) ReferenceRange = Element->GetReferenceRange();
}

void TPQArchetypeData::RunInitialize() {
  TDataElement* element = Element();
  if (element && visible_ && !Initialized) {
    if (TConstraint* rule = element->GetOnCalcReferenceRange(); rule && rule->HasExpression()) {
      try {
        if (IOCLString* s = StringOf(rule->Evaluate(CreateObservation(), {}, {}))) ReferenceRange = s->GetValue();
      } catch (const std::exception& e) {
        DataLog("Exception with Gello Reference range calculation", JoinLines(RuleLines(element->GetOnInitialize())));
        DataLogException(e);
      }
    }
  }
  TDataElementObject::RunInitialize();
}

void TPQArchetypeData::Validate(TebErrors* Errors) {
  if (!Errors || !item_ || !visible_) return;
  TDataElementObject::Validate(Errors);
  // A milder finding, of severity 1: "<5" is reported here and can still be sent as a structured
  // number.
  if (!Value.empty() && !IsNumericValueText(Value)) {
    AddError(*Errors,
             CEToDisplayText(term_, false, false) + " does not appear to be numeric \"" + Value + "\"", 1);
    hasError_ = true;
  }
}

// Dates

Ref<IOCLAny> TDateArchetypeData::GetValue() { return NewOCLAbsoluteTime(Value); }

void TDateArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  // A date-time is written as TS, so TS is read as well.
  const std::string type = ValueTypeReadAs(OBX->GetValue_Type());
  if (type == "DT" || type == "TS") Value = FirstValueText(OBX);
}

void TDateArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  // Keeps the first eight characters, the length of YYYYMMDD, so a value set by a rule is written
  // as DT.
  if (Ref<IOCLAbsoluteTime> t = Supports<IOCLAbsoluteTime>(V)) Value = t->GetText().substr(0, 8);
}

void TDateArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObserv_Results_Status(ResultStatus());
  OBX->SetObservation_Identifier(term_);
  // Up to eight characters are a date, and anything longer carries a time.
  OBX->SetValue_Type(Value.size() < 9 ? "DT" : "TS");
  SetFirstValueText(OBX, Value);
}

void TDateArchetypeData::ValidateQuiet(TebErrors& Errors) {
  TDataElementObject::ValidateQuiet(Errors);
  if (Value.empty()) return;
  try {
    // Called for its exception alone: its message becomes the finding. An empty date has already
    // passed.
    HL7TSToDateTime(Value);
  } catch (const std::exception& e) {
    AddError(Errors, e.what(), 2);
  }
}

// Durations

void TDurationArchetypeData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  // The value starts out as this text and not empty; it carries the mask of the constraint.
  if (auto* duration = dynamic_cast<TDurationData*>(Element->GetDomainDataType()))
    Value = "Offset:" + duration->GetDurationMask();
}

void TDurationArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("ST");
  SetFirstValueText(OBX, Value);
}

// Booleans

Ref<IOCLAny> TBooleanArchetypeData::GetValue() {
  Ref<IGelloGlobals> g = GetGelloGlobals();
  if (Value == kTrue) return g->True();
  if (Value == kFalse) return g->False();
  // No answer at all also counts as unknown in the rules.
  return g->Unknown();
}

void TBooleanArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  if (ValueTypeReadAs(OBX->GetValue_Type()) != "CE") return;
  Ref<IHL7CE> ce = FirstCE(OBX);
  if (!ce) return;
  const std::string id = ce->GetIdentifier();
  const std::string text = ce->GetText();
  // Either the code or the text is enough. A coded value that fits none of the three leaves the
  // answer as it was.
  if (id == "31874001" || SameText(text, "true"))
    Value = kTrue;
  else if (id == "64100000" || SameText(text, "false"))
    Value = kFalse;
  else if (id == "64957009" || SameText(text, "unknown"))
    Value = kUnknown;
}

void TBooleanArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  IOCLBoolean* b = V ? V->AsBooleanValue() : nullptr;
  // Anything that is no Boolean clears the answer, whereas most other objects here keep their old
  // value in that case.
  if (!b) {
    Value = kNone;
    return;
  }
  const TOCLBool v = b->GetValue();
  Value = v == TOCLBool::oclTrue ? kTrue : v == TOCLBool::oclFalse ? kFalse : kUnknown;
}

void TBooleanArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("CE");
  OBX->SetObserv_Results_Status(ResultStatus());
  // Without an answer the segment keeps its type CE and gets no value.
  if (Value == kTrue)
    SetFirstCE(OBX, MakeRef<TDefaultCE>("31874001", "True", "SNOMED-CT"));
  else if (Value == kFalse)
    SetFirstCE(OBX, MakeRef<TDefaultCE>("64100000", "False", "SNOMED-CT"));
  else if (Value == kUnknown)
    SetFirstCE(OBX, MakeRef<TDefaultCE>("64957009", "Uncertain", "SNOMED-CT"));
}

void TBooleanArchetypeData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (!HasValue()) return;
  Ref<IOBX> obx = Writer.GetModel().AddOBX();
  obx->SetObservation_SubID(SubID);
  WriteOBX(obx);
}

void TBooleanArchetypeData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  // A yes/no question starts out answered with false.
  if (auto* b = dynamic_cast<TBooleanData*>(Element->GetDomainDataType()); b && b->GetUseYesNo()) Value = kFalse;
}

// Coded ordinals

void TCodedOrdinalArchetypeData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  Ordinal = dynamic_cast<TOrdinalData*>(Element->GetDomainDataType());
  // The choices are built from this constraint, so the object cannot work with any other.
  Assert(Ordinal != nullptr, "Expecting a TOrdinalData");
  Choices.clear();
  TOrdinalList& list = *Ordinal->GetOrdinalList();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const TOrdinalItem& o = list.GetItem(i);
    Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
    Element->OrdinalAsCE(o.Code, ce, o.Value, "", "en");
    // Set after the term was filled in, so the ordinal takes over the alternate fields. An item
    // worth 3 gets "3" and "ORDINAL", which is what OrdinalOf looks for.
    ce->SetNameOfAlternateCodingSystem("ORDINAL");
    ce->SetAlternateIdentifier(std::to_string(o.Value));
    Choices.push_back(ce);
  }
}

int32_t TCodedOrdinalArchetypeData::ChoiceIndexOf(const Ref<IHL7CE>& CE) const {
  for (size_t i = 0; i < Choices.size(); ++i)
    if (SameInAllSix(Choices[i], CE)) return static_cast<int32_t>(i);
  return -1;
}

Ref<IOCLAny> TCodedOrdinalArchetypeData::GetValue() {
  // Without a selection the rules get the concept "0" and not null.
  if (Selected < 0 || Selected >= static_cast<int32_t>(Choices.size()))
    return MakeRef<TOCLConcept>("0", "", "ORDINAL");
  return MakeRef<TOCLCodedvalue>(CopyCE(Choices[static_cast<size_t>(Selected)]));
}

void TCodedOrdinalArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  if (ValueTypeReadAs(OBX->GetValue_Type()) != "CE") return;
  if (Ref<IHL7CE> ce = FirstCE(OBX))
    if (const int32_t i = ChoiceIndexOf(ce); i >= 0) Selected = i;
}

void TCodedOrdinalArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  Ref<IOCLCodedValue> coded = Supports<IOCLCodedValue>(V);
  if (!coded) return;
  TOCLCodedvalue* overCE = dynamic_cast<TOCLCodedvalue*>(V->Self());
  for (size_t i = 0; i < Choices.size(); ++i) {
    const Ref<IHL7CE>& c = Choices[i];
    // A value built over a CE must agree in all six fields. Another coded value has no alternate
    // fields to compare, so code, text and system decide.
    const bool same = overCE && overCE->GetCE() ? SameInAllSix(c, overCE->GetCE())
                                               : c->GetIdentifier() == coded->GetCodeText() &&
                                                     c->GetText() == coded->GetConceptNameText() &&
                                                     c->GetNameOfCodingSystem() == coded->GetCodeSystemText();
    if (same) {
      Selected = static_cast<int32_t>(i);
      return;
    }
  }
}

void TCodedOrdinalArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObserv_Results_Status(ResultStatus());
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("CE");
  TDataElement* element = Element();
  // With nothing selected the segment goes out with its type and identifier but without a value.
  if (!Ordinal || !element || Selected < 0) return;
  if (Selected >= Ordinal->GetOrdinalList()->GetCount()) {
    DataLog("Invalid CE Index for ordinal", term_->GetText());
    return;
  }
  const TOrdinalItem& o = Ordinal->GetOrdinalList()->GetItem(Selected);
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  // Built anew from the ordinal item for SNOMED-CT, and not taken from Choices, which were made
  // for the screen and the rules.
  element->OrdinalAsCE(o.Code, ce, o.Value, "SNOMED-CT", "en");
  SetFirstCE(OBX, ce);
}

// Ordinal by day

TCodedOrdinalByDayArchetypeData::TCodedOrdinalByDayArchetypeData() : Value(MakeRef<TDefaultCE>()) {}

void TCodedOrdinalByDayArchetypeData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  // Null when the element has another kind of constraint; unlike the plain ordinal, this object
  // accepts that.
  OrdinalDay = dynamic_cast<TOrdinalDayData*>(Element->GetDomainDataType());
}

bool TCodedOrdinalByDayArchetypeData::HasValue() { return !Value->GetAlternateIdentifier().empty(); }

bool TCodedOrdinalByDayArchetypeData::WritesValue() {
  const std::string day = Value->GetAlternateIdentifier();
  // "-1" counts as a value for HasValue but is not sent.
  return !day.empty() && day != "-1";
}

Ref<IOCLAny> TCodedOrdinalByDayArchetypeData::GetValue() {
  if (Value->GetIdentifier().empty() && Value->GetAlternateIdentifier().empty()) return MakeRef<TOCLConcept>();
  return MakeRef<TOCLCodedvalue>(CopyCE(Value));
}

void TCodedOrdinalByDayArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  if (ValueTypeReadAs(OBX->GetValue_Type()) != "CE") return;
  if (Ref<IHL7CE> ce = FirstCE(OBX)) Value = CopyCE(ce);
}

void TCodedOrdinalByDayArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  Ref<IOCLCodedValue> coded = Supports<IOCLCodedValue>(V);
  if (!coded) return;
  Ref<IOCLInteger> ordinal = coded->AsOrdinal();
  // The ordinal goes into the alternate identifier, which HasValue looks at. A coded value without
  // an ordinal therefore leaves the object without a value.
  Value = MakeRef<TDefaultCE>(coded->GetCodeText(), coded->GetConceptNameText(), coded->GetCodeSystemText(),
                              ordinal ? std::to_string(ordinal->GetInt64Value()) : std::string(), "", "ORDINAL");
}

void TCodedOrdinalByDayArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObserv_Results_Status(ResultStatus());
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("CE");
  SetFirstCE(OBX, Value);
}

// SNOMED CT and reference sections

namespace {

// OBX-14 without its zone, when it converts; else the date as it was.
void ReadOwnDate(const Ref<IOBX>& obx, std::string& ownDate) {
  const std::string date = obx->GetDate_Of_Observation();
  if (date.empty()) return;
  try {
    // Tried first to see whether the date converts; if it throws, the own date stays as it was and
    // the failure is logged.
    HL7TSToDateTime(date);
    ownDate = StripTimeZone(date);
  } catch (const std::exception& e) {
    DataLogException(e);
  }
}

Ref<IHL7CE> CEOfCodedValue(const Ref<IOCLAny>& v, const Ref<IOCLCodedValue>& coded) {
  // Prefers the CE behind the value, because the interface would give three of its six fields.
  if (auto* overCE = dynamic_cast<TOCLCodedvalue*>(v->Self()); overCE && overCE->GetCE()) return CopyCE(overCE->GetCE());
  return MakeRef<TDefaultCE>(coded->GetCodeText(), coded->GetConceptNameText(), coded->GetCodeSystemText());
}

}  // namespace

TSnomedArchetypeData::TSnomedArchetypeData() : Value(MakeRef<TDefaultCE>()) {}

bool TSnomedArchetypeData::HasValue() {
  TDataElement* element = Element();
  const std::string id = Value->GetIdentifier();
  // A code equal to the assumed value counts as no value, so a default that nobody changed does
  // not fill its group.
  return !id.empty() && !(element && id == element->GetAssumedValue());
}

bool TSnomedArchetypeData::WritesValue() { return !Value->GetIdentifier().empty(); }

void TSnomedArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  // Works on local copies and stores them at the end, so a failure while reading leaves both the
  // value and the date untouched.
  Ref<IHL7CE> value = Value;
  std::string ownDate = OwnDate;
  if (ValueTypeReadAs(OBX->GetValue_Type()) == "CE")
    if (Ref<IHL7CE> ce = FirstCE(OBX)) value = CopyCE(ce);
  ReadOwnDate(OBX, ownDate);
  Value = value;
  OwnDate = ownDate;
}

void TSnomedArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  if (Ref<IOCLCodedValue> coded = Supports<IOCLCodedValue>(V))
    Value = MakeRef<TDefaultCE>(coded->GetCodeText(), coded->GetConceptNameText(), coded->GetCodeSystemText());
}

void TSnomedArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObserv_Results_Status(ResultStatus());
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("CE");
  SetFirstCE(OBX, Value);
}

namespace {

// OBX-14 of the OBX just written, when there is one.
void StampOwnDate(IHL7ResultBuilder& writer, int32_t before, const std::string& ownDate) {
  THL7EditingModelBase& model = writer.GetModel();
  // The count taken before the writing shows whether a segment was added. With 4 before and 5 now,
  // item 4 gets the date; with no new segment an older one would be stamped by mistake.
  if (!ownDate.empty() && model.GetOBXCount() > before)
    model.GetOBXItem(model.GetOBXCount() - 1)->SetDate_Of_Observation(ownDate);
}

}  // namespace

void TSnomedArchetypeData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  const int32_t before = Writer.GetModel().GetOBXCount();
  TDataElementObject::WriteOwnValue(Writer, SubID);
  StampOwnDate(Writer, before, OwnDate);
}

bool TReferenceSectionArchetypeData::HasValue() {
  if (Selected < 0 || Selected >= static_cast<int32_t>(Choices.size())) return false;
  TDataElement* element = Element();
  // The assumed value is compared with the alternate identifier, so a choice selected as the
  // default under that code counts as no value.
  return !(element && Choices[static_cast<size_t>(Selected)]->GetAlternateIdentifier() == element->GetAssumedValue());
}

Ref<IOCLAny> TReferenceSectionArchetypeData::GetValue() {
  if (Selected < 0 || Selected >= static_cast<int32_t>(Choices.size())) return GetGelloGlobals()->Null();
  return MakeRef<TOCLCodedvalue>(CopyCE(Choices[static_cast<size_t>(Selected)]));
}

int32_t TReferenceSectionArchetypeData::SelectCE(const Ref<IHL7CE>& CE) {
  for (size_t i = 0; i < Choices.size(); ++i)
    if (SameInAllSix(Choices[i], CE)) return Selected = static_cast<int32_t>(i);
  // A CE that is not among the choices is added and selected, so a value read from a message is
  // kept even when the definition does not list it. The list can thus grow beyond the definition.
  Choices.push_back(CopyCE(CE));
  return Selected = static_cast<int32_t>(Choices.size()) - 1;
}

void TReferenceSectionArchetypeData::ReadOBX(const Ref<IOBX>& OBX) {
  std::string ownDate = OwnDate;
  ReadOwnDate(OBX, ownDate);
  if (ValueTypeReadAs(OBX->GetValue_Type()) == "CE")
    if (Ref<IHL7CE> ce = FirstCE(OBX)) SelectCE(ce);
  OwnDate = ownDate;
}

void TReferenceSectionArchetypeData::SetFromValue(const Ref<IOCLAny>& V) {
  Ref<IOCLCodedValue> coded = Supports<IOCLCodedValue>(V);
  if (!coded) return;
  // An empty code clears the selection; a value that is not coded at all changes nothing.
  if (coded->GetCodeText().empty())
    Selected = -1;
  else
    SelectCE(CEOfCodedValue(V, coded));
}

void TReferenceSectionArchetypeData::WriteOBX(const Ref<IOBX>& OBX) {
  OBX->SetObserv_Results_Status(ResultStatus());
  OBX->SetObservation_Identifier(term_);
  OBX->SetValue_Type("CE");
  if (Selected < 0 || Selected >= static_cast<int32_t>(Choices.size())) return;
  // The changes below are made to a copy. The choice itself must keep its fields, as later
  // comparisons use all six.
  Ref<IHL7CE> ce = CopyCE(Choices[static_cast<size_t>(Selected)]);
  // A choice with an alternate code alone has it moved to the front: an empty identifier with the
  // alternate "at0012" is sent as identifier "at0012", with the alternate fields emptied. An
  // existing text is kept.
  if (ce->GetIdentifier().empty() && !ce->GetAlternateIdentifier().empty()) {
    ce->SetIdentifier(ce->GetAlternateIdentifier());
    ce->SetNameOfCodingSystem(ce->GetNameOfAlternateCodingSystem());
    if (ce->GetText().empty()) ce->SetText(ce->GetAlternateText());
    ce->SetAlternateIdentifier("");
    ce->SetAlternateText("");
    ce->SetNameOfAlternateCodingSystem("");
  }
  SetFirstCE(OBX, ce);
}

void TReferenceSectionArchetypeData::WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) {
  const int32_t before = Writer.GetModel().GetOBXCount();
  TDataElementObject::WriteOwnValue(Writer, SubID);
  StampOwnDate(Writer, before, OwnDate);
}

void TReferenceSectionArchetypeData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  Choices.clear();
  Selected = -1;
  if (auto* ref = dynamic_cast<TReferenceSectionData*>(Element->GetDomainDataType())) {
    // The list fills Choices by reference, so it must have been cleared before and is complete
    // after the call.
    auto list = MakeRef<TCEVectorList>(Choices);
    Element->CodesAsCEs(ref->GetChoices().Items(), list, "SNOMED-CT", "en");
  }
  const std::string& assumed = Element->GetAssumedValue();
  if (assumed.empty()) return;
  for (size_t i = 0; i < Choices.size(); ++i) {
    // The default may be given by either code; the first choice that fits is selected.
    if (Choices[i]->GetIdentifier() == assumed || Choices[i]->GetAlternateIdentifier() == assumed) {
      Selected = static_cast<int32_t>(i);
      break;
    }
  }
}

// Repeating elements

bool TRepeatingElementData::HasValue() {
  for (int32_t i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->HasValue()) return true;
  return false;
}

void TRepeatingElementData::Bind(TDataElement* Element) {
  TDataElementObject::Bind(Element);
  // One instance is there from the start, so a single value needs no extra step.
  MakeInstance();
}

TArchetypeData* TRepeatingElementData::MakeInstance() {
  TDataElement* element = Element();
  Assert(element != nullptr);
  const bool later = GetChildCount() > 0;
  // Passing the wrapper's own class name makes the choice fall on the class of the constraint and
  // not on another wrapper.
  TArchetypeData* instance = AddChild(DataClassForElement(*element, "TRepeatingElementData"));
  instance->Bind(element);
  SetActiveChild(instance);
  if (later) instance->SetVisible(true);
  // The instance leaves its busy state at once here, while the group repeater does this just for
  // instances made after the tree was built.
  instance->Command(kCmdLevelOfDetail, "", ConfiguredLevelOfDetail(), instance->GetPath());
  return instance;
}

void TRepeatingElementData::LoadFromNode(TArchetypeNode& Node) {
  // Calls the base and not the element's version, because the wrapper holds no value: the
  // instances read the segments.
  TArchetypeData::LoadFromNode(Node);
  ReloadInstances(*this, Node);
}

void TRepeatingElementData::SetActiveChild(TArchetypeData* Child) {
  HasActiveChild = Child != nullptr;
  ClearTools(*this);
  TArchetypeData::SetActiveChild(Child);
}

void TRepeatingElementData::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (!HasValue()) return;
  // The wrapper writes no OBX. Its instances follow one level down, so under "1.2" they are
  // "1.2.1", "1.2.2" and so on.
  Writer.GetLines().push_back(SubID + ": " + ClassName());
  WriteChildren(Writer, SubID);
}

void TRepeatingElementData::Validate(TebErrors* Errors) { TDataElementObject::Validate(Errors); }

// --- HL7 segments

TPIDPanelData::TPIDPanelData() : PID(As<IPID>(THL7ComboBase::NewSegment("PID", {}))) {}

void TPIDPanelData::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  // The segment is handed over without a test for a value, as PID is set from the constructor on.
  // A PV1, in contrast, may still be null when it is written.
  Writer.GetModel().SetPID(PID);
  Writer.GetLines().push_back(SubID + ": " + ClassName());
}

void TPIDPanelData::SetSegment(const std::string& Name, const Ref<IInterface>& Segment) {
  // The panel belongs to one segment, and any other name is an error of the caller.
  Assert(SameText(Name, "PID"), "Expecting PID");
  PID = As<IPID>(THL7ComboBase::NewSegment("PID", Segment));
}

void TPV1PanelData::WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) {
  if (PV1) Writer.GetModel().SetPV1(PV1);
  Writer.GetLines().push_back(SubID + ": " + ClassName());
}

void TPV1PanelData::SetSegment(const std::string& Name, const Ref<IInterface>& Segment) {
  Assert(SameText(Name, "PV1"), "Expecting PV1");
  PV1 = As<IPV1>(Segment);
}

// --- registrations, in the order the unit made them

namespace {

template <class T>
void Register(const char* name) {
  // The factory returns a plain new object; ownership passes to whoever asked the registry for it.
  RegisterDataClass(name, [] { return static_cast<TArchetypeData*>(new T()); });
}

// The registrations run as a side effect of initialising this constant, before the registry is
// asked for a class.
const bool registered = [] {
  Register<TPQArchetypeData>("TPQArchetypeData");
  Register<TDataElementObject>("TDataElementObject");
  Register<TCodedEntryArchetypeData>("TCodedEntryArchetypeData");
  Register<TCodedOrdinalArchetypeData>("TCodedOrdinalArchetypeData");
  Register<TFreeTextArchetypeData>("TFreeTextArchetypeData");
  // This name is already taken from the first line of the list, so the call changes nothing; the
  // same goes for the second TSnomedArchetypeData.
  Register<TPQArchetypeData>("TPQArchetypeData");
  Register<TRTOArchetypeData>("TRTOArchetypeData");
  Register<TStringArchetypeData>("TStringArchetypeData");
  Register<TDataGroupData>("TDataGroupData");
  Register<TArchetypeContainerHost>("TArchetypeContainerHost");
  Register<TChoiceArchetypeData>("TChoiceArchetypeData");
  Register<TMessageTypeArchetypeData>("TMessageTypeArchetypeData");
  Register<TRepeatingElementData>("TRepeatingElementData");
  Register<TReportHeaderArchetypeData>("TReportHeaderArchetypeData");
  Register<TRedundantData>("TRedundantData");
  Register<TEventsArchetypeData>("TEventsArchetypeData");
  Register<TSectionHeaderArchetypeData>("TSectionHeaderArchetypeData");
  Register<TGenericGroupArchetypeData>("TGenericGroupArchetypeData");
  Register<TReferenceSectionArchetypeData>("TReferenceSectionArchetypeData");
  Register<TSnomedArchetypeData>("TSnomedArchetypeData");
  Register<TDurationArchetypeData>("TDurationArchetypeData");
  Register<TDateArchetypeData>("TDateArchetypeData");
  Register<TBooleanArchetypeData>("TBooleanArchetypeData");
  Register<TCodedTextArchetypeData>("TCodedTextArchetypeData");
  Register<TEVENTArchetypeData>("TEVENTArchetypeData");
  // The panels and the host for PRD are registered under names without "Data" at the end, and
  // definitions must ask for them by these names.
  Register<TPIDPanelData>("TPIDPanel");
  Register<TPV1PanelData>("TPV1Panel");
  Register<TPRDHostData>("TPRDHost");
  Register<TPRDPanelData>("TPRDPanel");
  Register<TINTArchetypeData>("TINTArchetypeData");
  Register<TGenericGroupRepeaterData>("TGenericGroupRepeaterData");
  Register<TSnomedArchetypeData>("TSnomedArchetypeData");
  Register<TRealArchetypeData>("TRealArchetypeData");
  Register<TCodedOrdinalByDayArchetypeData>("TCodedOrdinalByDayArchetypeData");
  return true;
}();

}  // namespace

}  // namespace qv
