// "Select code", "Snomed-CT codes" and "Selected codes or restraints"
// driven offscreen: sorting, the search while typing, what OK and Cancel
// hand back, the texts filled in when an editor opens, the tool buttons,
// the constraint that replaces the list, and the printed page.
#include "terminology/ui/code_list_forms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/ontology.h"
#include "framework/ui/eb_buttons.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "terminology/ui/ce_select_form.h"
#include "terminology/ui/snomed_search_form.h"
#include "terminology/ui/terminology_forms_fixture.h"

namespace qv {
namespace {

// Reads the rows as the user sees them, top to bottom, so a test can compare order and wording
// with one vector comparison.
std::vector<std::string> ListRows(QListWidget* l) {
  std::vector<std::string> rows;
  for (int i = 0; i < l->count(); ++i) rows.push_back(FromQString(l->item(i)->text()));
  return rows;
}

// A plain list without the sortable-list interface.
class TPlainCEList : public TebInterfacedObject, public IHL7CEList {
 public:
  int Count() override { return static_cast<int>(items.size()); }
  // The comma expression appends first and then yields Count() - 1, the index of the new item: 0
  // for the first, 1 for the second.
  int Add(const Ref<IHL7CE>& v) override { return items.push_back(v), Count() - 1; }
  Ref<IHL7CE> Item(int i) override { return items.at(static_cast<size_t>(i)); }
  // erase does not check its position, so i must lie between 0 and Count() - 1. Item and Swap use
  // at() instead and throw on a bad index.
  void Delete(int i) override { items.erase(items.begin() + i); }
  void Swap(int a, int b) override { std::swap(items.at(static_cast<size_t>(a)), items.at(static_cast<size_t>(b))); }
  std::vector<Ref<IHL7CE>> items;
};

struct TCode {
  std::string id, text, alternateText;
};

// Builds a list of the wanted class L, adding the codes in the order written, so the same data can
// go through a class that gets sorted or one that does not. L must be constructible without
// arguments and convertible to IHL7CEList.
template <class L>
Ref<IHL7CEList> Codes(std::initializer_list<TCode> Items) {
  Ref<L> list = MakeRef<L>();
  // The two blanks are the third and fourth constructor arguments. The alternate text goes in
  // fifth, and the pick list shows it after "alt:".
  for (const TCode& c : Items) list->Add(MakeRef<TDefaultCE>(c.id, c.text, "", "", c.alternateText));
  return list;
}

// Holds an archetype with the term codes at0001 (Pulse) and at0002 (Rhythm) and the constraint
// ac0001 (Any drug). Tests rely on at0009 and ac0009 being undefined, so adding those here would
// break the checks for invalid codes.
class CodeListForms : public test::TerminologyForms {
 protected:
  void SetUp() override {
    TerminologyForms::SetUp();
    collection = MakeRef<TArchetypeCollection>();
    archetype = collection->NewArchetype("openEHR-EHR-CLUSTER.test.v1");
    TTermDefinitionManager* terms = archetype->GetOntology()->GetTerminologyDefinition();
    terms->AddTermDefinition("at0001", "en", "Pulse", "");
    terms->AddTermDefinition("at0002", "en", "Rhythm", "");
    archetype->GetOntology()->GetConstraintDefinition()->AddConstraintDefinition("ac0001", "en", "Any drug", "");
  }
  // The hooks are static, so they outlive a single test, and many hold lambdas that capture the
  // test's locals by reference. Left set, they would refer to dead variables in the next test.
  // They are cleared before the base class tears down.
  void TearDown() override {
    TfrmCESelect::ExecHook() = nullptr;
    TfrmSnomedList::ExecHook() = nullptr;
    TfrmReferenceListEdit::ExecHook() = nullptr;
    TfrmReferenceListEdit::OpenHook() = nullptr;
    TfrmSnomedSearch::ExecHook() = nullptr;
    TerminologyQuestionHook() = nullptr;
    TerminologyForms::TearDown();
  }
  // The pick list answers the row whose text starts with Text (typed, then
  // Enter for the default OK), or Esc.
  static void PickRow(const std::string& Text) {
    // Text is captured by value because the hook runs later, when an editor opens the pick list
    // and PickRow has already returned. A reference could by then point at a destroyed temporary.
    TfrmCESelect::ExecHook() = Driving<TfrmCESelect>([Text](TfrmCESelect& f) {
      if (!Text.empty()) {
        EXPECT_TRUE(test::TypeText(ToQString(Text)));
      }
      EXPECT_TRUE(test::PressKey(Text.empty() ? Qt::Key_Escape : Qt::Key_Return));
      // The key press itself has to close the form. Only then does f.result() hold the outcome of
      // Return or Esc.
      EXPECT_FALSE(f.isVisible());
      return f.result();
    });
  }
  // Presses the tool button of the action's caption beside the list.
  static void Press(QWidget& Form, const char* Caption) {
    EXPECT_TRUE(test::Click(test::FindByText<QToolButton>(&Form, Caption))) << Caption;
  }
  // Clicks the list's first row of that text (a row the focus only lands
  // on stays unselected).
  static void ClickRow(QListWidget* List, const QString& Text) {
    // The match is exact, so Text must be the full row including the code in brackets. When
    // several rows are equal, the first one is clicked.
    const QList<QListWidgetItem*> found = List->findItems(Text, Qt::MatchExactly);
    // ASSERT in this helper leaves ClickRow but not the calling test, which carries on with no row
    // clicked.
    ASSERT_FALSE(found.isEmpty()) << test::Utf8(Text);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list widget around it.
    EXPECT_TRUE(test::Click(List->viewport(), List->visualItemRect(found.front()).center()));
  }
  // The keys go to whatever has the keyboard focus, so the search edit must have it before this is
  // called.
  static void Clear() {
    EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
  }

