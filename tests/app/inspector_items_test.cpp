// The inspector's item editors and the ordinal list dialog.
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include "app/editor_form_fixture.h"
#include "app/editor_services.h"
#include "app/live_terminology.h"
#include "app/inspector_items.h"
#include "app/ordinal_list_dialog.h"
#include "archetype/constraint.h"
#include "archetype/domain_data_type.h"
#include "type_over.h"

namespace qv {
namespace {

using namespace test;

// A click on the row of the ordinal list, with the modifiers held.
void ClickRow(TfrmOrdinalListEdit& d, int row, Qt::KeyboardModifiers m = {}) {
  // A failed click inside this helper ends only the helper, not the test that called it: the
  // failure is recorded and the test runs on.
  QListWidget* items = d.Items();
  // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
  // the list widget itself.
  ASSERT_TRUE(Click(items->viewport(), items->visualItemRect(items->item(row)).center(), Qt::LeftButton, m));
}

// Only the two ends of the text are trimmed. In the first case the leading spaces, the space after
// "x > 0" and the last line break go, while the CRLF between the two lines stays. A text of
// nothing but blanks counts as no rule and leaves the language empty too.
TEST(InspectorItems, RulesKeepTheirTextTrimmedOrNothing) {
  TConstraint rule(nullptr, nullptr);
  EXPECT_EQ(RuleSummary(rule), "( No Gello )");
  struct Case {
    std::string text;
    std::string language, lines;
  } cases[] = {
      {"  let x = 1\r\nx > 0 \r\n", "GELLO", "let x = 1\r\nx > 0"},
      {" \r\n \t\r\n\r\n", "", ""},
      {"", "", ""},
      {"true", "GELLO", "true"},
  };
  for (const auto& c : cases) {
    // Each case starts from a filled rule, so an empty result shows that ApplyRuleText cleared the
    // old language and text, not that they were never set.
    rule.SetLanguage("gello");
    rule.SetExpressionText("old");
    ApplyRuleText(rule, c.text);
    EXPECT_EQ(rule.GetLanguage(), c.language) << c.text;
    EXPECT_EQ(rule.GetExpressionText(), c.lines) << c.text;
    EXPECT_EQ(rule.GetExpression().Count(), c.lines.empty() ? 0 : rule.GetExpression().Count()) << c.text;
    EXPECT_EQ(RuleSummary(rule), c.lines.empty() ? "( No Gello )" : "( Gello Code )") << c.text;
  }
}

// The form over the real files, the editors' services answering from a script.
class TScriptedServices : public IEditorServices {
 public:
  Ref<ISMConcept> PickSnomedConcept(bool) override { return {}; }
  Ref<ISMConcept> SearchSnomedConcept(int, const std::string&) override { return {}; }
  std::optional<std::string> EnterLabOrder() override { return std::nullopt; }
  std::string SendMessage(const std::string&, int, const std::string&) override { return {}; }
  void VisualizeHL7() override {}
  std::optional<std::string> SelectArchetypePath(TArchetype&) override { return std::nullopt; }
  Ref<IInterface> CreateGelloModel(const std::string&) override { return {}; }
  // Records both arguments in one string, so a test can tell which property asked. The fixed entry
  // goes to the end of the caller's own list, where the tests look for it.
  bool EditSnomedCodeList(TADLStrings& list, const std::string& restrictTo, const std::string& holding) override {
    asked.push_back("snomed '" + restrictTo + "' '" + holding + "'");
    list.Add("80891009=Heart structure");
    return true;
  }
  bool EditReferenceCodes(TArchetype* a, TArchetypeCodes& codes) override {
    // The archetype may be null; it is then recorded as "none".
    asked.push_back("codes " + (a ? a->GetArchetypeID() : std::string("none")));
    codes.Add("at0099");
    return true;
  }
  // The answer is whatever the test last put in rule. An empty optional plays Cancel, which is
  // different from a text that is present but blank.
  std::optional<std::string> EditGelloRule(const std::string& text, const TGelloRuleSite&) override {
    asked.push_back("gello " + text);
    return rule;
  }
  void PublishTemplate(const TTemplatePublication&) override {}
  std::vector<std::string> ListRepositoryTemplates() override { return {}; }
  std::string RepositoryServerName() override { return {}; }
  void DeleteRepositoryTemplate(const std::string&) override {}
  // Read at the moment the editor is asked for, so a test must set it before pressing the button.
  std::optional<std::string> rule;
  std::vector<std::string> asked;
};

class InspectorItemsTest : public EditorFormFileTest {
 protected:
  void SetUp() override {
    EditorFormFileTest::SetUp();
    auto s = std::make_unique<TScriptedServices>();
    // The plain pointer is taken before the move, since s is empty afterwards. The form owns the
    // services from then on; a test that gives the form other services should no longer use this
    // pointer.
    services = s.get();
    form->SetServices(std::move(s));
    form->show();
    OpenFile("every_kind.xml");
    form->Tree()->expandAll();
  }
  // Searches depth first, a node before its children, and matches the class name held in the
  // tooltip role. The first match in tree order wins; an invalid index means there is none, so
  // callers check it before use.
  QModelIndex Find(const QString& cls, const QModelIndex& parent = {}) const {
    for (int r = 0; r < form->TreeModel()->rowCount(parent); ++r) {
      const QModelIndex i = form->TreeModel()->index(r, 0, parent);
      if (i.data(Qt::ToolTipRole).toString() == cls) return i;
      if (QModelIndex f = Find(cls, i); f.isValid()) return f;
    }
    return {};
  }
  // Presses the "…" of a property of the selected node.
  void PressButton(const QString& name) {
    // Looks through the top-level rows only: column 0 holds the name and column 1 the cell with
    // the editor. The node must be selected beforehand, because the rows are those of the selected
    // object.
    TPropertyModel* m = form->Inspector()->Model();
    QModelIndex cell;
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == name) cell = m->index(r, 1);
    ASSERT_TRUE(cell.isValid()) << FromQString(name);
    QTreeView* view = form->Inspector()->View();
    if (!form->isVisible()) {
      ASSERT_TRUE(ShowWindow(form.get()));
    }
    // The cell has to be scrolled into view first, or its rectangle could lie outside the viewport
    // and the click would miss it.
    view->scrollTo(cell);
    ASSERT_TRUE(Click(view->viewport(), view->visualRect(cell).center()));
    // The first click may only select the row, leaving no editor in the cell. The double click is
    // sent only in that case.
    if (!view->indexWidget(cell)) {
      ASSERT_TRUE(DoubleClick(view->viewport(), view->visualRect(cell).center()));
    }
    QWidget* editor = view->indexWidget(cell);
    ASSERT_NE(editor, nullptr) << FromQString(name);
    auto* button = editor->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr) << FromQString(name);
    // If the button opens a modal dialog, this click does not return until the dialog closes.
    // Handlers for that dialog must therefore be in place before PressButton is called.
    ASSERT_TRUE(Click(button));
  }
  TScriptedServices* services = nullptr;
};

