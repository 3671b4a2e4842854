// List views of repeating fields. An adapter holds no items: the segment
// that made it hands it callbacks, and every operation goes through them to
// the message. It holds the segment, so the list stays usable after the
// caller let go of the segment. An item of a composite list is the field's
// one child object aimed at that repetition: it is valid until the next
// item request on the same field.
#pragma once

#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7/sortable_list.h"
#include "hl7types/hl7_message_base.h"

namespace qv {

// The sortable view the general list sort works over (hl7/sortable_list.h).
using IHL7SortableList = ISortableList;

// Count, Item, Delete and Swap of every composite list.
template <class I>
class TGenericListAdapter : public TebInterfacedObject {
 public:
  TGenericListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<I> Callbacks, std::string SwapMessage)
      : FOwner(Owner), FCallbacks(std::move(Callbacks)), FSwapMessage(std::move(SwapMessage)) {}

 protected:
  int CountOf() { return FCallbacks.GetCount(); }
  Ref<I> ItemAt(int Index) { return FCallbacks.GetItem(Index); }
  void DeleteAt(int Index);
  void SwapAt(int Index1, int Index2);

 private:
  Ref<IInterface> FOwner;
  THL7ListCallbacks<I> FCallbacks;
  std::string FSwapMessage;
};

class TGenericXPNListAdapter : public TGenericListAdapter<IHL7XPN>, public IHL7XPNList, public IHL7SortableList {
 public:
  TGenericXPNListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XPN> Callbacks);
  int Count() override { return CountOf(); }
  Ref<IHL7XPN> Item(int Index) override { return ItemAt(Index); }
  Ref<IHL7XPN> ItemOfType(TXPNType Kind) override;
  void AssignOfType(TXPNType Kind, const Ref<IHL7XPN>& Value) override;
  void Delete(int Index) override { DeleteAt(Index); }
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  void RemoveEmpty() override;
  Ref<IInterface> ItemIntf(int Index) override { return Item(Index); }
  void AssignIntf(int Index, const Ref<IInterface>& Value) override;
  int Compare(int Index1, int Index2, bool Descending) override;
};

class TGenericXADListAdapter : public TGenericListAdapter<IHL7XAD>, public IHL7XADList, public IHL7SortableList {
 public:
  TGenericXADListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XAD> Callbacks);
  int Count() override { return CountOf(); }
  Ref<IHL7XAD> Item(int Index) override { return ItemAt(Index); }
  void Delete(int Index) override { DeleteAt(Index); }
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  // With no compatible item, the first address type answers item 0 of a
  // list that has items; every other type appends a preset item.
  Ref<IHL7XAD> ItemOfType(TXADType Kind) override;
  void AssignOfType(TXADType Kind, const Ref<IHL7XAD>& Value) override;
  void RemoveEmpty() override;
  Ref<IInterface> ItemIntf(int Index) override { return Item(Index); }
  void AssignIntf(int Index, const Ref<IInterface>& Value) override;
  int Compare(int Index1, int Index2, bool Descending) override;
};

class TGenericXTNListAdapter : public TGenericListAdapter<IHL7XTN>, public IHL7XTNList {
 public:
  TGenericXTNListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XTN> Callbacks);
  int Count() override { return CountOf(); }
  Ref<IHL7XTN> Item(int Index) override { return ItemAt(Index); }
  void Delete(int Index) override { DeleteAt(Index); }
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  void Assign(int Index, const Ref<IHL7XTN>& Value) override;
  Ref<IHL7XTN> ItemOfType(TXTNType Kind) override;
  void AssignOfType(TXTNType Kind, const Ref<IHL7XTN>& Value) override;
  // Also drops an entry that has a full number but no phone number.
  void RemoveEmpty() override;
  bool HasType(TXTNType Kind) override;
};

