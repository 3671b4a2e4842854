// The report template store: report templates (ZRT), report headers and
// footers (ZHF), the links that choose a header and footer for a provider
// and a template (ZRS), and text shortcuts (ZSC). Each collection is one HL7
// message in memory, item i being segment i + 1 after its MSH, kept in a file
// of the main directory: "RPT-Templates.hl7", "RPT-HeaderFooter.hl7",
// "RPT-Linking.hl7" and "RPT-Shortcuts.hl7". The files are read on first use
// and written only by Save.
//
//   std::string text;
//   if (GetReportTemplates()->ExpandShortcut(word, text)) ...  // the word typed becomes text
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

using TZHFArray = std::vector<Ref<IZHF>>;

// Links name "DEFAULT" for every provider (the ID number of Provider_ID) and
// every template (the identifier of Report_Template_ID). Indexes are 0-based;
// "none" is a null reference. Nothing here saves but Save.
class IReportTemplates : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{AFD6AF92-F33E-442F-A148-18EE38400BDC}"};
  // The header and footer of the overall default link; made, with its link,
  // when there is no such link.
  virtual Ref<IZHF> GetDefaultHeaderFooter() = 0;
  virtual void AddShortcut(const Ref<IZSC>& Shortcut) = 0;
  virtual Ref<IZHF> GetProviderHeaderFooter(const Ref<IHL7XCN>& Provider) = 0;
  // The header and footer that the link of (provider, template) names.
  virtual Ref<IZHF> GetLinkedHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) = 0;
  virtual Ref<IZHF> GetHeaderFooter(int Index) = 0;
  virtual int HeaderFooterCount() = 0;
  virtual Ref<IZRT> GetTemplate(int Index) = 0;
  virtual int TemplateCount() = 0;
  // The provider's default link; none deletes it.
  virtual void SetProviderHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IZHF>& HeaderFooter) = 0;
  virtual void SetTemplateHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template,
                                       const Ref<IZHF>& HeaderFooter) = 0;
  virtual void UpdateHeaderFooter(int Index, const Ref<IZHF>& Source) = 0;
  // Fields 1 to 9: the template keeps its status.
  virtual void UpdateTemplate(int Index, const Ref<IZRT>& Source) = 0;
  // A new GUID: 36 upper-case characters in groups 8-4-4-4-12, no braces.
  virtual std::string NewID() = 0;
  virtual void DeleteHeaderFooter(int Index) = 0;
  virtual void DeleteShortcut(int Index) = 0;
  virtual void DeleteTemplate(int Index) = 0;
  // The links of (provider, template), ("DEFAULT", template), (provider,
  // "DEFAULT") and ("DEFAULT", "DEFAULT") in turn; the last is made when
  // missing.
  virtual Ref<IZHF> FindHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) = 0;
  // Every header and footer that a link of the provider names, once per link.
  virtual bool GetProviderHeaderFooters(const Ref<IHL7XCN>& Provider, TZHFArray& Result) = 0;
  virtual Ref<IZSC> GetShortcut(int Index) = 0;
  virtual int ShortcutCount() = 0;
  // Reads the files that exist (all again when forced, else only the first
  // time); a file that fails is logged and its collection starts empty.
  virtual void Load(bool Force) = 0;
  // The text of the first shortcut whose word equals Word without regard to
  // case; false and an empty text when there is none.
  virtual bool ExpandShortcut(const std::string& Word, std::string& Text) = 0;
  // Writes the four files, each whole or not at all; raises the first
  // failure once every file has been tried.
  virtual void Save() = 0;
  virtual void SetDefaultHeaderFooter(const Ref<IZHF>& HeaderFooter) = 0;
  virtual void UpdateShortcut(int Index, const Ref<IZSC>& Source) = 0;
  // The shortcuts in the order of their words, compared without regard to case.
  virtual void SortShortcuts() = 0;
  // Appends a copy of Source and, when a provider or a template is given, a
  // new link to it.
  virtual Ref<IZHF> AddHeaderFooter(const Ref<IZHF>& Source, const Ref<IHL7XCN>& Provider,
                                    const Ref<IHL7CE>& Template) = 0;
  virtual Ref<IZHF> FindHeaderFooterByCode(const Ref<IHL7CE>& Code) = 0;
  // The first whose TemplateID identifier equals ID without regard to case;
  // an empty ID is an internal error.
  virtual Ref<IZHF> FindHeaderFooterByID(const std::string& ID) = 0;
  // Appends a template with fields 1 to 9 of Source.
  virtual Ref<IZRT> AddTemplate(const Ref<IZRT>& Source) = 0;
  // The first template whose TemplateID has the code (by identifier or
  // alternate identifier with its coding system); does not load.
  virtual bool FindTemplate(const Ref<IHL7CE>& Code, Ref<IZRT>& Template) = 0;
};

