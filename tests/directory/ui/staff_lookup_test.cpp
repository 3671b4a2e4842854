// The provider search against the tests' MLLP directory peer: the type a
// search text gives, the queries sent, the rows, "No matches", the second
// try under the master directory, errors, and what Execute hands back.
#include "directory/ui/staff_lookup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "directory/directory_peer.h"
#include "directory/stf_cache.h"
#include "directory/ui/stf_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/person_lookup_hooks.h"
#include "framework/error_handler.h"
#include "framework/ui/error_dlg.h"
#include "hl7/hl7_datetime.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "report/rights_guard.h"
#include "type_over.h"
#include "user_actions.h"
#include "report/ui/html_view.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/exceptions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string kHead = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M02|{ID}|P|2.3.1\rMSA|AA|{ID}";
const std::string kSmith =
    "STF|77|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^DR^^L|||||||^WPN^PH^^^03^9999111~^WPN^PH^^^03^9999222|"
    "12 High St^Eastside Clinic^Melbourne^VIC^3000";
const std::string kJones = "STF|78|0555551H^^^AUSHICPR^UPIN|JONES^AMY||||||True^^Qv_ROUTABLE";
const std::string kTwo = kHead + "\r" + kSmith + "\r" + kJones;

std::string QRD(const std::string& request, size_t field) {
  const auto f = SegmentFields(request, "QRD");
  return field < f.size() ? f[field] : "";
}

// A staff cache of its own in a temporary folder for each test.
class StaffLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("staff_lookup_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache_ = MakeRef<TSTFCache>(dir_ / "QvADLEdit.STF");
    cache_->SetLastRefresh(Now());
    saved_ = GetSTFCache();
    SetSTFCache(cache_);
    savedRules_ = THL7StaffLookup::ProgramRules();
    THL7StaffLookup::ProgramRules() = [] { return THL7StaffLookup::TProgramRules{}; };
    keptMaximum_ = KeptMaximum(nullptr);
  }
  void TearDown() override {
    KeptMaximum(&keptMaximum_);
    THL7StaffLookup::ProgramRules() = savedRules_;
    SetSTFCache(saved_);
    cache_ = nullptr;
    fs::remove_all(dir_);
  }
  // The maximum count the look-up keeps in the settings, put back with a
  // value to write: a test that types one leaves the others theirs.
  static int32_t KeptMaximum(const int32_t* restore) {
    Ref<IebStore> store = TerminologyPlacementStore();
    if (!store) return 0;
    TebWriteLock<IebStore> lock(*store);
    const TebComponentName key{"edMatches", "frmStaffLookup"};
    if (restore) store->GetFormStorage()->WriteComponentInteger(key, *restore);
    return store->GetFormStorage()->ReadComponentInteger(key);
  }
  static std::string Cell(TFrmStaffLookup& form, int row, int column) {
    return FromQString(form.StaffListView->topLevelItem(row)->text(column));
  }

  fs::path dir_;
  Ref<TSTFCache> cache_;
  Ref<ISTFCache> saved_;
  std::function<THL7StaffLookup::TProgramRules()> savedRules_;
  int32_t keptMaximum_ = 0;
};

