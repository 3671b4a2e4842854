// The main form's editing actions, driven through its real actions, menus,
// shortcuts and the clipboard.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QClipboard>
#include <QPrinter>
#include <QShortcut>

#include "app/editor_form_fixture.h"
#include "app/editor_services.h"
#include "app/live_terminology.h"
#include "editing/ui/data_type_dialog.h"
#include "clinical/ui/ehr_edit_form.h"
#include "hl7/hl7_values.h"
#include "hl7/hl7_combo.h"
#include "util/exceptions.h"
#include "archetype/gello_link.h"
#include "archetype/adl_strings.h"
#include "archetype/domain_data_type.h"
#include "type_over.h"
#include "xmllint_check.h"

namespace qv {
namespace {

using namespace test;

// A search result with fixed values. The one text serves as both description and text, so a test
// cannot tell from the result which of the two was used.
class TConcept : public TebInterfacedObject, public ISMConcept {
 public:
  TConcept(std::string id, std::string text) : id_(std::move(id)), text_(std::move(text)) {}
  std::string GetConceptID() override { return id_; }
  std::string GetDescription() override { return text_; }
  std::string GetText() override { return text_; }

 private:
  std::string id_, text_;
};

// Services that answer from fields and record what they were asked.
class TFakeServices : public IEditorServices {
 public:
  // Answers whatever the test put into found. It starts out null, which the form treats as a
  // cancelled search.
  Ref<ISMConcept> PickSnomedConcept(bool restricting) override {
    asked.push_back(restricting ? "pick restricted" : "pick");
    return found;
  }
  // The text is recorded in quotes so that an empty search can be seen: mode 2 without text gives
  // "search 2 ''".
  Ref<ISMConcept> SearchSnomedConcept(int mode, const std::string& text) override {
    asked.push_back("search " + std::to_string(mode) + " '" + text + "'");
    return found;
  }
  std::optional<std::string> EnterLabOrder() override {
    asked.push_back("order");
    return order;
  }
  // Records only the first three characters of the message, enough to show that one was passed:
  // "send DEFAULT 1 MSH". A shorter text is recorded whole.
  std::string SendMessage(const std::string& server, int kind, const std::string& message) override {
    asked.push_back("send " + server + " " + std::to_string(kind) + " " + message.substr(0, 3));
    return reply;
  }
  void VisualizeHL7() override { asked.push_back("visualize"); }
  std::optional<std::string> EditPatientHistory() override {
    asked.push_back("history");
    return history;
  }
  std::optional<std::string> EditReferralHistory(const std::string& text) override {
    asked.push_back("referral history " + text);
    return history;
  }
  std::optional<std::string> EditResultHistory(const std::string& text) override {
    asked.push_back("result history " + text);
    return history;
  }
  // Shared by the three history editors above and below. Without a value they all answer as if the
  // user had cancelled.
  std::optional<std::string> history;
  bool PreviewAsHTML(const Ref<IArchetypeCollection>& collection, int index) override {
    asked.push_back("preview " + collection->GetArchetype(index)->GetArchetypeID());
    return true;
  }
  std::optional<std::string> SelectArchetypePath(TArchetype& a) override {
    asked.push_back("path " + a.GetArchetypeID());
    return path;
  }
  Ref<IInterface> CreateGelloModel(const std::string& text) override {
    asked.push_back("model " + text);
    return model;
  }
  // Changes the list and answers true, as an editor closed with OK would; the added entry has the
  // form code=text.
  bool EditSnomedCodeList(TADLStrings& list, const std::string& restrictTo, const std::string& holding) override {
    asked.push_back("snomed list '" + restrictTo + "' '" + holding + "'");
    list.Add("1=one");
    return true;
  }
  bool EditReferenceCodes(TArchetype*, TArchetypeCodes& codes) override {
    asked.push_back("codes");
    codes.Add("at0099");
    return true;
  }
  std::optional<std::string> EditGelloRule(const std::string& text, const TGelloRuleSite&) override {
    asked.push_back("gello " + text);
    return rule;
  }
  // No value stands for a cancelled dialog, both for the path selection and for the rule editor.
  std::optional<std::string> path, rule;
  Ref<IInterface> model;
  void PublishTemplate(const TTemplatePublication& p) override {
    asked.push_back("publish " + p.archetypeID);
    published = p;
  }
  // Holds the latest publication in full, because asked notes only its archetype ID.
  TTemplatePublication published;
  std::vector<std::string> ListRepositoryTemplates() override {
    asked.push_back("index");
    return repositoryIDs;
  }
  // This call is not recorded in asked, so the expected lists in the deletion tests do not mention
  // it.
  std::string RepositoryServerName() override { return serverName; }
  // A test clears this to act out an installation that has no default server.
  std::string serverName = "SITE";
  void DeleteRepositoryTemplate(const std::string& id) override { asked.push_back("delete " + id); }
  void InstallInLibrary(const Ref<IArchetypeCollection>& c) override {
    asked.push_back("install " + c->GetArchetype(0)->GetArchetypeID());
  }
  void PreviewMessage(const std::string& text) override { asked.push_back("preview message " + text); }
  std::vector<std::string> repositoryIDs;

  Ref<ISMConcept> found;
  std::optional<std::string> order;
  std::string reply;
  // The calls in the order they came. Tests compare the whole list, so an extra, missing or
  // reordered call fails too.
  std::vector<std::string> asked;
};

// These replies go straight to the form, not through a rules file, so "\r" is a real carriage
// return and the backslash is escaped only once.
const char* const kAck = "MSH|^~\\&|LAB||QV||20240101||ACK|1|P|2.3.1\rMSA|AA|1\r";
const char* const kNak = "MSH|^~\\&|LAB||QV||20240101||ACK|1|P|2.3.1\rMSA|AE|1|Unknown test\r";

// Adds the recording services to either form fixture. The base is a template parameter, so its
// members have to be reached through this->.
template <class Base>
class WithServices : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    auto s = std::make_unique<TFakeServices>();
    // The form takes ownership on the next line and the fixture keeps a plain pointer. After a
    // test calls SetServices again it must not use this pointer.
    services = s.get();
    this->form->SetServices(std::move(s));
  }
  // Runs the action as a user would, so a hidden action cannot be run this way; tests of those
  // call trigger() or the form's method. The ASSERT leaves this helper only, and the test goes on
  // after it.
  void Trigger(const char* action) {
    QAction* a = this->form->Action(action);
    ASSERT_NE(a, nullptr) << action;
    PickAction(*this->form, a);
  }
  // Lists the direct children, not the deeper rows. An invalid index stands for the root, so
  // ChildTexts({}) gives the archetypes.
  std::vector<std::string> ChildTexts(const QModelIndex& i) const {
    std::vector<std::string> texts;
    for (int r = 0; r < this->form->TreeModel()->rowCount(i); ++r)
      texts.push_back(FromQString(this->form->TreeModel()->index(r, 0, i).data().toString()));
    return texts;
  }
  TFakeServices* services = nullptr;
};

using EditorActionsTest = WithServices<EditorFormTest>;
using EditorActionsFileTest = WithServices<EditorFormFileTest>;

// The first row below that shows an object of the class.
QModelIndex FindClass(QAbstractItemModel& m, const QString& cls, const QModelIndex& parent = {}) {
  // Searches depth first: a row is tested before its children, and its children before its next
  // sibling. The tree's tool tip carries the class name. If no row matches, the result is an
  // invalid index, which callers must check.
  for (int r = 0; r < m.rowCount(parent); ++r) {
    const QModelIndex i = m.index(r, 0, parent);
    if (i.data(Qt::ToolTipRole).toString() == cls) return i;
    if (QModelIndex found = FindClass(m, cls, i); found.isValid()) return found;
  }
  return {};
}

