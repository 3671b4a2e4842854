/*
 * Brings a provider's XCN into one form. FixProvider settles the number first, and the kind of
 * that number then decides the identifier type, the assigning authority and whether the staff
 * cache may supply a missing name.
 */
#include "directory/provider_fix.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "security/hl7_security.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr std::string_view kUnknownProvider = "0000000Y";
// Digits and punctuation a provider's name never holds; hyphens and blanks stay.
constexpr std::string_view kNameRemovalSet = "1234567890!@#$%^&*()_+={}[]:;\"\\/<>,./?~`'";

std::string NameWord(const std::string& s) { return AsciiUpper(StripChars(s, kNameRemovalSet)); }

void FixProvider(const Ref<IHL7XCN>& xcn, const std::string& nameType, bool fromStaffCache) {
  Assert(xcn != nullptr && !nameType.empty(), "Assertion failure (provider_fix)");
  // An empty XCN must stay empty; going on would give it the unknown-provider number.
  if (xcn->GetIDNumber().empty() && xcn->GetFamilyName().empty() && xcn->GetGivenName().empty()) return;
  bool valid = false;
  std::string id;
  FixProviderNumber(xcn->GetIDNumber(), valid, id);
  xcn->SetIDNumber(id);
  int kind = 0;
  GetProviderNumberKind(id, kind);
  if (kind == 1 || kind == 2) {
    xcn->SetIdentifierTypeCode("UPIN");
    xcn->SetIdentifierCheckDigit("");
    // Runs before the name clean-up below, so names copied from the cache are stripped and
    // upper-cased too.
    if (fromStaffCache && xcn->GetFamilyName().empty() && xcn->GetGivenName().empty())
      GetSTFCache()->CompleteXCN(xcn);
  } else {
    // "UPIN" on a number of another kind becomes "L"; any other type code already present is kept.
    const std::string type = Trim(xcn->GetIdentifierTypeCode());
    if (type.empty() || SameText(type, "UPIN")) xcn->SetIdentifierTypeCode("L");
  }
  xcn->SetFamilyName(NameWord(xcn->GetFamilyName()));
  xcn->SetGivenName(NameWord(xcn->GetGivenName()));
  xcn->SetMiddleName(NameWord(xcn->GetMiddleName()));
  xcn->SetPrefix(AsciiUpper(NormalizeTitle(xcn->GetPrefix())));
  xcn->SetDegree(AsciiUpper(xcn->GetDegree()));
  if (xcn->GetNameTypeCode().empty()) xcn->SetNameTypeCode(nameType);
  if (kind == 1) {
    Ref<IHL7HD> authority = xcn->GetAssigningAuthority();
    authority->SetNameSpaceID("AUSHICPR");
    authority->SetUniversalID("");
    authority->SetUniversalIDType("");
  } else if (kind == 2) {
    CopyHD(GetHL7Registrar()->AssigningAuthority(), xcn->GetAssigningAuthority());
  }
}

const bool kInstalled = [] {
  SetFixXCN(FixProvider);
  return true;
}();

}  // namespace

void FixProviderNumber(std::string_view Text, bool& Valid, std::string& Fixed) {
  const std::string t = AsciiUpper(Trim(Text));
  Valid = IsValidProviderNumber(t);
  // Padded before the comparison, so a bare "Y" also counts as the unknown provider.
  const std::string padded = t.size() < 8 ? PadLeftZeros(t, 8) : t;
  if (!t.empty() && padded != kUnknownProvider && t != "99999999") {
    // A number that fails the check is kept, trimmed and upper-cased but not padded, so what was
    // entered is not lost.
    Fixed = Valid ? padded : t;
    return;
  }
  Valid = false;
  Fixed = std::string(kUnknownProvider);
}

}  // namespace qv
