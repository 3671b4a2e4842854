// The terminology combos over their real result sets: the local database
// combo (over a manager that records its searches), the code-set combo over
// the hand-made "Velocities" and the embedded-subset combo over the
// hand-made subset, typed into as a user would.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QTest>

#include "../terminology_tables_fixture.h"
#include "combo_window.h"
#include "gello/values/gello_terminology.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "terminology/sm_lookup.h"
#include "terminology/ui/snomed_lite_combo.h"
#include "terminology/ui/snomed_selection_combo.h"
#include "user_actions.h"

namespace qv {
namespace {

// Waits out a combo's pause before its search.
template <class Combo>
class ComboTest : public test::ComboWindowTest<Combo> {
 protected:
  // The wait runs the event loop, which the timer needs to fire. The extra 100 ms leave room for
  // the search itself: 800 ms in all for an interval of 700, and 300 for one of 200.
  void Pause() { QTest::qWait(this->combo->SearchTimer().interval() + 100); }
};

// A row chosen, then the text edited as the user does it (all of it typed
// over, or words added): the concept goes, the value is the text as it now
// stands, and it stays so when the combo is left. Choosing again brings a
// concept back.
template <class Combo>
void EditAfterAChoiceDropsTheChoice(QWidget& window, Combo* combo, const QString& search, const std::string& code,
                                    const std::function<void()>& pause, const std::function<Ref<IHL7CE>()>& value) {
  // PressKey and TypeText name no widget, so the keys go wherever the focus is; the window must be
  // active and the combo focused before anything is typed.
  ASSERT_TRUE(test::ShowWindow(&window));
  ASSERT_TRUE(test::FocusByTab(combo));
  // Ctrl+A makes the search text replace what is there, so each round starts from the same words
  // whatever the last edit left. The pause must come before Return, since a combo with a timer has
  // no rows to choose from until its search has run.
  auto choose = [&] {
    EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(test::TypeText(search));
    pause();
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    // The value is read through a callback because the combos name their accessor differently,
    // GetValue in two of them and Value in the third.
    EXPECT_EQ(value()->GetIdentifier(), code) << combo->Text();
  };
  // Three ways a text can stop matching its concept: replaced, lengthened and shortened. The
  // actions capture nothing and work on the focused widget.
  struct Edit {
    const char* what;
    std::function<void()> act;
  } edits[] = {
      {"typed over",
       [] {
         EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
         EXPECT_TRUE(test::TypeText("my own words"));
       }},
      {"words added",
       [] {
         EXPECT_TRUE(test::PressKey(Qt::Key_End));
         EXPECT_TRUE(test::TypeText(" in childhood"));
       }},
      {"a letter erased",
       [] {
         EXPECT_TRUE(test::PressKey(Qt::Key_End));
         EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    choose();
    // Copied before the edit and compared afterwards: if the keys had gone elsewhere the text
    // would be unchanged, and the checks on the dropped concept would prove nothing.
    const std::string chosen = combo->Text();
    e.act();
    const std::string shown = combo->Text();
    ASSERT_NE(shown, chosen);
    EXPECT_EQ(value()->GetIdentifier(), "") << "the old concept stands for a text it no longer is";
    EXPECT_EQ(value()->GetText(), shown);
    // The list the edit opened is closed, and the combo left.
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    // Escape has closed the list first, so this Tab acts on the combo itself. Since a value was
    // chosen earlier, the edited text is kept, unlike a text typed into a combo that never had
    // one.
    EXPECT_TRUE(test::Tab());
    EXPECT_EQ(combo->Text(), shown) << "a combo that had a value keeps the typed text";
    EXPECT_EQ(value()->GetIdentifier(), "");
    // Takes the focus back for the next round, whose keys would otherwise land in the control that
    // Tab reached.
    ASSERT_TRUE(test::FocusByTab(combo));
  }
  // A last choice after the final edit shows that a dropped concept does not keep the combo from
  // taking the same one again.
  choose();
}

class LiteCombo : public ComboTest<TebSnomedLiteSelectionCombo> {
 protected:
  // The manager is replaced before the base SetUp runs, so whatever that sets up already meets the
  // recording one. The previous manager is kept and put back in TearDown, because the setting
  // reaches beyond this fixture.
  void SetUp() override {
    old_ = SetSnomedLiteManager(manager);
    ComboTest::SetUp();
  }
  void TearDown() override { SetSnomedLiteManager(old_); }
  Ref<test::TRecordingManager> manager = MakeRef<test::TRecordingManager>();
  Ref<ISnomedLiteManager> old_;
};

TEST_F(LiteCombo, SearchesOnceTheUserPauses) {
  EXPECT_EQ(combo->SearchTimer().interval(), 700);
  // The second piece of typing comes 100 ms after the first, well inside the 700 ms interval. The
  // log then holds one search for the whole "asthm" and none for "asth".
  test::TypeInto(combo, "asth");
  QTest::qWait(100);
  test::TypeInto(combo, "m");
  EXPECT_TRUE(manager->log.empty()) << "no search while typing";
  Pause();
  EXPECT_EQ(manager->log, std::vector<std::string>{"simple asthm xml 0"});
  EXPECT_EQ(combo->ItemCount(), 3);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->WidestText(), "Ischaemic heart disease of long standing");
  EXPECT_EQ(combo->LastSearched(), "asthm");
  // Erasing and retyping the last letter before the pause ends searches no more.
  test::KeyIn(combo, Qt::Key_Backspace);
  // The text passes through "asth" and is "asthm" again when the timer ends. That equals
  // LastSearched, so the log stays at one entry.
  test::TypeInto(combo, "m");
  Pause();
  EXPECT_EQ(manager->log.size(), 1u);
  std::string status;
  combo->GetStatusText(0, status);
  EXPECT_EQ(status, "Synonyms required here!");
  // Index -1 stands for no row. The string still holds the text of row 0 from the call before, so
  // the empty result shows that it is overwritten and not just left alone.
  combo->GetStatusText(-1, status);
  EXPECT_EQ(status, "");
}

TEST_F(LiteCombo, ChoosingARowTakesItsConcept) {
  int selected = 0;
  combo->OnValueSelected = [&](QObject* sender) {
    EXPECT_EQ(sender, combo);
    ++selected;
  };
  test::TypeInto(combo, "heart");
  Pause();
  // Return takes the first row found for "heart". The concept comes from that row and not from the
  // typed word, hence the full title and its code.
  test::KeyIn(combo, Qt::Key_Return);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(combo->Text(), "Heart attack");
  // "Heart attack" has 12 characters, so position 12 is its end and further typing adds to the
  // title.
  EXPECT_EQ(combo->cursorPosition(), 12) << "the caret after the title";
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_TRUE(combo->ValueChosen);
  // Choosing forgets the searched text. A text equal to LastSearched is not searched again, so
  // without this the same words typed after a choice would find nothing new.
  EXPECT_EQ(combo->LastSearched(), "");
  Ref<IHL7CE> v = combo->GetValue();
  EXPECT_EQ(v->GetIdentifier(), "2000005");
  EXPECT_EQ(v->GetNameOfCodingSystem(), "SNOMED-CT");
  Leave();
  EXPECT_EQ(combo->Text(), "Heart attack");

  // A search that finds nothing leaves the list closed.
  manager->answer = "<?xml version=\"1.0\"?>\n<ResultSet totalResultsAvailable=\"0\"/>";
  EXPECT_TRUE(test::Click(combo));
  // Selecting everything first makes "zzzz" replace the chosen title; otherwise it would be typed
  // after "Heart attack" and a different text would be searched.
  EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
  test::TypeInto(combo, "zzzz");
  Pause();
  EXPECT_EQ(combo->ItemCount(), 0);
  EXPECT_FALSE(combo->DroppedDown());
  test::Empty(combo);
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "") << "an emptied text empties the value";

  // A failing database finds nothing; the combo goes on.
  manager->fail = true;
  test::TypeInto(combo, "gout");
  Pause();
  EXPECT_EQ(combo->ItemCount(), 0);
}

TEST_F(LiteCombo, EditingTheTextAfterAChoiceDropsTheConcept) {
  EditAfterAChoiceDropsTheChoice(window, combo, "heart", "2000005", [this] { Pause(); },
                                 [this] { return combo->GetValue(); });
}

TEST_F(LiteCombo, FreeTextIsTheValueUntilTheComboIsLeft) {
  test::TypeInto(combo, "my own words");
  // Read before the pause has run out, so no search has taken place: the value is the typed text
  // with an empty identifier.
  Ref<IHL7CE> v = combo->GetValue();
  EXPECT_EQ(v->GetIdentifier(), "");
  EXPECT_EQ(v->GetText(), "my own words");
  Leave();
  EXPECT_EQ(combo->Text(), "") << "a text never chosen is cleared";
  EXPECT_EQ(combo->GetValue()->GetText(), "");
}

TEST_F(LiteCombo, AValueSetFromOutsideShowsWithoutSearching) {
  int selected = 0;
  combo->OnValueSelected = [&](QObject*) { ++selected; };
  // Setting a value also changes the text, which could start the timer as typing does. The pause
  // that follows outlasts the interval, so the empty log shows that no search was started.
  combo->SetValue(MakeRef<TDefaultCE>("22298006", "Myocardial infarction", "SNOMED-CT"));
  Pause();
  EXPECT_TRUE(manager->log.empty());
  EXPECT_EQ(combo->Text(), "Myocardial infarction");
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "22298006");
  // This combo raises its event for a value set by the host too. The code-set and embedded-subset
  // combos do not, as their own tests expect.
  EXPECT_EQ(selected, 1) << "the local combo tells its host";
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(LiteCombo, HierarchiesAndBindingQueriesNarrowTheSearch) {
  auto query = MakeRef<TsmQuery>();
  query->AddChildOf("111111", false);
  query->AddChildOf("222222", true);
  query->AddChildOf("333333", false);
  query->SetSearchText("fracture");
  // Only the entries that are not negated are taken over, so 222222 is left out. The query's
  // search text is stored as already searched.
  combo->ApplyQuery(query);
  EXPECT_EQ(combo->ChildofCodes(), "111111, 333333");
  EXPECT_EQ(combo->LastSearched(), "fracture");
  auto negated = MakeRef<TsmQuery>();
  negated->AddChildOf("444444", true);
  // A query whose entries are all negated leaves the earlier codes in place; it neither adds
  // 444444 nor empties the list.
  combo->ApplyQuery(negated);
  EXPECT_EQ(combo->ChildofCodes(), "111111, 333333") << "only negated entries add nothing";
  auto more = MakeRef<TsmQuery>();
  more->AddChildOf("555555", false);
  // Codes pile up over successive queries, with 555555 added after the two from the first. This
  // query has no search text, and "fracture" still counts as searched below.
  combo->ApplyQuery(more);
  EXPECT_EQ(combo->ChildofCodes(), "111111, 333333, 555555");
  test::TypeInto(combo, "fracture");
  Pause();
  EXPECT_TRUE(manager->log.empty()) << "the binding's own text counts as searched";
  test::TypeInto(combo, "s");
  Pause();
  // "fractures" differs from the stored text, so now a search goes out, and it carries all three
  // collected codes.
  EXPECT_EQ(manager->log, std::vector<std::string>{"childof fractures* 111111, 333333, 555555 xml"});

  // A fresh combo, because codes gathered by ApplyQuery stay with the one that received them. Here
  // the query names a root concept, which is turned into the matching top-level hierarchy.
  TebSnomedLiteSelectionCombo plain;
  auto rooted = MakeRef<TsmQuery>();
  rooted->SetRootConcept("71388002");
  plain.ApplyQuery(rooted);
  EXPECT_EQ(plain.TopLevelConcept(), tlProcedure);
}

TEST_F(LiteCombo, ANewHierarchySearchesATypedTextAgain) {
  test::TypeInto(combo, "heart");
  Pause();
  // Setting a hierarchy sends no search for a text already searched, and setting the same one
  // again changes nothing; the log stays at one entry.
  combo->SetTopLevelConcept(tlClinicalFinding);
  EXPECT_EQ(manager->log.size(), 1u) << "the result set has searched this text";
  combo->SetTopLevelConcept(tlClinicalFinding);
  // The added letter makes "hearts", a text not yet searched, so this search is the first to carry
  // the hierarchy's code.
  test::TypeInto(combo, "s");
  Pause();
  EXPECT_EQ(manager->log.back(), "simple hearts* xml 404684003") << "the hierarchy reaches the next search";
}

class FragmentCombo : public ComboTest<TebSnomedFragmentSelectionCombo> {
 protected:
  // A member of the fixture, so it is in place before SetUp runs and lasts until the test is over.
  test::TProcessTablePath tables_;
};

TEST_F(FragmentCombo, FiltersItsCodeSetAfterAShortPause) {
  EXPECT_EQ(combo->SearchTimer().interval(), 200);
  // An unknown name throws and leaves the name as it was, still empty, so a failed call does not
  // half switch the combo.
  EXPECT_THROW(combo->SetFragmentName("NoSuchSet"), EAssertionFailed);
  EXPECT_EQ(combo->FragmentName(), "");
  combo->SetFragmentName("Velocities");
  int selected = 0;
  combo->OnValueSelected = [&](QObject*) { ++selected; };
  test::TypeInto(combo, "slow");
  Pause();
  ASSERT_EQ(combo->ItemCount(), 3);
  EXPECT_EQ(combo->GetSelectedText(), "Slow grower");
  // Eleven X's, as many as "Slow grower" has characters: the width is worked out from a length
  // here, while the local combo gives the text of a real row.
  EXPECT_EQ(combo->WidestText(), "XXXXXXXXXXX");
  // Down goes from "Slow grower" to the second row, "Slow", so the value taken is 9100011 and not
  // the first row's 9100012.
  test::KeyIn(combo, Qt::Key_Down);
  test::KeyIn(combo, Qt::Key_Return);
  EXPECT_EQ(combo->Text(), "Slow");
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "9100011");
  EXPECT_EQ(selected, 1);
  combo->SetValue(MakeRef<TDefaultCE>("9100013", "Fast", "SNOMED-CT"));
  EXPECT_EQ(selected, 1) << "a value from outside does not fire";
  EXPECT_EQ(combo->Text(), "Fast");
  // The name reads back as empty, but the code set already loaded stays in use, as the search for
  // "very" shows. The text is selected first so that "very" replaces "Fast".
  combo->SetFragmentName("");
  EXPECT_EQ(combo->FragmentName(), "");
  combo->selectAll();
  test::TypeInto(combo, "very");
  Pause();
  EXPECT_EQ(combo->GetSelectedText(), "Very slow") << "an empty name keeps the code set";
}

TEST_F(FragmentCombo, EditingTheTextAfterAChoiceDropsTheConcept) {
  combo->SetFragmentName("Velocities");
  EditAfterAChoiceDropsTheChoice(window, combo, "slow", "9100012", [this] { Pause(); },
                                 [this] { return combo->GetValue(); });
}

class SubsetCombo : public ComboTest<TebSnomedSelectionCombo> {
 protected:
  void SetUp() override {
    // The lookup reads the test tables and is installed before the base SetUp; the old one is
    // restored in TearDown for whatever runs next.
    old_ = SetSMLookup(MakeRef<TSMLookupSimple>(test::kTerminologyTables.string()));
    ComboTest::SetUp();
  }
  void TearDown() override { SetSMLookup(old_); }
  // Reads the rows as the list would show them, column 0 through the box's display text, so the
  // tests check order and wording as well as the count.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int i = 0; i < combo->ItemCount(); ++i) {
      std::string t;
      combo->Box()->GetDisplayText(i, 0, t);
      out.push_back(t);
    }
    return out;
  }
  Ref<ISMLookup> old_;
};

