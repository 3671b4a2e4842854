#pragma once

// Import of an HL7 version 3 template into a new archetype of a collection:
// the description from the template's metadata, and below the definition's
// root group one "ENTRY" group whose tree follows the model's association
// features.

#include <filesystem>
#include <string>

#include "app/v3_template.h"
#include "archetype/archetype_collection.h"
#include "platform/interfaced.h"

namespace qv {

class TArchetype;
class TDataItem;

class IebV3TemplateImporter : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{20FB415E-63D2-425C-AD6E-727B1B986B4D}"};
  // Loads the file; the XML reader's error reaches the caller.
  virtual void LoadTemplate(const std::filesystem::path& FileName) = 0;
  // Builds the archetype in the collection and answers it. A failure leaves
  // the collection as it was.
  virtual TArchetype* ImportTemplate(const Ref<IArchetypeCollection>& Collection) = 0;
  // The loaded template; "no template assigned" without one.
  virtual TXMLTemplate GetTemplate() = 0;
};

class TebV3TemplateImporter : public TebInterfacedObject, public IebV3TemplateImporter {
 public:
  void LoadTemplate(const std::filesystem::path& FileName) override;
  // The same, from text (tests and callers that hold the document in memory).
  void LoadTemplateFromString(std::string_view Text);
  TArchetype* ImportTemplate(const Ref<IArchetypeCollection>& Collection) override;
  TXMLTemplate GetTemplate() override;

 private:
  void UseTemplate(TXMLTemplate Found);
  TArchetype* Build();
  std::string NextCode();
  void ImportAttributeFeature(TDataItem* Item, TXMLNode& Feature, const std::string& TermText);
  void ImportAssociation(TDataItem* Parent, TXMLNode& Feature);

  TXMLTemplate Template;
  Ref<IArchetypeCollection> Collection;
  TArchetype* Archetype = nullptr;
  bool FirstCodeGiven = false;
  int AssociationDepth = 0;
  static constexpr int kMaxAssociationDepth = 1000;
};

Ref<IebV3TemplateImporter> CreateV3TemplateImporter();

}  // namespace qv
