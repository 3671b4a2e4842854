#include "parser/ss_yacc.h"

#include <stdexcept>

#include "parser/parser_notices.h"

namespace qv {

// --- stack elements -------------------------------------------------------

SSYaccStackElement::~SSYaccStackElement() = default;

void SSYaccStackElement::NoUseLeft() { throw std::runtime_error("SSYaccStackElement.RefDec, Use = 0!!!"); }

void SSYaccStackElement::SetChildCount(int32_t n) { children_.assign(n > 0 ? static_cast<size_t>(n) : 0, nullptr); }

bool SSYaccStackElement::SetChild(SSYaccStackElement* child, int32_t index) {
  if (index < 0 || index >= ChildCount()) return false;
  children_[static_cast<size_t>(index)] = SSYaccStackElementRef(child);
  return true;
}

SSYaccStackElement* SSYaccStackElement::GetChild(int32_t index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// --- parser -----------------------------------------------------------------

SSYacc::SSYacc(SSLex* lex, const SSYaccTable* table) { SSYacc::Create(lex, table); }

SSYacc::~SSYacc() = default;

void SSYacc::Create(SSLex* lex, const SSYaccTable* table) {
  if (!table) SSRaise(kSSErrYaccTableMissing);
  lex_ = lex;
  table_ = table;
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

int32_t SSYacc::TakeLookahead() {
  if (cache_.Count() > 0) {
    lookahead_ = cache_.Get();
    return CheckLexeme(*lookahead_);
  }
  if (eof_) SSRaise(kSSErrReadPastEof);
  lookahead_ = NextLexeme();
  if (!lookahead_) lookahead_ = EndOfInput();
  return 0;
}

int32_t SSYacc::ReadLookahead() {
  int32_t verdict = TakeLookahead();
  if (verdict == 0) LookupAction(state_, lookahead_->Token());
  return verdict;
}

SSYaccStackElementRef SSYacc::CreateTreeElement() {
  SSYaccStackElementRef e = CreateStackElement();
  e->SetChildCount(length_);
  for (int32_t k = 0; k < length_; ++k) e->SetChild(ElementFromProduction(k), k);
  e->Symbol = lhs_;
  return e;
}

bool SSYacc::DoReduce() {
  production_ = static_cast<int32_t>(arg_);
  length_ = table_->ProductionLength(production_);
  lhs_ = table_->ProductionLhs(production_);
  // The left side's element, holding the first right-side lexeme, for the
  // grammar's action to fill and answer.
  current_ = CreateStackElement();
  if (length_ > 0) current_->SetLexeme(ElementFromProduction(0)->Lexeme());
  SSYaccStackElementRef e = Reduce(production_, length_);
  if (!e) return true;
  for (int32_t i = 0; i < length_; ++i) stack_.Pop();
  state_ = stack_.Top()->State;
  const int32_t target = table_->GotoTarget(state_, lhs_);
  if (target < 0) SSRaise(kSSErrParseFailed);
  e->State = target;
  stack_.Push(e.get());
  current_ = std::move(e);
  state_ = target;
  LookupAction(state_, lookahead_->Token());
  return false;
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
  while (!abort_) {
    switch (kind_) {
      case SSYaccAction::Shift: {
        SSYaccStackElementRef e = ShiftElement();
        if (!e) return true;
        e->SetLexeme(lookahead_.get());
        e->State = static_cast<int32_t>(arg_);
        stack_.Push(e.get());
        current_ = std::move(e);
        state_ = static_cast<int32_t>(arg_);
        if (ReadLookahead() == 1) return true;
        ++shifts_;
        break;
      }
      case SSYaccAction::Error:
        error_ = true;
        if (Error(state_, *lookahead_)) return true;
        // An Error that neither recovered nor stopped would repeat forever.
        if (kind_ == SSYaccAction::Error) return true;
        shifts_ = 0;
        break;
      case SSYaccAction::Reduce:
        if (DoReduce()) return true;
        break;
      case SSYaccAction::Accept:
        result_ = current_;
        return error_;
      case SSYaccAction::Conflict:
        if (ResolveConflict()) return true;
        break;
      default:
        SSRaise(kSSErrParseFailed);
    }
  }
  return true;
}

}  // namespace qv
