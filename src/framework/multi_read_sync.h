// The settings store's lock: any number of readers or one writer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace qv {

// Re-entrant as the store's callers need it: the writing thread may take the
// lock again for reading or writing, a reader may read again, and a reader
// may ask to write. While such a reader waits for the write, its read is set
// aside (otherwise two readers asking to write would wait for each other for
// ever), so another writer may come first; it must not trust what it read
// before the write began. Waiting writers keep new readers out, so a stream
// of readers cannot starve them.
class TebMultiReadSync {
 public:
  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::thread::id writer_{};
  int writeDepth_ = 0;
  int waitingWriters_ = 0;
  int waitingReaders_ = 0;  // waiting writers that also hold a read
  std::unordered_map<std::thread::id, int> reads_;  // read depth per thread
};

}  // namespace qv
