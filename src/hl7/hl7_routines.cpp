/*
 * Compares, classifies and renders HL7 identifiers, names, addresses, phone entries and coded
 * elements, tidies person names, and builds hashed coding-system names and unused file paths.
 * Coded-element routines mostly copy the six components into one plain struct and compare or print
 * from that copy, while the ordering functions feed pairs of strings to one shared key comparison.
 * The state shared between calls is the installed hooks and a fallback counter. Each hook holder
 * has its own mutex and is copied out under it, so the callback itself runs with no lock held.
 * Display functions join pieces that carry their own trailing blank, and most trim the result at
 * the end.
 */
#include "hl7/hl7_routines.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "hl7/hl7_text_support.h"

namespace qv {

namespace {

bool IsLowerAZ(char c) { return c >= 'a' && c <= 'z'; }

// Guards g_hooks only; the display-name hook further down has a lock of its own.
std::mutex g_hookLock;
THL7RoutineHooks g_hooks;

// Returns a copy so that callers invoke a hook after the lock is released. A hook may therefore
// call SetHL7RoutineHooks without deadlocking on this non-recursive mutex, and a call already
// under way can still finish with the hooks it copied before a replacement.
THL7RoutineHooks Hooks() {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return g_hooks;
}

// The fallback counter is atomic, so threads get distinct numbers, and it is incremented before
// use, so the first value is 1. It starts again with each process, which is why MakeUniqueFileName
// still has to look for existing files.
int NextCounterValue() {
  static std::atomic<int> counter{0};
  const auto hooks = Hooks();
  return hooks.NextCounterValue ? hooks.NextCounterValue() : ++counter;
}

}  // namespace

// Compares upper-cased copies with strcoll, so ASCII case is ignored and the order follows the
// process's current collation locale. The result is reduced to -1, 0 or 1, which lets Ordered
// negate it without overflow.
int CompareTextLocale(std::string_view a, std::string_view b) {
  const std::string x = AsciiUpper(a), y = AsciiUpper(b);
  const int r = std::strcoll(x.c_str(), y.c_str());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Replaces both hooks at once: a member left empty in the argument goes back to its fallback, even
// if it was set before.
void SetHL7RoutineHooks(THL7RoutineHooks hooks) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_hooks = std::move(hooks);
}

// Empty text gives no blank, so a chain of these calls leaves no double blanks where a part is
// missing; the caller trims the last one.
std::string WithBlank(std::string_view text) {
  return text.empty() ? std::string() : std::string(text) + " ";
}

// Text of blanks alone counts as empty and yields nothing. Otherwise the text goes between the
// parentheses untrimmed, so a caller that wants it tight trims it first.
std::string Parenthesize(std::string_view text) {
  return Trim(text).empty() ? std::string() : "(" + std::string(text) + ") ";
}

std::string LabelValue(std::string_view label, std::string_view value) {
  return value.empty() ? std::string() : std::string(label) + " " + std::string(value) + " ";
}

std::string FirstLetterUpper(std::string_view text) {
  return text.empty() ? std::string() : std::string(1, AsciiUpperChar(text[0]));
}

// Upper-cases each a-z letter that does not follow another one, so "o'brien" becomes "O'Brien" and
// "SMITH-JONES" becomes "Smith-Jones". Neighbours are read from the untouched lower-case copy: in
// s the previous letter may already be a capital, and the letter after it would then look like the
// start of a word.
std::string ProperCaseName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  std::string s = lower;
  for (size_t i = 0; i < s.size(); ++i)
    if (IsLowerAZ(lower[i]) && (i == 0 || !IsLowerAZ(lower[i - 1]))) s[i] = AsciiUpperChar(s[i]);
  // These two prefixes are tested only at the start of the whole text, after the first letter has
  // been raised. The size checks guarantee a following character: "mcdonald" becomes "McDonald",
  // while "mc" stays "Mc".
  if (s.size() > 2 && s.compare(0, 2, "Mc") == 0) s[2] = AsciiUpperChar(s[2]);
  if (s.size() > 3 && s.compare(0, 3, "Mac") == 0) s[3] = AsciiUpperChar(s[3]);
  return s;
}

// Folds the text into 64 bits, eight bytes at a time, starting from its length. For "L" the start
// value is 1, shifted to 2, then XORed with 4C hex to give 4E, so the result is
// "99A-000000000000004E". CEHasCodeInSystem compares this text with system names held in elements,
// so any change to the arithmetic stops names hashed earlier from matching.
std::string HashedCode(std::string_view text) {
  if (text.empty()) return "";
  uint64_t v = text.size();
  for (size_t pos = 0; pos < text.size(); pos += 8) {
    uint64_t block = 0;
    // The first byte goes into the lowest bits by shifting, so the result does not depend on the
    // machine's byte order. The cast to unsigned char keeps bytes from 80 hex up from
    // sign-extending over the rest of the block. A short last block is padded with zero bits.
    for (size_t i = 0; i < 8 && pos + i < text.size(); ++i)
      block |= static_cast<uint64_t>(static_cast<unsigned char>(text[pos + i])) << (8 * i);
    v = (v << 1) ^ block;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v));
  return std::string("99A-") + buf;
}

