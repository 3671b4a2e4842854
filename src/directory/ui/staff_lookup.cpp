/*
 * Finds health care providers by name, number, postcode or another key, lists them in a dialog and
 * hands the chosen record to the caller. A search turns the text into a query, adds rows for the
 * STF segments of the reply and keeps in each row the index of its segment. The detail panel and
 * the result getters go back through that index to the reply, so the list is cleared before a new
 * query starts. A state value tells whether there is nothing, a result list or a newly added
 * record, and with it which buttons work and where the choice is read from. The wrapper class sets
 * up the dialog, runs it modally and copies the choice into a message of its own, which outlives
 * the form.
 */
#include "directory/ui/staff_lookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>

#include "config/framework_config.h"
#include "directory/stf_list.h"
#include "directory/ui/guarded_action.h"
#include "report/stf_html_page.h"
#include "framework/busy_cursor.h"
#include "framework/hl7_registrar_link.h"
#include "framework/ui/placed_window.h"
#include "framework/user_dialogs.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "messaging/connection_manager.h"
#include "platform/app_paths.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "report/hl7_type_display.h"
#include "report/ui/html_view.h"
#include "security/login.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Holds the index of the row's segment in the query reply. The "No matches" row has none, and the
// invalid QVariant it gives is how the readers tell it from a provider.
constexpr int kSegmentRole = Qt::UserRole + 1;
const char* const kFormName = "frmStaffLookup";

// Sets a flag for a scope and clears it on the way out, also by an exception. It does not restore
// an earlier value, so two of them must not be nested on one flag.
struct TBusy {
  bool& flag;
  explicit TBusy(bool& f) : flag(f) { flag = true; }
  ~TBusy() { flag = false; }
};

constexpr int kMarkSize = 16;

// The image of a provider who is online.
QIcon OnlineMark(const QWidget& form) { return form.style()->standardIcon(QStyle::SP_DialogApplyButton); }

// Text that is not a whole number counts as 50: "" and "10x" give 50, " 20 " gives 20.
int32_t MaxRowsOf(const QLineEdit* edit) {
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : 50;
}

// The user may edit staff records, or nobody is logged in to ask.
bool UserMayEditStaff(bool& loggedIn) {
  // The return is false both for a user without the right and when there is nobody to ask;
  // loggedIn tells the two apart. The callers need that: showEvent allows adding with nobody
  // logged in, while Execute shows the inactive box only to a user who has the right.
  loggedIn = false;
  Ref<IFramework> framework = GetFramework();
  if (!framework) return false;
  Ref<IebLoginService> login = LoginService(framework);
  if (!login || !login->IsLoggedIn()) return false;
  loggedIn = true;
  Ref<IebUserRights> rights;
  login->UserRights(rights);
  return rights && rights->CanEdit_STF_Records();
}

// A program name without the family's "ap" prefix, in upper case.
std::string ProgramName(std::string_view name) {
  // The prefix test comes before the upper-casing and minds case: "apPellast" gives "PELLAST", but
  // "APPellast" gives "APPELLAST".
  if (name.starts_with("ap")) name.remove_prefix(2);
  return AsciiUpper(name);
}

// Tries three sources in turn: the ID filed as a provider number, then the first staff ID that
// passes the number check whatever it is filed as, then the record's primary key. The result may
// therefore be a key that is no provider number.
std::string ProviderIDOf(const Ref<ISTF>& stf) {
  std::string id = FirstStaffID(stf, cxProviderNumber);
  if (id.empty()) {
    for (int i = 0, n = stf->GetStaff_ID_CodeCount(); i < n && id.empty(); ++i) {
      const std::string candidate = stf->GetStaff_ID_Code(i)->GetIDNumber();
      if (!candidate.empty() && IsValidProviderNumber(candidate)) id = candidate;
    }
  }
  return id.empty() ? stf->GetPrimary_Key_Value_STF()->GetIdentifier() : id;
}

}  // namespace

