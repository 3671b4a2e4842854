// The one-line provider and name fields with their menus and button
// panels, bound to a model, offscreen; the look-ups are answered through
// their hooks.
#include "editing/ui/edit_xcn.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/person_lookup_hooks.h"
#include "person_test_support.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "type_over.h"

namespace qv {
namespace {

// Drives the provider and name fields as a user would: a test shows the widget, queues a menu
// choice or a dialog answer, sends the click or key, then compares the field's value, its line of
// text and the bound model. The choice is queued first because the call that opens the menu or
// dialog works through it before the next line runs. Look-ups end in hooks shared by the whole
// program, which the tests replace with lambdas over their own locals. The fixture takes the hooks
// out after each test, so none of them refers to variables that are gone.
class EditXCNTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetStaffLookupHook(nullptr);
    SetStaffAddHook(nullptr);
    SetDoctorLookupHook(nullptr);
    SetPatientLookupHook(nullptr);
    DataTypeDialogExecHook() = nullptr;
  }
};

TEST_F(EditXCNTest, TheOptionsAndTheRightDecideTheMenu) {
  TEditXCN edit;
  // The rights come from a function that can be swapped later, which lets one edit go through
  // several users.
  edit.UserRights = [] { return test::RightsWith({11}); };
  edit.XCNEditOptions = {xLookupSTF, xLookupXCN, xClear};
  // xClear is among the options, yet "&Clear" is missing while the field has no value; the same
  // options show it once SetXCN has given one.
  EXPECT_EQ(edit.VisibleEntries(), (QStringList{"Lookup &Providers", "E&xisting Doctors"}));
  edit.SetXCN(test::Doctor("2426621B", "CITIZEN", "JOHN"));
  EXPECT_EQ(edit.VisibleEntries(), (QStringList{"Lookup &Providers", "E&xisting Doctors", "&Clear"}));
  // "A&dd Provider" needs the right to edit staff records (11).
  edit.XCNEditOptions = {xAddSTF};
  EXPECT_EQ(edit.VisibleEntries(), (QStringList{"A&dd Provider"}));
  edit.UserRights = [] { return test::RightsWith({12}); };
  EXPECT_EQ(edit.VisibleEntries(), QStringList{});
  int adds = 0;
  // The comma expression counts the call and then returns false, so the hook reports no new staff
  // record.
  SetStaffAddHook([&](Ref<ISTF>&) { return ++adds, false; });
  // Called directly, not through the menu: hiding the entry is not enough, the method has to ask
  // for the right itself.
  edit.AddProvider();
  EXPECT_EQ(adds, 0) << "no staff editor without the right";
  // Without a rights function the user counts as having no rights.
  edit.UserRights = nullptr;
  EXPECT_EQ(edit.VisibleEntries(), QStringList{});
}

