/*
 * Hands the message to the shared e-mail manager and returns its result text unchanged.
 */
#include "app/admin_message.h"

#include "util/email_manager.h"

namespace qv {

std::string SendAdminMessage(const std::string& body, const std::string& attachment, const std::string& subject) {
  return GetEMailManager()->SendAdminMessage(body, attachment, false, nullptr, subject);
}

}  // namespace qv
