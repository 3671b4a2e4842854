// The main form's saves go where the user chose, in the format the name
// says; its questions can be called off; deletions ask first; the desktop's
// keys reach the actions.
#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/editor_form_fixture.h"

namespace qv {
namespace {

using namespace test;

const fs::path kAdlSample = fs::path(QV_SOURCE_DIR) / "tests/adl/data/converter_sample.adl";

class EditorSavesTest : public EditorFormFileTest {
 protected:
  void Edit(const QString& name = "READINGS") {
    Select(Node({0, 2, 0}));
    EditInInspector("OpenEHRName", name);
  }
  void SaveAsTo(const std::string& name) {
    prompt->files.push_back(Path(name).string());
    PickAction(*form, form->Action("actSaveAs"));
  }
};

// Each save as HL7 first says, once, what the format cannot hold; Yes saves.
bool AsksAboutHL7Losses(TScriptedPrompt& prompt, size_t times) {
  const bool asked = prompt.questions.size() == times && prompt.noByDefault.size() == times;
  for (const std::string& q : prompt.questions)
    if (!q.starts_with("An HL7 archetype file (.hl7) cannot hold")) return false;
  prompt.questions.clear();
  prompt.noByDefault.clear();
  return asked;
}

TEST_F(EditorSavesTest, AnHl7NameGetsHl7UnderThatNameOnSaveAsAndOnSave) {
  OpenFile("every_kind.xml");
  prompt->answers.push_back(true);  // what the format cannot hold: save all the same
  SaveAsTo("x.hl7");
  EXPECT_TRUE(AsksAboutHL7Losses(*prompt, 1));
  EXPECT_TRUE(prompt->messages.empty());
  ASSERT_TRUE(fs::exists(Path("x.hl7")));
  EXPECT_EQ(ReadFile(Path("x.hl7")).rfind("MSH|", 0), 0u);
  EXPECT_FALSE(fs::exists(Path("x.xml")));
  EXPECT_EQ(form->CurrentFileName(), Path("x.hl7").string());
  // The next Save writes that file again, as HL7, without a dialog.
  Edit();
  prompt->answers.push_back(true);
  const size_t dialogs = prompt->dialogs.size();
  PickAction(*form, form->Action("actSaveToFile"));
  EXPECT_EQ(prompt->dialogs.size(), dialogs);
  EXPECT_TRUE(AsksAboutHL7Losses(*prompt, 1));
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_EQ(ReadFile(Path("x.hl7")).rfind("MSH|", 0), 0u);
  EXPECT_NE(ReadFile(Path("x.hl7")).find("READINGS"), std::string::npos);
  EXPECT_FALSE(form->IsModified());
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"every_kind.xml", "x.hl7"}));
  // Save As under a new HL7 name writes that name, not an ".xml" beside it.
  prompt->answers.push_back(true);
  SaveTo("y.hl7");
  EXPECT_TRUE(AsksAboutHL7Losses(*prompt, 1));
  EXPECT_EQ(ReadFile(Path("y.hl7")).rfind("MSH|", 0), 0u);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"every_kind.xml", "x.hl7", "y.hl7"}));
}

TEST_F(EditorSavesTest, ACollectionReadFromAnotherFormatHasNoFileUntilItIsSaved) {
  fs::rename(Path("every_kind.xml"), Path("a.xml"));
  const std::string before = ReadFile(Path("a.xml"));
  OpenFile("a.xml");
  fs::copy_file(kAdlSample, Path("b.adl"));
  OpenFile("b.adl");
  ASSERT_TRUE(prompt->messages.empty()) << prompt->messages[0];
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_EQ(form->windowTitle(), "Untitled (from b.adl)[*] - Quorvane Template Editor");
  // Save asks for a name, offering none; Cancel writes nothing.
  prompt->files.push_back(std::nullopt);
  PickAction(*form, form->Action("actSaveToFile"));
  ASSERT_EQ(prompt->dialogs.size(), 3u);
  EXPECT_EQ(prompt->dialogs.back().initialName, "");
  EXPECT_EQ(ReadFile(Path("a.xml")), before);
  // The file opened before is an existing file like any other: replacing it asks.
  prompt->answers.push_back(false);  // "File exists - overwrite?"
  SaveTo("a.xml");
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"File exists - overwrite?"});
  EXPECT_EQ(ReadFile(Path("a.xml")), before);
  // Saved, the collection has the file it was saved to.
  SaveTo("b.xml");
  EXPECT_EQ(form->CurrentFileName(), Path("b.xml").string());
  EXPECT_EQ(form->windowTitle(), "b.xml[*] - Quorvane Template Editor");
  EXPECT_NE(ReadFile(Path("b.xml")).find("openEHR-EHR-OBSERVATION.sample_weight.v1"), std::string::npos);
  EXPECT_EQ(ReadFile(Path("a.xml")), before);
  // The same for an HL7 archetype message.
  fs::copy_file(Path("b.xml"), Path("c.xml"));
  OpenFile("c.xml");
  prompt->answers.push_back(true);  // what the format cannot hold: save all the same
  SaveAsTo("d.hl7");
  OpenFile("d.hl7");
  EXPECT_EQ(form->windowTitle(), "Untitled (from d.hl7)[*] - Quorvane Template Editor");
  EXPECT_EQ(form->CurrentFileName(), "");
}