TEST_F(StaffLookup, TheSearchTextDecidesTheSearchType) {
  struct {
    std::string text;
    int32_t type, expected;
  } cases[] = {
      {"4000", stName, stPostcode},
      {"4000", stSpecialist, stSpecialist},
      {"4000", stProviderNumber, stPostcode},
      {"SMITH JOHN", stProviderNumber, stName},
      {"SMITH JOHN", stOrganisationName, stOrganisationName},
      {"SMITH JOHN", stPKIKeyName, stPKIKeyName},
      {"0423451X", stName, stProviderNumber},
      {"0423451Y", stName, stName},  // a wrong check letter is no provider number
      {"SMITH", stPostcode, stPostcode},
      {"40001", stName, stName},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFrmStaffLookup::InferSearchType(c.text, c.type), c.expected) << c.text << " " << c.type;

  std::string surname, given;
  TFrmStaffLookup::SplitSearchText(" smith  john ", surname, given);
  EXPECT_EQ(surname, "");
  EXPECT_EQ(given, "smith  john");
  TFrmStaffLookup::SplitSearchText("smith  john\t", surname, given);
  EXPECT_EQ(surname, "smith");
  EXPECT_EQ(given, "john");

  EXPECT_EQ(TFrmStaffLookup::PromptFor(stSpecialist), "Postal Code <Return>");
  EXPECT_EQ(TFrmStaffLookup::PromptFor(stPostcode), "Full Postal code <Return>");
  try {
    TFrmStaffLookup::PromptFor(6);
    ADD_FAILURE() << "no error";
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Not Implemented");
  }
}

// Clicks into the shown form's edit and types the text over what it held.
::testing::AssertionResult TypeInto(QLineEdit* edit, const QString& text) {
  if (auto r = test::Click(edit); !r) return r;
  if (auto r = test::PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  return test::TypeText(text);
}

// Types a new provider into the shown staff record editor and saves it,
// passing the warning that no provider number was given.
void SaveNewProvider(TFrmSTFEdit* editor, const char* family, const char* given) {
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->NewEntry);
  for (auto [edit, text] : {std::pair{editor->edFamilyName, family}, {editor->edFirstName, given},
                            {editor->edPostCode, "3000"}})
    EXPECT_TRUE(test::TypeOver(edit, text));
  ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->btnOK->isEnabled(); }, 2000));
  test::RunWhenModal([](QWidget* errors) {
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(errors, "Proceed")));
  });
  EXPECT_TRUE(test::Click(editor->btnOK));
  if (editor->isVisible()) editor->reject();  // the save failed: the caller reports it
}

