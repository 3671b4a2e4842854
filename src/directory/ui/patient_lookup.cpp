/*
 * Searches patients in a modal form and hands the chosen PID to the caller. The typed criteria
 * fill a lookup job, run on the spot for the plain search and on the background runner for the
 * advanced one; both replies end in ShowReply, which fills the list. A row's position equals the
 * ordinal of its PID within reply_, and the choice is found again by that count. results_ tells
 * whether the rows may be used, so it must drop before each new search. The wrapper at the end
 * copies the chosen PID into its own store before the form and its reply go away.
 */
#include "directory/ui/patient_lookup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "directory/ui/guarded_action.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/person_lookup_hooks.h"
#include "framework/busy_cursor.h"
#include "framework/hl7_registrar_link.h"
#include "framework/ui/placed_window.h"
#include "framework/user_dialogs.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "messaging/hl7_request_jobs.h"
#include "messaging/ui/hl7_in_thread.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "report/stf_html_page.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/string_utils.h"

namespace qv {

namespace {

const char* const kFormName = "frmPatLKU";
const char* const kAdvancedName = "frmAdvancedPatientSearch";
// Marks the advanced search's job, so the runner's response handler can recognise its reply.
constexpr int32_t kAdvancedToken = 1;

// Empty text gives false, so a blank search box is not taken for a patient number.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The Medicare identifier when it is not blank, else the SSN.
std::string MedicareOf(const Ref<IPID>& pid) {
  // The first match wins. The blank test trims, but the number is returned as received, outer
  // blanks included.
  for (int i = 0, n = pid->GetInternal_IDCount(); i < n; ++i) {
    Ref<IHL7CX> cx = pid->GetInternal_ID(i);
    if (TSpecificCX::IsCompatibleCX(cx, cxMedicare) && !Trim(cx->GetIDNumber()).empty()) return cx->GetIDNumber();
  }
  return pid->GetSSN_Number();
}

}  // namespace

// ---- TPatientDetailsHTMLViewer ----

TPatientDetailsHTMLViewer::TPatientDetailsHTMLViewer(QWidget* parent) : THtmlView(parent) {
  // MoreDetailAction and done add or subtract this same minimum when the panel opens or folds, so
  // the window returns to its former height.
  setMinimumHeight(200);
}

void TPatientDetailsHTMLViewer::ShowPID(const Ref<IPID>& pid) {
  Ref<IInterface> hourglass = BusyCursor();
  SetPage(MakeRef<TPIDHTMLPage>(pid));
}

// ---- TfrmAdvancedPatientSearch ----

TfrmAdvancedPatientSearch::TfrmAdvancedPatientSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(kAdvancedName);
  setWindowTitle("Advanced Search");
  edPatientID = new QLineEdit(this);
  edSurname = new QLineEdit(this);
  edFirstname = new QLineEdit(this);
  edMiddlename = new QLineEdit(this);
  auto* sexBox = new QGroupBox("Sex", this);
  auto* sexLayout = new QHBoxLayout(sexBox);
  rgSex = new QButtonGroup(this);
  // The ids follow the order of the texts, and AdvancedAction reads them: 1 becomes "M", 2 becomes
  // "F", and 0 an empty sex.
  int id = 0;
  for (const char* text : {"Unspecified", "Male", "Female"}) {
    auto* radio = new QRadioButton(text, sexBox);
    sexLayout->addWidget(radio);
    rgSex->addButton(radio, id++);
  }
  rgSex->button(0)->setChecked(true);
  cbxMatch = new QComboBox(this);
  // The order matters twice: AdvancedAction maps the index to a match mode, and the index itself
  // is what the settings keep.
  cbxMatch->addItems({"Exact", "Sounds Like", "Partial"});
  HL7Date = new TfraHL7Date(this);
  auto* form = new QFormLayout;
  form->addRow("Patient ID", edPatientID);
  form->addRow("Surname", edSurname);
  form->addRow("First name", edFirstname);
  form->addRow("Middle name", edMiddlename);
  form->addRow(sexBox);
  form->addRow("Search Type", cbxMatch);
  form->addRow("Date of birth", HL7Date);
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  btnCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  btnOK->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (Ref<IebStore> store = TerminologyPlacementStore()) {
    TebReadLock<IebStore> lock(*store);
    const int32_t kept = store->GetFormStorage()->ReadComponentInteger({"cbxMatch", std::string(kAdvancedName)});
    // A stored index outside the list is ignored and the first item stays. AdvancedAction may
    // still replace the restored choice with the main form's.
    if (kept >= 0 && kept < cbxMatch->count()) cbxMatch->setCurrentIndex(kept);
  }
}

