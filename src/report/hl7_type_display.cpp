/*
 * Turns HL7 names, addresses and telecom numbers into text for screens, reports and HTML. Each
 * display class wraps one HL7 value or list and composes its text anew on every call, mostly
 * through AppendWithSeparator, which keeps absent fields from leaving stray separators. The
 * factories at the end answer null for a null value; the address, telecom and list classes count
 * on that and use their value unchecked, while the name classes check it themselves. Type codes
 * become words through small tables, with a fallback that keeps an unknown code visible.
 */
#include "report/hl7_type_display.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <stdexcept>

#include "config/archetype_config.h"
#include "config/framework_config.h"
#include "hl7/hl7_lookup_tables.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/html_text.h"
#include "util/string_utils.h"

namespace qv {

namespace {

void Join(std::string& text, std::string_view part) { AppendWithSeparator(text, part, " "); }

bool OneOf(std::string_view value, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes)
    if (SameText(value, c)) return true;
  return false;
}

// One UTF-8 sequence at s[i]; false (and nothing consumed) for a stray byte.
bool DecodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& len) {
  // Plain char may be signed, so the byte is made unsigned before the range tests.
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    len = 1;
    return true;
  }
  // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and
  // anything above 0xF4 would pass U+10FFFF.
  if (b < 0xC2 || b > 0xF4) return false;
  len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + len > s.size()) return false;
  // Keeps the payload bits of the lead byte. For C3 A9 the length is 2 and the mask 0x1F, leaving
  // 3; the loop then makes (3 << 6) | 0x29 = 0xE9, "é".
  cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Smallest code point that needs each length, indexed by len. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong; surrogates are refused too.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The inverse of DecodeUtf8; it doesn't check its input, so cp must be a valid code point. U+00C9
// takes the two-byte branch and gives C3 89.
void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The C library's Unicode case tables, whatever locale the program runs in.
locale_t UnicodeLocale() {
  // Created once and kept for the life of the process. Where "C.UTF-8" is absent, the "C" locale
  // stands in, and letters outside ASCII then keep their case.
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  }();
  return loc;
}

}  // namespace

// Maps one code point to one, so "ß", which has no single capital, stays as it is. The byte length
// may still change, which makes the reserve only a first estimate.
std::string UnicodeUpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const locale_t loc = UnicodeLocale();
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    size_t len = 1;
    if (!DecodeUtf8(text, i, cp, len)) {
      // Copies just the one bad byte and resumes at the next, so nothing is lost: for E2 61 the E2
      // passes through and the "a" still becomes "A".
      out += text[i++];
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp);
    } else {
      // If neither locale could be created, the character is kept unchanged.
      const wint_t up = loc ? towupper_l(static_cast<wint_t>(cp), loc) : static_cast<wint_t>(cp);
      EncodeUtf8(static_cast<char32_t>(up), out);
    }
    i += len;
  }
  return out;
}

// The separator appears only between two non-empty texts: "" and "Smith" give "Smith", "Jane" and
// "" stay "Jane", "Jane" and "Smith" with a blank give "Jane Smith".
void AppendWithSeparator(std::string& Text, std::string_view Part, std::string_view Separator) {
  if (Text.empty()) {
    Text = Part;
  } else if (!Part.empty()) {
    Text += Separator;
    Text += Part;
  }
}

void AppendSpan(std::string& Text, std::string_view ClassName, std::string_view Part, std::string_view Separator) {
  // Leaving here avoids both an empty span and a separator with nothing behind it.
  if (Part.empty()) return;
  std::string piece;
  if (ClassName.empty()) {
    piece = Part;
  } else {
    // ClassName and Part go in verbatim, so text that may hold markup characters must be escaped
    // by the caller, as XADToHTML does when EscapeParts is true.
    piece.append("<span class=\"").append(ClassName).append("\">").append(Part).append("</span>");
  }
  AppendWithSeparator(Text, piece, Separator);
}

