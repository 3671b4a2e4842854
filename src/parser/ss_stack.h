// The engine's growable stack (scanner modes, parse stack).
#pragma once

#include <cstddef>
#include <vector>

#include "parser/ss_exception.h"

namespace qv {

template <class T>
class SSStack {
 public:
  SSStack() { items_.reserve(32); }
  void Push(T item) { items_.push_back(std::move(item)); }
  T& Top() {
    if (items_.empty()) SSRaise(kSSErrNoTop);
    return items_.back();
  }
  void Pop() {
    if (items_.empty()) SSRaise(kSSErrCannotPop);
    items_.pop_back();
  }
  size_t Count() const { return items_.size(); }
  // Item 0 is the bottom.
  T& Item(size_t index) { return items_[index]; }
  void Clear() { items_.clear(); }

 private:
  std::vector<T> items_;
};

}  // namespace qv
