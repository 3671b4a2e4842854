#include "parser/ss_lex.h"

// The address a bound hook resolves to tells whether the class overrides it
// (GCC's extension; other compilers read the virtual table, ss_hooks.h).
#include "parser/ss_hooks.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#define QV_SSLEX_BOUND_HOOKS 1
#endif

namespace qv {

namespace {

// A scanner that overrides no hook: where its hooks resolve to is the base's.
class TPlainLex final : public SSLex {
 public:
  std::string TokenName(int32_t) override { return {}; }
};

}  // namespace

void SSLex::FindPlainHooks(const std::type_info* type) {
  uint8_t hooks = kHooksKnown;
  static TPlainLex plain;
#if defined(QV_SSLEX_BOUND_HOOKS)
  using TCreate = SSLexLexemeRef (*)(SSLex*, int32_t);
  using TDoToken = void (*)(SSLex*, SSLexLexeme&);
  if ((TCreate)(this->*(&SSLex::CreateLexeme)) == (TCreate)(plain.*(&SSLex::CreateLexeme))) hooks |= kPlainCreate;
  if ((TDoToken)(this->*(&SSLex::DoToken)) == (TDoToken)(plain.*(&SSLex::DoToken))) hooks |= kPlainDoToken;
#else
  if (SSSameHook<SSLex>(this, &plain, &SSLex::CreateLexeme)) hooks |= kPlainCreate;
  if (SSSameHook<SSLex>(this, &plain, &SSLex::DoToken)) hooks |= kPlainDoToken;
#endif
  hooks_ = hooks;
  hooksFor_ = type;
}

SSLex::SSLex(SSLexConsumer* consumer, const SSLexTable* table) { SSLex::Create(consumer, table); }

void SSLex::Create(SSLexConsumer* consumer, const SSLexTable* table) {
  if (!consumer || !table) SSRaise(kSSErrTableOrConsumerMissing);
  consumer_ = consumer;
  table_ = table;
  plainFor_ = nullptr;
  modes_.Clear();
  state_ = 0;
  PushMode(0);
}

void SSLex::SwitchMode(int32_t index) {
  modes_.Pop();
  PushMode(index);
}

void SSLex::ChangeMode(uint32_t flags, int32_t index) {
  if ((flags & kSSLexPop) && (flags & kSSLexPush)) SwitchMode(index);
  else if (flags & kSSLexPop) PopMode();
  else if (flags & kSSLexPush) PushMode(index);
}

void SSLex::DoToken(SSLexLexeme& lexeme) {
  if (OnToken) OnToken(lexeme);
}

SSLexLexemeRef SSLex::InvalidToken() {
  SSLexLexemeRef l(new SSLexLexeme(consumer_->ScannedText(), 0, consumer_->StartLine(), consumer_->StartOffset()));
  SSRaise(kSSErrInvalidToken, l->Line(), l->Offset(), l->Text());
}

SSLexLexemeRef SSLex::CreateLexeme(int32_t token) {
  return SSLexLexeme::MakeView(consumer_->AcceptedText(), token, consumer_->StartLine(), consumer_->StartOffset(),
                               consumer_->Viewers());
}

bool SSLex::Handed(SSLexToken& t, SSLexLexemeRef lexeme) {
  if (!lexeme) {
    t.lexeme.reset();
    return false;
  }
  t.Set(lexeme->TextView(), lexeme->Token(), lexeme->Line(), lexeme->Offset());
  t.lexeme = std::move(lexeme);
  return true;
}

namespace {
// A member read again from memory: the value read before need not be kept
// in a register across the match.
template <class T>
inline T Reread(T const& v) {
  return *static_cast<const volatile T*>(&v);
}
}  // namespace

// Matches that end inside the buffer, after the start of input, in a list
// with the step table: the general path's steps with the marks in
// registers. Anything else (more input needed, the end, a list without the
// table) answers kFoundNothing, and that match starts again on the general
// path. This loop keeps every mark: NextMarked takes with it the matches
// the lean loop below leaves (nothing is written before a match ends).
template <>
__attribute__((always_inline)) inline SSLex::TFound SSLex::QuickMatch<true>(TQuick& m) {
  using L = SSLexExpressionList;
  using namespace ss_lex_detail;
  SSLexConsumer& c = *consumer_;
  const L::TFast& f = *fast_;
  const unsigned char* const data = reinterpret_cast<const unsigned char*>(c.buf_.data());
  const unsigned char* const e = data + c.end_;
  const unsigned char* p = data + c.pos_;
  const unsigned char* accept = p;
  const unsigned char* context = p;
  uint32_t row = 0, acceptRow = 0;
  if (p == e) [[unlikely]]
    return kFoundNothing;
  // State 0's step straight from the byte: one load less before the match
  // can go on. A list without the step table has no such step either.
  const int32_t* const first = f.first;
  int32_t x = first[*p];
  ++p;
  if (x >= 0) [[likely]] {
    // The class and step tables follow: one base for the three.
    const int32_t* const step = first + L::kStepAt;
    const int32_t* const classOf = first + L::kClassAt;
    for (;;) {
      row = static_cast<uint32_t>(x & L::kStepRow);
      if (x & L::kStepFinal) {
        accept = p;
        acceptRow = row;
      }
      if (x & (L::kStepContext | L::kStepRun | L::kStepStop)) {
        if (x & L::kStepContext) context = p;
        if (x & L::kStepRun) {
          // The kind of run is in the step: the branch need not wait for the
          // run's record.
          const L::TRun& r = f.runs[row >> f.shift];
          if (x & L::kStepMap) {
            const uint8_t* stay = f.stays + r.stay;
            // Many of these (blanks, short names) end at once.
            if (p != e && stay[*p]) p = SkipStay(p, e, stay);
          } else {
            p = SkipRun(p, e, r);
          }
          if (x & L::kStepFinal) accept = p;
          if (x & L::kStepContext) context = p;
        }
        // The next byte has no transition: it is read without its step.
        if (x & L::kStepStop) {
          if (p == e) [[unlikely]]
            return kFoundNothing;
          ++p;
          break;
        }
      }
      if (p == e) [[unlikely]]
        return kFoundNothing;
      x = step[row + classOf[*p + 1]];
      ++p;
      if (x < 0) break;
    }
  } else if (!f.step) [[unlikely]] {
    return kFoundNothing;
  }
  const uint32_t shift = f.shift;
  state_ = static_cast<int32_t>(row >> shift);
  m.info = &f.info[acceptRow >> shift];
  m.pos = static_cast<size_t>(p - data);
  m.accept = static_cast<size_t>(accept - data);
  m.context = static_cast<size_t>(context - data);
  return kFoundMatch;
}

// The usual match, with fewer live values: no mark is kept on the way. A
// match that ends in a final state accepted it there, one byte before the
// position (the byte without a step is read); the context mark, without a
// context state, stays where the match begins and is written now. A match
// that meets a context state or ends where it must go back to an earlier
// final state (or to none) answers kFoundMark: NextMarked takes it again
// with the loop above.
__attribute__((always_inline)) inline SSLex::TFound SSLex::LeanMatch(int32_t& entry, size_t& pos) {
  using L = SSLexExpressionList;
  using namespace ss_lex_detail;
  const unsigned char* e;
  const unsigned char* p;
  const int32_t* first;
  {
    SSLexConsumer& c = *consumer_;
    const unsigned char* const data = reinterpret_cast<const unsigned char*>(c.buf_.data());
    e = data + c.end_;
    p = data + c.pos_;
    if (p == e) [[unlikely]]
      return kFoundNothing;
    c.context_ = c.pos_;
    first = fast_->first;
  }
  int32_t x = first[*p];
  ++p;
  // No step from state 0 (or no step table): the other loop tells which.
  if (x < 0) [[unlikely]]
    return kFoundMark;
  const int32_t* const step = first + L::kStepAt;
  const int32_t* const classOf = first + L::kClassAt;
  for (;;) {
    if (x & (L::kStepContext | L::kStepRun | L::kStepStop)) {
      if (x & L::kStepContext) [[unlikely]]
        return kFoundMark;
      if (x & L::kStepRun) {
        // The tables are read again here rather than kept across the match.
        const L::TFast& f = *Reread(fast_);
        const L::TRun& r = f.runs[static_cast<uint32_t>(x & L::kStepRow) >> f.shift];
        // The kind of run from its record, so that no flag of the step is
        // kept across it either.
        const auto Skip = [&] { p = SkipAny(p, e, r, f.stays); };
        // Told before the run, so that nothing is kept across it.
        if (!(x & L::kStepStop)) {
          Skip();
          goto step;
        }
        Skip();
      }
      // A stop: the next byte has no transition.
      if (p == e) [[unlikely]]
        return kFoundNothing;
      ++p;
      break;
    }
  step:
    if (p == e) [[unlikely]]
      return kFoundNothing;
    const int32_t y = step[static_cast<uint32_t>(x & L::kStepRow) + static_cast<uint32_t>(classOf[*p + 1])];
    ++p;
    if (y < 0) break;
    x = y;
  }
  if (!(x & L::kStepFinal)) [[unlikely]]
    return kFoundMark;
  entry = x;
  pos = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(Reread(consumer_)->buf_.data()));
  return kFoundMatch;
}

