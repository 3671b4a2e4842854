// The identifier editors, offscreen: the format checks of "Identifier", its
// HD-only mode, and the CX list over a model field of the test's own.
#include "editing/ui/cx_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/hl7_list_filter.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_edits.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

// The identifier type codes the type box offers.
class TTable203 : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 203) return;
    for (const char* code : {"HC", "MC", "MSN", "PN", "SN", "SR", "UPIN", "UR", "WC", "XR"})
      table.AddRow(code, code, "HL70203");
  }
};

class CXEditors : public ::testing::Test {
 protected:
  void SetUp() override { oldFetcher_ = SetHL7LookupFetcher(MakeRef<TTable203>()); }
  void TearDown() override {
    SetHL7LookupFetcher(oldFetcher_);
    DataTypeDialogExecHook() = nullptr;
  }
  Ref<IHL7LookupFetcher> oldFetcher_;
  // The dialog that opens next, answered as the user does: the identifier
  // typed over and OK clicked. A refusal's message box is read into
  // `shown`, and the dialog, left open by it, is cancelled.
  void Answer(const char* id, bool refused = false) {
    test::RunWhenModal([this, id, refused](QWidget* d) {
      auto* form = dynamic_cast<TfrmAddCX*>(d);
      ASSERT_TRUE(form);
      ASSERT_TRUE(test::TypeOver(form->IdentifierEdit(), id));
      QString text;
      if (refused) test::AnswerMessage(&text);
      ASSERT_TRUE(test::Click(Button(d, "OK")));
      if (!refused) return;
      shown.push_back(text.toStdString());
      EXPECT_TRUE(d->isVisible()) << "a refusal keeps the dialog open";
      ASSERT_TRUE(test::Click(Button(d, "Cancel")));
    });
  }
  static QPushButton* Button(QWidget* in, const char* text) { return test::FindByText<QPushButton>(in, text); }
  std::vector<std::string> shown;
};

TEST_F(CXEditors, EachKindChecksItsFormat) {
  const std::string quorvane =
      "Quorvane Identifier is Invalid\nRequired format is \"AANNNNnnnnA\" where NNNN should be the postcode and "
      "AANNNNnnnn is checksumed against the last character";
  struct Case {
    TCXType kind;
    const char* id;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {cxQuorvane, "QV30001234", quorvane},       // ten characters
      {cxQuorvane, "QV30001234Z", quorvane},      // a wrong check character
      {cxProviderNumber, "0423", "Identifier is Invalid"},
      {cxProviderNumber, "0423451X", ""},
      {cxMedicare, "   ", "Identifier is Invalid"},
      {cxMedicare, "anything", ""},
      {cxUnitRecord, "UR77", ""},
      {cxNone, "", "Identifier is invalid"},
  };
  for (const Case& c : cases) {
    shown.clear();
    Answer(c.id, !c.refusal.empty());
    Ref<IHL7CX> cx;
    EXPECT_EQ(TfrmAddCX::AddCX(c.kind, cx, false), c.refusal.empty()) << c.id;
    if (c.refusal.empty()) {
      EXPECT_TRUE(shown.empty()) << c.id;
      EXPECT_EQ(cx->GetIDNumber(), QString(c.id).toUpper().toStdString()) << "in upper case as typed";
    } else {
      EXPECT_EQ(shown, std::vector<std::string>{c.refusal}) << c.id;
    }
  }
}

TEST_F(CXEditors, HDOnlyAcceptsAnEmptyIdentifierAndKeepsTheDetails) {
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmAddCX*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->DetailsPanel()->isVisible());
    EXPECT_TRUE(form->DetailsButton()->isHidden()) << "the details cannot be hidden";
    form->ToggleDetails();
    EXPECT_TRUE(form->DetailsPanel()->isVisible());
    EXPECT_TRUE(test::CheckWindow(d));
    ASSERT_TRUE(test::Click(Button(d, "OK")));
  });
  Ref<IHL7CX> cx;
  EXPECT_TRUE(TfrmAddCX::AddCX(cxMedicare, cx, true));
  EXPECT_EQ(cx->GetIDNumber(), "");
}

