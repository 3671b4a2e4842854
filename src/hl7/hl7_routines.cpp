#include "hl7/hl7_routines.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "hl7/hl7_text_support.h"

namespace qv {

namespace {

bool IsLowerAZ(char c) { return c >= 'a' && c <= 'z'; }

std::mutex g_hookLock;
THL7RoutineHooks g_hooks;

THL7RoutineHooks Hooks() {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return g_hooks;
}

int NextCounterValue() {
  static std::atomic<int> counter{0};
  const auto hooks = Hooks();
  return hooks.NextCounterValue ? hooks.NextCounterValue() : ++counter;
}

std::string CodingSystemDescription(std::string_view system) {
  const auto hooks = Hooks();
  return hooks.CodingSystemDescription ? hooks.CodingSystemDescription(system)
                                       : std::string(system);
}

}  // namespace

void SetHL7RoutineHooks(THL7RoutineHooks hooks) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_hooks = std::move(hooks);
}

std::string WithBlank(std::string_view text) {
  return text.empty() ? std::string() : std::string(text) + " ";
}

std::string Parenthesize(std::string_view text) {
  return Trim(text).empty() ? std::string() : "(" + std::string(text) + ") ";
}

std::string LabelValue(std::string_view label, std::string_view value) {
  return value.empty() ? std::string() : std::string(label) + " " + std::string(value) + " ";
}

std::string FirstLetterUpper(std::string_view text) {
  return text.empty() ? std::string() : std::string(1, AsciiUpperChar(text[0]));
}

std::string ProperCaseName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  std::string s = lower;
  for (size_t i = 0; i < s.size(); ++i)
    if (IsLowerAZ(lower[i]) && (i == 0 || !IsLowerAZ(lower[i - 1]))) s[i] = AsciiUpperChar(s[i]);
  if (s.size() > 2 && s.compare(0, 2, "Mc") == 0) s[2] = AsciiUpperChar(s[2]);
  if (s.size() > 3 && s.compare(0, 3, "Mac") == 0) s[3] = AsciiUpperChar(s[3]);
  return s;
}

std::string HashedCode(std::string_view text) {
  if (text.empty()) return "";
  uint64_t v = text.size();
  for (size_t pos = 0; pos < text.size(); pos += 8) {
    uint64_t block = 0;
    for (size_t i = 0; i < 8 && pos + i < text.size(); ++i)
      block |= static_cast<uint64_t>(static_cast<unsigned char>(text[pos + i])) << (8 * i);
    v = (v << 1) ^ block;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v));
  return std::string("99A-") + buf;
}

std::string MakeUniqueFileName(std::string_view folder, std::string_view extension) {
  // A folder written with "\" is the same folder with "/".
  std::string dir(folder);
  for (char& c : dir)
    if (c == '\\') c = '/';
  if (dir.empty() || dir.back() != '/') dir += '/';
  for (;;) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08d", NextCounterValue());
    const std::string path = dir + digits + std::string(extension);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return path;
  }
}

std::string MakeTempFileName(std::string_view extension) {
  std::error_code ec;
  std::string temp = std::filesystem::temp_directory_path(ec).string();
  temp = temp.substr(0, temp.find('\0'));
  return MakeUniqueFileName(temp, extension);
}

}  // namespace qv
