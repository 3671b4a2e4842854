// Medical logic modules: GELLO wrapped in the slot layout of the Arden
// Syntax (grammars/ardenwrapper.grammar). The wrapper parser reads MLM text
// into modules of named slots; a module gives the GELLO of its data, logic
// and action slots as one text with a marker line before each part, takes
// such a text back, and writes itself out again as MLM text.
//
//   Ref<IArdenWrapperParser> p = NewArdenWrapperParser();
//   p->Parse(FileToString("check.mlm"));
//   Ref<IMLMList> modules = p->GetArdenYacc()->GetModules();
//   std::string gello = modules->GetFirstAdded()->GetGelloText();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parser/parser_base.h"
#include "util/string_buffer.h"

namespace qv {

// Token numbers of the wrapper grammar.
enum : int32_t {
  kAWComment = 51,
  kAWWhitespace,
  kAWID,
  kAWInteger,
  kAWReal,
  kAWString1,
  kAWString2,
  kAWPunctuation,
  kAWSlotEnd,
  kAWColon,
  kAWEnd,
  kAWMaintenance,
  kAWLibrary,
  kAWKnowledge,
  kAWType,
  kAWData,
  kAWPriority,
  kAWEvoke,
  kAWLogic,
  kAWAction,
  kAWUrgency,
  kAWStrConstant,
};

// The name of a wrapper token ("eof", "%error", "Token Not Found" besides).
std::string ArdenWrapperTokenName(int32_t token);

// A slot's value: the text between the slot's colon and its ";;" as written.
struct TSlot {
  explicit TSlot(std::string text) : FText(std::move(text)) {}
  std::string FText;
};

// The knowledge slots that hold GELLO and the marker line of each.
inline constexpr const char* kMLMDataKey = "KNOWLEDGE:DATA";
inline constexpr const char* kMLMLogicKey = "KNOWLEDGE:LOGIC";
inline constexpr const char* kMLMActionKey = "KNOWLEDGE:ACTION";
inline constexpr const char* kMLMDataMarker = "/*DATA-SLOT*/";
inline constexpr const char* kMLMLogicMarker = "/*LOGIC-SLOT*/";
inline constexpr const char* kMLMActionMarker = "/*ACTION-SLOT*/";

// One module: slots in the order they were added, under keys of section
// prefix and upper-cased slot name ("MAINTENANCE:TITLE"). Keys compare
// without regard to case.
class TMLM {
 public:
  // The section prefix in effect while the module is read ("KNOWLEDGE:").
  std::string FSection;

  // Appends a slot under FSection + the upper-cased name.
  void AddSlot(const std::string& name, const std::string& text);
  // Replaces the first slot of that key, or appends one.
  void SetSlot(const std::string& key, const std::string& text);
  // The slot's text; empty when there is none.
  std::string GetSlot(const std::string& key) const;
  bool HasSlot(const std::string& key) const;
  int32_t SlotCount() const { return static_cast<int32_t>(FSlots.size()); }
  const std::string& SlotKey(int32_t index) const { return FSlots.at(static_cast<size_t>(index)).first; }

  // The MLM text: a section line where the section changes, "  NAME:text;;"
  // per slot and "END:", every line ending in CR LF.
  std::string GetText() const;
  // Each marker line, followed by its slot's text as a line when the slot is there.
  std::string GetGelloText() const;
  // Splits the text at the marker lines into the slots; without any marker
  // the whole text is the logic. A part whose marker is absent stays as it was.
  void SetGelloText(const std::string& text);

 private:
  const TSlot* Find(const std::string& key) const;
  std::vector<std::pair<std::string, std::unique_ptr<TSlot>>> FSlots;
};

class IMLMList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2971CE3A-37C0-48B9-928F-375761216BFA}"};
  virtual int32_t Count() = 0;
  // Enters the current module under the upper-cased name and clears the
  // current one; a name already there raises "String list does not allow duplicates".
  virtual void Add(const std::string& name) = 0;
  virtual void Clear() = 0;
  // The MLM text of every module in list order.
  virtual std::string GetText() = 0;
  // The module being read or created (made when there is none).
  virtual TMLM* GetCurrent() = 0;
  // The module at a 0-based index in name order.
  virtual TMLM* GetMLM(int32_t index) = 0;
  virtual void NewCurrent() = 0;
  // The module entered first (the first of a text read); null when empty.
  virtual TMLM* GetFirstAdded() = 0;
};

class TMLMList : public TebInterfacedObject, public IMLMList {
 public:
  int32_t Count() override { return static_cast<int32_t>(FModules.size()); }
  void Add(const std::string& name) override;
  void Clear() override;
  std::string GetText() override;
  TMLM* GetCurrent() override;
  TMLM* GetMLM(int32_t index) override;
  void NewCurrent() override { FCurrent = std::make_unique<TMLM>(); }
  TMLM* GetFirstAdded() override { return FFirst; }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TMLM>>> FModules;  // sorted by name
  std::unique_ptr<TMLM> FCurrent;
  TMLM* FFirst = nullptr;
};

class ArdenWrapperLexClass : public SSLex {
 public:
  using SSLex::SSLex;
  std::string TokenName(int32_t token) override { return ArdenWrapperTokenName(token); }
};

class TAWStackElement : public SSYaccStackElement {};

// The parser object: collects the modules of a text. Every parse starts a
// new module list.
class SSYaccAW : public SSYacc {
 public:
  void Reset() override;
  SSYaccStackElementRef CreateStackElement() override;
  Ref<IMLMList> GetModules() const { return FModules; }

 protected:
  Ref<IMLMList> FModules;
  std::string FModuleName;
  std::unique_ptr<TStringBuffer> FBuffer;
  int32_t FModulesRead = 0;
};

class ArdenWrapperYaccClass : public SSYaccAW {
 public:
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override;
};

class IArdenWrapperParser : public virtual IParser {
 public:
  static constexpr TGUID IID{"{BBD43375-9BEE-4E34-9CA5-8079CBF0B76F}"};
  virtual SSYaccAW* GetArdenYacc() = 0;
};

class TArdenWrapperParser : public TParserBase, public IArdenWrapperParser {
 public:
  TArdenWrapperParser();
  // 4 for the comment token, 0 for the others.
  int32_t GetTokenKind(int32_t token) override { return token == kAWComment ? 4 : 0; }
  SSYaccAW* GetArdenYacc() override;
};

Ref<IArdenWrapperParser> NewArdenWrapperParser();

// Reads MLM text into its modules; text the grammar refuses raises the
// parser engine's error.
Ref<IMLMList> ReadMLMText(const std::string& text);

}  // namespace qv
