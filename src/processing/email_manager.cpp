/*
 * Queues outgoing mails as files in a folder and sends them over SMTP from one background thread.
 * Queueing writes a file with the envelope and the finished message, sets pending_ and starts or
 * wakes the thread; the thread takes the folder lock, cleans up once, then passes over the files,
 * deleting sent ones, renaming refused ones and leaving the rest for later. The file is the only
 * hand-over between the two sides, so a queued mail outlasts the process. lock_ guards stop_,
 * pending_, thread_, folder_ and counter_, while sent_, stuck_ and lockFd_ belong to the sending
 * thread until Stop has joined it. Stopping is final: a stopped queue still accepts mails but
 * starts no thread again.
 */
#include "processing/email_manager.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "config/framework_config.h"
#include "framework/framework.h"
#include "framework/ip_addr_table.h"
#include "platform/app_paths.h"
#include "util/curl_library.h"
#include "util/encoders.h"
#include "util/http_get.h"
#include "util/safe_file_writer.h"
#include "util/utf8_text.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "EMail";
// A file with this extension and no leading dot is a mail waiting to be sent; the sending pass
// ignores other names.
constexpr const char* kMailExtension = ".mail";
// A temporary file of a write that a crash interrupted is older than this.
constexpr auto kStaleTemporary = std::chrono::minutes(10);

void FrameworkLog(int32_t level, const std::string& text) {
  try {
    GetFramework()->GetLog()->LogMessage(level, kCaption, text);
  } catch (const std::exception&) {
    // Without a log the queue still works.
  }
}

// A header's value on one line: control characters become blanks.
std::string OneLine(std::string_view text) {
  std::string out(text);
  // A CR or LF left in the value would end the header and begin another one.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F; });
}

// Base64 in lines of 76 characters, each ended by CR LF.
std::string Base64Lines(std::string_view bytes) {
  const std::string flat = Base64Encode(bytes);
  std::string out;
  // Two line-end characters for every 76 are one for every 38; the last 2 cover a short final
  // line.
  out.reserve(flat.size() + flat.size() / 38 + 2);
  for (size_t i = 0; i < flat.size(); i += 76) out.append(flat, i, 76).append("\r\n");
  return out;
}

