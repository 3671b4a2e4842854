// The ADL 1.2 reader's tables and scanner (grammars/adl12.grammar). ParseADL12
// (adl_factory.h) runs it; the scanner is offered for tests and tools.
#pragma once

#include <memory>

#include "adl/adl_grammar_unit.h"

namespace qv {

TADLGrammarUnit& ADL12Grammar();
inline std::shared_ptr<const TLexYaccScannerTables> ADL12ScannerTables() { return ADL12Grammar().ScannerTables(); }
inline std::shared_ptr<const TLexYaccParserTables> ADL12ParserTables() { return ADL12Grammar().ParserTables(); }
// A scanner of the ADL 1.2 reader over the unit's interval flag.
inline std::unique_ptr<TOOLexer> MakeADL12Lexer() { return ADL12Grammar().MakeLexer(); }
// The ADL 1.1 production whose action (adl_grammar_unit.h) an ADL 1.2
// production takes; -1 when it has an action of its own, or none.
int32_t ADL11Production(int32_t adl12Production);

}  // namespace qv