class TGenericCXListAdapter : public TGenericListAdapter<IHL7CX>, public IHL7CXList {
 public:
  TGenericCXListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7CX> Callbacks);
  int Count() override { return CountOf(); }
  Ref<IHL7CX> Item(int Index) override { return ItemAt(Index); }
  void Delete(int Index) override { DeleteAt(Index); }
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  Ref<IHL7CX> ItemOfType(TCXType Kind) override;
  void AssignOfType(TCXType Kind, const Ref<IHL7CX>& Value) override;
  void RemoveEmpty() override;
  // An explicit provider number first, else a local identifier in the short
  // provider-number form, else one in the long form.
  bool GetPreferredID(std::string& ID, TCXType& Kind) override;
};

class TGenericXCNListAdapter : public TGenericListAdapter<IHL7XCN>, public IHL7XCNList, public IHL7SortableList {
 public:
  TGenericXCNListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XCN> Callbacks);
  int Count() override { return CountOf(); }
  Ref<IHL7XCN> Item(int Index) override { return ItemAt(Index); }
  void Delete(int Index) override { DeleteAt(Index); }
  void RemoveEmpty() override;
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  Ref<IInterface> ItemIntf(int Index) override { return Item(Index); }
  void AssignIntf(int Index, const Ref<IInterface>& Value) override;
  int Compare(int Index1, int Index2, bool Descending) override;
};

class TGenericCEListAdapter : public TGenericListAdapter<IHL7CE>, public IHL7CEList, public IHL7SortableList {
 public:
  TGenericCEListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7CE> Callbacks);
  int Count() override { return CountOf(); }
  // Appends a copy of Value as a new repetition and answers its index.
  int Add(const Ref<IHL7CE>& Value) override;
  Ref<IHL7CE> Item(int Index) override { return ItemAt(Index); }
  void Delete(int Index) override { DeleteAt(Index); }
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  Ref<IInterface> ItemIntf(int Index) override { return Item(Index); }
  void AssignIntf(int Index, const Ref<IInterface>& Value) override;
  int Compare(int Index1, int Index2, bool Descending) override;
};

class TGenericHDListAdapter : public TGenericListAdapter<IHL7HD>, public IHL7HDList {
 public:
  TGenericHDListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7HD> Callbacks);
  int Count() override { return CountOf(); }
  Ref<IHL7HD> Item(int Index) override { return ItemAt(Index); }
  void Delete(int Index) override { DeleteAt(Index); }
  void Swap(int Index1, int Index2) override { SwapAt(Index1, Index2); }
  void RemoveEmpty() override;
};

class TGenericStringListAdapter : public TebInterfacedObject, public IHL7StringList {
 public:
  TGenericStringListAdapter(const Ref<IInterface>& Owner, THL7StringListCallbacks Callbacks);
  int Count() override { return FCallbacks.GetCount(); }
  std::string Get(int Index) override { return FCallbacks.GetItem(Index); }
  void Set(int Index, const std::string& Text) override { FCallbacks.SetItem(Index, Text); }
  void Delete(int Index) override;
  void Swap(int Index1, int Index2) override;

 private:
  Ref<IInterface> FOwner;
  THL7StringListCallbacks FCallbacks;
};

// The list a segment's property getter answers for repeating field n whose
// one data-type object is Child.
// Without Swap, the list refuses to exchange items.
template <class Adapter, class I>
Ref<Adapter> MakeFieldList(THL7MessageSegment* Segment, int32_t Field, THL7MessageBase* Child, bool Swap = true) {
  THL7ListCallbacks<I> callbacks = Segment->template CompositeList<I>(Field, Child);
  if (!Swap) callbacks.SwapItems = nullptr;
  return MakeRef<Adapter>(Ref<IInterface>(static_cast<IHL7SegmentObject*>(Segment)), std::move(callbacks));
}
Ref<IHL7StringList> MakeFieldStringList(THL7MessageSegment* Segment, int32_t Field);

}  // namespace qv
