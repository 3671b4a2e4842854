// A hand-made metafile for the tests that draw one: a solid red rectangle.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qv::test {

inline void PutMetafile32(std::string& s, int32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  s.append(b, 4);
}
inline void PutMetafile16(std::string& s, int16_t v) {
  char b[2];
  std::memcpy(b, &v, 2);
  s.append(b, 2);
}
inline std::string MetafileRecord(int32_t type, const std::vector<int32_t>& words) {
  std::string r;
  PutMetafile32(r, type);
  PutMetafile32(r, static_cast<int32_t>(8 + 4 * words.size()));
  for (int32_t w : words) PutMetafile32(r, w);
  return r;
}

// 300 by 150 device units; a solid red brush, a rectangle from (100,50) to
// (right,100) drawn `copies` times, end of file.
inline std::string RedRectangleMetafile(int32_t right = 200, int copies = 1) {
  std::string body = MetafileRecord(39, {1, 0, 0x000000FF, 0}) + MetafileRecord(37, {1});
  for (int i = 0; i < copies; ++i) body += MetafileRecord(43, {100, 50, right, 100});
  body += MetafileRecord(14, {0, 16, 20});
  std::string header;
  for (int32_t v : {0, 0, 299, 149, 0, 0, 7900, 3950}) PutMetafile32(header, v);
  header += " EMF";
  PutMetafile32(header, 0x10000);
  PutMetafile32(header, static_cast<int32_t>(88 + body.size()));
  PutMetafile32(header, 5);
  PutMetafile16(header, 2);
  PutMetafile16(header, 0);
  for (int32_t v : {0, 0, 0, 300, 150, 79, 40}) PutMetafile32(header, v);
  std::string emf;
  PutMetafile32(emf, 1);
  PutMetafile32(emf, 88);
  return emf + header + body;
}

}  // namespace qv::test
