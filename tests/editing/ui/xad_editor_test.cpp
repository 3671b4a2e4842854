// The address editors, offscreen: the frame completing an address from the
// postcode service (answered from hand-made rows), the dialog's checks, and
// the list over a model field with moves and "Rationalise".
#include "editing/ui/xad_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFocusEvent>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <QPushButton>
#include <map>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/model_services.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_combos.h"
#include "framework/post_code.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "type_over.h"

namespace qv {
namespace {

// Table 190 with or without the "C" row.
class TAddressTypes : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  explicit TAddressTypes(bool withC) : withC_(withC) {}
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 190) return;
    if (withC_) table.AddRow("C", "Current Or Temporary", "HL70190");
    table.AddRow("H", "Home", "HL70190");
    table.AddRow("M", "Mailing", "HL70190");
  }

 private:
  bool withC_;
};

class XADEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFetcher_ = SetHL7LookupFetcher(MakeRef<TAddressTypes>(true));
    // Sydney 2000 NSW, Hobart 7000 TAS; "Richmond" lies in two states.
    SetRemoteProcedureCall([this](const TRemoteProcedureCall& c) -> TRemoteRows {
      std::map<std::string, std::string> p(c.Parameters.begin(), c.Parameters.end());
      calls.push_back(c.Procedure);
      if (c.Procedure == "GetPostCode") return p["City"] == "SYDNEY" ? TRemoteRows{{"2000"}} : TRemoteRows{};
      if (c.Procedure == "GetLocation") {
        if (p["Postal_Code"] == "2000") return {{"NSW", "SYDNEY\r\nHAYMARKET"}};
        if (p["Postal_Code"] == "7000") return {{"TAS", "HOBART"}};
        return {};
      }
      if (c.Procedure == "GetPostcodesforCity") {
        if (p["City"] == "SYDNEY") return {{"NSW", "2000"}};
        if (p["City"] == "RICHMOND") return {{"NSW\r\nVIC", "2753\r\n3121"}};
        return {};
      }
      if (c.Procedure == "GetMatchingCities") return {{"SYDENHAM\r\nSYDNEY"}};
      return {};
    });
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       shown.push_back(h.Items());
                       return answer;
                     },
                     nullptr});
  }
  void TearDown() override {
    SetRemoteProcedureCall({});
    SetHL7LookupFetcher(oldFetcher_);
    DataTypeDialogExecHook() = nullptr;
    SetAddressListCleaner({});
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  }
  // Types over the field and leaves it with Tab.
  static ::testing::AssertionResult TypeAndLeave(QWidget* field, const char* text) {
    if (auto r = test::TypeOver(field, text); !r) return r;
    return test::Tab();
  }
  static std::string Shown(TfrXADEdit& f) {
    return FromQString(f.StreetEdit()->text()) + "|" + FromQString(f.CityBox()->currentText()) + "|" +
           FromQString(f.StateBox()->currentText()) + "|" + FromQString(f.PostcodeBox()->currentText()) + "|" +
           f.AddressTypeBox()->GetHL7Code();
  }
  static std::vector<std::string> Messages(const std::vector<TRzError>& items) {
    std::vector<std::string> texts;
    for (const TRzError& e : items) texts.push_back(e.Message);
    return texts;
  }
  static Ref<IHL7XAD> Address(const char* street, const char* city) {
    Ref<IHL7XAD> a = MakeRef<TDefaultXAD>();
    a->SetStreetAddress(street);
    a->SetCity(city);
    a->SetState("QLD");
    a->SetPostCode("4000");
    a->SetAddressType("H");
    return a;
  }
  std::vector<std::string> calls;
  std::vector<std::vector<TRzError>> shown;
  int32_t answer = mrCancel;
  Ref<IHL7LookupFetcher> oldFetcher_;
};

TEST_F(XADEditors, LeavingAFieldCompletesTheAddress) {
  TfrXADEdit frame;
  frame.SetPostCodeService(MakeRef<TebPostCode>());
  // A city alone: its post code on leaving the city box, and the city's
  // single state and post code offered and chosen.
  ASSERT_TRUE(test::TypeOver(frame.StreetEdit(), "12 high st."));
  ASSERT_TRUE(TypeAndLeave(frame.CityBox(), "sydney"));
  EXPECT_EQ(Shown(frame), "12 High Street|SYDNEY|NSW|2000|C");
  EXPECT_EQ(frame.StateBox()->count(), 1);
  // A city of two states: both offered, neither chosen.
  TfrXADEdit richmond;
  richmond.SetPostCodeService(MakeRef<TebPostCode>());
  ASSERT_TRUE(TypeAndLeave(richmond.CityBox(), "Richmond"));
  EXPECT_EQ(richmond.StateBox()->count(), 2);
  EXPECT_EQ(richmond.PostcodeBox()->count(), 2);
  EXPECT_EQ(richmond.StateBox()->currentText(), "");
  // A post code alone: city and state on leaving the post code box.
  TfrXADEdit hobart;
  hobart.SetPostCodeService(MakeRef<TebPostCode>());
  ASSERT_TRUE(TypeAndLeave(hobart.PostcodeBox(), "7000"));
  EXPECT_EQ(Shown(hobart), "|HOBART|TAS|7000|C");
  // Dropping the city box down asks for the matching cities.
  ASSERT_TRUE(test::TypeOver(hobart.CityBox(), "syd"));
  if (QApplication::activePopupWidget()) {
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  }
  ASSERT_TRUE(test::PressKey(Qt::Key_Down, Qt::AltModifier));
  EXPECT_EQ(hobart.CityBox()->count(), 2);
  EXPECT_EQ(hobart.CityBox()->currentText(), "syd") << "the typed text stays";
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
}

