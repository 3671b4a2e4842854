// "Preview Archetype": the editor's Preview opens the real dialog on the
// current archetype with the form's GELLO model; an archetyped message
// previews the same way.
#include "app/archetype_preview_form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include "app/editor_form_fixture.h"
#include "app/editor_services.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/pq_archetype_panel.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "framework/ui/eb_buttons.h"
#include "gello/bindings/ocl_model.h"
#include "platform/ui/qt_text.h"
#include "user_actions.h"

namespace qv::test {
namespace {

// Runs the check on the preview once it shows, then closes it with OK.
void WhenPreviewShown(std::function<void(TfrmArchetypePreview&)> check, bool& seen) {
  RunWhenModal([check, &seen](QWidget* w) {
    auto* form = dynamic_cast<TfrmArchetypePreview*>(w);
    if (!form) {
      ADD_FAILURE() << "no preview";
      return;
    }
    seen = true;
    check(*form);
    EXPECT_TRUE(Click(form->Buttons()->btnOKButton()));
  });
}

// View > Load HL7 File on the two results with a NUL put into the first:
// the text is refused by its place and no preview opens, where the text
// once ended at the NUL and the second message vanished without a word.
TEST_F(EditorFormTest, LoadHL7FileRefusesAMessageWithANulNamingThePlace) {
  form->SetServices(CreateEditorServices());
  std::string text = ReadFile(fs::path(QV_TESTDATA_DIR) / "models/two_results.oru");
  const size_t obx = text.find("OBX|1|NM|N1^Sodium");
  ASSERT_NE(obx, std::string::npos);
  text.insert(obx + 4, 1, '\0');
  WriteFile(Path("nul.oru"), text);
  prompt->files.push_back(Path("nul.oru").string());
  ASSERT_TRUE(ShowWindow(form.get()));
  QMenu* view = nullptr;
  for (QAction* a : form->menuBar()->actions())
    if (a->text() == "&View") view = a->menu();
  ASSERT_TRUE(view);
  ASSERT_TRUE(Click(form->menuBar(), form->menuBar()->actionGeometry(view->menuAction()).center()));
  ASSERT_TRUE(Click(view, view->actionGeometry(form->Action("actLoadHL7")).center()));
  EXPECT_EQ(prompt->dialogs.back().title, "Open HL7 Message");
  ASSERT_EQ(prompt->messages.size(), 1u);
  EXPECT_EQ(prompt->messages[0].rfind("NUL character in the message text, line 6, column 5 (byte ", 0), 0u)
      << prompt->messages[0];
  EXPECT_FALSE(QApplication::activeModalWidget()) << "no preview of part of the text";
}

TEST_F(EditorFormTest, PreviewOpensTheCurrentArchetypeWithTheFormsModel) {
  EXPECT_FALSE(form->Action("actPreview")->isEnabled()) << "no archetype yet";
  form->SetServices(CreateEditorServices());
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  Ref<IInterface> model(MakeRef<TOCLModel>().get());
  form->SetModel(model);
  ASSERT_TRUE(form->Action("actPreview")->isEnabled());
  bool seen = false;
  WhenPreviewShown(
      [&](TfrmArchetypePreview& preview) {
        EXPECT_EQ(preview.windowTitle(), "Preview Archetype");
        TQvArchetypeEditorBox* box = preview.QvArchetypeEditorBox1();
        EXPECT_EQ(box->GetController()->GetOCLModel().get(), Supports<IOCLModel>(model).get());
        ASSERT_TRUE(box->ContainerPanel());
        EXPECT_TRUE(box->ContainerPanel()->FindRootGroupFor("openEHR-EHR-CLUSTER.sample.v1"));
        EXPECT_EQ(box->ContainerPanel()->TopRow()->height(), 0) << "no request header";
        // Only OK is offered.
        EXPECT_FALSE(preview.Buttons()->btnCancel()->isVisible());
        EXPECT_TRUE(preview.Buttons()->btnOKButton()->isVisible());
        EXPECT_FALSE(preview.btnValidate()->isVisible());
        EXPECT_FALSE(preview.cbUseFullPath()->isVisible());
      },
      seen);
  PickAction(*form, form->Action("actPreview"));
  EXPECT_TRUE(seen);
}

TEST(ArchetypePreviewTest, AMessagePreviewsItsSegments) {
  bool seen = false;
  WhenPreviewShown(
      [](TfrmArchetypePreview& preview) {
        TRootArchetypePanel* root = preview.QvArchetypeEditorBox1()->GetRootPanel();
        ASSERT_EQ(root->Children().Count(), 1);
        auto* c = dynamic_cast<TArchetypeContainerPanel*>(root->Children().Items(0));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->EditingModel().GetPID()->GetPatient_Name(0)->GetFamilyName(), "CITIZEN");
      },
      seen);
  PreviewMessage("MSH|^~\\&|LAB||QV||20270101||ORU^R01|1|P|2.3.1\rPID|1||123||CITIZEN^JANE\rOBR|1\r");
  EXPECT_TRUE(seen);
}

// "Load HL7 File" on a plain result: each number as the laboratory wrote it,
// with its unit.
TEST(ArchetypePreviewTest, AResultShowsItsValuesAsWrittenWithTheirUnits) {
  bool seen = false;
  std::vector<std::pair<std::string, std::string>> shown;
  WhenPreviewShown(
      [&](TfrmArchetypePreview& preview) {
        for (QWidget* w : preview.findChildren<QWidget*>())
          if (auto* pq = dynamic_cast<TPQArchetypePanel*>(w))
            shown.emplace_back(FromQString(pq->ValueEdit()->text()), FromQString(pq->UnitsBox()->currentText()));
      },
      seen);
  PreviewMessage(
      "MSH|^~\\&|LAB||QV||20240105||ORU^R01|1|P|2.3.1\rPID|1||1001||First^Patient\rOBR|1|A1|F1|T1^Electrolytes^L\r"
      "OBX|1|NM|N1^Sodium^L||140|mmol/L|||||F\rOBX|2|NM|N2^Potassium^L||4.0|mmol/L|||||F\r"
      "OBX|3|NM|N3^Haemoglobin^L||13.50|g/dL^^ISO+|||||F\r");
  EXPECT_TRUE(seen);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"140", "mmol/L"}, {"4.0", "mmol/L"}, {"13.50", "g/dL"}}));
}

}  // namespace
}  // namespace qv::test
