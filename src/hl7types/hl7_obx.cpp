// The hand-written parts of THL7OBX: OBX-5 read and written through a
// wrapper chosen by the value type of OBX-2, the value type itself, the
// identifier suffix and the raw first value; and the value wrappers with
// their two inner types of their own (TX and the null value).
//
// Reading never changes the message: choosing a wrapper clears nothing, and
// a value type read in another letter case (or the empty and the null value
// type) keeps its wrapper. Only a new value type written through
// Set_Value_Type clears the values the old type held.
#include <stdexcept>

#include "hl7types/hl7_obx_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/text_case.h"
#include "util/string_buffer.h"

namespace qv {

// ---- Inner types of their own

std::string THL7TX::GetSimpleTypeValue() {
  const int32_t n = GetRepetitionCount();
  if (n <= 0) return {};
  const int32_t keep = GetRepetition();
  TStringBuffer text(n * 150, 500);
  for (int32_t r = 1; r <= n; ++r) {
    SetRepetition(r);
    if (r > 1) text.Append("\r\n");
    text.Append(GetPart(1));
  }
  SetRepetition(keep);
  return text.CopyText();
}

void THL7TX::SetSimpleTypeValue(const std::string& Value) {
  if (Value == GetPart(1)) return;
  SetPart(Value, 1);
}

std::string THL7NullSimpleTypes::GetSimpleTypeValue() { return GetPart(1); }
void THL7NullSimpleTypes::SetSimpleTypeValue(const std::string&) { SetPart({}, 1); }

// ---- Wrappers

Ref<IInterface> THL7OBXBase::GetObservation_Value(int32_t Repetition) {
  FInner->SetRepetition(Repetition);
  return Ref<IInterface>(dynamic_cast<IInterface*>(FInner));
}

bool THL7OBXBase::IsDatatype(const std::string& ValueType) { return SameText(ValueType, GetDatatype()); }

namespace {

// A value cast to I; nothing stays nothing, another interface raises the
// interface-cast error.
template <class I>
Ref<I> Cast(const Ref<IInterface>& Value) {
  return Value ? As<I>(Value) : Ref<I>();
}

template <class T, class I, void (*Copy)(const Ref<I>&, const Ref<I>&)>
class TOBXTypedValue : public THL7OBXBase {
 public:
  TOBXTypedValue(THL7MessageSegment* Root, std::string Type) : THL7OBXBase(Root), type_(std::move(Type)) {
    inner_ = Inner(new T(Root));
  }
  std::string GetDatatype() override { return type_; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override {
    Ref<I> typed = Cast<I>(Value);
    inner_->SetRepetition(Repetition);
    Copy(typed, Ref<I>(inner_));
  }

 private:
  std::string type_;
  T* inner_;
};

// ST, DT, TM and NM share one wrapper class.
class THL7OBXSimpleTypes : public THL7OBXBase {
 public:
  explicit THL7OBXSimpleTypes(THL7MessageSegment* Root) : THL7OBXBase(Root) { inner_ = Inner(new THL7SimpleTypes(Root)); }
  std::string GetDatatype() override { return {}; }
  bool IsDatatype(const std::string& ValueType) override {
    const std::string t = AsciiUpper(ValueType);
    return !t.empty() && std::string("-ST-DT-TM-NM-").find("-" + t + "-") != std::string::npos;
  }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override {
    Ref<IHL7SimpleTypes> typed = Cast<IHL7SimpleTypes>(Value);
    auto wrap = WordWrap(*this, false);
    inner_->SetRepetition(Repetition);
    CopySimpleTypes(typed, Ref<IHL7SimpleTypes>(inner_));
  }

