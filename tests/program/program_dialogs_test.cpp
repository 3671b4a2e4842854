// Every window and dialog of the program that opens on its own, with the
// services the program's libraries install: each is made, shown, given a
// moment to load, closed and freed, under the sanitizers. The dialogs of
// the editing model and the terminology also run through their entry
// points, ended with OK and with Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "../qt_test_application.h"
#include "../small_screen_run.h"
#include "../user_actions.h"
#include "app/archetype_preview_form.h"
#include "archetype/ui/omx_save_dialog.h"
#include "clinical/ui/ehr_edit_form.h"
#include "clinical/ui/enter_lab_order.h"
#include "clinical/ui/image_client_frame.h"
#include "clinical/ui/image_server_dialogs.h"
#include "clinical/ui/lab_order_dialogs.h"
#include "clinical/ui/register_practice.h"
#include "config_ui/hd_list_editor.h"
#include "directory/ui/doctor_lookup.h"
#include "directory/ui/patient_lookup.h"
#include "directory/ui/pid_edit.h"
#include "directory/ui/staff_lookup.h"
#include "directory/ui/staff_preview.h"
#include "directory/ui/stf_edit.h"
#include "editing/ui/cx_editor.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/dln_editor.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/manage_order_numbers.h"
#include "editing/ui/xad_editor.h"
#include "editing/ui/xcn_editor.h"
#include "editing/ui/xpn_editor.h"
#include "editing/ui/xtn_editor.h"
#include "forms/ui/archetyped_editor_form.h"
#include "forms/ui/archetyped_html_form.h"
#include "forms/ui/select_archetype_path_form.h"
#include "forms/ui/visualize_archetype_hl7_form.h"
#include "framework/ui/error_dlg.h"
#include "framework/ui/screen_fit.h"
#include "framework/ui/help_and_search.h"
#include "gello/ide/gello_mlm_details.h"
#include "hl7/hl7_values.h"
#include "pki/ui/ldap_lookup.h"
#include "terminology/ui/ce_fragment.h"
#include "terminology/ui/ce_select_form.h"
#include "terminology/ui/code_list_forms.h"
#include "terminology/ui/icd10_search_form.h"
#include "terminology/ui/loinc_forms.h"
#include "terminology/ui/snomed_search_form.h"
#include "terminology/ui/value_set_editor.h"

