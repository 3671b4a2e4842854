// The value editor frames offscreen: the coding schemes a coded value's
// system selects, the scheme menu, change events only for what the user
// types, and the location's facility from the registrar.
#include "terminology/ui/value_edit_frames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "editing/ui/hd_editor.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// Clicks into the edit and types at the end of its text.
void TypeAtEnd(QLineEdit* Edit, const QString& Text) {
  // The click gives the edit the focus but leaves the caret where it landed. End moves it behind
  // the last character, so the typed text is appended and not inserted in the middle.
  EXPECT_TRUE(test::Click(Edit));
  EXPECT_TRUE(test::PressKey(Qt::Key_End));
  EXPECT_TRUE(test::TypeText(Text));
}

// Names are matched without regard to case: "snomed-ct" selects cvsSnoMed and is shown as
// "SNOMED-CT". A lookup scheme locks the scheme edit, because its name is fixed.
TEST(CVEditFrame, TheCodingSystemChoosesTheScheme) {
  TfraCVEdit f;
  ASSERT_TRUE(test::ShowWindow(&f));
  f.ResetEditor(true);
  f.SetNameOfCodingSystem("snomed-ct");
  EXPECT_EQ(f.CurrentScheme(), cvsSnoMed);
  EXPECT_TRUE(f.rbLookup()->isChecked());
  EXPECT_FALSE(f.edtScheme()->isEnabled());
  EXPECT_EQ(FromQString(f.edtScheme()->text()), "SNOMED-CT");
  EXPECT_EQ(FromQString(f.btnSchemeLookup()->text()), "SNOMED...");

  // A name that matches no known scheme is kept as the text of the Other scheme, and the scheme
  // edit opens for typing.
  f.SetNameOfCodingSystem("XYZ");
  EXPECT_EQ(f.CurrentScheme(), cvsOther);
  EXPECT_TRUE(f.rbOther()->isChecked());
  EXPECT_TRUE(f.edtScheme()->isEnabled());
  // Local answers "L" whatever the edit held before, yet "XYZ" is remembered and comes back with
  // the Other radio.
  EXPECT_TRUE(test::Click(f.rbLocal()));
  EXPECT_EQ(f.CurrentScheme(), cvsLocal);
  EXPECT_EQ(f.NameOfCodingSystem(), "L");
  EXPECT_TRUE(test::Click(f.rbOther()));
  EXPECT_EQ(f.NameOfCodingSystem(), "XYZ");
  EXPECT_TRUE(test::Click(f.rbLookup()));
  EXPECT_EQ(f.CurrentScheme(), cvsSnoMed);  // the last lookup scheme

  f.SetNameOfCodingSystem("ln");
  EXPECT_EQ(f.CurrentScheme(), cvsLOINC);
  f.SetNameOfCodingSystem("");
  EXPECT_EQ(f.CurrentScheme(), cvsLOINC);
}

TEST(CVEditFrame, TheMenuOffersTheLookupSchemesGiven) {
  TfraCVEdit f;
  ASSERT_TRUE(test::ShowWindow(&f));
  f.ResetEditor(true);
  TebCVSchemes schemes;
  for (TebCVScheme s : {cvsLocal, cvsOther, cvsLOINC, cvsICD10}) schemes.set(s);
  f.SetSchemes(schemes);
  std::vector<std::string> items;
  // The callback has to be in place before btnScheme is clicked. It runs while the menu is open,
  // and items is already filled when that click returns.
  test::RunWhenModal([&](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) items.push_back(FromQString(a->text()));
    EXPECT_TRUE(test::Click(menu, menu->actionGeometry(menu->actions()[0]).center()));
  });
  // The menu button shows with the lookup schemes.
  EXPECT_TRUE(test::Click(f.rbLookup()));
  EXPECT_TRUE(test::Click(f.findChild<QToolButton*>("btnScheme")));
  // Four schemes were given but two are listed: Local and Other have radios of their own and stay
  // out of the menu.
  EXPECT_EQ(items, (std::vector<std::string>{"LOINC", "ICD10"}));
  EXPECT_EQ(f.CurrentScheme(), cvsLOINC);
  EXPECT_EQ(FromQString(f.btnSchemeLookup()->text()), "LOINC...");
  // The radios left to right, 10 pixels apart.
  EXPECT_EQ(f.rbLookup()->x(), f.rbLocal()->x() + f.rbLocal()->width() + 10);
  EXPECT_EQ(f.rbOther()->x(), f.rbLookup()->x() + f.rbLookup()->width() + 10);

  // With Other alone, the two hidden radios must take no room, so rbOther moves to the left edge.
  TebCVSchemes none;
  none.set(cvsOther);
  f.SetSchemes(none);
  EXPECT_TRUE(f.rbLookup()->isHidden());
  EXPECT_TRUE(f.rbLocal()->isHidden());
  EXPECT_EQ(f.rbOther()->x(), 0);
}

