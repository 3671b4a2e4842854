#include "report/ui/page_markup.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <map>
#include <system_error>

#include "platform/text_case.h"

namespace qv {

namespace {

struct TTag {
  size_t Begin = 0, End = 0;  // [Begin, End) of "<...>"
  std::string Name;           // lower case, without "/"
  bool Closing = false;
  bool SelfClosing = false;   // "<panel ... />": nothing inside, no end tag
  std::vector<std::pair<std::string, std::string>> Attributes;  // names lower case
  std::vector<std::pair<size_t, size_t>> Spans;  // [begin, end) of each attribute in the text

  std::string Attribute(const std::string& name) const {
    for (const auto& [n, v] : Attributes)
      if (n == name) return v;
    return {};
  }
};

// The tag starting at text[at] == '<', or false when it is no tag.
bool ReadTag(const std::string& text, size_t at, TTag& tag) {
  size_t i = at + 1;
  tag = TTag{};
  tag.Begin = at;
  if (i < text.size() && text[i] == '/') {
    tag.Closing = true;
    ++i;
  }
  const size_t nameStart = i;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == ':')) ++i;
  if (i == nameStart) return false;
  tag.Name = AsciiLower(text.substr(nameStart, i - nameStart));
  while (i < text.size() && text[i] != '>') {
    if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '/') {
      ++i;
      continue;
    }
    const size_t n = i;
    while (i < text.size() && text[i] != '=' && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::string name = AsciiLower(text.substr(n, i - n));
    std::string value;
    if (i < text.size() && text[i] == '=') {
      ++i;
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char q = text[i++];
        const size_t close = text.find(q, i);
        if (close == std::string::npos) return false;
        value = text.substr(i, close - i);
        i = close + 1;
      } else {
        const size_t v = i;
        while (i < text.size() && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        value = text.substr(v, i - v);
      }
    }
    tag.Attributes.emplace_back(std::move(name), std::move(value));
    tag.Spans.emplace_back(n, i);
  }
  if (i >= text.size()) return false;
  tag.SelfClosing = i > at + 1 && text[i - 1] == '/';
  tag.End = i + 1;
  return true;
}

// An attribute's value as it reads: the entities the page writers use in
// one (&amp; &lt; &gt; &quot; &#39; &nbsp; and numbered ones below 128).
std::string AttributeText(const std::string& value) {
  if (value.find('&') == std::string::npos) return value;
  static const std::pair<const char*, char> kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'},  {"&gt;", '>'},
                                                        {"&quot;", '"'}, {"&#39;", '\''}, {"&nbsp;", ' '}};
  std::string out;
  for (size_t i = 0; i < value.size();) {
    bool done = false;
    for (const auto& [name, c] : kNamed) {
      if (value.compare(i, std::strlen(name), name) == 0) {
        out += c;
        i += std::strlen(name);
        done = true;
        break;
      }
    }
    if (!done && value.compare(i, 2, "&#") == 0) {
      size_t j = i + 2;
      int n = 0;
      while (j < value.size() && j < i + 5 && std::isdigit(static_cast<unsigned char>(value[j]))) n = n * 10 + (value[j++] - '0');
      if (j < value.size() && value[j] == ';' && j > i + 2 && n > 0 && n < 128) {
        out += static_cast<char>(n);
        i = j + 1;
        done = true;
      }
    }
    if (!done) out += value[i++];
  }
  return out;
}

