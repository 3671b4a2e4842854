/*
 * Converts between HL7 code texts and small ordinals through constant tables. Parsing folds the
 * text to upper case and scans a table, with 0 for no match; writing checks the range, then uses
 * the ordinal as an array index.
 */
#include "hl7/hl7_enums.h"

#include <array>

#include "hl7/hl7_object.h"
#include "platform/text_case.h"

namespace qv {

namespace {

struct EDName {
  std::string_view text;
  TEDDataType value;
};

// Keys must be upper case, since only the input is folded. Spellings may share a value, so "jpg"
// gives 4, which is written back as "IM".
constexpr EDName kEDTypes[] = {
    {"AP", 1}, {"APPLICATION", 1}, {"AU", 2}, {"AUDIO", 2}, {"FT", 3}, {"IM", 4}, {"JPG", 4},
    {"IMAGE", 4}, {"NS", 5}, {"SD", 6}, {"SI", 7}, {"TX", 8}, {"TEXT", 8},
};

constexpr std::array<std::string_view, 9> kEDTypeCodes = {"", "AP", "AU", "FT", "IM", "NS", "SD", "SI", "TX"};

// Parsed from the upper-case text, written in the case of the second column.
constexpr std::array<std::string_view, 18> kEDSubtypeParse = {
    "",     "BASIC", "DICOM",        "FAX",  "GIF",        "HTML", "JOT",  "JPEG", "OCTET-STREAM",
    "PICT", "POSTSCRIPT", "RTF", "TIFF", "PNG", "SGML", "XML", "EMF", "PDF"};
// Must keep the order of kEDSubtypeParse: "octet-stream" matches slot 8 there and is written from
// slot 8 here.
constexpr std::array<std::string_view, 18> kEDSubtypeWrite = {
    "",     "BASIC", "DICOM",        "FAX",  "GIF",        "HTML", "JOT",  "JPEG", "Octet-stream",
    "PICT", "PostScript", "RTF", "TIFF", "PNG", "SGML", "XML", "EMF", "PDF"};

constexpr std::array<std::string_view, 5> kMFNEvents = {"MUP", "MAD", "MDL", "MAC", "MDC"};

}  // namespace

std::string_view HDLookupFieldName(THL7HDLookupField Field) {
  switch (Field) {
    case fldNamespaceID: return "fldNamespaceID";
    case fldUniversalID: return "fldUniversalID";
    case fldIDType: return "fldIDType";
  }
  // Reached only by a value cast from outside the enumerators.
  return {};
}

TEDDataType StrToEDType(std::string_view Text) {
  const std::string upper = AsciiUpper(Text);
  for (const auto& e : kEDTypes)
    if (e.text == upper) return e.value;
  return 0;
}

TEDDataSubtype StrToEDSubType(std::string_view Text) {
  const std::string upper = AsciiUpper(Text);
  if (upper.empty()) return 0;
  // Slot 0 stands for none, so the scan starts at 1 and the index found is the code itself.
  for (size_t i = 1; i < kEDSubtypeParse.size(); ++i)
    if (kEDSubtypeParse[i] == upper) return static_cast<TEDDataSubtype>(i);
  return 0;
}

std::string EDTypeToStr(TEDDataType Value) {
  if (Value < 1 || Value >= kEDTypeCodes.size()) RaiseHL7ParameterError("Unknown ED Datatype");
  return std::string(kEDTypeCodes[Value]);
}

std::string EDSubTypeToStr(TEDDataSubtype Value) {
  if (Value >= kEDSubtypeWrite.size()) RaiseHL7ParameterError("Unknown ED Data Subtype");
  return std::string(kEDSubtypeWrite[Value]);
}

std::string MFNEventToStr(int Event) {
  // The size is cast to int, so a negative Event would pass the upper test; it needs its own.
  if (Event < 0 || Event >= static_cast<int>(kMFNEvents.size())) RaiseHL7ParameterError("Unknown event code");
  return std::string(kMFNEvents[Event]);
}

}  // namespace qv
