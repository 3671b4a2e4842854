/*
 * Scans RTF text one character at a time through three states: plain text, control word and
 * parameter. All three gather characters in the same Buffer, so it is flushed as text or taken as
 * a word before the state changes. Control words go through Dispatch, where a subclass has first
 * claim and DefaultControlWord handles the rest, while text goes through Output, which picks the
 * skipped or the visible route. Group braces save and restore the character state, and closing the
 * group in which skipping began ends the skipping.
 */
#include "report/rtf_reader.h"

#include <charconv>

#include "framework/framework.h"
#include "platform/text_case.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

// Windows-1252 0x80..0xFF folded into 7-bit text; empty rows yield nothing.
const char* const kEscapeTable[128] = {
    "E", "", ",", "f", "", "...", "", "", "^", "0/00", "S", "<", "OE", "", "Z", "",
    "", "'", "'", "\"", "\"", ".", "-", "-", "~", "(TM)", "s", ">", "oe", "", "z", "Y",
    " ", "!", "c", "L", "o", "Y", "|", "S", "", "C", "", "<<", "~", "", "R", "",
    "o", "+/-", "2", "3", "'", "u", "", ".", ",", "1", "", ">>", " 1/4", " 1/2", " 3/4", "?",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "*", "O", "U", "U", "U", "U", "Y", "b", "B",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "o", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "b", "y",
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ReadSkipSetting() {
  try {
    auto fw = GetFramework();
    auto store = fw->GetStore();
    if (!store) return {};
    // The lock is held until the setting has been read, as it is released only on return.
    TebReadLock<IebStore> lock(*store);
    return fw->GetGlobalStorage()->ReadString("RTF", "SKIP", "");
  } catch (const std::exception&) {
    return {};  // no settings store: the built-in words only
  }
}

}  // namespace

// Any number of digits is accepted; an empty text or one foreign character gives -1.
int RTFHexValue(std::string_view pair) {
  int value = pair.empty() ? -1 : 0;
  for (char c : pair) {
    const int d = HexDigit(c);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

std::string RTFCutShortNote(int32_t openGroups) {
  return "[The rich text ends inside " + std::to_string(openGroups) + " open group" + (openGroups > 1 ? "s" : "") +
         ": it was cut short]";
}

std::string TrimLayoutSpace(std::string_view text) {
  const size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1));
}

std::string RTFHexToText(std::string_view pair) {
  // The mask turns the -1 of an unreadable pair into 0xFF, which keeps the table index below
  // within 0 to 127.
  const int code = RTFHexValue(pair) & 0xFF;
  if (code == 0x20) return " ";
  if (code >= 0x80) return kEscapeTable[code - 0x80];
  return std::string(pair);
}

TebRTFReader::TebRTFReader() {
  Buffer.OnFlush = [this](TEventStringBuffer&, const std::string& text) {
    // The count is reset here as well, so it stays in step with the buffer whenever the buffer
    // delivers its text.
    Buffered = 0;
    FlushText(text);
  };
  LoadSkipList();
}

void TebRTFReader::LoadSkipList() {
  for (const char* w : {"fonttbl", "stylesheet", "pict", "nonshppict", "headerf", "footer", "footerf", "header"})
    SkipList.insert(w);
  const std::string setting = ReadSkipSetting();
  std::string piece;
  auto add = [&] {
    // An empty piece would match the empty word of "\|" and skip the rest.
    const std::string word = TrimLayoutSpace(piece);
    if (!word.empty()) SkipList.insert(AsciiLower(word));
    piece.clear();
  };
  for (char c : setting) {
    if (c == ' ' || c == ';' || c == ',' || c == ':' || c == '|') add();
    else piece += c;
  }
  // The last word has no separator after it and is added here.
  add();
}

bool TebRTFReader::IsSkipWord(std::string_view word) const { return SkipList.count(AsciiLower(word)) != 0; }

void TebRTFReader::Append(char c) {
  // A multi-byte character goes whole into one chunk.
  if (static_cast<unsigned char>(c) >= 0xC0) {
    // Position is 1-based, so the current byte is at Position - 1. With 511 characters buffered, a
    // two-byte sequence would reach 513, so the buffer is flushed first.
    const size_t n = Utf8SequenceLength(Text, static_cast<size_t>(Position - 1));
    if (n > 1 && Buffered + static_cast<int32_t>(n) > 512) FlushBuffer();
  }
  Buffer.AppendChar(c);
  ++Buffered;
}

