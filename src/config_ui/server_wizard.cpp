/*
 * Provides the wizard's page widgets, the order they run in for each kind of set-up, and the
 * replaceable services they call. Each page copies values from the shared server object into its
 * controls in Enter, and checks and writes them back in Leave; a failed check shows a message and
 * throws EAbort. Some pages also write to the server while the user is still on them. Pages steer
 * the wizard through the controller's buttons and its NextPageKey, so both controller and server
 * have to be set before Enter.
 */
#include "config_ui/server_wizard.h"

#include "config_ui/page_action.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/server_host.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/encryption_manager.h"
#include "util/encoders.h"

namespace qv {
namespace {

constexpr int kDesignedPort = 2000;


// Registers a factory that makes a new page on each call. It returns true so that the calls can be
// chained in the initialiser of a constant.
template <class T>
bool Register(const char* name) {
  RegisterWizardFrameClass(name, [] { return new T; });
  return true;
}
// Runs during static initialisation, before the wizard can ask for a page by name. Register
// returns true each time, so the && chain never stops early. The names have to match the frame
// class names in ServerWizardPages.
const bool kPages = Register<TFWizardServerName>("TFWizardServerName") &&
                    Register<TFWizardServerAddress>("TFWizardServerAddress") &&
                    Register<TfraWizardPort>("TfraWizardPort") && Register<TfraWizardEncryption>("TfraWizardEncryption") &&
                    Register<TFWizardAS2Config>("TFWizardAS2Config") &&
                    Register<TfraWizardServerActive>("TfraWizardServerActive") && Register<TFFinalPage>("TFFinalPage");

}  // namespace

TServerWizardServices& ServerWizardServices() {
  // Built on the first call and then shared. The caller gets a reference, so assigning to a member
  // replaces that service for later calls. listServerNames and serverAlive start empty, which is
  // why the pages test them before calling.
  static TServerWizardServices services = [] {
    TServerWizardServices s;
    s.resolveHost = [](const std::string& host) { return ResolveHost(host); };
    s.inputBox = [](const std::string& caption, const std::string& prompt, std::string& text) {
      bool ok = false;
      const QString t = QInputDialog::getText(nullptr, ToQString(caption), ToQString(prompt), QLineEdit::Normal,
                                              ToQString(text), &ok);
      // On Cancel the caller's text stays as it was.
      if (ok) text = FromQString(t);
      return ok;
    };
    return s;
  }();
  return services;
}

std::string ServerWizardCaption(TServerWizardRun run) {
  switch (run) {
    case TServerWizardRun::AddHTTP: return "Add HTTP Server";
    case TServerWizardRun::AddSOAP: return "Add SOAP Server";
    case TServerWizardRun::AddNexus: return "Add Nexus Server";
    case TServerWizardRun::AddLLP: return "Add LLP Server";
    case TServerWizardRun::AddAS2: return "Add AS2 Server";
    case TServerWizardRun::Edit: return "Edit Server";
  }
  return {};
}

// The kind matters only for Edit, since the Add runs return a fixed list. Edit has no name page,
// so the server keeps its name. Editing an LLP server gives address, port, PGP, active, final;
// editing an AS2 server gives address, port, PGP, sign, upload, AS2, active, final.
std::vector<std::pair<std::string, std::string>> ServerWizardPages(TServerWizardRun run, TWizardServerKind kind) {
  const std::pair<std::string, std::string> name{"TFWizardServerName", "First"},
      address{"TFWizardServerAddress", "IPAddress"}, port{"TfraWizardPort", "Port"},
      encryption{"TfraWizardEncryption", "Encryption"}, pgp{"TfraWizardPGPSetup", "PGP_SETUP"},
      sign{"TfraWizardSignServerKey", "Sign Server Key"}, upload{"TfraWizardKeyUpload", "Upload Public PGP Key"},
      as2{"TFWizardAS2Config", "AS2 Configuration"}, active{"TfraWizardServerActive", "Activate server"},
      final{"TFFinalPage", "FINAL"};
  switch (run) {
    case TServerWizardRun::AddHTTP:
    case TServerWizardRun::AddSOAP:
    case TServerWizardRun::AddNexus: return {name, address, port, encryption, pgp, sign, upload, active, final};
    case TServerWizardRun::AddLLP: return {name, address, port, pgp, active, final};
    case TServerWizardRun::AddAS2: return {name, address, port, pgp, sign, upload, as2, active, final};
    case TServerWizardRun::Edit: break;
  }
  std::vector<std::pair<std::string, std::string>> pages{address, port};
  const bool as2Kind = kind == TWizardServerKind::AS2;
  // True for every kind but LLP; these get the signing and upload pages. AS2 is keyed too but has
  // no encryption choice, so that page is left out for it below.
  const bool keyed = kind == TWizardServerKind::HTTP || as2Kind || kind == TWizardServerKind::SOAP ||
                     kind == TWizardServerKind::Nexus;
  if (keyed && !as2Kind) pages.push_back(encryption);
  pages.push_back(pgp);
  if (keyed) {
    pages.push_back(sign);
    pages.push_back(upload);
  }
  if (as2Kind) pages.push_back(as2);
  pages.push_back(active);
  pages.push_back(final);
  return pages;
}

// Shared.

void TServerWizardPage::SetServer(TObject* server) {
  // The cast gives null both for a null pointer and for an object of another class, and server_ is
  // already overwritten when the check fails.
  server_ = dynamic_cast<TWizardServer*>(server);
  Assert(server_ != nullptr, "The page needs a server configuration");
}

// Never returns, so callers can place their writes to the server after the checks without an else
// branch.
void TServerWizardPage::Refuse(const std::string& text) {
  message(this, TMessageKind::Information, text);
  throw EAbort();
}

// The controller must be set, but either of its buttons may be absent.
void TServerWizardPage::EnableButtons(bool next, bool previous) {
  if (controller_->NextButton) controller_->NextButton->setEnabled(next);
  if (controller_->PreviousButton) controller_->PreviousButton->setEnabled(previous);
}

// Name.

TFWizardServerName::TFWizardServerName() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  name_ = new QLineEdit(this);
  form->addRow(new QLabel("Any unique name you will recognise will do.", this));
  form->addRow("Server Name:", name_);
  // The names are read once, when the page is built; servers added later are not seen by this
  // page.
  if (auto list = ServerWizardServices().listServerNames) known_ = list();
  // textEdited fires for typing but not for setText, so putting the upper-case text back does not
  // call this slot again, and neither does Enter.
  QObject::connect(name_, &QLineEdit::textEdited, this, GuardedSlot(this, [this](const QString& t) {
    name_->setText(t.toUpper());
    name_->setCursorPosition(name_->text().size());
    if (controller_) EnableButtons(!name_->text().isEmpty(), false);
  }));
}

