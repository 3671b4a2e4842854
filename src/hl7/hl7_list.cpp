#include "hl7/hl7_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hl7/hl7_message.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

bool Holds(std::string_view piece, std::string_view sep) {
  if (sep.empty()) return false;
  if (sep.size() == 1) return std::memchr(piece.data(), sep[0], piece.size()) != nullptr;
  return piece.find(sep) != std::string_view::npos;
}

size_t FindSep(std::string_view text, std::string_view sep) {
  if (sep.empty()) return std::string_view::npos;
  if (sep.size() == 1) {
    const void* p = std::memchr(text.data(), sep[0], text.size());
    return p ? static_cast<size_t>(static_cast<const char*>(p) - text.data()) : std::string_view::npos;
  }
  return text.find(sep);
}

// The delimiter of the child list a piece is split into; empty for none.
// Written so that separators repeating one another cannot loop.
std::string_view NextDelimiter(std::string_view d, std::string_view piece, const THL7Separators& s) {
  if (d == s.subcomponent) return {};
  if (d == s.field) {
    if (Holds(piece, s.repetition)) return s.repetition;
    return s.repetition == s.subcomponent ? std::string_view() : s.component;
  }
  if (d == s.repetition) return s.component;
  if (d == s.component) return Holds(piece, s.subcomponent) ? s.subcomponent : std::string_view();
  return {};
}

// Field list, repetitions, components, subcomponents: no deeper.
constexpr int kMaxDepth = 3;

}  // namespace

THL7Separators::THL7Separators(std::string_view f, std::string_view c, std::string_view r, std::string_view s)
    : field(f), component(c), repetition(r), subcomponent(s) {
  for (std::string_view sep : {f, c, r, s}) {
    if (sep.size() > 1) singles_ = false;
    if (sep.size() == 1) {
      const auto u = static_cast<unsigned char>(sep[0]);
      table_[u >> 6] |= uint64_t{1} << (u & 63);
    }
  }
}

bool THL7Separators::HoldsAny(std::string_view piece) const {
  if (singles_) {
    for (char c : piece)
      if (IsSeparator(c)) return true;
    return false;
  }
  return Holds(piece, field) || Holds(piece, component) || Holds(piece, repetition) || Holds(piece, subcomponent);
}

namespace {

std::string_view Piece(const std::string& held, size_t at, size_t n) { return std::string_view(held).substr(at, n); }

bool DistinctSingles(const THL7Separators& s) {
  const std::string_view all[4] = {s.field, s.component, s.repetition, s.subcomponent};
  for (int i = 0; i < 4; ++i) {
    if (all[i].size() != 1) return false;
    for (int j = 0; j < i; ++j)
      if (all[j][0] == all[i][0]) return false;
  }
  return true;
}

}  // namespace

THL7SplitSource::THL7SplitSource(std::shared_ptr<const void> t, const THL7Separators& s)
    : text(std::move(t)),
      held_(std::string(s.field).append(s.component).append(s.repetition).append(s.subcomponent)),
      seps(Piece(held_, 0, s.field.size()), Piece(held_, s.field.size(), s.component.size()),
           Piece(held_, s.field.size() + s.component.size(), s.repetition.size()),
           Piece(held_, s.field.size() + s.component.size() + s.repetition.size(), s.subcomponent.size())),
      distinctSingles(DistinctSingles(seps)) {}

// A split kept for later: a view of the shared text, read under the shared
// separators. Small: a parsed message holds one per segment.
struct THL7List::TPending {
  // Texts this long or longer are split at once: the length shares a word
  // with the flags.
  static constexpr size_t kMaxText = size_t{1} << 28;
  TPending(THL7SplitSource::TRef s, std::string_view t, bool h, bool p)
      : source(std::move(s)), data(t.data()), size(static_cast<uint32_t>(t.size())), header(h), plain(p) {}
  TPending(const TPending&) = delete;
  TPending& operator=(const TPending&) = delete;
  ~TPending() {
    if (reading) link.reader->Leave();
    delete link.marks;
  }

