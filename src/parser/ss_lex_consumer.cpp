/*
 * Feeds bytes to the scanner from a buffer that a string fills once and a file refills in blocks.
 * When a match runs past end_, More first has the keeper and the viewing lexemes secure their
 * texts, then calls Refill. For a file, Refill slides the unconsumed tail to the front, grows the
 * buffer only if it is still full, and reads behind end_. Since the slide shifts start_, pos_ and
 * the marks together, an index or pointer held across More is stale.
 */
#include "parser/ss_lex_consumer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "parser/ss_exception.h"
#include "parser/ss_lex_lexeme.h"

namespace qv {
namespace {

// Ceiling for buf_ when a file is refilled; a full buffer of this size is treated like one that
// may not grow.
constexpr size_t kMaxCapacity = 0x7FFFFFFE;

bool Stripped(char c) { return c == '\r' || c == 26; }

}  // namespace

// Compacts in place and leaves end_ to the caller. For "a\r\nb" the search stops at index 1, the
// line feed and the b move down one place, and 3 is returned.
size_t SSLexConsumer::StripRange(size_t from, size_t count) {
  // Most input holds neither byte: find the first one before moving
  // anything, in one pass.
  const char* begin = buf_.data() + from;
  const char* const end = begin + count;
  const char* first = begin;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), ctrlZ = _mm_set1_epi8(26);
  const auto Either = [&](const char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, ctrlZ));
  };
  // 64 bytes a test; the block that holds one is searched 16 at a time.
  for (; end - first >= 64; first += 64) {
    const __m128i any = _mm_or_si128(_mm_or_si128(Either(first), Either(first + 16)),
                                     _mm_or_si128(Either(first + 32), Either(first + 48)));
    if (_mm_movemask_epi8(any)) break;
  }
  for (; end - first >= 16; first += 16) {
    if (const int m = _mm_movemask_epi8(Either(first))) {
      // Bit i of the mask stands for byte i, so the lowest set bit is the first byte to strip.
      first += __builtin_ctz(static_cast<unsigned>(m));
      break;
    }
  }
#endif
  while (first != end && !Stripped(*first)) ++first;
  if (first == end) return count;
  size_t out = from + static_cast<size_t>(first - begin);
  for (size_t i = out; i < from + count; ++i)
    if (!Stripped(buf_[i])) buf_[out++] = buf_[i];
  return out - from;
}

// buf_ belongs to this base class, so the texts can still be read here after a derived destructor
// has run. Clearing watched_ keeps the keeper from reaching back into a dead consumer later.
SSLexConsumer::~SSLexConsumer() {
  if (SSLexTextKeeper* k = std::exchange(keeper_, nullptr)) {
    k->KeepTexts();
    k->watched_ = nullptr;
  }
  SSLexLexeme::CopyTexts(viewers_);
}

void SSLexTextKeeper::Watch(SSLexConsumer* consumer) {
  if (consumer == watched_) return;
  // The keeper's own KeepTexts is not called on leaving: its destructor also comes through here,
  // when the override no longer exists.
  if (watched_ && watched_->keeper_ == this) watched_->keeper_ = nullptr;
  watched_ = consumer;
  if (!consumer) return;
  if (SSLexTextKeeper* other = std::exchange(consumer->keeper_, this)) {
    other->KeepTexts();
    other->watched_ = nullptr;
  }
}

// The keeper goes first, so that lexemes it makes from its tokens are among the viewers copied
// next. One empty refill sets eof_ for good.
bool SSLexConsumer::More() {
  // Refill may move or free the bytes the viewing lexemes and the kept
  // tokens show.
  if (keeper_) keeper_->KeepTexts();
  SSLexLexeme::CopyTexts(viewers_);
  size_t added = Refill();
  if (added == 0) eof_ = true;
  return added != 0;
}

void SSLexConsumer::DropBeforeStart() {
  if (start_ == 0) return;
  if (base_.index < start_) {
    // base_ may lag behind start_, and the line feeds between them must be counted before the move
    // overwrites them.
    const TMark t = Locate(start_);
    base_ = t;
  }
  const size_t shift = start_;
  const size_t keep = end_ > shift ? end_ - shift : 0;
  if (keep) std::memmove(buf_.data(), buf_.data() + shift, keep);
  start_ = 0;
  base_.index -= shift;
  // With start_ 100, a plain_ of 140 becomes 40; one that fell before the start collapses to an
  // empty range at the base.
  plain_ = plain_ >= shift && plain_ - shift >= base_.index ? plain_ - shift : base_.index;
  pos_ = pos_ >= shift ? pos_ - shift : 0;
  accept_ = accept_ >= shift ? accept_ - shift : 0;
  context_ = context_ >= shift ? context_ - shift : 0;
  end_ = keep;
}

