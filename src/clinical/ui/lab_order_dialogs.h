// The five small dialogs of the lab-order form, each over the details it
// collects: urgency and how to reach the requester, the cervical smear,
// the pregnancy, the specimen taken and the infection cautions. Execute
// fills the dialog from the details, runs it (through the data-type
// dialogs' hook, which tests answer) and on OK stores its values back;
// Cancel leaves the details as they were.
//
//   TUrgentDetails urgent;
//   if (TfrmUrgentdialog::Execute(this, urgent)) ...  // urgent.PhoneNumber ...
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "framework/error_handler.h"
#include "hl7/hl7_datetime.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace qv {

class THL7DateEdit;
class THL7LookupComboBox;

struct TUrgentDetails {
  bool Phone = false;
  std::string PhoneNumber;
  bool Fax = false;
  std::string FaxNumber;
  bool ByTime = false;
  TDateTime Wanted = 0;  // local date and time
};

struct TCervicalSmearDetails {
  std::string Site = "none";
  std::string Appearance = "no comment";
  bool IUCD = false;
  bool AbnormalBleeding = false;
  bool PostNatal = false;
  bool PostMenopausal = false;
};

struct TPregnancyDetails {
  std::string LNMP;  // HL7 date text
  std::optional<int> GestationalAge;  // none when left blank
};

struct TSpecimenDetails {
  std::string SourceCode;
  std::string SourceText;
  std::string BodySiteCode;
  std::string BodySiteText;
  int Containers = 0;
  std::string Transport;
};

struct TCautionDetails {
  bool HepatitisB = false;
  bool HepatitisC = false;
  bool HIV = false;
  bool Other = false;
  std::string OtherText;
};

// A blank box reads 0; the box accepts whole numbers from 0 to Maximum.
QLineEdit* NewWholeNumberEdit(QWidget* parent, int maximum);
int WholeNumberOf(const QLineEdit* edit);

class TfrmUrgentdialog : public QDialog {
 public:
  explicit TfrmUrgentdialog(QWidget* parent = nullptr);
  static bool Execute(QWidget* parent, TUrgentDetails& details);
  void SetDetails(const TUrgentDetails& details);
  TUrgentDetails Details() const;
  // The errors, each of kind 2, shown by the handler; true without any.
  bool Validate();

  TRzErrorHandler RzErrorHandler;
  QCheckBox* cbPhone;
  QLineEdit* edPhone;
  QCheckBox* cbFax;
  QLineEdit* edFax;
  QCheckBox* cbByTime;
  QDateEdit* edDate;
  QTimeEdit* edTime;
};

class TfrmCervicalSmearDialog : public QDialog {
 public:
  explicit TfrmCervicalSmearDialog(QWidget* parent = nullptr);
  static bool Execute(QWidget* parent, TCervicalSmearDetails& details);
  void SetDetails(const TCervicalSmearDetails& details);
  TCervicalSmearDetails Details() const;

  QComboBox* cbSite;
  QComboBox* cbAppearance;
  QCheckBox* cbIUCD;
  QCheckBox* cbAbnormalBleeding;
  QCheckBox* cbPostNatal;
  QCheckBox* cbPostMenopausal;
};

class TfrmPregnantDialog : public QDialog {
 public:
  explicit TfrmPregnantDialog(QWidget* parent = nullptr);
  static bool Execute(QWidget* parent, TPregnancyDetails& details);
  void SetDetails(const TPregnancyDetails& details);
  // A typed LNMP that is no date reads blank.
  TPregnancyDetails Details() const;

  THL7DateEdit* edLNMP;
  QLineEdit* edGestationalAge;
};

class TfrmSpecimenTakenDialog : public QDialog {
 public:
  explicit TfrmSpecimenTakenDialog(QWidget* parent = nullptr);
  // The source starts as "BLDV", then the stored one when there is one.
  static bool Execute(QWidget* parent, TSpecimenDetails& details);
  void SetDetails(const TSpecimenDetails& details);
  TSpecimenDetails Details() const;

  THL7LookupComboBox* cbSource;
  THL7LookupComboBox* cbBodySite;
  QSpinBox* edContainers;
  QLineEdit* edTransport;
};

class TfrmCautionDialog : public QDialog {
 public:
  explicit TfrmCautionDialog(QWidget* parent = nullptr);
  static bool Execute(QWidget* parent, TCautionDetails& details);
  void SetDetails(const TCautionDetails& details);
  TCautionDetails Details() const;
  bool Validate();

  TRzErrorHandler RzErrorHandler;
  QCheckBox* cbHepatitisB;
  QCheckBox* cbHepatitisC;
  QCheckBox* cbHIV;
  QCheckBox* cbOther;
  QLineEdit* edOther;
};

}  // namespace qv
