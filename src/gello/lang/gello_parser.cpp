/*
 * Turns Gello text into a tree of executable expressions and statements, and runs that tree
 * against a model, loaded data or supplied variables. TGelloParser feeds the text through the
 * lexer to the table-driven parser, which calls Reduce for each production; Action then builds the
 * node and its type bottom-up from the symbols already reduced. Names and types are resolved
 * during this single pass, so a declaration has to come before its use. The environment holds
 * variables and a chain of scopes holds declared types, and both are pushed and popped together. A
 * failed check leaves as an exception once the error callback has been given the lexeme.
 */
#include "gello/lang/gello_parser.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "gello/lang/gello_module.h"
#include "gello/lang/gello_query.h"
#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "parser/parser_notices.h"
#include "parser/ss_exception.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

// Indexed by token - kGelloID, so the order has to follow the token numbering exactly. The
// static_assert below catches a wrong count, but not two names that have been swapped.
const char* const kTokenNames[] = {
    "ID", "INTCONSTANT", "REALCONSTANT", "STRCONSTANT", "+", "UMINUS", "-", "*", "/", "=", ".", "..", "(", ")",
    "[", "]", "{", "}", ",", ";", ":", "::", "<>", "<", ">", "<=", ">=", "->", "|", "and", "or", "xor", "not",
    "div", "mod", "select", "reject", "collect", "forAll", "exists", "size", "isEmpty", "notEmpty", "sum",
    "reverse", "min", "max", "flatten", "first", "last", "average", "stdev", "variance", "count", "includes",
    "including", "excluding", "includesAll", "sortBy", "isTypeOf", "asType", "hasInterface", "firstN", "lastN",
    "elemAt", "intersection", "union", "iterate", "join", "let", "if", "then", "else", "endif", "conclude",
    "continue", "context", "from", "Set", "Bag", "Sequence", "Tuple", "Enum", "Integer", "String", "Real",
    "Boolean", "true", "false", "unknown", "module", "type", "class", "method", "extends", "void", "property"};
static_assert(sizeof(kTokenNames) / sizeof(kTokenNames[0]) == kGelloLastToken - kGelloID + 1);

// The tables are read-only once loaded: every parser shares one copy.
struct TGelloTables {
  std::unique_ptr<SSLexTable> Lex = SSLexTable::CreateFromResource("BIN", "GelloLEX");
  std::unique_ptr<SSYaccTable> Yacc = SSYaccTable::CreateFromResource("BIN", "GelloYACC");
};

// The tables load on the first call, not at program start, and the language guarantees that
// concurrent first callers see one initialisation.
const TGelloTables& Tables() {
  static const TGelloTables T;
  return T;
}

const TClassRegistration<GelloLexClass> kLexClass("GelloLexClass");
const TClassRegistration<GelloYaccClass> kYaccClass("GelloYaccClass");

// Compares identity, not conformance: a type derived from Integer is not Is(t, GelloIntegerType),
// though Numeric may still accept it. A null type never matches, so callers can test an untyped
// symbol directly.
bool Is(const Ref<IGelloType>& t, const Ref<IGelloType>& well) { return t && t.get() == well.get(); }
bool Numeric(const Ref<IGelloType>& t) { return t && t->IsNumeric(); }
// Null covers three cases: no type at all, a type that is not a collection, and a collection whose
// element type is unknown. Because CheckConforms skips null types, an unknown element type passes
// the element checks.
Ref<IGelloType> ElementOf(const Ref<IGelloType>& t) {
  return t && t->IsCollectionType() && t->HasElementType() ? t->GetElementType() : nullptr;
}
// Nil when the type has no such property (FindProperty raises).
Ref<IGelloProperty> PropertyOf(const Ref<IGelloType>& t, const std::string& name) {
  return t && t->HasProperty(name) ? t->FindProperty(name) : nullptr;
}

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The conversion becomes a node in the tree and is applied to the operand's value when the program
// runs, so it works for variables and calls as well as literals.
Ref<IGelloExpression> ToReal(const Ref<IGelloExpression>& e) {
  return Ref<IGelloExpression>(new TGelloToReal(e, GelloRealType));
}

// Gives a single argument and an argument list the same shape. An existing list is returned as it
// is, not copied, so adding to the result also changes the list held by the symbol. A symbol with
// neither gives an empty list.
Ref<IGelloExpressionList> ListOf(TGelloStackElement* s) {
  if (s->ExpressionList) return s->ExpressionList;
  Ref<IGelloExpressionList> l(new TGelloExpressionList());
  if (s->Expression) l->Add(s->Expression);
  return l;
}

IGelloMethodCall* AsCall(const Ref<IGelloExpression>& e) { return e ? dynamic_cast<IGelloMethodCall*>(e.get()) : nullptr; }

// With null args the call is only half built: it knows its target type and name, but has no result
// type yet. Name and Member create it that way, and Call later picks the overload and fills in the
// rest.
Ref<IGelloExpression> NewCall(const Ref<IGelloExpression>& target, const Ref<IGelloType>& targetType,
                              const Ref<IGelloMethod>& method, const std::string& name,
                              const Ref<IGelloExpressionList>& args) {
  auto* c = new TGelloMethodCall(target, method, args);
  Ref<IGelloExpression> r(c);
  c->SetMethodName(name);
  c->SetTargetType(targetType);
  if (args && method) c->SetResultType(method->GetResultType());
  return r;
}

}  // namespace

std::string GelloTokenName(int32_t token) {
  if (token >= kGelloID && token <= kGelloLastToken) return kTokenNames[token - kGelloID];
  if (token == -1) return "eof";
  if (token == -2) return "%error";
  return "Token Not Found";
}

// Decodes in one pass from left to right and never scans its own output again. For example,
// a&quot;b becomes a"b, while a sequence it does not know, such as &amp;, is copied unchanged.
// Matching is case-sensitive.
std::string DecodeGelloString(const std::string& text) {
  std::string r;
  r.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // When & is the last character, i + 1 equals the size, which compare accepts as an empty
      // tail; it then simply does not match.
      if (text.compare(i + 1, 3, "nl;") == 0) {
        r += "\r\n";
        // Skips three characters here and the loop's own increment skips the fourth, which
        // together cover the four characters of &nl; in the source.
        i += 3;
        continue;
      }
      if (text.compare(i + 1, 5, "quot;") == 0) {
        r += '"';
        i += 5;
        continue;
      }
      if (text.compare(i + 1, 5, "apos;") == 0) {
        r += '\'';
        i += 5;
        continue;
      }
    }
    r += text[i];
  }
  return r;
}

// A comment that is still open at the end of its match is raised here with its position, before
// the parser could take the token as part of the grammar.
SSLexLexemeRef TGelloLex::CreateLexeme(int32_t token) {
  if (token == kGelloUnclosedComment) {
    SSLexLexemeRef l = SSLexX::CreateLexeme(token);
    SSRaise(kSSErrInvalidToken, l->Line(), l->Offset(), l->Text());
  }
  return SSLexX::CreateLexeme(token);
}

// ---- TGelloYacc ----

TGelloYacc::TGelloYacc() : scope_(new TGelloScope()) {}
TGelloYacc::~TGelloYacc() = default;

// Created on first use and then kept, so every caller shares one environment and may call this at
// any point.
TGelloEnvironment* TGelloYacc::Environment() {
  if (!environment_) environment_ = MakeRef<TGelloEnvironment>();
  return environment_.get();
}
Ref<IGello> TGelloYacc::GetEnvironment() { return Ref<IGello>(Environment()); }

Ref<IGelloVariable> TGelloYacc::FindVariable(const std::string& name) { return Environment()->FindVariable(name); }
Ref<IGelloVariable> TGelloYacc::GetLocal(const std::string& name) { return Environment()->GetLocal(name); }
void TGelloYacc::AddVariable(const std::string& name, const Ref<IGelloVariable>& v) {
  Environment()->AddVariable(name, v);
}
void TGelloYacc::DeclareVariable(const std::string& name, const Ref<IGelloVariable>& v) {
  Environment()->DeclareVariable(name, v);
}

