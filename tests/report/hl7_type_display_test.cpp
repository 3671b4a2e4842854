// Names, addresses and telecom numbers as the reports show them, read from
// the fields of a parsed PID and OBR.
#include "report/hl7_type_display.h"

#include <gtest/gtest.h>

#include "config/archetype_config.h"
#include "config/framework_config.h"
#include "report_test_segments.h"

namespace qv {
namespace {

class TypeDisplayTest : public ::testing::Test {
 protected:
  // PID-5 (names), PID-11 (addresses) and PID-13 (telecoms) as given.
  Ref<IPID> Pid(const std::string& names, const std::string& addresses = "", const std::string& phones = "") {
    // The bars place each argument in its field: the names follow the fifth bar after "PID", six
    // more bars lead to PID-11 and two more to PID-13. Adding or dropping a bar would move the
    // values into other fields without any error here.
    return segments_.PID("1||123||" + names + "||||||" + addresses + "||" + phones);
  }
  Ref<IHL7XPN> Name(const std::string& xpn) { return Pid(xpn)->GetPatient_Name(0); }
  // The "X" only fills the name field, so that the address is the part under test.
  Ref<IHL7XAD> Address(const std::string& xad) { return Pid("X", xad)->GetPatient_Address(0); }
  Ref<IHL7XTN> Phone(const std::string& xtn) { return Pid("X", "", xtn)->GetPhone_Number_Home_List()->Item(0); }
  Ref<IHL7XCN> Provider(const std::string& xcn) {
    // The provider is read from OBR-16: the service code stands in field 4 and twelve bars follow
    // it.
    return segments_.Make<IOBR>("OBR|1|||GLU^Glucose||||||||||||" + xcn)->GetOrdering_Provider(0);
  }

