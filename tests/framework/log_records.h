// Reads ".csl" files back into records for the log tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

// One record as read from the file. The size field is the whole length in bytes, and reservedEmpty
// turns false if any byte from offset 32 to 73 is not zero.
struct TCslRecord {
  uint32_t type = 0, time = 0, date = 0, bias = 0, processId = 0, threadId = 0, color = 0;
  std::string computer, application, category, source, message, data;
  size_t size = 0;
  bool reservedEmpty = true;
};

// Reads four bytes with the lowest first, so 01 02 00 00 gives 513. The cast to unsigned char
// keeps bytes from 0x80 up from being sign-extended into the higher bits.
inline uint32_t CslInt(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// A text ends at its first zero byte. Without one, find returns npos and the full width is taken.
inline std::string CslText(const std::string& b, size_t at, size_t width) {
  std::string s = b.substr(at, width);
  return s.substr(0, s.find('\0'));
}

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every record of the bytes; a record cut short ends the list.
inline std::vector<TCslRecord> ParseCsl(const std::string& b) {
  std::vector<TCslRecord> out;
  // The fixed fields take 217 bytes and one more byte closes the record, so 218 is the smallest
  // record.
  for (size_t at = 0; at + 218 <= b.size();) {
    TCslRecord r;
    r.type = CslInt(b, at);
    r.time = CslInt(b, at + 4);
    r.date = CslInt(b, at + 8);
    r.bias = CslInt(b, at + 12);
    const uint32_t m = CslInt(b, at + 16), d = CslInt(b, at + 20);
    r.processId = CslInt(b, at + 24);
    r.threadId = CslInt(b, at + 28);
    for (size_t i = 32; i < 74; ++i) r.reservedEmpty = r.reservedEmpty && b[at + i] == '\0';
    r.computer = CslText(b, at + 74, 16);
    r.application = CslText(b, at + 90, 41);
    r.category = CslText(b, at + 131, 41);
    r.color = CslInt(b, at + 172);
    r.source = CslText(b, at + 176, 41);
    // With a message of 5 bytes and data of 3, the record is 226 bytes long: message at 217, data
    // at 222, and the closing byte at 225, which is not checked.
    r.size = 218 + m + d;
    if (at + r.size > b.size()) break;
    r.message = b.substr(at + 217, m);
    r.data = b.substr(at + 217 + m, d);
    out.push_back(r);
    at += r.size;
  }
  return out;
}

inline std::vector<TCslRecord> ReadCsl(const std::filesystem::path& p) { return ParseCsl(ReadBytes(p)); }

}  // namespace qv::test