namespace qv {
namespace {

struct TWindowCase {
  const char* name;
  std::function<QWidget*()> make;
};

template <class T>
TWindowCase Window(const char* name) {
  return {name, [] { return static_cast<QWidget*>(new T(nullptr)); }};
}

// The same windows on a 1366 by 768 screen at scale 2 (683 by 384 logical
// pixels), as the program keeps them on its screen.
TEST(ProgramWindows, EachFitsASmallScreenAtScaleTwo) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the small screen";
  EXPECT_EQ(test::RunOnScreen("ProgramWindows.EachOpensLoadsAndCloses", 1366, 768, 2), 0)
      << "a window does not fit (see the run's output above)";
}

// Windows of other libraries whose window check still finds faults (Tab
// out of reading order, Tab caught in a control, Tab opening a dialog):
// their library mends them and takes them off this list; the check's
// findings are printed meanwhile.
const std::map<std::string, std::string> kOpenWindowFaults = {
    {"Help", "framework/ui (Tab caught in the help text)"},
    {"Search", "framework/ui (Tab caught in the search box)"},
};

TEST(ProgramWindows, EachOpensLoadsAndCloses) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) KeepWindowsOnScreen(*qApp);
  const std::vector<TWindowCase> windows = {
      // Editing model and data-type editors.
      Window<TfrmXADEdit>("Edit Address"),
      Window<TFrmXTNEdit>("Telephone Number"),
      Window<TFrmXPNEdit>("Edit Name"),
      Window<TfrmXCN>("Provider"),
      Window<TfrmXCNAdvanced>("Provider, advanced"),
      Window<TfrmAddCX>("Identifier"),
      Window<TFrmDLNEdit>("Driver's License Editor"),
      Window<TfrmHDEdit>("Hierarchic designator"),
      Window<TfrmHDLookup>("Hierarchic designator look-up"),
      Window<TfrmManageOrderNumbers>("Select Orders to mark as complete"),
      // Terminology.
      Window<TfrmICD10Search>("Search for a ICD 10 Code"),
      Window<TfrmSnomedSearch>("SNOMED search"),
      Window<TfrmLOINCSearch>("LOINC search"),
      Window<TfrmLOINCID>("LOINC identifier"),
      Window<TfrmCESelect>("Coded element choice"),
      Window<TfrmCEFragment>("Coded element fragment"),
      Window<TfrmValueSetName>("Value set name"),
      Window<TfrmSnomedList>("SNOMED list"),
      Window<TfrmReferenceListEdit>("Reference list"),
      // The other subsystems' dialogs.
      Window<TfrmHDListEdit>("Hierarchic designator list"),
      Window<TfrmOMXSave>("OMX save"),
      Window<TfrmArchetypePreview>("Archetype preview"),
      Window<TfrmServerDiscoveryChooser>("Image server discovery"),
      Window<TfrmHostIP>("Image server host"),
      Window<TfrmEnterLabOrder>("Enter Order"),
      Window<TfrmQvImageClient>("Image client"),
      Window<TfrmEHREdit>("EHR Editor"),
      Window<TfrmUrgentdialog>("Urgent"),
      Window<TfrmCervicalSmearDialog>("Cervical smear"),
      Window<TfrmPregnantDialog>("Pregnant"),
      Window<TfrmSpecimenTakenDialog>("Specimen taken"),
      Window<TfrmCautionDialog>("Caution"),
      Window<TFRegisterPractice>("Practice Registration"),
      Window<TdlgMLMDetails>("MLM details"),
      Window<TFrmErrorDlg>("Validation Error"),
      Window<THelpForm>("Help"),
      Window<TfrmSearch>("Search"),
      Window<TfrmLdapLookup>("LDAP look-up"),
      Window<TFrmStaffLookup>("Staff look-up"),
      Window<TFrmSTFEdit>("Staff record"),
      Window<TfrmAdvancedPatientSearch>("Advanced patient search"),
      Window<TfrmPatLKU>("Patient look-up"),
      Window<TfrmDoctorLKU>("Doctor look-up"),
      Window<TFrmPIDEdit>("Patient record"),
      Window<TFrmStaffPreview>("Staff preview"),
      Window<TfrmArchetypedEditor>("Archetyped editor"),
      Window<TfrmVisualizeArchetypeHL7>("Archetype as HL7"),
      Window<TfrmArchetypedHTML>("Archetyped page"),
      Window<TfrmSelectArchetypePath>("Archetype path"),
  };
  for (const TWindowCase& c : windows) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> w;
    try {
      w = c.make();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "made with an error: " << e.what();
      continue;
    }
    ASSERT_TRUE(test::ShowWindow(w));
    QTest::qWait(50);  // what loads after the window shows
    // As the user finds it: every control shows, inside the window, and
    // Tab reaches each in reading order.
    const ::testing::AssertionResult checked = test::CheckWindow(w);
    if (auto open = kOpenWindowFaults.find(c.name); open != kOpenWindowFaults.end()) {
      if (checked && !qEnvironmentVariableIsSet(test::kSmallScreenRun))
        ADD_FAILURE() << "passes the window check now: take it off the list of open faults";
      else if (!checked)
        std::cout << "open fault of " << open->second << ": " << checked.message() << "\n";
    } else {
      EXPECT_TRUE(checked);
    }
    if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) {
      // On the small screen: the window lies within it and can shrink to it.
      const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
      const QRect at = w->frameGeometry();
      EXPECT_TRUE(area.contains(at)) << "at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
      const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
      EXPECT_LE(least.width(), area.width()) << "needs " << least.width() << " wide";
      EXPECT_LE(least.height(), area.height()) << "needs " << least.height() << " high";
    }
    // Closed as Cancel closes it: Esc would ask about what the walk's
    // tidying changed.
    if (auto* d = qobject_cast<QDialog*>(w.data()))
      d->done(QDialog::Rejected);
    else
      w->close();
    QApplication::processEvents();
    delete w.data();
  }
}