  test::TSegmentMaker segments_;
};

TEST_F(TypeDisplayTest, PersonNamesShortFullAndSorting) {
  struct TCase {
    const char* xpn;
    const char* shortName;
    const char* fullName;  // with the degree
    // The family name is in capitals and its comma stays even when nothing follows, as in
    // "NGUYEN,". The prefix moves to the end in brackets with only its first letter large, so "DR"
    // becomes "(Dr)".
    const char* sortName;
  } cases[] = {
      {"smith^john^^^DR", "DR john smith", "DR john smith", "SMITH, john (Dr)"},
      {"Citizen^Jane^Mary^Jr^Mrs^PhD", "Mrs Jane Citizen", "Mrs Jane Mary Citizen Jr  - PhD  ",
       "CITIZEN, Jane Mary (Mrs)"},
      {"Nguyen", "Nguyen", "Nguyen", "NGUYEN,"},
      {"^^^^^MD", "", "  - MD  ", ","},
      {"^Ann", "Ann", "Ann", ", Ann"},
  };
  for (const TCase& c : cases) {
    Ref<IXPNDisplay> d = GetXPNDisplay(Name(c.xpn));
    EXPECT_EQ(d->GetShortName(), c.shortName) << c.xpn;
    // With a degree the expected text keeps its blanks, two before the dash and two at the end. A
    // name made of a degree alone therefore gives "  - MD  ", while the same name without the
    // degree is empty.
    EXPECT_EQ(d->GetFullName(true), c.fullName) << c.xpn;
    EXPECT_EQ(d->GetSortName(), c.sortName) << c.xpn;
  }
  EXPECT_EQ(GetXPNDisplay(Name("^^^^^MD"))->GetFullName(false), "");
  EXPECT_EQ(GetXPNDisplay(nullptr), nullptr);
  EXPECT_EQ(GetXCNDisplay(nullptr), nullptr);
}

TEST_F(TypeDisplayTest, ProviderWithoutNameShowsItsIdentifier) {
  // The identifier stands in only when there is no name. As soon as a family name is present, as
  // in the next case, it is no longer shown.
  EXPECT_EQ(GetXCNDisplay(Provider("0191322W"))->GetFullName(true), "0191322W");
  EXPECT_EQ(GetXCNDisplay(Provider("0191322W^Who^Amy^^^Dr"))->GetFullName(false), "Dr Amy Who");
  // An XPN in the same state has nothing to show.
  EXPECT_EQ(GetXPNDisplay(Name(""))->GetFullName(true), "");
  // A provider's display can also be used through the interface it shares with person names, and
  // sorting then follows the same pattern.
  Ref<IXXNDisplay> asName = As<IXXNDisplay>(GetXCNDisplay(Provider("0191322W^Who")));
  EXPECT_EQ(asName->GetSortName(), "WHO,");
}

TEST_F(TypeDisplayTest, PrefixCanBeLeftOutOfShortAndFullNames) {
  Ref<IHTMLConfig> html = GetFrameworkConfig()->GetHTMLConfig();
  // The setting belongs to the shared configuration, so the old value is kept and put back at the
  // end. A changed value left behind would alter the names expected by tests that run later.
  const bool before = html->GetShowPrefix();
  html->SetShowPrefix(false);
  Ref<IXPNDisplay> d = GetXPNDisplay(Name("smith^john^^^DR"));
  EXPECT_EQ(d->GetShortName(), "john smith");
  EXPECT_EQ(d->GetFullName(false), "john smith");
  // The sorting name keeps its prefix whatever the setting says.
  EXPECT_EQ(d->GetSortName(), "SMITH, john (Dr)");
  html->SetShowPrefix(before);
}

TEST_F(TypeDisplayTest, NameTypesAndPreferredNames) {
  struct TCase {
    const char* code;
    const char* text;
    bool other;
  } cases[] = {{"", "", false},           {"L", "Legal Name", false},  {"p", "Name of Partner/Spouse", false},
               {"m", "Maiden Name", true}, {"Q", "Code-Q", true},       {"AB", "Code-AB", true}};
  for (const TCase& c : cases) {
    // Six carets put the code in the seventh component, the name type. The text lookup ignores
    // case, as "p" and "m" show, and an unknown code is shown as "Code-" followed by the code.
    Ref<IXPNDisplay> d = GetXPNDisplay(Name(std::string("Smith^^^^^^") + c.code));
    EXPECT_EQ(d->GetNameTypeText(), c.text) << c.code;
    EXPECT_EQ(d->IsOtherName(), c.other) << c.code;
  }
  Ref<IXPNListDisplay> list = GetXPNListDisplay(Pid("Maiden^^^^^^M~Legal^^^^^^L~Wife^^^^^^p")->GetPatient_Name_List());
  // The legal name wins although the maiden name comes before it in the list. Without a legal
  // name, as in the second list, the maiden name standing first is taken.
  EXPECT_EQ(list->GetPreferredName()->GetFamilyName(), "Legal");
  EXPECT_EQ(list->GetPartnerName(), nullptr);  // "p" is not "P"
  list = GetXPNListDisplay(Pid("Maiden^^^^^^M~Wife^^^^^^P")->GetPatient_Name_List());
  EXPECT_EQ(list->GetPreferredName()->GetFamilyName(), "Maiden");
  EXPECT_EQ(list->GetPartnerName()->GetFamilyName(), "Wife");
  EXPECT_EQ(GetXPNListDisplay(Pid("")->GetPatient_Name_List())->GetPreferredName(), nullptr);
}

TEST_F(TypeDisplayTest, AddressLinesAndDomesticCountry) {
  Ref<IXADDisplay> d = GetXADDisplay(Address("1 High St^Unit 2^Melbourne^VIC^3000^AUS^H"), 0);
  EXPECT_EQ(d->GetLine(0), "1 High St Unit 2");
  EXPECT_EQ(d->GetLine(1), "Melbourne VIC 3000");
  EXPECT_EQ(d->GetLineCount(), 3);
  d->SetOmitDomesticCountry(true);
  EXPECT_EQ(d->GetLineCount(), 2);
  // Omitting the country lowers the line count to 2, but index 2 can still be read and gives an
  // empty text. Only index 3 is out of range.
  EXPECT_EQ(d->GetLine(2), "");
  try {
    d->GetLine(3);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Out of range (3)");
  }
  EXPECT_EQ(d->GetFullText(), "Unit 2 1 High St Melbourne VIC 3000 AUS");
  EXPECT_EQ(d->GetStreetCityText(), "1 High St Unit 2 Melbourne 3000");
  EXPECT_EQ(d->GetCityFirstText(), "Melbourne Unit 2 1 High St");
  EXPECT_EQ(d->GetCityStreetText(), "Melbourne 1 High St");
  EXPECT_EQ(d->GetAddressTypeText(), "Home");
  std::vector<std::string> lines;
  d->AddLines(lines);
  // The unit gets a line of its own here, whereas GetLine joins it to the street. The omitted
  // country adds no line.
  EXPECT_EQ(lines, (std::vector<std::string>{"Unit 2", "1 High St", "Melbourne VIC 3000"}));

  // Domestic: no country and a four-character post code, or Au in any case.
  struct TCase {
    const char* xad;
    int lines;
  } cases[] = {{"^^Perth^WA^6000", 2}, {"^^Perth^WA^60000", 3}, {"^^Perth^WA^60000^Au", 2}, {"^^Leeds^^LS1^GB", 3}};
  // "6000" has four characters and no country, so its country line goes and 2 remain. "60000" is
  // too long and keeps 3, unless "Au" marks it as domestic; "GB" keeps its line.
  for (const TCase& c : cases) {
    Ref<IXADDisplay> a = GetXADDisplay(Address(c.xad), 0);
    a->SetOmitDomesticCountry(true);
    EXPECT_EQ(a->GetLineCount(), c.lines) << c.xad;
  }
  // Plain concatenation leaves the blanks of empty parts; the street line always shows.
  lines.clear();
  GetXADDisplay(Address("^^Perth"), 0)->AddLines(lines);
  // "Perth" is followed by the two blanks that would set off the state and the post code. The
  // first entry is the empty street and the last the empty country, which stays because this
  // display doesn't omit it.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "Perth  ", ""}));
}

TEST_F(TypeDisplayTest, AddressCategoriesByMode) {
  struct TCase {
    const char* type;
    int mode0, mode1;
  } cases[] = {{"", 1, 0}, {"H", 0, 0}, {"m", 0, 0}, {"B", 1, 1}, {"O", 1, 1}, {"L", 1, 0}, {"N", 2, 2}};
  for (const TCase& c : cases) {
    Ref<IHL7XAD> xad = Address(std::string("1 St^^Town^^^^") + c.type);
    // The two modes differ only for an empty type and for "L", which fall in category 1 under mode
    // 0 and in category 0 under mode 1.
    EXPECT_EQ(GetXADDisplay(xad, 0)->GetCategory(), c.mode0) << c.type;
    EXPECT_EQ(GetXADDisplay(xad, 1)->GetCategory(), c.mode1) << c.type;
  }
  EXPECT_EQ(GetXADDisplay(Address("1 St^^Town"), 0)->GetAddressTypeText(), "");
  // Just the modes 0 and 1 are accepted; asking for a category under mode 2 fails an assertion.
  EXPECT_THROW(GetXADDisplay(Address("1 St"), 2)->GetCategory(), EAssertionFailed);
  EXPECT_EQ(AddressTypeText("bdl"), "Birth Delivery Location");
  EXPECT_EQ(AddressTypeText("ZZ"), "Code-ZZ");
  EXPECT_EQ(AddressTypeText(""), "");
}

TEST_F(TypeDisplayTest, AddressAsHTMLSpans) {
  // The break after the locality is written even though no country follows, while a wholly empty
  // address gives no markup at all.
  EXPECT_EQ(XADToHTML(Address("^^C"), "<br />"), "<span class=\"locality\">C</span><br />");
  EXPECT_EQ(XADToHTML(Address(""), "<br />"), "");
  EXPECT_EQ(XADToHTML(Address("1 St^Flat 2^Town^ST^1234^AU"), "<br />"),
            "<span class=\"extended-address\">Flat 2</span><br /> <span class=\"street-address\">1 St</span><br /> "
            "<span class=\"locality\">Town</span> <span class=\"region\">ST</span> "
            "<span class=\"postal-code\">1234</span><br /> <span class=\"country-name\">AU</span>");
  std::string text = "a";
  // Without a class the text is added bare, after the separator. An empty text, as in the next
  // call, adds neither a span nor the separator, so "a-b" stays as it is.
  AppendSpan(text, "", "b", "-");
  AppendSpan(text, "k", "", "-");
  EXPECT_EQ(text, "a-b");
  EXPECT_EQ(CountOccurrences("x<br /><br />y<br />", "<br />"), 3);
  // Overlapping matches count: "aa" is found in "aaaa" at positions 0, 1 and 2.
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 3);
  EXPECT_EQ(CountOccurrences("", "aa"), 0);
}

TEST_F(TypeDisplayTest, CountryNamesUpperCaseByUnicodeRules) {
  EXPECT_EQ(UnicodeUpperCase("österreich ça"), "ÖSTERREICH ÇA");
  // The literal is split because a hex escape takes in every hex digit that follows, and "abc"
  // would become part of the number.
  EXPECT_EQ(UnicodeUpperCase("\xff""abc"), "\xff""ABC");  // a stray byte passes
  EXPECT_EQ(UnicodeUpperCase("ελλάδα"), "ΕΛΛΆΔΑ");
}

TEST_F(TypeDisplayTest, TelecomNumbers) {
  struct TCase {
    const char* xtn;
    const char* text;
    const char* international;
  } cases[] = {
      {"^PRN^PH^^61^03^95551234^12", "(03) 95551234 Extention 12", "+61 (03) 95551234 Extention 12"},
      {"03 9555 1234^WPN^PH", "03 9555 1234", "03 9555 1234"},
      {"^NET^internet^a@b.org", "a@b.org", "a@b.org"},
      {"^NET^PH^a@b.org^^^5551234", "5551234", "5551234"},
      {"^PRN^CP^^^^0412345678^^after 5", "0412345678 after 5", "0412345678 after 5"},
  };
  for (const TCase& c : cases) {
    Ref<IXTNDisplay> d = GetXTNDisplay(Phone(c.xtn));
    // The area code is put in brackets and the extension follows its label. The international form
    // adds "+61" only where a country code is given. An address in the fourth component is shown
    // for internet equipment, but with "PH" the phone number is shown instead.
    EXPECT_EQ(d->GetText(), c.text) << c.xtn;
    EXPECT_EQ(d->GetInternationalText(), c.international) << c.xtn;
  }
  Ref<IXTNDisplay> d = GetXTNDisplay(Phone("^wpn^FX"));
  EXPECT_TRUE(d->IsWorkNumber());
  EXPECT_FALSE(d->IsEMail());
  EXPECT_EQ(d->GetUseText(), "Work Number");
  EXPECT_EQ(d->GetEquipmentTypeText(), "Fax");
  d = GetXTNDisplay(Phone("^XYZ^ABC"));
  // Unknown codes come back unchanged here, without the "Code-" that names and addresses put in
  // front.
  EXPECT_EQ(d->GetUseText(), "XYZ");
  EXPECT_EQ(d->GetEquipmentTypeText(), "ABC");
}

TEST_F(TypeDisplayTest, TelecomListsTakeTheLastMatch) {
  Ref<IHL7XTNList> list =
      Pid("X", "", "^WPN^PH^^^^1111~^WPN^PH^^^^2222~^BPN^BP^^^^3333~^^PH^^^^4444~^NET^Internet^x@y")
          ->GetPhone_Number_Home_List();
  Ref<IXTNListDisplay> d = GetXTNListDisplay(list);
  // Two entries are work phones, and the later one is returned.
  EXPECT_EQ(d->GetWorkPhone()->GetPhoneNumber(), "2222");
  EXPECT_EQ(d->GetBeeper()->GetPhoneNumber(), "3333");
  EXPECT_EQ(d->GetHomePhone()->GetPhoneNumber(), "4444");  // no PRN/PH: an empty use code
  EXPECT_EQ(d->GetEMail()->GetEmailAddress(), "x@y");
  EXPECT_EQ(d->GetMobile(), nullptr);
  EXPECT_EQ(d->GetWorkFax(), nullptr);
  EXPECT_EQ(GetXTNListDisplay(nullptr), nullptr);
}

}  // namespace
}  // namespace qv
