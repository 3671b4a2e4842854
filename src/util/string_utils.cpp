/*
 * Converts, pads, cuts, filters and recases text, builds paths, and reads and writes whole files.
 * Letter and digit tests know ASCII only, while the filters and the width counts step over whole
 * UTF-8 characters, so a multi-byte character is kept or dropped as one. The functions hold no
 * state between calls; the larger ones are built from the small helpers at the top, as the word
 * functions are from the trimming, splitting and case helpers. File reads share one loop that asks
 * its caller for buffer space, and writes go through the safe file writer. Positions passed in or
 * out as int count bytes from 1, with 0 meaning not found.
 */
#include "util/string_utils.h"
#include "util/file_text.h"

#include "platform/sys_exceptions.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>

#include "util/safe_file_writer.h"
#include "util/string_buffer.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsUpper(char C) { return C >= 'A' && C <= 'Z'; }
bool IsLower(char C) { return C >= 'a' && C <= 'z'; }
bool IsLetter(char C) { return IsUpper(C) || IsLower(C); }
// The cast matters where char is signed: bytes from 128 up would be negative there and would be
// trimmed as blanks.
bool IsTrimmed(char C) { return static_cast<unsigned char>(C) <= 32; }
bool IsPathDelimiter(char C) { return C == '/' || C == '\\'; }

// The characters of a text, each a whole UTF-8 sequence or a single byte.
std::vector<std::string_view> Chars(std::string_view S) {
  // The views point into S, which must outlive them; TrimRightChars also relies on this to compute
  // a length from their addresses.
  std::vector<std::string_view> R;
  for (size_t I = 0; I < S.size();) {
    const size_t N = CharLengthAt(S, I);
    R.push_back(S.substr(I, N));
    I += N;
  }
  return R;
}

bool InSet(std::string_view Ch, const std::vector<std::string_view>& Set) {
  return std::find(Set.begin(), Set.end(), Ch) != Set.end();
}

// Keeps the characters for which Keep(character) holds.
template <class F>
std::string Filter(std::string_view S, F Keep) {
  std::string R;
  R.reserve(S.size());
  for (size_t I = 0; I < S.size();) {
    const size_t N = CharLengthAt(S, I);
    if (Keep(S.substr(I, N))) R.append(S.substr(I, N));
    I += N;
  }
  return R;
}

// Filter over single bytes; every byte of a multi-byte character must pass.
template <class F>
std::string FilterBytes(std::string_view S, F Keep) {
  return Filter(S, [&](std::string_view Ch) {
    return std::all_of(Ch.begin(), Ch.end(), [&](char C) { return Keep(C); });
  });
}

// Start of the character that holds byte index I.
size_t CharStart(std::string_view S, size_t I) {
  // Walks from the front, since a character's length is known only from its start. In "aéb" byte
  // index 2 is the second byte of "é": the character at 1 ends at 3, which is past 2, so the
  // answer is 1. An index at or past the end gives the size.
  size_t P = 0;
  while (P < S.size()) {
    const size_t N = CharLengthAt(S, P);
    if (P + N > I) return P;
    P += N;
  }
  return S.size();
}

// The platform's change-extension rule: the extension of the file-name part
// is replaced, or Ext appended when that part has none.
std::string ChangeFileExt(std::string_view Name, std::string_view Ext) {
  // Delimiters are searched together with the dot, so a dot in a folder name is not taken for an
  // extension: "a.b/c" with ".txt" becomes "a.b/c.txt". Ext brings its own dot, and an empty Ext
  // removes the extension.
  const size_t I = Name.find_last_of(".\\/:");
  if (I != std::string_view::npos && Name[I] == '.') return std::string(Name.substr(0, I)).append(Ext);
  return std::string(Name).append(Ext);
}

// Paired by index with TitleTexts: an entry added or moved here needs the same change there.
const std::array<const char*, 10> Titles = {"MR",   "MISS",      "MS",   "MRS",    "DR",
                                            "DOCTOR", "PROF", "PROFESSOR", "MSTR", "MASTER"};
const std::array<const char*, 10> TitleTexts = {"Mr", "Miss", "Ms",   "Mrs",    "Dr",
                                                "Dr", "Prof", "Prof", "Master", "Master"};

