/*
 * Gives the terminology interface its behaviour when no server is installed, and implements the
 * query and canonical-form objects passed through it. Most ISMCache bodies raise an error, and
 * GetSMCache hands out an object built on them until SetSMCache installs another. A TsmQuery is
 * read from a QRD message or built up by calls, identified by a hash of its text and written back
 * to a QRD. Canonical lists compare their items by sameness or by implication.
 */
#include "gello/values/gello_terminology.h"

#include <charconv>
#include <mutex>
#include <stdexcept>

#include "hl7/comma_text.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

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
// Marked noreturn so that the value-returning methods below need no return statement.
[[noreturn]] void NotConfigured() {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "No terminology server is configured");
}
}  // namespace

Ref<ISMAttributeQuery> ISMCache::NewAttributeQuery(const std::string&) { NotConfigured(); }
Ref<ISMConceptList> ISMCache::BuildTree(const std::string&, bool) { NotConfigured(); }
void ISMCache::Clear() { NotConfigured(); }
int32_t ISMCache::ConceptCount() { NotConfigured(); }
Ref<ISMConceptList> ISMCache::LoincToSnomed(const std::string&) { NotConfigured(); }
// Answers null where its neighbours raise, so calling it needs no server.
Ref<IInterface> ISMCache::ReservedLookup(const std::string&) { return nullptr; }
Ref<ISMConcept> ISMCache::GetConceptByCTV3ID(const std::string&) { NotConfigured(); }
Ref<ISMConcept> ISMCache::GetValidatedConcept(const std::string&) { NotConfigured(); }
Ref<ISMConceptList> ISMCache::GetImmediateParents(const std::string&) { NotConfigured(); }
Ref<ISMConceptList> ISMCache::FindAttributes(const Ref<ISMAttributeQuery>&) { NotConfigured(); }
Ref<ISMConceptList> ISMCache::RunQuery(const Ref<ISMQuery>&, bool) { NotConfigured(); }
std::string ISMCache::GetRelationshipText(const std::string&, const std::string&) { NotConfigured(); }
bool ISMCache::RunQueryInBackground(const Ref<ISMQuery>&, std::weak_ptr<IMessageWindow>) { NotConfigured(); }
Ref<IRDTList> ISMCache::SnomedToICD10(const std::string&) { NotConfigured(); }
Ref<ISMConceptList> ISMCache::GetTopLevelConcepts() { NotConfigured(); }
int32_t ISMCache::GetWordEquivalents(const std::string&, std::vector<std::string>&) { NotConfigured(); }
Ref<IsmCanonicalList> ISMCache::GetCanonicalForm(const std::string&, bool) { NotConfigured(); }
void ISMCache::GetSynonyms(const std::string&, std::vector<std::string>&) { NotConfigured(); }
void ISMCache::GetSpecificSynonyms(const std::string&, const std::vector<std::string>&, std::vector<std::string>&) {
  NotConfigured();
}
void ISMCache::LoadChildren(const Ref<ISMConcept>&) { NotConfigured(); }
void ISMCache::GetParentIds(const Ref<ISMConcept>&, std::vector<std::string>&) { NotConfigured(); }
Ref<TsmQuery> ISMCache::NewQuery() { return MakeRef<TsmQuery>(); }
std::vector<Ref<ISMConcept>> ISMCache::RunQuery(const Ref<TsmQuery>&, bool) { NotConfigured(); }
TsmRelationShip ISMCache::RelationshipOf(const std::string&) { NotConfigured(); }
Ref<IsmCanonicalItem> ISMCache::NewCanonicalItem(TsmRelationShip, const std::string&) { NotConfigured(); }
void ISMCache::GetPermittedAttributes(const std::string&, std::vector<std::string>&) { NotConfigured(); }

Ref<IsmCanonicalItem> TsmCanonicalList::GetItem(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  return items_[static_cast<size_t>(index)];
}

