// The medication combo typed into as a user would, its product searches and
// drug fetches answered by an MLLP peer on 127.0.0.1 from hand-made rows
// (the drug database itself is licensed).
#include "terminology/ui/mims_selection_combo.h"

#include <gtest/gtest.h>

#include <QTest>
#include <stdexcept>

#include "clinical/mims_test_support.h"
#include "combo_window.h"
#include "directory/directory_peer.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "terminology/ui/terminology_prompt.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::MimsReply;
using test::RowOf;

// A product-search row: the name in column 2, the identifier in column 5.
std::string Found(const std::string& Id, const std::string& Name) {
  // RowOf takes pairs of column and text, so Found("200", "Aspirin") is a PRODUCT row with Aspirin
  // in column 2 and 200 in column 5.
  return RowOf("PRODUCT", {{2, Name}, {5, Id}});
}

// Joins the combo to a peer that answers from fixed rows. The peer is a member, so it is there
// before SetUp runs and before a test types anything. Tests read peer.Sends() to see whether the
// combo asked the server, and chosen to see whether it reported a choice.
class MIMSSelectionCombo : public test::ComboWindowTest<TebMIMSSelectionCombo> {
 protected:
  void SetUp() override {
    // The base comes first, because the handler below is put on the combo it provides.
    test::ComboWindowTest<TebMIMSSelectionCombo>::SetUp();
    combo->OnNewDrugSelected = [this](QObject* sender) {
      EXPECT_EQ(sender, combo);
      ++chosen;
      // Thrown after the count, so chosen still shows that the handler ran.
      if (raise) throw std::runtime_error("the form could not show the drug");
    };
  }
  // The VTQ fields of request Index.
  std::vector<std::string> Query(size_t Index) { return SegmentFields(peer.Requests().at(Index), "VTQ"); }
  // Each entry pairs a piece of request text with its reply: "asp" gives two products, "anadol"
  // gives one, and "^12345" gives the product itself. The product, form and pack rows carry 12345,
  // 2 and 7, the parts of the drug key 12345:2:7. A search for "xyz" fits no entry and is refused.
  TDirectoryPeer peer{{{"^12345", MimsReply({RowOf("PRODDAT", {{1, "12345"}, {23, "Panadol"}}),
                                             RowOf("FORMDAT", {{2, "2"}, {4, "Capsule"}}),
                                             RowOf("PACKDAT", {{3, "7"}, {5, "250"}, {6, "mg"}})})},
                       {"anadol", MimsReply({Found("12345", "Panadol")})},
                       {"asp", MimsReply({Found("200", "Aspirin"), Found("201:3", "Aspirin Extra Strength")})}}};
  int chosen = 0;
  bool raise = false;
};

TEST_F(MIMSSelectionCombo, SearchesAfterThePauseFromTheThirdCharacterAndChoosesFromTheList) {
  test::TypeInto(combo, "as");
  // Longer than the pause, so a search that two characters had started would have been counted by
  // now.
  QTest::qWait(900);
  EXPECT_EQ(peer.Sends(), 0) << "two characters asked the server";
  EXPECT_EQ(combo->ItemCount(), 0);
  test::TypeInto(combo, "p");
  QTest::qWait(400);
  EXPECT_EQ(peer.Sends(), 0) << "asked before the pause ended";
  // Polls for up to 3 seconds (120 times 25 ms) and stops at the first request; qWait keeps the
  // event loop running so that the combo's timer can fire.
  for (int i = 0; i < 120 && peer.Sends() == 0; ++i) QTest::qWait(25);
  ASSERT_EQ(peer.Sends(), 1);
  const std::vector<std::string> vtq = Query(0);
  ASSERT_GE(vtq.size(), 6u);
  EXPECT_EQ(vtq[3], "MIMS_LOOKUP_BY_PRODUCT_NAME");
  EXPECT_NE(vtq[5].find("asp"), std::string::npos) << vtq[5];
  EXPECT_NE(vtq[5].find("ABBREV"), std::string::npos) << vtq[5];
  EXPECT_EQ(vtq[5].find("SOUNDEX"), std::string::npos) << vtq[5];
  // The request has been counted, but the rows may still be on their way into the list.
  QTest::qWait(50);
  ASSERT_EQ(combo->ItemCount(), 2);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->WidestText(), "Aspirin Extra Strength");
  std::string status;
  combo->GetStatusText(1, status);
  EXPECT_EQ(status, "Aspirin Extra Strength");
  // No row has index -1. The string still holds the text of row 1, so the empty result shows that
  // it is overwritten.
  combo->GetStatusText(-1, status);
  EXPECT_EQ(status, "");

  raise = true;  // what the handler raises does not stop the choice
  // The first Down reaches row 0 and the second row 1, whose identifier is 201:3.
  test::KeyIn(combo, Qt::Key_Down);
  test::KeyIn(combo, Qt::Key_Down);
  test::KeyIn(combo, Qt::Key_Return);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(combo->Text(), "Aspirin Extra Strength");
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "201:3");
  EXPECT_EQ(combo->GetValue()->GetNameOfCodingSystem(), "MIMS");
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(combo->HasDrug()) << "the drug is fetched only when asked for";
  // The choice also changes the text, which must not start the pause for another search.
  QTest::qWait(900);
  EXPECT_EQ(peer.Sends(), 1) << "the choice searched again";
}

