/*
 * Maps archetypes field by field in both directions, and the two halves must be kept in step: what
 * WriteItem puts into a ZDE or ZDG field is what ReadElement and ConvertNode look for there.
 * Reading starts in Convert, which fills the description from the ZAD segment, walks the
 * definition tree depth first through ConvertNode, then copies the ontology rows. Writing starts
 * in ModelToHL7Archetype and takes the same route backwards through WriteItem. The only state
 * shared between calls is the organisation reader, which is guarded by a mutex and consulted when
 * a message names no submitter.
 */
#include "archetype/hl7_archetype_to_model.h"

#include <cstdlib>
#include <cmath>
#include <limits>
#include <mutex>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/adl_xml.h"
#include "archetype/ontology.h"
#include "framework/framework.h"
#include "hl7/comma_text.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Stands for "no upper limit" in integer ranges and cardinalities. It is written to a message as
// the plain number 2147483647, which ToInt still accepts, so an open limit survives a save and a
// load.
constexpr int kMany = std::numeric_limits<int32_t>::max();

// Strict parse of a whole number that leaves value untouched on failure. Surrounding blanks are
// allowed, but "12x", "" and "3000000000" are all refused.
bool ToInt(const std::string& text, int& value) {
  const std::string t = Trim(text);
  // Needed because strtol on an empty string stops at the terminator and returns 0, which the
  // check below would take for a valid number.
  if (t.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise make a good number fail.
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  // long can be wider than 32 bits, so a value that strtol accepts may still not fit an int; the
  // range test comes before the cast for that reason.
  if (*end != '\0' || errno != 0 || v < std::numeric_limits<int32_t>::min() || v > kMany) return false;
  value = static_cast<int>(v);
  return true;
}

// An overflowing number counts as unreadable too, so "3000000000" gives def and not a truncated
// value.
int IntDef(const std::string& text, int def) {
  int v = def;
  return ToInt(text, v) ? v : def;
}

// "." whatever the locale the editor runs under (strtod would read "1.5"
// as 1 under a decimal-comma one); def for text that is no number.
bool ToReal(const std::string& text, double& value) {
  // Only a conversion error means "not a number"; other exceptions pass through to the caller. The
  // assignment happens after the call has succeeded, so value keeps its old content on failure.
  try {
    value = adlxml::TextToReal(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

double RealDef(const std::string& text, double def) {
  double v = def;
  return ToReal(text, v) ? v : def;
}

// A comparison in ZDE-10: its sign, then its operand (">= 5", "<10"), as the
// openEHR converter writes it. False, leaving both as they were, for any
// other text.
bool ReadComparison(const std::string& text, std::string& sign, double& operand) {
  const std::string t = Trim(text);
  // The sign is the leading run of "<", ">" and "=". For ">= 5" end is 2, giving the sign ">=" and
  // the operand text " 5". An end of 0 means there is no sign, and npos means the text is empty or
  // has a sign with no operand.
  const size_t end = t.find_first_not_of("<>=");
  if (end == 0 || end == std::string::npos) return false;
  double v = 0;
  if (!ToReal(t.substr(end), v)) return false;
  // Both outputs are set only after the operand has parsed, which keeps the promise to leave them
  // alone on failure.
  sign = t.substr(0, end);
  operand = v;
  return true;
}

// A function-local static is built on first use and its construction is thread-safe, so the lock
// and the reader below can be used even while other static objects are still being set up. This
// lock must be held for each access to OrganisationReader().
std::mutex& OrganisationLock() {
  static std::mutex lock;
  return lock;
}
TOrganisationReader& OrganisationReader() {
  static TOrganisationReader reader;
  return reader;
}

// Starts from the built-in defaults and overrides them with the framework's stored settings. Each
// default is also passed as the fallback of its own ReadString, so a missing entry keeps it. With
// no store, or on a standard exception, the caller still gets a usable result and no error.
TArchetypeOrganisation FrameworkOrganisation() {
  TArchetypeOrganisation result{kDefaultOrganisationName, kDefaultOrganisationGUID};
  try {
    auto fw = GetFramework();
    auto store = fw->GetStore();
    if (!store) return result;
    // Held until the function returns, so both settings are read under the same read lock.
    TebReadLock<IebStore> lock(*store);
    result.NameSpaceID = fw->GetGlobalStorage()->ReadString("ARCHETYPE_SETUP", "ORGANISATION_NAME", result.NameSpaceID);
    result.UniversalID = fw->GetGlobalStorage()->ReadString("ARCHETYPE_SETUP", "ORGANISATION_GUID", result.UniversalID);
  } catch (const std::exception&) {
  }
  return result;
}

void ConvertNode(TQvArchetype& source, TDefinitionNode& node, TDataGroup& parent, TArchetype& archetype,
                 IArchetypeCollection* collection);

// Fills an element from its segment. The order matters: the match type is set first because it
// decides which constraint object the element holds, then the value types are put on that object,
// and last the match value is read in the form that this kind of constraint uses.
void ReadElement(const Ref<IZDE>& zde, TDataElement& element) {
  // The segment has no field for it: every element is an openEHR ELEMENT.
  element.SetElementOpenEHRName("ELEMENT");
  element.SetLocalCode(zde->GetQualifier());
  // Missing or unreadable occurrences count as 1, so an empty field gives 1..1.
  element.SetOccurrencesLow(IntDef(zde->GetOccurrences()->GetLowValue(), 1));
  element.SetOccurrencesHigh(IntDef(zde->GetOccurrences()->GetHighValue(), 1));
  // Stays mtAny when the segment names no match type; the element's match type is then not set at
  // all.
  TcADLMatchType kind = TcADLMatchType::mtAny;
  const std::string matchName = Trim(zde->GetMatch_Type());
  if (!matchName.empty()) {
    // An unknown name stops the whole conversion, so a constraint is not silently replaced by a
    // looser one.
    if (!ADLMatchTypeFromName(matchName, kind))
      throw std::runtime_error("'" + matchName + "' is not a valid match type");
    element.SetADLMatchType(kind);
  }
  // Must be fetched after SetADLMatchType, since the pointer has to be the constraint that belongs
  // to the new match type. It can be null, and the casts below then give null and skip their case.
  TDomainDataType* data = element.GetDomainDataType();
  THL7Datatypes types;
  const std::vector<std::string>& names = HL7DatatypeNames();
  // The position of a name in HL7DatatypeNames() is used as the enum value, so that list and
  // THL7Datatype must keep the same order. A name not in the list is ignored.
  for (int i = 0; i < zde->GetValue_TypeCount(); ++i) {
    const std::string name = Trim(zde->GetValue_Type(i));
    for (size_t k = 0; k < names.size(); ++k)
      if (names[k] == name) types.Include(static_cast<THL7Datatype>(k));
  }
  if (!types.Empty()) {
    // Value types belong to the constraint the match type makes; without one
    // there is nothing to hold them.
    if (!data)
      throw std::runtime_error("ZDE segment" + (element.GetLocalCode().empty() ? "" : " " + element.GetLocalCode()) +
                               ": field ZDE-4 (Value_Type) is given without field ZDE-8 (Match_Type)");
    data->SetHL7Datatypes(types);
  }
  const std::string value = zde->GetMatch_Value();
  // Cuts an interval at its first "..": "1.5..2.5" becomes "1.5" and "2.5". Either side may come
  // out empty, and the callers then put in their default limit. Without ".." it returns false and
  // the constraint keeps the range it already has.
  auto split = [&](std::string& low, std::string& high) {
    const size_t at = value.find("..");
    if (at == std::string::npos) return false;
    low = value.substr(0, at);
    high = value.substr(at + 2);
    return true;
  };
  std::string low, high;
  switch (kind) {
    case TcADLMatchType::mtIntegerRange:
      if (auto* d = dynamic_cast<TIntegerRangeData*>(data); d && split(low, high)) {
        // An open side gets its default: "5.." reads as 5 to 2147483647, and "..9" as 0 to 9.
        d->SetRangeHigh(IntDef(high, kMany));
        d->SetRangeLow(IntDef(low, 0));
      }
      break;
    case TcADLMatchType::mtIntegerList:
      if (auto* d = dynamic_cast<TIntegerListData*>(data)) {
        // Emptied first, so the list ends up with the message's items and nothing the constraint
        // held before.
        d->GetIntegers().Clear();
        for (const std::string& item : ReadCommaText(value)) d->GetIntegers().Add(item);
      }
      break;
    case TcADLMatchType::mtExtendedList:
      if (auto* d = dynamic_cast<TExtendedListData*>(data)) {
        d->GetValues().Clear();
        for (const std::string& item : ReadCommaText(value)) d->GetValues().Add(item);
      }
      break;
    case TcADLMatchType::mtNumericalComparator:
      if (auto* d = dynamic_cast<TNumericalComparatorData*>(data)) {
        std::string sign;
        double operand = 0;
        // Text that is not a comparison leaves the operator and value of the constraint as they
        // are.
        if (ReadComparison(value, sign, operand)) {
          d->SetOperator(sign);
          d->SetValue(operand);
        }
      }
      break;
    case TcADLMatchType::mtExtendedrange:
      if (auto* d = dynamic_cast<TExtendedRangeData*>(data); d && split(low, high)) {
        d->SetRangeLow(RealDef(low, 0));
        // The same open upper limit as kMany, written as a real.
        d->SetRangeHigh(RealDef(high, 2147483647.0));
      }
      break;
    case TcADLMatchType::mtAny:
      if (auto* d = dynamic_cast<TAnyData*>(data)) d->SetMatchValue(value);
      break;
    case TcADLMatchType::mtString:
      if (auto* d = dynamic_cast<TStringData*>(data)) d->SetMatchValue(value);
      break;
    case TcADLMatchType::mtCharacter:
      if (auto* d = dynamic_cast<TCharacterData*>(data)) d->SetCharacters(value);
      break;
    case TcADLMatchType::mtDuration:
      if (auto* d = dynamic_cast<TDurationData*>(data)) d->SetDurationMask(value);
      break;
    case TcADLMatchType::mtRegex:
      if (auto* d = dynamic_cast<TRegexData*>(data)) d->SetRegex(value);
      break;
    case TcADLMatchType::mtDate:
      if (auto* d = dynamic_cast<TDateData*>(data)) d->SetDateMask(value);
      break;
    case TcADLMatchType::mtDateTime:
      if (auto* d = dynamic_cast<TDateTimeData*>(data)) d->SetDateTimeMask(value);
      break;
    case TcADLMatchType::mtReferenceSection:
      if (auto* d = dynamic_cast<TReferenceSectionData*>(data)) {
        d->GetChoices().Clear();
        // The choices travel as repetitions of Match_Codes, not in Match_Value, and only the
        // identifier of each is used.
        for (int i = 0; i < zde->GetMatch_CodesCount(); ++i) d->GetChoices().Add(zde->GetMatch_Codes(i)->GetIdentifier());
      }
      break;
    case TcADLMatchType::mtUseNode:
      if (auto* d = dynamic_cast<TUseNodeData*>(data)) d->SetNodePath(value);
      break;
    case TcADLMatchType::mtArchetype:
      if (auto* d = dynamic_cast<TUseArchetypeData*>(data)) d->SetArchetypeID(value);
      break;
    case TcADLMatchType::mtCount:
      // The expression is a fixed text here; the segment's match value is not consulted.
      if (auto* d = dynamic_cast<TCountData*>(data)) d->SetExpressionText("Sum");
      break;
    case TcADLMatchType::mtURI:
      if (auto* d = dynamic_cast<TURIData*>(data)) d->SetURI(value);
      break;
    case TcADLMatchType::mtOrdinalChoice:
      // Each ordinal: code, namespace, and its value as the alternate identifier.
      if (auto* d = dynamic_cast<TOrdinalData*>(data)) {
        d->GetOrdinalList()->Clear();
        for (int i = 0; i < zde->GetMatch_CodesCount(); ++i) {
          Ref<IHL7CE> ce = zde->GetMatch_Codes(i);
          TOrdinalItem& item = d->GetOrdinalList()->Add();
          item.Code = ce->GetIdentifier();
          item.Namespace = ce->GetNameOfCodingSystem();
          // An ordinal whose value is missing or not a whole number gets 0.
          item.Value = IntDef(ce->GetAlternateIdentifier(), 0);
        }
      }
      break;
    case TcADLMatchType::mtQuantity:
      // The units and their magnitude intervals, and the property.
      if (auto* d = dynamic_cast<TQuantityData*>(data)) {
        // For a quantity the match value carries the property, while each Units repetition carries
        // one unit: its name in the identifier and its magnitude interval in the coding system
        // version. WriteItem fills the same fields.
        d->SetPropertyType(value);
        d->ClearQuantityItems();
        for (int i = 0; i < zde->GetUnitsCount(); ++i) {
          Ref<IHL7CE_E> unit = zde->GetUnits(i);
          d->AddQuantityItem(unit->GetIdentifier(), unit->GetCodingSystemVersionID());
        }
      }
      break;
    default:
      break;
  }
}

// Adds the model item for one message node to parent and then recurses into the children of a
// group, so the items keep the order of the message. An element is a leaf and ends the recursion.
void ConvertNode(TQvArchetype& source, TDefinitionNode& node, TDataGroup& parent, TArchetype& archetype,
                 IArchetypeCollection* collection) {
  if (node.IsElement()) {
    auto element = std::make_unique<TDataElement>(collection, &archetype);
    ReadElement(node.GetElement(), *element);
    parent.AddItem(std::move(element));
    return;
  }
  // A node with neither an element nor a group has nothing to convert and is skipped along with
  // its children.
  if (!node.GetGroup()) return;
  const Ref<IZDG>& zdg = node.GetGroup();
  auto group = std::make_unique<TDataGroup>(collection, &archetype);
  // Empty cardinality means 1 to unlimited here, unlike the 1..1 used for an element's
  // occurrences.
  group->SetCardinalityHigh(IntDef(zdg->GetCardinality()->GetHighValue(), kMany));
  group->SetCardinalityLow(IntDef(zdg->GetCardinality()->GetLowValue(), 1));
  group->SetOpenEHRName(zdg->GetOpenEHRNodeType());
  group->SetLocalCode(zdg->GetQualifier());
  // Occurrences the segment carries are kept; empty ones leave the model's.
  int occurrences = 0;
  // The one variable can serve both limits because it is used only when ToInt has succeeded and so
  // has just set it.
  if (ToInt(zdg->GetOccurences()->GetLowValue(), occurrences)) group->SetOccurrencesLow(occurrences);
  if (ToInt(zdg->GetOccurences()->GetHighValue(), occurrences)) group->SetOccurrencesHigh(occurrences);
  // The modifiers the segment carries decide, not the new group's defaults.
  group->SetOrdered(false);
  group->SetUnique(false);
  for (int i = 0; i < zdg->GetClassModifierCount(); ++i) {
    // Compared in lower case, so the "Ordered", "Unordered" and "Unique" that WriteItem produces
    // match. Unknown modifiers are ignored, and if both ordered and unordered appear the later one
    // wins.
    const std::string modifier = AsciiLower(zdg->GetClassModifier(i)->GetIdentifier());
    if (modifier == "ordered") group->SetOrdered(true);
    else if (modifier == "unordered") group->SetOrdered(false);
    else if (modifier == "unique") group->SetUnique(true);
  }
  // Ownership passes to the parent and the local pointer is empty afterwards, so the children must
  // be added through the pointer that AddItem returns.
  TDataGroup* added = static_cast<TDataGroup*>(parent.AddItem(std::move(group)));
  for (int i = 0; i < node.ChildCount(); ++i) ConvertNode(source, *node.Child(i), *added, archetype, collection);
}

class THL7ArchetypeToModel : public TebInterfacedObject, public IHL7ArchetypeToModel {
 public:
  // Builds everything in a local collection and hands it over in the last statement. As out is
  // emptied first, a message that fails halfway, for example on an unknown match type, leaves the
  // caller with an empty reference and not a partial archetype.
  void Convert(const Ref<IQvArchetype>& source, Ref<IArchetypeCollection>& out) override {
    out = {};
    Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
    Ref<IZAD> zad = source->GetZAD();
    if (!zad) throw std::runtime_error("The HL7 archetype message has no ZAD segment");
    const std::string id = zad->GetArchetypeID()->GetIdentifier();
    TArchetype* archetype = collection->NewArchetype(id);
    archetype->SetArchetypeID(id);
    TDescription* description = archetype->GetDescription();
    description->SetxslVersion("0.9");
    // The status the message was written with (ZAD-6, as saving writes it);
    // draft for any other text.
    description->SetStatus(TArchetypeStatus::asDraft);
    const std::vector<std::string>& statuses = ArchetypeStatusNames();
    // The index in ArchetypeStatusNames() is the enum value, as it is when ModelToHL7Archetype
    // writes the status.
    for (size_t k = 0; k < statuses.size(); ++k)
      if (SameText(Trim(zad->GetStatus()), statuses[k])) description->SetStatus(static_cast<TArchetypeStatus>(k));
    Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
    // at0000 is the code of the archetype's root concept, so its English term supplies the name of
    // the whole archetype.
    source->LookupTerm("at0000", ce, "en");
    archetype->SetText(ce->GetText());
    archetype->SetNameOfCodingSystem(ce->GetNameOfCodingSystem());
    if (zad->GetAuthorCount() > 0) {
      // An author written as the ID number alone (as the openEHR converter
      // writes it) is still the author.
      std::string author = XCNToDisplayText(zad->GetAuthor(0), false, false, false, false, false);
      if (Trim(author).empty()) author = zad->GetAuthor(0)->GetIDNumber();
      if (!Trim(author).empty()) description->GetAuthors().Add(author);
    }
    description->SetRevision(zad->GetRevision());
    description->SetRights(zad->GetRights());
    int version = 0;
    // A version that is no whole number leaves the one the new description already has.
    if (ToInt(zad->GetVersion(), version)) description->SetVersion(version);
    // ZAD has one purpose, use and misuse with no language of their own, so they go to the English
    // entry, which is also where ModelToHL7Archetype takes them from.
    TArchetypeDescription* english = description->AddLanguage("en");
    english->SetPurpose(zad->GetPurpose());
    english->SetUse(zad->GetUse());
    english->SetMisuse(zad->GetMisuse());
    // The message's own submitter stays; only a message without one gets ours.
    TSubmission* submission = description->GetSubmission();
    Ref<IHL7HD> organisation = zad->GetOrganisation();
    // Either a name or an identifier is enough to count as a submitter. All three fields are then
    // taken from the message, blank ones included, so its details are not mixed with ours.
    if (!Trim(organisation->GetNameSpaceID()).empty() || !Trim(organisation->GetUniversalID()).empty()) {
      submission->SetNameSpaceID(organisation->GetNameSpaceID());
      submission->SetUniversalID(organisation->GetUniversalID());
      submission->SetUniversalIDType(organisation->GetUniversalIDType());
    } else {
      const TArchetypeOrganisation own = ArchetypeOrganisation();
      submission->SetNameSpaceID(own.NameSpaceID);
      submission->SetUniversalID(own.UniversalID);
      submission->SetUniversalIDType("GUID");
    }
    // A message without a readable date gets today's, as a day: the message
    // holds a day, and a time of day would be cut at the next save, so that
    // the second save would differ from the first. (The null date would be
    // saved as a real-looking day in 1817.)
    TDateTime date = HL7NullDateTime;
    // Only the first eight characters, the YYYYMMDD part, are used: "20240315103000" is read as
    // "20240315". Shorter text is passed on whole.
    if (zad->GetUpdate_DateCount() > 0) date = HL7DateToDateTime(zad->GetUpdate_Date(0).substr(0, 8));
    // The whole part of a TDateTime counts days and the fraction is the time of day, so floor
    // turns 45000.75 into 45000.
    submission->SetDate(date != HL7NullDateTime ? date : std::floor(Now()));
    TDefinitionNode* root = source->GetRootNode();
    TDataGroup* rootGroup = archetype->GetDefinition()->GetRootGroup();
    // The root node itself makes no group; its children go straight into the root group the new
    // archetype already has. The cast requires source to be a TQvArchetype behind its interface.
    for (int i = 0; i < root->ChildCount(); ++i)
      ConvertNode(static_cast<TQvArchetype&>(*source), *root->Child(i), *rootGroup, *archetype, collection.get());
    TOntology* ontology = archetype->GetOntology();
    std::vector<TQvTermRow> terms = source->GetTermDefinitions();
    // Sorts a copy, so the source keeps its own row order. The keys are language, then code, both
    // without regard to case: (en, at0002), (de, at0001), (EN, at0001) become (de, at0001), (EN,
    // at0001), (en, at0002). Being stable, the sort keeps rows with equal keys in message order.
    std::stable_sort(terms.begin(), terms.end(), [](const TQvTermRow& a, const TQvTermRow& b) {
      const std::string la = AsciiLower(a.Language_Code), lb = AsciiLower(b.Language_Code);
      return la != lb ? la < lb : AsciiLower(a.atCode) < AsciiLower(b.atCode);
    });
    for (const TQvTermRow& row : terms)
      ontology->GetTerminologyDefinition()->AddTermDefinition(row.atCode, row.Language_Code, row.Text, row.Description,
                                                              row.Quality_Control, row.Provenance);
    for (const TQvTermBindingRow& row : source->GetTermBindings())
      ontology->GetTerminologyDefinition()->AddTermBinding(row.atCode, row.Terminology, row.Code, row.Text);
    for (const TQvConstraintRow& row : source->GetConstraintDefinitions())
      ontology->GetConstraintDefinition()->AddConstraintDefinition(row.acCode, row.Language_Code, row.Text,
                                                                   row.Description);
    for (const TQvConstraintBindingRow& row : source->GetConstraintBindings())
      ontology->GetConstraintDefinition()->AddConstraintBinding(row.acCode, row.Terminology, row.Terminology_Query);
    out = collection;
  }

  void ConvertFile(const std::string& fileName, Ref<IArchetypeCollection>& out) override {
    Ref<IQvArchetype> source = MakeRef<TQvArchetype>();
    // Loaded before out is touched, so a file that cannot be loaded leaves the caller's collection
    // as it was, whereas a failure in Convert leaves it empty.
    source->LoadFromFile(fileName);
    out = {};
    Convert(source, out);
  }
};

// --- model to message

void WriteItem(TDataItem& item, TDefinitionNode& parent) {
  // Writes one model item, and for a group all it contains, below parent. It is the counterpart of
  // ReadElement and ConvertNode, so a change to the form of a field here needs the same change
  // there.
  if (item.IsElement()) {
    auto& element = static_cast<TDataElement&>(item);
    Ref<IZDE> zde = Supports<IZDE>(THL7ComboBase::NewSegment("ZDE", {}));
    zde->SetQualifier(element.GetLocalCode());
    zde->GetOccurrences()->SetLowValue(std::to_string(element.GetOccurrencesLow()));
    zde->GetOccurrences()->SetHighValue(std::to_string(element.GetOccurrencesHigh()));
    const TcADLMatchType kind = element.GetADLMatchType();
    zde->SetMatch_Type(ADLMatchTypeName(kind));
    TDomainDataType* data = element.GetDomainDataType();
    const std::vector<std::string>& names = HL7DatatypeNames();
    // Counts only the types that are present, so the repetitions have no gaps: types at positions
    // 2 and 5 of the list go to repetitions 0 and 1.
    int rep = 0;
    for (size_t k = 0; k < names.size(); ++k)
      if (data->GetHL7Datatypes().Contains(static_cast<THL7Datatype>(k))) zde->SetValue_Type(rep++, names[k]);
    auto codes = [&](const std::vector<std::string>& list) {
      for (size_t i = 0; i < list.size(); ++i) zde->GetMatch_Codes(static_cast<int>(i))->SetIdentifier(list[i]);
    };
    // The branch is chosen by the class of the constraint, not by the match type written above. A
    // class that fits no branch leaves the match value unset.
    if (auto* d = dynamic_cast<TIntegerRangeData*>(data)) {
      zde->SetMatch_Value(std::to_string(d->GetRangeLow()) + ".." + std::to_string(d->GetRangeHigh()));
    } else if (auto* d = dynamic_cast<TIntegerListData*>(data)) {
      zde->SetMatch_Value(WriteCommaText(d->GetIntegers().Items()));
    } else if (auto* d = dynamic_cast<TExtendedRangeData*>(data)) {
      // Reals go through adlxml in both directions, as ToReal reads them back with the matching
      // TextToReal.
      zde->SetMatch_Value(adlxml::RealToText(d->GetRangeLow()) + ".." + adlxml::RealToText(d->GetRangeHigh()));
    } else if (auto* d = dynamic_cast<TExtendedListData*>(data)) {
      zde->SetMatch_Value(WriteCommaText(d->GetValues().Items()));
    } else if (auto* d = dynamic_cast<TNumericalComparatorData*>(data)) {
      // Sign, blank, number, for example ">= 5", which is the form ReadComparison takes apart.
      zde->SetMatch_Value(Trim(d->GetOperator()) + " " + adlxml::RealToText(d->GetValue()));
    } else if (auto* d = dynamic_cast<TAnyData*>(data)) {
      zde->SetMatch_Value(d->GetMatchValue());
    } else if (auto* d = dynamic_cast<TStringData*>(data)) {
      zde->SetMatch_Value(d->GetMatchValue());
    } else if (auto* d = dynamic_cast<TCharacterData*>(data)) {
      zde->SetMatch_Value(d->GetCharacters());
    } else if (auto* d = dynamic_cast<TDurationData*>(data)) {
      zde->SetMatch_Value(d->GetDurationMask());
    } else if (auto* d = dynamic_cast<TRegexData*>(data)) {
      zde->SetMatch_Value(d->GetRegex());
    } else if (auto* d = dynamic_cast<TDateData*>(data)) {
      zde->SetMatch_Value(d->GetDateMask());
    } else if (auto* d = dynamic_cast<TDateTimeData*>(data)) {
      zde->SetMatch_Value(d->GetDateTimeMask());
    } else if (auto* d = dynamic_cast<TReferenceSectionData*>(data)) {
      codes(d->GetChoices().Items());
    } else if (auto* d = dynamic_cast<TUseNodeData*>(data)) {
      zde->SetMatch_Value(d->GetNodePath());
    } else if (auto* d = dynamic_cast<TUseArchetypeData*>(data)) {
      zde->SetMatch_Value(d->GetArchetypeID());
    } else if (auto* d = dynamic_cast<TURIData*>(data)) {
      zde->SetMatch_Value(d->GetURI());
    } else if (auto* d = dynamic_cast<TOrdinalData*>(data)) {
      for (int i = 0; i < d->GetOrdinalList()->GetCount(); ++i) {
        const TOrdinalItem& o = d->GetOrdinalList()->GetItem(i);
        Ref<IHL7CE> ce = zde->GetMatch_Codes(i);
        ce->SetIdentifier(o.Code);
        ce->SetNameOfCodingSystem(o.Namespace);
        ce->SetAlternateIdentifier(std::to_string(o.Value));
        // A label for the alternate identifier; ReadElement uses only the code, the namespace and
        // the value.
        ce->SetNameOfAlternateCodingSystem("Ordinal");
      }
    } else if (auto* d = dynamic_cast<TQuantityData*>(data)) {
      zde->SetMatch_Value(d->GetPropertyType());
      for (int i = 0; i < d->QuantityItemCount(); ++i) {
        Ref<IHL7CE_E> unit = zde->GetUnits(i);
        unit->SetIdentifier(d->GetQuantityItem(i)->GetUnits());
        unit->SetCodingSystemVersionID(d->GetQuantityItem(i)->GetRange());
      }
    }
    parent.AddElement(zde);
    return;
  }
  // Elements have returned above, so this cast relies on each remaining item being a group.
  auto& group = static_cast<TDataGroup&>(item);
  Ref<IZDG> zdg = Supports<IZDG>(THL7ComboBase::NewSegment("ZDG", {}));
  zdg->SetNodeType("DATAGROUP");
  zdg->SetOpenEHRNodeType(group.GetOpenEHRName());
  zdg->SetQualifier(group.GetLocalCode());
  zdg->GetCardinality()->SetLowValue(std::to_string(group.GetCardinalityLow()));
  zdg->GetCardinality()->SetHighValue(std::to_string(group.GetCardinalityHigh()));
  zdg->GetOccurences()->SetLowValue(std::to_string(group.GetOccurrencesLow()));
  zdg->GetOccurences()->SetHighValue(std::to_string(group.GetOccurrencesHigh()));
  // Shared by reference with the lambda below, which moves it on at each call: the order modifier
  // takes repetition 0 and "Unique", if written, repetition 1.
  int rep = 0;
  auto modifier = [&](const char* name) {
    Ref<IHL7CE> ce = zdg->GetClassModifier(rep++);
    ce->SetIdentifier(name);
    ce->SetNameOfCodingSystem("L");
  };
  // The order is stated either way, so a reader of the message need not know a default; uniqueness
  // is written only when it is set.
  modifier(group.GetOrdered() ? "Ordered" : "Unordered");
  if (group.GetUnique()) modifier("Unique");
  // The children hang on the node that AddGroup returns, and are written in item order.
  TDefinitionNode* node = parent.AddGroup(zdg);
  for (int i = 0; i < group.ItemCount(); ++i) WriteItem(*group.GetItem(i), *node);
}

template <typename Row>
void ForEachRow(TMemTable& table, const std::function<void(TMemTable&)>& each) {
  // Walks a cloned cursor, not the table itself, so the caller's current row does not move. The
  // filter is switched off on the clone so that rows hidden by it are saved too.
  TMemTable cursor;
  cursor.CloneCursor(table);
  cursor.SetFiltered(false);
  for (cursor.First(); !cursor.Eof(); cursor.Next()) each(cursor);
}

}  // namespace

// Takes effect from the next call of ArchetypeOrganisation; a call that has already copied the old
// reader finishes with it.
void SetArchetypeOrganisationReader(TOrganisationReader reader) {
  std::lock_guard<std::mutex> guard(OrganisationLock());
  OrganisationReader() = std::move(reader);
}

TArchetypeOrganisation ArchetypeOrganisation() {
  TOrganisationReader reader;
  {
    std::lock_guard<std::mutex> guard(OrganisationLock());
    // The reader is copied under the lock but run after it is released. The mutex is not
    // recursive, so a reader that itself set or asked for the organisation would otherwise
    // deadlock.
    reader = OrganisationReader();
  }
  return reader ? reader() : FrameworkOrganisation();
}

Ref<IHL7ArchetypeToModel> CreateHL7ArchetypeToModel() { return MakeRef<THL7ArchetypeToModel>(); }

// Builds the message in the order ZAD segment, definition tree, ontology rows. The archetype is
// only read from, which is why the English entry is looked up and the tables are walked through
// clones.
Ref<IQvArchetype> ModelToHL7Archetype(TArchetype& archetype) {
  Ref<TQvArchetype> result = MakeRef<TQvArchetype>();
  Ref<IZAD> zad = Supports<IZAD>(THL7ComboBase::NewSegment("ZAD", {}));
  zad->GetArchetypeID()->SetIdentifier(archetype.GetArchetypeID());
  zad->SetSubID("1");
  TDescription* description = archetype.GetDescription();
  zad->SetVersion(std::to_string(description->GetVersion()));
  zad->SetRevision(description->GetRevision());
  // Indexes the names by enum value, so the list needs one entry for each status, in enum order.
  zad->SetStatus(ArchetypeStatusNames()[static_cast<size_t>(description->GetStatus())]);
  zad->SetRights(description->GetRights());
  // Looked up, not made: saving must not add an empty English entry.
  if (const TArchetypeDescription* english = description->FindLanguage("EN")) {
    zad->SetPurpose(english->GetPurpose());
    zad->SetUse(english->GetUse());
    zad->SetMisuse(english->GetMisuse());
  }
  // The first author goes in whole as the ID number; Convert falls back to that field when the
  // name parts give no text.
  if (description->GetAuthors().Count() > 0) zad->GetAuthor(0)->SetIDNumber(description->GetAuthors().Get(0));
  TSubmission* submission = description->GetSubmission();
  zad->GetOrganisation()->SetNameSpaceID(submission->GetNameSpaceID());
  zad->GetOrganisation()->SetUniversalID(submission->GetUniversalID());
  zad->GetOrganisation()->SetUniversalIDType(submission->GetUniversalIDType());
  // A date of 0 means none was set, and both date fields then stay empty. Otherwise the release
  // and update dates get the same text, and Convert reads the update date.
  if (submission->GetDate() != 0) {
    const std::string date = DateTimeToHL7TS(2, false, submission->GetDate());
    zad->SetRelease_Date(date);
    zad->SetUpdate_Date(0, date);
  }
  result->SetZAD(zad);
  TDataGroup* rootGroup = archetype.GetDefinition()->GetRootGroup();
  // The root group gets no segment of its own; its items go directly under the message's root
  // node, matching what Convert expects.
  for (int i = 0; i < rootGroup->ItemCount(); ++i) WriteItem(*rootGroup->GetItem(i), *result->GetRootNode());
  TOntology* ontology = archetype.GetOntology();
  // The rows are filled by position, so the columns must be listed in the order of the row type's
  // members.
  ForEachRow<int>(ontology->GetTerminologyDefinition()->GetTermDefinitions(), [&](TMemTable& t) {
    result->GetTermDefinitions().push_back({t.AsString("atCode"), t.AsString("Language_Code"), t.AsString("Text"),
                                            t.AsString("Description"), t.AsString("Quality_Control"),
                                            t.AsString("Provenance")});
  });
  ForEachRow<int>(ontology->GetTerminologyDefinition()->GetTermBindings(), [&](TMemTable& t) {
    // The last member of a binding row is left empty; Convert uses only the first four.
    result->GetTermBindings().push_back(
        {t.AsString("atCode"), t.AsString("Terminology"), t.AsString("Code"), t.AsString("Text"), {}});
  });
  ForEachRow<int>(ontology->GetConstraintDefinition()->GetConstraintDefinitions(), [&](TMemTable& t) {
    result->GetConstraintDefinitions().push_back(
        {t.AsString("acCode"), t.AsString("Language_Code"), t.AsString("Text"), t.AsString("Description")});
  });
  ForEachRow<int>(ontology->GetConstraintDefinition()->GetConstraintBindings(), [&](TMemTable& t) {
    result->GetConstraintBindings().push_back(
        {t.AsString("acCode"), t.AsString("Terminology"), t.AsString("Terminology_Query")});
  });
  return result;
}

}  // namespace qv
