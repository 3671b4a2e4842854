// "Select Items to Order" driven as a user would in a shown window: the
// patient typed, tests chosen, the details' dialogs answered, OK pressed;
// the order-number check goes to an MLLP peer on 127.0.0.1 as the
// "DEFAULT" server. What is checked is the ORM^O01 text the form builds.
#include "clinical/ui/enter_lab_order.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeView>
#include <QToolButton>
#include <fstream>

#include "clinical/ui/hl7_request_selector.h"
#include "clinical/ui/request_lists_test_support.h"
#include "directory/directory_peer.h"
#include "directory/ui/pid_edit.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "framework/ui/eb_buttons.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "clinical/ui/dismiss_test_support.h"
#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"
#include "terminology/ui/selection_box.h"
#include "user_actions.h"

namespace qv {
namespace {

// A table with two heading lines and three tests. The words "full", "urea" and "other" each match
// one description, which Pick depends on: it fails unless a search leaves exactly one row. "NOS"
// is the code that makes the form ask for a description, so choosing it needs AnswerSpecify first.
const std::string kTable = std::string(kAusPathCodesLine) + "\r\n" + kAusPathTitlesLine + "\r\n" +
                           R"("FBE","FBE","Full blood count","Blood","","","","","","","","")" + "\r\n" +
                           R"("UEC","UEC","Urea electrolytes","Blood","","","","","","","","")" + "\r\n" +
                           R"("NOS","NOS","Other test","","","","","","","","","")" + "\r\n";

// The start of an accepted reply: MSA carries AA and RDF announces one column. The row is left
// off, so whoever uses this must append "RDT|" with the answer and a closing carriage return. {ID}
// stands both in MSH-10 and in MSA-2, the two places that tie a reply to its request.
const std::string kReplyHead = "MSH|^~\\&|SRV|SITE|||20261228||SPR|{ID}|P|2.3.1\rMSA|AA|{ID}\rQAK|Q|OK\rRDF|1\r";

// Code tables for the form's combo boxes, so that the tests don't depend on what a server or an
// installed table holds. Three tables have rows; a request for another number leaves the table as
// it was passed in.
class TTables : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  // The order of the rows matters: "BLDV" comes first in table 70 and the tests expect it as the
  // preselected specimen. The boxes show code and description joined, so a row of "MED" and
  // "Medicare" is chosen in the tests as "MED - Medicare".
  void FetchTable(int number, THL7TableRows& table) override {
    switch (number) {
      case 70:
        table.AddRow("BLDV", "Blood venous", "HL70070");
        table.AddRow("UR", "Urine", "HL70070");
        break;
      case 163:
        table.AddRow("LA", "Left arm", "HL70163");
        table.AddRow("RA", "Right arm", "HL70163");
        break;
      case 64:
        table.AddRow("MED", "Medicare", "HL70064");
        break;
      default:
        break;
    }
  }
};

// Order numbers from a block of its own and a facility the test knows.
class TOrderRegistrar : public THL7LocalRegistrar {
 public:
  // These three values come back as the last components of the order numbers, for instance
  // "AB-42^LAB^1.2.3^ISO", and the number check must send "1.2.3" as well.
  TOrderRegistrar() { SetOwnFacility("LAB", "1.2.3", "ISO"); }
  // The first call gives "AB-42", the next "AB-43". Because taken counts the calls, a test can
  // also prove that a refused order used up no number.
  std::string NextOrderNumber() override { return "AB-" + std::to_string(42 + taken++); }
  int taken = 0;
};

// One segment's fields; its components by position with Part.
struct TSegment {
  // Element 0 is the segment's name, so an index into fields is the HL7 field number: fields[5] of
  // a PID is PID-5.
  std::vector<std::string> fields;
  // A sender may leave off trailing empty fields, so a number past the end reads as empty text
  // instead of failing.
  std::string Field(size_t n) const { return n < fields.size() ? fields[n] : std::string(); }
  // Components count from 1, as in HL7: for a field "AB-42-1^LAB^1.2.3^ISO", part 2 is "LAB". A
  // component past the end gives empty text, and so does 0, since c - 1 then wraps to a huge
  // index.
  std::string Part(size_t n, size_t c) const {
    const std::vector<std::string> parts = SplitText(Field(n), '^');
    return c - 1 < parts.size() ? parts[c - 1] : std::string();
  }
  // The result starts with one empty string, so even an empty text gives one element and callers
  // may read element 0 unchecked. Empty pieces are kept: "a||b" gives "a", "" and "b", which holds
  // the later fields at their numbers. Escape sequences are not undone, so tests compare them as
  // written.
  static std::vector<std::string> SplitText(const std::string& text, char at) {
    std::vector<std::string> out(1);
    for (char ch : text) {
      if (ch == at)
        out.emplace_back();
      else
        out.back() += ch;
    }
    return out;
  }
};

// Cuts a message at its carriage returns; the empty piece after the last one is skipped. For MSH
// the separator is put in as field 1, so "MSH|^~\&|..." has "|" at 1 and "^~\&" at 2, and the
// message type is found at 9 as in the standard.
std::vector<TSegment> SegmentsOf(const std::string& text) {
  std::vector<TSegment> out;
  for (const std::string& line : TSegment::SplitText(text, '\r')) {
    if (line.empty()) continue;
    TSegment s{TSegment::SplitText(line, '|')};
    // MSH-1 is the separator itself: keep HL7 numbering.
    if (s.fields[0] == "MSH") s.fields.insert(s.fields.begin() + 1, "|");
    out.push_back(s);
  }
  return out;
}

// Keeps the order of the segments, so comparing the whole list catches a missing, an extra and a
// misplaced segment at once. Tests that go on to index the segments rely on that check or on a
// check of the count.
std::vector<std::string> NamesOf(const std::vector<TSegment>& segments) {
  std::vector<std::string> names;
  for (const TSegment& s : segments) names.push_back(s.fields[0]);
  return names;
}

// The yes/no answers and measurements of an order travel as repetitions of OBR-39, with the text
// in the second component. A repetition "^Fasting:True" yields "Fasting:True". One without a
// second component is dropped, so an empty OBR-39 gives an empty list.
std::vector<std::string> Entries(const TSegment& obr) {
  std::vector<std::string> out;
  for (const std::string& rep : TSegment::SplitText(obr.Field(39), '~')) {
    const std::vector<std::string> parts = TSegment::SplitText(rep, '^');
    if (parts.size() > 1) out.push_back(parts[1]);
  }
  return out;
}

// Compares whole entries, so "Weight:70" is not found by asking for "Weight:7". Tests that want to
// rule out an entry whatever its value search inside the strings instead.
bool Has(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Builds a request without going through the lists, for the test that fills a form without showing
// it. The coding system is the one the laboratory's rows carry into OBR-4.
Ref<IRequestItem> NewTest(const std::string& code, const std::string& description) {
  auto item = MakeRef<TRequestItem>();
  item->SetCode(code);
  item->SetDescription(description);
  item->SetCodingSystem("AUSPATH");
  return item;
}

using test::ButtonOf;
using test::ChooseAfterClick;
using test::ClickBox;
using test::Retype;

// A details dialog the hook answers, shown as its exec would show it.
::testing::AssertionResult Shown(QDialog& dialog) { return test::ShowWindow(&dialog); }

// OK of a details dialog, clicked; a dialog that stays open is closed after.
void ClickOK(QDialog& dialog) {
  // The button bar is looked up by its object name, so one helper serves the different details
  // dialogs.
  auto* bar = dialog.findChild<TebButtons*>("ebButtons1");
  // A fatal failure leaves this helper only; the caller runs on and reads the dialog's result,
  // which is then not the one of a pressed OK.
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(test::Click(bar->btnOKButton()));
}

// Typing over what a control holds (a spin box, an edit): a click, Ctrl+A,
// the text.
::testing::AssertionResult TypeOver(QWidget* control, const QString& text) {
  // Each step returns its own failure, so the message names the click, the key or the typing that
  // went wrong. Ctrl+A selects the old content and the typed text replaces it; without it the new
  // text would be mixed into the old.
  if (auto r = test::ClickInView(control); !r) return r;
  if (auto r = test::PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  return test::TypeText(text);
}

// A click on a row of a list or of the selector's tree.
::testing::AssertionResult ClickRow(QAbstractItemView* view, const QModelIndex& row) {
  // visualRect is in the viewport's coordinates, so the click has to go to the viewport; aimed at
  // the view itself it would be off by the frame and any header.
  return test::ClickInView(view->viewport(), view->visualRect(row).center());
}

// Holds one form and the surroundings it needs: a peer for the number check, code tables, a
// registrar and hooks in place of modal dialogs. A test calls Open, sets Answer or AnswerSpecify
// before the click that opens a dialog, chooses with Pick and ends with Confirm. What the user
// would have been told collects in errors, captions, messages and asked.
class EnterLabOrderTest : public test::RequestListsTest {
 protected:
  EnterLabOrderTest() : RequestListsTest(kTable) {}
  void SetUp() override {
    RequestListsTest::SetUp();
    // The fetcher is global to the process, so the one found here is kept and put back in
    // TearDown; otherwise later tests would read these small tables.
    previousTables_ = SetHL7LookupFetcher(MakeRef<TTables>());
    // Kept in a member as well as handed over, so that a test can read how many numbers were
    // taken.
    registrar_ = MakeRef<TOrderRegistrar>();
    SetHL7Registrar(registrar_);
    // Stands in for the error dialog: it records the items and answers at once, where a real modal
    // dialog would block the test. An item is stored as its kind's number and its text, as in "1
    // Order Number already exists", where 1 is a warning.
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       std::vector<std::string> shown;
                       for (const TRzError& e : h.Items()) {
                         shown.push_back(std::to_string(static_cast<int>(e.Kind)) + " " + e.Message);
                         // Added once per item, not once per dialog, so captions can be longer
                         // than errors and the two must not be matched by index.
                         captions.push_back(h.Caption);
                       }
                       // One inner list per dialog. Comparing errors with a list of one list
                       // therefore also proves that the messages came together in a single dialog.
                       errors.push_back(shown);
                       for (const TRzError& e : h.Items())
                         if (e.Kind != TRzErrorKind::Warning) return int32_t(mrOk);
                       // Reached only when every item is a warning; a single item of another kind
                       // has already answered OK, which lets nothing proceed. So the proceed
                       // switch has no effect on a mixed list.
                       return int32_t(proceed ? mrProceed : mrCancel);
                     },
                     nullptr});
  }
  void TearDown() override {
    // The form goes first, while the data, hooks and registrar it was working with are still in
    // place.
    form.reset();
    // The hook holds this fixture and often references to a test's local variables, so it must not
    // outlive the test.
    DataTypeDialogExecHook() = nullptr;
    // The replacement captures nothing, because this handler is global and stays after the fixture
    // is gone.
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
    SetHL7Registrar({});
    SetHL7LookupFetcher(previousTables_);
    // A form that was shown started loading the lists; the job ends first.
    for (int i = 0; i < 400 && opened_ && !data_->GetLoaded(); ++i) QTest::qWait(25);
    // The wait above lasts at most 400 times 25 ms, about ten seconds, and is skipped when no form
    // was shown, since nothing then started the load. If loading still hasn't ended the test fails
    // here, before the base class takes the data away.
    EXPECT_TRUE(!opened_ || data_->GetLoaded());
    RequestListsTest::TearDown();
  }

