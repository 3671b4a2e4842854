/*
 * Tests texts against the check characters of Australian health identifiers, and tests HL7 values
 * for enough content to count as present. Each number check normalises a copy of its text, refuses
 * wrong lengths and characters, then recomputes the check character and compares.
 * GetProviderNumberKind tries the short form before the long one and serves the simpler yes-or-no
 * questions. The data-type checks are compiled when the datatypes header exists; IsValidCX joins
 * the two halves by sending Medicare identifiers to the number check.
 */
#include "hl7/hl7_validity.h"

#include <cstdint>
#include <string>

#include "hl7/hl7_text_support.h"
#include "util/encoders.h"

namespace qv {

namespace {

// The characters a check character can be (util CheckDigitChar maps onto them).
constexpr std::string_view CheckAlphabet = "0123456789ABCDEFGHJKLPQRSTUVWXYZ";

// Value of the practice-location character of a short provider number.
int LocationValue(char c) {
  // The ranges close up over the gaps at I, O, S and Z, so the values run without a hole from 0 to
  // 31: 'H' is 17, 'J' is 18, 'Y' is 31.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'H') return c - 'A' + 10;
  if (c >= 'J' && c <= 'N') return c - 'J' + 18;
  if (c >= 'P' && c <= 'R') return c - 'P' + 23;
  if (c >= 'T' && c <= 'Y') return c - 'T' + 26;
  throw std::runtime_error("Invalid Digit in Prov No");
}

char ProviderCheckChar(int remainder) {
  // Indexed by a remainder modulo 11, so it holds eleven letters: 0 gives 'Y', 10 gives 'A'.
  static constexpr std::string_view checks = "YXWTLKJHFBA";
  if (remainder < 0 || remainder > 10)
    throw std::runtime_error("Passed Invalid Check Digit in Validate Prov No");
  return checks[remainder];
}

// Has to accept the same characters as LocationValue, which throws on others; testing here first
// turns bad input into a plain false.
bool IsLocationChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z' && c != 'I' && c != 'O' && c != 'S' && c != 'Z');
}

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

}  // namespace

bool IsValidMedicareNumber(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '-') digits += c;
  if (digits.size() != 10 && digits.size() != 11) return false;
  if (!AllDigits(digits) || digits[0] < '2' || digits[0] > '6') return false;
  static const int weights[8] = {1, 3, 7, 9, 1, 3, 7, 9};
  int sum = 0;
  // For 2123456701 the products 2+3+14+27+4+15+42+63 add up to 170, so the ninth digit must be 0.
  for (int i = 0; i < 8; ++i) sum += weights[i] * (digits[i] - '0');
  // The digits after the ninth take no part in the sum; they need only be digits.
  return digits[8] - '0' == sum % 10;
}

bool IsValidProviderNumber(std::string_view text) {
  if (text.size() < 5 || text.size() > 8) return false;
  // Leading zeros lost from the stem are put back, so "12341B" is tested as "0012341B" and the
  // fixed positions below hold.
  const std::string s = AsciiUpper(std::string(8 - text.size(), '0') + std::string(text));
  if (!AllDigits(std::string_view(s).substr(0, 6))) return false;
  if (!IsLocationChar(s[6])) return false;
  if (std::string_view("ABFHJKLTWXY").find(s[7]) == std::string_view::npos) return false;
  static const int weights[6] = {3, 5, 8, 4, 2, 1};
  int sum = 6 * LocationValue(s[6]);
  // For stem 123456 and location '1' the sum is 6 + 3+10+24+16+10+6 = 75; 75 % 11 is 9, which asks
  // for 'B'.
  for (int i = 0; i < 6; ++i) sum += weights[i] * (s[i] - '0');
  return s[7] == ProviderCheckChar(sum % 11);
}

bool IsValidLongProviderNumber(std::string_view text, bool pad) {
  std::string s = AsciiUpper(text);
  if (!pad) {
    if (s.size() != 11) return false;
  } else {
    if (s.size() < 8 || s.size() > 11) return false;
    const size_t tail = s.size() - 6;  // 2 to 5 characters after the stem
    // "AB1234XY" becomes "AB1234000XY": the zeros go between the stem and the tail, so the check
    // character stays last.
    s = s.substr(0, 6) + std::string(11 - s.size(), '0') + s.substr(6, tail);
  }
  for (int i = 0; i < 2; ++i)
    if (s[i] < 'A' || s[i] > 'Z') return false;
  if (!AllDigits(std::string_view(s).substr(2, 4))) return false;
  for (int i = 6; i < 10; ++i)
    if (CheckAlphabet.find(s[i]) == std::string_view::npos) return false;
  // The CRC covers the first ten characters in upper case and after padding, so both steps must
  // come before it.
  return s[10] == CheckDigitChar(Crc16String(std::string_view(s).substr(0, 10), 0));
}