TEST_F(EditorSavesTest, ANameWithoutItsExtensionAsksBeforeReplacingTheXmlFile) {
  OpenFile("every_kind.xml");
  WriteFile(Path("other.xml"), "keep");
  prompt->answers.push_back(false);  // "File exists - overwrite?"
  SaveTo("other");
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"File exists - overwrite?"});
  EXPECT_EQ(ReadFile(Path("other.xml")), "keep");
}

TEST_F(EditorSavesTest, CancelKeepsTheWorkOnExitOpenAndClear) {
  form->show();
  OpenFile("every_kind.xml");
  Edit();
  const std::string before = ReadFile(Path("every_kind.xml"));
  struct Case {
    const char* action;
  } cases[] = {{"actExit"}, {"actOpen"}, {"actClear"}};
  for (const auto& c : cases) {
    prompt->questions.clear();
    prompt->cancels.push_back(true);
    if (std::string(c.action) == "actOpen") prompt->files.push_back(Path("every_kind.xml").string());
    PickAction(*form, form->Action(c.action));
    EXPECT_EQ(prompt->questions, std::vector<std::string>{"File has changed - Save file?"}) << c.action;
    EXPECT_TRUE(form->isVisible()) << c.action;
    EXPECT_TRUE(form->IsModified()) << c.action;
    EXPECT_EQ(InspectorValue("OpenEHRName"), "READINGS") << c.action;
  }
  EXPECT_EQ(ReadFile(Path("every_kind.xml")), before);
  // No discards the work.
  prompt->answers.push_back(false);
  PickAction(*form, form->Action("actExit"));
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadFile(Path("every_kind.xml")), before);
}

// The question as the user sees it: a real message box, answered with a
// key or its close box once it shows.
class EditorAsksTest : public EditorSavesTest {
 protected:
  void SetUp() override {
    EditorSavesTest::SetUp();
    form.reset();
    form = std::make_unique<TfrmArchetypeEdit>(nullptr, Files(), Ref<IebStore>(store.get()));
    prompt = nullptr;
  }
  // Runs the action; the box that shows is answered by `answer`; the box's
  // buttons are recorded.
  void WithBox(const char* action, std::function<void(QMessageBox&)> answer) {
    buttons.clear();
    text.clear();
    PickAction(*form, form->Action(action), Reader(answer));
  }
  // Reads the message box, then answers it by `answer`.
  std::function<void(QWidget*)> Reader(std::function<void(QMessageBox&)> answer) {
    return [this, answer](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr) << Describe(w);
      text = FromQString(box->text());
      for (QAbstractButton* b : box->buttons()) buttons.push_back(FromQString(b->text().remove('&')));
      defaultButton = box->defaultButton() ? FromQString(box->defaultButton()->text().remove('&')) : "";
      answer(*box);
    };
  }
  std::vector<std::string> buttons;
  std::string text, defaultButton;
};