  // A shown form, set up, with a patient and a requesting doctor.
  void Open() {
    // May be called again within a test: assigning the new form deletes the one before, along with
    // everything typed into it. Lists such as errors and messages belong to the fixture and carry
    // over, so a test that compares them clears them itself.
    form = std::make_unique<TfrmEnterLabOrder>(nullptr, data_);
    // Set before the form is shown, so that a message raised while it opens is recorded too.
    form->message = [this](QWidget*, TMessageKind, const std::string& text) { messages.push_back(text); };
    ASSERT_TRUE(test::ShowWindow(form.get()));
    // Showing the form starts the load of the request lists, and this flag is what makes TearDown
    // wait for it. It is set before the waits below, so it also holds when one of them fails.
    opened_ = true;
    // These waits keep the event loop running until the condition holds. Typing or picking earlier
    // would act on a form not yet set up or on lists still without rows.
    QTRY_VERIFY(form->Prepared());
    QTRY_VERIFY(data_->GetLoaded());
    ASSERT_TRUE(test::ClickInView(form->fraPIDEditor->edSurname));
    ASSERT_TRUE(test::TypeText("Smith"));
    ASSERT_TRUE(test::ClickInView(form->fraPIDEditor->edFirstname));
    ASSERT_TRUE(test::TypeText("Jane"));
    auto doctor = MakeRef<TDefaultXCN>();
    doctor->SetIDNumber("2345671B");
    doctor->SetFamilyName("Jones");
    doctor->SetGivenName("Amy");
    form->edRequestedBy->SetXCN(doctor);  // as the provider look-up gives one
    ASSERT_TRUE(test::ClickInView(form->edLabNumber));
    // Typed in lower case on purpose: the number check must ask for "LAB7", while ORC-3 and OBR-3
    // keep "lab7" as typed.
    ASSERT_TRUE(test::TypeText("lab7"));
  }
  // OK pressed; the order's segments (none when it was not built).
  std::vector<TSegment> Confirm() {
    // A refused OK leaves the form open with a result other than Accepted, and the list comes back
    // empty. The same form can then be corrected and confirmed again, as the validation test does.
    EXPECT_TRUE(test::ClickInView(form->btnOK));
    return form->result() == QDialog::Accepted ? SegmentsOf(form->MessageText()) : std::vector<TSegment>{};
  }
  // A test chosen as the user does: the tab clicked, its words typed into
  // "Search", and Enter on the one row they leave.
  ::testing::AssertionResult Pick(const QString& words, int tab = 0) {
    // Steps depend on one another: the tab decides which list is searched, and the search box must
    // keep the focus after the typing because the Enter key goes to it. Tab 0 is the laboratory's
    // list.
    if (auto r = test::ClickInView(form->tcRequests, form->tcRequests->tabRect(tab).center()); !r) return r;
    if (auto r = Retype(form->edSearch, words); !r) return r;
    // Enter would take some row even if several were left, and the test would then order the wrong
    // item without noticing. Demanding exactly one row makes a vague search word fail here, with
    // the count in the message.
    if (form->lbSelector->ItemCount() != 1)
      return ::testing::AssertionFailure() << "'" << test::Utf8(words) << "' leaves " << form->lbSelector->ItemCount()
                                           << " rows";
    return test::PressKey(Qt::Key_Return);
  }
  // The "Specify Request" box that opens next, answered by typing.
  static void AnswerSpecify(const QString& answer) {
    // To be called before the action that opens the box: the box is modal, so that action doesn't
    // return until it closes. An empty answer presses Enter alone, which is how a test gives no
    // description.
    test::RunWhenModal([answer](QWidget* box) {
      EXPECT_EQ(box->windowTitle(), "Specify Request");
      if (!answer.isEmpty()) {
        EXPECT_TRUE(test::TypeText(answer));
      }
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    });
  }
  // Replaces the peer's rules, so later checks get this answer until it is changed again. "true"
  // means the number is already known; the peer starts out answering "FALSE".
  void Reply(const std::string& exists) {
    peer.SetRules({{"This_Order_Number_Exists", kReplyHead + "RDT|" + exists + "\r"}});
  }
  // The hook answers each dialog: the function given for its name.
  void Answer(std::map<std::string, std::function<int(QDialog&)>> answers) {
    // Each call replaces the whole set of answers. The functions run while the click that opened
    // the dialog is still under way, so local variables they hold by reference are still alive,
    // provided the click comes before those variables end.
    DataTypeDialogExecHook() = [answers = std::move(answers), this](QDialog& d) {
      const std::string name = d.objectName().toStdString();
      // Recorded before the look-up, so a dialog that nobody expected still shows in asked. It is
      // then answered as Rejected, just like a user's Cancel.
      asked.push_back(name);
      auto it = answers.find(name);
      if (it == answers.end()) return int(QDialog::Rejected);
      const int result = it->second(d);
      // The dialog gone, the window system gives the form the keyboard back.
      if (form && form->isVisible()) {
        // The next keys of a test go to the active window; without this they could miss the form.
        // A form not shown, as in the entry point's test, is left alone.
        EXPECT_TRUE(test::ShowWindow(form.get()));
      }
      return result;
    };
  }

