#include "parser/ss_lex_consumer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "parser/ss_exception.h"

namespace qv {
namespace {

constexpr size_t kMaxCapacity = 0x7FFFFFFE;

bool Stripped(char c) { return c == '\r' || c == 26; }

}  // namespace

size_t SSLexConsumer::StripRange(size_t from, size_t count) {
  // Most input holds neither byte: find the first one before moving anything.
  const char* begin = buf_.data() + from;
  const void* cr = std::memchr(begin, '\r', count);
  const void* ctrlZ = std::memchr(begin, 26, cr ? static_cast<const char*>(cr) - begin : count);
  const char* first = static_cast<const char*>(ctrlZ ? ctrlZ : cr);
  if (!first) return count;
  size_t out = from + static_cast<size_t>(first - begin);
  for (size_t i = out; i < from + count; ++i)
    if (!Stripped(buf_[i])) buf_[out++] = buf_[i];
  return out - from;
}

SSLexConsumer::TMark SSLexConsumer::Advanced(TMark from, size_t to) const {
  // Most lexemes are a few bytes: a plain loop beats the call.
  if (to - from.index <= 32) {
    const char* const data = buf_.data();
    size_t lastLine = SIZE_MAX;
    for (size_t k = from.index; k < to; ++k)
      if (data[k] == '\n') {
        ++from.lines;
        lastLine = k;
      }
    from.column = lastLine != SIZE_MAX ? static_cast<int32_t>(to - lastLine)
                                       : from.column + static_cast<int32_t>(to - from.index);
    from.index = to;
    return from;
  }
  const char* p = buf_.data() + from.index;
  const char* const end = buf_.data() + to;
  const char* lastLine = nullptr;
  while (const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
    lastLine = static_cast<const char*>(nl);
    ++from.lines;
    p = lastLine + 1;
  }
  from.column = lastLine ? static_cast<int32_t>(end - lastLine)
                         : from.column + static_cast<int32_t>(to - from.index);
  from.index = to;
  return from;
}

SSLexConsumer::TMatch SSLexConsumer::Match(const SSLexExpressionList& list) {
  const int32_t* const steps = list.Steps();
  if (!steps) return MatchRows(list);
  bool readAny = false, fromStartOfInput = false;
  using L = SSLexExpressionList;
  // The automaton runs over raw bytes with its row in a register; lines and
  // columns of the marks are counted afterwards over the bytes passed, from
  // base, the last mark whose counts are known.
  TMark base = pos_;
  accept_ = context_ = pos_;
  size_t acceptAt = base.index, contextAt = base.index;
  bool acceptMoved = false, contextMoved = false;
  int32_t row = 0, acceptRow = -1;
  bool stopped = false;
  if (pending_) {
    pending_ = false;
    readAny = fromStartOfInput = true;
    const int32_t e = steps[0];
    if (e < 0) {
      stopped = true;
    } else {
      row = e & L::kStepRow;
      if (e & L::kStepFinal) {
        acceptRow = row;
        acceptMoved = true;
      }
      if (e & L::kStepContext) contextMoved = true;
    }
  }
  size_t i = base.index;
  for (;;) {
    if (!stopped) {
      const unsigned char* const data = reinterpret_cast<const unsigned char*>(buf_.data());
      const size_t end = end_;
      if (i < end) readAny = true;
      while (i < end) {
        const int32_t e = steps[static_cast<size_t>(row) + data[i] + 1];
        ++i;
        if (e < 0) {
          stopped = true;
          break;
        }
        row = e & L::kStepRow;
        // Most characters of a name or a string pass a final state: no branch.
        const bool final = (e & L::kStepFinal) != 0;
        acceptAt = final ? i : acceptAt;
        acceptRow = final ? row : acceptRow;
        if (e & L::kStepContext) [[unlikely]] {
          contextAt = i;
          contextMoved = true;
        }
      }
      // A final state after base moved the accept mark.
      if (acceptAt > base.index) acceptMoved = true;
    }
    // The marks with their counts, as the per-character reading keeps them.
    if (contextMoved) context_ = Advanced(base, contextAt);
    if (acceptMoved) {
      accept_ = Advanced(base, acceptAt);
      pos_ = Advanced(accept_, i);
    } else {
      pos_ = Advanced(base, i);
    }
    acceptMoved = contextMoved = false;
    if (stopped || eof_) break;
    // Refill moves the marks with the bytes it keeps.
    if (!More()) break;
    // The marks are counted and Refill shifted them: the locals start over.
    base = pos_;
    i = acceptAt = contextAt = base.index;
  }
  // Built from registers: a struct filled field by field in memory and read
  // back whole stalls the caller.
  const uint32_t columns = L::kColumns;
  return TMatch{static_cast<int32_t>(static_cast<uint32_t>(row) / columns),
                acceptRow < 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(acceptRow) / columns), readAny,
                fromStartOfInput};
}

SSLexConsumer::TMatch SSLexConsumer::MatchRows(const SSLexExpressionList& list) {
  TMatch m;
  const int16_t* dense = list.DenseRows();
  int32_t state = 0, accepted = 0;
  // The marks start at the position, as BeginMatch sets them.
  TMark at = pos_, accept = pos_, context = pos_;
  auto step = [&](int32_t ch) {
    const int32_t next = dense ? dense[static_cast<size_t>(state) * SSLexExpressionList::kColumns + static_cast<size_t>(ch + 1)]
                               : list.Next(state, ch);
    if (next < 0) return false;
    state = next;
    const uint32_t f = list.Flags(next);
    if (f & kSSLexFinal) {
      accept = at;
      accepted = next;
    }
    if (f & kSSLexContextMark) context = at;
    return true;
  };
  bool stopped = false;
  if (pending_) {
    pending_ = false;
    m.readAny = m.fromStartOfInput = true;
    stopped = !step(kStartOfInput);
  }
  while (!stopped) {
    const char* data = buf_.data();
    while (at.index < end_) {
      const unsigned char b = static_cast<unsigned char>(data[at.index++]);
      if (b == '\n') {
        ++at.lines;
        at.column = 1;
      } else {
        ++at.column;
      }
      m.readAny = true;
      if (!step(b)) {
        stopped = true;
        break;
      }
    }
    if (stopped || eof_) break;
    // Refill moves the marks with the bytes it keeps.
    pos_ = at;
    accept_ = accept;
    context_ = context;
    if (!More()) return Matched(m, state, accepted);
    at = pos_;
    accept = accept_;
    context = context_;
  }
  pos_ = at;
  accept_ = accept;
  context_ = context;
  return Matched(m, state, accepted);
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
  if (start_ > 0 && end_ > 0) {
    // Keep the bytes from the lexeme start on and shift every index with them.
    size_t keep = end_ - start_;
    std::memmove(buf_.data(), buf_.data() + start_, keep);
    size_t shift = start_;
    start_ = 0;
    pos_.index -= shift;
    accept_.index = accept_.index >= shift ? accept_.index - shift : 0;
    context_.index = context_.index >= shift ? context_.index - shift : 0;
    end_ = keep;
  }
  if (end_ == buf_.size()) {
    if (growBy_ == 0 || buf_.size() >= kMaxCapacity) {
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