  THL7SplitSource::TRef source;
  std::string_view Text() const { return std::string_view(data, size); }
  std::string_view Field() const { return source->seps.field; }
  std::string_view Component() const { return source->seps.component; }
  std::string_view Repetition() const { return source->seps.repetition; }
  std::string_view Subcomponent() const { return source->seps.subcomponent; }
  const THL7Separators& Separators() const { return source->seps; }
  // While a cursor reads the split (reading), that cursor, which holds the
  // marks then and hands them back when it leaves, as when the split ends;
  // else the marks, or none (most splits never get any).
  union {
    THL7TextCursor* reader;
    std::vector<THL7ListMark>* marks;
  } link{nullptr};
  size_t MarkCount() const {
    if (reading) return link.reader->HeldMarks();
    return link.marks ? link.marks->size() : 0;
  }

 private:
  const char* data;

 public:
  // Set by the text cursor: what its reads have scanned and how many they
  // were (a budget past 32 bits is kept as spent), and the item index they
  // set on the field list (kNoMark: none); the marks below, in the order
  // they were made.
  uint32_t scanned = 0, reads = 0;
  static constexpr int32_t kNoMark = THL7ListMark::kNone;
  int32_t fieldMark = kNoMark;
  uint32_t size : 28;
  bool header : 1;
  bool reading : 1 = false;
  // Written once already: the built list is pruned as the write pruned it.
  bool written : 1 = false;
  // Four distinct one-character separators and the list split by the field
  // separator: the text cursor can read it.
  bool plain : 1;
};

namespace {

constexpr int32_t kNone = THL7ListMark::kNone;
// Passes over its text the reads of a list may make before it is built.
constexpr size_t kReadPasses = 8;


}  // namespace

namespace {

// What Split and then WriteTo append for text, without building the list;
// answers whether the list would have content.
bool WriteSplit(std::string_view text, std::string_view delimiter, const THL7Separators& seps, bool keepWhole,
                int depth, std::string& out);

// Whether writing the split text gives the text itself. Only a list whose
// last item is empty is pruned (a child without content has one too); such
// a list's separator is followed by the end of its piece: the end of the
// text or a separator of a level above it. For four distinct one-character
// separators.
bool NothingToPrune(std::string_view text, const THL7Separators& seps) {
  const char sub = seps.subcomponent[0], comp = seps.component[0], rep = seps.repetition[0], field = seps.field[0];
  const size_t n = text.size();
  if (n == 0) return true;
  const char* const t = text.data();
#if defined(__SSE2__)
  if (n >= 17) {
    // Sixteen characters at a time: a separator at k followed at k + 1 by
    // one of a level above it. The last sixteen are looked at again from
    // n - 17, overlapping what was looked at: no character is left over.
    const __m128i vsub = _mm_set1_epi8(sub), vcomp = _mm_set1_epi8(comp), vrep = _mm_set1_epi8(rep),
                  vfield = _mm_set1_epi8(field);
    const auto pruned = [&](size_t k) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k + 1));
      const __m128i nextField = _mm_cmpeq_epi8(next, vfield);
      const __m128i nextRepUp = _mm_or_si128(nextField, _mm_cmpeq_epi8(next, vrep));
      const __m128i nextCompUp = _mm_or_si128(nextRepUp, _mm_cmpeq_epi8(next, vcomp));
      return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(here, vsub), nextCompUp),
                                                         _mm_and_si128(_mm_cmpeq_epi8(here, vcomp), nextRepUp)),
                                            _mm_and_si128(_mm_cmpeq_epi8(here, vrep), nextField))) != 0;
    };
    size_t k = 0;
    for (; k + 17 <= n; k += 16)
      if (pruned(k)) return false;
    if (k + 1 < n && pruned(n - 17)) return false;
  } else
#endif
  {
    const auto level = [&](char ch) { return ch == sub ? 0 : ch == comp ? 1 : ch == rep ? 2 : ch == field ? 3 : -1; };
    for (size_t k = 0; k + 1 < n; ++k) {
      const int here = level(t[k]);
      if (here >= 0 && level(t[k + 1]) > here) return false;
    }
  }
  // Read last, so that the text is read in order (from the caches by now).
  const char last = t[n - 1];
  return last != sub && last != comp && last != rep && last != field;
}

