// "Utility Files": the server-mirrored files known under a short name, kept
// locally and checked by the MD5 digest of their content. The list lives in
// section VIRTUAL_FILES of the process framework's global settings, one key
// per name with the value "local path|digest".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config_ui/config_page.h"

class QListWidget;
class QPushButton;

namespace qv {

struct TVirtualFile {
  std::string Name;
  std::string LocalPath;
  std::string Digest;  // lower-case hexadecimal MD5, or empty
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

// What the page needs of the messaging client's file manager. Until it is
// installed the stand-in finds nothing on a server and has no list to reload.
class IFileManager : public virtual IInterface {
 public:
  virtual void UpdateFromServer() = 0;
  virtual void ReloadList() = 0;
};
Ref<IFileManager> GetFileManager();
// An empty Ref puts the stand-in back; answers the one replaced.
Ref<IFileManager> SetFileManager(Ref<IFileManager> manager);

class TfraVirtualFileManager : public TConfigPage {
 public:
  explicit TfraVirtualFileManager(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The open dialog and the name prompt; tests answer them. An empty file
  // name or false is Cancel.
  std::function<std::string()> chooseFile;
  std::function<bool(std::string& name)> askName;

  QListWidget* List() const { return list_; }
  TVirtualFileList& Files() { return *files_; }
  // The row text of an entry.
  static std::string RowText(const TVirtualFile& file);

  void Add();
  void Edit();
  void Delete();
  void Refresh();

 protected:
  void Load() override;
  void Store() override;

 private:
  void Show(int select);
  void SelectionChanged();
  std::unique_ptr<TVirtualFileList> files_;
  QListWidget* list_;
  QPushButton* edit_;
  QPushButton* delete_;
};

}  // namespace qv
