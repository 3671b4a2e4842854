/*
 * Turns plain text into HTML. TextToHTML checks each byte against a table built once, copies
 * ordinary stretches whole and turns control codes into markup, while HTMLEncode only escapes four
 * characters. NbspIfBlank gives blank text a visible width.
 */
#include "report/html_text.h"

#include <array>

#include "util/utf8_text.h"

namespace qv {

namespace {

// The replacement of each ASCII character that has one; codes 2, 3 and the
// blank depend on the flags and are handled apart.
struct TReplacements {
  std::array<std::string_view, 128> text{};
  // Covers any byte value, while text stops at 127; TextToHTML deals with bytes from 128 up before
  // it reads text.
  std::array<bool, 256> special{};
  TReplacements() {
    text['\n'] = "<br>";
    text['"'] = "&quot;";
    text['<'] = "&lt;";
    text['>'] = "&gt;";
    text['&'] = "&amp;";
    text[14] = "<FONT COLOR=\"RED\">";
    text[15] = "</FONT>";
    text[16] = "<u>";
    text[17] = "</u>";
    text[18] = "<FONT COLOR=\"blue\">";
    for (int c : {2, 3, 10, 13, 14, 15, 16, 17, 18, 32, 34, 38, 60, 62}) special[c] = true;
    for (int c = 128; c < 256; ++c) special[c] = true;
  }
};

const TReplacements& Replacements() {
  static const TReplacements r;
  return r;
}

}  // namespace

std::string TextToHTML(std::string_view text, bool redHighlight, bool keepBlanks) {
  std::string out;
  if (text.empty()) return out;
  out.reserve(text.size() + text.size() / 2 + 16);
  const TReplacements& r = Replacements();
  const std::string_view on = redHighlight ? "<FONT COLOR=\"RED\">" : "<b>";
  const std::string_view off = redHighlight ? "</FONT>" : "</b>";
  bool highlight = false;
  size_t run = 0;  // first character of the plain run not yet copied
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!r.special[c]) {
      ++i;
      continue;
    }
    // Copies the plain run that ends here. For "a<b" this adds "a", the entity for "<" follows,
    // run becomes 2 and the append after the loop adds "b".
    out.append(text.substr(run, i - run));
    if (c >= 0x80) {
      const size_t len = Utf8SequenceLength(text, i);
      if (len) {
        out.append(text.substr(i, len));
        i += len;
      } else {
        // No valid sequence starts here, so this byte is converted alone and scanning resumes at
        // the next.
        out += EnsureUtf8(text.substr(i, 1));
        ++i;
      }
      run = i;
      continue;
    }
    switch (c) {
      case 2:
        // A repeated start code adds no tag, so one end code closes the highlight.
        if (!highlight) out.append(on);
        highlight = true;
        break;
      case 3:
        if (highlight) out.append(off);
        highlight = false;
        break;
      case ' ':
        out.append(keepBlanks ? std::string_view(" ") : std::string_view("&nbsp;"));
        break;
      // Dropped, so CR LF yields a single line break.
      case '\r':
        break;
      default:
        out.append(r.text[c]);
    }
    run = ++i;
  }
  out.append(text.substr(run));
  if (highlight) out.append(off);
  return out;
}

std::string HTMLEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Blank means no byte above 32, so empty text and tabs count. Other text comes back unescaped,
// outer blanks included.
std::string NbspIfBlank(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 32) return std::string(text);
  return "&nbsp;";
}

}  // namespace qv