// An unstructured header value: as it is when it is short plain ASCII,
// otherwise UTF-8 encoded words of at most 45 bytes each, never splitting a
// character, on folded lines.
std::string HeaderText(std::string_view text) {
  const std::string line = OneLine(EnsureUtf8(text));
  // The limit keeps the header with its name below the 998 characters a mail line may have.
  if (PlainAscii(line) && line.size() <= 900) return line;
  std::string out;
  size_t at = 0;
  while (at < line.size()) {
    // 45 bytes become 60 Base64 characters, 72 with the 12 of the frame, within the 75 an encoded
    // word may have. The end then moves back while it points at a UTF-8 continuation byte: a
    // two-byte character at offsets 44 and 45 moves it from 45 to 44. It stays beyond the start,
    // so each round makes progress.
    size_t end = std::min(line.size(), at + 45);
    while (end < line.size() && end > at + 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    // A line end followed by a blank folds the header; readers drop this gap between two encoded
    // words.
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64Encode(std::string_view(line).substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

// A file name as a Content-Disposition parameter: quoted plain ASCII, or
// the RFC 2231 form for anything else.
std::string FileNameParameter(std::string_view name) {
  std::string clean = OneLine(EnsureUtf8(name));
  if (PlainAscii(clean)) {
    // A quote would end the quoted name and a backslash would escape the character after it.
    std::replace(clean.begin(), clean.end(), '"', '_');
    std::replace(clean.begin(), clean.end(), '\\', '_');
    return "filename=\"" + clean + "\"";
  }
  return "filename*=UTF-8''" + UrlEncode(clean);
}

std::string Guid() {
  std::string g = NewGuidText();
  // The braces go because the text becomes part of the boundary and the Message-ID.
  g.erase(std::remove_if(g.begin(), g.end(), [](char c) { return c == '{' || c == '}'; }), g.end());
  return g;
}

std::string HostName() {
  char name[256] = {0};
  // The last byte of the zeroed buffer is never offered, so a name that was cut still ends in a
  // NUL.
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  // Other characters are dropped because the name forms the right side of the Message-ID.
  std::string host;
  for (const char* p = name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-') host += *p;
  return host.empty() ? "localhost" : host;
}

std::string ReadWholeFile(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that cannot be opened fails the input stream. An empty one counts as read: inserting
  // nothing marks the output stream, which is not asked.
  ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

// The queue's file: the envelope ("MAIL FROM:<a>", one "RCPT TO:<b>" a
// recipient), a blank line, then the message as it is sent.
std::string MailFileText(const TOutgoingMail& mail) {
  std::string text = "MAIL FROM:<" + mail.From + ">\r\n";
  for (const auto& to : mail.To) text += "RCPT TO:<" + to + ">\r\n";
  return text + "\r\n" + BuildMimeMessage(mail);
}

// Takes apart what MailFileText puts together. Any unknown line before the blank one makes the
// whole file unreadable.
bool ReadMailFile(const std::string& text, std::string& from, std::vector<std::string>& to, std::string& message) {
  size_t at = 0;
  while (true) {
    const size_t end = text.find("\r\n", at);
    // The text ended before the blank line, so the envelope is incomplete.
    if (end == std::string::npos) return false;
    const std::string_view line(text.data() + at, end - at);
    at = end + 2;
    if (line.empty()) break;
    if (line.substr(0, 11) == "MAIL FROM:<" && line.back() == '>') {
      // 11 is the length of the prefix and the twelfth character left out is the closing bracket:
      // "MAIL FROM:<a@b>" has 15 characters, and the 3 from offset 11 are "a@b".
      from = std::string(line.substr(11, line.size() - 12));
    } else if (line.substr(0, 9) == "RCPT TO:<" && line.back() == '>') {
      to.emplace_back(line.substr(9, line.size() - 10));
    } else {
      return false;
    }
  }
  message = text.substr(at);
  // A mail without a recipient cannot be delivered, so it counts as unreadable too.
  return !to.empty();
}

// An envelope address as SMTP carries it: printable, no blanks or angle
// brackets (a NUL would cut it short where libcurl reads it).
bool EnvelopeAddress(std::string_view address) {
  return std::all_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7F && c != '<' && c != '>';
  });
}

// Why a queue file's mail must not be sent as it is; empty when it may. A
// multipart message ends with its closing boundary: without it the file was
// cut inside its body.
std::string MailFileProblem(const std::string& from, const std::vector<std::string>& to, const std::string& message) {
  // An empty sender passes, since the test holds for an empty text, and SMTP knows it as the null
  // sender. An empty recipient is turned down separately.
  if (!EnvelopeAddress(from)) return "its sender is no address";
  for (const auto& r : to)
    if (r.empty() || !EnvelopeAddress(r)) return "a recipient is no address";
  if (message.empty()) return "it holds no message";
  const size_t headersEnd = message.find("\r\n\r\n");
  if (headersEnd == std::string::npos) return "its message has no body";
  const std::string_view headers(message.data(), headersEnd);
  const size_t at = headers.find("boundary=\"");
  // Without a boundary the message is not multipart and has no closing line to look for.
  if (at == std::string_view::npos) return {};
  const size_t close = headers.find('"', at + 10);
  if (close == std::string_view::npos) return "its message has no body";
  // With the boundary X this is a line end followed by "--X--".
  const std::string last = "\r\n--" + std::string(headers.substr(at + 10, close - at - 10)) + "--";
  // Searched from the back, and only line ends may follow it. A match before the end of the
  // headers does not count as the closing line.
  const size_t end = message.rfind(last);
  if (end == std::string::npos || end < headersEnd ||
      message.find_first_not_of("\r\n", end + last.size()) != std::string::npos)
    return "its message is cut short";
  return {};
}

// Host and port of a configured SMTP server; false for a text that is no
// host name or address, which never reaches the address given to libcurl.
bool ParseSMTPHost(const std::string& text, std::string& host, std::string& port) {
  // Accepts "mail:587" as host "mail" and port "587", and "[::1]:2525" as host "[::1]" and port
  // "2525"; the brackets stay because the URL needs them. Without a port it is 25.
  std::string rest = text;
  port = "25";
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string::npos) return false;
    host = rest.substr(0, close + 1);
    rest = rest.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
    if (!std::all_of(host.begin() + 1, host.end() - 1, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
      return false;
  } else {
    const size_t colon = rest.rfind(':');
    // Without a colon the position is npos and the whole text is the host. An IPv6 address without
    // brackets leaves a colon in the host and is turned down below.
    host = rest.substr(0, colon);
    if (colon != std::string::npos) port = rest.substr(colon + 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        }))
      return false;
  }
  if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  // At most five digits get here, so the conversion cannot overflow; 0 and 65536 to 99999 are
  // turned down by the range.
  const long number = std::stol(port);
  return number > 0 && number < 65536;
}

// The read position in a message being uploaded. It points at the caller's text, which has to
// outlive the transfer.
struct TUpload {
  const std::string* Text;
  size_t At = 0;
};

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // The pointer leads to the caller's own function object, which has to stay alive until the
  // transfer returns.
  const auto* cancelled = static_cast<const std::function<bool()>*>(user);
  return (*cancelled)() ? 1 : 0;  // non-zero aborts the transfer
}

// How far an SMTP exchange got: a refusal before MAIL FROM (the greeting,
// HELO/EHLO, AUTH) is the server's, not the mail's.
enum class TSMTPStage { ssGreeting, ssSession, ssMail };

// Follows the commands libcurl sends; nothing of them is kept or logged.
int TraceStage(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  // For SMTP the outgoing headers are the command lines; replies, message data and libcurl's own
  // remarks come with other types.
  if (type != CURLINFO_HEADER_OUT || size < 4) return 0;
  auto* stage = static_cast<TSMTPStage*>(user);
  const std::string_view verb(data, 4);
  // The first four letters are enough to tell the commands apart; "STAR" begins STARTTLS. Other
  // commands leave the stage as it was.
  if (verb == "EHLO" || verb == "HELO" || verb == "AUTH" || verb == "STAR")
    *stage = TSMTPStage::ssSession;
  else if (verb == "MAIL" || verb == "RCPT" || verb == "DATA")
    *stage = TSMTPStage::ssMail;
  return 0;
}

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<TUpload*>(user);
  // With a buffer of 65536 bytes a text of 100000 goes out as 65536, then 34464, then 0, which
  // tells libcurl that the upload is complete.
  const size_t n = std::min(size * count, upload->Text->size() - upload->At);
  std::copy_n(upload->Text->data() + upload->At, n, buffer);
  upload->At += n;
  return n;
}

}  // namespace

