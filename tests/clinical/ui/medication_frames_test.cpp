// The medication entry and list driven as a user would in a shown window:
// a product typed and chosen (the drug database is an MLLP peer on
// 127.0.0.1 answering from hand-made rows), the form, dose, packs and route
// it fills, the order it writes, and the same entry read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "clinical/eb_medication.h"
#include "clinical/mims_test_support.h"
#include "clinical/ui/eb_html_combo.h"
#include "clinical/ui/medication_frame.h"
#include "clinical/ui/medication_list_frame.h"
#include "directory/directory_peer.h"
#include "editing/editing_model.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "framework/user_dialogs.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_values.h"
#include "processing/ref_handler.h"
#include "qt_test_application.h"
#include "terminology/ui/control_grid.h"
#include "terminology/ui/mims_selection_combo.h"
#include "clinical/ui/form_actions_test_support.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::MimsReply;
using test::RowOf;

// Feeds the medication entry from a scripted drug database and a small route table, works it by
// mouse and keyboard, and checks both the widgets and the order segments written from them. The
// fixture installs the route table, then builds the list in a shown window; the tests add entries
// with the list's button, type a product and wait for the peer's answer to fill the frame. Saving
// goes two ways: Saved writes one frame to a fresh order list, while the list's own SaveTo first
// drops entries without a product.
class TRoutes : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  // A table other than 162 gets no rows from here. PO and TOP are the codes the route checks
  // expect, so a test that needs another route has to add it here.
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 162) return;
    table.AddRow("PO", "Oral", "HL70162");
    table.AddRow("TOP", "Topical", "HL70162");
  }
};

// Builds one search hit, with the name in column 2 and the id in column 5. The id has to agree
// with one of the peer's "^id" rules, or the product's details find no answer.
std::string Found(const std::string& Id, const std::string& Name) { return RowOf("PRODUCT", {{2, Name}, {5, Id}}); }

// Panadol: one form, one pack with two indications, an authority code and
// one active component.
const std::string kPanadol =
    MimsReply({RowOf("PRODDAT", {{1, "12345"}, {23, "Panadol"}}), RowOf("FORMDAT", {{2, "F1"}, {4, "Tablet"}}),
               RowOf("PACKDAT", {{3, "P1"}, {5, "500"}, {6, "mg"}, {13, "20"}, {16, "Authority required"}, {17, "5"}}),
               RowOf("INDDAT", {{2, "Pain"}}), RowOf("INDDAT", {{2, "Fever"}}),
               RowOf("INKSTREAMLINEDAUTHORITY", {{1, "1234"}, {2, "Chronic pain"}}),
               RowOf("ACTIVECOMPOSITION", {{6, "C1"}, {15, "500"}, {16, "mg"}, {25, "Paracetamol"}})});
// Amoxil: two forms.
const std::string kAmoxil = MimsReply(
    {RowOf("PRODDAT", {{1, "777"}, {23, "Amoxil"}}), RowOf("FORMDAT", {{2, "F1"}, {4, "Capsule"}}),
     RowOf("PACKDAT", {{3, "P1"}, {5, "250"}, {6, "mg"}, {13, "20"}, {17, "1"}}),
     RowOf("FORMDAT", {{2, "F2"}, {4, "Oral liquid"}}), RowOf("PACKDAT", {{3, "P2"}, {5, "125"}, {6, "mg"}, {13, "100"}})});

using test::ChooseAfterClick;
using test::ClickBox;
using test::Retype;

