/*
 * Puts the server entries of the shared settings on a page and runs the wizard on them. Refill
 * reads the names into the list and ends in ShowSelected, which creates the chosen entry's server
 * object, wraps it in a TEntryWizardServer and hands that to a summary frame. AddServer and
 * EditServer pass such a wrapper through RunWizard and write the server only when the wizard
 * finishes. They leave a record in made_ or edited_, which Cancel works from and Save drops.
 */
#include "messaging/ui/server_setup_page.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/server_groups.h"
#include "config_ui/page_action.h"
#include "config_ui/wizard.h"
#include "messaging/common_server.h"
#include "messaging/discovery_client.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"
#include "messaging/soap_server.h"
#include "platform/sys_exceptions.h"
#include "hl7/hl7_datatypes.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// Runs while static objects are set up. The name has to be the one that RegisterServerSetupPage
// gives for the page.
const bool kClasses = [] {
  RegisterConfigFrameClass("TfraSharedServers", [] { return new TfraSharedServers; });
  return true;
}();

// Null for a server of another kind; the AS2 getters then answer an empty string and the setters
// do nothing.
TAS2HTTPServer* AS2Of(TCommonServer& s) { return dynamic_cast<TAS2HTTPServer*>(&s); }

}  // namespace

// ---- TEntryWizardServer ----

TWizardServerKind TEntryWizardServer::KindOf(IHL7Connect& connection) {
  // AS2 is tested before HTTP, so an object that passes both casts counts as AS2. Whatever matches
  // none of the four, a null implementor included, comes out as LLP.
  TObject* o = connection.GetImplementor();
  if (dynamic_cast<TAS2HTTPServer*>(o)) return TWizardServerKind::AS2;
  if (dynamic_cast<THTTPServer*>(o)) return TWizardServerKind::HTTP;
  if (dynamic_cast<TSOAPServer*>(o)) return TWizardServerKind::SOAP;
  if (dynamic_cast<TNexusServer*>(o)) return TWizardServerKind::Nexus;
  return TWizardServerKind::LLP;
}

// The connection must not be null, since KindOf gets it dereferenced. It is then moved into
// connection_, so server_ has to be taken from that member and not from the emptied parameter.
// server_ is a plain pointer into the object that connection_ holds.
TEntryWizardServer::TEntryWizardServer(Ref<IHL7Connect> connection)
    : TWizardServer(KindOf(*connection)), connection_(std::move(connection)),
      server_(dynamic_cast<TCommonServer*>(connection_->GetImplementor())) {
  // An implementor that is no TCommonServer gets through KindOf as LLP and is stopped here, so the
  // getters and setters can use server_ without a test.
  if (!server_) throw EInvalidCast();
}

std::string TEntryWizardServer::GetServerName() const { return server_->GetServerName(); }
void TEntryWizardServer::SetServerName(const std::string& v) { server_->SetServerName(v); }
std::string TEntryWizardServer::GetHostName() const { return server_->GetHostName(); }
void TEntryWizardServer::SetHostName(const std::string& v) { server_->SetHostName(v); }
std::string TEntryWizardServer::GetPath() const { return server_->GetPath(); }
void TEntryWizardServer::SetPath(const std::string& v) { server_->SetPath(v); }
int TEntryWizardServer::GetPort() const { return server_->GetPort(); }
void TEntryWizardServer::SetPort(int v) { server_->SetPort(v); }
TEncryptionType TEntryWizardServer::GetEncryptionType() const { return server_->GetEncryptionType(); }
void TEntryWizardServer::SetEncryptionType(TEncryptionType v) { server_->SetEncryptionType(v); }
std::string TEntryWizardServer::GetKey() const { return server_->GetKey(); }
void TEntryWizardServer::SetKey(const std::string& v) { server_->SetKey(v); }
std::string TEntryWizardServer::GetSigningKey() const { return server_->GetSigningKey(); }
void TEntryWizardServer::SetSigningKey(const std::string& v) { server_->SetSigningKey(v); }
bool TEntryWizardServer::GetActive() const { return server_->GetActive(); }
void TEntryWizardServer::SetActive(bool v) { server_->SetActive(v); }
std::string TEntryWizardServer::GetAS2FromName() const {
  auto* a = AS2Of(*server_);
  return a ? a->GetAS2FromName() : std::string();
}
void TEntryWizardServer::SetAS2FromName(const std::string& v) {
  if (auto* a = AS2Of(*server_)) a->SetAS2FromName(v);
}
std::string TEntryWizardServer::GetAS2ToName() const {
  auto* a = AS2Of(*server_);
  return a ? a->GetAS2ToName() : std::string();
}
void TEntryWizardServer::SetAS2ToName(const std::string& v) {
  if (auto* a = AS2Of(*server_)) a->SetAS2ToName(v);
}

