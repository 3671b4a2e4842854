// The deliberate HTML observation of a result comes from outside: it keeps
// its formatting but loses whatever could run, submit or start an action of
// the viewer.
#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/text_case.h"
#include "report/obx_html_line_kinds.h"

namespace qv {
namespace {

// Dropped with everything up to their closing tag.
constexpr std::array<std::string_view, 7> kDroppedWithContent{"SCRIPT", "STYLE",  "TEXTAREA", "SELECT",
                                                               "OBJECT", "APPLET", "TITLE"};
// Dropped, their content kept. The document's own elements among them would
// colour or title the whole page.
constexpr std::array<std::string_view, 16> kDroppedTags{"FORM",  "INPUT",  "BUTTON", "EMBED", "IFRAME", "FRAME",
                                                        "FRAMESET", "META", "LINK",  "BASE",  "PARAM",  "OPTION",
                                                        "PANEL", "HTML",  "HEAD",   "BODY"};

bool IsIn(std::string_view name, auto const& list) {
  for (std::string_view n : list)
    if (n == name) return true;
  return false;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(char c) { return IsDigit(c) || IsAlpha(c); }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A plain decimal ("12", "2.5") with an optional unit, within [low, high].
// Exponents, "NaN", "inf" and signs are refused: Qt's table layout loops
// on some of them.
bool PlainNumberIn(std::string_view v, double low, double high, std::string_view unit = {}) {
  v = Trimmed(v);
  if (!unit.empty() && v.size() > unit.size() && SameText(v.substr(v.size() - unit.size()), unit))
    v.remove_suffix(unit.size());
  double n = 0;
  size_t i = 0, digits = 0;
  for (; i < v.size() && IsDigit(v[i]) && digits < 6; ++i, ++digits) n = n * 10 + (v[i] - '0');
  if (i < v.size() && v[i] == '.') {
    double scale = 0.1;
    for (++i; i < v.size() && IsDigit(v[i]) && scale > 1e-6; ++i, ++digits, scale /= 10)
      n += (v[i] - '0') * scale;
  }
  return digits > 0 && i == v.size() && n >= low && n <= high;
}

constexpr double kMaxSpacing = 100;   // cellspacing, cellpadding, border
constexpr double kMaxPixels = 2000;   // a width or height within the page
constexpr double kMaxSpan = 64;

// Numeric attributes the viewer lays out by: kept only as sane numbers.
bool SaneNumericAttribute(std::string_view upper, std::string_view v, bool& numeric) {
  numeric = true;
  if (upper == "CELLSPACING" || upper == "CELLPADDING" || upper == "BORDER" || upper == "HSPACE" || upper == "VSPACE")
    return PlainNumberIn(v, 0, kMaxSpacing, "px");
  if (upper == "WIDTH" || upper == "HEIGHT")
    return (PlainNumberIn(v, 0, 100, "%") && Trimmed(v).back() == '%') || PlainNumberIn(v, 0, kMaxPixels, "px");
  if (upper == "COLSPAN" || upper == "ROWSPAN") return PlainNumberIn(v, 1, kMaxSpan);
  if (upper == "SIZE") {
    std::string_view t = Trimmed(v);
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    return PlainNumberIn(t, 0, 7);
  }
  numeric = false;
  return true;
}

// Declarations a message may not use: they would hide it, take it out of
// the flow or lay it over what the page itself writes.
bool PlacingProperty(std::string_view upper) {
  static constexpr std::array<std::string_view, 11> kPlacing{"DISPLAY", "VISIBILITY", "POSITION", "FLOAT",
                                                              "LEFT",    "TOP",        "RIGHT",    "BOTTOM",
                                                              "Z-INDEX", "CLEAR",      "OPACITY"};
  return IsIn(upper, kPlacing);
}

// Every number of a declaration's value is finite, unsigned (but for an
// indent) and at most kMaxPixels; colours ("#1e9f00") are no numbers.
bool SaneStyleNumbers(std::string_view upperProperty, std::string_view upperValue) {
  size_t i = 0;
  while (i < upperValue.size()) {
    const char c = upperValue[i];
    if (c == '#') {
      for (++i; i < upperValue.size() && IsAlnum(upperValue[i]);) ++i;
      continue;
    }
    if (IsAlpha(c)) {
      const size_t start = i;
      while (i < upperValue.size() && (IsAlnum(upperValue[i]) || upperValue[i] == '-')) ++i;
      const std::string_view word = upperValue.substr(start, i - start);
      if (word.starts_with("NAN") || word.starts_with("INF")) return false;
      continue;
    }
    if (IsDigit(c) || c == '.' || c == '-' || c == '+') {
      if ((c == '-' || c == '+') && upperProperty != "TEXT-INDENT") {
        if (i + 1 < upperValue.size() && (IsDigit(upperValue[i + 1]) || upperValue[i + 1] == '.'))
          return false;
        ++i;
        continue;
      }
      if (c == '-' || c == '+') ++i;
      const size_t start = i;
      while (i < upperValue.size() && (IsDigit(upperValue[i]) || upperValue[i] == '.')) ++i;
      // A number runs into its unit; an exponent is refused outright.
      if (i < upperValue.size() && upperValue[i] == 'E' && i + 1 < upperValue.size() &&
          (IsDigit(upperValue[i + 1]) || upperValue[i + 1] == '+' || upperValue[i + 1] == '-'))
        return false;
      if (i > start && !PlainNumberIn(upperValue.substr(start, i - start), 0, kMaxPixels)) return false;
      while (i < upperValue.size() && IsAlpha(upperValue[i])) ++i;
      continue;
    }
    ++i;
  }
  return true;
}

// The declarations of a style attribute that may stay, joined by ";".
std::string CleanStyle(std::string_view style) {
  std::string out;
  size_t i = 0;
  while (i <= style.size()) {
    const size_t semi = std::min(style.find(';', i), style.size());
    const std::string_view declaration = Trimmed(style.substr(i, semi - i));
    i = semi + 1;
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string property = AsciiUpper(Trimmed(declaration.substr(0, colon)));
    const std::string value = AsciiUpper(declaration.substr(colon + 1));
    // Comments and escapes could spell a refused property another way.
    if (declaration.find("/*") != std::string_view::npos || declaration.find('\\') != std::string_view::npos) continue;
    if (value.find("EXPRESSION") != std::string::npos || PlacingProperty(property)) continue;
    if (!SaneStyleNumbers(property, value)) continue;
    if (!out.empty()) out += ';';
    out += declaration;
  }
  return out;
}

// "window" is the class of the page's floating notice window.
bool ClassOfThePage(std::string_view value) {
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && IsBlank(value[i])) ++i;
    const size_t start = i;
    while (i < value.size() && !IsBlank(value[i])) ++i;
    if (SameText(value.substr(start, i - start), "window")) return true;
  }
  return false;
}

// The kept attributes of a tag's inside, each with a leading blank.
std::string CleanAttributes(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '/')) ++i;
    const size_t nameStart = i;
    while (i < s.size() && !IsBlank(s[i]) && s[i] != '=' && s[i] != '/') ++i;
    std::string_view name = s.substr(nameStart, i - nameStart);
    if (name.empty()) {
      if (i < s.size()) ++i;
      continue;
    }
    std::string value;
    bool hasValue = false;
    size_t j = i;
    while (j < s.size() && IsBlank(s[j])) ++j;
    if (j < s.size() && s[j] == '=') {
      hasValue = true;
      ++j;
      while (j < s.size() && IsBlank(s[j])) ++j;
      if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
        const char q = s[j++];
        const size_t end = s.find(q, j);
        value = std::string(s.substr(j, end == std::string_view::npos ? std::string_view::npos : end - j));
        j = end == std::string_view::npos ? s.size() : end + 1;
      } else {
        const size_t start = j;
        while (j < s.size() && !IsBlank(s[j])) ++j;
        value = std::string(s.substr(start, j - start));
      }
      i = j;
    }
    const std::string upper = AsciiUpper(name);
    const std::string upperValue = AsciiUpper(value);
    bool bad = upper.rfind("ON", 0) == 0;
    bad = bad || upperValue.find("ACTION=") != std::string::npos || upperValue.find("JAVASCRIPT:") != std::string::npos ||
          upperValue.find("VBSCRIPT:") != std::string::npos || upper == "ACTION" || upper == "FORMACTION";
    bool numeric = false;
    bad = bad || !SaneNumericAttribute(upper, value, numeric) || (numeric && !hasValue);
    bad = bad || (upper == "CLASS" && ClassOfThePage(value));
    if (upper == "STYLE") {
      value = CleanStyle(value);
      bad = bad || value.empty();
    }
    bool plainName = true;
    for (char c : name) plainName = plainName && IsNameChar(c);
    if (bad || !plainName) continue;
    out += ' ';
    out += name;
    if (hasValue) {
      std::string quoted;
      for (char c : value) quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
      out += "=\"" + quoted + "\"";
    }
  }
  return out;
}