bool IsVoid(const std::string& name) {
  static const char* const kVoid[] = {"img", "input", "br", "hr", "meta", "link", "col", "area", "base", "param"};
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

std::string Squeezed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// What could run code or pull in another document: left out with its content.
bool Inert(const std::string& name) {
  return name == "script" || name == "iframe" || name == "object" || name == "embed" || name == "applet" ||
         name == "frame" || name == "frameset";
}

bool Hidden(const TTag& tag) { return Squeezed(tag.Attribute("style")).find("display:none") != std::string::npos; }

// The end tag of every element of the text, found in one pass: each end tag
// closes the latest open element of its name. An element without one has
// none in the map; it ends where it is written, so that an unclosed
// hidden or floating element never takes the rest of the page with it.
struct TEndTag {
  size_t Begin = 0, End = 0;
};
std::map<size_t, TEndTag> EndTags(const std::string& text) {
  std::map<size_t, TEndTag> ends;
  std::map<std::string, std::vector<size_t>> open;
  size_t at = 0;
  TTag tag;
  while ((at = text.find('<', at)) != std::string::npos) {
    if (!ReadTag(text, at, tag)) {
      ++at;
      continue;
    }
    if (tag.Closing) {
      auto found = open.find(tag.Name);
      if (found != open.end() && !found->second.empty()) {
        ends[found->second.back()] = {tag.Begin, tag.End};
        found->second.pop_back();
      }
    } else if (!tag.SelfClosing && !IsVoid(tag.Name)) {
      open[tag.Name].push_back(tag.Begin);
    }
    at = tag.End;
  }
  return ends;
}

// The end of the element opened by `open` (after its end tag) and where its
// content ends; an element without an end tag holds nothing.
size_t ElementEnd(const std::map<size_t, TEndTag>& ends, const TTag& open, size_t& innerEnd) {
  auto found = ends.find(open.Begin);
  if (found == ends.end()) {
    innerEnd = open.End;
    return open.End;
  }
  innerEnd = found->second.Begin;
  return found->second.End;
}

int Pixels(const std::string& v, int def) {
  int n = 0;
  size_t i = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && n < 100000) n = n * 10 + (v[i++] - '0');
  return i == 0 ? def : std::clamp(n, 1, 10000);
}

// left and top of a "div.window" rule of the page's style sheet
void WindowPlace(const std::string& html, int& left, int& top) {
  const std::string lower = AsciiLower(html);
  const size_t rule = lower.find("div.window");
  if (rule == std::string::npos) return;
  const size_t close = lower.find('}', rule);
  const std::string body = lower.substr(rule, close == std::string::npos ? std::string::npos : close - rule);
  auto value = [&](const char* key, int& out) {
    size_t at = 0;
    while ((at = body.find(key, at)) != std::string::npos) {
      const bool word = at == 0 || !(std::isalnum(static_cast<unsigned char>(body[at - 1])) || body[at - 1] == '-');
      at += std::char_traits<char>::length(key);
      size_t v = body.find_first_not_of(" \t", at);
      if (word && v != std::string::npos && body[v] == ':') {
        v = body.find_first_not_of(" \t", v + 1);
        if (v != std::string::npos) out = Pixels(body.substr(v), out);
        return;
      }
    }
  };
  value("left", left);
  value("top", top);
}

std::string PlainText(const std::string& html) {
  std::string out;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) out.push_back(c);
  }
  return out;
}

}  // namespace

std::optional<std::filesystem::path> ConfinedLinkPath(const std::string& link, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (folder.empty() || link.size() < 5 || !SameText(std::string_view(link).substr(0, 5), "file:")) return std::nullopt;
  std::string rest = link.substr(5);
  if (rest.rfind("//", 0) == 0) {
    const size_t slash = rest.find('/', 2);
    if (slash == std::string::npos || (slash != 2 && !SameText(rest.substr(2, slash - 2), "localhost"))) return std::nullopt;
    rest = rest.substr(slash);
  }
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return std::nullopt;
  const fs::path target = fs::weakly_canonical(fs::path(rest).is_absolute() ? fs::path(rest) : base / rest, ec);
  if (ec) return std::nullopt;
  const auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  if (b != base.end() || t == target.end()) return std::nullopt;
  return target;
}

