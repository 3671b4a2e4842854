/*
 * Turns the RDT rows a TMFQSnomed brings back into concepts and lists, and keeps two maps that
 * spare later requests: concepts by identifier and, for a search, the identifiers that answered
 * it. Single look-ups go through GetConceptByScheme and searches through Searched, and both try
 * the maps first; trees, parents, synonyms, canonical forms and mappings build a request on each
 * call. Rows to be remembered pass through AddConceptFromRow. A background search runs the same
 * RunQuery on a pool thread and posts its count to a window.
 */
#include "terminology/sm_cache.h"

#include <functional>
#include <map>

#include "framework/framework.h"
#include "framework/mcl_thread.h"
#include "framework/thread_pool.h"
#include "hl7/hl7_combo_base.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "terminology/sm_canonical.h"
#include "terminology/sm_types.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

// Shares queryLists_ with the keys of ordinary searches, so it must not equal one of them.
constexpr const char* kTopLevelKey = "TOP_LEVEL_CONCEPTS";

void Check(bool Condition, const std::string& Text = "Assertion failure (ebSMObjects)") { Assert(Condition, Text); }

void LogText(const std::string& Caption, const std::string& Text) {
  try {
    GetFramework()->GetLog()->LogMessage(4, Caption, Text);
  } catch (const std::exception&) {
    // A diagnostic line is not worth failing a search for.
  }
}

// A search on a pool thread; the window learns the count on its own thread.
class TThreadedQueryObject : public TMclThreadHandler {
 public:
  TThreadedQueryObject(Ref<ISMCache> Cache, Ref<ISMQuery> Query, std::weak_ptr<IMessageWindow> Window)
      : cache_(std::move(Cache)), query_(std::move(Query)), window_(std::move(Window)) {}

  void Execute(TMclThread*) override {
    intptr_t found = -1;
    try {
      // Run without the placeholder, which would make an empty answer count as 1 instead of 0.
      found = cache_->RunQuery(query_, false)->Count();
      LogText("Result count", std::to_string(found));
    } catch (const std::exception& e) {
      // Told as -1, so the window's "nothing found" path asks again.
      try {
        GetFramework()->GetLog()->LogException(e);
      } catch (const std::exception&) {
      }
    }
    if (std::shared_ptr<IMessageWindow> window = window_.lock()) {
      // A failure's -1 travels as the largest uintptr_t, so the receiver has to cast the parameter
      // back to a signed type to recognise it.
      window->PostMessage(WM_SMQUERY_DONE, static_cast<uintptr_t>(found), 0);
      // Should this be the last hold on it, the window dies on its own thread.
      RunOnGuiThread([w = std::move(window)] {});
    }
  }

 private:
  // Held strongly, because the caller returns as soon as the job is queued and may drop its own
  // references before the search runs.
  Ref<ISMCache> cache_;
  Ref<ISMQuery> query_;
  // Weak, so that a waiting search does not keep a closed window alive; once it has expired,
  // nothing is posted.
  std::weak_ptr<IMessageWindow> window_;
};

std::vector<Ref<ISMConcept>> ConceptsOf(const Ref<ISMConceptList>& List) {
  std::vector<Ref<ISMConcept>> r;
  for (int32_t i = 0, n = List->Count(); i < n; ++i) r.push_back(List->Item(i));
  return r;
}

}  // namespace

// Fills the columns a CONCEPT row uses, kind in 0 and identifier in 1, so that callers can treat
// the result like any other concept. It bypasses AddConceptFromRow to keep "-1" out of concepts_.
Ref<ISMConcept> TSMCache::NewPlaceholder() {
  Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
  row->SetColumnValue(0, "CONCEPT");
  row->SetColumnValue(1, "-1");
  row->SetColumnValue(3, "Not Found");
  return MakeRef<TsmConcept>(false, row);
}

// The key is column 1 in upper case, as in Remembered, so "ab1" and "AB1" share one entry.
// LoadChildren calls this with lock_ already held, which is why the mutex is recursive.
Ref<ISMConcept> TSMCache::AddConceptFromRow(const Ref<IRDT>& Row) {
  Check(Row != nullptr);
  Ref<ISMConcept> made = MakeRef<TsmConcept>(false, Row);
  std::lock_guard<std::recursive_mutex> g(lock_);
  concepts_.emplace(AsciiUpper(Row->GetColumnValue(1)), made);  // the first one stays
  return made;
}

