// The typed surface of the HL7 v2 data types: one interface per data type
// and one list interface per repeating type. Implementations sit on a parsed
// message, in free-standing values, in codecs and in other subsystems; code
// that moves values works only through these interfaces (see hl7_copy.h).
//
// Text components hold the unescaped value; an empty text means absent. The
// getter of a composite component answers the live nested value (changes
// through it change the owner); its setter copies the given value in with
// the type's copy routine and never keeps the object, so a setter given
// nothing empties the nested value exactly when that copy routine clears.
// List views are 0-based (item i is repetition i + 1); asking for the item at
// index Count appends a new, empty repetition.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "hl7/hl7_enums.h"
#include "platform/interfaced.h"

namespace qv {

// These declarations let a Ref<...> signature name a type whatever the order of the definitions
// below, since a handle in a declaration needs the name alone. Calling through the handle needs
// the full definition. The spelling of IHl7CP, with a small l, is the real one and C++ tells it
// apart from IHL7CP. The six interfaces at the end of the file, from ISTFList on, are not named
// here, so code that uses them needs their definitions.
class IHL7SimpleTypes;
class IHL7HD;
class IHL7CE;
class IHL7CE_E;
class IHL7MO;
class IHL7CQ;
class IHL7EI;
class IHL7PL;
class IHL7PT;
class IHL7CF;
class IHL7CK;
class IHL7CX;
class IHL7XXN;
class IHL7XPN;
class IHL7XCN;
class IHL7XAD;
class IHL7AD;
class IHL7CN;
class IHL7XTN;
class IHl7CP;
class IHL7FC;
class IHL7QSC;
class IHL7RCD;
class IHL7DLN;
class IHL7JCC;
class IHL7DR;
class IHL7RI;
class IHL7SCV;
class IHL7CM_TQ2;
class IHL7OrderSequence;
class IHL7TQ;
class IHL7SN;
class IHL7CM_ERR1;
class IHL7CM_PV137;
class IHL7CM_ORC8_OBR29;
class IHL7CM_ORC8;
class IHL7CM_BLG1;
class IHL7CM_OBR15;
class IHL7CM_OBR23;
class IHL7CM_OBR26;
class IHL7CM_OBR32_33_34_35;
class IOBXSuffix;
class IHL7CM_STF;
class IHL7VID;
class IHL7CM;
class IHL7OCC;
class IHL7RP;
class IHL7PRD_ID;
class IHL7XON;
class IHL7QIP;
class IHL7CM_MSH9;
class IHL7SCD;
class IHL7EMD;
class IHL7CM_RXO8;
class IHL7MA;
class IHL7NA;
class IHL7ED;
class IHL7CD;
class IHL7SMA;
class IHL7CEList;
class IHL7CXList;
class IHL7XPNList;
class IHL7XADList;
class IHL7XCNList;
class IHL7XTNList;
class IHL7HDList;
class IHL7StringList;

// Gives a value without components the same shape as the composites: one text, read and replaced
// whole. The base is virtual, as in the other interfaces here, so an object that implements
// several of them holds a single IInterface part. A consequence of the virtual base is that
// static_cast cannot go from IInterface down to this type. The way down is a query such as
// Supports<I>, whose empty result has to be handled.
class IHL7SimpleTypes : public virtual IInterface {
 public:
  // The identity of the interface, separate from its C++ name. Two interfaces with the same value
  // could not be told apart by a query, so a new interface needs a fresh one, and a copied block
  // must not keep the IID it was copied from.
  static constexpr TGUID IID{"{258E91E0-546B-11D2-9803-006097A41EF8}"};
  virtual std::string GetSimpleTypeValue() = 0;
  virtual void SetSimpleTypeValue(const std::string& Value) = 0;
};

// The smallest shared building block: many composites below nest one as an assigning authority,
// facility or application. In message text, LAB^1.2.3^ISO gives the namespace ID LAB, the
// universal ID 1.2.3 and its type ISO. Nested in a component, the same three parts are
// sub-components, LAB&1.2.3&ISO. Callers see no difference, because they work through these
// methods at both depths.
class IHL7HD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B00-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetNameSpaceID() = 0;
  virtual void SetNameSpaceID(const std::string& Value) = 0;
  virtual std::string GetUniversalID() = 0;
  virtual void SetUniversalID(const std::string& Value) = 0;
  virtual std::string GetUniversalIDType() = 0;
  virtual void SetUniversalIDType(const std::string& Value) = 0;
};

// Two parallel triples of identifier, text and coding system, the second for the same concept in
// another system. The members are flat texts, so code that looks for one coding system must
// compare both system names and then read the identifier of the triple that matched. Taking the
// first identifier unseen can pair a code with the wrong system.
class IHL7CE : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B01-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetIdentifier() = 0;
  virtual void SetIdentifier(const std::string& Value) = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& Value) = 0;
  virtual std::string GetNameOfCodingSystem() = 0;
  virtual void SetNameOfCodingSystem(const std::string& Value) = 0;
  virtual std::string GetAlternateIdentifier() = 0;
  virtual void SetAlternateIdentifier(const std::string& Value) = 0;
  virtual std::string GetAlternateText() = 0;
  virtual void SetAlternateText(const std::string& Value) = 0;
  virtual std::string GetNameOfAlternateCodingSystem() = 0;
  virtual void SetNameOfAlternateCodingSystem(const std::string& Value) = 0;
};

// Adds one component to the six of IHL7CE by inheritance, so a handle to this type can be passed
// wherever an IHL7CE is taken. A routine that knows just IHL7CE cannot see CodingSystemVersionID,
// so a copy made through the base type does not carry it over.
class IHL7CE_E : public virtual IHL7CE {
 public:
  // Hides the IID inherited from IHL7CE, so IHL7CE_E::IID and IHL7CE::IID are different values.
  // Without this line the name would silently resolve to the base's IID, and a query for the
  // extended type would be satisfied by a plain IHL7CE.
  static constexpr TGUID IID{"{65A74E99-C638-4DE7-8358-04281FDA7C84}"};
  virtual std::string GetCodingSystemVersionID() = 0;
  virtual void SetCodingSystemVersionID(const std::string& Value) = 0;
};

// The amount is text, not a number: 12.50 and 12.5 are different values here, and nothing in the
// interface checks that the text is numeric. Code that calculates has to parse it and handle empty
// or malformed text itself.
class IHL7MO : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B02-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetQuantity() = 0;
  virtual void SetQuantity(const std::string& Value) = 0;
  virtual std::string GetDenomination() = 0;
  virtual void SetDenomination(const std::string& Value) = 0;
};

// Shows both kinds of component side by side: a text returned by value and a nested composite
// returned as a handle.
class IHL7CQ : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B04-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetQuantity() = 0;
  virtual void SetQuantity(const std::string& Value) = 0;
  // Because the handle is live, GetUnits()->SetIdentifier("mL") changes this quantity at once and
  // needs no SetUnits afterwards. By contrast, editing the string from GetQuantity has no effect
  // until it is passed to SetQuantity.
  virtual Ref<IHL7CE> GetUnits() = 0;
  // After SetUnits(u), a later u->SetText(...) does not reach this object, because the contents of
  // u were copied and u itself was not kept.
  virtual void SetUnits(const Ref<IHL7CE>& Value) = 0;
};

