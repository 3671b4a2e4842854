/*
 * Carries out the list operations on repeating message fields: finding or appending an item by
 * kind, copying values in, dropping invalid entries, comparing for a sort and choosing an
 * identifier. The composite adapters reach the message through callbacks held by their common
 * template base, and the string adapter holds its own set. Items of one field share a single child
 * object, so an item request changes what an earlier returned item points at. The code therefore
 * remembers indexes, asks again, or makes a detached copy when it needs two items at once.
 */
#include "hl7types/hl7_list_adapters.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

[[noreturn]] void NotSupported(const TObject* Sender, const std::string& Message) {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(Sender, Message);
}

// The first item the test accepts, else a new repetition at the end with
// the preset copied in.
template <class I, class Test, class Preset, class Copy>
Ref<I> FirstOrAppend(int Count, const std::function<Ref<I>(int)>& Item, Test Accepts, Preset MakePreset,
                     Copy CopyIn) {
  for (int i = 0; i < Count; ++i)
    if (Accepts(Item(i))) return Item(i);
  // Indexes start at 0, so Count is one past the last item: with two items, 0 and 1, the new one
  // is requested as Item(2). The preset is a separate object, so building it leaves this item
  // aimed at the new repetition.
  Ref<I> item = Item(Count);
  CopyIn(MakePreset(), item);
  return item;
}

// Last to first, so a deletion never shifts an index still to visit.
template <class I, class Reject>
void DeleteRejected(int Count, const std::function<Ref<I>(int)>& Item, const std::function<void(int)>& Delete,
                    Reject Rejects) {
  // Delete is called only for a rejected item, so a list without delete support raises here only
  // when there is something to remove.
  for (int i = Count - 1; i >= 0; --i)
    if (Rejects(Item(i))) Delete(i);
}

// A free-standing copy of an item: asking for another item re-aims the
// field's one child object.
template <class Default, class I>
Ref<I> DetachedCopy(const Ref<I>& Item, void (*Copy)(const Ref<I>&, const Ref<I>&)) {
  Ref<I> copy = MakeRef<Default>();
  Copy(Item, copy);
  return copy;
}

}  // namespace

template <class I>
void TGenericListAdapter<I>::DeleteAt(int Index) {
  if (!FCallbacks.DeleteItem) NotSupported(this, "Not Supported");
  FCallbacks.DeleteItem(Index);
}

// The callback is empty when the list was built with swapping turned off. The check raises the
// message the concrete adapter gave its base, before anything is exchanged.
template <class I>
void TGenericListAdapter<I>::SwapAt(int Index1, int Index2) {
  if (!FCallbacks.SwapItems) NotSupported(this, FSwapMessage);
  FCallbacks.SwapItems(Index1, Index2);
}

// ---- XPN -----------------------------------------------------------------

TGenericXPNListAdapter::TGenericXPNListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XPN> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this XPN List") {}

// This lookup can change the message: when no item fits the kind, a preset one is written at the
// end. Use it only where adding a repetition is acceptable.
Ref<IHL7XPN> TGenericXPNListAdapter::ItemOfType(TXPNType Kind) {
  return FirstOrAppend<IHL7XPN>(
      Count(), [this](int i) { return Item(i); },
      [Kind](const Ref<IHL7XPN>& x) { return TSpecificXPN::IsCompatibleXPN(x, Kind); },
      [Kind] { return Ref<IHL7XPN>(MakeRef<TSpecificXPN>(Kind)); }, CopyXPN);
}

// Value must not be an item taken from this same field, because ItemOfType re-aims the child
// object such an item shares. A newly appended item receives its preset first and Value
// afterwards.
void TGenericXPNListAdapter::AssignOfType(TXPNType Kind, const Ref<IHL7XPN>& Value) { CopyXPN(Value, ItemOfType(Kind)); }

// IsValidXPN decides what goes, so an entry that holds some text is still removed if that test
// refuses it.
void TGenericXPNListAdapter::RemoveEmpty() {
  DeleteRejected<IHL7XPN>(
      Count(), [this](int i) { return Item(i); }, [this](int i) { Delete(i); },
      [](const Ref<IHL7XPN>& x) { return !IsValidXPN(x); });
}

// A value without the IHL7XPN interface raises in the cast, before the copy begins.
void TGenericXPNListAdapter::AssignIntf(int Index, const Ref<IInterface>& Value) {
  CopyXPN(As<IHL7XPN>(Value), Item(Index));
}

int TGenericXPNListAdapter::Compare(int Index1, int Index2, bool Descending) {
  const auto first = DetachedCopy<TDefaultXPN>(Item(Index1), CopyXPN);  // before item Index2 re-aims the child
  return CompareXPNNames(first, Item(Index2), Descending);
}

// ---- XAD -----------------------------------------------------------------

TGenericXADListAdapter::TGenericXADListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XAD> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this XAD List") {}

