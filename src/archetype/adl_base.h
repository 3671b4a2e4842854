// The base of every node of the archetype model and the tree protocol that
// the editor's tree and inspector walk: children by index, what may be
// deleted, cut, moved or created, and a display text.
//
// Nodes are plain objects owned by their parent (an archetype owns its
// parts, a group its items). Each node knows the collection it was made for
// through a weak reference, so that dropping the last outside reference to
// a collection frees the collection and every node in it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"
#include "platform/published.h"

namespace qv {

class IArchetypeCollection;
class TArchetype;
class TArchetypeXMLIn;
class TArchetypeXMLOut;
class TStringBuffer;
class TXMLNode;

// The kinds of value constraint (values 0 to 29, stored by name).
enum class TcADLMatchType : uint8_t {
  mtIntegerRange,
  mtIntegerList,
  mtExtendedrange,
  mtExtendedList,
  mtAny,
  mtBoolean,
  mtCharacter,
  mtDuration,
  mtNumericalComparator,
  mtRegex,
  mtDate,
  mtDateTime,
  mtStringlist,
  mtOrdinalChoice,
  mtReferenceSection,
  mtUseNode,
  mtObject,
  mtArchetype,
  mtdADL,
  mtQuantity,
  mtAllowArchetype,
  mtInclude,
  mtExclude,
  mtCount,
  mtURI,
  mtRatio,
  mtMultimedia,
  mtIntervalCount,
  mtString,
  mtOrdinalDay,
};

// "mtIntegerRange" ... "mtOrdinalDay", in enumeration order.
const std::vector<std::string>& ADLMatchTypeNames();
std::string ADLMatchTypeName(TcADLMatchType kind);
// The kind of that name, ignoring case; false when there is none.
bool ADLMatchTypeFromName(std::string_view name, TcADLMatchType& kind);

class TADLBase : public TObject, public IPublished {
 public:
  // The collection may be null (nodes made outside any collection); the
  // archetype is the owning archetype, null for an archetype itself.
  TADLBase(IArchetypeCollection* collection, TArchetype* archetype);
  ~TADLBase() override;
  TADLBase(const TADLBase&) = delete;
  TADLBase& operator=(const TADLBase&) = delete;

  virtual TArchetype* GetArchetype() const { return archetype_; }
  virtual bool CanDeleteChild() const { return false; }
  virtual bool CanCreateChild() const { return false; }
  virtual bool CanCutChild() const { return false; }
  virtual bool CanMoveChild() const { return false; }
  virtual TADLBase* GetChild(int index) { return nullptr; }
  // Reads the node from its own element of the archetype XML: LoadXML on
  // that element's subtree.
  virtual void LoadFromXML(TXMLNode& element);
  // Reads the node from its own element.
  virtual void LoadXML(const TArchetypeXMLIn& element) {}
  // Appends the node's element (or, for a rule, its content) to the parent:
  // what SaveXML writes, as a tree.
  virtual void SaveToXML(TXMLNode& parent);
  // Writes the node's element (or, for a rule, its content) below the open
  // element of out.
  virtual void SaveXML(TArchetypeXMLOut& out) {}
  virtual TADLBase* CreateChild() { return nullptr; }
  TArchetype* GetRootArchetype() const { return GetArchetype(); }
  virtual int GetChildCount() { return 0; }
  virtual void DeleteChild(int index) {}
  // The class name without its first letter ("ADLBase", "Constraint").
  virtual std::string GetDisplayText();
  // Removes the child without freeing it; the caller owns it.
  virtual std::unique_ptr<TADLBase> ExtractChild(int index) { return nullptr; }
  virtual void ExchangeChildren(int i, int j) {}

  // The collection while it lives, else empty.
  Ref<IArchetypeCollection> GetCollection() const;
  // The collection as given at creation, for nodes made alongside this one.
  IArchetypeCollection* CollectionPtr() const;

  // The trimmed text of an element, empty for none.
  static std::string NodeText(TXMLNode* element);
  // The element's text as an integer; the default for none or for text
  // that is not an integer.
  static int NodeInteger(TXMLNode* element, int defaultValue);
  static std::string NodeText(const TArchetypeXMLIn* element);
  static int NodeInteger(const TArchetypeXMLIn* element, int defaultValue);

  // n tab characters.
  static void AppendTabs(TStringBuffer& buffer, int n);

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 protected:
  // "Invalid ChildIndex".
  [[noreturn]] void InvalidChildIndex() const;

 private:
  WeakRef<IArchetypeCollection> collection_;
  TArchetype* archetype_;
};

// A node holding one text, shown as that text (the identifiers under the
// uses list).
class TADLStringHolder : public TADLBase {
 public:
  TADLStringHolder(IArchetypeCollection* collection, TArchetype* archetype, std::string text = {})
      : TADLBase(collection, archetype), text_(std::move(text)) {}
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  std::string GetDisplayText() override { return text_; }

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  std::string text_;
};

}  // namespace qv
