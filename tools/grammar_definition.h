// A grammar definition: the tokens with their numbers, the scanner modes with
// their patterns, the non-terminals and the numbered productions.
//
//   # comment (a line whose first non-blank is '#'; also after words, except
//   # on match/skip lines, whose pattern runs to the end of the line)
//   token 52 ID                  a token and the name productions use
//   token 54 "<!--"              a name in quotes
//   token 51                     a token without a name (ignored text)
//   nonterminal 16388 document
//   mode 0 tag                   the rules that follow belong to mode 0
//   match 56 push 1 : ">"        token 56 on ">", then push mode 1
//   skip 51 : [ \t\r\n]+         ignored text; its token number is kept
//   match 65 pop : [^<]+         actions: push N, pop, switch N (pop, push N)
//   production 0 start -> document eof
//   production 20 attributes-opt ->
//
// A grammar for the lex/yacc run time of the ADL readers has, instead of
// modes, start conditions and numbered rules whose actions are code:
//   condition 2 SC_HEADER        a start condition (even numbers, from 0)
//   rule 3 2 : speciali[sz]e     rule 3, active in condition 2
//   rule 14 all : matches        active in every condition
//   rule 9 6,8 : definition      active in conditions 6 and 8
// Rules are numbered from 1 in order; the lowest number wins a tie.
//
// Productions are numbered from 0 without gaps; production 0 is
// "start -> S eof" and its left side has the number 0. The names eof and
// error stand for the tokens -1 and -2.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "scanner_builder.h"

namespace qv {

struct TGrammarSymbol {
  bool terminal = true;
  int32_t number = 0;
  std::string name;
};

struct TGrammarProduction {
  int32_t number = 0;
  TGrammarSymbol lhs;
  std::vector<TGrammarSymbol> rhs;
};

struct TGrammarToken {
  int32_t number = 0;
  std::string name;  // empty: no name
};

struct TGrammarLexRule {
  int32_t number = 0;
  bool all = false;
  std::vector<int32_t> conditions;  // start condition numbers, when not all
  std::string pattern;
};

struct TGrammarDefinition {
  std::vector<TGrammarToken> tokens;
  std::vector<TGrammarSymbol> nonterminals;
  std::vector<std::vector<TScanRule>> modes;  // index = mode number
  std::vector<TGrammarProduction> productions;  // index = production number
  std::vector<int32_t> conditions;              // lex/yacc run time: 0, 2, 4, ...
  std::vector<TGrammarLexRule> lexRules;        // index = rule number - 1
};

// Reads and checks a definition; throws std::runtime_error with
// "file:line: message" on the first fault.
TGrammarDefinition ReadGrammarDefinition(std::istream& in, const std::string& fileName);

}  // namespace qv