// The city list opening, by the user's key or by typing, takes the focus
// for a moment: the half-typed city is not completed then.
TEST_F(XADEditors, TheCityListOpensOnTypedTextWithoutCompletingIt) {
  QWidget window;
  auto* frame = new TfrXADEdit(&window);
  frame->SetPostCodeService(MakeRef<TebPostCode>());
  window.resize(frame->sizeHint());
  ASSERT_TRUE(test::ShowWindow(&window));
  ASSERT_TRUE(test::TypeOver(frame->StreetEdit(), "1 high st"));
  ASSERT_TRUE(test::FocusByTab(frame->CityBox()));  // the street is left and tidied
  ASSERT_TRUE(test::TypeText("syd"));
  // Typing drops the matching cities down.
  QCompleter* completer = frame->CityBox()->completer();
  QAbstractItemView* typed = completer ? completer->popup() : nullptr;
  EXPECT_TRUE(typed && typed->isVisible());
  EXPECT_EQ(frame->CityBox()->count(), 2);
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  // So does the list's own key.
  ASSERT_TRUE(test::PressKey(Qt::Key_Down, Qt::AltModifier));
  EXPECT_TRUE(frame->CityBox()->view()->isVisible());
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_EQ(Shown(*frame), "1 High Street|syd|||C") << "nothing completed while the list was open";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetPostcodesforCity"), 0);
  // A focus lost to a list is no leaving, a focus lost to another field is.
  EXPECT_EQ(FromQString(frame->CityBox()->currentText()), "syd");
  ASSERT_TRUE(TypeAndLeave(frame->CityBox(), "sydney"));
  EXPECT_EQ(Shown(*frame), "1 High Street|SYDNEY|NSW|2000|C");
}

TEST_F(XADEditors, TheCountryIsWrittenFromItsBoxAndNotReadBack) {
  TfrXADEdit frame;
  Ref<IHL7XAD> abroad = Address("1 Rue Haute", "Paris");
  abroad->SetCountry("FRA");
  frame.ReadFromXAD(abroad);
  EXPECT_EQ(frame.CountryBox()->currentText(), "AUS");
  Ref<IHL7XAD> out = MakeRef<TDefaultXAD>();
  frame.WriteToXAD(out);
  EXPECT_EQ(out->GetCountry(), "AUS");
  EXPECT_EQ(out->GetStreetAddress() + "|" + out->GetCity() + "|" + out->GetAddressType(), "1 Rue Haute|Paris|H");
}

TEST_F(XADEditors, TheDialogRefusesABlankAddressAndWarnsOfMissingParts) {
  struct Case {
    const char *other, *street, *city, *postcode;
    bool withC;
    std::vector<std::string> messages;
  } cases[] = {
      {"Care of the ward clerk", "", "", "", true, {"The address is blank"}},
      {"", "1 Main Rd", "Nowhere", "", true, {"No State specified", "No Postcode Specified"}},
      {"", "", "", "7000", true, {"Should provide a street address"}},
      // The empty type becomes "C" before the checks, even where table 190
      // lacks the row: the type box keeps a code it has no row for.
      {"", "1 Main Rd", "", "7000", false, {}},
  };
  for (const Case& c : cases) {
    SetHL7LookupFetcher(MakeRef<TAddressTypes>(c.withC));
    shown.clear();
    Ref<IHL7XAD> xad = MakeRef<TDefaultXAD>();
    xad->SetOtherDesignation(c.other);
    xad->SetStreetAddress(c.street);
    xad->SetCity(c.city);
    xad->SetPostCode(c.postcode);
    bool stayedOpen = false;
    test::RunWhenModal([&](QWidget* d) {
      auto* form = dynamic_cast<TfrmXADEdit*>(d);
      ASSERT_TRUE(form);
      form->Frame()->SetPostCodeService(MakeRef<TebPostCode>());
      ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
      stayedOpen = d->isVisible();
      // A refused address is left by Cancel.
      if (stayedOpen) {
        ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel")));
      }
    });
    const bool accepted = TfrmXADEdit::EditXAD(xad);
    if (c.messages.empty()) {
      EXPECT_TRUE(accepted);
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(xad->GetAddressType(), "C");
      continue;
    }
    EXPECT_FALSE(accepted) << c.messages.front();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(shown.size(), 1u) << c.messages.front();
    EXPECT_EQ(Messages(shown[0]), c.messages);
    EXPECT_EQ(xad->GetStreetAddress(), c.street) << "a refused dialog writes nothing back";
  }
  // Warnings only: Proceed takes the fixed address.
  answer = mrProceed;
  Ref<IHL7XAD> xad = MakeRef<TDefaultXAD>();
  xad->SetPostCode("7000");
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmXADEdit*>(d);
    ASSERT_TRUE(form);
    form->Frame()->SetPostCodeService(MakeRef<TebPostCode>());
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  EXPECT_TRUE(TfrmXADEdit::EditXAD(xad));
  EXPECT_EQ(xad->GetCity() + "|" + xad->GetState() + "|" + xad->GetAddressType(), "HOBART|TAS|C");
}

