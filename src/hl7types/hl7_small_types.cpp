// The composite ID number and name (CN) and the terminology element SMA.
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_type_classes.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

// ---- THL7CN --------------------------------------------------------------

// Senders that put the authority into the enclosing field's component 9
// rather than into the CN's own part 9 are read too.
std::string THL7CN::GetNameSpaceID() {
  std::string ns = GetPart(9);
  if (ns.empty() && GetComponent() != 0) ns = GetValue(9, 1);
  return ns;
}

void THL7CN::SetNameSpaceID(const std::string& Value) {
  if (Value == GetNameSpaceID()) return;
  SetPart(Value, 9);
}

Ref<IHL7HD> THL7CN::GetAssigningAuthority() { return Ref<IHL7HD>(static_cast<IHL7HD*>(this)); }

// Only the namespace is kept. Nothing clears it, for which the message
// is made Rewritable (and stays so).
void THL7CN::SetAssigningAuthority(const Ref<IHL7HD>& Value) {
  if (Value) {
    SetNameSpaceID(Value->GetNameSpaceID());
    return;
  }
  HL7Message()->SetRewritable(true);
  SetPart(std::string(), 9);
}

Ref<IHL7HD> THL7CN::GetAssigningFacility() { return GetNullHD(); }
void THL7CN::SetAssigningFacility(const Ref<IHL7HD>&) {}

std::string THL7CN::GetIdentifierTypeCode() { return IsProviderNumber(GetIDNumber()) ? "UPIN" : "L"; }
void THL7CN::SetIdentifierTypeCode(const std::string&) {}

// A CN has none of these.
std::string THL7CN::GetUniversalID() { return {}; }
void THL7CN::SetUniversalID(const std::string&) {}
std::string THL7CN::GetUniversalIDType() { return {}; }
void THL7CN::SetUniversalIDType(const std::string&) {}
std::string THL7CN::GetCheckDigit() { return {}; }
void THL7CN::SetCheckDigit(const std::string&) {}
std::string THL7CN::GetCheckDigitSchemeCode() { return {}; }
void THL7CN::SetCheckDigitSchemeCode(const std::string&) {}
std::string THL7CN::GetIdentifierCheckDigit() { return {}; }
void THL7CN::SetIdentifierCheckDigit(const std::string&) {}
std::string THL7CN::GetNameTypeCode() { return {}; }
void THL7CN::SetNameTypeCode(const std::string&) {}

void THL7CN::SetSegmentIndex(int32_t) {}

// ---- THL7SMA -------------------------------------------------------------

namespace {
constexpr int32_t kValues = 3;
constexpr int32_t kFlag = 6;
}  // namespace

void THL7SMA::Clear() {
  HL7Message()->SetRewritable(true);
  for (int i = 0, n = ValueCount(); i < n; ++i) SetValue(i, std::string());
  if (ValueCount() != 0) throw EAssertionFailed("Failed to clear values");
}

bool THL7SMA::IsFlagSet() { return SameText(GetPart(kFlag), "T"); }

void THL7SMA::SetFlag(bool Value) { SetPart(Value ? "T" : "F", kFlag); }

void THL7SMA::GetValues(std::vector<std::string>& Strings) {
  for (int i = 0, n = ValueCount(); i < n; ++i) Strings.push_back(GetValue(i));
}

std::string THL7SMA::GetValue(int Index) { return GetPart(kValues, Index + 1); }

// One value stands in its component as plain text, with no subcomponent
// list to count.
int THL7SMA::ValueCount() {
  if (const int n = GetSubComponentCount(kValues)) return n;
  return GetPart(kValues).empty() ? 0 : 1;
}

void THL7SMA::SetValue(int Index, const std::string& Text) { SetPart(Text, kValues, Index + 1); }

}  // namespace qv
