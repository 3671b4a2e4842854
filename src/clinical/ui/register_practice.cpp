/*
 * Runs the dialog that gathers a practice's contact details, providers and installation data and
 * turns them into the text of an HL7 result message. The constructor builds the pages and prepares
 * a new result in the editing model; OK validates, writes the fields as a numbered tree of OBX
 * lines, and then closes the dialog. An existing request is read back by matching the local "at"
 * codes to fields and by grouping the provider lines by their sub-IDs. The codes and sub-IDs
 * written in BuildRegistration and those read in LoadObservation and LoadFromTranslator therefore
 * have to agree.
 */
#include "clinical/ui/register_practice.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "clinical/ui/provider_registration.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/xad_editor.h"
#include "editing/ui/xtn_editor.h"
#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "framework/ui/screen_fit.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "security/hl7_security.h"
#include "security/login.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/string_utils.h"

// A build may name the at0040 division otherwise.
#ifndef QV_DIVISION_AT0040_NAME
#define QV_DIVISION_AT0040_NAME "Capricornia DGP"
#endif

namespace qv {

// Comes from the same macro as the at0040 entry of kDivisions, so the two names cannot differ
// within a build.
const char* const kDivisionAt0040Name = QV_DIVISION_AT0040_NAME;

namespace {

// Serves both as the coding system of the local "at" codes and as the pointer value of the ENTRY
// line.
constexpr const char* kArchetype = "CEN-GPQ-GPPracticeRegistration";
constexpr int kMinute = 4;  // NowAsHL7TS: "yyyymmddhhnn"

struct TCode {
  const char* code;
  const char* name;
};

const TCode kDivisions[] = {{"at0039", "Brisbane South DGP"},
                            {"at0040", QV_DIVISION_AT0040_NAME},
                            {"at0041", "Central Queensland Rural DGP"},
                            {"at0042", "Far North Queensland DGP"},
                            {"at0043", "General Practice Cairns"},
                            {"at0044", "General Practice Logan Area Network"},
                            {"at0045", "Gold Coast DGP"},
                            {"at0046", "GP Connections (Toowoomba)"},
                            {"at0047", "GPpartners (Brisbane North)"},
                            {"at0048", "Ipswich and West Moreton DGP"},
                            {"at0049", "Mackay DGP"},
                            {"at0050", "North & West Queensland Primary Health Care"},
                            {"at0051", "Redcliffe Bribie Caboolture DGP"},
                            {"at0052", "RHealth"},
                            {"at0053", "South East Alliance of GP"},
                            {"at0054", "Sunshine Coast DGP"},
                            {"at0055", "Townsville General Practice Network"},
                            {"at0056", "Wide Bay DGP"}};
const TCode kOperatingSystems[] = {{"at0059", "Win 98"},       {"at0060", "Win XP"},  {"at0061", "Windows 2000"},
                                   {"at0062", "Windows NT"},   {"at0063", "Vista"},   {"at0064", "OSX"},
                                   {"at0065", "Solaris"},      {"at0066", "Windows 2003"}, {"at0107", "Linux"}};
const TCode kConnections[] = {
    {"at0087", "Broadband"}, {"at0088", "Permanent Dialup"}, {"at0089", "Dialup on demand"}, {"at0110", "Satellite"}};
const TCode kDownloadFormats[] = {{"at0079", "HL7"}, {"at0080", "PIT"}, {"at0111", "PDF"}, {"at0112", "SCAN"}};
// Plain names without codes: the choice is written and read back as text, so a name not in this
// list can be used too.
const char* const kClinicalSoftware[] = {"Medical Director 2", "Medical Director 3", "Best Practice", "Genie",
                                         "Medtech 32",         "Practix",            "MSS Classic",   "ZedMed",
                                         "Promed",             "Locum",              "TotalCare",     "None"};

// The table's length is deduced as N. Index -1 leaves nothing chosen, which is what validation and
// BuildRegistration test to find a field that was not filled in.
template <size_t N>
void SetCodes(THL7CEComboBox* combo, const TCode (&codes)[N]) {
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  for (const TCode& c : codes) list->Add(MakeRef<TDefaultCE>(c.code, c.name, kArchetype));
  combo->SetCEList(list);
  combo->setCurrentIndex(-1);
}

THL7CEComboBox* CodeCombo(QWidget* parent, const char* name) {
  auto* combo = new THL7CEComboBox(parent);
  combo->setObjectName(name);
  combo->SetAllowEdit(false);
  combo->Sorted = true;
  combo->FirstisDefault = false;
  combo->UseAlternateName = true;
  return combo;
}

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Copies a complete new CE over the target, with the alternate parts passed as empty strings when
// the caller gives none.
void SetCE(const Ref<IHL7CE>& ce, const std::string& id, const std::string& text, const std::string& system,
           const std::string& altID = {}, const std::string& altSystem = {}) {
  CopyCE(MakeRef<TDefaultCE>(id, text, system, altID, "", altSystem), ce);
}

// The first value as the object of the OBX's value type; null for another type.
template <class I>
Ref<I> FirstValueAs(const Ref<IOBX>& obx) {
  Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  if (!values) return {};
  // A runtime error while fetching the value is treated like a value of another type, so callers
  // have just the null case to handle.
  try {
    return Supports<I>(values->GetObservationValue(0));
  } catch (const std::runtime_error&) {
    return {};
  }
}

// An OBX without values gives an empty string instead of a read at index 0.
std::string FirstValueText(const Ref<IOBX>& obx) {
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Removes line ends at the end of the text and nothing else: "Note\r\n" becomes "Note", while
// breaks between lines and trailing spaces stay.
std::string TrimLineEnds(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

// The number of a local code "at0004" (4); -1 for anything else.
int LocalCodeNumber(const std::string& id) {
  // Three characters are the least that can hold "at" and a digit.
  if (id.size() < 3 || id.compare(0, 2, "at") != 0) return -1;
  const std::string digits = id.substr(2, 10);
  int n = 0;
  for (char c : digits) {
    // One other character rejects the whole code: "at0004" gives 4, but "at0004.1" gives -1.
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    // Checked after each digit, so n is at most 1000000 before the next multiplication and the int
    // cannot overflow.
    if (n > 1000000) return -1;
  }
  return n;
}

// The division identity: the registration service as a provider.
Ref<IHL7XCN> DivisionIdentity() {
  // Stays empty when there is no store or reading it throws. The identity is then still made, with
  // the fixed names and an empty ID number.
  std::string id;
  try {
    Ref<IFramework> fw = GetFramework();
    if (Ref<IebStore> store = fw->GetStore()) {
      // Held to the end of this block, so the store stays locked for reading while the ID is
      // fetched.
      TebReadLock<IebStore> lock(*store);
      id = fw->GetGlobalStorage()->ReadString(kRegistrationSection, kRegistrationProviderIDKey, "");
    }
  } catch (const std::exception&) {
  }
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(id);
  xcn->SetFamilyName("DIVISION");
  xcn->SetGivenName("REGISTRATIONS");
  FixXCN(xcn, "L", false);
  return xcn;
}


void SetRequestService(const Ref<IOBR>& obr) {
  SetCE(obr->GetUniversal_Service_ID(), "QVREGISTER", "Registration Request", "L");
}

}  // namespace

TFRegisterPractice::TFRegisterPractice(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FRegisterPractice");
  setWindowTitle("Register Practice");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  RzErrorHandler1.OKCaption = "OK";
  RzErrorHandler1.CancelCaption = "Cancel";
  RzErrorHandler1.ProceedCaption = "Proceed";
  // Creates the widgets, so it has to come before the lists below are filled.
  BuildPages();
  SetCodes(edDivision, kDivisions);
  SetCodes(edOS, kOperatingSystems);
  SetCodes(edInternetConnection, kConnections);
  SetCodes(edDownloadFormat, kDownloadFormats);
  for (const char* s : kClinicalSoftware) edClinicalSoftware->addItem(s);
  edClinicalSoftware->setCurrentIndex(-1);
  // Gives PrepareMessage the result whose PID, PV1 and OBR it fills in.
  HL7EditingModel1.NewResult();
  PrepareMessage();
  resize(640, 520);
  // Resizable: its pages scroll on a screen smaller than the design size.
  RestorePlacement(TerminologyPlacementStore(), *this);
}

// Saves the window's placement under the same store from which the constructor restores it.
TFRegisterPractice::~TFRegisterPractice() { SavePlacement(TerminologyPlacementStore(), *this); }

void TFRegisterPractice::BuildPages() {
  pcPages = Named(new QTabWidget(this), "pcPages");
  pcPages->setTabPosition(QTabWidget::West);

  tsPracticeDetails = Named(new QWidget(pcPages), "tsPracticeDetails");
  auto* practice = new QVBoxLayout(tsPracticeDetails);
  auto* phones = new QGroupBox("Practice Telephone Numbers", tsPracticeDetails);
  edPhone = Named(new TFraXTNList(phones), "edPhone");
  edPhone->Sorted = false;
  TXTNTypes kinds;
  for (TXTNType kind : {xtHomePhone, xtHomeFax, xtHomeMobile, xtOtherPhone, xtVacationPhone, xtWorkPhone, xtWorkFax,
                        xtWorkMobile, xtEmergencyPhone, xtBeeper, xtEMail, xtX400})
    kinds.set(kind);
  edPhone->SetAvailableXTNItems(kinds);
  (new QVBoxLayout(phones))->addWidget(edPhone);
  auto* addresses = new QGroupBox("Practice Address", tsPracticeDetails);
  edAddress = Named(new TFraXADList(addresses), "edAddress");
  (new QVBoxLayout(addresses))->addWidget(edAddress);
  practice->addWidget(phones);
  practice->addWidget(addresses);

  tsProviders = Named(new QWidget(pcPages), "tsProviders");
  edProviders = Named(new TfrRegisterProviderList(tsProviders), "edProviders");
  (new QVBoxLayout(tsProviders))->addWidget(edProviders);

  tsInstallDetails = Named(new QWidget(pcPages), "tsInstallDetails");
  auto* install = new QVBoxLayout(tsInstallDetails);
  auto* initiated = new QGroupBox("Initiated by:", tsInstallDetails);
  auto* initiatedForm = new QFormLayout(initiated);
  edDivision = CodeCombo(initiated, "edDivision");
  initiatedForm->addRow("Division Name:", edDivision);
  edContactname = Named(new THL7Edit(initiated), "edContactname");
  initiatedForm->addRow("Contact Person:", edContactname);
  edNotes = Named(new THL7RichText(initiated), "edNotes");
  edNotes->setFixedHeight(60);
  initiatedForm->addRow("Notes:", edNotes);
  auto* details = new QGroupBox("Practice Details", tsInstallDetails);
  auto* detailsForm = new QFormLayout(details);
  edPracticeName = Named(new THL7Edit(details), "edPracticeName");
  detailsForm->addRow("Display Name:", edPracticeName);
  edPracticeManager = Named(new THL7Edit(details), "edPracticeManager");
  detailsForm->addRow("Practice Manager:", edPracticeManager);
  edITSupport = Named(new THL7Edit(details), "edITSupport");
  detailsForm->addRow("IT Support Contact Name and Phone:", edITSupport);
  edClinicalSoftware = Named(new QComboBox(details), "edClinicalSoftware");
  // Other software can be typed in, which is why the value is read with currentText and not by
  // index.
  edClinicalSoftware->setEditable(true);
  detailsForm->addRow("Clinical Software:", edClinicalSoftware);
  edOS = CodeCombo(details, "edOS");
  detailsForm->addRow("Operating System:", edOS);
  edLocationCertificate = Named(new THL7ButtonEdit(details), "edLocationCertificate");
  connect(edLocationCertificate->Button(), &QAction::triggered, this, [this] { LookUpLocationCertificate(); });
  detailsForm->addRow("Medicare Location Certificate:", edLocationCertificate);
  edInstalldate = Named(new THL7DateEdit(details), "edInstalldate");
  edInstalldate->HL7MinimumMask = "YYYYMMDD";
  detailsForm->addRow("Requested Install Date:", edInstalldate);
  edInternetConnection = CodeCombo(details, "edInternetConnection");
  detailsForm->addRow("Internet Connection:", edInternetConnection);
  edDownloadFormat = CodeCombo(details, "edDownloadFormat");
  detailsForm->addRow("Download Format:", edDownloadFormat);
  install->addWidget(initiated);
  install->addWidget(details);

  pcPages->addTab(tsPracticeDetails, "Practice Details");
  pcPages->addTab(tsProviders, "Providers");
  pcPages->addTab(tsInstallDetails, "Install Details");
  // The dialog opens on the last tab, not the first.
  pcPages->setCurrentWidget(tsInstallDetails);

  actOK = Named(new QAction("&OK", this), "actOK");
  actCancel = Named(new QAction("&Cancel", this), "actCancel");
  connect(actOK, &QAction::triggered, this, [this] { OK(); });
  // Cancel is the user's own choice to drop the request.
  connect(actCancel, &QAction::triggered, this, [this] { QDialog::reject(); });
  btnOK = Named(new QPushButton("&OK", this), "btnOK");
  btnCancel = Named(new QPushButton("&Cancel", this), "btnCancel");
  btnOK->setDefault(true);
  // The buttons trigger the actions, so a click and the action itself run the same code.
  connect(btnOK, &QPushButton::clicked, actOK, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  // The pages scroll on a screen smaller than they are.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(InScrollArea(pcPages, this), 1);
  layout->addLayout(buttons);
}

// Fills the parts of the message that do not depend on the fields. The registration stands in the
// patient's place: the given name is fixed here, and the family name stays empty until
// BuildRegistration puts the practice name there.
void TFRegisterPractice::PrepareMessage() {
  Ref<IHL7XCN> division = DivisionIdentity();
  Ref<IPID> pid = HL7EditingModel1.GetPID();
  Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  name->SetFamilyName("");
  name->SetGivenName("DIVISION REGISTRATION");
  pid->SetDate_Of_Birth("20080101");
  // The same division identity is used as consulting doctor here and as ordering provider below.
  CopyXCN(division, HL7EditingModel1.GetPV1()->GetConsulting_Doctor(0));
  Ref<IOBR> obr = HL7EditingModel1.GetOBR();
  CopyXCN(division, obr->GetOrdering_Provider(0));
  // The logged-in user interprets; nobody is asked to log in.
  if (Ref<IHL7XCN> me = LoggedInProvider()) CopyXCN(me, obr->GetPrincipal_Result_Interpreter()->GetName());
  SetRequestService(obr);
}

// A cancelled look-up leaves the certificate name as it was.
void TFRegisterPractice::LookUpLocationCertificate() {
  std::string name;
  if (LookUpCommonName(this, name)) edLocationCertificate->setText(ToQString(name));
}

// Runs through all the checks before it reports, so the user sees every problem at once and not
// one per attempt.
bool TFRegisterPractice::ValidateRegistration() {
  // Without this, the messages of an earlier attempt would be reported again.
  RzErrorHandler1.Clear();
  if (edDivision->currentIndex() < 0) RzErrorHandler1.AddError("No Division specified", TRzErrorKind::Warning);
  if (edProviders->GetProviderCount() == 0)
    RzErrorHandler1.AddError("At least one provider must be specified", TRzErrorKind::Validation);
  if (FromQString(edPracticeName->text()).empty()) RzErrorHandler1.AddError("No Practice Name", TRzErrorKind::Critical);
  if (edPhone->List()->Count() == 0)
    RzErrorHandler1.AddError("At least one phone contact must be specified", TRzErrorKind::Validation);
  if (edAddress->List()->Count() == 0)
    RzErrorHandler1.AddError("At least one address must be specified", TRzErrorKind::Validation);
  return RzErrorHandler1.CheckErrors();
}

void TFRegisterPractice::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // What the request held when it opened counts as nothing typed.
  if (marked_) return;
  work_.Mark(*this);
  // A dialog can get several show events. Marking again on a later one would take the user's edits
  // as the starting state, and closing would no longer see them as changes.
  marked_ = true;
}

// Escape and the window's close button arrive here and ask first if something was changed; the
// cancel action calls QDialog::reject directly and does not ask. OK is passed along as a way to
// finish the request from the question.
void TFRegisterPractice::reject() {
  if (AskBeforeDiscarding(*this, work_.Changed(*this), [this] { OK(); })) QDialog::reject();
}

// The message is built before accept, because the caller reads the text as soon as exec returns.
void TFRegisterPractice::OK() {
  if (!ValidateRegistration()) return;
  BuildRegistration();
  accept();
}

// Writes the fields into the model as a tree whose levels are the dots of the sub-ID: "1" is the
// entry, "1.1.1" to "1.1.4" are the clusters, and longer numbers are their members. Optional
// fields left empty write no line, and the numbers of the others do not move up to fill the gap.
void TFRegisterPractice::BuildRegistration() {
  THL7EditingModel& model = HL7EditingModel1;
  const std::string practiceName = FromQString(edPracticeName->text());
  Ref<IPID> pid = model.GetPID();
  pid->GetPatient_Name(0)->SetFamilyName(practiceName);
  Ref<IOBR> obr = model.GetOBR();
  obr->SetObservation_Date(NowAsHL7TS(kMinute, true));
  // Set again, because a loaded request may have replaced the OBR that PrepareMessage filled.
  SetRequestService(obr);
  CopyXADList(Ref<IHL7XADList>(edAddress->List()), pid->GetPatient_Address_List());
  CopyXTNList(Ref<IHL7XTNList>(edPhone->List()), pid->GetPhone_Number_Business_List());
  // "C" is the HL7 result status for a correction; a new request does not get it here.
  if (FEditingExisting) obr->SetResult_Status("C");

  // Built afresh each time: a second build gives the same request.
  model.ClearOBXList();
  // The value type is set before the line is returned, since the object that FirstValueAs fetches
  // for the value depends on it.
  auto add = [&model](const std::string& subID, const char* type, const std::string& id, const std::string& text,
                      const std::string& system, bool final = true) {
    Ref<IOBX> obx = model.AddOBX();
    obx->SetValue_Type(type);
    obx->SetObservation_SubID(subID);
    SetCE(obx->GetObservation_Identifier(), id, text, system);
    if (final) obx->SetObserv_Results_Status("F");
    return obx;
  };
  // A cluster line is a heading: its identifier carries the LOINC code and the "CLUSTER" marker,
  // and its value names the group by its local code.
  auto cluster = [&](const std::string& subID, const char* loinc, const char* code, const char* name, bool final) {
    Ref<IOBX> obx = add(subID, "CE", loinc, "", "LN", final);
    // Writes over the identifier set by add, this time with the alternate code that marks the line
    // as a cluster.
    SetCE(obx->GetObservation_Identifier(), loinc, "", "LN", "CLUSTER", "EN 13606");
    if (Ref<IHL7CE> value = FirstValueAs<IHL7CE>(obx)) SetCE(value, code, name, kArchetype);
  };
  auto text = [&](const std::string& subID, const char* type, const char* code, const char* name,
                  const std::string& value) { add(subID, type, code, name, kArchetype)->SetObservation_Value(0, value); };
  // Copies the chosen concept into the line's own CE, so the value in the message is separate from
  // the one in the combo.
  auto coded = [&](const std::string& subID, const char* code, const char* name, const Ref<IHL7CE>& value) {
    if (Ref<IHL7CE> to = FirstValueAs<IHL7CE>(add(subID, "CE", code, name, kArchetype))) CopyCE(value, to);
  };

  Ref<IOBX> entry = add("1", "RP", "ENTRY", "", "EN 13606");
  if (Ref<IHL7RP> rp = FirstValueAs<IHL7RP>(entry)) {
    rp->SetPointer(kArchetype);
    Ref<IHL7HD> application = rp->GetApplicationID();
    application->SetNameSpaceID("GP-Practice Registration");
    application->SetUniversalID("99A-27BDB31D00E3C150");
    application->SetUniversalIDType("L");
    rp->SetTypeOfData("TX");
    rp->SetSubType("Octet-stream");
  }

  // The one line written without the final status "F".
  cluster("1.1.1", "15431-0", "at0003", "Division", false);
  coded("1.1.1.1", "at0004", "Division name", edDivision->GetCE());
  if (const std::string contact = FromQString(edContactname->text()); !contact.empty())
    text("1.1.1.2", "ST", "at0097", "Division Contact name", contact);
  // Notes made up of blanks are left out. Trim serves this test alone; the notes themselves are
  // written with their spacing and without the line ends at the end.
  if (const std::string notes = TrimLineEnds(edNotes->GetHL7Text()); !Trim(notes).empty())
    text("1.1.1.3", "FT", "at0103", "Practice Notes", notes);

  cluster("1.1.2", "8251-1", "at0005", "Practice details", true);
  text("1.1.2.1", "ST", "at0006", "Practice Name", practiceName);
  Ref<IHL7LookupTables> tables = GetHL7LookupTables();
  for (int i = 0; i < edAddress->List()->Count(); ++i) {
    Ref<IHL7XAD> address = edAddress->List()->Item(i);
    // The address type is described from lookup table 190; without the tables the type's code
    // itself serves as the text.
    const std::string kind = tables ? tables->Describe("190", address->GetAddressType()) : address->GetAddressType();
    // The last number counts from 1, so the second address gets the sub-ID "1.1.2.2.1.2". All
    // addresses share the code at0109 and are told apart by sub-ID and kind.
    if (Ref<IHL7XAD> to = FirstValueAs<IHL7XAD>(add("1.1.2.2.1." + std::to_string(i + 1), "XAD", "at0109", kind,
                                                     kArchetype)))
      CopyXAD(address, to);
  }
  for (int i = 0; i < edPhone->List()->Count(); ++i) {
    Ref<IHL7XTN> phone = edPhone->List()->Item(i);
    // Numbered like the addresses, under "1.1.2.3.1."; the kind of phone becomes the text of the
    // identifier.
    if (Ref<IHL7XTN> to = FirstValueAs<IHL7XTN>(add("1.1.2.3.1." + std::to_string(i + 1), "XTN", "at0108",
                                                     XTNTypeToText(GetXTNType(phone)), kArchetype)))
      CopyXTN(phone, to);
  }
  if (const std::string v = FromQString(edPracticeManager->text()); !v.empty())
    text("1.1.2.4", "FT", "at0015", "Practice Manager", v);
  if (const std::string v = FromQString(edITSupport->text()); !v.empty())
    text("1.1.2.5", "FT", "at0017", "IT Support Contact", v);
  // The HL7 value is asked for once there is some text in the edit, so an empty date writes no
  // line.
  if (!Trim(FromQString(edInstalldate->text())).empty())
    text("1.1.2.6", "DT", "at0018", "Requested Install date", edInstalldate->GetHL7Value());
  if (const std::string v = FromQString(edLocationCertificate->text()); !v.empty())
    text("1.1.2.7", "FT", "at0096", "Practice Site certificate", v);

  cluster("1.1.3", "8265-1", "at0095", "Site Configuration", true);
  // Written even when it is empty, unlike the optional fields around it.
  text("1.1.3.1", "ST", "at0029", "Clinical System", FromQString(edClinicalSoftware->currentText()));
  // Index -1 means nothing was chosen, and the line is left out; the next two combos follow the
  // same rule.
  if (edOS->currentIndex() >= 0) coded("1.1.3.2", "at0023", "Operating system", edOS->GetCE());
  if (edInternetConnection->currentIndex() >= 0)
    coded("1.1.3.3", "at0025", "Internet connection", edInternetConnection->GetCE());
  if (edDownloadFormat->currentIndex() >= 0) coded("1.1.3.4", "at0031", "Download Type", edDownloadFormat->GetCE());

  cluster("1.1.4", "8266-9", "at0033", "Provider details", true);
  // Counts the providers written, while p counts the panels. With three panels and the middle one
  // invalid, the sub-IDs start with "1.1.4.1." and "1.1.4.2.", but the line codes are asked for
  // with 5 and 7.
  int written = 0;
  for (int p = 0; p < edProviders->GetProviderCount(); ++p) {
    TfrProviderRegistration* frame = edProviders->GetProviderFrame(p);
    // A skipped panel still takes its line: the codes follow the panels.
    if (!frame->edXCN->HasValidXCN()) continue;
    const std::string group = "1.1.4." + std::to_string(++written) + ".";
    // This line has to come first in its group and carry a LOINC code, not an "at" code:
    // LoadFromTranslator recognises the start of a provider by it.
    if (Ref<IHL7XCN> to = FirstValueAs<IHL7XCN>(
            add(group + "1", "XCN", GetHL7Registrar()->GetLineLOINCCode(p + 5), "", "LN")))
      CopyXCN(frame->edXCN->GetXCN(), to);
    if (const std::string token = FromQString(frame->edPKIToken->text()); !token.empty())
      text(group + "2", "ST", "at0107", "Token Common Name", token);
    Ref<IHL7CE> specialty;
    // Sets a new CE in either case, so the one copied below is not null.
    frame->GetSpecialty(specialty);
    coded(group + "3", "at0106", "Speciality", specialty);
  }

  // Receives the built message for just this call; its text is what is kept, in FText.
  THL7ComboBase scratch;
  model.BuildResultMessage(scratch, false);
  FText = scratch.GetMessageText();
}

// Puts one line with a local code back into its field. The case numbers are the digits of the
// codes that BuildRegistration writes, so "at0018" is case 18, the install date. Codes without a
// case, and identifiers that are no local code, change nothing.
void TFRegisterPractice::LoadObservation(const Ref<IOBX>& obx) {
  const std::string value = FirstValueText(obx);
  // Gives an empty CE when the value is of another type, so the combos are not handed a null.
  auto ce = [&obx] {
    Ref<IHL7CE> found = FirstValueAs<IHL7CE>(obx);
    return found ? found : Ref<IHL7CE>(MakeRef<TDefaultCE>());
  };
  switch (LocalCodeNumber(obx->GetObservation_Identifier()->GetIdentifier())) {
    case 4: edDivision->SetCE(ce()); break;
    case 6: edPracticeName->setText(ToQString(value)); break;
    case 15: edPracticeManager->setText(ToQString(value)); break;
    case 17: edITSupport->setText(ToQString(value)); break;
    case 18:
      // A date the edit cannot take must not stop the rest of the request from loading.
      try {
        edInstalldate->SetHL7Value(value);
      } catch (const std::exception&) {
        edInstalldate->clear();  // no date: nothing to show
      }
      break;
    case 23: edOS->SetCE(ce()); break;
    case 25: edInternetConnection->SetCE(ce()); break;
    case 29: edClinicalSoftware->setCurrentText(ToQString(value)); break;
    case 31: edDownloadFormat->SetCE(ce()); break;
    case 96: edLocationCertificate->setText(ToQString(value)); break;
    case 97: edContactname->setText(ToQString(value)); break;
    case 103:
      edNotes->Clear();
      edNotes->SetHL7Text(value);
      break;
    case 108:
      // Adds to the list instead of replacing it, so each phone line of the request becomes an
      // entry; the addresses below work the same way.
      if (Ref<IHL7XTN> phone = FirstValueAs<IHL7XTN>(obx)) edPhone->AddXTN(phone);
      break;
    case 109:
      if (Ref<IHL7XAD> address = FirstValueAs<IHL7XAD>(obx)) edAddress->AddXAD(address);
      break;
    default: break;
  }
}

void TFRegisterPractice::LoadFromTranslator(THL7MsgTranslator& Translator) {
  // Makes BuildRegistration mark the result as corrected.
  FEditingExisting = true;
  HL7EditingModel1.NewResult();
  const int count = Translator.GetSegmentCount();
  int i = 0;
  for (; i < count; ++i) {
    const std::string name = Translator.GetSegmentName(i);
    // The header segments are taken up to the first OBX; i then stays on that line for the loop
    // below.
    if (name == "OBX") break;
    if (name == "PV1") HL7EditingModel1.SetPV1(Supports<IPV1>(Translator.GetSegment(i)));
    else if (name == "OBR") HL7EditingModel1.SetOBR(Supports<IOBR>(Translator.GetSegment(i)));
    else if (name == "ORC") HL7EditingModel1.SetORC(Supports<IORC>(Translator.GetSegment(i)));
    else if (name == "PID") HL7EditingModel1.SetPID(Supports<IPID>(Translator.GetSegment(i)));
  }
  if (i >= count) return;  // no observations: the fields keep their defaults
  pcPages->setCurrentWidget(tsProviders);
  // Gives null past the last segment or at a segment that is not an OBX, and so ends both loops
  // below. Observations that follow another segment are not read.
  auto obxAt = [&](int at) -> Ref<IOBX> {
    return at < count && Translator.GetSegmentName(at) == "OBX" ? Supports<IOBX>(Translator.GetSegment(at)) : nullptr;
  };
  const std::string providers = "1.1.4.";
  while (Ref<IOBX> obx = obxAt(i)) {
    const std::string subID = obx->GetObservation_SubID();
    // Lines with local codes go to the fields. A provider's token and specialty have such codes
    // too, but they do not arrive here when they follow their XCN line, because the inner loop
    // below has already consumed them.
    if (StartsWith(obx->GetObservation_Identifier()->GetIdentifier(), "at")) {
      LoadObservation(obx);
      ++i;
      continue;
    }
    // Skips the entry and the cluster lines, including the providers' own heading: "1.1.4" lacks
    // the final dot.
    if (!StartsWith(subID, providers)) {
      ++i;
      continue;
    }
    // The search starts behind "1.1.4.", so for "1.1.4.2.1" it finds the dot after the 2 and the
    // prefix becomes "1.1.4.2.".
    const size_t dot = subID.find('.', providers.size());
    Assert(dot != std::string::npos, "Expecting 2 dots here (register_practice.cpp)");
    // The dot is kept in the prefix, so provider 1 ("1.1.4.1.") does not take in the lines of
    // provider 10 ("1.1.4.10.1").
    const std::string prefix = subID.substr(0, dot + 1);
    Ref<IHL7XCN> xcn;
    std::string token;
    Ref<IHL7CE> specialty;
    // The loop's step moves i, which ends on the first line after the group, so the outer loop
    // must not advance it again. The first member is obx itself and matches its own prefix, so
    // each pass moves on by at least one line.
    for (Ref<IOBX> member = obx; member && StartsWith(member->GetObservation_SubID(), prefix); member = obxAt(++i)) {
      const std::string memberID = member->GetObservation_SubID();
      // The number after the last dot tells the member's part, as BuildRegistration numbers them:
      // 1 the identity, 2 the token, 3 the specialty.
      const std::string last = memberID.substr(memberID.rfind('.') + 1);
      if (last == "1") {
        Assert(member->GetValue_Type() == "XCN", "Provider XCN expected (register_practice.cpp)");
        xcn = FirstValueAs<IHL7XCN>(member);
      } else if (last == "2") {
        token = FirstValueText(member);
      } else if (last == "3") {
        Assert(member->GetValue_Type() == "CE", "Provider specialty CE expected (register_practice.cpp)");
        specialty = FirstValueAs<IHL7CE>(member);
      }
    }
    // A group without a token or specialty line passes an empty string or null, and the new row
    // then keeps its defaults.
    edProviders->AddRegisteredProvider(xcn, token, specialty);
  }
  pcPages->setCurrentWidget(tsInstallDetails);
}

// Text is changed just when the dialog is accepted. Without a parent, the dialog belongs to the
// active window.
bool TFRegisterPractice::RegisterPractice(std::string& Text, QWidget* Parent) {
  TFRegisterPractice dialog(Parent ? Parent : QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  Text = dialog.BuiltText();
  return true;
}

bool TFRegisterPractice::RegisterPracticeFromTranslator(THL7MsgTranslator& Translator, std::string& Text,
                                                        QWidget* Parent) {
  TFRegisterPractice dialog(Parent ? Parent : QApplication::activeWindow());
  // Loaded before the dialog is shown, so the first show event marks the loaded values as the
  // unchanged state.
  dialog.LoadFromTranslator(Translator);
  if (dialog.exec() != QDialog::Accepted) return false;
  Text = dialog.BuiltText();
  return true;
}

}  // namespace qv