void TFWizardServerName::Enter() {
  name_->setText(ToQString(server_->GetServerName()));
  EnableButtons(!name_->text().isEmpty(), false);
}

void TFWizardServerName::Leave() {
  const std::string name = AsciiUpper(FromQString(name_->text()));
  // The comparison ignores case, so with "LAB1" known, "lab1" is refused too. An empty name is
  // held back earlier, by the disabled Next button.
  for (const auto& k : known_)
    if (SameText(k, name)) Refuse("Server already exists - choose another name");
  server_->SetServerName(FromQString(name_->text()));
}

void TFWizardServerName::FocusFirstControl() { name_->setFocus(); }

// Address.

TFWizardServerAddress::TFWizardServerAddress() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  address_ = new QLineEdit(this);
  path_ = new QLineEdit(this);
  auto* lookup = new QPushButton("Lookup", this);
  form->addRow("Server Address:", address_);
  form->addRow("Path:", path_);
  form->addRow(lookup);
  // A failed lookup ends in Refuse, which has already shown its message. The abort has no page
  // change to stop here, so it is swallowed.
  QObject::connect(lookup, &QPushButton::clicked, this, GuardedSlot(this, [this] {
    try {
      Lookup();
    } catch (const EAbort&) {
    }
  }));
}

void TFWizardServerAddress::Enter() {
  address_->setText(ToQString(server_->GetHostName()));
  path_->setText(ToQString(server_->GetPath()));
  EnableButtons(true, true);
}

// Both fields are checked before either is stored, so a refused page leaves the server's address
// and path unchanged.
void TFWizardServerAddress::Leave() {
  if (address_->text().isEmpty()) Refuse("You must supply a server address");
  // A user, a port or a path in it would send elsewhere than it reads.
  if (!IsPlainHostName(FromQString(address_->text())))
    Refuse("The server address may hold no @, /, :, white space or other part of an address (the port has a page of "
           "its own)");
  const std::string path = FromQString(path_->text());
  // "/hl7/in" and a blank path pass; "hl7", "/hl7/" and a lone "/" are refused, the last because
  // its only character is also its final one.
  if (!path.empty() && (path.front() != '/' || path.back() == '/'))
    Refuse("Path must be blank or start with \"/\" and not end with \"/\"");
  server_->SetHostName(FromQString(address_->text()));
  server_->SetPath(path);
}

