// The "Data Entry" form of the shipped archetypes as a user fills it in: on
// the shown form, clicking only what shows, typing into the focus, reading
// back the result message the form writes on OK.
#include <gtest/gtest.h>

#include <QToolButton>

#include "archetype/archetype_collection.h"
#include "archetype/embedded_archetypes.h"
#include "editing/hl7_result_builder.h"
#include "forms/ui/archetype_panel.h"
#include "forms/ui/archetyped_editor_form.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/repeating_panels.h"
#include "forms/ui/value_panels.h"
#include "framework/ui/eb_buttons.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::Click;
using test::CheckWindow;
using test::TypeText;

Ref<IArchetypeCollection> Shipped(const std::string& id) {
  std::string text;
  EXPECT_TRUE(CreateArchetypeFinder()->FindArchetype(id, text)) << id;
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString(text, id);
  return c;
}

template <class T>
std::vector<T*> PanelsOf(TArchetypePanel* panel) {
  std::vector<T*> found;
  if (auto* p = dynamic_cast<T*>(panel)) found.push_back(p);
  for (int32_t i = 0; i < panel->Children().Count(); ++i)
    for (T* p : PanelsOf<T>(panel->Children().Items(i))) found.push_back(p);
  return found;
}

// The tool button with this hint that shows in the window; null when none
// shows.
QToolButton* ShownTool(QWidget* window, const QString& hint) {
  for (QToolButton* b : window->findChildren<QToolButton*>())
    if (b->toolTip() == hint && b->isVisible() && !test::ShownRegion(b).isEmpty()) return b;
  return nullptr;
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
  bool Enter(const std::string& id, std::function<void(TfrmArchetypedEditor&)> act) {
    params = MakeRef<TArchetypedEditingParams>();
    params->SetArchetypes(Shipped(id));
    params->GetLines().push_back(id);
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

}  // namespace
}  // namespace qv