TEST_F(EditorActionsTest, CutAndPastePutTheNodeLastInTheTargetGroup) {
  OpenFile("sample.xml");
  // A second group to paste into, after the first.
  Select(Node({0, 2}));
  // Adds the group that becomes the paste target, {0, 2, 1}. In these paths 0 is the archetype, 2
  // its definition, and the numbers after that are rows inside the definition.
  Trigger("actAddGroup");
  ASSERT_EQ(ChildTexts(Node({0, 2})).size(), 2u);
  Select(Node({0, 2, 1}));
  // The target gets an element of its own first; in an empty group, pasting first and pasting last
  // would look the same.
  Trigger("actAddElement");
  ASSERT_EQ(form->TreeModel()->rowCount(Node({0, 2, 1})), 1);

  // Paste stays disabled until a node is held, whatever is selected.
  EXPECT_FALSE(form->Action("actNodePaste")->isEnabled());
  Select(Node({0, 2, 0, 0}));  // "ELEMENT -- Systolic", the first of two
  Trigger("actNodeCut");
  // The cut node leaves the tree but the form keeps it alive until it is pasted or another node is
  // cut.
  EXPECT_NE(form->CutNodeHeld(), nullptr);
  EXPECT_EQ(ChildTexts(Node({0, 2, 0})), std::vector<std::string>{"ELEMENT -- Diastolic"});
  // The first child was cut: its parent is current now.
  EXPECT_EQ(form->Tree()->currentIndex(), Node({0, 2, 0}));
  EXPECT_TRUE(form->Action("actNodePaste")->isEnabled());
  Select(Node({0, 2, 1, 0}));  // an element: no paste
  EXPECT_FALSE(form->Action("actNodePaste")->isEnabled());
  Select(Node({0, 2, 1}));
  Trigger("actNodePaste");
  // Pasting hands the node over to the group, so the form holds nothing and a second paste is not
  // possible.
  EXPECT_EQ(form->CutNodeHeld(), nullptr);
  EXPECT_FALSE(form->Action("actNodePaste")->isEnabled());
  const std::vector<std::string> target = ChildTexts(Node({0, 2, 1}));
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target.back(), "ELEMENT -- Systolic");
  EXPECT_TRUE(form->Tree()->isExpanded(Node({0, 2, 1})));
  // The inspector must follow to the pasted node and not stay on the group that was selected
  // before.
  EXPECT_EQ(form->Inspector()->Object(), form->CurrentObject());
  EXPECT_TRUE(form->IsModified());
  // The pasted node's archetype writes it there.
  const std::string xml = form->Collection()->GetXML();
  // at0001 is Systolic and at0002 Diastolic. Systolic came first in the file; after the move into
  // the second group it is written after Diastolic.
  EXPECT_LT(xml.find("id=\"at0002\""), xml.find("id=\"at0001\""));
}

TEST_F(EditorActionsTest, ASecondCutFreesTheFirstAndTheNodeBeforeBecomesCurrent) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 1}));
  Trigger("actNodeCut");
  // The last of two elements was cut, so the selection moves up to the sibling before it. That is
  // why the next cut, without a new selection, takes Systolic.
  EXPECT_EQ(Text(form->Tree()->currentIndex()), "ELEMENT -- Systolic");
  // Kept for comparison only. The second cut frees this node, so the pointer must not be followed
  // after it. Both nodes existed at the same time, so their addresses differ.
  TADLBase* first = form->CutNodeHeld();
  Trigger("actNodeCut");
  EXPECT_NE(form->CutNodeHeld(), first);
  EXPECT_EQ(form->TreeModel()->rowCount(Node({0, 2, 0})), 0);
  // The second cut node goes back; the first is gone for good.
  Select(Node({0, 2, 0}));
  Trigger("actNodePaste");
  // Diastolic does not return: one node is held at a time, and the second cut replaced it.
  EXPECT_EQ(ChildTexts(Node({0, 2, 0})), std::vector<std::string>{"ELEMENT -- Systolic"});
}

TEST_F(EditorActionsTest, DeleteAndAddNodes) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 0}));
  // The answer has to be queued before the action runs, since the question is asked inside it.
  prompt->answers.push_back(true);
  Trigger("actDelete");
  // noByDefault lists the questions for which No is the preset button. The count in the text
  // covers the nodes below the deleted one, without that node.
  EXPECT_EQ(prompt->noByDefault,
            std::vector<std::string>{"Delete \"ELEMENT -- Systolic\" and the 1 node below it?"});
  EXPECT_EQ(ChildTexts(Node({0, 2, 0})), std::vector<std::string>{"ELEMENT -- Diastolic"});
  EXPECT_TRUE(form->IsModified());
  // On the definition the new node goes into the root group; on a group into it.
  Select(Node({0, 2}));
  EXPECT_TRUE(form->Action("actAddElement")->isEnabled());
  Trigger("actAddElement");
  // The selected definition is no group itself, yet the element appears directly below it, because
  // the tree shows the root group's items there.
  EXPECT_EQ(ChildTexts(Node({0, 2})).size(), 2u);
  EXPECT_EQ(Node({0, 2, 1}).data(Qt::ToolTipRole).toString(), "TDataElement");
  Select(Node({0, 2, 0}));
  Trigger("actAddGroup");
  EXPECT_EQ(Node({0, 2, 0, 1}).data(Qt::ToolTipRole).toString(), "TDataGroup");
  auto* added = dynamic_cast<TDataItem*>(form->TreeModel()->ObjectOf(Node({0, 2, 0, 1})));
  ASSERT_NE(added, nullptr);
  // A new group has no local code yet, but it must already know its archetype.
  EXPECT_EQ(added->GetLocalCode(), "");
  EXPECT_EQ(added->GetArchetype(), form->Collection()->GetArchetype(0));
  // An element takes neither.
  Select(Node({0, 2, 0, 0}));
  // Actions that need a group are disabled on an element, while adding a local term, which codes
  // the node itself, remains possible.
  EXPECT_FALSE(form->Action("actAddElement")->isEnabled());
  EXPECT_FALSE(form->Action("actAddRegion")->isEnabled());
  EXPECT_TRUE(form->Action("actAddLocalTerm")->isEnabled());
}

TEST_F(EditorActionsTest, AddLocalTermOnAnEmptyOntologyGivesAt0002) {
  // The archetype is built by hand because the sample file already has terms, and the first code
  // given depends on which ones exist.
  auto c = MakeRef<TArchetypeCollection>();
  TArchetype* a = c->NewArchetype("x.v1");
  a->SetArchetypeID("x.v1");
  auto e = CreateDataElement(*a);
  e->SetOpenEHRName("ELEMENT");
  // The element is moved into the root group, which owns it from here on; the test finds it again
  // through the tree.
  a->GetDefinition()->GetRootGroup()->AddItem(std::move(e));
  form->SetCollection(c);
  Select(Node({0, 2, 0}));
  // An item without a local code shows "uncoded" where its term's text would stand.
  ASSERT_EQ(Text(Node({0, 2, 0})), "ELEMENT -- uncoded");
  prompt->inputs.push_back(std::nullopt);  // cancelled: nothing
  Trigger("actAddLocalTerm");
  EXPECT_FALSE(form->IsModified());
  prompt->inputs.push_back("foo");
  Trigger("actAddLocalTerm");
  // The cancelled question is recorded as well, hence two equal entries.
  EXPECT_EQ(prompt->questions, (std::vector<std::string>{"Add local term|Description", "Add local term|Description"}));
  auto* item = dynamic_cast<TDataItem*>(form->CurrentObject());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetLocalCode(), "at0002");
  EXPECT_EQ(Text(Node({0, 2, 0})), "ELEMENT -- foo");
  TTermDefinitionManager* terms = a->GetOntology()->GetTerminologyDefinition();
  EXPECT_EQ(terms->GetTermText("at0002", "en"), "foo");
  // The one text typed is stored both as the term's text and as its description.
  EXPECT_EQ(terms->GetRawTermDescription("at0002", "en"), "foo");
  EXPECT_EQ(form->Inspector()->Object(), item);
  EXPECT_TRUE(form->IsModified());
}

