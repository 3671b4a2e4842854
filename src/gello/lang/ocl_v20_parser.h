// The OCL 2.0 syntax check (grammars/ocl20.grammar): a parse either succeeds
// or reports the offending token through the error event and raises the
// parser engine's error. The reductions build nothing.
//
//   Ref<IOCLV20Parser> p = NewOCLV20Parser();
//   p->SetOnParseError([](const std::string& text, int32_t line, int32_t, int32_t offset) { ... });
//   p->Parse("context Person inv: self.age >= 0");
#pragma once

#include <cstdint>
#include <string>

#include "parser/parser_base.h"

namespace qv {

// Token numbers of the OCL 2.0 grammar.
enum : int32_t {
  kOCLSimpleName = 53,
  kOCLIconst = 54,
  kOCLRconst = 55,
  kOCLSconst = 56,
  kOCLLastToken = 121,
};

// The name of an OCL 2.0 token ("eof", "%error", "Token Not Found" besides).
std::string OCLV20TokenName(int32_t token);

class OCL_v20LexClass : public SSLexX {
 public:
  using SSLexX::SSLexX;
  std::string TokenName(int32_t token) override { return OCLV20TokenName(token); }
};

class OCL_v20YaccClass : public SSYaccX {
 public:
  using SSYaccX::SSYaccX;
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override;
};

class IOCLV20Parser : public virtual IParser {
 public:
  static constexpr TGUID IID{"{60FDBCA8-67DA-4528-9CFB-6196EACB2A6B}"};
  // The parser object; EInvalidCast when it is not an SSYaccX.
  virtual SSYaccX* GetYaccX() = 0;
};

class TOCLV20Parser : public TParserBase, public IOCLV20Parser {
 public:
  TOCLV20Parser();
  // 2 names, 5 numbers, 4 strings, 3 keywords, 0 the rest.
  int32_t GetTokenKind(int32_t token) override;
  SSYaccX* GetYaccX() override;
};

Ref<IOCLV20Parser> NewOCLV20Parser();

}  // namespace qv
