/*
 * Computes the values of GELLO expression trees. A node evaluates its child nodes first and then
 * leaves the operation to the resulting values, whose classes decide what adding, comparing or
 * calling means. Missing values and failed lookups are raised as EGelloException, so a parent node
 * can use what it receives. Some nodes keep what they learned in an earlier run: the Real of a
 * literal, the parts of a tuple, the place of a tuple element.
 */
#include "gello/lang/gello_expression.h"

#include <stdexcept>

#include "gello/lang/gello_statement.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_tuple.h"
#include "platform/text_case.h"

namespace qv {

namespace {
Ref<IOCLBoolean> AsBoolean(const Ref<IOCLAny>& v) { return GelloCast<IOCLBoolean>(v); }
Ref<IOCLInteger> AsInteger(const Ref<IOCLAny>& v) { return GelloCast<IOCLInteger>(v); }
}  // namespace

Ref<IGelloExpression> TGelloExpressionList::GetItem(int32_t index) {
  // The test comes before the cast to size_t, which would turn a negative index into a huge one.
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)];
}

void TGelloExpressionList::AddAll(const Ref<IGelloExpressionList>& list) {
  if (!list) return;
  // The count is taken once, so adding a list to itself ends: a, b becomes a, b, a, b.
  for (int32_t i = 0, n = list->Count(); i < n; ++i) items_.push_back(list->GetItem(i));
}

// The value must not be null. The body reads value_, as the parameter has been moved from by then.
TGelloLiteral::TGelloLiteral(Ref<IOCLAny> value) : value_(std::move(value)) {
  resultType_ = GetGelloRegistry()->FindType(value_->GetTypeName());
}

// The base class is initialized first, so the type is read before the variable is moved into the
// field.
TGelloLoadVar::TGelloLoadVar(Ref<IGelloVariable> variable)
    : TGelloExpression(variable->GetType()), variable_(std::move(variable)) {}

Ref<IOCLAny> TGelloLoadVar::Evaluate() {
  // The variable is read on each evaluation, so a later assignment is seen. A null reference is an
  // error here, while a GELLO Null is a value object and passes through.
  Ref<IOCLAny> v = variable_->GetValue();
  if (!v) throw EGelloException("Gello error: nil variable");
  return v;
}

Ref<IOCLAny> TGelloToReal::Evaluate() {
  // A literal answers one value every time: so does its Real.
  if (literal_) return literal_;
  Ref<IOCLAny> r = AsInteger(operand_->Evaluate())->AsReal();
  if (!asked_) {
    asked_ = true;
    // Only a literal's Real is kept. A variable may hold 2 in one run and 3 in the next, so its
    // Real is made anew each time.
    if (dynamic_cast<TGelloLiteral*>(operand_->Self())) literal_ = r;
  }
  return r;
}
Ref<IOCLAny> TGelloNot::Evaluate() { return AsBoolean(operand_->Evaluate())->Not(); }
Ref<IOCLAny> TGelloGenericNeg::Evaluate() { return operand_->Evaluate()->GenericNegate(); }

// Binary operators: the right operand first, then the left one, whose value
// decides the operation.
#define QV_RIGHT_THEN_LEFT(Name, Body)     \
  Ref<IOCLAny> Name::Evaluate() {          \
    Ref<IOCLAny> r = right_->Evaluate();   \
    Ref<IOCLAny> l = left_->Evaluate();    \
    return Body;                           \
  }
