// One level of the tree of an HL7 v2 segment: the field list, or under a
// field the repetitions or components, under a repetition the components,
// under a component the subcomponents. Each item is a text or, when the piece
// held separators, a child list one level down. Texts are kept escaped, as
// they were on the wire.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interfaced.h"
#include "platform/published.h"

namespace qv {

class THL7_Message;
class THL7List;

struct THL7ListItem {
  std::string text;
  std::unique_ptr<THL7List> child;
};

// The separators a text is split by. A separator that is empty is never
// found in a text.
struct THL7Separators {
  std::string_view field, component, repetition, subcomponent;
  THL7Separators(std::string_view f, std::string_view c, std::string_view r, std::string_view s);
  // Whether the piece holds any of the four separators.
  bool HoldsAny(std::string_view piece) const;
  // Every separator is one character or none: IsSeparator answers for each.
  bool Singles() const { return singles_; }
  bool IsSeparator(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return (table_[u >> 6] >> (u & 63)) & 1;
  }

 private:
  bool singles_ = true;
  uint64_t table_[4] = {};  // one bit a character: cheap to make per segment
};

// What the splits made later of one parse share: the text their views lie
// in and the separators they were read under (one block for every segment
// read under the same separators).
struct THL7SplitSource {
  // A holder of a source: one pointer, as every pending split keeps one.
  class TRef {
   public:
    TRef() = default;
    TRef(const TRef& other) : p_(other.p_) {
      if (p_) p_->refs_.fetch_add(1, std::memory_order_relaxed);
    }
    TRef(TRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    TRef& operator=(TRef other) noexcept {
      std::swap(p_, other.p_);
      return *this;
    }
    ~TRef() {
      if (p_ && p_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p_;
    }
    const THL7SplitSource* operator->() const { return p_; }
    const THL7SplitSource& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

   private:
    friend struct THL7SplitSource;
    explicit TRef(const THL7SplitSource* p) : p_(p) {}
    const THL7SplitSource* p_ = nullptr;
  };
  static TRef Make(std::shared_ptr<const void> text, const THL7Separators& seps) {
    return TRef(new THL7SplitSource(std::move(text), seps));
  }
  THL7SplitSource(const THL7SplitSource&) = delete;
  THL7SplitSource& operator=(const THL7SplitSource&) = delete;

  std::shared_ptr<const void> text;  // holds the text the views lie in

 private:
  THL7SplitSource(std::shared_ptr<const void> text, const THL7Separators& seps);
  mutable std::atomic<uint32_t> refs_{1};
  std::string held_;  // the four separators one after another

 public:
  const THL7Separators seps;  // views of held_
  // Four distinct one-character separators.
  const bool distinctSingles;
};

// An item index a read from the text set on a list below the field list:
// the list under the items path[0..depth) (0-based, from the field list
// down), which has count items.
struct THL7ListMark {
  static constexpr int32_t kNone = INT32_MIN;
  int32_t depth = 0;
  int32_t path[3] = {0, 0, 0};
  int32_t index = kNone;
  uint32_t count = 0;
};

class THL7List : public TObject, public IPublished {
 public:
  THL7List(THL7_Message* owner, std::string delimiter);
  ~THL7List() override;

  const std::string& GetDelimiter() const { return *delimiter_; }
  void SetDelimiter(std::string d) {
    Realize();
    delimiter_ = KeptDelimiter(d);
  }
  // The current item (-1 = none). Setting n appends empty items until the
  // list has at least n + 1.
  int32_t GetItemIndex() const {
    Realize();
    return itemIndex_;
  }
  void SetItemIndex(int32_t index) {
    Realize();
    if (index >= 0 && static_cast<size_t>(index) < items_.size()) itemIndex_ = index;
    else GrowTo(index);
  }
  THL7_Message* Owner() const { return owner_; }

  int32_t Count() const {
    Realize();
    return static_cast<int32_t>(items_.size());
  }
  // Checked access: an index outside the list raises std::out_of_range.
  THL7ListItem& Item(int32_t index);
  const THL7ListItem& Item(int32_t index) const;
  std::vector<THL7ListItem>& Items() {
    Realize();
    return items_;
  }
  const std::vector<THL7ListItem>& Items() const {
    Realize();
    return items_;
  }

