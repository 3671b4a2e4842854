/*
 * Shows two lists of PGP key names over a row of buttons, and turns each button into a call on the
 * page's engine or its key ring. Loading the page runs Fill, and the actions that change the rings
 * run it again, so the lists are rebuilt from the engine rather than patched. The questions to the
 * user go through std::function members that the constructor points at real dialogs. An exception
 * from an action started by its button ends as an error message, while a direct caller of the same
 * method receives it.
 */
#include "pgp/ui/pgp_edit_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "config_ui/config_editor.h"
#include "config_ui/page_action.h"
#include "pgp/ui/pgp_dialogs.h"
#include "platform/ui/qt_text.h"
#include "util/safe_file_writer.h"

namespace qv {
namespace {

// Exists for its side effects: the initialiser registers the page's factory and the key setup
// callback during static initialisation. The text "TPGP_Edit" is the link between the two, and
// RegisterConfigPage uses it as well, so the three must change together.
const bool kFrameClass = [] {
  RegisterConfigFrameClass("TPGP_Edit", [] { return new TPGP_Edit; });
  SetPGPKeySetup([] { EditConfigItem("TPGP_Edit", "PGP Setup", nullptr, GetFramework()); });
  return true;
}();

// The outputs are written only after the dialog was accepted, so Cancel leaves the caller's values
// as they were. The widgets are children of the dialog on the stack and go with it.
bool AskNewKey(QWidget* parent, std::string& userId, int& bits, std::string& passPhrase) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Generate Key");
  auto* form = new QFormLayout(&dialog);
  auto* user = new QLineEdit(&dialog);
  auto* size = new QComboBox(&dialog);
  size->addItems({"1024", "2048"});
  auto* phrase = new QLineEdit(&dialog);
  auto* again = new QLineEdit(&dialog);
  phrase->setEchoMode(QLineEdit::Password);
  again->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow("User ID", user);
  form->addRow("Key size (bits)", size);
  form->addRow("Pass phrase", phrase);
  form->addRow("Pass phrase again", again);
  form->addRow(buttons);
  // Ok leads to this check instead of straight to accept, so differing phrases keep the dialog
  // open with what was typed. Two empty phrases are equal and pass.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (phrase->text() != again->text())
      QMessageBox::warning(&dialog, "PGP", "The pass phrases differ");
    else
      dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The user ID loses outer spaces; the phrase below keeps them, because they are part of it.
  userId = FromQString(user->text().trimmed());
  bits = size->currentText().toInt();
  passPhrase = FromQString(phrase->text());
  phrase->clear();
  again->clear();
  return true;
}

}  // namespace

void TPGP_Edit::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TPGP_Edit", "PGP Configuration", 0, nullptr);
}

TPGP_Edit::TPGP_Edit(QWidget* parent) : TConfigPage(parent), engine_(MakeRef<TPGPEncryptionEngine>()) {
  setObjectName("PGP_Edit");
  auto* grid = new QGridLayout(this);
  public_ = new QListWidget(this);
  public_->setObjectName("lbPublicKeys");
  secret_ = new QListWidget(this);
  secret_->setObjectName("lbSecretKeys");
  grid->addWidget(new QLabel("Public Keys", this), 0, 0);
  grid->addWidget(public_, 1, 0);
  grid->addWidget(new QLabel("Your Secret Keys", this), 0, 1);
  grid->addWidget(secret_, 1, 1);
  auto* buttons = new QHBoxLayout;
  grid->addLayout(buttons, 2, 0, 1, 2);
  // Used only while the constructor runs, so it may capture by reference; the slot inside outlives
  // it and therefore copies the action pointer.
  auto add = [&](const char* caption, void (TPGP_Edit::*action)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(caption);
    buttons->addWidget(b);
    // Qt does not support exceptions that leave a slot, so they are caught here and shown.
    QObject::connect(b, &QPushButton::clicked, this, GuardedSlot(this, [this, action] {
                       try {
                         (this->*action)();
                       } catch (const std::exception& e) {
                         message(this, TMessageKind::Error, e.what());
                       }
                     }));
  };
  add("Generate", &TPGP_Edit::Generate);
  add("Import", &TPGP_Edit::Import);
  add("Export", &TPGP_Edit::Export);
  add("Delete", &TPGP_Edit::Delete);
  add("Default", &TPGP_Edit::MakeDefault);
  add("Properties", &TPGP_Edit::Properties);
  // The default questions open modal dialogs over the page. Each action reads its member when it
  // runs, so a replacement assigned after construction takes effect at the next call.
  chooseOpenFile = [this] {
    return FromQString(QFileDialog::getOpenFileName(this, "Import Keys", {}, "PGP keys (*.asc *.pgp);;All files (*)"));
  };
  chooseSaveFile = [this](const std::string& key) {
    // A key named "Lab" is offered as "Lab.ASC".
    return FromQString(QFileDialog::getSaveFileName(this, "Export Key", ToQString(key) + ".ASC", "*.ASC"));
  };
  askNewKey = [this](std::string& userId, int& bits, std::string& phrase) {
    return AskNewKey(this, userId, bits, phrase);
  };
  confirm = [this](const std::string& text) {
    return QMessageBox::question(this, "PGP", ToQString(text)) == QMessageBox::Yes;
  };
  showProperties = [this](const std::vector<std::string>& p) { TfrmKeyProperties(p, "", this).exec(); };
}