TEST_F(StaffLookup, ANameSearchSendsTheNamesAsTypedAndShowsOneRowPerRecord) {
  TDirectoryPeer peer({{"QRD", kTwo}});
  TFrmStaffLookup form;
  EXPECT_EQ(form.windowTitle(), "Lookup Provider");
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.edMatches, "abc"));
  ASSERT_TRUE(test::ChooseInCombo(form.cbxIdentifier, "Provider Number"));
  ASSERT_TRUE(TypeInto(form.Edit1, "smith john"));
  ASSERT_TRUE(test::Click(form.sbELookup));
  EXPECT_EQ(form.SearchType(), stName) << "a blank makes a name search";
  auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(QRD(requests[0], 8), "^smith^john");
  EXPECT_EQ(QRD(requests[0], 7), "50") << "a maximum that is no number";
  EXPECT_EQ(QRD(requests[0], 11), "ACTIVE~LOCAL");

  ASSERT_EQ(form.StaffListView->topLevelItemCount(), 2);
  EXPECT_EQ(Cell(form, 0, 0), "SMITH, JOHN");
  EXPECT_EQ(Cell(form, 0, 1), "Eastside Clinic");
  EXPECT_EQ(Cell(form, 0, 2), "(03) 9999222") << "the last work phone";
  EXPECT_EQ(Cell(form, 0, 3), "Melbourne 12 High St");
  EXPECT_EQ(Cell(form, 0, 4), "0423451X");
  EXPECT_TRUE(form.StaffListView->topLevelItem(0)->icon(0).isNull()) << "offline";
  EXPECT_FALSE(form.StaffListView->topLevelItem(1)->icon(0).isNull()) << "online";
  // The legend beside "Provider is online" shows the same mark.
  ASSERT_TRUE(test::FindByText<QLabel>(&form, "Provider is online"));
  auto* mark = form.findChild<QLabel*>("lblOnlineMark");
  ASSERT_TRUE(mark && mark->isVisible()) << "the legend shows no mark";
  const QImage shown = mark->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shown, form.StaffListView->topLevelItem(1)->icon(0).pixmap(shown.size()).toImage().convertToFormat(
                       QImage::Format_ARGB32));
  EXPECT_EQ(Cell(form, 1, 3), "");
  EXPECT_EQ(form.State(), TFrmStaffLookup::ssResults);
  EXPECT_TRUE(form.btnOK->isEnabled());
  EXPECT_TRUE(form.btnOK->isDefault());
  EXPECT_EQ(cache_->Count(), 2) << "every record goes to the cache";

  // Accepting the second row makes it the chosen one.
  ASSERT_TRUE(test::ChooseInList(form.StaffListView, form.StaffListView->topLevelItem(1)->text(0)));
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ChosenSTF()->GetStaff_Name()->GetFamilyName(), "JONES");

  // Typing in the search box empties the list.
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.Edit1, "jones"));
  EXPECT_EQ(form.StaffListView->topLevelItemCount(), 0);
  EXPECT_EQ(form.State(), TFrmStaffLookup::ssNone);
  EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(StaffLookup, OfflineRowsAreLeftOutAndALocalMissIsAskedOfTheMaster) {
  // Only the master directory knows anybody.
  TDirectoryPeer peer({{"LOCAL", kHead}, {"MASTER", kTwo}});
  TFrmStaffLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.Edit1, "4000"));
  ASSERT_TRUE(test::Click(form.sbELookup));
  EXPECT_EQ(form.SearchType(), stPostcode);
  auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(QRD(requests[0], 10), "POSTCODE");
  EXPECT_EQ(QRD(requests[0], 9), "4000");
  EXPECT_EQ(QRD(requests[0], 11), "~LOCAL");
  EXPECT_EQ(QRD(requests[1], 11), "~MASTER");
  EXPECT_EQ(form.StaffListView->topLevelItemCount(), 2);

  // All offline with "Online Providers Only": the single row "No matches".
  peer.SetRules({{"QRD", kHead + "\r" + kSmith}});
  ASSERT_TRUE(test::Click(form.cbOnlineOnly));
  ASSERT_TRUE(form.cbOnlineOnly->isChecked());
  ASSERT_TRUE(test::Click(form.sbELookup));
  ASSERT_EQ(form.StaffListView->topLevelItemCount(), 1);
  EXPECT_EQ(Cell(form, 0, 0), "No matches");
  EXPECT_FALSE(form.btnOK->isDefault());

  // The central directory checked: a miss is not asked again.
  peer.SetRules({{"QRD", kHead}});
  const size_t before = peer.Requests().size();
  ASSERT_TRUE(test::Click(form.UseCentralRadio));
  ASSERT_TRUE(TypeInto(form.Edit1, "SMITH"));
  ASSERT_TRUE(test::ChooseInCombo(form.cbxIdentifier, "Name"));
  ASSERT_TRUE(test::Click(form.sbELookup));
  requests = peer.Requests();
  ASSERT_EQ(requests.size(), before + 1);
  EXPECT_EQ(QRD(requests.back(), 11), "ACTIVE~MASTER");
  EXPECT_EQ(Cell(form, 0, 0), "No matches");
  EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(StaffLookup, SpecialistsAndErrors) {
  TDirectoryPeer peer({{"QRD", kHead + "\r" + kSmith + "\rERR|^^^207&Directory closed"}});
  TFrmStaffLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.Edit1, "4000"));
  ASSERT_TRUE(test::ChooseInCombo(form.cbxIdentifier, "Specialist"));
  QString error;
  test::AnswerMessage(&error);
  ASSERT_TRUE(test::Click(form.sbELookup));
  EXPECT_EQ(error, "Directory closed");
  EXPECT_FALSE(form.IsBusy());
  EXPECT_TRUE(form.sbELookup->isEnabled());
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(QRD(requests[0], 10), "SPECIALIST_IN_POSTCODE_RANGE");
  EXPECT_EQ(QRD(requests[0], 11), "10~2311-11=EXCLUDE");
  EXPECT_EQ(form.SearchType(), stSpecialist);
}

