#include "xml/xml_arena.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace qv {

namespace {

// Each block is preceded by 16 bytes, the last 8 naming its chunk (null for
// a heap block), so the object keeps the heap's 16-byte alignment.
constexpr size_t kHeader = 16;
// A small load takes a small chunk; a large one grows to this.
constexpr size_t kLargestChunk = 65536;
// The arena's own hold on the chunk it cuts from, above any block count.
constexpr int64_t kHold = int64_t(1) << 62;

__attribute__((tls_model("initial-exec"))) constinit thread_local TXMLArena* Current = nullptr;

constexpr size_t RoundUp(size_t N) { return (N + 15) & ~size_t(15); }

void** ChunkSlot(void* Block) { return static_cast<void**>(Block) - 1; }

}  // namespace

TXMLArena::TXMLArena() : Previous(Current), Opened(true), NextBytes(kFirst) { Current = this; }

TXMLArena::~TXMLArena() {
  Retire();
  if (Opened) Current = Previous;
}

TXMLArena::TOpen::TOpen(TXMLArena& A) noexcept : Previous(Current) { Current = &A; }

TXMLArena::TOpen::~TOpen() { Current = Previous; }

void* TXMLArena::Allocate(size_t Size) {
  TXMLArena* A = Current;
  // A long list's block would waste most of a chunk each time it grows.
  if (!A || Size > kLargestChunk / 8) {
    char* P = static_cast<char*>(::operator new(Size + kHeader)) + kHeader;
    *ChunkSlot(P) = nullptr;
    return P;
  }
  const size_t Need = RoundUp(Size) + kHeader;
  if (static_cast<size_t>(A->End - A->Next) < Need) A->NewChunk(Need);
  char* P = A->Next + kHeader;
  A->Next += Need;
  ++A->Made;
  *ChunkSlot(P) = A->Chunk;
  return P;
}

void TXMLArena::Free(void* Block, size_t Size) noexcept {
  if (!Block) return;
  auto* C = static_cast<TChunk*>(*ChunkSlot(Block));
  if (!C) {
    ::operator delete(static_cast<char*>(Block) - kHeader, Size + kHeader);
    return;
  }
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(Block, Size);
#else
  (void)Size;
#endif
  if (C->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) Release(C);
}

void TXMLArena::NewChunk(size_t Need) {
  const size_t Bytes = std::max(NextBytes, Need + RoundUp(sizeof(TChunk)));
  char* Raw = static_cast<char*>(::operator new(Bytes));
  Retire();
  Chunk = new (Raw) TChunk{{kHold}, Bytes};
  Next = Raw + RoundUp(sizeof(TChunk));
  End = Raw + Bytes;
  Made = 0;
  NextBytes = std::min(NextBytes * 2, kLargestChunk);
}

void TXMLArena::Retire() noexcept {
  if (!Chunk) return;
  TChunk* C = std::exchange(Chunk, nullptr);
  Next = End = nullptr;
  const int64_t Given = kHold - Made;
  if (C->Live.fetch_sub(Given, std::memory_order_acq_rel) == Given) Release(C);
}

void TXMLArena::Release(TChunk* Chunk) noexcept {
  const size_t Bytes = Chunk->Bytes;
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(Chunk, Bytes);
#endif
  Chunk->~TChunk();
  ::operator delete(static_cast<void*>(Chunk), Bytes);
}

}  // namespace qv