void TebRTFReader::FlushBuffer() {
  Buffer.Flush();
  Buffered = 0;
}

// Takes the gathered word or parameter without a flush, which would deliver it as document text.
void TebRTFReader::TakeBuffer(std::string& into) {
  into = Buffer.GetText();
  Buffer.Clear();
  Buffered = 0;
}

void TebRTFReader::Parse(const std::string& text) {
  BoldState = 0;
  State = rsText;
  Depth = 0;
  SkipDepth = 0;
  Skipping = false;
  Word.clear();
  Parameter.clear();
  StateStack.clear();
  Buffer.Clear();
  Buffered = 0;
  // Only a view is kept, so the caller's text must stay unchanged until Parse returns.
  Text = text;
  const int64_t length = static_cast<int64_t>(Text.size());
  // Position is a member because hex escapes and "bin" move it forward while the loop runs.
  for (Position = 1; Position <= length; ++Position) {
    Current = Text[static_cast<size_t>(Position - 1)];
    if (Current == '\0') continue;
    switch (State) {
      case rsText: OnText(Current); break;
      case rsControlWord: OnControlWord(Current); break;
      case rsParameter: OnParameter(Current); break;
    }
  }
  FlushBuffer();
  Text = {};
}

void TebRTFReader::OnText(char c) {
  switch (c) {
    // Line breaks in the RTF source are not content; paragraphs come from control words.
    case '\r':
    case '\n':
      break;
    case '\\':
      // The buffer must be empty on entering the control word state, since OnControlWord
      // recognises the first character after the backslash by that.
      FlushBuffer();
      State = rsControlWord;
      break;
    case '{':
      // Text before a brace is delivered first, while the depth, character state and skipping that
      // apply to it still hold.
      FlushBuffer();
      GroupOpen();
      break;
    case '}':
      FlushBuffer();
      GroupClose();
      break;
    default:
      Append(c);
  }
}

void TebRTFReader::OnControlWord(char c) {
  if (Buffer.IsEmpty() && c == '\'') {
    const size_t at = static_cast<size_t>(Position);  // the character after the quote
    const std::string pair = at < Text.size() ? std::string(Text.substr(at, 2)) : std::string();
    Dispatch("'", pair);
    // Together with the loop's own step this passes both digits: in "\'e9x" the quote is at 2,
    // Position becomes 4 and the scan goes on at 5, the "x".
    Position += 2;
    State = rsText;
    return;
  }
  if (Buffer.IsEmpty() && (c == '\n' || c == '\r' || c == '-' || c == '\\' || c == '_' || c == '{' || c == '}' ||
                           c == '~')) {
    State = rsText;
    Dispatch(std::string(1, c), "");
    return;
  }
  if (c == '\'' || c == '-' || IsDigit(c)) {
    // Emptying the buffer into Word lets the same buffer gather the parameter: "\b0" becomes word
    // "b" with parameter "0".
    TakeBuffer(Word);
    State = rsParameter;
    Append(c);
    return;
  }
  if (c == '*' || IsLetter(c)) {
    Append(c);
    return;
  }
  TakeBuffer(Word);
  Parameter.clear();
  Dispatch(Word, Parameter);
  if (c == '{') GroupOpen();
  else if (c == '}') GroupClose();
  // After a backslash the state is left as Dispatch made it. Normally the next word follows, but
  // when "\*" has just started skipping the state is rsText, so the word after it arrives as
  // skipped text: "{\*\fldinst DATE}" delivers "fldinst DATE".
  if (c != '\\') State = rsText;
}

void TebRTFReader::OnParameter(char c) {
  if (c == '\'' || c == '-' || IsDigit(c)) {
    Append(c);
    return;
  }
  TakeBuffer(Parameter);
  if (c == '\\') {
    // Set before Dispatch, because a word that starts skipping puts the state back to rsText and
    // that has to last.
    State = rsControlWord;
    Dispatch(Word, Parameter);
    return;
  }
  Dispatch(Word, Parameter);
  if (c == '{') GroupOpen();
  else if (c == '}') GroupClose();
  State = rsText;
}

void TebRTFReader::Output(const std::string& text, int32_t kind) {
  DoAnyText(text, kind);
  if (Skipping) DoSkippedText(text, kind);
  else DoText(text, kind);
}

void TebRTFReader::FlushText(const std::string& text) { Output(text, RTF_OUT_VISIBLE); }