TFrmStaffLookup::TFrmStaffLookup(QWidget* parent) : QDialog(parent) {
  setObjectName(kFormName);
  setWindowTitle("Lookup Provider");
  // Made in reading order, which Tab follows.
  lbSearchType = new QLabel(this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setToolTip("Type in 'Surname' , a space and 'Firstname' then press Enter to lookup patient");
  sbELookup = new QPushButton("Execute", this);
  cbxIdentifier = new QComboBox(this);
  // The position of each entry is its search type, since SetSearchType and SearchType use the type
  // as the index; a new entry needs a constant with the same place.
  cbxIdentifier->addItems(
      {"Name", "Provider Number", "Post code", "PKI Key Name", "Organisation Name", "Specialist"});
  edMatches = new QLineEdit("50", this);
  edMatches->setObjectName("edMatches");
  edMatches->setToolTip(
      "Maximum values to return, set this low if working via a modem connection or want fast lookups");
  UseLocalRadio = new QRadioButton("Local Providers", this);
  UseCentralRadio = new QRadioButton("Australian Directory", this);
  UseLocalRadio->setChecked(true);
  cbxInactive = new QCheckBox("Show Inactive Providers", this);
  cbOnlineOnly = new QCheckBox("Online Providers Only", this);
  StaffListView = new QTreeWidget(this);
  StaffListView->setHeaderLabels({"Name", "Practice Name", "Phone", "Address", "Provider ID"});
  StaffListView->setRootIsDecorated(false);
  StaffListView->header()->setStretchLastSection(true);
  P1 = new QWidget(this);
  Viewer = new THtmlView(P1);
  Viewer->setMinimumHeight(200);
  auto* detail = new QVBoxLayout(P1);
  detail->setContentsMargins(0, 0, 0, 0);
  detail->addWidget(Viewer);
  P1->setVisible(false);
  AddButton = new QPushButton("&Add...", this);
  MoreDetailButton = new QPushButton("&More Detail", this);
  MoreDetailButton->setCheckable(true);
  btnOK = new QPushButton("OK", this);
  btnCancel = new QPushButton("Cancel", this);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one of
  // them. LookupAction makes OK the default by hand once there are rows.
  for (QPushButton* b : {AddButton, sbELookup, MoreDetailButton, btnOK, btnCancel}) b->setAutoDefault(false);
  // The legend shows the mark of an online row beside its text.
  auto* legendMark = new QLabel(this);
  legendMark->setObjectName("lblOnlineMark");
  legendMark->setPixmap(OnlineMark(*this).pixmap(kMarkSize));
  auto* legend = new QLabel("Provider is online", this);

  auto* grid = new QGridLayout;
  grid->addWidget(lbSearchType, 0, 0, 1, 3);
  grid->addWidget(Edit1, 1, 0, 1, 3);
  grid->addWidget(sbELookup, 1, 3);
  grid->addWidget(new QLabel("Search Type", this), 2, 0);
  grid->addWidget(cbxIdentifier, 2, 1);
  grid->addWidget(new QLabel("Max", this), 2, 2);
  grid->addWidget(edMatches, 2, 3);
  grid->addWidget(UseLocalRadio, 3, 0);
  grid->addWidget(UseCentralRadio, 3, 1);
  grid->addWidget(cbxInactive, 3, 2);
  grid->addWidget(cbOnlineOnly, 3, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton);
  buttons->addWidget(MoreDetailButton);
  buttons->addWidget(legendMark);
  buttons->addWidget(legend);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(StaffListView, 1);
  layout->addWidget(P1);
  layout->addLayout(buttons);

  connect(sbELookup, &QPushButton::clicked, this, [this] { RunGuarded([this] { LookupAction(); }); });
  connect(btnOK, &QPushButton::clicked, this, [this] { AcceptFormAction(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelAction(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { AddStaffAction(); }); });
  connect(MoreDetailButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { MoreDetailAction(); }); });
  // With single selection one click already accepts the row. With extended selection clicks only
  // build up the selection, and a double click, Enter or OK accepts it.
  connect(StaffListView, &QTreeWidget::itemClicked, this, [this] {
    if (StaffListView->selectionMode() == QAbstractItemView::SingleSelection) AcceptFormAction();
  });
  connect(StaffListView, &QTreeWidget::itemDoubleClicked, this, [this] { AcceptFormAction(); });
  connect(StaffListView, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateActions();
    // isVisibleTo is true for an opened panel even while the form itself is hidden, where
    // isVisible would be false.
    if (P1->isVisibleTo(this)) RunGuarded([this] { RenderDetail(); });
  });
  connect(cbxIdentifier, &QComboBox::currentIndexChanged, this,
          [this](int index) { lbSearchType->setText(ToQString(PromptFor(index))); });
  // A changed text drops the rows at once, so OK cannot accept a provider found for an earlier
  // text.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { ResetList(); });
  // The keys of the search box, and of every other control the focus can
  // stand on.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
  SetSearchType(stName);

  // A maximum count the user kept replaces the default.
  if (Ref<IebStore> store = TerminologyPlacementStore()) {
    TebReadLock<IebStore> lock(*store);
    const int32_t kept = store->GetFormStorage()->ReadComponentInteger({"edMatches", std::string(kFormName)});
    if (kept > 0) edMatches->setText(QString::number(kept));
  }
  UpdateActions();
}

