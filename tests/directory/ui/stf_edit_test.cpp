// The staff record editor against the tests' MLLP directory peer: the
// validation texts, the provider-number and name checks with the staff
// preview, the update event sent, the read-back by key, and the output
// preferences.
#include "directory/ui/stf_edit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QToolButton>
#include <filesystem>
#include <algorithm>
#include <map>
#include <tuple>

#include "directory/directory_peer.h"
#include "directory/stf_cache.h"
#include "editing/ui/cx_editor.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/xtn_editor.h"
#include "framework/ui/error_dlg.h"
#include "framework/ui/ui_services.h"
#include "hl7/hl7_datetime.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "report/stf_html_page.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Header of the directory's reply to a query. A rule sends it bare for a search that finds no one,
// or with "\r" and one STF record after it for a hit. {ID} stands both in MSH-10, the reply's own
// control ID, and in MSA-2, the control ID being acknowledged.
const std::string kMFR = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M02|{ID}|P|2.3.1\rMSA|AA|{ID}";
// Header of the reply to an update. The tests append an MFI segment, whose first field gives the
// key the editor reads the record back by, and an MFA segment with the event acknowledged.
const std::string kMFK = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFK^M02|{ID}|P|2.3.1\rMSA|AA|{ID}";
// Key 123 in STF-1, provider number in STF-2, name in STF-3 and the active flag in STF-7. There is
// no STF-11, so the record brings no postcode.
const std::string kStored = "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^^^L||||A";
// A second person under key 88, for the tests in which a number or a name is already taken. It has
// no address either, so loading it leaves the postcode blank.
const std::string kKnown = "STF|88|0555551H^^^AUSHICPR^UPIN|JONES^AMY^^^^^L||||A";

// The output preferences written, by key and name.
class TRecordingPrint : public TebInterfacedObject, public IProviderPrint {
 public:
  bool GetFax(int32_t) override { return false; }
  void SetFax(int32_t key, bool v) override { Put(key, "FAX", v ? "1" : "0"); }
  bool GetLabelPrint(int32_t) override { return false; }
  void SetLabelPrint(int32_t key, bool v) override { Put(key, "LABELPRINT", v ? "1" : "0"); }
  std::string GetLabelPrinterSetup(int32_t) override { return ""; }
  void SetLabelPrinterSetup(int32_t key, const std::string& v) override { Put(key, "LABELPRINTERSETUP", v); }
  // True for key 123 alone, while the other getters give the same answer for any key. A ticked
  // Print box therefore shows that the form asked under the key of the record it holds.
  bool GetPrint(int32_t key) override {
    asked.push_back(key);
    return key == 123;
  }
  void SetPrint(int32_t key, bool v) override { Put(key, "PRINT", v ? "1" : "0"); }
  std::string GetPrinterSetup(int32_t) override { return ""; }
  void SetPrinterSetup(int32_t key, const std::string& v) override { Put(key, "PRINTERSETUP", v); }
  // Builds the path the assertions look up: key 123 with "FAX" becomes "PROVIDER123/FAX". A second
  // write to the same path replaces the first, so the map holds the last value.
  void Put(int32_t key, const std::string& name, const std::string& value) {
    written["PROVIDER" + std::to_string(key) + "/" + name] = value;
  }
  std::map<std::string, std::string> written;
  std::vector<int32_t> asked;  // the keys whose Print was read
};

// Melbourne is in one state with two postcodes; Ballarat has one of each.
class TFakePostCodes : public TebInterfacedObject, public IPostCode {
 public:
  // Answers for exactly VIC and MELBOURNE. Any other pair empties the postcode, so a value left
  // over from the caller cannot pass for an answer.
  void GetPostCode(const std::string&, const std::string& state, const std::string& city,
                   std::string& postcode) override {
    postcode = state == "VIC" && city == "MELBOURNE" ? "3000" : "";
  }
  bool GetLocation(const std::string&, const std::string&, std::string&, std::vector<std::string>&) override {
    return false;
  }
  // The state is unambiguous for every city, the postcode for BALLARAT alone: it gets 3350, and
  // any other name gets both 3000 and 3004. This lets a test tell a filled postcode from one left
  // to the user.
  bool GetPostcodesForCity(const std::string&, const std::string& city, std::vector<std::string>& first,
                           std::vector<std::string>& second) override {
    first = {"VIC"};
    second = city == "BALLARAT" ? std::vector<std::string>{"3350"} : std::vector<std::string>{"3000", "3004"};
    return true;
  }
  bool GetCityStateForPostcode(const std::string&, std::string&, std::string&) override { return false; }
  // Returns the same two cities whatever the filter and keeps the filter for the test to read.
  // They are out of alphabetical order, so a sorted list in the dialog has to be sorted by the
  // code that asked.
  void GetMatchingCities(const std::string&, const std::string&, const std::string& filter,
                         std::vector<std::string>& cities) override {
    cities = {"BALLARAT NORTH", "BALLARAT"};
    lastFilter = filter;
  }
  std::string lastFilter;
  // Counts instead of locking: each Lock must be met by one Unlock, and a count other than 0 at
  // the end of a lookup shows a missing half.
  void Lock() override { ++locks; }
  void Unlock() override { --locks; }
  int locks = 0;
};