TEST_F(EditorAsksTest, EscAndTheCloseBoxAnswerCancelAndTheWindowStays) {
  form->show();
  ASSERT_TRUE(form->OpenPath(Path("every_kind.xml").string()));
  Select(Node({0, 2, 0}));
  TPropertyModel* m = form->Inspector()->Model();
  for (int r = 0; r < m->rowCount(); ++r) {
    if (m->index(r, 0).data().toString() == "OpenEHRName") {
      ASSERT_TRUE(m->setData(m->index(r, 1), "READINGS"));
    }
  }
  ASSERT_TRUE(form->IsModified());
  const std::string before = ReadFile(Path("every_kind.xml"));
  WithBox("actExit", [](QMessageBox&) { EXPECT_TRUE(PressKey(Qt::Key_Escape)); });
  EXPECT_EQ(text, "File has changed - Save file?");
  EXPECT_EQ(buttons.size(), 3u);
  for (const char* b : {"Yes", "No", "Cancel"})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end()) << b;
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->IsModified());
  WithBox("actExit", [](QMessageBox& box) { EXPECT_TRUE(CloseByWindowManager(&box)); });
  EXPECT_EQ(text, "File has changed - Save file?");
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->IsModified());
  // The window's own close box asks the same.
  buttons.clear();
  RunWhenModal(Reader([](QMessageBox&) { EXPECT_TRUE(PressKey(Qt::Key_Escape)); }));
  ASSERT_TRUE(CloseByWindowManager(form.get()));
  EXPECT_EQ(buttons.size(), 3u);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ReadFile(Path("every_kind.xml")), before);
}

TEST_F(EditorAsksTest, DeletingAsksFirstWithNoAsTheDefault) {
  form->show();
  ASSERT_TRUE(form->OpenPath(Path("every_kind.xml").string()));
  Select(Node({0, 2, 0}));
  const int groups = form->TreeModel()->rowCount(Node({0, 2}));
  WithBox("actDelete", [](QMessageBox&) { EXPECT_TRUE(PressKey(Qt::Key_Return)); });
  EXPECT_EQ(defaultButton, "No");
  EXPECT_EQ(text.rfind("Delete \"", 0), 0u) << text;
  EXPECT_NE(text.find(" nodes below it?"), std::string::npos) << text;
  EXPECT_EQ(form->TreeModel()->rowCount(Node({0, 2})), groups);
  EXPECT_FALSE(form->IsModified());
  Select(Node({0}));
  WithBox("actDeleteArchetype", [](QMessageBox&) { EXPECT_TRUE(PressKey(Qt::Key_Escape)); });
  EXPECT_EQ(defaultButton, "No");
  EXPECT_EQ(form->Collection()->GetCount(), 2);
}

TEST_F(EditorSavesTest, DeleteNamesTheNodeAndWhatIsBelowIt) {
  OpenFile("every_kind.xml");
  const QModelIndex group = Node({0, 2, 0});
  const std::string name = FromQString(Text(group));
  int below = 0;
  std::function<void(const QModelIndex&)> count = [&](const QModelIndex& i) {
    for (int r = 0; r < form->TreeModel()->rowCount(i); ++r) {
      ++below;
      count(form->TreeModel()->index(r, 0, i));
    }
  };
  count(group);
  ASSERT_GT(below, 1);
  Select(group);
  const int rows = form->TreeModel()->rowCount(Node({0, 2}));
  prompt->answers.push_back(false);
  PickAction(*form, form->Action("actDelete"));
  EXPECT_EQ(prompt->noByDefault,
            std::vector<std::string>{"Delete \"" + name + "\" and the " + std::to_string(below) + " nodes below it?"});
  EXPECT_EQ(form->TreeModel()->rowCount(Node({0, 2})), rows);
  prompt->answers.push_back(true);
  PickAction(*form, form->Action("actDelete"));
  EXPECT_EQ(form->TreeModel()->rowCount(Node({0, 2})), rows - 1);
  EXPECT_TRUE(form->IsModified());
  // An archetype likewise.
  Select(Node({1}));
  prompt->answers.push_back(false);
  PickAction(*form, form->Action("actDeleteArchetype"));
  EXPECT_EQ(form->Collection()->GetCount(), 2);
  prompt->answers.push_back(true);
  PickAction(*form, form->Action("actDeleteArchetype"));
  EXPECT_EQ(form->Collection()->GetCount(), 1);
  EXPECT_EQ(prompt->noByDefault.size(), 4u);
}

