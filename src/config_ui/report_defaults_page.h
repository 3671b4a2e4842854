// "Report Defaults": where copies of sent reports go, the default clinical
// area, document title, patient type and sending doctor, the section titles
// of imported word-processor documents and the report editor's switches,
// in the edited framework's HL7 editing and general settings. Loading logs
// in first when nobody is logged in.
#pragma once

#include <functional>
#include <string>

#include "config/editing_config.h"
#include "config_ui/config_page.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_datatypes.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qv {

class TCOMSrv_Config : public TConfigPage {
 public:
  explicit TCOMSrv_Config(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The Help button is on here, and asks nothing.
  void Activate() override;
  void ShowHelp() override {}

  // The folder dialog, opened at the given folder; tests answer it. Empty is Cancel.
  std::function<std::string(const std::string& start)> chooseFolder;
  void BrowseFolder();

  QLineEdit* SentMessageFolder() const { return sentFolder_; }
  QLabel* NotFoundLabel() const { return notFound_; }
  THL7LookupComboBox* ClinicalArea() const { return clinicalArea_; }
  THL7CEComboBox* ReportName() const { return reportName_; }
  THL7LookupComboBox* PatientClass() const { return patientClass_; }
  THL7XCNComboBox* DefaultSendingXCN() const { return doctor_; }
  QLineEdit* Medication() const { return medication_; }
  QLineEdit* PastHistory() const { return pastHistory_; }
  QCheckBox* Box(const char* name) const;

 protected:
  void Load() override;
  void Store() override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FolderChanged();
  QLineEdit* sentFolder_;
  QLabel* notFound_;
  THL7LookupComboBox* clinicalArea_;
  THL7CEComboBox* reportName_;
  THL7LookupComboBox* patientClass_;
  THL7XCNComboBox* doctor_;
  QLineEdit* medication_;
  QLineEdit* pastHistory_;
};

}  // namespace qv
