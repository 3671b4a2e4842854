/*
 * Decides whether two bags hold the same content and whether one bag holds none. Both checks walk
 * the five stores of a bag and recurse into nested values and repeated items. SameContentAt stops
 * at the first difference, asks IsEmpty about a nested value found on one side only, and leaves
 * Diff untouched when the bags agree.
 */
#include "hl7_mem_bag.h"

#include <set>

namespace qv::test {

namespace {

template <class M>
std::set<std::string> Keys(const M& a, const M& b) {
  // The union of both key sets, so a key held by one bag alone is still compared.
  std::set<std::string> keys;
  for (const auto& [k, v] : a) keys.insert(k);
  for (const auto& [k, v] : b) keys.insert(k);
  return keys;
}

template <class M>
const typename M::mapped_type* Find(const M& m, const std::string& k) {
  auto it = m.find(k);
  return it == m.end() ? nullptr : &it->second;
}

bool AllEmpty(const std::vector<std::string>& v) {
  for (const auto& s : v)
    if (!s.empty()) return false;
  return true;
}

}  // namespace

bool TMemBag::IsEmpty() const {
  for (const auto& [k, v] : text_)
    if (!v.empty()) return false;
  for (const auto& [k, v] : nested_)
    if (v && !v->IsEmpty()) return false;
  for (const auto& [k, v] : reptext_)
    if (!AllEmpty(v)) return false;
  for (const auto& [k, v] : repitems_)
    for (const auto& item : v)
      if (!item->IsEmpty()) return false;
  for (const auto& s : samples_)
    if (!AllEmpty(s)) return false;
  return true;
}

// Path grows with each level: text c in item 1 of list b inside nested value a is reported as
// a.b[1].c.
bool SameContentAt(const TMemBag& A, const TMemBag& B, std::string& Diff, const std::string& Path) {
  for (const auto& k : Keys(A.text_, B.text_)) {
    if (A.T(k) != B.T(k)) {
      Diff = Path + k + ": \"" + A.T(k) + "\" vs \"" + B.T(k) + "\"";
      return false;
    }
  }
  for (const auto& k : Keys(A.nested_, B.nested_)) {
    const Ref<TMemBag>* a = Find(A.nested_, k);
    const Ref<TMemBag>* b = Find(B.nested_, k);
    if (a && b && *a && *b) {
      if (!SameContentAt(**a, **b, Diff, Path + k + ".")) return false;
    } else {
      // N creates a nested bag on first use, even for a read, so an empty one must equal none;
      // present is null or holds null when neither side has a value.
      const Ref<TMemBag>* present = a && *a ? a : b;
      if (present && *present && !(*present)->IsEmpty()) {
        Diff = Path + k + ": present on one side only";
        return false;
      }
    }
  }
  for (const auto& k : Keys(A.reptext_, B.reptext_)) {
    const auto* a = Find(A.reptext_, k);
    const auto* b = Find(B.reptext_, k);
    const std::vector<std::string> none;
    if ((a ? *a : none) != (b ? *b : none)) {
      Diff = Path + k + ": repetitions differ";
      return false;
    }
  }
  for (const auto& k : Keys(A.repitems_, B.repitems_)) {
    const auto* a = Find(A.repitems_, k);
    const auto* b = Find(B.repitems_, k);
    const size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
    if (na != nb) {
      Diff = Path + k + ": " + std::to_string(na) + " vs " + std::to_string(nb) + " repetitions";
      return false;
    }
    // Equal counts make i valid on both sides, and a missing list has count 0, so a null pointer
    // is not dereferenced.
    for (size_t i = 0; i < na; ++i)
      if (!SameContentAt(*(*a)[i], *(*b)[i], Diff, Path + k + "[" + std::to_string(i) + "]."))
        return false;
  }
  if (A.samples_ != B.samples_) {
    Diff = Path + "samples differ";
    return false;
  }
  return true;
}

}  // namespace qv::test
