// HL7 values that live outside any message: small counted objects over plain
// fields. They serve as defaults, search keys and scratch values, and as the
// presets that the lists' ItemOfType copies in for a kind of identifier,
// name, address or number. The compatibility tests decide whether a value
// already in a message is of a given kind.
#pragma once

#include <string>

#include "hl7/hl7_datatypes.h"

namespace qv {

class TDefaultHD : public TebInterfacedObject, public IHL7HD {
 public:
  std::string GetNameSpaceID() override { return nameSpaceID_; }
  void SetNameSpaceID(const std::string& Value) override { nameSpaceID_ = Value; }
  std::string GetUniversalID() override { return universalID_; }
  void SetUniversalID(const std::string& Value) override { universalID_ = Value; }
  std::string GetUniversalIDType() override { return universalIDType_; }
  void SetUniversalIDType(const std::string& Value) override { universalIDType_ = Value; }

 private:
  std::string nameSpaceID_, universalID_, universalIDType_;
};

// Always empty: the setters ignore their argument.
class THL7NullHD : public TebInterfacedObject, public IHL7HD {
 public:
  std::string GetNameSpaceID() override { return {}; }
  void SetNameSpaceID(const std::string&) override {}
  std::string GetUniversalID() override { return {}; }
  void SetUniversalID(const std::string&) override {}
  std::string GetUniversalIDType() override { return {}; }
  void SetUniversalIDType(const std::string&) override {}
};

// The one shared empty HD of the process.
Ref<IHL7HD> GetNullHD();

class TDefaultCE : public TebInterfacedObject, public IHL7CE {
 public:
  explicit TDefaultCE(std::string Identifier = {}, std::string Text = {}, std::string NameOfCodingSystem = {},
                      std::string AlternateIdentifier = {}, std::string AlternateText = {},
                      std::string NameOfAlternateCodingSystem = {});
  std::string GetIdentifier() override { return identifier_; }
  void SetIdentifier(const std::string& Value) override { identifier_ = Value; }
  std::string GetText() override { return text_; }
  void SetText(const std::string& Value) override { text_ = Value; }
  std::string GetNameOfCodingSystem() override { return nameOfCodingSystem_; }
  void SetNameOfCodingSystem(const std::string& Value) override { nameOfCodingSystem_ = Value; }
  std::string GetAlternateIdentifier() override { return alternateIdentifier_; }
  void SetAlternateIdentifier(const std::string& Value) override { alternateIdentifier_ = Value; }
  std::string GetAlternateText() override { return alternateText_; }
  void SetAlternateText(const std::string& Value) override { alternateText_ = Value; }
  std::string GetNameOfAlternateCodingSystem() override { return nameOfAlternateCodingSystem_; }
  void SetNameOfAlternateCodingSystem(const std::string& Value) override { nameOfAlternateCodingSystem_ = Value; }

 private:
  std::string identifier_, text_, nameOfCodingSystem_, alternateIdentifier_, alternateText_,
      nameOfAlternateCodingSystem_;
};

// An EI that is also its own HD: both views share the namespace and
// universal IDs.
class TDefaultEI : public TebInterfacedObject, public IHL7HD, public IHL7EI {
 public:
  explicit TDefaultEI(std::string EntityIdentifier = {}, std::string NameSpaceID = {}, std::string UniversalID = {},
                      std::string UniversalIDType = {});
  std::string GetEntityIdentifier() override { return entityIdentifier_; }
  void SetEntityIdentifier(const std::string& Value) override { entityIdentifier_ = Value; }
  std::string GetNameSpaceID() override { return nameSpaceID_; }
  void SetNameSpaceID(const std::string& Value) override { nameSpaceID_ = Value; }
  std::string GetUniversalID() override { return universalID_; }
  void SetUniversalID(const std::string& Value) override { universalID_ = Value; }
  std::string GetUniversalIDType() override { return universalIDType_; }
  void SetUniversalIDType(const std::string& Value) override { universalIDType_ = Value; }