std::string MakeUniqueFileName(std::string_view folder, std::string_view extension) {
  // A folder written with "\" is the same folder with "/".
  std::string dir(folder);
  for (char& c : dir)
    if (c == '\\') c = '/';
  // An empty folder also gets the separator and so becomes "/".
  if (dir.empty() || dir.back() != '/') dir += '/';
  // Each pass uses up a counter value, so a skipped number is not tried again by this call.
  for (;;) {
    char digits[16];
    // Eight is a minimum width: 42 gives "00000042", and a number above 99999999 simply takes more
    // digits, which the buffer has room for.
    std::snprintf(digits, sizeof digits, "%08d", NextCounterValue());
    // No dot is added, so the extension has to bring its own.
    const std::string path = dir + digits + std::string(extension);
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined is returned and does not keep the loop running. The file is not created here; that
    // is left to the caller.
    if (!std::filesystem::exists(path, ec)) return path;
  }
}

std::string MakeTempFileName(std::string_view extension) {
  std::error_code ec;
  std::string temp = std::filesystem::temp_directory_path(ec).string();
  // Cuts the path at an embedded NUL, which would otherwise end up in the middle of the file name.
  // When there is none, find returns npos and the whole text is kept.
  temp = temp.substr(0, temp.find('\0'));
  return MakeUniqueFileName(temp, extension);
}

}  // namespace qv

#if __has_include("hl7/hl7_datatypes.h")
#include "hl7/hl7_services.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"

namespace qv {

namespace {

std::string CodingSystemDescription(std::string_view system) {
  const auto hooks = Hooks();
  return hooks.CodingSystemDescription ? hooks.CodingSystemDescription(system)
                                       : std::string(system);
}

// Protects g_displayName, which is set by SetHL7AuthorityDisplayNameHook and copied out by
// HDDisplayName.
std::mutex g_displayNameLock;
std::function<std::string(const Ref<IHL7HD>&)> g_displayName;

// The six components of a coded element.
struct TCEParts {
  // PartsOf fills these by position, so the order here must stay in step with its initialiser.
  std::string id, text, system, altId, altText, altSystem;
};

// Takes a snapshot, so later tests do not go back to the element. It dereferences ce unchecked;
// callers test for null first.
TCEParts PartsOf(const Ref<IHL7CE>& ce) {
  return {ce->GetIdentifier(),          ce->GetText(),          ce->GetNameOfCodingSystem(),
          ce->GetAlternateIdentifier(), ce->GetAlternateText(), ce->GetNameOfAlternateCodingSystem()};
}

// Looks for one code and system pair shared by the two elements, primary or alternate on either
// side, with exact, case-sensitive comparison. Texts play no part. For example, identifier "5" in
// system "L" matches an element that carries "5" and "L" as its alternate pair.
bool Matches(const TCEParts& a, const TCEParts& b) {
  // This test has no check for empty values, so two elements with neither identifier nor system
  // match here. The alternate tests below require a non-empty alternate identifier, or else two
  // absent alternates would count as a match.
  if (a.id == b.id && a.system == b.system) return true;
  if (!b.altId.empty() && a.id == b.altId && a.system == b.altSystem) return true;
  return !a.altId.empty() && ((a.altId == b.id && a.altSystem == b.system) ||
                              (a.altId == b.altId && a.altSystem == b.altSystem));
}

// A code counts only together with the system of its own half: the identifier of one half with the
// system of the other is not a match.
bool HasCode(const TCEParts& ce, std::string_view code, std::string_view system) {
  return (SameText(code, ce.id) && SameText(system, ce.system)) ||
         (SameText(code, ce.altId) && SameText(system, ce.altSystem));
}

// Component n (1-based) of a composite value text.
std::string Component(std::string_view value, int n) {
  // For "A^B^C" and n = 2, start moves past the first "^" to 2, the next "^" is at 3, and one
  // character, "B", is taken. For the last component find returns npos, and the resulting huge
  // length makes substr run to the end. Too few components give an empty text.
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    start = value.find('^', start);
    if (start == std::string_view::npos) return "";
    ++start;
  }
  return std::string(value.substr(start, value.find('^', start) - start));
}

// An OBX with no values gives an empty text, so Component can be applied to the result without a
// further check. The OBX itself must not be null.
std::string FirstObservationValue(const Ref<IOBX>& obx) {
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

int Ordered(int result, bool descending) { return descending ? -result : result; }

// The first non-zero comparison of the keys in order.
int CompareKeys(std::initializer_list<std::pair<std::string, std::string>> keys) {
  // Later keys matter only when the earlier ones compare equal. The pairs hold strings already
  // fetched from both values, so stopping early saves comparisons but no getter calls.
  for (const auto& [a, b] : keys)
    if (const int r = CompareTextLocale(a, b)) return r;
  return 0;
}

// The comparison functions dereference both values straight after this call, so they depend on
// RaiseAssertionFailure not returning.
template <class A, class B>
void RequireBoth(const A& a, const B& b) {
  if (!a || !b) RaiseAssertionFailure();
}

// Turns a missing authority or facility into an empty text, so callers can compare or print it
// without a null check.
std::string NamespaceOf(const Ref<IHL7HD>& hd) { return hd ? hd->GetNameSpaceID() : ""; }

}  // namespace

// Passing an empty function removes the hook, after which HDDisplayName returns an empty text.
void SetHL7AuthorityDisplayNameHook(std::function<std::string(const Ref<IHL7HD>&)> hook) {
  std::lock_guard<std::mutex> guard(g_displayNameLock);
  g_displayName = std::move(hook);
}

// ---- Equality ----

bool SameHD(const Ref<IHL7HD>& a, const Ref<IHL7HD>& b) {
  // Exact comparison of all three parts. Two nulls are not equal, so GetCXType does not take an
  // identifier without an authority for one of the home authority.
  return a && b && a->GetNameSpaceID() == b->GetNameSpaceID() &&
         a->GetUniversalID() == b->GetUniversalID() &&
         a->GetUniversalIDType() == b->GetUniversalIDType();
}

bool SameEI(const Ref<IHL7EI>& a, const Ref<IHL7EI>& b) {
  return a && b && a->GetEntityIdentifier() == b->GetEntityIdentifier() &&
         a->GetNameSpaceID() == b->GetNameSpaceID() &&
         a->GetUniversalID() == b->GetUniversalID() &&
         a->GetUniversalIDType() == b->GetUniversalIDType();
}

// Only ID number, family name and given name count; a difference in prefix or middle name does not
// make two people differ.
bool SameXCN(const Ref<IHL7XCN>& a, const Ref<IHL7XCN>& b) {
  return a && b && SameText(a->GetIDNumber(), b->GetIDNumber()) &&
         SameText(a->GetFamilyName(), b->GetFamilyName()) &&
         SameText(a->GetGivenName(), b->GetGivenName());
}

// Exact mode requires all six components to be equal. Otherwise one non-empty code of a, found
// with its system in either half of b, is enough. Only a's system names are hashed for the retry,
// so a shortened "99A-" name is recognised on b's side but not on a's, and the argument order can
// matter.
bool SameCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b, bool exact) {
  if (!a || !b) return false;
  const TCEParts pa = PartsOf(a);
  if (exact) {
    const TCEParts pb = PartsOf(b);
    return pa.id == pb.id && pa.text == pb.text && pa.system == pb.system &&
           pa.altId == pb.altId && pa.altText == pb.altText && pa.altSystem == pb.altSystem;
  }
  return (!pa.id.empty() && CEHasCodeInSystem(b, pa.id, pa.system, true)) ||
         (!pa.altId.empty() && CEHasCodeInSystem(b, pa.altId, pa.altSystem, true));
}

