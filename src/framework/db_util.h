// SQL filter texts built from a field name and values. Values are quoted
// with inner single quotes doubled; a field name must be a plain identifier
// (letters, digits and "_", not led by a digit; "." may qualify it), since it
// goes into the text as it is.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IFramework;
class TMemTable;

class EInvalidFieldName : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

bool IsPlainFieldName(std::string_view name);
// 'O''B' for O'B.
std::string QuotedSqlValue(std::string_view value);
// "(CODE = 'A' OR CODE = 'O''B')"; "()" for no items.
std::string BuildOrClause(std::string_view fieldName, const std::vector<std::string>& items);
// "(CODE = 'A')"
std::string BuildEqualsClause(std::string_view fieldName, std::string_view value);

// One row per "key=value" line of the section of the framework's global
// settings (the process framework when none is given), in the section's
// order: its columns, in order, take the comma-separated parts of the value
// (parts beyond the columns are dropped). A row that cannot be stored is
// logged and left out; the other lines still load. Takes the settings'
// read lock.
void LoadDataSetFromStorage(TMemTable& dataSet, const std::string& section, Ref<IFramework> framework = {});

}  // namespace qv
