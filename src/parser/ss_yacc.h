// The table-driven LALR(1) parser: pulls lexemes from the scanner, keeps a
// stack of use-counted stack elements, calls the grammar's reduce action for
// every reduction and recovers from errors by synchronising tokens.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "parser/ss_lex.h"
#include "parser/ss_yacc_table.h"
#include "platform/interfaced.h"

namespace qv {

class SSYaccStackElement {
 public:
  SSYaccStackElement() = default;
  virtual ~SSYaccStackElement() {
    if (children_) FreeChildren();
    if (lexeme_ && lexeme_->RefDec()) SSLexLexeme::SSDispose(lexeme_);
  }
  SSYaccStackElement(const SSYaccStackElement&) = delete;
  SSYaccStackElement& operator=(const SSYaccStackElement&) = delete;

  SSLexLexeme* Lexeme() const { return lexeme_; }
  // Takes a use of the lexeme (then drops the one of the lexeme it held) and
  // copies its token to Symbol.
  void SetLexeme(SSLexLexeme* lexeme) {
    if (lexeme) lexeme->RefInc();
    if (SSLexLexeme* old = std::exchange(lexeme_, lexeme); old && old->RefDec()) SSLexLexeme::SSDispose(old);
    if (lexeme) Symbol = lexeme->Token();
  }

  void RefInc() { ++use_; }
  // True when the last use is gone; raises when there was none.
  bool RefDec() {
    if (--use_ > 0) return false;
    if (use_ < 0) {
      use_ = 0;
      NoUseLeft();
    }
    return true;
  }
  int32_t Use() const { return use_; }

  // Subclasses share the pool: delete hands over the size of the real class.
  static void* operator new(size_t size) { return SSBlockPool::Allocate(size); }
  static void operator delete(void* p, size_t size) noexcept { SSBlockPool::Free(p, size); }

  void SetChildCount(int32_t n);
  int32_t ChildCount() const { return childCount_; }
  // Takes a use of the child; false (and nothing stored) outside 0..n-1.
  bool SetChild(SSYaccStackElement* child, int32_t index);
  // Null outside 0..n-1.
  SSYaccStackElement* GetChild(int32_t index) const {
    if (index < 0 || index >= childCount_) return nullptr;
    return children_[index];
  }

  // The parser state in which the element was pushed.
  int32_t State = 0;
  // The lexeme's token, or the left side of a tree element.
  int32_t Symbol = 0;

 private:
  [[noreturn]] static void NoUseLeft();
  // Drops the children in index order and frees their array.
  void FreeChildren();
  SSLexLexeme* lexeme_ = nullptr;  // holds one use
  // Only tree elements have children: a null array costs the others one test.
  SSYaccStackElement** children_ = nullptr;
  int32_t childCount_ = 0;
  int32_t use_ = 0;
};

using SSYaccStackElementRef = SSRef<SSYaccStackElement>;
using SSYaccStack = SSStack<SSYaccStackElementRef>;

// The parse stack: each element held by one use, as SSYaccStack holds it,
// counted by hand so that a push or pop is a store and a count.
class SSYaccElementStack {
 public:
  SSYaccElementStack() { items_.reserve(64); }
  ~SSYaccElementStack() { Clear(); }
  SSYaccElementStack(const SSYaccElementStack&) = delete;
  SSYaccElementStack& operator=(const SSYaccElementStack&) = delete;
  void Push(SSYaccStackElement* e) {
    e->RefInc();
    items_.push_back(e);
  }
  SSYaccStackElement* Top() const {
    if (items_.empty()) SSRaise(kSSErrNoTop);
    return items_.back();
  }
  void Pop() {
    if (items_.empty()) SSRaise(kSSErrCannotPop);
    SSYaccStackElement* e = items_.back();
    items_.pop_back();
    Drop(e);
  }
  // n Pops: the same drops in the same order, one test when all are there.
  void Pop(int32_t n) {
    if (static_cast<size_t>(n) > items_.size()) {
      for (; n > 0; --n) Pop();
      return;
    }
    for (; n > 0; --n) {
      SSYaccStackElement* e = items_.back();
      items_.pop_back();
      Drop(e);
    }
  }
  size_t Count() const { return items_.size(); }
  SSYaccStackElement* Item(size_t index) const { return items_[index]; }
  void Clear() {
    std::vector<SSYaccStackElement*> gone;
    gone.swap(items_);
    items_.reserve(64);
    for (SSYaccStackElement* e : gone) Drop(e);
  }

