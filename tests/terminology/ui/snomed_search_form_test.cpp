// "Search for a Snomed Code" driven offscreen over the terminology peer: the
// search on show, the hierarchy each way of opening searches below, a
// concept identifier against words, the placeholder of an empty result, the
// browse history, browse-only mode, the keys, and what OK hands back.
#include "terminology/ui/snomed_search_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "framework/ui/eb_buttons.h"
#include "hl7/hl7dt_error_of.h"
#include "util/exceptions.h"
#include "terminology/ui/terminology_forms_fixture.h"

namespace qv {
namespace {

// The form is opened through its own static functions, and a hook runs the test's steps in place
// of the modal loop. What the form sent is then read from the recorded requests.
class SnomedSearchForm : public test::TerminologyForms {
 protected:
  void TearDown() override {
    // The hook is static and would outlast the test, with a lambda whose captured locals are gone.
    TfrmSnomedSearch::ExecHook() = nullptr;
    TerminologyForms::TearDown();
  }
  // The number the function returns becomes the result of the dialog, so a test can accept or
  // reject without pressing a button.
  static void Drive(std::function<int(TfrmSnomedSearch&)> Drive) {
    TfrmSnomedSearch::ExecHook() = Driving<TfrmSnomedSearch>(std::move(Drive));
  }
  // The root concept of every concept search sent, in order ("-" without one).
  std::vector<std::string> SearchRoots() {
    std::vector<std::string> roots;
    for (const Ref<IInterface>& s : Requests(1)) {
      Ref<IQRD> qrd = As<IQRD>(s);
      // Look-ups by identifier and browsing requests carry other query identifiers and are left
      // out.
      if (qrd->GetQuery_ID() != "CONCEPT_SEARCH") continue;
      // Reads the root back out of the message as sent, so it is the request that is checked and
      // not the state of the form.
      const std::string root = MakeRef<TsmQuery>(qrd)->GetRootConcept();
      roots.push_back(root.empty() ? "-" : root);
    }
    return roots;
  }
  // Unlike SearchRoots this keeps every recorded request, so an unexpected additional one shows up
  // in the comparison.
  std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    for (const Ref<IInterface>& s : Requests(1)) kinds.push_back(As<IQRD>(s)->GetQuery_ID());
    return kinds;
  }
  static std::vector<std::string> Rows(TfrmSnomedSearch& f) {
    std::vector<std::string> rows;
    QAbstractItemModel* m = f.VST()->model();
    // Top-level rows only, which also means that the placeholder of an empty result counts as a
    // row here.
    for (int i = 0; i < m->rowCount(); ++i) rows.push_back(FromQString(m->index(i, 0).data().toString()));
    return rows;
  }
  // Types over the search line and presses Enter, as the user searches.
  static void Type(TfrmSnomedSearch& f, const char* Text) {
    EXPECT_TRUE(test::Click(f.edSearch()));
    // Selects the old text, so that the typed text replaces it instead of being added to it.
    EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(test::TypeText(Text));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
  }
  // Null when the form has no button of that name.
  static QToolButton* Button(TfrmSnomedSearch& f, const char* Name) { return f.findChild<QToolButton*>(Name); }
  static void Press(TfrmSnomedSearch& f, const char* Name) { EXPECT_TRUE(test::Click(Button(f, Name))) << Name; }
};

// The search row reads from the left, also with the scope list in it: Tab
// goes from the search line along its buttons (those of an empty history
// and an empty tree are disabled) and boxes to the tree and the bar below.
TEST_F(SnomedSearchForm, TabWalksTheSearchRowBeforeTheTree) {
  // Each walk ends at edSearch, where it began, so the whole Tab cycle is covered and not just its
  // start.
  struct {
    bool scopeList;
    std::vector<std::string> walk;
  } cases[] = {
      {false, {"SpeedButton1", "SpeedButton4", "cbProcedure", "cbStructured", "VST", "btnCancel", "edSearch"}},
      {true, {"SpeedButton1", "SpeedButton4", "cbScope", "VST", "btnCancel", "edSearch"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> walk;
    Drive([&](TfrmSnomedSearch& f) {
      EXPECT_TRUE(test::CheckWindow(&f));
      EXPECT_TRUE(test::HasFocus(f.edSearch()));
      // An empty search line keeps the search action disabled, and Tab would then pass over
      // SpeedButton1.
      EXPECT_TRUE(test::TypeText("heart"));
      // Takes as many steps as there are names expected, so a control too many or too few shifts
      // the rest of the list.
      walk = TabWalk(static_cast<int>(c.walk.size()));
      return int(QDialog::Rejected);
    });
    Ref<ISMConcept> chosen;
    EXPECT_FALSE(TfrmSnomedSearch::SearchSnomedConceptWithScopeList(chosen, c.scopeList));
    EXPECT_EQ(walk, c.walk) << c.scopeList;
  }
}

TEST_F(SnomedSearchForm, AnInitialTextSearchesOnShowAndABlankOneDoesNot) {
  std::vector<std::string> shown;
  Drive([&](TfrmSnomedSearch& f) {
    shown = Rows(f);
    // Accepted in both openings, so the false answer to the blank text comes from there being no
    // row to hand back.
    return int(QDialog::Accepted);
  });
  Ref<ISMConcept> chosen;
  EXPECT_TRUE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, "heart"));
  EXPECT_EQ(shown, (std::vector<std::string>{"Myocardial infarction"}));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetConceptID(), "22298006");