// Writes the parts as spans, in up to four lines: other designation, street, city with state and
// postcode, then country. The country appears as stored, without the table lookup that CountryLine
// makes. A null address gives an empty text.
std::string XADToHTML(const Ref<IHL7XAD>& Address, std::string_view LineSeparator, bool EscapeParts) {
  std::string text;
  if (!Address) return text;
  auto endLine = [&] {
    // Nothing is added while the text is still empty, so an address without another designation
    // doesn't open with a line separator.
    if (!text.empty()) text += LineSeparator;
  };
  auto part = [EscapeParts](const std::string& value) { return EscapeParts ? TextToHTML(value) : value; };
  AppendSpan(text, "extended-address", part(Address->GetOtherDesignation()), " ");
  endLine();
  AppendSpan(text, "street-address", part(Address->GetStreetAddress()), " ");
  endLine();
  AppendSpan(text, "locality", part(Address->GetCity()), " ");
  AppendSpan(text, "region", part(Address->GetState()), " ");
  AppendSpan(text, "postal-code", part(Address->GetPostCode()), " ");
  endLine();
  AppendSpan(text, "country-name", part(Address->GetCountry()), " ");
  return text;
}

int CountOccurrences(std::string_view Text, std::string_view Pattern) {
  if (Pattern.empty()) return 0;
  int count = 0;
  // Positions from 0 here: the search starts below the last character.
  for (size_t pos = 0; pos + 1 < Text.size();) {
    const size_t hit = Text.find(Pattern, pos);
    if (hit == std::string_view::npos) break;
    ++count;
    // Moves on by one character rather than by the pattern's length, so overlapping hits count:
    // "aa" occurs twice in "aaa".
    pos = hit + 1;
  }
  return count;
}

std::string AddressTypeText(std::string_view Code) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"C", "Current or Temporary"}, {"P", "Permanent"},   {"M", "Mailing"},
      {"B", "Firm/Business"},        {"O", "Office"},      {"H", "Home"},
      {"N", "Birth"},                {"BDL", "Birth Delivery Location"},
      {"BR", "Residence at Birth"},  {"F", "Country of Origin"},
      {"L", "Legal Address"},        {"RH", "Registry Home"},
      {"BA", "Bad Address"}};
  // An absent code gives no text at all, while an unlisted one stays recognisable: "X" becomes
  // "Code-X".
  if (Code.empty()) return {};
  for (const auto& [code, text] : kTypes)
    if (SameText(code, Code)) return std::string(text);
  return "Code-" + std::string(Code);
}

// ---- names ----

TXXNDisplay::TXXNDisplay(Ref<IHL7XXN> Name) : FName(std::move(Name)) {
  // Taken once, at construction. A missing configuration object isn't reported here but by the
  // assertion in GetHTMLConfig, when a name first asks whether to show its prefix.
  FHTMLConfig = GetFrameworkConfig()->GetHTMLConfig();
}

Ref<IHTMLConfig> TXXNDisplay::GetHTMLConfig() {
  Assert(FHTMLConfig != nullptr, "No HTML settings for the name display");
  return FHTMLConfig;
}

bool TXXNDisplay::ShowPrefix() { return GetHTMLConfig()->GetShowPrefix(); }

std::string TXXNDisplay::GetShortName() {
  std::string text;
  if (!FName) return text;
  if (ShowPrefix()) Join(text, FName->GetPrefix());
  Join(text, FName->GetGivenName());
  Join(text, FName->GetFamilyName());
  return text;
}

std::string TXXNDisplay::GetFullName(bool WithDegree) {
  std::string text;
  if (!FName) return text;
  if (ShowPrefix()) Join(text, FName->GetPrefix());
  Join(text, FName->GetGivenName());
  Join(text, FName->GetMiddleName());
  Join(text, FName->GetFamilyName());
  Join(text, FName->GetSuffix());
  const std::string degree = FName->GetDegree();
  // Appended directly instead of through Join, which would add its own blank: "Jane Smith" with
  // degree "MD" ends as "Jane Smith  - MD  ", trailing blanks included.
  if (WithDegree && !degree.empty()) text += "  - " + degree + "  ";
  return text;
}

std::string TXXNDisplay::SortName() {
  std::string text;
  if (!FName) return text;
  // The family name leads in capitals so that lists sort by it: "Smith", "Jane", "Ann" give
  // "SMITH, Jane Ann". The prefix goes last, in brackets, and is shown whatever ShowPrefix says.
  text = AsciiUpper(FName->GetFamilyName()) + ",";
  std::string given;
  Join(given, FName->GetGivenName());
  Join(given, FName->GetMiddleName());
  Join(text, given);
  const std::string prefix = FName->GetPrefix();
  if (!prefix.empty()) Join(text, "(" + CapitalizeFirst(AsciiLower(prefix), true) + ")");
  return text;
}

