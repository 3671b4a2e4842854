// The HD editor frame, "Edit Identifier" and the server look-up, offscreen;
// the look-up's "HD_LOOKUP" queries are answered by the directory's MLLP
// test peer from hand-made rows.
#include "editing/ui/hd_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <regex>

#include "../../qt_test_application.h"
#include "directory_peer.h"
#include "editing/ui/hl7_combos.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_values.h"
#include "type_over.h"

namespace qv {
namespace {

// Tests the HD frame alone, the dialog that EditHD opens around it, and the look-up that fills it
// from the server or from a given list. The fixture replaces the table fetcher and the error
// dialogs for each test: messages are collected in shown_, and answer_ is what the user is taken
// to have clicked. A dialog's callback is queued with RunWhenModal before the call that opens it,
// since that call returns only when the dialog closes. Server replies come from a TDirectoryPeer,
// which has to exist before the search and keeps the requests for checking.
class TTable301 : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    // Any other table stays without rows.
    if (number != 301) return;
    table.AddRow("DNS", "An Internet dotted name", "HL70301");
    table.AddRow("GUID", "Same as UUID", "HL70301");
    table.AddRow("ISO", "An International Standards Organization Object Identifier", "HL70301");
  }
};

Ref<IHL7HD> HD(const std::string& n, const std::string& u, const std::string& t) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(n);
  hd->SetUniversalID(u);
  hd->SetUniversalIDType(t);
  return hd;
}

// Flattens the three parts for comparison. A blank part keeps its bar, so "|1.2.36|ISO" is an HD
// without a name space and "||" an empty one.
std::string Text(const Ref<IHL7HD>& hd) {
  return hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType();
}

class HDEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The former fetcher is kept so that TearDown can put it back for the tests that follow.
    oldFetcher_ = SetHL7LookupFetcher(MakeRef<TTable301>());
    // The lambda reads answer_ anew for each message, so a test can change the answer between two
    // clicks on OK.
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       shown_.push_back(h.Items());
                       return answer_;
                     },
                     nullptr});
  }
  void TearDown() override {
    SetHL7LookupFetcher(oldFetcher_);
    DataTypeDialogExecHook() = nullptr;
    // The lambda from SetUp holds the fixture's this pointer, so it must go before the fixture
    // does. Its replacement captures nothing and cancels.
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  }
  std::vector<std::vector<TRzError>> shown_;
  int32_t answer_ = mrCancel;
  Ref<IHL7LookupFetcher> oldFetcher_;
};

TEST_F(HDEditor, ChecksGiveTheWarningsAndErrorsOfEachCombination) {
  struct Case {
    const char *n, *u, *t;
    std::vector<std::pair<TRzErrorKind, std::string>> messages;
  };
  const auto W = TRzErrorKind::Warning, E = TRzErrorKind::Validation;
  const std::string usually = "Namespace ID is usually assigned a value";
  const std::string both = "Both Universal ID and ID Type must be defined or blank";
  // Each case lists its messages in the order expected, warning first. With name "", ID "1.2.36"
  // and no type, the blank name gives the warning and the ID without a type gives the error. With
  // all three blank the other error comes instead, and a text of spaces counts as blank.
  for (const Case& c : std::vector<Case>{
           {"", "", "", {{W, usually}, {E, "If Namespace is blank Universal ID and ID Type must be valued"}}},
           {"  ", " ", "", {{W, usually}, {E, "If Namespace is blank Universal ID and ID Type must be valued"}}},
           {"QV", "", "", {}},
           {"QV", "1.2.36", "", {{E, both}}},
           {"QV", "", "ISO", {{E, both}}},
           {"", "1.2.36", "ISO", {{W, usually}}},
           {"", "1.2.36", "", {{W, usually}, {E, both}}},
           {"QV", "1.2.36", "ISO", {}}}) {
    TFrHDEdit frame;
    frame.ReadFromHD(HD(c.n, c.u, c.t));
    TRzErrorHandler errors;
    frame.CheckValues(errors);
    std::vector<std::pair<TRzErrorKind, std::string>> got;
    // Keeps kind and text only, as pairs that compare directly with the case's list.
    for (const TRzError& e : errors.Items()) got.emplace_back(e.Kind, e.Message);
    EXPECT_EQ(got, c.messages) << c.n << "|" << c.u << "|" << c.t;
  }
}

