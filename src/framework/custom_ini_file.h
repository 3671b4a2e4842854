// The ini-file object behind every storage: text values by section and key,
// with the typed values kept as text (see IebStorage for the forms).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// Errors of the ini files.
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCustomIniFile : public TObject {
 public:
  explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) = 0;
  virtual void WriteString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  virtual int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
  virtual void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  virtual void ReadSection(const std::string& section, std::vector<std::string>& keys) = 0;
  virtual void ReadSections(std::vector<std::string>& sections) = 0;
  virtual void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  virtual void UpdateFile() = 0;
  // Reads the integer (def when unset), stores Next of it and answers what
  // was read, as one step: a file another process shares is read afresh
  // and written in one transaction, so two processes never read the same
  // value. Here: a read and a write.
  virtual int32_t ExchangeInteger(const std::string& section, const std::string& key, int32_t def,
                                  const std::function<int32_t(int32_t)>& next);

  bool ReadBool(const std::string& section, const std::string& key, bool def);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  double ReadDate(const std::string& section, const std::string& key, double def);
  double ReadDateTime(const std::string& section, const std::string& key, double def);
  double ReadFloat(const std::string& section, const std::string& key, double def);
  double ReadTime(const std::string& section, const std::string& key, double def);
  void WriteDate(const std::string& section, const std::string& key, double value);
  void WriteDateTime(const std::string& section, const std::string& key, double value);
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void WriteTime(const std::string& section, const std::string& key, double value);
  // The section has at least one key.
  bool SectionExists(const std::string& section);
  // The key is among the section's key names.
  bool ValueExists(const std::string& section, const std::string& key);

 private:
  std::string fileName_;
};

// The text forms of typed values. The parsers return false for text that
// does not convert (including empty text).
bool IniTextToInteger(const std::string& text, int32_t& value);
std::string IniFloatToText(double value);
bool IniTextToFloat(const std::string& text, double& value);
std::string IniDateToText(double value);
std::string IniTimeToText(double value);
std::string IniDateTimeToText(double value);
// Takes "yyyy-mm-dd", "hh:nn[:ss]" or both separated by a blank; a date-time
// text gives its date or time where only one is asked for.
bool IniTextToDateTime(const std::string& text, double& value);

}  // namespace qv
