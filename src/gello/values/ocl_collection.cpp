/*
 * Implements the GELLO collection values over one store that holds every element beside the hash
 * code it had when it was stored. Elements enter through Add, InsertItem or SetItem, which take
 * the hash; searches compare hash codes first and then ask the values themselves. The kinds share
 * this code and differ in their registered type, their answers about order and duplicates, and
 * some extra operations. Startup steps put the registered types into the global type variables
 * that GetGelloType falls back on, and the registered methods lead back to the same virtual
 * functions.
 */
#include "gello/values/ocl_collection.h"

#include <stdexcept>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_iterator.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

IGelloGlobals* Globals() { return GelloGlobalsHeld(); }

// Raised by the operations that change a position. GetItem does not use it, since reading outside
// the range is allowed.
[[noreturn]] void IndexError(int64_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// Only a definite True counts as a match; Unknown or an empty answer is treated as different.
bool SameValue(const Ref<IOCLAny>& a, const Ref<IOCLAny>& b) {
  Ref<IOCLBoolean> r = a->Equals(b);
  return r && r->GetValue() == TOCLBool::oclTrue;
}

// This and the functions below adapt a method call by name to the virtual method of the value.
// They receive the target as a plain IOCLAny, hence the cast, and find arguments by their position
// in the AddMethod declaration.
Ref<IOCLAny> CollectionCardinality(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLCollection>(self)->Size();
}
Ref<IOCLAny> CollectionIsEmpty(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLCollection>(self)->IsEmpty();
}
Ref<IOCLAny> CollectionSort(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLCollection>(self)->Sort();
}
Ref<IOCLAny> CollectionInsert(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  // Add is virtual, so a kind that refuses elements also refuses them here.
  GelloCast<IOCLCollection>(self)->Add(args->GetItem(0));
  return Globals()->True();
}
Ref<IOCLAny> ObservationFirst(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLObservationSequence>(self)->RetrieveFirstObservation();
}
Ref<IOCLAny> ObservationLast(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLObservationSequence>(self)->RetrieveLastObservation();
}
Ref<IOCLAny> ObservationAtIndex(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return GelloCast<IOCLObservationSequence>(self)->RetrieveObservationAt(GelloCast<IOCLInteger>(args->GetItem(0)));
}

Ref<IOCLObservation> AsObservationElement(const Ref<IOCLAny>& v) { return GelloCast<IOCLObservation>(v); }

const TGelloStartupStep sequenceStep(9, [](const Ref<IGelloRegistry>& r) {
  GelloSequenceType = TOCLSequence::RegisterType(r);
});
const TGelloStartupStep setStep(10, [](const Ref<IGelloRegistry>& r) { GelloSetType = TOCLSet::RegisterType(r); });
const TGelloStartupStep bagStep(11, [](const Ref<IGelloRegistry>& r) { GelloBagType = TOCLBag::RegisterType(r); });
// Until the observation class lands, its name is declared so that the
// ObservationSequence and the Observations collection can refer to it.
const TGelloStartupStep observationDeclare(30, [](const Ref<IGelloRegistry>& r) {
  // A type already registered under this name is adopted instead of being declared twice, so
  // GelloObservationType is set on both paths.
  if (!r->IsRegistered("Observation"))
    GelloObservationType = r->RegisterType("Observation", gkPlain, GelloAnyType, nullptr, IOCLObservation::IID);
  else
    GelloObservationType = r->FindType("Observation");
});
// Uses GelloBagType and GelloObservationType as arguments, so the steps that set them must have
// run before.
const TGelloStartupStep observationsStep(32, [](const Ref<IGelloRegistry>& r) {
  GelloObservationsType = r->RegisterCollectionType("Observations", GelloBagType, GelloObservationType, IOCLBag::IID);
});
// RegisterType takes GelloObservationType as the element type, so this must come after the step
// that declares Observation.
const TGelloStartupStep observationListStep(45, [](const Ref<IGelloRegistry>& r) {
  GelloObservationSequenceType = TOCLObservationList::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLCollection> collectionInterface;
const TGelloInterfaceRegistration<IOCLSequence> sequenceInterface;
const TGelloInterfaceRegistration<IOCLBag> bagInterface;
const TGelloInterfaceRegistration<IOCLSet> setInterface;
const TGelloInterfaceRegistration<IOCLObservationSequence> observationSequenceInterface;
const TGelloInterfaceRegistration<IOCLObservation> observationInterface;
const TClassRegistration<TOCLObservationList> observationListClass("TOCLObservationList");

}  // namespace

// The new value has no type of its own and so reports GelloSequenceType.
Ref<TOCLSequence> NewOCLSequenceValue() { return Ref<TOCLSequence>(new TOCLSequence()); }

// ---- TOCLInterfaceMap ----

void TOCLInterfaceMap::Add(int32_t key, const Ref<IOCLAny>& value) {
  keys_.push_back(key);
  values_.push_back(value);
}

// The index is not checked here; the caller must keep it between 0 and Count, as InsertItem does.
void TOCLInterfaceMap::Insert(int32_t index, int32_t key, const Ref<IOCLAny>& value) {
  keys_.insert(keys_.begin() + index, key);
  values_.insert(values_.begin() + index, value);
}

void TOCLInterfaceMap::Delete(int32_t index) {
  keys_.erase(keys_.begin() + index);
  // The removed reference is moved out and released at the end of the function. Should that
  // destroy the element, its destructor runs when keys and values already line up again, not in
  // the middle of the erase.
  Ref<IOCLAny> gone = std::move(values_[static_cast<size_t>(index)]);
  values_.erase(values_.begin() + index);
}

void TOCLInterfaceMap::Exchange(int32_t a, int32_t b) {
  std::swap(keys_[static_cast<size_t>(a)], keys_[static_cast<size_t>(b)]);
  std::swap(values_[static_cast<size_t>(a)], values_[static_cast<size_t>(b)]);
}

void TOCLInterfaceMap::Clear() {
  // Both vectors are empty before the old elements are released, so a destructor that reaches back
  // to this map finds it cleared.
  std::vector<Ref<IOCLAny>> gone;
  gone.swap(values_);
  keys_.clear();
}

void TOCLInterfaceMap::Set(int32_t index, int32_t key, const Ref<IOCLAny>& value) {
  keys_[static_cast<size_t>(index)] = key;
  // The old element is held until the slot has its new key and value, and is released only on
  // return.
  Ref<IOCLAny> old = std::exchange(values_[static_cast<size_t>(index)], value);
}

// ---- TOCLCollection ----

std::string TOCLCollection::AsString() {
  // Two elements that print as 1 and 2 in a Sequence give "Sequence{1, 2}"; an empty one gives
  // "Sequence{}".
  std::string s = GetTypeName() + "{";
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (i > 0) s += ", ";
    s += items_.Value(i)->AsString();
  }
  return s + "}";
}

void TOCLCollection::WriteToXML(TXMLNode* element) {
  Ref<IGelloType> type = GetGelloType();
  element->AddAttribute("gelloType", type ? type->GetName() : std::string());
  element->AddIntegerAttribute("gelloCardinality", items_.Count());
  for (int32_t i = 0; i < items_.Count(); ++i) {
    TXMLNode* child = element->AddChild("gelloElement");
    child->AddIntegerAttribute("gelloIndex", i);
    // The element writes into its own child node. A nested collection thereby adds its gelloType
    // there, the attribute by which ReadFromXML chooses the class to create.
    items_.Value(i)->WriteToXML(child);
  }
}

// Replaces the present contents. The type check comes before Clear, so a collection without a type
// keeps its elements, but a failure at a later element leaves those read up to then.
void TOCLCollection::ReadFromXML(TXMLNode* element) {
  const int32_t count = StrToIntSafe(element->GetAttribute("gelloCardinality"), 0);
  Ref<IGelloType> type = GetGelloType();
  if (!type) throw EGelloClassError("Collection defined without an element type.");
  Ref<IGelloType> elementType = type->GetElementType();
  Clear();
  for (int32_t i = 0; i < count; ++i) {
    // Elements are found by their gelloIndex, so the order of the nodes does not matter. Each
    // index below the cardinality must be present, and nodes beyond it are ignored.
    TXMLNode* child = element->FindChildByAttribute("gelloElement", "gelloIndex", std::to_string(i));
    if (!child) throw EGelloException("ReadFromXML: data missing for collection element " + std::to_string(i) + ".");
    Ref<IGelloType> found = GetGelloRegistry()->FindType(child->GetAttribute("gelloType"));
    // A type derived from the element type is accepted as well as the type itself.
    if (!found->InheritsFrom(elementType))
      throw EGelloException("ReadFromXML: data types do not match for collection element " + std::to_string(i) +
                            ". Expected: " + elementType->GetName() + ", got " + found->GetName());
    Ref<IOCLAny> v = found->CreateInstance();
    // The value must be filled before Add, because Add takes its hash code once; hashing the blank
    // instance would store a key that later searches could miss.
    v->ReadFromXML(child);
    Add(v);
  }
}

void TOCLCollection::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  // Under a member name (a tuple part) the array is that member's value.
  WriteJSONNested(encoder, name, [this](TJSONEncoder& array) {
    array.BeginArray();
    // Array items have no member names, hence the empty name. An empty collection writes an empty
    // array.
    for (int32_t i = 0; i < items_.Count(); ++i) items_.Value(i)->WriteJSON(array, "");
    array.EndArray();
  });
}

