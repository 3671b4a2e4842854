// The driver's licence (DLN) editor: a frame that is itself an IHL7DLN, so
// the core's CopyDLN copies straight into and out of it, and its modal
// "Driver's License Editor".
#pragma once

#include "editing/ui/data_type_dialog.h"

#include <QDialog>
#include <QWidget>
#include <string>

#include "framework/error_handler.h"
#include "framework/ui/login_forms.h"
#include "hl7/hl7_datatypes.h"

class QComboBox;

namespace qv {

class THL7DateEdit;
class THL7Edit;

class TFrDLNEdit : public QWidget, public IHL7DLN {
 public:
  explicit TFrDLNEdit(QWidget* parent = nullptr);
  // The frame belongs to its parent form: references never free it.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  std::string GetLicenseNumber() override;
  void SetLicenseNumber(const std::string& Value) override;
  std::string GetIssuingState() override;
  void SetIssuingState(const std::string& Value) override;
  // The HL7 date the typed text parses to; raises for a text that is none.
  std::string GetExpirationDate() override;
  void SetExpirationDate(const std::string& Value) override;

  // An unreadable expiry raises without a handler, else it is added to the
  // handler as an error.
  void Validate(TRzErrorHandler* errors);

  THL7Edit* LicenseNumberEdit() const { return number_; }
  QComboBox* IssuingStateEdit() const { return state_; }
  THL7DateEdit* ExpirationDateEdit() const { return expiry_; }

 private:
  THL7Edit* number_;
  QComboBox* state_;
  THL7DateEdit* expiry_;
};

class TFrmDLNEdit : public TDataTypeDialog, public IHL7DLN {
 public:
  explicit TFrmDLNEdit(QWidget* owner = nullptr);
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  std::string GetLicenseNumber() override { return frame_->GetLicenseNumber(); }
  void SetLicenseNumber(const std::string& Value) override { frame_->SetLicenseNumber(Value); }
  std::string GetIssuingState() override { return frame_->GetIssuingState(); }
  void SetIssuingState(const std::string& Value) override { frame_->SetIssuingState(Value); }
  std::string GetExpirationDate() override { return frame_->GetExpirationDate(); }
  void SetExpirationDate(const std::string& Value) override { frame_->SetExpirationDate(Value); }

  TFrDLNEdit* Frame() const { return frame_; }
  // Validates; an unreadable expiry is shown and keeps the dialog open.
  void ClickOK();
  TFormMessage message = ShowFormMessage;

  // True with the DLN changed when the dialog ends with OK.
  static bool EditDLN(QWidget* owner, const Ref<IHL7DLN>& dln);

 private:
  TFrDLNEdit* frame_;
};

}  // namespace qv