// Out of HD-only mode the details start hidden; "Details" shows them and
// reads "Simple". Either way the dialog reads in order: "Details", drawn
// left of OK and Cancel, comes before them to Tab.
TEST_F(CXEditors, DetailsToggleAndComeBeforeOKAndCancel) {
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmAddCX*>(d);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->DetailsPanel()->isVisible());
    EXPECT_TRUE(test::CheckWindow(d)) << "without the details";
    ASSERT_TRUE(test::Click(Button(d, "Details")));
    EXPECT_TRUE(form->DetailsPanel()->isVisible());
    EXPECT_EQ(form->DetailsButton()->text().toStdString(), "Simple");
    EXPECT_TRUE(test::CheckWindow(d)) << "with the details";
    ASSERT_TRUE(test::FocusByTab(form->DetailsButton()));
    ASSERT_TRUE(test::Tab());
    EXPECT_TRUE(test::HasFocus(Button(d, "OK"))) << test::Describe(QApplication::focusWidget());
    ASSERT_TRUE(test::Tab());
    EXPECT_TRUE(test::HasFocus(Button(d, "Cancel"))) << test::Describe(QApplication::focusWidget());
    ASSERT_TRUE(test::Click(Button(d, "Simple")));
    EXPECT_FALSE(form->DetailsPanel()->isVisible());
    ASSERT_TRUE(test::Click(Button(d, "Cancel")));
  });
  Ref<IHL7CX> cx;
  EXPECT_FALSE(TfrmAddCX::AddCX(cxMedicare, cx, false));
}

// The list filter's question, as this library installs it: a new external
// identifier in the mode of the assigning authority and facility alone.
TEST_F(CXEditors, TheListFilterAsksForAnExternalAuthorityOnly) {
  bool hdOnly = false;
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TfrmAddCX*>(d);
    ASSERT_TRUE(form);
    hdOnly = form->DetailsButton()->isHidden() && !form->IdentifierEdit()->isVisible();
    ASSERT_TRUE(test::Click(Button(d, "OK")));
  });
  std::string text = "sPID|dtHL7ListFilter|Internal_ID_List|dtHL7CX:[*]|UserDefinedID";
  EXPECT_TRUE(MakeRef<THL7ListFilter>()->PromptFilter(text));
  EXPECT_TRUE(hdOnly);
  EXPECT_EQ(text, "sPID|dtHL7ListFilter|Internal_ID_List|dtHL7CX:^^^^XR|UserDefinedID") << "an external identifier";
}

TEST_F(CXEditors, TheAddMenuHasTheAllowedKindsInOrder) {
  TFraCXList list;
  EXPECT_TRUE(list.AddMenu()->actions().isEmpty()) << "built only when the kinds are assigned";
  TCXTypes kinds;
  for (TCXType k : {cxPKIFacilityKey, cxQuorvane, cxExternal, cxProviderNumber, cxPKIKeyName}) kinds.set(k);
  list.SetAvailableCXTypes(kinds);
  QStringList entries;
  for (QAction* a : list.AddMenu()->actions()) entries << a->text();
  QStringList expected;
  for (TCXType k : {cxQuorvane, cxProviderNumber, cxExternal, cxPKIKeyName, cxPKIFacilityKey})
    expected << QString::fromStdString(CXTypeToText(k));
  EXPECT_EQ(entries, expected);
}

// Each row shows the icon of its identifier's kind.
TEST_F(CXEditors, RowsShowTheIconOfTheirKind) {
  const struct {
    TCXType kind;
    int icon;
  } cases[] = {{cxHomeQvPatientID, 0}, {cxDVA, 1},         {cxMedicare, 2}, {cxProviderNumber, 3},
               {cxUnitRecord, 4},      {cxHCCard, 6},      {cxPKIFacilityKey, 7}, {cxPKIKeyName, 8}};
  TFraCXList list;
  std::string text;
  for (const auto& c : cases) {
    Ref<IHL7CX> cx = MakeRef<TSpecificCX>(c.kind);
    cx->SetIDNumber(c.kind == cxMedicare ? "2123456701" : "1");
    ASSERT_EQ(GetCXType(cx), c.kind);
    text += (text.empty() ? "" : "~") + CXToText(cx);
  }
  Ref<TCXDecoder> rows = MakeRef<TCXDecoder>();
  rows->SetText(text);
  test::TFieldStoreModel model;
  model.fields["Patient_Identifier_List"] = Ref<IHL7CXList>(rows);
  test::Bind(list, model, "Patient_Identifier_List");
  model.Load();
  ASSERT_EQ(list.Rows()->count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < list.Rows()->count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Rows()->item(i)->icon().pixmap(16, 16).toImage(),
              TFraCXList::KindImages().at(cases[i].icon).pixmap(16, 16).toImage());
  }
  EXPECT_EQ(TFraCXList::KindImages().size(), 9);
}