size_t SSLexConsumer::NextLineFeed(size_t from) const {
  if (from >= end_) return end_;
  const void* lf = std::memchr(buf_.data() + from, '\n', end_ - from);
  return lf ? static_cast<size_t>(static_cast<const char*>(lf) - buf_.data()) : end_;
}

// Lists without the step table: the same walk over the rows.
SSLexConsumer::TMatch SSLexConsumer::MatchRows(const SSLexExpressionList& list) {
  // Uses the member indexes throughout, because More may shift them in mid-match.
  TMatch m;
  int32_t state = 0, accepted = 0;
  accept_ = context_ = pos_;
  auto step = [&](int32_t ch) {
    const int32_t next = list.Next(state, ch);
    if (next < 0) return false;
    state = next;
    const uint32_t f = list.Flags(next);
    if (f & kSSLexFinal) {
      accept_ = pos_;
      accepted = next;
    }
    if (f & kSSLexContextMark) context_ = pos_;
    return true;
  };
  if (pending_) {
    pending_ = false;
    m.readAny = m.fromStartOfInput = true;
    if (!step(kStartOfInput)) {
      m.state = state;
      m.accepted = accepted;
      return m;
    }
  }
  for (;;) {
    if (pos_ >= end_ && (eof_ || !More())) break;
    // The position advances before the step, so a mark lies just past its byte: from 0, accepting
    // "ab" marks 2, and a failing third byte leaves pos_ at 3.
    const unsigned char b = static_cast<unsigned char>(buf_[pos_++]);
    m.readAny = true;
    if (!step(b)) break;
  }
  m.state = state;
  m.accepted = accepted;
  return m;
}

SSLexStringConsumer::SSLexStringConsumer(std::string text, bool strip) : SSLexConsumer(strip) {
  buf_ = std::move(text);
  end_ = strip ? StripRange(0, buf_.size()) : buf_.size();
  buf_.resize(end_);
}

SSLexFileConsumer::SSLexFileConsumer(const std::filesystem::path& path, bool strip, size_t growBy,
                                     size_t initialSize)
    : SSLexConsumer(strip) {
  growBy_ = growBy;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) SSRaise(kSSErrOpenFile, path.string());
  std::error_code ec;
  // If the size cannot be told, ec is set instead of an exception thrown, and initialSize stands.
  uintmax_t size = std::filesystem::file_size(path, ec);
  size_t capacity = initialSize;
  if (!ec && size < capacity) capacity = static_cast<size_t>(size);
  buf_.resize(capacity);
  end_ = Read(capacity);
}

SSLexFileConsumer::~SSLexFileConsumer() { Close(); }

void SSLexFileConsumer::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// Reads into the free room after end_; a read whose bytes are all stripped
// reads again, so the input only ends where the file does.
size_t SSLexFileConsumer::Read(size_t room) {
  size_t added = 0;
  while (file_ && room > 0 && added == 0) {
    size_t got = std::fread(buf_.data() + end_, 1, room, file_);
    if (got == 0) {
      Close();
      break;
    }
    added = Strip() ? StripRange(end_, got) : got;
  }
  if (added == 0) Close();
  return added;
}

size_t SSLexFileConsumer::Refill() {
  if (!file_) return 0;
  // Keep the bytes from the lexeme start on.
  if (end_ > 0) DropBeforeStart();
  if (end_ == buf_.size()) {
    if (growBy_ == 0 || buf_.size() >= kMaxCapacity) {
      // The current lexeme fills the whole buffer; that is an error only if the file holds another
      // byte.
      int c = std::fgetc(file_);
      if (c != EOF) SSRaise(kSSErrLexemeTooLong, static_cast<long>(buf_.size()));
      Close();
      return 0;
    }
    try {
      buf_.resize(std::min(buf_.size() + growBy_, kMaxCapacity));
    } catch (const std::bad_alloc&) {
      SSRaise(kSSErrOutOfMemory);
    }
  }
  size_t added = Read(buf_.size() - end_);
  end_ += added;
  return added;
}

}  // namespace qv
