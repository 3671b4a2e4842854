// A loaded tree as the reader leaves it: one record per element, text and
// comment in document order, the attributes in one array and every name,
// value and text copied into a few large chunks. The nodes of the tree are
// made from it a level at a time, when a node's attributes or children are
// first asked for, so a load makes and frees a handful of blocks instead of
// one or more per node. The store lives while a node still to be made from
// it does (counted).
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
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
    if (Count == Capacity) {
      const size_t Size = size_t(1) << (Blocks.size() + kFirstShift);
      Blocks.push_back(std::make_unique_for_overwrite<T[]>(Size));
      Capacity += Size;
    }
    T& Slot = At(Count++);
    Slot = Value;
    return Slot;
  }
  // Drops the members from N on.
  void Truncate(size_t N) {
    if (N < Count) Count = N;
  }

 private:
  static constexpr size_t kFirstShift = 6;
  T& At(size_t I) {
    const size_t B = std::bit_width((I >> kFirstShift) + 1) - 1;
    return Blocks[B][I - (((size_t(1) << B) - 1) << kFirstShift)];
  }
  std::vector<std::unique_ptr<T[]>> Blocks;
  size_t Count = 0;
  size_t Capacity = 0;
};

class TXMLStore {
 public:
  enum class TKind : uint8_t { Element, Text, Comment };
  struct TRecord {
    // The element's name, or the text as it stands.
    const char* Text;
    size_t Length;
    // The index after the last record of this one's subtree.
    size_t End;
    size_t FirstAttribute;
    size_t AttributeCount;
    TKind Kind;
    std::string_view View() const { return {Text, Length}; }
  };
  struct TAttribute {
    const char* Name;
    size_t NameLength;
    const char* Value;
    size_t ValueLength;
  };

  explicit TXMLStore(TXMLDoc* ADoc) : Doc(ADoc) {}
  TXMLStore(const TXMLStore&) = delete;
  TXMLStore& operator=(const TXMLStore&) = delete;

  // A copy of the text that lives as long as the store.
  std::string_view Keep(std::string_view S);

  static void AddRef(TXMLStore* S) noexcept { S->Refs.fetch_add(1, std::memory_order_relaxed); }
  static void Release(TXMLStore* S) noexcept {
    if (S->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete S;
  }

  // The document that loaded it: the nodes made from it name it, as nodes
  // built during the load did.
  TXMLDoc* const Doc;
  TXMLBlocks<TRecord> Records;
  TXMLBlocks<TAttribute> Attributes;
  // The nodes made from the store are cut from here (while the one lock
  // that guards making them is held).
  TXMLArena Arena{TXMLArena::TClosed{}};

 private:
  ~TXMLStore() = default;
  std::atomic<int64_t> Refs{1};
  std::vector<std::unique_ptr<char[]>> Chunks;
  char* Next = nullptr;
  char* End = nullptr;
  size_t NextBytes = 4096;
};

}  // namespace qv
