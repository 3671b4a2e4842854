// The table-driven LALR(1) parser: pulls lexemes from the scanner, keeps a
// stack of use-counted stack elements, calls the grammar's reduce action for
// every reduction and recovers from errors by synchronising tokens.
#pragma once

#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <new>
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
  friend class SSYacc;
  friend class SSYaccSlotStack;
  [[noreturn]] static void NoUseLeft();
  // Drops the children in index order and frees their array.
  void FreeChildren();
  // What the destructor drops, in its order, leaving a new element.
  void Clean() {
    if (children_) FreeChildren();
    if (SSLexLexeme* l = std::exchange(lexeme_, nullptr); l && l->RefDec()) SSLexLexeme::SSDispose(l);
    State = Symbol = 0;
  }
  SSLexLexeme* lexeme_ = nullptr;  // holds one use
  // Only tree elements have children: a null array costs the others one test.
  SSYaccStackElement** children_ = nullptr;
  int32_t childCount_ = 0;
  int32_t use_ = 0;
  // Made by the parser itself, of this class: it may serve as the next one.
  bool reusable_ = false;
};

using SSYaccStackElementRef = SSRef<SSYaccStackElement>;
using SSYaccStack = SSStack<SSYaccStackElementRef>;

// The parse stack the parser keeps: each place holds its element by one use,
// or, for an element nothing has asked for yet, the element's parts alone
// (its lexeme by one use, or the token its lexeme is made of on demand; its
// state and symbol), from which the element is made on demand.
class SSYaccSlotStack {
 public:
  // A power of two in size, so that counting places is a shift.
  struct alignas(32) TSlot {
    SSYaccStackElement* object;  // null while the element is not made
    SSLexLexeme* lexeme;         // the unmade element's
    // Non-null while the unmade element's lexeme is not made either: the
    // token's text in the scanner's buffer, its line and offset (symbol is
    // its token number). These five lie as in a scanner's token, so that a
    // shift copies them as one block.
    const char* text;
    uint32_t length;
    int32_t symbol;
    int32_t line, offset;
    int32_t state;
  };

  // The token's fields a place keeps, from its text to its offset.
  static constexpr size_t kTokenBytes = offsetof(SSLexToken, offset) + sizeof(int32_t);

  SSYaccSlotStack() { Grow(64); }
  ~SSYaccSlotStack() {
    Clear();
    ::operator delete(base_, std::align_val_t{alignof(TSlot)});
    while (spareCount_ > 0) {
      SSYaccStackElement* e = spares_[--spareCount_];
      Unpoison(e);
      delete e;
    }
  }
  SSYaccSlotStack(const SSYaccSlotStack&) = delete;
  SSYaccSlotStack& operator=(const SSYaccSlotStack&) = delete;

  size_t Count() const { return static_cast<size_t>(top_ - base_); }
  bool Empty() const { return top_ == base_; }
  TSlot& Slot(size_t index) { return base_[index]; }
  const TSlot& Slot(size_t index) const { return base_[index]; }
  TSlot& TopSlot() { return top_[-1]; }
  // n from the top: 1 is the top.
  TSlot& FromTop(size_t n) { return top_[-static_cast<ptrdiff_t>(n)]; }
  // Most places the parse loop reads are not made.
  int32_t StateOf(const TSlot& s) const { return __builtin_expect(s.object != nullptr, 0) ? s.object->State : s.state; }
  SSLexLexeme* LexemeOf(const TSlot& s) const { return s.object ? s.object->Lexeme() : s.lexeme; }