 private:
  std::string entityIdentifier_, nameSpaceID_, universalID_, universalIDType_;
};

class TDefaultXPN : public TebInterfacedObject, public IHL7XPN {
 public:
  std::string GetFamilyName() override { return familyName_; }
  void SetFamilyName(const std::string& Value) override { familyName_ = Value; }
  std::string GetGivenName() override { return givenName_; }
  void SetGivenName(const std::string& Value) override { givenName_ = Value; }
  std::string GetMiddleName() override { return middleName_; }
  void SetMiddleName(const std::string& Value) override { middleName_ = Value; }
  std::string GetSuffix() override { return suffix_; }
  void SetSuffix(const std::string& Value) override { suffix_ = Value; }
  std::string GetPrefix() override { return prefix_; }
  void SetPrefix(const std::string& Value) override { prefix_ = Value; }
  std::string GetDegree() override { return degree_; }
  void SetDegree(const std::string& Value) override { degree_ = Value; }
  std::string GetNameTypeCode() override { return nameTypeCode_; }
  void SetNameTypeCode(const std::string& Value) override { nameTypeCode_ = Value; }

 private:
  std::string familyName_, givenName_, middleName_, suffix_, prefix_, degree_, nameTypeCode_;
};

// An XPN preset with the NameTypeCode of its kind.
class TSpecificXPN : public TDefaultXPN {
 public:
  // Kinds above 10 raise EHL7FailedMethod.
  explicit TSpecificXPN(TXPNType Kind);
  TXPNType Kind() const { return kind_; }
  // Kind 0 is never compatible; the others when NameTypeCode is the kind's
  // letter in any case.
  static bool IsCompatibleXPN(const Ref<IHL7XPN>& XPN, TXPNType Kind);

 private:
  TXPNType kind_;
};

class TDefaultXAD : public TebInterfacedObject, public IHL7XAD {
 public:
  std::string GetStreetAddress() override { return streetAddress_; }
  void SetStreetAddress(const std::string& Value) override { streetAddress_ = Value; }
  std::string GetOtherDesignation() override { return otherDesignation_; }
  void SetOtherDesignation(const std::string& Value) override { otherDesignation_ = Value; }
  std::string GetCity() override { return city_; }
  void SetCity(const std::string& Value) override { city_ = Value; }
  std::string GetState() override { return state_; }
  void SetState(const std::string& Value) override { state_ = Value; }
  std::string GetPostCode() override { return postCode_; }
  void SetPostCode(const std::string& Value) override { postCode_ = Value; }
  std::string GetCountry() override { return country_; }
  void SetCountry(const std::string& Value) override { country_ = Value; }
  std::string GetAddressType() override { return addressType_; }
  void SetAddressType(const std::string& Value) override { addressType_ = Value; }
  std::string GetOtherGeographicDesignation() override { return otherGeographicDesignation_; }
  void SetOtherGeographicDesignation(const std::string& Value) override { otherGeographicDesignation_ = Value; }
  std::string GetCounty() override { return county_; }
  void SetCounty(const std::string& Value) override { county_ = Value; }
  std::string GetCensusTract() override { return censusTract_; }
  void SetCensusTract(const std::string& Value) override { censusTract_ = Value; }

 private:
  std::string streetAddress_, otherDesignation_, city_, state_, postCode_, country_, addressType_,
      otherGeographicDesignation_, county_, censusTract_;
};

// An XAD preset with the AddressType of its kind.
class TSpecificXAD : public TDefaultXAD {
 public:
  // Kinds above 13 raise EHL7FailedMethod.
  explicit TSpecificXAD(TXADType Kind);
  TXADType Kind() const { return kind_; }
  // Kind 0 is never compatible; kind 1 (current) takes "C" or "P" in any
  // case, an empty type, or exactly "H"; the others their code in any case.
  static bool IsCompatibleXAD(const Ref<IHL7XAD>& XAD, TXADType Kind);