TFrmStaffLookup::~TFrmStaffLookup() {
  // Written however the dialog ended, Cancel included. The constructor ignores a stored count of
  // zero or less.
  if (Ref<IebStore> store = TerminologyPlacementStore()) {
    TebWriteLock<IebStore> lock(*store);
    store->GetFormStorage()->WriteComponentInteger({"edMatches", std::string(kFormName)}, MaxRowsOf(edMatches));
  }
}

// Cuts at the first blank only: "Smith Mary Ann" gives the surname "Smith" and the given name
// "Mary Ann", and "Smith" alone leaves the given name empty.
void TFrmStaffLookup::SplitSearchText(const std::string& text, std::string& surname, std::string& givenName) {
  const size_t blank = text.find(' ');
  surname = Trim(blank == std::string::npos ? text : text.substr(0, blank));
  givenName = blank == std::string::npos ? std::string() : Trim(text.substr(blank + 1));
}

// The text can overrule the type the user picked. "SMITH JOHN" under Provider Number becomes a
// name search, and "4350" under Name becomes a postcode search. PKI key, organisation and
// specialist searches may contain blanks and keep their type then; the specialist search also
// keeps four digits, as it takes a postcode itself.
int32_t TFrmStaffLookup::InferSearchType(const std::string& upperText, int32_t type) {
  const bool blank = upperText.find(' ') != std::string::npos;
  if (blank && type != stPKIKeyName && type != stOrganisationName && type != stSpecialist) return stName;
  const bool fourDigits =
      upperText.size() == 4 && upperText.find_first_not_of("0123456789") == std::string::npos;
  if (fourDigits && type != stSpecialist) return stPostcode;
  int kind = 0;
  // Four digits get this far only under the specialist type, and the test keeps them from being
  // taken for a provider number.
  if (!blank && !fourDigits && GetProviderNumberKind(upperText, kind)) return stProviderNumber;
  return type;
}

std::string TFrmStaffLookup::PromptFor(int32_t type) {
  switch (type) {
    case stName: return "Surname <space> Firstname <Return>";
    case stProviderNumber: return "Provider Number <Return>";
    case stPostcode: return "Full Postal code <Return>";
    case stPKIKeyName: return "PKI Key Name <Return>";
    case stOrganisationName: return "Organisation Name <Return>";
    case stSpecialist: return "Postal Code <Return>";
    default: ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Not Implemented");
  }
}

// The label is set here as well as in the combo box's handler, because currentIndexChanged is sent
// only when the index really changes. PromptFor raises on an unknown type before either control is
// touched.
void TFrmStaffLookup::SetSearchType(int32_t type) {
  lbSearchType->setText(ToQString(PromptFor(type)));
  cbxIdentifier->setCurrentIndex(type);
}

