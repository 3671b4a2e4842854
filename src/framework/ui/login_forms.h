// The login dialog with a bounded number of tries, the change-password form
// and the identity choice. Linking this library installs them as the
// framework's user dialogs (framework/user_dialogs.h).
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "framework/user_dialogs.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class TebButton;
class TebButtons;

// How a form tells the user something; tests record instead of showing.
enum class TMessageKind { Information, Warning, Error };
using TFormMessage = std::function<void(QWidget* parent, TMessageKind kind, const std::string& text)>;
// The message box with one OK button.
void ShowFormMessage(QWidget* parent, TMessageKind kind, const std::string& text);

class TfrmLogin : public QDialog {
 public:
  TfrmLogin(int tries, TLoginCheck check, QWidget* parent = nullptr);
  QLineEdit* UserName() const { return user_; }
  QLineEdit* Password() const { return password_; }
  QPushButton* OKButton() const { return ok_; }
  int TriesLeft() const { return tries_; }
  TFormMessage message = ShowFormMessage;

 private:
  void CheckLogin();

  QLineEdit* user_;
  QLineEdit* password_;
  QPushButton* ok_;
  int tries_;
  TLoginCheck check_;
};

class TfrmPasswd : public QDialog {
 public:
  // withOld false: only the new password, typed twice (a first password).
  explicit TfrmPasswd(QWidget* parent = nullptr, bool withOld = true);
  QLineEdit* OldPassword() const { return old_; }
  QLineEdit* NewPassword() const { return new1_; }
  QLineEdit* RepeatPassword() const { return new2_; }
  TebButton* OKButton() const { return ok_; }
  std::string GetOldPassword() const;
  std::string GetNewPassword() const;
  TFormMessage message = ShowFormMessage;

 private:
  void FieldsChanged();
  void Confirm();

  QLineEdit* old_;
  QLineEdit* new1_;
  QLineEdit* new2_;
  TebButton* ok_;
  TebButton* cancel_;
};

class TfrmPGPSingleLogin : public QDialog {
 public:
  explicit TfrmPGPSingleLogin(const std::vector<std::string>& lines, QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  TebButtons* Buttons() const { return buttons_; }
  TFormMessage message = ShowFormMessage;

 private:
  void Confirm();

  QListWidget* list_;
  TebButtons* buttons_;
};

// The dialogs as the login services call them.
bool RunLoginDialog(int tries, std::string& user, std::string& password, const TLoginCheck& check);
bool RunChangePasswordDialog(std::string& oldPassword, std::string& newPassword);
bool RunChoosePasswordDialog(const std::string& user, std::string& password);
int RunSelectUserDialog(const std::vector<std::string>& lines);

}  // namespace qv
