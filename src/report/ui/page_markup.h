// Rewrites a page's HTML for the viewer: Qt's rich text knows no panels, form
// controls, absolute windows or "display:none", so those are taken out here
// and stood in for by placeholders the viewer fills with widgets. Every image
// name is replaced by a numbered name, so that no name from the page is ever
// read as a URL (nothing is fetched from outside).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct TPageControl {
  std::string Element;  // "panel", "select", "input", "textarea"
  std::string Name;
  std::string Type;     // the type attribute ("input-checkbox", "text" ...)
  std::string Source;   // src of a panel, value of an input, text of a textarea
  std::vector<std::string> Options;  // the texts of a select's options
  int Width = 0;
  int Height = 0;
};

struct TPageWindow {
  std::string Html;  // what the window holds
  int Left = 0;
  int Top = 0;
};

struct TPageMarkup {
  std::string Html;                 // what the document is given
  std::vector<std::string> Images;  // "qvimg:N" stands for Images[N]
  std::vector<TPageControl> Controls;  // "qvctl:N" is the placeholder of Controls[N]
  std::vector<TPageWindow> Windows;
};

// Never fails: text that is no tag stays text. Scripts, frames and embedded
// objects are left out with what they hold.
// Images are numbered from firstImage on (a part read after others).
TPageMarkup ReadPageMarkup(const std::string& html, size_t firstImage = 0);

}  // namespace qv

namespace qv {

// A page whose long table is shown part by part: First is the page up to
// the end of the table's first rows (the table closed there); each of Rest
// is a table of the following rows under the same table tag, and the last
// of Rest is what followed the table. Each of Rest carries the page's style
// sheets, so that it reads as it would in the whole page.
struct TPageParts {
  std::string First;
  std::vector<std::string> Rest;
};

// The page cut after every `rowsPerPart` rows of its first table of at least
// twice as many rows; nothing when it has none. A table whose rows span
// rows (rowspan), which a cut would tear apart, is never cut; nor is a page
// that after the first part holds what does not read alone (form controls,
// floating windows, scripts, comments). Each part is then read by
// ReadPageMarkup on its own.
std::optional<TPageParts> SplitLongTable(const std::string& html, size_t rowsPerPart);

// The file a "file:" link names, when it lies inside the folder (after
// following links and ".."); nothing otherwise.
std::optional<std::filesystem::path> ConfinedLinkPath(const std::string& link, const std::filesystem::path& folder);
}  // namespace qv