  Ref<TArchetypeCollection> collection;
  TArchetype* archetype = nullptr;
};

TEST_F(CodeListForms, ThePickListSortsSelectsWhileTypingAndCopiesTheChoice) {
  // Given as at0002, at0003, at0001, the codes must come out as at0001, at0003, at0002. The two
  // entries named Pulse show that rows of the same name are ordered too.
  Ref<IHL7CEList> list = Codes<TCEDecoder>({TCode{"at0002", "rhythm", ""}, TCode{"at0003", "Pulse", "beat"},
                                            TCode{"at0001", "Pulse", ""}});
  std::vector<std::string> rows;
  // Starts as true so that the later EXPECT_FALSE can pass only if the driver ran and found OK
  // disabled.
  bool okWhenPast = true;
  TfrmCESelect::ExecHook() = Driving<TfrmCESelect>([&](TfrmCESelect& f) {
    rows = ListRows(f.lbCE());
    EXPECT_EQ(f.lbCE()->currentRow(), -1);
    EXPECT_TRUE(test::HasFocus(f.edSearch()));
    EXPECT_TRUE(test::TypeText("zzz"));
    okWhenPast = f.Buttons()->btnOKButton()->isEnabled();
    EXPECT_EQ(f.lbCE()->currentRow(), -1);
    // The two searches differ past the end: typing "zzz" leaves no current row (-1), while FindRow
    // answers the last of the three rows, 2.
    EXPECT_EQ(f.FindRow("zzz", true), 2);  // the list's own key search
    Clear();
    EXPECT_TRUE(test::TypeText("RHY"));
    // Capitals typed against "rhythm (at0002)" still find it, so the search ignores case, and a
    // prefix is enough.
    EXPECT_EQ(f.lbCE()->currentRow(), 2);
    Clear();
    EXPECT_TRUE(test::TypeText("pULSE (AT0001)"));  // the first row's text in another case
    EXPECT_EQ(f.lbCE()->currentRow(), 0);
    EXPECT_TRUE(f.Buttons()->btnOKButton()->isEnabled());
    EXPECT_TRUE(test::Click(f.Buttons()->btnOKButton()));
    return f.result();
  });
  Ref<IHL7CE> chosen;
  // ASSERT stops the test here on failure, before chosen is dereferenced below.
  ASSERT_TRUE(SelectCodedValue(list, chosen));
  EXPECT_EQ(rows, (std::vector<std::string>{"Pulse (at0001)", "Pulse (at0003 alt: beat)", "rhythm (at0002)"}));
  EXPECT_FALSE(okWhenPast);
  EXPECT_EQ(chosen->GetIdentifier(), "at0001");
  EXPECT_NE(chosen.get(), list->Item(0).get());  // a copy

  // Cancel: an empty coded element, never nil. A plain list keeps its order.
  PickRow("");
  // Reset so that the check for a non-null result proves the cancelled call filled it in, and not
  // the earlier successful one.
  chosen = nullptr;
  EXPECT_FALSE(SelectCodedValue(Codes<TPlainCEList>({TCode{"b", "B", ""}, TCode{"a", "A", ""}}), chosen));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetIdentifier(), "");
  TfrmCESelect::ExecHook() = Driving<TfrmCESelect>([&](TfrmCESelect& f) {
    rows = ListRows(f.lbCE());
    return int(QDialog::Rejected);
  });
  SelectCodedValue(Codes<TPlainCEList>({TCode{"b", "B", ""}, TCode{"a", "A", ""}}), chosen);
  EXPECT_EQ(rows, (std::vector<std::string>{"B (b)", "A (a)"}));
  // A double click on a row confirms it.
  TfrmCESelect::ExecHook() = Driving<TfrmCESelect>([&](TfrmCESelect& f) {
    // Row 1 is "A (a)" because the plain list is unsorted. Picking a row other than the first
    // shows that the double click chooses the row as well as confirming it.
    EXPECT_TRUE(test::DoubleClick(f.lbCE()->viewport(), f.lbCE()->visualItemRect(f.lbCE()->item(1)).center()));
    return f.result();
  });
  ASSERT_TRUE(SelectCodedValue(Codes<TPlainCEList>({TCode{"b", "B", ""}, TCode{"a", "A", ""}}), chosen));
  EXPECT_EQ(chosen->GetIdentifier(), "a");
  // An empty list selects nothing and cannot be confirmed.
  TfrmCESelect::ExecHook() = Driving<TfrmCESelect>([&](TfrmCESelect& f) {
    EXPECT_TRUE(test::TypeText("a"));
    EXPECT_EQ(f.lbCE()->currentRow(), -1);
    // The driver answers Accepted with no current row, yet the call must return false. An accepted
    // dialog alone does not count as a choice.
    return int(QDialog::Accepted);
  });
  EXPECT_FALSE(SelectCodedValue(MakeRef<TCEDecoder>(), chosen));
}

TEST_F(CodeListForms, TheSnomedListFillsInTextsAddsFromTheSearchAndWritesBackOnOK) {
  TADLStrings codes;
  codes.Add("80891009");
  // An entry is a code, optionally followed by "=" and a text. The first entry has none and gets
  // one on opening, while this one must keep its own wording.
  codes.Add("22298006=My own text");
  std::vector<std::string> shown;
  Ref<ISMQuery> query = GetSMCache()->NewQuery();
  query->SetRootConcept("123037004");
  // Installed before the list is opened, because pressing Add inside the list's driver runs the
  // search dialog nested within it.
  TfrmSnomedSearch::ExecHook() = Driving<TfrmSnomedSearch>([&](TfrmSnomedSearch& f) {
    EXPECT_TRUE(f.edSearch()->isVisible());  // searching allowed
    EXPECT_TRUE(test::Click(f.edSearch()));
    EXPECT_TRUE(test::TypeText("heart"));
    // The first Return runs the search and moves on to the tree, and the second accepts the
    // concept there.
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));  // in the tree: OK
    return f.result();
  });
  TfrmSnomedList::ExecHook() = Driving<TfrmSnomedList>([&](TfrmSnomedList& f) {
    // Taken before Add is pressed, so shown holds the two original rows and not the third.
    shown = ListRows(f.lbItems());
    Press(f, "Add");
    EXPECT_TRUE(test::Click(f.Buttons()->btnOKButton()));
    return f.result();
  });
  ASSERT_TRUE(EditSnomedCodeList(query, codes));
  EXPECT_EQ(shown, (std::vector<std::string>{"Heart structure (80891009)", "My own text (22298006)"}));
  // OK writes code and text back, including the text that was filled in on opening. Adding a code
  // already in the list is not refused, so 80891009 appears twice.
  EXPECT_EQ(codes.Items(),
            (std::vector<std::string>{"80891009=Heart structure", "22298006=My own text", "80891009=Heart structure"}));

  // Cancel leaves the list as it was.
  TfrmSnomedList::ExecHook() = Driving<TfrmSnomedList>([&](TfrmSnomedList& f) {
    ClickRow(f.lbItems(), "Heart structure (80891009)");
    Press(f, "Delete");
    // The form now holds two lines of three, while codes still counts three after Cancel. Editing
    // works on the form's own lines, and the caller's list changes on OK.
    EXPECT_EQ(f.Lines().size(), 2u);
    EXPECT_TRUE(test::Click(f.Buttons()->btnCancel()));
    return f.result();
  });
  EXPECT_FALSE(EditSnomedCodeList(query, codes));
  EXPECT_EQ(codes.Count(), 3);
}