TfrmAdvancedPatientSearch::~TfrmAdvancedPatientSearch() {
  // Written on destruction, so the match type is kept after a cancelled dialog too.
  if (Ref<IebStore> store = TerminologyPlacementStore()) {
    TebWriteLock<IebStore> lock(*store);
    store->GetFormStorage()->WriteComponentInteger({"cbxMatch", std::string(kAdvancedName)},
                                                   cbxMatch->currentIndex());
  }
}

// ---- TfrmPatLKU ----

std::function<bool()>& TfrmPatLKU::IsOstrel() {
  // Returned by reference, so the rule can be replaced. By default "apOstrel" loses its "ap",
  // becomes "OSTREL" and gives true; the prefix test is case-sensitive, the rest is not.
  static std::function<bool()> rule = [] {
    std::string name = GetHL7RegistrarLink()->GetApplicationName();
    if (name.starts_with("ap")) name.erase(0, 2);
    return AsciiUpper(name) == "OSTREL";
  };
  return rule;
}

TfrmPatLKU::TfrmPatLKU(QWidget* parent)
    : QDialog(parent), reply_(std::make_unique<THL7Combo>()), runner_(std::make_unique<THL7InThread>()) {
  setObjectName(kFormName);
  setWindowTitle("Lookup Patient");
  setMinimumSize(580, 280);
  // Made in reading order, which Tab follows.
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setToolTip("Type in 'Surname' , a space and 'Firstname' then press Enter to lookup patient");
  auto* prompt = new QLabel("&Surname <space> Firstname <Return>", this);
  prompt->setBuddy(Edit1);
  btnLookup = new QPushButton("Execute", this);
  btnAdvanced = new QPushButton("Advanced...", this);
  btnStop = new QPushButton("Stop", this);
  btnStop->setToolTip("Stop Current Transfer");
  cbxMatch = new QComboBox(this);
  cbxMatch->addItems({"Partial", "Exact"});
  // These entries exist only when the rule holds at construction. Elsewhere, selecting one by text
  // when it is absent changes nothing, because the box is not editable.
  if (IsOstrel()()) cbxMatch->addItems({"Soundex", "Patient ID", "Lab Number"});
  edMatches = new QLineEdit("50", this);
  lvPatients = new QTreeWidget(this);
  lvPatients->setHeaderLabels({"Name", "DOB", "Sex", "Medicare No", "Address"});
  lvPatients->setRootIsDecorated(false);
  lvPatients->setSelectionMode(QAbstractItemView::SingleSelection);
  lvPatients->header()->setStretchLastSection(true);
  P1 = new QWidget(this);
  Viewer = new TPatientDetailsHTMLViewer(P1);
  auto* detail = new QVBoxLayout(P1);
  detail->setContentsMargins(0, 0, 0, 0);
  detail->addWidget(Viewer);
  P1->setVisible(false);
  MoreDetailButton = new QPushButton("&More Detail", this);
  MoreDetailButton->setCheckable(true);
  btnOK = new QPushButton("OK", this);
  btnCancel = new QPushButton("Cancel", this);
  // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of them
  // instead of doing what the event filter decides.
  for (QPushButton* b : {btnLookup, btnAdvanced, btnStop, MoreDetailButton, btnOK, btnCancel}) b->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(prompt, 0, 0, 1, 3);
  grid->addWidget(Edit1, 1, 0, 1, 3);
  grid->addWidget(btnLookup, 1, 3);
  grid->addWidget(btnAdvanced, 1, 4);
  grid->addWidget(btnStop, 1, 5);
  auto* matchLabel = new QLabel("M&atching", this);
  matchLabel->setBuddy(cbxMatch);
  grid->addWidget(matchLabel, 2, 0);
  grid->addWidget(cbxMatch, 2, 1);
  auto* maxLabel = new QLabel("Ma&x.", this);
  maxLabel->setBuddy(edMatches);
  grid->addWidget(maxLabel, 2, 2);
  grid->addWidget(edMatches, 2, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(MoreDetailButton);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lvPatients, 1);
  layout->addWidget(P1);
  layout->addLayout(buttons);

  // The actions go through RunGuarded because an exception must not travel out of a slot into Qt's
  // event loop.
  connect(btnLookup, &QPushButton::clicked, this, [this] { RunGuarded([this] { LookupAction(); }); });
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { RunGuarded([this] { AdvancedAction(); }); });
  connect(btnStop, &QPushButton::clicked, this, [this] { StopAction(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (lvPatients->currentItem() && lvPatients->currentItem()->isSelected() && results_)
      AcceptFormAction();
    else
      reject();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(MoreDetailButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { MoreDetailAction(); }); });
  // A single click on a patient already closes the form. A click on the "No matches" row does
  // nothing, as results_ is false then.
  connect(lvPatients, &QTreeWidget::itemClicked, this, [this] { AcceptFormAction(); });
  connect(lvPatients, &QTreeWidget::itemDoubleClicked, this, [this] { AcceptFormAction(); });
  connect(lvPatients, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateActions();
    // isVisibleTo asks whether the panel is unfolded within the form, whether or not the form
    // itself is on screen.
    if (P1->isVisibleTo(this)) RunGuarded([this] { RenderDetail(); });
  });
  // Listed rows belong to the criteria that found them, so any edit of the text drops them.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { ResetList(); });
  connect(cbxMatch, &QComboBox::currentIndexChanged, this, [this] {
    // Records that the user picked a match type, which stops the switch to "Patient ID" on a typed
    // digit. Code that changes the box itself blocks its signals to leave this flag alone.
    matchChanged_ = true;
    ResetList();
  });
  // Replies with another token, and failed ones, only refresh the buttons.
  runner_->SetOnReceiveServerResponse([this](THL7InThread*, bool ok, int32_t token, const std::string& reply) {
    if (token == kAdvancedToken && ok) RunGuarded([&] { ShowReply(reply); });
    UpdateActions();
  });
  Edit1->installEventFilter(this);
  lvPatients->installEventFilter(this);
  UpdateActions();
}

