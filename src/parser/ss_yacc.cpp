#include "parser/ss_yacc.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "parser/parser_notices.h"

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

// --- parser -----------------------------------------------------------------

SSYacc::SSYacc(SSLex* lex, const SSYaccTable* table) { SSYacc::Create(lex, table); }

SSYacc::~SSYacc() = default;

void SSYacc::Create(SSLex* lex, const SSYaccTable* table) {
  if (!table) SSRaise(kSSErrYaccTableMissing);
  lex_ = lex;
  table_ = table;
  actions_ = table->ActionLookup();
  gotos_ = table->GotoLookup();
  productions_ = table->Productions();
  NewStack();
  DoCreate();
}

void SSYacc::NewStack() {
  stack_.Clear();
  SSYaccStackElementRef bottom = CreateStackElement();
  bottom->State = 0;
  stack_.Push(bottom.get());
}

void SSYacc::Reset() {
  if (!table_) SSRaise(kSSErrYaccTableMissing);
  state_ = 0;
  shifts_ = 0;
  error_ = abort_ = eof_ = false;
  cacheIndex_ = 0;
  endLexeme_.reset();
  lookahead_.reset();
  conflictLookahead_.reset();
  cache_.Clear();
  current_.reset();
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
  return endLexeme_;
}

int32_t SSYacc::TakeLookaheadSlow() {
  if (cache_.Count() > 0) {
    lookahead_ = cache_.Get();
    return CheckLexeme(*lookahead_);
  }
  if (eof_) SSRaise(kSSErrReadPastEof);
  lookahead_ = NextLexeme();
  if (!lookahead_) lookahead_ = EndOfInput();
  return 0;
}

SSYaccStackElementRef SSYacc::CreateTreeElement() {
  SSYaccStackElementRef e = CreateStackElement();
  e->SetChildCount(length_);
  for (int32_t k = 0; k < length_; ++k) e->SetChild(ElementFromProduction(k), k);
  e->Symbol = lhs_;
  return e;
}

__attribute__((always_inline)) inline uint32_t SSYacc::DoShift(int32_t state) {
  SSYaccStackElementRef e = ShiftElement();
  if (!e) return kStopParse;
  e->SetLexeme(lookahead_.get());
  e->State = state;
  stack_.Push(e.get());
  current_ = std::move(e);
  state_ = state;
  const int32_t verdict = TakeLookahead();
  if (verdict == 1) return kStopParse;
  // Any other verdict skips the look-up: the shift stays the action.
  const uint32_t next = verdict == 0 ? FindAction(state_, lookahead_->Token())
                                     : (static_cast<uint32_t>(SSYaccAction::Shift) << kSSYaccKindShift) |
                                           static_cast<uint32_t>(state);
  ++shifts_;
  return next;
}

__attribute__((always_inline)) inline uint32_t SSYacc::DoReduce(int32_t production) {
  const SSYaccTable::TEntry& p = productions_[production];
  const int32_t length = p.symbol, lhs = static_cast<int32_t>(p.word);
  production_ = production;
  length_ = length;
  lhs_ = lhs;
  // The left side's element, holding the first right-side lexeme, for the
  // grammar's action to fill and answer.
  current_ = CreateStackElement();
  if (length > 0) current_->SetLexeme(ElementFromProduction(0)->Lexeme());
  SSYaccStackElementRef e = Reduce(production, length);
  if (!e) return kStopParse;
  stack_.Pop(length);
  const int32_t below = stack_.Top()->State;
  state_ = below;
  const int32_t target = GotoTarget(below, lhs);
  if (target < 0) SSRaise(kSSErrParseFailed);
  e->State = target;
  stack_.Push(e.get());
  current_ = std::move(e);
  state_ = target;
  return FindAction(target, lookahead_->Token());
}

bool SSYacc::ResolveConflict() {
  const SSLexExpressionList& dfa = table_->Conflict(static_cast<int32_t>(arg_));
  cacheIndex_ = 0;
  int32_t ds = 0;
  int32_t token = lookahead_->Token();
  for (;;) {
    int32_t next = dfa.Next(ds, token);
    if (next < 0) {
      error_ = true;
      return ConflictError(state_, *lookahead_, conflictLookahead_.get());
    }
    ds = next;
    if (dfa.Flags(ds) & kSSLexFinal) break;
    SSLexLexemeRef following;
    if (cacheIndex_ < cache_.Count()) {
      following = SSLexLexemeRef(cache_.Item(cacheIndex_++));
    } else if (!eof_) {
      following = NextLexeme();
      if (!following) following = EndOfInput();
      cache_.Add(following);
      ++cacheIndex_;
    }
    conflictLookahead_ = following;
    if (!following) {
      error_ = true;
      return ConflictError(state_, *lookahead_, nullptr);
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
    const SSYaccTable::TRow& row = table_->Row(stack_.Item(i)->State);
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

  while (!sync.Contains(lookahead_->Token()))
    if (TakeLookahead() != 0) SSRaise(kSSErrSyncEof);

  const int32_t token = lookahead_->Token();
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
    stack_.Pop();
    state_ = stack_.Top()->State;
  }
  SSLexLexemeRef errorLexeme(new SSLexLexeme("error", -2, 0, 0));
  SSYaccStackElementRef e = CreateStackElement();
  e->SetLexeme(errorLexeme.get());
  e->State = state_;
  stack_.Push(e.get());
  current_ = std::move(e);
}

bool SSYacc::Parse() {
  if (!table_) SSRaise(kSSErrYaccTableMissing);
  if (ReadLookahead() == 1) return true;
  // The action in hand stays in a register.
  uint32_t action = RecordedAction();
  constexpr uint32_t kReduce = static_cast<uint32_t>(SSYaccAction::Reduce);
  constexpr uint32_t kShift = static_cast<uint32_t>(SSYaccAction::Shift);
  while (!abort_) {
    // Runs of reductions and of shifts each test their own next kind, which
    // the branch predictor learns apart.
    if (action >> kSSYaccKindShift == kReduce) {
      do action = DoReduce(static_cast<int32_t>(action & kSSYaccArgMask));
      while (action >> kSSYaccKindShift == kReduce && !abort_);
      continue;
    }
    if (action >> kSSYaccKindShift == kShift) {
      do action = DoShift(static_cast<int32_t>(action & kSSYaccArgMask));
      while (action >> kSSYaccKindShift == kShift && !abort_);
      continue;
    }
    if (action == kStopParse) return true;
    RecordAction(action);
    switch (action >> kSSYaccKindShift) {
      case static_cast<uint32_t>(SSYaccAction::Error):
        error_ = true;
        if (Error(state_, *lookahead_)) return true;
        // An Error that neither recovered nor stopped would repeat forever.
        if (kind_ == SSYaccAction::Error) return true;
        shifts_ = 0;
        action = RecordedAction();
        break;
      case static_cast<uint32_t>(SSYaccAction::Accept):
        result_ = current_;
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
