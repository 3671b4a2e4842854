#include "hl7/ft_converter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

namespace {

constexpr int32_t kUnlimited = INT32_MAX;
constexpr int32_t kMaxParagraphIndent = 20;
// Below this column a word break is not looked for.
constexpr int32_t kWordBreakFloor = 41;
// Texts this long (in characters) always take the line engine.
constexpr size_t kFormattedLength = 80;

bool IsCont(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharCount(std::string_view s) {
  size_t n = 0, i = 0;
#if defined(__SSE2__)
  // Sixteen at a time: a byte above 0xBF or below 0x80 (signed: above -65) starts a character.
  const __m128i lead = _mm_set1_epi8(-65), one = _mm_set1_epi8(1), zero = _mm_setzero_si128();
  __m128i sums = zero;
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(_mm_cmpgt_epi8(v, lead), one), zero));
  }
  n = static_cast<size_t>(_mm_cvtsi128_si64(sums)) + static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
  for (; i < s.size(); ++i) n += !IsCont(s[i]);
  return n;
}

// The end of the run of plain characters at q (in the text from begin to
// end): the first escape or control character, or end.
const char* PlainRunEnd(const char* const begin, const char* q, const char* const end, char esc) {
#if defined(__SSE2__)
  // Sixteen at a time; in a text that long, what is left is the end of its
  // last sixteen, read with the bits before q dropped.
  if (end - begin >= 16) {
    const __m128i e = _mm_set1_epi8(esc), control = _mm_set1_epi8(31);
    auto stops = [&](const char* at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, e), _mm_cmpeq_epi8(_mm_min_epu8(v, control), v))));
    };
    for (; end - q >= 16; q += 16)
      if (const unsigned bits = stops(q)) return q + __builtin_ctz(bits);
    if (q == end) return q;
    const unsigned bits = stops(end - 16) >> (16 - (end - q));
    return bits ? q + __builtin_ctz(bits) : end;
  }
#endif
  while (q != end && *q != esc && static_cast<unsigned char>(*q) >= 32) ++q;
  return q;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A character-set escape of the standard ("C2842", "M2442", "M244041": a
// letter and two or three hexadecimal pairs, C only two). Its meaning lies
// with the receiver's character sets, so it is kept as it stands.
bool IsCharacterSetEscape(std::string_view Seq) {
  if (Seq.size() < 5) return false;
  const char kind = Upper(Seq[0]);
  const size_t digits = Seq.size() - 1;
  if (!(kind == 'C' && digits == 4) && !(kind == 'M' && (digits == 4 || digits == 6))) return false;
  for (char d : Seq.substr(1))
    if (HexValue(Upper(d)) < 0) return false;
  return true;
}

// The argument of a formatting command: the sign-and-digit text as a number,
// 1 when it is empty or not a number (or out of range).
int32_t ArgumentOf(std::string_view t) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return 1;
  int32_t v = 1;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return 1;
  return v;
}

int32_t Bounded(int32_t n) {
  return std::clamp(n, -TFTConverter::kMaxCommandCount, TFTConverter::kMaxCommandCount);
}

// Codes a formatting command may name after the letters have been collected.
enum class Code { SP, BR, FI, NF, IN, TI, SK, CE, H, E, S, T, R, F, N, X, Z, C, M };
constexpr std::pair<std::string_view, Code> kCodes[] = {
    {"SP", Code::SP}, {"BR", Code::BR}, {"FI", Code::FI}, {"NF", Code::NF}, {"IN", Code::IN},
    {"TI", Code::TI}, {"SK", Code::SK}, {"CE", Code::CE}, {"H", Code::H},   {"E", Code::E},
    {"S", Code::S},   {"T", Code::T},   {"R", Code::R},   {"F", Code::F},   {"N", Code::N},
    {"X", Code::X},   {"Z", Code::Z},   {"C", Code::C},   {"M", Code::M}};

}  // namespace