// Esc in the search box closes the search with Cancel; in single-select
// mode a click on a row takes it at once.
TEST_F(StaffLookup, EscClosesAndAClickOnARowTakesIt) {
  TDirectoryPeer peer({{"QRD", kTwo}});
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "a click on a row");
    TFrmStaffLookup form;
    form.StaffListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ASSERT_TRUE(test::ShowWindow(&form));
    ASSERT_TRUE(TypeInto(form.Edit1, "smith"));
    if (esc) {
      ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
      EXPECT_EQ(form.result(), QDialog::Rejected);
      EXPECT_FALSE(form.isVisible());
      continue;
    }
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
    QTreeWidget* rows = form.StaffListView;
    ASSERT_TRUE(test::Click(rows->viewport(), rows->visualItemRect(rows->topLevelItem(1)).center()));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(form.ChosenSTF());
    EXPECT_EQ(form.ChosenSTF()->GetStaff_Name()->GetFamilyName(), "JONES");
  }
}

TEST_F(StaffLookup, ExecuteHandsBackTheChosenRecords) {
  TDirectoryPeer peer({{"QRD", kTwo}});
  THL7StaffLookup lookup;
  for (auto get : {+[](THL7StaffLookup& l) { l.GetSTF(); }, +[](THL7StaffLookup& l) { l.GetSTFList(); }}) {
    try {
      get(lookup);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Call .Execute first.");
    }
  }

  // Multi-select: every selected row, in list order.
  lookup.MultiSelect = true;
  QTimer::singleShot(0, [&lookup] {
    TFrmStaffLookup* form = lookup.Form();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->cbxInactive->isVisible());
    EXPECT_TRUE(form->AddButton->isVisible());
    EXPECT_TRUE(form->UseLocalRadio->isVisible());
    ASSERT_TRUE(test::ShowWindow(form));
    ASSERT_TRUE(TypeInto(form->Edit1, "smith"));
    ASSERT_TRUE(test::Click(form->sbELookup));
    // Ctrl and a click adds a row to the chosen ones.
    QTreeWidget* rows = form->StaffListView;
    ASSERT_TRUE(test::Click(rows->viewport(), rows->visualItemRect(rows->topLevelItem(1)).center()));
    ASSERT_TRUE(test::Click(rows->viewport(), rows->visualItemRect(rows->topLevelItem(0)).center(), Qt::LeftButton,
                            Qt::ControlModifier));
    ASSERT_TRUE(test::Click(form->btnOK));
  });
  ASSERT_TRUE(lookup.Execute("", stName));
  Ref<ISTFList> list = lookup.GetSTFList();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Get(0)->GetStaff_Name()->GetFamilyName(), "SMITH");
  EXPECT_EQ(list->Get(1)->GetStaff_Name()->GetFamilyName(), "JONES");
  EXPECT_EQ(lookup.GetXCN()->GetIDNumber(), "0423451X");
  EXPECT_EQ(FromQString(QGuiApplication::clipboard()->text()), "0423451X");

  // Cancelled: false, and the last result is gone.
  QTimer::singleShot(0, [&lookup] {
    ASSERT_TRUE(test::ShowWindow(lookup.Form()));
    ASSERT_TRUE(test::Click(lookup.Form()->btnCancel));
  });
  EXPECT_FALSE(lookup.Execute("", stName));
  EXPECT_THROW(lookup.GetSTF(), std::runtime_error);
}

