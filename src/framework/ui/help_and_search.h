// The help windows (IProvideHelp, "TebHTMLHelp") and the search of every
// drive for a file (IebFileFinder, "TebFileFinder"), with their windows.
// Help pages come from the messaging server's document fetch, which the
// messaging client installs with SetHelpDocumentFetcher.
#pragma once

#include <QDialog>
#include <QTextBrowser>
#include <functional>
#include <string>
#include <vector>

#include "framework/services.h"
#include "framework/ui/ui_services.h"

class QProgressBar;
class QComboBox;

namespace qv {

// The document at an address; raises on failure.
using THelpFetcher = std::function<std::string(const std::string& address)>;
// Until the messaging client installs it, every fetch fails with a message.
void SetHelpDocumentFetcher(THelpFetcher fetcher);

class IProvideHelpService : public virtual IProvideHelp {
 public:
  virtual void ShowHelp(const std::string& address) = 0;
  virtual void ShowHelpStrings(const std::vector<std::string>* lines) = 0;
  virtual void LoadImage(const std::string& address, std::string& data) = 0;
};

class TebHTMLHelp : public TebInterfacedObject, public IProvideHelpService {
 public:
  void ShowHelp(const std::string& address) override;
  void ShowHelpStrings(const std::vector<std::string>* lines) override;
  void LoadImage(const std::string& address, std::string& data) override;
  // Tests see the windows and messages here instead of their being shown.
  static std::function<void(QDialog&)>& ShowHook();
  static std::function<void(const std::string&)>& MessageHook();
};

// The text between "<name>" and "</name>" on the line, or empty.
std::string HelpWindowSetting(const std::string& firstLine, const std::string& name);
// The class name of an error, without namespace.
std::string ErrorClassName(const std::exception& e);

class THelpForm : public QDialog {
 public:
  explicit THelpForm(QWidget* parent = nullptr);
  // Shows the document and applies its caption and size settings.
  void LoadDocument(const std::string& html);
  QTextBrowser* Viewer() const { return viewer_; }

 private:
  QTextBrowser* viewer_;
};

// A help window with the text; maximised unless both sizes are given.
void ShowHTMLDialog(const std::string& html, int height, int width);

class TfrmSearch : public QDialog {
 public:
  explicit TfrmSearch(QWidget* parent = nullptr);
  std::string Filename;
  std::vector<std::string> Filelist;
  // Looks in every directory of every drive; a drive that fails is skipped.
  void Search();
  // The roots searched: the mounted volumes; tests give their own.
  static std::function<std::vector<std::string>()>& Drives();

 private:
  QComboBox* drives_;
  QProgressBar* driveBar_;
  QProgressBar* dirBar_;
};

class Tebfilefinder : public TebInterfacedObject, public IebFileFinder {
 public:
  // True when exactly one file was found, or the user chose one of several
  // (or several were found and the user is not asked).
  bool Execute();
  bool GetAskUser() const { return askUser_; }
  void SetAskUser(bool v) { askUser_ = v; }
  std::string GetDialogCaption() const { return caption_; }
  void SetDialogCaption(const std::string& v) { caption_ = v; }
  const TebStringList& GetFileMatches() const { return matches_; }
  std::string GetFilename() const { return filename_; }
  void SetFilename(const std::string& v) { filename_ = v; }
  bool GetFound() const { return matches_.Count() > 0; }
  std::string GetSelectedFile() const { return selected_; }

 private:
  bool askUser_ = true;
  std::string caption_ = "Select File you wish to use";
  TebStringList matches_;
  std::string filename_;
  std::string selected_;
};

}  // namespace qv
