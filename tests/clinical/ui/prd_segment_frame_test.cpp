// The provider frame driven offscreen: roles read from and written to a PRD,
// and a frame without a valid provider writing nothing.
#include "clinical/ui/prd_segment_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <set>

#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_date_edit.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

Ref<IPRD> PRDWithRoles(const std::vector<std::string>& codes) {
  Ref<IPRD> prd = As<IPRD>(THL7ComboBase::NewSegment("PRD", nullptr));
  for (size_t i = 0; i < codes.size(); ++i) prd->GetRole(static_cast<int>(i))->SetIdentifier(codes[i]);
  Ref<IHL7XCN> xcn = As<IHL7XCN>(prd);
  xcn->SetIDNumber("0123456A");
  xcn->SetFamilyName("WHO");
  xcn->SetGivenName("JOHN");
  prd->SetEffective_Start_Date_of_Role("20200115");
  return prd;
}

std::vector<int> Checked(TfrPRDSegment& frame) {
  std::vector<int> items;
  for (int i = 0; i < frame.edRoles->count(); ++i)
    if (frame.edRoles->item(i)->checkState() == Qt::Checked) items.push_back(i);
  return items;
}

std::vector<std::string> Roles(const Ref<IPRD>& prd) {
  std::vector<std::string> roles;
  for (int r = 0; r < prd->GetRoleCount(); ++r) {
    Ref<IHL7CE> role = prd->GetRole(r);
    roles.push_back(role->GetIdentifier() + "^" + role->GetText() + "^" + role->GetNameOfCodingSystem());
  }
  return roles;
}

// The user ticks or unticks a role: a click on it, then Space.
::testing::AssertionResult ToggleRole(TfrPRDSegment& frame, int item) {
  QListWidget* roles = frame.edRoles;
  if (auto r = test::Click(roles->viewport(), roles->visualItemRect(roles->item(item)).center()); !r) return r;
  return test::PressKey(Qt::Key_Space);
}

TEST(PRDSegmentFrame, RolesReadAndWritten) {
  TfrPRDSegment frame;
  ASSERT_EQ(frame.edRoles->count(), 5);
  EXPECT_EQ(Checked(frame), std::vector<int>{});
  // Codes in any case; an unknown code is "Other".
  frame.LoadFromPRD(PRDWithRoles({"rp", "XX"}));
  EXPECT_EQ(Checked(frame), (std::vector<int>{0, 4}));
  EXPECT_EQ(frame.edXCN->GetXCN()->GetFamilyName(), "WHO");
  EXPECT_EQ(frame.edRoleStart->GetHL7Value(), "20200115");
  // Ticked and unticked by the user.
  ASSERT_TRUE(test::ShowWindow(&frame));
  ASSERT_TRUE(ToggleRole(frame, 4));
  ASSERT_TRUE(ToggleRole(frame, 2));
  EXPECT_EQ(Checked(frame), (std::vector<int>{0, 2}));
  // Written back in item order, whatever the source's order.
  TfrPRDSegment reversed;
  reversed.LoadFromPRD(PRDWithRoles({"CP", "RP"}));
  EXPECT_EQ(Roles(reversed.GetPRD()),
            (std::vector<std::string>{"RP^Referring Provider^HL70286", "CP^Consulting Provider^HL70286"}));

  // "Other" alone: one role with an empty identifier.
  TfrPRDSegment other;
  other.LoadFromPRD(PRDWithRoles({}));
  ASSERT_TRUE(test::ShowWindow(&other));
  ASSERT_TRUE(ToggleRole(other, 4));
  Ref<IPRD> written = other.GetPRD();
  EXPECT_EQ(Roles(written), std::vector<std::string>{"^Other^HL70286"});
  EXPECT_EQ(written->GetEffective_Start_Date_of_Role(), "20200115");
}

