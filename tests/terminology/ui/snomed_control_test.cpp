// The terminology field choosing its inner combo from what is available:
// the drug flag, the local database's readiness (a manager of the test's),
// the use-embedded setting and the hierarchy.
#include "terminology/ui/snomed_control.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <QLineEdit>
#include <QVBoxLayout>

#include "config/archetype_config.h"
#include "config/framework_config.h"
#include "qt_test_application.h"
#include "terminology/terminology_tables_fixture.h"
#include "terminology/ui/mims_selection_combo.h"
#include "terminology/ui/snomed_lite_combo.h"
#include "terminology/ui/snomed_lookup_combo.h"
#include "terminology/sm_lookup.h"
#include "terminology/ui/snomed_selection_combo.h"
#include "user_actions.h"

namespace qv {
namespace {

// Ready or not as the test says; raising when asked, if told to.
class TReadiness : public test::TRecordingManager {
 public:
  bool IsReady(bool amt) override {
    // Recorded before the exception can be thrown, so a question that fails is still in the list.
    asked.push_back(amt);
    if (raise) throw std::runtime_error("database locked");
    return ready;
  }
  // Both start out false, so a field in these tests finds no local database until a test says
  // otherwise.
  bool ready = false, raise = false;
  std::vector<bool> asked;
};

class SnomedControl : public ::testing::Test {
 protected:
  // Installed before a test makes its field, because the field asks the current manager when it
  // chooses its combo.
  void SetUp() override { old_ = SetSnomedLiteManager(manager); }
  void TearDown() override { SetSnomedLiteManager(old_); }
  Ref<TReadiness> manager = MakeRef<TReadiness>();

