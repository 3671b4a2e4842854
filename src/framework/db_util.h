// SQL filter texts built from a field name and values. Values are quoted
// with inner single quotes doubled; a field name must be a plain identifier
// (letters, digits and "_", not led by a digit; "." may qualify it), since it
// goes into the text as it is.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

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

}  // namespace qv