TfrmPatLKU::~TfrmPatLKU() = default;

// Cuts at the first blank: "Smith Mary Ann" gives "Smith" and "Mary Ann". Without a blank the
// whole text is the surname, and a leading blank leaves the surname empty.
void TfrmPatLKU::SplitSearchText(const std::string& text, std::string& surname, std::string& givenName) {
  const size_t blank = text.find(' ');
  surname = Trim(blank == std::string::npos ? text : text.substr(0, blank));
  givenName = blank == std::string::npos ? std::string() : Trim(text.substr(blank + 1));
}

bool TfrmPatLKU::IsBusy() const { return runner_->IsBusy(); }

// Text that is no integer, empty text included, gives 50. Any integer is passed on unchanged.
int32_t TfrmPatLKU::MaxMatches() const {
  bool ok = false;
  const int value = edMatches->text().trimmed().toInt(&ok);
  return ok ? value : 50;
}

// reply_ stays as it is; the lowered results_ is what keeps accepting and the detail panel away
// from it.
void TfrmPatLKU::ResetList() {
  lvPatients->clear();
  results_ = false;
  UpdateActions();
}

// Has to run after every change of the busy state, the rows or the selection, since nothing else
// enables or disables these buttons. Stop is the reverse of the others: it works only during a
// background request.
void TfrmPatLKU::UpdateActions() {
  const bool busy = IsBusy();
  btnLookup->setEnabled(!busy);
  btnAdvanced->setEnabled(!busy);
  btnCancel->setEnabled(!busy);
  btnStop->setEnabled(busy);
  QTreeWidgetItem* item = lvPatients->currentItem();
  btnOK->setEnabled(!busy && results_ && item && item->isSelected());
  MoreDetailButton->setEnabled(results_);
}

// Starts from a name search in mode 2 and adjusts it by the match text. Under "Partial", "Smith
// John" stays a name search, while "12345" is sent as IDNumber. Wherever the text is a number,
// both names are cleared, or the digits would also go out as a surname.
void TfrmPatLKU::FillJob(TProducePatientLookup& job) {
  const std::string text = FromQString(Edit1->text());
  SplitSearchText(text, job.FamilyName, job.GivenName);
  job.MaxMatches = MaxMatches();
  const std::string match = FromQString(cbxMatch->currentText());
  job.MatchMode = 2;
  if (match == "Partial") {
    if (AllDigits(Trim(text))) {
      job.IDNumber = Trim(text);
      job.FamilyName.clear();
      job.GivenName.clear();
    }
  } else if (match == "Exact") {
    job.MatchMode = 0;
  } else if (match == "Soundex") {
    job.MatchMode = 1;
  } else if (match == "Patient ID") {
    job.MatchMode = 4;
    job.IDNumber = text;
    job.FamilyName.clear();
    job.GivenName.clear();
  } else if (match == "Lab Number") {
    job.MatchMode = 3;
    job.OrderNumber = text;
    job.FamilyName.clear();
    job.GivenName.clear();
  }
}

