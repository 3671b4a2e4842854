// A W3C DOM Level 2 Core view of a light XML document. Every DOM object is a
// thin, counted wrapper made on demand over an XML node or a copy of an
// attribute; the XML tree stays the data. Wrappers are not cached: asking
// twice for a child gives two wrappers over the same XML node. Namespaces are
// prefixes declared by "xmlns:" attributes on the root element.
//
//   Ref<IebDOM> dom = NewDOM();
//   dom->LoadFromString("<?xml version=\"1.0\"?>\n<a>x<b/></a>");
//   Ref<IebNode> first = dom->GetDocument()->GetdocumentElement()->GetfirstChild();  // "#text"
//
// A wrapper that owns its XML node (made by the document, cloned or removed
// and not yet put into a tree) frees it when it goes. A node in the tree lives
// as long as the tree: a wrapper over it must not outlive its removal.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/interfaced.h"
#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv {

class EDOMException : public std::runtime_error {
 public:
  enum : int32_t { NOT_FOUND_ERR = 8, NOT_SUPPORTED_ERR = 9, INVALID_MODIFICATION_ERR = 13, INVALID_ACCESS_ERR = 15 };
  EDOMException(const std::string& message, int32_t code) : std::runtime_error(message), Code(code) {}
  int32_t Code;
};

class IebNode;
class IebDocument;
class IebElement;
class IebAttr;
class IebNodeList;
class IebNamedNodeMap;

class IebDOM : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C8CBEAC5-0F16-4077-9E63-EE61BEF03E71}"};
  virtual Ref<IebDocument> GetDocument() = 0;
  virtual void AddNamespace(std::string_view prefix, std::string_view uri) = 0;
  virtual std::string GetXML() = 0;
  virtual TXMLDoc* GetXMLDoc() = 0;
  virtual void LoadFromFile(const std::string& path) = 0;
  virtual std::string GetNamespacePrefix(std::string_view uri) = 0;
  // The element whose elements include node; null for the root or a node
  // outside the tree.
  virtual TXMLNode* GetParent(const TXMLNode* node) = 0;
  virtual std::string GetNamespaceURI(std::string_view prefix) = 0;
  virtual void SaveToFile(const std::string& path) = 0;
  virtual void LoadFromString(std::string_view text) = 0;
};

class IebDOMImplementation : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8F17D64D-3082-40AD-AFA3-E300E0BB933D}"};
  virtual bool hasFeature(std::string_view feature, std::string_view version) = 0;
  // Clears the document and names its new root; a given URI becomes "xmlns",
  // a given document type's name the document type.
  virtual Ref<IebDocument> createDocument(std::string_view namespaceURI, std::string_view qualifiedName,
                                          const Ref<IebNode>& docType) = 0;
  // Raises "Not Implemented".
  virtual Ref<IebNode> createDocumentType(std::string_view qualifiedName, std::string_view publicId,
                                          std::string_view systemId) = 0;
};

class IebNode : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CAB101FC-DCD9-4CD7-B0B9-001515054B8D}"};
  enum : int32_t { ELEMENT_NODE = 1, ATTRIBUTE_NODE = 2, TEXT_NODE = 3, COMMENT_NODE = 8, DOCUMENT_NODE = 9 };
  virtual std::string GetnodeName() = 0;
  virtual Ref<IebNode> appendChild(const Ref<IebNode>& newChild) = 0;
  virtual Ref<IebNode> cloneNode(bool deep) = 0;
  virtual Ref<IebNamedNodeMap> Getattributes() = 0;
  virtual Ref<IebNodeList> GetchildNodes() = 0;
  virtual Ref<IebNode> GetfirstChild() = 0;
  // Null for an attribute.
  virtual TXMLNode* GetXMLNode() = 0;
  virtual Ref<IebNode> GetlastChild() = 0;
  virtual std::string GetlocalName() = 0;
  virtual std::string GetnamespaceURI() = 0;
  virtual Ref<IebNode> GetnextSibling() = 0;
  virtual int32_t GetnodeType() = 0;
  virtual std::string GetnodeValue() = 0;
  virtual Ref<IebDocument> GetownerDocument() = 0;
  virtual bool GetOwnsNode() = 0;
  virtual Ref<IebNode> GetparentNode() = 0;
  virtual std::string Getprefix() = 0;
  virtual Ref<IebNode> GetpreviousSibling() = 0;
  virtual bool hasAttributes() = 0;
  virtual bool hasChildNodes() = 0;
  virtual Ref<IebNode> insertBefore(const Ref<IebNode>& newChild, const Ref<IebNode>& refChild) = 0;
  virtual bool isSupported(std::string_view feature, std::string_view version) = 0;
  virtual void normalize() = 0;
  virtual Ref<IebNode> removeChild(const Ref<IebNode>& oldChild) = 0;
  virtual Ref<IebNode> replaceChild(const Ref<IebNode>& newChild, const Ref<IebNode>& oldChild) = 0;
  virtual void SetOwnsNode(bool owns) = 0;
  virtual void Setprefix(std::string_view prefix) = 0;
};

class IebAttr : public virtual IebNode {
 public:
  static constexpr TGUID IID{"{01C35CD1-A0B4-411D-B86B-0865253EA4A3}"};
  virtual std::string Getname() = 0;
  virtual Ref<IebElement> GetownerElement() = 0;
  virtual bool Getspecified() = 0;
  virtual std::string GetValue() = 0;
  // Changes the copy only, not the element.
  virtual void SetValue(std::string_view value) = 0;
};

