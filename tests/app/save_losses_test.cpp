// A save in a format that holds less than the collection (an HL7 archetype
// file, a CEN ADL export) first tells the user, once, what it cannot hold,
// and the user may call it off: as the user meets it, on the shown window
// with the program's own dialogs.
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "adl/openehr_converter.h"
#include "app/editor_form_fixture.h"
#include "archetype/description.h"
#include "user_actions.h"

namespace qv {
namespace {

using namespace test;

const fs::path kShipped = fs::path(QV_SOURCE_DIR) / "resources" / "archetypes" / "CEN-PatientHistory.v1.xml";

class SaveLossesTest : public AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    store = MakeRef<TMemoryStore>();
    // No prompt of the test's: the program's message boxes and file dialogs.
    form = std::make_unique<TfrmArchetypeEdit>(nullptr, CreateCollectionFiles(), Ref<IebStore>(store.get()));
    fs::copy_file(kShipped, Path("history.xml"));
    ASSERT_TRUE(form->OpenPath(Path("history.xml").string()));
    ASSERT_TRUE(ShowWindow(form.get()));
  }
  void TearDown() override {
    form.reset();
    AppTempFolderTest::TearDown();
  }

  // Opens the menu from the menu bar and clicks the item: the file dialog
  // that opens is given the name, then the question is answered with the
  // button of that text. What the question said is kept.
  void ChooseAndAnswer(const QString& menuTitle, const QString& item, const std::string& fileName,
                       const QString& answer) {
    question.clear();
    defaultButton.clear();
    questions = 0;
    QMenuBar* bar = form->menuBar();
    QAction* menuAction = nullptr;
    for (QAction* a : bar->actions())
      if (a->text() == menuTitle) menuAction = a;
    ASSERT_NE(menuAction, nullptr) << Utf8(menuTitle);
    ASSERT_TRUE(Click(bar, bar->actionGeometry(menuAction).center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == item) chosen = a;
    ASSERT_NE(chosen, nullptr) << Utf8(item);
    RunWhenModal([&](QWidget*) {
      GiveFileName(fileName);
      // The question comes once the name is given.
      RunWhenModal([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr) << Describe(box);
        ++questions;
        question = Utf8(message->text());
        if (message->defaultButton()) defaultButton = Utf8(message->defaultButton()->text().remove('&'));
        for (QAbstractButton* b : message->buttons())
          if (b->text().remove('&') == answer) {
            EXPECT_TRUE(Click(b));
            return;
          }
        ADD_FAILURE() << "no button " << Utf8(answer);
      });
      ASSERT_TRUE(PressKey(Qt::Key_Return));
    });
    ASSERT_TRUE(Click(menu, menu->actionGeometry(chosen).center()));
    Settle();
  }

  // Types the file's whole name into the file dialog's name box; the list
  // of completions that opens on the way is closed with Esc, as a user does
  // before Return.
  void GiveFileName(const std::string& fileName) {
    ASSERT_TRUE(TypeText(QString::fromStdString(Path(fileName).string())));
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) {
      ASSERT_TRUE(PressKey(Qt::Key_Escape));
    }
  }

  void SelectFirstArchetype() {
    QTreeView* tree = form->Tree();
    const QModelIndex first = form->TreeModel()->index(0, 0);
    ASSERT_TRUE(Click(tree->viewport(), tree->visualRect(first).center()));
    ASSERT_EQ(tree->currentIndex(), first);
  }

  Ref<TMemoryStore> store;
  std::unique_ptr<TfrmArchetypeEdit> form;
  std::string question, defaultButton;
  int questions = 0;
};

// What the shipped patient history holds and an HL7 archetype file cannot.
TEST_F(SaveLossesTest, SaveAsHL7NamesWhatTheFormatCannotHoldAndNoKeepsTheFile) {
  ChooseAndAnswer("&File", "Save &As...", "saved.hl7", "No");
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(question.starts_with("An HL7 archetype file (.hl7) cannot hold")) << question;
  for (const char* kind : {"GELLO rules", "keywords", "the universal service ID", "assumed values", "levels of detail"})
    EXPECT_NE(question.find(std::string("\n- ") + kind + "\n"), std::string::npos) << kind << "\n" << question;
  // The file holds the status: it comes back, and is not named.
  EXPECT_EQ(question.find("\n- the status\n"), std::string::npos) << question;
  EXPECT_EQ(defaultButton, "No");
  EXPECT_FALSE(fs::exists(Path("saved.hl7")));
  EXPECT_EQ(form->CurrentFileName(), Path("history.xml").string());
  // Yes saves, after the one question.
  ChooseAndAnswer("&File", "Save &As...", "saved.hl7", "Yes");
  EXPECT_EQ(questions, 1);
  ASSERT_TRUE(fs::exists(Path("saved.hl7")));
  EXPECT_EQ(ReadFile(Path("saved.hl7")).rfind("MSH|", 0), 0u);
  EXPECT_EQ(form->CurrentFileName(), Path("saved.hl7").string());
}

// An XML save holds everything: nothing is asked.
TEST_F(SaveLossesTest, SaveAsXMLAsksNothing) {
  RunWhenModal([&](QWidget*) {
    GiveFileName("saved.xml");
    ASSERT_TRUE(PressKey(Qt::Key_Return));
  });
  // Chosen through the menus, so the File menu on the way is not taken
  // for the file dialog.
  QMenuBar* bar = form->menuBar();
  QMenu* file = bar->actions().value(0) ? bar->actions().value(0)->menu() : nullptr;
  ASSERT_NE(file, nullptr);
  QAction* saveAs = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == "Save &As...") saveAs = a;
  ASSERT_NE(saveAs, nullptr);
  ASSERT_TRUE(ChooseFromMenuBar(bar, saveAs));
  Settle();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_TRUE(fs::exists(Path("saved.xml")));
  Ref<IArchetypeCollection> saved = MakeRef<TArchetypeCollection>();
  saved->LoadFromString(ReadFile(Path("saved.xml")), "saved.xml");
  EXPECT_EQ(saved->GetXML(), form->Collection()->GetXML());
}

TEST_F(SaveLossesTest, ExportAsADLNamesWhatCENADLCannotHold) {
  SelectFirstArchetype();
  ChooseAndAnswer("&Archetypes", "&Export as ADL", "saved.adl", "No");
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(question.starts_with("A CEN ADL export cannot hold")) << question;
  for (const char* kind : {"GELLO rules", "group cardinalities", "levels of detail", "assumed values"})
    EXPECT_NE(question.find(std::string("\n- ") + kind + "\n"), std::string::npos) << kind << "\n" << question;
  EXPECT_FALSE(fs::exists(Path("saved.adl")));
  ChooseAndAnswer("&Archetypes", "&Export as ADL", "saved.adl", "Yes");
  EXPECT_EQ(questions, 1);
  ASSERT_TRUE(fs::exists(Path("saved.adl")));
  Ref<IArchetypeCollection> opened;
  CreateOpenEHRtoXMLNative()->ConvertToCollection(ReadFile(Path("saved.adl")), "saved.adl", opened);
  EXPECT_EQ(opened->GetArchetype(0)->GetArchetypeID(), form->Collection()->GetArchetype(0)->GetArchetypeID());
}

}  // namespace
}  // namespace qv
