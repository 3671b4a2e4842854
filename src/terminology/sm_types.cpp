/*
 * Keeps two constant tables, hierarchies and attributes, whose row number is the enumeration
 * value, so turning a value into an identifier or name is a plain index. The way back, from
 * identifier to value, goes through sorted copies that are built at the first call needing them
 * and only read afterwards. The listing functions draw on the same data: some follow enumeration
 * order, others the sorted copies. ListAllowedRelationships holds the choice of attributes for
 * each hierarchy as a switch, and the functions at the end turn enumeration values into their
 * names.
 */
#include "terminology/sm_types.h"

#include <algorithm>
#include <array>

#include "platform/text_case.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

// A hierarchy's row is found by its enumeration value: row 12, tlProcedure, holds 71388002. A row
// moved or inserted without the same change to the enumeration shifts the meaning of the rows
// after it.
struct TTopLevelRow {
  const char* id;
  const char* name;
};

// In enumeration order, tlNull first.
constexpr std::array<TTopLevelRow, 22> kTopLevel{{
    {"", ""},
    {"246061005", "Attribute"},
    {"123037004", "Body Structure"},
    {"243796009", "Context-dependant"},
    {"308916002", "Environments and geographic locations"},
    {"272379006", "Event"},
    {"404684003", "Clinical Finding"},
    {"363787002", "Observable Entity"},
    {"257495001", "Organism"},
    {"373873005", "Pharmaceutical/biologic product"},
    {"78621006", "Physical force"},
    {"260787004", "Physical object"},
    {"71388002", "Procedure"},
    {"362981000", "Qualifier value"},
    {"48176007", "Social context"},
    {"123038009", "Specimen"},
    {"254291000", "Staging and scales"},
    {"105590001", "Substance"},
    {"370115009", "Special"},
    {"370136006", "Namespace"},
    {"363743006", "Navigational"},
    {"362955004", "Inactive"},
}};

struct TRelationshipRow {
  const char* name;
  const char* id;
};

// In enumeration order; rlNull last, with no identifier. Property is
// 370130000: 37013000 fails its own check digit.
constexpr std::array<TRelationshipRow, 60> kRelationships{{
    {"Access instrument", "370127007"},
    {"Access", "260507000"},
    {"Approach", "260669005"},
    {"Associated etiologic finding", "363715002"},
    {"Associated morphology", "116676008"},
    {"Causative agent", "246075003"},
    {"Component", "246093002"},
    {"Course", "260908002"},
    {"Direct device", "363699004"},
    {"Direct morphology", "363700003"},
    {"Direct substance", "363701004"},
    {"Episodicity", "246456000"},
    {"Finding site", "363698007"},
    {"Has active ingredient", "127489000"},
    {"Has definitional manifestation", "363705008"},
    {"Has focus", "363702006"},
    {"Has intent", "363703001"},
    {"Has interpretation", "363713009"},
    {"Has specimen", "116686009"},
    {"Indirect device", "363710007"},
    {"Indirect morphology", "363709002"},
    {"Interprets", "363714003"},
    {"Is a", "116680003"},
    {"Laterality", "272741003"},
    {"Measurement method", "370129005"},
    {"Method", "260686004"},
    {"Occurrence", "246454002"},
    {"Onset", "246100006"},
    {"Part of", "123005000"},
    {"Pathological process", "370135005"},
    {"Priority", "260870009"},
    {"Procedure device", "405815000"},
    {"Procedure morphology", "405816004"},
    {"Procedure site", "363704007"},
    {"Procedure site (direct)", "405813007"},
    {"Procedure site (indirect)", "405814001"},
    {"Property", "370130000"},
    {"Recipient category", "370131001"},
    {"Revision status", "246513007"},
    {"Scale type", "370132008"},
    {"Severity", "246112005"},
    {"Specimen procedure", "118171006"},
    {"Specimen source identity", "118170007"},
    {"Specimen source morphology", "118168003"},
    {"Specimen source topography", "118169006"},
    {"Specimen substance", "370133003"},
    {"Stage", "258214002"},
    {"Subject of information", "131195008"},
    {"Temporal context", "408731000"},
    {"Time aspect", "370134009"},
    {"Using", "261583007"},
    {"After", "255234002"},
    {"Associated procedure", "363589002"},
    {"Associated with", "47429007"},
    {"Due to", "42752001"},
    {"Finding context", "408729009"},
    {"Procedure context", "408730004"},
    {"Associated Finding", "246090004"},
    {"Subject Relationship", "408732007"},
    {"Unknown", ""},
}};
// rlNull is the last value, so 60 rows need rlNull to be 59. This ties only the size to the
// enumeration; the order of the rows has to be kept by hand.
static_assert(kRelationships.size() == rlNull + 1);

