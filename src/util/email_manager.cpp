/*
 * Keeps outgoing mails in memory behind one process-wide manager that can be replaced at run time.
 * SendAdminMessage checks the attachment size, builds the subject and hands over to QueueEMail,
 * which stores a copy. One mutex per recorder guards both of its lists, and a separate one guards
 * the choice of manager.
 */
#include "util/email_manager.h"

#include "platform/app_paths.h"

namespace qv {

std::string AdminMessageSubject(const std::string& prefix, const std::string& programPath) {
  return prefix.empty() ? "Admin Message: " + programPath : prefix + " " + programPath;
}

std::string TRecordingEMailManager::QueueEMail(const std::string& message, const std::string& attachmentText,
                                        const std::string& description,
                                        const std::vector<std::string>* attachments, bool flag,
                                        const std::vector<std::string>* recipients) {
  // The lists are copied, so the caller may free them after the call; a null list is stored as
  // empty. The copying is done before the lock is taken.
  TQueuedEMail mail{message,
                    attachmentText,
                    description,
                    attachments ? *attachments : std::vector<std::string>{},
                    flag,
                    recipients ? *recipients : std::vector<std::string>{}};
  std::lock_guard<std::mutex> g(lock_);
  mails_.push_back(std::move(mail));
  return {};
}

std::string TRecordingEMailManager::SendAdminMessage(const std::string& body, const std::string& attachment,
                                              bool attachmentFlag, const std::vector<std::string>* recipients,
                                              const std::string& subjectPrefix) {
  // An attachment of 2047999 bytes still passes, one of 2048000 does not. The lock is held only
  // inside this branch: QueueEMail takes the same non-recursive mutex itself.
  if (attachment.size() > kMaxEMailAttachment) {
    std::lock_guard<std::mutex> g(lock_);
    dropped_.push_back(subjectPrefix);
    return "Dropped email message as oversized attachment: " + subjectPrefix;
  }
  return QueueEMail(body, attachment, AdminMessageSubject(subjectPrefix, ProgramPath().string()), nullptr, attachmentFlag,
             recipients);
}

std::vector<std::string> TRecordingEMailManager::Dropped() const {
  std::lock_guard<std::mutex> g(lock_);
  return dropped_;
}

std::vector<TQueuedEMail> TRecordingEMailManager::Mails() const {
  std::lock_guard<std::mutex> g(lock_);
  return mails_;
}

void TRecordingEMailManager::ClearMails() {
  std::lock_guard<std::mutex> g(lock_);
  mails_.clear();
  dropped_.clear();
}

namespace {
std::mutex g_managerLock;
Ref<IEMailManager>& Manager() {
  static Ref<IEMailManager> manager;
  return manager;
}
}  // namespace

Ref<IEMailManager> GetEMailManager() {
  std::lock_guard<std::mutex> g(g_managerLock);
  // After SetEMailManager was given an empty Ref, the next call lands here and starts a new
  // recorder with no mails.
  if (!Manager()) Manager() = MakeRef<TRecordingEMailManager>();
  return Manager();
}

void SetEMailManager(Ref<IEMailManager> manager) {
  std::lock_guard<std::mutex> g(g_managerLock);
  Manager() = std::move(manager);
}

}  // namespace qv