void TfrmPatLKU::LookupAction() {
  if (IsBusy()) return;
  // Lowered before the request, so if it fails or raises, rows still listed from an earlier search
  // cannot be accepted.
  results_ = false;
  auto job = MakeRef<TProducePatientLookup>(0, daDOZ_A);
  FillJob(*job);
  Ref<IInterface> hourglass = BusyCursor();
  if (job->Execute()) ShowReply(job->GetResponse());
}

void TfrmPatLKU::AdvancedAction() {
  if (IsBusy()) return;
  ResetList();
  TfrmAdvancedPatientSearch dialog(this);
  // "Exact" and "Partial" exist in both boxes and carry over. Any other choice is not found there,
  // and the dialog keeps its restored one.
  const int at = dialog.cbxMatch->findText(cbxMatch->currentText());
  if (at >= 0) dialog.cbxMatch->setCurrentIndex(at);
  // RunAdvancedDialog, when set, stands in for the modal loop and supplies the answer.
  const int answer = RunAdvancedDialog ? RunAdvancedDialog(dialog) : dialog.exec();
  if (answer != QDialog::Accepted) return;
  auto job = MakeRef<TProducePatientLookup>(kAdvancedToken, daDOZ_A);
  job->IDNumber = Trim(FromQString(dialog.edPatientID->text()));
  job->FamilyName = Trim(FromQString(dialog.edSurname->text()));
  job->GivenName = Trim(FromQString(dialog.edFirstname->text()));
  job->MiddleName = Trim(FromQString(dialog.edMiddlename->text()));
  job->MaxMatches = MaxMatches();
  static const uint8_t kModes[] = {0, 1, 2};
  // The modes agree with FillJob: Exact 0, Sounds Like 1, Partial 2. The clamp turns the index -1
  // of an empty selection into 0.
  job->MatchMode = kModes[std::clamp(dialog.cbxMatch->currentIndex(), 0, 2)];
  job->DateOfBirth = dialog.HL7Date->GetHL7Date();
  const int sex = dialog.rgSex->checkedId();
  job->Sex = sex == 1 ? "M" : sex == 2 ? "F" : "";
  // Returns at once; the rows appear when the response handler receives this token. The refresh
  // that follows can then offer Stop.
  runner_->AddExecuter(kAdvancedToken, job);
  UpdateActions();
}

void TfrmPatLKU::StopAction() {
  runner_->CancelAll();
  UpdateActions();
}

void TfrmPatLKU::ShowReply(const std::string& text) {
  // Parsed aside first: a reply that is no message leaves the rows and the
  // reply behind them as they were.
  auto parsed = std::make_unique<THL7Combo>();
  parsed->SetMessageText(text);
  reply_ = std::move(parsed);
  lvPatients->clear();
  THL7MsgTranslator& t = reply_->GetHL7Decoder();
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "PID")) {
      // Only ever raised here, so callers must have lowered it first. A reply without a PID thus
      // leaves it false.
      results_ = true;
      Ref<IPID> pid = As<IPID>(t.GetSegment(i));
      std::string shown, city;
      // Only the first name and the first address are shown; a PID without them still gets its
      // row, with those cells empty, because skipping it would shift the row count ChosenPID
      // relies on.
      if (pid->GetPatient_NameCount() > 0) {
        Ref<IHL7XPN> xpn = pid->GetPatient_Name(0);
        shown = xpn->GetFamilyName() + ", " + xpn->GetGivenName();
      }
      const std::string medicare = MedicareOf(pid);
      if (pid->GetPatient_AddressCount() > 0) city = pid->GetPatient_Address(0)->GetCity();
      auto* item = new QTreeWidgetItem(
          lvPatients, QStringList{ToQString(shown), ToQString(FormatHL7DateSafe(pid->GetDate_Of_Birth(), "d.m.yyyy")),
                                  ToQString(pid->GetSex()), ToQString(medicare), ToQString(city)});
      // The item is already in the list through its parent, so the count less 1 is its own row: 0
      // for the first.
      item->setData(0, Qt::UserRole, lvPatients->topLevelItemCount() - 1);
    } else if (SameText(name, "ERR")) {
      Ref<IERR> err = As<IERR>(t.GetSegment(i));
      std::string message;
      if (err->GetError_Code_And_LocationCount() > 0)
        message = err->GetError_Code_And_Location(0)->GetCodeIdentifyingError()->GetText();
      // The buttons are set before the error box opens, so they are right while it waits. The
      // return ends the scan: rows made before the ERR stay, later segments are not read, and no
      // "No matches" row is added.
      UpdateActions();
      ShowErrorBox(message);
      return;
    }
  }
  if (lvPatients->topLevelItemCount() == 0) {
    // A placeholder only: results_ is false here, so it can be neither accepted nor shown in
    // detail.
    new QTreeWidgetItem(lvPatients, QStringList{"No matches"});
    btnOK->setDefault(false);
  } else {
    // With the focus in the list, Enter accepts the first patient straight away through the event
    // filter.
    if (isVisible()) lvPatients->setFocus();
    lvPatients->setCurrentItem(lvPatients->topLevelItem(0));
    lvPatients->topLevelItem(0)->setSelected(true);
    btnOK->setDefault(true);
  }
  UpdateActions();
}

