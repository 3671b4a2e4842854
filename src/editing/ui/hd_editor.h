// The hierarchic designator (HD: namespace ID, universal ID and its type)
// editor frame that other dialogs embed, its modal "Edit Identifier"
// dialog, and the look-up of the HDs the messaging server knows ("HD_LOOKUP"
// master-file query).
//
//   TFrHDEdit frame;            // inside a dialog
//   frame.ReadFromHD(hd);
//   frame.Validate();           // EAbort when the user is not to go on
//   frame.WriteToHD(hd);
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editing/ui/data_type_dialog.h"
#include "framework/error_handler.h"
#include "framework/ui/login_forms.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_enums.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

class THL7LookupComboBox;

// The HL7 universal ID types, lookup table 301.
constexpr int kUniversalIDTypeTable = 301;

class THL7HDLookup;

class TFrHDEdit : public QWidget {
 public:
  explicit TFrHDEdit(QWidget* parent = nullptr);
  ~TFrHDEdit() override;

  // Nil empties both edits and clears the type.
  void ReadFromHD(const Ref<IHL7HD>& hd);
  void WriteToHD(const Ref<IHL7HD>& hd);
  // Adds the frame's warnings and errors to the handler.
  void CheckValues(TRzErrorHandler& errors);
  // Checks into the frame's own handler; EAbort unless the check passes
  // (nothing found, or only warnings and the user chose Proceed).
  void Validate();

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  bool ShowMyAssigningAuthority() const { return showAuthority_; }
  void SetShowMyAssigningAuthority(bool show);
  bool ShowMyAssigningFacility() const { return showFacility_; }
  void SetShowMyAssigningFacility(bool show);
  bool EnableControls() const { return enableControls_; }
  void SetEnableControls(bool on);
  // The namespace edit's button ("Lookup HD"), hidden by default.
  void SetShowLookupButton(bool show);
  std::function<void()> OnChange;

  // The context-menu actions.
  void NewGUID();
  void MyAssigningAuthority();
  void MyAssigningFacility();
  void LookupHD();

  QLineEdit* NameSpaceEdit() const { return nameSpace_; }
  QLineEdit* UniversalEdit() const { return universal_; }
  THL7LookupComboBox* TypeCombo() const { return type_; }
  QAction* Action(const char* name) const;
  TRzErrorHandler& Errors() { return errors_; }
  THL7HDLookup& Lookup() { return *lookup_; }
  TFormMessage message = ShowFormMessage;

 protected:
  virtual void DoChange();

 private:
  QLineEdit* nameSpace_;
  QLineEdit* universal_;
  THL7LookupComboBox* type_;
  QAction* lookupButton_;
  QAction* newGUID_;
  QAction* myAuthority_;
  QAction* myFacility_;
  TRzErrorHandler errors_;
  std::unique_ptr<THL7HDLookup> lookup_;
  bool readOnly_ = false;
  bool showAuthority_ = true;
  bool showFacility_ = true;
  bool enableControls_ = true;
};

class TfrmHDEdit : public TDataTypeDialog {
 public:
  explicit TfrmHDEdit(QWidget* parent = nullptr);
  TFrHDEdit* Frame() const { return frame_; }
  // Validates; a failed check keeps the dialog open.
  void ClickOK();
  TFormMessage message = ShowFormMessage;

 private:
  TFrHDEdit* frame_;
};

// True with the HD changed when the dialog ends with OK.
bool EditHD(const Ref<IHL7HD>& hd, bool showMyFacility, bool showMyAuthority);

// "Select identifier - press enter for all": the server's known HDs by
// namespace ID, universal ID or its type, or a given list to pick from.
class TfrmHDLookup : public QDialog {
 public:
  explicit TfrmHDLookup(QWidget* parent = nullptr);
  // Browse-only: no search controls, the list given.
  void ShowList(const Ref<IHL7HDList>& list);
  // The "HD_LOOKUP" query for the search text by the chosen kind; raises
  // what the query raises, the list then stays empty.
  void Search();
  // Takes the selected row; false (and nothing taken) without one.
  bool Accept();
  bool CanAccept() const;

  QLineEdit* SearchEdit() const { return search_; }
  QComboBox* KindCombo() const { return kind_; }
  QTreeWidget* Rows() const { return rows_; }
  QPushButton* OKButton() const { return ok_; }
  std::string NameSpaceID, UniversalID, UniversalIDType;
  TFormMessage message = ShowFormMessage;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateActions();
  QWidget* top_;
  QLineEdit* search_;
  QComboBox* kind_;
  QPushButton* searchButton_;
  QTreeWidget* rows_;
  QPushButton* ok_;
  bool found_ = false;
};

class THL7HDLookup {
 public:
  bool Execute(const std::string& searchText);
  bool ExecuteOnList(const Ref<IHL7HDList>& list);
  // A new HD of the last choice.
  void GetHD(Ref<IHL7HD>& hd) const;

 private:
  bool Run(TfrmHDLookup& form);
  std::string nameSpace_, universal_, type_;
};

}  // namespace qv
