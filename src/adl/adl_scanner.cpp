/*
 * Turns ADL text into tokens for a parser, driven by the lexer tables passed in. The base lexer
 * finds the matching rule, Action maps it to a token, a value and a start state, and Execute then
 * adjusts the stream where one match must yield two tokens. State kept between calls decides how
 * the same characters read: the interval flag, the saved start state and the progress through a
 * use_node path. Calls must therefore follow the text in order.
 */
#include "adl/adl_scanner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "adl/adl_utils.h"
#include "util/date_time.h"

namespace qv {

// The interval flag is bound by reference: the caller's bool must outlive the lexer, and a change
// on either side shows on the other.
TADLLexer::TADLLexer(std::shared_ptr<const TLexYaccScannerTables> tables, bool& intervalFlag)
    : TLexYaccLexer(std::move(tables)), flag_(intervalFlag) {}

int32_t TADLLexer::Execute() {
  if (pending_ >= 0) {
    // Value and text still hold the held-back token's.
    const int32_t token = pending_;
    pending_ = -1;
    return token;
  }
  // Cleared before each scan, so afterwards it tells whether a blank or comment came just before
  // this token.
  blankBefore_ = false;
  const int32_t token = TLexYaccLexer::Execute();
  // The '<' goes out now and its '>' on the next call, because one rule match returns only one
  // token.
  if (emptyValue_) {
    emptyValue_ = false;
    pending_ = '>';
  }
  if (token == TK_USE_NODE) {
    // States: 0 outside a path, 1 inside one, 2 after ']', 3 after the '/' that follows ']'.
    pathState_ = 1;
  } else if (pathState_ == 3 && blankBefore_ && token == TK_IDENTIFIER) {
    // A path may end in "]/" with no terminator. In "/items[at0001]/ ELEMENT" the blank before
    // ELEMENT ends the path, so ';' is returned first and ELEMENT next; in "[at0001]/items" there
    // is no blank and the path goes on.
    pathState_ = 0;
    pending_ = token;
    return ';';
  } else if (pathState_ > 0) {
    if (token == TK_RBRACKET) pathState_ = 2;
    else if (token == '/') pathState_ = pathState_ == 2 ? 3 : 1;
    else if (token == TK_IDENTIFIER || token == TK_LBRACKET || token == TK_CODE) pathState_ = 1;
    else pathState_ = 0;
  }
  return token;
}

// The case numbers are the rule numbers of the tables, so both must change together.
void TADLLexer::Action(int32_t rule) {
  const std::string& t = Text();
  switch (rule) {
    case 1:
      Start(SC_DEFINITION);
      Value.StrValue = t.empty() ? t : t.substr(0, t.size() - 1);
      ReturnToken(TK_INVARIANT_TEXT);
      break;
    case 2: Enter(SC_HEADER); ReturnToken(TK_ARCHETYPE); break;
    case 3: ReturnToken(TK_SPECIALISE); break;
    case 4: ReturnToken(TK_ADL_VERSION); break;
    case 5: Enter(SC_CONCEPT); ReturnToken(TK_CONCEPT); break;
    case 6: Enter(SC_DESCRIPTION); ReturnToken(TK_DESCRIPTION); break;
    case 7: case 8: Enter(SC_LANGUAGE); ReturnToken(TK_LANGUAGE); break;
    case 9: case 10: case 11: Enter(SC_DEFINITION); ReturnToken(TK_DEFINITION); break;
    case 12: Enter(SC_ONTOLOGY); ReturnToken(TK_ONTOLOGY); break;
    // With saved_ set to the definition, a later Start(saved_) leads there and not back into the
    // invariant state.
    case 13: saved_ = SC_DEFINITION; Start(SC_INVARIANT); ReturnToken(TK_INVARIANT); break;
    case 14: flag_ = false; ReturnToken(TK_MATCHES); break;
    case 15: ReturnToken(TK_IS_IN); break;
    case 16: ReturnToken(TK_OCCURRENCES); break;
    case 17: ReturnToken(TK_EXISTENCE); break;
    case 18: ReturnToken(TK_CARDINALITY); break;
    case 19: ReturnToken(TK_UNORDERED); break;
    case 20: ReturnToken(TK_ORDERED); break;
    case 21: ReturnToken(TK_UNIQUE); break;
    case 22: Start(saved_); ReturnToken(TK_USE_NODE); break;
    case 23: Start(saved_); ReturnToken(TK_USE_ARCHETYPE); break;
    case 24: Start(saved_); ReturnToken(TK_ALLOW_ARCHETYPE); break;
    case 25: Start(saved_); ReturnToken(TK_INCLUDE); break;
    case 26: Start(saved_); ReturnToken(TK_EXCLUDE); break;
    case 27: ReturnToken(TK_EXISTS); break;
    case 28: ReturnToken(TK_FOR_ALL); break;
    case 29: case 30: blankBefore_ = true; break;  // comments and blanks
    case 31: Value.StrValue = "..."; ReturnToken(TK_STRING); break;
    case 32: Value.StrValue = t; ReturnToken(TK_TERM_CODE_REF); break;
    case 33: Value.StrValue = t; ReturnToken(TK_CODE); break;
    case 34: Value.StrValue = t.substr(0, t.size() - 2); ReturnToken(TK_TERM_PREFIX); break;
    case 35: ReturnToken(TK_DOTDOT); break;
    case 36: Start(SC_BRACKET); ReturnToken(TK_LBRACKET); break;
    // saved_ is a single slot, not a stack: a closing bracket or brace restores the saved state,
    // whatever state was active before the opening one.
    case 37: Start(saved_); ReturnToken(TK_RBRACKET); break;
    case 38: Value.StrValue = StripQuotes(t); ReturnToken(TK_STRING); break;
    case 39: {
      errno = 0;
      char* end = nullptr;
      long long v = std::strtoll(t.c_str(), &end, 10);
      // strtoll works in a wider type, so 2147483648 converts without an error and only the range
      // test rejects it.
      if (errno != 0 || v < INT32_MIN || v > INT32_MAX)
        throw EConvertError("'" + t + "' is not a valid integer value");
      Value.IntValue = static_cast<int32_t>(v);
      ReturnToken(TK_INTEGER);
      break;
    }
    case 40: {
      errno = 0;
      char* end = nullptr;
      double v = std::strtod(t.c_str(), &end);
      if (errno != 0 || !end || *end != '\0' || !std::isfinite(v)) {
        // Unlike a bad integer or date, which throws, a real that is out of range, such as 1e999,
        // becomes a token and leaves RealValue unset.
        ReturnToken(TK_BAD_REAL);
      } else {
        Value.RealValue = v;
        ReturnToken(TK_REAL);
      }
      break;
    }
    case 41: Start(SC_BRACE); flag_ = false; ReturnChar('{'); break;
    case 42: Start(saved_); flag_ = false; ReturnChar('}'); break;
    // Clearing the flag at braces keeps an unclosed bar from turning a later '<' or '>' into a
    // comparison.
    case 43: flag_ = !flag_; ReturnChar('|'); break;
    // Each bar toggles the flag: in "|>5|" the first sets it, '>' becomes TK_GT, and the second
    // clears it.
    case 44: {
      double d = 0;
      if (!ISOTextToDate(t, d)) throw EConvertError("'" + t + "' is not a valid date");
      Value.DateValue = d;
      ReturnToken(TK_DATE);
      break;
    }
    case 45: case 46: Value.StrValue = t; ReturnToken(TK_REGEX); break;
    case 47: ReturnToken(TK_GE); break;
    case 48: if (flag_) ReturnToken(TK_GT); else ReturnChar('>'); break;
    case 49: ReturnToken(TK_LE); break;
    case 50: if (flag_) ReturnToken(TK_LT); else ReturnChar('<'); break;
    // Between bars "<>" compares; elsewhere it is an empty value, "<" and
    // ">" with nothing between, as "< >" is.
    case 51:
      if (flag_) {
        ReturnToken(TK_NE);
      } else {
        emptyValue_ = true;
        ReturnChar('<');
      }
      break;
    case 52: ReturnToken(TK_TRUE); break;
    case 53: ReturnToken(TK_FALSE); break;
    case 54: Value.StrValue = StripQuotes(t); ReturnToken(TK_CHAR); break;
    case 55: ReturnToken(TK_DATE_YMD); break;
    case 56: ReturnToken(TK_DATE_YM); break;
    case 57: ReturnToken(TK_DATE_Y); break;
    case 58: ReturnToken(TK_DATE_Y_NODAY); break;
    case 59: ReturnToken(TK_TIME_HMS); break;
    case 60: ReturnToken(TK_TIME_HM_NOSEC); break;
    case 61: ReturnToken(TK_TIME_H); break;
    case 62: ReturnToken(TK_DATETIME_FULL); break;
    case 63: ReturnToken(TK_DATETIME_MIN); break;
    case 64: ReturnToken(TK_DATETIME_NOSEC); break;
    case 65: ReturnToken(TK_DATETIME_HOUR); break;
    case 66: ReturnToken(TK_DATETIME_YEAR); break;
    case 67: Value.StrValue = t; ReturnToken(TK_DURATION); break;
    case 68: flag_ = false; ReturnToken(TK_C_QUANTITY); break;
    case 69: Value.StrValue = t; ReturnToken(TK_IDENTIFIER); break;
    default: ReturnChar(t.empty() ? '\0' : t[0]); break;
  }
}

}  // namespace qv
