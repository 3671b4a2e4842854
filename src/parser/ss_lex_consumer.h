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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

class SSLex;
class SSLexLexeme;
class SSLexConsumer;

// Holds tokens whose texts show a consumer's buffer (SSLex::NextToken): the
// consumer it watches has it keep them (make their lexemes, which then copy
// their texts) before the buffer moves or goes. A consumer has one keeper at
// a time.
class SSLexTextKeeper {
 public:
  SSLexTextKeeper() = default;
  SSLexTextKeeper(const SSLexTextKeeper&) = delete;
  SSLexTextKeeper& operator=(const SSLexTextKeeper&) = delete;

  // Must not read from the consumer.
  virtual void KeepTexts() = 0;
  SSLexConsumer* Watched() const { return watched_; }
  // Watches consumer from now on (null: none); a keeper that watched it
  // before keeps its texts first and watches nothing.
  void Watch(SSLexConsumer* consumer);

 protected:
  ~SSLexTextKeeper() { Watch(nullptr); }

 private:
  friend class SSLexConsumer;
  SSLexConsumer* watched_ = nullptr;
};

class SSLexConsumer {
  // The scanner's quick path matches over the buffer itself.
  friend class SSLex;

 public:
  // What NextChar answers at the end of input.
  static constexpr int32_t kNoChar = -2;
  // The pseudo character delivered once, before the first byte.
  static constexpr int32_t kStartOfInput = -1;