TEST(PRDSegmentFrame, AnInvalidProviderWritesNothing) {
  TfrPRDSegment frame;
  ASSERT_TRUE(test::ShowWindow(&frame));
  ASSERT_TRUE(ToggleRole(frame, 0));
  frame.edRoleStart->SetHL7Value("20200115");
  Ref<IPRD> written = frame.GetPRD();
  EXPECT_EQ(written->GetRoleCount(), 0);
  EXPECT_EQ(written->GetEffective_Start_Date_of_Role(), "");
  EXPECT_EQ(As<IHL7XCN>(written)->GetFamilyName(), "");
}

TEST(PRDSegmentFrame, TheProviderList) {
  TfrPRDList list;
  list.BasePath = "1.3";
  list.Tag = 7;
  list.resize(720, 300);
  ASSERT_TRUE(test::ShowWindow(&list));
  ASSERT_TRUE(test::Click(list.RzToolButton1));
  list.LoadPRD(PRDWithRoles({"PP"}));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.ebControlGrid1->GetPanel(0)->GetTag(), 7);
  EXPECT_EQ(Roles(list.GetPRD(1)), std::vector<std::string>{"PP^Primary Care Provider^HL70286"});
  // The added row has no provider yet and writes nothing.
  EXPECT_EQ(list.GetPRD(0)->GetRoleCount(), 0);
  EXPECT_FALSE(list.actDelete->isEnabled());
}

// The "..." button drops the provider field's menu down (it opened
// nothing, so a provider could be entered only by a right click in the
// field); an entry chosen there acts on the field.
TEST(PRDSegmentFrame, TheButtonDropsTheProviderMenuDown) {
  TfrPRDSegment frame;
  frame.LoadFromPRD(PRDWithRoles({"RP"}));
  ASSERT_TRUE(test::ShowWindow(&frame));
  QWidget* opened = nullptr;
  QStringList entries;
  test::RunWhenModal([&](QWidget* menu) {
    opened = menu;
    auto* shown = qobject_cast<QMenu*>(menu);
    ASSERT_NE(shown, nullptr);
    QAction* clear = nullptr;
    for (QAction* action : shown->actions()) {
      if (!action->isVisible()) continue;
      entries << action->text();
      if (action->text() == "&Clear") clear = action;
    }
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(test::Click(shown, shown->actionGeometry(clear).center()));
  });
  ASSERT_TRUE(test::Click(frame.XCNEditButton1));
  test::Settle();
  EXPECT_EQ(opened, frame.edXCN->PopupMenu());
  EXPECT_TRUE(entries.contains("Lookup &Providers")) << entries.join(", ").toStdString();
  EXPECT_TRUE(entries.contains("Add D&octor")) << entries.join(", ").toStdString();
  EXPECT_EQ(frame.edXCN->Text(), "");
  EXPECT_EQ(As<IHL7XCN>(frame.GetPRD())->GetIDNumber(), "") << "the cleared provider is written as none";
}

// The five roles show whole in two columns, no scroll bar; the user checks
// one by a click and Space, and it is written.
TEST(PRDSegmentFrame, EveryRoleShowsInTwoColumns) {
  TfrPRDSegment frame;
  frame.LoadFromPRD(PRDWithRoles({}));
  ASSERT_TRUE(test::ShowWindow(&frame));
  QListWidget* roles = frame.edRoles;
  std::set<int> columns;
  for (int i = 0; i < roles->count(); ++i) {
    const QRect item = roles->visualItemRect(roles->item(i));
    EXPECT_TRUE(roles->viewport()->rect().contains(item)) << roles->item(i)->text().toStdString() << " is cut off";
    columns.insert(item.left());
  }
  EXPECT_EQ(columns.size(), 2u);
  EXPECT_FALSE(roles->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(roles->verticalScrollBar()->isVisible());
  EXPECT_TRUE(test::CheckWindow(&frame));

  QListWidgetItem* other = roles->item(4);
  ASSERT_EQ(other->text(), "Other");
  ASSERT_TRUE(test::Click(roles->viewport(), roles->visualItemRect(other).center()));
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  EXPECT_EQ(Roles(frame.GetPRD()), std::vector<std::string>{"^Other^HL70286"});
}

}  // namespace
}  // namespace qv