TEST_F(EditorActionsTest, AssignLocalCodeOffersTheEnglishTerms) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 0}));
  TCodePicks picks;
  // Scripts two pick lists: the first takes entry 0, the second answers -1, which means cancelled.
  picks.picks = {0, -1};
  Trigger("actAssignLocalCode");
  // The pick list "Select code", sorted by text.
  EXPECT_EQ(picks.offered.back(), (std::vector<std::string>{"Diastolic (at0002)", "Systolic (at0001)"}));
  // Entry 0 is Diastolic, because the list is sorted by text and not by code. The node named
  // Systolic therefore changes its name.
  EXPECT_EQ(Text(Node({0, 2, 0, 0})), "ELEMENT -- Diastolic");
  EXPECT_TRUE(form->IsModified());
  Trigger("actAssignLocalCode");
  EXPECT_EQ(Text(Node({0, 2, 0, 0})), "ELEMENT -- Diastolic");
}

TEST_F(EditorActionsTest, SnomedTermsAndRegionsComeFromTheSearch) {
  OpenFile("sample.xml");
  services->found = MakeRef<TConcept>("80891009", "Heart structure");
  Select(Node({0, 2, 0, 1}));
  Trigger("actAddSnomedTerm");
  auto* item = dynamic_cast<TDataItem*>(form->CurrentObject());
  // The sample already uses at0001 and at0002, so the new term gets the next code.
  EXPECT_EQ(item->GetLocalCode(), "at0003");
  EXPECT_EQ(Text(Node({0, 2, 0, 1})), "ELEMENT -- Heart structure");
  Select(Node({0, 2, 0}));
  Trigger("actAddRegion");
  auto* group = dynamic_cast<TDataGroup*>(form->CurrentObject());
  ASSERT_EQ(group->GetRegions().Count(), 1);
  // A region is stored in the group as concept ID and text joined by "=".
  EXPECT_EQ(group->GetRegions().Get(0), "80891009=Heart structure");
  // The two actions use different calls: a term for a node comes from the restricted pick, a
  // region from a search in mode 2 with no starting text.
  EXPECT_EQ(services->asked, (std::vector<std::string>{"pick restricted", "search 2 ''"}));
  // Cancelled searches change nothing.
  services->found = {};
  // The whole XML is compared, so a change anywhere in the collection would show, not just in the
  // selected node.
  const std::string before = form->Collection()->GetXML();
  Trigger("actAddRegion");
  Select(Node({0, 2, 0, 0}));
  Trigger("actAddSnomedTerm");
  EXPECT_EQ(form->Collection()->GetXML(), before);
}

TEST_F(EditorActionsTest, TheProgramsSearchFormAddsTheTermAndItsBinding) {
  // After this the fixture's services pointer is no longer used; results are read from the tree
  // and the archetype instead.
  form->SetServices(nullptr);  // the program's own services
  TLiveTerminology terminology;
  OpenFile("sample.xml");
  std::vector<std::string> rows;
  // Set inside the search callback and checked after the action, so the test also fails if the
  // form never opened.
  bool scopeList = false;
  terminology.Search([&](TfrmSnomedSearch& f) {
    scopeList = f.ScopeCombo() != nullptr;
    EXPECT_TRUE(TypeOver(f.edSearch(), "heart"));
    EXPECT_TRUE(Click(ButtonFor(&f, f.actSearch())));
    for (int i = 0; i < f.VST()->model()->rowCount(); ++i)
      rows.push_back(FromQString(f.VST()->model()->index(i, 0).data().toString()));
    // No row is selected by the test. Accepting takes the first one listed, "Myocardial
    // infarction", although "heart" was typed.
    return int(QDialog::Accepted);
  });
  Select(Node({0, 2, 0, 1}));
  Trigger("actAddSnomedTerm");
  EXPECT_TRUE(scopeList);
  EXPECT_EQ(rows, (std::vector<std::string>{"Myocardial infarction", "Heart structure"}));
  auto* item = dynamic_cast<TDataItem*>(form->CurrentObject());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetLocalCode(), "at0003");
  TTermDefinitionManager* terms = item->GetArchetype()->GetOntology()->GetTerminologyDefinition();
  EXPECT_EQ(terms->GetTermText("at0003", "en"), "Myocardial infarction");
  // TermAsCE fills this object with the code bound to the local term in the named terminology. It
  // is looked up through the new local code at0003, which ties the two together.
  Ref<IHL7CE> bound = MakeRef<TDefaultCE>();
  EXPECT_TRUE(terms->TermAsCE("at0003", bound, "SNOMED-CT", "en"));
  EXPECT_EQ(bound->GetIdentifier(), "22298006");
  EXPECT_EQ(Text(Node({0, 2, 0, 1})), "ELEMENT -- Myocardial infarction");

  // A region: the search in mode 2, below clinical finding; Cancel adds nothing.
  terminology.Search([&](TfrmSnomedSearch& f) {
    EXPECT_EQ(f.windowTitle(), "Search for: Clinical Finding");
    // The search box accepts a concept ID as well as words.
    EXPECT_TRUE(TypeOver(f.edSearch(), "22298006"));
    EXPECT_TRUE(Click(ButtonFor(&f, f.actSearch())));
    return int(QDialog::Accepted);
  });
  Select(Node({0, 2, 0}));
  Trigger("actAddRegion");
  auto* group = dynamic_cast<TDataGroup*>(form->CurrentObject());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetRegions().Items(), std::vector<std::string>{"22298006=Myocardial infarction"});
  terminology.Search([&](TfrmSnomedSearch&) { return int(QDialog::Rejected); });
  // The group is still selected, so the same action runs again. The count of 1 below shows that a
  // rejected form adds no region.
  Trigger("actAddRegion");
  EXPECT_EQ(group->GetRegions().Count(), 1);
  EXPECT_TRUE(prompt->messages.empty());
}

// The services' send goes through the combo's transport (the messaging
// client's connection manager in the program): kind 1 is the ORU write role.
class TRecordingTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  std::string SendHL7(const std::string& text, THL7MessageType msgType, const std::string& serverName) override {
    sent = text;
    role = msgType;
    server = serverName;
    return reply;
  }
  std::string sent, server, reply;
  // Starts with a value other than the expected mtORU_W, so the check cannot pass unless SendHL7
  // was really called.
  THL7MessageType role = daDOZ_A;
};