// Casting to const void* yields the address of the complete object. With virtual bases the same
// object can have different interface pointers, so comparing those directly would not do. Two
// sequences with the same elements are not equal, and an empty Ref gives False.
Ref<IOCLBoolean> TOCLCollection::Equals(const Ref<IOCLAny>& other) {
  return Globals()->BooleanOf(other && dynamic_cast<const void*>(other.get()) ==
                                           dynamic_cast<const void*>(static_cast<IOCLAny*>(this)));
}

Ref<IOCLBoolean> TOCLCollection::AllowsDuplicates() {
  throw EGelloException("Abstract Error: AllowsDuplicates of a plain collection");
}

// Appends in the order of the iterator, and through the virtual Add, so hashing and refusal work
// as for a single element. The end is tested first, so an empty source adds nothing.
void TOCLCollection::AddAll(const Ref<IOCLCollection>& other) {
  Ref<IOCLIterator> it = GelloCast<IOCLCollection>(other)->GetIterator();
  while (!it->AtEnd()->IsTrue()) {
    Add(it->Current());
    it->Advance();
  }
}

// A missing or Unknown option counts as false.
Ref<IOCLBidirectionalIterator> TOCLCollection::CreateBidirectionalIterator(const Ref<IOCLBoolean>& option) {
  return Ref<IOCLBidirectionalIterator>(new TOCLBidirectionalIterator(
      Ref<IOCLCollection>(this), "", option && option->GetValue() == TOCLBool::oclTrue));
}

