/*
 * Lets the program use the GELLO interfaces whether or not an engine has been installed. The
 * installed maker functions sit in one shared TGelloServices behind a lock; NewGelloParser,
 * NewOCLModel and NewOCLSequence each take out their function and call it, or create a simple
 * fallback object if there is none. The interface methods have default bodies, so a class
 * overrides just what it supports: nearly all defaults throw EIntfCastError, a few give a neutral
 * answer. Services should be installed before the objects are made, as a later change does not
 * affect those already handed out.
 */
#include "archetype/gello_link.h"

#include <mutex>
#include <stdexcept>

#include "util/exception_factory.h"

namespace qv {

namespace {

// Overrides nothing, so it can be held and passed on, but apart from GetLibrary the model
// operations defined below throw.
class TOCLModelStandIn : public TebInterfacedObject, public IOCLModel {};

// A working list, but only for adding, counting and reading by index. Append works too, as its
// default calls AddElement; First, InsertAt and the others keep their throwing defaults.
class TOCLSequenceStandIn : public TebInterfacedObject, public IOCLSequence {
 public:
  void AddElement(const Ref<IOCLAny>& value) override { items_.push_back(value); }
  int Count() override { return static_cast<int>(items_.size()); }
  // The index counts from zero and is checked by at(). With two elements, 0 and 1 are valid; 2
  // throws std::out_of_range, and so does -1, which turns into a huge unsigned number.
  Ref<IOCLAny> Element(int index) override { return items_.at(static_cast<size_t>(index)); }