TFTConverter::TFTConverter(std::string_view delimiters, bool markers, int32_t lineWidth)
    : lineWidth_(lineWidth), markers_(markers) {
  if (delimiters.size() < 5) delimiters = "|^~\\&";
  fieldSep_ = delimiters[0];
  compSep_ = delimiters[1];
  repSep_ = delimiters[2];
  esc_ = delimiters[3];
  subSep_ = delimiters[4];
  for (char c : {kFTHighlightOn, kFTHighlightOff, esc_, fieldSep_, repSep_, compSep_, subSep_})
    escaped_[static_cast<unsigned char>(c)] = true;
}

std::string TFTConverter::Suffix() const {
  if (!context_ || !*context_) return {};
  std::string c = (*context_)();
  return c.empty() ? std::string() : " (" + c + ")";
}

template <class E>
void TFTConverter::Fail(std::string message) {
  throw E(message);
}

std::string TFTConverter::Decode(std::string_view text, bool wordWrap, std::string_view context) {
  if (context.empty()) return DecodeImpl(text, wordWrap, nullptr);
  const std::function<std::string()> f = [context] { return std::string(context); };
  return DecodeImpl(text, wordWrap, &f);
}

std::string TFTConverter::Decode(std::string_view text, bool wordWrap,
                                 const std::function<std::string()>& context) {
  return DecodeImpl(text, wordWrap, &context);
}

std::string TFTConverter::DecodeImpl(std::string_view text, bool wordWrap,
                                     const std::function<std::string()>* context) {
  if (text.empty() || (text.size() == 1 && text[0] == esc_) || text == "\"\"") return {};
  const bool hasEscape = std::memchr(text.data(), esc_, text.size()) != nullptr;
  const int32_t width = (wordWrap && lineWidth_ > 0) ? lineWidth_ : kUnlimited;
  const size_t chars = CharCount(text);
  if (!hasEscape && chars < static_cast<size_t>(width)) return std::string(text);

  context_ = context;
  wrapping_ = width != kUnlimited;
  bool formatted = chars >= kFormattedLength;
  for (size_t i = 0; !formatted && i + 1 < text.size(); ++i)
    if (text[i] == esc_ && (text[i + 1] == '.' || text[i + 1] == 'X' || text[i + 1] == 'Z')) formatted = true;

  std::string result;
  // Unwrapped text whose escapes are all one-letter delimiters or
  // highlights reads in one pass: the line engine would give the same.
  if (formatted && !wrapping_ && DelimiterDecode(text, result)) {
    context_ = nullptr;
    if (result == "\"\"") result.clear();
    return result;
  }
  try {
    result = formatted ? FormattedDecode(text) : SimpleUnescape(text);
  } catch (...) {
    context_ = nullptr;
    lines_.clear();
    cur_.clear();
    throw;
  }
  context_ = nullptr;
  if (result == "\"\"") result.clear();
  return result;
}

std::string TFTConverter::SimpleUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != esc_) {
      out += c;
      ++i;
      continue;
    }
    if (i + 2 >= text.size() || text[i + 2] != esc_) {
      const size_t close = text.find(esc_, i + 1);
      if (close != std::string_view::npos && IsCharacterSetEscape(text.substr(i + 1, close - i - 1))) {
        out.append(text.substr(i, close - i + 1));
        i = close + 1;
        continue;
      }
      Fail<EFTInvalidTerminalEscapeCodes>("Invalid terminal excape codes" + Suffix());
    }
    switch (Upper(text[i + 1])) {
      case 'F': out += fieldSep_; break;
      case 'S': out += compSep_; break;
      case 'T': out += subSep_; break;
      case 'R': out += repSep_; break;
      case 'E': out += esc_; break;
      case 'H': out += kFTHighlightOn; break;
      case 'N': out += kFTHighlightOff; break;
      default: Fail<EFTInvalidSimpleEscapeCode>("Invalid simple escape code" + Suffix());
    }
    i += 3;
  }
  return out;
}

