// The plain HL7 combos: what each shows, what it selects and what it gives
// back, over a table fetcher and a staff cache of the test's own.
#include "editing/ui/hl7_combos.h"

#include <gtest/gtest.h>

#include "../../qt_test_application.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/staff_cache.h"
#include "user_actions.h"

namespace qv {
namespace {

// Checks that each combo turns its source into display texts and turns the selection back into a
// code or value. The lookup combo loads from a fetcher and the doctors' combo from a staff cache,
// both installed globally, so a test must install its source before loading; the coded combo is
// handed its list directly. Selecting by value, choosing by keyboard and typing over an item are
// then checked through what the combo gives back.
class TTable9074 : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 9074) return;
    table.AddRow("CA", "Cardiology", "HL79074");
    table.AddRow("GP", "General practice", "HL79074");
  }
};

std::vector<std::string> Shown(const QComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
  return items;
}

TEST(HL7LookupComboBox, ShowsTheTableAndKeepsACodeItLacks) {
  // The fetcher is global, so the former one is kept and put back at the end of the test.
  Ref<IHL7LookupFetcher> old = SetHL7LookupFetcher(MakeRef<TTable9074>());
  struct Case {
    bool blank, codes;
    std::vector<std::string> shown;
  };
  for (const Case& c : std::vector<Case>{{true, false, {"", "Cardiology", "General practice"}},
                                         {false, true, {"CA - Cardiology", "GP - General practice"}}}) {
    THL7LookupComboBox combo;
    combo.AllowBlank = c.blank;
    combo.ShowCodes = c.codes;
    // Builds the list that is checked next, so the blank row and the code prefix have to be
    // decided before it.
    combo.LoadTable("9074");
    EXPECT_EQ(Shown(combo), c.shown);
    EXPECT_EQ(combo.GetSelectedCode(), "") << "nothing is selected at first";
    combo.SetSelectedCode("GP");
    EXPECT_EQ(combo.GetSelectedCode(), "GP");
    // A code the table lacks is shown as itself and given back unchanged, so a stored value is not
    // lost by being displayed.
    combo.SetSelectedCode("ZZ");
    EXPECT_EQ(combo.currentText(), "ZZ");
    EXPECT_EQ(combo.GetSelectedCode(), "ZZ");
    // The second case has no blank row, yet an empty code still clears the selection.
    combo.SetSelectedCode("");
    EXPECT_EQ(combo.GetSelectedCode(), "");
  }
  SetHL7LookupFetcher(old);
}

TEST(HL7CEComboBox, ShowsAlternateNamesSortedAndGivesTheChosenValue) {
  // Items are parted by ~ and components by ^. The fifth component is the alternate name; item 1
  // has none and falls back to its own text, Alpha. Sorting goes by the name shown, so Zeta note
  // stands second, as Consultation.
  Ref<IHL7CEList> titles =
      MakeRef<TCEDecoder>("2^Zeta note^LN^^Consultation~1^Alpha^LN~3^Beta summary^LN^^Discharge");
  THL7CEComboBox combo;
  combo.Sorted = true;
  combo.ShowAlternate = true;
  combo.SetItems(titles);
  EXPECT_EQ(Shown(combo), (std::vector<std::string>{"Alpha", "Consultation", "Discharge"}));
  EXPECT_FALSE(combo.GetSelectedItem());
  ASSERT_TRUE(test::ShowWindow(&combo));
  ASSERT_TRUE(test::ChooseInCombo(&combo, "Discharge"));
  ASSERT_TRUE(combo.GetSelectedItem());
  EXPECT_EQ(combo.GetSelectedItem()->GetIdentifier(), "3");
  combo.ShowAlternate = false;
  combo.Sorted = false;
  // Loading again replaces the three items instead of adding to them, now in the order of the
  // list.
  combo.SetItems(titles);
  EXPECT_EQ(Shown(combo), (std::vector<std::string>{"Zeta note", "Alpha", "Beta summary"}));
}

// An editable coded combo: an item chosen by keyboard, then its text typed
// over; the item no longer stands for the text, which is the value alone.
TEST(HL7CEComboBox, AnItemsTextEditedAfterTheChoiceIsTheValueWithoutItsCode) {
  QWidget window;
  window.resize(300, 120);
  auto* combo = new THL7CEComboBox(&window);
  combo->setGeometry(10, 10, 200, 24);
  combo->setEditable(true);
  combo->Sorted = false;
  combo->SetItems(MakeRef<TCEDecoder>("1^Alpha^LN~3^Beta summary^LN"));
  ASSERT_TRUE(test::ShowWindow(&window));
  ASSERT_TRUE(test::ChooseInCombo(combo, "Beta summary"));
  EXPECT_EQ(combo->GetCE()->GetIdentifier(), "3");
  // Puts the cursor behind the chosen text, so that the typing extends it and does not replace it.
  EXPECT_TRUE(test::PressKey(Qt::Key_End));
  EXPECT_TRUE(test::TypeText(" revised"));
  EXPECT_EQ(combo->GetCE()->GetIdentifier(), "");
  EXPECT_EQ(combo->GetCE()->GetText(), "Beta summary revised");
  EXPECT_FALSE(combo->GetSelectedItem());
  ASSERT_TRUE(test::ChooseInCombo(combo, "Alpha"));
  EXPECT_EQ(combo->GetCE()->GetIdentifier(), "1") << "a new choice stands again";
}

class TPractice : public TebInterfacedObject, public ISTFCache {
 public:
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return {}; }
  // Identifier, family name and given name; the combo shows them as given name, family name and
  // identifier in brackets, with Ann Brown first.
  std::vector<std::string> PracticeDoctors() override { return {"0512345A^Smith^John", "0499999B^Brown^Ann"}; }
};

TEST(HL7XCNComboBox, ListsThePracticesDoctorsAndSelectsByValue) {
  SetSTFCache(MakeRef<TPractice>());
  THL7XCNComboBox combo;
  combo.ShowProviderID = true;
  combo.LoadPracticeDoctors();
  EXPECT_EQ(Shown(combo), (std::vector<std::string>{"Ann Brown (0499999B)", "John Smith (0512345A)"}));
  EXPECT_EQ(combo.GetSelectedXCNText(), "");
  // SMITH matches the listed Smith, and the text given back is the listed one, so no second entry
  // was made.
  combo.SelectXCN(XCNFromText("0512345A^SMITH^John"));
  EXPECT_EQ(combo.GetSelectedXCNText(), "0512345A^Smith^John") << "names compare without regard to case";
  combo.SelectXCN(XCNFromText("0600000C^Jones^Mary"));
  EXPECT_EQ(combo.count(), 3) << "a doctor the practice lacks is added";
  EXPECT_EQ(combo.GetSelectedXCNText(), "0600000C^Jones^Mary");
  combo.SelectXCN({});
  EXPECT_EQ(combo.GetSelectedXCNText(), "");
  // Takes the test's cache out again. The reload that follows must also clear the doctor added
  // above.
  SetSTFCache({});
  combo.LoadPracticeDoctors();
  EXPECT_EQ(combo.count(), 0) << "the empty cache knows no doctors";
}

}  // namespace
}  // namespace qv
