// The fixed SNOMED CT vocabulary the terminology services and their users
// share: the top-level hierarchies and the attribute (relationship) types
// with their concept identifiers and names, the attributes that may refine a
// concept of each hierarchy, and the check digit of SNOMED CT identifiers.
// The tables are built once and never change, so every function may be
// called from any thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "archetype/terminology_link.h"
#include "gello/values/gello_terminology.h"

namespace qv {

enum TsmTopLevelConcept : int32_t {
  tlNull,
  tlAttribute,
  tlBodyStructure,
  tlContextDependant,
  tlEnvironment,
  tlEvent,
  tlClinicalFinding,
  tlObservableEntity,
  tlOrganism,
  tlPharmProduct,
  tlPhysicalForce,
  tlPhysicalObject,
  tlProcedure,
  tlQualifierValue,
  tlSocialContext,
  tlSpecimen,
  tlStaging,
  tlSubstance,
  tlSpecial,
  tlNamespace,
  tlNavigational,
  tlInactive
};

enum TsmRefinability : int32_t { rfNotRefinable, rfOptional, rfMandatory, rfUnknown };
enum TsmRelationShipType : int32_t { rtDefining, rtQualifier, rtHistorical, rtAdditional, rtUnknown };

// Not of the HL7 family: it carries only its message.
class ESNOMEDException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Empty for tlNull; any value outside the table raises ESNOMEDException
// "Unknown Top Level Concept".
std::string TopLevelConceptToID(TsmTopLevelConcept Concept);
// Empty for tlNull and for any value outside the table.
std::string TopLevelConceptToName(TsmTopLevelConcept Concept);
// The hierarchy whose identifier is exactly the text; tlNull when none.
TsmTopLevelConcept TopLevelConceptFromID(const std::string& ID);
// "name=conceptID" from Attribute to Navigational, in enumeration order (20
// lines; Inactive is not offered).
void ListTopLevelConcepts(std::vector<std::string>& List);
// The 21 identifiers from Attribute to Inactive, sorted as text.
void ListTopLevelConceptIDs(std::vector<std::string>& List);

// Empty for rlNull (and any value outside the table).
std::string RelationshipToID(TsmRelationShip Relationship);
// The first attribute, in table order, with exactly that identifier; rlNull
// when none (the empty text finds rlNull's own entry).
TsmRelationShip RelationshipFromID(const std::string& ID);
std::string RelationshipNameFromID(const std::string& ID);
// The identifiers of all 60 entries in table order, rlNull's empty one too.
void ListAllRelationshipIDs(std::vector<std::string>& List);
// Appends the attributes that may refine a concept of the hierarchy (tlNull:
// the list becomes every attribute). Procedures take Component, Property,
// Scale type and Time aspect only without a concept or for one below
// 15220000. A value above tlInactive raises EHL7ParameterError "Unknown
// relationship type".
void ListAllowedRelationships(TsmTopLevelConcept Concept, std::vector<std::string>& List,
                              const Ref<ISMConcept>& SMConcept = nullptr);
void ListAllowedRelationshipsForID(const std::string& TopLevelID, std::vector<std::string>& List);

// The Verhoeff check over a text of digits; the empty text passes.
bool IsValidSnomedID(const std::string& ID);

// The value names as the display texts show them ("csCurrent", ...); a
// status outside the enumeration reads as csError's.
std::string ComponentStatusName(TComponentStatus Status);
std::string RefinabilityName(TsmRefinability Refinability);
std::string RelationShipTypeName(TsmRelationShipType Type);

}  // namespace qv