TEST_F(StaffLookup, TheReferralMessengerSearchesOnlineProvidersOfTheMaster) {
  TDirectoryPeer peer({{"QRD", kTwo}});
  THL7StaffLookup::ProgramRules() = [] {
    THL7StaffLookup::TProgramRules r;
    r.runningPellast = r.runningPluginOrPellast = true;
    return r;
  };
  THL7StaffLookup lookup;
  lookup.ShowInactiveCheckbox = false;
  QTimer::singleShot(0, [&lookup] {
    TFrmStaffLookup* form = lookup.Form();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->cbOnlineOnly->isVisible());
    EXPECT_TRUE(form->cbOnlineOnly->isChecked());
    EXPECT_FALSE(form->AddButton->isVisible());
    EXPECT_FALSE(form->UseLocalRadio->isVisible());
    EXPECT_FALSE(form->cbxInactive->isVisible()) << "nobody logged in may edit staff";
    EXPECT_EQ(form->DirectoryChoice(), mtSTF);
    // The search text given runs at once.
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->State() == TFrmStaffLookup::ssResults; }, 5000));
    ASSERT_EQ(form->StaffListView->topLevelItemCount(), 1) << "only the online provider";
    ASSERT_TRUE(test::Click(form->btnOK));
  });
  ASSERT_TRUE(lookup.Execute("jones", stName));
  EXPECT_EQ(lookup.GetSTF()->GetStaff_Name()->GetFamilyName(), "JONES");
  EXPECT_TRUE(lookup.UseCentralStaffServer);
  EXPECT_FALSE(lookup.ShowAddButton);
  EXPECT_EQ(QRD(peer.Requests().front(), 11), "ACTIVE~MASTER");
}

TEST_F(StaffLookup, UnderTheRealTimeMessengerThePluginSearchesOnlineProvidersLocally) {
  TDirectoryPeer peer({{"QRD", kTwo}});
  THL7StaffLookup::ProgramRules() = [] {
    THL7StaffLookup::TProgramRules r;
    r.registeredTarnwick = r.runningPluginOrPellast = true;
    return r;
  };
  THL7StaffLookup lookup;
  lookup.UseCentralStaffServer = true;
  QTimer::singleShot(0, [&lookup] {
    TFrmStaffLookup* form = lookup.Form();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->cbOnlineOnly->isVisible());
    EXPECT_TRUE(form->cbOnlineOnly->isChecked());
    EXPECT_FALSE(form->AddButton->isVisible());
    EXPECT_TRUE(form->UseLocalRadio->isVisible());
    EXPECT_EQ(form->DirectoryChoice(), daDOZ_A);
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  EXPECT_FALSE(lookup.Execute("", stName));
  EXPECT_FALSE(lookup.UseCentralStaffServer);
  EXPECT_FALSE(lookup.ShowAddButton);
}

TEST_F(StaffLookup, KeysTheDetailPanelAndAddingAProvider) {
  TDirectoryPeer peer({{"MFN^M02", kHead + "\rMFI|77\rMFA|MAD|1||S"},
                       {"PRIMARY_KEY", kHead + "\r" + kSmith},
                       {"3000", kHead},
                       {"QRD", kTwo}});
  TFrmStaffLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.Edit1, "smith"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  ASSERT_TRUE(test::HasFocus(form.StaffListView)) << "the rows found take the focus";
  // A letter in the list goes to the search text, which empties the list.
  ASSERT_TRUE(test::PressKey(Qt::Key_J));
  EXPECT_EQ(FromQString(form.Edit1->text()), "smithj");
  EXPECT_TRUE(test::HasFocus(form.Edit1));
  EXPECT_EQ(form.StaffListView->topLevelItemCount(), 0);
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
  EXPECT_EQ(FromQString(form.Edit1->text()), "");
  EXPECT_TRUE(test::HasFocus(form.Edit1));
  // Ctrl+Enter searches by provider number.
  ASSERT_TRUE(test::TypeText("smith"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return, Qt::ControlModifier));
  EXPECT_EQ(form.SearchType(), stProviderNumber);
  EXPECT_EQ(QRD(peer.Requests().back(), 8), "SMITH") << "upper-cased for a provider number";

  // More Detail shows the selected record; F5 in the list hides it again.
  ASSERT_TRUE(test::Click(form.MoreDetailButton));
  EXPECT_TRUE(form.P1->isVisible());
  EXPECT_TRUE(form.MoreDetailButton->isChecked());
  EXPECT_NE(form.Viewer->toPlainText().indexOf("Eastside Clinic"), -1);
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(test::HasFocus(form.StaffListView));
  ASSERT_TRUE(test::PressKey(Qt::Key_F5));
  EXPECT_FALSE(form.P1->isVisible());
  EXPECT_FALSE(form.MoreDetailButton->isChecked());

  // Add: a cancelled editor leaves the search; a saved one is the result.
  test::RunWhenModal([](QWidget* d) {
    ASSERT_TRUE(dynamic_cast<TFrmSTFEdit*>(d));
    EXPECT_TRUE(test::Click(dynamic_cast<TFrmSTFEdit*>(d)->btnCancel));
  });
  ASSERT_TRUE(test::Click(form.AddButton));
  EXPECT_EQ(form.State(), TFrmStaffLookup::ssResults);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.isVisible());
  // The error list the program shows.
  SetErrorDialogs({[](const TRzErrorHandler& h) { return ShowErrorDialog(h); }, nullptr});
  test::RunWhenModal([](QWidget* d) { SaveNewProvider(dynamic_cast<TFrmSTFEdit*>(d), "SMITH", "JOHN"); });
  ASSERT_TRUE(test::Click(form.AddButton));
  SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  EXPECT_EQ(form.State(), TFrmStaffLookup::ssAdded);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ChosenSTF()->GetPrimary_Key_Value_STF()->GetIdentifier(), "77");
  EXPECT_EQ(form.SelectedSTFs()->Count(), 1);
}

