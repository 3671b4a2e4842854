#include "hl7/hl7_list.h"

#include <algorithm>
#include <cstring>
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

// A split kept for later, with the separators it was read under.
struct THL7List::TPending {
  std::shared_ptr<const std::string> source;
  std::string_view text;
  std::string field, component, repetition, subcomponent;
  bool header = false;
  // Written once already: the built list is pruned as the write pruned it.
  bool written = false;
  THL7Separators Separators() const { return THL7Separators(field, component, repetition, subcomponent); }
};

namespace {

// What Split and then WriteTo append for text, without building the list;
// answers whether the list would have content.
bool WriteSplit(std::string_view text, std::string_view delimiter, const THL7Separators& seps, bool keepWhole,
                int depth, std::string& out);

// Whether writing the split text gives the text itself. Only a list whose
// last item is empty is pruned (a child without content has one too); such
// a list's separator is followed by the end of its piece: the end of the
// text or a separator of a level above it. Distinct one-character
// separators only; otherwise the answer is no.
bool NothingToPrune(std::string_view text, const THL7Separators& seps) {
  int8_t level[256];
  std::memset(level, -1, sizeof level);
  int8_t rank = 0;
  for (std::string_view sep : {seps.subcomponent, seps.component, seps.repetition, seps.field}) {
    if (sep.size() != 1 || level[static_cast<unsigned char>(sep[0])] >= 0) return false;
    level[static_cast<unsigned char>(sep[0])] = rank++;
  }
  const size_t n = text.size();
  if (n == 0) return true;
  if (level[static_cast<unsigned char>(text[n - 1])] >= 0) return false;
  size_t k = 0;
#if defined(__SSE2__)
  // Sixteen characters at a time: a separator at k followed at k + 1 by one
  // of a level above it.
  const __m128i sub = _mm_set1_epi8(seps.subcomponent[0]), comp = _mm_set1_epi8(seps.component[0]),
                rep = _mm_set1_epi8(seps.repetition[0]), field = _mm_set1_epi8(seps.field[0]);
  for (; k + 17 <= n; k += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k + 1));
    const __m128i nextField = _mm_cmpeq_epi8(next, field);
    const __m128i nextRepUp = _mm_or_si128(nextField, _mm_cmpeq_epi8(next, rep));
    const __m128i nextCompUp = _mm_or_si128(nextRepUp, _mm_cmpeq_epi8(next, comp));
    const __m128i pruned = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(here, sub), nextCompUp),
                     _mm_and_si128(_mm_cmpeq_epi8(here, comp), nextRepUp)),
        _mm_and_si128(_mm_cmpeq_epi8(here, rep), nextField));
    if (_mm_movemask_epi8(pruned) != 0) return false;
  }
#endif
  for (; k + 1 < n; ++k) {
    const int8_t here = level[static_cast<unsigned char>(text[k])];
    if (here >= 0 && level[static_cast<unsigned char>(text[k + 1])] > here) return false;
  }
  return true;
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
    : owner_(owner), delimiter_(std::move(delimiter)) {}

THL7List::~THL7List() = default;

void THL7List::SplitLater(std::shared_ptr<const std::string> source, std::string_view text,
                          const THL7Separators& seps, bool header) {
  Realize();
  if (!items_.empty() || itemIndex_ != -1) {
    Split(text, seps, header);
    return;
  }
  auto p = std::make_unique<TPending>();
  p->source = std::move(source);
  p->text = text;
  p->field = seps.field;
  p->component = seps.component;
  p->repetition = seps.repetition;
  p->subcomponent = seps.subcomponent;
  p->header = header;
  pending_ = std::move(p);
}

void THL7List::SplitPending() {
  const std::unique_ptr<TPending> p = std::move(pending_);
  Split(p->text, p->Separators(), p->header);
  if (p->written) {
    std::string ignored;
    WriteTo(ignored);
  }
}

size_t THL7List::PendingSize() const { return pending_ ? pending_->text.size() : 0; }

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
    const THL7Separators seps = pending_->Separators();
    const bool keepWhole = pending_->header && delimiter_ == seps.field;
    if (seps.Singles() && delimiter_.size() == 1 && delimiter_ == seps.field && NothingToPrune(pending_->text, seps))
      out += pending_->text;
    else
      WriteSplit(pending_->text, delimiter_, seps, keepWhole, 0, out);
    pending_->written = true;
    return;
  }
  if (!HasContent()) return;
  while (!items_.empty()) {
    const auto& last = items_.back();
    if (!last.text.empty() || (last.child && last.child->HasContent())) break;
    items_.pop_back();
  }
  if (itemIndex_ >= Count()) itemIndex_ = Count() - 1;
  if (items_.size() > 1 && delimiter_.empty()) Assert(false, "No Delimiter:" + Lines());
  bool first = true;
  for (auto& it : items_) {
    if (!first) out += delimiter_[0];
    first = false;
    if (it.child && it.child->HasContent()) it.child->WriteTo(out);
    else out += it.text;
  }
}

void THL7List::Split(std::string_view text, const THL7Separators& seps, bool header, int depth) {
  Realize();
  // The encoding characters of a header stay one whole first field.
  bool keepWhole = header && depth == 0 && itemIndex_ == -1 && delimiter_ == seps.field;
  const std::string delimiter = delimiter_;  // children may be split with another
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