// Clearing the lists also drops their current items, so a key chosen before a refresh does not
// stay chosen.
void TPGP_Edit::Fill() {
  public_->clear();
  secret_->clear();
  std::vector<std::string> keys;
  engine_->ListKeys("0", keys);
  for (const std::string& k : keys) public_->addItem(ToQString(k));
  // One vector serves both lists; without this an engine that appends would put the public names
  // among the secret ones.
  keys.clear();
  engine_->ListKeys("1", keys);
  for (const std::string& k : keys) secret_->addItem(ToQString(k));
}

// The list with the focus decides. When neither has it, for instance because a clicked button took
// it, the public list's current item goes before the secret list's. An empty string means that
// nothing is chosen.
std::string TPGP_Edit::Selected() const {
  for (QListWidget* list : {secret_, public_})
    if (list->hasFocus() && list->currentItem()) return FromQString(list->currentItem()->text());
  if (public_->currentItem()) return FromQString(public_->currentItem()->text());
  if (secret_->currentItem()) return FromQString(secret_->currentItem()->text());
  return std::string();
}

void TPGP_Edit::Generate() {
  std::string userId, phrase;
  int bits = 1024;
  if (!askNewKey || !askNewKey(userId, bits, phrase)) return;
  engine_->KeyRing().Generate(userId, bits, phrase);
  std::fill(phrase.begin(), phrase.end(), '\0');
  Fill();
}

void TPGP_Edit::Import() {
  const std::string file = chooseOpenFile ? chooseOpenFile() : std::string();
  if (file.empty()) return;
  // Binary mode hands the engine the file's bytes without any change of line ends.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  engine_->ImportKeys(text.str());
  Fill();
}

void TPGP_Edit::Export() {
  const std::string key = Selected();
  if (key.empty()) return;
  std::string armour;
  engine_->ExportPublicKey(key, armour);
  const std::string file = chooseSaveFile ? chooseSaveFile(key) : std::string();
  if (file.empty() || armour.empty()) return;
  WriteFileSafely(file, armour);
}

void TPGP_Edit::Delete() {
  const std::string key = Selected();
  // An unset confirm counts as a yes, whereas an unset file or new key question counts as Cancel.
  if (key.empty() || (confirm && !confirm("Delete the key " + key + "?"))) return;
  engine_->KeyRing().Delete(key);
  Fill();
}

void TPGP_Edit::MakeDefault() {
  // Looks at the secret list alone, whatever has the focus, since the default is one of the user's
  // own keys.
  if (!secret_->currentItem()) return;
  engine_->KeyRing().MakeDefault(FromQString(secret_->currentItem()->text()));
  Fill();
}

void TPGP_Edit::Properties() {
  const std::string key = Selected();
  if (key.empty()) return;
  std::vector<std::string> p;
  engine_->KeyProperties(key, p);
  // An engine that answers no properties for the key opens no dialog.
  if (showProperties && !p.empty()) showProperties(p);
}

}  // namespace qv