  TDirectoryPeer peer{{{"This_Order_Number_Exists", kReplyHead + "RDT|FALSE\r"}}};
  Ref<IHL7LookupFetcher> previousTables_;
  Ref<TOrderRegistrar> registrar_;
  std::unique_ptr<TfrmEnterLabOrder> form;
  std::vector<std::vector<std::string>> errors;
  std::vector<std::string> captions, messages, asked;
  bool proceed = true;
  bool opened_ = false;
};

// Each list of requests says why it is empty when it is: the laboratory's
// codes come from the messaging server.
TEST_F(EnterLabOrderTest, AnEmptyRequestListSaysWhereItsCodesComeFrom) {
  Open();
  ASSERT_TRUE(test::ShowWindow(form.get()));
  // The text is checked whatever the list holds; whether the user sees it is checked per tab
  // below.
  EXPECT_NE(form->lblNoRequests->text().toStdString().find("request codes come from the messaging server"),
            std::string::npos);
  for (int tab = 0; tab < form->tcRequests->count(); ++tab) {
    ASSERT_TRUE(test::Click(form->tcRequests, form->tcRequests->tabRect(tab).center()));
    const int rows = form->lbSelector->VST()->model()->rowCount();
    // Tested both ways: the hint must show over an empty list and must be hidden once there are
    // rows.
    EXPECT_EQ(form->lblNoRequests->isVisible(), rows == 0) << tab << ": " << rows << " rows";
  }
}

TEST_F(EnterLabOrderTest, TwoTestsMakeOneOrderWithAnOrcAndObrEach) {
  Open();
  EXPECT_EQ(form->windowTitle(), "Select Items to Order");
  ASSERT_TRUE(Pick("full"));
  ASSERT_TRUE(Pick("urea"));
  // A blank order date and a weight of 0 are the two entries here that must not go out as typed:
  // the first becomes today, the second is left out.
  ASSERT_TRUE(Retype(form->edOrderDate, ""));
  ASSERT_TRUE(Retype(form->edWeight, "0"));
  ASSERT_TRUE(ChooseAfterClick(form->cbFinancialClass, "MED - Medicare"));
  ASSERT_TRUE(test::ClickInView(form->memNotes->viewport()));
  ASSERT_TRUE(test::TypeText("Fever for three days"));
  const std::vector<TSegment> order = Confirm();
  ASSERT_FALSE(order.empty()) << ::testing::PrintToString(errors) << ::testing::PrintToString(messages) << form->btnOK->isEnabled();
  // One patient and one visit for the whole order, then an ORC and an OBR per test. The notes go
  // out once, as an OBX behind the first OBR, which is why the second pair starts at index 6 and
  // not at 5.
  EXPECT_EQ(NamesOf(order), (std::vector<std::string>{"MSH", "PID", "PV1", "ORC", "OBR", "OBX", "ORC", "OBR"}));
  EXPECT_EQ(order[0].Field(9), "ORM^O01^ORM_O01");
  EXPECT_EQ(order[1].Part(5, 1), "SMITH") << "names as the model keeps them";
  EXPECT_EQ(order[1].Part(5, 2), "Jane");
  EXPECT_EQ(order[2].Field(20), "MED");
  const std::string today = NowAsHL7TS(2, true);
  for (int t = 0; t < 2; ++t) {
    const TSegment& orc = order[t == 0 ? 3 : 6];
    const TSegment& obr = order[t == 0 ? 4 : 7];
    const std::string n = std::to_string(t + 1);
    EXPECT_EQ(orc.Field(1), "NW");
    // The registrar gives one number for the whole order, which stands in ORC-4; each test's own
    // number adds its position, so the two are "AB-42-1" and "AB-42-2".
    EXPECT_EQ(orc.Field(2), "AB-42-" + n + "^LAB^1.2.3^ISO");
    EXPECT_EQ(orc.Field(3), "lab7^LAB^1.2.3^ISO");
    EXPECT_EQ(orc.Field(4), "AB-42^LAB^1.2.3^ISO");
    EXPECT_EQ(orc.Part(12, 1), "2345671B");
    EXPECT_EQ(orc.Part(12, 2), "JONES");
    // Twelve digits are a date and time to the minute, as in 202701021030; the zone follows
    // directly. Comparing the length avoids depending on the minute in which the test runs.
    EXPECT_EQ(orc.Field(9).size(), 12u + LocalTimeZone().size());
    EXPECT_EQ(orc.Field(15).substr(12), LocalTimeZone()) << "the test's date with the zone";
    EXPECT_EQ(obr.Field(1), n);
    EXPECT_EQ(obr.Field(2), orc.Field(2));
    EXPECT_EQ(obr.Field(3), orc.Field(3));
    EXPECT_EQ(obr.Part(4, 3), "AUSPATH");
    EXPECT_EQ(obr.Field(5), "R");
    // The priority is written twice, in OBR-5 and as the sixth component of OBR-27, and the start
    // time likewise in OBR-6 and the fourth component. Receivers may read either, so both are
    // compared.
    EXPECT_EQ(obr.Part(27, 6), "R");
    EXPECT_EQ(obr.Field(6), today) << "a blank order date is today";
    EXPECT_EQ(obr.Part(27, 4), today);
    // The default specimen box "BLDV" went with each test.
    EXPECT_EQ(obr.Part(15, 1), "BLDV&&HL70070");
    EXPECT_EQ(obr.Part(16, 2), "JONES");
    const std::vector<std::string> entries = Entries(obr);
    // Plain yes/no questions are written even when unticked, as "False". Details that were not
    // entered must leave no entry at all, which the search for parts of words below makes sure of.
    EXPECT_TRUE(Has(entries, "Pregnant:False"));
    EXPECT_TRUE(Has(entries, "Fasting:False"));
    EXPECT_TRUE(Has(entries, "Radiotherapy:False"));
    EXPECT_TRUE(Has(entries, "Hormonal Therapy:False"));
    for (const std::string& e : entries)
      for (const char* absent : {"LNMP", "Gestational", "Cervical", "Weight", "Height", "Smear"})
        EXPECT_EQ(e.find(absent), std::string::npos) << e;
    EXPECT_EQ(obr.Field(12), "") << "no cautions";
    EXPECT_EQ(obr.Field(17), "") << "not urgent";
  }
  EXPECT_EQ(order[4].Part(4, 1), "FBE");
  EXPECT_EQ(order[7].Part(4, 2), "Urea electrolytes");
  EXPECT_EQ(order[5].Field(1), "1");
  EXPECT_EQ(order[5].Field(2), "FT");
  EXPECT_EQ(order[5].Field(3), "11492-6^History and Physical Notes^LN");
  EXPECT_EQ(order[5].Field(11), "F");
  EXPECT_EQ(order[5].Field(5), "Fever for three days") << "the clinical notes";
  EXPECT_EQ(order[5].Field(14).size(), 12u + LocalTimeZone().size());
  // The check asked with the number in upper case and the facility.
  bool checked = false;
  // One single request has to hold all three texts; finding them spread over several requests
  // would not count.
  for (const std::string& r : peer.ReceivedRequests())
    checked |= r.find("This_Order_Number_Exists") != std::string::npos && r.find("LAB7") != std::string::npos &&
               r.find("1.2.3") != std::string::npos;
  EXPECT_TRUE(checked);
}

