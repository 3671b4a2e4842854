// The exception of the scanner and parser engine, with its error codes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qv {

// Error codes of the engine; SSErrorFormat gives each one's message.
enum : int32_t {
  kSSErrOpenFile = 0,
  kSSErrLexemeTooLong = 1,
  kSSErrOutOfMemory = 2,
  kSSErrInvalidTable = 4,
  kSSErrTableOrConsumerMissing = 5,
  kSSErrInvalidListIndex = 6,
  kSSErrNoTop = 7,
  kSSErrCannotPop = 8,
  kSSErrInvalidToken = 9,
  kSSErrYaccTableMissing = 10,
  kSSErrLexerMissing = 11,
  kSSErrYaccOpenFile = 12,
  kSSErrYaccReadTable = 13,
  kSSErrTableTooBig = 14,
  kSSErrParseFailed = 15,
  kSSErrReadPastEof = 16,
  kSSErrInvalidIndex = 17,
  kSSErrSyncNoToken = 18,
  kSSErrSyncEof = 19,
  kSSErrLexResource = 20,
  kSSErrYaccResource = 21,
  kSSErrLexBadResource = 22,
  kSSErrYaccBadResource = 23,
};

// The message format of an error code ("%s" and "%ld" placeholders), or
// nullptr for a code the engine does not use.
const char* SSErrorFormat(int32_t code);

class SSException : public std::runtime_error {
 public:
  SSException(int32_t code, const std::string& message);
  int32_t ErrorCode() const { return code_; }

 private:
  int32_t code_;
};

// Raises the code with its message; the arguments fill the placeholders in
// order. The formatted message holds at most 255 characters.
[[noreturn]] void SSRaise(int32_t code);
[[noreturn]] void SSRaise(int32_t code, const std::string& text);
[[noreturn]] void SSRaise(int32_t code, long value);
[[noreturn]] void SSRaise(int32_t code, long line, long offset, const std::string& text);

}  // namespace qv
