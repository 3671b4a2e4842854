// "Search for a ICD 10 Code" driven offscreen over the peer's tabular list:
// words nest codes under their parents, row colours and OK follow whether
// a code may be chosen, the top levels of diagnoses and procedures, the
// placeholder, and what OK and Cancel hand back.
#include "terminology/ui/icd10_search_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "terminology/ui/terminology_forms_fixture.h"

namespace qv {
namespace {

class ICD10SearchForm : public test::TerminologyForms {
 protected:
  void TearDown() override {
    TfrmICD10Search::ExecHook() = nullptr;
    TerminologyForms::TearDown();
  }
  static void Drive(std::function<int(TfrmICD10Search&)> Drive) {
    TfrmICD10Search::ExecHook() = Driving<TfrmICD10Search>(std::move(Drive));
  }
  static std::vector<std::string> Rows(TfrmICD10Search& f, const QModelIndex& Parent = {}) {
    std::vector<std::string> rows;
    QAbstractItemModel* m = f.VST()->model();
    for (int i = 0; i < m->rowCount(Parent); ++i)
      rows.push_back(FromQString(m->index(i, 0, Parent).data().toString()));
    return rows;
  }
  static QColor Colour(TfrmICD10Search& f, const QModelIndex& Index) {
    return Index.data(Qt::ForegroundRole).value<QBrush>().color();
  }
  static QToolButton* Button(TfrmICD10Search& f, const char* Name) { return f.findChild<QToolButton*>(Name); }
  // Types into the search line and presses Enter, as the user searches.
  static void Search(TfrmICD10Search& f, const QString& Words) {
    EXPECT_TRUE(test::Click(f.edSearch()));
    EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(test::TypeText(Words));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
  }
};

// The search row reads from the left: Tab goes from the search line along
// its buttons (Back and Next wait for a history) and "Procedure" to the
// tree and the bar below.
TEST_F(ICD10SearchForm, TabWalksTheSearchRowBeforeTheTree) {
  std::vector<std::string> walk;
  Drive([&](TfrmICD10Search& f) {
    EXPECT_TRUE(test::CheckWindow(&f));
    EXPECT_TRUE(test::HasFocus(f.edSearch()));
    EXPECT_TRUE(test::TypeText("myocardial"));
    walk = TabWalk(6);
    return int(QDialog::Rejected);
  });
  std::string code, description;
  EXPECT_FALSE(TfrmICD10Search::SearchICD10Code(code, description));
  EXPECT_EQ(walk, (std::vector<std::string>{"SpeedButton1", "SpeedButton4", "cbProcedure", "VST", "btnCancel",
                                            "edSearch"}));
}

TEST_F(ICD10SearchForm, WordsFindCodesNestedUnderTheirParents) {
  int sentOnShow = -1;
  Drive([&](TfrmICD10Search& f) {
    sentOnShow = Sends();  // nothing is searched on show
    EXPECT_TRUE(test::TypeText("myocardial"));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    EXPECT_EQ(Rows(f), std::vector<std::string>{"Acute myocardial infarction (I21) "});
    QModelIndex i21 = f.VST()->model()->index(0, 0);
    // Not to be chosen: blue, selected or not, and OK stays disabled.
    EXPECT_EQ(Colour(f, i21), QColor(Qt::blue));
    EXPECT_FALSE(f.actOK()->isEnabled());
    EXPECT_FALSE(f.Buttons()->btnOKButton()->isEnabled());
    const int sent = Sends();
    EXPECT_TRUE(test::HasFocus(f.VST()));
    EXPECT_TRUE(test::PressKey(Qt::Key_Right));  // opens the code
    EXPECT_EQ(Rows(f, i21), (std::vector<std::string>{"Acute transmural myocardial infarction of anterior wall (I21.0) ",
                                                      "Acute myocardial infarction, unspecified (I21.9) "}));
    EXPECT_EQ(Sends(), sent);  // the children came with the search
    QModelIndex anterior = f.VST()->model()->index(0, 0, i21);
    QModelIndex unspecified = f.VST()->model()->index(1, 0, i21);
    EXPECT_EQ(Colour(f, anterior), QColor(Qt::red));  // highlighted
    EXPECT_EQ(Colour(f, unspecified), QColor(Qt::black));
    EXPECT_TRUE(test::PressKey(Qt::Key_Down));
    EXPECT_EQ(f.VST()->currentIndex(), anterior);
    EXPECT_EQ(Colour(f, anterior), QColor(Qt::yellow));
    EXPECT_TRUE(test::PressKey(Qt::Key_Down));
    EXPECT_EQ(Colour(f, unspecified), QColor(Qt::white));
    EXPECT_TRUE(f.actOK()->isEnabled());
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    return f.result();
  });
  std::string code = "old", description = "old";
  ASSERT_TRUE(TfrmICD10Search::SearchICD10Code(code, description));
  EXPECT_EQ(sentOnShow, 0);
  EXPECT_EQ(code, "I21.9");
  EXPECT_EQ(description, "Acute myocardial infarction, unspecified");
}

TEST_F(ICD10SearchForm, TheTopLevelsFollowProcedureAndThePlaceholderStaysOut) {
  Drive([&](TfrmICD10Search& f) {
    EXPECT_TRUE(test::Click(f.cbProcedure()));
    EXPECT_TRUE(test::Click(Button(f, "SpeedButton4")));  // Top level
    EXPECT_EQ(Rows(f), std::vector<std::string>{"Procedures on cardiovascular system (8) "});
    EXPECT_TRUE(test::Click(f.cbProcedure()));
    EXPECT_TRUE(test::Click(Button(f, "SpeedButton4")));
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"Diseases of the circulatory system (IX) ",
                                                 "Pregnancy, childbirth and the puerperium (XV) ",
                                                 "Certain conditions originating in the perinatal period (XVI) "}));
    EXPECT_EQ(f.History().Count(), 2);
    // Expanding a chapter asks for its children.
    QModelIndex perinatal = f.VST()->model()->index(2, 0);
    EXPECT_TRUE(test::ChooseInList(f.VST(), "Certain conditions originating in the perinatal period (XVI) "));
    EXPECT_TRUE(test::PressKey(Qt::Key_Right));
    EXPECT_EQ(Rows(f, perinatal),
              std::vector<std::string>{"Disorders of short gestation and low birth weight (P07) Ages: Under 1 Month"});

