/*
 * Copies values into the nine pseudo segments through one shared template, with a traits struct
 * per interface supplying what differs. Assigning a segment asks the source for the same
 * interface, then takes one of two paths chosen at compile time: a whole-list copy through list
 * adapters, or a loop that sets one item after another. The adapters reach the segment's field
 * through callbacks. At static initialization the nine classes are also registered by name, so
 * that they can be created from text.
 */
#include "hl7types/hl7_pseudo_segments.h"

#include "hl7/hl7_copy.h"
#include "hl7types/hl7_list_adapters.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

// Per pseudo segment: its digit, the value copy and, for those with a list
// view, how the whole list is copied.
template <class ZZ>
struct TZZTraits;

// The primary template has no body, so instantiating the segment template for an interface without
// a specialization here fails to compile.
template <>
struct TZZTraits<IZZ1> {
  static constexpr char Digit = '1';
  static void Copy(const Ref<IHL7XCN>& S, const Ref<IHL7XCN>& D) { CopyXCN(S, D); }
};
template <>
struct TZZTraits<IZZ2> {
  static constexpr char Digit = '2';
  static void Copy(const Ref<IHL7XAD>& S, const Ref<IHL7XAD>& D) { CopyXAD(S, D); }
};
template <>
struct TZZTraits<IZZ3> {
  static constexpr char Digit = '3';
  static void Copy(const Ref<IHL7XPN>& S, const Ref<IHL7XPN>& D) { CopyXPN(S, D); }
  // Having this member is what selects the whole-list path in HL7Assign; removing it would
  // silently switch the segment to item-by-item copying.
  static void CopyList(const Ref<IZZ3>& S, const Ref<IZZ3>& D) { CopyXPNList(S->GetXPN_List(), D->GetXPN_List()); }
};
template <>
struct TZZTraits<IZZ4> {
  static constexpr char Digit = '4';
  static void Copy(const Ref<IHL7CE>& S, const Ref<IHL7CE>& D) { CopyCE(S, D); }
  static void CopyList(const Ref<IZZ4>& S, const Ref<IZZ4>& D) { CopyCEList(S->GetCE_List(), D->GetCE_List()); }
};
template <>
struct TZZTraits<IZZ5> {
  static constexpr char Digit = '5';
  static void Copy(const Ref<IHL7XTN>& S, const Ref<IHL7XTN>& D) { CopyXTN(S, D); }
  static void CopyList(const Ref<IZZ5>& S, const Ref<IZZ5>& D) { CopyXTNList(S->GetXTN_List(), D->GetXTN_List()); }
};
template <>
struct TZZTraits<IZZ6> {
  static constexpr char Digit = '6';
  static void Copy(const Ref<IHL7CX>& S, const Ref<IHL7CX>& D) { CopyCX(S, D); }
  static void CopyList(const Ref<IZZ6>& S, const Ref<IZZ6>& D) { CopyCXList(S->GetCX_List(), D->GetCX_List()); }
};
template <>
struct TZZTraits<IZZ7> {
  static constexpr char Digit = '7';
  static void Copy(const Ref<IHL7HD>& S, const Ref<IHL7HD>& D) { CopyHD(S, D); }
  static void CopyList(const Ref<IZZ7>& S, const Ref<IZZ7>& D) { CopyHDList(S->GetHD_List(), D->GetHD_List()); }
};
template <>
struct TZZTraits<IZZ8> {
  static constexpr char Digit = '8';
  static void Copy(const Ref<IHL7RP>& S, const Ref<IHL7RP>& D) { CopyRP(S, D); }
};
template <>
struct TZZTraits<IZZ9> {
  static constexpr char Digit = '9';
  static void Copy(const Ref<IHL7EI>& S, const Ref<IHL7EI>& D) { CopyEI(S, D); }
};

// True for the traits of IZZ3 to IZZ7, false for IZZ1, IZZ2, IZZ8 and IZZ9.
template <class T>
concept HasListCopy = requires { &T::CopyList; };

}  // namespace

template <class ZZ, class V, class C>
void THL7PseudoSegment<ZZ, V, C>::Set(int Index, const Ref<V>& Value) {
  // The object that Get returns is the destination, so the value is written through it and not
  // stored by reference.
  TZZTraits<ZZ>::Copy(Value, Get(Index));
}