bool TFTConverter::DelimiterDecode(std::string_view text, std::string& out) const {
  out.clear();
  out.reserve(text.size());
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    // A run of plain characters (control characters are dropped).
    const char* const q = PlainRunEnd(text.data(), p, end, esc_);
    out.append(p, static_cast<size_t>(q - p));
    if (q == end) break;
    if (*q != esc_) {
      p = q + 1;
      continue;
    }
    const void* close = std::memchr(q + 1, esc_, static_cast<size_t>(end - q - 1));
    if (!close) break;  // unterminated: the rest is dropped
    const char* const c = static_cast<const char*>(close);
    p = c + 1;
    if (c == q + 1) continue;  // nothing between the escapes
    if (c != q + 2) return false;
    switch (Upper(q[1])) {
      case 'E': out += esc_; break;
      case 'S': out += compSep_; break;
      case 'T': out += subSep_; break;
      case 'R': out += repSep_; break;
      case 'F': out += fieldSep_; break;
      case 'H': if (markers_) out += kFTHighlightOn; break;
      case 'N': if (markers_) out += kFTHighlightOff; break;
      default: return false;
    }
  }
  return true;
}

bool TFTConverter::DecodeDelimiters(std::string_view text, std::string& out) const {
  // Such a text reads the same through either engine. It never grows:
  // copied whole, then closed up at each escape.
  const char* p = text.data();
  const char* const end = p + text.size();
  out.assign(p, text.size());
  char* const w = out.data();
  size_t o = 0;
  for (;;) {
    const char* const q = PlainRunEnd(text.data(), p, end, esc_);
    const auto run = static_cast<size_t>(q - p);
    if (o != static_cast<size_t>(p - text.data())) std::memcpy(w + o, p, run);
    o += run;
    if (q == end) break;
    // A control character, or an escape that is not three characters with a letter between.
    if (*q != esc_ || end - q < 3 || q[2] != esc_ || q[1] == esc_) return false;
    switch (Upper(q[1])) {
      case 'E': w[o] = esc_; break;
      case 'S': w[o] = compSep_; break;
      case 'T': w[o] = subSep_; break;
      case 'R': w[o] = repSep_; break;
      case 'F': w[o] = fieldSep_; break;
      default: return false;
    }
    ++o;
    p = q + 3;
  }
  out.resize(o);
  if (o == 2 && w[0] == '"' && w[1] == '"') out.clear();  // the null value
  return true;
}

std::string TFTConverter::FormattedDecode(std::string_view text) {
  input_ = text;
  pos_ = 0;
  centreCurrent_ = false;
  centreNext_ = false;
  lines_.clear();
  cur_.clear();
  curChars_ = 0;
  indent_ = 0;
  lineCount_ = 0;
  fill_ = true;
  paragraphIndent_ = 0;
  outBytes_ = 0;
  budget_ = kMaxDecodedBase + kMaxExpansion * text.size();

  while (pos_ < input_.size()) {
    const char c = input_[pos_];
    if (c == esc_) {
      const size_t end = input_.find(esc_, pos_ + 1);
      if (end == std::string_view::npos) break;  // unterminated: the rest is dropped
      const std::string_view seq = input_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      if (!seq.empty()) RunEscape(seq);
    } else if (!wrapping_) {
      // Unwrapped, a run of plain characters goes to the line as it stands
      // (control characters are dropped, as AddChar's callers drop them).
      const size_t from = pos_;
      while (pos_ < input_.size() && input_[pos_] != esc_ && static_cast<unsigned char>(input_[pos_]) >= 32) ++pos_;
      const std::string_view run = input_.substr(from, pos_ - from);
      if (run.empty()) {
        ++pos_;  // a control character
        continue;
      }
      const auto chars = static_cast<int32_t>(CharCount(run));
      cur_ += run;
      curChars_ += chars;
      lineCount_ += chars;
    } else {
      ++pos_;
      if (static_cast<unsigned char>(c) >= 32) AddChar(c);
    }
  }
  const int32_t blanks = std::max(indent_, 0);
  const bool onlyIndent = curChars_ == blanks &&
                          std::all_of(cur_.begin(), cur_.end(), [](char c) { return c == ' '; });
  if (!(indent_ != 0 && onlyIndent)) PushLine();

  std::string out;
  if (lines_.size() == 1) {
    out = std::move(lines_[0]);
  } else {
    size_t total = 0;
    for (const auto& l : lines_) total += l.size() + 2;
    out.reserve(total);
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i) out += "\r\n";
      out += lines_[i];
    }
  }
  lines_.clear();
  cur_.clear();
  input_ = {};
  return out;
}

