// An HTML setting changed for one test and put back after it.
#pragma once

#include "config/framework_config.h"

namespace qv::test {

class TSettingGuard {
 public:
  TSettingGuard(bool (IHTMLConfig::*get)(), void (IHTMLConfig::*set)(bool), bool value)
      : html_(GetFrameworkConfig()->GetHTMLConfig()), set_(set), before_(((*html_).*get)()) {
    ((*html_).*set_)(value);
  }
  ~TSettingGuard() { ((*html_).*set_)(before_); }
  TSettingGuard(const TSettingGuard&) = delete;
  TSettingGuard& operator=(const TSettingGuard&) = delete;

 private:
  Ref<IHTMLConfig> html_;
  void (IHTMLConfig::*set_)(bool);
  bool before_;
};

}  // namespace qv::test
