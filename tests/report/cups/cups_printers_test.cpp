// Printers as CUPS lists them: a private cupsd on 127.0.0.1 with one
// file-backed queue, reached through CUPS_SERVER. An executable of its own,
// so that CUPS is first asked after CUPS_SERVER is set.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "../../qt_test_application.h"
#include "../../util/python_peer.h"
#include "config/config_test_support.h"
#include "report/ui/printer_manager.h"
#include "report/ui/printer_settings.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// The scheduler for the whole executable, started before the first test.
class TCupsScheduler : public ::testing::Environment {
 public:
  void SetUp() override {
    try {
      peer_ = std::make_unique<TPythonPeer>(std::vector<std::string>{QV_CUPS_PEER});
    } catch (const std::exception&) {
      // A peer that cannot start leaves peer_ null, which makes the tests skip instead of fail.
      return;
    }
    // The peer's first line holds the port and the log directory, split at white space.
    std::istringstream line(peer_->FirstLine());
    int port = 0;
    line >> port >> logs_;
    // The last argument replaces a value that is already set in the environment.
    setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
  }
  void TearDown() override { peer_.reset(); }
  static bool Ready() { return peer_ != nullptr; }
  static std::string PageLog() {
    // A log that does not exist yet reads as empty text, so callers can poll for it.
    std::ifstream in(logs_ + "/page_log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  // Static, because the fixtures ask through the class and have no pointer to the environment
  // object.
  static inline std::unique_ptr<TPythonPeer> peer_;
  static inline std::string logs_;
};
::testing::Environment* const kCupsScheduler = ::testing::AddGlobalTestEnvironment(new TCupsScheduler);

class CupsPrinters : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running.
    if (!TCupsScheduler::Ready()) GTEST_SKIP() << "cupsd does not start here";
  }
};

TEST_F(CupsPrinters, TheQueueCupsListsIsThePrintersAndOthersAreUnknown) {
  TPrinterObject printers;
  const std::vector<std::string> names = printers.Printers();
  EXPECT_NE(std::find(names.begin(), names.end(), "QvTest"), names.end());
  EXPECT_GE(printers.IndexOf("qvtest"), 0) << "names are compared without regard to case";
  EXPECT_EQ(printers.IndexOf("Nowhere"), -1);
  // A job for the queue reaches the scheduler.
  {
    // The inner block ends the job: the painter is destroyed first, then the printer it draws on,
    // before the log is searched.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName("QvTest");
    ASSERT_TRUE(printer.isValid());
    QPainter painter(&printer);
    painter.drawText(100, 100, "Quorvane");
  }
  bool logged = false;
  // The scheduler writes its log in its own time, so this polls up to 100 times with 50 ms
  // between, about five seconds.
  for (int i = 0; i < 100 && !logged; ++i) {
    logged = TCupsScheduler::PageLog().find("QvTest") != std::string::npos;
    if (!logged) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(logged) << "the job is in the scheduler's page log";
}

// Named setups choose among the printers CUPS lists.
class CupsPrintSetups : public test::ConfigTest {
 protected:
  void SetUp() override {
    if (!TCupsScheduler::Ready()) GTEST_SKIP() << "cupsd does not start here";
    ConfigTest::SetUp();
  }
};

TEST_F(CupsPrintSetups, ASetupOfAPrinterCupsDoesNotListFails) {
  // Each setup needs two entries: its name in the list of setups and the printer name under its
  // own settings key.
  SetGlobal("PRINTER_SETUPS", "Ward", "QvTest");
  SetGlobal("PRINTER_SETTINGS/Ward", "PrinterName", "QvTest");
  SetGlobal("PRINTER_SETUPS", "Gone", "Nowhere");
  SetGlobal("PRINTER_SETTINGS/Gone", "PrinterName", "Nowhere");
  TPrinterObject printers;
  Ref<TPrinterManager> manager = MakeRef<TPrinterManager>(framework_, &printers);
  // The setup is stored as "Ward"; names are matched without regard to case.
  EXPECT_NO_THROW(manager->SelectPrintSetup("ward"));
  EXPECT_EQ(printers.CurrentName(), "QvTest");
  try {
    manager->SelectPrintSetup("gone");
    FAIL() << "no such printer";
  } catch (const EDelphiError& e) {
    // The message repeats the name as the caller wrote it, not the stored "Gone".
    EXPECT_STREQ(e.what(), "Printer setup Failed- \"gone\"");
    EXPECT_EQ(e.DelphiClassName, "EQvPrinterSetupFailed");
  }
}

}  // namespace
}  // namespace qv
