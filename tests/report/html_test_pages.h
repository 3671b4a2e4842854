// Repeated markup, for the report tests and the result viewer's benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace qv::test {

// `part` written `times` times.
inline std::string Repeated(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<size_t>(times > 0 ? times : 0));
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

}  // namespace qv::test