// ---- the SOAP summary ----

std::string EncryptionDisplayName(TEncryptionType type) {
  switch (type) {
    case etPGP: return "PGP";
    case etLockBox: return "LockBox";
    case etPKI: return "PKI";
    case etGNUPG: return "GNUPG";
    case etNone: return "Plain Text";
    default: return "Unknown";
  }
}

TfraSOAPServerSummary::TfraSOAPServerSummary(QWidget* parent) : QWidget(parent) {
  setObjectName("fraSOAPServerSummary");
  auto* form = new QFormLayout(this);
  // Caption and object name of each field. Field looks the edits up by caption, so a caption
  // changed here must change in ShowServer too, or its lookup comes back null.
  const std::pair<const char*, const char*> fields[] = {{"IP Address", "edIPAddress"}, {"Port", "edPort"},
                                                        {"Server Key", "edPGPKey"},    {"Server Type", "RzEdit1"},
                                                        {"Signing Key", "edSigningKey"}, {"Encryption Type", "edEncryption"}};
  for (const auto& [caption, name] : fields) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    form->addRow(caption, edit);
    fields_.emplace_back(caption, edit);
  }
  Field("Server Type")->setText("SOAP Server");
  active_ = new QCheckBox("Server Active", this);
  active_->setObjectName("cbxActive");
  active_->setEnabled(false);
  form->addRow(active_);
}

QLineEdit* TfraSOAPServerSummary::Field(const std::string& caption) const {
  for (const auto& [c, e] : fields_)
    if (c == caption) return e;
  return nullptr;
}

void TfraSOAPServerSummary::ShowServer(TWizardServer& server) {
  // Tested before the first field is written, so a refused server leaves the old contents
  // standing.
  if (server.Kind() != TWizardServerKind::SOAP) throw EInvalidCast();
  Field("IP Address")->setText(ToQString(server.GetHostName()));
  Field("Port")->setText(QString::number(server.GetPort()));
  Field("Server Key")->setText(ToQString(server.GetKey()));
  Field("Signing Key")->setText(ToQString(server.GetSigningKey()));
  Field("Encryption Type")->setText(ToQString(EncryptionDisplayName(server.GetEncryptionType())));
  active_->setChecked(server.GetActive());
}

QWidget* CreateServerSetupSummary(const std::string& className) {
  if (className == "TfraSOAPServerSummary") return new TfraSOAPServerSummary;
  return CreateServerSummaryFrame(className);
}

// ---- the page ----

TfraSharedServers::TfraSharedServers(QWidget* parent) : TConfigPage(parent) {
  setObjectName("fraSharedServers");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  servers_ = new QListWidget(this);
  servers_->setObjectName("lbServers");
  row->addWidget(servers_, 1);
  parameters_ = new QGroupBox(" Server parameters ", this);
  auto* box = new QVBoxLayout(parameters_);
  host_ = new QWidget(parameters_);
  host_->setObjectName("pnlHost");
  auto* hostLayout = new QVBoxLayout(host_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  noInfo_ = new QLabel("No Info Available", host_);
  noInfo_->setAlignment(Qt::AlignCenter);
  hostLayout->addWidget(noInfo_);
  box->addWidget(host_);
  row->addWidget(parameters_, 2);
  layout->addLayout(row, 1);

  // Makes an action owned by the page and enters it in actions_, where UpdateActions finds it by
  // its object name.
  auto action = [this](const char* name, const char* caption, const char* hint, auto run) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (*hint) a->setToolTip(hint);
    QObject::connect(a, &QAction::triggered, this, GuardedSlot(this, run));
    actions_.push_back(a);
    return a;
  };
  QAction* http = action("actAddHTTP", "Add &HTTP Server", "", [this] { AddServer(TServerWizardRun::AddHTTP); });
  QAction* llp = action("actAddIdHL7", "Add &LLP Server", "Add a server that uses the HL7 lower level protocol",
                        [this] { AddServer(TServerWizardRun::AddLLP); });
  QAction* soap = action("actAddSOAP", "&SOAP Server", "SOAP connection", [this] { AddServer(TServerWizardRun::AddSOAP); });
  QAction* nexus =
      action("actAddNexus", "&Nexus Server", "Create a Nexus Connection", [this] { AddServer(TServerWizardRun::AddNexus); });
  QAction* as2 = action("AS2Server", "AS2 Server", "", [this] { AddServer(TServerWizardRun::AddAS2); });
  QAction* editA = action("actEdit", "Edit", "", [this] { EditServer(); });
  QAction* deleteA = action("actDelete", "&Delete", "", [this] { DeleteServer(); });
  QAction* scan = action("actScanForServers", "&Scan for Servers", "", [this] { ScanForServers(); });

  auto* buttons = new QHBoxLayout;
  add_ = new QToolButton(this);
  add_->setObjectName("btnAdd");
  add_->setText("&Add");
  add_->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(add_);
  menu->addAction(scan);
  menu->addSeparator();
  for (QAction* a : {http, llp, soap, nexus, as2}) menu->addAction(a);
  add_->setMenu(menu);
  // The button itself adds an HTTP server.
  QObject::connect(add_, &QToolButton::clicked, http, &QAction::trigger);
  // Made in the order they stand, so that Tab follows them.
  delete_ = new QPushButton("&Delete", this);
  delete_->setObjectName("btnDelete");
  edit_ = new QPushButton("&Edit", this);
  edit_->setObjectName("btnEdit");
  QObject::connect(edit_, &QPushButton::clicked, editA, &QAction::trigger);
  QObject::connect(delete_, &QPushButton::clicked, deleteA, &QAction::trigger);
  buttons->addWidget(add_);
  buttons->addWidget(delete_);
  buttons->addWidget(edit_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  QObject::connect(servers_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { ShowSelected(); }));
  // loaded_ is still false here, so editing, deleting and scanning start out disabled until Load
  // has filled the list. The call must come after the actions and both buttons exist.
  UpdateActions();
}