TEST_F(InspectorItemsTest, RulesShowTheirSummaryAndTheEditorSetsThem) {
  Select(Node({0, 2, 0, 0}));
  // isValid has no lines in the file; isCalculated has "1 + 1".
  EXPECT_EQ(InspectorValue("isValid"), "( No Gello )");
  EXPECT_EQ(InspectorValue("isCalculated"), "( Gello Code )");
  auto* item = dynamic_cast<TDataItem*>(form->CurrentObject());
  ASSERT_NE(item, nullptr);
  // The rule's own rows are not shown: the item is one row.
  EXPECT_EQ(InspectorValue("isValid.Language"), "<no property>");

  // The blanks around the text show that the editor's answer is trimmed on its way into the rule.
  services->rule = "  Observation.value > 0  ";
  PressButton("isValid");
  EXPECT_EQ(item->GetisValid()->GetLanguage(), "GELLO");
  EXPECT_EQ(item->GetisValid()->GetExpressionText(), "Observation.value > 0");
  EXPECT_EQ(InspectorValue("isValid"), "( Gello Code )");
  EXPECT_TRUE(form->IsModified());

  // A blank answer is accepted, not cancelled: it empties the language and the expression of a
  // rule that held "1 + 1".
  services->rule = " \r\n ";
  PressButton("isCalculated");
  EXPECT_EQ(services->asked.back(), "gello 1 + 1");
  EXPECT_EQ(item->GetisCalculated()->GetLanguage(), "");
  EXPECT_FALSE(item->GetisCalculated()->HasExpression());
  EXPECT_EQ(InspectorValue("isCalculated"), "( No Gello )");

  // Cancel changes nothing.
  services->rule.reset();
  // The form is already modified by the steps above, so IsModified could not reveal a change here.
  // The whole XML is compared instead.
  const std::string before = form->Collection()->GetXML();
  PressButton("isValid");
  EXPECT_EQ(form->Collection()->GetXML(), before);
}