std::string BuildMimeMessage(const TOutgoingMail& mail) {
  // Base64 has no underscore, so this boundary cannot turn up inside a part.
  const std::string boundary = "=_qv_" + Guid();
  std::string to;
  for (const auto& r : mail.To) to += (to.empty() ? "" : ", ") + OneLine(r);
  std::string text = "From: " + OneLine(mail.From) + "\r\n" + "To: " + to + "\r\n" +
                     "Subject: " + HeaderText(mail.Subject) + "\r\n" + "Date: " + OneLine(mail.Date) + "\r\n" +
                     "Message-ID: <" + OneLine(mail.MessageID) + ">\r\n" + "MIME-Version: 1.0\r\n" +
                     "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  // Each part is Base64, whatever it holds, so no 8-bit bytes, overlong lines or lines with a
  // leading dot reach the server. The headers passed in have to end with a line end. The part ends
  // with one as well, so the next boundary starts a line of its own.
  const auto part = [&](const std::string& headers, std::string_view bytes) {
    text += "--" + boundary + "\r\n" + headers + "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(bytes);
  };
  // The body part is written even when it is empty; the attachment text gets a part only when
  // there is some.
  part("Content-Type: text/plain; charset=UTF-8\r\n", EnsureUtf8(mail.Body));
  if (!mail.AttachmentText.empty())
    part("Content-Type: text/plain; charset=UTF-8\r\nContent-Disposition: attachment; filename=\"attachment.txt\"\r\n",
         EnsureUtf8(mail.AttachmentText));
  for (const auto& [name, bytes] : mail.Files)
    part("Content-Type: application/octet-stream\r\nContent-Disposition: attachment; " + FileNameParameter(name) +
             "\r\n",
         bytes);
  return text + "--" + boundary + "--\r\n";
}

