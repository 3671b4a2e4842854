// The wizard framework, driven offscreen on pages of the test's own.
#include "config_ui/wizard.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "framework/registrar.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// Four small step pages are registered by class name, put into a wizard list and driven through
// the open container dialog by way of ExecHook. Each step writes its calls to one shared log,
// which also holds the switches that steer what a step does when it is left. The log and the hook
// both outlive a single test, so the fixture resets the one before and clears the other after.
// Tests click buttons, then compare the log, the history, the current index and the collected
// messages.
struct TWizardLog {
  std::vector<std::string> calls;
  std::string jumpFromA;  // the key A names when left
  bool abortLeave = false;
};
// One static log, because the registered factories take no arguments and a step could not be
// handed a log of its own.
TWizardLog& WLog() {
  static TWizardLog log;
  return log;
}

class TStep : public QWidget, public IWizardEditor {
 public:
  explicit TStep(std::string name) : name_(std::move(name)) { resize(300, 200); }
  void ShowHelp() override { WLog().calls.push_back(name_ + ".Help"); }
  void SetController(TWizardController* c) override { controller_ = c; }
  void Enter() override {
    WLog().calls.push_back(name_ + ".Enter");
    // Set on the first page too, yet the first test expects Previous disabled there: the
    // container's rule has to win over the page. SetController must have run before Enter.
    controller_->PreviousButton->setEnabled(true);
  }
  void Leave() override {
    WLog().calls.push_back(name_ + ".Leave");
    // The call is logged before the throw, so an aborted Leave still appears in the log.
    if (WLog().abortLeave) throw EAbort();
    // An empty key means the next page in order; "third" reaches the page added as "Third",
    // whatever the case of the letters.
    if (name_ == "A") controller_->NextPageKey = WLog().jumpFromA;
  }
  Ref<IFramework> GetEditedFramework() override { return {}; }
  TObject* GetServer() override { return nullptr; }
  void SetServer(TObject*) override {}
  void FocusFirstControl() override {}
  void SetEditedFramework(const Ref<IFramework>&) override {}

 private:
  std::string name_;
  TWizardController* controller_ = nullptr;
};

const bool kSteps = [] {
  // Registered during static initialisation, before a test can name a class. Capturing n by value
  // is enough, as it points at a string literal.
  for (const char* n : {"A", "B", "C", "D"}) RegisterWizardFrameClass(std::string("TStep") + n, [n] { return new TStep(n); });
  return true;
}();