class IebNodeList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8909A645-7621-4F7E-8D33-DD7B3B58949D}"};
  virtual Ref<IebNode> item(int32_t index) = 0;
  virtual int32_t length() = 0;
};

class IebNamedNodeMap : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E160267B-F468-45D3-AF63-F23E5BDB5889}"};
  virtual Ref<IebNode> getNamedItem(std::string_view name) = 0;
  virtual int32_t length() = 0;
  virtual Ref<IebNode> getNamedItemNS(std::string_view uri, std::string_view localName) = 0;
  virtual Ref<IebNode> item(int32_t index) = 0;
  virtual Ref<IebNode> removeNamedItem(const Ref<IebNode>& node) = 0;
  virtual Ref<IebNode> removeNamedItemNS(std::string_view uri, std::string_view localName) = 0;
  virtual Ref<IebNode> setNamedItem(const Ref<IebNode>& node) = 0;
  virtual Ref<IebNode> setNamedItemNS(const Ref<IebNode>& node) = 0;
};

class IebElement : public virtual IebNode {
 public:
  static constexpr TGUID IID{"{00B8F2BB-F81A-4225-93D8-72175596B808}"};
  virtual std::string GettagName() = 0;
  virtual std::string getAttribute(std::string_view name) = 0;
  virtual Ref<IebAttr> getAttributeNode(std::string_view name) = 0;
  virtual Ref<IebAttr> getAttributeNodeNS(std::string_view uri, std::string_view localName) = 0;
  virtual std::string getAttributeNS(std::string_view uri, std::string_view localName) = 0;
  virtual Ref<IebNodeList> getElementsByTagName(std::string_view name) = 0;
  virtual Ref<IebNodeList> getElementsByTagNameNS(std::string_view uri, std::string_view localName) = 0;
  virtual std::string GetinnerXML() = 0;
  virtual bool hasAttribute(std::string_view name) = 0;
  virtual bool hasAttributeNS(std::string_view uri, std::string_view localName) = 0;
  virtual void removeAttribute(std::string_view name) = 0;
  virtual Ref<IebAttr> removeAttributeNode(const Ref<IebAttr>& attr) = 0;
  virtual void removeAttributeNS(std::string_view uri, std::string_view localName) = 0;
  virtual void setAttribute(std::string_view name, std::string_view value) = 0;
  virtual Ref<IebAttr> setAttributeNode(const Ref<IebAttr>& attr) = 0;
  virtual Ref<IebAttr> setAttributeNodeNS(const Ref<IebAttr>& attr) = 0;
  virtual void setAttributeNS(std::string_view uri, std::string_view qualifiedName, std::string_view value) = 0;
  virtual void SetinnerXML(std::string_view text) = 0;
};

// Offsets count characters from 1.
class IebCharacterData : public virtual IebNode {
 public:
  static constexpr TGUID IID{"{D22A5844-98B4-4038-8685-278835031E8F}"};
  virtual std::string Getdata() = 0;
  virtual void appendData(std::string_view text) = 0;
  virtual void deleteData(int32_t offset, int32_t count) = 0;
  virtual int32_t Getlength() = 0;
  virtual void insertData(int32_t offset, std::string_view text) = 0;
  virtual void replaceData(int32_t offset, int32_t count, std::string_view text) = 0;
  virtual void Setdata(std::string_view text) = 0;
  virtual std::string substringData(int32_t offset, int32_t count) = 0;
};

class IebText : public virtual IebCharacterData {
 public:
  static constexpr TGUID IID{"{56C949D3-DF66-48A8-86BD-977CC7423B5C}"};
  // Answers none.
  virtual Ref<IebText> splitText(int32_t offset) = 0;
};

class IebComment : public virtual IebCharacterData {
 public:
  static constexpr TGUID IID{"{A7D4DBCF-6639-41E8-8C5A-CEE06C820A9D}"};
};

class IebDocument : public virtual IebNode {
 public:
  static constexpr TGUID IID{"{DF03FC9A-AE5B-4C11-9795-76089BBFDB86}"};
  virtual Ref<IebNode> Getdoctype() = 0;
  virtual Ref<IebAttr> createAttribute(std::string_view name) = 0;
  virtual Ref<IebAttr> createAttributeNS(std::string_view uri, std::string_view qualifiedName) = 0;
  virtual Ref<IebNode> createCDATASection(std::string_view data) = 0;
  virtual Ref<IebComment> createComment(std::string_view text) = 0;
  virtual Ref<IebNode> createDocumentFragment() = 0;
  virtual Ref<IebElement> createElement(std::string_view tagName) = 0;
  virtual Ref<IebElement> createElementNS(std::string_view uri, std::string_view qualifiedName) = 0;
  virtual Ref<IebNode> createEntityReference(std::string_view name) = 0;
  virtual Ref<IebNode> createProcessingInstruction(std::string_view target, std::string_view data) = 0;
  virtual Ref<IebText> createTextNode(std::string_view text) = 0;
  virtual Ref<IebElement> GetdocumentElement() = 0;
  virtual Ref<IebDOMImplementation> Getimplementation() = 0;
  virtual Ref<IebElement> getElementById(std::string_view id) = 0;
  virtual Ref<IebNodeList> getElementsByTagName(std::string_view name) = 0;
  virtual Ref<IebNodeList> getElementsByTagNameNS(std::string_view uri, std::string_view localName) = 0;
  virtual Ref<IebNode> importNode(const Ref<IebNode>& node, bool deep) = 0;
};

// A DOM over a new, empty document.
Ref<IebDOM> NewDOM();

}  // namespace qv
