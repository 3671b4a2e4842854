// The ADL scanner's rule actions, shared by the ADL 1.1 and 1.2 readers:
// start conditions, the saved condition brackets and braces return to, the
// interval flag between the bars of |0..5|, and the token values.
#pragma once

#include <memory>

#include "adl/lex_yacc.h"

namespace qv {

// Start conditions.
enum : int32_t {
  SC_INITIAL = 0, SC_HEADER = 2, SC_CONCEPT = 4, SC_LANGUAGE = 6, SC_DESCRIPTION = 8,
  SC_DEFINITION = 10, SC_ONTOLOGY = 12, SC_BRACKET = 14, SC_BRACE = 16, SC_INVARIANT = 18,
};

// Tokens.
enum : int32_t {
  TK_REAL = 257, TK_STRING, TK_CHAR, TK_REAL_UNUSED, TK_IDENTIFIER, TK_CODE, TK_INTEGER, TK_DOTDOT, TK_REGEX,
  TK_TRUE, TK_FALSE, TK_DATE_YMD, TK_DATE_YM, TK_DATE_Y_NODAY, TK_DATE_Y, TK_TIME_HMS, TK_TIME_HM_NOSEC,
  TK_TIME_H, TK_DATETIME_FULL, TK_DATETIME_MIN, TK_DATETIME_NOSEC, TK_DATETIME_HOUR, TK_DATETIME_YEAR,
  TK_C_QUANTITY, TK_DURATION, TK_TERM_PREFIX, TK_INVARIANT_TEXT, TK_ARCHETYPE, TK_SPECIALISE, TK_CONCEPT,
  TK_DESCRIPTION, TK_LANGUAGE, TK_DEFINITION, TK_ONTOLOGY, TK_MATCHES, TK_IS_IN, TK_OCCURRENCES,
  TK_EXISTENCE, TK_CARDINALITY, TK_UNORDERED, TK_ORDERED, TK_UNIQUE, TK_USE_NODE, TK_USE_ARCHETYPE,
  TK_ALLOW_ARCHETYPE, TK_INCLUDE, TK_EXCLUDE, TK_EXISTS, TK_FOR_ALL, TK_UNUSED_306, TK_INVARIANT,
  TK_LBRACKET, TK_RBRACKET, TK_DATE, TK_TERM_CODE_REF, TK_GE, TK_GT, TK_LE, TK_LT, TK_NE, TK_ADL_VERSION,
  TK_UNUSED_318, TK_BAD_REAL,
};

class TADLLexer : public TLexYaccLexer {
 public:
  // intervalFlag: the grammar unit's flag, shared by its scanners.
  TADLLexer(std::shared_ptr<const TLexYaccScannerTables> tables, bool& intervalFlag);
  int32_t SavedCondition() const { return saved_; }
  // The next token. A use_node path ends with the "/" after its last
  // segment; an identifier after that "/" and a blank or comment begins the
  // next object, so a ";" (the separator between objects) is returned before
  // it: otherwise the grammar reads the object's name as one more segment.
  int32_t Execute() override;

 protected:
  void Action(int32_t rule) override;

 private:
  void Enter(int32_t condition) {
    Start(condition);
    saved_ = condition;
    flag_ = false;
  }
  int32_t saved_ = SC_INITIAL;
  bool& flag_;
  // Where the scanner is in a use_node path: 0 outside, 1 inside, 2 after
  // a segment's "]", 3 after the "/" that ends a segment.
  int pathState_ = 0;
  bool blankBefore_ = false;  // blanks or a comment before the current token
  int32_t pending_ = -1;      // the token that follows an inserted ";" or a split "<>"
  bool emptyValue_ = false;   // "<>" outside bars was read as "<" and ">"
};

}  // namespace qv