// Elements without content or end tag.
bool IsVoid(std::string_view upper) {
  static constexpr std::array<std::string_view, 7> kVoid{"BR", "HR", "IMG", "COL", "AREA", "WBR", "SOURCE"};
  return IsIn(upper, kVoid);
}

bool IsTable(std::string_view upper) { return upper == "TABLE"; }
bool IsList(std::string_view upper) { return upper == "UL" || upper == "OL" || upper == "DL"; }
bool IsTablePart(std::string_view upper) {
  static constexpr std::array<std::string_view, 9> kParts{"TR",    "TD",      "TH",  "THEAD",   "TBODY",
                                                          "TFOOT", "CAPTION", "COL", "COLGROUP"};
  return IsIn(upper, kParts);
}
bool IsListPart(std::string_view upper) { return upper == "LI" || upper == "DT" || upper == "DD"; }

// Every level of nested tables multiplies the viewer's layout time (Qt
// lays each cell out several times to size its columns; the page already
// holds the observation in a table of its own), and every level of markup
// costs stack: deeper markup is flattened (its tags are left out, its text
// stays).
constexpr int kMaxTables = 4;
constexpr int kMaxLists = 8;
constexpr size_t kMaxElements = 32;
// Every element kept costs the viewer a block or a format to match against
// the page's style sheet and lay out: past this many in one observation
// (table rows and cells, list items aside) the tags are left out too.
constexpr size_t kMaxKept = 4096;

