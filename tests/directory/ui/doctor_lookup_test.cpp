// The doctor search form against the tests' MLLP directory peer: the
// selection sent, the rows shown, "No matches", errors, accepting and
// cancelling.
#include "directory/ui/doctor_lookup.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "directory/directory_peer.h"
#include "framework/user_dialogs.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

// Drives the doctor search form by clicks and keys while a TDirectoryPeer answers its queries. The
// search text becomes a selection, the RDT rows of the reply become list items, and the accepted
// row is read back through GetDoctor or, by way of THL7DoctorLookup, as an XCN. An ERR in the
// reply goes to the user's error box instead, and the form must be ready for another search
// afterwards. The modal runs are steered from a timer, because Execute returns only once the form
// has closed.
const std::string kHead = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||VTR^Q01|{ID}|P|2.3.1\rMSA|AA|{ID}";
// The first field of a row is the provider number, read later as column 0. The second row ends
// after the given name, so rows with fewer columns are covered too.
const std::string kRows = kHead + "\rQAK|Q|OK\rRDF|7|ID^ST^8~FAMILY^ST^20\r"
                                  "RDT|0423451X|SMITH|JOHN|PAUL|DR|MBBS|JR\rRDT|0555551H|SMITH|AMY";

// The first space divides surname from first name. In " john" nothing stands before it, so only
// FIRSTNAME is given; further spaces add nothing.
TEST(DoctorLookup, TheSearchTextGivesOnlyTheNamesItHas) {
  struct {
    std::string text;
    std::vector<std::string> selection;
  } cases[] = {{"smith", {"SURNAME=smith"}},
               {" john", {"FIRSTNAME=john"}},
               {"smith john", {"SURNAME=smith", "FIRSTNAME=john"}},
               {"smith  john ", {"SURNAME=smith", "FIRSTNAME=john"}},
               {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(TfrmDoctorLKU::SelectionOf(c.text), c.selection) << "'" << c.text << "'";
}

// Types the search into the shown form's box, replacing what it held, and
// presses Execute.
::testing::AssertionResult Search(TfrmDoctorLKU& form, const QString& text) {
  // Each step returns its own failure, so a broken search reports the action that went wrong.
  if (auto r = test::Click(form.Edit1); !r) return r;
  // Selects the old text so that typing replaces it; the form is searched more than once without
  // being cleared.
  if (auto r = test::PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  if (auto r = test::TypeText(text); !r) return r;
  return test::Click(form.btnLookup);
}

TEST(DoctorLookup, RowsAreNamesAndProviderNumbersAndTheAcceptedOneIsTheDoctor) {
  TDirectoryPeer peer({{"PROVIDERS", kRows}});
  TfrmDoctorLKU form;
  EXPECT_EQ(form.windowTitle(), "Lookup Doctor");
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(Search(form, "smith"));
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("SURNAME"), std::string::npos);
  EXPECT_NE(requests[0].find("smith"), std::string::npos);
  // An empty first name must be left out altogether, not sent as an empty condition.
  EXPECT_EQ(requests[0].find("FIRSTNAME"), std::string::npos);
  ASSERT_EQ(form.lvDoctors->topLevelItemCount(), 2);
  EXPECT_EQ(FromQString(form.lvDoctors->topLevelItem(0)->text(0)), "SMITH, JOHN");
  EXPECT_EQ(FromQString(form.lvDoctors->topLevelItem(0)->text(1)), "0423451X");
  EXPECT_TRUE(form.btnOK->isEnabled());
  EXPECT_TRUE(form.btnOK->isDefault());
  // Rows are listed and OK is enabled, yet a doctor exists only after accepting.
  EXPECT_THROW(form.GetDoctor(), std::exception) << "none accepted yet";
  // Takes the second row, so a form that simply handed out the first would fail.
  ASSERT_TRUE(test::ChooseInList(form.lvDoctors, "SMITH, AMY"));
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.GetDoctor()->GetColumnValue(0), "0555551H");

  // No rows: "No matches", OK stays disabled; an ERR raises with its text.
  peer.SetRules({{"PROVIDERS", kHead + "\rQAK|Q|NF"}});
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(Search(form, "smith"));
  // The notice is itself a list item, hence a count of 1 for a reply without rows.
  ASSERT_EQ(form.lvDoctors->topLevelItemCount(), 1);
  EXPECT_EQ(FromQString(form.lvDoctors->topLevelItem(0)->text(0)), "No matches");
  // Choosing the notice must not enable OK, or there would be a doctor to accept with no row
  // behind it.
  ASSERT_TRUE(test::ChooseInList(form.lvDoctors, "No matches"));
  EXPECT_FALSE(form.btnOK->isEnabled());
  EXPECT_FALSE(form.btnOK->isDefault());
  EXPECT_FALSE(form.IsBusy());

  // The reply carries a valid row as well as the ERR, and the error is still reported.
  peer.SetRules({{"PROVIDERS", kHead + "\rQAK|Q|OK\rRDT|0423451X|SMITH|JOHN\rERR|^^^207&Provider table closed"}});
  QString error;
  // Arranged before the click, since the message box opens while the click is being handled.
  test::AnswerMessage(&error);
  ASSERT_TRUE(test::Click(form.btnLookup));
  EXPECT_EQ(error, "Provider table closed");
  EXPECT_FALSE(form.IsBusy());
  EXPECT_TRUE(form.btnLookup->isEnabled());
}

// After a search the list has the focus: the form's keys still reach the
// search box from there, and a click on a row accepts it.
TEST(DoctorLookup, KeysOnTheListGoToTheSearchBoxAndAClickAccepts) {
  TDirectoryPeer peer({{"PROVIDERS", kRows}});
  struct {
    // One key per case, pressed on the list after searching for smith: J is appended, in lower
    // case even with Shift; Backspace empties the box and the list; Return accepts the current
    // row.
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::string text;  // the search box afterwards
    int rows;
    int result;
  } cases[] = {
      {Qt::Key_J, Qt::NoModifier, "smithj", 2, -1},
      {Qt::Key_J, Qt::ShiftModifier, "smithj", 2, -1},
      {Qt::Key_Backspace, Qt::NoModifier, "", 0, -1},
      {Qt::Key_Return, Qt::NoModifier, "smith", 2, QDialog::Accepted},
  };
  for (const auto& c : cases) {
    TfrmDoctorLKU form;
    ASSERT_TRUE(test::ShowWindow(&form));
    ASSERT_TRUE(Search(form, "smith"));
    ASSERT_EQ(form.lvDoctors->topLevelItemCount(), 2);
    ASSERT_TRUE(test::HasFocus(form.lvDoctors)) << "the list has the focus after a search";
    // -1 is neither Accepted nor Rejected, so a result still at -1 shows that the key did not
    // close the form.
    form.setResult(-1);
    ASSERT_TRUE(test::PressKey(c.key, c.mods));
    EXPECT_EQ(FromQString(form.Edit1->text()), c.text) << c.key;
    EXPECT_EQ(form.lvDoctors->topLevelItemCount(), c.rows) << c.key;
    EXPECT_EQ(form.result(), c.result) << c.key;
  }

  TfrmDoctorLKU form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(Search(form, "smith"));
  form.setResult(-1);
  // A press makes the row current, the release reports the click.
  QTreeWidgetItem* second = form.lvDoctors->topLevelItem(1);
  // The item's rectangle is in the viewport's coordinates, so the click goes to the viewport and
  // not to the tree itself.
  ASSERT_TRUE(test::Click(form.lvDoctors->viewport(), form.lvDoctors->visualItemRect(second).center()));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.GetDoctor()->GetColumnValue(0), "0555551H");
}

