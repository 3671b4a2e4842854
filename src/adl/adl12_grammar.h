// The ADL 1.2 reader's tables and scanner (grammars/adl12.grammar). ParseADL12
// (adl_factory.h) runs it; the scanner is offered for tests and tools.
#pragma once

#include <memory>

#include "adl/lex_yacc.h"

namespace qv {

std::shared_ptr<const TLexYaccScannerTables> ADL12ScannerTables();
std::shared_ptr<const TLexYaccParserTables> ADL12ParserTables();
// A scanner of the ADL 1.2 reader over the unit's interval flag.
std::unique_ptr<TOOLexer> MakeADL12Lexer();

}  // namespace qv