    EXPECT_TRUE(test::Click(f.edSearch()));
    EXPECT_TRUE(test::TypeText("coronary"));
    EXPECT_TRUE(test::Click(Button(f, "SpeedButton1")));  // no diagnosis says so
    EXPECT_EQ(Rows(f), std::vector<std::string>{"No matching items found!"});
    EXPECT_EQ(f.History().Count(), 2);
    EXPECT_FALSE(f.actOK()->isEnabled());
    EXPECT_TRUE(test::Click(f.cbProcedure()));
    EXPECT_TRUE(test::Click(Button(f, "SpeedButton1")));
    EXPECT_EQ(Rows(f).size(), 2u);
    EXPECT_TRUE(test::Click(Button(f, "SpeedButton2")));  // Back
    EXPECT_EQ(Rows(f).size(), 3u);

    EXPECT_TRUE(test::FocusByTab(f.VST()));
    EXPECT_TRUE(test::PressKey(Qt::Key_Backspace));
    EXPECT_EQ(f.edSearch()->text(), "");
    EXPECT_EQ(Rows(f).size(), 0u);
    return int(QDialog::Accepted);  // nothing selected
  });
  std::string code = "old", description = "old";
  EXPECT_FALSE(TfrmICD10Search::SearchICD10Code(code, description));
  EXPECT_EQ(code, "");
  EXPECT_EQ(description, "");
  Drive([&](TfrmICD10Search& f) {
    EXPECT_TRUE(test::Click(f.Buttons()->btnCancel()));
    return f.result();
  });
  EXPECT_FALSE(TfrmICD10Search::SearchICD10Code(code, description));
  EXPECT_EQ(code, "");
}

// A selected row keeps its own colour on the screen, not the style's
// highlight text colour.
TEST_F(ICD10SearchForm, ASelectedHighlightedRowIsPaintedYellow) {
  int yellow = -1;
  Drive([&](TfrmICD10Search& f) {
    Search(f, "myocardial");
    QModelIndex i21 = f.VST()->model()->index(0, 0);
    EXPECT_TRUE(test::PressKey(Qt::Key_Right));
    QModelIndex anterior = f.VST()->model()->index(0, 0, i21);
    EXPECT_TRUE(test::PressKey(Qt::Key_Down));
    const QImage shot = f.VST()->viewport()->grab(f.VST()->visualRect(anterior)).toImage();
    yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80;
      }
    return int(QDialog::Rejected);
  });
  std::string code, description;
  TfrmICD10Search::SearchICD10Code(code, description);
  EXPECT_GT(yellow, 0);
}

// Without a hook of its own, a failed question reaches the application's
// error dialog (a family error shown as information), not a box of its own.
TEST_F(ICD10SearchForm, AFailedSearchReachesTheApplicationsErrorDialog) {
  TerminologyErrorHook() = nullptr;
  TTerminologyPeer refusing("ae");
  Ref<IHL7ComboTransport> old = SetHL7ComboTransport(MakeRef<TMLLPTransport>(refusing.Port()));
  std::vector<std::string> boxes;
  Drive([&](TfrmICD10Search& f) {
    // The dialog waits for the user; note what it says and close it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes.push_back(FromQString(box->windowTitle() + ": " + box->text()));
        box->close();
      }
    });
    closer.start(20);
    Search(f, "myocardial");
    return int(QDialog::Rejected);
  });
  std::string code, description;
  TfrmICD10Search::SearchICD10Code(code, description);
  SetHL7ComboTransport(old);
  EXPECT_EQ(boxes, std::vector<std::string>{"Information: Unsupported question: ICD10_SEARCH"});
}

}  // namespace
}  // namespace qv