Ref<IHL7XAD> TGenericXADListAdapter::ItemOfType(TXADType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TSpecificXAD::IsCompatibleXAD(Item(i), Kind)) return Item(i);
  // With three items and none compatible, xadCurrent gets item 0 as it stands, with no preset
  // copied over it. On an empty list it goes on to the append below, like the other kinds.
  if (Kind == xadCurrent && count > 0) return Item(0);
  Ref<IHL7XAD> item = Item(count);
  CopyXAD(MakeRef<TSpecificXAD>(Kind), item);
  return item;
}

// For xadCurrent with no compatible item in a filled list, this writes over item 0 instead of
// adding a repetition.
void TGenericXADListAdapter::AssignOfType(TXADType Kind, const Ref<IHL7XAD>& Value) { CopyXAD(Value, ItemOfType(Kind)); }

void TGenericXADListAdapter::RemoveEmpty() {
  DeleteRejected<IHL7XAD>(
      Count(), [this](int i) { return Item(i); }, [this](int i) { Delete(i); },
      [](const Ref<IHL7XAD>& x) { return !IsValidXAD(x); });
}

void TGenericXADListAdapter::AssignIntf(int Index, const Ref<IInterface>& Value) {
  CopyXAD(As<IHL7XAD>(Value), Item(Index));
}

int TGenericXADListAdapter::Compare(int Index1, int Index2, bool Descending) {
  const auto first = DetachedCopy<TDefaultXAD>(Item(Index1), CopyXAD);  // before item Index2 re-aims the child
  return CompareXAD(first, Item(Index2), Descending);
}

// ---- XTN -----------------------------------------------------------------

TGenericXTNListAdapter::TGenericXTNListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XTN> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this XTN List") {}

void TGenericXTNListAdapter::Assign(int Index, const Ref<IHL7XTN>& Value) { CopyXTN(Value, Item(Index)); }

Ref<IHL7XTN> TGenericXTNListAdapter::ItemOfType(TXTNType Kind) {
  return FirstOrAppend<IHL7XTN>(
      Count(), [this](int i) { return Item(i); },
      [Kind](const Ref<IHL7XTN>& x) { return TDefaultXTN::IsCompatibleXTN(x, Kind); },
      [Kind] { return Ref<IHL7XTN>(TDefaultXTN::CreateOfType(Kind)); }, CopyXTN);
}

void TGenericXTNListAdapter::AssignOfType(TXTNType Kind, const Ref<IHL7XTN>& Value) { CopyXTN(Value, ItemOfType(Kind)); }

void TGenericXTNListAdapter::RemoveEmpty() {
  DeleteRejected<IHL7XTN>(
      Count(), [this](int i) { return Item(i); }, [this](int i) { Delete(i); },
      [](const Ref<IHL7XTN>& x) {
        // The second test removes entries that IsValidXTN accepts but whose number is present only
        // as the full number. If both numbers are empty, IsValidXTN alone decides.
        return !IsValidXTN(x) || (!x->GetFullNumber().empty() && x->GetPhoneNumber().empty());
      });
}

// Applies the same test as ItemOfType but never appends, so it suits a check that must leave the
// message unchanged.
bool TGenericXTNListAdapter::HasType(TXTNType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TDefaultXTN::IsCompatibleXTN(Item(i), Kind)) return true;
  return false;
}

// ---- CX ------------------------------------------------------------------

TGenericCXListAdapter::TGenericCXListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7CX> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this CX List") {}

Ref<IHL7CX> TGenericCXListAdapter::ItemOfType(TCXType Kind) {
  return FirstOrAppend<IHL7CX>(
      Count(), [this](int i) { return Item(i); },
      [Kind](const Ref<IHL7CX>& x) { return TSpecificCX::IsCompatibleCX(x, Kind); },
      [Kind] { return Ref<IHL7CX>(MakeRef<TSpecificCX>(Kind)); }, CopyCX);
}

void TGenericCXListAdapter::AssignOfType(TCXType Kind, const Ref<IHL7CX>& Value) { CopyCX(Value, ItemOfType(Kind)); }

void TGenericCXListAdapter::RemoveEmpty() {
  DeleteRejected<IHL7CX>(
      Count(), [this](int i) { return Item(i); }, [this](int i) { Delete(i); },
      [](const Ref<IHL7CX>& x) { return !IsValidCX(x); });
}