  // Removes every item with its tree; ItemIndex goes back to -1.
  void ClearItems();
  void Delete(int32_t index);
  void Exchange(int32_t a, int32_t b);

  // An item has content when its text is non-empty and it has no child, or
  // when its child has content; a list when any item has.
  bool HasContent() const;

  // Appends the list as text, removing trailing empty items first.
  void WriteTo(std::string& out);
  // Appends the pieces of text (split at this list's delimiter) as items.
  // header: the first piece of a header's field list stays whole.
  void Split(std::string_view text, const THL7Separators& seps, bool header, int depth = 0);
  // The same split, made on the list's first use; source holds text until
  // then. A list that is only written is never built: its text is written
  // as the built list would write it.
  void SplitLater(THL7SplitSource::TRef source, std::string_view text, bool header);

  // Published: the list written as text; writing splits a text into the list
  // with the owning message's separators.
  std::string GetHL7MessageString();
  void SetHL7MessageString(std::string_view text);

  // The length of the text a split made later holds; 0 for a built list.
  size_t PendingSize() const;

  // Every item's text, one a line (for diagnostics).
  std::string Lines() const;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  friend class THL7TextCursor;
  struct TPending;
  // Builds the items of a split made later; reading a list builds it.
  void Realize() const {
    if (pending_) const_cast<THL7List*>(this)->SplitPending();
  }
  void SplitPending();
  void GrowTo(int32_t index);

  std::unique_ptr<TPending> pending_;
  THL7_Message* owner_;
  // One pointer a list (a list is made for every segment): a single
  // character, as every HL7 separator is, from a table; any other text is
  // kept once for the process.
  static const std::string* KeptDelimiter(std::string_view d);
  const std::string* delimiter_;
  int32_t itemIndex_ = -1;
  std::vector<THL7ListItem> items_;
};

// Reads a field list whose split is still pending straight from its text,
// answering as the built tree would, and keeps its place between reads: the
// separators of the list's text and the shape of the field read last. The
// item indexes a read sets on the tree's lists are kept with the pending
// split and set when the list is built. Only for a list read under four
// distinct one-character separators that has not been written; a list whose
// reads cost more than a few passes over its text is built instead.
class THL7TextCursor {
 public:
  // A piece of the text; a piece holding a list has count items, from first
  // on in the level below (count 0: the piece is a text). mark is the item
  // index a read set on that list (kNone: none yet).
  struct TPiece {
    uint32_t begin, end;
    uint32_t first, count;
    int32_t mark;
  };
  // Pieces in a buffer kept from field to field: sized before a field is
  // loaded, so that adding one never checks.
  class TPieces {
   public:
    size_t size() const { return size_; }
    TPiece* data() { return data_.get(); }
    const TPiece* data() const { return data_.get(); }
    TPiece& operator[](size_t i) { return data_[i]; }
    const TPiece& operator[](size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }
    void push_back(const TPiece& p) { data_[size_++] = p; }
    // Holds the pieces written through data() up to end.
    void Keep(const TPiece* end) { size_ = static_cast<size_t>(end - data_.get()); }
    // Room for n pieces; the pieces held are dropped.
    void Reserve(size_t n) {
      size_ = 0;
      if (n > capacity_) {
        capacity_ = std::max(n, 2 * capacity_);
        data_ = std::make_unique_for_overwrite<TPiece[]>(capacity_);
      }
    }

   private:
    std::unique_ptr<TPiece[]> data_;
    size_t size_ = 0, capacity_ = 0;
  };

  THL7TextCursor() = default;
  THL7TextCursor(const THL7TextCursor&) = delete;
  THL7TextCursor& operator=(const THL7TextCursor&) = delete;
  ~THL7TextCursor() { Leave(); }

  // The four separators (field, component, repetition, subcomponent) in one
  // number, or 0 when one of them is not a single character.
  static uint32_t SeparatorKey(std::string_view field, std::string_view component, std::string_view repetition,
                               std::string_view subcomponent);

  // The key of a reading message: its separator key and, above it, the
  // escape character its values are decoded with.
  static uint64_t ReaderKey(uint32_t separators, char escape) {
    return separators ? separators | static_cast<uint64_t>(static_cast<unsigned char>(escape)) << 32 : 0;
  }