// Gives each test its own staff cache in its own directory and puts real error lists on screen.
// Dialogs block the call that opens them, so the helpers here arm the answer first and the test
// then makes the click or key press that brings the dialog up.
class STFEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID and the test's name keep test processes that run side by side out of each
    // other's directories; what an earlier run left under the same name is removed before use.
    dir_ = fs::temp_directory_path() / ("stf_edit_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache_ = MakeRef<TSTFCache>(dir_ / "QvADLEdit.STF");
    cache_->SetLastRefresh(Now());
    // The shared cache has to be fetched before it is replaced, since TearDown puts this one back.
    saved_ = GetSTFCache();
    SetSTFCache(cache_);
    // The error list the program shows.
    SetErrorDialogs({[](const TRzErrorHandler& h) { return ShowErrorDialog(h); }, nullptr});
  }
  // Errors are answered with mrCancel again without a dialog, so code that runs later cannot block
  // on a window no one answers. The shared cache is put back before this test's reference is
  // dropped and its directory deleted.
  void TearDown() override {
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
    SetSTFCache(saved_);
    cache_ = nullptr;
    fs::remove_all(dir_);
  }
  // Answers the next modal dialog (the staff preview) with the button of
  // that caption; `then` readies the answer of the dialog that follows.
  static void AnswerPreview(const QString& caption, std::function<void()> then = nullptr) {
    // Call this before the action that opens the preview. The caption is compared with the
    // button's text as it stands, so the mnemonic sign belongs to it: "&Yes", not "Yes".
    test::RunWhenModal([caption, then](QWidget* d) {
      auto* preview = dynamic_cast<TFrmStaffPreview*>(d);
      ASSERT_TRUE(preview) << "no preview shown";
      EXPECT_EQ(preview->windowTitle(), "Staff Identifier Conflict");
      if (then) then();
      for (int i = 0; i < TFraDynamicButtons::kButtons; ++i)
        if (preview->FraDynamicButtons->Button(i)->text() == caption) {
          // The click may open the next dialog and return after that one is closed, which is why
          // `then` has run before it. The loop ends here because the preview has been answered and
          // its buttons need no further look.
          EXPECT_TRUE(test::Click(preview->FraDynamicButtons->Button(i)));
          return;
        }
    });
  }
  // Reads the next error list into `shown` and answers it with the button
  // of that caption ("OK" or "Proceed").
  void AnswerErrors(const QString& button, std::function<void()> then = nullptr) {
    // The texts are copied before the click, while the list still exists. `shown` is emptied when
    // a dialog arrives, not when this is called, so if no list appears it keeps the texts of the
    // one before.
    test::RunWhenModal([this, button, then](QWidget* d) {
      auto* dialog = dynamic_cast<TFrmErrorDlg*>(d);
      ASSERT_TRUE(dialog) << test::Describe(d) << " is no error list";
      shown.clear();
      for (int i = 0; i < dialog->List()->count(); ++i) shown.push_back(FromQString(dialog->List()->item(i)->text()));
      if (then) then();
      EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(dialog, button)));
    });
  }
  // Types over the field of the shown editor.
  static void Type(QWidget* edit, const std::string& text) { ASSERT_TRUE(test::TypeOver(edit, ToQString(text))); }
  // OK follows the changes a moment later.
  static bool OKEnabled(TFrmSTFEdit& form) {
    // Polls for up to two seconds and returns as soon as OK is enabled. To show that OK stays
    // disabled, the tests wait a fixed time instead, since an early look would pass before the
    // form had caught up.
    return QTest::qWaitFor([&form] { return form.btnOK->isEnabled(); }, 2000);
  }
  static void ClickTab(QTabWidget* tabs, const QString& name) { EXPECT_TRUE(test::ClickTab(tabs, name)); }
  // The record of a message, loaded into a shown editor.
  static void Open(TFrmSTFEdit& form, const std::string& stf, THL7ComboBase& holder) {
    // The MSH is segment 0, so the record is segment 1. The model must have it before LoadModel
    // fills the fields from the model.
    holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\r" + stf + "\r");
    form.HL7EditingModel1.SetSTF(As<ISTF>(holder.GetHL7Decoder().GetSegment(1)));
    form.LoadModel();
    ASSERT_TRUE(test::ShowWindow(&form));
  }
  // The requests to the directory (the sex list asks for its table too).
  static std::vector<std::string> Requests(TDirectoryPeer& peer) {
    // Leaves out the requests for code tables, so that counts and positions in the result refer to
    // staff queries and updates alone.
    std::vector<std::string> found;
    for (const std::string& r : peer.Requests())
      if (r.find("HL7_MASTER_TABLE") == std::string::npos) found.push_back(r);
    return found;
  }
  // The MFE-1 codes of the updates in the order sent, such as "MAD" from "MFE|MAD|...". A query
  // has no MFE segment and is skipped. SegmentFields counts the segment's name as index 0, so an
  // index equals the HL7 field number.
  static std::vector<std::string> Events(TDirectoryPeer& peer) {
    std::vector<std::string> events;
    for (const std::string& r : Requests(peer))
      if (!SegmentFields(r, "MFE").empty()) events.push_back(SegmentFields(r, "MFE")[1]);
    return events;
  }

  // The texts of the last error list, filled by AnswerErrors.
  std::vector<std::string> shown;
  fs::path dir_;
  Ref<TSTFCache> cache_;
  Ref<ISTFCache> saved_;
};

