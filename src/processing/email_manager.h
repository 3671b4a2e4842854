// The outbound mail queue that survives a crash. Each mail is one file in
// "EMAIL_OUT" of the main directory, written whole before QueueEMail
// returns; a thread of the queue sends the files oldest first over SMTP and
// deletes each only once the server took it. A mail the server refuses for
// good (5xx) stays as a ".failed" file; any other failure is tried again
// after a wait that grows to a bound. Loading this library installs the
// queue as the process's GetEMailManager.
//
//   GetEMailManager()->QueueEMail(report, "", "Crash report", nullptr, false);
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/messaging_config.h"
#include "util/email_manager.h"

namespace qv {

struct TEMailQueueOptions {
  // Empty: "EMAIL_OUT" in the framework's main directory.
  std::filesystem::path Folder;
  // Empty: the process's mail settings.
  Ref<IEmailConfig> Config;
  // The wait after a failed delivery, doubled after each further one up to
  // the last.
  std::chrono::milliseconds FirstRetry{2000};
  std::chrono::milliseconds LastRetry{std::chrono::minutes(5)};
  long SendTimeoutSeconds = 60;
  // The thread looks at the folder this often when idle, for mail another
  // process of the same main directory left.
  std::chrono::milliseconds IdleRescan{std::chrono::seconds(60)};
  // Empty: the framework's log (caption "EMail").
  std::function<void(int32_t level, const std::string& text)> Log;
};

// One mail as it is written: the envelope and the parts of its text.
struct TOutgoingMail {
  std::string From;
  std::vector<std::string> To;
  std::string Subject;
  std::string Body;
  std::string AttachmentText;
  // File name (no folder) and bytes.
  std::vector<std::pair<std::string, std::string>> Files;
  std::string Date;       // RFC 822
  std::string MessageID;  // without the angle brackets
};

// The mail as RFC 5322 text with MIME parts, CR LF line ends: a UTF-8 body,
// the attachment text and the files as base64 attachments. No CR or LF of a
// subject, address or file name reaches a header.
std::string BuildMimeMessage(const TOutgoingMail& mail);

enum class TSMTPResult { srSent, srRetry, srRefused };

// Delivers one message to the SMTP server at Host ("name", "name:port",
// "[v6]:port"; port 25 when none). srRefused for a 5xx answer to MAIL FROM,
// RCPT TO, DATA or the message (but 530, authentication required); srRetry
// for anything else that failed, a refused greeting, HELO/EHLO or AUTH and
// Cancelled answering true among them; Error then tells why (never the
// message).
TSMTPResult SendSMTP(const std::string& Host, const std::string& From, const std::vector<std::string>& To,
                     const std::string& Message, long TimeoutSeconds, std::string& Error,
                     const std::function<bool()>& Cancelled = {});

class TEMailManager : public TebInterfacedObject, public IEMailManager {
 public:
  explicit TEMailManager(TEMailQueueOptions options = {});
  // Stops the thread and waits for it; what is not sent stays on disk.
  ~TEMailManager() override;

  // Writes the mail file, then wakes the thread (starting it on first use).
  // An address that is no e-mail address is left out and logged; with none
  // left (or none given) the mail goes to the configured administrator.
  // A mail that cannot be written is logged, and why is the answer; nothing
  // raises.
  std::string QueueEMail(const std::string& message, const std::string& attachmentText,
                         const std::string& description, const std::vector<std::string>* attachments, bool flag,
                         const std::vector<std::string>* recipients = nullptr) override;
  std::string SendAdminMessage(const std::string& body, const std::string& attachment, bool attachmentFlag,
                        const std::vector<std::string>* recipients, const std::string& subjectPrefix) override;

  // Starts the thread, which first sends what an earlier run left.
  void Start();
  // Asks the thread to stop after the mail in hand and waits for it.
  void Stop();
  std::filesystem::path Folder();

 private:
  void Queue(const std::string& message, const std::string& attachmentText, const std::string& description,
             const std::vector<std::string>* attachments, const std::vector<std::string>* recipients);
  void Run();
  void Log(int32_t level, const std::string& text);
  // Sends every file present, oldest first; false when a delivery failed
  // and the rest should wait.
  bool SendPending();
  bool WaitFor(std::chrono::milliseconds delay);
  bool TakeFolderLock();
  void RemoveStaleTemporaries();
  // A mail the folder does not let go is done with all the same: a sent one
  // is journalled (".sent"), and the fault is logged once.
  std::filesystem::path JournalName();
  void ReadJournal();
  // False when the journal cannot be written.
  bool WriteJournal();
  void ForgetRemovedMails();
  void KeepSent(const std::filesystem::path& file, const std::string& error);
  void SetAside(const std::filesystem::path& file, const std::filesystem::path& failed);
  void ReportFolderFault(const std::string& what);
  std::string NextFileName();
  Ref<IEmailConfig> Config();

  TEMailQueueOptions options_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool pending_ = false;
  std::thread thread_;
  std::filesystem::path folder_;
  int lockFd_ = -1;
  unsigned counter_ = 0;
  // Used by the thread alone.
  std::set<std::filesystem::path> sent_, stuck_;
  bool folderFaultReported_ = false;
};

}  // namespace qv
