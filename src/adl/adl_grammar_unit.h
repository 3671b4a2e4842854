// What the ADL 1.1 and 1.2 readers share: a grammar unit holds a grammar's
// tables, the interval flag its scanners share and its reduce actions. The
// actions both grammars take are written once (TADLParser::SharedAction)
// and numbered as the ADL 1.1 productions that take them
// (grammars/adl11.grammar); each grammar gives the actions of its own and
// the ADL 1.1 number of each production it shares.
#pragma once

#include <array>
#include <istream>
#include <memory>
#include <mutex>

#include "adl/adl_factory.h"
#include "adl/lex_yacc.h"

namespace qv {

class TADLParser;

// The pattern names the date, time and date-time constraints take, in the
// order of their tokens (TK_DATE_YMD ... TK_DATETIME_YEAR): each grammar
// names them its own way.
using TADLDatePatterns = std::array<const char*, 12>;

class TADLGrammarUnit {
 public:
  // The grammar's own action of a production; false when it has none.
  using TOwnAction = bool (*)(TADLParser& parser, int32_t rule);
  // The ADL 1.1 production whose shared action a production takes; -1 when
  // none. Left out, a production is its own ADL 1.1 number.
  using TSharedNumber = int32_t (*)(int32_t rule);

  // The tables are the "BIN" resources of those names, loaded on first use.
  TADLGrammarUnit(const char* lexResource, const char* yaccResource, const TADLDatePatterns& datePatterns,
                  TOwnAction ownAction, TSharedNumber sharedNumber = nullptr);
  std::shared_ptr<const TLexYaccScannerTables> ScannerTables();
  std::shared_ptr<const TLexYaccParserTables> ParserTables();
  // A scanner over the unit's interval flag, which starts clear (one parse
  // runs at a time under the parser guard).
  std::unique_ptr<TOOLexer> MakeLexer();
  // Reads a text into the current ADL factory; EYaccException on an error.
  void Parse(std::istream& stream);
  // Makes the unit Unit() answers the reader of an ADL version; called at
  // static initialisation, it loads nothing.
  template <TADLGrammarUnit& (*Unit)()>
  static bool Register(const char* version) {
    SetADLGrammar(version, [](std::istream& stream) { Unit().Parse(stream); });
    return true;
  }

 private:
  friend class TADLParser;
  const char* lexResource_;
  const char* yaccResource_;
  const TADLDatePatterns& datePatterns_;
  TOwnAction ownAction_;
  TSharedNumber sharedNumber_;
  std::once_flag scannerLoaded_, parserLoaded_;
  std::shared_ptr<const TLexYaccScannerTables> scanner_;
  std::shared_ptr<const TLexYaccParserTables> parser_;
  bool intervalFlag_ = false;
};

// The parser of a grammar unit. The grammars' own actions reach the values
// of the production being reduced through it: $n is Arg(n), $$ Result().
class TADLParser : public TLexYaccParser {
 public:
  TADLParser(TOOLexer* lexer, TADLGrammarUnit& unit);
  using TLexYaccParser::Arg;
  using TLexYaccParser::Result;

 protected:
  void Action(int32_t rule) override;

 private:
  void SharedAction(int32_t adl11Rule);
  TADLGrammarUnit& unit_;
};

}  // namespace qv