struct TStreetType {
  const char* Abbreviation;
  const char* Word;
};
// Sorted by abbreviation for the binary search.
const std::array<TStreetType, 37> StreetTypes = {{
    {"ALLY", "Alley"},     {"ARC", "Arcade"},     {"AV", "Avenue"},       {"AVE", "Avenue"},
    {"BL", "Boulevard"},   {"BLV", "Boulevard"},  {"BLVD", "Boulevard"},  {"BYPA", "Bypass"},
    {"CCT", "Circuit"},    {"CDS", "Cul-de-sac"}, {"CL", "Close"},        {"CR", "Crescent"},
    {"CRES", "Crescent"},  {"CRN", "Corner"},     {"CRT", "Court"},       {"CT", "Court"},
    {"DR", "Drive"},       {"DRV", "Drive"},      {"DV", "Drive"},        {"ESP", "Esplanade"},
    {"GR", "Grove"},       {"GRN", "Green"},      {"HWY", "Highway"},     {"JNC", "Junction"},
    {"LN", "Lane"},        {"PD", "Parade"},      {"PDE", "Parade"},      {"PK", "Pocket"},
    {"PKT", "Pocket"},     {"PL", "Place"},       {"PO", "P O"},          {"RD", "Road"},
    {"RDGE", "Ridge"},     {"SQ", "Square"},      {"ST", "Street"},       {"TC", "Terrace"},
    {"TCE", "Terrace"},
}};

// Changes ASCII letters only, byte by byte, so the length and the bytes of multi-byte characters
// stay as they are.
std::string Upper(std::string_view S) {
  std::string R(S);
  for (char& C : R) C = UpCaseChar(C);
  return R;
}
std::string Lower(std::string_view S) {
  std::string R(S);
  for (char& C : R) C = LowCaseChar(C);
  return R;
}

}  // namespace

// ---- Conversions and tests

std::string BoolToText(bool B) { return B ? "TRUE" : "FALSE"; }

// Only the first character decides: "yes", "True" and "10" are true, "01" and the empty text are
// false.
bool IsTrueText(std::string_view S) {
  return !S.empty() && std::string_view("1JYT").find(UpCaseChar(S[0])) != std::string_view::npos;
}

// Accepts leading blanks, one sign, then decimal digits or "$" and one to eight hex digits.
// Anything else, a trailing blank included, gives Default.
int32_t StrToIntSafe(std::string_view S, int32_t Default) {
  size_t I = 0;
  while (I < S.size() && S[I] == ' ') ++I;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  // Reached by an empty text, blanks alone or a lone sign.
  if (I >= S.size()) return Default;
  int64_t V = 0;
  if (S[I] == '$') {
    if (++I >= S.size() || S.size() - I > 8) return Default;
    for (; I < S.size(); ++I) {
      const char C = S[I];
      int D;
      if (IsDigit(C)) D = C - '0';
      else if (C >= 'a' && C <= 'f') D = C - 'a' + 10;
      else if (C >= 'A' && C <= 'F') D = C - 'A' + 10;
      else return Default;
      V = V * 16 + D;
    }
    // Eight hex digits cover the whole 32-bit pattern, as "$FFFFFFFF" = -1.
    const int32_t Bits = static_cast<int32_t>(static_cast<uint32_t>(V));
    // Negated as unsigned because the lowest 32-bit value has no positive counterpart:
    // "-$80000000" gives that value again without a signed overflow.
    return Negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(Bits)) : Bits;
  }
  for (; I < S.size(); ++I) {
    if (!IsDigit(S[I])) return Default;
    V = V * 10 + (S[I] - '0');
    // One more than the largest positive value is let through so that "-2147483648" can be read;
    // the range test after the sign is applied turns the unsigned "2147483648" away. Stopping here
    // also keeps V from overflowing on long digit strings.
    if (V > int64_t(INT32_MAX) + 1) return Default;
  }
  if (Negative) V = -V;
  if (V < INT32_MIN || V > INT32_MAX) return Default;
  return static_cast<int32_t>(V);
}

// An empty text fails this test but passes IsAllLetters and IsNumericText, which have no such
// check.
bool IsAllDigits(std::string_view S) { return !S.empty() && std::all_of(S.begin(), S.end(), IsDigit); }

bool IsAllLetters(std::string_view S) { return std::all_of(S.begin(), S.end(), IsLetter); }

// Looks at the characters, not at their order: "1-2" and "+-." pass, so a pass does not mean that
// the text can be converted.
bool IsNumericText(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char C) { return IsDigit(C) || C == '+' || C == '-' || C == '.'; });
}

bool ContainsAllChars(std::string_view S, std::string_view Set) {
  // The count includes repeated characters of Set, though the search below does not: for the set
  // "aa" the text "a" fails here, while "ab" passes.
  if (CharCount(S) < CharCount(Set)) return false;
  for (std::string_view Ch : Chars(Set))
    if (S.find(Ch) == std::string_view::npos) return false;
  return true;
}

std::string SafeEnumName(int64_t Value, const std::vector<std::string>& Names, int64_t MinValue) {
  if (Names.empty()) return "";
  // Values outside the list share the first name. With MinValue 1 and three names, 3 gives the
  // last one and 4 gives the first.
  if (Value < MinValue || Value - MinValue >= static_cast<int64_t>(Names.size())) return Names.front();
  return Names[static_cast<size_t>(Value - MinValue)];
}