TEST_F(CodeListForms, AConceptAnsweredAsThePlaceholderIsMarkedInvalid) {
  // A cache whose concepts all come back as the placeholder "-1".
  class TPlaceholderCache : public TSMCache {
   public:
    Ref<ISMConcept> GetConcept(const std::string&) override {
      Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
      // The "-1" in column 1 marks the placeholder. Its "Not Found" in column 9 must not reach the
      // user, who sees "Invalid ConceptID" instead.
      row->SetColumnValue(1, "-1");
      row->SetColumnValue(9, "Not Found");
      return MakeRef<TsmConcept>(false, row);
    }
  };
  SetSMCache(MakeRef<TPlaceholderCache>());
  TADLStrings codes;
  codes.Add("123");
  std::vector<std::string> shown;
  TfrmSnomedList::ExecHook() = Driving<TfrmSnomedList>([&](TfrmSnomedList& f) {
    shown = ListRows(f.lbItems());
    return int(QDialog::Accepted);
  });
  // A null query is accepted here: it does not prevent opening the list or filling in texts.
  ASSERT_TRUE(EditSnomedCodeList(nullptr, codes));
  EXPECT_EQ(codes.Items(), std::vector<std::string>{"123=Invalid ConceptID"});
  EXPECT_EQ(shown, std::vector<std::string>{"Invalid ConceptID (123)"});
}