  // Takes a use of e. A made element's place holds nothing else.
  void PushObject(SSYaccStackElement* e) {
    e->RefInc();
    PushHeld(e);
  }
  // A new element of the base class, as new SSYaccStackElement() gives:
  // the last such element the stack freed, when there is one.
  SSYaccStackElement* NewElement() {
    if (spareCount_ > 0) {
      SSYaccStackElement* e = spares_[--spareCount_];
      Unpoison(e);
      return e;
    }
    auto* e = new SSYaccStackElement();
    e->reusable_ = true;
    return e;
  }
  // Takes over a use the caller holds. Inline: the loop pushes every
  // answered element.
  __attribute__((always_inline)) void PushHeld(SSYaccStackElement* e) {
    if (top_ == end_) Grow(2 * Count());
    top_->text = nullptr;
    (top_++)->object = e;
  }
  // Takes a use of lexeme.
  void PushPlain(SSLexLexeme* lexeme, int32_t state, int32_t symbol) {
    lexeme->RefInc();
    PushHeldPlain(lexeme, state, symbol);
  }
  // Takes over a use the caller holds of lexeme (null: an element without
  // one).
  void PushHeldPlain(SSLexLexeme* lexeme, int32_t state, int32_t symbol) {
    if (top_ == end_) Grow(2 * Count());
    *top_++ = TSlot{nullptr, lexeme, nullptr, 0, symbol, 0, 0, state};
  }
  // An unmade element of a token whose lexeme is not made.
  void PushToken(const SSLexToken& t, int32_t state) {
    if (top_ == end_) Grow(2 * Count());
    TSlot* s = top_++;
    s->object = nullptr;
    s->lexeme = nullptr;
    std::memcpy(static_cast<void*>(&s->text), &t, kTokenBytes);
    s->state = state;
  }
  TSlot* Top() const { return top_; }
  // The places' size in bytes, and the place that many bytes below the
  // top: a right side's first place is found without a division.
  size_t Bytes() const {
    return static_cast<size_t>(reinterpret_cast<const char*>(top_) - reinterpret_cast<const char*>(base_));
  }
  TSlot* BytesBelowTop(size_t bytes) const {
    return reinterpret_cast<TSlot*>(reinterpret_cast<char*>(top_) - bytes);
  }
  size_t IndexOf(const TSlot* s) const { return static_cast<size_t>(s - base_); }
  // Drops the places above first, top first; first becomes the top.
  void DropAbove(TSlot* first) {
    for (TSlot* s = top_ - 1; s != first; --s)
      // A place of a token holds nothing to drop: one test for both.
      if ((reinterpret_cast<uintptr_t>(s->object) | reinterpret_cast<uintptr_t>(s->lexeme)) != 0) Drop(*s);
    top_ = first + 1;
  }
  // Takes first and the places above it off without dropping them.
  void Forget(TSlot* first) { top_ = first; }
  // Drops a made element's use, as its pop does.
  void DropObject(SSYaccStackElement* e) {
    if (e->RefDec()) Free(e);
  }
  // Drops the top's use; the caller has checked there is one.
  void PopOne() {
    TSlot s = *--top_;
    Drop(s);
  }
  // The same for a made element.
  void PopMade() {
    SSYaccStackElement* e = (--top_)->object;
    if (e->RefDec()) delete e;
  }
  // Drops every use, bottom first.
  void Clear() {
    TSlot* b = base_;
    TSlot* t = std::exchange(top_, base_);
    for (TSlot* s = b; s != t; ++s) Drop(*s);
  }

 private:
  void Drop(const TSlot& s) {
    if (s.object) {
      if (s.object->RefDec()) Free(s.object);
    } else if (s.lexeme && s.lexeme->RefDec()) {
      SSLexLexeme::SSDispose(s.lexeme);
    }
  }
  // Deletes e, or keeps its block for NewElement: the same drops in the
  // same order.
  void Free(SSYaccStackElement* e) {
    if (!e->reusable_ || spareCount_ == kSpares) {
      delete e;
      return;
    }
    e->Clean();
    spares_[spareCount_++] = e;
    Poison(e);
  }
  // A kept element is as dead as a deleted one to the address sanitizer.
  static void Poison([[maybe_unused]] SSYaccStackElement* e) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(e, sizeof(SSYaccStackElement));
#endif
  }
  static void Unpoison([[maybe_unused]] SSYaccStackElement* e) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(e, sizeof(SSYaccStackElement));
