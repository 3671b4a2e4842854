// One level of the tree of an HL7 v2 segment: the field list, or under a
// field the repetitions or components, under a repetition the components,
// under a component the subcomponents. Each item is a text or, when the piece
// held separators, a child list one level down. Texts are kept escaped, as
// they were on the wire.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

class THL7List : public TObject, public IPublished {
 public:
  THL7List(THL7_Message* owner, std::string delimiter);
  ~THL7List() override;

  const std::string& GetDelimiter() const { return delimiter_; }
  void SetDelimiter(std::string d) {
    Realize();
    delimiter_ = std::move(d);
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
  void SplitLater(std::shared_ptr<const std::string> source, std::string_view text, const THL7Separators& seps,
                  bool header);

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
  struct TPending;
  // Builds the items of a split made later; reading a list builds it.
  void Realize() const {
    if (pending_) const_cast<THL7List*>(this)->SplitPending();
  }
  void SplitPending();
  void GrowTo(int32_t index);

  std::unique_ptr<TPending> pending_;
  THL7_Message* owner_;
  std::string delimiter_;
  int32_t itemIndex_ = -1;
  std::vector<THL7ListItem> items_;
};

// The segments of a message: each a name (as written) and its field list, or
// none for a segment that has no fields yet.
struct THL7Segment {
  std::string name;
  std::unique_ptr<THL7List> fields;
};
using THL7SegmentList = std::vector<THL7Segment>;

}  // namespace qv
