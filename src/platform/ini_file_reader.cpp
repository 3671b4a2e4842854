/*
 * Parses ini text once into a flat list of section, key and value, which look-ups then scan from
 * the front. That order is what makes the first of several equal keys win.
 */
#include "platform/ini_file_reader.h"

#include <fstream>
#include <sstream>

#include "platform/text_case.h"

namespace qv {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

TIniFileReader::TIniFileReader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str());
}

TIniFileReader TIniFileReader::FromText(std::string_view text) {
  TIniFileReader r;
  r.Parse(text);
  return r;
}

void TIniFileReader::Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string section;
  bool inSection = false;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    // The file is read in binary mode, so this trim also removes the CR of a CRLF line end.
    std::string_view line = TrimBlanks(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // For "[Main]" close is 5, so four characters from index 1 are taken; without a closing
      // bracket the rest of the line is the name.
      section = std::string(TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
      inSection = true;
      continue;
    }
    size_t eq = line.find('=');
    // Keys ahead of the first section header are dropped, as are lines without "=".
    if (!inSection || eq == std::string_view::npos) continue;
    std::string_view value = TrimBlanks(line.substr(eq + 1));
    // The size check keeps a lone quote from counting as both ends. Blanks inside the quotes
    // survive, since trimming came first.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    entries_.push_back({section, std::string(TrimBlanks(line.substr(0, eq))), std::string(value)});
  }
}

const std::string* TIniFileReader::Find(std::string_view section, std::string_view key) const {
  for (const auto& e : entries_)
    if (SameText(e.section, section) && SameText(e.key, key)) return &e.value;
  return nullptr;
}

std::string TIniFileReader::ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const {
  const std::string* v = Find(section, key);
  return v ? *v : std::string(defaultValue);
}

bool TIniFileReader::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key) != nullptr;
}

}  // namespace qv
