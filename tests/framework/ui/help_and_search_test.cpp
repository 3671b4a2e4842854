// The help service and the file search, driven offscreen.
#include "framework/ui/help_and_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// The hooks and the fetcher are static and shared by the whole program. Clearing them in TearDown
// also covers a test that stops at a failed ASSERT, and the failure test relies on finding no
// fetcher installed.
class HelpService : public ::testing::Test {
 protected:
  void TearDown() override {
    TebHTMLHelp::ShowHook() = nullptr;
    TebHTMLHelp::MessageHook() = nullptr;
    SetHelpDocumentFetcher(nullptr);
  }
};

TEST_F(HelpService, ShowsTheFetchedPageWithItsWindowSettings) {
  SetHelpDocumentFetcher([](const std::string& address) {
    EXPECT_EQ(address, "help/index.html");
    // The height "h 3-00" is read by its digits alone and gives 300.
    return std::string("<caption>Index</caption><formheight>h 3-00</formheight><formwidth>420</formwidth>\r\n<p>Hi</p>");
  });
  QString title;
  QSize size;
  // Title and size are copied out inside the hook, while the dialog is known to exist.
  TebHTMLHelp::ShowHook() = [&](QDialog& d) {
    title = d.windowTitle();
    size = d.size();
  };
  TebHTMLHelp help;
  help.ShowHelp("help/index.html");
  EXPECT_EQ(title, "Index");
  EXPECT_EQ(size, QSize(420, 300));
}

TEST_F(HelpService, FailuresAreShownWithTheErrorsClass) {
  std::string told;
  TebHTMLHelp::MessageHook() = [&](const std::string& t) { told = t; };
  TebHTMLHelp help;
  help.ShowHelp("x");  // nothing installed to fetch with
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message open. The class name is shown without its namespace.
  EXPECT_EQ(told.rfind("Unable to display Help - Application Error:\nruntime_error:", 0), 0u) << told;
  std::string data = "old";
  help.LoadImage("x.png", data);
  EXPECT_EQ(told.rfind("Unable to Load Image - Application Error:\n", 0), 0u) << told;
}

// The help window as a user reads it: the check passes (the text is its one
// control), a click on a link opens that page in another window, Esc closes.
TEST_F(HelpService, ALinkOpensItsPageAndEscapeCloses) {
  std::vector<std::string> fetched;
  // Each page takes its own address as caption, so the titles seen by the hook tell which page was
  // opened. Every page also carries the same link.
  SetHelpDocumentFetcher([&](const std::string& address) {
    fetched.push_back(address);
    return std::string("<caption>") + address + "</caption>\r\n<p>See <a href='help/next.html'>next</a>.</p>";
  });
  std::vector<QString> shown;
  bool closedByEscape = false;
  TebHTMLHelp::ShowHook() = [&](QDialog& d) {
    shown.push_back(d.windowTitle());
    // The hook is entered a second time, for the linked page, while the first call is still inside
    // ClickLink. Without this return it would click the link there as well, and so on without end.
    if (shown.size() > 1) return;  // the linked page, on top
    d.resize(500, 300);
    ASSERT_TRUE(test::ShowWindow(&d));
    EXPECT_TRUE(test::CheckWindow(&d));
    ASSERT_TRUE(test::ClickLink(static_cast<THelpForm&>(d).Viewer(), "help/next.html"));
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
    // The outcome is read here because the dialog is at hand only within the hook.
    closedByEscape = !d.isVisible() && d.result() == QDialog::Rejected;
  };
  TebHTMLHelp help;
  help.ShowHelp("help/index.html");
  EXPECT_EQ(fetched, (std::vector<std::string>{"help/index.html", "help/next.html"}));
  EXPECT_EQ(shown, (std::vector<QString>{"help/index.html", "help/next.html"}));
  EXPECT_TRUE(closedByEscape);
}

// The search window shows the drive being searched; the user has only to
// watch it, and nothing in it is out of reach.
TEST(FileFinder, TheSearchWindowPassesTheWindowCheck) {
  // Drives() gives a reference to a function shared by all searches, so it is kept and put back
  // for the tests that follow.
  auto saved = TfrmSearch::Drives();
  // Neither directory exists, so the search ends without reading a real disk.
  TfrmSearch::Drives() = [] { return std::vector<std::string>{"/nonexistent-drive-a", "/nonexistent-drive-b"}; };
  TfrmSearch search;
  search.Filename = "x.txt";
  ASSERT_TRUE(test::ShowWindow(&search));
  search.Search();
  EXPECT_EQ(search.windowTitle(), "Searching for: x.txt");
  ASSERT_TRUE(test::ShowWindow(&search));
  EXPECT_TRUE(test::CheckWindow(&search));
  TfrmSearch::Drives() = saved;
}

TEST(HelpWindowSettings, TakesTheTextBetweenTheTags) {
  EXPECT_EQ(HelpWindowSetting("<caption>A b</caption>", "caption"), "A b");
  EXPECT_EQ(HelpWindowSetting("<p>no caption</p>", "caption"), "");
  // A tag that is opened but not closed counts as missing, and gives an empty text rather than the
  // rest of the page.
  EXPECT_EQ(HelpWindowSetting("<caption>open", "caption"), "");
}

TEST(FileFinder, FindsFilesInEveryDirectoryOfEveryDrive) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test programs that run side by side out of each other's
  // files.
  const fs::path root = fs::temp_directory_path() / ("qv_finder_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "a" / "b");
  fs::create_directories(root / "c");
  std::ofstream(root / "a" / "b" / "target.txt") << "x";
  std::ofstream(root / "c" / "target.txt") << "x";
  std::ofstream(root / "c" / "other.txt") << "x";
  // The link leads back to the root. A search that followed it would meet the same target files
  // again and the count of 2 would not hold.
  fs::create_directory_symlink(root, root / "c" / "loop");
  auto saved = TfrmSearch::Drives();
  // The second drive does not exist and has to be passed over without an error.
  TfrmSearch::Drives() = [&] { return std::vector<std::string>{root.string(), (root / "missing").string()}; };

  Tebfilefinder finder;
  // Execute refuses to run before a file name is set.
  EXPECT_THROW(finder.Execute(), std::runtime_error);
  finder.SetFilename("other.txt");
  EXPECT_TRUE(finder.Execute());
  // A single match is selected without asking the user.
  EXPECT_EQ(finder.GetSelectedFile(), (root / "c" / "other.txt").string());
  finder.SetFilename("target.txt");
  finder.SetAskUser(false);
  // With two matches and asking turned off, Execute still answers true but selects nothing. A
  // caller must therefore look at the selected file, or take one from GetFileMatches, and not rely
  // on the result alone.
  EXPECT_TRUE(finder.Execute()) << "several and nobody asked";
  EXPECT_EQ(finder.GetFileMatches().Count(), 2) << "the link loop is not followed";
  EXPECT_EQ(finder.GetSelectedFile(), "");
  finder.SetFilename("none.txt");
  EXPECT_FALSE(finder.Execute());
  EXPECT_FALSE(finder.GetFound());
  EXPECT_EQ(finder.GetDialogCaption(), "Select File you wish to use");

  TfrmSearch::Drives() = saved;
  fs::remove_all(root);
}

}  // namespace
}  // namespace qv