bool GetProviderNumberKind(std::string_view text, int& kind) {
  kind = 0;
  // All zeros give the sum 0 and so the check character 'Y'; that number passes the arithmetic and
  // has to be refused by its text.
  if (IsValidProviderNumber(text) && text != "0000000Y") {
    kind = 1;
    return true;
  }
  if (IsValidLongProviderNumber(text, false)) {
    // The long check has proved eleven characters, so this substr cannot run past the end.
    if (text.substr(2, 4) != "9999") {
      kind = 2;
      return true;
    }
    // The kind is reported although the result is false, so a caller can tell this series from
    // malformed text.
    kind = 3;
  }
  return false;
}

bool CheckProviderNumber(std::string_view text) {
  int kind;
  return GetProviderNumberKind(text, kind);
}

bool IsProviderNumber(std::string_view text) {
  int kind;
  return GetProviderNumberKind(text, kind) && (kind == 1 || kind == 2);
}

// Unlike the two checks above, this one also accepts the "9999" series.
bool IsAnyProviderNumber(std::string_view text) {
  return (IsValidProviderNumber(text) && text != "0000000Y") ||
         IsValidLongProviderNumber(text, false);
}

}  // namespace qv

#if __has_include("hl7/hl7_datatypes.h")
namespace qv {

bool IsValidXPN(const Ref<IHL7XPN>& value) {
  if (!value) RaiseAssertionFailure();
  return !value->GetFamilyName().empty() || !value->GetGivenName().empty();
}

bool IsValidCE(const Ref<IHL7CE>& value) {
  if (!value) return false;
  if (!value->GetIdentifier().empty()) return true;
  // Text alone is enough only when no coding system is named; a coding system without an
  // identifier is refused.
  return value->GetNameOfCodingSystem().empty() && !value->GetText().empty();
}

// Universal ID and type must come as a pair; with a namespace the pair may be missing altogether.
bool IsValidHD(const Ref<IHL7HD>& value) {
  if (!value) return false;
  const bool id = !value->GetUniversalID().empty(), type = !value->GetUniversalIDType().empty();
  if (value->GetNameSpaceID().empty()) return id && type;
  return id == type;
}

// Country and address type do not count: an address holding nothing else is not present.
bool IsValidXAD(const Ref<IHL7XAD>& value) {
  if (!value) return false;
  for (const std::string& part :
       {value->GetStreetAddress(), value->GetOtherDesignation(), value->GetCity(),
        value->GetState(), value->GetPostCode(), value->GetOtherGeographicDesignation(),
        value->GetCounty(), value->GetCensusTract()})
    if (!part.empty()) return true;
  return false;
}

bool IsValidXTN(const Ref<IHL7XTN>& value) {
  return value && (!value->GetFullNumber().empty() || !value->GetPhoneNumber().empty() ||
                   !value->GetEmailAddress().empty());
}

bool IsValidXCN(const Ref<IHL7XCN>& value) {
  if (!value) RaiseAssertionFailure();
  return !value->GetIDNumber().empty() || !value->GetFamilyName().empty() ||
         !value->GetGivenName().empty();
}

bool IsCompleteXCN(const Ref<IHL7XCN>& value) {
  if (!value) return false;
  const std::string id = value->GetIDNumber();
  return !id.empty() && id.size() < 60 && !value->GetFamilyName().empty();
}

bool IsValidCX(const Ref<IHL7CX>& value) {
  if (!value) return false;
  const std::string id = value->GetIDNumber();
  std::string bare;
  for (char c : id)
    if (c != '_' && c != ' ') bare += c;
  // An identifier made up of underscores and spaces is an unfilled blank and counts as none.
  if (Trim(bare).empty()) return false;
  const Ref<IHL7HD> authority = value->GetAssigningAuthority();
  if (authority && authority->GetNameSpaceID() == "AUSHIC" && value->GetIdentifierTypeCode() == "MC")
    return IsValidMedicareNumber(id);
  return true;
}

}  // namespace qv
#endif