int32_t TFrmStaffLookup::SearchType() const { return cbxIdentifier->currentIndex(); }

THL7MessageType TFrmStaffLookup::DirectoryChoice() const {
  // isHidden is true only when the local radio was hidden explicitly, as Execute does for central
  // use; isVisible would also be false before the form is shown.
  return UseLocalRadio->isHidden() || UseCentralRadio->isChecked() ? mtSTF : daDOZ_A;
}

// Returns the index in the reply from which to read; the caller takes -1 as a reason to try the
// central directory. Only provider numbers and postcodes are sent in upper case. The specialist
// search ignores kind and asks mtSTF in either case.
int32_t TFrmStaffLookup::RunQuery(int32_t type, const std::string& text, THL7MessageType kind) {
  const std::string upper = AsciiUpper(text);
  switch (type) {
    case stName: {
      std::string surname, given;
      SplitSearchText(text, surname, given);
      return mfq_.QueryStaffByName(surname, given, MaxRowsOf(edMatches), cbxInactive->isChecked(), kind, "UPIN", "");
    }
    case stProviderNumber: return mfq_.QueryStaffByProviderNumber(upper, kind, "DEFAULT");
    case stPostcode: return mfq_.QueryStaffByPostcode(upper, kind, TDateTime());
    case stPKIKeyName: return mfq_.QueryStaffByPKIKeyName(text, kind);
    case stOrganisationName: return mfq_.QueryStaffByOtherDesignation(text, kind, "DEFAULT");
    case stSpecialist: return mfq_.QuerySpecialistsInPostcodeRange(text, {}, "DEFAULT", 10, mtSTF, {"2311-11"});
    default: ExceptionFactory().RaiseError<EHL7UnknownMethod>(nullptr, "Unknown Search Type");
  }
}

void TFrmStaffLookup::ResetList() {
  StaffListView->clear();
  state_ = ssNone;
  // The detail panel shows no provider who is no longer listed.
  if (P1->isVisibleTo(this)) Viewer->SetPage(nullptr);
  UpdateActions();
}

void TFrmStaffLookup::LookupAction() {
  // Drops an Enter or click that comes in while a query is still running. The same flag makes
  // CancelAction close the connections.
  if (busy_) return;
  Ref<IInterface> hourglass = BusyCursor();
  ResetList();
  {
    TBusy busy(busy_);
    UpdateActions();
    try {
      const std::string text = FromQString(Edit1->text());
      const int32_t type = InferSearchType(AsciiUpper(text), SearchType());
      {
        const QSignalBlocker quiet(Edit1);
        SetSearchType(type);
      }
      int32_t at = RunQuery(type, text, DirectoryChoice());
      // A local search that returns -1 is repeated in the central directory with the same text and
      // type. With the central radio checked the first query has already gone there.
      if (at == -1 && !UseCentralRadio->isChecked()) at = RunQuery(type, text, mtSTF);
      THL7MsgTranslator& reply = mfq_.GetHL7Decoder();
      // A start still below zero begins the loop at its end, so it runs no times. Segments other
      // than STF and ERR are passed over.
      for (int32_t i = at < 0 ? reply.GetSegmentCount() : at, n = reply.GetSegmentCount(); i < n; ++i) {
        const std::string name = reply.GetSegmentName(i);
        if (SameText(name, "STF")) {
          state_ = ssResults;
          Ref<ISTF> stf = mfq_.GetSTF(i);
          // Goes into the cache first, because AddRow asks that cache whether the provider can be
          // routed to.
          GetSTFCache()->Add(stf);
          AddRow(i, stf);
        } else if (SameText(name, "ERR")) {
          Ref<IERR> err = As<IERR>(reply.GetSegment(i));
          std::string text;
          if (err->GetError_Code_And_LocationCount() > 0)
            text = err->GetError_Code_And_Location(0)->GetCodeIdentifyingError()->GetText();
          // An ERR segment ends the lookup; the message is empty when the segment lists no error.
          throw std::runtime_error(text);
        }
      }
    } catch (...) {
      // The TBusy object is still alive in this handler, so the flag is cleared by hand; otherwise
      // UpdateActions would leave the buttons disabled after the error.
      busy_ = false;
      UpdateActions();
      throw;
    }
  }
  if (StaffListView->topLevelItemCount() == 0) {
    new QTreeWidgetItem(StaffListView, QStringList{"No matches"});
    btnOK->setDefault(false);
  } else {
    StaffListView->setFocus();
    StaffListView->setCurrentItem(StaffListView->topLevelItem(0));
    // AcceptFormAction wants a row that is both current and selected. With both set and the focus
    // on the list, one more Enter takes the first provider.
    StaffListView->topLevelItem(0)->setSelected(true);
    btnOK->setDefault(true);
  }
  // Runs after the busy scope has closed; the call inside it disabled the buttons, and this one
  // can enable them.
  UpdateActions();
}