// The state a lean match ended in is the accepted one.
__attribute__((always_inline)) inline const SSLexExpressionList::TInfo* SSLex::Accepted(int32_t entry) {
  const SSLexExpressionList::TFast& f = *fast_;
  const int32_t state = static_cast<int32_t>(static_cast<uint32_t>(entry & SSLexExpressionList::kStepRow) >> f.shift);
  state_ = state;
  return &f.info[state];
}

template <>
__attribute__((always_inline)) inline SSLex::TFound SSLex::QuickMatch<false>(TQuick& m) {
  int32_t entry;
  const TFound found = LeanMatch(entry, m.pos);
  if (found == kFoundMatch) [[likely]] {
    m.info = Accepted(entry);
    m.accept = m.pos - 1;
  }
  return found;
}

template <bool kToken>
__attribute__((noinline)) SSLex::TNext<kToken> SSLex::NextMarked([[maybe_unused]] SSLexToken* t) {
  TQuick m;
  if (QuickMatch<true>(m) != kFoundMatch) return NextGeneral<kToken>(t);
  return Complete<kToken>(t, m);
}

// A quick match handed out as a token: its context mark is written by the
// match.
__attribute__((always_inline)) inline bool SSLex::HandedQuick(SSLexToken& t, const SSLexExpressionList::TInfo& info,
                                                            size_t accept) {
  SSLexConsumer& c = *consumer_;
  c.accept_ = accept;
  t.Set({c.buf_.data() + c.start_, accept - c.start_}, info.token, c.StartLine(), c.StartOffset());
  c.MoveStartPlainly(accept);
  return true;
}