TfraSharedServers::~TfraSharedServers() = default;

void TfraSharedServers::RegisterServerSetupPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TfraSharedServers", "Server Setup", 0, nullptr);
}

Ref<IFramework> TfraSharedServers::Framework() {
  Ref<IFramework> fw = GetEditedFramework();
  return fw ? fw : MessagingFramework();
}

QAction* TfraSharedServers::Action(const std::string& objectName) const {
  for (QAction* a : actions_)
    if (a->objectName().toStdString() == objectName) return a;
  return nullptr;
}

void TfraSharedServers::Load() {
  // Refill updates the actions too, but on the first load it does so while loaded_ is false, so
  // they are updated again once it is set.
  Refill({});
  loaded_ = true;
  UpdateActions();
}

void TfraSharedServers::UpdateActions() {
  const bool selected = loaded_ && servers_->currentRow() >= 0;
  for (const char* name : {"actAddHTTP", "actAddIdHL7", "actScanForServers"}) Action(name)->setEnabled(loaded_);
  Action("actEdit")->setEnabled(selected);
  Action("actDelete")->setEnabled(selected);
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

void TfraSharedServers::Refill(const std::string& select) {
  std::vector<std::string> names;
  ListServerNames(names, Framework());
  {
    // Without the blocker, clearing the list and setting the row could each run ShowSelected on a
    // half-built list. The block ends before the one explicit call below.
    QSignalBlocker block(servers_);
    servers_->clear();
    // The first entry is the default and -1 stands for an empty list. With the names A, B and C
    // and select B, the row starts at 0 and becomes 1; if no name matches it stays 0.
    int row = names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i) {
      servers_->addItem(ToQString(names[i]));
      if (!select.empty() && SameText(names[i], select)) row = static_cast<int>(i);
    }
    servers_->setCurrentRow(row);
  }
  ShowSelected();
}

void TfraSharedServers::ClearSummary() {
  // Deleting the widget also takes it out of host_ and its layout. The pointer must be cleared
  // with it, because ShowSelected takes a non-null summary_ as a frame to reuse.
  delete summary_;
  summary_ = nullptr;
  summaryClass_.clear();
  noInfo_->show();
}

void TfraSharedServers::ShowSelected() {
  UpdateActions();
  QListWidgetItem* item = servers_->currentItem();
  if (!item) {
    ClearSummary();
    selected_ = nullptr;
    shown_.reset();
    return;
  }
  selected_ = CreateServerByName(FromQString(item->text()), Framework());
  const std::string frameClass = selected_->GetSummaryFrameName();
  Assert(!frameClass.empty(), "The server names no summary frame");
  // A frame is kept as long as the frame class stays the same: from one SOAP entry to another only
  // its fields are filled again, while an entry with a different class gets a new frame.
  if (summary_ && summaryClass_ != frameClass) ClearSummary();
  shown_ = std::make_unique<TEntryWizardServer>(selected_);
  if (!summary_) {
    summary_ = CreateServerSetupSummary(frameClass);
    // A kind without a summary (the Nexus kind) shows that there is none.
    if (!summary_) return;
    summaryClass_ = frameClass;
    summary_->setParent(host_);
    host_->layout()->addWidget(summary_);
    summary_->show();
    noInfo_->hide();
  }
  if (auto* s = dynamic_cast<IServerSummary*>(summary_)) s->ShowServer(*shown_);
}

