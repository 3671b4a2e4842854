#include "xml/xml_store.h"

#include <algorithm>

namespace qv {

std::string_view TXMLStore::KeepInNewChunk(std::string_view A, std::string_view B) {
  static const char kEmpty = 0;
  const size_t N = A.size() + B.size();
  if (N == 0) return {&kEmpty, 0};
  if (static_cast<size_t>(End - Next) < N) {
    // Chunks grow with the load, so a small one stays small; a text longer
    // than a chunk takes one of its own.
    const size_t Bytes = std::max(NextBytes, N);
    Chunks.push_back(std::make_unique_for_overwrite<char[]>(Bytes));
    Next = Chunks.back().get();
    End = Next + Bytes;
    NextBytes = std::min<size_t>(NextBytes * 2, 1 << 20);
  }
  char* P = Next;
  std::memcpy(P, A.data(), A.size());
  if (!B.empty()) std::memcpy(P + A.size(), B.data(), B.size());
  Next += N;
  return {P, A.size()};
}

}  // namespace qv
