// The bound combos over a model of the test's own: providers, coded
// values, names, plain texts and table codes, what each shows and writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/threaded_lookup.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_lookup_tables.h"
#include "user_actions.h"

namespace qv {
namespace {

// The combo box alone on a shown window, with the focus a click gives it
// (a list it drops down is closed again).
::testing::AssertionResult FocusOnShown(QComboBox* combo) {
  // A failed step is handed back as it is, so the caller's ASSERT tells which step went wrong.
  if (auto r = test::ShowWindow(combo); !r) return r;
  if (auto r = test::Click(combo); !r) return r;
  // Escape is sent only if a list is open; otherwise the key would reach the combo box itself.
  if (QApplication::activePopupWidget())
    if (auto r = test::PressKey(Qt::Key_Escape); !r) return r;
  if (!test::HasFocus(combo)) return ::testing::AssertionFailure() << "a click gives the combo box no focus";
  return ::testing::AssertionSuccess();
}

using test::Bind;
using test::TFieldStoreModel;

Ref<IHL7XCN> Provider(const std::string& text) { return XCNFromText(text); }

TEST(HL7XCNComboBox, AProviderTheListLacksIsAddedAndSelected) {
  TFieldStoreModel model;
  model.fields["Doctor"] = Provider("0512345A^Smith^John");
  THL7XCNComboBox combo;
  Bind(combo, model, "Doctor");
  model.Load();
  ASSERT_EQ(combo.count(), 1);
  // The stored order is ID, family, given name; the line shows given name, family name and then
  // the ID in brackets.
  EXPECT_EQ(combo.currentText().toStdString(), "John Smith (0512345A)");
  EXPECT_EQ(model.writes, 0) << "a load writes nothing";
  // Nothing was changed since the load, and still the save counts one write.
  model.Save();
  EXPECT_EQ(model.writes, 1) << "the kind writes at every save";
  EXPECT_EQ(XCNToText(As<IHL7XCN>(model.fields["Doctor"])), "0512345A^Smith^John");

  // Selecting by ID number, in any case, writes at once.
  combo.SetXCN(Provider("0499999B^Brown^Ann"));
  EXPECT_EQ(combo.count(), 2);
  EXPECT_TRUE(combo.SelectByID("0512345a"));
  // Found by "0512345a", but written with the entry's own spelling, 0512345A, and without a Save.
  EXPECT_EQ(XCNToText(As<IHL7XCN>(model.fields["Doctor"])), "0512345A^Smith^John");
  EXPECT_FALSE(combo.SelectByID("nobody"));

  // A placeholder provider shows as nobody and empties the field.
  combo.SetXCN(Provider("0512345A^user^non medical"));
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(XCNToText(As<IHL7XCN>(model.fields["Doctor"])), "");

  combo.SelectByID("0499999B");
  EXPECT_EQ(XCNToText(As<IHL7XCN>(model.fields["Doctor"])), "0499999B^Brown^Ann");
  // Delete is a key press and needs the focus. A provider was selected just before so that there
  // is something to empty.
  ASSERT_TRUE(FocusOnShown(&combo));
  ASSERT_TRUE(test::PressKey(Qt::Key_Delete));
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(XCNToText(As<IHL7XCN>(model.fields["Doctor"])), "");
}

TEST(HL7CEComboBox, TheWrittenValueTakesTheAlternateName) {
  TFieldStoreModel model;
  THL7CEComboBox combo;
  Bind(combo, model, "Title");
  // The first title has an alternate text in its fifth part, "Consultation"; the second has none.
  Ref<IHL7CEList> titles = MakeRef<TCEDecoder>("11488-4^Consult note^LN^^Consultation~18842-5^Discharge summary^LN");
  combo.SetCEList(titles);
  ASSERT_EQ(combo.count(), 2);
  combo.SetCE(titles->Item(0));
  combo.Save();
  Ref<IHL7CE> written = As<IHL7CE>(model.fields["Title"]);
  EXPECT_EQ(written->GetIdentifier(), "11488-4");
  // The alternate name is used unless switched off: it moves into the text, and the alternate text
  // is left blank.
  EXPECT_EQ(written->GetText(), "Consultation");
  EXPECT_EQ(written->GetAlternateText(), "");
  combo.UseAlternateName = false;
  combo.Save();
  // The same entry now gives its own text, so the earlier write did not alter the list.
  EXPECT_EQ(As<IHL7CE>(model.fields["Title"])->GetText(), "Consult note");

  // A loaded value the list lacks is added and selected.
  model.fields["Title"] = MakeRef<TDefaultCE>("34133-9", "Summary of episode", "LN");
  model.Load();
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.GetCE()->GetIdentifier(), "34133-9");
  // Without a value the combo says so.
  model.fields.erase("Title");
  model.Load();
  EXPECT_EQ(combo.placeholderText().toStdString(), "HL7 Field Unassigned");
}

class TSexTable : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    // Two rows here and one in the other table, so the count alone tells which table was loaded.
    if (number == 9001) {
      table.AddRow("F", "Female", "HL79001");
      table.AddRow("M", "Male", "HL79001");
    }
    if (number == 9002) table.AddRow("X", "Other table", "HL79002");
  }
};

