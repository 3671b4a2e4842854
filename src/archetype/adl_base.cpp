/*
 * Converts value constraint kinds to and from their stored names and gives archetype nodes their
 * default behaviour. Both conversions read one name table, indexed by the enumeration's numeric
 * value. Nodes reach their collection by locking a weak reference, so the answer is null once the
 * collection is gone.
 */
#include "archetype/adl_base.h"

#include "archetype/archetype_collection.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/string_buffer.h"

namespace qv {

const std::vector<std::string>& ADLMatchTypeNames() {
  // Position is the link to the enumeration: a kind inserted there without its name at the same
  // place here would shift the later names.
  static const std::vector<std::string> names = {
      "mtIntegerRange", "mtIntegerList", "mtExtendedrange", "mtExtendedList", "mtAny",
      "mtBoolean", "mtCharacter", "mtDuration", "mtNumericalComparator", "mtRegex",
      "mtDate", "mtDateTime", "mtStringlist", "mtOrdinalChoice", "mtReferenceSection",
      "mtUseNode", "mtObject", "mtArchetype", "mtdADL", "mtQuantity",
      "mtAllowArchetype", "mtInclude", "mtExclude", "mtCount", "mtURI",
      "mtRatio", "mtMultimedia", "mtIntervalCount", "mtString", "mtOrdinalDay"};
  return names;
}

std::string ADLMatchTypeName(TcADLMatchType kind) {
  const auto& names = ADLMatchTypeNames();
  const size_t i = static_cast<size_t>(kind);
  // A value past the table is written as the first name, "mtIntegerRange".
  return i < names.size() ? names[i] : names[0];
}

// On false, kind keeps the value the caller put in it.
bool ADLMatchTypeFromName(std::string_view name, TcADLMatchType& kind) {
  const auto& names = ADLMatchTypeNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) {
      kind = static_cast<TcADLMatchType>(i);
      return true;
    }
  return false;
}

TADLBase::TADLBase(IArchetypeCollection* collection, TArchetype* archetype)
    : collection_(collection), archetype_(archetype) {}

TADLBase::~TADLBase() = default;

std::string TADLBase::GetDisplayText() {
  const std::string name = ClassName();
  // substr(1) raises on an empty string, hence the test.
  return name.empty() ? name : name.substr(1);
}

Ref<IArchetypeCollection> TADLBase::GetCollection() const { return collection_.Lock(); }

// The temporary reference ends with this statement, so the pointer does not keep the collection
// alive; GetCollection does.
IArchetypeCollection* TADLBase::CollectionPtr() const { return collection_.Lock().get(); }

void TADLBase::AppendTabs(TStringBuffer& buffer, int n) {
  for (int i = 0; i < n; ++i) buffer.AppendChar('\t');
}

void TADLBase::InvalidChildIndex() const {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Invalid ChildIndex");
}

const TPropertyTable& TADLBase::PropertyTable() {
  static const TPropertyTable t = TPropertyTableBuilder<TADLBase>().Build();
  return t;
}

const TPropertyTable& TADLStringHolder::PropertyTable() {
  static const TPropertyTable t = TPropertyTableBuilder<TADLStringHolder>(&TADLBase::PropertyTable())
                                      .Str("Text", &TADLStringHolder::GetText, &TADLStringHolder::SetText)
                                      .Build();
  return t;
}

}  // namespace qv
