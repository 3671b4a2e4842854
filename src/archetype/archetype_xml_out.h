// Where the archetype XML writers put their elements: straight into the
// text of a file (saves and digests, no tree to build and free), or into an
// XML tree (SaveToXML, the scratch documents of copies). Both give the same
// bytes once the tree is written.
//
// Elements come in document order: Open, the element's attributes, then
// its content (child elements or one text), then Close.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TXMLNode;

class TArchetypeXMLOut {
 public:
  virtual ~TArchetypeXMLOut() = default;
  // A child of the open element; the name must stay valid until its Close.
  virtual void Open(std::string_view name) = 0;
  // Attributes (escaped here) come before any content of the element.
  virtual void Attribute(std::string_view name, std::string_view value) = 0;
  virtual void IntegerAttribute(std::string_view name, int32_t value) = 0;
  // The element's text (escaped here): an empty text writes "<name />".
  virtual void Text(std::string_view text) = 0;
  virtual void Close() = 0;

  // An element holding only the text.
  void TextElement(std::string_view name, std::string_view text) {
    Open(name);
    Text(text);
    Close();
  }
  void IntegerElement(std::string_view name, int32_t value);
};

// Appends the elements below a node of a tree.
class TArchetypeXMLTree final : public TArchetypeXMLOut {
 public:
  explicit TArchetypeXMLTree(TXMLNode& parent) : open_{&parent} {}
  void Open(std::string_view name) override;
  void Attribute(std::string_view name, std::string_view value) override;
  void IntegerAttribute(std::string_view name, int32_t value) override;
  void Text(std::string_view text) override;
  void Close() override { open_.pop_back(); }

 private:
  std::vector<TXMLNode*> open_;
};

// Appends the text the tree would write (TXMLNode::WriteTo): attribute
// values and texts escaped as the tree stores them, "<name ... />" for an
// element without content. Unlike the tree it lays the elements out as a
// person reads and a version-control diff shows them: every child element
// on a line of its own, indented by two blanks a level; an element with a
// text keeps it on its line. Texts hold no unescaped "<" or ">", so the
// line breaks and blanks between a ">" and a "<" are the layout only. The
// string holds spare room while the writer lives and has its exact length
// again once it is gone.
class TArchetypeXMLText final : public TArchetypeXMLOut {
 public:
  explicit TArchetypeXMLText(std::string& text);
  ~TArchetypeXMLText() override;
  TArchetypeXMLText(const TArchetypeXMLText&) = delete;
  TArchetypeXMLText& operator=(const TArchetypeXMLText&) = delete;

  void Open(std::string_view name) override;
  void Attribute(std::string_view name, std::string_view value) override;
  void IntegerAttribute(std::string_view name, int32_t value) override;
  void Text(std::string_view text) override;
  void Close() override;

  // "<?xml version="1.0"?>" and a line feed, as a new document writes it.
  void Declaration();
  // The line feed after the last element.
  void EndOfDocument() { Put('\n'); }

 private:
  // Room for n more bytes, and where they go.
  char* Room(size_t n) {
    if (text_.size() - used_ < n) Grow(n);
    return text_.data() + used_;
  }
  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    used_ += s.size();
  }
  void Put(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Grow(size_t n);
  void EndStartTag() {
    if (startOpen_) {
      Put('>');
      startOpen_ = false;
    }
  }
  void AppendEscaped(std::string_view value);
  // A line feed and the blanks of that many levels.
  void NewLine(size_t levels);

  std::string& text_;
  size_t used_;
  std::vector<std::string_view> names_;
  // For each open element: whether it holds child elements (its end tag
  // then goes on a line of its own).
  std::vector<bool> withChildren_;
  // The last start tag still lacks its ">" (or " />").
  bool startOpen_ = false;
};

}  // namespace qv
