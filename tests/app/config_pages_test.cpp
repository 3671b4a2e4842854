// The "Archetypes Installed" page over a library of the test's own.
#include "app/edit_config_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "app/app_test_support.h"
#include "app/archetype_search_form.h"
#include "app/background_job_dialog.h"
#include "config_ui/config_editor.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/description.h"
#include "util/python_http_server.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Gives the page a library in the test's temporary folder. The page finds its library and sources
// through static hooks shared by the whole process, so SetUp saves both and TearDown puts them
// back; otherwise a later test would reach into a fixture that is gone.
class ArchetypesInstalled : public test::AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    library_ = Ref<TQvADLManager>(new TQvADLManager(Path("cache")));
    savedLibrary_ = TfraArchetypeInstaller::Library();
    savedSources_ = ArchetypeLibrarySources();
    // Returns the same library on every call, so what a test reads from library_ is what the page
    // changed. It is set before the page is built, so the page cannot pick up the previous library
    // even in its constructor.
    TfraArchetypeInstaller::Library() = [this] { return Ref<IQvADLManager>(library_); };
    page_ = std::make_unique<TfraArchetypeInstaller>();
    page_->SetController(&controller_);
  }
  void TearDown() override {
    // The page goes first, while the library and hooks it may use are still in place. The hook set
    // in SetUp captures this, so it has to be replaced before the fixture dies.
    page_.reset();
    TfraArchetypeInstaller::Library() = savedLibrary_;
    ArchetypeLibrarySources() = savedSources_;
    library_ = nullptr;
    AppTempFolderTest::TearDown();
  }
  // A collection file with one archetype (or none).
  std::string CollectionFile(const std::string& name, const std::string& id) {
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    // An empty id leaves the collection without any archetype; the page lists such a file as
    // "<blank>".
    if (!id.empty()) {
      TArchetype* a = c->NewArchetype(id);
      a->SetArchetypeID(id);
      a->GetDescription()->SetVersion(3);
      a->GetDescription()->SetRevision("2.1");
      // Two lines, which the page has to show as two keyword entries.
      a->GetDescription()->SetKeywordsText("blood\r\npressure");
      a->GetDescription()->GetEnglishDescription()->SetPurpose("To record " + id);
    }
    const std::string file = Path(name).string();
    StringToFile(file, c->GetXML());
    return file;
  }
  // Declared before page_, which holds a pointer to it: members are destroyed in reverse order, so
  // the controller outlives the page.
  TConfigController controller_;
  Ref<TQvADLManager> library_;
  std::function<Ref<IQvADLManager>()> savedLibrary_;
  TArchetypeLibrarySources savedSources_;
  std::unique_ptr<TfraArchetypeInstaller> page_;
};

TEST_F(ArchetypesInstalled, AddsShowsAndDeletesCollections) {
  page_->SetData(nullptr);
  EXPECT_EQ(page_->ArchetypeIDs()->count(), 0);
  std::string next = CollectionFile("bp.xml", "openEHR-EHR-OBSERVATION.blood_pressure.v2");
  // Captures next by reference, so assigning another path to next is enough to make the following
  // Add open a different file.
  page_->chooseOpenFile = [&] { return next; };
  page_->Add();
  ASSERT_EQ(page_->ArchetypeIDs()->count(), 1);
  EXPECT_EQ(page_->ArchetypeIDs()->item(0)->text(), "openEHR-EHR-OBSERVATION.blood_pressure.v2");
  // No row was selected by the test: Add itself has to select the new archetype and fill the
  // detail fields.
  EXPECT_EQ(page_->Version()->text(), "3");
  EXPECT_EQ(page_->Revision()->text(), "2.1");
  EXPECT_EQ(page_->Purpose()->text(), "To record openEHR-EHR-OBSERVATION.blood_pressure.v2");
  EXPECT_EQ(page_->Keywords()->count(), 2);

  next = CollectionFile("empty.xml", "");
  page_->Add();
  ASSERT_EQ(page_->ArchetypeIDs()->count(), 2);
  // Looks at both rows, so the test does not depend on where the blank entry is sorted.
  bool blank = false;
  for (int i = 0; i < 2; ++i) blank = blank || page_->ArchetypeIDs()->item(i)->text() == "<blank>";
  EXPECT_TRUE(blank);

  // Deletes the last of two rows. Index 1 no longer exists afterwards, so the selection has to
  // fall back to row 0, and the second Delete relies on that selection to empty the list.
  page_->ArchetypeIDs()->setCurrentRow(1);
  page_->Delete();
  ASSERT_EQ(page_->ArchetypeIDs()->count(), 1);
  EXPECT_EQ(page_->ArchetypeIDs()->currentRow(), 0) << "past the end: the new last row";
  page_->Delete();
  EXPECT_EQ(page_->ArchetypeIDs()->count(), 0);
  EXPECT_TRUE(page_->Purpose()->text().isEmpty());
  EXPECT_EQ(page_->Keywords()->count(), 0);
}

