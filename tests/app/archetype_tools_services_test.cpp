// The editor's services open the archetype path picker and the archetyped
// message viewer of the forms library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/editor_services.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "forms/ui/select_archetype_path_form.h"
#include "forms/ui/visualize_archetype_hl7_form.h"
#include "user_actions.h"

namespace qv {
namespace {

// The definition is one group with two elements, so the paths a user can pick are "1" for the
// group and "1.1" and "1.2" for its children.
Ref<IArchetypeCollection> OneArchetype() {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString("<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>a.v1</identifier>"
                    "</concept><definition><DataGroup openEHR=\"TOP\"><DataElement /><DataElement />"
                    "</DataGroup></definition></archetype></qva:qvArchetypes>",
                    "memory.xml");
  return c;
}

// Picks the item (none: nothing) in the next modal picker and presses the button.
void AnswerThePicker(int Child, bool OK) {
  // Call this before the service: SelectArchetypePath blocks while the picker is modal, so the
  // answer has to be queued already. One call answers one picker.
  test::RunWhenModal([Child, OK](QWidget* w) {
    auto* form = qobject_cast<TfrmSelectArchetypePath*>(w);
    ASSERT_NE(form, nullptr);
    QTreeWidgetItem* item = form->tvADL->topLevelItem(0)->child(Child);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree widget around it.
    ASSERT_TRUE(test::Click(form->tvADL->viewport(), form->tvADL->visualItemRect(item).center()));
    ASSERT_TRUE(test::Click(OK ? form->btnOK : form->btnCancel));
  });
}

TEST(ArchetypeToolsServices, SelectArchetypePathAnswersThePickedPathAndCancelNothing) {
  std::unique_ptr<IEditorServices> services = CreateEditorServices();
  Ref<IArchetypeCollection> c = OneArchetype();
  // Child counts from 0 but path positions count from 1: child 1 of the top group "1" is picked as
  // "1.2".
  AnswerThePicker(1, true);
  EXPECT_EQ(services->SelectArchetypePath(*c->GetArchetype(0)), std::optional<std::string>("1.2"));
  // An element is clicked here too before Cancel, so the empty answer comes from the button and
  // not from a missing selection.
  AnswerThePicker(0, false);
  EXPECT_EQ(services->SelectArchetypePath(*c->GetArchetype(0)), std::nullopt);
}

TEST(ArchetypeToolsServices, VisualizeHL7OpensTheViewer) {
  std::unique_ptr<IEditorServices> services = CreateEditorServices();
  QString title;
  // The timer fires inside the dialog's own event loop. It copies the title while the form is
  // open, and accept() then lets VisualizeHL7 return.
  QTimer::singleShot(0, [&title] {
    auto* form = qobject_cast<TfrmVisualizeArchetypeHL7*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    form->accept();
  });
  services->VisualizeHL7();
  EXPECT_EQ(title, "Visualize Archetype");
}

}  // namespace
}  // namespace qv