Ref<IOCLIterator> TOCLCollection::CreateIterator(const Ref<IOCLBoolean>& option) {
  return Ref<IOCLIterator>(
      new TOCLIterator(Ref<IOCLCollection>(this), "", option && option->GetValue() == TOCLBool::oclTrue));
}

Ref<IOCLIterator> TOCLCollection::GetIterator() {
  return Ref<IOCLIterator>(new TOCLIterator(Ref<IOCLCollection>(this), "", false));
}

Ref<IOCLInteger> TOCLCollection::Size() { return NewOCLInteger(Count()); }

// The stored hash code is a quick filter and Equals settles it, since different values may share a
// code. Equal values must therefore have equal hash codes. The key dates from the time of storing:
// an element changed afterwards so that its hash differs is no longer found. An empty value, or a
// start at or past the end, gives -1.
int32_t TOCLCollection::IndexOfValue(const Ref<IOCLAny>& value, int32_t from) {
  if (!value) return -1;
  const int32_t key = value->GetHashCode();
  for (int32_t i = from; i < items_.Count(); ++i)
    if (items_.Key(i) == key && SameValue(value, items_.Value(i))) return i;
  return -1;
}

Ref<IOCLBoolean> TOCLCollection::Includes(const Ref<IOCLAny>& value) {
  return NewOCLBoolean(IndexOfValue(value) >= 0 ? TOCLBool::oclTrue : TOCLBool::oclFalse);
}

void TOCLCollection::Exchange(int32_t index1, int32_t index2) {
  // Both positions are checked before anything moves, so a bad index leaves the order untouched.
  if (index1 < 0 || index1 >= Count()) IndexError(index1);
  if (index2 < 0 || index2 >= Count()) IndexError(index2);
  items_.Exchange(index1, index2);
}

Ref<IOCLAny> TOCLCollection::GetItem(int32_t index) {
  // As unsigned numbers, negative indexes become huge: -1 turns into 4294967295, so one comparison
  // catches both ends.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(Count())) return Globals()->Null();
  return items_.Value(index);
}

void TOCLCollection::Add(const Ref<IOCLAny>& value) {
  // An empty Ref has no hash code to take. A missing value has to come in as a Null value object.
  Assert(static_cast<bool>(value));
  items_.Add(value->GetHashCode(), value);
}