// Stricter than the inexact SameCE: case counts and there is no retry with a hashed system name.
bool CEMatchesCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b) {
  return a && b && Matches(PartsOf(a), PartsOf(b));
}

bool CEHasCodeInSystem(const Ref<IHL7CE>& ce, std::string_view code, std::string_view system,
                       bool retry) {
  if (!ce) return false;
  const TCEParts parts = PartsOf(ce);
  // The retry finds a code stored under the hashed form of its system: a search in "L" also
  // accepts "99A-000000000000004E". An empty system hashes to an empty text, so the retry then
  // only repeats the first test.
  return HasCode(parts, code, system) || (retry && HasCode(parts, code, HashedCode(system)));
}

bool CEHasCode(const Ref<IHL7CE>& ce, std::string_view code, std::string_view system,
               bool retry) {
  return CEHasCodeInSystem(ce, code, system, retry);
}

bool IsSnomedRootCE(const Ref<IHL7CE>& ce) {
  // Only code and system are filled in, as Matches ignores texts. The empty alternate switches off
  // the tests against it, but the code is still found in the alternate half of ce.
  TCEParts root;
  root.id = "31874001";
  root.system = "SNOMED-CT";
  return ce && Matches(PartsOf(ce), root);
}

// ---- Ordering ----

int CompareXCNNames(const Ref<IHL7XCN>& a, const Ref<IHL7XCN>& b, bool descending) {
  // The ID number comes last and separates people whose names compare equal.
  RequireBoth(a, b);
  return Ordered(CompareKeys({{a->GetFamilyName(), b->GetFamilyName()},
                              {a->GetGivenName(), b->GetGivenName()},
                              {a->GetMiddleName(), b->GetMiddleName()},
                              {a->GetIDNumber(), b->GetIDNumber()}}),
                 descending);
}

int CompareXPNNames(const Ref<IHL7XPN>& a, const Ref<IHL7XPN>& b, bool descending) {
  RequireBoth(a, b);
  return Ordered(CompareKeys({{a->GetFamilyName(), b->GetFamilyName()},
                              {a->GetGivenName(), b->GetGivenName()},
                              {a->GetMiddleName(), b->GetMiddleName()}}),
                 descending);
}

