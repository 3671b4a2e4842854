// The staff record editor against the tests' MLLP directory peer: the
// validation texts, the provider-number and name checks with the staff
// preview, the update event sent, the read-back by key, and the output
// preferences.
#include "directory/ui/stf_edit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTimer>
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

const std::string kMFR = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M02|{ID}|P|2.3.1\rMSA|AA|{ID}";
const std::string kMFK = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFK^M02|{ID}|P|2.3.1\rMSA|AA|{ID}";
const std::string kStored = "STF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^^^L||||A";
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
  bool GetPrint(int32_t key) override {
    asked.push_back(key);
    return key == 123;
  }
  void SetPrint(int32_t key, bool v) override { Put(key, "PRINT", v ? "1" : "0"); }
  std::string GetPrinterSetup(int32_t) override { return ""; }
  void SetPrinterSetup(int32_t key, const std::string& v) override { Put(key, "PRINTERSETUP", v); }
  void Put(int32_t key, const std::string& name, const std::string& value) {
    written["PROVIDER" + std::to_string(key) + "/" + name] = value;
  }
  std::map<std::string, std::string> written;
  std::vector<int32_t> asked;  // the keys whose Print was read
};

// Melbourne is in one state with two postcodes; Ballarat has one of each.
class TFakePostCodes : public TebInterfacedObject, public IPostCode {
 public:
  void GetPostCode(const std::string&, const std::string& state, const std::string& city,
                   std::string& postcode) override {
    postcode = state == "VIC" && city == "MELBOURNE" ? "3000" : "";
  }
  bool GetLocation(const std::string&, const std::string&, std::string&, std::vector<std::string>&) override {
    return false;
  }
  bool GetPostcodesForCity(const std::string&, const std::string& city, std::vector<std::string>& first,
                           std::vector<std::string>& second) override {
    first = {"VIC"};
    second = city == "BALLARAT" ? std::vector<std::string>{"3350"} : std::vector<std::string>{"3000", "3004"};
    return true;
  }
  bool GetCityStateForPostcode(const std::string&, std::string&, std::string&) override { return false; }
  void GetMatchingCities(const std::string&, const std::string&, const std::string& filter,
                         std::vector<std::string>& cities) override {
    cities = {"BALLARAT NORTH", "BALLARAT"};
    lastFilter = filter;
  }
  std::string lastFilter;
  void Lock() override { ++locks; }
  void Unlock() override { --locks; }
  int locks = 0;
};

class STFEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("stf_edit_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache_ = MakeRef<TSTFCache>(dir_ / "QvADLEdit.STF");
    cache_->SetLastRefresh(Now());
    saved_ = GetSTFCache();
    SetSTFCache(cache_);
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       shown.clear();
                       for (const TRzError& e : h.Items()) shown.push_back(e.Message);
                       return ButtonModeOf(h.Items()) == TRzButtonMode::Proceed ? int32_t(mrProceed) : int32_t(mrOk);
                     },
                     nullptr});
    savedQuestion_ = TFrmSTFEdit::DifferentIdentifierQuestion();
  }
  void TearDown() override {
    TFrmSTFEdit::DifferentIdentifierQuestion() = savedQuestion_;
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
    SetSTFCache(saved_);
    cache_ = nullptr;
    fs::remove_all(dir_);
  }
  // Answers the next modal dialog (the staff preview) with the button of
  // that caption.
  static void AnswerPreview(const QString& caption) {
    test::RunWhenModal([caption](QWidget* d) {
      auto* preview = dynamic_cast<TFrmStaffPreview*>(d);
      ASSERT_TRUE(preview) << "no preview shown";
      EXPECT_EQ(preview->windowTitle(), "Staff Identifier Conflict");
      for (int i = 0; i < TFraDynamicButtons::kButtons; ++i)
        if (preview->FraDynamicButtons->Button(i)->text() == caption) {
          EXPECT_TRUE(test::Click(preview->FraDynamicButtons->Button(i)));
          return;
        }
    });
  }
  // Types over the edit of the shown editor; the value is stored as on
  // leaving the field.
  static void Type(THL7Edit* edit, const std::string& text) {
    ASSERT_TRUE(test::TypeOver(edit, ToQString(text)));
    edit->Save();
  }
  // The requests to the directory (the sex list asks for its table too).
  static std::vector<std::string> Requests(TDirectoryPeer& peer) {
    std::vector<std::string> found;
    for (const std::string& r : peer.Requests())
      if (r.find("HL7_MASTER_TABLE") == std::string::npos) found.push_back(r);
    return found;
  }
  static std::vector<std::string> Events(TDirectoryPeer& peer) {
    std::vector<std::string> events;
    for (const std::string& r : Requests(peer))
      if (!SegmentFields(r, "MFE").empty()) events.push_back(SegmentFields(r, "MFE")[1]);
    return events;
  }

  std::vector<std::string> shown;
  fs::path dir_;
  Ref<TSTFCache> cache_;
  Ref<ISTFCache> saved_;
  std::function<int32_t(const std::string&)> savedQuestion_;
};

