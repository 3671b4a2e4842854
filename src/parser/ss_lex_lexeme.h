// A lexeme: the text of one token with its position, shared by use count
// between the scanner's caller, the parser's stack and its look-ahead cache.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/ss_block_pool.h"
#include "parser/ss_ref.h"

namespace qv {

class SSLexLexeme;
using SSLexLexemeRef = SSRef<SSLexLexeme>;

// The scanner's lexemes show their text in the consumer's buffer until it is
// asked for: most lexemes (punctuation, skipped text) are never read. The
// consumer keeps a list of them and has each copy its text before the buffer
// moves or goes, so Text() always answers the scanned bytes.
class SSLexLexeme {
 public:
  SSLexLexeme(std::string_view text, int32_t token, int32_t line, int32_t offset)
      : text_(text), line_(line), offset_(offset), token_(token) {}
  // Copies take the text (and, as before, the use count) but not the view.
  SSLexLexeme(const SSLexLexeme& o)
      : text_(o.TextView()), use_(o.use_), line_(o.line_), offset_(o.offset_), token_(o.token_) {}
  SSLexLexeme& operator=(const SSLexLexeme& o) {
    if (this != &o) {
      SetText(o.TextView());
      use_ = o.use_;
      line_ = o.line_;
      offset_ = o.offset_;
      token_ = o.token_;
    }
    return *this;
  }
  ~SSLexLexeme() { Unlink(); }

  const std::string& Text() const {
    if (view_) CopyText();
    return text_;
  }
  // The text without copying it: valid while the lexeme's text is unchanged
  // and its scanner reads no further input (use Text() to keep it).
  std::string_view TextView() const { return view_ ? std::string_view(view_, viewSize_) : std::string_view(text_); }
  int32_t Line() const { return line_; }
  int32_t Offset() const { return offset_; }
  int32_t Length() const { return static_cast<int32_t>(view_ ? viewSize_ : text_.size()); }
  int32_t Token() const { return token_; }
  void SetToken(int32_t token) { token_ = token; }
  void SetText(std::string_view text) {
    std::string copy(text);
    Unlink();
    text_ = std::move(copy);
  }
  int32_t Use() const { return use_; }

  void RefInc() { ++use_; }
  // True when the last use is gone (the caller frees the lexeme); raises
  // when there was no use left to drop.
  bool RefDec() {
    if (use_ == 0) NoUseLeft();
    return --use_ == 0;
  }

  static void* operator new(size_t size) { return SSBlockPool::Allocate(size); }
  static void operator delete(void* p, size_t size) noexcept { SSBlockPool::Free(p, size); }

  // A lexeme like new SSLexLexeme(...) gives, made from a freed one when the
  // thread has one: its text keeps the storage it had.
  static SSLexLexemeRef Make(std::string_view text, int32_t token, int32_t line, int32_t offset);
  // The same, showing text (bytes of a consumer's buffer) until it is read;
  // the lexeme joins the consumer's list of viewers.
  static SSLexLexemeRef MakeView(std::string_view text, int32_t token, int32_t line, int32_t offset,
                                 SSLexLexeme** viewers) {
    // The old text stays behind the view, unread, keeping its storage.
    SSLexLexeme* l = Take(token, line, offset);
    l->view_ = text.data();
    l->viewSize_ = text.size();
    l->prev_ = viewers;
    l->next_ = *viewers;
    if (l->next_) l->next_->prev_ = &l->next_;
    *viewers = l;
    return SSLexLexemeRef(l);
  }
  // Has every lexeme of the list copy its text, and empties the list.
  static void CopyTexts(SSLexLexeme*& viewers) noexcept;
  // What SSRef calls when the last use is dropped.
  static void SSDispose(SSLexLexeme* lexeme) noexcept {
    TKept& k = kept_;
    if (lexeme->view_) {
      // Its text is the one it was taken with, already small enough.
      lexeme->UnlinkView();
      if (k.count >= k.limit) return DisposeSlow(lexeme);
    } else if (k.count >= k.limit || lexeme->text_.capacity() > kMaxKeptText) {
      return DisposeSlow(lexeme);
    }
    k.items[k.count++] = lexeme;
#if defined(__SANITIZE_ADDRESS__)
    // A use after the last drop stays a fault the sanitizer reports.
    ASAN_POISON_MEMORY_REGION(lexeme, sizeof(SSLexLexeme));
#endif
  }
  // Frees the thread's kept lexemes (at thread exit).
  static void DrainKept() noexcept;

 private:
  // Freed lexemes kept for reuse; trivially destructible, emptied at thread exit.
  static constexpr uint32_t kMaxKept = 256;
  // A lexeme whose text grew past this gives its storage back.
  static constexpr size_t kMaxKeptText = 1024;
  // limit is what may be kept: 0 until the drain is armed and after it ran.
  struct TKept {
    SSLexLexeme* items[kMaxKept];
    uint32_t count, limit;
    bool armed, dead;
  };
  __attribute__((tls_model("initial-exec"))) static constinit thread_local TKept kept_;

  [[noreturn]] static void NoUseLeft();
  // Arms the thread's drain, or frees the lexeme.
  static void DisposeSlow(SSLexLexeme* lexeme) noexcept;
  static SSLexLexeme* Take(int32_t token, int32_t line, int32_t offset) {
    TKept& k = kept_;
    if (k.count == 0) return new SSLexLexeme({}, token, line, offset);
    SSLexLexeme* l = k.items[--k.count];
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(l, sizeof(SSLexLexeme));
#endif
    l->line_ = line;
    l->offset_ = offset;
    l->token_ = token;
    return l;
  }
  void CopyText() const;
  void Unlink() const noexcept {
    if (view_) UnlinkView();
  }
  void UnlinkView() const noexcept {
    *prev_ = next_;
    if (next_) next_->prev_ = prev_;
    view_ = nullptr;
  }

  mutable std::string text_;
  // While the text is a view: its bytes and the links of the viewers' list.
  mutable const char* view_ = nullptr;
  mutable size_t viewSize_ = 0;
  mutable SSLexLexeme* next_ = nullptr;
  mutable SSLexLexeme** prev_ = nullptr;
  int32_t use_ = 0;
  int32_t line_;
  int32_t offset_;
  int32_t token_;
};

}  // namespace qv