// The last three members have the names and meaning of the IHL7HD ones but are flat components
// here: 123^LAB^1.2.3^ISO is entity identifier 123 followed by the three HD parts. There is no
// nested HD handle to pass to an HD routine, so moving an authority between an EI and, say, an
// IHL7CX means copying the three texts one by one.
class IHL7EI : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B05-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetEntityIdentifier() = 0;
  virtual void SetEntityIdentifier(const std::string& Value) = 0;
  virtual std::string GetNameSpaceID() = 0;
  virtual void SetNameSpaceID(const std::string& Value) = 0;
  virtual std::string GetUniversalID() = 0;
  virtual void SetUniversalID(const std::string& Value) = 0;
  virtual std::string GetUniversalIDType() = 0;
  virtual void SetUniversalIDType(const std::string& Value) = 0;
};

// A location from the point of care down to the bed, with texts throughout except for the
// facility, which is a live nested HD. IHL7CM_OBR32_33_34_35 and IHL7CM_RXO8 repeat these parts
// without deriving from this type, so a new location component has to be added to each of them
// separately.
class IHL7PL : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B07-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetPointOfCare() = 0;
  virtual void SetPointOfCare(const std::string& Value) = 0;
  virtual std::string GetRoom() = 0;
  virtual void SetRoom(const std::string& Value) = 0;
  virtual std::string GetBed() = 0;
  virtual void SetBed(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetFacility() = 0;
  virtual void SetFacility(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetLocationStatus() = 0;
  virtual void SetLocationStatus(const std::string& Value) = 0;
  virtual std::string GetPersonLocationType() = 0;
  virtual void SetPersonLocationType(const std::string& Value) = 0;
  virtual std::string GetBuilding() = 0;
  virtual void SetBuilding(const std::string& Value) = 0;
  virtual std::string GetFloor() = 0;
  virtual void SetFloor(const std::string& Value) = 0;
  virtual std::string GetLocationDescription() = 0;
  virtual void SetLocationDescription(const std::string& Value) = 0;
};

class IHL7PT : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B08-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetProcessingID() = 0;
  virtual void SetProcessingID(const std::string& Value) = 0;
  virtual std::string GetProcessingMode() = 0;
  virtual void SetProcessingMode(const std::string& Value) = 0;
};

// Has the same two-triple layout as IHL7CE but no inheritance link with it, and its text members
// are named FormattedText. A handle of one type cannot stand in for the other, so moving values
// between them takes a component-by-component copy.
class IHL7CF : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B09-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetIdentifier() = 0;
  virtual void SetIdentifier(const std::string& Value) = 0;
  virtual std::string GetFormattedText() = 0;
  virtual void SetFormattedText(const std::string& Value) = 0;
  virtual std::string GetNameOfCodingSystem() = 0;
  virtual void SetNameOfCodingSystem(const std::string& Value) = 0;
  virtual std::string GetAlternateIdentifier() = 0;
  virtual void SetAlternateIdentifier(const std::string& Value) = 0;
  virtual std::string GetAlternateFormattedText() = 0;
  virtual void SetAlternateFormattedText(const std::string& Value) = 0;
  virtual std::string GetNameOfAlternateCodingSystem() = 0;
  virtual void SetNameOfAlternateCodingSystem(const std::string& Value) = 0;
};

// The first four components of IHL7CX under the same names, yet the two types are unrelated in
// C++. One class that implements both answers GetIDNumber for both with a single override, as the
// signatures are equal.
class IHL7CK : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B0A-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetIDNumber() = 0;
  virtual void SetIDNumber(const std::string& Value) = 0;
  virtual std::string GetCheckDigit() = 0;
  virtual void SetCheckDigit(const std::string& Value) = 0;
  virtual std::string GetCheckDigitSchemeCode() = 0;
  virtual void SetCheckDigitSchemeCode(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningAuthority() = 0;
  virtual void SetAssigningAuthority(const Ref<IHL7HD>& Value) = 0;
};

// An identifier together with who issued it and what kind it is. The number is text, so leading
// zeros survive: 00123 and 123 are different identifiers. Comparing numbers without comparing the
// assigning authority can match identifiers that belong to different issuers.
class IHL7CX : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B0C-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetIDNumber() = 0;
  virtual void SetIDNumber(const std::string& Value) = 0;
  virtual std::string GetCheckDigit() = 0;
  virtual void SetCheckDigit(const std::string& Value) = 0;
  virtual std::string GetCheckDigitSchemeCode() = 0;
  virtual void SetCheckDigitSchemeCode(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningAuthority() = 0;
  virtual void SetAssigningAuthority(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetIdentifierTypeCode() = 0;
  virtual void SetIdentifierTypeCode(const std::string& Value) = 0;
  // Has the same type as the assigning authority, so mixing up the two compiles without complaint.
  // Passing one to the setter of the other, as in SetAssigningFacility(GetAssigningAuthority()),
  // copies the contents, and the two nested values can be changed independently afterwards.
  virtual Ref<IHL7HD> GetAssigningFacility() = 0;
  virtual void SetAssigningFacility(const Ref<IHL7HD>& Value) = 0;
};

// The name parts common to IHL7XPN and IHL7XCN, factored out so that one routine taking an IHL7XXN
// can read or fill either. GetNameTypeCode is declared in both derived types and not here, so such
// a routine cannot carry the name type and its caller has to copy that separately.
class IHL7XXN : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C327F377-6831-4986-BA0D-49E8AECC6398}"};
  virtual std::string GetFamilyName() = 0;
  virtual void SetFamilyName(const std::string& Value) = 0;
  virtual std::string GetGivenName() = 0;
  virtual void SetGivenName(const std::string& Value) = 0;
  virtual std::string GetMiddleName() = 0;
  virtual void SetMiddleName(const std::string& Value) = 0;
  virtual std::string GetSuffix() = 0;
  virtual void SetSuffix(const std::string& Value) = 0;
  virtual std::string GetPrefix() = 0;
  virtual void SetPrefix(const std::string& Value) = 0;
  virtual std::string GetDegree() = 0;
  virtual void SetDegree(const std::string& Value) = 0;
};