// Opens a variable scope in the environment and a type scope here as a pair. The depth limit is
// tested before either one changes, so a refusal leaves both at the same level.
void TGelloYacc::PushScope() {
  if (scopeDepth_ >= kGelloMaxNesting) NestingError(Lookahead());
  ++scopeDepth_;
  Environment()->PushScope();
  Ref<IGelloScope> inner(new TGelloScope());
  inner->SetOuter(scope_);
  scope_ = inner;
}

// The outermost type scope has no outer one and stays in place, so scope_ is never null and the
// depth never drops below zero.
void TGelloYacc::PopScope() {
  if (Ref<IGelloScope> outer = scope_->GetOuter()) {
    scope_ = outer;
    --scopeDepth_;
  }
  Environment()->PopScope();
}

Ref<ISymbolTable> TGelloYacc::GetTypes() { return scope_->GetTypes(); }
bool TGelloYacc::IsTypeDeclared(const std::string& name) { return GetTypes()->Contains(name); }

// A type declared in the text takes precedence over a registered one of the same name. The result
// is null when neither exists, and the caller has to report that.
Ref<IGelloType> TGelloYacc::LookupType(const std::string& name) {
  if (Ref<ISymbol> s = GetTypes()->Find(name)) return Supports<IGelloType>(s);
  Ref<IGelloRegistry> r = GetGelloRegistry();
  return r->IsRegistered(name) ? r->FindType(name) : nullptr;
}

Ref<IGelloType> TGelloYacc::CreateType(const std::string& name) {
  Ref<IGelloType> t(new TGelloType(name, nullptr, gkPlain, nullptr, nullptr));
  GetTypes()->Add(t);
  return t;
}

// The new type keeps the element type of its base, so a name derived from a collection type still
// knows what it contains. The name is set before the type enters the table, which is searched by
// name.
Ref<IGelloType> TGelloYacc::DeriveType(const std::string& name, const Ref<IGelloType>& base) {
  Ref<IGelloType> t(new TGelloType(base, ElementOf(base)));
  t->SetName(name);
  GetTypes()->Add(t);
  return t;
}

Ref<IGelloType> TGelloYacc::CreateTempType(const Ref<IGelloType>& base, const Ref<IGelloType>& element) {
  return CreateTempGelloType(base, element);
}

void TGelloYacc::CheckConforms(const Ref<IGelloType>& a, const Ref<IGelloType>& b, SSYaccStackElement* at) {
  if (!a || !b) return;  // an untyped side (a void call) is not checked
  if (!a->ConformsTo(b)) Error("incompatible types " + a->GetDisplayName() + " " + b->GetDisplayName(), at);
}

// Unlike CheckConforms, this uses both types without testing them, so the caller must pass two
// non-null ones.
void TGelloYacc::CheckElements(uint8_t kind, const Ref<IGelloType>& a, const Ref<IGelloType>& b,
                               SSYaccStackElement* at) {
  if (!a->ConformsToNested(b, kind))
    Error("incompatible element types " + a->GetDisplayName() + " " + b->GetDisplayName(), at);
}

void TGelloYacc::NestingError(SSLexLexeme* lexeme) {
  Error("expression is nested too deeply (more than " + std::to_string(kGelloMaxNesting) + " levels)", lexeme);
}

// Tells the callback first, because the throw ends the parse. Without a lexeme there is no
// position to give and only the exception carries the message. It never returns, and callers rely
// on that when they use a pointer right after testing it.
void TGelloYacc::Error(const std::string& message, SSLexLexeme* lexeme) {
  if (lexeme && OnError) OnError(*lexeme);
  throw EGelloError(message);
}

// A text that failed midway leaves its scopes open, so this walks back to the outermost one and
// sets the depth to match. Clearing the type table there means that types declared by one text are
// unknown to the next.
void TGelloYacc::Reset() {
  SSYaccX::Reset();
  Environment()->Reset();
  while (Ref<IGelloScope> outer = scope_->GetOuter()) scope_ = outer;
  scopeDepth_ = 0;
  GetTypes()->Clear();
}

SSYaccStackElementRef TGelloYacc::CreateStackElement() { return SSYaccStackElementRef(new TGelloStackElement()); }

// ---- the reduce actions ----

SSYaccStackElementRef GelloYaccClass::Reduce(int32_t production, int32_t length) {
  auto* e = static_cast<TGelloStackElement*>(CurrentElement());
  // The symbol starts as a copy of its leftmost item, so an action only sets what differs. Name,
  // Count, variables and lists are not copied here, which is why several productions carry them
  // over by hand. An empty production has nothing to copy.
  if (length > 0) {
    TGelloStackElement* first = Item(0);
    e->Type = first->Type;
    e->Expression = first->Expression;
    e->Statement = first->Statement;
    e->Block = first->Block;
  }
  // Lists grow without nesting; every other production adds a level.
  int32_t depth = 0;
  for (int32_t k = 0; k < length; ++k) depth = std::max(depth, Item(k)->Depth);
  // With items of depth 3 and 5, a listed production gets 5 and another one gets 6. Without the
  // exemption, a long flat list of statements or arguments would reach kGelloMaxNesting by its
  // length alone.
  const bool list = production == 7 || production == 123 || production == 130 || production == 136 ||
                    production == 147 || production == 164 || production == 183 || production == 31 ||
                    production == 35;
  e->Depth = list ? depth : depth + 1;
  // Tested before the action and outside the try block, so this error is reported once and no
  // further node is built on a tree that is already too deep.
  if (e->Depth > kGelloMaxNesting) NestingError(length > 0 ? Item(0)->Lexeme() : nullptr);
  // Whatever an action throws, including the plain runtime_error for a bad number, leaves here as
  // an EGelloError, so callers have one exception type to expect from an action.
  try {
    Action(production, e);
  } catch (const std::exception& x) {
    // Reported once more at the start of the production being reduced.
    const std::string message = x.what();
    Error(message, length > 0 ? Item(0)->Lexeme() : nullptr);
  }
  return SSYaccStackElementRef(e);
}

// A method name without its argument list is a call expression whose symbol has no Type. This
// rejects it at the places where a finished value is needed.
void GelloYaccClass::MethodCallCheck(TGelloStackElement* s) {
  if (AsCall(s->Expression) && !s->Type) Error("Method calls must have ( ... )", s);
}

// Serves two declaration forms that share one layout: item 1 is the name, item 2 the optional type
// and item 4 the value. The result is a statement that assigns to the variable when it runs, so
// nothing is evaluated here.
void GelloYaccClass::LetOrContext(TGelloStackElement* e, bool let) {
  TGelloStackElement* value = Item(4);
  if (!value->Expression) Error("expression is undefined", value);
  const std::string name = Item(1)->Lexeme()->Text();
  Ref<IGelloVariable> existing = GetLocal(name);
  // A local variable of kind 0 may not be declared again. One of another kind is accepted and
  // reused below, as long as its type fits.
  if (existing && existing->GetKind() == 0) Error("variable has already been assigned.", Item(1));
  Ref<IGelloType> declared = Item(2)->Type;
  Ref<IGelloExpression> expression = value->Expression;
  if (declared) {
    // Only the let form widens: declaring a Real with an Integer value wraps the value in a
    // conversion. The other form, and all other type pairs, have to pass the conformance check.
    if (let && Is(declared, GelloRealType) && Is(value->Type, GelloIntegerType))
      expression = ToReal(expression);
    else
      CheckConforms(declared, value->Type, Item(2));
  } else {
    declared = value->Type;
  }
  Ref<IGelloVariable> variable;
  if (existing) {
    // The existing variable object is kept, so nodes that already refer to it see the value
    // assigned by the new statement.
    CheckConforms(existing->GetType(), declared, Item(2));
    variable = existing;
  } else {
    variable = Ref<IGelloVariable>(new TGelloVariable(declared, GetGelloGlobals()->Null()));
  }
  AddVariable(name, variable);
  e->Statement = Ref<IGelloStatement>(new TGelloLetStatement(Item(0)->Lexeme()->Line(), variable, expression));
  e->Type = declared;
}

