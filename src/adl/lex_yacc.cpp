/*
 * Loads scanner and parser tables from bytes and runs them: the scanner turns characters into
 * tokens, the parser turns tokens into reductions. The loaders check state and rule numbers, so
 * the loops can follow them without testing each step. For a token the scanner goes through
 * BeginToken, ScanChar, FindMatch and Action; marks and the match stack decide how much text is
 * kept, and the rest goes back to the input. The parser calls its lexer only when a state needs a
 * lookahead, and takes the token's value from the lexer's Value.
 */
#include "adl/lex_yacc.h"

#include <iostream>
#include <iterator>

#include "adl/lex_yacc_table_format.h"
#include "platform/resources.h"

namespace qv {
namespace {

class TTableReader {
 public:
  explicit TTableReader(std::string_view b) : b_(b) {}
  uint32_t U32() {
    if (b_.size() - pos_ < 4 || pos_ > b_.size()) Fail();
    uint32_t v = 0;
    // Lowest byte first, whatever the machine's own order: the bytes 1, 2, 0, 0 give 513.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A count that cannot exceed what is left of the table.
  uint32_t Count(size_t itemSize) {
    uint32_t n = U32();
    // The product is taken in 64 bits so that it cannot wrap. Checking before the caller sizes a
    // vector keeps a damaged count from asking for a huge allocation.
    if (static_cast<uint64_t>(n) * itemSize > b_.size() - pos_) Fail();
    return n;
  }
  unsigned char Byte() {
    if (pos_ >= b_.size()) Fail();
    return static_cast<unsigned char>(b_[pos_++]);
  }
  bool AtEnd() const { return pos_ == b_.size(); }
  [[noreturn]] static void Fail() { throw ELexYaccTableError("damaged lex/yacc table"); }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

std::string_view Resource(std::string_view name) {
  auto r = FindResource("BIN", name);
  if (!r) throw ELexYaccTableError("no table resource " + std::string(name));
  return *r;
}

}  // namespace

std::shared_ptr<const TLexYaccScannerTables> TLexYaccScannerTables::Load(std::string_view bytes) {
  TTableReader r(bytes);
  auto t = std::make_shared<TLexYaccScannerTables>();
  if (r.U32() != kLexYaccScannerMagic || r.U32() != kLexYaccTableVersion) TTableReader::Fail();
  // A state takes at least 12 bytes, its three list counts, which bounds n by the size of the
  // table.
  uint32_t n = r.Count(12);
  t->startStates = static_cast<int32_t>(r.U32());
  t->rules = static_cast<int32_t>(r.U32());
  // Start states come in pairs because BeginToken adds 0 or 1 to the condition: condition 14
  // begins in state 14, or in 15 at the start of a line. Hence the even count.
  if (t->startStates <= 0 || t->startStates % 2 != 0 || static_cast<uint32_t>(t->startStates) > n ||
      t->rules < 0 || t->rules > TOOLexer::kMaxRules)
    TTableReader::Fail();
  t->states.resize(n);
  auto rule = [&](int32_t v) {
    if (v < 1 || v > t->rules) TTableReader::Fail();
    return v;
  };
  for (TState& s : t->states) {
    for (uint32_t i = 0, c = r.Count(4); i < c; ++i) s.marks.push_back(rule(r.I32()));
    for (uint32_t i = 0, c = r.Count(4); i < c; ++i) s.matches.push_back(rule(r.I32()));
    // A transition is 36 bytes: a 32-byte set with one bit for each character value, then the next
    // state. Bit 0 of byte 4 stands for character 32, the blank.
    for (uint32_t i = 0, c = r.Count(36); i < c; ++i) {
      TTransition tr;
      for (int byte = 0; byte < 32; ++byte) {
        unsigned v = r.Byte();
        for (int bit = 0; bit < 8; ++bit)
          if (v & (1u << bit)) tr.set.set(static_cast<size_t>(byte * 8 + bit));
      }
      tr.next = r.I32();
      if (tr.next < 0 || static_cast<uint32_t>(tr.next) >= n) TTableReader::Fail();
      s.transitions.push_back(tr);
    }
  }
  if (!r.AtEnd()) TTableReader::Fail();
  return t;
}

std::shared_ptr<const TLexYaccScannerTables> TLexYaccScannerTables::FromResource(std::string_view name) {
  return Load(Resource(name));
}

std::shared_ptr<const TLexYaccParserTables> TLexYaccParserTables::Load(std::string_view bytes) {
  TTableReader r(bytes);
  auto t = std::make_shared<TLexYaccParserTables>();
  if (r.U32() != kLexYaccParserMagic || r.U32() != kLexYaccTableVersion) TTableReader::Fail();
  // Here the least state is its default action and two list counts, 12 bytes; a rule is 8 bytes,
  // its length and its left side.
  uint32_t n = r.Count(12);
  uint32_t rules = r.Count(8);
  t->nonterminals = static_cast<int32_t>(r.U32());
  t->shiftReduce = static_cast<int32_t>(r.U32());
  t->reduceReduce = static_cast<int32_t>(r.U32());
  if (n == 0 || rules == 0) TTableReader::Fail();
  for (uint32_t i = 0; i < rules; ++i) {
    // Braces evaluate from left to right, so the length is read before the left side.
    TRule ru{r.I32(), r.I32()};
    if (ru.length < 0 || ru.length > TLexYaccParser::kStackSize || ru.lhs > 0) TTableReader::Fail();
    t->rules.push_back(ru);
  }
  t->states.resize(n);
  for (TState& s : t->states) {
    s.defaultAction = r.I32();
    auto action = [&](int32_t a) {
      // An action above 0 shifts to that state, one below 0 reduces by the rule of that number,
      // and 0 accepts. Negating in 64 bits keeps the lowest 32-bit value from overflowing.
      if (a >= 0 ? static_cast<uint32_t>(a) >= n : static_cast<uint32_t>(-static_cast<int64_t>(a)) >= rules)
        TTableReader::Fail();
      return a;
    };
    // A default can only be a reduction, since a shift needs a token; 0 means that the state has
    // none.
    if (s.defaultAction > 0) TTableReader::Fail();
    action(s.defaultAction);
    for (uint32_t i = 0, c = r.Count(8); i < c; ++i) {
      int32_t sym = r.I32();
      int32_t act = action(r.I32());
      if (sym < 0) TTableReader::Fail();
      s.actions.push_back({sym, act});
    }
    for (uint32_t i = 0, c = r.Count(8); i < c; ++i) {
      int32_t nt = r.I32();
      int32_t to = r.I32();
      if (nt >= 0 || to < 0 || static_cast<uint32_t>(to) >= n) TTableReader::Fail();
      s.gotos.push_back({nt, to});
    }
  }
  if (!r.AtEnd()) TTableReader::Fail();
  return t;
}

std::shared_ptr<const TLexYaccParserTables> TLexYaccParserTables::FromResource(std::string_view name) {
  return Load(Resource(name));
}

// ---------------------------------------------------------------------------

TOOLexer::TOOLexer() : inFile_(&std::cin), outFile_(&std::cout) { Reset(); }

void TOOLexer::SetInput(std::istream* stream) {
  // Dead ends are keyed by position, so they hold for one input only and must go whenever it
  // changes.
  deadEnds_.clear();
  input_.clear();
  echo_.clear();
  if (!stream) {
    streamMode_ = false;
    return;
  }
  // A stream left in a failed state by an earlier read would not seek, so its flags are cleared
  // first.
  stream->clear();
  stream->seekg(0);
  input_.assign(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
  input_.push_back('\0');
  readPos_ = 0;
  streamMode_ = true;
  lineNo_ = 0;
  colNo_ = 0;
}

void TOOLexer::SetInputText(std::string_view text) {
  deadEnds_.clear();
  echo_.clear();
  input_.assign(text);
  input_.push_back('\0');
  readPos_ = 0;
  streamMode_ = true;
  lineNo_ = 0;
  colNo_ = 0;
}

void TOOLexer::SetFiles(std::istream* input, std::ostream* output) {
  inFile_ = input;
  outFile_ = output;
}

void TOOLexer::Reset() {
  pushback_.clear();
  startCondition_ = 0;
  lineState_ = 1;
  lastChar_ = 0;
  text_.clear();
  carried_.clear();
  if (streamMode_) {
    // With the copy gone GetChar gives only NUL, so a further Execute returns 0 again. The line
    // and column are kept, so an error at the end can still tell its place.
    input_.clear();
    readPos_ = 0;
    echo_.clear();
  }
  deadEnds_.clear();
}

namespace {
int32_t ColumnWidth(char c) { return c == '\t' ? 8 : c == '\r' ? 0 : 1; }
}  // namespace

char TOOLexer::GetChar() {
  if (streamMode_) {
    // Past the copy (after the end was read) everything is the end again;
    // the position still moves so that giving characters back stays even.
    char c = readPos_ < input_.size() ? input_[readPos_] : '\0';
    ++readPos_;
    if (c == '\n') {
      ++lineNo_;
      colNo_ = 1;
    } else {
      colNo_ += ColumnWidth(c);
    }
    return c;
  }
  std::string line;
  if (pushback_.empty() && inFile_ && std::getline(*inFile_, line)) {
    currentLine_ = std::move(line);
    ++lineNo_;
    colNo_ = 1;
    // Stored backwards because characters are taken from the back: the line ab is held as line
    // feed, b, a. getline removed the line end, so it is put in again.
    pushback_.push_back('\n');
    pushback_.append(currentLine_.rbegin(), currentLine_.rend());
  }
  if (pushback_.empty()) return '\0';
  char c = pushback_.back();
  pushback_.pop_back();
  ++colNo_;
  return c;
}

// In stream mode c is not stored: the position steps back and the character is read again from the
// copy. Line and column are undone to match.
void TOOLexer::UngetChar(char c) {
  if (streamMode_) {
    if (readPos_ == 0) return;
    --readPos_;
    char back = readPos_ < input_.size() ? input_[readPos_] : '\0';
    if (back != '\n') {
      colNo_ -= ColumnWidth(back);
      return;
    }
    // The line end goes back: the column is that of the previous line's end.
    --lineNo_;
    int32_t col = 0;
    size_t i = readPos_;
    while (i > 0 && input_[i - 1] != '\n') col += ColumnWidth(input_[--i]);
    // The first line counts from 0 and later ones from 1, as GetChar leaves them: before its line
    // end, ab has column 2 on the first line and 3 on the second.
    colNo_ = col + (i > 0 ? 1 : 0);
    return;
  }
  if (pushback_.size() >= kMaxPushback) Fatal("input buffer overflow");
  pushback_.push_back(c);
  --colNo_;
}

void TOOLexer::PutChar(char c) {
  if (c == '\0') return;
  if (streamMode_) {
    if (c == '\n') echo_ += "\r\n";
    else echo_.push_back(c);
  } else if (outFile_) {
    outFile_->put(c);
  }
}

int32_t TOOLexer::TokenColNo() const {
  const size_t length = text_.size();
  if (!streamMode_ || input_.empty()) {
    // Text-file mode counts one column a character from 1 at the line start.
    const int32_t col = colNo_ - static_cast<int32_t>(length);
    return col < 1 ? 1 : col;
  }
  // The token ends where reading stopped; the end of input is the place of
  // the NUL after the copy.
  size_t start = readPos_ >= length ? readPos_ - length : 0;
  if (start > input_.size() - 1) start = input_.size() - 1;
  // Counted from the copy rather than colNo_, back to the line start: a token after one tab is at
  // column 9.
  int32_t col = 1;
  while (start > 0 && input_[start - 1] != '\n') col += ColumnWidth(input_[--start]);
  return col;
}

void TOOLexer::Shorten(int32_t n) {
  if (n < 0) n = 0;
  while (static_cast<int32_t>(text_.size()) > n) {
    // Giving characters back one at a time, last first, lets UngetChar run the line and column
    // backwards.
    UngetChar(text_.back());
    text_.pop_back();
  }
}

void TOOLexer::Mark(int32_t rule) {
  if (rule > kMaxRules) Fatal("too many rules");
  // The length the rule keeps if it is chosen. With trailing context it is shorter than the match:
  // a mark at 2 in abcd returns ab and gives cd back.
  if (rule >= 1) marks_[rule] = static_cast<int32_t>(text_.size());
}

void TOOLexer::PushMatch(int32_t rule) {
  if (static_cast<int32_t>(matchStack_.size()) >= kMaxMatches) Fatal("match stack overflow");
  matchStack_.push_back(rule);
}

void TOOLexer::BeginToken() {
  // A NUL here means that no character was taken, so the line state stays as it was.
  if (lastChar_ != '\0') lineState_ = lastChar_ == '\n' ? 1 : 0;
  state_ = startCondition_ + lineState_;
  text_ = carried_;
  carried_.clear();
  matchStack_.clear();
  done_ = false;
}

void TOOLexer::ScanChar() {
  current_ = GetChar();
  text_.push_back(current_);
}

// The top of the stack is the latest match, thus the longest. A mark of 0 means none, so a rule
// cannot match empty text. Choosing a rule zeroes its mark; after a Reject its entries therefore
// fall off and the next call tries another rule.
bool TOOLexer::FindMatch(int32_t& rule) {
  reject_ = false;
  auto marked = [&](int32_t r) { return r >= 1 && r <= kMaxRules && marks_[r] != 0; };
  while (!matchStack_.empty() && !marked(matchStack_.back())) matchStack_.pop_back();
  if (matchStack_.empty()) {
    // All the text goes back, so that DefaultAction reads just its first character and scanning
    // resumes after it.
    Shorten(0);
    lastChar_ = '\0';
    return false;
  }
  savedLength_ = static_cast<int32_t>(text_.size());
  rule = matchStack_.back();
  Shorten(marks_[rule]);
  marks_[rule] = 0;
  lastChar_ = text_.empty() ? '\0' : text_.back();
  return true;
}

bool TOOLexer::DefaultAction() {
  reject_ = false;
  current_ = GetChar();
  // Only the NUL after the input copy ends it: a NUL byte inside the input
  // is an unmatched character like any other, so the text after it is still
  // read (and a damaged file fails) rather than silently dropped.
  if (current_ != '\0' || (streamMode_ && readPos_ < input_.size())) {
    PutChar(current_);
    lastChar_ = current_;
    return true;
  }
  lineState_ = 1;
  lastChar_ = current_;
  return false;
}

bool TOOLexer::Wrap() {
  // The files belong to the caller; there is nothing to close.
  return true;
}

void TOOLexer::Fatal(const std::string& message) { throw ELexLibError("LexLib: " + message); }

// ---------------------------------------------------------------------------

TLexYaccLexer::TLexYaccLexer(std::shared_ptr<const TLexYaccScannerTables> tables) : tables_(std::move(tables)) {}

int32_t TLexYaccLexer::Execute() {
  const auto& states = tables_->states;
  std::vector<uint64_t> sinceMatch;  // states entered after the last matching one
  do {
    BeginToken();
    if (state_ < 0 || state_ >= tables_->startStates) Fatal("start condition out of range");
    sinceMatch.clear();
    for (;;) {
      const TLexYaccScannerTables::TState& s = states[static_cast<size_t>(state_)];
      for (int32_t r : s.marks) Mark(r);
      // Pushed in reverse so that the state's first listed rule is on top and wins among matches
      // of equal length.
      for (auto it = s.matches.rbegin(); it != s.matches.rend(); ++it) PushMatch(*it);
      const size_t at = ReadPosition();
      if (!s.matches.empty()) {
        sinceMatch.clear();
      } else if (at != SIZE_MAX) {
        // The state takes the bits above the lower 40, which hold the position, so each pair has
        // its own key while positions stay below 2 to the power 40.
        const uint64_t key = (static_cast<uint64_t>(state_) << 40) | static_cast<uint64_t>(at);
        // What was collected since the last match leads here, so it is a dead end too and is added
        // below.
        if (deadEnds_.count(key)) break;
        sinceMatch.push_back(key);
      }
      if (s.transitions.empty()) break;
      // The character that fits no transition is also added to the text; FindMatch cuts it off
      // again.
      ScanChar();
      const unsigned char c = static_cast<unsigned char>(current_);
      int32_t next = -1;
      for (const auto& t : s.transitions)
        if (t.set.test(c)) {
          next = t.next;
          break;
        }
      if (next < 0) break;
      state_ = next;
    }
    // Nothing after the last match matched: those states are dead ends here.
    deadEnds_.insert(sinceMatch.begin(), sinceMatch.end());
    // Goes round again only after a Reject; a skipped character or an accepted action leaves the
    // loop.
    for (;;) {
      if (!FindMatch(rule_)) {
        if (!DefaultAction() && Wrap()) {
          // Reset leaves done_ and the return value alone; token 0 tells the parser that the input
          // has ended.
          Reset();
          ReturnToken(0);
        }
        break;
      }
      Action(rule_);
      if (!reject_) break;
    }
  } while (!done_);
  return returnValue_;
}

// ---------------------------------------------------------------------------

void TOOYacc::Error(const std::string& message) {
  errorText_ = message + " Line:" + std::to_string(lexer_->LineNo() + 1) + " Col: " +
               std::to_string(lexer_->TokenColNo()) + " Token: " + lexer_->Text();
  // Without a console this ends the parse, so the parser's recovery after a reported error runs
  // only with one.
  if (!console_) throw EYaccException(errorText_);
  std::cout << errorText_ << std::endl;
}

TLexYaccParser::TLexYaccParser(TOOLexer* lexer, std::shared_ptr<const TLexYaccParserTables> tables)
    : TOOYacc(lexer), tables_(std::move(tables)) {}

int32_t TLexYaccParser::Execute() {
  const TLexYaccParserTables& t = *tables_;
  states_.assign(kStackSize, 0);
  values_.assign(kStackSize, TLexValue());
  top_ = -1;
  int32_t state = 0;
  lookahead_ = -1;
  errorCount_ = 0;
  errorRecovery_ = 0;
  value_ = TLexValue();
  // kPush puts the new state and value on the stack; kFetch looks at the top state again with
  // another token, without pushing it twice.
  enum { kPush, kFetch } step = kPush;
  for (;;) {
    if (step == kPush) {
      if (top_ + 1 >= kStackSize) {
        Error("yyparse stack overflow");
        return 1;
      }
      ++top_;
      states_[static_cast<size_t>(top_)] = state;
      values_[static_cast<size_t>(top_)] = std::move(value_);
    }
    const TLexYaccParserTables::TState& s = t.states[static_cast<size_t>(state)];
    int32_t action = 0;
    bool found = false;
    {
      // A state with a default action reduces without reading ahead, so its action runs before the
      // scanner moves on. A negative token from the lexer counts as the end, 0.
      if (s.defaultAction == 0 && lookahead_ < 0) {
        lookahead_ = lexer_->Execute();
        if (lookahead_ < 0) lookahead_ = 0;
      }
      if (s.defaultAction != 0) {
        action = s.defaultAction;
        found = true;
      } else {
        for (const auto& [sym, act] : s.actions)
          if (sym == lookahead_) {
            action = act;
            found = true;
            break;
          }
      }
    }
    bool report = true;
    if (found && action == 0) return 0;
    if (found && action > 0) {
      state = action;
      lookahead_ = -1;
      value_ = lexer_->Value;
      // Each shifted token counts down from 3, so a new error is reported only after three good
      // tokens.
      if (errorRecovery_ > 0) --errorRecovery_;
      step = kPush;
      continue;
    }
    if (found) {
      const int32_t rule = -action;
      const TLexYaccParserTables::TRule& r = t.rules[static_cast<size_t>(rule)];
      flag_ = 0;
      length_ = r.length;
      // Entry 0 holds the start state and must survive the pop. With top_ 5 and length 3, Arg(1)
      // is entry 3.
      if (length_ > top_) length_ = top_;
      value_ = lexer_->Value;
      try {
        Action(rule);
      } catch (const EYaccActionSyntaxError& e) {
        ++errorCount_;
        Error(e.what());
        return 1;
      }
      // Popped only after the action, which reads the right side through Arg. The state uncovered
      // then picks the goto for the rule's left side.
      top_ -= length_;
      state = states_[static_cast<size_t>(top_)];
      for (const auto& [nt, to] : t.states[static_cast<size_t>(state)].gotos)
        if (nt == r.lhs) {
          state = to;
          break;
        }
      if (flag_ == 1) return 0;
      if (flag_ == 2) return 1;
      if (flag_ != 3) {
        step = kPush;
        continue;
      }
      // RaiseError goes into recovery without a message or a count of its own.
      report = false;
    }
    // Error recovery.
    if (errorRecovery_ == 0 && report) {
      ++errorCount_;
      Error("syntax error");
    }
    if (errorRecovery_ <= 2) {
      errorRecovery_ = 3;
      for (;;) {
        // Drops entries until a state can shift the error token; when the stack runs out, nothing
        // can take the error and the parse fails.
        if (top_ < 0) return 1;
        int32_t target = 0;
        for (const auto& [sym, act] : t.states[static_cast<size_t>(states_[static_cast<size_t>(top_)])].actions)
          if (sym == kLexYaccErrorToken && act > 0) target = act;
        if (target > 0) {
          state = target;
          break;
        }
        --top_;
      }
      step = kPush;
      continue;
    }
    // No token has been shifted since the last error, so the lookahead is thrown away and the same
    // state tries the next one. The end cannot be thrown away: it would come back for ever.
    if (lookahead_ == 0) return 1;
    lookahead_ = -1;
    state = states_[static_cast<size_t>(top_)];
    step = kFetch;
  }
}

}  // namespace qv