// The base is initialised first and takes its own reference, so moving Name into FXCN afterwards
// is harmless.
TXCNDisplay::TXCNDisplay(Ref<IHL7XCN> Name) : TXXNDisplay(Name), FXCN(std::move(Name)) {}

std::string TXCNDisplay::GetFullName(bool WithDegree) {
  std::string text = TXXNDisplay::GetFullName(WithDegree);
  // A person sent with only an identifier is still shown, by the ID number.
  if (text.empty() && FXCN) text = FXCN->GetIDNumber();
  return text;
}

TXPNDisplay::TXPNDisplay(Ref<IHL7XPN> Name) : TXXNDisplay(Name), FXPN(std::move(Name)) {}

// A name without a type code counts as a main name, not as another one.
bool TXPNDisplay::IsOtherName() {
  const std::string code = FXPN ? FXPN->GetNameTypeCode() : std::string();
  return !code.empty() && !SameText(code, "L") && !SameText(code, "P");
}

std::string TXPNDisplay::GetNameTypeText() {
  const std::string code = FXPN ? FXPN->GetNameTypeCode() : std::string();
  if (code.empty()) return {};
  // Past this test the code is exactly one character long, so the switch on its first character
  // sees all of it.
  if (code.size() >= 2) return "Code-" + code;
  switch (AsciiUpper(code)[0]) {
    case 'A': return "Alias Name";
    case 'B': return "Name at Birth";
    case 'C': return "Adopted Name";
    case 'D': return "Display Name";
    case 'L': return "Legal Name";
    case 'M': return "Maiden Name";
    case 'P': return "Name of Partner/Spouse";
    case 'S': return "Coded Pseudo-Name";
    case 'T': return "Tribal/Community Name";
    case 'U': return "Unspecified";
    default: return "Code-" + code;
  }
}

// The first match in list order wins; an empty Code finds a name that carries no type.
Ref<IHL7XPN> TXPNListDisplay::FindByType(std::string_view Code) {
  for (int i = 0, n = FList->Count(); i < n; ++i) {
    Ref<IHL7XPN> name = FList->Item(i);
    if (SameText(name->GetNameTypeCode(), Code)) return name;
  }
  return {};
}

Ref<IHL7XPN> TXPNListDisplay::GetPreferredName() {
  // The order of the codes decides, not the order of the list: with an "L" name before a "D" name,
  // the "D" name is returned. If none of the four types occurs, the first name serves, and an
  // empty list gives null.
  for (std::string_view code : {"D", "L", "B", "U"})
    if (Ref<IHL7XPN> name = FindByType(code)) return name;
  return FList->Count() > 0 ? FList->Item(0) : Ref<IHL7XPN>();
}

Ref<IHL7XPN> TXPNListDisplay::GetPartnerName() {
  for (int i = 0, n = FList->Count(); i < n; ++i) {
    Ref<IHL7XPN> name = FList->Item(i);
    if (name->GetNameTypeCode() == "P") return name;
  }
  return {};
}

// ---- addresses ----

TXADDisplay::TXADDisplay(Ref<IHL7XAD> Address, int Mode) : FAddress(std::move(Address)), FMode(Mode) {}

bool TXADDisplay::IsDomesticAddress() {
  const std::string country = FAddress->GetCountry();
  // Without a country the postcode's length decides: "3000" counts as domestic, "SW1A 1AA"
  // doesn't. Only the length is tested, not whether the characters are digits.
  if (country.empty()) return FAddress->GetPostCode().size() == 4;
  return SameText(country, "au") || SameText(country, "AUS");
}

bool TXADDisplay::HasAddressType(std::initializer_list<std::string_view> Codes) {
  std::string type = FAddress->GetAddressType();
  // The default type stands in only for an absent type; an unlisted one is compared as it is.
  if (type.empty()) type = FDefaultType;
  return OneOf(type, Codes);
}

// Sorts the address into group 0, 1 or 2, where 2 takes every type not listed. The modes differ
// over "L", "C" and "P": a permanent address "P" is group 1 in mode 0 but group 0 in mode 1.
int TXADDisplay::GetCategory() {
  if (FMode == 0) {
    if (HasAddressType({"H", "M"})) return 0;
    if (HasAddressType({"L", "C", "P", "B", "O"})) return 1;
    return 2;
  }
  // The mode isn't checked in the constructor, so a wrong one surfaces only here.
  Assert(FMode == 1, "Invalid address display mode");
  if (HasAddressType({"L", "C", "P", "H", "M"})) return 0;
  if (HasAddressType({"B", "O"})) return 1;
  return 2;
}

