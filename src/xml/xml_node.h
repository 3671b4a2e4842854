// The light XML document model: an owning tree of elements, text and comment
// nodes with ordered attributes. Attribute values and text are kept in their
// escaped form, as they stand in the file, and decoded on access; the text
// is UTF-8 and its bytes are kept as they are.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_time.h"
#include "xml/xml_arena.h"
#include "xml/xml_writer.h"

namespace qv {

class TXMLDoc;
class TXMLNode;
class TXMLStore;
class xmlliteYaccClass;

class TXMLObj : public TObject {
 public:
  virtual void WriteTo(TXMLWriter& Writer) = 0;
  virtual std::string GetXML();
  // The option is handed to the writer; it does not change the text.
  virtual std::string GetXMLFmt(int32_t Option);
};

class TXMLAttribute : public TXMLObj {
 public:
  // Value is the stored (escaped) form.
  TXMLAttribute(std::string AName, std::string AValue) : Name(std::move(AName)), Value(std::move(AValue)) {}
  // From the open arena while a tree is loaded (xml_arena.h).
  static void* operator new(size_t Size) { return TXMLArena::Allocate(Size); }
  static void operator delete(void* Block, size_t Size) noexcept { TXMLArena::Free(Block, Size); }
  void WriteTo(TXMLWriter& Writer) override;
  void SetDocument(TXMLDoc* ADoc) { Document = ADoc; }
  // The decoded value.
  std::string GetValue() const;
  // Stores the escaped value.
  void SetValue(std::string_view AValue);

  TXMLDoc* Document = nullptr;
  std::string Name;
  std::string Value;
};

class TXMLAttributeList : public TXMLObj {
 public:
  void WriteTo(TXMLWriter& Writer) override;
  TXMLAttribute* Add(std::unique_ptr<TXMLAttribute> Attribute);
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  void Delete(int32_t Index);
  // Deletes the first attribute of that name.
  void Remove(std::string_view Name);
  TXMLAttribute* Find(std::string_view Name) const;
  TXMLAttribute* Item(int32_t Index) const;
  // The decoded value, or empty.
  std::string GetValue(std::string_view Name) const;
  bool Has(std::string_view Name) const { return Find(Name) != nullptr; }
  // Replaces the value of the first attribute of that name, or appends one.
  void SetValue(std::string_view Name, std::string_view Value);

 private:
  friend class TXMLNode;  // takes over a list's members
  friend class xmlliteYaccClass;  // builds the lists in place
  using TItems = std::vector<std::unique_ptr<TXMLAttribute>, TXMLArenaAllocator<std::unique_ptr<TXMLAttribute>>>;
  TItems Items;
};

class TXMLTextNode;

// Every child in document order (Nodes) and, not owned, the members whose
// class is exactly TXMLNode (Elements).
class TXMLNodeList : public TXMLObj {
 public:
  void WriteTo(TXMLWriter& Writer) override;
  // Assertion "Adding nil node" for a null node.
  TXMLNode* Add(std::unique_ptr<TXMLNode> Node);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(Nodes.size()); }
  TXMLNode* GetNode(int32_t Index) const;
  TXMLNode* GetItem(int32_t Index) const;
  int32_t ElementCount() const { return static_cast<int32_t>(Elements.size()); }
  int32_t IndexOf(const TXMLNode* Node) const;
  void Insert(int32_t Index, std::unique_ptr<TXMLNode> Node);
  // Replaces the member of Nodes at Index; Elements is not rebuilt.
  void SetNode(int32_t Index, std::unique_ptr<TXMLNode> Node);
  // Removes the member at Index and hands it over.
  std::unique_ptr<TXMLNode> Extract(int32_t Index);
  // Moves every member to the end of Into, leaving the list empty.
  void ExtractAll(std::vector<std::unique_ptr<TXMLNode>>& Into);
  // The last text node (not a comment), or null.
  TXMLTextNode* FindTextNode() const;
  // The same, appending a new one when there is none.
  TXMLTextNode* TextNode();
  bool HasContent() const;
  const std::vector<TXMLNode*>& ElementList() const { return Elements; }

