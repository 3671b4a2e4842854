// The parser of SNOMED CT compositional expressions (grammar SNOMEDCT,
// grammars/snomedct.grammar) on the table-driven engine: it builds the SD
// value tree GELLO uses (expressions, concepts, attributes and attribute
// groups). The terminology library installs it as GELLO's expression parser
// when it loads, so every SD made from text and the GELLO editor's
// "Snomed CT" mode use it.
//
//   Ref<ISnomedCTParser> p = CreateSnomedCTParser();
//   p->Parse("73211009|Diabetes mellitus|:363698007=113331007");
//   Ref<IOCLSnomedUtterance> sd = p->GetExpression();
//
// A scanning or syntax error raises the engine's exception.
#pragma once

#include <cstdint>
#include <string>

#include "gello/values/ocl_snomed_expression.h"
#include "parser/parser_base.h"
#include "terminology/gello_stack.h"

namespace qv {

// Token numbers of the grammar.
enum : int32_t {
  kSnomedBar = 52, kSnomedOpenBrace, kSnomedCloseBrace, kSnomedOpen, kSnomedClose, kSnomedPlus,
  kSnomedConceptId, kSnomedComma, kSnomedEquals, kSnomedColon, kSnomedTerm,
};

class SnomedCTLexClass : public SSLex {
 public:
  using SSLex::SSLex;
  std::string TokenName(int32_t Token) override;
};

class TSnomedStackElement : public SSYaccStackElement {
 public:
  Ref<IOCLAny> Value;
  // Of an attribute set: how many attributes it holds on the Attributes
  // stack, so that a nested expression takes only its own.
  int32_t Count = 0;
};

// The engine's parser with the four value stacks the actions fill, and the
// expression last completed.
class SSYaccSM : public SSYacc {
 public:
  SSYaccSM();
  SSYaccStackElementRef CreateStackElement() override;
  Ref<TGelloStack> Concepts, Expressions, Groups, Attributes;
  Ref<IOCLSnomedUtterance> Result;
  // The size of Expressions when the parse began.
  size_t ExpressionBase = 0;
};

class SnomedCTYaccClass : public SSYaccSM {
 public:
  // Expressions open at once: values of attributes nest, and the SD tree
  // they make is freed and written recursively.
  static constexpr int32_t kMaxNesting = 64;
  using SSYaccSM::SSYaccSM;
  SSYaccStackElementRef Reduce(int32_t Production, int32_t Length) override;

 private:
  TSnomedStackElement* Item(int32_t K) { return static_cast<TSnomedStackElement*>(ElementFromProduction(K)); }
  Ref<IOCLSnomedUtterance> TopExpression();
  // Appends the top Count attributes, last written first.
  void MoveAttributes(int32_t Count, const Ref<IOCLSequence>& To);
};

class TSnomedCTParser : public TParserBase, public virtual ISnomedCTParser {
 public:
  TSnomedCTParser();
  bool Parse(const std::string& Text) override;
  void BeforeParse() override;
  Ref<IOCLSnomedUtterance> GetExpression() override;
  // For syntax colouring: 4 bars and terms, 5 concept identifiers, 1 the
  // other punctuation, 0 anything else.
  uint8_t TokenCategory(int32_t Token);
  int32_t GetTokenKind(int32_t Token) override { return TokenCategory(Token); }
  SSYaccSM* GetParser();
};

// A new parser over the compiled-in tables; nothing is shared between them.
Ref<ISnomedCTParser> NewSnomedCTParser();

}  // namespace qv