TEST_F(EnterLabOrderTest, TheDetailsDialogsWriteIntoEveryObr) {
  Open();
  // A TDateTime counts in days, so this is tomorrow. With the time set to 9:30 in the dialog the
  // wish lies in the future at whatever hour the test runs; a past one would be refused.
  const TDateTime wanted = Now() + 1.0;
  Answer({{"frmUrgentdialog",
           [&](QDialog& d) {
             auto& u = static_cast<TfrmUrgentdialog&>(d);
             EXPECT_TRUE(Shown(d));
             EXPECT_TRUE(ClickBox(u.cbPhone));
             EXPECT_TRUE(Retype(u.edPhone, "0299990000"));
             EXPECT_TRUE(ClickBox(u.cbByTime));
             int y, m, day;
             DecodeDate(wanted, y, m, day);
             u.edDate->setDate(QDate(y, m, day));
             u.edTime->setTime(QTime(9, 30));
             ClickOK(d);
             return d.result();
           }},
          {"frmCautionDialog",
           [](QDialog& d) {
             auto& c = static_cast<TfrmCautionDialog&>(d);
             EXPECT_TRUE(Shown(d));
             EXPECT_TRUE(ClickBox(c.cbHIV));
             EXPECT_TRUE(ClickBox(c.cbOther));
             EXPECT_TRUE(Retype(c.edOther, "MRSA"));
             ClickOK(d);
             return d.result();
           }},
          {"frmPregnantDialog",
           [](QDialog& d) {
             auto& p = static_cast<TfrmPregnantDialog&>(d);
             EXPECT_TRUE(Shown(d));
             // Read day first: "01/11/2026" is the first of November and is expected in the order
             // as 20261101.
             EXPECT_TRUE(Retype(p.edLNMP, "01/11/2026"));
             EXPECT_TRUE(Retype(p.edGestationalAge, "8"));
             ClickOK(d);
             return d.result();
           }},
          {"frmCervicalSmearDialog",
           [](QDialog& d) {
             auto& s = static_cast<TfrmCervicalSmearDialog&>(d);
             EXPECT_TRUE(Shown(d));
             EXPECT_TRUE(ChooseAfterClick(s.cbSite, "cervix"));
             EXPECT_TRUE(ClickBox(s.cbIUCD));
             ClickOK(d);
             return d.result();
           }},
          {"frmSpecimenTakenDialog", [](QDialog& d) {
             auto& s = static_cast<TfrmSpecimenTakenDialog&>(d);
             // Read before the dialog is shown, so the preselected source is seen before any click
             // could change it.
             EXPECT_EQ(s.cbSource->GetSelectedCode(), "BLDV") << "the dialog's first source";
             EXPECT_TRUE(Shown(d));
             EXPECT_TRUE(ChooseAfterClick(s.cbBodySite, "LA - Left arm"));
             EXPECT_TRUE(TypeOver(s.edContainers, "2"));
             EXPECT_TRUE(Retype(s.edTransport, "Courier"));
             ClickOK(d);
             return d.result();
           }}});
  // A braced list needs a single element type. The two boxes of a derived type are therefore cast,
  // and the other three already are plain QCheckBox pointers.
  for (QCheckBox* box : {static_cast<QCheckBox*>(form->cbUrgent), form->cbCaution, form->cbPregnant,
                         form->cbCervicalSmear, static_cast<QCheckBox*>(form->cbSpecimenTaken)})
    ASSERT_TRUE(ClickBox(box));
  // Each tick opened its own dialog once, and in the order of the ticking.
  EXPECT_EQ(asked, (std::vector<std::string>{"frmUrgentdialog", "frmCautionDialog", "frmPregnantDialog",
                                             "frmCervicalSmearDialog", "frmSpecimenTakenDialog"}));
  ASSERT_TRUE(ClickBox(form->cbFasting));
  ASSERT_TRUE(Retype(form->edWeight, "70"));
  // Chosen before a test is picked, so there is no test to change yet; the source has to reach the
  // one added next.
  ASSERT_TRUE(ChooseAfterClick(form->cbTestSource, "UR - Urine"));
  ASSERT_TRUE(Pick("full"));
  const std::vector<TSegment> order = Confirm();
  // Six segments although no notes were typed: MSH, PID, PV1, ORC, OBR and OBX. The count is fatal
  // because the OBR is taken by its index right after.
  ASSERT_EQ(order.size(), 6u) << ::testing::PrintToString(errors);
  const TSegment& obr = order[4];
  EXPECT_EQ(obr.Field(5), "S");
  EXPECT_EQ(obr.Part(27, 6), "S");
  EXPECT_EQ(obr.Field(11), "O") << "specimen taken";
  EXPECT_EQ(obr.Part(12, 2), "HIV,MRSA");
  const std::vector<std::string> phone = TSegment::SplitText(obr.Field(17), '^');
  // Fatal, since elements up to 8 are read below and a shorter field would be read past its end.
  ASSERT_GE(phone.size(), 9u) << obr.Field(17);
  EXPECT_EQ(phone[1], "WPN");
  EXPECT_EQ(phone[6], "0299990000");
  EXPECT_EQ(phone[8].rfind("Wanted by: ", 0), 0u) << phone[8];
  EXPECT_NE(phone[8].find("09:30"), std::string::npos) << phone[8];
  const std::vector<std::string> entries = Entries(obr);
  // Once a dialog was confirmed, what was left alone in it is written as well: "Abnormal
  // Bleeding:False" and "Smear appearance:no comment" were never touched.
  for (const char* e : {"Cervical Smear:True", "Smear site:cervix", "Smear appearance:no comment", "IUCD:True",
                        "Abnormal Bleeding:False", "Pregnant:True", "Gestational Age (Weeks):8", "LNMP:20261101",
                        "Fasting:True", "Weight:70"})
    EXPECT_TRUE(Has(entries, e)) << e << " in " << obr.Field(39);
  EXPECT_EQ(obr.Field(37), "2");
  EXPECT_EQ(obr.Part(38, 2), "Courier");
  EXPECT_EQ(obr.Part(15, 4), "LA&Left arm&HL7");
  // The test's own source replaces the identifier and the coding system.
  EXPECT_EQ(obr.Part(15, 1), "UR&Blood venous&HL70070");
}

