/*
 * Lists a folder's names by pattern and finds a single entry regardless of case on file systems
 * that tell case apart. ReadFileNames scans the folder once for each pattern, then sorts and
 * removes repeats.
 */
#include "framework/file_list.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

void TFileList::ReadFileNames() {
  const std::string dir = Trim(directory_);
  if (dir.empty()) throw EFileListDirectoryNotSet("Directory must be set on TFileList before ReadFileNames");
  const bool hidden = fileType_ & FileTypeOf(ftHidden);
  const bool folders = fileType_ & FileTypeOf(ftDirectory);
  names_.clear();
  std::vector<std::string> patterns;
  SplitToList(mask_, ';', &patterns);
  namespace fs = std::filesystem;
  // With an error code the iterator does not throw, so a folder that cannot be opened yields no
  // names.
  std::error_code ec;
  for (std::string pattern : patterns) {
    if (pattern.empty()) continue;
    // For fnmatch "*.*" demands a dot, which would leave out a name such as README.
    if (pattern == "*.*") pattern = "*";
    for (fs::directory_iterator it(ReplaceChar(dir, '\\', '/'), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.starts_with('.') && !hidden) continue;
      if (it->is_directory(ec) && !folders) continue;
      if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
      names_.push_back(name);
    }
  }
  // The byte comparison breaks ties between "A.txt" and "a.txt". Identical names thus end up side
  // by side, which std::unique needs to drop them.
  std::sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
    int c = CompareText(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  // A name two patterns match is listed once.
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

std::filesystem::path FindEntry(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return folder / name;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (SameText(it->path().filename().string(), name)) return it->path();
  return {};
}

}  // namespace qv