TEST_F(STFEdit, ANewEntryIsAddedAndReadBackByTheKeyTheServerGives) {
  // The update is answered with key 123 and the read-back by that key with the stored record. The
  // name search before them gets a reply without a record, so no one matches and the entry goes
  // out as an addition.
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MAD|1||S"},
                       {"PRIMARY_KEY", kMFR + "\r" + kStored},
                       {"QRD", kMFR}});
  THL7EditingModel model;
  // ShowSTFEditor does not return until the editor closes, so the whole session is played inside
  // this callback and the checks on the messages sent come after the call.
  test::RunWhenModal([this, &peer](QWidget* d) {
    auto* form = dynamic_cast<TFrmSTFEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "STF Editor");
    EXPECT_TRUE(form->cbActive->isChecked());
    EXPECT_FALSE(form->edPrimaryKey->isVisible());
    EXPECT_FALSE(form->btnOK->isEnabled()) << "nothing changed yet";

    // Without a surname OK cannot be pressed.
    EXPECT_TRUE(test::Click(form->cbActive));
    // Unticking Active has already changed the record, so what keeps OK disabled here is the name
    // alone: a single space counts as no surname.
    Type(form->edFamilyName, " ");
    QTest::qWait(300);
    EXPECT_FALSE(form->btnOK->isEnabled()) << "no surname";
    // Every other validation text; the errors refuse the save.
    Type(form->edFamilyName, "SMITH");
    ASSERT_TRUE(OKEnabled(*form));
    AnswerErrors("OK");
    EXPECT_TRUE(test::Click(form->btnOK));
    // A copy, because the next error list replaces `shown`. It is sorted since the order of the
    // messages is not part of the check.
    std::vector<std::string> texts = shown;
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Entry is marked as inactive", "First name is blank",
                                               "No Provider number specified", "You must enter a postcode"}));
    EXPECT_TRUE(Requests(peer).empty());
    EXPECT_TRUE(form->isVisible());
    // Ticking Active again, with the first name and postcode typed, leaves the missing provider
    // number as the one message. That is a warning, so the list can be passed with "Proceed".
    EXPECT_TRUE(test::Click(form->cbActive));
    Type(form->edFirstName, "JOHN");
    Type(form->edPostCode, "3000");
    AnswerErrors("Proceed");
    EXPECT_TRUE(test::Click(form->btnOK));
  });
  ASSERT_TRUE(ShowSTFEditor(nullptr, model, mtORU_W, true));
  EXPECT_EQ(shown, (std::vector<std::string>{"No Provider number specified"})) << "a warning the user passed";
  const auto requests = Requests(peer);
  // In order: the search by name and postcode, the update, and the read-back by key.
  ASSERT_EQ(requests.size(), 3u);
  // No provider number: the name and postcode are checked first.
  EXPECT_NE(requests[0].find("SMITH^JOHN"), std::string::npos);
  EXPECT_EQ(SegmentFields(requests[0], "QRF")[1], "3000");
  EXPECT_EQ(Events(peer), (std::vector<std::string>{"MAD"}));
  const auto stf = SegmentFields(requests[1], "STF");
  EXPECT_EQ(stf[3], "SMITH^JOHN^^^^^L");
  EXPECT_EQ(stf[7], "A");
  // Takes what follows the last '^' of STF-11, the address type, here "O".
  EXPECT_EQ(stf[11].substr(stf[11].rfind('^') + 1), "O");
  // The key comes from the MFI segment of the update's reply; the user never saw or typed it.
  EXPECT_EQ(SegmentFields(requests[2], "QRD")[9], "123");
  EXPECT_EQ(model.GetSTF()->GetPrimary_Key_Value_STF()->GetIdentifier(), "123");
  // The user gave no provider number. The cache knows this one because the record read back
  // carries it, so the entry comes from the directory's record and not from the typed one.
  EXPECT_TRUE(cache_->Contains("0423451X"));
}

