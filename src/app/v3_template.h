/*
 * Maps the attributes and child elements of a template tree to getters and setters. TXMLBoundNode
 * does the lookup, conversion and creation, TXMLBoundList adds indexed access to same-named
 * children, and the named classes mostly bind element and attribute names to those two. A load
 * function gives a TXMLTemplate, and its accessors hand the shared document pointer and a child
 * node to further views. Views cache nothing: reads and writes go straight to the tree, so two
 * views of one element see each other's changes. That is also why setters are const, since they
 * change the tree and not the view.
 */
#pragma once

// Typed view of an HL7 version 3 template document over the light XML tree.
// Each class wraps one element; the document owns the tree and every view
// keeps the document alive. Element names match by local name (a prefix is
// ignored), attribute names exactly as written. Reading an absent child
// element creates it empty, as the import expects of the binding; reading an
// absent attribute answers empty text without adding it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "xml/xml_doc.h"

namespace qv {

// The local part of an element or attribute name ("t:Template" gives "Template").
std::string_view XMLLocalName(std::string_view Name);

// Every binding object: one element of a loaded document.
class TXMLBoundNode {
 public:
  // An unset view, which tests false. Attribute text then reads as empty and FindChildElement
  // answers null, but setters and whatever has to create a child raise std::runtime_error from
  // Element.
  TXMLBoundNode() = default;
  // Node has to belong to Doc's tree. Nothing checks that here, and a mismatched pair would keep
  // the wrong document alive.
  TXMLBoundNode(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Node) : DocRef(std::move(Doc)), NodeRef(Node) {}

  // A borrowed pointer, null for an unset view. TXMLBoundList::Remove compares it to find a
  // member.
  TXMLNode* Node() const { return NodeRef; }
  explicit operator bool() const { return NodeRef != nullptr; }
  std::string LocalName() const;

  // Text of an attribute; empty when absent.
  std::string GetAttr(std::string_view Name) const;
  // Raises std::runtime_error on an unset view, while GetAttr on the same view answers empty text.
  void SetAttr(std::string_view Name, std::string_view Value) const;
  // Typed attributes; an absent or malformed value raises EConvertError.
  bool GetBoolAttr(std::string_view Name) const;
  // Writes lower-case "true" or "false". The getter is wider: it also takes "1" and "0", and the
  // words in other letter case.
  void SetBoolAttr(std::string_view Name, bool Value) const;
  // The whole text has to be a 32-bit decimal number: "12" and "+12" give 12, while "12a", " 12"
  // and 2147483648 raise.
  int32_t GetIntAttr(std::string_view Name) const;
  void SetIntAttr(std::string_view Name, int32_t Value) const;
  // The text content of the child element, created empty when absent.
  std::string GetChildText(std::string_view Name) const;
  // Creates the child first when it is absent, so setting an empty value still leaves an element
  // behind.
  void SetChildText(std::string_view Name, std::string_view Value) const;

  // The first child element of that local name, or null; no creation.
  TXMLNode* FindChildElement(std::string_view Name) const;
  // The first child element of that local name, appended empty when absent.
  TXMLNode* ForceChildElement(std::string_view Name) const;
  // Typed access to a single child. T needs a constructor taking the document and a node, which
  // the binding classes declare or inherit.
  template <class T>
  T Child(std::string_view Name) const {
    // DocRef is passed along so that the child view holds its own share of the document and may
    // outlive this view. ForceChildElement never answers null, so the result is always a set view;
    // on an unset parent it raises instead.
    return T(DocRef, ForceChildElement(Name));
  }

  // Derived classes use this to build further views over the same document, as DocRef itself is
  // private.
  const std::shared_ptr<TXMLDoc>& Doc() const { return DocRef; }

 protected:
  // Checked access for operations that need a real element. An unset view raises "no template
  // assigned" here instead of dereferencing null.
  TXMLNode& Element() const;
  // A new child element named like the list's items, in the parent's prefix.
  std::string ChildNameFor(std::string_view Local) const;

