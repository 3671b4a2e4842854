// The panel base, the controller, the factory's choices and the quantity
// panel, over real archetypes and real widgets offscreen. GELLO runs through
// a parser that answers each rule text from a table, so a test decides what
// a rule concludes and sees which rules ran with which observations.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <map>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "archetype/terminology_link.h"
#include "config/framework_config.h"
#include "forms/ui/archetype_panel.h"
#include "framework/ui/collapsed_panel.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/data_element_panel.h"
#include "forms/ui/group_panels.h"
#include "forms/ui/panel_factory.h"
#include "forms/ui/pq_archetype_panel.h"
#include "forms/ui/repeating_panels.h"
#include "forms/ui/segment_panels.h"
#include "terminology/ui/snomed_lookup_combo.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "forms/ui/form_user_actions.h"
#include "user_actions.h"
#include "framework/framework.h"
#include "security/login.h"

namespace qv {
namespace {

// ---- GELLO that answers from a table ----

struct TRuleRun {
  // One rule as it was run: its text, how many observations it was given and the first two of
  // them, which stay null when fewer were passed.
  std::string text;
  int parameters = 0;
  Ref<IOCLAny> first, second;
};

// Global because the panels get their parsers from a factory and a test never holds one itself.
// SetUp empties the list, and a test may empty it again to count from a certain point.
std::vector<TRuleRun> gRuns;
// Maps a rule's text to a function, not a value, so that every run asks anew and an answer can
// also throw.
std::map<std::string, std::function<Ref<IOCLAny>()>> gAnswers;

// Stands in for the real interpreter. It reads no GELLO at all: the rule text is only a key into
// gAnswers, so "visible" or "calc" is enough as a rule.
class TTableParser : public TebInterfacedObject, public virtual IGelloParser {
 public:
  Ref<IOCLAny> ExecuteWithModel(const std::string& text, const Ref<IOCLModel>&,
                                const Ref<IOCLSequence>& parameters) override {
    // The sequence itself may be null, which counts as no parameters; the two lines below then
    // never touch it.
    TRuleRun run{text, parameters ? parameters->Count() : 0, nullptr, nullptr};
    if (run.parameters > 0) run.first = parameters->Element(0);
    if (run.parameters > 1) run.second = parameters->Element(1);
    // Recorded before the answer is looked up, so a run that ends in an exception is counted as
    // well.
    gRuns.push_back(run);
    auto it = gAnswers.find(text);
    // A forgotten answer appears as a failing rule, which panels survive without a change. A test
    // that sees nothing happen should check its rule text against the table.
    if (it == gAnswers.end()) throw std::runtime_error("no answer for " + text);
    return it->second();
  }
};

int RunsOf(const std::string& text) {
  int n = 0;
  // Adds one for each recorded run with the same text, counting since gRuns was last cleared.
  for (const TRuleRun& r : gRuns) n += r.text == text;
  return n;
}

void SetRule(TConstraint* rule, const std::string& text) {
  // The text must be the same string as the key used in gAnswers. Tests set the rule on the
  // archetype's item, not on a panel, so it can be done before the tree is built.
  rule->SetLanguage("gello");
  rule->SetExpressionText(text);
}

// ---- test panels ----

// A group that builds its children from its group, as the group panels do.
class TTestGroupPanel : public TArchetypePanel {
 public:
  void BindGroup(TDataGroup* group) override;
};

// An element with a typing edit on the change timer and an ST value.
class TTestElementPanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override {
    // The base call comes first because it makes the top row, which the edit below takes as its
    // parent.
    TDataElementPanel::Create(parentPanel, parentControl, controller);
    TopRow()->resize(TopRow()->width(), 23);
    resize(width(), 23);
    edit = new QLineEdit(TopRow());
    edit->setGeometry(300, 0, 125, 21);
    // textEdited is emitted for what a user types but not for setText. A test can therefore put
    // text in with setText without starting the timer.
    connect(edit, &QLineEdit::textEdited, this, [this] { StartChangeTimer(); });
  }
  void MarkModified(QObject* sender) override {
    // Counts each report, including those a test makes directly, before the base class does its
    // own work with it.
    ++modifiedCalls;
    TDataElementPanel::MarkModified(sender);
  }
  // Keeps the result of a calculation rule as text instead of showing it, so a test can see how
  // many values arrived and which. A null value is kept as "nil".
  void SetFromValue(const Ref<IOCLAny>& value) override { values.push_back(value ? value->AsString() : "nil"); }
  // Claims a value even with an empty edit, so each shown element writes an OBX. The tests of
  // numbering and hiding rely on that to see every position.
  bool HasValue() override { return true; }
  void FillOBX(const Ref<IOBX>& obx) override {
    obx->SetObservation_Identifier(GetTerm());
    obx->SetValue_Type("ST");
    obx->SetObservation_Value(0, edit->text().toStdString());
    // The status is the base class's decision, F or C, and that is what the status test reads back
    // from the written OBX.
    obx->SetObserv_Results_Status(ResultStatus());
  }
  void LoadFromOBX(const Ref<IOBX>& obx) override { edit->setText(QString::fromStdString(obx->GetObservation_Value(0))); }
  QLineEdit* edit = nullptr;
  int modifiedCalls = 0;
  std::vector<std::string> values;
};

void TTestGroupPanel::BindGroup(TDataGroup* group) {
  // The panel is bound to its own group before the children are added. These follow in the group's
  // order, so child index and item index agree, which Cluster1 and ElementPanel depend on.
  TArchetypePanel::BindGroup(group);
  for (int i = 0; i < group->ItemCount(); ++i) {
    TDataItem* item = group->GetItem(i);
    if (item->IsElement()) {
      static_cast<TDataElementPanel*>(AddChildPanel("TTestElementPanel"))->BindElement(static_cast<TDataElement*>(item));
    } else {
      // The recursion ends at groups without subgroups; an empty group gets no children.
      AddChildPanel("TTestGroupPanel")->BindGroup(static_cast<TDataGroup*>(item));
    }
  }
}

// AddChildPanel and CreateRegisteredObject find classes by name, so both test classes must be
// registered before the first tree is built. Static objects see to that ahead of main.
const TClassRegistration<TTestGroupPanel> kGroupClass("TTestGroupPanel");
const TClassRegistration<TTestElementPanel> kElementClass("TTestElementPanel");

// ---- archetypes ----

std::string ArchetypeXML(const std::string& items) {
  // The identifier is the same for every tree, which is why all tests below expect "test.v1"
  // wherever an archetype is named.
  return "<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>test.v1</identifier></concept>"
         "<definition>" +
         items + "</definition></archetype></qva:qvArchetypes>";
}

// OBSERVATION at0000 > group at0001 > elements at0004, at0005, at0006;
// then a group at0002 holding at0007.
const std::string kTree =
    "<DataGroup openEHR=\"OBSERVATION\" id=\"at0000\">"
    "<DataGroup openEHR=\"CLUSTER\" id=\"at0001\">"
    "<DataElement id=\"at0004\" /><DataElement id=\"at0005\" /><DataElement id=\"at0006\" /></DataGroup>"
    "<DataGroup openEHR=\"CLUSTER\" id=\"at0002\"><DataElement id=\"at0007\" /></DataGroup>"
    "</DataGroup>";

// Where a panel's last child ends, one pixel above the panel's foot (the
// top row's foot when it has none): children stand one pixel apart.
int StackBottom(TArchetypePanel* panel) {
  // The result is the height the panel should have. If the last child starts at 24 and is 23 high,
  // it is 24 + 23 + 1 = 48.
  const TArchetypePanelList& c = panel->Children();
  if (c.Count() == 0) return panel->TopRow()->y() + panel->TopRow()->height() + 1;
  return c.Last()->y() + c.Last()->height() + 1;
}

// Builds two levels of groups with plain test panels, so that the rules of the panel base can be
// seen without the behaviour of the real value panels. Tests change the archetype first and call
// Build afterwards.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRuns.clear();
    gAnswers.clear();
    // Installs the table parser for the whole process. TearDown puts empty services back, so no
    // later test gets it.
    SetGelloServices({[] { return Ref<IGelloParser>(new TTableParser()); }, nullptr, nullptr});
    collection = MakeRef<TArchetypeCollection>();
    collection->LoadFromString(ArchetypeXML(kTree), "memory.xml");
    archetype = collection->GetArchetype(0);
    // The definition has an unnamed root group of its own; the OBSERVATION of kTree is that
    // group's first item, which Observation() fetches.
    rootGroup = archetype->GetDefinition()->GetRootGroup();
    setup = GetFrameworkConfig()->GetArchetypeConfig();
    // The level of detail belongs to the shared configuration. It is kept here and restored in
    // TearDown, as tests that follow would otherwise run at level 2.
    oldLevel = setup->GetLevelOfDetail();
    setup->SetLevelOfDetail(2);
    box.resize(800, 600);
    controller.SetArchetypeContainer(&box);
  }
  void TearDown() override {
    // Deletes the panel tree while the box and the controller it uses still exist; as members they
    // go only after TearDown. A test that never builds leaves null here, which delete accepts.
    delete root;
    setup->SetLevelOfDetail(oldLevel);
    SetGelloServices({});
  }

  // These casts are unchecked. They hold for the shape of kTree alone, where clusters are groups
  // and the items of clusters are elements.
  TDataGroup* Observation() const { return static_cast<TDataGroup*>(rootGroup->GetItem(0)); }
  TDataGroup* Cluster(int i) const { return static_cast<TDataGroup*>(Observation()->GetItem(i)); }
  TDataElement* Element(int cluster, int i) const { return static_cast<TDataElement*>(Cluster(cluster)->GetItem(i)); }

  // The tree bound to the OBSERVATION, first loaded (which ends the busy
  // time of construction).
  void Build() {
    // The steps go in a fixed order: make the panel by its class name, create its controls, give
    // it a width, bind it to the group, which builds the children, and then load.
    root = static_cast<TTestGroupPanel*>(CreateRegisteredObject("TTestGroupPanel"));
    root->Create(nullptr, &box, &controller);
    root->resize(780, root->height());
    root->BindGroup(Observation());
    // A panel is busy until its first load, and a busy panel passes no change on. The loop below
    // loads each panel itself, so no later MarkModified is lost.
    root->LoadSubtree(nullptr);
    for (TArchetypePanel* p : All(root)) p->LoadSubtree(nullptr);
  }
  static std::vector<TArchetypePanel*> All(TArchetypePanel* p) {
    // A panel is listed before its children, so the result starts with the panel that was asked
    // for.
    std::vector<TArchetypePanel*> out{p};
    for (int i = 0; i < p->Children().Count(); ++i)
      for (TArchetypePanel* c : All(p->Children().Items(i))) out.push_back(c);
    return out;
  }
  TArchetypePanel* Cluster1() const { return root->Children().Items(0); }
  // Valid only for a tree whose panels mirror the archetype one for one, as TTestGroupPanel builds
  // it; both indexes count from zero.
  TTestElementPanel* ElementPanel(int cluster, int i) const {
    return static_cast<TTestElementPanel*>(root->Children().Items(cluster)->Children().Items(i));
  }
  std::vector<std::string> SubIDs(THL7ResultBuilder& b) {
    std::vector<std::string> out;
    THL7EditingModel& m = b.GetModel();
    // The sub-IDs come in the order the panels wrote their OBX, so a comparison checks order as
    // well as numbering.
    for (int i = 0; i < m.GetOBXCount(); ++i) out.push_back(m.GetOBXItem(i)->GetObservation_SubID());
    return out;
  }

  Ref<IArchetypeCollection> collection;
  TArchetype* archetype = nullptr;
  TDataGroup* rootGroup = nullptr;
  Ref<IArchetypeConfig> setup;
  int oldLevel = 2;
  QWidget box;
  TArchetypeUIController controller;
  TTestGroupPanel* root = nullptr;
};

// A path joins the local codes of all nodes from the OBSERVATION down, each in brackets. The
// definition's unnamed root group adds nothing to it.
TEST_F(PanelTest, PathsAreArchetypePathsComputedOnce) {
  Build();
  TTestElementPanel* e = ElementPanel(0, 0);
  EXPECT_EQ(e->GetPath(), "[at0000][at0001][at0004]");
  EXPECT_EQ(Cluster1()->GetPath(), "[at0000][at0001]");
  // A later binding leaves the path as it was first computed.
  e->SetItem(Element(1, 0));
  EXPECT_EQ(e->GetPath(), "[at0000][at0001][at0004]");
  // A node without a local code adds a slash and its openEHR name.
  Cluster(1)->SetLocalCode("");
  Cluster(1)->SetOpenEHRName("items");
  // This panel is first asked for its path here, after the group was renamed, so the new name can
  // show. A path asked for earlier would have kept [at0002].
  EXPECT_EQ(ElementPanel(1, 0)->GetPath(), "[at0000]/items[at0007]");
}

