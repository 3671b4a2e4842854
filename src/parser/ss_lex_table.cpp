/*
 * Turns the bytes of a scanner table into checked automata and derives the scanner's quick tables
 * from them. The table's Load walks the lists laid end to end; each list copies its words, checks
 * its offsets, fills its state records and then builds its step table. The quick record holds raw
 * pointers into the list's own vectors, so a copy or a rebuild must renew it. Links between lists
 * are set last, once the lists have stopped moving in memory.
 */
#include "parser/ss_lex_table.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "parser/ss_exception.h"
#include "platform/resources.h"

namespace qv {
namespace {

constexpr uint32_t kMagic = 0x53534C58;  // "XLSS"
constexpr size_t kListHeader = 88;

// Reads a little-endian word at any alignment; the caller has checked that four bytes are there.
uint32_t Read32(std::string_view b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

}  // namespace

bool SSLexExpressionList::Load(std::string_view bytes) {
  fast_ = {};
  if (bytes.size() < kListHeader || Read32(bytes, 0) != kMagic) return false;
  const uint32_t size = Read32(bytes, 4);
  // The size may be smaller than what bytes holds, since further lists can follow; only this
  // list's own words are copied.
  if (size < kListHeader || size > bytes.size() || size % 4 != 0) return false;
  words_.resize(size / 4);
  for (size_t i = 0; i < words_.size(); ++i) words_[i] = static_cast<int32_t>(Read32(bytes, 4 * i));
  // Held in 64 bits so that the products below cannot wrap past the size checks: in 32 bits, 28 *
  // 0x40000000 would come out as 0.
  const uint64_t n = Read32(bytes, 40), rowTable = Read32(bytes, 48), records = Read32(bytes, 52);
  if (n == 0 || rowTable % 4 || records % 4 || records + 28 * n > size || rowTable + 4 * n > size) return false;
  states_ = static_cast<int32_t>(n);
  records_ = static_cast<uint32_t>(records / 4);
  rows_.resize(n);
  for (uint64_t s = 0; s < n; ++s) {
    const uint64_t row = static_cast<uint32_t>(words_[rowTable / 4 + s]);
    if (row % 4 || row + 4 > size) return false;
    const uint64_t count = static_cast<uint32_t>(words_[row / 4]);
    // A row is a count followed by triples of lowest character, highest character and next state.
    if (row + 4 + 12 * count > size) return false;
    for (uint64_t e = 0; e < count; ++e) {
      int32_t next = words_[row / 4 + 1 + 3 * e + 2];
      // RowNext and BuildFast index by the next state without a check, so a wrong one must be
      // refused here.
      if (next < 0 || static_cast<uint64_t>(next) >= n) return false;
    }
    rows_[s] = static_cast<uint32_t>(row / 4);
  }
  info_.resize(n);
  for (uint64_t s = 0; s < n; ++s) {
    const int32_t* r = words_.data() + records_ + 7 * s;
    const uint32_t flags = static_cast<uint32_t>(r[2]);
    uint32_t quick = 0;
    if ((flags & (kSSLexFinal | kSSLexIgnore | kSSLexStartOfLine | kSSLexTrailingContext)) == kSSLexFinal)
      quick |= kQuickToken;
    if ((flags & (kSSLexIgnore | kSSLexTrailingContext)) == kSSLexIgnore) quick |= kQuickSkip;
    const uint32_t mode = flags & (kSSLexPop | kSSLexPush);
    if (mode == kSSLexPop) quick |= kQuickPop;
    else if (mode) quick |= kQuickOther;  // a push is marked by the table
    // A push starts as kQuickOther with no list, because the list it names may not be loaded yet;
    // MarkPushes settles it. A state with both pop and push keeps kQuickOther.
    info_[s] = {flags, r[0], r[1], quick, nullptr};
  }
  BuildFast();
  return true;
}

SSLexExpressionList& SSLexExpressionList::operator=(const SSLexExpressionList& other) {
  if (this == &other) return *this;
  words_ = other.words_;
  steps_ = other.steps_;
  runs_ = other.runs_;
  stays_ = other.stays_;
  shift_ = other.shift_;
  info_ = other.info_;
  rows_ = other.rows_;
  records_ = other.records_;
  states_ = other.states_;
  // The other list's record points into the other's vectors, so it is rebuilt from the copies
  // instead of being copied.
  KeepFast();
  return *this;
}

SSLexExpressionList& SSLexExpressionList::operator=(SSLexExpressionList&& other) noexcept {
  if (this == &other) return *this;
  words_ = std::move(other.words_);
  steps_ = std::move(other.steps_);
  runs_ = std::move(other.runs_);
  stays_ = std::move(other.stays_);
  shift_ = other.shift_;
  info_ = std::move(other.info_);
  rows_ = std::move(other.rows_);
  records_ = other.records_;
  states_ = other.states_;
  // The moved vectors bring their buffers along, so the pointers in the record stay good here.
  fast_ = std::exchange(other.fast_, TFast{});
  // KeepFast takes empty steps as having no quick tables, so a later copy of the emptied list gets
  // the default record.
  other.steps_.clear();
  return *this;
}

void SSLexExpressionList::KeepFast() {
  const int32_t* const t = steps_.data();
  fast_ = steps_.empty() ? TFast{}
                         : TFast{t + kClassAt, t + kStepAt, t, runs_.data(), stays_.data(), info_.data(), shift_};
}

void SSLexExpressionList::BuildFast() {
  fast_ = {};
  steps_.clear();
  runs_.clear();
  shift_ = 0;
  const size_t n = static_cast<size_t>(states_);
  // With the default record, step is null and Next answers through RowNext.
  if (n > kMaxFastStates) return;
  // Columns that every state treats alike share a class.
  std::vector<int32_t> column(n);
  std::unordered_map<std::string, uint16_t> classes;
  std::vector<std::vector<int32_t>> classNext;  // class -> next state per state
  std::vector<uint16_t> classOf(kColumns);
  for (uint32_t col = 0; col < kColumns; ++col) {
    // Column 0 stands for the pseudo character -1, so byte b is column b + 1.
    for (size_t s = 0; s < n; ++s) column[s] = RowNext(static_cast<int32_t>(s), static_cast<int32_t>(col) - 1);
    // The column's raw bytes serve as the key: two columns share a class exactly when each state
    // steps to the same place on both.
    std::string key(reinterpret_cast<const char*>(column.data()), n * sizeof(int32_t));
    auto [it, added] = classes.try_emplace(std::move(key), static_cast<uint16_t>(classNext.size()));
    if (added) classNext.push_back(column);
    classOf[col] = it->second;
  }
  const size_t k = classNext.size();
  while ((size_t{1} << shift_) < k) ++shift_;
  // Rows are padded to a power of two: 60 classes give shift 6 and 64 entries a row. The limit of
  // 2^22 entries also keeps a row's start within the 24 bits of kStepRow, clear of the flags.
  if ((n << shift_) > kMaxFastEntries) {
    shift_ = 0;
    return;
  }
  // A state is a run when it steps to itself on several bytes.
  runs_.resize(n);
  stays_.clear();
  std::vector<bool> isRun(n), isStop(n);
  for (size_t s = 0; s < n; ++s) {
    TRun r;
    int exits = 0;
    bool others = false;  // a byte leads to another state
    for (uint32_t col = 1; col < kColumns; ++col)
      if (const int32_t next = classNext[classOf[col]][s]; next != static_cast<int32_t>(s)) {
        if (exits < 3) r.bytes[exits] = static_cast<unsigned char>(col - 1);
        ++exits;
        if (next >= 0) others = true;
      }
    // Without a transition at all, or (below) a run whose exits all fail.
    isStop[s] = !others && exits == 256;
    // 252 exits leave 4 staying bytes and make a run, 253 do not. A state without exits is left
    // out too, as exits = 0 in a record means the map form.
    if (exits == 0 || 256 - exits < kMinStays) continue;
    isStop[s] = !others;
    if (exits <= 3) {
      r.exits = static_cast<uint8_t>(exits);
      // Unused places repeat the first exit, so comparing all three finds no false one: exits 10
      // and 34 become 10, 34, 10.
      for (int i = exits; i < 3; ++i) r.bytes[i] = r.bytes[0];
      for (int i = 0; i < 3; ++i) std::memset(r.lanes[i], r.bytes[i], sizeof r.lanes[i]);
    } else {
      // An offset, not a pointer, since stays_ may move as it grows; the maps start at 0, 256, 512
      // and so on.
      r.stay = static_cast<uint32_t>(stays_.size());
      for (uint32_t col = 1; col < kColumns; ++col)
        stays_.push_back(classNext[classOf[col]][s] == static_cast<int32_t>(s) ? 1 : 0);
    }
    runs_[s] = r;
    isRun[s] = true;
  }
  // Filled with -1, so pairs without a transition need no further write, and neither does the
  // padding.
  steps_.assign(kStepAt + (n << shift_), -1);
  int32_t* const step = steps_.data() + kStepAt;
  for (size_t s = 0; s < n; ++s)
    for (size_t c = 0; c < k; ++c) {
      const int32_t next = classNext[c][s];
      if (next < 0) continue;
      const uint32_t f = info_[static_cast<size_t>(next)].flags;
      // With shift 6, state 5 gives 320, or 0x01000140 once marked final; masking and shifting
      // back gives 5 again.
      int32_t e = static_cast<int32_t>(static_cast<size_t>(next) << shift_);
      if (f & kSSLexFinal) e |= kStepFinal;
      if (f & kSSLexContextMark) e |= kStepContext;
      if (isRun[static_cast<size_t>(next)]) e |= runs_[static_cast<size_t>(next)].exits ? kStepRun : kStepRun | kStepMap;
      if (isStop[static_cast<size_t>(next)]) e |= kStepStop;
      step[(s << shift_) + c] = e;
    }
  for (uint32_t c = 0; c < kColumns; ++c) steps_[kClassAt + c] = classOf[c];
  // State 0's row comes first in step, so the class alone finds its entry; a match's first byte
  // then needs no class look-up.
  for (uint32_t b = 0; b < 256; ++b) steps_[b] = step[classOf[b + 1]];
  // Only now have the vectors reached their final size, so the pointers taken here last.
  KeepFast();
}

bool SSLexTable::Load(std::string_view bytes) {
  lists_.clear();
  if (bytes.size() < 36 || Read32(bytes, 4) != kMagic) return false;
  const uint32_t count = Read32(bytes, 0);
  size_t at = 36;
  for (uint32_t i = 0; i < count; ++i) {
    if (at >= bytes.size()) return false;
    SSLexExpressionList list;
    if (!list.Load(bytes.substr(at))) return false;
    // The size from the list's own header tells where the next list begins.
    at += list.Size();
    lists_.push_back(std::move(list));
  }
  // Must follow the loop: push_back may move the lists, which would leave earlier pointers to them
  // dangling.
  MarkPushes();
  return true;
}

void SSLexTable::MarkPushes() {
  for (SSLexExpressionList& list : lists_)
    for (SSLexExpressionList::TInfo& i : list.info_)
      if ((i.flags & (kSSLexPop | kSSLexPush)) == kSSLexPush) {
        // Both marks are cleared first, because a copied table arrives with marks and pointers
        // made for its source.
        i.quick &= ~(SSLexExpressionList::kQuickPush | SSLexExpressionList::kQuickOther);
        const bool has = i.list >= 0 && i.list < Count();
        i.quick |= has ? SSLexExpressionList::kQuickPush : SSLexExpressionList::kQuickOther;
        i.push = has ? &lists_[static_cast<size_t>(i.list)] : nullptr;
      }
}

std::unique_ptr<SSLexTable> SSLexTable::Create(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) SSRaise(kSSErrOpenFile, path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto t = std::make_unique<SSLexTable>();
  // The lists copy their words out, so bytes may go when this returns.
  if (!t->Load(bytes)) SSRaise(kSSErrInvalidTable, path.string());
  return t;
}

std::unique_ptr<SSLexTable> SSLexTable::CreateFromResource(std::string_view type, std::string_view name) {
  std::optional<std::string_view> r = FindResource(type, name);
  if (!r) SSRaise(kSSErrLexResource, std::string(name));
  auto t = std::make_unique<SSLexTable>();
  if (!t->Load(*r)) SSRaise(kSSErrLexBadResource, std::string(name));
  return t;
}

void SSLexTable::BadListIndex(int32_t index) { SSRaise(kSSErrInvalidListIndex, static_cast<long>(index)); }

}  // namespace qv