TEST_F(STFEdit, ActiveChangesSendDeactivateAndReactivateAndAMissingKeyFails) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  // The click flips the flag, so an active record is deactivated with MDC and an inactive one
  // reactivated with MAC. A change that leaves the flag alone is a plain update, MUP.
  struct {
    std::string flag;
    bool click;  // on Active; else the degree is typed
    std::string sent;
  } cases[] = {{"A", true, "MDC"}, {"I", true, "MAC"}, {"A", false, "MUP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    TFrmSTFEdit form;
    THL7ComboBase holder;
    // The address holds just its fifth component, the postcode. Without it the missing postcode
    // would be an error and the save would be refused.
    Open(form, "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||" + c.flag + "||||^^^^3000", holder);
    if (c.click)
      EXPECT_TRUE(test::Click(form.cbActive));
    else
      Type(form.edDegree, "FRACP");
    ASSERT_TRUE(OKEnabled(form));
    // Unticking Active is a warning the user passes.
    if (c.sent == "MDC") AnswerErrors("Proceed");
    EXPECT_TRUE(test::Click(form.btnOK));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // One peer serves all the cases and keeps every request, so the last event is the one this
    // case sent.
    EXPECT_EQ(Events(peer).back(), c.sent);
  }
  EXPECT_EQ(SegmentFields(Requests(peer).back(), "QRD")[9], "123") << "MAC and MDC keep the record's key";

  // MUP without an MFI in the reply: no key, and the editor stays open.
  peer.SetRules({{"MFN^M02", kMFK + "\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  TFrmSTFEdit form;
  THL7ComboBase holder;
  Open(form, "STF|123||SMITH^JOHN||||A||||^^^^3000", holder);
  Type(form.edDegree, "FRACP");
  ASSERT_TRUE(OKEnabled(form));
  QString message;
  // One click on OK brings up two dialogs in turn, the warning list and then the message box. The
  // answer to the box is therefore armed while the list is still open.
  AnswerErrors("Proceed", [&message] { test::AnswerMessage(&message); });
  EXPECT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(shown, (std::vector<std::string>{"No Provider number specified"}));
  EXPECT_EQ(message, "Failed to retrieve updated STF record - no key returned");
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.isVisible());
}

// A title or state the fixed lists lack ("DR", "Vic" from another system)
// is sent back as it was stored; a listed one the user picks replaces it.
TEST_F(STFEdit, ATitleOrStateOutsideTheListsSurvivesTheSave) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  // An empty pickTitle leaves the title alone. The third case picks a listed title but keeps the
  // unlisted state "Vic", so replacing one value must not disturb the other. The expected names
  // also carry the degree typed below and the name type "L", which the opened record lacks.
  struct {
    std::string prefix, state, pickTitle, sentName, sentState;
  } cases[] = {{"DR", "Vic", "", "SMITH^JOHN^^^DR^FRACP^L", "Vic"},
               {"Dr.", "VIC", "", "SMITH^JOHN^^^Dr.^FRACP^L", "VIC"},
               {"DR", "Vic", "Prof.", "SMITH^JOHN^^^Prof.^FRACP^L", "Vic"}};
  for (const auto& c : cases) {
    TFrmSTFEdit form;
    THL7ComboBase holder;
    Open(form, "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^" + c.prefix + "||||A||||^^^" + c.state + "^3000",
         holder);
    // The combo has to show a value its list does not contain; a blank field here would mean the
    // stored title was lost before any save.
    EXPECT_EQ(FromQString(form.edTitle->currentText()), c.prefix);
    EXPECT_EQ(FromQString(form.edState->currentText()), c.state);
    if (!c.pickTitle.empty()) {
      ASSERT_TRUE(test::Click(form.edTitle->lineEdit() ? static_cast<QWidget*>(form.edTitle->lineEdit()) : form.edTitle));
      if (QApplication::activePopupWidget()) {
        // Escape is pressed just while a popup is open, where it closes the popup. Without one it
        // would reach the editor, which takes it as a wish to close.
        ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
      }
      ASSERT_TRUE(test::ChooseInCombo(form.edTitle, ToQString(c.pickTitle)));
    }
    // The degree gives the record a change, without which OK would stay disabled in the cases that
    // pick no title.
    Type(form.edDegree, "FRACP");
    ASSERT_TRUE(OKEnabled(form));
    EXPECT_TRUE(test::Click(form.btnOK));
    ASSERT_EQ(form.result(), QDialog::Accepted) << c.prefix;
    // The last request is the read-back, so the update is the one before it.
    const auto stf = SegmentFields(Requests(peer).end()[-2], "STF");
    EXPECT_EQ(stf[3], c.sentName) << c.prefix;
    const std::string address = stf[11];
    // The state is the fourth component, so this steps past three separators. In "^^^Vic^3000"
    // they are at 0, 1 and 2, the state starts at 3 and the next '^' is at 6, which gives three
    // characters, "Vic".
    const size_t state = address.find('^', address.find('^', address.find('^') + 1) + 1) + 1;
    EXPECT_EQ(address.substr(state, address.find('^', state) - state), c.sentState) << c.prefix;
  }
}

// Esc or the close box after typing asks before the typed work goes; an
// untouched editor closes at once.
TEST_F(STFEdit, EscAndTheCloseBoxAskBeforeTypedWorkIsLost) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  // Cancel keeps the editor open, No closes it without sending, and Yes saves as OK does. `sent`
  // is a running total, because the peer is shared by the cases; the one case that sends comes
  // last, so the others can expect 0.
  const struct {
    bool esc;  // else the close box
    QMessageBox::StandardButton answer;
    bool closed;
    size_t sent;  // updates sent so far
  } cases[] = {{true, QMessageBox::Cancel, false, 0},
               {true, QMessageBox::No, true, 0},
               {false, QMessageBox::Cancel, false, 0},
               {false, QMessageBox::No, true, 0},
               {true, QMessageBox::Yes, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.esc ? "Esc, " : "close box, ") + std::to_string(c.answer));
    TFrmSTFEdit form;
    THL7ComboBase holder;
    Open(form, "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||A||||^^^^3000", holder);
    Type(form.edDegree, "FRACP");
    QString asked;
    test::RunWhenModal([&asked, &c](QWidget* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      ASSERT_TRUE(box) << test::Describe(d);
      asked = box->text();
      EXPECT_TRUE(test::Click(box->button(c.answer)));
    });
    if (c.esc)
      ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
    else
      ASSERT_TRUE(test::CloseByWindowManager(&form));
    test::Settle();
    // `asked` stays empty if no question came up, so this also proves that the box was shown.
    EXPECT_EQ(asked, "Keep the changes you made?");
    EXPECT_EQ(form.isVisible(), !c.closed);
    EXPECT_EQ(Events(peer).size(), c.sent);
    if (!c.closed) {
      EXPECT_EQ(FromQString(form.edDegree->text()), "FRACP") << "the typed work stays";
    }
  }
  TFrmSTFEdit untouched;
  THL7ComboBase holder;
  // Nothing is typed and no answer is armed, so the editor must close without a question.
  Open(untouched, kStored, holder);
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_FALSE(untouched.isVisible());
}