void TFTConverter::CheckBudget() {
  if (outBytes_ + cur_.size() > budget_) TooLong();
}

void TFTConverter::TooLong() {
  Fail<EFTException>("Formatted text expands beyond its limit" + Suffix());
}

void TFTConverter::RunEscape(std::string_view raw) {
  if (raw.size() == 1) {  // the delimiter and highlight escapes, the most common
    char c = 0;
    switch (Upper(raw[0])) {
      case 'E': c = esc_; break;
      case 'S': c = compSep_; break;
      case 'T': c = subSep_; break;
      case 'R': c = repSep_; break;
      case 'F': c = fieldSep_; break;
      case 'H': if (!markers_) return CheckBudget(); c = kFTHighlightOn; break;
      case 'N': if (!markers_) return CheckBudget(); c = kFTHighlightOff; break;
      default: break;
    }
    if (c) {
      AddChar(c);
      CheckBudget();
      return;
    }
  }
  std::string seq(raw);
  for (char& c : seq) c = Upper(c);

  const char first = seq[0];
  if (first == 'C' || first == 'M' || first == 'X' || first == 'Z') {
    std::string_view digits = std::string_view(seq).substr(1);
    for (char d : digits)
      if (HexValue(d) < 0) Fail<EFTInvalidDataInHexField>("Invalid data in Hex Field" + Suffix());
    if (IsCharacterSetEscape(raw)) {
      AddChar(esc_);
      for (char c : raw) AddChar(c);
      AddChar(esc_);
      CheckBudget();
      return;
    }
    if (first != 'X') return;
    // Hexadecimal data: every pair of digits is one byte (a leading odd digit
    // stands alone), so a multi-byte UTF-8 character survives.
    size_t i = 0;
    if (digits.size() % 2) {
      if (int v = HexValue(digits[0])) AddChar(static_cast<char>(v));
      i = 1;
    }
    for (; i < digits.size(); i += 2) {
      const int v = HexValue(digits[i]) * 16 + HexValue(digits[i + 1]);
      if (v > 0) AddChar(static_cast<char>(v));
    }
    CheckBudget();
    return;
  }

  std::string argText, name;
  for (size_t i = 0; i < seq.size(); ++i) {
    const char c = seq[i];
    if (c == '+' || c == '-' || IsDigit(c)) {
      argText += c;
    } else if (c == '.') {
      continue;
    } else if (c >= 'A' && c <= 'Z') {
      name += c;
    } else {
      // Name the whole character, not one byte of it.
      size_t len = 1;
      while (i + len < seq.size() && IsCont(seq[i + len])) ++len;
      Fail<EFTInvalidEscapeSequence>("Invalid escape sequence found \"\\" + seq.substr(i, len) + "\"");
    }
  }
  const int32_t arg = ArgumentOf(argText);
  const auto* found = std::find_if(std::begin(kCodes), std::end(kCodes),
                                   [&](const auto& e) { return e.first == name; });
  if (found == std::end(kCodes))
    Fail<EFTInvalidFormatCode>("Invalid escape sequence format code \"." + name + "\"");

  const int32_t n = Bounded(arg);
  switch (found->second) {
    case Code::SP: {
      if (n < 1) Fail<EFTOnlyForwardLineSkipsAllowed>("Only forward line skips are allowed" + Suffix());
      const int32_t column = lineCount_;
      for (int32_t k = 0; k < n; ++k) LineBreak(true);
      AddBlanksCounted(column - lineCount_);
      break;
    }
    case Code::BR: LineBreak(true); break;
    case Code::FI: fill_ = true; break;
    case Code::NF: fill_ = false; break;
    case Code::IN:
      if (n < 1 && curChars_ < -n)
        Fail<EFTCannotIndentToNegativeNumber>("You cannot indent to a negative number" + Suffix());
      if (lineCount_ == 0) {
        if (n < 1) RemoveLastChars(-n);
        else AppendBlanksRaw(n);
      }
      indent_ = Bounded(indent_ + n);
      break;
    case Code::TI:
      if (lineCount_ == 0) {
        if (n >= 1) AppendBlanksRaw(n);
        else RemoveLastChars(std::min(-n, curChars_));
      }
      break;
    case Code::SK:
      // A received value, not a program error: the error of bad formatted text.
      if (n < 0) Fail<EFTException>("Can only add positive spaces" + Suffix());
      AppendBlanksRaw(n);
      break;
    case Code::CE:
      centreNext_ = true;
      LineBreak(true);
      break;
    case Code::H: if (markers_) AddChar(kFTHighlightOn); break;
    case Code::N: if (markers_) AddChar(kFTHighlightOff); break;
    case Code::E: AddChar(esc_); break;
    case Code::S: AddChar(compSep_); break;
    case Code::T: AddChar(subSep_); break;
    case Code::R: AddChar(repSep_); break;
    case Code::F: AddChar(fieldSep_); break;
    case Code::X: if (arg > 0) AddChar(static_cast<char>(arg & 0xFF)); break;
    case Code::Z: case Code::C: case Code::M: break;
  }
  CheckBudget();
}

