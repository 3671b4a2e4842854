// Text codecs for stand-alone HL7 data-type values. A decoder keeps a
// private message holding one pseudo segment (ZZ1 ... ZZ9 of the segment
// table: field 1 holds the repetitions of one type) whose field 1 carries
// the value text, so escapes,
// delimiters, empty components and repetitions are exactly those of the
// message parser and writer:
//
//   auto d = MakeRef<TXCNDecoder>("A^B~C^D");
//   d->Count();              // 2
//   d->Item(1)->GetFamilyName();   // "D"
//   d->GetText();            // "A^B~C^D"
//
// The pseudo segment classes live in qv_hl7types and are made by name: a
// program that uses the codecs links that library.
#pragma once

#include <memory>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "hl7/sortable_list.h"

namespace qv {

class THL7ComboBase;

// Item, SetItem (checked form), GetText, SetText, Delete, Swap, ItemText,
// Count of the edit interfaces.
template <class V>
class IDTEdit : public virtual IInterface {
 public:
  virtual Ref<V> Item(int Index) = 0;
  virtual void SetItem(int Index, const Ref<V>& Value) = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  virtual std::string ItemText(int Index) = 0;
  virtual int Count() = 0;
};
template <class V>
class IDTEditAdd : public virtual IDTEdit<V> {
 public:
  // Copies Value into a new item at the end and answers its index.
  virtual int Add(const Ref<V>& Value) = 0;
};

class IXCNEdit : public virtual IDTEditAdd<IHL7XCN> {
 public:
  static constexpr TGUID IID{"{D77A95E0-805F-491A-BC7E-45099252B6E8}"};
};
class IXADEdit : public virtual IDTEdit<IHL7XAD> {
 public:
  static constexpr TGUID IID{"{FA5B2146-85F3-49C1-9574-5CDD767642A7}"};
};
class IXPNEdit : public virtual IDTEditAdd<IHL7XPN> {
 public:
  static constexpr TGUID IID{"{DFC8C36E-EC0C-4C4E-BE68-152699C2D001}"};
};
class ICEEdit : public virtual IDTEditAdd<IHL7CE> {
 public:
  static constexpr TGUID IID{"{1106AE1F-AB87-49C5-B2E6-31E6EA0434A7}"};
};
class IXTNEdit : public virtual IDTEditAdd<IHL7XTN> {
 public:
  static constexpr TGUID IID{"{4C551426-54C8-4FFF-8B61-AB9CB034A34B}"};
};
class IHDEdit : public virtual IHL7HDList {
 public:
  static constexpr TGUID IID{"{59896C74-5B4C-4C2A-A287-4695CB98E99A}"};
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& Text) = 0;
};
class IRPEdit : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7C2616FD-49C0-419C-8E2B-66997AD942E1}"};
  virtual Ref<IHL7RP> GetRP() = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual void SetRP(const Ref<IHL7RP>& Value) = 0;
};
class IEIEdit : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BAF15C47-B297-40B9-B6F9-4FCA33678EF5}"};
  virtual Ref<IHL7EI> Item(int Index) = 0;
  virtual void Clear() = 0;
  virtual void Delete(int Index) = 0;
  virtual int Count() = 0;
};

// The private message and its one pseudo segment. Item i is repetition
// i + 1 of field 1 of segment 0.
class THL7DTDecoder : public TebInterfacedObject {
 public:
  THL7DTDecoder(std::string TypeName, std::string SegmentName);
  ~THL7DTDecoder() override;

  const std::string& GetTypeName() const { return FTypeName; }
  const std::string& GetSegmentName() const { return FSegmentName; }
  // Starts afresh with Text as the HL7 form of field 1 (the empty text
  // gives no items; a "|" in it starts further fields, which GetText keeps
  // but no item comes from).
  void SetText(const std::string& Text);
  // Field text of the pseudo segment (without its name and field
  // separator); empty while there is no segment.
  std::string GetText();
  void Clear();
  Ref<IInterface> GetSegment();
  void Delete(int Index);
  void Swap(int Index1, int Index2);

 protected:
  bool HasSegment();
  // The pseudo segment, appended first when there is none.
  Ref<IInterface> EnsureSegment();

 private:
  void Reset();

  std::string FTypeName;
  std::string FSegmentName;
  std::unique_ptr<THL7ComboBase> FCombo;
};