TEST_F(STFEdit, ProviderNumbersAreCheckedAgainstTheDirectory) {
  // The known number gets JONES's record; any other query gets a reply without one. No rule covers
  // an update, as this test saves nothing.
  TDirectoryPeer peer({{"0555551H", kMFR + "\r" + kKnown}, {"QRD", kMFR}});
  TFrmSTFEdit form;
  form.NewEntry = true;
  form.LoadModel();
  ASSERT_TRUE(test::ShowWindow(&form));

  // An invalid number: Tab out of the field and a change of tab are refused
  // with the error, and the number keeps the focus.
  Type(form.edProviderNumber, "0423451Y");
  AnswerErrors("OK");
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(shown, (std::vector<std::string>{"Provider number is invalid"}));
  // Lets pending events run, so that the focus is checked where it settles and not in the middle
  // of the refused move.
  QTest::qWait(20);
  EXPECT_TRUE(test::HasFocus(form.edProviderNumber));
  EXPECT_EQ(form.edProviderNumber->selectedText(), "0423451Y");
  // The same text is expected again. Without this the old list would satisfy the check even if the
  // change of tab brought up no error.
  shown.clear();
  AnswerErrors("OK");
  ClickTab(form.PageControl, "Identifiers");
  // The refused change of tab leaves the first page in front.
  EXPECT_EQ(form.PageControl->currentIndex(), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Provider number is invalid"}));
  EXPECT_TRUE(Requests(peer).empty());

  // A number nobody has: no question.
  Type(form.edProviderNumber, "0423451X");
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(Requests(peer).size(), 1u);
  EXPECT_FALSE(test::HasFocus(form.edProviderNumber));

  // A known number, No, then OK: the number is emptied.
  QString asked;
  // One Tab leads to two dialogs: No in the preview brings up the message box, whose answer is
  // armed just before No is clicked.
  AnswerPreview("&No", [&asked] {
    test::RunWhenModal([&asked](QWidget* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      ASSERT_TRUE(box) << test::Describe(d);
      asked = box->text();
      EXPECT_TRUE(test::Click(box->button(QMessageBox::Ok)));
    });
  });
  Type(form.edProviderNumber, "0555551H");
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(asked, "Please enter a different Staff Identifier.");
  EXPECT_EQ(FromQString(form.edProviderNumber->text()), "");
  EXPECT_FALSE(form.NewEntry);

  // Yes loads the known record.
  AnswerPreview("&Yes");
  Type(form.edProviderNumber, "0555551H");
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(FromQString(form.edFamilyName->text()), "JONES");
  EXPECT_EQ(form.HL7EditingModel1.ChangeCount, 1);
  EXPECT_TRUE(form.NewEntry);
}

TEST_F(STFEdit, ANewRecordWithoutProviderNumberIsMatchedByNameAndPostcode) {
  // The search is recognised by the name in it and finds key 88. The update is then answered with
  // the same key, and the read-back returns the same record.
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|88\rMFA|MUP|1||S"},
                       {"PRIMARY_KEY", kMFR + "\r" + kKnown},
                       {"JONES^AMY", kMFR + "\r" + kKnown}});
  TFrmSTFEdit form;
  form.NewEntry = true;
  form.LoadModel();
  ASSERT_TRUE(test::ShowWindow(&form));
  Type(form.edFamilyName, "JONES");
  Type(form.edFirstName, "AMY");
  Type(form.edPostCode, "3000");
  ASSERT_TRUE(OKEnabled(form));
  // The missing provider number is reported first. "Proceed" starts the search by name, and its
  // hit opens the preview, so the preview's answer is armed from within the error list.
  AnswerErrors("Proceed", [] { AnswerPreview("&Yes"); });
  EXPECT_TRUE(test::Click(form.btnOK));
  EXPECT_TRUE(form.isVisible()) << "the user sees the record found first";
  EXPECT_EQ(Events(peer).size(), 0u);
  EXPECT_EQ(SegmentFields(Requests(peer).front(), "QRF")[1], "3000");
  // The key field is hidden for a new entry and appears once the form holds a record the directory
  // knows.
  EXPECT_EQ(FromQString(form.edPrimaryKey->text()), "88");
  EXPECT_TRUE(form.edPrimaryKey->isVisible());
  EXPECT_FALSE(form.NewEntry);
  Type(form.edPostCode, "3000");  // the directory's record has none
  // No answer is armed for this click: the record found brings its own provider number, so there
  // is no warning to pass.
  EXPECT_TRUE(test::Click(form.btnOK));  // asked once only
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The record already has key 88, so it is changed with MUP and not added with MAD.
  EXPECT_EQ(Events(peer), (std::vector<std::string>{"MUP"}));
}