char CheckDigitChar(uint16_t Value) {
  // Exactly 32 symbols, one for each value of the low five bits; I, M, N and O are left out, so 17
  // gives H and 18 gives J. Higher bits are ignored: 33 gives the same symbol as 1.
  static const char Symbols[] = "0123456789ABCDEFGHJKLPQRSTUVWXYZ";
  return Symbols[Value & 0x1F];
}

// Control characters go along with the blanks, so tabs and line breaks are removed from both ends
// too.
std::string Trim(std::string_view S) {
  size_t B = 0, E = S.size();
  while (B < E && IsTrimmed(S[B])) ++B;
  while (E > B && IsTrimmed(S[E - 1])) --E;
  return std::string(S.substr(B, E - B));
}

// ---- Padding and repetition

std::string RepeatChar(int Count, char C) { return Count < 1 ? std::string() : std::string(size_t(Count), C); }

std::string Spaces(int Count) { return RepeatChar(Count, ' '); }

std::string PadLeftChar(std::string_view S, int Width, char C) {
  // Width counts characters, not bytes, so text with multi-byte characters still lines up. A text
  // that is already wide enough is returned whole, never cut.
  const auto N = static_cast<int64_t>(CharCount(S));
  return N >= Width ? std::string(S) : RepeatChar(int(Width - N), C).append(S);
}
std::string PadLeft(std::string_view S, int Width) { return PadLeftChar(S, Width, ' '); }
std::string PadLeftZeros(std::string_view S, int Width) { return PadLeftChar(S, Width, '0'); }

std::string PadRightChar(std::string_view S, int Width, char C) {
  const auto N = static_cast<int64_t>(CharCount(S));
  return N >= Width ? std::string(S) : std::string(S).append(RepeatChar(int(Width - N), C));
}
std::string PadRight(std::string_view S, int Width) { return PadRightChar(S, Width, ' '); }

std::string PadCenter(std::string_view S, int Width) {
  const auto N = static_cast<int64_t>(CharCount(S));
  if (N >= Width) return std::string(S);
  const int D = int(Width - N);
  // An odd blank goes to the left: "ab" in a width of 5 gets two blanks before it and one after.
  return Spaces(D - D / 2).append(S).append(Spaces(D / 2));
}

// ---- Cutting

std::string TextBefore(char C, std::string_view S) { return std::string(S.substr(0, S.find(C))); }

std::string TextAfter(char C, std::string_view S) {
  // Without C the result is empty, whereas TextBefore then gives the whole text: for "a" the pair
  // functions answer the name "a" and no value. Only the first C splits, so "a=b=c" has the value
  // "b=c".
  const size_t P = S.find(C);
  return P == std::string_view::npos ? std::string() : std::string(S.substr(P + 1));
}

std::string NameOfPair(std::string_view S) { return TextBefore('=', S); }
std::string ValueOfPair(std::string_view S) { return TextAfter('=', S); }

// Pos counts bytes from 1. Below 1 means no separator: the whole text goes to Left and the result
// is false. A Pos past the end still answers true, with everything in Left and Right empty.
bool SplitAtPos(std::string_view S, int Pos, int SepLen, std::string& Left, std::string& Right) {
  if (Pos < 1) {
    Left = std::string(S);
    Right.clear();
    return false;
  }
  const std::string Whole(S);  // Left or Right may be the text itself
  // A cut inside a character moves back to its start, and the end of the separator moves forward
  // to the end of its last character, so neither half holds part of a sequence. For "aéb" with Pos
  // 3 and SepLen 1, Start goes from 2 to 1 and End stays 3, giving "a" and "b".
  const size_t Start = CharStart(Whole, std::min(size_t(Pos - 1), Whole.size()));
  size_t End = std::min(size_t(Pos - 1) + size_t(std::max(SepLen, 0)), Whole.size());
  if (End > Start) End = std::min(Whole.size(), CharStart(Whole, End - 1) + CharLengthAt(Whole, CharStart(Whole, End - 1)));
  Left = Whole.substr(0, Start);
  Right = Whole.substr(std::max(Start, End));
  return true;
}

bool SplitAt(std::string_view S, std::string_view Sep, std::string& Left, std::string& Right) {
  // An empty separator counts as not found; a plain search would match it at the very start.
  const size_t P = Sep.empty() ? std::string_view::npos : S.find(Sep);
  return SplitAtPos(S, P == std::string_view::npos ? 0 : int(P + 1), int(Sep.size()), Left, Right);
}

bool SplitInThree(std::string_view S, std::string_view Sep, std::string& First, std::string& Second,
                  std::string& Third) {
  // Copied before the outputs are cleared, since S may be a view of one of them.
  const std::string Text(S);
  Second.clear();
  Third.clear();
  // True needs both separators. "a,b" still fills First and Second with "a" and "b", but the
  // second split finds nothing and the result is false.
  if (!SplitAt(Text, Sep, First, Second)) return false;
  const std::string Rest = Second;
  return SplitAt(Rest, Sep, Second, Third);
}

