// Reads the small ini files that sit beside the program ("Redirect.ini"):
// sections in brackets, "key=value" lines, ";" comments. Section and key
// names are compared without regard to case; the first occurrence wins.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TIniFileReader {
 public:
  // A missing or unreadable file reads as empty.
  explicit TIniFileReader(const std::filesystem::path& file);
  // Parses ini text directly.
  static TIniFileReader FromText(std::string_view text);

  // The value with surrounding blanks removed, and surrounding quotes when
  // the value is wholly quoted; the default when the key is absent.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

 private:
  TIniFileReader() = default;
  void Parse(std::string_view text);
  const std::string* Find(std::string_view section, std::string_view key) const;

  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  std::vector<Entry> entries_;
};

}  // namespace qv