TEST_F(STFEdit, TheCityFillsStateAndPostcodeAndTheStreetIsCapitalised) {
  auto postCodes = MakeRef<TFakePostCodes>();
  TFrmSTFEdit form;
  form.SetPostCodes(postCodes);
  form.LoadModel();
  ASSERT_TRUE(test::ShowWindow(&form));
  // F2 in the city: the matching cities, sorted, to choose from.
  Type(form.edCity, "BALL");
  std::vector<QString> offered;
  test::RunWhenModal([&offered](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Choose city");
    auto* list = dialog->findChild<QListWidget*>("ListBox1");
    ASSERT_TRUE(list);
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text());
    // Matched exactly, because the other row begins with the same word and a looser match could
    // pick "BALLARAT NORTH".
    EXPECT_TRUE(test::Click(list->viewport(), list->visualItemRect(list->findItems("BALLARAT", Qt::MatchExactly)[0]).center()));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(dialog, "OK")));
  });
  ASSERT_TRUE(test::PressKey(Qt::Key_F2));
  EXPECT_EQ(postCodes->lastFilter, "BALL");
  EXPECT_EQ(offered, (std::vector<QString>{"BALLARAT", "BALLARAT NORTH"}));
  EXPECT_EQ(FromQString(form.edCity->text()), "BALLARAT");
  EXPECT_EQ(FromQString(form.edPostCode->text()), "3350");
  // A city typed and left.
  auto typeCity = [&](const char* city) {
    // The lookup runs when the field is left, so typing alone would fill in nothing.
    Type(form.edCity, city);
    ASSERT_TRUE(test::Tab());
  };
  typeCity("BALLARAT");
  EXPECT_EQ(FromQString(form.edState->currentText()), "VIC");
  EXPECT_EQ(FromQString(form.edPostCode->text()), "3350");
  // The looked-up value must reach the record as well as the field, since the record is what gets
  // sent.
  EXPECT_EQ(form.HL7EditingModel1.GetSTF()->GetOffice_Home_Address(0)->GetPostCode(), "3350");
  EXPECT_TRUE(test::HasFocus(form.edAreaCode)) << "both found: on to the phone";
  typeCity("MELBOURNE");
  // Both 3000 and 3004 fit, so the 3350 of the city before is cleared and not left standing beside
  // the new name.
  EXPECT_EQ(FromQString(form.edPostCode->text()), "") << "two postcodes: the user chooses";
  EXPECT_TRUE(test::HasFocus(form.edPostCode));
  // Back to the state and on: the city in its state.
  ASSERT_TRUE(test::BackTab());
  EXPECT_TRUE(test::HasFocus(form.edState));
  ASSERT_TRUE(test::Tab());
  // Leaving the state asks for the postcode by state and city together, and for VIC and MELBOURNE
  // that has the one answer 3000.
  EXPECT_EQ(FromQString(form.edPostCode->text()), "3000") << "the city in its state";
  EXPECT_EQ(postCodes->locks, 0);
  // An unchanged city asks nothing.
  Type(form.edPostCode, "9999");
  ASSERT_TRUE(test::Click(form.edCity));
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(FromQString(form.edPostCode->text()), "9999");

  Type(form.edStreet, "12 high street");
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(form.HL7EditingModel1.GetSTF()->GetOffice_Home_Address(0)->GetStreetAddress(), "12 High Street");
}

