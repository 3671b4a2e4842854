/*
 * Converts between the text held in XML and the values it stands for: entities, UTF-8 against
 * Latin-1 and UTF-16, Base64, dates and numbers. The functions keep no state between calls and
 * share a few file-local helpers, such as the UTF-8 encoder. They differ in how they treat bad
 * input: unescaping and the Latin-1 codecs put up with it, while UTF8ToWide, the Base64 length
 * check and the number readers throw.
 */
#include "xml/xml_codecs.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "util/string_utils.h"

namespace qv {

namespace {

// Appends one code point in one to four bytes: the lead byte carries the length and top bits, each
// following byte six more bits. 0xE9 becomes C3 A9. The range is not checked here, so callers pass
// at most 0x10FFFF.
void AppendUtf8(std::string& Out, uint32_t C) {
  if (C < 0x80) {
    Out += char(C);
  } else if (C < 0x800) {
    Out += char(0xC0 | C >> 6);
    Out += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += char(0xE0 | C >> 12);
    Out += char(0x80 | (C >> 6 & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  } else {
    Out += char(0xF0 | C >> 18);
    Out += char(0x80 | (C >> 12 & 0x3F));
    Out += char(0x80 | (C >> 6 & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  }
}

bool StartsWith(std::string_view S, size_t I, std::string_view W) { return S.substr(I, W.size()) == W; }

[[noreturn]] void UtfFail(const char* Why) { throw std::runtime_error(std::string("UTF decode failed : ") + Why); }

}  // namespace

std::string XMLEscape(std::string_view S) {
  std::string R;
  R.reserve(S.size() + S.size() / 8);
  for (char Ch : S) {
    const auto C = static_cast<unsigned char>(Ch);
    switch (C) {
      case 0: return R;
      case '&': R += "&amp;"; break;
      case '<': R += "&lt;"; break;
      case '>': R += "&gt;"; break;
      case '"': R += "&quot;"; break;
      case '\'': R += "&apos;"; break;
      case 9: case 10: case 12: case 13: R += Ch; break;
      default:
        // The cast to unsigned keeps bytes from 128 up out of this branch; as a signed char they
        // would be negative and count as below 32. Byte 27 becomes "&#27;".
        if (C < 32) {
          R += "&#";
          R += std::to_string(C);
          R += ';';
        } else {
          R += Ch;
        }
    }
  }
  return R;
}

std::string XMLUnescape(std::string_view S) {
  size_t I = S.find('&');
  // Text without "&" is copied whole; otherwise the loop starts at the first one.
  if (I == std::string_view::npos) return std::string(S);
  std::string R(S.substr(0, I));
  R.reserve(S.size());
  while (I < S.size()) {
    const char C = S[I];
    if (C != '&') {
      R += C;
      ++I;
      continue;
    }
    ++I;
    if (I >= S.size()) {
      R += '&';
      break;
    }
    static const struct {
      // The names include the semicolon, so "&amp" without one is not taken as an entity.
      std::string_view Name;
      char Value;
    } Entities[] = {{"amp;", '&'}, {"apos;", '\''}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}};
    bool Named = false;
    for (const auto& E : Entities)
      if (StartsWith(S, I, E.Name)) {
        R += E.Value;
        I += E.Name.size();
        Named = true;
        break;
      }
    if (Named) continue;
    // The character after the "&" is consumed here only when it is "#"; otherwise the next round
    // of the loop copies it. So "&lx" gives "lx" and "&b" stays "&b".
    const char N = S[I];
    if (N == '#') {
      // "&#x27;" is hexadecimal, "&#39;" decimal; the digits run to the next
      // ";" and other characters in between are skipped. A number past the
      // last code point stops growing there, so it cannot wrap round.
      ++I;
      const bool Hex = I < S.size() && (S[I] == 'x' || S[I] == 'X');
      if (Hex) ++I;
      uint32_t V = 0;
      for (; I < S.size() && S[I] != ';'; ++I) {
        const char D = S[I];
        int Digit = -1;
        if (D >= '0' && D <= '9') Digit = D - '0';
        else if (Hex && D >= 'a' && D <= 'f') Digit = D - 'a' + 10;
        else if (Hex && D >= 'A' && D <= 'F') Digit = D - 'A' + 10;
        // The test precedes the multiplication: the largest V still multiplied is 0x10FFFF, giving
        // at most 0x10FFFFFF, which fits 32 bits and is then replaced by U+FFFD.
        if (Digit >= 0 && V <= 0x10FFFF) V = V * (Hex ? 16 : 10) + uint32_t(Digit);
      }
      if (I < S.size()) ++I;
      // The text is UTF-8: a character reference gives the character, not
      // the low byte of its number. Below 0x80 it is the byte itself, so the
      // references of control bytes this system writes ("&#27;") read back
      // as those bytes.
      if (V < 0x80) R += char(V);
      else if (V <= 0x10FFFF && (V < 0xD800 || V > 0xDFFF)) AppendUtf8(R, V);
      else AppendUtf8(R, 0xFFFD);
    } else if (N == 'a' || N == 'g' || N == 'l' || N == 'q') {
      // A broken entity name: the "&" goes, the letter stays.
    } else {
      R += '&';
    }
  }
  return R;
}

std::string UTF8ToAnsi(std::string_view S) {
  std::string R;
  R.reserve(S.size());
  for (size_t I = 0; I < S.size();) {
    const auto C = static_cast<unsigned char>(S[I]);
    if (C == 0) break;
    if (C < 0x80) {
      R += char(C);
      ++I;
    } else if (C >= 0xC2 && C <= 0xDF) {
      // A sequence cut off by the end of the text gives "?".
      if (I + 1 >= S.size()) {
        R += '?';
        break;
      }
      // C3 A9 gives 3 * 64 + 41 = 233, the Latin-1 code; a result above 255 has no such code.
      const uint32_t V = (C - 0xC0u) * 64 + (static_cast<unsigned char>(S[I + 1]) & 0x3Fu);
      R += V <= 255 ? char(V) : '?';
      I += 2;
    } else if (C >= 0xE0 && C <= 0xEF) {
      R += '?';
      I += 3;
    } else {
      // One byte is skipped at a time, so a four-byte character vanishes with its continuation
      // bytes and leaves no "?".
      ++I;  // a stray continuation byte, C0/C1 or a four-byte lead
    }
  }
  return R;
}

std::string AnsiToUTF8(std::string_view S) {
  std::string R;
  R.reserve(S.size() * 2);
  for (char Ch : S) AppendUtf8(R, static_cast<unsigned char>(Ch));
  return R;
}

std::u16string UTF8ToWide(std::string_view S) {
  std::u16string R;
  R.reserve(S.size());
  // Yields the six payload bits of a continuation byte. The length test means a sequence cut off
  // by the end of the text throws instead of reading past it.
  const auto Cont = [&](size_t I) -> uint32_t {
    if (I >= S.size()) UtfFail("bad encoding");
    const auto B = static_cast<unsigned char>(S[I]);
    if (B < 0x80 || B > 0xBF) UtfFail("bad encoding");
    return B & 0x3Fu;
  };
  for (size_t I = 0; I < S.size();) {
    const auto C = static_cast<unsigned char>(S[I]);
    if (C == 0) break;
    if (C < 0x80) {
      R += char16_t(C);
      ++I;
    } else if (C <= 0xBF) {
      UtfFail("bad encoding");
    } else if (C <= 0xC1) {
      // Only the lead byte is skipped; a continuation byte after it is then met on its own and
      // throws.
      ++I;
    } else if (C <= 0xDF) {
      const uint32_t V = (C & 0x1Fu) << 6 | Cont(I + 1);
      if (V < 0x80) UtfFail("overlong sequence");
      R += char16_t(V);
      I += 2;
    } else if (C <= 0xEF) {
      const uint32_t V = (C & 0x0Fu) << 12 | Cont(I + 1) << 6 | Cont(I + 2);
      if (V < 0x800) UtfFail("overlong sequence");
      R += char16_t(V);
      I += 3;
    } else if (C <= 0xF4) {
      // Four bytes: a character beyond the 16-bit range, kept as a surrogate pair.
      const uint32_t V = (C & 0x07u) << 18 | Cont(I + 1) << 12 | Cont(I + 2) << 6 | Cont(I + 3);
      if (V < 0x10000) UtfFail("overlong sequence");
      if (V > 0x10FFFF) UtfFail("unicode char too large for WIDE");
      // The 20 bits above 0x10000 are split in two halves. U+1F600 leaves 0xF600, whose halves
      // 0x3D and 0x200 give D83D DE00.
      R += char16_t(0xD800 + ((V - 0x10000) >> 10));
      R += char16_t(0xDC00 + ((V - 0x10000) & 0x3FF));
      I += 4;
    } else if (C <= 0xFD) {
      UtfFail("unicode char too large for WIDE");
    } else {
      UtfFail("bad encoding");
    }
  }
  return R;
}

std::string WideToUTF8(std::u16string_view W) {
  std::string R;
  R.reserve(W.size() * 3);
  for (size_t I = 0; I < W.size(); ++I) {
    uint32_t U = W[I];
    if (U == 0) break;
    // A high surrogate is joined only with a low one directly after it; the extra increment skips
    // that second unit. An unpaired one is encoded by itself in three bytes.
    if (U >= 0xD800 && U <= 0xDBFF && I + 1 < W.size() && W[I + 1] >= 0xDC00 && W[I + 1] <= 0xDFFF) {
      U = 0x10000 + ((U - 0xD800) << 10) + (W[I + 1] - 0xDC00u);
      ++I;
    }
    AppendUtf8(R, U);
  }
  return R;
}

// Every four characters stand for three bytes, less one for each closing "=", at most two: 8
// characters ending in "==" give 6 - 2 = 4.
size_t Base64DecodedLength(std::string_view S) {
  if (S.empty()) return 0;
  if (S.size() % 4 != 0) throw std::runtime_error("bad base64 length");
  size_t N = S.size() / 4 * 3;
  if (S.back() == '=') {
    --N;
    if (S[S.size() - 2] == '=') --N;
  }
  return N;
}

void Base64Decode(std::string_view S, char* Out, size_t Room) {
  // This also rejects lengths that are not a multiple of 4, which the loop relies on when it reads
  // four characters at a time.
  if (Room != Base64DecodedLength(S)) throw std::runtime_error("base64 decode length mismatch");
  const auto Value = [](char C) -> uint32_t {
    if (C >= 'A' && C <= 'Z') return uint32_t(C - 'A');
    if (C >= 'a' && C <= 'z') return uint32_t(C - 'a' + 26);
    if (C >= '0' && C <= '9') return uint32_t(C - '0' + 52);
    if (C == '+') return 62;
    if (C == '/') return 63;
    return 0;
  };
  size_t O = 0;
  for (size_t I = 0; I < S.size(); I += 4) {
    const uint32_t G = Value(S[I]) << 18 | Value(S[I + 1]) << 12 | Value(S[I + 2]) << 6 | Value(S[I + 3]);
    // Room stops the copy before the bytes that padding stands for. "TQ==" packs to 0x4D0000 and
    // has room 1, so only 0x4D, "M", is written.
    for (int K = 0; K < 3 && O < Room; ++K) Out[O++] = char(G >> (16 - 8 * K));
  }
}

std::string StripControlChars(std::string_view S) {
  std::string R;
  R.reserve(S.size());
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 32) R += C;
  return R;
}

std::string xml::TrimLeadingBlanks(std::string_view S) {
  const size_t P = S.find_first_not_of("\t\n\r ");
  return P == std::string_view::npos ? std::string() : std::string(S.substr(P));
}

std::string XMLDateTimeToStr(TDateTime Value) {
  constexpr int64_t MSecsPerDay = 86400000;
  const double Day = std::trunc(Value);
  // The time of day is the distance from the whole day even for negative values: -1.25 is 06:00 on
  // day -1, not 18:00 on day -2.
  int64_t MSecs = std::llround(std::fabs(Value - Day) * double(MSecsPerDay));
  int64_t Days = static_cast<int64_t>(Day);
  // Rounding can reach a full 86400000 milliseconds; the day then moves on, away from zero, and
  // the time becomes midnight.
  if (MSecs >= MSecsPerDay) {
    MSecs -= MSecsPerDay;
    Days += Value < 0 ? -1 : 1;
  }
  // The fields as held, through the C library's calendar (day 25569 is
  // 1970-01-01); no zone of this computer enters the text.
  const time_t Wall = static_cast<time_t>((Days - 25569) * 86400 + MSecs / 1000);
  tm F{};
  gmtime_r(&Wall, &F);
  char Buf[64];
  // Tests the value itself, not the rounded time, so a fraction too small to show still gets the
  // long form with 00:00:00.000.
  if (Value == Day) {
    std::snprintf(Buf, sizeof Buf, "%.4d-%.2d-%.2d", F.tm_year + 1900, F.tm_mon + 1, F.tm_mday);
    return Buf;
  }
  std::snprintf(Buf, sizeof Buf, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", F.tm_year + 1900, F.tm_mon + 1, F.tm_mday,
                F.tm_hour, F.tm_min, F.tm_sec, int(MSecs % 1000));
  return Buf;
}

TDateTime XMLStrToDateTime(std::string_view S) { return XMLDateTimeToDateTime(S); }

namespace {

// Reads the sign, then the base prefix, then the digits as an unsigned magnitude, so "-$10" is
// -16. Leading blanks are allowed, trailing ones are not.
template <class T>
T StrToIntegral(std::string_view S) {
  const auto Bad = [&]() -> T { throw EConvertError("'" + std::string(S) + "' is not a valid integer value"); };
  std::string_view T0 = S;
  while (!T0.empty() && T0.front() == ' ') T0.remove_prefix(1);
  bool Neg = false;
  if (!T0.empty() && (T0.front() == '-' || T0.front() == '+')) {
    Neg = T0.front() == '-';
    T0.remove_prefix(1);
  }
  int Base = 10;
  if (!T0.empty() && T0.front() == '$') {
    Base = 16;
    T0.remove_prefix(1);
  } else if (T0.size() > 1 && T0[0] == '0' && (T0[1] == 'x' || T0[1] == 'X')) {
    Base = 16;
    T0.remove_prefix(2);
  }
  if (T0.empty() || T0.front() == '-' || T0.front() == '+') return Bad();
  using U = std::make_unsigned_t<T>;
  U Mag = 0;
  auto [P, Ec] = std::from_chars(T0.data(), T0.data() + T0.size(), Mag, Base);
  // All of the text must be used: "12a" stops at "a" and is refused, as is a magnitude too big for
  // the unsigned type.
  if (Ec != std::errc() || P != T0.data() + T0.size()) return Bad();
  // The negative side reaches one further. For 32 bits "-2147483648" passes while "2147483648" and
  // "$FFFFFFFF" are refused.
  const U Limit = Neg ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
  if (Mag > Limit) return Bad();
  return Neg ? T(U(0) - Mag) : T(Mag);
}

}  // namespace

int32_t XMLStrToInt(std::string_view S) { return StrToIntegral<int32_t>(S); }
int64_t XMLStrToInt64(std::string_view S) { return StrToIntegral<int64_t>(S); }

double XMLStrToFloat(std::string_view S) {
  std::string_view T0 = S;
  while (!T0.empty() && T0.front() == ' ') T0.remove_prefix(1);
  while (!T0.empty() && T0.back() == ' ') T0.remove_suffix(1);
  // from_chars does not accept a leading "+", so it is removed first.
  if (!T0.empty() && T0.front() == '+') T0.remove_prefix(1);
  double V = 0;
  auto [P, Ec] = std::from_chars(T0.data(), T0.data() + T0.size(), V, std::chars_format::general);
  // from_chars reads "inf" and "nan" as numbers, hence the finite test; "1,5" fails because
  // parsing stops at the comma.
  if (T0.empty() || Ec != std::errc() || P != T0.data() + T0.size() || !std::isfinite(V))
    throw EConvertError("'" + std::string(S) + "' is not a valid floating point value");
  return V;
}

std::string XMLFloatToStr(double V) {
  // to_chars never looks at the locale; "%g" writes "1,5" under a
  // decimal-comma locale, which no reader of the file expects.
  char Buf[64];
  // Fifteen digits hide binary rounding noise, so 0.1 + 0.2 gives "0.3", but two values that
  // differ only beyond them get the same text.
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::general, 15);
  std::string R(Buf, Ec == std::errc() ? End : Buf);
  // "1e+20" is written "1E20", "1e-05" "1E-5".
  const size_t E = R.find('e');
  if (E != std::string::npos) {
    std::string Exp = R.substr(E + 1);
    const bool Neg = !Exp.empty() && Exp[0] == '-';
    if (!Exp.empty() && (Exp[0] == '-' || Exp[0] == '+')) Exp.erase(0, 1);
    while (Exp.size() > 1 && Exp[0] == '0') Exp.erase(0, 1);
    R = R.substr(0, E) + "E" + (Neg ? "-" : "") + Exp;
  }
  return R;
}

}  // namespace qv