Ref<IPID> TfrmPatLKU::ChosenPID() {
  if (accepted_ < 0) return {};
  THL7MsgTranslator& t = reply_->GetHL7Decoder();
  // Counts PID segments only. For MSH, PID, PID and accepted_ 1, the first PID moves row to 1 and
  // the second is returned. Without an accepted row, or with too few PIDs, the result is null.
  for (int32_t i = 0, n = t.GetSegmentCount(), row = 0; i < n; ++i) {
    if (!SameText(t.GetSegmentName(i), "PID")) continue;
    if (row++ == accepted_) return As<IPID>(t.GetSegment(i));
  }
  return {};
}

void TfrmPatLKU::AcceptFormAction() {
  QTreeWidgetItem* item = lvPatients->currentItem();
  if (results_ && item && item->isSelected() && !IsBusy()) {
    // Stored before the form closes, because ChosenPID is asked only after the modal loop has
    // ended.
    accepted_ = lvPatients->indexOfTopLevelItem(item);
    accept();
  }
}

void TfrmPatLKU::MoreDetailAction() {
  const bool show = !P1->isVisibleTo(this);
  const int height = Viewer->minimumHeight();
  P1->setVisible(show);
  // The window grows or shrinks by the panel's minimum height, so the list keeps its size; growing
  // may push it past the screen edge, hence KeepOnScreen.
  resize(width(), this->height() + (show ? height : -height));
  KeepOnScreen(*this);
  MoreDetailButton->setChecked(show);
  if (show) RenderDetail();
}

void TfrmPatLKU::RenderDetail() {
  QTreeWidgetItem* item = lvPatients->currentItem();
  if (!results_ || !item || !item->isSelected()) return;
  // Borrows accepted_ so that ChosenPID can find the highlighted row, then puts the old value
  // back: looking at details must not count as accepting.
  const int saved = accepted_;
  accepted_ = lvPatients->indexOfTopLevelItem(item);
  Ref<IPID> pid = ChosenPID();
  accepted_ = saved;
  if (pid) Viewer->ShowPID(pid);
}

