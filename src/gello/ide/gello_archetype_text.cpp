/*
 * Walks an archetype's definition tree depth first and writes an indented outline into a buffer.
 * Emit recurses through the groups, while the two write methods share the level and the line-start
 * flag, so a line built from several pieces is indented once.
 */
#include "gello/ide/gello_archetype_text.h"

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "util/string_buffer.h"
#include "util/string_utils.h"

namespace qv {
namespace {

class TOutline {
 public:
  TOutline() : buffer_(4096, 4096) {}

  void WriteText(const std::string& s) {
    Indent();
    buffer_.Append(s);
    atLineStart_ = false;
  }
  void WriteLine(const std::string& s) {
    Indent();
    buffer_.AppendLine(s);
    atLineStart_ = true;
  }
  void Emit(TDataItem& item) {
    if (item.IsElement()) {
      WriteText("Observation");
      return;
    }
    auto& group = static_cast<TDataGroup&>(item);
    // Below 2 all children are listed; from 2 up only the first child is written, as the pattern
    // of the repeated element.
    if (group.GetCardinalityHigh() < 2) {
      WriteLine("Tuple(");
      ++level_;
      const int n = group.ItemCount();
      for (int i = 0; i < n; ++i) {
        TDataItem* child = group.GetItem(i);
        WriteText(child->GetOpenEHRName() + ": ");
        Emit(*child);
        // The last child gets no comma but still a line end, so the closing bracket starts its own
        // line.
        WriteLine(i + 1 < n ? "," : "");
      }
      --level_;
      WriteText(")");
      return;
    }
    WriteText("Sequence(");
    TDataItem* first = group.GetItem(0);
    if (first->IsElement()) {
      Emit(*first);
    } else {
      ++level_;
      WriteLine("");
      Emit(*first);
      WriteLine("");
      --level_;
    }
    WriteText(")");
  }
  const std::string& Text() { return buffer_.GetText(); }

 private:
  void Indent() {
    // Two spaces a level: level 2 starts a line with four.
    if (atLineStart_) buffer_.Append(RepeatChar(2 * level_, ' '));
  }
  TStringBuffer buffer_;
  int level_ = 0;
  bool atLineStart_ = true;
};

}  // namespace

void TGelloArchetypeCollection::asGello(std::string& text) {
  TOutline outline;
  outline.Emit(*GetArchetype(0)->GetDefinition()->GetRootGroup());
  text = outline.Text();
}

}  // namespace qv
