// The address (XAD) editors: a frame that tidies the address and completes
// postcode, suburb and state from the postcode service whenever the user
// leaves a field, its "Edit Address" dialog, and the list frame.
#pragma once

#include "editing/ui/data_type_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "editing/ui/data_type_list_frame.h"
#include "editing/ui/xad_fixer.h"
#include "framework/error_handler.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"

class QLineEdit;

namespace qv {

class THL7LookupComboBox;

// An editable combo box that asks for its entries just before it drops down.
class TXADComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override;
};

class TfrXADEdit : public QWidget {
 public:
  explicit TfrXADEdit(QWidget* parent = nullptr);

  // Street, other designation, type (by code), city, state, postcode; the
  // country box is left as it is.
  void ReadFromXAD(const Ref<IHL7XAD>& xad);
  // The fields, the country box's text and the type code.
  void WriteToXAD(const Ref<IHL7XAD>& xad);
  // Through the fixer with the framework's postcode service.
  void FixAddress();
  // Errors and warnings through the frame's handler; EAbort unless it passes.
  void Validate();
  // The postcode service FixAddress and the boxes use; the framework's
  // until one is set.
  void SetPostCodeService(Ref<IPostCode> service) { postCodes_ = std::move(service); }

  // What leaving a field or choosing a city runs.
  void LeaveField();
  void LeaveCity();
  void DropDownCity();
  // Typing in the city box: the matching cities, dropped down.
  void TypedCity();

  QLineEdit* StreetEdit() const { return street_; }
  QLineEdit* OtherDesignationEdit() const { return other_; }
  QComboBox* CityBox() const { return city_; }
  QComboBox* StateBox() const { return state_; }
  QComboBox* PostcodeBox() const { return postcode_; }
  QComboBox* CountryBox() const { return country_; }
  THL7LookupComboBox* AddressTypeBox() const { return type_; }
  TRzErrorHandler& Errors() { return errors_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Ref<IPostCode> PostCodes();
  Ref<TebXADFixer> fixer_;
  Ref<IPostCode> postCodes_;
  QLineEdit* street_;
  QLineEdit* other_;
  TXADComboBox* city_;
  QComboBox* state_;
  QComboBox* postcode_;
  QComboBox* country_;
  THL7LookupComboBox* type_;
  TRzErrorHandler errors_;
  bool fixing_ = false;
};

class TfrmXADEdit : public TDataTypeDialog {
 public:
  explicit TfrmXADEdit(QWidget* owner = nullptr);
  TfrXADEdit* Frame() const { return frame_; }
  // True with the XAD changed when the dialog ends with OK.
  static bool EditXAD(const Ref<IHL7XAD>& xad);
  // OK: accepted only when the frame's checks pass.
  void ClickOK();

 private:
  TfrXADEdit* frame_;
};

class TFraXADList : public TDataTypeListFrame<TXADDecoder, IHL7XADList, CopyXADList> {
 public:
  explicit TFraXADList(QWidget* parent = nullptr);
  // Appends a copy and refreshes; neither saves nor tells of a change.
  int AddXAD(const Ref<IHL7XAD>& xad);
  // A new address through the dialog, appended on OK.
  void Insert();
  void Edit() override;

 protected:
  QString RowText(int index) override;
  void Rationalised(bool changed) override;
};

}  // namespace qv
