// The patient record edits its history in the program's "Data Entry" form:
// a record without a history opens it for a new result of the history
// archetype, and a cancelled form leaves the record unedited.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "clinical/eb_ehr_data.h"
#include "forms/ui/archetyped_editor_form.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "forms/ui/container_panels.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

TEST(PastHistoryForm, ANewHistoryOpensTheDataEntryFormAndACancelEditsNothing) {
  Ref<TEHRData> record =
      TEHRData::CreateFromMessage("MSH|^~\\&|LAB||QV||20270101||ORU^R01|1|P|2.3.1\rPID|1||123||JONES^AMY||19700203\r", "");
  bool seen = false;
  test::RunWhenModal([&](QWidget* shown) {
    auto* form = dynamic_cast<TfrmArchetypedEditor*>(shown);
    if (!form) {
      ADD_FAILURE() << "no data-entry form";
      return;
    }
    seen = true;
    EXPECT_EQ(form->windowTitle(), "Data Entry");
    TArchetypeContainerPanel* container = form->QvArchetypeEditorBox()->ContainerPanel();
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->FindRootGroupFor("CEN-PatientHistory.v1"));
    auto* cancel = test::FindByText<QAbstractButton>(form, "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(test::Click(cancel));
  });
  std::string text = "unchanged";
  EXPECT_FALSE(record->EditPastHistory(text));
  EXPECT_TRUE(seen);
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(record->GetEdited());
}

}  // namespace
}  // namespace qv
