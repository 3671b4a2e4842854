// Small in-memory data-type values for the routine and validity tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"

namespace qv::dtfake {

// Defines a getter and setter pair stored in texts_ under the field's name: QV_FAKE_TEXT(City)
// gives GetCity and SetCity with the key "City". Reading a field that was never set creates and
// returns "". Because of override, a name the interface lacks does not compile.
#define QV_FAKE_TEXT(Name)                                          \
  std::string Get##Name() override { return texts_[#Name]; }        \
  void Set##Name(const std::string& v) override { texts_[#Name] = v; }

class TTexts : public TebInterfacedObject {
 protected:
  // Constructors below write to this map directly, so their keys must match the macro names letter
  // for letter. A misspelt key would compile and leave the getter returning "".
  std::map<std::string, std::string> texts_;
};

class THD : public TTexts, public IHL7HD {
 public:
  THD(std::string ns = "", std::string id = "", std::string type = "") {
    texts_["NameSpaceID"] = ns, texts_["UniversalID"] = id, texts_["UniversalIDType"] = type;
  }
  QV_FAKE_TEXT(NameSpaceID) QV_FAKE_TEXT(UniversalID) QV_FAKE_TEXT(UniversalIDType)
};

// Returns the interface type, so that tests can pass the result straight to code taking a
// Ref<IHL7HD>.
inline Ref<IHL7HD> HD(std::string ns, std::string id = "", std::string type = "") {
  return MakeRef<THD>(ns, id, type);
}

class TCE : public TTexts, public IHL7CE {
 public:
  // The alternate triple follows the main one in the same order: identifier, text, coding system.
  TCE(std::string id = "", std::string text = "", std::string sys = "", std::string altId = "",
      std::string altText = "", std::string altSys = "") {
    texts_["Identifier"] = id, texts_["Text"] = text, texts_["NameOfCodingSystem"] = sys;
    texts_["AlternateIdentifier"] = altId, texts_["AlternateText"] = altText;
    texts_["NameOfAlternateCodingSystem"] = altSys;
  }
  QV_FAKE_TEXT(Identifier) QV_FAKE_TEXT(Text) QV_FAKE_TEXT(NameOfCodingSystem)
  QV_FAKE_TEXT(AlternateIdentifier) QV_FAKE_TEXT(AlternateText)
  QV_FAKE_TEXT(NameOfAlternateCodingSystem)
};

inline Ref<IHL7CE> CE(std::string id, std::string text = "", std::string sys = "",
                      std::string altId = "", std::string altText = "", std::string altSys = "") {
  return MakeRef<TCE>(id, text, sys, altId, altText, altSys);
}

// Has no filling constructor or helper; fields read "" until a test sets them.
class TEI : public TTexts, public IHL7EI {
 public:
  QV_FAKE_TEXT(EntityIdentifier) QV_FAKE_TEXT(NameSpaceID) QV_FAKE_TEXT(UniversalID)
  QV_FAKE_TEXT(UniversalIDType)
};

// Nested designators are the fake's own objects; setters copy into them.
class THDHolder {
 protected:
  // Creates the designator on first use, so getters built on it never return null. Later calls
  // with the same name return the same object, and a write through it is kept.
  Ref<IHL7HD> Nested(const char* name) {
    Ref<IHL7HD>& hd = nested_[name];
    if (!hd) hd = MakeRef<THD>();
    return hd;
  }
  // Copies the three fields and leaves the inner object in place, so a reference obtained earlier
  // sees the new values. A null v blanks the fields instead of removing the object.
  void CopyInto(const char* name, const Ref<IHL7HD>& v) {
    Ref<IHL7HD> hd = Nested(name);
    hd->SetNameSpaceID(v ? v->GetNameSpaceID() : "");
    hd->SetUniversalID(v ? v->GetUniversalID() : "");
    hd->SetUniversalIDType(v ? v->GetUniversalIDType() : "");
  }