// The tool buttons stand beside the list: Tab goes from the list down
// them (those the selection disables aside) before the bar below.
TEST_F(CodeListForms, TabGoesFromTheListDownTheToolButtonsToTheBar) {
  TADLStrings concepts, codes;
  concepts.Add("80891009=Heart structure");
  concepts.Add("22298006=Myocardial infarction");
  codes.Add("at0001");
  codes.Add("at0002");
  std::vector<std::string> snomed, reference;
  TfrmSnomedList::ExecHook() = Driving<TfrmSnomedList>([&](TfrmSnomedList& f) {
    EXPECT_TRUE(test::CheckWindow(&f));
    ClickRow(f.lbItems(), "Heart structure (80891009)");
    snomed = TabWalk(6);
    return int(QDialog::Rejected);
  });
  EditSnomedCodeList(nullptr, concepts);
  TfrmReferenceListEdit::ExecHook() = Driving<TfrmReferenceListEdit>([&](TfrmReferenceListEdit& f) {
    EXPECT_TRUE(test::CheckWindow(&f));
    ClickRow(f.lbItems(), "Pulse (at0001)");
    reference = TabWalk(8);
    return int(QDialog::Rejected);
  });
  EditReferenceList(archetype, codes);
  // Move Up is missing because the first row is selected, which disables it. The last stop is the
  // list again, so the number given to TabWalk covers one full round, and a new button needs a
  // longer walk.
  EXPECT_EQ(snomed, (std::vector<std::string>{"Add", "Delete", "Move Down", "btnOKButton", "btnCancel", "lbItems"}));
  EXPECT_EQ(reference, (std::vector<std::string>{"Add", "Delete", "Move Down", "Constraint", "Print", "btnOKButton",
                                                 "btnCancel", "lbItems"}));
}

