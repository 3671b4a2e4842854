/*
 * Lays report paragraphs out as fixed-width text. A paragraph gathers its text piece by piece,
 * replaces tabs with blanks up to the tab manager's columns, and on rendering is squeezed to its
 * width where possible and then aligned. The list owns the items and renders them in order,
 * leaving out empty ones at either end and shortening long empty runs between. Column counts the
 * room taken on the line, while Text may also hold markers that take none.
 */
#include "report/rtf_section_list.h"

#include <algorithm>

#include "util/exceptions.h"

namespace qv {
namespace {

bool IsLayoutSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

TRTFSectionItem::TRTFSectionItem(int32_t width) : Width(width) {}

int32_t TRTFSectionItem::VisibleLength(std::string_view text) const {
  int32_t n = 0;
  for (char c : text)
    if (!IsZeroWidth(c)) ++n;
  return n;
}

// Fits the text into the width by removing surplus blanks only. It returns false, with an empty
// result, when even single blanks between words leave it too long.
bool TRTFSectionItem::Squeeze(std::string_view text, int32_t width, std::string& result) const {
  result.clear();
  const int64_t w = width;
  // The byte count is never below the visible count, so this quick test is enough for short texts.
  if (static_cast<int64_t>(text.size()) <= w) {
    result = text;
    return true;
  }
  // Leading blanks, zero-width characters passed over.
  int64_t leading = 0;
  for (char c : text) {
    if (IsZeroWidth(c)) continue;
    if (!IsBlank(c)) break;
    ++leading;
  }
  // Visible, zero-width and collapsed lengths. A blank survives collapsing
  // when the next visible character is no blank and it lies past the
  // leading blanks (1-based position greater than their count).
  int64_t visible = 0, zero = 0, collapsed = 0;
  bool beforeWord = false;
  // Read from the end, so that beforeWord tells whether the next visible character belongs to a
  // word.
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (IsZeroWidth(c)) {
      ++zero;
      continue;
    }
    ++visible;
    if (IsBlank(c)) {
      if (beforeWord && static_cast<int64_t>(i) + 1 > leading) ++collapsed;
      beforeWord = false;
    } else {
      ++collapsed;
      beforeWord = true;
    }
  }
  if (visible <= w) {
    result = text;
    return true;
  }
  if (collapsed > w) return false;
  int64_t toRemove = visible - w;
  // Where there is slack, the invisible bytes are made room for too.
  if (zero > 0 && w - collapsed > 0) toRemove += std::min(zero, w - collapsed);
  std::string kept;
  kept.reserve(text.size());
  int64_t removed = 0;
  beforeWord = false;
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (IsZeroWidth(c)) {
      kept += c;
      continue;
    }
    if (IsBlank(c)) {
      // Surplus blanks go from the right, so indentation is the last to suffer: "  a   b" at width
      // 5 loses two of the inner blanks and becomes "  a b".
      if (removed >= toRemove || (beforeWord && static_cast<int64_t>(i) + 1 > leading)) kept += c;
      else ++removed;
      beforeWord = false;
    } else {
      kept += c;
      beforeWord = true;
    }
  }
  result.assign(kept.rbegin(), kept.rend());
  return true;
}

TRTFParagraph::TRTFParagraph(int32_t width) : TRTFSectionItem(width) {}

ITabManager& TRTFParagraph::TabsInUse() {
  if (!Tabs) Tabs = MakeRef<TTabManager>();
  return *Tabs;
}

void TRTFParagraph::AddText(const std::string& text, int32_t kind) {
  switch (kind) {
    case 0:
      Text += text;
      SpaceCount += std::count(text.begin(), text.end(), ' ');
      Column += static_cast<int32_t>(text.size());
      break;
    case 1:
      // Markup enters the text but not Column, so bold markers do not shift tabs or alignment.
      Text += text;
      SpaceCount += std::count(text.begin(), text.end(), ' ');
      break;
    case 2:
      // Line structure adds nothing here; Render writes the line end itself.
      break;
    default:
      throw EHL7Exception("Unknown or unhandled output type");
  }
}