TEST_F(EditorSavesTest, TheDesktopKeysReachTheActions) {
  struct Case {
    const char* action;
    QKeySequence::StandardKey key;
  } cases[] = {
      {"actSaveToFile", QKeySequence::Save}, {"actSaveAs", QKeySequence::SaveAs}, {"actExit", QKeySequence::Quit},
      {"actNodeCut", QKeySequence::Cut},     {"actCopyCodes", QKeySequence::Copy}, {"actNodePaste", QKeySequence::Paste},
      {"actDelete", QKeySequence::Delete},
  };
  for (const auto& c : cases) {
    const QList<QKeySequence> keys = form->Action(c.action)->shortcuts();
    ASSERT_FALSE(keys.isEmpty()) << c.action;
    const QList<QKeySequence> standard = QKeySequence::keyBindings(c.key);
    if (!standard.isEmpty()) {
      EXPECT_EQ(keys, standard) << c.action;
    }
  }
  EXPECT_EQ(form->Action("actSaveToFile")->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(form->Action("actOpen")->shortcut(), QKeySequence());
  EXPECT_EQ(form->Action("actEnterLabOrder")->shortcut(), QKeySequence("Ctrl+O"));
  std::vector<std::string> menus;
  for (QAction* a : form->menuBar()->actions()) menus.push_back(FromQString(a->text()));
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Archetypes", "&Edit", "&View", "&Tools"}));

  // Ctrl+S saves.
  ASSERT_TRUE(ShowWindow(form.get()));
  OpenFile("every_kind.xml");
  Edit();
  ASSERT_TRUE(Click(form->Tree()->viewport(), form->Tree()->visualRect(Node({0})).center()));
  prompt->files.push_back(Path("every_kind.xml").string());
  ASSERT_TRUE(PressKey(Qt::Key_S, Qt::ControlModifier));
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_FALSE(form->IsModified());
  EXPECT_NE(ReadFile(Path("every_kind.xml")).find("openEHR=\"READINGS\""), std::string::npos);
  // Del on the tree asks before deleting the node; in the inspector it is
  // the editor's.
  Select(Node({0, 2, 0}));
  ASSERT_TRUE(Click(form->Tree()->viewport(), form->Tree()->visualRect(Node({0, 2, 0})).center()));
  prompt->answers.push_back(false);
  ASSERT_TRUE(PressKey(Qt::Key_Delete));
  EXPECT_EQ(prompt->noByDefault.size(), 1u);
}

TEST_F(EditorSavesTest, TheWindowOpensOnTheScreenWhateverWasStored) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  // A placement stored at a larger screen or scale.
  form->move(area.x() - 400, area.y() - 300);
  form->resize(area.width() * 2, area.height() * 2);
  form->close();
  form.reset();
  form = MakeForm();
  EXPECT_TRUE(area.contains(form->geometry())) << form->x() << "," << form->y() << " " << form->width() << "x"
                                               << form->height();
}

TEST_F(EditorSavesTest, TheInspectorDividerStoredIsTheOneShown) {
  form->show();
  OpenFile("every_kind.xml");
  Select(Node({0, 2, 0, 0}));
  QApplication::processEvents();
  const int shown = form->Inspector()->Divider();
  ASSERT_GT(shown, 100);
  ASSERT_TRUE(form->Inspector()->DividerFollowsNames());
  form->close();
  form.reset();
  // From the second start on the names read as they did.
  form = MakeForm();
  EXPECT_EQ(form->Inspector()->Divider(), shown);
  form->show();
  OpenFile("every_kind.xml");
  Select(Node({0, 2, 0, 0}));
  EXPECT_EQ(form->Inspector()->Divider(), shown);
}

// Closed while the inspector showed nothing (a start that opened nothing,
// or after Clear), the next start still fits the names: an empty
// inspector's width is not kept.
TEST_F(EditorSavesTest, AnEmptyInspectorLeavesTheNextStartFittingTheNames) {
  auto namesFit = [this](const char* what) {
    form->show();
    OpenFile("every_kind.xml");
    Select(Node({0, 2, 0, 0}));
    QApplication::processEvents();
    int needed = 0;
    TPropertyModel* names = form->Inspector()->Model();
    ASSERT_GT(names->rowCount(), 0) << what;
    for (int r = 0; r < names->rowCount(); ++r)
      needed = std::max(needed, form->Inspector()->View()->fontMetrics().horizontalAdvance(
                                    names->index(r, 0).data().toString()));
    EXPECT_GE(form->Inspector()->Divider(), needed) << what;
  };
  auto restart = [this] {
    form->close();
    form.reset();
    form = MakeForm();
  };
  // The first start opens nothing.
  form->show();
  QApplication::processEvents();
  restart();
  namesFit("after a start that opened nothing");
  PickAction(*form, form->Action("actClear"));
  QApplication::processEvents();
  restart();
  namesFit("after Clear");
}

}  // namespace
}  // namespace qv