#endif
  }
  void Grow(size_t capacity);
  TSlot* base_ = nullptr;
  TSlot* top_ = nullptr;
  TSlot* end_ = nullptr;
  // Enough for the elements one reduction frees.
  static constexpr uint32_t kSpares = 8;
  SSYaccStackElement* spares_[kSpares];
  uint32_t spareCount_ = 0;
};

static_assert(offsetof(SSYaccSlotStack::TSlot, length) - offsetof(SSYaccSlotStack::TSlot, text) ==
                      offsetof(SSLexToken, length) - offsetof(SSLexToken, text) &&
                  offsetof(SSYaccSlotStack::TSlot, symbol) - offsetof(SSYaccSlotStack::TSlot, text) ==
                      offsetof(SSLexToken, token) - offsetof(SSLexToken, text) &&
                  offsetof(SSYaccSlotStack::TSlot, line) - offsetof(SSYaccSlotStack::TSlot, text) ==
                      offsetof(SSLexToken, line) - offsetof(SSLexToken, text) &&
                  offsetof(SSYaccSlotStack::TSlot, offset) - offsetof(SSYaccSlotStack::TSlot, text) ==
                      offsetof(SSLexToken, offset) - offsetof(SSLexToken, text) && offsetof(SSLexToken, text) == 0,
              "a place keeps a token's fields as the token lays them out");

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
    const size_t index = ProductionIndex(k);
    SSYaccStackElement* e = stack_.Slot(index).object;
    return e ? e : MakeElement(index);
  }
  // The lexeme of the k-th right-side element, without making the element.
  SSLexLexeme* LexemeFromProduction(int32_t k) const {
    SSYaccSlotStack::TSlot& s = const_cast<SSYaccSlotStack&>(stack_).Slot(ProductionIndex(k));
    if (s.text) const_cast<SSYacc*>(this)->MakeSlotLexeme(s);
    return stack_.LexemeOf(s);
  }
  // The text of the k-th right-side element, without making its lexeme or
  // element (empty when it has no lexeme): valid until the scanner reads
  // on, so for the reduction.
  std::string_view TextFromProduction(int32_t k) const {
    const SSYaccSlotStack::TSlot& s = stack_.Slot(ProductionIndex(k));
    if (s.text) return {s.text, s.length};
    const SSLexLexeme* l = stack_.LexemeOf(s);
    return l ? l->TextView() : std::string_view();
  }
  // What Reduce answers to hand up the current element as prepared: the
  // same as answering CurrentElement(), but an element kept in its parts
  // stays so.
  SSYaccStackElementRef PreparedCurrent() {
    answerCurrent_ = true;
    return SSYaccStackElementRef();
  }
  // Says that production's action only hands up the current element as
  // prepared, as a Reduce answering PreparedCurrent() at once does: the
  // parser then reduces it without calling Reduce (code 17 outside the
  // table's productions). A new Create forgets it.
  void SetPreparedOnly(int32_t production, bool on = true);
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
  // Made on demand when the parser has kept only its parts.
  SSYaccStackElement* CurrentElement() const {
    return current_.Kind == TCurrent::Made ? current_.Element : const_cast<SSYacc*>(this)->MakeCurrent();
  }
  SSYaccStackElement* ResultElement() const { return result_.get(); }
  SSLexLexeme* Lookahead() const { return const_cast<SSYacc*>(this)->LookaheadLexeme(); }
  size_t StackCount() const { return stack_.Count(); }

 private:
  // The element CurrentElement answers: a made one (Element, one use, may
  // be null); the plain element of the top place (a place stays current
  // only until the next push or pop); or, during a reduction, the left
  // side's element not yet made (its lexeme, one use, and symbol).
  struct TCurrent {
    enum TKind : uint8_t { Made, Placed, Pending };
    TCurrent() = default;
    TCurrent(const TCurrent&) = delete;
    TCurrent& operator=(const TCurrent&) = delete;
    ~TCurrent() { Drop(); }
    // Drops the use held and leaves no current element.
    void Drop() {
      SSYaccStackElement* e = std::exchange(Element, nullptr);
      SSLexLexeme* l = std::exchange(Lexeme, nullptr);
      Text = nullptr;
      At = 0;
      Kind = Made;
      if (e && e->RefDec()) delete e;
      if (l && l->RefDec()) SSLexLexeme::SSDispose(l);
    }
    SSYaccStackElement* Element = nullptr;
    SSLexLexeme* Lexeme = nullptr;
    // Pending with a token whose lexeme is not made (Lexeme null): the
    // token of place At - 1 (0: none), or once that place has gone, a copy
    // of it as a stack place keeps it (Text non-null).
    size_t At = 0;
    const char* Text = nullptr;
    uint32_t Length = 0;
    int32_t Line = 0, Offset = 0;
    int32_t Symbol = 0;
    TKind Kind = Made;
  };
  // The pending current element of an empty right side: no lexeme, symbol 0.
  void PendNothing() {
    current_.Kind = TCurrent::Pending;
    current_.Symbol = 0;
    current_.Lexeme = nullptr;
    current_.Text = nullptr;
  }
  // Makes the pending current element the element of place index's parts:
  // a use of its lexeme, or its token.
  void PendFrom(size_t index) { PendFrom(stack_.Slot(index), index); }
  void PendFrom(const SSYaccSlotStack::TSlot& s, size_t index) {
    if (s.text) {
      // Read before the stores: the place cannot alias the parser, but the
      // compiler cannot tell.
      const int32_t symbol = s.symbol;
      current_.Kind = TCurrent::Pending;
      current_.Lexeme = nullptr;
      current_.Text = nullptr;
      current_.At = index + 1;
      current_.Symbol = symbol;
      return;
    }
    PendNothing();
    if (SSLexLexeme* lexeme = stack_.LexemeOf(s)) {
      lexeme->RefInc();
      current_.Lexeme = lexeme;
      current_.Symbol = lexeme->Token();
    }
  }
  // The lexeme of a place's token, made now; a pending current element
  // holding the same token shares it.
  void MakeSlotLexeme(SSYaccSlotStack::TSlot& s);
  // The pending current element's lexeme, made now.
  void MakePendingLexeme();
  bool PendingToken() const { return current_.At || current_.Text; }
  // The pending element keeps a copy of its place's token before the place goes.
  void PendingTokenStays() {
    const SSYaccSlotStack::TSlot& s = stack_.Slot(current_.At - 1);
    current_.Text = s.text;
    current_.Length = s.length;
    current_.Line = s.line;
    current_.Offset = s.offset;
    current_.At = 0;
  }
  SSLexLexemeRef MakeTokenLexeme(const char* text, uint32_t length, int32_t token, int32_t line, int32_t offset) {
    return SSLexLexeme::MakeView({text, length}, token, line, offset, keeper_.Watched()->Viewers());
  }
  // Makes every lexeme the parser keeps as a token (the buffer they show is
  // about to move or go).
  void KeepTexts();
  struct TKeeper final : SSLexTextKeeper {
    explicit TKeeper(SSYacc* owner) : owner_(owner) {}
    ~TKeeper() { Watch(nullptr); }
    void KeepTexts() override { owner_->KeepTexts(); }
    SSYacc* owner_;
  };
  // The look-ahead's token, and its lexeme (made when it was kept as a token).
  int32_t LookaheadToken() const { return laPlain_ ? la_.token : la_.lexeme->Token(); }
  SSLexLexeme* LookaheadLexeme() {
    if (laPlain_) MakeLookaheadLexeme();
    return la_.lexeme.get();
  }
  void MakeLookaheadLexeme();
  bool IsLookahead(const SSYaccSlotStack::TSlot& s) const {
    return laPlain_ && la_.text == s.text && la_.line == s.line && la_.offset == s.offset && la_.length == s.length;
  }
  // Reads the look-ahead as a token from the scanner.
  void NextTokenOf() {
    if (!lex_) SSRaise(kSSErrLexerMissing);
    SSLexConsumer* c = lex_->Consumer();
    if (c != keeper_.Watched()) [[unlikely]] {
      // Only the watched consumer's tokens are kept as tokens.
      KeepTexts();
      keeper_.Watch(c);
    }
    // The look-ahead stays what it was if the scanner raises (it was just
    // shifted: its place shares its lexeme when one is made).
    const bool found = lex_->NextToken(la_);
    laPlain_ = found && !la_.lexeme;
    laColumn_ = laPlain_ && actions_.words ? actions_.Column(la_.token) : nullptr;
    if (!found) la_.lexeme = EndOfInput();
  }
  // The look-ahead is now its lexeme: its token is read from it.
  void LookaheadIsLexeme() {
    laPlain_ = false;
    laColumn_ = nullptr;
  }
  // Which hooks the object's class leaves to this class: the parse then
  // keeps their elements in their parts until something asks for one.
  using TReduceCall = SSYaccStackElementRef (*)(SSYacc*, int32_t production, int32_t length);
  struct THooks {
    bool Plain = false, DirectNext = false;
    // The action the object's class gives Reduce, called without the
    // virtual table's look-ups.
    TReduceCall reduce = nullptr;
  };
  THooks FindHooks();
  size_t ProductionIndex(int32_t k) const {
    const int64_t count = static_cast<int64_t>(stack_.Count());
    const int64_t index = count - reducing_->length + k;
    if (index < 0 || index >= count) SSRaise(kSSErrInvalidIndex);
    return static_cast<size_t>(index);
  }
  // Makes the plain element of a stack place, as CreateStackElement does.
  SSYaccStackElement* MakeElement(size_t index);
  SSYaccStackElement* MakeCurrent();
  // Makes e (taking its use; null: none) the current element, then drops
  // the old one's use.
  void SetCurrent(SSYaccStackElement* e) {
    if (current_.Kind == TCurrent::Pending) {
      // Not made, so no element to drop.
      current_.Drop();
      current_.Element = e;
      return;
    }
    SSYaccStackElement* old = std::exchange(current_.Element, e);
    current_.Kind = TCurrent::Made;
    if (old && old->RefDec()) delete old;
  }
  int32_t TopState() {
    if (stack_.Empty()) SSRaise(kSSErrNoTop);
    return stack_.StateOf(stack_.TopSlot());
  }
  // The same pops, in the same order, as one per element; a current element
  // still kept in its parts is made before its place goes.
  void PopElements(int32_t n) {
    if (static_cast<size_t>(n) <= stack_.Count() && current_.Kind != TCurrent::Placed) {
      for (; n > 0; --n) stack_.PopOne();
      return;
    }
    PopElementsSlow(n);
  }
  void PopElementsSlow(int32_t n);
  // The same with every element made.
  void PopMade(int32_t n) {
    if (static_cast<size_t>(n) > stack_.Count()) return PopElementsSlow(n);
    for (; n > 0; --n) stack_.PopMade();
  }
  void PopKept(int32_t n) {
    if (static_cast<size_t>(n) > stack_.Count()) return PopElementsSlow(n);
    for (; n > 0; --n) stack_.PopOne();
  }
  void SetCurrentMade(SSYaccStackElement* e) {
    if (SSYaccStackElement* old = std::exchange(current_.Element, e); old && old->RefDec()) delete old;
  }
  void ClearStack();
  SSLexLexemeRef NextLexemeOf() { return hooks_.DirectNext ? DirectNextLexeme() : NextLexeme(); }
  SSLexLexemeRef DirectNextLexeme() {
    if (!lex_) SSRaise(kSSErrLexerMissing);
    return lex_->NextLexeme();
  }
  // The state's action on the token, in the parse loop's form (SSYaccStepOf).
  uint32_t FindAction(int32_t state, int32_t token) const {
    return actions_.words ? actions_.Find(static_cast<size_t>(state), token) : table_->Step(state, token);
  }
  // The state's action on the look-ahead: a token's column is found once,
  // when it is read (its token cannot change until its lexeme is made).
  uint32_t NextAction(int32_t state) const {
    return laColumn_ ? laColumn_[state] : FindAction(state, LookaheadToken());
  }
  // The same, recorded in kind_ and arg_ for the recovery and the conflict
  // automata; the parse loop keeps its action in hand and records it only
  // before those.
  uint32_t LookupAction(int32_t state, int32_t token) {
    const uint32_t packed = FindAction(state, token);
    RecordAction(packed);
    return packed;
  }
  void RecordAction(uint32_t step) {
    const uint32_t packed = SSYaccPackedOf(step);
    kind_ = SSYaccPackedKind(packed);
    arg_ = packed & kSSYaccArgMask;
  }
  uint32_t RecordedAction() const {
    const uint32_t packed = (static_cast<uint32_t>(kind_) << kSSYaccKindShift) | arg_;
    return kind_ == SSYaccAction::Reduce ? SSYaccStepOf(packed, productions_[arg_].length) : packed;
  }
  int32_t GotoTarget(int32_t state, int32_t lhs) const {
    return gotos_.words ? static_cast<int32_t>(gotos_.Find(static_cast<size_t>(state), lhs)) - 1
                        : table_->GotoTarget(state, lhs);
  }
  // Takes the next look-ahead; answers CheckLexeme's verdict for a cached one.
  int32_t TakeLookahead() {
    if (direct_) {
      NextTokenOf();
      return 0;
    }
    if (!cache_.Empty() || eof_) return TakeLookaheadSlow();
    return TakeFromScanner();
  }
  // Whether the next look-ahead is the scanner's next token: nothing cached,
  // the input not at its end, tokens read as tokens.
  void FindDirect() { direct_ = tokens_ && cache_.Empty() && !eof_; }
  int32_t TakeLookaheadSlow();
  // A new look-ahead from the scanner: a token on the plain path.
  int32_t TakeFromScanner() {
    if (tokens_) {
      NextTokenOf();
      return 0;
    }
    SSLexLexemeRef next = NextLexemeOf();
    LookaheadIsLexeme();
    la_.lexeme = next ? std::move(next) : EndOfInput();
    return 0;
  }
  int32_t ReadLookahead() {
    const int32_t verdict = TakeLookahead();
    if (verdict == 0) LookupAction(state_, LookaheadToken());
    return verdict;
  }
  // What DoShift and DoReduce answer when the parse ends.
  static constexpr uint32_t kStopParse = ~0u;
  // A shift to state and a reduction by production; both answer the next
  // action, packed, or kStopParse. Plain: the element hooks are the base's,
  // so elements are kept in their parts; otherwise every element is made.
  template <bool kPlain>
  uint32_t DoShift(int32_t state);
  template <bool kPlain>
  uint32_t DoReduce(uint32_t step);
  // The plain parse's left side handed up in its parts, in place first
  // (which holds lexeme's use), after the pops.
  // The table's productions, with what the grammar said of their actions.
  struct TProduction {
    int32_t length, lhs;
    // The goto look-up's column of the left side, null without the look-up.
    const uint32_t* gotos;
    bool prepared;
  };
  uint32_t HandedUp(SSYaccSlotStack::TSlot* first, SSLexLexeme* lexeme, int32_t symbol, int32_t length,
                    const TProduction& p);
  // Reductions by productions of one right-side element said to do nothing,
  // one after the other, leave the place where they began with another
  // state: what a chain of them leaves, from the state below, the first
  // production and the look-ahead's token, is kept and taken again.
  struct TChain {
    int32_t below = -1, production = -1, token = 0, state = 0;
    uint32_t action = 0;
    int32_t last = 0;  // the chain's last production
  };
  static constexpr size_t kChains = 1024;
  static size_t ChainIndex(int32_t below, int32_t production, int32_t token) {
    const uint32_t h = static_cast<uint32_t>(below) * 0x9E3779B1u ^ static_cast<uint32_t>(production) * 0x85EBCA77u ^
                       static_cast<uint32_t>(token) * 0xC2B2AE3Du;
    return h >> 22;
  }
  uint32_t UnitReductions(SSYaccSlotStack::TSlot* first, SSLexLexeme* lexeme, int32_t symbol, int32_t production);
  uint32_t UnitReductionsSlow(SSYaccSlotStack::TSlot* first, SSLexLexeme* lexeme, int32_t symbol, int32_t production,
                              int32_t below, int32_t token, TChain& c);
  void ForgetChains();
  // A plain reduction of the whole stack, or more, as it always went.
  uint32_t ReduceShallow(int32_t production, int32_t length, bool prepared);
  // The rest of a reduction once the action has answered e.
  template <bool kPlain>
  uint32_t Reduced(SSYaccStackElementRef e, int32_t length, const TProduction& p);
  uint32_t ReducedPlain(SSYaccStackElementRef e, int32_t length, const TProduction& p);
  // The plain parse's reduction, after its production is set; the same out
  // of line for empty right sides.
  uint32_t PlainReduction(int32_t production, int32_t length, const TProduction& p);
  uint32_t ReduceEmptyPlain(int32_t production, int32_t length, const TProduction& p);
  // The state the left side's goto enters from state, -1 without one.
  int32_t GotoOf(const TProduction& p, int32_t state) const {
    return __builtin_expect(p.gotos != nullptr, 1) ? static_cast<int32_t>(p.gotos[state]) - 1
                                                   : table_->GotoTarget(state, p.lhs);
  }
  template <bool kPlain>
  bool Run(uint32_t action);
  // Makes every element still kept in its parts.
  void MakeAll();
  bool ResolveConflict();
  void NewStack();
  SSLexLexemeRef EndOfInput();

  SSLex* lex_ = nullptr;
  bool error_ = false, abort_ = false, eof_ = false;
  // Set by PreparedCurrent during the action.
  bool answerCurrent_ = false;
  size_t cacheIndex_ = 0;
  int32_t state_ = 0;
  int32_t shifts_ = 0;
  // The production being reduced (its length and left side); a copy of it
  // once a new Create drops the table's.
  const TProduction* reducing_ = &held_;
  TProduction held_{0, 0, nullptr, false};
  const SSYaccTable* table_ = nullptr;
  // The table's look-ups, held here to spare the loop a step.
  SSYaccFlatLookup actions_, gotos_;
  std::vector<TProduction> productions_;
  std::vector<TChain> chains_;
  // The look-ahead: its lexeme (la_.lexeme), or with laPlain_ its token
  // alone, taken with NextToken when the parse is plain and the parser's
  // NextLexeme is the base's (tokens_).
  SSLexToken la_;
  bool laPlain_ = false, tokens_ = false;
  // See FindDirect: cleared wherever the cache fills or the input ends.
  bool direct_ = false;
  // The action look-up's column of a plain look-ahead's token, else null.
  const uint32_t* laColumn_ = nullptr;
  SSLexLexemeRef conflictLookahead_;
  SSYaccSlotStack stack_;
  SSLexLexemeRef endLexeme_;
  SSYaccAction kind_ = SSYaccAction::Error;
  uint32_t arg_ = 0;
  THooks hooks_;
  SSYaccLexemeCache cache_;
  TCurrent current_;
  SSYaccStackElementRef result_;
  // Gone first: no consumer calls a parser being destroyed.
  TKeeper keeper_{this};
};

// The variant that shows the expected tokens as status texts.
class SSYaccX : public SSYacc {
 public:
  using SSYacc::SSYacc;
  // "Valid tokens are:", " ", then each token name, each with image 25.
  void ExpectedTokens(int32_t state) override;
};

}  // namespace qv