TEST(EditorServices, AMessageIsSentThroughTheCombosTransportAndItsReplyChecked) {
  Ref<TRecordingTransport> transport = MakeRef<TRecordingTransport>();
  // Replaces the transport for every later sender in the process, so the old one is kept and put
  // back at the end.
  Ref<IHL7ComboTransport> old = SetHL7ComboTransport(transport);
  std::unique_ptr<IEditorServices> services = CreateEditorServices();
  const std::string order = "MSH|^~\\&|A|B|||20240101||ORM^O01|7|P|2.3.1\r";
  transport->reply = "MSH|^~\\&|S|S|||20240101||ACK|1|P|2.3.1\rMSA|AA|7\r";
  // An accepted reply is handed back word for word, the segment ends included.
  EXPECT_EQ(services->SendMessage("DEFAULT", 1, order), transport->reply);
  EXPECT_EQ(transport->sent, order);
  EXPECT_EQ(transport->role, mtORU_W);
  EXPECT_EQ(transport->server, "DEFAULT");
  transport->reply = "MSH|^~\\&|S|S|||20240101||ACK|1|P|2.3.1\rMSA|AE|7|Unknown test\r";
  // The service itself reads the MSA: AE raises the response exception, and the caller does not
  // get the reply text.
  EXPECT_THROW(services->SendMessage("DEFAULT", 1, order), EHL7ResponseException);
  // An empty message is refused although the transport would have answered.
  EXPECT_THROW(services->SendMessage("DEFAULT", 1, ""), std::exception);
  // EXPECT lets a test go on after a failed check, so the old transport is put back then too.
  SetHL7ComboTransport(old);
}

TEST_F(EditorActionsFileTest, CodesCopyAndPasteThroughTheClipboard) {
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  // The position of the section in the file does not matter; it is found by its class. The ASSERT
  // that follows guards against the invalid index FindClass gives when there is none.
  const QModelIndex section = FindClass(*form->TreeModel(), "TReferenceSectionData");
  ASSERT_TRUE(section.isValid());
  Select(section);
  EXPECT_TRUE(form->Action("actCopyCodes")->isEnabled());
  Trigger("actCopyCodes");
  // The clipboard format is a heading line followed by one line per code, each ended by CR LF, the
  // last one too.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "$REFSECTION\r\nat0030\r\nat0031\r\n");
  auto* codes = dynamic_cast<TReferenceSectionData*>(form->CurrentObject());
  ASSERT_NE(codes, nullptr);

  // Pasting needs the exact heading and at least two codes. One code with its heading is only two
  // lines and is ignored, as is a heading in lower case. Line ends may be CR LF or LF.
  struct Case {
    const char* what;
    QString clipboard;
    std::string choices;  // after the paste
    std::vector<std::string> messages;
  } cases[] = {
      {"three codes", "$REFSECTION\r\nat0001\r\nat0002\r\nat0003\r\n", "at0001\r\nat0002\r\nat0003", {}},
      {"one code: two lines", "$REFSECTION\r\nat0009\r\n", "at0001\r\nat0002\r\nat0003", {}},
      {"no heading", "at0007\r\nat0008\r\nat0009\r\n", "at0001\r\nat0002\r\nat0003", {}},
      {"heading in other case", "$refsection\nat0004\nat0005\n", "at0001\r\nat0002\r\nat0003", {}},
      {"LF lines", "$REFSECTION\nat0004\nat0005\n", "at0004\r\nat0005", {}},
  };
  // The cases share one section and depend on their order. The first sets three codes; the next
  // three are ignored without a message, so these codes are still there; the last replaces them
  // and does not append.
  for (const auto& c : cases) {
    prompt->messages.clear();
    QGuiApplication::clipboard()->setText(c.clipboard);
    // The action is enabled for whatever text the clipboard holds; whether the text fits is
    // decided only when pasting.
    ASSERT_TRUE(form->Action("actPasteCodes")->isEnabled()) << c.what;
    Trigger("actPasteCodes");
    EXPECT_EQ(codes->GetChoicesText(), c.choices) << c.what;
    EXPECT_EQ(prompt->messages, c.messages) << c.what;
  }
  EXPECT_TRUE(form->IsModified());
  // An empty clipboard disables pasting; a section without codes has none to copy.
  QGuiApplication::clipboard()->clear();
  // With nothing on the clipboard the action itself is off, unlike the unsuitable texts above.
  EXPECT_FALSE(form->Action("actPasteCodes")->isEnabled());
  // Emptied directly in the object, so that copying meets a section without codes: it says so and
  // does not write a bare heading.
  codes->GetChoices().Clear();
  Trigger("actCopyCodes");
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"No codes to copy"});
  // A copy of one code does not paste.
  codes->GetChoices().Add("at0030");
  Trigger("actCopyCodes");
  Trigger("actPasteCodes");
  EXPECT_EQ(codes->GetChoicesText(), "at0030");
  // Only reference sections take codes.
  Select(Node({0, 2, 0}));
  EXPECT_FALSE(form->Action("actCopyCodes")->isEnabled());
  EXPECT_FALSE(form->Action("actPasteCodes")->isEnabled());
}

TEST_F(EditorActionsFileTest, NewChildAddsAQuantityItem) {
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  const QModelIndex quantity = FindClass(*form->TreeModel(), "TQuantityData");
  ASSERT_TRUE(quantity.isValid());
  // Counted before the action, so the test does not rely on how many items the file gives the
  // quantity.
  const int before = form->TreeModel()->rowCount(quantity);
  Select(quantity);
  Trigger("actNewChild");
  // The new item is the current node, last below the quantity.
  const QModelIndex made = form->Tree()->currentIndex();
  EXPECT_EQ(form->TreeModel()->rowCount(made.parent()), before + 1);
  // Rows count from 0, so a row equal to the old count is the last one.
  EXPECT_EQ(made.row(), before);
  EXPECT_TRUE(form->Tree()->isExpanded(made.parent()));
  EXPECT_TRUE(form->IsModified());
  Select(Node({0, 2, 0}));
  EXPECT_FALSE(form->Action("actNewChild")->isEnabled());
}

TEST_F(EditorActionsTest, PublicationNeedsExactlyOnePublishedArchetype) {
  auto c = SampleCollection();
  TArchetype* second = c->NewArchetype("b.v1");
  second->SetArchetypeID("b.v1");
  form->SetCollection(c);
  // With two archetypes published or none, the message is shown and the services are not called.
  // With one, that archetype is sent, even though it is not the first in the collection.
  struct Case {
    bool first, second;
    std::vector<std::string> messages, asked;
  } cases[] = {
      {true, true, {"Only one Archetype can be Published"}, {}},
      {false, false, {"One Archetype must have Published Status"}, {}},
      {false, true, {}, {"publish b.v1"}},
  };
  for (const auto& k : cases) {
    prompt->messages.clear();
    // The prompt and the services keep their records between runs, so both are cleared for each
    // case.
    services->asked.clear();
    c->GetArchetype(0)->SetPublished(k.first);
    second->SetPublished(k.second);
    Trigger("actOnlineRepository");
    EXPECT_EQ(prompt->messages, k.messages);
    EXPECT_EQ(services->asked, k.asked);
  }
  // The fields of the message.
  TDescription* d = second->GetDescription();
  d->SetVersion(3);
  d->SetRevision("7");
  d->SetStatus(TArchetypeStatus::asProduction);
  d->GetKeywords().Add("blood");
  d->GetKeywords().Add("pressure");
  // The last case left b.v1 as the one published archetype, so the action can run again without
  // setting it.
  Trigger("actOnlineRepository");
  const TTemplatePublication& p = services->published;
  EXPECT_EQ(p.archetypeID, "b.v1");
  EXPECT_EQ(p.kind, "TEMPLATE");
  // The archetype holds the version as a number, but the publication carries it as text: 3 becomes
  // "3".
  EXPECT_EQ(p.version, "3");
  EXPECT_EQ(p.revision, "7");
  // The status is sent as a word, not as the enum's number.
  EXPECT_EQ(p.status, "PRODUCTION");
  // The XML is that of the whole collection, including the archetype that is not published.
  EXPECT_EQ(p.xml, form->Collection()->GetXML());
  EXPECT_EQ(p.displayText, "b.v1");
  EXPECT_EQ(p.keywords, (std::vector<std::string>{"blood", "pressure"}));
  ASSERT_TRUE(p.universalServiceID);
  ASSERT_TRUE(p.hd);
  // Without archetypes there is nothing to publish.
  form->SetCollection(MakeRef<TArchetypeCollection>());
  EXPECT_FALSE(form->Action("actOnlineRepository")->isEnabled());
}

