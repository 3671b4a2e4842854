/*
 * Converts HL7 data-type values to field text and back by letting the message parser and writer do
 * the work on a one-segment message. The codec functions at the top bind each type to its segment
 * getters, copy, compare, display and validity routines. TTypedDecoder builds the list operations
 * on them, while THL7DTDecoder owns the message and handles text, deletion and swapping. Both
 * SetText and the first access to an item create the segment, and Clear drops it again. The
 * conversion functions at the end drive a decoder for one call.
 */
#include "hl7/hl7_dt_decoder.h"

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"

namespace qv {

// ---- Per type: value interface, pseudo segment, copy, comparison, fresh
// free-standing value, display text, validity.

void TXCNCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyXCN(S, D); }
auto TXCNCodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultXCN>(); }
int TXCNCodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareXCNNames(A, B, D); }
std::string TXCNCodec::Display(const Ref<Value>& X) { return XCNToDisplayText(X, false, false, false, true, false); }
bool TXCNCodec::Valid(const Ref<Value>& X) { return IsValidXCN(X); }
void TXADCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyXAD(S, D); }
auto TXADCodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultXAD>(); }
int TXADCodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareXAD(A, B, D); }
std::string TXADCodec::Display(const Ref<Value>& X) { return XADToDisplayText(X, false); }
bool TXADCodec::Valid(const Ref<Value>& X) { return IsValidXAD(X); }
void TXPNCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyXPN(S, D); }
auto TXPNCodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultXPN>(); }
int TXPNCodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareXPNNames(A, B, D); }
std::string TXPNCodec::Display(const Ref<Value>& X) { return XPNToDisplayText(X); }
bool TXPNCodec::Valid(const Ref<Value>& X) { return IsValidXPN(X); }
void TCECodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyCE(S, D); }
auto TCECodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultCE>(); }
int TCECodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareCE(A, B, D); }
std::string TCECodec::Display(const Ref<Value>& X) { return CEToDisplayText(X, false, false); }
bool TCECodec::Valid(const Ref<Value>& X) { return IsValidCE(X); }
void TXTNCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyXTN(S, D); }
auto TXTNCodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultXTN>(); }
int TXTNCodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareXTN(A, B, D); }
std::string TXTNCodec::Display(const Ref<Value>& X) { return XTNToDisplayText(X); }
bool TXTNCodec::Valid(const Ref<Value>& X) { return IsValidXTN(X); }
void TCXCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyCX(S, D); }
// Unlike the other Fresh functions, this one has to name a kind; cxNone leaves the copy without
// one of its own.
auto TCXCodec::Fresh() -> Ref<Value> { return MakeRef<TSpecificCX>(cxNone); }
int TCXCodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareCX(A, B, D); }
// CX has no Display, and neither do HD and EI, so ItemText answers the empty text for them.
bool TCXCodec::Valid(const Ref<Value>& X) { return IsValidCX(X); }
void THDCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyHD(S, D); }
auto THDCodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultHD>(); }
int THDCodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareHD(A, B, D); }
bool THDCodec::Valid(const Ref<Value>& X) { return IsValidHD(X); }
// RP has just Copy, Get and Count. With no Fresh or Compare, its decoder cannot be instantiated as
// a whole; see the member-by-member instantiation below.
void TRPCodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyRP(S, D); }
void TEICodec::Copy(const Ref<Value>& S, const Ref<Value>& D) { CopyEI(S, D); }
auto TEICodec::Fresh() -> Ref<Value> { return MakeRef<TDefaultEI>(); }
// EI has no Valid, so RemoveEmpty leaves an EI list as it is.
int TEICodec::Compare(const Ref<Value>& A, const Ref<Value>& B, bool D) { return CompareEI(A, B, D); }