TEST_F(HDEditor, ReadsAndWritesTheTypeByItsCodeAndTrims) {
  TFrHDEdit frame;
  frame.ReadFromHD(HD("QV", "1.2.36", "ISO"));
  // The combo shows the description, while the HD carries only the code "ISO"; WriteToHD has to
  // turn it back.
  EXPECT_EQ(frame.TypeCombo()->currentText().toStdString(),
            "An International Standards Organization Object Identifier");
  ASSERT_TRUE(test::TypeOver(frame.NameSpaceEdit(), "  QV2 "));
  Ref<IHL7HD> out = MakeRef<TDefaultHD>();
  frame.WriteToHD(out);
  EXPECT_EQ(Text(out), "QV2|1.2.36|ISO");
  // A null HD empties the frame. Writing into the HD that still holds QV2 then shows that blanks
  // overwrite old values.
  frame.ReadFromHD(nullptr);
  frame.WriteToHD(out);
  EXPECT_EQ(Text(out), "||");
  EXPECT_THROW(frame.WriteToHD(nullptr), std::exception);
}

TEST_F(HDEditor, NewGUIDGivesAHyphenatedGUIDOfTypeGUID) {
  TFrHDEdit frame;
  int changes = 0;
  frame.OnChange = [&] { ++changes; };
  ASSERT_TRUE(test::ShowWindow(&frame));
  // Queued before the context menu opens on the next line.
  test::ChooseInMenu("New &GUID");
  ASSERT_TRUE(test::OpenContextMenu(frame.UniversalEdit()));
  const std::string id = frame.UniversalEdit()->text().toStdString();
  // regex_match must cover the whole text, so a GUID in braces would not pass.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                                              "[0-9A-Fa-f]{12}")))
      << id;
  EXPECT_EQ(frame.TypeCombo()->GetHL7Code(), "GUID");
  // Asks only for at least one change, as the command sets both the ID and the type.
  EXPECT_GT(changes, 0);
  // The menu offers the three entries in order; the "My" ones can be hidden.
  QStringList menu;
  for (QAction* a : frame.UniversalEdit()->actions()) menu << a->text();
  EXPECT_EQ(menu, (QStringList{"New &GUID", "My Assigning &Authority", "My Assigning &Facility"}));
  frame.SetShowMyAssigningFacility(false);
  // The entry is hidden, not removed: Action still finds it by name.
  EXPECT_FALSE(frame.Action("actMyAssigningFacility")->isVisible());
  EXPECT_TRUE(frame.Action("actMyAssigningAuthority")->isVisible());
  frame.SetEnableControls(false);
  EXPECT_FALSE(frame.TypeCombo()->isEnabled());
}