std::string CutToken(std::string& S, char C) {
  const size_t P = S.find(C);
  std::string Token;
  if (P == std::string::npos) {
    // The rest is taken whole and S is left empty, which is what ends a loop that cuts until
    // nothing remains.
    Token.swap(S);
  } else {
    Token = S.substr(0, P);
    S.erase(0, P + 1);
  }
  return Token;
}

void SplitToList(std::string_view S, char C, std::vector<std::string>* List) {
  if (!List) throw EAssertionFailed("Assertion failure (ebString)");
  // S must not view an element of List, because the list is emptied before S is copied.
  List->clear();
  // Empty parts inside the text are kept but one after a final separator is not: "a,,b" gives "a",
  // "" and "b", while "a," gives just "a".
  std::string Rest(S);
  while (!Rest.empty()) List->push_back(CutToken(Rest, C));
}

std::vector<std::string> SplitTextLines(std::string_view S) {
  std::vector<std::string> Lines;
  size_t Start = 0;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != '\r' && S[I] != '\n') continue;
    Lines.emplace_back(S.substr(Start, I - Start));
    // CR LF counts as one break; without the skip it would add an empty line.
    if (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n') ++I;
    Start = I + 1;
  }
  // Text that ends in a break adds no empty last line: "a\n" is one line, "a\n\nb" is three.
  if (Start < S.size()) Lines.emplace_back(S.substr(Start));
  return Lines;
}

std::string ReplaceAll(std::string_view S, std::string_view Old, std::string_view New) {
  // An empty Old would match at every position without moving From, and the loop would not end.
  if (Old.empty()) return std::string(S);
  std::string R;
  size_t From = 0;
  // The search goes on behind the match in S, so inserted text is not scanned again: replacing "a"
  // by "aa" in "aaa" gives six letters and stops.
  for (size_t P; (P = S.find(Old, From)) != std::string_view::npos; From = P + Old.size())
    R.append(S.substr(From, P - From)).append(New);
  return R.append(S.substr(From));
}

// The new text is complete before S is assigned, so Old and New may be views of S.
void ReplaceAllInPlace(std::string& S, std::string_view Old, std::string_view New) { S = ReplaceAll(S, Old, New); }

std::string ReplaceChar(std::string_view S, char A, char B) {
  std::string R(S);
  std::replace(R.begin(), R.end(), A, B);
  return R;
}

// ---- Trimming and filtering

std::string TrimLeadingBlanks(std::string_view S) {
  const size_t P = S.find_first_not_of(' ');
  return P == std::string_view::npos ? std::string() : std::string(S.substr(P));
}

std::string TrimTrailingBlanks(std::string_view S) {
  const size_t P = S.find_last_not_of(' ');
  return P == std::string_view::npos ? std::string() : std::string(S.substr(0, P + 1));
}

std::string TrimTrailingLineBreaks(std::string_view S) {
  const size_t P = S.find_last_not_of("\r\n");
  return P == std::string_view::npos ? std::string() : std::string(S.substr(0, P + 1));
}

std::string TrimLeftChar(std::string_view S, char C) {
  const size_t P = S.find_first_not_of(C);
  return P == std::string_view::npos ? std::string() : std::string(S.substr(P));
}

std::string TrimChar(std::string_view S, char C) {
  const size_t B = S.find_first_not_of(C);
  if (B == std::string_view::npos) return std::string();
  return std::string(S.substr(B, S.find_last_not_of(C) - B + 1));
}

std::string TrimRightChars(std::string_view S, std::string_view Set) {
  // Compared character by character: a search by bytes could match the last byte of a longer
  // character and cut it in half.
  const auto SetChars = Chars(Set);
  auto Parts = Chars(S);
  while (!Parts.empty() && InSet(Parts.back(), SetChars)) Parts.pop_back();
  if (Parts.empty()) return std::string();
  // The last part kept is a view into S, so its end less the start of S is the length to keep.
  return std::string(S.substr(0, size_t(Parts.back().data() + Parts.back().size() - S.data())));
}

void TrimAtNull(std::string& S) {
  const size_t P = S.find('\0');
  if (P != std::string::npos) S.resize(P);
}

std::string CollapseWhitespace(std::string_view S) {
  const std::string T = Trim(S);
  std::string R;
  bool PrevBlank = false;
  for (char C : T) {
    const bool Blank = C == ' ' || C == '\t';
    // The first blank of a run stays as it is, so a tab followed by blanks remains a tab. Line
    // breaks inside the text are not blanks here and do not collapse.
    if (!(Blank && PrevBlank)) R += C;
    PrevBlank = Blank;
  }
  return R;
}

std::string StripChars(std::string_view S, std::string_view Set) {
  const auto SetChars = Chars(Set);
  return Filter(S, [&](std::string_view Ch) { return !InSet(Ch, SetChars); });
}