// The same for one-character separators, finding each piece's end and
// whether it holds a separator in one pass.
bool WriteSplitSingles(std::string_view text, char delimiter, const THL7Separators& seps, bool keepWhole, int depth,
                       std::string& out) {
  const size_t start = out.size();
  size_t kept = start;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (bool first = true;; first = false) {
    const char* q = p;
    bool holds = false;
    for (; q != end && *q != delimiter; ++q) holds |= seps.IsSeparator(*q);
    const std::string_view piece(p, static_cast<size_t>(q - p));
    std::string_view childDelimiter;
    if (holds && !keepWhole && depth < kMaxDepth) childDelimiter = NextDelimiter(std::string_view(&delimiter, 1), piece, seps);
    if (!first) out += delimiter;
    if (childDelimiter.empty()) {
      out += piece;
      if (!piece.empty()) kept = out.size();
    } else {
      const size_t before = out.size();
      if (WriteSplitSingles(piece, childDelimiter[0], seps, false, depth + 1, out)) kept = out.size();
      else out.resize(before);
    }
    keepWhole = false;
    if (q == end) break;
    p = q + 1;
  }
  out.resize(kept);
  return kept != start;
}

bool WriteSplit(std::string_view text, std::string_view delimiter, const THL7Separators& seps, bool keepWhole,
                int depth, std::string& out) {
  if (seps.Singles() && delimiter.size() == 1) return WriteSplitSingles(text, delimiter[0], seps, keepWhole, depth, out);
  const size_t start = out.size();
  size_t kept = start;
  bool first = true;
  for (;;) {
    const size_t at = FindSep(text, delimiter);
    const std::string_view piece = text.substr(0, at);
    std::string_view childDelimiter;
    if (!keepWhole && depth < kMaxDepth && seps.HoldsAny(piece))
      childDelimiter = NextDelimiter(delimiter, piece, seps);
    if (!first) out += delimiter[0];
    first = false;
    if (childDelimiter.empty()) {
      out += piece;
      if (!piece.empty()) kept = out.size();
    } else {
      const size_t before = out.size();
      if (WriteSplit(piece, childDelimiter, seps, false, depth + 1, out)) kept = out.size();
      else out.resize(before);
    }
    keepWhole = false;
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + delimiter.size());
  }
  // Trailing items without content are pruned, and with them their separators.
  out.resize(kept);
  return kept != start;
}

}  // namespace

THL7List::THL7List(THL7_Message* owner, std::string delimiter)
    : owner_(owner), delimiter_(KeptDelimiter(delimiter)) {}

const std::string* THL7List::KeptDelimiter(std::string_view d) {
  static const std::array<std::string, 256>* const singles = [] {
    auto* a = new std::array<std::string, 256>;
    for (int c = 0; c < 256; ++c) (*a)[static_cast<size_t>(c)] = std::string(1, static_cast<char>(c));
    return a;
  }();
  static const std::string* const none = new std::string;
  if (d.empty()) return none;
  if (d.size() == 1) return &(*singles)[static_cast<unsigned char>(d[0])];
  static std::mutex lock;
  static auto* const kept = new std::set<std::string, std::less<>>;
  std::lock_guard<std::mutex> g(lock);
  auto found = kept->find(d);
  return &*(found != kept->end() ? found : kept->emplace(d).first);
}

THL7List::~THL7List() = default;

void THL7List::SplitLater(THL7SplitSource::TRef source, std::string_view text, bool header) {
  Realize();
  if (!items_.empty() || itemIndex_ != -1 || text.size() >= TPending::kMaxText) {
    Split(text, source->seps, header);
    return;
  }
  // A parsed message holds one per segment.
  static_assert(sizeof(TPending) <= 40);
  const bool plain = source->distinctSingles && delimiter_->size() == 1 && (*delimiter_)[0] == source->seps.field[0];
  pending_ = std::make_unique<TPending>(std::move(source), text, header, plain);
}

