/*
 * Edits the defaults for sent reports: the folder for copies, the preselected area, title, patient
 * type and doctor, two section titles and a column of switches. The constructor builds the
 * switches from a table of object names, and Load and Store reach them by those names through Box.
 * Load makes sure of a login first, then fills the lists and selects the stored values; Store
 * writes the widgets back to the same two settings sections, editing and general. Edits mark the
 * page as modified as they happen, and the folder edit also shows whether the folder exists.
 */
#include "config_ui/report_defaults_page.h"
#include "config_ui/page_action.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <mutex>

#include "config/config_codecs.h"
#include "config/general_config.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_dt_decoder.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Initialising this constant registers the page's factory; the comma expression only supplies a
// value for it.
const bool kFrameClass = (RegisterConfigFrameClass("TCOMSrv_Config", [] { return new TCOMSrv_Config; }), true);


// The check boxes in the order they are shown.
const char* const kBoxes[][2] = {
    {"cbxPreview", "Preview report before sending"},
    {"cbxPracticeName", "Use Server Practice Name in Messages"},
    {"cbSaveInRTF", "Save Demographics in RTF"},
    {"cbSendNewIfFilenameChanged", "Ask to send a new message if filename changed since last send"},
    {"cbLoggedInUser", "Logged in User is Author"},
    {"cbAllowEHR", "Allow EHR Editing"},
    {"cbSaveHL7HeadersInRTF", "Store Document Identity in RTF (enable corrections messages)"},
    {"cbREFMessage", "Capture as REF message"},
    {"chkAppendSenderAddress", "Append Sender Address details"},
    {"cbDisableMergingFieldData", "Disable Merging Field Data"},
    {"cbNotForRelease", "Force all documents to not for release initially"},
    {"chkDisplayProviderIDs", "Display Provider IDs"},
    {"cbUseMasterSTFServer", "Default Provider Lookups to Master STF server"},
};

// The blank test trims but the result does not: " Meds " is stored with its blanks, while "   " or
// an empty edit gives the fallback. Store therefore never writes a blank section title.
std::string TitleOrDefault(const QLineEdit* edit, const char* fallback) {
  const std::string text = FromQString(edit->text());
  return Trim(text).empty() ? fallback : text;
}

}  // namespace


TCOMSrv_Config::TCOMSrv_Config(QWidget* parent) : TConfigPage(parent) {
  setObjectName("COMSrv_Config");
  resize(520, 640);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Enter the folder where copies of sent messages should be saved.", this));
  auto* folderRow = new QHBoxLayout;
  sentFolder_ = new QLineEdit(this);
  sentFolder_->setObjectName("SentMessageFolderRzEdit");
  auto* browse = new QToolButton(this);
  browse->setObjectName("SentMessageFolderButton");
  browse->setText("...");
  folderRow->addWidget(sentFolder_, 1);
  folderRow->addWidget(browse);
  layout->addLayout(folderRow);
  notFound_ = new QLabel("This folder does not exist.", this);
  notFound_->setObjectName("NotFoundLabel");
  // Hidden until FolderChanged finds that the entered folder is not there.
  notFound_->hide();
  layout->addWidget(notFound_);

  auto* form = new QFormLayout;
  clinicalArea_ = new THL7LookupComboBox(this);
  clinicalArea_->setObjectName("cbxClinicalArea");
  clinicalArea_->AllowBlank = true;
  clinicalArea_->ShowCodes = false;
  form->addRow("Default clinical Area for reports", clinicalArea_);
  reportName_ = new THL7CEComboBox(this);
  reportName_->setObjectName("cbxReportname");
  reportName_->Sorted = true;
  reportName_->ShowAlternate = true;
  form->addRow("Default Document Title", reportName_);
  patientClass_ = new THL7LookupComboBox(this);
  patientClass_->setObjectName("cbxPatientClass");
  patientClass_->AllowBlank = true;
  form->addRow("Default Patient Type", patientClass_);
  medication_ = new QLineEdit(this);
  medication_->setObjectName("edMedication");
  form->addRow("Medication Section Title (MD Import)", medication_);
  pastHistory_ = new QLineEdit(this);
  pastHistory_->setObjectName("edPastHistory");
  form->addRow("Past History Title (MD Import)", pastHistory_);
  doctor_ = new THL7XCNComboBox(this);
  doctor_->setObjectName("cbxDefaultSendingXCN");
  doctor_->ShowProviderID = true;
  form->addRow("Default Sending Doctor", doctor_);
  layout->addLayout(form);
  // The first string of a pair becomes the object name that Box looks up, the second the caption.
  // A new switch needs a row in kBoxes and a line in both Load and Store.
  for (const auto& b : kBoxes) {
    auto* box = new QCheckBox(b[1], this);
    box->setObjectName(b[0]);
    layout->addWidget(box);
    QObject::connect(box, &QCheckBox::toggled, this, GuardedSlot(this, [this] { SetModified(true); }));
  }
  layout->addStretch(1);
  // The box stays out of sight but still exists, so Load and Store carry its setting through
  // unchanged.
  Box("cbSendNewIfFilenameChanged")->hide();

  QObject::connect(sentFolder_, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { FolderChanged(); }));
  QObject::connect(browse, &QToolButton::clicked, this, GuardedSlot(this, [this] { BrowseFolder(); }));
  // The initializer list names QComboBox explicitly because the four widgets have different
  // classes and no common type could be deduced for it.
  for (QComboBox* c : std::initializer_list<QComboBox*>{clinicalArea_, reportName_, patientClass_, doctor_})
    QObject::connect(c, &QComboBox::currentIndexChanged, this, GuardedSlot(this, [this] { SetModified(true); }));
  for (QLineEdit* e : {medication_, pastHistory_})
    QObject::connect(e, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { SetModified(true); }));
  // The default answer to BrowseFolder. It is a replaceable member, so another function can supply
  // the folder without opening a dialog.
  chooseFolder = [this](const std::string& start) {
    return FromQString(QFileDialog::getExistingDirectory(this, {}, ToQString(start)));
  };
}

