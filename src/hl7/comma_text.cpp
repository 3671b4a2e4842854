/*
 * Turns a list of strings into one line of comma text and back. An item may be quoted, with a
 * quote inside it doubled, and blanks separate items as commas do.
 */
#include "hl7/comma_text.h"

namespace qv {

namespace {
bool IsBlank(char C) { return C != '\0' && static_cast<unsigned char>(C) <= ' '; }
}  // namespace

std::vector<std::string> ReadCommaText(std::string_view Text) {
  std::vector<std::string> items;
  size_t p = 0;
  const size_t n = Text.size();
  auto skipBlanks = [&] {
    while (p < n && IsBlank(Text[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    std::string item;
    if (Text[p] == '"') {
      ++p;
      // A doubled quote stands for one, so "a""b" is read as a"b. A quote that is never closed
      // takes the rest of the text.
      while (p < n) {
        if (Text[p] == '"') {
          if (p + 1 < n && Text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += Text[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && !IsBlank(Text[p]) && Text[p] != ',') ++p;
      item.assign(Text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (p < n && Text[p] == ',') {
      if (p + 1 == n) items.emplace_back();  // a trailing comma ends with an empty item
      ++p;
      skipBlanks();
    }
  }
  return items;
}

std::string WriteCommaText(const std::vector<std::string>& Items) {
  // Joined plainly, a single empty item would give empty text, which ReadCommaText reads as no
  // items at all.
  if (Items.size() == 1 && Items[0].empty()) return "\"\"";
  std::string out;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& s = Items[i];
    bool quote = false;
    // Blanks must force quotes too, or "a b" would be read back as two items.
    for (char c : s)
      if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

}  // namespace qv
