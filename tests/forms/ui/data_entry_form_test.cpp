// The "Data Entry" form of the shipped archetypes as a user fills it in: on
// the shown form, clicking only what shows, typing into the focus, reading
// back the result message the form writes on OK.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/embedded_archetypes.h"
#include "editing/hl7_result_builder.h"
#include "forms/ui/archetype_panel.h"
#include "forms/ui/archetyped_editor_form.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/repeating_panels.h"
#include "forms/ui/value_panels.h"
#include "gello/bindings/ocl_model.h"
#include "gello/lang/gello_parser.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/screen_fit.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "small_screen_run.h"
#include "forms/ui/form_user_actions.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::Click;
using test::CheckWindow;
using test::PanelsOf;
using test::ShownTool;
using test::TypeText;

Ref<IArchetypeCollection> Shipped(const std::string& id) {
  std::string text;
  EXPECT_TRUE(CreateArchetypeFinder()->FindArchetype(id, text)) << id;
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString(text, id);
  return c;
}

struct TObx {
  std::string name, subId, value;
};

std::vector<TObx> OBXOf(THL7ComboBase& message) {
  std::vector<TObx> list;
  THL7MsgTranslator& t = message.GetHL7Decoder();
  for (int i = 0; i < t.GetSegmentCount(); ++i)
    if (Ref<IOBX> obx = Supports<IOBX>(t.GetSegment(i)))
      list.push_back({obx->GetObservation_Identifier()->GetText(), obx->GetObservation_SubID(),
                      obx->GetObservation_Value(0)});
  return list;
}

// The "Data Entry" form over one shipped archetype, acted on by `act` once
// it shows; the result message when the user confirmed with OK.
class ShippedForm : public ::testing::Test {
 protected:
  // The rules run in GELLO against a Model, as in the program (other tests
  // of this program put stand-ins in their place).
  void SetUp() override {
    InstallGelloServices();
    AddGelloServices({nullptr, [] { return Ref<IOCLModel>(new TOCLModel()); }, nullptr});
  }
  bool Enter(const std::string& id, std::function<void(TfrmArchetypedEditor&)> act) {
    params = MakeRef<TArchetypedEditingParams>();
    Ref<IArchetypeCollection> shipped = Shipped(id);
    params->SetArchetypes(shipped);
    params->GetLines().push_back(shipped->GetArchetype(0)->GetArchetypeID());
    params->SetMessage(&result);
    test::RunWhenModal([&](QWidget* dialog) {
      auto* form = dynamic_cast<TfrmArchetypedEditor*>(dialog);
      ASSERT_NE(form, nullptr) << test::Describe(dialog);
      act(*form);
    });
    return EditArchetypedResult(params);
  }
  // OK, once the form has taken the last change (OK is enabled from the
  // modified flag by the form's idle timer).
  static void ConfirmWithOK(TfrmArchetypedEditor& form) {
    QPushButton* ok = form.ebButtons1()->btnOKButton();
    for (int i = 0; i < 100 && !ok->isEnabled(); ++i) QTest::qWait(20);
    EXPECT_TRUE(Click(ok));
  }
  // The change timers of the typing editors run out.
  static void Pause() { QTest::qWait(1100); }

  THL7ComboBase result;
  Ref<TArchetypedEditingParams> params;
};

TArchetypePanel* PanelOf(TArchetypePanel* root, const std::string& code) {
  for (TArchetypePanel* p : PanelsOf<TArchetypePanel>(root))
    if (p->GetItem() && p->GetItem()->GetLocalCode() == code && p->IsShown()) return p;
  return nullptr;
}

// The panel's own text field (on its top row).
QLineEdit* FieldOf(TArchetypePanel* panel) {
  if (!panel) return nullptr;
  for (QObject* o : panel->TopRow()->children())
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e;
  return nullptr;
}

