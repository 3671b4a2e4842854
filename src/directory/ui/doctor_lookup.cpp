/*
 * Searches for doctors by name with a provider query and hands the chosen one back as an XCN.
 * LookupAction turns the typed text into a selection, runs the query and fills the list and rows_
 * side by side, so that a list position also finds its record. Accepting stores that position,
 * from which THL7DoctorLookup copies the columns once the modal form has closed. The flags busy_
 * and results_ decide which buttons are enabled, so UpdateActions has to follow a change to
 * either. Mouse, list and form keys share the same accept path.
 */
#include "directory/ui/doctor_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "directory/ui/guarded_action.h"
#include "editing/ui/person_lookup_hooks.h"
#include "framework/busy_cursor.h"
#include "framework/ui/placed_window.h"
#include "hl7/hl7_values.h"
#include "messaging/connection_manager.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Clears the busy flag however the search ends.
struct TBusy {
  bool& flag;
  explicit TBusy(bool& f) : flag(f) { flag = true; }
  ~TBusy() { flag = false; }
};

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  // For " ab " the first non-blank is at 1 and the last at 2, giving a length of 2 - 1 + 1 = 2.
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

TfrmDoctorLKU::TfrmDoctorLKU(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDoctorLKU");
  setWindowTitle("Lookup Doctor");
  Edit1 = new QLineEdit(this);
  Edit1->setToolTip("Type in 'Surname' , a space and 'Firstname' then press Enter to lookup patient");
  // Made in the order the rows read, which is the order Tab follows.
  btnLookup = new QPushButton("Execute", this);
  edMatches = new QLineEdit("50", this);
  cbxMatch = new QComboBox(this);
  cbxMatch->addItem("Partial");
  cbxMatch->setToolTip(
      "You can search with 'Partial' values, an exact match for names, or a sounds like search for similar sounding "
      "names");
  lvDoctors = new QTreeWidget(this);
  lvDoctors->setHeaderLabels({"Name", "Provider Number"});
  lvDoctors->setRootIsDecorated(false);
  lvDoctors->setToolTip(
      "Results of Search are shown here, press enter to select,  ESC to abort - Press Right Arrow for details");
  btnOK = new QPushButton("OK", this);
  btnCancel = new QPushButton("Cancel", this);
  // Buttons in a QDialog are auto-default unless told otherwise, so the dialog could pick one as
  // its default by itself. Here LookupAction makes OK the default once there are rows.
  btnOK->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  btnLookup->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Surname <space> Firstname <Return>", this), 0, 0, 1, 4);
  grid->addWidget(Edit1, 1, 0, 1, 3);
  grid->addWidget(btnLookup, 1, 3);
  grid->addWidget(new QLabel("Max", this), 2, 0);
  grid->addWidget(edMatches, 2, 1);
  grid->addWidget(new QLabel("Matching", this), 2, 2);
  grid->addWidget(cbxMatch, 2, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lvDoctors, 1);
  layout->addLayout(buttons);

  // A reply's ERR or a failed send goes to the error box; the form stays open.
  connect(btnLookup, &QPushButton::clicked, this, [this] { RunGuarded([this] { LookupAction(); }); });
  connect(btnOK, &QPushButton::clicked, this, [this] { AcceptFormAction(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelAction(); });
  // One click on a row accepts it, whereas moving the selection with the arrow keys just updates
  // the buttons.
  connect(lvDoctors, &QTreeWidget::itemClicked, this, [this] { AcceptFormAction(); });
  connect(lvDoctors, &QTreeWidget::itemDoubleClicked, this, [this] { AcceptFormAction(); });
  connect(lvDoctors, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  Edit1->installEventFilter(this);
  // The list would take letters and Backspace for its own type-ahead.
  lvDoctors->installEventFilter(this);
  UpdateActions();
}

// Splits at the first blank: "Smith John Paul" gives SURNAME=Smith and FIRSTNAME=John Paul, and
// "Smith" gives the surname alone. Extra blanks between the two are trimmed, and an empty part
// adds no entry.
std::vector<std::string> TfrmDoctorLKU::SelectionOf(const std::string& text) {
  const size_t blank = text.find(' ');
  const std::string surname = Trimmed(blank == std::string::npos ? text : text.substr(0, blank));
  const std::string first = blank == std::string::npos ? std::string() : Trimmed(text.substr(blank + 1));
  std::vector<std::string> selection;
  if (!surname.empty()) selection.push_back("SURNAME=" + surname);
  if (!first.empty()) selection.push_back("FIRSTNAME=" + first);
  return selection;
}

void TfrmDoctorLKU::LookupAction() {
  // Enter in the search field calls this directly, past the disabled button, so the flag has to be
  // tested here as well.
  if (busy_) return;
  Ref<IInterface> hourglass = BusyCursor();
  lvDoctors->clear();
  rows_.clear();
  results_ = false;
  {
    // The guard ends with this block, so busy_ is already false when the last UpdateActions of the
    // method runs.
    TBusy busy(busy_);
    UpdateActions();
    vqq_.ProvidersQuery(SelectionOf(FromQString(Edit1->text())));
    try {
      vqq_.Execute(mtORU_W);
    } catch (...) {
      // The guard clears the flag only while the exception unwinds, which is after this handler's
      // UpdateActions; without this line the Execute button would stay disabled.
      busy_ = false;
      UpdateActions();
      throw;
    }
    reply_ = vqq_.GetMessageText();
    THL7MsgTranslator& t = vqq_.GetHL7Decoder();
    for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) {
      const std::string name = t.GetSegmentName(i);
      if (SameText(name, "RDT")) {
        Ref<IRDT> rdt = As<IRDT>(t.GetSegment(i));
        results_ = true;
        // Row i of the list stands for rows_[i], since the items carry no link to their record.
        // Sorting the list or adding an item without its record would make AcceptFormAction pick
        // the wrong doctor.
        rows_.push_back(rdt);
        new QTreeWidgetItem(lvDoctors, QStringList{ToQString(rdt->GetColumnValue(1) + ", " + rdt->GetColumnValue(2)),
                                                   ToQString(rdt->GetColumnValue(0))});
      } else if (SameText(name, "ERR")) {
        Ref<IERR> err = As<IERR>(t.GetSegment(i));
        std::string text;
        // An ERR without a location still ends the search, with an empty message.
        if (err->GetError_Code_And_LocationCount() > 0)
          text = err->GetError_Code_And_Location(0)->GetCodeIdentifyingError()->GetText();
        busy_ = false;
        UpdateActions();
        throw std::runtime_error(text);
      }
    }
  }
  if (rows_.empty()) {
    // This placeholder has no entry in rows_, and results_ is still false, so it cannot be
    // accepted as a doctor.
    new QTreeWidgetItem(lvDoctors, QStringList{"No matches"});
    btnOK->setDefault(false);
  } else {
    // With the focus in the list and its first row current, Enter accepts the top match at once
    // through the event filter.
    lvDoctors->setFocus();
    lvDoctors->setCurrentItem(lvDoctors->topLevelItem(0));
    lvDoctors->topLevelItem(0)->setSelected(true);
    btnOK->setDefault(true);
  }
  UpdateActions();
}

void TfrmDoctorLKU::UpdateActions() {
  btnOK->setEnabled(results_ && lvDoctors->currentItem() && !busy_);
  btnLookup->setEnabled(!busy_);
}

void TfrmDoctorLKU::AcceptFormAction() {
  const int row = lvDoctors->currentItem() ? lvDoctors->indexOfTopLevelItem(lvDoctors->currentItem()) : -1;
  // Without a real row, as when "No matches" is clicked, the form closes as cancelled.
  if (results_ && row >= 0 && row < static_cast<int>(rows_.size())) {
    accepted_ = row;
    accept();
  } else {
    reject();
  }
}

void TfrmDoctorLKU::CancelAction() {
  // The flag is set only while LookupAction is running, so this branch serves a Cancel handled
  // during the query. It closes the connections and leaves the form open for another search; a
  // Cancel at any other time closes the form.
  if (busy_) {
    try {
      GetConnectionManager()->CloseConnections();
    } catch (const std::exception&) {
      // Cutting a connection that is already gone is no error here.
    }
    busy_ = false;
    UpdateActions();
    return;
  }
  reject();
}

// Meant for use after the form was accepted: accepted_ is an index into rows_, and one outside it
// throws instead of returning an empty reference.
Ref<IRDT> TfrmDoctorLKU::GetDoctor() {
  if (accepted_ < 0 || accepted_ >= static_cast<int>(rows_.size())) throw std::runtime_error("No doctor was selected");
  return rows_[static_cast<size_t>(accepted_)];
}

bool TfrmDoctorLKU::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == Edit1) {
    // Enter is consumed even when the field is empty. Passed on, it would reach the form's
    // keyPressEvent, where FormKey would accept or close the form.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!Edit1->text().isEmpty()) RunGuarded([this] { LookupAction(); });
      return true;  // the Enter is swallowed
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  if (watched == lvDoctors && FormKey(*key)) return true;
  return QDialog::eventFilter(watched, event);
}

