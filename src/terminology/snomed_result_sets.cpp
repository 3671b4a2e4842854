/*
 * Turns filter text into rows for a selection list, either from the local database or from a code
 * set's tree. A new filter or a refresh runs a search that replaces the rows, and the getters only
 * read what the last search left. An index is therefore good only until the next search. Both
 * kinds hand out coded values built fresh by one helper.
 */
#include "terminology/snomed_result_sets.h"

#include <cstdlib>

#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "terminology/sm_code_sets.h"
#include "terminology/snomed_lite_manager.h"
#include "util/exception_factory.h"

namespace qv {
namespace {

std::string ChildText(TXMLNode* Result, const char* Name, const char* Missing) {
  TXMLNode* child = Result->FindChild(Name);
  return child ? child->GetText() : std::string(Missing);
}

Ref<IHL7CE> SnomedCE(const std::string& Identifier, const std::string& Text) {
  return MakeRef<TDefaultCE>(Identifier, Text, "SNOMED-CT");
}

}  // namespace

// The length is counted in bytes: "heart" (5) stays as it is, "hearts" (6) becomes "hearts*", and
// "a b" becomes "a b*" because of its blank.
std::string SnomedLiteSearchText(const std::string& Filter) {
  if (Filter.find(' ') != std::string::npos || Filter.size() > 5) return Filter + "*";
  return Filter;
}

// The local database.

TSnomedLiteResultSet::TSnomedLiteResultSet() = default;

void TSnomedLiteResultSet::SetFilter(const std::string& Text) {
  // An unchanged filter does not search, so a new child-of or top-level concept shows only after
  // Refresh or a different filter.
  if (Text == FFilter) return;
  FFilter = Text;
  FLongestTitle.clear();
  Search(false);
}

void TSnomedLiteResultSet::Search(bool Forced) {
  // Emptied before the length test, so a filter cut to one character leaves no rows instead of the
  // old ones.
  FResults.SetRoot(std::make_unique<TXMLNode>("ResultSet"));
  FLongestTitle.clear();
  if (!Forced && FFilter.size() <= 1) return;
  const std::string text = SnomedLiteSearchText(FFilter);
  Ref<ISnomedLiteProcessor> processor = GetSnomedLiteManager()->CreateProcessor();
  std::string xml;
  // A child-of concept takes precedence; the top-level concept is then not looked at.
  if (!FChildOf.empty()) {
    processor->ChildOfSearch(text, FChildOf, xml, "xml");
  } else {
    const std::string id = TopLevelConceptToID(FTopLevelConcept);
    processor->SimpleSearch(text, "xml", xml, id.empty() ? 0 : std::strtoll(id.c_str(), nullptr, 10));
  }
  try {
    FResults.LoadFromString(xml);
  } catch (...) {
    // A failed load may leave the document half built; an empty root keeps Count and Result usable
    // before the error goes on to the caller.
    FResults.SetRoot(std::make_unique<TXMLNode>("ResultSet"));
    throw;
  }
}

TXMLNode* TSnomedLiteResultSet::Result(int Index) {
  // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as it does
  // for one past the end.
  return FResults.GetRoot()->Children()->ElementList().at(static_cast<size_t>(Index));
}

int TSnomedLiteResultSet::Count() { return static_cast<int>(FResults.GetRoot()->Children()->ElementList().size()); }

void TSnomedLiteResultSet::GetTitle(int Index, std::string& Text) { Text = ChildText(Result(Index), "Title", "error!"); }

void TSnomedLiteResultSet::GetConceptID(int Index, std::string& Text) {
  Text = ChildText(Result(Index), "ConceptID", "-1");
}

void TSnomedLiteResultSet::GetItem(int Index, Ref<IHL7CE>& Value) {
  TXMLNode* r = Result(Index);
  Value = SnomedCE(ChildText(r, "ConceptID", ""), ChildText(r, "Title", ""));
}

// Worked out on first request and kept until the next search clears it. Length is in bytes, and
// the first of equally long titles wins.
std::string TSnomedLiteResultSet::GetLongestTitle() {
  if (!FLongestTitle.empty()) return FLongestTitle;
  for (int i = 0, n = Count(); i < n; ++i) {
    std::string title;
    GetTitle(i, title);
    if (title.size() > FLongestTitle.size()) FLongestTitle = std::move(title);
  }
  return FLongestTitle;
}

// A code set.

TSnomedFramentResultSet::TSnomedFramentResultSet(const std::string& FragmentName, const std::string& RootCode) {
  LoadFragment(FragmentName, RootCode);
}

void TSnomedFramentResultSet::LoadFragment(const std::string& FragmentName, const std::string& RootCode) {
  TdmSnomed module;
  // Code sets are stored as components with a "bf" prefix: "Providers" is looked up as
  // "bfProviders".
  TebBinaryFile* file = module.FindComponent("bf" + FragmentName);
  Assert(file != nullptr, "Invalid Fragment name");
  FStore.Load(BinaryFileToString(*file), RootCode);
}

void TSnomedFramentResultSet::SetFilter(const std::string& Text) {
  if (Text == FFilter) return;
  FFilter = Text;
  // Zeroed here because a filter too short to search never reaches the store, and GetLongestTitle
  // must then give an empty text.
  FLongestLength = 0;
  Search(false);
}

void TSnomedFramentResultSet::Search(bool Forced) {
  FMatches.clear();
  if (Forced || FFilter.size() > 1) FStore.Search(FMatches, FFilter, FLongestLength);
}

void TSnomedFramentResultSet::GetTitle(int Index, std::string& Text) {
  Text = FMatches.at(static_cast<size_t>(Index)).Text;
}

void TSnomedFramentResultSet::GetConceptID(int Index, std::string& Text) {
  Text = FMatches.at(static_cast<size_t>(Index)).Node->Identifier();
}

void TSnomedFramentResultSet::GetItem(int Index, Ref<IHL7CE>& Value) {
  TCENode* node = FMatches.at(static_cast<size_t>(Index)).Node;
  // A node may carry no coded element; its text is then empty while the identifier is still given.
  Value = SnomedCE(node->Identifier(), node->Code() ? node->Code()->GetText() : std::string());
}

void TSnomedFramentResultSet::SetChildOf(const std::string& Text) {
  if (!Text.empty())
    ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Fragments do not support child of");
}

}  // namespace qv