  virtual ~SSLexConsumer();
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
    if (pos_ >= end_ && (eof_ || !More())) return kNoChar;
    return static_cast<unsigned char>(buf_[pos_++]);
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
  void StartAtAccept() { MoveStart(accept_, 0); }
  // The lexeme start moves to the position (skipping what was read).
  void StartAtPosition() { MoveStart(pos_, posLines_); }
  // Drops the line feed that begins a start-of-line match.
  void DropFirstChar() {
    ++start_;
    ++startLine_;
    // The marks count their lines from the new start; the position does not.
    --base_.lines;
    ++posLines_;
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
  // transition stays read.
  TMatch Match(const SSLexExpressionList& list) {
    TMatch m;
    Match(list, list.Fast(), m.state, m.accepted, m.readAny, m.fromStartOfInput);
    return m;
  }
  // The same into the caller's variables (they stay in registers); f is
  // list.Fast().
  inline void Match(const SSLexExpressionList& list, const SSLexExpressionList::TFast& f, int32_t& state,
                    int32_t& accepted, bool& readAny, bool& fromStartOfInput);

  std::string_view AcceptedText() const { return {buf_.data() + start_, accept_ - start_}; }
  std::string_view ScannedText() const { return {buf_.data() + start_, pos_ - start_}; }
  int32_t StartLine() const { return startLine_; }
  int32_t StartOffset() const { return startOffset_; }

  // Lexemes whose text is still a view of the buffer (see SSLexLexeme);
  // they copy their text before the buffer moves or goes.
  SSLexLexeme** Viewers() { return &viewers_; }

 protected:
  explicit SSLexConsumer(bool strip) : strip_(strip) {}
  // Asks for more input at the end of the valid data; answers the bytes added.
  // It may drop the bytes before start_ (DropBeforeStart) and grow buf_.
  virtual size_t Refill() { return 0; }
  // Drops carriage returns and Ctrl-Z from [from, end_) and answers the count kept.
  size_t StripRange(size_t from, size_t count);
  // Moves the bytes from start_ on to the front of the buffer, and every
  // index with them.
  void DropBeforeStart();

  std::string buf_;  // its size is the capacity
  size_t growBy_ = 0;
  size_t start_ = 0;
  int32_t startLine_ = 1;
  int32_t startOffset_ = 1;
  // The position and the marks, as indexes into buf_; their lines and
  // columns are counted from base_ when the start moves.
  size_t pos_ = 0, accept_ = 0, context_ = 0;
  size_t end_ = 0;

 private:
  TMatch MatchRows(const SSLexExpressionList& list);
  bool More();
  // The line (relative to the start's) and column of an index at or after base_.
  inline TMark Locate(size_t index) const;
  // Whether the start can move to index without counting lines.
  bool MovesPlainly(size_t to) const { return to <= plain_ && to >= base_.index; }
  // The same for an index past the position, where the scanner's quick path
  // moves the start: the base is never past the start (a move puts it there,
  // a drop of the first character or of the bytes before the start keeps it
  // at or before it), nor the start past the position, so only the line
  // feed is to be looked for.
  bool MovesPlainlyOnward(size_t to) const { return to <= plain_; }
  // MoveStart(to, 0) where it moves plainly, for the scanner's quick path:
  // there the start is on the base's line and the position counts no line
  // (only DropFirstChar changes that, and the move after it is the general
  // one), so only the start, its column and the position move; the base
  // stays behind, its line and column still true.
  void MoveStartPlainly(size_t to) {
    start_ = to;
    startOffset_ = PlainColumn(to);
    pos_ = to;
  }
  void MoveStart(size_t to, int32_t extraLines) {
    if (MovesPlainly(to)) [[likely]]
      return StartAt(to, base_.lines + extraLines, PlainColumn(to));
    const TMark t = Locate(to);
    plain_ = NextLineFeed(to);
    StartAt(to, t.lines + extraLines, t.column);
  }
  // No line feed on the way: the column moves with the index.
  int32_t PlainColumn(size_t to) const {
    return static_cast<int32_t>(static_cast<uint32_t>(base_.column) + static_cast<uint32_t>(to - base_.index));
  }
  // The start moved to, lines further down, at the column.
  void StartAt(size_t to, int32_t lines, int32_t column) {
    start_ = to;
    startLine_ += lines;
    startOffset_ = column;
    base_ = {to, 0, column};
    pos_ = to;
    posLines_ = 0;
  }
  // The index of the first line feed at or after from, or end_.
  size_t NextLineFeed(size_t from) const;

  // A place whose line and column are known: the start, before any drop.
  TMark base_;
  // No line feed lies in [base_.index, plain_).
  size_t plain_ = 0;
  int32_t posLines_ = 0;
  SSLexLexeme* viewers_ = nullptr;
  friend class SSLexTextKeeper;
  SSLexTextKeeper* keeper_ = nullptr;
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

inline SSLexConsumer::TMark SSLexConsumer::Locate(size_t index) const {
  if (index <= base_.index) return {index, base_.lines, base_.column};
  const char* const data = buf_.data();
  const char* const from = data + base_.index;
  const char* const to = data + index;
  const char* last = nullptr;
  uint64_t lines = 0;
  const char* p = to;
  // Few bits are set: no popcount instruction is assumed.
  [[maybe_unused]] const auto Ones = [](unsigned m) {
    uint64_t n = 0;
    for (; m; m &= m - 1) ++n;
    return n;
  };
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  if (to - from <= 16 && to - data >= 16) {
    // Most lexemes: one block ending at the index.
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to - 16)), lf)));
    mask &= 0xFFFFu << (16 - (to - from));
    if (!mask) return {index, base_.lines, static_cast<int32_t>(static_cast<uint32_t>(base_.column) + static_cast<uint32_t>(to - from))};
    last = to - 16 + (31 - __builtin_clz(mask));
    lines = Ones(mask);
    p = from;
  }
  // Backwards in blocks of 16, so the first line feed found is the last one;
  // a short rest is read as the block ending at it when the buffer has one.
  while (p != from && p - data >= 16) {
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 16)), lf)));
    const ptrdiff_t n = p - from;
    if (n < 16) mask &= 0xFFFFu << (16 - n);
    if (mask) {
      if (!last) last = p - 16 + (31 - __builtin_clz(mask));
      lines += Ones(mask);
    }
    p = n < 16 ? from : p - 16;
  }
#endif
  for (; p != from; --p)
    if (p[-1] == '\n') {
      if (!last) last = p - 1;
      ++lines;
    }
  // Counts wrap as the per-character counters did.
  const auto wrap = [](uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
  const int32_t l = wrap(static_cast<uint32_t>(base_.lines) + lines);
  if (!last) return {index, l, wrap(static_cast<uint32_t>(base_.column) + static_cast<uint64_t>(to - from))};
  return {index, l, wrap(static_cast<uint64_t>(to - last))};
}

namespace ss_lex_detail {

using TRun = SSLexExpressionList::TRun;

// The first byte from p on that leaves a run state, or e.
inline const unsigned char* SkipRun(const unsigned char* p, const unsigned char* e, const TRun& r) {
#if defined(__SSE2__)
  const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.lanes[0]));
  const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.lanes[1]));
  const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.lanes[2]));
  while (e - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  // The last bytes of the buffer, against the record (no register is kept
  // for its bytes).
  const volatile unsigned char* const exits = r.bytes;
  while (p < e && *p != exits[0] && *p != exits[1] && *p != exits[2]) ++p;
  return p;
}

