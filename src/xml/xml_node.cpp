/*
 * Builds, searches, edits and writes an XML tree whose text and attribute values stay escaped
 * until a caller asks for them decoded. A node made from a TXMLStore starts with its name and a
 * record index; the first request for its attributes or children goes through Ready() to Expand(),
 * which fills one level. WriteTree and NodeCount read the records of an unfilled node directly and
 * leave it unfilled. One mutex and a reference count on the store let several readers do this at
 * once, but edits take no lock of their own. A node list pairs an owning vector with a second one
 * of element pointers, and its methods have to keep the two in step.
 */
#include "xml/xml_node.h"

#include <mutex>
#include <stdexcept>
#include <typeinfo>

#include "platform/sys_exceptions.h"
#include "util/utf8_text.h"
#include "xml/xml_codecs.h"
#include "xml/xml_doc.h"
#include "xml/xml_store.h"

namespace qv {

namespace {

// A decoded value: the text is UTF-8, and input that is not is read as
// Windows-1252.
std::string Decode(std::string_view Stored) {
  std::string S = XMLUnescape(Stored);
  return IsValidUtf8(S) ? S : EnsureUtf8(S);
}

// Counterpart of Decode: text is brought to UTF-8 before it is escaped, so the stored form is
// built from UTF-8 whatever the caller passed.
std::string Encode(std::string_view Plain) {
  return IsValidUtf8(Plain) ? XMLEscape(Plain) : XMLEscape(EnsureUtf8(Plain));
}

// The exact class of a node. The type_info objects are compared by address
// first: a mismatch by name costs a string comparison.
enum class TKind { Element, Text, Comment, Other };

// A class derived from one of the three answers Other, not its base, so code that treats a node as
// plain cannot bypass an override.
TKind KindOf(const TXMLNode& Node) {
  const std::type_info& T = typeid(Node);
  if (&T == &typeid(TXMLNode)) return TKind::Element;
  if (&T == &typeid(TXMLTextNode)) return TKind::Text;
  if (&T == &typeid(TXMLCommentNode)) return TKind::Comment;
  // The same type can have type_info objects at different addresses when it is used across shared
  // libraries, so an address mismatch is not yet a no.
  if (T == typeid(TXMLNode)) return TKind::Element;
  if (T == typeid(TXMLTextNode)) return TKind::Text;
  if (T == typeid(TXMLCommentNode)) return TKind::Comment;
  return TKind::Other;
}

bool IsElement(const TXMLNode& Node) { return KindOf(Node) == TKind::Element; }

// Three pointers take the heap's smallest block, as one does; most lists
// are short and then never grow.
constexpr size_t FirstCapacity = 3;

}  // namespace

// ---- TXMLObj

std::string TXMLObj::GetXML() { return GetXMLFmt(1); }

// Dispatches through the virtual WriteTo, so one body serves nodes, lists and attributes alike.
std::string TXMLObj::GetXMLFmt(int32_t Option) {
  TXMLStringWriter W(65536, 65536);
  W.Option = Option;
  WriteTo(W);
  return W.TakeText();
}

// ---- attributes

void TXMLAttribute::WriteTo(TXMLWriter& Writer) {
  Writer.WriteString(Name);
  Writer.WriteString("=\"");
  // Value is already escaped; escaping here would turn &amp; into &amp;amp;.
  Writer.WriteString(Value);
  Writer.WriteChar('"');
}

std::string TXMLAttribute::GetValue() const { return Decode(Value); }

void TXMLAttribute::SetValue(std::string_view AValue) { Value = Encode(AValue); }

void TXMLAttributeList::WriteTo(TXMLWriter& Writer) {
  for (const auto& A : Items) {
    Writer.WriteChar(' ');
    A->WriteTo(Writer);
  }
}

// Takes ownership and returns a borrowed pointer. It survives later growth of the list, since only
// the owning pointers move, and ends when the attribute is deleted. Names are not checked for
// duplicates; Find answers the first.
TXMLAttribute* TXMLAttributeList::Add(std::unique_ptr<TXMLAttribute> Attribute) {
  Assert(Attribute != nullptr, "Adding nil attribute");
  if (Items.capacity() == 0) Items.reserve(FirstCapacity);
  Items.push_back(std::move(Attribute));
  return Items.back().get();
}

void TXMLAttributeList::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  Items.erase(Items.begin() + Index);
}

void TXMLAttributeList::Remove(std::string_view Name) {
  for (auto It = Items.begin(); It != Items.end(); ++It)
    if ((*It)->Name == Name) {
      Items.erase(It);
      // The erase has invalidated the iterator, so the loop must end here. A second attribute of
      // the same name stays and is the one Find sees next.
      return;
    }
}

TXMLAttribute* TXMLAttributeList::Find(std::string_view Name) const {
  for (const auto& A : Items)
    if (A->Name == Name) return A.get();
  return nullptr;
}