// The window is declared after the peer, so it is destroyed first, and the list it parents goes
// while the peer still exists.
class MedicationFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fetcher is global, so the earlier one is kept for TearDown. The route table goes in
    // before the list is built, so that entries find it from the start.
    saved = SetHL7LookupFetcher(MakeRef<TRoutes>());
    window.resize(800, 500);
    // The window owns the list as its Qt child, so this pointer is never deleted by the fixture.
    list = new TfrMedicationList(&window);
    list->setGeometry(0, 0, 800, 500);
    list->BasePath = "EHR.Medications";
    // Both callbacks collect their text instead of opening a box, so a test can compare what the
    // user would have seen and nothing blocks.
    list->ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    list->ShowInteractions = [this](const std::string& html) { pages.push_back(html); };
    ASSERT_TRUE(test::ShowWindow(&window));
  }
  void TearDown() override { SetHL7LookupFetcher(saved); }

  // A new entry, by the list's Add button.
  TfrMedication* Added() {
    // EXPECT is used because the ASSERT macros cannot return from a function that has a value to
    // give. The new entry is the last panel, hence the count less one.
    EXPECT_TRUE(test::Click(list->RzToolButton1));
    return list->Panel(list->GetCount() - 1)->Frame();
  }
  // A new entry whose product is typed in full and so chosen at once.
  TfrMedication* Typed(const std::string& name) {
    TfrMedication* frame = Added();
    EXPECT_TRUE(test::Click(frame->edMedication));
    // Taken after the click and before the typing, so the comparison below counts just the
    // requests that followed from the text.
    const int before = peer.Sends();
    EXPECT_TRUE(test::TypeText(QString::fromStdString(name)));
    // qWait runs the event loop, which lets the answer come in. The loop stops at the first
    // identifier and gives up after 160 waits of 25 ms, about 4 seconds; a product that never
    // arrives then shows up in the caller's checks.
    for (int i = 0; i < 160 && frame->edMedication->GetValue()->GetIdentifier().empty(); ++i) QTest::qWait(25);
    EXPECT_GT(peer.Sends(), before);
    return frame;
  }
  // The list is handed back through orders so that the caller holds it as well as the entry. It
  // starts empty, so its last item is the one this frame has just written.
  Ref<IebMedication> Saved(TfrMedication* frame, Ref<IQvMedications>& orders) {
    orders = MakeRef<TebMedications>();
    frame->SaveTo(orders);
    return orders->Items(orders->Count() - 1);
  }

  Ref<IHL7LookupFetcher> saved;
  // A product needs two rules: one on its name, answering a search hit that carries the id, and
  // one on a caret and that id, answering its details. The name rules leave out the first letter.
  TDirectoryPeer peer{{{"^12345", kPanadol},
                       {"^777", kAmoxil},
                       {"anadol", MimsReply({Found("12345", "Panadol")})},
                       {"moxil", MimsReply({Found("777", "Amoxil")})}}};
  QWidget window;
  TfrMedicationList* list = nullptr;
  std::vector<std::string> messages, pages;
};

// With one form and one pack the frame settles everything itself. Pack columns 5 and 6 join to
// "500 mg", column 13 gives the pack size 20 and column 17 the 5 repeats. The reply has no route
// row: PO follows from the form being a tablet.
TEST_F(MedicationFrames, AProductWithOneChoiceFillsTheEntryWithoutClicks) {
  TfrMedication* frame = Typed("Panadol");
  EXPECT_EQ(frame->edMedication->GetValue()->GetIdentifier(), "12345");
  EXPECT_EQ(frame->edForm->currentText(), "500 mg : Tablet");
  EXPECT_EQ(frame->edDose->text(), "500 mg");
  EXPECT_EQ(frame->edpacksize->currentText(), "20");
  EXPECT_EQ(frame->edRepeats->currentText(), "5");
  EXPECT_EQ(frame->edRoute->GetSelectedCode(), "PO") << "the route of a tablet";
  EXPECT_EQ(frame->lbAuthority->text(), "Authority required");
  TebHTMLList& reasons = frame->edAuthorityReason->List();
  ASSERT_EQ(reasons.Count(), 2);
  // The list counts from 0 and the name counts indications from 1, so item 1 is the second
  // indication, "Fever". Its header is made of the pack's size and repeats, 20 and 5.
  EXPECT_EQ(reasons.GetName(1), "Indication 1:2");
  EXPECT_EQ(reasons.Items[1]->Header, "20 + 5 Repeats");
  EXPECT_EQ(reasons.Items[1]->Body, "Fever");
  TebHTMLList& codes = frame->edAuthCode->List();
  ASSERT_EQ(codes.Count(), 1);
  EXPECT_EQ(codes.GetName(0), "1234");
  EXPECT_EQ(codes.Items[0]->Header, "(1234) 20 + 5 Repeats");
  EXPECT_EQ(codes.Items[0]->Body, "Chronic pain");
  EXPECT_TRUE(frame->Expanded());
  EXPECT_EQ(frame->height(), 136);
  EXPECT_TRUE(frame->edNotes->isVisible());
  // The labels show on the entry with the focus only.
  EXPECT_TRUE(frame->Labels().front()->isVisible());
  // The interaction summary lies outside the entry, so this click takes the focus away from it.
  ASSERT_TRUE(test::Click(list->memInteractions->viewport()));
  EXPECT_FALSE(frame->Labels().front()->isVisible());
  ASSERT_TRUE(test::Click(frame->imgExpanded));
  EXPECT_EQ(frame->height(), 66);
  EXPECT_FALSE(frame->edNotes->isVisible());
  EXPECT_TRUE(frame->edStartdate->isVisible());
  EXPECT_TRUE(frame->imgCollapsed->isVisible());
  EXPECT_FALSE(frame->imgExpanded->isVisible());
  EXPECT_EQ(list->Panel(0)->height(), 66) << "the panel follows its entry";
}

