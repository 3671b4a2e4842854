/*
 * Decodes UTF-8 by hand and repairs text that is not valid. Utf8SequenceLength alone judges what a
 * sequence is; counting, validation and conversion walk the text by its result, and where it gives
 * 0 they step over one byte or stop. EnsureUtf8 copies valid sequences unchanged and encodes other
 * bytes afresh.
 */
#include "util/utf8_text.h"

#include <cstdint>

namespace qv {

size_t Utf8SequenceLength(std::string_view S, size_t I) {
  const auto B = [&](size_t K) { return static_cast<uint8_t>(S[K]); };
  const uint8_t C = B(I);
  if (C < 0x80) return 1;
  size_t N;
  uint32_t Min;
  uint32_t Cp;
  if ((C & 0xE0) == 0xC0) { N = 2; Min = 0x80; Cp = C & 0x1F; }
  else if ((C & 0xF0) == 0xE0) { N = 3; Min = 0x800; Cp = C & 0x0F; }
  else if ((C & 0xF8) == 0xF0) { N = 4; Min = 0x10000; Cp = C & 0x07; }
  else return 0;
  // Must come before the loop, which reads up to S[I + N - 1]; a sequence cut off by the end of
  // the text gives 0.
  if (I + N > S.size()) return 0;
  for (size_t K = 1; K < N; ++K) {
    if ((B(I + K) & 0xC0) != 0x80) return 0;
    Cp = (Cp << 6) | (B(I + K) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
  if (Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return 0;
  return N;
}

size_t CharCount(std::string_view S) {
  size_t Count = 0;
  for (size_t I = 0; I < S.size(); I += CharLengthAt(S, I)) ++Count;
  return Count;
}

bool IsValidUtf8(std::string_view S) {
  for (size_t I = 0; I < S.size();) {
    const size_t N = Utf8SequenceLength(S, I);
    if (!N) return false;
    I += N;
  }
  return true;
}

namespace {
// Windows-1252 0x80-0x9F; the five unassigned codes keep their C1 value.
const uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendCodePoint(std::string& Out, uint32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    // Three bytes are enough here: the largest value passed in is 0x2122, from the table.
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}
}  // namespace

std::string EnsureUtf8(std::string_view S) {
  std::string Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size();) {
    const size_t N = Utf8SequenceLength(S, I);
    if (N) {
      Out.append(S.substr(I, N));
      I += N;
    } else {
      // ASCII bytes have length 1, so C is at least 0x80 and the table index stays within 0 to 31.
      const uint8_t C = static_cast<uint8_t>(S[I++]);
      AppendCodePoint(Out, C < 0xA0 ? Cp1252High[C - 0x80] : C);
    }
  }
  return Out;
}

}  // namespace qv
