#include "parser/ss_lex.h"

namespace qv {

SSLex::SSLex(SSLexConsumer* consumer, const SSLexTable* table) { SSLex::Create(consumer, table); }

void SSLex::Create(SSLexConsumer* consumer, const SSLexTable* table) {
  if (!consumer || !table) SSRaise(kSSErrTableOrConsumerMissing);
  consumer_ = consumer;
  table_ = table;
  modes_.Clear();
  state_ = 0;
  PushMode(0);
}

void SSLex::PushMode(int32_t index) {
  if (!table_) SSRaise(kSSErrTableOrConsumerMissing);
  const SSLexExpressionList* l = &table_->GetList(index);
  modes_.Push(l);
  list_ = l;
}

void SSLex::PopMode() {
  modes_.Pop();
  list_ = modes_.Top();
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

SSLexLexemeRef SSLex::NextLexeme() {
  if (!consumer_ || !table_) SSRaise(kSSErrTableOrConsumerMissing);
  SSLexConsumer& c = *consumer_;
  for (;;) {
    const SSLexExpressionList& list = *list_;
    state_ = 0;
    int32_t state = 0, accepted = 0;
    bool readAny = false, fromStartOfInput = false;
    c.Match(list, state, accepted, readAny, fromStartOfInput);
    state_ = state;
    if (!readAny) return nullptr;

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
      SSLexLexemeRef lexeme = CreateLexeme(list.Token(accepted));
      c.StartAtAccept();
      if (!lexeme) continue;
      DoToken(*lexeme);
      return lexeme;
    }
    SSLexLexemeRef lexeme = InvalidToken();
    c.StartAtPosition();
    if (!lexeme) continue;
    DoToken(*lexeme);
    return lexeme;
  }
}

}  // namespace qv