std::string RemoveChars(std::string_view S, std::string_view Set) { return StripChars(S, Set); }

std::string KeepChars(std::string_view S, const std::bitset<256>& Set) {
  // A multi-byte character survives only if Set holds all of its bytes.
  return FilterBytes(S, [&](char C) { return Set.test(static_cast<unsigned char>(C)); });
}

std::string DigitsOnly(std::string_view S) { return FilterBytes(S, IsDigit); }

std::string SignedDigitsOnly(std::string_view S) {
  std::string R = DigitsOnly(S);
  // The sign counts only as the very first byte: "-1 2" gives "-12", but " -5" gives "5". A lone
  // "-" stays "-".
  if (!S.empty() && S[0] == '-') R.insert(R.begin(), '-');
  return R;
}

std::string DialableChars(std::string_view S) {
  return FilterBytes(S, [](char C) { return IsDigit(C) || C == '#' || C == '*'; });
}

std::string StripControlAndHighChars(std::string_view S) {
  // Keeps codes 9 to 127, so tabs, line breaks and the other control codes from 9 up stay. The
  // second test is needed where char is unsigned; where it is signed, high bytes already fail the
  // first.
  return FilterBytes(S, [](char C) { return C >= 9 && static_cast<unsigned char>(C) < 128; });
}

std::string FilterPrintableChars(std::string_view S) {
  // Blank, exclamation mark, double quote and backslash fall outside the two ranges and are
  // dropped.
  return FilterBytes(S, [](char C) { return (C >= '#' && C <= '[') || (C >= ']' && C <= '~'); });
}

std::string SafeFileName(std::string_view S) {
  // Angle brackets are turned into square ones, and the characters listed below are removed:
  // "a<b>: c" becomes "a[b]c". The result can be empty.
  std::string R = ReplaceChar(ReplaceChar(S, '<', '['), '>', ']');
  std::erase_if(R, [](char C) { return std::string_view("\\/:*?\"| ").find(C) != std::string_view::npos; });
  return R;
}

// ---- Case and words

char UpCaseChar(char C) { return IsLower(C) ? char(C - 'a' + 'A') : C; }
char LowCaseChar(char C) { return IsUpper(C) ? char(C - 'A' + 'a') : C; }

std::string ProperCase(std::string_view S) {
  std::string R(S);
  bool StartsWord = true;
  for (char& C : R) {
    C = StartsWord ? UpCaseChar(C) : LowCaseChar(C);
    // Blank, hyphen and dot start a new word, an apostrophe does not: "o'brien-smith" becomes
    // "O'brien-Smith".
    StartsWord = C == ' ' || C == '-' || C == '.';
  }
  return R;
}

std::string CapitalizeFirst(std::string_view S, bool TrimFirst) {
  std::string R = TrimFirst ? Trim(S) : std::string(S);
  if (!R.empty() && static_cast<unsigned char>(R[0]) > 'Z') R[0] = UpCaseChar(R[0]);
  return R;
}

std::string TitleCase(std::string_view S) {
  const std::string T = Lower(Trim(S));
  std::string R;
  bool StartsWord = true;
  for (char C : T) {
    if (std::string_view(" ()./").find(C) != std::string_view::npos) {
      R += C;
      StartsWord = true;
    } else if (IsDigit(C)) {
      R += C;
      // A digit counts as the start of the word, so "3rd" does not become "3Rd".
      StartsWord = false;
    } else if (IsLower(C)) {
      R += StartsWord ? UpCaseChar(C) : C;
      StartsWord = false;
    }
    // Every other character, multi-byte ones whole, is dropped.
  }
  return R;
}

bool IsNonZeroNumber(std::string_view S) {
  // from_chars takes no leading plus sign, so it is removed first.
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  // Turns away words such as "inf" and "nan", which from_chars would read as values; "-inf" gets
  // past this and is stopped by the isfinite test.
  if (S.empty() || !(IsDigit(S.front()) || S.front() == '-' || S.front() == '.')) return false;
  double Value = 0;
  const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Value);
  // The whole text must be used up, so "5 kg" is not a number here.
  return Error == std::errc() && End == S.data() + S.size() && std::isfinite(Value) && Value != 0;
}

std::string NormalizeTitle(std::string_view S) {
  // Reduced to its letters, so "Dr." and "dr" both give the key "DR". Titles not listed give an
  // empty text.
  const std::string Key = Upper(FilterBytes(S, IsLetter));
  for (size_t I = 0; I < Titles.size(); ++I)
    if (Key == Titles[I]) return TitleTexts[I];
  return "";
}

