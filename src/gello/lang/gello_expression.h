// GELLO expression trees: nodes that compute a GELLO value on demand. The
// order in which a node evaluates its operands is part of its contract (the
// right operand first for the binary operators; no short circuit).
#pragma once

#include <string>
#include <vector>

#include "gello/values/gello_environment.h"
#include "gello/values/gello_value.h"

namespace qv {

// The forward declaration is enough for the Ref that TGelloExpressionBlock holds;
// gello_expression.cpp includes the full type to call Execute.
class IGelloStatement;

// A node may be evaluated many times, and its result can differ between runs when variables below
// it change.
class IGelloExpression : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{170E361F-F09A-4662-B3DF-ACCD38DF88CC}"};
  virtual Ref<IOCLAny> Evaluate() = 0;
  // Gives the object behind the interface, so that its class can be tested, as TGelloToReal does
  // to recognize a literal.
  virtual TObject* Self() = 0;
  virtual Ref<IGelloType> GetResultType() = 0;
  // Changes the declared type only and converts no value. For a tuple builder it also decides the
  // type set on the tuples it makes.
  virtual void SetResultType(const Ref<IGelloType>& type) = 0;
};

// The ordered expressions of a call or a tuple. Order matters, because the nodes that use the list
// evaluate it from the first item to the last.
class IGelloExpressionList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7B5661E1-E9E9-43B7-BF3D-48235CFF52C3}"};
  virtual Ref<IGelloExpression> GetItem(int32_t index) = 0;
  virtual void Add(const Ref<IGelloExpression>& expression) = 0;
  // Appends in order and keeps the items already there; a null list adds nothing.
  virtual void AddAll(const Ref<IGelloExpressionList>& list) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
};

class TGelloExpressionList : public TebInterfacedObject, public IGelloExpressionList {
 public:
  TGelloExpressionList() = default;
  TGelloExpressionList(std::initializer_list<Ref<IGelloExpression>> items) : items_(items) {}
  Ref<IGelloExpression> GetItem(int32_t index) override;
  void Add(const Ref<IGelloExpression>& expression) override { items_.push_back(expression); }
  void AddAll(const Ref<IGelloExpressionList>& list) override;
  void Clear() override { items_.clear(); }
  int32_t Count() override { return static_cast<int32_t>(items_.size()); }

 private:
  // Holds references, so a list filled by AddAll shares its nodes with the source list instead of
  // copying the trees.
  std::vector<Ref<IGelloExpression>> items_;
};

// Inherits IGelloExpression virtually, so that a class which also implements a derived interface,
// such as TGelloMethodCall, has a single IGelloExpression base. The overrides here then serve both
// sides; without virtual inheritance the second base would stay abstract.
class TGelloExpression : public TebInterfacedObject, public virtual IGelloExpression {
 public:
  explicit TGelloExpression(Ref<IGelloType> resultType = nullptr) : resultType_(std::move(resultType)) {}
  TObject* Self() override { return this; }
  Ref<IGelloType> GetResultType() override { return resultType_; }
  void SetResultType(const Ref<IGelloType>& type) override { resultType_ = type; }

 protected:
  // Null where no type is known, as for a method declared without a result or a tuple element
  // built without an expression.
  Ref<IGelloType> resultType_;
};

class TGelloOneOp : public TGelloExpression {
 public:
  TGelloOneOp(Ref<IGelloExpression> operand, Ref<IGelloType> resultType)
      : TGelloExpression(std::move(resultType)), operand_(std::move(operand)) {}

 protected:
  // Must be set: the derived nodes call Evaluate on it without a test.
  Ref<IGelloExpression> operand_;
};

class TGelloTwoOp : public TGelloExpression {
 public:
  TGelloTwoOp(Ref<IGelloExpression> left, Ref<IGelloExpression> right, Ref<IGelloType> resultType)
      : TGelloExpression(std::move(resultType)), left_(std::move(left)), right_(std::move(right)) {}

