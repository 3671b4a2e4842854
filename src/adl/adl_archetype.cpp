/*
 * Holds a parsed archetype as a set of owned sections, writes it back as ADL text, shows it as a
 * display tree, and reads and extends its ontology by code and language. The archetype makes its
 * ontology manager on demand, and the manager edits the section in place, so what it adds appears
 * when the archetype is next written. Replacing the ontology drops the manager, and a pointer to
 * it must then be fetched again. A static object registers how the term source of an archetype is
 * found.
 */
#include "adl/adl_archetype.h"

#include <cstdio>
#include <stdexcept>

#include "adl/adl_utils.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// A constant null is set up before any static object's constructor runs, so an installer in
// another file can set it during start-up without it being overwritten later.
TArchetypeLocator locator = nullptr;

// Does not own the ontology, which must outlive it. The layout it makes is a section, the same
// name keyed with language or terminology, "items", then one entry per code.
class TOntologyManager : public IOntologyManager {
 public:
  explicit TOntologyManager(TdADL* ontology) : ontology_(ontology) { Assert(ontology_ != nullptr); }

  // Makes whatever is missing on the way down: asking for "term_definitions" and "de" in an empty
  // ontology leaves three nested nodes behind. Lookups go through FindEntry instead.
  TdADLStatement* GetItemsNode(const std::string& section, const std::string& language) override {
    TdADLStatement* top = Top(section, true);
    TdADLStatement* lang = Below(top, section, language, true);
    return Below(lang, "items", "", true);
  }

  std::string TermText(const std::string& code, const std::string& language) override {
    return Lookup(code, language, "text");
  }
  std::string TermDescription(const std::string& code, const std::string& language) override {
    return Lookup(code, language, "description");
  }

  // Cuts the code out of the value by position: everything after the first "::" less its last
  // character, so "[LNC::8480-6]" gives "8480-6". No code, no entry or no "::" gives an empty
  // string.
  std::string TermBinding(const std::string& code, const std::string& terminology) override {
    if (code.empty()) return "";
    TdADLStatement* entry = FindEntry("term_binding", terminology, code);
    if (!entry) return "";
    std::string v = entry->ValueText();
    size_t p = v.find("::");
    if (p == std::string::npos) return "";
    std::string r = v.substr(p + 2);
    if (!r.empty()) r.pop_back();
    return r;
  }