 private:
  // Keeps the document, and the tree it owns, alive. It does not hold a single element in place,
  // so a view must not be used once its element has been taken out of the tree.
  std::shared_ptr<TXMLDoc> DocRef;
  // Not owned. Null marks the unset view.
  TXMLNode* NodeRef = nullptr;
};

// A typed list of the children of one element whose local name is the list's
// item name, in document order.
template <class Item>
class TXMLBoundList : public TXMLBoundNode {
 public:
  // The view's own element is the parent of the items, not an item. Building the list adds nothing
  // to the tree, so a list over a parent without matching children simply has Count 0.
  TXMLBoundList(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Parent, std::string ItemName)
      : TXMLBoundNode(std::move(Doc), Parent), ItemNameValue(std::move(ItemName)) {}

  // Walks the children again at each call, as GetItem does. A loop over both costs quadratic time,
  // which matters for long lists.
  int32_t Count() const { return static_cast<int32_t>(Members().size()); }
  // Raises std::out_of_range "List index out of bounds (i)" outside the list.
  Item GetItem(int32_t Index) const { return Item(Doc(), Member(Index)); }
  // Appends behind all children of the parent, not just behind the last member. The name takes the
  // parent's prefix: under "t:Template" a new revision is "t:revision".
  Item Add() const { return Item(Doc(), Element().AddChild(ChildNameFor(ItemNameValue))); }
  // Index may run from 0 to Count() inclusive; Count() appends. Other values raise
  // std::out_of_range.
  Item Insert(int32_t Index) const;
  // Takes out the members alone. Text, comments and elements of other names under the parent stay.
  void Clear() const;
  // Later members move down by one, so a loop that deletes several should run from the last index
  // to the first.
  void Delete(int32_t Index) const;
  // Removes the member; answers its former index, -1 when it was none.
  int32_t Remove(const Item& Member) const;
  // The local name, without a prefix. ChildNameFor adds the prefix when an element is created.
  const std::string& ItemName() const { return ItemNameValue; }