// Looks in memory only: nil means not met since the last Clear, not that the concept does not
// exist.
Ref<ISMConcept> TSMCache::Remembered(const std::string& Id) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  auto it = concepts_.find(AsciiUpper(Id));
  return it == concepts_.end() ? nullptr : it->second;
}

// Ids, when given, receives the identifiers in row order, duplicates included, so that Searched
// can rebuild the same list later.
void TSMCache::RowsTo(TMFQSnomed& Request, const Ref<TsmConceptList>& List, std::vector<std::string>* Ids) {
  for (int32_t i = 0, n = Request.RowCount(); i < n; ++i) {
    Ref<ISMConcept> made = AddConceptFromRow(Request.Row(i));
    List->Add(made);
    if (Ids) Ids->push_back(made->Identifier());
  }
}

// Memory is tried first, whatever the scheme, and a new concept is stored under the identifier in
// its row, not under Id. QueryConceptByID leaves row nil unless exactly one row came back, so no
// match and several matches both raise.
Ref<ISMConcept> TSMCache::GetConceptByScheme(const std::string& Id, int32_t Scheme) {
  if (Ref<ISMConcept> known = Remembered(Id)) return known;
  TMFQSnomed request;
  Ref<IRDT> row;
  request.QueryConceptByID(Id, Scheme, row, "DEFAULT");
  if (!row) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "SNomed ID " + Id + " not found");
  return AddConceptFromRow(row);
}

Ref<ISMConcept> TSMCache::GetConcept(const std::string& ConceptId) { return GetConceptByScheme(ConceptId, 0); }

Ref<ISMConcept> TSMCache::GetConceptByCTV3ID(const std::string& Code) { return GetConceptByScheme(Code, 2); }

Ref<ISMConcept> TSMCache::GetValidatedConcept(const std::string& ConceptId) {
  // Checked first, so a malformed identifier costs neither a look-up nor a request.
  if (!IsValidSnomedID(ConceptId)) ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Invalid snomed ID");
  return GetConcept(ConceptId);
}

Ref<ISMAttributeQuery> TSMCache::NewAttributeQuery(const std::string& ConceptId) {
  Ref<TsmAttributeQuery> query = MakeRef<TsmAttributeQuery>();
  query->SetConcept(ConceptId);
  return query;
}

// Reads the reply in one pass: CONCEPT rows fill a table by identifier, PATH rows then walk down
// from the root and add the nodes they lack. The tree's concepts are made apart from concepts_, so
// children hung on them do not show up in remembered concepts.
Ref<ISMConceptList> TSMCache::BuildTree(const std::string& ConceptId, bool Flag) {
  TMFQSnomed request;
  request.QueryBuildTree(ConceptId, Flag, "DEFAULT");
  LogText("Return", request.GetMessageText());
  Ref<TsmConceptList> result = MakeRef<TsmConceptList>();
  std::map<std::string, Ref<IRDT>> rows;
  Ref<ISMConcept> root;
  // Makes a new concept on each call, so one that is reached through two parents becomes two
  // nodes. It finds only rows already read: a CONCEPT row must come before the first PATH row that
  // needs it.
  auto treeConcept = [&](const std::string& id) {
    auto it = rows.find(id);
    Check(it != rows.end(), "did not find RDT for " + id);
    return Ref<ISMConcept>(MakeRef<TsmConcept>(true, it->second));
  };
  for (int32_t i = 0, n = request.RowCount(); i < n; ++i) {
    Ref<IRDT> row = request.Row(i);
    const std::string kind = row->GetColumnValue(0);
    if (kind == "CONCEPT") {
      rows.emplace(row->GetColumnValue(1), row);
    } else if (kind == "PATH") {
      const std::string first = row->GetColumnValue(1);
      if (!root)
        root = treeConcept(first);
      else
        Check(root->Identifier() == first, "Root concept not the same");
      Ref<ISMConcept> at = root;
      // Columns 2 onwards are the steps below the root, ended by an empty column. The paths A, B,
      // C and A, B, D share the nodes A and B: the second finds B through ChildIndex and adds only
      // D.
      for (int c = 2; c < row->ColumnCount(); ++c) {
        const std::string id = row->GetColumnValue(c);
        if (id.empty()) break;
        int32_t child = at->ChildIndex(id);
        if (child < 0) child = at->AddChild(treeConcept(id));
        at = at->Child(child);
      }
    }
  }
  // Without a PATH row the list stays empty; no placeholder is added here.
  if (root) result->Add(root);
  return result;
}