TEST_F(MIMSSelectionCombo, TheFullNameOfTheOnlyMatchIsChosenWithoutADropDown) {
  // Typed in lower case, yet it matches "Panadol", and the text then takes the spelling of the
  // row.
  test::TypeInto(combo, "panadol");
  for (int i = 0; i < 120 && chosen == 0; ++i) QTest::qWait(25);
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "12345");
  EXPECT_EQ(combo->Text(), "Panadol");
  QTest::qWait(900);
  EXPECT_EQ(peer.Sends(), 1);
  EXPECT_EQ(chosen, 1);
}

TEST_F(MIMSSelectionCombo, AChoiceFetchesItsProductAndAnotherSystemKeepsTheDrug) {
  combo->SetValue(MakeRef<TDefaultCE>("12345:2", "Panadol", "MIMS"));
  // Counted with no wait in between: SetValue itself fetches the product.
  ASSERT_EQ(peer.Sends(), 1);
  const std::vector<std::string> vtq = Query(0);
  EXPECT_EQ(vtq.at(3), "Mims_Query_Abbrev_Product_By_prodcode_Ex");
  EXPECT_NE(vtq.at(5).find("12345"), std::string::npos);
  // Only the part before the colon is asked for: 12345:2 is sent as 12345.
  EXPECT_EQ(vtq.at(5).find("12345:"), std::string::npos);
  Ref<IebDrug> drug = combo->GetDrug();
  EXPECT_EQ(drug->GetKey(), "12345:2:7");
  EXPECT_EQ(combo->Text(), "Panadol");

  combo->SetValue(MakeRef<TDefaultCE>("387458008", "Aspirin", "SNOMED-CT"));
  EXPECT_EQ(combo->Text(), "Aspirin");
  // Compares pointers: it is the same drug object, not an equal one fetched again.
  EXPECT_EQ(combo->GetDrug().get(), drug.get());
  EXPECT_EQ(peer.Sends(), 1);

  combo->ClearValue();
  EXPECT_TRUE(combo->Text().empty());
  EXPECT_EQ(combo->GetDrug()->GetKey(), "") << "no value: an empty drug";
  EXPECT_EQ(peer.Sends(), 1);
}

TEST_F(MIMSSelectionCombo, TextTypedWithoutAChoiceIsTheValuesText) {
  test::TypeInto(combo, "aspirn");
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "");
  EXPECT_EQ(combo->GetValue()->GetText(), "aspirn");
}

// A drug chosen before, then its name edited by the user: the drug goes,
// the value is the text as it stands.
TEST_F(MIMSSelectionCombo, EditingTheTextAfterAChoiceDropsTheDrug) {
  combo->SetValue(MakeRef<TDefaultCE>("12345:2", "Panadol", "MIMS"));
  ASSERT_EQ(combo->GetValue()->GetIdentifier(), "12345:2");
  ASSERT_TRUE(test::ShowWindow(&window));
  ASSERT_TRUE(test::FocusByTab(combo));
  // End removes any selection that came with the focus, so the typing adds to "Panadol" and does
  // not replace it.
  EXPECT_TRUE(test::PressKey(Qt::Key_End));
  EXPECT_TRUE(test::TypeText(" forte"));
  EXPECT_EQ(combo->GetValue()->GetIdentifier(), "");
  EXPECT_EQ(combo->GetValue()->GetText(), "Panadol forte");
  EXPECT_FALSE(combo->HasDrug()) << "the drug of a name no longer shown";
}