// Outside the search box a letter goes on the search text and Backspace
// starts the search text again, from whichever control a user stands on
// but the fields that take text; F5 there opens the detail panel only
// when there is a row to show.
TEST_F(StaffLookup, LettersAndBackspaceOnTheOtherControlsGoToTheSearchText) {
  TDirectoryPeer peer({{"nobody", kHead}, {"QRD", kTwo}});
  TFrmStaffLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  for (QWidget* control : std::initializer_list<QWidget*>{form.StaffListView, form.sbELookup, form.UseLocalRadio,
                                                          form.cbxInactive, form.AddButton, form.MoreDetailButton}) {
    SCOPED_TRACE(test::Describe(control));
    ASSERT_TRUE(TypeInto(form.Edit1, "smith"));
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
    ASSERT_EQ(form.State(), TFrmStaffLookup::ssResults);
    ASSERT_TRUE(test::FocusByTab(control));
    ASSERT_TRUE(test::PressKey(Qt::Key_J));
    EXPECT_EQ(FromQString(form.Edit1->text()), "smithj");
    EXPECT_TRUE(test::HasFocus(form.Edit1));
    EXPECT_EQ(form.StaffListView->topLevelItemCount(), 0);
    ASSERT_TRUE(test::FocusByTab(control == form.MoreDetailButton ? form.sbELookup : control));
    ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
    EXPECT_EQ(FromQString(form.Edit1->text()), "");
    EXPECT_TRUE(test::HasFocus(form.Edit1));
  }
  // Backspace in the maximum count edits the count.
  ASSERT_TRUE(TypeInto(form.edMatches, "50"));
  ASSERT_TRUE(test::PressKey(Qt::Key_End));
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
  EXPECT_EQ(FromQString(form.edMatches->text()), "5");

  // No row to show: F5 leaves the panel closed; with one it opens it.
  ASSERT_TRUE(TypeInto(form.Edit1, "nobody"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  ASSERT_TRUE(test::FocusByTab(form.StaffListView));
  ASSERT_TRUE(test::PressKey(Qt::Key_F5));
  EXPECT_FALSE(form.P1->isVisible());
  ASSERT_TRUE(TypeInto(form.Edit1, "smith"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  ASSERT_TRUE(test::FocusByTab(form.sbELookup));
  ASSERT_TRUE(test::PressKey(Qt::Key_F5));
  EXPECT_TRUE(form.P1->isVisible());
  EXPECT_NE(form.Viewer->toPlainText().indexOf("Eastside Clinic"), -1);
  // The list emptied by the search text: the panel shows nobody, and it
  // can still be closed.
  ASSERT_TRUE(test::PressKey(Qt::Key_J));
  EXPECT_EQ(form.StaffListView->topLevelItemCount(), 0);
  EXPECT_EQ(form.Viewer->toPlainText().indexOf("Eastside Clinic"), -1) << "a provider no longer listed";
  ASSERT_TRUE(test::FocusByTab(form.StaffListView));
  ASSERT_TRUE(test::PressKey(Qt::Key_F5));
  EXPECT_FALSE(form.P1->isVisible());
}

// Enter with a modifier in the search box chooses the search type first
// (Shift before Ctrl before Alt); what the text itself says comes after.
TEST_F(StaffLookup, EnterWithAModifierChoosesTheSearchType) {
  TDirectoryPeer peer({{"QRD", kHead}});
  const struct {
    const char* text;
    Qt::KeyboardModifiers mods;
    int32_t type;
    const char* sent;
  } cases[] = {
      {"Eastside", Qt::ShiftModifier, stOrganisationName, "OTHER_DESIGNATION"},
      {"Eastside", Qt::ShiftModifier | Qt::ControlModifier, stOrganisationName, "OTHER_DESIGNATION"},
      {"Eastside", Qt::ControlModifier | Qt::AltModifier, stProviderNumber, "EASTSIDE"},
      {"Eastside", Qt::AltModifier, stPostcode, "POSTCODE"},
      {"0423451X", Qt::ShiftModifier, stProviderNumber, "0423451X"},
  };
  TFrmStaffLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.sent);
    ASSERT_TRUE(TypeInto(form.Edit1, c.text));
    ASSERT_TRUE(test::PressKey(Qt::Key_Return, c.mods));
    EXPECT_EQ(form.cbxIdentifier->currentIndex(), c.type);
    EXPECT_EQ(FromQString(form.lbSearchType->text()), TFrmStaffLookup::PromptFor(c.type));
    ASSERT_FALSE(peer.Requests().empty());
    EXPECT_NE(peer.Requests().back().find(c.sent), std::string::npos) << peer.Requests().back();
  }
}

// The maximum count typed is kept for the next look-up; Add waits for the
// right to edit staff records when somebody is logged in.
TEST_F(StaffLookup, TheMaximumIsKeptAndAddWaitsForTheRight) {
  {
    TFrmStaffLookup form;
    ASSERT_TRUE(test::ShowWindow(&form));
    ASSERT_TRUE(TypeInto(form.edMatches, "7"));
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  }
  Ref<IebLoginService> login = LoginService(GetFramework());
  ASSERT_TRUE(login);
  struct TLoggedIn {
    Ref<IebLoginService> login;
    const bool was = login->IsLoggedIn();
    ~TLoggedIn() { login->SetLoggedIn(was); }
  } loggedIn{login};
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "with the right" : "without the right");
    test::TRightsGuard rights(right ? test::kEditSTFRight : 0);
    login->SetLoggedIn(true);
    TFrmStaffLookup form;
    ASSERT_TRUE(test::ShowWindow(&form));
    EXPECT_EQ(FromQString(form.edMatches->text()), "7");
    EXPECT_EQ(form.AddButton->isEnabled(), right);
  }
}

