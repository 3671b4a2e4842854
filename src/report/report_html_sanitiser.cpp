// The deliberate HTML observation of a result comes from outside: it keeps
// its formatting but loses whatever could run, submit or start an action of
// the viewer.
#include <array>
#include <cctype>

#include "platform/text_case.h"
#include "report/obx_html_line_kinds.h"

namespace qv {
namespace {

// Dropped with everything up to their closing tag.
constexpr std::array<std::string_view, 6> kDroppedWithContent{"SCRIPT", "STYLE", "TEXTAREA", "SELECT", "OBJECT",
                                                               "APPLET"};
// Dropped, their content kept.
constexpr std::array<std::string_view, 13> kDroppedTags{"FORM",  "INPUT",  "BUTTON",   "EMBED", "IFRAME",
                                                        "FRAME", "FRAMESET", "META",  "LINK",  "BASE",
                                                        "PARAM", "OPTION", "PANEL"};

bool IsIn(std::string_view name, auto const& list) {
  for (std::string_view n : list)
    if (n == name) return true;
  return false;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

// The kept attributes of a tag's inside, each with a leading blank.
std::string CleanAttributes(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '/')) ++i;
    const size_t nameStart = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '=' && s[i] != '/') ++i;
    std::string_view name = s.substr(nameStart, i - nameStart);
    if (name.empty()) {
      if (i < s.size()) ++i;
      continue;
    }
    std::string value;
    bool hasValue = false;
    size_t j = i;
    while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j < s.size() && s[j] == '=') {
      hasValue = true;
      ++j;
      while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
        const char q = s[j++];
        const size_t end = s.find(q, j);
        value = std::string(s.substr(j, end == std::string_view::npos ? std::string_view::npos : end - j));
        j = end == std::string_view::npos ? s.size() : end + 1;
      } else {
        const size_t start = j;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        value = std::string(s.substr(start, j - start));
      }
      i = j;
    }
    const std::string upper = AsciiUpper(name);
    const std::string upperValue = AsciiUpper(value);
    bool bad = upper.rfind("ON", 0) == 0 || (upper == "STYLE" && upperValue.find("EXPRESSION") != std::string::npos);
    bad = bad || upperValue.find("ACTION=") != std::string::npos || upperValue.find("JAVASCRIPT:") != std::string::npos ||
          upperValue.find("VBSCRIPT:") != std::string::npos || upper == "ACTION" || upper == "FORMACTION";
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

}  // namespace

std::string SanitiseReportHTML(std::string_view html) {
  std::string out;
  out.reserve(html.size());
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
        const std::string upperRest = AsciiUpper(html.substr(i));
        const size_t end = upperRest.find("</" + name);
        if (end == std::string::npos) {
          i = html.size();
        } else {
          const size_t gt = html.find('>', i + end);
          i = gt == std::string_view::npos ? html.size() : gt + 1;
        }
      }
      continue;
    }
    if (IsIn(name, kDroppedTags)) continue;
    out += closing ? "</" : "<";
    out += html.substr(nameStart, j - nameStart);
    if (!closing) out += CleanAttributes(inside);
    out += '>';
  }
  return out;
}

}  // namespace qv