TEST(HL7CEComboBox, TheFirstTableWrittenStays) {
  Ref<IHL7LookupFetcher> old = SetHL7LookupFetcher(MakeRef<TSexTable>());
  THL7CEComboBox combo;
  combo.SetHL7Table(9001);
  // The second table is ignored: the list keeps the two rows of 9001.
  combo.SetHL7Table(9002);
  EXPECT_EQ(combo.GetCESource(), cecbxHL7Table);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0).toStdString(), "Female");
  // The fetcher is shared by all tests, so the former one is put back.
  SetHL7LookupFetcher(old);
}

TEST(HL7LookupComboBox, ShowsDescriptionsWritesCodesAndDotEmpties) {
  Ref<IHL7LookupFetcher> old = SetHL7LookupFetcher(MakeRef<TSexTable>());
  TFieldStoreModel model;
  model.SetText("Sex", "F");
  THL7LookupComboBox combo;
  // Set before the table is filled, so that the items are made with their codes.
  combo.DisplayHL7Code = true;
  combo.SetHL7Table(9001);
  Bind(combo, model, "Sex");
  // The two rows of the table and a blank item in front of them.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0).toStdString(), "") << "the blank item";
  EXPECT_EQ(combo.itemText(1).toStdString(), "Female [F]");
  model.Load();
  EXPECT_EQ(combo.currentText().toStdString(), "Female [F]");
  EXPECT_EQ(combo.GetHL7Code(), "F");
  EXPECT_EQ(model.writes, 0);
  combo.SetHL7Code("m");
  EXPECT_EQ(combo.GetHL7Code(), "M") << "codes are found in any case";
  // Back to a value the model can lose, so that emptying it below can be seen.
  combo.SetHL7Code("F");
  ASSERT_TRUE(FocusOnShown(&combo));
  // The dot is taken as a command, not as text, and the field is empty without a Save.
  ASSERT_TRUE(test::TypeText("."));
  EXPECT_EQ(combo.currentText().toStdString(), "");
  EXPECT_EQ(model.Text("Sex"), "") << "the field is emptied";
  SetHL7LookupFetcher(old);
}

TEST(HL7XPNComboBox, NamesByFamilyGivenAndMiddle) {
  TFieldStoreModel model;
  THL7XPNComboBox combo;
  Bind(combo, model, "Name");
  Ref<TXPNDecoder> names = MakeRef<TXPNDecoder>();
  names->SetText("SMITH^John~BROWN^Ann");
  // Each name is added as it is set, and BROWN is the current one after the loop.
  for (int i = 0; i < names->Count(); ++i) combo.SetXPN(names->Item(i));
  EXPECT_EQ(combo.count(), 2);
  Ref<TXPNDecoder> other = MakeRef<TXPNDecoder>();
  other->SetText("smith^john");
  Ref<IHL7XPN> again = other->Item(0);
  combo.SetXPN(again);
  EXPECT_EQ(combo.count(), 2) << "the same name in another case";
  model.Save();
  // Setting "smith^john" selected the entry already there, away from BROWN, and the save writes it
  // in the list's spelling.
  EXPECT_EQ(As<IHL7XPN>(model.fields["Name"])->GetFamilyName(), "SMITH");
}

TEST(HL7STComboBox, TheTextIsWritten) {
  TFieldStoreModel model;
  model.SetText("Kind", "B");
  THL7STComboBox combo;
  combo.addItems({"A", "B"});
  Bind(combo, model, "Kind");
  model.Load();
  EXPECT_EQ(combo.currentText().toStdString(), "B");
  ASSERT_TRUE(FocusOnShown(&combo));
  // A choice made as the user would make it; the model is looked at after the save.
  ASSERT_TRUE(test::ChooseInCombo(&combo, "A"));
  model.Save();
  EXPECT_EQ(model.Text("Kind"), "A");
}

