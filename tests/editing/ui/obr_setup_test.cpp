// "Report Details" and "Select Orders to mark as complete", offscreen: the
// dialogs run through the exec hook, which drives their real widgets as
// the user would; the validation dialog answers as the real one does
// (Proceed only past warnings).
#include "editing/ui/obr_setup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QLineEdit>
#include <QFocusEvent>
#include <filesystem>
#include <map>

#include "../../qt_test_application.h"
#include "config/config_codecs.h"
#include "config/framework_config.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/manage_order_numbers.h"
#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "framework/mem_ini_file.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "person_test_support.h"
#include "platform/ui/qt_text.h"
#include "type_over.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TMessages;

class TNamedRegistrar : public TebInterfacedObject, public IHL7RegistrarLink {
 public:
  explicit TNamedRegistrar(std::string name) : name_(std::move(name)) {}
  bool UsesServerLogin() override { return false; }
  std::string GetApplicationName() override { return name_; }

 private:
  std::string name_;
};

// A record of a patient: the null object's answers but for the history.
class TPastHistory : public TEHRDataNullObject {
 public:
  bool IsNullObject() override { return false; }
  bool EditPastHistory(std::string& text) override {
    ++edits;
    text = "ZPH|asthma";
    return true;
  }
  void SaveEditedMessage(const std::string& text) override { saved = text; }
  int edits = 0;
  std::string saved;
};

constexpr const char* kPID = "PID|1||123^^^^MR||CITIZEN^JOHN||19700101|M";
constexpr const char* kPV1 = "PV1|1|O";
constexpr const char* kORC = "ORC|RE|P-1";
// An OBR of the given fields (by HL7 sequence number).
std::string OBRText(const std::map<int, std::string>& fields) {
  std::string text = "OBR";
  for (int i = 1; i <= fields.rbegin()->first; ++i) {
    auto it = fields.find(i);
    text += "|" + (it == fields.end() ? std::string() : it->second);
  }
  return text;
}
// Addressed to a valid provider, requested, performed, titled, authored.
const std::map<int, std::string> kOBRFields = {{1, "1"},
                                               {4, "11488-4^Consult note^LN"},
                                               {6, "20261201"},
                                               {7, "202612010930"},
                                               {16, "246810AT^JONES^AMY"},
                                               {32, "246810AT&SMITH&JANE"}};
const std::string kOBR = OBRText(kOBRFields);

class OBRSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       shown_.push_back(test::MessagesOf(h));
                       for (const TRzError& e : h.Items())
                         if (e.Kind != TRzErrorKind::Warning) return int32_t(mrOk);
                       return int32_t(mrProceed);
                     },
                     nullptr});
    TfrmOBRSetup::UserRightsSource = [] { return test::RightsWith({9}); };  // "Send Medical reports"
    toolbarFile_ = TfrmOBRSetup::ToolbarFileName();
    fs::remove(toolbarFile_);
    Fill(model_, kOBR);
  }
  void TearDown() override {
    DataTypeDialogExecHook() = nullptr;
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
    TfrmOBRSetup::UserRightsSource = CurrentUserRights;
    SetHL7RegistrarProvider({});
    GetEditingConfig()->SetNotForRelease(false);
    GetEditingConfig()->SetAllowEHREdit(false);
    fs::remove(toolbarFile_);
  }
  static void Fill(THL7EditingModel& model, const std::string& obr) {
    model.SetPIDText(kPID);
    model.SetPV1Text(kPV1);
    model.SetOBRText(obr);
    model.GetORC()->GetPlacer_Order_Number()->SetEntityIdentifier("P-1");
  }
  std::string Segments(THL7EditingModel& model) {
    THL7Message& message = model.MainMessage().GetHL7Message();
    std::string text;
    for (const char* name : {"PID", "PV1", "ORC", "OBR"}) text += message.GetSegmentText(model.SegmentIndexOf(name)) + "\n";
    return text;
  }
  // Runs the shown dialog; Drive acts as the user and answers how the user
  // ends it: a dialog Drive left open is ended with that button.
  bool Run(std::function<int(TfrmOBRSetup&)> drive, bool saveOnly = false) {
    test::RunWhenModal([this, drive](QWidget* d) {
      auto* form = dynamic_cast<TfrmOBRSetup*>(d);
      ASSERT_TRUE(form);
      caption_ = form->btnOK->text();
      approvalChecked_ = form->cbForApproval->isChecked();
      approvalEnabled_ = form->cbForApproval->isEnabled();
      const int end = drive(*form);
      if (d->isVisible()) {
        EXPECT_TRUE(test::Click(end == QDialog::Accepted ? form->btnOK : form->btnCancel));
      }
    });
    return TfrmOBRSetup::ORUSetup(model_, forApproval_, saveOnly);
  }
  static int PressOK(TfrmOBRSetup& form) {
    EXPECT_TRUE(test::Click(form.btnOK));
    return form.result();
  }
  // OK pressed on the next dialog that opens.
  static void PressOKWhenShown() {
    test::RunWhenModal([](QWidget* d) {
      auto* form = dynamic_cast<TfrmOBRSetup*>(d);
      ASSERT_TRUE(form);
      // A dialog an error keeps open is left by Cancel.
      if (PressOK(*form) != QDialog::Accepted && d->isVisible()) {
        EXPECT_TRUE(test::Click(form->btnCancel));
      }
    });
  }
  std::string Status() { return model_.GetOBR()->GetResult_Status(); }

  THL7EditingModel model_;
  std::vector<TMessages> shown_;
  std::string toolbarFile_;
  QString caption_;
  bool approvalChecked_ = false, approvalEnabled_ = false, forApproval_ = false;
};

