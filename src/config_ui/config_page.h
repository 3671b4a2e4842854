// What the program's own configuration pages share: the controller, the
// modified flag, the edited framework and a configuration root over it.
#pragma once

#include "config/framework_config.h"
#include "config_ui/config_editor.h"

namespace qv {

class TConfigPage : public QWidget, public IConfigEditor {
 public:
  explicit TConfigPage(QWidget* parent = nullptr) : QWidget(parent) {}

  void Cancel() override {}
  void ShowHelp() override;
  void SetController(TConfigController* controller) override { controller_ = controller; }
  // Needs a controller; the Help button is off on these pages.
  void Activate() override;
  void Deactivate() override {}
  Ref<IFramework> GetEditedFramework() override { return framework_; }
  TObject* GetData() override { return nullptr; }
  void SetEditedFramework(const Ref<IFramework>& framework) override;
  // Loads the controls; the page is then unmodified.
  void SetData(TObject*) override;
  // Writes the controls when modified.
  void Save() override;
  bool Modified() const { return modified_; }

  // How the page tells the user something; tests record it.
  TFormMessage message = ShowFormMessage;

 protected:
  virtual void Load() = 0;
  virtual void Store() = 0;
  void SetModified(bool value);
  Ref<IFrameworkConfig> Config();
  TConfigController* controller_ = nullptr;

 private:
  bool modified_ = false;
  Ref<IFramework> framework_;
  Ref<IFrameworkConfig> config_;
};

// "Archetype Format": the archetype settings.
class TfArchetypeFormat : public TConfigPage {
 public:
  explicit TfArchetypeFormat(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

 protected:
  void Load() override;
  void Store() override;
};

}  // namespace qv
