/*
 * Turns the rows of ICD-10 replies into concept objects and arranges them in lists and trees. The
 * cache asks through a short-lived TMFQSnomed and wraps each row in a TICDConcept, which reads its
 * properties from the row's columns. A tree fills as it is opened: ChildCount on a concept with an
 * empty child list calls the shared cache, which hands the children back through AddChild.
 */
#include "terminology/icd_cache.h"

#include <charconv>
#include <map>

#include "gello/values/gello_terminology.h"
#include "hl7/hl7_combo_base.h"
#include "platform/sys_exceptions.h"
#include "terminology/mfq_snomed.h"

namespace qv {
namespace {

// The whole text must be a number: "12a" returns false although Value already holds 12, so callers
// use Value only on true. A number too large for 32 bits also returns false.
bool ToInt(const std::string& Text, int32_t& Value) {
  const char* end = Text.data() + Text.size();
  auto [p, ec] = std::from_chars(Text.data(), end, Value);
  return ec == std::errc() && p == end && !Text.empty();
}

// The rows of a reply as concepts, in order.
template <class F>
void EachRow(TMFQSnomed& Request, F&& Each) {
  for (int32_t i = 0; i < Request.RowCount(); ++i) Each(MakeRef<TICDConcept>(false, Request.Row(i)));
}

}  // namespace

// The base of each range is subtracted before scaling: 13 gives 3 * 7 = 21, 103 gives 90 and 202
// gives 730. Months count as 30 days and years as 365, so the result is approximate.
int32_t ICDAgeCodeToDays(int32_t Code) {
  if (Code >= 1 && Code <= 6) return Code;
  if (Code >= 11 && Code <= 13) return (Code - 10) * 7;
  if (Code >= 101 && Code <= 111) return (Code - 100) * 30;
  if (Code >= 201 && Code <= 324) return (Code - 200) * 365;
  return 0;
}

std::string ICDAgeCodeToText(int32_t Code) {
  if (Code == 1) return "1 Day";
  if (Code >= 2 && Code <= 6) return std::to_string(Code) + " Days";
  if (Code == 11) return "1 Week";
  if (Code >= 12 && Code <= 13) return std::to_string(Code - 10) + " Weeks";
  if (Code == 101) return "1 Month";
  if (Code >= 102 && Code <= 111) return std::to_string(Code - 100) + " Months";
  if (Code == 201) return "1 Year";
  if (Code >= 202 && Code <= 324) return std::to_string(Code - 200) + " Years";
  return {};
}

// Marking comes first because the child list is made only when column 18 reads "Y" here; without
// that list Child and AddChild fail their assertion. The mark is written into the caller's row.
TICDConcept::TICDConcept(bool MarkHasChildren, const Ref<IRDT>& Row) : row_(Row) {
  Assert(row_ != nullptr, "No row");
  if (MarkHasChildren) row_->SetColumnValue(18, "Y");
  if (Column(18) == "Y") children_ = MakeRef<TICDConceptList>();
}

int32_t TICDConcept::Number(int Index) {
  int32_t value = 0;
  return ToInt(Column(Index), value) ? value : 0;
}

// 0 is a value a row can hold, so an unreadable column gives -1 here, not the 0 of Number.
int32_t TICDConcept::Column19() {
  int32_t value = 0;
  return ToInt(Column(19), value) ? value : -1;
}

Ref<IICDConcept> TICDConcept::Child(int32_t Index) {
  Assert(children_ != nullptr, "Assertion failure (ebICDObjects)");
  return children_->Item(Index);
}

int32_t TICDConcept::AddChild(const Ref<IICDConcept>& Concept) {
  Assert(children_ != nullptr, "Adding a child to a node with no children");
  return children_->Add(Concept);
}

// An empty list stands for not yet loaded. Children that Search has already placed here therefore
// count as loaded, and no request is made.
int32_t TICDConcept::ChildCount() {
  if (isLeaf()) return 0;
  if (children_->Count() == 0) {
    Ref<IICDCache> cache;
    GetICDCache(cache);
    cache->LoadChildren(Ref<IICDConcept>(this));
  }
  return children_->Count();
}

int32_t TICDConcept::Kind() {
  const std::string kind = Column(20);
  if (kind == "DISEASE") return 2;
  if (kind == "PROCEDURE") return 1;
  return 0;
}

// A 0 code means no limit on that side: 201 and 210 give "Ages: 1 Year..10 Years", 201 and 0 give
// "Ages: Over 1 Year".
std::string TICDConcept::AgeText() {
  const int32_t low = Number(7), high = Number(8);
  std::string text;
  if (low == 0 && high == 0) return text;
  if (low != 0 && high != 0)
    text = ICDAgeCodeToText(low) + ".." + ICDAgeCodeToText(high);
  else if (low != 0)
    text = "Over " + ICDAgeCodeToText(low);
  else
    text = "Under " + ICDAgeCodeToText(high);
  return "Ages: " + text;
}

std::string TICDConcept::DisplayString(bool Short) {
  if (ConceptID() == "-1") return "No matching items found!";
  if (Short) return Text();
  const std::string sex = Column(5);
  const char* sexText = sex == "1" ? " Males only" : sex == "2" ? " Females only" : "";
  return Text() + " (" + ConceptID() + ") " + AgeText() + sexText;
}

int32_t TICDConceptList::Add(const Ref<IICDConcept>& Concept) {
  const std::string code = Concept->ConceptID();
  const int32_t at = entries_.IndexOf(code);
  return at >= 0 ? at : entries_.Add(code, Concept);
}

Ref<IICDConcept> TICDConceptList::Item(int32_t Index) { return As<IICDConcept>(entries_.GetItem(Index)); }

Ref<ISMQuery> TICDCache::NewQuery() { return MakeRef<TsmQuery>(); }

void TICDCache::LoadChildren(const Ref<IICDConcept>& Concept) {
  TMFQSnomed request;
  // Procedures have their own question; a concept of unknown kind (0) is asked about as a disease.
  if (Concept->Kind() == 1)
    request.QueryICD10ProcedureChildren(Concept->ConceptID());
  else
    request.QueryICD10Children(Concept->ConceptID());
  EachRow(request, [&](const Ref<TICDConcept>& c) { Concept->AddChild(c); });
}

void TICDCache::Search(const Ref<ISMQuery>& Query, Ref<IICDConceptList>& List) {
  Ref<TICDConceptList> list = MakeRef<TICDConceptList>(Query->Key());
  // Handed over before the request, so a raise leaves the caller with an empty list rather than
  // the previous one.
  List = list;
  TMFQSnomed request;
  if (request.QueryICD10Search(100, Query) > 0) {
    std::map<std::string, Ref<IICDConcept>> byCode;
    EachRow(request, [&](const Ref<TICDConcept>& c) {
      // A parent is found only when its row came earlier; otherwise the row joins the list itself.
      // On a repeated code both list and map keep the first concept.
      const std::string parent = c->ParentCode();
      auto found = parent.empty() ? byCode.end() : byCode.find(parent);
      if (found != byCode.end()) {
        found->second->AddChild(c);
      } else {
        list->Add(c);
        byCode.emplace(c->ConceptID(), c);
      }
    });
    return;
  }
  Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
  row->SetColumnValue(0, "-1");
  row->SetColumnValue(1, "Not Found");
  list->Add(MakeRef<TICDConcept>(false, row));
}

void TICDCache::TopLevel(Ref<IICDConceptList>& List) {
  Ref<TICDConceptList> list = MakeRef<TICDConceptList>();
  List = list;
  TMFQSnomed request;
  request.QueryICD10TopLevel();
  EachRow(request, [&](const Ref<TICDConcept>& c) { list->Add(c); });
}

void TICDCache::ProcedureTopLevel(Ref<IICDConceptList>& List) {
  Ref<TICDConceptList> list = MakeRef<TICDConceptList>();
  List = list;
  TMFQSnomed request;
  request.QueryICD10ProcedureTopLevel();
  EachRow(request, [&](const Ref<TICDConcept>& c) { list->Add(c); });
}

void GetICDCache(Ref<IICDCache>& Cache) {
  // Made once, thread-safely, on first use; it has no state of its own.
  static const Ref<IICDCache> cache = MakeRef<TICDCache>();
  Cache = cache;
}

}  // namespace qv