 private:
  static void Drop(SSYaccStackElement* e) {
    if (e->RefDec()) delete e;
  }
  std::vector<SSYaccStackElement*> items_;
};

// Lexemes read ahead while resolving a conflict, first in first out.
class SSYaccLexemeCache {
 public:
  void Add(SSLexLexemeRef lexeme) { items_.push_back(std::move(lexeme)); }
  SSLexLexemeRef Get() {
    SSLexLexemeRef l = std::move(items_.front());
    items_.pop_front();
    return l;
  }
  SSLexLexeme* Item(size_t index) const { return items_[index].get(); }
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

 private:
  std::deque<SSLexLexemeRef> items_;
};

class SSSetOfLongint {
 public:
  SSSetOfLongint() { items_.reserve(16); }
  void Add(int32_t v) {
    if (!Contains(v)) items_.push_back(v);
  }
  bool Contains(int32_t v) const {
    for (int32_t i : items_)
      if (i == v) return true;
    return false;
  }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<int32_t> items_;
};

class SSYacc : public TObject {
 public:
  // For the class registry: Create gives it its scanner and table.
  SSYacc() = default;
  // The scanner may be set later (SetLex); neither is owned.
  SSYacc(SSLex* lex, const SSYaccTable* table);
  ~SSYacc() override;

  // Raises code 10 without a table; makes the stack with its bottom element
  // and calls DoCreate.
  virtual void Create(SSLex* lex, const SSYaccTable* table);
  // Prepares a new parse on the same object.
  virtual void Reset();
  virtual SSLexLexemeRef NextLexeme();
  virtual SSYaccStackElementRef ShiftElement();
  virtual SSYaccStackElementRef CreateStackElement();
  // Called for every look-ahead taken from the cache; non-zero skips it.
  virtual int32_t CheckLexeme(SSLexLexeme& lexeme);
  // Reports the error and recovers; true ends the parse.
  virtual bool Error(int32_t state, SSLexLexeme& lexeme);
  virtual bool ConflictError(int32_t state, SSLexLexeme& lexeme, SSLexLexeme* conflictLexeme);
  // The grammar's action: the element of the left side (CurrentElement is
  // prepared with the first right-side lexeme), or null to stop.
  virtual SSYaccStackElementRef Reduce(int32_t production, int32_t length) = 0;
  virtual void ExpectedTokens(int32_t state);
  virtual void DoCreate() {}

  // Runs the parse; false for a clean parse, true when an error was met.
  bool Parse();
  // The k-th right-side element of the production being reduced (code 17
  // outside the stack).
  SSYaccStackElement* ElementFromProduction(int32_t k) {
    const int64_t index = static_cast<int64_t>(stack_.Count()) - length_ + k;
    if (index < 0 || index >= static_cast<int64_t>(stack_.Count())) SSRaise(kSSErrInvalidIndex);
    return stack_.Item(static_cast<size_t>(index));
  }
  // A new element whose children are the production's right-side elements.
  SSYaccStackElementRef CreateTreeElement();
  // The action tokens of a state's row, in row order.
  std::vector<int32_t> ExpectedTokenList(int32_t state) const;
  // The recovery the base Error runs.
  void SyncErr();

  std::function<void(const std::vector<std::string>&)> OnExpectedTokens;
  std::function<void(SSLexLexeme&)> OnError;

