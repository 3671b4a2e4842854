// The run time under the generated ADL readers (and the terminology query
// parser): a lex-style scanner with start conditions, longest match, trailing
// context and line/column bookkeeping, and an LALR(1) parser loop with
// yacc's error recovery. The tables come from qv_grammargen --format lexyacc
// (layout in lex_yacc_table_format.h).
#pragma once

#include <bitset>
#include <cstdint>
#include <unordered_set>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// A syntax error: "syntax error Line:3 Col: 7 Token: language", the column
// that of the token's first character.
class EYaccException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by a reduce action (or the factory it calls) for text the grammar
// takes but the model cannot: the parser reports it as the syntax error at
// the token it stands on and ends the parse.
class EYaccActionSyntaxError : public std::runtime_error {
 public:
  EYaccActionSyntaxError() : std::runtime_error("syntax error") {}
};

// A scanner limit was reached: "LexLib: match stack overflow".
class ELexLibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table that does not hold what its header says.
class ELexYaccTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value of a token, copied by the parser onto its value stack.
struct TLexValue {
  double RealValue = 0;
  int32_t IntValue = 0;
  std::string StrValue;
  double DateValue = 0;  // days since 30 December 1899, as TDateTime
};

struct TLexYaccScannerTables {
  struct TTransition {
    std::bitset<256> set;
    int32_t next = 0;
  };
  struct TState {
    std::vector<int32_t> marks, matches;
    std::vector<TTransition> transitions;
  };
  std::vector<TState> states;
  int32_t startStates = 0;
  int32_t rules = 0;
  // Throws ELexYaccTableError on a damaged table.
  static std::shared_ptr<const TLexYaccScannerTables> Load(std::string_view bytes);
  // The "BIN" resource of that name (ELexYaccTableError when absent).
  static std::shared_ptr<const TLexYaccScannerTables> FromResource(std::string_view name);
};

struct TLexYaccParserTables {
  struct TState {
    int32_t defaultAction = 0;
    std::vector<std::pair<int32_t, int32_t>> actions;  // symbol, action
    std::vector<std::pair<int32_t, int32_t>> gotos;    // nonterminal (negative), state
  };
  struct TRule {
    int32_t length = 0, lhs = 0;
  };
  std::vector<TState> states;
  std::vector<TRule> rules;  // index = rule number; 0 is the start rule
  int32_t nonterminals = 0, shiftReduce = 0, reduceReduce = 0;
  static std::shared_ptr<const TLexYaccParserTables> Load(std::string_view bytes);
  static std::shared_ptr<const TLexYaccParserTables> FromResource(std::string_view name);
};

class TLexerParserBase : public TObject {
 public:
  // A scanner returns the next token; a parser runs the parse.
  virtual int32_t Execute() = 0;
};

class TOOLexer : public TLexerParserBase {
 public:
  static constexpr int kMaxRules = 256;
  static constexpr int kMaxMatches = 1024;
  static constexpr int kMaxPushback = 2048;

  // Reads lines from standard input and echoes to standard output until
  // SetInput gives it a stream.
  TOOLexer();
  // Copies the whole stream from its beginning (stream mode); nullptr goes
  // back to text-file mode.
  void SetInput(std::istream* stream);
  void SetInputText(std::string_view text);
  // Text-file mode: the input and output files.
  void SetFiles(std::istream* input, std::ostream* output);

  void Start(int32_t condition) { startCondition_ = condition; }
  int32_t StartCondition() const { return startCondition_; }
  void ReturnToken(int32_t token) {
    returnValue_ = token;
    done_ = true;
  }
  void ReturnChar(char c) { ReturnToken(static_cast<unsigned char>(c)); }
  void Reset();
  // Keeps the token text as the start of the next token's.
  void KeepText() { carried_ = text_; }
  void Reject() { reject_ = true; }

  int32_t LineNo() const { return lineNo_; }
  int32_t ColNo() const { return colNo_; }
  // The column of the token's first character (1 for the first of a line;
  // in stream mode tabs count 8 and carriage returns nothing, as in ColNo).
  int32_t TokenColNo() const;
  const std::string& Text() const { return text_; }
  const std::string& CurrentLine() const { return currentLine_; }
  bool StreamMode() const { return streamMode_; }
  const std::string& EchoText() const { return echo_; }
  TLexValue Value;

