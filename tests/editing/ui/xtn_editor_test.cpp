// The telecommunication editors, offscreen: the frame's layout by use code,
// the "&Add" entries, the row labels and the list over a model field.
#include "editing/ui/xtn_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <iterator>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/model_services.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "type_over.h"

namespace qv {
namespace {

// Each code serves as its own description, so a test can pick "PRN" in a combo by the text it
// shows. The equipment types are split over two tables: 2021 has the Internet kinds and 2022 the
// telephone kinds.
class TTelecomTables : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    const auto rows = [&](std::initializer_list<const char*> codes) {
      for (const char* c : codes) table.AddRow(c, c, "HL7" + std::to_string(number));
    };
    if (number == 201) rows({"PRN", "ORN", "WPN", "VHN", "ASN", "EMR", "NET", "BPN"});
    if (number == 2021) rows({"Internet", "X.400"});
    if (number == 2022) rows({"PH", "FX", "MD", "CP", "BP"});
  }
};

// Restores the table source and clears the dialog hook after each test, since both are global.
class XTNEditors : public ::testing::Test {
 protected:
  void SetUp() override { oldFetcher_ = SetHL7LookupFetcher(MakeRef<TTelecomTables>()); }
  void TearDown() override {
    SetHL7LookupFetcher(oldFetcher_);
    DataTypeDialogExecHook() = nullptr;
  }
  Ref<IHL7LookupFetcher> oldFetcher_;
};

// The use code decides which of the two groups is in force. The test starts with an e-mail entry
// whose use code is hidden, then shows the code and switches to a telephone.
TEST_F(XTNEditors, TheUseCodeChoosesTheGroup) {
  Ref<IHL7XTN> mail = TDefaultXTN::CreateOfType(xtEMail);
  mail->SetEmailAddress("ann@example.org");
  mail->SetAnyText("after hours");
  TFrXTNEdit frame;
  frame.ReadFromXTN(mail);
  ASSERT_TRUE(test::ShowWindow(&frame));
  // Hidden use code: only the group in use.
  EXPECT_FALSE(frame.EmailGroup()->isHidden());
  EXPECT_TRUE(frame.TelephonyGroup()->isHidden());
  // What the hidden group still holds.
  frame.PhoneCommentEdit()->setText("other");
  // Both groups have a comment field but the entry has only one text, so writing must take the
  // comment of the group in use and not the "other" typed into the hidden one.
  Ref<IHL7XTN> out = MakeRef<TDefaultXTN>();
  frame.WriteToXTN(out);
  EXPECT_EQ(out->GetAnyText(), "after hours") << "the e-mail group's comment";
  EXPECT_EQ(out->GetEmailAddress(), "ann@example.org");
  EXPECT_EQ(out->GetTelecommunicationEquipmentType(), mail->GetTelecommunicationEquipmentType());
  // Shown use code: both groups, the one not in use disabled.
  frame.SetShowTelecommunicationUseCode(true);
  EXPECT_FALSE(frame.TelephonyGroup()->isHidden());
  EXPECT_FALSE(frame.TelephonyGroup()->isEnabled());
  EXPECT_TRUE(frame.EmailGroup()->isEnabled());
  test::Settle();
  ASSERT_TRUE(test::ChooseInCombo(frame.UseCodeCombo(), "PRN"));
  EXPECT_TRUE(frame.TelephonyGroup()->isEnabled());
  EXPECT_FALSE(frame.EmailGroup()->isEnabled());
  ASSERT_TRUE(test::TypeOver(frame.CountryCodeEdit(), "6123"));
  // Four digits were typed and the field keeps the first three.
  EXPECT_EQ(frame.GetCountryCode(), "612");
}

TEST_F(XTNEditors, TheAddMenuOffersTheAllowedKindsAndRowsAreLabelled) {
  TFraXTNList list;
  TXTNTypes kinds;
  kinds.set(xtHomePhone);
  kinds.set(xtEMail);
  list.SetAvailableXTNItems(kinds);
  QStringList shown;
  for (QAction* a : list.AddMenu()->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"&Home Phone...", "&E-mail..."}));
  Ref<IHL7XTN> odd = MakeRef<TDefaultXTN>();
  // "ZZZ" is not among the known use codes, so the entry falls under the "Unspecified" label
  // instead of being refused.
  odd->SetTelecommunicationUseCode("ZZZ");
  odd->SetPhoneNumber("5551234");
  list.AddXTN(odd);
  EXPECT_TRUE(list.Rows()->item(0)->text().startsWith("Unspecified : "));
  // xtNone is no kind of entry, so asking for its label throws rather than giving an empty text.
  EXPECT_THROW(TFraXTNList::KindLabel(xtNone), std::exception);
}

