// The one way this program replaces a file: the new bytes go to a
// temporary file in the target's folder, opened so that nothing planted at
// that name is followed, are flushed to disk, and the temporary file is then
// renamed over the target and the folder flushed too. A crash or a failed
// write never leaves a half-written target, and a failure removes the
// temporary file again.
//
//   WriteFileSafely("/home/u/a.xml", text);            // throws ESafeFileWrite
//
//   TSafeFileWriter out(dest, {.mode = 0755});          // written in pieces
//   out.Write(chunk); ...; out.Commit();               // nothing happens without Commit
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace qv {

// Which step of a safe write failed.
enum class TSafeWriteStep { swCreate, swWrite, swReplace };

class ESafeFileWrite : public std::runtime_error {
 public:
  ESafeFileWrite(TSafeWriteStep step, int error, std::filesystem::path target, std::filesystem::path temporary,
                 const std::string& message)
      : std::runtime_error(message),
        step_(step),
        error_(error),
        target_(std::move(target)),
        temporary_(std::move(temporary)) {}
  TSafeWriteStep Step() const { return step_; }
  // The errno of the failed call.
  int Error() const { return error_; }
  // The file that was to be replaced (a symbolic link's target) and the
  // temporary name used.
  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& Temporary() const { return temporary_; }

 private:
  TSafeWriteStep step_;
  int error_;
  std::filesystem::path target_, temporary_;
};

struct TSafeWriteOptions {
  // A fixed temporary name in the target's folder (a name the user sees);
  // empty: a unique hidden name. Whatever stands at a fixed name, a symbolic
  // link included, is removed, never written through.
  std::string temporaryName;
  // The mode of the new file. Unset: an existing target's mode is kept, and a
  // new file gets what a plain create gives (0666 less the umask).
  std::optional<mode_t> mode;
  // The last step, renaming the temporary file over the target; tests
  // replace it to make it fail.
  std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)> replace;
};

// The file a write to this name changes: the name itself, or the end of the
// chain of symbolic links it starts.
std::filesystem::path SafeWriteTarget(const std::filesystem::path& name);

class TSafeFileWriter {
 public:
  // Opens the temporary file; ESafeFileWrite (swCreate) when it cannot be made.
  explicit TSafeFileWriter(const std::filesystem::path& name, TSafeWriteOptions options = {});
  // Removes the temporary file unless Commit succeeded.
  ~TSafeFileWriter();
  TSafeFileWriter(const TSafeFileWriter&) = delete;
  TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

  // ESafeFileWrite (swWrite) on failure; the temporary file is gone then.
  void Write(std::string_view data);
  // Flushes, closes and renames over the target, then flushes the folder.
  void Commit();

  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& TemporaryName() const { return temp_; }

 private:
  [[noreturn]] void Fail(TSafeWriteStep step, int error, const std::string& what);
  void Discard();

  TSafeWriteOptions options_;
  std::filesystem::path target_, temp_;
  int fd_ = -1;
  bool committed_ = false;
};

// The whole text through a TSafeFileWriter.
void WriteFileSafely(const std::filesystem::path& name, std::string_view data, TSafeWriteOptions options = {});

// A folder for secrets or clinical text: made with its missing parents, the
// new ones 0700, and the folder itself narrowed to its owner when it is
// ours (a shared sticky folder such as /tmp is left as it is). Throws
// std::filesystem::filesystem_error when it cannot be made.
void MakePrivateFolder(const std::filesystem::path& folder);

// An open file's group and other permission bits cleared; false when that
// failed.
bool NarrowToOwner(int fd);

}  // namespace qv