// The reply gives the capsule first, yet the liquid is proposed: the choice follows the order of
// the combo, where "125 mg : Oral liquid" stands before "250 mg : Capsule".
TEST_F(MedicationFrames, SeveralChoicesKeepAMatchingDoseOrProposeTheFirst) {
  TfrMedication* frame = Typed("Amoxil");
  EXPECT_EQ(frame->edForm->count(), 2);
  EXPECT_EQ(frame->edForm->currentText(), "125 mg : Oral liquid");
  EXPECT_EQ(frame->edDose->text(), "125 mg");
  EXPECT_EQ(frame->edRoute->GetSelectedCode(), "PO");
  // The forms dropped down for the user; Esc closes them.
  ASSERT_TRUE(test::CloseWithEsc(frame));
  // A dose typed before the product, which is one of the choices, stays chosen.
  ASSERT_TRUE(Retype(frame->edDose, "250 mg : Capsule"));
  // Called directly, as the product itself is not typed again. It matches the choices against the
  // dose now in the field, so the capsule wins over the first item.
  frame->NewDrugSelected();
  EXPECT_EQ(frame->edForm->currentText(), "250 mg : Capsule");
  ASSERT_TRUE(test::CloseWithEsc(frame));
  // The user's route is kept when another form is chosen.
  ASSERT_TRUE(ChooseAfterClick(frame->edRoute, "Topical"));
  // Item 0 is the oral liquid, which proposed PO earlier. TOP must survive because the user chose
  // it, while the 250 mg dose is not among the liquid's strengths and becomes 125 mg.
  ASSERT_TRUE(ChooseAfterClick(frame->edForm, frame->edForm->itemText(0)));
  EXPECT_EQ(frame->edRoute->GetSelectedCode(), "TOP");
  EXPECT_EQ(frame->edDose->text(), "125 mg") << "a dose the form lacks is replaced";
}

// The leading signs, digits and dot become the amount as they stand and the rest is read as the
// unit, so "2.5 ml" gives 2.5 and ml, and "-0.5+x" gives "-0.5+" and x. For "1 tab(s)" the amount
// is kept and all three parts of the unit stay empty.
TEST_F(MedicationFrames, TheDoseGivesAmountAndUnits) {
  TfrMedication* frame = Added();
  struct Case {
    const char* dose;
    const char* amount;
    const char* units;
  };
  for (const Case& c : {Case{"500mg", "500", "mg^mg^ISO+"}, Case{"2.5 ml", "2.5", "ml^ml^ISO+"},
                        Case{"5g", "5", "g^g^ISO+"}, Case{"1 tab(s)", "1", "^^"}, Case{"-0.5+x", "-0.5+", "x^x^ISO+"}}) {
    ASSERT_TRUE(Retype(frame->edDose, c.dose));
    Ref<IQvMedications> orders;
    Ref<IRXO> rxo = Saved(frame, orders)->GetRXO();
    EXPECT_EQ(rxo->GetRequested_Give_Amount_Minimum(), c.amount) << c.dose;
    Ref<IHL7CE> units = rxo->GetRequested_Give_Units();
    EXPECT_EQ(units->GetIdentifier() + "^" + units->GetText() + "^" + units->GetNameOfCodingSystem(), c.units) << c.dose;
  }
}

