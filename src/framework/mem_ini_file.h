// An ini file held in memory: sections and their lines in insertion order,
// found without regard to case. Reads its file, if it has one, when created;
// TSafeMemIniFile writes it back when asked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "framework/custom_ini_file.h"

namespace qv {

class TMemIniFile : public TCustomIniFile {
 public:
  // An empty name keeps the file in memory only. A missing file reads as
  // empty; a file that exists but cannot be read raises EIniFileException.
  explicit TMemIniFile(std::string fileName = "");

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  void ReadSection(const std::string& section, std::vector<std::string>& keys) override;
  void ReadSections(std::vector<std::string>& sections) override;
  void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  // Memory only: nothing to write.
  void UpdateFile() override {}

  void Clear();
  // Reads ini text (see ParseIniText), replacing the contents.
  void SetText(const std::string& text);
  // The contents as ini text: "[name]", its lines, an empty line per section.
  std::string GetText() const;

 private:
  struct Line {
    std::string name;   // empty for a line without "="
    std::string value;  // the whole line when it has no "="
    bool isKey = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    std::unordered_map<std::string, size_t> keyIndex;  // upper-cased name -> line
  };
  Section* Find(const std::string& section);
  Section& FindOrAdd(const std::string& section);
  static void ReindexKeys(Section& s);

  std::vector<std::unique_ptr<Section>> sections_;
  std::unordered_map<std::string, Section*> sectionIndex_;  // upper-cased name
};

// Raised when a safe save of an ini file fails; the old file is kept.
class ESafeIniFileException : public EIniFileException {
 public:
  using EIniFileException::EIniFileException;
};
class ESafeIniFileException_RenameFailed : public ESafeIniFileException {
 public:
  using ESafeIniFileException::ESafeIniFileException;
};

// An in-memory ini file saved through a temporary file: UpdateFile writes
// name + ".tmp" (opened safely, see safe_file_writer.h), flushes it to disk
// and renames it over the old file, which replaces it in one step. A failed
// save leaves the old file as it was and no ".tmp" behind.
class TSafeMemIniFile : public TMemIniFile {
 public:
  explicit TSafeMemIniFile(std::string fileName) : TMemIniFile(std::move(fileName)) {}
  void UpdateFile() override;

 protected:
  // The final step of a save; tests replace it to make it fail.
  virtual std::error_code ReplaceFile(const std::filesystem::path& from,
                                      const std::filesystem::path& to);
};

}  // namespace qv