auto TXCNCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetXCN(Index); }
int TXCNCodec::Count(const Ref<Segment>& S) { return S->GetXCNCount(); }
auto TXADCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetXAD(Index); }
int TXADCodec::Count(const Ref<Segment>& S) { return S->GetXADCount(); }
auto TXPNCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetXPN(Index); }
int TXPNCodec::Count(const Ref<Segment>& S) { return S->GetXPNCount(); }
auto TCECodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetCE(Index); }
int TCECodec::Count(const Ref<Segment>& S) { return S->GetCECount(); }
auto TXTNCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetXTN(Index); }
int TXTNCodec::Count(const Ref<Segment>& S) { return S->GetXTNCount(); }
auto TCXCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetCX(Index); }
int TCXCodec::Count(const Ref<Segment>& S) { return S->GetCXCount(); }
auto THDCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetHD(Index); }
int THDCodec::Count(const Ref<Segment>& S) { return S->GetHDCount(); }
auto TRPCodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetRP(Index); }
int TRPCodec::Count(const Ref<Segment>& S) { return S->GetRPCount(); }
auto TEICodec::Get(const Ref<Segment>& S, int Index) -> Ref<Value> { return S->GetEI(Index); }
int TEICodec::Count(const Ref<Segment>& S) { return S->GetEICount(); }

// ---- THL7DTDecoder -----------------------------------------------------------

THL7DTDecoder::THL7DTDecoder(std::string TypeName, std::string SegmentName)
    : FTypeName(std::move(TypeName)), FSegmentName(std::move(SegmentName)), FCombo(std::make_unique<THL7ComboBase>()) {
  // Makes the message rewritable from the start, since items may be written before any SetText or
  // Clear.
  Reset();
}

THL7DTDecoder::~THL7DTDecoder() = default;

// Clearing the combo may give it a fresh message, which must be rewritable
// again: a value written replaces whatever deeper structure stood there.
void THL7DTDecoder::Reset() {
  FCombo->Clear();
  FCombo->GetHL7Message().SetRewritable(true);
}

void THL7DTDecoder::SetText(const std::string& Text) {
  // The segment name is needed to create the pseudo segment below; typed decoders pass both names
  // from their codec.
  Assert(!FTypeName.empty() && !FSegmentName.empty(), "No Class defined for " + FTypeName);
  // Must come before AddSegment: with an old segment still there the count would be 2, and
  // HasSegment would answer false.
  Reset();
  THL7MsgTranslator& t = FCombo->GetHL7Decoder();
  t.AddSegment(FSegmentName);
  // Text goes in as it stands, delimiters included, so "A^B~C^D" becomes two repetitions of two
  // components each.
  t.GetHL7Message()->SetSegmentString(0, Text);
}

std::string THL7DTDecoder::GetText() {
  if (!HasSegment()) return {};
  const std::string text = FCombo->GetHL7Decoder().GetHL7Message()->GetSegmentString(0);
  // Cuts the three-letter segment name and the field separator: "ZZ1|A^B" has 7 characters and
  // gives "A^B". A segment of 4 characters or fewer holds no field text.
  return text.size() > 4 ? text.substr(4) : std::string();
}

void THL7DTDecoder::Clear() { Reset(); }

// True for exactly one segment. Count, GetText, Delete and Swap ask this first, so that none of
// them creates a segment.
bool THL7DTDecoder::HasSegment() { return FCombo->GetHL7Decoder().GetSegmentCount() == 1; }

// Does not check that a segment exists; Count calls it only after HasSegment.
Ref<IInterface> THL7DTDecoder::GetSegment() { return FCombo->GetHL7Decoder().GetSegment(0); }

// Appends only when the message is empty, so repeated calls keep answering the same segment 0 and
// its contents survive.
Ref<IInterface> THL7DTDecoder::EnsureSegment() {
  THL7MsgTranslator& t = FCombo->GetHL7Decoder();
  if (t.GetSegmentCount() == 0) t.AddSegment(FSegmentName);
  return t.GetSegment(0);
}

// Repetitions that do not exist are left alone: the message asserts on
// them, and a list view's caller may ask for an index it computed from an
// older count.
void THL7DTDecoder::Delete(int Index) {
  if (!HasSegment()) return;
  Ref<IHL7Message> m = FCombo->GetHL7Decoder().GetHL7Message();
  // GetRepetitionCount works at the cursor, so the cursor is first put on field 1 of segment 0,
  // wherever earlier calls left it.
  m->ResetCursor();
  m->SetSegmentIndex(0);
  m->SetField(1);
  if (Index < 0 || Index >= m->GetRepetitionCount()) return;
  // Items count from 0 and repetitions from 1: deleting item 0 clears repetition 1 of field 1.
  m->ClearField(0, 1, Index + 1);
}