void THL7List::SplitPending() {
  const auto p = std::move(pending_);
  if (p->reading) p->link.reader->Leave();
  Split(p->Text(), p->Separators(), p->header);
  // The item indexes the text cursor's reads set, as if set on this tree.
  if (p->fieldMark != TPending::kNoMark) itemIndex_ = p->fieldMark;
  if (p->link.marks) for (const THL7ListMark& m : *p->link.marks) {
    THL7List* list = this;
    for (int d = 0; list && d < m.depth; ++d) {
      const int32_t i = m.path[d];
      list = i >= 0 && static_cast<size_t>(i) < list->items_.size() ? list->items_[static_cast<size_t>(i)].child.get()
                                                                    : nullptr;
    }
    if (list && m.index >= 0 && static_cast<size_t>(m.index) < list->items_.size()) list->itemIndex_ = m.index;
  }
  if (p->written) {
    std::string ignored;
    WriteTo(ignored);
  }
}

size_t THL7List::PendingSize() const { return pending_ ? pending_->size : 0; }

void THL7List::GrowTo(int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) >= items_.size()) items_.resize(static_cast<size_t>(index) + 1);
  itemIndex_ = index < 0 ? -1 : index;
}

THL7ListItem& THL7List::Item(int32_t index) {
  Realize();
  if (index < 0 || index >= Count()) throw std::out_of_range(ListIndexError(index));
  return items_[static_cast<size_t>(index)];
}

const THL7ListItem& THL7List::Item(int32_t index) const {
  Realize();
  if (index < 0 || index >= Count()) throw std::out_of_range(ListIndexError(index));
  return items_[static_cast<size_t>(index)];
}

void THL7List::ClearItems() {
  pending_.reset();
  items_.clear();
  itemIndex_ = -1;
}

void THL7List::Delete(int32_t index) {
  Item(index);
  items_.erase(items_.begin() + index);
  if (itemIndex_ >= Count()) itemIndex_ = Count() - 1;
}

void THL7List::Exchange(int32_t a, int32_t b) {
  std::swap(Item(a), Item(b));
}

bool THL7List::HasContent() const {
  Realize();
  for (const auto& it : items_) {
    if (it.child ? it.child->HasContent() : !it.text.empty()) return true;
  }
  return false;
}

void THL7List::WriteTo(std::string& out) {
  if (pending_) {
    // Split as the built list would be, with the separators it was read under.
    const THL7Separators& seps = pending_->Separators();
    const bool keepWhole = pending_->header && (*delimiter_) == seps.field;
    if (pending_->source->distinctSingles && delimiter_->size() == 1 && (*delimiter_)[0] == seps.field[0] &&
        NothingToPrune(pending_->Text(), seps))
      out += pending_->Text();
    else
      WriteSplit(pending_->Text(), (*delimiter_), seps, keepWhole, 0, out);
    pending_->written = true;
    // Read from the built list from now on.
    if (pending_->reading) pending_->link.reader->Leave();
    return;
  }
  if (!HasContent()) return;
  while (!items_.empty()) {
    const auto& last = items_.back();
    if (!last.text.empty() || (last.child && last.child->HasContent())) break;
    items_.pop_back();
  }
  if (itemIndex_ >= Count()) itemIndex_ = Count() - 1;
  if (items_.size() > 1 && delimiter_->empty()) Assert(false, "No Delimiter:" + Lines());
  bool first = true;
  for (auto& it : items_) {
    if (!first) out += (*delimiter_)[0];
    first = false;
    if (it.child && it.child->HasContent()) it.child->WriteTo(out);
    else out += it.text;
  }
}