// Takes up to count blanks from the end of the text first. SpaceCount has to match the spaces in
// Text, because zero ends the method early.
void TRTFParagraph::RemoveBlanks(int32_t count) {
  if (SpaceCount == 0) return;
  int32_t removed = 0;
  while (removed < count && !Text.empty() && IsBlank(Text.back())) {
    if (Text.back() == ' ') --SpaceCount;
    Text.pop_back();
    ++removed;
  }
  if (removed < count) {
    // Spaces at the column where the previous tab left off go too: deleted
    // one at a time there while that position stays below the length,
    // counted first and cut in one go.
    const size_t pos = TabCount == 0 ? 1 : static_cast<size_t>(TabsInUse().TabColumn(TabCount - 1)) + 1;
    const size_t length = Text.size();
    size_t k = 0;
    while (removed + static_cast<int32_t>(k) < count && pos + k < length && Text[pos - 1 + k] == ' ') ++k;
    if (k > 0) Text.erase(pos - 1, k);
    SpaceCount -= static_cast<int64_t>(k);
  }
}

bool TRTFParagraph::HandleControlWord(const std::string& word, const std::string& parameter) {
  if (word != "tab") return false;
  const int32_t target = TabsInUse().TabColumn(TabCount);
  if (Column < target) {
    // At column 5 with the tab at 8, three spaces are added.
    Text.append(static_cast<size_t>(target - Column), ' ');
    SpaceCount += target - Column;
    Column = target;
  } else {
    // Edited in place: a long paragraph full of tabs is not copied per tab.
    RemoveBlanks(Column - target);
    // Text that has run past the tab still gets one space, so that two columns do not grow
    // together.
    if (!Text.empty() && Text.back() != ' ') {
      Text += ' ';
      ++SpaceCount;
    }
    Column = static_cast<int32_t>(Text.size());
  }
  // Counted in both cases, so the next tab aims at the next column even after an overrun.
  ++TabCount;
  return true;
}

// Only blanks, tabs and line breaks count as empty; a paragraph holding just a bold marker has
// content.
bool TRTFParagraph::HasContent() const {
  return std::any_of(Text.begin(), Text.end(), [](char c) { return !IsLayoutSpace(c); });
}

void TRTFParagraph::Render(TStringBuffer& out, TRTFSectionList& list, int32_t index) {
  std::string text = Text;
  const int64_t length = static_cast<int64_t>(text.size());
  int32_t lines = 1;
  std::string squeezed;
  switch (Align) {
    case alLeft:
      if (Width < length) {
        if (Squeeze(text, Width, squeezed)) text = squeezed;
        else lines = 2;
      }
      out.Append(text);
      break;
    case alRight:
    case alCenter: {
      // A very large width stands for text that is not wrapped; aligning to it would pad
      // enormously, so 80 columns are used.
      const int32_t w = Width > 200 ? 80 : Width;
      if (w < length && Squeeze(text, w, squeezed)) text = squeezed;
      if (Align == alRight) {
        for (int32_t i = Column; i < w; ++i) out.AppendChar(' ');
        out.Append(text);
      } else {
        // With 21 columns of text in 80, d is 29 on each side. Text wider than w gets no padding,
        // as the loops then do not run.
        const int32_t d = (w - Column) / 2;
        for (int32_t i = 0; i < d; ++i) out.AppendChar(' ');
        out.Append(text);
        for (int32_t i = 0; i < d; ++i) out.AppendChar(' ');
      }
      break;
    }
    default:
      throw EHL7Exception("Unknown Align Type");
  }
  out.Append("\r\n");
  if (!LineBreak && lines == 2) out.Append("\r\n");
}

void TRTFSectionList::Add(std::unique_ptr<TRTFSectionItem> item) {
  if (item) Items.push_back(std::move(item));
}

int32_t TRTFSectionList::IndexOf(const TRTFSectionItem* item) const {
  // Compares addresses, not contents; -1 means the item is not in the list.
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].get() == item) return static_cast<int32_t>(i);
  return -1;
}

std::string TRTFSectionList::Render() {
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (Items[static_cast<size_t>(i)]->HasContent()) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return {};
  TStringBuffer out(4096, 4096);
  int32_t emptyRun = 0;
  for (int32_t i = first; i <= last; ++i) {
    TRTFSectionItem& item = *Items[static_cast<size_t>(i)];
    if (item.HasContent()) emptyRun = 0;
    else if (++emptyRun >= 4) continue;
    item.Render(out, *this, i);
  }
  return out.CopyText();
}

}  // namespace qv