// The position after the end tag of `upper` at or after `from`, compared
// without regard to case; npos when there is none.
size_t AfterEndTag(std::string_view html, size_t from, std::string_view upper) {
  size_t at = from;
  while ((at = html.find("</", at)) != std::string_view::npos) {
    const size_t nameAt = at + 2;
    if (nameAt + upper.size() <= html.size() && SameText(html.substr(nameAt, upper.size()), upper) &&
        (nameAt + upper.size() == html.size() || !IsNameChar(html[nameAt + upper.size()]))) {
      const size_t gt = html.find('>', nameAt);
      return gt == std::string_view::npos ? html.size() : gt + 1;
    }
    at = nameAt;
  }
  return std::string_view::npos;
}

// Keeps the kept elements balanced: a message's end tag can only close
// what the message opened, and whatever it leaves open ends with it.
class TElementStack {
 public:
  explicit TElementStack(std::string& out) : out_(out) {}

  void Open(const std::string& upper, std::string_view written, std::string_view attributes, bool selfClosing) {
    if (PartOfFlattened(upper)) {
      // Cells and items of a flattened table or list still part their text.
      out_ += ' ';
      return;
    }
    if (IsVoid(upper)) {
      Write(written, attributes);
      return;
    }
    CloseImplied(upper);
    if (open_.size() >= kMaxElements || (IsTable(upper) && tables_ >= kMaxTables) ||
        (IsList(upper) && lists_ >= kMaxLists)) {
      flattened_ = true;
      if (!selfClosing) ++skipped_[upper];
      return;
    }
    if (!IsTablePart(upper) && !IsListPart(upper)) {
      if (kept_ >= kMaxKept) {
        tooMany_ = true;
        if (!selfClosing) ++skipped_[upper];
        return;
      }
      ++kept_;
    }
    Write(written, attributes);
    if (selfClosing) {
      out_ += "</" + std::string(written) + ">";
      return;
    }
    open_.push_back({upper, std::string(written)});
    tables_ += IsTable(upper);
    lists_ += IsList(upper);
  }

  void Close(const std::string& upper) {
    if (PartOfFlattened(upper)) return;
    auto skipped = skipped_.find(upper);
    if (skipped != skipped_.end() && skipped->second > 0) {
      --skipped->second;
      return;
    }
    for (size_t k = open_.size(); k-- > 0;)
      if (open_[k].Upper == upper) {
        PopTo(k);
        return;
      }
  }

  void CloseAll() {
    PopTo(0);
    if (flattened_) out_ += "<p><i>Deeper nesting of this observation is shown without its layout.</i></p>";
    if (tooMany_)
      out_ += "<p><i>Beyond its first " + std::to_string(kMaxKept) +
              " elements this observation is shown without its layout.</i></p>";
  }

 private:
  struct TOpen {
    std::string Upper, Written;
  };