  const int sent = Sends();
  // Three blanks count as no text. The concept left in chosen by the first opening has to be
  // cleared as well.
  EXPECT_FALSE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, "   "));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(chosen);
  EXPECT_EQ(Sends(), sent);
}

TEST_F(SnomedSearchForm, EachWayOfOpeningSearchesBelowItsHierarchy) {
  // Types 0 and 2 both look for findings, but only 0 offers the procedure box; type 1 goes
  // straight to procedures. Ticking the box moves the search from 404684003 to 71388002, so "test"
  // finds "Laboratory test" with it and nothing without it.
  struct {
    std::function<bool(Ref<ISMConcept>&)> open;
    bool tick;
    std::string caption, root;
    bool procedureShown;
    std::vector<std::string> rows;
  } cases[] = {
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedConcept(tlNull, c, "heart"); }, false,
       "Search for a Snomed Code", "404684003", true, {"Myocardial infarction"}},
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedConcept(tlNull, c, "heart"); }, true,
       "Search for a Snomed Code", "71388002", true, {"No matching items found!"}},
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedConcept(tlBodyStructure, c, "heart"); }, false,
       "Search for: Body Structure", "123037004", false, {"Heart structure"}},
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedFindingOrProcedure(0, c, "test"); }, true,
       "Search for: Clinical Finding", "71388002", true, {"Laboratory test"}},
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedFindingOrProcedure(0, c, "test"); }, false,
       "Search for: Clinical Finding", "404684003", true, {"No matching items found!"}},
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedFindingOrProcedure(1, c, "test"); }, false,
       "Search for: Procedure", "71388002", false, {"Laboratory test"}},
      {[](Ref<ISMConcept>& c) { return TfrmSnomedSearch::SearchSnomedFindingOrProcedure(2, c, "heart"); }, false,
       "Search for: Clinical Finding", "404684003", false, {"Myocardial infarction"}},
  };
  for (auto& c : cases) {
    // Several cases repeat the same text and root. With the cache of the case before, such a
    // search could be answered without a request, and SearchRoots would be empty.
    FreshCache();
    transport_->requests.clear();
    std::string caption;
    bool procedureShown = false;
    std::vector<std::string> rows;
    Drive([&](TfrmSnomedSearch& f) {
      caption = FromQString(f.windowTitle());
      procedureShown = f.cbProcedure()->isVisible();
      if (c.tick) {
        EXPECT_TRUE(test::Click(f.cbProcedure()));
        // Drops the search made on show, so that only the one started by the button is compared
        // below.
        transport_->requests.clear();
        Press(f, "SpeedButton1");  // Search
      }
      rows = Rows(f);
      return int(QDialog::Rejected);
    });
    Ref<ISMConcept> chosen;
    EXPECT_FALSE(c.open(chosen));
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(procedureShown, c.procedureShown) << c.caption;
    // Compared as a whole list, so a second concept search would fail the case just as a wrong
    // root would.
    EXPECT_EQ(SearchRoots(), std::vector<std::string>{c.root}) << c.caption;
    EXPECT_EQ(rows, c.rows) << c.caption << " " << c.root;
  }
}

