// A folder on a full file system, for tests of what a failed write leaves.
// Where the process may mount (the super-user), a small tmpfs in a private
// mount namespace of the calling thread, filled to the last block; elsewhere
// the file-size limit (RLIMIT_FSIZE) stands in: writing beyond a few bytes
// then fails as on a full disk.
//
//   TFullDisk disk(dir / "full");
//   WriteFile(disk.Folder() / "old.xml", "old");   // before Fill
//   disk.Fill();
//   ... the save fails ...
//   disk.Release();                                // reads and cleanup work again
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

class TFullDisk {
 public:
  explicit TFullDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0)
      mounted_ = true;
  }
  ~TFullDisk() { Unmount(); }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  bool IsTmpfs() const { return mounted_; }

  // From here on a write of more than a few bytes fails.
  void Fill() {
    if (mounted_) {
      std::ofstream filler(folder_ / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size()), filler.flush();
      return;
    }
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
    rlimit small = oldLimit_;
    small.rlim_cur = 8;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }

  // Space again; the tmpfs is unmounted with what it held.
  void Release() {
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
      std::signal(SIGXFSZ, oldHandler_);
      limited_ = false;
    }
    if (mounted_) {
      std::error_code ec;
      std::filesystem::remove(folder_ / "filler", ec);
    }
  }
  // Unmounts (call once the files have been checked).
  void Unmount() {
    Release();
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit oldLimit_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace qv::test
