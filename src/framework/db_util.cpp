/*
 * Builds SQL comparison texts; both clause builders check the field name first, because it is
 * appended bare, while values go through the quoting function.
 */
#include "framework/db_util.h"

#include "platform/sys_exceptions.h"

namespace qv {
namespace {

// Plain ASCII ranges, so the locale has no say and UTF-8 letters beyond ASCII are refused.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckFieldName(std::string_view name) {
  Assert(!name.empty(), "ebDBUtil: a field name is required");
  if (!IsPlainFieldName(name)) throw EInvalidFieldName("Not a plain field name: " + std::string(name));
}

}  // namespace

bool IsPlainFieldName(std::string_view name) {
  // True where a part must begin, so neither a digit nor a dot may come next: "A1.B" passes, "A.1"
  // and "A..B" fail.
  bool partStart = true;
  for (char c : name) {
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
    } else if (IsLetter(c) || (!partStart && IsDigit(c))) {
      partStart = false;
    } else {
      return false;
    }
  }
  // Still true for an empty name or a trailing dot, as in "A.".
  return !partStart;
}

std::string QuotedSqlValue(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

// Items keep their order and duplicates are repeated.
std::string BuildOrClause(std::string_view fieldName, const std::vector<std::string>& items) {
  CheckFieldName(fieldName);
  std::string out = "(";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += " OR ";
    out += fieldName;
    out += " = ";
    out += QuotedSqlValue(items[i]);
  }
  out += ")";
  return out;
}

std::string BuildEqualsClause(std::string_view fieldName, std::string_view value) {
  CheckFieldName(fieldName);
  return "(" + std::string(fieldName) + " = " + QuotedSqlValue(value) + ")";
}

}  // namespace qv
