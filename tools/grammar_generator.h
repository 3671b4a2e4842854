// From a grammar definition to the two tables the engine reads.
#pragma once

#include <string>

namespace qv {

struct TGeneratedTables {
  std::string scanner;  // "XLSS"
  std::string parser;   // "CYSS"
};

// Reads the definition, builds every scanner mode and, through bison run in
// workDir, the parse automaton. Throws std::runtime_error on any fault.
TGeneratedTables GenerateGrammarTables(const std::string& definitionFile, const std::string& bison,
                                       const std::string& workDir);

struct TLexYaccFigures {
  int states = 0, productions = 0, nonterminals = 0, shiftReduce = 0, reduceReduce = 0;
};

// The same for a grammar of the lex/yacc run time (conditions and numbered
// rules): the "TPLX" and "TPYC" tables of adl/lex_yacc_table_format.h, and
// bison's figures.
TGeneratedTables GenerateLexYaccTables(const std::string& definitionFile, const std::string& bison,
                                       const std::string& workDir, TLexYaccFigures* figures = nullptr);

}  // namespace qv
