// The PDF documents' temporary files under the main directory's "TEMP", and
// the choice of the viewer that shows them.
#include "report/pdf_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "config/config_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class TRecordingViewer : public TebInterfacedObject, public IPDFViewer {
 public:
  TRecordingViewer(std::string name, std::vector<std::string>& shown, bool available = true)
      : name_(std::move(name)), shown_(shown), available_(available) {}
  void ShowFile(void* Panel, const std::string& FilePath) override {
    shown_.push_back(name_ + ":" + FilePath + (Panel ? "" : ":nopanel"));
  }
  bool IsAvailable() override { return available_; }

 private:
  std::string name_;
  std::vector<std::string>& shown_;
  bool available_;
};

class PDFManagerTest : public test::ConfigTest {
 protected:
  Ref<TPDFViewManager> Manager() { return MakeRef<TPDFViewManager>(dir_.string() + "/", config_->GetHTMLConfig()); }
  fs::path Temp() { return dir_ / "TEMP"; }
};

TEST_F(PDFManagerTest, ANameIsWrittenOnceOwnerOnlyAndItsPathGivenEveryTime) {
  auto m = Manager();
  EXPECT_TRUE(fs::is_directory(Temp()));
  std::string first, second, other;
  m->SaveText("a.pdf", "X", first);
  m->SaveText("a.pdf", "Y", second);
  EXPECT_EQ(first, (Temp() / "a.pdf").string());
  EXPECT_EQ(second, first);
  EXPECT_EQ(Read(first), "X");
  m->SaveText("A.PDF", "Z", other);  // names without regard to case
  EXPECT_EQ(other, first);
  struct stat st {};
  ASSERT_EQ(stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TMemoryStream stream;
  stream.Bytes = std::string("%PDF-1.4\0binary", 15);
  stream.Position = 5;  // the whole content, wherever the position is
  m->SaveStream("b.pdf", stream, other);
  EXPECT_EQ(Read(other), stream.Bytes);
  EXPECT_EQ(m->WrittenFiles(), (std::vector<std::string>{"a.pdf", "b.pdf"}));

  m->DeleteTempFile("b.pdf");
  EXPECT_FALSE(fs::exists(other));
  EXPECT_NO_THROW(m->DeleteTempFile("b.pdf"));
  EXPECT_EQ(m->WrittenFiles().size(), 2u);
}

TEST_F(PDFManagerTest, NamesThatReachOutsideTheFolderAreRefused) {
  auto m = Manager();
  for (const std::string& name : {std::string("../x.pdf"), std::string("sub/x.pdf"), std::string("a\\b.pdf"),
                                  std::string(".."), std::string(), std::string("x\0.pdf", 6)}) {
    std::string path = "unchanged";
    EXPECT_THROW(m->SaveText(name, "X", path), std::invalid_argument) << name;
    EXPECT_THROW(m->DeleteTempFile(name), std::invalid_argument) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
  EXPECT_TRUE(m->WrittenFiles().empty());
}

TEST_F(PDFManagerTest, TheEndDeletesItsOwnFilesAndLeavesForeignOnes) {
  fs::create_directories(Temp());
  Write(Temp() / "foreign.pdf", "theirs");
  {
    auto m = Manager();
    std::string a, b;
    m->SaveText("mine.pdf", "X", a);
    m->SaveText("gone.pdf", "Y", b);
    fs::remove(b);  // already gone: no error at the end
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Temp())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"foreign.pdf"});
}

TEST_F(PDFManagerTest, WhatACrashedProcessLeftIsRemovedAtTheNextStart) {
  fs::create_directories(Temp());
  // A list no process holds: its owner has ended without tidying up.
  Write(Temp() / "left.pdf", "old");
  Write(Temp() / "foreign.pdf", "theirs");
  Write(Temp() / ".pdf-written-99999-1.list", "left.pdf\n../escape.pdf\nnot-there.pdf\n");
  Write(dir_ / "escape.pdf", "outside");
  auto live = Manager();
  std::string kept;
  live->SaveText("live.pdf", "X", kept);
  EXPECT_FALSE(fs::exists(Temp() / "left.pdf"));
  EXPECT_FALSE(fs::exists(Temp() / ".pdf-written-99999-1.list"));
  EXPECT_TRUE(fs::exists(Temp() / "foreign.pdf"));
  EXPECT_TRUE(fs::exists(dir_ / "escape.pdf"));
  // A list held by a live manager is left alone, with its files.
  auto second = Manager();
  EXPECT_TRUE(fs::exists(kept));

  // A process that ends without its manager's end leaves its list behind.
  const pid_t child = fork();
  if (child == 0) {
    auto* crashing = new TPDFViewManager(dir_.string() + "/", config_->GetHTMLConfig());
    std::string path;
    crashing->SaveText("crashed.pdf", "X", path);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(fs::exists(Temp() / "crashed.pdf"));
  auto third = Manager();
  EXPECT_FALSE(fs::exists(Temp() / "crashed.pdf"));
  EXPECT_TRUE(fs::exists(kept));
}

TEST_F(PDFManagerTest, TheConfiguredViewerShowsElseTheFirst) {
  std::vector<std::string> shown;
  int panel = 0;
  {
    auto m = Manager();
    m->ShowPDF(&panel, "none.pdf");  // no viewer: nothing happens
    m->RegisterViewer("wptools", MakeRef<TRecordingViewer>("W", shown));
    m->RegisterViewer("OTHER", MakeRef<TRecordingViewer>("O", shown));
    m->RegisterViewer("BROKEN", MakeRef<TRecordingViewer>("B", shown, false));  // unavailable: ignored
    m->ShowPDF(&panel, "1.pdf");
    SetGlobal("PDFVIEWER", "IMPLEMENTER", "other");
    m->ShowPDF(&panel, "2.pdf");
    SetGlobal("PDFVIEWER", "IMPLEMENTER", "broken");
    m->ShowPDF(&panel, "3.pdf");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"W:1.pdf", "O:2.pdf", "W:3.pdf"}));
  shown.clear();
  auto m = Manager();
  m->RegisterViewer("OTHER", MakeRef<TRecordingViewer>("O", shown));
  SetGlobal("PDFVIEWER", "IMPLEMENTER", "WPTOOLS");
  m->ShowPDF(&panel, "4.pdf");
  EXPECT_EQ(shown, std::vector<std::string>{"O:4.pdf"});
}

}  // namespace
}  // namespace qv