  // Whether list can be read from its text by a message of key (whose
  // separators the message compares the tree's delimiters with).
  bool Attach(THL7List& list, uint64_t key) {
    if (&list == list_ && key == key_) return true;
    return AttachNew(list, key);
  }
  // Attached to list with field (1 on) loaded already: the cheap case of a
  // walk. Whatever ends the list's pending split (building, writing or
  // freeing it) makes the cursor leave it first, and a field is loaded only
  // while attached; the reading message calls Forget when its key changes.
  bool Ready(const THL7List* list, int32_t field) const { return field == loaded_ && list == list_; }
  // Holds field (1 on) loaded, of the list it is attached to.
  bool Holds(int32_t field) const { return field == loaded_; }
  // Attached to list (not null).
  bool AttachedTo(const THL7List* list) const { return list == list_ && list; }
  // Attached to no list: the next read attaches again.
  void Forget() { Leave(); }
  int32_t FieldCount() const { return fieldCount_; }
  // Attaches to list and loads the shape of field; false when the list
  // must be built instead (or field lies outside it).
  bool Open(THL7List& list, uint64_t key, int32_t field) { return field >= 1 && Attach(list, key) && Load(field); }
  // Attached to list (with the message's key): loads field (1 on) in
  // place of the field loaded; false as for Open.
  bool Load(int32_t field) {
    if (field < 1 || field > fieldCount_) return false;
    ++reads_;
    return field == loaded_ || LoadNew(field);
  }
  // Attached: loads field (2 on) in place of another field loaded, as
  // Load does (the common case of a walk, inline); false where Load must do
  // it (the list's first field, fields outside it, the read budget spent).
  bool LoadNext(int32_t field) {
    if (!pending_ || field <= 1 || field > fieldCount_ || field == loaded_) return false;
    if (fieldHasChild) {
      // Components without repetitions or subcomponents, unread or read to
      // the last, leave no mark (as FlushMarks finds).
      const TPiece& item = reps[0];
      if (!fieldRepeats && subs.size() == 0 &&
          (item.mark == THL7ListMark::kNone || (static_cast<uint32_t>(item.mark) + 1 == item.count && markCount_ == 0)))
        fieldHasChild = false;
      else
        FlushMarks();
    }
    const size_t reads = readCount_ + reads_ + 1;
    if (scanned_ > limit_ + 64 * reads || markCount_ >= kMaxMarks) return false;
    const uint32_t end = fieldEnds_[static_cast<size_t>(field - 1)];
    const uint32_t b = (fieldEnds_[static_cast<size_t>(field - 2)] & kEndAt) + 1, e = end & kEndAt;
    readCount_ = reads;
    reads_ = 0;
    scanned_ += e - b + 1;
    loaded_ = field;
    fieldEscapes = end & kEndEscapes;
    fieldRepeats = false;
    comps.clear();
    subs.clear();
    if (end & kEndSeparators) return LoadParts(b, e);
    reps.Reserve(1);
    reps.push_back(TPiece{b, e, 0, 0, THL7ListMark::kNone});
    return true;
  }
  std::string_view Text(const TPiece& p) const { return std::string_view(text_.data() + p.begin, p.end - p.begin); }
  // The characters of the list's text from the piece's start on.
  size_t Readable(const TPiece& p) const { return text_.size() - p.begin; }

  // The loaded field: whether its item holds a list, and whether that list
  // is its repetitions. reps holds the repetitions, or the field item itself
  // when it does not repeat (its list, if any, is then its components).
  bool fieldHasChild = false;
  bool fieldRepeats = false;
  bool fieldEscapes = false;  // the field holds the escape character
  TPieces reps, comps, subs;

  // Records that a read set the item index of the field list, or of the
  // repetitions of the loaded field; the index set on the list a piece
  // holds is the piece's mark. They become the pending split's marks (see
  // THL7ListMark) when another field is loaded or the cursor leaves.
  void MarkFields(int32_t index) { *fieldMark_ = index; }
  void MarkRepetitions(int32_t index) { repsMark_ = index; }

  // The pending split read (a list's TPending) ends: its marks are taken
  // down and the cursor attaches to nothing.
  void Leave();
  // The marks of the pending split read, held here while attached.
  size_t HeldMarks() const { return marks_ ? marks_->size() : 0; }

 private:
  // Marks kept before the list is built from them.
  static constexpr size_t kMaxMarks = 64;
  bool AttachNew(THL7List& list, uint64_t key);
  bool LoadNew(int32_t field);
  // The marks of the loaded field, added to the pending split's.
  void FlushMarks();