// Sends one message and blocks until it is done, cancelled or timed out. Error is filled for every
// result but srSent.
TSMTPResult SendSMTP(const std::string& Host, const std::string& From, const std::vector<std::string>& To,
                     const std::string& Message, long TimeoutSeconds, std::string& Error,
                     const std::function<bool()>& Cancelled) {
  std::string host, port;
  if (!ParseSMTPHost(Host, host, port)) {
    Error = "SMTP host \"" + OneLine(Host) + "\" is no host name";
    // A wrong host is a matter of settings, so the mail waits for a corrected one and is not given
    // up.
    return TSMTPResult::srRetry;
  }
  const TCurlLibrary* api = CurlLibrary();
  if (!api) {
    Error = "SMTP client could not be created";
    return TSMTPResult::srRetry;
  }
  // The handle is freed on each way out.
  std::unique_ptr<CURL, void (*)(CURL*)> curl(api->EasyInit(), api->EasyCleanup);
  if (!curl) {
    Error = "SMTP client could not be created";
    return TSMTPResult::srRetry;
  }
  curl_slist* recipients = nullptr;
  for (const auto& to : To) recipients = api->SlistAppend(recipients, ("<" + to + ">").c_str());
  // libcurl does not copy the recipient list, so it has to live until the transfer is over.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> held(recipients, api->SlistFreeAll);
  const auto set = api->EasySetopt;
  CURL* c = curl.get();
  // Starts empty, so that an empty buffer after a failure means libcurl left no details and its
  // general text for the result is used.
  char error[CURL_ERROR_SIZE] = {0};
  TUpload upload{&Message};
  const std::string url = "smtp://" + host + ":" + port;
  const std::string from = "<" + From + ">";
  set(c, CURLOPT_URL, url.c_str());
  set(c, CURLOPT_PROTOCOLS_STR, "smtp");
  set(c, CURLOPT_MAIL_FROM, from.c_str());
  set(c, CURLOPT_MAIL_RCPT, recipients);
  set(c, CURLOPT_UPLOAD, 1L);
  set(c, CURLOPT_READFUNCTION, &ReadUpload);
  set(c, CURLOPT_READDATA, &upload);
  set(c, CURLOPT_CONNECTTIMEOUT, std::min(TimeoutSeconds, 10L));
  set(c, CURLOPT_TIMEOUT, TimeoutSeconds);
  set(c, CURLOPT_NOSIGNAL, 1L);
  set(c, CURLOPT_ERRORBUFFER, error);
  // Written by the debug callback during the transfer. libcurl calls that function only in verbose
  // mode, so without CURLOPT_VERBOSE the stage would stay at the greeting and no mail would ever
  // count as refused.
  TSMTPStage stage = TSMTPStage::ssGreeting;
  set(c, CURLOPT_DEBUGFUNCTION, &TraceStage);
  set(c, CURLOPT_DEBUGDATA, &stage);
  set(c, CURLOPT_VERBOSE, 1L);
  // The progress function is called only when CURLOPT_NOPROGRESS is 0.
  if (Cancelled) {
    set(c, CURLOPT_NOPROGRESS, 0L);
    set(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    set(c, CURLOPT_XFERINFODATA, &Cancelled);
  }
  const CURLcode result = api->EasyPerform(c);
  if (result == CURLE_OK) return TSMTPResult::srSent;
  // Stays 0 when the server never replied, so a failed connection or a timeout before the greeting
  // leads to a retry.
  long code = 0;
  api->EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &code);
  Error = std::string("SMTP delivery to ") + url + " failed: " + (error[0] ? error : api->EasyStrerror(result));
  // Only a refusal of this mail fails it; a refused connection or session,
  // or "530 authentication required", is the server's and every mail waits.
  const bool mailRefused = stage == TSMTPStage::ssMail && code >= 500 && code <= 599 && code != 530;
  // A 550 to RCPT refuses the mail and a 451 there is tried again. A 535 to AUTH is also tried
  // again, but comes with this note because the session was refused.
  if (!mailRefused && code >= 500) Error += " (the server refused the session, code " + std::to_string(code) + ")";
  return mailRefused ? TSMTPResult::srRefused : TSMTPResult::srRetry;
}

