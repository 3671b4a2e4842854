#include "framework/db_util.h"

#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "util/mem_table.h"
#include "util/string_utils.h"

namespace qv {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckFieldName(std::string_view name) {
  Assert(!name.empty(), "ebDBUtil: a field name is required");
  if (!IsPlainFieldName(name)) throw EInvalidFieldName("Not a plain field name: " + std::string(name));
}

}  // namespace

bool IsPlainFieldName(std::string_view name) {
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

void LoadDataSetFromStorage(TMemTable& dataSet, const std::string& section, Ref<IFramework> framework) {
  if (!framework) framework = GetFramework();
  std::vector<std::string> lines;
  {
    Ref<ISync> sync = framework->GetSync();
    TebReadLock<ISync> lock(*sync);
    framework->GetGlobalStorage()->ReadSectionValues(section, lines);
  }
  // Inserted from the last line to the first, so the rows keep the lines' order.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    try {
      const size_t eq = line->find('=');
      std::vector<std::string> parts;
      SplitToList(eq == std::string::npos ? std::string_view() : std::string_view(*line).substr(eq + 1), ',',
                  &parts);
      dataSet.Insert();
      for (int i = 0; i < dataSet.FieldCount() && i < static_cast<int>(parts.size()); ++i)
        dataSet.SetString(dataSet.Field(i).Name, parts[static_cast<size_t>(i)]);
      dataSet.Post();
    } catch (const std::exception& e) {
      if (dataSet.State() != TMemTableState::dsBrowse) dataSet.Cancel();
      framework->GetLog()->LogException(e);
    }
  }
}

}  // namespace qv