TPageMarkup ReadPageMarkup(const std::string& html, size_t firstImage) {
  TPageMarkup m;
  int windowLeft = 0, windowTop = 0;
  WindowPlace(html, windowLeft, windowTop);
  const std::map<size_t, TEndTag> ends = EndTags(html);
  size_t at = 0;
  TTag tag;
  while (at < html.size()) {
    const size_t lt = html.find('<', at);
    if (lt == std::string::npos) {
      m.Html.append(html, at, std::string::npos);
      break;
    }
    m.Html.append(html, at, lt - at);
    const bool read = ReadTag(html, lt, tag);
    if (read && tag.Closing && tag.Name == "br") {
      // Browsers break the line at "</br>", which the notices window writes
      // after every notice; Qt's rich text would drop it.
      m.Html += "<br>";
      at = tag.End;
      continue;
    }
    if (!read || tag.Closing) {
      const size_t end = tag.End > lt ? tag.End : lt + 1;
      m.Html.append(html, lt, end - lt);
      at = end;
      continue;
    }
    size_t innerEnd = tag.End;
    const bool container = !IsVoid(tag.Name) && !tag.SelfClosing;
    const bool closed = container && ends.count(tag.Begin) > 0;
    if (Inert(tag.Name) && container && !closed) break;  // what would run is never shown as text
    if (Hidden(tag) || Inert(tag.Name)) {
      at = container ? ElementEnd(ends, tag, innerEnd) : tag.End;
      continue;
    }
    if (tag.Name == "div" && closed && SameText(tag.Attribute("class"), "window")) {
      const size_t end = ElementEnd(ends, tag, innerEnd);
      m.Windows.push_back({html.substr(tag.End, innerEnd - tag.End), windowLeft, windowTop});
      at = end;
      continue;
    }
    if (tag.Name == "img") {
      m.Html += "<img src=\"qvimg:" + std::to_string(firstImage + m.Images.size()) + "\"";
      m.Images.push_back(tag.Attribute("src"));
      for (const auto& [n, v] : tag.Attributes) {
        if (v.find('"') != std::string::npos) continue;
        // The viewer reads a size in pixels only as a bare number ("16px"
        // would draw nothing); a percentage stays as it is.
        if ((n == "width" || n == "height") && v.find('%') == std::string::npos && Pixels(v, 0) > 0)
          m.Html += " " + n + "=\"" + std::to_string(Pixels(v, 0)) + "\"";
        else if (n == "width" || n == "height" || n == "align" || n == "alt")
          m.Html += " " + n + "=\"" + v + "\"";
      }
      m.Html += ">";
      at = tag.End;
      continue;
    }
    if (tag.Name == "panel" || tag.Name == "select" || tag.Name == "input" || tag.Name == "textarea") {
      TPageControl c;
      c.Element = tag.Name;
      c.Name = tag.Attribute("name");
      c.Type = tag.Attribute("type");
      const size_t end = container ? ElementEnd(ends, tag, innerEnd) : tag.End;
      if (tag.Name == "panel") {
        c.Source = AttributeText(tag.Attribute("src"));
        c.Width = Pixels(tag.Attribute("width"), 200);
        c.Height = Pixels(tag.Attribute("height"), 100);
      } else if (tag.Name == "select") {
        const std::string inner = html.substr(tag.End, innerEnd - tag.End);
        size_t o = 0;
        TTag opt;
        while ((o = inner.find('<', o)) != std::string::npos) {
          if (ReadTag(inner, o, opt) && !opt.Closing && opt.Name == "option") {
            size_t optEnd = inner.find('<', opt.End);
            c.Options.push_back(PlainText(inner.substr(opt.End, optEnd == std::string::npos ? std::string::npos : optEnd - opt.End)));
            o = opt.End;
          } else {
            ++o;
          }
        }
        c.Width = Pixels(tag.Attribute("width"), 160);
        c.Height = 24;
      } else if (tag.Name == "textarea") {
        c.Source = html.substr(tag.End, innerEnd - tag.End);
        c.Width = Pixels(tag.Attribute("cols"), 40) * 8;
        c.Height = Pixels(tag.Attribute("rows"), 3) * 18;
      } else {
        if (c.Type.empty()) c.Type = "text";
        c.Source = tag.Attribute("value");
        const bool box = SameText(c.Type, "checkbox") || SameText(c.Type, "radio");
        c.Width = box ? 20 : Pixels(tag.Attribute("size"), 20) * 8;
        c.Height = box ? 20 : 24;
      }
      m.Html += "<img src=\"qvctl:" + std::to_string(m.Controls.size()) + "\" width=\"" + std::to_string(c.Width) +
                "\" height=\"" + std::to_string(c.Height) + "\">";
      m.Controls.push_back(std::move(c));
      at = end;
      continue;
    }
    // Element ids stay in the page's own document: Qt's rich text would
    // make each an anchor name, and it looks formats of one name up among
    // all others of one name, a cost that grows with the square of the
    // elements.
    size_t from = lt;
    for (size_t k = 0; k < tag.Attributes.size(); ++k) {
      if (tag.Attributes[k].first != "id") continue;
      m.Html.append(html, from, tag.Spans[k].first - from);
      from = tag.Spans[k].second;
    }
    m.Html.append(html, from, tag.End - from);
    at = tag.End;
  }
  return m;
}

