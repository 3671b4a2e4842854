// The ADL 1.1 reader's tables and scanner (grammars/adl11.grammar). ParseADL11
// (adl_factory.h) runs it; the scanner is offered for tests and tools.
#pragma once

#include <memory>

#include "adl/lex_yacc.h"

namespace qv {

std::shared_ptr<const TLexYaccScannerTables> ADL11ScannerTables();
std::shared_ptr<const TLexYaccParserTables> ADL11ParserTables();
// A scanner of the ADL 1.1 reader over the unit's interval flag.
std::unique_ptr<TOOLexer> MakeADL11Lexer();

}  // namespace qv