// The shown form passes the window check, also made as low as a 1366 by
// 768 screen at scale 2 leaves it (its lists then fit what shows of the
// scrolled form), and Tab reads the order's details row by row as they
// are laid out; a user who walks to "Caution ..." ticks it with Space and
// its dialog opens.
TEST_F(EnterLabOrderTest, TabReadsTheDetailsRowByRow) {
  Open();
  EXPECT_TRUE(test::CheckWindow(form.get()));
  // Kept so that the height can be put back before the Tab walk; only the low window is meant to
  // be tested at 382.
  const QSize opened = form->size();
  form->resize(opened.width(), 382);
  EXPECT_TRUE(test::CheckWindow(form.get()));
  form->resize(opened);
  // The walk starts from a known box, so the seven names below are the stops after "Urgent" and a
  // new control in between shows as a changed list.
  ASSERT_TRUE(test::FocusByTab(form->cbUrgent));
  std::vector<std::string> walked;
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(test::Tab());
    walked.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"cbSpecimenTaken", "cbCervicalSmear", "cbPregnant", "cbCaution",
                                              "cbFasting", "cbRadiotherapy", "cbHormoneTherapy"}));
  Answer({{"frmCautionDialog", [](QDialog& d) {
             EXPECT_TRUE(Shown(d));
             d.hide();  // the user's Cancel
             return int(QDialog::Rejected);
           }}});
  // Back from "Hormone therapy" (Tab from the notes below would type a tab).
  ASSERT_TRUE(test::BackTab());
  ASSERT_TRUE(test::BackTab());
  ASSERT_TRUE(test::BackTab());
  ASSERT_TRUE(test::HasFocus(form->cbCaution));
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  EXPECT_EQ(asked, std::vector<std::string>{"frmCautionDialog"});
  EXPECT_FALSE(form->cbCaution->isChecked()) << "Cancel unticks";
}

