// The telecommunication (XTN) editors: a frame that is itself an IHL7XTN
// and shows the telephony or the e-mail fields by the use code, its
// "Telephone Number" dialog, and the list frame with one "&Add" entry per
// allowed kind.
#pragma once

#include "editing/ui/data_type_dialog.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <string>

#include "editing/ui/data_type_list_frame.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_enums.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace qv {

class THL7LookupComboBox;

class TFrXTNEdit : public QWidget, public IHL7XTN {
 public:
  explicit TFrXTNEdit(QWidget* parent = nullptr);
  // The frame belongs to its parent form: references never free it.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  std::string GetFullNumber() override { return fullNumber_; }
  void SetFullNumber(const std::string& Value) override { fullNumber_ = Value; }
  std::string GetTelecommunicationUseCode() override;
  void SetTelecommunicationUseCode(const std::string& Value) override;
  std::string GetTelecommunicationEquipmentType() override;
  void SetTelecommunicationEquipmentType(const std::string& Value) override;
  std::string GetEmailAddress() override;
  void SetEmailAddress(const std::string& Value) override;
  std::string GetCountryCode() override;
  void SetCountryCode(const std::string& Value) override;
  std::string GetAreaCode() override;
  void SetAreaCode(const std::string& Value) override;
  std::string GetPhoneNumber() override;
  void SetPhoneNumber(const std::string& Value) override;
  std::string GetExtension() override;
  void SetExtension(const std::string& Value) override;
  std::string GetAnyText() override;
  void SetAnyText(const std::string& Value) override;

  void ReadFromXTN(const Ref<IHL7XTN>& xtn);
  void WriteToXTN(const Ref<IHL7XTN>& xtn);
  bool ShowTelecommunicationUseCode() const { return showUseCode_; }
  void SetShowTelecommunicationUseCode(bool show);
  void UpdateLayout();

  THL7LookupComboBox* UseCodeCombo() const { return useCode_; }
  QGroupBox* EmailGroup() const { return email_; }
  QGroupBox* TelephonyGroup() const { return telephony_; }
  QLineEdit* CountryCodeEdit() const { return country_; }
  QLineEdit* EmailCommentEdit() const { return anyText2_; }
  QLineEdit* PhoneCommentEdit() const { return anyText_; }

 private:
  bool IsNET();
  THL7LookupComboBox* useCode_;
  QLabel* useLabel_;
  QGroupBox* email_;
  QLineEdit* address_;
  THL7LookupComboBox* addressType_;
  QLineEdit* anyText2_;
  QGroupBox* telephony_;
  THL7LookupComboBox* equipment_;
  QLineEdit* country_;
  QLineEdit* area_;
  QLineEdit* number_;
  QLineEdit* extension_;
  QLineEdit* anyText_;
  std::string fullNumber_;
  bool showUseCode_ = false;
};

class TFrmXTNEdit : public TDataTypeDialog {
 public:
  explicit TFrmXTNEdit(QWidget* owner = nullptr);
  TFrXTNEdit* Frame() const { return frame_; }
  // True with the XTN changed when the dialog ends with OK.
  static bool EditXTN(QWidget* owner, const Ref<IHL7XTN>& xtn, bool showUseCode);

 private:
  TFrXTNEdit* frame_;
};

class TFraXTNList : public TDataTypeListFrame<TXTNDecoder, IHL7XTNList, CopyXTNList> {
 public:
  explicit TFraXTNList(QWidget* parent = nullptr);

  const TXTNTypes& AvailableXTNItems() const { return available_; }
  void SetAvailableXTNItems(const TXTNTypes& kinds);
  void AddXTNOfType(TXTNType kind);
  // Appends a copy and refreshes; neither saves nor tells of a change.
  int AddXTN(const Ref<IHL7XTN>& xtn);
  void Edit() override;
  // "Unspecified", "Home phone" ...; "Unhandled XTN Type" for xtNone.
  static std::string KindLabel(TXTNType kind);
  // The row's icon in KindImages for a kind (0 to 6); "Unhandled XTN Type"
  // for xtNone.
  static int KindIcon(TXTNType kind);
  // The frame's images, one per icon number.
  static const QList<QIcon>& KindImages();

 protected:
  QString RowText(int index) override;
  const QList<QIcon>* RowImages() override { return &KindImages(); }
  int RowIcon(int index) override;
  bool ReloadsOn(const std::string& key) override;
  void Rationalised(bool changed) override;

 private:
  TXTNTypes available_;
};

}  // namespace qv
