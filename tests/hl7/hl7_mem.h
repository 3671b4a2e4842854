// In-memory implementations of the data-type and segment interfaces, for
// the tests: every class keeps its content in one TMemBag (text by name,
// nested values, repetitions), so content can be filled and compared
// generically. Produced from the interface tables; the list views are
// written by hand in hl7_mem_lists.h.
#pragma once

#include "hl7_mem_bag.h"

namespace qv::test {

class TMemSimpleTypes;
class TMemHD;
class TMemCE;
class TMemCE_E;
class TMemMO;
class TMemCQ;
class TMemEI;
class TMemPL;
class TMemPT;
class TMemCF;
class TMemCK;
class TMemCX;
class TMemXXN;
class TMemXPN;
class TMemXCN;
class TMemXAD;
class TMemAD;
class TMemCN;
class TMemXTN;
class TMemCP;
class TMemFC;
class TMemQSC;
class TMemRCD;
class TMemDLN;
class TMemJCC;
class TMemDR;
class TMemRI;
class TMemSCV;
class TMemCM_TQ2;
class TMemOrderSequence;
class TMemTQ;
class TMemSN;
class TMemCM_ERR1;
class TMemCM_PV137;
class TMemCM_ORC8_OBR29;
class TMemCM_ORC8;
class TMemCM_BLG1;
class TMemCM_OBR15;
class TMemCM_OBR23;
class TMemCM_OBR26;
class TMemCM_OBR32_33_34_35;
class TMemOBXSuffix;
class TMemCM_STF;
class TMemVID;
class TMemCM;
class TMemOCC;
class TMemRP;
class TMemPRD_ID;
class TMemXON;
class TMemQIP;
class TMemCM_MSH9;
class TMemSCD;
class TMemEMD;
class TMemCM_RXO8;
class TMemMA;
class TMemNA;
class TMemED;
class TMemCD;
class TMemSMA;

class TMemSimpleTypes : public TMemBag, public IHL7SimpleTypes {
 public:
  std::string GetSimpleTypeValue() override { return T("SimpleTypeValue"); }
  void SetSimpleTypeValue(const std::string& Value) override { T("SimpleTypeValue", Value); }
  void Fill(const std::string& Seed) override {
    SetSimpleTypeValue(Seed + ".SimpleTypeValue");
  }
};

class TMemHD : public TMemBag, public IHL7HD {
 public:
  std::string GetNameSpaceID() override { return T("NameSpaceID"); }
  void SetNameSpaceID(const std::string& Value) override { T("NameSpaceID", Value); }
  std::string GetUniversalID() override { return T("UniversalID"); }
  void SetUniversalID(const std::string& Value) override { T("UniversalID", Value); }
  std::string GetUniversalIDType() override { return T("UniversalIDType"); }
  void SetUniversalIDType(const std::string& Value) override { T("UniversalIDType", Value); }
  void Fill(const std::string& Seed) override {
    SetNameSpaceID(Seed + ".NameSpaceID");
    SetUniversalID(Seed + ".UniversalID");
    SetUniversalIDType(Seed + ".UniversalIDType");
  }
};

class TMemCE : public TMemBag, public IHL7CE {
 public:
  std::string GetIdentifier() override { return T("Identifier"); }
  void SetIdentifier(const std::string& Value) override { T("Identifier", Value); }
  std::string GetText() override { return T("Text"); }
  void SetText(const std::string& Value) override { T("Text", Value); }
  std::string GetNameOfCodingSystem() override { return T("NameOfCodingSystem"); }
  void SetNameOfCodingSystem(const std::string& Value) override { T("NameOfCodingSystem", Value); }
  std::string GetAlternateIdentifier() override { return T("AlternateIdentifier"); }
  void SetAlternateIdentifier(const std::string& Value) override { T("AlternateIdentifier", Value); }
  std::string GetAlternateText() override { return T("AlternateText"); }
  void SetAlternateText(const std::string& Value) override { T("AlternateText", Value); }
  std::string GetNameOfAlternateCodingSystem() override { return T("NameOfAlternateCodingSystem"); }
  void SetNameOfAlternateCodingSystem(const std::string& Value) override { T("NameOfAlternateCodingSystem", Value); }
  void Fill(const std::string& Seed) override {
    SetIdentifier(Seed + ".Identifier");
    SetText(Seed + ".Text");
    SetNameOfCodingSystem(Seed + ".NameOfCodingSystem");
    SetAlternateIdentifier(Seed + ".AlternateIdentifier");
    SetAlternateText(Seed + ".AlternateText");
    SetNameOfAlternateCodingSystem(Seed + ".NameOfAlternateCodingSystem");
  }
};

class TMemCE_E : public TMemBag, public IHL7CE_E {
 public:
  std::string GetIdentifier() override { return T("Identifier"); }
  void SetIdentifier(const std::string& Value) override { T("Identifier", Value); }
  std::string GetText() override { return T("Text"); }
  void SetText(const std::string& Value) override { T("Text", Value); }
  std::string GetNameOfCodingSystem() override { return T("NameOfCodingSystem"); }
  void SetNameOfCodingSystem(const std::string& Value) override { T("NameOfCodingSystem", Value); }
  std::string GetAlternateIdentifier() override { return T("AlternateIdentifier"); }
  void SetAlternateIdentifier(const std::string& Value) override { T("AlternateIdentifier", Value); }
  std::string GetAlternateText() override { return T("AlternateText"); }
  void SetAlternateText(const std::string& Value) override { T("AlternateText", Value); }
  std::string GetNameOfAlternateCodingSystem() override { return T("NameOfAlternateCodingSystem"); }
  void SetNameOfAlternateCodingSystem(const std::string& Value) override { T("NameOfAlternateCodingSystem", Value); }
  std::string GetCodingSystemVersionID() override { return T("CodingSystemVersionID"); }
  void SetCodingSystemVersionID(const std::string& Value) override { T("CodingSystemVersionID", Value); }
  void Fill(const std::string& Seed) override {
    SetIdentifier(Seed + ".Identifier");
    SetText(Seed + ".Text");
    SetNameOfCodingSystem(Seed + ".NameOfCodingSystem");
    SetAlternateIdentifier(Seed + ".AlternateIdentifier");
    SetAlternateText(Seed + ".AlternateText");
    SetNameOfAlternateCodingSystem(Seed + ".NameOfAlternateCodingSystem");
    SetCodingSystemVersionID(Seed + ".CodingSystemVersionID");
  }
};

class TMemMO : public TMemBag, public IHL7MO {
 public:
  std::string GetQuantity() override { return T("Quantity"); }
  void SetQuantity(const std::string& Value) override { T("Quantity", Value); }
  std::string GetDenomination() override { return T("Denomination"); }
  void SetDenomination(const std::string& Value) override { T("Denomination", Value); }
  void Fill(const std::string& Seed) override {
    SetQuantity(Seed + ".Quantity");
    SetDenomination(Seed + ".Denomination");
  }
};

class TMemCQ : public TMemBag, public IHL7CQ {
 public:
  std::string GetQuantity() override { return T("Quantity"); }
  void SetQuantity(const std::string& Value) override { T("Quantity", Value); }
  Ref<IHL7CE> GetUnits() override { return N<IHL7CE, TMemCE>("Units"); }
  void SetUnits(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetUnits()); }
  void Fill(const std::string& Seed) override {
    SetQuantity(Seed + ".Quantity");
    FillBag(GetUnits(), Seed + ".Units");
  }
};

class TMemEI : public TMemBag, public IHL7EI {
 public:
  std::string GetEntityIdentifier() override { return T("EntityIdentifier"); }
  void SetEntityIdentifier(const std::string& Value) override { T("EntityIdentifier", Value); }
  std::string GetNameSpaceID() override { return T("NameSpaceID"); }
  void SetNameSpaceID(const std::string& Value) override { T("NameSpaceID", Value); }
  std::string GetUniversalID() override { return T("UniversalID"); }
  void SetUniversalID(const std::string& Value) override { T("UniversalID", Value); }
  std::string GetUniversalIDType() override { return T("UniversalIDType"); }
  void SetUniversalIDType(const std::string& Value) override { T("UniversalIDType", Value); }
  void Fill(const std::string& Seed) override {
    SetEntityIdentifier(Seed + ".EntityIdentifier");
    SetNameSpaceID(Seed + ".NameSpaceID");
    SetUniversalID(Seed + ".UniversalID");
    SetUniversalIDType(Seed + ".UniversalIDType");
  }
};

class TMemPL : public TMemBag, public IHL7PL {
 public:
  std::string GetPointOfCare() override { return T("PointOfCare"); }
  void SetPointOfCare(const std::string& Value) override { T("PointOfCare", Value); }
  std::string GetRoom() override { return T("Room"); }
  void SetRoom(const std::string& Value) override { T("Room", Value); }
  std::string GetBed() override { return T("Bed"); }
  void SetBed(const std::string& Value) override { T("Bed", Value); }
  Ref<IHL7HD> GetFacility() override { return N<IHL7HD, TMemHD>("Facility"); }
  void SetFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetFacility()); }
  std::string GetLocationStatus() override { return T("LocationStatus"); }
  void SetLocationStatus(const std::string& Value) override { T("LocationStatus", Value); }
  std::string GetPersonLocationType() override { return T("PersonLocationType"); }
  void SetPersonLocationType(const std::string& Value) override { T("PersonLocationType", Value); }
  std::string GetBuilding() override { return T("Building"); }
  void SetBuilding(const std::string& Value) override { T("Building", Value); }
  std::string GetFloor() override { return T("Floor"); }
  void SetFloor(const std::string& Value) override { T("Floor", Value); }
  std::string GetLocationDescription() override { return T("LocationDescription"); }
  void SetLocationDescription(const std::string& Value) override { T("LocationDescription", Value); }
  void Fill(const std::string& Seed) override {
    SetPointOfCare(Seed + ".PointOfCare");
    SetRoom(Seed + ".Room");
    SetBed(Seed + ".Bed");
    FillBag(GetFacility(), Seed + ".Facility");
    SetLocationStatus(Seed + ".LocationStatus");
    SetPersonLocationType(Seed + ".PersonLocationType");
    SetBuilding(Seed + ".Building");
    SetFloor(Seed + ".Floor");
    SetLocationDescription(Seed + ".LocationDescription");
  }
};

class TMemPT : public TMemBag, public IHL7PT {
 public:
  std::string GetProcessingID() override { return T("ProcessingID"); }
  void SetProcessingID(const std::string& Value) override { T("ProcessingID", Value); }
  std::string GetProcessingMode() override { return T("ProcessingMode"); }
  void SetProcessingMode(const std::string& Value) override { T("ProcessingMode", Value); }
  void Fill(const std::string& Seed) override {
    SetProcessingID(Seed + ".ProcessingID");
    SetProcessingMode(Seed + ".ProcessingMode");
  }
};

class TMemCF : public TMemBag, public IHL7CF {
 public:
  std::string GetIdentifier() override { return T("Identifier"); }
  void SetIdentifier(const std::string& Value) override { T("Identifier", Value); }
  std::string GetFormattedText() override { return T("FormattedText"); }
  void SetFormattedText(const std::string& Value) override { T("FormattedText", Value); }
  std::string GetNameOfCodingSystem() override { return T("NameOfCodingSystem"); }
  void SetNameOfCodingSystem(const std::string& Value) override { T("NameOfCodingSystem", Value); }
  std::string GetAlternateIdentifier() override { return T("AlternateIdentifier"); }
  void SetAlternateIdentifier(const std::string& Value) override { T("AlternateIdentifier", Value); }
  std::string GetAlternateFormattedText() override { return T("AlternateFormattedText"); }
  void SetAlternateFormattedText(const std::string& Value) override { T("AlternateFormattedText", Value); }
  std::string GetNameOfAlternateCodingSystem() override { return T("NameOfAlternateCodingSystem"); }
  void SetNameOfAlternateCodingSystem(const std::string& Value) override { T("NameOfAlternateCodingSystem", Value); }
  void Fill(const std::string& Seed) override {
    SetIdentifier(Seed + ".Identifier");
    SetFormattedText(Seed + ".FormattedText");
    SetNameOfCodingSystem(Seed + ".NameOfCodingSystem");
    SetAlternateIdentifier(Seed + ".AlternateIdentifier");
    SetAlternateFormattedText(Seed + ".AlternateFormattedText");
    SetNameOfAlternateCodingSystem(Seed + ".NameOfAlternateCodingSystem");
  }
};

class TMemCK : public TMemBag, public IHL7CK {
 public:
  std::string GetIDNumber() override { return T("IDNumber"); }
  void SetIDNumber(const std::string& Value) override { T("IDNumber", Value); }
  std::string GetCheckDigit() override { return T("CheckDigit"); }
  void SetCheckDigit(const std::string& Value) override { T("CheckDigit", Value); }
  std::string GetCheckDigitSchemeCode() override { return T("CheckDigitSchemeCode"); }
  void SetCheckDigitSchemeCode(const std::string& Value) override { T("CheckDigitSchemeCode", Value); }
  Ref<IHL7HD> GetAssigningAuthority() override { return N<IHL7HD, TMemHD>("AssigningAuthority"); }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningAuthority()); }
  void Fill(const std::string& Seed) override {
    SetIDNumber(Seed + ".IDNumber");
    SetCheckDigit(Seed + ".CheckDigit");
    SetCheckDigitSchemeCode(Seed + ".CheckDigitSchemeCode");
    FillBag(GetAssigningAuthority(), Seed + ".AssigningAuthority");
  }
};

class TMemCX : public TMemBag, public IHL7CX {
 public:
  std::string GetIDNumber() override { return T("IDNumber"); }
  void SetIDNumber(const std::string& Value) override { T("IDNumber", Value); }
  std::string GetCheckDigit() override { return T("CheckDigit"); }
  void SetCheckDigit(const std::string& Value) override { T("CheckDigit", Value); }
  std::string GetCheckDigitSchemeCode() override { return T("CheckDigitSchemeCode"); }
  void SetCheckDigitSchemeCode(const std::string& Value) override { T("CheckDigitSchemeCode", Value); }
  Ref<IHL7HD> GetAssigningAuthority() override { return N<IHL7HD, TMemHD>("AssigningAuthority"); }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningAuthority()); }
  std::string GetIdentifierTypeCode() override { return T("IdentifierTypeCode"); }
  void SetIdentifierTypeCode(const std::string& Value) override { T("IdentifierTypeCode", Value); }
  Ref<IHL7HD> GetAssigningFacility() override { return N<IHL7HD, TMemHD>("AssigningFacility"); }
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningFacility()); }
  void Fill(const std::string& Seed) override {
    SetIDNumber(Seed + ".IDNumber");
    SetCheckDigit(Seed + ".CheckDigit");
    SetCheckDigitSchemeCode(Seed + ".CheckDigitSchemeCode");
    FillBag(GetAssigningAuthority(), Seed + ".AssigningAuthority");
    SetIdentifierTypeCode(Seed + ".IdentifierTypeCode");
    FillBag(GetAssigningFacility(), Seed + ".AssigningFacility");
  }
};

class TMemXXN : public TMemBag, public IHL7XXN {
 public:
  std::string GetFamilyName() override { return T("FamilyName"); }
  void SetFamilyName(const std::string& Value) override { T("FamilyName", Value); }
  std::string GetGivenName() override { return T("GivenName"); }
  void SetGivenName(const std::string& Value) override { T("GivenName", Value); }
  std::string GetMiddleName() override { return T("MiddleName"); }
  void SetMiddleName(const std::string& Value) override { T("MiddleName", Value); }
  std::string GetSuffix() override { return T("Suffix"); }
  void SetSuffix(const std::string& Value) override { T("Suffix", Value); }
  std::string GetPrefix() override { return T("Prefix"); }
  void SetPrefix(const std::string& Value) override { T("Prefix", Value); }
  std::string GetDegree() override { return T("Degree"); }
  void SetDegree(const std::string& Value) override { T("Degree", Value); }
  void Fill(const std::string& Seed) override {
    SetFamilyName(Seed + ".FamilyName");
    SetGivenName(Seed + ".GivenName");
    SetMiddleName(Seed + ".MiddleName");
    SetSuffix(Seed + ".Suffix");
    SetPrefix(Seed + ".Prefix");
    SetDegree(Seed + ".Degree");
  }
};

class TMemXPN : public TMemBag, public IHL7XPN {
 public:
  std::string GetFamilyName() override { return T("FamilyName"); }
  void SetFamilyName(const std::string& Value) override { T("FamilyName", Value); }
  std::string GetGivenName() override { return T("GivenName"); }
  void SetGivenName(const std::string& Value) override { T("GivenName", Value); }
  std::string GetMiddleName() override { return T("MiddleName"); }
  void SetMiddleName(const std::string& Value) override { T("MiddleName", Value); }
  std::string GetSuffix() override { return T("Suffix"); }
  void SetSuffix(const std::string& Value) override { T("Suffix", Value); }
  std::string GetPrefix() override { return T("Prefix"); }
  void SetPrefix(const std::string& Value) override { T("Prefix", Value); }
  std::string GetDegree() override { return T("Degree"); }
  void SetDegree(const std::string& Value) override { T("Degree", Value); }
  std::string GetNameTypeCode() override { return T("NameTypeCode"); }
  void SetNameTypeCode(const std::string& Value) override { T("NameTypeCode", Value); }
  void Fill(const std::string& Seed) override {
    SetFamilyName(Seed + ".FamilyName");
    SetGivenName(Seed + ".GivenName");
    SetMiddleName(Seed + ".MiddleName");
    SetSuffix(Seed + ".Suffix");
    SetPrefix(Seed + ".Prefix");
    SetDegree(Seed + ".Degree");
    SetNameTypeCode(Seed + ".NameTypeCode");
  }
};

class TMemXCN : public TMemBag, public IHL7XCN {
 public:
  std::string GetFamilyName() override { return T("FamilyName"); }
  void SetFamilyName(const std::string& Value) override { T("FamilyName", Value); }
  std::string GetGivenName() override { return T("GivenName"); }
  void SetGivenName(const std::string& Value) override { T("GivenName", Value); }
  std::string GetMiddleName() override { return T("MiddleName"); }
  void SetMiddleName(const std::string& Value) override { T("MiddleName", Value); }
  std::string GetSuffix() override { return T("Suffix"); }
  void SetSuffix(const std::string& Value) override { T("Suffix", Value); }
  std::string GetPrefix() override { return T("Prefix"); }
  void SetPrefix(const std::string& Value) override { T("Prefix", Value); }
  std::string GetDegree() override { return T("Degree"); }
  void SetDegree(const std::string& Value) override { T("Degree", Value); }
  std::string GetIDNumber() override { return T("IDNumber"); }
  void SetIDNumber(const std::string& Value) override { T("IDNumber", Value); }
  std::string GetSourceTable() override { return T("SourceTable"); }
  void SetSourceTable(const std::string& Value) override { T("SourceTable", Value); }
  Ref<IHL7HD> GetAssigningAuthority() override { return N<IHL7HD, TMemHD>("AssigningAuthority"); }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningAuthority()); }
  std::string GetNameTypeCode() override { return T("NameTypeCode"); }
  void SetNameTypeCode(const std::string& Value) override { T("NameTypeCode", Value); }
  std::string GetIdentifierCheckDigit() override { return T("IdentifierCheckDigit"); }
  void SetIdentifierCheckDigit(const std::string& Value) override { T("IdentifierCheckDigit", Value); }
  std::string GetCheckDigitSchemeCode() override { return T("CheckDigitSchemeCode"); }
  void SetCheckDigitSchemeCode(const std::string& Value) override { T("CheckDigitSchemeCode", Value); }
  std::string GetIdentifierTypeCode() override { return T("IdentifierTypeCode"); }
  void SetIdentifierTypeCode(const std::string& Value) override { T("IdentifierTypeCode", Value); }
  Ref<IHL7HD> GetAssigningFacility() override { return N<IHL7HD, TMemHD>("AssigningFacility"); }
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningFacility()); }
  void Fill(const std::string& Seed) override {
    SetFamilyName(Seed + ".FamilyName");
    SetGivenName(Seed + ".GivenName");
    SetMiddleName(Seed + ".MiddleName");
    SetSuffix(Seed + ".Suffix");
    SetPrefix(Seed + ".Prefix");
    SetDegree(Seed + ".Degree");
    SetIDNumber(Seed + ".IDNumber");
    SetSourceTable(Seed + ".SourceTable");
    FillBag(GetAssigningAuthority(), Seed + ".AssigningAuthority");
    SetNameTypeCode(Seed + ".NameTypeCode");
    SetIdentifierCheckDigit(Seed + ".IdentifierCheckDigit");
    SetCheckDigitSchemeCode(Seed + ".CheckDigitSchemeCode");
    SetIdentifierTypeCode(Seed + ".IdentifierTypeCode");
    FillBag(GetAssigningFacility(), Seed + ".AssigningFacility");
  }
};

class TMemXAD : public TMemBag, public IHL7XAD {
 public:
  std::string GetStreetAddress() override { return T("StreetAddress"); }
  void SetStreetAddress(const std::string& Value) override { T("StreetAddress", Value); }
  std::string GetOtherDesignation() override { return T("OtherDesignation"); }
  void SetOtherDesignation(const std::string& Value) override { T("OtherDesignation", Value); }
  std::string GetCity() override { return T("City"); }
  void SetCity(const std::string& Value) override { T("City", Value); }
  std::string GetState() override { return T("State"); }
  void SetState(const std::string& Value) override { T("State", Value); }
  std::string GetPostCode() override { return T("PostCode"); }
  void SetPostCode(const std::string& Value) override { T("PostCode", Value); }
  std::string GetCountry() override { return T("Country"); }
  void SetCountry(const std::string& Value) override { T("Country", Value); }
  std::string GetAddressType() override { return T("AddressType"); }
  void SetAddressType(const std::string& Value) override { T("AddressType", Value); }
  std::string GetOtherGeographicDesignation() override { return T("OtherGeographicDesignation"); }
  void SetOtherGeographicDesignation(const std::string& Value) override { T("OtherGeographicDesignation", Value); }
  std::string GetCounty() override { return T("County"); }
  void SetCounty(const std::string& Value) override { T("County", Value); }
  std::string GetCensusTract() override { return T("CensusTract"); }
  void SetCensusTract(const std::string& Value) override { T("CensusTract", Value); }
  void Fill(const std::string& Seed) override {
    SetStreetAddress(Seed + ".StreetAddress");
    SetOtherDesignation(Seed + ".OtherDesignation");
    SetCity(Seed + ".City");
    SetState(Seed + ".State");
    SetPostCode(Seed + ".PostCode");
    SetCountry(Seed + ".Country");
    SetAddressType(Seed + ".AddressType");
    SetOtherGeographicDesignation(Seed + ".OtherGeographicDesignation");
    SetCounty(Seed + ".County");
    SetCensusTract(Seed + ".CensusTract");
  }
};

class TMemAD : public TMemBag, public IHL7AD {
 public:
  std::string GetStreetAddress() override { return T("StreetAddress"); }
  void SetStreetAddress(const std::string& Value) override { T("StreetAddress", Value); }
  std::string GetOtherDesignation() override { return T("OtherDesignation"); }
  void SetOtherDesignation(const std::string& Value) override { T("OtherDesignation", Value); }
  std::string GetCity() override { return T("City"); }
  void SetCity(const std::string& Value) override { T("City", Value); }
  std::string GetState() override { return T("State"); }
  void SetState(const std::string& Value) override { T("State", Value); }
  std::string GetPostCode() override { return T("PostCode"); }
  void SetPostCode(const std::string& Value) override { T("PostCode", Value); }
  std::string GetCountry() override { return T("Country"); }
  void SetCountry(const std::string& Value) override { T("Country", Value); }
  std::string GetAddressType() override { return T("AddressType"); }
  void SetAddressType(const std::string& Value) override { T("AddressType", Value); }
  std::string GetOtherGeographicDesignation() override { return T("OtherGeographicDesignation"); }
  void SetOtherGeographicDesignation(const std::string& Value) override { T("OtherGeographicDesignation", Value); }
  void Fill(const std::string& Seed) override {
    SetStreetAddress(Seed + ".StreetAddress");
    SetOtherDesignation(Seed + ".OtherDesignation");
    SetCity(Seed + ".City");
    SetState(Seed + ".State");
    SetPostCode(Seed + ".PostCode");
    SetCountry(Seed + ".Country");
    SetAddressType(Seed + ".AddressType");
    SetOtherGeographicDesignation(Seed + ".OtherGeographicDesignation");
  }
};

class TMemCN : public TMemBag, public IHL7CN {
 public:
  std::string GetIDNumber() override { return T("IDNumber"); }
  void SetIDNumber(const std::string& Value) override { T("IDNumber", Value); }
  std::string GetFamilyName() override { return T("FamilyName"); }
  void SetFamilyName(const std::string& Value) override { T("FamilyName", Value); }
  std::string GetGivenName() override { return T("GivenName"); }
  void SetGivenName(const std::string& Value) override { T("GivenName", Value); }
  std::string GetMiddleName() override { return T("MiddleName"); }
  void SetMiddleName(const std::string& Value) override { T("MiddleName", Value); }
  std::string GetSuffix() override { return T("Suffix"); }
  void SetSuffix(const std::string& Value) override { T("Suffix", Value); }
  std::string GetPrefix() override { return T("Prefix"); }
  void SetPrefix(const std::string& Value) override { T("Prefix", Value); }
  std::string GetDegree() override { return T("Degree"); }
  void SetDegree(const std::string& Value) override { T("Degree", Value); }
  std::string GetSourceTable() override { return T("SourceTable"); }
  void SetSourceTable(const std::string& Value) override { T("SourceTable", Value); }
  Ref<IHL7HD> GetAssigningAuthority() override { return N<IHL7HD, TMemHD>("AssigningAuthority"); }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningAuthority()); }
  void Fill(const std::string& Seed) override {
    SetIDNumber(Seed + ".IDNumber");
    SetFamilyName(Seed + ".FamilyName");
    SetGivenName(Seed + ".GivenName");
    SetMiddleName(Seed + ".MiddleName");
    SetSuffix(Seed + ".Suffix");
    SetPrefix(Seed + ".Prefix");
    SetDegree(Seed + ".Degree");
    SetSourceTable(Seed + ".SourceTable");
    FillBag(GetAssigningAuthority(), Seed + ".AssigningAuthority");
  }
};

class TMemXTN : public TMemBag, public IHL7XTN {
 public:
  std::string GetFullNumber() override { return T("FullNumber"); }
  void SetFullNumber(const std::string& Value) override { T("FullNumber", Value); }
  std::string GetTelecommunicationUseCode() override { return T("TelecommunicationUseCode"); }
  void SetTelecommunicationUseCode(const std::string& Value) override { T("TelecommunicationUseCode", Value); }
  std::string GetTelecommunicationEquipmentType() override { return T("TelecommunicationEquipmentType"); }
  void SetTelecommunicationEquipmentType(const std::string& Value) override { T("TelecommunicationEquipmentType", Value); }
  std::string GetEmailAddress() override { return T("EmailAddress"); }
  void SetEmailAddress(const std::string& Value) override { T("EmailAddress", Value); }
  std::string GetCountryCode() override { return T("CountryCode"); }
  void SetCountryCode(const std::string& Value) override { T("CountryCode", Value); }
  std::string GetAreaCode() override { return T("AreaCode"); }
  void SetAreaCode(const std::string& Value) override { T("AreaCode", Value); }
  std::string GetPhoneNumber() override { return T("PhoneNumber"); }
  void SetPhoneNumber(const std::string& Value) override { T("PhoneNumber", Value); }
  std::string GetExtension() override { return T("Extension"); }
  void SetExtension(const std::string& Value) override { T("Extension", Value); }
  std::string GetAnyText() override { return T("AnyText"); }
  void SetAnyText(const std::string& Value) override { T("AnyText", Value); }
  void Fill(const std::string& Seed) override {
    SetFullNumber(Seed + ".FullNumber");
    SetTelecommunicationUseCode(Seed + ".TelecommunicationUseCode");
    SetTelecommunicationEquipmentType(Seed + ".TelecommunicationEquipmentType");
    SetEmailAddress(Seed + ".EmailAddress");
    SetCountryCode(Seed + ".CountryCode");
    SetAreaCode(Seed + ".AreaCode");
    SetPhoneNumber(Seed + ".PhoneNumber");
    SetExtension(Seed + ".Extension");
    SetAnyText(Seed + ".AnyText");
  }
};

class TMemCP : public TMemBag, public IHl7CP {
 public:
  Ref<IHL7MO> GetPrice() override { return N<IHL7MO, TMemMO>("Price"); }
  void SetPrice(const Ref<IHL7MO>& Value) override { CopyMO(Value, GetPrice()); }
  std::string GetPriceType() override { return T("PriceType"); }
  void SetPriceType(const std::string& Value) override { T("PriceType", Value); }
  std::string GetFromValue() override { return T("FromValue"); }
  void SetFromValue(const std::string& Value) override { T("FromValue", Value); }
  std::string GetToValue() override { return T("ToValue"); }
  void SetToValue(const std::string& Value) override { T("ToValue", Value); }
  Ref<IHL7CE> GetRangeUnits() override { return N<IHL7CE, TMemCE>("RangeUnits"); }
  void SetRangeUnits(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRangeUnits()); }
  std::string GetRangeType() override { return T("RangeType"); }
  void SetRangeType(const std::string& Value) override { T("RangeType", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetPrice(), Seed + ".Price");
    SetPriceType(Seed + ".PriceType");
    SetFromValue(Seed + ".FromValue");
    SetToValue(Seed + ".ToValue");
    FillBag(GetRangeUnits(), Seed + ".RangeUnits");
    SetRangeType(Seed + ".RangeType");
  }
};

class TMemFC : public TMemBag, public IHL7FC {
 public:
  std::string GetFinancialClass() override { return T("FinancialClass"); }
  void SetFinancialClass(const std::string& Value) override { T("FinancialClass", Value); }
  std::string GetEffectiveDate() override { return T("EffectiveDate"); }
  void SetEffectiveDate(const std::string& Value) override { T("EffectiveDate", Value); }
  void Fill(const std::string& Seed) override {
    SetFinancialClass(Seed + ".FinancialClass");
    SetEffectiveDate(Seed + ".EffectiveDate");
  }
};

class TMemQSC : public TMemBag, public IHL7QSC {
 public:
  std::string GetNameOfField() override { return T("NameOfField"); }
  void SetNameOfField(const std::string& Value) override { T("NameOfField", Value); }
  std::string GetRelationalOperator() override { return T("RelationalOperator"); }
  void SetRelationalOperator(const std::string& Value) override { T("RelationalOperator", Value); }
  std::string GetValue() override { return T("Value"); }
  void SetValue(const std::string& Value) override { T("Value", Value); }
  std::string GetRelationalConjunction() override { return T("RelationalConjunction"); }
  void SetRelationalConjunction(const std::string& Value) override { T("RelationalConjunction", Value); }
  void Fill(const std::string& Seed) override {
    SetNameOfField(Seed + ".NameOfField");
    SetRelationalOperator(Seed + ".RelationalOperator");
    SetValue(Seed + ".Value");
    SetRelationalConjunction(Seed + ".RelationalConjunction");
  }
};

class TMemRCD : public TMemBag, public IHL7RCD {
 public:
  std::string GetHL7ItemNumber() override { return T("HL7ItemNumber"); }
  void SetHL7ItemNumber(const std::string& Value) override { T("HL7ItemNumber", Value); }
  std::string GetHL7DataType() override { return T("HL7DataType"); }
  void SetHL7DataType(const std::string& Value) override { T("HL7DataType", Value); }
  std::string GetMaximumColumnWidth() override { return T("MaximumColumnWidth"); }
  void SetMaximumColumnWidth(const std::string& Value) override { T("MaximumColumnWidth", Value); }
  void Fill(const std::string& Seed) override {
    SetHL7ItemNumber(Seed + ".HL7ItemNumber");
    SetHL7DataType(Seed + ".HL7DataType");
    SetMaximumColumnWidth(Seed + ".MaximumColumnWidth");
  }
};

class TMemDLN : public TMemBag, public IHL7DLN {
 public:
  std::string GetLicenseNumber() override { return T("LicenseNumber"); }
  void SetLicenseNumber(const std::string& Value) override { T("LicenseNumber", Value); }
  std::string GetIssuingState() override { return T("IssuingState"); }
  void SetIssuingState(const std::string& Value) override { T("IssuingState", Value); }
  std::string GetExpirationDate() override { return T("ExpirationDate"); }
  void SetExpirationDate(const std::string& Value) override { T("ExpirationDate", Value); }
  void Fill(const std::string& Seed) override {
    SetLicenseNumber(Seed + ".LicenseNumber");
    SetIssuingState(Seed + ".IssuingState");
    SetExpirationDate(Seed + ".ExpirationDate");
  }
};

class TMemJCC : public TMemBag, public IHL7JCC {
 public:
  std::string GetJobCode() override { return T("JobCode"); }
  void SetJobCode(const std::string& Value) override { T("JobCode", Value); }
  std::string GetJobClass() override { return T("JobClass"); }
  void SetJobClass(const std::string& Value) override { T("JobClass", Value); }
  void Fill(const std::string& Seed) override {
    SetJobCode(Seed + ".JobCode");
    SetJobClass(Seed + ".JobClass");
  }
};

class TMemDR : public TMemBag, public IHL7DR {
 public:
  std::string GetRangeStartDate() override { return T("RangeStartDate"); }
  void SetRangeStartDate(const std::string& Value) override { T("RangeStartDate", Value); }
  std::string GetRangeEndDate() override { return T("RangeEndDate"); }
  void SetRangeEndDate(const std::string& Value) override { T("RangeEndDate", Value); }
  void Fill(const std::string& Seed) override {
    SetRangeStartDate(Seed + ".RangeStartDate");
    SetRangeEndDate(Seed + ".RangeEndDate");
  }
};

class TMemRI : public TMemBag, public IHL7RI {
 public:
  std::string GetRepeatPattern() override { return T("RepeatPattern"); }
  void SetRepeatPattern(const std::string& Value) override { T("RepeatPattern", Value); }
  std::string GetExplicitTimeInterval() override { return T("ExplicitTimeInterval"); }
  void SetExplicitTimeInterval(const std::string& Value) override { T("ExplicitTimeInterval", Value); }
  void Fill(const std::string& Seed) override {
    SetRepeatPattern(Seed + ".RepeatPattern");
    SetExplicitTimeInterval(Seed + ".ExplicitTimeInterval");
  }
};

class TMemSCV : public TMemBag, public IHL7SCV {
 public:
  std::string GetParameterClass() override { return T("ParameterClass"); }
  void SetParameterClass(const std::string& Value) override { T("ParameterClass", Value); }
  std::string GetParameterValue() override { return T("ParameterValue"); }
  void SetParameterValue(const std::string& Value) override { T("ParameterValue", Value); }
  void Fill(const std::string& Seed) override {
    SetParameterClass(Seed + ".ParameterClass");
    SetParameterValue(Seed + ".ParameterValue");
  }
};

class TMemCM_TQ2 : public TMemBag, public IHL7CM_TQ2 {
 public:
  std::string GetRepeatPattern() override { return T("RepeatPattern"); }
  void SetRepeatPattern(const std::string& Value) override { T("RepeatPattern", Value); }
  std::string GetExplicitTimeInterval() override { return T("ExplicitTimeInterval"); }
  void SetExplicitTimeInterval(const std::string& Value) override { T("ExplicitTimeInterval", Value); }
  void Fill(const std::string& Seed) override {
    SetRepeatPattern(Seed + ".RepeatPattern");
    SetExplicitTimeInterval(Seed + ".ExplicitTimeInterval");
  }
};

class TMemOrderSequence : public TMemBag, public IHL7OrderSequence {
 public:
  std::string GetSequence_Flag() override { return T("Sequence_Flag"); }
  void SetSequence_Flag(const std::string& Value) override { T("Sequence_Flag", Value); }
  std::string GetPlacer_Order_Number_2() override { return T("Placer_Order_Number_2"); }
  void SetPlacer_Order_Number_2(const std::string& Value) override { T("Placer_Order_Number_2", Value); }
  std::string GetPlacer_Order_Number_3() override { return T("Placer_Order_Number_3"); }
  void SetPlacer_Order_Number_3(const std::string& Value) override { T("Placer_Order_Number_3", Value); }
  std::string GetFiller_Order_Number_4() override { return T("Filler_Order_Number_4"); }
  void SetFiller_Order_Number_4(const std::string& Value) override { T("Filler_Order_Number_4", Value); }
  std::string GetFiller_Order_Number_5() override { return T("Filler_Order_Number_5"); }
  void SetFiller_Order_Number_5(const std::string& Value) override { T("Filler_Order_Number_5", Value); }
  std::string GetSequence_Condition_Value() override { return T("Sequence_Condition_Value"); }
  void SetSequence_Condition_Value(const std::string& Value) override { T("Sequence_Condition_Value", Value); }
  std::string GetMax_Number_Repeats() override { return T("Max_Number_Repeats"); }
  void SetMax_Number_Repeats(const std::string& Value) override { T("Max_Number_Repeats", Value); }
  std::string GetPlacer_Order_Number_8() override { return T("Placer_Order_Number_8"); }
  void SetPlacer_Order_Number_8(const std::string& Value) override { T("Placer_Order_Number_8", Value); }
  std::string GetPlacer_Order_Number_9() override { return T("Placer_Order_Number_9"); }
  void SetPlacer_Order_Number_9(const std::string& Value) override { T("Placer_Order_Number_9", Value); }
  std::string GetFiller_Order_Number_10() override { return T("Filler_Order_Number_10"); }
  void SetFiller_Order_Number_10(const std::string& Value) override { T("Filler_Order_Number_10", Value); }
  std::string GetFiller_Order_Number_11() override { return T("Filler_Order_Number_11"); }
  void SetFiller_Order_Number_11(const std::string& Value) override { T("Filler_Order_Number_11", Value); }
  void Fill(const std::string& Seed) override {
    SetSequence_Flag(Seed + ".Sequence_Flag");
    SetPlacer_Order_Number_2(Seed + ".Placer_Order_Number_2");
    SetPlacer_Order_Number_3(Seed + ".Placer_Order_Number_3");
    SetFiller_Order_Number_4(Seed + ".Filler_Order_Number_4");
    SetFiller_Order_Number_5(Seed + ".Filler_Order_Number_5");
    SetSequence_Condition_Value(Seed + ".Sequence_Condition_Value");
    SetMax_Number_Repeats(Seed + ".Max_Number_Repeats");
    SetPlacer_Order_Number_8(Seed + ".Placer_Order_Number_8");
    SetPlacer_Order_Number_9(Seed + ".Placer_Order_Number_9");
    SetFiller_Order_Number_10(Seed + ".Filler_Order_Number_10");
    SetFiller_Order_Number_11(Seed + ".Filler_Order_Number_11");
  }
};

class TMemTQ : public TMemBag, public IHL7TQ {
 public:
  Ref<IHL7CQ> GetQuantity() override { return N<IHL7CQ, TMemCQ>("Quantity"); }
  void SetQuantity(const Ref<IHL7CQ>& Value) override { CopyCQ(Value, GetQuantity()); }
  Ref<IHL7CM_TQ2> GetInterval() override { return N<IHL7CM_TQ2, TMemCM_TQ2>("Interval"); }
  void SetInterval(const Ref<IHL7CM_TQ2>& Value) override { CopyCM_TQ2(Value, GetInterval()); }
  std::string GetDuration() override { return T("Duration"); }
  void SetDuration(const std::string& Value) override { T("Duration", Value); }
  std::string GetStartDate() override { return T("StartDate"); }
  void SetStartDate(const std::string& Value) override { T("StartDate", Value); }
  std::string GetEndDate() override { return T("EndDate"); }
  void SetEndDate(const std::string& Value) override { T("EndDate", Value); }
  std::string GetPriority() override { return T("Priority"); }
  void SetPriority(const std::string& Value) override { T("Priority", Value); }
  std::string GetCondition() override { return T("Condition"); }
  void SetCondition(const std::string& Value) override { T("Condition", Value); }
  std::string GetText() override { return T("Text"); }
  void SetText(const std::string& Value) override { T("Text", Value); }
  std::string GetConjunction() override { return T("Conjunction"); }
  void SetConjunction(const std::string& Value) override { T("Conjunction", Value); }
  Ref<IHL7OrderSequence> GetOrderSequencing() override { return N<IHL7OrderSequence, TMemOrderSequence>("OrderSequencing"); }
  void SetOrderSequencing(const Ref<IHL7OrderSequence>& Value) override { CopyOrderSequence(Value, GetOrderSequencing()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetQuantity(), Seed + ".Quantity");
    FillBag(GetInterval(), Seed + ".Interval");
    SetDuration(Seed + ".Duration");
    SetStartDate(Seed + ".StartDate");
    SetEndDate(Seed + ".EndDate");
    SetPriority(Seed + ".Priority");
    SetCondition(Seed + ".Condition");
    SetText(Seed + ".Text");
    SetConjunction(Seed + ".Conjunction");
    FillBag(GetOrderSequencing(), Seed + ".OrderSequencing");
  }
};

class TMemSN : public TMemBag, public IHL7SN {
 public:
  std::string GetComparator() override { return T("Comparator"); }
  void SetComparator(const std::string& Value) override { T("Comparator", Value); }
  std::string GetNum1() override { return T("Num1"); }
  void SetNum1(const std::string& Value) override { T("Num1", Value); }
  std::string GetSeparator() override { return T("Separator"); }
  void SetSeparator(const std::string& Value) override { T("Separator", Value); }
  std::string GetNum2() override { return T("Num2"); }
  void SetNum2(const std::string& Value) override { T("Num2", Value); }
  void Fill(const std::string& Seed) override {
    SetComparator(Seed + ".Comparator");
    SetNum1(Seed + ".Num1");
    SetSeparator(Seed + ".Separator");
    SetNum2(Seed + ".Num2");
  }
};

class TMemCM_ERR1 : public TMemBag, public IHL7CM_ERR1 {
 public:
  std::string GetSegmentID() override { return T("SegmentID"); }
  void SetSegmentID(const std::string& Value) override { T("SegmentID", Value); }
  std::string GetSequence() override { return T("Sequence"); }
  void SetSequence(const std::string& Value) override { T("Sequence", Value); }
  std::string GetFieldPosition() override { return T("FieldPosition"); }
  void SetFieldPosition(const std::string& Value) override { T("FieldPosition", Value); }
  Ref<IHL7CE> GetCodeIdentifyingError() override { return N<IHL7CE, TMemCE>("CodeIdentifyingError"); }
  void SetCodeIdentifyingError(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCodeIdentifyingError()); }
  void Fill(const std::string& Seed) override {
    SetSegmentID(Seed + ".SegmentID");
    SetSequence(Seed + ".Sequence");
    SetFieldPosition(Seed + ".FieldPosition");
    FillBag(GetCodeIdentifyingError(), Seed + ".CodeIdentifyingError");
  }
};

class TMemCM_PV137 : public TMemBag, public IHL7CM_PV137 {
 public:
  std::string GetDischargeLocation() override { return T("DischargeLocation"); }
  void SetDischargeLocation(const std::string& Value) override { T("DischargeLocation", Value); }
  std::string GetEffectiveDate() override { return T("EffectiveDate"); }
  void SetEffectiveDate(const std::string& Value) override { T("EffectiveDate", Value); }
  void Fill(const std::string& Seed) override {
    SetDischargeLocation(Seed + ".DischargeLocation");
    SetEffectiveDate(Seed + ".EffectiveDate");
  }
};

class TMemCM_ORC8_OBR29 : public TMemBag, public IHL7CM_ORC8_OBR29 {
 public:
  Ref<IHL7EI> GetParentsPlacerOrderNumber() override { return N<IHL7EI, TMemEI>("ParentsPlacerOrderNumber"); }
  void SetParentsPlacerOrderNumber(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParentsPlacerOrderNumber()); }
  Ref<IHL7EI> GetParentsFillerOrderNumber() override { return N<IHL7EI, TMemEI>("ParentsFillerOrderNumber"); }
  void SetParentsFillerOrderNumber(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParentsFillerOrderNumber()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetParentsPlacerOrderNumber(), Seed + ".ParentsPlacerOrderNumber");
    FillBag(GetParentsFillerOrderNumber(), Seed + ".ParentsFillerOrderNumber");
  }
};

class TMemCM_ORC8 : public TMemBag, public IHL7CM_ORC8 {
 public:
  Ref<IHL7EI> GetParentsPlacerOrderNumber() override { return N<IHL7EI, TMemEI>("ParentsPlacerOrderNumber"); }
  void SetParentsPlacerOrderNumber(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParentsPlacerOrderNumber()); }
  Ref<IHL7EI> GetParentsFillerOrderNumber() override { return N<IHL7EI, TMemEI>("ParentsFillerOrderNumber"); }
  void SetParentsFillerOrderNumber(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParentsFillerOrderNumber()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetParentsPlacerOrderNumber(), Seed + ".ParentsPlacerOrderNumber");
    FillBag(GetParentsFillerOrderNumber(), Seed + ".ParentsFillerOrderNumber");
  }
};

class TMemCM_BLG1 : public TMemBag, public IHL7CM_BLG1 {
 public:
  std::string GetWhenToChargeCode() override { return T("WhenToChargeCode"); }
  void SetWhenToChargeCode(const std::string& Value) override { T("WhenToChargeCode", Value); }
  std::string GetDateTime() override { return T("DateTime"); }
  void SetDateTime(const std::string& Value) override { T("DateTime", Value); }
  void Fill(const std::string& Seed) override {
    SetWhenToChargeCode(Seed + ".WhenToChargeCode");
    SetDateTime(Seed + ".DateTime");
  }
};

class TMemCM_OBR15 : public TMemBag, public IHL7CM_OBR15 {
 public:
  Ref<IHL7CE> GetSpecimenSourceName() override { return N<IHL7CE, TMemCE>("SpecimenSourceName"); }
  void SetSpecimenSourceName(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSpecimenSourceName()); }
  std::string GetAdditives() override { return T("Additives"); }
  void SetAdditives(const std::string& Value) override { T("Additives", Value); }
  std::string GetFreeText() override { return T("FreeText"); }
  void SetFreeText(const std::string& Value) override { T("FreeText", Value); }
  Ref<IHL7CE> GetBodySite() override { return N<IHL7CE, TMemCE>("BodySite"); }
  void SetBodySite(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetBodySite()); }
  Ref<IHL7CE> GetSiteModifier() override { return N<IHL7CE, TMemCE>("SiteModifier"); }
  void SetSiteModifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSiteModifier()); }
  Ref<IHL7CE> GetCollectionMethodModifier() override { return N<IHL7CE, TMemCE>("CollectionMethodModifier"); }
  void SetCollectionMethodModifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCollectionMethodModifier()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetSpecimenSourceName(), Seed + ".SpecimenSourceName");
    SetAdditives(Seed + ".Additives");
    SetFreeText(Seed + ".FreeText");
    FillBag(GetBodySite(), Seed + ".BodySite");
    FillBag(GetSiteModifier(), Seed + ".SiteModifier");
    FillBag(GetCollectionMethodModifier(), Seed + ".CollectionMethodModifier");
  }
};

class TMemCM_OBR23 : public TMemBag, public IHL7CM_OBR23 {
 public:
  Ref<IHL7MO> GetDollarAmount() override { return N<IHL7MO, TMemMO>("DollarAmount"); }
  void SetDollarAmount(const Ref<IHL7MO>& Value) override { CopyMO(Value, GetDollarAmount()); }
  Ref<IHL7CE> GetChargeCode() override { return N<IHL7CE, TMemCE>("ChargeCode"); }
  void SetChargeCode(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetChargeCode()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetDollarAmount(), Seed + ".DollarAmount");
    FillBag(GetChargeCode(), Seed + ".ChargeCode");
  }
};

class TMemCM_OBR26 : public TMemBag, public IHL7CM_OBR26 {
 public:
  Ref<IHL7CE> GetObservationIdentifier() override { return N<IHL7CE, TMemCE>("ObservationIdentifier"); }
  void SetObservationIdentifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetObservationIdentifier()); }
  std::string GetSubID() override { return T("SubID"); }
  void SetSubID(const std::string& Value) override { T("SubID", Value); }
  std::string GetObservationResult() override { return T("ObservationResult"); }
  void SetObservationResult(const std::string& Value) override { T("ObservationResult", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetObservationIdentifier(), Seed + ".ObservationIdentifier");
    SetSubID(Seed + ".SubID");
    SetObservationResult(Seed + ".ObservationResult");
  }
};

class TMemCM_OBR32_33_34_35 : public TMemBag, public IHL7CM_OBR32_33_34_35 {
 public:
  Ref<IHL7XCN> GetName() override { return N<IHL7XCN, TMemXCN>("Name"); }
  void SetName(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetName()); }
  std::string GetStartDate() override { return T("StartDate"); }
  void SetStartDate(const std::string& Value) override { T("StartDate", Value); }
  std::string GetEndDate() override { return T("EndDate"); }
  void SetEndDate(const std::string& Value) override { T("EndDate", Value); }
  std::string GetPointOfCare() override { return T("PointOfCare"); }
  void SetPointOfCare(const std::string& Value) override { T("PointOfCare", Value); }
  std::string GetRoom() override { return T("Room"); }
  void SetRoom(const std::string& Value) override { T("Room", Value); }
  std::string GetBed() override { return T("Bed"); }
  void SetBed(const std::string& Value) override { T("Bed", Value); }
  Ref<IHL7HD> GetFacility() override { return N<IHL7HD, TMemHD>("Facility"); }
  void SetFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetFacility()); }
  std::string GetLocationStatus() override { return T("LocationStatus"); }
  void SetLocationStatus(const std::string& Value) override { T("LocationStatus", Value); }
  std::string GetPatientLocationType() override { return T("PatientLocationType"); }
  void SetPatientLocationType(const std::string& Value) override { T("PatientLocationType", Value); }
  std::string GetBuilding() override { return T("Building"); }
  void SetBuilding(const std::string& Value) override { T("Building", Value); }
  std::string GetFloor() override { return T("Floor"); }
  void SetFloor(const std::string& Value) override { T("Floor", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetName(), Seed + ".Name");
    SetStartDate(Seed + ".StartDate");
    SetEndDate(Seed + ".EndDate");
    SetPointOfCare(Seed + ".PointOfCare");
    SetRoom(Seed + ".Room");
    SetBed(Seed + ".Bed");
    FillBag(GetFacility(), Seed + ".Facility");
    SetLocationStatus(Seed + ".LocationStatus");
    SetPatientLocationType(Seed + ".PatientLocationType");
    SetBuilding(Seed + ".Building");
    SetFloor(Seed + ".Floor");
  }
};

class TMemOBXSuffix : public TMemBag, public IOBXSuffix {
 public:
  std::string GetObservationIDSuffix() override { return T("ObservationIDSuffix"); }
  void SetObservationIDSuffix(const std::string& Value) override { T("ObservationIDSuffix", Value); }
  void Fill(const std::string& Seed) override {
    SetObservationIDSuffix(Seed + ".ObservationIDSuffix");
  }
};

class TMemCM_STF : public TMemBag, public IHL7CM_STF {
 public:
  std::string GetDate() override { return T("Date"); }
  void SetDate(const std::string& Value) override { T("Date", Value); }
  Ref<IHL7CE> GetInstitution_Name() override { return N<IHL7CE, TMemCE>("Institution_Name"); }
  void SetInstitution_Name(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetInstitution_Name()); }
  void Fill(const std::string& Seed) override {
    SetDate(Seed + ".Date");
    FillBag(GetInstitution_Name(), Seed + ".Institution_Name");
  }
};

class TMemVID : public TMemBag, public IHL7VID {
 public:
  std::string GetVersionID() override { return T("VersionID"); }
  void SetVersionID(const std::string& Value) override { T("VersionID", Value); }
  Ref<IHL7CE> GetInternationalization_Code() override { return N<IHL7CE, TMemCE>("Internationalization_Code"); }
  void SetInternationalization_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetInternationalization_Code()); }
  Ref<IHL7CE> GetInternational_VersionID() override { return N<IHL7CE, TMemCE>("International_VersionID"); }
  void SetInternational_VersionID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetInternational_VersionID()); }
  void Fill(const std::string& Seed) override {
    SetVersionID(Seed + ".VersionID");
    FillBag(GetInternationalization_Code(), Seed + ".Internationalization_Code");
    FillBag(GetInternational_VersionID(), Seed + ".International_VersionID");
  }
};

class TMemCM : public TMemBag, public IHL7CM {
 public:
  std::string GetItem(int Index) override { return RepText("Items", Index); }
  void SetItem(int Index, const std::string& Text) override { SetRepText("Items", Index, Text); }
  int Count() override { return CMCount(); }
  void Fill(const std::string& Seed) override {
    SetItem(0, Seed + ".0");
    SetItem(2, Seed + ".2");
  }
};

class TMemOCC : public TMemBag, public IHL7OCC {
 public:
  std::string GetHighValue() override { return T("HighValue"); }
  void SetHighValue(const std::string& Value) override { T("HighValue", Value); }
  std::string GetLowValue() override { return T("LowValue"); }
  void SetLowValue(const std::string& Value) override { T("LowValue", Value); }
  void Fill(const std::string& Seed) override {
    SetHighValue(Seed + ".HighValue");
    SetLowValue(Seed + ".LowValue");
  }
};

class TMemRP : public TMemBag, public IHL7RP {
 public:
  std::string GetPointer() override { return T("Pointer"); }
  void SetPointer(const std::string& Value) override { T("Pointer", Value); }
  Ref<IHL7HD> GetApplicationID() override { return N<IHL7HD, TMemHD>("ApplicationID"); }
  void SetApplicationID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetApplicationID()); }
  std::string GetTypeOfData() override { return T("TypeOfData"); }
  void SetTypeOfData(const std::string& Value) override { T("TypeOfData", Value); }
  std::string GetSubType() override { return T("SubType"); }
  void SetSubType(const std::string& Value) override { T("SubType", Value); }
  void GetDataTypes(TEDDataType& Type, TEDDataSubtype& Subtype) override { Type = GetTypeCode(); Subtype = GetSubTypeCode(); }
  TEDDataSubtype GetSubTypeCode() override { return StrToEDSubType(T("SubType")); }
  TEDDataType GetTypeCode() override { return StrToEDType(T("TypeOfData")); }
  void SetSubTypeCode(TEDDataSubtype Value) override { T("SubType", EDSubTypeToStr(Value)); }
  void SetTypeCode(TEDDataType Value) override { T("TypeOfData", EDTypeToStr(Value)); }
  void Fill(const std::string& Seed) override {
    SetPointer(Seed + ".Pointer");
    FillBag(GetApplicationID(), Seed + ".ApplicationID");
    SetTypeOfData(Seed + ".TypeOfData");
    SetSubType(Seed + ".SubType");
  }
};

class TMemPRD_ID : public TMemBag, public IHL7PRD_ID {
 public:
  std::string GetIDNumber() override { return T("IDNumber"); }
  void SetIDNumber(const std::string& Value) override { T("IDNumber", Value); }
  std::string GetOtherQualifyingInfo() override { return T("OtherQualifyingInfo"); }
  void SetOtherQualifyingInfo(const std::string& Value) override { T("OtherQualifyingInfo", Value); }
  std::string GetTypeOfIDNumber() override { return T("TypeOfIDNumber"); }
  void SetTypeOfIDNumber(const std::string& Value) override { T("TypeOfIDNumber", Value); }
  void Fill(const std::string& Seed) override {
    SetIDNumber(Seed + ".IDNumber");
    SetOtherQualifyingInfo(Seed + ".OtherQualifyingInfo");
    SetTypeOfIDNumber(Seed + ".TypeOfIDNumber");
  }
};

class TMemXON : public TMemBag, public IHL7XON {
 public:
  std::string GetOrganisationName() override { return T("OrganisationName"); }
  void SetOrganisationName(const std::string& Value) override { T("OrganisationName", Value); }
  std::string GetOrganisationNameTypeCode() override { return T("OrganisationNameTypeCode"); }
  void SetOrganisationNameTypeCode(const std::string& Value) override { T("OrganisationNameTypeCode", Value); }
  std::string GetIDNumber() override { return T("IDNumber"); }
  void SetIDNumber(const std::string& Value) override { T("IDNumber", Value); }
  std::string GetCheckDigit() override { return T("CheckDigit"); }
  void SetCheckDigit(const std::string& Value) override { T("CheckDigit", Value); }
  std::string GetCheckDigitSchemeCode() override { return T("CheckDigitSchemeCode"); }
  void SetCheckDigitSchemeCode(const std::string& Value) override { T("CheckDigitSchemeCode", Value); }
  Ref<IHL7HD> GetAssigningAuthority() override { return N<IHL7HD, TMemHD>("AssigningAuthority"); }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningAuthority()); }
  std::string GetIdentifierTypeCode() override { return T("IdentifierTypeCode"); }
  void SetIdentifierTypeCode(const std::string& Value) override { T("IdentifierTypeCode", Value); }
  Ref<IHL7HD> GetAssigningFacility() override { return N<IHL7HD, TMemHD>("AssigningFacility"); }
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetAssigningFacility()); }
  void Fill(const std::string& Seed) override {
    SetOrganisationName(Seed + ".OrganisationName");
    SetOrganisationNameTypeCode(Seed + ".OrganisationNameTypeCode");
    SetIDNumber(Seed + ".IDNumber");
    SetCheckDigit(Seed + ".CheckDigit");
    SetCheckDigitSchemeCode(Seed + ".CheckDigitSchemeCode");
    FillBag(GetAssigningAuthority(), Seed + ".AssigningAuthority");
    SetIdentifierTypeCode(Seed + ".IdentifierTypeCode");
    FillBag(GetAssigningFacility(), Seed + ".AssigningFacility");
  }
};

class TMemQIP : public TMemBag, public IHL7QIP {
 public:
  std::string GetFieldName() override { return T("FieldName"); }
  void SetFieldName(const std::string& Value) override { T("FieldName", Value); }
  std::vector<std::string> GetValueList() override { return Texts("ValueList"); }
  void SetValueList(const std::vector<std::string>& Value) override { Texts("ValueList") = Value; }
  std::string GetValue(int Index) override { return RepText("ValueList", Index); }
  void SetValue(int Index, const std::string& Text) override { SetRepText("ValueList", Index, Text); }
  void Fill(const std::string& Seed) override {
    SetFieldName(Seed + ".FieldName");
    SetValueList({Seed + ".ValueList0", Seed + ".ValueList1"});
  }
};

class TMemCM_MSH9 : public TMemBag, public IHL7CM_MSH9 {
 public:
  std::string GetMessageType() override { return T("MessageType"); }
  void SetMessageType(const std::string& Value) override { T("MessageType", Value); }
  std::string GetTriggerEvent() override { return T("TriggerEvent"); }
  void SetTriggerEvent(const std::string& Value) override { T("TriggerEvent", Value); }
  std::string GetMessageStructureID() override { return T("MessageStructureID"); }
  void SetMessageStructureID(const std::string& Value) override { T("MessageStructureID", Value); }
  void Fill(const std::string& Seed) override {
    SetMessageType(Seed + ".MessageType");
    SetTriggerEvent(Seed + ".TriggerEvent");
    SetMessageStructureID(Seed + ".MessageStructureID");
  }
};

class TMemSCD : public TMemBag, public IHL7SCD {
 public:
  std::string GetComment() override { return T("Comment"); }
  void SetComment(const std::string& Value) override { T("Comment", Value); }
  std::string GetCommunications_Link_Type() override { return T("Communications_Link_Type"); }
  void SetCommunications_Link_Type(const std::string& Value) override { T("Communications_Link_Type", Value); }
  std::string GetDisplayName() override { return T("DisplayName"); }
  void SetDisplayName(const std::string& Value) override { T("DisplayName", Value); }
  std::string GetHost() override { return T("Host"); }
  void SetHost(const std::string& Value) override { T("Host", Value); }
  std::string GetPath() override { return T("Path"); }
  void SetPath(const std::string& Value) override { T("Path", Value); }
  std::string GetPort() override { return T("Port"); }
  void SetPort(const std::string& Value) override { T("Port", Value); }
  std::string GetPriority() override { return T("Priority"); }
  void SetPriority(const std::string& Value) override { T("Priority", Value); }
  std::string GetProtocol() override { return T("Protocol"); }
  void SetProtocol(const std::string& Value) override { T("Protocol", Value); }
  void Fill(const std::string& Seed) override {
    SetComment(Seed + ".Comment");
    SetCommunications_Link_Type(Seed + ".Communications_Link_Type");
    SetDisplayName(Seed + ".DisplayName");
    SetHost(Seed + ".Host");
    SetPath(Seed + ".Path");
    SetPort(Seed + ".Port");
    SetPriority(Seed + ".Priority");
    SetProtocol(Seed + ".Protocol");
  }
};

class TMemEMD : public TMemBag, public IHL7EMD {
 public:
  std::string GetAsAttachment() override { return T("AsAttachment"); }
  void SetAsAttachment(const std::string& Value) override { T("AsAttachment", Value); }
  std::string GetEmail_Address() override { return T("Email_Address"); }
  void SetEmail_Address(const std::string& Value) override { T("Email_Address", Value); }
  std::string GetEncryption_Type() override { return T("Encryption_Type"); }
  void SetEncryption_Type(const std::string& Value) override { T("Encryption_Type", Value); }
  std::string GetPublic_Key_Name() override { return T("Public_Key_Name"); }
  void SetPublic_Key_Name(const std::string& Value) override { T("Public_Key_Name", Value); }
  std::string GetSend_Reply_ACKs() override { return T("Send_Reply_ACKs"); }
  void SetSend_Reply_ACKs(const std::string& Value) override { T("Send_Reply_ACKs", Value); }
  void Fill(const std::string& Seed) override {
    SetAsAttachment(Seed + ".AsAttachment");
    SetEmail_Address(Seed + ".Email_Address");
    SetEncryption_Type(Seed + ".Encryption_Type");
    SetPublic_Key_Name(Seed + ".Public_Key_Name");
    SetSend_Reply_ACKs(Seed + ".Send_Reply_ACKs");
  }
};

class TMemCM_RXO8 : public TMemBag, public IHL7CM_RXO8 {
 public:
  Ref<IHL7XAD> GetAddress() override { return N<IHL7XAD, TMemXAD>("Address"); }
  void SetAddress(const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetAddress()); }
  std::string GetBed() override { return T("Bed"); }
  void SetBed(const std::string& Value) override { T("Bed", Value); }
  std::string GetBuilding() override { return T("Building"); }
  void SetBuilding(const std::string& Value) override { T("Building", Value); }
  Ref<IHL7HD> GetFacility() override { return N<IHL7HD, TMemHD>("Facility"); }
  void SetFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetFacility()); }
  std::string GetFloor() override { return T("Floor"); }
  void SetFloor(const std::string& Value) override { T("Floor", Value); }
  std::string GetLocationStatus() override { return T("LocationStatus"); }
  void SetLocationStatus(const std::string& Value) override { T("LocationStatus", Value); }
  std::string GetPersonLocationType() override { return T("PersonLocationType"); }
  void SetPersonLocationType(const std::string& Value) override { T("PersonLocationType", Value); }
  std::string GetPointOfCare() override { return T("PointOfCare"); }
  void SetPointOfCare(const std::string& Value) override { T("PointOfCare", Value); }
  std::string GetRoom() override { return T("Room"); }
  void SetRoom(const std::string& Value) override { T("Room", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetAddress(), Seed + ".Address");
    SetBed(Seed + ".Bed");
    SetBuilding(Seed + ".Building");
    FillBag(GetFacility(), Seed + ".Facility");
    SetFloor(Seed + ".Floor");
    SetLocationStatus(Seed + ".LocationStatus");
    SetPersonLocationType(Seed + ".PersonLocationType");
    SetPointOfCare(Seed + ".PointOfCare");
    SetRoom(Seed + ".Room");
  }
};

class TMemMA : public TMemBag, public IHL7MA {
 public:
  std::vector<std::string> GetSample(int Index) override { return Sample(Index); }
  void Clear() override { samples_.clear(); }
  int Count() override { return static_cast<int>(samples_.size()); }
  void SetSample(int Index, const std::vector<std::string>& Values) override { Sample(Index) = Values; }
  void SetValue(int Index, int Component, const std::string& Text) override { SampleValue(Index, Component) = Text; }
  void Fill(const std::string& Seed) override {
    SetSample(0, {Seed + ".00", Seed + ".01"});
    SetSample(1, {Seed + ".10"});
  }
};

class TMemNA : public TMemBag, public IHL7NA {
 public:
  std::vector<std::string> GetSample(int Index) override { return Sample(Index); }
  void Clear() override { samples_.clear(); }
  int Count() override { return static_cast<int>(samples_.size()); }
  void SetSample(int Index, const std::vector<std::string>& Values) override { Sample(Index) = Values; }
  void SetValue(int Index, int Component, const std::string& Text) override { SampleValue(Index, Component) = Text; }
  void Fill(const std::string& Seed) override {
    SetSample(0, {Seed + ".00", Seed + ".01"});
    SetSample(1, {Seed + ".10"});
  }
};

class TMemED : public TMemBag, public IHL7ED {
 public:
  Ref<IHL7HD> GetSourceApplication() override { return N<IHL7HD, TMemHD>("SourceApplication"); }
  void SetSourceApplication(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetSourceApplication()); }
  std::string GetMainTypeData() override { return T("MainTypeData"); }
  void SetMainTypeData(const std::string& Value) override { T("MainTypeData", Value); }
  std::string GetDataSubType() override { return T("DataSubType"); }
  void SetDataSubType(const std::string& Value) override { T("DataSubType", Value); }
  std::string GetEncoding() override { return T("Encoding"); }
  void SetEncoding(const std::string& Value) override { T("Encoding", Value); }
  std::string GetData() override { return T("Data"); }
  void SetData(const std::string& Value) override { T("Data", Value); }
  void LoadFromStream(std::istream&, TEDDataType, TEDDataSubtype) override { Unused(); }
  void SaveToStream(std::ostream&, TEDDataType&, TEDDataSubtype&) override { Unused(); }
  void LoadFromString(const std::string&, TEDDataType, TEDDataSubtype) override { Unused(); }
  void Clear() override { Unused(); }
  void SaveToString(TEDDataType&, TEDDataSubtype&, std::string&) override { Unused(); }
  std::string GetDecodedData() override { Unused(); return {}; }
  void GetDataTypes(TEDDataType& Type, TEDDataSubtype& Subtype) override { Type = GetTypeCode(); Subtype = GetSubTypeCode(); }
  TEDDataSubtype GetSubTypeCode() override { return StrToEDSubType(T("DataSubType")); }
  TEDDataType GetTypeCode() override { return StrToEDType(T("MainTypeData")); }
  std::string GetDataDigest() override { Unused(); return {}; }
  void SetSubTypeCode(TEDDataSubtype Value) override { T("DataSubType", EDSubTypeToStr(Value)); }
  void SetTypeCode(TEDDataType Value) override { T("MainTypeData", EDTypeToStr(Value)); }
  void Fill(const std::string& Seed) override {
    FillBag(GetSourceApplication(), Seed + ".SourceApplication");
    SetMainTypeData(Seed + ".MainTypeData");
    SetDataSubType(Seed + ".DataSubType");
    SetEncoding(Seed + ".Encoding");
    SetData(Seed + ".Data");
  }
};

class TMemCD : public TMemBag, public IHL7CD {
 public:
  std::string GetChannelNumber() override { return T("ChannelNumber"); }
  void SetChannelNumber(const std::string& Value) override { T("ChannelNumber", Value); }
  std::string GetChannelName() override { return T("ChannelName"); }
  void SetChannelName(const std::string& Value) override { T("ChannelName", Value); }
  std::string GetWaveformSource1() override { return T("WaveformSource1"); }
  void SetWaveformSource1(const std::string& Value) override { T("WaveformSource1", Value); }
  std::string GetWaveformSource2() override { return T("WaveformSource2"); }
  void SetWaveformSource2(const std::string& Value) override { T("WaveformSource2", Value); }
  std::string GetChannelSensitivity() override { return T("ChannelSensitivity"); }
  void SetChannelSensitivity(const std::string& Value) override { T("ChannelSensitivity", Value); }
  Ref<IHL7CE> GetSensitivityUnits() override { return N<IHL7CE, TMemCE>("SensitivityUnits"); }
  void SetSensitivityUnits(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSensitivityUnits()); }
  std::string GetCalibrationCorrectionFactor() override { return T("CalibrationCorrectionFactor"); }
  void SetCalibrationCorrectionFactor(const std::string& Value) override { T("CalibrationCorrectionFactor", Value); }
  std::string GetCalibrationBaseline() override { return T("CalibrationBaseline"); }
  void SetCalibrationBaseline(const std::string& Value) override { T("CalibrationBaseline", Value); }
  std::string GetCalibrationTimeSkew() override { return T("CalibrationTimeSkew"); }
  void SetCalibrationTimeSkew(const std::string& Value) override { T("CalibrationTimeSkew", Value); }
  std::string GetSamplingFrequency() override { return T("SamplingFrequency"); }
  void SetSamplingFrequency(const std::string& Value) override { T("SamplingFrequency", Value); }
  std::string GetMinimumDataValue() override { return T("MinimumDataValue"); }
  void SetMinimumDataValue(const std::string& Value) override { T("MinimumDataValue", Value); }
  std::string GetMaximumDataValue() override { return T("MaximumDataValue"); }
  void SetMaximumDataValue(const std::string& Value) override { T("MaximumDataValue", Value); }
  void Fill(const std::string& Seed) override {
    SetChannelNumber(Seed + ".ChannelNumber");
    SetChannelName(Seed + ".ChannelName");
    SetWaveformSource1(Seed + ".WaveformSource1");
    SetWaveformSource2(Seed + ".WaveformSource2");
    SetChannelSensitivity(Seed + ".ChannelSensitivity");
    FillBag(GetSensitivityUnits(), Seed + ".SensitivityUnits");
    SetCalibrationCorrectionFactor(Seed + ".CalibrationCorrectionFactor");
    SetCalibrationBaseline(Seed + ".CalibrationBaseline");
    SetCalibrationTimeSkew(Seed + ".CalibrationTimeSkew");
    SetSamplingFrequency(Seed + ".SamplingFrequency");
    SetMinimumDataValue(Seed + ".MinimumDataValue");
    SetMaximumDataValue(Seed + ".MaximumDataValue");
  }
};

class TMemSMA : public TMemBag, public IHL7SMA {
 public:
  Ref<IHL7CE> GetCode() override { return N<IHL7CE, TMemCE>("Code"); }
  void SetCode(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCode()); }
  std::string GetText1() override { return T("Text1"); }
  void SetText1(const std::string& Value) override { T("Text1", Value); }
  std::string GetText4() override { return T("Text4"); }
  void SetText4(const std::string& Value) override { T("Text4", Value); }
  std::string GetText5() override { return T("Text5"); }
  void SetText5(const std::string& Value) override { T("Text5", Value); }
  std::string GetText7() override { return T("Text7"); }
  void SetText7(const std::string& Value) override { T("Text7", Value); }
  std::string GetText8() override { return T("Text8"); }
  void SetText8(const std::string& Value) override { T("Text8", Value); }
  std::string GetText9() override { return T("Text9"); }
  void SetText9(const std::string& Value) override { T("Text9", Value); }
  std::string GetText10() override { return T("Text10"); }
  void SetText10(const std::string& Value) override { T("Text10", Value); }
  void Clear() override { ClearRep("Values"); }
  bool IsFlagSet() override { return T("Flag") == "T" || T("Flag") == "t"; }
  void SetFlag(bool Value) override { T("Flag", Value ? "T" : "F"); }
  void GetValues(std::vector<std::string>& Strings) override { for (int i = 0; i < ValueCount(); ++i) Strings.push_back(GetValue(i)); }
  std::string GetValue(int Index) override { return RepText("Values", Index); }
  int ValueCount() override { return RepTextCount("Values"); }
  void SetValue(int Index, const std::string& Text) override { SetRepText("Values", Index, Text); }
  void Fill(const std::string& Seed) override {
    FillBag(GetCode(), Seed + ".Code");
    SetText1(Seed + ".Text1");
    SetText4(Seed + ".Text4");
    SetText5(Seed + ".Text5");
    SetText7(Seed + ".Text7");
    SetText8(Seed + ".Text8");
    SetText9(Seed + ".Text9");
    SetText10(Seed + ".Text10");
    SetFlag(true);
    SetValue(0, Seed + ".V0");
    SetValue(1, Seed + ".V1");
  }
};

}  // namespace qv::test

#include "hl7_mem_lists.h"

namespace qv::test {

class TMemADD : public TMemBag, public IADD {
 public:
  std::string GetAddendum_Cont_Pointer() override { return T("Addendum_Cont_Pointer"); }
  void SetAddendum_Cont_Pointer(const std::string& Value) override { T("Addendum_Cont_Pointer", Value); }
  void Fill(const std::string& Seed) override {
    SetAddendum_Cont_Pointer(Seed + ".Addendum_Cont_Pointer");
  }
};

class TMemAIG : public TMemBag, public IAIG {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  Ref<IAIX> GetAIX() override { return nullptr; }
  std::string GetSegment_Action_Code() override { return T("Segment_Action_Code"); }
  void SetSegment_Action_Code(const std::string& Value) override { T("Segment_Action_Code", Value); }
  Ref<IHL7CE> GetResource_ID() override { return N<IHL7CE, TMemCE>("Resource_ID"); }
  void SetResource_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_ID()); }
  Ref<IHL7CE> GetResource_Type() override { return N<IHL7CE, TMemCE>("Resource_Type"); }
  void SetResource_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_Type()); }
  int GetResource_GroupCount() override { return RepCount("Resource_Group"); }
  Ref<IHL7CE> GetResource_Group(int Index) override { return RepItem<IHL7CE, TMemCE>("Resource_Group", Index); }
  void SetResource_Group(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_Group(Index)); }
  Ref<IHL7CEList> GetResource_Group_List() override { return MakeRef<TMemCEList>(this, "Resource_Group"); }
  std::string GetResource_Quantity() override { return T("Resource_Quantity"); }
  void SetResource_Quantity(const std::string& Value) override { T("Resource_Quantity", Value); }
  Ref<IHL7CE> GetResource_Quantity_Units() override { return N<IHL7CE, TMemCE>("Resource_Quantity_Units"); }
  void SetResource_Quantity_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_Quantity_Units()); }
  std::string GetStart_Date_Time() override { return T("Start_Date_Time"); }
  void SetStart_Date_Time(const std::string& Value) override { T("Start_Date_Time", Value); }
  std::string GetStart_Date_Time_Offset() override { return T("Start_Date_Time_Offset"); }
  void SetStart_Date_Time_Offset(const std::string& Value) override { T("Start_Date_Time_Offset", Value); }
  Ref<IHL7CE> GetStart_Date_Time_Offset_Units() override { return N<IHL7CE, TMemCE>("Start_Date_Time_Offset_Units"); }
  void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStart_Date_Time_Offset_Units()); }
  std::string GetDuration() override { return T("Duration"); }
  void SetDuration(const std::string& Value) override { T("Duration", Value); }
  Ref<IHL7CE> GetDuration_Units() override { return N<IHL7CE, TMemCE>("Duration_Units"); }
  void SetDuration_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDuration_Units()); }
  std::string GetAllow_Substitution_Code() override { return T("Allow_Substitution_Code"); }
  void SetAllow_Substitution_Code(const std::string& Value) override { T("Allow_Substitution_Code", Value); }
  Ref<IHL7CE> GetFiller_Status_Code() override { return N<IHL7CE, TMemCE>("Filler_Status_Code"); }
  void SetFiller_Status_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetFiller_Status_Code()); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetSegment_Action_Code(Seed + ".Segment_Action_Code");
    FillBag(GetResource_ID(), Seed + ".Resource_ID");
    FillBag(GetResource_Type(), Seed + ".Resource_Type");
    FillBag(GetResource_Group(0), Seed + ".Resource_Group0");
    FillBag(GetResource_Group(1), Seed + ".Resource_Group1");
    SetResource_Quantity(Seed + ".Resource_Quantity");
    FillBag(GetResource_Quantity_Units(), Seed + ".Resource_Quantity_Units");
    SetStart_Date_Time(Seed + ".Start_Date_Time");
    SetStart_Date_Time_Offset(Seed + ".Start_Date_Time_Offset");
    FillBag(GetStart_Date_Time_Offset_Units(), Seed + ".Start_Date_Time_Offset_Units");
    SetDuration(Seed + ".Duration");
    FillBag(GetDuration_Units(), Seed + ".Duration_Units");
    SetAllow_Substitution_Code(Seed + ".Allow_Substitution_Code");
    FillBag(GetFiller_Status_Code(), Seed + ".Filler_Status_Code");
  }
};

class TMemAIL : public TMemBag, public IAIL {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  Ref<IAIX> GetAIX() override { return nullptr; }
  std::string GetSegment_Action_Code() override { return T("Segment_Action_Code"); }
  void SetSegment_Action_Code(const std::string& Value) override { T("Segment_Action_Code", Value); }
  Ref<IHL7PL> GetLocation_Resource_ID() override { return N<IHL7PL, TMemPL>("Location_Resource_ID"); }
  void SetLocation_Resource_ID(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetLocation_Resource_ID()); }
  Ref<IHL7CE> GetLocation_Type() override { return N<IHL7CE, TMemCE>("Location_Type"); }
  void SetLocation_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetLocation_Type()); }
  Ref<IHL7CE> GetLocation_Group() override { return N<IHL7CE, TMemCE>("Location_Group"); }
  void SetLocation_Group(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetLocation_Group()); }
  std::string GetStart_Date_Time() override { return T("Start_Date_Time"); }
  void SetStart_Date_Time(const std::string& Value) override { T("Start_Date_Time", Value); }
  std::string GetStart_Date_Time_Offset() override { return T("Start_Date_Time_Offset"); }
  void SetStart_Date_Time_Offset(const std::string& Value) override { T("Start_Date_Time_Offset", Value); }
  Ref<IHL7CE> GetStart_Date_Time_Offset_Units() override { return N<IHL7CE, TMemCE>("Start_Date_Time_Offset_Units"); }
  void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStart_Date_Time_Offset_Units()); }
  std::string GetDuration() override { return T("Duration"); }
  void SetDuration(const std::string& Value) override { T("Duration", Value); }
  Ref<IHL7CE> GetDuration_Units() override { return N<IHL7CE, TMemCE>("Duration_Units"); }
  void SetDuration_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDuration_Units()); }
  std::string GetAllow_Substitution_Code() override { return T("Allow_Substitution_Code"); }
  void SetAllow_Substitution_Code(const std::string& Value) override { T("Allow_Substitution_Code", Value); }
  Ref<IHL7CE> GetFiller_Status_Code() override { return N<IHL7CE, TMemCE>("Filler_Status_Code"); }
  void SetFiller_Status_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetFiller_Status_Code()); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetSegment_Action_Code(Seed + ".Segment_Action_Code");
    FillBag(GetLocation_Resource_ID(), Seed + ".Location_Resource_ID");
    FillBag(GetLocation_Type(), Seed + ".Location_Type");
    FillBag(GetLocation_Group(), Seed + ".Location_Group");
    SetStart_Date_Time(Seed + ".Start_Date_Time");
    SetStart_Date_Time_Offset(Seed + ".Start_Date_Time_Offset");
    FillBag(GetStart_Date_Time_Offset_Units(), Seed + ".Start_Date_Time_Offset_Units");
    SetDuration(Seed + ".Duration");
    FillBag(GetDuration_Units(), Seed + ".Duration_Units");
    SetAllow_Substitution_Code(Seed + ".Allow_Substitution_Code");
    FillBag(GetFiller_Status_Code(), Seed + ".Filler_Status_Code");
  }
};

class TMemAIP : public TMemBag, public IAIP {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  Ref<IAIX> GetAIX() override { return nullptr; }
  std::string GetSegment_Action_code() override { return T("Segment_Action_code"); }
  void SetSegment_Action_code(const std::string& Value) override { T("Segment_Action_code", Value); }
  Ref<IHL7XCN> GetPersonnel_Resource_ID() override { return N<IHL7XCN, TMemXCN>("Personnel_Resource_ID"); }
  void SetPersonnel_Resource_ID(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetPersonnel_Resource_ID()); }
  Ref<IHL7CE> GetResource_Role() override { return N<IHL7CE, TMemCE>("Resource_Role"); }
  void SetResource_Role(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_Role()); }
  Ref<IHL7CE> GetResource_Group() override { return N<IHL7CE, TMemCE>("Resource_Group"); }
  void SetResource_Group(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_Group()); }
  std::string GetStart_Date_Time() override { return T("Start_Date_Time"); }
  void SetStart_Date_Time(const std::string& Value) override { T("Start_Date_Time", Value); }
  std::string GetStart_Date_Time_Offset() override { return T("Start_Date_Time_Offset"); }
  void SetStart_Date_Time_Offset(const std::string& Value) override { T("Start_Date_Time_Offset", Value); }
  Ref<IHL7CE> GetStart_Date_Time_Offset_Units() override { return N<IHL7CE, TMemCE>("Start_Date_Time_Offset_Units"); }
  void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStart_Date_Time_Offset_Units()); }
  std::string GetDuration() override { return T("Duration"); }
  void SetDuration(const std::string& Value) override { T("Duration", Value); }
  Ref<IHL7CE> GetDuration_Units() override { return N<IHL7CE, TMemCE>("Duration_Units"); }
  void SetDuration_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDuration_Units()); }
  std::string GetAllow_Substitution_Code() override { return T("Allow_Substitution_Code"); }
  void SetAllow_Substitution_Code(const std::string& Value) override { T("Allow_Substitution_Code", Value); }
  Ref<IHL7CE> GetFiller_Status_Code() override { return N<IHL7CE, TMemCE>("Filler_Status_Code"); }
  void SetFiller_Status_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetFiller_Status_Code()); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetSegment_Action_code(Seed + ".Segment_Action_code");
    FillBag(GetPersonnel_Resource_ID(), Seed + ".Personnel_Resource_ID");
    FillBag(GetResource_Role(), Seed + ".Resource_Role");
    FillBag(GetResource_Group(), Seed + ".Resource_Group");
    SetStart_Date_Time(Seed + ".Start_Date_Time");
    SetStart_Date_Time_Offset(Seed + ".Start_Date_Time_Offset");
    FillBag(GetStart_Date_Time_Offset_Units(), Seed + ".Start_Date_Time_Offset_Units");
    SetDuration(Seed + ".Duration");
    FillBag(GetDuration_Units(), Seed + ".Duration_Units");
    SetAllow_Substitution_Code(Seed + ".Allow_Substitution_Code");
    FillBag(GetFiller_Status_Code(), Seed + ".Filler_Status_Code");
  }
};

class TMemAIS : public TMemBag, public IAIS {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  Ref<IAIX> GetAIX() override { return nullptr; }
  std::string GetSegment_Action_Code() override { return T("Segment_Action_Code"); }
  void SetSegment_Action_Code(const std::string& Value) override { T("Segment_Action_Code", Value); }
  Ref<IHL7CE> GetUniversal_Service_Identifier() override { return N<IHL7CE, TMemCE>("Universal_Service_Identifier"); }
  void SetUniversal_Service_Identifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetUniversal_Service_Identifier()); }
  std::string GetStart_Date_Time() override { return T("Start_Date_Time"); }
  void SetStart_Date_Time(const std::string& Value) override { T("Start_Date_Time", Value); }
  std::string GetStart_Date_Time_Offset() override { return T("Start_Date_Time_Offset"); }
  void SetStart_Date_Time_Offset(const std::string& Value) override { T("Start_Date_Time_Offset", Value); }
  Ref<IHL7CE> GetStart_Date_Time_Offset_Units() override { return N<IHL7CE, TMemCE>("Start_Date_Time_Offset_Units"); }
  void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStart_Date_Time_Offset_Units()); }
  std::string GetDuration() override { return T("Duration"); }
  void SetDuration(const std::string& Value) override { T("Duration", Value); }
  Ref<IHL7CE> GetDuration_Units() override { return N<IHL7CE, TMemCE>("Duration_Units"); }
  void SetDuration_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDuration_Units()); }
  std::string GetAllow_Substitution_Code() override { return T("Allow_Substitution_Code"); }
  void SetAllow_Substitution_Code(const std::string& Value) override { T("Allow_Substitution_Code", Value); }
  Ref<IHL7CE> GetFiller_Status_Code() override { return N<IHL7CE, TMemCE>("Filler_Status_Code"); }
  void SetFiller_Status_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetFiller_Status_Code()); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetSegment_Action_Code(Seed + ".Segment_Action_Code");
    FillBag(GetUniversal_Service_Identifier(), Seed + ".Universal_Service_Identifier");
    SetStart_Date_Time(Seed + ".Start_Date_Time");
    SetStart_Date_Time_Offset(Seed + ".Start_Date_Time_Offset");
    FillBag(GetStart_Date_Time_Offset_Units(), Seed + ".Start_Date_Time_Offset_Units");
    SetDuration(Seed + ".Duration");
    FillBag(GetDuration_Units(), Seed + ".Duration_Units");
    SetAllow_Substitution_Code(Seed + ".Allow_Substitution_Code");
    FillBag(GetFiller_Status_Code(), Seed + ".Filler_Status_Code");
  }
};

class TMemAL1 : public TMemBag, public IAL1 {
 public:
  std::string GetSet_ID_AL1() override { return T("Set_ID_AL1"); }
  void SetSet_ID_AL1(const std::string& Value) override { T("Set_ID_AL1", Value); }
  std::string GetAllergy_Type() override { return T("Allergy_Type"); }
  void SetAllergy_Type(const std::string& Value) override { T("Allergy_Type", Value); }
  Ref<IHL7CE> GetAllergy_Code_Mnemonic_Description() override { return N<IHL7CE, TMemCE>("Allergy_Code_Mnemonic_Description"); }
  void SetAllergy_Code_Mnemonic_Description(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAllergy_Code_Mnemonic_Description()); }
  std::string GetAllergy_Severity() override { return T("Allergy_Severity"); }
  void SetAllergy_Severity(const std::string& Value) override { T("Allergy_Severity", Value); }
  int GetAllergy_ReactionCount() override { return RepTextCount("Allergy_Reaction"); }
  std::string GetAllergy_Reaction(int Index) override { return RepText("Allergy_Reaction", Index); }
  void SetAllergy_Reaction(int Index, const std::string& Value) override { SetRepText("Allergy_Reaction", Index, Value); }
  Ref<IHL7StringList> GetAllergy_Reaction_List() override { return MakeRef<TMemStringList>(this, "Allergy_Reaction"); }
  std::string GetIdentification_Date() override { return T("Identification_Date"); }
  void SetIdentification_Date(const std::string& Value) override { T("Identification_Date", Value); }
  void Fill(const std::string& Seed) override {
    SetSet_ID_AL1(Seed + ".Set_ID_AL1");
    SetAllergy_Type(Seed + ".Allergy_Type");
    FillBag(GetAllergy_Code_Mnemonic_Description(), Seed + ".Allergy_Code_Mnemonic_Description");
    SetAllergy_Severity(Seed + ".Allergy_Severity");
    SetAllergy_Reaction(0, Seed + ".Allergy_Reaction0");
    SetAllergy_Reaction(1, Seed + ".Allergy_Reaction1");
    SetIdentification_Date(Seed + ".Identification_Date");
  }
};

class TMemAPR : public TMemBag, public IAPR {
 public:
  int GetTime_Selection_CriteriaCount() override { return RepCount("Time_Selection_Criteria"); }
  Ref<IHL7SCV> GetTime_Selection_Criteria(int Index) override { return RepItem<IHL7SCV, TMemSCV>("Time_Selection_Criteria", Index); }
  void SetTime_Selection_Criteria(int Index, const Ref<IHL7SCV>& Value) override { CopySCV(Value, GetTime_Selection_Criteria(Index)); }
  int GetResource_Selection_CriteriaCount() override { return RepCount("Resource_Selection_Criteria"); }
  Ref<IHL7SCV> GetResource_Selection_Criteria(int Index) override { return RepItem<IHL7SCV, TMemSCV>("Resource_Selection_Criteria", Index); }
  void SetResource_Selection_Criteria(int Index, const Ref<IHL7SCV>& Value) override { CopySCV(Value, GetResource_Selection_Criteria(Index)); }
  int GetLocation_Selection_CriteriaCount() override { return RepCount("Location_Selection_Criteria"); }
  Ref<IHL7SCV> GetLocation_Selection_Criteria(int Index) override { return RepItem<IHL7SCV, TMemSCV>("Location_Selection_Criteria", Index); }
  void SetLocation_Selection_Criteria(int Index, const Ref<IHL7SCV>& Value) override { CopySCV(Value, GetLocation_Selection_Criteria(Index)); }
  std::string GetSlot_Spacing_Criteria() override { return T("Slot_Spacing_Criteria"); }
  void SetSlot_Spacing_Criteria(const std::string& Value) override { T("Slot_Spacing_Criteria", Value); }
  int GetFiller_Override_CriteriaCount() override { return RepCount("Filler_Override_Criteria"); }
  Ref<IHL7SCV> GetFiller_Override_Criteria(int Index) override { return RepItem<IHL7SCV, TMemSCV>("Filler_Override_Criteria", Index); }
  void SetFiller_Override_Criteria(int Index, const Ref<IHL7SCV>& Value) override { CopySCV(Value, GetFiller_Override_Criteria(Index)); }
  void Fill(const std::string& Seed) override {
    FillBag(GetTime_Selection_Criteria(0), Seed + ".Time_Selection_Criteria0");
    FillBag(GetTime_Selection_Criteria(1), Seed + ".Time_Selection_Criteria1");
    FillBag(GetResource_Selection_Criteria(0), Seed + ".Resource_Selection_Criteria0");
    FillBag(GetResource_Selection_Criteria(1), Seed + ".Resource_Selection_Criteria1");
    FillBag(GetLocation_Selection_Criteria(0), Seed + ".Location_Selection_Criteria0");
    FillBag(GetLocation_Selection_Criteria(1), Seed + ".Location_Selection_Criteria1");
    SetSlot_Spacing_Criteria(Seed + ".Slot_Spacing_Criteria");
    FillBag(GetFiller_Override_Criteria(0), Seed + ".Filler_Override_Criteria0");
    FillBag(GetFiller_Override_Criteria(1), Seed + ".Filler_Override_Criteria1");
  }
};

class TMemARQ : public TMemBag, public IARQ {
 public:
  Ref<IHL7EI> GetPlacer_Appointment_ID() override { return N<IHL7EI, TMemEI>("Placer_Appointment_ID"); }
  void SetPlacer_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Appointment_ID()); }
  Ref<IHL7EI> GetFiller_Appointment_ID() override { return N<IHL7EI, TMemEI>("Filler_Appointment_ID"); }
  void SetFiller_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetFiller_Appointment_ID()); }
  std::string GetOccurrence_Number() override { return T("Occurrence_Number"); }
  void SetOccurrence_Number(const std::string& Value) override { T("Occurrence_Number", Value); }
  Ref<IHL7EI> GetPlacer_Group_Number() override { return N<IHL7EI, TMemEI>("Placer_Group_Number"); }
  void SetPlacer_Group_Number(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Group_Number()); }
  Ref<IHL7CE> GetSchedule_ID() override { return N<IHL7CE, TMemCE>("Schedule_ID"); }
  void SetSchedule_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSchedule_ID()); }
  Ref<IHL7CE> GetRequest_Event_Reason() override { return N<IHL7CE, TMemCE>("Request_Event_Reason"); }
  void SetRequest_Event_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequest_Event_Reason()); }
  Ref<IHL7CE> GetAppointment_Reason() override { return N<IHL7CE, TMemCE>("Appointment_Reason"); }
  void SetAppointment_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppointment_Reason()); }
  Ref<IHL7CE> GetAppointment_Type() override { return N<IHL7CE, TMemCE>("Appointment_Type"); }
  void SetAppointment_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppointment_Type()); }
  std::string GetAppointment_Duration() override { return T("Appointment_Duration"); }
  void SetAppointment_Duration(const std::string& Value) override { T("Appointment_Duration", Value); }
  Ref<IHL7CE> GetAppointment_Duration_Units() override { return N<IHL7CE, TMemCE>("Appointment_Duration_Units"); }
  void SetAppointment_Duration_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppointment_Duration_Units()); }
  int GetRequested_Start_Date_Time_RangeCount() override { return RepCount("Requested_Start_Date_Time_Range"); }
  Ref<IHL7DR> GetRequested_Start_Date_Time_Range(int Index) override { return RepItem<IHL7DR, TMemDR>("Requested_Start_Date_Time_Range", Index); }
  void SetRequested_Start_Date_Time_Range(int Index, const Ref<IHL7DR>& Value) override { CopyDR(Value, GetRequested_Start_Date_Time_Range(Index)); }
  std::string GetPriority_ARQ() override { return T("Priority_ARQ"); }
  void SetPriority_ARQ(const std::string& Value) override { T("Priority_ARQ", Value); }
  Ref<IHL7RI> GetRepeating_Interval() override { return N<IHL7RI, TMemRI>("Repeating_Interval"); }
  void SetRepeating_Interval(const Ref<IHL7RI>& Value) override { CopyRI(Value, GetRepeating_Interval()); }
  std::string GetRepeating_Interval_Duration() override { return T("Repeating_Interval_Duration"); }
  void SetRepeating_Interval_Duration(const std::string& Value) override { T("Repeating_Interval_Duration", Value); }
  int GetPlacer_Contact_PersonCount() override { return RepCount("Placer_Contact_Person"); }
  Ref<IHL7XCN> GetPlacer_Contact_Person(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Placer_Contact_Person", Index); }
  void SetPlacer_Contact_Person(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetPlacer_Contact_Person(Index)); }
  Ref<IHL7XCNList> GetPlacer_Contact_Person_List() override { return MakeRef<TMemXCNList>(this, "Placer_Contact_Person"); }
  int GetPlacer_Contact_Phone_NumberCount() override { return RepCount("Placer_Contact_Phone_Number"); }
  Ref<IHL7XTN> GetPlacer_Contact_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Placer_Contact_Phone_Number", Index); }
  void SetPlacer_Contact_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPlacer_Contact_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetPlacer_Contact_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Placer_Contact_Phone_Number"); }
  int GetPlacer_Contact_AddressCount() override { return RepCount("Placer_Contact_Address"); }
  Ref<IHL7XAD> GetPlacer_Contact_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Placer_Contact_Address", Index); }
  void SetPlacer_Contact_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetPlacer_Contact_Address(Index)); }
  Ref<IHL7XADList> GetPlacer_Contact_Address_List() override { return MakeRef<TMemXADList>(this, "Placer_Contact_Address"); }
  Ref<IHL7PL> GetPlacer_Contact_Location() override { return N<IHL7PL, TMemPL>("Placer_Contact_Location"); }
  void SetPlacer_Contact_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetPlacer_Contact_Location()); }
  Ref<IHL7XCN> GetEntered_By_Person() override { return N<IHL7XCN, TMemXCN>("Entered_By_Person"); }
  void SetEntered_By_Person(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetEntered_By_Person()); }
  int GetEntered_By_Phone_NumberCount() override { return RepCount("Entered_By_Phone_Number"); }
  Ref<IHL7XTN> GetEntered_By_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Entered_By_Phone_Number", Index); }
  void SetEntered_By_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetEntered_By_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetEntered_By_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Entered_By_Phone_Number"); }
  Ref<IHL7PL> GetEntered_By_Location() override { return N<IHL7PL, TMemPL>("Entered_By_Location"); }
  void SetEntered_By_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetEntered_By_Location()); }
  Ref<IHL7EI> GetParent_Placer_Appointment_ID() override { return N<IHL7EI, TMemEI>("Parent_Placer_Appointment_ID"); }
  void SetParent_Placer_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParent_Placer_Appointment_ID()); }
  Ref<IHL7EI> GetParent_Filler_Appointment_ID() override { return N<IHL7EI, TMemEI>("Parent_Filler_Appointment_ID"); }
  void SetParent_Filler_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParent_Filler_Appointment_ID()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetPlacer_Appointment_ID(), Seed + ".Placer_Appointment_ID");
    FillBag(GetFiller_Appointment_ID(), Seed + ".Filler_Appointment_ID");
    SetOccurrence_Number(Seed + ".Occurrence_Number");
    FillBag(GetPlacer_Group_Number(), Seed + ".Placer_Group_Number");
    FillBag(GetSchedule_ID(), Seed + ".Schedule_ID");
    FillBag(GetRequest_Event_Reason(), Seed + ".Request_Event_Reason");
    FillBag(GetAppointment_Reason(), Seed + ".Appointment_Reason");
    FillBag(GetAppointment_Type(), Seed + ".Appointment_Type");
    SetAppointment_Duration(Seed + ".Appointment_Duration");
    FillBag(GetAppointment_Duration_Units(), Seed + ".Appointment_Duration_Units");
    FillBag(GetRequested_Start_Date_Time_Range(0), Seed + ".Requested_Start_Date_Time_Range0");
    FillBag(GetRequested_Start_Date_Time_Range(1), Seed + ".Requested_Start_Date_Time_Range1");
    SetPriority_ARQ(Seed + ".Priority_ARQ");
    FillBag(GetRepeating_Interval(), Seed + ".Repeating_Interval");
    SetRepeating_Interval_Duration(Seed + ".Repeating_Interval_Duration");
    FillBag(GetPlacer_Contact_Person(0), Seed + ".Placer_Contact_Person0");
    FillBag(GetPlacer_Contact_Person(1), Seed + ".Placer_Contact_Person1");
    FillBag(GetPlacer_Contact_Phone_Number(0), Seed + ".Placer_Contact_Phone_Number0");
    FillBag(GetPlacer_Contact_Phone_Number(1), Seed + ".Placer_Contact_Phone_Number1");
    FillBag(GetPlacer_Contact_Address(0), Seed + ".Placer_Contact_Address0");
    FillBag(GetPlacer_Contact_Address(1), Seed + ".Placer_Contact_Address1");
    FillBag(GetPlacer_Contact_Location(), Seed + ".Placer_Contact_Location");
    FillBag(GetEntered_By_Person(), Seed + ".Entered_By_Person");
    FillBag(GetEntered_By_Phone_Number(0), Seed + ".Entered_By_Phone_Number0");
    FillBag(GetEntered_By_Phone_Number(1), Seed + ".Entered_By_Phone_Number1");
    FillBag(GetEntered_By_Location(), Seed + ".Entered_By_Location");
    FillBag(GetParent_Placer_Appointment_ID(), Seed + ".Parent_Placer_Appointment_ID");
    FillBag(GetParent_Filler_Appointment_ID(), Seed + ".Parent_Filler_Appointment_ID");
  }
};

class TMemBHS : public TMemBag, public IBHS {
 public:
  std::string GetField_Separator() override { return T("Field_Separator"); }
  void SetField_Separator(const std::string& Value) override { T("Field_Separator", Value); }
  std::string GetEncoding_Char() override { return T("Encoding_Char"); }
  void SetEncoding_Char(const std::string& Value) override { T("Encoding_Char", Value); }
  std::string GetSending_App() override { return T("Sending_App"); }
  void SetSending_App(const std::string& Value) override { T("Sending_App", Value); }
  std::string GetSending_Facility() override { return T("Sending_Facility"); }
  void SetSending_Facility(const std::string& Value) override { T("Sending_Facility", Value); }
  std::string GetReceiving_App() override { return T("Receiving_App"); }
  void SetReceiving_App(const std::string& Value) override { T("Receiving_App", Value); }
  std::string GetReceiving_Facility() override { return T("Receiving_Facility"); }
  void SetReceiving_Facility(const std::string& Value) override { T("Receiving_Facility", Value); }
  std::string GetCreation_Date() override { return T("Creation_Date"); }
  void SetCreation_Date(const std::string& Value) override { T("Creation_Date", Value); }
  std::string GetSecurity() override { return T("Security"); }
  void SetSecurity(const std::string& Value) override { T("Security", Value); }
  std::string GetName_ID() override { return T("Name_ID"); }
  void SetName_ID(const std::string& Value) override { T("Name_ID", Value); }
  std::string GetHeader_Comment() override { return T("Header_Comment"); }
  void SetHeader_Comment(const std::string& Value) override { T("Header_Comment", Value); }
  std::string GetControl_ID() override { return T("Control_ID"); }
  void SetControl_ID(const std::string& Value) override { T("Control_ID", Value); }
  std::string GetReference_Control_ID() override { return T("Reference_Control_ID"); }
  void SetReference_Control_ID(const std::string& Value) override { T("Reference_Control_ID", Value); }
  void Fill(const std::string& Seed) override {
    SetField_Separator(Seed + ".Field_Separator");
    SetEncoding_Char(Seed + ".Encoding_Char");
    SetSending_App(Seed + ".Sending_App");
    SetSending_Facility(Seed + ".Sending_Facility");
    SetReceiving_App(Seed + ".Receiving_App");
    SetReceiving_Facility(Seed + ".Receiving_Facility");
    SetCreation_Date(Seed + ".Creation_Date");
    SetSecurity(Seed + ".Security");
    SetName_ID(Seed + ".Name_ID");
    SetHeader_Comment(Seed + ".Header_Comment");
    SetControl_ID(Seed + ".Control_ID");
    SetReference_Control_ID(Seed + ".Reference_Control_ID");
  }
};

class TMemBLG : public TMemBag, public IBLG {
 public:
  std::string GetWhen_To_Charge() override { return T("When_To_Charge"); }
  void SetWhen_To_Charge(const std::string& Value) override { T("When_To_Charge", Value); }
  std::string GetCharge_Type() override { return T("Charge_Type"); }
  void SetCharge_Type(const std::string& Value) override { T("Charge_Type", Value); }
  Ref<IHL7CK> GetAccount_ID() override { return N<IHL7CK, TMemCK>("Account_ID"); }
  void SetAccount_ID(const Ref<IHL7CK>& Value) override { CopyCK(Value, GetAccount_ID()); }
  void Fill(const std::string& Seed) override {
    SetWhen_To_Charge(Seed + ".When_To_Charge");
    SetCharge_Type(Seed + ".Charge_Type");
    FillBag(GetAccount_ID(), Seed + ".Account_ID");
  }
};

class TMemBTS : public TMemBag, public IBTS {
 public:
  std::string GetBatch_Message_Count() override { return T("Batch_Message_Count"); }
  void SetBatch_Message_Count(const std::string& Value) override { T("Batch_Message_Count", Value); }
  std::string GetBatch_Comment() override { return T("Batch_Comment"); }
  void SetBatch_Comment(const std::string& Value) override { T("Batch_Comment", Value); }
  int GetBatch_TotalsCount() override { return RepTextCount("Batch_Totals"); }
  std::string GetBatch_Totals(int Index) override { return RepText("Batch_Totals", Index); }
  void SetBatch_Totals(int Index, const std::string& Value) override { SetRepText("Batch_Totals", Index, Value); }
  void AddBatch_Totals(const std::string& Value) override { SetBatch_Totals(GetBatch_TotalsCount(), Value); }
  void Fill(const std::string& Seed) override {
    SetBatch_Message_Count(Seed + ".Batch_Message_Count");
    SetBatch_Comment(Seed + ".Batch_Comment");
    SetBatch_Totals(0, Seed + ".Batch_Totals0");
    SetBatch_Totals(1, Seed + ".Batch_Totals1");
  }
};

class TMemCTD : public TMemBag, public ICTD {
 public:
  int GetRoleCount() override { return RepCount("Role"); }
  Ref<IHL7CE> GetRole(int Index) override { return RepItem<IHL7CE, TMemCE>("Role", Index); }
  void SetRole(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRole(Index)); }
  Ref<IHL7CEList> GetRole_List() override { return MakeRef<TMemCEList>(this, "Role"); }
  int GetContact_NameCount() override { return RepCount("Contact_Name"); }
  Ref<IHL7XPN> GetContact_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Contact_Name", Index); }
  void SetContact_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetContact_Name(Index)); }
  Ref<IHL7XPNList> GetContact_Name_List() override { return MakeRef<TMemXPNList>(this, "Contact_Name"); }
  int GetContact_AddressCount() override { return RepCount("Contact_Address"); }
  Ref<IHL7XAD> GetContact_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Contact_Address", Index); }
  void SetContact_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetContact_Address(Index)); }
  Ref<IHL7XADList> GetContact_Address_List() override { return MakeRef<TMemXADList>(this, "Contact_Address"); }
  Ref<IHL7PL> GetContact_Location() override { return N<IHL7PL, TMemPL>("Contact_Location"); }
  void SetContact_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetContact_Location()); }
  int GetContact_Communication_InformationCount() override { return RepCount("Contact_Communication_Information"); }
  Ref<IHL7XTN> GetContact_Communication_Information(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Contact_Communication_Information", Index); }
  void SetContact_Communication_Information(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetContact_Communication_Information(Index)); }
  Ref<IHL7XTNList> GetContact_Communication_Information_List() override { return MakeRef<TMemXTNList>(this, "Contact_Communication_Information"); }
  Ref<IHL7CE> GetPreferred_Method_of_Contact() override { return N<IHL7CE, TMemCE>("Preferred_Method_of_Contact"); }
  void SetPreferred_Method_of_Contact(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPreferred_Method_of_Contact()); }
  int GetContact_IdentifiersCount() override { return RepCount("Contact_Identifiers"); }
  Ref<IHL7CM> GetContact_Identifiers(int Index) override { return RepItem<IHL7CM, TMemCM>("Contact_Identifiers", Index); }
  void SetContact_Identifiers(int Index, const Ref<IHL7CM>& Value) override { CopyCM(Value, GetContact_Identifiers(Index)); }
  void Fill(const std::string& Seed) override {
    FillBag(GetRole(0), Seed + ".Role0");
    FillBag(GetRole(1), Seed + ".Role1");
    FillBag(GetContact_Name(0), Seed + ".Contact_Name0");
    FillBag(GetContact_Name(1), Seed + ".Contact_Name1");
    FillBag(GetContact_Address(0), Seed + ".Contact_Address0");
    FillBag(GetContact_Address(1), Seed + ".Contact_Address1");
    FillBag(GetContact_Location(), Seed + ".Contact_Location");
    FillBag(GetContact_Communication_Information(0), Seed + ".Contact_Communication_Information0");
    FillBag(GetContact_Communication_Information(1), Seed + ".Contact_Communication_Information1");
    FillBag(GetPreferred_Method_of_Contact(), Seed + ".Preferred_Method_of_Contact");
    FillBag(GetContact_Identifiers(0), Seed + ".Contact_Identifiers0");
    FillBag(GetContact_Identifiers(1), Seed + ".Contact_Identifiers1");
  }
};

class TMemCTI : public TMemBag, public ICTI {
 public:
  Ref<IHL7EI> GetSponsor_Study_ID() override { return N<IHL7EI, TMemEI>("Sponsor_Study_ID"); }
  void SetSponsor_Study_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetSponsor_Study_ID()); }
  Ref<IHL7CE> GetStudy_Phase_Identifier() override { return N<IHL7CE, TMemCE>("Study_Phase_Identifier"); }
  void SetStudy_Phase_Identifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStudy_Phase_Identifier()); }
  Ref<IHL7CE> GetStudy_Scheduled_Time_Point() override { return N<IHL7CE, TMemCE>("Study_Scheduled_Time_Point"); }
  void SetStudy_Scheduled_Time_Point(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStudy_Scheduled_Time_Point()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetSponsor_Study_ID(), Seed + ".Sponsor_Study_ID");
    FillBag(GetStudy_Phase_Identifier(), Seed + ".Study_Phase_Identifier");
    FillBag(GetStudy_Scheduled_Time_Point(), Seed + ".Study_Scheduled_Time_Point");
  }
};

class TMemDG1 : public TMemBag, public IDG1 {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  std::string GetDiagnosis_Coding_Method() override { return T("Diagnosis_Coding_Method"); }
  void SetDiagnosis_Coding_Method(const std::string& Value) override { T("Diagnosis_Coding_Method", Value); }
  Ref<IHL7CE> GetDiagnosis_Code() override { return N<IHL7CE, TMemCE>("Diagnosis_Code"); }
  void SetDiagnosis_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDiagnosis_Code()); }
  std::string GetDiagnosis_Description() override { return T("Diagnosis_Description"); }
  void SetDiagnosis_Description(const std::string& Value) override { T("Diagnosis_Description", Value); }
  std::string GetDiagnosis_Date_Time() override { return T("Diagnosis_Date_Time"); }
  void SetDiagnosis_Date_Time(const std::string& Value) override { T("Diagnosis_Date_Time", Value); }
  std::string GetDiagnosis_Type() override { return T("Diagnosis_Type"); }
  void SetDiagnosis_Type(const std::string& Value) override { T("Diagnosis_Type", Value); }
  Ref<IHL7CE> GetMajor_Diagnostic_Category() override { return N<IHL7CE, TMemCE>("Major_Diagnostic_Category"); }
  void SetMajor_Diagnostic_Category(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetMajor_Diagnostic_Category()); }
  Ref<IHL7CE> GetDiagnostic_Related_Group() override { return N<IHL7CE, TMemCE>("Diagnostic_Related_Group"); }
  void SetDiagnostic_Related_Group(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDiagnostic_Related_Group()); }
  std::string GetDRG_Approval_Indicator() override { return T("DRG_Approval_Indicator"); }
  void SetDRG_Approval_Indicator(const std::string& Value) override { T("DRG_Approval_Indicator", Value); }
  std::string GetDRG_Grouper_Review_Code() override { return T("DRG_Grouper_Review_Code"); }
  void SetDRG_Grouper_Review_Code(const std::string& Value) override { T("DRG_Grouper_Review_Code", Value); }
  Ref<IHL7CE> GetOutlier_Type() override { return N<IHL7CE, TMemCE>("Outlier_Type"); }
  void SetOutlier_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetOutlier_Type()); }
  std::string GetOutlier_Days() override { return T("Outlier_Days"); }
  void SetOutlier_Days(const std::string& Value) override { T("Outlier_Days", Value); }
  Ref<IHl7CP> GetOutlier_Cost() override { return N<IHl7CP, TMemCP>("Outlier_Cost"); }
  void SetOutlier_Cost(const Ref<IHl7CP>& Value) override { CopyCP(Value, GetOutlier_Cost()); }
  std::string GetGrouper_Version_And_Type() override { return T("Grouper_Version_And_Type"); }
  void SetGrouper_Version_And_Type(const std::string& Value) override { T("Grouper_Version_And_Type", Value); }
  std::string GetDiagnosis_Priority() override { return T("Diagnosis_Priority"); }
  void SetDiagnosis_Priority(const std::string& Value) override { T("Diagnosis_Priority", Value); }
  int GetDiagnosing_ClinicianCount() override { return RepCount("Diagnosing_Clinician"); }
  Ref<IHL7XCN> GetDiagnosing_Clinician(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Diagnosing_Clinician", Index); }
  void SetDiagnosing_Clinician(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetDiagnosing_Clinician(Index)); }
  Ref<IHL7XCNList> GetDiagnosing_Clinician_List() override { return MakeRef<TMemXCNList>(this, "Diagnosing_Clinician"); }
  std::string GetDiagnosis_Classification() override { return T("Diagnosis_Classification"); }
  void SetDiagnosis_Classification(const std::string& Value) override { T("Diagnosis_Classification", Value); }
  std::string GetConfidential_Indicator() override { return T("Confidential_Indicator"); }
  void SetConfidential_Indicator(const std::string& Value) override { T("Confidential_Indicator", Value); }
  std::string GetAttestation_Date_Time() override { return T("Attestation_Date_Time"); }
  void SetAttestation_Date_Time(const std::string& Value) override { T("Attestation_Date_Time", Value); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetDiagnosis_Coding_Method(Seed + ".Diagnosis_Coding_Method");
    FillBag(GetDiagnosis_Code(), Seed + ".Diagnosis_Code");
    SetDiagnosis_Description(Seed + ".Diagnosis_Description");
    SetDiagnosis_Date_Time(Seed + ".Diagnosis_Date_Time");
    SetDiagnosis_Type(Seed + ".Diagnosis_Type");
    FillBag(GetMajor_Diagnostic_Category(), Seed + ".Major_Diagnostic_Category");
    FillBag(GetDiagnostic_Related_Group(), Seed + ".Diagnostic_Related_Group");
    SetDRG_Approval_Indicator(Seed + ".DRG_Approval_Indicator");
    SetDRG_Grouper_Review_Code(Seed + ".DRG_Grouper_Review_Code");
    FillBag(GetOutlier_Type(), Seed + ".Outlier_Type");
    SetOutlier_Days(Seed + ".Outlier_Days");
    FillBag(GetOutlier_Cost(), Seed + ".Outlier_Cost");
    SetGrouper_Version_And_Type(Seed + ".Grouper_Version_And_Type");
    SetDiagnosis_Priority(Seed + ".Diagnosis_Priority");
    FillBag(GetDiagnosing_Clinician(0), Seed + ".Diagnosing_Clinician0");
    FillBag(GetDiagnosing_Clinician(1), Seed + ".Diagnosing_Clinician1");
    SetDiagnosis_Classification(Seed + ".Diagnosis_Classification");
    SetConfidential_Indicator(Seed + ".Confidential_Indicator");
    SetAttestation_Date_Time(Seed + ".Attestation_Date_Time");
  }
};

class TMemDSC : public TMemBag, public IDSC {
 public:
  std::string GetContinuation_Pointer() override { return T("Continuation_Pointer"); }
  void SetContinuation_Pointer(const std::string& Value) override { T("Continuation_Pointer", Value); }
  void Fill(const std::string& Seed) override {
    SetContinuation_Pointer(Seed + ".Continuation_Pointer");
  }
};

class TMemEQL : public TMemBag, public IEQL {
 public:
  std::string GetQuery_Tag() override { return T("Query_Tag"); }
  void SetQuery_Tag(const std::string& Value) override { T("Query_Tag", Value); }
  std::string GetQuery_Response_Format_Code() override { return T("Query_Response_Format_Code"); }
  void SetQuery_Response_Format_Code(const std::string& Value) override { T("Query_Response_Format_Code", Value); }
  Ref<IHL7CE> GetEQL_Query_Name() override { return N<IHL7CE, TMemCE>("EQL_Query_Name"); }
  void SetEQL_Query_Name(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEQL_Query_Name()); }
  std::string GetEQL_Query_Statement() override { return T("EQL_Query_Statement"); }
  void SetEQL_Query_Statement(const std::string& Value) override { T("EQL_Query_Statement", Value); }
  void Fill(const std::string& Seed) override {
    SetQuery_Tag(Seed + ".Query_Tag");
    SetQuery_Response_Format_Code(Seed + ".Query_Response_Format_Code");
    FillBag(GetEQL_Query_Name(), Seed + ".EQL_Query_Name");
    SetEQL_Query_Statement(Seed + ".EQL_Query_Statement");
  }
};

class TMemERQ : public TMemBag, public IERQ {
 public:
  std::string GetQuery_Tag() override { return T("Query_Tag"); }
  void SetQuery_Tag(const std::string& Value) override { T("Query_Tag", Value); }
  Ref<IHL7CE> GetEvent_Identifier() override { return N<IHL7CE, TMemCE>("Event_Identifier"); }
  void SetEvent_Identifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEvent_Identifier()); }
  int GetInput_ParameterCount() override { return RepCount("Input_Parameter"); }
  Ref<IHL7QIP> GetInput_Parameter(int Index) override { return RepItem<IHL7QIP, TMemQIP>("Input_Parameter", Index); }
  void SetInput_Parameter(int Index, const Ref<IHL7QIP>& Value) override { CopyQIP(Value, GetInput_Parameter(Index)); }
  void AddInput_Parameter(const Ref<IHL7QIP>& Value) override { CopyQIP(Value, GetInput_Parameter(RepCount("Input_Parameter"))); }
  void Fill(const std::string& Seed) override {
    SetQuery_Tag(Seed + ".Query_Tag");
    FillBag(GetEvent_Identifier(), Seed + ".Event_Identifier");
    FillBag(GetInput_Parameter(0), Seed + ".Input_Parameter0");
    FillBag(GetInput_Parameter(1), Seed + ".Input_Parameter1");
  }
};

class TMemERR : public TMemBag, public IERR {
 public:
  int GetError_Code_And_LocationCount() override { return RepCount("Error_Code_And_Location"); }
  Ref<IHL7CM_ERR1> GetError_Code_And_Location(int Index) override { return RepItem<IHL7CM_ERR1, TMemCM_ERR1>("Error_Code_And_Location", Index); }
  void SetError_Code_And_Location(int Index, const Ref<IHL7CM_ERR1>& Value) override { CopyCM_ERR1(Value, GetError_Code_And_Location(Index)); }
  void AddError_Code_And_Location(const Ref<IHL7CM_ERR1>& Value) override { SetError_Code_And_Location(GetError_Code_And_LocationCount(), Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetError_Code_And_Location(0), Seed + ".Error_Code_And_Location0");
    FillBag(GetError_Code_And_Location(1), Seed + ".Error_Code_And_Location1");
  }
};

class TMemEVN : public TMemBag, public IEVN {
 public:
  std::string GetEvent_Type_Code() override { return T("Event_Type_Code"); }
  void SetEvent_Type_Code(const std::string& Value) override { T("Event_Type_Code", Value); }
  std::string GetRecorded_Date_Time() override { return T("Recorded_Date_Time"); }
  void SetRecorded_Date_Time(const std::string& Value) override { T("Recorded_Date_Time", Value); }
  std::string GetDate_Time_Planned_Event() override { return T("Date_Time_Planned_Event"); }
  void SetDate_Time_Planned_Event(const std::string& Value) override { T("Date_Time_Planned_Event", Value); }
  std::string GetEvent_Reason_Code() override { return T("Event_Reason_Code"); }
  void SetEvent_Reason_Code(const std::string& Value) override { T("Event_Reason_Code", Value); }
  Ref<IHL7XCN> GetOperator_ID() override { return N<IHL7XCN, TMemXCN>("Operator_ID"); }
  void SetOperator_ID(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOperator_ID()); }
  std::string GetEvent_Occurred() override { return T("Event_Occurred"); }
  void SetEvent_Occurred(const std::string& Value) override { T("Event_Occurred", Value); }
  void Fill(const std::string& Seed) override {
    SetEvent_Type_Code(Seed + ".Event_Type_Code");
    SetRecorded_Date_Time(Seed + ".Recorded_Date_Time");
    SetDate_Time_Planned_Event(Seed + ".Date_Time_Planned_Event");
    SetEvent_Reason_Code(Seed + ".Event_Reason_Code");
    FillBag(GetOperator_ID(), Seed + ".Operator_ID");
    SetEvent_Occurred(Seed + ".Event_Occurred");
  }
};

class TMemFHS : public TMemBag, public IFHS {
 public:
  std::string GetField_Separator() override { return T("Field_Separator"); }
  void SetField_Separator(const std::string& Value) override { T("Field_Separator", Value); }
  std::string GetEncoding_Char() override { return T("Encoding_Char"); }
  void SetEncoding_Char(const std::string& Value) override { T("Encoding_Char", Value); }
  std::string GetSending_App() override { return T("Sending_App"); }
  void SetSending_App(const std::string& Value) override { T("Sending_App", Value); }
  std::string GetSending_Facility() override { return T("Sending_Facility"); }
  void SetSending_Facility(const std::string& Value) override { T("Sending_Facility", Value); }
  std::string GetReceiving_App() override { return T("Receiving_App"); }
  void SetReceiving_App(const std::string& Value) override { T("Receiving_App", Value); }
  std::string GetReceiving_Facility() override { return T("Receiving_Facility"); }
  void SetReceiving_Facility(const std::string& Value) override { T("Receiving_Facility", Value); }
  std::string GetCreation_Date() override { return T("Creation_Date"); }
  void SetCreation_Date(const std::string& Value) override { T("Creation_Date", Value); }
  std::string GetSecurity() override { return T("Security"); }
  void SetSecurity(const std::string& Value) override { T("Security", Value); }
  std::string GetName_ID() override { return T("Name_ID"); }
  void SetName_ID(const std::string& Value) override { T("Name_ID", Value); }
  std::string GetHeader_Comment() override { return T("Header_Comment"); }
  void SetHeader_Comment(const std::string& Value) override { T("Header_Comment", Value); }
  std::string GetControl_ID() override { return T("Control_ID"); }
  void SetControl_ID(const std::string& Value) override { T("Control_ID", Value); }
  std::string GetReference_Control_ID() override { return T("Reference_Control_ID"); }
  void SetReference_Control_ID(const std::string& Value) override { T("Reference_Control_ID", Value); }
  void Fill(const std::string& Seed) override {
    SetField_Separator(Seed + ".Field_Separator");
    SetEncoding_Char(Seed + ".Encoding_Char");
    SetSending_App(Seed + ".Sending_App");
    SetSending_Facility(Seed + ".Sending_Facility");
    SetReceiving_App(Seed + ".Receiving_App");
    SetReceiving_Facility(Seed + ".Receiving_Facility");
    SetCreation_Date(Seed + ".Creation_Date");
    SetSecurity(Seed + ".Security");
    SetName_ID(Seed + ".Name_ID");
    SetHeader_Comment(Seed + ".Header_Comment");
    SetControl_ID(Seed + ".Control_ID");
    SetReference_Control_ID(Seed + ".Reference_Control_ID");
  }
};

class TMemFTS : public TMemBag, public IFTS {
 public:
  std::string GetFile_Batch_Count() override { return T("File_Batch_Count"); }
  void SetFile_Batch_Count(const std::string& Value) override { T("File_Batch_Count", Value); }
  std::string GetFile_Trailer_Comment() override { return T("File_Trailer_Comment"); }
  void SetFile_Trailer_Comment(const std::string& Value) override { T("File_Trailer_Comment", Value); }
  void Fill(const std::string& Seed) override {
    SetFile_Batch_Count(Seed + ".File_Batch_Count");
    SetFile_Trailer_Comment(Seed + ".File_Trailer_Comment");
  }
};

class TMemIN1 : public TMemBag, public IIN1 {
 public:
  std::string GetSet_ID_IN1() override { return T("Set_ID_IN1"); }
  void SetSet_ID_IN1(const std::string& Value) override { T("Set_ID_IN1", Value); }
  Ref<IHL7CE> GetInsurance_Plan_ID() override { return N<IHL7CE, TMemCE>("Insurance_Plan_ID"); }
  void SetInsurance_Plan_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetInsurance_Plan_ID()); }
  int GetInsurance_Company_IDCount() override { return RepCount("Insurance_Company_ID"); }
  Ref<IHL7CX> GetInsurance_Company_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Insurance_Company_ID", Index); }
  void SetInsurance_Company_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetInsurance_Company_ID(Index)); }
  int GetInsurance_Company_NameCount() override { return RepCount("Insurance_Company_Name"); }
  Ref<IHL7XON> GetInsurance_Company_Name(int Index) override { return RepItem<IHL7XON, TMemXON>("Insurance_Company_Name", Index); }
  void SetInsurance_Company_Name(int Index, const Ref<IHL7XON>& Value) override { CopyXON(Value, GetInsurance_Company_Name(Index)); }
  int GetInsurance_Company_AddressCount() override { return RepCount("Insurance_Company_Address"); }
  Ref<IHL7XAD> GetInsurance_Company_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Insurance_Company_Address", Index); }
  void SetInsurance_Company_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetInsurance_Company_Address(Index)); }
  int GetInsurance_Co_Contact_PersonCount() override { return RepCount("Insurance_Co_Contact_Person"); }
  Ref<IHL7XPN> GetInsurance_Co_Contact_Person(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Insurance_Co_Contact_Person", Index); }
  void SetInsurance_Co_Contact_Person(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetInsurance_Co_Contact_Person(Index)); }
  int GetInsurance_Co_Phone_NumberCount() override { return RepCount("Insurance_Co_Phone_Number"); }
  Ref<IHL7XTN> GetInsurance_Co_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Insurance_Co_Phone_Number", Index); }
  void SetInsurance_Co_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetInsurance_Co_Phone_Number(Index)); }
  std::string GetGroup_Number() override { return T("Group_Number"); }
  void SetGroup_Number(const std::string& Value) override { T("Group_Number", Value); }
  int GetGroup_NameCount() override { return RepCount("Group_Name"); }
  Ref<IHL7XON> GetGroup_Name(int Index) override { return RepItem<IHL7XON, TMemXON>("Group_Name", Index); }
  void SetGroup_Name(int Index, const Ref<IHL7XON>& Value) override { CopyXON(Value, GetGroup_Name(Index)); }
  int GetInsureds_Group_Emp_IDCount() override { return RepCount("Insureds_Group_Emp_ID"); }
  Ref<IHL7CX> GetInsureds_Group_Emp_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Insureds_Group_Emp_ID", Index); }
  void SetInsureds_Group_Emp_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetInsureds_Group_Emp_ID(Index)); }
  int GetInsureds_Group_Emp_NameCount() override { return RepCount("Insureds_Group_Emp_Name"); }
  Ref<IHL7XON> GetInsureds_Group_Emp_Name(int Index) override { return RepItem<IHL7XON, TMemXON>("Insureds_Group_Emp_Name", Index); }
  void SetInsureds_Group_Emp_Name(int Index, const Ref<IHL7XON>& Value) override { CopyXON(Value, GetInsureds_Group_Emp_Name(Index)); }
  std::string GetPlan_Effective_Date() override { return T("Plan_Effective_Date"); }
  void SetPlan_Effective_Date(const std::string& Value) override { T("Plan_Effective_Date", Value); }
  std::string GetPlan_Expiration_Date() override { return T("Plan_Expiration_Date"); }
  void SetPlan_Expiration_Date(const std::string& Value) override { T("Plan_Expiration_Date", Value); }
  Ref<IHL7CM> GetAuthorization_Information() override { return N<IHL7CM, TMemCM>("Authorization_Information"); }
  void SetAuthorization_Information(const Ref<IHL7CM>& Value) override { CopyCM(Value, GetAuthorization_Information()); }
  std::string GetPlan_Type() override { return T("Plan_Type"); }
  void SetPlan_Type(const std::string& Value) override { T("Plan_Type", Value); }
  int GetName_Of_InsuredCount() override { return RepCount("Name_Of_Insured"); }
  Ref<IHL7XPN> GetName_Of_Insured(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Name_Of_Insured", Index); }
  void SetName_Of_Insured(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetName_Of_Insured(Index)); }
  Ref<IHL7CE> GetInsureds_Relationship_To_Patient() override { return N<IHL7CE, TMemCE>("Insureds_Relationship_To_Patient"); }
  void SetInsureds_Relationship_To_Patient(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetInsureds_Relationship_To_Patient()); }
  std::string GetInsureds_Date_Of_Birth() override { return T("Insureds_Date_Of_Birth"); }
  void SetInsureds_Date_Of_Birth(const std::string& Value) override { T("Insureds_Date_Of_Birth", Value); }
  int GetInsureds_AddressCount() override { return RepCount("Insureds_Address"); }
  Ref<IHL7XAD> GetInsureds_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Insureds_Address", Index); }
  void SetInsureds_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetInsureds_Address(Index)); }
  std::string GetAssignment_Of_Benefits() override { return T("Assignment_Of_Benefits"); }
  void SetAssignment_Of_Benefits(const std::string& Value) override { T("Assignment_Of_Benefits", Value); }
  std::string GetCoordination_Of_Benefits() override { return T("Coordination_Of_Benefits"); }
  void SetCoordination_Of_Benefits(const std::string& Value) override { T("Coordination_Of_Benefits", Value); }
  std::string GetCoord_Of_Ben_Priority() override { return T("Coord_Of_Ben_Priority"); }
  void SetCoord_Of_Ben_Priority(const std::string& Value) override { T("Coord_Of_Ben_Priority", Value); }
  std::string GetNotice_Of_Admission_Flag() override { return T("Notice_Of_Admission_Flag"); }
  void SetNotice_Of_Admission_Flag(const std::string& Value) override { T("Notice_Of_Admission_Flag", Value); }
  std::string GetNotice_Of_Admission_Date() override { return T("Notice_Of_Admission_Date"); }
  void SetNotice_Of_Admission_Date(const std::string& Value) override { T("Notice_Of_Admission_Date", Value); }
  std::string GetReport_Of_Eligibility_Flag() override { return T("Report_Of_Eligibility_Flag"); }
  void SetReport_Of_Eligibility_Flag(const std::string& Value) override { T("Report_Of_Eligibility_Flag", Value); }
  std::string GetReport_Of_Eligibility_Date() override { return T("Report_Of_Eligibility_Date"); }
  void SetReport_Of_Eligibility_Date(const std::string& Value) override { T("Report_Of_Eligibility_Date", Value); }
  std::string GetRelease_Information_Code() override { return T("Release_Information_Code"); }
  void SetRelease_Information_Code(const std::string& Value) override { T("Release_Information_Code", Value); }
  std::string GetPre_Admit_Cert() override { return T("Pre_Admit_Cert"); }
  void SetPre_Admit_Cert(const std::string& Value) override { T("Pre_Admit_Cert", Value); }
  std::string GetVerification_Date_Time() override { return T("Verification_Date_Time"); }
  void SetVerification_Date_Time(const std::string& Value) override { T("Verification_Date_Time", Value); }
  int GetVerification_ByCount() override { return RepCount("Verification_By"); }
  Ref<IHL7XCN> GetVerification_By(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Verification_By", Index); }
  void SetVerification_By(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetVerification_By(Index)); }
  std::string GetType_Of_Agreement_Code() override { return T("Type_Of_Agreement_Code"); }
  void SetType_Of_Agreement_Code(const std::string& Value) override { T("Type_Of_Agreement_Code", Value); }
  std::string GetBilling_Status() override { return T("Billing_Status"); }
  void SetBilling_Status(const std::string& Value) override { T("Billing_Status", Value); }
  std::string GetLifetime_Reserve_Days() override { return T("Lifetime_Reserve_Days"); }
  void SetLifetime_Reserve_Days(const std::string& Value) override { T("Lifetime_Reserve_Days", Value); }
  std::string GetDelay_Before_LR_Day() override { return T("Delay_Before_LR_Day"); }
  void SetDelay_Before_LR_Day(const std::string& Value) override { T("Delay_Before_LR_Day", Value); }
  std::string GetCompany_Plan_Code() override { return T("Company_Plan_Code"); }
  void SetCompany_Plan_Code(const std::string& Value) override { T("Company_Plan_Code", Value); }
  std::string GetPolicy_Number() override { return T("Policy_Number"); }
  void SetPolicy_Number(const std::string& Value) override { T("Policy_Number", Value); }
  Ref<IHl7CP> GetPolicy_Deductible() override { return N<IHl7CP, TMemCP>("Policy_Deductible"); }
  void SetPolicy_Deductible(const Ref<IHl7CP>& Value) override { CopyCP(Value, GetPolicy_Deductible()); }
  Ref<IHl7CP> GetPolicy_Limit_Amount() override { return N<IHl7CP, TMemCP>("Policy_Limit_Amount"); }
  void SetPolicy_Limit_Amount(const Ref<IHl7CP>& Value) override { CopyCP(Value, GetPolicy_Limit_Amount()); }
  std::string GetPolicy_Limit_Days() override { return T("Policy_Limit_Days"); }
  void SetPolicy_Limit_Days(const std::string& Value) override { T("Policy_Limit_Days", Value); }
  Ref<IHl7CP> GetRoom_Rate_Semi_Private() override { return N<IHl7CP, TMemCP>("Room_Rate_Semi_Private"); }
  void SetRoom_Rate_Semi_Private(const Ref<IHl7CP>& Value) override { CopyCP(Value, GetRoom_Rate_Semi_Private()); }
  Ref<IHl7CP> GetRoom_Rate_Private() override { return N<IHl7CP, TMemCP>("Room_Rate_Private"); }
  void SetRoom_Rate_Private(const Ref<IHl7CP>& Value) override { CopyCP(Value, GetRoom_Rate_Private()); }
  Ref<IHL7CE> GetInsureds_Employment_Status() override { return N<IHL7CE, TMemCE>("Insureds_Employment_Status"); }
  void SetInsureds_Employment_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetInsureds_Employment_Status()); }
  std::string GetInsureds_Sex() override { return T("Insureds_Sex"); }
  void SetInsureds_Sex(const std::string& Value) override { T("Insureds_Sex", Value); }
  int GetInsureds_Employers_AddressCount() override { return RepCount("Insureds_Employers_Address"); }
  Ref<IHL7XAD> GetInsureds_Employers_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Insureds_Employers_Address", Index); }
  void SetInsureds_Employers_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetInsureds_Employers_Address(Index)); }
  std::string GetVerification_Status() override { return T("Verification_Status"); }
  void SetVerification_Status(const std::string& Value) override { T("Verification_Status", Value); }
  std::string GetPrior_Insurance_Plan_ID() override { return T("Prior_Insurance_Plan_ID"); }
  void SetPrior_Insurance_Plan_ID(const std::string& Value) override { T("Prior_Insurance_Plan_ID", Value); }
  std::string GetCoverage_Type() override { return T("Coverage_Type"); }
  void SetCoverage_Type(const std::string& Value) override { T("Coverage_Type", Value); }
  std::string GetHandicap() override { return T("Handicap"); }
  void SetHandicap(const std::string& Value) override { T("Handicap", Value); }
  int GetInsureds_ID_NumberCount() override { return RepCount("Insureds_ID_Number"); }
  Ref<IHL7CX> GetInsureds_ID_Number(int Index) override { return RepItem<IHL7CX, TMemCX>("Insureds_ID_Number", Index); }
  void SetInsureds_ID_Number(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetInsureds_ID_Number(Index)); }
  Ref<IHL7CXList> GetInsurance_Company_ID_List() override { return MakeRef<TMemCXList>(this, "Insurance_Company_ID"); }
  Ref<IHL7XADList> GetInsurance_Company_Address_List() override { return MakeRef<TMemXADList>(this, "Insurance_Company_Address"); }
  Ref<IHL7XPNList> GetInsurance_Co_Contact_Person_List() override { return MakeRef<TMemXPNList>(this, "Insurance_Co_Contact_Person"); }
  Ref<IHL7XTNList> GetInsurance_Co_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Insurance_Co_Phone_Number"); }
  Ref<IHL7CXList> GetInsureds_Group_Emp_ID_List() override { return MakeRef<TMemCXList>(this, "Insureds_Group_Emp_ID"); }
  Ref<IHL7XPNList> GetName_Of_Insured_List() override { return MakeRef<TMemXPNList>(this, "Name_Of_Insured"); }
  Ref<IHL7XADList> GetInsureds_Address_List() override { return MakeRef<TMemXADList>(this, "Insureds_Address"); }
  Ref<IHL7XCNList> GetVerification_By_List() override { return MakeRef<TMemXCNList>(this, "Verification_By"); }
  Ref<IHL7XADList> GetInsureds_Employers_Address_List() override { return MakeRef<TMemXADList>(this, "Insureds_Employers_Address"); }
  Ref<IHL7CXList> GetInsureds_ID_Number_List() override { return MakeRef<TMemCXList>(this, "Insureds_ID_Number"); }
  void Fill(const std::string& Seed) override {
    SetSet_ID_IN1(Seed + ".Set_ID_IN1");
    FillBag(GetInsurance_Plan_ID(), Seed + ".Insurance_Plan_ID");
    FillBag(GetInsurance_Company_ID(0), Seed + ".Insurance_Company_ID0");
    FillBag(GetInsurance_Company_ID(1), Seed + ".Insurance_Company_ID1");
    FillBag(GetInsurance_Company_Name(0), Seed + ".Insurance_Company_Name0");
    FillBag(GetInsurance_Company_Name(1), Seed + ".Insurance_Company_Name1");
    FillBag(GetInsurance_Company_Address(0), Seed + ".Insurance_Company_Address0");
    FillBag(GetInsurance_Company_Address(1), Seed + ".Insurance_Company_Address1");
    FillBag(GetInsurance_Co_Contact_Person(0), Seed + ".Insurance_Co_Contact_Person0");
    FillBag(GetInsurance_Co_Contact_Person(1), Seed + ".Insurance_Co_Contact_Person1");
    FillBag(GetInsurance_Co_Phone_Number(0), Seed + ".Insurance_Co_Phone_Number0");
    FillBag(GetInsurance_Co_Phone_Number(1), Seed + ".Insurance_Co_Phone_Number1");
    SetGroup_Number(Seed + ".Group_Number");
    FillBag(GetGroup_Name(0), Seed + ".Group_Name0");
    FillBag(GetGroup_Name(1), Seed + ".Group_Name1");
    FillBag(GetInsureds_Group_Emp_ID(0), Seed + ".Insureds_Group_Emp_ID0");
    FillBag(GetInsureds_Group_Emp_ID(1), Seed + ".Insureds_Group_Emp_ID1");
    FillBag(GetInsureds_Group_Emp_Name(0), Seed + ".Insureds_Group_Emp_Name0");
    FillBag(GetInsureds_Group_Emp_Name(1), Seed + ".Insureds_Group_Emp_Name1");
    SetPlan_Effective_Date(Seed + ".Plan_Effective_Date");
    SetPlan_Expiration_Date(Seed + ".Plan_Expiration_Date");
    FillBag(GetAuthorization_Information(), Seed + ".Authorization_Information");
    SetPlan_Type(Seed + ".Plan_Type");
    FillBag(GetName_Of_Insured(0), Seed + ".Name_Of_Insured0");
    FillBag(GetName_Of_Insured(1), Seed + ".Name_Of_Insured1");
    FillBag(GetInsureds_Relationship_To_Patient(), Seed + ".Insureds_Relationship_To_Patient");
    SetInsureds_Date_Of_Birth(Seed + ".Insureds_Date_Of_Birth");
    FillBag(GetInsureds_Address(0), Seed + ".Insureds_Address0");
    FillBag(GetInsureds_Address(1), Seed + ".Insureds_Address1");
    SetAssignment_Of_Benefits(Seed + ".Assignment_Of_Benefits");
    SetCoordination_Of_Benefits(Seed + ".Coordination_Of_Benefits");
    SetCoord_Of_Ben_Priority(Seed + ".Coord_Of_Ben_Priority");
    SetNotice_Of_Admission_Flag(Seed + ".Notice_Of_Admission_Flag");
    SetNotice_Of_Admission_Date(Seed + ".Notice_Of_Admission_Date");
    SetReport_Of_Eligibility_Flag(Seed + ".Report_Of_Eligibility_Flag");
    SetReport_Of_Eligibility_Date(Seed + ".Report_Of_Eligibility_Date");
    SetRelease_Information_Code(Seed + ".Release_Information_Code");
    SetPre_Admit_Cert(Seed + ".Pre_Admit_Cert");
    SetVerification_Date_Time(Seed + ".Verification_Date_Time");
    FillBag(GetVerification_By(0), Seed + ".Verification_By0");
    FillBag(GetVerification_By(1), Seed + ".Verification_By1");
    SetType_Of_Agreement_Code(Seed + ".Type_Of_Agreement_Code");
    SetBilling_Status(Seed + ".Billing_Status");
    SetLifetime_Reserve_Days(Seed + ".Lifetime_Reserve_Days");
    SetDelay_Before_LR_Day(Seed + ".Delay_Before_LR_Day");
    SetCompany_Plan_Code(Seed + ".Company_Plan_Code");
    SetPolicy_Number(Seed + ".Policy_Number");
    FillBag(GetPolicy_Deductible(), Seed + ".Policy_Deductible");
    FillBag(GetPolicy_Limit_Amount(), Seed + ".Policy_Limit_Amount");
    SetPolicy_Limit_Days(Seed + ".Policy_Limit_Days");
    FillBag(GetRoom_Rate_Semi_Private(), Seed + ".Room_Rate_Semi_Private");
    FillBag(GetRoom_Rate_Private(), Seed + ".Room_Rate_Private");
    FillBag(GetInsureds_Employment_Status(), Seed + ".Insureds_Employment_Status");
    SetInsureds_Sex(Seed + ".Insureds_Sex");
    FillBag(GetInsureds_Employers_Address(0), Seed + ".Insureds_Employers_Address0");
    FillBag(GetInsureds_Employers_Address(1), Seed + ".Insureds_Employers_Address1");
    SetVerification_Status(Seed + ".Verification_Status");
    SetPrior_Insurance_Plan_ID(Seed + ".Prior_Insurance_Plan_ID");
    SetCoverage_Type(Seed + ".Coverage_Type");
    SetHandicap(Seed + ".Handicap");
    FillBag(GetInsureds_ID_Number(0), Seed + ".Insureds_ID_Number0");
    FillBag(GetInsureds_ID_Number(1), Seed + ".Insureds_ID_Number1");
  }
};

class TMemIN2 : public TMemBag, public IIN2 {
 public:
  int GetInsureds_Employee_IDCount() override { return RepCount("Insureds_Employee_ID"); }
  Ref<IHL7CX> GetInsureds_Employee_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Insureds_Employee_ID", Index); }
  void SetInsureds_Employee_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetInsureds_Employee_ID(Index)); }
  Ref<IHL7CXList> GetInsureds_Employee_ID_List() override { return MakeRef<TMemCXList>(this, "Insureds_Employee_ID"); }
  std::string GetInsureds_Social_Security_Number() override { return T("Insureds_Social_Security_Number"); }
  void SetInsureds_Social_Security_Number(const std::string& Value) override { T("Insureds_Social_Security_Number", Value); }
  int GetInsureds_Employers_NameCount() override { return RepCount("Insureds_Employers_Name"); }
  Ref<IHL7XCN> GetInsureds_Employers_Name(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Insureds_Employers_Name", Index); }
  void SetInsureds_Employers_Name(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetInsureds_Employers_Name(Index)); }
  Ref<IHL7XCNList> GetInsureds_Employers_Name_List() override { return MakeRef<TMemXCNList>(this, "Insureds_Employers_Name"); }
  std::string GetEmployer_Information_Data() override { return T("Employer_Information_Data"); }
  void SetEmployer_Information_Data(const std::string& Value) override { T("Employer_Information_Data", Value); }
  int GetMail_Claim_PartyCount() override { return RepTextCount("Mail_Claim_Party"); }
  std::string GetMail_Claim_Party(int Index) override { return RepText("Mail_Claim_Party", Index); }
  void SetMail_Claim_Party(int Index, const std::string& Value) override { SetRepText("Mail_Claim_Party", Index, Value); }
  Ref<IHL7StringList> GetMail_Claim_Party_List() override { return MakeRef<TMemStringList>(this, "Mail_Claim_Party"); }
  std::string GetMedicare_Health_Ins_Card_Number() override { return T("Medicare_Health_Ins_Card_Number"); }
  void SetMedicare_Health_Ins_Card_Number(const std::string& Value) override { T("Medicare_Health_Ins_Card_Number", Value); }
  int GetMedicaid_Case_NameCount() override { return RepCount("Medicaid_Case_Name"); }
  Ref<IHL7XPN> GetMedicaid_Case_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Medicaid_Case_Name", Index); }
  void SetMedicaid_Case_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetMedicaid_Case_Name(Index)); }
  Ref<IHL7XPNList> GetMedicaid_Case_Name_List() override { return MakeRef<TMemXPNList>(this, "Medicaid_Case_Name"); }
  std::string GetMedicaid_Case_Number() override { return T("Medicaid_Case_Number"); }
  void SetMedicaid_Case_Number(const std::string& Value) override { T("Medicaid_Case_Number", Value); }
  int GetMilitary_Sponsor_NameCount() override { return RepCount("Military_Sponsor_Name"); }
  Ref<IHL7XPN> GetMilitary_Sponsor_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Military_Sponsor_Name", Index); }
  void SetMilitary_Sponsor_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetMilitary_Sponsor_Name(Index)); }
  Ref<IHL7XPNList> GetMilitary_Sponsor_Name_List() override { return MakeRef<TMemXPNList>(this, "Military_Sponsor_Name"); }
  std::string GetMilitary_ID_Number() override { return T("Military_ID_Number"); }
  void SetMilitary_ID_Number(const std::string& Value) override { T("Military_ID_Number", Value); }
  Ref<IHL7CE> GetDependent_Of_Military_Recipient() override { return N<IHL7CE, TMemCE>("Dependent_Of_Military_Recipient"); }
  void SetDependent_Of_Military_Recipient(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDependent_Of_Military_Recipient()); }
  std::string GetMilitary_Organization() override { return T("Military_Organization"); }
  void SetMilitary_Organization(const std::string& Value) override { T("Military_Organization", Value); }
  std::string GetMilitary_Station() override { return T("Military_Station"); }
  void SetMilitary_Station(const std::string& Value) override { T("Military_Station", Value); }
  std::string GetMilitary_Service() override { return T("Military_Service"); }
  void SetMilitary_Service(const std::string& Value) override { T("Military_Service", Value); }
  std::string GetMilitary_Rank_Grade() override { return T("Military_Rank_Grade"); }
  void SetMilitary_Rank_Grade(const std::string& Value) override { T("Military_Rank_Grade", Value); }
  std::string GetMilitary_Status() override { return T("Military_Status"); }
  void SetMilitary_Status(const std::string& Value) override { T("Military_Status", Value); }
  std::string GetMilitary_Retire_Date() override { return T("Military_Retire_Date"); }
  void SetMilitary_Retire_Date(const std::string& Value) override { T("Military_Retire_Date", Value); }
  std::string GetMilitary_Non_Avail_Cert_On_File() override { return T("Military_Non_Avail_Cert_On_File"); }
  void SetMilitary_Non_Avail_Cert_On_File(const std::string& Value) override { T("Military_Non_Avail_Cert_On_File", Value); }
  std::string GetBaby_Coverage() override { return T("Baby_Coverage"); }
  void SetBaby_Coverage(const std::string& Value) override { T("Baby_Coverage", Value); }
  std::string GetCombine_Baby_Bill() override { return T("Combine_Baby_Bill"); }
  void SetCombine_Baby_Bill(const std::string& Value) override { T("Combine_Baby_Bill", Value); }
  std::string GetBlood_Deductible() override { return T("Blood_Deductible"); }
  void SetBlood_Deductible(const std::string& Value) override { T("Blood_Deductible", Value); }
  int GetSpecial_Coverage_Approval_NameCount() override { return RepCount("Special_Coverage_Approval_Name"); }
  Ref<IHL7XPN> GetSpecial_Coverage_Approval_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Special_Coverage_Approval_Name", Index); }
  void SetSpecial_Coverage_Approval_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetSpecial_Coverage_Approval_Name(Index)); }
  Ref<IHL7XPNList> GetSpecial_Coverage_Approval_Name_List() override { return MakeRef<TMemXPNList>(this, "Special_Coverage_Approval_Name"); }
  std::string GetSpecial_Coverage_Approval_Title() override { return T("Special_Coverage_Approval_Title"); }
  void SetSpecial_Coverage_Approval_Title(const std::string& Value) override { T("Special_Coverage_Approval_Title", Value); }
  int GetNon_Covered_Insurance_CodeCount() override { return RepTextCount("Non_Covered_Insurance_Code"); }
  std::string GetNon_Covered_Insurance_Code(int Index) override { return RepText("Non_Covered_Insurance_Code", Index); }
  void SetNon_Covered_Insurance_Code(int Index, const std::string& Value) override { SetRepText("Non_Covered_Insurance_Code", Index, Value); }
  Ref<IHL7StringList> GetNon_Covered_Insurance_Code_List() override { return MakeRef<TMemStringList>(this, "Non_Covered_Insurance_Code"); }
  int GetPayor_IDCount() override { return RepCount("Payor_ID"); }
  Ref<IHL7CX> GetPayor_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Payor_ID", Index); }
  void SetPayor_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetPayor_ID(Index)); }
  Ref<IHL7CXList> GetPayor_ID_List() override { return MakeRef<TMemCXList>(this, "Payor_ID"); }
  int GetPayor_Subscriber_IDCount() override { return RepCount("Payor_Subscriber_ID"); }
  Ref<IHL7CX> GetPayor_Subscriber_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Payor_Subscriber_ID", Index); }
  void SetPayor_Subscriber_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetPayor_Subscriber_ID(Index)); }
  Ref<IHL7CXList> GetPayor_Subscriber_ID_List() override { return MakeRef<TMemCXList>(this, "Payor_Subscriber_ID"); }
  std::string GetEligibility_Source() override { return T("Eligibility_Source"); }
  void SetEligibility_Source(const std::string& Value) override { T("Eligibility_Source", Value); }
  int GetRoom_Coverage_Type_AmountCount() override { return RepCount("Room_Coverage_Type_Amount"); }
  Ref<IHL7CM> GetRoom_Coverage_Type_Amount(int Index) override { return RepItem<IHL7CM, TMemCM>("Room_Coverage_Type_Amount", Index); }
  void SetRoom_Coverage_Type_Amount(int Index, const Ref<IHL7CM>& Value) override { CopyCM(Value, GetRoom_Coverage_Type_Amount(Index)); }
  int GetPolicy_Type_AmountCount() override { return RepCount("Policy_Type_Amount"); }
  Ref<IHL7CM> GetPolicy_Type_Amount(int Index) override { return RepItem<IHL7CM, TMemCM>("Policy_Type_Amount", Index); }
  void SetPolicy_Type_Amount(int Index, const Ref<IHL7CM>& Value) override { CopyCM(Value, GetPolicy_Type_Amount(Index)); }
  Ref<IHL7CM> GetDaily_Deductible() override { return N<IHL7CM, TMemCM>("Daily_Deductible"); }
  void SetDaily_Deductible(const Ref<IHL7CM>& Value) override { CopyCM(Value, GetDaily_Deductible()); }
  std::string GetLiving_Dependency() override { return T("Living_Dependency"); }
  void SetLiving_Dependency(const std::string& Value) override { T("Living_Dependency", Value); }
  int GetAmbulatory_StatusCount() override { return RepTextCount("Ambulatory_Status"); }
  std::string GetAmbulatory_Status(int Index) override { return RepText("Ambulatory_Status", Index); }
  void SetAmbulatory_Status(int Index, const std::string& Value) override { SetRepText("Ambulatory_Status", Index, Value); }
  Ref<IHL7StringList> GetAmbulatory_Status_List() override { return MakeRef<TMemStringList>(this, "Ambulatory_Status"); }
  int GetCitizenshipCount() override { return RepCount("Citizenship"); }
  Ref<IHL7CE> GetCitizenship(int Index) override { return RepItem<IHL7CE, TMemCE>("Citizenship", Index); }
  void SetCitizenship(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCitizenship(Index)); }
  Ref<IHL7CEList> GetCitizenship_List() override { return MakeRef<TMemCEList>(this, "Citizenship"); }
  Ref<IHL7CE> GetPrimary_Language() override { return N<IHL7CE, TMemCE>("Primary_Language"); }
  void SetPrimary_Language(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPrimary_Language()); }
  std::string GetLiving_Arrangement() override { return T("Living_Arrangement"); }
  void SetLiving_Arrangement(const std::string& Value) override { T("Living_Arrangement", Value); }
  Ref<IHL7CE> GetPublicity_Code() override { return N<IHL7CE, TMemCE>("Publicity_Code"); }
  void SetPublicity_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPublicity_Code()); }
  std::string GetProtection_Indicator() override { return T("Protection_Indicator"); }
  void SetProtection_Indicator(const std::string& Value) override { T("Protection_Indicator", Value); }
  std::string GetStudent_Indicator() override { return T("Student_Indicator"); }
  void SetStudent_Indicator(const std::string& Value) override { T("Student_Indicator", Value); }
  Ref<IHL7CE> GetReligion() override { return N<IHL7CE, TMemCE>("Religion"); }
  void SetReligion(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReligion()); }
  int GetMothers_Maiden_NameCount() override { return RepCount("Mothers_Maiden_Name"); }
  Ref<IHL7XPN> GetMothers_Maiden_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Mothers_Maiden_Name", Index); }
  void SetMothers_Maiden_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetMothers_Maiden_Name(Index)); }
  Ref<IHL7XPNList> GetMothers_Maiden_Name_List() override { return MakeRef<TMemXPNList>(this, "Mothers_Maiden_Name"); }
  Ref<IHL7CE> GetNationality() override { return N<IHL7CE, TMemCE>("Nationality"); }
  void SetNationality(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetNationality()); }
  int GetEthnic_GroupCount() override { return RepCount("Ethnic_Group"); }
  Ref<IHL7CE> GetEthnic_Group(int Index) override { return RepItem<IHL7CE, TMemCE>("Ethnic_Group", Index); }
  void SetEthnic_Group(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEthnic_Group(Index)); }
  Ref<IHL7CEList> GetEthnic_Group_List() override { return MakeRef<TMemCEList>(this, "Ethnic_Group"); }
  int GetMarital_StatusCount() override { return RepCount("Marital_Status"); }
  Ref<IHL7CE> GetMarital_Status(int Index) override { return RepItem<IHL7CE, TMemCE>("Marital_Status", Index); }
  void SetMarital_Status(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetMarital_Status(Index)); }
  Ref<IHL7CEList> GetMarital_Status_List() override { return MakeRef<TMemCEList>(this, "Marital_Status"); }
  std::string GetInsureds_Employment_Start_Date() override { return T("Insureds_Employment_Start_Date"); }
  void SetInsureds_Employment_Start_Date(const std::string& Value) override { T("Insureds_Employment_Start_Date", Value); }
  std::string GetEmployment_Stop_Date() override { return T("Employment_Stop_Date"); }
  void SetEmployment_Stop_Date(const std::string& Value) override { T("Employment_Stop_Date", Value); }
  std::string GetJob_Title() override { return T("Job_Title"); }
  void SetJob_Title(const std::string& Value) override { T("Job_Title", Value); }
  Ref<IHL7JCC> GetJob_Code_Class() override { return N<IHL7JCC, TMemJCC>("Job_Code_Class"); }
  void SetJob_Code_Class(const Ref<IHL7JCC>& Value) override { CopyJCC(Value, GetJob_Code_Class()); }
  std::string GetJob_Status() override { return T("Job_Status"); }
  void SetJob_Status(const std::string& Value) override { T("Job_Status", Value); }
  int GetEmployer_Contact_Person_NameCount() override { return RepCount("Employer_Contact_Person_Name"); }
  Ref<IHL7XPN> GetEmployer_Contact_Person_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Employer_Contact_Person_Name", Index); }
  void SetEmployer_Contact_Person_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetEmployer_Contact_Person_Name(Index)); }
  Ref<IHL7XPNList> GetEmployer_Contact_Person_Name_List() override { return MakeRef<TMemXPNList>(this, "Employer_Contact_Person_Name"); }
  int GetEmployer_Contact_Person_Phone_NumberCount() override { return RepCount("Employer_Contact_Person_Phone_Number"); }
  Ref<IHL7XTN> GetEmployer_Contact_Person_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Employer_Contact_Person_Phone_Number", Index); }
  void SetEmployer_Contact_Person_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetEmployer_Contact_Person_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetEmployer_Contact_Person_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Employer_Contact_Person_Phone_Number"); }
  std::string GetEmployer_Contact_Reason() override { return T("Employer_Contact_Reason"); }
  void SetEmployer_Contact_Reason(const std::string& Value) override { T("Employer_Contact_Reason", Value); }
  int GetInsureds_Contact_Persons_NameCount() override { return RepCount("Insureds_Contact_Persons_Name"); }
  Ref<IHL7XPN> GetInsureds_Contact_Persons_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Insureds_Contact_Persons_Name", Index); }
  void SetInsureds_Contact_Persons_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetInsureds_Contact_Persons_Name(Index)); }
  Ref<IHL7XPNList> GetInsureds_Contact_Persons_Name_List() override { return MakeRef<TMemXPNList>(this, "Insureds_Contact_Persons_Name"); }
  int GetInsureds_Contact_Person_Phone_NumberCount() override { return RepCount("Insureds_Contact_Person_Phone_Number"); }
  Ref<IHL7XTN> GetInsureds_Contact_Person_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Insureds_Contact_Person_Phone_Number", Index); }
  void SetInsureds_Contact_Person_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetInsureds_Contact_Person_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetInsureds_Contact_Person_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Insureds_Contact_Person_Phone_Number"); }
  int GetInsureds_Contact_Person_ReasonCount() override { return RepTextCount("Insureds_Contact_Person_Reason"); }
  std::string GetInsureds_Contact_Person_Reason(int Index) override { return RepText("Insureds_Contact_Person_Reason", Index); }
  void SetInsureds_Contact_Person_Reason(int Index, const std::string& Value) override { SetRepText("Insureds_Contact_Person_Reason", Index, Value); }
  Ref<IHL7StringList> GetInsureds_Contact_Person_Reason_List() override { return MakeRef<TMemStringList>(this, "Insureds_Contact_Person_Reason"); }
  std::string GetRelationship_To_The_Patient_Start_Date() override { return T("Relationship_To_The_Patient_Start_Date"); }
  void SetRelationship_To_The_Patient_Start_Date(const std::string& Value) override { T("Relationship_To_The_Patient_Start_Date", Value); }
  int GetRelationship_To_The_Patient_Stop_DateCount() override { return RepTextCount("Relationship_To_The_Patient_Stop_Date"); }
  std::string GetRelationship_To_The_Patient_Stop_Date(int Index) override { return RepText("Relationship_To_The_Patient_Stop_Date", Index); }
  void SetRelationship_To_The_Patient_Stop_Date(int Index, const std::string& Value) override { SetRepText("Relationship_To_The_Patient_Stop_Date", Index, Value); }
  Ref<IHL7StringList> GetRelationship_To_The_Patient_Stop_Date_List() override { return MakeRef<TMemStringList>(this, "Relationship_To_The_Patient_Stop_Date"); }
  std::string GetInsurance_Co_Contact_Reason() override { return T("Insurance_Co_Contact_Reason"); }
  void SetInsurance_Co_Contact_Reason(const std::string& Value) override { T("Insurance_Co_Contact_Reason", Value); }
  Ref<IHL7XTN> GetInsurance_Co_Contact_Phone_Number() override { return N<IHL7XTN, TMemXTN>("Insurance_Co_Contact_Phone_Number"); }
  void SetInsurance_Co_Contact_Phone_Number(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetInsurance_Co_Contact_Phone_Number()); }
  std::string GetPolicy_Scope() override { return T("Policy_Scope"); }
  void SetPolicy_Scope(const std::string& Value) override { T("Policy_Scope", Value); }
  std::string GetPolicy_Source() override { return T("Policy_Source"); }
  void SetPolicy_Source(const std::string& Value) override { T("Policy_Source", Value); }
  Ref<IHL7CX> GetPatient_Member_Number() override { return N<IHL7CX, TMemCX>("Patient_Member_Number"); }
  void SetPatient_Member_Number(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetPatient_Member_Number()); }
  Ref<IHL7CE> GetGuarantors_Relationship_To_Insured() override { return N<IHL7CE, TMemCE>("Guarantors_Relationship_To_Insured"); }
  void SetGuarantors_Relationship_To_Insured(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGuarantors_Relationship_To_Insured()); }
  int GetInsureds_Phone_Number_HomeCount() override { return RepCount("Insureds_Phone_Number_Home"); }
  Ref<IHL7XTN> GetInsureds_Phone_Number_Home(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Insureds_Phone_Number_Home", Index); }
  void SetInsureds_Phone_Number_Home(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetInsureds_Phone_Number_Home(Index)); }
  Ref<IHL7XTNList> GetInsureds_Phone_Number_Home_List() override { return MakeRef<TMemXTNList>(this, "Insureds_Phone_Number_Home"); }
  int GetInsureds_Employer_Phone_NumberCount() override { return RepCount("Insureds_Employer_Phone_Number"); }
  Ref<IHL7XTN> GetInsureds_Employer_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Insureds_Employer_Phone_Number", Index); }
  void SetInsureds_Employer_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetInsureds_Employer_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetInsureds_Employer_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Insureds_Employer_Phone_Number"); }
  Ref<IHL7CE> GetMilitary_Handicapped_Program() override { return N<IHL7CE, TMemCE>("Military_Handicapped_Program"); }
  void SetMilitary_Handicapped_Program(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetMilitary_Handicapped_Program()); }
  std::string GetSuspend_Flag() override { return T("Suspend_Flag"); }
  void SetSuspend_Flag(const std::string& Value) override { T("Suspend_Flag", Value); }
  std::string GetCopay_Limit_Flag() override { return T("Copay_Limit_Flag"); }
  void SetCopay_Limit_Flag(const std::string& Value) override { T("Copay_Limit_Flag", Value); }
  std::string GetStoploss_Limit_Flag() override { return T("Stoploss_Limit_Flag"); }
  void SetStoploss_Limit_Flag(const std::string& Value) override { T("Stoploss_Limit_Flag", Value); }
  int GetInsured_Organization_Name_And_IDCount() override { return RepCount("Insured_Organization_Name_And_ID"); }
  Ref<IHL7XON> GetInsured_Organization_Name_And_ID(int Index) override { return RepItem<IHL7XON, TMemXON>("Insured_Organization_Name_And_ID", Index); }
  void SetInsured_Organization_Name_And_ID(int Index, const Ref<IHL7XON>& Value) override { CopyXON(Value, GetInsured_Organization_Name_And_ID(Index)); }
  int GetInsured_Employer_Organization_Name_And_IDCount() override { return RepCount("Insured_Employer_Organization_Name_And_ID"); }
  Ref<IHL7XON> GetInsured_Employer_Organization_Name_And_ID(int Index) override { return RepItem<IHL7XON, TMemXON>("Insured_Employer_Organization_Name_And_ID", Index); }
  void SetInsured_Employer_Organization_Name_And_ID(int Index, const Ref<IHL7XON>& Value) override { CopyXON(Value, GetInsured_Employer_Organization_Name_And_ID(Index)); }
  int GetRaceCount() override { return RepCount("Race"); }
  Ref<IHL7CE> GetRace(int Index) override { return RepItem<IHL7CE, TMemCE>("Race", Index); }
  void SetRace(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRace(Index)); }
  Ref<IHL7CEList> GetRace_List() override { return MakeRef<TMemCEList>(this, "Race"); }
  Ref<IHL7CE> GetHCFA_Patients_Relationship_To_Insured() override { return N<IHL7CE, TMemCE>("HCFA_Patients_Relationship_To_Insured"); }
  void SetHCFA_Patients_Relationship_To_Insured(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetHCFA_Patients_Relationship_To_Insured()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetInsureds_Employee_ID(0), Seed + ".Insureds_Employee_ID0");
    FillBag(GetInsureds_Employee_ID(1), Seed + ".Insureds_Employee_ID1");
    SetInsureds_Social_Security_Number(Seed + ".Insureds_Social_Security_Number");
    FillBag(GetInsureds_Employers_Name(0), Seed + ".Insureds_Employers_Name0");
    FillBag(GetInsureds_Employers_Name(1), Seed + ".Insureds_Employers_Name1");
    SetEmployer_Information_Data(Seed + ".Employer_Information_Data");
    SetMail_Claim_Party(0, Seed + ".Mail_Claim_Party0");
    SetMail_Claim_Party(1, Seed + ".Mail_Claim_Party1");
    SetMedicare_Health_Ins_Card_Number(Seed + ".Medicare_Health_Ins_Card_Number");
    FillBag(GetMedicaid_Case_Name(0), Seed + ".Medicaid_Case_Name0");
    FillBag(GetMedicaid_Case_Name(1), Seed + ".Medicaid_Case_Name1");
    SetMedicaid_Case_Number(Seed + ".Medicaid_Case_Number");
    FillBag(GetMilitary_Sponsor_Name(0), Seed + ".Military_Sponsor_Name0");
    FillBag(GetMilitary_Sponsor_Name(1), Seed + ".Military_Sponsor_Name1");
    SetMilitary_ID_Number(Seed + ".Military_ID_Number");
    FillBag(GetDependent_Of_Military_Recipient(), Seed + ".Dependent_Of_Military_Recipient");
    SetMilitary_Organization(Seed + ".Military_Organization");
    SetMilitary_Station(Seed + ".Military_Station");
    SetMilitary_Service(Seed + ".Military_Service");
    SetMilitary_Rank_Grade(Seed + ".Military_Rank_Grade");
    SetMilitary_Status(Seed + ".Military_Status");
    SetMilitary_Retire_Date(Seed + ".Military_Retire_Date");
    SetMilitary_Non_Avail_Cert_On_File(Seed + ".Military_Non_Avail_Cert_On_File");
    SetBaby_Coverage(Seed + ".Baby_Coverage");
    SetCombine_Baby_Bill(Seed + ".Combine_Baby_Bill");
    SetBlood_Deductible(Seed + ".Blood_Deductible");
    FillBag(GetSpecial_Coverage_Approval_Name(0), Seed + ".Special_Coverage_Approval_Name0");
    FillBag(GetSpecial_Coverage_Approval_Name(1), Seed + ".Special_Coverage_Approval_Name1");
    SetSpecial_Coverage_Approval_Title(Seed + ".Special_Coverage_Approval_Title");
    SetNon_Covered_Insurance_Code(0, Seed + ".Non_Covered_Insurance_Code0");
    SetNon_Covered_Insurance_Code(1, Seed + ".Non_Covered_Insurance_Code1");
    FillBag(GetPayor_ID(0), Seed + ".Payor_ID0");
    FillBag(GetPayor_ID(1), Seed + ".Payor_ID1");
    FillBag(GetPayor_Subscriber_ID(0), Seed + ".Payor_Subscriber_ID0");
    FillBag(GetPayor_Subscriber_ID(1), Seed + ".Payor_Subscriber_ID1");
    SetEligibility_Source(Seed + ".Eligibility_Source");
    FillBag(GetRoom_Coverage_Type_Amount(0), Seed + ".Room_Coverage_Type_Amount0");
    FillBag(GetRoom_Coverage_Type_Amount(1), Seed + ".Room_Coverage_Type_Amount1");
    FillBag(GetPolicy_Type_Amount(0), Seed + ".Policy_Type_Amount0");
    FillBag(GetPolicy_Type_Amount(1), Seed + ".Policy_Type_Amount1");
    FillBag(GetDaily_Deductible(), Seed + ".Daily_Deductible");
    SetLiving_Dependency(Seed + ".Living_Dependency");
    SetAmbulatory_Status(0, Seed + ".Ambulatory_Status0");
    SetAmbulatory_Status(1, Seed + ".Ambulatory_Status1");
    FillBag(GetCitizenship(0), Seed + ".Citizenship0");
    FillBag(GetCitizenship(1), Seed + ".Citizenship1");
    FillBag(GetPrimary_Language(), Seed + ".Primary_Language");
    SetLiving_Arrangement(Seed + ".Living_Arrangement");
    FillBag(GetPublicity_Code(), Seed + ".Publicity_Code");
    SetProtection_Indicator(Seed + ".Protection_Indicator");
    SetStudent_Indicator(Seed + ".Student_Indicator");
    FillBag(GetReligion(), Seed + ".Religion");
    FillBag(GetMothers_Maiden_Name(0), Seed + ".Mothers_Maiden_Name0");
    FillBag(GetMothers_Maiden_Name(1), Seed + ".Mothers_Maiden_Name1");
    FillBag(GetNationality(), Seed + ".Nationality");
    FillBag(GetEthnic_Group(0), Seed + ".Ethnic_Group0");
    FillBag(GetEthnic_Group(1), Seed + ".Ethnic_Group1");
    FillBag(GetMarital_Status(0), Seed + ".Marital_Status0");
    FillBag(GetMarital_Status(1), Seed + ".Marital_Status1");
    SetInsureds_Employment_Start_Date(Seed + ".Insureds_Employment_Start_Date");
    SetEmployment_Stop_Date(Seed + ".Employment_Stop_Date");
    SetJob_Title(Seed + ".Job_Title");
    FillBag(GetJob_Code_Class(), Seed + ".Job_Code_Class");
    SetJob_Status(Seed + ".Job_Status");
    FillBag(GetEmployer_Contact_Person_Name(0), Seed + ".Employer_Contact_Person_Name0");
    FillBag(GetEmployer_Contact_Person_Name(1), Seed + ".Employer_Contact_Person_Name1");
    FillBag(GetEmployer_Contact_Person_Phone_Number(0), Seed + ".Employer_Contact_Person_Phone_Number0");
    FillBag(GetEmployer_Contact_Person_Phone_Number(1), Seed + ".Employer_Contact_Person_Phone_Number1");
    SetEmployer_Contact_Reason(Seed + ".Employer_Contact_Reason");
    FillBag(GetInsureds_Contact_Persons_Name(0), Seed + ".Insureds_Contact_Persons_Name0");
    FillBag(GetInsureds_Contact_Persons_Name(1), Seed + ".Insureds_Contact_Persons_Name1");
    FillBag(GetInsureds_Contact_Person_Phone_Number(0), Seed + ".Insureds_Contact_Person_Phone_Number0");
    FillBag(GetInsureds_Contact_Person_Phone_Number(1), Seed + ".Insureds_Contact_Person_Phone_Number1");
    SetInsureds_Contact_Person_Reason(0, Seed + ".Insureds_Contact_Person_Reason0");
    SetInsureds_Contact_Person_Reason(1, Seed + ".Insureds_Contact_Person_Reason1");
    SetRelationship_To_The_Patient_Start_Date(Seed + ".Relationship_To_The_Patient_Start_Date");
    SetRelationship_To_The_Patient_Stop_Date(0, Seed + ".Relationship_To_The_Patient_Stop_Date0");
    SetRelationship_To_The_Patient_Stop_Date(1, Seed + ".Relationship_To_The_Patient_Stop_Date1");
    SetInsurance_Co_Contact_Reason(Seed + ".Insurance_Co_Contact_Reason");
    FillBag(GetInsurance_Co_Contact_Phone_Number(), Seed + ".Insurance_Co_Contact_Phone_Number");
    SetPolicy_Scope(Seed + ".Policy_Scope");
    SetPolicy_Source(Seed + ".Policy_Source");
    FillBag(GetPatient_Member_Number(), Seed + ".Patient_Member_Number");
    FillBag(GetGuarantors_Relationship_To_Insured(), Seed + ".Guarantors_Relationship_To_Insured");
    FillBag(GetInsureds_Phone_Number_Home(0), Seed + ".Insureds_Phone_Number_Home0");
    FillBag(GetInsureds_Phone_Number_Home(1), Seed + ".Insureds_Phone_Number_Home1");
    FillBag(GetInsureds_Employer_Phone_Number(0), Seed + ".Insureds_Employer_Phone_Number0");
    FillBag(GetInsureds_Employer_Phone_Number(1), Seed + ".Insureds_Employer_Phone_Number1");
    FillBag(GetMilitary_Handicapped_Program(), Seed + ".Military_Handicapped_Program");
    SetSuspend_Flag(Seed + ".Suspend_Flag");
    SetCopay_Limit_Flag(Seed + ".Copay_Limit_Flag");
    SetStoploss_Limit_Flag(Seed + ".Stoploss_Limit_Flag");
    FillBag(GetInsured_Organization_Name_And_ID(0), Seed + ".Insured_Organization_Name_And_ID0");
    FillBag(GetInsured_Organization_Name_And_ID(1), Seed + ".Insured_Organization_Name_And_ID1");
    FillBag(GetInsured_Employer_Organization_Name_And_ID(0), Seed + ".Insured_Employer_Organization_Name_And_ID0");
    FillBag(GetInsured_Employer_Organization_Name_And_ID(1), Seed + ".Insured_Employer_Organization_Name_And_ID1");
    FillBag(GetRace(0), Seed + ".Race0");
    FillBag(GetRace(1), Seed + ".Race1");
    FillBag(GetHCFA_Patients_Relationship_To_Insured(), Seed + ".HCFA_Patients_Relationship_To_Insured");
  }
};

class TMemIN3 : public TMemBag, public IIN3 {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  Ref<IHL7CX> GetCertification_Number() override { return N<IHL7CX, TMemCX>("Certification_Number"); }
  void SetCertification_Number(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetCertification_Number()); }
  int GetCertified_ByCount() override { return RepCount("Certified_By"); }
  Ref<IHL7XCN> GetCertified_By(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Certified_By", Index); }
  void SetCertified_By(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetCertified_By(Index)); }
  Ref<IHL7XCNList> GetCertified_By_List() override { return MakeRef<TMemXCNList>(this, "Certified_By"); }
  std::string GetCertification_Required() override { return T("Certification_Required"); }
  void SetCertification_Required(const std::string& Value) override { T("Certification_Required", Value); }
  Ref<IHL7CM> GetPenalty() override { return N<IHL7CM, TMemCM>("Penalty"); }
  void SetPenalty(const Ref<IHL7CM>& Value) override { CopyCM(Value, GetPenalty()); }
  std::string GetCertification_Date_Time() override { return T("Certification_Date_Time"); }
  void SetCertification_Date_Time(const std::string& Value) override { T("Certification_Date_Time", Value); }
  std::string GetCertification_Modify_Date_Time() override { return T("Certification_Modify_Date_Time"); }
  void SetCertification_Modify_Date_Time(const std::string& Value) override { T("Certification_Modify_Date_Time", Value); }
  int GetOperatorCount() override { return RepCount("Operator"); }
  Ref<IHL7XCN> GetOperator(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Operator", Index); }
  void SetOperator(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOperator(Index)); }
  Ref<IHL7XCNList> GetOperator_List() override { return MakeRef<TMemXCNList>(this, "Operator"); }
  std::string GetCertification_Begin_Date() override { return T("Certification_Begin_Date"); }
  void SetCertification_Begin_Date(const std::string& Value) override { T("Certification_Begin_Date", Value); }
  std::string GetCertification_End_Date() override { return T("Certification_End_Date"); }
  void SetCertification_End_Date(const std::string& Value) override { T("Certification_End_Date", Value); }
  Ref<IHL7CM> GetDays() override { return N<IHL7CM, TMemCM>("Days"); }
  void SetDays(const Ref<IHL7CM>& Value) override { CopyCM(Value, GetDays()); }
  Ref<IHL7CE> GetNon_Concur_Code_Description() override { return N<IHL7CE, TMemCE>("Non_Concur_Code_Description"); }
  void SetNon_Concur_Code_Description(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetNon_Concur_Code_Description()); }
  std::string GetNon_Concur_Effective_Date_Time() override { return T("Non_Concur_Effective_Date_Time"); }
  void SetNon_Concur_Effective_Date_Time(const std::string& Value) override { T("Non_Concur_Effective_Date_Time", Value); }
  int GetPhysician_ReviewerCount() override { return RepCount("Physician_Reviewer"); }
  Ref<IHL7XCN> GetPhysician_Reviewer(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Physician_Reviewer", Index); }
  void SetPhysician_Reviewer(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetPhysician_Reviewer(Index)); }
  Ref<IHL7XCNList> GetPhysician_Reviewer_List() override { return MakeRef<TMemXCNList>(this, "Physician_Reviewer"); }
  std::string GetCertification_Contact() override { return T("Certification_Contact"); }
  void SetCertification_Contact(const std::string& Value) override { T("Certification_Contact", Value); }
  int GetCertification_Contact_Phone_NumberCount() override { return RepCount("Certification_Contact_Phone_Number"); }
  Ref<IHL7XTN> GetCertification_Contact_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Certification_Contact_Phone_Number", Index); }
  void SetCertification_Contact_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetCertification_Contact_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetCertification_Contact_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Certification_Contact_Phone_Number"); }
  Ref<IHL7CE> GetAppeal_Reason() override { return N<IHL7CE, TMemCE>("Appeal_Reason"); }
  void SetAppeal_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppeal_Reason()); }
  Ref<IHL7CE> GetCertification_Agency() override { return N<IHL7CE, TMemCE>("Certification_Agency"); }
  void SetCertification_Agency(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCertification_Agency()); }
  int GetCertification_Agency_Phone_NumberCount() override { return RepCount("Certification_Agency_Phone_Number"); }
  Ref<IHL7XTN> GetCertification_Agency_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Certification_Agency_Phone_Number", Index); }
  void SetCertification_Agency_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetCertification_Agency_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetCertification_Agency_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Certification_Agency_Phone_Number"); }
  int GetPre_Certification_Req_WindowCount() override { return RepCount("Pre_Certification_Req_Window"); }
  Ref<IHL7CM> GetPre_Certification_Req_Window(int Index) override { return RepItem<IHL7CM, TMemCM>("Pre_Certification_Req_Window", Index); }
  void SetPre_Certification_Req_Window(int Index, const Ref<IHL7CM>& Value) override { CopyCM(Value, GetPre_Certification_Req_Window(Index)); }
  std::string GetCase_Manager() override { return T("Case_Manager"); }
  void SetCase_Manager(const std::string& Value) override { T("Case_Manager", Value); }
  std::string GetSecond_Opinion_Date() override { return T("Second_Opinion_Date"); }
  void SetSecond_Opinion_Date(const std::string& Value) override { T("Second_Opinion_Date", Value); }
  std::string GetSecond_Opinion_Status() override { return T("Second_Opinion_Status"); }
  void SetSecond_Opinion_Status(const std::string& Value) override { T("Second_Opinion_Status", Value); }
  int GetSecond_Opinion_Documentation_ReceivedCount() override { return RepTextCount("Second_Opinion_Documentation_Received"); }
  std::string GetSecond_Opinion_Documentation_Received(int Index) override { return RepText("Second_Opinion_Documentation_Received", Index); }
  void SetSecond_Opinion_Documentation_Received(int Index, const std::string& Value) override { SetRepText("Second_Opinion_Documentation_Received", Index, Value); }
  Ref<IHL7StringList> GetSecond_Opinion_Documentation_Received_List() override { return MakeRef<TMemStringList>(this, "Second_Opinion_Documentation_Received"); }
  int GetSecond_Opinion_PhysicianCount() override { return RepCount("Second_Opinion_Physician"); }
  Ref<IHL7XCN> GetSecond_Opinion_Physician(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Second_Opinion_Physician", Index); }
  void SetSecond_Opinion_Physician(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetSecond_Opinion_Physician(Index)); }
  Ref<IHL7XCNList> GetSecond_Opinion_Physician_List() override { return MakeRef<TMemXCNList>(this, "Second_Opinion_Physician"); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    FillBag(GetCertification_Number(), Seed + ".Certification_Number");
    FillBag(GetCertified_By(0), Seed + ".Certified_By0");
    FillBag(GetCertified_By(1), Seed + ".Certified_By1");
    SetCertification_Required(Seed + ".Certification_Required");
    FillBag(GetPenalty(), Seed + ".Penalty");
    SetCertification_Date_Time(Seed + ".Certification_Date_Time");
    SetCertification_Modify_Date_Time(Seed + ".Certification_Modify_Date_Time");
    FillBag(GetOperator(0), Seed + ".Operator0");
    FillBag(GetOperator(1), Seed + ".Operator1");
    SetCertification_Begin_Date(Seed + ".Certification_Begin_Date");
    SetCertification_End_Date(Seed + ".Certification_End_Date");
    FillBag(GetDays(), Seed + ".Days");
    FillBag(GetNon_Concur_Code_Description(), Seed + ".Non_Concur_Code_Description");
    SetNon_Concur_Effective_Date_Time(Seed + ".Non_Concur_Effective_Date_Time");
    FillBag(GetPhysician_Reviewer(0), Seed + ".Physician_Reviewer0");
    FillBag(GetPhysician_Reviewer(1), Seed + ".Physician_Reviewer1");
    SetCertification_Contact(Seed + ".Certification_Contact");
    FillBag(GetCertification_Contact_Phone_Number(0), Seed + ".Certification_Contact_Phone_Number0");
    FillBag(GetCertification_Contact_Phone_Number(1), Seed + ".Certification_Contact_Phone_Number1");
    FillBag(GetAppeal_Reason(), Seed + ".Appeal_Reason");
    FillBag(GetCertification_Agency(), Seed + ".Certification_Agency");
    FillBag(GetCertification_Agency_Phone_Number(0), Seed + ".Certification_Agency_Phone_Number0");
    FillBag(GetCertification_Agency_Phone_Number(1), Seed + ".Certification_Agency_Phone_Number1");
    FillBag(GetPre_Certification_Req_Window(0), Seed + ".Pre_Certification_Req_Window0");
    FillBag(GetPre_Certification_Req_Window(1), Seed + ".Pre_Certification_Req_Window1");
    SetCase_Manager(Seed + ".Case_Manager");
    SetSecond_Opinion_Date(Seed + ".Second_Opinion_Date");
    SetSecond_Opinion_Status(Seed + ".Second_Opinion_Status");
    SetSecond_Opinion_Documentation_Received(0, Seed + ".Second_Opinion_Documentation_Received0");
    SetSecond_Opinion_Documentation_Received(1, Seed + ".Second_Opinion_Documentation_Received1");
    FillBag(GetSecond_Opinion_Physician(0), Seed + ".Second_Opinion_Physician0");
    FillBag(GetSecond_Opinion_Physician(1), Seed + ".Second_Opinion_Physician1");
  }
};

class TMemMFA : public TMemBag, public IMFA {
 public:
  std::string GetRecord_Level_Event_Code() override { return T("Record_Level_Event_Code"); }
  void SetRecord_Level_Event_Code(const std::string& Value) override { T("Record_Level_Event_Code", Value); }
  std::string GetMFN_Control_ID() override { return T("MFN_Control_ID"); }
  void SetMFN_Control_ID(const std::string& Value) override { T("MFN_Control_ID", Value); }
  Ref<IHL7CE> GetPrimary_Key_Value() override { return N<IHL7CE, TMemCE>("Primary_Key_Value"); }
  void SetPrimary_Key_Value(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPrimary_Key_Value()); }
  std::string GetEvent_Completion_Date_Time() override { return T("Event_Completion_Date_Time"); }
  void SetEvent_Completion_Date_Time(const std::string& Value) override { T("Event_Completion_Date_Time", Value); }
  Ref<IHL7CE> GetError_Return_Code() override { return N<IHL7CE, TMemCE>("Error_Return_Code"); }
  void SetError_Return_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetError_Return_Code()); }
  void Fill(const std::string& Seed) override {
    SetRecord_Level_Event_Code(Seed + ".Record_Level_Event_Code");
    SetMFN_Control_ID(Seed + ".MFN_Control_ID");
    FillBag(GetPrimary_Key_Value(), Seed + ".Primary_Key_Value");
    SetEvent_Completion_Date_Time(Seed + ".Event_Completion_Date_Time");
    FillBag(GetError_Return_Code(), Seed + ".Error_Return_Code");
  }
};

class TMemMFE : public TMemBag, public IMFE {
 public:
  std::string GetRecord_Level_Event_Code() override { return T("Record_Level_Event_Code"); }
  void SetRecord_Level_Event_Code(const std::string& Value) override { T("Record_Level_Event_Code", Value); }
  std::string GetMFN_Control_ID() override { return T("MFN_Control_ID"); }
  void SetMFN_Control_ID(const std::string& Value) override { T("MFN_Control_ID", Value); }
  std::string GetEffective_Date_Time() override { return T("Effective_Date_Time"); }
  void SetEffective_Date_Time(const std::string& Value) override { T("Effective_Date_Time", Value); }
  Ref<IHL7CE> GetPrimary_Key_Value() override { return N<IHL7CE, TMemCE>("Primary_Key_Value"); }
  void SetPrimary_Key_Value(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPrimary_Key_Value()); }
  void Fill(const std::string& Seed) override {
    SetRecord_Level_Event_Code(Seed + ".Record_Level_Event_Code");
    SetMFN_Control_ID(Seed + ".MFN_Control_ID");
    SetEffective_Date_Time(Seed + ".Effective_Date_Time");
    FillBag(GetPrimary_Key_Value(), Seed + ".Primary_Key_Value");
  }
};

class TMemMFI : public TMemBag, public IMFI {
 public:
  Ref<IHL7CE> GetMaster_File_Identifier() override { return N<IHL7CE, TMemCE>("Master_File_Identifier"); }
  void SetMaster_File_Identifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetMaster_File_Identifier()); }
  Ref<IHL7HD> GetMaster_File_Application_Identifier() override { return N<IHL7HD, TMemHD>("Master_File_Application_Identifier"); }
  void SetMaster_File_Application_Identifier(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetMaster_File_Application_Identifier()); }
  std::string GetFile_Level_Event_Code() override { return T("File_Level_Event_Code"); }
  void SetFile_Level_Event_Code(const std::string& Value) override { T("File_Level_Event_Code", Value); }
  std::string GetEntered_Date_Time() override { return T("Entered_Date_Time"); }
  void SetEntered_Date_Time(const std::string& Value) override { T("Entered_Date_Time", Value); }
  std::string GetEffective_Date_Time() override { return T("Effective_Date_Time"); }
  void SetEffective_Date_Time(const std::string& Value) override { T("Effective_Date_Time", Value); }
  std::string GetResponse_Level_Code() override { return T("Response_Level_Code"); }
  void SetResponse_Level_Code(const std::string& Value) override { T("Response_Level_Code", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetMaster_File_Identifier(), Seed + ".Master_File_Identifier");
    FillBag(GetMaster_File_Application_Identifier(), Seed + ".Master_File_Application_Identifier");
    SetFile_Level_Event_Code(Seed + ".File_Level_Event_Code");
    SetEntered_Date_Time(Seed + ".Entered_Date_Time");
    SetEffective_Date_Time(Seed + ".Effective_Date_Time");
    SetResponse_Level_Code(Seed + ".Response_Level_Code");
  }
};

class TMemMSA : public TMemBag, public IMSA {
 public:
  std::string GetAcknowledgment_Code() override { return T("Acknowledgment_Code"); }
  void SetAcknowledgment_Code(const std::string& Value) override { T("Acknowledgment_Code", Value); }
  std::string GetMessage_Control_ID() override { return T("Message_Control_ID"); }
  void SetMessage_Control_ID(const std::string& Value) override { T("Message_Control_ID", Value); }
  std::string GetText_Message() override { return T("Text_Message"); }
  void SetText_Message(const std::string& Value) override { T("Text_Message", Value); }
  std::string GetExpected_Sequence_Number() override { return T("Expected_Sequence_Number"); }
  void SetExpected_Sequence_Number(const std::string& Value) override { T("Expected_Sequence_Number", Value); }
  std::string GetDelayed_Acknowledgment_Type() override { return T("Delayed_Acknowledgment_Type"); }
  void SetDelayed_Acknowledgment_Type(const std::string& Value) override { T("Delayed_Acknowledgment_Type", Value); }
  Ref<IHL7CE> GetError_Condition() override { return N<IHL7CE, TMemCE>("Error_Condition"); }
  void SetError_Condition(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetError_Condition()); }
  void Fill(const std::string& Seed) override {
    SetAcknowledgment_Code(Seed + ".Acknowledgment_Code");
    SetMessage_Control_ID(Seed + ".Message_Control_ID");
    SetText_Message(Seed + ".Text_Message");
    SetExpected_Sequence_Number(Seed + ".Expected_Sequence_Number");
    SetDelayed_Acknowledgment_Type(Seed + ".Delayed_Acknowledgment_Type");
    FillBag(GetError_Condition(), Seed + ".Error_Condition");
  }
};

class TMemMSH : public TMemBag, public IMSH {
 public:
  std::string GetField_Separator() override { return T("Field_Separator"); }
  void SetField_Separator(const std::string& Value) override { T("Field_Separator", Value); }
  std::string GetEncoding_Characters() override { return T("Encoding_Characters"); }
  void SetEncoding_Characters(const std::string& Value) override { T("Encoding_Characters", Value); }
  Ref<IHL7HD> GetSending_Application() override { return N<IHL7HD, TMemHD>("Sending_Application"); }
  void SetSending_Application(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetSending_Application()); }
  Ref<IHL7HD> GetSending_Facility() override { return N<IHL7HD, TMemHD>("Sending_Facility"); }
  void SetSending_Facility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetSending_Facility()); }
  Ref<IHL7HD> GetReceiving_Application() override { return N<IHL7HD, TMemHD>("Receiving_Application"); }
  void SetReceiving_Application(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetReceiving_Application()); }
  Ref<IHL7HD> GetReceiving_Facility() override { return N<IHL7HD, TMemHD>("Receiving_Facility"); }
  void SetReceiving_Facility(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetReceiving_Facility()); }
  std::string GetDate_Of_Message() override { return T("Date_Of_Message"); }
  void SetDate_Of_Message(const std::string& Value) override { T("Date_Of_Message", Value); }
  std::string GetSecurity() override { return T("Security"); }
  void SetSecurity(const std::string& Value) override { T("Security", Value); }
  Ref<IHL7CM_MSH9> GetMessage_Type() override { return N<IHL7CM_MSH9, TMemCM_MSH9>("Message_Type"); }
  void SetMessage_Type(const Ref<IHL7CM_MSH9>& Value) override { CopyCM_MSH9(Value, GetMessage_Type()); }
  std::string GetMessage_Control_ID() override { return T("Message_Control_ID"); }
  void SetMessage_Control_ID(const std::string& Value) override { T("Message_Control_ID", Value); }
  Ref<IHL7PT> GetProcessing_ID() override { return N<IHL7PT, TMemPT>("Processing_ID"); }
  void SetProcessing_ID(const Ref<IHL7PT>& Value) override { CopyPT(Value, GetProcessing_ID()); }
  Ref<IHL7VID> GetVersionID() override { return N<IHL7VID, TMemVID>("VersionID"); }
  void SetVersionID(const Ref<IHL7VID>& Value) override { CopyVID(Value, GetVersionID()); }
  std::string GetSequence_Number() override { return T("Sequence_Number"); }
  void SetSequence_Number(const std::string& Value) override { T("Sequence_Number", Value); }
  std::string GetContinuation_Pointer() override { return T("Continuation_Pointer"); }
  void SetContinuation_Pointer(const std::string& Value) override { T("Continuation_Pointer", Value); }
  std::string GetAccept_Acknowledgement_Type() override { return T("Accept_Acknowledgement_Type"); }
  void SetAccept_Acknowledgement_Type(const std::string& Value) override { T("Accept_Acknowledgement_Type", Value); }
  std::string GetApplication_AcknowledgementType() override { return T("Application_AcknowledgementType"); }
  void SetApplication_AcknowledgementType(const std::string& Value) override { T("Application_AcknowledgementType", Value); }
  std::string GetCountry_Code() override { return T("Country_Code"); }
  void SetCountry_Code(const std::string& Value) override { T("Country_Code", Value); }
  int GetCharacter_SetCount() override { return RepTextCount("Character_Set"); }
  std::string GetCharacter_Set(int Index) override { return RepText("Character_Set", Index); }
  void SetCharacter_Set(int Index, const std::string& Value) override { SetRepText("Character_Set", Index, Value); }
  void AddCharacter_Set(const std::string& Value) override { SetCharacter_Set(GetCharacter_SetCount(), Value); }
  std::string GetVersion_ID() override { return GetVersionID()->GetVersionID(); }
  void SetVersion_ID(const std::string& Value) override { GetVersionID()->SetVersionID(Value); }
  Ref<IHL7CE> GetPrincipal_Message_Language() override { return N<IHL7CE, TMemCE>("Principal_Message_Language"); }
  void SetPrincipal_Message_Language(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPrincipal_Message_Language()); }
  void Fill(const std::string& Seed) override {
    SetField_Separator(Seed + ".Field_Separator");
    SetEncoding_Characters(Seed + ".Encoding_Characters");
    FillBag(GetSending_Application(), Seed + ".Sending_Application");
    FillBag(GetSending_Facility(), Seed + ".Sending_Facility");
    FillBag(GetReceiving_Application(), Seed + ".Receiving_Application");
    FillBag(GetReceiving_Facility(), Seed + ".Receiving_Facility");
    SetDate_Of_Message(Seed + ".Date_Of_Message");
    SetSecurity(Seed + ".Security");
    FillBag(GetMessage_Type(), Seed + ".Message_Type");
    SetMessage_Control_ID(Seed + ".Message_Control_ID");
    FillBag(GetProcessing_ID(), Seed + ".Processing_ID");
    FillBag(GetVersionID(), Seed + ".VersionID");
    SetSequence_Number(Seed + ".Sequence_Number");
    SetContinuation_Pointer(Seed + ".Continuation_Pointer");
    SetAccept_Acknowledgement_Type(Seed + ".Accept_Acknowledgement_Type");
    SetApplication_AcknowledgementType(Seed + ".Application_AcknowledgementType");
    SetCountry_Code(Seed + ".Country_Code");
    SetCharacter_Set(0, Seed + ".Character_Set0");
    SetCharacter_Set(1, Seed + ".Character_Set1");
    FillBag(GetPrincipal_Message_Language(), Seed + ".Principal_Message_Language");
  }
};

class TMemNTE : public TMemBag, public INTE {
 public:
  std::string GetSet_ID_NTE() override { return T("Set_ID_NTE"); }
  void SetSet_ID_NTE(const std::string& Value) override { T("Set_ID_NTE", Value); }
  std::string GetSource_of_Comment() override { return T("Source_of_Comment"); }
  void SetSource_of_Comment(const std::string& Value) override { T("Source_of_Comment", Value); }
  int GetCommentCount() override { return RepTextCount("Comment"); }
  std::string GetComment(int Index) override { return RepText("Comment", Index); }
  void SetComment(int Index, const std::string& Value) override { SetRepText("Comment", Index, Value); }
  Ref<IHL7StringList> GetComment_List() override { return MakeRef<TMemStringList>(this, "Comment"); }
  void Fill(const std::string& Seed) override {
    SetSet_ID_NTE(Seed + ".Set_ID_NTE");
    SetSource_of_Comment(Seed + ".Source_of_Comment");
    SetComment(0, Seed + ".Comment0");
    SetComment(1, Seed + ".Comment1");
  }
};

class TMemOBR : public TMemBag, public IOBR {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  Ref<IHL7EI> GetPlacer_Order_No() override { return N<IHL7EI, TMemEI>("Placer_Order_No"); }
  void SetPlacer_Order_No(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Order_No()); }
  Ref<IHL7EI> GetFiller_Order_No() override { return N<IHL7EI, TMemEI>("Filler_Order_No"); }
  void SetFiller_Order_No(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetFiller_Order_No()); }
  Ref<IHL7CE> GetUniversal_Service_ID() override { return N<IHL7CE, TMemCE>("Universal_Service_ID"); }
  void SetUniversal_Service_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetUniversal_Service_ID()); }
  std::string GetPriorty() override { return T("Priorty"); }
  void SetPriorty(const std::string& Value) override { T("Priorty", Value); }
  std::string GetRequested_Date() override { return T("Requested_Date"); }
  void SetRequested_Date(const std::string& Value) override { T("Requested_Date", Value); }
  std::string GetObservation_Date() override { return T("Observation_Date"); }
  void SetObservation_Date(const std::string& Value) override { T("Observation_Date", Value); }
  std::string GetObservation_End_Date() override { return T("Observation_End_Date"); }
  void SetObservation_End_Date(const std::string& Value) override { T("Observation_End_Date", Value); }
  Ref<IHL7CQ> GetCollection_Volume() override { return N<IHL7CQ, TMemCQ>("Collection_Volume"); }
  void SetCollection_Volume(const Ref<IHL7CQ>& Value) override { CopyCQ(Value, GetCollection_Volume()); }
  int GetCollector_IdentifierCount() override { return RepCount("Collector_Identifier"); }
  Ref<IHL7XCN> GetCollector_Identifier(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Collector_Identifier", Index); }
  void SetCollector_Identifier(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetCollector_Identifier(Index)); }
  void AddCollector_Identifier(const Ref<IHL7XCN>& Value) override { SetCollector_Identifier(GetCollector_IdentifierCount(), Value); }
  Ref<IHL7XCNList> GetCollector_Identifier_List() override { return MakeRef<TMemXCNList>(this, "Collector_Identifier"); }
  std::string GetSpecimen_Action_Code() override { return T("Specimen_Action_Code"); }
  void SetSpecimen_Action_Code(const std::string& Value) override { T("Specimen_Action_Code", Value); }
  Ref<IHL7CE> GetDanger_Code() override { return N<IHL7CE, TMemCE>("Danger_Code"); }
  void SetDanger_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDanger_Code()); }
  std::string GetRelevent_Clinical_Info() override { return T("Relevent_Clinical_Info"); }
  void SetRelevent_Clinical_Info(const std::string& Value) override { T("Relevent_Clinical_Info", Value); }
  std::string GetSpecimen_Received_Date() override { return T("Specimen_Received_Date"); }
  void SetSpecimen_Received_Date(const std::string& Value) override { T("Specimen_Received_Date", Value); }
  Ref<IHL7CM_OBR15> GetSpecimen_Source() override { return N<IHL7CM_OBR15, TMemCM_OBR15>("Specimen_Source"); }
  void SetSpecimen_Source(const Ref<IHL7CM_OBR15>& Value) override { CopyCM_OBR15(Value, GetSpecimen_Source()); }
  int GetOrdering_ProviderCount() override { return RepCount("Ordering_Provider"); }
  Ref<IHL7XCN> GetOrdering_Provider(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Ordering_Provider", Index); }
  void SetOrdering_Provider(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOrdering_Provider(Index)); }
  void AddOrdering_Provider(const Ref<IHL7XCN>& Value) override { SetOrdering_Provider(GetOrdering_ProviderCount(), Value); }
  Ref<IHL7XCNList> GetOrdering_Provider_List() override { return MakeRef<TMemXCNList>(this, "Ordering_Provider"); }
  int GetOrder_Callback_Phone_NoCount() override { return RepCount("Order_Callback_Phone_No"); }
  Ref<IHL7XTN> GetOrder_Callback_Phone_No(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Order_Callback_Phone_No", Index); }
  void SetOrder_Callback_Phone_No(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetOrder_Callback_Phone_No(Index)); }
  void AddOrder_Callback_Phone_No(const Ref<IHL7XTN>& Value) override { SetOrder_Callback_Phone_No(GetOrder_Callback_Phone_NoCount(), Value); }
  Ref<IHL7XTNList> GetOrder_Callback_Phone_No_List() override { return MakeRef<TMemXTNList>(this, "Order_Callback_Phone_No"); }
  std::string GetPlacer_Field_1() override { return T("Placer_Field_1"); }
  void SetPlacer_Field_1(const std::string& Value) override { T("Placer_Field_1", Value); }
  std::string GetPlacer_Field_2() override { return T("Placer_Field_2"); }
  void SetPlacer_Field_2(const std::string& Value) override { T("Placer_Field_2", Value); }
  std::string GetFiller_Field_1() override { return T("Filler_Field_1"); }
  void SetFiller_Field_1(const std::string& Value) override { T("Filler_Field_1", Value); }
  std::string GetFiller_Field_2() override { return T("Filler_Field_2"); }
  void SetFiller_Field_2(const std::string& Value) override { T("Filler_Field_2", Value); }
  std::string GetResult_Status_Date() override { return T("Result_Status_Date"); }
  void SetResult_Status_Date(const std::string& Value) override { T("Result_Status_Date", Value); }
  Ref<IHL7CM_OBR23> GetCharge_To_Practice() override { return N<IHL7CM_OBR23, TMemCM_OBR23>("Charge_To_Practice"); }
  void SetCharge_To_Practice(const Ref<IHL7CM_OBR23>& Value) override { CopyCM_OBR23(Value, GetCharge_To_Practice()); }
  std::string GetDiagnostic_Serv_Sect_ID() override { return T("Diagnostic_Serv_Sect_ID"); }
  void SetDiagnostic_Serv_Sect_ID(const std::string& Value) override { T("Diagnostic_Serv_Sect_ID", Value); }
  std::string GetResult_Status() override { return T("Result_Status"); }
  void SetResult_Status(const std::string& Value) override { T("Result_Status", Value); }
  Ref<IHL7CM_OBR26> GetParent_Result() override { return N<IHL7CM_OBR26, TMemCM_OBR26>("Parent_Result"); }
  void SetParent_Result(const Ref<IHL7CM_OBR26>& Value) override { CopyCM_OBR26(Value, GetParent_Result()); }
  Ref<IHL7TQ> GetQuantity_Timing() override { return N<IHL7TQ, TMemTQ>("Quantity_Timing"); }
  void SetQuantity_Timing(const Ref<IHL7TQ>& Value) override { CopyTQ(Value, GetQuantity_Timing()); }
  int GetResult_Copies_ToCount() override { return RepCount("Result_Copies_To"); }
  Ref<IHL7XCN> GetResult_Copies_To(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Result_Copies_To", Index); }
  void SetResult_Copies_To(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetResult_Copies_To(Index)); }
  void AddResult_Copies_To(const Ref<IHL7XCN>& Value) override { SetResult_Copies_To(GetResult_Copies_ToCount(), Value); }
  Ref<IHL7XCNList> GetResult_Copies_To_List() override { return MakeRef<TMemXCNList>(this, "Result_Copies_To"); }
  Ref<IHL7CM_ORC8_OBR29> GetParent_Number() override { return N<IHL7CM_ORC8_OBR29, TMemCM_ORC8_OBR29>("Parent_Number"); }
  void SetParent_Number(const Ref<IHL7CM_ORC8_OBR29>& Value) override { CopyCM_ORC8_OBR29(Value, GetParent_Number()); }
  std::string GetTransport_Mode() override { return T("Transport_Mode"); }
  void SetTransport_Mode(const std::string& Value) override { T("Transport_Mode", Value); }
  int GetReason_For_StudyCount() override { return RepCount("Reason_For_Study"); }
  Ref<IHL7CE> GetReason_For_Study(int Index) override { return RepItem<IHL7CE, TMemCE>("Reason_For_Study", Index); }
  void SetReason_For_Study(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReason_For_Study(Index)); }
  void AddReason_For_Study(const Ref<IHL7CE>& Value) override { SetReason_For_Study(GetReason_For_StudyCount(), Value); }
  Ref<IHL7CEList> GetReason_For_Study_List() override { return MakeRef<TMemCEList>(this, "Reason_For_Study"); }
  Ref<IHL7CM_OBR32_33_34_35> GetPrincipal_Result_Interpreter() override { return N<IHL7CM_OBR32_33_34_35, TMemCM_OBR32_33_34_35>("Principal_Result_Interpreter"); }
  void SetPrincipal_Result_Interpreter(const Ref<IHL7CM_OBR32_33_34_35>& Value) override { CopyCM_OBR32_33_34_35(Value, GetPrincipal_Result_Interpreter()); }
  Ref<IHL7CM_OBR32_33_34_35> GetAssistant_Result_Interpreter() override { return N<IHL7CM_OBR32_33_34_35, TMemCM_OBR32_33_34_35>("Assistant_Result_Interpreter"); }
  void SetAssistant_Result_Interpreter(const Ref<IHL7CM_OBR32_33_34_35>& Value) override { CopyCM_OBR32_33_34_35(Value, GetAssistant_Result_Interpreter()); }
  Ref<IHL7CM_OBR32_33_34_35> GetTechnician() override { return N<IHL7CM_OBR32_33_34_35, TMemCM_OBR32_33_34_35>("Technician"); }
  void SetTechnician(const Ref<IHL7CM_OBR32_33_34_35>& Value) override { CopyCM_OBR32_33_34_35(Value, GetTechnician()); }
  Ref<IHL7CM_OBR32_33_34_35> GetTranscriptionist() override { return N<IHL7CM_OBR32_33_34_35, TMemCM_OBR32_33_34_35>("Transcriptionist"); }
  void SetTranscriptionist(const Ref<IHL7CM_OBR32_33_34_35>& Value) override { CopyCM_OBR32_33_34_35(Value, GetTranscriptionist()); }
  std::string GetScheduled_Date() override { return T("Scheduled_Date"); }
  void SetScheduled_Date(const std::string& Value) override { T("Scheduled_Date", Value); }
  std::string GetNo_Sample_Containers() override { return T("No_Sample_Containers"); }
  void SetNo_Sample_Containers(const std::string& Value) override { T("No_Sample_Containers", Value); }
  int GetTransport_LogisticCount() override { return RepCount("Transport_Logistic"); }
  Ref<IHL7CE> GetTransport_Logistic(int Index) override { return RepItem<IHL7CE, TMemCE>("Transport_Logistic", Index); }
  void SetTransport_Logistic(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetTransport_Logistic(Index)); }
  void AddTransport_Logistic(const Ref<IHL7CE>& Value) override { SetTransport_Logistic(GetTransport_LogisticCount(), Value); }
  Ref<IHL7CEList> GetTransport_Logistic_List() override { return MakeRef<TMemCEList>(this, "Transport_Logistic"); }
  int GetCollectors_CommentCount() override { return RepCount("Collectors_Comment"); }
  Ref<IHL7CE> GetCollectors_Comment(int Index) override { return RepItem<IHL7CE, TMemCE>("Collectors_Comment", Index); }
  void SetCollectors_Comment(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCollectors_Comment(Index)); }
  void AddCollectors_Comment(const Ref<IHL7CE>& Value) override { SetCollectors_Comment(GetCollectors_CommentCount(), Value); }
  Ref<IHL7CEList> GetCollectors_Comment_List() override { return MakeRef<TMemCEList>(this, "Collectors_Comment"); }
  Ref<IHL7CE> GetTransport_Arrangement_Responsibility() override { return N<IHL7CE, TMemCE>("Transport_Arrangement_Responsibility"); }
  void SetTransport_Arrangement_Responsibility(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetTransport_Arrangement_Responsibility()); }
  std::string GetTransport_Arranged() override { return T("Transport_Arranged"); }
  void SetTransport_Arranged(const std::string& Value) override { T("Transport_Arranged", Value); }
  std::string GetEscort_Required() override { return T("Escort_Required"); }
  void SetEscort_Required(const std::string& Value) override { T("Escort_Required", Value); }
  int GetPlanned_Patient_Transport_CommentCount() override { return RepCount("Planned_Patient_Transport_Comment"); }
  Ref<IHL7CE> GetPlanned_Patient_Transport_Comment(int Index) override { return RepItem<IHL7CE, TMemCE>("Planned_Patient_Transport_Comment", Index); }
  void SetPlanned_Patient_Transport_Comment(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPlanned_Patient_Transport_Comment(Index)); }
  void AddPlanned_Patient_Transport_Comment(const Ref<IHL7CE>& Value) override { SetPlanned_Patient_Transport_Comment(GetPlanned_Patient_Transport_CommentCount(), Value); }
  Ref<IHL7CEList> GetPlanned_Patient_Transport_Comment_List() override { return MakeRef<TMemCEList>(this, "Planned_Patient_Transport_Comment"); }
  Ref<IHL7CE> GetProcedure_Code() override { return N<IHL7CE, TMemCE>("Procedure_Code"); }
  void SetProcedure_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProcedure_Code()); }
  int GetProcedure_Code_ModifierCount() override { return RepCount("Procedure_Code_Modifier"); }
  Ref<IHL7CE> GetProcedure_Code_Modifier(int Index) override { return RepItem<IHL7CE, TMemCE>("Procedure_Code_Modifier", Index); }
  void SetProcedure_Code_Modifier(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProcedure_Code_Modifier(Index)); }
  Ref<IHL7CEList> GetProcedure_Code_Modifier_List() override { return MakeRef<TMemCEList>(this, "Procedure_Code_Modifier"); }
  bool GetPKIProcessed() override { return T("PKIProcessed") == "-1"; }
  void SetPKIProcessed(bool Value) override { T("PKIProcessed", Value ? "-1" : "0"); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    FillBag(GetPlacer_Order_No(), Seed + ".Placer_Order_No");
    FillBag(GetFiller_Order_No(), Seed + ".Filler_Order_No");
    FillBag(GetUniversal_Service_ID(), Seed + ".Universal_Service_ID");
    SetPriorty(Seed + ".Priorty");
    SetRequested_Date(Seed + ".Requested_Date");
    SetObservation_Date(Seed + ".Observation_Date");
    SetObservation_End_Date(Seed + ".Observation_End_Date");
    FillBag(GetCollection_Volume(), Seed + ".Collection_Volume");
    FillBag(GetCollector_Identifier(0), Seed + ".Collector_Identifier0");
    FillBag(GetCollector_Identifier(1), Seed + ".Collector_Identifier1");
    SetSpecimen_Action_Code(Seed + ".Specimen_Action_Code");
    FillBag(GetDanger_Code(), Seed + ".Danger_Code");
    SetRelevent_Clinical_Info(Seed + ".Relevent_Clinical_Info");
    SetSpecimen_Received_Date(Seed + ".Specimen_Received_Date");
    FillBag(GetSpecimen_Source(), Seed + ".Specimen_Source");
    FillBag(GetOrdering_Provider(0), Seed + ".Ordering_Provider0");
    FillBag(GetOrdering_Provider(1), Seed + ".Ordering_Provider1");
    FillBag(GetOrder_Callback_Phone_No(0), Seed + ".Order_Callback_Phone_No0");
    FillBag(GetOrder_Callback_Phone_No(1), Seed + ".Order_Callback_Phone_No1");
    SetPlacer_Field_1(Seed + ".Placer_Field_1");
    SetPlacer_Field_2(Seed + ".Placer_Field_2");
    SetFiller_Field_1(Seed + ".Filler_Field_1");
    SetFiller_Field_2(Seed + ".Filler_Field_2");
    SetResult_Status_Date(Seed + ".Result_Status_Date");
    FillBag(GetCharge_To_Practice(), Seed + ".Charge_To_Practice");
    SetDiagnostic_Serv_Sect_ID(Seed + ".Diagnostic_Serv_Sect_ID");
    SetResult_Status(Seed + ".Result_Status");
    FillBag(GetParent_Result(), Seed + ".Parent_Result");
    FillBag(GetQuantity_Timing(), Seed + ".Quantity_Timing");
    FillBag(GetResult_Copies_To(0), Seed + ".Result_Copies_To0");
    FillBag(GetResult_Copies_To(1), Seed + ".Result_Copies_To1");
    FillBag(GetParent_Number(), Seed + ".Parent_Number");
    SetTransport_Mode(Seed + ".Transport_Mode");
    FillBag(GetReason_For_Study(0), Seed + ".Reason_For_Study0");
    FillBag(GetReason_For_Study(1), Seed + ".Reason_For_Study1");
    FillBag(GetPrincipal_Result_Interpreter(), Seed + ".Principal_Result_Interpreter");
    FillBag(GetAssistant_Result_Interpreter(), Seed + ".Assistant_Result_Interpreter");
    FillBag(GetTechnician(), Seed + ".Technician");
    FillBag(GetTranscriptionist(), Seed + ".Transcriptionist");
    SetScheduled_Date(Seed + ".Scheduled_Date");
    SetNo_Sample_Containers(Seed + ".No_Sample_Containers");
    FillBag(GetTransport_Logistic(0), Seed + ".Transport_Logistic0");
    FillBag(GetTransport_Logistic(1), Seed + ".Transport_Logistic1");
    FillBag(GetCollectors_Comment(0), Seed + ".Collectors_Comment0");
    FillBag(GetCollectors_Comment(1), Seed + ".Collectors_Comment1");
    FillBag(GetTransport_Arrangement_Responsibility(), Seed + ".Transport_Arrangement_Responsibility");
    SetTransport_Arranged(Seed + ".Transport_Arranged");
    SetEscort_Required(Seed + ".Escort_Required");
    FillBag(GetPlanned_Patient_Transport_Comment(0), Seed + ".Planned_Patient_Transport_Comment0");
    FillBag(GetPlanned_Patient_Transport_Comment(1), Seed + ".Planned_Patient_Transport_Comment1");
    FillBag(GetProcedure_Code(), Seed + ".Procedure_Code");
    FillBag(GetProcedure_Code_Modifier(0), Seed + ".Procedure_Code_Modifier0");
    FillBag(GetProcedure_Code_Modifier(1), Seed + ".Procedure_Code_Modifier1");
    SetPKIProcessed(true);
  }
};

class TMemOBX : public TMemBag, public IOBX {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  std::string GetValue_Type() override { return T("Value_Type"); }
  void SetValue_Type(const std::string& Value) override { T("Value_Type", Value); }
  Ref<IHL7CE> GetObservation_Identifier() override { return N<IHL7CE, TMemCE>("Observation_Identifier"); }
  void SetObservation_Identifier(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetObservation_Identifier()); }
  std::string GetObservation_SubID() override { return T("Observation_SubID"); }
  void SetObservation_SubID(const std::string& Value) override { T("Observation_SubID", Value); }
  int GetObservation_ValueCount() override { return RepTextCount("Observation_Value"); }
  std::string GetObservation_Value(int Index) override { return RepText("Observation_Value", Index); }
  void SetObservation_Value(int Index, const std::string& Value) override { SetRepText("Observation_Value", Index, Value); }
  void AddObservation_Value(const std::string& Value) override { SetObservation_Value(GetObservation_ValueCount(), Value); }
  Ref<IHL7CE> GetUnits() override { return N<IHL7CE, TMemCE>("Units"); }
  void SetUnits(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetUnits()); }
  std::string GetReferences_Range() override { return T("References_Range"); }
  void SetReferences_Range(const std::string& Value) override { T("References_Range", Value); }
  int GetAbnormal_FlagsCount() override { return RepTextCount("Abnormal_Flags"); }
  std::string GetAbnormal_Flags(int Index) override { return RepText("Abnormal_Flags", Index); }
  void SetAbnormal_Flags(int Index, const std::string& Value) override { SetRepText("Abnormal_Flags", Index, Value); }
  void AddAbnormal_Flags(const std::string& Value) override { SetAbnormal_Flags(GetAbnormal_FlagsCount(), Value); }
  std::string GetProbability() override { return T("Probability"); }
  void SetProbability(const std::string& Value) override { T("Probability", Value); }
  int GetNature_Of_Abnormal_TestCount() override { return RepTextCount("Nature_Of_Abnormal_Test"); }
  std::string GetNature_Of_Abnormal_Test(int Index) override { return RepText("Nature_Of_Abnormal_Test", Index); }
  void SetNature_Of_Abnormal_Test(int Index, const std::string& Value) override { SetRepText("Nature_Of_Abnormal_Test", Index, Value); }
  void AddNature_Of_Abnormal_Test(const std::string& Value) override { SetNature_Of_Abnormal_Test(GetNature_Of_Abnormal_TestCount(), Value); }
  std::string GetObserv_Results_Status() override { return T("Observ_Results_Status"); }
  void SetObserv_Results_Status(const std::string& Value) override { T("Observ_Results_Status", Value); }
  std::string GetDate_Last_Obs_Normal_Values() override { return T("Date_Last_Obs_Normal_Values"); }
  void SetDate_Last_Obs_Normal_Values(const std::string& Value) override { T("Date_Last_Obs_Normal_Values", Value); }
  std::string GetUser_Defined_Access_Checks() override { return T("User_Defined_Access_Checks"); }
  void SetUser_Defined_Access_Checks(const std::string& Value) override { T("User_Defined_Access_Checks", Value); }
  std::string GetDate_Of_Observation() override { return T("Date_Of_Observation"); }
  void SetDate_Of_Observation(const std::string& Value) override { T("Date_Of_Observation", Value); }
  Ref<IHL7CE> GetProducers_ID() override { return N<IHL7CE, TMemCE>("Producers_ID"); }
  void SetProducers_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProducers_ID()); }
  Ref<IHL7XCN> GetResponsible_Observer() override { return N<IHL7XCN, TMemXCN>("Responsible_Observer"); }
  void SetResponsible_Observer(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetResponsible_Observer()); }
  int GetObservation_MethodCount() override { return RepCount("Observation_Method"); }
  Ref<IHL7CE> GetObservation_Method(int Index) override { return RepItem<IHL7CE, TMemCE>("Observation_Method", Index); }
  void SetObservation_Method(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetObservation_Method(Index)); }
  void AddObservation_Method(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetObservation_Method(RepCount("Observation_Method"))); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetValue_Type(Seed + ".Value_Type");
    FillBag(GetObservation_Identifier(), Seed + ".Observation_Identifier");
    SetObservation_SubID(Seed + ".Observation_SubID");
    SetObservation_Value(0, Seed + ".Observation_Value0");
    SetObservation_Value(1, Seed + ".Observation_Value1");
    FillBag(GetUnits(), Seed + ".Units");
    SetReferences_Range(Seed + ".References_Range");
    SetAbnormal_Flags(0, Seed + ".Abnormal_Flags0");
    SetAbnormal_Flags(1, Seed + ".Abnormal_Flags1");
    SetProbability(Seed + ".Probability");
    SetNature_Of_Abnormal_Test(0, Seed + ".Nature_Of_Abnormal_Test0");
    SetNature_Of_Abnormal_Test(1, Seed + ".Nature_Of_Abnormal_Test1");
    SetObserv_Results_Status(Seed + ".Observ_Results_Status");
    SetDate_Last_Obs_Normal_Values(Seed + ".Date_Last_Obs_Normal_Values");
    SetUser_Defined_Access_Checks(Seed + ".User_Defined_Access_Checks");
    SetDate_Of_Observation(Seed + ".Date_Of_Observation");
    FillBag(GetProducers_ID(), Seed + ".Producers_ID");
    FillBag(GetResponsible_Observer(), Seed + ".Responsible_Observer");
    FillBag(GetObservation_Method(0), Seed + ".Observation_Method0");
    FillBag(GetObservation_Method(1), Seed + ".Observation_Method1");
  }
};

class TMemORC : public TMemBag, public IORC {
 public:
  std::string GetOrder_Control() override { return T("Order_Control"); }
  void SetOrder_Control(const std::string& Value) override { T("Order_Control", Value); }
  Ref<IHL7EI> GetPlacer_Order_Number() override { return N<IHL7EI, TMemEI>("Placer_Order_Number"); }
  void SetPlacer_Order_Number(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Order_Number()); }
  Ref<IHL7EI> GetFiller_Order_Number() override { return N<IHL7EI, TMemEI>("Filler_Order_Number"); }
  void SetFiller_Order_Number(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetFiller_Order_Number()); }
  Ref<IHL7EI> GetPlacer_Group_Number() override { return N<IHL7EI, TMemEI>("Placer_Group_Number"); }
  void SetPlacer_Group_Number(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Group_Number()); }
  std::string GetOrder_Status() override { return T("Order_Status"); }
  void SetOrder_Status(const std::string& Value) override { T("Order_Status", Value); }
  std::string GetResponse_Flag() override { return T("Response_Flag"); }
  void SetResponse_Flag(const std::string& Value) override { T("Response_Flag", Value); }
  Ref<IHL7TQ> GetQuantity() override { return N<IHL7TQ, TMemTQ>("Quantity"); }
  void SetQuantity(const Ref<IHL7TQ>& Value) override { CopyTQ(Value, GetQuantity()); }
  Ref<IHL7CM_ORC8> GetParent_Result() override { return N<IHL7CM_ORC8, TMemCM_ORC8>("Parent_Result"); }
  void SetParent_Result(const Ref<IHL7CM_ORC8>& Value) override { CopyCM_ORC8(Value, GetParent_Result()); }
  std::string GetDate_Of_Transaction() override { return T("Date_Of_Transaction"); }
  void SetDate_Of_Transaction(const std::string& Value) override { T("Date_Of_Transaction", Value); }
  Ref<IHL7XCN> GetEntered_By() override { return N<IHL7XCN, TMemXCN>("Entered_By"); }
  void SetEntered_By(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetEntered_By()); }
  Ref<IHL7XCN> GetVerified_By() override { return N<IHL7XCN, TMemXCN>("Verified_By"); }
  void SetVerified_By(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetVerified_By()); }
  Ref<IHL7XCN> GetOrdering_Provider() override { return N<IHL7XCN, TMemXCN>("Ordering_Provider"); }
  void SetOrdering_Provider(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOrdering_Provider()); }
  Ref<IHL7PL> GetEnterers_Location() override { return N<IHL7PL, TMemPL>("Enterers_Location"); }
  void SetEnterers_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetEnterers_Location()); }
  int GetCall_Back_Phone_NumberCount() override { return RepCount("Call_Back_Phone_Number"); }
  Ref<IHL7XTN> GetCall_Back_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Call_Back_Phone_Number", Index); }
  void SetCall_Back_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetCall_Back_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetCall_Back_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Call_Back_Phone_Number"); }
  std::string GetOrder_Effective_Date() override { return T("Order_Effective_Date"); }
  void SetOrder_Effective_Date(const std::string& Value) override { T("Order_Effective_Date", Value); }
  Ref<IHL7CE> GetOrder_Control_Code_Reason() override { return N<IHL7CE, TMemCE>("Order_Control_Code_Reason"); }
  void SetOrder_Control_Code_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetOrder_Control_Code_Reason()); }
  Ref<IHL7CE> GetEntering_Organization() override { return N<IHL7CE, TMemCE>("Entering_Organization"); }
  void SetEntering_Organization(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEntering_Organization()); }
  Ref<IHL7CE> GetEntering_Device() override { return N<IHL7CE, TMemCE>("Entering_Device"); }
  void SetEntering_Device(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEntering_Device()); }
  Ref<IHL7XCN> GetAction_By() override { return N<IHL7XCN, TMemXCN>("Action_By"); }
  void SetAction_By(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetAction_By()); }
  Ref<IHL7CE> GetAdvanced_Benificiary_Notice_Code() override { return N<IHL7CE, TMemCE>("Advanced_Benificiary_Notice_Code"); }
  void SetAdvanced_Benificiary_Notice_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAdvanced_Benificiary_Notice_Code()); }
  Ref<IHL7XON> GetOrdering_Facility_Name() override { return N<IHL7XON, TMemXON>("Ordering_Facility_Name"); }
  void SetOrdering_Facility_Name(const Ref<IHL7XON>& Value) override { CopyXON(Value, GetOrdering_Facility_Name()); }
  int GetOrdering_Facility_AddressCount() override { return RepCount("Ordering_Facility_Address"); }
  Ref<IHL7XAD> GetOrdering_Facility_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Ordering_Facility_Address", Index); }
  void SetOrdering_Facility_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetOrdering_Facility_Address(Index)); }
  Ref<IHL7XADList> GetOrdering_Facility_Address_List() override { return MakeRef<TMemXADList>(this, "Ordering_Facility_Address"); }
  int GetOrdering_Facility_Phone_NumberCount() override { return RepCount("Ordering_Facility_Phone_Number"); }
  Ref<IHL7XTN> GetOrdering_Facility_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Ordering_Facility_Phone_Number", Index); }
  void SetOrdering_Facility_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetOrdering_Facility_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetOrdering_Facility_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Ordering_Facility_Phone_Number"); }
  int GetOrdering_Provider_AddressCount() override { return RepCount("Ordering_Provider_Address"); }
  Ref<IHL7XAD> GetOrdering_Provider_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Ordering_Provider_Address", Index); }
  void SetOrdering_Provider_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetOrdering_Provider_Address(Index)); }
  Ref<IHL7XADList> GetOrdering_Provider_Address_List() override { return MakeRef<TMemXADList>(this, "Ordering_Provider_Address"); }
  bool GetPKIProcessed() override { return T("PKIProcessed") == "-1"; }
  void SetPKIProcessed(bool Value) override { T("PKIProcessed", Value ? "-1" : "0"); }
  std::string GetDigitalSignatureStatus() override { return T("DigitalSignatureStatus"); }
  void SetDigitalSignatureStatus(const std::string& Value) override { T("DigitalSignatureStatus", Value); }
  void Fill(const std::string& Seed) override {
    SetOrder_Control(Seed + ".Order_Control");
    FillBag(GetPlacer_Order_Number(), Seed + ".Placer_Order_Number");
    FillBag(GetFiller_Order_Number(), Seed + ".Filler_Order_Number");
    FillBag(GetPlacer_Group_Number(), Seed + ".Placer_Group_Number");
    SetOrder_Status(Seed + ".Order_Status");
    SetResponse_Flag(Seed + ".Response_Flag");
    FillBag(GetQuantity(), Seed + ".Quantity");
    FillBag(GetParent_Result(), Seed + ".Parent_Result");
    SetDate_Of_Transaction(Seed + ".Date_Of_Transaction");
    FillBag(GetEntered_By(), Seed + ".Entered_By");
    FillBag(GetVerified_By(), Seed + ".Verified_By");
    FillBag(GetOrdering_Provider(), Seed + ".Ordering_Provider");
    FillBag(GetEnterers_Location(), Seed + ".Enterers_Location");
    FillBag(GetCall_Back_Phone_Number(0), Seed + ".Call_Back_Phone_Number0");
    FillBag(GetCall_Back_Phone_Number(1), Seed + ".Call_Back_Phone_Number1");
    SetOrder_Effective_Date(Seed + ".Order_Effective_Date");
    FillBag(GetOrder_Control_Code_Reason(), Seed + ".Order_Control_Code_Reason");
    FillBag(GetEntering_Organization(), Seed + ".Entering_Organization");
    FillBag(GetEntering_Device(), Seed + ".Entering_Device");
    FillBag(GetAction_By(), Seed + ".Action_By");
    FillBag(GetAdvanced_Benificiary_Notice_Code(), Seed + ".Advanced_Benificiary_Notice_Code");
    FillBag(GetOrdering_Facility_Name(), Seed + ".Ordering_Facility_Name");
    FillBag(GetOrdering_Facility_Address(0), Seed + ".Ordering_Facility_Address0");
    FillBag(GetOrdering_Facility_Address(1), Seed + ".Ordering_Facility_Address1");
    FillBag(GetOrdering_Facility_Phone_Number(0), Seed + ".Ordering_Facility_Phone_Number0");
    FillBag(GetOrdering_Facility_Phone_Number(1), Seed + ".Ordering_Facility_Phone_Number1");
    FillBag(GetOrdering_Provider_Address(0), Seed + ".Ordering_Provider_Address0");
    FillBag(GetOrdering_Provider_Address(1), Seed + ".Ordering_Provider_Address1");
    SetPKIProcessed(true);
    SetDigitalSignatureStatus(Seed + ".DigitalSignatureStatus");
  }
};

class TMemPID : public TMemBag, public IPID {
 public:
  std::string GetSetID() override { return T("SetID"); }
  void SetSetID(const std::string& Value) override { T("SetID", Value); }
  Ref<IHL7CX> GetExternal_ID() override { return N<IHL7CX, TMemCX>("External_ID"); }
  void SetExternal_ID(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetExternal_ID()); }
  int GetInternal_IDCount() override { return RepCount("Internal_ID"); }
  Ref<IHL7CX> GetInternal_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Internal_ID", Index); }
  void SetInternal_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetInternal_ID(Index)); }
  Ref<IHL7CXList> GetInternal_ID_List() override { return MakeRef<TMemCXList>(this, "Internal_ID"); }
  int GetAlternate_IDCount() override { return RepCount("Alternate_ID"); }
  Ref<IHL7CX> GetAlternate_ID(int Index) override { return RepItem<IHL7CX, TMemCX>("Alternate_ID", Index); }
  void SetAlternate_ID(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetAlternate_ID(Index)); }
  Ref<IHL7CXList> GetAlternate_ID_List() override { return MakeRef<TMemCXList>(this, "Alternate_ID"); }
  int GetPatient_NameCount() override { return RepCount("Patient_Name"); }
  Ref<IHL7XPN> GetPatient_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Patient_Name", Index); }
  void SetPatient_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetPatient_Name(Index)); }
  Ref<IHL7XPNList> GetPatient_Name_List() override { return MakeRef<TMemXPNList>(this, "Patient_Name"); }
  Ref<IHL7XPN> GetMothers_Maiden_Name() override { return N<IHL7XPN, TMemXPN>("Mothers_Maiden_Name"); }
  void SetMothers_Maiden_Name(const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetMothers_Maiden_Name()); }
  std::string GetDate_Of_Birth() override { return T("Date_Of_Birth"); }
  void SetDate_Of_Birth(const std::string& Value) override { T("Date_Of_Birth", Value); }
  std::string GetSex() override { return T("Sex"); }
  void SetSex(const std::string& Value) override { T("Sex", Value); }
  int GetPatient_AliasCount() override { return RepCount("Patient_Alias"); }
  Ref<IHL7XPN> GetPatient_Alias(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Patient_Alias", Index); }
  void SetPatient_Alias(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetPatient_Alias(Index)); }
  Ref<IHL7XPNList> GetPatient_Alias_List() override { return MakeRef<TMemXPNList>(this, "Patient_Alias"); }
  int GetRaceCount() override { return RepCount("Race"); }
  Ref<IHL7CE> GetRace(int Index) override { return RepItem<IHL7CE, TMemCE>("Race", Index); }
  void SetRace(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRace(Index)); }
  Ref<IHL7CEList> GetRace_List() override { return MakeRef<TMemCEList>(this, "Race"); }
  int GetPatient_AddressCount() override { return RepCount("Patient_Address"); }
  Ref<IHL7XAD> GetPatient_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Patient_Address", Index); }
  void SetPatient_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetPatient_Address(Index)); }
  Ref<IHL7XADList> GetPatient_Address_List() override { return MakeRef<TMemXADList>(this, "Patient_Address"); }
  std::string GetCounty_Code() override { return T("County_Code"); }
  void SetCounty_Code(const std::string& Value) override { T("County_Code", Value); }
  int GetPhone_Number_HomeCount() override { return RepCount("Phone_Number_Home"); }
  Ref<IHL7XTN> GetPhone_Number_Home(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Phone_Number_Home", Index); }
  void SetPhone_Number_Home(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPhone_Number_Home(Index)); }
  Ref<IHL7XTNList> GetPhone_Number_Home_List() override { return MakeRef<TMemXTNList>(this, "Phone_Number_Home"); }
  int GetPhone_Number_BusinessCount() override { return RepCount("Phone_Number_Business"); }
  Ref<IHL7XTN> GetPhone_Number_Business(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Phone_Number_Business", Index); }
  void SetPhone_Number_Business(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPhone_Number_Business(Index)); }
  Ref<IHL7XTNList> GetPhone_Number_Business_List() override { return MakeRef<TMemXTNList>(this, "Phone_Number_Business"); }
  Ref<IHL7CE> GetPrimary_Language() override { return N<IHL7CE, TMemCE>("Primary_Language"); }
  void SetPrimary_Language(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPrimary_Language()); }
  Ref<IHL7CE> GetMarital_Status() override { return N<IHL7CE, TMemCE>("Marital_Status"); }
  void SetMarital_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetMarital_Status()); }
  Ref<IHL7CE> GetReligion() override { return N<IHL7CE, TMemCE>("Religion"); }
  void SetReligion(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReligion()); }
  Ref<IHL7CX> GetAccount_Number() override { return N<IHL7CX, TMemCX>("Account_Number"); }
  void SetAccount_Number(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetAccount_Number()); }
  std::string GetSSN_Number() override { return T("SSN_Number"); }
  void SetSSN_Number(const std::string& Value) override { T("SSN_Number", Value); }
  Ref<IHL7DLN> GetDrivers_License_Number() override { return N<IHL7DLN, TMemDLN>("Drivers_License_Number"); }
  void SetDrivers_License_Number(const Ref<IHL7DLN>& Value) override { CopyDLN(Value, GetDrivers_License_Number()); }
  int GetMothers_IdentifierCount() override { return RepCount("Mothers_Identifier"); }
  Ref<IHL7CX> GetMothers_Identifier(int Index) override { return RepItem<IHL7CX, TMemCX>("Mothers_Identifier", Index); }
  void SetMothers_Identifier(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetMothers_Identifier(Index)); }
  Ref<IHL7CXList> GetMothers_Identifier_List() override { return MakeRef<TMemCXList>(this, "Mothers_Identifier"); }
  int GetEthnic_GroupCount() override { return RepCount("Ethnic_Group"); }
  Ref<IHL7CE> GetEthnic_Group(int Index) override { return RepItem<IHL7CE, TMemCE>("Ethnic_Group", Index); }
  void SetEthnic_Group(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEthnic_Group(Index)); }
  Ref<IHL7CEList> GetEthnic_Group_List() override { return MakeRef<TMemCEList>(this, "Ethnic_Group"); }
  std::string GetBirth_Place() override { return T("Birth_Place"); }
  void SetBirth_Place(const std::string& Value) override { T("Birth_Place", Value); }
  std::string GetMultiple_Birth_Indicator() override { return T("Multiple_Birth_Indicator"); }
  void SetMultiple_Birth_Indicator(const std::string& Value) override { T("Multiple_Birth_Indicator", Value); }
  std::string GetBirth_Order() override { return T("Birth_Order"); }
  void SetBirth_Order(const std::string& Value) override { T("Birth_Order", Value); }
  int GetCitizenshipCount() override { return RepCount("Citizenship"); }
  Ref<IHL7CE> GetCitizenship(int Index) override { return RepItem<IHL7CE, TMemCE>("Citizenship", Index); }
  void SetCitizenship(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCitizenship(Index)); }
  Ref<IHL7CEList> GetCitizenship_List() override { return MakeRef<TMemCEList>(this, "Citizenship"); }
  Ref<IHL7CE> GetVeterans_Military_Status() override { return N<IHL7CE, TMemCE>("Veterans_Military_Status"); }
  void SetVeterans_Military_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetVeterans_Military_Status()); }
  Ref<IHL7CE> GetNationality() override { return N<IHL7CE, TMemCE>("Nationality"); }
  void SetNationality(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetNationality()); }
  std::string GetPatient_Death_Date() override { return T("Patient_Death_Date"); }
  void SetPatient_Death_Date(const std::string& Value) override { T("Patient_Death_Date", Value); }
  std::string GetPatient_Death_Indicator() override { return T("Patient_Death_Indicator"); }
  void SetPatient_Death_Indicator(const std::string& Value) override { T("Patient_Death_Indicator", Value); }
  void Fill(const std::string& Seed) override {
    SetSetID(Seed + ".SetID");
    FillBag(GetExternal_ID(), Seed + ".External_ID");
    FillBag(GetInternal_ID(0), Seed + ".Internal_ID0");
    FillBag(GetInternal_ID(1), Seed + ".Internal_ID1");
    FillBag(GetAlternate_ID(0), Seed + ".Alternate_ID0");
    FillBag(GetAlternate_ID(1), Seed + ".Alternate_ID1");
    FillBag(GetPatient_Name(0), Seed + ".Patient_Name0");
    FillBag(GetPatient_Name(1), Seed + ".Patient_Name1");
    FillBag(GetMothers_Maiden_Name(), Seed + ".Mothers_Maiden_Name");
    SetDate_Of_Birth(Seed + ".Date_Of_Birth");
    SetSex(Seed + ".Sex");
    FillBag(GetPatient_Alias(0), Seed + ".Patient_Alias0");
    FillBag(GetPatient_Alias(1), Seed + ".Patient_Alias1");
    FillBag(GetRace(0), Seed + ".Race0");
    FillBag(GetRace(1), Seed + ".Race1");
    FillBag(GetPatient_Address(0), Seed + ".Patient_Address0");
    FillBag(GetPatient_Address(1), Seed + ".Patient_Address1");
    SetCounty_Code(Seed + ".County_Code");
    FillBag(GetPhone_Number_Home(0), Seed + ".Phone_Number_Home0");
    FillBag(GetPhone_Number_Home(1), Seed + ".Phone_Number_Home1");
    FillBag(GetPhone_Number_Business(0), Seed + ".Phone_Number_Business0");
    FillBag(GetPhone_Number_Business(1), Seed + ".Phone_Number_Business1");
    FillBag(GetPrimary_Language(), Seed + ".Primary_Language");
    FillBag(GetMarital_Status(), Seed + ".Marital_Status");
    FillBag(GetReligion(), Seed + ".Religion");
    FillBag(GetAccount_Number(), Seed + ".Account_Number");
    SetSSN_Number(Seed + ".SSN_Number");
    FillBag(GetDrivers_License_Number(), Seed + ".Drivers_License_Number");
    FillBag(GetMothers_Identifier(0), Seed + ".Mothers_Identifier0");
    FillBag(GetMothers_Identifier(1), Seed + ".Mothers_Identifier1");
    FillBag(GetEthnic_Group(0), Seed + ".Ethnic_Group0");
    FillBag(GetEthnic_Group(1), Seed + ".Ethnic_Group1");
    SetBirth_Place(Seed + ".Birth_Place");
    SetMultiple_Birth_Indicator(Seed + ".Multiple_Birth_Indicator");
    SetBirth_Order(Seed + ".Birth_Order");
    FillBag(GetCitizenship(0), Seed + ".Citizenship0");
    FillBag(GetCitizenship(1), Seed + ".Citizenship1");
    FillBag(GetVeterans_Military_Status(), Seed + ".Veterans_Military_Status");
    FillBag(GetNationality(), Seed + ".Nationality");
    SetPatient_Death_Date(Seed + ".Patient_Death_Date");
    SetPatient_Death_Indicator(Seed + ".Patient_Death_Indicator");
  }
};

class TMemPRD : public TMemBag, public IPRD {
 public:
  int GetRoleCount() override { return RepCount("Role"); }
  Ref<IHL7CE> GetRole(int Index) override { return RepItem<IHL7CE, TMemCE>("Role", Index); }
  void SetRole(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRole(Index)); }
  Ref<IHL7CEList> GetRole_List() override { return MakeRef<TMemCEList>(this, "Role"); }
  int GetProvider_NameCount() override { return RepCount("Provider_Name"); }
  Ref<IHL7XPN> GetProvider_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Provider_Name", Index); }
  void SetProvider_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetProvider_Name(Index)); }
  Ref<IHL7XPNList> GetProvider_Name_List() override { return MakeRef<TMemXPNList>(this, "Provider_Name"); }
  int GetProvider_AddressCount() override { return RepCount("Provider_Address"); }
  Ref<IHL7XAD> GetProvider_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Provider_Address", Index); }
  void SetProvider_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetProvider_Address(Index)); }
  Ref<IHL7XADList> GetProvider_Address_List() override { return MakeRef<TMemXADList>(this, "Provider_Address"); }
  Ref<IHL7PL> GetProvider_Location() override { return N<IHL7PL, TMemPL>("Provider_Location"); }
  void SetProvider_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetProvider_Location()); }
  int GetProvider_Communication_InformationCount() override { return RepCount("Provider_Communication_Information"); }
  Ref<IHL7XTN> GetProvider_Communication_Information(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Provider_Communication_Information", Index); }
  void SetProvider_Communication_Information(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetProvider_Communication_Information(Index)); }
  Ref<IHL7XTNList> GetProvider_Communication_Information_List() override { return MakeRef<TMemXTNList>(this, "Provider_Communication_Information"); }
  Ref<IHL7CE> GetPreferred_Method_of_Contact() override { return N<IHL7CE, TMemCE>("Preferred_Method_of_Contact"); }
  void SetPreferred_Method_of_Contact(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPreferred_Method_of_Contact()); }
  int GetProvider_IdentifiersCount() override { return RepCount("Provider_Identifiers"); }
  Ref<IHL7PRD_ID> GetProvider_Identifiers(int Index) override { return RepItem<IHL7PRD_ID, TMemPRD_ID>("Provider_Identifiers", Index); }
  void SetProvider_Identifiers(int Index, const Ref<IHL7PRD_ID>& Value) override { CopyPRD_ID(Value, GetProvider_Identifiers(Index)); }
  std::string GetEffective_Start_Date_of_Role() override { return T("Effective_Start_Date_of_Role"); }
  void SetEffective_Start_Date_of_Role(const std::string& Value) override { T("Effective_Start_Date_of_Role", Value); }
  std::string GetEffective_End_Date_of_Role() override { return T("Effective_End_Date_of_Role"); }
  void SetEffective_End_Date_of_Role(const std::string& Value) override { T("Effective_End_Date_of_Role", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetRole(0), Seed + ".Role0");
    FillBag(GetRole(1), Seed + ".Role1");
    FillBag(GetProvider_Name(0), Seed + ".Provider_Name0");
    FillBag(GetProvider_Name(1), Seed + ".Provider_Name1");
    FillBag(GetProvider_Address(0), Seed + ".Provider_Address0");
    FillBag(GetProvider_Address(1), Seed + ".Provider_Address1");
    FillBag(GetProvider_Location(), Seed + ".Provider_Location");
    FillBag(GetProvider_Communication_Information(0), Seed + ".Provider_Communication_Information0");
    FillBag(GetProvider_Communication_Information(1), Seed + ".Provider_Communication_Information1");
    FillBag(GetPreferred_Method_of_Contact(), Seed + ".Preferred_Method_of_Contact");
    FillBag(GetProvider_Identifiers(0), Seed + ".Provider_Identifiers0");
    FillBag(GetProvider_Identifiers(1), Seed + ".Provider_Identifiers1");
    SetEffective_Start_Date_of_Role(Seed + ".Effective_Start_Date_of_Role");
    SetEffective_End_Date_of_Role(Seed + ".Effective_End_Date_of_Role");
  }
};

class TMemPV1 : public TMemBag, public IPV1 {
 public:
  std::string GetSet_ID() override { return T("Set_ID"); }
  void SetSet_ID(const std::string& Value) override { T("Set_ID", Value); }
  std::string GetPatient_Class() override { return T("Patient_Class"); }
  void SetPatient_Class(const std::string& Value) override { T("Patient_Class", Value); }
  Ref<IHL7PL> GetAssigned_Patient_Location() override { return N<IHL7PL, TMemPL>("Assigned_Patient_Location"); }
  void SetAssigned_Patient_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetAssigned_Patient_Location()); }
  std::string GetAdmission_Type() override { return T("Admission_Type"); }
  void SetAdmission_Type(const std::string& Value) override { T("Admission_Type", Value); }
  Ref<IHL7CX> GetPreadmit_Number() override { return N<IHL7CX, TMemCX>("Preadmit_Number"); }
  void SetPreadmit_Number(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetPreadmit_Number()); }
  Ref<IHL7PL> GetPrior_Patient_Location() override { return N<IHL7PL, TMemPL>("Prior_Patient_Location"); }
  void SetPrior_Patient_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetPrior_Patient_Location()); }
  int GetAttending_DoctorCount() override { return RepCount("Attending_Doctor"); }
  Ref<IHL7XCN> GetAttending_Doctor(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Attending_Doctor", Index); }
  void SetAttending_Doctor(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetAttending_Doctor(Index)); }
  void AddAttending_Doctor(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetAttending_Doctor(RepCount("Attending_Doctor"))); }
  Ref<IHL7XCNList> GetAttending_Doctor_List() override { return MakeRef<TMemXCNList>(this, "Attending_Doctor"); }
  int GetReferring_DoctorCount() override { return RepCount("Referring_Doctor"); }
  Ref<IHL7XCN> GetReferring_Doctor(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Referring_Doctor", Index); }
  void SetReferring_Doctor(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetReferring_Doctor(Index)); }
  void AddReferring_Doctor(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetReferring_Doctor(RepCount("Referring_Doctor"))); }
  Ref<IHL7XCNList> GetReferring_Doctor_List() override { return MakeRef<TMemXCNList>(this, "Referring_Doctor"); }
  int GetConsulting_DoctorCount() override { return RepCount("Consulting_Doctor"); }
  Ref<IHL7XCN> GetConsulting_Doctor(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Consulting_Doctor", Index); }
  void SetConsulting_Doctor(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetConsulting_Doctor(Index)); }
  void AddConsulting_Doctor(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetConsulting_Doctor(RepCount("Consulting_Doctor"))); }
  Ref<IHL7XCNList> GetConsulting_Doctor_List() override { return MakeRef<TMemXCNList>(this, "Consulting_Doctor"); }
  std::string GetHospital_Service() override { return T("Hospital_Service"); }
  void SetHospital_Service(const std::string& Value) override { T("Hospital_Service", Value); }
  Ref<IHL7PL> GetTemporary_Location() override { return N<IHL7PL, TMemPL>("Temporary_Location"); }
  void SetTemporary_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetTemporary_Location()); }
  std::string GetPreAdmit_Test_Indicator() override { return T("PreAdmit_Test_Indicator"); }
  void SetPreAdmit_Test_Indicator(const std::string& Value) override { T("PreAdmit_Test_Indicator", Value); }
  std::string GetReadmission_Indicator() override { return T("Readmission_Indicator"); }
  void SetReadmission_Indicator(const std::string& Value) override { T("Readmission_Indicator", Value); }
  std::string GetAdmit_Source() override { return T("Admit_Source"); }
  void SetAdmit_Source(const std::string& Value) override { T("Admit_Source", Value); }
  int GetAmbulatory_StatusCount() override { return RepTextCount("Ambulatory_Status"); }
  std::string GetAmbulatory_Status(int Index) override { return RepText("Ambulatory_Status", Index); }
  void SetAmbulatory_Status(int Index, const std::string& Value) override { SetRepText("Ambulatory_Status", Index, Value); }
  void AddAmbulatory_Status(const std::string& Value) override { SetAmbulatory_Status(GetAmbulatory_StatusCount(), Value); }
  Ref<IHL7StringList> GetAmbulatory_Status_List() override { return MakeRef<TMemStringList>(this, "Ambulatory_Status"); }
  std::string GetVIP_Indicator() override { return T("VIP_Indicator"); }
  void SetVIP_Indicator(const std::string& Value) override { T("VIP_Indicator", Value); }
  int GetAdmitting_DoctorCount() override { return RepCount("Admitting_Doctor"); }
  Ref<IHL7XCN> GetAdmitting_Doctor(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Admitting_Doctor", Index); }
  void SetAdmitting_Doctor(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetAdmitting_Doctor(Index)); }
  void AddAdmitting_Doctor(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetAdmitting_Doctor(RepCount("Admitting_Doctor"))); }
  Ref<IHL7XCNList> GetAdmitting_Doctor_List() override { return MakeRef<TMemXCNList>(this, "Admitting_Doctor"); }
  std::string GetPatient_Type() override { return T("Patient_Type"); }
  void SetPatient_Type(const std::string& Value) override { T("Patient_Type", Value); }
  Ref<IHL7CX> GetVisit_Number() override { return N<IHL7CX, TMemCX>("Visit_Number"); }
  void SetVisit_Number(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetVisit_Number()); }
  int GetFinancial_ClassCount() override { return RepCount("Financial_Class"); }
  Ref<IHL7FC> GetFinancial_Class(int Index) override { return RepItem<IHL7FC, TMemFC>("Financial_Class", Index); }
  void SetFinancial_Class(int Index, const Ref<IHL7FC>& Value) override { CopyFC(Value, GetFinancial_Class(Index)); }
  void AddFinancial_Class(const Ref<IHL7FC>& Value) override { CopyFC(Value, GetFinancial_Class(RepCount("Financial_Class"))); }
  std::string GetCharge_Price_Indicator() override { return T("Charge_Price_Indicator"); }
  void SetCharge_Price_Indicator(const std::string& Value) override { T("Charge_Price_Indicator", Value); }
  std::string GetCourtesy_Code() override { return T("Courtesy_Code"); }
  void SetCourtesy_Code(const std::string& Value) override { T("Courtesy_Code", Value); }
  std::string GetCredit_Rating() override { return T("Credit_Rating"); }
  void SetCredit_Rating(const std::string& Value) override { T("Credit_Rating", Value); }
  int GetContract_CodeCount() override { return RepTextCount("Contract_Code"); }
  std::string GetContract_Code(int Index) override { return RepText("Contract_Code", Index); }
  void SetContract_Code(int Index, const std::string& Value) override { SetRepText("Contract_Code", Index, Value); }
  void AddContract_Code(const std::string& Value) override { SetContract_Code(GetContract_CodeCount(), Value); }
  Ref<IHL7StringList> GetContract_Code_List() override { return MakeRef<TMemStringList>(this, "Contract_Code"); }
  int GetContract_Effective_DateCount() override { return RepTextCount("Contract_Effective_Date"); }
  std::string GetContract_Effective_Date(int Index) override { return RepText("Contract_Effective_Date", Index); }
  void SetContract_Effective_Date(int Index, const std::string& Value) override { SetRepText("Contract_Effective_Date", Index, Value); }
  void AddContract_Effective_Date(const std::string& Value) override { SetContract_Effective_Date(GetContract_Effective_DateCount(), Value); }
  Ref<IHL7StringList> GetContract_Effective_Date_List() override { return MakeRef<TMemStringList>(this, "Contract_Effective_Date"); }
  int GetContract_AmountCount() override { return RepTextCount("Contract_Amount"); }
  std::string GetContract_Amount(int Index) override { return RepText("Contract_Amount", Index); }
  void SetContract_Amount(int Index, const std::string& Value) override { SetRepText("Contract_Amount", Index, Value); }
  void AddContract_Amount(const std::string& Value) override { SetContract_Amount(GetContract_AmountCount(), Value); }
  Ref<IHL7StringList> GetContract_Amount_List() override { return MakeRef<TMemStringList>(this, "Contract_Amount"); }
  int GetContract_PeriodCount() override { return RepTextCount("Contract_Period"); }
  std::string GetContract_Period(int Index) override { return RepText("Contract_Period", Index); }
  void SetContract_Period(int Index, const std::string& Value) override { SetRepText("Contract_Period", Index, Value); }
  void AddContract_Period(const std::string& Value) override { SetContract_Period(GetContract_PeriodCount(), Value); }
  Ref<IHL7StringList> GetContract_Period_List() override { return MakeRef<TMemStringList>(this, "Contract_Period"); }
  std::string GetInterest_Code() override { return T("Interest_Code"); }
  void SetInterest_Code(const std::string& Value) override { T("Interest_Code", Value); }
  std::string GetBad_Debt_Code() override { return T("Bad_Debt_Code"); }
  void SetBad_Debt_Code(const std::string& Value) override { T("Bad_Debt_Code", Value); }
  std::string GetBad_Debt_Date() override { return T("Bad_Debt_Date"); }
  void SetBad_Debt_Date(const std::string& Value) override { T("Bad_Debt_Date", Value); }
  std::string GetBad_Debt_Agency_Code() override { return T("Bad_Debt_Agency_Code"); }
  void SetBad_Debt_Agency_Code(const std::string& Value) override { T("Bad_Debt_Agency_Code", Value); }
  std::string GetBad_Debt_Transfer_Amount() override { return T("Bad_Debt_Transfer_Amount"); }
  void SetBad_Debt_Transfer_Amount(const std::string& Value) override { T("Bad_Debt_Transfer_Amount", Value); }
  std::string GetBad_Debt_Recovery_Amount() override { return T("Bad_Debt_Recovery_Amount"); }
  void SetBad_Debt_Recovery_Amount(const std::string& Value) override { T("Bad_Debt_Recovery_Amount", Value); }
  std::string GetDelete_Account_Indicator() override { return T("Delete_Account_Indicator"); }
  void SetDelete_Account_Indicator(const std::string& Value) override { T("Delete_Account_Indicator", Value); }
  std::string GetDelete_Account_Date() override { return T("Delete_Account_Date"); }
  void SetDelete_Account_Date(const std::string& Value) override { T("Delete_Account_Date", Value); }
  std::string GetDischarge_Disposition() override { return T("Discharge_Disposition"); }
  void SetDischarge_Disposition(const std::string& Value) override { T("Discharge_Disposition", Value); }
  Ref<IHL7CM_PV137> GetDischarge_To_Location() override { return N<IHL7CM_PV137, TMemCM_PV137>("Discharge_To_Location"); }
  void SetDischarge_To_Location(const Ref<IHL7CM_PV137>& Value) override { CopyCM_PV137(Value, GetDischarge_To_Location()); }
  std::string GetDiet_Type() override { return T("Diet_Type"); }
  void SetDiet_Type(const std::string& Value) override { T("Diet_Type", Value); }
  std::string GetServicing_Facility() override { return T("Servicing_Facility"); }
  void SetServicing_Facility(const std::string& Value) override { T("Servicing_Facility", Value); }
  std::string GetBed_Status() override { return T("Bed_Status"); }
  void SetBed_Status(const std::string& Value) override { T("Bed_Status", Value); }
  std::string GetAccount_Status() override { return T("Account_Status"); }
  void SetAccount_Status(const std::string& Value) override { T("Account_Status", Value); }
  Ref<IHL7PL> GetPending_Location() override { return N<IHL7PL, TMemPL>("Pending_Location"); }
  void SetPending_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetPending_Location()); }
  Ref<IHL7PL> GetPrior_Temp_Location() override { return N<IHL7PL, TMemPL>("Prior_Temp_Location"); }
  void SetPrior_Temp_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetPrior_Temp_Location()); }
  std::string GetAdmit_Date() override { return T("Admit_Date"); }
  void SetAdmit_Date(const std::string& Value) override { T("Admit_Date", Value); }
  std::string GetDischarge_Date() override { return T("Discharge_Date"); }
  void SetDischarge_Date(const std::string& Value) override { T("Discharge_Date", Value); }
  std::string GetCurrent_Patient_Balance() override { return T("Current_Patient_Balance"); }
  void SetCurrent_Patient_Balance(const std::string& Value) override { T("Current_Patient_Balance", Value); }
  std::string GetTotal_Charges() override { return T("Total_Charges"); }
  void SetTotal_Charges(const std::string& Value) override { T("Total_Charges", Value); }
  std::string GetTotal_Adjustments() override { return T("Total_Adjustments"); }
  void SetTotal_Adjustments(const std::string& Value) override { T("Total_Adjustments", Value); }
  std::string GetTotal_Payments() override { return T("Total_Payments"); }
  void SetTotal_Payments(const std::string& Value) override { T("Total_Payments", Value); }
  Ref<IHL7CX> GetAlternate_Visit_ID() override { return N<IHL7CX, TMemCX>("Alternate_Visit_ID"); }
  void SetAlternate_Visit_ID(const Ref<IHL7CX>& Value) override { CopyCX(Value, GetAlternate_Visit_ID()); }
  std::string GetVisit_Indicator() override { return T("Visit_Indicator"); }
  void SetVisit_Indicator(const std::string& Value) override { T("Visit_Indicator", Value); }
  int GetOther_Healthcare_ProviderCount() override { return RepCount("Other_Healthcare_Provider"); }
  Ref<IHL7XCN> GetOther_Healthcare_Provider(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Other_Healthcare_Provider", Index); }
  void SetOther_Healthcare_Provider(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOther_Healthcare_Provider(Index)); }
  void AddOther_Healthcare_Provider(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOther_Healthcare_Provider(RepCount("Other_Healthcare_Provider"))); }
  Ref<IHL7XCNList> GetOther_Healthcare_Provider_List() override { return MakeRef<TMemXCNList>(this, "Other_Healthcare_Provider"); }
  void Fill(const std::string& Seed) override {
    SetSet_ID(Seed + ".Set_ID");
    SetPatient_Class(Seed + ".Patient_Class");
    FillBag(GetAssigned_Patient_Location(), Seed + ".Assigned_Patient_Location");
    SetAdmission_Type(Seed + ".Admission_Type");
    FillBag(GetPreadmit_Number(), Seed + ".Preadmit_Number");
    FillBag(GetPrior_Patient_Location(), Seed + ".Prior_Patient_Location");
    FillBag(GetAttending_Doctor(0), Seed + ".Attending_Doctor0");
    FillBag(GetAttending_Doctor(1), Seed + ".Attending_Doctor1");
    FillBag(GetReferring_Doctor(0), Seed + ".Referring_Doctor0");
    FillBag(GetReferring_Doctor(1), Seed + ".Referring_Doctor1");
    FillBag(GetConsulting_Doctor(0), Seed + ".Consulting_Doctor0");
    FillBag(GetConsulting_Doctor(1), Seed + ".Consulting_Doctor1");
    SetHospital_Service(Seed + ".Hospital_Service");
    FillBag(GetTemporary_Location(), Seed + ".Temporary_Location");
    SetPreAdmit_Test_Indicator(Seed + ".PreAdmit_Test_Indicator");
    SetReadmission_Indicator(Seed + ".Readmission_Indicator");
    SetAdmit_Source(Seed + ".Admit_Source");
    SetAmbulatory_Status(0, Seed + ".Ambulatory_Status0");
    SetAmbulatory_Status(1, Seed + ".Ambulatory_Status1");
    SetVIP_Indicator(Seed + ".VIP_Indicator");
    FillBag(GetAdmitting_Doctor(0), Seed + ".Admitting_Doctor0");
    FillBag(GetAdmitting_Doctor(1), Seed + ".Admitting_Doctor1");
    SetPatient_Type(Seed + ".Patient_Type");
    FillBag(GetVisit_Number(), Seed + ".Visit_Number");
    FillBag(GetFinancial_Class(0), Seed + ".Financial_Class0");
    FillBag(GetFinancial_Class(1), Seed + ".Financial_Class1");
    SetCharge_Price_Indicator(Seed + ".Charge_Price_Indicator");
    SetCourtesy_Code(Seed + ".Courtesy_Code");
    SetCredit_Rating(Seed + ".Credit_Rating");
    SetContract_Code(0, Seed + ".Contract_Code0");
    SetContract_Code(1, Seed + ".Contract_Code1");
    SetContract_Effective_Date(0, Seed + ".Contract_Effective_Date0");
    SetContract_Effective_Date(1, Seed + ".Contract_Effective_Date1");
    SetContract_Amount(0, Seed + ".Contract_Amount0");
    SetContract_Amount(1, Seed + ".Contract_Amount1");
    SetContract_Period(0, Seed + ".Contract_Period0");
    SetContract_Period(1, Seed + ".Contract_Period1");
    SetInterest_Code(Seed + ".Interest_Code");
    SetBad_Debt_Code(Seed + ".Bad_Debt_Code");
    SetBad_Debt_Date(Seed + ".Bad_Debt_Date");
    SetBad_Debt_Agency_Code(Seed + ".Bad_Debt_Agency_Code");
    SetBad_Debt_Transfer_Amount(Seed + ".Bad_Debt_Transfer_Amount");
    SetBad_Debt_Recovery_Amount(Seed + ".Bad_Debt_Recovery_Amount");
    SetDelete_Account_Indicator(Seed + ".Delete_Account_Indicator");
    SetDelete_Account_Date(Seed + ".Delete_Account_Date");
    SetDischarge_Disposition(Seed + ".Discharge_Disposition");
    FillBag(GetDischarge_To_Location(), Seed + ".Discharge_To_Location");
    SetDiet_Type(Seed + ".Diet_Type");
    SetServicing_Facility(Seed + ".Servicing_Facility");
    SetBed_Status(Seed + ".Bed_Status");
    SetAccount_Status(Seed + ".Account_Status");
    FillBag(GetPending_Location(), Seed + ".Pending_Location");
    FillBag(GetPrior_Temp_Location(), Seed + ".Prior_Temp_Location");
    SetAdmit_Date(Seed + ".Admit_Date");
    SetDischarge_Date(Seed + ".Discharge_Date");
    SetCurrent_Patient_Balance(Seed + ".Current_Patient_Balance");
    SetTotal_Charges(Seed + ".Total_Charges");
    SetTotal_Adjustments(Seed + ".Total_Adjustments");
    SetTotal_Payments(Seed + ".Total_Payments");
    FillBag(GetAlternate_Visit_ID(), Seed + ".Alternate_Visit_ID");
    SetVisit_Indicator(Seed + ".Visit_Indicator");
    FillBag(GetOther_Healthcare_Provider(0), Seed + ".Other_Healthcare_Provider0");
    FillBag(GetOther_Healthcare_Provider(1), Seed + ".Other_Healthcare_Provider1");
  }
};

class TMemQAK : public TMemBag, public IQAK {
 public:
  std::string GetQuery_Tag() override { return T("Query_Tag"); }
  void SetQuery_Tag(const std::string& Value) override { T("Query_Tag", Value); }
  std::string GetQuery_Response_Status() override { return T("Query_Response_Status"); }
  void SetQuery_Response_Status(const std::string& Value) override { T("Query_Response_Status", Value); }
  void Fill(const std::string& Seed) override {
    SetQuery_Tag(Seed + ".Query_Tag");
    SetQuery_Response_Status(Seed + ".Query_Response_Status");
  }
};

class TMemQRD : public TMemBag, public IQRD {
 public:
  std::string GetQuery_Date_Time() override { return T("Query_Date_Time"); }
  void SetQuery_Date_Time(const std::string& Value) override { T("Query_Date_Time", Value); }
  std::string GetQuery_Format_Code() override { return T("Query_Format_Code"); }
  void SetQuery_Format_Code(const std::string& Value) override { T("Query_Format_Code", Value); }
  std::string GetQuery_Priority() override { return T("Query_Priority"); }
  void SetQuery_Priority(const std::string& Value) override { T("Query_Priority", Value); }
  std::string GetQuery_ID() override { return T("Query_ID"); }
  void SetQuery_ID(const std::string& Value) override { T("Query_ID", Value); }
  std::string GetDeferred_Response_Type() override { return T("Deferred_Response_Type"); }
  void SetDeferred_Response_Type(const std::string& Value) override { T("Deferred_Response_Type", Value); }
  std::string GetDeferred_Response_Date_Time() override { return T("Deferred_Response_Date_Time"); }
  void SetDeferred_Response_Date_Time(const std::string& Value) override { T("Deferred_Response_Date_Time", Value); }
  Ref<IHL7CQ> GetQuantity_Limited_Request() override { return N<IHL7CQ, TMemCQ>("Quantity_Limited_Request"); }
  void SetQuantity_Limited_Request(const Ref<IHL7CQ>& Value) override { CopyCQ(Value, GetQuantity_Limited_Request()); }
  int GetWho_Subject_FilterCount() override { return RepCount("Who_Subject_Filter"); }
  Ref<IHL7XCN> GetWho_Subject_Filter(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Who_Subject_Filter", Index); }
  void SetWho_Subject_Filter(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetWho_Subject_Filter(Index)); }
  Ref<IHL7XCNList> GetWho_Subject_Filter_List() override { return MakeRef<TMemXCNList>(this, "Who_Subject_Filter"); }
  int GetWhat_Subject_FilterCount() override { return RepCount("What_Subject_Filter"); }
  Ref<IHL7CE> GetWhat_Subject_Filter(int Index) override { return RepItem<IHL7CE, TMemCE>("What_Subject_Filter", Index); }
  void SetWhat_Subject_Filter(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetWhat_Subject_Filter(Index)); }
  Ref<IHL7CEList> GetWhat_Subject_Filter_List() override { return MakeRef<TMemCEList>(this, "What_Subject_Filter"); }
  int GetWhat_Department_Data_CodeCount() override { return RepCount("What_Department_Data_Code"); }
  Ref<IHL7CE> GetWhat_Department_Data_Code(int Index) override { return RepItem<IHL7CE, TMemCE>("What_Department_Data_Code", Index); }
  void SetWhat_Department_Data_Code(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetWhat_Department_Data_Code(Index)); }
  Ref<IHL7CEList> GetWhat_Department_Data_Code_List() override { return MakeRef<TMemCEList>(this, "What_Department_Data_Code"); }
  int GetWhat_Data_Code_Value_QualCount() override { return RepTextCount("What_Data_Code_Value_Qual"); }
  std::string GetWhat_Data_Code_Value_Qual(int Index) override { return RepText("What_Data_Code_Value_Qual", Index); }
  void SetWhat_Data_Code_Value_Qual(int Index, const std::string& Value) override { SetRepText("What_Data_Code_Value_Qual", Index, Value); }
  Ref<IHL7StringList> GetWhat_Data_Code_Value_Qual_List() override { return MakeRef<TMemStringList>(this, "What_Data_Code_Value_Qual"); }
  std::string GetQuery_Results_Level() override { return T("Query_Results_Level"); }
  void SetQuery_Results_Level(const std::string& Value) override { T("Query_Results_Level", Value); }
  void Fill(const std::string& Seed) override {
    SetQuery_Date_Time(Seed + ".Query_Date_Time");
    SetQuery_Format_Code(Seed + ".Query_Format_Code");
    SetQuery_Priority(Seed + ".Query_Priority");
    SetQuery_ID(Seed + ".Query_ID");
    SetDeferred_Response_Type(Seed + ".Deferred_Response_Type");
    SetDeferred_Response_Date_Time(Seed + ".Deferred_Response_Date_Time");
    FillBag(GetQuantity_Limited_Request(), Seed + ".Quantity_Limited_Request");
    FillBag(GetWho_Subject_Filter(0), Seed + ".Who_Subject_Filter0");
    FillBag(GetWho_Subject_Filter(1), Seed + ".Who_Subject_Filter1");
    FillBag(GetWhat_Subject_Filter(0), Seed + ".What_Subject_Filter0");
    FillBag(GetWhat_Subject_Filter(1), Seed + ".What_Subject_Filter1");
    FillBag(GetWhat_Department_Data_Code(0), Seed + ".What_Department_Data_Code0");
    FillBag(GetWhat_Department_Data_Code(1), Seed + ".What_Department_Data_Code1");
    SetWhat_Data_Code_Value_Qual(0, Seed + ".What_Data_Code_Value_Qual0");
    SetWhat_Data_Code_Value_Qual(1, Seed + ".What_Data_Code_Value_Qual1");
    SetQuery_Results_Level(Seed + ".Query_Results_Level");
  }
};

class TMemQRF : public TMemBag, public IQRF {
 public:
  int GetWhere_Subject_FilterCount() override { return RepTextCount("Where_Subject_Filter"); }
  std::string GetWhere_Subject_Filter(int Index) override { return RepText("Where_Subject_Filter", Index); }
  void SetWhere_Subject_Filter(int Index, const std::string& Value) override { SetRepText("Where_Subject_Filter", Index, Value); }
  void AddWhere_Subject_Filter(const std::string& Value) override { SetWhere_Subject_Filter(GetWhere_Subject_FilterCount(), Value); }
  std::string GetWhen_Data_Start_Date_Time() override { return T("When_Data_Start_Date_Time"); }
  void SetWhen_Data_Start_Date_Time(const std::string& Value) override { T("When_Data_Start_Date_Time", Value); }
  std::string GetWhen_Data_End_Date_Time() override { return T("When_Data_End_Date_Time"); }
  void SetWhen_Data_End_Date_Time(const std::string& Value) override { T("When_Data_End_Date_Time", Value); }
  int GetWhat_User_QualifierCount() override { return RepTextCount("What_User_Qualifier"); }
  std::string GetWhat_User_Qualifier(int Index) override { return RepText("What_User_Qualifier", Index); }
  void SetWhat_User_Qualifier(int Index, const std::string& Value) override { SetRepText("What_User_Qualifier", Index, Value); }
  void AddWhat_User_Qualifier(const std::string& Value) override { SetWhat_User_Qualifier(GetWhat_User_QualifierCount(), Value); }
  int GetOther_QRY_Subject_FilterCount() override { return RepTextCount("Other_QRY_Subject_Filter"); }
  std::string GetOther_QRY_Subject_Filter(int Index) override { return RepText("Other_QRY_Subject_Filter", Index); }
  void SetOther_QRY_Subject_Filter(int Index, const std::string& Value) override { SetRepText("Other_QRY_Subject_Filter", Index, Value); }
  void AddOther_QRY_Subject_Filter(const std::string& Value) override { SetOther_QRY_Subject_Filter(GetOther_QRY_Subject_FilterCount(), Value); }
  int GetWhich_Date_Time_QualifierCount() override { return RepTextCount("Which_Date_Time_Qualifier"); }
  std::string GetWhich_Date_Time_Qualifier(int Index) override { return RepText("Which_Date_Time_Qualifier", Index); }
  void SetWhich_Date_Time_Qualifier(int Index, const std::string& Value) override { SetRepText("Which_Date_Time_Qualifier", Index, Value); }
  void AddWhich_Date_Time_Qualifier(const std::string& Value) override { SetWhich_Date_Time_Qualifier(GetWhich_Date_Time_QualifierCount(), Value); }
  int GetWhich_Date_Time_Status_QualifierCount() override { return RepTextCount("Which_Date_Time_Status_Qualifier"); }
  std::string GetWhich_Date_Time_Status_Qualifier(int Index) override { return RepText("Which_Date_Time_Status_Qualifier", Index); }
  void SetWhich_Date_Time_Status_Qualifier(int Index, const std::string& Value) override { SetRepText("Which_Date_Time_Status_Qualifier", Index, Value); }
  void AddWhich_Date_Time_Status_Qualifier(const std::string& Value) override { SetWhich_Date_Time_Status_Qualifier(GetWhich_Date_Time_Status_QualifierCount(), Value); }
  int GetDate_Time_Selection_QualifierCount() override { return RepTextCount("Date_Time_Selection_Qualifier"); }
  std::string GetDate_Time_Selection_Qualifier(int Index) override { return RepText("Date_Time_Selection_Qualifier", Index); }
  void SetDate_Time_Selection_Qualifier(int Index, const std::string& Value) override { SetRepText("Date_Time_Selection_Qualifier", Index, Value); }
  void AddDate_Time_Selection_Qualifier(const std::string& Value) override { SetDate_Time_Selection_Qualifier(GetDate_Time_Selection_QualifierCount(), Value); }
  void Fill(const std::string& Seed) override {
    SetWhere_Subject_Filter(0, Seed + ".Where_Subject_Filter0");
    SetWhere_Subject_Filter(1, Seed + ".Where_Subject_Filter1");
    SetWhen_Data_Start_Date_Time(Seed + ".When_Data_Start_Date_Time");
    SetWhen_Data_End_Date_Time(Seed + ".When_Data_End_Date_Time");
    SetWhat_User_Qualifier(0, Seed + ".What_User_Qualifier0");
    SetWhat_User_Qualifier(1, Seed + ".What_User_Qualifier1");
    SetOther_QRY_Subject_Filter(0, Seed + ".Other_QRY_Subject_Filter0");
    SetOther_QRY_Subject_Filter(1, Seed + ".Other_QRY_Subject_Filter1");
    SetWhich_Date_Time_Qualifier(0, Seed + ".Which_Date_Time_Qualifier0");
    SetWhich_Date_Time_Qualifier(1, Seed + ".Which_Date_Time_Qualifier1");
    SetWhich_Date_Time_Status_Qualifier(0, Seed + ".Which_Date_Time_Status_Qualifier0");
    SetWhich_Date_Time_Status_Qualifier(1, Seed + ".Which_Date_Time_Status_Qualifier1");
    SetDate_Time_Selection_Qualifier(0, Seed + ".Date_Time_Selection_Qualifier0");
    SetDate_Time_Selection_Qualifier(1, Seed + ".Date_Time_Selection_Qualifier1");
  }
};

class TMemRDF : public TMemBag, public IRDF {
 public:
  std::string GetNumber_Of_Columns_Per_Row() override { return T("Number_Of_Columns_Per_Row"); }
  void SetNumber_Of_Columns_Per_Row(const std::string& Value) override { T("Number_Of_Columns_Per_Row", Value); }
  int GetColumn_DescriptionCount() override { return RepCount("Column_Description"); }
  Ref<IHL7RCD> GetColumn_Description(int Index) override { return RepItem<IHL7RCD, TMemRCD>("Column_Description", Index); }
  void SetColumn_Description(int Index, const Ref<IHL7RCD>& Value) override { CopyRCD(Value, GetColumn_Description(Index)); }
  void AddColumn_Description(const Ref<IHL7RCD>& Value) override { CopyRCD(Value, GetColumn_Description(RepCount("Column_Description"))); }
  void Fill(const std::string& Seed) override {
    SetNumber_Of_Columns_Per_Row(Seed + ".Number_Of_Columns_Per_Row");
    FillBag(GetColumn_Description(0), Seed + ".Column_Description0");
    FillBag(GetColumn_Description(1), Seed + ".Column_Description1");
  }
};

class TMemRDT : public TMemBag, public IRDT {
 public:
  int GetColumn_ValueCount() override { return RepTextCount("Column_Value"); }
  std::string GetColumn_Value(int Index) override { return RepText("Column_Value", Index); }
  void SetColumn_Value(int Index, const std::string& Value) override { SetRepText("Column_Value", Index, Value); }
  int ColumnCount() override { return GetColumn_ValueCount(); }
  std::string GetColumnValue(int Index) override { return GetColumn_Value(Index); }
  void SetColumnValue(int Index, const std::string& Value) override { SetColumn_Value(Index, Value); }
  void Fill(const std::string& Seed) override {
    SetColumn_Value(0, Seed + ".Column_Value0");
    SetColumn_Value(1, Seed + ".Column_Value1");
  }
};

class TMemRF1 : public TMemBag, public IRF1 {
 public:
  Ref<IHL7CE> GetReferral_Status() override { return N<IHL7CE, TMemCE>("Referral_Status"); }
  void SetReferral_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReferral_Status()); }
  Ref<IHL7CE> GetReferral_Priority() override { return N<IHL7CE, TMemCE>("Referral_Priority"); }
  void SetReferral_Priority(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReferral_Priority()); }
  Ref<IHL7CE> GetReferral_Type() override { return N<IHL7CE, TMemCE>("Referral_Type"); }
  void SetReferral_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReferral_Type()); }
  int GetReferral_DispositionCount() override { return RepCount("Referral_Disposition"); }
  Ref<IHL7CE> GetReferral_Disposition(int Index) override { return RepItem<IHL7CE, TMemCE>("Referral_Disposition", Index); }
  void SetReferral_Disposition(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReferral_Disposition(Index)); }
  Ref<IHL7CEList> GetReferral_Disposition_List() override { return MakeRef<TMemCEList>(this, "Referral_Disposition"); }
  Ref<IHL7CE> GetReferral_Category() override { return N<IHL7CE, TMemCE>("Referral_Category"); }
  void SetReferral_Category(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReferral_Category()); }
  Ref<IHL7EI> GetOriginating_Referral_Identifier() override { return N<IHL7EI, TMemEI>("Originating_Referral_Identifier"); }
  void SetOriginating_Referral_Identifier(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetOriginating_Referral_Identifier()); }
  std::string GetEffective_Date() override { return T("Effective_Date"); }
  void SetEffective_Date(const std::string& Value) override { T("Effective_Date", Value); }
  std::string GetExpiration_Date() override { return T("Expiration_Date"); }
  void SetExpiration_Date(const std::string& Value) override { T("Expiration_Date", Value); }
  std::string GetProcess_Date() override { return T("Process_Date"); }
  void SetProcess_Date(const std::string& Value) override { T("Process_Date", Value); }
  int GetReferral_ReasonCount() override { return RepCount("Referral_Reason"); }
  Ref<IHL7CE> GetReferral_Reason(int Index) override { return RepItem<IHL7CE, TMemCE>("Referral_Reason", Index); }
  void SetReferral_Reason(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetReferral_Reason(Index)); }
  Ref<IHL7CEList> GetReferral_Reason_List() override { return MakeRef<TMemCEList>(this, "Referral_Reason"); }
  int GetExternal_Referral_IdentifierCount() override { return RepCount("External_Referral_Identifier"); }
  Ref<IHL7EI> GetExternal_Referral_Identifier(int Index) override { return RepItem<IHL7EI, TMemEI>("External_Referral_Identifier", Index); }
  void SetExternal_Referral_Identifier(int Index, const Ref<IHL7EI>& Value) override { CopyEI(Value, GetExternal_Referral_Identifier(Index)); }
  void Fill(const std::string& Seed) override {
    FillBag(GetReferral_Status(), Seed + ".Referral_Status");
    FillBag(GetReferral_Priority(), Seed + ".Referral_Priority");
    FillBag(GetReferral_Type(), Seed + ".Referral_Type");
    FillBag(GetReferral_Disposition(0), Seed + ".Referral_Disposition0");
    FillBag(GetReferral_Disposition(1), Seed + ".Referral_Disposition1");
    FillBag(GetReferral_Category(), Seed + ".Referral_Category");
    FillBag(GetOriginating_Referral_Identifier(), Seed + ".Originating_Referral_Identifier");
    SetEffective_Date(Seed + ".Effective_Date");
    SetExpiration_Date(Seed + ".Expiration_Date");
    SetProcess_Date(Seed + ".Process_Date");
    FillBag(GetReferral_Reason(0), Seed + ".Referral_Reason0");
    FillBag(GetReferral_Reason(1), Seed + ".Referral_Reason1");
    FillBag(GetExternal_Referral_Identifier(0), Seed + ".External_Referral_Identifier0");
    FillBag(GetExternal_Referral_Identifier(1), Seed + ".External_Referral_Identifier1");
  }
};

class TMemRGS : public TMemBag, public IRGS {
 public:
  std::string GetSet_ID_RGS() override { return T("Set_ID_RGS"); }
  void SetSet_ID_RGS(const std::string& Value) override { T("Set_ID_RGS", Value); }
  std::string GetSegment_Action_Code() override { return T("Segment_Action_Code"); }
  void SetSegment_Action_Code(const std::string& Value) override { T("Segment_Action_Code", Value); }
  Ref<IHL7CE> GetResource_Group_ID() override { return N<IHL7CE, TMemCE>("Resource_Group_ID"); }
  void SetResource_Group_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetResource_Group_ID()); }
  void Fill(const std::string& Seed) override {
    SetSet_ID_RGS(Seed + ".Set_ID_RGS");
    SetSegment_Action_Code(Seed + ".Segment_Action_Code");
    FillBag(GetResource_Group_ID(), Seed + ".Resource_Group_ID");
  }
};

class TMemRXC : public TMemBag, public IRXC {
 public:
  std::string GetRX_Component_Type() override { return T("RX_Component_Type"); }
  void SetRX_Component_Type(const std::string& Value) override { T("RX_Component_Type", Value); }
  Ref<IHL7CE> GetComponent_Code() override { return N<IHL7CE, TMemCE>("Component_Code"); }
  void SetComponent_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetComponent_Code()); }
  std::string GetComponent_Amount() override { return T("Component_Amount"); }
  void SetComponent_Amount(const std::string& Value) override { T("Component_Amount", Value); }
  Ref<IHL7CE> GetComponent_Units() override { return N<IHL7CE, TMemCE>("Component_Units"); }
  void SetComponent_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetComponent_Units()); }
  std::string GetComponent_Strength() override { return T("Component_Strength"); }
  void SetComponent_Strength(const std::string& Value) override { T("Component_Strength", Value); }
  Ref<IHL7CE> GetComponent_Strength_Units() override { return N<IHL7CE, TMemCE>("Component_Strength_Units"); }
  void SetComponent_Strength_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetComponent_Strength_Units()); }
  void Fill(const std::string& Seed) override {
    SetRX_Component_Type(Seed + ".RX_Component_Type");
    FillBag(GetComponent_Code(), Seed + ".Component_Code");
    SetComponent_Amount(Seed + ".Component_Amount");
    FillBag(GetComponent_Units(), Seed + ".Component_Units");
    SetComponent_Strength(Seed + ".Component_Strength");
    FillBag(GetComponent_Strength_Units(), Seed + ".Component_Strength_Units");
  }
};

class TMemRXO : public TMemBag, public IRXO {
 public:
  Ref<IHL7CE> GetRequested_Give_Code() override { return N<IHL7CE, TMemCE>("Requested_Give_Code"); }
  void SetRequested_Give_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Give_Code()); }
  std::string GetRequested_Give_Amount_Minimum() override { return T("Requested_Give_Amount_Minimum"); }
  void SetRequested_Give_Amount_Minimum(const std::string& Value) override { T("Requested_Give_Amount_Minimum", Value); }
  std::string GetRequested_Give_Amount_Maximum() override { return T("Requested_Give_Amount_Maximum"); }
  void SetRequested_Give_Amount_Maximum(const std::string& Value) override { T("Requested_Give_Amount_Maximum", Value); }
  Ref<IHL7CE> GetRequested_Give_Units() override { return N<IHL7CE, TMemCE>("Requested_Give_Units"); }
  void SetRequested_Give_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Give_Units()); }
  Ref<IHL7CE> GetRequested_Dosage_Form() override { return N<IHL7CE, TMemCE>("Requested_Dosage_Form"); }
  void SetRequested_Dosage_Form(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Dosage_Form()); }
  int GetProviders_Pharmacy_InstructionsCount() override { return RepCount("Providers_Pharmacy_Instructions"); }
  Ref<IHL7CE> GetProviders_Pharmacy_Instructions(int Index) override { return RepItem<IHL7CE, TMemCE>("Providers_Pharmacy_Instructions", Index); }
  void SetProviders_Pharmacy_Instructions(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProviders_Pharmacy_Instructions(Index)); }
  int GetProviders_Administration_InstructionsCount() override { return RepCount("Providers_Administration_Instructions"); }
  Ref<IHL7CE> GetProviders_Administration_Instructions(int Index) override { return RepItem<IHL7CE, TMemCE>("Providers_Administration_Instructions", Index); }
  void SetProviders_Administration_Instructions(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProviders_Administration_Instructions(Index)); }
  Ref<IHL7CM_RXO8> GetDeliver_to_Location() override { return N<IHL7CM_RXO8, TMemCM_RXO8>("Deliver_to_Location"); }
  void SetDeliver_to_Location(const Ref<IHL7CM_RXO8>& Value) override { CopyCM_RXO8(Value, GetDeliver_to_Location()); }
  std::string GetAllow_Substitutions() override { return T("Allow_Substitutions"); }
  void SetAllow_Substitutions(const std::string& Value) override { T("Allow_Substitutions", Value); }
  Ref<IHL7CE> GetRequested_Dispense_Code() override { return N<IHL7CE, TMemCE>("Requested_Dispense_Code"); }
  void SetRequested_Dispense_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Dispense_Code()); }
  std::string GetRequested_Dispense_Amount() override { return T("Requested_Dispense_Amount"); }
  void SetRequested_Dispense_Amount(const std::string& Value) override { T("Requested_Dispense_Amount", Value); }
  Ref<IHL7CE> GetRequested_Dispense_Units() override { return N<IHL7CE, TMemCE>("Requested_Dispense_Units"); }
  void SetRequested_Dispense_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Dispense_Units()); }
  std::string GetNumber_of_Refills() override { return T("Number_of_Refills"); }
  void SetNumber_of_Refills(const std::string& Value) override { T("Number_of_Refills", Value); }
  int GetOrdering_Providers_DEA_NumberCount() override { return RepCount("Ordering_Providers_DEA_Number"); }
  Ref<IHL7XCN> GetOrdering_Providers_DEA_Number(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Ordering_Providers_DEA_Number", Index); }
  void SetOrdering_Providers_DEA_Number(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetOrdering_Providers_DEA_Number(Index)); }
  int GetPharmacist_Verifier_IDCount() override { return RepCount("Pharmacist_Verifier_ID"); }
  Ref<IHL7XCN> GetPharmacist_Verifier_ID(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Pharmacist_Verifier_ID", Index); }
  void SetPharmacist_Verifier_ID(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetPharmacist_Verifier_ID(Index)); }
  std::string GetNeeds_Human_Review() override { return T("Needs_Human_Review"); }
  void SetNeeds_Human_Review(const std::string& Value) override { T("Needs_Human_Review", Value); }
  std::string GetRequested_Give_Per_Time_Unit() override { return T("Requested_Give_Per_Time_Unit"); }
  void SetRequested_Give_Per_Time_Unit(const std::string& Value) override { T("Requested_Give_Per_Time_Unit", Value); }
  std::string GetRequested_Give_Strength() override { return T("Requested_Give_Strength"); }
  void SetRequested_Give_Strength(const std::string& Value) override { T("Requested_Give_Strength", Value); }
  Ref<IHL7CE> GetRequested_Give_Strength_Units() override { return N<IHL7CE, TMemCE>("Requested_Give_Strength_Units"); }
  void SetRequested_Give_Strength_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Give_Strength_Units()); }
  int GetIndicationCount() override { return RepCount("Indication"); }
  Ref<IHL7CE> GetIndication(int Index) override { return RepItem<IHL7CE, TMemCE>("Indication", Index); }
  void SetIndication(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetIndication(Index)); }
  std::string GetRequested_Give_Rate_Amount() override { return T("Requested_Give_Rate_Amount"); }
  void SetRequested_Give_Rate_Amount(const std::string& Value) override { T("Requested_Give_Rate_Amount", Value); }
  Ref<IHL7CE> GetRequested_Give_Rate_Units() override { return N<IHL7CE, TMemCE>("Requested_Give_Rate_Units"); }
  void SetRequested_Give_Rate_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRequested_Give_Rate_Units()); }
  Ref<IHL7CQ> GetTotal_Daily_Dose() override { return N<IHL7CQ, TMemCQ>("Total_Daily_Dose"); }
  void SetTotal_Daily_Dose(const Ref<IHL7CQ>& Value) override { CopyCQ(Value, GetTotal_Daily_Dose()); }
  Ref<IHL7CEList> GetProviders_Pharmacy_Instructions_List() override { return MakeRef<TMemCEList>(this, "Providers_Pharmacy_Instructions"); }
  Ref<IHL7CEList> GetProviders_Administration_Instructions_List() override { return MakeRef<TMemCEList>(this, "Providers_Administration_Instructions"); }
  Ref<IHL7XCNList> GetOrdering_Providers_DEA_Number_List() override { return MakeRef<TMemXCNList>(this, "Ordering_Providers_DEA_Number"); }
  Ref<IHL7XCNList> GetPharmacist_Treatment_Suppliers_Verifier_ID_List() override { return MakeRef<TMemXCNList>(this, "Pharmacist_Verifier_ID"); }
  Ref<IHL7CEList> GetIndication_List() override { return MakeRef<TMemCEList>(this, "Indication"); }
  void Fill(const std::string& Seed) override {
    FillBag(GetRequested_Give_Code(), Seed + ".Requested_Give_Code");
    SetRequested_Give_Amount_Minimum(Seed + ".Requested_Give_Amount_Minimum");
    SetRequested_Give_Amount_Maximum(Seed + ".Requested_Give_Amount_Maximum");
    FillBag(GetRequested_Give_Units(), Seed + ".Requested_Give_Units");
    FillBag(GetRequested_Dosage_Form(), Seed + ".Requested_Dosage_Form");
    FillBag(GetProviders_Pharmacy_Instructions(0), Seed + ".Providers_Pharmacy_Instructions0");
    FillBag(GetProviders_Pharmacy_Instructions(1), Seed + ".Providers_Pharmacy_Instructions1");
    FillBag(GetProviders_Administration_Instructions(0), Seed + ".Providers_Administration_Instructions0");
    FillBag(GetProviders_Administration_Instructions(1), Seed + ".Providers_Administration_Instructions1");
    FillBag(GetDeliver_to_Location(), Seed + ".Deliver_to_Location");
    SetAllow_Substitutions(Seed + ".Allow_Substitutions");
    FillBag(GetRequested_Dispense_Code(), Seed + ".Requested_Dispense_Code");
    SetRequested_Dispense_Amount(Seed + ".Requested_Dispense_Amount");
    FillBag(GetRequested_Dispense_Units(), Seed + ".Requested_Dispense_Units");
    SetNumber_of_Refills(Seed + ".Number_of_Refills");
    FillBag(GetOrdering_Providers_DEA_Number(0), Seed + ".Ordering_Providers_DEA_Number0");
    FillBag(GetOrdering_Providers_DEA_Number(1), Seed + ".Ordering_Providers_DEA_Number1");
    FillBag(GetPharmacist_Verifier_ID(0), Seed + ".Pharmacist_Verifier_ID0");
    FillBag(GetPharmacist_Verifier_ID(1), Seed + ".Pharmacist_Verifier_ID1");
    SetNeeds_Human_Review(Seed + ".Needs_Human_Review");
    SetRequested_Give_Per_Time_Unit(Seed + ".Requested_Give_Per_Time_Unit");
    SetRequested_Give_Strength(Seed + ".Requested_Give_Strength");
    FillBag(GetRequested_Give_Strength_Units(), Seed + ".Requested_Give_Strength_Units");
    FillBag(GetIndication(0), Seed + ".Indication0");
    FillBag(GetIndication(1), Seed + ".Indication1");
    SetRequested_Give_Rate_Amount(Seed + ".Requested_Give_Rate_Amount");
    FillBag(GetRequested_Give_Rate_Units(), Seed + ".Requested_Give_Rate_Units");
    FillBag(GetTotal_Daily_Dose(), Seed + ".Total_Daily_Dose");
  }
};

class TMemRXR : public TMemBag, public IRXR {
 public:
  Ref<IHL7CE> GetRoute() override { return N<IHL7CE, TMemCE>("Route"); }
  void SetRoute(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRoute()); }
  Ref<IHL7CE> GetSite() override { return N<IHL7CE, TMemCE>("Site"); }
  void SetSite(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSite()); }
  Ref<IHL7CE> GetAdministration_Device() override { return N<IHL7CE, TMemCE>("Administration_Device"); }
  void SetAdministration_Device(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAdministration_Device()); }
  Ref<IHL7CE> GetAdministration_Method() override { return N<IHL7CE, TMemCE>("Administration_Method"); }
  void SetAdministration_Method(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAdministration_Method()); }
  Ref<IHL7CE> GetRouting_Instruction() override { return N<IHL7CE, TMemCE>("Routing_Instruction"); }
  void SetRouting_Instruction(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRouting_Instruction()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetRoute(), Seed + ".Route");
    FillBag(GetSite(), Seed + ".Site");
    FillBag(GetAdministration_Device(), Seed + ".Administration_Device");
    FillBag(GetAdministration_Method(), Seed + ".Administration_Method");
    FillBag(GetRouting_Instruction(), Seed + ".Routing_Instruction");
  }
};

class TMemSCH : public TMemBag, public ISCH {
 public:
  Ref<IHL7EI> GetPlacer_Appointment_ID() override { return N<IHL7EI, TMemEI>("Placer_Appointment_ID"); }
  void SetPlacer_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Appointment_ID()); }
  Ref<IHL7EI> GetFiller_Appointment_ID() override { return N<IHL7EI, TMemEI>("Filler_Appointment_ID"); }
  void SetFiller_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetFiller_Appointment_ID()); }
  std::string GetOccurrence_Number() override { return T("Occurrence_Number"); }
  void SetOccurrence_Number(const std::string& Value) override { T("Occurrence_Number", Value); }
  Ref<IHL7EI> GetPlacer_Group_Number() override { return N<IHL7EI, TMemEI>("Placer_Group_Number"); }
  void SetPlacer_Group_Number(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPlacer_Group_Number()); }
  Ref<IHL7CE> GetSchedule_ID() override { return N<IHL7CE, TMemCE>("Schedule_ID"); }
  void SetSchedule_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSchedule_ID()); }
  Ref<IHL7CE> GetEvent_Reason() override { return N<IHL7CE, TMemCE>("Event_Reason"); }
  void SetEvent_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEvent_Reason()); }
  Ref<IHL7CE> GetAppointment_Reason() override { return N<IHL7CE, TMemCE>("Appointment_Reason"); }
  void SetAppointment_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppointment_Reason()); }
  Ref<IHL7CE> GetAppointment_Type() override { return N<IHL7CE, TMemCE>("Appointment_Type"); }
  void SetAppointment_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppointment_Type()); }
  std::string GetAppointment_Duration() override { return T("Appointment_Duration"); }
  void SetAppointment_Duration(const std::string& Value) override { T("Appointment_Duration", Value); }
  Ref<IHL7CE> GetAppointment_Duration_Units() override { return N<IHL7CE, TMemCE>("Appointment_Duration_Units"); }
  void SetAppointment_Duration_Units(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetAppointment_Duration_Units()); }
  int GetAppointment_Timing_QuantityCount() override { return RepCount("Appointment_Timing_Quantity"); }
  Ref<IHL7TQ> GetAppointment_Timing_Quantity(int Index) override { return RepItem<IHL7TQ, TMemTQ>("Appointment_Timing_Quantity", Index); }
  void SetAppointment_Timing_Quantity(int Index, const Ref<IHL7TQ>& Value) override { CopyTQ(Value, GetAppointment_Timing_Quantity(Index)); }
  int GetPlacer_Contact_PersonCount() override { return RepCount("Placer_Contact_Person"); }
  Ref<IHL7XCN> GetPlacer_Contact_Person(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Placer_Contact_Person", Index); }
  void SetPlacer_Contact_Person(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetPlacer_Contact_Person(Index)); }
  Ref<IHL7XCNList> GetPlacer_Contact_Person_List() override { return MakeRef<TMemXCNList>(this, "Placer_Contact_Person"); }
  Ref<IHL7XTN> GetPlacer_Contact_Phone_Number() override { return N<IHL7XTN, TMemXTN>("Placer_Contact_Phone_Number"); }
  void SetPlacer_Contact_Phone_Number(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPlacer_Contact_Phone_Number()); }
  Ref<IHL7XAD> GetPlacer_Contact_Address() override { return N<IHL7XAD, TMemXAD>("Placer_Contact_Address"); }
  void SetPlacer_Contact_Address(const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetPlacer_Contact_Address()); }
  Ref<IHL7PL> GetPlacer_Contact_Location() override { return N<IHL7PL, TMemPL>("Placer_Contact_Location"); }
  void SetPlacer_Contact_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetPlacer_Contact_Location()); }
  int GetFiller_Contact_PersonCount() override { return RepCount("Filler_Contact_Person"); }
  Ref<IHL7XCN> GetFiller_Contact_Person(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Filler_Contact_Person", Index); }
  void SetFiller_Contact_Person(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetFiller_Contact_Person(Index)); }
  Ref<IHL7XCNList> GetFiller_Contact_Person_List() override { return MakeRef<TMemXCNList>(this, "Filler_Contact_Person"); }
  Ref<IHL7XTN> GetFiller_Contact_Phone_Number() override { return N<IHL7XTN, TMemXTN>("Filler_Contact_Phone_Number"); }
  void SetFiller_Contact_Phone_Number(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetFiller_Contact_Phone_Number()); }
  int GetFiller_Contact_AddressCount() override { return RepCount("Filler_Contact_Address"); }
  Ref<IHL7XAD> GetFiller_Contact_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Filler_Contact_Address", Index); }
  void SetFiller_Contact_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetFiller_Contact_Address(Index)); }
  Ref<IHL7XADList> GetFiller_Contact_Address_List() override { return MakeRef<TMemXADList>(this, "Filler_Contact_Address"); }
  Ref<IHL7PL> GetFiller_Contact_Location() override { return N<IHL7PL, TMemPL>("Filler_Contact_Location"); }
  void SetFiller_Contact_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetFiller_Contact_Location()); }
  Ref<IHL7XCN> GetEntered_by_Person() override { return N<IHL7XCN, TMemXCN>("Entered_by_Person"); }
  void SetEntered_by_Person(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetEntered_by_Person()); }
  int GetEntered_by_Phone_NumberCount() override { return RepCount("Entered_by_Phone_Number"); }
  Ref<IHL7XTN> GetEntered_by_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Entered_by_Phone_Number", Index); }
  void SetEntered_by_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetEntered_by_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetEntered_by_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Entered_by_Phone_Number"); }
  Ref<IHL7PL> GetEntered_by_Location() override { return N<IHL7PL, TMemPL>("Entered_by_Location"); }
  void SetEntered_by_Location(const Ref<IHL7PL>& Value) override { CopyPL(Value, GetEntered_by_Location()); }
  Ref<IHL7EI> GetParent_Placer_Appointment_ID() override { return N<IHL7EI, TMemEI>("Parent_Placer_Appointment_ID"); }
  void SetParent_Placer_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParent_Placer_Appointment_ID()); }
  Ref<IHL7EI> GetParent_Filler_Appointment_ID() override { return N<IHL7EI, TMemEI>("Parent_Filler_Appointment_ID"); }
  void SetParent_Filler_Appointment_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetParent_Filler_Appointment_ID()); }
  Ref<IHL7CE> GetFiller_Status_Code() override { return N<IHL7CE, TMemCE>("Filler_Status_Code"); }
  void SetFiller_Status_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetFiller_Status_Code()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetPlacer_Appointment_ID(), Seed + ".Placer_Appointment_ID");
    FillBag(GetFiller_Appointment_ID(), Seed + ".Filler_Appointment_ID");
    SetOccurrence_Number(Seed + ".Occurrence_Number");
    FillBag(GetPlacer_Group_Number(), Seed + ".Placer_Group_Number");
    FillBag(GetSchedule_ID(), Seed + ".Schedule_ID");
    FillBag(GetEvent_Reason(), Seed + ".Event_Reason");
    FillBag(GetAppointment_Reason(), Seed + ".Appointment_Reason");
    FillBag(GetAppointment_Type(), Seed + ".Appointment_Type");
    SetAppointment_Duration(Seed + ".Appointment_Duration");
    FillBag(GetAppointment_Duration_Units(), Seed + ".Appointment_Duration_Units");
    FillBag(GetAppointment_Timing_Quantity(0), Seed + ".Appointment_Timing_Quantity0");
    FillBag(GetAppointment_Timing_Quantity(1), Seed + ".Appointment_Timing_Quantity1");
    FillBag(GetPlacer_Contact_Person(0), Seed + ".Placer_Contact_Person0");
    FillBag(GetPlacer_Contact_Person(1), Seed + ".Placer_Contact_Person1");
    FillBag(GetPlacer_Contact_Phone_Number(), Seed + ".Placer_Contact_Phone_Number");
    FillBag(GetPlacer_Contact_Address(), Seed + ".Placer_Contact_Address");
    FillBag(GetPlacer_Contact_Location(), Seed + ".Placer_Contact_Location");
    FillBag(GetFiller_Contact_Person(0), Seed + ".Filler_Contact_Person0");
    FillBag(GetFiller_Contact_Person(1), Seed + ".Filler_Contact_Person1");
    FillBag(GetFiller_Contact_Phone_Number(), Seed + ".Filler_Contact_Phone_Number");
    FillBag(GetFiller_Contact_Address(0), Seed + ".Filler_Contact_Address0");
    FillBag(GetFiller_Contact_Address(1), Seed + ".Filler_Contact_Address1");
    FillBag(GetFiller_Contact_Location(), Seed + ".Filler_Contact_Location");
    FillBag(GetEntered_by_Person(), Seed + ".Entered_by_Person");
    FillBag(GetEntered_by_Phone_Number(0), Seed + ".Entered_by_Phone_Number0");
    FillBag(GetEntered_by_Phone_Number(1), Seed + ".Entered_by_Phone_Number1");
    FillBag(GetEntered_by_Location(), Seed + ".Entered_by_Location");
    FillBag(GetParent_Placer_Appointment_ID(), Seed + ".Parent_Placer_Appointment_ID");
    FillBag(GetParent_Filler_Appointment_ID(), Seed + ".Parent_Filler_Appointment_ID");
    FillBag(GetFiller_Status_Code(), Seed + ".Filler_Status_Code");
  }
};

class TMemSPR : public TMemBag, public ISPR {
 public:
  std::string GetQuery_Tag() override { return T("Query_Tag"); }
  void SetQuery_Tag(const std::string& Value) override { T("Query_Tag", Value); }
  std::string GetQuery_Response_Format_Code() override { return T("Query_Response_Format_Code"); }
  void SetQuery_Response_Format_Code(const std::string& Value) override { T("Query_Response_Format_Code", Value); }
  Ref<IHL7CE> GetStored_Procedure_Name() override { return N<IHL7CE, TMemCE>("Stored_Procedure_Name"); }
  void SetStored_Procedure_Name(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetStored_Procedure_Name()); }
  int GetInput_ParameterCount() override { return RepCount("Input_Parameter"); }
  Ref<IHL7QIP> GetInput_Parameter(int Index) override { return RepItem<IHL7QIP, TMemQIP>("Input_Parameter", Index); }
  void SetInput_Parameter(int Index, const Ref<IHL7QIP>& Value) override { CopyQIP(Value, GetInput_Parameter(Index)); }
  void AddInput_Parameter(const Ref<IHL7QIP>& Value) override { CopyQIP(Value, GetInput_Parameter(RepCount("Input_Parameter"))); }
  void Fill(const std::string& Seed) override {
    SetQuery_Tag(Seed + ".Query_Tag");
    SetQuery_Response_Format_Code(Seed + ".Query_Response_Format_Code");
    FillBag(GetStored_Procedure_Name(), Seed + ".Stored_Procedure_Name");
    FillBag(GetInput_Parameter(0), Seed + ".Input_Parameter0");
    FillBag(GetInput_Parameter(1), Seed + ".Input_Parameter1");
  }
};

class TMemSTF : public TMemBag, public ISTF {
 public:
  Ref<IHL7CE> GetPrimary_Key_Value_STF() override { return N<IHL7CE, TMemCE>("Primary_Key_Value_STF"); }
  void SetPrimary_Key_Value_STF(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPrimary_Key_Value_STF()); }
  int GetStaff_ID_CodeCount() override { return RepCount("Staff_ID_Code"); }
  Ref<IHL7CX> GetStaff_ID_Code(int Index) override { return RepItem<IHL7CX, TMemCX>("Staff_ID_Code", Index); }
  void SetStaff_ID_Code(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetStaff_ID_Code(Index)); }
  Ref<IHL7CXList> GetStaff_ID_Code_List() override { return MakeRef<TMemCXList>(this, "Staff_ID_Code"); }
  Ref<IHL7XPN> GetStaff_Name() override { return N<IHL7XPN, TMemXPN>("Staff_Name"); }
  void SetStaff_Name(const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetStaff_Name()); }
  int GetStaff_TypeCount() override { return RepTextCount("Staff_Type"); }
  std::string GetStaff_Type(int Index) override { return RepText("Staff_Type", Index); }
  void SetStaff_Type(int Index, const std::string& Value) override { SetRepText("Staff_Type", Index, Value); }
  Ref<IHL7StringList> GetStaff_Type_List() override { return MakeRef<TMemStringList>(this, "Staff_Type"); }
  std::string GetSex() override { return T("Sex"); }
  void SetSex(const std::string& Value) override { T("Sex", Value); }
  std::string GetDate_Time_of_Birth() override { return T("Date_Time_of_Birth"); }
  void SetDate_Time_of_Birth(const std::string& Value) override { T("Date_Time_of_Birth", Value); }
  std::string GetActive_Inactive_Flag() override { return T("Active_Inactive_Flag"); }
  void SetActive_Inactive_Flag(const std::string& Value) override { T("Active_Inactive_Flag", Value); }
  int GetDepartmentCount() override { return RepCount("Department"); }
  Ref<IHL7CE> GetDepartment(int Index) override { return RepItem<IHL7CE, TMemCE>("Department", Index); }
  void SetDepartment(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDepartment(Index)); }
  Ref<IHL7CEList> GetDepartment_List() override { return MakeRef<TMemCEList>(this, "Department"); }
  int GetServiceCount() override { return RepCount("Service"); }
  Ref<IHL7CE> GetService(int Index) override { return RepItem<IHL7CE, TMemCE>("Service", Index); }
  void SetService(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetService(Index)); }
  Ref<IHL7CEList> GetService_List() override { return MakeRef<TMemCEList>(this, "Service"); }
  int GetPhoneCount() override { return RepCount("Phone"); }
  Ref<IHL7XTN> GetPhone(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Phone", Index); }
  void SetPhone(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPhone(Index)); }
  Ref<IHL7XTNList> GetPhone_List() override { return MakeRef<TMemXTNList>(this, "Phone"); }
  int GetOffice_Home_AddressCount() override { return RepCount("Office_Home_Address"); }
  Ref<IHL7XAD> GetOffice_Home_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Office_Home_Address", Index); }
  void SetOffice_Home_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetOffice_Home_Address(Index)); }
  Ref<IHL7XADList> GetOffice_Home_Address_List() override { return MakeRef<TMemXADList>(this, "Office_Home_Address"); }
  int GetInstitution_Activation_DateCount() override { return RepCount("Institution_Activation_Date"); }
  Ref<IHL7CM_STF> GetInstitution_Activation_Date(int Index) override { return RepItem<IHL7CM_STF, TMemCM_STF>("Institution_Activation_Date", Index); }
  void SetInstitution_Activation_Date(int Index, const Ref<IHL7CM_STF>& Value) override { CopyCM_STF(Value, GetInstitution_Activation_Date(Index)); }
  int GetInstitution_Inactivation_DateCount() override { return RepCount("Institution_Inactivation_Date"); }
  Ref<IHL7CM_STF> GetInstitution_Inactivation_Date(int Index) override { return RepItem<IHL7CM_STF, TMemCM_STF>("Institution_Inactivation_Date", Index); }
  void SetInstitution_Inactivation_Date(int Index, const Ref<IHL7CM_STF>& Value) override { CopyCM_STF(Value, GetInstitution_Inactivation_Date(Index)); }
  int GetBackup_Person_IDCount() override { return RepCount("Backup_Person_ID"); }
  Ref<IHL7CE> GetBackup_Person_ID(int Index) override { return RepItem<IHL7CE, TMemCE>("Backup_Person_ID", Index); }
  void SetBackup_Person_ID(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetBackup_Person_ID(Index)); }
  Ref<IHL7CEList> GetBackup_Person_ID_List() override { return MakeRef<TMemCEList>(this, "Backup_Person_ID"); }
  int GetE_mail_AddressCount() override { return RepTextCount("E_mail_Address"); }
  std::string GetE_mail_Address(int Index) override { return RepText("E_mail_Address", Index); }
  void SetE_mail_Address(int Index, const std::string& Value) override { SetRepText("E_mail_Address", Index, Value); }
  Ref<IHL7StringList> GetE_mail_Address_List() override { return MakeRef<TMemStringList>(this, "E_mail_Address"); }
  std::string GetPreferred_Method_of_Contact() override { return T("Preferred_Method_of_Contact"); }
  void SetPreferred_Method_of_Contact(const std::string& Value) override { T("Preferred_Method_of_Contact", Value); }
  std::string GetMarital_Status() override { return T("Marital_Status"); }
  void SetMarital_Status(const std::string& Value) override { T("Marital_Status", Value); }
  std::string GetJob_Title() override { return T("Job_Title"); }
  void SetJob_Title(const std::string& Value) override { T("Job_Title", Value); }
  Ref<IHL7JCC> GetJob_Code_Class() override { return N<IHL7JCC, TMemJCC>("Job_Code_Class"); }
  void SetJob_Code_Class(const Ref<IHL7JCC>& Value) override { CopyJCC(Value, GetJob_Code_Class()); }
  std::string GetEmployment_Status() override { return T("Employment_Status"); }
  void SetEmployment_Status(const std::string& Value) override { T("Employment_Status", Value); }
  std::string GetAdditional_Insured_on_Auto() override { return T("Additional_Insured_on_Auto"); }
  void SetAdditional_Insured_on_Auto(const std::string& Value) override { T("Additional_Insured_on_Auto", Value); }
  Ref<IHL7DLN> GetDrivers_License_Staff() override { return N<IHL7DLN, TMemDLN>("Drivers_License_Staff"); }
  void SetDrivers_License_Staff(const Ref<IHL7DLN>& Value) override { CopyDLN(Value, GetDrivers_License_Staff()); }
  std::string GetCopy_Auto_Ins() override { return T("Copy_Auto_Ins"); }
  void SetCopy_Auto_Ins(const std::string& Value) override { T("Copy_Auto_Ins", Value); }
  std::string GetAuto_Ins_Expires() override { return T("Auto_Ins_Expires"); }
  void SetAuto_Ins_Expires(const std::string& Value) override { T("Auto_Ins_Expires", Value); }
  std::string GetDate_Last_DMV_Review() override { return T("Date_Last_DMV_Review"); }
  void SetDate_Last_DMV_Review(const std::string& Value) override { T("Date_Last_DMV_Review", Value); }
  std::string GetDate_Next_DMV_Review() override { return T("Date_Next_DMV_Review"); }
  void SetDate_Next_DMV_Review(const std::string& Value) override { T("Date_Next_DMV_Review", Value); }
  void Fill(const std::string& Seed) override {
    FillBag(GetPrimary_Key_Value_STF(), Seed + ".Primary_Key_Value_STF");
    FillBag(GetStaff_ID_Code(0), Seed + ".Staff_ID_Code0");
    FillBag(GetStaff_ID_Code(1), Seed + ".Staff_ID_Code1");
    FillBag(GetStaff_Name(), Seed + ".Staff_Name");
    SetStaff_Type(0, Seed + ".Staff_Type0");
    SetStaff_Type(1, Seed + ".Staff_Type1");
    SetSex(Seed + ".Sex");
    SetDate_Time_of_Birth(Seed + ".Date_Time_of_Birth");
    SetActive_Inactive_Flag(Seed + ".Active_Inactive_Flag");
    FillBag(GetDepartment(0), Seed + ".Department0");
    FillBag(GetDepartment(1), Seed + ".Department1");
    FillBag(GetService(0), Seed + ".Service0");
    FillBag(GetService(1), Seed + ".Service1");
    FillBag(GetPhone(0), Seed + ".Phone0");
    FillBag(GetPhone(1), Seed + ".Phone1");
    FillBag(GetOffice_Home_Address(0), Seed + ".Office_Home_Address0");
    FillBag(GetOffice_Home_Address(1), Seed + ".Office_Home_Address1");
    FillBag(GetInstitution_Activation_Date(0), Seed + ".Institution_Activation_Date0");
    FillBag(GetInstitution_Activation_Date(1), Seed + ".Institution_Activation_Date1");
    FillBag(GetInstitution_Inactivation_Date(0), Seed + ".Institution_Inactivation_Date0");
    FillBag(GetInstitution_Inactivation_Date(1), Seed + ".Institution_Inactivation_Date1");
    FillBag(GetBackup_Person_ID(0), Seed + ".Backup_Person_ID0");
    FillBag(GetBackup_Person_ID(1), Seed + ".Backup_Person_ID1");
    SetE_mail_Address(0, Seed + ".E_mail_Address0");
    SetE_mail_Address(1, Seed + ".E_mail_Address1");
    SetPreferred_Method_of_Contact(Seed + ".Preferred_Method_of_Contact");
    SetMarital_Status(Seed + ".Marital_Status");
    SetJob_Title(Seed + ".Job_Title");
    FillBag(GetJob_Code_Class(), Seed + ".Job_Code_Class");
    SetEmployment_Status(Seed + ".Employment_Status");
    SetAdditional_Insured_on_Auto(Seed + ".Additional_Insured_on_Auto");
    FillBag(GetDrivers_License_Staff(), Seed + ".Drivers_License_Staff");
    SetCopy_Auto_Ins(Seed + ".Copy_Auto_Ins");
    SetAuto_Ins_Expires(Seed + ".Auto_Ins_Expires");
    SetDate_Last_DMV_Review(Seed + ".Date_Last_DMV_Review");
    SetDate_Next_DMV_Review(Seed + ".Date_Next_DMV_Review");
  }
};

class TMemURD : public TMemBag, public IURD {
 public:
  std::string GetRU_Date_Time() override { return T("RU_Date_Time"); }
  void SetRU_Date_Time(const std::string& Value) override { T("RU_Date_Time", Value); }
  std::string GetReport_Priority() override { return T("Report_Priority"); }
  void SetReport_Priority(const std::string& Value) override { T("Report_Priority", Value); }
  int GetRU_Who_Subject_DefinitionCount() override { return RepCount("RU_Who_Subject_Definition"); }
  Ref<IHL7XCN> GetRU_Who_Subject_Definition(int Index) override { return RepItem<IHL7XCN, TMemXCN>("RU_Who_Subject_Definition", Index); }
  void SetRU_Who_Subject_Definition(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetRU_Who_Subject_Definition(Index)); }
  void AddRU_Who_Subject_Definition(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetRU_Who_Subject_Definition(RepCount("RU_Who_Subject_Definition"))); }
  int GetRU_What_Subject_DefinitionCount() override { return RepCount("RU_What_Subject_Definition"); }
  Ref<IHL7CE> GetRU_What_Subject_Definition(int Index) override { return RepItem<IHL7CE, TMemCE>("RU_What_Subject_Definition", Index); }
  void SetRU_What_Subject_Definition(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRU_What_Subject_Definition(Index)); }
  void AddRU_What_Subject_Definition(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRU_What_Subject_Definition(RepCount("RU_What_Subject_Definition"))); }
  int GetRU_What_Department_CodeCount() override { return RepCount("RU_What_Department_Code"); }
  Ref<IHL7CE> GetRU_What_Department_Code(int Index) override { return RepItem<IHL7CE, TMemCE>("RU_What_Department_Code", Index); }
  void SetRU_What_Department_Code(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRU_What_Department_Code(Index)); }
  void AddRU_What_Department_Code(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRU_What_Department_Code(RepCount("RU_What_Department_Code"))); }
  int GetRU_Display_Print_LocationsCount() override { return RepTextCount("RU_Display_Print_Locations"); }
  std::string GetRU_Display_Print_Locations(int Index) override { return RepText("RU_Display_Print_Locations", Index); }
  void SetRU_Display_Print_Locations(int Index, const std::string& Value) override { SetRepText("RU_Display_Print_Locations", Index, Value); }
  void AddRU_Display_Print_Locations(const std::string& Value) override { SetRU_Display_Print_Locations(GetRU_Display_Print_LocationsCount(), Value); }
  std::string GetRU_Results_Level() override { return T("RU_Results_Level"); }
  void SetRU_Results_Level(const std::string& Value) override { T("RU_Results_Level", Value); }
  void Fill(const std::string& Seed) override {
    SetRU_Date_Time(Seed + ".RU_Date_Time");
    SetReport_Priority(Seed + ".Report_Priority");
    FillBag(GetRU_Who_Subject_Definition(0), Seed + ".RU_Who_Subject_Definition0");
    FillBag(GetRU_Who_Subject_Definition(1), Seed + ".RU_Who_Subject_Definition1");
    FillBag(GetRU_What_Subject_Definition(0), Seed + ".RU_What_Subject_Definition0");
    FillBag(GetRU_What_Subject_Definition(1), Seed + ".RU_What_Subject_Definition1");
    FillBag(GetRU_What_Department_Code(0), Seed + ".RU_What_Department_Code0");
    FillBag(GetRU_What_Department_Code(1), Seed + ".RU_What_Department_Code1");
    SetRU_Display_Print_Locations(0, Seed + ".RU_Display_Print_Locations0");
    SetRU_Display_Print_Locations(1, Seed + ".RU_Display_Print_Locations1");
    SetRU_Results_Level(Seed + ".RU_Results_Level");
  }
};

class TMemVTQ : public TMemBag, public IVTQ {
 public:
  std::string GetQuery_Tag() override { return T("Query_Tag"); }
  void SetQuery_Tag(const std::string& Value) override { T("Query_Tag", Value); }
  std::string GetQuery_Response_Format_Code() override { return T("Query_Response_Format_Code"); }
  void SetQuery_Response_Format_Code(const std::string& Value) override { T("Query_Response_Format_Code", Value); }
  Ref<IHL7CE> GetVT_Query_Name() override { return N<IHL7CE, TMemCE>("VT_Query_Name"); }
  void SetVT_Query_Name(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetVT_Query_Name()); }
  Ref<IHL7CE> GetVirtual_Table_Name() override { return N<IHL7CE, TMemCE>("Virtual_Table_Name"); }
  void SetVirtual_Table_Name(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetVirtual_Table_Name()); }
  int GetSelection_CriteriaCount() override { return RepCount("Selection_Criteria"); }
  Ref<IHL7QSC> GetSelection_Criteria(int Index) override { return RepItem<IHL7QSC, TMemQSC>("Selection_Criteria", Index); }
  void SetSelection_Criteria(int Index, const Ref<IHL7QSC>& Value) override { CopyQSC(Value, GetSelection_Criteria(Index)); }
  void AddSelection_Criteria(const Ref<IHL7QSC>& Value) override { CopyQSC(Value, GetSelection_Criteria(RepCount("Selection_Criteria"))); }
  void Fill(const std::string& Seed) override {
    SetQuery_Tag(Seed + ".Query_Tag");
    SetQuery_Response_Format_Code(Seed + ".Query_Response_Format_Code");
    FillBag(GetVT_Query_Name(), Seed + ".VT_Query_Name");
    FillBag(GetVirtual_Table_Name(), Seed + ".Virtual_Table_Name");
    FillBag(GetSelection_Criteria(0), Seed + ".Selection_Criteria0");
    FillBag(GetSelection_Criteria(1), Seed + ".Selection_Criteria1");
  }
};

class TMemZDL : public TMemBag, public IZDL {
 public:
  std::string GetPractice_name() override { return T("Practice_name"); }
  void SetPractice_name(const std::string& Value) override { T("Practice_name", Value); }
  Ref<IHL7HD> GetPractice_ID() override { return N<IHL7HD, TMemHD>("Practice_ID"); }
  void SetPractice_ID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetPractice_ID()); }
  std::string GetEncryption_Type() override { return T("Encryption_Type"); }
  void SetEncryption_Type(const std::string& Value) override { T("Encryption_Type", Value); }
  std::string GetKey_name() override { return T("Key_name"); }
  void SetKey_name(const std::string& Value) override { T("Key_name", Value); }
  std::string GetVersion_Number() override { return T("Version_Number"); }
  void SetVersion_Number(const std::string& Value) override { T("Version_Number", Value); }
  std::string GetKey_Finger_Print() override { return T("Key_Finger_Print"); }
  void SetKey_Finger_Print(const std::string& Value) override { T("Key_Finger_Print", Value); }
  std::string GetKeyIDA() override { return T("KeyIDA"); }
  void SetKeyIDA(const std::string& Value) override { T("KeyIDA", Value); }
  std::string GetKeyIDB() override { return T("KeyIDB"); }
  void SetKeyIDB(const std::string& Value) override { T("KeyIDB", Value); }
  std::string GetPGP_Public_Key() override { return T("PGP_Public_Key"); }
  void SetPGP_Public_Key(const std::string& Value) override { T("PGP_Public_Key", Value); }
  int GetDoctorsCount() override { return RepCount("Doctors"); }
  Ref<IHL7XCN> GetDoctors(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Doctors", Index); }
  void SetDoctors(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetDoctors(Index)); }
  Ref<IHL7XCNList> GetDoctors_List() override { return MakeRef<TMemXCNList>(this, "Doctors"); }
  Ref<IHL7CE> GetServer_Type() override { return N<IHL7CE, TMemCE>("Server_Type"); }
  void SetServer_Type(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetServer_Type()); }
  int GetEmail_AddressCount() override { return RepTextCount("Email_Address"); }
  std::string GetEmail_Address(int Index) override { return RepText("Email_Address", Index); }
  void SetEmail_Address(int Index, const std::string& Value) override { SetRepText("Email_Address", Index, Value); }
  Ref<IHL7StringList> GetEmail_Address_List() override { return MakeRef<TMemStringList>(this, "Email_Address"); }
  int GetServer_ConnectionCount() override { return RepCount("Server_Connection"); }
  Ref<IHL7SCD> GetServer_Connection(int Index) override {
    return RepItem<IHL7SCD, TMemSCD>("Server_Connection", Index);
  }
  void SetServer_Connection(int Index, const Ref<IHL7SCD>& Value) override {
    CopySCD(Value, GetServer_Connection(Index));
  }
  void DeleteServer_Connection(int Index) override {
    auto& v = Items("Server_Connection");
    v.erase(v.begin() + Index);
  }
  void SwapServer_Connection(int Index1, int Index2) override {
    std::swap(Items("Server_Connection").at(Index1), Items("Server_Connection").at(Index2));
  }
  Ref<IHL7EMD> GetEmail_Config() override { return N<IHL7EMD, TMemEMD>("Email_Config"); }
  void SetEmail_Config(const Ref<IHL7EMD>& Value) override { CopyEMD(Value, GetEmail_Config()); }
  int GetAddressCount() override { return RepCount("Address"); }
  Ref<IHL7XAD> GetAddress(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Address", Index); }
  void SetAddress(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetAddress(Index)); }
  Ref<IHL7XADList> GetAddress_List() override { return MakeRef<TMemXADList>(this, "Address"); }
  int GetPhoneCount() override { return RepCount("Phone"); }
  Ref<IHL7XTN> GetPhone(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Phone", Index); }
  void SetPhone(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPhone(Index)); }
  Ref<IHL7XTNList> GetPhone_List() override { return MakeRef<TMemXTNList>(this, "Phone"); }
  int GetContact_PersonCount() override { return RepCount("Contact_Person"); }
  Ref<IHL7XPN> GetContact_Person(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Contact_Person", Index); }
  void SetContact_Person(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetContact_Person(Index)); }
  Ref<IHL7XPNList> GetContact_Person_List() override { return MakeRef<TMemXPNList>(this, "Contact_Person"); }
  std::string GetPrinted_Reports() override { return T("Printed_Reports"); }
  void SetPrinted_Reports(const std::string& Value) override { T("Printed_Reports", Value); }
  std::string GetIs_Active() override { return T("Is_Active"); }
  void SetIs_Active(const std::string& Value) override { T("Is_Active", Value); }
  int GetServices_OfferedCount() override { return RepCount("Services_Offered"); }
  Ref<IHL7CE> GetServices_Offered(int Index) override { return RepItem<IHL7CE, TMemCE>("Services_Offered", Index); }
  void SetServices_Offered(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetServices_Offered(Index)); }
  Ref<IHL7CEList> GetServices_Offered_List() override { return MakeRef<TMemCEList>(this, "Services_Offered"); }
  int GetCompany_DetailsCount() override { return RepCount("Company_Details"); }
  Ref<IHL7CE> GetCompany_Details(int Index) override { return RepItem<IHL7CE, TMemCE>("Company_Details", Index); }
  void SetCompany_Details(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCompany_Details(Index)); }
  Ref<IHL7CEList> GetCompany_Details_List() override { return MakeRef<TMemCEList>(this, "Company_Details"); }
  Ref<IHL7XAD> GetPostal_Address() override { return N<IHL7XAD, TMemXAD>("Postal_Address"); }
  void SetPostal_Address(const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetPostal_Address()); }
  Ref<IHL7CE> GetServer_Version() override { return N<IHL7CE, TMemCE>("Server_Version"); }
  void SetServer_Version(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetServer_Version()); }
  Ref<IHL7CE> GetHosted_By() override { return N<IHL7CE, TMemCE>("Hosted_By"); }
  void SetHosted_By(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetHosted_By()); }
  int GetPKI_Facility_KeysCount() override { return RepTextCount("PKI_Facility_Keys"); }
  std::string GetPKI_Facility_Keys(int Index) override { return RepText("PKI_Facility_Keys", Index); }
  void SetPKI_Facility_Keys(int Index, const std::string& Value) override { SetRepText("PKI_Facility_Keys", Index, Value); }
  Ref<IHL7StringList> GetPKI_Facility_Keys_List() override { return MakeRef<TMemStringList>(this, "PKI_Facility_Keys"); }
  int GetPKI_Individual_KeysCount() override { return RepTextCount("PKI_Individual_Keys"); }
  std::string GetPKI_Individual_Keys(int Index) override { return RepText("PKI_Individual_Keys", Index); }
  void SetPKI_Individual_Keys(int Index, const std::string& Value) override { SetRepText("PKI_Individual_Keys", Index, Value); }
  Ref<IHL7StringList> GetPKI_Individual_Keys_List() override { return MakeRef<TMemStringList>(this, "PKI_Individual_Keys"); }
  int GetOld_Practice_IDsCount() override { return RepCount("Old_Practice_IDs"); }
  Ref<IHL7HD> GetOld_Practice_IDs(int Index) override { return RepItem<IHL7HD, TMemHD>("Old_Practice_IDs", Index); }
  void SetOld_Practice_IDs(int Index, const Ref<IHL7HD>& Value) override { CopyHD(Value, GetOld_Practice_IDs(Index)); }
  Ref<IHL7HDList> GetOld_Practice_IDs_List() override { return MakeRef<TMemHDList>(this, "Old_Practice_IDs"); }
  Ref<IHL7CE> GetData_Format() override { return N<IHL7CE, TMemCE>("Data_Format"); }
  void SetData_Format(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetData_Format()); }
  std::string GetData_Version() override { return T("Data_Version"); }
  void SetData_Version(const std::string& Value) override { T("Data_Version", Value); }
  std::string GetTunnel_Messages() override { return T("Tunnel_Messages"); }
  void SetTunnel_Messages(const std::string& Value) override { T("Tunnel_Messages", Value); }
  Ref<IHL7CE> GetEMAIL_Enveloping_Format() override { return N<IHL7CE, TMemCE>("EMAIL_Enveloping_Format"); }
  void SetEMAIL_Enveloping_Format(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetEMAIL_Enveloping_Format()); }
  std::string GetWant_RP_Images() override { return T("Want_RP_Images"); }
  void SetWant_RP_Images(const std::string& Value) override { T("Want_RP_Images", Value); }
  std::string GetIs_Proxied() override { return T("Is_Proxied"); }
  void SetIs_Proxied(const std::string& Value) override { T("Is_Proxied", Value); }
  void Fill(const std::string& Seed) override {
    SetPractice_name(Seed + ".Practice_name");
    FillBag(GetPractice_ID(), Seed + ".Practice_ID");
    SetEncryption_Type(Seed + ".Encryption_Type");
    SetKey_name(Seed + ".Key_name");
    SetVersion_Number(Seed + ".Version_Number");
    SetKey_Finger_Print(Seed + ".Key_Finger_Print");
    SetKeyIDA(Seed + ".KeyIDA");
    SetKeyIDB(Seed + ".KeyIDB");
    SetPGP_Public_Key(Seed + ".PGP_Public_Key");
    FillBag(GetDoctors(0), Seed + ".Doctors0");
    FillBag(GetDoctors(1), Seed + ".Doctors1");
    FillBag(GetServer_Type(), Seed + ".Server_Type");
    SetEmail_Address(0, Seed + ".Email_Address0");
    SetEmail_Address(1, Seed + ".Email_Address1");
    FillBag(GetServer_Connection(0), Seed + ".Server_Connection0");
    FillBag(GetServer_Connection(1), Seed + ".Server_Connection1");
    FillBag(GetEmail_Config(), Seed + ".Email_Config");
    FillBag(GetAddress(0), Seed + ".Address0");
    FillBag(GetAddress(1), Seed + ".Address1");
    FillBag(GetPhone(0), Seed + ".Phone0");
    FillBag(GetPhone(1), Seed + ".Phone1");
    FillBag(GetContact_Person(0), Seed + ".Contact_Person0");
    FillBag(GetContact_Person(1), Seed + ".Contact_Person1");
    SetPrinted_Reports(Seed + ".Printed_Reports");
    SetIs_Active(Seed + ".Is_Active");
    FillBag(GetServices_Offered(0), Seed + ".Services_Offered0");
    FillBag(GetServices_Offered(1), Seed + ".Services_Offered1");
    FillBag(GetCompany_Details(0), Seed + ".Company_Details0");
    FillBag(GetCompany_Details(1), Seed + ".Company_Details1");
    FillBag(GetPostal_Address(), Seed + ".Postal_Address");
    FillBag(GetServer_Version(), Seed + ".Server_Version");
    FillBag(GetHosted_By(), Seed + ".Hosted_By");
    SetPKI_Facility_Keys(0, Seed + ".PKI_Facility_Keys0");
    SetPKI_Facility_Keys(1, Seed + ".PKI_Facility_Keys1");
    SetPKI_Individual_Keys(0, Seed + ".PKI_Individual_Keys0");
    SetPKI_Individual_Keys(1, Seed + ".PKI_Individual_Keys1");
    FillBag(GetOld_Practice_IDs(0), Seed + ".Old_Practice_IDs0");
    FillBag(GetOld_Practice_IDs(1), Seed + ".Old_Practice_IDs1");
    FillBag(GetData_Format(), Seed + ".Data_Format");
    SetData_Version(Seed + ".Data_Version");
    SetTunnel_Messages(Seed + ".Tunnel_Messages");
    FillBag(GetEMAIL_Enveloping_Format(), Seed + ".EMAIL_Enveloping_Format");
    SetWant_RP_Images(Seed + ".Want_RP_Images");
    SetIs_Proxied(Seed + ".Is_Proxied");
  }
};

class TMemZUA : public TMemBag, public IZUA {
 public:
  std::string GetUserLevel() override { return T("UserLevel"); }
  void SetUserLevel(const std::string& Value) override { T("UserLevel", Value); }
  int GetEmail_AddressCount() override { return RepTextCount("Email_Address"); }
  std::string GetEmail_Address(int Index) override { return RepText("Email_Address", Index); }
  void SetEmail_Address(int Index, const std::string& Value) override { SetRepText("Email_Address", Index, Value); }
  Ref<IHL7StringList> GetEmail_Address_List() override { return MakeRef<TMemStringList>(this, "Email_Address"); }
  std::string GetPGP_Public_Key() override { return T("PGP_Public_Key"); }
  void SetPGP_Public_Key(const std::string& Value) override { T("PGP_Public_Key", Value); }
  std::string GetSecurity_Token() override { return T("Security_Token"); }
  void SetSecurity_Token(const std::string& Value) override { T("Security_Token", Value); }
  Ref<IHL7HD> GetServer_ID() override { return N<IHL7HD, TMemHD>("Server_ID"); }
  void SetServer_ID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetServer_ID()); }
  std::string GetStart_Timestamp() override { return T("Start_Timestamp"); }
  void SetStart_Timestamp(const std::string& Value) override { T("Start_Timestamp", Value); }
  std::string GetEnd_Timestamp() override { return T("End_Timestamp"); }
  void SetEnd_Timestamp(const std::string& Value) override { T("End_Timestamp", Value); }
  std::string GetApplication() override { return T("Application"); }
  void SetApplication(const std::string& Value) override { T("Application", Value); }
  std::string GetApplication_Style() override { return T("Application_Style"); }
  void SetApplication_Style(const std::string& Value) override { T("Application_Style", Value); }
  std::string GetGNUPG_Public_Key() override { return T("GNUPG_Public_Key"); }
  void SetGNUPG_Public_Key(const std::string& Value) override { T("GNUPG_Public_Key", Value); }
  std::string GetPKI_Keyname() override { return T("PKI_Keyname"); }
  void SetPKI_Keyname(const std::string& Value) override { T("PKI_Keyname", Value); }
  Ref<IHL7HD> GetLocal_Practice_ID() override { return N<IHL7HD, TMemHD>("Local_Practice_ID"); }
  void SetLocal_Practice_ID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetLocal_Practice_ID()); }
  int GetPractitionersCount() override { return RepCount("Practitioners"); }
  Ref<IHL7XCN> GetPractitioners(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Practitioners", Index); }
  void SetPractitioners(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetPractitioners(Index)); }
  Ref<IHL7XCNList> GetPractitioners_List() override { return MakeRef<TMemXCNList>(this, "Practitioners"); }
  int GetExcluded_PracticesCount() override { return RepCount("Excluded_Practices"); }
  Ref<IHL7HD> GetExcluded_Practices(int Index) override { return RepItem<IHL7HD, TMemHD>("Excluded_Practices", Index); }
  void SetExcluded_Practices(int Index, const Ref<IHL7HD>& Value) override { CopyHD(Value, GetExcluded_Practices(Index)); }
  Ref<IHL7HDList> GetExcluded_Practices_List() override { return MakeRef<TMemHDList>(this, "Excluded_Practices"); }
  int GetField_15Count() override { return RepTextCount("Field_15"); }
  std::string GetField_15(int Index) override { return RepText("Field_15", Index); }
  void SetField_15(int Index, const std::string& Value) override { SetRepText("Field_15", Index, Value); }
  std::string GetINI_File_Entries() override { return T("INI_File_Entries"); }
  void SetINI_File_Entries(const std::string& Value) override { T("INI_File_Entries", Value); }
  int GetAuxillary_Config_Filename_ListCount() override { return RepTextCount("Auxillary_Config_Filename_List"); }
  std::string GetAuxillary_Config_Filename_List(int Index) override { return RepText("Auxillary_Config_Filename_List", Index); }
  void SetAuxillary_Config_Filename_List(int Index, const std::string& Value) override { SetRepText("Auxillary_Config_Filename_List", Index, Value); }
  Ref<IHL7StringList> GetAuxillary_Config_Filename_List_List() override { return MakeRef<TMemStringList>(this, "Auxillary_Config_Filename_List"); }
  int GetAuxillary_Config_File_Data_ListCount() override { return RepTextCount("Auxillary_Config_File_Data_List"); }
  std::string GetAuxillary_Config_File_Data_List(int Index) override { return RepText("Auxillary_Config_File_Data_List", Index); }
  void SetAuxillary_Config_File_Data_List(int Index, const std::string& Value) override { SetRepText("Auxillary_Config_File_Data_List", Index, Value); }
  Ref<IHL7StringList> GetAuxillary_Config_File_Data_List_List() override { return MakeRef<TMemStringList>(this, "Auxillary_Config_File_Data_List"); }
  void Fill(const std::string& Seed) override {
    SetUserLevel(Seed + ".UserLevel");
    SetEmail_Address(0, Seed + ".Email_Address0");
    SetEmail_Address(1, Seed + ".Email_Address1");
    SetPGP_Public_Key(Seed + ".PGP_Public_Key");
    SetSecurity_Token(Seed + ".Security_Token");
    FillBag(GetServer_ID(), Seed + ".Server_ID");
    SetStart_Timestamp(Seed + ".Start_Timestamp");
    SetEnd_Timestamp(Seed + ".End_Timestamp");
    SetApplication(Seed + ".Application");
    SetApplication_Style(Seed + ".Application_Style");
    SetGNUPG_Public_Key(Seed + ".GNUPG_Public_Key");
    SetPKI_Keyname(Seed + ".PKI_Keyname");
    FillBag(GetLocal_Practice_ID(), Seed + ".Local_Practice_ID");
    FillBag(GetPractitioners(0), Seed + ".Practitioners0");
    FillBag(GetPractitioners(1), Seed + ".Practitioners1");
    FillBag(GetExcluded_Practices(0), Seed + ".Excluded_Practices0");
    FillBag(GetExcluded_Practices(1), Seed + ".Excluded_Practices1");
    SetField_15(0, Seed + ".Field_150");
    SetField_15(1, Seed + ".Field_151");
    SetINI_File_Entries(Seed + ".INI_File_Entries");
    SetAuxillary_Config_Filename_List(0, Seed + ".Auxillary_Config_Filename_List0");
    SetAuxillary_Config_Filename_List(1, Seed + ".Auxillary_Config_Filename_List1");
    SetAuxillary_Config_File_Data_List(0, Seed + ".Auxillary_Config_File_Data_List0");
    SetAuxillary_Config_File_Data_List(1, Seed + ".Auxillary_Config_File_Data_List1");
  }
};

class TMemZUS : public TMemBag, public IZUS {
 public:
  std::string GetEncryption_Key_Name() override { return T("Encryption_Key_Name"); }
  void SetEncryption_Key_Name(const std::string& Value) override { T("Encryption_Key_Name", Value); }
  std::string GetEncryption_Type() override { return T("Encryption_Type"); }
  void SetEncryption_Type(const std::string& Value) override { T("Encryption_Type", Value); }
  std::string GetPublic_Key() override { return T("Public_Key"); }
  void SetPublic_Key(const std::string& Value) override { T("Public_Key", Value); }
  std::string GetStart_Timestamp() override { return T("Start_Timestamp"); }
  void SetStart_Timestamp(const std::string& Value) override { T("Start_Timestamp", Value); }
  std::string GetLast_Edit() override { return T("Last_Edit"); }
  void SetLast_Edit(const std::string& Value) override { T("Last_Edit", Value); }
  std::string GetVersion_Number() override { return T("Version_Number"); }
  void SetVersion_Number(const std::string& Value) override { T("Version_Number", Value); }
  int GetApplicationsCount() override { return RepCount("Applications"); }
  Ref<IHL7CE> GetApplications(int Index) override { return RepItem<IHL7CE, TMemCE>("Applications", Index); }
  void SetApplications(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetApplications(Index)); }
  Ref<IHL7CEList> GetApplications_List() override { return MakeRef<TMemCEList>(this, "Applications"); }
  std::string GetUserlevel() override { return T("Userlevel"); }
  void SetUserlevel(const std::string& Value) override { T("Userlevel", Value); }
  std::string GetPassword_hash() override { return T("Password_hash"); }
  void SetPassword_hash(const std::string& Value) override { T("Password_hash", Value); }
  int GetProvidersCount() override { return RepCount("Providers"); }
  Ref<IHL7XCN> GetProviders(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Providers", Index); }
  void SetProviders(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetProviders(Index)); }
  Ref<IHL7XCNList> GetProviders_List() override { return MakeRef<TMemXCNList>(this, "Providers"); }
  std::string GetRegistered_By() override { return T("Registered_By"); }
  void SetRegistered_By(const std::string& Value) override { T("Registered_By", Value); }
  Ref<IHL7HD> GetUser_ZDL_ID() override { return N<IHL7HD, TMemHD>("User_ZDL_ID"); }
  void SetUser_ZDL_ID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetUser_ZDL_ID()); }
  int GetKey_PropertiesCount() override { return RepCount("Key_Properties"); }
  Ref<IHL7CE> GetKey_Properties(int Index) override { return RepItem<IHL7CE, TMemCE>("Key_Properties", Index); }
  void SetKey_Properties(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetKey_Properties(Index)); }
  Ref<IHL7CEList> GetKey_Properties_List() override { return MakeRef<TMemCEList>(this, "Key_Properties"); }
  std::string GetNotes() override { return T("Notes"); }
  void SetNotes(const std::string& Value) override { T("Notes", Value); }
  void Fill(const std::string& Seed) override {
    SetEncryption_Key_Name(Seed + ".Encryption_Key_Name");
    SetEncryption_Type(Seed + ".Encryption_Type");
    SetPublic_Key(Seed + ".Public_Key");
    SetStart_Timestamp(Seed + ".Start_Timestamp");
    SetLast_Edit(Seed + ".Last_Edit");
    SetVersion_Number(Seed + ".Version_Number");
    FillBag(GetApplications(0), Seed + ".Applications0");
    FillBag(GetApplications(1), Seed + ".Applications1");
    SetUserlevel(Seed + ".Userlevel");
    SetPassword_hash(Seed + ".Password_hash");
    FillBag(GetProviders(0), Seed + ".Providers0");
    FillBag(GetProviders(1), Seed + ".Providers1");
    SetRegistered_By(Seed + ".Registered_By");
    FillBag(GetUser_ZDL_ID(), Seed + ".User_ZDL_ID");
    FillBag(GetKey_Properties(0), Seed + ".Key_Properties0");
    FillBag(GetKey_Properties(1), Seed + ".Key_Properties1");
    SetNotes(Seed + ".Notes");
  }
};

class TMemZSU : public TMemBag, public IZSU {
 public:
  std::string GetVersionID() override { return T("VersionID"); }
  void SetVersionID(const std::string& Value) override { T("VersionID", Value); }
  std::string GetComment() override { return T("Comment"); }
  void SetComment(const std::string& Value) override { T("Comment", Value); }
  std::string GetServer_Version() override { return T("Server_Version"); }
  void SetServer_Version(const std::string& Value) override { T("Server_Version", Value); }
  std::string GetDatabase_Version() override { return T("Database_Version"); }
  void SetDatabase_Version(const std::string& Value) override { T("Database_Version", Value); }
  std::string GetMain_SQL_Script() override { return T("Main_SQL_Script"); }
  void SetMain_SQL_Script(const std::string& Value) override { T("Main_SQL_Script", Value); }
  std::string GetBackup_SQL_Script() override { return T("Backup_SQL_Script"); }
  void SetBackup_SQL_Script(const std::string& Value) override { T("Backup_SQL_Script", Value); }
  int GetServer_URLCount() override { return RepTextCount("Server_URL"); }
  std::string GetServer_URL(int Index) override { return RepText("Server_URL", Index); }
  void SetServer_URL(int Index, const std::string& Value) override { SetRepText("Server_URL", Index, Value); }
  Ref<IHL7StringList> GetServer_URL_List() override { return MakeRef<TMemStringList>(this, "Server_URL"); }
  std::string GetServer_Hash() override { return T("Server_Hash"); }
  void SetServer_Hash(const std::string& Value) override { T("Server_Hash", Value); }
  int GetBackup_URLCount() override { return RepTextCount("Backup_URL"); }
  std::string GetBackup_URL(int Index) override { return RepText("Backup_URL", Index); }
  void SetBackup_URL(int Index, const std::string& Value) override { SetRepText("Backup_URL", Index, Value); }
  Ref<IHL7StringList> GetBackup_URL_List() override { return MakeRef<TMemStringList>(this, "Backup_URL"); }
  std::string GetBackup_Hash() override { return T("Backup_Hash"); }
  void SetBackup_Hash(const std::string& Value) override { T("Backup_Hash", Value); }
  void Fill(const std::string& Seed) override {
    SetVersionID(Seed + ".VersionID");
    SetComment(Seed + ".Comment");
    SetServer_Version(Seed + ".Server_Version");
    SetDatabase_Version(Seed + ".Database_Version");
    SetMain_SQL_Script(Seed + ".Main_SQL_Script");
    SetBackup_SQL_Script(Seed + ".Backup_SQL_Script");
    SetServer_URL(0, Seed + ".Server_URL0");
    SetServer_URL(1, Seed + ".Server_URL1");
    SetServer_Hash(Seed + ".Server_Hash");
    SetBackup_URL(0, Seed + ".Backup_URL0");
    SetBackup_URL(1, Seed + ".Backup_URL1");
    SetBackup_Hash(Seed + ".Backup_Hash");
  }
};

class TMemGOL : public TMemBag, public IGOL {
 public:
  std::string GetAction_Code() override { return T("Action_Code"); }
  void SetAction_Code(const std::string& Value) override { T("Action_Code", Value); }
  std::string GetAction_Date_Time() override { return T("Action_Date_Time"); }
  void SetAction_Date_Time(const std::string& Value) override { T("Action_Date_Time", Value); }
  Ref<IHL7CE> GetGoal_ID() override { return N<IHL7CE, TMemCE>("Goal_ID"); }
  void SetGoal_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGoal_ID()); }
  Ref<IHL7EI> GetGoal_Instance_ID() override { return N<IHL7EI, TMemEI>("Goal_Instance_ID"); }
  void SetGoal_Instance_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetGoal_Instance_ID()); }
  Ref<IHL7EI> GetEpisode_of_Care_ID() override { return N<IHL7EI, TMemEI>("Episode_of_Care_ID"); }
  void SetEpisode_of_Care_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetEpisode_of_Care_ID()); }
  std::string GetMaster_Goal_List_Number() override { return T("Master_Goal_List_Number"); }
  void SetMaster_Goal_List_Number(const std::string& Value) override { T("Master_Goal_List_Number", Value); }
  std::string GetDate_Time_Goal_Established() override { return T("Date_Time_Goal_Established"); }
  void SetDate_Time_Goal_Established(const std::string& Value) override { T("Date_Time_Goal_Established", Value); }
  std::string GetExpected_Goal_Achievement_Date_Time() override { return T("Expected_Goal_Achievement_Date_Time"); }
  void SetExpected_Goal_Achievement_Date_Time(const std::string& Value) override { T("Expected_Goal_Achievement_Date_Time", Value); }
  Ref<IHL7CE> GetGoal_Classification() override { return N<IHL7CE, TMemCE>("Goal_Classification"); }
  void SetGoal_Classification(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGoal_Classification()); }
  Ref<IHL7CE> GetGoal_Management_Discipline() override { return N<IHL7CE, TMemCE>("Goal_Management_Discipline"); }
  void SetGoal_Management_Discipline(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGoal_Management_Discipline()); }
  Ref<IHL7CE> GetCurrent_Goal_Review_Status() override { return N<IHL7CE, TMemCE>("Current_Goal_Review_Status"); }
  void SetCurrent_Goal_Review_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCurrent_Goal_Review_Status()); }
  std::string GetCurrent_Goal_Review_Date_Time() override { return T("Current_Goal_Review_Date_Time"); }
  void SetCurrent_Goal_Review_Date_Time(const std::string& Value) override { T("Current_Goal_Review_Date_Time", Value); }
  std::string GetNext_Goal_Review_Date_Time() override { return T("Next_Goal_Review_Date_Time"); }
  void SetNext_Goal_Review_Date_Time(const std::string& Value) override { T("Next_Goal_Review_Date_Time", Value); }
  std::string GetPrevious_Goal_Review_Date_Time() override { return T("Previous_Goal_Review_Date_Time"); }
  void SetPrevious_Goal_Review_Date_Time(const std::string& Value) override { T("Previous_Goal_Review_Date_Time", Value); }
  Ref<IHL7TQ> GetGoal_Review_Interval() override { return N<IHL7TQ, TMemTQ>("Goal_Review_Interval"); }
  void SetGoal_Review_Interval(const Ref<IHL7TQ>& Value) override { CopyTQ(Value, GetGoal_Review_Interval()); }
  Ref<IHL7CE> GetGoal_Evaluation() override { return N<IHL7CE, TMemCE>("Goal_Evaluation"); }
  void SetGoal_Evaluation(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGoal_Evaluation()); }
  int GetGoal_Evaluation_CommentCount() override { return RepTextCount("Goal_Evaluation_Comment"); }
  std::string GetGoal_Evaluation_Comment(int Index) override { return RepText("Goal_Evaluation_Comment", Index); }
  void SetGoal_Evaluation_Comment(int Index, const std::string& Value) override { SetRepText("Goal_Evaluation_Comment", Index, Value); }
  Ref<IHL7StringList> GetGoal_Evaluation_Comment_List() override { return MakeRef<TMemStringList>(this, "Goal_Evaluation_Comment"); }
  Ref<IHL7CE> GetGoal_Life_Cycle_Status() override { return N<IHL7CE, TMemCE>("Goal_Life_Cycle_Status"); }
  void SetGoal_Life_Cycle_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGoal_Life_Cycle_Status()); }
  std::string GetGoal_Life_Cycle_Status_Date_Time() override { return T("Goal_Life_Cycle_Status_Date_Time"); }
  void SetGoal_Life_Cycle_Status_Date_Time(const std::string& Value) override { T("Goal_Life_Cycle_Status_Date_Time", Value); }
  int GetGoal_Target_TypeCount() override { return RepCount("Goal_Target_Type"); }
  Ref<IHL7CE> GetGoal_Target_Type(int Index) override { return RepItem<IHL7CE, TMemCE>("Goal_Target_Type", Index); }
  void SetGoal_Target_Type(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetGoal_Target_Type(Index)); }
  Ref<IHL7CEList> GetGoal_Target_Type_List() override { return MakeRef<TMemCEList>(this, "Goal_Target_Type"); }
  int GetGoal_Target_NameCount() override { return RepCount("Goal_Target_Name"); }
  Ref<IHL7XPN> GetGoal_Target_Name(int Index) override { return RepItem<IHL7XPN, TMemXPN>("Goal_Target_Name", Index); }
  void SetGoal_Target_Name(int Index, const Ref<IHL7XPN>& Value) override { CopyXPN(Value, GetGoal_Target_Name(Index)); }
  Ref<IHL7XPNList> GetGoal_Target_Name_List() override { return MakeRef<TMemXPNList>(this, "Goal_Target_Name"); }
  void Fill(const std::string& Seed) override {
    SetAction_Code(Seed + ".Action_Code");
    SetAction_Date_Time(Seed + ".Action_Date_Time");
    FillBag(GetGoal_ID(), Seed + ".Goal_ID");
    FillBag(GetGoal_Instance_ID(), Seed + ".Goal_Instance_ID");
    FillBag(GetEpisode_of_Care_ID(), Seed + ".Episode_of_Care_ID");
    SetMaster_Goal_List_Number(Seed + ".Master_Goal_List_Number");
    SetDate_Time_Goal_Established(Seed + ".Date_Time_Goal_Established");
    SetExpected_Goal_Achievement_Date_Time(Seed + ".Expected_Goal_Achievement_Date_Time");
    FillBag(GetGoal_Classification(), Seed + ".Goal_Classification");
    FillBag(GetGoal_Management_Discipline(), Seed + ".Goal_Management_Discipline");
    FillBag(GetCurrent_Goal_Review_Status(), Seed + ".Current_Goal_Review_Status");
    SetCurrent_Goal_Review_Date_Time(Seed + ".Current_Goal_Review_Date_Time");
    SetNext_Goal_Review_Date_Time(Seed + ".Next_Goal_Review_Date_Time");
    SetPrevious_Goal_Review_Date_Time(Seed + ".Previous_Goal_Review_Date_Time");
    FillBag(GetGoal_Review_Interval(), Seed + ".Goal_Review_Interval");
    FillBag(GetGoal_Evaluation(), Seed + ".Goal_Evaluation");
    SetGoal_Evaluation_Comment(0, Seed + ".Goal_Evaluation_Comment0");
    SetGoal_Evaluation_Comment(1, Seed + ".Goal_Evaluation_Comment1");
    FillBag(GetGoal_Life_Cycle_Status(), Seed + ".Goal_Life_Cycle_Status");
    SetGoal_Life_Cycle_Status_Date_Time(Seed + ".Goal_Life_Cycle_Status_Date_Time");
    FillBag(GetGoal_Target_Type(0), Seed + ".Goal_Target_Type0");
    FillBag(GetGoal_Target_Type(1), Seed + ".Goal_Target_Type1");
    FillBag(GetGoal_Target_Name(0), Seed + ".Goal_Target_Name0");
    FillBag(GetGoal_Target_Name(1), Seed + ".Goal_Target_Name1");
  }
};

class TMemPRB : public TMemBag, public IPRB {
 public:
  std::string GetAction_Code() override { return T("Action_Code"); }
  void SetAction_Code(const std::string& Value) override { T("Action_Code", Value); }
  std::string GetAction_Date_Time() override { return T("Action_Date_Time"); }
  void SetAction_Date_Time(const std::string& Value) override { T("Action_Date_Time", Value); }
  Ref<IHL7CE> GetProblem_ID() override { return N<IHL7CE, TMemCE>("Problem_ID"); }
  void SetProblem_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_ID()); }
  Ref<IHL7EI> GetProblem_Instance_ID() override { return N<IHL7EI, TMemEI>("Problem_Instance_ID"); }
  void SetProblem_Instance_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetProblem_Instance_ID()); }
  Ref<IHL7EI> GetEpisode_of_Care_ID() override { return N<IHL7EI, TMemEI>("Episode_of_Care_ID"); }
  void SetEpisode_of_Care_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetEpisode_of_Care_ID()); }
  std::string GetMaster_Problem_List_Number() override { return T("Master_Problem_List_Number"); }
  void SetMaster_Problem_List_Number(const std::string& Value) override { T("Master_Problem_List_Number", Value); }
  std::string GetDate_Time_Problem_Established() override { return T("Date_Time_Problem_Established"); }
  void SetDate_Time_Problem_Established(const std::string& Value) override { T("Date_Time_Problem_Established", Value); }
  std::string GetAnticipated_Problem_Resolution_Date_Time() override { return T("Anticipated_Problem_Resolution_Date_Time"); }
  void SetAnticipated_Problem_Resolution_Date_Time(const std::string& Value) override { T("Anticipated_Problem_Resolution_Date_Time", Value); }
  std::string GetActual_Problem_Resolution_Date_Time() override { return T("Actual_Problem_Resolution_Date_Time"); }
  void SetActual_Problem_Resolution_Date_Time(const std::string& Value) override { T("Actual_Problem_Resolution_Date_Time", Value); }
  Ref<IHL7CE> GetProblem_Classification() override { return N<IHL7CE, TMemCE>("Problem_Classification"); }
  void SetProblem_Classification(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Classification()); }
  int GetProblem_Management_DisciplineCount() override { return RepCount("Problem_Management_Discipline"); }
  Ref<IHL7CE> GetProblem_Management_Discipline(int Index) override { return RepItem<IHL7CE, TMemCE>("Problem_Management_Discipline", Index); }
  void SetProblem_Management_Discipline(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Management_Discipline(Index)); }
  Ref<IHL7CEList> GetProblem_Management_Discipline_List() override { return MakeRef<TMemCEList>(this, "Problem_Management_Discipline"); }
  Ref<IHL7CE> GetProblem_Persistence() override { return N<IHL7CE, TMemCE>("Problem_Persistence"); }
  void SetProblem_Persistence(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Persistence()); }
  Ref<IHL7CE> GetProblem_Confirmation_Status() override { return N<IHL7CE, TMemCE>("Problem_Confirmation_Status"); }
  void SetProblem_Confirmation_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Confirmation_Status()); }
  Ref<IHL7CE> GetProblem_Life_Cycle_Status() override { return N<IHL7CE, TMemCE>("Problem_Life_Cycle_Status"); }
  void SetProblem_Life_Cycle_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Life_Cycle_Status()); }
  std::string GetProblem_Life_Cycle_Status_Date_Time() override { return T("Problem_Life_Cycle_Status_Date_Time"); }
  void SetProblem_Life_Cycle_Status_Date_Time(const std::string& Value) override { T("Problem_Life_Cycle_Status_Date_Time", Value); }
  std::string GetProblem_Date_of_Onset() override { return T("Problem_Date_of_Onset"); }
  void SetProblem_Date_of_Onset(const std::string& Value) override { T("Problem_Date_of_Onset", Value); }
  std::string GetProblem_Onset_Text() override { return T("Problem_Onset_Text"); }
  void SetProblem_Onset_Text(const std::string& Value) override { T("Problem_Onset_Text", Value); }
  Ref<IHL7CE> GetProblem_Ranking() override { return N<IHL7CE, TMemCE>("Problem_Ranking"); }
  void SetProblem_Ranking(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Ranking()); }
  Ref<IHL7CE> GetCertainty_of_Problem() override { return N<IHL7CE, TMemCE>("Certainty_of_Problem"); }
  void SetCertainty_of_Problem(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetCertainty_of_Problem()); }
  std::string GetProbability_of_Problem_0_1() override { return T("Probability_of_Problem_0_1"); }
  void SetProbability_of_Problem_0_1(const std::string& Value) override { T("Probability_of_Problem_0_1", Value); }
  Ref<IHL7CE> GetIndividual_Awareness_of_Problem() override { return N<IHL7CE, TMemCE>("Individual_Awareness_of_Problem"); }
  void SetIndividual_Awareness_of_Problem(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetIndividual_Awareness_of_Problem()); }
  Ref<IHL7CE> GetProblem_Prognosis() override { return N<IHL7CE, TMemCE>("Problem_Prognosis"); }
  void SetProblem_Prognosis(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProblem_Prognosis()); }
  Ref<IHL7CE> GetIndividual_Awareness_of_Prognosis() override { return N<IHL7CE, TMemCE>("Individual_Awareness_of_Prognosis"); }
  void SetIndividual_Awareness_of_Prognosis(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetIndividual_Awareness_of_Prognosis()); }
  std::string GetFamily_Significant_Other_Awareness_of_Problem_Prognosis() override { return T("Family_Significant_Other_Awareness_of_Problem_Prognosis"); }
  void SetFamily_Significant_Other_Awareness_of_Problem_Prognosis(const std::string& Value) override { T("Family_Significant_Other_Awareness_of_Problem_Prognosis", Value); }
  Ref<IHL7CE> GetSecurity_Sensitivity() override { return N<IHL7CE, TMemCE>("Security_Sensitivity"); }
  void SetSecurity_Sensitivity(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetSecurity_Sensitivity()); }
  void Fill(const std::string& Seed) override {
    SetAction_Code(Seed + ".Action_Code");
    SetAction_Date_Time(Seed + ".Action_Date_Time");
    FillBag(GetProblem_ID(), Seed + ".Problem_ID");
    FillBag(GetProblem_Instance_ID(), Seed + ".Problem_Instance_ID");
    FillBag(GetEpisode_of_Care_ID(), Seed + ".Episode_of_Care_ID");
    SetMaster_Problem_List_Number(Seed + ".Master_Problem_List_Number");
    SetDate_Time_Problem_Established(Seed + ".Date_Time_Problem_Established");
    SetAnticipated_Problem_Resolution_Date_Time(Seed + ".Anticipated_Problem_Resolution_Date_Time");
    SetActual_Problem_Resolution_Date_Time(Seed + ".Actual_Problem_Resolution_Date_Time");
    FillBag(GetProblem_Classification(), Seed + ".Problem_Classification");
    FillBag(GetProblem_Management_Discipline(0), Seed + ".Problem_Management_Discipline0");
    FillBag(GetProblem_Management_Discipline(1), Seed + ".Problem_Management_Discipline1");
    FillBag(GetProblem_Persistence(), Seed + ".Problem_Persistence");
    FillBag(GetProblem_Confirmation_Status(), Seed + ".Problem_Confirmation_Status");
    FillBag(GetProblem_Life_Cycle_Status(), Seed + ".Problem_Life_Cycle_Status");
    SetProblem_Life_Cycle_Status_Date_Time(Seed + ".Problem_Life_Cycle_Status_Date_Time");
    SetProblem_Date_of_Onset(Seed + ".Problem_Date_of_Onset");
    SetProblem_Onset_Text(Seed + ".Problem_Onset_Text");
    FillBag(GetProblem_Ranking(), Seed + ".Problem_Ranking");
    FillBag(GetCertainty_of_Problem(), Seed + ".Certainty_of_Problem");
    SetProbability_of_Problem_0_1(Seed + ".Probability_of_Problem_0_1");
    FillBag(GetIndividual_Awareness_of_Problem(), Seed + ".Individual_Awareness_of_Problem");
    FillBag(GetProblem_Prognosis(), Seed + ".Problem_Prognosis");
    FillBag(GetIndividual_Awareness_of_Prognosis(), Seed + ".Individual_Awareness_of_Prognosis");
    SetFamily_Significant_Other_Awareness_of_Problem_Prognosis(Seed + ".Family_Significant_Other_Awareness_of_Problem_Prognosis");
    FillBag(GetSecurity_Sensitivity(), Seed + ".Security_Sensitivity");
  }
};

class TMemPTH : public TMemBag, public IPTH {
 public:
  std::string GetAction_Code() override { return T("Action_Code"); }
  void SetAction_Code(const std::string& Value) override { T("Action_Code", Value); }
  Ref<IHL7CE> GetPathway_ID() override { return N<IHL7CE, TMemCE>("Pathway_ID"); }
  void SetPathway_ID(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPathway_ID()); }
  Ref<IHL7EI> GetPathway_Instance_ID() override { return N<IHL7EI, TMemEI>("Pathway_Instance_ID"); }
  void SetPathway_Instance_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetPathway_Instance_ID()); }
  std::string GetPathway_Established_Date_Time() override { return T("Pathway_Established_Date_Time"); }
  void SetPathway_Established_Date_Time(const std::string& Value) override { T("Pathway_Established_Date_Time", Value); }
  Ref<IHL7CE> GetPathway_Lifecycle_Status() override { return N<IHL7CE, TMemCE>("Pathway_Lifecycle_Status"); }
  void SetPathway_Lifecycle_Status(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetPathway_Lifecycle_Status()); }
  std::string GetChange_Pathway_Lifecycle_Status_Date_Time() override { return T("Change_Pathway_Lifecycle_Status_Date_Time"); }
  void SetChange_Pathway_Lifecycle_Status_Date_Time(const std::string& Value) override { T("Change_Pathway_Lifecycle_Status_Date_Time", Value); }
  void Fill(const std::string& Seed) override {
    SetAction_Code(Seed + ".Action_Code");
    FillBag(GetPathway_ID(), Seed + ".Pathway_ID");
    FillBag(GetPathway_Instance_ID(), Seed + ".Pathway_Instance_ID");
    SetPathway_Established_Date_Time(Seed + ".Pathway_Established_Date_Time");
    FillBag(GetPathway_Lifecycle_Status(), Seed + ".Pathway_Lifecycle_Status");
    SetChange_Pathway_Lifecycle_Status_Date_Time(Seed + ".Change_Pathway_Lifecycle_Status_Date_Time");
  }
};

class TMemROL : public TMemBag, public IROL {
 public:
  Ref<IHL7EI> GetRole_Instance_ID() override { return N<IHL7EI, TMemEI>("Role_Instance_ID"); }
  void SetRole_Instance_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetRole_Instance_ID()); }
  std::string GetAction_Code() override { return T("Action_Code"); }
  void SetAction_Code(const std::string& Value) override { T("Action_Code", Value); }
  Ref<IHL7CE> GetRole() override { return N<IHL7CE, TMemCE>("Role"); }
  void SetRole(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRole()); }
  Ref<IHL7XCN> GetRole_Person() override { return N<IHL7XCN, TMemXCN>("Role_Person"); }
  void SetRole_Person(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetRole_Person()); }
  std::string GetRole_Begin_Date_Time() override { return T("Role_Begin_Date_Time"); }
  void SetRole_Begin_Date_Time(const std::string& Value) override { T("Role_Begin_Date_Time", Value); }
  std::string GetRole_End_Date_Time() override { return T("Role_End_Date_Time"); }
  void SetRole_End_Date_Time(const std::string& Value) override { T("Role_End_Date_Time", Value); }
  Ref<IHL7CE> GetRole_Duration() override { return N<IHL7CE, TMemCE>("Role_Duration"); }
  void SetRole_Duration(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRole_Duration()); }
  Ref<IHL7CE> GetRole_Action_Reason() override { return N<IHL7CE, TMemCE>("Role_Action_Reason"); }
  void SetRole_Action_Reason(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetRole_Action_Reason()); }
  void Fill(const std::string& Seed) override {
    FillBag(GetRole_Instance_ID(), Seed + ".Role_Instance_ID");
    SetAction_Code(Seed + ".Action_Code");
    FillBag(GetRole(), Seed + ".Role");
    FillBag(GetRole_Person(), Seed + ".Role_Person");
    SetRole_Begin_Date_Time(Seed + ".Role_Begin_Date_Time");
    SetRole_End_Date_Time(Seed + ".Role_End_Date_Time");
    FillBag(GetRole_Duration(), Seed + ".Role_Duration");
    FillBag(GetRole_Action_Reason(), Seed + ".Role_Action_Reason");
  }
};

class TMemVAR : public TMemBag, public IVAR {
 public:
  Ref<IHL7EI> GetVariance_Instance_ID() override { return N<IHL7EI, TMemEI>("Variance_Instance_ID"); }
  void SetVariance_Instance_ID(const Ref<IHL7EI>& Value) override { CopyEI(Value, GetVariance_Instance_ID()); }
  std::string GetDocumented_Date_Time() override { return T("Documented_Date_Time"); }
  void SetDocumented_Date_Time(const std::string& Value) override { T("Documented_Date_Time", Value); }
  std::string GetStated_Variance_Date_Time() override { return T("Stated_Variance_Date_Time"); }
  void SetStated_Variance_Date_Time(const std::string& Value) override { T("Stated_Variance_Date_Time", Value); }
  Ref<IHL7XCN> GetVariance_Originator() override { return N<IHL7XCN, TMemXCN>("Variance_Originator"); }
  void SetVariance_Originator(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetVariance_Originator()); }
  Ref<IHL7CE> GetVariance_Classification() override { return N<IHL7CE, TMemCE>("Variance_Classification"); }
  void SetVariance_Classification(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetVariance_Classification()); }
  int GetVariance_DescriptionCount() override { return RepTextCount("Variance_Description"); }
  std::string GetVariance_Description(int Index) override { return RepText("Variance_Description", Index); }
  void SetVariance_Description(int Index, const std::string& Value) override { SetRepText("Variance_Description", Index, Value); }
  Ref<IHL7StringList> GetVariance_Description_List() override { return MakeRef<TMemStringList>(this, "Variance_Description"); }
  void Fill(const std::string& Seed) override {
    FillBag(GetVariance_Instance_ID(), Seed + ".Variance_Instance_ID");
    SetDocumented_Date_Time(Seed + ".Documented_Date_Time");
    SetStated_Variance_Date_Time(Seed + ".Stated_Variance_Date_Time");
    FillBag(GetVariance_Originator(), Seed + ".Variance_Originator");
    FillBag(GetVariance_Classification(), Seed + ".Variance_Classification");
    SetVariance_Description(0, Seed + ".Variance_Description0");
    SetVariance_Description(1, Seed + ".Variance_Description1");
  }
};

class TMemZPP : public TMemBag, public IZPP {
 public:
  Ref<IHL7HD> GetServerID() override { return N<IHL7HD, TMemHD>("ServerID"); }
  void SetServerID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetServerID()); }
  Ref<IHL7HD> GetPractice_ID() override { return N<IHL7HD, TMemHD>("Practice_ID"); }
  void SetPractice_ID(const Ref<IHL7HD>& Value) override { CopyHD(Value, GetPractice_ID()); }
  std::string GetRecord_Type() override { return T("Record_Type"); }
  void SetRecord_Type(const std::string& Value) override { T("Record_Type", Value); }
  Ref<IHL7XCN> GetDefault_Provider() override { return N<IHL7XCN, TMemXCN>("Default_Provider"); }
  void SetDefault_Provider(const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetDefault_Provider()); }
  int GetActive_ProvidersCount() override { return RepCount("Active_Providers"); }
  Ref<IHL7XCN> GetActive_Providers(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Active_Providers", Index); }
  void SetActive_Providers(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetActive_Providers(Index)); }
  Ref<IHL7XCNList> GetActive_Providers_List() override { return MakeRef<TMemXCNList>(this, "Active_Providers"); }
  int GetInactive_ProvidersCount() override { return RepCount("Inactive_Providers"); }
  Ref<IHL7XCN> GetInactive_Providers(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Inactive_Providers", Index); }
  void SetInactive_Providers(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetInactive_Providers(Index)); }
  Ref<IHL7XCNList> GetInactive_Providers_List() override { return MakeRef<TMemXCNList>(this, "Inactive_Providers"); }
  int GetLocal_ProvidersCount() override { return RepCount("Local_Providers"); }
  Ref<IHL7XCN> GetLocal_Providers(int Index) override { return RepItem<IHL7XCN, TMemXCN>("Local_Providers", Index); }
  void SetLocal_Providers(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetLocal_Providers(Index)); }
  Ref<IHL7XCNList> GetLocal_Providers_List() override { return MakeRef<TMemXCNList>(this, "Local_Providers"); }
  Ref<IHL7XAD> GetPostal_Address() override { return N<IHL7XAD, TMemXAD>("Postal_Address"); }
  void SetPostal_Address(const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetPostal_Address()); }
  Ref<IHL7XAD> GetMain_Address() override { return N<IHL7XAD, TMemXAD>("Main_Address"); }
  void SetMain_Address(const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetMain_Address()); }
  int GetOther_AddressCount() override { return RepCount("Other_Address"); }
  Ref<IHL7XAD> GetOther_Address(int Index) override { return RepItem<IHL7XAD, TMemXAD>("Other_Address", Index); }
  void SetOther_Address(int Index, const Ref<IHL7XAD>& Value) override { CopyXAD(Value, GetOther_Address(Index)); }
  Ref<IHL7XADList> GetOther_Address_List() override { return MakeRef<TMemXADList>(this, "Other_Address"); }
  Ref<IHL7XTN> GetMain_Phone_Number() override { return N<IHL7XTN, TMemXTN>("Main_Phone_Number"); }
  void SetMain_Phone_Number(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetMain_Phone_Number()); }
  int GetOther_Phone_NumberCount() override { return RepCount("Other_Phone_Number"); }
  Ref<IHL7XTN> GetOther_Phone_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Other_Phone_Number", Index); }
  void SetOther_Phone_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetOther_Phone_Number(Index)); }
  Ref<IHL7XTNList> GetOther_Phone_Number_List() override { return MakeRef<TMemXTNList>(this, "Other_Phone_Number"); }
  int GetFax_NumberCount() override { return RepCount("Fax_Number"); }
  Ref<IHL7XTN> GetFax_Number(int Index) override { return RepItem<IHL7XTN, TMemXTN>("Fax_Number", Index); }
  void SetFax_Number(int Index, const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetFax_Number(Index)); }
  Ref<IHL7XTNList> GetFax_Number_List() override { return MakeRef<TMemXTNList>(this, "Fax_Number"); }
  Ref<IHL7XTN> GetEmail_Address() override { return N<IHL7XTN, TMemXTN>("Email_Address"); }
  void SetEmail_Address(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetEmail_Address()); }
  Ref<IHL7XTN> GetPager() override { return N<IHL7XTN, TMemXTN>("Pager"); }
  void SetPager(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetPager()); }
  std::string GetCompany_Name() override { return T("Company_Name"); }
  void SetCompany_Name(const std::string& Value) override { T("Company_Name", Value); }
  std::string GetABN() override { return T("ABN"); }
  void SetABN(const std::string& Value) override { T("ABN", Value); }
  std::string GetURL() override { return T("URL"); }
  void SetURL(const std::string& Value) override { T("URL", Value); }
  std::string GetUserLevel() override { return T("UserLevel"); }
  void SetUserLevel(const std::string& Value) override { T("UserLevel", Value); }
  std::string GetPassword_Hash() override { return T("Password_Hash"); }
  void SetPassword_Hash(const std::string& Value) override { T("Password_Hash", Value); }
  Ref<IHL7CE> GetDefault_Template() override { return N<IHL7CE, TMemCE>("Default_Template"); }
  void SetDefault_Template(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDefault_Template()); }
  Ref<IHL7XTN> GetAfter_Hours() override { return N<IHL7XTN, TMemXTN>("After_Hours"); }
  void SetAfter_Hours(const Ref<IHL7XTN>& Value) override { CopyXTN(Value, GetAfter_Hours()); }
  Ref<IHL7CE> GetDefault_Header_Footer() override { return N<IHL7CE, TMemCE>("Default_Header_Footer"); }
  void SetDefault_Header_Footer(const Ref<IHL7CE>& Value) override { CopyCE(Value, GetDefault_Header_Footer()); }
  int GetTemplatesCount() override { return RepCount("Templates"); }
  Ref<IHL7CE> GetTemplates(int Index) override { return RepItem<IHL7CE, TMemCE>("Templates", Index); }
  void SetTemplates(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetTemplates(Index)); }
  Ref<IHL7CEList> GetTemplates_List() override { return MakeRef<TMemCEList>(this, "Templates"); }
  int GetHeader_FooterCount() override { return RepCount("Header_Footer"); }
  Ref<IHL7CE> GetHeader_Footer(int Index) override { return RepItem<IHL7CE, TMemCE>("Header_Footer", Index); }
  void SetHeader_Footer(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetHeader_Footer(Index)); }
  Ref<IHL7CEList> GetHeader_Footer_List() override { return MakeRef<TMemCEList>(this, "Header_Footer"); }
  int GetTemplate_HF_MapCount() override { return RepTextCount("Template_HF_Map"); }
  std::string GetTemplate_HF_Map(int Index) override { return RepText("Template_HF_Map", Index); }
  void SetTemplate_HF_Map(int Index, const std::string& Value) override { SetRepText("Template_HF_Map", Index, Value); }
  Ref<IHL7StringList> GetTemplate_HF_Map_List() override { return MakeRef<TMemStringList>(this, "Template_HF_Map"); }
  int GetReference_PointerCount() override { return RepCount("Reference_Pointer"); }
  Ref<IHL7RP> GetReference_Pointer(int Index) override { return RepItem<IHL7RP, TMemRP>("Reference_Pointer", Index); }
  void SetReference_Pointer(int Index, const Ref<IHL7RP>& Value) override { CopyRP(Value, GetReference_Pointer(Index)); }
  int GetPrinter_MapCount() override { return RepTextCount("Printer_Map"); }
  std::string GetPrinter_Map(int Index) override { return RepText("Printer_Map", Index); }
  void SetPrinter_Map(int Index, const std::string& Value) override { SetRepText("Printer_Map", Index, Value); }
  Ref<IHL7StringList> GetPrinter_Map_List() override { return MakeRef<TMemStringList>(this, "Printer_Map"); }
  int GetDefault_Pathology_ProviderCount() override { return RepCount("Default_Pathology_Provider"); }
  Ref<IHL7HD> GetDefault_Pathology_Provider(int Index) override { return RepItem<IHL7HD, TMemHD>("Default_Pathology_Provider", Index); }
  void SetDefault_Pathology_Provider(int Index, const Ref<IHL7HD>& Value) override { CopyHD(Value, GetDefault_Pathology_Provider(Index)); }
  Ref<IHL7HDList> GetDefault_Pathology_Provider_List() override { return MakeRef<TMemHDList>(this, "Default_Pathology_Provider"); }
  int GetDefault_Radiology_ProviderCount() override { return RepCount("Default_Radiology_Provider"); }
  Ref<IHL7HD> GetDefault_Radiology_Provider(int Index) override { return RepItem<IHL7HD, TMemHD>("Default_Radiology_Provider", Index); }
  void SetDefault_Radiology_Provider(int Index, const Ref<IHL7HD>& Value) override { CopyHD(Value, GetDefault_Radiology_Provider(Index)); }
  Ref<IHL7HDList> GetDefault_Radiology_Provider_List() override { return MakeRef<TMemHDList>(this, "Default_Radiology_Provider"); }
  int GetDefault_Clinical_ProviderCount() override { return RepCount("Default_Clinical_Provider"); }
  Ref<IHL7HD> GetDefault_Clinical_Provider(int Index) override { return RepItem<IHL7HD, TMemHD>("Default_Clinical_Provider", Index); }
  void SetDefault_Clinical_Provider(int Index, const Ref<IHL7HD>& Value) override { CopyHD(Value, GetDefault_Clinical_Provider(Index)); }
  Ref<IHL7HDList> GetDefault_Clinical_Provider_List() override { return MakeRef<TMemHDList>(this, "Default_Clinical_Provider"); }
  std::string GetAfter_Hours_Access() override { return T("After_Hours_Access"); }
  void SetAfter_Hours_Access(const std::string& Value) override { T("After_Hours_Access", Value); }
  std::string GetStart_Date() override { return T("Start_Date"); }
  void SetStart_Date(const std::string& Value) override { T("Start_Date", Value); }
  std::string GetEnd_Date() override { return T("End_Date"); }
  void SetEnd_Date(const std::string& Value) override { T("End_Date", Value); }
  std::string GetLast_Edit() override { return T("Last_Edit"); }
  void SetLast_Edit(const std::string& Value) override { T("Last_Edit", Value); }
  std::string GetVersionNo() override { return T("VersionNo"); }
  void SetVersionNo(const std::string& Value) override { T("VersionNo", Value); }
  std::string GetLetter_Prefix() override { return T("Letter_Prefix"); }
  void SetLetter_Prefix(const std::string& Value) override { T("Letter_Prefix", Value); }
  std::string GetNotes() override { return T("Notes"); }
  void SetNotes(const std::string& Value) override { T("Notes", Value); }
  int GetConfiguration_SettingsCount() override { return RepTextCount("Configuration_Settings"); }
  std::string GetConfiguration_Settings(int Index) override { return RepText("Configuration_Settings", Index); }
  void SetConfiguration_Settings(int Index, const std::string& Value) override { SetRepText("Configuration_Settings", Index, Value); }
  Ref<IHL7StringList> GetConfiguration_Settings_List() override { return MakeRef<TMemStringList>(this, "Configuration_Settings"); }
  int GetServices_OfferedCount() override { return RepCount("Services_Offered"); }
  Ref<IHL7CE> GetServices_Offered(int Index) override { return RepItem<IHL7CE, TMemCE>("Services_Offered", Index); }
  void SetServices_Offered(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetServices_Offered(Index)); }
  Ref<IHL7CEList> GetServices_Offered_List() override { return MakeRef<TMemCEList>(this, "Services_Offered"); }
  int GetProvider_TypeCount() override { return RepCount("Provider_Type"); }
  Ref<IHL7CE> GetProvider_Type(int Index) override { return RepItem<IHL7CE, TMemCE>("Provider_Type", Index); }
  void SetProvider_Type(int Index, const Ref<IHL7CE>& Value) override { CopyCE(Value, GetProvider_Type(Index)); }
  Ref<IHL7CEList> GetProvider_Type_List() override { return MakeRef<TMemCEList>(this, "Provider_Type"); }
  int GetPractice_IDsCount() override { return RepCount("Practice_IDs"); }
  Ref<IHL7CX> GetPractice_IDs(int Index) override { return RepItem<IHL7CX, TMemCX>("Practice_IDs", Index); }
  void SetPractice_IDs(int Index, const Ref<IHL7CX>& Value) override { CopyCX(Value, GetPractice_IDs(Index)); }
  Ref<IHL7CXList> GetPractice_IDs_List() override { return MakeRef<TMemCXList>(this, "Practice_IDs"); }
  int GetView_Results_OnlyCount() override { return RepCount("View_Results_Only"); }
  Ref<IHL7XCN> GetView_Results_Only(int Index) override { return RepItem<IHL7XCN, TMemXCN>("View_Results_Only", Index); }
  void SetView_Results_Only(int Index, const Ref<IHL7XCN>& Value) override { CopyXCN(Value, GetView_Results_Only(Index)); }
  Ref<IHL7XCNList> GetView_Results_Only_List() override { return MakeRef<TMemXCNList>(this, "View_Results_Only"); }
  std::string GetInstanceID() override { return T("InstanceID"); }
  void SetInstanceID(const std::string& Value) override { T("InstanceID", Value); }
  std::string GetParentID() override { return T("ParentID"); }
  void SetParentID(const std::string& Value) override { T("ParentID", Value); }
  std::string GetDisplay_Name() override { return T("Display_Name"); }
  void SetDisplay_Name(const std::string& Value) override { T("Display_Name", Value); }
  std::string GetRecord_State() override { return T("Record_State"); }
  void SetRecord_State(const std::string& Value) override { T("Record_State", Value); }
  int GetEncryption_KeysCount() override { return RepTextCount("Encryption_Keys"); }
  std::string GetEncryption_Keys(int Index) override { return RepText("Encryption_Keys", Index); }
  void SetEncryption_Keys(int Index, const std::string& Value) override { SetRepText("Encryption_Keys", Index, Value); }
  Ref<IHL7StringList> GetEncryption_Keys_List() override { return MakeRef<TMemStringList>(this, "Encryption_Keys"); }
  void Fill(const std::string& Seed) override {
    FillBag(GetServerID(), Seed + ".ServerID");
    FillBag(GetPractice_ID(), Seed + ".Practice_ID");
    SetRecord_Type(Seed + ".Record_Type");
    FillBag(GetDefault_Provider(), Seed + ".Default_Provider");
    FillBag(GetActive_Providers(0), Seed + ".Active_Providers0");
    FillBag(GetActive_Providers(1), Seed + ".Active_Providers1");
    FillBag(GetInactive_Providers(0), Seed + ".Inactive_Providers0");
    FillBag(GetInactive_Providers(1), Seed + ".Inactive_Providers1");
    FillBag(GetLocal_Providers(0), Seed + ".Local_Providers0");
    FillBag(GetLocal_Providers(1), Seed + ".Local_Providers1");
    FillBag(GetPostal_Address(), Seed + ".Postal_Address");
    FillBag(GetMain_Address(), Seed + ".Main_Address");
    FillBag(GetOther_Address(0), Seed + ".Other_Address0");
    FillBag(GetOther_Address(1), Seed + ".Other_Address1");
    FillBag(GetMain_Phone_Number(), Seed + ".Main_Phone_Number");
    FillBag(GetOther_Phone_Number(0), Seed + ".Other_Phone_Number0");
    FillBag(GetOther_Phone_Number(1), Seed + ".Other_Phone_Number1");
    FillBag(GetFax_Number(0), Seed + ".Fax_Number0");
    FillBag(GetFax_Number(1), Seed + ".Fax_Number1");
    FillBag(GetEmail_Address(), Seed + ".Email_Address");
    FillBag(GetPager(), Seed + ".Pager");
    SetCompany_Name(Seed + ".Company_Name");
    SetABN(Seed + ".ABN");
    SetURL(Seed + ".URL");
    SetUserLevel(Seed + ".UserLevel");
    SetPassword_Hash(Seed + ".Password_Hash");
    FillBag(GetDefault_Template(), Seed + ".Default_Template");
    FillBag(GetAfter_Hours(), Seed + ".After_Hours");
    FillBag(GetDefault_Header_Footer(), Seed + ".Default_Header_Footer");
    FillBag(GetTemplates(0), Seed + ".Templates0");
    FillBag(GetTemplates(1), Seed + ".Templates1");
    FillBag(GetHeader_Footer(0), Seed + ".Header_Footer0");
    FillBag(GetHeader_Footer(1), Seed + ".Header_Footer1");
    SetTemplate_HF_Map(0, Seed + ".Template_HF_Map0");
    SetTemplate_HF_Map(1, Seed + ".Template_HF_Map1");
    FillBag(GetReference_Pointer(0), Seed + ".Reference_Pointer0");
    FillBag(GetReference_Pointer(1), Seed + ".Reference_Pointer1");
    SetPrinter_Map(0, Seed + ".Printer_Map0");
    SetPrinter_Map(1, Seed + ".Printer_Map1");
    FillBag(GetDefault_Pathology_Provider(0), Seed + ".Default_Pathology_Provider0");
    FillBag(GetDefault_Pathology_Provider(1), Seed + ".Default_Pathology_Provider1");
    FillBag(GetDefault_Radiology_Provider(0), Seed + ".Default_Radiology_Provider0");
    FillBag(GetDefault_Radiology_Provider(1), Seed + ".Default_Radiology_Provider1");
    FillBag(GetDefault_Clinical_Provider(0), Seed + ".Default_Clinical_Provider0");
    FillBag(GetDefault_Clinical_Provider(1), Seed + ".Default_Clinical_Provider1");
    SetAfter_Hours_Access(Seed + ".After_Hours_Access");
    SetStart_Date(Seed + ".Start_Date");
    SetEnd_Date(Seed + ".End_Date");
    SetLast_Edit(Seed + ".Last_Edit");
    SetVersionNo(Seed + ".VersionNo");
    SetLetter_Prefix(Seed + ".Letter_Prefix");
    SetNotes(Seed + ".Notes");
    SetConfiguration_Settings(0, Seed + ".Configuration_Settings0");
    SetConfiguration_Settings(1, Seed + ".Configuration_Settings1");
    FillBag(GetServices_Offered(0), Seed + ".Services_Offered0");
    FillBag(GetServices_Offered(1), Seed + ".Services_Offered1");
    FillBag(GetProvider_Type(0), Seed + ".Provider_Type0");
    FillBag(GetProvider_Type(1), Seed + ".Provider_Type1");
    FillBag(GetPractice_IDs(0), Seed + ".Practice_IDs0");
    FillBag(GetPractice_IDs(1), Seed + ".Practice_IDs1");
    FillBag(GetView_Results_Only(0), Seed + ".View_Results_Only0");
    FillBag(GetView_Results_Only(1), Seed + ".View_Results_Only1");
    SetInstanceID(Seed + ".InstanceID");
    SetParentID(Seed + ".ParentID");
    SetDisplay_Name(Seed + ".Display_Name");
    SetRecord_State(Seed + ".Record_State");
    SetEncryption_Keys(0, Seed + ".Encryption_Keys0");
    SetEncryption_Keys(1, Seed + ".Encryption_Keys1");
  }
};

}  // namespace qv::test