TEST_F(MedicationFrames, TheOrderWritten) {
  TfrMedication* frame = Typed("Panadol");
  ASSERT_TRUE(ClickBox(frame->cbReg24));
  frame->edAuthCode->Select(0);
  ASSERT_TRUE(test::Click(frame->edNotes->viewport()));
  ASSERT_TRUE(test::TypeText("Take with food"));
  frame->edStartdate->SetHL7Value("20270101");
  ASSERT_TRUE(ChooseAfterClick(frame->edRepeatPattern, "BD"));
  Ref<IQvMedications> orders;
  Ref<IebMedication> order = Saved(frame, orders);
  THL7ComboBase out;
  orders->WriteTo(out.GetHL7Decoder());
  // One segment of each kind: the product has a single active component, so a single RXC follows
  // the route.
  ASSERT_EQ(out.GetHL7Decoder().GetSegmentCount(), 4);  // ORC, RXO, RXR, RXC
  Ref<IRXO> rxo = order->GetRXO();
  EXPECT_EQ(rxo->GetRequested_Give_Code()->GetNameOfCodingSystem(), "MIMS");
  // The strength is that of the chosen pack, 500 and mg. The form's name serves twice, as the
  // dosage form and as the unit dispensed.
  EXPECT_EQ(rxo->GetRequested_Give_Strength(), "500");
  EXPECT_EQ(rxo->GetRequested_Give_Strength_Units()->GetIdentifier(), "mg");
  EXPECT_EQ(rxo->GetRequested_Dosage_Form()->GetText(), "Tablet");
  EXPECT_EQ(rxo->GetRequested_Dispense_Amount(), "20");
  EXPECT_EQ(rxo->GetRequested_Dispense_Units()->GetText(), "Tablet");
  EXPECT_EQ(rxo->GetNumber_of_Refills(), "5");
  EXPECT_EQ(rxo->GetAllow_Substitutions(), "N");
  // Regulation 24 and the authority code share one repeating field, in this order. The coding
  // system tells them apart: L for the first, AUSHIC for the second.
  ASSERT_EQ(rxo->GetProviders_Pharmacy_InstructionsCount(), 2);
  Ref<IHL7CE> reg24 = rxo->GetProviders_Pharmacy_Instructions(0);
  EXPECT_EQ(reg24->GetIdentifier() + "^" + reg24->GetText() + "^" + reg24->GetNameOfCodingSystem(),
            "REG24^Regulation 24^L");
  EXPECT_EQ(rxo->GetProviders_Pharmacy_Instructions(1)->GetNameOfCodingSystem(), "AUSHIC");
  EXPECT_EQ(rxo->GetProviders_Pharmacy_Instructions(1)->GetIdentifier(), "1234");
  EXPECT_EQ(rxo->GetProviders_Administration_Instructions(0)->GetText(), "Take with food");
  Ref<IHL7CE> route = order->GetRXR()->GetRoute();
  EXPECT_EQ(route->GetIdentifier() + "^" + route->GetText() + "^" + route->GetNameOfCodingSystem(), "PO^Oral^HL70162");
  EXPECT_EQ(order->GetRXC()->GetComponent_Code()->GetText(), "Paracetamol");
  EXPECT_EQ(order->GetRXC()->GetComponent_Amount(), "500");
  EXPECT_EQ(order->GetRXC()->GetComponent_Strength_Units()->GetIdentifier(), "mg");
  Ref<IORC> orc = order->GetRXO_ORC();
  EXPECT_EQ(orc->GetOrder_Control(), "RE");
  EXPECT_EQ(orc->GetQuantity()->GetStartDate(), "20270101");
  EXPECT_EQ(orc->GetQuantity()->GetInterval()->GetRepeatPattern(), "BD");
  // Kept for comparison with the second save; the frame must hold on to both values between saves.
  const std::string placer = orc->GetPlacer_Order_Number()->GetEntityIdentifier();
  const std::string time = orc->GetDate_Of_Transaction();
  EXPECT_EQ(placer.size(), 36u);
  EXPECT_FALSE(orc->GetPlacer_Order_Number()->GetNameSpaceID().empty());
  EXPECT_FALSE(time.empty());

  // Saving again reuses the number and the time; Allow Sub writes "G".
  ASSERT_TRUE(ClickBox(frame->cbAllowSubs));
  // More than a second passes, so a time taken afresh to the second would differ. Without the wait
  // an equal time could be mere chance.
  QTest::qWait(1100);
  Ref<IQvMedications> again;
  Ref<IebMedication> second = Saved(frame, again);
  EXPECT_EQ(second->GetRXO_ORC()->GetPlacer_Order_Number()->GetEntityIdentifier(), placer);
  EXPECT_EQ(second->GetRXO_ORC()->GetDate_Of_Transaction(), time);
  EXPECT_EQ(second->GetRXO()->GetAllow_Substitutions(), "G");
  // Another entry takes a number of its own.
  TfrMedication* other = Added();
  // This entry has no product, and saving the frame still writes an order with a number. Leaving
  // empty entries out is the work of the list's SaveTo.
  Ref<IQvMedications> third;
  EXPECT_NE(Saved(other, third)->GetRXO_ORC()->GetPlacer_Order_Number()->GetEntityIdentifier(), placer);
}

