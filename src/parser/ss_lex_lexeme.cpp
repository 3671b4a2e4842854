/*
 * Handles the less common steps of a lexeme's life: filling and emptying the thread's store of
 * freed lexemes, and turning a viewed text into an owned one.
 */
#include "parser/ss_lex_lexeme.h"

#include <stdexcept>

namespace qv {

constinit thread_local SSLexLexeme::TKept SSLexLexeme::kept_{};

namespace {

struct TKeptDrain {
  bool registered = false;
  ~TKeptDrain() { SSLexLexeme::DrainKept(); }
};
thread_local TKeptDrain keptDrain;

}  // namespace

void SSLexLexeme::DrainKept() noexcept {
  // Set before the loop, so that a lexeme disposed of after the drain finds no room and is
  // deleted.
  kept_.dead = true;
  kept_.limit = 0;
  while (kept_.count > 0) {
    SSLexLexeme* l = kept_.items[--kept_.count];
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(l, sizeof(SSLexLexeme));
#endif
    delete l;
  }
}

void SSLexLexeme::DisposeSlow(SSLexLexeme* lexeme) noexcept {
  if (!kept_.armed && !kept_.dead) {
    kept_.armed = true;
    kept_.limit = kMaxKept;
    keptDrain.registered = true;  // the first use registers the drain at thread exit
    // The second try cannot loop: armed is now set, so a text over the size limit comes back once
    // and is deleted.
    return SSDispose(lexeme);
  }
  delete lexeme;
}

SSLexLexemeRef SSLexLexeme::Make(std::string_view text, int32_t token, int32_t line, int32_t offset) {
  SSLexLexeme* l = Take(token, line, offset);
  l->text_.assign(text);
  return SSLexLexemeRef(l);
}

void SSLexLexeme::CopyText() const {
  // Copied before unlinking: if the assignment throws, the lexeme is still a whole viewer in its
  // list.
  text_.assign(view_, viewSize_);
  Unlink();
}

void SSLexLexeme::CopyTexts(SSLexLexeme*& viewers) noexcept {
  while (SSLexLexeme* l = viewers) {
    // A copy that cannot be made leaves the text empty rather than dangling.
    try {
      l->text_.assign(l->view_, l->viewSize_);
    } catch (...) {
      l->text_.clear();
    }
    l->Unlink();
  }
}

void SSLexLexeme::NoUseLeft() { throw std::runtime_error("SSLexLexeme.RefDec, Use = 0!!!"); }

}  // namespace qv
