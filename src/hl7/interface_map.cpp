/*
 * Keeps (name, reference) pairs in a vector in order of insertion and serves look-ups by name with
 * a linear scan in IndexOf. The by-number methods turn the number into decimal text and use the
 * same keys, so number 12 and name "12" reach the same entry. Taking an entry out moves the later
 * ones down by one, so a position taken earlier may then point at another entry.
 */
#include "hl7/interface_map.h"

#include <stdexcept>

#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

TInterfaceMap::~TInterfaceMap() { Clear(); }

int32_t TInterfaceMap::Add(const std::string& name, const Ref<IInterface>& value) {
  Assert(static_cast<bool>(value));
  items_.emplace_back(AsciiUpper(name), value);
  return Count() - 1;
}

int32_t TInterfaceMap::Add(const std::string& name, Ref<IInterface>&& value) {
  Assert(static_cast<bool>(value));
  items_.emplace_back(AsciiUpper(name), std::move(value));
  return Count() - 1;
}

int32_t TInterfaceMap::AddByNumber(int64_t number, const Ref<IInterface>& value) {
  return Add(std::to_string(number), value);
}

bool TInterfaceMap::Remove(const std::string& name, Ref<IInterface>& value) {
  // Comes before the search: dropping the caller's old reference can run a destructor, and a
  // change that makes to the map must not shift the position found next.
  value.reset();
  const int32_t i = IndexOf(name);
  if (i < 0) return false;
  value = std::move(items_[static_cast<size_t>(i)].second);
  items_.erase(items_.begin() + i);
  return true;
}

bool TInterfaceMap::RemoveByNumber(int64_t number) {
  // Holds the removed reference until Remove has erased the entry, so the object is released only
  // after the list is whole again.
  Ref<IInterface> gone;
  return Remove(std::to_string(number), gone);
}

void TInterfaceMap::Find(const std::string& name, Ref<IInterface>& value) const { value = Find(name); }

Ref<IInterface> TInterfaceMap::Find(const std::string& name) const {
  const int32_t i = IndexOf(name);
  return i < 0 ? Ref<IInterface>() : items_[static_cast<size_t>(i)].second;
}

void TInterfaceMap::FindByNumber(int64_t number, Ref<IInterface>& value) const { value = FindByNumber(number); }

Ref<IInterface> TInterfaceMap::FindByNumber(int64_t number) const { return Find(std::to_string(number)); }

int32_t TInterfaceMap::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i].first, name)) return static_cast<int32_t>(i);
  return -1;
}

void TInterfaceMap::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

std::string TInterfaceMap::GetName(int32_t index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].first;
}

void TInterfaceMap::GetItem(int32_t index, Ref<IInterface>& value) const { value = GetItem(index); }

Ref<IInterface> TInterfaceMap::GetItem(int32_t index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].second;
}

void TInterfaceMap::SetItem(int32_t index, const std::string& name, const Ref<IInterface>& value) {
  CheckIndex(index);
  Assert(static_cast<bool>(value));
  auto& entry = items_[static_cast<size_t>(index)];
  // The old reference lives to the end of the method, so its release comes after both halves of
  // the entry are written.
  Ref<IInterface> old = std::exchange(entry.second, value);
  entry.first = name;
}

void TInterfaceMap::Delete(int32_t index) {
  CheckIndex(index);
  // Moved out first, so that erase only shifts entries and the release follows it.
  Ref<IInterface> gone = std::move(items_[static_cast<size_t>(index)].second);
  items_.erase(items_.begin() + index);
}

void TInterfaceMap::Clear() {
  // Released after the list is empty, so a destructor that looks back at
  // the map finds it consistent.
  std::vector<std::pair<std::string, Ref<IInterface>>> gone;
  gone.swap(items_);
}

}  // namespace qv