TEST_F(PanelTest, TreeShapeDepthAndHeights) {
  Build();
  EXPECT_EQ(root->GetDepth(), 0);
  EXPECT_EQ(Cluster1()->GetDepth(), 1);
  EXPECT_EQ(ElementPanel(0, 2)->GetDepth(), 2);
  // The top panel is found through both levels of parents; an element and its cluster share the
  // same one.
  EXPECT_EQ(ElementPanel(0, 2)->GetTopPanel(), root);
  // Children stack under each other; the label sits by depth.
  EXPECT_GT(ElementPanel(0, 1)->y(), ElementPanel(0, 0)->y());
  // The label position belongs to depth 2, since the element sits under a cluster under the root.
  EXPECT_EQ(ElementPanel(0, 0)->GetLabel()->x(), 54);
  EXPECT_EQ(Cluster1()->height(), StackBottom(Cluster1()));
  // An unknown class adds nothing.
  const int before = root->Children().Count();
  // The class lookup fails before anything enters the child list, so the caller gets the exception
  // and an unchanged tree.
  EXPECT_THROW(root->AddChildPanel("TNoSuchPanel"), EClassNotFound);
  EXPECT_EQ(root->Children().Count(), before);
}

// Indexes count from zero, path parts from one: index 2 under "2.1" gives "2.1.3". Under an empty
// path the number stands alone, without a leading dot.
TEST_F(PanelTest, ChildPathsAreOneBased) {
  EXPECT_EQ(TArchetypePanel::ChildPath("", 0), "1");
  EXPECT_EQ(TArchetypePanel::ChildPath("2.1", 2), "2.1.3");
  Build();
  THL7ResultBuilder b(collection, 0, 4);
  // Groups leave a line in GetLines but no OBX, which is why there are seven lines and only four
  // sub-IDs.
  root->WriteResult(b, "");
  // The root's children write at 1 and 2, the third child of 1 at 1.3.
  EXPECT_EQ(SubIDs(b), (std::vector<std::string>{"1.1", "1.2", "1.3", "2.1"}));
  EXPECT_EQ(b.GetLines(), (std::vector<std::string>{": TTestGroupPanel", "1: TTestGroupPanel", "1.1: TTestElementPanel",
                                                     "1.2: TTestElementPanel", "1.3: TTestElementPanel",
                                                     "2: TTestGroupPanel", "2.1: TTestElementPanel"}));
  // Written from 2.1, the third child is at 2.1.3.
  THL7ResultBuilder b2(collection, 0, 4);
  Cluster1()->WriteResult(b2, "2.1");
  EXPECT_EQ(SubIDs(b2), (std::vector<std::string>{"2.1.1", "2.1.2", "2.1.3"}));
}

TEST_F(PanelTest, AHiddenPanelIsOnePixelWritesNothingAndIsNotValidated) {
  // The rule is false from the start, so whether an error appears depends only on whether the
  // panel is shown.
  SetRule(Cluster(0)->GetisValid(), "invalid");
  gAnswers["invalid"] = [] { return Ref<IOCLAny>(GetGelloGlobals()->False()); };
  Build();
  TRzErrorHandler shownErrors;
  // The same panel is first validated while shown. Its one error proves that the rule works, so
  // that the zero further down is due to the hiding.
  Cluster1()->Validate(&shownErrors);
  EXPECT_EQ(shownErrors.ErrorCount(), 1);

  Cluster1()->SetShown(false);
  EXPECT_EQ(Cluster1()->height(), 1);
  EXPECT_FALSE(Cluster1()->isHidden()) << "a line is left, not an invisible panel";
  THL7ResultBuilder b(collection, 0, 4);
  root->WriteResult(b, "");
  // Hiding the first cluster does not renumber the second: its element keeps 2.1 and does not move
  // up to 1.1.
  EXPECT_EQ(SubIDs(b), (std::vector<std::string>{"2.1"}));
  EXPECT_EQ(b.GetLines(), (std::vector<std::string>{": TTestGroupPanel", "2: TTestGroupPanel", "2.1: TTestElementPanel"}));
  TRzErrorHandler errors;
  // Cleared so that the count after the command leaves out the run made by the validation above.
  gRuns.clear();
  root->Command(pcValidate, "", 0, "", &errors);
  EXPECT_EQ(errors.ErrorCount(), 0);
  EXPECT_EQ(RunsOf("invalid"), 0);
  // CheckValidity runs the rule of a hidden panel too, reporting only.
  TRzErrorHandler checked;
  Cluster1()->CheckValidity(&checked);
  EXPECT_EQ(checked.ErrorCount(), 1);
  // Shown again, it takes its height back.
  Cluster1()->SetShown(true);
  EXPECT_EQ(Cluster1()->height(), StackBottom(Cluster1()));
}

TEST_F(PanelTest, UnknownVisibilityShowsOnAChangeAndRestoresVisibleAtStartOnRecalculation) {
  // With hidden as the starting state, the two meanings of an unknown answer can be told apart:
  // after a change it shows the panel, on a forced recalculation it returns the panel to hidden.
  Element(0, 1)->SetVisibleAtStart(false);
  SetRule(Element(0, 1)->GetisVisible(), "visible");
  gAnswers["visible"] = [] { return Ref<IOCLAny>(GetGelloGlobals()->Unknown()); };
  Build();
  TTestElementPanel* target = ElementPanel(0, 1);
  EXPECT_FALSE(target->IsShown());
  // The change comes from a sibling, since a panel does not run its own rules when it is itself
  // the sender.
  ElementPanel(0, 0)->MarkModified(nullptr);
  EXPECT_TRUE(target->IsShown());
  ASSERT_EQ(RunsOf("visible"), 1);
  // The rule had the root observation and the panel's own.
  auto* first = dynamic_cast<TPanelObservation*>(gRuns.back().first.get());
  auto* second = dynamic_cast<TPanelObservation*>(gRuns.back().second.get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetPanel(), root);
  EXPECT_EQ(second->GetPanel(), target);
  EXPECT_TRUE(controller.GetModified());

  // The answer is still unknown here, so the panel goes back to the archetype's value for the
  // start, which is hidden.
  root->Command(pcRecalculate, "FORCECALCULATE", 0, "");
  EXPECT_FALSE(target->IsShown());
  gAnswers["visible"] = [] { return Ref<IOCLAny>(GetGelloGlobals()->True()); };
  root->Command(pcRecalculate, "", 0, "");
  EXPECT_TRUE(target->IsShown());
  // A failing rule leaves the panel as it was.
  gAnswers["visible"] = []() -> Ref<IOCLAny> { throw std::runtime_error("broken rule"); };
  // The exception of a broken rule must stop inside the panel. Otherwise one bad rule would end
  // the recalculation for all panels, and it would come up again with each change a user makes.
  EXPECT_NO_THROW(root->Command(pcRecalculate, "", 0, ""));
  EXPECT_NO_THROW(ElementPanel(0, 0)->MarkModified(nullptr));
  EXPECT_TRUE(target->IsShown());
}

// If a panel ran its own calculation after its own change, the result would replace what the user
// has just typed there.
TEST_F(PanelTest, ASenderNeverRunsItsOwnRules) {
  SetRule(Element(0, 0)->GetisCalculated(), "calc");
  gAnswers["calc"] = [] { return Ref<IOCLAny>(NewOCLInteger(5)); };
  Build();
  TTestElementPanel* e = ElementPanel(0, 0);
  e->MarkModified(nullptr);
  EXPECT_EQ(RunsOf("calc"), 0);
  EXPECT_TRUE(e->values.empty());
  // Another panel's change runs it, and the value reaches the panel.
  ElementPanel(0, 1)->MarkModified(nullptr);
  EXPECT_EQ(RunsOf("calc"), 1);
  // One change elsewhere gives exactly one calculation and one value, the integer 5 kept as its
  // text.
  EXPECT_EQ(e->values, (std::vector<std::string>{"5"}));
  // A busy panel sends nothing.
  root->Command(pcSetBusy, "", 0, "");
  ElementPanel(0, 1)->MarkModified(nullptr);
  EXPECT_EQ(RunsOf("calc"), 1);
}

TEST_F(PanelTest, SubscribeToSkipsChangesOutsideItsPaths) {
  // Subscriptions name full archetype paths. The element at0006 listens to at0005 alone, so the
  // change of at0004 passes it by.
  Element(0, 2)->GetSubscribeTo().Add("[at0000][at0001][at0005]");
  SetRule(Element(0, 2)->GetisCalculated(), "calc");
  gAnswers["calc"] = [] { return Ref<IOCLAny>(NewOCLString("x")); };
  Build();
  ElementPanel(0, 0)->MarkModified(nullptr);  // at0004: not subscribed
  EXPECT_EQ(RunsOf("calc"), 0);
  ElementPanel(0, 1)->MarkModified(nullptr);  // at0005
  EXPECT_EQ(RunsOf("calc"), 1);
  // Without a sender there is no path to compare, and the panel then counts as subscribed. A
  // recalculation of the whole tree is thus never filtered out.
  EXPECT_TRUE(ElementPanel(0, 2)->IsSubscribedTo(nullptr));
}

TEST_F(PanelTest, AFinerLevelOfDetailHidesWithoutVisitingChildren) {
  // The fixture runs at level 2 and this group asks for 3, so it is too fine to show. Its rule is
  // set on a child to reveal whether the visit goes on below the hidden group.
  Cluster(0)->SetLevelOfDetail(3);
  SetRule(Element(0, 2)->GetisCalculated(), "calc");
  gAnswers["calc"] = [] { return Ref<IOCLAny>(NewOCLString("x")); };
  Build();
  // The group is hidden when the change goes through the tree, not when it is bound. Even the
  // panel that sent the change disappears with it.
  ElementPanel(0, 0)->MarkModified(nullptr);
  EXPECT_FALSE(Cluster1()->IsShown());
  EXPECT_EQ(Cluster1()->height(), 1);
  EXPECT_EQ(RunsOf("calc"), 0) << "the hidden group's children were visited";
  // The level-of-detail command shows it at level 3.
  root->Command(pcLevelOfDetail, "", 3, "");
  EXPECT_TRUE(Cluster1()->IsShown());
  root->Command(pcLevelOfDetail, "", 2, "");
  EXPECT_FALSE(Cluster1()->IsShown());
}

TEST_F(PanelTest, ResultStatusIsCorrectedOnlyForALoadedValueThatChanged) {
  Build();
  THL7ResultBuilder source(collection, 0, 4);
  Ref<IOBX> obx = source.GetModel().AddOBX();
  obx->SetValue_Type("ST");
  obx->SetObservation_Value(0, "loaded");
  obx->SetDate_Of_Observation("20261228");
  // The node carries an OBX with a value and a date, which is what makes a panel count as loaded.
  TArchetypeNode node(obx, "OBX", "1");
  struct TCase {
    bool load, modify;
    const char* status;
  };
  // C needs both a loaded value and a change to it. Loaded and left alone is F, and so is a value
  // typed into a panel that had none.
  for (const TCase& c : {TCase{true, true, "C"}, TCase{true, false, "F"}, TCase{false, true, "F"}}) {
    TTestElementPanel* e = ElementPanel(0, 0);
    // A node without a segment is only a place in the tree; loading it leaves the panel not
    // loaded.
    TArchetypeNode placeholder(nullptr, "", "1");
    // All cases use the same panel. Loading again must clear the modified mark of the case before,
    // or the second case would give C instead of F.
    e->LoadSubtree(c.load ? &node : &placeholder);
    EXPECT_EQ(e->IsLoaded(), c.load);
    if (c.load) {
      EXPECT_EQ(e->edit->text(), "loaded");
      EXPECT_EQ(e->GetObservationTime(), "20261228");
    }
    if (c.modify) e->MarkModified(nullptr);
    THL7ResultBuilder b(collection, 0, 4);
    e->WriteResult(b, "1.1");
    ASSERT_EQ(b.GetModel().GetOBXCount(), 1);
    EXPECT_EQ(b.GetModel().GetOBXItem(0)->GetObserv_Results_Status(), c.status);
  }
  // A node of another segment is loaded without a date.
  TArchetypeNode pid(THL7ComboBase::NewSegment("PID", nullptr), "PID", "1");
  EXPECT_NO_THROW(ElementPanel(0, 1)->LoadSubtree(&pid));
  EXPECT_TRUE(ElementPanel(0, 1)->IsLoaded());
  EXPECT_EQ(ElementPanel(0, 1)->GetObservationTime(), "");
  // "RESET_EDIT" forgets the load.
  root->Command(pcText, "RESET_EDIT", 0, "");
  EXPECT_FALSE(ElementPanel(0, 0)->IsLoaded());
}

TEST_F(PanelTest, FullPathsGoToTheAlternateIdentifier) {
  Build();
  THL7ResultBuilder b(collection, 0, 4);
  b.SetUseFullPath(true);
  // The hash is switched off because the test expects the path itself in the alternate identifier.
  b.SetUseArchetypeHash(false);
  ElementPanel(0, 0)->WriteResult(b, "1.1");
  Ref<IHL7CE> id = b.GetModel().GetOBXItem(0)->GetObservation_Identifier();
  EXPECT_EQ(id->GetAlternateIdentifier(), "[at0000][at0001][at0004]");
  EXPECT_EQ(id->GetNameOfAlternateCodingSystem(), "test.v1");
}