template <bool kToken>
__attribute__((always_inline)) inline SSLex::TNext<kToken> SSLex::Next([[maybe_unused]] SSLexToken* t) {
  if (&typeid(*this) != plainFor_) [[unlikely]]
    return Start<kToken>(t);
  return NextPlain<kToken>(t);
}

template <bool kToken>
__attribute__((always_inline)) inline SSLex::TNext<kToken> SSLex::NextPlain([[maybe_unused]] SSLexToken* t) {
  for (;;) {
    TQuick m;
    if (const TFound found = QuickMatch<false>(m); found != kFoundMatch) [[unlikely]]
      return found == kFoundMark ? NextMarked<kToken>(t) : NextGeneral<kToken>(t);
    if constexpr (kToken) {
      // The usual token or skipped text, finished here without a call: a
      // plain mode change, no line feed passed, no lexeme to make or drop.
      SSLexConsumer& c = *consumer_;
      using L = SSLexExpressionList;
      const uint32_t quick = m.info->quick;
      // The commonest of all, a token and no mode change: one test.
      if (quick == L::kQuickToken && c.MovesPlainlyOnward(m.accept) && !OnToken && !t->lexeme) [[likely]]
        return HandedQuick(*t, *m.info, m.accept);
      const bool skip = quick & L::kQuickSkip;
      if ((quick & (L::kQuickToken | L::kQuickSkip)) && c.MovesPlainlyOnward(m.accept) &&
          (skip || (!OnToken && !t->lexeme))) [[likely]] {
        if (quick & L::kQuickPush) {
          if (modes_.Full()) [[unlikely]]
            return Finish<kToken>(t, m.info, m.pos, m.accept);
          const SSLexExpressionList* l = m.info->push;
          modes_.PushInRoom(l);
          SetList(l);
        } else if (quick & L::kQuickPop) {
          if (modes_.Count() <= 1) [[unlikely]]
            return Finish<kToken>(t, m.info, m.pos, m.accept);
          modes_.Drop();
          SetList(modes_.Item(modes_.Count() - 1));
        } else if (quick & L::kQuickOther) [[unlikely]] {
          return Finish<kToken>(t, m.info, m.pos, m.accept);
        }
        if (skip) {
          c.accept_ = m.accept;
          c.MoveStartPlainly(m.accept);
          continue;
        }
        return HandedQuick(*t, *m.info, m.accept);
      }
    }
    // NextLexeme makes a lexeme anyway: the rest inline.
    if constexpr (!kToken) {
      m.context = consumer_->context_;
      return Complete<kToken>(t, m);
    }
    else return Finish<kToken>(t, m.info, m.pos, m.accept);
  }
}

