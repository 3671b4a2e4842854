// The object model of a parsed openEHR archetype: dADL sections (trees of
// named, optionally keyed statements), the cADL definition (a tree of
// constraint statements, each with occurrences, cardinality, codes and one
// match), reference lists and node references. Parents own their children;
// every node can present itself as a display-tree item and write itself
// back as ADL text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interfaced.h"
#include "util/string_buffer.h"

namespace qv {

class TMatch;
class IArchetype;

// Term texts for the comments the cADL writer adds (the ontology manager).
class IADLTermSource {
 public:
  virtual ~IADLTermSource() = default;
  virtual std::string TermText(const std::string& code, const std::string& language) = 0;
};

// An item of a display tree.
class ITreeItem {
 public:
  virtual ~ITreeItem() = default;
  virtual int ChildCount() = 0;
  // Column 0, 1 or -1 (both); other columns give ''.
  virtual std::string Caption(int column) = 0;
  virtual std::string ExtraText() { return ""; }
  virtual std::string Hint() = 0;
  virtual ITreeItem* ChildItem(int index) = 0;
  virtual int ImageIndex() = 0;
};

class TTreeItem : public TObject, public ITreeItem {
 public:
  TTreeItem(std::string name, std::string value, std::string hint, int image)
      : name_(std::move(name)), value_(std::move(value)), hint_(std::move(hint)), image_(image) {}
  int ChildCount() override { return 0; }
  std::string Caption(int column) override;
  std::string Hint() override { return hint_; }
  ITreeItem* ChildItem(int) override { return nullptr; }
  int ImageIndex() override { return image_; }

 private:
  std::string name_, value_, hint_;
  int image_;
};

// A terminology id and codes: "[local::at0001, at0002]".
class TReferenceList : public TObject {
 public:
  std::string Item(int index) const;
  void Add(std::string text) { items_.push_back(std::move(text)); }
  void WriteADL(TStringBuffer& buffer) const;
  int Count() const { return static_cast<int>(items_.size()); }
  // As WriteADL, without the brackets.
  std::string AsText() const;
  const std::string& TerminologyID() const { return terminologyId_; }
  void SetItem(int index, std::string text);
  void SetTerminologyID(std::string id) { terminologyId_ = std::move(id); }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
  std::string terminologyId_;
};

// Occurrences and cardinality: one value, a range or a list.
class TOccurrences : public TObject {
 public:
  explicit TOccurrences(int32_t value) : value_(value) {}
  uint8_t Flag() const { return flag_; }
  void SetFlag(uint8_t f) { flag_ = f; }
  virtual int32_t Lower() const { return value_; }
  virtual int32_t Upper() const { return 1; }
  virtual bool Matches(int32_t n) const { return n == value_; }
  // '' for 1, else the value.
  virtual std::string AsText() const;

 protected:
  uint8_t flag_ = 0;
  int32_t value_;
};

constexpr int32_t kADLOpenUpper = 2147483647;

class TRangeOccurrences : public TOccurrences {
 public:
  TRangeOccurrences(int32_t lower, int32_t upper) : TOccurrences(lower), upper_(upper) {}
  int32_t Upper() const override { return upper_; }
  bool Matches(int32_t n) const override { return value_ <= n && n <= upper_; }
  // "*" for 0..open, "1..*", "2..5".
  std::string AsText() const override;

 private:
  int32_t upper_;
};

class TListOccurences : public TOccurrences {
 public:
  // "Assertion failure" for a missing list.
  explicit TListOccurences(std::unique_ptr<std::vector<int32_t>> list);
  int32_t Lower() const override { return 0; }
  int32_t Upper() const override { return 1; }
  bool Matches(int32_t n) const override;
  std::string AsText() const override;

