/*
 * Asks for a PGP pass phrase and shows a key's properties, each in a modal Qt dialog. The static
 * initialiser of kInstalled registers both with the hooks the rest of the program calls. A
 * pass-phrase request from another thread is carried over to the GUI thread, while the properties
 * hook opens its dialog on the calling thread and so must be called on the GUI thread.
 */
#include "pgp/ui/pgp_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "config/identity_config.h"
#include "config_ui/key_pages.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

const char* const kHelp =
    "Compare the fingerprint with the one the server's administrator gives you before you trust this key.";

// Exists for its initialiser, which may run before there is a QApplication; it therefore only
// stores callbacks and creates no widgets.
const bool kInstalled = [] {
  SetPassPhraseRequest(AskPGPPassPhrase);
  WizardKeyServices().showKeyProperties = [](const TKeyProperties& properties, const std::string& reply) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : properties) lines.push_back(name + "=" + value);
    TfrmKeyProperties(lines, reply, QApplication::activeWindow()).exec();
  };
  return true;
}();

}  // namespace

TfrmPassPhrase::TfrmPassPhrase(const std::string& keyName, QWidget* parent) : QDialog(parent) {
  setObjectName("frmPassPhrase");
  setWindowTitle("Enter Passphrase");
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(ToQString(keyName), this);
  phrase_ = new QLineEdit(this);
  phrase_->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(label_);
  layout->addWidget(phrase_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  phrase_->setFocus();
}

std::string AskPGPPassPhrase(const std::string& keyName) {
  // Without an application there is nobody to ask, which callers see as a cancel.
  if (!qApp) return std::string();
  std::string answer;
  auto ask = [&] {
    TfrmPassPhrase dialog(keyName, QApplication::activeWindow());
    // Blanks at either end are dropped, so a phrase of blanks alone also looks like a cancel.
    if (dialog.exec() == QDialog::Accepted) answer = FromQString(dialog.PassPhrase()->text().trimmed());
    dialog.PassPhrase()->clear();
  };
  // A blocking queued call to one's own thread would deadlock, hence the direct call. From
  // elsewhere it must block, because ask writes to locals of this function; the GUI thread must
  // not be waiting for the caller meanwhile.
  if (QThread::currentThread() == qApp->thread())
    ask();
  else
    QMetaObject::invokeMethod(qApp, ask, Qt::BlockingQueuedConnection);
  return answer;
}

TfrmKeyProperties::TfrmKeyProperties(const std::vector<std::string>& properties, const std::string& text,
                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmKeyProperties");
  setWindowTitle("Your Public Key Properties");
  auto* layout = new QVBoxLayout(this);
  values_ = new QTableWidget(static_cast<int>(properties.size()), 2, this);
  values_->setHorizontalHeaderLabels({"Name", "Value"});
  values_->horizontalHeader()->setStretchLastSection(true);
  values_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t i = 0; i < properties.size(); ++i) {
    // Splits at the first '=': "a=b=c" gives a and b=c. A line without one is all name, with an
    // empty value.
    const size_t eq = properties[i].find('=');
    const std::string name = properties[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : properties[i].substr(eq + 1);
    // The table takes ownership of its items.
    values_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(ToQString(name)));
    values_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(ToQString(value)));
  }
  text_ = new QLabel(ToQString(text.empty() || text == "OK" ? kHelp : text), this);
  text_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(values_);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

}  // namespace qv
