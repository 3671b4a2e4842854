#include "archetype/archetype_xml_in.h"

#include <algorithm>
#include <cstring>

#include "util/utf8_text.h"
#include "xml/xml_codecs.h"
#include "xml/xml_node.h"

namespace qv {

// --- elements

namespace {

const TXMLAttribute* NodeAttribute(const TXMLNode& node, std::string_view name) {
  const TXMLAttributeList* list = node.Attributes();
  return list ? list->Find(name) : nullptr;
}

}  // namespace

int TArchetypeXMLIn::AttributeCount() const {
  return node_ ? node_->AttributeCount() : static_cast<int>(attributeEnd_ - firstAttribute_);
}

bool TArchetypeXMLIn::HasAttribute(std::string_view name) const {
  if (node_) return NodeAttribute(*node_, name) != nullptr;
  for (uint32_t i = firstAttribute_; i < attributeEnd_; ++i)
    if (input_->attributes_[i].Name == name) return true;
  return false;
}

std::string_view TArchetypeXMLIn::Attribute(std::string_view name) const {
  std::string_view value;
  FindAttribute(name, value);
  return value;
}

bool TArchetypeXMLIn::FindAttribute(std::string_view name, std::string_view& value) const {
  if (node_) {
    const TXMLAttribute* a = NodeAttribute(*node_, name);
    value = a ? input_->Decoded(a->Value) : std::string_view();
    return a != nullptr;
  }
  for (uint32_t i = firstAttribute_; i < attributeEnd_; ++i)
    if (input_->attributes_[i].Name == name) {
      value = input_->Decoded(input_->attributes_[i].Value);
      return true;
    }
  value = {};
  return false;
}

std::string_view TArchetypeXMLIn::Text() const {
  if (node_) {
    const TXMLNodeList* kids = node_->Children();
    const TXMLTextNode* text = kids ? kids->FindTextNode() : nullptr;
    return text ? input_->Decoded(text->Text) : std::string_view();
  }
  return text_.empty() ? text_ : input_->Decoded(text_);
}

const TArchetypeXMLIn* TArchetypeXMLIn::FindChild(std::string_view name) const {
  for (const TArchetypeXMLIn* child = FirstChild(); child; child = child->Next())
    if (child->name_ == name) return child;
  return nullptr;
}

const TArchetypeXMLIn* TArchetypeXMLIn::FindDescendant(std::string_view name) const {
  // Depth first in document order; the siblings still to visit wait.
  std::vector<const TArchetypeXMLIn*> later;
  const TArchetypeXMLIn* e = firstChild_;
  while (e) {
    if (e->name_ == name) return e;
    if (e->firstChild_) {
      if (e->next_) later.push_back(e->next_);
      e = e->firstChild_;
    } else if (e->next_) {
      e = e->next_;
    } else if (!later.empty()) {
      e = later.back();
      later.pop_back();
    } else {
      e = nullptr;
    }
  }
  return nullptr;
}

// --- input

std::string_view TArchetypeXMLInput::Decoded(std::string_view stored) const {
  if (stored.find('&') == std::string_view::npos) {
    bool ascii = true;
    for (char c : stored)
      if (static_cast<unsigned char>(c) >= 0x80) {
        ascii = false;
        break;
      }
    if (ascii || IsValidUtf8(stored)) return stored;
  }
  std::string s = XMLUnescape(stored);
  decoded_.push_back(IsValidUtf8(s) ? std::move(s) : EnsureUtf8(s));
  return decoded_.back();
}

void TArchetypeXMLInput::Clear() {
  text_.clear();
  names_.clear();
  decoded_.clear();
  chunks_.clear();
  chunkUsed_ = 0;
  attributes_.clear();
}

TArchetypeXMLIn& TArchetypeXMLInput::NewElement() {
  constexpr size_t kChunk = 4096;
  if (chunks_.empty() || chunkUsed_ == kChunk) {
    chunks_.push_back(std::make_unique<TArchetypeXMLIn[]>(kChunk));
    chunkUsed_ = 0;
  }
  TArchetypeXMLIn& e = chunks_.back()[chunkUsed_++];
  e.input_ = this;
  return e;
}

TArchetypeXMLInput::TArchetypeXMLInput(const TXMLNode& top) { AddTree(top); }

void TArchetypeXMLInput::AddTree(const TXMLNode& top) {
  // Depth first without recursion: the node may come from a deep file.
  struct TLevel {
    const std::vector<TXMLNode*>* kids;
    size_t next;
    TArchetypeXMLIn* element;
    TArchetypeXMLIn* lastChild;  // null for none
  };
  std::vector<TLevel> open;
  auto add = [&](const TXMLNode& node) {
    TArchetypeXMLIn& e = NewElement();
    e.node_ = &node;
    e.name_ = node.Name();
    if (!open.empty()) {
      TLevel& parent = open.back();
      (parent.lastChild ? parent.lastChild->next_ : parent.element->firstChild_) = &e;
      parent.lastChild = &e;
    }
    if (const TXMLNodeList* kids = node.Children()) open.push_back({&kids->ElementList(), 0, &e, nullptr});
  };
  add(top);
  while (!open.empty()) {
    TLevel& level = open.back();
    if (level.next == level.kids->size()) {
      open.pop_back();
      continue;
    }
    add(*(*level.kids)[level.next++]);
  }
}

bool TArchetypeXMLInput::ReadText(std::string text, int maxDepth) {
  Clear();
  text_ = std::move(text);
  if (Scan(maxDepth)) return true;
  Clear();
  return false;
}

namespace {

// The characters of names: 1 may start one, 2 only follow.
constexpr struct TNameChars {
  uint8_t kind[256] = {};
  constexpr TNameChars() {
    for (int c = 'A'; c <= 'Z'; ++c) kind[c] = kind[c + 32] = 1;
    kind['_'] = 1;
    for (int c = '0'; c <= '9'; ++c) kind[c] = 2;
    kind['-'] = 2;
  }
} kNameChars;

bool IsNameStart(char c) { return kNameChars.kind[static_cast<unsigned char>(c)] == 1; }
bool IsNameChar(char c) { return kNameChars.kind[static_cast<unsigned char>(c)] != 0; }
// Once control characters are refused, these are the XML reader's blanks.
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

}  // namespace

// The grammar of the light reader, for the texts it reads the common way:
// a declaration, then one root element of start, end and empty tags with
// double-quoted attributes and text; blanks between the parts of a tag;
// names with an optional prefix. Text runs are kept as the reader keeps
// them: only those with more than blanks, without their leading blanks,
// the last one of an element being its text.
bool TArchetypeXMLInput::Scan(int maxDepth) {
  // One pass without branches: the control characters, and the quotes of
  // attributes to make room for.
  unsigned refused = 0;
  size_t quotes = 0;
  for (char c : text_) {
    const unsigned char u = static_cast<unsigned char>(c);
    refused |= unsigned(u < 0x20) & unsigned(u != '\n') & unsigned(u != '\t');
    quotes += u == '"';
  }
  if (refused) return false;
  // Room for the most attributes there can be (one per two quotes), up to
  // a bound: a text of a million quotes takes no more.
  constexpr size_t kMaxRoom = size_t(1) << 22;
  attributes_.reserve(std::min(quotes / 2, kMaxRoom) + 1);
  const char* p = text_.data();
  const char* const end = p + text_.size();
  auto blanks = [&] {
    while (p < end && IsBlank(*p)) ++p;
  };
  auto at = [&](std::string_view s) {
    return static_cast<size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
  };
  auto id = [&](std::string_view& out) {
    if (p == end || !IsNameStart(*p)) return false;
    const char* start = p;
    while (p < end && IsNameChar(*p)) ++p;
    out = std::string_view(start, static_cast<size_t>(p - start));
    return true;
  };
  // prefix ":" local-name, or local-name.
  auto qualifiedName = [&](std::string_view& out) {
    std::string_view prefix;
    if (!id(prefix)) return false;
    const char* afterPrefix = p;
    blanks();
    if (p == end || *p != ':') {
      p = afterPrefix;
      out = prefix;
      return true;
    }
    ++p;
    blanks();
    std::string_view local;
    if (!id(local)) return false;
    if (p - prefix.data() == static_cast<std::ptrdiff_t>(prefix.size() + 1 + local.size())) {
      out = std::string_view(prefix.data(), prefix.size() + 1 + local.size());
    } else {
      std::string& joined = names_.emplace_back(prefix);
      joined += ':';
      joined += local;
      out = joined;
    }
    return true;
  };
  // Attributes up to the tag's close.
  auto attributes = [&] {
    while (true) {
      blanks();
      if (p == end || !IsNameStart(*p)) return true;
      TAttribute a;
      if (!qualifiedName(a.Name)) return false;
      blanks();
      if (p == end || *p != '=') return false;
      ++p;
      blanks();
      if (p == end || *p != '"') return false;
      const char* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
      if (!close) return false;
      a.Value = std::string_view(p + 1, static_cast<size_t>(close - p - 1));
      p = close + 1;
      attributes_.push_back(a);
    }
  };

  // The prolog: a byte order mark, the declaration.
  blanks();
  if (at("\xEF\xBB\xBF")) p += 3;
  blanks();
  if (!at("<?")) return false;
  p += 2;
  blanks();
  std::string_view target;
  if (!id(target) || !attributes()) return false;
  blanks();
  if (!at("?>")) return false;
  p += 2;
  attributes_.clear();

  struct TOpen {
    TArchetypeXMLIn* element;
    TArchetypeXMLIn* lastChild;  // null for none
  };
  std::vector<TOpen> open;
  bool rootDone = false;
  while (true) {
    // Text up to the next tag.
    const char* run = p;
    // Tags mostly follow each other at once.
    if (p < end && *p != '<') {
      const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
      p = lt ? lt : end;
    }
    const char* visible = run;
    while (visible < p && IsBlank(*visible)) ++visible;
    if (visible < p) {
      // Outside the root only blanks are read the common way.
      if (open.empty()) return false;
      open.back().element->text_ = std::string_view(visible, static_cast<size_t>(p - visible));
    }
    if (p == end) return rootDone && open.empty();
    if (rootDone) return false;
    ++p;  // '<'
    if (p < end && *p == '/') {
      ++p;
      blanks();
      std::string_view name;
      if (!qualifiedName(name)) return false;
      blanks();
      if (p == end || *p != '>' || open.empty()) return false;
      ++p;
      if (open.back().element->name_ != name) return false;
      open.pop_back();
      rootDone = open.empty();
      continue;
    }
    blanks();
    std::string_view name;
    if (!qualifiedName(name)) return false;
    if (maxDepth > 0 && static_cast<int>(open.size()) + 1 > maxDepth) return false;
    const uint32_t firstAttribute = static_cast<uint32_t>(attributes_.size());
    if (!attributes()) return false;
    blanks();
    bool empty = false;
    if (at("/>")) {
      empty = true;
      p += 2;
    } else if (p < end && *p == '>') {
      ++p;
    } else {
      return false;
    }
    if (attributes_.size() >= UINT32_MAX - 1) return false;
    TArchetypeXMLIn& e = NewElement();
    e.name_ = name;
    e.firstAttribute_ = firstAttribute;
    e.attributeEnd_ = static_cast<uint32_t>(attributes_.size());
    if (!open.empty()) {
      TOpen& parent = open.back();
      (parent.lastChild ? parent.lastChild->next_ : parent.element->firstChild_) = &e;
      parent.lastChild = &e;
    }
    if (empty) rootDone = open.empty();
    else open.push_back({&e, nullptr});
  }
}

}  // namespace qv