TEST_F(STFEdit, ANewEntryIsAddedAndReadBackByTheKeyTheServerGives) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MAD|1||S"},
                       {"PRIMARY_KEY", kMFR + "\r" + kStored},
                       {"QRD", kMFR}});
  THL7EditingModel model;
  test::RunWhenModal([this, &peer](QWidget* d) {
    auto* form = dynamic_cast<TFrmSTFEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "STF Editor");
    EXPECT_TRUE(form->cbActive->isChecked());
    EXPECT_FALSE(form->edPrimaryKey->isVisible());
    EXPECT_FALSE(form->btnOK->isEnabled()) << "nothing changed yet";

    // Every validation text; the errors refuse the save.
    EXPECT_TRUE(test::Click(form->cbActive, QPoint(8, form->cbActive->height() / 2)));
    EXPECT_THROW(form->actOK(), EAbort);
    std::vector<std::string> texts = shown;
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Entry is marked as inactive", "First name is blank",
                                               "No Provider number specified", "You must enter a Surname",
                                               "You must enter a postcode"}));
    EXPECT_TRUE(Requests(peer).empty());
    EXPECT_TRUE(test::Click(form->cbActive, QPoint(8, form->cbActive->height() / 2)));
    Type(form->edFamilyName, "SMITH");
    Type(form->edFirstName, "JOHN");
    Type(form->edPostCode, "3000");
    form->UpdateActions();
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_TRUE(test::Click(form->btnOK));
  });
  ASSERT_TRUE(ShowSTFEditor(nullptr, model, mtORU_W, true));
  EXPECT_EQ(shown, (std::vector<std::string>{"No Provider number specified"})) << "a warning the user passed";
  const auto requests = Requests(peer);
  ASSERT_EQ(requests.size(), 3u);
  // No provider number: the name and postcode are checked first.
  EXPECT_NE(requests[0].find("SMITH^JOHN"), std::string::npos);
  EXPECT_EQ(SegmentFields(requests[0], "QRF")[1], "3000");
  EXPECT_EQ(Events(peer), (std::vector<std::string>{"MAD"}));
  const auto stf = SegmentFields(requests[1], "STF");
  EXPECT_EQ(stf[3], "SMITH^JOHN^^^^^L");
  EXPECT_EQ(stf[7], "A");
  EXPECT_EQ(stf[11].substr(stf[11].rfind('^') + 1), "O");
  EXPECT_EQ(SegmentFields(requests[2], "QRD")[9], "123");
  EXPECT_EQ(model.GetSTF()->GetPrimary_Key_Value_STF()->GetIdentifier(), "123");
  EXPECT_TRUE(cache_->Contains("0423451X"));
}