// The process-wide store over the main directory, made on first use.
Ref<IReportTemplates> GetReportTemplates();

class TReportTemplates : public TebInterfacedObject, public IReportTemplates {
 public:
  // The store of the files in Folder; it reads nothing yet.
  explicit TReportTemplates(std::filesystem::path Folder);
  ~TReportTemplates() override;

  Ref<IZHF> GetDefaultHeaderFooter() override;
  void AddShortcut(const Ref<IZSC>& Shortcut) override;
  Ref<IZHF> GetProviderHeaderFooter(const Ref<IHL7XCN>& Provider) override;
  Ref<IZHF> GetLinkedHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) override;
  Ref<IZHF> GetHeaderFooter(int Index) override;
  int HeaderFooterCount() override;
  Ref<IZRT> GetTemplate(int Index) override;
  int TemplateCount() override;
  void SetProviderHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IZHF>& HeaderFooter) override;
  void SetTemplateHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template,
                               const Ref<IZHF>& HeaderFooter) override;
  void UpdateHeaderFooter(int Index, const Ref<IZHF>& Source) override;
  void UpdateTemplate(int Index, const Ref<IZRT>& Source) override;
  std::string NewID() override;
  void DeleteHeaderFooter(int Index) override;
  void DeleteShortcut(int Index) override;
  void DeleteTemplate(int Index) override;
  Ref<IZHF> FindHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) override;
  bool GetProviderHeaderFooters(const Ref<IHL7XCN>& Provider, TZHFArray& Result) override;
  Ref<IZSC> GetShortcut(int Index) override;
  int ShortcutCount() override;
  void Load(bool Force) override;
  bool ExpandShortcut(const std::string& Word, std::string& Text) override;
  void Save() override;
  void SetDefaultHeaderFooter(const Ref<IZHF>& HeaderFooter) override;
  void UpdateShortcut(int Index, const Ref<IZSC>& Source) override;
  void SortShortcuts() override;
  Ref<IZHF> AddHeaderFooter(const Ref<IZHF>& Source, const Ref<IHL7XCN>& Provider,
                            const Ref<IHL7CE>& Template) override;
  Ref<IZHF> FindHeaderFooterByCode(const Ref<IHL7CE>& Code) override;
  Ref<IZHF> FindHeaderFooterByID(const std::string& ID) override;
  Ref<IZRT> AddTemplate(const Ref<IZRT>& Source) override;
  bool FindTemplate(const Ref<IHL7CE>& Code, Ref<IZRT>& Template) override;

  // The links, as the other collections.
  int LinkCount();
  Ref<IZRS> GetLink(int Index);
  // The first link of (provider or "DEFAULT", template or "DEFAULT"): its
  // index, or -1 and none.
  int FindLink(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template, Ref<IZRS>& Link);
  void DeleteLink(int Index);
  bool GetLoaded() const { return loaded_; }

 private:
  // One collection: its message and the file it is kept in.
  struct TCollection {
    std::unique_ptr<THL7ComboBase> combo;
    const char* file;
    // The file could not be read whole: Save leaves it as it is on disk.
    bool refused = false;
  };

  void EnsureLoaded();
  static std::unique_ptr<THL7ComboBase> NewMessage();
  std::filesystem::path PathOf(const TCollection& c) const;
  // Segment Index + 1 of the collection as interface I.
  template <class I>
  Ref<I> Item(TCollection& c, int Index);
  template <class I>
  Ref<I> Append(TCollection& c, const char* Name);
  static int CountOf(TCollection& c);
  // The collection without item Index in a message of its own, whose every
  // other segment is copied whole; a failure is logged and raised, and the
  // collection stays as it was.
  void DeleteByRebuild(TCollection& c, int Index);
  // The header and footer a link names; none for none.
  Ref<IZHF> NamedBy(const Ref<IZRS>& Link);
  // The link of (provider, template), or a new one whose provider is a
  // copy of the given one (ID number "DEFAULT" when none is given).
  Ref<IZRS> FindOrAppendLink(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template);
  void RebuildIndex();

  std::filesystem::path folder_;
  TCollection headerFooters_{nullptr, "RPT-HeaderFooter.hl7"};
  TCollection templates_{nullptr, "RPT-Templates.hl7"};
  TCollection links_{nullptr, "RPT-Linking.hl7"};
  TCollection shortcuts_{nullptr, "RPT-Shortcuts.hl7"};
  bool loaded_ = false;
  // The upper-case word of each shortcut with its index, in message order.
  std::vector<std::pair<std::string, int>> index_;
};

}  // namespace qv