void TCOMSrv_Config::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TCOMSrv_Config", "Report Defaults", 0, nullptr);
}

// Gives null for a name no check box has. The callers here use the result at once, so their names
// must match kBoxes exactly, including the differing "cb", "cbx" and "chk" beginnings.
QCheckBox* TCOMSrv_Config::Box(const char* name) const { return findChild<QCheckBox*>(name); }

// The page must already have its controller when it is activated. The Help button itself may be
// absent.
void TCOMSrv_Config::Activate() {
  Assert(controller_ != nullptr);
  if (controller_->HelpButton) controller_->HelpButton->setEnabled(true);
}

// Receives the presses that arrive at the page itself, such as those on its empty background, and
// counts them as edits.
void TCOMSrv_Config::mousePressEvent(QMouseEvent* event) {
  SetModified(true);
  TConfigPage::mousePressEvent(event);
}

void TCOMSrv_Config::FolderChanged() {
  const std::string folder = FromQString(sentFolder_->text());
  if (!folder.empty()) {
    // With an error code, is_directory does not throw; a path that cannot be examined gives false
    // and so shows the label just as a missing folder does.
    std::error_code ec;
    notFound_->setHidden(std::filesystem::is_directory(folder, ec));
  }
  // The missing folder is only pointed out. The text still counts as an edit and Store writes it
  // as entered.
  SetModified(true);
}

void TCOMSrv_Config::BrowseFolder() {
  const std::string chosen = chooseFolder(FromQString(sentFolder_->text()));
  // A cancelled dialog leaves the edit alone. Otherwise setText emits textChanged when the text
  // differs, so FolderChanged checks the new folder and marks the page without being called here.
  if (!chosen.empty()) sentFolder_->setText(ToQString(IncludeBackslash(chosen)));
}