TEST_F(STFEdit, ActiveChangesSendDeactivateAndReactivateAndAMissingKeyFails) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  struct {
    std::string flag;
    bool uncheck;
    int event;
    std::string sent;
  } cases[] = {{"A", true, 4, "MDC"}, {"I", true, 3, "MAC"}, {"A", false, 0, "MUP"}};
  for (const auto& c : cases) {
    TFrmSTFEdit form;
    THL7ComboBase holder;
    holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\rSTF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||" +
                          c.flag + "\r");
    Ref<ISTF> stf = As<ISTF>(holder.GetHL7Decoder().GetSegment(1));
    stf->GetOffice_Home_Address(0)->SetPostCode("3000");
    form.HL7EditingModel1.SetSTF(stf);
    form.LoadModel();
    if (c.uncheck) form.cbActive->Click();  // unchecks "A", checks "I"
    EXPECT_EQ(form.EventCode(), c.event) << c.sent;
    form.actOK();
    EXPECT_EQ(form.result(), QDialog::Accepted) << c.sent;
    EXPECT_EQ(Events(peer).back(), c.sent);
  }
  EXPECT_EQ(SegmentFields(Requests(peer).back(), "QRD")[9], "123") << "MAC and MDC keep the record's key";

  // MUP without an MFI in the reply: no key.
  peer.SetRules({{"MFN^M02", kMFK + "\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  TFrmSTFEdit form;
  form.HL7EditingModel1.SetSTF(As<ISTF>(THL7ComboBase::NewSegment("STF", nullptr)));
  Ref<ISTF> stf = form.HL7EditingModel1.GetSTF();
  stf->GetStaff_Name()->SetFamilyName("SMITH");
  stf->SetActive_Inactive_Flag("A");
  stf->GetOffice_Home_Address(0)->SetPostCode("3000");
  stf->GetPrimary_Key_Value_STF()->SetIdentifier("123");
  form.LoadModel();
  try {
    form.actOK();
    ADD_FAILURE() << "no error";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Failed to retrieve updated STF record - no key returned");
  }
  EXPECT_NE(form.result(), QDialog::Accepted);
}

// A title or state the fixed lists lack ("DR", "Vic" from another system)
// is sent back as it was stored; a listed one the user picks replaces it.
TEST_F(STFEdit, ATitleOrStateOutsideTheListsSurvivesTheSave) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  struct {
    std::string prefix, state, pickTitle, sentName, sentState;
  } cases[] = {{"DR", "Vic", "", "SMITH^JOHN^^^DR^FRACP^L", "Vic"},
               {"Dr.", "VIC", "", "SMITH^JOHN^^^Dr.^FRACP^L", "VIC"},
               {"DR", "Vic", "Prof.", "SMITH^JOHN^^^Prof.^FRACP^L", "Vic"}};
  for (const auto& c : cases) {
    TFrmSTFEdit form;
    THL7ComboBase holder;
    holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\rSTF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^" +
                          c.prefix + "||||A||||^^^" + c.state + "^3000\r");
    form.HL7EditingModel1.SetSTF(As<ISTF>(holder.GetHL7Decoder().GetSegment(1)));
    form.LoadModel();
    EXPECT_EQ(FromQString(form.edTitle->currentText()), c.prefix);
    EXPECT_EQ(FromQString(form.edState->currentText()), c.state);
    if (!c.pickTitle.empty()) {
      ASSERT_TRUE(test::ShowWindow(&form));
      ASSERT_TRUE(test::Click(form.edTitle->lineEdit() ? static_cast<QWidget*>(form.edTitle->lineEdit()) : form.edTitle));
      if (QApplication::activePopupWidget()) {
        ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
      }
      ASSERT_TRUE(test::ChooseInCombo(form.edTitle, ToQString(c.pickTitle)));
    }
    Type(form.edDegree, "FRACP");
    form.actOK();
    ASSERT_EQ(form.result(), QDialog::Accepted) << c.prefix;
    const auto stf = SegmentFields(Requests(peer).end()[-2], "STF");
    EXPECT_EQ(stf[3], c.sentName) << c.prefix;
    const std::string address = stf[11];
    const size_t state = address.find('^', address.find('^', address.find('^') + 1) + 1) + 1;
    EXPECT_EQ(address.substr(state, address.find('^', state) - state), c.sentState) << c.prefix;
  }
}