void THL7DTDecoder::Swap(int Index1, int Index2) {
  if (!HasSegment() || Index1 == Index2) return;
  Ref<IHL7Message> m = FCombo->GetHL7Decoder().GetHL7Message();
  m->ResetCursor();
  m->SetSegmentIndex(0);
  m->SetField(1);
  const int count = m->GetRepetitionCount();
  // Both items must exist. With 2 items, Swap(0, 1) goes through as repetitions 1 and 2, while
  // Swap(0, 2) changes nothing.
  if (Index1 < 0 || Index2 < 0 || Index1 >= count || Index2 >= count || count < 2) return;
  m->SwapRepetitions(0, 1, Index1 + 1, Index2 + 1);
}

// ---- TTypedDecoder ------------------------------------------------------------

template <class T, class... I>
TTypedDecoder<T, I...>::TTypedDecoder(const std::string& Text) : THL7DTDecoder(T::Type, T::Seg) {
  // Without text no segment is made: Count is 0 and GetText is empty until an item is asked for.
  if (!Text.empty()) SetText(Text);
}

// Creates the pseudo segment when there is none, so even reading an item through this adds a
// segment to a cleared decoder.
template <class T, class... I>
Ref<typename T::Segment> TTypedDecoder<T, I...>::Segment() {
  return As<typename T::Segment>(EnsureSegment());
}

template <class T, class... I>
int TTypedDecoder<T, I...>::Count() {
  // Goes round Segment() on purpose: counting an empty decoder must not add the segment.
  return HasSegment() ? T::Count(As<typename T::Segment>(GetSegment())) : 0;
}

// The segment re-aims one data-type object for each request, so use an item before asking for the
// next, or copy it out first.
template <class T, class... I>
auto TTypedDecoder<T, I...>::Item(int Index) -> Ref<V> {
  return T::Get(Segment(), Index);
}

template <class T, class... I>
void TTypedDecoder<T, I...>::SetItem(int Index, const Ref<V>& Value) {
  Assert(GetTypeName() == T::Type, "Decoder of type " + GetTypeName() + " asked to hold a " + T::Type);
  T::Copy(Value, Item(Index));
}

template <class T, class... I>
int TTypedDecoder<T, I...>::Add(const Ref<V>& Value) {
  // The count is taken before the write because the copy itself makes the list grow. With 2 items
  // the new one goes to index 2, which is also the answer.
  const int n = Count();
  T::Copy(Value, Item(n));
  return n;
}

template <class T, class... I>
std::string TTypedDecoder<T, I...>::ItemText(int Index) {
  // Decided at compile time by whether the codec declares Display, so a type without it still
  // compiles.
  if constexpr (requires { T::Display(Ref<V>()); })
    return T::Display(Item(Index));
  else
    return {};  // no display text for the type, and no interface asks for one
}

template <class T, class... I>
void TTypedDecoder<T, I...>::RemoveEmpty() {
  // Runs from the last item down, so that a deletion cannot move items still to be checked. Types
  // without Valid compile to an empty body.
  if constexpr (requires { T::Valid(Ref<V>()); })
    for (int i = Count() - 1; i >= 0; --i)
    if (!T::Valid(Item(i))) Delete(i);
}

// Entry for callers that know only the general list interface: Value is turned into the type's own
// interface before it is copied over the item.
template <class T, class... I>
void TTypedDecoder<T, I...>::AssignIntf(int Index, const Ref<IInterface>& Value) {
  T::Copy(As<V>(Value), Item(Index));
}

template <class T, class... I>
int TTypedDecoder<T, I...>::Compare(int Index1, int Index2, bool Descending) {
  // Without this copy, Compare(0, 1) would hold item 1 on both sides and compare it with itself.
  Ref<V> first = T::Fresh();
  T::Copy(Item(Index1), first);
  return T::Compare(first, Item(Index2), Descending);
}

