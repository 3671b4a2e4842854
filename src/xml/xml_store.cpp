#include "xml/xml_store.h"

#include <algorithm>
#include <cstring>

namespace qv {

std::string_view TXMLStore::Keep(std::string_view S) {
  static const char kEmpty = 0;
  if (S.empty()) return {&kEmpty, 0};
  if (static_cast<size_t>(End - Next) < S.size()) {
    // Chunks grow with the load, so a small one stays small; a text longer
    // than a chunk takes one of its own.
    const size_t Bytes = std::max(NextBytes, S.size());
    Chunks.push_back(std::make_unique_for_overwrite<char[]>(Bytes));
    Next = Chunks.back().get();
    End = Next + Bytes;
    NextBytes = std::min<size_t>(NextBytes * 2, 1 << 20);
  }
  char* P = Next;
  std::memcpy(P, S.data(), S.size());
  Next += S.size();
  return {P, S.size()};
}

}  // namespace qv