// With useImplication an item also counts as held when one of ours implies it; the reverse, the
// given item implying ours, does not count.
bool TsmCanonicalList::Contains(const Ref<IsmCanonicalItem>& item, bool useImplication) {
  for (const auto& mine : items_)
    if (mine->SameAs(item) || (useImplication && mine->Implies(item))) return true;
  return false;
}

void TsmCanonicalList::Merge(const Ref<IsmCanonicalList>& other) {
  for (int32_t i = 0, n = other->Count(); i < n; ++i) {
    Ref<IsmCanonicalItem> item = other->GetItem(i);
    if (!Contains(item, false)) Add(item);
  }
}

void TsmCanonicalList::WriteLines(std::vector<std::string>& lines) {
  lines.push_back("    Short Canonical Form for: " + title_);
  for (const auto& item : items_) lines.push_back("    " + item->GetText());
  lines.emplace_back();
}

bool TsmCanonicalList::AllFoundIn(const Ref<IsmCanonicalList>& other, bool allowSubsumption) {
  // The strict pass runs first; the second lets each item match by sameness or implication, as
  // Contains above does, so one list can mix both. A list without items passes at once.
  auto all = [&](bool implication) {
    for (const auto& item : items_)
      if (!other->Contains(item, implication)) return false;
    return true;
  };
  return all(false) || (allowSubsumption && all(true));
}

// Decided from this side alone: every item of Other implied by one of ours
// does not make the forms equivalent.
bool TsmCanonicalList::IsEquivalent(const Ref<IsmCanonicalList>& other, bool useImplication) {
  // Ours {A, B} against {A, C}, where C implies B: the counts agree and both our items are found,
  // so the result is true with useImplication and false without it.
  return other->Count() == Count() && AllFoundIn(other, useImplication);
}

std::string TsmRelationOf::AsText() { return concept_ + "-" + (negated_ ? "True" : "False"); }

TsmQualifier::TsmQualifier(const std::string& Entry, int32_t Flag)
    : name_(TextBefore('=', Entry)), value_(TextAfter('=', Entry)), include_(Flag == 0) {}

namespace {

// "True" and "False" in any case, or a number (0 false); else the default.
bool ReadBool(const std::string& text, bool otherwise) {
  if (SameText(text, "true")) return true;
  if (SameText(text, "false")) return false;
  int64_t n = 0;
  // The number must fill the whole text: "-1" is true, while "12x", "+1" and a value beyond 64
  // bits give the default.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return n != 0;
  return otherwise;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

template <class T>
const T& Entry(const std::vector<T>& list, int Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= list.size()) throw std::out_of_range("List index out of bounds");
  return list[static_cast<size_t>(Index)];
}

}  // namespace

// Qualifier slots 0 and 1 carry the two want flags and later slots the qualifiers proper;
// department code 0 is the root concept and later codes are the relations. WriteToQRD uses the
// same positions, so the two must change together.
TsmQuery::TsmQuery(const Ref<IQRD>& QRD) {
  const int subjects = QRD->GetWhat_Subject_FilterCount();
  const int departments = QRD->GetWhat_Department_Data_CodeCount();
  const int qualifiers = QRD->GetWhat_Data_Code_Value_QualCount();
  auto qual = [&](int i) { return i < qualifiers ? QRD->GetWhat_Data_Code_Value_Qual(i) : std::string(); };
  if (subjects > 0) searchText_ = QRD->GetWhat_Subject_Filter(0)->GetIdentifier();
  if (departments > 0) rootConcept_ = QRD->GetWhat_Department_Data_Code(0)->GetIdentifier();
  wantPrimitive_ = ReadBool(qual(0), true);
  wantOutdated_ = ReadBool(qual(1), false);
  for (int i = 2; i < qualifiers; ++i) {
    const std::string text = qual(i);
    const size_t colon = text.find(':');
    // The text splits at the first colon: "A=B:0" becomes "A=B" with flag 0, an include. No colon,
    // or no number after it, gives flag 1, an exclude.
    qualifiers_.push_back({text.substr(0, colon),
                           colon == std::string::npos ? 1 : StrToIntSafe(std::string_view(text).substr(colon + 1), 1)});
  }
  maxResults_ = StrToIntSafe(QRD->GetQuantity_Limited_Request()->GetQuantity(), 500);
  for (int i = 1; i < departments; ++i) {
    Ref<IHL7CE> ce = QRD->GetWhat_Department_Data_Code(i);
    // Text that is neither a boolean nor a number reads as not negated. Any coding system other
    // than PARENTOF puts the relation among the child-of ones.
    TRelation relation{ce->GetIdentifier(), ReadBool(ce->GetText(), false)};
    (ce->GetNameOfCodingSystem() == "PARENTOF" ? parentOf_ : childOf_).push_back(relation);
  }
  structured_ = QRD->GetQuery_Results_Level() == "R";
  kind_ = QRD->GetQuery_ID();
  // Kept word for word, the two flag slots included: WriteToQRD sends these instead of the parsed
  // fields when there are any.
  for (int i = 0; i < qualifiers; ++i) rawParameters_.push_back(qual(i));
}

