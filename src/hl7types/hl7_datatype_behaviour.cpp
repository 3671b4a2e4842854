// The accessors of the data-type classes that do more than read and write
// one position: legacy placements, word-wrap control, free-text
// reassembly, tolerant reads, encapsulated data, samples and generic items.
// A setter given the value its getter answers writes nothing, so writing
// back what was read keeps the message byte for byte.
#include <cctype>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "hl7/hl7_enums.h"
#include "hl7types/hl7_type_classes.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {

namespace {

const std::string kUPIN = "UPIN";
// Stands in part 9 of the OBR composite as a marker; the accessors of the patient location type at
// the end of the file keep it from callers.
const std::string kHICPatientLocation = "AUSHICPR";

// The XCN's legacy placements.
template <class C>
std::string XCNIdentifierTypeCode(C& X) {
  // Part 13 wins, and part 11, the check digit's place, is read only when 13 is empty. With 11 =
  // "UPIN" and 13 empty the answer is "UPIN".
  std::string code = X.GetPart(13);
  return code.empty() ? X.GetPart(11) : code;
}

template <class C>
void SetXCNIdentifierTypeCode(C& X, const std::string& Value) {
  // Compares with the value as read, fallback included, so writing back a code that was found in
  // part 11 does not copy it into part 13.
  if (Value == XCNIdentifierTypeCode(X)) return;
  X.SetPart(Value, 13);
}

template <class C>
void SetXCNIdentifierCheckDigit(C& X, const std::string& Value) {
  if (Value == X.GetPart(11)) return;
  // This one value is a type code and not a check digit, so it moves to part 13 and part 11 is
  // emptied. Setting "upin" over a check digit of "7" leaves 13 = "upin" and 11 empty. If part 11
  // already holds exactly the value given, the test above returns first and it stays there.
  if (SameText(Value, kUPIN)) {
    X.SetPart(Value, 13);
    X.SetPart(std::string(), 11);
  } else {
    X.SetPart(Value, 11);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // No digit has a negative value, so -1 marks any other character for HexDecode.
  return -1;
}

// Pairs of hexadecimal digits up to the first character that is not one.
std::string HexDecode(std::string_view Text) {
  std::string out;
  // Testing i + 1 keeps the second digit inside the text and drops an odd last one: "4A6" gives
  // the single byte 4A. Empty text gives an empty result.
  for (size_t i = 0; i + 1 < Text.size(); i += 2) {
    const int hi = HexDigit(Text[i]), lo = HexDigit(Text[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

}  // namespace

// ---- THL7QIP -------------------------------------------------------------

std::string THL7QIP::GetFieldName() {
  // The result of WordWrap needs a name: an unnamed temporary would be destroyed at the end of
  // this statement, before GetPart runs.
  auto wrap = WordWrap(*this, false);
  return GetPart(1);
}

void THL7QIP::SetFieldName(const std::string& Value) { SetPart(Value, 1); }

std::vector<std::string> THL7QIP::GetValueList() {
  auto wrap = WordWrap(*this, false);
  std::vector<std::string> values;
  for (int j = 1;; ++j) {
    std::string v = GetPart(2, j);
    // The first empty value ends the list, since nothing else marks its end. Values "A", "", "C"
    // read back as just "A".
    if (v.empty()) break;
    values.push_back(std::move(v));
  }
  return values;
}

void THL7QIP::SetValueList(const std::vector<std::string>& Value) {
  // Vector indexes start at 0 and positions inside part 2 at 1, so Value[0] goes to position 1,
  // where GetValueList starts reading.
  for (size_t i = 0; i < Value.size(); ++i) SetPart(Value[i], 2, static_cast<int32_t>(i) + 1);
}

std::string THL7QIP::GetValue(int Index) {
  auto wrap = WordWrap(*this, false);
  return GetPart(2, Index + 1);
}

void THL7QIP::SetValue(int Index, const std::string& Text) { SetPart(Text, 2, Index + 1); }

// ---- THL7XPN -------------------------------------------------------------

std::string THL7XPN::GetNameTypeCode() {
  // Part 7 is the current place of the code, and part 8 the legacy one, read only when 7 is empty.
  std::string code = GetPart(7);
  return code.empty() ? GetPart(8) : code;
}

void THL7XPN::SetNameTypeCode(const std::string& Value) {
  if (Value == GetNameTypeCode()) return;
  // Has to be worked out before part 7 is written: afterwards 7 would no longer be empty and the
  // old code in part 8 would go unnoticed.
  const bool legacy = GetPart(7).empty() && !GetPart(8).empty();
  const Ref<IHL7Message> m = HL7Message();
  // Clearing the code is honoured only in a message that is rewritable; otherwise both parts stay
  // as they are.
  if (Value.empty() && !m->GetRewritable()) return;
  SetPart(Value, 7);
  if (legacy) {
    // Emptying part 8 completes the move of the code to part 7, so rewriting is switched on for
    // this one write even if the message does not have it on. The guard is confined to this block
    // to keep that exception short.
    TOptionGuard rewrite(m, &IHL7Message::GetRewritable, &IHL7Message::SetRewritable, true);
    SetPart(std::string(), 8);
  }
}

// ---- THL7XCN -------------------------------------------------------------

std::string THL7XCN::GetIdentifierCheckDigit() { return GetPart(11); }
void THL7XCN::SetIdentifierCheckDigit(const std::string& Value) { SetXCNIdentifierCheckDigit(*this, Value); }
std::string THL7XCN::GetIdentifierTypeCode() { return XCNIdentifierTypeCode(*this); }
void THL7XCN::SetIdentifierTypeCode(const std::string& Value) { SetXCNIdentifierTypeCode(*this, Value); }


// ---- THL7XTN -------------------------------------------------------------

std::string THL7XTN::GetPhoneNumber() { return DigitsOnly(GetPart(7)); }

void THL7XTN::SetPhoneNumber(const std::string& Value) {
  const std::string digits = DigitsOnly(Value);
  // Compares digits only, so setting "5550100" over a stored "555-0100" keeps the hyphen.
  if (digits == GetPhoneNumber()) return;  // the stored layout stays
  SetPart(digits, 7);
}

// ---- THL7FT, THL7SimpleTypes ---------------------------------------------

std::string THL7FT::GetExtraSubComponents() {
  std::string extra;
  // Starts at 2 because the callers read the first value themselves with GetPart(1). Values "A",
  // "B", "C" give "&B&C" here and "A&B&C" in the caller, and the first empty value ends the run.
  // The callers' word-wrap setting is still in force during these reads.
  for (int j = 2;; ++j) {
    const std::string v = GetPart(1, j);
    if (v.empty()) break;
    extra += "&" + v;
  }
  return extra;
}

std::string THL7FT::GetSimpleTypeValue() {
  // Word wrap is on for this read and off in GetFreeText; otherwise the two build the same text.
  // Each setter compares with its own getter, so the two settings must not be mixed up.
  auto wrap = WordWrap(*this, true);
  return GetPart(1) + GetExtraSubComponents();
}

void THL7FT::SetSimpleTypeValue(const std::string& Value) {
  if (Value == GetSimpleTypeValue()) return;
  SetPart(Value, 1);
}

std::string THL7FT::GetFreeText() {
  auto wrap = WordWrap(*this, false);
  return GetPart(1) + GetExtraSubComponents();
}

void THL7FT::SetFreeText(const std::string& Value) {
  if (Value == GetFreeText()) return;
  SetPart(Value, 1);
}

std::string THL7SimpleTypes::GetSimpleTypeValue() {
  auto wrap = WordWrap(*this, false);
  try {
    return GetPart(1);
  } catch (const std::runtime_error&) {
    const Ref<IHL7Message> m = HL7Message();
    // Without the user flag the original error goes on to the caller unchanged.
    if (!m->GetUserFlag()) throw;
    TOptionGuard raw(m, &IHL7Message::GetRaw, &IHL7Message::SetRaw, true);
    // The raw text still carries its escape sequences, so the line break sequence is turned into
    // CR LF by hand. Other sequences are left as they stand.
    return ReplaceAll(GetPart(1), "\\.br\\", "\r\n");
  }
}

void THL7SimpleTypes::SetSimpleTypeValue(const std::string& Value) {
  // This comparison reads the stored value, so a value that cannot be read raises here, before
  // anything is written, unless the user flag allows the raw read.
  if (Value == GetSimpleTypeValue()) return;
  SetPart(Value, 1);
}

std::string THL7SimpleTypes::GetFreeText() { return GetSimpleTypeValue(); }
void THL7SimpleTypes::SetFreeText(const std::string& Value) { SetSimpleTypeValue(Value); }

// ---- THL7ED --------------------------------------------------------------

std::string THL7ED::GetData() {
  auto wrap = WordWrap(*this, false);
  return GetPart(5);
}

void THL7ED::SetData(const std::string& Value) {
  auto wrap = WordWrap(*this, false);
  SetPart(Value, 5);
}

void THL7ED::LoadFromStream(std::istream& Stream, TEDDataType Type, TEDDataSubtype Subtype) {
  const std::string encoded = Base64EncodeStream(&Stream);
  // Encoding comes before any write, so an empty stream leaves the data, the encoding and both
  // types as they were. Clear is the call that empties them.
  if (encoded.empty()) return;
  SetData(encoded);
  SetEncoding("Base64");
  SetMainTypeData(EDTypeToStr(Type));
  SetDataSubType(EDSubTypeToStr(Subtype));
}

void THL7ED::LoadFromString(const std::string& Text, TEDDataType Type, TEDDataSubtype Subtype) {
  std::istringstream in(Text);
  LoadFromStream(in, Type, Subtype);
}

void THL7ED::SaveToStream(std::ostream& Stream, TEDDataType& Type, TEDDataSubtype& Subtype) {
  const std::string encoding = GetEncoding();
  const std::string data = GetData();
  std::string payload;
  // The encoding name is matched ignoring case. Any name other than these two, or none, passes the
  // data on as stored.
  if (SameText(encoding, "Base64")) payload = Base64Decode(data);
  else if (SameText(encoding, "Hex")) payload = HexDecode(data);
  else payload = data;
  // With an empty payload the stream is left untouched, yet Type and Subtype are still filled in
  // below.
  if (!payload.empty()) Stream.write(payload.data(), static_cast<std::streamsize>(payload.size()));
  GetDataTypes(Type, Subtype);
}

void THL7ED::SaveToString(TEDDataType& Type, TEDDataSubtype& Subtype, std::string& Text) {
  std::ostringstream out;
  SaveToStream(out, Type, Subtype);
  Text = out.str();
}

std::string THL7ED::GetDecodedData() {
  // SaveToString requires both outputs; they are discarded here, as only the text is wanted.
  TEDDataType type = 0;
  TEDDataSubtype subtype = 0;
  std::string text;
  SaveToString(type, subtype, text);
  return text;
}

void THL7ED::Clear() {
  const std::string empty;
  SetData(empty);
  SetDataSubType(empty);
  SetEncoding(empty);
  SetMainTypeData(empty);
  SetNameSpaceID(empty);
  SetUniversalID(empty);
  SetUniversalIDType(empty);
}

void THL7ED::GetDataTypes(TEDDataType& Type, TEDDataSubtype& Subtype) {
  Type = GetTypeCode();
  Subtype = GetSubTypeCode();
}
TEDDataSubtype THL7ED::GetSubTypeCode() { return StrToEDSubType(GetDataSubType()); }
TEDDataType THL7ED::GetTypeCode() { return StrToEDType(GetMainTypeData()); }
// The digest is taken over the stored text and not over the decoded payload, so the same bytes
// held as Base64 and as Hex give different digests.
std::string THL7ED::GetDataDigest() { return MD5Hex(GetData()); }
void THL7ED::SetSubTypeCode(TEDDataSubtype Value) { SetDataSubType(EDSubTypeToStr(Value)); }
void THL7ED::SetTypeCode(TEDDataType Value) { SetMainTypeData(EDTypeToStr(Value)); }

// ---- THL7RP --------------------------------------------------------------

void THL7RP::GetDataTypes(TEDDataType& Type, TEDDataSubtype& Subtype) {
  Type = GetTypeCode();
  Subtype = GetSubTypeCode();
}
TEDDataSubtype THL7RP::GetSubTypeCode() { return StrToEDSubType(GetSubType()); }
TEDDataType THL7RP::GetTypeCode() { return StrToEDType(GetTypeOfData()); }
void THL7RP::SetSubTypeCode(TEDDataSubtype Value) { SetSubType(EDSubTypeToStr(Value)); }
void THL7RP::SetTypeCode(TEDDataType Value) { SetTypeOfData(EDTypeToStr(Value)); }

// ---- THL7MA --------------------------------------------------------------

std::vector<std::string> THL7MA::GetSample(int Index) {
  // Index counts from 0 and repetitions from 1. The object stays on this repetition afterwards, so
  // later part reads and writes on it go there too.
  SetRepetition(Index + 1);
  std::vector<std::string> values;
  const int32_t count = GetComponentCount();
  // Empty components are kept, so values[j - 1] is always component j.
  for (int32_t j = 1; j <= count; ++j) values.push_back(GetPart(j));
  // A repetition of one value has no component list, yet holds a value.
  if (count == 0) {
    std::string single = GetPart(1);
    if (!single.empty()) values.push_back(std::move(single));
  }
  return values;
}

void THL7MA::Clear() {
  const Ref<IHL7Message> m = HL7Message();
  // The count is read once and the repetitions are cleared from the last to the first, so clearing
  // one cannot shift the number of any still to come.
  for (int32_t r = GetRepetitionCount(); r >= 1; --r) m->ClearField(GetSegmentIndex(), GetField(), r);
}

int THL7MA::Count() { return GetRepetitionCount(); }

void THL7MA::SetSample(int Index, const std::vector<std::string>& Values) {
  // Moves the object to the repetition first, because SetPart names only the component. Values[0]
  // then goes to component 1.
  SetRepetition(Index + 1);
  for (size_t j = 0; j < Values.size(); ++j) SetPart(Values[j], static_cast<int32_t>(j) + 1);
}

void THL7MA::SetValue(int Index, int Component, const std::string& Text) {
  SetRepetition(Index + 1);
  SetPart(Text, Component + 1);
}

// ---- THL7CM --------------------------------------------------------------

std::string THL7CM::GetItem(int Index) { return GetPart(Index + 1); }

void THL7CM::SetItem(int Index, const std::string& Text) { SetPart(Text, Index + 1); }

int THL7CM::Count() {
  int last = 0;
  int emptyRun = 0;
  // One empty item counts as a gap, and two in a row end the scan. For "A", "", "C" followed by
  // empties, k = 3 sets last to 3, k = 4 and 5 make the run of two, and the answer is 3. If the
  // first two items are empty, the answer is 0.
  for (int k = 1; emptyRun < 2; ++k) {
    if (GetPart(k).empty()) {
      ++emptyRun;
    } else {
      emptyRun = 0;
      last = k;
    }
  }
  return last;
}

// ---- THL7CM_OBR_Common ---------------------------------------------------

std::string THL7CM_OBR_Common::GetPatientLocationType() {
  std::string type = GetPart(9);
  // The marker is hidden and reads as no location type. The comparison is exact, so the same
  // letters in another case are answered as an ordinary value.
  return type == kHICPatientLocation ? std::string() : type;
}

void THL7CM_OBR_Common::SetPatientLocationType(const std::string& Value) {
  // The marker cannot be set through here. While it is stored the getter answers empty, so setting
  // an empty value also stops here and the marker survives; any other value replaces it.
  if (Value == kHICPatientLocation || Value == GetPatientLocationType()) return;
  SetPart(Value, 9);
}

}  // namespace qv