TEST_F(ArchetypesInstalled, AnADLFileIsListedUnderAnXmlName) {
  // The ADL reader plugs in here; this one stands in for it.
  std::filesystem::path converted;
  // The hook is shared by the process and captures a local by reference; TearDown restores the
  // saved sources, so it is not called after this test.
  ArchetypeLibrarySources().ConvertADLFile = [&](const std::filesystem::path& file) {
    converted = file;
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    c->NewArchetype("openEHR-EHR-OBSERVATION.heart.v1")->SetArchetypeID("openEHR-EHR-OBSERVATION.heart.v1");
    return c;
  };
  page_->SetData(nullptr);
  // The upper-case extension checks that the file is still recognised as ADL and goes through the
  // converter. The stored name keeps the stem and changes the extension: "Heart.ADL" becomes
  // "Heart.xml".
  const std::string adl = Path("Heart.ADL").string();
  StringToFile(adl, "archetype (adl_version=1.4)\n");
  page_->chooseOpenFile = [&] { return adl; };
  page_->Add();
  EXPECT_EQ(converted, std::filesystem::path(adl));
  ASSERT_EQ(library_->GetCollectionCount(), 1);
  const std::filesystem::path stored = library_->GetCachedEntry(0)->GetFileName();
  EXPECT_EQ(stored.filename(), "Heart.xml");
  EXPECT_EQ(page_->ArchetypeIDs()->item(0)->text(), "openEHR-EHR-OBSERVATION.heart.v1");
}

TEST_F(ArchetypesInstalled, WithoutTheADLReaderAddingADLFailsAndAddsNothing) {
  page_->SetData(nullptr);
  const std::string adl = Path("x.adl").string();
  StringToFile(adl, "archetype\n");
  page_->chooseOpenFile = [&] { return adl; };
  // Add is called directly, so the exception reaches the test; behind the button the same failure
  // becomes a message. The count afterwards shows that the failure left no entry behind.
  EXPECT_THROW(page_->Add(), std::runtime_error);
  EXPECT_EQ(library_->GetCollectionCount(), 0);
}