TEST_F(SnomedSearchForm, AnIdentifierShowsItsConceptAndALetterMakesItWords) {
  Drive([&](TfrmSnomedSearch& f) {
    // A text of digits alone is taken as a concept identifier and fetched directly, not searched
    // for.
    Type(f, "22298006");
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Myocardial infarction"}));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"CONCEPT_BY_ID"}));
    EXPECT_EQ(f.History().Count(), 1);
    EXPECT_TRUE(f.VST()->hasFocus());

    transport_->requests.clear();
    // One letter at the end is enough to turn the same digits into a search for words.
    Type(f, "22298006a");
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"CONCEPT_SEARCH"}));
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"No matching items found!"}));
    // The placeholder never enters the history; back still returns.
    EXPECT_EQ(f.History().Count(), 1);
    // Adds a second list, so the history holds the identifier's list at 0 and this one at 1. The
    // placeholder that follows leaves the count at 2.
    Type(f, "heart");
    Type(f, "22298006a");
    EXPECT_EQ(f.History().Count(), 2);
    EXPECT_TRUE(f.actPrev()->isEnabled());
    Press(f, "SpeedButton2");  // Back
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Myocardial infarction"}));
    // Both lists show the same single row, so only the position tells that Back went to the first
    // of them.
    EXPECT_EQ(f.History().Position(), 0);
    return int(QDialog::Rejected);
  });
  Ref<ISMConcept> chosen;
  EXPECT_FALSE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, ""));
  // An identifier the server lacks reaches the error box; the tree stays.
  Drive([&](TfrmSnomedSearch& f) {
    Type(f, "22298006");
    // The failed look-up leaves the earlier list in the tree; its message is checked after the
    // form has closed.
    Type(f, "9999999004");
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Myocardial infarction"}));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, ""));
  EXPECT_EQ(errors, (std::vector<std::string>{"SNomed ID 9999999004 not found"}));
}

TEST_F(SnomedSearchForm, BackReachesTheLastTwentyListsAndANewListGoesAfterTheNewest) {
  // There are 21 searches for a history of 20, so exactly one list has to fall out. Each text must
  // find something, because an empty result does not enter the history.
  const char* words[] = {"m",   "my",  "myo", "myoc", "myoca", "myocar", "myocard", "i",  "in", "inf",  "infa",
                         "h",   "he",  "hea", "heart", "a",    "at",     "att",     "an", "ang", "angin"};
  Drive([&](TfrmSnomedSearch& f) {
    for (const char* w : words) Type(f, w);
    EXPECT_EQ(f.History().Count(), 20);
    int back = 0;
    // The limit of 30 ends the loop even if Back should stay enabled for good.
    while (f.actPrev()->isEnabled() && back < 30) {
      Press(f, "SpeedButton2");
      ++back;
    }
    EXPECT_EQ(back, 19);  // from the newest to the oldest of 20
    // The oldest kept is the second search, "my"; the first, "m", is gone.
    Press(f, "SpeedButton3");  // Next
    // Next and then Back from the oldest list must end at position 0 again.
    Press(f, "SpeedButton2");
    EXPECT_EQ(f.History().Position(), 0);

    // Back twice from the newest, then a new search: it is appended.
    for (int i = 0; i < 30 && f.actNext()->isEnabled(); ++i) Press(f, "SpeedButton3");
    // Two steps back lead from position 19 to 17, so two newer lists lie ahead when the next
    // search is made.
    Press(f, "SpeedButton2");
    Press(f, "SpeedButton2");
    Type(f, "disease");
    // The new list goes behind "angin" and the oldest one drops out, which leaves it at 19.
    // Cutting off the newer lists instead would put it at 18, with the list for "an" before it.
    EXPECT_EQ(f.History().Position(), 19);
    Press(f, "SpeedButton2");
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Angina of effort"}));  // "angin", newest before
    return int(QDialog::Rejected);
  });
  Ref<ISMConcept> chosen;
  TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, "");
}