  // The pieces of the generated scanner loop.
  char GetChar();
  void UngetChar(char c);
  void PutChar(char c);
  void Shorten(int32_t n);
  void Mark(int32_t rule);
  void PushMatch(int32_t rule);
  void BeginToken();
  void ScanChar();
  bool FindMatch(int32_t& rule);
  bool DefaultAction();
  bool Wrap();
  [[noreturn]] void Fatal(const std::string& message);

 protected:
  // Stream mode: the position of the next byte; SIZE_MAX in text-file mode.
  size_t ReadPosition() const { return streamMode_ ? readPos_ : SIZE_MAX; }
  // (state, position) pairs from which the automaton is known to reach no
  // matching state: a later token that gets there stops scanning at once.
  // Longest match with backing up is quadratic without it (a run of ","
  // inside brackets scans to its end for every comma).
  std::unordered_set<uint64_t> deadEnds_;
  int32_t state_ = 0;
  char current_ = 0;
  int32_t rule_ = 0;
  bool reject_ = false, done_ = false;
  int32_t returnValue_ = 0;

 private:
  std::istream* inFile_;
  std::ostream* outFile_;
  std::string currentLine_;
  int32_t lineNo_ = 0, colNo_ = 0;
  std::string text_, carried_;
  int32_t startCondition_ = 0, lineState_ = 1;
  std::vector<int32_t> matchStack_;
  int32_t marks_[kMaxRules + 1] = {};
  int32_t savedLength_ = 0;
  bool streamMode_ = false;
  std::string input_;  // the input copy, NUL-terminated
  size_t readPos_ = 0;
  std::string echo_;
  std::string pushback_;  // text-file mode; the next character is at the back
  char lastChar_ = 0;
};

// The scanner loop over generated tables; Action runs rule actions.
class TLexYaccLexer : public TOOLexer {
 public:
  explicit TLexYaccLexer(std::shared_ptr<const TLexYaccScannerTables> tables);
  int32_t Execute() override;

 protected:
  // The action of the chosen rule (1-based); a rule that neither returns
  // nor rejects skips its text.
  virtual void Action(int32_t rule) = 0;

 private:
  std::shared_ptr<const TLexYaccScannerTables> tables_;
};

class TOOYacc : public TLexerParserBase {
 public:
  explicit TOOYacc(TOOLexer* lexer) : lexer_(lexer) {}
  const std::string& GetErrorText() const { return errorText_; }
  // Composes message + " Line:" line " Col: " column " Token: " text and
  // raises EYaccException, or with a console writes it to standard output.
  void Error(const std::string& message);
  // With a console the report is written and the parse goes on recovering.
  void SetConsole(bool console) { console_ = console; }
  int32_t ErrorCount() const { return errorCount_; }

 protected:
  std::string errorText_;
  TOOLexer* lexer_;
  uint8_t flag_ = 0;  // set by actions: 1 accept, 2 abort, 3 error
  int32_t errorRecovery_ = 0;
  int32_t lookahead_ = -1;
  int32_t errorCount_ = 0;
  bool console_ = false;
};

// The parser loop over generated tables: 0 accepted, 1 aborted.
class TLexYaccParser : public TOOYacc {
 public:
  static constexpr int kStackSize = 1024;
  TLexYaccParser(TOOLexer* lexer, std::shared_ptr<const TLexYaccParserTables> tables);
  int32_t Execute() override;
  const TLexYaccParserTables& Tables() const { return *tables_; }

 protected:
  // The reduce action of the rule; $n is Arg(n), $$ is Result(), which
  // starts as the value of the last token read. The right side's values are
  // dropped after the action, so an action may move from them (a list that
  // grows by one item per reduction then stays linear).
  virtual void Action(int32_t rule) = 0;
  TLexValue& Arg(int32_t n) { return values_[static_cast<size_t>(top_ - length_ + n)]; }
  TLexValue& Result() { return value_; }
  void Accept() { flag_ = 1; }
  void Abort() { flag_ = 2; }
  void RaiseError() { flag_ = 3; }

 private:
  std::shared_ptr<const TLexYaccParserTables> tables_;
  std::vector<int32_t> states_;
  std::vector<TLexValue> values_;
  int32_t top_ = -1, length_ = 0;
  TLexValue value_;
};

}  // namespace qv