// Dark pixels of an image within columns [from, to).
int Ink(const QImage& image, int from, int to) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++ink;
  return ink;
}

// The identifier is drawn in bold after the icon, the description in
// normal weight from its own column (or past a long identifier).
TEST_F(CXEditors, RowsDrawTheIdentifierInBold) {
  const struct {
    const char* id;
  } cases[] = {{"UR77"}, {"UR7777777777777777777777"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Ref<TCXDecoder> rows = MakeRef<TCXDecoder>();
    Ref<IHL7CX> cx = MakeRef<TSpecificCX>(cxUnitRecord);
    cx->SetIDNumber(c.id);
    rows->SetText(CXToText(cx));
    test::TFieldStoreModel model;
    model.fields["Patient_Identifier_List"] = Ref<IHL7CXList>(rows);
    TFraCXList list;
    test::Bind(list, model, "Patient_Identifier_List");
    model.Load();
    list.resize(700, 120);
    list.show();
    ASSERT_EQ(list.Rows()->count(), 1);
    const QRect row = list.Rows()->visualItemRect(list.Rows()->item(0));
    const QImage shown = list.Rows()->viewport()->grab(row).toImage();

    // The identifier's own ink, written plain and bold at the same place.
    const auto written = [&](bool bold) {
      QImage image(shown.size(), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QFont font = list.Rows()->font();
      font.setBold(bold);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(18, 0, image.width() - 18, image.height()), Qt::AlignLeft | Qt::AlignVCenter, c.id);
      return image;
    };
    QFont bold = list.Rows()->font();
    bold.setBold(true);
    const int idWidth = QFontMetrics(bold).horizontalAdvance(c.id);
    const int plain = Ink(written(false), 18, 18 + idWidth), heavy = Ink(written(true), 18, 18 + idWidth);
    ASSERT_GT(heavy, plain);
    EXPECT_GT(Ink(shown, 18, 18 + idWidth), (plain + heavy) / 2) << "the identifier is bold";

    const int column = 16 + (idWidth >= 99 ? idWidth + 20 : 100);
    EXPECT_EQ(Ink(shown, 18 + idWidth + 1, column), 0) << "nothing between identifier and description";
    EXPECT_GT(Ink(shown, column, shown.width()), 0) << "the description starts at its column";
  }
}

TEST_F(CXEditors, TheListKeepsTheModelUpToDate) {
  test::TFieldStoreModel model;
  Ref<TCXDecoder> empty = MakeRef<TCXDecoder>();
  empty->SetText("~~");
  model.fields["Patient_Identifier_List"] = Ref<IHL7CXList>(empty);
  TFraCXList list;
  TCXTypes kinds;
  kinds.set(cxMedicare).set(cxUnitRecord);
  list.SetAvailableCXTypes(kinds);
  test::Bind(list, model, "Patient_Identifier_List");
  model.Load();
  EXPECT_EQ(list.List()->Count(), 0) << "empty repetitions load as an empty list";
  EXPECT_EQ(list.Rows()->count(), 0);
  model.Save();
  EXPECT_EQ(As<IHL7CXList>(model.fields["Patient_Identifier_List"])->Count(), 0);
  ASSERT_TRUE(test::ShowWindow(&list));
  EXPECT_TRUE(test::CheckWindow(&list));
  const auto add = [&](TCXType kind, std::function<void(QWidget*)> answer) {
    test::ChooseInMenu(QString::fromStdString(CXTypeToText(kind)), std::move(answer));
    EXPECT_TRUE(test::Click(list.Button("btnAdd")));
  };
  const auto select = [&](int row) {
    EXPECT_TRUE(test::Click(list.Rows()->viewport(), list.Rows()->visualItemRect(list.Rows()->item(row)).center()));
  };

  // A cancelled add changes neither list nor model.
  const int writes = model.writes;
  add(cxMedicare, [](QWidget* d) { ASSERT_TRUE(test::Click(Button(d, "Cancel"))); });
  EXPECT_EQ(list.List()->Count(), 0);
  EXPECT_EQ(model.writes, writes);

  const auto typed = [](const char* id) {
    return [id](QWidget* d) {
      auto* form = dynamic_cast<TfrmAddCX*>(d);
      ASSERT_TRUE(form);
      ASSERT_TRUE(test::TypeOver(form->IdentifierEdit(), id));
      ASSERT_TRUE(test::Click(Button(d, "OK")));
    };
  };
  add(cxMedicare, typed("2123456701"));
  add(cxUnitRecord, typed("UR77"));
  ASSERT_EQ(list.Rows()->count(), 2);
  Ref<IHL7CXList> stored = As<IHL7CXList>(model.fields["Patient_Identifier_List"]);
  ASSERT_EQ(stored->Count(), 2) << "written before the model's own save";
  EXPECT_EQ(stored->Item(1)->GetIDNumber(), "UR77");
  EXPECT_EQ(GetCXType(stored->Item(0)), cxMedicare);

  // An edit reaches the model only with the next save.
  select(1);
  EXPECT_EQ(list.SelectedCXType(), cxUnitRecord);
  Answer("UR78");
  ASSERT_TRUE(test::Click(list.Button("btnEdit")));
  EXPECT_EQ(list.List()->Item(1)->GetIDNumber(), "UR78");
  EXPECT_EQ(As<IHL7CXList>(model.fields["Patient_Identifier_List"])->Item(1)->GetIDNumber(), "UR77");

  ASSERT_TRUE(test::Click(list.Button("btnDelete")));
  EXPECT_EQ(As<IHL7CXList>(model.fields["Patient_Identifier_List"])->Count(), 1);
  EXPECT_EQ(list.Rows()->currentRow(), 0);
  ASSERT_TRUE(test::Click(list.Button("btnDelete")));
  EXPECT_EQ(list.Rows()->count(), 0);
  EXPECT_EQ(list.Rows()->currentRow(), -1) << "nothing is left to select";
  EXPECT_FALSE(list.Button("btnDelete")->isEnabled());
  EXPECT_EQ(As<IHL7CXList>(model.fields["Patient_Identifier_List"])->Count(), 0);
}

// Without cached look-up tables and a server to ask, the type-code and
// universal-ID-type boxes have no rows: OK keeps the kind's preset code and
// the code an identifier already has, so the identifier still counts as its
// kind. Typed and confirmed as the user does it.
TEST(CXEditorsWithoutTables, OKKeepsTheTypeCodesTheBoxesCannotList) {
  Ref<IHL7LookupFetcher> old = SetHL7LookupFetcher(nullptr);
  // The dialog as the user meets it: the identifier typed over, OK clicked.
  auto answer = [](const QString& typed) {
    test::RunWhenModal([typed](QWidget* dialog) {
      auto* form = dynamic_cast<TfrmAddCX*>(dialog);
      ASSERT_TRUE(form);
      ASSERT_TRUE(test::FocusByTab(form->IdentifierEdit()));
      EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
      EXPECT_TRUE(test::TypeText(typed));
      EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form, "OK")));
    });
  };
  struct Case {
    TCXType kind;
    const char* typed;
    const char* code;
  } added[] = {{cxMedicare, "2123456701", "MC"}, {cxUnitRecord, "UR77", "UR"}, {cxHomeQvPatientID, "S1", "SR"},
               {cxDVA, "N123", "MSN"}};
  for (const Case& c : added) {
    SCOPED_TRACE(c.typed);
    answer(c.typed);
    Ref<IHL7CX> cx;
    ASSERT_TRUE(TfrmAddCX::AddCX(c.kind, cx, false));
    EXPECT_EQ(cx->GetIDNumber(), c.typed);
    EXPECT_EQ(cx->GetIdentifierTypeCode(), c.code);
    EXPECT_EQ(GetCXType(cx), c.kind);
  }
  // An edited identifier keeps its own codes, the authority's "GUID" type too.
  Ref<IHL7CX> home = MakeRef<TSpecificCX>(cxHomeQvPatientID);
  home->SetIDNumber("S123");
  home->SetIdentifierTypeCode("SR");
  home->GetAssigningAuthority()->SetNameSpaceID("QV");
  home->GetAssigningAuthority()->SetUniversalID("{0F3A2B6C-1D4E-4F50-8A9B-C0D1E2F3A4B5}");
  home->GetAssigningAuthority()->SetUniversalIDType("GUID");
  answer("S124");
  ASSERT_TRUE(TfrmAddCX::EditCX(cxHomeQvPatientID, home));
  EXPECT_EQ(home->GetIDNumber(), "S124");
  EXPECT_EQ(home->GetIdentifierTypeCode(), "SR");
  EXPECT_EQ(home->GetAssigningAuthority()->GetUniversalIDType(), "GUID");
  EXPECT_EQ(home->GetAssigningAuthority()->GetNameSpaceID(), "QV");
  SetHL7LookupFetcher(old);
}

}  // namespace
}  // namespace qv