void THL7List::Split(std::string_view text, const THL7Separators& seps, bool header, int depth) {
  Realize();
  // The encoding characters of a header stay one whole first field.
  bool keepWhole = header && depth == 0 && itemIndex_ == -1 && (*delimiter_) == seps.field;
  const std::string delimiter = (*delimiter_);  // children may be split with another
  if (delimiter.size() == 1)
    items_.reserve(items_.size() + 1 + static_cast<size_t>(std::count(text.begin(), text.end(), delimiter[0])));
  for (;;) {
    const size_t at = FindSep(text, delimiter);
    const std::string_view piece = text.substr(0, at);
    std::string_view childDelimiter;
    if (!keepWhole && depth < kMaxDepth && seps.HoldsAny(piece))
      childDelimiter = NextDelimiter(delimiter, piece, seps);
    if (childDelimiter.empty()) {
      items_.push_back(THL7ListItem{std::string(piece), nullptr});
    } else {
      auto child = std::make_unique<THL7List>(owner_, std::string(childDelimiter));
      child->Split(piece, seps, header, depth + 1);
      items_.push_back(THL7ListItem{std::string(), std::move(child)});
    }
    itemIndex_ = Count() - 1;
    keepWhole = false;
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + delimiter.size());
  }
}

std::string THL7List::GetHL7MessageString() {
  std::string out;
  out.reserve(1024);
  WriteTo(out);
  return out;
}

void THL7List::SetHL7MessageString(std::string_view text) {
  if (owner_) {
    owner_->SplitInto(*this, text);
  } else {
    const THL7Separators seps("|", "^", "~", "&");
    Split(text, seps, false);
  }
}

std::string THL7List::Lines() const {
  Realize();
  std::string out;
  for (const auto& it : items_) {
    out += it.text;
    out += "\r\n";
  }
  return out;
}

// ---- Reading a pending list from its text ----------------------------------

uint32_t THL7TextCursor::SeparatorKey(std::string_view field, std::string_view component,
                                      std::string_view repetition, std::string_view subcomponent) {
  if (field.size() != 1 || component.size() != 1 || repetition.size() != 1 || subcomponent.size() != 1) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(field[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(component[0])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(repetition[0])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(subcomponent[0])) << 24;
}

namespace {

#if defined(__SSE2__)
// One bit for each of sixteen characters that equals c.
inline uint64_t Matches(__m128i v, char c) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}
#endif

// The bits of a word at b and above (b < 64).
inline uint64_t From(uint32_t b) { return ~uint64_t{0} << (b & 63); }
// The bits of a word below e (e < 64; 0 means all).
inline uint64_t Below(uint32_t e) { return (e & 63) ? (uint64_t{1} << (e & 63)) - 1 : ~uint64_t{0}; }

}  // namespace

// Maps the separators and escapes of the text and finds where its fields
// end, and whether each holds separators or escapes, sixty-four characters
// at a time.
void THL7TextCursor::MapSeparators(const char sep[4]) {
  const char* const t = text_.data();
  const uint32_t n = static_cast<uint32_t>(text_.size());
  const size_t blocks = n / 64 + 1;
  if (masks_.size() < blocks * kWords) masks_.resize(std::max(blocks * kWords, 2 * masks_.size()));
  uint64_t* m = masks_.data();
  uint32_t nf = 0;
  // Whether the field being mapped holds separators below the field level
  // (escapes) so far: carried from block to block.
  uint64_t holdsSeps = 0, holdsEscs = 0;
  uint32_t k = 0;
  char tail[64];
  for (size_t i = 0; i < blocks; ++i, k += 64, m += kWords) {
    const char* block = t + k;
    uint64_t keep = ~uint64_t{0};
    if (n - k < 64) {  // the last block, copied so that it can be read whole
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, block, n - k);
      block = tail;
      keep = Below(n - k) & (n - k ? ~uint64_t{0} : 0);
    }
    uint64_t f = 0, c = 0, r = 0, s = 0, e = 0;
#if defined(__SSE2__)
    for (int j = 0; j < 4; ++j) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * j));
      f |= Matches(v, sep[0]) << (16 * j);
      c |= Matches(v, sep[1]) << (16 * j);
      r |= Matches(v, sep[2]) << (16 * j);
      s |= Matches(v, sep[3]) << (16 * j);
      e |= Matches(v, esc_) << (16 * j);
    }
#else
    for (int j = 0; j < 64; ++j) {
      const uint64_t bit = uint64_t{1} << j;
      const char ch = block[j];
      if (ch == sep[0]) f |= bit;
      if (ch == sep[1]) c |= bit;
      if (ch == sep[2]) r |= bit;
      if (ch == sep[3]) s |= bit;
      if (ch == esc_) e |= bit;
    }
