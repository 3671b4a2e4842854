/*
 * Builds the modal forms for logging in, entering passwords and choosing a user, and wraps each in
 * a Run function that deals in plain strings and indexes. A static initializer puts those
 * functions into a TUserDialogs and passes it to SetUserDialogs, which is how the rest of the
 * framework gets them. A Run function reports false or -1 when there is no application object or
 * the form is not accepted, and its output arguments are then left untouched. Forms report
 * problems through their replaceable message member.
 */
#include "framework/ui/login_forms.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/ui/eb_buttons.h"
#include "platform/sys_exceptions.h"
#include "util/crash_reporter.h"

namespace qv {
namespace {

// The length is passed on, so a text containing a zero byte is not cut short.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Qt widgets cannot be created before the application object exists, so the functions that show
// something ask this first.
bool HaveGui() { return QApplication::instance() != nullptr; }

// Runs during static initialization, before main, so it may only store functions and must not
// create a widget.
const bool kInstalled = [] {
  TUserDialogs d;
  auto box = [](TMessageKind kind) {
    // The kind is captured by value because the returned function outlives this call. The active
    // window is looked up when a message is shown, not when the function is installed.
    return [kind](const std::string& text) { ShowFormMessage(QApplication::activeWindow(), kind, text); };
  };
  d.showInformation = box(TMessageKind::Information);
  d.showWarning = box(TMessageKind::Warning);
  d.showError = box(TMessageKind::Error);
  d.login = RunLoginDialog;
  d.changePassword = RunChangePasswordDialog;
  d.selectUser = RunSelectUserDialog;
  d.choosePassword = RunChoosePasswordDialog;
  SetUserDialogs(d);
  // What the crash reporter and the exception factory show.
  SetInformationDialog(box(TMessageKind::Information));
  return true;
}();

}  // namespace

void ShowFormMessage(QWidget* parent, TMessageKind kind, const std::string& text) {
  // Without an application object the text is dropped silently.
  if (!HaveGui()) return;
  switch (kind) {
    case TMessageKind::Information: QMessageBox::information(parent, "Information", Q(text)); break;
    case TMessageKind::Warning: QMessageBox::warning(parent, "Warning", Q(text)); break;
    case TMessageKind::Error: QMessageBox::critical(parent, "Error", Q(text)); break;
  }
}

// The tries count CheckLogin calls, not openings of the form. The check runs while the form is
// open, so a wrong password can be corrected in place.
TfrmLogin::TfrmLogin(int tries, TLoginCheck check, QWidget* parent)
    : QDialog(parent), tries_(tries), check_(std::move(check)) {
  setObjectName("frmLogin");
  setWindowTitle("Login");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  picture->setFixedSize(32, 32);
  grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
  auto* userLabel = new QLabel("&Username", this);
  user_ = new QLineEdit(this);
  user_->setObjectName("edtUserName");
  // What is typed becomes capitals.
  QObject::connect(user_, &QLineEdit::textEdited, user_, [this](const QString& t) {
    // setText puts the cursor at the end, so its position is kept and restored: typing "x" after
    // the A of "AB" leaves it at 2, not 3. The signal is textEdited, which setText does not emit;
    // textChanged would call this handler again from within itself. It also means that a name
    // filled in by RunLoginDialog keeps its case.
    const int at = user_->cursorPosition();
    user_->setText(t.toUpper());
    user_->setCursorPosition(at);
  });
  userLabel->setBuddy(user_);
  auto* passwordLabel = new QLabel("&Password", this);
  password_ = new QLineEdit(this);
  password_->setObjectName("edtPassword");
  password_->setEchoMode(QLineEdit::Password);
  passwordLabel->setBuddy(password_);
  grid->addWidget(userLabel, 0, 1);
  grid->addWidget(user_, 1, 1);
  grid->addWidget(passwordLabel, 2, 1);
  grid->addWidget(password_, 3, 1);
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok_);
  row->addWidget(cancel);
  grid->addLayout(row, 4, 0, 1, 2);
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { CheckLogin(); });
  QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The try is counted before the check. With 3 tries the count goes 2, 1, 0, and the third failure
// closes the form. A correct password on the last try is still accepted, because success is
// handled before the count is looked at.
void TfrmLogin::CheckLogin() {
  --tries_;
  bool valid = false;
  try {
    valid = check_(S(user_->text()), S(password_->text()));
  } catch (const std::exception& e) {
    QApplication::beep();
    // The message comes before a possible reject, so the user learns the reason while the form is
    // still there.
    message(this, TMessageKind::Error, e.what());
    // A failed server check is a failed try like a wrong password.
    if (tries_ < 1) reject();
    return;
  }
  if (valid) {
    accept();
    return;
  }
  QApplication::beep();
  message(this, TMessageKind::Warning, "Invalid Login");
  // Selects the wrong password so that the next typing replaces it.
  password_->selectAll();
  if (tries_ < 1) reject();
}

