// The file manager of the server-mirrored files: the list of virtual names
// with the path and digest of each local copy, and the update run that asks
// the server ("IFILEMANAGER" calls to "DEFAULT") for its files and digests,
// downloads those that differ into the main directory's "FILES" folder and
// records where they are.
//
//   GetFileManager()->QueueUpdate();          // on the thread pool
//   std::string text;
//   GetFileManager()->ReadFile("ExtraReportCodes.txt", text);
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "config/virtual_files.h"
#include "framework/mcl_thread.h"

namespace qv {

// The list alone: UpdateFiles records the digests of the local copies.
class THL7Files : public TebInterfacedObject, public IFileManager {
 public:
  // The settings and main directory of the framework given (the messaging
  // client's when none).
  explicit THL7Files(Ref<IFramework> Framework = {});

  void UpdateFiles() override { RefreshDigests(); }
  TVirtualFile GetItem(int index) override;
  bool SameDigest(const std::string& name, const std::string& digest) override;
  int Count() override;
  void ListNames(std::vector<std::string>& names) override;
  void ReadFile(const std::string& name, std::string& contents) override;
  void Reload() override;
  int IndexOf(const std::string& name) override;
  void SetFile(const std::string& name, const std::string& localPath, const std::string& digest) override;
  void QueueUpdate() override {}
  void LoadList() override;
  bool LocalFileExists(const std::string& name) override;

  // Digest of each local copy again (empty when it is gone); the list is
  // saved when one changed.
  void RefreshDigests();

 protected:
  Ref<IFramework> Framework() const;
  std::recursive_mutex& Lock() { return lock_; }
  TVirtualFileList& Files() { return files_; }

 private:
  Ref<IFramework> framework_;
  std::recursive_mutex lock_;
  TVirtualFileList files_;
};

// The client's manager: updates from the server, one run at a time.
class TClientHL7Files : public THL7Files {
 public:
  using THL7Files::THL7Files;

  // Nothing while a run is active. Server errors raise; a file that cannot
  // be written is logged and skipped.
  void UpdateFiles() override;
  // Unless a run is active, one on the thread pool; a refusal is ignored.
  void QueueUpdate() override;
  bool IsBusy() const { return busy_; }

 private:
  void UpdateFromServer();

  std::atomic<bool> busy_{false};
};

// The pool job of one update run.
class TFileUpdateObject : public TMclThreadHandler {
 public:
  explicit TFileUpdateObject(std::function<void()> Run) : run_(std::move(Run)) {}
  // After 100 ms the run, then the status "Virtual Files Updated".
  void Execute(TMclThread* thread) override;

 private:
  std::function<void()> run_;
};

}  // namespace qv
