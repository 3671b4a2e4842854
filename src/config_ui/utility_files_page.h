// "Utility Files": the server-mirrored files known under a short name
// (config/virtual_files.h), edited by hand or refreshed from the server
// through the file manager.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "config/virtual_files.h"
#include "config_ui/config_page.h"

class QListWidget;
class QPushButton;

namespace qv {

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