// The one order used both for sorting the tables and for the binary search in
// TopLevelConceptFromID; the two must agree or the search misses entries.
bool LessText(const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }

// The lookup tables: identifiers of the hierarchies sorted as text, and the
// "name=id" texts of the attributes sorted by the whole text.
struct TTables {
  // Holds 21 entries, without tlNull, so an empty identifier matches nothing here.
  std::vector<std::pair<std::string, TsmTopLevelConcept>> ids;
  // Sorted by name, not by identifier, so a search by identifier has to scan it. A space sorts
  // before the equals sign, which puts Access instrument ahead of Access.
  std::vector<std::pair<std::string, TsmRelationShip>> relationships;

  TTables() {
    for (int32_t i = tlAttribute; i <= tlInactive; ++i)
      ids.emplace_back(kTopLevel[static_cast<size_t>(i)].id, static_cast<TsmTopLevelConcept>(i));
    std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return LessText(a.first, b.first); });
    for (size_t i = 0; i < kRelationships.size(); ++i)
      relationships.emplace_back(std::string(kRelationships[i].name) + "=" + kRelationships[i].id,
                                 static_cast<TsmRelationShip>(i));
    std::stable_sort(relationships.begin(), relationships.end(),
                     [](const auto& a, const auto& b) { return LessText(a.first, b.first); });
  }
};

const TTables& Tables() {
  // A function-local static is constructed once, at the first call, even when several threads
  // arrive together; after that the tables are const.
  static const TTables tables;
  return tables;
}

// Takes what follows the first equals sign: Is a=116680003 gives 116680003, and rlNull's Unknown=
// gives the empty text. A text without the sign comes back whole, since npos + 1 wraps to 0.
std::string IdPart(const std::string& entry) { return entry.substr(entry.find('=') + 1); }
std::string NamePart(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Adds at the end in the order given, without clearing the list or looking for duplicates, so
// ListAllowedRelationships can call it twice for one hierarchy.
void AddIds(std::vector<std::string>& List, std::initializer_list<TsmRelationShip> Relationships) {
  for (TsmRelationShip r : Relationships) List.push_back(kRelationships[static_cast<size_t>(r)].id);
}

}  // namespace

std::string TopLevelConceptToID(TsmTopLevelConcept Concept) {
  if (Concept < tlNull || Concept > tlInactive) throw ESNOMEDException("Unknown Top Level Concept");
  return kTopLevel[static_cast<size_t>(Concept)].id;
}

std::string TopLevelConceptToName(TsmTopLevelConcept Concept) {
  if (Concept < tlNull || Concept > tlInactive) return {};
  return kTopLevel[static_cast<size_t>(Concept)].name;
}

TsmTopLevelConcept TopLevelConceptFromID(const std::string& ID) {
  const auto& ids = Tables().ids;
  // lower_bound gives the first entry not below ID, which may be a neighbour or the end; the exact
  // comparison after it turns such a near hit into tlNull.
  auto it = std::lower_bound(ids.begin(), ids.end(), ID, [](const auto& e, const std::string& v) { return LessText(e.first, v); });
  return it != ids.end() && it->first == ID ? it->second : tlNull;
}

void ListTopLevelConcepts(std::vector<std::string>& List) {
  List.clear();
  // Starts at 1 to leave out the empty tlNull row and stops before 21, tlInactive.
  for (int32_t i = tlAttribute; i < tlInactive; ++i)
    List.push_back(std::string(kTopLevel[static_cast<size_t>(i)].name) + "=" + kTopLevel[static_cast<size_t>(i)].id);
}

void ListTopLevelConceptIDs(std::vector<std::string>& List) {
  List.clear();
  for (const auto& e : Tables().ids) List.push_back(e.first);
}

std::string RelationshipToID(TsmRelationShip Relationship) {
  if (Relationship < 0 || Relationship >= rlNull) return {};
  return kRelationships[static_cast<size_t>(Relationship)].id;
}

TsmRelationShip RelationshipFromID(const std::string& ID) {
  for (const auto& e : Tables().relationships)
    if (IdPart(e.first) == ID) return e.second;
  return rlNull;
}

// The empty text matches rlNull's entry and returns Unknown, whereas an identifier that is not in
// the table returns the empty text.
std::string RelationshipNameFromID(const std::string& ID) {
  for (const auto& e : Tables().relationships)
    if (IdPart(e.first) == ID) return NamePart(e.first);
  return {};
}