// Each row shows its kind's icon (as drawn from the frame's images).
TEST_F(XTNEditors, RowsShowTheIconOfTheirKind) {
  // The kind follows from use code and equipment type together: "PRN" is a home phone with "PH"
  // but a home fax with "FX". Icon 4 occurs in none of these cases; the size check further down
  // covers the number of images.
  const struct {
    const char* use;
    const char* equipment;
    TXTNType kind;
    int icon;
  } cases[] = {
      {"PRN", "PH", xtHomePhone, 0}, {"NET", "Internet", xtEMail, 1}, {"BPN", "BP", xtBeeper, 2},
      {"PRN", "FX", xtHomeFax, 3},   {"WPN", "PH", xtWorkPhone, 5},   {"ZZZ", "", xtOther, 6},
  };
  TFraXTNList list;
  for (const auto& c : cases) {
    Ref<IHL7XTN> xtn = MakeRef<TDefaultXTN>();
    xtn->SetTelecommunicationUseCode(c.use);
    xtn->SetTelecommunicationEquipmentType(c.equipment);
    xtn->SetPhoneNumber("5551234");
    ASSERT_EQ(GetXTNType(xtn), c.kind) << c.use << " " << c.equipment;
    list.AddXTN(xtn);
  }
  ASSERT_EQ(list.Rows()->count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < list.Rows()->count(); ++i) {
    SCOPED_TRACE(i);
    const QIcon shown = list.Rows()->item(i)->icon();
    ASSERT_FALSE(shown.isNull());
    // QIcon has no comparison operator, so both icons are drawn at 16 by 16 and the images
    // compared.
    EXPECT_EQ(shown.pixmap(16, 16).toImage(), TFraXTNList::KindImages().at(cases[i].icon).pixmap(16, 16).toImage());
  }
  EXPECT_EQ(TFraXTNList::KindImages().size(), 7);
  EXPECT_THROW(TFraXTNList::KindIcon(xtNone), std::exception);
}

TEST_F(XTNEditors, TheListFollowsItsFieldAndTheOtherPhoneFields) {
  test::TFieldStoreModel model;
  TFraXTNList list;
  test::Bind(list, model, "Phone_Number_Home");
  model.Load();
  EXPECT_EQ(list.Rows()->count(), 0);
  ASSERT_TRUE(test::ShowWindow(&list));
  // Prepared before the click on "btnAdd": it picks the menu entry and then fills in the dialog
  // which that entry opens.
  test::ChooseInMenu("&Home Phone...", [](QWidget* d) {
    auto* form = dynamic_cast<TFrmXTNEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(d->windowTitle().toStdString(), "Telephone Number");
    EXPECT_TRUE(form->Frame()->UseCodeCombo()->isHidden());
    EXPECT_TRUE(test::CheckWindow(d));
    ASSERT_TRUE(test::TypeOver(d->findChild<QLineEdit*>("edTelephoneNumber"), "95551234"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  ASSERT_TRUE(test::Click(list.Button("btnAdd")));
  ASSERT_EQ(list.Rows()->count(), 1);
  Ref<IHL7XTNList> stored = As<IHL7XTNList>(model.fields["Phone_Number_Home"]);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->Count(), 1) << "written before the model's own save";
  EXPECT_EQ(stored->Item(0)->GetPhoneNumber(), "95551234");
  // Another control writes the field: the list shows it at once.
  Ref<TXTNDecoder> other = MakeRef<TXTNDecoder>();
  Ref<IHL7XTN> work = TDefaultXTN::CreateOfType(xtWorkPhone);
  work->SetPhoneNumber("93334444");
  other->Add(work);
  // The same entry is added twice on purpose, which gives the cleaner below a duplicate to remove.
  other->Add(work);
  model.fields["Phone_Number_Home"] = Ref<IHL7XTNList>(other);
  // The signal's name differs from that of the bound field, yet the list must read its field
  // again.
  model.GetSignalServer()->Signal("Phone_Home", nullptr);
  EXPECT_EQ(list.Rows()->count(), 2);
  // "Rationalise": the cleaner's change reaches the model and the first row
  // is selected; without a cleaner nothing changes.
  QAction* rationalise = list.findChild<QAction*>("actRationalise");
  ASSERT_TRUE(rationalise);
  // Remembers the number of writes so far, so that the run without a cleaner can be shown to write
  // nothing at all.
  const int writes = model.writes;
  test::ChooseInMenu("Rationalise");
  ASSERT_TRUE(test::OpenContextMenu(list.Rows()));
  EXPECT_EQ(model.writes, writes);
  // Stands in for the real cleaner: it deletes the second entry and returns true to report a
  // change.
  SetPhoneListCleaner([](const Ref<IHL7XTNList>& l) {
    l->Delete(1);
    return true;
  });
  // Selects the row that the cleaner will delete, so the move to row 0 afterwards is a real change
  // of selection.
  ASSERT_TRUE(test::Click(list.Rows()->viewport(), list.Rows()->visualItemRect(list.Rows()->item(1)).center()));
  EXPECT_EQ(list.Rows()->currentRow(), 1);
  test::ChooseInMenu("Rationalise");
  ASSERT_TRUE(test::OpenContextMenu(list.Rows()));
  // The cleaner is global as well, and the fixture does not clear it.
  SetPhoneListCleaner({});
  EXPECT_EQ(As<IHL7XTNList>(model.fields["Phone_Number_Home"])->Count(), 1);
  EXPECT_EQ(list.Rows()->currentRow(), 0);
}

}  // namespace
}  // namespace qv