template <bool kToken>
__attribute__((noinline)) SSLex::TNext<kToken> SSLex::Start([[maybe_unused]] SSLexToken* t) {
  const std::type_info* type = &typeid(*this);
  if (!consumer_ || !table_) SSRaise(kSSErrTableOrConsumerMissing);
  if (type != hooksFor_) FindPlainHooks(type);
  // The start of input's pseudo character is read on the general path.
  if (hooks_ != kPlainAll || consumer_->pending_) return NextGeneral<kToken>(t);
  // A consumer and a table once given stay given; Create forgets the class.
  plainFor_ = type;
  if constexpr (kToken) return NextToken(*t);
  else return NextLexeme();
}

template <bool kToken>
__attribute__((noinline)) SSLex::TNext<kToken> SSLex::Finish(SSLexToken* t, const SSLexExpressionList::TInfo* info,
                                                             size_t pos, size_t accept) {
  return Complete<kToken>(t, {info, pos, accept, consumer_->context_});
}

template <bool kToken>
__attribute__((always_inline)) inline SSLex::TNext<kToken> SSLex::Complete([[maybe_unused]] SSLexToken* t, TQuick m) {
  SSLexConsumer& c = *consumer_;
  for (;;) {
    const uint32_t flags = m.info->flags;
    if (flags & kSSLexTrailingContext) m.accept = m.context;
    c.pos_ = m.pos;
    c.accept_ = m.accept;
    c.context_ = m.context;
    for (;;) {
      if (flags & kSSLexIgnore) {
        c.StartAtAccept();
        ModeAction(flags, m.info->list);
        break;
      }
      if (flags & kSSLexFinal) {
        ModeAction(flags, m.info->list);
        if (flags & kSSLexStartOfLine) c.DropFirstChar();
        if constexpr (kToken) {
          if (!OnToken) [[likely]] {
            return HandedPlain(*t, m.info->token, m.accept);
          }
        }
        SSLexLexemeRef lexeme = SSLexLexeme::MakeView(c.AcceptedText(), m.info->token, c.StartLine(),
                                                      c.StartOffset(), c.Viewers());
        c.StartAtAccept();
        if (OnToken) OnToken(*lexeme);
        if constexpr (kToken) return Handed(*t, std::move(lexeme));
        else return lexeme;
      }
      SSLexLexemeRef lexeme = InvalidToken();
      c.StartAtPosition();
      if (!lexeme) break;
      DoToken(*lexeme);
      if constexpr (kToken) return Handed(*t, std::move(lexeme));
      else return lexeme;
    }
    // Skipped: the next match, here, so that skipping never nests calls.
    if (const TFound found = QuickMatch<false>(m); found != kFoundMatch)
      return found == kFoundMark ? NextMarked<kToken>(t) : NextGeneral<kToken>(t);
    m.context = c.context_;
  }
}

