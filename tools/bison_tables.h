// The parse automaton from bison: the definition's productions are written as
// a bison grammar, bison's XML report is read back and turned into the rows
// of the parse table. Bison resolves conflicts as the engine expects: shift
// over reduce, the earlier production over the later one.
#pragma once

#include <string>
#include <vector>

#include "grammar_definition.h"
#include "table_writer.h"

namespace qv {

struct TParseAutomaton {
  std::vector<TYaccProduction> productions;
  std::vector<TYaccRow> rows;
};

// The bison grammar of a definition (terminals T<n>, non-terminals N<n>).
std::string WriteBisonGrammar(const TGrammarDefinition& g);
// Reads bison's XML report of that grammar; throws std::runtime_error when it
// does not describe the definition's productions one for one.
TParseAutomaton ReadBisonReport(const std::string& xml, const TGrammarDefinition& g);
// Runs bison (without a shell) on grammarFile, writing the report to xmlFile
// and the unused parser source to cFile. Throws when bison fails.
// extraArgs go before the grammar file (warning switches).
void RunBison(const std::string& bison, const std::string& grammarFile, const std::string& xmlFile,
              const std::string& cFile, const std::vector<std::string>& extraArgs = {});

}  // namespace qv
