#include "parser/ss_block_pool.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qv {
namespace {

constexpr size_t kGrain = 16;
constexpr size_t kClasses = 32;  // blocks up to 512 bytes
// Enough for the deepest stack a parse keeps and drops at once; the rest
// goes back to the heap.
constexpr uint32_t kMaxCached = 1024;

struct TFreeBlock {
  TFreeBlock* next;
};

// Trivially destructible, so it stays usable while the thread's other
// objects are destroyed; TDrain empties it at thread exit.
struct TFreeLists {
  TFreeBlock* heads[kClasses];
  uint32_t counts[kClasses];
  bool armed, dead;
};
// Initial-exec: the library is linked at start, and the general model costs
// a call per access.
__attribute__((tls_model("initial-exec"))) thread_local TFreeLists lists{};

void Drain() noexcept {
  for (size_t c = 0; c < kClasses; ++c) {
    while (TFreeBlock* b = lists.heads[c]) {
      QV_UNPOISON(b, (c + 1) * kGrain);
      lists.heads[c] = b->next;
      ::operator delete(b, (c + 1) * kGrain);
    }
    lists.counts[c] = 0;
  }
}

struct TDrain {
  bool registered = false;
  ~TDrain() {
    lists.dead = true;
    Drain();
  }
};
thread_local TDrain drain;

size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* SSBlockPool::Allocate(size_t size) {
  const size_t c = ClassOf(size);
  if (size == 0 || c >= kClasses) return ::operator new(size);
  if (TFreeBlock* b = lists.heads[c]) {
    QV_UNPOISON(b, (c + 1) * kGrain);
    lists.heads[c] = b->next;
    --lists.counts[c];
    return b;
  }
  return ::operator new((c + 1) * kGrain);
}

void SSBlockPool::Free(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (size == 0 || c >= kClasses) return ::operator delete(block, size);
  if (lists.dead || lists.counts[c] >= kMaxCached) return ::operator delete(block, (c + 1) * kGrain);
  if (!lists.armed) {
    lists.armed = true;
    drain.registered = true;  // the first use registers the drain at thread exit
  }
  auto* b = static_cast<TFreeBlock*>(block);
  b->next = lists.heads[c];
  lists.heads[c] = b;
  ++lists.counts[c];
  QV_POISON(b, (c + 1) * kGrain);
}

}  // namespace qv