// The member templates are defined in this file alone, so other units link against these
// instantiations. The interface lists must match the base classes in the header, order included; a
// different order is a different type.
template class TTypedDecoder<TXCNCodec, ISortableList, IHL7XCNList, IXCNEdit>;
template class TTypedDecoder<TXADCodec, ISortableList, IHL7XADList, IXADEdit>;
template class TTypedDecoder<TXPNCodec, ISortableList, IXPNEdit, IHL7XPNList>;
template class TTypedDecoder<TCECodec, ISortableList, ICEEdit, IHL7CEList>;
template class TTypedDecoder<TXTNCodec, ISortableList, IHL7XTNList, IXTNEdit>;
template class TTypedDecoder<TCXCodec, ISortableList, IHL7CXList>;
template class TTypedDecoder<THDCodec, IHDEdit, ISortableList>;
template class TTypedDecoder<TEICodec, ISortableList, IEIEdit>;

// RP has no list form: only what its edit interface reaches is built.
template TTypedDecoder<TRPCodec, IRPEdit>::TTypedDecoder(const std::string&);
// GetRP and SetRP in the header call Item and SetItem. Any further member defined in this file
// that is to be used on an RP decoder needs its own line here.
template Ref<IHL7RP> TTypedDecoder<TRPCodec, IRPEdit>::Item(int);
template void TTypedDecoder<TRPCodec, IRPEdit>::SetItem(int, const Ref<IHL7RP>&);

// ---- Items of a kind -------------------------------------------------------------

Ref<IHL7XAD> TXADDecoder::ItemOfType(TXADType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TSpecificXAD::IsCompatibleXAD(Item(i), Kind)) return Item(i);
  // Index count is one past the last item, which gives a new item; copying the preset value into
  // it makes it part of the list.
  Ref<IHL7XAD> item = Item(count);
  CopyXAD(MakeRef<TSpecificXAD>(Kind), item);
  return item;
}

// Overwrites the first item of the kind, or the one ItemOfType has just appended.
void TXADDecoder::AssignOfType(TXADType Kind, const Ref<IHL7XAD>& Value) { CopyXAD(Value, ItemOfType(Kind)); }

// Same find-or-append as for XAD, with the XPN kinds.
Ref<IHL7XPN> TXPNDecoder::ItemOfType(TXPNType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TSpecificXPN::IsCompatibleXPN(Item(i), Kind)) return Item(i);
  Ref<IHL7XPN> item = Item(count);
  CopyXPN(MakeRef<TSpecificXPN>(Kind), item);
  return item;
}

void TXPNDecoder::AssignOfType(TXPNType Kind, const Ref<IHL7XPN>& Value) { CopyXPN(Value, ItemOfType(Kind)); }

Ref<IHL7XTN> TXTNDecoder::ItemOfType(TXTNType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TDefaultXTN::IsCompatibleXTN(Item(i), Kind)) return Item(i);
  Ref<IHL7XTN> item = Item(count);
  // XTN presets come from a factory function on TDefaultXTN, where the other types construct a
  // specific class.
  CopyXTN(TDefaultXTN::CreateOfType(Kind), item);
  return item;
}

void TXTNDecoder::AssignOfType(TXTNType Kind, const Ref<IHL7XTN>& Value) { CopyXTN(Value, ItemOfType(Kind)); }

// The way to ask for a kind without side effects: unlike ItemOfType it never appends.
bool TXTNDecoder::HasType(TXTNType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TDefaultXTN::IsCompatibleXTN(Item(i), Kind)) return true;
  return false;
}

Ref<IHL7CX> TCXDecoder::ItemOfType(TCXType Kind) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TSpecificCX::IsCompatibleCX(Item(i), Kind)) return Item(i);
  Ref<IHL7CX> item = Item(count);
  CopyCX(MakeRef<TSpecificCX>(Kind), item);
  return item;
}

void TCXDecoder::AssignOfType(TCXType Kind, const Ref<IHL7CX>& Value) { CopyCX(Value, ItemOfType(Kind)); }

// Scans in list order. Own-network items 11 and 22 followed by provider number 33 give 33; without
// the last one the answer is 22, as each own-network match replaces the one before.
bool TCXDecoder::GetPreferredID(std::string& ID, TCXType& Kind) {
  ID.clear();
  Kind = cxNone;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    if (TSpecificCX::IsCompatibleCX(Item(i), cxProviderNumber)) {
      ID = Item(i)->GetIDNumber();
      Kind = cxProviderNumber;
      return true;
    }
    // No return here, because a provider number further on still takes precedence.
    if (TSpecificCX::IsCompatibleCX(Item(i), cxQuorvane)) {
      ID = Item(i)->GetIDNumber();
      Kind = cxQuorvane;
    }
  }
  // Kind was set to cxNone above, so it doubles as the found flag.
  return Kind != cxNone;
}

