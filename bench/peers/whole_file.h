// A file read into one string of its size, as the peer programs read their
// input (one allocation, no stream copy).
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>

namespace qv_bench {

inline std::string ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::string data;
  in.seekg(0, std::ios::end);
  data.resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  return data;
}

}  // namespace qv_bench