// Per type: value interface, pseudo segment, copy, comparison, a fresh
// free-standing value, display text and validity, where the type has them.
struct TXCNCodec {
  using Value = IHL7XCN;
  using Segment = IZZ1;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "XCN";
  static constexpr const char* Seg = "ZZ1";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static std::string Display(const Ref<Value>& X);
  static bool Valid(const Ref<Value>& X);
};
struct TXADCodec {
  using Value = IHL7XAD;
  using Segment = IZZ2;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "XAD";
  static constexpr const char* Seg = "ZZ2";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static std::string Display(const Ref<Value>& X);
  static bool Valid(const Ref<Value>& X);
};
struct TXPNCodec {
  using Value = IHL7XPN;
  using Segment = IZZ3;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "XPN";
  static constexpr const char* Seg = "ZZ3";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static std::string Display(const Ref<Value>& X);
  static bool Valid(const Ref<Value>& X);
};
struct TCECodec {
  using Value = IHL7CE;
  using Segment = IZZ4;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "CE";
  static constexpr const char* Seg = "ZZ4";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static std::string Display(const Ref<Value>& X);
  static bool Valid(const Ref<Value>& X);
};
struct TXTNCodec {
  using Value = IHL7XTN;
  using Segment = IZZ5;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "XTN";
  static constexpr const char* Seg = "ZZ5";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static std::string Display(const Ref<Value>& X);
  static bool Valid(const Ref<Value>& X);
};
struct TCXCodec {
  using Value = IHL7CX;
  using Segment = IZZ6;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "CX";
  static constexpr const char* Seg = "ZZ6";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static bool Valid(const Ref<Value>& X);
};
struct THDCodec {
  using Value = IHL7HD;
  using Segment = IZZ7;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "HD";
  static constexpr const char* Seg = "ZZ7";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
  static bool Valid(const Ref<Value>& X);
};
struct TRPCodec {
  using Value = IHL7RP;
  using Segment = IZZ8;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "RP";
  static constexpr const char* Seg = "ZZ8";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
};
struct TEICodec {
  using Value = IHL7EI;
  using Segment = IZZ9;
  static Ref<Value> Get(const Ref<Segment>& S, int Index);
  static int Count(const Ref<Segment>& S);
  static constexpr const char* Type = "EI";
  static constexpr const char* Seg = "ZZ9";
  static void Copy(const Ref<Value>& S, const Ref<Value>& D);
  static Ref<Value> Fresh();
  static int Compare(const Ref<Value>& A, const Ref<Value>& B, bool D);
};

// The behaviour every typed decoder shares; T is the type's traits
// (hl7_dt_decoder.cpp), Intfs the interfaces the decoder answers, whose
// operations of the same signature these members implement.
template <class T, class... Intfs>
class TTypedDecoder : public THL7DTDecoder, public virtual Intfs... {
 public:
  using V = typename T::Value;
  explicit TTypedDecoder(const std::string& Text = {});

  int Count();
  // Item Count is a new, empty item; Count grows once a part of it is set.
  Ref<V> Item(int Index);
  // The checked form: the decoder must be of its own type.
  void SetItem(int Index, const Ref<V>& Value);
  int Add(const Ref<V>& Value);
  std::string ItemText(int Index);
  void RemoveEmpty();
  std::string GetText() { return THL7DTDecoder::GetText(); }
  void SetText(const std::string& Text) { THL7DTDecoder::SetText(Text); }
  void Clear() { THL7DTDecoder::Clear(); }
  void Delete(int Index) { THL7DTDecoder::Delete(Index); }
  void Swap(int Index1, int Index2) { THL7DTDecoder::Swap(Index1, Index2); }
  // ISortableList
  Ref<IInterface> ItemIntf(int Index) { return Item(Index); }
  void AssignIntf(int Index, const Ref<IInterface>& Value);
  // Item Index1 copied out first, since asking for item Index2 re-aims the
  // segment's one data-type object.
  int Compare(int Index1, int Index2, bool Descending);

 protected:
  Ref<typename T::Segment> Segment();
};

class TXCNDecoder : public TTypedDecoder<TXCNCodec, ISortableList, IHL7XCNList, IXCNEdit> {
 public:
  using TTypedDecoder::TTypedDecoder;
};