TEMailManager::TEMailManager(TEMailQueueOptions options) : options_(std::move(options)) {
  if (!options_.Log) options_.Log = FrameworkLog;
}

void TEMailManager::Log(int32_t level, const std::string& text) { options_.Log(level, text); }

// Destroying a std::thread that is still joinable would end the program, so the thread is joined
// first.
TEMailManager::~TEMailManager() { Stop(); }

Ref<IEmailConfig> TEMailManager::Config() {
  return options_.Config ? options_.Config : GetFrameworkConfig()->GetEmailConfig();
}

// Settled at the first call and unchanged afterwards. It takes lock_, which is not recursive, so
// it must not be called with lock_ held.
fs::path TEMailManager::Folder() {
  std::lock_guard<std::mutex> g(lock_);
  if (folder_.empty())
    folder_ = options_.Folder.empty() ? fs::path(GetFramework()->GetMainDirectory()) / "EMAIL_OUT" : options_.Folder;
  return folder_;
}

std::string TEMailManager::NextFileName() {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  unsigned n;
  {
    std::lock_guard<std::mutex> g(lock_);
    n = ++counter_;
  }
  char name[96];
  // The padded time makes the order of the names the order of queueing, which the sending pass
  // relies on; unpadded, "9" would sort after "10". Process ID and counter keep names apart within
  // the same microsecond.
  std::snprintf(name, sizeof name, "%020lld-%d-%06u%s", static_cast<long long>(micros), static_cast<int>(::getpid()),
                n % 1000000, kMailExtension);
  return name;
}

// Answers an empty text when the mail is queued, otherwise the reason it was not. The unnamed flag
// has no effect.
std::string TEMailManager::QueueEMail(const std::string& message, const std::string& attachmentText,
                                      const std::string& description, const std::vector<std::string>* attachments,
                                      bool, const std::vector<std::string>* recipients) {
  if (attachmentText.size() > kMaxEMailAttachment) {
    const std::string why = "Dropped email message as oversized attachment: " + OneLine(description);
    Log(2, why);
    return why;
  }
  // Reports of failures come here: a mail that cannot be queued is logged
  // and answered, never raised into the failure being reported.
  try {
    Queue(message, attachmentText, description, attachments, recipients);
  } catch (const std::exception& e) {
    const std::string why = "EMail \"" + OneLine(description) + "\" could not be queued: " + e.what();
    Log(1, why);
    return why;
  }
  return {};
}