TEST_F(EditXCNTest, LoadingRaisesTheChangeOnceAndLookupsSetTheModel) {
  test::TFieldStoreModel model;
  model.fields["Ordering_Provider"] = test::Doctor("2426621B", "CITIZEN", "JOHN");
  // Looks the field up in the model at each call, because a write may put another object there and
  // a kept reference would show the old one.
  auto field = [&] { return As<IHL7XCN>(model.fields["Ordering_Provider"]); };
  TEditXCN edit;
  edit.SetHL7Model(&model);
  edit.SetHL7Segment(sOBR);
  edit.SetHL7Fieldname("Ordering_Provider");
  int changes = 0;
  // Set before Load so that the change raised by loading is counted. The count of 2 further down
  // then also shows that the cancelled look-up raised none.
  edit.OnXCNChanged = [&] { ++changes; };
  model.Load();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(edit.Modified());
  EXPECT_NE(edit.Text().find("CITIZEN"), std::string::npos) << edit.Text();
  // A cancelled look-up keeps the line and the model as they are.
  const std::string shown = edit.Text();
  ASSERT_TRUE(test::ShowWindow(&edit));
  // No staff hook has been set in this test so far; the look-up comes back without a provider.
  test::ChooseInMenu("Lookup &Providers");
  ASSERT_TRUE(test::OpenContextMenu(&edit));
  EXPECT_EQ(edit.Text(), shown);
  EXPECT_EQ(field()->GetFamilyName(), "CITIZEN");
  // A chosen staff record goes into the model at once.
  test::TPeople people;
  Ref<ISTF> staff = people.Staff("AB1234ABCDJ^^^AUSHICPR", "SMITH^ANNE");
  std::string asked;
  SetStaffLookupHook([&](const TStaffLookupRequest& r, std::vector<Ref<ISTF>>& chosen) {
    // Joins text and server into one string, so a single comparison covers both; an empty search
    // on the local server reads "|local".
    asked = r.SearchText + (r.UseCentralStaffServer ? "|central" : "|local");
    chosen = {staff};
    return true;
  });
  ASSERT_TRUE(test::Click(&edit));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  EXPECT_EQ(asked, "|local") << "a complete provider is not searched for by its text";
  EXPECT_EQ(edit.GetXCN()->GetFamilyName(), "SMITH");
  EXPECT_EQ(edit.toPlainText().count('\n'), 0) << "Enter breaks no line";
  EXPECT_EQ(field()->GetIDNumber() + "^" + field()->GetFamilyName(), "AB1234ABCDJ^SMITH");
  EXPECT_EQ(changes, 2);
  // By text on the central server (as the order form asks for an addressee).
  edit.LookupProviderByText("SMITH ANNE");
  // The hook from above is still in place and records the new request; only the request is checked
  // here.
  EXPECT_EQ(asked, "SMITH ANNE|central");
  // Clear empties value, line and field.
  test::ChooseInMenu("&Clear");
  ASSERT_TRUE(test::OpenContextMenu(&edit));
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(edit.GetXCN()->GetIDNumber(), "");
  // The joined string is empty only if both ID and family name are.
  EXPECT_EQ(field()->GetIDNumber() + field()->GetFamilyName(), "");
}

TEST_F(EditXCNTest, DoctorsAndTheDialogsSetTheValue) {
  TEditXCN edit;
  SetDoctorLookupHook([](Ref<IHL7XCN>& chosen) {
    chosen = test::Doctor("2426621B", "JONES", "AMY");
    return true;
  });
  ASSERT_TRUE(test::ShowWindow(&edit));
  test::ChooseInMenu("E&xisting Doctors");
  ASSERT_TRUE(test::OpenContextMenu(&edit));
  EXPECT_EQ(edit.GetXCN()->GetFamilyName(), "JONES");
  QString title;
  test::ChooseInMenu("&Edit", [&](QWidget* d) {
    title = d->windowTitle();
    // Runs while the editor is open and has to close it, or OpenContextMenu would not return.
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel")));
  });
  ASSERT_TRUE(test::OpenContextMenu(&edit));
  // The title is kept outside the callback: if no dialog had come up it would still be empty.
  EXPECT_FALSE(title.isEmpty()) << "the provider editor opened";
  EXPECT_EQ(edit.GetXCN()->GetFamilyName(), "JONES") << "cancelled edit";
}

// A staff cache that knows the practice's two doctors.
class TPracticeCache : public TebInterfacedObject, public ISTFCache {
 public:
  // Finds nobody, so the names offered can come from PracticeDoctors alone.
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return nullptr; }
  std::vector<std::string> PracticeDoctors() override { return {"2426621B^ONE^ANN", "2426620A^TWO^BEN"}; }
};