void TFrmStaffLookup::AddRow(int32_t segmentIndex, const Ref<ISTF>& stf) {
  // An offline provider gets no row under "Online Providers Only", so row numbers and segment
  // indexes differ. With STF segments at 2, 3 and 4 and the one at 3 offline, row 1 holds index 4.
  const bool online = GetSTFCache()->IsSTFRoutable(stf);
  if (cbOnlineOnly->isChecked() && !online) return;
  Ref<IHL7XPN> name = stf->GetStaff_Name();
  std::string practice, phone, address;
  // Practice name and address come from the first address alone; without one both columns stay
  // blank.
  if (stf->GetOffice_Home_AddressCount() > 0) {
    Ref<IHL7XAD> first = stf->GetOffice_Home_Address(0);
    practice = first->GetOtherDesignation();
    address = GetXADDisplay(first, 0)->GetCityStreetText();
  }
  if (Ref<IHL7XTN> work = GetXTNListDisplay(stf->GetPhone_List())->GetWorkPhone())
    phone = GetXTNDisplay(work)->GetText();
  auto* item = new QTreeWidgetItem(
      StaffListView, QStringList{ToQString(name->GetFamilyName() + ", " + name->GetGivenName()), ToQString(practice),
                                 ToQString(phone), ToQString(address), ToQString(ProviderIDOf(stf))});
  if (online) item->setIcon(0, OnlineMark(*this));
  item->setData(0, kSegmentRole, segmentIndex);
}

// The buttons follow busy_, state_, mayAdd_ and the panel only when this runs, so code that
// changes one of them on an open form has to call it.
void TFrmStaffLookup::UpdateActions() {
  sbELookup->setEnabled(!busy_);
  AddButton->setEnabled(!busy_ && mayAdd_);
  btnOK->setEnabled(!busy_ && state_ != ssNone);
  // An open panel can always be closed again.
  MoreDetailButton->setEnabled(state_ == ssResults || P1->isVisibleTo(this));
}

void TFrmStaffLookup::AcceptFormAction() {
  QTreeWidgetItem* item = StaffListView->currentItem();
  if (state_ == ssResults && item && item->isSelected() && !busy_) {
    // Kept as a row number because ChosenSTF looks the row up after the dialog has closed.
    accepted_ = StaffListView->indexOfTopLevelItem(item);
    accept();
  }
}

void TFrmStaffLookup::CancelAction() {
  if (busy_) {
    // A std::exception from closing does not stop the cancel: the flag is still cleared and the
    // form still rejected.
    try {
      GetConnectionManager()->CloseConnections();
    } catch (const std::exception&) {
      // A connection already gone is no error here.
    }
    busy_ = false;
  }
  reject();
}