TEST_F(PanelTest, TypingReportsOnceAfterAQuietSecond) {
  Build();
  TTestElementPanel* e = ElementPanel(0, 0);
  ASSERT_TRUE(test::ShowWindow(&box));
  ASSERT_TRUE(test::Click(e->edit));
  ASSERT_TRUE(test::TypeText("12"));
  // The pause is shorter than the second the timer waits, so the text typed next must start the
  // wait again.
  QTest::qWait(500);
  ASSERT_TRUE(test::TypeText("3"));
  // 1.2 s have now passed since the first text but only 0.7 s since the last, so nothing is
  // reported. 0.6 s later the quiet time is 1.3 s and the one report is there.
  QTest::qWait(700);
  EXPECT_EQ(e->modifiedCalls, 0) << "reported before a second's pause";
  QTest::qWait(600);
  EXPECT_EQ(e->modifiedCalls, 1);
  // Waits longer than another whole period, to show that the timer does not fire again by itself.
  QTest::qWait(1200);
  EXPECT_EQ(e->modifiedCalls, 1);
  EXPECT_TRUE(e->IsModified());
}

TEST_F(PanelTest, FocusEnteringAPanelMakesItTheCurrentRowUpTheTree) {
  Build();
  box.show();
  // Qt gives the focus to a widget only in the active window, so the test waits for that before it
  // uses setFocus.
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  Cluster1()->SetCollapsable(true);
  const int height = Cluster1()->height();
  // The focus goes to an element two levels down, yet both ancestors must learn of it: the cluster
  // notes the element, the root notes the cluster.
  ElementPanel(0, 1)->edit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Cluster1()->GetCurrentChild(), ElementPanel(0, 1));
  EXPECT_EQ(root->GetCurrentChild(), Cluster1());
  EXPECT_EQ(Cluster1()->height(), height) << "entering an open panel leaves its height";
  ElementPanel(1, 0)->edit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(root->GetCurrentChild(), root->Children().Items(1));
}

// A folded panel shows its bar and hides what it holds: Tab reaches the bar
// and no hidden control; Space on the bar opens it and the user goes on in
// its first control; the glyph folds it again and a click on the bar opens it.
TEST_F(PanelTest, AFoldedPanelOpensByItsBar) {
  Build();
  TArchetypePanel* cluster = Cluster1();
  cluster->TopRow()->resize(cluster->TopRow()->width(), 20);  // room for the glyph
  // Text and state are set on the bound panel before the window shows, so the first thing seen is
  // the folded bar.
  cluster->SetCollapsedMessage("Cluster");
  cluster->SetCollapsed(true);  // as a section without a term is bound
  ASSERT_TRUE(test::ShowWindow(&box));
  TCollapsedPanel* bar = cluster->Header();
  ASSERT_TRUE(bar->isVisible()) << "the folded bar shows";
  EXPECT_FALSE(ElementPanel(0, 0)->edit->isVisible()) << "what a folded panel holds is hidden";
  EXPECT_TRUE(test::CheckWindow(&box));
  ASSERT_TRUE(test::FocusByTab(bar));
  // Tabbing through the form must not unfold sections on the way; opening takes the key or a
  // click.
  EXPECT_TRUE(bar->isVisible()) << "the focus alone does not open it";
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(ElementPanel(0, 0)->edit->isVisible());
  // The bar that had the focus is gone after opening, so the focus must have moved on to the first
  // control inside.
  EXPECT_TRUE(test::HasFocus(ElementPanel(0, 0)->edit));
  EXPECT_TRUE(test::CheckWindow(&box));
  QWidget* glyph = nullptr;
  // The glyph has no accessor of its own here and is found by its class among all the widgets of
  // the cluster.
  for (QWidget* w : cluster->findChildren<QWidget*>())
    if (dynamic_cast<TOpenedImage*>(w)) glyph = w;
  ASSERT_TRUE(test::Click(glyph));
  ASSERT_TRUE(bar->isVisible()) << "the glyph folds";
  ASSERT_TRUE(test::Click(bar));
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(ElementPanel(0, 0)->edit->isVisible());
  EXPECT_TRUE(test::CheckWindow(&box));
}

TEST_F(PanelTest, PanelsAsObservations) {
  Build();
  Ref<IOCLObservation> o = root->CreateObservation();
  EXPECT_EQ(o->GetTypeName(), "Observation");
  EXPECT_EQ(o->GetComponentCount()->GetIntegerValue(), 2);
  // Component numbers count from zero, unlike the parts of a path, so 1 is the second cluster.
  Ref<IOCLObservation> component = o->GetComponent(NewOCLInteger(1));
  // The plain pointer is good only while something holds the observation, so the reference stays
  // in a variable of its own. The same goes for foundRef and secondRef.
  auto* c = dynamic_cast<TPanelObservation*>(component.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetPanel(), root->Children().Items(1));
  // The first part stands for the observation that is asked and is skipped. From there 1.3 leads
  // to the first cluster and its third element, ElementPanel(0, 2).
  Ref<IOCLObservation> foundRef = o->FindObservation(NewOCLString("x.1.3"));
  auto* found = dynamic_cast<TPanelObservation*>(foundRef.get());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetPanel(), ElementPanel(0, 2));
  // The parent of the found element is its cluster, with three components, and not the root, which
  // has two.
  EXPECT_EQ(found->GetParentObservation()->GetComponentCount()->GetIntegerValue(), 3);
  EXPECT_EQ(o->GetParentObservation(), nullptr);
  EXPECT_EQ(o->GetArchetypeId()->GetValue(), "test.v1");
  Ref<IOCLObservation> secondRef = o->GetComponents()->ObservationAt(1);
  auto* second = dynamic_cast<TPanelObservation*>(secondRef.get());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetPanel(), root->Children().Items(1));
  EXPECT_TRUE(o->GetObservationValue()->IsNull());
  // An element's OBX is what it writes; its value type shows.
  ElementPanel(0, 2)->edit->setText("abc");
  // The observation reads the panel by letting it write an OBX, so type and value are those a
  // result would contain.
  Ref<IOCLObservation> leaf = ElementPanel(0, 2)->CreateObservation();
  EXPECT_EQ(leaf->GetValueType()->GetValue(), "ST");
  EXPECT_EQ(leaf->GetDisplayString(nullptr)->GetValue(), "TBA for ST");
  // Its text as a GELLO value is the value it writes, whole.
  for (const char* typed : {"abc", "a text of more than twenty characters"}) {
    ElementPanel(0, 2)->edit->setText(typed);
    EXPECT_EQ(ElementPanel(0, 2)->CreateObservation()->AsString(), typed);
  }
  EXPECT_EQ(dynamic_cast<TPanelObservation*>(leaf.get())->IsLeaf()->GetValue(), TOCLBool::oclTrue);
  EXPECT_EQ(dynamic_cast<TPanelObservation*>(o.get())->IsLeaf()->GetValue(), TOCLBool::oclFalse);
  // A group writes no OBX: an empty one stands in.
  EXPECT_EQ(o->GetValueType()->GetValue(), "");
  // What the panel does not answer is refused as a typecast.
  try {
    // FAIL comes right after the call, so returning normally is a failure too, not just an
    // exception with another text.
    o->GetOBR();
    FAIL() << "GetOBR answered";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "unsupported interface in typecast");
  }
  EXPECT_THROW(TPanelObservation(nullptr), EAssertionFailed);
}

TEST_F(PanelTest, ToolsStripShowsTheRowButtonsBoundToTheAskingPanel) {
  Build();
  // Starts as null and is set by the tool's callback, which is handed the panel the tool works
  // for, not the panel whose strip shows it.
  TArchetypePanel* asked = nullptr;
  Cluster1()->ShowAddRowTool([&](TArchetypePanel* p) { asked = p; });
  // The cluster's top row is empty, so the first element's strip hosts it.
  TToolsPanel* tools = ElementPanel(0, 0)->Tools();
  ASSERT_NE(tools->AddButton(), nullptr);
  EXPECT_EQ(tools->AddButton()->toolTip(), "Add Another Row");
  ASSERT_TRUE(test::ShowWindow(&box));
  // It shows beside the element's row, where the user clicks it.
  ASSERT_TRUE(test::Click(tools->AddButton()));
  EXPECT_EQ(asked, Cluster1());
  Cluster1()->ShowDeleteRowTool([](TArchetypePanel*) {});
  EXPECT_EQ(tools->DeleteButton()->toolTip(), "Delete Current Row");
  // The buttons are hidden, not deleted, so the strip can still be asked for them afterwards.
  root->Command(pcText, "CLEAR_TOOLS", 0, "");
  EXPECT_TRUE(tools->AddButton()->isHidden());
  EXPECT_TRUE(tools->DeleteButton()->isHidden());
}

// Begin and end are counted. The box stops painting at the first begin and starts again when the
// count is back at zero, so a method that updates may call another that does the same.
TEST(ArchetypeUIController, NestedUpdatesSwitchTheBoxOnce) {
  QWidget box;
  TArchetypeUIController c;
  c.BeginUpdate();  // no box yet: nothing to switch
  c.EndUpdate();
  c.SetArchetypeContainer(&box);
  c.BeginUpdate();
  c.BeginUpdate();
  EXPECT_FALSE(box.updatesEnabled());
  c.EndUpdate();
  EXPECT_FALSE(box.updatesEnabled());
  c.EndUpdate();
  EXPECT_TRUE(box.updatesEnabled());
  EXPECT_EQ(c.GetUpdateCount(), 0);
  // A panel on which Create was never called has no controller, and asking for it fails at once
  // instead of giving back null.
  TArchetypePanel noController;
  EXPECT_THROW(noController.GetController(), EAssertionFailed);
}

TEST(ArchetypePanelList, ListsWithoutOwning) {
  TArchetypePanelList list;
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.TotalHeight(), 1);
  // The test's own pointers delete the panels. A list that deleted what it removes would free them
  // a second time.
  auto a = std::make_unique<TArchetypePanel>(), b = std::make_unique<TArchetypePanel>();
  a->resize(10, 20);
  b->resize(10, 5);
  list.Add(a.get());
  list.Add(b.get());
  // The heights and one pixel more: 20 + 5 + 1 = 26. An empty list therefore gives 1, not 0, which
  // the height of an emptied repeater below includes.
  EXPECT_EQ(list.TotalHeight(), 26);
  list.Remove(a.get());
  // Removing a panel that is no longer in the list does nothing, so callers need not check first.
  list.Remove(a.get());
  EXPECT_FALSE(list.Contains(a.get()));
  EXPECT_EQ(list.Last(), b.get());
}

// ---- factory ----

class TFakeTerminology : public TebInterfacedObject, public virtual ITerminologyLink {
 public:
  explicit TFakeTerminology(bool local) : local_(local) {}
  bool IsLocalSnomedAvailable() override { return local_; }
  // Counts a query with a colon, which is how a refinement is written, as not simple. That is
  // enough to steer the choice between the panels.
  bool IsSimpleQuery(const std::string& query) override { return query.find(':') == std::string::npos; }

 private:
  bool local_;
};

// Adds nothing to its base; the factory tests only need an archetype whose items they can change,
// and they build no panels.
class PanelFactoryTest : public PanelTest {};

TEST_F(PanelFactoryTest, ElementClassesByOccurrencesAndConstraint) {
  TDataElement* e = Element(0, 0);
  e->SetADLMatchType(TcADLMatchType::mtQuantity);
  EXPECT_EQ(ChooseElementPanelClass(*e, ""), "TPQArchetypePanel");
  // More than one occurrence leads to the repeater, whatever the type of the element.
  e->SetOccurrencesHigh(2);
  EXPECT_EQ(ChooseElementPanelClass(*e, ""), "TRepeatingElementPanel");
  // The second argument names the class that is asking. The repeater thereby gets the panel for a
  // single row; without it, it would be given another repeater, and so on without end.
  EXPECT_EQ(ChooseElementPanelClass(*e, "TRepeatingElementPanel"), "TPQArchetypePanel");
  // Back to a single occurrence, as every choice below would otherwise be the repeater.
  e->SetOccurrencesHigh(1);

  e->SetADLMatchType(TcADLMatchType::mtBoolean);
  // The constraint object belongs to the match type, so it is fetched only after the type has been
  // set. The ordinal further down follows the same order.
  auto* b = dynamic_cast<TBooleanData*>(e->GetDomainDataType());
  ASSERT_TRUE(b);
  struct TCase {
    bool yesNo, unknown;
    const char* panel;
  };
  // Yes and no as words give radio buttons. Otherwise an allowed unknown gives the panel with a
  // third state, and only a strict true or false fits a check box.
  for (const TCase& c : {TCase{true, true, "TBooleanRadioButtonPanel"}, TCase{false, true, "TBooleanArchetypePanel"},
                         TCase{false, false, "TBooleanCheckBoxArchetypePanel"}}) {
    b->SetUseYesNo(c.yesNo);
    b->SetAllowUnknown(c.unknown);
    EXPECT_EQ(ChooseElementPanelClass(*e, ""), c.panel);
  }

  e->SetADLMatchType(TcADLMatchType::mtOrdinalChoice);
  auto* o = dynamic_cast<TOrdinalData*>(e->GetDomainDataType());
  ASSERT_TRUE(o);
  // An ordinal with no codes offers nothing to choose from, so it falls back to a text edit; one
  // code is enough for the coded panel.
  EXPECT_EQ(ChooseElementPanelClass(*e, ""), "TStringArchetypePanel");
  o->GetOrdinalList()->Add().Code = "at0010";
  EXPECT_EQ(ChooseElementPanelClass(*e, ""), "TCodedOrdinalArchetypePanel");
  // A value outside the known styles, as could come from a newer archetype, must be refused by an
  // assertion rather than given some default panel.
  o->SetDisplayStyle(static_cast<TCodeDisplayStyle>(3));
  try {
    ChooseElementPanelClass(*e, "");
    FAIL() << "style 3 was accepted";
  } catch (const EAssertionFailed& x) {
    EXPECT_TRUE(std::string(x.what()).starts_with("New type of DisplayStyle"));
  }
}

