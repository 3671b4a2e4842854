// In-memory list views over the repetitions of a TMemBag field.
#pragma once

#include <algorithm>
#include <utility>

#include "hl7_mem_bag.h"

namespace qv::test {

// The list stores no items, only a bag and a key, and looks the repetitions up on each call. Lists
// made for the same bag and key therefore show the same items and see each other's changes.
template <class L, class I, class M>
class TMemItemList : public TebInterfacedObject, public L {
 public:
  TMemItemList(TMemBag* Owner, std::string Key) : owner_(Owner), key_(std::move(Key)) {}
  int Count() override { return owner_->RepCount(key_); }
  // Grows the list when Index is past the end: with 2 items, Item(4) leaves 5. Add and Assign
  // below rely on this; a negative Index throws.
  Ref<I> Item(int Index) override { return owner_->template RepItem<I, M>(key_, Index); }
  void Delete(int Index) override {
    auto& v = owner_->Items(key_);
    v.erase(v.begin() + Checked(Index));
  }
  void Swap(int Index1, int Index2) override {
    auto& v = owner_->Items(key_);
    // Exchanges the references, not the contents, so an item a caller already holds moves to the
    // other index with its content.
    std::swap(v[Checked(Index1)], v[Checked(Index2)]);
  }

 protected:
  // Guards Delete and Swap, whose vector access checks no bounds. An index equal to Count() is
  // refused here, though Item accepts it.
  int Checked(int Index) {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("no such repetition");
    return Index;
  }
  // The reference keeps the bag alive as long as the list is.
  Ref<TMemBag> owner_;
  std::string key_;
};

class TMemCEList : public TMemItemList<IHL7CEList, IHL7CE, TMemCE> {
 public:
  using TMemItemList::TMemItemList;
  int Add(const Ref<IHL7CE>& Value) override {
    // Taken before Item appends, because Count() is one higher afterwards: with 2 items, the new
    // one gets index 2.
    const int index = Count();
    CopyCE(Value, Item(index));
    return index;
  }
};

class TMemCXList : public TMemItemList<IHL7CXList, IHL7CX, TMemCX> {
 public:
  using TMemItemList::TMemItemList;
  void RemoveEmpty() override { TMemBag::Unused(); }
  Ref<IHL7CX> ItemOfType(TCXType) override { Unused(); }
  void AssignOfType(TCXType, const Ref<IHL7CX>&) override { Unused(); }
  bool GetPreferredID(std::string&, TCXType&) override { Unused(); }

 private:
  // Being noreturn lets overrides with a result type go without a return statement; the call
  // throws std::logic_error.
  [[noreturn]] static void Unused() { TMemBag::Unused(); }
};

class TMemXPNList : public TMemItemList<IHL7XPNList, IHL7XPN, TMemXPN> {
 public:
  using TMemItemList::TMemItemList;
  void RemoveEmpty() override { TMemBag::Unused(); }
  Ref<IHL7XPN> ItemOfType(TXPNType) override { TMemBag::Unused(); }
  void AssignOfType(TXPNType, const Ref<IHL7XPN>&) override { TMemBag::Unused(); }
};

class TMemXADList : public TMemItemList<IHL7XADList, IHL7XAD, TMemXAD> {
 public:
  using TMemItemList::TMemItemList;
  void RemoveEmpty() override { TMemBag::Unused(); }
  Ref<IHL7XAD> ItemOfType(TXADType) override { TMemBag::Unused(); }
  void AssignOfType(TXADType, const Ref<IHL7XAD>&) override { TMemBag::Unused(); }
};

class TMemXCNList : public TMemItemList<IHL7XCNList, IHL7XCN, TMemXCN> {
 public:
  using TMemItemList::TMemItemList;
  void RemoveEmpty() override { TMemBag::Unused(); }
};

class TMemXTNList : public TMemItemList<IHL7XTNList, IHL7XTN, TMemXTN> {
 public:
  using TMemItemList::TMemItemList;
  void RemoveEmpty() override { TMemBag::Unused(); }
  // On an empty list, Assign at 2 first creates items 0 to 2 and then fills only the last.
  void Assign(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, Item(Index)); }
  Ref<IHL7XTN> ItemOfType(TXTNType) override { TMemBag::Unused(); }
  void AssignOfType(TXTNType, const Ref<IHL7XTN>&) override { TMemBag::Unused(); }
  bool HasType(TXTNType) override { TMemBag::Unused(); }
};

class TMemHDList : public TMemItemList<IHL7HDList, IHL7HD, TMemHD> {
 public:
  using TMemItemList::TMemItemList;
  void RemoveEmpty() override { TMemBag::Unused(); }
};

class TMemStringList : public TebInterfacedObject, public IHL7StringList {
 public:
  TMemStringList(TMemBag* Owner, std::string Key) : owner_(Owner), key_(std::move(Key)) {}
  int Count() override { return owner_->RepTextCount(key_); }
  // Unlike Item, reading outside the range gives an empty text and adds no repetition.
  std::string Get(int Index) override { return owner_->RepText(key_, Index); }
  // Pads with empty texts past the end: index 3 on a list of one leaves four. A negative index
  // throws std::out_of_range.
  void Set(int Index, const std::string& Text) override { owner_->SetRepText(key_, Index, Text); }
  void Delete(int Index) override {
    auto& v = owner_->Texts(key_);
    v.erase(v.begin() + Checked(Index));
  }
  void Swap(int Index1, int Index2) override {
    auto& v = owner_->Texts(key_);
    std::swap(v[Checked(Index1)], v[Checked(Index2)]);
  }

 private:
  int Checked(int Index) {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("no such repetition");
    return Index;
  }
  Ref<TMemBag> owner_;
  std::string key_;
};

}  // namespace qv::test
