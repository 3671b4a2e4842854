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
  // Empty: the configured administrator.
  std::vector<std::string> Recipients;
};

// The longest attachment text a mail may carry; a longer one drops the mail.
inline constexpr size_t kMaxEMailAttachment = 2047999;

// An administrator message's subject: the prefix, a blank and the program's
// path, or "Admin Message: " and the path without a prefix.
std::string AdminMessageSubject(const std::string& prefix, const std::string& programPath);

class IEMailManager : public virtual IInterface {
 public:
  // Stores the message; the mail thread later sends it to the recipients,
  // or without a list to the configured administrator address. Nothing
  // raises: the answer is empty when the mail was queued, else why it was
  // not (a full or unwritable outbox), for the caller to show.
  virtual std::string QueueEMail(const std::string& message, const std::string& attachmentText,
                          const std::string& description, const std::vector<std::string>* attachments,
                          bool flag, const std::vector<std::string>* recipients = nullptr) = 0;
  // Queues a message under AdminMessageSubject(subjectPrefix, program path);
  // an attachment over kMaxEMailAttachment characters drops it instead,
  // which the queue logs as "Dropped email message as oversized attachment: "
  // and the prefix. The answer as QueueEMail's.
  virtual std::string SendAdminMessage(const std::string& body, const std::string& attachment, bool attachmentFlag,
                                const std::vector<std::string>* recipients, const std::string& subjectPrefix) = 0;
};

// Keeps every queued mail in memory, and the subjects of administrator
// messages it dropped for their size (it has no log to tell).
class TRecordingEMailManager : public TebInterfacedObject, public IEMailManager {
 public:
  std::string QueueEMail(const std::string& message, const std::string& attachmentText,
                         const std::string& description, const std::vector<std::string>* attachments, bool flag,
                         const std::vector<std::string>* recipients = nullptr) override;
  std::string SendAdminMessage(const std::string& body, const std::string& attachment, bool attachmentFlag,
                        const std::vector<std::string>* recipients, const std::string& subjectPrefix) override;
  std::vector<TQueuedEMail> Mails() const;
  std::vector<std::string> Dropped() const;
  void ClearMails();

 private:
  mutable std::mutex lock_;
  std::vector<TQueuedEMail> mails_;
  std::vector<std::string> dropped_;
};

// The process-wide mail queue, created on first use (a recording one unless
// another was installed).
Ref<IEMailManager> GetEMailManager();
// Installs the queue the mail subsystem provides; empty restores the
// recording stand-in.
void SetEMailManager(Ref<IEMailManager> manager);

}  // namespace qv
