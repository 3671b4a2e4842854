// A one-pass, event-driven RTF tokenizer. It keeps the group nesting and a
// bold/italic character state, recognises control words and symbols, decides
// which destinations are skipped and hands everything it finds to virtual
// operations; the base class itself produces nothing. Text arrives in chunks
// of at most 512 characters, cut at every control word, brace and at the end.
//
//   class TMyReader : public TebRTFReader {
//     void DoText(const std::string& text, int32_t kind) override { out += text; }
//   };
//   TMyReader r; r.Parse(rtf);
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_time.h"
#include "util/string_buffer.h"

namespace qv {

// The kinds of output text.
inline constexpr int32_t RTF_OUT_VISIBLE = 0;  // counted in the line width
inline constexpr int32_t RTF_OUT_MARKUP = 1;   // bold markers; takes no room
inline constexpr int32_t RTF_OUT_LINES = 2;    // line structure

struct TebRTFCharState {
  bool Bold = false;
  bool Italic = false;
  friend bool operator==(const TebRTFCharState&, const TebRTFCharState&) = default;
};

// The 7-bit text of a hexadecimal escape (the two characters after "\'"):
// Windows-1252's upper half folded to plain letters, 0x20 a blank, other codes
// the pair as written, a pair that is not hexadecimal read as 0xFF.
std::string RTFHexToText(std::string_view pair);
// The code of a pair of hexadecimal digits, -1 when it is not one.
int RTFHexValue(std::string_view pair);
// The text without blanks, tabs and line breaks at either end (bold markers
// and other control characters stay).
std::string TrimLayoutSpace(std::string_view text);
// The line that tells the reader a rich text ended inside open groups, and
// so was cut short.
std::string RTFCutShortNote(int32_t openGroups);

class TebRTFReader : public TObject {
 public:
  enum TScanState { rsText, rsControlWord, rsParameter };

  // Reads the skip list, including the words of the setting RTF/SKIP.
  TebRTFReader();
  ~TebRTFReader() override = default;
  TebRTFReader(const TebRTFReader&) = delete;
  TebRTFReader& operator=(const TebRTFReader&) = delete;

  // Reads the whole text; may be called again (the character state carries
  // over, everything else starts afresh). A "bin" parameter that is no
  // integer raises EConvertError.
  void Parse(const std::string& text);

  // The one route of all output: DoAnyText, then DoSkippedText or DoText.
  void Output(const std::string& text, int32_t kind);
  // The one route of all control words.
  void Dispatch(const std::string& word, const std::string& parameter);

  bool IsSkipWord(std::string_view word) const;
  size_t SkipWordCount() const { return SkipList.size(); }

  // After Parse: the groups still open at the end (a text cut short).
  int32_t GetDepth() const { return Depth; }
  bool IsSkipping() const { return Skipping; }
  const TebRTFCharState& GetCharState() const { return CharState; }

 protected:
  virtual void FlushText(const std::string& text);
  virtual void DoAnyText(const std::string& text, int32_t kind) {}
  // First claim on a control word met outside a skipped destination.
  virtual bool HandleControlWord(const std::string& word, const std::string& parameter) { return false; }
  virtual void CharStateChanged(const TebRTFCharState& oldState, const TebRTFCharState& newState) {}
  virtual void DoText(const std::string& text, int32_t kind) {}
  virtual void GroupOpen();
  virtual void GroupClose();
  virtual void DoSkippedText(const std::string& text, int32_t kind) {}
  virtual void DoSkippedControlWord(const std::string& word, const std::string& parameter) {}
  virtual void SkipChanged(bool skipping) {}
  virtual void GroupClosed(int32_t newDepth) {}

  // Left to subclasses (the last bold marker written); 0 at every parse.
  uint8_t BoldState = 0;
  TebRTFCharState CharState;

 private:
  void LoadSkipList();
  void Append(char c);
  void FlushBuffer();
  void TakeBuffer(std::string& into);
  void OnText(char c);
  void OnControlWord(char c);
  void OnParameter(char c);
  void DefaultControlWord(const std::string& word, const std::string& parameter);
  void StartSkipping();
  void SetCharState(const TebRTFCharState& next);

  TEventStringBuffer Buffer{512};
  int32_t Buffered = 0;  // characters in Buffer, so a UTF-8 sequence is never cut
  std::string_view Text;  // the caller's text, while Parse runs
  int64_t Position = 1;  // 1-based index of the character being read
  char Current = 0;
  int32_t Depth = 0;
  TScanState State = rsText;
  // Two bytes a level: memory stays within twice the text, however deep.
  std::vector<TebRTFCharState> StateStack;
  std::string Word;
  std::string Parameter;
  bool Skipping = false;
  int32_t SkipDepth = 0;
  std::set<std::string> SkipList;  // lower case
};

}  // namespace qv