 private:
  TXADType kind_;
};

// The inner HDs are created on first use.
class TDefaultXCN : public TebInterfacedObject, public IHL7XCN {
 public:
  std::string GetFamilyName() override { return familyName_; }
  void SetFamilyName(const std::string& Value) override { familyName_ = Value; }
  std::string GetGivenName() override { return givenName_; }
  void SetGivenName(const std::string& Value) override { givenName_ = Value; }
  std::string GetMiddleName() override { return middleName_; }
  void SetMiddleName(const std::string& Value) override { middleName_ = Value; }
  std::string GetSuffix() override { return suffix_; }
  void SetSuffix(const std::string& Value) override { suffix_ = Value; }
  std::string GetPrefix() override { return prefix_; }
  void SetPrefix(const std::string& Value) override { prefix_ = Value; }
  std::string GetDegree() override { return degree_; }
  void SetDegree(const std::string& Value) override { degree_ = Value; }
  std::string GetIDNumber() override { return idNumber_; }
  void SetIDNumber(const std::string& Value) override { idNumber_ = Value; }
  std::string GetSourceTable() override { return sourceTable_; }
  void SetSourceTable(const std::string& Value) override { sourceTable_ = Value; }
  Ref<IHL7HD> GetAssigningAuthority() override;
  // Copies the given HD in; given nothing, empties the inner HD.
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override;
  std::string GetNameTypeCode() override { return nameTypeCode_; }
  void SetNameTypeCode(const std::string& Value) override { nameTypeCode_ = Value; }
  std::string GetIdentifierCheckDigit() override { return identifierCheckDigit_; }
  void SetIdentifierCheckDigit(const std::string& Value) override { identifierCheckDigit_ = Value; }
  std::string GetCheckDigitSchemeCode() override { return checkDigitSchemeCode_; }
  void SetCheckDigitSchemeCode(const std::string& Value) override { checkDigitSchemeCode_ = Value; }
  std::string GetIdentifierTypeCode() override { return identifierTypeCode_; }
  void SetIdentifierTypeCode(const std::string& Value) override { identifierTypeCode_ = Value; }
  Ref<IHL7HD> GetAssigningFacility() override;
  // As SetAssigningAuthority.
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override;

 private:
  std::string familyName_, givenName_, middleName_, suffix_, prefix_, degree_, idNumber_, sourceTable_,
      nameTypeCode_, identifierCheckDigit_, checkDigitSchemeCode_, identifierTypeCode_;
  Ref<IHL7HD> assigningAuthority_, assigningFacility_;
};

class TDefaultXTN : public TebInterfacedObject, public IHL7XTN {
 public:
  // An XTN preset for the kind: use code and equipment type, and the
  // configured area and country codes where the kind takes them. xtNone and
  // values outside TXTNType raise "Unhandled XTN Type".
  static Ref<TDefaultXTN> CreateOfType(TXTNType Kind);
  // xtOther is compatible with every XTN; the other kinds need the kind's
  // use code and equipment type exactly.
  static bool IsCompatibleXTN(const Ref<IHL7XTN>& XTN, TXTNType Kind);

  std::string GetFullNumber() override { return fullNumber_; }
  void SetFullNumber(const std::string& Value) override { fullNumber_ = Value; }
  std::string GetTelecommunicationUseCode() override { return useCode_; }
  void SetTelecommunicationUseCode(const std::string& Value) override { useCode_ = Value; }
  std::string GetTelecommunicationEquipmentType() override { return equipmentType_; }
  void SetTelecommunicationEquipmentType(const std::string& Value) override { equipmentType_ = Value; }
  std::string GetEmailAddress() override { return emailAddress_; }
  void SetEmailAddress(const std::string& Value) override { emailAddress_ = Value; }
  std::string GetCountryCode() override { return countryCode_; }
  void SetCountryCode(const std::string& Value) override { countryCode_ = Value; }
  std::string GetAreaCode() override { return areaCode_; }
  void SetAreaCode(const std::string& Value) override { areaCode_ = Value; }
  std::string GetPhoneNumber() override { return phoneNumber_; }
  void SetPhoneNumber(const std::string& Value) override { phoneNumber_ = Value; }
  std::string GetExtension() override { return extension_; }
  void SetExtension(const std::string& Value) override { extension_ = Value; }
  std::string GetAnyText() override { return anyText_; }
  void SetAnyText(const std::string& Value) override { anyText_ = Value; }