TEST_F(HDEditor, AFailedCheckKeepsTheDialogOpenAndWarningsMayProceed) {
  Ref<IHL7HD> hd = HD("OLD", "", "");
  // An ASSERT in this callback leaves the callback only, not the test; the checks after EditHD run
  // all the same.
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TfrmHDEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(test::CheckWindow(d));
    EXPECT_EQ(form->Frame()->NameSpaceEdit()->text().toStdString(), "OLD");
    QPushButton* ok = test::FindByText<QPushButton>(d, "OK");
    ASSERT_TRUE(test::TypeOver(form->Frame()->UniversalEdit(), "1.2.36"));
    // The frame now has the name OLD and an ID but no type, which is an error, so no answer of the
    // user could let it through.
    ASSERT_TRUE(test::Click(ok));
    EXPECT_TRUE(d->isVisible()) << "an error refuses OK";
    EXPECT_EQ(shown_.size(), 1u);
    // Only a warning: the user's Proceed takes the HD, Cancel keeps the dialog.
    ASSERT_TRUE(test::TypeOver(form->Frame()->NameSpaceEdit(), ""));
    // With the type chosen and the name emptied, only the warning about the name space is left,
    // and now answer_ decides.
    ASSERT_TRUE(test::ChooseInCombo(form->Frame()->TypeCombo(),
                                    "An International Standards Organization Object Identifier"));
    answer_ = mrCancel;
    ASSERT_TRUE(test::Click(ok));
    EXPECT_TRUE(d->isVisible());
    answer_ = mrProceed;
    ASSERT_TRUE(test::Click(ok));
  });
  EXPECT_TRUE(EditHD(hd, true, true));
  // The HD passed in is changed itself: OLD is gone and the typed ID and the chosen type are
  // there.
  EXPECT_EQ(Text(hd), "|1.2.36|ISO");
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmHDEdit*>(d);
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::TypeOver(form->Frame()->NameSpaceEdit(), "LOST"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel")));
  });
  EXPECT_FALSE(EditHD(hd, false, false));
  // "LOST" was typed but cancelled, so the HD keeps what the first dialog gave it.
  EXPECT_EQ(Text(hd), "|1.2.36|ISO");
}

// The header shared by the replies. It has no "\r" at its end; whatever is added after it starts
// with its own.
const std::string kMSH = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M01|{ID}|P|2.3.1";

TEST_F(HDEditor, TheLookupAsksTheServerAndFillsTheFrame) {
  // The RDF names three columns, and each RDT carries one row in that order.
  TDirectoryPeer peer({{"HD_LOOKUP", kMSH + "\rMSA|AA|{ID}\rRDF|3|NamespaceID^ST^20~UniversalID^ST^60~Type^ST^10"
                                            "\rRDT|QVLAB|1.2.36.1.2001|ISO\rRDT|QVRAD|1.2.36.1.2002|ISO"}});
  TFrHDEdit frame;
  frame.SetShowLookupButton(true);
  ASSERT_TRUE(test::TypeOver(frame.NameSpaceEdit(), "QV"));
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmHDLookup*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(test::CheckWindow(d));
    // The look-up starts with what was typed as the name space.
    EXPECT_EQ(form->SearchEdit()->text().toStdString(), "QV");
    // There is no row to take before a search.
    EXPECT_FALSE(form->OKButton()->isEnabled());
    ASSERT_TRUE(test::ChooseInCombo(form->KindCombo(), "Universal ID"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Search")));
    EXPECT_EQ(form->Rows()->topLevelItemCount(), 2);
    EXPECT_EQ(form->Rows()->currentItem(), form->Rows()->topLevelItem(0));
    // The search has made the first row current, so choosing the second shows that the user's
    // choice counts.
    ASSERT_TRUE(test::ChooseInList(form->Rows(), "QVRAD"));
    ASSERT_TRUE(test::Click(form->OKButton()));
  });
  QToolButton* lookup = nullptr;
  // The button is a child of the line edit and is told from other buttons there by its default
  // action.
  for (auto* b : frame.NameSpaceEdit()->findChildren<QToolButton*>())
    if (b->defaultAction() == frame.Action("actLookupHD")) lookup = b;
  ASSERT_TRUE(test::Click(lookup));
  Ref<IHL7HD> out = MakeRef<TDefaultHD>();
  frame.WriteToHD(out);
  EXPECT_EQ(Text(out), "QVRAD|1.2.36.1.2002|ISO");
  // The query: MFQ^M01, 1000 rows, "HD_LOOKUP", the kind and the text.
  ASSERT_EQ(peer.Requests().size(), 1u);
  const std::string request = peer.Requests()[0];
  // Index 8 is MSH-9, the message type: in MSH the field separator itself counts as the first
  // field, so positions lie one lower than in other segments.
  EXPECT_EQ(SegmentFields(request, "MSH")[8], "MFQ^M01");
  const auto qrd = SegmentFields(request, "QRD");
  // Index 10 is read below, so at least eleven entries are needed.
  ASSERT_GT(qrd.size(), 10u);
  // Compares the number alone; whatever follows it in the field is left open.
  EXPECT_EQ(qrd[7].substr(0, 4), "1000");
  // The kind chosen as "Universal ID" goes out under its field name, followed by the search text.
  EXPECT_EQ(qrd[9], "fldUniversalID^QV");
  EXPECT_EQ(qrd[10], "HD_LOOKUP");
}

