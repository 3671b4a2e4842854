// The one store behind every in-memory HL7 value of the tests: texts by
// component name, nested values, repetitions and samples. Content can be
// filled with distinct texts (Fill) and compared (SameContent) without
// knowing the interface, which lets one table test run every copy routine.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"

namespace qv::test {

class TMemBag;
bool SameContentAt(const TMemBag& A, const TMemBag& B, std::string& Diff, const std::string& Path);

class TMemBag : public TebInterfacedObject {
 public:
  // Sets every component, nested value and two repetitions of every
  // repeating field to texts made of Seed and the component name.
  virtual void Fill(const std::string& Seed) = 0;

  std::string T(const std::string& Key) const {
    auto it = text_.find(Key);
    return it == text_.end() ? std::string() : it->second;
  }
  void T(const std::string& Key, const std::string& Value) { text_[Key] = Value; }

  // A nested value, created on first use.
  template <class I, class M>
  Ref<I> N(const std::string& Key) {
    Ref<TMemBag>& slot = nested_[Key];
    if (!slot) slot = MakeRef<M>();
    return Ref<I>(dynamic_cast<I*>(slot.get()));
  }

  std::vector<std::string>& Texts(const std::string& Key) { return reptext_[Key]; }
  int RepTextCount(const std::string& Key) { return static_cast<int>(Texts(Key).size()); }
  std::string RepText(const std::string& Key, int Index) {
    auto& v = Texts(Key);
    return Index >= 0 && Index < static_cast<int>(v.size()) ? v[Index] : std::string();
  }
  void SetRepText(const std::string& Key, int Index, const std::string& Value) {
    auto& v = Texts(Key);
    if (Index >= static_cast<int>(v.size())) v.resize(Index + 1);
    v.at(Index) = Value;
  }
  void ClearRep(const std::string& Key) { Texts(Key).clear(); }

  std::vector<Ref<TMemBag>>& Items(const std::string& Key) { return repitems_[Key]; }
  int RepCount(const std::string& Key) { return static_cast<int>(Items(Key).size()); }
  // Item Index; asking past the end appends new, empty items.
  template <class I, class M>
  Ref<I> RepItem(const std::string& Key, int Index) {
    auto& v = Items(Key);
    if (Index < 0) throw std::out_of_range("negative repetition");
    while (static_cast<int>(v.size()) <= Index) v.push_back(MakeRef<M>());
    return Ref<I>(dynamic_cast<I*>(v[Index].get()));
  }

  std::vector<std::string>& Sample(int Index) {
    if (Index >= static_cast<int>(samples_.size())) samples_.resize(Index + 1);
    return samples_.at(Index);
  }
  std::string& SampleValue(int Index, int Component) {
    auto& s = Sample(Index);
    if (Component >= static_cast<int>(s.size())) s.resize(Component + 1);
    return s.at(Component);
  }

  // The component count of a generic composite.
  int CMCount() {
    const auto& v = Texts("Items");
    int last = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].empty()) last = static_cast<int>(i) + 1;
      else if (i + 1 < v.size() && v[i + 1].empty()) break;
      else if (i + 1 == v.size()) break;
    }
    return last;
  }

  [[noreturn]] static void Unused() { throw std::logic_error("not used by these tests"); }

  template <class I>
  static void FillBag(const Ref<I>& Value, const std::string& Seed) {
    dynamic_cast<TMemBag*>(Value.get())->Fill(Seed);
  }

  bool IsEmpty() const;
  // Same content, an absent text, value or repetition counting as empty;
  // Diff names the first difference.
  friend bool SameContentAt(const TMemBag& A, const TMemBag& B, std::string& Diff, const std::string& Path);

 protected:
  std::map<std::string, std::string> text_;
  std::map<std::string, Ref<TMemBag>> nested_;
  std::map<std::string, std::vector<std::string>> reptext_;
  std::map<std::string, std::vector<Ref<TMemBag>>> repitems_;
  std::vector<std::vector<std::string>> samples_;
};

inline bool SameContent(const TMemBag& A, const TMemBag& B, std::string& Diff) { return SameContentAt(A, B, Diff, ""); }

// Holder of the in-memory object behind an interface.
template <class I>
TMemBag& Bag(const Ref<I>& Value) {
  return *dynamic_cast<TMemBag*>(Value.get());
}

}  // namespace qv::test