TEST_F(OBRSetup, CancelLeavesTheCallersSegmentsAsTheyWere) {
  const std::string before = Segments(model_);
  EXPECT_FALSE(Run([](TfrmOBRSetup& form) {
    // The user changes every kind of field, then cancels.
    EXPECT_TRUE(test::Click(form.cbConfidential, QPoint(8, form.cbConfidential->height() / 2)));
    EXPECT_TRUE(test::TypeOver(form.edPerformedDate, "02/01/2027"));
    test::ChooseInMenu("&Clear");
    EXPECT_TRUE(test::OpenContextMenu(form.edAddressedTo));
    form.HL7Model.Save();
    EXPECT_NE(form.HL7Model.GetOBR()->GetOrdering_Provider(0)->GetIDNumber(), "246810AT");
    EXPECT_TRUE(test::Click(form.btnCancel));
    return form.result();
  }));
  EXPECT_EQ(Segments(model_), before);
  EXPECT_FALSE(forApproval_);
}

TEST_F(OBRSetup, AcceptedEditsReturnToTheCaller) {
  ASSERT_TRUE(Run([](TfrmOBRSetup& form) {
    EXPECT_EQ(form.edAddressedTo->Text().find("JONES") != std::string::npos, true);
    EXPECT_TRUE(test::Click(form.cbConfidential, QPoint(8, form.cbConfidential->height() / 2)));
    return PressOK(form);
  }));
  EXPECT_EQ(model_.GetPV1()->GetVIP_Indicator(), "V1");
  EXPECT_EQ(model_.GetPID()->GetPatient_Name(0)->GetFamilyName(), "CITIZEN");
  EXPECT_FALSE(model_.GetOBR()->GetResult_Status_Date().empty()) << "stamped on OK";
}

