// The provider search of the whole system, "Lookup Provider": a master-file
// query of the staff directory by name, provider number, postcode, PKI key
// name, organisation or specialist postcode; one row per STF of the reply,
// each added to the staff cache. THL7StaffLookup runs the form for the
// controls and editors that offer "Lookup Provider".
//
//   THL7StaffLookup lookup;
//   if (lookup.Execute("smith john", stName)) CopyXCN(lookup.GetXCN(), field);
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "directory/mfq_create.h"
#include "editing/editing_model.h"
#include "hl7/hl7_segments.h"

class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace qv {

class THtmlView;

// The search types in the order of the form's "Search Type" list.
enum TStaffSearchType : int32_t {
  stName,
  stProviderNumber,
  stPostcode,
  stPKIKeyName,
  stOrganisationName,
  stSpecialist
};

class TFrmStaffLookup : public QDialog {
 public:
  enum TSearchState { ssNone, ssResults, ssAdded };

  explicit TFrmStaffLookup(QWidget* parent = nullptr);
  ~TFrmStaffLookup() override;

  // The surname before the first blank (all of it without one) and the
  // given name after it, both trimmed of blanks and control characters.
  static void SplitSearchText(const std::string& text, std::string& surname, std::string& givenName);
  // The type a search text gives (the text upper-cased by the caller).
  static int32_t InferSearchType(const std::string& upperText, int32_t type);
  // Raises EHL7ParameterError "Not Implemented" for an unknown type.
  static std::string PromptFor(int32_t type);
  // Selects the type and shows its prompt.
  void SetSearchType(int32_t type);
  int32_t SearchType() const;
  // mtSTF (the central directory) when the local radio is hidden or the
  // central one checked, else daDOZ_A.
  THL7MessageType DirectoryChoice() const;

  // Runs the search of the search box; an ERR in the reply raises with its
  // text (the rows added so far stay).
  void LookupAction();
  void AcceptFormAction();
  void CancelAction();
  // Hides the form and opens the staff record editor on the form's model;
  // its OK closes the form with the new record, else the form shows again.
  void AddStaffAction();
  void MoreDetailAction();

  // The accepted row's record (or the added one); none before.
  Ref<ISTF> ChosenSTF();
  // Every selected row's record, in list order.
  Ref<ISTFList> SelectedSTFs();
  TSearchState State() const { return state_; }
  bool IsBusy() const { return busy_; }
  TMFQCreate& Query() { return mfq_; }

  // Runs the form modally as QDialog::exec does, in a loop of its own that
  // the hiding for Add does not end; done() or any other hide ends it.
  int exec() override;

  QLineEdit* Edit1;
  QLineEdit* edMatches;
  QComboBox* cbxIdentifier;
  QLabel* lbSearchType;
  QRadioButton* UseLocalRadio;
  QRadioButton* UseCentralRadio;
  QCheckBox* cbxInactive;
  QCheckBox* cbOnlineOnly;
  QPushButton* AddButton;
  QPushButton* sbELookup;
  QTreeWidget* StaffListView;
  QPushButton* MoreDetailButton;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QWidget* P1;
  THtmlView* Viewer;
  THL7EditingModel HL7EditingModel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void done(int result) override;

 private:
  int32_t RunQuery(int32_t type, const std::string& text, THL7MessageType kind);
  void AddRow(int32_t segmentIndex, const Ref<ISTF>& stf);
  void ResetList();
  void RenderDetail();
  void UpdateActions();

  TMFQCreate mfq_;
  TSearchState state_ = ssNone;
  bool busy_ = false;
  bool adding_ = false;  // hidden while the staff record editor is open
  QEventLoop* modalLoop_ = nullptr;
  int32_t accepted_ = -1;
  bool shownOnce_ = false;
  bool mayAdd_ = true;
};

class THL7StaffLookup {
 public:
  bool ShowAddButton = true;
  bool MultiSelect = false;
  bool ShowInactiveCheckbox = true;
  bool UseCentralStaffServer = false;

  // SearchKind is a TStaffSearchType. True when the user accepted a
  // provider or added one.
  bool Execute(const std::string& searchText, int32_t searchKind);
  // Raise "Call .Execute first." before a successful Execute.
  Ref<ISTF> GetSTF();
  Ref<IHL7XCN> GetXCN();
  Ref<ISTFList> GetSTFList();
  // The staff record editor on a new record; true (and the record as the
  // result) on OK.
  bool AddNew();
  // The form while Execute runs, else none.
  TFrmStaffLookup* Form() const { return form_; }

  // What the program kinds decide: the registered application is the
  // real-time messenger, the running program is the word-processor plug-in
  // or the referral messenger, the running program is the referral
  // messenger.
  struct TProgramRules {
    bool registeredTarnwick = false;
    bool runningPluginOrPellast = false;
    bool runningPellast = false;
  };
  // The running process's rules, from the registrar's application name
  // and the executable's name; tests replace the function.
  static std::function<TProgramRules()>& ProgramRules();

 private:
  THL7Combo result_;
  Ref<ISTFList> selected_;
  TFrmStaffLookup* form_ = nullptr;
  bool onlineOnly_ = false;
};

// Fills the name and provider editors' staff look-up and add hooks with
// the search above and the staff record editor (at library load).
void InstallStaffLookupHooks();

}  // namespace qv