 private:
  friend class TXMLNode;  // its writer walks Nodes
  friend class xmlliteYaccClass;
  void Rebuild();
  std::vector<std::unique_ptr<TXMLNode>, TXMLArenaAllocator<std::unique_ptr<TXMLNode>>> Nodes;
  std::vector<TXMLNode*> Elements;
};

using TXMLNodes = std::vector<TXMLNode*>;

class TXMLNode : public TXMLObj {
 public:
  // With a non-empty Text, a text child holding it unchanged.
  explicit TXMLNode(std::string AName = "", std::string_view Text = "");
  // Takes the lists as they are; a null one is made empty.
  TXMLNode(std::string AName, std::unique_ptr<TXMLAttributeList> Attributes, std::unique_ptr<TXMLNodeList> Children);
  // Frees the subtree without recursion: a hostile file can nest far deeper
  // than the stack holds frames. Writing, cloning and the searches below
  // walk the tree the same way.
  ~TXMLNode() override;
  // From the open arena while a tree is loaded (xml_arena.h).
  static void* operator new(size_t Size) { return TXMLArena::Allocate(Size); }
  static void operator delete(void* Block, size_t Size) noexcept { TXMLArena::Free(Block, Size); }

  void WriteTo(TXMLWriter& Writer) override;

  // Typed values: an element reads and writes its last text child; reads
  // without one raise "No value present" (AsString, AsWideString, GetText
  // and AsBinary answer empty), writes create it.
  virtual std::string AsBinary();
  virtual int32_t ElementCount();
  virtual bool AsBoolean();
  virtual TDateTime AsDateTime();
  virtual double AsFloat();
  virtual int64_t AsInt64();
  virtual int32_t AsInteger();
  virtual std::string AsString();
  // Text is UTF-8 either way: the same as AsString.
  virtual std::string AsWideString();
  virtual std::string GetText();
  virtual void SetBinary(std::string_view Bytes);
  virtual void SetName(std::string_view AName);
  virtual void SetBoolean(bool B);
  virtual void SetDateTime(TDateTime T);
  virtual void SetFloat(double X);
  virtual void SetInt64(int64_t N);
  virtual void SetInteger(int32_t N);
  virtual void SetString(std::string_view S);
  // The same as SetString: escaped once.
  virtual void SetWideString(std::string_view S);
  virtual void SetText(std::string_view S);

  const std::string& Name() const { return NameValue; }
  TXMLDoc* Document() const { return DocumentValue; }
  void SetDocument(TXMLDoc* Doc) { DocumentValue = Doc; }
  // Null on text and comment nodes.
  TXMLAttributeList* Attributes() const {
    Ready();
    return AttributeList;
  }
  TXMLNodeList* Children() const {
    Ready();
    return ChildList;
  }

  TXMLNode* AppendNode(std::unique_ptr<TXMLNode> Node);
  TXMLNode* AddChild(std::string_view AName);
  TXMLNode* ForceChild(std::string_view AName);
  void AddText(std::string_view Text);
  void AddAttribute(std::string_view AName, std::string_view Value);
  void AddRawAttribute(std::string_view AName, std::string_view Value);
  void AddIntegerAttribute(std::string_view AName, int32_t N);
  void SetAttribute(std::string_view AName, std::string_view Value);
  std::string GetAttribute(std::string_view AName) const;
  bool HasAttribute(std::string_view AName) const;
  int32_t AttributeCount() const;
  void SetAttributes(std::unique_ptr<TXMLAttributeList> List);

  TXMLNode* FindChild(std::string_view AName) const;
  TXMLNode* FindDescendant(std::string_view AName) const;
  TXMLNode* FindChildByAttribute(std::string_view ElementName, std::string_view AttrName,
                                 std::string_view Value) const;
  bool FindByID(std::string_view Id, TXMLNode*& Node);
  void GetElementsByName(std::string_view AName, TXMLNodes& List, bool Recursive) const;
  void GetElementsWithAttribute(std::string_view AttrName, TXMLNodes& List, bool Recursive) const;