// Inherits the name parts virtually, so a class that implements both this and IHL7XCN has one set
// of name parts and not two.
class IHL7XPN : public virtual IHL7XXN {
 public:
  static constexpr TGUID IID{"{84828B10-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetNameTypeCode() = 0;
  virtual void SetNameTypeCode(const std::string& Value) = 0;
};

// A person identified by number as well as by name: the inherited name parts are joined by the
// parts of an identifier. The type does not derive from IHL7CX, and its check digit is called
// IdentifierCheckDigit where IHL7CX says CheckDigit, so code written for one does not fit the
// other unchanged.
class IHL7XCN : public virtual IHL7XXN {
 public:
  static constexpr TGUID IID{"{84828B0D-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetIDNumber() = 0;
  virtual void SetIDNumber(const std::string& Value) = 0;
  virtual std::string GetSourceTable() = 0;
  virtual void SetSourceTable(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningAuthority() = 0;
  virtual void SetAssigningAuthority(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetNameTypeCode() = 0;
  virtual void SetNameTypeCode(const std::string& Value) = 0;
  virtual std::string GetIdentifierCheckDigit() = 0;
  virtual void SetIdentifierCheckDigit(const std::string& Value) = 0;
  virtual std::string GetCheckDigitSchemeCode() = 0;
  virtual void SetCheckDigitSchemeCode(const std::string& Value) = 0;
  virtual std::string GetIdentifierTypeCode() = 0;
  virtual void SetIdentifierTypeCode(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningFacility() = 0;
  virtual void SetAssigningFacility(const Ref<IHL7HD>& Value) = 0;
};

// The members up to OtherGeographicDesignation match IHL7AD name for name. County and CensusTract
// exist just here, so an address that passes through an IHL7AD loses these two, and copying back
// cannot restore them.
class IHL7XAD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{38E76C20-2195-11D2-9803-006097A41EF8}"};
  virtual std::string GetStreetAddress() = 0;
  virtual void SetStreetAddress(const std::string& Value) = 0;
  virtual std::string GetOtherDesignation() = 0;
  virtual void SetOtherDesignation(const std::string& Value) = 0;
  virtual std::string GetCity() = 0;
  virtual void SetCity(const std::string& Value) = 0;
  virtual std::string GetState() = 0;
  virtual void SetState(const std::string& Value) = 0;
  virtual std::string GetPostCode() = 0;
  virtual void SetPostCode(const std::string& Value) = 0;
  virtual std::string GetCountry() = 0;
  virtual void SetCountry(const std::string& Value) = 0;
  virtual std::string GetAddressType() = 0;
  virtual void SetAddressType(const std::string& Value) = 0;
  virtual std::string GetOtherGeographicDesignation() = 0;
  virtual void SetOtherGeographicDesignation(const std::string& Value) = 0;
  virtual std::string GetCounty() = 0;
  virtual void SetCounty(const std::string& Value) = 0;
  virtual std::string GetCensusTract() = 0;
  virtual void SetCensusTract(const std::string& Value) = 0;
};

// Not a base of IHL7XAD in spite of the shared names. An IHL7XAD handle therefore does not convert
// to this type, and an object that should serve as both has to implement both.
class IHL7AD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B0E-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetStreetAddress() = 0;
  virtual void SetStreetAddress(const std::string& Value) = 0;
  virtual std::string GetOtherDesignation() = 0;
  virtual void SetOtherDesignation(const std::string& Value) = 0;
  virtual std::string GetCity() = 0;
  virtual void SetCity(const std::string& Value) = 0;
  virtual std::string GetState() = 0;
  virtual void SetState(const std::string& Value) = 0;
  virtual std::string GetPostCode() = 0;
  virtual void SetPostCode(const std::string& Value) = 0;
  virtual std::string GetCountry() = 0;
  virtual void SetCountry(const std::string& Value) = 0;
  virtual std::string GetAddressType() = 0;
  virtual void SetAddressType(const std::string& Value) = 0;
  virtual std::string GetOtherGeographicDesignation() = 0;
  virtual void SetOtherGeographicDesignation(const std::string& Value) = 0;
};

// The AssigningAuthority setter takes the three HD components of the given value.
class IHL7CN : public virtual IInterface {
 public:
  // The name parts below repeat those of IHL7XXN, but this type does not derive from it. A routine
  // that takes an IHL7XXN cannot be given an IHL7CN handle directly, so a change to shared name
  // handling does not reach this type by itself.
  static constexpr TGUID IID{"{84828B0B-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetIDNumber() = 0;
  virtual void SetIDNumber(const std::string& Value) = 0;
  virtual std::string GetFamilyName() = 0;
  virtual void SetFamilyName(const std::string& Value) = 0;
  virtual std::string GetGivenName() = 0;
  virtual void SetGivenName(const std::string& Value) = 0;
  virtual std::string GetMiddleName() = 0;
  virtual void SetMiddleName(const std::string& Value) = 0;
  virtual std::string GetSuffix() = 0;
  virtual void SetSuffix(const std::string& Value) = 0;
  virtual std::string GetPrefix() = 0;
  virtual void SetPrefix(const std::string& Value) = 0;
  virtual std::string GetDegree() = 0;
  virtual void SetDegree(const std::string& Value) = 0;
  virtual std::string GetSourceTable() = 0;
  virtual void SetSourceTable(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningAuthority() = 0;
  virtual void SetAssigningAuthority(const Ref<IHL7HD>& Value) = 0;
};

// A telephone number can be given whole in FullNumber or split over country code, area code,
// number and extension. These are separate components, and the interface promises no
// synchronisation between them. A reader that looks at one form only may find it empty while the
// other is filled, and a writer that replaces one form has to consider the stale text left in the
// other.
class IHL7XTN : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7B3F2320-57B8-11D2-9803-006097A41EF8}"};
  virtual std::string GetFullNumber() = 0;
  virtual void SetFullNumber(const std::string& Value) = 0;
  virtual std::string GetTelecommunicationUseCode() = 0;
  virtual void SetTelecommunicationUseCode(const std::string& Value) = 0;
  virtual std::string GetTelecommunicationEquipmentType() = 0;
  virtual void SetTelecommunicationEquipmentType(const std::string& Value) = 0;
  virtual std::string GetEmailAddress() = 0;
  virtual void SetEmailAddress(const std::string& Value) = 0;
  virtual std::string GetCountryCode() = 0;
  virtual void SetCountryCode(const std::string& Value) = 0;
  virtual std::string GetAreaCode() = 0;
  virtual void SetAreaCode(const std::string& Value) = 0;
  virtual std::string GetPhoneNumber() = 0;
  virtual void SetPhoneNumber(const std::string& Value) = 0;
  virtual std::string GetExtension() = 0;
  virtual void SetExtension(const std::string& Value) = 0;
  virtual std::string GetAnyText() = 0;
  virtual void SetAnyText(const std::string& Value) = 0;
};

// Wraps an amount with the range it applies to. GetPrice answers a nested IHL7MO, so the figure
// itself is one step further, at GetPrice()->GetQuantity(). FromValue and ToValue are bare texts
// whose unit is held separately in RangeUnits, so copying the limits without it changes their
// meaning.
class IHl7CP : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B12-220E-11D2-9803-006097A41EF8}"};
  virtual Ref<IHL7MO> GetPrice() = 0;
  virtual void SetPrice(const Ref<IHL7MO>& Value) = 0;
  virtual std::string GetPriceType() = 0;
  virtual void SetPriceType(const std::string& Value) = 0;
  virtual std::string GetFromValue() = 0;
  virtual void SetFromValue(const std::string& Value) = 0;
  virtual std::string GetToValue() = 0;
  virtual void SetToValue(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetRangeUnits() = 0;
  virtual void SetRangeUnits(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetRangeType() = 0;
  virtual void SetRangeType(const std::string& Value) = 0;
};

class IHL7FC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B13-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetFinancialClass() = 0;
  virtual void SetFinancialClass(const std::string& Value) = 0;
  virtual std::string GetEffectiveDate() = 0;
  virtual void SetEffectiveDate(const std::string& Value) = 0;
};

// One term of a query: field, operator and value, then the conjunction that links it to a
// following term. The order of several terms therefore carries meaning and has to survive when
// they are moved.
class IHL7QSC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B15-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetNameOfField() = 0;
  virtual void SetNameOfField(const std::string& Value) = 0;
  virtual std::string GetRelationalOperator() = 0;
  virtual void SetRelationalOperator(const std::string& Value) = 0;
  virtual std::string GetValue() = 0;
  virtual void SetValue(const std::string& Value) = 0;
  virtual std::string GetRelationalConjunction() = 0;
  virtual void SetRelationalConjunction(const std::string& Value) = 0;
};

// Describes a column of a tabular result. The width is text like the rest, so code that allocates
// or truncates by it must parse it first and settle what an empty width means.
class IHL7RCD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B17-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetHL7ItemNumber() = 0;
  virtual void SetHL7ItemNumber(const std::string& Value) = 0;
  virtual std::string GetHL7DataType() = 0;
  virtual void SetHL7DataType(const std::string& Value) = 0;
  virtual std::string GetMaximumColumnWidth() = 0;
  virtual void SetMaximumColumnWidth(const std::string& Value) = 0;
};

