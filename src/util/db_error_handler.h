// The error collector of server-side processing: processors add what they
// find in a message with a severity, and the processing frame fails the
// message's validation unless the state is 1 (nothing worse than warnings).
// Severities are numbered and named as the exception family's
// (SeverityName in util/exception_factory.h, TRzErrorKind).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

struct TdbErrorLine {
  std::string Text;
  uint8_t Severity = 0;
};

class IdbErrorHandler : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3C0F7B6A-5D21-4E8B-9A47-1F6E2C8D9B35}"};
  // Adds the line Section + ": " + Text + " (" + severity name + ")".
  virtual void AddError(const std::string& Text, uint8_t Severity) = 0;
  // 1: no error of severity 2 to 5; 0: such errors and no warning; 2: both.
  virtual int32_t GetState() = 0;
  virtual void SetHL7Section(const std::string& Text) = 0;
  // The collected lines; callers may empty the list.
  virtual std::vector<TdbErrorLine>& GetErrors() = 0;
  virtual std::string GetHL7Section() = 0;
};

}  // namespace qv