QRadioButton* ChoiceOf(TArchetypePanel* panel, const QString& text) {
  if (!panel) return nullptr;
  for (QRadioButton* b : panel->findChildren<QRadioButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Clicks into the panel's field and types the text, as a user does.
void TypeInto(TArchetypePanel* root, const std::string& code, const std::string& text) {
  if (text.empty()) return;
  QLineEdit* field = FieldOf(PanelOf(root, code));
  ASSERT_NE(field, nullptr) << "no field shows for " << code;
  ASSERT_TRUE(Click(field)) << code;
  ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(TypeText(QString::fromStdString(text))) << code;
}

void ChooseIn(TArchetypePanel* root, const std::string& code, const char* choice) {
  if (!*choice) return;
  QRadioButton* b = ChoiceOf(PanelOf(root, code), choice);
  ASSERT_NE(b, nullptr) << "no choice " << choice << " shows for " << code;
  ASSERT_TRUE(Click(b)) << code << " " << choice;
}

// The Crohn's Disease Activity Index as the user fills it in: what is not
// answered adds nothing (an empty haematocrit once the sex is chosen, an
// empty actual weight), and the score is the rule's, not the user's.
TEST_F(ShippedForm, CDAIScoresWhatWasAnsweredAndNothingElse) {
  struct TAnswers {
    const char* what;
    const char* sex;
    std::string stools, pain, wellbeing;
    std::vector<std::string> yes;  // complications and opiates answered Yes
    const char* mass;
    std::string maleHct, femaleHct, height, standard, actual;
    const char* score;
  };
  const TAnswers table[] = {
      // 2 x 10 + 5 x 7 + 7 x 14
      {"in remission, male, no haematocrit", "Male", "10", "7", "14", {}, "", "", "", "", "", "", "153"},
      {"in remission, female, no haematocrit", "Female", "10", "7", "14", {}, "", "", "", "", "", "", "153"},
      // + 6 x (47 - 40); no actual weight, no weight term
      {"male, standard weight only", "Male", "10", "7", "14", {}, "", "40", "", "", "70", "", "195"},
      // + 20 x 2 complications + 30 opiates + 10 x 2 mass + 100 x (1 - 63 / 70)
      {"male, everything", "Male", "10", "7", "14", {"at0011", "at0016", "at0017"}, "Questionable", "40", "", "175",
       "70", "63", "295"},
      // 6 + 10 + 35 + 6 x (42 - 39) + 100 x (1 - 66 / 60)
      {"female, everything", "Female", "3", "2", "5", {}, "None", "", "39", "", "60", "66", "59"},
      {"only stools, no sex", "", "4", "", "", {}, "", "", "", "", "", "", "8"},
  };
  for (const TAnswers& a : table) {
    SCOPED_TRACE(a.what);
    std::string score;
    Enter("CEN-CDAI.v1", [&](TfrmArchetypedEditor& form) {
      TArchetypePanel* root = form.QvArchetypeEditorBox()->GetRootPanel();
      ChooseIn(root, "at0003", a.sex);
      TypeInto(root, "at0004", a.stools);
      TypeInto(root, "at0005", a.pain);
      TypeInto(root, "at0006", a.wellbeing);
      for (const std::string& code : a.yes) ChooseIn(root, code, "Yes");
      ChooseIn(root, "at0018", a.mass);
      TypeInto(root, "at0019", a.maleHct);
      TypeInto(root, "at0020", a.femaleHct);
      TypeInto(root, "at0023", a.height);
      TypeInto(root, "at0024", a.standard);
      TypeInto(root, "at0025", a.actual);
      Pause();
      QLineEdit* result = FieldOf(PanelOf(root, "at0026"));
      ASSERT_NE(result, nullptr);
      score = result->text().toStdString();
      // Calculated: typing over it changes nothing, Tab passes it by.
      ASSERT_TRUE(Click(result));
      ASSERT_TRUE(TypeText("9"));
      EXPECT_EQ(result->text().toStdString(), score);
      EXPECT_TRUE(CheckWindow(&form));
      static_cast<QDialog&>(form).reject();
    });
    EXPECT_EQ(score, a.score);
  }
}

// The history's rules through the live form: "Time Ceased" (and "Last
// Drank Alcohol") ask when a smoker (a drinker) stopped: asked once the
// current intake is 0, not while it is above 0; "Time Ceased" is not asked
// on a form nothing was entered in.
TEST_F(ShippedForm, PatientHistoryAsksWhenASmokerOrDrinkerStopped) {
  struct TCase {
    const char* ever;
    const char* intakeCode;
    std::string intake;
    const char* askedCode;
    bool asked;
  } cases[] = {
      {"", "at0048", "", "at0049", false}, {"at0050", "at0048", "0", "at0049", true},
      {"at0050", "at0048", "5", "at0049", false},
      {"at0054", "at0056", "0", "at0057", true}, {"at0054", "at0056", "3", "at0057", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.intakeCode) + " " + c.intake);
    Enter("CEN-PatientHistory.v1", [&](TfrmArchetypedEditor& form) {
      TArchetypePanel* root = form.QvArchetypeEditorBox()->GetRootPanel();
      if (*c.ever) ChooseIn(root, c.ever, "Yes");
      TypeInto(root, c.intakeCode, c.intake);
      Pause();
      EXPECT_EQ(PanelOf(root, c.askedCode) != nullptr, c.asked);
      EXPECT_TRUE(CheckWindow(&form));
      static_cast<QDialog&>(form).reject();
    });
  }
}

// Past medical history allows 1,000 findings: the add button beside the
// row adds a second one, the delete button removes the first, and the
// result holds what was typed in the second, numbered as the only one.
TEST_F(ShippedForm, PatientHistoryTakesASecondPastMedicalFinding) {
  const bool confirmed = Enter("CEN-PatientHistory.v1", [&](TfrmArchetypedEditor& form) {
    EXPECT_TRUE(CheckWindow(&form));
    TArchetypePanel* root = form.QvArchetypeEditorBox()->GetRootPanel();
    TEventsArchetypePanel* history = PanelsOf<TEventsArchetypePanel>(root).at(0);
    ASSERT_EQ(history->RowCount(), 1);
    TArchetypePanel* first = history->Children().Items(0);
    auto notesOf = [](TArchetypePanel* row) { return PanelsOf<TFreeTextArchetypePanel>(row).at(0)->Edit(); };

    // The row's tools show beside it once the user is in it.
    ASSERT_TRUE(Click(notesOf(first)));
    QToolButton* add = ShownTool(&form, "Add Another Row");
    ASSERT_NE(add, nullptr) << "no add button shows beside the first finding";
    ASSERT_TRUE(Click(add));
    ASSERT_EQ(history->RowCount(), 2);
    EXPECT_TRUE(CheckWindow(&form)) << "after adding a finding";
    TArchetypePanel* second = history->Children().Items(1);
    EXPECT_TRUE(second->isAncestorOf(QApplication::focusWidget())) << "the new finding takes the focus";
    ASSERT_TRUE(Click(notesOf(second)));
    ASSERT_TRUE(TypeText("fractured wrist 2019"));
    Pause();

    ASSERT_TRUE(Click(notesOf(first)));
    QToolButton* remove = ShownTool(&form, "Delete Current Row");
    ASSERT_NE(remove, nullptr) << "no delete button shows beside the first finding";
    ASSERT_TRUE(Click(remove));
    test::Settle();
    ASSERT_EQ(history->RowCount(), 1);
    EXPECT_EQ(history->Children().Items(0), second);
    EXPECT_TRUE(CheckWindow(&form)) << "after deleting a finding";
    ConfirmWithOK(form);
  });
  ASSERT_TRUE(confirmed);
  // One finding, numbered as the only one; its notes as typed.
  std::vector<TObx> findings, notes;
  for (const TObx& o : OBXOf(result)) {
    if (o.subId.starts_with("1.1.1.1.")) findings.push_back(o);
    if (o.name == "Notes") notes.push_back(o);
  }
  ASSERT_EQ(notes.size(), 1u) << result.GetMessageText();
  EXPECT_EQ(notes[0].value, "fractured wrist 2019");
  EXPECT_EQ(notes[0].subId, "1.1.1.1.1.4.2");
  for (const TObx& o : findings) EXPECT_TRUE(o.subId.starts_with("1.1.1.1.1")) << o.subId << " " << o.name;
}

// The Data Entry form of each shipped archetype on a 1600 by 1000 screen
// and on 1366 by 768 at scale 2: within the screen, checked when shown and
// after a row is added and deleted in each repeating panel.
TEST(DataEntryFormOnScreens, OnA1600By1000Screen) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(test::RunOnScreen("ShippedFormOnScreen.*", 1600, 1000, 1), 0) << "see the run's output above";
}

TEST(DataEntryFormOnScreens, OnA1366By768ScreenAtScaleTwo) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(test::RunOnScreen("ShippedFormOnScreen.*", 1366, 768, 2), 0) << "see the run's output above";
}

class ShippedFormOnScreen : public ShippedForm {};

TEST_F(ShippedFormOnScreen, EveryShippedArchetypeBeforeAndAfterRowsComeAndGo) {
  if (!qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "runs on a screen of its own";
  KeepWindowsOnScreen(*qApp);  // as the program does
  for (const char* id : {"CEN-PatientHistory.v1", "CEN-CDAI.v1", "CEN-LegacyHistory.v1"}) {
    SCOPED_TRACE(id);
    Enter(id, [&](TfrmArchetypedEditor& form) {
      EXPECT_TRUE(test::CheckOnScreen(&form));
      EXPECT_TRUE(CheckWindow(&form));
      EXPECT_TRUE(test::AddAndDeleteEveryRow(&form, form.QvArchetypeEditorBox()->GetRootPanel()));
      EXPECT_TRUE(Click(form.ebButtons1()->btnCancel()));
    });
  }
}

}  // namespace
}  // namespace qv