// Resolves a bare name in two steps: first as a variable, then as a member of the current element
// of the enclosing query. Inside a select over elements with a property age, the name age alone
// therefore means that property, unless a variable called age exists.
void GelloYaccClass::Name(TGelloStackElement* e) {
  const std::string name = e->Lexeme()->Text();
  if (Ref<IGelloVariable> v = FindVariable(name)) {
    if (v->GetKind() == 2) Error("variable is output only", e);
    e->Expression = Ref<IGelloExpression>(new TGelloLoadVar(v));
    e->Type = v->GetType();
    return;
  }
  // Clears the type copied from the leftmost item. If the name turns out to be a method, the
  // missing type marks the call as still waiting for its arguments.
  e->Type = nullptr;
  const std::string undefined = "variable is undefined. \"" + name + "\"";
  Ref<IGelloVariable> it = FindVariable("$iterator$");
  if (!it) Error(undefined, e);
  Ref<IGelloType> t = it->GetType();
  if (!t) Error(undefined, e);
  Ref<IGelloExpression> load(new TGelloLoadVar(it));
  // Tuple parts are read by name through their own node and have no methods, so tuples are handled
  // before the method and property lookup.
  if (t->GetKind() == gkTuple) {
    Ref<IGelloProperty> p = PropertyOf(t, name);
    if (!p) Error(undefined, e);
    e->Expression = Ref<IGelloExpression>(new TGelloTupleRef(load, p->GetType(), name));
    e->Type = p->GetType();
  } else if (t->HasMethod(name)) {
    e->Expression = NewCall(load, t, t->FindMethod(name), name, nullptr);
  } else if (Ref<IGelloProperty> p = PropertyOf(t, name)) {
    e->Expression = Ref<IGelloExpression>(new TGelloPropertyRef(load, p));
    e->Type = p->GetType();
  } else {
    Error(undefined, e);
  }
}

// Resolves target.name in a fixed order: tuple part, method, property, and last a property of the
// collection's elements. A method therefore hides a property of the same name.
void GelloYaccClass::Member(TGelloStackElement* e) {
  TGelloStackElement* target = Item(0);
  TGelloStackElement* member = Item(2);
  // The target must be a finished value, so a method name without parentheses cannot be followed
  // by another dot.
  MethodCallCheck(target);
  const std::string name = member->Lexeme()->Text();
  const char* notMember = "not a method or property of class";
  if (target->Type && target->Type->GetKind() == gkTuple) {
    Ref<IGelloProperty> p = PropertyOf(target->Type, name);
    if (!p) Error(notMember, member);
    e->Expression = Ref<IGelloExpression>(new TGelloTupleRef(target->Expression, p->GetType(), name));
    e->Type = p->GetType();
    return;
  }
  // The type stored in the node is preferred to the one on the symbol, which serves only as a
  // fallback when the node has none.
  Ref<IGelloType> t = target->Expression ? target->Expression->GetResultType() : nullptr;
  if (!t) t = target->Type;
  if (!t) Error(notMember, member);
  if (t->HasMethod(name)) {
    e->Expression = NewCall(target->Expression, t, t->FindMethod(name), name, nullptr);
    // Left without a type on purpose, so that Call accepts it and MethodCallCheck rejects it if no
    // argument list follows.
    e->Type = nullptr;
  } else if (Ref<IGelloProperty> p = PropertyOf(t, name)) {
    e->Expression = Ref<IGelloExpression>(new TGelloPropertyRef(target->Expression, p));
    e->Type = p->GetType();
  } else if (Ref<IGelloProperty> ep = PropertyOf(ElementOf(t), name)) {
    // A property of the elements turns into an implicit collect. If s is a Set whose elements have
    // a String property p, s.p loads p from each element through a hidden variable and has the
    // type Bag of String.
    Ref<IGelloType> et = ElementOf(t);
    Ref<IGelloVariable> v(new TGelloVariable(et, nullptr));
    Ref<IGelloExpression> body(new TGelloPropertyRef(Ref<IGelloExpression>(new TGelloLoadVar(v)), ep));
    Ref<IGelloType> type = CreateTempType(GelloBagType, ep->GetType());
    e->Expression = Ref<IGelloExpression>(new TGelloCollectQuery(target->Expression, v, body, type));
    e->Type = type;
  } else {
    Error(notMember, member);
  }
}

// Completes the half-built call from Name or Member by choosing an overload. The candidates are
// tried in the order FindMethods returns them and the first fit wins, so a closer match further on
// is not considered.
void GelloYaccClass::Call(TGelloStackElement* e) {
  TGelloStackElement* callee = Item(0);
  IGelloMethodCall* call = AsCall(callee->Expression);
  if (!call) Error("element is not a method.", callee);
  // A callee that already has a type got its arguments earlier, so a second list such as f(1)(2)
  // is refused when f returns a typed value.
  if (callee->Type) Error("Can't provide more than one parameter list !!!", callee);
  Ref<IGelloExpressionList> args = Item(2)->ExpressionList;
  if (!args) args = Ref<IGelloExpressionList>(new TGelloExpressionList());
  Ref<IGelloType> target = call->GetTargetType();
  Ref<ISymbolList> methods = target ? target->FindMethods(call->GetMethodName()) : nullptr;
  for (int32_t i = 0; methods && i < methods->Count(); ++i) {
    Ref<IGelloMethod> m = Supports<IGelloMethod>(methods->GetItem(i));
    if (!m || m->ParamCount() != args->Count()) continue;
    Ref<ISymbolList> params = m->GetParams();
    bool fits = true;
    for (int32_t k = 0; fits && k < args->Count(); ++k) {
      Ref<IGelloVar> p = params ? Supports<IGelloVar>(params->GetItem(k)) : nullptr;
      Ref<IGelloType> at = args->GetItem(k)->GetResultType();
      // An argument or parameter without a known type counts as a fit. Only two known types that
      // do not conform rule a candidate out.
      if (p && p->GetType() && at && !at->ConformsTo(p->GetType())) fits = false;
    }
    if (!fits) continue;
    call->SetMethod(m);
    call->SetArguments(args);
    call->SetResultType(m->GetResultType());
    e->Type = m->GetResultType();
    return;
  }
  Error("Parameter list does not match method definition(s)", callee);
}

// Picks the node from the operand types, in this order: Any, two numbers, two strings for plus,
// and finally a method of the left operand's type named after the operator. The order matters,
// since each branch assumes that the ones above did not apply.
void GelloYaccClass::Arithmetic(TGelloStackElement* e, const char* method, bool divide) {
  TGelloStackElement* l = Item(0);
  TGelloStackElement* r = Item(2);
  Ref<IGelloExpression> le = l->Expression, re = r->Expression;
  Ref<IGelloType> lt = l->Type, rt = r->Type;
  // Captures the operands by reference, so it must be called after the conversions below; it then
  // builds the node from the widened operands.
  auto node = [&](const Ref<IGelloType>& type) -> Ref<IGelloExpression> {
    const std::string m = method;
    if (m == "plus") return Ref<IGelloExpression>(new TGelloGenericAdd(le, re, type));
    if (m == "minus") return Ref<IGelloExpression>(new TGelloGenericSub(le, re, type));
    if (m == "multiply") return Ref<IGelloExpression>(new TGelloGenericMul(le, re, type));
    return Ref<IGelloExpression>(new TGelloGenericDiv(le, re, type));
  };
  // One operand of type Any is enough to make the whole result Any, which leaves the choice of the
  // operation to run time.
  if (Is(lt, GelloAnyType) || Is(rt, GelloAnyType)) {
    e->Expression = node(GelloAnyType);
    e->Type = GelloAnyType;
  } else if (Numeric(lt) && Numeric(rt)) {
    // Division converts each Integer operand, so 7 / 2 is typed Real and not Integer. The other
    // operators widen only mixed pairs: 1 + 2 stays Integer, while 1 + 2.5 converts the 1 and
    // becomes Real.
    if (divide) {
      if (Is(lt, GelloIntegerType)) le = ToReal(le), lt = GelloRealType;
      if (Is(rt, GelloIntegerType)) re = ToReal(re), rt = GelloRealType;
    } else if (Is(lt, GelloIntegerType) && Is(rt, GelloRealType)) {
      le = ToReal(le), lt = GelloRealType;
    } else if (Is(lt, GelloRealType) && Is(rt, GelloIntegerType)) {
      re = ToReal(re), rt = GelloRealType;
    }
    e->Expression = node(lt);
    e->Type = lt;
  } else if (method[0] == 'p' && Is(lt, GelloStringType) && Is(rt, GelloStringType)) {
    // Among the operator names passed in, only plus begins with p, so the first letter is enough
    // to limit concatenation to that operator.
    Ref<IGelloMethod> m;
    if (!lt->FindMethodForArg("concat", rt, m)) Error("operands must be numeric", Item(1));
    e->Expression = NewCall(le, lt, m, "concat", Ref<IGelloExpressionList>(new TGelloExpressionList({re})));
    e->Type = GelloStringType;
  } else {
    Ref<IGelloMethod> m;
    // The right operand's type takes part in the lookup, so a type can define the operator for
    // some operands only. An untyped left operand is refused before the lookup.
    if (!lt || !lt->FindMethodForArg(method, rt, m)) Error("operands must be numeric", Item(1));
    e->Expression = NewCall(le, lt, m, method, Ref<IGelloExpressionList>(new TGelloExpressionList({re})));
    e->Type = m->GetResultType();
  }
}

