// The help window over the default server: its page and the page's image
// come through the HL7 client from a recording peer on 127.0.0.1.
#include <gtest/gtest.h>

#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include "framework/ui/help_and_search.h"
#include "messaging/messaging_test_support.h"
#include "qt_test_application.h"

namespace qv::test {
namespace {

// A red pixel.
const char* const kPng =
    "\\x89\\x50\\x4e\\x47\\x0d\\x0a\\x1a\\x0a\\x00\\x00\\x00\\x0d\\x49\\x48\\x44\\x52\\x00\\x00\\x00\\x01\\x00\\x00"
    "\\x00\\x01\\x08\\x02\\x00\\x00\\x00\\x90\\x77\\x53\\xde\\x00\\x00\\x00\\x0c\\x49\\x44\\x41\\x54\\x78\\x9c\\x63"
    "\\xf8\\xcf\\xc0\\x00\\x00\\x03\\x01\\x01\\x00\\xc9\\xfe\\x92\\xef\\x00\\x00\\x00\\x00\\x49\\x45\\x4e\\x44\\xae"
    "\\x42\\x60\\x82";

// Starts a peer with canned answers and makes it the default server before each test, so that
// ShowHelp fetches from it; the tests watch the outcome through the two static hooks.
class HelpFromTheServer : public MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    OnLan();
    peer_ = std::make_unique<TPeer>(PeerDir("help"));
    // The port is known only once the peer exists, and the name must match the SERVER value set
    // next.
    AddServer("LAB", "127.0.0.1", peer_->Port());
    SetGlobalValue("GENERAL", "SERVER", "LAB");
    // The double backslashes keep the escapes as text, so the image's zero bytes cannot end the C
    // string early.
    peer_->SetRules({"index.html|200|text/html|0|<caption>Help</caption>\\r\\n<p>Welcome to help</p><img src=\"logo.png\">",
                    std::string("logo.png|200|image/png|0|") + kPng, "missing|404|text/plain|0|no such page"});
  }
  void TearDown() override {
    // The hooks are static and hold lambdas that refer to a finished test's locals, so they are
    // cleared here.
    TebHTMLHelp::ShowHook() = nullptr;
    TebHTMLHelp::MessageHook() = nullptr;
    peer_.reset();
    MessagingTest::TearDown();
  }
  std::unique_ptr<TPeer> peer_;
};

TEST_F(HelpFromTheServer, TheWindowShowsThePageAndItsImage) {
  QString title, text;
  QImage image;
  // Copies out what the checks need while the form is at hand; the cast relies on the dialog being
  // a THelpForm.
  TebHTMLHelp::ShowHook() = [&](QDialog& d) {
    auto& form = static_cast<THelpForm&>(d);
    title = form.windowTitle();
    text = form.Viewer()->toPlainText();
    image = form.Viewer()->document()->resource(QTextDocument::ImageResource, QUrl("logo.png")).value<QImage>();
  };
  std::string told;
  TebHTMLHelp::MessageHook() = [&](const std::string& t) { told = t; };
  TebHTMLHelp help;
  help.ShowHelp("index.html");
  EXPECT_EQ(told, "");
  EXPECT_EQ(title, "Help");
  EXPECT_TRUE(text.contains("Welcome to help"));
  // Stops here on a null image, since the size and pixel checks need a loaded one.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1, 1));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
  // The page asks for bare names; the peer sees them under /hl7/.
  const auto paths = peer_->Paths();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/hl7/index.html"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/hl7/logo.png"), paths.end());
}

TEST_F(HelpFromTheServer, AMissingPageShowsTheServersError) {
  bool shown = false;
  TebHTMLHelp::ShowHook() = [&](QDialog&) { shown = true; };
  std::string told;
  TebHTMLHelp::MessageHook() = [&](const std::string& t) { told = t; };
  TebHTMLHelp().ShowHelp("missing.html");
  EXPECT_FALSE(shown);
  // With a start position of 0, rfind returns 0 only when the message begins with this text.
  EXPECT_EQ(told.rfind("Unable to display Help - Application Error:\n", 0), 0u) << told;
  EXPECT_NE(told.find("(404)"), std::string::npos) << told;
}

}  // namespace
}  // namespace qv::test