 protected:
  // Both operands must be set, since the operators evaluate them without a test. The left value's
  // class carries out the operation, so swapping the two changes more than the order of
  // evaluation.
  Ref<IGelloExpression> left_;
  Ref<IGelloExpression> right_;
};

// A constant: the same value object on every evaluation.
class TGelloLiteral : public TGelloExpression {
 public:
  explicit TGelloLiteral(Ref<IOCLAny> value);
  Ref<IOCLAny> Evaluate() override { return value_; }

 private:
  // Handed out by reference on every run: a caller that altered the object in place would alter
  // the constant for later runs.
  Ref<IOCLAny> value_;
};

class TGelloLoadVar : public TGelloExpression {
 public:
  explicit TGelloLoadVar(Ref<IGelloVariable> variable);
  Ref<IOCLAny> Evaluate() override;

 private:
  // The variable itself and not its value, which is why one node can serve repeated runs with new
  // contents.
  Ref<IGelloVariable> variable_;
};

// Declares an operator that has no state of its own and inherits its base's constructor. A new
// operator needs a line below and an Evaluate body in gello_expression.cpp.
#define QV_GELLO_ONE_OP(Name)                \
  class Name : public TGelloOneOp {          \
   public:                                   \
    using TGelloOneOp::TGelloOneOp;          \
    Ref<IOCLAny> Evaluate() override;        \
  };
// The two-operand form; the matching bodies come from QV_RIGHT_THEN_LEFT.
#define QV_GELLO_TWO_OP(Name)                \
  class Name : public TGelloTwoOp {          \
   public:                                   \
    using TGelloTwoOp::TGelloTwoOp;          \
    Ref<IOCLAny> Evaluate() override;        \
  };
// Turns an Integer operand into a Real. It is written out instead of using the macro because it
// has fields. After the first run asked_ is true, and literal_ is set only if the operand was a
// literal; from then on that operand is not evaluated again.
class TGelloToReal : public TGelloOneOp {
 public:
  using TGelloOneOp::TGelloOneOp;
  Ref<IOCLAny> Evaluate() override;

 private:
  Ref<IOCLAny> literal_;  // the Real of a literal operand, made once
  bool asked_ = false;    // whether the operand is a literal is known
};
QV_GELLO_ONE_OP(TGelloNot)
QV_GELLO_ONE_OP(TGelloGenericNeg)
QV_GELLO_TWO_OP(TGelloIDiv)
QV_GELLO_TWO_OP(TGelloIMod)
QV_GELLO_TWO_OP(TGelloEq)
QV_GELLO_TWO_OP(TGelloNe)
QV_GELLO_TWO_OP(TGelloLt)
QV_GELLO_TWO_OP(TGelloGt)
QV_GELLO_TWO_OP(TGelloLe)
QV_GELLO_TWO_OP(TGelloGe)
QV_GELLO_TWO_OP(TGelloAnd)
QV_GELLO_TWO_OP(TGelloOr)
QV_GELLO_TWO_OP(TGelloXor)
QV_GELLO_TWO_OP(TGelloGenericAdd)
QV_GELLO_TWO_OP(TGelloGenericSub)
QV_GELLO_TWO_OP(TGelloGenericMul)
QV_GELLO_TWO_OP(TGelloGenericDiv)
#undef QV_GELLO_ONE_OP
#undef QV_GELLO_TWO_OP