TEST_F(HDEditor, TheLookupShowsAServerErrorAndTypedLettersExtendTheSearch) {
  TDirectoryPeer peer({{"HD_LOOKUP", kMSH + "\rMSA|AA|{ID}\rERR|^^^207&Lookup refused"}});
  TfrmHDLookup form;
  ASSERT_TRUE(test::TypeOver(form.SearchEdit(), "Q"));
  QString error;
  // Queued before the click, because the error message comes up during it.
  test::AnswerMessage(&error);
  ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(&form, "Search")));
  EXPECT_TRUE(error.contains("Lookup refused")) << test::Utf8(error);
  EXPECT_EQ(form.Rows()->topLevelItemCount(), 0);
  EXPECT_FALSE(form.OKButton()->isEnabled());
  // Puts the focus into the empty list, so the next key arrives there and not in the search box.
  ASSERT_TRUE(test::Click(form.Rows()->viewport()));
  ASSERT_TRUE(test::TypeText("V"));
  // The letter arrives in lower case and goes after the "Q" already there; it does not replace it.
  EXPECT_EQ(form.SearchEdit()->text().toStdString(), "Qv");
  EXPECT_TRUE(test::HasFocus(form.SearchEdit())) << "the search goes on being typed";
  // Backspace in the list starts the search again.
  ASSERT_TRUE(test::Click(form.Rows()->viewport()));
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
  // The whole text goes, not just its last letter: "Qv" becomes empty.
  EXPECT_EQ(form.SearchEdit()->text().toStdString(), "");
}