TEST_F(XADEditors, TheListWritesEveryInsertMoveAndRationaliseToTheModel) {
  test::TFieldStoreModel model;
  TFraXADList list;
  test::Bind(list, model, "Patient_Address");
  Ref<TXADDecoder> stored = MakeRef<TXADDecoder>();
  stored->Add(Address("1 First St", "BRISBANE"));
  stored->Add(Address("2 Second St", "BRISBANE"));
  model.fields["Patient_Address"] = Ref<IHL7XADList>(stored);
  model.Load();
  ASSERT_EQ(list.Rows()->count(), 2);
  EXPECT_EQ(list.Rows()->item(0)->text().toStdString(), "1 First St BRISBANE QLD 4000 (Home)");
  const auto streets = [&] {
    std::string s;
    Ref<IHL7XADList> l = As<IHL7XADList>(model.fields["Patient_Address"]);
    for (int i = 0; i < l->Count(); ++i) s += l->Item(i)->GetStreetAddress() + ";";
    return s;
  };
  // Moves: only where a neighbour is, the moved row stays selected, and
  // the model holds the new order before its own save.
  auto* up = list.findChild<QPushButton*>("btnMoveUp");
  auto* down = list.findChild<QPushButton*>("btnMoveDown");
  ASSERT_TRUE(test::ShowWindow(&list));
  ASSERT_TRUE(test::Click(list.Rows()->viewport(), list.Rows()->visualItemRect(list.Rows()->item(0)).center()));
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(down->isEnabled());
  ASSERT_TRUE(test::Click(down));
  EXPECT_EQ(streets(), "2 Second St;1 First St;");
  EXPECT_EQ(list.Rows()->currentRow(), 1);
  EXPECT_FALSE(down->isEnabled());
  // Insert through the dialog, cancelled and then confirmed.
  auto* insert = list.findChild<QPushButton*>("btnInsert");
  answer = mrProceed;  // past the warnings of the parts left out
  test::RunWhenModal([](QWidget* d) { EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel"))); });
  ASSERT_TRUE(test::Click(insert));
  EXPECT_EQ(list.Rows()->count(), 2);
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmXADEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(test::CheckWindow(d));
    ASSERT_TRUE(test::TypeOver(form->Frame()->StreetEdit(), "3 Third St"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  ASSERT_TRUE(test::Click(insert));
  EXPECT_EQ(streets(), "2 Second St;1 First St;3 Third Street;");
  // Rationalise: the stand-in changes nothing; a cleaner's change is saved
  // and the selection stays inside the list.
  QAction* rationalise = list.findChild<QAction*>("actRationalise");
  ASSERT_TRUE(rationalise);
  const int writes = model.writes;
  test::ChooseInMenu("Rationalise");
  ASSERT_TRUE(test::OpenContextMenu(list.Rows()));
  EXPECT_EQ(model.writes, writes);
  SetAddressListCleaner([](const Ref<IHL7XADList>& l) {
    l->Delete(2);
    l->Delete(1);
    return true;
  });
  ASSERT_TRUE(test::Click(list.Rows()->viewport(), list.Rows()->visualItemRect(list.Rows()->item(2)).center()));
  EXPECT_EQ(list.Rows()->currentRow(), 2);
  test::ChooseInMenu("Rationalise");
  ASSERT_TRUE(test::OpenContextMenu(list.Rows()));
  EXPECT_EQ(streets(), "2 Second St;");
  EXPECT_EQ(list.Rows()->currentRow(), 0);
}

}  // namespace
}  // namespace qv