  int32_t NodeCount() const;
  int32_t IndexOfNode(const TXMLNode* Node) const;
  std::unique_ptr<TXMLNode> ExtractNode(int32_t Index);
  void SetChildren(std::unique_ptr<TXMLNodeList> List);

  std::unique_ptr<TXMLNode> Clone(bool Deep);
  std::string GetInnerXML();
  // Replaces the children by the nodes of an XML fragment; only on plain
  // elements (assertion "Only available on Non DOM Nodes").
  void SetInnerXML(std::string_view Xml);

  int32_t GetIntegerDef(int32_t Default);
  double GetFloatDef(double Default);
  TDateTime GetDateTimeDef(TDateTime Default);

 protected:
  struct TNoLists {};
  TXMLNode(TNoLists, std::string AName) : NameValue(std::move(AName)) {}

 private:
  friend class xmlliteYaccClass;
  // The value child: an element's last text child (null when there is none,
  // or a new one with Create), a text node itself.
  virtual TXMLTextNode* ValueNode(bool Create);
  TXMLTextNode* RequireValue();
  template <typename F>
  static bool WalkElements(const TXMLNode& Top, F&& Visit);
  TXMLNodeList& Kids() const;
  template <typename TOut>
  void WriteTree(TXMLWriter& Writer, TOut Out);
  // A loaded element makes its attributes and children from the load's
  // store when they are first asked for (xml_store.h); every path to them
  // passes here.
  void Ready() const {
    if (Stored.load(std::memory_order_acquire)) [[unlikely]]
      Expand();
  }
  [[gnu::noinline]] void Expand() const;
  // The store while the node is not filled, with a count taken; else null.
  TXMLStore* HoldStore() const;
  // The node of record Index, still to be filled when it has attributes or
  // children.
  static std::unique_ptr<TXMLNode> FromStore(TXMLStore& Store, size_t Index);

  // An element's lists live inside it: two heap blocks fewer per element
  // to make and free. The pointers are null on text and comment nodes.
  TXMLAttributeList OwnAttributes;
  TXMLNodeList OwnChildren;
  TXMLAttributeList* AttributeList = nullptr;
  TXMLDoc* DocumentValue = nullptr;
  std::string NameValue;
  TXMLNodeList* ChildList = nullptr;
  // Set while the attributes and children are still in the store (a count
  // of the store is held), with the node's record.
  mutable std::atomic<TXMLStore*> Stored{nullptr};
  size_t StoredIndex = 0;
};

// Text between tags, stored escaped; named "#text", no attributes or children.
class TXMLTextNode : public TXMLNode {
 public:
  explicit TXMLTextNode(std::string_view AText = "") : TXMLTextNode("#text", AText) {}
  void WriteTo(TXMLWriter& Writer) override { Writer.WriteString(Text); }
  void SetName(std::string_view) override;
  virtual bool IsComment() const { return false; }

  std::string Text;

 protected:
  TXMLTextNode(std::string AName, std::string_view AText) : TXMLNode(TNoLists{}, std::move(AName)), Text(AText) {}

 private:
  TXMLTextNode* ValueNode(bool) override { return this; }
};

// A comment: a text node named "#comment" whose typed reads raise "Not Supported".
class TXMLCommentNode : public TXMLTextNode {
 public:
  explicit TXMLCommentNode(std::string_view AText = "") : TXMLTextNode("#comment", AText) {}
  void WriteTo(TXMLWriter& Writer) override;
  void SetName(std::string_view) override;
  bool IsComment() const override { return true; }
  bool AsBoolean() override;
  TDateTime AsDateTime() override;
  double AsFloat() override;
  int64_t AsInt64() override;
  int32_t AsInteger() override;
};

}  // namespace qv