// What the server sends is what the user sees and picks from: the columns
// of the RDF, one row per RDT, a date column as a date (empty when it reads
// as none), and each message of a batch in turn (a QAK starts the table
// again; a message without one adds its rows).
TEST_F(HDEditor, TheLookupShowsEachTabularReplyAsTheServerSentIt) {
  const std::string head = kMSH + "\rMSA|AA|{ID}";
  const std::string rdf = "\rRDF|3|NamespaceID^ST^20~UniversalID^ST^60~Type^ST^10";
  // In the case with four columns the State cells come out blank, and "not a date" reads as no
  // date. The HD picked there is "QVRAD||", the name alone, although the row ends in DNS.
  struct TCase {
    const char* what;
    std::string reply;
    std::vector<std::string> rows;  // the cells of each row, joined by "|"
    std::string picked;             // the HD taken by Down and OK
  } cases[] = {
      {"one message", head + "\rQAK|Q|OK" + rdf + "\rRDT|QVLAB|1.2.36.1|ISO\rRDT|QVRAD|1.2.36.2|ISO",
       {"QVLAB|1.2.36.1|ISO", "QVRAD|1.2.36.2|ISO"}, "QVRAD|1.2.36.2|ISO"},
      {"a date column and a status column",
       head + "\rQAK|Q|OK\rRDF|4|NamespaceID^ST^20~State^NM^3~Since^TS^8~Type^ST^4"
              "\rRDT|QVLAB|2|20260102|ISO\rRDT|QVRAD|x|not a date|DNS",
       {"QVLAB||" + FormatHL7TSWith("20260102", GetDateTimeFormat(), UserDateFormatSettings()) + "|ISO",
        "QVRAD|||DNS"},
       "QVRAD||"},
      {"a batch whose messages each have a QAK",
       head + "\rQAK|Q|OK" + rdf + "\rRDT|QVLAB|1.2.36.1|ISO\r" + head + "\rQAK|Q|OK" + rdf +
           "\rRDT|QVPHARM|1.2.36.3|ISO",
       {"QVPHARM|1.2.36.3|ISO"}, "QVPHARM|1.2.36.3|ISO"},
      {"a batch without QAKs",
       head + rdf + "\rRDT|QVLAB|1.2.36.1|ISO\r" + head + rdf + "\rRDT|QVPHARM|1.2.36.3|ISO",
       {"QVLAB|1.2.36.1|ISO", "QVPHARM|1.2.36.3|ISO"}, "QVPHARM|1.2.36.3|ISO"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new peer for each case; it gives the same reply to both searches below.
    TDirectoryPeer peer({{"HD_LOOKUP", c.reply}});
    THL7HDLookup lookup;
    std::vector<std::string> rows;
    test::RunWhenModal([&](QWidget* d) {
      auto* form = dynamic_cast<TfrmHDLookup*>(d);
      ASSERT_TRUE(form);
      // An earlier search's rows go with the next one.
      for (int round = 0; round < 2; ++round) {
        // Both rounds get the same rows. If the second added to the first, the case with one
        // message would show four rows instead of two.
        ASSERT_TRUE(test::TypeOver(form->SearchEdit(), "QV"));
        ASSERT_TRUE(test::PressKey(Qt::Key_Return));
      }
      QTreeWidget* view = form->Rows();
      for (int r = 0; r < view->topLevelItemCount(); ++r) {
        std::string row;
        for (int col = 0; col < view->columnCount(); ++col)
          row += (col ? "|" : "") + view->topLevelItem(r)->text(col).toStdString();
        // Collected here and compared after Execute, when the dialog is closed.
        rows.push_back(row);
      }
      EXPECT_TRUE(test::HasFocus(view)) << "the first row is ready to take";
      // With several rows, Down moves from the first to the second. With a single one, as after a
      // batch in which a second QAK started the table again, the first is taken as it stands.
      if (view->topLevelItemCount() > 1) {
        ASSERT_TRUE(test::PressKey(Qt::Key_Down));
      }
      ASSERT_TRUE(test::Click(form->OKButton()));
    });
    ASSERT_TRUE(lookup.Execute(""));
    EXPECT_EQ(rows, c.rows);
    Ref<IHL7HD> hd;
    lookup.GetHD(hd);
    EXPECT_EQ(Text(hd), c.picked);
  }
}

TEST_F(HDEditor, TheLookupOnAGivenListPicksOneOfIt) {
  // Two HDs parted by "~". No peer is set up, as the rows come from this list.
  Ref<IHL7HDList> list = MakeRef<THDDecoder>("A^1.2^ISO~B^1.3^DNS");
  THL7HDLookup lookup;
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmHDLookup*>(d);
    ASSERT_TRUE(form);
    // Asks whether the box would show within its form, which tells hidden from merely not on
    // screen.
    EXPECT_FALSE(form->SearchEdit()->isVisibleTo(form));
    EXPECT_EQ(form->Rows()->topLevelItemCount(), 2);
    ASSERT_TRUE(test::ChooseInList(form->Rows(), "B"));
    ASSERT_TRUE(test::Click(form->OKButton()));
  });
  ASSERT_TRUE(lookup.ExecuteOnList(list));
  Ref<IHL7HD> hd;
  lookup.GetHD(hd);
  EXPECT_EQ(Text(hd), "B|1.3|DNS");
  test::RunWhenModal([](QWidget* d) { EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel"))); });
  EXPECT_FALSE(lookup.ExecuteOnList(list));
  // hd still holds B from the pick before; after a cancelled look-up GetHD gives an empty HD, not
  // the last choice.
  lookup.GetHD(hd);
  EXPECT_EQ(Text(hd), "||");
}

}  // namespace
}  // namespace qv
