#include "gello/values/gello_terminology.h"

#include <mutex>
#include <stdexcept>

#include "platform/text_case.h"
#include "util/exception_factory.h"

namespace qv {

namespace {
// The placeholder of a LOINC code without SNOMED CT concepts.
class TNotFoundConcept : public TebInterfacedObject, public ISMConcept {
 public:
  std::string GetConceptID() override { return "-1"; }
  std::string GetDescription() override { return "Not Found"; }
  std::string GetText() override { return "Not Found"; }
};
}  // namespace

std::vector<Ref<ISMConcept>> ISMCache::MapLoincToSnomed(const std::string&) {
  return {MakeRef<TNotFoundConcept>()};
}

namespace {
[[noreturn]] void NotConfigured() {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "No terminology server is configured");
}
}  // namespace

Ref<IsmCanonicalList> ISMCache::GetCanonicalForm(const std::string&, bool) { NotConfigured(); }
void ISMCache::GetSynonyms(const std::string&, std::vector<std::string>&) { NotConfigured(); }
Ref<TsmQuery> ISMCache::NewQuery() { return MakeRef<TsmQuery>(); }
std::vector<Ref<ISMConcept>> ISMCache::RunQuery(const Ref<TsmQuery>&, bool) { NotConfigured(); }
TsmRelationShip ISMCache::RelationshipOf(const std::string&) { NotConfigured(); }
Ref<IsmCanonicalItem> ISMCache::NewCanonicalItem(TsmRelationShip, const std::string&) { NotConfigured(); }
void ISMCache::GetPermittedAttributes(const std::string&, std::vector<std::string>&) { NotConfigured(); }

Ref<IsmCanonicalItem> TsmCanonicalList::GetItem(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  return items_[static_cast<size_t>(index)];
}

bool TsmCanonicalList::Holds(const Ref<IsmCanonicalItem>& item) {
  for (const auto& mine : items_)
    if (mine->SameAs(item)) return true;
  return false;
}

void TsmCanonicalList::Merge(const Ref<IsmCanonicalList>& other) {
  for (int32_t i = 0, n = other->Count(); i < n; ++i) {
    Ref<IsmCanonicalItem> item = other->GetItem(i);
    if (!Holds(item)) Add(item);
  }
}

void TsmCanonicalList::WriteLines(std::vector<std::string>& lines) {
  lines.push_back("    Short Canonical Form for: " + title_);
  for (const auto& item : items_) lines.push_back("    " + item->GetText());
  lines.emplace_back();
}

bool TsmCanonicalList::AllFoundIn(const Ref<IsmCanonicalList>& other, bool allowSubsumption) {
  auto found = [&](const Ref<IsmCanonicalItem>& item, bool subsumption) {
    for (int32_t i = 0, n = other->Count(); i < n; ++i) {
      Ref<IsmCanonicalItem> theirs = other->GetItem(i);
      if (subsumption ? item->Subsumes(theirs) : item->SameAs(theirs)) return true;
    }
    return false;
  };
  auto all = [&](bool subsumption) {
    for (const auto& item : items_)
      if (!found(item, subsumption)) return false;
    return true;
  };
  return all(false) || (allowSubsumption && all(true));
}

void TsmQuery::SetSearchText(const std::string& text) { searchText_ = AsciiLower(text); }

namespace {

class TSMCacheStandIn : public TebInterfacedObject, public ISMCache {
 public:
  Ref<ISMConcept> GetConcept(const std::string&) override { NotConfigured(); }
};

std::mutex g_lock;
Ref<ISMCache>& Installed() {
  static Ref<ISMCache> cache;
  return cache;
}

}  // namespace

Ref<ISMCache> GetSMCache() {
  std::lock_guard<std::mutex> g(g_lock);
  if (!Installed()) Installed() = Ref<ISMCache>(new TSMCacheStandIn());
  return Installed();
}

Ref<ISMCache> SetSMCache(const Ref<ISMCache>& cache) {
  std::lock_guard<std::mutex> g(g_lock);
  Ref<ISMCache> old = Installed();
  Installed() = cache;
  return old;
}

bool IsValidSnomedCheckDigit(const std::string& id) {
  static const int d[10][10] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 0, 6, 7, 8, 9, 5},
                                {2, 3, 4, 0, 1, 7, 8, 9, 5, 6}, {3, 4, 0, 1, 2, 8, 9, 5, 6, 7},
                                {4, 0, 1, 2, 3, 9, 5, 6, 7, 8}, {5, 9, 8, 7, 6, 0, 4, 3, 2, 1},
                                {6, 5, 9, 8, 7, 1, 0, 4, 3, 2}, {7, 6, 5, 9, 8, 2, 1, 0, 4, 3},
                                {8, 7, 6, 5, 9, 3, 2, 1, 0, 4}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
  static const int p[8][10] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 5, 7, 6, 2, 8, 3, 0, 9, 4},
                               {5, 8, 0, 3, 7, 9, 6, 1, 4, 2}, {8, 9, 1, 6, 0, 4, 3, 5, 2, 7},
                               {9, 4, 5, 3, 1, 2, 6, 8, 7, 0}, {4, 2, 8, 6, 5, 7, 3, 9, 0, 1},
                               {2, 7, 9, 3, 8, 0, 6, 4, 1, 5}, {7, 0, 4, 6, 9, 1, 3, 2, 5, 8}};
  int c = 0;
  const size_t n = id.size();
  for (size_t i = 0; i < n; ++i) {
    const char ch = id[n - 1 - i];
    if (ch < '0' || ch > '9') return false;
    c = d[c][p[i % 8][ch - '0']];
  }
  return c == 0;
}

}  // namespace qv