void TFrmStaffLookup::AddStaffAction() {
  const bool shown = isVisible();
  bool added = false;
  {
    // Has to be set before hide(), since hideEvent ends the modal loop unless adding_ is true;
    // exec would then return with the editor still open.
    TBusy adding(adding_);
    // Shown again when the editor is left without a new record, also by
    // an error.
    struct TShowAgain {
      TFrmStaffLookup& form;
      // A reference, so the destructor sees what EditSTF returned later. After an exception it is
      // still false and the form comes back.
      const bool& added;
      const bool shown;
      ~TShowAgain() {
        if (shown && !added) form.show();
      }
    } again{*this, added, shown};
    hide();
    added = HL7EditingModel.EditSTF();
  }
  if (added) {
    state_ = ssAdded;
    // The form is already hidden, so no hide event follows; exec ends through the finished signal
    // that accept sends.
    accept();
  }
}

void TFrmStaffLookup::MoreDetailAction() {
  const bool show = !P1->isVisibleTo(this);
  // The form grows and shrinks by this same amount, so closing the panel undoes opening it: with
  // 200, a height of 500 goes to 700 and back to 500.
  const int height = Viewer->minimumHeight();
  P1->setVisible(show);
  resize(width(), this->height() + (show ? height : -height));
  KeepOnScreen(*this);
  // A click toggles the checkable button by itself but F5 does not; setting the mark here keeps
  // both ways in step.
  MoreDetailButton->setChecked(show);
  if (show) RenderDetail();
  UpdateActions();
  StaffListView->setFocus();
}

void TFrmStaffLookup::RenderDetail() {
  QTreeWidgetItem* item = StaffListView->currentItem();
  if (state_ != ssResults || !item || !item->data(0, kSegmentRole).isValid()) return;
  Viewer->SetPage(MakeRef<TSTFHTMLPage>(mfq_.GetSTF(item->data(0, kSegmentRole).toInt()), false));
}

// Gives the editor's record after Add, else the accepted row's, or null when there is no such row
// or it holds no provider. Execute copies the record while the form still exists.
Ref<ISTF> TFrmStaffLookup::ChosenSTF() {
  if (state_ == ssAdded) return HL7EditingModel.GetSTF();
  if (accepted_ < 0 || accepted_ >= StaffListView->topLevelItemCount()) return {};
  const QVariant at = StaffListView->topLevelItem(accepted_)->data(0, kSegmentRole);
  return at.isValid() ? mfq_.GetSTF(at.toInt()) : Ref<ISTF>();
}

Ref<ISTFList> TFrmStaffLookup::SelectedSTFs() {
  auto list = MakeRef<TSTFList>();
  if (state_ == ssAdded) {
    list->Add(As<ISTF>(THL7ComboBase::NewSegment("STF", HL7EditingModel.GetSTF())));
    return list;
  }
  // Reads the selection as it stands, not the accepted row, and lists the providers in display
  // order.
  for (int i = 0; i < StaffListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = StaffListView->topLevelItem(i);
    const QVariant at = item->data(0, kSegmentRole);
    if (item->isSelected() && at.isValid())
      list->Add(As<ISTF>(THL7ComboBase::NewSegment("STF", mfq_.GetSTF(at.toInt()))));
  }
  return list;
}