void TebRTFReader::Dispatch(const std::string& word, const std::string& parameter) {
  // Handled ahead of the skipping test, so binary data inside a skipped destination is passed over
  // too; its bytes could otherwise be read as braces and upset the depth.
  if (word == "bin") {
    int64_t count = 0;
    const char* end = parameter.data() + parameter.size();
    const auto [ptr, ec] = std::from_chars(parameter.data(), end, count);
    const bool tooLarge = ec == std::errc::result_out_of_range && !parameter.empty() && IsDigit(parameter[0]);
    if (!tooLarge && (ec != std::errc() || ptr != end || parameter.empty()))
      throw EConvertError("'" + parameter + "' is not a valid integer value");
    // Binary data that runs backwards or past the text ends the scan; a
    // negative count used to step back over the same word for ever.
    const int64_t length = static_cast<int64_t>(Text.size());
    if (tooLarge || count < 0 || count > length - Position) Position = length;
    else Position += count;
    return;
  }
  if (Skipping) {
    DoSkippedControlWord(word, parameter);
    return;
  }
  if (!HandleControlWord(word, parameter)) DefaultControlWord(word, parameter);
}

void TebRTFReader::DefaultControlWord(const std::string& word, const std::string& parameter) {
  if (word.size() == 1 && parameter.empty()) {
    char yielded = 0;
    switch (word[0]) {
      case '\n':
      case '\r':
        // Sent through Dispatch again, so that a subclass handling "par" also sees a backslash
        // before a line break.
        Dispatch("par", "");
        return;
      case '-':
      case '_':
        yielded = '-';
        break;
      case '~':
        yielded = ' ';
        break;
      case '\\':
      case '{':
      case '}':
        yielded = word[0];
        break;
      default:
        break;
    }
    if (yielded) {
      // Delivered with the text that follows.
      Buffer.Clear();
      Buffered = 0;
      Append(yielded);
      State = rsText;
      return;
    }
  }
  if (word == "'") Output(RTFHexToText(parameter), RTF_OUT_VISIBLE);
  else if (word == "par" || word == "page") Output("\r\n\r\n", RTF_OUT_LINES);
  else if (word == "tab") Output("        ", RTF_OUT_VISIBLE);
  else if (word == "line") Output("\n\r", RTF_OUT_LINES);
  else if (word == "emdash" || word == "endash") Output("-", RTF_OUT_VISIBLE);
  else if (word == "lquote" || word == "rquote") Output("'", RTF_OUT_VISIBLE);
  else if (word == "ldblquote" || word == "rdblquote") Output("\"", RTF_OUT_VISIBLE);
  else if (word == "*" || word == "info" || word == "annotation" || IsSkipWord(word)) StartSkipping();
  else if (word == "b" || word == "i" || word == "plain") {
    // "\b" and "\b1" switch on and "\b0" switches off; "plain" clears both attributes. Working on
    // a copy lets SetCharState compare old and new.
    TebRTFCharState next = CharState;
    if (word == "plain") next = TebRTFCharState{};
    else if (word == "b") next.Bold = parameter != "0";
    else next.Italic = parameter != "0";
    SetCharState(next);
  }
}

void TebRTFReader::SetCharState(const TebRTFCharState& next) {
  const TebRTFCharState old = CharState;
  CharState = next;
  if (!(old == CharState)) CharStateChanged(old, CharState);
}

void TebRTFReader::StartSkipping() {
  Skipping = true;
  // The depth of the group holding the word is kept. With skipping begun at depth 2, closing an
  // inner group from 3 to 2 changes nothing, and closing from 2 to 1 ends it.
  if (SkipDepth == 0) SkipDepth = Depth;
  State = rsText;
  SkipChanged(true);
}

// An override has to call this one, or Depth and StateStack fall out of step with the braces.
void TebRTFReader::GroupOpen() {
  ++Depth;
  StateStack.push_back(CharState);
}

void TebRTFReader::GroupClose() {
  if (Depth == 0) return;  // an unbalanced "}"
  const TebRTFCharState replaced = CharState;
  if (!StateStack.empty()) {
    // Formatting set inside a group ends with it; the event is raised only if the restored state
    // differs.
    CharState = StateStack.back();
    StateStack.pop_back();
  }
  if (!(replaced == CharState)) CharStateChanged(replaced, CharState);
  --Depth;
  if (Skipping && SkipDepth > Depth) {
    FlushBuffer();  // still delivered as skipped
    Skipping = false;
    SkipChanged(false);
    SkipDepth = 0;
  }
  // Comes last, so a subclass sees the new depth, the restored character state and skipping
  // already ended.
  GroupClosed(Depth);
}

}  // namespace qv
