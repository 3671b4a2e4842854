// The rights of the logged-in user of the process framework, set for one
// test and put back after it.
#pragma once

#include <cstdint>

#include "framework/framework.h"
#include "security/login.h"

namespace qv::test {

// The rights of the process framework's user for one test.
class TRightsGuard {
 public:
  explicit TRightsGuard(int32_t rights) {
    login_ = dynamic_cast<TLoginBase*>(LoginService(GetFramework()).get());
    if (!login_) return;
    before_ = login_->Security().GetRights();
    login_->Security().SetRights(rights);
  }
  ~TRightsGuard() {
    if (login_) login_->Security().SetRights(before_);
  }
  bool Installed() const { return login_ != nullptr; }

 private:
  TLoginBase* login_ = nullptr;
  int32_t before_ = 0;
};
constexpr int32_t kEditSTFRight = 1 << 11;

}  // namespace qv::test
