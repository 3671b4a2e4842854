#include "app/admin_message.h"

#include "framework/framework.h"
#include "platform/app_paths.h"
#include "util/email_manager.h"

namespace qv {

void SendAdminMessage(const std::string& body, const std::string& attachment, const std::string& subject) {
  const std::string path = ProgramPath().string();
  const std::string title = subject.empty() ? "Admin Message: " + path : subject + " " + path;
  if (attachment.size() > 2047999) {
    try {
      GetFramework()->GetLog()->LogMessage(2, "SendAdminMessage",
                                           "Dropped email message as oversized attachment: " + subject);
    } catch (const std::exception&) {
      // Without a log the message is dropped all the same.
    }
    return;
  }
  GetEMailManager()->QueueEMail(body, attachment, title, nullptr, false);
}

}  // namespace qv