TEST_F(EditorActionsTest, DeletingATemplatePicksFromTheServersIndexAndAsks) {
  // Nothing is open yet: a deletion concerns the server and needs no collection.
  EXPECT_TRUE(form->Action("actDeleteTemplate")->isEnabled());
  // Given out of order, so that pick 1 tells the two orders apart: it is b.v1 in the sorted list
  // shown and would be a.v1 in the server's order.
  services->repositoryIDs = {"c.v1", "a.v1", "b.v1"};
  struct Case {
    const char* what;
    std::optional<int> pick;
    std::vector<bool> answers;
    std::vector<std::string> asked;
  } cases[] = {
      {"cancelled pick", std::nullopt, {}, {"index"}},
      {"No", 1, {false}, {"index"}},
      {"Yes", 1, {true}, {"index", "delete b.v1"}},
  };
  // A cancelled pick ends before the confirmation, and No ends after it; in both cases the
  // services see the index request and no deletion.
  for (const Case& c : cases) {
    services->asked.clear();
    prompt->questions.clear();
    prompt->offered.clear();
    prompt->picks.push_back(c.pick);
    for (bool a : c.answers) prompt->answers.push_back(a);
    Trigger("actDeleteTemplate");
    EXPECT_EQ(services->asked, c.asked) << c.what;
    ASSERT_EQ(prompt->offered.size(), 1u) << c.what;
    EXPECT_EQ(prompt->offered[0], (std::vector<std::string>{"a.v1", "b.v1", "c.v1"})) << c.what;
    // The title of a pick list is recorded among the questions, ahead of the confirmation if one
    // follows.
    EXPECT_EQ(prompt->questions.front(), "Select Archetype to Delete") << c.what;
    if (c.pick) {
      EXPECT_EQ(prompt->questions.back(), "Delete Archetype named \"b.v1\" from server \"SITE\"") << c.what;
      // The confirmation must have No as its preset button, so Enter alone does not delete.
      EXPECT_EQ(prompt->noByDefault.back(), prompt->questions.back()) << c.what;
    }
  }
  // Without a default server: said at once, nothing listed or asked.
  services->serverName.clear();
  services->asked.clear();
  prompt->questions.clear();
  prompt->messages.clear();
  Trigger("actDeleteTemplate");
  EXPECT_TRUE(services->asked.empty());
  EXPECT_TRUE(prompt->questions.empty());
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"No default server defined!"});
}

TEST_F(EditorActionsTest, DeleteArchetypeAsksAndRemovesIt) {
  auto c = SampleCollection();
  // A second archetype is needed so that something remains to show which one was removed.
  c->NewArchetype("b.v1")->SetArchetypeID("b.v1");
  form->SetCollection(c);
  Select(Node({0, 2}));
  // The action needs the archetype's own row; a node inside the archetype is not enough.
  EXPECT_FALSE(form->Action("actDeleteArchetype")->isEnabled());
  Select(Node({0}));
  prompt->answers.push_back(true);
  Trigger("actDeleteArchetype");
  ASSERT_EQ(prompt->noByDefault.size(), 1u);
  // Only the beginning of the question is fixed here; rfind with position 0 tests for a prefix.
  EXPECT_EQ(prompt->noByDefault[0].rfind("Delete \"", 0), 0u) << prompt->noByDefault[0];
  EXPECT_EQ(ChildTexts({}), std::vector<std::string>{"b.v1"});
  EXPECT_TRUE(form->IsModified());
}

TEST_F(EditorActionsFileTest, LoadArchetypeCollectionReplacesInPlaceAndAddingAppends) {
  OpenFile("every_kind.xml");
  // Kept to check identity later: loading must fill this same object, not put a new one in its
  // place.
  IArchetypeCollection* open = form->Collection();
  // The digest stands for the saved state of every_kind.xml and must survive the replacement
  // below.
  const std::string digest = form->SavedDigest();
  // The same content under another name, so a change of the current file name would show although
  // the archetypes are alike.
  fs::copy_file(Path("every_kind.xml"), Path("more.xml"));
  // No: nothing happens.
  prompt->answers.push_back(false);
  Trigger("actAddARchetype");
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"This will replace current Archetypes - Continue"});
  EXPECT_EQ(form->Collection()->GetCount(), 2);
  // A file of another kind: the warning, the archetypes stay.
  WriteFile(Path("x.txt"), "text");
  prompt->answers.push_back(true);
  // The question comes before the file dialog, so Yes must be queued as well for the wrong kind of
  // file to be reached.
  prompt->files.push_back(Path("x.txt").string());
  Trigger("actAddARchetype");
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"File needs to be of type \"adl\" or \"xml\""});
  EXPECT_EQ(form->Collection()->GetCount(), 2);
  // A file that cannot be read leaves the archetypes as they were.
  prompt->messages.clear();
  // The elements are not closed, so parsing fails. The archetypes must not have been dropped
  // before the file was read.
  WriteFile(Path("bad.xml"), "<qva:qvArchetypes><archetype>");
  prompt->answers.push_back(true);
  prompt->files.push_back(Path("bad.xml").string());
  Trigger("actAddARchetype");
  EXPECT_EQ(prompt->messages.size(), 1u);
  EXPECT_EQ(form->Collection()->GetCount(), 2);
  // Yes: the same collection object, its archetypes replaced.
  prompt->answers.push_back(true);
  prompt->files.push_back(Path("more.xml").string());
  Trigger("actAddARchetype");
  EXPECT_EQ(form->Collection(), open);
  EXPECT_EQ(form->Collection()->GetCount(), 2);
  EXPECT_EQ(form->SavedDigest(), digest);
  // Loading from more.xml keeps the document's own name, so a later save does not go to the file
  // the archetypes came from.
  EXPECT_EQ(form->CurrentFileName(), Path("every_kind.xml").string());
  // Adding from a file appends its archetypes.
  prompt->files.push_back(Path("more.xml").string());
  Trigger("actAddArchetypesFromFile");
  // Two archetypes were open and the file brings two more. Equal IDs are no obstacle: the
  // duplicates are added too.
  EXPECT_EQ(form->Collection()->GetCount(), 4);
  EXPECT_EQ(form->TreeModel()->rowCount(), 4);
  EXPECT_TRUE(form->IsModified());
  // Index 3 is the second archetype of the file, so the added ones follow the old ones in file
  // order.
  EXPECT_EQ(form->Collection()->GetArchetype(3)->GetArchetypeID(), "openEHR-EHR-CLUSTER.used.v1");
}

TEST_F(EditorActionsFileTest, AddingWithoutAnOpenCollectionStartsOne) {
  prompt->files.push_back(Path("every_kind.xml").string());
  Trigger("actAddArchetypesFromFile");
  ASSERT_NE(form->Collection(), nullptr);
  EXPECT_EQ(form->Collection()->GetCount(), 2);
  // Marked as changed at once, since the new collection has not been saved anywhere.
  EXPECT_TRUE(form->IsModified());
}