  // All entries describe one term and share one code. The first decides it: a text already present
  // lends its code, otherwise a new one is made, and later entries are filed under it. An entry
  // whose text is already there adds nothing. An empty list returns an empty code.
  std::string AddTerms(const std::vector<TOntologyTermEntry>& entries) override {
    // A missing primary_language is taken to mean that all three leading statements are missing.
    // The two lists start empty; UpdateAvailableLists can fill them because they exist.
    if (ontology_->IndexOf("primary_language", "") < 0) {
      ontology_->AddStatement(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("primary_language", 4, ""), 0, "en"));
      ontology_->AddStatement(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("languages_available", 4, ""), 11, ""));
      ontology_->AddStatement(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("terminologies_available", 4, ""), 11, ""));
    }
    std::string code;
    for (const TOntologyTermEntry& e : entries) {
      Assert(e.kind == 0 || e.kind == 1);
      if (e.kind == 0) {
        AddDefinition(e.language, e.text, e.description, code);
      } else {
        // For a binding, the language field carries the terminology, and the text is the whole
        // bound value.
        TdADLStatement* items = GetItemsNode("term_binding", e.language);
        int found = -1;
        for (int i = 0; i < items->ChildCountOf(); ++i)
          if (items->Child(i)->IsLeaf() && items->Child(i)->ValueText() == e.text) {
            found = i;
            break;
          }
        if (found >= 0) {
          if (code.empty()) code = items->Child(found)->KeyText();
        } else {
          if (code.empty()) code = NewCode();
          items->AddChild(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("items", 3, code), 13, e.text));
        }
      }
    }
    return code;
  }

  // In "term_definitions(en)=Pulse" the part before the first "=" gives section "term_definitions"
  // and language "en", and "Pulse" is the text. Without "=" the text is empty, without "(" the
  // language is, and without ")" the language runs to the end of the head. The lines share one
  // code, as in AddTerms.
  std::string AddTermTexts(const std::vector<std::string>& lines) override {
    std::string code;
    for (const std::string& line : lines) {
      size_t eq = line.find('=');
      std::string head = line.substr(0, eq), text = eq == std::string::npos ? "" : line.substr(eq + 1);
      std::string section = head, language;
      size_t open = head.find('(');
      if (open != std::string::npos) {
        section = head.substr(0, open);
        size_t close = head.find(')', open);
        language = head.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      }
      AddDefinition(language, text, "", code, section);
    }
    return code;
  }

  void ListBindingTerminologies(std::vector<std::string>& list) override {
    TdADLStatement* top = Top("term_binding", false);
    if (!top) return;
    for (int i = 0; i < top->ChildCountOf(); ++i) list.push_back(top->Child(i)->KeyText());
  }

  // Listed on the first call and then kept, so terminologies bound later do not show up here;
  // ListBindingTerminologies reads afresh.
  const std::vector<std::string>& Terminologies() override {
    if (!listed_) {
      ListBindingTerminologies(terminologies_);
      listed_ = true;
    }
    return terminologies_;
  }

  // Replaces both lists with the keys found in the sections. Definitions for "en" and "de" give
  // "en", "de", "..."; the closing "..." is added even without languages, while the terminologies
  // get none.
  void UpdateAvailableLists() override {
    auto keys = [&](const char* section) {
      std::vector<std::string> r;
      if (TdADLStatement* top = Top(section, false))
        for (int i = 0; i < top->ChildCountOf(); ++i) r.push_back(top->Child(i)->KeyText());
      return r;
    };
    std::vector<std::string> languages = keys("term_definitions");
    languages.push_back("...");
    SetStrings("languages_available", languages);
    SetStrings("terminologies_available", keys("term_binding"));
  }

 private:
  TdADLStatement* Top(const std::string& name, bool create) {
    int i = ontology_->IndexOf(name, "");
    if (i >= 0) return ontology_->Statement(i);
    if (!create) return nullptr;
    ontology_->AddStatement(std::make_unique<TdADLNode>(std::make_unique<TdADLNodeName>(name, 4, "")));
    return ontology_->Statement(ontology_->Count() - 1);
  }
  // Passes a null parent on as null, so calls can be chained without checks. Nothing is made below
  // a leaf, even when create is set. The kind of a new node is 3 with a key and 4 without.
  static TdADLStatement* Below(TdADLStatement* parent, const std::string& name, const std::string& key, bool create) {
    if (!parent) return nullptr;
    int i = parent->IndexOfChild(name, key);
    if (i >= 0) return parent->Child(i);
    if (!create || parent->IsLeaf()) return nullptr;
    parent->AddChild(std::make_unique<TdADLNode>(std::make_unique<TdADLNodeName>(name, key.empty() ? 4 : 3, key)));
    return parent->Child(parent->ChildCountOf() - 1);
  }
  // The entry of a code: below the statement of the section and language,
  // the "items" child keyed with the code (directly, or inside an unkeyed
  // "items" node, as FindChild looks).
  TdADLStatement* FindEntry(const std::string& section, const std::string& language, const std::string& code) {
    TdADLStatement* lang = nullptr;
    if (!ontology_->FindStatement(section, language, lang)) return nullptr;
    TdADLStatement* entry = nullptr;
    return lang->FindChild("items", code, entry) ? entry : nullptr;
  }
  // The prefix picks the section: "at0001" is looked up in term_definitions, anything else, such
  // as "ac0001", in constraint_definitions. A leaf entry has one text, which then answers for both
  // text and description.
  std::string Lookup(const std::string& code, const std::string& language, const char* part) {
    TdADLStatement* entry =
        FindEntry(code.rfind("at", 0) == 0 ? "term_definitions" : "constraint_definitions", language, code);
    if (!entry) return "";
    if (entry->IsLeaf()) return entry->ValueText();
    TdADLStatement* leaf = nullptr;
    return entry->FindChild(part, "", leaf) ? leaf->ValueText() : "";
  }
  std::string NewCode() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "at%04d", counter_++);
    return buf;
  }
  // The code goes both ways: one passed in is used for the new entry, an empty one is filled from
  // the entry that already has the text or from NewCode. When the text is found, the description
  // given is not used.
  void AddDefinition(const std::string& language, const std::string& text, const std::string& description,
                     std::string& code, const std::string& section = "term_definitions") {
    TdADLStatement* items = GetItemsNode(section, language);
    int found = items->IndexOfTextChild(text);
    if (found >= 0) {
      if (code.empty()) code = items->Child(found)->KeyText();
      return;
    }
    if (code.empty()) code = NewCode();
    auto entry = std::make_unique<TdADLNode>(std::make_unique<TdADLNodeName>("items", 3, code));
    entry->AddChild(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("text", 4, ""), 0, text));
    entry->AddChild(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("description", 4, ""), 0, description));
    items->AddChild(std::move(entry));
  }
  // Does nothing when the statement is missing or is no leaf. Type 11 goes with the string list,
  // so a leaf that held another type becomes a list.
  void SetStrings(const char* name, const std::vector<std::string>& values) {
    int i = ontology_->IndexOf(name, "");
    if (i < 0) return;
    if (auto* leaf = dynamic_cast<TdADLLeaf*>(ontology_->Statement(i))) {
      leaf->SetValueType(11);
      leaf->ValueStrings() = values;
    }
  }

  TdADL* ontology_;
  std::vector<std::string> terminologies_;
  bool listed_ = false;
  int32_t counter_ = 0;
};

