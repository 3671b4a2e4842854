// "Search for a LOINC Code" and "Choose Tests to View" driven offscreen over
// the peer's LOINC table (VQQ^Q01 virtual-table queries): the reply viewer,
// Enter and Backspace, the first row selected after a search, the code in
// upper case with "LN", one load for the run, and the system filter taken
// literally.
#include "terminology/ui/loinc_forms.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "platform/ui/qt_text.h"
#include "editing/ui/tbr_viewer.h"
#include "terminology/ui/terminology_forms_fixture.h"

namespace qv {
namespace {

class LoincForms : public test::TerminologyForms {
 protected:
  void TearDown() override {
    TfrmLOINCSearch::ExecHook() = nullptr;
    TfrmLOINCID::ExecHook() = nullptr;
    TerminologyForms::TearDown();
  }
  // The virtual table and criteria of each request.
  std::vector<std::string> Queries() {
    std::vector<std::string> found;
    for (const Ref<IInterface>& s : Requests(3)) {
      Ref<IVTQ> vtq = As<IVTQ>(s);
      std::string q = vtq->GetVT_Query_Name()->GetIdentifier();
      for (int i = 0; i < vtq->GetSelection_CriteriaCount(); ++i) q += " " + vtq->GetSelection_Criteria(i)->GetValue();
      found.push_back(q);
    }
    return found;
  }
  static std::vector<std::string> Visible(TfrmLOINCID& f, int Column) {
    std::vector<std::string> rows;
    for (int r = 0; r < f.Grid()->rowCount(); ++r)
      if (!f.Grid()->isRowHidden(r)) rows.push_back(FromQString(f.Grid()->item(r, Column)->text()));
    return rows;
  }
};

TEST(TBRViewer, ColumnsFromTheRDFRowsFromTheRDTsAndErrorsRaise) {
  QTreeWidget view;
  TTBRViewer viewer(&view);
  const std::string head = "MSH|^~\\&|S|S|||20260101||VTR^Q01|1|P|2.3.1\rMSA|AA|1\r";
  EXPECT_EQ(viewer.ShowResponse(head + "QAK|Q|OK\rRDF|2|CODE^ST^5~NAME^ST^9\rRDT|a|A\rRDT|b|B|extra\r"), 2);
  ASSERT_EQ(view.columnCount(), 3);
  EXPECT_EQ(view.headerItem()->text(1), "NAME");
  EXPECT_EQ(view.topLevelItem(1)->text(0), "b");
  EXPECT_EQ(view.topLevelItem(1)->text(2), "extra");
  EXPECT_EQ(viewer.ShowResponse(head + "QAK|Q|NF\rRDF|1|CODE^ST^5\r"), 0);
  EXPECT_EQ(view.topLevelItemCount(), 0);
  // Not a reply at all: a clear error, no rows, no crash.
  const char garbage[] = "\x0b\x00garbage|||\r\rRDF\r";
  EXPECT_THROW(viewer.ShowResponse(std::string(garbage, sizeof garbage - 1)), std::exception);
  EXPECT_EQ(view.topLevelItemCount(), 0);
  struct {
    std::string reply, error;
  } cases[] = {{head + "ERR|^^^207&No such table\r", "Error: No such table"},
               {head + "QAK|Q|AE\r", "Error: AE"}};
  for (const auto& c : cases) {
    try {
      viewer.ShowResponse(c.reply);
      ADD_FAILURE() << c.reply;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST_F(LoincForms, SearchFindsRowsSelectsTheFirstAndEnterConfirmsIt) {
  std::vector<std::string> rows;
  bool searchByShown = true;
  TfrmLOINCSearch::ExecHook() = Driving<TfrmLOINCSearch>([&](TfrmLOINCSearch& f) {
    searchByShown = f.findChild<QComboBox*>("cbxSearchBy")->isVisible();
    EXPECT_FALSE(f.actSearch()->isEnabled());
    EXPECT_TRUE(test::CheckWindow(&f));
    EXPECT_TRUE(test::FocusByTab(f.edSearch()));
    EXPECT_TRUE(test::TypeText("glucose"));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    EXPECT_EQ(f.edSearch()->text(), "glucose");
    for (int i = 0; i < f.lvLOINC()->topLevelItemCount(); ++i)
      rows.push_back(FromQString(f.lvLOINC()->topLevelItem(i)->text(0)));
    EXPECT_EQ(f.lvLOINC()->headerItem()->text(1), "LONG_COMMON_NAME");
    EXPECT_TRUE(f.lvLOINC()->hasFocus());
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    return f.result();
  });
  std::string code, name, sixth = "old";
  ASSERT_TRUE(TfrmLOINCSearch::SearchLoincCode(code, name, sixth));
  EXPECT_FALSE(searchByShown);
  EXPECT_EQ(rows, (std::vector<std::string>{"2345-7", "2339-0"}));
  EXPECT_EQ(code, "2345-7");
  EXPECT_EQ(name, "Glucose [Mass/volume] in Serum or Plasma");
  EXPECT_EQ(sixth, "");
  EXPECT_EQ(Queries(), std::vector<std::string>{"LOINC_SEARCH glucose 500"});

  // Backspace elsewhere empties the search text; Cancel answers nothing.
  TfrmLOINCSearch::ExecHook() = Driving<TfrmLOINCSearch>([&](TfrmLOINCSearch& f) {
    EXPECT_TRUE(test::Click(f.edSearch()));
    EXPECT_TRUE(test::TypeText("glucose"));
    EXPECT_TRUE(test::Click(f.findChild<QToolButton*>()));  // Search
    EXPECT_TRUE(test::HasFocus(f.lvLOINC()));
    EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
    EXPECT_EQ(f.edSearch()->text(), "");
    EXPECT_TRUE(f.edSearch()->hasFocus());
    return int(QDialog::Rejected);
  });
  code = name = "old";
  EXPECT_FALSE(TfrmLOINCSearch::SearchLoincCode(code, name, sixth));
  EXPECT_EQ(code, "");
  EXPECT_EQ(name, "");
}

// A search that fails (the server refuses it, or nothing answers) leaves no
// row of the search before it to be taken by Enter or OK.
TEST_F(LoincForms, AFailedSearchLeavesNothingOfTheOneBefore) {
  // A server without the LOINC table answers with an error; a stopped one
  // answers nothing.
  TTerminologyPeer refusing("normal");
  auto stopped = std::make_unique<TTerminologyPeer>("bare");
  const int stoppedPort = stopped->Port();
  stopped.reset();
  struct {
    const char* name;
    int port;
    std::string error;
  } cases[] = {{"error reply", refusing.Port(), "No LOINC table loaded"},
               {"no answer", stoppedPort, "connection refused"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    int firstRows = 0, failedRows = -1;
    TfrmLOINCSearch::ExecHook() = Driving<TfrmLOINCSearch>([&](TfrmLOINCSearch& f) {
      EXPECT_TRUE(test::FocusByTab(f.edSearch()));
      EXPECT_TRUE(test::TypeText("glucose"));
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
      firstRows = f.lvLOINC()->topLevelItemCount();
      // Back to the search text, a new search, and the server fails it.
      EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
      SetHL7ComboTransport(MakeRef<TMLLPTransport>(c.port));
      EXPECT_TRUE(test::TypeText("potassium"));
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
      failedRows = f.lvLOINC()->topLevelItemCount();
      // Enter in the list takes nothing; OK closes with nothing chosen.
      EXPECT_TRUE(test::Click(f.lvLOINC()->viewport()));
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
      EXPECT_TRUE(f.isVisible());
      EXPECT_TRUE(test::Click(f.OKButton()));
      return f.result();
    });
    std::string code = "old", name = "old", sixth = "old";
    EXPECT_FALSE(TfrmLOINCSearch::SearchLoincCode(code, name, sixth));
    SetHL7ComboTransport(transport_);
    EXPECT_EQ(firstRows, 2);
    EXPECT_EQ(failedRows, 0);
    EXPECT_EQ(code, "");
    EXPECT_EQ(name, "");
    EXPECT_EQ(sixth, "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST_F(LoincForms, TestCodesLoadOnceAndComeBackUpperCaseAsLN) {
  std::vector<std::string> systems;
  TfrmLOINCID::ExecHook() = Driving<TfrmLOINCID>([&](TfrmLOINCID& f) {
    for (int i = 0; i < f.SystemComboBox()->count(); ++i) systems.push_back(FromQString(f.SystemComboBox()->itemText(i)));
    EXPECT_EQ(Visible(f, 0).front(), "11529-5");  // in code order
    EXPECT_TRUE(test::CheckWindow(&f));
    EXPECT_TRUE(test::HasFocus(f.Edit1()));
    EXPECT_TRUE(test::TypeText("POTAS"));
    EXPECT_EQ(f.Grid()->currentRow(), f.Grid()->rowCount() - 1);
    EXPECT_EQ(f.Edit1()->cursorPosition(), 5);
    // The filter is the text itself: "^Specimen" is no pattern.
    EXPECT_TRUE(test::ChooseInCombo(f.SystemComboBox(), "^Specimen"));
    EXPECT_EQ(Visible(f, 0), std::vector<std::string>{"11529-5"});
    // Part of a name, and a pattern's wild card (the list offers neither).
    f.FilterBySystem("PLAS");
    EXPECT_EQ(Visible(f, 0), (std::vector<std::string>{"2160-0", "2345-7", "x-77a"}));
    f.FilterBySystem("%");
    EXPECT_TRUE(Visible(f, 0).empty());
    EXPECT_TRUE(test::ChooseInCombo(f.SystemComboBox(), "Ser/Plas"));
    QTableWidgetItem* last = f.Grid()->item(f.Grid()->rowCount() - 1, 0);  // x-77a
    EXPECT_TRUE(test::Click(f.Grid()->viewport(), f.Grid()->visualItemRect(last).center()));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    return f.result();
  });
  bool chosen = false;
  Ref<IHL7CE> value;
  TfrmLOINCID::ChooseLoincTest(chosen, value);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(systems, (std::vector<std::string>{"", "^Specimen", "Bld", "Ser/Plas", "Urine"}));
  EXPECT_EQ(value->GetIdentifier(), "X-77A");
  EXPECT_EQ(value->GetText(), "Potassium [Moles/volume] in Serum or Plasma");
  EXPECT_EQ(value->GetNameOfCodingSystem(), "LN");
  EXPECT_EQ(Queries(), std::vector<std::string>{"LOINC_CODES"});

  // The second call asks nothing and starts where the first left off; an
  // empty system removes the filter.
  const int sent = Sends();
  TfrmLOINCID::ExecHook() = Driving<TfrmLOINCID>([&](TfrmLOINCID& f) {
    EXPECT_EQ(Visible(f, 0), (std::vector<std::string>{"2160-0", "2345-7", "x-77a"}));
    EXPECT_EQ(FromQString(f.Grid()->item(f.Grid()->currentRow(), 0)->text()), "x-77a");
    // The focus is in the grid, where the first call left it: Tab leaves
    // the grid for the system list.
    EXPECT_TRUE(test::HasFocus(f.Grid()));
    EXPECT_TRUE(test::ChooseInCombo(f.SystemComboBox(), ""));
    EXPECT_EQ(Visible(f, 0).size(), 7u);
    EXPECT_TRUE(test::Click(f.Edit1()));
    EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    return f.result();
  });
  Ref<IHL7CE> before = value;
  TfrmLOINCID::ChooseLoincTest(chosen, value);
  EXPECT_FALSE(chosen);
  EXPECT_NE(value.get(), before.get());
  EXPECT_EQ(value->GetIdentifier(), "");
  EXPECT_EQ(Sends(), sent);
}

}  // namespace
}  // namespace qv
