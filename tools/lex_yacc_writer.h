// The tables of the lex/yacc run time of the ADL readers (layout in
// adl/lex_yacc_table_format.h), made from a grammar definition with
// conditions and numbered rules.
#pragma once

#include <string>
#include <vector>

#include "bison_tables.h"
#include "grammar_definition.h"
#include "scanner_builder.h"

namespace qv {

struct TBisonConflicts {
  int shiftReduce = 0;
  int reduceReduce = 0;
};

// Counts the conflicts as bison reports them: per state, each reduction's
// lookaheads that also shift, and for each lookahead reduced by several
// rules, all but one of them.
TBisonConflicts CountBisonConflicts(const std::string& xml);

std::string WriteLexYaccScanner(const std::vector<TLexYaccState>& states, int conditionCount, int ruleCount);
// Characters keep their codes, eof becomes 0, error 256, nonterminals are
// negated; a state whose every action reduces by one rule gets that rule as
// its default.
std::string WriteLexYaccParser(const TGrammarDefinition& g, const TParseAutomaton& a, const TBisonConflicts& c);

}  // namespace qv
