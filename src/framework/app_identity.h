// Which program of the family is running (the application kind), and the
// small enumerations that editors, controls and reports across the system
// share.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/exceptions.h"

namespace qv {

using TApplicationKind = uint8_t;
inline constexpr TApplicationKind akAny = 0;        // any program ("ANY")
inline constexpr TApplicationKind akUnknown = 12;   // a name the family does not know
inline constexpr TApplicationKind akQvADLEdit = 14; // this editor

// The kind of a program name: a leading lower-case "ap" is dropped, the rest
// compared without regard to case.
TApplicationKind ApplicationKindFromName(std::string_view name);
// The kind of the running executable, from its file name without extension.
TApplicationKind RunningApplicationKind();
bool IsRunningApplication(TApplicationKind kind);
// The kind of the application name the HL7 registrar holds.
TApplicationKind ApplicationKindFromRegistrar();
// The program's short name ("QvADLEdit" for 14), empty when the kind has
// none; only the low seven bits of the kind count.
std::string ApplicationShortName(TApplicationKind kind);

// One line of a month list: the name and its month number.
using TMonthName = std::pair<std::string, int>;
// Replaces the list's lines with "January" (1) to "December" (12).
void FillMonthNames(std::vector<TMonthName>& list);

enum THl7Style : uint8_t { hsQv, hsOpenEHR };

enum TPastHistoryStyle : uint8_t { phInline, phList, phTable };

enum TReportArea : uint8_t {
  raPhysician, raSurgical, raEndoscopy, raCardiology, raOncology, raPathology,
  raRadiology, raNursing, raNuclearMedicine, raPhysio, raPsychology, raAnaesthetic
};

enum THL7SegmentType : uint8_t {
  sNone, sMSH, sPID, sPIDEx, sPV1, sOBR, sSTF, sORC, sZUA, sZDL, sZPP, sRXO, sQRD, sOBX, sARQ, sSCH
};

enum THL7CEComboBoxSource : uint8_t {
  cecbxNone, cecbxQvCode, cecbxHL7Table, cecbxAIS, cecbxAIG, cecbxOM1Battery, cecbxOM1All
};

enum THL7HDLookupType : uint8_t { hdNone, hdServer, hdPractice, hdSpecifiedList };

// The tier an exception was raised on: TApplicationTier, with the exceptions.

enum THL7MessageType : uint8_t { daDOZ_A, mtORU_W, mtSTF, mtMASTER, mtPKISTF };

enum TEditorButtons : uint8_t { ebRight, ebBottom, ebNone, ebSimple };

enum TXCNEditOption : uint8_t { xeCreate, xeEdit, xeSTF, xeXCN, xePractice };
// A set of TXCNEditOption, indexed by the option.
using TXCNEditingOptions = std::bitset<5>;

enum TXCNComboBoxOption : uint8_t { xcncbxNone, xcncbxPractice, xcncbxAIP, xcncbxKey };

// The HL7 v2 data types and the list and display kinds that fields,
// controls and editors are bound to.
enum THL7DataType : uint8_t {
  dtHL7Null, dtHL7All,
  // single data types
  dtHL7ST, dtHL7NM, dtHL7DT, dtHL7TS, dtHL7TM, dtHL7IS, dtHL7ID, dtHL7FT, dtHL7SI,
  dtHL7XAD, dtHL7XPN, dtHL7XCN, dtHL7XTN, dtHL7CE, dtHL7HD, dtHL7JCC, dtHL7EI, dtHL7SCD,
  dtHL7EMD, dtHL7XON, dtHL7DLN, dtHL7DR, dtHL7ED, dtHL7FC, dtHL7PL, dtHL7RP, dtHL7TQ,
  dtHL7VID, dtHL7CM_TQ2, dtHL7CQ, dtHL7OrderSequence, dtHL7CX, dtHL7CM_MSH9, dtHL7PT,
  dtHL7CM_PV137, dtHL7CM_RXO8, dtHL7RI,
  // repeating fields, and display-only kinds
  dtXCNList, dtXADList, dtXPNList, dtCEList, dtXTNList, dtStringList, dtCXList, dtSCDList,
  dtHDList, dtDisplay, dtRPList, dtTextTable, dtHL7ListFilter
};
inline constexpr int kHL7DataTypeCount = dtHL7ListFilter + 1;

}  // namespace qv