// The result is Boolean for all six operators. A mixed Integer and Real pair is brought to Real
// first, so that 1 = 1.0 compares two values of the same type.
void GelloYaccClass::Comparison(TGelloStackElement* e, int32_t production) {
  TGelloStackElement* l = Item(0);
  TGelloStackElement* r = Item(2);
  Ref<IGelloExpression> le = l->Expression, re = r->Expression;
  if (Is(l->Type, GelloIntegerType) && Is(r->Type, GelloRealType)) le = ToReal(le);
  if (Is(l->Type, GelloRealType) && Is(r->Type, GelloIntegerType)) re = ToReal(re);
  // Two numeric types need no further check. Other pairs must conform, and an untyped side passes,
  // because CheckConforms skips it.
  if (!(Numeric(l->Type) && Numeric(r->Type))) CheckConforms(l->Type, r->Type, Item(1));
  const Ref<IGelloType>& b = GelloBooleanType;
  switch (production) {
    case 44: e->Expression = Ref<IGelloExpression>(new TGelloEq(le, re, b)); break;
    case 45: e->Expression = Ref<IGelloExpression>(new TGelloNe(le, re, b)); break;
    case 46: e->Expression = Ref<IGelloExpression>(new TGelloLt(le, re, b)); break;
    case 47: e->Expression = Ref<IGelloExpression>(new TGelloGt(le, re, b)); break;
    case 48: e->Expression = Ref<IGelloExpression>(new TGelloLe(le, re, b)); break;
    default: e->Expression = Ref<IGelloExpression>(new TGelloGe(le, re, b)); break;
  }
  e->Type = b;
}

// Builds the query whose scope was opened when production 89 reduced the source collection. head
// carries the operation name, the source and its type; body is the expression evaluated with the
// iterator variable.
void GelloYaccClass::Query(TGelloStackElement* e, TGelloStackElement* head, TGelloStackElement* body,
                           const Ref<IGelloVariable>& iterator, bool named) {
  // The name is the text as written, and it is compared without regard to case, so Select and
  // select mean the same query.
  const std::string& op = head->Name;
  Ref<IGelloExpression> s = head->Expression, b = body->Expression;
  Ref<IGelloType> st = head->Type;
  auto boolBody = [&] {
    if (!Is(body->Type, GelloBooleanType)) Error("Conditional expression expected.", body);
  };
  if (SameText(op, "select") || SameText(op, "reject")) {
    boolBody();
    if (SameText(op, "select"))
      e->Expression = Ref<IGelloExpression>(new TGelloSelectQuery(s, iterator, b, st));
    else
      e->Expression = Ref<IGelloExpression>(new TGelloRejectQuery(s, iterator, b, st));
    e->Type = st;
  } else if (SameText(op, "collect")) {
    // The result is a Bag whatever the source was, with the body's type as element type:
    // collecting a String property from a Sequence gives a Bag of String.
    Ref<IGelloType> t = CreateTempType(GelloBagType, body->Type);
    e->Expression = Ref<IGelloExpression>(new TGelloCollectQuery(s, iterator, b, t));
    e->Type = t;
  } else if (SameText(op, "forAll") || SameText(op, "exists")) {
    boolBody();
    if (SameText(op, "forAll"))
      e->Expression = Ref<IGelloExpression>(new TGelloForAllQuery(s, iterator, b, GelloBooleanType));
    else
      e->Expression = Ref<IGelloExpression>(new TGelloExistsQuery(s, iterator, b, GelloBooleanType));
    e->Type = GelloBooleanType;
  } else {  // flatten
    if (named) Error("flatten not allowed with iterator", body);
    e->Expression = Ref<IGelloExpression>(new TGelloFlattenQuery(s, iterator, b, st));
    e->Type = st;
    CheckConforms(e->Type, body->Type, body);
  }
  // Closes the scope of production 89. An error above skips this step, and the next Reset then
  // unwinds the scope.
  PopScope();
}

// Handles the operations written after an arrow that are not queries. The symbol already has the
// source's type from the default copy, so cases that return a collection like the source leave
// Type alone, and the others set it.
void GelloYaccClass::ArrowOperation(TGelloStackElement* e, int32_t production) {
  TGelloStackElement* src = Item(0);
  TGelloStackElement* keyword = Item(1);
  Ref<IGelloExpression> s = src->Expression;
  Ref<IGelloType> st = src->Type, et = ElementOf(st);
  using X = Ref<IGelloExpression>;
  // Fetched only when called, because operations such as production 102 take no argument and never
  // touch item 3.
  auto arg = [&] { return Item(3); };
  auto integerArg = [&] {
    if (!Is(arg()->Type, GelloIntegerType)) Error("parameter must be integer", arg());
  };
  auto numericElements = [&](const char* message) {
    if (!Numeric(et)) Error(message, src);
  };
  switch (production) {
    case 97: {  // one collection, every element of which is included
      Ref<IGelloExpressionList> values = ListOf(arg());
      // Exactly one argument is expected and it must itself be a collection. Values listed one by
      // one are rejected here, not gathered into a collection.
      if (values->Count() != 1) Error("Parameter list does not match method definition(s)", arg());
      Ref<IGelloType> ct = arg()->Type;
      if (!ct || !ct->IsCollectionType()) Error("not a collection", arg());
      if (Ref<IGelloType> cet = ElementOf(ct)) CheckConforms(et, cet, arg());
      e->Expression = X(new TGelloIncludesAll(s, values->GetItem(0), GelloBooleanType));
      e->Type = GelloBooleanType;
      break;
    }
    case 98:
      e->Expression = X(new TGelloSortBy(s, src->IteratorVariable, ListOf(arg())));
      // Falls back to the source's type when the node reports no result type of its own.
      e->Type = e->Expression->GetResultType() ? e->Expression->GetResultType() : st;
      break;
    case 99:
      integerArg();
      e->Expression = X(new TGelloFirstN(s, arg()->Expression, st));
      break;
    case 100:
      integerArg();
      e->Expression = X(new TGelloLastN(s, arg()->Expression, st));
      break;
    case 101:
      integerArg();
      e->Expression = X(new TGelloElemAt(s, arg()->Expression, et));
      e->Type = et;
      break;
    case 102: e->Expression = X(new TGelloCollectionSize(s, GelloIntegerType)), e->Type = GelloIntegerType; break;
    case 103: e->Expression = X(new TGelloIsEmpty(s, GelloBooleanType)), e->Type = GelloBooleanType; break;
    case 104: e->Expression = X(new TGelloNotEmpty(s, GelloBooleanType)), e->Type = GelloBooleanType; break;
    case 105:
      numericElements("Element types must be numeric.");
      e->Expression = X(new TGelloSum(s, et)), e->Type = et;
      break;
    case 106:
      if (!st || st->GetKind() != gkSequence) Error("collection must be Sequence", src);
      e->Expression = X(new TGelloReverse(s, st));
      break;
    case 107: e->Expression = X(new TGelloMin(s, et)), e->Type = et; break;
    case 108: e->Expression = X(new TGelloMax(s, et)), e->Type = et; break;
    case 109: e->Expression = X(new TGelloFirst(s, et)), e->Type = et; break;
    case 110: e->Expression = X(new TGelloLast(s, et)), e->Type = et; break;
    case 111:
    case 112:
    case 113:
      numericElements("Element type must be numeric");
      if (production == 111) e->Expression = X(new TGelloAverage(s, et));
      else if (production == 112) e->Expression = X(new TGelloStDev(s, et));
      else e->Expression = X(new TGelloVariance(s, et));
      e->Type = et;
      break;
    case 114:
    case 115:
    case 116:
    case 117: {
      // Counting, testing for, adding or removing a value makes sense only for a value of the
      // element type, so these four share one check. Adding and removing keep the source's type.
      CheckConforms(et, arg()->Type, arg());
      X x = arg()->Expression;
      if (production == 114) e->Expression = X(new TGelloCount(s, x, GelloIntegerType)), e->Type = GelloIntegerType;
      if (production == 115) e->Expression = X(new TGelloIncludes(s, x, GelloBooleanType)), e->Type = GelloBooleanType;
      if (production == 116) e->Expression = X(new TGelloIncluding(s, x, st));
      if (production == 117) e->Expression = X(new TGelloExcluding(s, x, st));
      break;
    }
    case 118:
    case 119: {
      Ref<IGelloType> ct = arg()->Type;
      // Zero stands in for a missing type, and the checks below then end in an error, not in the
      // use of a null type.
      const uint8_t a = st ? st->GetKind() : 0, b = ct ? ct->GetKind() : 0;
      auto setOrBag = [](uint8_t k) { return k == gkSet || k == gkBag; };
      X c = arg()->Expression;
      // An intersection is typed as Set even for two Bags. A union keeps the type of two Sets or
      // two Sequences, while a Set with a Bag, or two Bags, gives a Bag. A Sequence cannot be
      // joined with the other kinds.
      if (production == 118) {
        if (!setOrBag(a) || !setOrBag(b)) Error("collection types must be Set or Bag", keyword);
        CheckConforms(et, ElementOf(ct), keyword);
        e->Expression = X(new TGelloIntersection(s, c, GelloSetType)), e->Type = GelloSetType;
      } else if (a == gkSet && b == gkSet) {
        CheckConforms(et, ElementOf(ct), keyword);
        e->Expression = X(new TGelloSetUnion(s, c, st));
      } else if (setOrBag(a) && setOrBag(b)) {
        CheckConforms(et, ElementOf(ct), keyword);
        e->Expression = X(new TGelloBagUnion(s, c, GelloBagType)), e->Type = GelloBagType;
      } else if (a == gkSequence && b == gkSequence) {
        CheckConforms(et, ElementOf(ct), keyword);
        e->Expression = X(new TGelloSequenceUnion(s, c, st));
      } else {
        Error("collection types are incompatible", keyword);
      }
      break;
    }
    default:  // 120: accepted; the symbol keeps the source's expression and type
      break;
  }
  // Runs for each operation, including production 120, because the scope was opened with the
  // source collection and not with the operation.
  PopScope();
}