TEST_F(STFEdit, TheBackupPersonIsChosenWithTheStaffLookup) {
  TDirectoryPeer peer({{"QRD", kMFR + "\r" + kKnown}});
  TFrmSTFEdit form;
  form.LoadModel();
  ASSERT_TRUE(test::ShowWindow(&form));
  // The tab must be in front before the button is sought: widgets on a hidden page do not count as
  // visible, and the loop below goes by visibility.
  ClickTab(form.PageControl, "Other");
  // The search button at the field's end.
  QToolButton* search = nullptr;
  for (QToolButton* b : form.edBackupPerson->findChildren<QToolButton*>())
    if (b->isVisible()) search = b;
  ASSERT_TRUE(search);
  test::RunWhenModal([](QWidget* d) {
    auto* lookup = dynamic_cast<TFrmStaffLookup*>(d);
    ASSERT_TRUE(lookup);
    EXPECT_FALSE(lookup->AddButton->isVisible());
    EXPECT_TRUE(test::Click(lookup->Edit1));
    EXPECT_TRUE(test::TypeText("jones"));
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));  // searches
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));  // takes the first row
  });
  EXPECT_TRUE(test::Click(search));
  // Refers to the model's own element, so the same reference shows the emptied value after the
  // second lookup.
  Ref<IHL7CE> backup = form.HL7EditingModel1.GetSTF()->GetBackup_Person_ID(0);
  // The person is stored by provider number, not by the directory's key 88.
  EXPECT_EQ(backup->GetIdentifier(), "0555551H");
  EXPECT_NE(backup->GetText().find("JONES"), std::string::npos) << backup->GetText();
  EXPECT_EQ(FromQString(form.edBackupPerson->text()), backup->GetText());
  EXPECT_EQ(form.HL7EditingModel1.ChangeCount, 2);
  // Nothing chosen empties it.
  test::RunWhenModal([](QWidget* d) {
    auto* lookup = dynamic_cast<TFrmStaffLookup*>(d);
    ASSERT_TRUE(lookup);
    // Cancelling clears the earlier choice; it does not keep it.
    EXPECT_TRUE(test::Click(lookup->btnCancel));
  });
  EXPECT_TRUE(test::Click(search));
  EXPECT_EQ(backup->GetIdentifier(), "");
  EXPECT_EQ(FromQString(form.edBackupPerson->text()), "");
}

TEST_F(STFEdit, TheOutputTabListsThePrinterManagersSetupsAndTheLabelLayouts) {
  Ref<IebGlobalStorage> g = GetFramework()->GetGlobalStorage();
  // Each setup needs two entries: its name under PRINTER_SETUPS and a section of its own with the
  // printer and the port.
  for (const auto& [name, printer, port] : {std::tuple{"Letterhead", "LaserA", "lp0"}, {"Plain", "LaserB", "lp1"}}) {
    g->WriteString("PRINTER_SETUPS", name, printer);
    g->WriteString(std::string("PRINTER_SETTINGS/") + name, "PrinterName", printer);
    g->WriteString(std::string("PRINTER_SETTINGS/") + name, "PrinterPort", port);
  }
  // The layouts sit in sections numbered from 0 and are offered in that order; "Specimens" comes
  // before "Addresses", so the list is not sorted by name.
  g->WriteString("LABELS0", "LABELLAYOUTNAME", "Specimens");
  g->WriteString("LABELS1", "LABELLAYOUTNAME", "Addresses");
  auto manager = MakeRef<TPrinterManager>();
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  auto print = MakeRef<TRecordingPrint>();
  TFrmSTFEdit form;
  form.SetProviderPrint(print);
  form.SetPrinterManager(manager);
  THL7ComboBase holder;
  Open(form, "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||A||||^^^^3000", holder);
  std::vector<std::string> setups, layouts;
  for (int i = 0; i < form.cbxPrinter->count(); ++i) setups.push_back(FromQString(form.cbxPrinter->itemText(i)));
  for (int i = 0; i < form.cbxLabelPrinter->count(); ++i) layouts.push_back(FromQString(form.cbxLabelPrinter->itemText(i)));
  EXPECT_EQ(setups, (std::vector<std::string>{"Letterhead", "Plain"}));
  EXPECT_EQ(layouts, (std::vector<std::string>{"Specimens", "Addresses"}));
  // The preference names the setup by its three values.
  ClickTab(form.PageControl, "Output");
  EXPECT_TRUE(form.cbPrint->isChecked()) << "read under the key";
  EXPECT_TRUE(test::ChooseInCombo(form.cbxPrinter, "Plain"));
  ASSERT_TRUE(OKEnabled(form));
  EXPECT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The global storage outlives this test, so the sections it wrote are erased before they can
  // show up in the lists of another.
  for (const char* s : {"PRINTER_SETTINGS/Letterhead", "PRINTER_SETTINGS/Plain", "PRINTER_SETUPS", "LABELS0", "LABELS1"})
    g->EraseSection(s);
  EXPECT_EQ(print->written["PROVIDER123/PRINTERSETUP"], "Plain,LaserB,lp1");
}

TEST_F(STFEdit, OutputOptionsAloneEnableOKAndAreStoredUnderTheKey) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  auto print = MakeRef<TRecordingPrint>();
  TFrmSTFEdit form;
  form.SetProviderPrint(print);
  THL7ComboBase holder;
  // Seven separators after the address put the title in STF-18.
  Open(form, "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||A||||^^^^3000|||||||Ship's surgeon", holder);
  EXPECT_TRUE(form.cbPrint->isChecked()) << "read under the key";
  // Reading the preferences ticks boxes, which must not count as a change; the wait gives a
  // wrongly enabled OK time to show.
  QTest::qWait(300);
  EXPECT_FALSE(form.btnOK->isEnabled());
  ClickTab(form.PageControl, "Output");
  EXPECT_TRUE(test::Click(form.cbFax));
  // The output options are not part of the STF record, so the form has to notice their change
  // apart from the model's.
  EXPECT_TRUE(form.OutputOptionsChanged());
  EXPECT_TRUE(form.btnOK->isEnabled());
  EXPECT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The update goes out although no field of the record changed, and it carries the title as it
  // was stored.
  EXPECT_EQ(SegmentFields(Requests(peer).front(), "STF")[18], "Ship's surgeon") << "a title the code set lacks stays";
  EXPECT_EQ(print->written["PROVIDER123/FAX"], "1");
  // Print was not touched, yet it is written too: the save stores the whole set of options and not
  // just the changed one.
  EXPECT_EQ(print->written["PROVIDER123/PRINT"], "1");
  // Counted instead of read with [], which would insert an empty entry and could not tell an empty
  // value written from none written.
  EXPECT_EQ(print->written.count("PROVIDER123/PRINTERSETUP"), 1u);
  EXPECT_EQ(print->written.count("PROVIDER123/LABELPRINTERSETUP"), 1u);
}

