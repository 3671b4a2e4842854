/*
 * Keeps symbols in two containers: a list in insertion order, guarded by a mutex, and a table
 * sorted by name. The table stores the name each symbol had when it was added and finds entries by
 * binary search over those stored names, so every insertion goes in at the place Search returns.
 * FindAll joins the two by copying a run of equal names into a new list. Only the list takes a
 * lock.
 */
#include "parser/symbol_table.h"

#include <algorithm>

#include "platform/text_case.h"

namespace qv {
namespace {

[[noreturn]] void IndexError(int32_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// --- list -----------------------------------------------------------------

int32_t TSymbolList::Add(const Ref<ISymbol>& symbol) {
  std::lock_guard<std::mutex> g(lock_);
  items_.push_back(Ref<IInterface>(symbol.get()));
  return static_cast<int32_t>(items_.size()) - 1;
}

void TSymbolList::AddList(const Ref<ISymbolList>& list) {
  if (!list) return;
  int32_t n = list->Count();
  // No lock is held across the loop, because Add and GetItem each take the non-recursive mutex
  // themselves. With n read beforehand, a list of 3 added to itself ends at 6.
  for (int32_t i = 0; i < n; ++i) Add(list->GetItem(i));
}

void TSymbolList::Clear() {
  // Declared before the guard, so it is destroyed after the unlock: a symbol destructor that calls
  // back into this list does not deadlock.
  std::vector<Ref<IInterface>> gone;
  std::lock_guard<std::mutex> g(lock_);
  gone.swap(items_);
}

int32_t TSymbolList::Count() const {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int32_t>(items_.size());
}

void TSymbolList::Delete(int32_t index) {
  std::lock_guard<std::mutex> g(lock_);
  if (index < 0 || index >= static_cast<int32_t>(items_.size())) IndexError(index);
  items_.erase(items_.begin() + index);
}

Ref<ISymbol> TSymbolList::GetItem(int32_t index) const {
  Ref<IInterface> item;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (index < 0 || index >= static_cast<int32_t>(items_.size())) IndexError(index);
    // The copied reference keeps the item alive once the lock is gone, even if another thread
    // deletes the entry.
    item = items_[static_cast<size_t>(index)];
  }
  return As<ISymbol>(item);
}

// --- table ----------------------------------------------------------------

TSymbolTable::~TSymbolTable() { Clear(); }

int TSymbolTable::Compare(const std::string& a, const std::string& b) const {
  if (caseSensitive_) return a.compare(b);
  return AsciiUpper(a).compare(AsciiUpper(b));
}

// Over a, b, b, d a search for b narrows to index 1, the first of the equals; c gives 3 with found
// false, which is where c would be inserted.
size_t TSymbolTable::Search(const std::string& name, bool& found) const {
  size_t lo = 0, hi = items_.size();
  found = false;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (Compare(items_[mid].name, name) < 0) lo = mid + 1;
    else hi = mid;
  }
  found = lo < items_.size() && Compare(items_[lo].name, name) == 0;
  return lo;
}

int32_t TSymbolTable::Add(const Ref<ISymbol>& symbol) {
  std::string name = symbol ? symbol->GetName() : std::string();
  bool found = false;
  size_t at = Search(name, found);
  if (found && duplicates_ == dupIgnore) return static_cast<int32_t>(at);
  if (found && duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
  // Under dupAccept the new entry lands before its equals, so Find returns the symbol added last.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), TItem{name, symbol});
  return static_cast<int32_t>(at);
}

void TSymbolTable::Clear() {
  for (TItem& i : items_)
    if (i.symbol) i.symbol->Clear();
  std::vector<TItem> gone;
  // The table is already empty when the references are dropped.
  gone.swap(items_);
}

void TSymbolTable::AddList(const Ref<ISymbolList>& list) {
  if (!list) return;
  int32_t n = list->Count();
  for (int32_t i = 0; i < n; ++i) Add(list->GetItem(i));
}

Ref<ISymbol> TSymbolTable::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[static_cast<size_t>(index)].symbol;
}

int32_t TSymbolTable::IndexOf(const std::string& name) const {
  bool found = false;
  size_t at = Search(name, found);
  return found ? static_cast<int32_t>(at) : -1;
}

Ref<ISymbol> TSymbolTable::Find(const std::string& name) const {
  int32_t i = IndexOf(name);
  return i < 0 ? Ref<ISymbol>() : items_[static_cast<size_t>(i)].symbol;
}

Ref<ISymbolList> TSymbolTable::FindAll(const std::string& name) const {
  Ref<ISymbolList> list(new TSymbolList());
  bool found = false;
  for (size_t i = Search(name, found); found && i < items_.size() && Compare(items_[i].name, name) == 0; ++i)
    list->Add(items_[i].symbol);
  return list;
}

void TSymbolTable::Remove(const Ref<ISymbol>& symbol) {
  // Matches by reference, not by name, since a symbol renamed after Add would be missed by a name
  // search.
  auto it = std::find_if(items_.begin(), items_.end(), [&](const TItem& i) { return i.symbol == symbol; });
  if (it != items_.end()) items_.erase(it);
}

void TSymbolTable::SetCaseSensitive(bool on) {
  if (on == caseSensitive_) return;
  caseSensitive_ = on;
  // The order depends on the case rule: "B" precedes "a" when case counts and follows it
  // otherwise. Without the new sort, Search would miss entries.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const TItem& a, const TItem& b) { return Compare(a.name, b.name) < 0; });
}

}  // namespace qv
