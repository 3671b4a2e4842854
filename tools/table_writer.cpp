#include "table_writer.h"

#include <stdexcept>

namespace qv {
namespace {

constexpr uint32_t kLexMagic = 0x53534C58;    // "XLSS"
constexpr uint32_t kYaccMagic = 0x53535943;   // "CYSS"
constexpr size_t kListHeader = 88;
constexpr size_t kStateRecord = 28;

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void Set32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WriteExpressionList(const TLexList& list) {
  const size_t n = list.size();
  const size_t records = kListHeader;
  const size_t rowOffsets = records + kStateRecord * n;
  std::string out(kListHeader, '\0');
  Set32(out, 0, kLexMagic);
  Set32(out, 40, static_cast<uint32_t>(n));
  Set32(out, 48, static_cast<uint32_t>(rowOffsets));
  Set32(out, 52, static_cast<uint32_t>(records));
  for (const TLexState& s : list) {
    Put32(out, static_cast<uint32_t>(s.token));
    Put32(out, static_cast<uint32_t>(s.list));
    Put32(out, s.flags);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
  }
  size_t rowAt = rowOffsets + 4 * n;
  for (const TLexState& s : list) {
    Put32(out, static_cast<uint32_t>(rowAt));
    rowAt += 4 + 12 * s.row.size();
  }
  for (const TLexState& s : list) {
    Put32(out, static_cast<uint32_t>(s.row.size()));
    for (const TLexTransition& t : s.row) {
      Put32(out, static_cast<uint32_t>(t.lo));
      Put32(out, static_cast<uint32_t>(t.hi));
      Put32(out, static_cast<uint32_t>(t.next));
    }
  }
  Set32(out, 4, static_cast<uint32_t>(out.size()));
  Set32(out, 44, static_cast<uint32_t>(out.size()));
  return out;
}

std::string WriteScannerTable(const std::vector<TLexList>& lists) {
  std::string out(36, '\0');
  Set32(out, 0, static_cast<uint32_t>(lists.size()));
  Set32(out, 4, kLexMagic);
  for (const TLexList& l : lists) out += WriteExpressionList(l);
  return out;
}

std::string WriteParseTable(const std::vector<TYaccProduction>& productions,
                            const std::vector<TYaccRow>& rows,
                            const std::vector<TLexList>& conflictLists, bool checkLimit) {
  const int64_t fixed = 20 + 4 * static_cast<int64_t>(rows.size()) +
                        8 * static_cast<int64_t>(productions.size());
  if ((checkLimit && fixed > kSSYaccTableLimit) || productions.size() > 0xFFFF || conflictLists.size() > 0xFFFF)
    throw std::runtime_error("parse table too big: " + std::to_string(fixed) + " bytes before the rows");
  std::string out;
  Put32(out, kYaccMagic);
  Put16(out, static_cast<uint16_t>(productions.size()));
  Put16(out, static_cast<uint16_t>(conflictLists.size()));
  Put32(out, static_cast<uint32_t>(rows.size()));
  const size_t prodAt = 20 + 4 * rows.size();
  const size_t firstRow = prodAt + 8 * productions.size();
  Put32(out, static_cast<uint32_t>(firstRow));
  Put32(out, static_cast<uint32_t>(prodAt));
  size_t rowAt = firstRow;
  for (const TYaccRow& r : rows) {
    Put32(out, static_cast<uint32_t>(rowAt));
    rowAt += 12 + 8 * (r.actions.size() + r.gotos.size()) + ((r.flags & kSSYaccRowHasError) ? 8 : 0);
  }
  for (const TYaccProduction& p : productions) {
    Put32(out, static_cast<uint32_t>(p.length));
    Put32(out, static_cast<uint32_t>(p.lhs));
  }
  for (const TYaccRow& r : rows) {
    Put32(out, r.flags);
    Put32(out, static_cast<uint32_t>(r.gotos.size()));
    Put32(out, static_cast<uint32_t>(r.actions.size()));
    for (const TYaccEntry& e : r.actions) {
      Put32(out, e.word);
      Put32(out, static_cast<uint32_t>(e.symbol));
    }
    for (const TYaccEntry& e : r.gotos) {
      Put32(out, e.word);
      Put32(out, static_cast<uint32_t>(e.symbol));
    }
    if (r.flags & kSSYaccRowHasError) {
      Put32(out, r.errorWord);
      Put32(out, static_cast<uint32_t>(-2));
    }
  }
  for (const TLexList& l : conflictLists) out += WriteExpressionList(l);
  return out;
}

}  // namespace qv
