// The server-mirrored files known under a short name, kept locally and
// checked by the MD5 digest of their content. The list lives in section
// VIRTUAL_FILES of the process framework's global settings, one key per name
// with the value "local path|digest".
//
//   TVirtualFile f;
//   if (GetFileManager()->FindFile("EmbeddedSnomed.cds", f) && exists(f.LocalPath)) ...
#pragma once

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
  void Load();
  // Replaces the section and flushes it.
  void Save();
  int Count() const { return static_cast<int>(files_.size()); }
  TVirtualFile& Item(int index) { return files_.at(static_cast<size_t>(index)); }
  // A new entry; std::runtime_error "Duplicate Value:" and the name when
  // the name is listed.
  TVirtualFile& Add(const std::string& name);
  void Delete(int index);
  int IndexOf(const std::string& name) const;

 private:
  Ref<IFramework> Framework() const;
  Ref<IFramework> framework_;
  std::vector<TVirtualFile> files_;
};

// The messaging client's file manager. Until it is installed the stand-in
// finds nothing on a server, has no list to reload and knows the files the
// settings list.
class IFileManager : public virtual IInterface {
 public:
  virtual void UpdateFromServer() = 0;
  virtual void ReloadList() = 0;
  // Whether a file of that name is known, and its entry; the caller checks
  // that the local copy exists. By default the VIRTUAL_FILES list is read.
  virtual bool FindFile(const std::string& name, TVirtualFile& entry);
};
Ref<IFileManager> GetFileManager();
// An empty Ref puts the stand-in back; answers the one replaced.
Ref<IFileManager> SetFileManager(Ref<IFileManager> manager);

}  // namespace qv