  THL7List* list_ = nullptr;
  THL7List::TPending* pending_ = nullptr;  // list_'s, while attached
  uint64_t key_ = 0;
  std::string_view text_;
  char compSep_ = 0, repSep_ = 0, subSep_ = 0, esc_ = 0;
  bool header_ = false;
  int32_t* fieldMark_ = nullptr;
  int32_t repsMark_ = THL7ListMark::kNone;
  int32_t loaded_ = 0;
  size_t reads_ = 0;
  // The pending split's budget while attached: what its reads have
  // scanned, the most they may before it is built (and 64 a read), its
  // reads and marks.
  size_t scanned_ = 0, limit_ = 0, readCount_ = 0, markCount_ = 0;
  // The pending split's marks while attached (see FlushMarks).
  std::unique_ptr<std::vector<THL7ListMark>> marks_;
  // Where the separators below the field level and the escape character
  // are in the text: one bit a character, four words (subcomponent,
  // component, repetition, escape) for every 64 characters. And where each
  // field ends, with two bits saying whether the field holds separators
  // below the field level and escapes (positions stay below 2^30). Buffers
  // are kept from segment to segment, sized as room.
  enum { kSub, kComp, kRep, kEsc, kWords };
  static constexpr uint32_t kEndSeparators = uint32_t{1} << 31, kEndEscapes = uint32_t{1} << 30,
                            kEndAt = kEndEscapes - 1;
  std::vector<uint64_t> masks_;
  std::vector<uint32_t> fieldEnds_;
  int32_t fieldCount_ = 0;
  void MapSeparators(const char sep[4]);
  bool LoadParts(uint32_t b, uint32_t e);
};

// A segment's name as written, in one word: up to seven characters in
// place (every parsed name has three), a longer one on the heap.
class THL7SegmentName {
 public:
  THL7SegmentName() = default;
  THL7SegmentName(std::string_view name) { Set(name); }
  THL7SegmentName(const std::string& name) : THL7SegmentName(std::string_view(name)) {}
  THL7SegmentName(const char* name) : THL7SegmentName(std::string_view(name)) {}
  THL7SegmentName(const THL7SegmentName& other) { Set(other.View()); }
  THL7SegmentName(THL7SegmentName&& other) noexcept : word_(other.word_) { other.word_ = kEmpty; }
  THL7SegmentName& operator=(const THL7SegmentName& other) {
    if (this != &other) *this = THL7SegmentName(other);
    return *this;
  }
  THL7SegmentName& operator=(THL7SegmentName&& other) noexcept {
    std::swap(word_, other.word_);
    return *this;
  }
  ~THL7SegmentName() { delete Large(); }

  std::string_view View() const {
    if (const std::string* large = Large()) return *large;
    return std::string_view(reinterpret_cast<const char*>(&word_) + 1, (word_ >> 1) & 7);
  }
  operator std::string_view() const { return View(); }
  std::string Str() const { return std::string(View()); }
  size_t size() const { return View().size(); }
  bool empty() const { return View().empty(); }
  friend bool operator==(const THL7SegmentName& a, std::string_view b) { return a.View() == b; }

 private:
  // In place: the low bit set, the length in the next three bits, the
  // characters in the bytes above the first (so the word's memory order
  // must be its bytes' order). Else the pointer of the heap copy.
  static_assert(std::endian::native == std::endian::little);
  static constexpr uint64_t kEmpty = 1;
  void Set(std::string_view name) {
    if (name.size() <= 7) {
      word_ = kEmpty | static_cast<uint64_t>(name.size()) << 1;
      std::memcpy(reinterpret_cast<char*>(&word_) + 1, name.data(), name.size());
    } else {
      word_ = reinterpret_cast<uintptr_t>(new std::string(name));
    }
  }
  const std::string* Large() const { return word_ & 1 ? nullptr : reinterpret_cast<const std::string*>(word_); }
  uint64_t word_ = kEmpty;
};
static_assert(sizeof(THL7SegmentName) == sizeof(void*));

// The segments of a message: each a name (as written) and its field list, or
// none for a segment that has no fields yet.
struct THL7Segment {
  THL7SegmentName name;
  std::unique_ptr<THL7List> fields;
};
using THL7SegmentList = std::vector<THL7Segment>;

}  // namespace qv