// A look-up service that answers the query it was sent at once.
class TAnsweringLookup : public TebInterfacedObject, public IThreadedLookup {
 public:
  std::string reply, query;
  ISigClient* caller = nullptr;
  // Only keeps the caller and the query. The test sets the reply and fires the caller's signal
  // itself, so it can look at the combo before the answer comes.
  void SendQuery(ISigClient* c, const std::string& q, bool) override {
    caller = c;
    query = q;
  }
  bool TakeResponse(ISigClient*, std::string& r) override {
    r = reply;
    return true;
  }
  void FetchTable(ISigClient*, int) override {}
  void Withdraw(ISigClient* c) override {
    // Only the caller on record is dropped, which lets a test see that the combo has withdrawn.
    if (c == caller) caller = nullptr;
  }
};

TEST(HL7XCNComboBox, TheSchedulingMasterFileFillsTheList) {
  Ref<TAnsweringLookup> lookup = MakeRef<TAnsweringLookup>();
  // The service gets a reference of its own to the same object; the test keeps the typed one to
  // set the reply and read the query.
  Ref<IThreadedLookup> old = SetThreadedLookup(Ref<IThreadedLookup>(lookup.get()));
  {
    THL7XCNComboBox combo;
    // Choosing this source sends the query at once.
    combo.SetHL7XCNSource(xcncbxAIP);
    EXPECT_NE(lookup->query.find("AIP"), std::string::npos) << lookup->query;
    ASSERT_TRUE(lookup->caller);
    EXPECT_EQ(combo.count(), 0) << "until the reply comes";
    lookup->reply = "MSH|^~\\&|||||||MFR^M05|1|P|2.3.1\rAIP|1||0512345A^Smith^John\rAIP|2||0499999B^Brown^Ann\r";
    // Tells the combo that a reply is there, upon which it fetches the text through TakeResponse
    // and fills its list.
    lookup->caller->SignalFired("REPLY", {});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0).toStdString(), "John Smith (0512345A)") << "in reply order";
  }
  // The combo is gone but the look-up lives on, so its caller can still be read.
  EXPECT_FALSE(lookup->caller) << "a destroyed combo withdraws";
  SetThreadedLookup(old);
}

// A resource of the master file may come without an ID number; a provider
// without one is nobody in the list, never the first entry that also lacks
// an ID, which would then be written as the provider.
TEST(HL7XCNComboBox, AProviderWithoutAnIDIsNotTakenForAnEntryWithoutOne) {
  Ref<TAnsweringLookup> lookup = MakeRef<TAnsweringLookup>();
  Ref<IThreadedLookup> old = SetThreadedLookup(Ref<IThreadedLookup>(lookup.get()));
  {
    TFieldStoreModel model;
    THL7XCNComboBox combo;
    Bind(combo, model, "Doctor");
    combo.SetHL7XCNSource(xcncbxAIP);
    ASSERT_TRUE(lookup->caller);
    // The first resource, Jones, has an empty ID and is the entry that an empty ID could match.
    lookup->reply = "MSH|^~\\&|||||||MFR^M05|1|P|2.3.1\rAIP|1||^Jones^Mary\rAIP|2||0512345A^Smith^John\r";
    lookup->caller->SignalFired("REPLY", {});
    ASSERT_EQ(combo.count(), 2);
    // One provider with a name but no ID, and one with nothing at all; neither may be matched with
    // Jones.
    for (const char* value : {"^Brown^Bob", ""}) {
      SCOPED_TRACE(value);
      model.fields["Doctor"] = Provider(value);
      model.Load();
      EXPECT_EQ(combo.currentIndex(), -1) << combo.currentText().toStdString();
      // The combo writes at every save, so an entry selected by mistake would reach the model
      // here.
      model.Save();
      EXPECT_NE(As<IHL7XCN>(model.fields["Doctor"])->GetFamilyName(), "Jones");
    }
    // Even the very name in the list is not selected without an ID, and the field is emptied at
    // once.
    combo.SetXCN(Provider("^Jones^Mary"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(XCNToText(As<IHL7XCN>(model.fields["Doctor"])), "");
  }
  SetThreadedLookup(old);
}

}  // namespace
}  // namespace qv