TEST_F(STFEdit, OutputOptionsAreReadForEveryNumericIdentifierNegativeOnesToo) {
  // Spaces around a number are ignored, so " 7 " is read as 7. Text with a letter before or after
  // the digits is no number, and neither is an empty identifier; for these no preference is read
  // at all.
  const struct {
    const char* identifier;
    std::vector<int32_t> asked;
  } cases[] = {{"123", {123}}, {"-5", {-5}}, {" 7 ", {7}}, {"x5", {}}, {"5x", {}}, {"", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    auto print = MakeRef<TRecordingPrint>();
    TFrmSTFEdit form;
    form.SetProviderPrint(print);
    // The key is set before LoadModel, because that is when the preferences are read.
    form.HL7EditingModel1.GetSTF()->GetPrimary_Key_Value_STF()->SetIdentifier(c.identifier);
    form.LoadModel();
    EXPECT_EQ(print->asked, c.asked);
  }
}

TEST_F(STFEdit, TheModelsDialogsOpenTheEditorAndTheViewer) {
  THL7EditingModel model;
  model.GetSTF()->GetStaff_Name()->SetFamilyName("VIEWED");
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmSTFEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->ViewOnly);
    EXPECT_TRUE(form->edFamilyName->isReadOnly());
    EXPECT_EQ(FromQString(form->edFamilyName->text()), "VIEWED");
    // Nothing can be changed in the viewer, yet OK must be enabled: it is what closes the window
    // with success.
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_TRUE(test::Click(form->btnOK));
  });
  EXPECT_TRUE(model.ViewSTF());

  // The viewer changes nothing of the record it shows: a choice in a list
  // or a click on a box is refused as a typed text is.
  model.GetSTF()->GetStaff_Name()->SetPrefix("Dr.");
  model.GetSTF()->SetActive_Inactive_Flag("A");
  model.GetSTF()->GetOffice_Home_Address(0)->SetState("VIC");
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmSTFEdit*>(d);
    ASSERT_TRUE(form);
    // A click on a list or a box does nothing: they are disabled.
    for (QComboBox* combo : {static_cast<QComboBox*>(form->edTitle), static_cast<QComboBox*>(form->edState)})
      EXPECT_FALSE(test::Click(combo));
    // Click reports false for a disabled widget, so the refusal itself is the expected result.
    EXPECT_FALSE(test::Click(form->cbActive));
    EXPECT_FALSE(form->FraXTNList1->isEnabled());
    EXPECT_FALSE(form->FraCXList1->isEnabled());
    EXPECT_TRUE(test::Click(form->btnOK));
  });
  EXPECT_TRUE(model.ViewSTF());
  EXPECT_EQ(model.GetSTF()->GetStaff_Name()->GetPrefix(), "Dr.");
  EXPECT_EQ(model.GetSTF()->GetOffice_Home_Address(0)->GetState(), "VIC");
  EXPECT_EQ(model.GetSTF()->GetActive_Inactive_Flag(), "A");
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmSTFEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->NewEntry);
    // The model still holds VIEWED, but EditSTF starts from an empty record; cancelling makes it
    // return false.
    EXPECT_EQ(FromQString(form->edFamilyName->text()), "") << "a new record";
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  EXPECT_FALSE(model.EditSTF());

  // The provider page's "Edit" link opens the editor on its record.
  model.GetSTF()->GetStaff_Name()->SetFamilyName("PAGED");
  auto page = MakeRef<TSTFHTMLPage>(model.GetSTF(), false);
  bool opened = false;
  test::RunWhenModal([&opened](QWidget* d) {
    auto* form = dynamic_cast<TFrmSTFEdit*>(d);
    ASSERT_TRUE(form);
    opened = true;
    // Unlike EditSTF above, the page's link edits the record the page was built on, so this is no
    // new entry and the name is filled in.
    EXPECT_FALSE(form->NewEntry);
    EXPECT_EQ(FromQString(form->edFamilyName->text()), "PAGED");
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  THTMLPageEvent edit(nullptr, "action=Edit&hint=Edit+staff+details&refresh=1", 0);
  bool handled = false;
  page->DoAction(edit, handled);
  // The checks inside the callback run just if the editor appears, so this flag is what fails when
  // the link opens nothing.
  EXPECT_TRUE(opened);
  EXPECT_TRUE(handled);
}

}  // namespace
}  // namespace qv