// Handles the keys shared by the list, through the event filter, and the form, through
// keyPressEvent. True means the key is used up; others, such as the arrows, go on to their usual
// handling.
bool TfrmDoctorLKU::FormKey(const QKeyEvent& event) {
  const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Backspace starts afresh, dropping the whole search text and the results rather than one
  // character.
  if (plain && event.key() == Qt::Key_Backspace) {
    Edit1->clear();
    lvDoctors->clear();
    rows_.clear();
    results_ = false;
    Edit1->setFocus();
    UpdateActions();
    return true;
  }
  if (plain && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    // Qt's key codes for A to Z are consecutive and ignore Shift, so C gives 'a' + 2 = 'c' with or
    // without it. The letter joins the search text and the focus follows, so typing continues
    // there.
    Edit1->setText(Edit1->text() + QChar('a' + (event.key() - Qt::Key_A)));
    Edit1->setFocus();
    Edit1->setCursorPosition(static_cast<int>(Edit1->text().size()));
    return true;
  }
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
    AcceptFormAction();
    return true;
  }
  return false;
}

void TfrmDoctorLKU::keyPressEvent(QKeyEvent* event) {
  // Keys that FormKey declines keep their dialog meaning; Escape, for one, still rejects the form.
  if (!FormKey(*event)) QDialog::keyPressEvent(event);
}