// Three entries: one with a chosen product, one with text that matched nothing, one untouched.
// Text without a chosen product counts as empty, so saving leaves the first entry alone, both on
// screen and in the orders.
TEST_F(MedicationFrames, EmptyEntriesGoBeforeSavingAndOneDrugHasNoInteractions) {
  Typed("Panadol");
  TfrMedication* typedOnly = Added();
  ASSERT_TRUE(test::Click(typedOnly->edMedication));
  ASSERT_TRUE(test::TypeText("something unknown"));
  Added();
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_TRUE(list->actInteractions->isEnabled());
  Ref<IQvMedications> orders = MakeRef<TebMedications>();
  list->SaveTo(orders);
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(orders->Count(), 1);
  // Read after the save, so that the count covers the check alone. One drug has nothing to
  // interact with, and the message must come without a request to the peer.
  const int sends = peer.Sends();
  ASSERT_TRUE(test::Click(list->RzToolButton3));
  EXPECT_EQ(peer.Sends(), sends) << "one drug was sent for a check";
  EXPECT_EQ(messages, (std::vector<std::string>{"No Drug Interactions reported from MIMS"}));
  EXPECT_EQ(list->memInteractions->toPlainText(), "No Drug Interactions reported from MIMS");
  EXPECT_TRUE(pages.empty());
}

// The drug database refusing the interaction query: the error box says so,
// nothing leaves the action for the event loop, and the summary stays.
TEST_F(MedicationFrames, ARefusedInteractionCheckGoesToTheErrorBox) {
  Typed("Panadol");
  Typed("Amoxil");
  // Amoxil's two forms dropped down; Esc closes them.
  ASSERT_TRUE(test::CloseWithEsc(list));
  // Set after both products are in, so their look-ups ran on the fixture's rules. The reply
  // acknowledges with AE, an application error, and the words after the ampersand in ERR are what
  // the error box has to contain.
  peer.SetRules({{"MIMS_Interactions",
                  "MSH|^~\\&|MIMS|SRV|||20261228||VQR^Q01|R2|P|2.3.1\rMSA|AE|1\rERR|^^^207&Interactions closed"}});
  std::vector<std::string> errors;
  // Hides the fixture's member of the same name, which TearDown still needs for the lookup
  // fetcher. The dialogs are global and the replacement refers to the local errors, so they are
  // put back right after the click, before an ASSERT can leave the test.
  const TUserDialogs saved = GetUserDialogs();
  TUserDialogs dialogs = saved;
  dialogs.showError = [&](const std::string& text) { errors.push_back(text); };
  SetUserDialogs(dialogs);
  // EXPECT, so that a failed click still goes on to restore the dialogs.
  EXPECT_TRUE(test::Click(list->RzToolButton3));
  SetUserDialogs(saved);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Interactions closed"), std::string::npos) << errors[0];
  EXPECT_EQ(list->memInteractions->toPlainText(), "Interactions:");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(pages.empty());
}

