// Streams: the abstract byte stream, and the buffered stream through which a
// document is written to another stream.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EPutBackOverFlow : public EStreamError {
 public:
  EPutBackOverFlow() : EStreamError("S_PutBackOverflow") {}
};

// A byte stream with a position.
class TStream : public TObject {
 public:
  // Origins of Seek.
  enum : int32_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };
  // Answer the bytes moved; fewer than asked at the end or on failure.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // soEnd counts from the end as the size plus Offset. Answers the new position.
  virtual int64_t Seek(int64_t Offset, int32_t Origin) = 0;
  virtual int64_t Size() = 0;
  int64_t Position() { return Seek(0, soCurrent); }
};

// Buffers reads and writes of another stream, which it does not own. The
// destructor writes what is still buffered.
class TS_BufferStream : public TStream {
 public:
  // The buffer size of new streams.
  static inline size_t BufferSize = 65536;
  enum class TState { Idle, Reading, Writing };
  using TEvent = std::function<void(TS_BufferStream& Sender)>;

  explicit TS_BufferStream(TStream* Stream);
  ~TS_BufferStream() override;
  TS_BufferStream(const TS_BufferStream&) = delete;
  TS_BufferStream& operator=(const TS_BufferStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  // Answers the bytes accepted: a failed flush takes back those of this
  // call's bytes that it dropped.
  int64_t Write(const void* Buffer, int64_t Count) override;
  // Origin 2 is the size less Offset; any other origin raises "S_InvalidOrigin".
  int64_t Seek(int64_t Offset, int32_t Origin) override;
  int64_t Size() override;

  // Reads up to the buffer size ahead; answers the bytes read.
  virtual int64_t FillBuffer();
  // Writes the buffered bytes; false when the stream took fewer.
  virtual bool Flush();
  // Puts a byte back before the read position (EPutBackOverFlow at the
  // start of the buffer).
  virtual void PutBack(char Byte);

  TState State() const { return state_; }
  TEvent OnFill, OnFlush;

 protected:
  virtual void DoFill();
  virtual void DoFlush();

 private:
  int64_t LogicalPosition();
  void Drop();

  TStream* stream_;
  std::vector<char> buffer_;
  size_t pos_ = 0;  // read position, or bytes buffered for writing
  size_t end_ = 0;  // end of the bytes read ahead
  size_t flushed_ = 0;  // bytes the stream took in the last flush
  TState state_ = TState::Idle;
};

}  // namespace qv