// The first byte from p on that the map does not keep, or e.
inline const unsigned char* SkipStay(const unsigned char* p, const unsigned char* e, const uint8_t* stay) {
  for (; e - p >= 4; p += 4) {
    if (!stay[p[0]]) return p;
    if (!stay[p[1]]) return p + 1;
    if (!stay[p[2]]) return p + 2;
    if (!stay[p[3]]) return p + 3;
  }
  while (p < e && stay[*p]) ++p;
  return p;
}

// Where the run of the state entered ends.
inline const unsigned char* SkipAny(const unsigned char* p, const unsigned char* e, const TRun& r,
                                    const uint8_t* stays) {
  if (r.exits) return SkipRun(p, e, r);
  const uint8_t* stay = stays + r.stay;
  // Many runs of these (blanks, short names) end at once.
  if (p == e || !stay[*p]) return p;
  return SkipStay(p, e, stay);
}

}  // namespace ss_lex_detail

// The loop of the scanner: inline, so that the scanner keeps its state in
// registers across it.
inline void SSLexConsumer::Match(const SSLexExpressionList& list, const SSLexExpressionList::TFast& f,
                                 int32_t& state, int32_t& accepted, bool& readAny, bool& fromStartOfInput) {
  if (!f.step) {
    const TMatch r = MatchRows(list);
    state = r.state;
    accepted = r.accepted;
    readAny = r.readAny;
    fromStartOfInput = r.fromStartOfInput;
    return;
  }
  using L = SSLexExpressionList;
  using namespace ss_lex_detail;
  bool any = false, first = false;
  const int32_t* const step = f.step;
  const int32_t* const classOf = f.classOf;
  int32_t row = 0, acceptRow = 0;
  // The marks start at the position, as BeginMatch sets them.
  size_t at = pos_;
  size_t acceptAt = at, contextAt = at;
  bool stopped = false;
  if (pending_) {
    pending_ = false;
    any = first = true;
    const int32_t e = step[classOf[0]];
    if (e < 0) {
      stopped = true;
    } else {
      row = e & L::kStepRow;
      if (e & L::kStepFinal) acceptRow = row;
      // The marks are already at the position.
    }
  }
  while (!stopped) {
    const unsigned char* const data = reinterpret_cast<const unsigned char*>(buf_.data());
    const unsigned char* p = data + at;
    const unsigned char* const e = data + end_;
    const unsigned char* accept = data + acceptAt;
    const unsigned char* context = data + contextAt;
    if (p < e) any = true;
    while (p < e) {
      const int32_t x = step[row + classOf[*p + 1]];
      ++p;
      if (x < 0) {
        stopped = true;
        break;
      }
      row = x & L::kStepRow;
      if (x & L::kStepFinal) {
        accept = p;
        acceptRow = row;
      }
      if (x & (L::kStepContext | L::kStepRun)) [[unlikely]] {
        if (x & L::kStepContext) context = p;
        if (x & L::kStepRun) {
          // Every byte before the exit steps back into this state.
          const TRun& r = f.runs[static_cast<uint32_t>(row) >> f.shift];
          const unsigned char* q = SkipAny(p, e, r, f.stays);
          if (q != p) {
            p = q;
            if (x & L::kStepFinal) accept = p;
            if (x & L::kStepContext) context = p;
          }
        }
      }
    }
    at = static_cast<size_t>(p - data);
    acceptAt = static_cast<size_t>(accept - data);
    contextAt = static_cast<size_t>(context - data);
    if (stopped || eof_) break;
    // Refill moves the marks with the bytes it keeps.
    pos_ = at;
    accept_ = acceptAt;
    context_ = contextAt;
    const bool more = More();
    at = pos_;
    acceptAt = accept_;
    contextAt = context_;
    if (!more) break;
  }
  pos_ = at;
  accept_ = acceptAt;
  context_ = contextAt;
  state = static_cast<int32_t>(static_cast<uint32_t>(row) >> f.shift);
  accepted = static_cast<int32_t>(static_cast<uint32_t>(acceptRow) >> f.shift);
  readAny = any;
  fromStartOfInput = first;
}

}  // namespace qv