template <bool kToken>
SSLex::TNext<kToken> SSLex::NextGeneral([[maybe_unused]] SSLexToken* t) {
  SSLexConsumer& c = *consumer_;
  for (;;) {
    const SSLexExpressionList& list = *list_;
    state_ = 0;
    int32_t state = 0, accepted = 0;
    bool readAny = false, fromStartOfInput = false;
    c.Match(list, *fast_, state, accepted, readAny, fromStartOfInput);
    state_ = state;
    if (!readAny) {
      if constexpr (kToken) return Handed(*t, nullptr);
      else return nullptr;
    }

    const uint32_t flags = list.Flags(accepted);
    if (flags & kSSLexTrailingContext) c.AcceptAtContext();
    if (flags & kSSLexIgnore) {
      c.StartAtAccept();
      ModeAction(flags, list.ListIndex(accepted));
      continue;
    }
    if (flags & kSSLexFinal) {
      ModeAction(flags, list.ListIndex(accepted));
      // A start-of-line match begins with the line feed before it, unless it
      // began at the start of input; the line feed is not part of the lexeme.
      if ((flags & kSSLexStartOfLine) && !fromStartOfInput) c.DropFirstChar();
      if constexpr (kToken) {
        if (hooks_ == kPlainAll && !OnToken) {
          return HandedPlain(*t, list.Token(accepted), c.accept_);
        }
      }
      SSLexLexemeRef lexeme;
      if (hooks_ & kPlainCreate) {
        lexeme = SSLexLexeme::MakeView(c.AcceptedText(), list.Token(accepted), c.StartLine(), c.StartOffset(),
                                       c.Viewers());
      } else {
        lexeme = CreateLexeme(list.Token(accepted));
      }
      c.StartAtAccept();
      if (!lexeme) continue;
      if (!(hooks_ & kPlainDoToken)) DoToken(*lexeme);
      else if (OnToken) OnToken(*lexeme);
      if constexpr (kToken) return Handed(*t, std::move(lexeme));
      else return lexeme;
    }
    SSLexLexemeRef lexeme = InvalidToken();
    c.StartAtPosition();
    if (!lexeme) continue;
    DoToken(*lexeme);
    if constexpr (kToken) return Handed(*t, std::move(lexeme));
    else return lexeme;
  }
}

SSLexLexemeRef SSLex::NextLexeme() { return Next<false>(nullptr); }

// After skipped text: the loop of NextLexeme's kind, which loops over
// skipped text itself.
__attribute__((noinline)) bool SSLex::NextAfterSkip(SSLexToken& t) { return NextPlain<true>(&t); }

// What a lean match found, finished: out of line, so that the match itself
// needs no saved registers (every way on is a tail call).
__attribute__((noinline)) bool SSLex::TokenFound(SSLexToken& t, int32_t entry, size_t pos) {
  using L = SSLexExpressionList;
  const L::TInfo* const info = Accepted(entry);
  const size_t accept = pos - 1;
  SSLexConsumer& c = *consumer_;
  const uint32_t quick = info->quick;
  // The commonest of all, a token and no mode change: one test.
  if (quick == L::kQuickToken && c.MovesPlainlyOnward(accept) && !OnToken && !t.lexeme) [[likely]]
    return HandedQuick(t, *info, accept);
  const bool skip = quick & L::kQuickSkip;
  if (!(quick & (L::kQuickToken | L::kQuickSkip)) || !c.MovesPlainlyOnward(accept) ||
      (!skip && (OnToken || t.lexeme))) [[unlikely]]
    return Finish<true>(&t, info, pos, accept);
  if (quick & L::kQuickPush) {
    if (modes_.Full()) [[unlikely]]
      return Finish<true>(&t, info, pos, accept);
    modes_.PushInRoom(info->push);
    SetList(info->push);
  } else if (quick & L::kQuickPop) {
    if (modes_.Count() <= 1) [[unlikely]]
      return Finish<true>(&t, info, pos, accept);
    modes_.Drop();
    SetList(modes_.Item(modes_.Count() - 1));
  } else if (quick & L::kQuickOther) [[unlikely]] {
    return Finish<true>(&t, info, pos, accept);
  }
  if (skip) {
    c.accept_ = accept;
    c.MoveStartPlainly(accept);
    return NextAfterSkip(t);
  }
  return HandedQuick(t, *info, accept);
}

bool SSLex::NextToken(SSLexToken& t) {
  if (&typeid(*this) != plainFor_) [[unlikely]]
    return Start<true>(&t);
  int32_t entry;
  size_t pos;
  if (const TFound found = LeanMatch(entry, pos); found != kFoundMatch) [[unlikely]]
    return found == kFoundMark ? NextMarked<true>(&t) : NextGeneral<true>(&t);
  return TokenFound(t, entry, pos);
}

}  // namespace qv
