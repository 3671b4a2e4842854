// The scheduled-resource segments as resources (IAIX) and the lists of them.
#include <stdexcept>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_routines.h"
#include "hl7types/hl7_appointment_lists.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/text_case.h"

namespace qv {

// ---- The segments as resources

Ref<IAIX> THL7AIG::GetAIX() { return Ref<IAIX>(this); }
// Each segment answers itself through the wider interface. Nothing is copied, so a change made
// through the result reaches this same segment.
Ref<IAIX> THL7AIL::GetAIX() { return Ref<IAIX>(this); }
Ref<IAIX> THL7AIP::GetAIX() { return Ref<IAIX>(this); }
Ref<IAIX> THL7AIS::GetAIX() { return Ref<IAIX>(this); }

uint8_t THL7AIP::ResourceKind() { return 1; }
uint8_t THL7AIS::ResourceKind() { return 2; }
uint8_t THL7AIL::ResourceKind() { return 3; }
uint8_t THL7AIG::ResourceKind() { return 4; }

// The other segment's value goes first: the loose comparison is not
// symmetric.
bool THL7AIG::SameResource(const Ref<IInterface>& Other) {
  // A segment of another kind gives an empty reference here, and the test of `other` below then
  // answers false before anything is read through it.
  const Ref<IAIG> other = Supports<IAIG>(Other);
  return other && SameCE(other->GetResource_Group(0), GetResource_Group(0), false) &&
         SameCE(other->GetResource_ID(), GetResource_ID(), false);
}

bool THL7AIL::SameResource(const Ref<IInterface>& Other) {
  const Ref<IAIL> other = Supports<IAIL>(Other);
  // Only the point of care is taken from the location, and it must agree in case too. The group is
  // compared loosely.
  return other && other->GetLocation_Resource_ID()->GetPointOfCare() == GetLocation_Resource_ID()->GetPointOfCare() &&
         SameCE(other->GetLocation_Group(), GetLocation_Group(), false);
}

bool THL7AIP::SameResource(const Ref<IInterface>& Other) {
  const Ref<IAIP> other = Supports<IAIP>(Other);
  // The ID number decides the person here, compared with case, while the names play no part.
  // TAIPList::Find compares the whole person instead.
  return other && other->GetPersonnel_Resource_ID()->GetIDNumber() == GetPersonnel_Resource_ID()->GetIDNumber() &&
         SameCE(other->GetResource_Group(), GetResource_Group(), true);
}

bool THL7AIS::SameResource(const Ref<IInterface>& Other) {
  const Ref<IAIS> other = Supports<IAIS>(Other);
  return other && SameCE(other->GetUniversal_Service_Identifier(), GetUniversal_Service_Identifier(), true);
}

// ---- TAIXList

TAIXList::TAIXList(IInterface* Controller) { SetController(Controller); }

// The base class knows no entry interface, so it finds nothing. The lists of one kind override
// this with their own comparison.
bool TAIXList::Find(const Ref<IInterface>&, int& Index) {
  Index = -1;
  return false;
}

// Takes no lock itself: callers already hold FLock, which is not recursive, so calling EntryCount
// here would deadlock. With three entries 0 to 2 pass, and an empty list rejects every index.
void TAIXList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FEntries.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

int TAIXList::AddEntry(const Ref<IInterface>& Item) {
  // A new segment is made outside the lock: it goes through the registry.
  Ref<IInterface> entry = Item ? Item : THL7ComboBase::NewSegment(SegmentName(), nullptr);
  std::lock_guard<std::mutex> hold(FLock);
  FEntries.push_back(std::move(entry));
  // Read under the same lock as the append, so the index is that of the new entry even when two
  // threads add at once.
  return static_cast<int>(FEntries.size()) - 1;
}

void TAIXList::ClearEntries() {
  // Declared outside the locked block so that the entries are released after the lock is let go. A
  // destructor that came back to this list would otherwise wait on a lock its own thread holds.
  std::vector<Ref<IInterface>> gone;
  {
    std::lock_guard<std::mutex> hold(FLock);
    gone.swap(FEntries);
  }
}

int TAIXList::EntryCount() {
  std::lock_guard<std::mutex> hold(FLock);
  return static_cast<int>(FEntries.size());
}

Ref<IInterface> TAIXList::EntryAt(int Index) {
  std::lock_guard<std::mutex> hold(FLock);
  CheckIndex(Index);
  // The result takes its own reference before the lock is released, so the entry stays alive if
  // another thread deletes it from the list right after.
  return FEntries[static_cast<size_t>(Index)];
}

void TAIXList::PutEntry(int Index, const Ref<IInterface>& Item) {
  // Must stay above the lock: locals are destroyed in reverse order, so the replaced entry is
  // released only once the lock is free.
  Ref<IInterface> old;
  std::lock_guard<std::mutex> hold(FLock);
  CheckIndex(Index);
  old = FEntries[static_cast<size_t>(Index)];
  FEntries[static_cast<size_t>(Index)] = Item;
}

void TAIXList::DeleteEntry(int Index) {
  Ref<IInterface> old;
  std::lock_guard<std::mutex> hold(FLock);
  CheckIndex(Index);
  old = FEntries[static_cast<size_t>(Index)];
  // Later entries move down by one: deleting 1 from A, B, C leaves C at index 1. A caller deleting
  // in a loop should count downwards.
  FEntries.erase(FEntries.begin() + Index);
}

// ---- The three kinds

bool TAIGList::Find(const Ref<IInterface>& Segment, int& Index) {
  // FindWhere passes the wanted segment as `s` and the list's entry as `e`. Both comparisons are
  // exact here, unlike the loose ones in THL7AIG::SameResource.
  return FindWhere(Segment, Index, [](const Ref<IAIG>& s, const Ref<IAIG>& e) {
    return SameCE(s->GetResource_ID(), e->GetResource_ID(), true) &&
           SameCE(s->GetResource_Group(0), e->GetResource_Group(0), true);
  });
}

int TAIGList::IndexOf(const std::string& Identifier, const std::string& CodingSystem) {
  return FirstWhere([&](const Ref<IAIG>& e) {
    const Ref<IHL7CE> id = e->GetResource_ID();
    return SameText(id->GetIdentifier(), Identifier) && SameText(id->GetNameOfCodingSystem(), CodingSystem);
  });
}

bool TAIPList::Find(const Ref<IInterface>& Segment, int& Index) {
  return FindWhere(Segment, Index, [](const Ref<IAIP>& s, const Ref<IAIP>& e) {
    return SameXCN(s->GetPersonnel_Resource_ID(), e->GetPersonnel_Resource_ID()) &&
           SameCE(s->GetResource_Group(), e->GetResource_Group(), true);
  });
}

int TAIPList::IndexOf(const std::string& IDNumber) {
  // The resource group is not looked at, so a person listed under two groups is found at the lower
  // index.
  return FirstWhere(
      [&](const Ref<IAIP>& e) { return SameText(e->GetPersonnel_Resource_ID()->GetIDNumber(), IDNumber); });
}

bool TAISList::Find(const Ref<IInterface>& Segment, int& Index) {
  return FindWhere(Segment, Index, [](const Ref<IAIS>& s, const Ref<IAIS>& e) {
    return SameCE(s->GetUniversal_Service_Identifier(), e->GetUniversal_Service_Identifier(), true);
  });
}

int TAISList::IndexOf(const std::string& Identifier) {
  // Looks at the identifier alone. Find compares the whole coded element, so the two can answer
  // different entries.
  return FirstWhere(
      [&](const Ref<IAIS>& e) { return SameText(e->GetUniversal_Service_Identifier()->GetIdentifier(), Identifier); });
}

}  // namespace qv