// For 7 - 2 the right operand yields 2, the left one 7, and the body calls GenericSubtract on the
// 7. And and Or also evaluate both sides, so an error raised on the right reaches the caller even
// if the left side is false.
QV_RIGHT_THEN_LEFT(TGelloIDiv, AsInteger(l)->IntDiv(AsInteger(r)))
QV_RIGHT_THEN_LEFT(TGelloIMod, AsInteger(l)->IntMod(AsInteger(r)))
QV_RIGHT_THEN_LEFT(TGelloEq, l->Equals(r))
QV_RIGHT_THEN_LEFT(TGelloNe, l->NotEquals(r))
QV_RIGHT_THEN_LEFT(TGelloLt, l->LessThan(r))
QV_RIGHT_THEN_LEFT(TGelloGt, l->GreaterThan(r))
QV_RIGHT_THEN_LEFT(TGelloLe, l->LessOrEqual(r))
QV_RIGHT_THEN_LEFT(TGelloGe, l->GreaterOrEqual(r))
QV_RIGHT_THEN_LEFT(TGelloAnd, AsBoolean(l)->And(AsBoolean(r)))
QV_RIGHT_THEN_LEFT(TGelloOr, AsBoolean(l)->Or(AsBoolean(r)))
QV_RIGHT_THEN_LEFT(TGelloXor, AsBoolean(l)->Xor(AsBoolean(r)))
QV_RIGHT_THEN_LEFT(TGelloGenericAdd, l->GenericAdd(r))
QV_RIGHT_THEN_LEFT(TGelloGenericSub, l->GenericSubtract(r))
QV_RIGHT_THEN_LEFT(TGelloGenericMul, l->GenericMultiply(r))
QV_RIGHT_THEN_LEFT(TGelloGenericDiv, l->GenericDivide(r))
#undef QV_RIGHT_THEN_LEFT

TGelloMethodCall::TGelloMethodCall(Ref<IGelloExpression> target, Ref<IGelloMethod> method,
                                   Ref<IGelloExpressionList> arguments)
    : TGelloExpression(method->GetResultType()),
      methodName_(method->GetName()),
      arguments_(arguments ? std::move(arguments) : Ref<IGelloExpressionList>(new TGelloExpressionList())),
      target_(std::move(target)),
      method_(std::move(method)),
      targetType_(target_ ? target_->GetResultType() : nullptr) {}

Ref<IOCLAny> TGelloMethodCall::Evaluate() {
  Ref<IGelloList> args(new TGelloList());
  // Arguments run from left to right and before the target, so an error in an argument is reported
  // ahead of an undefined target.
  for (int32_t i = 0, n = arguments_->Count(); i < n; ++i) args->Add(arguments_->GetItem(i)->Evaluate());
  Ref<IOCLAny> target = target_->Evaluate();
  // The two exempt methods exist to ask about an undefined value, so they must reach it. The test
  // is case-sensitive and uses methodName_, whereas the code to run comes from method_.
  if (target->IsNull() && methodName_ != "isUndefined" && methodName_ != "isDefined")
    throw EGelloException("Gello error: undefined value in method call (" + methodName_ + ")");
  TGelloMethodCallback callback = method_->GetCallback();
  // A method declared in GELLO text has no code behind it.
  if (!callback) throw EGelloException("Gello error: method " + methodName_ + " has no implementation");
  Ref<IOCLAny> result = target->CallMethod(callback, args);
  if (!result) throw EGelloException("Gello error: method result is nil. (" + methodName_ + ")");
  return result;
}

TGelloPropertyRef::TGelloPropertyRef(Ref<IGelloExpression> target, Ref<IGelloProperty> property)
    : TGelloExpression(property->GetType()), target_(std::move(target)), property_(std::move(property)) {}

Ref<IOCLAny> TGelloPropertyRef::Evaluate() {
  Ref<IOCLAny> target = target_->Evaluate();
  const std::string name = property_->GetName();
  // Tested before the property is read, so that the error can name the property instead of coming
  // from inside its getter.
  if (target->IsNull()) throw EGelloException("Gello error: undefined value in property reference (" + name + ").");
  Ref<IOCLAny> v = target->GetPropertyValue(property_);
  if (!v) throw EGelloException("Gello error: nil property (" + name + ").");
  return v;
}

TGelloTupleElement::TGelloTupleElement(std::string name, Ref<IGelloExpression> expression)
    : TGelloExpression(expression ? expression->GetResultType() : nullptr),
      name_(std::move(name)),
      expression_(std::move(expression)) {}

