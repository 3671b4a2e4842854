// The person-name (XPN) editors: a frame that is itself an IHL7XPN and
// tidies the name as the user leaves each field, its "Edit Name" dialog,
// and the list frame of a repeating name field that can also take the name
// of an existing patient.
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>

#include "editing/ui/data_type_dialog.h"
#include "editing/ui/data_type_list_frame.h"
#include "editing/ui/person_name_frame.h"
#include "framework/error_handler.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class THL7LookupComboBox;

// The HL7 name types, lookup table 200.
constexpr int kNameTypeTable = 200;

class TFrXPNEdit : public TFrPersonName, public IHL7XPN {
 public:
  explicit TFrXPNEdit(QWidget* parent = nullptr);

  // The name type box's shown text; setting selects the entry of that text.
  std::string GetNameTypeCode() override;
  void SetNameTypeCode(const std::string& Value) override;

  // FixXPN on the frame itself, default type "L".
  void TidyName();
  void ReadFromXPN(const Ref<IHL7XPN>& xpn);
  void WriteToXPN(const Ref<IHL7XPN>& xpn);
  void CheckValues(TRzErrorHandler& errors);
  // Tidies and checks into the frame's own handler; EAbort unless the
  // check passes.
  void Validate();
  bool ShowNameType() const { return showNameType_; }
  void SetShowNameType(bool show);

  THL7LookupComboBox* NameTypeCombo() const { return nameType_; }
  TRzErrorHandler& Errors() { return errors_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THL7LookupComboBox* nameType_;
  QLabel* nameTypeLabel_;
  TRzErrorHandler errors_;
  bool showNameType_ = true;
};

// "Edit Name".
class TFrmXPNEdit : public TDataTypeDialog {
 public:
  explicit TFrmXPNEdit(QWidget* parent = nullptr);
  TFrXPNEdit* Frame() const { return frame_; }
  // Validates; a failed check keeps the dialog open.
  void ClickOK();
  // True with the XPN written when the dialog ends with OK.
  static bool EditXPN(const Ref<IHL7XPN>& xpn, bool showNameType);
  TFormMessage message = ShowFormMessage;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFrXPNEdit* frame_;
};

// A repeating name field of the model, sorted by default.
class TFraXPNList : public TDataTypeListFrame<TXPNDecoder, IHL7XPNList, CopyXPNList> {
 public:
  explicit TFraXPNList(QWidget* parent = nullptr);
  // A new name through "Edit Name", appended on OK.
  void Insert();
  // A copy of the selected name through "Edit Name", copied back on OK.
  void Edit() override;
  // The first name of an existing patient, appended even when listed.
  void Lookup();
  TFormMessage message = ShowFormMessage;

 protected:
  QString RowText(int index) override;
  void UpdateActions() override;
  // A sorted list shows the names it loads in order, not only after a change.
  void Loaded() override;
};

}  // namespace qv
