/*
 * Turns an engine error code and its arguments into a thrown SSException. Each SSRaise overload
 * looks up the code's format, fills it in a local buffer and throws; the exception keeps the
 * numeric code beside the text.
 */
#include "parser/ss_exception.h"

#include <cstdio>

namespace qv {
namespace {

// Limits messages given straight to the constructor as well: one of 300 bytes keeps its first 255.
// It counts bytes, so a multibyte character may be split at the cut.
std::string Truncated(std::string s) {
  if (s.size() > 255) s.resize(255);
  return s;
}

}  // namespace

// The placeholders decide which SSRaise overload a code may use: code 1 needs the long one, code 4
// the text one, code 2 none. The compiler does not check this, so change a format together with
// its callers. SSRaise needs a code listed here, since 3 and other unlisted codes give nullptr.
const char* SSErrorFormat(int32_t code) {
  switch (code) {
    case 0: return "SSLex0101e: Error opening file, %s";
    case 1: return "SSLex0103e: Lexeme too long, %ld";
    case 2: return "SSLex1000e: Out of memory";
    case 4: return "SSLex0104e: Invalid table, %s";
    case 5: return "SSLex0107e: Table or consumer missing, required";
    case 6: return "SSLex0106e: Invalid expression list index, %ld";
    case 7: return "SSLifo0002e: No top, stack empty";
    case 8: return "SSLifo0004e: Cannot pop empty stack";
    case 9: return "SSLex0105e: Invalid token, Line %ld, Offset %ld, %s";
    case 10: return "SSYacc0109e: Table missing, required";
    case 11: return "SSYacc0110e: Lexer missing, required";
    case 12: return "SSYacc0101e: Open file failed, %s";
    case 13: return "SSYacc0111e: Error reading table, %s";
    case 14: return "SSYacc0112e: Table too big";
    case 15: return "SSYacc0102e: Parse failed, invalid table";
    case 16: return "SSYacc0103e: Attempted read past eof";
    case 17: return "SSYacc0108e: Invalid index on ElementFromxxx";
    case 18: return "SSYacc0105e: SyncErr failed, no valid token";
    case 19: return "SSYacc0106e: SyncErr failed, eof";
    case 20: return "SSLex0108e: Unable to locate resource, %s";
    case 21: return "SSYacc0107e: Unable to locate resource, %s";
    case 22: return "SSLex0109e: Bad resource format, %s";
    case 23: return "SSYacc0108e: Invalid resource, %s";
    default: return nullptr;
  }
}

SSException::SSException(int32_t code, const std::string& message)
    : std::runtime_error(Truncated(message)), code_(code) {}

// The formats are the fixed texts above, never outside input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void SSRaise(int32_t code) { throw SSException(code, SSErrorFormat(code)); }

void SSRaise(int32_t code, const std::string& text) {
  char buf[256];
  // Longer text is cut to 255 bytes plus the terminator.
  std::snprintf(buf, sizeof buf, SSErrorFormat(code), text.c_str());
  throw SSException(code, buf);
}

void SSRaise(int32_t code, long value) {
  char buf[256];
  std::snprintf(buf, sizeof buf, SSErrorFormat(code), value);
  throw SSException(code, buf);
}

void SSRaise(int32_t code, long line, long offset, const std::string& text) {
  char buf[256];
  std::snprintf(buf, sizeof buf, SSErrorFormat(code), line, offset, text.c_str());
  throw SSException(code, buf);
}
#pragma GCC diagnostic pop

}  // namespace qv
