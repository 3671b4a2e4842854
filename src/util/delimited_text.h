// Delimited text (comma-separated by default) read line by line, with a
// header line of field names and rows split into fields on request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// A string list that reads past its end as empty texts and grows with empty
// items when written past its end.
class TSparseStringList : public TObject {
 public:
  std::string GetItem(int32_t Index) const;
  void SetItem(int32_t Index, const std::string& Text);
  void Add(const std::string& Text) { Strings.push_back(Text); }
  void Clear() { Strings.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(Strings.size()); }
  std::vector<std::string>& GetStrings() { return Strings; }
  const std::vector<std::string>& GetStrings() const { return Strings; }

 private:
  std::vector<std::string> Strings;
};

// Appends the fields of one line to Target (which is not cleared). A doubled
// Quote inside a quoted field stands for one; a field left open at the end
// of the line is dropped.
void SplitDelimitedLine(std::string_view Line, std::vector<std::string>& Target, char Separator, char Quote);

class TcsFile : public TObject {
 public:
  TcsFile() : TcsFile(true, ',', '"') {}
  TcsFile(bool HasHeader, char Separator, char Quote);

  // Lines may end in CR LF, LF or CR. Bytes that are not UTF-8 are read as
  // Windows-1252. std::runtime_error when the file cannot be read.
  void LoadFromFile(const std::string& FileName);
  void ReadHeader();
  int32_t GetRowCount() const;
  // std::out_of_range "List index out of bounds (n)" for a row outside the lines.
  void SetRow(int32_t Index);
  std::string GetField(int32_t Index) const { return Fields.GetItem(Index); }

  int32_t GetRow() const { return Row; }
  std::vector<std::string>& GetLines() { return Lines; }
  const std::vector<std::string>& GetHeader() const { return Header; }
  const TSparseStringList& GetFields() const { return Fields; }

 private:
  std::vector<std::string> Lines;
  std::vector<std::string> Header;
  TSparseStringList Fields;
  bool HasHeader;
  int32_t Row = -1;
  char Quote;
  char Separator;
};

}  // namespace qv
