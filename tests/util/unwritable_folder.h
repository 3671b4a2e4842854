// A folder nothing can be written into or removed from until Release or
// the end of the scope: immutable for the super-user (whom modes do not
// stop), else read-only.
//
//   TUnwritableFolder locked(dir / "queue");
//   ... a removal in dir/queue fails ...
//   locked.Release();
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace qv::test {

class TUnwritableFolder {
 public:
  explicit TUnwritableFolder(std::filesystem::path folder) : folder_(std::move(folder)) { Set(true); }
  ~TUnwritableFolder() { Release(); }
  void Release() {
    if (set_) Set(false);
  }

 private:
  void Set(bool on) {
    if (::geteuid() == 0) {
      const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      set_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
      ::close(fd);
    } else {
      set_ = ::chmod(folder_.c_str(), on ? 0500 : 0700) == 0 && on;
    }
  }
  std::filesystem::path folder_;
  bool set_ = false;
};

}  // namespace qv::test