TEST_F(SnomedSearchForm, AnUnknownSearchTypeRaisesBeforeAnyWindow) {
  int shown = 0;
  // Counts the times the form gets as far as being shown; the count has to stay 0.
  Drive([&](TfrmSnomedSearch&) { return ++shown, int(QDialog::Accepted); });
  // Starts out with a concept, so the check at the end shows that it is cleared even though the
  // call throws.
  Ref<ISMConcept> chosen = MakeRef<TsmConcept>(false, As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr)));
  // 3 is the first value beyond the known types 0, 1 and 2.
  EXPECT_THROW(TfrmSnomedSearch::SearchSnomedFindingOrProcedure(3, chosen, ""), EHL7ParameterError);
  EXPECT_EQ(ErrorOf([&] { TfrmSnomedSearch::SearchSnomedFindingOrProcedure(3, chosen, ""); }),
            "Unknown Term Search Type");
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(chosen);
}

TEST_F(SnomedSearchForm, OKOnThePlaceholderAnswersItAndCancelAnswersNothing) {
  bool okEnabled = false;
  Drive([&](TfrmSnomedSearch& f) {
    okEnabled = f.actOK()->isEnabled() && f.Buttons()->btnOKButton()->isEnabled();
    return int(QDialog::Accepted);
  });
  Ref<ISMConcept> chosen;
  // The placeholder is the selected row, so OK succeeds with a concept whose identifier is "-1". A
  // caller cannot take a true answer alone as a concept found.
  EXPECT_TRUE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, "nothingsuch"));
  EXPECT_TRUE(okEnabled);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetConceptID(), "-1");

  // Enter in the tree confirms the selected row; Cancel gives nothing.
  Drive([&](TfrmSnomedSearch& f) {
    // The search made on show leaves the focus in the tree, so Enter goes to the selected row
    // without a click.
    EXPECT_TRUE(test::HasFocus(f.VST()));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    // Hands back the result the dialog set itself, so the answer depends on what the key did and
    // not on the test.
    return f.result();
  });
  EXPECT_TRUE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, "heart"));
  EXPECT_EQ(chosen->GetConceptID(), "22298006");
  Drive([&](TfrmSnomedSearch& f) {
    EXPECT_TRUE(test::Click(f.Buttons()->btnCancel()));
    return f.result();
  });
  // chosen still holds the concept from the opening before, and Cancel has to clear it.
  EXPECT_FALSE(TfrmSnomedSearch::SearchSnomedConcept(tlNull, chosen, "heart"));
  EXPECT_FALSE(chosen);
}

TEST_F(SnomedSearchForm, BrowseOnlyRunsTheCallersQueryUnchangedAndHidesTheSearch) {
  Ref<ISMQuery> query = GetSMCache()->NewQuery();
  query->SetSearchText("heart");
  // Makes the search include retired concepts, which is where the row "Old heart disorder" comes
  // from.
  query->SetWantOutdated(true);
  // Taken before the form opens; an equal key afterwards shows that the form did not write its own
  // settings into the caller's query.
  const std::string key = query->Key();
  std::vector<std::string> rows;
  // Each flag starts as the opposite of what is expected, so the checks also fail if the steps in
  // the hook did not run.
  bool searchShown = true, procedureShown = true, homeShown = true, retiredBlue = false;
  Drive([&](TfrmSnomedSearch& f) {
    rows = Rows(f);
    searchShown = f.edSearch()->isVisible();
    procedureShown = f.cbProcedure()->isVisible();
    homeShown = f.findChild<QToolButton*>("SpeedButton4")->isVisible();
    QAbstractItemModel* m = f.VST()->model();
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, 0).data().toString().startsWith("Old heart disorder"))
        retiredBlue = m->index(i, 0).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::blue;
    // An ordinary row has no colour of its own, so blue marks only the retired one.
    EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());
    return int(QDialog::Rejected);
  });
  Ref<ISMConcept> chosen;
  EXPECT_FALSE(TfrmSnomedSearch::BrowseSnomedQuery(query, chosen, false));
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_FALSE(searchShown);
  EXPECT_FALSE(procedureShown);
  EXPECT_FALSE(homeShown);
  EXPECT_TRUE(retiredBlue);
  EXPECT_EQ(query->Key(), key);
  // No hierarchy is added to the caller's query, unlike the searches the form makes for itself.
  EXPECT_EQ(SearchRoots(), std::vector<std::string>{"-"});
}