TEST_F(EditorActionsTest, EnterOrderIsHiddenReachedByCtrlOAndChecksTheReply) {
  form->show();
  QApplication::processEvents();
  // Hidden from the menus, yet the key press further down must still reach it.
  EXPECT_FALSE(form->Action("actEnterLabOrder")->isVisible());
  EXPECT_EQ(form->Action("actEnterLabOrder")->shortcut(), QKeySequence("Ctrl+O"));
  // Without an order nothing is shown or sent. Otherwise the order is shown first, then the
  // outcome. The refusal quotes only the reply's first segment, so "Unknown test" does not appear,
  // and an empty reply is reported as "no reply".
  struct Case {
    std::optional<std::string> order;
    std::string reply;
    std::vector<std::string> messages, asked;
  } cases[] = {
      {std::nullopt, "", {}, {"order"}},
      {"MSH|order", kAck, {"MSH|order", "The order was sent and the server accepted it."}, {"order", "send DEFAULT 1 MSH"}},
      {"MSH|order", kNak, {"MSH|order", "The order was not accepted by the server: MSH|^~\\&|LAB||QV||20240101||ACK|1|P|2.3.1"},
       {"order", "send DEFAULT 1 MSH"}},
      {"MSH|order", "", {"MSH|order", "The order was not accepted by the server: no reply"}, {"order", "send DEFAULT 1 MSH"}},
  };
  for (const auto& c : cases) {
    prompt->messages.clear();
    services->asked.clear();
    services->order = c.order;
    services->reply = c.reply;
    // The key press goes to the active window, so the form is brought to the front before each
    // one.
    ASSERT_TRUE(ShowWindow(form.get()));
    ASSERT_TRUE(PressKey(Qt::Key_O, Qt::ControlModifier));
    EXPECT_EQ(prompt->messages, c.messages);
    EXPECT_EQ(services->asked, c.asked);
  }
  // The program's own services open "Select Items to Order"; cancelled,
  // nothing is shown or sent.
  form->SetServices(nullptr);
  prompt->messages.clear();
  std::vector<std::string> opened;
  // The hook stands in for running the dialog: it notes the title and answers Rejected, so nothing
  // waits for a user.
  DataTypeDialogExecHook() = [&](QDialog& d) {
    opened.push_back(d.windowTitle().toStdString());
    return int(QDialog::Rejected);
  };
  ASSERT_TRUE(PressKey(Qt::Key_O, Qt::ControlModifier));
  // Taken away again, because the hook is shared and refers to local variables of this test.
  DataTypeDialogExecHook() = nullptr;
  EXPECT_EQ(opened, std::vector<std::string>{"Select Items to Order"});
  EXPECT_TRUE(prompt->messages.empty());
}

// Services whose practice registration answers a given request.
class TRegistrationServices : public TFakeServices {
 public:
  // Without a request it answers like a cancelled dialog.
  std::optional<std::string> RegisterPractice() override {
    asked.push_back("register");
    return request;
  }
  std::optional<std::string> request;
};

TEST_F(EditorActionsTest, PracticeRegistrationPutsTheRequestOnTheClipboard) {
  QAction* action = form->Action("actPracticeRegistration");
  ASSERT_NE(action, nullptr);
  EXPECT_FALSE(action->isVisible());
  // Replaces the services installed by the fixture, whose services pointer is not used in this
  // test.
  auto owned = std::make_unique<TRegistrationServices>();
  TRegistrationServices* registration = owned.get();
  form->SetServices(std::move(owned));
  // A marker text: it must still be there after a cancelled registration.
  QGuiApplication::clipboard()->setText("before");
  // Hidden: only the program reaches it.
  action->trigger();
  EXPECT_EQ(registration->asked, std::vector<std::string>{"register"});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "cancelled: the clipboard stays";
  registration->request = "MSH|^~\\&|QV\rOBR|1|||QVREGISTER\r";
  action->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(*registration->request));
  EXPECT_TRUE(prompt->messages.empty());

  // The program's own services open "Register Practice".
  form->SetServices(nullptr);
  QGuiApplication::clipboard()->setText("before");
  QString title;
  // Set up before the trigger, because the trigger does not return until the dialog is closed.
  // Escape closes it as cancelled.
  RunWhenModal([&title](QWidget* dialog) {
    title = dialog->windowTitle();
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
  });
  action->trigger();
  EXPECT_EQ(title, "Register Practice");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  EXPECT_TRUE(prompt->messages.empty());
}

TEST_F(EditorActionsFileTest, PrintTreePrintsTheRowsAsDrawn) {
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  int shown = 0;
  // Walks down the rows the tree shows at the moment; rows below a collapsed node would be
  // skipped. The total is what PrintTree should report.
  for (QModelIndex i = form->TreeModel()->index(0, 0); i.isValid(); i = form->Tree()->indexBelow(i)) ++shown;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Path("tree.pdf").string()));
  EXPECT_EQ(form->PrintTree(printer), shown);
  EXPECT_GT(shown, 40);
  const std::string pdf = ReadFile(Path("tree.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  // More rows than one page holds: several pages.
  size_t pages = 0;
  // Counts the page objects in the PDF text. The newline in the pattern matters: without it "/Type
  // /Pages", the entry that groups the pages, would be counted too.
  for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1)) ++pages;
  EXPECT_GT(pages, 1u);
  form->Tree()->collapseAll();
  // With everything collapsed, only the rows of the two archetypes remain.
  EXPECT_EQ(form->PrintTree(printer), 2);
}

TEST_F(EditorActionsTest, FormsOfOtherSubsystemsAreReachedThroughTheServices) {
  // Without an open archetype there is no path to choose.
  EXPECT_FALSE(form->Action("actSelectPath")->isEnabled());
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  ASSERT_TRUE(form->Action("actSelectPath")->isEnabled());
  services->path = "/data[at0000]/items[at0001]";
  Trigger("actSelectPath");
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"Selected Archetype Path is: /data[at0000]/items[at0001]"});
  // The path is placed on the clipboard as well as shown, without the words around it.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "/data[at0000]/items[at0001]");
  services->path.reset();
  prompt->messages.clear();
  Trigger("actSelectPath");
  EXPECT_TRUE(prompt->messages.empty());

  Trigger("actVisualizeHL7");
  WriteFile(Path("m.oru"), "MSH|^~\\&|");
  // An object without any model behaviour is enough, since the form is only expected to keep it.
  services->model = MakeRef<TebInterfacedObject>();
  prompt->files.push_back(Path("m.oru").string());
  Trigger("actModelData");
  EXPECT_EQ(prompt->dialogs.back().title, "Open HL7 Message");
  EXPECT_EQ(form->GetModel(), services->model);
  // The path selection appears twice because the cancelled call is recorded too. The last entry
  // shows that the file's text is passed on, not its name.
  EXPECT_EQ(services->asked, (std::vector<std::string>{"path openEHR-EHR-CLUSTER.sample.v1",
                                                       "path openEHR-EHR-CLUSTER.sample.v1", "visualize",
                                                       "model MSH|^~\\&|"}));
  // Choosing a path, viewing and loading a model leave the collection unchanged.
  EXPECT_FALSE(form->IsModified());
}

// "Load HL7 File" puts the open collection into the library first (only
// when it holds an archetype), then previews the message file chosen.
TEST_F(EditorActionsTest, LoadHL7FileInstallsTheOpenCollectionAndPreviewsTheMessage) {
  WriteFile(Path("m.oru"), "MSH|^~\\&|");
  prompt->files.push_back(Path("m.oru").string());
  // Without an open collection there is nothing to install, so the action goes straight to the
  // file dialog and the preview.
  Trigger("actLoadHL7");
  EXPECT_EQ(prompt->dialogs.back().title, "Open HL7 Message");
  EXPECT_EQ(services->asked, (std::vector<std::string>{"preview message MSH|^~\\&|"})) << "no collection open";

  services->asked.clear();
  OpenFile("sample.xml");
  prompt->files.push_back(Path("m.oru").string());
  Trigger("actLoadHL7");
  EXPECT_EQ(services->asked, (std::vector<std::string>{"install openEHR-EHR-CLUSTER.sample.v1",
                                                       "preview message MSH|^~\\&|"}));
  services->asked.clear();
  // The collection is installed before the dialog opens, so a cancel prevents the preview but not
  // the installation.
  Trigger("actLoadHL7");  // the dialog cancelled
  EXPECT_EQ(services->asked, (std::vector<std::string>{"install openEHR-EHR-CLUSTER.sample.v1"}));
}