TEST(MIMSResultSet, ReadsTheRowsAndSearchesOnlyLongerFilters) {
  TDirectoryPeer peer({{"asp", MimsReply({Found("200", "Aspirin"), Found("201", "Aspro Clear"), Found("202", "Aspirin B")})}});
  auto results = MakeRef<TMIMSResultSet>();
  // The result set has no pause of its own: SetFilter searches before it returns, once the filter
  // has three characters.
  results->SetFilter("as");
  EXPECT_EQ(results->GetItemCount(), 0);
  EXPECT_EQ(peer.Sends(), 0);
  results->SetFilter("asp");
  ASSERT_EQ(results->GetItemCount(), 3);
  EXPECT_EQ(results->GetItemText(1), "Aspro Clear");
  EXPECT_EQ(results->GetItemIdentifier(2), "202");
  EXPECT_EQ(results->GetWidestText(), "Aspro Clear") << "the first of equal lengths";
  Ref<IHL7CE> value = results->GetItemValue(0);
  EXPECT_EQ(value->GetIdentifier() + "|" + value->GetText() + "|" + value->GetNameOfCodingSystem(), "200|Aspirin|MIMS");
  // Three rows have the indexes 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(results->GetItemText(3), std::out_of_range);
  results->SetFilter("asp");
  EXPECT_EQ(peer.Sends(), 1) << "the same filter searched again";
  // SearchNow repeats the search for the current filter, which SetFilter does not do for an
  // unchanged text.
  results->SearchNow();
  EXPECT_EQ(peer.Sends(), 2);
  results->ClearResults();
  EXPECT_EQ(results->GetItemCount(), 0);
  // A refused search raises and leaves no rows.
  EXPECT_ANY_THROW(results->SetFilter("xyz"));
  EXPECT_EQ(results->GetItemCount(), 0);
}

// Rows are gathered from the whole reply: neither another segment nor a second message header
// between two RDT segments ends the list.
TEST(MIMSResultSet, RowsAreTheRDTSegmentsOfTheReply) {
  const std::string a = "RDT|" + Found("200", "Aspirin") + "\r", b = "RDT|" + Found("201", "Aspro Clear") + "\r";
  const struct {
    const char* what;
    std::string reply;
  } cases[] = {
      {"a note between the rows", test::kMimsHead + a + "NTE|1||from the server\r" + b},
      {"a second message", test::kMimsHead + a + test::kMimsHead + b},
  };
  for (const auto& c : cases) {
    TDirectoryPeer peer({{"asp", c.reply}});
    // A new result set for each case, since one that already holds the filter "asp" would not ask
    // again.
    auto results = MakeRef<TMIMSResultSet>();
    results->SetFilter("asp");
    ASSERT_EQ(results->GetItemCount(), 2) << c.what;
    EXPECT_EQ(results->GetItemText(0), "Aspirin") << c.what;
    EXPECT_EQ(results->GetItemText(1), "Aspro Clear") << c.what;
    EXPECT_EQ(results->GetItemIdentifier(1), "201") << c.what;
    EXPECT_EQ(results->GetWidestText(), "Aspro Clear") << c.what;
  }
}

TEST_F(MIMSSelectionCombo, ARefusedSearchIsShownToTheUser) {
  std::vector<std::string> errors;
  TerminologyErrorHook() = [&](const std::string& text) { errors.push_back(text); };
  test::TypeInto(combo, "xyz");
  for (int i = 0; i < 120 && errors.empty(); ++i) QTest::qWait(25);
  // The hook refers to the local errors and outlives this test, so it is removed before an ASSERT
  // can return early.
  TerminologyErrorHook() = nullptr;
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].empty());
  EXPECT_EQ(combo->ItemCount(), 0);
  EXPECT_FALSE(combo->DroppedDown());
  QTest::qWait(900);
  EXPECT_EQ(peer.Sends(), 1) << "the refused filter was asked again";
}

}  // namespace
}  // namespace qv
