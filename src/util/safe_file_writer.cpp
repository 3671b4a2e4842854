#include "util/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace qv {
namespace {

// Deeper chains are loops, as the kernel counts them.
constexpr int kMaxLinks = 40;

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string RandomSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(10, 'x');
  for (char& c : s) c = kChars[gen() % (sizeof kChars - 1)];
  return s;
}

// Opens a new file that did not exist: O_EXCL never follows a symbolic link
// at the name, it fails on anything standing there.
int CreateExclusive(const fs::path& p) {
  for (;;) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a folder; the file itself is on disk.
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path SafeWriteTarget(const fs::path& name) {
  fs::path p = name;
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

TSafeFileWriter::TSafeFileWriter(const fs::path& name, TSafeWriteOptions options)
    : options_(std::move(options)), target_(SafeWriteTarget(name)) {
  const fs::path folder = target_.parent_path();
  if (!options_.temporaryName.empty()) {
    temp_ = folder / options_.temporaryName;
    fd_ = CreateExclusive(temp_);
    if (fd_ < 0 && errno == EEXIST) {
      // A leftover of an earlier save, or something planted: unlink removes
      // the name itself (a link, never what it points to).
      struct stat st;
      if (::lstat(temp_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(temp_.c_str()) == 0)
        fd_ = CreateExclusive(temp_);
      else
        errno = EEXIST;
    }
  } else {
    const std::string base = "." + target_.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp_ = folder / (base + RandomSuffix() + "~");
      fd_ = CreateExclusive(temp_);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
  }
  if (fd_ < 0) {
    const int err = errno;
    const fs::path tried = temp_;
    temp_.clear();  // not ours: never removed
    Fail(TSafeWriteStep::swCreate, err, "Cannot create file " + Quoted(tried));
  }
  // The new file gets the old one's mode; a new name keeps what open gave.
  std::optional<mode_t> mode = options_.mode;
  struct stat old;
  if (!mode && ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  if (mode && ::fchmod(fd_, *mode) != 0) Fail(TSafeWriteStep::swCreate, errno, "Cannot create file " + Quoted(temp_));
}

TSafeFileWriter::~TSafeFileWriter() {
  if (!committed_) Discard();
}

void TSafeFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void TSafeFileWriter::Fail(TSafeWriteStep step, int error, const std::string& what) {
  const fs::path temp = temp_;
  Discard();
  temp_.clear();
  throw ESafeFileWrite(step, error, target_, temp, what + ". " + std::strerror(error));
}

void TSafeFileWriter::Write(std::string_view data) {
  if (fd_ < 0) Fail(TSafeWriteStep::swWrite, EBADF, "Cannot write file " + Quoted(target_));
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(TSafeWriteStep::swWrite, n < 0 ? errno : ENOSPC, "Cannot write file " + Quoted(target_));
    data.remove_prefix(static_cast<size_t>(n));
  }
}

void TSafeFileWriter::Commit() {
  if (fd_ < 0) Fail(TSafeWriteStep::swWrite, EBADF, "Cannot write file " + Quoted(target_));
  if (::fsync(fd_) != 0) Fail(TSafeWriteStep::swWrite, errno, "Cannot write file " + Quoted(target_));
  const int fd = fd_;
  fd_ = -1;
  // close reports what a delayed write could not do (NFS, quotas).
  if (::close(fd) != 0) Fail(TSafeWriteStep::swWrite, errno, "Cannot write file " + Quoted(target_));
  std::error_code ec;
  if (options_.replace) {
    ec = options_.replace(temp_, target_);
  } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ec = std::error_code(errno, std::generic_category());
  }
  if (ec) Fail(TSafeWriteStep::swReplace, ec.value(), "Cannot replace file " + Quoted(target_));
  committed_ = true;
  SyncFolder(target_.parent_path());
}

void WriteFileSafely(const fs::path& name, std::string_view data, TSafeWriteOptions options) {
  TSafeFileWriter out(name, std::move(options));
  out.Write(data);
  out.Commit();
}

void MakePrivateFolder(const fs::path& folder) {
  // Missing parents are made one by one so that each new one is 0700.
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      throw fs::filesystem_error("Cannot create folder", made, std::error_code(errno, std::generic_category()));
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw fs::filesystem_error("Cannot create folder", folder, std::error_code(ENOTDIR, std::generic_category()));
  if ((st.st_mode & 077) != 0 && (st.st_mode & S_ISVTX) == 0 && st.st_uid == ::geteuid())
    ::chmod(folder.c_str(), st.st_mode & 0700);
}

bool NarrowToOwner(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  return (st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 07700) == 0;
}

}  // namespace qv
