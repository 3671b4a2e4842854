// The archetype editor's output settings, the local SNOMED tables, the
// settings imported from ePIT and the HTML display of reports. Every key is
// installation-wide.
#pragma once

#include <string>
#include <vector>

#include "config/config_object.h"
#include "framework/app_identity.h"

namespace qv {

// What callers see of the archetype output settings; TArchetypeConfig implements it. Inheriting
// IInterface virtually leaves one shared IInterface base in a class that combines several
// interfaces declared this way.
class IArchetypeConfig : public virtual IInterface {
 public:
  // The interface's identity. Each interface here has its own value, and a new one needs a fresh
  // GUID, because two interfaces sharing one could not be told apart by it.
  static constexpr TGUID IID{"{4B17604B-A905-4A0F-9F3D-1E3E8F9DE238}"};
  // Like the other getters returning std::string, this hands out a copy, so changing the result
  // does not change the setting; that takes the setter.
  virtual std::string GetDefaultOntology() = 0;
  virtual void SetDefaultOntology(const std::string& value) = 0;
  virtual bool GetAddPITDisplay() = 0;
  virtual void SetAddPITDisplay(bool value) = 0;
  virtual std::string GetDefaultLanguage() = 0;
  virtual void SetDefaultLanguage(const std::string& value) = 0;
  // A plain integer, not an enum, so the type itself sets no limits on the level; 2 is the
  // default.
  virtual int32_t GetLevelOfDetail() = 0;
  virtual void SetLevelOfDetail(int32_t value) = 0;
  virtual bool GetUseArchetypeHash() = 0;
  virtual void SetUseArchetypeHash(bool value) = 0;
  // Off by default, as is the full path setting below.
  virtual bool GetUseATCodes() = 0;
  virtual void SetUseATCodes(bool value) = 0;
  virtual bool GetUseFullPath() = 0;
  virtual void SetUseFullPath(bool value) = 0;
  virtual bool GetUseRepository() = 0;
  virtual void SetUseRepository(bool value) = 0;
  virtual bool GetUseRPSegment() = 0;
  virtual void SetUseRPSegment(bool value) = 0;
  // A stored text naming no member reads as hsQv.
  virtual THl7Style GetHL7Style() = 0;
  // Needs an enumerator that has a name in the table in archetype_config.cpp. A member added to
  // THl7Style must be added to that table at the same position, or the two stop matching.
  virtual void SetHL7Style(THl7Style value) = 0;
};

// Where the SNOMED tables lie and whether the embedded ones are used. The two settings are stored
// separately, so setting a path does not change the embedded flag.
class ISnomedConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{D400ADA5-6C8D-43EB-9B17-424062220BEB}"};
  // By default the main directory's "SMLOCAL/".
  virtual std::string GetTablePath() = 0;
  // Once a path is stored it takes the place of the default, which otherwise follows the main
  // directory.
  virtual void SetTablePath(const std::string& value) = 0;
  // True until a value is stored.
  virtual bool GetUseEmbedded() = 0;
  virtual void SetUseEmbedded(bool value) = 0;
};

// One key per imported setting, read back only as text.
class IePITConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{798B6439-F660-4C7F-A12C-28D3D67D9A1D}"};
  // The key is the one given to a setter. There is no method that lists the keys, so a caller has
  // to know which it wants.
  virtual std::string GetValue(const std::string& key) = 0;
  virtual void SetText(const std::string& key, const std::string& value) = 0;
  // The typed setters leave the text form to the configuration store; code that parses the result
  // of GetValue depends on that form.
  virtual void SetBoolean(const std::string& key, bool value) = 0;
  virtual void SetDateTime(const std::string& key, TDateTime value) = 0;
  virtual void SetFloat(const std::string& key, double value) = 0;
};