TEST_F(OBRSetup, AddImagesGathersImagesThatReturnWithTheReport) {
  // No image loader: no button.
  EXPECT_TRUE(Run([](TfrmOBRSetup& form) {
    EXPECT_TRUE(form.btnAddImages->isHidden());
    return PressOK(form);
  }));
  int asked = 0;
  SetAddImagesAction([&](THL7EditingModel& model) {
    ++asked;
    model.GetImages()->Add(model.GetImages()->NewImage());
    return true;
  });
  const int before = model_.GetImages()->Count();
  EXPECT_TRUE(Run([](TfrmOBRSetup& form) {
    EXPECT_FALSE(form.btnAddImages->isHidden());
    EXPECT_TRUE(test::CheckWindow(&form)) << "Add Images, left of OK, comes before it to Tab";
    EXPECT_TRUE(test::Click(form.btnAddImages));
    return PressOK(form);
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(model_.GetImages()->Count(), before + 1) << "the dialog's images return on OK";
  // Cancelled: the caller's images stay as they were.
  EXPECT_FALSE(Run([](TfrmOBRSetup& form) {
    EXPECT_TRUE(test::Click(form.btnAddImages));
    EXPECT_TRUE(test::Click(form.btnCancel));
    return form.result();
  }));
  EXPECT_EQ(model_.GetImages()->Count(), before + 1);
  SetAddImagesAction({});
}

// The result status the accepted report gets.
TEST_F(OBRSetup, TheResultStatusFollowsTheOldStatusSaveOnlyAndApproval) {
  struct Case {
    const char* old;
    bool saveOnly, tickApproval, notForRelease;
    const char* status;
    bool forApproval;
    const char* caption;
  } cases[] = {
      {"F", false, false, false, "C", false, "&Send"},
      {"F", true, false, false, "C", false, "&Send"},
      {"", false, false, false, "F", false, "&Send"},
      {"", true, false, false, "", false, "&Send"},
      {"", false, true, false, "R", true, "&Save"},
      {"F", false, false, true, "R", true, "&Save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old) + (c.saveOnly ? " save only" : "") + (c.tickApproval ? " ticked" : "") +
                 (c.notForRelease ? " NOT_FOR_RELEASE" : ""));
    model_.GetOBR()->SetResult_Status(c.old);
    GetEditingConfig()->SetNotForRelease(c.notForRelease);
    QString after;
    ASSERT_TRUE(Run(
        [&](TfrmOBRSetup& form) {
          if (c.tickApproval) {
        EXPECT_TRUE(test::Click(form.cbForApproval, QPoint(8, form.cbForApproval->height() / 2)));
      }
          after = form.btnOK->text();
          return PressOK(form);
        },
        c.saveOnly));
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(forApproval_, c.forApproval);
    EXPECT_EQ(FromQString(after), c.caption);
    if (c.notForRelease) {
      EXPECT_TRUE(approvalChecked_);
      EXPECT_FALSE(approvalEnabled_);
      EXPECT_EQ(FromQString(caption_), "&Save");
    } else {
      EXPECT_TRUE(approvalEnabled_);
    }
  }
}

TEST_F(OBRSetup, AUserWhoMayNotReleaseHoldsTheReport) {
  TfrmOBRSetup::UserRightsSource = [] { return test::RightsWith({}); };
  ASSERT_TRUE(Run([](TfrmOBRSetup& form) {
    // Unticking is refused.
    if (form.cbForApproval->isEnabled()) {
        EXPECT_TRUE(test::Click(form.cbForApproval, QPoint(8, form.cbForApproval->height() / 2)));
      }
    EXPECT_TRUE(form.cbForApproval->isChecked());
    return PressOK(form);
  }));
  EXPECT_TRUE(approvalChecked_);
  EXPECT_FALSE(approvalEnabled_);
  EXPECT_EQ(Status(), "R");
  EXPECT_TRUE(forApproval_);
}

TEST_F(OBRSetup, AReportHeldBeforeStaysTicked) {
  model_.GetOBR()->SetResult_Status("R");
  ASSERT_TRUE(Run(PressOK));
  EXPECT_TRUE(approvalChecked_);
  EXPECT_EQ(Status(), "R");
}

// What validation finds in a header with one thing missing, and whether the
// dialog still closes with OK (warnings may be proceeded past).
TEST_F(OBRSetup, ValidationStopsOnErrorsAndWarnsOtherwise) {
  auto with = [](int field, const std::string& value) {
    std::map<int, std::string> fields = kOBRFields;
    fields[field] = value;
    return OBRText(fields);
  };
  struct Case {
    std::string obr;
    const char* application;
    TRzErrorKind kind;
    const char* message;
    bool accepted;
  } cases[] = {
      {with(16, ""), "TARNWICK", TRzErrorKind::Validation, "The report is not addressed to anyone",
       false},
      {with(16, ""), "tarnwick", TRzErrorKind::Validation, "The report is not addressed to anyone",
       false},
      {with(16, ""), "QVADLEDIT", TRzErrorKind::Warning, "The report is not addressed to anyone",
       true},
      {with(32, "246810AT&user&non medical"), "QVADLEDIT", TRzErrorKind::Validation,
       "You should specify the actual author of this report", false},
      {with(32, ""), "QVADLEDIT", TRzErrorKind::Validation,
       "You should specify the actual author of this report", false},
      {with(7, ""), "QVADLEDIT", TRzErrorKind::Validation, "You must specify the date of this report",
       false},
      {with(6, ""), "QVADLEDIT", TRzErrorKind::Warning,
       "Ideally specify the request date", true},
      {with(4, ""), "QVADLEDIT", TRzErrorKind::Validation, "You must supply a report title",
       false},
      {with(16, "12345^JONES^AMY"), "QVADLEDIT",
       TRzErrorKind::Validation, "The ordering provider identifier is invalid: ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" / ") + c.application + " / " + c.obr);
    SetHL7RegistrarProvider([name = std::string(c.application)] { return Ref<IHL7RegistrarLink>(MakeRef<TNamedRegistrar>(name)); });
    THL7EditingModel model;
    Fill(model, c.obr);
    const std::string before = Segments(model);
    shown_.clear();
    PressOKWhenShown();
    EXPECT_EQ(TfrmOBRSetup::ORUSetup(model, forApproval_, false), c.accepted);
    ASSERT_FALSE(shown_.empty());
    bool found = false;
    for (const auto& [kind, text] : shown_.back())
      if (kind == c.kind && text.rfind(c.message, 0) == 0) found = true;
    std::string all;
    for (const auto& finding : shown_.back()) all += finding.second + "; ";
    EXPECT_TRUE(found) << "not among the findings: " << all;
    if (!c.accepted) {
      EXPECT_EQ(Segments(model), before);
    }
  }
}

TEST_F(OBRSetup, TheEHRActionNeedsThePatientsDetails) {
  GetEditingConfig()->SetAllowEHREdit(true);
  Ref<TPastHistory> record = MakeRef<TPastHistory>();
  model_.SetEHRData(record);
  std::vector<std::string> messages;
  EXPECT_FALSE(Run([&](TfrmOBRSetup& form) {
    EXPECT_TRUE(form.btnEHR->isVisibleTo(&form));
    form.message = [&](QWidget*, TMessageKind kind, const std::string& text) {
      EXPECT_EQ(kind, TMessageKind::Information);
      messages.push_back(text);
    };
    EXPECT_TRUE(test::Click(form.btnEHR));
    EXPECT_EQ(record->edits, 1);
    EXPECT_EQ(record->saved, "ZPH|asthma");
    form.HL7Model.GetPID()->SetDate_Of_Birth("");
    EXPECT_TRUE(test::Click(form.btnEHR));
    return int(QDialog::Rejected);
  }));
  EXPECT_EQ(messages, std::vector<std::string>{"Enter Patient details first"});
  EXPECT_EQ(record->edits, 1);
}

TEST_F(OBRSetup, TheModelOpensTheDialogThroughItsHooks) {
  bool forApproval = true;
  PressOKWhenShown();
  ASSERT_TRUE(model_.ShowReportSetup(true, forApproval));
  EXPECT_EQ(Status(), "F");
  EXPECT_FALSE(forApproval);
}

// The framework asks the open dialog to close: Yes saves, No cancels,
// Cancel refuses the request (a silent abort) and the dialog stays.
TEST_F(OBRSetup, ACloseRequestAsksWhetherToSaveTheReport) {
  struct Case {
    int answer;
    bool accepted, refused;
  } cases[] = {{QMessageBox::Yes, true, false}, {QMessageBox::No, false, false}, {QMessageBox::Cancel, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    model_.GetOBR()->SetResult_Status("");
    std::vector<std::string> questions;
    bool refused = false;
    const bool accepted = Run([&](TfrmOBRSetup& form) {
      form.confirm = [&](QWidget*, const std::string& text) {
        questions.push_back(text);
        return c.answer;
      };
      try {
        form.FrmClient1.CloseRequested();
      } catch (const EAbort&) {
        refused = true;
      }
      return form.result();
    });
    EXPECT_EQ(questions, std::vector<std::string>{"Save this report?"});
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(Status(), c.accepted ? "F" : "");
  }
}

// Esc after a change asks before the report's changes are dropped: No
// drops them, Yes accepts the report. Esc on an untouched dialog closes it.
TEST_F(OBRSetup, EscAsksBeforeItDropsAChangedReport) {
  const std::string before = Segments(model_);
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    QString asked;
    const bool accepted = Run([&](TfrmOBRSetup& form) {
      EXPECT_TRUE(test::Click(form.cbConfidential, QPoint(8, form.cbConfidential->height() / 2)));
      QPointer<QWidget> back = &form;
      test::RunWhenModal([&asked, answer, back](QWidget* box) {
        if (auto* m = qobject_cast<QMessageBox*>(box)) asked = m->text();
        EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(box, answer)));
        if (back && back->isVisible()) {
          back->activateWindow();
          QApplication::setActiveWindow(back);
        }
      });
      EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
      return form.result();
    });
    EXPECT_EQ(asked.toStdString(), "Keep the changes you made?");
    EXPECT_EQ(accepted, std::string(answer) == "Yes");
  }
  EXPECT_EQ(model_.GetPV1()->GetVIP_Indicator(), "V1") << "Yes kept the change";
  Fill(model_, kOBR);
  EXPECT_FALSE(Run([](TfrmOBRSetup& form) {
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    EXPECT_FALSE(form.isVisible()) << "nothing changed, nothing asked";
    return form.result();
  }));
  EXPECT_EQ(Segments(model_), before);
}

// A staff cache that knows one routable provider.
class TRoutableCache : public TebInterfacedObject, public ISTFCache {
 public:
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return {}; }
  int GetRoutableState(const std::string& id) override { return id == "246810AT" ? 0 : 1; }
};

TEST_F(OBRSetup, TheOnlineIndicatorFollowsTheAddressee) {
  SetSTFCache(MakeRef<TRoutableCache>());
  std::vector<int> states;
  Run([&](TfrmOBRSetup& form) {
    states.push_back(form.OnlineState());
    form.edAddressedTo->SetXCN(test::Doctor("0000000Y", "NEW", "DOCTOR"));
    states.push_back(form.OnlineState());
    form.edAddressedTo->SetXCN(test::Doctor("2426621B", "OTHER", "DOCTOR"));
    states.push_back(form.OnlineState());
    form.edAddressedTo->Clear();
    states.push_back(form.OnlineState());
    return int(QDialog::Rejected);
  });
  SetSTFCache({});
  EXPECT_EQ(states, (std::vector<int>{1, 3, 3, 0}));
}

// A user without "Send Medical reports" who may release only consult notes.
class TConsultNotesOnly : public test::TTestRights {
 public:
  TConsultNotesOnly() : TTestRights({}) {}
  bool CanSendOutReport(const Ref<IHL7CE>& ce) override { return ce && ce->GetIdentifier() == "11488-4"; }
};

TEST_F(OBRSetup, ATitleTheUserMayNotReleaseHoldsTheReport) {
  TfrmOBRSetup::UserRightsSource = [] { return Ref<IebUserRights>(MakeRef<TConsultNotesOnly>()); };
  TAreaReportTitles old = SetAreaReportTitles([](TReportAreas, const Ref<IHL7CEList>& titles) {
    Ref<IHL7CEList> known =
        cfg::CEListFromText("11488-4^Consult note^LN^^Consultation~18842-5^Discharge summary^LN^^Discharge");
    for (int i = 0; i < known->Count(); ++i) titles->Add(known->Item(i));
  });
  QString before, after;
  ASSERT_TRUE(Run([&](TfrmOBRSetup& form) {
    before = form.btnOK->text();
    const int discharge = form.cbReportTitle->findText("Discharge", Qt::MatchContains);
    EXPECT_GE(discharge, 0);
    EXPECT_TRUE(test::ChooseInCombo(form.cbReportTitle, form.cbReportTitle->itemText(discharge)));
    after = form.btnOK->text();
    return PressOK(form);
  }));
  SetAreaReportTitles(std::move(old));
  EXPECT_FALSE(approvalChecked_) << "a consult note may go out";
  EXPECT_EQ(model_.GetOBR()->GetUniversal_Service_ID()->GetIdentifier(), "18842-5");
  EXPECT_EQ(before, "&Send");
  EXPECT_EQ(after, "&Save");
  EXPECT_EQ(Status(), "R");
  EXPECT_TRUE(forApproval_);
}

TEST_F(OBRSetup, TheOrderNumberButtonFollowsThePatientDetailsAsTheyAreTyped) {
  model_.SetPIDText("PID|1||123^^^^MR||CITIZEN^JOHN|||M");
  bool before = true, after = false;
  Run([&](TfrmOBRSetup& form) {
    before = form.edOrderNumber->Button()->isEnabled();
    auto* birth = form.findChild<QLineEdit*>("edDateOfBirth");
    EXPECT_TRUE(birth);
    if (!birth) return int(QDialog::Rejected);
    EXPECT_TRUE(test::TypeOver(birth, "01/01/1970"));
    EXPECT_TRUE(test::Tab());
    after = QTest::qWaitFor([&] { return form.edOrderNumber->Button()->isEnabled(); }, 2000);
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(before) << "no date of birth yet";
  EXPECT_TRUE(after);
}

class TActivations : public TebInterfacedObject, public IStatusListener {
 public:
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string&, int32_t) override {}
  void EventSignalled(int32_t code, const std::string&, int32_t, int32_t) override { count += code == 18; }
  int count = 0;
};

TEST_F(OBRSetup, EachActivationSignalsStatusEvent18) {
  auto events = MakeRef<TActivations>();
  Ref<IStatusManager> status = GetFramework()->GetStatusManager();
  status->AddListener(events.get());
  std::vector<int> counts;
  Run([&](TfrmOBRSetup& form) {
    QWidget other;
    for (int round = 0; round < 2; ++round) {
      form.show();
      form.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
      counts.push_back(events->count);
      other.show();
      other.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    return int(QDialog::Rejected);
  });
  status->RemoveListener(events.get());
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

TEST_F(OBRSetup, ToolbarPositionsSurviveANewDialog) {
  {
    TfrmOBRSetup form;
    auto* host = form.findChild<QMainWindow*>("pnlHost");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->toolBarArea(form.tbEditOptions), Qt::RightToolBarArea);
    EXPECT_FALSE(form.tbEditOptions->isVisibleTo(host));
    host->addToolBar(Qt::LeftToolBarArea, form.tbEditOptions);
    form.tbEditOptions->show();
  }
  TMemIniFile ini(toolbarFile_);
  EXPECT_EQ(ini.ReadString("ORU-TOOLBARStbEditOptions", "Dock", ""), "Left");
  EXPECT_EQ(ini.ReadString("ORU-TOOLBARStbEditOptions", "Visible", ""), "1");
  TfrmOBRSetup again;
  auto* host = again.findChild<QMainWindow*>("pnlHost");
  EXPECT_EQ(host->toolBarArea(again.tbEditOptions), Qt::LeftToolBarArea);
  EXPECT_TRUE(again.tbEditOptions->isVisibleTo(host));
}

TEST(ManageOrderNumbers, OKWritesEveryTickAndCancelNone) {
  auto orders = [] {
    Ref<TOrderNumberList> list = MakeRef<TOrderNumberList>();
    for (const char* text : {"Full blood count", "Lipids", "Chest X-ray"}) {
      TOrderNumber order;
      order.DisplayText = text;
      list->Add(order);
    }
    return list;
  };
  auto tickSecond = [](const char* end) {
    test::RunWhenModal([end](QWidget* d) {
      auto* form = dynamic_cast<TfrmManageOrderNumbers*>(d);
      ASSERT_TRUE(form);
      EXPECT_EQ(form->windowTitle(), "Select Orders to mark as complete");
      EXPECT_EQ(form->lbOrders->count(), 3);
      EXPECT_EQ(form->lbOrders->item(1)->text(), "Lipids");
      EXPECT_TRUE(test::ChooseInList(form->lbOrders, "Lipids"));
      EXPECT_TRUE(test::PressKey(Qt::Key_Space));
      EXPECT_EQ(form->lbOrders->item(1)->checkState(), Qt::Checked) << "Space ticks the order";
      EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(d, end)));
    });
  };
  Ref<TOrderNumberList> list = orders();
  tickSecond("OK");
  EXPECT_TRUE(TfrmManageOrderNumbers::SelectOrdersToComplete(*list));
  EXPECT_EQ((std::vector<bool>{list->Item(0).Marked, list->Item(1).Marked, list->Item(2).Marked}),
            (std::vector<bool>{false, true, false}));

  list = orders();
  list->Item(2).Marked = true;
  tickSecond("Cancel");
  EXPECT_FALSE(TfrmManageOrderNumbers::SelectOrdersToComplete(*list));
  EXPECT_EQ((std::vector<bool>{list->Item(0).Marked, list->Item(1).Marked, list->Item(2).Marked}),
            (std::vector<bool>{false, false, true}));

}

}  // namespace
}  // namespace qv
