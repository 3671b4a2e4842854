// The directory's windows as a user finds them, on a 1600 by 1000 screen
// and on 1366 by 768 at scale 2: each lies within the screen, every control
// shows, and Tab meets them in reading order (the search box, then its
// Execute, then the search kind and the match count; the fields row by row;
// the buttons left to right).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "directory/ui/doctor_lookup.h"
#include "directory/ui/patient_lookup.h"
#include "directory/ui/pid_edit.h"
#include "directory/ui/staff_lookup.h"
#include "directory/ui/stf_edit.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_edits.h"
#include "framework/ui/screen_fit.h"
#include "qt_test_application.h"
#include "small_screen_run.h"
#include "user_actions.h"

namespace qv {
namespace {

TEST(DirectoryWindowsOnScreens, OnA1600By1000Screen) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(test::RunOnScreen("DirectoryWindowsOnScreen.*", 1600, 1000, 1), 0) << "see the run's output above";
}

TEST(DirectoryWindowsOnScreens, OnA1366By768ScreenAtScaleTwo) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(test::RunOnScreen("DirectoryWindowsOnScreen.*", 1366, 768, 2), 0) << "see the run's output above";
}

struct TWindow {
  const char* name;
  std::function<QWidget*()> make;
  // Where the focus stands and the controls Tab meets next from there.
  std::function<std::vector<QWidget*>(QWidget*)> walk;
};

TEST(DirectoryWindowsOnScreen, EachPassesTheWindowCheckAndTabFollowsReadingOrder) {
  if (!qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "runs on a screen of its own";
  KeepWindowsOnScreen(*qApp);  // as the program does
  const TWindow windows[] = {
      {"Staff look-up", [] { return new TFrmStaffLookup; },
       [](QWidget* w) {
         auto* f = static_cast<TFrmStaffLookup*>(w);
         return std::vector<QWidget*>{f->Edit1, f->sbELookup, f->cbxIdentifier, f->edMatches};
       }},
      {"Patient look-up", [] { return new TfrmPatLKU; },
       [](QWidget* w) {
         auto* f = static_cast<TfrmPatLKU*>(w);
         // Stop shows only while a search runs.
         return std::vector<QWidget*>{f->Edit1, f->btnLookup, f->btnAdvanced, f->cbxMatch, f->edMatches};
       }},
      {"Staff record", [] { return new TFrmSTFEdit; },
       [](QWidget* w) {
         auto* f = static_cast<TFrmSTFEdit*>(w);
         return std::vector<QWidget*>{f->edSex, f->edProviderNumber, f->edPracticename, f->edStreet};
       }},
      {"Staff record's buttons", [] { return new TFrmSTFEdit; },
       [](QWidget* w) {
         auto* f = static_cast<TFrmSTFEdit*>(w);
         // OK waits for a change.
         return std::vector<QWidget*>{f->cbActive, f->btnLoadDemographics, f->btnCancel};
       }},
      {"Patient record", [] { return new TFrmPIDEdit; },
       [](QWidget* w) {
         auto* f = static_cast<TFrmPIDEdit*>(w);
         return std::vector<QWidget*>{f->PostcodeEdit, f->HomePhoneAreaCodeDBEdit, f->HomePhoneDBEdit,
                                      f->WorkPhoneAreaCodeDBEdit, f->WorkPhoneDBEdit};
       }},
      {"Patient record's buttons", [] { return new TFrmPIDEdit; },
       [](QWidget* w) {
         auto* f = static_cast<TFrmPIDEdit*>(w);
         return std::vector<QWidget*>{f->DVAEdit, f->btnClean, f->btnApply, f->btnOK, f->btnCancel};
       }},
      {"Doctor look-up", [] { return new TfrmDoctorLKU; }, nullptr},
      {"Advanced patient search", [] { return new TfrmAdvancedPatientSearch; }, nullptr},
  };
  for (const TWindow& c : windows) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> w(c.make());
    ASSERT_TRUE(test::ShowWindow(w.get()));
    EXPECT_TRUE(test::CheckOnScreen(w.get()));
    EXPECT_TRUE(test::CheckWindow(w.get()));
    if (c.walk) {
      const std::vector<QWidget*> order = c.walk(w.get());
      ASSERT_TRUE(test::FocusByTab(order.front()));
      for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_TRUE(test::Tab());
        EXPECT_TRUE(test::HasFocus(order[i])) << "Tab after " << test::Describe(order[i - 1]) << " reaches "
                                              << test::Describe(QApplication::focusWidget()) << ", not "
                                              << test::Describe(order[i]);
      }
    }
    if (auto* d = qobject_cast<QDialog*>(w.get())) d->reject();
    test::Settle();
  }
}

}  // namespace
}  // namespace qv