  SSLex* Lex() const { return lex_; }
  void SetLex(SSLex* lex) { lex_ = lex; }
  const SSYaccTable* Table() const { return table_; }
  bool ErrorFlag() const { return error_; }
  void SetErrorFlag(bool on) { error_ = on; }
  void SetAbort(bool on) { abort_ = on; }
  int32_t State() const { return state_; }
  int32_t ShiftCount() const { return shifts_; }
  SSYaccStackElement* CurrentElement() const { return current_.get(); }
  SSYaccStackElement* ResultElement() const { return result_.get(); }
  SSLexLexeme* Lookahead() const { return lookahead_.get(); }
  size_t StackCount() const { return stack_.Count(); }

 private:
  // The state's action on the token, packed as the table's look-up gives it
  // (SSYaccPackAction).
  uint32_t FindAction(int32_t state, int32_t token) const {
    return actions_.words ? actions_.Find(static_cast<size_t>(state), token) : table_->Action(state, token);
  }
  // The same, recorded in kind_ and arg_ for the recovery and the conflict
  // automata; the parse loop keeps its action in hand and records it only
  // before those.
  uint32_t LookupAction(int32_t state, int32_t token) {
    const uint32_t packed = FindAction(state, token);
    RecordAction(packed);
    return packed;
  }
  void RecordAction(uint32_t packed) {
    kind_ = SSYaccPackedKind(packed);
    arg_ = packed & kSSYaccArgMask;
  }
  uint32_t RecordedAction() const {
    return (static_cast<uint32_t>(kind_) << kSSYaccKindShift) | arg_;
  }
  int32_t GotoTarget(int32_t state, int32_t lhs) const {
    return gotos_.words ? static_cast<int32_t>(gotos_.Find(static_cast<size_t>(state), lhs)) - 1
                        : table_->GotoTarget(state, lhs);
  }
  // Takes the next look-ahead; answers CheckLexeme's verdict for a cached one.
  int32_t TakeLookahead() {
    if (!cache_.Empty() || eof_) return TakeLookaheadSlow();
    lookahead_ = NextLexeme();
    if (!lookahead_) lookahead_ = EndOfInput();
    return 0;
  }
  int32_t TakeLookaheadSlow();
  int32_t ReadLookahead() {
    const int32_t verdict = TakeLookahead();
    if (verdict == 0) LookupAction(state_, lookahead_->Token());
    return verdict;
  }
  // What DoShift and DoReduce answer when the parse ends.
  static constexpr uint32_t kStopParse = ~0u;
  // A shift to state and a reduction by production; both answer the next
  // action, packed, or kStopParse.
  uint32_t DoShift(int32_t state);
  uint32_t DoReduce(int32_t production);
  bool ResolveConflict();
  void NewStack();
  SSLexLexemeRef EndOfInput();

  SSLex* lex_ = nullptr;
  bool error_ = false, abort_ = false, eof_ = false;
  size_t cacheIndex_ = 0;
  int32_t state_ = 0;
  int32_t shifts_ = 0;
  int32_t lhs_ = 0, production_ = 0, length_ = 0;
  const SSYaccTable* table_ = nullptr;
  // The table's look-ups, held here to spare the loop a step.
  SSYaccFlatLookup actions_, gotos_;
  const SSYaccTable::TEntry* productions_ = nullptr;
  SSLexLexemeRef lookahead_, conflictLookahead_;
  SSYaccElementStack stack_;
  SSLexLexemeRef endLexeme_;
  SSYaccAction kind_ = SSYaccAction::Error;
  uint32_t arg_ = 0;
  SSYaccLexemeCache cache_;
  SSYaccStackElementRef current_, result_;
};

// The variant that shows the expected tokens as status texts.
class SSYaccX : public SSYacc {
 public:
  using SSYacc::SSYacc;
  // "Valid tokens are:", " ", then each token name, each with image 25.
  void ExpectedTokens(int32_t state) override;
};

}  // namespace qv