TEST_F(SnomedSearchForm, TheScopeListChoosesTheHierarchy) {
  Drive([&](TfrmSnomedSearch& f) {
    EXPECT_EQ(f.windowTitle(), "Search for a Snomed Code");
    EXPECT_FALSE(f.cbProcedure()->isVisible());
    EXPECT_FALSE(f.cbStructured()->isVisible());
    EXPECT_EQ(f.ScopeCombo()->count(), 20);
    EXPECT_EQ(f.ScopeCombo()->itemText(0), "Attribute");
    // The choice takes the place of the procedure box and sets the root of the next search.
    EXPECT_TRUE(test::ChooseInCombo(f.ScopeCombo(), "Body Structure"));
    Type(f, "heart");
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Heart structure"}));
    return int(QDialog::Accepted);
  });
  Ref<ISMConcept> chosen;
  EXPECT_TRUE(TfrmSnomedSearch::SearchSnomedConceptWithScopeList(chosen, true));
  EXPECT_EQ(chosen->GetConceptID(), "80891009");
  // A single search in the list means that choosing a scope sent none by itself.
  EXPECT_EQ(SearchRoots(), std::vector<std::string>{"123037004"});
  // Without the flag the form keeps "Procedure".
  Drive([&](TfrmSnomedSearch& f) {
    EXPECT_TRUE(f.cbProcedure()->isVisible());
    // The combo is not created at all without the flag, so callers of ScopeCombo have to reckon
    // with null.
    EXPECT_FALSE(f.ScopeCombo());
    return int(QDialog::Rejected);
  });
  TfrmSnomedSearch::SearchSnomedConceptWithScopeList(chosen, false);
}

TEST_F(SnomedSearchForm, TopLevelParentsAndBackspace) {
  Drive([&](TfrmSnomedSearch& f) {
    // Works without any text: the form was opened with an empty one and nothing has been searched
    // yet.
    Press(f, "SpeedButton4");  // the children of the hierarchy's concept
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Disease"}));
    // Expanding a row loads its children.
    QModelIndex disease = f.VST()->model()->index(0, 0);
    EXPECT_TRUE(test::ChooseInList(f.VST(), "Disease"));
    // Right expands the current row, so the row has to be chosen first.
    EXPECT_TRUE(test::PressKey(Qt::Key_Right));
    EXPECT_GE(f.VST()->model()->rowCount(disease), 2);

    Type(f, "heart");
    // Goes from the selected row to the concepts above it, and the result replaces the list.
    Press(f, "SpeedButton5");  // the parents of "Myocardial infarction"
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Disease"}));
    // On the placeholder, more general does nothing.
    Type(f, "nothingsuch");
    // The placeholder stands for no concept, so there is nothing to ask the server for; the count
    // of requests has to stay the same.
    const int sent = Sends();
    Press(f, "SpeedButton5");
    EXPECT_EQ(Sends(), sent);

    Type(f, "heart");
    EXPECT_TRUE(test::HasFocus(f.VST()));
    // Backspace in the tree starts over: it empties both the line and the list and moves the focus
    // to the line. With no text left the search is disabled again.
    EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
    EXPECT_EQ(f.edSearch()->text(), "");
    EXPECT_EQ(f.VST()->model()->rowCount(), 0);
    EXPECT_TRUE(f.edSearch()->hasFocus());
    EXPECT_FALSE(f.actSearch()->isEnabled());
    return int(QDialog::Rejected);
  });
  Ref<ISMConcept> chosen;
  // Type 2 searches findings without the procedure box, so the top level shown first consists of
  // the children of that hierarchy.
  TfrmSnomedSearch::SearchSnomedFindingOrProcedure(2, chosen, "");
}

}  // namespace
}  // namespace qv