class IHL7DLN : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B18-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetLicenseNumber() = 0;
  virtual void SetLicenseNumber(const std::string& Value) = 0;
  virtual std::string GetIssuingState() = 0;
  virtual void SetIssuingState(const std::string& Value) = 0;
  virtual std::string GetExpirationDate() = 0;
  virtual void SetExpirationDate(const std::string& Value) = 0;
};

class IHL7JCC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B19-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetJobCode() = 0;
  virtual void SetJobCode(const std::string& Value) = 0;
  virtual std::string GetJobClass() = 0;
  virtual void SetJobClass(const std::string& Value) = 0;
};

// Both ends are plain texts, and the interface neither parses them nor checks that the start comes
// before the end. HL7 times vary in precision, so 2024 and 20240105 are both well-formed. A
// comparison has to allow for the differing lengths, and an empty text marks an end that was not
// given.
class IHL7DR : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B1C-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetRangeStartDate() = 0;
  virtual void SetRangeStartDate(const std::string& Value) = 0;
  virtual std::string GetRangeEndDate() = 0;
  virtual void SetRangeEndDate(const std::string& Value) = 0;
};

// Has the same two components as IHL7CM_TQ2 but is a distinct type with its own IID. IHL7TQ takes
// an IHL7CM_TQ2 for its interval, so a handle to this type is not accepted there.
class IHL7RI : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B1D-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetRepeatPattern() = 0;
  virtual void SetRepeatPattern(const std::string& Value) = 0;
  virtual std::string GetExplicitTimeInterval() = 0;
  virtual void SetExplicitTimeInterval(const std::string& Value) = 0;
};

class IHL7SCV : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B1E-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetParameterClass() = 0;
  virtual void SetParameterClass(const std::string& Value) = 0;
  virtual std::string GetParameterValue() = 0;
  virtual void SetParameterValue(const std::string& Value) = 0;
};

class IHL7CM_TQ2 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9D64E1E2-6773-11D2-9804-006097A41EF8}"};
  virtual std::string GetRepeatPattern() = 0;
  virtual void SetRepeatPattern(const std::string& Value) = 0;
  virtual std::string GetExplicitTimeInterval() = 0;
  virtual void SetExplicitTimeInterval(const std::string& Value) = 0;
};

// The numbers at the end of the method names are component positions; the members without a number
// fill the gaps at 1, 6 and 7. A placer or filler number is spread over two neighbouring texts,
// for example components 2 and 3, and not held in a nested IHL7EI. Both texts of a pair belong
// together, and copying one without the other leaves a mixed number.
class IHL7OrderSequence : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9D64E1E1-6773-11D2-9804-006097A41EF8}"};
  virtual std::string GetSequence_Flag() = 0;
  virtual void SetSequence_Flag(const std::string& Value) = 0;
  virtual std::string GetPlacer_Order_Number_2() = 0;
  virtual void SetPlacer_Order_Number_2(const std::string& Value) = 0;
  virtual std::string GetPlacer_Order_Number_3() = 0;
  virtual void SetPlacer_Order_Number_3(const std::string& Value) = 0;
  virtual std::string GetFiller_Order_Number_4() = 0;
  virtual void SetFiller_Order_Number_4(const std::string& Value) = 0;
  virtual std::string GetFiller_Order_Number_5() = 0;
  virtual void SetFiller_Order_Number_5(const std::string& Value) = 0;
  virtual std::string GetSequence_Condition_Value() = 0;
  virtual void SetSequence_Condition_Value(const std::string& Value) = 0;
  virtual std::string GetMax_Number_Repeats() = 0;
  virtual void SetMax_Number_Repeats(const std::string& Value) = 0;
  virtual std::string GetPlacer_Order_Number_8() = 0;
  virtual void SetPlacer_Order_Number_8(const std::string& Value) = 0;
  virtual std::string GetPlacer_Order_Number_9() = 0;
  virtual void SetPlacer_Order_Number_9(const std::string& Value) = 0;
  virtual std::string GetFiller_Order_Number_10() = 0;
  virtual void SetFiller_Order_Number_10(const std::string& Value) = 0;
  virtual std::string GetFiller_Order_Number_11() = 0;
  virtual void SetFiller_Order_Number_11(const std::string& Value) = 0;
};

// Joins how much, how often and when for an order. Three parts are live composites: the quantity,
// the interval and the order sequencing. The others are texts, the dates included.
class IHL7TQ : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B1F-220E-11D2-9803-006097A41EF8}"};
  // Answers a composite, so the number as text is GetQuantity()->GetQuantity() and the unit is
  // GetQuantity()->GetUnits(). The same method name returns a std::string in IHL7CQ and IHL7MO. A
  // class cannot override both forms, since they differ in return type alone, so one object cannot
  // directly implement this interface together with either of those.
  virtual Ref<IHL7CQ> GetQuantity() = 0;
  virtual void SetQuantity(const Ref<IHL7CQ>& Value) = 0;
  virtual Ref<IHL7CM_TQ2> GetInterval() = 0;
  virtual void SetInterval(const Ref<IHL7CM_TQ2>& Value) = 0;
  virtual std::string GetDuration() = 0;
  virtual void SetDuration(const std::string& Value) = 0;
  virtual std::string GetStartDate() = 0;
  virtual void SetStartDate(const std::string& Value) = 0;
  virtual std::string GetEndDate() = 0;
  virtual void SetEndDate(const std::string& Value) = 0;
  virtual std::string GetPriority() = 0;
  virtual void SetPriority(const std::string& Value) = 0;
  virtual std::string GetCondition() = 0;
  virtual void SetCondition(const std::string& Value) = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& Value) = 0;
  virtual std::string GetConjunction() = 0;
  virtual void SetConjunction(const std::string& Value) = 0;
  virtual Ref<IHL7OrderSequence> GetOrderSequencing() = 0;
  virtual void SetOrderSequencing(const Ref<IHL7OrderSequence>& Value) = 0;
};

// Splits a numeric result so that comparisons, ranges and ratios fit. The text >^100 gives
// comparator > and Num1 100, with the rest empty, while ^1^:^128 gives Num1 1, separator : and
// Num2 128. Reading Num1 alone would turn both into a plain number and lose the meaning.
class IHL7SN : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B20-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetComparator() = 0;
  virtual void SetComparator(const std::string& Value) = 0;
  virtual std::string GetNum1() = 0;
  virtual void SetNum1(const std::string& Value) = 0;
  virtual std::string GetSeparator() = 0;
  virtual void SetSeparator(const std::string& Value) = 0;
  virtual std::string GetNum2() = 0;
  virtual void SetNum2(const std::string& Value) = 0;
};

