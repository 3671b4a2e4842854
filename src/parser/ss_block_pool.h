// Recycles the small blocks of the engine's use-counted objects. A parse
// makes and drops a lexeme per token and a stack element per shift and per
// reduction; the general heap was the largest cost of that. Each thread keeps
// its own free lists, one per size class, so nothing is locked.
#pragma once

#include <cstddef>

namespace qv {

class SSBlockPool {
 public:
  static void* Allocate(size_t size);
  // size is the one given to Allocate.
  static void Free(void* block, size_t size) noexcept;
};

}  // namespace qv