// Does the work of QueueEMail and throws when the mail cannot be built or written.
void TEMailManager::Queue(const std::string& message, const std::string& attachmentText,
                          const std::string& description, const std::vector<std::string>* attachments,
                          const std::vector<std::string>* recipients) {
  Ref<IEmailConfig> config = Config();
  TOutgoingMail mail;
  if (recipients) {
    for (const auto& r : *recipients) {
      if (MatchesEmailPattern(r))
        mail.To.push_back(r);
      else
        Log(2, "EMail recipient refused, it is no e-mail address: " + OneLine(r));
    }
  }
  // The administrator gets the mail when no recipients were given and also when none of them
  // passed the pattern.
  if (mail.To.empty()) mail.To.push_back(config->GetAdmin());
  mail.From = config->GetFrom();
  mail.Subject = description;
  mail.Body = message;
  mail.AttachmentText = attachmentText;
  mail.Date = RFC822Now();
  mail.MessageID = Guid() + "@" + HostName();
  if (attachments) {
    for (const auto& file : *attachments) {
      bool ok = false;
      std::string bytes = ReadWholeFile(file, ok);
      // A directory may open as a stream without an error, so the file type is checked too. The
      // mail goes out without the attachment.
      if (!ok || !fs::is_regular_file(file)) {
        Log(2, "EMail attachment could not be read: " + OneLine(file));
        continue;
      }
      // Just the last part of the path is sent as the attachment's name.
      mail.Files.emplace_back(fs::path(file).filename().string(), std::move(bytes));
    }
  }
  const fs::path folder = Folder();
  // Mails carry clinical text and crash reports: the owner's alone.
  MakePrivateFolder(folder);
  TSafeWriteOptions privateFile;
  privateFile.mode = 0600;
  WriteFileSafely(folder / NextFileName(), MailFileText(mail), privateFile);
  {
    std::lock_guard<std::mutex> g(lock_);
    // Set after the file is in place. Run clears the flag before it scans, so a mail that arrives
    // during a scan ends the next idle wait at once and is not left until the rescan.
    pending_ = true;
  }
  wake_.notify_all();
  Start();
}

std::string TEMailManager::SendAdminMessage(const std::string& body, const std::string& attachment,
                                            bool attachmentFlag, const std::vector<std::string>* recipients,
                                            const std::string& subjectPrefix) {
  if (attachment.size() > kMaxEMailAttachment) {
    const std::string why = "Dropped email message as oversized attachment: " + OneLine(subjectPrefix);
    Log(2, why);
    return why;
  }
  return QueueEMail(body, attachment, AdminMessageSubject(subjectPrefix, ProgramPath().string()), nullptr, attachmentFlag,
             recipients);
}

void TEMailManager::Start() {
  {
    std::lock_guard<std::mutex> g(lock_);
    // A joinable thread is already running. After Stop has moved the thread away, stop_ is what
    // prevents a new one.
    if (thread_.joinable() || stop_) return;
    thread_ = std::thread([this] { Run(); });
  }
  // The registered callback holds the queue weakly: it does not keep it alive, and does nothing
  // once it is gone.
  WeakRef<TEMailManager> self(this);
  try {
    GetFramework()->RegisterStartStop(150, "EMailQueue", nullptr, [self] {
      if (Ref<TEMailManager> queue = self.Lock()) queue->Stop();
    });
  } catch (const std::exception&) {
    // Without a framework the owner stops the queue.
  }
}