TEST_F(InspectorItemsTest, ListsShowTheirNamesAndOpenTheirEditors) {
  const QModelIndex group = Node({0, 2, 0});
  Select(group);
  EXPECT_EQ(InspectorValue("Regions"), "(Snomed Regions)");
  EXPECT_EQ(InspectorValue("Systems"), "(Snomed Systems)");
  PressButton("Regions");
  PressButton("Systems");
  auto* g = dynamic_cast<TDataGroup*>(form->CurrentObject());
  ASSERT_NE(g, nullptr);
  // The service appends, so the new entry is the last one, at Count() - 1.
  EXPECT_EQ(g->GetRegions().Get(g->GetRegions().Count() - 1), "80891009=Heart structure");
  EXPECT_EQ(g->GetSystems().Get(g->GetSystems().Count() - 1), "80891009=Heart structure");
  const QModelIndex section = Find("TReferenceSectionData");
  ASSERT_TRUE(section.isValid());
  Select(section);
  EXPECT_EQ(InspectorValue("Choices"), "(Codes)");
  PressButton("Choices");
  EXPECT_EQ(dynamic_cast<TReferenceSectionData*>(form->CurrentObject())->GetChoicesText(),
            "at0030\r\nat0031\r\nat0099");
  // The requests stand in the order of the presses. Regions passes its code as the restriction and
  // Systems passes its code as the holding argument, so swapped arguments would show here.
  EXPECT_EQ(services->asked, (std::vector<std::string>{"snomed '123037004' ''", "snomed '' '91689009'",
                                                       "codes openEHR-EHR-CLUSTER.every_kind.v1"}));
  EXPECT_TRUE(form->IsModified());
}

TEST_F(InspectorItemsTest, TheProgramsCodeListEditorEditsTheRegions) {
  form->SetServices(CreateEditorServices());  // the program's own services
  TLiveTerminology terminology;
  std::vector<std::string> found;
  // Both handlers are set before the button is pressed. The press opens the code list, its add
  // action leads to the search, and each handler's return value serves as the result of its
  // dialog.
  terminology.Search([&](TfrmSnomedSearch& f) {
    EXPECT_TRUE(TypeOver(f.edSearch(), "heart"));
    EXPECT_TRUE(Click(ButtonFor(&f, f.actSearch())));
    for (int i = 0; i < f.VST()->model()->rowCount(); ++i)
      found.push_back(FromQString(f.VST()->model()->index(i, 0).data().toString()));
    return int(QDialog::Accepted);
  });
  std::string caption;
  terminology.CodeList([&](TfrmSnomedList& f) {
    caption = FromQString(f.windowTitle());
    EXPECT_TRUE(Click(ButtonFor(&f, f.Action("actAdd"))));
    return int(QDialog::Accepted);
  });
  Select(Node({0, 2, 0}));
  auto* g = dynamic_cast<TDataGroup*>(form->CurrentObject());
  ASSERT_NE(g, nullptr);
  const int before = g->GetRegions().Count();
  PressButton("Regions");
  EXPECT_EQ(caption, "Snomed-CT codes");
  // The regions' query searches below body structure.
  EXPECT_EQ(found, std::vector<std::string>{"Heart structure"});
  // Stops the test if nothing was added, since the next line reads index before, which exists only
  // once the list has grown by one.
  ASSERT_EQ(g->GetRegions().Count(), before + 1);
  EXPECT_EQ(g->GetRegions().Get(before), "80891009=Heart structure");
  EXPECT_TRUE(form->IsModified());
}

class OrdinalDialogTest : public InspectorItemsTest {
 protected:
  void SetUp() override {
    InspectorItemsTest::SetUp();
    const QModelIndex ordinal = Find("TOrdinalData");
    ASSERT_TRUE(ordinal.isValid());
    Select(ordinal);
    data = dynamic_cast<TOrdinalData*>(form->CurrentObject());
    ASSERT_NE(data, nullptr);
    // The dialog gets the node's own list by reference, so its edits can be read through data
    // while it is still open.
    dialog = std::make_unique<TfrmOrdinalListEdit>(form->CurrentArchetype(), *data->GetOrdinalList(), *prompt);
    ASSERT_TRUE(ShowWindow(dialog.get()));
  }
  QToolButton* Button(const char* name) const { return dialog->findChild<QToolButton*>(name); }
  // The order is delete, move up, move down, change value.
  std::vector<bool> States() const {
    return {Button("btnDelete")->isEnabled(), Button("btnMoveUp")->isEnabled(), Button("btnMoveDown")->isEnabled(),
            Button("btnChangeValue")->isEnabled()};
  }
  // Reads the list in the data and not the rows on screen, so the tests see what was really
  // stored.
  std::vector<std::pair<std::string, int>> Items() const {
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < data->GetOrdinalList()->GetCount(); ++i)
      items.emplace_back(data->GetOrdinalList()->GetItem(i).Code, data->GetOrdinalList()->GetItem(i).Value);
    return items;
  }
  TOrdinalData* data = nullptr;
  std::unique_ptr<TfrmOrdinalListEdit> dialog;
};

