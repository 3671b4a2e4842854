#include "framework/config_list.h"

#include "util/string_utils.h"

namespace qv {

void SplitToStrings(std::vector<std::string>& strings, std::string_view text, std::string_view separators) {
  strings.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    strings.push_back(Trim(text.substr(start, end - start)));
    start = end + 1;
  }
}

std::string JoinStrings(const std::vector<std::string>& strings, char separator) {
  std::string out;
  for (size_t i = 0; i < strings.size(); ++i) {
    if (i > 0) out += separator;
    out += Trim(strings[i]);
  }
  return out;
}

void TConfigList::SetText(std::string_view text) {
  items_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("/[]", start);
    const bool qualifier = end != std::string_view::npos && text[end] == ']';
    if (end == std::string_view::npos) end = text.size();
    std::string piece = Trim(text.substr(start, end - start));
    if (!piece.empty()) items_.push_back((qualifier ? "Qualifier:" : "Name:") + piece);
    start = end + 1;
  }
}

}  // namespace qv
