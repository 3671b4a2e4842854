// The archetype's live HTML form, offscreen: its controls in place of the
// panels, the add-event links, the id toggle and how the window closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>

#include "adl/openehr_converter.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/archetype_fixture.h"
#include "archetype/embedded_archetypes.h"
#include "archetype/ontology.h"
#include "forms/ui/archetyped_html_form.h"
#include "forms/ui/html_panels.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "report/ui/html_view.h"
#include "user_actions.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

const std::string kID = "openEHR-EHR-OBSERVATION.live.v1";

// at0000 entry (subid-1): a Boolean (subid-1-1), a string (subid-1-2) and an
// events group (subid-1-3) of one event with one element, or of two events.
class ArchetypedHTMLTest : public test::ArchetypeFixture {
 protected:
  void Build(int eventCount) {
    collection->Clear();
    archetype = collection->NewArchetype(kID);
    archetype->SetArchetypeID(kID);
    Terms()->AddTermDefinition("at0010", "en", "First", "");
    Terms()->AddTermDefinition("at0011", "en", "Second", "");
    TDataGroup* entry = AddGroup(Root(), "OBSERVATION", "at0000");
    AddElement(entry, "at0001", TcADLMatchType::mtBoolean);
    AddElement(entry, "at0002", TcADLMatchType::mtString);
    TDataGroup* events = AddGroup(entry, "events");
    for (int i = 0; i < eventCount; ++i) {
      TDataGroup* event = AddGroup(events, "EVENT", i == 0 ? "at0010" : "at0011");
      event->SetOccurrencesHigh(3);
      AddElement(event, "at0012", TcADLMatchType::mtString);
    }
  }
  int ChildCount(TfrmArchetypedHTML& form, const std::string& id) {
    TXMLNode* node = nullptr;
    form.Page().Document().GetRoot()->FindByID(id, node);
    return node ? node->ElementCount() : -1;
  }
};

const std::string kAddEvent = "ADDEVENT[archetype://" + kID + "/subid-1-3]";

TEST_F(ArchetypedHTMLTest, PanelsBecomeControls) {
  Build(1);
  TfrmArchetypedHTML form;
  form.ShowArchetype(collection, 0);
  QWidget* check = form.Page().Controls().Find("archetype://" + kID + "/subid-1-1");
  ASSERT_NE(check, nullptr);
  EXPECT_NE(dynamic_cast<TQvCheckBoxEdit*>(check), nullptr);
  EXPECT_EQ(check->size(), QSize(16, 16));
  EXPECT_NE(dynamic_cast<TQvStringEdit*>(form.Page().Controls().Find("archetype://" + kID + "/subid-1-2")), nullptr);
}

// The add-event link shows the program's add image and adds one instance
// at each click where it is drawn.
TEST_F(ArchetypedHTMLTest, EachAddEventClickAddsOneInstance) {
  Build(1);
  TfrmArchetypedHTML form;
  form.ShowArchetype(collection, 0);
  ASSERT_TRUE(test::ShowWindow(&form));
  TStreamRef image = form.Page().GetImage("images/ADD.png");
  ASSERT_TRUE(image) << "no image for the add-event link";
  EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(image->Bytes)).isNull());
  const int before = ChildCount(form, "subid-1-3");
  ASSERT_TRUE(test::ClickLink(form.HTMLViewer(), ToQString(kAddEvent)));
  EXPECT_EQ(ChildCount(form, "subid-1-3"), before + 1);
  ASSERT_TRUE(test::ClickLink(form.HTMLViewer(), ToQString(kAddEvent)));
  EXPECT_EQ(ChildCount(form, "subid-1-3"), before + 2);
  // Each instance has its own id in the page and its own control.
  const std::string shown = form.Page().Document().GetXML();
  EXPECT_THAT(shown, ::testing::HasSubstr("subid-1-3-1-1"));
  EXPECT_THAT(shown, ::testing::HasSubstr("subid-1-3-1-2"));
  EXPECT_NE(form.Page().Controls().Find("archetype://" + kID + "/subid-1-3-1-2-1"), nullptr);
}