TEST_F(OrdinalDialogTest, RowsNameCodeValueAndDescription) {
  EXPECT_EQ(dialog->windowTitle(), "Ordinal Values");
  EXPECT_EQ(dialog->RowTexts(), (QStringList{"Code: at0030 Value: 0 Desc: Not there", "Code: at0031 Value: 2 Desc: There"}));
  EXPECT_EQ(InspectorValue("OrdinalList"), "(Ordinal)");
}

TEST_F(OrdinalDialogTest, ButtonsFollowTheSelection) {
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false}));
  ClickRow(*dialog, 0);
  // The first row cannot move up; below, the second of the two rows cannot move down.
  EXPECT_EQ(States(), (std::vector<bool>{true, false, true, true}));
  ClickRow(*dialog, 1);
  EXPECT_EQ(States(), (std::vector<bool>{true, true, false, true}));
  // A click with Ctrl held takes the selection off the row again, and all four buttons go off with
  // it.
  ClickRow(*dialog, 1, Qt::ControlModifier);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(OrdinalDialogTest, AddMoveChangeAndDeleteEditTheListInPlace) {
  // Add: a code from the English terms ("Select code"), then its value.
  TCodePicks picks;
  picks.picks = {2, 0, -1};
  // The answer is queued before the click, because the click runs through the whole exchange
  // before it returns.
  prompt->inputs.push_back("7");
  ASSERT_TRUE(Click(Button("btnAdd")));
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"Ordinal value|Integer value:"});
  ASSERT_EQ(Items().size(), 3u);
  // The code is kept to follow this entry through the moves and the deletion below, where its row
  // changes.
  const std::string added = Items()[2].first;
  EXPECT_EQ(Items()[2].second, 7);
  ASSERT_EQ(picks.chosen.size(), 1u);
  EXPECT_EQ(picks.chosen[0], added);
  EXPECT_NE(picks.offered.back()[2].find("(" + added + ")"), std::string::npos);
  // "x" is no integer: the conversion error, nothing added.
  prompt->messages.clear();
  prompt->inputs.push_back("x");
  ASSERT_TRUE(Click(Button("btnAdd")));
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"'x' is not a valid integer value"});
  EXPECT_EQ(Items().size(), 3u);
  // Move the new one up, change its value, delete the first.
  ClickRow(*dialog, 2);
  ASSERT_TRUE(Click(Button("btnMoveUp")));
  EXPECT_EQ(Items()[1].first, added);
  // The selection moves along with the entry, from row 2 to row 1, so the value change that
  // follows acts on it without another click.
  EXPECT_EQ(dialog->Items()->currentRow(), 1);
  prompt->inputs.push_back("9");
  ASSERT_TRUE(Click(Button("btnChangeValue")));
  EXPECT_EQ(Items()[1].second, 9);
  // Again no integer: the value stays at 9.
  prompt->inputs.push_back("y");
  ASSERT_TRUE(Click(Button("btnChangeValue")));
  EXPECT_EQ(Items()[1].second, 9);
  ClickRow(*dialog, 0);
  ASSERT_TRUE(Click(Button("btnDelete")));
  // The codes went from at0030, at0031, added to at0030, added, at0031 by the move; deleting row 0
  // then leaves the added entry with 9 and at0031 with its 2.
  EXPECT_EQ(Items(), (std::vector<std::pair<std::string, int>>{{added, 9}, {"at0031", 2}}));
  // Closed with the window's close button: the edits stay.
  ASSERT_TRUE(CloseByWindowManager(dialog.get()));
  EXPECT_EQ(Items().size(), 2u);
}

TEST_F(InspectorItemsTest, TheOrdinalItemOpensTheDialogOverTheList) {
  const QModelIndex ordinal = Find("TOrdinalData");
  Select(ordinal);
  QStringList rows;
  // Set up before PressButton, which returns only after this handler has closed the dialog. The
  // rows are read before the move, so they show the list as it was opened.
  RunWhenModal([&](QWidget* w) {
    auto* d = qobject_cast<TfrmOrdinalListEdit*>(w);
    ASSERT_NE(d, nullptr);
    rows = d->RowTexts();
    ClickRow(*d, 1);
    ASSERT_TRUE(Click(d->findChild<QToolButton*>("btnMoveUp")));
    EXPECT_TRUE(CloseByWindowManager(d));
  });
  PressButton("OrdinalList");
  EXPECT_EQ(rows.size(), 2);
  auto* data = dynamic_cast<TOrdinalData*>(form->CurrentObject());
  ASSERT_NE(data, nullptr);
  // Moving row 1 up put at0031 first, and closing by the window's own button kept that order and
  // still marked the form as modified.
  EXPECT_EQ(data->GetOrdinalList()->GetItem(0).Code, "at0031");
  EXPECT_TRUE(form->IsModified());
}

}  // namespace
}  // namespace qv