 private:
  std::unique_ptr<std::vector<int32_t>> list_;
};

// ---------------------------------------------------------------------------
// dADL

// The name of a dADL statement with its key: kind 0 a string list, 1 a real,
// 2 an integer list, 3 and 4 a plain key text.
class TdADLNodeName : public TObject {
 public:
  TdADLNodeName(std::string name, uint8_t kind, std::string_view keyText);
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  uint8_t Kind() const { return kind_; }
  virtual std::string KeyText() const { return keyText_; }
  void SetKeyText(std::string_view text);

 protected:
  std::string name_;
  uint8_t kind_;
  std::string keyText_;
};

class TdADLNodenameStringList : public TdADLNodeName {
 public:
  TdADLNodenameStringList(std::string name, std::vector<std::string> strings);
  std::string KeyText() const override;

 private:
  std::vector<std::string> strings_;
};

class TdADLNodeNameExtended : public TdADLNodeName {
 public:
  TdADLNodeNameExtended(std::string name, double value);
  std::string KeyText() const override;

 private:
  double value_;
};

class TdADLNodeNameIntegerList : public TdADLNodeName {
 public:
  // "Assertion failure" for a missing list.
  TdADLNodeNameIntegerList(std::string name, std::unique_ptr<std::vector<int32_t>> list);
  std::string KeyText() const override;

 private:
  std::unique_ptr<std::vector<int32_t>> list_;
};

class TdADLStatement;
// Statements keyed by their dADL key ("name:key"); lookups ignore case and
// take the first match.
using TdADLStatementList = std::vector<std::pair<std::string, std::unique_ptr<TdADLStatement>>>;

class TdADLStatement : public TObject, public ITreeItem {
 public:
  explicit TdADLStatement(std::unique_ptr<TdADLNodeName> name);
  virtual uint8_t ValueType() const = 0;
  // Nothing on a leaf.
  virtual void AddChild(std::unique_ptr<TdADLStatement> child) {}
  virtual void WriteADL(TStringBuffer& buffer, int indent, const std::string& version, int siblingPosition) = 0;
  virtual int ChildCountOf() const { return 0; }
  bool FindChild(const std::string& name, const std::string& key, TdADLStatement*& found);
  const std::string& Name() const { return name_->Name(); }
  virtual bool IsLeaf() const = 0;
  virtual TdADLStatement* Child(int index) { return nullptr; }
  std::string KeyText() const { return name_->KeyText(); }
  // "name:key".
  std::string DADLKey() const { return DADLKeyOf(Name(), KeyText()); }
  static std::string DADLKeyOf(const std::string& name, const std::string& key) { return name + ":" + key; }
  // "Do not have a reference list" unless a leaf holds one.
  virtual TReferenceList* ReferenceList();
  virtual std::string ValueText() const { return ""; }
  virtual int IndexOfChild(const std::string& name, const std::string& key) const = 0;
  int IndexOfTextChild(const std::string& text);
  virtual int IndexOfValue(const std::string& text) const = 0;
  void SetName(std::string n) { name_->SetName(std::move(n)); }
  virtual void SetValueType(uint8_t type) = 0;
  virtual void SetChild(int index, std::unique_ptr<TdADLStatement> child) {}
  void SetKeyText(std::string_view text) { name_->SetKeyText(text); }
  virtual void SetReferenceList(std::unique_ptr<TReferenceList> list) = 0;
  virtual void SetValueText(std::string text) {}
  TdADLNodeName& NodeName() { return *name_; }

  std::string Caption(int column) override;
  std::string Hint() override { return ""; }

 protected:
  void WriteHead(TStringBuffer& buffer, int indent, const std::string& version, int pos, int& level) const;
  std::unique_ptr<TdADLNodeName> name_;
};

class TdADLNode : public TdADLStatement {
 public:
  using TdADLStatement::TdADLStatement;
  uint8_t ValueType() const override { return 10; }
  void AddChild(std::unique_ptr<TdADLStatement> child) override;
  void WriteADL(TStringBuffer& buffer, int indent, const std::string& version, int siblingPosition) override;
  int ChildCountOf() const override { return static_cast<int>(children_.size()); }
  bool IsLeaf() const override { return false; }
  TdADLStatement* Child(int index) override;
  int IndexOfChild(const std::string& name, const std::string& key) const override;
  int IndexOfValue(const std::string& text) const override;
  // "Cannot be changed".
  void SetValueType(uint8_t type) override;
  void SetChild(int index, std::unique_ptr<TdADLStatement> child) override;
  // "Not supported".
  void SetReferenceList(std::unique_ptr<TReferenceList> list) override;

