// Every HL7 v2 text the repository holds (tests/data and resources/), for
// the tests that must hold on all the real messages there are: a file is
// HL7 when it begins with a message, batch or file header.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

inline std::vector<std::filesystem::path> HL7TestFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"tests/data", "resources"}) {
    const std::filesystem::path root = std::filesystem::path(QV_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      char head[4] = {};
      in.read(head, 4);
      const std::string start(head, static_cast<size_t>(in.gcount()));
      if (start == "MSH|" || start == "FHS|" || start == "BHS|") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qv::test