class IGelloMethodCall : public virtual IGelloExpression {
 public:
  static constexpr TGUID IID{"{E13E09C8-1CAB-4CC9-BE4A-86B6D3E6FF52}"};
  virtual void SetMethodName(const std::string& name) = 0;
  virtual void SetArguments(const Ref<IGelloExpressionList>& arguments) = 0;
  // The target's declared type is separate and stays as it was; SetTargetType changes it.
  virtual void SetTarget(const Ref<IGelloExpression>& target) = 0;
  virtual Ref<IGelloExpression> GetTarget() = 0;
  virtual Ref<IGelloMethod> GetMethod() = 0;
  virtual Ref<IGelloType> GetTargetType() = 0;
  virtual std::string GetMethodName() = 0;
  virtual Ref<IGelloExpressionList> GetArguments() = 0;
  // Replaces the method whose callback runs. The method name and the result type were copied from
  // the earlier method, so they need SetMethodName and SetResultType to follow.
  virtual void SetMethod(const Ref<IGelloMethod>& method) = 0;
  virtual void SetTargetType(const Ref<IGelloType>& type) = 0;
};

class TGelloMethodCall : public TGelloExpression, public virtual IGelloMethodCall {
 public:
  // The method must not be null, as its name and result type are read at once. Null arguments
  // become an empty list, and a null target leaves the target type null.
  TGelloMethodCall(Ref<IGelloExpression> target, Ref<IGelloMethod> method, Ref<IGelloExpressionList> arguments);
  Ref<IOCLAny> Evaluate() override;
  void SetMethodName(const std::string& name) override { methodName_ = name; }
  // Stores the list as given, without the constructor's replacement of null, so the list must be
  // set before Evaluate counts it.
  void SetArguments(const Ref<IGelloExpressionList>& arguments) override { arguments_ = arguments; }
  void SetTarget(const Ref<IGelloExpression>& target) override { target_ = target; }
  Ref<IGelloExpression> GetTarget() override { return target_; }
  Ref<IGelloMethod> GetMethod() override { return method_; }
  Ref<IGelloType> GetTargetType() override { return targetType_; }
  std::string GetMethodName() override { return methodName_; }
  Ref<IGelloExpressionList> GetArguments() override { return arguments_; }
  void SetMethod(const Ref<IGelloMethod>& method) override { method_ = method; }
  void SetTargetType(const Ref<IGelloType>& type) override { targetType_ = type; }

 private:
  // The constructor relies on this order of fields: methodName_ is read before the method is moved
  // into method_, and targetType_ is taken from target_ after the target has arrived there.
  std::string methodName_;
  Ref<IGelloExpressionList> arguments_;
  Ref<IGelloExpression> target_;
  Ref<IGelloMethod> method_;
  Ref<IGelloType> targetType_;
};

// Reads a property of the target's value on every evaluation. Its declared type is the property's
// type at construction.
class TGelloPropertyRef : public TGelloExpression {
 public:
  TGelloPropertyRef(Ref<IGelloExpression> target, Ref<IGelloProperty> property);
  Ref<IOCLAny> Evaluate() override;

 private:
  Ref<IGelloExpression> target_;
  Ref<IGelloProperty> property_;
};

class IGelloTupleElement : public virtual IGelloExpression {
 public:
  static constexpr TGUID IID{"{87298265-95BC-4E6D-B0E5-5501C82AF2FF}"};
  virtual std::string GetName() = 0;
  virtual Ref<IGelloExpression> GetExpression() = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual void SetExpression(const Ref<IGelloExpression>& expression) = 0;
};

// Read only by the tuple builder; it is never evaluated on its own.
class TGelloTupleElement : public TGelloExpression, public virtual IGelloTupleElement {
 public:
  TGelloTupleElement(std::string name, Ref<IGelloExpression> expression);
  Ref<IOCLAny> Evaluate() override;
  std::string GetName() override { return name_; }
  Ref<IGelloExpression> GetExpression() override { return expression_; }
  void SetName(const std::string& name) override { name_ = name; }
  // The result type taken from the first expression stays until SetResultType is called.
  void SetExpression(const Ref<IGelloExpression>& expression) override { expression_ = expression; }

 private:
  std::string name_;
  Ref<IGelloExpression> expression_;
};

