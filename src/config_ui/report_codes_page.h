// "Reports of Interest": the report areas whose reports the user wants to
// see, in the process framework's HL7 editing settings.
#pragma once

#include <vector>

#include "config_ui/config_page.h"

class QCheckBox;
class QGroupBox;
class QVBoxLayout;

namespace qv {

class TFraReportCode : public TConfigPage {
 public:
  explicit TFraReportCode(QWidget* parent = nullptr);
  static void RegisterConfigPage(const Ref<IFramework>& framework = {});

  QGroupBox* Group() const { return group_; }
  // The check group's items; each carries its area's ordinal as "ordinal".
  std::vector<QCheckBox*> Items() const;

 protected:
  void Load() override;
  void Store() override;
  // A click on the group counts as an edit.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* group_;
  QVBoxLayout* items_;
};

}  // namespace qv