// OnChange is set before anything is shown, so a notification fired by ResetEditor or
// ShowCodedValue would be counted too.
TEST(CVEditFrame, OnlyWhatTheUserTypesFiresOnChange) {
  TfraCVEdit f;
  int changes = 0;
  f.OnChange = [&] { ++changes; };
  f.ResetEditor(true);
  Ref<TDefaultCE> ce = MakeRef<TDefaultCE>();
  ce->SetIdentifier("ECG");
  ce->SetText("Electrocardiogram");
  ce->SetNameOfCodingSystem("L");
  ce->SetAlternateIdentifier("29303009");
  ce->SetAlternateText("ECG");
  ce->SetNameOfAlternateCodingSystem("SNOMED-CT");
  // The flag chooses which half of the coded value is shown: true gives the alternate triplet
  // (29303009, SNOMED-CT), false the primary one (ECG, L).
  f.ShowCodedValue(ce, true);
  EXPECT_EQ(f.Identifier(), "29303009");
  EXPECT_EQ(f.CurrentScheme(), cvsSnoMed);
  f.ShowCodedValue(ce, false);
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(test::ShowWindow(&f));
  // One typed character keeps the expected count at exactly one.
  TypeAtEnd(f.edtIdentifier(), "2");
  EXPECT_EQ(changes, 1);
  Ref<TDefaultCE> written = MakeRef<TDefaultCE>();
  // The flag works the same way when writing. The primary half was on display, but true sends it
  // to the alternate fields, so "ECG2" and "L" arrive there and the primary identifier of the new
  // object is left alone.
  f.WriteCodedValue(written, true);
  EXPECT_EQ(written->GetAlternateIdentifier(), "ECG2");
  EXPECT_EQ(written->GetNameOfAlternateCodingSystem(), "L");
  EXPECT_EQ(written->GetIdentifier(), "");
  // A scheme the user picks changes the value; the one already current does not.
  EXPECT_TRUE(test::Click(f.rbLookup()));
  // Going from Local to the lookup scheme is the second change. Clicking the radio that is already
  // checked selects the same scheme and must not count.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(test::Click(f.rbLookup()));
  EXPECT_EQ(changes, 2);
  // Disabling also empties the frame. That is done by code and not by the user, so the count stays
  // at two.
  f.ResetEditor(false);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(f.isEnabled());
  EXPECT_TRUE(f.Identifier().empty());
}

// The location shown has no facility. The frame fills in the registrar's assigning facility for
// display and later writes it out with the rest.
TEST(PLEditFrame, ALocationWithoutFacilityGetsTheRegistrars) {
  TfraPLEdit f;
  int changes = 0;
  f.OnChange = [&] { ++changes; };
  Ref<TDefaultPL> pl = MakeRef<TDefaultPL>();
  pl->SetPointOfCare("WARD 3");
  pl->SetRoom("12");
  pl->SetLocationStatus("A");
  f.ShowLocation(pl);
  EXPECT_EQ(changes, 0);
  Ref<IHL7HD> mine = GetHL7Registrar()->AssigningFacility();
  // An empty facility name would let the comparisons below pass without showing that anything was
  // filled in.
  ASSERT_FALSE(mine->GetNameSpaceID().empty());
  EXPECT_EQ(FromQString(f.edtFacility()->text()), GetHL7Registrar()->GetHDDisplayText(mine, false));
  ASSERT_TRUE(test::ShowWindow(&f));
  TypeAtEnd(f.edtBed(), "4");
  EXPECT_EQ(changes, 1);
  // Writing goes to a new object, so each value checked below must have come through the frame and
  // cannot be left over from pl.
  Ref<TDefaultPL> written = MakeRef<TDefaultPL>();
  f.WriteLocation(written);
  EXPECT_EQ(written->GetPointOfCare(), "WARD 3");
  EXPECT_EQ(written->GetBed(), "4");
  EXPECT_EQ(written->GetLocationStatus(), "A");  // passed through
  // Both parts of the facility are written although the edit shows just one display text.
  EXPECT_EQ(written->GetFacility()->GetNameSpaceID(), mine->GetNameSpaceID());
  EXPECT_EQ(written->GetFacility()->GetUniversalID(), mine->GetUniversalID());
  f.SetEnableControls(false);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(f.edtPointOfCare()->text().isEmpty());
  EXPECT_FALSE(f.edtRoom()->isEnabled());
}

// The frame starts disabled, so it is enabled before a designator is shown. Neither that, nor
// showing, nor disabling may fire OnChange.
TEST(HDEditFrame, ShownQuietlyAndEmptiedWhenDisabled) {
  TfraValSetHDEdit f;
  EXPECT_FALSE(f.EnableControls());
  int changes = 0;
  f.OnChange = [&] { ++changes; };
  f.SetEnableControls(true);
  Ref<TDefaultHD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("NORTH");
  hd->SetUniversalID("1.2.36.1");
  hd->SetUniversalIDType("ISO");
  f.ShowDesignator(hd);
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(test::ShowWindow(&f));
  TypeAtEnd(f.Frame()->NameSpaceEdit(), "X");
  EXPECT_EQ(changes, 1);
  Ref<TDefaultHD> written = MakeRef<TDefaultHD>();
  f.WriteDesignator(written);
  // The typed "X" joins the namespace that was shown, while the universal ID, which nobody
  // touched, is written back as it was.
  EXPECT_EQ(written->GetNameSpaceID(), "NORTHX");
  EXPECT_EQ(written->GetUniversalID(), "1.2.36.1");
  f.SetEnableControls(false);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(f.Frame()->NameSpaceEdit()->text().isEmpty());
  EXPECT_TRUE(f.Frame()->UniversalEdit()->text().isEmpty());
}

}  // namespace
}  // namespace qv