TEST_F(STFEdit, ProviderNumbersAreCheckedAgainstTheDirectory) {
  TDirectoryPeer peer({{"0555551H", kMFR + "\r" + kKnown}, {"QRD", kMFR}});
  TFrmSTFEdit form;
  form.NewEntry = true;
  form.LoadModel();

  // An invalid number: leaving the field and changing tabs are refused.
  Type(form.edProviderNumber, "0423451Y");
  emit form.edProviderNumber->textEdited("0423451Y");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(form.edProviderNumber, &out);
  EXPECT_EQ(shown, (std::vector<std::string>{"Provider number is invalid"}));
  shown.clear();
  form.PageControl->setCurrentIndex(2);
  EXPECT_EQ(form.PageControl->currentIndex(), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Provider number is invalid"}));
  EXPECT_TRUE(Requests(peer).empty());

  // A number nobody has: no question.
  Type(form.edProviderNumber, "0423451X");
  emit form.edProviderNumber->textEdited("0423451X");
  EXPECT_TRUE(form.CheckProviderNumber());
  EXPECT_EQ(Requests(peer).size(), 1u);

  // A known number, No, then OK: the number is emptied.
  std::string asked;
  TFrmSTFEdit::DifferentIdentifierQuestion() = [&asked](const std::string& text) {
    asked = text;
    return int32_t(mrOk);
  };
  Type(form.edProviderNumber, "0555551H");
  emit form.edProviderNumber->textEdited("0555551H");
  AnswerPreview("&No");
  EXPECT_FALSE(form.TabChanging());
  EXPECT_EQ(asked, "Please enter a different Staff Identifier.");
  EXPECT_EQ(FromQString(form.edProviderNumber->text()), "");
  EXPECT_FALSE(form.NewEntry);

  // Yes loads the known record.
  Type(form.edProviderNumber, "0555551H");
  emit form.edProviderNumber->textEdited("0555551H");
  AnswerPreview("&Yes");
  EXPECT_TRUE(form.CheckProviderNumber());
  EXPECT_EQ(FromQString(form.edFamilyName->text()), "JONES");
  EXPECT_EQ(form.HL7EditingModel1.ChangeCount, 1);
  EXPECT_TRUE(form.NewEntry);
}

TEST_F(STFEdit, ANewRecordWithoutProviderNumberIsMatchedByNameAndPostcode) {
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|88\rMFA|MUP|1||S"},
                       {"PRIMARY_KEY", kMFR + "\r" + kKnown},
                       {"JONES^AMY", kMFR + "\r" + kKnown}});
  TFrmSTFEdit form;
  form.NewEntry = true;
  form.LoadModel();
  Type(form.edFamilyName, "JONES");
  Type(form.edFirstName, "AMY");
  Type(form.edPostCode, "3000");
  AnswerPreview("&Yes");
  EXPECT_THROW(form.actOK(), EAbort) << "the user sees the record found first";
  EXPECT_EQ(Events(peer).size(), 0u);
  EXPECT_EQ(SegmentFields(Requests(peer).front(), "QRF")[1], "3000");
  EXPECT_EQ(FromQString(form.edPrimaryKey->text()), "88");
  EXPECT_TRUE(form.edPrimaryKey->isVisibleTo(&form));
  EXPECT_FALSE(form.NewEntry);
  Type(form.edPostCode, "3000");  // the directory's record has none
  form.actOK();                   // asked once only
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Events(peer), (std::vector<std::string>{"MUP"}));
}

