// "Snomed Lookup": where the local terminology database lives, whether the
// embedded codes are used, a test of the look-up and the import of SNOMED CT
// or AMT data files, which runs on the thread pool without the page waiting.
#pragma once

#include <functional>
#include <string>

#include "config_ui/config_page.h"
#include "framework/mcl_thread.h"

class QCheckBox;
class QLineEdit;

namespace qv {

class TebSnomedLiteSelectionCombo;

// One import of the data files of a folder into the local database. The
// manager refuses it while another build runs; the refusal, like any
// failure, goes to the pool's job handling.
class TebSnomedLiteBuilder : public TMclThreadHandler {
 public:
  explicit TebSnomedLiteBuilder(std::string folder) : folder_(std::move(folder)) {}
  void Execute(TMclThread* thread) override;
  // Called on the pool thread once the database is built.
  std::function<void()> OnBuilt;

 private:
  std::string folder_;
};

class TFSnomedLite : public TConfigPage {
 public:
  explicit TFSnomedLite(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The folder dialog; tests answer it. Empty is Cancel.
  std::function<std::string()> chooseFolder;

  QLineEdit* DataPath() const { return dataPath_; }
  QCheckBox* UseEmbedded() const { return useEmbedded_; }
  // Made when the page loads.
  TebSnomedLiteSelectionCombo* SelectionCombo() const { return combo_; }

  void BrowseFolder();
  void TestLookup();
  void AddDataFiles();
  void AddAMTDataFiles();

 protected:
  void Load() override;
  void Store() override;

 private:
  void Import(bool amt);
  QLineEdit* dataPath_;
  QCheckBox* useEmbedded_;
  TebSnomedLiteSelectionCombo* combo_ = nullptr;
};

}  // namespace qv