// Says where in a message an error lies and, in a nested coded value, what it is. Sequence and
// FieldPosition are texts, so an absent position shows as an empty text and must not be taken for
// zero.
class IHL7CM_ERR1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{91BF8360-6370-11D2-9804-006097A41EF8}"};
  virtual std::string GetSegmentID() = 0;
  virtual void SetSegmentID(const std::string& Value) = 0;
  virtual std::string GetSequence() = 0;
  virtual void SetSequence(const std::string& Value) = 0;
  virtual std::string GetFieldPosition() = 0;
  virtual void SetFieldPosition(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetCodeIdentifyingError() = 0;
  virtual void SetCodeIdentifyingError(const Ref<IHL7CE>& Value) = 0;
};

class IHL7CM_PV137 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{91BF8362-6370-11D2-9804-006097A41EF8}"};
  virtual std::string GetDischargeLocation() = 0;
  virtual void SetDischargeLocation(const std::string& Value) = 0;
  virtual std::string GetEffectiveDate() = 0;
  virtual void SetEffectiveDate(const std::string& Value) = 0;
};

class IHL7CM_ORC8_OBR29 : public virtual IInterface {
 public:
  // IHL7CM_ORC8 below declares no IID, so IHL7CM_ORC8::IID names this same value through
  // inheritance. An IID can therefore not tell the two types apart, though C++ can: a handle to
  // the derived type converts to this one, but not the other way round.
  static constexpr TGUID IID{"{91BF8363-6370-11D2-9804-006097A41EF8}"};
  virtual Ref<IHL7EI> GetParentsPlacerOrderNumber() = 0;
  virtual void SetParentsPlacerOrderNumber(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetParentsFillerOrderNumber() = 0;
  virtual void SetParentsFillerOrderNumber(const Ref<IHL7EI>& Value) = 0;
};

// ORC-8 shares the OBR-29 parent composite and adds nothing.
class IHL7CM_ORC8 : public virtual IHL7CM_ORC8_OBR29 {
 public:
};

class IHL7CM_BLG1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{91BF8364-6370-11D2-9804-006097A41EF8}"};
  virtual std::string GetWhenToChargeCode() = 0;
  virtual void SetWhenToChargeCode(const std::string& Value) = 0;
  virtual std::string GetDateTime() = 0;
  virtual void SetDateTime(const std::string& Value) = 0;
};

// Mixes four live coded values with two free texts. The specimen, body site and both modifiers
// have the same C++ type, so a copy that swaps two of them compiles, and the names are the one
// guard against it.
class IHL7CM_OBR15 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{181A4A80-6416-11D2-9804-006097A41EF8}"};
  virtual Ref<IHL7CE> GetSpecimenSourceName() = 0;
  virtual void SetSpecimenSourceName(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAdditives() = 0;
  virtual void SetAdditives(const std::string& Value) = 0;
  virtual std::string GetFreeText() = 0;
  virtual void SetFreeText(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetBodySite() = 0;
  virtual void SetBodySite(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetSiteModifier() = 0;
  virtual void SetSiteModifier(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetCollectionMethodModifier() = 0;
  virtual void SetCollectionMethodModifier(const Ref<IHL7CE>& Value) = 0;
};

class IHL7CM_OBR23 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{181A4A81-6416-11D2-9804-006097A41EF8}"};
  virtual Ref<IHL7MO> GetDollarAmount() = 0;
  virtual void SetDollarAmount(const Ref<IHL7MO>& Value) = 0;
  virtual Ref<IHL7CE> GetChargeCode() = 0;
  virtual void SetChargeCode(const Ref<IHL7CE>& Value) = 0;
};

// Points to the observation that an order follows from: its identifier, the sub-ID that separates
// several results with the same identifier, and the result as text. Matching on the identifier
// without the sub-ID can find the wrong one of several results.
class IHL7CM_OBR26 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{181A4A82-6416-11D2-9804-006097A41EF8}"};
  virtual Ref<IHL7CE> GetObservationIdentifier() = 0;
  virtual void SetObservationIdentifier(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetSubID() = 0;
  virtual void SetSubID(const std::string& Value) = 0;
  virtual std::string GetObservationResult() = 0;
  virtual void SetObservationResult(const std::string& Value) = 0;
};

// The result interpreter, assistant, technician and transcriptionist of OBR-32 to OBR-35.
class IHL7CM_OBR32_33_34_35 : public virtual IInterface {
 public:
  // The person is a live IHL7XCN, so name and number are edited through this handle and need no
  // SetName. This interface declares no IID of its own, unlike the composites around it that
  // derive straight from IInterface.
  virtual Ref<IHL7XCN> GetName() = 0;
  virtual void SetName(const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetStartDate() = 0;
  virtual void SetStartDate(const std::string& Value) = 0;
  virtual std::string GetEndDate() = 0;
  virtual void SetEndDate(const std::string& Value) = 0;
  // From here on the location is spelled out in separate members and not held as a nested IHL7PL,
  // so a routine that takes an IHL7PL cannot be used on it.
  virtual std::string GetPointOfCare() = 0;
  virtual void SetPointOfCare(const std::string& Value) = 0;
  virtual std::string GetRoom() = 0;
  virtual void SetRoom(const std::string& Value) = 0;
  virtual std::string GetBed() = 0;
  virtual void SetBed(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetFacility() = 0;
  virtual void SetFacility(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetLocationStatus() = 0;
  virtual void SetLocationStatus(const std::string& Value) = 0;
  // The counterpart in IHL7PL and IHL7CM_RXO8 is called GetPersonLocationType. Code that is moved
  // between the types has to change the name as well as the handle.
  virtual std::string GetPatientLocationType() = 0;
  virtual void SetPatientLocationType(const std::string& Value) = 0;
  virtual std::string GetBuilding() = 0;
  virtual void SetBuilding(const std::string& Value) = 0;
  virtual std::string GetFloor() = 0;
  virtual void SetFloor(const std::string& Value) = 0;
};

// Kept apart from the other interfaces, so an object can offer it in addition to its main one.
// Callers have to ask for it and be ready for an object that does not support it.
class IOBXSuffix : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F704F677-1761-4895-971F-673E0C50AC63}"};
  virtual std::string GetObservationIDSuffix() = 0;
  virtual void SetObservationIDSuffix(const std::string& Value) = 0;
};

class IHL7CM_STF : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6F2C341D-5062-4AB2-8BF8-07AB7EBD59E5}"};
  virtual std::string GetDate() = 0;
  virtual void SetDate(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetInstitution_Name() = 0;
  virtual void SetInstitution_Name(const Ref<IHL7CE>& Value) = 0;
};

// The version is text because values such as 2.3.1 are not numbers. Parsing it as a decimal fails
// for such values, so compare it as text or part by part.
class IHL7VID : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CA277E96-4D74-4EC1-917F-FCE251C4673D}"};
  virtual std::string GetVersionID() = 0;
  virtual void SetVersionID(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetInternationalization_Code() = 0;
  virtual void SetInternationalization_Code(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetInternational_VersionID() = 0;
  virtual void SetInternational_VersionID(const Ref<IHL7CE>& Value) = 0;
};

// A generic composite reached by component position.
class IHL7CM : public virtual IInterface {
 public:
  // Component texts A, B, empty, D give a Count of 4, because a single gap does not end the count.
  // A, B, empty, empty, E give 2, so a loop bounded by Count never reaches E. Code that must not
  // lose late components cannot rely on Count alone.
  static constexpr TGUID IID{"{F3E6EF40-5FD0-11D2-8F2C-444553540000}"};
  // Component Index + 1 (Index is 0-based).
  virtual std::string GetItem(int Index) = 0;
  // Uses the same shift as the getter: index 0 writes component 1. Writing far beyond the filled
  // components leaves a gap, and with two or more empty ones before it the new text is not
  // included in Count.
  virtual void SetItem(int Index, const std::string& Text) = 0;
  // Components present: the position of the last non-empty component before
  // the first two empty components in a row.
  virtual int Count() = 0;
};

// The high value is declared before the low one, and both are plain texts. Swapping them compiles
// unnoticed, so copy by name and not by the usual low-to-high habit.
class IHL7OCC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0855DBE3-6D1D-4369-93D3-4D20C1AEC193}"};
  virtual std::string GetHighValue() = 0;
  virtual void SetHighValue(const std::string& Value) = 0;
  virtual std::string GetLowValue() = 0;
  virtual void SetLowValue(const std::string& Value) = 0;
};