// What the editors' staff look-up hook hands on for "smith" (nothing when
// the look-up was cancelled).
std::vector<Ref<ISTF>> ChosenThroughTheHook(bool multiSelect) {
  TStaffLookupRequest request;
  request.SearchText = "smith";
  request.MultiSelect = multiSelect;
  std::vector<Ref<ISTF>> chosen;
  if (!GetStaffLookupHook()(request, chosen)) chosen.clear();
  return chosen;
}

// Add hides the look-up while the staff record editor is open: Cancel
// there brings the search back as it was, still modal; OK ends the look-up
// with the new provider, which the editors' hook (single or multi-select,
// as the provider edit and the provider list ask) hands on.
TEST_F(StaffLookup, AddHidesTheLookupUntilTheEditorCloses) {
  const std::string brown = "STF|79||BROWN^ANNA";
  TDirectoryPeer peer({{"MFN^M02", kHead + "\rMFI|79\rMFA|MAD|1||S"},
                       {"PRIMARY_KEY", kHead + "\r" + brown},
                       {"3000", kHead},
                       {"BROWN", kHead},
                       {"QRD", kTwo}});
  SetErrorDialogs({[](const TRzErrorHandler& h) { return ShowErrorDialog(h); }, nullptr});
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-select" : "single-select");
    test::RunWhenModal([](QWidget* d) {
      auto* form = dynamic_cast<TFrmStaffLookup*>(d);
      ASSERT_TRUE(form);
      ASSERT_TRUE(QTest::qWaitFor([form] { return form->State() == TFrmStaffLookup::ssResults; }, 5000));
      test::RunWhenModal([form](QWidget* editor) {
        EXPECT_FALSE(form->isVisible()) << "the look-up shows under the editor";
        ASSERT_TRUE(dynamic_cast<TFrmSTFEdit*>(editor));
        EXPECT_TRUE(test::Click(dynamic_cast<TFrmSTFEdit*>(editor)->btnCancel));
      });
      ASSERT_TRUE(test::Click(form->AddButton));
      ASSERT_TRUE(form->isVisible()) << "Cancel in the editor ends the look-up";
      EXPECT_EQ(QApplication::activeModalWidget(), form);
      EXPECT_EQ(form->StaffListView->topLevelItemCount(), 2);
      EXPECT_EQ(form->State(), TFrmStaffLookup::ssResults);
      EXPECT_TRUE(test::CheckWindow(form));

      test::RunWhenModal([form](QWidget* editor) {
        EXPECT_FALSE(form->isVisible()) << "the look-up shows under the editor";
        SaveNewProvider(dynamic_cast<TFrmSTFEdit*>(editor), "BROWN", "ANNA");
      });
      ASSERT_TRUE(test::Click(form->AddButton));
    });
    const std::vector<Ref<ISTF>> chosen = ChosenThroughTheHook(multi);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->GetStaff_Name()->GetFamilyName(), "BROWN");
    EXPECT_EQ(chosen[0]->GetPrimary_Key_Value_STF()->GetIdentifier(), "79");
  }
  SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
}

