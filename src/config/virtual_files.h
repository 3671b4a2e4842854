// The server-mirrored files known under a virtual name, kept locally and
// checked by the MD5 digest of their content. The list lives in section
// VIRTUAL_FILES of the global settings, one key per name with the value
// "local path|digest". The messaging client installs the file manager that
// keeps them up to date; until then a stand-in knows no file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"

namespace qv {

struct TVirtualFile {
  std::string Name;
  std::string LocalPath;
  std::string Digest;  // lower-case hexadecimal MD5, or empty

  const std::string& GetLocalPath() const { return LocalPath; }
};

// Kept sorted by name; names compare without regard to case.
class TVirtualFileList {
 public:
  explicit TVirtualFileList(Ref<IFramework> framework = {});
  // The stored entries (path and digest split at the first "|", trimmed).
  void Load();
  // Load, then the built-in names the section lacks, without path or digest.
  void LoadWithBuiltIns();
  // Replaces the section and flushes it.
  void Save();
  int Count() const { return static_cast<int>(files_.size()); }
  TVirtualFile& Item(int index) { return files_.at(static_cast<size_t>(index)); }
  const std::string& Name(int index) const { return files_.at(static_cast<size_t>(index)).Name; }
  // A new entry; std::runtime_error "Duplicate Value:" and the name when
  // the name is listed.
  TVirtualFile& Add(const std::string& name);
  // The entry of the name, added when new. A name that is empty or could
  // name a real file (holding "/", "\" or "..", or absolute) raises
  // EAssertionFailed "Passing real filename as virtual filename".
  TVirtualFile& FindOrAdd(const std::string& name);
  void Delete(int index);
  int IndexOf(const std::string& name) const;
  void Clear() { files_.clear(); }

  // Whether a server's name may stand for a file of the list.
  static bool IsVirtualName(const std::string& name);
  // The names added in memory when the section lacks them.
  static const std::vector<std::string>& BuiltInNames();

 private:
  Ref<IFramework> Framework() const;
  Ref<IFramework> framework_;
  std::vector<TVirtualFile> files_;
};

class IFileManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8F14B607-3BC8-4C81-BA37-E316FA80FAC5}"};
  // Brings the local copies up to date (from the server, where there is one).
  virtual void UpdateFiles() = 0;
  // A copy of entry index.
  virtual TVirtualFile GetItem(int index) = 0;
  // The recorded digest of the name (added when new) equals the digest.
  virtual bool SameDigest(const std::string& name, const std::string& digest) = 0;
  virtual int Count() = 0;
  virtual void ListNames(std::vector<std::string>& names) = 0;
  // The whole local copy; contents are left as they were when the name is
  // unknown or has no copy.
  virtual void ReadFile(const std::string& name, std::string& contents) = 0;
  virtual void Reload() = 0;
  virtual int IndexOf(const std::string& name) = 0;
  // A new entry; a listed name raises "Duplicate Value:" and the name.
  virtual void SetFile(const std::string& name, const std::string& localPath, const std::string& digest) = 0;
  // An update run on the thread pool, unless one is running.
  virtual void QueueUpdate() = 0;
  // Reload without the manager's lock (the start procedure's call).
  virtual void LoadList() = 0;
  virtual bool LocalFileExists(const std::string& name) = 0;
  // Whether a file of that name is listed, and its entry; the caller checks
  // that the local copy exists. By default the VIRTUAL_FILES list is read,
  // so libraries below the messaging client find the files without it.
  virtual bool FindFile(const std::string& name, TVirtualFile& entry);
};
Ref<IFileManager> GetFileManager();
// An empty Ref puts the stand-in back; answers the one replaced.
Ref<IFileManager> SetFileManager(Ref<IFileManager> manager);
// Queues one update run of the installed manager, the first time only.
void UpdateFilesInBackground();

}  // namespace qv
