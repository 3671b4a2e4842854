// The rows of the four-column table that shows one person (a patient or a
// staff member): rows of two labelled values, the address, contact and
// identifier blocks. Two renderings of the same rows: HTML text into a
// buffer (the patient page) and elements under a light XML table (the
// provider page). Values come from the subclass by name; the lists are
// handed in.
//
// What comes from a message is escaped where it enters a row: the value
// operations give HTML, and the address, contact and identifier texts are
// escaped here. Titles are markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hl7/hl7_datatypes.h"
#include "report/content_list.h"
#include "util/string_buffer.h"
#include "xml/xml_node.h"

namespace qv {

class TPersonHTMLReportGenerator {
 public:
  virtual ~TPersonHTMLReportGenerator() = default;

  // A value's display text, as HTML.
  virtual std::string GetValue(const std::string& name) = 0;

  // Identifier cells as plain text instead of hint links.
  bool PlainIdentifiers = false;
  // 0 staff member, 1 patient; anything else fails the assertion.
  uint8_t PersonKind = 0;

  // Value operations; each result is HTML.
  static std::string FormatDateOfBirth(const std::string& ts);
  // "N/A" for a birth date not before now, 120 years or more back, or
  // unreadable; the under-18 span when the HTML setting asks for it.
  static std::string FormatAge(const std::string& ts);
  static std::string DescribeSex(const std::string& code);
  static std::string DescribeMaritalStatus(const std::string& code);
  // Empty for an empty or unknown code; an empty table fails the assertion.
  static std::string DescribeTableCode(const std::string& table, const std::string& code);
  static std::string FormatSpouseName(const Ref<IHL7XPNList>& names);
  static std::string FormatLicence(const Ref<IHL7DLN>& licence);
  static std::string FormatBirthOrder(const std::string& text);
  static bool IsYes(std::string_view text);
  // The dialable characters, a leading "610" of twelve dropped to "61", then
  // a leading "61" as "0".
  static std::string NormalisePhoneNumber(std::string_view text);

  // Text rendering; every line ends in CR LF.
  static std::string SpacerRowText();
  // The handler of the template tag "DatumPair" (name1, title1, name2,
  // title2).
  void WriteDatumPair(TTagEventData& data);
  void WriteDatumRow(TStringBuffer& buffer, std::string title1, const std::string& value1, std::string title2,
                     const std::string& value2);
  void WriteAddressDetails(TStringBuffer& buffer, const Ref<IHL7XADList>& addresses);
  void WriteContactDetails(TStringBuffer& buffer, const Ref<IHL7XTNList>& home, const Ref<IHL7XTNList>& business);

  // Element rendering: rows appended to the table element.
  void AddSpacerRow(TXMLNode* table);
  void AddDatumRow(TXMLNode* table, std::string title1, const std::string& name1, std::string title2,
                   const std::string& name2);
  void AddAddressDetails(TXMLNode* table, const Ref<IHL7XADList>& addresses);
  void AddContactDetails(TXMLNode* table, const Ref<IHL7XTNList>& numbers, const Ref<IHL7XTNList>& more);
  void AddIdentifierHeader(TXMLNode* table, const std::string& title);
  void AddIdentifiers(TXMLNode* table, const Ref<IHL7CXList>& identifiers, const std::string& title);

 protected:
  bool IsPatient();
};

}  // namespace qv