  int ChildCount() override { return ChildCountOf(); }
  ITreeItem* ChildItem(int index) override { return Child(index); }
  int ImageIndex() override { return 6; }

 private:
  TdADLStatementList children_;
};

class TdADLLeaf : public TdADLStatement {
 public:
  TdADLLeaf(std::unique_ptr<TdADLNodeName> name, uint8_t valueType, std::string valueText);
  uint8_t ValueType() const override { return valueType_; }
  void WriteADL(TStringBuffer& buffer, int indent, const std::string& version, int siblingPosition) override;
  bool IsLeaf() const override { return true; }
  TReferenceList* ReferenceList() override;
  // The value as written: strings of a list quoted ("..." bare), a date as
  // yyyy-mm-dd, else the stored text.
  std::string ValueText() const override;
  const std::string& StoredValueText() const { return valueText_; }
  int IndexOfChild(const std::string&, const std::string&) const override { return -1; }
  int IndexOfValue(const std::string&) const override { return -1; }
  void SetValueType(uint8_t type) override { valueType_ = type; }
  void SetReferenceList(std::unique_ptr<TReferenceList> list) override { referenceList_ = std::move(list); }
  void SetValueText(std::string text) override { valueText_ = std::move(text); }
  std::vector<std::string>& ValueStrings();

  int ChildCount() override { return 0; }
  std::string Caption(int column) override;
  ITreeItem* ChildItem(int) override { return nullptr; }
  int ImageIndex() override { return 2; }

 private:
  uint8_t valueType_;
  std::string valueText_;
  std::unique_ptr<TReferenceList> referenceList_;
  std::unique_ptr<std::vector<std::string>> valueStrings_;
};

// A dADL section: description, language, ontology, or a quantity's body.
class TdADL : public TObject, public ITreeItem {
 public:
  void AddStatement(std::unique_ptr<TdADLStatement> statement);
  void WriteADL(TStringBuffer& buffer, int indent, const std::string& version);
  int Count() const { return static_cast<int>(statements_.size()); }
  bool FindStatement(const std::string& name, const std::string& key, TdADLStatement*& found);
  TdADLStatement* Statement(int index);
  int IndexOf(const std::string& name, const std::string& key) const;
  void SetStatement(int index, std::unique_ptr<TdADLStatement> statement);
  void SetCaption(std::string c) { caption_ = std::move(c); }

  int ChildCount() override { return Count(); }
  std::string Caption(int column) override { return column == 0 || column == -1 ? caption_ : ""; }
  std::string Hint() override { return ""; }
  ITreeItem* ChildItem(int index) override { return Statement(index); }
  int ImageIndex() override { return 5; }

 private:
  std::string caption_;
  TdADLStatementList statements_;
};

// ---------------------------------------------------------------------------
// cADL

// Node kinds: 0 object, 1 use_node, 2 use_archetype, 3 allow_archetype,
// 4 include, 5 exclude.
struct TcADLNodeName {
  std::string typeName;
  uint8_t nodeKind = 0;
  std::string nodeId;  // or the path
  // "ELEMENT[at0001]", "use_node T path", ...; "New Node type" otherwise.
  std::string Text() const;
};

class TcADLNodeReference : public TObject {
 public:
  const TcADLNodeName& Segment(int index) const;
  void AddSegment(std::string typeName, std::string nodeId);
  int Count() const { return static_cast<int>(segments_.size()); }
  // "ELEMENT[at0001]/" per segment.
  std::string PathText() const;

