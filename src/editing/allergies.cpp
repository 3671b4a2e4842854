/*
 * Works on a small private message of AL1 segments: adding appends a copy, while reading goes
 * through the current index, which must be set first.
 */
#include "editing/allergies.h"

#include "hl7/hl7_copy.h"

namespace qv {

Ref<IAL1> TebAllergies::GetAllergy() { return As<IAL1>(message_.GetHL7Decoder().GetSegment(index_)); }

void TebAllergies::Add(const Ref<IAL1>& allergy) { CopyAL1(allergy, As<IAL1>(message_.AddSegment("AL1"))); }

int32_t TebAllergies::Count() { return message_.GetHL7Decoder().GetSegmentCount(); }

void TebAllergies::Clear() {
  message_.Clear();
  index_ = -1;
}

void TebAllergies::Delete(int32_t index) { message_.GetHL7Message().DeleteSegment(index); }

void TebAllergies::SetIndex(int32_t index) {
  while (index >= Count()) message_.AddSegment("AL1");
  index_ = index;
}

void TebAllergies::AddToMessage(THL7ComboBase& target) {
  // Each turn moves the index so that GetAllergy reads entry i; an empty list leaves the index
  // alone.
  for (int32_t i = 0; i < Count(); ++i) {
    SetIndex(i);
    CopyAL1(GetAllergy(), As<IAL1>(target.AddSegment("AL1")));
  }
}

}  // namespace qv