#endif
    f &= keep;
    m[kSub] = s & keep;
    m[kComp] = c & keep;
    m[kRep] = r & keep;
    m[kEsc] = e & keep;
    // A field end whose field holds a separator: adding the separator bits
    // to the runs of non-ends carries into the end that closes their run
    // (and out of the block for the field still open). What the open field
    // held comes in as a separator bit at the block's start (at a field end
    // there, it flags that end alone).
    const uint64_t runs = ~f;
    uint64_t sepEnds, escEnds;
    const bool seps = __builtin_add_overflow(((m[kSub] | m[kComp] | m[kRep]) & runs) | holdsSeps, runs, &sepEnds);
    const bool escs = __builtin_add_overflow((m[kEsc] & runs) | holdsEscs, runs, &escEnds);
    sepEnds &= f;
    escEnds &= f;
    holdsSeps = seps;
    holdsEscs = escs;
    // Room for every field this block may end and the last one.
    if (nf + 65 >= fieldEnds_.size()) fieldEnds_.resize(std::max<size_t>(nf + 128, 2 * fieldEnds_.size()));
    uint32_t* const ends = fieldEnds_.data();
    static_assert(kEndSeparators == uint32_t{1} << 31 && kEndEscapes == uint32_t{1} << 30);
    for (; f; f &= f - 1) {
      const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(f));
      ends[nf++] = (k + bit) | static_cast<uint32_t>((sepEnds >> bit) & 1) << 31 |
                   static_cast<uint32_t>((escEnds >> bit) & 1) << 30;
    }
  }
  fieldEnds_[nf] = n | static_cast<uint32_t>(holdsSeps) << 31 | static_cast<uint32_t>(holdsEscs) << 30;
  fieldCount_ = static_cast<int32_t>(nf + 1);
}

void THL7TextCursor::Leave() {
  if (!pending_) return;
  FlushMarks();
  if (scanned_ <= UINT32_MAX && readCount_ <= UINT32_MAX) {
    pending_->scanned = static_cast<uint32_t>(scanned_);
    pending_->reads = static_cast<uint32_t>(readCount_);
  } else {
    // Past any budget the next attach allows: the list is built then.
    pending_->scanned = UINT32_MAX;
    pending_->reads = 0;
  }
  pending_->reading = false;
  pending_->link.marks = marks_.release();
  pending_ = nullptr;
  list_ = nullptr;
  loaded_ = 0;
  fieldHasChild = false;
}

void THL7TextCursor::FlushMarks() {
  if (!fieldHasChild) return;
  // A mark where the split leaves the index anyway is needed only to
  // overrule an earlier one.
  // The pieces stay while the segment is read: their marks go back to none.
  auto add = [this](int32_t depth, int32_t a, int32_t b, int32_t c, int32_t& index, uint32_t count) {
    if (index == kNone) return;
    if (static_cast<uint32_t>(index) + 1 != count || markCount_ != 0) {
      if (!marks_) marks_ = std::make_unique<std::vector<THL7ListMark>>();
      marks_->push_back(THL7ListMark{depth, {a, b, c}, index, count});
      ++markCount_;
    }
    index = kNone;
  };
  // The lists of the field in the order of the tree: the field item's, the
  // repetitions' (when it repeats), then the components'. Only a piece
  // holding a list can have a mark: without components or subcomponents
  // there are none to look at.
  const int32_t fi = loaded_ - 1;
  if (fieldRepeats) {
    add(1, fi, 0, 0, repsMark_, static_cast<uint32_t>(reps.size()));
    if (comps.size() != 0)
      for (uint32_t r = 0; r < reps.size(); ++r) add(2, fi, static_cast<int32_t>(r), 0, reps[r].mark, reps[r].count);
    if (subs.size() != 0)
      for (uint32_t r = 0; r < reps.size(); ++r)
        for (uint32_t c = 0; c < reps[r].count; ++c) {
          TPiece& comp = comps[reps[r].first + c];
          add(3, fi, static_cast<int32_t>(r), static_cast<int32_t>(c), comp.mark, comp.count);
        }
  } else {
    add(1, fi, 0, 0, reps[0].mark, reps[0].count);
    if (subs.size() != 0)
      for (uint32_t c = 0; c < reps[0].count; ++c) {
        TPiece& comp = comps[reps[0].first + c];
        add(2, fi, static_cast<int32_t>(c), 0, comp.mark, comp.count);
      }
  }
  fieldHasChild = false;
}