Ref<IOCLAny> TGelloTupleElement::Evaluate() {
  throw std::logic_error("Abstract Error: a tuple element is evaluated by its tuple");
}

Ref<IOCLAny> TGelloTupleBuilder::Evaluate() {
  // Elements added to or renamed in elements_ after the first completed run have no effect, as
  // later runs use parts_ alone.
  if (!read_) {
    // The parts once: their names do not change between runs.
    distinct_ = true;
    for (int32_t i = 0, n = elements_->Count(); i < n; ++i) {
      auto element = As<IGelloTupleElement>(elements_->GetItem(i));
      // Each name is compared with the ones before it. With x, y, X the third clears distinct_,
      // since SameText ignores case.
      for (const TPart& p : parts_) distinct_ = distinct_ && !SameText(p.name, element->GetName());
      parts_.push_back({element->GetName(), element->GetExpression()});
    }
    read_ = true;
  }
  Ref<TOCLTuple> tuple(new TOCLTuple());
  tuple->SetGelloType(resultType_);
  tuple->ReserveParts(parts_.size());
  for (const TPart& p : parts_) {
    // Distinct names need no lookup for duplicates, which saves a search per part on every run.
    if (distinct_) {
      tuple->AddDistinctPart(p.name, p.expression->Evaluate());
      continue;
    }
    // The check precedes the evaluation of the part. With x, y, x the first two expressions run,
    // then the error is raised and the third expression does not run.
    if (tuple->GetPart(p.name)) throw EGelloException("Duplicate Tuple Element \"" + p.name + "\".");
    tuple->AddPart(p.name, p.expression->Evaluate());
  }
  return Ref<IOCLAny>(tuple.get());
}

Ref<IOCLAny> TGelloTupleRef::Evaluate() {
  Ref<IOCLAny> tuple = operand_->Evaluate();
  // The local tuple keeps the evaluated value alive during the lookup.
  Ref<IOCLAny> part = GelloCastHeld<IOCLTuple>(tuple)->GetPartHinted(elementName_, hint_);
  if (!part) throw EGelloException("Tuple Element \"" + elementName_ + "\" does not exist.");
  return part;
}

TGelloHasInterface::TGelloHasInterface(Ref<IGelloExpression> target, Ref<IGelloType> type)
    : TGelloTypeTest(std::move(target), std::move(type), GelloBooleanType) {}
Ref<IOCLAny> TGelloHasInterface::Evaluate() {
  return GetGelloGlobals()->BooleanOf(target_->Evaluate()->HasInterface(type_));
}

// The type is copied twice, as the type to test and as the result type; moving it into one
// argument could leave the other empty.
TGelloAsType::TGelloAsType(Ref<IGelloExpression> target, Ref<IGelloType> type)
    : TGelloTypeTest(std::move(target), type, type) {}
Ref<IOCLAny> TGelloAsType::Evaluate() {
  Ref<IOCLAny> v = target_->Evaluate();
  // A cast converts nothing: the value either has the interface and is returned as it is, or the
  // cast fails.
  if (!v->HasInterface(type_)) throw EGelloException("unsupported interface in typecast");
  return v;
}

TGelloIsTypeOf::TGelloIsTypeOf(Ref<IGelloExpression> target, Ref<IGelloType> type)
    : TGelloTypeTest(std::move(target), std::move(type), GelloBooleanType) {}
Ref<IOCLAny> TGelloIsTypeOf::Evaluate() {
  return GetGelloGlobals()->BooleanOf(target_->Evaluate()->IsOfType(type_));
}

TGelloExpressionBlock::TGelloExpressionBlock(Ref<IGelloStatement> statement, Ref<IGelloType> resultType)
    : TGelloExpression(std::move(resultType)), statement_(std::move(statement)) {}

Ref<IOCLAny> TGelloExpressionBlock::Evaluate() {
  // Starts as a null reference and is returned as Execute leaves it.
  Ref<IOCLAny> result;
  statement_->Execute(result);
  return result;
}

}  // namespace qv
