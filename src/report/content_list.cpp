#include "report/content_list.h"

#include <cstring>
#include <stdexcept>

#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

namespace {

const std::vector<std::string> kNoAttributes;

inline bool IsBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

inline bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string ValueOfName(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& entry : list) {
    const size_t eq = entry.find('=');
    if (eq != std::string::npos && SameText(std::string_view(entry).substr(0, eq), name)) return entry.substr(eq + 1);
  }
  return {};
}

std::string TrimLow(std::string_view s) {
  size_t a = 0;
  size_t b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

const std::vector<std::string>& TTagEventData::Attributes() const {
  if (auto* tag = dynamic_cast<TTagItem*>(Item)) return tag->Attributes;
  return kNoAttributes;
}

std::string TTagEventData::Attribute(std::string_view name) const { return ValueOfName(Attributes(), name); }

THTMLItem::THTMLItem(const char* text, int32_t length) : Text(text), Length(length) {
  Assert(length > 0, "text item without text");
}

void THTMLItem::Render(TTagEventData& data) {
  Assert(Length > 0, "text item without text");
  data.Buffer->AppendBytes(Text, Length);
}

TTagItem::TTagItem(std::string_view name, std::vector<std::string> attributes)
    : Name(AsciiUpper(name)), Attributes(std::move(attributes)) {}

void TTagItem::Render(TTagEventData& data) {
  if (ContentProc) {
    ContentProc(*this, data);
    return;
  }
  data.Buffer->Append("<b>");
  data.Buffer->Append(Name);
  data.Buffer->Append("</b>");
}

std::string TTagItem::AttributeValue(std::string_view name) const { return ValueOfName(Attributes, name); }

TContentList::TContentList(std::string_view templateText) : template_(templateText) {}

TContentList::~TContentList() = default;

void TContentList::Parse() {
  Items.reserve(256);
  Scan();
  for (auto& item : Items)
    if (auto* tag = dynamic_cast<TTagItem*>(item.get())) TagFound(*tag);
}

void TContentList::Render(TStringBuffer& buffer) {
  EventData.Buffer = &buffer;
  struct TClear {
    TTagEventData& d;
    ~TClear() {
      d.Item = nullptr;
      d.Buffer = nullptr;
    }
  } clear{EventData};
  for (auto& item : Items) {
    EventData.Item = item.get();
    item->Render(EventData);
  }
}

void TContentList::EmitText(int64_t first, int64_t last) {
  const char* t = template_.data();
  if (TrimLineBreaks) {
    while (first <= last && IsLineBreak(t[first])) ++first;
    if (first > last) return;
    while (last > first && IsLineBreak(t[last])) --last;
  }
  if (first <= last) Items.push_back(std::make_unique<THTMLItem>(t + first, static_cast<int32_t>(last - first + 1)));
}

std::string TContentList::StripAttributeQuotes(std::string a) const {
  if (!StripQuotes || a.size() < 2) return a;
  const char q = a.back();
  if (q != '"' && q != '\'') return a;
  const size_t eq = a.find('=');
  if (eq == std::string::npos) {
    if (a.front() == q) return a.substr(1, a.size() - 2);
    return a;
  }
  // The opening quote must be a character of its own before the closing one.
  if (eq + 1 < a.size() - 1 && a[eq + 1] == q) {
    a.pop_back();
    a.erase(eq + 1, 1);
  }
  return a;
}

void TContentList::Scan() {
  enum TState { sText, sOpen, sNameStart, sName, sBetween, sAttribute, sComment };
  const char* t = template_.data();
  // The template ends at its first character of code 0.
  const int64_t n = static_cast<int64_t>(std::strlen(t));
  TState state = sText;
  int64_t start = 0;
  std::string name;
  std::vector<std::string> pending;
  bool inDouble = false;
  bool inSingle = false;

  const auto finishTag = [&] {
    std::string trimmed = TrimLow(name);
    if (trimmed.empty()) return;  // the attributes wait for the next tag
    Items.push_back(std::make_unique<TTagItem>(trimmed, std::move(pending)));
    pending = {};
  };

  for (int64_t p = 0; p < n; ++p) {
    const char c = t[p];
    switch (state) {
      case sText:
        if (c == '<') state = sOpen;
        break;
      case sOpen:
        if (c == '!' && SkipComments && p + 2 < n && t[p + 1] == '-' && t[p + 2] == '-') {
          EmitText(start, p - 2);
          p += 2;
          state = sComment;
        } else if (c == '#') {
          EmitText(start, p - 2);
          start = p + 1;
          state = sNameStart;
        } else {
          state = sText;  // a second "<" does not open again
        }
        break;
      case sNameStart:
        if (!IsBlank(c)) {
          start = p;
          state = sName;
        }
        break;
      case sName:
        if (IsBlank(c)) {
          name.assign(t + start, static_cast<size_t>(p - start));
          state = sBetween;
        } else if (c == '>') {
          name.assign(t + start, static_cast<size_t>(p - start));
          finishTag();
          start = p + 1;
          state = sText;
        }
        break;
      case sBetween:
        if (c == '>') {
          finishTag();
          start = p + 1;
          state = sText;
        } else if (!IsBlank(c)) {
          start = p;  // taken as it stands, quotes included
          state = sAttribute;
        }
        break;
      case sAttribute:
        if (c == '"') {
          if (!inSingle) inDouble = !inDouble;
        } else if (c == '\'') {
          if (!inDouble) inSingle = !inSingle;
        } else if (!inDouble && !inSingle && (IsBlank(c) || c == '>')) {
          pending.push_back(StripAttributeQuotes(std::string(t + start, static_cast<size_t>(p - start))));
          if (c == '>') {
            finishTag();
            start = p + 1;
            state = sText;
          } else {
            state = sBetween;
          }
        }
        break;
      case sComment:
        if (c == '-' && p + 2 < n && t[p + 1] == '-' && t[p + 2] == '>') {
          start = p + 3;
          state = sText;
        }
        break;
    }
  }
  if (state != sText) throw std::runtime_error("Tag not closed properly: " + name);
  EmitText(start, n - 1);
  for (auto& item : Items) item->Prepare();
}

}  // namespace qv