class Wizard : public ::testing::Test {
 protected:
  void SetUp() override {
    WLog() = TWizardLog();
    wizard_ = MakeRef<TWizardItemList>();
    wizard_->AddPage("TStepA", "First");
    wizard_->AddPage("TStepB", "Second");
    wizard_->AddPage("TStepC", "Third");
    wizard_->AddPage("TStepD", "Fourth");
  }
  // The hook holds references to a test's locals and must not survive it.
  void TearDown() override { TWizardItemList::ExecHook() = nullptr; }
  // Runs the wizard; `drive` acts while it is open and returns the result.
  bool Run(const std::function<int(TfrmWizardContainer&)>& drive) {
    // Captures drive by reference, so the hook is good only while Run is on the stack; Execute
    // below runs within that time.
    TWizardItemList::ExecHook() = [&](TfrmWizardContainer& d) {
      d.message = [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
      EXPECT_TRUE(test::ShowWindow(&d));
      EXPECT_TRUE(test::CheckWindow(&d));
      return drive(d);
    };
    return wizard_->Execute("Server Setup", nullptr);
  }
  // A page has no frame until it is first visited, hence the null test. isVisibleTo asks about the
  // page relative to the dialog, whether or not the dialog itself is on screen.
  bool Visible(int page) { return wizard_->Pages()[page]->Frame() && wizard_->Pages()[page]->Frame()->isVisibleTo(wizard_->Dialog()); }
  Ref<TWizardItemList> wizard_;
  std::vector<std::string> messages_;
};

TEST_F(Wizard, NextFollowsTheKeyAndPreviousRetracesTheHistory) {
  WLog().jumpFromA = "third";
  Run([&](TfrmWizardContainer& d) {
    EXPECT_FALSE(d.PreviousButton()->isEnabled()) << "page 0 never offers Previous";
    EXPECT_FALSE(test::Click(d.PreviousButton()));  // nothing, and no message
    EXPECT_EQ(wizard_->CurrentIndex(), 0);
    EXPECT_TRUE(test::Click(d.NextButton()));
    EXPECT_EQ(wizard_->CurrentIndex(), 2);
    EXPECT_TRUE(Visible(2));
    EXPECT_FALSE(Visible(0));
    EXPECT_TRUE(test::Click(d.PreviousButton()));
    EXPECT_EQ(wizard_->CurrentIndex(), 0);
    // Going back drops page 2 from the history instead of adding page 0 again.
    EXPECT_EQ(wizard_->History(), std::vector<int>{0});
    EXPECT_EQ(wizard_->Pages()[1]->Frame(), nullptr) << "B was never visited";
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(messages_.empty());
  // Previous also leaves the page it comes from, and Enter runs at each showing: A has it twice.
  EXPECT_EQ(WLog().calls, (std::vector<std::string>{"A.Enter", "A.Leave", "C.Enter", "C.Leave", "A.Enter"}));
}

TEST_F(Wizard, ASilentAbortInLeaveKeepsThePage) {
  Run([&](TfrmWizardContainer& d) {
    WLog().abortLeave = true;
    // The click itself succeeds; only the page change is dropped, and without a message.
    EXPECT_TRUE(test::Click(d.NextButton()));
    EXPECT_EQ(wizard_->CurrentIndex(), 0);
    EXPECT_TRUE(Visible(0));
    EXPECT_EQ(wizard_->History(), std::vector<int>{0});
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Wizard, AMissingKeyIsReportedAndThePageShownAgain) {
  WLog().jumpFromA = "Nowhere";
  Run([&](TfrmWizardContainer& d) {
    EXPECT_TRUE(test::Click(d.NextButton()));
    EXPECT_EQ(wizard_->CurrentIndex(), 0);
    EXPECT_TRUE(Visible(0));
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(messages_, std::vector<std::string>{"Non Existant Page requested"});
}

TEST_F(Wizard, PastTheLastPageAndAnEmptyWizardShowTheNullPage) {
  Run([&](TfrmWizardContainer& d) {
    // Three clicks go from page 0 to page 3, the fourth runs past the end to index -1.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(test::Click(d.NextButton()));
    EXPECT_EQ(wizard_->CurrentIndex(), -1);
    EXPECT_FALSE(d.NextButton()->isEnabled());
    return int(QDialog::Accepted);
  });
  Ref<TWizardItemList> empty = MakeRef<TWizardItemList>();
  bool shown = false;
  TWizardItemList::ExecHook() = [&](TfrmWizardContainer& d) {
    EXPECT_TRUE(test::ShowWindow(&d));
    auto* label = d.findChild<QLabel*>("lblNoWizard");
    shown = label && label->text() == "No Wizard Available!";
    EXPECT_FALSE(d.NextButton()->isEnabled());
    EXPECT_FALSE(d.PreviousButton()->isEnabled());
    auto* page = dynamic_cast<TfraNullWizard*>(empty->NullPage().Frame());
    EXPECT_EQ(page->ExitButton()->text(), "E&xit");
    EXPECT_TRUE(test::Click(page->ExitButton()));
    return d.result();
  };
  EXPECT_FALSE(empty->Execute("Nothing", nullptr));
  EXPECT_TRUE(shown);
  // 5 is neither Accepted (1) nor Rejected (0), and Execute throws on it.
  TWizardItemList::ExecHook() = [](TfrmWizardContainer&) { return 5; };
  EXPECT_THROW(empty->Execute("Nothing", nullptr), std::runtime_error);
}

TEST(WizardService, TheRegistrarMakesAWizard) {
  Ref<IEditWizard> w = Supports<IEditWizard>(Registrar().GetRegisteredObject("IEditWizard", "ANY", false));
  ASSERT_TRUE(w);
  TWizardItemList::ExecHook() = [](TfrmWizardContainer&) { return int(QDialog::Rejected); };
  EXPECT_FALSE(w->Execute("Nothing", nullptr));
  // There is no fixture here to clear the hook.
  TWizardItemList::ExecHook() = nullptr;
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Help asks the page that shows; Cancel ends the wizard with no page told.
TEST_F(Wizard, HelpAsksTheShownPageAndCancelTellsNoPage) {
  const bool finished = Run([&](TfrmWizardContainer& d) {
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(&d, "Help")));
    EXPECT_TRUE(test::Click(d.NextButton()));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(&d, "Help")));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(&d, "Cancel")));
    EXPECT_FALSE(d.isVisible());
    return d.result();
  });
  EXPECT_FALSE(finished);
  // Cancel leaves no "B.Leave", so a page cannot count on Leave to tidy up.
  EXPECT_EQ(WLog().calls, (std::vector<std::string>{"A.Enter", "A.Help", "A.Leave", "B.Enter", "B.Help"}));
}

}  // namespace
}  // namespace qv
