#include "parser/ss_lex_lexeme.h"

#include <stdexcept>

namespace qv {

namespace {

// Freed lexemes kept for reuse; trivially destructible, emptied at thread exit.
constexpr uint32_t kMaxKept = 256;
// A lexeme whose text grew past this gives its storage back.
constexpr size_t kMaxKeptText = 1024;
struct TKept {
  SSLexLexeme* items[kMaxKept];
  uint32_t count;
  bool armed, dead;
};
__attribute__((tls_model("initial-exec"))) constinit thread_local TKept kept{};

struct TKeptDrain {
  bool registered = false;
  ~TKeptDrain() {
    kept.dead = true;
    while (kept.count > 0) {
      SSLexLexeme* l = kept.items[--kept.count];
#if defined(__SANITIZE_ADDRESS__)
      ASAN_UNPOISON_MEMORY_REGION(l, sizeof(SSLexLexeme));
#endif
      delete l;
    }
  }
};
thread_local TKeptDrain keptDrain;

}  // namespace

SSLexLexemeRef SSLexLexeme::Make(std::string_view text, int32_t token, int32_t line, int32_t offset) {
  if (kept.count == 0) return SSLexLexemeRef(new SSLexLexeme(text, token, line, offset));
  SSLexLexeme* l = kept.items[--kept.count];
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(l, sizeof(SSLexLexeme));
#endif
  l->text_.assign(text);
  l->line_ = line;
  l->offset_ = offset;
  l->token_ = token;
  return SSLexLexemeRef(l);
}

void SSLexLexeme::SSDispose(SSLexLexeme* lexeme) noexcept {
  if (!kept.armed && !kept.dead) {
    kept.armed = true;
    keptDrain.registered = true;  // the first use registers the drain at thread exit
  }
  if (kept.dead || kept.count == kMaxKept || lexeme->text_.capacity() > kMaxKeptText) {
    delete lexeme;
    return;
  }
  kept.items[kept.count++] = lexeme;
#if defined(__SANITIZE_ADDRESS__)
  // A use after the last drop stays a fault the sanitizer reports.
  ASAN_POISON_MEMORY_REGION(lexeme, sizeof(SSLexLexeme));
#endif
}

void SSLexLexeme::NoUseLeft() { throw std::runtime_error("SSLexLexeme.RefDec, Use = 0!!!"); }

}  // namespace qv