// Reference pointer; the code operations convert TypeOfData and SubType.
class IHL7RP : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B06-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetPointer() = 0;
  virtual void SetPointer(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetApplicationID() = 0;
  virtual void SetApplicationID(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetTypeOfData() = 0;
  virtual void SetTypeOfData(const std::string& Value) = 0;
  virtual std::string GetSubType() = 0;
  virtual void SetSubType(const std::string& Value) = 0;
  // Both arguments are outputs, so whatever the caller put in them does not steer the call.
  virtual void GetDataTypes(TEDDataType& Type, TEDDataSubtype& Subtype) = 0;
  virtual TEDDataSubtype GetSubTypeCode() = 0;
  virtual TEDDataType GetTypeCode() = 0;
  virtual void SetSubTypeCode(TEDDataSubtype Value) = 0;
  virtual void SetTypeCode(TEDDataType Value) = 0;
};

class IHL7PRD_ID : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{861E5093-E765-461D-A764-F8DCE5568C94}"};
  virtual std::string GetIDNumber() = 0;
  virtual void SetIDNumber(const std::string& Value) = 0;
  virtual std::string GetOtherQualifyingInfo() = 0;
  virtual void SetOtherQualifyingInfo(const std::string& Value) = 0;
  virtual std::string GetTypeOfIDNumber() = 0;
  virtual void SetTypeOfIDNumber(const std::string& Value) = 0;
};

// An organisation's name with an identifier attached. The identifier members have the names used
// in IHL7CX, but there is no inheritance link, so a routine for IHL7CX does not accept this type.
class IHL7XON : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B11-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetOrganisationName() = 0;
  virtual void SetOrganisationName(const std::string& Value) = 0;
  virtual std::string GetOrganisationNameTypeCode() = 0;
  virtual void SetOrganisationNameTypeCode(const std::string& Value) = 0;
  virtual std::string GetIDNumber() = 0;
  virtual void SetIDNumber(const std::string& Value) = 0;
  virtual std::string GetCheckDigit() = 0;
  virtual void SetCheckDigit(const std::string& Value) = 0;
  virtual std::string GetCheckDigitSchemeCode() = 0;
  virtual void SetCheckDigitSchemeCode(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningAuthority() = 0;
  virtual void SetAssigningAuthority(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetIdentifierTypeCode() = 0;
  virtual void SetIdentifierTypeCode(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetAssigningFacility() = 0;
  virtual void SetAssigningFacility(const Ref<IHL7HD>& Value) = 0;
};

// Query input parameter; ValueList holds the values of the value component.
class IHL7QIP : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B16-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetFieldName() = 0;
  virtual void SetFieldName(const std::string& Value) = 0;
  // Returns the values in a vector of its own, so adding to or editing that vector changes nothing
  // in the parameter until it is passed to SetValueList.
  virtual std::vector<std::string> GetValueList() = 0;
  virtual void SetValueList(const std::vector<std::string>& Value) = 0;
  // Sub-component Index + 1 of the value component.
  virtual std::string GetValue(int Index) = 0;
  // The index counts from 0 while sub-components count from 1: index 2 addresses the third value,
  // as it does in GetValue.
  virtual void SetValue(int Index, const std::string& Text) = 0;
};

// For ADT^A01^ADT_A01 the message type is ADT, the trigger event A01 and the structure ID ADT_A01.
// The structure ID may be absent in messages of older senders, so code that selects a handler
// should not depend on it alone.
class IHL7CM_MSH9 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{91BF8361-6370-11D2-9804-006097A41EF8}"};
  virtual std::string GetMessageType() = 0;
  virtual void SetMessageType(const std::string& Value) = 0;
  virtual std::string GetTriggerEvent() = 0;
  virtual void SetTriggerEvent(const std::string& Value) = 0;
  virtual std::string GetMessageStructureID() = 0;
  virtual void SetMessageStructureID(const std::string& Value) = 0;
};

// The members are listed alphabetically, so their order here says nothing about component
// positions. Port and Priority are texts, and whoever opens a connection has to parse them and
// deal with empty ones.
class IHL7SCD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7F6AAA92-9408-4EB7-94F8-E542E328D049}"};
  virtual std::string GetComment() = 0;
  virtual void SetComment(const std::string& Value) = 0;
  virtual std::string GetCommunications_Link_Type() = 0;
  virtual void SetCommunications_Link_Type(const std::string& Value) = 0;
  virtual std::string GetDisplayName() = 0;
  virtual void SetDisplayName(const std::string& Value) = 0;
  virtual std::string GetHost() = 0;
  virtual void SetHost(const std::string& Value) = 0;
  virtual std::string GetPath() = 0;
  virtual void SetPath(const std::string& Value) = 0;
  virtual std::string GetPort() = 0;
  virtual void SetPort(const std::string& Value) = 0;
  virtual std::string GetPriority() = 0;
  virtual void SetPriority(const std::string& Value) = 0;
  virtual std::string GetProtocol() = 0;
  virtual void SetProtocol(const std::string& Value) = 0;
};

// AsAttachment and Send_Reply_ACKs read like switches but are texts. The interface does not fix
// which words mean yes, and an empty text is a third state next to yes and no.
class IHL7EMD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9FD67BDB-1AD6-4349-92A5-A011856616E1}"};
  virtual std::string GetAsAttachment() = 0;
  virtual void SetAsAttachment(const std::string& Value) = 0;
  virtual std::string GetEmail_Address() = 0;
  virtual void SetEmail_Address(const std::string& Value) = 0;
  virtual std::string GetEncryption_Type() = 0;
  virtual void SetEncryption_Type(const std::string& Value) = 0;
  virtual std::string GetPublic_Key_Name() = 0;
  virtual void SetPublic_Key_Name(const std::string& Value) = 0;
  virtual std::string GetSend_Reply_ACKs() = 0;
  virtual void SetSend_Reply_ACKs(const std::string& Value) = 0;
};