std::string ExpandStreetType(std::string_view Word) {
  const std::string Key = Upper(Trim(Word));
  const auto It = std::lower_bound(StreetTypes.begin(), StreetTypes.end(), Key,
                                   [](const TStreetType& T, const std::string& K) { return T.Abbreviation < K; });
  // lower_bound answers the first entry that is not less than the key, which may be another
  // abbreviation or the end, so both are tested. A word without an entry comes back as given, not
  // trimmed or recased.
  if (It != StreetTypes.end() && Key == It->Abbreviation) return It->Word;
  return std::string(Word);
}

std::string CapitalizeWords(std::string_view S) {
  // The appended blank ends the last word, so the loop needs no special case for it. "12 high st."
  // becomes "12 high st " and comes out as "12 High Street".
  std::string Rest = Lower(StripChars(S, ".")) + ' ';
  for (char& C : Rest)
    if (C == ',' || C == '\'') C = ' ';
  std::string R;
  while (Rest.size() > 1) {
    const size_t P = Rest.find(' ');  // there is always the blank appended above
    std::string Word = Rest.substr(0, P);
    if (!Word.empty()) Word[0] = UpCaseChar(Word[0]);
    R.append(ExpandStreetType(Word)).append(" ");
    // Skips a whole run of blanks. After the last word nothing else is found and Rest is emptied,
    // which ends the loop.
    const size_t Next = Rest.find_first_not_of(' ', P);
    Rest.erase(0, Next == std::string::npos ? Rest.size() : Next);
  }
  return Trim(R);
}

std::string UnderscoreToWords(std::string_view S) {
  std::vector<std::string> Parts;
  SplitToList(S, '_', &Parts);
  // A text that splits into a single part keeps its case. Otherwise blank parts go and parts of
  // more than two characters are recased: "PATIENT_ID" becomes "Patient ID".
  if (Parts.size() >= 2) {
    std::erase_if(Parts, [](const std::string& P) { return Trim(P).empty(); });
    for (std::string& P : Parts)
      if (CharCount(P) > 2) P = ProperCase(P);
  }
  std::string R;
  for (const std::string& P : Parts) {
    if (!R.empty()) R += ' ';
    R += P;
  }
  return Trim(R);
}

std::string SplitCamelCase(std::string_view S) {
  // TStringBuffer asserts an initial size above 0, so an empty text must not reach it.
  if (S.empty()) return "";
  enum class TClass { None, Upper, Lower, Other };
  TStringBuffer Out(int32_t(S.size()), 4096);
  TClass Prev = TClass::None;
  // Run is the length of the current run of one class and RunBefore that of the run before it.
  int Run = 0, RunBefore = -1;
  const auto NewRun = [&] {
    RunBefore = Run;
    Run = 0;
  };
  for (size_t I = 0; I < S.size();) {
    const size_t N = CharLengthAt(S, I);  // a multi-byte character is one "other"
    const char C = S[I];
    const TClass Cls = N == 1 && IsUpper(C) ? TClass::Upper : N == 1 && IsLower(C) ? TClass::Lower : TClass::Other;
    if (Cls == TClass::Upper && Prev != TClass::Upper) {
      // A blank goes before a capital when the lower-case run in front is longer than one, or is a
      // single letter after a run longer than one. So "PatientID" becomes "Patient ID" and
      // "IDsUsed" becomes "IDs Used", while "McDonald" stays whole.
      if (Prev == TClass::Lower && (Run > 1 || (Run == 1 && RunBefore > 1))) Out.AppendChar(' ');
      NewRun();
    } else if (Cls == TClass::Lower && Prev != TClass::Lower) {
      NewRun();
    } else if (Cls == TClass::Other) {
      // Other characters start a new run every time, so a number counts as length 1 however long
      // it is, and a capital after a digit gets no blank.
      NewRun();
    }
    Out.Append(S.substr(I, N));
    ++Run;
    Prev = Cls;
    I += N;
  }
  return Out.GetText();
}

// ---- Paths and files

std::string EnsureTrailingChar(std::string_view S, char C) {
  if (S.empty() || S.back() == C) return std::string(S);
  return std::string(S) + C;
}

std::string AddBackslash(std::string_view S) {
  // An empty directory stays empty, so that JoinPath gives the plain file name and not a path from
  // the root. Either delimiter at the end is accepted; the one added is a slash.
  if (S.empty() || IsPathDelimiter(S.back())) return std::string(S);
  return std::string(S) + '/';
}

std::string IncludeBackslash(std::string_view S) { return AddBackslash(S); }

std::string JoinPath(std::string_view Directory, std::string_view FileName) {
  return AddBackslash(Directory).append(FileName);
}

std::string SetFileExtension(std::string_view FileName, std::string_view Ext) {
  // Without an extension the cut is at the first dot of the whole text, with one only the last
  // extension changes: "a.tar.gz" gives "a" for an empty Ext and "a.tar.txt" for "txt". Ext comes
  // without its dot.
  if (Ext.empty()) return std::string(FileName.substr(0, FileName.find('.')));
  if (FileName.find('.') != std::string_view::npos) return ChangeFileExt(FileName, std::string(".").append(Ext));
  return std::string(FileName).append(".").append(Ext);
}

