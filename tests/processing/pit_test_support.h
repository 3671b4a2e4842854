// Result texts for the walker and PIT tests, written segment by segment.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

// The segments, each ended by CR.
inline std::string Segments(std::initializer_list<std::string> Lines) {
  std::string text;
  for (const std::string& line : Lines) text += line + "\r";
  return text;
}

// The lines of a listing, without their CR LF; a line that lacks it fails
// the caller's check through the marker "<no CR LF>".
inline std::vector<std::string> ListingLines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    const size_t end = Text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(Text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(Text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace qv::test
