// The patient search of the whole system, "Lookup Patient": a patient query
// (QRY^A19) by name, identifier or lab number, one row per PID of the
// reply. The simple search waits for its reply; the "Advanced Search" runs
// in the background and its reply arrives on the GUI thread.
// THL7PatientLookup runs the form for the name editors, the patient panels
// and the compact patient editor.
//
//   THL7PatientLookup lookup;
//   if (lookup.Execute("smith john", "Partial")) CopyPID(lookup.GetPID(), pid);
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"
#include "report/ui/html_view.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

class TProducePatientLookup;
class THL7InThread;
class TfraHL7Date;

// Shows one patient as the reports' patient page.
class TPatientDetailsHTMLViewer : public THtmlView {
 public:
  explicit TPatientDetailsHTMLViewer(QWidget* parent = nullptr);
  void ShowPID(const Ref<IPID>& pid);
};

class TfrmAdvancedPatientSearch : public QDialog {
 public:
  explicit TfrmAdvancedPatientSearch(QWidget* parent = nullptr);
  // The match index is kept for the user.
  ~TfrmAdvancedPatientSearch() override;

  QLineEdit* edPatientID;
  QLineEdit* edSurname;
  QLineEdit* edFirstname;
  QLineEdit* edMiddlename;
  // 0 Unspecified, 1 Male, 2 Female.
  QButtonGroup* rgSex;
  QComboBox* cbxMatch;
  TfraHL7Date* HL7Date;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

class TfrmPatLKU : public QDialog {
 public:
  explicit TfrmPatLKU(QWidget* parent = nullptr);
  ~TfrmPatLKU() override;

  // The surname before the first blank (all of it without one) and the
  // given name after it, both trimmed.
  static void SplitSearchText(const std::string& text, std::string& surname, std::string& givenName);
  // The registered application is the application server, which alone
  // matches by sound, patient ID and lab number; tests replace it.
  static std::function<bool()>& IsOstrel();

  // The search of the search box, waiting for the reply.
  void LookupAction();
  // Opens "Advanced Search"; on OK its job runs in the background.
  void AdvancedAction();
  void StopAction();
  void AcceptFormAction();
  void MoreDetailAction();
  // Fills the list from a reply; an ERR shows its text and ends the walk.
  void ShowReply(const std::string& reply);

  // The patient of the accepted row; none before.
  Ref<IPID> ChosenPID();
  bool HasResults() const { return results_; }
  bool IsBusy() const;
  // Called with the advanced dialog before it is shown (tests answer it).
  std::function<int(TfrmAdvancedPatientSearch&)> RunAdvancedDialog;

  QLineEdit* Edit1;
  QLineEdit* edMatches;
  QComboBox* cbxMatch;
  QPushButton* btnLookup;
  QPushButton* btnAdvanced;
  QPushButton* btnStop;
  QTreeWidget* lvPatients;
  QPushButton* MoreDetailButton;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QWidget* P1;
  TPatientDetailsHTMLViewer* Viewer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FillJob(TProducePatientLookup& job);
  void ResetList();
  void RenderDetail();
  void UpdateActions();
  int32_t MaxMatches() const;

  std::unique_ptr<THL7Combo> reply_;
  std::unique_ptr<THL7InThread> runner_;
  bool results_ = false;
  bool matchChanged_ = false;
  bool shownOnce_ = false;
  int32_t accepted_ = -1;
};

// Holds the one chosen patient.
struct TdmPIDStore {
  THL7Combo Store;
};

class THL7PatientLookup {
 public:
  THL7PatientLookup();
  ~THL7PatientLookup();
  // True when the user accepted a patient; the store is emptied first.
  bool Execute(const std::string& searchText, const std::string& matchName);
  // The stored patient; only after a true Execute.
  Ref<IPID> GetPID();
  // The form while Execute runs, else none.
  TfrmPatLKU* Form() const { return form_; }

 private:
  std::unique_ptr<TdmPIDStore> store_;
  TfrmPatLKU* form_ = nullptr;
};

// Fills the name editors' patient look-up hook with the search above.
void InstallPatientLookupHooks();

}  // namespace qv
