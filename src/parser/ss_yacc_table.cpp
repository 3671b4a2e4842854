/*
 * Turns the bytes of a parse table, read from a file or a resource, into rows, productions and
 * conflict automata held in memory. Both factories pass their bytes through one helper, which runs
 * the loader and turns its result into an error code. The loader checks the header, copies the
 * block, points the rows into that copy, reads the conflict lists behind the rows and checks
 * targets. Only then does it build the two symbol look-ups, which index the productions without a
 * check of their own.
 */
#include "parser/ss_yacc_table.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "parser/ss_exception.h"
#include "platform/resources.h"

namespace qv {
namespace {

constexpr uint32_t kMagic = 0x53535943;  // "CYSS"

// Little-endian in the data whatever the host. The offset is not checked here, so the caller must
// know that four bytes are there.
uint32_t Read32(std::string_view b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}
uint16_t Read16(std::string_view b, size_t at) {
  // Without the unsigned casts a byte such as 0x80 would extend its sign into the upper bits.
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The caller's code covers the general failure, so a file and a resource report it differently;
// the other two failures have fixed codes.
std::unique_ptr<SSYaccTable> Loaded(std::string_view bytes, int32_t invalidCode, const std::string& name) {
  auto t = std::make_unique<SSYaccTable>();
  switch (t->Load(bytes)) {
    case SSYaccTable::TLoad::Ok: return t;
    case SSYaccTable::TLoad::TooBig: SSRaise(kSSErrTableTooBig);
    case SSYaccTable::TLoad::BadConflictList: SSRaise(kSSErrInvalidTable, name);
    default: SSRaise(invalidCode, name);
  }
}

}  // namespace

void SSYaccTable::TIndex::Build(const std::vector<TRow>& rows, bool gotos, const std::vector<TEntry>& productions) {
  constexpr int64_t kMaxSpan = 4096, kMaxWords = 1 << 20;
  // Cleared before the early return below, so that a null words pointer sends Find to the row
  // scan.
  store_.clear();
  flat_ = {};
  isGoto_ = gotos;
  int64_t low = INT64_MAX, high = INT64_MIN;
  for (const TRow& r : rows) {
    const TEntry* e = gotos ? r.gotos : r.actions;
    for (uint32_t k = 0, n = gotos ? r.gotoCount : r.actionCount; k < n; ++k) {
      low = std::min<int64_t>(low, e[k].symbol);
      high = std::max<int64_t>(high, e[k].symbol);
    }
  }
  // Without entries low stays above high, and the first test stops before the subtraction could
  // overflow. Symbols 3 to 10 over 100 states need 8 * 100 = 800 words, which fits.
  if (low > high || high - low + 1 > kMaxSpan || (high - low + 1) * static_cast<int64_t>(rows.size()) > kMaxWords)
    return;
  const auto first = static_cast<int32_t>(low);
  const auto span = static_cast<uint32_t>(high - low + 1);
  // One more column, of zeros, for the symbols outside.
  store_.assign(rows.size() * (span + 1), 0);
  std::vector<bool> seen(store_.size());
  for (size_t s = 0; s < rows.size(); ++s) {
    const TEntry* e = gotos ? rows[s].gotos : rows[s].actions;
    for (uint32_t k = 0, n = gotos ? rows[s].gotoCount : rows[s].actionCount; k < n; ++k) {
      // With first 3 and 100 rows, symbol 5 in state 7 lands at 2 * 100 + 7 = 207.
      const size_t at = static_cast<uint32_t>(e[k].symbol - first) * rows.size() + s;
      // The row scan answers the first entry of a symbol.
      if (seen[at]) continue;
      seen[at] = true;
      store_[at] = Value(e[k], productions);
    }
  }
  flat_ = {store_.data(), static_cast<uint32_t>(first), span, static_cast<uint32_t>(rows.size())};
}

// A failed load can leave the members partly filled, so the object is usable only after Ok.
SSYaccTable::TLoad SSYaccTable::Load(std::string_view bytes) {
  actions_ = {};
  gotos_ = {};
  block_.clear();
  rows_.clear();
  productions_.clear();
  conflicts_.clear();
  if (bytes.size() < 20 || Read32(bytes, 0) != kMagic) return TLoad::Invalid;
  const uint64_t p = Read16(bytes, 4), l = Read16(bytes, 6), s = Read32(bytes, 8);
  const uint64_t firstRow = Read32(bytes, 12), prodAt = Read32(bytes, 16);
  // Sums are 64-bit, so a huge state count cannot wrap. This comes before the comparison with the
  // real size, so an oversized count gives TooBig even when the data is short.
  if (20 + 4 * s + 8 * p > static_cast<uint64_t>(kSSYaccTableLimit)) return TLoad::TooBig;
  const uint64_t size = bytes.size();
  if (s < 1 || s > 65535 || 20 + 4 * s > size || prodAt % 4 || prodAt + 8 * p > size || firstRow % 4)
    return TLoad::Invalid;

  // Copied into 8-byte units; every field the rows use is 4-byte aligned.
  block_.resize((size + 7) / 8);
  std::memcpy(block_.data(), bytes.data(), size);
  auto word = [&](uint64_t at) { return Read32(bytes, static_cast<size_t>(at)); };
  // Rows keep these pointers, so block_ must not be resized once they are handed out.
  auto entries = [&](uint64_t at) {
    return reinterpret_cast<const TEntry*>(reinterpret_cast<const char*>(block_.data()) + at);
  };
  for (uint64_t i = 0; i < p; ++i) {
    int32_t len = static_cast<int32_t>(word(prodAt + 8 * i));
    if (len < 0) return TLoad::Invalid;
    productions_.push_back({word(prodAt + 8 * i + 4), len});
  }
  // Rows may lie in any order; the conflict lists begin after the furthest row end.
  uint64_t rowsEnd = firstRow;
  for (uint64_t i = 0; i < s; ++i) {
    uint64_t at = word(20 + 4 * i);
    if (at % 4 || at + 12 > size) return TLoad::Invalid;
    TRow r{};
    r.flags = word(at);
    r.gotoCount = word(at + 4);
    r.actionCount = word(at + 8);
    // Three actions, two gotos and an error entry take 12 + 8 * 5 + 8 = 60 bytes.
    uint64_t end = at + 12 + 8 * (static_cast<uint64_t>(r.actionCount) + r.gotoCount) +
                   ((r.flags & kSSYaccRowHasError) ? 8 : 0);
    if (end > size) return TLoad::Invalid;
    r.actions = entries(at + 12);
    r.gotos = r.actions + r.actionCount;
    r.error = (r.flags & kSSYaccRowHasError) ? r.gotos + r.gotoCount : nullptr;
    rows_.push_back(r);
    rowsEnd = std::max(rowsEnd, end);
  }
  uint64_t at = rowsEnd;
  for (uint64_t i = 0; i < l; ++i) {
    // The lists lie back to back, each found by the size of the one before.
    if (at >= size) return TLoad::BadConflictList;
    SSLexExpressionList list;
    if (!list.Load(bytes.substr(static_cast<size_t>(at)))) return TLoad::BadConflictList;
    at += list.Size();
    conflicts_.push_back(std::move(list));
  }
  // Every target must exist, so the parse loop can trust the table.
  for (const TRow& r : rows_) {
    for (uint32_t k = 0; k < r.actionCount; ++k) {
      uint32_t w = r.actions[k].word, arg = w & kSSYaccArgMask;
      SSYaccAction kind = SSYaccActionKind(w);
      if ((kind == SSYaccAction::Shift && arg >= s) || (kind == SSYaccAction::Reduce && arg >= p) ||
          (kind == SSYaccAction::Conflict && arg >= l))
        return TLoad::Invalid;
    }
    for (uint32_t k = 0; k < r.gotoCount; ++k)
      if ((r.gotos[k].word & kSSYaccArgMask) >= s) return TLoad::Invalid;
    if (r.error && (r.error->word & kSSYaccArgMask) >= s) return TLoad::Invalid;
  }
  for (const SSLexExpressionList& c : conflicts_)
    for (int32_t st = 0; st < c.StateCount(); ++st) {
      if (!(c.Flags(st) & kSSLexFinal)) continue;
      uint32_t arg = static_cast<uint32_t>(c.Token(st));
      // A final state names a production when flagged as a reduction, otherwise a state to enter.
      if ((c.Flags(st) & kSSLexReduce) ? arg >= p : arg >= s) return TLoad::Invalid;
    }
  actions_.Build(rows_, false, productions_);
  gotos_.Build(rows_, true, productions_);
  return TLoad::Ok;
}

std::unique_ptr<SSYaccTable> SSYaccTable::Create(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) SSRaise(kSSErrYaccOpenFile, path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Loaded(bytes, kSSErrYaccReadTable, path.string());
}

std::unique_ptr<SSYaccTable> SSYaccTable::CreateFromResource(std::string_view type, std::string_view name) {
  std::optional<std::string_view> r = FindResource(type, name);
  if (!r) SSRaise(kSSErrYaccResource, std::string(name));
  return Loaded(*r, kSSErrYaccBadResource, std::string(name));
}

}  // namespace qv
