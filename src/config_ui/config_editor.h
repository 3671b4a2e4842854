// The configuration editor: the page registry every configuration page is
// registered with (IEditConfig, "TConfigItemList"), the page contract, the
// controller of the dialog's buttons, and the list, tabbed and single-page
// dialogs. Pages are Qt widgets made by registered class name.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/ui/typed_work.h"
#include "framework/services.h"
#include "framework/ui/login_forms.h"

class QListWidget;
class QPushButton;

class QTabWidget;

namespace qv {

class TConfigController;

// What every configuration page does for the editor.
class IConfigEditor {
 public:
  virtual ~IConfigEditor() = default;
  virtual void Save() = 0;
  virtual void Cancel() = 0;
  virtual void ShowHelp() = 0;
  virtual void SetController(TConfigController* controller) = 0;
  virtual void Activate() = 0;
  // Raising refuses to leave the page.
  virtual void Deactivate() = 0;
  virtual Ref<IFramework> GetEditedFramework() = 0;
  virtual TObject* GetData() = 0;
  virtual void SetEditedFramework(const Ref<IFramework>& framework) = 0;
  virtual void SetData(TObject* data) = 0;
};

// Page classes by name (letter case ignored; the first registration wins).
using TFrameFactory = std::function<QWidget*()>;
void RegisterConfigFrameClass(const std::string& className, TFrameFactory factory);
QWidget* CreateConfigFrame(const std::string& className);

class TConfigController {
 public:
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* ApplyButton = nullptr;

  void AddModifiedFrame(QWidget* frame);
  void RemoveModifiedFrame(QWidget* frame);
  void ClearModifiedFrames();
  void UpdateApplyButton();
  const std::vector<QWidget*>& ModifiedFrames() const { return modified_; }

 private:
  std::vector<QWidget*> modified_;
};

// One registered page.
class TConfigItem {
 public:
  std::string FrameClassName;
  std::string Caption;
  TObject* Data = nullptr;
  int32_t RequiredRights = 0;
  Ref<IFramework> Framework;

  void AttachPage(QWidget* panel, TConfigController* controller);
  void EnsurePageCreated();
  IConfigEditor* Editor();
  void ShowPage();
  void HidePage();
  void SaveIfCreated();
  void ReleasePage();
  bool Created() const { return created_; }
  QWidget* Frame() const { return frame_; }
  // The scroll area the page lies in: a page larger than its panel scrolls
  // instead of being cut.
  QScrollArea* Scroller() const { return scroll_; }
  // Whether the page holds other than what it showed first or last saved.
  bool Typed() const { return frame_ && work_.Changed(*frame_); }

 private:
  TTypedWork work_;

  QPointer<QWidget> frame_;
  QPointer<QScrollArea> scroll_;
  QWidget* hostPanel_ = nullptr;
  TConfigController* controller_ = nullptr;
  IConfigEditor* editor_ = nullptr;
  bool created_ = false;
};

// The page registry: the pages the editor shows and their rights.
class IEditConfigPages : public virtual IEditConfig {
 public:
  virtual bool EditAllPages() = 0;
  virtual void RegisterPage(const std::string& frameClassName, const std::string& caption, int32_t requiredRights,
                            TObject* data) = 0;
  virtual bool EditPage(const std::string& frameClassName) = 0;
};

class TConfigItemList : public TebInterfacedObject, public IEditConfigPages {
 public:
  TConfigItemList() = default;
  explicit TConfigItemList(Ref<IFramework> framework) : framework_(std::move(framework)) {}

  bool EditAllPages() override;
  void RegisterPage(const std::string& frameClassName, const std::string& caption, int32_t requiredRights,
                    TObject* data) override;
  bool EditPage(const std::string& frameClassName) override;
  // The framework's older calls: a page by class name (its name as caption),
  // the registered names, and the list editor.
  void RegisterFrame(const std::string& className) override { RegisterPage(className, className, 0, nullptr); }
  std::vector<std::string> GetFrames() override;
  void Show() override { EditAllPages(); }

  Ref<IFramework> Framework() const { return framework_ ? framework_ : GetFramework(); }
  std::vector<std::unique_ptr<TConfigItem>>& Items() { return items_; }
  // The rights of the framework's logged-in user, 0 when nobody is.
  int32_t UserRights() const;
  bool Offered(const TConfigItem& item) const;

  bool UsePosition = false;
  int Left = 0;
  int Top = 0;

  // Tests inspect and close the dialogs here instead of running them.
  static std::function<int(QDialog&)>& ExecHook();
  int Run(QDialog& dialog);

 private:
  Ref<IFramework> framework_;
  std::vector<std::unique_ptr<TConfigItem>> items_;
};

// The tabbed editor over a registry of one page, made for the call.
bool EditConfigItem(const std::string& frameClassName, const std::string& caption, TObject* data,
                    const Ref<IFramework>& framework);
// The same, placed 30 pixels above and left of the anchor's position.
bool EditConfigItemAt(const std::string& frameClassName, const std::string& caption, TObject* data,
                      const Ref<IFramework>& framework, QWidget* anchor);

// "Configuration Editor - <display name> (<framework kind>)", without the
// display name while the installation has none.
std::string ConfigEditorCaption(const Ref<IFramework>& framework);

// The dialogs' shared buttons and their handling.
class TConfigDialogBase : public QDialog {
 public:
  TConfigDialogBase(TConfigItemList& registry, QWidget* parent = nullptr);
  ~TConfigDialogBase() override;
  TConfigController& Controller() { return controller_; }
  QWidget* PagePanel() const { return panel_; }
  TConfigItem* Current() const { return current_; }
  // Messages to the user; tests record them.
  TFormMessage message = ShowFormMessage;

  void ClickOK();
  void ClickApply();
  void ClickCancel();
  void ClickHelp();
  // Esc and the close box: asks first when a page was changed.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Widens the editor to the current page's least width.
  void FitCurrentPage();
  bool Changed() const;
  // False when the page refused; errors are shown.
  bool DeactivateCurrent();
  bool SaveAll();

  TConfigItemList& registry_;
  TConfigController controller_;
  QWidget* panel_;
  std::vector<TConfigItem*> listed_;
  TConfigItem* current_ = nullptr;
  bool silentAbortQuiet_ = true;
  bool cancelling_ = false;
};

class TVarnConfigEditForm : public TConfigDialogBase {
 public:
  explicit TVarnConfigEditForm(TConfigItemList& registry, QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  void Populate();

 private:
  void Selected(int row);
  QListWidget* list_;
  int currentIndex_ = -1;
};

class TConfigEditForm : public TConfigDialogBase {
 public:
  explicit TConfigEditForm(TConfigItemList& registry, QWidget* parent = nullptr);
  QTabWidget* Tabs() const { return tabs_; }
  void Populate();

 private:
  QTabWidget* tabs_;
};

class TSingleConfigEditForm : public TConfigDialogBase {
 public:
  TSingleConfigEditForm(TConfigItemList& registry, TConfigItem& item, QWidget* parent = nullptr);
  void Populate();

 private:
  TConfigItem& item_;
};

}  // namespace qv
