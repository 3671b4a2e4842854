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

template <bool kToken>
__attribute__((always_inline)) inline SSLex::TNext<kToken> SSLex::Next([[maybe_unused]] SSLexToken* t) {
  if (const std::type_info* type = &typeid(*this); type != plainFor_) [[unlikely]] {
    if (!consumer_ || !table_) SSRaise(kSSErrTableOrConsumerMissing);
    if (type != hooksFor_) FindPlainHooks(type);
    if (hooks_ != kPlainAll) return NextGeneral<kToken>(t);
    // A consumer and a table once given stay given.
    plainFor_ = type;
  }
  using L = SSLexExpressionList;
  using namespace ss_lex_detail;
  SSLexConsumer& c = *consumer_;
  // Matches that end inside the buffer, after the start of input, in a list
  // with the step table: the general path's steps with the marks in
  // registers. Anything else (more input needed, the end, a list without
  // the table) starts that match again on the general path.
  for (;;) {
    const int32_t* const step = fast_.step;
    if (!step || c.pending_) [[unlikely]]
      return NextGeneral<kToken>(t);
    const uint16_t* const classOf = fast_.classOf;
    const unsigned char* const data = reinterpret_cast<const unsigned char*>(c.buf_.data());
    const unsigned char* const e = data + c.end_;
    const unsigned char* p = data + c.pos_;
    const unsigned char* accept = p;
    const unsigned char* context = p;
    uint32_t row = 0, acceptRow = 0;
    if (p == e) [[unlikely]]
      return NextGeneral<kToken>(t);
    // State 0's step straight from the byte: one load less before the match
    // can go on.
    int32_t x = fast_.first[*p];
    ++p;
    for (;;) {
      if (x < 0) break;
      row = static_cast<uint32_t>(x & L::kStepRow);
      if (x & L::kStepFinal) {
        accept = p;
        acceptRow = row;
      }
      if (x & (L::kStepContext | L::kStepRun | L::kStepStop)) {
        if (x & L::kStepContext) context = p;
        if (x & L::kStepRun) {
          // The kind of run is in the step: the branch need not wait for
          // the run's record.
          const L::TRun& r = fast_.runs[row >> fast_.shift];
          if (x & L::kStepMap) {
            const uint8_t* stay = fast_.stays + r.stay;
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
            return NextGeneral<kToken>(t);
          ++p;
          break;
        }
      }
      if (p == e) [[unlikely]]
        return NextGeneral<kToken>(t);
      x = step[row + classOf[*p + 1]];
      ++p;
    }
    const uint32_t shift = fast_.shift;
    state_ = static_cast<int32_t>(row >> shift);
    const L::TInfo& info = fast_.info[acceptRow >> shift];
    const uint32_t flags = info.flags;
    // The usual token (accepted, kept, no trailing context, not at a line
    // start) does not wait for its flags to know where it ends.
    if ((flags & (kSSLexFinal | kSSLexIgnore | kSSLexStartOfLine | kSSLexTrailingContext)) != kSSLexFinal)
        [[unlikely]] {
      if (flags & kSSLexTrailingContext) accept = context;
    }
    const size_t acceptAt = static_cast<size_t>(accept - data);
    c.pos_ = static_cast<size_t>(p - data);
    c.accept_ = acceptAt;
    c.context_ = static_cast<size_t>(context - data);
    if (flags & kSSLexIgnore) {
      c.StartAtAccept();
      ModeAction(flags, info.list);
      continue;
    }
    if (flags & kSSLexFinal) {
      ModeAction(flags, info.list);
      if (flags & kSSLexStartOfLine) [[unlikely]]
        c.DropFirstChar();
      if constexpr (kToken) {
        if (!OnToken) [[likely]] {
          return HandedPlain(*t, info.token, acceptAt);
        }
      }
      SSLexLexemeRef lexeme = SSLexLexeme::MakeView(c.AcceptedText(), info.token, c.StartLine(),
                                                    c.StartOffset(), c.Viewers());
      c.StartAtAccept();
      if (OnToken) OnToken(*lexeme);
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

template <bool kToken>
SSLex::TNext<kToken> SSLex::NextGeneral([[maybe_unused]] SSLexToken* t) {
  SSLexConsumer& c = *consumer_;
  for (;;) {
    const SSLexExpressionList& list = *list_;
    state_ = 0;
    int32_t state = 0, accepted = 0;
    bool readAny = false, fromStartOfInput = false;
    c.Match(list, fast_, state, accepted, readAny, fromStartOfInput);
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

bool SSLex::NextToken(SSLexToken& t) { return Next<true>(&t); }

}  // namespace qv
