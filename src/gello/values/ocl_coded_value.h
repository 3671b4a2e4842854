// A GELLO CodedValue over an HL7 coded element (CE) taken from a message.
// The CE is shared with the message: writing the code writes the message.
#pragma once

#include <string>

#include "gello/values/ocl_concept.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class TOCLCodedvalue : public TOCLConcept, public virtual IOCLCodedValueComparison {
 public:
  TOCLCodedvalue() = default;
  TOCLCodedvalue(std::string code, std::string name, std::string codeSystem)
      : TOCLConcept(std::move(code), std::move(name), std::move(codeSystem)) {}
  explicit TOCLCodedvalue(const Ref<IHL7CE>& ce);
  static const IGelloValueClass& Class();

  // The wrapped CE itself, not a copy (empty for a value made without one).
  Ref<IHL7CE> GetCE() const { return ce_; }

  std::string AsString() override;
  Ref<IGelloType> GetGelloType() override { return GelloCodedValueType; }
  std::string GetTypeName() override { return "CodedValue"; }
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;

  std::string GetCodeText() override;
  std::string GetCodeSystemText() override;
  std::string GetConceptNameText() override;
  void SetCode(const std::string& text) override;
  void SetCodeSystem(const std::string& text) override;
  void SetConceptName(const std::string& text) override;
  Ref<IOCLBoolean> ConceptEquals(const Ref<IOCLCodedValue>& other) override;
  Ref<IOCLInteger> AsOrdinal() override;
  Ref<IOCLString> GetCode() override;
  Ref<IOCLString> GetCodeSystem() override;
  Ref<IOCLString> GetConceptName() override;
  Ref<IOCLBoolean> CompareWith(const Ref<IOCLCodedValue>& other) override { return ConceptEquals(other); }

 private:
  Ref<IHL7CE> ce_;
  bool useAlternate_ = false;
};

// The coded value of a message's CE; one coded in "SNOMED-CT" becomes a
// SNOMED CT expression (SD) whose focus is that coded value.
Ref<IOCLCodedValue> CodedValueFromCE(const Ref<IHL7CE>& ce);

}  // namespace qv