TXMLAttribute* TXMLAttributeList::Item(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return Items[static_cast<size_t>(Index)].get();
}

std::string TXMLAttributeList::GetValue(std::string_view Name) const {
  const TXMLAttribute* A = Find(Name);
  return A ? A->GetValue() : std::string();
}

// An existing attribute keeps its place in the order. The two branches differ in who escapes: the
// attribute's SetValue encodes by itself, while the constructor expects the stored form.
void TXMLAttributeList::SetValue(std::string_view Name, std::string_view Value) {
  if (TXMLAttribute* A = Find(Name)) A->SetValue(Value);
  else Add(std::make_unique<TXMLAttribute>(std::string(Name), Encode(Value)));
}

// ---- node list

void TXMLNodeList::WriteTo(TXMLWriter& Writer) {
  for (const auto& N : Nodes) N->WriteTo(Writer);
}

// Appending at the end of both vectors keeps Elements in document order without a rebuild. The raw
// pointer is taken before the move, which leaves Node null.
TXMLNode* TXMLNodeList::Add(std::unique_ptr<TXMLNode> Node) {
  Assert(Node != nullptr, "Adding nil node");
  TXMLNode* N = Node.get();
  if (Nodes.capacity() == 0) Nodes.reserve(FirstCapacity);
  Nodes.push_back(std::move(Node));
  if (IsElement(*N)) {
    if (Elements.capacity() == 0) Elements.reserve(FirstCapacity);
    Elements.push_back(N);
  }
  return N;
}

// Elements goes first because its pointers are about to belong to someone else. Moving leaves null
// slots in Nodes, which the final clear drops.
void TXMLNodeList::ExtractAll(std::vector<std::unique_ptr<TXMLNode>>& Into) {
  Elements.clear();
  for (auto& N : Nodes) Into.push_back(std::move(N));
  Nodes.clear();
}

void TXMLNodeList::Clear() {
  Elements.clear();
  Nodes.clear();
}

TXMLNode* TXMLNodeList::GetNode(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return Nodes[static_cast<size_t>(Index)].get();
}

// Counts elements only: with the children text, a, text, b, GetItem(1) is b while GetNode(1) is a.
TXMLNode* TXMLNodeList::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= ElementCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return Elements[static_cast<size_t>(Index)];
}

int32_t TXMLNodeList::IndexOf(const TXMLNode* Node) const {
  for (size_t I = 0; I < Nodes.size(); ++I)
    if (Nodes[I].get() == Node) return static_cast<int32_t>(I);
  return -1;
}

void TXMLNodeList::Rebuild() {
  Elements.clear();
  for (const auto& N : Nodes)
    if (IsElement(*N)) Elements.push_back(N.get());
}