TEST_F(MedicationFrames, AddDeleteAndCollapseAll) {
  EXPECT_FALSE(list->actDelete->isEnabled()) << "no entry to delete";
  EXPECT_FALSE(list->actInteractions->isEnabled()) << "no entry to check";
  TfrMedication* first = Added();
  Added();
  // A click inside an entry selects its row. The second entry was added last, so index 0 shows
  // that the selection follows the user; Delete then acts on that row.
  ASSERT_TRUE(test::Click(first->edDose));
  EXPECT_EQ(list->ebControlGrid1->GetSelectedIndex(), 0);
  EXPECT_TRUE(list->actDelete->isEnabled());
  ASSERT_TRUE(test::Click(list->RzToolButton2));
  EXPECT_EQ(list->GetCount(), 1);
  ASSERT_TRUE(test::Click(list->imgExpandAll));
  EXPECT_TRUE(list->Panel(0)->Frame()->Expanded());
  ASSERT_TRUE(test::Click(list->imgCollapseAll));
  EXPECT_FALSE(list->Panel(0)->Frame()->Expanded());
  ASSERT_TRUE(test::Click(list->RzToolButton1));
  EXPECT_EQ(list->GetCount(), 2);
}

TEST_F(MedicationFrames, ASavedEntryReadsBackAsItWasAndSavesTheSame) {
  TfrMedication* frame = Typed("Panadol");
  // The dose now differs from the pack's 500 mg, so the form can load back correctly only if
  // strength and dose travel in separate fields. Amount and unit are stored apart too, which is
  // why it returns as "2.5ml" without the blank.
  ASSERT_TRUE(Retype(frame->edDose, "2.5 ml"));
  ASSERT_TRUE(Retype(frame->edpacksize->lineEdit(), "40"));
  ASSERT_TRUE(ClickBox(frame->cbReg24));
  ASSERT_TRUE(ClickBox(frame->cbAllowSubs));
  frame->edAuthCode->Select(0);
  ASSERT_TRUE(test::Click(frame->edNotes->viewport()));
  ASSERT_TRUE(test::TypeText("Take with food"));
  frame->edEnddate->SetHL7Value("20271231");
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  model.GetPRDItem(0);
  model.GetOBXItem(0);
  list->SaveTo(model.GetMedications());
  THL7ComboBase referral;
  // The orders are turned into message text and parsed again, so the loaded entry gets its values
  // from the text and not from objects shared with the first frame.
  model.BuildReferral(referral);
  Ref<IMESSAGE_REF> ref = CreateREFHandler(referral.GetMessageText())->GetREF();
  ASSERT_EQ(ref->GetDrugCount(), 1);

  TfrMedication* back = list->LoadOrder(ref)->Frame();
  EXPECT_EQ(back->edMedication->GetValue()->GetText(), "Panadol");
  EXPECT_EQ(back->edForm->currentText(), "500 mg : Tablet");
  EXPECT_EQ(back->edDose->text(), "2.5ml");
  EXPECT_EQ(back->edRoute->GetSelectedCode(), "PO");
  EXPECT_EQ(back->edNotes->toPlainText(), "Take with food");
  EXPECT_EQ(back->edpacksize->currentText(), "40");
  EXPECT_EQ(back->edRepeats->currentText(), "5");
  EXPECT_TRUE(back->cbReg24->isChecked());
  EXPECT_TRUE(back->cbAllowSubs->isChecked());
  EXPECT_EQ(back->edAuthCode->text(), "1234");
  EXPECT_EQ(back->edEnddate->GetHL7Value(), "20271231");

  // Saved again, the entry writes the same order but for its own number.
  Ref<IQvMedications> first, second;
  // Both frames are saved anew and compared as segment text. The ORC is left out because the
  // number in it belongs to the entry.
  Ref<IRXO> a = Saved(frame, first)->GetRXO(), b = Saved(back, second)->GetRXO();
  EXPECT_EQ(THL7ComboBase::SegmentToText("RXO", a), THL7ComboBase::SegmentToText("RXO", b));
  EXPECT_EQ(THL7ComboBase::SegmentToText("RXR", first->Items(0)->GetRXR()),
            THL7ComboBase::SegmentToText("RXR", second->Items(0)->GetRXR()));
}

}  // namespace
}  // namespace qv