void TOCLCollection::InsertItem(int32_t index, const Ref<IOCLAny>& value) {
  // Count itself is allowed here, unlike in DeleteItem: with three elements, insertion takes 0 to
  // 3 and deletion 0 to 2.
  if (index < 0 || index > Count()) IndexError(index);
  Assert(static_cast<bool>(value));
  items_.Insert(index, value->GetHashCode(), value);
}

void TOCLCollection::DeleteItem(int32_t index) {
  if (index < 0 || index >= Count()) IndexError(index);
  items_.Delete(index);
}

Ref<IOCLBoolean> TOCLCollection::IsEmpty() { return NewOCLBoolean(Count() == 0 ? TOCLBool::oclTrue : TOCLBool::oclFalse); }

// A plain collection cannot tell; Sequence answers True, Bag and Set answer False.
Ref<IOCLBoolean> TOCLCollection::IsOrdered() { return NewOCLBoolean(TOCLBool::oclUnknown); }

// Removes only the first match, and does nothing when there is none.
void TOCLCollection::Remove(const Ref<IOCLAny>& value) {
  const int32_t i = IndexOfValue(value);
  if (i >= 0) items_.Delete(i);
}

void TOCLCollection::SetItem(int32_t index, const Ref<IOCLAny>& value) {
  if (index < 0 || index >= Count()) IndexError(index);
  Assert(static_cast<bool>(value), "Trying to set nil OCL value into collection");
  // The key is replaced together with the value; a stale key would hide the new element from
  // IndexOfValue.
  items_.Set(index, value->GetHashCode(), value);
}

// Sorts in place by the elements' own Compare. The answer is Unknown whatever happened, so it says
// nothing about the result.
Ref<IOCLBoolean> TOCLCollection::Sort() {
  if (Count() >= 2) QuickSort(0, Count() - 1);
  return Globals()->Unknown();
}

// Partitions around the middle element of the inclusive range l to r. For 3, 1, 2 the pivot is 1:
// positions 0 and 1 are swapped, giving 1, 3, 2, and the next round orders the last two. Equal
// elements may change places, so the sort is not stable.
void TOCLCollection::QuickSort(int32_t l, int32_t r) {
  int32_t i;
  do {
    i = l;
    int32_t j = r;
    int32_t p = (l + r) >> 1;
    do {
      while (GetItem(i)->Compare(GetItem(p)) < 0) ++i;
      while (GetItem(j)->Compare(GetItem(p)) > 0) --j;
      if (i <= j) {
        Exchange(i, j);
        // The pivot is known by position, not by value. When the swap moves it, p has to follow,
        // or the next comparisons would use another element.
        if (p == i) p = j;
        else if (p == j) p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // The left part is sorted by recursion and the right part by repeating the outer loop with a
    // new l.
    if (l < j) QuickSort(l, j);
    l = i;
  } while (i < r);
}

void TOCLCollection::RegisterCollectionMethods(const Ref<IGelloType>& type) {
  type->AddMethod("cardinality", {}, {}, GelloIntegerType, CollectionCardinality);
  type->AddMethod("is_empty", {}, {}, GelloBooleanType, CollectionIsEmpty);
  type->AddMethod("sort", {}, {}, GelloBooleanType, CollectionSort);
  type->AddMethod("insert_element", {"element"}, {GelloAnyType}, GelloBooleanType, CollectionInsert);
  // A kind with a narrower element type must set it after this call, or it is overwritten.
  type->SetElementType(GelloAnyType);
}

// ---- The kinds ----

const IGelloValueClass& TOCLSequence::Class() {
  // Built on the first call and kept for the rest of the program, so the pointer given to the
  // registry in RegisterType stays valid.
  static const TGelloValueClassOf<TOCLSequence> cls("TOCLSequence");
  return cls;
}
Ref<IGelloType> TOCLSequence::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Sequence", gkSequence, GelloAnyType, &Class(), IOCLSequence::IID);
  RegisterCollectionMethods(t);
  return t;
}
Ref<IOCLBoolean> TOCLSequence::AllowsDuplicates() { return NewOCLBoolean(TOCLBool::oclTrue); }
Ref<IOCLBoolean> TOCLSequence::IsOrdered() { return NewOCLBoolean(TOCLBool::oclTrue); }
// The index is passed on unchanged, so positions count from 0, and an index equal to the size
// appends.
void TOCLSequence::InsertAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index) {
  InsertItem(GelloCast<IOCLInteger>(index)->GetIntegerValue(), value);
}
void TOCLSequence::DeleteAt(const Ref<IOCLInteger>& index) {
  DeleteItem(GelloCast<IOCLInteger>(index)->GetIntegerValue());
}
void TOCLSequence::SetAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index) {
  SetItem(GelloCast<IOCLInteger>(index)->GetIntegerValue(), value);
}
// Reading outside the range gives the shared Null, whereas InsertAt, DeleteAt and SetAt raise an
// error there.
Ref<IOCLAny> TOCLSequence::At(const Ref<IOCLInteger>& index) {
  return GetItem(GelloCast<IOCLInteger>(index)->GetIntegerValue());
}

