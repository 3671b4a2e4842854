#include "app/collection_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace qv {

const char* const kSaveDeleteFailed = "File save failed (unable to delete old file).";
const char* const kSaveRenameFailed = "File save failed (unable to rename new file).";

fs::path TemporarySaveName(const fs::path& chosen) {
  fs::path p = chosen;
  return p.replace_extension(".~xml");
}

fs::path FinalSaveName(const fs::path& chosen) {
  fs::path p = chosen;
  return p.replace_extension(".xml");
}

void WriteFileFlushed(const fs::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("Cannot create file '" + file.string() + "': " + std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      const int saved = errno;
      ::close(fd);
      throw std::runtime_error("Cannot write file '" + file.string() + "': " + std::strerror(saved));
    }
    done += static_cast<size_t>(w);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0)
    throw std::runtime_error("Cannot write file '" + file.string() + "': " + std::strerror(errno));
}

TSaveReplaceResult SaveReplacing(const fs::path& chosen, std::string_view text) {
  const fs::path temp = TemporarySaveName(chosen);
  const fs::path final = FinalSaveName(chosen);
  WriteFileFlushed(temp, text);
  // The rename replaces an old file in one step; only something that is
  // not a file stands in its way.
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(final, ec);
  if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_symlink(st)) return TSaveReplaceResult::srDeleteFailed;
  if (std::rename(temp.c_str(), final.c_str()) != 0) return TSaveReplaceResult::srRenameFailed;
  return TSaveReplaceResult::srSaved;
}

}  // namespace qv