std::string TXADDisplay::CountryLine() {
  // Uses the Unicode version because a country's description may hold accented letters, which an
  // ASCII conversion would leave small.
  return UnicodeUpperCase(GetHL7LookupTables()->Describe("212", FAddress->GetCountry()));
}

std::string TXADDisplay::GetLine(int Index) {
  std::string text;
  switch (Index) {
    case 0:
      Join(text, FAddress->GetStreetAddress());
      Join(text, FAddress->GetOtherDesignation());
      return text;
    case 1:
      Join(text, FAddress->GetCity());
      Join(text, FAddress->GetState());
      Join(text, FAddress->GetPostCode());
      return text;
    case 2:
      return CountryOmitted() ? std::string() : CountryLine();
    default:
      throw std::out_of_range("Out of range (" + std::to_string(Index) + ")");
  }
}

int TXADDisplay::GetLineCount() { return CountryOmitted() ? 2 : 3; }

// Appends two to four lines and leaves what List already holds. Unlike GetLine, it gives the other
// designation a line of its own, ahead of the street, and the street line is added even when
// empty.
void TXADDisplay::AddLines(std::vector<std::string>& List) {
  const std::string other = FAddress->GetOtherDesignation();
  if (!other.empty()) List.push_back(other);
  List.push_back(FAddress->GetStreetAddress());
  List.push_back(FAddress->GetCity() + " " + FAddress->GetState() + " " + FAddress->GetPostCode());
  if (!CountryOmitted()) List.push_back(CountryLine());
}

std::string TXADDisplay::GetFullText() {
  std::string text;
  // The strings belong to the initializer list, which lives until the loop ends, so binding them
  // by reference is valid. The country goes in as stored, without a lookup.
  for (const std::string& part :
       {FAddress->GetOtherDesignation(), FAddress->GetStreetAddress(), FAddress->GetCity(), FAddress->GetState(),
        FAddress->GetPostCode(), FAddress->GetCountry(), FAddress->GetOtherGeographicDesignation()})
    Join(text, part);
  return text;
}

std::string TXADDisplay::GetStreetCityText() {
  std::string text;
  for (const std::string& part : {FAddress->GetStreetAddress(), FAddress->GetOtherDesignation(), FAddress->GetCity(),
                                  FAddress->GetPostCode()})
    Join(text, part);
  return text;
}

std::string TXADDisplay::GetCityFirstText() {
  std::string text;
  for (const std::string& part : {FAddress->GetCity(), FAddress->GetOtherDesignation(), FAddress->GetStreetAddress()})
    Join(text, part);
  return text;
}

std::string TXADDisplay::GetCityStreetText() {
  std::string text;
  Join(text, FAddress->GetCity());
  Join(text, FAddress->GetStreetAddress());
  return text;
}

std::string TXADDisplay::GetOtherDesignationText() { return FAddress->GetOtherDesignation(); }

std::string TXADDisplay::GetAddressTypeText() { return AddressTypeText(FAddress->GetAddressType()); }

// ---- telecom numbers ----

bool TXTNDisplay::IsEMail() {
  // Both codes must agree: a "NET" entry whose equipment type is "CP" is treated as a number.
  return SameText(FXTN->GetTelecommunicationUseCode(), "NET") &&
         OneOf(FXTN->GetTelecommunicationEquipmentType(), {"Internet", "X.400"});
}

bool TXTNDisplay::IsWorkNumber() { return SameText(FXTN->GetTelecommunicationUseCode(), "WPN"); }

std::string TXTNDisplay::LocalText() {
  const std::string number = FXTN->GetPhoneNumber();
  // Without a separate phone number the other parts are ignored and the full number is shown as it
  // was sent.
  if (number.empty()) return FXTN->GetFullNumber();
  std::string text;
  const std::string area = FXTN->GetAreaCode(), extension = FXTN->GetExtension();
  // Area "03" and number "9555 0100" give "(03) 9555 0100".
  if (!area.empty()) Join(text, "(" + area + ")");
  Join(text, number);
  if (!extension.empty()) Join(text, "Extention " + extension);
  Join(text, FXTN->GetAnyText());
  return text;
}