TEST_F(StaffLookup, TheEditorsStaffHooksOpenTheLookupAndTheEditor) {
  TDirectoryPeer peer({{"QRD", kTwo}});
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmStaffLookup*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(FromQString(form->Edit1->text()), "smith");
    EXPECT_EQ(form->StaffListView->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The search text given runs at once; Ctrl+A in the list chooses every row.
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->State() == TFrmStaffLookup::ssResults; }, 5000));
    ASSERT_TRUE(test::HasFocus(form->StaffListView));
    ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(test::Click(form->btnOK));
  });
  const std::vector<Ref<ISTF>> chosen = ChosenThroughTheHook(true);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0]->GetStaff_Name()->GetFamilyName(), "SMITH");
  EXPECT_EQ(chosen[1]->GetStaff_Name()->GetFamilyName(), "JONES");

  test::RunWhenModal([](QWidget*) { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  Ref<ISTF> created;
  EXPECT_FALSE(GetStaffAddHook()(created)) << "the editor was cancelled";
}

TEST_F(StaffLookup, AddNewGivesNothingWhenTheEditorIsCancelled) {
  THL7StaffLookup lookup;
  test::RunWhenModal([](QWidget*) { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  EXPECT_FALSE(lookup.AddNew());
  EXPECT_THROW(lookup.GetSTF(), std::runtime_error);
}

}  // namespace
}  // namespace qv