TEST_F(ArchetypedHTMLTest, AChooserMustBeReadFirst) {
  Build(2);
  TfrmArchetypedHTML form;
  std::vector<std::string> messages;
  form.Page().ShowMessage = [&](const std::string& m) { messages.push_back(m); };
  form.ShowArchetype(collection, 0);
  ASSERT_TRUE(test::ShowWindow(&form));
  const std::string dom = form.Page().Document().GetXML();
  ASSERT_TRUE(test::ClickLink(form.HTMLViewer(), ToQString(kAddEvent)));
  EXPECT_THAT(messages, ::testing::ElementsAre("Have to read select"));
  EXPECT_EQ(form.Page().Document().GetXML(), dom);
}

TEST_F(ArchetypedHTMLTest, ToggleIDVisibilityTwiceRestores) {
  Build(1);
  TfrmArchetypedHTML form;
  form.ShowArchetype(collection, 0);
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  const std::string dom = form.Page().Document().GetXML();
  ASSERT_TRUE(test::Click(form.edID()));
  ASSERT_TRUE(test::TypeText("subid-1-2"));
  auto* toggle = form.findChild<QPushButton*>("RzButton1");
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(test::Click(toggle));
  EXPECT_NE(form.Page().Document().GetXML(), dom);
  ASSERT_TRUE(test::Click(toggle));
  EXPECT_EQ(form.Page().Document().GetXML(), dom);
}

// Presses a button of the modal window once it shows, or chooses "Exit
// without saving" in its File menu.
void PressLater(const QString& text) {
  test::RunWhenModal([=](QWidget* dialog) {
    auto* form = qobject_cast<TfrmArchetypedHTML*>(dialog);
    ASSERT_NE(form, nullptr);
    if (text.isEmpty()) {
      auto* bar = form->findChild<QMenuBar*>();
      ASSERT_NE(bar, nullptr);
      QMenu* file = bar->actions().value(0) ? bar->actions().value(0)->menu() : nullptr;
      ASSERT_NE(file, nullptr);
      QAction* exit = file->actions().value(0);
      ASSERT_TRUE(exit && exit->text() == "Exit without saving");
      EXPECT_TRUE(test::ChooseFromMenuBar(bar, exit));
      return;
    }
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form->findChild<QDialogButtonBox*>("RzDialogButtons1"), text)));
  });
}

TEST_F(ArchetypedHTMLTest, OKAnswersTrueCancelAndExitFalse) {
  Build(1);
  PressLater("OK");
  EXPECT_TRUE(ShowArchetypedHTML(collection, 0, nullptr));
  PressLater("Cancel");
  EXPECT_FALSE(ShowArchetypedHTML(collection, 0, nullptr));
  PressLater("");
  EXPECT_FALSE(ShowArchetypedHTML(collection, 0, nullptr));
}

// The archetypes the program carries and the archetype files of the tests
// that open (collections, and ADL that converts), coded-text choice lists
// among them (CEN-CDAI's), all preview.
TEST(ArchetypedHTMLFiles, EveryRealArchetypePreviews) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, Ref<IArchetypeCollection>>> files;
  std::vector<std::string> names;
  CreateArchetypeFinder()->ListNames(names);
  for (const std::string& name : names) {
    std::string text;
    ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype(name, text));
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    c->LoadFromString(text, name);
    files.emplace_back(name, c);
  }
  for (const auto& e : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "tests")) {
    const std::string path = e.path().string();
    // The grammar's every production holds paths that resolve nowhere, which
    // the form reports in a message box of its own.
    if (!e.is_regular_file() || path.find("/fuzz/") != std::string::npos ||
        e.path().filename() == "every_production.adl")
      continue;
    Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
    try {
      if (e.path().extension() == ".adl") {
        // As the editor opens an ADL file.
        TXMLDoc document;
        CreateOpenEHRtoXMLNative()->ConvertFile(path, &document);
        c->LoadFromDoc(document, {});
      } else if (e.path().extension() == ".xml") {
        TXMLDoc document;
        document.LoadFromFile(path);
        if (!document.GetRoot() || document.GetRoot()->Name() != "qva:qvArchetypes") continue;
        c->LoadFromDoc(document, {});
      } else {
        continue;
      }
    } catch (const std::exception&) {
      continue;  // ADL 1.4, which the readers refuse
    }
    files.emplace_back(e.path().filename().string(), c);
  }
  int shown = 0;
  for (const auto& [name, collection] : files) {
    for (int32_t i = 0; i < collection->GetCount(); ++i) {
      TfrmArchetypedHTML form;
      EXPECT_NO_THROW(form.ShowArchetype(collection, i)) << name << " " << i;
      ++shown;
    }
  }
  EXPECT_GE(shown, 8);
}

}  // namespace
}  // namespace qv
