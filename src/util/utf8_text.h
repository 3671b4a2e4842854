// UTF-8 helpers for the byte-level text routines: they walk whole characters
// so that nothing ever cuts a multi-byte sequence in two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Length of the valid UTF-8 sequence starting at S[I], or 0 when the byte
// there does not begin one.
size_t Utf8SequenceLength(std::string_view S, size_t I);
// Length of the character at S[I]: a whole valid sequence, otherwise the
// single byte (an 8-bit character).
inline size_t CharLengthAt(std::string_view S, size_t I) {
  const size_t N = Utf8SequenceLength(S, I);
  return N ? N : 1;
}
// Number of characters in the sense of CharLengthAt.
size_t CharCount(std::string_view S);
bool IsValidUtf8(std::string_view S);
// The text as valid UTF-8: bytes that are not part of a valid sequence are
// read as Windows-1252.
std::string EnsureUtf8(std::string_view S);

}  // namespace qv
