// The main form under test: settings in memory, a prompt that answers from
// a script, collections from a fixed sample or from the real files.
#pragma once

#include "app/archetype_editor_form.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <stdexcept>
#include "app/app_test_support.h"
#include "app/archetype_tree_model.h"
#include "app/collection_files.h"
#include "app/collection_save.h"
#include "app/edit_config_registry.h"
#include "app/editor_startup.h"
#include "app/mem_table_model.h"
#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "framework/mem_ini_file.h"
#include "framework/storage_base.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/property_model.h"
#include "platform/ui/qt_text.h"
#include "util/encoders.h"
#include "util/mem_table.h"
#include "type_over.h"

namespace fs = std::filesystem;

namespace qv::test {

// Picks the action as a user does on the shown form: from the menu bar, its
// tool bar button, or, for a node action, from the tree's context menu
// opened by a right click on the current node. A dialog the action opens is
// answered by `dialog`.
inline void PickAction(TfrmArchetypeEdit& form, QAction* action, std::function<void(QWidget*)> dialog = nullptr) {
  ASSERT_NE(action, nullptr);
  bool inMenuBar = false;
  for (QObject* o : action->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o); m && detail::OfMenuBar(m)) inMenuBar = true;
  if (!form.isVisible()) {
    ASSERT_TRUE(ShowWindow(&form));
  }
  // Offered on a tool bar only (or under another caption in the menu).
  QAbstractButton* button = inMenuBar ? nullptr : ButtonFor(&form, action);
  if (button && button->isVisible()) {
    if (dialog) RunWhenModal(dialog);
    ASSERT_TRUE(Click(button)) << FromQString(action->objectName());
    return;
  }
  if (inMenuBar || !action->associatedObjects().contains(form.TreePopup())) {
    if (dialog) RunWhenModal(dialog);
    ASSERT_TRUE(PickFromMenu(form, action)) << FromQString(action->objectName());
    return;
  }
  QTreeView* tree = form.Tree();
  const QModelIndex at = tree->currentIndex();
  ASSERT_TRUE(at.isValid()) << "no current node for " << FromQString(action->objectName());
  tree->scrollTo(at);
  ChooseInMenu(action->text(), dialog);
  ASSERT_TRUE(RightClick(tree->viewport(), tree->visualRect(at).center()));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
}

// Settings held in memory.
class TMemoryStore : public TebStorageBase {
 protected:
  std::unique_ptr<TCustomIniFile> CreateGlobalIniFile() override { return std::make_unique<TMemIniFile>(); }
  std::unique_ptr<TCustomIniFile> CreateUserIniFile() override { return std::make_unique<TMemIniFile>(); }
  std::unique_ptr<TCustomIniFile> CreateCounterIniFile() override { return std::make_unique<TMemIniFile>(); }
};

// Every file reads as a fixed collection, whatever it holds; an ADL file
// has a syntax error. Collections are written as archetype XML.
class TFakeFiles : public TArchetypeXmlFiles {
 public:
  explicit TFakeFiles(std::function<Ref<IArchetypeCollection>()> make) : make_(std::move(make)) {}
  Ref<IArchetypeCollection> LoadXml(const std::string& f) override { return make_(); }
  Ref<IArchetypeCollection> LoadAdl(const std::string& f) override {
    throw std::runtime_error(" unexpected token at line 3");
  }
  Ref<IArchetypeCollection> LoadHL7(const std::string& f) override { return make_(); }

 private:
  std::function<Ref<IArchetypeCollection>()> make_;
};

// One archetype with a group of two elements under its definition, and terms.
inline Ref<IArchetypeCollection> SampleCollection() {
  auto c = MakeRef<TArchetypeCollection>();
  TArchetype* a = c->NewArchetype("openEHR-EHR-CLUSTER.sample.v1");
  a->SetArchetypeID("openEHR-EHR-CLUSTER.sample.v1");
  TDataGroup* root = a->GetDefinition()->GetRootGroup();
  auto group = CreateDataGroup(*a);
  group->SetOpenEHRName("VITALS");
  auto* g = static_cast<TDataGroup*>(root->AddItem(std::move(group)));
  for (const char* code : {"at0001", "at0002"}) {
    auto e = CreateDataElement(*a);
    e->SetOpenEHRName("ELEMENT");
    e->SetLocalCode(code);
    g->AddItem(std::move(e));
  }
  TTermDefinitionManager* terms = a->GetOntology()->GetTerminologyDefinition();
  terms->AddTermDefinition("at0001", "en", "Systolic", "Upper pressure");
  terms->AddTermDefinition("at0002", "en", "Diastolic", "Lower pressure");
  return c;
}

