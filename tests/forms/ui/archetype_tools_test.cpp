// The archetyped message viewer and the archetype path picker, driven
// through their real widgets offscreen.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "forms/ui/select_archetype_path_form.h"
#include "forms/ui/visualize_archetype_hl7_form.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// One archetype whose definition holds the given items.
std::string ArchetypeXML(const std::string& Items, const std::string& ID = "a.v1") {
  // Items and ID go into the XML as they stand, with no escaping, so a caller must pass
  // well-formed fragments. Empty Items give a definition with nothing in it, which one of the
  // picker tests relies on.
  return "<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>" + ID +
         "</identifier></concept><definition>" + Items + "</definition></archetype></qva:qvArchetypes>";
}

// TOP holding an element, a group R of three occurrences (with an element),
// an element of two occurrences and a group of one.
const std::string kItems =
    "<DataGroup openEHR=\"TOP\"><DataElement />"
    "<DataGroup openEHR=\"R\" maxOccur=\"3\"><DataElement /></DataGroup>"
    "<DataElement maxOccur=\"2\" />"
    "<DataGroup openEHR=\"ONE\"><DataElement /></DataGroup></DataGroup>";

// Parses the text from memory; the second argument only takes the place of a file name. The tests
// keep the returned Ref in a local for as long as they use an archetype taken from it.
Ref<IArchetypeCollection> Load(const std::string& XML) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString(XML, "memory.xml");
  return c;
}

// The tree as "text" lines, two blanks a level.
void Outline(QTreeWidgetItem* Item, int Depth, std::vector<std::string>& Out) {
  // The item goes in before its children, so the lines follow the tree from top to bottom. R in
  // the picker sits at depth 2 and becomes "    R", with four blanks.
  Out.push_back(std::string(static_cast<size_t>(Depth) * 2, ' ') + Item->text(0).toStdString());
  for (int i = 0; i < Item->childCount(); ++i) Outline(Item->child(i), Depth + 1, Out);
}

// Starts the recursive overload at depth 0 for each top-level item. An empty tree gives an empty
// list.
std::vector<std::string> Outline(QTreeWidget& Tree) {
  std::vector<std::string> out;
  for (int i = 0; i < Tree.topLevelItemCount(); ++i) Outline(Tree.topLevelItem(i), 0, out);
  return out;
}

using Lines = std::vector<std::string>;

// A click on the item where the tree draws it, scrolled into view first as
// the user scrolls.
void Click(QTreeWidget& Tree, QTreeWidgetItem* Item) {
  // Scrolling moves the items inside the viewport, so the rectangle must be read only afterwards.
  // It is in viewport coordinates, which is why the click goes to the viewport and not to the tree
  // widget.
  Tree.scrollToItem(Item);
  test::Settle();
  EXPECT_TRUE(test::Click(Tree.viewport(), Tree.visualItemRect(Item).center())) << Item->text(0).toStdString();
}

TEST(SelectArchetypePath, PathsCountPositionsAndRepeatsAsLevels) {
  Ref<IArchetypeCollection> c = Load(ArchetypeXML(kItems));
  TfrmSelectArchetypePath form;
  form.ShowArchetype(*c->GetArchetype(0));
  // The clicks below need a window that is really shown, so a failure here ends the test.
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  EXPECT_EQ(form.windowTitle(), "Select Archetype Path");
  // Every item of two occurrences or more gets a "Repeat" level.
  EXPECT_EQ(Outline(*form.tvADL), (Lines{"TOP", "  ELEMENT -- uncoded", "  Repeat", "    R", "      ELEMENT -- uncoded",
                                         "  Repeat", "    ELEMENT -- uncoded", "  ONE", "    ELEMENT -- uncoded"}));
  EXPECT_FALSE(form.btnOK->isEnabled());
  QTreeWidgetItem* top = form.tvADL->topLevelItem(0);
  EXPECT_TRUE(top->child(1)->child(0)->isExpanded());
  // Each number is the position, from 1, among the siblings at that level, and a "Repeat" item
  // counts as a level of its own. The element of two occurrences is the only child of the third
  // item under TOP: 1, then 3, then 1 gives "1.3.1". The "Repeat" above R can be picked too, as
  // "1.2".
  const std::pair<QTreeWidgetItem*, std::string> picks[] = {
      {top, "1"},
      {top->child(0), "1.1"},
      {top->child(1), "1.2"},
      {top->child(1)->child(0), "1.2.1"},
      {top->child(1)->child(0)->child(0), "1.2.1.1"},
      {top->child(2)->child(0), "1.3.1"},
      {top->child(3)->child(0), "1.4.1"},
  };
  for (const auto& [item, path] : picks) {
    Click(*form.tvADL, item);
    EXPECT_EQ(form.GetPath(), path);
    EXPECT_TRUE(form.btnOK->isEnabled());
  }
}

TEST(SelectArchetypePath, TwoRootItemsLeaveTheTreeEmpty) {
  Ref<IArchetypeCollection> c = Load(ArchetypeXML("<DataGroup /><DataElement />"));
  TfrmSelectArchetypePath form;
  form.ShowArchetype(*c->GetArchetype(0));
  EXPECT_EQ(form.tvADL->topLevelItemCount(), 0);
  EXPECT_FALSE(form.btnOK->isEnabled());
  // The same form now gets an archetype with an empty definition, the other case that yields no
  // items.
  Ref<IArchetypeCollection> none = Load(ArchetypeXML(""));
  form.ShowArchetype(*none->GetArchetype(0));
  EXPECT_EQ(form.tvADL->topLevelItemCount(), 0);
}