// Display settings for HTML reports. Formats, separators and colours travel as plain strings and
// the rest as switches, apart from the viewer's name and the list of colour choices. Each setter
// changes a single key, so related settings such as a format and its separator have to be set one
// by one.
class IHTMLConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F380D5D4-65A4-4FB5-A77D-378F71179CB6}"};
  virtual std::string GetDateFormat() = 0;
  virtual void SetDateFormat(const std::string& value) = 0;
  virtual bool GetAllowOpenWithExternalRTFEditor() = 0;
  virtual void SetAllowOpenWithExternalRTFEditor(bool value) = 0;
  virtual std::string GetDateSeparator() = 0;
  virtual void SetDateSeparator(const std::string& value) = 0;
  virtual bool GetTerminalMode() = 0;
  virtual void SetTerminalMode(bool value) = 0;
  // Off by default, whereas the sub-ID highlighting below is on.
  virtual bool GetHighlightPatientsUnder18() = 0;
  virtual void SetHighlightPatientsUnder18(bool value) = 0;
  virtual bool GetHighlightSubID() = 0;
  virtual void SetHighlightSubID(bool value) = 0;
  // A name held as free text; no list of permitted names is checked when it is set.
  virtual std::string GetPDFViewerImplementer() = 0;
  virtual void SetPDFViewerImplementer(const std::string& value) = 0;
  virtual bool GetPrintBackground() = 0;
  virtual void SetPrintBackground(bool value) = 0;
  // Stored apart from the date format above, with a default of its own, "dd#mm#yyyy".
  virtual std::string GetRawDateFormat() = 0;
  virtual void SetRawDateFormat(const std::string& value) = 0;
  virtual std::string GetRawTimeFormat() = 0;
  virtual void SetRawTimeFormat(const std::string& value) = 0;
  // Six hex digits without "#", the same form as the entries GetAltColorChoices supplies.
  virtual std::string GetAltColor() = 0;
  virtual void SetAltColor(const std::string& value) = 0;
  virtual std::string GetModifiedColor() = 0;
  virtual void SetModifiedColor(const std::string& value) = 0;
  virtual bool GetButtonImages() = 0;
  virtual void SetButtonImages(bool value) = 0;
  virtual bool GetUseNHSHeaders() = 0;
  virtual void SetUseNHSHeaders(bool value) = 0;
  virtual bool GetShowPrefix() = 0;
  virtual void SetShowPrefix(bool value) = 0;
  virtual bool GetShowTimezone() = 0;
  virtual void SetShowTimezone(bool value) = 0;
  virtual std::string GetTimeFormat() = 0;
  virtual void SetTimeFormat(const std::string& value) = 0;
  virtual std::string GetTimeSeparator() = 0;
  virtual void SetTimeSeparator(const std::string& value) = 0;
  // Whether the alternate colour applies at all; the colour itself is kept under its own key and
  // survives switching this off.
  virtual bool GetUseAltColor() = 0;
  virtual void SetUseAltColor(bool value) = 0;
  virtual bool GetAlternateView() = 0;
  virtual void SetAlternateView(bool value) = 0;
  virtual bool GetAlternateViewRef() = 0;
  virtual void SetAlternateViewRef(bool value) = 0;
  // Appends the thirteen row colours offered to the user.
  virtual void GetAltColorChoices(std::vector<std::string>* list) = 0;
};

// Combines the storage access of TConfigObjectBase with the interface. It adds no fields and
// inherits the base's constructors, so an object is created just as the base is. The sibling
// classes below are built the same way.
class TArchetypeConfig : public TConfigObjectBase, public IArchetypeConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetDefaultOntology() override;
  void SetDefaultOntology(const std::string& value) override;
  bool GetAddPITDisplay() override;
  void SetAddPITDisplay(bool value) override;
  std::string GetDefaultLanguage() override;
  void SetDefaultLanguage(const std::string& value) override;
  int32_t GetLevelOfDetail() override;
  void SetLevelOfDetail(int32_t value) override;
  bool GetUseArchetypeHash() override;
  void SetUseArchetypeHash(bool value) override;
  bool GetUseATCodes() override;
  void SetUseATCodes(bool value) override;
  bool GetUseFullPath() override;
  void SetUseFullPath(bool value) override;
  bool GetUseRepository() override;
  void SetUseRepository(bool value) override;
  bool GetUseRPSegment() override;
  void SetUseRPSegment(bool value) override;
  // Translates between the stored name and the enum by position in a table of names, so the text
  // in the store does not depend on the enum's numbers.
  THl7Style GetHL7Style() override;
  void SetHL7Style(THl7Style value) override;
};

