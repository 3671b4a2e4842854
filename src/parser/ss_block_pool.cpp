/*
 * Holds each thread's free lists and the slow half of freeing: the first pooled free arms caching,
 * and the drain empties the lists at thread exit.
 */
#include "parser/ss_block_pool.h"

namespace qv {

constinit thread_local SSBlockPool::TFreeLists SSBlockPool::lists_{};

struct TSSBlockPoolDrain {
  bool registered = false;
  ~TSSBlockPoolDrain() {
    SSBlockPool::TFreeLists& l = SSBlockPool::lists_;
    // With dead set and limit 0, blocks freed by later thread destructors reach FreeSlow and go to
    // the heap.
    l.dead = true;
    l.limit = 0;
    for (size_t c = 0; c < SSBlockPool::kClasses; ++c) {
      while (SSBlockPool::TFreeBlock* b = l.heads[c]) {
        // The link lies inside the poisoned block, so this must precede reading it.
        SSBlockPool::Unpoison(b, c);
        l.heads[c] = b->next;
        ::operator delete(b, SSBlockPool::BlockSize(c));
      }
      l.counts[c] = 0;
    }
  }
};

namespace {
thread_local TSSBlockPoolDrain drain;
}  // namespace

void SSBlockPool::FreeSlow(void* block, size_t c) noexcept {
  TFreeLists& l = lists_;
  if (!l.armed && !l.dead) {
    l.armed = true;
    l.limit = kMaxCached;
    drain.registered = true;  // the first use registers the drain at thread exit
  }
  if (l.dead || l.counts[c] >= kMaxCached) return ::operator delete(block, BlockSize(c));
  auto* b = static_cast<TFreeBlock*>(block);
  b->next = l.heads[c];
  l.heads[c] = b;
  ++l.counts[c];
  Poison(b, c);
}

}  // namespace qv