// Sorts by what a reader sees first, the text, then by identifier. Coding systems are not keys, so
// 0 does not prove that two elements hold the same code.
int CompareCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b, bool descending) {
  RequireBoth(a, b);
  return Ordered(CompareKeys({{a->GetText(), b->GetText()},
                              {a->GetIdentifier(), b->GetIdentifier()},
                              {a->GetAlternateText(), b->GetAlternateText()}}),
                 descending);
}

// The address type leads, so addresses of one type stay together; state and postcode do not affect
// the order.
int CompareXAD(const Ref<IHL7XAD>& a, const Ref<IHL7XAD>& b, bool descending) {
  RequireBoth(a, b);
  return Ordered(CompareKeys({{a->GetAddressType(), b->GetAddressType()},
                              {a->GetCity(), b->GetCity()},
                              {a->GetStreetAddress(), b->GetStreetAddress()}}),
                 descending);
}

int CompareHD(const Ref<IHL7HD>& a, const Ref<IHL7HD>& b, bool descending) {
  RequireBoth(a, b);
  // Identical values skip the key comparison. A result of 0 can still come from below for values
  // that SameHD calls different, because the keys ignore case: "LAB" and "Lab" sort as equal.
  if (SameHD(a, b)) return 0;
  return Ordered(CompareKeys({{a->GetNameSpaceID(), b->GetNameSpaceID()},
                              {a->GetUniversalID(), b->GetUniversalID()},
                              {a->GetUniversalIDType(), b->GetUniversalIDType()}}),
                 descending);
}

int CompareEI(const Ref<IHL7EI>& a, const Ref<IHL7EI>& b, bool descending) {
  RequireBoth(a, b);
  if (SameEI(a, b)) return 0;
  // The entity identifier is the last key, so entries of one assigning authority stay next to each
  // other.
  return Ordered(CompareKeys({{a->GetNameSpaceID(), b->GetNameSpaceID()},
                              {a->GetUniversalID(), b->GetUniversalID()},
                              {a->GetUniversalIDType(), b->GetUniversalIDType()},
                              {a->GetEntityIdentifier(), b->GetEntityIdentifier()}}),
                 descending);
}

// Every pair of non-null entries compares equal whatever the direction, so sorting with this, or
// with CompareCX below, imposes no order of its own.
int CompareXTN(const Ref<IHL7XTN>& a, const Ref<IHL7XTN>& b, bool) {
  RequireBoth(a, b);
  return 0;
}

int CompareCX(const Ref<IHL7CX>& a, const Ref<IHL7CX>& b, bool) {
  RequireBoth(a, b);
  return 0;
}

// ---- Lists ----

bool CEListContains(const Ref<IHL7CE>& ce, const Ref<IHL7CEList>& list) {
  // Uses the strict CEMatchesCE, whereas FindCEInList uses the inexact SameCE, so the two can give
  // different answers for the same element and list.
  if (!ce || !list) return false;
  for (int i = 0, n = list->Count(); i < n; ++i)
    if (CEMatchesCE(list->Item(i), ce)) return true;
  return false;
}

bool FindCEInList(const Ref<IHL7CE>& ce, const Ref<IHL7CEList>& list, int& index) {
  // Set before the null checks, so the index is -1 after every false result.
  index = -1;
  if (!ce || !list) return false;
  // The list item is the first argument of SameCE, so it is the item's system name that is hashed
  // for the retry. The first match wins when several items fit.
  for (int i = 0, n = list->Count(); i < n; ++i)
    if (SameCE(list->Item(i), ce, false)) {
      index = i;
      return true;
    }
  return false;
}

bool HDListContains(const Ref<IHL7HD>& hd, const Ref<IHL7HDList>& list) {
  if (!hd || !list) return false;
  for (int i = 0, n = list->Count(); i < n; ++i)
    if (SameHD(list->Item(i), hd)) return true;
  return false;
}

bool XCNListHasID(std::string_view id, const Ref<IHL7XCNList>& list) {
  if (!list) return false;
  for (int i = 0, n = list->Count(); i < n; ++i) {
    const Ref<IHL7XCN> item = list->Item(i);
    if (item && SameText(item->GetIDNumber(), id)) return true;
  }
  return false;
}

// ---- Classification ----

