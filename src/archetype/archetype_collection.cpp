#include "archetype/archetype_collection.h"

#include "archetype/archetype.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {

TArchetypeCollection::TArchetypeCollection() = default;

TArchetypeCollection::~TArchetypeCollection() { Clear(); }

void TArchetypeCollection::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(archetypes_.size()))
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "List index out of bounds (" + std::to_string(index) + ")");
}

TArchetype* TArchetypeCollection::GetArchetype(int index) {
  CheckIndex(index);
  return archetypes_[static_cast<size_t>(index)].second.get();
}

const std::string& TArchetypeCollection::KeyOf(int index) const {
  CheckIndex(index);
  return archetypes_[static_cast<size_t>(index)].first;
}

TArchetype* TArchetypeCollection::Append(std::string key, std::unique_ptr<TArchetype> archetype) {
  archetypes_.emplace_back(std::move(key), std::move(archetype));
  return archetypes_.back().second.get();
}

TArchetype* TArchetypeCollection::NewArchetype(const std::string& archetypeID) {
  return Append(archetypeID, std::make_unique<TArchetype>(this));
}

TArchetype* TArchetypeCollection::AddArchetype(std::unique_ptr<TArchetype> archetype) {
  if (!archetype) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No archetype to add");
  std::string key = Trim(archetype->GetArchetypeID());
  return Append(std::move(key), std::move(archetype));
}

int TArchetypeCollection::IndexOfID(const std::string& archetypeID) {
  for (size_t i = 0; i < archetypes_.size(); ++i)
    if (SameText(archetypes_[i].first, archetypeID)) return static_cast<int>(i);
  return -1;
}

TArchetype* TArchetypeCollection::FindArchetype(const std::string& archetypeID) {
  const int i = IndexOfID(archetypeID);
  return i < 0 ? nullptr : archetypes_[static_cast<size_t>(i)].second.get();
}

int TArchetypeCollection::IndexOfArchetype(const TArchetype* archetype) {
  for (size_t i = 0; i < archetypes_.size(); ++i)
    if (archetypes_[i].second.get() == archetype) return static_cast<int>(i);
  return -1;
}

void TArchetypeCollection::Clear() { archetypes_.clear(); }

void TArchetypeCollection::Delete(int index) {
  CheckIndex(index);
  std::unique_ptr<TArchetype> gone = std::move(archetypes_[static_cast<size_t>(index)].second);
  archetypes_.erase(archetypes_.begin() + index);
}

void TArchetypeCollection::Remove(const TArchetype* archetype) { Delete(IndexOfArchetype(archetype)); }

}  // namespace qv
