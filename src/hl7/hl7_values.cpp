/*
 * Implements the free-standing HL7 values: constructors, presets by kind, and the tests whether an
 * existing value is of a kind. Tables indexed by the kind enumerations drive names, addresses and
 * phone numbers, so a preset and its test read the same row; CX identifiers use a pair of switches
 * that must be kept in step by hand. Inner HDs belong to their owner: setters copy into them and
 * do not keep the caller's reference. Home designators and default dialling codes come from
 * outside services at the time of the call.
 */
#include "hl7/hl7_values.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_services.h"
#include "platform/text_case.h"

namespace qv {

namespace {

// Assigning authorities of the Australian registers, as the messages carry
// them.
constexpr std::string_view kMedicareAuthority = "AUSHIC";
constexpr std::string_view kProviderAuthority = "AUSHICPR";
constexpr std::string_view kDVAAuthority = "AUSDVA";
constexpr std::string_view kCentrelinkAuthority = "AUSLINK";
constexpr std::string_view kNATAAuthority = "AUSNATA";
// Accepted when testing a CX; the preset writes the longer form.
constexpr std::string_view kNATAAuthorityShort = "NATA";
constexpr std::string_view kPKIKeyAuthority = "AUSPKIKEY";
constexpr std::string_view kPKIFacilityKeyAuthority = "AUSPKIFACILITYKEY";

// Indexed by TXPNType, so the order must follow the enumeration; entry 0 is the blank of xpnNone.
constexpr std::array<std::string_view, kXPNTypeCount> kXPNCodes = {"", "A", "L", "D", "M", "C",
                                                                   "B", "P", "S", "T", "U"};
// Indexed by TXADType in the same way. A new kind needs its code at the matching position.
constexpr std::array<std::string_view, kXADTypeCount> kXADCodes = {"", "C", "P", "M", "B", "O", "H",
                                                                   "N", "BDL", "BR", "F", "L", "RH", "BA"};

// Use code, equipment type and which configured codes an XTN preset takes.
struct XTNPreset {
  std::string_view useCode;
  std::string_view equipment;
  bool area;
  bool country;
};
// Indexed by TXTNType; the row order must match the enumeration, or both CreateOfType and
// IsCompatibleXTN pick the wrong codes.
constexpr std::array<XTNPreset, kXTNTypeCount> kXTNPresets = {{
    {"", "", false, false},          // xtNone: not a preset
    {"", "", false, false},          // xtOther
    {"PRN", "PH", true, true},       // xtHomePhone
    {"PRN", "FX", true, true},       // xtHomeFax
    {"PRN", "CP", false, true},      // xtHomeMobile
    {"ORN", "PH", false, false},     // xtOtherPhone
    {"VHN", "PH", true, true},       // xtVacationPhone
    {"WPN", "PH", true, true},       // xtWorkPhone
    {"WPN", "FX", true, true},       // xtWorkFax
    {"WPN", "CP", false, true},      // xtWorkMobile
    {"EMR", "PH", true, true},       // xtEmergencyPhone
    {"BPN", "BP", false, true},      // xtBeeper
    {"NET", "Internet", false, false},  // xtEMail
    {"NET", "X.400", false, false},  // xtX400
}};

void SetNameSpace(const Ref<IHL7HD>& HD, std::string_view NameSpace) { HD->SetNameSpaceID(std::string(NameSpace)); }

// Copies the HD into the inner one, creating it first; nothing empties an
// inner HD that exists.
void AssignInner(Ref<IHL7HD>& Inner, const Ref<IHL7HD>& Value) {
  // Without a value, an inner HD that was not yet created stays uncreated; an existing one is
  // emptied in place, so references handed out earlier see the change.
  if (!Value) {
    if (Inner) ClearHD(Inner);
    return;
  }
  if (!Inner) Inner = MakeRef<TDefaultHD>();
  CopyHD(Value, Inner);
}

}  // namespace

// The static is built on the first call and then shared by all callers. Sharing works because the
// setters of THL7NullHD store nothing.
Ref<IHL7HD> GetNullHD() {
  static const Ref<IHL7HD> null = MakeRef<THL7NullHD>();
  return null;
}

TDefaultCE::TDefaultCE(std::string Identifier, std::string Text, std::string NameOfCodingSystem,
                       std::string AlternateIdentifier, std::string AlternateText,
                       std::string NameOfAlternateCodingSystem)
    : identifier_(std::move(Identifier)),
      text_(std::move(Text)),
      nameOfCodingSystem_(std::move(NameOfCodingSystem)),
      alternateIdentifier_(std::move(AlternateIdentifier)),
      alternateText_(std::move(AlternateText)),
      nameOfAlternateCodingSystem_(std::move(NameOfAlternateCodingSystem)) {}

TDefaultEI::TDefaultEI(std::string EntityIdentifier, std::string NameSpaceID, std::string UniversalID,
                       std::string UniversalIDType)
    : entityIdentifier_(std::move(EntityIdentifier)),
      nameSpaceID_(std::move(NameSpaceID)),
      universalID_(std::move(UniversalID)),
      universalIDType_(std::move(UniversalIDType)) {}

// ---------------------------------------------------------------- XPN, XAD

TSpecificXPN::TSpecificXPN(TXPNType Kind) : kind_(Kind) {
  // Kind is the index into the code table, so the range test has to come before the lookup.
  if (Kind >= kXPNTypeCount) RaiseHL7FailedMethod("Implementation of TSpecificXPN.Create needs updating");
  // xpnNone leaves the type code empty, as the base class starts it.
  if (Kind != xpnNone) SetNameTypeCode(std::string(kXPNCodes[Kind]));
}

bool TSpecificXPN::IsCompatibleXPN(const Ref<IHL7XPN>& XPN, TXPNType Kind) {
  // The range test precedes the null test, so a bad kind raises even when there is no XPN to look
  // at.
  if (Kind >= kXPNTypeCount) RaiseHL7FailedMethod("Implementation of TSpecificXPN.IsCompatibleXPN needs updating");
  if (Kind == xpnNone || !XPN) return false;
  return SameText(XPN->GetNameTypeCode(), kXPNCodes[Kind]);
}

TSpecificXAD::TSpecificXAD(TXADType Kind) : kind_(Kind) {
  if (Kind >= kXADTypeCount) RaiseHL7FailedMethod("Implementation of TSpecificXAD.Create needs updating");
  if (Kind != xadNone) SetAddressType(std::string(kXADCodes[Kind]));
}

bool TSpecificXAD::IsCompatibleXAD(const Ref<IHL7XAD>& XAD, TXADType Kind) {
  if (Kind >= kXADTypeCount) RaiseHL7FailedMethod("Implementation of TSpecificXAD.IsCompatibleXAD needs updating");
  if (Kind == xadNone || !XAD) return false;
  const std::string type = XAD->GetAddressType();
  // Kinds can overlap here: an address of type "P" is compatible with xadCurrent and also with the
  // kind whose own code is "P". A caller that looks for the first match depends on the order in
  // which it asks.
  if (Kind == xadCurrent) return SameText(type, "C") || SameText(type, "P") || type.empty() || type == "H";
  return SameText(type, kXADCodes[Kind]);
}

// ---------------------------------------------------------------- XCN, PL

Ref<IHL7HD> TDefaultXCN::GetAssigningAuthority() {
  // Reading creates the inner HD, so the result is not null and a caller can fill the authority by
  // writing through it.
  if (!assigningAuthority_) assigningAuthority_ = MakeRef<TDefaultHD>();
  return assigningAuthority_;
}

void TDefaultXCN::SetAssigningAuthority(const Ref<IHL7HD>& Value) { AssignInner(assigningAuthority_, Value); }

Ref<IHL7HD> TDefaultXCN::GetAssigningFacility() {
  // Same creation on first use as for the authority; the two inner HDs are separate objects.
  if (!assigningFacility_) assigningFacility_ = MakeRef<TDefaultHD>();
  return assigningFacility_;
}

void TDefaultXCN::SetAssigningFacility(const Ref<IHL7HD>& Value) { AssignInner(assigningFacility_, Value); }

// Created at once because GetFacility returns the member as it is. SetFacility then copies into or
// empties this same object and does not replace it.
TDefaultPL::TDefaultPL() : facility_(MakeRef<TDefaultHD>()) {}

void TDefaultPL::SetFacility(const Ref<IHL7HD>& Value) { AssignInner(facility_, Value); }

// ---------------------------------------------------------------- XTN

Ref<TDefaultXTN> TDefaultXTN::CreateOfType(TXTNType Kind) {
  // xtNone has a row in the table merely to keep the positions aligned, so it is refused before
  // the lookup.
  if (Kind == xtNone || Kind >= kXTNTypeCount) throw std::runtime_error("Unhandled XTN Type");
  const XTNPreset& p = kXTNPresets[Kind];
  Ref<TDefaultXTN> xtn = MakeRef<TDefaultXTN>();
  xtn->SetTelecommunicationUseCode(std::string(p.useCode));
  xtn->SetTelecommunicationEquipmentType(std::string(p.equipment));
  // Mobiles and beepers take the country code without an area code: xtHomeMobile gives "PRN", "CP"
  // and the configured country code. The number itself is left for the caller to fill in.
  if (p.area) xtn->SetAreaCode(EditingDefaultAreaCode());
  if (p.country) xtn->SetCountryCode(EditingDefaultCountryCode());
  return xtn;
}

bool TDefaultXTN::IsCompatibleXTN(const Ref<IHL7XTN>& XTN, TXTNType Kind) {
  if (Kind == xtNone || Kind >= kXTNTypeCount) throw std::runtime_error("Unhandled XTN Type");
  if (!XTN) return false;
  // Must come before the table lookup: the row of xtOther is blank and would match only an XTN
  // with neither code.
  if (Kind == xtOther) return true;
  const XTNPreset& p = kXTNPresets[Kind];
  // Area and country codes are not compared, since they are defaults and not part of the kind. The
  // comparison is case-sensitive, unlike that for names and addresses.
  return XTN->GetTelecommunicationUseCode() == p.useCode && XTN->GetTelecommunicationEquipmentType() == p.equipment;
}

// ---------------------------------------------------------------- CX

THomeCX::~THomeCX() { HL7Log(5, "ebcdsCX", "TCXObj has died"); }

// Asked for on each call and not stored, so the object follows the home designators of the moment.
Ref<IHL7HD> THomeCX::GetAssigningFacility() { return GetHomeFacilityHD(); }

Ref<IHL7HD> THomeCX::GetAssigningAuthority() { return GetHomeAuthorityHD(); }

// The getter hands out the home HD itself, so there is no HD of this object's own to change.
// TSpecificCX overrides the setters because it owns its HDs.
void THomeCX::SetAssigningAuthority(const Ref<IHL7HD>&) {
  throw std::runtime_error("This object is for default values - cannot be changed");
}

void THomeCX::SetAssigningFacility(const Ref<IHL7HD>&) {
  throw std::runtime_error("This object is for default values - cannot be changed");
}

// The member initialisers have already made both HDs, empty, so every case below has a target to
// copy into. Whatever a case does not set stays blank.
TSpecificCX::TSpecificCX(TCXType Kind) : kind_(Kind) {
  // An empty authority leaves the namespace blank, and an empty type code leaves the type blank:
  // cxUnitRecord sets just "UR", cxNATA just the authority.
  auto preset = [this](std::string_view Authority, std::string_view TypeCode) {
    if (!Authority.empty()) SetNameSpace(authority_, Authority);
    SetIdentifierTypeCode(std::string(TypeCode));
  };
  switch (Kind) {
    case cxNone: break;
    case cxQuorvane:
      // Copied, so that a later SetAssigningAuthority on this preset changes its own HD and not
      // the home designator.
      CopyHD(GetHomeAuthorityHD(), authority_);
      SetIdentifierTypeCode("UPIN");
      break;
    case cxHomeQvPatientID:
      CopyHD(GetHomeAuthorityHD(), authority_);
      CopyHD(GetHomeFacilityHD(), facility_);
      SetIdentifierTypeCode("SR");
      break;
    // Differs from cxHomeQvPatientID by the blank facility; the caller has to supply the other
    // facility.
    case cxOtherQvPatientID:
      CopyHD(GetHomeAuthorityHD(), authority_);
      SetIdentifierTypeCode("SR");
      break;
    case cxMedicare: preset(kMedicareAuthority, "MC"); break;
    case cxProviderNumber: preset(kProviderAuthority, "UPIN"); break;
    case cxDVA: preset(kDVAAuthority, "MSN"); break;
    case cxPension: preset(kCentrelinkAuthority, "PN"); break;
    case cxHCCard: preset(kCentrelinkAuthority, "HC"); break;
    case cxSafetyNet: preset(kCentrelinkAuthority, "SN"); break;
    case cxUnitRecord: preset({}, "UR"); break;
    case cxExternal: preset({}, "XR"); break;
    case cxWorkersComp: preset({}, "WC"); break;
    case cxOtherSurgeryReference: preset({}, "SR"); break;
    case cxNATA: preset(kNATAAuthority, {}); break;
    case cxPKIKeyName: preset(kPKIKeyAuthority, {}); break;
    case cxPKIFacilityKey: preset(kPKIFacilityKeyAuthority, {}); break;
    // A kind added to TCXType ends up here until it gets a case, and needs one in IsCompatibleCX
    // too.
    default: RaiseHL7FailedMethod("Implementation of HL7Contrns.TSpecificCX needs updating");
  }
}

// Overwrites the HD in place, so a reference obtained from GetAssigningAuthority shows the new
// content.
void TSpecificCX::SetAssigningAuthority(const Ref<IHL7HD>& Value) {
  if (Value) CopyHD(Value, authority_);
  else ClearHD(authority_);
}

void TSpecificCX::SetAssigningFacility(const Ref<IHL7HD>& Value) {
  if (Value) CopyHD(Value, facility_);
  else ClearHD(facility_);
}

bool TSpecificCX::IsCompatibleCX(const Ref<IHL7CX>& CX, TCXType Kind) {
  if (Kind >= kCXTypeCount) RaiseHL7FailedMethod("Implementation of HL7Contrns.TCompatableCX needs updating");
  if (!CX || Kind == cxNone) return false;
  const Ref<IHL7HD> authority = CX->GetAssigningAuthority();
  const std::string type = CX->GetIdentifierTypeCode();
  // A missing authority reads as an empty namespace, which matches none of the register names
  // below.
  const std::string nameSpace = authority ? authority->GetNameSpaceID() : std::string();
  // Lambdas, so the home designators are looked up only for the kinds that compare them.
  auto homeAuthority = [&] { return IsSameHD(authority, GetHomeAuthorityHD()); };
  auto homeFacility = [&] { return IsSameHD(CX->GetAssigningFacility(), GetHomeFacilityHD()); };
  switch (Kind) {
    case cxNone: return false;
    // Wider than the preset, which writes "UPIN"; "L" is accepted from messages as well.
    case cxQuorvane: return homeAuthority() && (type == "UPIN" || type == "L");
    case cxHomeQvPatientID: return homeAuthority() && homeFacility() && type == "SR";
    // Type "SR" is split three ways without overlap: home authority and home facility, home
    // authority with another facility, and, as cxOtherSurgeryReference, any other authority.
    case cxOtherQvPatientID: return homeAuthority() && !homeFacility() && type == "SR";
    case cxMedicare: return nameSpace == kMedicareAuthority && type == "MC";
    // The authority alone decides; the type code the preset writes is not required. The same holds
    // for cxDVA.
    case cxProviderNumber: return nameSpace == kProviderAuthority;
    case cxDVA: return nameSpace == kDVAAuthority;
    // The three cards share one authority, so here the type code has to tell them apart.
    case cxPension: return nameSpace == kCentrelinkAuthority && type == "PN";
    case cxHCCard: return nameSpace == kCentrelinkAuthority && type == "HC";
    case cxSafetyNet: return nameSpace == kCentrelinkAuthority && type == "SN";
    // Decided by the type code alone, whoever assigned the number; "MR" is taken as equal to the
    // preset's "UR".
    case cxUnitRecord: return type == "UR" || type == "MR";
    case cxExternal: return type == "XR";
    case cxWorkersComp: return type == "WC";
    case cxOtherSurgeryReference: return type == "SR" && !homeAuthority();
    case cxNATA: return nameSpace == kNATAAuthority || nameSpace == kNATAAuthorityShort;
    case cxPKIKeyName: return nameSpace == kPKIKeyAuthority;
    case cxPKIFacilityKey: return nameSpace == kPKIFacilityKeyAuthority;
  }
  return false;
}

}  // namespace qv