class TXADDecoder : public TTypedDecoder<TXADCodec, ISortableList, IHL7XADList, IXADEdit> {
 public:
  TXADDecoder() = default;
  Ref<IHL7XAD> ItemOfType(TXADType Kind);
  void AssignOfType(TXADType Kind, const Ref<IHL7XAD>& Value);
};

class TXPNDecoder : public TTypedDecoder<TXPNCodec, ISortableList, IXPNEdit, IHL7XPNList> {
 public:
  TXPNDecoder() = default;
  Ref<IHL7XPN> ItemOfType(TXPNType Kind);
  void AssignOfType(TXPNType Kind, const Ref<IHL7XPN>& Value);
};

class TCEDecoder : public TTypedDecoder<TCECodec, ISortableList, ICEEdit, IHL7CEList> {
 public:
  using TTypedDecoder::TTypedDecoder;
};

class TXTNDecoder : public TTypedDecoder<TXTNCodec, ISortableList, IHL7XTNList, IXTNEdit> {
 public:
  TXTNDecoder() = default;
  void Assign(int Index, const Ref<IHL7XTN>& Value) { SetItem(Index, Value); }
  Ref<IHL7XTN> ItemOfType(TXTNType Kind);
  void AssignOfType(TXTNType Kind, const Ref<IHL7XTN>& Value);
  bool HasType(TXTNType Kind);
};

class TCXDecoder : public TTypedDecoder<TCXCodec, ISortableList, IHL7CXList> {
 public:
  TCXDecoder() = default;
  Ref<IHL7CX> ItemOfType(TCXType Kind);
  void AssignOfType(TCXType Kind, const Ref<IHL7CX>& Value);
  // The first provider number ends the scan; else the last item of the
  // system's own network; false with an empty ID and cxNone when neither.
  bool GetPreferredID(std::string& ID, TCXType& Kind);
};

class THDDecoder : public TTypedDecoder<THDCodec, IHDEdit, ISortableList> {
 public:
  using TTypedDecoder::TTypedDecoder;
};

class THL7RPDecoder : public TTypedDecoder<TRPCodec, IRPEdit> {
 public:
  using TTypedDecoder::TTypedDecoder;
  Ref<IHL7RP> GetRP() { return Item(0); }
  void SetRP(const Ref<IHL7RP>& Value) { SetItem(0, Value); }
};

class TEIDecoder : public TTypedDecoder<TEICodec, ISortableList, IEIEdit> {
 public:
  using TTypedDecoder::TTypedDecoder;
};

// One-call conversions; each owns one decoder of its type. A value they
// hand out stays valid after the conversion object is gone.
class TXCNToText {
 public:
  std::string XCNToText(const Ref<IHL7XCN>& Value);
  Ref<IHL7XCN> TextToXCN(const std::string& Text);

 private:
  Ref<TXCNDecoder> FDecoder = MakeRef<TXCNDecoder>();
};
class THDToText {
 public:
  std::string HDToText(const Ref<IHL7HD>& Value);
  Ref<IHL7HD> TextToHD(const std::string& Text);

 private:
  Ref<THDDecoder> FDecoder = MakeRef<THDDecoder>();
};
class TCXToText {
 public:
  std::string CXToText(const Ref<IHL7CX>& Value);
  Ref<IHL7CX> TextToCX(const std::string& Text);

 private:
  Ref<TCXDecoder> FDecoder = MakeRef<TCXDecoder>();
};
class TEIToText {
 public:
  Ref<IHL7EI> TextToEI(const std::string& Text);

 private:
  Ref<TEIDecoder> FDecoder = MakeRef<TEIDecoder>();
};

// Empty for no value.
std::string XCNToText(const Ref<IHL7XCN>& Value);
// No value for the empty text.
Ref<IHL7XCN> XCNFromText(const std::string& Text);
std::string HDToText(const Ref<IHL7HD>& Value);
// A free-standing copy (TDefaultHD), or no value.
Ref<IHL7HD> HDFromText(const std::string& Text);
std::string CXToText(const Ref<IHL7CX>& Value);
// A free-standing copy (TSpecificCX of kind cxNone), or no value.
Ref<IHL7CX> CXFromText(const std::string& Text);
Ref<IHL7EI> EIFromText(const std::string& Text);
Ref<IHL7RP> DecodeRPText(const std::string& Text);
std::string RPToText(const Ref<IHL7RP>& Value);

}  // namespace qv