// The order matters: login comes before any settings are read, and each combo box gets its items
// before a stored value is selected in it. The abort on a cancelled login therefore leaves the
// widgets untouched.
void TCOMSrv_Config::Load() {
  Ref<IebLoginService> login = LoginService(GetEditedFramework());
  // A cancelled login has told the user and ends the loading here.
  if (!login->IsLoggedIn() && !login->Login()) throw EAbort();

  Ref<IHL7EditingConfig> c = Config()->GetHL7EditingConfig();
  Ref<IHL7CEList> titles = MakeRef<TCEDecoder>();
  // The titles offered depend on the areas of interest in these settings, so a change of areas
  // shows up here at the next load.
  LoadAreaReportTitles(c->GetAreasOfInterest(), titles);
  reportName_->SetItems(titles);
  Box("cbSendNewIfFilenameChanged")->hide();

  sentFolder_->setText(ToQString(c->GetSentMessageDir()));
  Box("cbxPreview")->setChecked(c->GetPreview());
  Box("cbxPracticeName")->setChecked(c->GetUsePracticeName());
  clinicalArea_->LoadTable("0074");
  clinicalArea_->SetSelectedCode(c->GetClinicalArea());
  {
    // Keeps the combo box from announcing the selection made below, so restoring the stored title
    // does not run the handler that marks the page as modified.
    QSignalBlocker block(reportName_);
    const std::string name = c->GetReportName();
    int found = -1;
    // A row's data holds its index in Items(), which need not equal the row because the box is
    // sorted: if row 0 carries 4, its title is Item(4). The search stops at the first identifier
    // that matches exactly.
    for (int i = 0; i < reportName_->count() && found < 0; ++i)
      if (reportName_->Items()->Item(reportName_->itemData(i).toInt())->GetIdentifier() == name) found = i;
    // With no match found is still -1, which leaves the box without a selection.
    reportName_->setCurrentIndex(found);
  }
  patientClass_->LoadTable("0004");
  patientClass_->SetSelectedCode(c->GetPatientClass());
  doctor_->LoadPracticeDoctors();
  const std::string sender = c->GetDefaultSendingXCN();
  // Parsed only when a sender is stored; with an empty setting nothing is selected here.
  if (!sender.empty()) doctor_->SelectXCN(cfg::XCNFromText(sender));
  Box("cbSaveInRTF")->setChecked(c->GetSaveDemographics());
  Box("cbSendNewIfFilenameChanged")->setChecked(c->GetMSWordPromptNewMessageOnFilenameChange());
  Box("cbLoggedInUser")->setChecked(c->GetUseLoggedInUser());
  Box("cbAllowEHR")->setChecked(c->GetAllowEHREdit());
  Box("cbSaveHL7HeadersInRTF")->setChecked(c->GetMSWordSaveHL7HeadersInRTF());
  Box("cbREFMessage")->setChecked(c->GetCaptureAsREF());
  Box("chkAppendSenderAddress")->setChecked(c->GetAppendSenderAddress());
  Box("cbDisableMergingFieldData")->setChecked(c->GetMSWordDisableMergingFieldData());
  Box("cbNotForRelease")->setChecked(c->GetNotForRelease());
  medication_->setText(ToQString(c->GetMedicationHeader()));
  pastHistory_->setText(ToQString(c->GetPastHistoryHeader()));
  // These last two switches belong to the general settings section, not to the editing section
  // used so far. Store splits them the same way.
  Ref<IGeneralConfig> g = Config()->GetGeneralConfig();
  Box("chkDisplayProviderIDs")->setChecked(g->GetShowProviderIDInXCNInORUSetup());
  Box("cbUseMasterSTFServer")->setChecked(g->GetDefaultSTFLookupsToMaster());
}

// The counterpart of Load, setting by setting. It asks for no login and does not check the folder.
void TCOMSrv_Config::Store() {
  Ref<IHL7EditingConfig> c = Config()->GetHL7EditingConfig();
  c->SetSentMessageDir(FromQString(sentFolder_->text()));
  c->SetPreview(Box("cbxPreview")->isChecked());
  c->SetUsePracticeName(Box("cbxPracticeName")->isChecked());
  c->SetClinicalArea(clinicalArea_->GetSelectedCode());
  Ref<IHL7CE> title = reportName_->GetSelectedItem();
  // GetSelectedItem may give null, and that is stored as an empty name. When there is a title its
  // identifier is stored, which is what Load searches for.
  c->SetReportName(title ? title->GetIdentifier() : std::string());
  c->SetPatientClass(patientClass_->GetSelectedCode());
  c->SetSaveDemographics(Box("cbSaveInRTF")->isChecked());
  c->SetMSWordPromptNewMessageOnFilenameChange(Box("cbSendNewIfFilenameChanged")->isChecked());
  c->SetUseLoggedInUser(Box("cbLoggedInUser")->isChecked());
  c->SetAllowEHREdit(Box("cbAllowEHR")->isChecked());
  c->SetMSWordSaveHL7HeadersInRTF(Box("cbSaveHL7HeadersInRTF")->isChecked());
  c->SetMSWordDisableMergingFieldData(Box("cbDisableMergingFieldData")->isChecked());
  c->SetCaptureAsREF(Box("cbREFMessage")->isChecked());
  c->SetAppendSenderAddress(Box("chkAppendSenderAddress")->isChecked());
  c->SetNotForRelease(Box("cbNotForRelease")->isChecked());
  c->SetDefaultSendingXCN(doctor_->GetSelectedXCNText());
  // A cleared title goes back to its standard wording here, and the edit shows that wording at the
  // next load.
  c->SetMedicationHeader(TitleOrDefault(medication_, "Current Medications"));
  c->SetPastHistoryHeader(TitleOrDefault(pastHistory_, "Past History"));
  Ref<IGeneralConfig> g = Config()->GetGeneralConfig();
  g->SetShowProviderIDInXCNInORUSetup(Box("chkDisplayProviderIDs")->isChecked());
  g->SetDefaultSTFLookupsToMaster(Box("cbUseMasterSTFServer")->isChecked());
}

}  // namespace qv