TEST_F(PanelFactoryTest, TerminologyConstraintsByQueryAndLocalDatabase) {
  TDataElement* e = Element(0, 0);
  e->SetADLMatchType(TcADLMatchType::mtReferenceSection);
  auto* r = dynamic_cast<TReferenceSectionData*>(e->GetDomainDataType());
  ASSERT_TRUE(r);
  r->GetChoices().Add("ac0001");
  TConstraintDefinitionManager* bindings = archetype->GetOntology()->GetConstraintDefinition();
  struct TCase {
    const char* query;
    bool local;
    const char* panel;
  };
  // A local database matters only for queries it can answer. The "SM-roots" and "<<404684003" rows
  // change their panel with the flag, while the refined query in the last row goes to the general
  // panel even with a local database.
  const TCase cases[] = {{"SMF-fragment", false, "TFragmentSnomedArchetypePanel"},
                         {"SM-roots", true, "TSQLiteSnomedArchetypePanel"},
                         {"SM-roots", false, "TSimpleSnomedArchetypePanel"},
                         {"<<404684003", false, "TSnomedArchetypePanel"},
                         {"<<404684003", true, "TSQLiteSnomedArchetypePanel"},
                         {"<<404684003:363698007=<<39057004", true, "TSnomedArchetypePanel"}};
  int n = 0;
  for (const TCase& c : cases) {
    // Each case binds a code of its own.
    const std::string code = "ac000" + std::to_string(++n);
    r->GetChoices().Clear();
    r->GetChoices().Add(code);
    bindings->AddConstraintBinding(code, "SNOMED-CT", c.query);
    // Copied so that the provider function owns its answer and does not refer to the loop's
    // variable.
    const bool local = c.local;
    SetTerminologyProvider([local] { return Ref<ITerminologyLink>(new TFakeTerminology(local)); });
    EXPECT_EQ(ChooseElementPanelClass(*e, ""), c.panel) << c.query << " local " << c.local;
  }
  // The provider is shared by the whole process, so the fake one is taken out before another test
  // asks for a panel.
  SetTerminologyProvider(nullptr);
}

TEST_F(PanelFactoryTest, GroupClassesByNameAndCode) {
  TDataGroup* g = Cluster(0);
  TTermDefinitionManager* terms = archetype->GetOntology()->GetTerminologyDefinition();
  // The term decides here as well as the name: both groups become ITEM_TREE, but only the one
  // termed "Tree" is treated as redundant.
  terms->AddTermDefinition("at0001", "en", "@ internal @", "");
  terms->AddTermDefinition("at0002", "en", "Tree", "");
  g->SetOpenEHRName("ITEM_TREE");
  // Termed "@ internal @", the tree falls through to the later rules.
  EXPECT_EQ(ChooseGroupPanelClass(*g, false), "TSectionHeaderArchetypePanel");
  g->SetOccurrencesHigh(3);
  EXPECT_EQ(ChooseGroupPanelClass(*g, false), "TRepeatingClusterPanel");
  // True means the request comes from a repeater. Three occurrences then no longer count, and the
  // panel for one instance is chosen.
  EXPECT_EQ(ChooseGroupPanelClass(*g, true), "TSectionHeaderArchetypePanel");
  TDataGroup* other = Cluster(1);
  other->SetOpenEHRName("ITEM_TREE");
  EXPECT_EQ(ChooseGroupPanelClass(*other, false), "TRedundantPanel");
  struct TCase {
    const char* name;
    int cardinalityHigh;
    const char* panel;
  };
  // at0002 holds one child.
  for (const TCase& c : {TCase{"items", 2, "TGenericGroupRepeater"}, TCase{"data", 1, "TRedundantPanel"},
                         TCase{"CLUSTER", 1, "TSectionHeaderArchetypePanel"}, TCase{"events", 1, "TEventsArchetypePanel"},
                         TCase{"EVENT", 1, "TEVENTArchetypePanel"}, TCase{"REPEAT", 1, "TGenericGroupRepeater"},
                         TCase{"CODED_TEXT", 1, "TCodedTextArchetypePanel"}}) {
    // Name and upper limit are set anew for every case on the same group. "items" with a limit of
    // 2 repeats its one child, while "data" with a limit of 1 has nothing to add and becomes
    // redundant.
    other->SetOpenEHRName(c.name);
    other->SetCardinalityHigh(c.cardinalityHigh);
    EXPECT_EQ(ChooseGroupPanelClass(*other, false), c.panel) << c.name;
  }
  // A list whose one element repeats by itself is not repeated again: the
  // element's rows are the ones the user adds to.
  other->SetOpenEHRName("items");
  other->SetCardinalityHigh(2);
  auto* only = dynamic_cast<TDataElement*>(other->GetItem(0));
  ASSERT_NE(only, nullptr);
  only->SetOccurrencesHigh(5);
  EXPECT_EQ(ChooseGroupPanelClass(*other, false), "TRedundantPanel");
  EXPECT_EQ(ChooseGroupPanelClass(*Observation(), false), "TSectionHeaderArchetypePanel");
}

TEST(PanelFactory, ControlNamesCountUp) {
  const std::string a = NextControlName("edST"), b = NextControlName("cbx");
  ASSERT_TRUE(a.starts_with("edSTX_"));
  ASSERT_TRUE(b.starts_with("cbxX_"));
  // One counter serves all prefixes, so names are unique in a form even across kinds. The
  // positions skip "edSTX_" with 6 characters and "cbxX_" with 5.
  EXPECT_EQ(std::stoi(b.substr(5)), std::stoi(a.substr(6)) + 1);
  // Panels are made by name at run time, so a class that lacks its registration would show only
  // when an archetype needs it.
  EXPECT_TRUE(FindClass("TPQArchetypePanel"));
  EXPECT_TRUE(FindClass("TRTOArchetypePanel"));
}

// ---- quantity panel ----

class PQPanelTest : public PanelTest {
 protected:
  // Builds the smallest tree for a quantity: a group panel that is never bound and one child under
  // it. The archetype is set up first, because the controls are made from it at binding. The root
  // goes to the fixture, which deletes it.
  TPQArchetypePanel* MakePQ(int decimals, const std::string& range = "2-5") {
    TDataElement* e = Element(0, 0);
    e->SetADLMatchType(TcADLMatchType::mtQuantity);
    auto* q = dynamic_cast<TQuantityData*>(e->GetDomainDataType());
    q->SetDecimalPlaces(decimals);
    q->AddQuantityItem("mmol/L", "");
    q->AddQuantityItem("mg/dL", "");
    // The index counts from zero, so the second unit, mg/dL, is the default.
    q->SetDefaultIndex(1);
    e->SetHasReferenceRange(true);
    e->SetReferenceRange(range);
    root = static_cast<TTestGroupPanel*>(CreateRegisteredObject("TTestGroupPanel"));
    root->Create(nullptr, &box, &controller);
    // Goes through the factory, so these tests also depend on a quantity with one occurrence being
    // given TPQArchetypePanel.
    auto* pq = static_cast<TPQArchetypePanel*>(root->AddChildPanel(ChooseElementPanelClass(*e, "")));
    pq->BindElement(e);
    pq->LoadSubtree(nullptr);
    return pq;
  }
  static double Number(const Ref<IOCLAny>& v) {
    Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(v);
    // A value that is not a quantity gives -999, which none of the expected numbers equals.
    return q ? q->GetQuantityValue()->GetValue() : -999;
  }
  // An NM observation as a laboratory sends it.
  static Ref<IOBX> NumericOBX(THL7ResultBuilder& source, const std::string& value, const std::string& units,
                              const std::string& range) {
    Ref<IOBX> obx = source.GetModel().AddOBX();
    obx->SetValue_Type("NM");
    obx->SetObservation_Value(0, value);
    Ref<IHL7CE> unit = MakeRef<TDefaultCE>();
    unit->SetIdentifier(units);
    obx->SetUnits(unit);
    obx->SetReferences_Range(range);
    return obx;
  }
  static std::string Flag(TPQArchetypePanel* pq, const std::string& text) {
    // The text is set by the program, not typed, and the flag is worked out when the value is
    // written. The text must not be empty, since an empty edit writes no OBX to read the flag
    // from.
    pq->ValueEdit()->setText(QString::fromStdString(text));
    THL7ResultBuilder b(nullptr, 0, 4);
    pq->WriteOwnValue(b, "1");
    return b.GetModel().GetOBXItem(0)->GetAbnormal_Flags(0);
  }
};

TEST_F(PQPanelTest, ControlsFromTheConstraint) {
  TPQArchetypePanel* pq = MakePQ(1);
  EXPECT_EQ(pq->ValueEdit()->geometry().left(), 300);
  EXPECT_TRUE(pq->ValueEdit()->objectName().startsWith("edPQX_"));
  EXPECT_EQ(pq->UnitsBox()->count(), 2);
  // The range and the unit come from the archetype, so they are there before any message has been
  // loaded.
  EXPECT_EQ(pq->UnitsBox()->currentText(), "mg/dL") << "the default unit is selected";
  EXPECT_EQ(pq->ReferenceRangeEdit()->text(), "2-5");
  EXPECT_EQ(pq->TopRow()->height(), 23);
  EXPECT_EQ(pq->height(), 25) << "the top row, no children and the line below";
}

TEST_F(PQPanelTest, StructuredValuesReachGelloAdjustedByAStep) {
  TPQArchetypePanel* pq = MakePQ(1);
  struct TCase {
    const char* text;
    double value;  // -1: a GELLO null
  };
  // With one decimal place the step is 0.1: "<5" becomes 4.9 and ">5" becomes 5.1. A range has no
  // single value and gives null. For "<0.05" the step would lead to -0.05, and the number stays as
  // typed.
  for (const TCase& c : {TCase{"<5", 4.9}, TCase{">5", 5.1}, TCase{"1 - 5", -1}, TCase{"1-5", 0}, TCase{"5", 5},
                         TCase{"<0.05", 0.05}}) {
    pq->ValueEdit()->setText(c.text);
    Ref<IOCLAny> v = pq->GetValue();
    if (c.value < 0) {
      EXPECT_TRUE(v->IsNull()) << c.text;
    } else {
      EXPECT_DOUBLE_EQ(Number(v), c.value) << c.text;
      EXPECT_EQ(Supports<IOCLPhysicalQuantity>(v)->GetQuantityUnit()->GetValue(), "mg/dL");
    }
  }
  // The spaces decide: without them "1-5" passes as plain text for a number, and its value above
  // is 0; with them it is a structured range.
  EXPECT_TRUE(IsPlainNumberText("1-5"));
  EXPECT_TRUE(IsStructuredNumberText("1 - 5"));
  EXPECT_FALSE(IsStructuredNumberText("< >"));
  EXPECT_FALSE(IsStructuredNumberText("12abc"));
}

