// The outbound mail queue the library hands reports to. The mail subsystem
// installs the real queue; until it does, a recording queue keeps what was
// handed over so that nothing is lost and tests can see it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

struct TQueuedEMail {
  std::string Message;
  std::string AttachmentText;
  std::string Description;  // the title
  std::vector<std::string> Attachments;
  bool Flag = false;
};

class IEMailManager : public virtual IInterface {
 public:
  // Stores the message; the mail thread later sends it to the configured
  // administrator address.
  virtual void QueueEMail(const std::string& message, const std::string& attachmentText,
                          const std::string& description, const std::vector<std::string>* attachments,
                          bool flag) = 0;
};

// Keeps every queued mail in memory.
class TRecordingEMailManager : public TebInterfacedObject, public IEMailManager {
 public:
  void QueueEMail(const std::string& message, const std::string& attachmentText, const std::string& description,
                  const std::vector<std::string>* attachments, bool flag) override;
  std::vector<TQueuedEMail> Mails() const;
  void ClearMails();

 private:
  mutable std::mutex lock_;
  std::vector<TQueuedEMail> mails_;
};

// The process-wide mail queue, created on first use (a recording one unless
// another was installed).
Ref<IEMailManager> GetEMailManager();
// Installs the queue the mail subsystem provides; empty restores the
// recording stand-in.
void SetEMailManager(Ref<IEMailManager> manager);

}  // namespace qv
