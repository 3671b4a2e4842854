// The words behind an archetype's codes: term definitions (an at-code's text
// and description per language), term bindings (an at-code mapped to a code
// of an outside terminology), constraint definitions and constraint bindings
// (an ac-code mapped to a terminology query). Each lives in an in-memory
// table the editor's grids show; look-ups go through second cursors over the
// same rows, so the grids' cursors never move under the user.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archetype/adl_base.h"
#include "hl7/hl7_datatypes.h"
#include "util/mem_table.h"

namespace qv {

class ISMConcept;
class TStringBuffer;

// The number of a local code: the text from its third character on as an
// integer, -1 when it is not one.
int LocalCodeNumber(std::string_view code);

class TTermDefinitionManager : public TADLBase {
 public:
  TTermDefinitionManager(IArchetypeCollection* collection, TArchetype* archetype);
  ~TTermDefinitionManager() override;

  void AddTermDefinition(const std::string& atCode, const std::string& language, const std::string& text,
                         const std::string& description, const std::string& qualityControl = {},
                         const std::string& provenance = {});
  void AddTermBinding(const std::string& atCode, const std::string& terminology, const std::string& code,
                      const std::string& text);
  // A new "en" term whose text and description are the text; answers its code.
  std::string AddLocalTerm(const std::string& text);
  // A new "en" term for the concept, bound to it under "SNOMED-CT".
  std::string AddSnomedTerm(const Ref<ISMConcept>& smConcept);
  // "at" and one more than the highest number in use (at least 1), in four
  // digits or more: "at0002" for an empty table.
  std::string NextLocalCode() const;
  // The languages of the terms, each once, in the order of the codes.
  std::vector<std::string> GetLanguages();

  std::string GetTermText(const std::string& code, const std::string& language);
  // The description, or the text when the description is empty.
  std::string GetTermDescription(const std::string& code, const std::string& language);
  std::string GetRawTermDescription(const std::string& code, const std::string& language);

  bool GetTermDefinition(const std::string& code, const Ref<IHL7CE>& ce, const std::string& language);
  bool DescriptionAsCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& language);
  bool TermAsCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& terminology,
                const std::string& language);
  bool TermAsLOINCCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& terminology,
                     const std::string& language);
  bool OrdinalAsCE(const std::string& code, const Ref<IHL7CE>& ce, int ordinalValue, const std::string& terminology,
                   const std::string& language);
  bool TermsAsCEs(const Ref<IHL7CEList>& ceList, const std::string& terminology, const std::string& language);
  bool CodesAsCEs(const std::vector<std::string>& codes, const Ref<IHL7CEList>& ceList,
                  const std::string& terminology, const std::string& language);
  // Appends one CE per binding of the code; true when there was one.
  bool BindingsAsCEList(const std::string& code, const Ref<IHL7CEList>& ceList);
  // Whether a binding has exactly this terminology and target code.
  bool HasBinding(const std::string& code, const std::string& terminology);

  // The main tables, for the editor's grids.
  TMemTable& GetTermDefinitions() { return termDefinitions_; }
  TMemTable& GetTermBindings() { return termBindings_; }
  TMemTable& GetTermLookup() { return termLookup_; }
  TMemTable& GetBindingLookup() { return bindingLookup_; }

  // The ADL text of the definitions grouped by language, and of the
  // bindings grouped by terminology.
  void WriteDefinitionsADL(TStringBuffer& buffer, int indent);
  void WriteBindingsADL(TStringBuffer& buffer, int indent);

  // "termDefinitions" and "termBindings" of the ontology element.
  void LoadXML(const TArchetypeXMLIn& ontology) override;
  void SaveXML(TArchetypeXMLOut& out) override;

 private:
  bool FindTerm(const std::string& code, const std::string& language);
  // The first steps of a term as a coded value: the code under the
  // archetype's identifier, and the term's code and text as the alternate.
  bool StartTermCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& language);
  bool FindBinding(const std::string& code, const std::string& terminology);
  bool FindAnyBinding(const std::string& code);
  // The binding row found or not, as TermAsCE fills the CE from it.
  void FillFromBinding(bool found, const Ref<IHL7CE>& ce);
  std::string HL7Identifier() const;

  TMemTable termDefinitions_;
  TMemTable termLookup_;
  TMemTable termBindings_;
  TMemTable bindingLookup_;
  // The rows in the file's order, for the writer: a table that has not
  // changed since the last save is not sorted again.
  TMemTable definitionsInFileOrder_;
  TMemTable bindingsInFileOrder_;
};

class TConstraintDefinitionManager : public TADLBase {
 public:
  TConstraintDefinitionManager(IArchetypeCollection* collection, TArchetype* archetype);
  ~TConstraintDefinitionManager() override;

  void AddConstraintDefinition(const std::string& acCode, const std::string& language, const std::string& text,
                               const std::string& description);
  void AddConstraintBinding(const std::string& acCode, const std::string& terminology, const std::string& query);
  std::string NextConstraintCode() const;
  bool GetConstraintDefinition(const std::string& code, const Ref<IHL7CE>& ce, const std::string& language);
  // The query of the binding of code and terminology (ignoring case); false
  // with an empty query when there is none.
  bool GetConstraintQuery(const std::string& acCode, const std::string& terminology, std::string& query);

  TMemTable& GetConstraintDefinitions() { return constraintDefinitions_; }
  TMemTable& GetConstraintBindings() { return constraintBindings_; }
  TMemTable& GetConstraintLookup() { return constraintLookup_; }
  TMemTable& GetBindingLookup() { return bindingLookup_; }

  // "constraintDefinitions" and "constraintBindings" of the ontology element.
  void LoadXML(const TArchetypeXMLIn& ontology) override;
  void SaveXML(TArchetypeXMLOut& out) override;

 private:
  TMemTable constraintDefinitions_;
  TMemTable constraintLookup_;
  TMemTable constraintBindings_;
  TMemTable bindingLookup_;
  TMemTable definitionsInFileOrder_;
  TMemTable bindingsInFileOrder_;
};

class TOntology : public TADLBase {
 public:
  TOntology(IArchetypeCollection* collection, TArchetype* archetype);
  ~TOntology() override;

  TConstraintDefinitionManager* GetConstraintDefinition() const { return constraintDefinition_.get(); }
  TTermDefinitionManager* GetTerminologyDefinition() const { return terminologyDefinition_.get(); }
  // "SNOMED-CT" while empty.
  std::string GetDefaultOntology() const { return defaultOntology_.empty() ? "SNOMED-CT" : defaultOntology_; }
  void SetDefaultOntology(std::string v) { defaultOntology_ = std::move(v); }

  // Appends one CE per row of a table: 0 the "en" term definitions, 1 the
  // term bindings, 2 the constraint definitions, 3 the constraint bindings.
  void ExportCodes(const Ref<IHL7CEList>& ceList, int kind);

  TADLBase* GetChild(int index) override;
  int GetChildCount() override { return 2; }
  std::string GetDisplayText() override { return "Ontology"; }
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  std::unique_ptr<TConstraintDefinitionManager> constraintDefinition_;
  std::string defaultOntology_ = "SNOMED-CT";
  std::unique_ptr<TTermDefinitionManager> terminologyDefinition_;
};

}  // namespace qv
