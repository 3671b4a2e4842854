// The request lists of the lab-order forms read from the mirrored files,
// with the built-in clinical and radiology lists when those are empty.
#include "clinical/hl7_request_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/framework_config.h"
#include "config/identity_config.h"
#include "config/virtual_files.h"
#include "messaging/hl7_files.h"
#include "messaging/messaging_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The tests run THL7RequestData over mirrored request files and check which source each list ends
// up with. The fixture installs its own global file manager, and Mirror writes a file and
// registers it there, so files must be mirrored before Execute reads them. Every mirrored file
// that has rows starts with these two header lines.
const std::string kHeader = std::string(kAusPathCodesLine) + "\r\n" + kAusPathTitlesLine + "\r\n";

class RequestData : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    // The base SetUp has to run first because shared_ comes from it. The manager that was
    // installed before is kept for TearDown.
    previous_ = SetFileManager(MakeRef<THL7Files>(shared_));
  }
  void TearDown() override {
    // The global manager is put back before the base fixture is torn down, the reverse of SetUp.
    SetFileManager(previous_);
    MessagingTest::TearDown();
  }
  // A local copy listed under the name.
  void Mirror(const std::string& name, const std::string& text) {
    const std::string path = shared_->GetMainDirectory() + "mirror_" + name;
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // registered. Binary mode keeps the CR LF pairs as given.
    std::ofstream(path, std::ios::binary) << text;
    SetGlobalValue("VIRTUAL_FILES", name, path + "|");
    GetFileManager()->Reload();
  }
  Ref<IFileManager> previous_;
};

TEST_F(RequestData, AnEmptyNehtaFileFallsBackToAuspath) {
  // With this setting on, getting the AUSPATH list can only be the fallback.
  CreateFrameworkConfig(shared_)->GetOrderConfig()->SetUseNehtaPathRequest(true);
  Mirror("NEHTAPATH", "");
  Mirror("AUSPATH", kHeader + R"("FBE","FBE","Full blood count","","SNOMED-CT","","","","","","","")" + "\r\n");
  Ref<THL7RequestData> data = MakeRef<THL7RequestData>(shared_);
  data->Execute(nullptr);
  ASSERT_EQ(data->GetLaboratoryList().Count(), 1);
  Ref<IRequestItem> item;
  data->GetLaboratoryList().MakeRequestItem(0, item);
  // The row itself holds SNOMED-CT in its fifth column, yet the item reports AUSPATH: the system
  // follows the file the row came from.
  EXPECT_EQ(item->GetCodingSystem(), "AUSPATH");

  Mirror("NEHTAPATH", kHeader + R"("X","1234","Nehta test","","","","","","","","","")" + "\r\n");
  Ref<THL7RequestData> nehta = MakeRef<THL7RequestData>(shared_);
  nehta->Execute(nullptr);
  nehta->GetLaboratoryList().MakeRequestItem(0, item);
  // The code is the second column, 1234, not the X in the first.
  EXPECT_EQ(item->GetCode(), "1234");
  EXPECT_EQ(item->GetCodingSystem(), "SNOMED-CT");
  EXPECT_TRUE(nehta->GetLoaded());
}

TEST_F(RequestData, EmptyClinicalAndRadiologyFilesUseTheBuiltInListsAndRegisterThem) {
  Ref<THL7RequestData> data = MakeRef<THL7RequestData>(shared_);
  // Nothing is mirrored here. The laboratory list stays empty, while the other two are filled from
  // the built-in lists.
  data->Execute(nullptr);
  EXPECT_EQ(data->GetLaboratoryList().Count(), 0);
  EXPECT_GT(data->GetClinicalList().Count(), 0);
  EXPECT_GT(data->GetRadiologyList().Count(), 0);
  for (const char* name : {"CLINICAL", "RADIOLOGY"}) {
    const fs::path file = fs::path(shared_->GetMainDirectory()) / "FILES" / name;
    EXPECT_TRUE(fs::exists(file)) << name;
    const int i = GetFileManager()->IndexOf(name);
    ASSERT_GE(i, 0) << name;
    const TVirtualFile entry = GetFileManager()->GetItem(i);
    EXPECT_EQ(fs::path(entry.LocalPath), file);
    EXPECT_FALSE(entry.Digest.empty());
  }
  // Nothing lands outside the main directory.
  EXPECT_FALSE(fs::exists("c:\\junk"));
  // The most-used list starts with the stored rows and the standard header.
  EXPECT_EQ(data->GetMRUList().Columns().size(), 12u);
  // Comparing addresses shows that GetList returns the list itself and not a copy.
  EXPECT_EQ(&data->GetList(rtMRU), &data->GetMRUList());
}

}  // namespace
}  // namespace qv
