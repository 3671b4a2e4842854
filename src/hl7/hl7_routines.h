// Plain routines over the HL7 data-type interfaces: equality and ordering,
// classification of identifiers and telecom entries, display texts, coded
// element searches, a hashed local code and unique file names. They keep no
// state; the registrar's services come through replaceable hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The registrar's and the look-up tables' services the routines use; an
// empty function falls back to the stand-in named beside it.
struct THL7RoutineHooks {
  // The registrar's persistent counter; stand-in: a counter of this process.
  std::function<int()> NextCounterValue;
  // The description of a coding system (HL7 look-up table "-1"); stand-in:
  // the name itself, as the tables answer for a code they lack.
  std::function<std::string(std::string_view)> CodingSystemDescription;
};
void SetHL7RoutineHooks(THL7RoutineHooks hooks);

// Text pieces of the display routines.
std::string WithBlank(std::string_view text);
std::string Parenthesize(std::string_view text);
std::string LabelValue(std::string_view label, std::string_view value);
std::string FirstLetterUpper(std::string_view text);
std::string ProperCaseName(std::string_view name);

// "99A-" and sixteen hexadecimal digits: a local name for a coding system
// whose full name is too long; empty for an empty text.
std::string HashedCode(std::string_view text);

// The folder with a trailing separator and a name of eight digits from the
// registrar's counter followed by the extension, skipping names in use.
std::string MakeUniqueFileName(std::string_view folder, std::string_view extension);
std::string MakeTempFileName(std::string_view extension);

}  // namespace qv

#if __has_include("hl7/hl7_datatypes.h")
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_enums.h"
#include "hl7/hl7_segments.h"

namespace qv {

// The registrar's display name of an assigning authority; stand-in: none.
void SetHL7AuthorityDisplayNameHook(std::function<std::string(const Ref<IHL7HD>&)> hook);

// Equality; a missing value equals nothing.
bool SameHD(const Ref<IHL7HD>& a, const Ref<IHL7HD>& b);
bool SameEI(const Ref<IHL7EI>& a, const Ref<IHL7EI>& b);
bool SameXCN(const Ref<IHL7XCN>& a, const Ref<IHL7XCN>& b);
bool SameCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b, bool exact);
bool CEMatchesCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b);
bool CEHasCodeInSystem(const Ref<IHL7CE>& ce, std::string_view code, std::string_view system,
                       bool retry);
bool CEHasCode(const Ref<IHL7CE>& ce, std::string_view code, std::string_view system,
               bool retry);
bool IsSnomedRootCE(const Ref<IHL7CE>& ce);

// Ordering for list sorting: negative, 0 or positive, reversed when
// descending; a missing value is an assertion failure.
int CompareXCNNames(const Ref<IHL7XCN>& a, const Ref<IHL7XCN>& b, bool descending);
int CompareXPNNames(const Ref<IHL7XPN>& a, const Ref<IHL7XPN>& b, bool descending);
int CompareCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b, bool descending);
int CompareXAD(const Ref<IHL7XAD>& a, const Ref<IHL7XAD>& b, bool descending);
int CompareHD(const Ref<IHL7HD>& a, const Ref<IHL7HD>& b, bool descending);
int CompareEI(const Ref<IHL7EI>& a, const Ref<IHL7EI>& b, bool descending);
int CompareXTN(const Ref<IHL7XTN>& a, const Ref<IHL7XTN>& b, bool descending);
int CompareCX(const Ref<IHL7CX>& a, const Ref<IHL7CX>& b, bool descending);

// Lists.
bool CEListContains(const Ref<IHL7CE>& ce, const Ref<IHL7CEList>& list);
bool FindCEInList(const Ref<IHL7CE>& ce, const Ref<IHL7CEList>& list, int& index);
bool HDListContains(const Ref<IHL7HD>& hd, const Ref<IHL7HDList>& list);
bool XCNListHasID(std::string_view id, const Ref<IHL7XCNList>& list);

// Classification.
TCXType GetCXType(const Ref<IHL7CX>& cx);
std::string CXTypeToText(TCXType type);
std::string CXDisplayText(const Ref<IHL7CX>& cx, TCXType& type, bool withID);
TXTNType GetXTNType(const Ref<IHL7XTN>& xtn);
std::string XTNTypeToText(TXTNType type);
bool IsPITHD(const Ref<IHL7HD>& hd);
bool IsRTFHD(const Ref<IHL7HD>& hd);
bool IsReportHD(const Ref<IHL7HD>& hd);
// The same tests on a coded element: its identifier in place of the
// namespace ID, its coding system in place of the universal ID type.
bool IsPITHD(const Ref<IHL7CE>& ce);
bool IsReportHD(const Ref<IHL7CE>& ce);
bool IsArchetypeOBX(const Ref<IOBX>& obx);
bool IsSpecialCodeOBX(const Ref<IOBX>& obx);
// The value type a received one is read and shown as: CWE and CNE (the
// coded types of v2.5 on, whose first six components are CE's) as CE, DTM
// (v2.5's date and time) as TS; any other as itself. The OBX keeps the type
// as received, so a message is written back as it came.
std::string ValueTypeReadAs(const std::string& ValueType);

// Display texts.
std::string CEToDisplayText(const Ref<IHL7CE>& ce, bool preferAlternate, bool withCode);
std::string CEToListText(const Ref<IHL7CE>& ce);
std::string CEResultKey(const Ref<IHL7CE>& ce);
std::string HDDisplayName(const Ref<IHL7HD>& hd);
std::string XPNToDisplayText(const Ref<IHL7XPN>& xpn);
std::string XADToDisplayText(const Ref<IHL7XAD>& xad, bool withOtherDesignation);
std::string XADToMultiLineText(const Ref<IHL7XAD>& xad);
// An e-mail's address; else the number's components, or XTN-1 when the
// Phone Number component is empty; "Not assigned" for none.
std::string XTNToDisplayText(const Ref<IHL7XTN>& xtn);
// With ID and not initials only, a non-empty ID number of the XCN is
// upper-cased in place.
std::string XCNToDisplayText(const Ref<IHL7XCN>& xcn, bool initialsOnly, bool withID,
                             bool omitGivenName, bool properCaseFamily, bool withDetails);
std::string OBXValueLabel(const Ref<IOBX>& obx);

// Tidies a person's name in place: the family name trimmed, stripped of
// digits and punctuation (not hyphens or blanks) and upper-cased; given and
// middle names the same but proper-cased; the prefix a normalised title;
// the degree upper-cased. A name with text but no type gets DefaultType.
void FixXPN(const Ref<IHL7XPN>& xpn, std::string_view defaultType);

// A code of a numbered report text line: the number before the first "-"
// lies from 8251 to 8270 or from 15412 to 15431.
bool IsLineLOINCCode(std::string_view Code);

}  // namespace qv
#endif
