// Builders for long texts put together piece by piece (message text, XML,
// JSON, armour): appending never allocates per call.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// A growable text whose storage grows by an increasing step: the k-th growth
// adds k x GrowBy characters, so long texts need few reallocations.
class TStringBuffer : public TObject {
 public:
  // InitialSize must be above 0 and GrowBy above 10 (std::logic_error).
  TStringBuffer(int32_t InitialSize, int32_t GrowBy);

  // Discards the content and starts again with the given sizes.
  void Reset(int32_t InitialSize, int32_t GrowBy);

  void AppendChar(char C) {
    if (Len + 1 > Cap) EnsureRoom(1);
    (*Text)[static_cast<size_t>(Len++)] = C;
  }
  void Append(std::string_view S) {
    // The usual case, room left, stays inline.
    if (int64_t(Len) + int64_t(S.size()) <= Cap) {
      if (!S.empty()) std::memcpy(Text->data() + Len, S.data(), S.size());
      Len += static_cast<int32_t>(S.size());
    } else {
      Write(S.data(), S.size());
    }
  }
  // S followed by CR LF.
  void AppendLine(std::string_view S);
  // A count below 1 appends nothing.
  void AppendBytes(const void* P, int32_t Count);
  // A count of 0 appends nothing; a negative count is a caller's error.
  void AppendBuffer(const void* P, int32_t Count);

  // Cuts the storage to Length and hands it out without copying. The text
  // stays valid and unchanged until Reset or destruction: later appends
  // write into new storage, as the growth that follows would anyway.
  const std::string& GetText();
  // A copy of the used characters; the storage is left as it is.
  std::string CopyText() const;

  // Number of growths so far.
  int32_t GetGrowCount() const { return GrowCount - 1; }
  void SetMark() { Mark = Len; }
  int32_t GetLengthSinceMark() const { return Len - Mark; }

  int32_t Length() const { return Len; }
  int32_t Capacity() const { return Cap; }

 private:
  void Grow();
  void EnsureRoom(int64_t Needed);
  void Write(const char* P, size_t N);

  // The storage (size() is always Cap). Held through a pointer so that a
  // text given out stays where it is when the buffer moves on.
  std::unique_ptr<std::string> Text;
  int32_t Cap = 0;
  int32_t Len = 0;
  int32_t GrowBy = 0;
  int32_t GrowCount = 1;
  int32_t Mark = 0;
  bool HandedOut = false;          // Text has been given out by GetText
  std::vector<std::unique_ptr<std::string>> Given;  // storages given out, kept alive
};

// A fixed-size character buffer that hands its content to OnFlush whenever
// it fills up; what is left at the end is delivered by an explicit Flush.
class TEventStringBuffer : public TObject {
 public:
  using TFlushEvent = std::function<void(TEventStringBuffer& Sender, const std::string& Text)>;

  explicit TEventStringBuffer(int32_t Size);

  void AppendChar(char C);
  std::string GetText() const { return std::string(Buffer.data(), static_cast<size_t>(Count)); }
  void Clear() { Count = 0; }
  bool IsEmpty() const { return Count == 0; }
  void Flush();

  TFlushEvent OnFlush;

 protected:
  virtual void DoFlush(const std::string& Text);

 private:
  std::vector<char> Buffer;
  int32_t Count = 0;
};

}  // namespace qv
