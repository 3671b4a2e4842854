// The smaller parts of an archetype: its descriptive metadata with the
// submitting organisation and the universal service identifier, its uses
// list and its presentation.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archetype/adl_base.h"
#include "archetype/adl_strings.h"
#include "hl7/hl7_datatypes.h"
#include "util/date_time.h"

namespace qv {

enum class TArchetypeStatus { asDraft, asProduction, asRetired, asReplaced };
const std::vector<std::string>& ArchetypeStatusNames();

class TDescription;

// Purpose, use and misuse of an archetype in one language.
class TArchetypeDescription : public TADLBase {
 public:
  using TADLBase::TADLBase;
  const std::string& GetMisuse() const { return misuse_; }
  void SetMisuse(std::string v) {
    misuse_ = std::move(v);
    Written();
  }
  const std::string& GetPurpose() const { return purpose_; }
  void SetPurpose(std::string v) {
    purpose_ = std::move(v);
    Written();
  }
  const std::string& GetUse() const { return use_; }
  void SetUse(std::string v) {
    use_ = std::move(v);
    Written();
  }
  std::string GetDisplayText() override { return purpose_; }

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  friend class TDescription;
  void Written();
  std::string misuse_, purpose_, use_;
  // The description this English entry joins when first written; null once
  // it has joined, and for every other entry.
  TDescription* joins_ = nullptr;
};

// The submitting organisation (an HL7 hierarchic designator) and the date.
class TSubmission : public TADLBase {
 public:
  TSubmission(IArchetypeCollection* collection, TArchetype* archetype);
  TDateTime GetDate() const { return date_; }
  void SetDate(TDateTime v) { date_ = v; }
  std::string GetNameSpaceID() const { return hd_->GetNameSpaceID(); }
  void SetNameSpaceID(const std::string& v) { hd_->SetNameSpaceID(v); }
  std::string GetUniversalID() const { return hd_->GetUniversalID(); }
  void SetUniversalID(const std::string& v) { hd_->SetUniversalID(v); }
  std::string GetUniversalIDType() const { return hd_->GetUniversalIDType(); }
  void SetUniversalIDType(const std::string& v) { hd_->SetUniversalIDType(v); }
  // The designator itself; callers copy it into messages.
  const Ref<IHL7HD>& GetHD() const { return hd_; }
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  TDateTime date_;
  Ref<IHL7HD> hd_;
};

// A coded value kept in the model.
class TCEValue : public TADLBase {
 public:
  using TADLBase::TADLBase;
  const std::string& GetAlternateIdentifier() const { return alternateIdentifier_; }
  void SetAlternateIdentifier(std::string v) { alternateIdentifier_ = std::move(v); }
  const std::string& GetAlternateText() const { return alternateText_; }
  void SetAlternateText(std::string v) { alternateText_ = std::move(v); }
  const std::string& GetIdentifier() const { return identifier_; }
  void SetIdentifier(std::string v) { identifier_ = std::move(v); }
  const std::string& GetNameofAlternateCodingSystem() const { return nameofAlternateCodingSystem_; }
  void SetNameofAlternateCodingSystem(std::string v) { nameofAlternateCodingSystem_ = std::move(v); }
  const std::string& GetNameofCodingSystem() const { return nameofCodingSystem_; }
  void SetNameofCodingSystem(std::string v) { nameofCodingSystem_ = std::move(v); }
  const std::string& GetText() const { return text_; }
  void SetText(std::string v) { text_ = std::move(v); }
  // A new free-standing coded element holding the six values.
  Ref<IHL7CE> AsCE() const;
  // The six values are attributes of the element itself.
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  std::string alternateIdentifier_, alternateText_, identifier_, nameofAlternateCodingSystem_,
      nameofCodingSystem_, text_;
};

// The descriptive metadata of an archetype.
class TDescription : public TADLBase {
 public:
  TDescription(IArchetypeCollection* collection, TArchetype* archetype);
  ~TDescription() override;

