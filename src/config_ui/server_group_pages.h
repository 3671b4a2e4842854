// The server-group pages: "Server Group Manager" lists the groups of the
// shared storage and chooses the current one (an application-specific
// choice in GENERAL/SERVER of the global storage, else the shared
// DEFAULTS/DEFAULT_GROUP); "Edit Server Group" edits one group's servers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/server_groups.h"
#include "config_ui/config_page.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace qv {

class TfraAllServerGroups : public TConfigPage {
 public:
  explicit TfraAllServerGroups(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The input box for a new name: true with the text.
  std::function<bool(const std::string& caption, const std::string& prompt, std::string& text)> inputBox;

  void New();
  void Edit();
  void Delete();
  // What choosing a group in the combo box does.
  void CurrentGroupChanged();
  void SpecificClicked();
  // The groups made by New since the page was last applied go again:
  // Cancel leaves the stored groups as Apply or the opening left them.
  void Cancel() override;
  // Apply and OK: the groups made so far stay, whether or not the page
  // itself changed.
  void Save() override;

  QListWidget* Groups() const { return groups_; }
  QComboBox* Current() const { return current_; }
  QCheckBox* Specific() const { return specific_; }
  QCheckBox* SelectAtLogon() const { return selectAtLogon_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* DeleteButton() const { return delete_; }

 protected:
  void Load() override;
  void Store() override;

 private:
  Ref<IFramework> Framework();
  void LogOff();
  void SelectGroup(const std::string& name);
  void UpdateButtons();
  // True when the group's dialog ended with OK.
  bool OpenGroup(THL7GroupSettings& group);
  void EraseGroup(const std::string& name);

  QListWidget* groups_;
  QComboBox* current_;
  QCheckBox* specific_;
  QCheckBox* selectAtLogon_;
  QPushButton* edit_;
  QPushButton* delete_;
  QPushButton* new_;
  std::vector<std::string> made_;
  bool loading_ = false;
};

class TFraServerGroup : public TConfigPage {
 public:
  explicit TFraServerGroup(QWidget* parent = nullptr);

  TObject* GetData() override { return group_; }
  // The group to edit (a THL7GroupSettings), or nothing.
  void SetData(TObject* data) override;

  // The choice of a server to add: its index, -1 for Cancel. Defaults to
  // the framework's selection list.
  std::function<int(const std::vector<std::string>& names, const std::string& caption)> selectFrom;

  void Add();
  void Remove();
  void MoveUp();
  void MoveDown();

  QListWidget* PracticeServers() const { return practice_; }
  QComboBox* Backup() const { return backup_; }
  QComboBox* Staff() const { return staff_; }
  QComboBox* MasterFiles() const { return master_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }

 protected:
  void Load() override;
  void Store() override;

 private:
  std::vector<std::string> Listed() const;
  std::vector<std::string> Candidates() const;
  void Exchange(int row, int other);
  void UpdateButtons();

  THL7GroupSettings* group_ = nullptr;
  std::vector<std::string> allServers_;
  QListWidget* practice_;
  QComboBox* backup_;
  QComboBox* staff_;
  QComboBox* master_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* up_;
  QPushButton* down_;
  bool loading_ = false;
};

}  // namespace qv
