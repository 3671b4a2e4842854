// A parsed openEHR archetype and its ontology manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adl/adl_model.h"
#include "platform/interfaced.h"

namespace qv {

class IOntologyManager;

class IArchetype : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E7096863-1418-4984-BE70-0F58450861B2}"};
  virtual std::string GetArchetypeID() = 0;
  virtual void WriteADL(TStringBuffer& buffer) = 0;
  virtual std::string AsADL() = 0;
  virtual TReferenceList* Concept() = 0;
  virtual TcADL* Definition() = 0;
  virtual TdADL* Description() = 0;
  // An empty section is made on the first call when there is none.
  virtual TdADL* Language() = 0;
  virtual TdADL* Ontology() = 0;
  // Made on the first call, over the ontology (made empty when absent).
  virtual IOntologyManager* OntologyManager() = 0;
  virtual std::string ParentArchetypeID() = 0;
  virtual std::string ADLVersion() = 0;
  // EADLNotAvailableError "The Archetype "X" could not be located".
  virtual Ref<IArchetype> LocateArchetype(const std::string& id) = 0;
  virtual int32_t RefCount() = 0;
  virtual void SetArchetypeID(const std::string& id) = 0;
  virtual void SetConcept(std::unique_ptr<TReferenceList> list) = 0;
  virtual void SetDefinition(std::unique_ptr<TcADL> definition) = 0;
  virtual void SetDescription(std::unique_ptr<TdADL> section) = 0;
  // "Assertion failure" for nothing.
  virtual void SetLanguage(std::unique_ptr<TdADL> section) = 0;
  virtual void SetOntology(std::unique_ptr<TdADL> section) = 0;
  virtual void SetParentArchetypeID(const std::string& id) = 0;
  virtual void SetADLVersion(const std::string& version) = 0;
  // The display tree of the archetype.
  virtual ITreeItem* TreeItem() = 0;
};

// One term entry for AddTerms: kind 0 a term definition, 1 a term binding.
struct TOntologyTermEntry {
  std::string description, language, text;
  int kind = 0;
};

class IOntologyManager : public IADLTermSource {
 public:
  static constexpr TGUID IID{"{F4BDCB6E-3447-4599-BA50-7D21C704A2A2}"};
  // Lines "section(language)=text"; the code of the term.
  virtual std::string AddTermTexts(const std::vector<std::string>& lines) = 0;
  virtual std::string AddTerms(const std::vector<TOntologyTermEntry>& entries) = 0;
  virtual void ListBindingTerminologies(std::vector<std::string>& list) = 0;
  virtual TdADLStatement* GetItemsNode(const std::string& section, const std::string& language) = 0;
  virtual const std::vector<std::string>& Terminologies() = 0;
  virtual std::string TermBinding(const std::string& code, const std::string& terminology) = 0;
  virtual std::string TermDescription(const std::string& code, const std::string& language) = 0;
  std::string TermText(const std::string& code, const std::string& language) override = 0;
  virtual void UpdateAvailableLists() = 0;
};

// The manager of an ontology section ("Assertion failure" without one).
std::unique_ptr<IOntologyManager> MakeOntologyManager(TdADL* ontology);

// A new parsed archetype with the id.
Ref<IArchetype> MakeEHRArchetype(const std::string& id);

// Where LocateArchetype looks (the archetype cache); nothing by default.
using TArchetypeLocator = Ref<IArchetype> (*)(const std::string& id);
void SetArchetypeLocator(TArchetypeLocator locator);

}  // namespace qv
