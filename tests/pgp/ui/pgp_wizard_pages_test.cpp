// The server set-up wizard's key pages over the real PGP engine and the key
// rings of the main directory (the test program's folder).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "config/config_test_support.h"
#include "config_ui/key_pages.h"
#include "pgp/pgp_encryption_engine.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class PGPWizardPages : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = GetFramework()->GetMainDirectory();
    ASSERT_FALSE(folder_.empty());
    // The rings of an earlier run that stopped half-way go.
    TearDown();
    TPGPKeyRing ring(folder_);
    ring.Generate("Me <me@practice>", 1024, "mine");
    TPGPKeyRing lab(folder_ / "lab");
    lab.Generate("Lab Server <lab@x>", 1024, "lab");
    ring.Import(lab.Export("Lab Server"));
    fingerprint_ = ring.FindPublic("Lab Server")->Fingerprint();
    controller_.NextButton = &next_;
    controller_.PreviousButton = &previous_;
  }
  void TearDown() override {
    for (const char* f : {"pubring.pgp", "secring.pgp"}) fs::remove(folder_ / f);
    fs::remove_all(folder_ / "lab");
  }
  fs::path folder_;
  std::string fingerprint_;
  QPushButton next_, previous_;
  TWizardController controller_;
};

// Over the process framework and over another one (whose encryption manager
// knows only the null engine of its own): the pages find the PGP engine both
// times.
TEST_F(PGPWizardPages, SetupPageListsTheRingAndSignPageShowsTheFingerprint) {
  const fs::path otherDir = fs::temp_directory_path() / ("qv-pgp-pages-" + std::to_string(::getpid()));
  fs::create_directories(otherDir);
  const Ref<IFramework> frameworks[] = {Ref<IFramework>(), MakeRef<test::TTestFramework>(otherDir, "alice")};
  for (const Ref<IFramework>& edited : frameworks) {
    SCOPED_TRACE(edited ? "another framework" : "the process framework");
    TWizardServer server(TWizardServerKind::HTTP);
    server.SetEncryptionType(etPGP);
    TfraWizardPGPSetup setup;
    if (edited) setup.SetEditedFramework(edited);
    setup.SetController(&controller_);
    setup.SetServer(&server);
    setup.Enter();
    ASSERT_EQ(setup.PublicKey()->count(), 2);
    EXPECT_EQ(setup.PublicKey()->itemText(1), "Lab Server <lab@x>");
    EXPECT_EQ(setup.SigningKey()->currentText(), "Me <me@practice>");
    setup.Leave();

    server.SetKey("Lab Server <lab@x>");
    TfraWizardSignServerKey sign;
    if (edited) sign.SetEditedFramework(edited);
    sign.SetController(&controller_);
    sign.SetServer(&server);
    sign.Enter();
    std::string hex;
    char digits[3];
    for (char c : fingerprint_) {
      snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(c));
      hex += digits;
    }
    EXPECT_EQ(FromQString(sign.Fingerprint()->text()), hex);
    EXPECT_EQ(sign.KeySize()->text(), "1024");
  }
  fs::remove_all(otherDir);
}

}  // namespace
}  // namespace qv
