// "Practice Identifiers": the practice's assigning facility and assigning
// authority as HL7 HDs, and the old identifiers the servers knew it by. The
// values live in the HL7 identity section and, for the running program, in
// the HL7 registrar; a page over another framework works through a
// registrar of that framework's settings.
#pragma once

#include "config_ui/config_page.h"
#include "framework/error_handler.h"
#include "hl7/hl7_registrar.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace qv {

class TMainHDSetup : public TConfigPage {
 public:
  explicit TMainHDSetup(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  // The process's registrar for the process's framework, else one over the
  // edited framework; made on first need and kept.
  Ref<IHL7Registrar> Registrar();
  Ref<IHL7HDList> OldIDs() const { return oldIDs_; }
  TRzErrorHandler& Errors() { return errors_; }

  void EditOldIDs();
  void AddFacilityToOldIDs();
  // A new GUID into the universal ID edit the mouse was last pressed in.
  void CreateNewGUID();
  QAction* NewGUIDAction() const { return newGUID_; }

 protected:
  void Load() override;
  // Validates first: errors are shown and the save aborts silently.
  void Store() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Validate();
  std::string Text(const char* edit) const;

  Ref<IHL7Registrar> registrar_;
  Ref<IHL7HDList> oldIDs_;
  QLineEdit* guidTarget_ = nullptr;
  QAction* newGUID_;
  TRzErrorHandler errors_;
  bool loading_ = false;
};

}  // namespace qv
