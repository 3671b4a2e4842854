// Person names, addresses and telecom numbers in the fixed forms reports,
// headers and look-up lists show: short, full and sorting names, the lines
// of a letter's address, an address as HTML spans, a phone number with its
// area code and extension, and the descriptions of use and type codes.
//
//   if (Ref<IXCNDisplay> d = GetXCNDisplay(obr->GetOrdering_Provider(0)))
//     text = d->GetFullName(true);
//
// Each display wraps one value (never changed) through its interface; the
// factories answer none for none. Parts are joined with single blanks
// (AppendWithSeparator), so empty parts add nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

class IHTMLConfig;

class IXXNDisplay : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{139756F8-3DE6-4778-9411-3B8876584B1F}"};
  virtual std::string GetShortName() = 0;
  virtual std::string GetFullName(bool WithDegree) = 0;
  virtual std::string GetSortName() = 0;
};

class IXCNDisplay : public virtual IXXNDisplay {
 public:
  static constexpr TGUID IID{"{F3D99203-2810-4A46-AA98-3078E6F25865}"};
};

class IXPNDisplay : public virtual IXXNDisplay {
 public:
  static constexpr TGUID IID{"{A759E373-B2DF-45B9-B10D-75486C8F22C7}"};
  // A name type other than "L" and "P".
  virtual bool IsOtherName() = 0;
  virtual std::string GetNameTypeText() = 0;
};

class IXPNListDisplay : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{77DE5D33-5F57-4AFB-91FC-1DC00874C856}"};
  // The first name of type D, else L, B or U, else item 0; none for none.
  virtual Ref<IHL7XPN> GetPreferredName() = 0;
  // The first name of type exactly "P".
  virtual Ref<IHL7XPN> GetPartnerName() = 0;
};

class IXADDisplay : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8E8C21F7-0A38-4B0E-B902-22F6ED6F82BE}"};
  // 0: street and other designation; 1: city, state and post code; 2: the
  // country's name in capitals (empty for a domestic address when the
  // domestic country is omitted). Other indexes raise "Out of range (n)".
  virtual std::string GetLine(int Index) = 0;
  virtual int GetLineCount() = 0;
  // 0, 1 or 2 by address type, as the mode groups them.
  virtual int GetCategory() = 0;
  virtual std::string GetAddressTypeText() = 0;
  virtual std::string GetFullText() = 0;
  virtual std::string GetStreetCityText() = 0;
  virtual std::string GetCityFirstText() = 0;
  // Appends the lines of a letter's address.
  virtual void AddLines(std::vector<std::string>& List) = 0;
  virtual std::string GetCityStreetText() = 0;
  virtual bool GetOmitDomesticCountry() = 0;
  virtual std::string GetOtherDesignationText() = 0;
  virtual void SetOmitDomesticCountry(bool Value) = 0;
};

class IXTNDisplay : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A43DE754-0DDE-4E98-8FEE-FFBF71B3A788}"};
  // The e-mail address of an e-mail entry, else "(area) number
  // Extention ext text".
  virtual std::string GetText() = 0;
  virtual std::string GetEquipmentTypeText() = 0;
  // GetText with "+country" first.
  virtual std::string GetInternationalText() = 0;
  virtual std::string GetUseText() = 0;
  virtual bool IsEMail() = 0;
  virtual bool IsWorkNumber() = 0;
};

// The finders take the last matching entry of the list.
class IXTNListDisplay : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6EE0F175-9735-4DC3-805B-F919B11F1550}"};
  virtual Ref<IHL7XTN> GetHomePhone() = 0;
  virtual Ref<IHL7XTN> GetEMail() = 0;
  virtual Ref<IHL7XTN> GetBeeper() = 0;
  virtual Ref<IHL7XTN> GetMobile() = 0;
  virtual Ref<IHL7XTN> GetWorkPhone() = 0;
  virtual Ref<IHL7XTN> GetWorkFax() = 0;
};

class TXXNDisplay : public TebInterfacedObject, public virtual IXXNDisplay {
 public:
  // Keeps the name and the HTML settings of the framework configuration.
  explicit TXXNDisplay(Ref<IHL7XXN> Name);

  std::string GetShortName() override;
  std::string GetFullName(bool WithDegree) override;
  std::string GetSortName() override { return SortName(); }

 protected:
  virtual std::string SortName();
  // Asserts a settings section.
  Ref<IHTMLConfig> GetHTMLConfig();
  bool ShowPrefix();

  Ref<IHL7XXN> FName;
  Ref<IHTMLConfig> FHTMLConfig;
};

class TXCNDisplay : public TXXNDisplay, public IXCNDisplay {
 public:
  explicit TXCNDisplay(Ref<IHL7XCN> Name);
  // Without name parts, the ID number.
  std::string GetFullName(bool WithDegree) override;

 private:
  Ref<IHL7XCN> FXCN;
};