void TsmQuery::AddQualifier(bool Include, const std::string& Relationship, const std::string& Target) {
  qualifiers_.push_back({Relationship + "=" + Target, Include ? 0 : 1});
}

Ref<ISMQuery> TsmQuery::Clone() {
  // A field that enters Key must be copied here, or the assertion on the two keys fails.
  Ref<TsmQuery> copy = MakeRef<TsmQuery>();
  copy->searchText_ = searchText_;
  copy->maxResults_ = maxResults_;
  copy->childOf_ = childOf_;
  copy->parentOf_ = parentOf_;
  copy->rootConcept_ = rootConcept_;
  copy->wantOutdated_ = wantOutdated_;
  copy->wantPrimitive_ = wantPrimitive_;
  copy->structured_ = structured_;
  for (const auto& q : qualifiers_) copy->qualifiers_.push_back({q.text, q.flag == 0 ? 0 : 1});
  // Kind and raw parameters are not copied: a query read from a QRD has no clone.
  Assert(copy->Key() == Key(), "Assertion failure (ebSMQueries)");
  return copy;
}

Ref<IsmRelationOf> TsmQuery::ChildOfItem(int Index) {
  const TRelation& r = Entry(childOf_, Index);
  return MakeRef<TsmRelationOf>(r.id, r.negated);
}

Ref<IsmRelationOf> TsmQuery::ParentOfItem(int Index) {
  const TRelation& r = Entry(parentOf_, Index);
  return MakeRef<TsmRelationOf>(r.id, r.negated);
}

Ref<ISMQualifier> TsmQuery::QualifierItem(int Index) {
  const TQualifierEntry& q = Entry(qualifiers_, Index);
  return MakeRef<TsmQualifier>(q.text, q.flag);
}

// Key hashes this text, so a change of layout changes the keys. The flags use two notations:
// outdated false, primitive true and structured false give "FALSE:-1:0:", followed by the kind.
std::string TsmQuery::AsText() {
  std::string text = searchText_ + ":";
  for (const auto& r : childOf_) text += r.id + "-" + TrueFalse(r.negated);
  text += ":" + rootConcept_ + ":";
  std::vector<std::string> entries;
  for (const auto& q : qualifiers_) entries.push_back(q.text);
  text += WriteCommaText(entries) + WriteCommaText(rawParameters_) + ":";
  text += std::string(wantOutdated_ ? "TRUE" : "FALSE") + ":";
  text += std::string(wantPrimitive_ ? "-1" : "0") + ":";
  text += std::string(structured_ ? "-1" : "0") + ":";
  return text + kind_;
}

std::string TsmQuery::Key() {
  std::string text = AsText();
  // Parents and a limit other than 500 are appended only when present, so other queries hash the
  // plain text. With parent 5, not negated, and limit 20 the addition is "|5-False20".
  if (!parentOf_.empty() || maxResults_ != 500) {
    text += "|";
    for (const auto& r : parentOf_) text += r.id + "-" + TrueFalse(r.negated);
    if (maxResults_ != 500) text += std::to_string(maxResults_);
  }
  return MD5Hex(text);
}