TEST_F(CodeListForms, TheToolButtonsFollowTheSelection) {
  TADLStrings codes;
  codes.Add("at0001");
  codes.Add("at0002");
  TfrmReferenceListEdit::ExecHook() = Driving<TfrmReferenceListEdit>([&](TfrmReferenceListEdit& f) {
    // Nothing is selected when the form opens, so the actions that need a row start disabled.
    for (const char* a : {"actDelete", "actMoveUp", "actMoveDown"}) EXPECT_FALSE(f.Action(a)->isEnabled()) << a;
    ClickRow(f.lbItems(), "Pulse (at0001)");
    EXPECT_FALSE(f.Action("actMoveUp")->isEnabled());
    EXPECT_TRUE(f.Action("actMoveDown")->isEnabled());
    EXPECT_TRUE(f.Action("actDelete")->isEnabled());
    Press(f, "Move Down");
    // The selection travels with the moved line from row 0 to row 1. That is the last of two rows,
    // so Move Down turns off and Move Up turns on.
    EXPECT_EQ(f.lbItems()->currentRow(), 1);
    EXPECT_FALSE(f.Action("actMoveDown")->isEnabled());
    EXPECT_TRUE(f.Action("actMoveUp")->isEnabled());
    EXPECT_TRUE(test::Click(f.Buttons()->btnOKButton()));
    return f.result();
  });
  ASSERT_TRUE(EditReferenceList(archetype, codes));
  // Codes only come back: the texts filled in are not written.
  EXPECT_EQ(codes.Items(), (std::vector<std::string>{"at0002", "at0001"}));
}

TEST_F(CodeListForms, TheReferenceListFillsInTextsAndAddsTermCodes) {
  TADLStrings codes;
  codes.Add("at0001");
  // Takes the branch for an unknown term code, in capitals, and ac0009 below does the same for
  // constraints. Both rows are labelled invalid but are kept and written back unchanged.
  codes.Add("AT0009");
  codes.Add("ac0001");
  codes.Add("ac0009");
  codes.Add("at0002=Kept");
  std::vector<std::string> shown;
  PickRow("Rhythm");
  TfrmReferenceListEdit::ExecHook() = Driving<TfrmReferenceListEdit>([&](TfrmReferenceListEdit& f) {
    shown = ListRows(f.lbItems());
    Press(f, "Add");
    // The added line carries the ontology's text, while the older at0002 line still reads "Kept".
    // On OK both shrink to the bare code, which leaves at0002 in the list twice.
    EXPECT_EQ(f.Lines().back(), "at0002=Rhythm");
    EXPECT_TRUE(test::Click(f.Buttons()->btnOKButton()));
    return f.result();
  });
  ASSERT_TRUE(EditReferenceList(archetype, codes));
  EXPECT_EQ(shown, (std::vector<std::string>{"Pulse (at0001)", "Invalid code (AT0009)", "Any drug (ac0001)",
                                             "Invalid constraint (ac0009)", "Kept (at0002)"}));
  EXPECT_EQ(codes.Items(), (std::vector<std::string>{"at0001", "AT0009", "ac0001", "ac0009", "at0002", "at0002"}));
  EXPECT_THROW(EditReferenceList(nullptr, codes), std::exception);
}