 private:
  THL7SimpleTypes* inner_;
};

class THL7OBXFT : public THL7OBXBase {
 public:
  explicit THL7OBXFT(THL7MessageSegment* Root) : THL7OBXBase(Root) { inner_ = Inner(new THL7FT(Root)); }
  std::string GetDatatype() override { return "FT"; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override {
    inner_->SetRepetition(Repetition);
    if (Ref<IHL7FreeText> text = Supports<IHL7FreeText>(Value)) {
      inner_->SetSimpleTypeValue(text->GetFreeText());
    } else if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(Value)) {
      CopySimpleTypes(simple, Ref<IHL7SimpleTypes>(inner_));
    } else if (Value) {
      throw std::runtime_error("No interfaces to work with FT OBX");
    } else {
      CopySimpleTypes(nullptr, Ref<IHL7SimpleTypes>(inner_));
    }
  }

 private:
  THL7FT* inner_;
};

// A stored TX reads as one text of every repetition; only the first value
// can be read or written.
class THL7OBXTX : public THL7OBXBase {
 public:
  explicit THL7OBXTX(THL7MessageSegment* Root) : THL7OBXBase(Root) { inner_ = Inner(new THL7TX(Root)); }
  std::string GetDatatype() override { return "TX"; }
  Ref<IInterface> GetObservation_Value(int32_t Repetition) override {
    if (Repetition > 1) throw std::runtime_error("Only Check First Value");
    return THL7OBXBase::GetObservation_Value(Repetition);
  }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override {
    if (Repetition > 1) throw std::runtime_error("Text values are converted to Free Text, only set first value");
    inner_->SetRepetition(Repetition);
    if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(Value))
      CopySimpleTypes(simple, Ref<IHL7SimpleTypes>(inner_));
    else if (Value)
      throw std::runtime_error("Must Support SimpleType Interface in OBX TX Type");
    else
      inner_->SetSimpleTypeValue({});
  }
  // A new value type empties every line, not only the first that can be
  // written.
  void ClearObservation_Value(int32_t Repetition) override {
    inner_->SetRepetition(Repetition);
    inner_->SetSimpleTypeValue({});
  }

 private:
  THL7TX* inner_;
};

// TS, and DTM (v2.5's date and time), which is written as TS is.
class THL7OBXTS : public THL7OBXBase {
 public:
  THL7OBXTS(THL7MessageSegment* Root, std::string Type) : THL7OBXBase(Root), type_(std::move(Type)) {
    inner_ = Inner(new THL7TS(Root));
  }
  std::string GetDatatype() override { return type_; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override {
    Ref<IHL7SimpleTypes> simple = Cast<IHL7SimpleTypes>(Value);
    inner_->SetRepetition(Repetition);
    inner_->SetFormattedTime(simple ? simple->GetSimpleTypeValue() : std::string());
  }

 private:
  std::string type_;
  THL7TS* inner_;
};

// The empty value type and the HL7 null value: the value is ignored and
// the empty text written.
class THL7OBXNULL : public THL7OBXBase {
 public:
  explicit THL7OBXNULL(THL7MessageSegment* Root) : THL7OBXBase(Root) { inner_ = Inner(new THL7NullSimpleTypes(Root)); }
  std::string GetDatatype() override { return "SimpleTypes"; }
  bool IsDatatype(const std::string& ValueType) override { return ValueType.empty() || ValueType == "\"\""; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>&) override {
    inner_->SetRepetition(Repetition);
    inner_->SetSimpleTypeValue({});
  }

