// Tag templates: literal HTML or CSS with placeholders "<#Name attr=value>".
// A template is scanned once into text slices and tag items; its owner
// attaches to each tag, while it is scanned, the procedure that writes the
// tag's content, and every rendering then only walks the items.
//
//   TEventContentList list(text);
//   list.OnNeedContentProcedure = [&](TTagItem& tag) {
//     if (SameText(tag.Name, "NAME")) tag.ContentProc = [](TTagItem&, TTagEventData& d) { d.Write("x"); };
//   };
//   list.Parse();
//   list.Render(buffer);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"
#include "util/string_buffer.h"

namespace qv {

class TContentItem;
class TTagItem;

// What every item is rendered with: the item and the buffer being written.
// Both are empty outside a rendering.
class TTagEventData {
 public:
  TContentItem* Item = nullptr;
  TStringBuffer* Buffer = nullptr;

  // The attributes of the tag being rendered (empty for a text item).
  const std::vector<std::string>& Attributes() const;
  // The value of the attribute "name=value" (name without regard to case);
  // empty when there is none.
  std::string Attribute(std::string_view name) const;
  void Write(std::string_view text) { Buffer->Append(text); }
  // The text and CR LF.
  void WriteLine(std::string_view text) { Buffer->AppendLine(text); }
};

using TTagContentProc = std::function<void(TTagItem& item, TTagEventData& data)>;
using TSupplyContentHandlerProc = std::function<void(TTagItem& ATagItem)>;

class TContentItem : public TObject {
 public:
  // Called once on every item after a successful scan.
  virtual void Prepare() {}
  virtual void Render(TTagEventData& data) = 0;
};

// A literal slice of the list's own copy of the template.
class THTMLItem : public TContentItem {
 public:
  // A length below 1 is an internal error (EAssertionFailed).
  THTMLItem(const char* text, int32_t length);
  void Render(TTagEventData& data) override;

  const char* Text;
  int32_t Length;
};

// A placeholder. Without a content procedure it shows its own name in bold.
class TTagItem : public TContentItem {
 public:
  TTagItem(std::string_view name, std::vector<std::string> attributes);
  void Render(TTagEventData& data) override;
  // The value of "name=value" among the attributes; empty when absent.
  std::string AttributeValue(std::string_view name) const;

  std::string Name;                     // upper case
  std::vector<std::string> Attributes;  // as written, quotes stripped
  TTagContentProc ContentProc;
};

class TContentList : public TObject {
 public:
  explicit TContentList(std::string_view templateText);
  ~TContentList() override;
  TContentList(const TContentList&) = delete;
  TContentList& operator=(const TContentList&) = delete;

  // Scans the template once; a tag, quote or comment left open raises
  // std::runtime_error "Tag not closed properly: " and the name of the last
  // tag whose name was read. The items read before the error stay.
  void Parse();
  // Appends every item to the buffer. Not re-entrant for one list.
  void Render(TStringBuffer& buffer);

  std::vector<std::unique_ptr<TContentItem>> Items;
  TTagEventData EventData;
  bool StripQuotes = true;
  bool SkipComments = false;
  bool TrimLineBreaks = true;

  const std::string& Template() const { return template_; }

 protected:
  // Called for every tag after the scan, in template order.
  virtual void TagFound(TTagItem& item) {}

 private:
  void Scan();
  void EmitText(int64_t first, int64_t last);
  std::string StripAttributeQuotes(std::string attribute) const;

  // Text items point into this copy: it never changes.
  const std::string template_;
};

// A list that asks its event for each tag's content procedure.
class TEventContentList : public TContentList {
 public:
  using TContentList::TContentList;
  TSupplyContentHandlerProc OnNeedContentProcedure;

 protected:
  void TagFound(TTagItem& item) override {
    if (OnNeedContentProcedure) OnNeedContentProcedure(item);
  }
};

}  // namespace qv