// Listed alphabetically, unlike IHL7PL, which starts with point of care, room and bed. Do not
// derive component numbers from the order of the declarations. The address is a live nested
// IHL7XAD, where the location types above have none.
class IHL7CM_RXO8 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{900604CE-3C99-4723-9BDA-A3EB317AFA3C}"};
  virtual Ref<IHL7XAD> GetAddress() = 0;
  virtual void SetAddress(const Ref<IHL7XAD>& Value) = 0;
  virtual std::string GetBed() = 0;
  virtual void SetBed(const std::string& Value) = 0;
  virtual std::string GetBuilding() = 0;
  virtual void SetBuilding(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetFacility() = 0;
  virtual void SetFacility(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetFloor() = 0;
  virtual void SetFloor(const std::string& Value) = 0;
  virtual std::string GetLocationStatus() = 0;
  virtual void SetLocationStatus(const std::string& Value) = 0;
  virtual std::string GetPersonLocationType() = 0;
  virtual void SetPersonLocationType(const std::string& Value) = 0;
  virtual std::string GetPointOfCare() = 0;
  virtual void SetPointOfCare(const std::string& Value) = 0;
  virtual std::string GetRoom() = 0;
  virtual void SetRoom(const std::string& Value) = 0;
};

// A multiplexed array: repetitions of component lists.
class IHL7MA : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B22-220E-11D2-9803-006097A41EF8}"};
  // The component texts of repetition Index + 1.
  virtual std::vector<std::string> GetSample(int Index) = 0;
  // Deletes every repetition.
  virtual void Clear() = 0;
  // Takes no index, so it cannot be the width of one sample; that is the size of the vector
  // GetSample answers. The repetitions need not have equal widths, so check the size of each
  // before indexing into it. SetValue(1, 2, text) addresses component 3 of repetition 2.
  virtual int Count() = 0;
  // Writes the texts as components 1, 2, ... of repetition Index + 1.
  virtual void SetSample(int Index, const std::vector<std::string>& Values) = 0;
  // Component Component + 1 of repetition Index + 1.
  virtual void SetValue(int Index, int Component, const std::string& Text) = 0;
};

// Adds no operation to IHL7MA, so the difference lies in the type and IID alone. Code that takes
// an IHL7MA handles both, and code that must distinguish them has to ask for this interface.
class IHL7NA : public virtual IHL7MA {
 public:
  static constexpr TGUID IID{"{84828B24-220E-11D2-9803-006097A41EF8}"};
};

// Encapsulated data; the code operations convert the type texts with
// StrToEDType/EDTypeToStr and their subtype twins.
class IHL7ED : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B23-220E-11D2-9803-006097A41EF8}"};
  virtual Ref<IHL7HD> GetSourceApplication() = 0;
  virtual void SetSourceApplication(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetMainTypeData() = 0;
  virtual void SetMainTypeData(const std::string& Value) = 0;
  virtual std::string GetDataSubType() = 0;
  virtual void SetDataSubType(const std::string& Value) = 0;
  virtual std::string GetEncoding() = 0;
  virtual void SetEncoding(const std::string& Value) = 0;
  // Answers the text as stored, still encoded; GetDecodedData gives the content. The bytes of abc,
  // for example, are stored in Base64 as YWJj, and GetDataDigest is computed over YWJj, so it does
  // not match an MD5 taken over the original bytes. Base64 makes 4 characters of 3 bytes, so large
  // content grows by about a third.
  virtual std::string GetData() = 0;
  virtual void SetData(const std::string& Value) = 0;
  // Base64-encodes the whole stream into Data ("Base64" encoding) and sets
  // the type codes; an empty stream leaves the value as it was.
  virtual void LoadFromStream(std::istream& Stream, TEDDataType Type, TEDDataSubtype Subtype) = 0;
  // Writes the decoded Data.
  virtual void SaveToStream(std::ostream& Stream, TEDDataType& Type, TEDDataSubtype& Subtype) = 0;
  // Type and subtype go in by value here, while the saving calls hand them back through
  // references. When an object is reused, call Clear first if the new content may be empty:
  // LoadFromStream leaves the old value standing for an empty stream.
  virtual void LoadFromString(const std::string& Text, TEDDataType Type, TEDDataSubtype Subtype) = 0;
  // Empties Data, DataSubType, Encoding, MainTypeData and the source application.
  virtual void Clear() = 0;
  // All three arguments are outputs. The order differs from SaveToStream, where the destination
  // comes first.
  virtual void SaveToString(TEDDataType& Type, TEDDataSubtype& Subtype, std::string& Text) = 0;
  // The result can hold arbitrary bytes, zero bytes included, so use its size and do not treat it
  // as a zero-terminated string.
  virtual std::string GetDecodedData() = 0;
  virtual void GetDataTypes(TEDDataType& Type, TEDDataSubtype& Subtype) = 0;
  virtual TEDDataSubtype GetSubTypeCode() = 0;
  virtual TEDDataType GetTypeCode() = 0;
  // MD5 of the Data text as stored, lower-case hexadecimal.
  virtual std::string GetDataDigest() = 0;
  virtual void SetSubTypeCode(TEDDataSubtype Value) = 0;
  virtual void SetTypeCode(TEDDataType Value) = 0;
};