TEST_F(EnterLabOrderTest, CautionsAreWholeItemsAndATypedAgeOfZeroIsWritten) {
  const struct {
    // The first three say which boxes are ticked; other is typed as a further concern. In the
    // first row "Hepatitis" must survive although "Hepatitis B" contains it; in the third "hiv" is
    // dropped because HIV is ticked. Names with a space come out in quotes. An empty age gives no
    // entry, while "0" gives "Gestational Age (Weeks):0".
    bool hiv, hepatitisB, hepatitisC;
    const char* other;
    const char* age;
    const char* danger;  // OBR-12's text
    const char* ageEntry;  // "" when none is written
  } cases[] = {
      // An other concern inside another caution's name is still its own.
      {true, true, false, "Hepatitis", "", "HIV,\"Hepatitis B\",Hepatitis", ""},
      {false, true, true, "B", "0", "\"Hepatitis B\",\"Hepatitis C\",B", "Gestational Age (Weeks):0"},
      // The same caution twice, in another case, is written once.
      {true, false, false, "hiv", "12", "HIV", "Gestational Age (Weeks):12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.danger);
    Open();
    Answer({{"frmCautionDialog",
             [&c](QDialog& d) {
               auto& caution = static_cast<TfrmCautionDialog&>(d);
               EXPECT_TRUE(Shown(d));
               // A click toggles, so a box is clicked only when its state differs from the one
               // wanted.
               for (const auto& [box, on] : {std::pair{caution.cbHIV, c.hiv}, std::pair{caution.cbHepatitisB, c.hepatitisB},
                                             std::pair{caution.cbHepatitisC, c.hepatitisC}})
                 if (box->isChecked() != on) {
                   EXPECT_TRUE(ClickBox(box));
                 }
               EXPECT_TRUE(ClickBox(caution.cbOther));
               EXPECT_TRUE(Retype(caution.edOther, c.other));
               ClickOK(d);
               return d.result();
             }},
            {"frmPregnantDialog", [&c](QDialog& d) {
               EXPECT_TRUE(Shown(d));
               EXPECT_TRUE(Retype(static_cast<TfrmPregnantDialog&>(d).edGestationalAge, c.age));
               ClickOK(d);
               return d.result();
             }}});
    ASSERT_TRUE(ClickBox(form->cbCaution));
    ASSERT_TRUE(ClickBox(form->cbPregnant));
    ASSERT_TRUE(Pick("full"));
    const std::vector<TSegment> order = Confirm();
    ASSERT_EQ(order.size(), 6u) << ::testing::PrintToString(errors);
    EXPECT_EQ(order[4].Part(12, 2), c.danger);
    // Stays empty when no entry starts with these words, which is what the first row expects.
    std::string ageEntry;
    for (const std::string& e : Entries(order[4]))
      if (e.rfind("Gestational Age", 0) == 0) ageEntry = e;
    EXPECT_EQ(ageEntry, c.ageEntry);
    // Each row starts from a new form; the cautions and age confirmed before would otherwise still
    // be held by the old one.
    form.reset();
  }
}

TEST_F(EnterLabOrderTest, DetailsUntickedAfterTheirDialogAreKeptButNotWritten) {
  Open();
  Answer({{"frmPregnantDialog", [](QDialog& d) {
             EXPECT_TRUE(Shown(d));
             EXPECT_TRUE(Retype(static_cast<TfrmPregnantDialog&>(d).edLNMP, "01/11/2026"));
             ClickOK(d);
             return d.result();
           }}});
  ASSERT_TRUE(ClickBox(form->cbPregnant));
  // The form holds the date in HL7's order, year first, and not as it was typed.
  EXPECT_EQ(form->Pregnancy.LNMP, "20261101");
  // The second click unticks, which opens no dialog and doesn't erase the details. Only the tick
  // decides whether they are written.
  ASSERT_TRUE(ClickBox(form->cbPregnant));
  EXPECT_EQ(form->Pregnancy.LNMP, "20261101") << "kept for the next ticking";
  ASSERT_TRUE(Pick("full"));
  const std::vector<TSegment> order = Confirm();
  ASSERT_EQ(order.size(), 6u);
  const std::vector<std::string> entries = Entries(order[4]);
  EXPECT_TRUE(Has(entries, "Pregnant:False"));
  for (const std::string& e : entries) EXPECT_EQ(e.find("LNMP"), std::string::npos) << e;
}

TEST_F(EnterLabOrderTest, DialogsRefuseWhatCannotBeMetAndCancelUnticks) {
  Open();
  struct TCase {
    const char* what;
    std::function<void(TfrmUrgentdialog&)> fill;
    // The messages expected in one dialog: phone and fax ticked without numbers must be reported
    // together, not one after the other.
    std::vector<std::string> errors;
  } cases[] = {
      {"a past time",
       [](TfrmUrgentdialog& u) {
         EXPECT_TRUE(ClickBox(u.cbByTime));
         u.edDate->setDate(QDate::currentDate().addDays(-1));
       },
       {"2 You want everything yesterday!"}},
      {"phone and fax without numbers",
       [](TfrmUrgentdialog& u) {
         EXPECT_TRUE(ClickBox(u.cbPhone));
         EXPECT_TRUE(ClickBox(u.cbFax));
       },
       {"2 No phone number specified", "2 No fax number specified"}},
  };
  for (const TCase& c : cases) {
    errors.clear();
    captions.clear();
    bool stayedOpen = false;
    Answer({{"frmUrgentdialog", [&](QDialog& d) {
               EXPECT_TRUE(Shown(d));
               c.fill(static_cast<TfrmUrgentdialog&>(d));
               ClickOK(d);
               // Read before the dialog is hidden below; afterwards it would be false whether or
               // not OK had been refused.
               stayedOpen = d.isVisible();
               d.hide();  // the user's Cancel
               return int(QDialog::Rejected);
             }}});
    ASSERT_TRUE(ClickBox(form->cbUrgent));
    EXPECT_TRUE(stayedOpen) << c.what;
    EXPECT_EQ(errors, std::vector<std::vector<std::string>>{c.errors}) << c.what;
    EXPECT_EQ(captions.front(), "Validation");
    EXPECT_FALSE(form->cbUrgent->isChecked()) << "Cancel unticks";
  }
  errors.clear();
  Answer({{"frmCautionDialog", [&](QDialog& d) {
             auto& c = static_cast<TfrmCautionDialog&>(d);
             EXPECT_TRUE(Shown(d));
             EXPECT_TRUE(ClickBox(c.cbOther));
             ClickOK(d);
             // Hiding sets no acceptance, so the result returned is still that of a dialog never
             // confirmed and the form unticks the box.
             d.hide();  // refused: the user's Cancel
             return d.result();
           }}});
  ASSERT_TRUE(ClickBox(form->cbCaution));
  EXPECT_EQ(errors, std::vector<std::vector<std::string>>{{"2 You must specify what other concerns there are"}});
  EXPECT_FALSE(form->cbCaution->isChecked());
  // Unticking opens nothing.
  Answer({{"frmPregnantDialog", [](QDialog& d) {
             EXPECT_TRUE(Shown(d));
             ClickOK(d);
             return d.result();
           }}});
  ASSERT_TRUE(ClickBox(form->cbPregnant));
  ASSERT_TRUE(form->cbPregnant->isChecked());
  // Emptied after the dialog of the first tick, so that a dialog opened by the next two clicks
  // would be seen.
  asked.clear();
  ASSERT_TRUE(ClickBox(form->cbFasting));
  ASSERT_TRUE(ClickBox(form->cbPregnant));
  EXPECT_FALSE(form->cbPregnant->isChecked());
  EXPECT_TRUE(asked.empty());
}

TEST_F(EnterLabOrderTest, ValidationStopsOrWarnsAsItsKindSays) {
  Open();
  // No lab number: an error past which nothing is built.
  ASSERT_TRUE(Retype(form->edLabNumber, ""));
  // A test is picked so that the lab number is the one thing missing and the list of errors has a
  // single item.
  ASSERT_TRUE(Pick("full"));
  EXPECT_TRUE(Confirm().empty());
  EXPECT_EQ(errors, std::vector<std::vector<std::string>>{{"3 Lab Number must be specified"}});
  EXPECT_FALSE(form->edLabNumber->styleSheet().isEmpty()) << "marked until edited";
  ASSERT_TRUE(test::ClickInView(form->edLabNumber));
  ASSERT_TRUE(test::TypeText("L1"));
  EXPECT_TRUE(form->edLabNumber->styleSheet().isEmpty());

  // The server knows the number: a warning; Cancel stops, Proceed builds.
  errors.clear();
  Reply("true");
  proceed = false;
  // The same form is confirmed twice with the same answer from the server; only the user's choice
  // differs. That the second attempt builds the order shows that a cancelled warning loses nothing
  // typed.
  EXPECT_TRUE(Confirm().empty());
  EXPECT_EQ(errors, std::vector<std::vector<std::string>>{{"1 Order Number already exists"}});
  proceed = true;
  EXPECT_FALSE(Confirm().empty());
  EXPECT_EQ(captions.back(), "Validation Error");
}

// An unreadable test date is refused as the order date is: the order would
// otherwise go out with the date the field held before.
TEST_F(EnterLabOrderTest, AnUnreadableOrderDateOrARefusedCheckKeepsTheFormOpen) {
  Open();
  ASSERT_TRUE(Pick("full"));
  // The fields are tried in turn, each put back to its old text at the end of the round, so the
  // second round has one bad date and not two.
  for (THL7DateEdit* date : {form->edOrderDate, form->edTestDate}) {
    SCOPED_TRACE(date->objectName().toStdString());
    errors.clear();
    const QString before = date->text();
    ASSERT_TRUE(Retype(date, "31/02/2026"));
    EXPECT_TRUE(Confirm().empty());
    ASSERT_EQ(errors.size(), 1u);
    // Only the first item is compared, so the test doesn't fix what else the dialog may list.
    EXPECT_EQ(errors[0].front(), "2 Invalid date");
    EXPECT_FALSE(date->styleSheet().isEmpty()) << "marked until edited";
    ASSERT_TRUE(Retype(date, "1"));
    EXPECT_TRUE(date->styleSheet().isEmpty());
    ASSERT_TRUE(Retype(date, before));
  }

  // The server refuses the check: the user is told, the form stays open.
  ASSERT_TRUE(Retype(form->edOrderDate, ""));
  errors.clear();
  // AE in MSA is an error answer, as opposed to AA. It reaches the user through the message
  // function and not the validation dialog, so errors stays empty.
  peer.SetRules({{"This_Order_Number_Exists", "MSH|^~\\&|SRV|SITE|||20261228||SPR|{ID}|P|2.3.1\rMSA|AE|{ID}\rQAK|Q|AE\r"}});
  EXPECT_TRUE(Confirm().empty());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"The server has rejected your call"});
  EXPECT_TRUE(form->isVisible());
  // Covers the refused dates as well as the refused check: a number may be drawn only after the
  // checks have passed.
  EXPECT_EQ(registrar_->taken, 0) << "no order number spent";
}

TEST_F(EnterLabOrderTest, DelimitersTypedIntoTheFormStayInTheirFields) {
  Open();
  ASSERT_TRUE(Retype(form->edLabNumber, "L|1^2~3"));
  AnswerSpecify("Vit|D^&~x");
  ASSERT_TRUE(Pick("other"));
  const std::vector<TSegment> order = Confirm();
  ASSERT_EQ(NamesOf(order), (std::vector<std::string>{"MSH", "PID", "PV1", "ORC", "OBR", "OBX"}));
  EXPECT_EQ(order[3].Part(3, 1), "L\\F\\1\\S\\2\\R\\3");
  // The facility still being the second component shows that the typed "^" shifted nothing.
  EXPECT_EQ(order[3].Part(3, 2), "LAB");
  EXPECT_EQ(order[4].Part(4, 2), "Vit\\F\\D\\S\\\\T\\\\R\\x");
}

