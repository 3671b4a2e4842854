/*
 * Collects text in two ways: one builder grows and keeps everything, the other holds a fixed
 * number of characters and passes them on when full. In the growing one, an append first makes
 * sure of room and then copies its bytes at the used length. Handing the text out trims the
 * storage to that length, which forces the next non-empty append into fresh storage.
 */
#include "util/string_buffer.h"
#include "platform/sys_exceptions.h"

#include <cstring>
#include <stdexcept>

namespace qv {

namespace {
void Check(bool Condition) {
  if (!Condition) throw EAssertionFailed("Assertion failure (ebStringBuffer)");
}
}  // namespace

TStringBuffer::TStringBuffer(int32_t InitialSize, int32_t GrowBy) {
  Check(InitialSize > 0);
  Check(GrowBy > 10);
  Reset(InitialSize, GrowBy);
}

void TStringBuffer::Reset(int32_t InitialSize, int32_t GrowBy_) {
  // Texts given out by GetText end here: the kept storages are freed and the current one is
  // replaced.
  Given.clear();
  HandedOut = false;
  Text = std::make_unique<std::string>(static_cast<size_t>(InitialSize > 0 ? InitialSize : 0), '\0');
  Cap = static_cast<int32_t>(Text->size());
  GrowBy = GrowBy_;
  GrowCount = 1;
  Len = 0;
  Mark = 0;
}

void TStringBuffer::Grow() {
  // Computed in 64 bits so that the limit test sees the true sum. From 100 with GrowBy 50 the
  // capacity goes to 150, 250 and then 400.
  const int64_t NewCap = int64_t(Cap) + int64_t(GrowBy) * GrowCount;
  if (NewCap > INT32_MAX) throw std::length_error("TStringBuffer: text too long");
  if (HandedOut) {
    // The given-out text must stay as it is: continue in a fresh storage.
    auto Fresh = std::make_unique<std::string>(static_cast<size_t>(NewCap), '\0');
    std::memcpy(Fresh->data(), Text->data(), static_cast<size_t>(Len));
    Given.push_back(std::move(Text));
    Text = std::move(Fresh);
    HandedOut = false;
  } else {
    Text->resize(static_cast<size_t>(NewCap));
  }
  Cap = static_cast<int32_t>(NewCap);
  ++GrowCount;
}

void TStringBuffer::EnsureRoom(int64_t Needed) {
  // Reset takes GrowBy unchecked, and with a step of 0 or less the loop below would not end.
  if (GrowBy <= 0 && Len + Needed > Cap)
    throw EAssertionFailed("Assertion failure (ebStringBuffer)");  // would never fit
  while (Len + Needed > Cap) Grow();
}

void TStringBuffer::Write(const char* P, size_t N) {
  // After GetText Capacity equals Length, so the first write after it always
  // grows, and growing leaves the given-out storage behind.
  EnsureRoom(static_cast<int64_t>(N));
  std::memcpy(Text->data() + Len, P, N);
  Len += static_cast<int32_t>(N);
}

void TStringBuffer::AppendLine(std::string_view S) {
  Append(S);
  Append("\r\n");
}

void TStringBuffer::AppendBytes(const void* P, int32_t Count) {
  if (Count >= 1) Write(static_cast<const char*>(P), static_cast<size_t>(Count));
}

void TStringBuffer::AppendBuffer(const void* P, int32_t Count) {
  Check(Count >= 0);
  AppendBytes(P, Count);
}

const std::string& TStringBuffer::GetText() {
  Text->resize(static_cast<size_t>(Len));
  Cap = Len;
  HandedOut = true;
  return *Text;
}

std::string TStringBuffer::CopyText() const { return Text->substr(0, static_cast<size_t>(Len)); }

TEventStringBuffer::TEventStringBuffer(int32_t Size) : Buffer(static_cast<size_t>(Size > 0 ? Size : 0)) {}

void TEventStringBuffer::AppendChar(char C) {
  if (static_cast<size_t>(Count) >= Buffer.size()) Flush();
  if (Buffer.empty()) {  // a zero-sized buffer passes every character straight on
    DoFlush(std::string(1, C));
    return;
  }
  Buffer[static_cast<size_t>(Count++)] = C;
}

void TEventStringBuffer::Flush() {
  // The handler gets a copy and runs before the clear, so Sender still reports the content, and an
  // exception leaves it in place.
  if (!IsEmpty()) DoFlush(GetText());
  Clear();
}

void TEventStringBuffer::DoFlush(const std::string& Text) {
  if (OnFlush) OnFlush(*this, Text);
}

}  // namespace qv
