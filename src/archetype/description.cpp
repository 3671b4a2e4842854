/*
 * Builds and changes the smaller parts of an archetype in memory: their property tables, the
 * language entries and the list of identifiers in use. Each property table is a static made on the
 * first call and chained to the TADLBase table. TDescription and TArchetypeDescription work as a
 * pair: GetEnglishDescription hands out an entry kept apart in english_, and the first setter
 * called on it goes through Written to JoinEnglish, which can move it into languages_. TUses keeps
 * its entries sorted and moves dropped nodes into retired_, so that pointers handed out earlier
 * stay good.
 */
#include "archetype/description.h"

#include <algorithm>

#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"

namespace qv {

// The names stand in the order of TArchetypeStatus, so asRetired, the third enumerator, is at
// position 2. A status added to the enum needs its name at the same place here.
const std::vector<std::string>& ArchetypeStatusNames() {
  static const std::vector<std::string> names = {"asDraft", "asProduction", "asRetired", "asReplaced"};
  return names;
}

const TPropertyTable& TArchetypeDescription::PropertyTable() {
  using C = TArchetypeDescription;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
                                      .Str("Misuse", &C::GetMisuse, &C::SetMisuse)
                                      .Str("Purpose", &C::GetPurpose, &C::SetPurpose)
                                      .Str("Use", &C::GetUse, &C::SetUse)
                                      .Build();
  return t;
}

// hd_ is made at once because the name space and universal ID accessors go straight through it
// without a null test.
TSubmission::TSubmission(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype), date_(Now()), hd_(new TDefaultHD) {}

const TPropertyTable& TSubmission::PropertyTable() {
  using C = TSubmission;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
                                      .DateTime("Date", &C::GetDate, &C::SetDate)
                                      .Str("NameSpaceID", &C::GetNameSpaceID, &C::SetNameSpaceID)
                                      .Str("UniversalID", &C::GetUniversalID, &C::SetUniversalID)
                                      .Str("UniversalIDType", &C::GetUniversalIDType, &C::SetUniversalIDType)
                                      .Build();
  return t;
}

// The arguments go by position: identifier, text and coding system, then the same three for the
// alternate code. All six are strings, so a swapped pair would still compile.
Ref<IHL7CE> TCEValue::AsCE() const {
  return Ref<IHL7CE>(new TDefaultCE(identifier_, text_, nameofCodingSystem_, alternateIdentifier_, alternateText_,
                                    nameofAlternateCodingSystem_));
}

const TPropertyTable& TCEValue::PropertyTable() {
  using C = TCEValue;
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
          .Str("AlternateIdentifier", &C::GetAlternateIdentifier, &C::SetAlternateIdentifier)
          .Str("AlternateText", &C::GetAlternateText, &C::SetAlternateText)
          .Str("Identifier", &C::GetIdentifier, &C::SetIdentifier)
          .Str("NameofAlternateCodingSystem", &C::GetNameofAlternateCodingSystem, &C::SetNameofAlternateCodingSystem)
          .Str("NameofCodingSystem", &C::GetNameofCodingSystem, &C::SetNameofCodingSystem)
          .Str("Text", &C::GetText, &C::SetText)
          .Build();
  return t;
}

TDescription::TDescription(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype),
      submission_(std::make_unique<TSubmission>(collection, archetype)),
      universalServiceID_(std::make_unique<TCEValue>(collection, archetype)) {}

TDescription::~TDescription() = default;

// Returns the first match in list order, so a second entry under the same key would not be found
// here.
TArchetypeDescription* TDescription::FindLanguage(std::string_view language) const {
  for (const auto& [key, entry] : languages_)
    if (SameText(key, language)) return entry.get();
  return nullptr;
}

// Makes no test for an entry already there; call FindLanguage first where one per language is
// wanted. The pointer survives later growth of the vector, which moves the unique_ptr and not the
// entry.
TArchetypeDescription* TDescription::AddLanguage(std::string_view language) {
  languages_.emplace_back(AsciiUpper(language), std::make_unique<TArchetypeDescription>(CollectionPtr(), GetArchetype()));
  return languages_.back().second.get();
}

TArchetypeDescription* TDescription::GetEnglishDescription() {
  if (TArchetypeDescription* en = FindLanguage("EN")) return en;
  // Made once and then reused, so repeated calls return the same entry while no "EN" exists.
  // Setting joins_ is what lets the entry's first setter call reach JoinEnglish.
  if (!english_) {
    english_ = std::make_unique<TArchetypeDescription>(CollectionPtr(), GetArchetype());
    english_->joins_ = this;
  }
  return english_.get();
}

void TDescription::JoinEnglish() {
  // Cleared before the move below, which leaves english_ null, and so that later writes to the
  // entry do not come back here.
  english_->joins_ = nullptr;
  // An "EN" entry read in since the empty one was handed out wins; the
  // handed-out one stays alive for whoever holds it.
  if (!FindLanguage("EN")) languages_.emplace_back("EN", std::move(english_));
}

// The setters call this after storing the value. The value is not looked at, so writing an empty
// string joins the entry too.
void TArchetypeDescription::Written() {
  if (joins_) joins_->JoinEnglish();
}

TADLBase* TDescription::GetChild(int index) {
  if (index != 0) InvalidChildIndex();
  return submission_.get();
}

const TPropertyTable& TDescription::PropertyTable() {
  using C = TDescription;
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
          .Dialog("Authors", &C::GetAuthorsText, &C::SetAuthorsText)
          .Str("ConfidentialityCode", &C::GetConfidentialityCode, &C::SetConfidentialityCode)
          .Str("DiagnosticServiceSection", &C::GetDiagnosticServiceSection, &C::SetDiagnosticServiceSection)
          .Dialog("Keywords", &C::GetKeywordsText, &C::SetKeywordsText)
          .Str("LabNumberSuffix", &C::GetLabNumberSuffix, &C::SetLabNumberSuffix)
          .Str("Revision", &C::GetRevision, &C::SetRevision)
          .Str("Rights", &C::GetRights, &C::SetRights)
          .Enum("Status", ArchetypeStatusNames(), &C::GetStatus, &C::SetStatus)
          .Object("Submission", &C::GetSubmission)
          .Object("UniversalServiceID", &C::GetUniversalServiceID)
          .Int("Version", &C::GetVersion, &C::SetVersion)
          .Str("xslVersion", &C::GetxslVersion, &C::SetxslVersion)
          .Object("EnglishDescription", &C::GetEnglishDescription)
          .Build();
  return t;
}

TUses::~TUses() = default;

// The search and the duplicate test both use CompareText, the order the entries are already in.
// Adding "a" where "A" stands leaves "A" with its spelling; adding "B" between "A" and "C" finds
// "C" and inserts before it.
void TUses::Add(const std::string& archetypeID) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), archetypeID,
                             [](const auto& entry, const std::string& id) { return CompareText(entry.first, id) < 0; });
  if (at != entries_.end() && CompareText(at->first, archetypeID) == 0) return;
  entries_.emplace(at, archetypeID, nullptr);
}

