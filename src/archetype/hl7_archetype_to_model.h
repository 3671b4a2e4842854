// Between the HL7 archetype message (TQvArchetype) and the archetype model:
// reading a message into a new collection, and writing a model archetype
// back as a message.
#pragma once

#include <functional>
#include <string>

#include "archetype/archetype_collection.h"
#include "archetype/hl7_archetype.h"

namespace qv {

class TArchetype;

class IHL7ArchetypeToModel : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C6DDEE41-61A0-455F-BB5D-B7E96C40A376}"};
  // A new collection holding the one archetype of the source.
  virtual void Convert(const Ref<IQvArchetype>& source, Ref<IArchetypeCollection>& collection) = 0;
  virtual void ConvertFile(const std::string& fileName, Ref<IArchetypeCollection>& collection) = 0;
};

Ref<IHL7ArchetypeToModel> CreateHL7ArchetypeToModel();

// The submitting organisation given to an archetype whose message names
// none: ARCHETYPE_SETUP ORGANISATION_NAME ("Quorvane") and ORGANISATION_GUID.
struct TArchetypeOrganisation {
  std::string NameSpaceID;
  std::string UniversalID;
};
inline constexpr const char* kDefaultOrganisationName = "Quorvane";
inline constexpr const char* kDefaultOrganisationGUID = "{8A4C5E2B-7F31-4D6A-9B0E-3C2D1F6A5B47}";
using TOrganisationReader = std::function<TArchetypeOrganisation()>;
// An empty reader brings the defaults back.
void SetArchetypeOrganisationReader(TOrganisationReader reader);
TArchetypeOrganisation ArchetypeOrganisation();

// A model archetype as an HL7-centred archetype (ZAD, definition tree,
// ontology), so that it can be saved as an ADL^A01 message.
Ref<IQvArchetype> ModelToHL7Archetype(TArchetype& archetype);

}  // namespace qv