TEST_F(EnterLabOrderTest, AnOrderWithoutDoctorOrTestsIsRefused) {
  Open();
  form->edRequestedBy->Clear();  // as its menu's "Clear" does
  ASSERT_TRUE(Retype(form->fraPIDEditor->edFirstname, ""));
  EXPECT_FALSE(form->btnOK->isEnabled());
  // OK's checks themselves, which the disabled button would run.
  form->OKAction();
  EXPECT_NE(form->result(), QDialog::Accepted);
  ASSERT_EQ(errors.size(), 1u);
  // A warning and two items of a higher kind come in one dialog. The fixture answers such a mix
  // with OK, so the order is refused although proceed is true. The surname alone doesn't count as
  // a name.
  EXPECT_EQ(errors[0], (std::vector<std::string>{"1 Ordering Provider should be specified", "2 Nothing Requested",
                                                 "2 Patient name is not specified"}));
}

TEST_F(EnterLabOrderTest, TestsAreChosenFromTheListsAndRemoved) {
  Open();
  EXPECT_FALSE(form->btnOK->isEnabled()) << "nothing requested";
  ASSERT_TRUE(test::ClickInView(form->tcRequests, form->tcRequests->tabRect(0).center()));
  // The list may still be filling after the tab's click, so this waits for the three rows of
  // kTable instead of reading once.
  QTRY_COMPARE(form->lbSelector->ItemCount(), 3);
  ASSERT_TRUE(test::ClickInView(form->edSearch));
  ASSERT_TRUE(test::TypeText("urea"));
  ASSERT_EQ(form->lbSelector->ItemCount(), 1);
  // The view is the same object throughout, but its rows change with each search, so the index is
  // fetched anew before each click.
  QAbstractItemView* found = form->lbSelector->VST();
  ASSERT_TRUE(ClickRow(found, found->model()->index(0, 0)));
  EXPECT_TRUE(form->actAdd->isEnabled());
  ASSERT_TRUE(test::ClickInView(ButtonOf(form->actAdd)));
  ASSERT_EQ(form->Requests().Count(), 1);
  EXPECT_EQ(form->Requests().Item(0)->GetCode(), "UEC");
  EXPECT_EQ(form->lbRequested->item(0)->text().toStdString(), "Urea electrolytes");
  EXPECT_TRUE(form->btnOK->isEnabled());

  // "NOS" asks for its description; none stops the addition.
  AnswerSpecify("");
  ASSERT_TRUE(Retype(form->edSearch, "other"));
  ASSERT_TRUE(ClickRow(found, found->model()->index(0, 0)));
  ASSERT_TRUE(test::ClickInView(ButtonOf(form->actAdd)));
  // Still the one test from before: the addition is given up when the box is left empty.
  EXPECT_EQ(form->Requests().Count(), 1);
  EXPECT_EQ(messages, std::vector<std::string>{"You must specify the request!"});
  AnswerSpecify("Vitamin D");
  ASSERT_TRUE(Retype(form->edSearch, "other"));
  ASSERT_TRUE(ClickRow(found, found->model()->index(0, 0)));
  ASSERT_TRUE(test::ClickInView(ButtonOf(form->actAdd)));
  ASSERT_EQ(form->Requests().Count(), 2);
  EXPECT_EQ(form->lbRequested->item(1)->text().toStdString(), "Vitamin D");

  // A selected test shows its date and specimen; changing them changes it.
  ASSERT_TRUE(ClickRow(form->lbRequested, form->lbRequested->model()->index(1, 0)));
  EXPECT_TRUE(form->actRemove->isEnabled());
  EXPECT_EQ(form->cbTestSource->GetSelectedCode(), "BLDV");
  // The edit acts on the selected test and also becomes the stamp for tests added later. The site
  // chosen next belongs to the selected test alone.
  ASSERT_TRUE(Retype(form->edTestDate, "202701021030"));
  EXPECT_EQ(form->Requests().Item(1)->GetRequestDate(), "202701021030");
  EXPECT_EQ(form->Requests().Stamp, "202701021030") << "tests added later take it";
  ASSERT_TRUE(ChooseAfterClick(form->cbTestSite, "RA - Right arm"));
  EXPECT_EQ(form->Requests().Item(1)->GetSide(), "RA");
  // Selecting a test loads its values into the same controls that change a test. If that loading
  // counted as an edit, the first test would take over the side "RA".
  ASSERT_TRUE(ClickRow(form->lbRequested, form->lbRequested->model()->index(0, 0)));
  EXPECT_EQ(form->Requests().Item(0)->GetSide(), "") << "showing a test changes none";

  // Removing the second selects the first; removing the first, none.
  ASSERT_TRUE(ClickRow(form->lbRequested, form->lbRequested->model()->index(1, 0)));
  ASSERT_TRUE(test::ClickInView(ButtonOf(form->actRemove)));
  EXPECT_EQ(form->Requests().Count(), 1);
  EXPECT_EQ(form->lbRequested->currentRow(), 0);
  ASSERT_TRUE(test::ClickInView(ButtonOf(form->actRemove)));
  EXPECT_EQ(form->Requests().Count(), 0);
  EXPECT_EQ(form->lbRequested->currentRow(), -1);
  EXPECT_FALSE(form->actRemove->isEnabled());
  EXPECT_FALSE(form->btnOK->isEnabled());
}

// A date and a time typed into "Test date" go into the order as typed: the
// space before the time completes the date with the current time, which the
// typed time then replaces.
TEST_F(EnterLabOrderTest, ATypedTestDateAndTimeIsTheOneOrdered) {
  // Four spellings of the same minute, 10:30 on 2 January 2027. Day and month differ, so reading
  // them the wrong way round would give 20270201 and fail.
  for (const char* typed : {"02.01.2027 10:30", "02/01/2027 10:30", "2/1/2027 10:30", "202701021030"}) {
    SCOPED_TRACE(typed);
    Open();
    ASSERT_TRUE(Retype(form->edTestDate, typed));
    EXPECT_EQ(form->edTestDate->GetHL7Value(), "202701021030") << form->edTestDate->text().toStdString();
    ASSERT_TRUE(Pick("urea"));
    const std::vector<TSegment> order = Confirm();
    ASSERT_EQ(NamesOf(order), (std::vector<std::string>{"MSH", "PID", "PV1", "ORC", "OBR", "OBX"}));
    EXPECT_EQ(order[3].Field(15), "202701021030" + LocalTimeZone());
  }
}

