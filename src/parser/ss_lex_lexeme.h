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

class SSLexLexeme {
 public:
  SSLexLexeme(std::string_view text, int32_t token, int32_t line, int32_t offset)
      : text_(text), line_(line), offset_(offset), token_(token) {}

  const std::string& Text() const { return text_; }
  int32_t Line() const { return line_; }
  int32_t Offset() const { return offset_; }
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }
  int32_t Token() const { return token_; }
  void SetToken(int32_t token) { token_ = token; }
  void SetText(std::string_view text) { text_ = text; }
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
  // What SSRef calls when the last use is dropped.
  static void SSDispose(SSLexLexeme* lexeme) noexcept;

 private:
  [[noreturn]] static void NoUseLeft();
  std::string text_;
  int32_t use_ = 0;
  int32_t line_;
  int32_t offset_;
  int32_t token_;
};

}  // namespace qv