 private:
  std::vector<Ref<IOCLAny>> items_;
};

// Without the GELLO libraries no rule can run: say so rather than answer.
class TGelloParserStandIn : public TebInterfacedObject, public IGelloParser {
 public:
  Ref<IOCLAny> ExecuteWithModel(const std::string&, const Ref<IOCLModel>&, const Ref<IOCLSequence>&) override {
    // There is no return after this call, so RaiseError must throw and not come back.
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No GELLO parser is installed");
  }
};

// Guards the shared services. Services() does not lock by itself, so whoever calls it must hold
// the lock already; locking again inside it would hang, as std::mutex is not recursive.
std::mutex g_lock;
// Created on the first call, so start-up code in another file can install services without
// depending on the order in which globals are set up.
TGelloServices& Services() {
  static TGelloServices services;
  return services;
}

// Returns a copy of the member made under the lock. The caller runs the copy after the lock is
// released, so a maker function may itself ask for another GELLO object or install services
// without a deadlock.
template <class F>
F Member(F TGelloServices::*member) {
  std::lock_guard<std::mutex> g(g_lock);
  return Services().*member;
}

}  // namespace

// The GELLO value operations of an object that is no GELLO value.
namespace {
// Being marked noreturn, it lets the methods below that have a result end without a return
// statement.
[[noreturn]] void NotAGelloValue() { throw EIntfCastError(); }
}  // namespace

std::string IGelloValue::GetTypeName() { NotAGelloValue(); }
std::string IGelloValue::AsJSON() { NotAGelloValue(); }
std::string IGelloValue::AsString() { NotAGelloValue(); }
Ref<IGelloType> IGelloValue::GetGelloType() { NotAGelloValue(); }
int32_t IGelloValue::GetHashCode() { NotAGelloValue(); }
void IGelloValue::ReadFromXML(TXMLNode*) { NotAGelloValue(); }
Ref<IOCLAny> IGelloValue::GetPropertyValue(const Ref<IGelloProperty>&) { NotAGelloValue(); }
// Does nothing instead of throwing, so it can be called on an object that does not override it.
void IGelloValue::ReservedOperation() {}
void IGelloValue::SetFromString(const std::string&) { NotAGelloValue(); }
void IGelloValue::SetGelloType(const Ref<IGelloType>&) { NotAGelloValue(); }
void IGelloValue::SetPropertyValue(const Ref<IGelloProperty>&, const Ref<IOCLAny>&) { NotAGelloValue(); }
void IGelloValue::WriteJSON(TJSONEncoder&, const std::string&) { NotAGelloValue(); }
void IGelloValue::WriteToXML(TXMLNode*) { NotAGelloValue(); }

// A cast across from the interface to the object behind it; null if that object is not a TObject.
TObject* IOCLAny::Self() { return dynamic_cast<TObject*>(this); }
// These six answer null for "not of this kind", so a caller can try one kind after another without
// catching exceptions. A value class overrides the one that fits it.
IOCLBoolean* IOCLAny::AsBooleanValue() { return nullptr; }
IOCLReal* IOCLAny::AsRealValue() { return nullptr; }
IOCLInteger* IOCLAny::AsIntegerValue() { return nullptr; }
IOCLCollection* IOCLAny::AsCollectionValue() { return nullptr; }
IOCLTuple* IOCLAny::AsTupleValue() { return nullptr; }
IOCLString* IOCLAny::AsStringValue() { return nullptr; }
bool IOCLAny::AnswersKinds() { return false; }
// Comparing, calculating and calling methods throw, since a neutral result such as 0 could be
// taken for a real answer.
int32_t IOCLAny::Compare(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::Equals(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::InvokeMethod(const std::string&, const Ref<IGelloList>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::CallMethod(TGelloMethodCallback, const Ref<IGelloList>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GenericAdd(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GenericDivide(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GenericMultiply(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GenericNegate() { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GenericSqrt() { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GenericSubtract(const Ref<IOCLAny>&) { NotAGelloValue(); }
// Throws, unlike the six kind questions above, so it can't be used with a null test to find out
// whether a value is an observation.
Ref<IOCLObservation> IOCLAny::AsObservation() { NotAGelloValue(); }
Ref<IOCLAny> IOCLAny::GetNamedProperty(const std::string&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::GreaterThan(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::GreaterOrEqual(const Ref<IOCLAny>&) { NotAGelloValue(); }
bool IOCLAny::HasInterface(const Ref<IGelloType>&) { NotAGelloValue(); }
bool IOCLAny::IsTypeName(const std::string&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::IsDefined() { NotAGelloValue(); }
bool IOCLAny::SameHash(const Ref<IOCLAny>&) { NotAGelloValue(); }
// An object that does not override this counts as not null. IsDefined and IsUndefined have no such
// answer and throw.
bool IOCLAny::IsNull() { return false; }
bool IOCLAny::IsOfType(const Ref<IGelloType>&) { NotAGelloValue(); }
// Throws even where AsCollectionValue would just answer null; the latter is the way to ask without
// an exception.
bool IOCLAny::IsCollection() { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::IsTypeOfName(const Ref<IOCLString>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::IsUndefined() { NotAGelloValue(); }
void IOCLAny::AssignFrom(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::LessThan(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::LessOrEqual(const Ref<IOCLAny>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLAny::NotEquals(const Ref<IOCLAny>&) { NotAGelloValue(); }

// No operation is built on another: a class that overrides only GetValue still throws from Not,
// And and the rest.
TOCLBool IOCLBoolean::GetValue() { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLBoolean::And(const Ref<IOCLBoolean>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLBoolean::Implies(const Ref<IOCLBoolean>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLBoolean::Not() { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLBoolean::Or(const Ref<IOCLBoolean>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLBoolean::Xor(const Ref<IOCLBoolean>&) { NotAGelloValue(); }
void IOCLBoolean::SetBoolean(bool) { NotAGelloValue(); }
void IOCLBoolean::SetValue(TOCLBool) { NotAGelloValue(); }
Ref<IOCLString> IOCLBoolean::AsOCLString() { NotAGelloValue(); }

void IOCLSequence::AppendAll(const Ref<IOCLCollection>&) { NotAGelloValue(); }
void IOCLSequence::InsertAt(const Ref<IOCLAny>&, const Ref<IOCLInteger>&) { NotAGelloValue(); }
void IOCLSequence::Prepend(const Ref<IOCLAny>&) { NotAGelloValue(); }
// The one sequence default that works, by way of AddElement. AppendAll does not use it and must be
// overridden separately.
void IOCLSequence::Append(const Ref<IOCLAny>& value) { AddElement(value); }
void IOCLSequence::DeleteAt(const Ref<IOCLInteger>&) { NotAGelloValue(); }
void IOCLSequence::DeleteFirst() { NotAGelloValue(); }
void IOCLSequence::DeleteLast() { NotAGelloValue(); }
void IOCLSequence::SetAt(const Ref<IOCLAny>&, const Ref<IOCLInteger>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLSequence::At(const Ref<IOCLInteger>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLSequence::First() { NotAGelloValue(); }
Ref<IOCLAny> IOCLSequence::Last() { NotAGelloValue(); }

// The getters throw instead of returning an empty reference, so an operation that a class does not
// support is not mistaken for an observation without that value.
Ref<IOCLCodedValue> IOCLObservation::GetObservationCode() { NotAGelloValue(); }
void IOCLObservation::AddComponent(const Ref<IOCLObservation>&) { NotAGelloValue(); }
Ref<IOBR> IOCLObservation::GetOBR() { NotAGelloValue(); }
Ref<IOBX> IOCLObservation::GetOBX() { NotAGelloValue(); }
Ref<IOCLInteger> IOCLObservation::GetComponentCount() { NotAGelloValue(); }
int32_t IOCLObservation::GetSegmentIndex() { NotAGelloValue(); }
Ref<IOCLAbsoluteTime> IOCLObservation::GetObservationDate() { NotAGelloValue(); }
Ref<IOCLObservation> IOCLObservation::GetComponent(const Ref<IOCLInteger>&) { NotAGelloValue(); }
Ref<IOCLObservation> IOCLObservation::FindObservation(const Ref<IOCLString>&) { NotAGelloValue(); }
Ref<IOCLString> IOCLObservation::GetArchetypeId() { NotAGelloValue(); }
Ref<IOCLObservationSequence> IOCLObservation::GetComponents() { NotAGelloValue(); }
Ref<IOCLObservation> IOCLObservation::GetParentObservation() { NotAGelloValue(); }
Ref<IOCLAbsoluteTime> IOCLObservation::GetValueAsAbsoluteTime() { NotAGelloValue(); }
Ref<IOCLCodedValue> IOCLObservation::GetValueAsCodedValue() { NotAGelloValue(); }
Ref<IOCLPhysicalQuantity> IOCLObservation::GetValueAsPQ() { NotAGelloValue(); }
Ref<IOCLReal> IOCLObservation::GetValueAsReal() { NotAGelloValue(); }
Ref<IOCLSnomedUtterance> IOCLObservation::GetValueAsSD() { NotAGelloValue(); }
Ref<IOCLString> IOCLObservation::GetValueAsString() { NotAGelloValue(); }
Ref<IOCLString> IOCLObservation::GetDisplayString(const Ref<IOCLBoolean>&) { NotAGelloValue(); }
Ref<IOCLBoolean> IOCLObservation::GetNoSubIDFlag() { NotAGelloValue(); }
Ref<IOCLAny> IOCLObservation::GetReferenceRange() { NotAGelloValue(); }
Ref<IOCLAny> IOCLObservation::GetObservationValue() { NotAGelloValue(); }
Ref<IOCLString> IOCLObservation::GetValueType() { NotAGelloValue(); }
// The setters throw as well, so a value is not dropped silently.
void IOCLObservation::SetArchetypeId(const Ref<IOCLString>&) { NotAGelloValue(); }
void IOCLObservation::SetParentObservation(const Ref<IOCLObservation>&) { NotAGelloValue(); }
void IOCLObservation::SetObservationCode(const Ref<IOCLCodedValue>&) { NotAGelloValue(); }
void IOCLObservation::SetNoSubIDFlag(const Ref<IOCLBoolean>&) { NotAGelloValue(); }
void IOCLObservation::SetValueType(const Ref<IOCLString>&) { NotAGelloValue(); }

Ref<IOCLObservationManager> IOCLModel::GetObservations() { NotAGelloValue(); }
void IOCLModel::AddMessageText(const std::string&) { NotAGelloValue(); }
void IOCLModel::AddMessage(THL7ComboBase&) { NotAGelloValue(); }
Ref<IOCLObservation> IOCLModel::FindArchetype(const std::string&) { NotAGelloValue(); }
Ref<IOCLObservation> IOCLModel::GetArchetypeById(const Ref<IOCLString>&) { NotAGelloValue(); }
Ref<IOCLString> IOCLModel::CodesToCumulative(const Ref<IOCLCollection>&, const Ref<IOCLInteger>&,
                                             const Ref<IOCLAbsoluteTime>&) {
  NotAGelloValue();
}
// The plain-string and the OCL-string form do not call each other, so a model that is to support
// both has to override both.
Ref<IOCLObservation> IOCLModel::FindArchetypeObservationText(const std::string&, const std::string&) {
  NotAGelloValue();
}
Ref<IOCLObservation> IOCLModel::FindArchetypeObservation(const Ref<IOCLString>&, const Ref<IOCLString>&) {
  NotAGelloValue();
}
Ref<IOCLSequence> IOCLModel::GetAllergies() { NotAGelloValue(); }
Ref<IOCLObservationSequence> IOCLModel::GetArchetypes() { NotAGelloValue(); }
Ref<IOCLCTS> IOCLModel::GetCTS() { NotAGelloValue(); }
// The only model default here that does not throw: an empty reference stands for no library, and
// callers have to test for it.
Ref<IOCLAny> IOCLModel::GetLibrary() { return {}; }
Ref<IOCLSequence> IOCLModel::GetMedications() { NotAGelloValue(); }
Ref<IOCLPatient> IOCLModel::GetPatient() { NotAGelloValue(); }
Ref<IOCLSequence> IOCLModel::GetPedigree() { NotAGelloValue(); }
Ref<IOCLSequence> IOCLModel::GetProblemList() { NotAGelloValue(); }
Ref<IOCLSequence> IOCLModel::GetProcedures() { NotAGelloValue(); }
Ref<IOCLSequence> IOCLModel::GetReports() { NotAGelloValue(); }
bool IOCLModel::HasPatient() { NotAGelloValue(); }
Ref<IOCLString> IOCLModel::ObservationsToString(const Ref<IOCLCollection>&) { NotAGelloValue(); }
Ref<IOCLAny> IOCLModel::RunLibraryModule(const Ref<IOCLString>&, const Ref<IOCLSequence>&) { NotAGelloValue(); }
void IOCLModel::SetLibrary(const Ref<IOCLLib>&) { NotAGelloValue(); }
void IOCLModel::SetManager(const Ref<IOCLObservationManager>&) { NotAGelloValue(); }
void IOCLModel::SetPatient(const Ref<IOCLPatient>&) { NotAGelloValue(); }
void IOCLModel::MakeSamplePatient() { NotAGelloValue(); }

// Replaces the whole set. A member left empty removes the function held before, and its New
// function goes back to the fallback object.
void SetGelloServices(TGelloServices services) {
  std::lock_guard<std::mutex> g(g_lock);
  Services() = std::move(services);
}

void AddGelloServices(TGelloServices services) {
  std::lock_guard<std::mutex> g(g_lock);
  TGelloServices& held = Services();
  // Only filled members are taken over: passing just NewSequence leaves the held parser and model
  // functions alone. An empty member therefore can't remove a function; SetGelloServices does
  // that.
  if (services.NewGelloParser) held.NewGelloParser = std::move(services.NewGelloParser);
  if (services.NewModel) held.NewModel = std::move(services.NewModel);
  if (services.NewSequence) held.NewSequence = std::move(services.NewSequence);
}

Ref<IGelloParser> NewGelloParser() {
  auto make = Member(&TGelloServices::NewGelloParser);
  // An installed function's result is passed on unchecked. With the fallback parser, creation
  // succeeds and the error comes only when ExecuteWithModel is called.
  return make ? make() : Ref<IGelloParser>(new TGelloParserStandIn);
}

Ref<IOCLModel> NewOCLModel() {
  auto make = Member(&TGelloServices::NewModel);
  return make ? make() : Ref<IOCLModel>(new TOCLModelStandIn);
}

Ref<IOCLSequence> NewOCLSequence() {
  auto make = Member(&TGelloServices::NewSequence);
  // Unlike the other two fallbacks, this one is usable for collecting elements, so arguments can
  // be gathered with no engine installed.
  return make ? make() : Ref<IOCLSequence>(new TOCLSequenceStandIn);
}

}  // namespace qv
