#include "util/email_manager.h"

namespace qv {

void TRecordingEMailManager::QueueEMail(const std::string& message, const std::string& attachmentText,
                                        const std::string& description,
                                        const std::vector<std::string>* attachments, bool flag) {
  TQueuedEMail mail{message, attachmentText, description, attachments ? *attachments : std::vector<std::string>{},
                    flag};
  std::lock_guard<std::mutex> g(lock_);
  mails_.push_back(std::move(mail));
}

std::vector<TQueuedEMail> TRecordingEMailManager::Mails() const {
  std::lock_guard<std::mutex> g(lock_);
  return mails_;
}

void TRecordingEMailManager::ClearMails() {
  std::lock_guard<std::mutex> g(lock_);
  mails_.clear();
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
  if (!Manager()) Manager() = MakeRef<TRecordingEMailManager>();
  return Manager();
}

void SetEMailManager(Ref<IEMailManager> manager) {
  std::lock_guard<std::mutex> g(g_managerLock);
  Manager() = std::move(manager);
}

}  // namespace qv