void ListAllRelationshipIDs(std::vector<std::string>& List) {
  List.clear();
  for (const auto& e : Tables().relationships) List.push_back(IdPart(e.first));
}

void ListAllowedRelationships(TsmTopLevelConcept Concept, std::vector<std::string>& List,
                              const Ref<ISMConcept>& SMConcept) {
  if (Concept < tlNull || Concept > tlInactive)
    ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Unknown relationship type");
  switch (Concept) {
    case tlNull:
      // Unlike the other cases this one clears List first, so entries the caller had gathered are
      // lost.
      ListAllRelationshipIDs(List);
      break;
    case tlBodyStructure:
      AddIds(List, {rlLaterality, rlPartOf});
      break;
    case tlContextDependant:
      AddIds(List, {rlAssociatedEtiologicFinding, rlFindingContext, rlTemporalContext, rlSubjectOfInformation,
                    rlAssociatedProcedure, rlProcedureContext, rlSubjectRelationship});
      break;
    case tlClinicalFinding:
      AddIds(List, {rlFindingSite, rlAfter, rlDueTo, rlAssociatedWith, rlCausativeAgent, rlAssociatedMorphology,
                    rlSeverity, rlOnset, rlCourse, rlEpisodicity, rlInterprets, rlHasInterpretation,
                    rlPathologicalProcess, rlHasDefinitionalManifestation, rlOccurrence, rlStage,
                    rlSubjectOfInformation});
      break;
    case tlPharmProduct:
    case tlPhysicalObject:
      AddIds(List, {rlHasActiveIngredient});
      break;
    // The 21 attributes here grow to 25 when no concept is given or the concept lies below
    // 15220000; the null test comes first, so HasAncestor is called only on a real concept.
    case tlProcedure:
      AddIds(List, {rlProcedureSite, rlProcedureSiteDirect, rlProcedureSiteIndirect, rlProcedureDevice,
                    rlDirectDevice, rlIndirectDevice, rlProcedureMorphology, rlDirectMorphology,
                    rlIndirectMorphology, rlMethod, rlDirectSubstance, rlUsing, rlAccess, rlApproach, rlPriority,
                    rlHasFocus, rlHasIntent, rlRecipientCategory, rlAccessInstrument, rlRevisionStatus,
                    rlHasSpecimen});
      // Laboratory procedures (below 15220000) are also described by what they measure.
      if (!SMConcept || SMConcept->HasAncestor("15220000"))
        AddIds(List, {rlComponent, rlProperty, rlScaleType, rlTimeAspect});
      break;
    case tlSpecimen:
      AddIds(List, {rlSpecimenProcedure, rlSpecimenSourceTopography, rlSpecimenSourceMorphology,
                    rlSpecimenSubstance, rlSpecimenSourceIdentity});
      break;
    // Hierarchies without a case, such as tlEvent or tlOrganism, add nothing and leave List as it
    // came.
    default:
      break;
  }
}

// An identifier that names no hierarchy becomes tlNull and so yields all 60 entries, not an empty
// list. No concept is passed, so 71388002 yields the full 25 attributes.
void ListAllowedRelationshipsForID(const std::string& TopLevelID, std::vector<std::string>& List) {
  ListAllowedRelationships(TopLevelConceptFromID(TopLevelID), List);
}

bool IsValidSnomedID(const std::string& ID) { return IsValidSnomedCheckDigit(ID); }

std::string ComponentStatusName(TComponentStatus Status) {
  static const char* const names[] = {"csCurrent",  "csRetired",         "csDuplicate",     "csOutdated", "csAmbiguous",
                                      "csErroneus", "csLimited",         "csInappropraite", "csConceptRetired",
                                      "csImplied",  "csMoved",           "csPendingMove",   "csError"};
  if (Status < csCurrent || Status > csError) Status = csError;
  return names[Status];
}

std::string RefinabilityName(TsmRefinability Refinability) {
  static const char* const names[] = {"rfNotRefinable", "rfOptional", "rfMandatory", "rfUnknown"};
  // A value such as 7 becomes rfUnknown, 3, and so stays within the four names.
  if (Refinability < rfNotRefinable || Refinability > rfUnknown) Refinability = rfUnknown;
  return names[Refinability];
}

std::string RelationShipTypeName(TsmRelationShipType Type) {
  // The value is the index, so the names must stand in the order of the enumeration.
  static const char* const names[] = {"rtDefining", "rtQualifier", "rtHistorical", "rtAdditional", "rtUnknown"};
  if (Type < rtDefining || Type > rtUnknown) Type = rtUnknown;
  return names[Type];
}

}  // namespace qv