void TfrmDoctorLKU::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The saved placement comes first, since KeepOnScreen has to correct the position that results
  // from it.
  RestorePlacement(TerminologyPlacementStore(), *this);
  KeepOnScreen(*this);
}

// QDialog's accept and reject both end here, so the placement is saved either way, and before the
// base call hides the window.
void TfrmDoctorLKU::done(int result) {
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::done(result);
}

bool THL7DoctorLookup::Execute() {
  TfrmDoctorLKU form(QApplication::activeWindow());
  identifier_.clear();
  familyName_.clear();
  givenName_.clear();
  if (form.exec() != QDialog::Accepted) return false;
  // The form lives only as long as this call, so the values are copied out of the row here. Column
  // 5 is the degree and column 6 the suffix, the reverse of the order in which GetXCN sets them.
  Ref<IRDT> rdt = form.GetDoctor();
  identifier_ = rdt->GetColumnValue(0);
  familyName_ = rdt->GetColumnValue(1);
  givenName_ = rdt->GetColumnValue(2);
  middleName_ = rdt->GetColumnValue(3);
  prefix_ = rdt->GetColumnValue(4);
  degree_ = rdt->GetColumnValue(5);
  suffix_ = rdt->GetColumnValue(6);
  return true;
}

// Builds a new XCN on each call from the values of the last accepted search, so Execute has to
// have returned true first.
Ref<IHL7XCN> THL7DoctorLookup::GetXCN() const {
  auto xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(identifier_);
  xcn->SetFamilyName(familyName_);
  xcn->SetGivenName(givenName_);
  xcn->SetMiddleName(middleName_);
  xcn->SetPrefix(prefix_);
  xcn->SetSuffix(suffix_);
  xcn->SetDegree(degree_);
  return Ref<IHL7XCN>(xcn.get());
}

namespace {

// The provider editors' "Existing Doctors" opens this search.
const bool doctorLookupInstalled = [] {
  SetDoctorLookupHook([](Ref<IHL7XCN>& chosen) {
    THL7DoctorLookup lookup;
    // A cancelled search leaves the caller's chosen reference unchanged.
    if (!lookup.Execute()) return false;
    chosen = lookup.GetXCN();
    return true;
  });
  return true;
}();

}  // namespace
}  // namespace qv