bool THL7TextCursor::AttachNew(THL7List& list, uint64_t key) {
  Leave();
  THL7List::TPending* p = list.pending_.get();
  if (!p || !p->plain || p->written || key == 0 || p->MarkCount() >= THL7TextCursor::kMaxMarks) return false;
  if (static_cast<uint32_t>(key) != SeparatorKey(p->Field(), p->Component(), p->Repetition(), p->Subcomponent()))
    return false;
  // Positions are kept in 32 bits; reads that keep jumping between long
  // segments cost more than the built trees would.
  if (p->size >= (size_t{1} << 30) || p->scanned > kReadPasses * size_t{p->size} + 64 * size_t{p->reads} + 4096)
    return false;
  // Another message's cursor may still read it.
  if (p->reading) p->link.reader->Leave();
  marks_.reset(p->link.marks);
  p->link.reader = this;
  p->reading = true;
  pending_ = p;
  fieldMark_ = &p->fieldMark;
  list_ = &list;
  key_ = key;
  esc_ = static_cast<char>(key >> 32);
  text_ = p->Text();
  compSep_ = p->Component()[0];
  repSep_ = p->Repetition()[0];
  subSep_ = p->Subcomponent()[0];
  header_ = p->header;
  loaded_ = 0;
  reads_ = 0;
  const char sep[4] = {p->Field()[0], compSep_, repSep_, subSep_};
  MapSeparators(sep);
  // The split's budget is kept here while attached (see Leave).
  scanned_ = size_t{p->scanned} + text_.size();
  limit_ = kReadPasses * text_.size() + 4096;
  readCount_ = p->reads;
  markCount_ = marks_ ? marks_->size() : 0;
  return true;
}

bool THL7TextCursor::LoadNew(int32_t field) {
  const size_t f = static_cast<size_t>(field - 1);
  const uint32_t b = f == 0 ? 0 : (fieldEnds_[f - 1] & kEndAt) + 1;
  const uint32_t end = fieldEnds_[f];
  const uint32_t e = end & kEndAt;
  readCount_ += reads_;
  reads_ = 0;
  FlushMarks();
  // Reads that keep jumping from one long field to another cost more than
  // the built tree would.
  if (scanned_ > limit_ + 64 * readCount_ || markCount_ >= kMaxMarks) {
    Leave();
    return false;
  }
  scanned_ += e - b + 1;
  loaded_ = field;
  const bool separators = end & kEndSeparators;
  fieldEscapes = end & kEndEscapes;
  fieldRepeats = false;
  comps.clear();
  subs.clear();
  // A text (a header's encoding characters stay one).
  if ((header_ && field == 1) || !separators) {
    reps.Reserve(1);
    reps.push_back(TPiece{b, e, 0, 0, kNone});
    fieldHasChild = false;
    return true;
  }
  return LoadParts(b, e);
}

