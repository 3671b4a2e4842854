// Message text put into report pages: HTML's special characters and the
// in-text highlight codes become markup. (XMLEscape stays the XML writer's.)
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Blanks become "&nbsp;" (or stay with keepBlanks), a line feed "<br>", a
// carriage return goes; codes 2 and 3 switch bold (red with redHighlight) on
// and off, and one left on is closed at the end; 14/15 red, 16/17 underline,
// 18 blue. Whole UTF-8 characters are kept; a byte that begins none is read
// as Windows-1252.
std::string TextToHTML(std::string_view text, bool redHighlight = false, bool keepBlanks = false);

// Ampersand, double quote, less-than and greater-than as entities; nothing
// else changes.
std::string HTMLEncode(std::string_view text);

// The text itself, or "&nbsp;" when it holds nothing but blanks and controls.
std::string NbspIfBlank(std::string_view text);

}  // namespace qv
