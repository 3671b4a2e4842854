/*
 * Supplies the parts of the parser that are particular to OCL 2.0. It registers the lexer and
 * parser classes by name, hands those names to the shared parser base, and turns token numbers
 * into names for messages and into kinds for callers. Parsers should come from NewOCLV20Parser,
 * which runs Init before handing one out.
 */
#include "gello/lang/ocl_v20_parser.h"

#include "platform/class_registry.h"

namespace qv {

namespace {

// The constructor of TOCLV20Parser passes these same two class names on, so change them together.
const TClassRegistration<OCL_v20LexClass> lexReg("OCL_v20LexClass");
const TClassRegistration<OCL_v20YaccClass> yaccReg("OCL_v20YaccClass");

}  // namespace

std::string OCLV20TokenName(int32_t token) {
  // In token order from kOCLSimpleName: token 62 is index 9, "let".
  static const char* const names[] = {
      "simpleName", "Iconst",  "Rconst",    "Sconst",     "+",        "-",          "*",        "/",
      "=",          "let",     "if",        "then",       "else",     "endif",      ".",        "[",
      "]",          "(",       ")",         ",",          ";",        ":",          "<>",       "<",
      ">",          "<=",      ">=",        "->",         "|",        "and",        "or",       "xor",
      "not",        "div",     "mod",       "in",         "@",        "implies",    "^",        "^^",
      "Set",        "Bag",     "Sequence",  "Collection", "OrderedSet", "Tuple",    "TupleType", "Integer",
      "String",     "Real",    "Boolean",   "package",    "endpackage", "true",     "false",    "::",
      "context",    "init",    "derive",    "..",         "{",        "}",          "?",        "inv",
      "def",        "pre",     "post",      "body",       "iterate"};
  // 121 - 53 + 1 makes 69 names. This catches a missing or extra entry, but not two that are
  // swapped.
  static_assert(sizeof(names) / sizeof(names[0]) == kOCLLastToken - kOCLSimpleName + 1);
  if (token >= kOCLSimpleName && token <= kOCLLastToken) return names[token - kOCLSimpleName];
  if (token == -1) return "eof";
  if (token == -2) return "%error";
  return "Token Not Found";
}

SSYaccStackElementRef OCL_v20YaccClass::Reduce(int32_t, int32_t) { return CreateStackElement(); }

TOCLV20Parser::TOCLV20Parser() : TParserBase("OCL20LEX", "OCL_v20YaccClass", "OCL_v20LexClass", "OCL20YACC") {}

// The number ranges follow the order of the name table, so a renumbered grammar needs both
// changed. For example "::" is 108, which falls between two ranges and gives 0.
int32_t TOCLV20Parser::GetTokenKind(int32_t token) {
  if (token == kOCLSimpleName) return 2;
  if (token == kOCLIconst || token == kOCLRconst) return 5;
  if (token == kOCLSconst) return 4;
  // let .. endif, and .. implies, Set .. false, context .. derive, inv .. iterate
  if ((token >= 62 && token <= 66) || (token >= 82 && token <= 90) || (token >= 93 && token <= 107) ||
      (token >= 109 && token <= 111) || (token >= 116 && token <= 121))
    return 3;
  return 0;
}

SSYaccX* TOCLV20Parser::GetYaccX() {
  SSYaccX* y = dynamic_cast<SSYaccX*>(TParserBase::GetYacc());
  // The cast gives null both for a missing parser object and for one of another class, so either
  // raises.
  if (!y) throw EInvalidCast();
  return y;
}

Ref<IOCLV20Parser> NewOCLV20Parser() {
  Ref<TOCLV20Parser> p = MakeRef<TOCLV20Parser>();
  p->Init();
  return Ref<IOCLV20Parser>(p.get());
}

}  // namespace qv
