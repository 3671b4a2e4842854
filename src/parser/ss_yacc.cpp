#include "parser/ss_yacc.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "parser/parser_notices.h"
#include "parser/ss_hooks.h"

namespace qv {

// --- stack elements -------------------------------------------------------

void SSYaccStackElement::NoUseLeft() { throw std::runtime_error("SSYaccStackElement.RefDec, Use = 0!!!"); }

void SSYaccStackElement::FreeChildren() {
  SSYaccStackElement** gone = std::exchange(children_, nullptr);
  const int32_t n = std::exchange(childCount_, 0);
  for (int32_t k = 0; k < n; ++k)
    if (SSYaccStackElement* c = gone[k]; c && c->RefDec()) delete c;
  SSBlockPool::Free(gone, static_cast<size_t>(n) * sizeof(SSYaccStackElement*));
}

void SSYaccStackElement::SetChildCount(int32_t n) {
  if (children_) FreeChildren();
  if (n <= 0) return;
  const size_t bytes = static_cast<size_t>(n) * sizeof(SSYaccStackElement*);
  children_ = static_cast<SSYaccStackElement**>(SSBlockPool::Allocate(bytes));
  std::memset(children_, 0, bytes);
  childCount_ = n;
}

bool SSYaccStackElement::SetChild(SSYaccStackElement* child, int32_t index) {
  if (index < 0 || index >= childCount_) return false;
  if (child) child->RefInc();
  if (SSYaccStackElement* old = std::exchange(children_[index], child); old && old->RefDec()) delete old;
  return true;
}

void SSYaccSlotStack::Grow(size_t capacity) {
  const size_t n = Count();
  auto* fresh = static_cast<TSlot*>(::operator new(capacity * sizeof(TSlot), std::align_val_t{alignof(TSlot)}));
  if (n) std::memcpy(fresh, base_, n * sizeof(TSlot));
  if (base_) ::operator delete(base_, std::align_val_t{alignof(TSlot)});
  base_ = fresh;
  top_ = fresh + n;
  end_ = fresh + capacity;
}

// --- parser -----------------------------------------------------------------

// The function a hook resolves to in this object's class (GCC's bound member
// function extension), against the base's; with other compilers, the function
// the virtual table holds (ss_hooks.h), or, where that cannot be told, every
// hook counts as overridden and the parse takes the general path.
namespace {

// A parser that overrides nothing it need not: its hooks are the base's.
class TBaseHooks final : public SSYacc {
 public:
  SSYaccStackElementRef Reduce(int32_t, int32_t) override { return nullptr; }
};

}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
SSYacc::THooks SSYacc::FindHooks() {
  using TMake = SSYaccStackElementRef (*)(SSYacc*);
  using TNext = SSLexLexemeRef (*)(SSYacc*);
  struct TBase {
    TMake shift, create;
    TNext next;
  };
  static const TBase base = [] {
    TBaseHooks probe;
    return TBase{(TMake)(probe.*(&SSYacc::ShiftElement)),
                 (TMake)(probe.*(&SSYacc::CreateStackElement)),
                 (TNext)(probe.*(&SSYacc::NextLexeme))};
  }();
  const bool shift = (TMake)(this->*(&SSYacc::ShiftElement)) == base.shift;
  const bool create = (TMake)(this->*(&SSYacc::CreateStackElement)) == base.create;
  const bool next = (TNext)(this->*(&SSYacc::NextLexeme)) == base.next;
  return THooks{shift && create, next, (TReduceCall)(this->*(&SSYacc::Reduce))};
}
#pragma GCC diagnostic pop
#else
SSYacc::THooks SSYacc::FindHooks() {
  static TBaseHooks probe;
  const bool shift = SSSameHook<SSYacc>(this, &probe, &SSYacc::ShiftElement);
  const bool create = SSSameHook<SSYacc>(this, &probe, &SSYacc::CreateStackElement);
  const bool next = SSSameHook<SSYacc>(this, &probe, &SSYacc::NextLexeme);
  return THooks{shift && create, next,
                [](SSYacc* parser, int32_t production, int32_t length) { return parser->Reduce(production, length); }};
}
#endif

void SSYacc::MakeSlotLexeme(SSYaccSlotStack::TSlot& s) {
  SSLexLexeme* l = MakeTokenLexeme(s.text, s.length, s.symbol, s.line, s.offset).release();
  if (current_.Kind == TCurrent::Pending && current_.At == static_cast<size_t>(&s - &stack_.Slot(0)) + 1) {
    // The pending element took this place's token: it holds a use of the
    // same lexeme, as it would have taken one of the lexeme.
    l->RefInc();
    current_.Lexeme = l;
    current_.At = 0;
  }
  // So does the look-ahead just shifted into the place.
  if (IsLookahead(s)) {
    la_.lexeme = SSLexLexemeRef(l);
    LookaheadIsLexeme();
  }
  s.lexeme = l;
  s.text = nullptr;
}

void SSYacc::MakeLookaheadLexeme() {
  if (!stack_.Empty() && IsLookahead(stack_.TopSlot())) return MakeSlotLexeme(stack_.TopSlot());
  la_.lexeme = MakeTokenLexeme(la_.text, la_.length, la_.token, la_.line, la_.offset);
  LookaheadIsLexeme();
}

void SSYacc::MakePendingLexeme() {
  if (current_.At) return MakeSlotLexeme(stack_.Slot(current_.At - 1));
  current_.Lexeme =
      MakeTokenLexeme(current_.Text, current_.Length, current_.Symbol, current_.Line, current_.Offset).release();
  current_.Text = nullptr;
}

void SSYacc::KeepTexts() {
  for (size_t i = 0; i < stack_.Count(); ++i)
    if (stack_.Slot(i).text) MakeSlotLexeme(stack_.Slot(i));
  if (PendingToken()) MakePendingLexeme();
  LookaheadLexeme();
}

SSYaccStackElement* SSYacc::MakeElement(size_t index) {
  SSYaccSlotStack::TSlot& s = stack_.Slot(index);
  if (s.text) MakeSlotLexeme(s);
  SSYaccStackElement* e = stack_.NewElement();
  e->lexeme_ = std::exchange(s.lexeme, nullptr);  // the place's use goes to the element
  e->State = s.state;
  e->Symbol = s.symbol;
  e->RefInc();
  s.object = e;
  if (current_.Kind == TCurrent::Placed && index + 1 == stack_.Count()) {
    e->RefInc();
    current_.Element = e;
    current_.Kind = TCurrent::Made;
  }
  return e;
}

SSYaccStackElement* SSYacc::MakeCurrent() {
  if (current_.Kind == TCurrent::Placed) return MakeElement(stack_.Count() - 1);
  if (PendingToken()) MakePendingLexeme();
  SSYaccStackElement* e = stack_.NewElement();
  e->lexeme_ = std::exchange(current_.Lexeme, nullptr);
  e->Symbol = current_.Symbol;
  e->RefInc();
  current_.Element = e;
  current_.Kind = TCurrent::Made;
  return e;
}

void SSYacc::PopElementsSlow(int32_t n) {
  for (; n > 0; --n) {
    if (stack_.Empty()) SSRaise(kSSErrCannotPop);
    if (current_.Kind == TCurrent::Placed) MakeElement(stack_.Count() - 1);
    stack_.PopOne();
  }
}

void SSYacc::ClearStack() {
  if (current_.Kind == TCurrent::Placed) MakeElement(stack_.Count() - 1);
  stack_.Clear();
}

SSYacc::SSYacc(SSLex* lex, const SSYaccTable* table) { SSYacc::Create(lex, table); }

SSYacc::~SSYacc() = default;

void SSYacc::Create(SSLex* lex, const SSYaccTable* table) {
  if (!table) SSRaise(kSSErrYaccTableMissing);
  lex_ = lex;
  table_ = table;
  actions_ = table->ActionLookup();
  gotos_ = table->GotoLookup();
  // A token read with the old table is looked up in the new one.
  laColumn_ = nullptr;
  held_ = *reducing_;
  reducing_ = &held_;
  productions_.clear();
  for (int32_t k = 0; k < table->ProductionCount(); ++k)
    productions_.push_back({table->ProductionLength(k), table->ProductionLhs(k),
                            gotos_.words ? gotos_.Column(table->ProductionLhs(k)) : nullptr, false});
  ForgetChains();
  NewStack();
  DoCreate();
}

void SSYacc::NewStack() {
  ClearStack();
  SSYaccStackElementRef bottom = CreateStackElement();
  bottom->State = 0;
  stack_.PushObject(bottom.get());
}

void SSYacc::Reset() {
  if (!table_) SSRaise(kSSErrYaccTableMissing);
  state_ = 0;
  shifts_ = 0;
  error_ = abort_ = eof_ = direct_ = false;
  cacheIndex_ = 0;
  endLexeme_.reset();
  la_.lexeme.reset();
  LookaheadIsLexeme();
  conflictLookahead_.reset();
  cache_.Clear();
  current_.Drop();
  result_.reset();
  kind_ = SSYaccAction::Error;
  NewStack();
}

SSLexLexemeRef SSYacc::NextLexeme() {
  if (!lex_) SSRaise(kSSErrLexerMissing);
  return lex_->NextLexeme();
}

SSYaccStackElementRef SSYacc::ShiftElement() { return CreateStackElement(); }

SSYaccStackElementRef SSYacc::CreateStackElement() { return SSYaccStackElementRef(new SSYaccStackElement()); }

int32_t SSYacc::CheckLexeme(SSLexLexeme&) { return 0; }

bool SSYacc::Error(int32_t state, SSLexLexeme& lexeme) {
  ExpectedTokens(state);
  if (OnError) OnError(lexeme);
  SyncErr();
  return false;
}

bool SSYacc::ConflictError(int32_t state, SSLexLexeme& lexeme, SSLexLexeme*) { return Error(state, lexeme); }

std::vector<int32_t> SSYacc::ExpectedTokenList(int32_t state) const {
  std::vector<int32_t> tokens;
  const SSYaccTable::TRow& row = table_->Row(state);
  for (uint32_t k = 0; k < row.actionCount; ++k) tokens.push_back(row.actions[k].symbol);
  return tokens;
}

void SSYacc::ExpectedTokens(int32_t state) {
  if (!OnExpectedTokens) return;
  std::vector<std::string> names;
  for (int32_t t : ExpectedTokenList(state)) names.push_back(lex_ ? lex_->TokenName(t) : std::to_string(t));
  OnExpectedTokens(names);
}

void SSYaccX::ExpectedTokens(int32_t state) {
  constexpr int32_t kImage = 25;
  ShowParserStatusText("Valid tokens are:", kImage);
  ShowParserStatusText(" ", kImage);
  for (int32_t t : ExpectedTokenList(state))
    ShowParserStatusText(Lex() ? Lex()->TokenName(t) : std::to_string(t), kImage);
}

SSLexLexemeRef SSYacc::EndOfInput() {
  if (!endLexeme_) endLexeme_ = SSLexLexemeRef(new SSLexLexeme("eof", -1, 0, 0));
  eof_ = true;
  direct_ = false;
  return endLexeme_;
}

int32_t SSYacc::TakeLookaheadSlow() {
  if (cache_.Count() > 0) {
    LookaheadIsLexeme();
    la_.lexeme = cache_.Get();
    FindDirect();
    return CheckLexeme(*la_.lexeme);
  }
  if (eof_) SSRaise(kSSErrReadPastEof);
  return TakeFromScanner();
}

void SSYacc::SetPreparedOnly(int32_t production, bool on) {
  if (production < 0 || static_cast<size_t>(production) >= productions_.size()) SSRaise(kSSErrInvalidIndex);
  productions_[static_cast<size_t>(production)].prepared = on;
  ForgetChains();
}

SSYaccStackElementRef SSYacc::CreateTreeElement() {
  SSYaccStackElementRef e = CreateStackElement();
  const int32_t length = reducing_->length;
  e->SetChildCount(length);
  for (int32_t k = 0; k < length; ++k) e->SetChild(ElementFromProduction(k), k);
  e->Symbol = reducing_->lhs;
  return e;
}

template <bool kPlain>
__attribute__((always_inline)) inline uint32_t SSYacc::DoShift(int32_t state) {
  if constexpr (kPlain) {
    // The element the base hook would make, kept in its parts.
    if (laPlain_) {
      stack_.PushToken(la_, state);
    } else {
      SSLexLexeme* l = la_.lexeme.get();
      stack_.PushPlain(l, state, l->Token());
    }
    if (current_.Kind == TCurrent::Made) SetCurrentMade(nullptr);
    current_.Kind = TCurrent::Placed;
  } else {
    SSYaccStackElementRef e = ShiftElement();
    if (!e) return kStopParse;
    e->SetLexeme(LookaheadLexeme());
    e->State = state;
    stack_.PushObject(e.get());
    SetCurrentMade(e.release());
  }
  state_ = state;
  const int32_t verdict = TakeLookahead();
  if (verdict == 1) return kStopParse;
  // Any other verdict skips the look-up: the shift stays the action.
  const uint32_t next = verdict == 0 ? NextAction(state_)
                                     : (static_cast<uint32_t>(SSYaccAction::Shift) << kSSYaccKindShift) |
                                           static_cast<uint32_t>(state);
  ++shifts_;
  return next;
}

template <bool kPlain>
__attribute__((always_inline)) inline uint32_t SSYacc::Reduced(SSYaccStackElementRef e, int32_t length,
                                                               const TProduction& p) {
  if (!e) {
    if (!answerCurrent_) return kStopParse;
    e = SSYaccStackElementRef(CurrentElement());
    if (!e) return kStopParse;
  }
  int32_t below;
  if constexpr (kPlain) {
    // The current element is not a kept one here: none needs making.
    if (current_.At) [[unlikely]] PendingTokenStays();
    PopKept(length);
    below = TopState();
  } else {
    PopMade(length);
    if (stack_.Empty()) SSRaise(kSSErrNoTop);
    below = stack_.TopSlot().object->State;
  }
  state_ = below;
  const int32_t target = GotoOf(p, below);
  if (target < 0) SSRaise(kSSErrParseFailed);
  e->State = target;
  if (e.get() == current_.Element) {
    // The action answered the current element: the stack takes the answer's
    // use and the current one stays, as a push and a replacement leave them.
    stack_.PushHeld(e.release());
  } else {
    stack_.PushObject(e.get());
    if constexpr (kPlain)
      SetCurrent(e.release());
    else
      SetCurrentMade(e.release());
  }
  state_ = target;
  return NextAction(target);
}

__attribute__((always_inline)) inline uint32_t SSYacc::PlainReduction(int32_t production, int32_t length,
                                                                      const TProduction& p) {
  // The left side's element holds the first right-side lexeme; it is made
  // only if the action asks for it. The current element is the last one
  // pushed, made or not.
  if (current_.Kind == TCurrent::Made) SetCurrentMade(nullptr);
  // No place below the right side: the stack is reduced whole.
  const size_t bytes = static_cast<size_t>(length) * sizeof(SSYaccSlotStack::TSlot);
  if (stack_.Bytes() <= bytes) [[unlikely]]
    return ReduceShallow(production, length, p.prepared);
  SSYaccSlotStack::TSlot* first = stack_.BytesBelowTop(bytes);
  if (p.prepared && length == 1 && !first->object) {
    // Nothing runs between the take of the pending element's use and its
    // drop, so neither is done: the place keeps its own (or its token).
    SSLexLexeme* lexeme = first->lexeme;
    return UnitReductions(first, lexeme, lexeme ? lexeme->Token() : first->text ? first->symbol : 0, production);
  }
  // A place's token stays in the place: the pending element takes a copy
  // of it instead of a use of a lexeme.
  SSLexLexeme* lexeme = nullptr;
  int32_t symbol = 0;
  if (!p.prepared) {
    if (length > 0) {
      PendFrom(*first, stack_.IndexOf(first));
    } else {
      PendNothing();
    }
    answerCurrent_ = false;
    SSYaccStackElementRef e = hooks_.reduce(this, production, length);
    // An element answered takes the general rest; the other rare answers
    // take it out of line, which keeps the usual one's registers free.
    if (e) [[unlikely]]
      return Reduced<true>(std::move(e), length, p);
    if (!answerCurrent_ || current_.Kind != TCurrent::Pending) [[unlikely]]
      return ReducedPlain(std::move(e), length, p);
    // The action may have moved the stack.
    if (stack_.Bytes() <= bytes) [[unlikely]]
      return ReducedPlain(std::move(e), length, p);
    first = stack_.BytesBelowTop(bytes);
    // A pending token is still the first place's token.
    lexeme = std::exchange(current_.Lexeme, nullptr);
    current_.At = 0;
    symbol = current_.Symbol;
  } else if (length > 0) {
    if (first->text) {
      symbol = first->symbol;
    } else if ((lexeme = stack_.LexemeOf(*first))) {
      lexeme->RefInc();
      symbol = lexeme->Token();
    }
  }
  // The left side stays in its parts, in the place of the first
  // right-side element. The pops drop what they dropped, in their order;
  // the pending lexeme's use goes to the place, so the first place's own
  // is the one dropped (never the last: the pending one remains).
  if (length > 0) {
    stack_.DropAbove(first);
    if (SSYaccStackElement* made = first->object) {
      first->object = nullptr;
      first->lexeme = lexeme;
      stack_.DropObject(made);
    } else if (lexeme) {
      lexeme->RefDec();
    }
  }
  return HandedUp(first, lexeme, symbol, length, p);
}

__attribute__((noinline)) uint32_t SSYacc::ReduceEmptyPlain(int32_t production, int32_t length, const TProduction& p) {
  return PlainReduction(production, length, p);
}

template <bool kPlain>
__attribute__((always_inline)) inline uint32_t SSYacc::DoReduce(uint32_t step) {
  // The length comes with the action, so the stack can be reached while the
  // production is read.
  const int32_t production = static_cast<int32_t>(step & kSSYaccProductionMask);
  const TProduction& p = productions_[production];
  const uint32_t stepLength = SSYaccStepLength(step);
  const int32_t length = stepLength == kSSYaccLongLength ? p.length : static_cast<int32_t>(stepLength);
  reducing_ = &p;
  if constexpr (kPlain) {
    // Empty right sides are rare: their reduction lies out of line, so the
    // usual one is laid out knowing its length is positive.
    if (length <= 0) [[unlikely]]
      return ReduceEmptyPlain(production, length, p);
    return PlainReduction(production, length, p);
  } else {
    SetCurrentMade(CreateStackElement().release());
    if (length > 0) current_.Element->SetLexeme(ElementFromProduction(0)->Lexeme());
    answerCurrent_ = p.prepared;
    return Reduced<false>(p.prepared ? SSYaccStackElementRef() : hooks_.reduce(this, production, length), length, p);
  }
}

__attribute__((always_inline)) inline uint32_t SSYacc::HandedUp(SSYaccSlotStack::TSlot* first, SSLexLexeme* lexeme,
                                                                int32_t symbol, int32_t length,
                                                                const TProduction& p) {
  const int32_t below = stack_.StateOf(first[-1]);
  const int32_t target = GotoOf(p, below);
  if (target < 0) [[unlikely]] {
    // As the pops leave it: the pending element holds the place's use.
    state_ = below;
    current_.Kind = TCurrent::Pending;
    current_.Lexeme = lexeme;
    current_.Text = nullptr;
    current_.Symbol = symbol;
    if (length > 0) {
      // A token the place kept goes to the pending element.
      if (!lexeme && first->text) {
        current_.At = static_cast<size_t>(first - &stack_.Slot(0)) + 1;
        PendingTokenStays();
      }
      stack_.Forget(first);
    }
    SSRaise(kSSErrParseFailed);
  }
  if (length > 0) {
    first->state = target;
    first->symbol = symbol;
  } else {
    stack_.PushHeldPlain(nullptr, target, 0);
  }
  // Current as the element of its place.
  current_.Kind = TCurrent::Placed;
  state_ = target;
  return NextAction(target);
}

__attribute__((always_inline)) inline uint32_t SSYacc::UnitReductions(SSYaccSlotStack::TSlot* first,
                                                                      SSLexLexeme* lexeme, int32_t symbol,
                                                                      int32_t production) {
  const int32_t below = stack_.StateOf(first[-1]);
  const int32_t token = LookaheadToken();
  TChain& c = chains_[ChainIndex(below, production, token)];
  if (c.below == below && c.production == production && c.token == token) {
    // What the reductions of the chain leave, the last one's figures too.
    first->state = c.state;
    first->symbol = symbol;
    current_.Kind = TCurrent::Placed;
    state_ = c.state;
    reducing_ = &productions_[static_cast<size_t>(c.last)];
    return c.action;
  }
  return UnitReductionsSlow(first, lexeme, symbol, production, below, token, c);
}

uint32_t SSYacc::UnitReductionsSlow(SSYaccSlotStack::TSlot* first, SSLexLexeme* lexeme, int32_t symbol,
                                    int32_t production, int32_t below, int32_t token, TChain& c) {
  // One reduction after the other, as the parse loop runs them: nothing
  // between them can see the parser.
  const TProduction* p = &productions_[static_cast<size_t>(production)];
  int32_t last = production;
  uint32_t action;
  for (;;) {
    action = HandedUp(first, lexeme, symbol, 1, *p);
    if (action >> kSSYaccKindShift != static_cast<uint32_t>(SSYaccAction::Reduce) || SSYaccStepLength(action) != 1)
      break;
    const int32_t next = static_cast<int32_t>(action & kSSYaccProductionMask);
    const TProduction& n = productions_[static_cast<size_t>(next)];
    if (!n.prepared) break;
    last = next;
    reducing_ = &n;
    p = &n;
  }
  c = TChain{below, production, token, state_, action, last};
  return action;
}

void SSYacc::ForgetChains() { chains_.assign(kChains, TChain{}); }

uint32_t SSYacc::ReduceShallow(int32_t production, int32_t length, bool prepared) {
  if (static_cast<size_t>(length) > stack_.Count()) SSRaise(kSSErrInvalidIndex);
  if (length > 0) {
    PendFrom(stack_.Count() - static_cast<size_t>(length));
  } else {
    PendNothing();
  }
  answerCurrent_ = prepared;
  return ReducedPlain(prepared ? SSYaccStackElementRef() : Reduce(production, length), length,
                      productions_[production]);
}

__attribute__((noinline)) uint32_t SSYacc::ReducedPlain(SSYaccStackElementRef e, int32_t length, const TProduction& p) {
  return Reduced<true>(std::move(e), length, p);
}

bool SSYacc::ResolveConflict() {
  const SSLexExpressionList& dfa = table_->Conflict(static_cast<int32_t>(arg_));
  cacheIndex_ = 0;
  int32_t ds = 0;
  int32_t token = LookaheadToken();
  for (;;) {
    int32_t next = dfa.Next(ds, token);
    if (next < 0) {
      error_ = true;
      return ConflictError(state_, *LookaheadLexeme(), conflictLookahead_.get());
    }
    ds = next;
    if (dfa.Flags(ds) & kSSLexFinal) break;
    SSLexLexemeRef following;
    if (cacheIndex_ < cache_.Count()) {
      following = SSLexLexemeRef(cache_.Item(cacheIndex_++));
    } else if (!eof_) {
      following = NextLexemeOf();
      if (!following) following = EndOfInput();
      cache_.Add(following);
      direct_ = false;
      ++cacheIndex_;
    }
    conflictLookahead_ = following;
    if (!following) {
      error_ = true;
      return ConflictError(state_, *LookaheadLexeme(), nullptr);
    }
    token = following->Token();
  }
  arg_ = static_cast<uint32_t>(dfa.Token(ds));
  kind_ = (dfa.Flags(ds) & kSSLexReduce) ? SSYaccAction::Reduce : SSYaccAction::Shift;
  return false;
}

void SSYacc::SyncErr() {
  SSSetOfLongint sync;
  for (size_t i = 0; i < stack_.Count(); ++i) {
    const SSYaccTable::TRow& row = table_->Row(stack_.StateOf(stack_.Slot(i)));
    if (row.flags & kSSYaccRowSyncMarked)
      for (uint32_t k = 0; k < row.actionCount; ++k)
        if (row.actions[k].word & kSSYaccSync) sync.Add(row.actions[k].symbol);
    if (row.flags & kSSYaccRowAllSync)
      for (uint32_t k = 0; k < row.actionCount; ++k) sync.Add(row.actions[k].symbol);
    if (row.error) {
      const SSYaccTable::TRow& target = table_->Row(static_cast<int32_t>(row.error->word & kSSYaccArgMask));
      for (uint32_t k = 0; k < target.actionCount; ++k) sync.Add(target.actions[k].symbol);
    }
  }
  if (sync.Count() == 0) SSRaise(kSSErrSyncNoToken);

  while (!sync.Contains(LookaheadToken()))
    if (TakeLookahead() != 0) SSRaise(kSSErrSyncEof);

  const int32_t token = LookaheadToken();
  for (;;) {
    const SSYaccTable::TRow& row = table_->Row(state_);
    if (row.error) {
      int32_t entered = static_cast<int32_t>(row.error->word & kSSYaccArgMask);
      LookupAction(entered, token);
      if (kind_ != SSYaccAction::Error) {
        state_ = entered;
        break;
      }
    }
    if (row.flags & (kSSYaccRowSyncMarked | kSSYaccRowAllSync)) {
      LookupAction(state_, token);
      if (kind_ != SSYaccAction::Error) return;
    }
    PopElements(1);
    state_ = TopState();
  }
  SSLexLexemeRef errorLexeme(new SSLexLexeme("error", -2, 0, 0));
  SSYaccStackElementRef e = CreateStackElement();
  e->SetLexeme(errorLexeme.get());
  e->State = state_;
  stack_.PushObject(e.get());
  SetCurrent(e.release());
}

void SSYacc::MakeAll() {
  if (current_.Kind != TCurrent::Made) MakeCurrent();
  for (size_t i = 0; i < stack_.Count(); ++i)
    if (!stack_.Slot(i).object) MakeElement(i);
}

bool SSYacc::Parse() {
  if (!table_) SSRaise(kSSErrYaccTableMissing);
  hooks_ = FindHooks();
  tokens_ = hooks_.Plain && hooks_.DirectNext;
  FindDirect();
  // A parse with hooks of its own after one without (a parser's class seen
  // while it was being made) finds only made elements.
  if (!hooks_.Plain) MakeAll();
  if (ReadLookahead() == 1) return true;
  return hooks_.Plain ? Run<true>(RecordedAction()) : Run<false>(RecordedAction());
}

template <bool kPlain>
bool SSYacc::Run(uint32_t action) {
  // The action in hand stays in a register.
  constexpr uint32_t kReduce = static_cast<uint32_t>(SSYaccAction::Reduce);
  constexpr uint32_t kShift = static_cast<uint32_t>(SSYaccAction::Shift);
  while (!abort_) {
    // Runs of reductions and of shifts each test their own next kind, which
    // the branch predictor learns apart.
    if (action >> kSSYaccKindShift == kReduce) {
      do action = DoReduce<kPlain>(action);
      while (action >> kSSYaccKindShift == kReduce && !abort_);
      continue;
    }
    if (action >> kSSYaccKindShift == kShift) {
      do action = DoShift<kPlain>(static_cast<int32_t>(action & kSSYaccArgMask));
      while (action >> kSSYaccKindShift == kShift && !abort_);
      continue;
    }
    if (action == kStopParse) return true;
    RecordAction(action);
    switch (action >> kSSYaccKindShift) {
      case static_cast<uint32_t>(SSYaccAction::Error):
        error_ = true;
        if (Error(state_, *LookaheadLexeme())) return true;
        // An Error that neither recovered nor stopped would repeat forever.
        if (kind_ == SSYaccAction::Error) return true;
        shifts_ = 0;
        action = RecordedAction();
        break;
      case static_cast<uint32_t>(SSYaccAction::Accept):
        result_ = SSYaccStackElementRef(CurrentElement());
        return error_;
      case static_cast<uint32_t>(SSYaccAction::Conflict):
        if (ResolveConflict()) return true;
        action = RecordedAction();
        break;
      default:
        SSRaise(kSSErrParseFailed);
    }
  }
  return true;
}

}  // namespace qv