// The button a user presses to end a dialog: "OK" (or what stands for it)
// or "Cancel".
QPushButton* ButtonOf(QDialog& d, bool ok) {
  for (QPushButton* b : d.findChildren<QPushButton*>()) {
    const QString text = b->text().remove('&');
    if (!b->isVisible() || !b->isEnabled()) continue;
    if (ok ? (text == "OK" || text == "Ok" || text == "Select") : text == "Cancel") return b;
  }
  return nullptr;
}

// Drives every dialog the entry points show: shown, then ended as the user
// ends it (by its button when it has one enabled, else by rejecting).
std::function<int(QDialog&)> EndWith(bool ok, std::vector<std::string>& seen) {
  return [ok, &seen](QDialog& d) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    seen.push_back(d.windowTitle().toStdString());
    // A message the dialog raises in turn (a check that failed) is
    // answered as the user answers it: closed.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&d] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == &d) return;
      if (auto* box = qobject_cast<QDialog*>(modal))
        box->reject();
      else
        modal->close();
    });
    answer.start(20);
    QTest::qWait(20);
    if (QPushButton* b = ButtonOf(d, ok))
      b->click();
    else
      d.reject();
    if (d.isVisible()) d.reject();  // OK refused (a check failed): the user cancels
    return d.result();
  };
}

TEST(ProgramWindows, TheEntryPointsOfTheEditorsAndTerminologyEndWithOKAndCancel) {
  const std::vector<std::pair<const char*, std::function<void()>>> entries = {
      {"EditXAD", [] { TfrmXADEdit::EditXAD(MakeRef<TDefaultXAD>()); }},
      {"EditXTN", [] { TFrmXTNEdit::EditXTN(nullptr, MakeRef<TDefaultXTN>(), true); }},
      {"EditXPN", [] { TFrmXPNEdit::EditXPN(MakeRef<TDefaultXPN>(), true); }},
      {"EditXCN", [] { TfrmXCN::EditXCN(MakeRef<TDefaultXCN>()); }},
      {"AddCX",
       [] {
         Ref<IHL7CX> cx;
         TfrmAddCX::AddCX(cxMedicare, cx, false);
       }},
      {"SearchICD10Code",
       [] {
         std::string code, text;
         TfrmICD10Search::SearchICD10Code(code, text);
       }},
      {"SearchLoincCode",
       [] {
         std::string code, name, sixth;
         TfrmLOINCSearch::SearchLoincCode(code, name, sixth);
       }},
      {"SearchSnomedConcept",
       [] {
         Ref<ISMConcept> concept_;
         TfrmSnomedSearch::SearchSnomedConcept(tlBodyStructure, concept_, "");
       }},
  };
  for (bool ok : {false, true}) {
    std::vector<std::string> seen;
    DataTypeDialogExecHook() = EndWith(ok, seen);
    TfrmICD10Search::ExecHook() = EndWith(ok, seen);
    TfrmLOINCSearch::ExecHook() = EndWith(ok, seen);
    TfrmSnomedSearch::ExecHook() = EndWith(ok, seen);
    for (const auto& [name, run] : entries) {
      SCOPED_TRACE(std::string(name) + (ok ? " OK" : " Cancel"));
      const size_t before = seen.size();
      EXPECT_NO_THROW(run());
      EXPECT_EQ(seen.size(), before + 1) << "the dialog was shown once";
    }
    DataTypeDialogExecHook() = nullptr;
    TfrmICD10Search::ExecHook() = nullptr;
    TfrmLOINCSearch::ExecHook() = nullptr;
    TfrmSnomedSearch::ExecHook() = nullptr;
  }
}

}  // namespace
}  // namespace qv