class TXPNDisplay : public TXXNDisplay, public IXPNDisplay {
 public:
  explicit TXPNDisplay(Ref<IHL7XPN> Name);
  bool IsOtherName() override;
  std::string GetNameTypeText() override;

 private:
  Ref<IHL7XPN> FXPN;
};

class TXPNListDisplay : public TebInterfacedObject, public IXPNListDisplay {
 public:
  explicit TXPNListDisplay(Ref<IHL7XPNList> List) : FList(std::move(List)) {}
  Ref<IHL7XPN> GetPreferredName() override;
  Ref<IHL7XPN> GetPartnerName() override;

 private:
  Ref<IHL7XPN> FindByType(std::string_view Code);
  Ref<IHL7XPNList> FList;
};

class TXADDisplay : public TebInterfacedObject, public IXADDisplay {
 public:
  // Mode 0 or 1 (any other is an assertion failure when the category is asked).
  TXADDisplay(Ref<IHL7XAD> Address, int Mode);

  std::string GetLine(int Index) override;
  int GetLineCount() override;
  int GetCategory() override;
  std::string GetAddressTypeText() override;
  std::string GetFullText() override;
  std::string GetStreetCityText() override;
  std::string GetCityFirstText() override;
  void AddLines(std::vector<std::string>& List) override;
  std::string GetCityStreetText() override;
  bool GetOmitDomesticCountry() override { return FOmitDomesticCountry; }
  std::string GetOtherDesignationText() override;
  void SetOmitDomesticCountry(bool Value) override { FOmitDomesticCountry = Value; }

 private:
  bool IsDomesticAddress();
  bool HasAddressType(std::initializer_list<std::string_view> Codes);
  std::string CountryLine();
  bool CountryOmitted() { return FOmitDomesticCountry && IsDomesticAddress(); }

  Ref<IHL7XAD> FAddress;
  int FMode;
  std::string FDefaultType = "C";
  bool FOmitDomesticCountry = false;
};

class TXTNDisplay : public TebInterfacedObject, public IXTNDisplay {
 public:
  explicit TXTNDisplay(Ref<IHL7XTN> Value) : FXTN(std::move(Value)) {}
  std::string GetText() override;
  std::string GetEquipmentTypeText() override;
  std::string GetInternationalText() override;
  std::string GetUseText() override;
  bool IsEMail() override;
  bool IsWorkNumber() override;

 private:
  std::string LocalText();
  Ref<IHL7XTN> FXTN;
};

class TXTNListDisplay : public TebInterfacedObject, public IXTNListDisplay {
 public:
  explicit TXTNListDisplay(Ref<IHL7XTNList> List) : FList(std::move(List)) {}
  Ref<IHL7XTN> GetHomePhone() override;
  Ref<IHL7XTN> GetEMail() override { return Find("NET", "Internet"); }
  Ref<IHL7XTN> GetBeeper() override { return Find("BPN", "BP"); }
  Ref<IHL7XTN> GetMobile() override { return Find("PRN", "CP"); }
  Ref<IHL7XTN> GetWorkPhone() override { return Find("WPN", "PH"); }
  Ref<IHL7XTN> GetWorkFax() override { return Find("WPN", "FX"); }

 private:
  Ref<IHL7XTN> Find(std::string_view UseCode, std::string_view EquipmentType);
  Ref<IHL7XTNList> FList;
};

Ref<IXCNDisplay> GetXCNDisplay(const Ref<IHL7XCN>& Value);
Ref<IXPNDisplay> GetXPNDisplay(const Ref<IHL7XPN>& Value);
Ref<IXPNListDisplay> GetXPNListDisplay(const Ref<IHL7XPNList>& Value);
Ref<IXADDisplay> GetXADDisplay(const Ref<IHL7XAD>& Value, int Mode);
Ref<IXTNDisplay> GetXTNDisplay(const Ref<IHL7XTN>& Value);
Ref<IXTNListDisplay> GetXTNListDisplay(const Ref<IHL7XTNList>& Value);

// Text becomes the piece when empty, else Text + Separator + the piece
// unless the piece is empty.
void AppendWithSeparator(std::string& Text, std::string_view Part, std::string_view Separator);
// As AppendWithSeparator, with the piece inside <span class="ClassName">.
void AppendSpan(std::string& Text, std::string_view ClassName, std::string_view Part, std::string_view Separator);
// The address as spans extended-address, street-address, locality, region,
// postal-code and country-name, LineSeparator after each of the first three
// lines once anything is written. With EscapeParts the parts are message
// text made safe for the page.
std::string XADToHTML(const Ref<IHL7XAD>& Address, std::string_view LineSeparator, bool EscapeParts = false);
// Overlapping matches count.
int CountOccurrences(std::string_view Text, std::string_view Pattern);
std::string AddressTypeText(std::string_view Code);
// Upper case by Unicode's rules; bytes that are not UTF-8 pass unchanged.
std::string UnicodeUpperCase(std::string_view Text);

}  // namespace qv
