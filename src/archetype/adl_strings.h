// The text lists of the model: rule lines, author and keyword entries, the
// codes a reference section offers, body regions and systems. The distinct
// classes let the inspector offer an editor that fits the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// An ADL string value: in double quotes, with '"' and '\\' escaped by a
// backslash and line ends written as "\n" and "\r", so that a strict
// reader takes the text back unchanged.
std::string ADLQuoted(std::string_view text);
// The text of an ADL "--" comment, which ends at the line end: line breaks
// become blanks.
std::string ADLComment(std::string_view text);

class TADLStrings : public TObject {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // Raises std::out_of_range outside the list.
  const std::string& Get(int index) const;
  void Set(int index, std::string value);
  void Add(std::string value) { items_.push_back(std::move(value)); }
  void Delete(int index);
  void Clear() { items_.clear(); }
  // The position of the text without regard to ASCII case, -1 when absent.
  int IndexOf(std::string_view value) const;
  // Copies the entries of the other list.
  void Assign(const TADLStrings& other) { items_ = other.items_; }
  const std::vector<std::string>& Items() const { return items_; }

  // The lines joined with carriage return and line feed.
  std::string GetText() const;
  // Splits at CR LF, CR or LF; a last line break adds no empty line.
  void SetText(std::string_view text);

  // The items separated by commas; an item holding a blank, a control
  // character, a comma or a double quote is quoted, its quotes doubled.
  std::string GetCommaText() const;
  // Replaces the items by those of a comma text: commas and unquoted blanks
  // separate, quoted items keep what they hold.
  void SetCommaText(std::string_view text);

 private:
  std::vector<std::string> items_;
};

// SNOMED CT body regions of a group: "conceptID=text" entries.
class TRegions : public TADLStrings {};
// SNOMED CT body systems of a group: "conceptID=text" entries.
class TSystems : public TADLStrings {};
// The local codes a reference section offers (at-codes, or one ac-code).
class TArchetypeCodes : public TADLStrings {};

}  // namespace qv