// Index may equal Count(), which appends. An index into Nodes does not tell the place in Elements,
// so that vector is derived again.
void TXMLNodeList::Insert(int32_t Index, std::unique_ptr<TXMLNode> Node) {
  Assert(Node != nullptr, "Adding nil node");
  if (Index < 0 || Index > Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  Nodes.insert(Nodes.begin() + Index, std::move(Node));
  Rebuild();
}

void TXMLNodeList::SetNode(int32_t Index, std::unique_ptr<TXMLNode> Node) {
  Assert(Node != nullptr, "Adding nil node");
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  // Elements is not rebuilt, so it must not keep the node that goes.
  TXMLNode* Old = Nodes[static_cast<size_t>(Index)].get();
  // An outgoing element hands its slot to a new element, or leaves null for the erase below. This
  // has to run before the assignment at the end, which deletes Old and empties Node.
  for (TXMLNode*& E : Elements)
    if (E == Old) E = IsElement(*Node) ? Node.get() : nullptr;
  std::erase(Elements, nullptr);
  Nodes[static_cast<size_t>(Index)] = std::move(Node);
}

std::unique_ptr<TXMLNode> TXMLNodeList::Extract(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  // Ownership is moved out first, so the erase removes a null slot and the node lives on with the
  // caller.
  std::unique_ptr<TXMLNode> N = std::move(Nodes[static_cast<size_t>(Index)]);
  Nodes.erase(Nodes.begin() + Index);
  Rebuild();
  return N;
}

// Searches from the end, so in "a<b/>c" it answers the node of "c". The cast also matches
// comments, which derive from the text class, hence the IsComment test.
TXMLTextNode* TXMLNodeList::FindTextNode() const {
  for (auto It = Nodes.rbegin(); It != Nodes.rend(); ++It)
    if (auto* T = dynamic_cast<TXMLTextNode*>(It->get()); T && !T->IsComment()) return T;
  return nullptr;
}

TXMLTextNode* TXMLNodeList::TextNode() {
  if (TXMLTextNode* T = FindTextNode()) return T;
  return static_cast<TXMLTextNode*>(Add(std::make_unique<TXMLTextNode>()));
}

// Decides between an open tag and " />" when an element is written. A list that holds nothing but
// empty text has no content, so its element comes out as <a />.
bool TXMLNodeList::HasContent() const {
  if (!Elements.empty()) return true;
  for (const auto& N : Nodes) {
    // A text or comment node's text is its own: no copy to look at it.
    const TKind K = KindOf(*N);
    if (K == TKind::Text || K == TKind::Comment) {
      if (!static_cast<const TXMLTextNode&>(*N).Text.empty()) return true;
    } else if (!N->GetText().empty()) {
      return true;
    }
  }
  return false;
}

// ---- node

TXMLNode::TXMLNode(std::string AName, std::string_view Text)
    : AttributeList(&OwnAttributes), NameValue(std::move(AName)), ChildList(&OwnChildren) {
  if (!Text.empty()) ChildList->Add(std::make_unique<TXMLTextNode>(Text));
}

TXMLNode::TXMLNode(std::string AName, std::unique_ptr<TXMLAttributeList> Attributes,
                   std::unique_ptr<TXMLNodeList> Children)
    : AttributeList(&OwnAttributes), NameValue(std::move(AName)), ChildList(&OwnChildren) {
  if (Attributes) OwnAttributes.Items = std::move(Attributes->Items);
  if (Children) {
    // Only the owning pointers move, the nodes stay at their addresses, so the raw pointers taken
    // over in Elements remain valid.
    OwnChildren.Nodes = std::move(Children->Nodes);
    OwnChildren.Elements = std::move(Children->Elements);
  }
}

TXMLNode::~TXMLNode() {
  // A node not yet filled holds only a count of its store.
  if (TXMLStore* S = Stored.load(std::memory_order_acquire)) TXMLStore::Release(S);
  // ChildList is read directly here and below: Children() would fill an unfilled node just to free
  // it.
  if (!ChildList || ChildList->Nodes.empty()) return;
  // Each node is emptied before it dies, so no destructor ever recurses:
  // the walk goes down to a node without children, frees it, and empties a
  // list once all its members are gone. It runs in document order, the
  // order a loaded tree lies in memory, and holds one entry per level.
  struct TLevel {
    TXMLNodeList* List;
    size_t Next;
  };
  std::vector<TLevel> Levels{{ChildList, 0}};
  while (!Levels.empty()) {
    TLevel& Top = Levels.back();
    auto& Nodes = Top.List->Nodes;
    if (Top.Next == Nodes.size()) {
      Nodes.clear();
      Top.List->Elements.clear();
      Levels.pop_back();
      continue;
    }
    TXMLNode* N = Nodes[Top.Next].get();
    // A child with children is entered without advancing Next. When its level is popped its list
    // is empty, so the second look at the same slot falls through to the reset.
    if (N->ChildList && !N->ChildList->Nodes.empty()) {
      Levels.push_back({N->ChildList, 0});  // Top is not used after this
      continue;
    }
    // This runs the node's own destructor, which returns early on the emptied list; for an
    // unfilled node it gives back the count on the store.
    Nodes[Top.Next++].reset();
  }
}

// For callers that cannot do without a list. Children() fills the node first, and the assertion
// also fires on an element whose list was removed by SetChildren(nullptr).
TXMLNodeList& TXMLNode::Kids() const {
  TXMLNodeList* L = Children();
  Assert(L != nullptr, "Children not supported on text nodes");
  return *L;
}

namespace {

// Nodes are filled from their stores under one lock: a tree that several
// threads only read stays safe to read while its nodes are being made.
std::mutex& FillLock() {
  // One mutex for all trees, created on first use. It is not recursive: code that holds it must
  // not call Children() or Attributes() on an unfilled node, since Expand would lock it again.
  static std::mutex M;
  return M;
}

}  // namespace

std::unique_ptr<TXMLNode> TXMLNode::FromStore(TXMLStore& Store, size_t Index) {
  const TXMLStore::TRecord& R = Store.Records[Index];
  auto N = std::make_unique<TXMLNode>(std::string(R.View()));
  N->DocumentValue = Store.Doc;
  // End() is the index just past the node's last descendant record. Index + 1 means there is
  // nothing below, so such a node is complete at once and takes no count on the store.
  if (R.End() > Index + 1) {
    TXMLStore::AddRef(&Store);
    N->StoredIndex = Index;
    // Relaxed is enough because no other thread can see the new node yet; the release store at the
    // end of Expand publishes it with its parent.
    N->Stored.store(&Store, std::memory_order_relaxed);
  }
  return N;
}

// Turns the records directly below this node into attributes and child nodes. Child elements are
// themselves left unfilled, so each call does one level and the depth of the file does not matter
// here.
void TXMLNode::Expand() const {
  std::lock_guard<std::mutex> Hold(FillLock());
  TXMLStore* S = Stored.load(std::memory_order_relaxed);
  // Another thread filled the node while this one waited for the lock.
  if (!S) return;
  // The own lists are used directly, because the accessors would come back here through Ready()
  // and block on the lock already held.
  auto& Items = const_cast<TXMLNode*>(this)->OwnAttributes.Items;
  auto& Nodes = const_cast<TXMLNode*>(this)->OwnChildren.Nodes;
  auto& Elements = const_cast<TXMLNode*>(this)->OwnChildren.Elements;
  try {
    // While this is open, the nodes and attributes made below are allocated from the store's
    // arena.
    TXMLArena::TOpen Use(S->Arena);
    const size_t End = S->Records[StoredIndex].End();
    const size_t First = S->FirstChild(StoredIndex);
    // Attribute records lie between the element and its first child. For an element at 5 with
    // attributes at 6 and 7, First is 8 and two slots are reserved.
    if (First > StoredIndex + 1) {
      Items.reserve(First - StoredIndex - 1);
      for (size_t K = StoredIndex + 1; K < First; ++K) {
        const TXMLStore::TRecord& A = S->Records[K];
        auto Item = std::make_unique<TXMLAttribute>(std::string(A.View()), std::string(A.Value()));
        Item->SetDocument(S->Doc);
        Items.push_back(std::move(Item));
      }
    }
    size_t Count = 0, ElementsCount = 0;
    // Stepping by End() jumps over a child's whole subtree. With a child element at 8 ending at 11
    // and a text at 11 ending at 12, J takes 8 and 11, giving a Count of 2 and an ElementsCount of
    // 1.
    for (size_t J = First; J < End; J = S->Records[J].End()) {
      ++Count;
      if (S->Records[J].Kind() == TXMLStore::TKind::Element) ++ElementsCount;
    }
    if (Count > 0) Nodes.reserve(Count);
    if (ElementsCount > 0) Elements.reserve(ElementsCount);
    for (size_t J = First; J < End; J = S->Records[J].End()) {
      const TXMLStore::TRecord& C = S->Records[J];
      if (C.Kind() == TXMLStore::TKind::Element) {
        Nodes.push_back(FromStore(*S, J));
        Elements.push_back(Nodes.back().get());
      } else if (C.Kind() == TXMLStore::TKind::Text) {
        Nodes.push_back(std::make_unique<TXMLTextNode>(C.View()));
      } else {
        Nodes.push_back(std::make_unique<TXMLCommentNode>(C.View()));
      }
    }
  } catch (...) {
    // Left as it was, to be filled again.
    Elements.clear();
    // Dropping the children also returns the counts they took on the store. Stored is still set,
    // so the next access starts over with empty lists.
    Nodes.clear();
    Items.clear();
    throw;
  }
  // Must follow the last change to the lists: a thread that reads null in Ready() with acquire
  // then sees them complete. The node's count is given back last, as S may end with it.
  Stored.store(nullptr, std::memory_order_release);
  TXMLStore::Release(S);
}

namespace {

// Where the tree writer puts its text: any writer through its virtual
// methods, or the string writer's buffer directly.
struct TAnyOut {
  TXMLWriter& W;
  void Char(char C) { W.WriteChar(C); }
  void Str(std::string_view S) { W.WriteString(S); }
};

// The qualified calls bypass virtual dispatch, so this is right only for a writer that is exactly
// a TXMLStringWriter; WriteTo checks that.
struct TStringOut {
  TXMLStringWriter& W;
  void Char(char C) { W.TXMLStringWriter::WriteChar(C); }
  void Str(std::string_view S) { W.TXMLStringWriter::WriteString(S); }
};

// A node not yet filled is written from its store: the same text its nodes
// would write (an element with records below it has content, since only
// text with more than blanks is kept), with the node's own name, which may
// have been changed.
template <typename TOut>
void WriteStored(const TXMLStore& S, size_t First, std::string_view Name, TOut& Out) {
  // Indices of elements whose closing tag is still due. An entry is closed when J reaches its
  // End(), innermost first.
  std::vector<size_t> Open;
  auto NameOf = [&](size_t J) { return J == First ? Name : S.Records[J].View(); };
  auto Close = [&] {
    Out.Str("</");
    Out.Str(NameOf(Open.back()));
    Out.Char('>');
    Open.pop_back();
  };
  const size_t Stop = S.Records[First].End();
  for (size_t J = First; J < Stop; ++J) {
    while (!Open.empty() && S.Records[Open.back()].End() == J) Close();
    const TXMLStore::TRecord& R = S.Records[J];
    const TXMLStore::TKind Kind = R.Kind();
    if (Kind == TXMLStore::TKind::Text) {
      Out.Str(R.View());
    } else if (Kind == TXMLStore::TKind::Comment) {
      Out.Str("<!--");
      Out.Str(R.View());
      Out.Str("-->");
    } else if (Kind == TXMLStore::TKind::Element) {
      Out.Char('<');
      Out.Str(NameOf(J));
      size_t K = J + 1;
      for (; K < R.End() && S.Records[K].Kind() == TXMLStore::TKind::Attribute; ++K) {
        const TXMLStore::TRecord& A = S.Records[K];
        Out.Char(' ');
        Out.Str(A.View());
        Out.Str("=\"");
        Out.Str(A.Value());
        Out.Char('"');
      }
      // Records beyond the attributes mean content. For <a x="1"><b/>hi</a>, a is 0 with End 4, x
      // is 1, b is 2 with End 3 and the text is 3: a has K = 2, so it stays open, while b has K =
      // 3 and is written as <b />.
      if (R.End() > K) {
        Out.Char('>');
        Open.push_back(J);
      } else {
        Out.Str(" />");
      }
      // The attributes have been written; the loop's increment then lands on K, the first record
      // after them.
      J = K - 1;
    }
  }
  while (!Open.empty()) Close();
}

}  // namespace

// The count is taken under the lock, because an Expand in another thread could otherwise release
// the store between the load and AddRef. The unlocked test spares filled nodes the lock.
TXMLStore* TXMLNode::HoldStore() const {
  if (!Stored.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard<std::mutex> Hold(FillLock());
  TXMLStore* S = Stored.load(std::memory_order_relaxed);
  if (S) TXMLStore::AddRef(S);
  return S;
}

template <typename TOut>
void TXMLNode::WriteTree(TXMLWriter& Writer, TOut Out) {
  // Plain elements below are written by this loop, one stack entry per open
  // element, and so are the plain text, comment and attribute classes; any
  // other class writes itself.
  struct TOpen {
    TXMLNode* Node;
    size_t Next;
  };
  std::vector<TOpen> Open;
  auto Start = [&Writer, &Open, &Out](TXMLNode* N) {
    if (TXMLStore* S = N->HoldStore()) {
      // Gives the count back on every way out, including an exception from the writer. The node
      // stays unfilled, so writing a loaded tree makes no nodes for it.
      const std::unique_ptr<TXMLStore, void (*)(TXMLStore*) noexcept> Held(S, &TXMLStore::Release);
      WriteStored(*S, N->StoredIndex, N->NameValue, Out);
      return;
    }
    Out.Char('<');
    Out.Str(N->NameValue);
    if (N->Attributes()) {
      for (const auto& A : N->Attributes()->Items) {
        Out.Char(' ');
        const TXMLAttribute& Attr = *A;
        const std::type_info& T = typeid(Attr);
        if (&T != &typeid(TXMLAttribute) && T != typeid(TXMLAttribute)) {
          // A derived attribute class writes itself through Writer, the same target Out wraps, so
          // the order of the text is kept.
          A->WriteTo(Writer);
          continue;
        }
        Out.Str(A->Name);
        Out.Str("=\"");
        Out.Str(A->Value);
        Out.Char('"');
      }
    }
    if (N->Children() && N->Children()->HasContent()) {
      Out.Char('>');
      Open.push_back({N, 0});
    } else {
      Out.Str(" />");
    }
  };
  Start(this);
  while (!Open.empty()) {
    TOpen& Top = Open.back();
    const TXMLNodeList& Kids = *Top.Node->Children();
    if (Top.Next < Kids.Nodes.size()) {
      // Next is advanced before the child is written, since Start may reallocate Open and leave
      // Top dangling.
      TXMLNode* N = Kids.Nodes[Top.Next++].get();
      const TKind K = KindOf(*N);
      if (K == TKind::Element) {
        Start(N);  // may grow Open: Top is not used after this
      } else if (K == TKind::Text) {
        Out.Str(static_cast<TXMLTextNode*>(N)->Text);
      } else if (K == TKind::Comment) {
        Out.Str("<!--");
        Out.Str(static_cast<TXMLTextNode*>(N)->Text);
        Out.Str("-->");
      } else {
        N->WriteTo(Writer);
      }
      continue;
    }
    Out.Str("</");
    Out.Str(Top.Node->NameValue);
    Out.Char('>');
    Open.pop_back();
  }
}

void TXMLNode::WriteTo(TXMLWriter& Writer) {
  // The test is for the exact class: a writer derived from TXMLStringWriter may override the
  // methods TStringOut skips.
  if (typeid(Writer) == typeid(TXMLStringWriter)) WriteTree(Writer, TStringOut{static_cast<TXMLStringWriter&>(Writer)});
  else WriteTree(Writer, TAnyOut{Writer});
}

// Text nodes override this to answer themselves, which lets the typed reads and writes below serve
// elements and text nodes with one body.
TXMLTextNode* TXMLNode::ValueNode(bool Create) { return Create ? Kids().TextNode() : Kids().FindTextNode(); }

TXMLTextNode* TXMLNode::RequireValue() {
  TXMLTextNode* T = ValueNode(false);
  if (!T) throw std::runtime_error("No value present");
  return T;
}

std::string TXMLNode::AsBinary() {
  TXMLTextNode* T = ValueNode(false);
  if (!T) return {};
  // The buffer is sized from the same stripped string that is decoded, so the two lengths belong
  // together.
  const std::string S = StripControlChars(T->Text);
  std::string R(Base64DecodedLength(S), '\0');
  Base64Decode(S, R.data(), R.size());
  return R;
}

// Fills the node, unlike NodeCount, which can answer from the store.
int32_t TXMLNode::ElementCount() { return Children() ? Children()->ElementCount() : 0; }

bool TXMLNode::AsBoolean() {
  const TXMLTextNode* T = RequireValue();
  if (T->Text.empty()) return false;
  // Only the first character counts, with a to z raised to upper case: 'y' (121) becomes 'Y' (89).
  // So "true", "yes" and "1" are true, while "false", "0" and " true" with its leading blank are
  // not.
  const char C = T->Text[0] >= 'a' && T->Text[0] <= 'z' ? char(T->Text[0] - 32) : T->Text[0];
  return C == '1' || C == 'J' || C == 'Y' || C == 'T';
}

TDateTime TXMLNode::AsDateTime() { return XMLStrToDateTime(RequireValue()->Text); }
double TXMLNode::AsFloat() { return XMLStrToFloat(RequireValue()->Text); }
int64_t TXMLNode::AsInt64() { return XMLStrToInt64(RequireValue()->Text); }
int32_t TXMLNode::AsInteger() { return XMLStrToInt(RequireValue()->Text); }

std::string TXMLNode::AsString() {
  const TXMLTextNode* T = ValueNode(false);
  return T ? Decode(T->Text) : std::string();
}

std::string TXMLNode::AsWideString() { return AsString(); }

// Answers the stored form: for "a&amp;b" this returns it unchanged, where AsString returns "a&b".
std::string TXMLNode::GetText() {
  const TXMLTextNode* T = ValueNode(false);
  return T ? T->Text : std::string();
}

// No escaping is needed, as the Base64 alphabet has no markup characters.
void TXMLNode::SetBinary(std::string_view Bytes) { SetText(Base64Encode(Bytes)); }

void TXMLNode::SetName(std::string_view AName) { NameValue = AName; }
void TXMLNode::SetBoolean(bool B) { SetText(B ? "true" : "false"); }
void TXMLNode::SetDateTime(TDateTime T) { SetText(XMLDateTimeToStr(T)); }
void TXMLNode::SetFloat(double X) { SetText(XMLFloatToStr(X)); }
void TXMLNode::SetInt64(int64_t N) { SetText(std::to_string(N)); }
void TXMLNode::SetInteger(int32_t N) { SetText(std::to_string(N)); }
void TXMLNode::SetString(std::string_view S) { SetText(Encode(S)); }
void TXMLNode::SetWideString(std::string_view S) { SetString(S); }
// S must already be escaped; SetString is the way in for plain text. Only the last text child is
// replaced, other text, comments and elements stay.
void TXMLNode::SetText(std::string_view S) { ValueNode(true)->Text = S; }

// Passes on this node's document to the new node alone, not to nodes below it.
TXMLNode* TXMLNode::AppendNode(std::unique_ptr<TXMLNode> Node) {
  Assert(Node != nullptr, "Adding nil node");
  Node->SetDocument(DocumentValue);
  return Kids().Add(std::move(Node));
}

TXMLNode* TXMLNode::AddChild(std::string_view AName) { return Kids().Add(std::make_unique<TXMLNode>(std::string(AName))); }

TXMLNode* TXMLNode::ForceChild(std::string_view AName) {
  TXMLNode* N = FindChild(AName);
  return N ? N : AddChild(AName);
}

// Always makes a new node, where SetText reuses the last one. Being last, the new text becomes the
// one the typed reads see.
void TXMLNode::AddText(std::string_view Text) { AppendNode(std::make_unique<TXMLTextNode>(Text)); }

void TXMLNode::AddAttribute(std::string_view AName, std::string_view Value) { AddRawAttribute(AName, Encode(Value)); }

// Value is taken as already escaped. There is no search for the name, so a second "x" is kept
// beside the first, and GetAttribute goes on answering the first; SetAttribute replaces instead.
void TXMLNode::AddRawAttribute(std::string_view AName, std::string_view Value) {
  if (!Attributes()) throw std::runtime_error("Attributes not supported on text nodes");
  Attributes()->Add(std::make_unique<TXMLAttribute>(std::string(AName), std::string(Value)));
}

void TXMLNode::AddIntegerAttribute(std::string_view AName, int32_t N) { AddRawAttribute(AName, std::to_string(N)); }

void TXMLNode::SetAttribute(std::string_view AName, std::string_view Value) {
  if (!Attributes()) throw std::runtime_error("Attributes not supported on text nodes");
  Attributes()->SetValue(AName, Value);
}

// A missing attribute and an empty one both answer empty; HasAttribute tells them apart.
std::string TXMLNode::GetAttribute(std::string_view AName) const {
  return Attributes() ? Attributes()->GetValue(AName) : std::string();
}

bool TXMLNode::HasAttribute(std::string_view AName) const { return Attributes() && Attributes()->Has(AName); }

int32_t TXMLNode::AttributeCount() const { return Attributes() ? Attributes()->Count() : 0; }

// Filling comes first, or a later Expand would add the stored attributes to the new ones. After a
// null list Attributes() answers null and adding an attribute throws, until another list is set.
void TXMLNode::SetAttributes(std::unique_ptr<TXMLAttributeList> List) {
  // The node keeps its own list object and takes over the members.
  Ready();
  if (!List) {
    OwnAttributes.Items.clear();
    AttributeList = nullptr;
    return;
  }
  OwnAttributes.Items = std::move(List->Items);
  AttributeList = &OwnAttributes;
}

TXMLNode* TXMLNode::FindChild(std::string_view AName) const {
  if (!Children()) return nullptr;
  for (TXMLNode* N : Children()->ElementList())
    if (N->NameValue == AName) return N;
  return nullptr;
}

// Visits the elements below Top in document order, without recursion, until
// Visit answers true.
template <typename F>
bool TXMLNode::WalkElements(const TXMLNode& Top, F&& Visit) {
  if (!Top.Children()) return false;
  struct TLevel {
    const std::vector<TXMLNode*>* List;
    size_t Next;
  };
  std::vector<TLevel> Stack{{&Top.Children()->ElementList(), 0}};
  while (!Stack.empty()) {
    TLevel& L = Stack.back();
    if (L.Next == L.List->size()) {
      Stack.pop_back();
      continue;
    }
    TXMLNode* N = (*L.List)[L.Next++];
    if (Visit(N)) return true;
    // Looked up after Visit, and the push may move the stack, so L is not used again. The levels
    // point into live element vectors, so Visit must not add or remove nodes.
    if (N->Children() && N->Children()->ElementCount() > 0) Stack.push_back({&N->Children()->ElementList(), 0});
  }
  return false;
}

TXMLNode* TXMLNode::FindDescendant(std::string_view AName) const {
  TXMLNode* Found = nullptr;
  WalkElements(*this, [&](TXMLNode* N) {
    if (N->NameValue != AName) return false;
    Found = N;
    return true;
  });
  return Found;
}

TXMLNode* TXMLNode::FindChildByAttribute(std::string_view ElementName, std::string_view AttrName,
                                         std::string_view Value) const {
  if (!Children()) return nullptr;
  for (TXMLNode* N : Children()->ElementList())
    if (N->NameValue == ElementName && N->HasAttribute(AttrName) && N->GetAttribute(AttrName) == Value) return N;
  return nullptr;
}

// Checks this node before its descendants. Node is left untouched when the answer is false.
bool TXMLNode::FindByID(std::string_view Id, TXMLNode*& Node) {
  auto Matches = [Id](const TXMLNode* N) { return N->HasAttribute("id") && N->GetAttribute("id") == Id; };
  if (Matches(this)) {
    Node = this;
    return true;
  }
  return WalkElements(*this, [&](TXMLNode* N) {
    if (!Matches(N)) return false;
    Node = N;
    return true;
  });
}

// Matches are appended; List is not cleared, so results of several calls can be collected. The
// node itself is not considered.
void TXMLNode::GetElementsByName(std::string_view AName, TXMLNodes& List, bool Recursive) const {
  if (!Children()) return;
  if (!Recursive) {
    for (TXMLNode* N : Children()->ElementList())
      if (N->NameValue == AName) List.push_back(N);
    return;
  }
  WalkElements(*this, [&](TXMLNode* N) {
    if (N->NameValue == AName) List.push_back(N);
    return false;
  });
}

void TXMLNode::GetElementsWithAttribute(std::string_view AttrName, TXMLNodes& List, bool Recursive) const {
  if (!Children()) return;
  if (!Recursive) {
    for (TXMLNode* N : Children()->ElementList())
      if (N->HasAttribute(AttrName)) List.push_back(N);
    return;
  }
  WalkElements(*this, [&](TXMLNode* N) {
    if (N->HasAttribute(AttrName)) List.push_back(N);
    return false;
  });
}

int32_t TXMLNode::NodeCount() const {
  // A node whose children are still in the store counts their records:
  // nothing is made for a count.
  if (Stored.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> Hold(FillLock());
    // Read again under the lock, because another thread may have filled the node since the first
    // test; the count then comes from the list below.
    if (const TXMLStore* S = Stored.load(std::memory_order_relaxed)) {
      const size_t End = S->Records[StoredIndex].End();
      size_t Count = 0;
      for (size_t J = S->FirstChild(StoredIndex); J < End; J = S->Records[J].End()) ++Count;
      return static_cast<int32_t>(Count);
    }
  }
  return Children() ? Children()->Count() : 0;
}

int32_t TXMLNode::IndexOfNode(const TXMLNode* Node) const { return Children() ? Children()->IndexOf(Node) : -1; }

std::unique_ptr<TXMLNode> TXMLNode::ExtractNode(int32_t Index) { return Kids().Extract(Index); }

// As with SetAttributes, the node is filled first so that stored children cannot turn up later
// beside the new ones. After a null list Kids() asserts, until another list is set.
void TXMLNode::SetChildren(std::unique_ptr<TXMLNodeList> List) {
  // The node keeps its own list object and takes over the members; the old
  // children go as they did with their list.
  Ready();
  if (!List) {
    OwnChildren.Clear();
    ChildList = nullptr;
    return;
  }
  OwnChildren.Nodes = std::move(List->Nodes);
  OwnChildren.Elements = std::move(List->Elements);
  ChildList = &OwnChildren;
}

std::unique_ptr<TXMLNode> TXMLNode::Clone(bool Deep) {
  auto C = std::make_unique<TXMLNode>(NameValue, GetText());
  if (!Deep) return C;
  // Pairs of an original and its copy whose elements are still to be copied.
  std::vector<std::pair<TXMLNode*, TXMLNode*>> Pending{{this, C.get()}};
  // Taking pairs from the end changes only which parent is served next: one pass appends all
  // element children of a parent, so siblings keep their order.
  while (!Pending.empty()) {
    auto [From, To] = Pending.back();
    Pending.pop_back();
    if (!From->Children()) continue;
    for (TXMLNode* N : From->Children()->ElementList()) {
      TXMLNode* Copy = To->AppendNode(std::make_unique<TXMLNode>(N->NameValue, N->GetText()));
      Pending.emplace_back(N, Copy);
    }
  }
  return C;
}

std::string TXMLNode::GetInnerXML() {
  TXMLStringWriter W(4096, 1024);
  if (Children()) Children()->WriteTo(W);
  return W.TakeText();
}

void TXMLNode::SetInnerXML(std::string_view Xml) {
  Assert(IsElement(*this), "Only available on Non DOM Nodes");
  TXMLDoc Doc;
  // The wrapping root lets a fragment have several top-level nodes or bare text and still parse as
  // one document.
  std::string Text = "<?xml version=\"1.0\"?>\r\n<root>\r\n";
  Text += Xml;
  Text += "\r\n</root>";
  // Parsed before the children go: a fragment that fails leaves them.
  Doc.LoadFromString(Text);
  Kids().Clear();
  // Taking index 0 each time keeps the fragment's order, and the count falls by one per pass,
  // which ends the loop.
  TXMLNode* Root = Doc.GetRoot();
  while (Root->NodeCount() > 0) AppendNode(Root->ExtractNode(0));
}

// Reads through GetText, so a missing text child is converted as an empty string instead of
// raising "No value present". Only a conversion error yields Default; other exceptions pass
// through.
int32_t TXMLNode::GetIntegerDef(int32_t Default) {
  try {
    return XMLStrToInt(GetText());
  } catch (const EConvertError&) {
    return Default;
  }
}

double TXMLNode::GetFloatDef(double Default) {
  try {
    return XMLStrToFloat(GetText());
  } catch (const EConvertError&) {
    return Default;
  }
}

// AsDateTime also throws when there is no text child and on comment nodes, and those are not
// conversion errors, hence the wider catch.
TDateTime TXMLNode::GetDateTimeDef(TDateTime Default) {
  try {
    return AsDateTime();
  } catch (const std::exception&) {
    return Default;
  }
}

// ---- text and comment nodes

void TXMLTextNode::SetName(std::string_view) { TXMLNode::SetName("#text"); }

// The argument is ignored: a comment's name is fixed.
void TXMLCommentNode::SetName(std::string_view) { TXMLNode::SetName("#comment"); }

void TXMLCommentNode::WriteTo(TXMLWriter& Writer) {
  Writer.WriteString("<!--");
  Writer.WriteString(Text);
  Writer.WriteString("-->");
}

namespace {
// Being noreturn, it lets the overrides below stand without a return value.
[[noreturn]] void NotSupported() { throw std::runtime_error("Not Supported"); }
}  // namespace

// Only these five typed reads are closed. AsString, GetText and the setters still work on a
// comment's own text.
bool TXMLCommentNode::AsBoolean() { NotSupported(); }
TDateTime TXMLCommentNode::AsDateTime() { NotSupported(); }
double TXMLCommentNode::AsFloat() { NotSupported(); }
int64_t TXMLCommentNode::AsInt64() { NotSupported(); }
int32_t TXMLCommentNode::AsInteger() { NotSupported(); }

}  // namespace qv