void TEMailManager::Stop() {
  std::thread running;
  {
    std::lock_guard<std::mutex> g(lock_);
    stop_ = true;
    // Moved out under the lock but joined without it, because the thread needs lock_ to see stop_
    // and would otherwise never end. A second call finds nothing to join.
    running = std::move(thread_);
  }
  wake_.notify_all();
  if (running.joinable()) running.join();
  // Only after the join, since the thread uses the descriptor. Closing it gives up the folder
  // lock.
  if (lockFd_ >= 0) {
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

bool TEMailManager::WaitFor(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> g(lock_);
  // Only stop_ ends this wait early. The wake-up for a new mail does not, so a failing server is
  // not tried again with every mail queued.
  wake_.wait_for(g, delay, [this] { return stop_; });
  return !stop_;
}

// One process sends from a folder at a time; the lock goes with the process,
// however it ends.
bool TEMailManager::TakeFolderLock() {
  const fs::path folder = Folder();
  try {
    MakePrivateFolder(folder);
  } catch (const fs::filesystem_error&) {
    return false;
  }
  // With O_CLOEXEC a program started from here does not inherit the descriptor and hold the lock
  // on; O_NOFOLLOW makes the call fail when the name is a symbolic link.
  const int fd = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // Does not wait: if another process holds the lock the answer is false, and Run asks again
  // later.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

void TEMailManager::RemoveStaleTemporaries() {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    const std::string name = entry.path().filename().string();
    // Temporary names begin with a dot and contain the mail extension. The lock file and the
    // journal do not contain it, so they stay.
    if (name.size() < 2 || name[0] != '.' || name.find(kMailExtension) == std::string::npos) continue;
    std::error_code timeError;
    const auto written = fs::last_write_time(entry.path(), timeError);
    // The age matters because other processes may be writing a mail right now; queueing takes no
    // folder lock.
    if (!timeError && now - written > kStaleTemporary) fs::remove(entry.path(), timeError);
  }
}

// The leading dot keeps the journal out of the sending pass.
fs::path TEMailManager::JournalName() { return Folder() / ".sent"; }

// The journal names the sent mails the folder did not let go, one a line:
// they are never sent again, and removed once the folder lets them.
void TEMailManager::ReadJournal() {
  bool ok = false;
  const std::string text = ReadWholeFile(JournalName(), ok);
  if (!ok) return;
  std::istringstream in(text);
  // Only plain names are taken, so an entry such as "../x" cannot lead to a file outside the
  // folder being removed.
  for (std::string name; std::getline(in, name);)
    if (!name.empty() && name.find('/') == std::string::npos && name[0] != '.') sent_.insert(Folder() / name);
  ForgetRemovedMails();
}

// Writes the whole of sent_ each time; an empty set removes the file. False means that the journal
// could not be written.
bool TEMailManager::WriteJournal() {
  std::string text;
  for (const fs::path& file : sent_) text += file.filename().string() + "\n";
  std::error_code ec;
  // Whatever was planted at the name goes; the journal is never written through a link.
  if (!fs::is_regular_file(fs::symlink_status(JournalName(), ec))) fs::remove(JournalName(), ec);
  try {
    if (text.empty()) {
      fs::remove(JournalName(), ec);
      return true;
    }
    TSafeWriteOptions privateFile;
    privateFile.mode = 0600;
    WriteFileSafely(JournalName(), text, privateFile);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TEMailManager::ForgetRemovedMails() {
  bool changed = false;
  for (auto it = sent_.begin(); it != sent_.end();) {
    std::error_code ec;
    fs::remove(*it, ec);
    // Asks for the entry itself and not what it points to, so a link with a missing target still
    // counts as present.
    if (!fs::exists(fs::symlink_status(*it, ec))) {
      it = sent_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) WriteJournal();
}

void TEMailManager::KeepSent(const fs::path& file, const std::string& error) {
  // Remembered first, so this process does not send the mail again even if the journal cannot be
  // written. The journal carries that over to the next process, which is why the report is worded
  // by its result.
  sent_.insert(file);
  const bool journalled = WriteJournal();
  ReportFolderFault("a sent mail cannot be removed (" + error + "); it stays there and is not sent again" +
                    (journalled ? "" : " by this process"));
}

void TEMailManager::SetAside(const fs::path& file, const fs::path& failed) {
  std::error_code ec;
  // With the new extension the file no longer matches the sending pass but stays for someone to
  // look at.
  fs::rename(file, failed, ec);
  if (!ec) return;
  // Left as it is, it would be tried again at every pass.
  stuck_.insert(file);
  ReportFolderFault("a mail cannot be set aside (" + ec.message() + "); it stays there and is not sent again");
}

void TEMailManager::ReportFolderFault(const std::string& what) {
  // Reported once in the life of the queue, since the same fault would come back with each mail or
  // pass.
  if (folderFaultReported_) return;
  folderFaultReported_ = true;
  Log(1, "The mail folder " + Folder().string() + " does not let go of its mails: " + what);
}

// Makes one pass over the folder. True means the pass is finished or the queue is stopping; false
// means the settings or the server failed and Run should wait before the next try.
bool TEMailManager::SendPending() {
  std::vector<fs::path> files;
  std::error_code ec;
  ForgetRemovedMails();
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] != '.' && entry.path().extension() == kMailExtension &&
        !sent_.count(entry.path()) && !stuck_.count(entry.path()))
      files.push_back(entry.path());
  }
  // A directory is listed in no particular order; sorting by name sends the oldest mail first.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    {
      std::lock_guard<std::mutex> g(lock_);
      if (stop_) return true;
    }
    bool ok = false;
    const std::string text = ReadWholeFile(file, ok);
    // A file that cannot be read at the moment is passed over and stays for the next pass.
    if (!ok || !fs::exists(file)) continue;
    std::string from, message, error;
    std::vector<std::string> to;
    fs::path failed = file;
    failed.replace_extension(".failed");
    const std::string problem =
        ReadMailFile(text, from, to, message) ? MailFileProblem(from, to, message) : "its envelope cannot be read";
    if (!problem.empty()) {
      Log(1, "EMail file is unreadable (" + problem + "), kept as " + failed.filename().string());
      SetAside(file, failed);
      continue;
    }
    std::string host;
    try {
      // Asked for each mail, before sending it; a failure here ends the pass with the file still
      // in place.
      host = Config()->GetSMTPHost();
    } catch (const std::exception& e) {
      Log(1, std::string("EMail settings could not be read: ") + e.what());
      return false;
    }
    // Lets Stop break off a running transfer, so it need not wait for the send timeout. The
    // broken-off mail keeps its file.
    const auto stopping = [this] {
      std::lock_guard<std::mutex> g(lock_);
      return stop_;
    };
    switch (SendSMTP(host, from, to, message, options_.SendTimeoutSeconds, error, stopping)) {
      case TSMTPResult::srSent:
        // A file that is already gone gives false without an error and needs nothing more; only a
        // real error leaves a sent mail behind.
        if (!fs::remove(file, ec) && ec) KeepSent(file, ec.message());
        break;
      case TSMTPResult::srRefused:
        Log(1, error + "; the mail is kept as " + failed.filename().string());
        SetAside(file, failed);
        // The refusal concerned this mail alone, so the pass goes on with the next one.
        break;
      case TSMTPResult::srRetry:
        Log(2, error + "; tried again later");
        // The remaining mails would meet the same server, so the pass ends here and the order is
        // kept.
        return false;
    }
  }
  return true;
}