// Acts on the picker the next modal run shows.
void WhenThePickerShows(std::function<void(TfrmSelectArchetypePath&)> Act) {
  // The action is captured by value because it runs after this function has returned. If the
  // dialog is of another type, the assertion leaves only the lambda and Act is not called.
  test::RunWhenModal([Act](QWidget* dialog) {
    auto* form = qobject_cast<TfrmSelectArchetypePath*>(dialog);
    ASSERT_NE(form, nullptr);
    Act(*form);
  });
}

TEST(SelectArchetypePath, TheModalRunAnswersThePathOnOKOnly) {
  Ref<IArchetypeCollection> c = Load(ArchetypeXML(kItems));
  // Must be set up before SelectArchetypePath, which does not return until the dialog has been
  // closed.
  WhenThePickerShows([](TfrmSelectArchetypePath& form) {
    Click(*form.tvADL, form.tvADL->topLevelItem(0)->child(1)->child(0));
    EXPECT_TRUE(test::Click(form.btnOK));
  });
  std::string path = "old";
  EXPECT_TRUE(SelectArchetypePath(*c->GetArchetype(0), path));
  EXPECT_EQ(path, "1.2.1");
  WhenThePickerShows([](TfrmSelectArchetypePath& form) {
    Click(*form.tvADL, form.tvADL->topLevelItem(0));
    EXPECT_TRUE(test::Click(form.btnCancel));
  });
  // The path still holds "1.2.1" from the first run and TOP is selected when Cancel is clicked, so
  // the empty result shows that cancelling clears the caller's string.
  EXPECT_FALSE(SelectArchetypePath(*c->GetArchetype(0), path));
  EXPECT_EQ(path, "");
}

// Gives each test a scratch directory, removed with its contents when the test ends. The process
// id in the name keeps test processes running at the same time apart.
class VisualizeArchetype : public ::testing::Test {
 protected:
  VisualizeArchetype() : dir_(fs::temp_directory_path() / ("forms_ui_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~VisualizeArchetype() override { fs::remove_all(dir_); }
  std::string Write(const std::string& Name, const std::string& Text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned. Binary mode keeps the bytes as given.
    std::ofstream(dir_ / Name, std::ios::binary) << Text;
    return (dir_ / Name).string();
  }
  fs::path dir_;
};

// Both segments end in the carriage return that separates HL7 segments, so the tests can join them
// with plain concatenation.
const std::string kMSH = "MSH|^~\\&|LAB|FAC|APP|FAC|20240101120000||ORU^R01|1|P|2.3\r";
const std::string kOBR = "OBR|1|||HIST^History^L|||20240101\r";

TEST_F(VisualizeArchetype, OnlyArchetypedObservationsAreShown) {
  TfrmVisualizeArchetypeHL7 form;
  EXPECT_EQ(form.windowTitle(), "Visualize Archetype");
  EXPECT_EQ(form.actOpenHL7->text(), "Open HL7");
  EXPECT_EQ(form.actLoadArchetype->text(), "Load Archetype");
  form.OpenHL7(Write("plain.oru", kMSH + "PID|1||1001\r" + kOBR + "OBX|1|ST|C^Code^L|1|v\r"));
  EXPECT_EQ(Outline(*form.tvHL7), (Lines{"Root"}));

  // The sub-ID, the field after the observation code, places the observations. The archetype has
  // "2" and the third OBX has "2.2", so it goes beneath it; "1" and "3" fall outside and are left
  // out. No observation has "2.1", and "Structural-1" stands in that first position.
  form.OpenHL7(Write("arch.oru", kMSH + kOBR + "OBX|1|ST|C^Code^L|1|before\r" +
                                     "OBX|2|ST|ARCHETYPE^Archetype^L^ARCHETYPE|2|a.v1\r" +
                                     "OBX|3|ST|C^Code^L|2.2|v\r" + "OBX|4|ST|C^Code^L|3|after\r"));
  EXPECT_EQ(Outline(*form.tvHL7), (Lines{"Root", "  OBX|2|ST|ARCHETYPE^Archetype^L^ARCHETYPE|2|a.v1",
                                         "    Structural-1", "    OBX|3|ST|C^Code^L|2.2|v"}));
  // A file that cannot be read leaves the tree as it was.
  EXPECT_THROW(form.OpenHL7(Write("bad.oru", "PID|1||1001\r")), std::exception);
  EXPECT_EQ(form.tvHL7->topLevelItem(0)->childCount(), 1);
}

TEST_F(VisualizeArchetype, ArchetypesShowTheirDefinitionsUnderRoot) {
  TfrmVisualizeArchetypeHL7 form;
  const std::string file = Write(
      "two.xml", "<?xml version=\"1.0\"?>\n<qva:qvArchetypes>"
                 "<archetype><concept><identifier>a.v1</identifier></concept><definition>" + kItems +
                     "</definition></archetype>"
                     "<archetype><concept><identifier>b.v1</identifier></concept><definition>"
                     "<DataGroup openEHR=\"B\" /></definition></archetype></qva:qvArchetypes>");
  // Both archetypes of the file end up side by side under one Root. The element of two occurrences
  // stands directly under TOP here, while the picker puts it below a "Repeat", so the two expected
  // outlines differ for the same items.
  form.LoadArchetype(file);
  // Only groups of more than one occurrence repeat here.
  EXPECT_EQ(Outline(*form.tvADL), (Lines{"Root", "  TOP", "    ELEMENT -- uncoded", "    Repeat", "      R",
                                         "        ELEMENT -- uncoded", "    ELEMENT -- uncoded", "    ONE",
                                         "      ELEMENT -- uncoded", "  B"}));
  EXPECT_THROW(form.LoadArchetype((dir_ / "missing.xml").string()), std::exception);
  // The two children are TOP and B from the load that succeeded.
  EXPECT_EQ(form.tvADL->topLevelItem(0)->childCount(), 2);
}

}  // namespace
}  // namespace qv