 private:
  THL7NullSimpleTypes* inner_;
};

template <class T, class I, void (*Copy)(const Ref<I>&, const Ref<I>&)>
THL7OBXBase* Typed(THL7MessageSegment* OBX, const std::string& Type) {
  return new TOBXTypedValue<T, I, Copy>(OBX, Type);
}

// The value as I (nothing stays nothing), copied into the inner object at
// Repetition.
template <class I, class T, void (*Copy)(const Ref<I>&, const Ref<I>&)>
void SetTyped(T* Inner, int32_t Repetition, const Ref<IInterface>& Value) {
  Ref<I> typed = Cast<I>(Value);
  Inner->SetRepetition(Repetition);
  Copy(typed, Ref<I>(Inner));
}

}  // namespace

THL7OBXCD::THL7OBXCD(THL7MessageSegment* RootSegment) : THL7OBXExactBase(RootSegment) {
  FValue = Inner(new THL7CD(RootSegment));
}
void THL7OBXCD::SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) {
  SetTyped<IHL7CD, THL7CD, CopyCD>(FValue, Repetition, Value);
}

THL7OBXMA::THL7OBXMA(THL7MessageSegment* RootSegment) : THL7OBXExactBase(RootSegment) {
  FValue = Inner(new THL7MA(RootSegment));
}
void THL7OBXMA::SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) {
  SetTyped<IHL7MA, THL7MA, CopyMA>(FValue, Repetition, Value);
}

THL7OBXNA::THL7OBXNA(THL7MessageSegment* RootSegment) : THL7OBXExactBase(RootSegment) {
  FValue = Inner(new THL7NA(RootSegment));
}
void THL7OBXNA::SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) {
  SetTyped<IHL7NA, THL7NA, CopyNA>(FValue, Repetition, Value);
}

THL7OBXEI::THL7OBXEI(THL7MessageSegment* RootSegment) : THL7OBXExactBase(RootSegment) {
  FValue = Inner(new THL7EI(RootSegment));
}
void THL7OBXEI::SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) {
  SetTyped<IHL7EI, THL7EI, CopyEI>(FValue, Repetition, Value);
}

THL7OBXBase* NewOBXValueWrapper(THL7MessageSegment* OBX, const std::string& T) {
  // CWE and CNE hold CE's first six components: read and written as CE,
  // under the type as received.
  if (T == "CE" || T == "CWE" || T == "CNE") return Typed<THL7CE, IHL7CE, CopyCE>(OBX, T);
  if (T == "CF") return Typed<THL7CF, IHL7CF, CopyCF>(OBX, T);
  if (T == "CK") return Typed<THL7CK, IHL7CK, CopyCK>(OBX, T);
  if (T == "CP") return Typed<THL7CP, IHl7CP, CopyCP>(OBX, T);
  if (T == "CX") return Typed<THL7CX, IHL7CX, CopyCX>(OBX, T);
  if (T == "DT" || T == "NM" || T == "ST" || T == "TM") return new THL7OBXSimpleTypes(OBX);
  if (T == "ED") return Typed<THL7ED, IHL7ED, CopyED>(OBX, T);
  if (T == "FT") return new THL7OBXFT(OBX);
  if (T == "MO") return Typed<THL7MO, IHL7MO, CopyMO>(OBX, T);
  if (T == "RP") return Typed<THL7RP, IHL7RP, CopyRP>(OBX, T);
  if (T == "SN") return Typed<THL7SN, IHL7SN, CopySN>(OBX, T);
  if (T == "TS" || T == "DTM") return new THL7OBXTS(OBX, T);
  if (T == "TX") return new THL7OBXTX(OBX);
  if (T == "XAD") return Typed<THL7XAD, IHL7XAD, CopyXAD>(OBX, T);
  if (T == "XCN") return Typed<THL7XCN, IHL7XCN, CopyXCN>(OBX, T);
  if (T == "XON") return Typed<THL7XON, IHL7XON, CopyXON>(OBX, T);
  if (T == "XPN") return Typed<THL7XPN, IHL7XPN, CopyXPN>(OBX, T);
  if (T == "XTN") return Typed<THL7XTN, IHL7XTN, CopyXTN>(OBX, T);
  if (T.empty() || T == "\"\"") return new THL7OBXNULL(OBX);
  if (T == "CD") return new THL7OBXCD(OBX);
  if (T == "NA") return new THL7OBXNA(OBX);
  if (T == "MA") return new THL7OBXMA(OBX);
  if (T == "EI") return new THL7OBXEI(OBX);
  return nullptr;
}

// ---- THL7OBX