TEST_F(PQPanelTest, WritesNMOrSNWithTheRangeFlag) {
  TPQArchetypePanel* pq = MakePQ(1);
  struct TCase {
    const char* text;
    const char* flag;
  };
  // The range is 2-5. The further outside it a value lies, the more signs it gets, so 6, 9 and 12
  // give one, two and three. The limits 2 and 5 belong to the range and get no flag.
  for (const TCase& c : {TCase{"6", "+"}, TCase{"9", "++"}, TCase{"12", "+++"}, TCase{"1.5", "-"}, TCase{"1", "--"},
                         TCase{"0.5", "---"}, TCase{"2", ""}, TCase{"5", ""}, TCase{"3.5", ""}})
    EXPECT_EQ(Flag(pq, c.text), c.flag) << c.text;
  pq->ReferenceRangeEdit()->setText("normal");
  EXPECT_EQ(Flag(pq, "12"), "") << "a range that does not parse flags nothing";

  pq->ValueEdit()->setText("3.14159");
  THL7ResultBuilder b(nullptr, 0, 4);
  pq->WriteOwnValue(b, "1.1");
  Ref<IOBX> obx = b.GetModel().GetOBXItem(0);
  EXPECT_EQ(obx->GetValue_Type(), "NM");
  // Written with the one decimal place of the constraint, 3.14159 becomes 3.1.
  EXPECT_EQ(obx->GetObservation_Value(0), "3.1");
  EXPECT_EQ(obx->GetObservation_SubID(), "1.1");
  EXPECT_EQ(obx->GetUnits()->GetIdentifier(), "mg/dL");
  EXPECT_EQ(obx->GetUnits()->GetNameOfCodingSystem(), "ISO+");
  EXPECT_EQ(obx->GetObserv_Results_Status(), "F");

  // A comparator cannot be part of an NM value, so the same panel changes to SN and splits the
  // text into its parts.
  pq->ValueEdit()->setText("<5");
  THL7ResultBuilder sn(nullptr, 0, 4);
  pq->WriteOwnValue(sn, "1.1");
  Ref<IOBX> snOBX = sn.GetModel().GetOBXItem(0);
  EXPECT_EQ(snOBX->GetValue_Type(), "SN");
  Ref<IHL7SN> parts = Supports<IHL7SN>(dynamic_cast<IOBXValues*>(snOBX.get())->GetObservationValue(0));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->GetComparator(), "<");
  EXPECT_EQ(parts->GetNum1(), "5");
  EXPECT_EQ(parts->GetSeparator(), "");
  // Read back, the text is the one typed.
  pq->LoadFromOBX(snOBX);
  EXPECT_EQ(pq->ValueEdit()->text(), "<5");
  // An empty edit writes nothing.
  pq->ValueEdit()->clear();
  THL7ResultBuilder none(nullptr, 0, 4);
  pq->WriteOwnValue(none, "1.1");
  EXPECT_EQ(none.GetModel().GetOBXCount(), 0);
}

TEST_F(PQPanelTest, NumbersUseAPointWhateverTheLocale) {
  const QLocale before;
  // Set before the panel is made, so that its controls are created under a locale that writes a
  // decimal comma. The old default is put back at the end for the tests that follow.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TPQArchetypePanel* pq = MakePQ(2);
  pq->ValueEdit()->setText("3.14159");
  EXPECT_EQ(pq->GetValueText(), "3.14");
  // The third decimal is a 5 and the result moves away from zero, also for a negative number;
  // rounding towards the larger number would give -2.34.
  EXPECT_EQ(pq->DisplayForm(-2.345), "-2.35") << "half away from zero";
  QLocale::setDefault(before);
}

TEST_F(PQPanelTest, LoadingKeepsTheOriginalValueAndTextThatIsNoNumber) {
  TPQArchetypePanel* pq = MakePQ(1);
  THL7ResultBuilder source(nullptr, 0, 4);
  // The unit arrives in capitals and the range differs from the archetype's 2-5. The box must
  // still pick its own entry mmol/L, and the range of the message must win.
  Ref<IOBX> obx = NumericOBX(source, "4.26", "MMOL/L", "3-6");
  TArchetypeNode node(obx, "OBX", "1");
  pq->LoadSubtree(&node);
  // The edit shows 4.3 for one decimal place, while the full 4.26 stays behind it for rules and
  // for the hint. Nothing is lost by merely looking at a result.
  EXPECT_EQ(pq->ValueEdit()->text(), "4.3");
  EXPECT_DOUBLE_EQ(pq->GetOriginalValue(), 4.26);
  EXPECT_EQ(pq->ValueEdit()->toolTip(), "Original Value = 4.26");
  EXPECT_EQ(pq->UnitsBox()->currentText(), "mmol/L");
  EXPECT_EQ(pq->ReferenceRangeEdit()->text(), "3-6");
  EXPECT_FALSE(pq->IsModified());
  EXPECT_DOUBLE_EQ(Number(pq->GetValue()), 4.26) << "the value as received reaches GELLO";

  // Text that is no number loads as it stands, with no original value.
  for (const char* type : {"NM", "ST"}) {
    // The same panel is loaded again and still has 4.26 from before. Number, text and hint must
    // all be cleared, or they would describe a value that is no longer there.
    obx->SetValue_Type(type);
    obx->SetObservation_Value(0, "pending");
    EXPECT_NO_THROW(pq->LoadSubtree(&node)) << type;
    EXPECT_EQ(pq->ValueEdit()->text(), "pending");
    EXPECT_DOUBLE_EQ(pq->GetOriginalValue(), 0);
    EXPECT_EQ(pq->GetOriginalValueText(), "");
    EXPECT_EQ(pq->ValueEdit()->toolTip(), "");
  }
}

TEST_F(PQPanelTest, EditsReportAtOnceAndTheNewValueCounts) {
  TPQArchetypePanel* pq = MakePQ(0);
  root->resize(box.width(), root->height());
  ASSERT_TRUE(test::ShowWindow(&box));
  ASSERT_TRUE(test::Click(pq->ValueEdit()));
  ASSERT_TRUE(test::TypeText("7"));
  // A quantity marks itself modified while the user types, without the quiet second of the text
  // panels.
  EXPECT_TRUE(pq->IsModified());
  // Once the user has typed, the number behind the edit is the typed one; otherwise rules would go
  // on using the loaded value.
  EXPECT_DOUBLE_EQ(pq->GetOriginalValue(), 7);
}

// The abnormal flag shows beside the range as the laboratory sent it; a value
// the user types is flagged as it will be written. A unit longer than the
// design's box widens it, and the range and flag move along.
TEST_F(PQPanelTest, TheFlagShowsAsReceivedThenAsTheRangeGivesATypedValue) {
  TPQArchetypePanel* pq = MakePQ(0);
  THL7ResultBuilder source(nullptr, 0, 4);
  Ref<IOBX> obx = NumericOBX(source, "41", "10*9/L per hour", "5-40");
  // For 41 against 5-40 the panel itself would give a plus sign, so an H in the label can only be
  // the laboratory's own flag.
  obx->SetAbnormal_Flags(0, "H");
  TArchetypeNode node(obx, "OBX", "1");
  pq->LoadSubtree(&node);
  // The long unit can make the row wider than the box. Both are widened so that all controls lie
  // inside the window and can be clicked.
  root->resize(std::max(box.width(), pq->ContentWidth()), root->height());
  box.resize(root->width(), box.height());
  ASSERT_TRUE(test::ShowWindow(&box));
  QLabel* flag = pq->AbnormalFlagLabel();
  EXPECT_EQ(flag->text(), "H");
  EXPECT_TRUE(flag->isVisible());
  const QComboBox* units = pq->UnitsBox();
  EXPECT_EQ(units->currentText(), "10*9/L per hour");
  EXPECT_GE(units->width(), units->fontMetrics().horizontalAdvance(units->currentText()) + 20) << "the unit shows whole";
  EXPECT_GT(pq->ReferenceRangeEdit()->x(), units->x() + units->width());
  EXPECT_GT(flag->x(), pq->ReferenceRangeEdit()->x() + pq->ReferenceRangeEdit()->width());
  const struct {
    const char* typed;
    const char* flag;
  } cases[] = {{"45", "+"}, {"20", ""}, {"4", "-"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(test::Click(pq->ValueEdit()));
    ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(test::TypeText(c.typed));
    EXPECT_EQ(flag->text(), c.flag) << c.typed;
  }
}

TEST_F(PQPanelTest, TextThatIsNoNumberIsWarnedAbout) {
  TPQArchetypePanel* pq = MakePQ(1);
  pq->GetLabel()->setText("Glucose");
  struct TCase {
    const char* text;
    int warnings;
  };
  // Structured texts such as "<5" and "1 - 5" are valid entries although they are no plain
  // numbers; only "12abc" is warned about.
  for (const TCase& c : {TCase{"12abc", 1}, TCase{"12", 0}, TCase{"<5", 0}, TCase{"1 - 5", 0}}) {
    pq->ValueEdit()->setText(c.text);
    TRzErrorHandler errors;
    pq->Validate(&errors);
    ASSERT_EQ(errors.ErrorCount(), c.warnings) << c.text;
    if (c.warnings) {
      EXPECT_EQ(errors.GetError(0).Message, "Glucose does not appear to be numeric \"12abc\"");
      // Only a warning, as the text may be what the laboratory sent, such as "pending", and can
      // stand in the field.
      EXPECT_EQ(errors.GetError(0).Kind, TRzErrorKind::Warning);
    }
  }
  // A required element without a value must have one.
  pq->ValueEdit()->clear();
  TRzErrorHandler errors;
  pq->Validate(&errors);
  ASSERT_EQ(errors.ErrorCount(), 1);
  EXPECT_EQ(errors.GetError(0).Message, "Glucose must have a value");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// ---- group panels ----

// An OBSERVATION (the archetype root) holding a captioned cluster, a
// structural cluster and an item list termed "@ internal @", each with
// quantities.
const std::string kGroups =
    "<DataGroup openEHR=\"OBSERVATION\" id=\"at0000\">"
    "<DataGroup openEHR=\"CLUSTER\" id=\"at0001\"><DataElement id=\"at0004\" /><DataElement id=\"at0005\" /></DataGroup>"
    "<DataGroup openEHR=\"CLUSTER\" id=\"at0002\" structural=\"True\"><DataElement id=\"at0006\" /></DataGroup>"
    "<DataGroup openEHR=\"data\" id=\"at0003\"><DataElement id=\"at0007\" /><DataElement id=\"at0008\" />"
    "<DataElement id=\"at0009\" /></DataGroup>"
    "</DataGroup>";

// Uses the real classes of the group panels, chosen by the factory, around quantity panels. Term
// names decide what each group becomes, so they are set before Build.
class GroupPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    collection = MakeRef<TArchetypeCollection>();
    collection->LoadFromString(ArchetypeXML(kGroups), "memory.xml");
    archetype = collection->GetArchetype(0);
    TTermDefinitionManager* terms = archetype->GetOntology()->GetTerminologyDefinition();
    terms->AddTermDefinition("at0000", "en", "Blood test", "");
    terms->AddTermDefinition("at0001", "en", "blood gases", "");
    terms->AddTermDefinition("at0003", "en", "@ internal @", "");
    // The binding gives the captioned cluster a concept beside its text; the structural cluster
    // has neither.
    terms->AddTermBinding("at0001", "SNOMED-CT", "46680005", "blood gases");
    entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < Group(g)->ItemCount(); ++i)
        static_cast<TDataElement*>(Group(g)->GetItem(i))->SetADLMatchType(TcADLMatchType::mtQuantity);
    box.resize(900, 600);
  }
  void TearDown() override { delete root; }
  TDataGroup* Group(int i) const { return static_cast<TDataGroup*>(entry->GetItem(i)); }
  void Build() {
    // Every test here needs a section header at the top, so Build checks the factory's choice
    // before using it.
    root = dynamic_cast<TSectionHeaderArchetypePanel*>(CreateRegisteredObject(ChooseGroupPanelClass(*entry, false)));
    ASSERT_TRUE(root);
    root->Create(nullptr, &box, &controller);
    // Marks the entry as the root of its archetype. As such it shows no banner, and its header in
    // the result names the archetype instead of a section.
    root->SetArchetypeRoot(true);
    root->BindGroup(entry);
    root->LoadSubtree(nullptr);
  }
  TPQArchetypePanel* Quantity(int group, int i) const {
    // Gives null if the panel there is not a quantity; a wrong choice by the factory is then found
    // by the ASSERT in the first test.
    return dynamic_cast<TPQArchetypePanel*>(root->Children().Items(group)->Children().Items(i));
  }
  struct TLine {
    std::string subID, valueType, code, alternate, alternateSystem;
  };
  std::vector<TLine> Lines(THL7ResultBuilder& b) {
    std::vector<TLine> out;
    THL7EditingModel& m = b.GetModel();
    for (int i = 0; i < m.GetOBXCount(); ++i) {
      Ref<IOBX> obx = m.GetOBXItem(i);
      Ref<IHL7CE> id = obx->GetObservation_Identifier();
      out.push_back({obx->GetObservation_SubID(), obx->GetValue_Type(), id->GetIdentifier(), id->GetAlternateIdentifier(),
                     id->GetNameOfAlternateCodingSystem()});
    }
    return out;
  }
  std::unique_ptr<THL7ResultBuilder> Builder(bool rp, THl7Style style = hsQv) {
    auto b = std::make_unique<THL7ResultBuilder>(collection, 0, 4);
    b->SetUseRPSegment(rp);
    b->SetHL7Style(style);
    // Full paths and hashes are off by default, so the alternate identifier holds a group's
    // openEHR name. A test that wants paths turns them on in its own builder.
    b->SetUseFullPath(false);
    b->SetUseArchetypeHash(false);
    return b;
  }

  Ref<IArchetypeCollection> collection;
  TArchetype* archetype = nullptr;
  TDataGroup* entry = nullptr;
  QWidget box;
  TArchetypeUIController controller;
  TSectionHeaderArchetypePanel* root = nullptr;
};

