/*
 * Escapes text for ADL output and implements the model's string list with its two text forms,
 * lines and comma text. Each form has a writer and a reader that must stay in step: what the
 * writer quotes or doubles, the reader undoes. Both readers clear the list first and so replace
 * its content. Index checks are concentrated in Get, which the other indexed methods call before
 * they touch the list.
 */
#include "archetype/adl_strings.h"

#include <stdexcept>

#include "platform/text_case.h"

namespace qv {

std::string ADLQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    // A line end would close the string for the reader: written as "\n", "\r".
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  out += '"';
  return out;
}

// Replaces character by character, so the length stays the same and a CR LF pair becomes two
// blanks.
std::string ADLComment(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

const std::string& TADLStrings::Get(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)];
}

void TADLStrings::Set(int index, std::string value) {
  // Called for its range check alone; the result is dropped.
  Get(index);
  items_[static_cast<size_t>(index)] = std::move(value);
}

void TADLStrings::Delete(int index) {
  Get(index);
  items_.erase(items_.begin() + index);
}

int TADLStrings::IndexOf(std::string_view value) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i], value)) return static_cast<int>(i);
  return -1;
}

std::string TADLStrings::GetText() const {
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += "\r\n";
    out += items_[i];
  }
  return out;
}

void TADLStrings::SetText(std::string_view text) {
  items_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      items_.emplace_back(text.substr(start));
      break;
    }
    items_.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break. "a\r\n\r\nb" gives "a", "" and "b"; without the step of 2 each
    // pair would add an empty line.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

namespace {
bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string TADLStrings::GetCommaText() const {
  // One empty item needs the quotes, since an empty text reads back as a list without items.
  if (items_.size() == 1 && items_[0].empty()) return "\"\"";
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += ',';
    const std::string& item = items_[i];
    bool quote = false;
    for (char c : item)
      if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') quote = true;
    if (!quote) {
      out += item;
      continue;
    }
    out += '"';
    for (char c : item) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TADLStrings::SetCommaText(std::string_view text) {
  items_.clear();
  size_t p = 0;
  const size_t n = text.size();
  auto skipBlanks = [&] {
    while (p < n && IsBlank(text[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    std::string item;
    if (text[p] == '"') {
      ++p;
      // Runs to the closing quote, or to the end of the text when there is none. A doubled quote
      // stands for one: "a""b" in quotes yields a"b.
      while (p < n) {
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && !IsBlank(text[p]) && text[p] != ',') ++p;
      item.assign(text.substr(start, p - start));
    }
    items_.push_back(std::move(item));
    skipBlanks();
    if (p < n && text[p] == ',') {
      // A comma at the very end announces one more, empty item. The loop stops at the end of the
      // text and would miss it: "a," gives "a" and "".
      if (p + 1 == n) items_.emplace_back();
      ++p;
      skipBlanks();
    }
  }
}

}  // namespace qv