namespace {
// The value types OBX-5 supports, in the table's order; the empty text and
// the HL7 null value end the common ones; the types of later versions that
// read as one of them follow.
const char* const kValueTypes[] = {"CE",  "CF", "CK",     "CP", "CX", "DT", "ED", "FT",  "MO",  "NM",
                                   "RP",  "SN", "ST",     "TM", "TS", "TX", "XAD", "XCN", "XON", "XPN",
                                   "XTN", "",   "\"\"", "CD", "NA", "MA", "EI", "CWE", "CNE", "DTM"};
constexpr int32_t kValueField = 5;
constexpr int32_t kTypeField = 2;
}  // namespace

THL7OBX::~THL7OBX() = default;

THL7OBXBase* THL7OBX::CurrentWrapper() {
  const std::string stored = GetFieldValue(kTypeField);
  if (FCurrent && FCurrent->IsDatatype(stored)) return FCurrent;
  FCurrent = nullptr;
  const std::string upper = AsciiUpper(stored);
  if (FWrappers.empty())
    for (const char* t : kValueTypes) FWrappers.emplace_back(t, nullptr);
  for (auto& [type, wrapper] : FWrappers) {
    if (type != upper) continue;
    if (!wrapper) {
      // The segment owns the wrapper as its child; the table only points.
      wrapper = AddPart(NewOBXValueWrapper(this, type), 0);
      wrapper->SetField(kValueField);
    }
    FCurrent = wrapper;
    return FCurrent;
  }
  throw std::runtime_error("Unknown OBX datatype: " + stored);
}

void THL7OBX::ClearObservationValues() {
  if (!FCurrent) return;
  HL7Message()->SetRewritable(true);
  const int32_t n = RepeatCount(kValueField);
  for (int32_t r = 1; r <= n; ++r) FCurrent->ClearObservation_Value(r);
  FCurrent = nullptr;
}

void THL7OBX::Changed() { FCurrent = nullptr; }

std::string THL7OBX::GetValue_Type() {
  const std::string stored = GetFieldValue(kTypeField);
  return stored == "TX" ? "FT" : stored;
}

void THL7OBX::SetValue_Type(const std::string& Value) {
  // What the getter answers (FT for a stored TX) writes nothing either.
  if (Value == GetFieldValue(kTypeField) || Value == GetValue_Type()) return;
  // The values go out through the wrapper of the type they were written
  // in; a type no wrapper serves leaves them alone.
  try {
    CurrentWrapper();
  } catch (const std::runtime_error&) {
    FCurrent = nullptr;
  }
  SetFieldValue(kTypeField, Value);
  ClearObservationValues();
}

Ref<IInterface> THL7OBX::GetObservationValue(int Index) {
  return CurrentWrapper()->GetObservation_Value(Index + 1);
}

void THL7OBX::SetObservationValue(int Index, const Ref<IInterface>& Value) {
  CurrentWrapper()->SetObservation_Value(Index + 1, Value);
}

void THL7OBX::AddObservationValue(const Ref<IInterface>& Value) {
  THL7OBXBase* wrapper = CurrentWrapper();
  wrapper->SetObservation_Value(RepeatCount(kValueField) + 1, Value);
}

std::string THL7OBX::GetObservationIDSuffix() { return FObservation_Identifier->GetPart(1, 2); }

void THL7OBX::SetObservationIDSuffix(const std::string& Value) {
  if (Value == GetObservationIDSuffix()) return;
  FObservation_Identifier->SetPart(Value, 1, 2);
}

std::string THL7OBX::GetRawValue() {
  const std::string type = GetValue_Type();
  if (type != "FT" && type != "ST") return {};
  TOptionGuard raw(HL7Message(), &IHL7Message::GetRaw, &IHL7Message::SetRaw, true);
  Ref<IHL7SimpleTypes> value = Supports<IHL7SimpleTypes>(GetObservationValue(0));
  return value ? value->GetSimpleTypeValue() : std::string();
}

}  // namespace qv