TEST_F(GroupPanelTest, PanelsFollowTheGroups) {
  Build();
  ASSERT_EQ(root->Children().Count(), 3);
  EXPECT_EQ(root->Children().Items(0)->ClassName(), "TSectionHeaderArchetypePanel");
  EXPECT_EQ(root->Children().Items(2)->ClassName(), "TRedundantPanel");
  EXPECT_EQ(root->TopRow()->height(), 0) << "an entry root shows no banner";
  auto* blood = static_cast<TSectionHeaderArchetypePanel*>(root->Children().Items(0));
  ASSERT_NE(blood->Banner(), nullptr);
  // Compares only how the banner begins, since more may follow the term.
  EXPECT_TRUE(blood->Banner()->text().startsWith("blood gases"));
  EXPECT_EQ(root->Children().Items(2)->height(), StackBottom(root->Children().Items(2)));
  ASSERT_NE(Quantity(0, 1), nullptr);
}

TEST_F(GroupPanelTest, HeadersTakeTheLineCodesInWritingOrder) {
  Build();
  // One quantity is filled in for each of the three groups and the rest stay empty. That gives
  // three value lines and two headers, five in all.
  Quantity(0, 0)->ValueEdit()->setText("5");
  Quantity(1, 0)->ValueEdit()->setText("6");
  Quantity(2, 0)->ValueEdit()->setText("7");
  auto b = Builder(false);
  root->WriteResult(*b, "1");
  const std::vector<TLine> lines = Lines(*b);
  ASSERT_EQ(lines.size(), 5u);
  // The archetype root without the RP switch: a CE naming the archetype.
  EXPECT_EQ(lines[0].subID, "1");
  EXPECT_EQ(lines[0].valueType, "CE");
  // Header codes are handed out in the order of writing: the first header gets 15431-0, the second
  // 8251-1. They say nothing about what the section contains.
  EXPECT_EQ(lines[0].code, "15431-0");
  EXPECT_EQ(lines[0].alternate, "ARCHETYPE");
  EXPECT_EQ(lines[0].alternateSystem, "L");
  Ref<IHL7CE> value = Supports<IHL7CE>(dynamic_cast<IOBXValues*>(b->GetModel().GetOBXItem(0).get())->GetObservationValue(0));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->GetIdentifier(), "test.v1");
  EXPECT_EQ(value->GetAlternateIdentifier(), "OBSERVATION");
  EXPECT_EQ(value->GetNameOfAlternateCodingSystem(), "OpenEHR");
  // The captioned cluster takes the next line.
  EXPECT_EQ(lines[1].subID, "1.1");
  EXPECT_EQ(lines[1].code, "8251-1");
  EXPECT_EQ(lines[1].alternate, "CLUSTER");
  EXPECT_EQ(lines[1].alternateSystem, "EN 13606");
  // The structural cluster and the "@ internal @" list write no header of
  // their own; their children do.
  EXPECT_EQ(lines[2].subID, "1.1.1");
  EXPECT_EQ(lines[3].subID, "1.2.1");
  EXPECT_EQ(lines[4].subID, "1.3.1");
  EXPECT_EQ(lines[4].valueType, "NM");

  // With full paths the cluster's header carries its archetype path.
  auto full = Builder(false);
  full->SetUseFullPath(true);
  root->WriteResult(*full, "1");
  // The second OBX, at index 1, is the header of the captioned cluster, just behind that of the
  // root.
  Ref<IHL7CE> clusterID = full->GetModel().GetOBXItem(1)->GetObservation_Identifier();
  EXPECT_EQ(clusterID->GetAlternateIdentifier(), "[at0000][at0001]");
  EXPECT_EQ(clusterID->GetNameOfAlternateCodingSystem(), "test.v1");

  // In openEHR style the list is significant.
  auto open = Builder(false, hsOpenEHR);
  root->WriteResult(*open, "1");
  bool listHeader = false;
  // Both conditions must hold for the same line: the header stands at the list's own place 1.3 and
  // carries its openEHR name "data".
  for (const TLine& l : Lines(*open)) listHeader |= l.subID == "1.3" && l.alternate == "data";
  EXPECT_TRUE(listHeader);
}

TEST_F(GroupPanelTest, TheArchetypeRootWithTheRPSwitchPointsAtTheArchetype) {
  Build();
  Quantity(0, 0)->ValueEdit()->setText("5");
  auto b = Builder(true);
  root->WriteResult(*b, "1");
  Ref<IOBX> obx = b->GetModel().GetOBXItem(0);
  EXPECT_EQ(obx->GetObservation_Identifier()->GetIdentifier(), "ENTRY");
  EXPECT_EQ(obx->GetObservation_Identifier()->GetNameOfCodingSystem(), "EN 13606");
  EXPECT_EQ(obx->GetValue_Type(), "RP");
  Ref<IHL7RP> rp = Supports<IHL7RP>(dynamic_cast<IOBXValues*>(obx.get())->GetObservationValue(0));
  ASSERT_TRUE(rp);
  EXPECT_EQ(rp->GetPointer(), "test.v1");
  // The name space holds the term of the root, so the entry can be read even where the archetype
  // is not known.
  EXPECT_EQ(rp->GetApplicationID()->GetNameSpaceID(), "Blood test");
  EXPECT_EQ(rp->GetTypeOfData(), "TX");
  // No line code went to the root: the cluster has the first.
  EXPECT_EQ(b->GetModel().GetOBXItem(1)->GetObservation_Identifier()->GetIdentifier(), "15431-0");
  // Nothing typed: no header at all.
  Quantity(0, 0)->ValueEdit()->clear();
  auto empty = Builder(true);
  root->WriteResult(*empty, "1");
  // A header is written only if something below it has a value. Otherwise an untouched form would
  // send a message of empty sections.
  EXPECT_EQ(empty->GetModel().GetOBXCount(), 0);
}

TEST_F(GroupPanelTest, CardinalitiesAreValidated) {
  // The three groups are an empty one that needs a value, an empty one that does not, and one
  // filled with three values where two are allowed. Two errors must come out, in this order.
  Group(0)->SetCardinalityLow(1);
  Group(1)->SetCardinalityLow(0);
  Group(2)->SetCardinalityHigh(2);
  Build();
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < root->Children().Items(g)->Children().Count(); ++i) {
      auto* q = Quantity(g, i);
      // Takes away the elements' own demand for a value. Their errors would otherwise mix with
      // those of the groups.
      q->GetElement()->SetOccurrencesLow(0);
      if (g == 2) q->ValueEdit()->setText("1");
    }
  TRzErrorHandler errors;
  root->Command(pcValidate, "", 0, "", &errors);
  std::vector<std::string> messages;
  for (const TRzError& e : errors.Items()) messages.push_back(e.Message);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "blood gases must have values");
  // Without a code the class and the openEHR name stand in.
  Group(0)->SetLocalCode("");
  delete root;
  // Set to null right after the delete, so that TearDown does not delete the old tree again if
  // Build fails before it assigns a new one.
  root = nullptr;
  Build();
  TRzErrorHandler uncoded;
  root->Children().Items(0)->Validate(&uncoded);
  ASSERT_EQ(uncoded.ErrorCount(), 1);
  // Without a code there is no term to show, so the message falls back to the panel's class and
  // the openEHR name.
  EXPECT_EQ(uncoded.GetError(0).Message, "TSectionHeaderArchetypePanel:CLUSTER must have values");
  EXPECT_TRUE(messages[1].ends_with(" has too many values allows 2 has 3")) << messages[1];
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// ---- repeating panels ----

// An OBSERVATION holding a list of one quantity (up to two), a cluster of
// up to three occurrences and a quantity of up to four.
const std::string kRepeats =
    "<DataGroup openEHR=\"OBSERVATION\" id=\"at0000\">"
    "<DataGroup openEHR=\"items\" id=\"at0001\" cardinalityHigh=\"2\"><DataElement id=\"at0004\" /></DataGroup>"
    "<DataGroup openEHR=\"SECTION\" id=\"at0002\" maxOccur=\"3\"><DataElement id=\"at0005\" /></DataGroup>"
    "<DataElement id=\"at0006\" maxOccur=\"4\" />"
    "</DataGroup>";

// Shows the three ways a node can repeat: a list that repeats its only element, a group with
// several occurrences, and an element with several occurrences. Each has its own panel class and
// limit.
class RepeatingPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    collection = MakeRef<TArchetypeCollection>();
    collection->LoadFromString(ArchetypeXML(kRepeats), "memory.xml");
    archetype = collection->GetArchetype(0);
    // Only this element gets a term. It is the caption the emptied list shows later.
    archetype->GetOntology()->GetTerminologyDefinition()->AddTermDefinition("at0004", "en", "glucose", "");
    entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
    Element(static_cast<TDataGroup*>(entry->GetItem(0))->GetItem(0))->SetADLMatchType(TcADLMatchType::mtQuantity);
    Element(static_cast<TDataGroup*>(entry->GetItem(1))->GetItem(0))->SetADLMatchType(TcADLMatchType::mtQuantity);
    Element(entry->GetItem(2))->SetADLMatchType(TcADLMatchType::mtQuantity);
    box.resize(900, 600);
    root = dynamic_cast<TSectionHeaderArchetypePanel*>(CreateRegisteredObject("TSectionHeaderArchetypePanel"));
    root->Create(nullptr, &box, &controller);
    // The panel gets the width of the box before the window is shown, so the row tools lie where a
    // click can reach them.
    root->resize(box.width(), root->height());
    root->BindGroup(entry);
    root->LoadSubtree(nullptr);
    ASSERT_TRUE(test::ShowWindow(&box));
  }
  void TearDown() override { delete root; }
  static TDataElement* Element(TDataItem* item) { return static_cast<TDataElement*>(item); }
  template <class T>
  T* Child(int i) const {
    // Gives null if the child is of another class, so asking for the right type also tests what
    // the factory chose.
    return dynamic_cast<T*>(root->Children().Items(i));
  }

  Ref<IArchetypeCollection> collection;
  TArchetype* archetype = nullptr;
  TDataGroup* entry = nullptr;
  QWidget box;
  TArchetypeUIController controller;
  TSectionHeaderArchetypePanel* root = nullptr;
};

TEST_F(RepeatingPanelTest, EachRepeatingNodeStartsWithOneRow) {
  auto* list = Child<TGenericGroupRepeater>(0);
  auto* cluster = Child<TRepeatingClusterPanel>(1);
  auto* element = Child<TRepeatingElementPanel>(2);
  ASSERT_TRUE(list && cluster && element);
  EXPECT_EQ(list->RowCount(), 1);
  EXPECT_EQ(list->Children().Items(0)->ClassName(), "TPQArchetypePanel");
  EXPECT_EQ(cluster->Children().Items(0)->ClassName(), "TSectionHeaderArchetypePanel");
  EXPECT_EQ(element->Children().Items(0)->ClassName(), "TPQArchetypePanel");
  EXPECT_TRUE(list->DeleteButton()->isEnabled()) << "the first row is the current one";
}

TEST_F(RepeatingPanelTest, RowsStayWithinTheLimit) {
  auto* list = Child<TGenericGroupRepeater>(0);
  ASSERT_TRUE(list);
  // The row's tools show beside it once the user is in it.
  ASSERT_TRUE(test::EnterRow(list->Children().Items(0)));
  ASSERT_TRUE(test::Click(test::ShownTool(list, "Add Another Row")));
  EXPECT_EQ(list->RowCount(), 2);
  EXPECT_FALSE(list->AddButton()->isEnabled()) << "at its limit of 2";
  ASSERT_TRUE(test::EnterRow(list->Children().Items(1)));
  ASSERT_TRUE(test::Click(test::ShownTool(list, "Delete Current Row")));
  test::Settle();
  EXPECT_EQ(list->RowCount(), 1);
  EXPECT_TRUE(list->AddButton()->isEnabled());
  EXPECT_TRUE(list->IsModified());
  // Deleting leaves no row current, so a second click cannot remove a row the user did not choose.
  EXPECT_FALSE(list->DeleteButton()->isEnabled()) << "no current row after a delete";
  // The last row deleted: an empty top row 30 high with the add button.
  list->SetCurrentChild(list->Children().Items(0));
  list->DeleteRow();
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->TopRow()->height(), 30);
  EXPECT_EQ(list->AddButton()->parentWidget(), list->TopRow());
  EXPECT_EQ(list->GetCaption()->text(), "glucose");
  // The empty list has a total height of 1, so the panel is 1 + 30 + 1 = 32 high and leaves room
  // for the caption and the add button.
  EXPECT_EQ(list->height(), list->Children().TotalHeight() + 30 + 1);
  EXPECT_THROW(list->DeleteRow(), EAssertionFailed);
  list->AddRow();
  EXPECT_EQ(list->RowCount(), 1);
  // With a row present, the button moves back to the row's tools and the top row is no longer
  // needed.
  EXPECT_EQ(list->TopRow()->height(), 0);
  // The updates were paired.
  EXPECT_EQ(controller.GetUpdateCount(), 0);
}