std::string ExtractFileNameNoExt(std::string_view Path) {
  const size_t P = Path.find_last_of("\\/:");
  const std::string_view Name = P == std::string_view::npos ? Path : Path.substr(P + 1);
  // Only the last extension goes: "a/b.tar.gz" gives "b.tar".
  return ChangeFileExt(Name, "");
}

std::string ToUrlPath(std::string_view S) {
  if (S.empty()) return "";
  // Removes one delimiter at most: "docs/" becomes "/docs", and "/" alone becomes empty and stays
  // so.
  if (IsPathDelimiter(S.back())) S.remove_suffix(1);
  std::string R(S);
  if (!R.empty() && R[0] != '/') R.insert(R.begin(), '/');
  return R;
}

// One read of the file's size where the size is known: a stream would grow its
// buffer by copies and touch every page twice, which large messages and
// documents feel. Pipes and devices are read until their end.
std::string FileToString(const std::string& FileName) {
  const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) throw std::runtime_error("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
  // ReadOpenFile leaves the descriptor open, so this closes it on return and also when the read
  // throws.
  struct Closer {
    int Fd;
    ~Closer() { ::close(Fd); }
  } Close{Fd};
  return ReadOpenFile(Fd, FileName);
}

namespace {

// Reads Fd from where it stands to its end into the buffer Grow gives:
// Grow(Room, Kept) makes room for Room bytes, the first Kept of them those
// read so far, and answers where they start. Answers the bytes read.
template <class GrowFn>
size_t ReadToEnd(int Fd, const std::string& FileName, GrowFn Grow) {
  struct stat St {};
  if (::fstat(Fd, &St) != 0) throw std::runtime_error("Cannot read file \"" + FileName + "\"");
  if (S_ISDIR(St.st_mode)) return 0;  // a folder reads as nothing, as it always has
  // The known size plus one byte, so a file that has not grown ends in one extra
  // read of nothing rather than a second allocation.
  size_t Room = S_ISREG(St.st_mode) && St.st_size > 0 ? static_cast<size_t>(St.st_size) + 1 : 64 * 1024;
  char* Data = Grow(Room, 0);
  size_t Size = 0;
  for (;;) {
    // A full buffer must grow before the next read: a read with no room returns 0, which would
    // pass for the end of the file.
    if (Size == Room) Data = Grow(Room *= 2, Size);
    const ssize_t Got = ::read(Fd, Data + Size, Room - Size);
    if (Got == 0) break;
    if (Got < 0) {
      // A signal arrived before anything was read; the same read is tried again.
      if (errno == EINTR) continue;
      throw std::runtime_error("Cannot read file \"" + FileName + "\"");
    }
    Size += static_cast<size_t>(Got);
  }
  return Size;
}

}  // namespace

std::string ReadOpenFile(int Fd, const std::string& FileName) {
  std::string Text;
  const size_t Size = ReadToEnd(Fd, FileName, [&Text](size_t Room, size_t) {
    if (Text.empty()) {
      // The pages are advised after the reserve and before resize writes zeros into them, since
      // the advice is meant for memory not yet touched. Later calls find Text non-empty, and
      // resize carries the bytes already read along.
      Text.reserve(Room);
      PrepareForWriting(Text.data(), Room);
    }
    Text.resize(Room);
    return Text.data();
  });
  // Room was at least one byte more than the text, so the unused end is cut off.
  Text.resize(Size);
  return Text;
}

TFileText ReadOpenFileText(int Fd, const std::string& FileName) {
  TFileText Text;
  Text.Size = ReadToEnd(Fd, FileName, [&Text](size_t Room, size_t Kept) {
    // Not cleared first: the read writes every byte kept.
    auto Next = std::make_unique_for_overwrite<char[]>(Room);
    PrepareForWriting(Next.get(), Room);
    // The bytes read so far must move before Data is replaced, as that lets go of the old block.
    if (Kept) std::memcpy(Next.get(), Text.Data.get(), Kept);
    Text.Data = std::move(Next);
    return Text.Data.get();
  });
  return Text;
}

void PrepareForWriting(void* Data, size_t Size) {
#ifdef __linux__
  // Only the whole huge pages inside the buffer: nothing outside it is
  // advised, and a buffer without one is left alone.
  constexpr uintptr_t kHuge = 2 * 1024 * 1024;
  const uintptr_t Begin = reinterpret_cast<uintptr_t>(Data), End = Begin + Size;
  // The start is rounded up and the end down to 2 MiB. A buffer from 1 to 7 MiB is advised from 2
  // to 6; one from 1 to 3 MiB gives 2 and 2, so nothing is done.
  const uintptr_t HugeBegin = (Begin + kHuge - 1) & ~(kHuge - 1), HugeEnd = End & ~(kHuge - 1);
  // The result is ignored because this is only a hint: without huge pages the buffer works the
  // same.
  if (HugeEnd > HugeBegin) ::madvise(reinterpret_cast<void*>(HugeBegin), HugeEnd - HugeBegin, MADV_HUGEPAGE);
#else
  (void)Data;
  (void)Size;
#endif
}