TEST_F(SubsetCombo, ListsFindingsOrProceduresAsTheUserTypes) {
  class TStatus : public TebInterfacedObject, public IStatusListener {
   public:
    void GlyphChanged(const std::string&, int32_t, int32_t) override {}
    void TextChanged(const std::string& text, int32_t) override { last = text; }
    void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}
    std::string last;
  } status;
  // The listener lives on the stack, so it is removed further down before it goes out of scope;
  // left registered, the next status text would reach a destroyed object.
  GetFramework()->GetStatusManager()->AddListener(&status);
  // No pause follows the typing, in contrast to the other two combos: the embedded subset is
  // filtered at once.
  test::TypeInto(combo, "carc");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Carcinoma of stomach", "Malignant tumour of lung",
                                              "Basal cell carcinoma of skin"}));
  EXPECT_TRUE(combo->DroppedDown());
  test::KeyIn(combo, Qt::Key_Down);
  EXPECT_EQ(status.last, "lung CARCINOMA") << "the second text of the selected row";
  GetFramework()->GetStatusManager()->RemoveListener(&status);

  int changes = 0;
  combo->OnValueChange = [&](QObject* sender) {
    EXPECT_EQ(sender, combo);
    ++changes;
  };
  test::KeyIn(combo, Qt::Key_Return);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo->Text(), "Malignant tumour of lung");
  EXPECT_EQ(combo->Value()->GetIdentifier(), "9200002");
  EXPECT_EQ(combo->Value()->GetNameOfCodingSystem(), "SNOMED-CT");
  EXPECT_FALSE(combo->DroppedDown());

  test::Empty(combo);
  EXPECT_EQ(combo->Value()->GetIdentifier(), "") << "an emptied text empties the value";
  // Switched while the text is empty; the next typing then lists procedures alone, and the three
  // findings for the same "carc" no longer appear.
  combo->ProcedureCode = true;
  test::TypeInto(combo, "carc");
  EXPECT_EQ(Rows(), std::vector<std::string>{"Excision of carcinoma"});
  test::TypeInto(combo, "x");
  EXPECT_EQ(combo->ItemCount(), 0);
  EXPECT_FALSE(combo->DroppedDown());
  Leave();
  // The value was emptied above, yet having once had one is enough: the combo keeps "carcx",
  // although no row matches it.
  EXPECT_EQ(combo->Text(), "carcx") << "a combo that once had a value keeps typed text";
}