// Both maps go under one lock, so no search list outlives the concepts it names. The lock is
// released before the files are deleted, and the file cache may be nil when it has been switched
// off.
void TSMCache::Clear() {
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    queryLists_.clear();
    concepts_.clear();
  }
  if (Ref<ISMFileCache> files = GetSMFileCache()) files->Clear();
}

int32_t TSMCache::ConceptCount() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return static_cast<int32_t>(concepts_.size());
}

// An empty answer always yields the placeholder, so the list is never empty and callers must
// recognise "-1".
Ref<ISMConceptList> TSMCache::LoincToSnomed(const std::string& LoincCode) {
  Ref<TsmConceptList> list = MakeRef<TsmConceptList>();
  TMFQSnomed request;
  request.QueryLoincToSnomed(LoincCode, "DEFAULT");
  RowsTo(request, list);
  if (request.RowCount() == 0) list->Add(NewPlaceholder());
  return list;
}

// A leaf returns without a request. The question is asked before lock_ is taken, so a slow server
// does not block other threads; the lock then covers adding all the children.
void TSMCache::LoadChildren(const Ref<ISMConcept>& Concept) {
  if (Concept->isLeaf()) return;
  TMFQSnomed request;
  request.QueryChildren(Concept->Identifier(), "DEFAULT");
  std::lock_guard<std::recursive_mutex> g(lock_);
  for (int32_t i = 0, n = request.RowCount(); i < n; ++i) Concept->AddChild(AddConceptFromRow(request.Row(i)));
}

Ref<ISMConceptList> TSMCache::GetImmediateParents(const std::string& ConceptId) {
  Ref<TsmConceptList> list = MakeRef<TsmConceptList>();
  TMFQSnomed request;
  request.QueryImmediateParents(ConceptId, "DEFAULT");
  RowsTo(request, list);
  return list;
}

void TSMCache::GetParentIds(const Ref<ISMConcept>& Concept, std::vector<std::string>& List) {
  TMFQSnomed request;
  request.QueryParentIds(Concept->Identifier(), List, "DEFAULT");
}

Ref<IsmCanonicalList> TSMCache::GetCanonicalForm(const std::string& Expression, bool Flag) {
  Ref<TsmCanonicalList> list = MakeRef<TsmCanonicalList>(Expression);
  TMFQSnomed request;
  for (int32_t i = 0, n = request.QueryCanonicalForm(Expression, Flag, "DEFAULT"); i < n; ++i)
    list->Add(MakeRef<TsmCanonicalItem>(request.Row(i)));
  return list;
}

// The list carries the query's key, but the answer is not put into queryLists_, so each call
// builds a request.
Ref<ISMConceptList> TSMCache::FindAttributes(const Ref<ISMAttributeQuery>& Query) {
  Ref<TsmConceptList> list = MakeRef<TsmConceptList>(Query->Key());
  TMFQSnomed request;
  if (request.QueryAttributes(Query, "DEFAULT") > 0) RowsTo(request, list);
  return list;
}

// Only identifiers are remembered for a search, and the concepts are fetched again from concepts_.
// A search answered by three rows stores three identifiers, and its repeat makes three GetConcept
// calls.
Ref<ISMConceptList> TSMCache::Searched(const std::string& Key, bool Placeholder,
                                       const std::function<int32_t(TMFQSnomed&)>& Ask) {
  Ref<TsmConceptList> result = MakeRef<TsmConceptList>(Key);
  std::vector<std::string> ids;
  bool known = false;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (auto it = queryLists_.find(Key); it != queryLists_.end()) {
      // Copied so that the lock can be dropped: GetConcept sends a request for a concept that a
      // Clear has removed in the meantime.
      ids = it->second;
      known = true;
    }
  }
  if (known) {
    for (const std::string& id : ids) result->Add(GetConcept(id));
    return result;
  }
  TMFQSnomed request;
  // Only answers with rows are stored, so a remembered list is never empty and an empty search is
  // asked again next time. The placeholder is therefore never needed on the remembered path above.
  if (Ask(request) > 0) {
    RowsTo(request, result, &ids);
    std::lock_guard<std::recursive_mutex> g(lock_);
    queryLists_.emplace(Key, std::move(ids));  // the first answer remembered stays
  } else if (Placeholder) {
    result->Add(NewPlaceholder());
  }
  return result;
}