void TFTConverter::AddChar(char c) {
  if (IsCont(c)) {  // the rest of the character just started
    cur_ += c;
    return;
  }
  if (fill_ && wrapping_ && curChars_ == lineWidth_) WordBreak();
  cur_ += c;
  ++curChars_;
  ++lineCount_;
}

void TFTConverter::AddBlanksCounted(int32_t n) {
  if (n <= 0) return;
  if (outBytes_ + cur_.size() + static_cast<size_t>(n) > budget_) TooLong();
  for (int32_t k = 0; k < n; ++k) AddChar(' ');
}

void TFTConverter::AppendBlanksRaw(int32_t n) {
  if (n <= 0) return;
  if (outBytes_ + cur_.size() + static_cast<size_t>(n) > budget_) TooLong();
  cur_.append(static_cast<size_t>(n), ' ');
  curChars_ += n;
}

void TFTConverter::RemoveLastChars(int32_t n) {
  while (n-- > 0 && !cur_.empty()) {
    while (!cur_.empty() && IsCont(cur_.back())) cur_.pop_back();
    if (!cur_.empty()) cur_.pop_back();
    --curChars_;
  }
  if (curChars_ < 0) curChars_ = 0;
}

void TFTConverter::PushLine() {
  if (centreCurrent_ && wrapping_) {
    const int32_t pad = (lineWidth_ - curChars_) / 2;
    if (pad > 0) {
      std::string blanks(static_cast<size_t>(pad), ' ');
      cur_ = blanks + cur_ + blanks;
    }
  }
  outBytes_ += cur_.size() + 2;
  lines_.push_back(std::move(cur_));
  cur_.clear();
  curChars_ = 0;
  CheckBudget();
}