  TADLStrings& GetAuthors() { return authors_; }
  std::string GetAuthorsText() const { return authors_.GetText(); }
  void SetAuthorsText(std::string text) { authors_.SetText(text); }
  // "U" while empty.
  std::string GetConfidentialityCode() const { return confidentialityCode_.empty() ? "U" : confidentialityCode_; }
  void SetConfidentialityCode(std::string v) { confidentialityCode_ = std::move(v); }
  const std::string& GetDiagnosticServiceSection() const { return diagnosticServiceSection_; }
  void SetDiagnosticServiceSection(std::string v) { diagnosticServiceSection_ = std::move(v); }
  TADLStrings& GetKeywords() { return keywords_; }
  std::string GetKeywordsText() const { return keywords_.GetText(); }
  void SetKeywordsText(std::string text) { keywords_.SetText(text); }
  const std::string& GetLabNumberSuffix() const { return labNumberSuffix_; }
  void SetLabNumberSuffix(std::string v) { labNumberSuffix_ = std::move(v); }
  const std::string& GetRevision() const { return revision_; }
  void SetRevision(std::string v) { revision_ = std::move(v); }
  const std::string& GetRights() const { return rights_; }
  void SetRights(std::string v) { rights_ = std::move(v); }
  TArchetypeStatus GetStatus() const { return status_; }
  void SetStatus(TArchetypeStatus v) { status_ = v; }
  TSubmission* GetSubmission() const { return submission_.get(); }
  TCEValue* GetUniversalServiceID() const { return universalServiceID_.get(); }
  // 1 while 0.
  int GetVersion() const { return version_ == 0 ? 1 : version_; }
  // The version as it was set, 0 included.
  int GetStoredVersion() const { return version_; }
  void SetVersion(int v) { version_ = v; }
  const std::string& GetxslVersion() const { return xslVersion_; }
  void SetxslVersion(std::string v) { xslVersion_ = std::move(v); }

  // The entry under "EN". While there is none, an empty entry that joins
  // the languages when something is written into it: reading changes
  // nothing that is saved.
  TArchetypeDescription* GetEnglishDescription();
  // The language entries in order; keys are upper case.
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  const std::string& LanguageKey(int index) const { return languages_.at(static_cast<size_t>(index)).first; }
  TArchetypeDescription* LanguageDescription(int index) const {
    return languages_.at(static_cast<size_t>(index)).second.get();
  }
  // The entry of the language (any case), null when there is none.
  TArchetypeDescription* FindLanguage(std::string_view language) const;
  // Appends a new empty entry under the upper-cased key.
  TArchetypeDescription* AddLanguage(std::string_view language);

  TADLBase* GetChild(int index) override;
  int GetChildCount() override { return 1; }
  std::string GetDisplayText() override { return "Description"; }
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  friend class TArchetypeDescription;
  void JoinEnglish();

  std::unique_ptr<TSubmission> submission_;
  std::vector<std::pair<std::string, std::unique_ptr<TArchetypeDescription>>> languages_;
  // Handed out by GetEnglishDescription while there is no "EN" entry.
  std::unique_ptr<TArchetypeDescription> english_;
  TADLStrings authors_;
  std::string confidentialityCode_, diagnosticServiceSection_;
  TADLStrings keywords_;
  std::string labNumberSuffix_, revision_, rights_;
  TArchetypeStatus status_ = TArchetypeStatus::asDraft;
  std::unique_ptr<TCEValue> universalServiceID_;
  int version_ = 1;
  std::string xslVersion_;
};

// The sorted set of archetype identifiers the definition refers to. Each
// entry gets its display node on first request; a node handed out stays
// valid as long as the list lives (the editor's tree holds them), whatever
// Clear or Assign do to the entries.
class TUses : public TADLBase {
 public:
  using TADLBase::TADLBase;
  ~TUses() override;
  // Keeps the list sorted; an identifier already present (in any case) is
  // ignored.
  void Add(const std::string& archetypeID);
  void Clear();
  // Takes the other list's identifiers, keeping the nodes of those that stay;
  // an unchanged list is left as it is.
  void Assign(const TUses& other);
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Get(int index) const;

  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;
  TADLBase* GetChild(int index) override;
  int GetChildCount() override { return Count(); }
  std::string GetDisplayText() override;

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TADLStringHolder>>> entries_;
  // Nodes of entries that went, kept for views that still point to them.
  std::vector<std::unique_ptr<TADLStringHolder>> retired_;
};

// Style sheet, header and footer of the archetype's forms.
class TPresentation : public TADLBase {
 public:
  using TADLBase::TADLBase;
  TADLStrings& GetCSS() { return css_; }
  TADLStrings& GetFooter() { return footer_; }
  TADLStrings& GetHeader() { return header_; }
  std::string GetCSSText() const { return css_.GetText(); }
  void SetCSSText(std::string text) { css_.SetText(text); }
  std::string GetFooterText() const { return footer_.GetText(); }
  void SetFooterText(std::string text) { footer_.SetText(text); }
  std::string GetHeaderText() const { return header_.GetText(); }
  void SetHeaderText(std::string text) { header_.SetText(text); }
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  TADLStrings css_, footer_, header_;
};

}  // namespace qv