// Channel definition of a waveform.
class IHL7CD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84828B21-220E-11D2-9803-006097A41EF8}"};
  virtual std::string GetChannelNumber() = 0;
  virtual void SetChannelNumber(const std::string& Value) = 0;
  virtual std::string GetChannelName() = 0;
  virtual void SetChannelName(const std::string& Value) = 0;
  virtual std::string GetWaveformSource1() = 0;
  virtual void SetWaveformSource1(const std::string& Value) = 0;
  virtual std::string GetWaveformSource2() = 0;
  virtual void SetWaveformSource2(const std::string& Value) = 0;
  virtual std::string GetChannelSensitivity() = 0;
  virtual void SetChannelSensitivity(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetSensitivityUnits() = 0;
  virtual void SetSensitivityUnits(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetCalibrationCorrectionFactor() = 0;
  virtual void SetCalibrationCorrectionFactor(const std::string& Value) = 0;
  virtual std::string GetCalibrationBaseline() = 0;
  virtual void SetCalibrationBaseline(const std::string& Value) = 0;
  virtual std::string GetCalibrationTimeSkew() = 0;
  virtual void SetCalibrationTimeSkew(const std::string& Value) = 0;
  virtual std::string GetSamplingFrequency() = 0;
  virtual void SetSamplingFrequency(const std::string& Value) = 0;
  virtual std::string GetMinimumDataValue() = 0;
  virtual void SetMinimumDataValue(const std::string& Value) = 0;
  virtual std::string GetMaximumDataValue() = 0;
  virtual void SetMaximumDataValue(const std::string& Value) = 0;
};

// A ten-component composite of the terminology segments.
class IHL7SMA : public virtual IInterface {
 public:
  // The numbers in the GetText names skip 3 and 6, which have operations of their own: component 3
  // is a list of values and component 6 a flag. An absent flag and a stored F both read as false
  // in IsFlagSet, yet SetFlag(false) stores a visible F, so it does not restore an absent flag.
  static constexpr TGUID IID{"{7B963778-EDC5-4FDE-B1FF-47AA7AFA6226}"};
  virtual Ref<IHL7CE> GetCode() = 0;
  virtual void SetCode(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetText1() = 0;
  virtual void SetText1(const std::string& Value) = 0;
  virtual std::string GetText4() = 0;
  virtual void SetText4(const std::string& Value) = 0;
  virtual std::string GetText5() = 0;
  virtual void SetText5(const std::string& Value) = 0;
  virtual std::string GetText7() = 0;
  virtual void SetText7(const std::string& Value) = 0;
  virtual std::string GetText8() = 0;
  virtual void SetText8(const std::string& Value) = 0;
  virtual std::string GetText10() = 0;
  virtual void SetText10(const std::string& Value) = 0;
  // Empties every value of component 3.
  virtual void Clear() = 0;
  // Component 6 equals "T" (any case).
  virtual bool IsFlagSet() = 0;
  // Writes "T" or "F" into component 6.
  virtual void SetFlag(bool Value) = 0;
  // Appends every value of component 3.
  virtual void GetValues(std::vector<std::string>& Strings) = 0;
  // Sub-component Index + 1 of component 3.
  virtual std::string GetValue(int Index) = 0;
  // Complements GetValues, which appends and does not replace: a vector that already holds 2 texts
  // has 5 after a call that finds 3 values. Empty the vector first when the result should hold
  // this object's values alone.
  virtual int ValueCount() = 0;
  virtual void SetValue(int Index, const std::string& Text) = 0;
};

// ---------------------------------------------------------------- lists
// Delete and Swap need the owner's support; an owner that cannot delete or
// exchange repetitions raises EHL7FailedMethod. ItemOfType answers the first
// item compatible with the kind (the compatibility tests of hl7_values.h) or
// appends one preset for the kind; AssignOfType finds or creates that item
// and copies Value into it; RemoveEmpty deletes, last to first, the items
// that the type's validity test rejects.

class IHL7CEList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{85683DDF-A77D-44C8-A156-54A086BFFFB1}"};
  virtual int Count() = 0;
  // Appends a copy of Value and answers its index.
  virtual int Add(const Ref<IHL7CE>& Value) = 0;
  // With 2 items, Item(0) and Item(1) read, while Item(2) appends an empty third and raises Count
  // to 3. A loop with the condition i <= Count() therefore never ends, as each pass at the end
  // adds another item. Keep the bound strict unless appending is intended.
  virtual Ref<IHL7CE> Item(int Index) = 0;
  // Later items move down by one: after Delete(1) in a list of 4, the former item 2 is item 1.
  // Code that deletes while looping should run from the last index to the first, or it skips the
  // item after each deleted one.
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
};

class IHL7CXList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{276D7CF9-CAEC-468D-AD09-580B61C60330}"};
  virtual int Count() = 0;
  virtual Ref<IHL7CX> Item(int Index) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  // Not a pure lookup: when no item fits, the list grows by one, so calling this on an empty list
  // makes Count 1. To test for a kind without changing the message, go through the items by index.
  virtual Ref<IHL7CX> ItemOfType(TCXType Kind) = 0;
  // When a compatible item exists, its contents are overwritten and Count stays the same. Just the
  // first one is touched, so further items of the same kind keep their old values.
  virtual void AssignOfType(TCXType Kind, const Ref<IHL7CX>& Value) = 0;
  // Indexes kept from before the call may be wrong afterwards. If items 1 and 3 of 4 are rejected,
  // 3 goes first and then 1, and the former items 0 and 2 end up as 0 and 1. Deleting 1 first
  // would move 3 to index 2 and make the second deletion miss it.
  virtual void RemoveEmpty() = 0;
  // The first provider number, else the preferred identifier issued by the
  // system's own network; false with an empty ID and cxNone when neither.
  virtual bool GetPreferredID(std::string& ID, TCXType& Kind) = 0;
};

class IHL7XPNList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C5B7E576-D7F8-4302-867B-B3370A738669}"};
  virtual int Count() = 0;
  virtual Ref<IHL7XPN> Item(int Index) = 0;
  virtual Ref<IHL7XPN> ItemOfType(TXPNType Kind) = 0;
  virtual void AssignOfType(TXPNType Kind, const Ref<IHL7XPN>& Value) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  virtual void RemoveEmpty() = 0;
};

class IHL7XADList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F2279A94-7A1B-4509-A88D-473EC666BF46}"};
  virtual int Count() = 0;
  virtual Ref<IHL7XAD> Item(int Index) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  virtual Ref<IHL7XAD> ItemOfType(TXADType Kind) = 0;
  virtual void AssignOfType(TXADType Kind, const Ref<IHL7XAD>& Value) = 0;
  virtual void RemoveEmpty() = 0;
};

// Has no ItemOfType or AssignOfType, unlike the lists for IHL7CX, IHL7XPN, IHL7XAD and IHL7XTN. A
// caller who wants a particular person has to go through the items and compare.
class IHL7XCNList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0B421A1F-3D71-4F00-BE3B-7AE66966D04A}"};
  virtual int Count() = 0;
  virtual Ref<IHL7XCN> Item(int Index) = 0;
  virtual void Delete(int Index) = 0;
  virtual void RemoveEmpty() = 0;
  virtual void Swap(int Index1, int Index2) = 0;
};

class IHL7XTNList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6F0366DD-4EF0-4D4E-9B89-486FE875C7A3}"};
  virtual int Count() = 0;
  virtual Ref<IHL7XTN> Item(int Index) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  // Copies Value into item Index.
  virtual void Assign(int Index, const Ref<IHL7XTN>& Value) = 0;
  // Appends when nothing fits, as in the other lists with kinds. This list also has HasType, so
  // code that just reads should ask that first and leave the message unchanged when the answer is
  // false.
  virtual Ref<IHL7XTN> ItemOfType(TXTNType Kind) = 0;
  virtual void AssignOfType(TXTNType Kind, const Ref<IHL7XTN>& Value) = 0;
  virtual void RemoveEmpty() = 0;
  // Whether an item compatible with the kind exists.
  virtual bool HasType(TXTNType Kind) = 0;
};

class IHL7HDList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5701BDD0-3A9D-41A0-A6B8-373353C30849}"};
  virtual int Count() = 0;
  virtual Ref<IHL7HD> Item(int Index) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  virtual void RemoveEmpty() = 0;
};

// Holds plain texts and not composites, so the items are not live.
class IHL7StringList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F9FD7C7B-195B-4B15-A530-FED053392F50}"};
  virtual int Count() = 0;
  // Answers a copy of the text. Editing it does not change the repetition until the result is
  // passed to Set, whereas the handles from Item in the other lists write through.
  virtual std::string Get(int Index) = 0;
  virtual void Set(int Index, const std::string& Text) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
};

// Declared with the HL7 types; their operations belong to the subsystems
// that implement them (staff directory, terminology queries, medicines
// database records).
class ISTFList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{17CC8913-44F4-47F1-8376-788704161FD3}"};
};
class ISMQualifier : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{13DC5EC6-DF2C-4F8F-BBED-A4F3FF5F6D42}"};
};
class IsmRelationOf : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{83645DE4-08B7-4890-AF5D-227C35CE25EC}"};
};
class ISMQuery : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3A4A1A9E-36A7-4B6E-BE29-8A0CD4E718E0}"};
};
class IMims_Product_Lookup_Results : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{796AB73B-F82E-497C-B82E-CF0410C89FE4}"};
};
// Tells objects apart by IID and type alone. Adding a virtual method here would oblige the
// implementing classes to define it before they could be instantiated.
class IMims_AB_ACTIVECOMPOSITION : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A2CE6D14-9DE7-40D2-84AB-2E12C661B699}"};
};

}  // namespace qv
