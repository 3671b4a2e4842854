// The test grammar of the engine: statements of arithmetic expressions, each
// ended by ";", evaluated as they are reduced.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "parser/parser_base.h"

namespace qv {

// Token numbers of the grammar definition grammars/calc.grammar.
enum : int32_t {
  kCalcNum = 1, kCalcId, kCalcCall, kCalcPlus, kCalcMinus, kCalcTimes, kCalcDivide,
  kCalcOpen, kCalcClose, kCalcSemicolon, kCalcComma,
};

class TCalcLex : public SSLexX {
 public:
  using SSLexX::SSLexX;
  std::string TokenName(int32_t token) override;
};

class TCalcElement : public SSYaccStackElement {
 public:
  double Value = 0;
  std::vector<double> Args;
};

class TCalcYacc : public SSYaccX {
 public:
  using SSYaccX::SSYaccX;
  SSYaccStackElementRef CreateStackElement() override;
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override;
  void Reset() override;

  // Values of names; an unknown name is 0.
  std::map<std::string, double> Variables;
  // One value per statement; an erroneous statement gives NaN.
  std::vector<double> Results;
  // Productions in the order they were reduced.
  std::vector<int32_t> Reductions;

 private:
  TCalcElement* Item(int32_t k);
};

class TCalcParser : public TParserBase {
 public:
  TCalcParser();
};

// The grammar's factory.
Ref<IParser> NewCalcParser();

}  // namespace qv