bool TfrmPatLKU::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers();
  if (watched == Edit1) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!Edit1->text().isEmpty()) {
        // Without the blocker the new match type would count as the user's own pick and clear the
        // list. Shift is tested before Alt, and Alt before Control, so the first one held decides.
        const QSignalBlocker quiet(cbxMatch);
        const bool ostrel = IsOstrel()();
        if (ostrel && (mods & Qt::ShiftModifier))
          cbxMatch->setCurrentText("Patient ID");
        else if (ostrel && (mods & Qt::AltModifier))
          cbxMatch->setCurrentText("Soundex");
        else if (mods & Qt::ControlModifier)
          cbxMatch->setCurrentText("Exact");
        RunGuarded([this] { LookupAction(); });
      }
      return true;  // the Enter is swallowed
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    // The digit itself still reaches the box, since the event is passed on below. Where "Patient
    // ID" is not offered the match type stays, and FillJob recognises all-digit text under
    // "Partial".
    if (!matchChanged_ && key->text().size() == 1 && key->text()[0].isDigit()) {
      const QSignalBlocker quiet(cbxMatch);
      cbxMatch->setCurrentText("Patient ID");
    }
    return QDialog::eventFilter(watched, event);
  }
  // Keys with Control or Alt are left to the list's own handling; Shift makes no difference here.
  if (watched == lvPatients && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    if (key->key() == Qt::Key_Backspace) {
      Edit1->clear();
      // Called explicitly because clearing an already empty box sends no textChanged.
      ResetList();
      Edit1->setFocus();
      return true;
    }
    if (key->key() == Qt::Key_F5) {
      RunGuarded([this] { MoreDetailAction(); });
      return true;
    }
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
      // Appends the letter in lower case, so Key_C adds "c" whatever the Shift state. The text
      // change also empties the list through ResetList.
      Edit1->setText(Edit1->text() + QChar('a' + (key->key() - Qt::Key_A)));
      Edit1->setFocus();
      Edit1->setCursorPosition(static_cast<int>(Edit1->text().size()));
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      AcceptFormAction();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmPatLKU::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  // A form shown again keeps its present place and does not repeat the search.
  shownOnce_ = true;
  RestorePlacement(TerminologyPlacementStore(), *this);
  KeepOnScreen(*this);
  if (!Edit1->text().isEmpty())
    QTimer::singleShot(0, this, [this] {
      // Not once the form has closed.
      if (isVisible()) RunGuarded([this] { LookupAction(); });
    });
}

void TfrmPatLKU::done(int result) {
  // The detail panel is folded before the placement is saved; otherwise its height would be
  // stored, and the next form would open too tall with the panel hidden.
  if (P1->isVisibleTo(this)) {
    P1->setVisible(false);
    resize(width(), height() - Viewer->minimumHeight());
  }
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::done(result);
}

// ---- THL7PatientLookup ----

THL7PatientLookup::THL7PatientLookup() : store_(std::make_unique<TdmPIDStore>()) {}
THL7PatientLookup::~THL7PatientLookup() = default;

bool THL7PatientLookup::Execute(const std::string& searchText, const std::string& matchName) {
  TfrmPatLKU form(QApplication::activeWindow());
  form_ = &form;
  // The form lives on this stack frame, so form_ must not outlive it. The destructor resets the
  // pointer on every way out, exceptions included.
  struct TForget {
    TfrmPatLKU*& form;
    ~TForget() { form = nullptr; }
  } forget{form_};
  {
    const QSignalBlocker quiet(form.cbxMatch);
    const int at = form.cbxMatch->findText(ToQString(matchName));
    // An unknown match name falls back to the first entry, "Partial". The blocked signal keeps
    // matchChanged_ false, so a typed digit can still switch the type.
    form.cbxMatch->setCurrentIndex(at >= 0 ? at : 0);
  }
  if (!searchText.empty()) {
    const QSignalBlocker quiet(form.Edit1);
    form.Edit1->setText(ToQString(searchText));
  }
  if (form.exec() != QDialog::Accepted) return false;
  Ref<IPID> chosen = form.ChosenPID();
  if (!chosen) return false;
  // Cleared only once a patient is chosen, so a cancelled search keeps the previous one. The PID
  // is copied because the form's reply is destroyed with the form.
  store_->Store.Clear();
  CopyPID(chosen, As<IPID>(store_->Store.AddSegment("PID")));
  return true;
}

// Needs an earlier Execute that returned true; until then the store does not hold the single PID
// segment asserted here.
Ref<IPID> THL7PatientLookup::GetPID() {
  THL7MsgTranslator& t = store_->Store.GetHL7Decoder();
  Assert(t.GetSegmentCount() == 1, "The patient store holds no single segment");
  Assert(SameText(t.GetSegmentName(0), "PID"), "The patient store holds no PID");
  return As<IPID>(t.GetSegment(0));
}

void InstallPatientLookupHooks() {
  SetPatientLookupHook([](const std::string& text, const std::string& match, Ref<IPID>& chosen) {
    THL7PatientLookup lookup;
    if (!lookup.Execute(text, match)) return false;
    // The lookup and its store end with this call, so the caller gets a segment of its own. On a
    // cancelled search chosen is left untouched.
    chosen = As<IPID>(THL7ComboBase::NewSegment("PID", lookup.GetPID()));
    return true;
  });
}

}  // namespace qv
