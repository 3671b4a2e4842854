/*
 * Runs a rule's GELLO text with the observations as its parameters, reduces the result to a yes or
 * no with an optional reason, and publishes the language and text as editable properties.
 */
#include "archetype/constraint.h"

#include "platform/text_case.h"

namespace qv {

void TConstraint::Assign(const TConstraint& source) {
  language_ = source.language_;
  expression_.Assign(source.expression_);
}

Ref<IOCLAny> TConstraint::Evaluate(const Ref<IOCLObservation>& observation, const Ref<IOCLModel>& model,
                                   const Ref<IOCLObservation>& observation2) {
  // An empty result here means the rule did not run, which EvaluateBoolean reports as false.
  if (!HasExpression() || !SameText(language_, "gello")) return {};
  Ref<IOCLModel> useModel = model ? model : NewOCLModel();
  Ref<IOCLSequence> parameters = NewOCLSequence();
  // The order matters: observation is always the first parameter and observation2, when given, the
  // second.
  parameters->AddElement(Ref<IOCLAny>(observation.get()));
  if (observation2) parameters->AddElement(Ref<IOCLAny>(observation2.get()));
  return NewGelloParser()->ExecuteWithModel(expression_.GetText(), useModel, parameters);
}

namespace {

// An unknown answer is no true one: it does not raise.
bool IsTrueAnswer(const Ref<IOCLBoolean>& b) { return b && b->GetValue() == TOCLBool::oclTrue; }

}  // namespace

bool TConstraint::EvaluateBoolean(const Ref<IOCLObservation>& observation, const Ref<IOCLObservation>& observation2,
                                  const Ref<IOCLModel>& model, std::string& reason) {
  // Cleared first, so the caller never sees the reason of an earlier evaluation.
  reason.clear();
  Ref<IOCLAny> result = Evaluate(observation, model, observation2);
  if (auto b = Supports<IOCLBoolean>(result)) return IsTrueAnswer(b);
  if (auto annotated = Supports<IOCLAnnotatedBoolean>(result)) {
    // Taken before the value is looked at, so a false or unknown answer still carries its reason.
    reason = annotated->GetReasonText();
    return IsTrueAnswer(annotated->GetValue());
  }
  return false;
}

const TPropertyTable& TConstraint::PropertyTable() {
  // Built on the first call and shared by all constraints; it extends the table of TADLBase.
  static const TPropertyTable t = TPropertyTableBuilder<TConstraint>(&TADLBase::PropertyTable())
                                      .Str("Language", &TConstraint::GetLanguage, &TConstraint::SetLanguage)
                                      .Dialog("Expression", &TConstraint::GetExpressionText,
                                              &TConstraint::SetExpressionText)
                                      .Build();
  return t;
}

}  // namespace qv
