/*
 * Puts DOM interfaces over a TXMLDoc tree by making small wrapper objects on demand. A tree node
 * is meant to belong either to its parent's list or, while outside the tree, to the one wrapper
 * whose owns_ is set; the editing methods move that ownership along with the node. They check the
 * new child first, then detach it, then look up the target index again, since detaching can shift
 * it. Wrappers other than the document hold a reference to the DOM, which in turn owns the
 * document object. Attributes are handed out as copies, and namespaces are looked up among the
 * root's attributes.
 */
#include "xml/dom_lite.h"

#include <algorithm>
#include <vector>

#include "platform/sys_exceptions.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

class TebNode;

// Only the first colon splits the name: "a:b" gives "b", and a name without a colon comes back
// whole.
std::string LocalPart(const std::string& name) {
  const size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// A name without a colon comes back whole, not empty, so a caller that must recognise an
// unprefixed name looks for the colon itself, as TebNode::GetnamespaceURI does.
std::string PrefixPart(const std::string& name) {
  const size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(0, colon);
}

// The node kind is read from the run-time class. Code that tells the kinds apart asks IsComment
// first, because comment nodes are read through TXMLTextNode as well and would also pass IsText.
bool IsText(const TXMLNode* n) { return dynamic_cast<const TXMLTextNode*>(n) != nullptr; }
bool IsComment(const TXMLNode* n) { return dynamic_cast<const TXMLCommentNode*>(n) != nullptr; }

// The byte offset of character number index (from 0), at most the end.
size_t ByteOffset(std::string_view s, int64_t index) {
  size_t at = 0;
  // A negative index takes no step and gives 0. In "aéb" index 2 passes the one byte of a and the
  // two of é, giving 3.
  for (int64_t k = 0; k < index && at < s.size(); ++k) at += CharLengthAt(s, at);
  return std::min(at, s.size());
}

// Declared ahead because the attribute and list classes wrap nodes before the node classes are
// defined. A null parent is looked up when first needed; owns makes the wrapper free the node.
Ref<IebNode> Wrap(IebDOM* dom, TXMLNode* node, TXMLNode* parent, bool owns = false);

[[noreturn]] void RaiseListIndex(int32_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}
TebNode* Impl(const Ref<IebNode>& node);

// ---- attributes

class TebAttrNode : public TebInterfacedObject, public IebAttr {
 public:
  // Name and value are copies, so SetValue, Setprefix and normalize change this object only;
  // setAttributeNode or setNamedItem carries them to an element. The element is borrowed, and null
  // for an attribute that belongs to none.
  TebAttrNode(IebDOM* dom, std::string name, std::string value, TXMLNode* element)
      : dom_(dom), name_(std::move(name)), value_(std::move(value)), element_(element) {}

  std::string GetnodeName() override { return name_; }
  Ref<IebNode> appendChild(const Ref<IebNode>&) override {
    throw EDOMException("Cannot append child to Attribute", EDOMException::INVALID_MODIFICATION_ERR);
  }
  Ref<IebNode> cloneNode(bool) override { return Ref<IebNode>(MakeRef<TebAttrNode>(dom_.get(), name_, value_, nullptr)); }
  Ref<IebNamedNodeMap> Getattributes() override {
    throw EDOMException("attributes cannot have attributes", EDOMException::INVALID_ACCESS_ERR);
  }
  Ref<IebNodeList> GetchildNodes() override { return nullptr; }
  Ref<IebNode> GetfirstChild() override { return nullptr; }
  TXMLNode* GetXMLNode() override { return nullptr; }
  Ref<IebNode> GetlastChild() override { return nullptr; }
  std::string GetlocalName() override { return name_; }
  std::string GetnamespaceURI() override { return {}; }
  Ref<IebNode> GetnextSibling() override { return nullptr; }
  int32_t GetnodeType() override { return ATTRIBUTE_NODE; }
  std::string GetnodeValue() override { return value_; }
  Ref<IebDocument> GetownerDocument() override { return dom_->GetDocument(); }
  bool GetOwnsNode() override { return false; }
  Ref<IebNode> GetparentNode() override { return element_ ? Wrap(dom_.get(), element_, nullptr) : nullptr; }
  std::string Getprefix() override { return PrefixPart(name_); }
  Ref<IebNode> GetpreviousSibling() override { return nullptr; }
  bool hasAttributes() override { return false; }
  bool hasChildNodes() override { return false; }
  Ref<IebNode> insertBefore(const Ref<IebNode>&, const Ref<IebNode>&) override { NotOnAttribute(); }
  bool isSupported(std::string_view, std::string_view) override { return false; }
  void normalize() override { name_ = AsciiLower(name_); }
  Ref<IebNode> removeChild(const Ref<IebNode>&) override { NotOnAttribute(); }
  Ref<IebNode> replaceChild(const Ref<IebNode>&, const Ref<IebNode>&) override { NotOnAttribute(); }
  void SetOwnsNode(bool) override {}
  void Setprefix(std::string_view prefix) override {
    // The old prefix is replaced, not stacked: "a:id" with prefix "b" becomes "b:id".
    if (prefix != PrefixPart(name_)) name_ = std::string(prefix) + ":" + LocalPart(name_);
  }

  std::string Getname() override { return name_; }
  Ref<IebElement> GetownerElement() override {
    return element_ ? As<IebElement>(Wrap(dom_.get(), element_, nullptr)) : nullptr;
  }
  bool Getspecified() override { return !name_.empty(); }
  std::string GetValue() override { return value_; }
  void SetValue(std::string_view value) override { value_ = value; }

 private:
  // Touches the bytes A to Z only, whatever the locale, so the bytes of multi-byte UTF-8
  // characters pass through unchanged.
  static std::string AsciiLower(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
  }
  [[noreturn]] static void NotOnAttribute() {
    throw EDOMException("Not possible on attribute Node", EDOMException::INVALID_MODIFICATION_ERR);
  }

  Ref<IebDOM> dom_;
  std::string name_;
  std::string value_;
  TXMLNode* element_;
};

// Makes no test for presence: hasAttribute is what tells whether the element has the name.
Ref<IebAttr> AttrCopy(IebDOM* dom, TXMLNode* element, std::string_view name) {
  return MakeRef<TebAttrNode>(dom, std::string(name), element->GetAttribute(name), element);
}

// Reads and writes the element on each call, so the map follows later attribute changes, while the
// nodes it hands out are copies. dom_ keeps the DOM alive, but element_ is borrowed: a node
// outside the tree must be kept by its own wrapper for as long as the map is used.
class TebNamedNodeMap : public TebInterfacedObject, public IebNamedNodeMap {
 public:
  TebNamedNodeMap(IebDOM* dom, TXMLNode* element) : dom_(dom), element_(element) {}
  Ref<IebNode> getNamedItem(std::string_view name) override { return AttrCopy(dom_.get(), element_, name); }
  int32_t length() override { return element_->AttributeCount(); }
  Ref<IebNode> getNamedItemNS(std::string_view uri, std::string_view localName) override {
    return getNamedItem(dom_->GetNamespacePrefix(uri) + ":" + std::string(localName));
  }
  Ref<IebNode> item(int32_t index) override {
    // A text or comment node has no attribute list: nothing to index.
    if (!element_->Attributes()) RaiseListIndex(index);
    TXMLAttribute* a = element_->Attributes()->Item(index);
    return Ref<IebNode>(MakeRef<TebAttrNode>(dom_.get(), a->Name, a->GetValue(), element_));
  }
  Ref<IebNode> removeNamedItem(const Ref<IebNode>& node) override { return Remove(node->GetnodeName()); }
  Ref<IebNode> removeNamedItemNS(std::string_view uri, std::string_view localName) override {
    return Remove(dom_->GetNamespacePrefix(uri) + ":" + std::string(localName));
  }
  Ref<IebNode> setNamedItem(const Ref<IebNode>& node) override {
    // Only name and value go into the element. The node passed in stays unattached, and the result
    // is null whether or not an earlier value was replaced.
    element_->SetAttribute(node->GetnodeName(), node->GetnodeValue());
    return nullptr;
  }
  Ref<IebNode> setNamedItemNS(const Ref<IebNode>& node) override { return setNamedItem(node); }

 private:
  Ref<IebNode> Remove(const std::string& name) {
    // Testing first gives null for a missing name and ensures there is an attribute list to remove
    // from. The value is copied out before the attribute goes, and the copy belongs to no element.
    if (!element_->HasAttribute(name)) return nullptr;
    Ref<IebNode> copy = MakeRef<TebAttrNode>(dom_.get(), name, element_->GetAttribute(name), nullptr);
    element_->Attributes()->Remove(name);
    return copy;
  }

  Ref<IebDOM> dom_;
  TXMLNode* element_;
};

// ---- node lists

class TebNodeList : public TebInterfacedObject, public IebNodeList {
 public:
  // Keeps the parent and not its children, so length and item follow later changes. A loop that
  // removes children while counting upwards skips some: once item 0 is gone, the former item 1
  // answers to index 0.
  TebNodeList(IebDOM* dom, TXMLNode* parent) : dom_(dom), parent_(parent) {}
  Ref<IebNode> item(int32_t index) override {
    // A text or comment node has no child list: nothing to index.
    if (!parent_->Children()) RaiseListIndex(index);
    return Wrap(dom_.get(), parent_->Children()->GetNode(index), parent_);
  }
  int32_t length() override { return parent_->NodeCount(); }

 private:
  Ref<IebDOM> dom_;
  TXMLNode* parent_;
};

// The fixed result of a search: the pointers were gathered beforehand, so nodes added to the tree
// later are absent and the length stays the same. The nodes are borrowed and must still exist when
// item wraps them.
class TebElementNodeList : public TebInterfacedObject, public IebNodeList {
 public:
  TebElementNodeList(IebDOM* dom, TXMLNodes elements) : dom_(dom), elements_(std::move(elements)) {}
  Ref<IebNode> item(int32_t index) override {
    if (index < 0 || index >= length()) RaiseListIndex(index);
    return Wrap(dom_.get(), elements_[static_cast<size_t>(index)], nullptr);
  }
  int32_t length() override { return static_cast<int32_t>(elements_.size()); }

 private:
  Ref<IebDOM> dom_;
  TXMLNodes elements_;
};

// ---- nodes

class TebNode : public TebInterfacedObject, public virtual IebNode {
 public:
  // A null dom hold is the document's, which lives inside its DOM.
  TebNode(IebDOM* dom, bool holdDom, TXMLNode* node, TXMLNode* parent, bool owns)
      : dom_(dom), hold_(holdDom ? dom : nullptr), node_(node), parent_(parent), owns_(owns) {}
  ~TebNode() override {
    // Members are destroyed after this body, so hold_ still keeps the DOM alive while the node is
    // being freed.
    if (owns_) delete node_;
  }

  // Methods that work on the tree go through Node() and not node_, which is null in TebDocument;
  // its override gives whichever root the document has at that moment.
  virtual TXMLNode* Node() { return node_; }
  IebDOM* Dom() const { return dom_; }
  // Hands the XML node over to a tree: the wrapper no longer frees it.
  TXMLNode* Release() {
    owns_ = false;
    return Node();
  }
  void Adopt(TXMLNode* parent) { parent_ = parent; }
  // For a node that has just left its parent's list. The caller must have released it there first,
  // or list and wrapper would both free it. Clearing parent_ makes Parent() give null from then
  // on.
  void TakeOwnership() {
    owns_ = true;
    parent_ = nullptr;
  }

  std::string GetnodeName() override { return Node()->Name(); }

  Ref<IebNode> appendChild(const Ref<IebNode>& newChild) override {
    // Checked comes before Detach, so a refused child stays where it was. A child that already
    // stands in a tree is taken out of its old place first, so the call moves it and never leaves
    // it in two lists.
    TebNode* child = Checked(newChild);
    Node()->AppendNode(std::unique_ptr<TXMLNode>(Detach(child)));
    child->Adopt(Node());
    return newChild;
  }

  Ref<IebNode> cloneNode(bool deep) override {
    TXMLNode* n = Node();
    std::unique_ptr<TXMLNode> copy;
    // Text and comment nodes are rebuilt from their text, so deep matters to elements only.
    if (IsComment(n)) copy = std::make_unique<TXMLCommentNode>(static_cast<TXMLTextNode*>(n)->Text);
    else if (IsText(n)) copy = std::make_unique<TXMLTextNode>(static_cast<TXMLTextNode*>(n)->Text);
    else copy = n->Clone(deep);
    copy->SetDocument(n->Document());
    // The copy stands in no tree; its wrapper owns it until an insertion takes it over through
    // Detach.
    return Wrap(dom_, copy.release(), nullptr, true);
  }

  Ref<IebNamedNodeMap> Getattributes() override { return MakeRef<TebNamedNodeMap>(dom_, Node()); }
  Ref<IebNodeList> GetchildNodes() override { return MakeRef<TebNodeList>(dom_, Node()); }
  Ref<IebNode> GetfirstChild() override {
    TXMLNode* n = Node();
    return n->NodeCount() > 0 ? Wrap(dom_, n->Children()->GetNode(0), n) : nullptr;
  }
  TXMLNode* GetXMLNode() override { return Node(); }
  Ref<IebNode> GetlastChild() override {
    TXMLNode* n = Node();
    return n->NodeCount() > 0 ? Wrap(dom_, n->Children()->GetNode(n->NodeCount() - 1), n) : nullptr;
  }
  std::string GetlocalName() override { return LocalPart(Node()->Name()); }
  std::string GetnamespaceURI() override {
    const std::string name = Node()->Name();
    // An unprefixed name gives an empty URI at once; a default namespace declared on the root is
    // not consulted.
    if (name.find(':') == std::string::npos) return {};
    return dom_->GetNamespaceURI(PrefixPart(name));
  }
  Ref<IebNode> GetnextSibling() override { return Sibling(+1); }
  int32_t GetnodeType() override {
    if (IsComment(Node())) return COMMENT_NODE;
    if (IsText(Node())) return TEXT_NODE;
    return ELEMENT_NODE;
  }
  std::string GetnodeValue() override { return Node()->AsString(); }
  Ref<IebDocument> GetownerDocument() override { return dom_->GetDocument(); }
  bool GetOwnsNode() override { return owns_; }
  Ref<IebNode> GetparentNode() override {
    // For the root element the result is null, not the document, because GetParent finds nothing
    // above the root.
    TXMLNode* p = Parent();
    return p ? Wrap(dom_, p, nullptr) : nullptr;
  }
  std::string Getprefix() override { return PrefixPart(Node()->Name()); }
  Ref<IebNode> GetpreviousSibling() override { return Sibling(-1); }
  bool hasAttributes() override { return Node()->AttributeCount() > 0; }
  bool hasChildNodes() override { return Node()->NodeCount() > 0; }

  Ref<IebNode> insertBefore(const Ref<IebNode>& newChild, const Ref<IebNode>& refChild) override {
    TebNode* child = Checked(newChild);
    // A null refChild raises NOT_FOUND_ERR like one that is no child of this node; adding at the
    // end is left to appendChild.
    const int32_t at = refChild ? IndexOfChild(refChild->GetXMLNode()) : -1;
    if (at < 0) throw EDOMException("refChild not found", EDOMException::NOT_FOUND_ERR);
    // Before itself it already stands; detaching it would lose the place.
    if (child->Node() == refChild->GetXMLNode()) return newChild;
    // Why the index is looked up again below: with children A, B, C, moving A before C starts with
    // C at 2, but once A is out C stands at 1, and inserting there gives B, A, C.
    TXMLNode* n = Detach(child);
    n->SetDocument(Node()->Document());
    // Detaching may have moved the reference child up by one.
    Node()->Children()->Insert(IndexOfChild(refChild->GetXMLNode()), std::unique_ptr<TXMLNode>(n));
    child->Adopt(Node());
    return newChild;
  }

  bool isSupported(std::string_view, std::string_view) override { return false; }
  void normalize() override {}

  Ref<IebNode> removeChild(const Ref<IebNode>& oldChild) override {
    // A null node, an attribute or a node that is no child here gives -1; the tree then stays as
    // it is and the argument is handed back without an error.
    const int32_t at = oldChild ? IndexOfChild(oldChild->GetXMLNode()) : -1;
    if (at >= 0)
      if (TebNode* old = Impl(oldChild)) {
        // release() lets go of the pointer without freeing the node, so that the wrapper on the
        // next line can become its owner.
        Node()->ExtractNode(at).release();
        old->TakeOwnership();
      }
    return oldChild;
  }

  Ref<IebNode> replaceChild(const Ref<IebNode>& newChild, const Ref<IebNode>& oldChild) override {
    const int32_t at = oldChild ? IndexOfChild(oldChild->GetXMLNode()) : -1;
    TebNode* old = oldChild ? Impl(oldChild) : nullptr;
    // Nothing to replace is no error here, unlike in insertBefore: the tree stays unchanged and
    // the new child is not even checked.
    if (at < 0 || !old) return oldChild;
    TebNode* child = Checked(newChild);
    // Two wrappers may stand over one node: the node is replaced by itself.
    if (child->Node() == old->Node()) return oldChild;
    // With children A, B, C, replacing C by A first takes A out, which leaves C at 1 instead of 2.
    // C is extracted from 1 and A inserted at 1, giving B, A.
    TXMLNode* n = Detach(child);
    n->SetDocument(Node()->Document());
    // Detaching a sibling before the old child moves it up by one: its place
    // is where it stands now.
    const int32_t place = IndexOfChild(oldChild->GetXMLNode());
    // The old node leaves the tree alive, owned by its wrapper.
    Node()->ExtractNode(place).release();
    old->TakeOwnership();
    // place now marks the gap the old child left. If that child was the last one, place equals the
    // number of children remaining, so Insert is given the end position.
    Node()->Children()->Insert(place, std::unique_ptr<TXMLNode>(n));
    child->Adopt(Node());
    return oldChild;
  }

  void SetOwnsNode(bool owns) override { owns_ = owns; }
  void Setprefix(std::string_view prefix) override {
    Node()->SetName(std::string(prefix) + ":" + LocalPart(Node()->Name()));
  }

 protected:
  // The parent element, found once and remembered.
  TXMLNode* Parent() {
    // A node owned by its wrapper stands in no tree, so the search is spared. Otherwise GetParent
    // may walk the whole tree, which is why the answer is kept; a null answer is not remembered
    // and is asked for again.
    if (!parent_ && !owns_) parent_ = dom_->GetParent(Node());
    return parent_;
  }

  int32_t IndexOfChild(const TXMLNode* n) { return n ? Node()->IndexOfNode(n) : -1; }

  // A node of this DOM that is no attribute, and no ancestor of this one: a
  // tree holding itself could never be freed.
  TebNode* Checked(const Ref<IebNode>& newChild) {
    // Null fails here just as an attribute does, since Impl gives null for both. Everything in
    // this method happens before any node is moved, so an exception leaves both trees unchanged.
    TebNode* child = Impl(newChild);
    if (!child) throw EDOMException("Not possible on attribute Node", EDOMException::INVALID_MODIFICATION_ERR);
    // This node inside the child's subtree (the child itself included)?
    std::vector<TXMLNode*> pending{child->Node()};
    while (!pending.empty()) {
      TXMLNode* n = pending.back();
      pending.pop_back();
      if (n == Node()) throw EDOMException("A node cannot hold itself", EDOMException::INVALID_MODIFICATION_ERR);
      if (n->Children())
        for (TXMLNode* e : n->Children()->ElementList()) pending.push_back(e);
    }
    return child;
  }

  // The child's XML node out of wherever it is, ready for a new place.
  TXMLNode* Detach(TebNode* child) {
    // A wrapper that owns its node stands outside the tree, so giving up ownership is enough. From
    // here until the caller inserts the returned pointer, nothing owns the node.
    if (child->owns_) return child->Release();
    if (TXMLNode* from = child->Parent()) {
      const int32_t at = from->IndexOfNode(child->Node());
      if (at >= 0) from->ExtractNode(at).release();
      child->parent_ = nullptr;
      return child->Node();
    }
    // Reached for example by the wrapper of the root element, which has no parent and belongs to
    // the document.
    throw EDOMException("The node is held by no parent it can leave", EDOMException::INVALID_MODIFICATION_ERR);
  }

  Ref<IebNode> Sibling(int32_t step) {
    TXMLNode* p = Parent();
    if (!p) return nullptr;
    // The position is searched afresh on each call, so stepping through n siblings costs on the
    // order of n squared comparisons. The remembered parent must still hold the node, which the
    // assertion demands.
    const int32_t at = p->IndexOfNode(Node());
    Assert(at >= 0);
    const int32_t other = at + step;
    // Before the first and after the last child there is no sibling, and the result is null.
    if (other < 0 || other >= p->NodeCount()) return nullptr;
    return Wrap(dom_, p->Children()->GetNode(other), p);
  }

  // A plain pointer for calls; the counted reference is in hold_. The document leaves hold_ empty,
  // because the DOM owns the document and a reference back would keep the DOM alive for good.
  IebDOM* dom_;
  Ref<IebDOM> hold_;
  TXMLNode* node_;
  // Null means either that there is no parent or that it has not been looked up yet; Parent()
  // settles which.
  TXMLNode* parent_;
  // True while this wrapper is to free the node. Insertion clears it through Release, removal sets
  // it through TakeOwnership; it must not be true while a parent's list holds the node.
  bool owns_;
};

// Gives null for an attribute, which is no TebNode, and for a null reference. The cast has to be
// dynamic because IebNode is a virtual base, from which static_cast cannot go down.
TebNode* Impl(const Ref<IebNode>& node) { return node ? dynamic_cast<TebNode*>(node.get()) : nullptr; }

class TebCharacterData : public TebNode, public virtual IebCharacterData {
 public:
  using TebNode::TebNode;
  std::string Getdata() override { return Node()->AsString(); }
  void appendData(std::string_view text) override { Setdata(Getdata() + std::string(text)); }
  void deleteData(int32_t offset, int32_t count) override { replaceData(offset, count, {}); }
  // Counts characters and not bytes, the same unit in which the offsets and counts below are
  // given.
  int32_t Getlength() override { return static_cast<int32_t>(CharCount(Getdata())); }
  void insertData(int32_t offset, std::string_view text) override { replaceData(offset, 0, text); }
  void replaceData(int32_t offset, int32_t count, std::string_view text) override {
    std::string s = Getdata();
    // Offsets start at 1, and smaller ones are read as 1. In "héllo" offset 2 with count 1 gives
    // from 1 and to 3, the two bytes of é. An offset past the end is cut to the end, so the text
    // is appended.
    const size_t from = ByteOffset(s, std::max<int64_t>(offset, 1) - 1);
    // The sum is formed in 64 bits, so a large count cannot overflow; a negative count is read as
    // 0 and replaces nothing.
    const size_t to = ByteOffset(s, std::max<int64_t>(offset, 1) - 1 + std::max(count, 0));
    s.replace(from, to - from, text);
    Setdata(s);
  }
  void Setdata(std::string_view text) override { Node()->SetString(text); }
  std::string substringData(int32_t offset, int32_t count) override {
    const std::string s = Getdata();
    // Same mapping as in replaceData. Since from is at most the size, substr does not throw, and
    // an offset past the end gives an empty string.
    const size_t from = ByteOffset(s, std::max<int64_t>(offset, 1) - 1);
    const size_t to = ByteOffset(s, std::max<int64_t>(offset, 1) - 1 + std::max(count, 0));
    return s.substr(from, to - from);
  }
};

class TebText : public TebCharacterData, public IebText {
 public:
  using TebCharacterData::TebCharacterData;
  Ref<IebText> splitText(int32_t) override { return nullptr; }
};

class TebComment : public TebCharacterData, public IebComment {
 public:
  using TebCharacterData::TebCharacterData;
};

class TebElement : public TebNode, public virtual IebElement {
 public:
  using TebNode::TebNode;
  std::string GettagName() override { return Node()->Name(); }
  std::string getAttribute(std::string_view name) override { return Node()->GetAttribute(name); }
  Ref<IebAttr> getAttributeNode(std::string_view name) override { return AttrCopy(dom_, Node(), name); }
  Ref<IebAttr> getAttributeNodeNS(std::string_view uri, std::string_view localName) override {
    return getAttributeNode(Prefixed(uri, localName));
  }
  std::string getAttributeNS(std::string_view uri, std::string_view localName) override {
    return getAttribute(Prefixed(uri, localName));
  }
  Ref<IebNodeList> getElementsByTagName(std::string_view name) override {
    TXMLNodes found;
    Node()->GetElementsByName(name, found, true);
    return MakeRef<TebElementNodeList>(dom_, std::move(found));
  }
  Ref<IebNodeList> getElementsByTagNameNS(std::string_view uri, std::string_view localName) override {
    return getElementsByTagName(Prefixed(uri, localName));
  }
  std::string GetinnerXML() override { return Node()->GetInnerXML(); }
  bool hasAttribute(std::string_view name) override { return Node()->HasAttribute(name); }
  bool hasAttributeNS(std::string_view uri, std::string_view localName) override {
    return hasAttribute(Prefixed(uri, localName));
  }
  void removeAttribute(std::string_view name) override {
    if (Node()->Attributes()) Node()->Attributes()->Remove(name);
  }
  Ref<IebAttr> removeAttributeNode(const Ref<IebAttr>& attr) override {
    // The result carries the name and value of the attribute passed in, which may differ from what
    // the element held.
    Ref<IebAttr> copy = MakeRef<TebAttrNode>(dom_, attr->Getname(), attr->GetValue(), nullptr);
    removeAttribute(attr->Getname());
    return copy;
  }
  void removeAttributeNS(std::string_view uri, std::string_view localName) override {
    removeAttribute(Prefixed(uri, localName));
  }
  void setAttribute(std::string_view name, std::string_view value) override { Node()->SetAttribute(name, value); }
  Ref<IebAttr> setAttributeNode(const Ref<IebAttr>& attr) override {
    setAttribute(attr->Getname(), attr->GetValue());
    // The result is a new copy tied to this element; the attribute passed in is not attached, so
    // changing it afterwards does not reach the element.
    return MakeRef<TebAttrNode>(dom_, attr->Getname(), attr->GetValue(), Node());
  }
  Ref<IebAttr> setAttributeNodeNS(const Ref<IebAttr>& attr) override { return setAttributeNode(attr); }
  void setAttributeNS(std::string_view uri, std::string_view qualifiedName, std::string_view value) override {
    setAttribute(Prefixed(uri, qualifiedName), value);
  }
  void SetinnerXML(std::string_view text) override { Node()->SetInnerXML(text); }

 private:
  std::string Prefixed(std::string_view uri, std::string_view name) {
    return dom_->GetNamespacePrefix(uri) + ":" + std::string(name);
  }
};

// Makes a new wrapper on each call, so two references to one node can be different objects;
// compare GetXMLNode() to tell whether the nodes are the same. The comment test must come before
// the text test.
Ref<IebNode> Wrap(IebDOM* dom, TXMLNode* node, TXMLNode* parent, bool owns) {
  if (IsComment(node)) return Ref<IebNode>(MakeRef<TebComment>(dom, true, node, parent, owns));
  if (IsText(node)) return Ref<IebNode>(MakeRef<TebText>(dom, true, node, parent, owns));
  return Ref<IebNode>(MakeRef<TebElement>(dom, true, node, parent, owns));
}

class TebDocument;

class TebDOM : public TebInterfacedObject, public IebDOM {
 public:
  TebDOM();
  ~TebDOM() override;
  Ref<IebDocument> GetDocument() override;
  void AddNamespace(std::string_view prefix, std::string_view uri) override {
    TXMLNode* root = doc_.GetRoot();
    const std::string name = "xmlns:" + std::string(prefix);
    // A prefix that is already declared keeps its URI: if "a" stands for one URI, adding "a" with
    // another changes nothing.
    if (!root->HasAttribute(name)) root->AddAttribute(name, uri);
  }
  std::string GetXML() override { return doc_.GetXML(); }
  TXMLDoc* GetXMLDoc() override { return &doc_; }
  void LoadFromFile(const std::string& path) override { doc_.LoadFromFile(path); }
  std::string GetNamespacePrefix(std::string_view uri) override {
    TXMLNode* root = doc_.GetRoot();
    for (int32_t i = 0; i < root->AttributeCount(); ++i) {
      TXMLAttribute* a = root->Attributes()->Item(i);
      // The first attribute with this value wins: if xmlns:a holds the URI, the result is "a". A
      // match under a name without a colon, such as xmlns, gives an empty string, the same as no
      // match.
      if (a->GetValue() == uri) {
        const size_t colon = a->Name.find(':');
        return colon == std::string::npos ? std::string() : a->Name.substr(colon + 1);
      }
    }
    return {};
  }
  TXMLNode* GetParent(const TXMLNode* node) override {
    TXMLNode* root = doc_.GetRoot();
    // The root has no parent element, so the answer needs no search.
    if (node == root || !node) return nullptr;
    // Depth first over the elements, without recursion.
    std::vector<TXMLNode*> pending{root};
    while (!pending.empty()) {
      TXMLNode* n = pending.back();
      pending.pop_back();
      if (!n->Children()) continue;
      const auto& kids = n->Children()->ElementList();
      // Nodes are compared by address only. The node sought is never read, so one that stands
      // outside this tree simply ends in null after a full walk.
      if (std::find(kids.begin(), kids.end(), node) != kids.end()) return n;
      // Pushed in reverse so that the first child is popped first and the walk follows document
      // order.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
  }
  std::string GetNamespaceURI(std::string_view prefix) override {
    return doc_.GetRoot()->GetAttribute("xmlns:" + std::string(prefix));
  }
  void SaveToFile(const std::string& path) override { doc_.SaveToFile(path); }
  void LoadFromString(std::string_view text) override { doc_.LoadFromString(text); }

 private:
  // Declared before document_, which points to it, so that the document object is destroyed first.
  TXMLDoc doc_;
  std::unique_ptr<TebDocument> document_;
};

class TebDOMImplementation : public TebInterfacedObject, public IebDOMImplementation {
 public:
  explicit TebDOMImplementation(IebDOM* dom) : dom_(dom) {}
  bool hasFeature(std::string_view, std::string_view) override { return false; }
  Ref<IebDocument> createDocument(std::string_view namespaceURI, std::string_view qualifiedName,
                                  const Ref<IebNode>& docType) override {
    // Makes no second document: the one tree of this DOM is emptied and its root renamed, so
    // earlier content is lost and the returned document is the same object as before.
    TXMLDoc* doc = dom_->GetXMLDoc();
    doc->Clear();
    doc->DocType.clear();
    doc->GetRoot()->SetName(qualifiedName);
    if (!namespaceURI.empty()) doc->GetRoot()->AddAttribute("xmlns", namespaceURI);
    // Only the name is taken from the document type node.
    if (docType) doc->DocType = docType->GetnodeName();
    return dom_->GetDocument();
  }
  Ref<IebNode> createDocumentType(std::string_view, std::string_view, std::string_view) override {
    throw EDOMException("Not Implemented", EDOMException::NOT_SUPPORTED_ERR);
  }

 private:
  Ref<IebDOM> dom_;
};

// Over the document's root, whichever it is now; counted with its DOM.
class TebDocument : public TebNode, public IebDocument {
 public:
  // Passes no hold on the DOM and no node of its own. The controller ties the document's reference
  // count to the DOM, so a caller that keeps only the document keeps the DOM alive too.
  TebDocument(TebDOM* dom, TXMLDoc* doc) : TebNode(dom, false, nullptr, nullptr, false), doc_(doc) {
    SetController(&static_cast<IebDOM&>(*dom));
  }
  TXMLNode* Node() override { return doc_->GetRoot(); }
  int32_t GetnodeType() override { return DOCUMENT_NODE; }

  Ref<IebNode> Getdoctype() override { return nullptr; }
  Ref<IebAttr> createAttribute(std::string_view name) override {
    return MakeRef<TebAttrNode>(dom_, std::string(name), std::string(), nullptr);
  }
  Ref<IebAttr> createAttributeNS(std::string_view uri, std::string_view qualifiedName) override {
    if (!uri.empty()) dom_->AddNamespace(PrefixPart(std::string(qualifiedName)), uri);
    return createAttribute(qualifiedName);
  }
  Ref<IebNode> createCDATASection(std::string_view) override {
    throw EDOMException("CData not currently supported", EDOMException::NOT_SUPPORTED_ERR);
  }
  Ref<IebComment> createComment(std::string_view text) override {
    return MakeRef<TebComment>(dom_, true, Made(std::make_unique<TXMLCommentNode>(text)), nullptr, true);
  }
  Ref<IebNode> createDocumentFragment() override { return nullptr; }
  Ref<IebElement> createElement(std::string_view tagName) override {
    return MakeRef<TebElement>(dom_, true, Made(std::make_unique<TXMLNode>(std::string(tagName))), nullptr, true);
  }
  Ref<IebElement> createElementNS(std::string_view uri, std::string_view qualifiedName) override {
    dom_->AddNamespace(PrefixPart(std::string(qualifiedName)), uri);
    return createElement(qualifiedName);
  }
  Ref<IebNode> createEntityReference(std::string_view) override {
    throw EDOMException("Entity Reference not currently supported", EDOMException::NOT_SUPPORTED_ERR);
  }
  Ref<IebNode> createProcessingInstruction(std::string_view, std::string_view) override {
    throw EDOMException("Processing Instruction not currently supported", EDOMException::NOT_SUPPORTED_ERR);
  }
  Ref<IebText> createTextNode(std::string_view text) override {
    return MakeRef<TebText>(dom_, true, Made(std::make_unique<TXMLTextNode>(text)), nullptr, true);
  }
  Ref<IebElement> GetdocumentElement() override {
    // Wraps the root as it is at this call; unlike the document itself, the element does not
    // follow a later change of root.
    return MakeRef<TebElement>(dom_, true, Node(), nullptr, false);
  }
  Ref<IebDOMImplementation> Getimplementation() override { return MakeRef<TebDOMImplementation>(dom_); }
  Ref<IebElement> getElementById(std::string_view id) override {
    TXMLNode* found = nullptr;
    if (!Node()->FindByID(id, found)) return nullptr;
    return MakeRef<TebElement>(dom_, true, found, nullptr, false);
  }
  Ref<IebNodeList> getElementsByTagName(std::string_view name) override {
    TXMLNodes found;
    Node()->GetElementsByName(name, found, true);
    return MakeRef<TebElementNodeList>(dom_, std::move(found));
  }
  Ref<IebNodeList> getElementsByTagNameNS(std::string_view, std::string_view) override { return nullptr; }
  Ref<IebNode> importNode(const Ref<IebNode>&, bool) override { return nullptr; }

 private:
  // Gives up the unique_ptr, so the caller must pass the result straight to a wrapper created with
  // owns set; the create methods above do so.
  TXMLNode* Made(std::unique_ptr<TXMLNode> n) {
    n->SetDocument(doc_);
    return n.release();
  }
  TXMLDoc* doc_;
};

// Constructor and destructor are defined down here because the unique_ptr member needs the
// complete TebDocument, which is only declared where TebDOM is defined.
TebDOM::TebDOM() = default;
TebDOM::~TebDOM() = default;

Ref<IebDocument> TebDOM::GetDocument() {
  // Created on the first call and the same object afterwards. No lock is taken, so threads sharing
  // a DOM must not race for that first call.
  if (!document_) document_ = std::make_unique<TebDocument>(this, &doc_);
  return Ref<IebDocument>(document_.get());
}

}  // namespace

Ref<IebDOM> NewDOM() { return Ref<IebDOM>(MakeRef<TebDOM>()); }

}  // namespace qv