namespace {

// Whether the tag at `at` is <name or </name (closing) as a whole name.
bool TagAt(const std::string& html, size_t at, std::string_view name, bool closing) {
  size_t p = at + 1;
  if (closing) {
    if (p >= html.size() || html[p] != '/') return false;
    ++p;
  }
  if (html.size() - p <= name.size() || !SameText(std::string_view(html).substr(p, name.size()), name)) return false;
  const unsigned char next = static_cast<unsigned char>(html[p + name.size()]);
  return next == '>' || next == '/' || std::isspace(next);
}

size_t TagEnd(const std::string& html, size_t at) {
  const size_t end = html.find('>', at);
  return end == std::string::npos ? html.size() : end + 1;
}

bool HoldsText(const std::string& html, size_t from, size_t to, std::string_view word) {
  for (size_t p = from; p + word.size() <= to; ++p)
    if (SameText(std::string_view(html).substr(p, word.size()), word)) return true;
  return false;
}

// Whether the text from `from` on reads the same part by part as whole: no
// control or window placed over the page, nothing left out with what it
// holds (a script, a comment), which a cut could tear apart.
bool ReadsAlone(const std::string& html, size_t from) {
  static constexpr std::string_view kApart[] = {"panel", "input", "select", "textarea", "script", "style",
                                                "iframe", "frame", "object", "embed", "applet"};
  for (size_t at = html.find('<', from); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 4, "<!--") == 0) return false;
    for (std::string_view name : kApart)
      if (TagAt(html, at, name, false)) return false;
    if (TagAt(html, at, "div", false) && HoldsText(html, at, TagEnd(html, at), "window")) return false;
  }
  return true;
}

}  // namespace

std::optional<TPageParts> SplitLongTable(const std::string& html, size_t rowsPerPart) {
  if (rowsPerPart == 0) return std::nullopt;
  int depth = 0;
  size_t open = 0;
  std::vector<size_t> rows;
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (TagAt(html, at, "table", false)) {
      if (++depth == 1) open = at, rows.clear();
    } else if (TagAt(html, at, "table", true) && depth > 0) {
      if (--depth == 0 && rows.size() >= 2 * rowsPerPart && !HoldsText(html, open, at, "rowspan")) {
        if (!ReadsAlone(html, rows[rowsPerPart])) return std::nullopt;
        const size_t openEnd = TagEnd(html, open), closeEnd = TagEnd(html, at);
        const std::string tableTag = html.substr(open, openEnd - open);
        std::string style;
        for (size_t s = html.find("<style"); s != std::string::npos && s < open; s = html.find("<style", s + 1)) {
          const size_t e = html.find("</style>", s);
          if (e == std::string::npos) break;
          style += html.substr(s, e + 8 - s);
        }
        const std::string head = "<html><head>" + style + "</head><body>";
        TPageParts parts;
        parts.First = html.substr(0, rows[rowsPerPart]) + "</table></body></html>";
        for (size_t r = rowsPerPart; r < rows.size(); r += rowsPerPart) {
          const size_t end = r + rowsPerPart < rows.size() ? rows[r + rowsPerPart] : at;
          parts.Rest.push_back(head + tableTag + html.substr(rows[r], end - rows[r]) + "</table></body></html>");
        }
        parts.Rest.push_back(head + html.substr(closeEnd));
        return parts;
      }
    } else if (depth == 1 && TagAt(html, at, "tr", false)) {
      rows.push_back(at);
    }
  }
  return std::nullopt;
}

}  // namespace qv