 private:
  std::vector<TcADLNodeName> segments_;
};

class TcADLStatement;
using TcADLStatementList = std::vector<std::pair<std::string, std::unique_ptr<TcADLStatement>>>;

class TcADLStatement : public TObject, public ITreeItem {
 public:
  TcADLStatement(IArchetype* archetype, TcADLNodeName name);
  ~TcADLStatement() override;
  TcADLStatement* Child(int index);
  // "Trying to add nil cADL statement" for nothing.
  void AddChild(std::unique_ptr<TcADLStatement> child);
  int ChildCountOf() const { return static_cast<int>(children_.size()); }
  // "Assertion failure" when already set.
  void SetCardinality(std::unique_ptr<TOccurrences> o);
  void SetOccurrences(std::unique_ptr<TOccurrences> o);
  void SetMatch(std::unique_ptr<TMatch> m);
  void SetReferenceList(std::unique_ptr<TReferenceList> list);
  IArchetype* Archetype() const { return archetype_; }
  void WriteADL(TStringBuffer& buffer, int indent, IADLTermSource* terms);
  TcADLStatement* FindChild(const std::string& key);
  TOccurrences* Cardinality() const { return cardinality_.get(); }
  const std::string& StatementText() const { return statementText_; }
  uint8_t CardinalityFlags() const { return cardinalityFlags_; }
  TMatch* Match() const { return match_.get(); }
  const std::string& TypeName() const { return name_.typeName; }
  // Its own node id, or the one code of its reference list.
  std::string NodeId() const;
  uint8_t NodeKind() const { return name_.nodeKind; }
  TOccurrences* Occurrences() const { return occurrences_.get(); }
  // Created empty when absent.
  TReferenceList* ReferenceList();
  int IndexOfType(const std::string& typeName) const;
  // The use-node path for kind 1, the archetype reference for kind 2.
  std::string ReferencePath() const;
  void SetStatementText(std::string t) { statementText_ = std::move(t); }
  void SetCardinalityFlags(uint8_t f) { cardinalityFlags_ = f; }
  void SetTypeName(std::string t) { name_.typeName = std::move(t); }
  const TcADLNodeName& NodeName() const { return name_; }
  // The key a parent files it under: node id, or type name without one.
  std::string Key() const;
  // Occurrences 1, cardinality 1, an object match and an empty list where
  // they are missing.
  void ApplyDefaults();

  int ChildCount() override;
  std::string Caption(int column) override;
  std::string Hint() override;
  ITreeItem* ChildItem(int index) override;
  int ImageIndex() override { return ChildCount() > 0 ? 6 : 2; }

 private:
  std::string OccurrenceParts(const char* word) const;
  std::string UseNodeType() const;
  std::string Comment();
  IArchetype* archetype_;
  TcADLStatementList children_;
  TcADLNodeName name_;
  std::unique_ptr<TOccurrences> occurrences_, cardinality_;
  std::string statementText_;
  uint8_t cardinalityFlags_ = 0;
  std::unique_ptr<TReferenceList> referenceList_;
  std::unique_ptr<TMatch> match_;
};

class TcADL : public TObject, public ITreeItem {
 public:
  void AddStatement(std::unique_ptr<TcADLStatement> statement);
  void WriteADL(TStringBuffer& buffer, int indent, IADLTermSource* terms);
  int Count() const { return static_cast<int>(statements_.size()); }
  TcADLStatement* Statement(int index);
  TcADLStatement* FindByPath(const std::string& path);

  int ChildCount() override { return Count(); }
  std::string Caption(int column) override { return column == 0 || column == -1 ? "Definition" : ""; }
  std::string Hint() override { return ""; }
  ITreeItem* ChildItem(int index) override { return Statement(index); }
  int ImageIndex() override { return 6; }

 private:
  TcADLStatementList statements_;
};

// The term source a statement's archetype offers (its ontology manager), or
// none; installed by the parsed archetype.
void SetArchetypeTermSourceLookup(IADLTermSource* (*lookup)(IArchetype*));
IADLTermSource* ArchetypeTermSource(IArchetype* archetype);

}  // namespace qv
