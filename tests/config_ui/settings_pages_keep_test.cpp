// Every settings page of this library, opened as the program opens it and
// closed by the user with Cancel, or with OK after no change: the stored
// settings stay as they were, byte for byte.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "config/config_test_support.h"
#include "config_ui/config_editor.h"
#include "config_ui/server_group_pages.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SettingsPages : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    fw_ = MakeRef<test::TSharedTestFramework>(dir_, "alice");
    // Settings of every kind the pages show, written before they open.
    Ref<IebSharedStorage> shared = fw_->GetSharedStorage();
    shared->WriteInteger("SERVER_GROUPS\\NORTH", "ACTIVE", 1);
    shared->WriteString("SERVER_GROUPS\\NORTH", "ORU", "LAB,GP");
    shared->WriteString("SERVERS\\LAB", "PORT", "80");
    shared->WriteString("DEFAULTS", "DEFAULT_GROUP", "NORTH");
    shared->UpdateFile();
    Ref<IebGlobalStorage> global = fw_->GetGlobalStorage();
    global->WriteString("GENERAL", "SERVER", "NORTH");
    global->WriteString("ARCHETYPE_SETUP", "DEFAULT_LANGUAGE", "de");
    global->UpdateFile();
  }
  void TearDown() override {
    form_.reset();
    registry_ = nullptr;
    fw_ = nullptr;
    ConfigTest::TearDown();
  }
  // Every file below the test's folder with what it holds.
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
  }
  TSingleConfigEditForm* Open(const std::string& page) {
    form_.reset();
    registry_ = MakeRef<TConfigItemList>(fw_);
    registry_->RegisterPage(page, page, 0, nullptr);
    form_ = std::make_unique<TSingleConfigEditForm>(*registry_, *registry_->Items()[0]);
    form_->Populate();
    return form_.get();
  }

  Ref<test::TSharedTestFramework> fw_;
  Ref<TConfigItemList> registry_;
  std::unique_ptr<TSingleConfigEditForm> form_;
};

TEST_F(SettingsPages, CancelAndAnUnchangedOKKeepWhatIsStored) {
  const std::map<std::string, std::string> before = Stored();
  ASSERT_FALSE(before.empty());
  for (const char* page : {"TfArchetypeFormat", "TFSnomedLite", "TfraVirtualFileManager", "TCOMSrv_Config",
                           "TFraReportCode", "TMainHDSetup", "TfraAllServerGroups"}) {
    SCOPED_TRACE(page);
    for (const char* button : {"Cancel", "OK"}) {
      TSingleConfigEditForm* form = Open(page);
      ASSERT_TRUE(form->Current() && form->Current()->Frame()) << "the page opens";
      ASSERT_TRUE(test::ShowWindow(form));
      EXPECT_TRUE(test::Click(std::string(button) == "OK" ? form->Controller().OKButton : form->Controller().CancelButton));
      EXPECT_FALSE(form->isVisible()) << button;
      EXPECT_TRUE(Stored() == before) << button << " changed the stored settings";
    }
  }
}

}  // namespace
}  // namespace qv
