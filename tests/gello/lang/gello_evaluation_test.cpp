/*
 * Builds GELLO expressions, queries and statements by hand as node trees, without the parser, and
 * checks the value or error each gives. Probe nodes write their names to a log shared by the
 * fixture, which shows the order of evaluation and what was left out. Queries pass elements to
 * their body through a variable that the body loads. Statements are tried both by direct execution
 * and as instructions of a compiled program, since the two ways differ in errors and in where they
 * stop. Three kinds of "nothing" must be kept apart throughout: a null reference, the Null value
 * and the Boolean Unknown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gello/lang/gello_query.h"
#include "gello/lang/gello_statement.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_tuple.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

using Expr = Ref<IGelloExpression>;

// A node that records its evaluation and answers a prepared value or error.
class TProbe : public TGelloExpression {
 public:
  // The log is held by reference and must outlive the node. An empty error text means that the
  // node answers its value, which may be a null reference.
  TProbe(std::vector<std::string>& log, std::string name, Ref<IOCLAny> value, std::string error = {})
      : log_(log), name_(std::move(name)), value_(std::move(value)), error_(std::move(error)) {}
  Ref<IOCLAny> Evaluate() override {
    // Logged before the throw, so a failing node still shows up in the order of evaluation.
    log_.push_back(name_);
    if (!error_.empty()) throw EGelloException(error_);
    return value_;
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  Ref<IOCLAny> value_;
  std::string error_;
};

class GelloEvaluation : public ::testing::Test {
 protected:
  // Registers the built-in types before each test body. The fixture's own members, g among them,
  // are initialized earlier, when the fixture is constructed.
  void SetUp() override { RegisterGelloTypes(); }
  static Expr Lit(const Ref<IOCLAny>& v) { return Expr(new TGelloLiteral(v)); }
  static Expr Int(int64_t v) { return Lit(NewOCLInteger(v)); }
  static Expr Str(const std::string& v) { return Lit(NewOCLString(v)); }
  // Every probe made here writes to the same log, so the order across different operands can be
  // read from one list.
  Expr Probe(const std::string& name, const Ref<IOCLAny>& value, const std::string& error = {}) {
    return Expr(new TProbe(log, name, value, error));
  }
  static Ref<IGelloType> SeqOf(const Ref<IGelloType>& element) { return CreateTempGelloType(GelloSequenceType, element); }
  static Ref<IGelloType> SetOf(const Ref<IGelloType>& element) { return CreateTempGelloType(GelloSetType, element); }
  static Ref<IGelloType> BagOf(const Ref<IGelloType>& element) { return CreateTempGelloType(GelloBagType, element); }
  // The items may themselves be ranges, which the builder spreads into the collection.
  static Expr Build(const Ref<IGelloType>& type, std::initializer_list<Expr> items) {
    return Expr(new TGelloCollectionBuilder(type, Ref<IGelloExpressionList>(new TGelloExpressionList(items))));
  }
  // Both ends belong to the range, and a low end above the high one gives no items.
  static Expr Range(int64_t low, int64_t high) {
    return Expr(new TGelloCollectionRange(SeqOf(GelloIntegerType), Int(low), Int(high)));
  }
  // Without a value the variable holds a null reference, and loading it raises an error.
  static Ref<IGelloVariable> Var(const Ref<IGelloType>& type, const Ref<IOCLAny>& value = nullptr) {
    return Ref<IGelloVariable>(new TGelloVariable(type, value));
  }
  // A value no literal stands for (the Null value has no registered type).
  Expr Val(const Ref<IOCLAny>& value) { return Probe("value", value); }
  // Turns the outcome into text: the exception's message, or "no error" when the call returns.
  // Success and failure can then be compared in the same way.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }
  // "(none)" marks a null reference, which differs from the Null value: that one is an object.
  static std::string Text(const Expr& e) {
    Ref<IOCLAny> v = e->Evaluate();
    return v ? v->AsString() : "(none)";
  }
  std::vector<std::string> log;
  Ref<IGelloGlobals> g = GetGelloGlobals();
};

TEST_F(GelloEvaluation, OperandsRightFirstWithoutShortCircuit) {
  // The left operand is False and could settle the And alone, yet the right one is evaluated first
  // and its error comes out. The log holds just "right", so the left was not reached.
  Expr andNode(new TGelloAnd(Probe("left", g->False()), Probe("right", nullptr, "right failed"), GelloBooleanType));
  EXPECT_EQ(ErrorOf([&] { andNode->Evaluate(); }), "right failed");
  EXPECT_EQ(log, std::vector<std::string>{"right"});
  log.clear();
  // With a right operand that succeeds, both are evaluated, right before left, although the answer
  // would be False in any case.
  Expr ok(new TGelloAnd(Probe("left", g->False()), Probe("right", g->True()), GelloBooleanType));
  EXPECT_EQ(Text(ok), "False");
  EXPECT_EQ(log, (std::vector<std::string>{"right", "left"}));
  // Null is not a Boolean and fails in the cast. Unknown is one, so the Or below accepts it and
  // gives True.
  Expr withNull(new TGelloAnd(Lit(g->True()), Val(g->Null()), GelloBooleanType));
  EXPECT_EQ(ErrorOf([&] { withNull->Evaluate(); }), "Interface not supported");
  Expr unknown(new TGelloOr(Lit(g->Unknown()), Lit(g->True()), GelloBooleanType));
  EXPECT_EQ(Text(unknown), "True");
  log.clear();
  Expr lt(new TGelloLt(Probe("a", NewOCLInteger(1)), Probe("b", NewOCLInteger(2)), GelloBooleanType));
  EXPECT_EQ(Text(lt), "True");
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Text(Expr(new TGelloGenericDiv(Int(7), Int(2), GelloRealType))), "3.5");
  // Integer division cuts toward zero: -7 / 2 is -3.5 and gives -3. The remainder follows from
  // that, -7 - (-3 * 2) = -1, and takes the sign of the dividend.
  EXPECT_EQ(Text(Expr(new TGelloIDiv(Int(-7), Int(2), GelloIntegerType))), "-3");
  EXPECT_EQ(Text(Expr(new TGelloIMod(Int(-7), Int(2), GelloIntegerType))), "-1");
  EXPECT_EQ(Text(Expr(new TGelloNot(Lit(g->Unknown()), GelloBooleanType))), "Unknown");
  EXPECT_EQ(Text(Expr(new TGelloGenericNeg(Int(4), GelloIntegerType))), "-4");
  EXPECT_EQ(Text(Expr(new TGelloToReal(Int(4), GelloRealType))), "4");
  // The Real 4 prints as "4" just like the Integer, so the type name is what shows that a
  // conversion took place.
  EXPECT_EQ(Expr(new TGelloToReal(Int(4), GelloRealType))->Evaluate()->GetTypeName(), "Real");
  Expr literal = Int(3);
  // A literal hands out the same object at each evaluation; the comparison is of references, not
  // of values.
  EXPECT_TRUE(literal->Evaluate() == literal->Evaluate());
  EXPECT_EQ(literal->GetResultType(), GelloIntegerType);
}

TEST_F(GelloEvaluation, VariablesMethodsAndProperties) {
  Ref<IGelloVariable> x = Var(GelloIntegerType);
  // The node reads the variable at evaluation time, so the same node fails now and gives 9 once a
  // value is set.
  Expr load(new TGelloLoadVar(x));
  EXPECT_EQ(ErrorOf([&] { load->Evaluate(); }), "Gello error: nil variable");
  x->SetValue(NewOCLInteger(9));
  EXPECT_EQ(Text(load), "9");

  auto call = [&](const Expr& target, const Ref<IGelloType>& type, const std::string& name,
                  std::initializer_list<Expr> args) {
    return Expr(new TGelloMethodCall(target, type->FindMethod(name),
                                     Ref<IGelloExpressionList>(new TGelloExpressionList(args))));
  };
  log.clear();
  // Arguments are evaluated left to right and the target last, unlike the right-first order of the
  // operators. Positions count from 1, so three characters from position 2 of "abcdef" are "bcd".
  Expr sub = call(Probe("target", NewOCLString("abcdef")), GelloStringType, "substring",
                  {Probe("start", NewOCLInteger(2)), Probe("length", NewOCLInteger(3))});
  EXPECT_EQ(Text(sub), "bcd");
  EXPECT_EQ(log, (std::vector<std::string>{"start", "length", "target"}));
  EXPECT_EQ(sub->GetResultType(), GelloStringType);
  // A Null target is refused for size before any method code could use it, while isDefined and
  // isUndefined must accept it, because answering for Null is their purpose.
  Expr onNull = call(Val(g->Null()), GelloStringType, "size", {});
  EXPECT_EQ(ErrorOf([&] { onNull->Evaluate(); }), "Gello error: undefined value in method call (size)");
  EXPECT_EQ(Text(call(Val(g->Null()), GelloAnyType, "isDefined", {})), "False");
  EXPECT_EQ(Text(call(Val(g->Null()), GelloAnyType, "isUndefined", {})), "True");

  // A method declared without code behind it.
  Ref<IGelloType> declared(new TGelloType("Declared", nullptr, gkPlain, GelloAnyType, nullptr));
  Ref<IGelloMethod> m = declared->AddMethod("m", {}, {}, GelloIntegerType, nullptr);
  Expr noCode(new TGelloMethodCall(Int(1), m, nullptr));
  EXPECT_EQ(ErrorOf([&] { noCode->Evaluate(); }), "Gello error: method m has no implementation");
  // Code that returns a null reference is an error as well. An implementation with nothing to
  // report has to return a value object such as Null.
  Ref<IGelloMethod> nil = declared->AddMethod(
      "nil", {}, {}, GelloIntegerType, [](const Ref<IOCLAny>&, const Ref<IGelloList>&) { return Ref<IOCLAny>(); });
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloMethodCall(Int(1), nil, nullptr))->Evaluate(); }),
            "Gello error: method result is nil. (nil)");
  declared->ClearMembers();

  Ref<IGelloProperty> units = GelloDurationType->FindProperty("units");
  Ref<IGelloProperty> amount = GelloDurationType->FindProperty("amount");
  Ref<IGelloProperty> display = GelloAbsoluteTimeType->FindProperty("display_string");
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloPropertyRef(Val(g->Null()), units))->Evaluate(); }),
            "Gello error: undefined value in property reference (units).");
  // Here the target is defined but gives no value for p, which has its own error, distinct from
  // that of a Null target above.
  Ref<IOCLTuple> empty(new TOCLTuple());
  Ref<IGelloProperty> p(new TGelloProperty("p", GelloIntegerType));
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloPropertyRef(Lit(empty), p))->Evaluate(); }),
            "Gello error: nil property (p).");
  EXPECT_EQ(amount->GetName(), "amount");
  EXPECT_EQ(display->GetName(), "display_string");
}

TEST_F(GelloEvaluation, TuplesAndTypeTests) {
  auto element = [&](const std::string& name, const Expr& e) { return Expr(new TGelloTupleElement(name, e)); };
  log.clear();
  // The name is checked before the second value is evaluated: "second" does not reach the log, so
  // a duplicate fails without the effects of its expression.
  Expr twice(new TGelloTupleBuilder(
      Ref<IGelloExpressionList>(new TGelloExpressionList(
          {element("a", Probe("first", NewOCLInteger(1))), element("a", Probe("second", NewOCLInteger(2)))})),
      GelloTupleType));
  EXPECT_EQ(ErrorOf([&] { twice->Evaluate(); }), "Duplicate Tuple Element \"a\".");
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  Expr tuple(new TGelloTupleBuilder(
      Ref<IGelloExpressionList>(new TGelloExpressionList({element("a", Int(1)), element("b", Str("x"))})),
      GelloTupleType));
  // The tuple's text shows the names in upper case, yet elements are found by the name as given,
  // and the error for a missing one quotes it unchanged.
  EXPECT_EQ(Text(tuple), "Tuple{A=1, B=x}");
  EXPECT_EQ(Text(Expr(new TGelloTupleRef(tuple, GelloStringType, "b"))), "x");
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloTupleRef(tuple, GelloStringType, "c"))->Evaluate(); }),
            "Tuple Element \"c\" does not exist.");
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloTupleRef(Int(1), GelloStringType, "c"))->Evaluate(); }),
            "Interface not supported");

  Expr one = Int(1);
  // An Integer passes where a Real is asked for, but the type test wants the type itself and
  // answers False. The cast returns the very same object, so it checks without converting.
  EXPECT_TRUE(Expr(new TGelloHasInterface(one, GelloRealType))->Evaluate() == g->True());
  EXPECT_TRUE(Expr(new TGelloIsTypeOf(one, GelloRealType))->Evaluate() == g->False());
  EXPECT_TRUE(Expr(new TGelloAsType(one, GelloRealType))->Evaluate() == one->Evaluate());
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloAsType(Str("x"), GelloRealType))->Evaluate(); }),
            "unsupported interface in typecast");
}

TEST_F(GelloEvaluation, PositionsAndAggregates) {
  Expr empty = Build(SeqOf(GelloIntegerType), {});
  Expr three = Build(SeqOf(GelloIntegerType), {Int(4), Int(8), Int(6)});
  // Takes ownership of a new node of any class as an Expr, so the checks below need no
  // declarations of their own.
  auto two = [](auto* node) { return Expr(node); };
  // Positions count from 1. For three items 0 and 4 both lie outside and give the Null value
  // instead of an error.
  EXPECT_EQ(Text(two(new TGelloElemAt(three, Int(1), GelloIntegerType))), "4");
  EXPECT_TRUE(two(new TGelloElemAt(three, Int(0), GelloIntegerType))->Evaluate() == g->Null());
  EXPECT_TRUE(two(new TGelloElemAt(three, Int(4), GelloIntegerType))->Evaluate() == g->Null());
  EXPECT_TRUE(two(new TGelloFirst(empty, GelloIntegerType))->Evaluate() == g->Null());
  EXPECT_TRUE(two(new TGelloLast(empty, GelloIntegerType))->Evaluate() == g->Null());
  EXPECT_EQ(Text(two(new TGelloLast(three, GelloIntegerType))), "6");
  EXPECT_EQ(Text(two(new TGelloFirstN(three, Int(2), SeqOf(GelloIntegerType)))), "Sequence{4, 8}");
  // A count above the size is cut to the size, and a count of zero or less gives an empty
  // sequence. The last N items keep their original order: 2 of {4, 8, 6} gives {8, 6}, not the
  // reverse.
  EXPECT_EQ(Text(two(new TGelloFirstN(three, Int(9), SeqOf(GelloIntegerType)))), "Sequence{4, 8, 6}");
  EXPECT_EQ(Text(two(new TGelloFirstN(three, Int(-1), SeqOf(GelloIntegerType)))), "Sequence{}");
  EXPECT_EQ(Text(two(new TGelloLastN(three, Int(2), SeqOf(GelloIntegerType)))), "Sequence{8, 6}");
  EXPECT_EQ(Text(two(new TGelloLastN(three, Int(5), SeqOf(GelloIntegerType)))), "Sequence{4, 8, 6}");
  EXPECT_EQ(Text(two(new TGelloLastN(three, Int(0), SeqOf(GelloIntegerType)))), "Sequence{}");
  EXPECT_EQ(Text(two(new TGelloCollectionSize(three, GelloIntegerType))), "3");
  EXPECT_EQ(Text(two(new TGelloIsEmpty(empty, GelloBooleanType))), "True");
  EXPECT_EQ(Text(two(new TGelloNotEmpty(empty, GelloBooleanType))), "False");

  // Average and variance refuse an empty collection, whereas the sum gives 0 and the minimum a
  // null reference. A caller has to handle each case differently.
  EXPECT_EQ(ErrorOf([&] { two(new TGelloAverage(empty, GelloRealType))->Evaluate(); }), "average() with 0 elements.");
  EXPECT_EQ(ErrorOf([&] { two(new TGelloVariance(empty, GelloRealType))->Evaluate(); }),
            "variance() with 0 elements.");
  Ref<IOCLAny> zero = two(new TGelloSum(empty, GelloIntegerType))->Evaluate();
  EXPECT_EQ(zero->AsString(), "0");
  EXPECT_EQ(zero->GetTypeName(), "Integer");
  // The empty sum is an object of its own, not the shared zero of the globals.
  EXPECT_FALSE(zero == g->Zero());
  Ref<IOCLAny> only = NewOCLInteger(5);
  // The sum of a single element is that element itself, not a copy or the result of adding it to
  // zero.
  EXPECT_TRUE(two(new TGelloSum(Build(SeqOf(GelloIntegerType), {Lit(only)}), GelloIntegerType))->Evaluate() == only);
  EXPECT_EQ(Text(two(new TGelloSum(three, GelloIntegerType))), "18");
  EXPECT_EQ(Text(two(new TGelloAverage(three, GelloRealType))), "6");
  // The mean is 18 / 3 = 6, and the squared deviations are 4 + 4 + 0 = 8. Dividing by n - 1 = 2
  // gives 4, so this is the sample variance, and the standard deviation is its root, 2.
  EXPECT_EQ(Text(two(new TGelloVariance(three, GelloRealType))), "4");
  EXPECT_EQ(Text(two(new TGelloStDev(three, GelloRealType))), "2");
  EXPECT_EQ(Text(two(new TGelloMin(three, GelloIntegerType))), "4");
  EXPECT_EQ(Text(two(new TGelloMax(three, GelloIntegerType))), "8");
  // A null reference here, unlike First and Last on an empty collection, which give the Null
  // value. Calling a method on the result without a test would fail.
  EXPECT_EQ(Text(two(new TGelloMin(empty, GelloIntegerType))), "(none)");
  EXPECT_EQ(Text(two(new TGelloReverse(three, SeqOf(GelloIntegerType)))), "Sequence{6, 8, 4}");
}

TEST_F(GelloEvaluation, MembershipAndSetAlgebra) {
  auto node = [](auto* n) { return Expr(n); };
  Expr set = Build(SetOf(GelloIntegerType), {Int(1), Int(2)});
  Expr bag = Build(BagOf(GelloIntegerType), {Int(2), Int(2), Int(2), Int(3)});
  // Adding a value that a set already holds changes nothing, while a bag takes another copy.
  EXPECT_EQ(Text(node(new TGelloIncluding(set, Int(2), SetOf(GelloIntegerType)))), "Set{1, 2}");
  EXPECT_EQ(Text(node(new TGelloIncluding(set, Int(3), SetOf(GelloIntegerType)))), "Set{1, 2, 3}");
  EXPECT_EQ(Text(node(new TGelloIncluding(bag, Int(3), BagOf(GelloIntegerType)))), "Bag{2, 2, 2, 3, 3}");
  // All three 2s are removed, not just the first. The kind of collection returned follows the type
  // given to the node: a bag goes in and a sequence comes out.
  EXPECT_EQ(Text(node(new TGelloExcluding(bag, Int(2), SeqOf(GelloIntegerType)))), "Sequence{3}");
  EXPECT_EQ(Text(node(new TGelloCount(bag, Int(2), GelloIntegerType))), "3");
  EXPECT_EQ(Text(node(new TGelloIncludes(bag, Int(3), GelloBooleanType))), "True");
  // Membership goes by value across number types: the Real 3.0 is found as the Integer 3.
  EXPECT_EQ(Text(node(new TGelloIncludes(bag, Lit(NewOCLReal(3.0)), GelloBooleanType))), "True");
  EXPECT_EQ(Text(node(new TGelloIntersection(set, bag, SetOf(GelloIntegerType)))), "Set{2}");
  // A set result drops repeats even when both operands are the same bag: {2, 2, 2, 3} with itself
  // gives {2, 3}.
  EXPECT_EQ(Text(node(new TGelloIntersection(bag, bag, SetOf(GelloIntegerType)))), "Set{2, 3}");
  EXPECT_EQ(Text(node(new TGelloSetUnion(set, bag, SetOf(GelloIntegerType)))), "Set{1, 2, 3}");
  // A bag union keeps every item of both sides, 2 + 4 = 6 of them, and a sequence union below
  // keeps them in order, left operand first.
  EXPECT_EQ(Text(node(new TGelloBagUnion(set, bag, BagOf(GelloIntegerType)))), "Bag{1, 2, 2, 2, 2, 3}");
  EXPECT_EQ(Text(node(new TGelloSequenceUnion(set, set, SeqOf(GelloIntegerType)))), "Sequence{1, 2, 1, 2}");
  EXPECT_EQ(ErrorOf([&] { node(new TGelloIntersection(set, Int(1), SetOf(GelloIntegerType)))->Evaluate(); }),
            "Interface not supported");
}

TEST_F(GelloEvaluation, LiteralsAndRanges) {
  // The first range gives 1, 2 and 3, the single item 9, and 5 to 3 nothing, so four items result
  // and no nested collection.
  Expr literal = Build(SeqOf(GelloIntegerType), {Range(1, 3), Int(9), Range(5, 3)});
  Ref<IOCLAny> v = literal->Evaluate();
  EXPECT_EQ(v->AsString(), "Sequence{1, 2, 3, 9}");
  // The value carries the literal's full type, element type included, not just the general
  // sequence type.
  EXPECT_EQ(v->GetGelloType(), literal->GetResultType());
  EXPECT_EQ(Text(Build(GelloBagType, {Str("a")})), "Bag{a}");
}

TEST_F(GelloEvaluation, Queries) {
  // The query puts each element into this variable and evaluates the body, which reads it through
  // a load node. All queries here share it, so it has no fixed value between them.
  Ref<IGelloVariable> it = Var(GelloIntegerType);
  Expr current(new TGelloLoadVar(it));
  Expr source = Build(SeqOf(GelloIntegerType), {Int(1), Int(2), Int(3), Int(4)});
  Expr even(new TGelloEq(Expr(new TGelloIMod(current, Int(2), GelloIntegerType)), Int(0), GelloBooleanType));
  // Kept in a variable because the result's type is compared with this very object further down.
  Ref<IGelloType> seqType = SeqOf(GelloIntegerType);
  Expr select(new TGelloSelectQuery(source, it, even, seqType));
  Ref<IOCLAny> selected = select->Evaluate();
  EXPECT_EQ(selected->AsString(), "Bag{2, 4}");
  EXPECT_EQ(selected->GetGelloType(), seqType);  // a Bag carrying the node's type
  EXPECT_EQ(Text(Expr(new TGelloRejectQuery(source, it, even, seqType))), "Bag{1, 3}");
  EXPECT_EQ(it->GetValue()->AsString(), "4");  // the last element stays
  Expr doubled(new TGelloGenericMul(current, Int(2), GelloIntegerType));
  // Collect yields a Sequence with one value for each element, in source order, where select and
  // reject above yield a Bag from the same type.
  EXPECT_EQ(Text(Expr(new TGelloCollectQuery(source, it, doubled, seqType))), "Sequence{2, 4, 6, 8}");
  Expr empty = Build(SeqOf(GelloIntegerType), {});
  // With no elements "for all" holds and "exists" does not, so neither raises an error or answers
  // Unknown.
  EXPECT_EQ(Text(Expr(new TGelloForAllQuery(empty, it, even, GelloBooleanType))), "True");
  EXPECT_EQ(Text(Expr(new TGelloExistsQuery(empty, it, even, GelloBooleanType))), "False");
  EXPECT_EQ(Text(Expr(new TGelloForAllQuery(source, it, even, GelloBooleanType))), "False");
  EXPECT_EQ(Text(Expr(new TGelloExistsQuery(source, it, even, GelloBooleanType))), "True");
  Expr unknown = Lit(g->Unknown());
  // An Unknown body is neither a match nor a miss: the query stops with an error instead of
  // leaving the element out.
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloSelectQuery(source, it, unknown, seqType))->Evaluate(); }),
            "unknown boolean result");
  EXPECT_EQ(ErrorOf([&] { Expr(new TGelloForAllQuery(source, it, unknown, GelloBooleanType))->Evaluate(); }),
            "unknown boolean result");
  EXPECT_EQ(Text(Expr(new TGelloSelectQuery(empty, it, even, seqType))), "Bag{}");

  Ref<IGelloVariable> acc = Var(GelloIntegerType);
  Expr sum(new TGelloGenericAdd(Expr(new TGelloLoadVar(acc)), current, GelloIntegerType));
  // The initial value 100 goes into acc first, then each body result replaces it: 101, 103, 106,
  // 110. The variable needs no value of its own beforehand.
  EXPECT_EQ(Text(Expr(new TGelloIterateQuery(source, it, acc, Int(100), sum))), "110");

  Expr negated(new TGelloGenericNeg(current, GelloIntegerType));
  // Sorting is ascending by the key, and the key is the negated element. Keys -4, -3, -2, -1 put
  // the elements in descending order.
  Expr sorted(new TGelloSortBy(source, it, Ref<IGelloExpressionList>(new TGelloExpressionList({negated}))));
  EXPECT_EQ(Text(sorted), "Sequence{4, 3, 2, 1}");
}

TEST_F(GelloEvaluation, FlattenEndsOnACycle) {
  // Two sequences that hold each other: a -> b -> a.
  Ref<TOCLSequence> a = NewOCLSequenceValue(), b = NewOCLSequenceValue();
  Ref<IGelloVariable> it = Var(GelloAnyType);
  Ref<TOCLSequence> root = NewOCLSequenceValue();
  // The root is outside the cycle, so the walk enters at a and must notice by itself when it meets
  // a again.
  root->Add(a);
  a->Add(b);
  b->Add(a);
  // The body answers the element itself: a collection's children.
  Expr body(new TGelloLoadVar(it));
  // The walk gives a, then b, then a once more. That last one is listed but not opened again,
  // which is what ends it.
  Expr flatten(new TGelloFlattenQuery(Lit(root), it, body, BagOf(GelloAnyType)));
  Ref<IOCLAny> result = flatten->Evaluate();
  EXPECT_EQ(GelloCast<IOCLCollection>(result)->Count(), 3);  // a, b, and a reached again
  // Break the cycle so the test does not leak.
  GelloCast<IOCLCollection>(Ref<IOCLAny>(b))->Clear();
  it->SetValue(nullptr);

  // A tree: parents before children.
  Ref<TOCLSequence> leaf1 = NewOCLSequenceValue(), leaf2 = NewOCLSequenceValue(), parent = NewOCLSequenceValue();
  parent->Add(leaf1);
  parent->Add(leaf2);
  Ref<TOCLSequence> top = NewOCLSequenceValue();
  // The chain is top, parent, two leaves. The top collection is the source and is not part of the
  // result, so three items are expected, the parent at index 0.
  top->Add(parent);
  Ref<IOCLAny> tree = Expr(new TGelloFlattenQuery(Lit(top), it, body, BagOf(GelloAnyType)))->Evaluate();
  auto c = GelloCast<IOCLCollection>(tree);
  ASSERT_EQ(c->Count(), 3);
  EXPECT_TRUE(c->GetItem(0) == Ref<IOCLAny>(parent));
  EXPECT_TRUE(c->GetItem(1) == Ref<IOCLAny>(leaf1));
  it->SetValue(nullptr);
}

TEST_F(GelloEvaluation, StatementsRunDirectly) {
  Ref<IGelloVariable> x = Var(GelloIntegerType);
  Ref<IGelloStatements> block(new TGelloStatements(1));
  block->Add(Ref<IGelloStatement>(new TGelloLetStatement(1, x, Int(5))));
  // Starts as a value on purpose: finding a null reference afterwards shows that Execute cleared
  // it, not that it was left alone.
  Ref<IOCLAny> result = NewOCLInteger(1);
  block->Execute(result);
  EXPECT_EQ(result, nullptr);  // only lets: no result
  EXPECT_EQ(x->GetValue()->AsString(), "5");

  log.clear();
  // The first conclude ends the block, so the probe named "second" is not evaluated. The let from
  // before runs again on this second execution.
  block->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(2, Probe("first", NewOCLInteger(1)))));
  block->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(3, Probe("second", NewOCLInteger(2)))));
  block->Execute(result);
  EXPECT_EQ(result->AsString(), "1");
  EXPECT_EQ(log, std::vector<std::string>{"first"});

  Ref<IGelloVariable> single = Var(GelloIntegerType);
  // The variable is declared as a single Integer and the expression gives a sequence. The check
  // comes after the assignment, so a failed let still changes the variable.
  Ref<IGelloStatement> bad(new TGelloLetStatement(4, single, Build(SeqOf(GelloIntegerType), {Int(1)})));
  EXPECT_EQ(ErrorOf([&] { bad->Execute(result); }), "collection type mismatch on assignment");
  EXPECT_TRUE(single->GetValue()->IsCollection());  // the value was taken first
  // Null may be assigned whatever the variable's type, here Integer.
  Ref<IGelloStatement> null(new TGelloLetStatement(5, single, Val(g->Null())));
  EXPECT_EQ(ErrorOf([&] { null->Execute(result); }), "no error");

  // Makes a block that concludes with one value, enough to tell from the result which branch was
  // taken.
  auto branch = [](const Expr& value) {
    Ref<IGelloStatements> b(new TGelloStatements(0));
    b->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(0, value)));
    return Ref<IGelloStatement>(b);
  };
  // Direct execution names an Unknown condition "undefined conditional"; the compiled form fails
  // with the text of the Boolean conversion instead. Both refuse it and do not fall through to the
  // else branch.
  Ref<IGelloStatement> ifUnknown(new TGelloIfStatement(6, Lit(g->Unknown()), branch(Int(1)), branch(Int(2))));
  EXPECT_EQ(ErrorOf([&] { ifUnknown->Execute(result); }), "undefined conditional");
  // Wraps a statement so that it serves as an expression: the value it concludes becomes the
  // expression's value. False selects the else branch, hence 2.
  Expr block2(new TGelloExpressionBlock(
      Ref<IGelloStatement>(new TGelloIfStatement(6, Lit(g->False()), branch(Int(1)), branch(Int(2)))),
      GelloIntegerType));
  EXPECT_EQ(Text(block2), "2");
}

TEST_F(GelloEvaluation, CompiledPrograms) {
  // Without a value the block stays empty, which is how the empty else branch below is made.
  auto branch = [](int line, const Expr& value) {
    Ref<IGelloStatements> b(new TGelloStatements(line));
    if (value) b->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(line, value)));
    return b;
  };
  Ref<IGelloProgram> program(new TGelloProgram());
  Ref<IGelloStatement> ifStatement(new TGelloIfStatement(1, Lit(g->True()), branch(2, Int(1)), branch(4, Int(2))));
  // The code is laid out as 0 branch if false, 1 conclude 1, 2 jump over the else part, 3 conclude
  // 2.
  ifStatement->BuildProgram(program);
  ASSERT_EQ(program->Count(), 4);
  auto* test = ObjectOf<TGelloBranchIfFalseInstruction>(program->GetInstruction(0));
  auto* jump = ObjectOf<TGelloBranchInstruction>(program->GetInstruction(2));
  ASSERT_TRUE(test && jump);
  // A false condition goes to 3, the first else instruction. The jump goes to 4, which equals
  // Count and so lies just past the end, a valid place to stop.
  EXPECT_EQ(test->GetTarget(), 3);
  EXPECT_EQ(jump->GetTarget(), 4);
  EXPECT_EQ(test->GetLine(), 1);
  EXPECT_EQ(jump->GetLine(), 3);
  Ref<IOCLAny> result;
  program->Run(result);
  EXPECT_EQ(result->AsString(), "1");
  // The conclude at index 1 moves the counter on and stops the run, so the jump at 2 is not
  // executed.
  EXPECT_EQ(program->GetPC(), 2);

  Ref<IGelloProgram> emptyElse(new TGelloProgram());
  Ref<IGelloStatement>(new TGelloIfStatement(1, Lit(g->False()), branch(2, Int(1)), branch(3, nullptr)))
      ->BuildProgram(emptyElse);
  ASSERT_EQ(emptyElse->Count(), 3);
  // With nothing to compile for the else part, both targets are 3, the end of the program. The
  // false condition therefore runs straight off the end.
  EXPECT_EQ(ObjectOf<TGelloBranchIfFalseInstruction>(emptyElse->GetInstruction(0))->GetTarget(), 3);
  EXPECT_EQ(ObjectOf<TGelloBranchInstruction>(emptyElse->GetInstruction(2))->GetTarget(), 3);
  emptyElse->Run(result);
  // The result still held 1 from the program before, so a run without a conclude must clear it.
  EXPECT_EQ(result, nullptr);

  // An Unknown condition fails in the branch-if-false instruction, which stays current.
  Ref<IGelloProgram> unknown(new TGelloProgram());
  Ref<IGelloStatement>(new TGelloIfStatement(7, Lit(g->Unknown()), branch(8, Int(1)), branch(9, Int(2))))
      ->BuildProgram(unknown);
  EXPECT_EQ(ErrorOf([&] { unknown->Run(result); }), "unknown boolean result");
  EXPECT_EQ(unknown->GetPC(), 0);
  EXPECT_EQ(unknown->CurrentLine(), 7);

  // let, let, conclude, conclude: three statement instructions run; the first conclude wins.
  Ref<IGelloVariable> x = Var(GelloIntegerType);
  Ref<IGelloStatements> text(new TGelloStatements(1));
  text->Add(Ref<IGelloStatement>(new TGelloLetStatement(1, x, Int(1))));
  text->Add(Ref<IGelloStatement>(new TGelloLetStatement(2, x, Int(2))));
  text->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(3, Int(3))));
  text->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(4, Int(4))));
  Ref<IGelloProgram> p(new TGelloProgram());
  text->BuildProgram(p);
  ASSERT_EQ(p->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetInstruction(i)->GetLine(), i + 1);
  p->Step(result);
  EXPECT_EQ(p->CurrentLine(), 2);
  // Run continues from the current instruction, not from the start. It performs the second let and
  // the conclude at index 2, then stops with the counter at 3.
  p->Run(result);
  EXPECT_EQ(result->AsString(), "3");
  EXPECT_EQ(p->GetPC(), 3);
  p->SetPC(4);
  result = NewOCLInteger(1);
  p->Step(result);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(p->GetPC(), 4);
  EXPECT_EQ(p->CurrentLine(), 0);
  // The program's own stack of integers is empty after the runs above, and popping it then raises
  // an error instead of giving a default.
  EXPECT_THROW(p->Pop(), std::out_of_range);
  p->Push(5);
  EXPECT_EQ(p->Pop(), 5);

  // Stepping a block runs one statement at a time.
  text->Reset();
  result.reset();
  text->Step(result);
  // A block keeps its own position, counted in statements from 0, so one step leaves it at 1.
  EXPECT_EQ(text->GetCurrent(), 1);
  text->Step(result);
  text->Step(result);
  EXPECT_EQ(result->AsString(), "3");
  // The third step concludes and moves the position to 4, the end of the block, passing over the
  // second conclude. The compiled program stopped at 3 for the same text.
  EXPECT_EQ(text->GetCurrent(), 4);
  // A step past the end runs nothing but still clears the result, so a caller must take the value
  // before stepping again.
  text->Step(result);
  EXPECT_EQ(result, nullptr);
}

}  // namespace
}  // namespace qv