// Holds only the settings for the tables; opening or reading them is not done here.
class TSnomedLite : public TConfigObjectBase, public ISnomedConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  // Evaluates the default path at the time of the call, so the result can change with the main
  // directory as long as no path is stored.
  std::string GetTablePath() override;
  void SetTablePath(const std::string& value) override;
  bool GetUseEmbedded() override;
  void SetUseEmbedded(bool value) override;
};

// An open-ended store: unlike its siblings it has no fixed keys, and a new imported setting needs
// no new method. All its keys share one section.
class TePITConfig : public TConfigObjectBase, public IePITConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetValue(const std::string& key) override;
  void SetText(const std::string& key, const std::string& value) override;
  void SetBoolean(const std::string& key, bool value) override;
  void SetDateTime(const std::string& key, TDateTime value) override;
  // Writes under the guard taken in the method itself, so a caller does not take one first.
  void SetFloat(const std::string& key, double value) override;
};

// Every setting has its default in the getter's body in archetype_config.cpp, which is the one
// place to change it.
class THTMLConfig : public TConfigObjectBase, public IHTMLConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetDateFormat() override;
  void SetDateFormat(const std::string& value) override;
  bool GetAllowOpenWithExternalRTFEditor() override;
  void SetAllowOpenWithExternalRTFEditor(bool value) override;
  std::string GetDateSeparator() override;
  void SetDateSeparator(const std::string& value) override;
  bool GetTerminalMode() override;
  void SetTerminalMode(bool value) override;
  bool GetHighlightPatientsUnder18() override;
  void SetHighlightPatientsUnder18(bool value) override;
  bool GetHighlightSubID() override;
  void SetHighlightSubID(bool value) override;
  // The one setting of this class stored outside the "HTML" section.
  std::string GetPDFViewerImplementer() override;
  void SetPDFViewerImplementer(const std::string& value) override;
  bool GetPrintBackground() override;
  void SetPrintBackground(bool value) override;
  std::string GetRawDateFormat() override;
  void SetRawDateFormat(const std::string& value) override;
  std::string GetRawTimeFormat() override;
  void SetRawTimeFormat(const std::string& value) override;
  std::string GetAltColor() override;
  void SetAltColor(const std::string& value) override;
  std::string GetModifiedColor() override;
  void SetModifiedColor(const std::string& value) override;
  bool GetButtonImages() override;
  void SetButtonImages(bool value) override;
  bool GetUseNHSHeaders() override;
  void SetUseNHSHeaders(bool value) override;
  bool GetShowPrefix() override;
  void SetShowPrefix(bool value) override;
  bool GetShowTimezone() override;
  void SetShowTimezone(bool value) override;
  std::string GetTimeFormat() override;
  void SetTimeFormat(const std::string& value) override;
  std::string GetTimeSeparator() override;
  void SetTimeSeparator(const std::string& value) override;
  bool GetUseAltColor() override;
  void SetUseAltColor(bool value) override;
  bool GetAlternateView() override;
  void SetAlternateView(bool value) override;
  bool GetAlternateViewRef() override;
  void SetAlternateViewRef(bool value) override;
  // Independent of the stored settings: it supplies the same colours in the same order on each
  // call, whatever SetAltColor last saved. Pass an empty list to receive just the choices.
  void GetAltColorChoices(std::vector<std::string>* list) override;
};

}  // namespace qv