class TEHRArchetype : public TebInterfacedObject, public IArchetype, public ITreeItem {
 public:
  explicit TEHRArchetype(std::string id) : id_(std::move(id)) {}

  std::string GetArchetypeID() override { return id_; }
  void WriteADL(TStringBuffer& b) override {
    b.AppendLine("archetype  " + id_);
    if (!parentId_.empty()) b.AppendLine("specialize  " + parentId_);
    b.Append("concept  ");
    if (concept_) concept_->WriteADL(b);
    b.AppendLine("");
    // The section is optional, but a heading with nothing below it is not.
    if (description_ && description_->Count() > 0) {
      b.AppendLine("description");
      description_->WriteADL(b, 1, "1.2");
    }
    // Written where the ADL 1.2 grammar reads it, or the original language
    // and the translations would be lost on reading the text back.
    if (language_ && language_->Count() > 0) {
      b.AppendLine("language");
      language_->WriteADL(b, 1, "1.2");
    }
    b.AppendLine("definition");
    // Asking for the manager makes an empty ontology when there is none, so once a definition is
    // written the test for the ontology below always passes.
    if (definition_) definition_->WriteADL(b, 1, OntologyManager());
    b.AppendLine("ontology");
    if (ontology_) ontology_->WriteADL(b, 1, "1.2");
  }
  std::string AsADL() override {
    TStringBuffer b(4096, 4096);
    WriteADL(b);
    return b.CopyText();
  }
  TReferenceList* Concept() override { return concept_.get(); }
  TcADL* Definition() override { return definition_.get(); }
  TdADL* Description() override { return description_.get(); }
  TdADL* Language() override {
    if (!language_) language_ = std::make_unique<TdADL>();
    return language_.get();
  }
  TdADL* Ontology() override { return ontology_.get(); }
  IOntologyManager* OntologyManager() override {
    if (!manager_) {
      if (!ontology_) ontology_ = std::make_unique<TdADL>();
      manager_ = MakeOntologyManager(ontology_.get());
    }
    return manager_.get();
  }
  std::string ParentArchetypeID() override { return parentId_; }
  std::string ADLVersion() override { return version_; }
  // No locator, an empty answer and the locator's own EADLNotAvailableError all end in the one
  // error that names the id.
  Ref<IArchetype> LocateArchetype(const std::string& id) override {
    Ref<IArchetype> found;
    try {
      if (locator) found = locator(id);
    } catch (const EADLNotAvailableError&) {
      // Neither cached nor in the repository (a parse error goes on as it is).
    }
    if (!found)
      ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "The Archetype \"" + id + "\" could not be located");
    return found;
  }
  int32_t RefCount() override { return GetRefCount(); }
  void SetArchetypeID(const std::string& id) override { id_ = id; }
  void SetConcept(std::unique_ptr<TReferenceList> list) override { concept_ = std::move(list); }
  void SetDefinition(std::unique_ptr<TcADL> d) override { definition_ = std::move(d); }
  void SetDescription(std::unique_ptr<TdADL> s) override { description_ = std::move(s); }
  void SetLanguage(std::unique_ptr<TdADL> s) override {
    Assert(s != nullptr);
    language_ = std::move(s);
  }
  void SetOntology(std::unique_ptr<TdADL> s) override {
    // A manager works on the section it was made over.
    manager_.reset();
    ontology_ = std::move(s);
  }
  void SetParentArchetypeID(const std::string& id) override { parentId_ = id; }
  void SetADLVersion(const std::string& v) override { version_ = v; }
  ITreeItem* TreeItem() override { return this; }

  // Must agree with the cases of ChildItem, which throws for an index outside 0 to 5.
  int ChildCount() override { return 6; }
  std::string Caption(int column) override {
    if (column == 0) return "Archetype";
    if (column == 1) return id_;
    if (column == -1) return "Archetype : " + id_;
    return "";
  }
  std::string Hint() override { return ""; }
  int ImageIndex() override { return 0; }
  // The first call, whatever the index, builds the two header items and sets the captions, so the
  // description and the ontology must be set by then. The items stay owned by the archetype.
  ITreeItem* ChildItem(int index) override {
    if (headers_.empty()) {
      Assert(description_ != nullptr && ontology_ != nullptr);
      headers_.push_back(std::make_unique<TTreeItem>("Specialise", "", "Specialise Section", 1));
      headers_.push_back(std::make_unique<TTreeItem>("Concept", concept_ ? concept_->AsText() : "", "Concept Section", 1));
      description_->SetCaption("Description");
      Language()->SetCaption("Language");
      ontology_->SetCaption("Ontology");
    }
    switch (index) {
      case 0: return headers_[0].get();
      case 1: return headers_[1].get();
      case 2: return description_.get();
      case 3: return Language();
      case 4: return definition_.get();
      case 5: return ontology_.get();
      default: throw std::runtime_error("Unknown Tree Item");
    }
  }

 private:
  std::string id_;
  std::unique_ptr<TReferenceList> concept_;
  std::unique_ptr<TdADL> description_;
  std::string parentId_;
  std::unique_ptr<TcADL> definition_;
  std::unique_ptr<TdADL> ontology_, language_;
  // Declared after ontology_, so it is destroyed first and does not outlive the section it points
  // into.
  std::unique_ptr<IOntologyManager> manager_;
  std::vector<std::unique_ptr<TTreeItem>> headers_;
  std::string version_;
};

IADLTermSource* TermsOf(IArchetype* a) { return a->OntologyManager(); }

// Exists for its constructor, which registers the lookup during static initialisation, so no
// start-up call is needed.
struct TTermLookupInstaller {
  TTermLookupInstaller() { SetArchetypeTermSourceLookup(TermsOf); }
} installTermLookup;

}  // namespace

std::unique_ptr<IOntologyManager> MakeOntologyManager(TdADL* ontology) {
  return std::make_unique<TOntologyManager>(ontology);
}

Ref<IArchetype> MakeEHRArchetype(const std::string& id) { return MakeRef<TEHRArchetype>(id); }

void SetArchetypeLocator(TArchetypeLocator l) { locator = l; }

}  // namespace qv