std::string TXTNDisplay::GetText() { return IsEMail() ? FXTN->GetEmailAddress() : LocalText(); }

std::string TXTNDisplay::GetInternationalText() {
  // Tested first so that an e-mail address never gets a country code in front.
  if (IsEMail()) return FXTN->GetEmailAddress();
  const std::string country = FXTN->GetCountryCode();
  // The plus sign comes only with a country code: "61" turns "(03) 9555 0100" into "+61 (03) 9555
  // 0100".
  std::string text = country.empty() ? std::string() : "+" + country;
  Join(text, LocalText());
  return text;
}

std::string TXTNDisplay::GetEquipmentTypeText() {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"PH", "Telephone"}, {"FX", "Fax"},    {"MD", "Modem"}, {"CP", "Mobile"}, {"BP", "Beeper"},
      {"Internet", "Internet E-mail"}, {"X.400", "X.400 E-mail"}};
  const std::string code = FXTN->GetTelecommunicationEquipmentType();
  for (const auto& [c, text] : kTypes)
    if (SameText(c, code)) return std::string(text);
  // An unlisted code is returned bare, without the "Code-" that AddressTypeText puts in front;
  // GetUseText does the same.
  return code;
}

std::string TXTNDisplay::GetUseText() {
  static constexpr std::pair<std::string_view, std::string_view> kUses[] = {
      {"PRN", "Primary Residence"}, {"ORN", "Other Residence"},   {"WPN", "Work Number"},
      {"VHN", "Vacation Home"},     {"ASN", "Answering Service"}, {"EMR", "Emergency"},
      {"NET", "E-mail"},            {"BPN", "Beeper"}};
  const std::string code = FXTN->GetTelecommunicationUseCode();
  for (const auto& [c, text] : kUses)
    if (SameText(c, code)) return std::string(text);
  return code;
}

Ref<IHL7XTN> TXTNListDisplay::Find(std::string_view UseCode, std::string_view EquipmentType) {
  // Runs from the end, so of several entries with the same use and equipment the last one is
  // returned.
  for (int i = FList->Count() - 1; i >= 0; --i) {
    Ref<IHL7XTN> item = FList->Item(i);
    if (SameText(item->GetTelecommunicationUseCode(), UseCode) &&
        SameText(item->GetTelecommunicationEquipmentType(), EquipmentType))
      return item;
  }
  return {};
}

Ref<IHL7XTN> TXTNListDisplay::GetHomePhone() {
  if (Ref<IHL7XTN> found = Find("PRN", "PH")) return found;
  // Falls back to a telephone with no use code, but never to one marked for another use, such as
  // "WPN"; the result may be null.
  return Find("", "PH");
}

// ---- factories ----

Ref<IXCNDisplay> GetXCNDisplay(const Ref<IHL7XCN>& Value) {
  // Null in, null out, here and in the factories below. Keep this check: TXADDisplay, TXTNDisplay
  // and the list displays dereference their value without testing it.
  return Value ? Ref<IXCNDisplay>(new TXCNDisplay(Value)) : Ref<IXCNDisplay>();
}
Ref<IXPNDisplay> GetXPNDisplay(const Ref<IHL7XPN>& Value) {
  return Value ? Ref<IXPNDisplay>(new TXPNDisplay(Value)) : Ref<IXPNDisplay>();
}
Ref<IXPNListDisplay> GetXPNListDisplay(const Ref<IHL7XPNList>& Value) {
  return Value ? Ref<IXPNListDisplay>(new TXPNListDisplay(Value)) : Ref<IXPNListDisplay>();
}
Ref<IXADDisplay> GetXADDisplay(const Ref<IHL7XAD>& Value, int Mode) {
  return Value ? Ref<IXADDisplay>(new TXADDisplay(Value, Mode)) : Ref<IXADDisplay>();
}
Ref<IXTNDisplay> GetXTNDisplay(const Ref<IHL7XTN>& Value) {
  return Value ? Ref<IXTNDisplay>(new TXTNDisplay(Value)) : Ref<IXTNDisplay>();
}
Ref<IXTNListDisplay> GetXTNListDisplay(const Ref<IHL7XTNList>& Value) {
  return Value ? Ref<IXTNListDisplay>(new TXTNListDisplay(Value)) : Ref<IXTNListDisplay>();
}

}  // namespace qv
