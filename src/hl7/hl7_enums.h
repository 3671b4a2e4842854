// The enumerations the HL7 units share, and the code tables of encapsulated
// data and master-file events. Ordinals count from 0 in the order given;
// each enumeration is one byte wide.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Kind of message encryption an endpoint uses.
enum TEncryptionType : uint8_t { etPGP, etLockBox, etPKI, etGNUPG, etNone, etUnknown };

// Which keys of a key ring an operation of IPGPKeys addresses.
enum TKeyType : uint8_t { ktPublic, ktSecret, ktAll };

// Kind of person identifier carried in a CX value; the type code and
// assigning authority of each are the presets of TSpecificCX.
enum TCXType : uint8_t {
  cxNone,
  cxQuorvane,               // provider issued by the system's own network
  cxHomeQvPatientID,        // this practice's own patient reference
  cxOtherQvPatientID,       // another practice's patient reference
  cxMedicare,
  cxProviderNumber,
  cxDVA,                    // veterans' affairs
  cxPension,
  cxHCCard,                 // health care card
  cxSafetyNet,
  cxUnitRecord,
  cxExternal,
  cxWorkersComp,
  cxOtherSurgeryReference,
  cxNATA,                   // testing-laboratory accreditation
  cxPKIKeyName,
  cxPKIFacilityKey,
};
inline constexpr int kCXTypeCount = 17;
using TCXTypes = std::bitset<kCXTypeCount>;  // bit n for ordinal n

// Kind of telecommunication number in an XTN value; the use code and
// equipment type of each are the presets of TDefaultXTN.
enum TXTNType : uint8_t {
  xtNone,
  xtOther,
  xtHomePhone,
  xtHomeFax,
  xtHomeMobile,
  xtOtherPhone,
  xtVacationPhone,
  xtWorkPhone,
  xtWorkFax,
  xtWorkMobile,
  xtEmergencyPhone,
  xtBeeper,
  xtEMail,
  xtX400,
};
inline constexpr int kXTNTypeCount = 14;
using TXTNTypes = std::bitset<kXTNTypeCount>;

// Which component of an HD a look-up matches on. The value's name
// ("fldNamespaceID") travels as text in the HD look-up query.
enum THL7HDLookupField : uint8_t { fldNamespaceID, fldUniversalID, fldIDType };
std::string_view HDLookupFieldName(THL7HDLookupField Field);

// Name type of an XPN, by NameTypeCode: 0 none, then "A", "L", "D", "M",
// "C", "B", "P", "S", "T", "U".
enum TXPNType : uint8_t {
  xpnNone,
  xpnAlias,
  xpnLegal,
  xpnDisplay,
  xpnMaiden,
  xpnAdopted,
  xpnBirth,
  xpnPartner,
  xpnPseudonym,
  xpnTribal,
  xpnUnspecified,
};
inline constexpr int kXPNTypeCount = 11;

// Address type of an XAD, by AddressType: 0 none, then "C", "P", "M", "B",
// "O", "H", "N", "BDL", "BR", "F", "L", "RH", "BA".
enum TXADType : uint8_t {
  xadNone,
  xadCurrent,
  xadPermanent,
  xadMailing,
  xadBusiness,
  xadOffice,
  xadHome,
  xadBirth,
  xadBirthDeliveryLocation,
  xadResidenceAtBirth,
  xadCountryOfOrigin,
  xadLegal,
  xadRegistryHome,
  xadBadAddress,
};
inline constexpr int kXADTypeCount = 14;

// Type-of-data code of ED and RP values: 0 none, 1 "AP", 2 "AU", 3 "FT",
// 4 "IM", 5 "NS", 6 "SD", 7 "SI", 8 "TX".
using TEDDataType = uint8_t;
// Data-subtype code: 0 none, 1 "BASIC" ... 17 "PDF".
using TEDDataSubtype = uint8_t;

// Upper-cases the text and looks it up ("IMAGE" and "JPG" are also 4,
// "APPLICATION" 1, "AUDIO" 2, "TEXT" 8); an unknown text answers 0.
TEDDataType StrToEDType(std::string_view Text);
TEDDataSubtype StrToEDSubType(std::string_view Text);
// The two-letter code of 1-8; any other value raises EHL7ParameterError
// "Unknown ED Datatype".
std::string EDTypeToStr(TEDDataType Value);
// Empty text for 0, the written form for 1-17 ("Octet-stream",
// "PostScript"); above 17 raises EHL7ParameterError "Unknown ED Data Subtype".
std::string EDSubTypeToStr(TEDDataSubtype Value);

// Master-file record-level event codes: 0 "MUP", 1 "MAD", 2 "MDL", 3 "MAC",
// 4 "MDC"; above 4 raises EHL7ParameterError "Unknown event code".
std::string MFNEventToStr(int Event);

}  // namespace qv
