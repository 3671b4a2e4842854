/*
 * Keeps staff records in insertion order and maps their key strings to positions in that vector.
 * Add indexes just the new record, while Delete rebuilds the map. GetProviderNumber and GetQvID
 * find their record through IndexOf.
 */
#include "directory/stf_list.h"

#include <stdexcept>

#include "directory/provider_fix.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"

namespace qv {
namespace {

std::string Fixed(const std::string& ID) {
  bool valid = false;
  std::string fixed;
  FixProviderNumber(ID, valid, fixed);
  return fixed;
}

}  // namespace

std::string FirstStaffID(const Ref<ISTF>& Record, TCXType Kind) {
  for (int i = 0, n = Record->GetStaff_ID_CodeCount(); i < n; ++i) {
    Ref<IHL7CX> cx = Record->GetStaff_ID_Code(i);
    if (GetCXType(cx) == Kind) return cx->GetIDNumber();
  }
  return {};
}

Ref<ISTF> TSTFList::Get(int Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds");
  return records_[static_cast<size_t>(Index)];
}

void TSTFList::Index(int At) {
  const Ref<ISTF>& r = records_[static_cast<size_t>(At)];
  const std::string key = r->GetPrimary_Key_Value_STF()->GetIdentifier();
  if (!key.empty()) keys_.emplace(key, At);
  for (TCXType kind : {cxQuorvane, cxProviderNumber}) {
    const std::string id = FirstStaffID(r, kind);
    if (!id.empty()) keys_.emplace(Fixed(id), At);
  }
}

void TSTFList::Add(const Ref<ISTF>& Record) {
  records_.push_back(Record);
  Index(Count() - 1);
}

void TSTFList::Delete(int Index) {
  // Called for its bounds check, which throws before anything is erased.
  Get(Index);
  records_.erase(records_.begin() + Index);
  // Erasing moves the later records down, so their stored positions would be wrong. The rebuild
  // also hands a key shared by two records to the one that remains.
  keys_.clear();
  for (int i = 0; i < Count(); ++i) this->Index(i);
}

int TSTFList::IndexOf(const std::string& Key) {
  // Numbers are stored in fixed form but STF-1 identifiers as they came, so the raw key gets a
  // second try.
  auto it = keys_.find(Fixed(Key));
  if (it == keys_.end()) it = keys_.find(Key);
  return it == keys_.end() ? -1 : it->second;
}

void TSTFList::GetProviderNumber(const std::string& Key, std::string& Text) {
  // An unknown key leaves Text as it was; a found record without such a number empties it.
  const int at = IndexOf(Key);
  if (at >= 0) Text = FirstStaffID(records_[static_cast<size_t>(at)], cxProviderNumber);
}

void TSTFList::GetQvID(const std::string& Key, std::string& Text) {
  const int at = IndexOf(Key);
  if (at >= 0) Text = FirstStaffID(records_[static_cast<size_t>(at)], cxQuorvane);
}

void TSTFList::CopyTo(int Index, const Ref<ISTF>& Dest) { CopySTF(Get(Index), Dest); }

}  // namespace qv