TCXType GetCXType(const Ref<IHL7CX>& cx) {
  // The tests run from specific to general: the home authority, then known namespaces, then the
  // type code alone. The order matters because one type code has several meanings: "SR" is a
  // Quorvane patient ID under the home authority but another surgery's reference elsewhere.
  if (!cx) return cxNone;
  const std::string typeCode = cx->GetIdentifierTypeCode();
  const Ref<IHL7HD> authority = cx->GetAssigningAuthority();
  if (SameHD(authority, GetHomeAuthorityHD())) {
    if (typeCode == "UPIN") return cxQuorvane;
    if (typeCode == "SR")
      return SameHD(cx->GetAssigningFacility(), GetHomeFacilityHD()) ? cxHomeQvPatientID
                                                                     : cxOtherQvPatientID;
    if (typeCode == "MR") return cxUnitRecord;
    // The home authority's identifiers end here: its "WC" gives cxNone, not the cxWorkersComp that
    // the general test below would give.
    return cxNone;
  }
  // A missing authority gives an empty namespace, which passes all the namespace tests and is
  // judged by type code alone.
  const std::string ns = NamespaceOf(authority);
  if (ns == "AUSHICPR") return cxProviderNumber;
  if (ns == "AUSNATA" || ns == "NATA") return cxNATA;
  // The only namespace test that also needs a type code without returning on a mismatch: an
  // "AUSHIC" identifier of another type goes on to the general codes below.
  if (ns == "AUSHIC" && typeCode == "MC") return cxMedicare;
  if (ns == "AUSDVA") return cxDVA;
  if (ns == "AUSLINK") {
    if (typeCode == "PN") return cxPension;
    if (typeCode == "HC") return cxHCCard;
    if (typeCode == "SN") return cxSafetyNet;
    return cxNone;
  }
  if (ns == "AUSPKIKEY") return cxPKIKeyName;
  if (ns == "AUSPKIFACILITYKEY") return cxPKIFacilityKey;
  if (typeCode == "SR") return cxOtherSurgeryReference;
  if (typeCode == "UR" || typeCode == "MR") return cxUnitRecord;
  if (typeCode == "WC") return cxWorkersComp;
  if (typeCode == "XR") return cxExternal;
  return cxNone;
}