 private:
  // A fresh snapshot in document order. Callers may change the tree while they walk it, as Clear
  // does.
  std::vector<TXMLNode*> Members() const;
  TXMLNode* Member(int32_t Index) const;
  std::string ItemNameValue;
};

// An identifier held in two attributes, root and extension; either reads as empty text when
// absent.
class TXMLIdentifier : public TXMLBoundNode {
 public:
  using TXMLBoundNode::TXMLBoundNode;
  std::string GetRoot() const { return GetAttr("root"); }
  std::string GetExtension() const { return GetAttr("extension"); }
  void SetRoot(std::string_view V) const { SetAttr("root", V); }
  void SetExtension(std::string_view V) const { SetAttr("extension", V); }
};

// Name and email are attributes, but address is the text of a child element and id is a child
// element. Reading those two can therefore add elements to the tree, while reading name or email
// cannot.
class TXMLNameAndContact : public TXMLBoundNode {
 public:
  using TXMLBoundNode::TXMLBoundNode;
  std::string GetName() const { return GetAttr("name"); }
  std::string GetEmail() const { return GetAttr("email"); }
  std::string GetAddress() const { return GetChildText("address"); }
  TXMLIdentifier GetId() const { return Child<TXMLIdentifier>("id"); }
  void SetName(std::string_view V) const { SetAttr("name", V); }
  void SetEmail(std::string_view V) const { SetAttr("email", V); }
  void SetAddress(std::string_view V) const { SetChildText("address", V); }
};

// Plays two parts on one element: its own attributes give comment and date, and as a list it holds
// the `author` children. Count() on a revision is thus the number of its authors.
class TXMLRevision : public TXMLBoundList<TXMLNameAndContact> {
 public:
  TXMLRevision(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Node)
      : TXMLBoundList<TXMLNameAndContact>(std::move(Doc), Node, "author") {}
  std::string GetComment() const { return GetAttr("comment"); }
  std::string GetDate() const { return GetAttr("date"); }
  void SetComment(std::string_view V) const { SetAttr("comment", V); }
  void SetDate(std::string_view V) const { SetAttr("date", V); }
};

// The Parent is the element that directly holds the `revision` children; there is no wrapper
// element around them.
class TXMLRevisionList : public TXMLBoundList<TXMLRevision> {
 public:
  TXMLRevisionList(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Parent)
      : TXMLBoundList<TXMLRevision>(std::move(Doc), Parent, "revision") {}
};

// The content is the text of a child element, while type, mediatype and reference are attributes.
class TXMLAttachment : public TXMLBoundNode {
 public:
  using TXMLBoundNode::TXMLBoundNode;
  std::string GetType() const { return GetAttr("type"); }
  std::string GetMediatype() const { return GetAttr("mediatype"); }
  std::string GetReference() const { return GetAttr("reference"); }
  std::string GetContent() const { return GetChildText("content"); }
  void SetType(std::string_view V) const { SetAttr("type", V); }
  void SetMediatype(std::string_view V) const { SetAttr("mediatype", V); }
  void SetReference(std::string_view V) const { SetAttr("reference", V); }
  void SetContent(std::string_view V) const { SetChildText("content", V); }
};

class TXMLAttachmentList : public TXMLBoundList<TXMLAttachment> {
 public:
  TXMLAttachmentList(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Parent)
      : TXMLBoundList<TXMLAttachment>(std::move(Doc), Parent, "attachment") {}
};

class TXMLConstraint : public TXMLBoundNode {
 public:
  using TXMLBoundNode::TXMLBoundNode;
  std::string GetName() const { return GetAttr("name"); }
  std::string GetSource() const { return GetAttr("source"); }
  std::string GetLanguage() const { return GetAttr("language"); }
  void SetName(std::string_view V) const { SetAttr("name", V); }
  void SetSource(std::string_view V) const { SetAttr("source", V); }
  void SetLanguage(std::string_view V) const { SetAttr("language", V); }
};

class TXMLXReference : public TXMLBoundNode {
 public:
  using TXMLBoundNode::TXMLBoundNode;
  std::string GetXref() const { return GetAttr("xref"); }
  void SetXref(std::string_view V) const { SetAttr("xref", V); }
};

// The common base of the model's artefacts; its item list is `constraint`.
class TXMLArtefact : public TXMLBoundList<TXMLConstraint> {
 public:
  TXMLArtefact(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Node)
      : TXMLBoundList<TXMLConstraint>(std::move(Doc), Node, "constraint") {}
  std::string GetName() const { return GetAttr("name"); }
  void SetName(std::string_view V) const { SetAttr("name", V); }
  // Reaches the same elements as the artefact's own Count and GetItem, through a separate list
  // object. A change through one shows in the other.
  TXMLBoundList<TXMLConstraint> Constraints() const { return {Doc(), Node(), "constraint"}; }
};

// Adds typed attributes. GetMandatory, GetMin and GetMax raise EConvertError when the attribute is
// absent, so code that allows for a missing one should look at the text from GetAttr first.
class TXMLFeature : public TXMLArtefact {
 public:
  using TXMLArtefact::TXMLArtefact;
  std::string GetConformance() const { return GetAttr("conformance"); }
  bool GetMandatory() const { return GetBoolAttr("mandatory"); }
  int32_t GetMin() const { return GetIntAttr("min"); }
  int32_t GetMax() const { return GetIntAttr("max"); }
  std::string GetUpdateModes() const { return GetAttr("updateModes"); }
  std::string GetExtensibilityNamespace() const { return GetAttr("extensibilityNamespace"); }
  void SetConformance(std::string_view V) const { SetAttr("conformance", V); }
  void SetMandatory(bool V) const { SetBoolAttr("mandatory", V); }
  void SetMin(int32_t V) const { SetIntAttr("min", V); }
  void SetMax(int32_t V) const { SetIntAttr("max", V); }
  void SetUpdateModes(std::string_view V) const { SetAttr("updateModes", V); }
  void SetExtensibilityNamespace(std::string_view V) const { SetAttr("extensibilityNamespace", V); }
};

class TXMLClassArtefact : public TXMLArtefact {
 public:
  using TXMLArtefact::TXMLArtefact;
  std::string GetCategory() const { return GetAttr("category"); }
  std::string GetSourceModel() const { return GetAttr("sourceModel"); }
  std::string GetId() const { return GetAttr("id"); }
  void SetCategory(std::string_view V) const { SetAttr("category", V); }
  void SetSourceModel(std::string_view V) const { SetAttr("sourceModel", V); }
  void SetId(std::string_view V) const { SetAttr("id", V); }
  // A second list over the same element: the class itself lists its `constraint` children, this
  // one its `feature` children. Indexes of the two are unrelated.
  TXMLBoundList<TXMLFeature> Features() const { return {Doc(), Node(), "feature"}; }
};

class TXMLRimClass : public TXMLClassArtefact {
 public:
  using TXMLClassArtefact::TXMLClassArtefact;
  // Creates an empty `super` when the class has none, so an absent reference shows as an empty
  // xref and not as an unset view.
  TXMLXReference GetSuper() const { return Child<TXMLXReference>("super"); }
};

class TXMLCloneClass : public TXMLClassArtefact {
 public:
  using TXMLClassArtefact::TXMLClassArtefact;
  bool GetAbstract() const { return GetBoolAttr("abstract"); }
  std::string GetTypeName() const { return GetAttr("typeName"); }
  void SetAbstract(bool V) const { SetBoolAttr("abstract", V); }
  void SetTypeName(std::string_view V) const { SetAttr("typeName", V); }
  // The type is recursive: a choice is a clone class again, with features, constraints and choices
  // of its own.
  TXMLBoundList<TXMLCloneClass> Choices() const { return {Doc(), Node(), "choice"}; }
};

// The version is an attribute of the element, and its `class` children are the list items.
class TXMLRIM : public TXMLBoundList<TXMLRimClass> {
 public:
  TXMLRIM(std::shared_ptr<TXMLDoc> Doc, TXMLNode* Node) : TXMLBoundList<TXMLRimClass>(std::move(Doc), Node, "class") {}
  std::string GetVersion() const { return GetAttr("version"); }
  void SetVersion(std::string_view V) const { SetAttr("version", V); }
};

// The descriptive part of a template. Plain values are attributes; identifiers and the publisher
// are child elements, which their getters create when absent.
class TXMLTemplateMetadata : public TXMLBoundNode {
 public:
  using TXMLBoundNode::TXMLBoundNode;
  std::string GetName() const { return GetAttr("name"); }
  std::string GetIntention() const { return GetAttr("intention"); }
  std::string GetVersion() const { return GetAttr("version"); }
  std::string GetRepositoryURL() const { return GetAttr("repositoryURL"); }
  std::string GetFormat() const { return GetAttr("format"); }
  std::string GetDescriptionLanguage() const { return GetAttr("descriptionLanguage"); }
  std::string GetDescription() const { return GetAttr("description"); }
  std::string GetDetailedDescription() const { return GetAttr("detailedDescription"); }
  std::string GetEvidenceSource() const { return GetAttr("evidenceSource"); }
  std::string GetCautionPoints() const { return GetAttr("cautionPoints"); }
  std::string GetPublicationStatus() const { return GetAttr("publicationStatus"); }
  std::string GetPublicationStatusChangeDate() const { return GetAttr("publicationStatusChangeDate"); }
  std::string GetEffectiveDate() const { return GetAttr("effectiveDate"); }
  TXMLIdentifier GetId() const { return Child<TXMLIdentifier>("id"); }
  TXMLIdentifier GetDerivationModel() const { return Child<TXMLIdentifier>("derivationModel"); }
  TXMLIdentifier GetReferenceModelId() const { return Child<TXMLIdentifier>("referenceModelId"); }
  TXMLNameAndContact GetPublisher() const { return Child<TXMLNameAndContact>("publisher"); }
  // The revisions lie directly under this element, so the list is built over Node() itself and,
  // unlike GetPublisher, adds nothing when there are none.
  TXMLRevisionList GetRevision() const { return {Doc(), Node()}; }
  TXMLIdentifier GetSupercededBy() const { return Child<TXMLIdentifier>("supercededBy"); }
  void SetName(std::string_view V) const { SetAttr("name", V); }
  void SetIntention(std::string_view V) const { SetAttr("intention", V); }
  void SetVersion(std::string_view V) const { SetAttr("version", V); }
  void SetRepositoryURL(std::string_view V) const { SetAttr("repositoryURL", V); }
  void SetFormat(std::string_view V) const { SetAttr("format", V); }
  void SetDescriptionLanguage(std::string_view V) const { SetAttr("descriptionLanguage", V); }
  void SetDescription(std::string_view V) const { SetAttr("description", V); }
  void SetDetailedDescription(std::string_view V) const { SetAttr("detailedDescription", V); }
  void SetEvidenceSource(std::string_view V) const { SetAttr("evidenceSource", V); }
  void SetCautionPoints(std::string_view V) const { SetAttr("cautionPoints", V); }
  void SetPublicationStatus(std::string_view V) const { SetAttr("publicationStatus", V); }
  void SetPublicationStatusChangeDate(std::string_view V) const { SetAttr("publicationStatusChangeDate", V); }
  void SetEffectiveDate(std::string_view V) const { SetAttr("effectiveDate", V); }
};

// The root element `Template`.
class TXMLTemplate : public TXMLTemplateMetadata {
 public:
  using TXMLTemplateMetadata::TXMLTemplateMetadata;
  // Its Node() is never null, because an absent `model` is created empty. The importer
  // dereferences it on that ground.
  TXMLCloneClass GetModel() const { return Child<TXMLCloneClass>("model"); }
  TXMLRIM GetRim() const { return Child<TXMLRIM>("rim"); }
  TXMLAttachmentList GetAttachment() const { return {Doc(), Node()}; }
};

// Loads a template file (any well-formed XML); the reader's error passes to the caller. Answers
// an unset template when the document's top-level element is not `Template`
// (by local name, exactly); each top-level name is written to the log.
TXMLTemplate LoadTemplateDocument(const std::filesystem::path& FileName);
// Goes through the same reading and root check as the file variant. A set result holds its share
// of the document, so the caller has no document to keep; with an unset result the document is
// dropped.
TXMLTemplate LoadTemplateDocumentFromString(std::string_view Text);

// ---- list members

template <class Item>
std::vector<TXMLNode*> TXMLBoundList<Item>::Members() const {
  std::vector<TXMLNode*> Result;
  // Covers both an unset view and an element without a child list. Both count as an empty list,
  // not as an error.
  if (Node() == nullptr || Node()->Children() == nullptr) return Result;
  for (TXMLNode* E : Node()->Children()->ElementList())
    if (XMLLocalName(E->Name()) == ItemNameValue) Result.push_back(E);
  return Result;
}

// Declared ahead of the templates that call it: the call does not depend on Item, so the name has
// to be known where they are defined. It always throws, which is what lets Member and Insert go on
// without a return.
void RaiseBoundListIndex(int32_t Index);

template <class Item>
TXMLNode* TXMLBoundList<Item>::Member(int32_t Index) const {
  const auto List = Members();
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. For
  // two members, 0 and 1 pass while -1 and 2 raise.
  if (Index < 0 || static_cast<size_t>(Index) >= List.size()) RaiseBoundListIndex(Index);
  return List[static_cast<size_t>(Index)];
}

template <class Item>
Item TXMLBoundList<Item>::Insert(int32_t Index) const {
  const auto List = Members();
  if (Index < 0 || static_cast<size_t>(Index) > List.size()) RaiseBoundListIndex(Index);
  // There is no member to insert before at the end of the list, which includes index 0 of an empty
  // one.
  if (static_cast<size_t>(Index) == List.size()) return Add();
  TXMLNode& Parent = Element();
  // A member index is not a child index. With children id, revision A and revision B, Insert(1)
  // means "before B", and B is child 2, so the new element goes to 2 and B moves to 3.
  const int32_t At = Parent.IndexOfNode(List[static_cast<size_t>(Index)]);
  Parent.Children()->Insert(At, std::make_unique<TXMLNode>(ChildNameFor(ItemNameValue)));
  TXMLNode* Made = Parent.Children()->GetNode(At);
  // The node was made on its own, so it is given the parent's document here, as ForceChildElement
  // does for the children it makes.
  Made->SetDocument(Parent.Document());
  return Item(Doc(), Made);
}

template <class Item>
void TXMLBoundList<Item>::Clear() const {
  // The loop runs over the snapshot, so extraction does not disturb it. The child index is looked
  // up anew for each member because every extraction shifts the ones behind it.
  for (TXMLNode* M : Members()) Element().ExtractNode(Element().IndexOfNode(M));
}

template <class Item>
void TXMLBoundList<Item>::Delete(int32_t Index) const {
  // Checks the index before anything is changed, so a bad one raises and leaves the tree as it
  // was.
  TXMLNode* M = Member(Index);
  Element().ExtractNode(Element().IndexOfNode(M));
}

template <class Item>
int32_t TXMLBoundList<Item>::Remove(const Item& Which) const {
  // Compares node pointers, not content: a view of another element with equal attributes is not
  // found, nor is an unset view. For authors A, B and C, removing B answers 1, its place before
  // the extraction.
  const auto List = Members();
  for (size_t I = 0; I < List.size(); ++I)
    if (List[I] == Which.Node()) {
      Element().ExtractNode(Element().IndexOfNode(List[I]));
      return static_cast<int32_t>(I);
    }
  return -1;
}

}  // namespace qv