  size_t Skipped(std::string_view upper) const {
    auto found = skipped_.find(std::string(upper));
    return found == skipped_.end() ? 0 : found->second;
  }

  // Also a row or cell outside any table of the message: it would add rows
  // or cells to the page's own table.
  bool PartOfFlattened(std::string_view upper) const {
    return (IsTablePart(upper) && (Skipped("TABLE") > 0 || tables_ == 0)) ||
           (IsListPart(upper) && Skipped("UL") + Skipped("OL") + Skipped("DL") > 0);
  }

  void Write(std::string_view written, std::string_view attributes) {
    out_ += '<';
    out_ += written;
    out_ += attributes;
    out_ += '>';
  }

  void PopTo(size_t k) {
    while (open_.size() > k) {
      out_ += "</" + open_.back().Written + ">";
      tables_ -= IsTable(open_.back().Upper);
      lists_ -= IsList(open_.back().Upper);
      open_.pop_back();
    }
  }

  // A new paragraph, item, cell or row ends the one still open before it,
  // as HTML lets a writer leave out those end tags.
  void CloseImplied(std::string_view upper) {
    using TNames = std::initializer_list<std::string_view>;
    auto closeWithin = [&](TNames closes, TNames scope) {
      for (size_t k = open_.size(); k-- > 0;) {
        const std::string& name = open_[k].Upper;
        if (std::find(closes.begin(), closes.end(), name) != closes.end()) {
          PopTo(k);
          return;
        }
        if (std::find(scope.begin(), scope.end(), name) != scope.end()) return;
      }
    };
    if (upper == "P")
      closeWithin({"P"}, {"TABLE", "TD", "TH", "TR", "UL", "OL", "DL", "LI", "DIV", "BLOCKQUOTE"});
    else if (upper == "LI")
      closeWithin({"LI"}, {"UL", "OL", "TABLE"});
    else if (upper == "DT" || upper == "DD")
      closeWithin({"DT", "DD"}, {"DL", "TABLE"});
    else if (upper == "TD" || upper == "TH")
      closeWithin({"TD", "TH"}, {"TR", "TABLE"});
    else if (upper == "TR")
      closeWithin({"TR"}, {"TABLE"});
    else if (upper == "THEAD" || upper == "TBODY" || upper == "TFOOT")
      closeWithin({"THEAD", "TBODY", "TFOOT"}, {"TABLE"});
  }

  std::string& out_;
  std::vector<TOpen> open_;
  std::map<std::string, size_t> skipped_;
  int tables_ = 0, lists_ = 0;
  size_t kept_ = 0;
  bool flattened_ = false, tooMany_ = false;
};

}  // namespace

std::string SanitiseReportHTML(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  TElementStack elements(out);
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c != '<') {
      out += c;
      ++i;
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    size_t j = i + 1;
    const bool closing = j < html.size() && html[j] == '/';
    if (closing) ++j;
    const size_t nameStart = j;
    while (j < html.size() && IsNameChar(html[j])) ++j;
    const std::string name = AsciiUpper(html.substr(nameStart, j - nameStart));
    if (name.empty()) {
      // A lone "<" or a declaration: shown as text, never as markup.
      if (j < html.size() && (html[j] == '!' || html[j] == '?')) {
        const size_t end = html.find('>', j);
        i = end == std::string_view::npos ? html.size() : end + 1;
      } else {
        out += "&lt;";
        ++i;
      }
      continue;
    }
    // The tag's end, quotes respected.
    size_t k = j;
    char quote = 0;
    while (k < html.size() && (quote || html[k] != '>')) {
      if (quote && html[k] == quote)
        quote = 0;
      else if (!quote && (html[k] == '"' || html[k] == '\''))
        quote = html[k];
      ++k;
    }
    const std::string_view inside = html.substr(j, k - j);
    i = k < html.size() ? k + 1 : html.size();
    if (IsIn(name, kDroppedWithContent)) {
      if (!closing) {
        const size_t end = AfterEndTag(html, i, name);
        i = end == std::string_view::npos ? html.size() : end;
      }
      continue;
    }
    if (IsIn(name, kDroppedTags)) continue;
    if (closing) {
      elements.Close(name);
      continue;
    }
    const std::string_view trimmed = Trimmed(inside);
    elements.Open(name, html.substr(nameStart, j - nameStart), CleanAttributes(inside),
                  !trimmed.empty() && trimmed.back() == '/');
  }
  elements.CloseAll();
  return out;
}

}  // namespace qv