// The old content stays until the new file is complete; a failure throws ESafeFileWrite.
void StringToFile(const std::string& FileName, std::string_view Text) { WriteFileSafely(FileName, Text); }

// ---- Lines

std::string FirstLine(std::string_view S) { return std::string(S.substr(0, S.find_first_of("\r\n"))); }

std::string FirstLineTrimmed(std::string_view S) { return Trim(FirstLine(S)); }

int MinPosition(int A, int B) {
  // 0 stands for not found, so a plain minimum would prefer a missing position to a real one.
  if (A == 0) return B;
  if (B == 0) return A;
  return std::min(A, B);
}

std::string ExtractLineFromString(std::string_view S, int Pos) {
  if (Pos < 1 || size_t(Pos) > S.size()) throw EExtractLineFromStringPosIsOutOfRange("Position is out of range");
  if (S[size_t(Pos - 1)] == '\r' || S[size_t(Pos - 1)] == '\n')
    throw EExtractLineFromStringPosIsLineTerminator("Position is a line terminator");
  const auto PosFrom = [&](char C) {
    // Searching from Pos finds the end of the line. In "ab\ncd", Pos 1 gives E = 3 and the line
    // "ab"; Pos 4 finds no break, so Head is the whole text and the line is "cd".
    const size_t P = S.find(C, size_t(Pos - 1));
    return P == std::string_view::npos ? 0 : int(P + 1);
  };
  const int E = MinPosition(PosFrom('\n'), PosFrom('\r'));
  const std::string_view Head = E == 0 ? S : S.substr(0, size_t(E - 1));
  // Head stops at the first break behind Pos, and Pos itself is not on one, so the last break in
  // Head lies before Pos.
  const size_t B = Head.find_last_of("\r\n");
  return std::string(B == std::string_view::npos ? Head : Head.substr(B + 1));
}

// ---- XML date-time

TDateTime XMLDateTimeToDateTime(std::string_view S) {
  size_t I = 0;
  // Past the end this gives a null character, which matches no digit or separator, so the helpers
  // need no length checks of their own.
  const auto Peek = [&]() -> char { return I < S.size() ? S[I] : '\0'; };
  // Does not return, so code behind a call to it runs only for good input.
  const auto Bad = [&]() { throw EConvertError("XML DateTime conversion error (" + std::string(S) + ")"); };
  const auto Digits = [&](int Count) {
    int V = 0;
    for (int K = 0; K < Count; ++K) {
      const char C = Peek();
      if (!IsDigit(C)) Bad();
      V = V * 10 + (C - '0');
      ++I;
    }
    return V;
  };
  const auto Accept = [&](char C) {
    if (Peek() != C) return false;
    ++I;
    return true;
  };

  const int Year = Digits(4);
  int Month = 1, Day = 1;
  // Month and day may be missing and then count as 1: "2024-03" is 1 March 2024.
  if (Accept('-')) {
    Month = Digits(2);
    if (Accept('-')) Day = Digits(2);
  }
  int Hour = 0, Min = 0, Sec = 0, MSec = 0, ZoneMinutes = 0;
  if (Accept('T')) {
    Hour = Digits(2);
    if (Accept(':')) {
      Min = Digits(2);
      if (Accept(':')) {
        Sec = Digits(2);
        // The fraction needs exactly three digits; ".5Z" is an error.
        if (Accept('.')) MSec = Digits(3);
      }
    }
    // Minutes, seconds and fraction may be left out, but a time needs "Z" or an offset:
    // "2024-03-01T10" fails, "2024-03-01T10Z" does not.
    if (Accept('Z')) {
      ZoneMinutes = 0;
    } else if (Peek() == '+' || Peek() == '-') {
      const int Sign = S[I++] == '-' ? -1 : 1;
      int Z = Digits(2) * 60;
      if (Accept(':')) Z += Digits(2);
      ZoneMinutes = Sign * Z;
    } else {
      Bad();
    }
  }
  if (I != S.size()) Bad();
  // The offset is subtracted to give UTC, in days of 1440 minutes: 10:00 with "+02:00" has
  // ZoneMinutes 120 and becomes 08:00. Text without a time is taken as midnight.
  return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, Sec, MSec) - ZoneMinutes / 1440.0;
}

TDateTime XMLDateTimeToDateTimeDef(std::string_view S, TDateTime Default) {
  try {
    // Besides the conversion error, other exceptions derived from std::exception also lead to
    // Default.
    return XMLDateTimeToDateTime(S);
  } catch (const std::exception&) {
    return Default;
  }
}

}  // namespace qv
