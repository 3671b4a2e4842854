// The few dialogs the login services and engines show, as hooks: the
// framework's Qt library installs the real ones when it loads; without it
// nothing is asked (a login dialog answers Cancel) and messages go to the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

// Checks a user name and password; may raise (the dialog shows the error).
using TLoginCheck = std::function<bool(const std::string& user, const std::string& password)>;

struct TUserDialogs {
  std::function<void(const std::string& text)> showInformation;
  std::function<void(const std::string& text)> showWarning;
  std::function<void(const std::string& text)> showError;
  // Modal login with a number of tries: true with the typed name and password.
  std::function<bool(int tries, std::string& user, std::string& password, const TLoginCheck& check)> login;
  // The change-password form: true with the old and the new password.
  std::function<bool(std::string& oldPassword, std::string& newPassword)> changePassword;
  // A new password for the user, typed twice: true with it.
  std::function<bool(const std::string& user, std::string& password)> choosePassword;
  // One identity of the lines: its index, or -1 when the user cancelled.
  std::function<int(const std::vector<std::string>& lines)> selectUser;
};

// The installed dialogs; a member left empty is the stand-in.
TUserDialogs GetUserDialogs();
void SetUserDialogs(TUserDialogs dialogs);

// The calls, each going to the installed dialog or its stand-in.
void ShowInformationBox(const std::string& text);
void ShowWarningBox(const std::string& text);
void ShowErrorBox(const std::string& text);

}  // namespace qv
