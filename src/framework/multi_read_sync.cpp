#include "framework/multi_read_sync.h"

#include <stdexcept>

namespace qv {

void TebMultiReadSync::BeginRead() {
  const auto me = std::this_thread::get_id();
  std::unique_lock<std::mutex> l(m_);
  auto it = reads_.find(me);
  if (it != reads_.end()) {
    ++it->second;
    return;
  }
  if (writer_ != me)
    cv_.wait(l, [&] { return writer_ == std::thread::id() && waitingWriters_ == 0; });
  reads_.emplace(me, 1);
}

void TebMultiReadSync::EndRead() {
  const auto me = std::this_thread::get_id();
  std::lock_guard<std::mutex> l(m_);
  auto it = reads_.find(me);
  if (it == reads_.end()) throw std::logic_error("EndRead without BeginRead");
  if (--it->second == 0) {
    reads_.erase(it);
    cv_.notify_all();
  }
}

void TebMultiReadSync::BeginWrite() {
  const auto me = std::this_thread::get_id();
  std::unique_lock<std::mutex> l(m_);
  if (writer_ == me) {
    ++writeDepth_;
    return;
  }
  const bool reading = reads_.count(me) != 0;
  ++waitingWriters_;
  if (reading) ++waitingReaders_;
  // Free when no other writer holds it and every thread still reading is
  // itself waiting here.
  cv_.wait(l, [&] {
    return writer_ == std::thread::id() &&
           reads_.size() == static_cast<size_t>(waitingReaders_);
  });
  --waitingWriters_;
  if (reading) --waitingReaders_;
  writer_ = me;
  writeDepth_ = 1;
}

void TebMultiReadSync::EndWrite() {
  const auto me = std::this_thread::get_id();
  std::lock_guard<std::mutex> l(m_);
  if (writer_ != me) throw std::logic_error("EndWrite without BeginWrite");
  if (--writeDepth_ == 0) {
    writer_ = std::thread::id();
    cv_.notify_all();
  }
}

}  // namespace qv
