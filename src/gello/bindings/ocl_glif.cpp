/*
 * Makes the outcome of a decision step readable from GELLO as the type GLIFDecisionResult. A
 * property getter casts the receiver to the interface and hands on the stored field, which is an
 * empty reference until C++ code has set it. RegisterType leaves its type in glifType, where
 * GetGelloType looks for it.
 */
#include "gello/bindings/ocl_glif.h"

#include "platform/class_registry.h"

namespace qv {

namespace {

Ref<IGelloType> glifType;

Ref<IOCLGLIFDecisionResult> ResultOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLGLIFDecisionResult>(v); }
Ref<IOCLAny> AnswerP(const Ref<IOCLAny>& s) { return ResultOf(s)->answer(); }
Ref<IOCLAny> QuestionP(const Ref<IOCLAny>& s) { return ResultOf(s)->question(); }
Ref<IOCLAny> ReasonP(const Ref<IOCLAny>& s) { return ResultOf(s)->reason(); }
Ref<IOCLAny> WeightP(const Ref<IOCLAny>& s) { return ResultOf(s)->weight(); }

// The returned type can be dropped here because RegisterType has already stored it in glifType.
const TGelloStartupStep glifStep(49, [](const Ref<IGelloRegistry>& r) { TOCLGLIFDecisionResult::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLGLIFDecisionResult> glifInterface;
const TClassRegistration<TOCLGLIFDecisionResult> glifClass("TOCLGLIFDecisionResult");

}  // namespace

const IGelloValueClass& TOCLGLIFDecisionResult::Class() {
  static const TGelloValueClassOf<TOCLGLIFDecisionResult> cls("TOCLGLIFDecisionResult");
  return cls;
}

Ref<IGelloType> TOCLGLIFDecisionResult::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t =
      registry->RegisterType("GLIFDecisionResult", gkPlain, GelloAnyType, &Class(), IOCLGLIFDecisionResult::IID);
  t->SetClassName("TOCLGLIFDecisionResult");
  // The null last argument means no setter: rules read these properties, while the values arrive
  // through the C++ setters.
  t->AddProperty("answer", GelloBooleanType, AnswerP, nullptr);
  t->AddProperty("question", GelloStringType, QuestionP, nullptr);
  t->AddProperty("reason", GelloStringType, ReasonP, nullptr);
  t->AddProperty("weight", GelloIntegerType, WeightP, nullptr);
  glifType = t;
  return t;
}

Ref<IGelloType> TOCLGLIFDecisionResult::GetGelloType() {
  if (!glifType) RegisterGelloTypes();
  return glifType;
}

}  // namespace qv
