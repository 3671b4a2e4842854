// The ADL 1.1 reader's tables and scanner (grammars/adl11.grammar). ParseADL11
// (adl_factory.h) runs it; the scanner is offered for tests and tools.
#pragma once

#include <memory>

#include "adl/adl_grammar_unit.h"

namespace qv {

TADLGrammarUnit& ADL11Grammar();
inline std::shared_ptr<const TLexYaccScannerTables> ADL11ScannerTables() { return ADL11Grammar().ScannerTables(); }
inline std::shared_ptr<const TLexYaccParserTables> ADL11ParserTables() { return ADL11Grammar().ParserTables(); }
// A scanner of the ADL 1.1 reader over the unit's interval flag.
inline std::unique_ptr<TOOLexer> MakeADL11Lexer() { return ADL11Grammar().MakeLexer(); }

}  // namespace qv