bool TfraSharedServers::RunWizard(TServerWizardRun run, TEntryWizardServer& server) {
  Ref<TWizardItemList> wizard = MakeRef<TWizardItemList>(Framework());
  lastPages_ = ServerWizardPages(run, server.Kind());
  for (const auto& [frameClass, key] : lastPages_) wizard->AddPage(frameClass, key);
  // The pages work on the caller's wrapper, so what they set through it is in the server object
  // when this returns. On false the callers drop that object without saving it.
  return wizard->Execute(ServerWizardCaption(run), &server);
}

void TfraSharedServers::AddServer(TServerWizardRun run) {
  Ref<IFramework> fw = Framework();
  Ref<TCommonServer> server;
  switch (run) {
    case TServerWizardRun::AddLLP: server = MakeRef<TIdHL7Server>("", fw); break;
    case TServerWizardRun::AddSOAP: server = MakeRef<TSOAPServer>("", fw); break;
    case TServerWizardRun::AddNexus: server = MakeRef<TNexusServer>("", fw); break;
    case TServerWizardRun::AddAS2:
      server = MakeRef<TAS2HTTPServer>("", fw);
      // Set before the wizard runs, so its pages find PKI as the starting value.
      server->SetEncryptionType(etPKI);
      break;
    default: server = MakeRef<THTTPServer>("", fw); break;
  }
  // Wraps the same object that server refers to, so what the wizard sets is what Save writes. The
  // server was made without a name, which is why made_ takes the name only after the wizard.
  TEntryWizardServer entry{Ref<IHL7Connect>(server.get())};
  if (!RunWizard(run, entry)) return;
  server->Save();
  made_.push_back(server->GetServerName());
  Refill(server->GetServerName());
}

void TfraSharedServers::Save() {
  // The entries were written as each wizard finished. Dropping the records makes them stay, since
  // a later Cancel finds nothing to take back.
  made_.clear();
  edited_.clear();
  TConfigPage::Save();
}

void TfraSharedServers::Cancel() {
  if (made_.empty() && edited_.empty()) return;
  {
    Ref<IFramework> fw = Framework();
    Ref<ISync> sync = fw->GetSync();
    Ref<IebSharedStorage> shared = fw->GetSharedStorage();
    // One write lock covers the erasing, the restoring and UpdateFile, so others that take this
    // lock do not see entries half restored. It ends with the block, before Refill reads the names
    // again.
    TebWriteLock<ISync> lock(*sync);
    for (const std::string& name : made_) shared->EraseSection(TCommonServer::SectionName(name));
    // An edited entry gets back what it held.
    for (const auto& [section, lines] : edited_) {
      // Erased first, so that keys which the edit added do not remain beside the restored ones.
      shared->EraseSection(section);
      for (const std::string& line : lines) {
        // Splits at the first equals sign only: Path=a=b gives the key Path and the value a=b. A
        // line without one becomes a key with an empty value.
        const size_t eq = line.find('=');
        shared->WriteString(section, line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
      }
    }
    shared->UpdateFile();
  }
  made_.clear();
  edited_.clear();
  Refill({});
}

void TfraSharedServers::EditServer() {
  QListWidgetItem* item = servers_->currentItem();
  if (!item) return;
  Ref<IHL7Connect> connection = CreateServerByName(FromQString(item->text()), Framework());
  TEntryWizardServer entry(connection);
  if (!RunWizard(TServerWizardRun::Edit, entry)) return;
  // What the entry held before the page changed it first, for Cancel.
  const std::string section = TCommonServer::SectionName(connection->GetServerName());
  // Only the first edit of a section is recorded. After a second edit Cancel still goes back to
  // what stood before the first, not to the state between them.
  if (edited_.find(section) == edited_.end()) {
    Ref<IFramework> fw = Framework();
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    // Has to be read before Save below overwrites the section. Indexing the map makes the record
    // that the test above looks for.
    fw->GetSharedStorage()->ReadSectionValues(section, edited_[section]);
  }
  entry.Server().Save();
  Refill(connection->GetServerName());
}

void TfraSharedServers::DeleteServer() {
  QListWidgetItem* item = servers_->currentItem();
  if (!item) return;
  const std::string name = FromQString(item->text());
  {
    Ref<IFramework> fw = Framework();
    Ref<ISync> sync = fw->GetSync();
    Ref<IebSharedStorage> shared = fw->GetSharedStorage();
    // Erasing and UpdateFile share one write lock, released before Refill reads the names and
    // selects the first entry left.
    TebWriteLock<ISync> lock(*sync);
    shared->EraseSection(TCommonServer::SectionName(name));
    shared->UpdateFile();
  }
  Refill({});
}

void TfraSharedServers::ScanForServers() {
  TdmDiscoveryClient scan(Framework());
  std::vector<std::string> servers;
  scan.Discover({});
  scan.CollectServers(servers);
}

}  // namespace qv