bool THL7TextCursor::LoadParts(uint32_t b, uint32_t e) {
  // k separators make at most k + 1 pieces at each level.
  const uint64_t* const m = masks_.data();
  const uint32_t first = b >> 6, last = e >> 6;
  // A short field makes at most a piece a character; a long one is counted.
  size_t most = e - b + 1;
  if (most > 1024) {
    most = 1;
    for (uint32_t i = first; i <= last; ++i) {
      uint64_t w = m[i * kWords + kSub] | m[i * kWords + kComp] | m[i * kWords + kRep];
      if (i == first) w &= From(b);
      if (i == last) w &= (e & 63) ? Below(e) : 0;
      most += static_cast<size_t>(__builtin_popcountll(w));
    }
  }
  reps.Reserve(most);
  comps.Reserve(most);
  subs.Reserve(most);
  // Components only (the common case): one piece a separator, written in
  // one pass over the words that stops at the first subcomponent or
  // repetition separator (such a field takes the loop of three levels).
  const auto componentsOnly = [&]() {
    TPiece* out = comps.data();
    uint32_t start = b;
    for (uint32_t i = first; i <= last; ++i) {
      uint64_t span = i == first ? From(b) : ~uint64_t{0};
      if (i == last) span &= (e & 63) ? Below(e) : 0;
      const uint64_t* const word = m + i * kWords;
      if ((word[kSub] | word[kRep]) & span) return false;
      for (uint64_t w = word[kComp] & span; w; w &= w - 1) {
        const uint32_t at = i * 64 + static_cast<uint32_t>(__builtin_ctzll(w));
        *out++ = TPiece{start, at, 0, 0, kNone};
        start = at + 1;
      }
    }
    *out++ = TPiece{start, e, 0, 0, kNone};
    comps.Keep(out);
    return true;
  };
  if (componentsOnly()) {
    reps.push_back(TPiece{b, e, 0, static_cast<uint32_t>(comps.size()), kNone});
    fieldHasChild = true;
    repsMark_ = kNone;
    return true;
  }
  // A subcomponent separator ends a subcomponent, a component separator a
  // component, a repetition separator a repetition. A piece holds a list
  // only when a separator of a level below it was found.
  uint32_t repStart = b, compStart = b, subStart = b;
  uint32_t repFirst = 0, compFirst = 0;
  bool repNested = false, compNested = false;
  auto closeComp = [&](uint32_t at) {
    TPiece c{compStart, at, 0, 0, kNone};
    if (compNested) {
      subs.push_back(TPiece{subStart, at, 0, 0, kNone});
      c.first = compFirst;
      c.count = static_cast<uint32_t>(subs.size()) - compFirst;
    }
    comps.push_back(c);
    compStart = subStart = at + 1;
    compFirst = static_cast<uint32_t>(subs.size());
    compNested = false;
  };
  auto closeRep = [&](uint32_t at) {
    TPiece r{repStart, at, 0, 0, kNone};
    if (repNested) {
      closeComp(at);
      r.first = repFirst;
      r.count = static_cast<uint32_t>(comps.size()) - repFirst;
    }
    reps.push_back(r);
    repStart = compStart = subStart = at + 1;
    repFirst = static_cast<uint32_t>(comps.size());
    compFirst = static_cast<uint32_t>(subs.size());
    repNested = compNested = false;
  };
  for (uint32_t i = first; i <= last; ++i) {
    const uint64_t sw = m[i * kWords + kSub], cw = m[i * kWords + kComp], rw = m[i * kWords + kRep];
    uint64_t w = sw | cw | rw;
    if (i == first) w &= From(b);
    if (i == last) w &= (e & 63) ? Below(e) : 0;
    for (; w; w &= w - 1) {
      const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(w));
      const uint32_t at = i * 64 + bit;
      if ((sw >> bit) & 1) {
        repNested = compNested = true;
        subs.push_back(TPiece{subStart, at, 0, 0, kNone});
        subStart = at + 1;
      } else if ((cw >> bit) & 1) {
        repNested = true;
        closeComp(at);
      } else {
        fieldRepeats = true;
        closeRep(at);
      }
    }
  }
  closeRep(e);
  fieldHasChild = fieldRepeats || reps[0].count > 0;
  repsMark_ = kNone;
  return true;
}

const TPropertyTable& THL7List::PropertyTable() {
  static const TPropertyTable t = TPropertyTableBuilder<THL7List>()
      .Str("Delimiter", &THL7List::GetDelimiter, &THL7List::SetDelimiter)
      .Int("ItemIndex", &THL7List::GetItemIndex, &THL7List::SetItemIndex)
      // Reading writes the list, which prunes it: not a const operation.
      .Str("HL7MessageString",
           [](const THL7List& l) { return const_cast<THL7List&>(l).GetHL7MessageString(); },
           &THL7List::SetHL7MessageString)
      .Build();
  return t;
}

}  // namespace qv