TfrmPasswd::TfrmPasswd(QWidget* parent, bool withOld) : QDialog(parent) {
  setObjectName("frmPasswd");
  setWindowTitle("Change Password");
  auto* grid = new QGridLayout(this);
  // Pointers to the members, so that the loop can create the three edits and store them in their
  // fields.
  QLineEdit** fields[] = {&old_, &new1_, &new2_};
  const char* labels[] = {"&Old password", "&New Password", "N&ew Password"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(labels[i], this);
    *fields[i] = new QLineEdit(this);
    (*fields[i])->setEchoMode(QLineEdit::Password);
    label->setBuddy(*fields[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(*fields[i], i, 1);
    // This signal also fires on setText, and FieldsChanged uses ok_, which has no value until
    // after the loop. No text may be set in these edits before then.
    QObject::connect(*fields[i], &QLineEdit::textChanged, this, [this] { FieldsChanged(); });
  }
  ok_ = new TebButton(this);
  ok_->setText("&OK");
  // 137 here and 22 below are the numbers for which TdmResource::GetCaption returns "&OK" and
  // "&Cancel".
  ok_->SetebResourceID(137);
  ok_->setDefault(true);
  cancel_ = new TebButton(this);
  cancel_->setText("&Cancel");
  cancel_->SetebResourceID(22);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok_);
  row->addWidget(cancel_);
  grid->addLayout(row, 3, 0, 1, 2);
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { Confirm(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Only once the buttons exist: the text change enables OK.
  if (!withOld) {
    // In this mode GetOldPassword returns the "-", so a caller that passes withOld false should
    // read just the new password, as RunChoosePasswordDialog does.
    old_->setText("-");  // not asked: counts as filled
    old_->hide();
    // The label has no member of its own; it is found at row 0, column 0, where the loop's first
    // pass put it.
    grid->itemAtPosition(0, 0)->widget()->hide();
  }
  // Sets the starting state: the new passwords are empty, so OK begins disabled.
  FieldsChanged();
}

// Checks only that something is entered. Whether the two new passwords match is left to Confirm,
// so OK can be enabled while they differ.
void TfrmPasswd::FieldsChanged() {
  ok_->setEnabled(!old_->text().isEmpty() && !new1_->text().isEmpty() && !new2_->text().isEmpty());
}

void TfrmPasswd::Confirm() {
  if (new1_->text() != new2_->text()) {
    // The form stays open for another try.
    message(this, TMessageKind::Error, "New Passwords are not identical");
    return;
  }
  accept();
}

std::string TfrmPasswd::GetOldPassword() const { return S(old_->text()); }
std::string TfrmPasswd::GetNewPassword() const { return S(new1_->text()); }

// Rows are added in the order of the lines and the list is not sorted, so a row number is also an
// index into lines. RunSelectUserDialog depends on this.
TfrmPGPSingleLogin::TfrmPGPSingleLogin(const std::vector<std::string>& lines, QWidget* parent) : QDialog(parent) {
  setObjectName("frmPGPSingleLogin");
  setWindowTitle("Select User");
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  const QIcon icon = style()->standardIcon(QStyle::SP_DirHomeIcon);
  for (const auto& l : lines) {
    auto* item = new QListWidgetItem(icon, Q(l), list_);
    item->setSizeHint(QSize(0, 16));
  }
  list_->setIconSize(QSize(16, 16));
  // Choosing the first row lets OK work at once. With no lines nothing is selected, and Confirm
  // refuses.
  if (list_->count() > 0) list_->setCurrentRow(0);
  layout->addWidget(list_);
  buttons_ = new TebButtons(this);
  buttons_->SetOKButton(true);
  buttons_->SetCancelButton(true);
  buttons_->SetDefaultButton(true);
  buttons_->OnOKButtonClick = [this](TebButtons*) { Confirm(); };
  buttons_->OnCancelButtonClick = [this](TebButtons*) { reject(); };
  layout->addWidget(buttons_);
  // Accepts without Confirm, since a double click is always on an item.
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TfrmPGPSingleLogin::Confirm() {
  // A row can be current without being selected, for example after a Ctrl+click on it, so both are
  // checked.
  if (list_->currentRow() < 0 || list_->selectedItems().isEmpty()) {
    message(this, TMessageKind::Warning, "You Must Select one user!");
    return;  // the form stays open
  }
  accept();
}

// The user argument goes both ways: it fills the name field and receives the name as finally
// entered.
bool RunLoginDialog(int tries, std::string& user, std::string& password, const TLoginCheck& check) {
  if (!HaveGui()) return false;
  TfrmLogin form(tries, check);
  form.UserName()->setText(Q(user));
  if (form.exec() != QDialog::Accepted) return false;
  user = S(form.UserName()->text());
  password = S(form.Password()->text());
  return true;
}

bool RunChangePasswordDialog(std::string& oldPassword, std::string& newPassword) {
  if (!HaveGui()) return false;
  TfrmPasswd form;
  if (form.exec() != QDialog::Accepted) return false;
  oldPassword = form.GetOldPassword();
  newPassword = form.GetNewPassword();
  return true;
}

bool RunChoosePasswordDialog(const std::string& user, std::string& password) {
  if (!HaveGui()) return false;
  TfrmPasswd form(nullptr, false);
  form.setWindowTitle(Q("Choose the password of " + user));
  if (form.exec() != QDialog::Accepted) return false;
  password = form.GetNewPassword();
  return true;
}

// Returns an index into lines, or -1 when no user was chosen.
int RunSelectUserDialog(const std::vector<std::string>& lines) {
  if (!HaveGui()) return -1;
  TfrmPGPSingleLogin form(lines);
  if (form.exec() != QDialog::Accepted) return -1;
  return form.List()->currentRow();
}

}  // namespace qv
