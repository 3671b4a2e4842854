// The program's configuration pages: their registration with the page
// registry (in the program's order; pages join as they are built) and the
// "Archetypes Installed" page over the archetype library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archetype/archetype_library.h"
#include "config_ui/config_page.h"

class QListWidget;
class QLineEdit;
class QPushButton;

namespace qv {

struct TProgramConfigPage {
  const char* className;
  const char* caption;
};
// The pages built so far, in registration order.
const std::vector<TProgramConfigPage>& ProgramConfigPages();
// Registers them (rights 0, no data); an editor without captions gets the
// class names only.
void RegisterProgramConfigPages(IEditConfig& editor);

class TfraArchetypeInstaller : public TConfigPage {
 public:
  explicit TfraArchetypeInstaller(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The library the page shows; tests give their own.
  static std::function<Ref<IQvADLManager>()>& Library();
  // The file dialogs; tests answer them. An empty name is Cancel.
  std::function<std::string()> chooseOpenFile;
  std::function<std::string()> chooseSaveFile;

  QListWidget* ArchetypeIDs() const { return ids_; }
  QListWidget* Keywords() const { return keywords_; }
  QLineEdit* Purpose() const { return purpose_; }
  QLineEdit* Version() const { return version_; }
  QLineEdit* Revision() const { return revision_; }

  void Add();
  void Delete();
  void Refresh();
  // Picks archetypes in the repository's index and fetches them.
  void Find();
  void Export();
  void ShowDetails();

 protected:
  void Load() override;
  void Store() override {}

 private:
  void Fill(int select);
  Ref<IQvADLManager> manager_;
  QListWidget* ids_;
  QListWidget* keywords_;
  QLineEdit* purpose_;
  QLineEdit* version_;
  QLineEdit* revision_;
  QPushButton* delete_;
  QPushButton* refresh_;
  QPushButton* export_;
};

}  // namespace qv
