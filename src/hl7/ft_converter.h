// The formatted-text codec of HL7 v2 values. Decoding resolves the escape
// sequences (delimiters, highlighting, hexadecimal data) and the formatting
// commands of FT text (line breaks, skips, fill/no-fill, indents, centring)
// into display lines joined by CR LF, optionally word-wrapped. Encoding
// escapes the delimiters and turns line breaks into "\.br\".
//
// Text is UTF-8: widths and positions count characters, never bytes, so a
// multi-byte sequence is never split by wrapping, indenting or trimming.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Every decode failure; derived from the class library's plain exception,
// not from the system's EHL7Exception.
class EFTException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EFTNewFormatType : public EFTException { public: using EFTException::EFTException; };
class EFTNothingBetweenEscapeChars : public EFTException { public: using EFTException::EFTException; };
class EFTCannotIndentToNegativeNumber : public EFTException { public: using EFTException::EFTException; };
class EFTOnlyForwardLineSkipsAllowed : public EFTException { public: using EFTException::EFTException; };
class EFTInvalidDataInHexField : public EFTException { public: using EFTException::EFTException; };
class EFTInvalidTerminalEscapeCodes : public EFTException { public: using EFTException::EFTException; };
class EFTInvalidSimpleEscapeCode : public EFTException { public: using EFTException::EFTException; };
class EFTInvalidEscapeSequence : public EFTException { public: using EFTException::EFTException; };
class EFTInvalidFormatCode : public EFTException { public: using EFTException::EFTException; };

// Marker characters for highlighted text.
inline constexpr char kFTHighlightOn = '\x02';
inline constexpr char kFTHighlightOff = '\x03';

class TFTConverter {
 public:
  // Bounds on what one formatting command of a received text may produce:
  // line skips, indents, temporary indents and blanks are clipped to this.
  static constexpr int32_t kMaxCommandCount = 500;
  // A decoded text may grow to at most this many bytes plus
  // kMaxExpansion times its input.
  static constexpr size_t kMaxDecodedBase = 1 << 20;
  static constexpr size_t kMaxExpansion = 16;

  // delimiters: field, component, repetition, escape, subcomponent; a text
  // shorter than five characters stands for "|^~\&".
  TFTConverter(std::string_view delimiters, bool markers, int32_t lineWidth);

  // The display text of a stored value. context names the value in error
  // messages (" (" + context + ")"); the callable form builds it only when a
  // decode fails.
  std::string Decode(std::string_view text, bool wordWrap, std::string_view context = {});
  std::string Decode(std::string_view text, bool wordWrap, const std::function<std::string()>& context);
  // The stored form of a display text.
  std::string Encode(std::string_view text);
  // Exact encoding: what Encode would change (a tab widened to blanks, a
  // lone CR or LF made a line break, other control characters, blanks before
  // a break or at the end) is written as hexadecimal data instead, so the
  // value decodes to the text given. A CR LF pair stays a line break.
  void SetExact(bool on) { exact_ = on; }

  // Decode of an unwrapped text whose escapes are all of a delimiter
  // (F, S, T, R, E, either case) and which holds no control character, in
  // one pass: the common stored value. False (out left in any state) for
  // any other text, which Decode reads.
  bool DecodeDelimiters(std::string_view text, std::string& out) const;

  int32_t LineWidth() const { return lineWidth_; }
  char EscapeChar() const { return esc_; }

 private:
  std::string DecodeImpl(std::string_view text, bool wordWrap, const std::function<std::string()>* context);
  std::string SimpleUnescape(std::string_view text);
  std::string FormattedDecode(std::string_view text);
  // FormattedDecode of an unwrapped text, when its escapes are all one
  // letter (delimiters, highlights); false for any other text.
  bool DelimiterDecode(std::string_view text, std::string& out) const;
  template <class E>
  [[noreturn]] void Fail(std::string message);
  std::string Suffix() const;

  // The line engine of formatted decoding.
  void RunEscape(std::string_view seq);
  void AddChar(char c);
  void AddBlanksCounted(int32_t n);
  void AppendBlanksRaw(int32_t n);
  void RemoveLastChars(int32_t n);
  void LineBreak(bool countParagraph);
  void PushLine();
  void WordBreak();
  void CheckBudget();
  [[noreturn]] void TooLong();

  int32_t lineWidth_;
  bool markers_;
  char esc_, fieldSep_, repSep_, compSep_, subSep_;
  bool escaped_[256] = {};
  bool exact_ = false;

  // Per decode.
  bool wrapping_ = false;
  const std::function<std::string()>* context_ = nullptr;
  std::string_view input_;
  size_t pos_ = 0;
  std::vector<std::string> lines_;
  size_t outBytes_ = 0;
  size_t budget_ = 0;
  std::string cur_;
  int32_t curChars_ = 0;
  int32_t lineCount_ = 0;
  int32_t indent_ = 0;
  int32_t paragraphIndent_ = 0;
  bool fill_ = true;
  bool centreNext_ = false;
  bool centreCurrent_ = false;
};

// The text without the marker characters 2, 3 and 14 to 18.
std::string StripFTMarkers(std::string_view text);

}  // namespace qv