TEST_F(SubsetCombo, EditingTheTextAfterAChoiceDropsTheConcept) {
  // Nothing to wait for, so the pause is an empty function. "carc" puts 9200001 in the first row,
  // which Return takes.
  EditAfterAChoiceDropsTheChoice(window, combo, "carc", "9200001", [] {}, [this] { return combo->Value(); });
}

TEST_F(SubsetCombo, LeavingAComboThatNeverHadAValueEmptiesIt) {
  test::TypeInto(combo, "asth");
  // A row was on offer but not chosen. Leaving does not take it by itself; both the text and the
  // value are emptied.
  EXPECT_EQ(combo->ItemCount(), 1);
  Leave();
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->Value()->GetText(), "");
}

TEST_F(SubsetCombo, AValueFromOutsideIsShownAndFoundAfterwards) {
  int changes = 0;
  combo->OnValueChange = [&](QObject*) { ++changes; };
  combo->SetValue(MakeRef<TDefaultCE>("9500001", "Ingrown toenail", "SNOMED-CT"));
  EXPECT_EQ(combo->Text(), "Ingrown toenail");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(combo->DroppedDown());
  combo->SetValue(MakeRef<TDefaultCE>("J45", "Asthma of another system", "I10"));
  EXPECT_EQ(combo->Text(), "Asthma of another system");
  EXPECT_EQ(combo->Value()->GetNameOfCodingSystem(), "I10");
  test::Empty(combo);
  // A part of the title is enough to find the concept given from outside, so a SNOMED-CT value
  // that was set can be picked again after the text is emptied.
  test::TypeInto(combo, "toenai");
  EXPECT_EQ(Rows(), std::vector<std::string>{"Ingrown toenail"});
  test::Empty(combo);
  // The value from I10 was shown like the other one but did not join the rows, since a search here
  // may offer only SNOMED-CT concepts.
  test::TypeInto(combo, "another sys");
  EXPECT_EQ(combo->ItemCount(), 0) << "another coding system adds nothing";
  // Neither setting values, emptying the text nor typing without choosing has raised
  // OnValueChange.
  EXPECT_EQ(changes, 0);
  combo->ClearValue();
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->Value()->GetText(), "");
}

}  // namespace
}  // namespace qv
