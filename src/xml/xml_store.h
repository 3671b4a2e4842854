// A loaded tree as the reader leaves it: one record per element, attribute,
// text and comment in document order, and every name, value and text copied
// into a few large chunks. The nodes of the tree are made from it a level
// at a time, when a node's attributes or children are first asked for, so
// a load makes and frees a handful of blocks instead of one or more per
// node. The store lives while a node still to be made from
// it does (counted).
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "xml/xml_arena.h"

namespace qv {

class TXMLDoc;

// A growing array whose members never move: blocks of 64, 128, 256, ...
// members, so growing copies nothing and a small load stays small.
template <typename T>
class TXMLBlocks {
 public:
  size_t size() const { return Count; }
  bool empty() const { return Count == 0; }
  T& operator[](size_t I) { return At(I); }
  const T& operator[](size_t I) const { return const_cast<TXMLBlocks*>(this)->At(I); }
  T& back() { return At(Count - 1); }
  T& push_back(const T& Value) {
    if (Next == BlockEnd) [[unlikely]]
      Grow();
    T& Slot = *Next++;
    Slot = Value;
    ++Count;
    return Slot;
  }

 private:
  static constexpr size_t kFirstShift = 6;
  T& At(size_t I) {
    const size_t B = std::bit_width((I >> kFirstShift) + 1) - 1;
    return Blocks[B][I - (((size_t(1) << B) - 1) << kFirstShift)];
  }
  void Grow() {
    const size_t Size = size_t(1) << (Blocks.size() + kFirstShift);
    Blocks.push_back(std::make_unique_for_overwrite<T[]>(Size));
    Next = Blocks.back().get();
    BlockEnd = Next + Size;
  }
  std::vector<std::unique_ptr<T[]>> Blocks;
  size_t Count = 0;
  // The free part of the last block.
  T* Next = nullptr;
  T* BlockEnd = nullptr;
};

class TXMLStore {
 public:
  enum class TKind : uint8_t { Element, Text, Comment, Attribute };
  // 24 bytes. An element's attributes follow its record, in order, and its
  // children follow them. The kind takes the top two bits of the third
  // word, which no index of records held in memory and no length reaches.
  struct TRecord {
    // The element's name, the text as it stands, or the attribute's name
    // with its value straight after it.
    const char* Text;
    size_t Length;
    // Elements: the index after the last record of the subtree; text and
    // comments: the next index; attributes: the value's length.
    uint64_t EndAndKind;

    static constexpr uint64_t kEndMask = (uint64_t(1) << 62) - 1;
    static TRecord Make(std::string_view S, uint64_t End, TKind Kind) {
      return {S.data(), S.size(), (End & kEndMask) | (uint64_t(Kind) << 62)};
    }
    TKind Kind() const { return static_cast<TKind>(EndAndKind >> 62); }
    size_t End() const { return static_cast<size_t>(EndAndKind & kEndMask); }
    void SetEnd(size_t End) { EndAndKind = (EndAndKind & ~kEndMask) | (End & kEndMask); }
    std::string_view View() const { return {Text, Length}; }
    std::string_view Value() const { return {Text + Length, End()}; }
  };
  static_assert(sizeof(TRecord) == 24);

  explicit TXMLStore(TXMLDoc* ADoc) : Doc(ADoc) {}
  TXMLStore(const TXMLStore&) = delete;
  TXMLStore& operator=(const TXMLStore&) = delete;

  // A copy of the text that lives as long as the store.
  std::string_view Keep(std::string_view S) { return Keep(S, {}); }
  // A copy of A with B straight after it; answers the copy of A.
  std::string_view Keep(std::string_view A, std::string_view B) {
    const size_t N = A.size() + B.size();
    if (static_cast<size_t>(End - Next) < N || N == 0) [[unlikely]]
      return KeepInNewChunk(A, B);
    char* P = Next;
    std::memcpy(P, A.data(), A.size());
    if (!B.empty()) std::memcpy(P + A.size(), B.data(), B.size());
    Next += N;
    return {P, A.size()};
  }

  // The first record after an element's attributes.
  size_t FirstChild(size_t Index) const {
    size_t J = Index + 1;
    while (J < Records[Index].End() && Records[J].Kind() == TKind::Attribute) ++J;
    return J;
  }

  static void AddRef(TXMLStore* S) noexcept { S->Refs.fetch_add(1, std::memory_order_relaxed); }
  static void Release(TXMLStore* S) noexcept {
    if (S->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete S;
  }

  // The document that loaded it: the nodes made from it name it, as nodes
  // built during the load did.
  TXMLDoc* const Doc;
  TXMLBlocks<TRecord> Records;
  // The nodes made from the store are cut from here (while the one lock
  // that guards making them is held).
  TXMLArena Arena{TXMLArena::TClosed{}};

 private:
  ~TXMLStore() = default;
  std::string_view KeepInNewChunk(std::string_view A, std::string_view B);
  std::atomic<int64_t> Refs{1};
  std::vector<std::unique_ptr<char[]>> Chunks;
  char* Next = nullptr;
  char* End = nullptr;
  size_t NextBytes = 4096;
};

}  // namespace qv