TEST_F(RepeatingPanelTest, RowsAreNumberedInTheResult) {
  auto* element = Child<TRepeatingElementPanel>(2);
  element->AddRow();
  element->AddRow();
  int n = 0;
  // The panel starts with one row and two were added, so the rows hold 1, 2 and 3.
  for (int i = 0; i < element->RowCount(); ++i)
    dynamic_cast<TPQArchetypePanel*>(element->Children().Items(i))->ValueEdit()->setText(QString::number(++n));
  THL7ResultBuilder b(collection, 0, 4);
  b.SetUseRPSegment(false);
  element->WriteResult(b, "1.3");
  std::vector<std::string> subIDs;
  for (int i = 0; i < b.GetModel().GetOBXCount(); ++i)
    subIDs.push_back(b.GetModel().GetOBXItem(i)->GetObservation_SubID());
  // Every row adds its number to the path of the repeater, and the values lie directly below it,
  // with no extra level.
  EXPECT_EQ(subIDs, (std::vector<std::string>{"1.3.1", "1.3.2", "1.3.3"})) << "the panel itself writes no OBX";
}

TEST_F(RepeatingPanelTest, LoadingANodeWithChildrenReplacesTheRows) {
  auto* element = Child<TRepeatingElementPanel>(2);
  element->AddRow();
  ASSERT_EQ(element->RowCount(), 2);
  // A node without children says nothing about rows, so what the user has added must survive it.
  TArchetypeNode empty(nullptr, "", "3");
  element->LoadSubtree(&empty);
  EXPECT_EQ(element->RowCount(), 2) << "a node without children keeps the rows";

  THL7ResultBuilder source(collection, 0, 4);
  TArchetypeNode node(nullptr, "", "3");
  for (const char* value : {"4", "5", "6"}) {
    Ref<IOBX> obx = source.GetModel().AddOBX();
    obx->SetValue_Type("NM");
    obx->SetObservation_Value(0, value);
    node.AddChild(std::make_unique<TArchetypeNode>(obx, "OBX", value));
  }
  element->LoadSubtree(&node);
  // The two rows there are replaced, not added to: three children give three rows and not five.
  ASSERT_EQ(element->RowCount(), 3);
  EXPECT_EQ(dynamic_cast<TPQArchetypePanel*>(element->Children().Items(2))->ValueEdit()->text(), "6");
  EXPECT_TRUE(element->Children().Items(0)->IsLoaded());
  EXPECT_TRUE(element->AddButton()->isEnabled()) << "3 rows of 4";
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// An events panel of three choices (the third may occur three times) and a
// single-choice one.
const std::string kEvents =
    "<DataGroup openEHR=\"OBSERVATION\" id=\"at0000\">"
    "<DataGroup openEHR=\"events\" id=\"at0010\" cardinalityHigh=\"4\">"
    "<DataGroup openEHR=\"EVENT\" id=\"at0011\"><DataElement id=\"at0021\" /></DataGroup>"
    "<DataGroup openEHR=\"EVENT\" id=\"at0012\"><DataElement id=\"at0022\" /></DataGroup>"
    "<DataGroup openEHR=\"EVENT\" id=\"at0013\" maxOccur=\"3\"><DataElement id=\"at0023\" /></DataGroup></DataGroup>"
    "<DataGroup openEHR=\"events\" id=\"at0030\">"
    "<DataGroup openEHR=\"EVENT\" id=\"at0031\"><DataElement id=\"at0032\" /></DataGroup></DataGroup>"
    "</DataGroup>";

// The first events panel has three choices and a limit of four rows, the second a single choice.
// The two behave differently from the start, so both are in the same archetype.
class EventsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    collection = MakeRef<TArchetypeCollection>();
    collection->LoadFromString(ArchetypeXML(kEvents), "memory.xml");
    TArchetype* archetype = collection->GetArchetype(0);
    TTermDefinitionManager* terms = archetype->GetOntology()->GetTerminologyDefinition();
    terms->AddTermDefinition("at0011", "en", "Before", "");
    terms->AddTermDefinition("at0013", "en", "After", "");
    TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
    for (int e = 0; e < 2; ++e) {
      auto* events = static_cast<TDataGroup*>(entry->GetItem(e));
      for (int c = 0; c < events->ItemCount(); ++c)
        static_cast<TDataElement*>(static_cast<TDataGroup*>(events->GetItem(c))->GetItem(0))
            ->SetADLMatchType(TcADLMatchType::mtQuantity);
    }
    box.resize(900, 600);
    root = dynamic_cast<TSectionHeaderArchetypePanel*>(CreateRegisteredObject("TSectionHeaderArchetypePanel"));
    root->Create(nullptr, &box, &controller);
    root->resize(box.width(), root->height());
    root->BindGroup(entry);
    root->LoadSubtree(nullptr);
    ASSERT_TRUE(test::ShowWindow(&box));
  }
  void TearDown() override { delete root; }
  TEventsArchetypePanel* Events(int i) const { return dynamic_cast<TEventsArchetypePanel*>(root->Children().Items(i)); }
  // The row is the panel of one event, and its only child is the quantity that holds the value.
  static TPQArchetypePanel* Value(TArchetypePanel* row) {
    return dynamic_cast<TPQArchetypePanel*>(row->Children().Items(0));
  }

  Ref<IArchetypeCollection> collection;
  QWidget box;
  TArchetypeUIController controller;
  TSectionHeaderArchetypePanel* root = nullptr;
};

TEST_F(EventsPanelTest, RowsAreWrittenByChoiceAndInstance) {
  TEventsArchetypePanel* events = Events(0);
  ASSERT_TRUE(events);
  EXPECT_EQ(events->RowCount(), 0) << "several choices: nothing until one is added";
  EXPECT_EQ(events->ChoiceBox()->count(), 3);
  EXPECT_EQ(events->ChoiceBox()->itemText(0), "Before");
  // Picks the third choice first and adds it twice, so that the order of the rows differs from the
  // order of the choices.
  ASSERT_TRUE(test::ChooseInCombo(events->ChoiceBox(), events->ChoiceBox()->itemText(2)));
  ASSERT_TRUE(test::Click(events->AddButton()));
  ASSERT_TRUE(test::Click(events->AddButton()));
  ASSERT_TRUE(test::ChooseInCombo(events->ChoiceBox(), "Before"));
  ASSERT_TRUE(test::Click(events->AddButton()));
  EXPECT_TRUE(controller.GetModified());
  ASSERT_EQ(events->RowCount(), 3);
  Value(events->Children().Items(0))->ValueEdit()->setText("1");
  Value(events->Children().Items(1))->ValueEdit()->setText("2");
  Value(events->Children().Items(2))->ValueEdit()->setText("3");
  THL7ResultBuilder b(collection, 0, 4);
  events->WriteResult(b, "1");
  std::vector<std::string> subIDs;
  for (int i = 0; i < b.GetModel().GetOBXCount(); ++i)
    subIDs.push_back(b.GetModel().GetOBXItem(i)->GetObservation_SubID());
  // Each event writes its header and its value.
  EXPECT_EQ(subIDs, (std::vector<std::string>{"1.3.1", "1.3.1.1", "1.3.2", "1.3.2.1", "1.1", "1.1.1"}));
  // At the limit of 4 rows the add button is off; a delete turns it on.
  ASSERT_TRUE(test::Click(events->AddButton()));
  // This was the fourth row, which is the cardinality of the events group.
  EXPECT_FALSE(events->AddButton()->isEnabled());
  ASSERT_TRUE(test::Click(events->DeleteButton()));
  EXPECT_TRUE(events->AddButton()->isEnabled());
  EXPECT_EQ(controller.GetUpdateCount(), 0);
}

TEST_F(EventsPanelTest, ASingleChoiceAlwaysShowsOneInstance) {
  TEventsArchetypePanel* single = Events(1);
  ASSERT_TRUE(single);
  ASSERT_EQ(single->RowCount(), 1);
  // With one choice there is nothing to pick, so the row with the choice box and the buttons is
  // folded away.
  EXPECT_EQ(single->TopRow()->height(), 0);
  TArchetypePanel* first = single->Children().Items(0);
  // Deleting means starting over here: the instance is removed and a new, empty one takes its
  // place at once, so the user never faces an empty panel.
  single->DeleteCurrent();
  ASSERT_EQ(single->RowCount(), 1);
  EXPECT_NE(single->Children().Items(0), first) << "a fresh instance";
  // A loaded instance takes the place of the one made at binding.
  THL7ResultBuilder source(collection, 0, 4);
  Ref<IOBX> obx = source.GetModel().AddOBX();
  obx->SetValue_Type("NM");
  obx->SetObservation_Value(0, "8");
  TArchetypeNode node(nullptr, "", "2");
  // The tree has one level for the event and one for its value, just as the events panel writes
  // them.
  TArchetypeNode* event = node.AddChild(std::make_unique<TArchetypeNode>(nullptr, "", "2.1"));
  event->AddChild(std::make_unique<TArchetypeNode>(obx, "OBX", "2.1.1"));
  single->LoadSubtree(&node);
  // Loading must not leave the empty instance made at binding beside the loaded one.
  ASSERT_EQ(single->RowCount(), 1);
  EXPECT_EQ(Value(single->Children().Items(0))->ValueEdit()->text(), "8");
}

