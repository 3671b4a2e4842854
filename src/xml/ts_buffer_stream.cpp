/*
 * Buffers reads and writes of another stream in one block that serves a single direction at a
 * time, tracked by the state. While reading, the block holds bytes taken ahead of the caller, so
 * the underlying stream stands further on; while writing, it holds bytes the stream has not seen
 * yet. Changing direction or moving first brings the stream back to the caller's position, then
 * empties the block.
 */
#include "xml/ts_buffer_stream.h"

#include <algorithm>
#include <cstring>

namespace qv {

// The block has at least one byte even if BufferSize was set to 0; otherwise the loop in Write
// would copy nothing and never end.
TS_BufferStream::TS_BufferStream(TStream* Stream) : stream_(Stream), buffer_(BufferSize ? BufferSize : 1) {
  if (!stream_) throw EStreamError("TS_BufferStream needs a stream");
}

// During destruction the virtual call reaches this class's DoFlush, not an override in a derived
// class; an OnFlush handler still runs.
TS_BufferStream::~TS_BufferStream() {
  // A destructor cannot report a failed write; callers that must know call Flush.
  try {
    if (state_ == TState::Writing) Flush();
  } catch (...) {
  }
}

void TS_BufferStream::Drop() {
  pos_ = end_ = 0;
  state_ = TState::Idle;
}

// The position as the caller sees it. With the stream at 100 after reading 100 bytes ahead and 30
// consumed, it is 100 - 70 = 30; with 7 bytes waiting to be written at 100, it is 107.
int64_t TS_BufferStream::LogicalPosition() {
  const int64_t Under = stream_->Position();
  if (state_ == TState::Reading) return Under - static_cast<int64_t>(end_ - pos_);
  if (state_ == TState::Writing) return Under + static_cast<int64_t>(pos_);
  return Under;
}

int64_t TS_BufferStream::FillBuffer() {
  const int64_t N = stream_->Read(buffer_.data(), static_cast<int64_t>(buffer_.size()));
  pos_ = 0;
  end_ = N > 0 ? static_cast<size_t>(N) : 0;
  state_ = end_ ? TState::Reading : TState::Idle;
  DoFill();
  return static_cast<int64_t>(end_);
}

int64_t TS_BufferStream::Read(void* Buffer, int64_t Count) {
  if (state_ == TState::Writing) Flush();
  auto* Out = static_cast<char*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    if (state_ != TState::Reading || pos_ >= end_) {
      if (FillBuffer() == 0) break;
    }
    const size_t N = std::min(end_ - pos_, static_cast<size_t>(Count - Done));
    std::memcpy(Out + Done, buffer_.data() + pos_, N);
    pos_ += N;
    Done += static_cast<int64_t>(N);
  }
  return Done;
}

int64_t TS_BufferStream::Write(const void* Buffer, int64_t Count) {
  if (state_ == TState::Reading) {
    // Must come before Drop, since LogicalPosition needs the read offsets that Drop clears.
    stream_->Seek(LogicalPosition(), soBeginning);
    Drop();
  }
  const auto* In = static_cast<const char*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    const size_t N = std::min(buffer_.size() - pos_, static_cast<size_t>(Count - Done));
    std::memcpy(buffer_.data() + pos_, In + Done, N);
    pos_ += N;
    Done += static_cast<int64_t>(N);
    state_ = TState::Writing;
    if (pos_ == buffer_.size()) {
      const size_t Buffered = pos_;
      if (!Flush()) {
        // The failed flush dropped what the stream did not take: those of
        // this call's bytes were not accepted (the buffer ends with them).
        const size_t Lost = Buffered - std::min(flushed_, Buffered);
        // With a block of 10 holding 6 bytes, a call adds 4 and fills it. If the stream takes 7, 3
        // are lost and 1 of the 4 counts as accepted; if it takes 3, 7 are lost, capped at this
        // call's 4.
        Done -= static_cast<int64_t>(std::min(Lost, N));
        break;
      }
    }
  }
  if (pos_ > 0) state_ = TState::Writing;
  return Done;
}

bool TS_BufferStream::Flush() {
  bool All = true;
  flushed_ = 0;
  if (state_ == TState::Writing && pos_ > 0) {
    const int64_t N = stream_->Write(buffer_.data(), static_cast<int64_t>(pos_));
    All = N == static_cast<int64_t>(pos_);
    flushed_ = N > 0 ? static_cast<size_t>(N) : 0;
  } else if (state_ == TState::Reading) {
    // The bytes read ahead are given back to the stream.
    stream_->Seek(LogicalPosition(), soBeginning);
  }
  // The state is reset before the event, so an OnFlush handler finds the stream idle.
  Drop();
  DoFlush();
  return All;
}

void TS_BufferStream::PutBack(char Byte) {
  if (state_ != TState::Reading || pos_ == 0) throw EPutBackOverFlow();
  buffer_[--pos_] = Byte;
}

int64_t TS_BufferStream::Size() {
  if (state_ == TState::Writing && !Flush()) throw EStreamError("S_SeekError");
  return stream_->Size();
}

int64_t TS_BufferStream::Seek(int64_t Offset, int32_t Origin) {
  int64_t Target;
  switch (Origin) {
    case soBeginning: Target = Offset; break;
    case soCurrent: Target = LogicalPosition() + Offset; break;
    case soEnd: Target = Size() - Offset; break;
    default: throw EStreamError("S_InvalidOrigin");
  }
  // Asking for the current position, as Position does, neither flushes nor discards the block.
  if (Target == LogicalPosition()) return Target;
  if (state_ == TState::Writing && !Flush()) throw EStreamError("S_SeekError");
  const int64_t R = stream_->Seek(Target, soBeginning);
  Drop();
  return R;
}

void TS_BufferStream::DoFill() {
  if (OnFill) OnFill(*this);
}

void TS_BufferStream::DoFlush() {
  if (OnFlush) OnFlush(*this);
}

}  // namespace qv