std::string CXTypeToText(TCXType type) {
  // Indexed by the numeric value of TCXType, so a new type needs its text at the matching
  // position. The range check below uses kCXTypeCount and not the table's length, so the two must
  // agree.
  static const char* const texts[] = {"Unknown",
                                      "Quorvane",
                                      "Our Qv surgery reference",
                                      "External Qv surgery reference",
                                      "Medicare number",
                                      "Provider number",
                                      "DVA number",
                                      "Pension Number",
                                      "Health care card number",
                                      "Safety net number",
                                      "Unit record number",
                                      "External identifier",
                                      "Workers compensation number",
                                      "Other surgery reference",
                                      "National association of testing laboratories",
                                      "PKI Token Key Name",
                                      "PKI Facility Key Name"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < kCXTypeCount ? texts[i] : "Unknown identifier";
}

std::string CXDisplayText(const Ref<IHL7CX>& cx, TCXType& type, bool withID) {
  // The type is an output and is set even for a null cx, to cxNone.
  type = GetCXType(cx);
  if (!cx) return "";
  // Without the ID the result starts empty, and since nothing is trimmed the text then begins with
  // a blank, as in " (Medicare Number)".
  std::string result = withID ? cx->GetIDNumber() : std::string();
  const std::string facility = NamespaceOf(cx->GetAssigningFacility());
  switch (type) {
    case cxNone:
      // An unrecognised identifier shows its raw origin instead: ID "12", type code "XX" and
      // namespace "LAB" give "12 ID Type: XX Created by: LAB " with a trailing blank. Empty parts
      // lose their label too.
      return result + " " + LabelValue("ID Type:", cx->GetIdentifierTypeCode()) +
             LabelValue("Created by:", NamespaceOf(cx->GetAssigningAuthority()));
    case cxQuorvane: return result + " (Quorvane Provider ID)";
    case cxHomeQvPatientID: return result + " " + facility + "(Our Quorvane ID)";
    case cxOtherQvPatientID: return result + " " + facility + "(Other Practice Quorvane ID)";
    case cxMedicare: return result + " (Medicare Number)";
    case cxProviderNumber: return result + " (Australian provider Number)";
    case cxDVA: return result + " (DVA Number)";
    case cxPension: return result + " (Pension Number)";
    case cxHCCard: return result + " (Health care card number)";
    case cxSafetyNet: return result + " (Safety net number)";
    case cxUnitRecord: return result + " (UR number " + facility + ")";
    case cxExternal: return result + " (External Identifier)";
    case cxWorkersComp: return result + " (Workers Compensation Number)";
    case cxOtherSurgeryReference: return result + " (Surgery reference " + facility + ")";
    case cxNATA: return result + " (" + HDDisplayName(cx->GetAssigningAuthority()) + ")";
    case cxPKIKeyName: return result + " (PKI Token name)";
    case cxPKIFacilityKey: return result + " (PKI Facility Key)";
  }
  return result + " Unknown CX Type";
}

TXTNType GetXTNType(const Ref<IHL7XTN>& xtn) {
  if (!xtn) RaiseAssertionFailure();
  const std::string use = xtn->GetTelecommunicationUseCode();
  const std::string equipment = xtn->GetTelecommunicationEquipmentType();
  // The use code is looked at first. "NET", "PRN" and "WPN" settle the result inside their own
  // blocks, so unknown equipment under them gives xtOther.
  if (use == "NET") {
    if (SameText(equipment, "Internet")) return xtEMail;
    if (equipment == "X.400") return xtX400;
    return xtOther;
  }
  if (use == "PRN" || use == "WPN") {
    const bool home = use == "PRN";
    if (equipment == "PH") return home ? xtHomePhone : xtWorkPhone;
    if (equipment == "FX") return home ? xtHomeFax : xtWorkFax;
    if (equipment == "CP") return home ? xtHomeMobile : xtWorkMobile;
    return xtOther;
  }
  if (equipment == "PH") {
    if (use == "ORN") return xtOtherPhone;
    if (use == "VHN") return xtVacationPhone;
    if (use == "EMR") return xtEmergencyPhone;
  }
  // Needs no particular equipment: "BPN" with "PH" passes through the block above without a match
  // and still arrives here.
  if (use == "BPN") return xtBeeper;
  return xtOther;
}

std::string XTNTypeToText(TXTNType type) {
  switch (type) {
    case xtOther: return "Unknown";
    case xtHomePhone: return "Home phone number";
    case xtHomeFax: return "Home fax number";
    case xtHomeMobile: return "Private mobile number";
    case xtOtherPhone: return "Other phone number";
    case xtVacationPhone: return "Vacation phone number";
    case xtWorkPhone: return "Work phone number";
    case xtWorkFax: return "Work fax number";
    case xtWorkMobile: return "Work mobile number";
    case xtEmergencyPhone: return "Emergancy phone number";
    case xtBeeper: return "Beeper number";
    case xtEMail: return "Email address";
    case xtX400: return "X.400 address";
    default: return "Unknown contact type";
  }
}

bool IsPITHD(const Ref<IHL7HD>& hd) {
  return hd && (SameText(hd->GetUniversalIDType(), "PIT") ||
                (SameText(hd->GetNameSpaceID(), "PIT") && SameText(hd->GetUniversalIDType(), "RUVUVU")));
}

bool IsRTFHD(const Ref<IHL7HD>& hd) {
  return hd && SameText(hd->GetNameSpaceID(), "RTF") && SameText(hd->GetUniversalIDType(), "RUVUVU");
}

bool IsReportHD(const Ref<IHL7HD>& hd) {
  // A type of exactly "RUVUVU" is enough whatever the namespace, so everything IsRTFHD accepts
  // with that exact spelling is a report too. IsPITHD adds the values whose type itself is "PIT".
  return hd && (hd->GetUniversalIDType() == "RUVUVU" || IsPITHD(hd) ||
                (SameText(hd->GetNameSpaceID(), "REPORT") && SameText(hd->GetUniversalIDType(), "LN")));
}

bool IsPITHD(const Ref<IHL7CE>& ce) {
  return ce && (SameText(ce->GetNameOfCodingSystem(), "PIT") ||
                (SameText(ce->GetIdentifier(), "PIT") && SameText(ce->GetNameOfCodingSystem(), "RUVUVU")));
}

bool IsReportHD(const Ref<IHL7CE>& ce) {
  return ce && (ce->GetNameOfCodingSystem() == "RUVUVU" || IsPITHD(ce) ||
                (SameText(ce->GetIdentifier(), "REPORT") && SameText(ce->GetNameOfCodingSystem(), "LN")));
}

bool IsArchetypeOBX(const Ref<IOBX>& obx) {
  if (!obx) return false;
  const Ref<IHL7CE> id = obx->GetObservation_Identifier();
  // Any one of three marks is enough. The CEHasCode tests look in both halves of the identifier
  // and also accept the hashed system name; the middle one looks only at the name of the alternate
  // system.
  return id && (CEHasCode(id, "ARCHETYPE", "L", true) ||
                id->GetNameOfAlternateCodingSystem() == "ARCHETYPE" ||
                CEHasCode(id, "ENTRY", "EN 13606", true));
}

std::string ValueTypeReadAs(const std::string& ValueType) {
  if (ValueType == "CWE" || ValueType == "CNE") return "CE";
  if (ValueType == "DTM") return "TS";
  return ValueType;
}

bool IsSpecialCodeOBX(const Ref<IOBX>& obx) {
  // Going through ValueTypeReadAs lets "CWE" and "CNE" values in as well as "CE".
  if (!obx || ValueTypeReadAs(obx->GetValue_Type()) != "CE") return false;
  // A segment's value text is its first component only: the codes are read
  // from the coded value where the OBX hands one out.
  std::string id, alternate;
  const Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  if (const Ref<IHL7CE> ce = values ? Supports<IHL7CE>(values->GetObservationValue(0)) : Ref<IHL7CE>()) {
    id = ce->GetIdentifier();
    alternate = ce->GetAlternateIdentifier();
  } else {
    // Positions 1 and 4 are the identifier and the alternate identifier in the "^"-separated
    // layout of a coded element.
    const std::string value = FirstObservationValue(obx);
    id = Component(value, 1);
    alternate = Component(value, 4);
  }
  // The coding system is not checked, so either number counts whichever system it comes from.
  for (const std::string& code : {id, alternate})
    if (code == "103764000" || code == "28491007") return true;
  return false;
}

// ---- Display texts ----

std::string CEToDisplayText(const Ref<IHL7CE>& ce, bool preferAlternate, bool withCode) {
  if (!ce) return "";
  const TCEParts p = PartsOf(ce);
  std::string result;
  // The preferred alternate text carries a trailing blank, which stays in the result. Otherwise
  // the first non-empty of text, alternate text and identifier is used.
  if (preferAlternate && !p.altText.empty()) result = p.altText + " ";
  else result = !p.text.empty() ? p.text : !p.altText.empty() ? p.altText : p.id;
  // An empty result goes on even when no code was asked for, so an element holding only alternate
  // "5" in system "L" still shows as " (L:5)".
  if (!withCode && !result.empty()) return result;
  // Text "Glucose", system "LN" and identifier "2345-7" give "Glucose (LN:2345-7)" when no
  // description hook is set. The alternate pair below is printed with its raw system name.
  if (!p.system.empty() && !result.empty())
    return result + " (" + CodingSystemDescription(p.system) + ":" + p.id + ")";
  if (!p.altSystem.empty()) return result + " (" + p.altSystem + ":" + p.altId + ")";
  return result;
}

std::string CEToListText(const Ref<IHL7CE>& ce) {
  if (!ce) return "";
  const TCEParts p = PartsOf(ce);
  std::string result;
  // Empty components are skipped along with their comma, so the position of a part in the text
  // does not tell which component it was.
  for (const std::string* part : {&p.id, &p.text, &p.system, &p.altId, &p.altText, &p.altSystem}) {
    if (part->empty()) continue;
    if (!result.empty()) result += ", ";
    result += *part;
  }
  return result;
}

std::string CEResultKey(const Ref<IHL7CE>& ce) {
  if (!ce) return "Unidentified Result";
  const TCEParts p = PartsOf(ce);
  // A LOINC code ("LN") wins from either half, so results that pair it with different local codes
  // get the same key. Otherwise the first non-empty part is used without its system, and
  // upper-casing makes the key independent of case.
  if (p.system == "LN") return AsciiUpper(p.id);
  if (p.altSystem == "LN") return AsciiUpper(p.altId);
  for (const std::string* part : {&p.id, &p.altId, &p.text, &p.altText})
    if (!part->empty()) return AsciiUpper(*part);
  return "Unidentified Result";
}

std::string HDDisplayName(const Ref<IHL7HD>& hd) {
  std::function<std::string(const Ref<IHL7HD>&)> hook;
  {
    std::lock_guard<std::mutex> guard(g_displayNameLock);
    hook = g_displayName;
  }
  // The hook runs on the local copy after the lock is released. A null hd never reaches it.
  return hd && hook ? hook(hd) : std::string();
}

// Prefix "dr", given name "ann" and family name "O'NEIL" give "Dr Ann O'Neil". FixXPN also uses an
// empty result as its test for a name with no content.
std::string XPNToDisplayText(const Ref<IHL7XPN>& xpn) {
  if (!xpn) RaiseAssertionFailure();
  return Trim(WithBlank(ProperCaseName(xpn->GetPrefix())) + WithBlank(ProperCaseName(xpn->GetGivenName())) +
              WithBlank(ProperCaseName(xpn->GetMiddleName())) +
              WithBlank(ProperCaseName(xpn->GetFamilyName())));
}

std::string XADToDisplayText(const Ref<IHL7XAD>& xad, bool withOtherDesignation) {
  if (!xad) RaiseAssertionFailure();
  std::string result = withOtherDesignation ? WithBlank(xad->GetOtherDesignation()) : std::string();
  result += WithBlank(xad->GetStreetAddress()) + WithBlank(xad->GetCity()) +
            WithBlank(xad->GetState()) + WithBlank(xad->GetPostCode());
  return Trim(result);
}

std::string XADToMultiLineText(const Ref<IHL7XAD>& xad) {
  if (!xad) RaiseAssertionFailure();
  std::string result;
  // The first two lines are left out when empty, but the line with city, state and postcode is
  // always written, so an empty address gives a lone line break.
  if (!xad->GetOtherDesignation().empty()) result += xad->GetOtherDesignation() + "\r\n";
  if (!xad->GetStreetAddress().empty()) result += xad->GetStreetAddress() + "\r\n";
  return result + WithBlank(xad->GetCity()) + WithBlank(xad->GetState()) + xad->GetPostCode() + "\r\n";
}

std::string XTNToDisplayText(const Ref<IHL7XTN>& xtn) {
  if (!xtn) return "Not assigned";
  if (xtn->GetTelecommunicationUseCode() == "NET") return xtn->GetEmailAddress();
  // HL7 2.3.1 senders give the number in XTN-1 alone.
  const std::string full = Trim(xtn->GetFullNumber());
  if (Trim(xtn->GetPhoneNumber()).empty() && !full.empty()) return full;
  // Country "61", area "3" and number "555" give "61 (3) 555"; missing parts leave no gaps or
  // empty parentheses.
  return Trim(WithBlank(xtn->GetCountryCode()) + Parenthesize(xtn->GetAreaCode()) + WithBlank(xtn->GetPhoneNumber()) +
              WithBlank(xtn->GetExtension()) + WithBlank(xtn->GetAnyText()));
}

std::string XCNToDisplayText(const Ref<IHL7XCN>& xcn, bool initialsOnly, bool withID,
                             bool omitGivenName, bool properCaseFamily, bool withDetails) {
  if (!xcn) return "Not assigned";
  std::string name = WithBlank(NormalizeTitle(xcn->GetPrefix()));
  if (!omitGivenName)
    name += initialsOnly ? WithBlank(FirstLetterUpper(xcn->GetGivenName()))
                         : WithBlank(ProperCase(xcn->GetGivenName()));
  const std::string family = xcn->GetFamilyName();
  name += WithBlank(properCaseFamily ? ProperCase(family) : family);
  // Done before the ID is read below, so the staff lookup and the displayed text both use the
  // upper-cased number.
  if (withID && !initialsOnly && !xcn->GetIDNumber().empty())
    xcn->SetIDNumber(AsciiUpper(xcn->GetIDNumber()));
  const std::string id = xcn->GetIDNumber();
  std::string details;
  // The staff cache is asked only for provider numbers. With no cache, no record or blank details
  // the text stays empty and Parenthesize leaves it out. Detail 4 is preferred, with detail 5 as
  // the fallback.
  if (withDetails && IsAnyProviderNumber(id)) {
    if (const Ref<ISTFCache> cache = GetSTFCache())
      if (const Ref<ISTFRecord> staff = cache->FindByIdentifier(id, "UPIN")) {
        details = Trim(staff->GetDetail(4));
        if (details.empty()) details = Trim(staff->GetDetail(5));
      }
  }
  // ID and details share one pair of parentheses, as in "Dr Ann Smith (123 Cardiology)"; without
  // the ID only the details appear there.
  if (withID) return Trim(name + Parenthesize(Trim(WithBlank(id) + WithBlank(details))));
  return Trim(name + Parenthesize(details));
}

std::string OBXValueLabel(const Ref<IOBX>& obx) {
  if (!obx) RaiseAssertionFailure();
  const Ref<IHL7CE> id = obx->GetObservation_Identifier();
  // For an archetype or an "RP" value the label is the first component of the first value; any
  // other OBX is labelled with the name of its identifier's alternate coding system.
  if (id && id->GetAlternateIdentifier() == "ARCHETYPE")
    return Component(FirstObservationValue(obx), 1);
  if (obx->GetValue_Type() == "RP") return Component(FirstObservationValue(obx), 1);
  return id ? id->GetNameOfAlternateCodingSystem() : std::string();
}

}  // namespace qv
#endif