// The case labels are production numbers of the loaded parse table, and Item(n) counts from zero
// within the production. A change to the grammar therefore has to be matched here, both in the
// labels and in the item positions.
void GelloYaccClass::Action(int32_t production, TGelloStackElement* e) {
  using X = Ref<IGelloExpression>;
  const Ref<IGelloType>& boolean = GelloBooleanType;
  switch (production) {
    case 1:
      program_ = Item(1)->Block;
      break;
    case 3:
      e->Expression = Item(1)->Expression;
      e->Type = Item(1)->Type;
      e->Statement = Item(1)->Statement;
      e->Block = Item(1)->Block;
      break;
    case 4:
      // Paired with production 5, which closes the scope again. Variables declared in between
      // belong to this inner level.
      PushScope();
      break;
    case 5:
      PopScope();
      break;
    case 6:
      e->Expression = Item(1)->Expression;
      e->Type = Item(1)->Type;
      // A block that ends in an expression gets a conclude statement for it, so running the block
      // yields that value. The symbol also keeps the expression and its type for production 59 to
      // check.
      if (e->Expression)
        e->Block->Add(Ref<IGelloStatement>(new TGelloConcludeStatement(Item(1)->Lexeme()->Line(), e->Expression)));
      break;
    case 7:
      // The block is the one copied from item 0, so statements are added to the same object in
      // source order.
      e->Block->Add(Item(1)->Statement);
      break;
    case 8:
      // An empty production that starts a new block. It has no items, so the line number comes
      // from the lookahead, or is 0 when there is none.
      e->Block = Ref<IGelloStatements>(new TGelloStatements(Lookahead() ? Lookahead()->Line() : 0));
      e->Statement = e->Block;
      break;
    case 13:
    case 14:
      LetOrContext(e, production == 13);
      break;
    case 18:
    case 179: {
      Ref<IGelloType> kind = Item(0)->Type;
      // Builds a separate type for this kind and element pair, because setting the element type on
      // the shared Set, Bag or Sequence type would change it for all its users.
      e->Type = CreateTempType(kind, Item(2)->Type);
      e->Type->SetName(kind->GetName());
      break;
    }
    case 21: e->Type = GelloIntegerType; break;
    case 22: e->Type = GelloStringType; break;
    case 23: e->Type = GelloRealType; break;
    case 24: e->Type = GelloBooleanType; break;
    case 27: e->Type = GelloSetType; break;
    case 28: e->Type = GelloBagType; break;
    case 29: e->Type = GelloSequenceType; break;
    case 30:
      e->Type = Item(2)->Type;
      break;
    case 31:
      Item(0)->Type->AddPropertyOfType(Item(2)->Lexeme()->Text(), Item(2)->Type);
      break;
    case 32:
      e->Type = CreateTempType(GelloTupleType, nullptr);
      // The first part creates the tuple type and production 31 adds the remaining ones to that
      // same object.
      e->Type->AddPropertyOfType(Item(0)->Lexeme()->Text(), Item(0)->Type);
      break;
    case 33:
      e->Type = Item(2)->Type;
      break;
    case 34:
      e->Type = CreateTempType(GelloIntegerType, nullptr);
      e->Count = Item(2)->Count;
      break;
    case 35:
      // Counts the entries of the list: three entries give 1 in production 36, then 2 and 3 here.
      // Production 34 passes the total on with a type based on Integer.
      e->Count = Item(0)->Count + 1;
      break;
    case 36:
      e->Count = 1;
      break;
    case 38: {
      e->Type = LookupType(e->Lexeme()->Text());
      if (!e->Type) Error("Class not defined yet.", e);
      break;
    }
    case 41:
    case 42:
    case 43: {
      // Both sides must be exactly Boolean. An untyped or Any operand is rejected as well, because
      // Is compares identity.
      if (!Is(Item(0)->Type, boolean) || !Is(Item(2)->Type, boolean))
        Error("operands must be Boolean or Condition", Item(1));
      X l = Item(0)->Expression, r = Item(2)->Expression;
      if (production == 41) e->Expression = X(new TGelloAnd(l, r, boolean));
      if (production == 42) e->Expression = X(new TGelloOr(l, r, boolean));
      if (production == 43) e->Expression = X(new TGelloXor(l, r, boolean));
      e->Type = boolean;
      break;
    }
    case 44: case 45: case 46: case 47: case 48: case 49:
      Comparison(e, production);
      break;
    case 50: Arithmetic(e, "plus", false); break;
    case 51: Arithmetic(e, "minus", false); break;
    case 52: Arithmetic(e, "multiply", false); break;
    case 53: Arithmetic(e, "divide", true); break;
    case 54:
    case 55: {
      // Both operands must already be Integer. There is no conversion from Real, so 7.0 div 2 is
      // an error.
      if (!Is(Item(0)->Type, GelloIntegerType) || !Is(Item(2)->Type, GelloIntegerType))
        Error("operands must be Integer", Item(1));
      X l = Item(0)->Expression, r = Item(2)->Expression;
      e->Expression = production == 54 ? X(new TGelloIDiv(l, r, GelloIntegerType)) : X(new TGelloIMod(l, r, GelloIntegerType));
      e->Type = GelloIntegerType;
      break;
    }
    case 56: {
      TGelloStackElement* o = Item(1);
      if (Is(o->Type, GelloAnyType)) {
        e->Expression = X(new TGelloGenericNeg(o->Expression, GelloAnyType));
        e->Type = GelloAnyType;
      } else if (Numeric(o->Type)) {
        // Prefers the type recorded in the operand's node and uses the symbol's type only when the
        // node has none.
        Ref<IGelloType> t = o->Expression->GetResultType() ? o->Expression->GetResultType() : o->Type;
        e->Expression = X(new TGelloGenericNeg(o->Expression, t));
        e->Type = t;
      } else {
        Ref<IGelloMethod> m;
        // A null argument type asks for the form of minus that takes no argument, which tells
        // negation apart from subtraction.
        if (!o->Type || !o->Type->FindMethodForArg("minus", nullptr, m)) Error("operand must be numeric", o);
        e->Expression = NewCall(o->Expression, o->Type, m, "minus", Ref<IGelloExpressionList>(new TGelloExpressionList()));
        e->Type = m->GetResultType();
      }
      break;
    }
    case 57:
      if (!Is(Item(1)->Type, boolean)) Error("operand must be Boolean", Item(1));
      e->Expression = X(new TGelloNot(Item(1)->Expression, boolean));
      e->Type = boolean;
      break;
    case 59: {
      TGelloStackElement* c = Item(1);
      TGelloStackElement* b1 = Item(3);
      TGelloStackElement* b2 = Item(5);
      if (!Is(c->Type, boolean)) Error("if expression must be boolean", c);
      // The branch types are compared by identity and nothing is widened: an Integer branch and a
      // Real branch do not match. Two absent types are equal here, so the next test makes sure
      // that both branches yield a value.
      if (b1->Type.get() != b2->Type.get()) Error("conditional expression types must match", b1);
      if (!b1->Expression || !b2->Expression) Error("expression blocks must return a value", b1);
      Ref<IGelloStatement> s(new TGelloIfStatement(Item(0)->Lexeme()->Line(), c->Expression, b1->Block, b2->Block));
      // Wraps the if statement as an expression, so that a conditional can stand wherever a value
      // can. The statement and block are cleared to leave a pure value on the symbol.
      e->Expression = X(new TGelloExpressionBlock(s, b1->Type));
      e->Type = b1->Type;
      e->Statement = nullptr;
      e->Block = nullptr;
      break;
    }
    case 60:
    case 67:
    case 68:
      MethodCallCheck(e);
      break;
    case 61:
      e->Expression = Item(1)->Expression;
      e->Type = Item(1)->Type;
      break;
    case 63:
      Name(e);
      break;
    case 64:
      Member(e);
      break;
    case 65:
      if (!Is(Item(0)->Type, GelloStringType)) Error("string variable expected", Item(0));
      e->Expression = NewCall(Item(0)->Expression, GelloStringType, GelloStringType->FindMethod("size"), "size",
                              Ref<IGelloExpressionList>(new TGelloExpressionList()));
      // Sets the result type explicitly, so the node and the symbol agree on Integer whatever the
      // method itself declares.
      e->Expression->SetResultType(GelloIntegerType);
      e->Type = GelloIntegerType;
      break;
    case 66:
      Call(e);
      break;
    case 69: {
      MethodCallCheck(Item(0));
      if (!Item(0)->Type || !Item(0)->Type->IsCollectionType()) Error("Variable must be a collection.", Item(0));
      if (!Is(Item(2)->Type, GelloIntegerType)) Error("Index must be of type integer.", Item(2));
      Ref<IGelloType> et = ElementOf(Item(0)->Type);
      // Indexing with brackets builds the same node as elemAt in production 101, so both forms
      // behave alike at run time.
      e->Expression = X(new TGelloElemAt(Item(0)->Expression, Item(2)->Expression, et));
      e->Type = et;
      break;
    }
    case 70:
    case 71:
    case 72: {
      X t = Item(0)->Expression;
      Ref<IGelloType> type = Item(4)->Type;
      if (production == 70) e->Expression = X(new TGelloIsTypeOf(t, type));
      if (production == 71) e->Expression = X(new TGelloAsType(t, type));
      if (production == 72) e->Expression = X(new TGelloHasInterface(t, type));
      e->Type = e->Expression->GetResultType();
      break;
    }
    case 73: {
      TGelloStackElement* head = Item(0);
      TGelloStackElement* body = Item(1);
      // The value of the body becomes the next accumulator, so its type is checked against the
      // initial value's type, or against the accumulator's own type when that is unknown.
      CheckConforms(head->SecondExpression->GetResultType() ? head->SecondExpression->GetResultType()
                                                            : head->AccumulatorVariable->GetType(),
                    body->Type, body);
      e->Expression = X(new TGelloIterateQuery(head->Expression, head->IteratorVariable, head->AccumulatorVariable,
                                               head->SecondExpression, body->Expression));
      e->Type = e->Expression->GetResultType();
      PopScope();
      break;
    }
    case 74: {
      TGelloStackElement* src = Item(0);
      if (!src->Type || !src->Type->IsCollectionType()) Error("not a collection", src);
      // Iterate names its element, so $iterator$ is declared again without a variable and no
      // longer stands for the source's element.
      DeclareVariable("$iterator$", nullptr);
      Ref<IGelloType> et = ElementOf(src->Type);
      Ref<IGelloVariable> element = Item(3)->IteratorVariable;
      if (Ref<IGelloType> t1 = Item(4)->Type) {
        // Productions 77 and 78 declared both variables before their types were known. The types
        // are filled in here on the same objects: the written type if there is one, otherwise the
        // element type or the initial value's type.
        CheckConforms(t1, et, Item(3));
        element->SetType(t1);
      } else {
        element->SetType(et);
      }
      Ref<IGelloVariable> acc = Item(6)->IteratorVariable;
      TGelloStackElement* init = Item(9);
      if (Ref<IGelloType> t2 = Item(7)->Type) {
        CheckConforms(t2, init->Type, Item(7));
        acc->SetType(t2);
      } else {
        acc->SetType(init->Type);
      }
      e->IteratorVariable = element;
      e->AccumulatorVariable = acc;
      e->SecondExpression = init->Expression;
      break;
    }
    case 75:
      e->Type = Item(1)->Type;
      break;
    case 77:
    case 78: {
      const std::string name = e->Lexeme()->Text();
      // Refuses a name that already resolves to a variable, so an iterator cannot hide one that
      // the body might mean.
      if (FindVariable(name)) Error("variable already defined at this scope.", e);
      // Created without type or value; production 74 supplies the type, and it can do so because
      // the environment and this symbol share the object.
      e->IteratorVariable = Ref<IGelloVariable>(new TGelloVariable(nullptr, nullptr));
      DeclareVariable(name, e->IteratorVariable);
      break;
    }
    case 79:
      Query(e, Item(0), Item(2), Item(0)->IteratorVariable, false);
      break;
    case 80:
      Query(e, Item(0), Item(1), Item(0)->IteratorVariable, true);
      break;
    case 87: {
      TGelloStackElement* head = Item(0);
      Ref<IGelloType> et = ElementOf(head->Type);
      if (Item(3)->Type) CheckConforms(et, Item(3)->Type, Item(3));
      const std::string name = Item(2)->Lexeme()->Text();
      if (FindVariable(name)) Error("name already defined at this scope.", Item(2));
      // The iterator now has a name of its own, so the implicit one declared by production 89 is
      // replaced by an empty entry and bare names no longer resolve to element members.
      DeclareVariable("$iterator$", nullptr);
      e->IteratorVariable = Ref<IGelloVariable>(new TGelloVariable(et, nullptr));
      DeclareVariable(name, e->IteratorVariable);
      // Query chooses the operation by this name, and the default copy does not carry it over.
      e->Name = head->Name;
      break;
    }
    case 88:
      e->Name = Item(1)->Lexeme()->Text();
      e->IteratorVariable = Item(0)->IteratorVariable;
      break;
    case 89: {
      TGelloStackElement* src = Item(0);
      if (!src->Type || !src->Type->IsCollectionType()) Error("not a collection", src);
      // Opened here, before the argument is parsed, because names in the argument must already
      // resolve against the element. Query, ArrowOperation or production 73 closes it.
      PushScope();
      e->IteratorVariable = Ref<IGelloVariable>(new TGelloVariable(ElementOf(src->Type), nullptr));
      DeclareVariable("$iterator$", e->IteratorVariable);
      break;
    }
    case 90:
      // Error throws, so control does not run on into the case below.
      Error("query name not defined. (no user defined ones yet)", e);
    case 97: case 98: case 99: case 100: case 101: case 102: case 103: case 104: case 105: case 106:
    case 107: case 108: case 109: case 110: case 111: case 112: case 113: case 114: case 115: case 116:
    case 117: case 118: case 119: case 120:
      ArrowOperation(e, production);
      break;
    case 121:
      e->ExpressionList = ListOf(Item(0));
      break;
    case 122:
      e->ExpressionList = Ref<IGelloExpressionList>(new TGelloExpressionList());
      break;
    case 123:
      e->ExpressionList = ListOf(Item(0));
      // ListOf returns the list already held by item 0, so each further argument goes to the end
      // of one shared list.
      e->ExpressionList->Add(Item(2)->Expression);
      break;
    case 128: {
      Ref<IGelloType> kind = Item(0)->Type;
      Ref<IGelloExpressionList> items = Item(2)->ExpressionList;
      // The first item decides the element type, and each later item is checked against it, not
      // against its neighbour. If the first has no type, nothing is checked and the element type
      // stays unknown.
      Ref<IGelloType> first = items->GetItem(0)->GetResultType();
      for (int32_t i = 1; i < items->Count(); ++i) {
        Ref<IGelloType> t = items->GetItem(i)->GetResultType();
        if (t && first) CheckElements(kind->GetKind(), t, first, Item(3));
      }
      Ref<IGelloType> type = CreateTempType(kind, first);
      e->Expression = X(new TGelloCollectionBuilder(type, items));
      e->Type = type;
      break;
    }
    case 129:
      e->Expression = X(new TGelloCollectionBuilder(CreateTempType(Item(0)->Type, nullptr),
                                                    Ref<IGelloExpressionList>(new TGelloExpressionList())));
      e->Type = Item(0)->Type;
      break;
    case 130:
    case 136:
      e->ExpressionList = Item(0)->ExpressionList;
      e->ExpressionList->Add(Item(2)->Expression);
      break;
    case 131:
    case 137:
      e->ExpressionList = Ref<IGelloExpressionList>(new TGelloExpressionList({Item(0)->Expression}));
      break;
    case 134:
      if (!Is(Item(0)->Type, GelloIntegerType) || !Is(Item(2)->Type, GelloIntegerType))
        Error("collection ranges must be of integer type", Item(1));
      e->Expression = X(new TGelloCollectionRange(GelloIntegerType, Item(0)->Expression, Item(2)->Expression));
      // Typed as Integer and not as a collection, so that a range such as 1..5 can stand as an
      // item beside single Integer values.
      e->Type = GelloIntegerType;
      break;
    case 135: {
      Ref<IGelloType> type = CreateTempType(GelloTupleType, nullptr);
      Ref<IGelloExpressionList> parts = Item(2)->ExpressionList;
      for (int32_t i = 0; i < parts->Count(); ++i) {
        Ref<IGelloTupleElement> part = Supports<IGelloTupleElement>(parts->GetItem(i));
        // The builder's own message: the part names compare as the tuple's do.
        if (type->HasProperty(part->GetName()))
          Error("Duplicate Tuple Element \"" + part->GetName() + "\".", Item(2));
        type->AddPropertyOfType(part->GetName(), part->GetResultType());
      }
      e->Expression = X(new TGelloTupleBuilder(parts, type));
      e->Type = type;
      break;
    }
    case 138:
    case 139: {
      TGelloStackElement* value = Item(production == 138 ? 4 : 2);
      if (production == 138) CheckConforms(Item(2)->Type, value->Type, Item(1));
      e->Expression = X(new TGelloTupleElement(Item(0)->Lexeme()->Text(), value->Expression));
      // The result type is set on the node as well, because production 135 reads it from there
      // when it gives the tuple type its parts.
      e->Expression->SetResultType(value->Type);
      e->Type = value->Type;
      break;
    }
    case 140: {
      const std::string& text = e->Lexeme()->Text();
      int64_t v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // The whole text must be consumed and fit in 64 bits. 9223372036854775807 is accepted, while
      // 9223372036854775808 is reported as an error and does not wrap around.
      if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("'" + text + "' is not a valid integer value");
      e->Expression = X(new TGelloLiteral(Ref<IOCLAny>(NewOCLInteger(v))));
      e->Type = GelloIntegerType;
      break;
    }
    case 141: {
      const std::string& text = e->Lexeme()->Text();
      double v = 0;
      // from_chars ignores the locale, so the decimal separator is a point on each system. A value
      // outside the range of double is reported as an error.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc()) throw std::runtime_error("'" + text + "' is not a valid floating point value");
      e->Expression = X(new TGelloLiteral(Ref<IOCLAny>(new TOCLReal(v))));
      e->Type = GelloRealType;
      break;
    }
    case 142: {
      const std::string& text = e->Lexeme()->Text();
      // Drops the first and last characters, which are the delimiters, and then decodes: "a&nl;b"
      // becomes a, a line break and b.
      e->Expression = X(new TGelloLiteral(Ref<IOCLAny>(new TOCLString(DecodeGelloString(text.substr(1, text.size() - 2))))));
      e->Type = GelloStringType;
      break;
    }
    case 143:
    case 144:
    case 145: {
      // Boolean has three values here, and unknown is a literal of the same type as true and
      // false.
      const TOCLBool v = production == 143 ? TOCLBool::oclTrue : production == 144 ? TOCLBool::oclFalse : TOCLBool::oclUnknown;
      e->Expression = X(new TGelloLiteral(Ref<IOCLAny>(new TOCLBoolean(v))));
      e->Type = boolean;
      break;
    }
    case 153: {
      const std::string name = Item(1)->Lexeme()->Text();
      if (IsTypeDeclared(name)) Error("type name is already used. ", Item(1));
      Ref<IGelloType> t = Item(3)->Type;
      // A temporary type was built for this declaration, so it can take the name itself. A shared
      // type such as Integer gets a derived type instead, because renaming it would affect each
      // place that uses it.
      if (t->IsTemporary()) {
        t->SetName(name);
        GetTypes()->Add(t);
      } else {
        DeriveType(name, t);
      }
      break;
    }
    case 155:
    case 156: {
      const std::string name = Item(1)->Lexeme()->Text();
      if (IsTypeDeclared(name)) Error("class name is already used. ", Item(1));
      // class_ stays set for the member productions that follow, until the next class declaration
      // replaces it. Declaring the class before its members also lets a member refer to its own
      // class.
      if (production == 155) {
        class_ = CreateType(name);
      } else {
        Ref<IGelloType> base = LookupType(Item(3)->Lexeme()->Text());
        if (!base) Error("Class not defined.", Item(3));
        class_ = DeriveType(name, base);
      }
      break;
    }
    case 168:
      if (class_) class_->AddMethodWithParams(Item(1)->Name, Item(3)->ParameterList, Item(6)->Type, nullptr);
      break;
    case 169:
    case 170: {
      if (!class_) break;
      const std::string name = Item(1)->Lexeme()->Text();
      if (class_->HasProperty(name)) Error("property is already defined for this class.", Item(1));
      // The read method must already be part of the class, so its declaration has to come before
      // the property that uses it. Production 170 has no read method to check.
      if (production == 169 && !class_->HasMethod(Item(5)->Name)) Error("property read method is not defined.", Item(5));
      class_->AddProperty(name, Item(3)->Type, nullptr, nullptr);
      break;
    }
    case 171:
    case 172:
      e->Name = e->Lexeme()->Text();
      break;
    case 175:
      // Drops the type copied from item 0. Having no type is how a method without a result is
      // expressed.
      e->Type = nullptr;
      break;
    case 180:
      e->Type = LookupType(e->Lexeme()->Text());
      if (!e->Type) Error("gello type name not defined.", e);
      break;
    case 181:
      e->ParameterList = Item(0)->ParameterList;
      break;
    case 182:
      e->ParameterList = Ref<ISymbolList>(new TSymbolList());
      break;
    case 183:
      e->ParameterList = Item(0)->ParameterList;
      e->ParameterList->Add(Item(2)->Parameter);
      break;
    case 184:
      e->ParameterList = Ref<ISymbolList>(new TSymbolList());
      e->ParameterList->Add(Item(0)->Parameter);
      break;
    case 185:
      e->Parameter = Ref<IGelloVar>(new TGelloVar(Item(0)->Lexeme()->Text(), Item(2)->Type));
      break;
    default:  // the default copy is the whole action
      break;
  }
}

