#include "framework/mem_ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/text_case.h"

namespace qv {

namespace {

std::string TrimLine(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) < 33) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) < 33) s.remove_suffix(1);
  return std::string(s);
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
    else return false;
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += n + 1;
  }
  return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Old ini files were written in the Windows code page; text that is not
// UTF-8 is read as Windows-1252.
std::string ToUtf8(std::string text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (IsValidUtf8(text)) return text;
  static constexpr uint16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0xA0) AppendUtf8(out, k80[c - 0x80]);
    else AppendUtf8(out, c);
  }
  return out;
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
  const std::string tmp = FileName() + ".tmp";
  const std::string text = GetText();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  int err = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok)
    throw ESafeIniFileException("Unable to write temporary ini file " + tmp +
                                " - ini file update failed. errno=" + std::to_string(err));
  // rename replaces the old file in one step, so it is never deleted first.
  if (std::error_code ec = ReplaceFile(tmp, FileName()))
    throw ESafeIniFileException_RenameFailed("Unable to rename temporary ini \"" + tmp +
                                             "\" file to real ini file " + FileName() +
                                             " - ini file update failed. errno=" +
                                             std::to_string(ec.value()));
}

}  // namespace qv
