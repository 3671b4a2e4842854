// The site's value sets as the messaging server keeps them: per set name a
// default list and any number of per-provider lists of members. Loaded with
// master-file queries (MFQ^M05), changed in memory by the value-set editor,
// and written back member by member with master-file updates (MFN^M05).
// One model per process, used on the GUI thread; every exchange is
// synchronous.
//
//   TebValueSetModel& model = GetValueSetModel();   // loads on first use
//   Ref<TebValueSet> m = model.GetOrAddMember("LABS", "default", "CE", "Lipids");
//   model.SaveChanges();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "terminology/value_set.h"

namespace qv {

class TMFQCreate;
class TMFNCreate;

// One list of a value set: the default list ("default" or empty) or one
// provider's.
class TebProviderValues {
 public:
  TebProviderValues(const std::string& SetName, const std::string& Provider);

  const std::string& Provider() const { return provider_; }
  const std::string& SetName() const { return setName_; }
  void SetOrigin(const std::string& SetName, const std::string& Provider);
  // What new members get as their provider: empty for "default".
  const std::string& ProviderID() const { return providerID_; }
  // The first member's value type, remembered once found.
  std::string ValueType();

  int Count() const { return static_cast<int>(members_.size()); }
  const Ref<TebValueSet>& Member(int Index) const { return members_.at(static_cast<size_t>(Index)); }
  void Add(const Ref<TebValueSet>& Member) { members_.push_back(Member); }
  void Remove(const TebValueSet* Member);
  void Clear() { members_.clear(); }
  int IndexOf(const TebValueSet* Member) const;
  // Any case; nothing for no match (never for an empty key).
  Ref<TebValueSet> FindLabel(const std::string& Label) const;
  Ref<TebValueSet> FindKey(const std::string& Key) const;

  bool Expanded = false;

 private:
  std::string setName_, provider_, providerID_, valueType_;
  std::vector<Ref<TebValueSet>> members_;
};

class TebValueSetList {
 public:
  TebValueSetList(const std::string& Name, const std::string& ValueType) : Name(Name), valueType_(ValueType) {}

  std::string Name;
  std::string Value1Caption, Value2Caption;
  bool Expanded = false;

  // Empty until given or found in the first provider list (then remembered).
  std::string ValueType();
  void SetValueType(const std::string& Value) { valueType_ = Value; }

  int Count() const { return static_cast<int>(providers_.size()); }
  TebProviderValues& Provider(int Index) const { return *providers_.at(static_cast<size_t>(Index)); }
  TebProviderValues& AddProvider(const std::string& Provider);
  void RemoveProvider(const TebProviderValues* List);
  int IndexOf(const TebProviderValues* List) const;
  int MemberCount() const;

 private:
  friend class TebValueSetModel;
  std::string key_;  // the name filed under, upper case
  std::string valueType_;
  std::vector<std::unique_ptr<TebProviderValues>> providers_;
};

// A list of more members than this (one set of one provider) is refused
// when it loads: site value sets are short, and each member costs about
// twenty times its row.
inline constexpr size_t kMaxValueSetMembers = 20000;

class TebValueSetModel {
 public:
  TebValueSetModel();
  ~TebValueSetModel();
  TebValueSetModel(const TebValueSetModel&) = delete;
  TebValueSetModel& operator=(const TebValueSetModel&) = delete;

  // Drops everything (unsaved changes too), asks the server for the set
  // names and each list's members, then ensures the built-in sets.
  void LoadValueSets();

  int Count() const { return static_cast<int>(lists_.size()); }
  TebValueSetList& List(int Index) const { return *lists_.at(static_cast<size_t>(Index)); }
  TebValueSetList& AddList(const std::string& Name, const std::string& ValueType);
  bool HasList(const std::string& Name) const;
  TebValueSetList* FindList(const std::string& Name) const;
  TebValueSetList& EnsureList(const std::string& Name, const std::string& ValueType, const std::string& Caption1,
                              const std::string& Caption2);
  int IndexOf(const TebValueSetList* List) const;

  TebProviderValues& GetOrLoadProvider(TebValueSetList& Set, const std::string& Provider);
  TebProviderValues* FindProvider(const TebValueSetList& Set, const std::string& Provider) const;

  // One more than the largest member ID; EConvertError for an ID that is
  // no number.
  int32_t NextMemberID() const;
  Ref<TebValueSet> GetOrAddMember(const std::string& SetName, const std::string& Provider,
                                  const std::string& ValueType, const std::string& Label);
  Ref<TebValueSet> AddOrUpdateMember(const std::string& SetName, const std::string& Provider,
                                     const Ref<TebValueSet>& Source);

  bool HasChanges() const;
  // Deletions and changes in order; a failure stops the walk with the
  // error, and what was sent before it stays sent.
  void SaveChanges();
  // Each member deleted on the server and sent again under the new name
  // with revision 0: the server keys members by ID, so the order stays.
  void RenameList(const std::string& OldName, const std::string& NewName);

 private:
  TebValueSetList& FindOrAdd(const std::string& Name, const std::string& ValueType);
  TebValueSetList* Filed(const std::string& Name) const;

  std::vector<std::unique_ptr<TebValueSetList>> lists_;
  std::unique_ptr<TMFQCreate> query_;
  std::unique_ptr<TMFNCreate> update_;
};

// The process's model; the first call creates and loads it.
TebValueSetModel& GetValueSetModel();

}  // namespace qv