// The refresh asks the repository in the background: the window stays
// live, Cancel ends the wait at once, and a finished refresh is shown.
TEST_F(ArchetypesInstalled, RefreshRunsInTheBackgroundAndCanBeCancelled) {
  // Builds A.v1 at a chosen version: 1 is installed, 2 is what the repository serves later.
  const auto collection = [](int version) {
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    TArchetype* a = c->NewArchetype("A.v1");
    a->SetArchetypeID("A.v1");
    a->GetDescription()->SetVersion(version);
    return c;
  };
  Ref<IArchetypeCollection> installed = collection(1);
  // The same file name as in the index below, where A.v1 has version 2 against the installed 1, so
  // the refresh finds something newer to fetch.
  installed->SetFileName("a.xml");
  ASSERT_EQ(library_->AddCollection(installed, true), 0);
  test::TPythonHttpServer server(Path("routes.json"));
  ASSERT_TRUE(server.Running());
  library_->Sources().RepositoryBase = server.Base();
  const std::string index =
      "<?xml version=\"1.0\"?><ArchetypeSearchList><fileItem filename=\"a.xml\"><archetype archetypeID=\"A.v1\" version=\"2\" "
      "revision=\"0\"/></fileItem></ArchetypeSearchList>";
  std::vector<std::string> shown;
  // Records messages instead of opening a message box, which would wait for a user.
  page_->message = [&](QWidget*, TMessageKind, const std::string& text) { shown.push_back(text); };
  page_->SetData(nullptr);
  // Looks the archetype up again at each call, so it sees a collection that the refresh has
  // replaced.
  const auto version = [&] { return library_->FindByID("A.v1")->GetArchetype(0)->GetDescription()->GetVersion(); };

  // A repository that keeps the answer back: Cancel.
  test::THttpAnswer slow{200, index};
  // Far longer than the 10 seconds allowed below, so a Refresh that waited for the answer despite
  // Cancel would fail the time check.
  slow.delaySeconds = 30;
  server.SetRoutes({{"/rest/decisionsupport/index?TYPE=TEMPLATE", slow}});
  bool windowShown = false;
  // Must be armed before Refresh, which does not return until the job ends or is cancelled. The
  // timer fires from the event loop running meanwhile, which also shows that the window stays
  // live.
  QTimer::singleShot(300, [&] {
    auto* window = page_->findChild<QDialog*>(kBackgroundJobWindow);
    windowShown = window && window->isVisible();
    if (window) {
      EXPECT_TRUE(test::Click(window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  page_->Refresh();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(windowShown);
  // A cancelled refresh reports nothing and leaves version 1 installed.
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(version(), 1);

  // A repository that answers: the newer version comes in and is shown.
  server.SetRoutes({{"/rest/decisionsupport/index?TYPE=TEMPLATE", {200, index}},
                    {"/rest/template/byname?ARCHETYPEID=A.v1", {200, collection(2)->GetXML()}}});
  page_->Refresh();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Archetypes Refreshed\n\nA.v1\n");
  EXPECT_EQ(version(), 2);
}

// Find reads the repository's index, lets the user pick in "Find
// Archetypes" and fetches what was picked; an archetype the repository
// does not give is not listed as retrieved.
TEST_F(ArchetypesInstalled, FindFetchesThePickedArchetypesFromTheRepository) {
  test::TPythonHttpServer server(Path("routes.json"));
  ASSERT_TRUE(server.Running());
  library_->Sources().RepositoryBase = server.Base();
  library_->Sources().DownloadBase = server.Base() + "adl/";
  const auto collection = [](const std::string& id) {
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    c->NewArchetype(id)->SetArchetypeID(id);
    return c->GetXML();
  };
  const std::string index =
      "<?xml version=\"1.0\"?><ArchetypeSearchList><fileItem filename=\"a.xml\"><archetype archetypeID=\"A.v1\" "
      "version=\"1\" revision=\"0\"/><archetype archetypeID=\"B.v1\"/><archetype archetypeID=\"Gone.v1\"/>"
      "</fileItem></ArchetypeSearchList>";
  // The index offers three archetypes but Gone.v1 has no route, so its fetch fails while the other
  // two succeed.
  server.SetRoutes({{"/rest/decisionsupport/index?TYPE=TEMPLATE", {200, index}},
                    {"/rest/template/byname?ARCHETYPEID=A.v1", {200, collection("A.v1")}},
                    {"/rest/template/byname?ARCHETYPEID=B.v1", {200, collection("B.v1")}}});
  std::vector<std::string> shown;
  page_->message = [&](QWidget*, TMessageKind, const std::string& text) { shown.push_back(text); };
  page_->SetData(nullptr);

  // The index is read in the background first: wait for the search dialog.
  int tries = 0;
  bool answered = false;
  QTimer poll;
  // Click on Find blocks until the search dialog closes, so the dialog has to be operated from
  // this timer. The cast gives null while no modal window or a different one is active; after 400
  // such ticks of 25 ms, about 10 seconds, polling stops and answered stays false.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TfrmArchetypeSearch*>(QApplication::activeModalWidget());
    if (!form) {
      if (++tries > 400) poll.stop();
      return;
    }
    poll.stop();
    answered = true;
    // Shown is not yet active on a real display: the window manager
    // activates the dialog a moment later.
    EXPECT_TRUE(test::ShowWindow(form));
    // Picked in another order than the index has them. The message below lists B.v1 before A.v1,
    // so it follows the order of picking.
    for (const char* id : {"Gone.v1", "B.v1", "A.v1"}) {
      EXPECT_TRUE(test::ChooseInList(form->Matches(), id));
      EXPECT_TRUE(test::Click(form->AddButton()));
    }
    EXPECT_TRUE(test::Click(form->OKButton()));
  });
  poll.start(25);
  QPushButton* find = nullptr;
  for (QPushButton* b : page_->findChildren<QPushButton*>())
    if (b->text() == "Find") find = b;
  ASSERT_TRUE(find && find->isEnabled());
  ASSERT_TRUE(test::ShowWindow(page_.get()));
  ASSERT_TRUE(test::Click(find));
  ASSERT_TRUE(answered);
  ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? "" : shown[0]);
  EXPECT_EQ(shown[0],
            "These Archetype files have been retrieved:\nB.v1\nA.v1\n\n"
            "These Archetype files could not be retrieved from the repository:\nGone.v1\n");
  EXPECT_TRUE(library_->IsKnown("A.v1"));
  EXPECT_TRUE(library_->IsKnown("B.v1"));
  EXPECT_FALSE(library_->IsKnown("Gone.v1"));
  EXPECT_EQ(page_->ArchetypeIDs()->count(), 2);
  EXPECT_EQ(page_->ArchetypeIDs()->currentRow(), 0);

  // A repository without an index: its error is shown, nothing added.
  shown.clear();
  server.SetRoutes({});
  // The direct call throws without recording a message; the click then turns the same error into
  // exactly one. The library keeps the two collections fetched before.
  EXPECT_THROW(page_->Find(), std::exception);
  ASSERT_TRUE(test::Click(find));
  EXPECT_EQ(shown.size(), 1u) << "the button shows the error";
  EXPECT_EQ(library_->GetCollectionCount(), 2);
}

TEST_F(ArchetypesInstalled, ExportWritesTheIndex) {
  page_->SetData(nullptr);
  const std::string file = Path("index.xml").string();
  page_->chooseSaveFile = [&] { return file; };
  page_->Export();
  // The exported file has to equal the library's index text exactly, here for a library with no
  // collections.
  EXPECT_EQ(ReadFile(Path("index.xml")), library_->GetIndexXML());
}


TEST_F(ArchetypesInstalled, ARaisingHandlerShowsItsMessageAndTheEditorStays) {
  Ref<TConfigItemList> registry = MakeRef<TConfigItemList>();
  registry->RegisterPage("TfraArchetypeInstaller", "Archetypes Installed", 0, nullptr);
  std::vector<std::string> shown;
  TFormMessage record = [&](QWidget*, TMessageKind, const std::string& t) { shown.push_back(t); };
  {
    TVarnConfigEditForm editor(*registry);
    // The editor and its page share one recorder, so the single message expected after the click
    // also proves that the error is not reported twice.
    editor.message = record;
    editor.Populate();
    // The editor creates its own page, separate from page_, so the file chooser and recorder have
    // to be set on this one. Both pages reach the same library through the static hook.
    auto* page = dynamic_cast<TfraArchetypeInstaller*>(editor.Current()->Frame());
    ASSERT_NE(page, nullptr);
    page->message = record;
    const std::string adl = Path("x.adl").string();
    StringToFile(adl, "archetype (adl_version=1.4)\n");
    page->chooseOpenFile = [&] { return adl; };
    QPushButton* add = nullptr;
    for (QPushButton* b : page->findChildren<QPushButton*>())
      if (b->text() == "Add") add = b;
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(test::ShowWindow(&editor));
    ASSERT_TRUE(test::Click(add));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].empty());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(library_->GetCollectionCount(), 0);
    // The page lies in a scroll area: at a small size it scrolls, not cuts.
    ASSERT_NE(editor.Current()->Scroller(), nullptr);
    editor.resize(editor.minimumSizeHint());
    // Lets the pending resize and layout events run before the sizes are read.
    QApplication::processEvents();
    EXPECT_LE(editor.width(), 498);
    QScrollArea* scroll = editor.Current()->Scroller();
    EXPECT_GE(page->width(), page->minimumSize().width());
    // Either there is a range to scroll or the viewport is tall enough for the whole page; both
    // mean that no part of it is out of reach.
    EXPECT_TRUE(scroll->verticalScrollBar()->maximum() > 0 || scroll->viewport()->height() >= page->minimumSize().height());
  }
}
}  // namespace
}  // namespace qv
