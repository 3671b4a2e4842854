// One archetype: its identifier and concept, and the five parts it owns
// (description, uses list, definition tree, ontology, presentation).
#pragma once

#include <memory>
#include <string>

#include "archetype/adl_base.h"

namespace qv {

class TDefinition;
class TDescription;
class TOntology;
class TUses;
class TPresentation;
class TDataGroup;
class TDataItem;

class TArchetype : public TADLBase {
 public:
  explicit TArchetype(IArchetypeCollection* collection);
  ~TArchetype() override;

  const std::string& GetArchetypeID() const { return archetypeID_; }
  void SetArchetypeID(std::string v) { archetypeID_ = std::move(v); }
  TDefinition* GetDefinition() const { return definition_.get(); }
  TDescription* GetDescription() const { return description_.get(); }
  const std::string& GetNameOfCodingSystem() const { return nameOfCodingSystem_; }
  void SetNameOfCodingSystem(std::string v) { nameOfCodingSystem_ = std::move(v); }
  TOntology* GetOntology() const { return ontology_.get(); }
  bool GetPublished() const { return published_; }
  void SetPublished(bool v) { published_ = v; }
  const std::string& GetText() const { return text_; }
  void SetText(std::string v) { text_ = std::move(v); }
  // "openEHR" while empty.
  std::string GetUseage() const { return useage_.empty() ? "openEHR" : useage_; }
  void SetUseage(std::string v) { useage_ = std::move(v); }
  TUses* GetUsesArchetypes() const { return usesArchetypes_.get(); }
  TPresentation* GetPresentation() const { return presentation_.get(); }

  // The coding system of the archetype's codes in HL7: the hash code, or the
  // identifier itself when USE_ARCHETYPE_HASH is off.
  std::string GetHL7Identifier() const;
  // "99A-" and 16 hexadecimal digits of the identifier's hash; empty for an
  // empty identifier.
  std::string GetHashCode() const;

  // Version and revision of the description (a revision that is not a
  // number counts 0).
  bool IsNewerThan(const TArchetype& other) const;
  bool IsNewerThanVersion(int version, int revision) const;
  bool IsOlderThanVersion(int version, int revision) const;

  // The group a use-node path names, from the root group down.
  TDataGroup* FindGroupByPath(const std::string& path) const;
  // The node a use-node reference names: as FindGroupByPath, where a code
  // after a type name may qualify that node itself ("OBSERVATION[at0000]")
  // and the last code may name an element.
  TDataItem* FindNodeByPath(const std::string& path) const;
  // The item an HL7 OBX sub-identifier ("1.2.3") names; null for an empty one.
  TDataItem* FindItemBySubID(const std::string& subID) const;
  // Fills the uses list with the archetypes the definition refers to.
  void RebuildUses();

  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;
  TArchetype* GetArchetype() const override { return const_cast<TArchetype*>(this); }
  TADLBase* GetChild(int index) override;
  int GetChildCount() override { return 5; }
  std::string GetDisplayText() override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  void VersionOf(int& version, int& revision) const;

  std::string archetypeID_;
  std::unique_ptr<TDefinition> definition_;
  std::unique_ptr<TDescription> description_;
  std::string nameOfCodingSystem_;
  std::unique_ptr<TOntology> ontology_;
  bool published_ = false;
  std::string text_;
  std::string useage_;
  std::unique_ptr<TUses> usesArchetypes_;
  std::unique_ptr<TPresentation> presentation_;
};

}  // namespace qv
