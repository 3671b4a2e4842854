#include "parser/ss_lex_consumer.h"

#include <algorithm>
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

SSLexConsumer::TMatch SSLexConsumer::Match(const SSLexExpressionList& list) {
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