// The Execute button and Enter show a reply's ERR in the error box and the
// form stays usable; nothing escapes into the event loop.
TEST(DoctorLookup, AnErrorOfTheButtonOrEnterGoesToTheErrorBox) {
  TDirectoryPeer peer({{"PROVIDERS", kHead + "\rQAK|Q|OK\rERR|^^^207&Provider table closed"}});
  const TUserDialogs saved = GetUserDialogs();
  std::vector<std::string> errors;
  // Changes only the error box; the other dialogs stay as they were.
  TUserDialogs dialogs = saved;
  dialogs.showError = [&](const std::string& text) { errors.push_back(text); };
  SetUserDialogs(dialogs);
  TfrmDoctorLKU form;
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(Search(form, "smith"));
  ASSERT_TRUE(test::Click(form.Edit1));
  EXPECT_TRUE(test::PressKey(Qt::Key_Return));
  // Put back before the checks, because the replacement refers to the local errors list.
  SetUserDialogs(saved);
  // One entry from the button and one from Enter: the first failure did not keep the second search
  // from running.
  EXPECT_EQ(errors, (std::vector<std::string>{"Provider table closed", "Provider table closed"}));
  EXPECT_FALSE(form.IsBusy());
  EXPECT_TRUE(form.btnLookup->isEnabled());
  EXPECT_EQ(peer.Requests().size(), 2u);
}

TEST(DoctorLookup, ExecuteGivesTheChosenDoctorAsAnXCNAndNothingAfterCancel) {
  TDirectoryPeer peer({{"PROVIDERS", kRows}});
  THL7DoctorLookup lookup;
  // A zero timer fires once Execute runs its event loop; by then the form is the active modal
  // window. Steps placed after Execute would come too late.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TfrmDoctorLKU*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::ShowWindow(form));
    ASSERT_TRUE(Search(*form, "smith john"));
    ASSERT_TRUE(test::ChooseInList(form->lvDoctors, "SMITH, JOHN"));
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  });
  ASSERT_TRUE(lookup.Execute());
  Ref<IHL7XCN> xcn = lookup.GetXCN();
  // The seven columns of the row fill the XCN in turn: number, family, given and middle name,
  // prefix, degree and suffix.
  EXPECT_EQ(xcn->GetIDNumber(), "0423451X");
  EXPECT_EQ(xcn->GetFamilyName(), "SMITH");
  EXPECT_EQ(xcn->GetGivenName(), "JOHN");
  EXPECT_EQ(xcn->GetMiddleName(), "PAUL");
  EXPECT_EQ(xcn->GetPrefix(), "DR");
  EXPECT_EQ(xcn->GetDegree(), "MBBS");
  EXPECT_EQ(xcn->GetSuffix(), "JR");

  // The same lookup object runs again, so a choice left over from the first run would show.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TfrmDoctorLKU*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::ShowWindow(form));
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  });
  EXPECT_FALSE(lookup.Execute());
  // After a cancel the XCN is empty; it does not keep the Smith accepted before.
  xcn = lookup.GetXCN();
  EXPECT_EQ(xcn->GetIDNumber(), "");
  EXPECT_EQ(xcn->GetFamilyName(), "");
  EXPECT_EQ(xcn->GetGivenName(), "");
}

}  // namespace
}  // namespace qv
