#include "archetype/archetype_xml_out.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

#include "util/utf8_text.h"
#include "xml/xml_codecs.h"
#include "xml/xml_node.h"

namespace qv {

namespace {

// Bytes XMLEscape copies as they are, below 128; bytes from 128 up are kept
// too when the whole value is valid UTF-8.
constexpr std::array<bool, 128> kPlainBytes = [] {
  std::array<bool, 128> plain{};
  for (int c = 32; c < 128; ++c) plain[static_cast<size_t>(c)] = true;
  for (char c : {'&', '<', '>', '"', '\''}) plain[static_cast<size_t>(c)] = false;
  for (int c : {9, 10, 12, 13}) plain[static_cast<size_t>(c)] = true;
  return plain;
}();

// The blanks a text starts with. The readers take blanks before a text for
// the layout and drop them, so they are written as character references,
// which they keep.
size_t LeadingBlanks(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && (text[n] == ' ' || text[n] == '\t' || text[n] == '\n' || text[n] == '\r')) ++n;
  return n;
}

std::string BlankReferences(std::string_view blanks) {
  std::string refs;
  for (char c : blanks) refs += "&#" + std::to_string(static_cast<int>(c)) + ";";
  return refs;
}

}  // namespace

void TArchetypeXMLOut::IntegerElement(std::string_view name, int32_t value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  TextElement(name, std::string_view(digits, static_cast<size_t>(end - digits)));
}

// --- into a tree

void TArchetypeXMLTree::Open(std::string_view name) { open_.push_back(open_.back()->AddChild(name)); }

void TArchetypeXMLTree::Attribute(std::string_view name, std::string_view value) {
  open_.back()->AddAttribute(name, value);
}

void TArchetypeXMLTree::IntegerAttribute(std::string_view name, int32_t value) {
  open_.back()->AddIntegerAttribute(name, value);
}

void TArchetypeXMLTree::Text(std::string_view text) {
  const size_t blanks = LeadingBlanks(text);
  TXMLNode& node = *open_.back();
  node.SetString(text.substr(blanks));
  if (blanks > 0) node.SetText(BlankReferences(text.substr(0, blanks)) + node.GetText());
}

// --- into a text

TArchetypeXMLText::TArchetypeXMLText(std::string& text) : text_(text), used_(text.size()) {
  text_.resize(text_.capacity());
}

TArchetypeXMLText::~TArchetypeXMLText() { text_.resize(used_); }

void TArchetypeXMLText::Grow(size_t n) { text_.resize(std::max(text_.size() * 2, used_ + n + 4096)); }

void TArchetypeXMLText::Declaration() { Put("<?xml version=\"1.0\"?>\n"); }

void TArchetypeXMLText::NewLine(size_t levels) {
  const size_t blanks = 2 * levels;
  char* out = Room(blanks + 1);
  out[0] = '\n';
  std::memset(out + 1, ' ', blanks);
  used_ += blanks + 1;
}

void TArchetypeXMLText::Open(std::string_view name) {
  EndStartTag();
  if (!names_.empty()) {
    withChildren_.back() = true;
    NewLine(names_.size());
  }
  char* out = Room(name.size() + 1);
  *out = '<';
  std::memcpy(out + 1, name.data(), name.size());
  used_ += name.size() + 1;
  names_.push_back(name);
  withChildren_.push_back(false);
  startOpen_ = true;
}

void TArchetypeXMLText::Attribute(std::string_view name, std::string_view value) {
  if (!startOpen_) throw std::logic_error("Archetype XML: attribute after the element's content");
  char* out = Room(name.size() + 3);
  *out = ' ';
  std::memcpy(out + 1, name.data(), name.size());
  out[name.size() + 1] = '=';
  out[name.size() + 2] = '"';
  used_ += name.size() + 3;
  AppendEscaped(value);
  Put('"');
}

void TArchetypeXMLText::IntegerAttribute(std::string_view name, int32_t value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Attribute(name, std::string_view(digits, static_cast<size_t>(end - digits)));
}

void TArchetypeXMLText::Text(std::string_view text) {
  if (text.empty()) return;
  // The tree counts a text as content only when its escaped form is not
  // empty (escaping stops at a NUL byte).
  if (text.front() == '\0') return;
  EndStartTag();
  const size_t blanks = LeadingBlanks(text);
  if (blanks > 0) Put(BlankReferences(text.substr(0, blanks)));
  AppendEscaped(text.substr(blanks));
}

void TArchetypeXMLText::Close() {
  if (startOpen_) {
    Put(" />");
    startOpen_ = false;
  } else {
    const std::string_view name = names_.back();
    if (withChildren_.back()) NewLine(names_.size() - 1);
    char* out = Room(name.size() + 3);
    out[0] = '<';
    out[1] = '/';
    std::memcpy(out + 2, name.data(), name.size());
    out[name.size() + 2] = '>';
    used_ += name.size() + 3;
  }
  names_.pop_back();
  withChildren_.pop_back();
}

void TArchetypeXMLText::AppendEscaped(std::string_view value) {
  // Copied while checked; a value that needs escaping or recoding is
  // written again over the copy.
  char* out = Room(value.size());
  bool high = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 128) {
      high = true;
    } else if (!kPlainBytes[c]) {
      Put(IsValidUtf8(value) ? XMLEscape(value) : XMLEscape(EnsureUtf8(value)));
      return;
    }
    out[i] = static_cast<char>(c);
  }
  if (high && !IsValidUtf8(value)) {
    Put(XMLEscape(EnsureUtf8(value)));
    return;
  }
  used_ += value.size();
}

}  // namespace qv