void TFTConverter::LineBreak(bool countParagraph) {
  if (countParagraph) {
    int32_t blanks = 0;
    for (size_t p = pos_; p < input_.size() && input_[p] == ' ' && blanks < kMaxParagraphIndent; ++p) ++blanks;
    paragraphIndent_ = blanks;
  }
  PushLine();
  AppendBlanksRaw(std::max(indent_, 0));
  centreCurrent_ = centreNext_;
  centreNext_ = false;
  lineCount_ = 0;
}

void TFTConverter::WordBreak() {
  // The line holds exactly lineWidth_ characters. Look for a break from the
  // last column back to the floor; cut after it.
  int32_t cutChars = -1;
  size_t cutByte = cur_.size();
  if (lineWidth_ >= kWordBreakFloor) {
    int32_t col = curChars_;
    for (size_t b = cur_.size(); b-- > 0;) {
      const char c = cur_[b];
      if (IsCont(c)) continue;
      if (col < kWordBreakFloor) break;
      if (c == ' ' || c == ',' || c == '-' || c == '.') {
        cutChars = col;
        cutByte = b + 1;
        break;
      }
      --col;
    }
  }
  if (cutChars < 0) {
    cutChars = curChars_;
    cutByte = cur_.size();
  }
  std::string rest = cur_.substr(cutByte);
  const int32_t restChars = curChars_ - cutChars;
  cur_.resize(cutByte);
  curChars_ = cutChars;
  LineBreak(false);
  // The paragraph indent leads the rest only where it cannot itself overflow
  // the new line (which would break again, and again).
  if (restChars + paragraphIndent_ + curChars_ < lineWidth_) AddBlanksCounted(paragraphIndent_);
  for (char c : rest) AddChar(c);
}

std::string TFTConverter::Encode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 100);
  int32_t column = 0;
  const auto hex = [&](char c) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    out += esc_;
    out += 'X';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += esc_;
  };
  // Exact: whether the run of blanks at runEnd's left ends the text or a line.
  size_t runEnd = 0;
  bool runTrailing = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (exact_) {
      const bool pair = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                        (c == '\n' && i > 0 && text[i - 1] == '\r');
      const bool marker = escaped_[static_cast<unsigned char>(c)];
      if (c == ' ' && i >= runEnd) {
        runEnd = std::min(text.find_first_not_of(' ', i), text.size());
        runTrailing = runEnd == text.size() || text[runEnd] == '\r' || text[runEnd] == '\n';
      }
      // A blank the decoding would drop: at the end, or before a break.
      const bool lastBlank = c == ' ' && runTrailing;
      if ((static_cast<unsigned char>(c) < ' ' && !pair && !marker) || c == '\x7F' || lastBlank) {
        hex(c);
        continue;
      }
    }
    if (c == '\r') {
      out += esc_;
      out += ".br";
      out += esc_;
      column = 0;
    } else if (c == '\n') {
      // CR LF is one break; a lone LF (the line end of Linux text) is one too.
      if (i == 0 || text[i - 1] != '\r') {
        out += esc_;
        out += ".br";
        out += esc_;
        column = 0;
      }
    } else if (escaped_[static_cast<unsigned char>(c)]) {
      char letter;
      if (c == kFTHighlightOn) letter = 'H';
      else if (c == kFTHighlightOff) letter = 'N';
      else if (c == esc_) letter = 'E';
      else if (c == compSep_) letter = 'S';
      else if (c == subSep_) letter = 'T';
      else if (c == fieldSep_) letter = 'F';
      else letter = 'R';
      out += esc_;
      out += letter;
      out += esc_;
      ++column;
    } else if (c == '\t') {
      const int32_t blanks = 8 - column % 8;
      out.append(static_cast<size_t>(blanks), ' ');
      column += blanks;
    } else {
      out += c;
      if (!IsCont(c)) ++column;
    }
  }
  return out;
}

std::string StripFTMarkers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != 2 && c != 3 && !(c >= 14 && c <= 18)) out += c;
  return out;
}

}  // namespace qv