TEST_F(STFEdit, TheCityFillsStateAndPostcodeAndTheStreetIsCapitalised) {
  auto postCodes = MakeRef<TFakePostCodes>();
  TFrmSTFEdit form;
  form.SetPostCodes(postCodes);
  form.LoadModel();
  auto leave = [](QWidget* w) {
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w, &in);
    QCoreApplication::sendEvent(w, &out);
  };
  // F2 in the city: the matching cities, sorted, to choose from.
  form.edCity->setText("BALL");
  std::vector<QString> offered;
  TebPopup2::ExecHook() = [&offered](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Choose city");
    auto* list = dialog.findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text());
    list->setCurrentRow(0);
    return int(QDialog::Accepted);
  };
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  QCoreApplication::sendEvent(form.edCity, &f2);
  TebPopup2::ExecHook() = nullptr;
  EXPECT_EQ(postCodes->lastFilter, "BALL");
  EXPECT_EQ(offered, (std::vector<QString>{"BALLARAT", "BALLARAT NORTH"}));
  EXPECT_EQ(FromQString(form.edCity->text()), "BALLARAT");
  EXPECT_EQ(FromQString(form.edPostCode->text()), "3350");
  auto typeCity = [&](const char* city) {
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(form.edCity, &in);
    form.edCity->setText(city);
    emit form.edCity->textEdited(city);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(form.edCity, &out);
  };
  typeCity("BALLARAT");
  EXPECT_EQ(FromQString(form.edState->currentText()), "VIC");
  EXPECT_EQ(FromQString(form.edPostCode->text()), "3350");
  EXPECT_EQ(form.HL7EditingModel1.GetSTF()->GetOffice_Home_Address(0)->GetPostCode(), "3350");
  typeCity("MELBOURNE");
  EXPECT_EQ(FromQString(form.edPostCode->text()), "") << "two postcodes: the user chooses";
  leave(form.edState);
  EXPECT_EQ(FromQString(form.edPostCode->text()), "3000") << "the city in its state";
  EXPECT_EQ(postCodes->locks, 0);
  // An unchanged city asks nothing.
  form.edPostCode->setText("9999");
  leave(form.edCity);
  EXPECT_EQ(FromQString(form.edPostCode->text()), "9999");

  Type(form.edStreet, "12 high street");
  leave(form.edStreet);
  EXPECT_EQ(form.HL7EditingModel1.GetSTF()->GetOffice_Home_Address(0)->GetStreetAddress(), "12 High Street");
}

TEST_F(STFEdit, TheBackupPersonIsChosenWithTheStaffLookup) {
  TDirectoryPeer peer({{"QRD", kMFR + "\r" + kKnown}});
  TFrmSTFEdit form;
  form.LoadModel();
  QTimer::singleShot(0, [&form] {
    TFrmStaffLookup* lookup = form.StaffLookup.Form();
    ASSERT_TRUE(lookup);
    EXPECT_FALSE(lookup->AddButton->isVisible());
    lookup->Edit1->setText("jones");
    lookup->LookupAction();
    lookup->AcceptFormAction();
  });
  form.ChooseBackupPerson();
  Ref<IHL7CE> backup = form.HL7EditingModel1.GetSTF()->GetBackup_Person_ID(0);
  EXPECT_EQ(backup->GetIdentifier(), "0555551H");
  EXPECT_NE(backup->GetText().find("JONES"), std::string::npos) << backup->GetText();
  EXPECT_EQ(FromQString(form.edBackupPerson->text()), backup->GetText());
  EXPECT_EQ(form.HL7EditingModel1.ChangeCount, 2);
  // Nothing chosen empties it.
  QTimer::singleShot(0, [&form] { form.StaffLookup.Form()->CancelAction(); });
  form.ChooseBackupPerson();
  EXPECT_EQ(backup->GetIdentifier(), "");
  EXPECT_EQ(FromQString(form.edBackupPerson->text()), "");
}

