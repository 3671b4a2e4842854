// Recycles the small blocks of the engine's use-counted objects. A parse
// makes and drops a lexeme per token and a stack element per shift and per
// reduction; the general heap was the largest cost of that. Each thread keeps
// its own free lists, one per size class, so nothing is locked. The fast
// paths are inline: the class operators pass a constant size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace qv {

class SSBlockPool {
 public:
  static constexpr size_t kGrain = 16;
  static constexpr size_t kClasses = 32;  // blocks up to 512 bytes
  // Enough for what a parse drops at once; the rest goes back to the heap.
  static constexpr uint32_t kMaxCached = 1024;

  struct TFreeBlock {
    TFreeBlock* next;
  };
  // Trivially destructible, so it stays usable while the thread's other
  // objects are destroyed; a drain registered on first use empties it at
  // thread exit. limit is what a list may keep: 0 until the drain is armed
  // and after it ran, so that the free path tests one count.
  struct TFreeLists {
    TFreeBlock* heads[kClasses];
    uint32_t counts[kClasses];
    uint32_t limit;
    bool armed, dead;
  };

  static void* Allocate(size_t size) {
    const size_t c = ClassOf(size);
    if (size == 0 || c >= kClasses) return ::operator new(size);
    TFreeLists& l = lists_;
    if (TFreeBlock* b = l.heads[c]) {
      Unpoison(b, c);
      l.heads[c] = b->next;
      --l.counts[c];
      return b;
    }
    return ::operator new(BlockSize(c));
  }

  // size is the one given to Allocate.
  static void Free(void* block, size_t size) noexcept {
    if (!block) return;
    const size_t c = ClassOf(size);
    if (size == 0 || c >= kClasses) return ::operator delete(block, size);
    TFreeLists& l = lists_;
    if (l.counts[c] >= l.limit) return FreeSlow(block, c);
    auto* b = static_cast<TFreeBlock*>(block);
    b->next = l.heads[c];
    l.heads[c] = b;
    ++l.counts[c];
    Poison(b, c);
  }

 private:
  static constexpr size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }
  static constexpr size_t BlockSize(size_t c) { return (c + 1) * kGrain; }
  // Arms the thread's drain, or hands the block back to the heap.
  static void FreeSlow(void* block, size_t c) noexcept;
  static void Poison([[maybe_unused]] void* b, [[maybe_unused]] size_t c) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(b, BlockSize(c));
#endif
  }
  static void Unpoison([[maybe_unused]] void* b, [[maybe_unused]] size_t c) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(b, BlockSize(c));
#endif
  }
  friend struct TSSBlockPoolDrain;

  // Initial-exec: the libraries are linked at start, and the general model
  // costs a call per access.
  __attribute__((tls_model("initial-exec"))) static constinit thread_local TFreeLists lists_;
};

}  // namespace qv
