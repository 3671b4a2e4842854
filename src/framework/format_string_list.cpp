/*
 * Stores lines for fixed-width display with tabs already turned into blanks, and joins them again
 * with CR LF. The adding methods end in the same list, which the text getters read.
 */
#include "framework/format_string_list.h"

#include "util/utf8_text.h"

namespace qv {

void TFormatStringList::AddLine(std::string_view text, TObject* object) {
  if (text.find('\t') != std::string_view::npos)
    AddExpanded(text, object);
  else
    lines_.push_back({std::string(text), object});
}

void TFormatStringList::AddExpanded(std::string_view text, TObject* object) {
  std::string out;
  size_t column = 0;  // characters, not bytes
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\t') {
      // After "abc" the column is 3, so a tab adds 5 blanks; at column 8 it adds a full 8.
      const size_t blanks = 8 - column % 8;
      out.append(blanks, ' ');
      column += blanks;
      ++i;
      continue;
    }
    const size_t n = CharLengthAt(text, i);
    out.append(text.substr(i, n));
    ++column;
    i += n;
  }
  lines_.push_back({std::move(out), object});
}

void TFormatStringList::SetTextExpanded(std::string_view text) {
  std::string piece;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      AddLine(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // Thus "a\r\n" gives two lines, "a" and an empty one, and empty text gives one empty line.
  AddLine(piece);
}

std::string TFormatStringList::Text() const {
  std::string out;
  for (const auto& line : lines_) out += line.Text + "\r\n";
  return out;
}

std::string TFormatStringList::GetTextTrimmed() const {
  std::string out = Text();
  // An empty list has no line break to remove, hence the size check.
  out.resize(out.size() >= 2 ? out.size() - 2 : 0);
  return out;
}

}  // namespace qv