// Virtual, so that a derived cache can answer searches elsewhere and still use the memory kept by
// Searched.
int32_t TSMCache::RunServerQuery(TMFQSnomed& Request, const Ref<ISMQuery>& Query) {
  return Request.QueryConcepts(Query, "DEFAULT");
}

Ref<ISMConceptList> TSMCache::RunQuery(const Ref<ISMQuery>& Query, bool AddPlaceholder) {
  return Searched(Query->Key(), AddPlaceholder, [&](TMFQSnomed& r) { return RunServerQuery(r, Query); });
}

Ref<ISMConceptList> TSMCache::GetTopLevelConcepts() {
  return Searched(kTopLevelKey, true, [](TMFQSnomed& r) { return r.QueryTopLevelConcepts("DEFAULT"); });
}

// Only the first row is used, through a temporary concept that is not remembered.
std::string TSMCache::GetRelationshipText(const std::string& FirstId, const std::string& SecondId) {
  TMFQSnomed request;
  request.QueryRelationshipType(FirstId, SecondId, "DEFAULT");
  if (request.RowCount() == 0) return "No Relationship";
  return MakeRef<TsmConcept>(false, request.Row(0))->Description();
}

// The job holds a reference to this cache, which therefore lives until the search has ended.
bool TSMCache::RunQueryInBackground(const Ref<ISMQuery>& Query, std::weak_ptr<IMessageWindow> Window) {
  return QueueThreadPoolJob(MakeRef<TThreadedQueryObject>(Ref<ISMCache>(this), Query, std::move(Window)));
}

Ref<IRDTList> TSMCache::SnomedToICD10(const std::string& ConceptId) {
  TMFQSnomed request;
  request.QuerySnomedToICD10(ConceptId);
  return MakeRef<TRDTList>(request);
}

// The query runs once, in the loop's initializer, and gives the row count. Results are appended,
// so what List already holds stays.
void TSMCache::GetSynonyms(const std::string& ConceptId, std::vector<std::string>& List) {
  TMFQSnomed request;
  for (int32_t i = 0, n = request.QuerySynonyms(ConceptId, "DEFAULT"); i < n; ++i)
    List.push_back(request.Row(i)->GetColumnValue(0));
}

void TSMCache::GetSpecificSynonyms(const std::string& ConceptId, const std::vector<std::string>& DescriptionTypes,
                                   std::vector<std::string>& List) {
  TMFQSnomed request;
  for (int32_t i = 0, n = request.QuerySpecificSynonyms(ConceptId, DescriptionTypes, "DEFAULT"); i < n; ++i)
    List.push_back(request.Row(i)->GetColumnValue(0));
}

int32_t TSMCache::GetWordEquivalents(const std::string& Word, std::vector<std::string>& List) {
  TMFQSnomed request;
  return request.QueryWordEquivalents(Word, List);
}

std::vector<Ref<ISMConcept>> TSMCache::MapLoincToSnomed(const std::string& LoincCode) {
  return ConceptsOf(LoincToSnomed(LoincCode));
}

// The explicit conversion selects the ISMQuery overload; passing Query as it is would call this
// method again without end.
std::vector<Ref<ISMConcept>> TSMCache::RunQuery(const Ref<TsmQuery>& Query, bool AddNotFound) {
  return ConceptsOf(RunQuery(Ref<ISMQuery>(Query), AddNotFound));
}

TsmRelationShip TSMCache::RelationshipOf(const std::string& AttributeId) { return RelationshipFromID(AttributeId); }

Ref<IsmCanonicalItem> TSMCache::NewCanonicalItem(TsmRelationShip Relationship, const std::string& ValueId) {
  return MakeRef<TsmCanonicalItem>(Relationship, ValueId);
}

void TSMCache::GetPermittedAttributes(const std::string& TopLevelId, std::vector<std::string>& List) {
  ListAllowedRelationshipsForID(TopLevelId, List);
}

namespace {
// The library's cache replaces the stand-in as soon as it is loaded.
const bool kInstalled = [] {
  SetSMCache(MakeRef<TSMCache>());
  return true;
}();
}  // namespace

}  // namespace qv
