// Hand-made drug-database replies: the header segments, then one RDT row
// per line given.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

inline const std::string kMimsHead = "MSH|^~\\&|MIMS|SRV|||20261228||VQR^Q01|R1|P|2.3.1\rMSA|AA|1\rQAK|Q1|OK\r";

// Rows are written without the "RDT|" in front.
inline std::string MimsReply(const std::vector<std::string>& Rows, const std::string& Head = kMimsHead) {
  std::string text = Head;
  for (const auto& r : Rows) text += "RDT|" + r + "\r";
  return text;
}

// A row of a table with values at the given columns (1-based), without
// the "RDT|" in front.
inline std::string RowOf(const std::string& Table, const std::vector<std::pair<int, std::string>>& Values) {
  int last = 0;
  for (const auto& v : Values) last = std::max(last, v.first);
  std::vector<std::string> columns(static_cast<size_t>(last) + 1);
  columns[0] = Table;
  for (const auto& [column, value] : Values) columns[static_cast<size_t>(column)] = value;
  std::string text;
  for (size_t i = 0; i < columns.size(); ++i) text += (i ? "|" : "") + columns[i];
  return text;
}

}  // namespace qv::test