TEST_F(EventsPanelTest, LoadingRebuildsTheRowsOfEachChoice) {
  TEventsArchetypePanel* events = Events(0);
  THL7ResultBuilder source(collection, 0, 4);
  // Makes the node of one value; the observation is held by reference, so it stays alive inside
  // the node.
  auto value = [&](const char* text, const std::string& key) {
    Ref<IOBX> obx = source.GetModel().AddOBX();
    obx->SetValue_Type("NM");
    obx->SetObservation_Value(0, text);
    return std::make_unique<TArchetypeNode>(obx, "OBX", key);
  };
  TArchetypeNode node(nullptr, "", "1");
  node.AddChild(std::make_unique<TArchetypeNode>(nullptr, "", "1.1"))->AddChild(value("1", "1.1.1"));
  // The children of the node stand for the choices by position, so an empty one is needed to keep
  // the third in its place. It makes no row.
  node.AddChild(std::make_unique<TArchetypeNode>(nullptr, "", "1.2"));  // nothing recorded
  // This choice may occur several times, so its node has one more level: a child for each
  // instance, and the value below that.
  TArchetypeNode* third = node.AddChild(std::make_unique<TArchetypeNode>(nullptr, "", "1.3"));
  for (const char* v : {"2", "3"})
    third->AddChild(std::make_unique<TArchetypeNode>(nullptr, "", "1.3.x"))->AddChild(value(v, "1.3.x.1"));
  events->LoadSubtree(&node);
  // One row for the first choice, none for the second and two for the third: 1 + 0 + 2 = 3.
  ASSERT_EQ(events->RowCount(), 3);
  EXPECT_EQ(Value(events->Children().Items(0))->ValueEdit()->text(), "1");
  EXPECT_EQ(Value(events->Children().Items(2))->ValueEdit()->text(), "3");
  // Rows made by loading are not the user's work and leave the panel unmodified, although adding a
  // row by the button marks it.
  EXPECT_FALSE(events->IsModified());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// ---- root and container ----

class ContainerPanelTest : public ::testing::Test {
 protected:
  // Prepares a root panel without any container. Each test adds what it needs with AddContainer,
  // and the panels go with the root in TearDown.
  void SetUp() override {
    collection = MakeRef<TArchetypeCollection>();
    collection->LoadFromString(ArchetypeXML(kGroups), "memory.xml");
    archetype = collection->GetArchetype(0);
    TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
    for (int g = 0; g < 3; ++g) {
      auto* group = static_cast<TDataGroup*>(entry->GetItem(g));
      for (int i = 0; i < group->ItemCount(); ++i)
        static_cast<TDataElement*>(group->GetItem(i))->SetADLMatchType(TcADLMatchType::mtQuantity);
    }
    box.resize(900, 600);
    root = static_cast<TRootArchetypePanel*>(new TRootArchetypePanel());
    root->Create(nullptr, &box, &controller);
  }
  void TearDown() override { delete root; }
  TArchetypeContainerPanel* AddContainer(TArchetype& a) {
    auto* c = dynamic_cast<TArchetypeContainerPanel*>(root->AddChildPanel("TArchetypeContainerPanel"));
    c->BuildFromArchetype(a);
    // Sent through the root after every addition, so the new container's panels are shown or
    // hidden by the same level as those already there.
    root->Command(pcLevelOfDetail, "", 2, "");
    return c;
  }
  TPQArchetypePanel* Quantity(TArchetypeContainerPanel* c, int group, int i) const {
    // Starts from the container's latest root group, so after a second archetype is built into the
    // same container it no longer reaches the first.
    return dynamic_cast<TPQArchetypePanel*>(c->FindRootGroup()->Children().Items(group)->Children().Items(i));
  }

  Ref<IArchetypeCollection> collection;
  TArchetype* archetype = nullptr;
  QWidget box;
  TArchetypeUIController controller;
  TRootArchetypePanel* root = nullptr;
};

TEST_F(ContainerPanelTest, AContainerWithoutRootCannotLoad) {
  Ref<IArchetypeCollection> empty = MakeRef<TArchetypeCollection>();
  // An archetype with an empty definition can be added, but it gives the container no root group.
  // That must come out as an error on loading and not as a null access.
  empty->LoadFromString(ArchetypeXML(""), "memory.xml");
  TArchetypeContainerPanel* c = AddContainer(*empty->GetArchetype(0));
  EXPECT_EQ(c->FindRootGroup(), nullptr);
  TArchetypeNode node(nullptr, "", "1");
  try {
    c->LoadSubtree(&node);
    FAIL() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to find a root node");
  }
}

TEST_F(ContainerPanelTest, TheLaterRootOfAnArchetypeIsFound) {
  TArchetypeContainerPanel* c = AddContainer(*archetype);
  TDataGroupPanel* first = c->FindRootGroup();
  ASSERT_NE(first, nullptr);
  // Building the same archetype again adds a second root beside the first. Both lookups then
  // return the newer one, which is the one new data should go to.
  c->BuildFromArchetype(*archetype);
  TDataGroupPanel* second = c->FindRootGroupFor("test.v1");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(c->FindRootGroup(), second);
  EXPECT_EQ(c->FindRootGroupFor("other.v1"), nullptr);
}

TEST_F(ContainerPanelTest, TheHeaderCarriesTheRequestAndGLIFHidesIt) {
  TArchetypeContainerPanel* c = AddContainer(*archetype);
  EXPECT_EQ(c->TopRow()->height(), 40);
  // This builder is only a source for a PID; nothing is written with it.
  THL7ResultBuilder other(collection, 0, 4);
  Ref<IPID> pid = other.GetModel().GetPID();
  Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  name->SetFamilyName("Citizen");
  pid->SetPatient_Name(0, name);
  c->LoadSegment("PID", pid);
  // The name decides, not the object: a real PID under an unknown name must change nothing and
  // must not throw.
  c->LoadSegment("ZZZ", pid);  // ignored
  Quantity(c, 0, 0)->ValueEdit()->setText("5");
  THL7ResultBuilder b(collection, 0, 4);
  b.SetUseRPSegment(true);
  root->WriteResult(b, "");
  EXPECT_EQ(b.GetModel().GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
  // The root writes its children from empty paths: the archetype is at 1.
  std::vector<std::string> subIDs;
  for (int i = 0; i < b.GetModel().GetOBXCount(); ++i)
    subIDs.push_back(b.GetModel().GetOBXItem(i)->GetObservation_SubID());
  ASSERT_FALSE(subIDs.empty());
  // Neither the root nor the container takes a number, so the archetype's own header is at 1 and
  // not at 1.1.
  EXPECT_EQ(subIDs[0], "1");
  EXPECT_EQ(b.GetLines().front(), ": TRootArchetypePanel");

  // The command goes to the root and reaches the container as its child, whose header row is then
  // folded to nothing.
  root->Command(pcHostCommand, "GLIF", 0, "");
  EXPECT_EQ(c->TopRow()->height(), 0);
}

TEST_F(ContainerPanelTest, EditingTheRequestAsksForALoginFirst) {
  TArchetypeContainerPanel* c = AddContainer(*archetype);
  Ref<IebLoginService> login = LoginService(GetFramework());
  ASSERT_TRUE(login);
  // The login is shared by all tests, so its state is noted here and, if nobody was logged in, put
  // back at the end.
  const bool wasLoggedIn = login->IsLoggedIn();
  // One entry for each time the editor opens, with the login state at that moment. Two entries of
  // true show that it opened twice and never before the login.
  std::vector<bool> loggedInWhenEdited;
  SetRequestDetailsEditor([&](THL7EditingModel&) {
    loggedInWhenEdited.push_back(login->IsLoggedIn());
    return false;
  });
  // Nobody logged in: the program's login runs before the editor opens
  // (its one identity is taken without a question).
  login->Logout();
  root->resize(box.width(), root->height());
  ASSERT_TRUE(test::ShowWindow(&box));
  ASSERT_TRUE(test::Click(c->EditButton()));
  // Logged in already: the editor opens at once.
  ASSERT_TRUE(test::Click(c->EditButton()));
  EXPECT_EQ(loggedInWhenEdited, (std::vector<bool>{true, true}));
  if (!wasLoggedIn) login->Logout();
  // The editor function refers to variables of this test, so it must be removed before they go out
  // of scope.
  SetRequestDetailsEditor({});
}

TEST_F(ContainerPanelTest, AnObservationOfTheArchetypeLoadsIntoItsRoot) {
  // Two containers of the same archetype: one is filled and read as an observation, the other
  // receives it. The value must land at the same place in the second tree.
  TArchetypeContainerPanel* source = AddContainer(*archetype);
  Quantity(source, 0, 1)->ValueEdit()->setText("7");
  TArchetypeContainerPanel* target = AddContainer(*archetype);
  // True asks for the values without their history. The panel has the 7 but does not count as
  // loaded, so a later change is written as F and not as a correction.
  target->LoadFromObservation(source->FindRootGroup()->CreateObservation(), true);
  EXPECT_EQ(Quantity(target, 0, 1)->ValueEdit()->text(), "7");
  EXPECT_FALSE(Quantity(target, 0, 1)->IsLoaded()) << "RESET_EDIT";
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// ---- segment panels ----

class SegmentPanelTest : public ::testing::Test {
 protected:
  // These panels hold segments instead of archetype nodes, so a root panel is all they need.
  void SetUp() override {
    box.resize(900, 600);
    root = new TRootArchetypePanel();
    root->Create(nullptr, &box, &controller);
  }
  void TearDown() override {
    delete root;
    // The look-up function is shared by the whole process and would otherwise stay in place for
    // later tests.
    SetPatientLookup(nullptr);
  }
  static Ref<IPID> Patient(const std::string& family, const std::string& given) {
    Ref<IPID> pid = As<IPID>(THL7ComboBase::NewSegment("PID", nullptr));
    Ref<IHL7XPN> name = pid->GetPatient_Name(0);
    name->SetFamilyName(family);
    name->SetGivenName(given);
    pid->SetPatient_Name(0, name);
    return pid;
  }
  QWidget box;
  TArchetypeUIController controller;
  TRootArchetypePanel* root = nullptr;
};

TEST_F(SegmentPanelTest, APatientPanelNeverLoadedWritesAnEmptyPID) {
  auto* pid = dynamic_cast<TPIDPanel*>(root->AddChildPanel("TPIDPanel"));
  ASSERT_TRUE(pid);
  EXPECT_EQ(pid->Caption()->text(), "Select patient");
  THL7ResultBuilder b(nullptr, 0, 4);
  root->WriteResult(b, "");
  // The panel writes its PID even if no patient was chosen; the message then has a patient segment
  // with an empty name.
  EXPECT_EQ(b.GetModel().GetPID()->GetPatient_Name(0)->GetFamilyName(), "");
  EXPECT_EQ(b.GetLines(), (std::vector<std::string>{": TRootArchetypePanel", ": TPIDPanel"}));
}

TEST_F(SegmentPanelTest, ThePatientPanelTakesOnlyAPIDAndKeepsACopy) {
  auto* panel = dynamic_cast<TPIDPanel*>(root->AddChildPanel("TPIDPanel"));
  Ref<IPID> source = Patient("CITIZEN", "JANE");
  panel->LoadSegment("PID", source);
  // The name arrives in capitals with the family name first; the caption shows given name and
  // family name with only the initials in capitals.
  EXPECT_EQ(panel->Caption()->text(), "Jane Citizen");
  // Changes the segment that was loaded. If the panel shared it, a caller could alter the shown
  // patient without the panel noticing.
  source->GetPatient_Name(0)->SetFamilyName("OTHER");
  EXPECT_EQ(panel->GetPID()->GetPatient_Name(0)->GetFamilyName(), "CITIZEN") << "a copy";
  try {
    // Here the name is wrong while the object is a real PID. The check goes by the name, so a
    // segment sent to the wrong panel is found at once.
    panel->LoadSegment("PV1", source);
    FAIL() << "a PV1 was taken";
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Expecting PID"));
  }
  // The look-up's choice replaces the patient; choosing nothing keeps it.
  SetPatientLookup([] { return Ref<IPID>(); });
  root->resize(box.width(), root->height());
  ASSERT_TRUE(test::ShowWindow(&box));
  ASSERT_TRUE(test::Click(panel->LookupButton()));
  EXPECT_EQ(panel->Caption()->text(), "Jane Citizen");
  SetPatientLookup([] { return Patient("SMITH", "JOHN"); });
  ASSERT_TRUE(test::Click(panel->LookupButton()));
  EXPECT_EQ(panel->Caption()->text(), "John Smith");
  // "PID" hides the patient header.
  root->Command(pcHostCommand, "PID", 0, "");
  // The header disappears completely, unlike a panel hidden by its rule, which leaves a line of
  // one pixel.
  EXPECT_EQ(panel->height(), 0);
}

TEST_F(SegmentPanelTest, TheVisitPanelKeepsItsSegment) {
  auto* visit = dynamic_cast<TPV1Panel*>(root->AddChildPanel("TPV1Panel"));
  ASSERT_TRUE(visit);
  EXPECT_EQ(visit->Caption()->text(), "PV1 details here");
  // The segment name is checked before the segment is used, so the wrong name fails even with
  // null.
  EXPECT_THROW(visit->LoadSegment("PID", nullptr), EAssertionFailed);
  Ref<IPV1> pv1 = As<IPV1>(THL7ComboBase::NewSegment("PV1", nullptr));
  pv1->SetPatient_Class("O");
  visit->LoadSegment("PV1", pv1);
  EXPECT_EQ(visit->Caption()->text(), "PV1 edits here");
  THL7ResultBuilder b(nullptr, 0, 4);
  visit->WriteResult(b, "");
  // The panel does not interpret the visit; what it was given must come out of the builder as it
  // went in.
  EXPECT_EQ(b.GetModel().GetPV1()->GetPatient_Class(), "O");
  EXPECT_TRUE(FindClass("TPRDHost") && FindClass("TPRDPanel"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(CodedTextPanel, ListsTheChoicesAndWritesTheSearchedConcept) {
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  collection->LoadFromString(
      ArchetypeXML("<DataGroup openEHR=\"CODED_TEXT\" id=\"at0001\"><DataElement id=\"at0002\" /></DataGroup>"),
      "memory.xml");
  TArchetype* archetype = collection->GetArchetype(0);
  TTermDefinitionManager* terms = archetype->GetOntology()->GetTerminologyDefinition();
  terms->AddTermDefinition("at0010", "en", "Left", "");
  terms->AddTermDefinition("at0011", "en", "Right", "");
  auto* group = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  auto* element = static_cast<TDataElement*>(group->GetItem(0));
  element->SetADLMatchType(TcADLMatchType::mtReferenceSection);
  auto* codes = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType());
  // The choices are codes of the archetype. The list box shows them by the terms defined above,
  // "Left" and "Right".
  codes->GetChoices().Add("at0010");
  codes->GetChoices().Add("at0011");
  ASSERT_EQ(ChooseGroupPanelClass(*group, false), "TCodedTextArchetypePanel");
  QWidget box;
  TArchetypeUIController controller;
  // Declared after the box and the controller, so it is destroyed first, while both of them still
  // exist.
  std::unique_ptr<TCodedTextArchetypePanel> panel(
      dynamic_cast<TCodedTextArchetypePanel*>(CreateRegisteredObject("TCodedTextArchetypePanel")));
  ASSERT_TRUE(panel);
  panel->Create(nullptr, &box, &controller);
  panel->BindGroup(group);
  // The panel also uses the group's element for its choices, but its own item must stay the group,
  // on which its path and identifier depend.
  EXPECT_EQ(panel->GetItem(), group) << "the panel stays the group's";
  EXPECT_EQ(panel->ListBox()->count(), 2);
  // The top row of 28, one pixel for the empty child list and the line below.
  EXPECT_EQ(panel->height(), 28 + 1 + 1);
  // The choices being listed is not yet a value; an untouched panel must count as empty.
  EXPECT_FALSE(panel->HasValue());
  box.resize(800, 200);
  panel->resize(box.width(), panel->height());
  ASSERT_TRUE(test::ShowWindow(&box));
  ASSERT_TRUE(test::ChooseInCombo(panel->ListBox(), panel->ListBox()->itemText(1)));
  Ref<IHL7CE> chosen = MakeRef<TDefaultCE>();
  chosen->SetIdentifier("24028007");
  chosen->SetText("Right");
  chosen->SetNameOfCodingSystem("SNOMED-CT");
  // Sets the concept directly, as if the search had found it, so no terminology is needed for the
  // test.
  panel->SearchBox()->SetValue(chosen);
  EXPECT_TRUE(panel->HasValue());
  THL7ResultBuilder b(collection, 0, 4);
  b.SetUseFullPath(false);
  panel->WriteOwnValue(b, "1");
  Ref<IOBX> obx = b.GetModel().GetOBXItem(0);
  EXPECT_EQ(obx->GetValue_Type(), "CE");
  Ref<IHL7CE> value = Supports<IHL7CE>(dynamic_cast<IOBXValues*>(obx.get())->GetObservationValue(0));
  ASSERT_TRUE(value);
  // What is written is the concept from the search box, with its own code, and not the archetype's
  // code at0011 of the chosen list entry.
  EXPECT_EQ(value->GetIdentifier(), "24028007");
}

}  // namespace
}  // namespace qv