const IGelloValueClass& TOCLBag::Class() {
  static const TGelloValueClassOf<TOCLBag> cls("TOCLBag");
  return cls;
}
Ref<IGelloType> TOCLBag::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Bag", gkBag, GelloAnyType, &Class(), IOCLBag::IID);
  RegisterCollectionMethods(t);
  return t;
}
Ref<IOCLBoolean> TOCLBag::AllowsDuplicates() { return NewOCLBoolean(TOCLBool::oclTrue); }
Ref<IOCLBoolean> TOCLBag::IsOrdered() { return NewOCLBoolean(TOCLBool::oclFalse); }
// Each search resumes just after the last match. For the elements a, b, a it finds 0, then 2, then
// nothing from 3 on, and answers 2.
Ref<IOCLInteger> TOCLBag::OccurencesOf(const Ref<IOCLAny>& value) {
  int64_t n = 0;
  for (int32_t i = IndexOfValue(value); i >= 0; i = IndexOfValue(value, i + 1)) ++n;
  return NewOCLInteger(n);
}

const IGelloValueClass& TOCLSet::Class() {
  static const TGelloValueClassOf<TOCLSet> cls("TOCLSet");
  return cls;
}
Ref<IGelloType> TOCLSet::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Set", gkSet, GelloAnyType, &Class(), IOCLSet::IID);
  RegisterCollectionMethods(t);
  return t;
}
Ref<IOCLBoolean> TOCLSet::AllowsDuplicates() { return NewOCLBoolean(TOCLBool::oclFalse); }
Ref<IOCLBoolean> TOCLSet::IsOrdered() { return NewOCLBoolean(TOCLBool::oclFalse); }

// The shared Null is shared by every holder: it never takes elements.
void TOCLNull::Add(const Ref<IOCLAny>&) { throw EGelloException("Not Supported"); }
// InsertAt and Prepend reach the store through InsertItem and not through Add, so each needs its
// own refusal. Append, AddElement and AddAll are covered by Add.
void TOCLNull::InsertAt(const Ref<IOCLAny>&, const Ref<IOCLInteger>&) { throw EGelloException("Not Supported"); }
void TOCLNull::Prepend(const Ref<IOCLAny>&) { throw EGelloException("Not Supported"); }

const IGelloValueClass& TOCLObservationList::Class() {
  static const TGelloValueClassOf<TOCLObservationList> cls("TOCLObservationList");
  return cls;
}
Ref<IGelloType> TOCLObservationList::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t =
      registry->RegisterType("ObservationSequence", gkSequence, nullptr, &Class(), IOCLObservationSequence::IID);
  RegisterCollectionMethods(t);
  // Has to follow RegisterCollectionMethods, which sets the element type to Any.
  t->SetElementType(GelloObservationType);
  t->AddMethod("retrieve_first_observation", {}, {}, GelloObservationType, ObservationFirst);
  t->AddMethod("retrieve_last_observation", {}, {}, GelloObservationType, ObservationLast);
  t->AddMethod("retrieve_observation_at", {"index"}, {GelloIntegerType}, GelloObservationType, ObservationAtIndex);
  return t;
}
Ref<IOCLObservation> TOCLObservationList::ObservationAt(int32_t index) { return AsObservationElement(GetItem(index)); }
Ref<IOCLObservation> TOCLObservationList::RetrieveObservationAt(const Ref<IOCLInteger>& index) {
  return AsObservationElement(At(index));
}
// On an empty list First and Last yield the shared Null, and that is what the cast receives.
Ref<IOCLObservation> TOCLObservationList::RetrieveFirstObservation() { return AsObservationElement(First()); }
Ref<IOCLObservation> TOCLObservationList::RetrieveLastObservation() { return AsObservationElement(Last()); }

}  // namespace qv