// ---- Conversions ------------------------------------------------------------------

namespace {
// Clearing first matters when a conversion object is used again: otherwise repetitions left from
// an earlier text would follow item 0 in the result.
template <class D, class V>
std::string ValueToText(D& Decoder, const Ref<V>& Value) {
  Decoder.Clear();
  Decoder.SetItem(0, Value);
  return Decoder.GetText();
}
// Answers the first repetition only, and no value when the text holds none. The result is the
// decoder's own item, not a copy, and the next conversion on the same decoder resets the message
// behind it.
template <class D>
auto TextToValue(D& Decoder, const std::string& Text) -> decltype(Decoder.Item(0)) {
  Decoder.Clear();
  Decoder.SetText(Text);
  if (Decoder.Count() > 0) return Decoder.Item(0);
  return {};
}
}  // namespace

std::string TXCNToText::XCNToText(const Ref<IHL7XCN>& Value) { return ValueToText(*FDecoder, Value); }
Ref<IHL7XCN> TXCNToText::TextToXCN(const std::string& Text) { return TextToValue(*FDecoder, Text); }
std::string THDToText::HDToText(const Ref<IHL7HD>& Value) { return ValueToText(*FDecoder, Value); }
Ref<IHL7HD> THDToText::TextToHD(const std::string& Text) { return TextToValue(*FDecoder, Text); }
std::string TCXToText::CXToText(const Ref<IHL7CX>& Value) { return ValueToText(*FDecoder, Value); }
Ref<IHL7CX> TCXToText::TextToCX(const std::string& Text) { return TextToValue(*FDecoder, Text); }
Ref<IHL7EI> TEIToText::TextToEI(const std::string& Text) { return TextToValue(*FDecoder, Text); }

std::string XCNToText(const Ref<IHL7XCN>& Value) {
  // Answers before a decoder is built, so no missing value reaches CopyXCN.
  if (!Value) return {};
  return TXCNToText().XCNToText(Value);
}

// Hands out the decoder's item itself, where HDFromText and CXFromText copy theirs.
Ref<IHL7XCN> XCNFromText(const std::string& Text) {
  if (Text.empty()) return {};
  return TXCNToText().TextToXCN(Text);
}

std::string HDToText(const Ref<IHL7HD>& Value) { return THDToText().HDToText(Value); }

Ref<IHL7HD> HDFromText(const std::string& Text) {
  Ref<IHL7HD> found = THDToText().TextToHD(Text);
  if (!found) return {};
  // The copy frees the result from the temporary decoder's message, so the caller holds a plain
  // value.
  Ref<IHL7HD> copy = MakeRef<TDefaultHD>();
  CopyHD(found, copy);
  return copy;
}

std::string CXToText(const Ref<IHL7CX>& Value) { return TCXToText().CXToText(Value); }

Ref<IHL7CX> CXFromText(const std::string& Text) {
  Ref<IHL7CX> found = TCXToText().TextToCX(Text);
  if (!found) return {};
  // The kind is cxNone so that the copy starts with no preset; its contents come from CopyCX.
  Ref<IHL7CX> copy = MakeRef<TSpecificCX>(cxNone);
  CopyCX(found, copy);
  return copy;
}

Ref<IHL7EI> EIFromText(const std::string& Text) { return TEIToText().TextToEI(Text); }

// GetRP asks for item 0 without looking at the count, so an empty text gives an empty item here,
// not a missing value as with the other types.
Ref<IHL7RP> DecodeRPText(const std::string& Text) { return MakeRef<THL7RPDecoder>(Text)->GetRP(); }

std::string RPToText(const Ref<IHL7RP>& Value) {
  Ref<THL7RPDecoder> d = MakeRef<THL7RPDecoder>();
  // The new decoder has no segment yet; writing item 0 adds ZZ8, whose field text GetText then
  // returns.
  d->SetRP(Value);
  return d->GetText();
}

}  // namespace qv
