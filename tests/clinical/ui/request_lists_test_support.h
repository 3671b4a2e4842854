// The request lists of the lab-order tests: a laboratory table of the
// test's own registered as the mirrored file "AUSPATH" in a store of the
// test's own, queued calls to the GUI thread, and request data over them
// that loads only when a test asks.
#pragma once

#include <QCoreApplication>
#include <fstream>
#include <string>

#include "clinical/hl7_request_data.h"
#include "config/gui_thread.h"
#include "config/virtual_files.h"
#include "messaging/hl7_files.h"
#include "messaging/messaging_test_support.h"

namespace qv::test {

class RequestListsTest : public MessagingTest {
 protected:
  explicit RequestListsTest(std::string table) : table_(std::move(table)) {}
  void SetUp() override {
    MessagingTest::SetUp();
    previousFiles_ = SetFileManager(MakeRef<THL7Files>(shared_));
    TGuiThreadServices s;
    s.RunOnGuiThread = [](std::function<void()> call) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
    };
    previousGui_ = SetGuiThreadServices(s);
    const std::string path = shared_->GetMainDirectory() + "auspath.csv";
    std::ofstream(path, std::ios::binary) << table_;
    SetGlobalValue("VIRTUAL_FILES", "AUSPATH", path + "|");
    GetFileManager()->Reload();
    data_ = MakeRef<THL7RequestData>(shared_);
  }
  // Call after any loading started has ended.
  void TearDown() override {
    data_ = nullptr;
    SetGuiThreadServices(previousGui_);
    SetFileManager(previousFiles_);
    MessagingTest::TearDown();
  }

  Ref<THL7RequestData> data_;

 private:
  std::string table_;
  Ref<IFileManager> previousFiles_;
  TGuiThreadServices previousGui_;
};

}  // namespace qv::test