void TUses::Clear() {
  // Entries whose node was never asked for hold null and have nothing to keep.
  for (auto& entry : entries_)
    if (entry.second) retired_.push_back(std::move(entry.second));
  entries_.clear();
}

void TUses::Assign(const TUses& other) {
  // An exact comparison, unlike the one in Add: a change of case alone counts as a change.
  const bool same = std::equal(entries_.begin(), entries_.end(), other.entries_.begin(), other.entries_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; });
  if (same) return;
  std::vector<std::pair<std::string, std::unique_ptr<TADLStringHolder>>> next;
  next.reserve(other.entries_.size());
  // With nodes on A and B here and B and C in the other list, next becomes B with its old node and
  // C with none. B's old slot is now null, so Clear retires A's node alone. Clearing first would
  // leave no nodes to carry over.
  for (const auto& entry : other.entries_) {
    std::unique_ptr<TADLStringHolder> holder;
    for (auto& old : entries_)
      if (old.second && old.first == entry.first) holder = std::move(old.second);
    next.emplace_back(entry.first, std::move(holder));
  }
  Clear();
  entries_ = std::move(next);
}

const std::string& TUses::Get(int index) const {
  if (index < 0 || index >= Count()) InvalidChildIndex();
  return entries_[static_cast<size_t>(index)].first;
}

TADLBase* TUses::GetChild(int index) {
  if (index < 0 || index >= Count()) InvalidChildIndex();
  // The binding is a reference, so the node made below is stored in the entry and returned again
  // next time.
  auto& [id, holder] = entries_[static_cast<size_t>(index)];
  if (!holder) holder = std::make_unique<TADLStringHolder>(CollectionPtr(), GetArchetype(), id);
  return holder.get();
}

std::string TUses::GetDisplayText() { return "Uses " + std::to_string(Count()) + " Archetype(s)"; }

const TPropertyTable& TPresentation::PropertyTable() {
  using C = TPresentation;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
                                      .Dialog("CSS", &C::GetCSSText, &C::SetCSSText)
                                      .Dialog("Footer", &C::GetFooterText, &C::SetFooterText)
                                      .Dialog("Header", &C::GetHeaderText, &C::SetHeaderText)
                                      .Build();
  return t;
}

}  // namespace qv
