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

}  // namespace qv
