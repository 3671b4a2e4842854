// One QApplication for every test of an executable that drives widgets:
// made before the first test, destroyed after the last. Include it from any
// test file; the environment registers once per executable.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace qv::testing {

class TQtTestApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qv_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const kQtTestApplication =
    ::testing::AddGlobalTestEnvironment(new TQtTestApplication);

}  // namespace qv::testing