void TFWizardServerAddress::FocusFirstControl() { address_->setFocus(); }

void TFWizardServerAddress::Lookup() {
  auto& s = ServerWizardServices();
  std::string host;
  // Cancel, or having no input box, leaves the address as it is.
  if (!s.inputBox || !s.inputBox("Enter Host name", "URL:", host)) return;
  try {
    // Thrown inside the try so that a missing resolver is reported with the same message as a
    // failed lookup. Refuse throws from the handler, so its EAbort is not caught here again.
    if (!s.resolveHost) throw std::runtime_error("No name service");
    address_->setText(ToQString(s.resolveHost(host)));
  } catch (const std::exception& e) {
    Refuse(std::string("Could not get IPAddress from this name\r\nError Message(") + e.what() + ")");
  }
}

// Port.

TfraWizardPort::TfraWizardPort() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  port_ = new QSpinBox(this);
  port_->setRange(1, 64000);
  port_->setValue(kDesignedPort);
  auto* test = new QPushButton("Test connection", this);
  form->addRow("Port:", port_);
  form->addRow(test);
  QObject::connect(port_, &QSpinBox::valueChanged, this, GuardedSlot(this, [this](int v) {
    // The box can change before SetServer has been called, so the server is tested first.
    if (server_) server_->SetPort(v);
  }));
  QObject::connect(test, &QPushButton::clicked, this, GuardedSlot(this, [this] { TestConnection(); }));
}

void TfraWizardPort::Enter() {
  const std::string path = server_->GetPath();
  // Order matters: this rule comes before the general default, or a new server's port 0 would
  // already be 2000 and never become 80. With port 0, path "/hl7" gives 80, while a blank path or
  // "/Nexus/x" gives 2000. A port of 25 becomes 80 with path "/hl7" but stays 25 with a blank
  // path.
  if (server_->GetPort() < 80 && !path.empty() && AsciiLower(path).find("/nexus/") == std::string::npos)
    server_->SetPort(80);
  // A new server has no port yet: it starts at the designed one, not at
  // the lowest the box can show.
  if (server_->GetPort() <= 0) server_->SetPort(kDesignedPort);
  {
    // Showing the port is no change of it (the box cannot show 0).
    QSignalBlocker block(port_);
    port_->setValue(server_->GetPort());
  }
  EnableButtons(true, true);
}

void TfraWizardPort::Leave() {
  server_->SetPort(port_->value());
}

void TfraWizardPort::FocusFirstControl() { port_->setFocus(); }

void TfraWizardPort::TestConnection() {
  // The probe gets the whole server object, so the port on show is stored first. It stays stored
  // whatever the result.
  server_->SetPort(port_->value());
  auto alive = ServerWizardServices().serverAlive;
  bool ok = false;
  try {
    // Having no probe installed counts as no answer, and so does a probe that throws.
    ok = alive && alive(*server_);
  } catch (const std::exception&) {
    ok = false;
  }
  if (ok)
    message(this, TMessageKind::Information, "Server Responded");
  else
    message(this, TMessageKind::Error, "Server did not respond - do you have an Internet Connection available?");
}

// Encryption.

TfraWizardEncryption::TfraWizardEncryption() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  list_ = new QComboBox(this);
  form->addRow("Encryption:", list_);
  // activated fires only for a choice by the user, so filling the list in Enter does not run the
  // rule. The message for an unsupported type has been shown when EAbort arrives, and the user
  // stays on the page.
  QObject::connect(list_, &QComboBox::activated, this, GuardedSlot(this, [this] {
    try {
      NextPageRule();
    } catch (const EAbort&) {
    }
  }));
}

TEncryptionType TfraWizardEncryption::SelectedType() const {
  // No selection counts as no encryption.
  if (list_->currentIndex() < 0) return etNone;
  return static_cast<TEncryptionType>(list_->currentData().toInt());
}

void TfraWizardEncryption::Enter() {
  // Enter runs on every visit, so the old entries go first or they would be listed twice.
  list_->clear();
  std::vector<std::pair<std::string, TEncryptionType>> engines;
  GetEncryptionManager()->ListEngines(engines);
  for (const auto& [name, type] : engines) list_->addItem(ToQString(name), static_cast<int>(type));
  // findData gives -1 when no listed engine has the server's type; the box then shows no selection
  // and SelectedType reads it as etNone.
  list_->setCurrentIndex(list_->findData(static_cast<int>(server_->GetEncryptionType())));
  EnableButtons(true, true);
}