// ---- TGelloParser ----

TGelloParser::TGelloParser() {
  // Comes before the parser is created, since the reduce actions depend on the built-in types.
  RegisterGelloTypes();
  const TGelloTables& t = Tables();
  yacc_ = std::make_unique<GelloYaccClass>();
  yacc_->Create(nullptr, t.Yacc.get());
}

TGelloParser::~TGelloParser() {
  // Goes from user to used: the parser refers to the lexer and the lexer to the text consumer,
  // both through plain pointers.
  yacc_.reset();
  lex_.reset();
  consumer_.reset();
}

// Groups tokens into small numeric classes for the caller: 2 for identifiers, 5 for both number
// constants, 4 for strings, 3 for the token ranges listed below and 0 for the rest.
int32_t TGelloParser::GetTokenKind(int32_t token) {
  if (token == kGelloID) return 2;
  if (token == kGelloIntConstant || token == kGelloRealConstant) return 5;
  if (token == kGelloStrConstant) return 4;
  // These ranges are written as plain numbers tied to the grammar's token numbering, so check them
  // whenever tokens are added or moved.
  if ((token >= 84 && token <= 89) || (token >= 124 && token <= 130) || (token >= 133 && token <= 136) ||
      (token >= 138 && token <= 151))
    return 3;
  return 0;
}