bool TFrmStaffLookup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers();
  if (watched == Edit1) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!Edit1->text().isEmpty()) {
        // Shift is tested first and wins over Ctrl and Alt. LookupAction may still change the type
        // to suit the text: Shift+Enter on "4350" ends as a postcode search.
        if (mods & Qt::ShiftModifier)
          SetSearchType(stOrganisationName);
        else if (mods & Qt::ControlModifier)
          SetSearchType(stProviderNumber);
        else if (mods & Qt::AltModifier)
          SetSearchType(stPostcode);
        RunGuarded([this] { LookupAction(); });
      }
      return true;  // the Enter is swallowed
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  // Shift does not count here, so F5 and the letters work with it too.
  const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
  if (plain && key->key() == Qt::Key_F5) {
    // As the button: only with a row to show.
    if (MoreDetailButton->isEnabled()) RunGuarded([this] { MoreDetailAction(); });
    return true;
  }
  // The maximum count and the search type take their own letters and
  // Backspace.
  const bool takesText = watched == edMatches || watched == cbxIdentifier;
  if (!takesText && key->key() == Qt::Key_Backspace) {
    Edit1->clear();
    // Clearing a box that is already empty sends no textChanged, so the list is reset explicitly.
    ResetList();
    Edit1->setFocus();
    return true;
  }
  if (!takesText && plain && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
    // A letter typed on the list or a button continues the search text, in lower case even with
    // Shift: "smi" and T give "smit". The change also clears the list through textChanged.
    Edit1->setText(Edit1->text() + QChar('a' + (key->key() - Qt::Key_A)));
    Edit1->setFocus();
    Edit1->setCursorPosition(static_cast<int>(Edit1->text().size()));
    return true;
  }
  if (watched == StaffListView && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    AcceptFormAction();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmStaffLookup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The form is shown again when Add is abandoned; placement, rights and the first search are for
  // the first showing only.
  if (shownOnce_) return;
  shownOnce_ = true;
  RestorePlacement(TerminologyPlacementStore(), *this);
  KeepOnScreen(*this);
  bool loggedIn = false;
  const bool mayEdit = UserMayEditStaff(loggedIn);
  mayAdd_ = !loggedIn || mayEdit;
  UpdateActions();
  // Text filled in beforehand starts the search by itself. The zero timer lets the show event
  // finish first, and with the form as its context the call is dropped if the form is destroyed.
  if (!Edit1->text().isEmpty())
    QTimer::singleShot(0, this, [this] {
      // Not once the form has closed.
      if (isVisible()) RunGuarded([this] { LookupAction(); });
    });
}

// Runs an event loop of its own because QDialog's exec ends as soon as the dialog is hidden, while
// AddStaffAction hides the form and may show it again.
int TFrmStaffLookup::exec() {
  if (modalLoop_) return -1;  // already running
  QPointer<TFrmStaffLookup> guard(this);
  const bool wasModal = testAttribute(Qt::WA_ShowModal);
  setAttribute(Qt::WA_ShowModal, true);
  setResult(0);
  QEventLoop loop;
  modalLoop_ = &loop;
  const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, [&loop] { loop.exit(); });
  show();
  // If the form was closed while being shown, the loop is not started: its end has already been
  // signalled and nothing would stop it.
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  // The form may have been deleted while the loop ran; no member may be touched then.
  if (!guard) return Rejected;
  disconnect(ended);
  modalLoop_ = nullptr;
  setAttribute(Qt::WA_ShowModal, wasModal);
  return result();
}

void TFrmStaffLookup::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A window minimised is no end of the run; nor is the hiding for Add.
  if (modalLoop_ && !adding_ && !event->spontaneous()) modalLoop_->exit();
}

void TFrmStaffLookup::done(int result) {
  // The panel is closed and its height taken off before the placement is saved, since the next
  // form starts with the panel closed.
  if (P1->isVisibleTo(this)) {
    P1->setVisible(false);
    resize(width(), height() - Viewer->minimumHeight());
  }
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::done(result);
}

// ---- THL7StaffLookup ----

std::function<THL7StaffLookup::TProgramRules()>& THL7StaffLookup::ProgramRules() {
  // Handed out by reference, so a caller can put in other rules, which later runs then use. By
  // default the names come from the registrar link and from the program file without its
  // extension.
  static std::function<TProgramRules()> rules = [] {
    TProgramRules r;
    const std::string registered = ProgramName(GetHL7RegistrarLink()->GetApplicationName());
    const std::string running = ProgramName(std::filesystem::path(ProgramFileName()).stem().string());
    r.registeredTarnwick = registered == "TARNWICK";
    r.runningPellast = running == "PELLAST";
    // Equal to runningPellast here; replaced rules may set the two apart, and Execute tests each
    // on its own.
    r.runningPluginOrPellast = r.runningPellast;
    return r;
  };
  return rules;
}