TEST_F(CodeListForms, AConstraintReplacesTheListOnlyWhenTheUserAgreesAndPicksOne) {
  // Each case gives the answer to the question, the row to pick (empty for Esc) and the lines
  // expected afterwards. In the second case the user agrees but then leaves the pick list, so
  // at0001 must survive: agreeing alone removes nothing.
  struct {
    bool yes;
    std::string pick;
    std::vector<std::string> lines;
    int asked;
  } cases[] = {
      {false, "Any", {"at0001=Pulse"}, 1},
      {true, "", {"at0001=Pulse"}, 1},
      {true, "Any", {"ac0001=Any drug"}, 1},
  };
  for (const auto& c : cases) {
    int asked = 0;
    TerminologyQuestionHook() = [&](const std::string& text) {
      EXPECT_EQ(text, "Existing items will be removed to add constraint - continue?");
      // Counts the call, then returns the case's answer through the comma operator.
      return ++asked, c.yes;
    };
    PickRow(c.pick);
    std::vector<std::string> lines;
    TfrmReferenceListEdit::ExecHook() = Driving<TfrmReferenceListEdit>([&](TfrmReferenceListEdit& f) {
      Press(f, "Constraint");
      // Read while the form is still open, because the Rejected answer below means the caller's
      // codes will not show the change.
      lines = f.Lines();
      return int(QDialog::Rejected);
    });
    TADLStrings codes;
    codes.Add("at0001");
    EditReferenceList(archetype, codes);
    EXPECT_EQ(lines, c.lines) << c.yes << c.pick;
    EXPECT_EQ(asked, c.asked);
  }
  // An empty list is not asked about.
  int asked = 0;
  // Would answer no if asked. The constraint is added all the same, which confirms that the
  // question is skipped for an empty list.
  TerminologyQuestionHook() = [&](const std::string&) { return ++asked, false; };
  PickRow("Any");
  TADLStrings none;
  TfrmReferenceListEdit::ExecHook() = Driving<TfrmReferenceListEdit>([&](TfrmReferenceListEdit& f) {
    Press(f, "Constraint");
    return int(QDialog::Accepted);
  });
  EditReferenceList(archetype, none);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(none.Items(), std::vector<std::string>{"ac0001"});
}

TEST_F(CodeListForms, PrintWritesThePageToAPrivateFileAndOpensIt) {
  std::string opened;
  // Catches the path in place of opening the page, so the test can read the file itself.
  TfrmReferenceListEdit::OpenHook() = [&](const std::string& path) { opened = path; };
  TfrmReferenceListEdit::ExecHook() = Driving<TfrmReferenceListEdit>([&](TfrmReferenceListEdit& f) {
    Press(f, "Print");
    return int(QDialog::Rejected);
  });
  TADLStrings codes;
  codes.Add("at0001");
  codes.Add("ac0001");
  EditReferenceList(archetype, codes);
  ASSERT_FALSE(opened.empty());
  EXPECT_NE(opened.find("atcodes-"), std::string::npos);
  EXPECT_EQ((std::filesystem::status(opened).permissions() & std::filesystem::perms::group_read),
            std::filesystem::perms::none);
  // Binary mode keeps the line ends as written. Text mode on Windows would turn "\r\n" into "\n"
  // and the style check below would fail.
  std::ifstream in(opened, std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  const std::string html = page.str();
  EXPECT_NE(html.find("<title>Reference Section Codes</title>"), std::string::npos);
  EXPECT_NE(html.find(".odd {background-color: #FFEFD5;}\r\n"), std::string::npos);
  // The printed rows hold the lines with the texts filled in on opening, although codes was given
  // bare codes.
  EXPECT_NE(html.find("<tr><td>at0001=Pulse</td></tr><tr><td>ac0001=Any drug</td></tr>"), std::string::npos) << html;
  // The test deletes the page itself, after its content has been read into html.
  std::filesystem::remove(opened);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace qv