// ID and Kind are reset first, so a false result leaves an empty ID and cxNone. A cxProviderNumber
// item is taken without checking the form of its number.
bool TGenericCXListAdapter::GetPreferredID(std::string& ID, TCXType& Kind) {
  ID.clear();
  Kind = cxNone;
  // Positions are kept instead of items, since each Item call re-aims the shared child; -1 means
  // not found.
  int provider = -1, shortForm = -1, longForm = -1;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const std::string number = Item(i)->GetIDNumber();
    if (TSpecificCX::IsCompatibleCX(Item(i), cxProviderNumber)) {
      provider = i;
      // The first explicit provider number ends the search, as nothing later can outrank it.
      break;
    }
    if (TSpecificCX::IsCompatibleCX(Item(i), cxQuorvane)) {
      // There is no break here, so the last match of each form wins. If items 0, 1 and 2 are
      // cxQuorvane with a long, a short and a short number, longForm is 0, shortForm ends at 2,
      // and item 2 is chosen.
      if (IsProviderNumber(number)) shortForm = i;
      if (IsValidLongProviderNumber(number, false)) longForm = i;
    }
  }
  const int chosen = provider >= 0 ? provider : shortForm >= 0 ? shortForm : longForm;
  if (chosen < 0) return false;
  ID = Item(chosen)->GetIDNumber();
  Kind = provider >= 0 ? cxProviderNumber : cxQuorvane;
  return true;
}

// ---- XCN -----------------------------------------------------------------

TGenericXCNListAdapter::TGenericXCNListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7XCN> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this XCN List") {}

void TGenericXCNListAdapter::RemoveEmpty() {
  DeleteRejected<IHL7XCN>(
      Count(), [this](int i) { return Item(i); }, [this](int i) { Delete(i); },
      [](const Ref<IHL7XCN>& x) { return !IsValidXCN(x); });
}

void TGenericXCNListAdapter::AssignIntf(int Index, const Ref<IInterface>& Value) {
  CopyXCN(As<IHL7XCN>(Value), Item(Index));
}

// Descending is handed to CompareXCNNames, which settles the direction; the result is returned
// unchanged.
int TGenericXCNListAdapter::Compare(int Index1, int Index2, bool Descending) {
  const auto first = DetachedCopy<TDefaultXCN>(Item(Index1), CopyXCN);  // before item Index2 re-aims the child
  return CompareXCNNames(first, Item(Index2), Descending);
}

// ---- CE ------------------------------------------------------------------

TGenericCEListAdapter::TGenericCEListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7CE> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this CE List") {}

int TGenericCEListAdapter::Add(const Ref<IHL7CE>& Value) {
  // The index is taken before the copy, because writing the new repetition may raise the count. A
  // list of two items answers 2.
  const int index = Count();
  CopyCE(Value, Item(index));
  return index;
}

void TGenericCEListAdapter::AssignIntf(int Index, const Ref<IInterface>& Value) {
  CopyCE(As<IHL7CE>(Value), Item(Index));
}

int TGenericCEListAdapter::Compare(int Index1, int Index2, bool Descending) {
  const auto first = DetachedCopy<TDefaultCE>(Item(Index1), CopyCE);  // before item Index2 re-aims the child
  return CompareCE(first, Item(Index2), Descending);
}

// ---- HD ------------------------------------------------------------------

TGenericHDListAdapter::TGenericHDListAdapter(const Ref<IInterface>& Owner, THL7ListCallbacks<IHL7HD> Callbacks)
    : TGenericListAdapter(Owner, std::move(Callbacks), "Swap not supported for this HD List") {}

void TGenericHDListAdapter::RemoveEmpty() {
  DeleteRejected<IHL7HD>(
      Count(), [this](int i) { return Item(i); }, [this](int i) { Delete(i); },
      [](const Ref<IHL7HD>& x) { return !IsValidHD(x); });
}

// ---- Strings -------------------------------------------------------------

TGenericStringListAdapter::TGenericStringListAdapter(const Ref<IInterface>& Owner, THL7StringListCallbacks Callbacks)
    : FOwner(Owner), FCallbacks(std::move(Callbacks)) {}

// This adapter does not derive from the template base, so it makes the same callback checks
// itself.
void TGenericStringListAdapter::Delete(int Index) {
  if (!FCallbacks.DeleteItem) NotSupported(this, "Not Supported");
  FCallbacks.DeleteItem(Index);
}

void TGenericStringListAdapter::Swap(int Index1, int Index2) {
  if (!FCallbacks.SwapItems) NotSupported(this, "Swap not supported for this String List");
  FCallbacks.SwapItems(Index1, Index2);
}

// The segment is passed as the owner, so the list keeps a reference to the object its callbacks
// work on.
Ref<IHL7StringList> MakeFieldStringList(THL7MessageSegment* Segment, int32_t Field) {
  return MakeRef<TGenericStringListAdapter>(Ref<IInterface>(static_cast<IHL7SegmentObject*>(Segment)),
                                            Segment->StringList(Field));
}

// DeleteAt and SwapAt are defined in this source file, yet inline methods in the header call them.
// These instantiations supply the code to other translation units, so an adapter for a new item
// type needs its own line here or linking can fail.
template class TGenericListAdapter<IHL7XPN>;
template class TGenericListAdapter<IHL7XAD>;
template class TGenericListAdapter<IHL7XTN>;
template class TGenericListAdapter<IHL7CX>;
template class TGenericListAdapter<IHL7XCN>;
template class TGenericListAdapter<IHL7CE>;
template class TGenericListAdapter<IHL7HD>;

}  // namespace qv