// Makes a new tuple on every run, so the results of two runs do not share one tuple object.
class TGelloTupleBuilder : public TGelloExpression {
 public:
  TGelloTupleBuilder(Ref<IGelloExpressionList> elements, Ref<IGelloType> resultType)
      : TGelloExpression(std::move(resultType)), elements_(std::move(elements)) {}
  Ref<IOCLAny> Evaluate() override;

 private:
  // A copy of an element's name and expression reference, detached from the element: a later
  // SetName or SetExpression on it does not reach the builder.
  struct TPart {
    std::string name;
    Ref<IGelloExpression> expression;
  };
  // Entries must be IGelloTupleElement nodes, as the first run casts each of them.
  Ref<IGelloExpressionList> elements_;
  // The elements' names and expressions, read at the first run.
  std::vector<TPart> parts_;
  // Set after the loop over the elements, so it tells that parts_ and distinct_ are both complete.
  bool read_ = false;
  bool distinct_ = false;  // no name repeats, ignoring case
};

class IGelloTupleRef : public virtual IGelloExpression {
 public:
  static constexpr TGUID IID{"{97E42C0F-D4D1-47A5-9C70-FAB4DAD58042}"};
  virtual std::string GetElementName() = 0;
  // Takes effect at the next evaluation, which looks the part up by the name held then.
  virtual void SetElementName(const std::string& name) = 0;
};

// Looks up one part of the tuple its operand yields. The name is resolved at run time, so a
// missing part shows only on evaluation.
class TGelloTupleRef : public TGelloOneOp, public virtual IGelloTupleRef {
 public:
  TGelloTupleRef(Ref<IGelloExpression> operand, Ref<IGelloType> resultType, std::string elementName)
      : TGelloOneOp(std::move(operand), std::move(resultType)), elementName_(std::move(elementName)) {}
  Ref<IOCLAny> Evaluate() override;
  // The reference points into the node and is valid only as long as the node lives.
  const Ref<IGelloExpression>& Operand() const { return operand_; }
  std::string GetElementName() override { return elementName_; }
  void SetElementName(const std::string& name) override { elementName_ = name; }

 private:
  std::string elementName_;
  int32_t hint_ = 0;  // where the part was last found
};

// hasInterface, asType, isTypeOf: a target and a type.
class TGelloTypeTest : public TGelloExpression {
 public:
  TGelloTypeTest(Ref<IGelloExpression> target, Ref<IGelloType> type, Ref<IGelloType> resultType)
      : TGelloExpression(std::move(resultType)), target_(std::move(target)), type_(std::move(type)) {}

 protected:
  Ref<IGelloExpression> target_;
  // The type to test for, as opposed to resultType_, the type of the answer. They differ for
  // hasInterface and isTypeOf, which answer a Boolean, and agree for asType.
  Ref<IGelloType> type_;
};
class TGelloHasInterface : public TGelloTypeTest {
 public:
  // Both Boolean tests read GelloBooleanType when the node is built, so that type must be
  // registered by then.
  TGelloHasInterface(Ref<IGelloExpression> target, Ref<IGelloType> type);
  Ref<IOCLAny> Evaluate() override;
};
class TGelloAsType : public TGelloTypeTest {
 public:
  TGelloAsType(Ref<IGelloExpression> target, Ref<IGelloType> type);
  Ref<IOCLAny> Evaluate() override;
};
class TGelloIsTypeOf : public TGelloTypeTest {
 public:
  TGelloIsTypeOf(Ref<IGelloExpression> target, Ref<IGelloType> type);
  Ref<IOCLAny> Evaluate() override;
};

// A conditional expression: runs its statement and answers what it concluded.
class TGelloExpressionBlock : public TGelloExpression {
 public:
  TGelloExpressionBlock(Ref<IGelloStatement> statement, Ref<IGelloType> resultType);
  Ref<IOCLAny> Evaluate() override;

 private:
  Ref<IGelloStatement> statement_;
};

}  // namespace qv