// Each list is searched as it is typed and a row picked by keyboard (the
// arrows and Enter in "Search") or by mouse (a double click); the clinical
// and radiology lists are the ones the program ships. What was picked goes
// into the order with its own coding system, and is counted under "Common".
TEST_F(EnterLabOrderTest, RowsArePickedByKeyboardAndMouseFromEachList) {
  Open();
  // The order of the rows matters: the list on tab 1 holds what was picked before, so its row
  // comes last and finds the "Cardiac Echo Study" that the first row ordered.
  struct TCase {
    int tab;
    QString words;
    int downs;            // arrow presses before Enter; -1: a double click
    QString row;          // the row picked
    std::string ordered;  // its OBR-4
  } cases[] = {
      {2, "card", 1, "Cardiac Echo Study", "11522-0^Cardiac Echo Study^LN"},
      {3, "barium", -1, "Barium Meal", "24715-5^Barium Meal^LN"},
      {0, "", 1, "Urea electrolytes", "UEC^Urea electrolytes^AUSPATH"},
      {1, "echo", 0, "Cardiac Echo Study", "11522-0^Cardiac Echo Study^LN"},
  };
  QAbstractItemView* rows = form->lbSelector->VST();
  for (const TCase& c : cases) {
    SCOPED_TRACE(test::Utf8(c.row));
    ASSERT_TRUE(test::ClickInView(form->tcRequests, form->tcRequests->tabRect(c.tab).center()));
    ASSERT_TRUE(Retype(form->edSearch, c.words));
    // Read before the pick, because picking clears the search and so changes the rows. Collecting
    // all descriptions also gives the position needed for the double click.
    std::vector<QString> shown;
    for (int r = 0; r < rows->model()->rowCount(); ++r) shown.push_back(rows->model()->index(r, 0).data().toString());
    ASSERT_NE(std::find(shown.begin(), shown.end(), c.row), shown.end()) << "the row shows by its description";
    if (c.downs < 0) {
      const int at = static_cast<int>(std::find(shown.begin(), shown.end(), c.row) - shown.begin());
      ASSERT_TRUE(test::DoubleClick(rows->viewport(), rows->visualRect(rows->model()->index(at, 0)).center()));
    } else {
      // With 0 presses the loop does nothing and the row must already be the current one after the
      // search, as the check below confirms.
      for (int i = 0; i < c.downs; ++i) ASSERT_TRUE(test::PressKey(Qt::Key_Down));
      EXPECT_EQ(rows->currentIndex().data().toString(), c.row);
      ASSERT_TRUE(test::PressKey(Qt::Key_Return));
    }
    EXPECT_EQ(form->edSearch->text(), "") << "the search starts again";
  }
  // Four and not three: the same study picked from two lists is ordered twice, not merged.
  ASSERT_EQ(form->lbRequested->count(), 4);
  EXPECT_EQ(form->lbRequested->item(3)->text(), "Cardiac Echo Study");
  std::vector<std::string> ordered;
  for (const TSegment& s : Confirm())
    if (s.fields[0] == "OBR") ordered.push_back(s.Field(4));
  std::vector<std::string> expected;
  for (const TCase& c : cases) expected.push_back(c.ordered);
  EXPECT_EQ(ordered, expected);
}

TEST_F(EnterLabOrderTest, TheTabIsRememberedAndTheSiteWrittenPerTest) {
  Open();
  ASSERT_TRUE(Pick("barium meal", 3));
  EXPECT_EQ(form->lbSelector->DisplayedType(), rtRadiology);
  ASSERT_TRUE(ClickRow(form->lbRequested, form->lbRequested->model()->index(0, 0)));
  ASSERT_TRUE(ChooseAfterClick(form->cbTestSite, "LA - Left arm"));
  // With the row selected, the empty choice takes the source away from that test. The body site
  // has to keep its place in OBR-15 although the component before it is now empty.
  ASSERT_TRUE(ChooseAfterClick(form->cbTestSource, ""));
  const std::vector<TSegment> order = Confirm();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order[4].Part(15, 5), "LA&Left arm&HL70163");
  EXPECT_EQ(order[4].Part(15, 1), "") << "no source, none written";
  // The first form is gone before the second is made, so the tab can't be read from it; it must
  // have been stored outside the form.
  form.reset();
  form = std::make_unique<TfrmEnterLabOrder>(nullptr, data_);
  EXPECT_EQ(form->tcRequests->currentIndex(), 3);
}

TEST_F(EnterLabOrderTest, EnterLabOrderAnswersTheTextOnlyWhenConfirmed) {
  // A recognisable text, to show that a cancelled call leaves the caller's string as it was.
  std::string text = "untouched";
  DataTypeDialogExecHook() = [](QDialog&) { return int(QDialog::Rejected); };
  EXPECT_FALSE(EnterLabOrder(text));
  EXPECT_EQ(text, "untouched");
  // Takes the place of the dialog's exec: it fills the form, runs what OK runs and returns the
  // form's result, which EnterLabOrder turns into its own answer.
  DataTypeDialogExecHook() = [this](QDialog& d) {
    auto& f = static_cast<TfrmEnterLabOrder&>(d);
    EXPECT_EQ(f.windowTitle(), "Select Items to Order");
    // The entry point's plumbing only, on a form filled as a fixture and
    // not shown: shown, it would load the process's own request lists,
    // which outlive the test (the other tests drive the shown form).
    f.fraPIDEditor->edSurname->setText("Smith");
    f.fraPIDEditor->edFirstname->setText("Jane");
    f.edLabNumber->setText("X1");
    f.AddTest(NewTest("FBE", "Full blood count"));
    f.OKAction();
    return f.result();
  };
  EXPECT_TRUE(EnterLabOrder(text));
  EXPECT_EQ(text.rfind("MSH|", 0), 0u);
  EXPECT_NE(text.find("ORM^O01"), std::string::npos);
}

// Esc and the close box on an order with a typed patient ask; Cancel
// stays, No drops the order, Yes tries OK (which refuses an order without
// tests and stays). A form nobody typed into just closes.
TEST_F(EnterLabOrderTest, ATypedOrderIsNotDroppedWithoutAQuestion) {
  struct TCase {
    bool typed;
    QMessageBox::StandardButton answer;
    // Whether a question is expected, and whether the form is still shown afterwards.
    bool asked, open;
  };
  const TCase cases[] = {
      {false, QMessageBox::NoButton, false, false},
      {true, QMessageBox::Cancel, true, true},
      {true, QMessageBox::No, true, false},
      {true, QMessageBox::Yes, true, true},
  };
  for (bool closeBox : {false, true})
    for (const TCase& c : cases) {
      errors.clear();
      // Open is not used here because it types a patient, and the first row needs a form without
      // one.
      form = std::make_unique<TfrmEnterLabOrder>(nullptr, data_);
      form->message = [this](QWidget*, TMessageKind, const std::string& text) { messages.push_back(text); };
      ASSERT_TRUE(test::ShowWindow(form.get()));
      opened_ = true;
      QTRY_VERIFY(form->Prepared());
      if (c.typed) {
        ASSERT_TRUE(test::ClickInView(form->fraPIDEditor->edSurname));
        ASSERT_TRUE(test::TypeText("Smith"));
      }
      // Done in every row, also the one expected to close unasked: a word in the search box alone
      // is no order worth a question.
      ASSERT_TRUE(test::ClickInView(form->edSearch));
      ASSERT_TRUE(test::TypeText("F"));
      const bool asked = test::DismissAnswering(*form, closeBox, c.answer);
      const std::string what = std::string(closeBox ? "close box" : "Esc") + " typed " + std::to_string(c.typed) +
                               " answer " + std::to_string(c.answer);
      EXPECT_EQ(asked, c.asked) << what;
      EXPECT_EQ(form->isVisible(), c.open) << what;
      // No way of closing may leave a built order behind, not even Yes, which is refused here for
      // want of a test.
      EXPECT_TRUE(form->MessageText().empty()) << what;
      // Yes ran the checks of OK.
      EXPECT_EQ(!errors.empty(), c.answer == QMessageBox::Yes) << what;
    }
}

}  // namespace
}  // namespace qv