// Replaces the lexer and its input for each text and keeps the parser with its environment. There
// is no false result: errors leave as exceptions. A successful parse only builds the program; the
// Run methods execute it.
bool TGelloParser::Parse(const std::string& text) {
  // The parser must let go of the old lexer before it is destroyed, and the lexer must be gone
  // before its consumer is replaced.
  yacc_->SetLex(nullptr);
  lex_.reset();
  consumer_ = std::make_unique<SSLexStringConsumer>(text, false);
  lex_ = std::make_unique<GelloLexClass>();
  lex_->Create(consumer_.get(), Tables().Lex.get());
  yacc_->SetLex(lex_.get());
  if (onToken_) {
    // The callback is copied into the lambda, so changing onToken_ during a parse does not affect
    // the lexer already at work.
    TParserTokenEvent ev = onToken_;
    lex_->OnToken = [ev](SSLexLexeme& l) { ev(l.Text(), l.Line(), l.Token(), l.Offset()); };
  }
  yacc_->OnError = [this](SSLexLexeme& l) {
    ParserDiagnostic("Parse Error: " + std::to_string(l.Token()),
                     "Line: " + std::to_string(l.Line()) + " Offset: " + std::to_string(l.Offset()) +
                         " Value: " + l.Text());
    if (onParseError_) onParseError_(l.Text(), l.Line(), l.Token(), l.Offset());
  };
  // Also clears what a failed earlier parse left behind, so it comes before any new variables are
  // declared.
  yacc_->Reset();
  BeforeParse();
  // The program changes only when a whole text reduces (production 1).
  yacc_->Parse();
  return true;
}

