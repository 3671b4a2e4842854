// The provider (XCN) editors: a frame that is itself an IHL7XCN and hides
// the identifier's coding behind a coding scheme, the "Edit Coding Scheme
// Manually" dialog for the coding by hand, and the "New Doctor" dialog.
//
//   if (TfrmXCN::EditXCN(xcn)) ...   // OK pressed, xcn written
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>

#include "editing/ui/data_type_dialog.h"
#include "editing/ui/person_name_frame.h"
#include "framework/error_handler.h"
#include "hl7/hl7_datatypes.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class TFrHDEdit;

// The coding schemes, in the order of the scheme box.
enum TXCNCodingScheme {
  xcsProviderNumber = 0,    // the national provider number
  xcsPrescriberNumber = 1,  // the national prescriber number
  xcsQuorvane = 2,          // the long provider identifier
  xcsFacility = 3,          // this installation's facility
  xcsLocal = 4,             // the coding as it stands
};
extern const char* const kProviderNumberScheme;  // "Australian Provider number"
extern const char* const kPrescriberNumberScheme;
extern const char* const kQuorvaneScheme;
// The number a provider without one is given.
extern const char* const kDefaultProviderNumber;  // "0000000Y"

class TFrXCNEdit : public TFrPersonName, public IHL7XCN {
 public:
  explicit TFrXCNEdit(QWidget* parent = nullptr);

  std::string GetIDNumber() override;
  void SetIDNumber(const std::string& Value) override;
  std::string GetSourceTable() override { return sourceTable_; }
  void SetSourceTable(const std::string& Value) override { sourceTable_ = Value; }
  Ref<IHL7HD> GetAssigningAuthority() override { return authority_; }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override;
  Ref<IHL7HD> GetAssigningFacility() override { return facility_; }
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override;
  std::string GetNameTypeCode() override { return "L"; }
  void SetNameTypeCode(const std::string&) override {}
  std::string GetIdentifierCheckDigit() override { return {}; }
  void SetIdentifierCheckDigit(const std::string&) override {}
  std::string GetCheckDigitSchemeCode() override { return {}; }
  void SetCheckDigitSchemeCode(const std::string&) override {}
  std::string GetIdentifierTypeCode() override { return typeCode_; }
  void SetIdentifierTypeCode(const std::string& Value) override { typeCode_ = Value; }

  // Shows the value and the scheme its identifier fits; applies none.
  void ReadFromXCN(const Ref<IHL7XCN>& xcn);
  // Applies the scheme shown, then writes the value.
  void WriteToXCN(const Ref<IHL7XCN>& xcn);
  void CheckValues(TRzErrorHandler& errors);
  // Checks into the frame's own handler (EAbort unless the check passes),
  // then gives a blank provider number the default one.
  void Validate();
  // The scheme shown, when it is one of the national or the long one.
  void ApplyCodingScheme();
  // The coding by hand, after the scheme shown is applied.
  void Advanced();
  // What leaving the provider number does.
  void ProviderNumberExit();
  // A scheme chosen in the box: applied; "Local" opens the coding by hand.
  void CodingChosen();

  TXCNCodingScheme Scheme() const;
  void SetScheme(TXCNCodingScheme scheme);
  QLineEdit* ProvNoEdit() const { return provNo_; }
  QComboBox* CodingCombo() const { return coding_; }
  TRzErrorHandler& Errors() { return errors_; }
  TFormMessage message = ShowFormMessage;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(TXCNCodingScheme scheme);
  QLineEdit* provNo_;
  QComboBox* coding_;
  QPushButton* advanced_;
  Ref<IHL7HD> authority_;
  Ref<IHL7HD> facility_;
  std::string sourceTable_;
  std::string typeCode_;
  TRzErrorHandler errors_;
};

// "Edit Coding Scheme Manually".
class TfrmXCNAdvanced : public TDataTypeDialog {
 public:
  explicit TfrmXCNAdvanced(QWidget* parent = nullptr);
  // Both HDs checked into the dialog's handler; a failed check keeps the
  // dialog open.
  void ClickOK();
  QLineEdit* TypeCodeEdit() const { return typeCode_; }
  QLineEdit* SourceTableEdit() const { return sourceTable_; }
  TFrHDEdit* AuthorityFrame() const { return authority_; }
  TFrHDEdit* FacilityFrame() const { return facility_; }
  TRzErrorHandler& Errors() { return errors_; }
  TFormMessage message = ShowFormMessage;

 private:
  QLineEdit* typeCode_;
  QLineEdit* sourceTable_;
  TFrHDEdit* authority_;
  TFrHDEdit* facility_;
  TRzErrorHandler errors_;
};

// "New Doctor": the frame and OK/Cancel.
class TfrmXCN : public TDataTypeDialog {
 public:
  explicit TfrmXCN(QWidget* parent = nullptr);
  TFrXCNEdit* Frame() const { return frame_; }
  // Validates; a failed check keeps the dialog open.
  void ClickOK();
  // True with the XCN written when the dialog ends with OK.
  static bool EditXCN(const Ref<IHL7XCN>& xcn);
  TFormMessage message = ShowFormMessage;

 private:
  TFrXCNEdit* frame_;
};

}  // namespace qv
