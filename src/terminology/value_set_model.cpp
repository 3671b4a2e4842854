/*
 * Keeps the value sets in memory as a tree of sets, provider lists and members, fills it from
 * server queries and sends changes back. Methods that may add a member go through
 * GetOrLoadProvider, so a provider list is queried when first asked for and reused afterwards. New
 * members are marked vscNew and stay local until SaveChanges walks the tree, while RenameList
 * sends at once. Sets and provider lists are held by unique_ptr, so references to them survive
 * additions but not LoadValueSets or their own removal.
 */
#include "terminology/value_set_model.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "directory/mfn_create.h"
#include "directory/mfq_create.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/encoders.h"

namespace qv {

// ---------------------------------------------------------------- provider lists

TebProviderValues::TebProviderValues(const std::string& SetName, const std::string& Provider) {
  SetOrigin(SetName, Provider);
}

void TebProviderValues::SetOrigin(const std::string& SetName, const std::string& Provider) {
  setName_ = SetName;
  provider_ = Provider;
  // "default" in any case gives an empty ID, while provider_ keeps the text as it was passed.
  providerID_ = SameText(Provider, "default") ? std::string() : Provider;
}

std::string TebProviderValues::ValueType() {
  // Once found, the type stays cached even if the first member is later removed or changes its
  // type.
  if (valueType_.empty() && !members_.empty()) valueType_ = members_.front()->GetValueType();
  return valueType_;
}

void TebProviderValues::Remove(const TebValueSet* Member) {
  const int at = IndexOf(Member);
  if (at >= 0) members_.erase(members_.begin() + at);
}

int TebProviderValues::IndexOf(const TebValueSet* Member) const {
  for (size_t i = 0; i < members_.size(); ++i)
    if (members_[i].get() == Member) return static_cast<int>(i);
  return -1;
}

Ref<TebValueSet> TebProviderValues::FindLabel(const std::string& Label) const {
  for (const auto& m : members_)
    if (SameText(m->GetLabel(), Label)) return m;
  return {};
}

Ref<TebValueSet> TebProviderValues::FindKey(const std::string& Key) const {
  // Without this check an empty key would match the first member that has no key.
  if (Key.empty()) return {};
  for (const auto& m : members_)
    if (SameText(m->MemberKey, Key)) return m;
  return {};
}

// ---------------------------------------------------------------- value sets

std::string TebValueSetList::ValueType() {
  if (valueType_.empty() && !providers_.empty()) valueType_ = providers_.front()->ValueType();
  return valueType_;
}

TebProviderValues& TebValueSetList::AddProvider(const std::string& Provider) {
  providers_.push_back(std::make_unique<TebProviderValues>(Name, Provider));
  return *providers_.back();
}

void TebValueSetList::RemoveProvider(const TebProviderValues* List) {
  const int at = IndexOf(List);
  if (at >= 0) providers_.erase(providers_.begin() + at);
}

int TebValueSetList::IndexOf(const TebProviderValues* List) const {
  for (size_t i = 0; i < providers_.size(); ++i)
    if (providers_[i].get() == List) return static_cast<int>(i);
  return -1;
}

// Members marked Deleted still count until SaveChanges removes them from their list.
int TebValueSetList::MemberCount() const {
  int n = 0;
  for (const auto& p : providers_) n += p->Count();
  return n;
}

// ---------------------------------------------------------------- the model

TebValueSetModel::TebValueSetModel()
    : query_(std::make_unique<TMFQCreate>()), update_(std::make_unique<TMFNCreate>()) {}

// Defined here because the header only forward-declares TMFQCreate and TMFNCreate, and unique_ptr
// needs the complete types to destroy them.
TebValueSetModel::~TebValueSetModel() = default;

void TebValueSetModel::LoadValueSets() {
  // Pointers and references to lists handed out earlier are invalid from here on.
  lists_.clear();
  std::vector<std::string> pairs;
  query_->QueryValueSetNames("", pairs);
  std::string previous;
  // previous starts out empty, so without this flag an empty first name would look like a repeat
  // and set would still be null when dereferenced.
  bool first = true;
  TebValueSetList* set = nullptr;
  for (const std::string& pair : pairs) {
    const size_t eq = pair.find('=');
    // "LABS=A" splits into set "LABS" and provider "A". Without a '=' the whole text is the name
    // and the provider is empty; only the first '=' splits.
    const std::string name = pair.substr(0, eq);
    const std::string provider = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    // A name listed again after another one starts a set of its own.
    if (first || name != previous) set = &AddList(name, "");
    first = false;
    previous = name;
    GetOrLoadProvider(*set, provider);
  }
  // These run after the load so that sets the server already listed keep their members. For those
  // only the captions are written; the value type counts only when the set has to be created.
  EnsureList("EQUIPMENT", "CE", "", "");
  EnsureList("PLACES", "PL", "", "");
  EnsureList("PROCEDURES", "CE", "Duration", "Color");
}

TebValueSetList& TebValueSetModel::AddList(const std::string& Name, const std::string& ValueType) {
  lists_.push_back(std::make_unique<TebValueSetList>(Name, ValueType));
  // Filed searches by this key and FindList by the public Name. Assigning Name directly leaves the
  // key as it was; RenameList changes both.
  lists_.back()->key_ = AsciiUpper(Name);
  return *lists_.back();
}

TebValueSetList* TebValueSetModel::Filed(const std::string& Name) const {
  const std::string key = AsciiUpper(Name);
  for (const auto& l : lists_)
    if (l->key_ == key) return l.get();
  return nullptr;
}

bool TebValueSetModel::HasList(const std::string& Name) const { return Filed(Name) != nullptr; }

TebValueSetList* TebValueSetModel::FindList(const std::string& Name) const {
  for (const auto& l : lists_)
    if (SameText(l->Name, Name)) return l.get();
  return nullptr;
}

TebValueSetList& TebValueSetModel::EnsureList(const std::string& Name, const std::string& ValueType,
                                              const std::string& Caption1, const std::string& Caption2) {
  TebValueSetList* set = Filed(Name);
  if (!set) set = &AddList(Name, ValueType);
  set->Value1Caption = Caption1;
  set->Value2Caption = Caption2;
  return *set;
}

int TebValueSetModel::IndexOf(const TebValueSetList* List) const {
  for (size_t i = 0; i < lists_.size(); ++i)
    if (lists_[i].get() == List) return static_cast<int>(i);
  return -1;
}

TebProviderValues* TebValueSetModel::FindProvider(const TebValueSetList& Set, const std::string& Provider) const {
  for (const auto& p : Set.providers_)
    if (SameText(p->Provider(), Provider)) return p.get();
  return nullptr;
}

// The list joins the set only after the query has returned and the size check has passed, so a
// throw leaves no half-filled list and the next call asks again. An empty reply still adds a list,
// which is then not queried again. Exactly 20000 rows are accepted, 20001 are refused.
TebProviderValues& TebValueSetModel::GetOrLoadProvider(TebValueSetList& Set, const std::string& Provider) {
  if (TebProviderValues* found = FindProvider(Set, Provider)) return *found;
  std::vector<Ref<IRDT>> rows;
  query_->QueryValueSet(Set.Name, Provider, rows);
  if (rows.size() > kMaxValueSetMembers)
    throw std::runtime_error("Value set " + Set.Name + " of provider \"" + Provider + "\" has " +
                             std::to_string(rows.size()) + " members, more than the " +
                             std::to_string(kMaxValueSetMembers) + " a list may hold: it is not loaded");
  TebProviderValues& list = Set.AddProvider(Provider);
  // The rows are views over the reply: each member gets a row of its own.
  for (const Ref<TebValueSet>& member : TebValueSet::MembersOf(rows)) {
    // The label at load time becomes the key, so FindKey can still find the member after its label
    // is edited.
    member->MemberKey = member->GetLabel();
    list.Add(member);
  }
  return list;
}

// IDs are counted over all loaded sets and providers, not per list. With 3 and 7 in use the result
// is 8; with no members it is 1.
int32_t TebValueSetModel::NextMemberID() const {
  int32_t largest = 0;
  for (const auto& l : lists_)
    for (const auto& p : l->providers_)
      for (int i = 0; i < p->Count(); ++i) largest = std::max(largest, p->Member(i)->GetMemberID());
  // Adding one to the largest int32_t would overflow, which is undefined for signed integers.
  if (largest == std::numeric_limits<int32_t>::max()) throw EConvertError("No member ID is left after " + std::to_string(largest));
  return largest + 1;
}

TebValueSetList& TebValueSetModel::FindOrAdd(const std::string& Name, const std::string& ValueType) {
  if (TebValueSetList* set = FindList(Name)) return *set;
  return AddList(Name, ValueType);
}

Ref<TebValueSet> TebValueSetModel::GetOrAddMember(const std::string& SetName, const std::string& Provider,
                                                  const std::string& ValueType, const std::string& Label) {
  TebProviderValues& list = GetOrLoadProvider(FindOrAdd(SetName, ValueType), Provider);
  // A label that is already there returns that member untouched, and ValueType is then ignored.
  if (Ref<TebValueSet> found = list.FindLabel(Label)) return found;
  Ref<TebValueSet> member = MakeRef<TebValueSet>();
  member->SetMemberID(NextMemberID());
  // SaveChanges raises the revision before sending, so a new member first goes out with revision
  // 1.
  member->SetRevision(0);
  member->SetSetName(list.SetName());
  member->SetProvider(list.ProviderID());
  member->SetLabel(Label);
  member->SetValueType(ValueType);
  member->ChangeState = vscNew;
  member->MemberKey = NewGuidText();
  list.Add(member);
  return member;
}

Ref<TebValueSet> TebValueSetModel::AddOrUpdateMember(const std::string& SetName, const std::string& Provider,
                                                     const Ref<TebValueSet>& Source) {
  // Checked before FindOrAdd, so a null source creates no set and triggers no query.
  if (!Source) return {};
  TebProviderValues& list = GetOrLoadProvider(FindOrAdd(SetName, Source->GetValueType()), Provider);
  Ref<TebValueSet> target = list.FindLabel(Source->GetLabel());
  // The key catches a changed label: a Source labelled "Lipid panel" with key "Lipids" misses on
  // the label, then finds the member that was loaded as "Lipids".
  if (!target) target = list.FindKey(Source->MemberKey);
  if (target) {
    Source->CopyValueTo(*target);
    return target;
  }
  // The list gets its own clone with a new ID, revision 0 and this list's set and provider, so
  // Source's own row is not the one filed.
  Ref<TebValueSet> member = Source->CloneMember();
  member->SetMemberID(NextMemberID());
  member->SetRevision(0);
  member->SetSetName(list.SetName());
  member->SetProvider(list.ProviderID());
  member->ChangeState = vscNew;
  list.Add(member);
  return member;
}

// Tests the same two conditions that SaveChanges acts on; keep them in step.
bool TebValueSetModel::HasChanges() const {
  for (const auto& l : lists_)
    for (const auto& p : l->providers_)
      for (int i = 0; i < p->Count(); ++i)
        if (p->Member(i)->Deleted || p->Member(i)->ChangeState != vscUnchanged) return true;
  return false;
}

void TebValueSetModel::SaveChanges() {
  for (const auto& l : lists_)
    for (const auto& p : l->providers_)
      for (int i = 0; i < p->Count();) {
        Ref<TebValueSet> member = p->Member(i);
        if (member->Deleted) {
          update_->SendValueSetDelete(member->GetRow());
          // Reached only when the send did not throw; otherwise the member stays listed and
          // marked, and the next save sends the deletion again.
          p->Remove(member.get());
          // The index is not advanced because removal shifts the rest down: after index 2 goes,
          // the old index 3 is at 2.
          continue;
        }
        if (member->ChangeState != vscUnchanged) {
          const int32_t revision = member->GetRevision();
          if (revision == std::numeric_limits<int32_t>::max())
            throw EConvertError("The revision of member " + member->GetLabel() + " cannot be raised");
          // The row that is sent carries the revision, so it must be raised before the call.
          member->SetRevision(revision + 1);
          try {
            update_->SendValueSetUpdate(member->GetRow());
          } catch (...) {
            // Not sent: a later save sends the same revision again.
            member->SetRevision(revision);
            throw;
          }
          member->ChangeState = vscUnchanged;
        }
        ++i;
      }
}

void TebValueSetModel::RenameList(const std::string& OldName, const std::string& NewName) {
  TebValueSetList* set = Filed(OldName);
  if (!set) return;
  set->key_ = AsciiUpper(NewName);
  set->Name = NewName;
  for (const auto& p : set->providers_)
    for (int i = 0; i < p->Count(); ++i) {
      const Ref<TebValueSet>& member = p->Member(i);
      // The deletion must go out while the row still carries the old set name; only then is the
      // row changed and sent again.
      update_->SendValueSetDelete(member->GetRow());
      member->SetSetName(NewName);
      member->SetRevision(0);
      update_->SendValueSetUpdate(member->GetRow());
    }
}

TebValueSetModel& GetValueSetModel() {
  // Freed when the process ends; a failed first load is tried again.
  static std::unique_ptr<TebValueSetModel> model;
  if (!model) {
    auto made = std::make_unique<TebValueSetModel>();
    made->LoadValueSets();
    model = std::move(made);
  }
  return *model;
}

}  // namespace qv