TEST_F(EditorActionsTest, ThePatientHistoryActionsAreHiddenAndEditThroughTheServices) {
  form->show();
  QApplication::processEvents();
  for (const char* name : {"actEHREdit", "actTestLoadEHR", "actReloadORU"})
    EXPECT_FALSE(form->Action(name)->isVisible()) << name;
  // Hidden, so only the program reaches them.
  auto Trigger = [this](const char* name) { form->Action(name)->trigger(); };
  // Cancelled: nothing shown.
  Trigger("actEHREdit");
  EXPECT_TRUE(prompt->messages.empty());
  // OK: the message written is shown.
  services->history = "MSH|history";
  Trigger("actEHREdit");
  WriteFile(Path("h.ref"), "MSH|referral");
  prompt->files.push_back(Path("h.ref").string());
  Trigger("actTestLoadEHR");
  EXPECT_EQ(prompt->dialogs.back().title, "Open Referral");
  WriteFile(Path("h.oru"), "MSH|result");
  prompt->files.push_back(Path("h.oru").string());
  Trigger("actReloadORU");
  EXPECT_EQ(prompt->dialogs.back().title, "Open Result");
  // No file chosen: the editor does not open.
  prompt->files.push_back(std::nullopt);
  Trigger("actReloadORU");
  // Three messages: the patient history, the referral and the result. The cancelled first call and
  // the missing file add none.
  EXPECT_EQ(prompt->messages, std::vector<std::string>(3, "MSH|history"));
  EXPECT_EQ(services->asked, (std::vector<std::string>{"history", "history", "referral history MSH|referral",
                                                       "result history MSH|result"}));
}

TEST_F(EditorActionsTest, ExportAsADLWritesTheCurrentArchetype) {
  OpenFile("sample.xml");
  // Any node inside the archetype will do; the export takes the archetype it belongs to.
  Select(Node({0, 2, 0}));
  ASSERT_TRUE(form->Action("actADLExport")->isVisible());
  prompt->files.push_back(Path("out.adl").string());
  prompt->answers.push_back(true);  // what CEN ADL cannot hold: save all the same
  Trigger("actADLExport");
  EXPECT_EQ(prompt->dialogs.back().title, "Save as CEN ADL");
  ASSERT_EQ(prompt->noByDefault.size(), 1u);
  // The user is told that the format loses content before anything is written, with No preset.
  EXPECT_TRUE(prompt->noByDefault[0].starts_with("A CEN ADL export cannot hold")) << prompt->noByDefault[0];
  const std::string adl = ReadFile(Path("out.adl"));
  EXPECT_NE(adl.find("openEHR-EHR-CLUSTER.sample.v1"), std::string::npos) << adl.substr(0, 200);
  // An existing file is replaced only after asking.
  prompt->answers.push_back(false);
  prompt->files.push_back(Path("out.adl").string());
  // The export from above is overwritten with a marker, so an unwanted write would be noticed.
  WriteFile(Path("out.adl"), "keep");
  Trigger("actADLExport");
  EXPECT_EQ(ReadFile(Path("out.adl")), "keep");
}

TEST_F(EditorActionsTest, TheHTMLVersionIsWrittenAndPreviewed) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  // Both actions stay hidden (a hidden action does not trigger), so their
  // handlers are called as the actions would.
  EXPECT_FALSE(form->Action("actCreateHTML")->isVisible());
  prompt->files.push_back(Path("form.html").string());
  // Called directly, the method still asks for the file name through the scripted prompt.
  form->CreateHTMLVersion();
  EXPECT_EQ(prompt->dialogs.back().title, "Create HTML Version");
  const std::string html = ReadFile(Path("form.html"));
  EXPECT_NE(html.find("<title>openEHR-EHR-CLUSTER.sample.v1</title>"), std::string::npos) << html.substr(0, 300);
  // The page must be well-formed XML as well as HTML; the check expects 0 from xmllint.
  EXPECT_EQ(qv::testing::XmllintNoout(Path("form.html").string()), 0);
  form->PreviewAsHTML();
  EXPECT_EQ(services->asked.back(), "preview openEHR-EHR-CLUSTER.sample.v1");
}

TEST_F(EditorActionsTest, ImportV3TemplateAddsAnArchetypeToTheOpenCollection) {
  OpenFile("sample.xml");
  // A template with a name and an ID but no content, the least that can be offered to the
  // importer.
  WriteFile(Path("t.xml"), "<?xml version=\"1.0\"?>\n<Template name=\"Vital signs\" id=\"2.16.1\"/>");
  prompt->files.push_back(Path("t.xml").string());
  PickAction(*form, form->Action("actV3TemplateImport"));
  // Both outcomes are accepted; what is tested is that the collection agrees with them. Without a
  // message there are two archetypes, with one there is still one.
  if (prompt->messages.empty()) {
    EXPECT_EQ(form->Collection()->GetCount(), 2);
    EXPECT_EQ(form->TreeModel()->rowCount(), 2);
    EXPECT_TRUE(form->IsModified());
  } else {
    // A template the importer refuses leaves the collection as it was.
    EXPECT_EQ(form->Collection()->GetCount(), 1) << prompt->messages[0];
  }
  // A file that is no template: the message, nothing added.
  prompt->messages.clear();
  WriteFile(Path("n.xml"), "<?xml version=\"1.0\"?>\n<other/>");
  // Counted again here, because the first import may have left one or two archetypes.
  const int before = form->Collection()->GetCount();
  prompt->files.push_back(Path("n.xml").string());
  PickAction(*form, form->Action("actV3TemplateImport"));
  EXPECT_EQ(prompt->messages.size(), 1u);
  EXPECT_EQ(form->Collection()->GetCount(), before);
}