void TGelloParser::BeforeParse() {
  // Setup is repeated only after something it depends on has changed. Code that replaces the
  // model, data or parameters must clear prepared_, or the next parse would go on with the old
  // setup.
  if (prepared_) return;
  TGelloEnvironment* env = yacc_->Environment();
  // Data is loaded only when no model was given, so a model takes precedence over data set on the
  // same parser.
  if (!model_ && !data_.empty()) env->LoadObservations(data_);
  // A run against a Model uses the Model's library (a plain stand-in has none).
  if (model_)
    if (Ref<IOCLAny> lib = model_->GetLibrary()) lib_ = lib;
  prepared_ = true;
  env->Setup(parameters_, model_, lib_);
  if (variables_)
    for (int32_t i = 0; i < variables_->Count(); ++i) env->DeclareVariable(variables_->GetName(i), variables_->GetVariable(i));
}

// Calls ResetVariablesToNull before the program runs. The entry points that take variables or
// parameters from the caller use RunWithoutReset instead.
void TGelloParser::Run(Ref<IOCLAny>& result) {
  yacc_->Environment()->ResetVariablesToNull();
  RunWithoutReset(result);
}

void TGelloParser::RunWithoutReset(Ref<IOCLAny>& result) {
  // Cleared first, so a caller never sees the value of an earlier run when there is no program or
  // it sets no result.
  result = nullptr;
  if (Ref<IGelloStatements> program = yacc_->GetProgram()) program->Execute(result);
  yacc_->Environment()->SetResult(result);
}

// The data is set before parsing because BeforeParse loads it. The environment is handed out last,
// when it already contains the result.
void TGelloParser::Execute(const std::string& data, const std::string& text, Ref<IGello>& environment,
                           Ref<IOCLAny>& result) {
  SetData(data);
  Parse(text);
  Run(result);
  environment = yacc_->GetEnvironment();
}

void TGelloParser::TakeModel(const Ref<IOCLModel>& model) {
  // A reused parser never runs on the Model of an earlier call.
  if (model.get() != model_.get()) {
    model_ = model;
    prepared_ = false;
  }
}

void TGelloParser::ExecuteWithModelEnv(const std::string& text, const Ref<IOCLModel>& model,
                                       Ref<IGello>& environment, Ref<IOCLAny>& result) {
  TakeModel(model);
  Parse(text);
  Run(result);
  environment = yacc_->GetEnvironment();
}

// Skips the reset that Run performs, so that step is not applied to the variables handed in here.
void TGelloParser::ExecuteWithVariables(const std::string& text, const Ref<IOCLModel>& model,
                                        const Ref<IGelloVariables>& variables, Ref<IOCLAny>& result) {
  TakeModel(model);
  SetVariables(variables);
  Parse(text);
  RunWithoutReset(result);
}

Ref<IOCLAny> TGelloParser::ExecuteWithModel(const std::string& text, const Ref<IOCLModel>& model,
                                            const Ref<IOCLSequence>& parameters) {
  TakeModel(model);
  // The sequence is compared by identity, not by content: a new sequence object causes a fresh
  // setup, even if its items are equal.
  if (parameters.get() != parameters_.get()) {
    parameters_ = parameters;
    prepared_ = false;
  }
  Parse(text);
  Ref<IOCLAny> result;
  RunWithoutReset(result);
  return result;
}

// Without a model, one is built from the stored data and then kept, so later calls and runs use
// the same object until another model is set.
Ref<IOCLModel> TGelloParser::GetModel() {
  if (!model_) {
    TGelloEnvironment* env = yacc_->Environment();
    env->LoadObservations(data_);
    prepared_ = true;
    model_ = env->GetModel();
  }
  return model_;
}

void TGelloParser::SetData(const std::string& data) {
  // Compares the text itself, so setting the same data again does not make the next parse load it
  // a second time.
  if (data != data_) {
    data_ = data;
    prepared_ = false;
  }
}

void TGelloParser::SetModel(const Ref<IOCLModel>& model) { TakeModel(model); }

Ref<TGelloParser> NewGelloParserObject() { return MakeRef<TGelloParser>(); }

// Hands out factories, so that code holding only the interfaces can create a parser or a sequence
// without depending on the concrete classes.
void InstallGelloServices() {
  TGelloServices s;
  // The temporary reference lives until the returned one has been constructed, so the new parser
  // is never without an owner.
  s.NewGelloParser = [] { return Ref<IGelloParser>(NewGelloParserObject().get()); };
  s.NewSequence = [] { return Ref<IOCLSequence>(new TOCLSequence()); };
  AddGelloServices(std::move(s));
}

namespace {
// The archetype model runs its rules through this library once it is loaded.
const bool kInstalled = (InstallGelloServices(), true);
}  // namespace

}  // namespace qv
