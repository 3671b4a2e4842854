// The wizard framework: a modal page-by-page dialog over one object that the
// pages fill in. Next goes to the page the one being left names by key
// (letter case ignored), else to the following page; Previous retraces the
// pages visited. Pages are Qt widgets made by registered class name.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/ui/login_forms.h"
#include "framework/ui/typed_work.h"

class QPushButton;

namespace qv {

class TWizardController {
 public:
  QPushButton* PreviousButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* NextButton = nullptr;
  // Set by a page in Leave to choose the next page; emptied on each show.
  std::string NextPageKey;
};

class IWizardEditor {
 public:
  virtual ~IWizardEditor() = default;
  virtual void ShowHelp() = 0;
  virtual void SetController(TWizardController* controller) = 0;
  virtual void Enter() = 0;
  // Stores the controls; to stay, tells the user and raises EAbort.
  virtual void Leave() = 0;
  virtual Ref<IFramework> GetEditedFramework() = 0;
  virtual TObject* GetServer() = 0;
  virtual void SetServer(TObject* server) = 0;
  virtual void FocusFirstControl() = 0;
  virtual void SetEditedFramework(const Ref<IFramework>& framework) = 0;
};

using TWizardFrameFactory = std::function<QWidget*()>;
void RegisterWizardFrameClass(const std::string& className, TWizardFrameFactory factory);

class TWizardItem {
 public:
  std::string FrameClassName;
  std::string PageKey;
  Ref<IFramework> Framework;

  void Attach(QWidget* panel, TWizardController* controller, TObject* server);
  IWizardEditor* Editor();
  void Show();
  void Hide();
  void Release();
  QWidget* Frame() const { return frame_; }

 private:
  void EnsureCreated();
  QPointer<QWidget> frame_;
  QWidget* hostPanel_ = nullptr;
  TWizardController* controller_ = nullptr;
  TObject* server_ = nullptr;
  IWizardEditor* editor_ = nullptr;
};

class TfrmWizardContainer;

// The wizard service ("IEditWizard"): pages added in order, then run.
class IEditWizard : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9BFD5B00-B4CF-11D5-88ED-0010A497C634}"};
  virtual void AddPage(const std::string& frameClassName, const std::string& pageKey) = 0;
  // True when the wizard ends with OK.
  virtual bool Execute(const std::string& caption, TObject* server) = 0;
};

class TWizardItemList : public TebInterfacedObject, public IEditWizard {
 public:
  TWizardItemList();
  explicit TWizardItemList(Ref<IFramework> framework);
  ~TWizardItemList() override;

  void AddPage(const std::string& frameClassName, const std::string& pageKey) override;
  bool Execute(const std::string& caption, TObject* server) override;

  // While a dialog runs (tests drive it from the hook).
  void GoNext();
  void GoBack();
  void Help();
  int CurrentIndex() const { return currentIndex_; }
  const std::vector<int>& History() const { return history_; }
  IWizardEditor* CurrentEditor();
  TWizardItem& NullPage() { return *nullPage_; }
  std::vector<std::unique_ptr<TWizardItem>>& Pages() { return pages_; }
  TWizardController* Controller() { return controller_; }
  TfrmWizardContainer* Dialog() { return dialog_; }

  static std::function<int(TfrmWizardContainer&)>& ExecHook();

 private:
  void GoToPage(int index);
  Ref<IFramework> Framework() const { return framework_ ? framework_ : GetFramework(); }

  Ref<IFramework> framework_;
  std::vector<std::unique_ptr<TWizardItem>> pages_;
  std::unique_ptr<TWizardItem> nullPage_;
  int currentIndex_ = -1;
  std::vector<int> history_;
  QWidget* hostPanel_ = nullptr;
  TWizardController* controller_ = nullptr;
  TfrmWizardContainer* dialog_ = nullptr;
  TObject* server_ = nullptr;
};

class TfrmWizardContainer : public QDialog {
 public:
  TfrmWizardContainer(TWizardItemList& wizard, const std::string& caption);
  QWidget* HostPanel() const { return panel_; }
  TWizardController& Controller() { return controller_; }
  QPushButton* NextButton() const { return controller_.NextButton; }
  QPushButton* PreviousButton() const { return controller_.PreviousButton; }
  // Errors of Enter, Leave and the buttons; tests record them.
  TFormMessage message = ShowFormMessage;

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc and the close box: asks first when something was typed on a page.
  void reject() override;

 private:
  void Guarded(const std::function<void()>& action);
  // Next or Previous, with what was typed on the page left noted.
  void Move(bool forward);
  // Notes work typed on the page shown before the next one is marked.
  void NoteTyped() { typed_ = typed_ || work_.Changed(*panel_); }
  TWizardItemList& wizard_;
  TWizardController controller_;
  QWidget* panel_;
  TTypedWork work_;
  bool typed_ = false;
};

// The page shown when there is none: "No Wizard Available!" and "E&xit".
class TfraNullWizard : public QWidget, public IWizardEditor {
 public:
  explicit TfraNullWizard(QWidget* parent = nullptr);
  void ShowHelp() override;
  void SetController(TWizardController* controller) override;
  void Enter() override {}
  void Leave() override {}
  Ref<IFramework> GetEditedFramework() override { return framework_; }
  TObject* GetServer() override { return nullptr; }
  void SetServer(TObject*) override {}
  void FocusFirstControl() override {}
  void SetEditedFramework(const Ref<IFramework>& framework) override { framework_ = framework; }
  QPushButton* ExitButton() const { return exit_; }
  TFormMessage message = ShowFormMessage;

 private:
  Ref<IFramework> framework_;
  QPushButton* exit_;
};

}  // namespace qv