void TfraWizardEncryption::NextPageRule() {
  switch (SelectedType()) {
    case etPGP:
    case etPKI:
    case etGNUPG: controller_->NextPageKey = "PGP_SETUP"; break;
    case etNone:
      // Both keys are dropped at once, also when the choice is made in the list and the page has
      // not been left. Switching back to PGP does not bring them back.
      server_->SetKey("");
      server_->SetSigningKey("");
      controller_->NextPageKey = "ACTIVATE SERVER";
      break;
    default: Refuse("While it would be nice, this is not implemented!");
  }
}

void TfraWizardEncryption::Leave() {
  server_->SetEncryptionType(SelectedType());
  // Run again here because a user who accepts the type already shown never triggers the list's
  // signal, and the next page would not be set.
  NextPageRule();
}

void TfraWizardEncryption::FocusFirstControl() { list_->setFocus(); }

// AS2.

TFWizardAS2Config::TFWizardAS2Config() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  form->addRow(new QLabel("Please complete the AS2 Server details", this));
  from_ = new QLineEdit(this);
  to_ = new QLineEdit(this);
  form->addRow("AS2-From name:", from_);
  form->addRow("AS2-To name:", to_);
  // textChanged also fires for setText, so these run while Enter fills the edits; the
  // EnableButtons call at the end of Enter then settles the buttons from both texts.
  QObject::connect(from_, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { NextRule(); }));
  QObject::connect(to_, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { NextRule(); }));
}

void TFWizardAS2Config::SetServer(TObject* server) {
  server_ = dynamic_cast<TWizardServer*>(server);
  // Stricter than the base class, as the page reads and writes the AS2 names. The null test comes
  // first, so Kind is not called on a failed cast.
  Assert(server_ != nullptr && server_->Kind() == TWizardServerKind::AS2, "The page needs an AS2 server");
}

void TFWizardAS2Config::NextRule() {
  if (controller_ && controller_->NextButton)
    controller_->NextButton->setEnabled(!from_->text().isEmpty() && !to_->text().isEmpty());
}

void TFWizardAS2Config::Enter() {
  // Defaults apply only when both names are blank; one filled name leaves both alone. Signing key
  // "US" and key "THEM" give From "US" and To "THEM". They are written to the server at once, so
  // they remain even if the user goes back without leaving by Next.
  if (server_->GetAS2FromName().empty() && server_->GetAS2ToName().empty()) {
    server_->SetAS2FromName(server_->GetSigningKey());
    server_->SetAS2ToName(server_->GetKey());
  }
  from_->setText(ToQString(server_->GetAS2FromName()));
  to_->setText(ToQString(server_->GetAS2ToName()));
  EnableButtons(!from_->text().isEmpty() && !to_->text().isEmpty(), true);
}

void TFWizardAS2Config::Leave() {
  server_->SetAS2FromName(FromQString(from_->text()));
  server_->SetAS2ToName(FromQString(to_->text()));
}

void TFWizardAS2Config::FocusFirstControl() { from_->setFocus(); }

// Activation and the final page.

TfraWizardServerActive::TfraWizardServerActive() {
  resize(380, 200);
  auto* layout = new QVBoxLayout(this);
  active_ = new QCheckBox("Server is Active", this);
  active_->setChecked(true);
  layout->addWidget(active_);
}

void TfraWizardServerActive::Enter() { EnableButtons(true, true); }
void TfraWizardServerActive::Leave() { server_->SetActive(active_->isChecked()); }

TFFinalPage::TFFinalPage() {
  resize(380, 200);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("You have completed the wizard. Press OK to save your work.", this));
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  layout->addWidget(ok_);
  QObject::connect(ok_, &QPushButton::clicked, this, GuardedSlot(this, [this] {
    // Accepts the nearest enclosing dialog and stops there, so a dialog further out stays open.
    // Without an enclosing dialog the button does nothing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* d = qobject_cast<QDialog*>(w)) {
        d->accept();
        return;
      }
  }));
}

// Nothing follows this page, so Next is off and the OK button ends the run; Previous stays on for
// corrections.
void TFFinalPage::Enter() { EnableButtons(false, true); }
void TFFinalPage::FocusFirstControl() { ok_->setFocus(); }

}  // namespace qv