void TEMailManager::Run() {
  auto delay = options_.FirstRetry;
  bool cleaned = false;
  while (true) {
    {
      std::lock_guard<std::mutex> g(lock_);
      if (stop_) return;
      // Cleared before the scan, so that a mail queued from now on is noticed even if the scan
      // misses it.
      pending_ = false;
    }
    if (lockFd_ < 0 && !TakeFolderLock()) {
      // Another process is sending from this folder. Mails queued here lie in the same folder, so
      // it can send them meanwhile.
      if (!WaitFor(options_.FirstRetry)) return;
      continue;
    }
    // Done once, and only with the folder lock held, so no two processes work on the journal. It
    // comes before the first pass, which must know the mails that were already sent.
    if (!cleaned) {
      RemoveStaleTemporaries();
      ReadJournal();
      cleaned = true;
    }
    if (SendPending()) {
      delay = options_.FirstRetry;
      std::unique_lock<std::mutex> g(lock_);
      // Besides a stop or a new mail here, the rescan time ends the wait, which finds the files
      // other processes have put into the folder.
      wake_.wait_for(g, options_.IdleRescan, [this] { return stop_ || pending_; });
    } else {
      if (!WaitFor(delay)) return;
      // The wait doubles up to its limit: with a first wait of 1 minute and a last of 5 it is 1,
      // 2, 4, 5, 5. A completed pass sets it back.
      delay = std::min(delay * 2, options_.LastRetry);
    }
  }
}

namespace {
// The program has the queue from start; a test that installs another or the
// recording stand-in puts it back when done.
const bool installed = [] {
  // Construction just stores the options; folder, settings and thread are first touched when a
  // mail is queued, so this can run before the framework exists.
  SetEMailManager(MakeRef<TEMailManager>());
  return true;
}();
}  // namespace

}  // namespace qv