 private:
  std::string fullNumber_, useCode_, equipmentType_, emailAddress_, countryCode_, areaCode_, phoneNumber_,
      extension_, anyText_;
};

// The Facility HD is created with the object.
class TDefaultPL : public TebInterfacedObject, public IHL7PL {
 public:
  TDefaultPL();
  std::string GetPointOfCare() override { return pointOfCare_; }
  void SetPointOfCare(const std::string& Value) override { pointOfCare_ = Value; }
  std::string GetRoom() override { return room_; }
  void SetRoom(const std::string& Value) override { room_ = Value; }
  std::string GetBed() override { return bed_; }
  void SetBed(const std::string& Value) override { bed_ = Value; }
  Ref<IHL7HD> GetFacility() override { return facility_; }
  // Copies the given HD in; given nothing, empties it.
  void SetFacility(const Ref<IHL7HD>& Value) override;
  std::string GetLocationStatus() override { return locationStatus_; }
  void SetLocationStatus(const std::string& Value) override { locationStatus_ = Value; }
  std::string GetPersonLocationType() override { return personLocationType_; }
  void SetPersonLocationType(const std::string& Value) override { personLocationType_ = Value; }
  std::string GetBuilding() override { return building_; }
  void SetBuilding(const std::string& Value) override { building_ = Value; }
  std::string GetFloor() override { return floor_; }
  void SetFloor(const std::string& Value) override { floor_ = Value; }
  std::string GetLocationDescription() override { return locationDescription_; }
  void SetLocationDescription(const std::string& Value) override { locationDescription_ = Value; }

 private:
  std::string pointOfCare_, room_, bed_, locationStatus_, personLocationType_, building_, floor_,
      locationDescription_;
  Ref<IHL7HD> facility_;
};

class TDefaultSN : public TebInterfacedObject, public IHL7SN {
 public:
  std::string GetComparator() override { return comparator_; }
  void SetComparator(const std::string& Value) override { comparator_ = Value; }
  std::string GetNum1() override { return num1_; }
  void SetNum1(const std::string& Value) override { num1_ = Value; }
  std::string GetSeparator() override { return separator_; }
  void SetSeparator(const std::string& Value) override { separator_ = Value; }
  std::string GetNum2() override { return num2_; }
  void SetNum2(const std::string& Value) override { num2_ = Value; }

 private:
  std::string comparator_, num1_, separator_, num2_;
};

// A CX whose authority and facility are the registrar's home designators;
// they cannot be changed through it. Check digits are always empty.
class THomeCX : public TebInterfacedObject, public IHL7CX {
 public:
  ~THomeCX() override;
  std::string GetIDNumber() override { return idNumber_; }
  void SetIDNumber(const std::string& Value) override { idNumber_ = Value; }
  std::string GetCheckDigit() override { return {}; }
  void SetCheckDigit(const std::string&) override {}
  std::string GetCheckDigitSchemeCode() override { return {}; }
  void SetCheckDigitSchemeCode(const std::string&) override {}
  std::string GetIdentifierTypeCode() override { return identifierTypeCode_; }
  void SetIdentifierTypeCode(const std::string& Value) override { identifierTypeCode_ = Value; }
  Ref<IHL7HD> GetAssigningFacility() override;
  Ref<IHL7HD> GetAssigningAuthority() override;
  // Raise "This object is for default values - cannot be changed".
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override;
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override;

 protected:
  THomeCX() = default;

 private:
  std::string idNumber_, identifierTypeCode_;
};

// A CX preset for a kind of person identifier: its type code and assigning
// authority (and, for this practice's patients, the home facility).
class TSpecificCX : public THomeCX {
 public:
  // Kinds outside TCXType raise EHL7FailedMethod.
  explicit TSpecificCX(TCXType Kind);
  TCXType Kind() const { return kind_; }
  Ref<IHL7HD> GetAssigningFacility() override { return facility_; }
  Ref<IHL7HD> GetAssigningAuthority() override { return authority_; }
  // Copy the given HD in; given nothing, empty the inner HD.
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override;
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override;

  // Whether the CX is of the kind (type code and authority as the presets
  // give them; the home authority and facility compared as exact texts).
  static bool IsCompatibleCX(const Ref<IHL7CX>& CX, TCXType Kind);

 private:
  TCXType kind_;
  Ref<IHL7HD> authority_ = MakeRef<TDefaultHD>();
  Ref<IHL7HD> facility_ = MakeRef<TDefaultHD>();
};

}  // namespace qv