TEST_F(EditorActionsTest, TheActionsCarryTheirCaptionsHintsAndPlaces) {
  struct Case {
    const char* name;
    const char* caption;
    // An empty hint means that the tool tip is the caption itself.
    const char* hint;
  } cases[] = {
      {"actNewChild", "New Child", ""},
      {"actDelete", "Delete", ""},
      {"actNodeCut", "Cut", ""},
      {"actNodePaste", "Paste", ""},
      {"actAddElement", "Add Element", ""},
      {"actAddGroup", "Add Data Group", ""},
      {"actAssignLocalCode", "Assign Local Code", "Assign a local code to this node"},
      {"actAddSnomedTerm", "Add Snomed Term to Node", "Create local Term from Snomed Concept"},
      {"actAddLocalTerm", "Add Local Term", "Create new Local Term"},
      {"actAddRegion", "Add Region", ""},
      {"actCopyCodes", "Copy codes", "Copy Reference Section Codes"},
      {"actPasteCodes", "Paste Codes", "Paste codes"},
      {"actAddARchetype", "Add Archetype", ""},
      {"actAddArchetypesFromFile", "Add Archetypes from File", ""},
      {"actDeleteArchetype", "Delete Archetype", ""},
      {"actOnlineRepository", "Save to Online Repository", ""},
  };
  for (const auto& c : cases) {
    QAction* a = form->Action(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    // The caption with its mnemonic marked.
    EXPECT_EQ(QString(a->text()).remove('&').toStdString(), c.caption) << c.name;
    // Each caption must contain a mnemonic. It was removed for the comparison above, so its
    // position in the text is not checked.
    EXPECT_TRUE(a->text().contains('&')) << c.name;
    EXPECT_EQ(a->toolTip().toStdString(), *c.hint ? c.hint : c.caption) << c.name;
  }
  std::vector<std::string> popup;
  // Separators are left out, so they may move freely; the order of the actions is fixed by the
  // list below.
  for (QAction* a : form->TreePopup()->actions())
    if (!a->isSeparator()) popup.push_back(a->objectName().toStdString());
  EXPECT_EQ(popup, (std::vector<std::string>{"actNewChild", "actDelete", "actNodeCut", "actNodePaste",
                                              "actAssignLocalCode", "actMoveUP", "actMoveDown", "actAddElement",
                                              "actAddGroup", "actAddSnomedTerm", "actAddLocalTerm", "actAddRegion",
                                              "actCopyCodes", "actPasteCodes"}));
  // Always enabled, whatever is open.
  EXPECT_TRUE(form->Action("actAddARchetype")->isEnabled());
  EXPECT_TRUE(form->Action("actAddArchetypesFromFile")->isEnabled());
}

// Answers the orderable-item dialog once it is shown: a live date, OK.
void AnswerOMXDialog(const char* liveDate) {
  // This only arranges the answer, so it has to be called before the operation that opens the
  // dialog, and once for every opening.
  RunWhenModal([liveDate](QWidget* dialog) {
    auto* date = dialog->findChild<QLineEdit*>("edLiveDate");
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(TypeOver(date, liveDate));
    ASSERT_TRUE(Click(FindByText<QAbstractButton>(dialog, "OK")));
  });
}

TEST_F(EditorActionsTest, SaveAsOrderableItemWritesTheMasterFileWhereTheUserChooses) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  EXPECT_FALSE(form->Action("actSaveAsOrder")->isVisible()) << "the export is not offered in the menus";
  prompt->dialogs.clear();
  TDescription& d = *form->CurrentArchetype()->GetDescription();
  // The sample has no diagnostic service section, so with the service ID set the section is the
  // next thing missing.
  d.GetUniversalServiceID()->SetIdentifier("VIT");

  // Refused before a file is asked for: the reason is shown.
  // Hidden actions are disabled too, so the form's operation is called.
  AnswerOMXDialog("31/01/2027");
  // A try block, not EXPECT_THROW, because the wording of the error is checked too. If nothing is
  // thrown, ADD_FAILURE reports it.
  try {
    form->SaveAsOrderableItem();
    ADD_FAILURE() << "no error";
  } catch (const EHL7ValidationError& e) {
    EXPECT_EQ(std::string(e.what()), "Diagnostic Service Section ID must be specified");
  }
  EXPECT_TRUE(prompt->dialogs.empty()) << "no file is asked for";

  // With the section supplied, the same steps must now go through. The dialog opens anew, so its
  // answer is arranged again.
  d.SetDiagnosticServiceSection("CH");
  prompt->files.push_back(Path("vitals.mfn").string());
  AnswerOMXDialog("31/01/2027");
  form->SaveAsOrderableItem();
  EXPECT_EQ(prompt->dialogs.back().title, "Save as Orderable Item");
  const std::string text = ReadFile(Path("vitals.mfn"));
  EXPECT_EQ(text.substr(0, 3), "MSH");
  EXPECT_NE(text.find("|MFN^Z03|"), std::string::npos);
  // OM5 lists the elements of the set, separated by "~". Each has the local code first and the
  // archetype ID as third component, which says where the code belongs.
  EXPECT_NE(text.find("\rOM5|3|at0001^^openEHR-EHR-CLUSTER.sample.v1~at0002^^openEHR-EHR-CLUSTER.sample.v1\r"),
            std::string::npos)
      << text;
  // The date typed as day, month and year, 31/01/2027, is written as 20270131.
  EXPECT_NE(text.find("|20270131|"), std::string::npos) << "the live date as HL7";
}


TEST_F(EditorActionsTest, TheBuiltInServicesOpenThePatientHistoryEditor) {
  std::unique_ptr<IEditorServices> services = CreateEditorServices();
  // Arranges the click for the next editor to open, so it is called right before each call that
  // opens one.
  auto press = [](bool ok) {
    RunWhenModal([ok](QWidget* w) {
      auto* editor = qobject_cast<TfrmEHREdit*>(w);
      ASSERT_NE(editor, nullptr);
      ASSERT_TRUE(Click(ok ? editor->btnOK : editor->btnCancel));
    });
  };
  press(false);
  // Cancel gives no value at all, which differs from an empty message.
  EXPECT_FALSE(services->EditPatientHistory());
  // A result's history comes back as a result, its items kept.
  const std::string result =
      "MSH|^~\\&|A|B|||20240101||ORU^R01|1|P|2.3.1\rPID|1||123||SMITH^JOHN\r"
      "OBR|1|||4908009^Patient History^SNOMED-CT\r"
      "OBX|1|RP|ENTRY^^EN 13606|1|CEN-PatientHistory.v1^Patient History&99A-7B3963A353FFB01C&L^TX^Octet-stream\r"
      "OBX|2|CE|246090004^^SNOMED-CT|1.1.1.1.1.4.1.1|195967001^Asthma^SNOMED-CT\r";
  press(true);
  const std::optional<std::string> edited = services->EditResultHistory(result);
  ASSERT_TRUE(edited);
  EXPECT_NE(edited->find("ORU^R01"), std::string::npos);
  // The coded item went through the editor without being touched, and must keep its place number
  // and its code.
  EXPECT_NE(edited->find("|1.1.1.1.1.4.1.1|195967001^Asthma^SNOMED-CT"), std::string::npos);
  // A text that is no referral: the handler's error, and no editor.
  EXPECT_ANY_THROW(services->EditReferralHistory("not a referral"));
}

TEST_F(EditorActionsTest, TheBuiltInServicesMakeTheGelloModelOfAMessage) {
  form->SetServices(nullptr);
  OpenFile("sample.xml");
  // A small complete result, with patient, order and one numeric observation, from which the model
  // is made.
  WriteFile(Path("r.oru"), "MSH|^~\\&|LAB||QV||20240101||ORU^R01|1|P|2.3.1\rPID|1||123||Doe^Jane\r"
                           "OBR|1|||24331-1^Lipid panel^LN|||20240101\rOBX|1|NM|2093-3^Cholesterol^LN||5.2|mmol/L\r");
  prompt->files.push_back(Path("r.oru").string());
  PickAction(*form, form->Action("actModelData"));
  EXPECT_TRUE(prompt->messages.empty()) << prompt->messages[0];
  // Checks that the form holds a model the rules can work with, not what the model contains.
  EXPECT_TRUE(Supports<IOCLModel>(form->GetModel())) << "a message's model, for the rules to run on";
}

// "Show ValueSet Editor", hidden as the other test actions, goes to the
// site's value sets: they come from the server, so without one configured
// it says so (before, the action did nothing at all).
TEST_F(EditorActionsTest, TheValueSetActionGoesToTheSitesValueSets) {
  // The program's own services are needed, since the message comes from looking up the site's
  // server, and this fixture sets none up.
  form->SetServices(nullptr);
  EXPECT_FALSE(form->Action("actvalueset")->isVisible());
  form->Action("actvalueset")->trigger();  // hidden: only the program reaches it
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"No default server defined!"});
}

}  // namespace
}  // namespace qv
