#include "framework/mem_ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/text_case.h"
#include "util/safe_file_writer.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

std::string TrimLine(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) < 33) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) < 33) s.remove_suffix(1);
  return std::string(s);
}

// Old ini files were written in the Windows code page; bytes that are not
// UTF-8 are read as Windows-1252.
std::string ToUtf8(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return EnsureUtf8(text);
}

}  // namespace

TMemIniFile::TMemIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {
  if (FileName().empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(FileName(), ec)) return;
  std::ifstream in(FileName(), std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad())
    throw EIniFileException("Cannot open file \"" + FileName() + "\". " + std::strerror(errno));
  SetText(text.str());
}

TMemIniFile::Section* TMemIniFile::Find(const std::string& section) {
  auto it = sectionIndex_.find(AsciiUpper(section));
  return it == sectionIndex_.end() ? nullptr : it->second;
}

TMemIniFile::Section& TMemIniFile::FindOrAdd(const std::string& section) {
  if (Section* s = Find(section)) return *s;
  auto s = std::make_unique<Section>();
  s->name = section;
  Section* raw = s.get();
  sections_.push_back(std::move(s));
  sectionIndex_.emplace(AsciiUpper(section), raw);
  return *raw;
}

void TMemIniFile::ReindexKeys(Section& s) {
  s.keyIndex.clear();
  for (size_t i = 0; i < s.lines.size(); ++i)
    if (s.lines[i].isKey) s.keyIndex.emplace(AsciiUpper(s.lines[i].name), i);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& def) {
  Section* s = Find(section);
  if (!s) return def;
  auto it = s->keyIndex.find(AsciiUpper(key));
  return it == s->keyIndex.end() ? def : s->lines[it->second].value;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  Section& s = FindOrAdd(section);
  std::string upper = AsciiUpper(key);
  auto it = s.keyIndex.find(upper);
  if (it != s.keyIndex.end()) {
    s.lines[it->second].value = value;
    return;
  }
  s.lines.push_back(Line{key, value, true});
  s.keyIndex.emplace(std::move(upper), s.lines.size() - 1);
}

void TMemIniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) {
  keys.clear();
  if (Section* s = Find(section))
    for (const Line& l : s->lines)
      if (l.isKey) keys.push_back(l.name);
}

void TMemIniFile::ReadSections(std::vector<std::string>& sections) {
  sections.clear();
  for (const auto& s : sections_) sections.push_back(s->name);
}

void TMemIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& lines) {
  lines.clear();
  if (Section* s = Find(section))
    for (const Line& l : s->lines)
      if (l.isKey) lines.push_back(l.name + "=" + l.value);
}

void TMemIniFile::EraseSection(const std::string& section) {
  auto it = sectionIndex_.find(AsciiUpper(section));
  if (it == sectionIndex_.end()) return;
  Section* s = it->second;
  sectionIndex_.erase(it);
  for (auto i = sections_.begin(); i != sections_.end(); ++i)
    if (i->get() == s) {
      sections_.erase(i);
      break;
    }
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  Section* s = Find(section);
  if (!s) return;
  auto it = s->keyIndex.find(AsciiUpper(key));
  if (it == s->keyIndex.end()) return;
  s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
  ReindexKeys(*s);
}

void TMemIniFile::Clear() {
  sections_.clear();
  sectionIndex_.clear();
}

void TMemIniFile::SetText(const std::string& raw) {
  Clear();
  std::string text = ToUtf8(raw);
  Section* current = nullptr;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = TrimLine(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &FindOrAdd(TrimLine(std::string_view(line).substr(1, line.size() - 2)));
      continue;
    }
    if (!current) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      current->lines.push_back(Line{"", line, false});
      continue;
    }
    std::string name = TrimLine(std::string_view(line).substr(0, eq));
    std::string value = TrimLine(std::string_view(line).substr(eq + 1));
    std::string upper = AsciiUpper(name);
    if (current->keyIndex.count(upper)) {
      // Only the first of a repeated key is found; the others are kept as lines.
      current->lines.push_back(Line{"", line, false});
      continue;
    }
    current->lines.push_back(Line{std::move(name), std::move(value), true});
    current->keyIndex.emplace(std::move(upper), current->lines.size() - 1);
  }
}

std::string TMemIniFile::GetText() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s->name + "]\n";
    for (const Line& l : s->lines) out += l.isKey ? l.name + "=" + l.value + "\n" : l.value + "\n";
    out += "\n";
  }
  return out;
}

std::error_code TSafeMemIniFile::ReplaceFile(const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec;
}

void TSafeMemIniFile::UpdateFile() {
  // The ".tmp" name is kept, but opened so that nothing planted there is
  // followed; a failure removes it again.
  const std::filesystem::path target = SafeWriteTarget(FileName());
  const std::string tmp = (target.parent_path() / (target.filename().string() + ".tmp")).string();
  TSafeWriteOptions options;
  options.temporaryName = target.filename().string() + ".tmp";
  // Settings name servers and keys: the owner's alone, whatever the umask.
  options.mode = 0600;
  options.replace = [this](const std::filesystem::path& from, const std::filesystem::path& to) {
    return ReplaceFile(from, to);
  };
  try {
    WriteFileSafely(FileName(), GetText(), std::move(options));
  } catch (const ESafeFileWrite& e) {
    if (e.Step() == TSafeWriteStep::swReplace)
      throw ESafeIniFileException_RenameFailed("Unable to rename temporary ini \"" + tmp +
                                               "\" file to real ini file " + FileName() +
                                               " - ini file update failed. errno=" + std::to_string(e.Error()));
    throw ESafeIniFileException("Unable to write temporary ini file " + tmp +
                                " - ini file update failed. errno=" + std::to_string(e.Error()));
  }
}

}  // namespace qv