TEST_F(STFEdit, TheOutputTabListsThePrinterManagersSetupsAndTheLabelLayouts) {
  Ref<IebGlobalStorage> g = GetFramework()->GetGlobalStorage();
  for (const auto& [name, printer, port] : {std::tuple{"Letterhead", "LaserA", "lp0"}, {"Plain", "LaserB", "lp1"}}) {
    g->WriteString("PRINTER_SETUPS", name, printer);
    g->WriteString(std::string("PRINTER_SETTINGS/") + name, "PrinterName", printer);
    g->WriteString(std::string("PRINTER_SETTINGS/") + name, "PrinterPort", port);
  }
  g->WriteString("LABELS0", "LABELLAYOUTNAME", "Specimens");
  g->WriteString("LABELS1", "LABELLAYOUTNAME", "Addresses");
  auto manager = MakeRef<TPrinterManager>();
  TDirectoryPeer peer({{"MFN^M02", kMFK + "\rMFI|123\rMFA|MUP|1||S"}, {"PRIMARY_KEY", kMFR + "\r" + kStored}});
  auto print = MakeRef<TRecordingPrint>();
  TFrmSTFEdit form;
  form.SetProviderPrint(print);
  form.SetPrinterManager(manager);
  THL7ComboBase holder;
  holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\rSTF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||A||||^^^^3000\r");
  form.HL7EditingModel1.SetSTF(As<ISTF>(holder.GetHL7Decoder().GetSegment(1)));
  form.HL7EditingModel1.GetSTF()->SetJob_Title("Ship's surgeon");
  form.LoadModel();
  std::vector<std::string> setups, layouts;
  for (int i = 0; i < form.cbxPrinter->count(); ++i) setups.push_back(FromQString(form.cbxPrinter->itemText(i)));
  for (int i = 0; i < form.cbxLabelPrinter->count(); ++i) layouts.push_back(FromQString(form.cbxLabelPrinter->itemText(i)));
  EXPECT_EQ(setups, (std::vector<std::string>{"Letterhead", "Plain"}));
  EXPECT_EQ(layouts, (std::vector<std::string>{"Specimens", "Addresses"}));
  // The preference names the setup by its three values.
  form.cbxPrinter->setCurrentIndex(1);
  form.cbPrint->click();
  form.actOK();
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
  holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\rSTF|123|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN||||A||||^^^^3000\r");
  form.HL7EditingModel1.SetSTF(As<ISTF>(holder.GetHL7Decoder().GetSegment(1)));
  form.HL7EditingModel1.GetSTF()->SetJob_Title("Ship's surgeon");
  form.LoadModel();
  EXPECT_TRUE(form.cbPrint->isChecked()) << "read under the key";
  form.UpdateActions();
  EXPECT_FALSE(form.btnOK->isEnabled());
  form.cbFax->click();
  EXPECT_TRUE(form.OutputOptionsChanged());
  EXPECT_TRUE(form.btnOK->isEnabled());
  form.actOK();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(SegmentFields(Requests(peer).front(), "STF")[18], "Ship's surgeon") << "a title the code set lacks stays";
  EXPECT_EQ(print->written["PROVIDER123/FAX"], "1");
  EXPECT_EQ(print->written["PROVIDER123/PRINT"], "1");
  EXPECT_EQ(print->written.count("PROVIDER123/PRINTERSETUP"), 1u);
  EXPECT_EQ(print->written.count("PROVIDER123/LABELPRINTERSETUP"), 1u);
}

TEST_F(STFEdit, OutputOptionsAreReadForEveryNumericIdentifierNegativeOnesToo) {
  const struct {
    const char* identifier;
    std::vector<int32_t> asked;
  } cases[] = {{"123", {123}}, {"-5", {-5}}, {" 7 ", {7}}, {"x5", {}}, {"5x", {}}, {"", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    auto print = MakeRef<TRecordingPrint>();
    TFrmSTFEdit form;
    form.SetProviderPrint(print);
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
    // The keys a user presses: End picks a list's last entry, Space flips a box.
    const auto press = [](QWidget* w, Qt::Key key) {
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
        QCoreApplication::sendEvent(w, &event);
      }
    };
    for (QComboBox* combo : {static_cast<QComboBox*>(form->edTitle), static_cast<QComboBox*>(form->edState)}) {
      EXPECT_FALSE(combo->isEnabled());
      press(combo, Qt::Key_End);
    }
    EXPECT_FALSE(form->cbActive->isEnabled());
    press(form->cbActive, Qt::Key_Space);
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
    EXPECT_FALSE(form->NewEntry);
    EXPECT_EQ(FromQString(form->edFamilyName->text()), "PAGED");
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  THTMLPageEvent edit(nullptr, "action=Edit&hint=Edit+staff+details&refresh=1", 0);
  bool handled = false;
  page->DoAction(edit, handled);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(handled);
}

}  // namespace
}  // namespace qv