void TsmQuery::WriteToQRD(const Ref<IQRD>& QRD) {
  QRD->GetWhat_Subject_Filter(0)->SetIdentifier(AsciiLower(searchText_));
  // A query read with qualifier slots sends those back unchanged; its root, relations, limit and
  // result level are then not written.
  if (!rawParameters_.empty()) {
    for (size_t i = 0; i < rawParameters_.size(); ++i)
      QRD->SetWhat_Data_Code_Value_Qual(static_cast<int>(i), rawParameters_[i]);
  } else {
    Ref<IHL7CE> root = QRD->GetWhat_Department_Data_Code(0);
    root->SetIdentifier(rootConcept_);
    root->SetText("ROOT");
    QRD->SetWhat_Data_Code_Value_Qual(0, std::string("WANT_PRIMITIVE=") + TrueFalse(wantPrimitive_));
    QRD->SetWhat_Data_Code_Value_Qual(1, std::string("WANT_OUTDATED=") + TrueFalse(wantOutdated_));
    // Slots 0 and 1 are taken by the flags, so the first qualifier goes to slot 2: "A=B" with flag
    // 0 is written as "A=B:0".
    for (size_t i = 0; i < qualifiers_.size(); ++i)
      QRD->SetWhat_Data_Code_Value_Qual(static_cast<int>(i) + 2,
                                        qualifiers_[i].text + ":" + std::to_string(qualifiers_[i].flag));
    // Code 0 is the root, and one counter serves both lists: two children and one parent take
    // codes 1, 2 and 3. The coding system tells them apart when read.
    int next = 1;
    auto relations = [&](const std::vector<TRelation>& list, const char* system) {
      for (const auto& r : list) {
        Ref<IHL7CE> ce = QRD->GetWhat_Department_Data_Code(next++);
        ce->SetIdentifier(r.id);
        ce->SetText(r.negated ? "TRUE" : "FALSE");
        ce->SetNameOfCodingSystem(system);
      }
    };
    relations(childOf_, "CHILDOF");
    relations(parentOf_, "PARENTOF");
    QRD->GetQuantity_Limited_Request()->SetQuantity(std::to_string(maxResults_));
    QRD->SetQuery_Results_Level(structured_ ? "R" : "T");
  }
  QRD->SetQuery_ID("CONCEPT_SEARCH");
}

namespace {

class TSMCacheStandIn : public TebInterfacedObject, public ISMCache {
 public:
  Ref<ISMConcept> GetConcept(const std::string&) override { NotConfigured(); }
};

std::mutex g_lock;
// Callers must hold g_lock, since the reference returned is to the shared slot itself.
Ref<ISMCache>& Installed() {
  static Ref<ISMCache> cache;
  return cache;
}

}  // namespace

Ref<ISMCache> GetSMCache() {
  std::lock_guard<std::mutex> g(g_lock);
  // Made on first request and then kept. The reference returned holds the cache, so a later
  // SetSMCache does not free it under the caller.
  if (!Installed()) Installed() = Ref<ISMCache>(new TSMCacheStandIn());
  return Installed();
}

Ref<ISMCache> SetSMCache(const Ref<ISMCache>& cache) {
  std::lock_guard<std::mutex> g(g_lock);
  Ref<ISMCache> old = Installed();
  Installed() = cache;
  return old;
}

// Runs the Verhoeff check that SNOMED CT identifiers use: the last digit is chosen so that the
// whole number reduces to zero. For "2363", taken from the right, c goes 3, 1, 4, 0, so it is
// valid; "2364" goes 4, 2, 0, 1 and is refused.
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
    // The permutation row follows the place counted from the right and repeats every eight digits.
    // The operands of d must not be swapped: d[1][5] is 6 but d[5][1] is 9.
    c = d[c][p[i % 8][ch - '0']];
  }
  return c == 0;
}

}  // namespace qv