TEST_F(EditXCNTest, PracticeDoctorsArePickedFromTheStaffCachesList) {
  // TearDown does not reset the staff cache, so the test removes it itself once the menu has been
  // used.
  SetSTFCache(MakeRef<TPracticeCache>());
  TEditXCN edit;
  edit.XCNEditOptions = {xPractice};
  EXPECT_EQ(edit.VisibleEntries(), (QStringList{"Practice &Doctors"}));
  QStringList offered;
  ASSERT_TRUE(test::ShowWindow(&edit));
  test::ChooseInMenu("Practice &Doctors", [&](QWidget* d) {
    auto* pick = qobject_cast<QInputDialog*>(d);
    ASSERT_TRUE(pick);
    EXPECT_EQ(d->windowTitle().toStdString(), "Select Provider");
    offered = pick->comboBoxItems();
    // Takes the second doctor, TWO, so that a pick which merely kept the first entry would show.
    // value(1) gives an empty string when the list is too short, where an index would stop the
    // program.
    EXPECT_TRUE(test::ChooseInCombo(d->findChild<QComboBox*>(), offered.value(1)));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  ASSERT_TRUE(test::OpenContextMenu(&edit));
  SetSTFCache(nullptr);
  EXPECT_EQ(offered.size(), 2);
  EXPECT_EQ(edit.GetXCN()->GetFamilyName(), "TWO");
}

TEST_F(EditXCNTest, TheButtonPanelRunsTheLookupAndForgetsADeadField) {
  TXCNEditButton panel;
  EXPECT_EQ(panel.size(), QSize(45, 28));
  int sets = 0, lookups = 0;
  panel.OnXCNSet = [&] { ++sets; };
  // Returns false after counting, as a user who cancels would.
  SetStaffLookupHook([&](const TStaffLookupRequest&, std::vector<Ref<ISTF>>&) { return ++lookups, false; });
  ASSERT_TRUE(test::ShowWindow(&panel));
  {
    // The inner scope destroys the field while the panel lives on, which is what the checks after
    // it need.
    TEditXCN edit;
    panel.SetHL7XCNEdit(&edit);
    // The same menu object, not a copy, so the panel's menu follows the field's entries.
    EXPECT_EQ(panel.MenuButton()->DropDownMenu(), edit.PopupMenu());
    ASSERT_TRUE(test::Click(panel.SpeedButton()));
    EXPECT_EQ(lookups, 1);
    // The hook returned false, yet OnXCNSet has been called once: the callback does not mean that
    // a provider was chosen.
    EXPECT_EQ(sets, 1);
  }
  EXPECT_EQ(panel.HL7XCNEdit(), nullptr);
  EXPECT_EQ(panel.MenuButton()->DropDownMenu(), nullptr);
  // With no field left the click does nothing, and the count stays at 1.
  ASSERT_TRUE(test::Click(panel.SpeedButton()));
  EXPECT_EQ(lookups, 1);
}

TEST_F(EditXCNTest, TheNameFieldLoadsAnEmptyNameAndTakesAPatientsName) {
  test::TFieldStoreModel model;
  TEditXPN edit;
  edit.SetHL7Model(&model);
  edit.SetHL7Segment(sPID);
  edit.SetHL7Fieldname("Mothers_Maiden_Name");
  int changes = 0;
  edit.OnXPNChanged = [&] { ++changes; };
  // The model holds nothing for this field; loading the empty name still counts as one change.
  model.Load();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(edit.VisibleEntries(), (QStringList{"E&xisting Patients", "Add Name"}));
  test::TPeople people;
  // Two names parted by "~"; the checks below expect the first, BROWN^Kate, to be taken.
  Ref<IPID> pid = people.Patient("BROWN^Kate~OTHER^Name");
  SetPatientLookupHook([&](const std::string&, const std::string& mode, Ref<IPID>& chosen) {
    chosen = pid;
    // Accepts the patient only for a "Partial" search. With another mode the look-up would count
    // as cancelled and the name would stay empty.
    return mode == "Partial";
  });
  ASSERT_TRUE(test::ShowWindow(&edit));
  ASSERT_TRUE(test::Click(&edit));
  ASSERT_TRUE(test::PressKey(Qt::Key_F2));
  EXPECT_EQ(edit.GetXPN()->GetFamilyName(), "BROWN");
  EXPECT_EQ(As<IHL7XPN>(model.fields["Mothers_Maiden_Name"])->GetGivenName(), "Kate");
  EXPECT_EQ(edit.VisibleEntries(), (QStringList{"E&xisting Patients", "Add Name", "&Clear", "&Edit"}));
}

}  // namespace
}  // namespace qv