class EditorFormTest : public AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    store = MakeRef<TMemoryStore>();
    form = MakeForm();
  }
  void TearDown() override {
    form.reset();
    AppTempFolderTest::TearDown();
  }
  std::unique_ptr<TfrmArchetypeEdit> MakeForm() {
    auto p = std::make_unique<TScriptedPrompt>();
    prompt = p.get();
    auto f = std::make_unique<TfrmArchetypeEdit>(std::move(p), Files(), Ref<IebStore>(store.get()));
    new QAbstractItemModelTester(f->TreeModel(), QAbstractItemModelTester::FailureReportingMode::Warning, f.get());
    return f;
  }
  virtual std::unique_ptr<ICollectionFiles> Files() { return std::make_unique<TFakeFiles>(SampleCollection); }
  // Opens a collection through the Open action, as if from that file.
  void OpenFile(const std::string& name) {
    prompt->files.push_back(Path(name).string());
    PickAction(*form, form->Action("actOpen"));
  }
  QModelIndex Node(std::initializer_list<int> rows) const {
    QModelIndex i;
    for (int r : rows) i = form->TreeModel()->index(r, 0, i);
    return i;
  }
  QString Text(const QModelIndex& i) const { return i.data().toString(); }
  void Select(const QModelIndex& i) { form->Tree()->setCurrentIndex(i); }
  // Types a property's new value into the inspector's editor, by its name,
  // and confirms it with Return, as the user does.
  void EditInInspector(const QString& name, const QString& value) {
    TPropertyModel* m = form->Inspector()->Model();
    QTreeView* view = form->Inspector()->View();
    for (int r = 0; r < m->rowCount(); ++r) {
      if (m->index(r, 0).data().toString() != name) continue;
      const QModelIndex at = m->index(r, 1);
      view->setCurrentIndex(at);
      if (!view->indexWidget(at)) view->edit(at);
      QWidget* editor = view->indexWidget(at);
      auto* edit = qobject_cast<QLineEdit*>(editor);
      if (!edit && editor) edit = editor->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr) << FromQString(name);
      edit->selectAll();
      QTest::keyClicks(edit, value);
      QTest::keyClick(edit, Qt::Key_Return);
      QApplication::processEvents();
      ASSERT_EQ(m->index(r, 1).data().toString(), value) << FromQString(name);
      return;
    }
    FAIL() << "no property " << FromQString(name);
  }

  Ref<TMemoryStore> store;
  TScriptedPrompt* prompt = nullptr;
  std::unique_ptr<TfrmArchetypeEdit> form;
};

inline const fs::path kFixture = fs::path(QV_SOURCE_DIR) / "tests" / "archetype" / "data" / "all_constraints.xml";

// The form as the program makes it, over a copy of a collection file with
// every kind of node and terms in four scripts.
class EditorFormFileTest : public EditorFormTest {
 protected:
  std::unique_ptr<ICollectionFiles> Files() override { return CreateCollectionFiles(); }
  void SetUp() override {
    EditorFormTest::SetUp();
    fs::copy_file(kFixture, Path("every_kind.xml"));
  }
  std::vector<std::string> ChildTexts(const QModelIndex& i) const {
    std::vector<std::string> texts;
    for (int r = 0; r < form->TreeModel()->rowCount(i); ++r)
      texts.push_back(FromQString(Text(form->TreeModel()->index(r, 0, i))));
    return texts;
  }
  // The inspector's text for a property of the selected node.
  std::string InspectorValue(const QString& name) const {
    TPropertyModel* m = form->Inspector()->Model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == name) return FromQString(m->index(r, 1).data().toString());
    return "<no property>";
  }
  // Save on the collection's own file; Save As under any other name.
  void SaveTo(const std::string& name) {
    if (Path(name).string() == form->CurrentFileName()) {
      PickAction(*form, form->Action("actSaveToFile"));
      return;
    }
    prompt->files.push_back(Path(name).string());
    PickAction(*form, form->Action("actSaveAs"));
  }
};

// The main form as the program makes it: Qt's own message boxes and file
// dialogs, the real files, settings in memory. Whatever is left unsaved is
// dropped at the end: the window closes without asking.
class ProgramEditorTest : public AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    store = MakeRef<TMemoryStore>();
    form = std::make_unique<TfrmArchetypeEdit>(nullptr, CreateCollectionFiles(), Ref<IebStore>(store.get()));
  }
  void TearDown() override {
    if (form) form->SetCollection({});
    form.reset();
    AppTempFolderTest::TearDown();
  }

  Ref<TMemoryStore> store;
  std::unique_ptr<TfrmArchetypeEdit> form;
};

}  // namespace qv::test
