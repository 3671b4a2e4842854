/*
 * Reads and writes four groups of installation-wide settings: archetype output, the SNOMED tables,
 * imported ePIT values and HTML display. Nearly every accessor is a single call to a base-class
 * helper that names the skGlobal store, a section, a key and, for a read, the default. The classes
 * add no fields, so a value set through one method reaches its getter by way of the store. Getter
 * and setter are tied only by repeating the same section and key literals, so a key has to change
 * in both. The table path reader and the ePIT float writer take the base's guard and use the
 * storage directly.
 */
#include "config/archetype_config.h"

#include "platform/sys_exceptions.h"

namespace qv {

namespace {
// The position in this table is the bridge to THl7Style: GetHL7Style casts an index to the enum
// and SetHL7Style casts the enum to an index. The names must therefore stand in the enum's order,
// and since they are also the stored text, renaming one orphans settings already saved.
const std::vector<std::string> kHl7Styles{"hsQv", "hsOpenEHR"};
// The one section shared by the ePIT accessors, kept apart from the fixed settings because its
// keys are supplied by the caller.
const char* const kEPIT = "EPIT_IMPORTED_SETTINGS";
}  // namespace

// The last argument applies only while nothing is stored, and this getter does not write it back.
// Changing such a default therefore changes behaviour wherever the key was never set.
std::string TArchetypeConfig::GetDefaultOntology() {
  return ReadString(skGlobal, "ARCHETYPE_SETUP", "DEFAULT_ONTOLOGY", "SNOMED-CT");
}
void TArchetypeConfig::SetDefaultOntology(const std::string& value) {
  WriteString(skGlobal, "ARCHETYPE_SETUP", "DEFAULT_ONTOLOGY", value);
}
bool TArchetypeConfig::GetAddPITDisplay() { return ReadBool(skGlobal, "ARCHETYPE_SETUP", "ADD_PIT_DISPLAY", true); }
void TArchetypeConfig::SetAddPITDisplay(bool value) {
  WriteBool(skGlobal, "ARCHETYPE_SETUP", "ADD_PIT_DISPLAY", value);
}
std::string TArchetypeConfig::GetDefaultLanguage() {
  return ReadString(skGlobal, "ARCHETYPE_SETUP", "DEFAULT_LANGUAGE", "en");
}
void TArchetypeConfig::SetDefaultLanguage(const std::string& value) {
  WriteString(skGlobal, "ARCHETYPE_SETUP", "DEFAULT_LANGUAGE", value);
}
// The number passes through unchanged in both directions; 2 applies until one has been stored.
int32_t TArchetypeConfig::GetLevelOfDetail() { return ReadInteger(skGlobal, "ARCHETYPE_SETUP", "LEVEL_OF_DETAIL", 2); }
void TArchetypeConfig::SetLevelOfDetail(int32_t value) {
  WriteInteger(skGlobal, "ARCHETYPE_SETUP", "LEVEL_OF_DETAIL", value);
}
bool TArchetypeConfig::GetUseArchetypeHash() {
  return ReadBool(skGlobal, "ARCHETYPE_SETUP", "USE_ARCHETYPE_HASH", true);
}
void TArchetypeConfig::SetUseArchetypeHash(bool value) {
  WriteBool(skGlobal, "ARCHETYPE_SETUP", "USE_ARCHETYPE_HASH", value);
}
// At codes and full paths have to be switched on, while the other four switches of this section
// (PIT display, hash, repository, RP segment) start switched on.
bool TArchetypeConfig::GetUseATCodes() { return ReadBool(skGlobal, "ARCHETYPE_SETUP", "USE_AT_CODES", false); }
void TArchetypeConfig::SetUseATCodes(bool value) { WriteBool(skGlobal, "ARCHETYPE_SETUP", "USE_AT_CODES", value); }
bool TArchetypeConfig::GetUseFullPath() { return ReadBool(skGlobal, "ARCHETYPE_SETUP", "USE_FULL_PATH", false); }
void TArchetypeConfig::SetUseFullPath(bool value) { WriteBool(skGlobal, "ARCHETYPE_SETUP", "USE_FULL_PATH", value); }
bool TArchetypeConfig::GetUseRepository() { return ReadBool(skGlobal, "ARCHETYPE_SETUP", "USE_REPOSITORY", true); }
void TArchetypeConfig::SetUseRepository(bool value) { WriteBool(skGlobal, "ARCHETYPE_SETUP", "USE_REPOSITORY", value); }
bool TArchetypeConfig::GetUseRPSegment() { return ReadBool(skGlobal, "ARCHETYPE_SETUP", "USE_RP_SEGMENT", true); }
void TArchetypeConfig::SetUseRPSegment(bool value) { WriteBool(skGlobal, "ARCHETYPE_SETUP", "USE_RP_SEGMENT", value); }

// ReadEnum works with a position in kHl7Styles. The fallback 0 is the first entry, hsQv; a stored
// "hsOpenEHR" is position 1 and is cast to the enumerator with that value.
THl7Style TArchetypeConfig::GetHL7Style() {
  return static_cast<THl7Style>(ReadEnum(skGlobal, "ARCHETYPE_SETUP", "HL7_STYLE", kHl7Styles, 0));
}

// Goes the opposite way to GetHL7Style: the enumerator's number picks the name, so value 1 selects
// "hsOpenEHR".
void TArchetypeConfig::SetHL7Style(THl7Style value) {
  WriteEnum(skGlobal, "ARCHETYPE_SETUP", "HL7_STYLE", kHl7Styles, static_cast<int32_t>(value));
}

// The default is built on each call from the main directory, so an installation that never stored
// a path follows its directory when that moves. "SMLOCAL/" is appended without a separator, which
// relies on MainDirectory() ending in one: "/app/" gives "/app/SMLOCAL/". The guard is held until
// the method returns and so covers both calls.
std::string TSnomedLite::GetTablePath() {
  auto guard = ReadGuard();
  return Storage(skGlobal)->ReadString("SNOMED", "TablePath", MainDirectory() + "SMLOCAL/");
}

// Stores the path exactly as given; the trailing slash that the default carries is not added to
// it.
void TSnomedLite::SetTablePath(const std::string& value) { WriteString(skGlobal, "SNOMED", "TablePath", value); }

bool TSnomedLite::GetUseEmbedded() { return ReadBool(skGlobal, "SNOMED", "USE_EMBEDDED", true); }
void TSnomedLite::SetUseEmbedded(bool value) { WriteBool(skGlobal, "SNOMED", "USE_EMBEDDED", value); }

// Returns text whichever setter wrote the key, so a caller wanting a number, date or flag has to
// convert it.
std::string TePITConfig::GetValue(const std::string& key) { return ReadString(skGlobal, kEPIT, key, ""); }

// The four setters write to the same section. Using a key again, even through a setter of another
// type, addresses the same entry and replaces it.
void TePITConfig::SetText(const std::string& key, const std::string& value) {
  WriteString(skGlobal, kEPIT, key, value);
}

void TePITConfig::SetBoolean(const std::string& key, bool value) { WriteBool(skGlobal, kEPIT, key, value); }

void TePITConfig::SetDateTime(const std::string& key, TDateTime value) { WriteDateTime(skGlobal, kEPIT, key, value); }

// Takes the write guard itself, before touching the storage, and holds it to the end of the
// method; the other ePIT setters go through a base helper instead.
void TePITConfig::SetFloat(const std::string& key, double value) {
  auto guard = WriteGuard();
  Storage(skGlobal)->WriteFloat(kEPIT, key, value);
}

std::string THTMLConfig::GetDateFormat() { return ReadString(skGlobal, "HTML", "DateFormat", ""); }
void THTMLConfig::SetDateFormat(const std::string& value) { WriteString(skGlobal, "HTML", "DateFormat", value); }
bool THTMLConfig::GetAllowOpenWithExternalRTFEditor() {
  return ReadBool(skGlobal, "HTML", "ALLOW_OPEN_WITH_EXTERNAL_RTF_EDITOR", false);
}
void THTMLConfig::SetAllowOpenWithExternalRTFEditor(bool value) {
  WriteBool(skGlobal, "HTML", "ALLOW_OPEN_WITH_EXTERNAL_RTF_EDITOR", value);
}
std::string THTMLConfig::GetDateSeparator() { return ReadString(skGlobal, "HTML", "DateSeparator", ""); }
void THTMLConfig::SetDateSeparator(const std::string& value) { WriteString(skGlobal, "HTML", "DateSeparator", value); }
bool THTMLConfig::GetTerminalMode() { return ReadBool(skGlobal, "HTML", "TERMINAL_MODE", false); }
void THTMLConfig::SetTerminalMode(bool value) { WriteBool(skGlobal, "HTML", "TERMINAL_MODE", value); }
bool THTMLConfig::GetHighlightPatientsUnder18() {
  return ReadBool(skGlobal, "HTML", "HighlightPatientsUnder18", false);
}
void THTMLConfig::SetHighlightPatientsUnder18(bool value) {
  WriteBool(skGlobal, "HTML", "HighlightPatientsUnder18", value);
}
bool THTMLConfig::GetHighlightSubID() { return ReadBool(skGlobal, "HTML", "HIGHLIGHT_SUBID", true); }
void THTMLConfig::SetHighlightSubID(bool value) { WriteBool(skGlobal, "HTML", "HIGHLIGHT_SUBID", value); }
// Kept in the section "PDFVIEWER", unlike the other settings of this class, which are under
// "HTML". Getter and setter must both keep to that section.
std::string THTMLConfig::GetPDFViewerImplementer() {
  return ReadString(skGlobal, "PDFVIEWER", "IMPLEMENTER", "WPTOOLS");
}
void THTMLConfig::SetPDFViewerImplementer(const std::string& value) {
  WriteString(skGlobal, "PDFVIEWER", "IMPLEMENTER", value);
}
bool THTMLConfig::GetPrintBackground() { return ReadBool(skGlobal, "HTML", "PrintBackground", true); }
void THTMLConfig::SetPrintBackground(bool value) { WriteBool(skGlobal, "HTML", "PrintBackground", value); }
// The raw formats have defaults containing "#" and are stored under keys separate from DateFormat
// and TimeFormat, so setting one kind leaves the other alone.
std::string THTMLConfig::GetRawDateFormat() { return ReadString(skGlobal, "HTML", "RawDateFormat", "dd#mm#yyyy"); }
void THTMLConfig::SetRawDateFormat(const std::string& value) { WriteString(skGlobal, "HTML", "RawDateFormat", value); }
std::string THTMLConfig::GetRawTimeFormat() { return ReadString(skGlobal, "HTML", "RawTimeFormat", "hh#nna/p"); }
void THTMLConfig::SetRawTimeFormat(const std::string& value) { WriteString(skGlobal, "HTML", "RawTimeFormat", value); }
// Colours are held as six hex digits without a leading "#". This default is also the first entry
// that GetAltColorChoices offers.
std::string THTMLConfig::GetAltColor() { return ReadString(skGlobal, "HTML", "AltColor", "F0F0FF"); }
void THTMLConfig::SetAltColor(const std::string& value) { WriteString(skGlobal, "HTML", "AltColor", value); }
std::string THTMLConfig::GetModifiedColor() { return ReadString(skGlobal, "HTML", "ModifiedColor", "FFC0CB"); }
void THTMLConfig::SetModifiedColor(const std::string& value) { WriteString(skGlobal, "HTML", "ModifiedColor", value); }
// This key is spelled with a space, not an underscore. It must stay so in both methods, or stored
// choices would no longer be found.
bool THTMLConfig::GetButtonImages() { return ReadBool(skGlobal, "HTML", "BUTTON IMAGES", true); }
void THTMLConfig::SetButtonImages(bool value) { WriteBool(skGlobal, "HTML", "BUTTON IMAGES", value); }
bool THTMLConfig::GetUseNHSHeaders() { return ReadBool(skGlobal, "HTML", "USE_NHS_HEADERS", false); }
void THTMLConfig::SetUseNHSHeaders(bool value) { WriteBool(skGlobal, "HTML", "USE_NHS_HEADERS", value); }
bool THTMLConfig::GetShowPrefix() { return ReadBool(skGlobal, "HTML", "SHOW_PREFIX", true); }
void THTMLConfig::SetShowPrefix(bool value) { WriteBool(skGlobal, "HTML", "SHOW_PREFIX", value); }
bool THTMLConfig::GetShowTimezone() { return ReadBool(skGlobal, "HTML", "SHOW_TIMEZONE", false); }
void THTMLConfig::SetShowTimezone(bool value) { WriteBool(skGlobal, "HTML", "SHOW_TIMEZONE", value); }
std::string THTMLConfig::GetTimeFormat() { return ReadString(skGlobal, "HTML", "TimeFormat", ""); }
void THTMLConfig::SetTimeFormat(const std::string& value) { WriteString(skGlobal, "HTML", "TimeFormat", value); }
std::string THTMLConfig::GetTimeSeparator() { return ReadString(skGlobal, "HTML", "TimeSeparator", ""); }
void THTMLConfig::SetTimeSeparator(const std::string& value) { WriteString(skGlobal, "HTML", "TimeSeparator", value); }
// A separate key from AltColor, so switching the alternate colour off keeps the chosen colour for
// when it is switched on again.
bool THTMLConfig::GetUseAltColor() { return ReadBool(skGlobal, "HTML", "UseAltColor", true); }
void THTMLConfig::SetUseAltColor(bool value) { WriteBool(skGlobal, "HTML", "UseAltColor", value); }
bool THTMLConfig::GetAlternateView() { return ReadBool(skGlobal, "HTML", "ALTERNATE_VIEW", false); }
void THTMLConfig::SetAlternateView(bool value) { WriteBool(skGlobal, "HTML", "ALTERNATE_VIEW", value); }
// Independent of ALTERNATE_VIEW: neither setter touches the other's key.
bool THTMLConfig::GetAlternateViewRef() { return ReadBool(skGlobal, "HTML", "ALTERNATE_VIEW_REF", false); }
void THTMLConfig::SetAlternateViewRef(bool value) { WriteBool(skGlobal, "HTML", "ALTERNATE_VIEW_REF", value); }

// Appends without clearing, so entries already in the list stay in front, and a second call on the
// same list leaves 26 colours instead of 13. The list belongs to the caller and must not be null.
void THTMLConfig::GetAltColorChoices(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the colour choices");
  // A fixed list, not read from the store. A colour saved through SetAltColor need not be among
  // these, so a caller showing the current choice has to allow for one that is missing here.
  for (const char* colour : {"F0F0FF", "F0FFF0", "FFF0F0", "F0FFFF", "FFFFF0", "F0F0F0", "FAFAFA", "CCCCCC", "EECCFF",
                             "DCFCF9", "99FFFF", "FFFFCC", "F6F9F9"})
    list->push_back(colour);
}

}  // namespace qv
