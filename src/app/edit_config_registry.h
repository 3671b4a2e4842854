// The configuration editor until the configuration subsystem installs its
// own: the program registers it, it keeps the page list, and has no pages to show.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "framework/services.h"

namespace qv {

class TEditConfigRegistry : public TebInterfacedObject, public IEditConfig {
 public:
  void RegisterFrame(const std::string& className) override;
  std::vector<std::string> GetFrames() override;
  // Raises std::runtime_error: there is no editor to open yet.
  void Show() override;

 private:
  std::mutex lock_;
  std::vector<std::string> frames_;
};

}  // namespace qv
