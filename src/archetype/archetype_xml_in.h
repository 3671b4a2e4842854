// What the model's readers see of the archetype XML: a compact, read-only
// tree of elements with their attributes and value text. It is made
// either from a light XML tree (a node handed to LoadFromXML, a document,
// a copy) or straight from the text of a file by a quick
// reader that takes the common shape of the files the editor writes and
// leaves everything else to the XML reader, so both give the model the
// same names, values and order.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TArchetypeXMLInput;
class TXMLNode;

// One element. Values are decoded as the light tree decodes them
// (entities, and text that is not UTF-8 read as Windows-1252); a view
// stays valid while its input lives.
class TArchetypeXMLIn {
 public:
  std::string_view Name() const { return name_; }
  int AttributeCount() const;
  bool HasAttribute(std::string_view name) const;
  // The value of the first attribute of that name, empty when there is none.
  std::string_view Attribute(std::string_view name) const;
  std::string GetAttribute(std::string_view name) const { return std::string(Attribute(name)); }
  // The same, answering whether there is one.
  bool FindAttribute(std::string_view name, std::string_view& value) const;
  // The last text child, empty when there is none (TXMLNode::AsString).
  std::string_view Text() const;
  // The first child element of that name, or null.
  const TArchetypeXMLIn* FindChild(std::string_view name) const;
  // The first element of that name below this one in document order, or null.
  const TArchetypeXMLIn* FindDescendant(std::string_view name) const;

  // The child elements in document order.
  class TIterator {
   public:
    TIterator(const TArchetypeXMLIn* at) : at_(at) {}
    const TArchetypeXMLIn& operator*() const { return *at_; }
    TIterator& operator++() {
      at_ = at_->Next();
      return *this;
    }
    bool operator!=(const TIterator& other) const { return at_ != other.at_; }

   private:
    const TArchetypeXMLIn* at_;
  };
  struct TChildren {
    const TArchetypeXMLIn* first;
    TIterator begin() const { return first; }
    TIterator end() const { return nullptr; }
  };
  TChildren Children() const { return {FirstChild()}; }

 private:
  friend class TArchetypeXMLInput;
  const TArchetypeXMLIn* FirstChild() const { return firstChild_; }
  const TArchetypeXMLIn* Next() const { return next_; }

  const TArchetypeXMLInput* input_ = nullptr;
  // Made from a light tree: its node, which answers attributes and text
  // when they are asked for (most never are).
  const TXMLNode* node_ = nullptr;
  std::string_view name_;
  std::string_view text_;  // stored (escaped) form
  const TArchetypeXMLIn* firstChild_ = nullptr;
  const TArchetypeXMLIn* next_ = nullptr;
  uint32_t firstAttribute_ = 0, attributeEnd_ = 0;
};

// The elements of one document (or subtree) in document order.
class TArchetypeXMLInput {
 public:
  TArchetypeXMLInput() = default;
  TArchetypeXMLInput(const TArchetypeXMLInput&) = delete;
  TArchetypeXMLInput& operator=(const TArchetypeXMLInput&) = delete;

  // The subtree of a light XML node, which must outlive the input.
  explicit TArchetypeXMLInput(const TXMLNode& top);

  // Reads a whole document from its text, carriage returns and Ctrl-Z
  // already dropped. Answers false, leaving the input empty, for anything
  // outside the common shape (comments, processing instructions inside the
  // root, a DOCTYPE, control characters, elements deeper than maxDepth,
  // anything not well formed): the XML reader must read that text.
  bool ReadText(std::string text, int maxDepth);

  // Null while empty.
  const TArchetypeXMLIn* Root() const { return chunks_.empty() ? nullptr : chunks_.front().get(); }

 private:
  friend class TArchetypeXMLIn;
  struct TAttribute {
    std::string_view Name;
    std::string_view Value;  // stored (escaped) form
  };
  // The decoded form of a stored value: a view of it when decoding changes
  // nothing, else a copy kept with the input.
  std::string_view Decoded(std::string_view stored) const;
  void AddTree(const TXMLNode& node);
  bool Scan(int maxDepth);
  void Clear();

  std::string text_;
  // Names joined from a prefix and a local name.
  std::deque<std::string> names_;
  mutable std::deque<std::string> decoded_;
  // A new element, in blocks that never move.
  TArchetypeXMLIn& NewElement();
  std::vector<std::unique_ptr<TArchetypeXMLIn[]>> chunks_;
  size_t chunkUsed_ = 0;
  std::vector<TAttribute> attributes_;
};

}  // namespace qv