 private:
  Ref<ISnomedLiteManager> old_;
};

TEST_F(SnomedControl, ChoosesTheInnerComboFromWhatIsAvailable) {
  struct TCase {
    const char* name;
    bool drug, ready, raise, useEmbedded;
    // The trailing underscore is needed where concept is a keyword, as it is from C++20 on.
    TsmTopLevelConcept concept_;
    TSnomedControl::TMode mode;
  };
  // The rows follow the order of precedence. A drug wins even over a ready database; a ready
  // database wins over the subset; the subset serves procedures and findings if the setting allows
  // it; the rest goes to the server. A manager that raises leads to the subset, even with the
  // setting off and a product hierarchy.
  const TCase cases[] = {
      {"a drug", true, true, false, true, tlClinicalFinding, TSnomedControl::mdMedication},
      {"a ready database", false, true, false, true, tlProcedure, TSnomedControl::mdLocalDatabase},
      {"the subset for procedures", false, false, false, true, tlProcedure, TSnomedControl::mdEmbeddedSubset},
      {"the subset for findings", false, false, false, true, tlClinicalFinding, TSnomedControl::mdEmbeddedSubset},
      {"the server for products", false, false, false, true, tlPharmProduct, TSnomedControl::mdRemoteLookup},
      {"the server without the subset", false, false, false, false, tlProcedure, TSnomedControl::mdRemoteLookup},
      {"a manager that raises", false, false, true, false, tlPharmProduct, TSnomedControl::mdEmbeddedSubset},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    manager->ready = c.ready;
    manager->raise = c.raise;
    manager->asked.clear();
    QWidget form;
    // The form owns the field and is destroyed at the end of each round, so no combo or mode
    // carries over to the next case.
    auto* field = new TSnomedControl(&form);
    EXPECT_EQ(field->size(), QSize(200, 21));
    EXPECT_EQ(field->Mode(), TSnomedControl::mdNone);
    // Assigned before the two setters, which can make the field choose its combo; the choice has
    // to see the setting of this case.
    field->UseEmbeddedSnomed = c.useEmbedded;
    field->SetMIMSDrug(c.drug);
    field->SetTopLevelConcept(c.concept_);
    EXPECT_EQ(field->Mode(), c.mode);
    QWidget* inner = field->Inner();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parentWidget(), field);
    switch (c.mode) {
      case TSnomedControl::mdMedication:
        EXPECT_NE(dynamic_cast<TebMIMSSelectionCombo*>(inner), nullptr);
        EXPECT_TRUE(manager->asked.empty()) << "a drug asked the database";
        break;
      case TSnomedControl::mdLocalDatabase:
        ASSERT_NE(dynamic_cast<TebSnomedLiteSelectionCombo*>(inner), nullptr);
        EXPECT_EQ(dynamic_cast<TebSnomedLiteSelectionCombo*>(inner)->TopLevelConcept(), c.concept_);
        // The first question must be put with false; a manager may be ready for one kind of
        // content and not for the other.
        EXPECT_EQ(manager->asked.front(), false) << "asked about AMT";
        break;
      case TSnomedControl::mdEmbeddedSubset:
        ASSERT_NE(dynamic_cast<TebSnomedSelectionCombo*>(inner), nullptr);
        // Everything other than findings counts as a procedure here. That includes the product
        // hierarchy in the case where the manager raises.
        EXPECT_EQ(dynamic_cast<TebSnomedSelectionCombo*>(inner)->ProcedureCode, c.concept_ != tlClinicalFinding);
        break;
      case TSnomedControl::mdRemoteLookup:
        ASSERT_NE(dynamic_cast<TSnomedLookupCombo*>(inner), nullptr);
        EXPECT_EQ(dynamic_cast<TSnomedLookupCombo*>(inner)->TopLevelConcept(), c.concept_);
        break;
      default:
        ADD_FAILURE();
    }
  }
}

TEST_F(SnomedControl, TheSettingIsReadAtCreationAndDesigningMakesNoCombo) {
  Ref<ISnomedConfig> config = GetFrameworkConfig()->GetSnomedConfig();
  // The configuration is shared by the whole program, so the old value is kept and written back
  // before the test goes on to the designing field.
  const bool saved = config->GetUseEmbedded();
  config->SetUseEmbedded(false);
  {
    // Made after the setting was changed, because the constructor reads it; a field that already
    // exists keeps the value it was made with.
    TSnomedControl field;
    EXPECT_FALSE(field.UseEmbeddedSnomed);
    field.SetTopLevelConcept(tlProcedure);
    EXPECT_EQ(field.Mode(), TSnomedControl::mdRemoteLookup);
  }
  config->SetUseEmbedded(true);
  EXPECT_TRUE(TSnomedControl().UseEmbeddedSnomed);
  config->SetUseEmbedded(saved);

  TSnomedControl designed;
  // Must be set before Loaded, which otherwise picks an inner combo. Without one there is nothing
  // to hold a value, so GetValue gives null.
  designed.Designing = true;
  designed.Loaded();
  EXPECT_EQ(designed.Inner(), nullptr);
  EXPECT_EQ(designed.GetValue(), nullptr);
}

TEST_F(SnomedControl, AValueWithAnIdentifierSurvivesASwitch) {
  TSnomedControl field;
  field.UseEmbeddedSnomed = false;
  field.SetTopLevelConcept(tlPharmProduct);
  ASSERT_EQ(field.Mode(), TSnomedControl::mdRemoteLookup);
  field.SetValue(MakeRef<TDefaultCE>("22298006", "Heart attack", "SNOMED-CT"));
  EXPECT_EQ(field.GetValue()->GetIdentifier(), "22298006");

  manager->ready = true;  // the database has been built meanwhile
  // Nothing tells the field that the database became ready; reading the value makes it look again
  // and switch. The mode is therefore checked after this call, and the value returned is already
  // the one moved into the new combo.
  Ref<IHL7CE> moved = field.GetValue();
  EXPECT_EQ(field.Mode(), TSnomedControl::mdLocalDatabase);
  EXPECT_EQ(moved->GetIdentifier(), "22298006");
  EXPECT_EQ(moved->GetText(), "Heart attack");
  EXPECT_EQ(FromQString(static_cast<QLineEdit*>(field.Inner())->text()), "Heart attack");

  // Text without an identifier stays behind.
  field.Clear();
  // Written straight into the inner line edit, so the field holds words but no identifier. The
  // switch below carries over only a value with an identifier.
  static_cast<QLineEdit*>(field.Inner())->setText("free text");
  EXPECT_TRUE(static_cast<QLineEdit*>(field.Inner())->text() == "free text");
  manager->ready = false;
  field.SetTopLevelConcept(tlClinicalFinding);
  field.UseEmbeddedSnomed = true;
  // This read comes before the mode check because it lets the field notice the changed setting and
  // move to the subset. The text is empty as the free text was not taken along.
  EXPECT_EQ(field.GetValue()->GetText(), "");
  EXPECT_EQ(field.Mode(), TSnomedControl::mdEmbeddedSubset);
}


// On a shown form between two fields: the user tabs into the field, types
// and takes a concept from the list; the host reads it back. The database
// made ready meanwhile swaps the inner combo under the user's hands: the
// concept, the place in the Tab order and the focus stay.
TEST_F(SnomedControl, AsAUserFillsItOnAForm) {
  // Installed before the field is loaded, so that the subset combo finds the test tables; the old
  // lookup is put back at the end.
  Ref<ISMLookup> oldLookup = SetSMLookup(MakeRef<TSMLookupSimple>(test::kTerminologyTables.string()));
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* before = new QLineEdit(&form);
  auto* field = new TSnomedControl(&form);
  auto* after = new QLineEdit(&form);
  // Creation order and layout order agree, and Qt takes the Tab order from creation, so Tab runs
  // from before through the field to after.
  for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(field), static_cast<QWidget*>(after)})
    layout->addWidget(w);
  field->UseEmbeddedSnomed = true;
  field->Loaded();
  ASSERT_EQ(field->Mode(), TSnomedControl::mdEmbeddedSubset);
  form.resize(320, 120);
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(test::Click(before));
  ASSERT_TRUE(test::Tab());
  ASSERT_TRUE(test::HasFocus(field)) << test::Describe(QApplication::focusWidget());
  ASSERT_TRUE(test::TypeText("carc"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  Ref<IHL7CE> chosen = field->GetValue();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetIdentifier(), "9200001");
  // Kept so that the text can be compared after the swap, when the combo it came from has been
  // replaced.
  const std::string text = chosen->GetText();
  EXPECT_FALSE(text.empty());

  manager->ready = true;  // the local database has been built meanwhile
  // As above, the read itself causes the swap, this time while the user's focus is inside the
  // combo being replaced.
  Ref<IHL7CE> moved = field->GetValue();
  ASSERT_EQ(field->Mode(), TSnomedControl::mdLocalDatabase);
  EXPECT_EQ(moved->GetIdentifier(), "9200001");
  EXPECT_EQ(FromQString(static_cast<QLineEdit*>(field->Inner())->text()), text);
  EXPECT_TRUE(test::HasFocus(field)) << "the focus went to " << test::Describe(QApplication::focusWidget());
  // Qt puts a newly made widget at the end of the window's focus chain. Tab reaching the last
  // field and Shift+Tab coming back show that the new combo was moved into the old one's place.
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(QApplication::focusWidget(), after);
  ASSERT_TRUE(test::BackTab());
  EXPECT_TRUE(test::HasFocus(field));
  EXPECT_TRUE(test::CheckWindow(&form));
  SetSMLookup(oldLookup);
}

}  // namespace
}  // namespace qv
