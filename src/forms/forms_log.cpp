/*
 * Passes captions, texts and exceptions to the framework's log, swallowing whatever that throws, a
 * failed framework lookup included.
 */
#include "forms/forms_log.h"

#include "framework/framework.h"

namespace qv {

void FormsLog(std::string_view Caption, std::string_view Text) {
  try {
    GetFramework()->GetLog()->LogMessage(3, Caption, Text);
  } catch (...) {
  }
}

void FormsLogException(const std::exception& E) {
  try {
    GetFramework()->GetLog()->LogException(E);
  } catch (...) {
  }
}

}  // namespace qv
