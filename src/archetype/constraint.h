// A GELLO rule attached to a data item (isValid, isVisible, isCalculated)
// or element (OnInitialize, OnCalcReferenceRange). Only rules in the
// language "gello" run.
#pragma once

#include <string>

#include "archetype/adl_base.h"
#include "archetype/adl_strings.h"
#include "archetype/gello_link.h"

namespace qv {

class TConstraint : public TADLBase {
 public:
  using TADLBase::TADLBase;

  // Copies language and lines; the Transient mark stays as it is.
  void Assign(const TConstraint& source);

  const std::string& GetLanguage() const { return language_; }
  void SetLanguage(std::string value) { language_ = std::move(value); }
  TADLStrings& GetExpression() { return expression_; }
  const TADLStrings& GetExpression() const { return expression_; }
  std::string GetExpressionText() const { return expression_.GetText(); }
  void SetExpressionText(std::string text) { expression_.SetText(text); }
  bool HasExpression() const { return !expression_.Empty(); }
  // A transient rule is not written with the archetype.
  bool GetTransient() const { return transient_; }
  void SetTransient(bool value) { transient_ = value; }

  // Runs the rule with the observations as parameters (observation2 may be
  // empty) against the model, or a new Model when none is given. Empty when
  // the rule has no lines or is not in GELLO; GELLO errors pass through.
  Ref<IOCLAny> Evaluate(const Ref<IOCLObservation>& observation, const Ref<IOCLModel>& model,
                        const Ref<IOCLObservation>& observation2);
  // True when the rule concludes a true Boolean or a true AnnotatedBoolean,
  // whose Reason then goes to reason; false for anything else.
  bool EvaluateBoolean(const Ref<IOCLObservation>& observation, const Ref<IOCLObservation>& observation2,
                       const Ref<IOCLModel>& model, std::string& reason);

  // Reads the "constraint" child of the holder element.
  void LoadXML(const TArchetypeXMLIn& holder) override;
  // Appends a "constraint" element to the holder, unless the rule is
  // transient or has no text.
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  bool transient_ = false;
  std::string language_;
  TADLStrings expression_;
};

}  // namespace qv
