// Blocks for the nodes and attributes of a tree being loaded. A load makes
// a few hundred thousand of them; taking each from the heap and giving each
// back one by one was a large part of a load and of freeing the tree. While
// a TXMLArena is open on a thread, the nodes and attributes made on that
// thread are cut from its chunks; every other time they come from the heap.
// Each block remembers its chunk, and a chunk goes back to the heap when
// its last block is freed and the arena has moved on, so a node may leave
// its tree and outlive both the document and the arena.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qv {

class TXMLArena {
 public:
  // Opens the arena on this thread until it is destroyed; arenas nest.
  TXMLArena();
  // An arena its holder opens around each piece of work (TOpen) and keeps
  // between them.
  struct TClosed {};
  explicit TXMLArena(TClosed) noexcept : Previous(nullptr), Opened(false), NextBytes(kFirst) {}
  ~TXMLArena();
  class TOpen {
   public:
    explicit TOpen(TXMLArena& A) noexcept;
    ~TOpen();
    TOpen(const TOpen&) = delete;
    TOpen& operator=(const TOpen&) = delete;

   private:
    TXMLArena* Previous;
  };
  TXMLArena(const TXMLArena&) = delete;
  TXMLArena& operator=(const TXMLArena&) = delete;

  // For the class operators: a block from the thread's open arena, or from
  // the heap; Free takes the size given to Allocate.
  static void* Allocate(size_t Size);
  static void Free(void* Block, size_t Size) noexcept;

 private:
  struct TChunk {
    std::atomic<int64_t> Live;
    size_t Bytes;
  };
  void NewChunk(size_t Need);
  // Gives up the arena's hold on its chunk.
  void Retire() noexcept;
  static void Release(TChunk* Chunk) noexcept;

  static constexpr size_t kFirst = 4096;
  TXMLArena* Previous;
  bool Opened;
  TChunk* Chunk = nullptr;
  char* Next = nullptr;
  char* End = nullptr;
  int64_t Made = 0;
  size_t NextBytes;
};

// For the lists inside nodes: their blocks come and go with the nodes'.
template <typename T>
struct TXMLArenaAllocator {
  using value_type = T;
  TXMLArenaAllocator() = default;
  template <typename U>
  TXMLArenaAllocator(const TXMLArenaAllocator<U>&) noexcept {}
  T* allocate(size_t N) { return static_cast<T*>(TXMLArena::Allocate(N * sizeof(T))); }
  void deallocate(T* P, size_t N) noexcept { TXMLArena::Free(P, N * sizeof(T)); }
  template <typename U>
  bool operator==(const TXMLArenaAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace qv