// Segments with a list view copy the whole list (the destination ends with
// exactly the source's items); the others copy item by item and keep any
// items beyond the source's.
template <class ZZ, class V, class C>
void THL7PseudoSegment<ZZ, V, C>::HL7Assign(const Ref<IInterface>& Source) {
  using Traits = TZZTraits<ZZ>;
  Ref<ZZ> source = Supports<ZZ>(Source);
  // Digit is a char, so for IZZ3 the text becomes "IZZ3". The code below dereferences source and
  // relies on this call not returning.
  if (!source) RaiseUnsuitableSegmentSource(std::string("IZZ") + Traits::Digit, true);
  Ref<ZZ> self(static_cast<ZZ*>(this));
  if constexpr (HasListCopy<Traits>) {
    Traits::CopyList(source, self);
  } else {
    const int count = source->Count();
    // With two source items and five here, items 0 and 1 are overwritten and 2 to 4 stay; an empty
    // source changes nothing.
    for (int i = 0; i < count; ++i) Set(i, source->Get(i));
  }
}

namespace {
// Callers name only the adapter; V and Seg are deduced from the arguments. Each call makes a new
// adapter.
template <class Adapter, class V, class Seg>
Ref<Adapter> ListOf(Seg* Segment, THL7ListCallbacks<V> Callbacks) {
  return MakeRef<Adapter>(Ref<IInterface>(static_cast<IHL7SegmentObject*>(Segment)), std::move(Callbacks));
}
}  // namespace

Ref<IHL7XPNList> THL7ZZ3::GetXPN_List() { return ListOf<TGenericXPNListAdapter>(this, FieldList()); }
Ref<IHL7CEList> THL7ZZ4::GetCE_List() { return ListOf<TGenericCEListAdapter>(this, FieldList()); }
Ref<IHL7XTNList> THL7ZZ5::GetXTN_List() { return ListOf<TGenericXTNListAdapter>(this, FieldList()); }
Ref<IHL7CXList> THL7ZZ6::GetCX_List() { return ListOf<TGenericCXListAdapter>(this, FieldList()); }
Ref<IHL7HDList> THL7ZZ7::GetHD_List() { return ListOf<TGenericHDListAdapter>(this, FieldList()); }

// The member templates above are defined in a source file, so these explicit instantiations
// provide them to other translation units. A new pseudo segment needs its own line here as well as
// its traits.
template class THL7PseudoSegment<IZZ1, IHL7XCN, THL7XCN>;
template class THL7PseudoSegment<IZZ2, IHL7XAD, THL7XAD>;
template class THL7PseudoSegment<IZZ3, IHL7XPN, THL7XPN>;
template class THL7PseudoSegment<IZZ4, IHL7CE, THL7CE>;
template class THL7PseudoSegment<IZZ5, IHL7XTN, THL7XTN>;
template class THL7PseudoSegment<IZZ6, IHL7CX, THL7CX>;
template class THL7PseudoSegment<IZZ7, IHL7HD, THL7HD>;
template class THL7PseudoSegment<IZZ8, IHL7RP, THL7RP>;
template class THL7PseudoSegment<IZZ9, IHL7EI, THL7EI>;

namespace {
template <class T>
bool Register(const char* Name) {
  // The factory builds the segment on a null message reference and returns a raw pointer.
  RegisterClass(Name, [] { return static_cast<TObject*>(new T(Ref<IHL7Message>())); });
  return true;
}
// Register returns true every time, so the && chain never stops early and all nine registrations
// run.
const bool registered = Register<THL7ZZ1>("THL7ZZ1") && Register<THL7ZZ2>("THL7ZZ2") && Register<THL7ZZ3>("THL7ZZ3") &&
                        Register<THL7ZZ4>("THL7ZZ4") && Register<THL7ZZ5>("THL7ZZ5") && Register<THL7ZZ6>("THL7ZZ6") &&
                        Register<THL7ZZ7>("THL7ZZ7") && Register<THL7ZZ8>("THL7ZZ8") && Register<THL7ZZ9>("THL7ZZ9");
}  // namespace

}  // namespace qv