namespace qv {

namespace {
// Digits and punctuation a typed name never holds; hyphens and blanks stay.
constexpr std::string_view kNameRemovalSet = "0123456789!@#$%^&*()_+={}[]:;\"\\/<>,.?~`'";
// The second trim is needed because stripping can expose blanks: "Smith (2)" becomes "Smith " and
// then "Smith".
std::string TidyName(std::string_view s) { return Trim(StripChars(Trim(s), kNameRemovalSet)); }
}  // namespace

void FixXPN(const Ref<IHL7XPN>& xpn, std::string_view defaultType) {
  if (!xpn) return;
  // The apostrophe is in the removal set, so "o'brien" is stored as "OBRIEN".
  xpn->SetFamilyName(AsciiUpper(TidyName(xpn->GetFamilyName())));
  xpn->SetGivenName(ProperCase(TidyName(xpn->GetGivenName())));
  xpn->SetMiddleName(ProperCase(TidyName(xpn->GetMiddleName())));
  xpn->SetPrefix(NormalizeTitle(xpn->GetPrefix()));
  xpn->SetDegree(AsciiUpper(Trim(xpn->GetDegree())));
  // Checked after the tidying, so a name made only of digits or punctuation counts as empty and
  // gets no type. A prefix alone is enough to count as text, and a type already present is kept.
  if (!XPNToDisplayText(xpn).empty() && xpn->GetNameTypeCode().empty())
    xpn->SetNameTypeCode(std::string(defaultType));
}

bool IsLineLOINCCode(std::string_view Code) {
  // Without a "-" find returns npos and the whole code is taken as the number; whatever follows
  // the "-" is not checked.
  const std::string_view number = Code.substr(0, Code.find('-'));
  // At most nine digits and nothing else means that stoi can neither throw nor exceed 32 bits. For
  // example, "8251-1" gives 8251 and passes the range test, while "8271-9" fails it.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const int32_t n = std::stoi(std::string(number));
  return (n >= 8251 && n <= 8270) || (n >= 15412 && n <= 15431);
}

}  // namespace qv