 private:
  // Keyed by field name, which keeps AssigningAuthority and AssigningFacility apart within one
  // value.
  std::map<std::string, Ref<IHL7HD>> nested_;
};

// The designator counterpart of QV_FAKE_TEXT; the class using it must also derive from THDHolder.
#define QV_FAKE_HD(Name)                                                           \
  Ref<IHL7HD> Get##Name() override { return Nested(#Name); }                      \
  void Set##Name(const Ref<IHL7HD>& v) override { CopyInto(#Name, v); }

class TCX : public TTexts, public THDHolder, public IHL7CX {
 public:
  QV_FAKE_TEXT(IDNumber) QV_FAKE_TEXT(CheckDigit) QV_FAKE_TEXT(CheckDigitSchemeCode)
  QV_FAKE_TEXT(IdentifierTypeCode) QV_FAKE_HD(AssigningAuthority) QV_FAKE_HD(AssigningFacility)
};

// Note the argument order: the type code stands between the authority and the facility. Only the
// namespaces of the two designators are filled; their universal IDs stay blank.
inline Ref<IHL7CX> CX(std::string id, std::string authority, std::string typeCode,
                      std::string facility = "") {
  auto cx = MakeRef<TCX>();
  cx->SetIDNumber(id);
  // Writing through the getter works because it returns the live nested object and not a copy.
  cx->GetAssigningAuthority()->SetNameSpaceID(authority);
  cx->SetIdentifierTypeCode(typeCode);
  cx->GetAssigningFacility()->SetNameSpaceID(facility);
  return cx;
}

// The name fields shared by the person name and the XCN fake, kept in one place so that both stay
// in step.
#define QV_FAKE_XXN                                                                 \
  QV_FAKE_TEXT(FamilyName) QV_FAKE_TEXT(GivenName) QV_FAKE_TEXT(MiddleName)        \
  QV_FAKE_TEXT(Suffix) QV_FAKE_TEXT(Prefix) QV_FAKE_TEXT(Degree)

class TXPN : public TTexts, public IHL7XPN {
 public:
  QV_FAKE_XXN QV_FAKE_TEXT(NameTypeCode)
};

// The suffix, degree and name type code cannot be given here and read "" unless set afterwards.
inline Ref<IHL7XPN> XPN(std::string family, std::string given = "", std::string middle = "",
                        std::string prefix = "") {
  auto n = MakeRef<TXPN>();
  n->SetFamilyName(family), n->SetGivenName(given), n->SetMiddleName(middle), n->SetPrefix(prefix);
  return n;
}

class TXCN : public TTexts, public THDHolder, public IHL7XCN {
 public:
  QV_FAKE_XXN QV_FAKE_TEXT(IDNumber) QV_FAKE_TEXT(SourceTable) QV_FAKE_TEXT(NameTypeCode)
  QV_FAKE_TEXT(IdentifierCheckDigit) QV_FAKE_TEXT(CheckDigitSchemeCode)
  QV_FAKE_TEXT(IdentifierTypeCode) QV_FAKE_HD(AssigningAuthority) QV_FAKE_HD(AssigningFacility)
};

// The prefix comes before the middle name here, the reverse of XPN. As every argument is a string,
// a swapped pair compiles without complaint.
inline Ref<IHL7XCN> XCN(std::string id, std::string family, std::string given = "",
                        std::string prefix = "", std::string middle = "") {
  auto n = MakeRef<TXCN>();
  n->SetIDNumber(id), n->SetFamilyName(family), n->SetGivenName(given), n->SetPrefix(prefix);
  n->SetMiddleName(middle);
  return n;
}

class TXAD : public TTexts, public IHL7XAD {
 public:
  QV_FAKE_TEXT(StreetAddress) QV_FAKE_TEXT(OtherDesignation) QV_FAKE_TEXT(City)
  QV_FAKE_TEXT(State) QV_FAKE_TEXT(PostCode) QV_FAKE_TEXT(Country) QV_FAKE_TEXT(AddressType)
  QV_FAKE_TEXT(OtherGeographicDesignation) QV_FAKE_TEXT(County) QV_FAKE_TEXT(CensusTract)
};

class TXTN : public TTexts, public IHL7XTN {
 public:
  QV_FAKE_TEXT(FullNumber) QV_FAKE_TEXT(TelecommunicationUseCode)
  QV_FAKE_TEXT(TelecommunicationEquipmentType) QV_FAKE_TEXT(EmailAddress)
  QV_FAKE_TEXT(CountryCode) QV_FAKE_TEXT(AreaCode) QV_FAKE_TEXT(PhoneNumber)
  QV_FAKE_TEXT(Extension) QV_FAKE_TEXT(AnyText)
};

// Fills just the two codes that tell phone kinds apart, such as XTN("WPN", "FX") for a work fax;
// the number and other fields read "".
inline Ref<IHL7XTN> XTN(std::string use, std::string equipment) {
  auto t = MakeRef<TXTN>();
  t->SetTelecommunicationUseCode(use), t->SetTelecommunicationEquipmentType(equipment);
  return t;
}

// Holds what the list fakes have in common; List is the interface to implement and Elem the
// interface of its items. Add is left to the derived class that needs it.
template <class List, class Elem>
class TList : public TebInterfacedObject, public List {
 public:
  // Public so that tests can fill or inspect the list without going through the interface.
  std::vector<Ref<Elem>> items;
  int Count() override { return static_cast<int>(items.size()); }
  // A bad index raises std::out_of_range; a negative one becomes a huge unsigned number and is
  // caught too.
  Ref<Elem> Item(int i) override { return items.at(static_cast<size_t>(i)); }
  // Here i must lie between 0 and Count() - 1, since erase does no range check. Later items move
  // down by one.
  void Delete(int i) override { items.erase(items.begin() + i); }
  void Swap(int a, int b) override { std::swap(items.at(a), items.at(b)); }
};

class TCEList : public TList<IHL7CEList, IHL7CE> {
 public:
  // Stores the reference, not a copy, and returns the new item's index: adding to a list of two
  // returns 2.
  int Add(const Ref<IHL7CE>& v) override {
    items.push_back(v);
    return Count() - 1;
  }
};

class THDList : public TList<IHL7HDList, IHL7HD> {
 public:
  // Blank entries stay in the list, so counts do not change after this call.
  void RemoveEmpty() override {}
};

class TXCNList : public TList<IHL7XCNList, IHL7XCN> {
 public:
  void RemoveEmpty() override {}
};

// Keeps its text fields, observation values and identifier. The remaining fields are fixed: their
// counts are 0, their getters return null or "", and their setters drop the value.
class TOBX : public TTexts, public IOBX {
 public:
  std::vector<std::string> values;
  // Starts as a blank TCE, so the getter gives a usable object before a test sets one.
  Ref<IHL7CE> identifier = MakeRef<TCE>();
  QV_FAKE_TEXT(Set_ID) QV_FAKE_TEXT(Value_Type) QV_FAKE_TEXT(Observation_SubID)
  QV_FAKE_TEXT(References_Range) QV_FAKE_TEXT(Probability) QV_FAKE_TEXT(Observ_Results_Status)
  QV_FAKE_TEXT(Date_Last_Obs_Normal_Values) QV_FAKE_TEXT(User_Defined_Access_Checks)
  QV_FAKE_TEXT(Date_Of_Observation)
  Ref<IHL7CE> GetObservation_Identifier() override { return identifier; }
  // Keeps the caller's reference, unlike the designator setters above: later changes to v show
  // here, and a null v makes the getter return null.
  void SetObservation_Identifier(const Ref<IHL7CE>& v) override { identifier = v; }
  int GetObservation_ValueCount() override { return static_cast<int>(values.size()); }
  std::string GetObservation_Value(int i) override { return values.at(static_cast<size_t>(i)); }
  void SetObservation_Value(int i, const std::string& v) override {
    // Grows the list to reach i, with blanks in between: with one value present, setting index 3
    // gives four values, of which 1 and 2 are "". The index must not be negative.
    if (static_cast<size_t>(i) >= values.size()) values.resize(static_cast<size_t>(i) + 1);
    values[static_cast<size_t>(i)] = v;
  }
  void AddObservation_Value(const std::string& v) override { values.push_back(v); }
  // Code under test sees an observation without units, even after SetUnits was called.
  Ref<IHL7CE> GetUnits() override { return {}; }
  void SetUnits(const Ref<IHL7CE>&) override {}
  int GetAbnormal_FlagsCount() override { return 0; }
  std::string GetAbnormal_Flags(int) override { return ""; }
  void SetAbnormal_Flags(int, const std::string&) override {}
  void AddAbnormal_Flags(const std::string&) override {}
  int GetNature_Of_Abnormal_TestCount() override { return 0; }
  std::string GetNature_Of_Abnormal_Test(int) override { return ""; }
  void SetNature_Of_Abnormal_Test(int, const std::string&) override {}
  void AddNature_Of_Abnormal_Test(const std::string&) override {}
  Ref<IHL7CE> GetProducers_ID() override { return {}; }
  void SetProducers_ID(const Ref<IHL7CE>&) override {}
  Ref<IHL7XCN> GetResponsible_Observer() override { return {}; }
  void SetResponsible_Observer(const Ref<IHL7XCN>&) override {}
  // With a count of 0, a loop over the methods never asks for an item, which would be null.
  int GetObservation_MethodCount() override { return 0; }
  Ref<IHL7CE> GetObservation_Method(int) override { return {}; }
  void SetObservation_Method(int, const Ref<IHL7CE>&) override {}
  void AddObservation_Method(const Ref<IHL7CE>&) override {}
};

}  // namespace qv::dtfake
