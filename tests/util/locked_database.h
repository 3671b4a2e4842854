// A SQLite file another process holds locked (BEGIN EXCLUSIVE) until the
// end of the scope or Release: writes and reads of this process meet the
// lock and fail after their busy time-out.
//
//   TLockedDatabase lock(dir / "QvADLEdit.db3");
//   ASSERT_TRUE(lock.Locked());
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace qv::test {

class TLockedDatabase {
 public:
  explicit TLockedDatabase(const std::filesystem::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      sqlite3* h = nullptr;
      sqlite3_open(file.c_str(), &h);
      const char byte = sqlite3_exec(h, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK ? 'L' : 'F';
      (void)!::write(ready[1], &byte, 1);
      ::pause();
      ::_exit(0);
    }
    char byte = 0;
    if (child_ > 0 && ::read(ready[0], &byte, 1) == 1) locked_ = byte == 'L';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~TLockedDatabase() { Release(); }
  TLockedDatabase(const TLockedDatabase&) = delete;
  TLockedDatabase& operator=(const TLockedDatabase&) = delete;

  bool Locked() const { return locked_; }
  void Release() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    child_ = -1;
    locked_ = false;
  }

 private:
  pid_t child_ = -1;
  bool locked_ = false;
};

}  // namespace qv::test