bool THL7StaffLookup::Execute(const std::string& searchText, int32_t searchKind) {
  // Earlier results go first, so after a cancelled run the getters throw instead of giving the
  // previous choice.
  result_.Clear();
  selected_ = nullptr;
  TFrmStaffLookup form(QApplication::activeWindow());
  // The form lives on the stack. TForget is declared after it and so runs before it is destroyed,
  // leaving no dangling pointer on any way out.
  form_ = &form;
  struct TForget {
    TFrmStaffLookup*& form;
    ~TForget() { form = nullptr; }
  } forget{form_};

  if (ShowInactiveCheckbox) {
    form.cbxInactive->setVisible(true);
  } else {
    bool loggedIn = false;
    const bool mayEdit = UserMayEditStaff(loggedIn);
    form.cbxInactive->setVisible(mayEdit && !ProgramRules()().registeredTarnwick);
  }
  {
    const QSignalBlocker quiet(form.Edit1);
    form.Edit1->setText(ToQString(searchText));
  }
  form.SetSearchType(searchKind);
  form.cbOnlineOnly->setChecked(onlineOnly_);

  const TProgramRules rules = ProgramRules()();
  // Has to come before the next test, which can hold at the same time: PELLAST registered under
  // TARNWICK keeps the local directory, PELLAST otherwise goes to the central one. The values
  // forced here stay set in this object for later runs.
  if (rules.registeredTarnwick && rules.runningPluginOrPellast) {
    onlineOnly_ = true;
    UseCentralStaffServer = false;
    form.cbOnlineOnly->setVisible(false);
    form.cbOnlineOnly->setChecked(true);
    ShowAddButton = false;
  } else if (rules.runningPellast) {
    UseCentralStaffServer = true;
    onlineOnly_ = true;
    form.cbOnlineOnly->setVisible(false);
    form.cbOnlineOnly->setChecked(true);
    ShowAddButton = false;
  }

  form.UseCentralRadio->setChecked(UseCentralStaffServer);
  form.UseLocalRadio->setVisible(!UseCentralStaffServer);
  // The configuration only preselects the central directory; the local radio stays visible, so the
  // user can switch back.
  if (!UseCentralStaffServer && GetFrameworkConfig()->GetGeneralConfig()->GetDefaultSTFLookupsToMaster())
    form.UseCentralRadio->setChecked(true);

  form.StaffListView->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
  form.AddButton->setVisible(ShowAddButton);

  if (form.exec() != QDialog::Accepted) return false;
  Ref<ISTF> chosen = form.ChosenSTF();
  // An accepted dialog is not enough: a row without a provider gives null and counts as no choice.
  if (!chosen) return false;
  auto stf = As<ISTF>(result_.AddSegment("STF"));
  // Copied because the chosen record is read through the form, which ends with this call.
  CopySTF(chosen, stf);
  GetSTFCache()->Add(stf);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(ToQString(As<IHL7XCNSource>(stf)->MakeXCN()->GetIDNumber()));
  // Also has to be taken before the form goes. Without MultiSelect it stays null, and GetSTFList
  // throws even after a successful run.
  if (MultiSelect) selected_ = form.SelectedSTFs();
  return true;
}

Ref<ISTF> THL7StaffLookup::GetSTF() {
  THL7MsgTranslator& t = result_.GetHL7Decoder();
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "STF")) return As<ISTF>(t.GetSegment(i));
  throw std::runtime_error("Call .Execute first.");
}

Ref<IHL7XCN> THL7StaffLookup::GetXCN() { return As<IHL7XCNSource>(GetSTF())->MakeXCN(); }

Ref<ISTFList> THL7StaffLookup::GetSTFList() {
  if (!selected_) throw std::runtime_error("Call .Execute first.");
  return selected_;
}

// Opens the staff editor without the lookup dialog; GetSTF and GetXCN then serve the new record.
// The result is cleared first, so they throw after an abandoned edit. Unlike Execute, this adds
// nothing to the cache and leaves the clipboard alone.
bool THL7StaffLookup::AddNew() {
  result_.Clear();
  THL7EditingModel model;
  if (!model.EditSTF()) return false;
  CopySTF(model.GetSTF(), As<ISTF>(result_.AddSegment("STF")));
  return true;
}

}  // namespace qv
