// Consumers: the scanner's source of bytes (a string or a file), keeping the
// start of the current lexeme, the read position and the accept and context
// marks with their line and column counts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "parser/ss_lex_table.h"

namespace qv {

class SSLexConsumer {
 public:
  // What NextChar answers at the end of input.
  static constexpr int32_t kNoChar = -2;
  // The pseudo character delivered once, before the first byte.
  static constexpr int32_t kStartOfInput = -1;

  virtual ~SSLexConsumer() = default;
  SSLexConsumer(const SSLexConsumer&) = delete;
  SSLexConsumer& operator=(const SSLexConsumer&) = delete;

  bool Strip() const { return strip_; }
  bool AtEnd() const { return eof_; }

  // The next character (the pseudo character, then bytes 0..255), kNoChar at
  // the end of input.
  int32_t NextChar() {
    if (pending_) {
      pending_ = false;
      return kStartOfInput;
    }
    if (pos_.index >= end_ && (eof_ || !More())) return kNoChar;
    unsigned char b = static_cast<unsigned char>(buf_[pos_.index++]);
    if (b == '\n') {
      ++pos_.lines;
      pos_.column = 1;
    } else {
      ++pos_.column;
    }
    return b;
  }

  // A place in the buffer: index, lines advanced since the lexeme start, column.
  struct TMark {
    size_t index = 0;
    int32_t lines = 0;
    int32_t column = 0;
  };

  void MarkAccept() { accept_ = pos_; }
  void MarkContext() { context_ = pos_; }
  void AcceptAtContext() { accept_ = context_; }
  // The lexeme start and the position move to the accept mark.
  void StartAtAccept() { MoveStart(accept_); }
  // The lexeme start moves to the position (skipping what was read).
  void StartAtPosition() { MoveStart(pos_); }
  // Drops the line feed that begins a start-of-line match.
  void DropFirstChar() {
    ++start_;
    ++startLine_;
    --accept_.lines;
    --context_.lines;
    startOffset_ = 1;
  }
  void BeginMatch() { accept_ = context_ = pos_; }

  struct TMatch {
    int32_t state = 0;     // the last state reached
    int32_t accepted = 0;  // the last final state passed, 0 for none
    bool readAny = false, fromStartOfInput = false;
  };
  // Runs the automaton from state 0 while it has transitions, reading as
  // NextChar does and marking as the scanner would; the character without a
  // transition stays read. The loop keeps the position in locals.
  TMatch Match(const SSLexExpressionList& list);

  std::string_view AcceptedText() const { return {buf_.data() + start_, accept_.index - start_}; }
  std::string_view ScannedText() const { return {buf_.data() + start_, pos_.index - start_}; }
  int32_t StartLine() const { return startLine_; }
  int32_t StartOffset() const { return startOffset_; }

 protected:
  explicit SSLexConsumer(bool strip) : strip_(strip) {}
  // Asks for more input at the end of the valid data; answers the bytes added.
  virtual size_t Refill() { return 0; }
  // Drops carriage returns and Ctrl-Z from [from, end_) and answers the count kept.
  size_t StripRange(size_t from, size_t count);

  std::string buf_;  // its size is the capacity
  size_t growBy_ = 0;
  size_t start_ = 0;
  int32_t startLine_ = 1;
  int32_t startOffset_ = 1;
  TMark pos_, accept_, context_;
  size_t end_ = 0;

 private:
  static TMatch Matched(TMatch m, int32_t state, int32_t accepted) {
    m.state = state;
    m.accepted = accepted;
    return m;
  }
  bool More() {
    size_t added = Refill();
    if (added == 0) eof_ = true;
    return added != 0;
  }
  void MoveStart(TMark to) {
    start_ = to.index;
    startLine_ += to.lines;
    startOffset_ = to.column;
    pos_ = {to.index, 0, to.column};
  }

  bool pending_ = true;
  bool eof_ = false;
  bool strip_;
};

// Reads a text held in memory. With strip, carriage returns and Ctrl-Z are
// dropped from it first.
class SSLexStringConsumer : public SSLexConsumer {
 public:
  explicit SSLexStringConsumer(std::string text, bool strip = false);
};

// Reads a file in blocks, keeping only the unconsumed tail when it refills.
class SSLexFileConsumer : public SSLexConsumer {
 public:
  static constexpr size_t kDefaultGrowBy = 0x10000;
  static constexpr size_t kDefaultSize = 0x10000;
  // Raises "SSLex0101e: Error opening file, %s" when the file cannot be read.
  SSLexFileConsumer(const std::filesystem::path& path, bool strip = false, size_t growBy = kDefaultGrowBy,
                    size_t initialSize = kDefaultSize);
  ~SSLexFileConsumer() override;

 protected:
  size_t Refill() override;

 private:
  size_t Read(size_t room);
  void Close();
  std::FILE* file_ = nullptr;
};

}  // namespace qv
