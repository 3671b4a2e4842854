/*
 * Builds the two modal dialogs that supply an image server's address and registers them with the
 * discoverer from a static initializer. The chooser is filled by SetRows and then run by Choose,
 * in that order, and answers with a row index. The address dialog is run with exec, after which
 * IPText and PortText are read. In both, the caller's variables are written only after the dialog
 * was accepted.
 */
#include "clinical/ui/image_server_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {

TfrmServerDiscoveryChooser::TfrmServerDiscoveryChooser(QWidget* parent) : QDialog(parent) {
  setObjectName("frmServerDiscoveryChooser");
  setWindowTitle("Server Chooser");
  // No close button: the choice is made with OK.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  lvwServers = new QTreeWidget(this);
  lvwServers->setObjectName("lvwServers");
  lvwServers->setHeaderLabels({"Server Name", "IP", "Port"});
  lvwServers->setRootIsDecorated(false);
  lvwServers->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwServers->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(lvwServers);
  auto* bottom = new QHBoxLayout;
  chkRemember = new QCheckBox("Remember this setting?", this);
  chkRemember->setObjectName("chkRemember");
  chkRemember->setChecked(true);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  bottom->addWidget(chkRemember);
  bottom->addStretch();
  bottom->addWidget(btnOK);
  layout->addLayout(bottom);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  // The first press of a double click has already made the row current, so Choose finds the row
  // that was double-clicked.
  connect(lvwServers, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  resize(420, 240);
}

void TfrmServerDiscoveryChooser::SetRows(const std::vector<TServerChoiceRow>& Rows) {
  lvwServers->clear();
  lvwServers->setColumnWidth(2, 50);
  lvwServers->setColumnWidth(1, 100);
  // The name column takes what the list's present width leaves after 160 for the other two columns
  // and a margin, but at least 50: a width of 400 gives 240, a width of 100 gives 50.
  lvwServers->setColumnWidth(0, std::max(50, lvwServers->width() - 160));
  // Items are appended in the order of Rows and the list is not sorted, which lets Choose return
  // an item's position as an index into Rows.
  for (const TServerChoiceRow& row : Rows)
    new QTreeWidgetItem(lvwServers, {ToQString(row.Caption), ToQString(row.IP), ToQString(row.Port)});
  // With a row current from the start, OK works at once. An empty list has no current item, and
  // Choose then returns -1.
  if (lvwServers->topLevelItemCount() > 0) lvwServers->setCurrentItem(lvwServers->topLevelItem(0));
}

int32_t TfrmServerDiscoveryChooser::Choose(bool& Remember) {
  // Escape still rejects a dialog that has no close button. Remember keeps the caller's value on
  // this way out.
  if (exec() != QDialog::Accepted) return -1;
  QTreeWidgetItem* current = lvwServers->currentItem();
  if (!current) return -1;
  Remember = chkRemember->isChecked();
  return lvwServers->indexOfTopLevelItem(current);
}

TfrmHostIP::TfrmHostIP(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHostIP");
  setWindowTitle("Image Server IP");
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(
      "This application cannot discover your image server. Please enter the image servers IP and port.", this);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* fields = new QHBoxLayout;
  edIP = new QLineEdit(this);
  edIP->setObjectName("edIP");
  edIP->setInputMask("099.099.099.099;_");
  edPort = new QLineEdit(this);
  edPort->setObjectName("edPort");
  edPort->setInputMask("0999999;_");
  fields->addWidget(edIP);
  fields->addWidget(edPort);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  edIP->installEventFilter(this);
  edPort->installEventFilter(this);
  connect(edIP, &QLineEdit::textChanged, this, &TfrmHostIP::UpdateOK);
  connect(edPort, &QLineEdit::textChanged, this, &TfrmHostIP::UpdateOK);
  // The signals were connected after the masks were set, so the button's first state has to be
  // computed here.
  UpdateOK();
  edIP->setFocus();
}

bool TfrmHostIP::eventFilter(QObject* watched, QEvent* event) {
  // The masks fill the fields with blanks: a click into an empty one put the
  // caret where it landed, so "10.1.2.3" became "...101" and a port typed
  // after the last blank went nowhere.
  if (event->type() == QEvent::MouseButtonRelease)
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && (edit == edIP || edit == edPort)) {
      // text() leaves out the mask's blanks but keeps its dots, so an untouched address reads
      // "..." and counts as empty once they are removed. With "10.1.." the digits remain and the
      // caret stays where the click put it.
      QString typed = edit->text();
      typed.remove('.');
      if (typed.trimmed().isEmpty()) edit->setCursorPosition(0);
    }
  return QDialog::eventFilter(watched, event);
}

// The mask's fill characters count as nothing typed.
std::string TfrmHostIP::IPText() const { return FromQString(edIP->text()); }
std::string TfrmHostIP::PortText() const { return FromQString(edPort->text()); }

void TfrmHostIP::UpdateOK() {
  btnOK->setEnabled(!Trim(FromQString(edIP->text())).empty() && !Trim(FromQString(edPort->text())).empty());
}

namespace {

// The variable exists for its initializer, which runs the registration. Each dialog is created
// inside its callback, so no widget is made before a search asks for one.
const bool installed = [] {
  SetImageServerDialogs({[](const std::vector<TServerChoiceRow>& rows, bool& remember) {
                           TfrmServerDiscoveryChooser chooser;
                           chooser.SetRows(rows);
                           return chooser.Choose(remember);
                         },
                         [](std::string& ip, std::string& port) {
                           TfrmHostIP dialog;
                           if (dialog.exec() != QDialog::Accepted) return false;
                           ip = dialog.IPText();
                           port = dialog.PortText();
                           return true;
                         }});
  return true;
}();

}  // namespace

}  // namespace qv
