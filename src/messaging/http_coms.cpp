#include "messaging/http_coms.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>

#include "config/framework_config.h"
#include "config/general_config.h"
#include "hl7/hl7_registrar.h"
#include "messaging/common_server.h"
#include "platform/text_case.h"
#include "util/curl_library.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/http_get.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// An answer larger than this is refused rather than held in memory.
constexpr size_t kMaxBody = 64 * 1024 * 1024;
constexpr long kConnectSeconds = 15;
constexpr long kSilenceSeconds = 120;

// The whole-exchange limit of a request that gives none: a peer that
// trickles a byte a second must not hold a send for ever.
std::atomic<int32_t>& DefaultTimeout() {
  static std::atomic<int32_t> seconds{TBaseComsObject::kDefaultExchangeSeconds};
  return seconds;
}

std::mutex& TrustLock() {
  static std::mutex m;
  return m;
}
std::string& TrustedFile() {
  static std::string f;
  return f;
}

struct TTransfer {
  std::string* Body;
  bool TooLarge = false;
  TBaseComsObject::TAnswer* Answer;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  if (t->Body->size() + bytes > kMaxBody) {
    t->TooLarge = true;
    return 0;
  }
  t->Body->append(data, bytes);
  return bytes;
}

// Header lines; a new status line (after a redirect or "100 Continue")
// starts the set again.
size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.compare(0, 5, "HTTP/") == 0) {
    t->Answer->Headers.clear();
    t->Answer->RawHeaders.clear();
    const size_t a = line.find(' ');
    const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    t->Answer->StatusText = b == std::string::npos ? "" : line.substr(b + 1);
  } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
    t->Answer->Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  if (!line.empty()) t->Answer->RawHeaders += line + "\r\n";
  return bytes;
}

int32_t ToInt(const std::string& text) {
  try {
    return text.empty() ? 0 : static_cast<int32_t>(std::stol(text));
  } catch (const std::exception&) {
    return 0;
  }
}

const char* const kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

int MonthOf(const std::string& item) {
  for (int i = 0; i < 12; ++i)
    if (SameText(item, kMonths[i])) return i + 1;
  return 0;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The next item ended by the separator (or by the end), blanks around it
// dropped.
std::string NextItem(const std::string& s, size_t& pos, char separator) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  const size_t end = s.find(separator, pos);
  std::string item = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  pos = end == std::string::npos ? s.size() : end + 1;
  return Trim(item);
}

// The Authorization value of basic authentication; empty when it is off or
// there are no credentials.
std::string BasicAuthorization(const TConnectionProperties& p) {
  if (!p.BasicAuthentication || (p.Username.empty() && p.Password.empty())) return {};
  return "Basic " + Base64Encode(p.Username + ":" + p.Password);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> BuildHeaders(const TConnectionProperties& p) {
  std::vector<std::pair<std::string, std::string>> list;
  if (!p.Accept.empty()) list.emplace_back("Accept-Types", p.Accept);
  if (!p.AcceptEncoding.empty()) list.emplace_back("Accept-Encoding", p.AcceptEncoding);
  if (!p.ContentEncoding.empty()) list.emplace_back("Content-Encoding", p.ContentEncoding);
  if (!p.ContentType.empty()) list.emplace_back("Content-Type", p.ContentType);
  if (!p.ExtraHeaders.empty()) {
    std::string text = "nothing\r\n";
    for (size_t i = 0; i < p.ExtraHeaders.size(); ++i) text += (i ? "\r\n" : "") + p.ExtraHeaders[i];
    list.emplace_back("Dummy-Header", text);
  }
  if (const std::string auth = BasicAuthorization(p); !auth.empty()) list.emplace_back("Authorization", auth);
  return list;
}

TDateTime ParseHttpDate(const std::string& input) {
  std::string s = Trim(input);
  if (s.empty()) return 0;
  int year = 0, month = 0, day = 1, hour = 0, minute = 0, second = 0;
  std::string zone;
  try {
    for (const char* d : kDays)
      if (s.size() >= 3 && SameText(s.substr(0, 3), d)) {
        const size_t blank = s.find(' ');
        s = blank == std::string::npos ? "" : Trim(s.substr(blank + 1));
        break;
      }
    const size_t firstBlank = s.find(' ');
    const size_t dash = s.find('-');
    const char separator = dash != std::string::npos && dash >= 1 && dash < firstBlank ? '-' : ' ';
    size_t pos = 0;
    const std::string first = NextItem(s, pos, separator);
    const std::string other = NextItem(s, pos, separator == '-' ? '-' : ' ');
    auto dayOf = [](const std::string& t) { return IsNumber(t) ? std::stoi(t) : 1; };
    if (MonthOf(first) != 0) {
      month = MonthOf(first);
      day = dayOf(other);
    } else {
      day = dayOf(first);
      month = MonthOf(other);
    }
    std::string yearItem = NextItem(s, pos, ' ');
    std::string timeItem;
    if (!IsNumber(yearItem)) {
      timeItem = yearItem;
      yearItem = Trim(s.substr(pos));
      pos = s.size();
    } else if (s.find(':', pos) != std::string::npos) {
      timeItem = NextItem(s, pos, ' ');
    }
    zone = Trim(s.substr(std::min(pos, s.size())));
    year = std::stoi(yearItem);
    if (year < 80)
      year += 2000;
    else if (year < 100)
      year += 1900;
    if (!timeItem.empty()) {
      size_t tp = 0;
      hour = std::stoi(NextItem(timeItem, tp, ':'));
      minute = std::stoi(NextItem(timeItem, tp, ':'));
      const std::string sec = NextItem(timeItem, tp, ':');
      second = sec.empty() ? 0 : std::stoi(sec);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  int64_t offsetMinutes = 0;
  if (zone.size() > 4 && (zone[0] == '+' || zone[0] == '-') && IsNumber(zone.substr(1, 4))) {
    offsetMinutes = std::stoi(zone.substr(1, 2)) * 60 + std::stoi(zone.substr(3, 2));
    if (zone[0] == '-') offsetMinutes = -offsetMinutes;
  }
  const int64_t utc =
      (DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) - offsetMinutes * 60;
  const time_t t = static_cast<time_t>(utc);
  tm local{};
  long gmtoff = 0;
  if (localtime_r(&t, &local)) gmtoff = local.tm_gmtoff;
  // Days from 1899-12-30 to 1970-01-01: 25569.
  return 25569.0 + static_cast<double>(utc + gmtoff) / 86400.0;
}

std::string TBaseComsObject::TAnswer::Header(const std::string& name) const {
  for (const auto& [n, v] : Headers)
    if (SameText(n, name)) return v;
  return {};
}

TBaseComsObject::~TBaseComsObject() {
  if (registered_ && connection_) GetSocketPool()->RemoveActive(connection_.get());
}

void TBaseComsObject::SetDefaultTimeout(int32_t seconds) {
  DefaultTimeout() = seconds > 0 ? seconds : kDefaultExchangeSeconds;
}

void TBaseComsObject::SetTrustedCertificates(const std::string& file) {
  std::lock_guard<std::mutex> g(TrustLock());
  TrustedFile() = file;
}

std::shared_ptr<TPooledConnection> TBaseComsObject::Connection() {
  if (!connection_) connection_ = std::make_shared<TPooledConnection>();
  return connection_;
}

void TBaseComsObject::Register() {
  GetSocketPool()->AddActive(Connection());
  registered_ = true;
}

void TBaseComsObject::Unregister() {
  if (connection_) GetSocketPool()->RemoveActive(connection_.get());
  registered_ = false;
  connection_.reset();
}

void TBaseComsObject::Disconnect() {
  if (!connection_) return;
  connection_->Cut();
  // A cut connection is not taken again: the next request opens a new one.
  if (registered_) GetSocketPool()->RemoveActive(connection_.get());
  registered_ = false;
  connection_.reset();
}

void TBaseComsObject::Acquire(const std::string& key) {
  Unregister();
  connection_ = GetSocketPool()->Take(key);
  registered_ = true;
}

void TBaseComsObject::Release(const std::string& key) {
  if (!connection_) return;
  GetSocketPool()->GiveBack(key, std::move(connection_));
  connection_.reset();
  registered_ = false;
}

void TBaseComsObject::ApplyProperties(const TConnectionProperties& properties) {
  request_.Accept = properties.Accept;
  request_.AcceptEncoding = properties.AcceptEncoding;
  request_.BasicAuthentication = properties.BasicAuthentication;
  request_.Connection = properties.Connection;
  request_.ContentEncoding = properties.ContentEncoding;
  request_.ContentType = properties.ContentType;
  request_.Password = properties.Password;
  request_.Username = properties.Username;
  request_.ExtraHeaders = properties.ExtraHeaders;
}

void TBaseComsObject::RefuseStatusFrom(long lowest) {
  const long s = answer_.Status;
  if (s >= lowest && s != 500)
    throw EHttpError((answer_.StatusText.empty() ? "HTTP Error" : answer_.StatusText) + " (" + std::to_string(s) + ")",
                     s);
}

std::string TBaseComsObject::Get(const std::string& url) {
  std::string reply;
  Perform(url, nullptr, reply, 0);
  ReadResponseHeaders();
  return reply;
}

void TBaseComsObject::Post(const std::string& url, const std::string& request, std::string& reply, int32_t timeOut) {
  Perform(url, &request, reply, timeOut);
  ReadResponseHeaders();
}

std::string TBaseComsObject::UserAgent() const {
  if (!userAgent_.empty()) return userAgent_;
  std::string id, web;
  try {
    id = GetHL7Registrar()->GetApplicationHD()->GetUniversalID();
  } catch (const std::exception&) {
    // No registrar yet: the program's name alone.
  }
  try {
    web = MessagingFramework()->GetGlobalStorage()->ReadString("MESSAGING", "PRODUCT_WEB_ADDRESS", "");
  } catch (const std::exception&) {
  }
  std::string agent = (id.empty() ? std::string("QvADLEdit") : id) + "/" + ClientKind();
  if (!web.empty()) agent += " (" + web + ")";
  // One header line, whatever the settings hold.
  std::erase_if(agent, [](char c) { return static_cast<unsigned char>(c) < 32; });
  return agent;
}

void TBaseComsObject::Perform(const std::string& url, const std::string* body, std::string& reply, int32_t timeOut) {
  const TCurlLibrary* api = CurlLibrary();
  if (!api) ExceptionFactory().RaiseError<EHL7SocketError>(this, "HTTP client could not be created");
  std::shared_ptr<TPooledConnection> connection = Connection();
  CURL* c = connection->Handle();
  const auto set = api->EasySetopt;
  reply.clear();
  answer_ = TAnswer();
  TTransfer transfer{&reply, false, &answer_};
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  bool typed = false;
  for (const std::string& h : RequestHeaders()) {
    headers = api->SlistAppend(headers, h.c_str());
    typed |= SameText(std::string_view(h).substr(0, 13), "Content-Type:");
  }
  // A body without a type goes without one, not as a form.
  if (body && !typed) headers = api->SlistAppend(headers, "Content-Type:");
  // No "Expect: 100-continue" pause before a body.
  headers = api->SlistAppend(headers, "Expect:");
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, api->SlistFreeAll);
  set(c, CURLOPT_URL, url.c_str());
  set(c, CURLOPT_PROTOCOLS_STR, "http,https");
  set(c, CURLOPT_FOLLOWLOCATION, 0L);
  set(c, CURLOPT_SSL_VERIFYPEER, 1L);
  set(c, CURLOPT_SSL_VERIFYHOST, 2L);
  {
    std::lock_guard<std::mutex> g(TrustLock());
    set(c, CURLOPT_CAINFO, TrustedFile().empty() ? nullptr : TrustedFile().c_str());
  }
  set(c, CURLOPT_NOSIGNAL, 1L);
  set(c, CURLOPT_TCP_KEEPALIVE, 1L);
  set(c, CURLOPT_TCP_KEEPIDLE, 10L);
  set(c, CURLOPT_TCP_KEEPINTVL, 1L);
  set(c, CURLOPT_CONNECTTIMEOUT, timeOut > 0 ? static_cast<long>(timeOut) : kConnectSeconds);
  set(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(c, CURLOPT_LOW_SPEED_TIME, kSilenceSeconds);
  set(c, CURLOPT_TIMEOUT, static_cast<long>(timeOut > 0 ? timeOut : DefaultTimeout().load()));
  set(c, CURLOPT_USERAGENT, UserAgent().c_str());
  set(c, CURLOPT_HTTPHEADER, headerList.get());
  if (body) {
    set(c, CURLOPT_POST, 1L);
    set(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    set(c, CURLOPT_POSTFIELDS, body->data());
  } else {
    set(c, CURLOPT_HTTPGET, 1L);
  }
  set(c, CURLOPT_WRITEFUNCTION, &CollectBody);
  set(c, CURLOPT_WRITEDATA, &transfer);
  set(c, CURLOPT_HEADERFUNCTION, &CollectHeader);
  set(c, CURLOPT_HEADERDATA, &transfer);
  set(c, CURLOPT_ERRORBUFFER, error);
  connection->BeginTransfer();
  const CURLcode result = api->EasyPerform(c);
  // The handle outlives this call: nothing of it may point here.
  set(c, CURLOPT_HTTPHEADER, nullptr);
  set(c, CURLOPT_ERRORBUFFER, nullptr);
  set(c, CURLOPT_POSTFIELDS, nullptr);
  set(c, CURLOPT_WRITEDATA, nullptr);
  set(c, CURLOPT_HEADERDATA, nullptr);
  if (transfer.TooLarge)
    ExceptionFactory().RaiseError<EHL7SocketError>(this, "The answer of " + url + " is larger than the limit");
  if (result != CURLE_OK) {
    if (connection->WasCut())
      ExceptionFactory().RaiseError<EHL7SocketError>(this, "Connection to " + url + " was closed");
    ExceptionFactory().RaiseError<EHL7SocketError>(
        this, "HTTP request to " + url + " failed: " + (error[0] ? error : api->EasyStrerror(result)));
  }
  api->EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &answer_.Status);
  CheckStatus();
}

// Indy.

std::vector<std::string> TIndyHttpComs::RequestHeaders() {
  std::vector<std::string> lines;
  const TConnectionProperties& p = request_;
  if (!p.Accept.empty()) lines.push_back("Accept: " + p.Accept);
  if (!p.Connection.empty()) lines.push_back("Connection: " + p.Connection);
  if (!p.AcceptEncoding.empty()) lines.push_back("Accept-Encoding: " + p.AcceptEncoding);
  if (!p.ContentEncoding.empty()) lines.push_back("Content-Encoding: " + p.ContentEncoding);
  if (const std::string auth = BasicAuthorization(p); !auth.empty()) lines.push_back("Authorization: " + auth);
  for (const std::string& x : p.ExtraHeaders) lines.push_back(x);
  return lines;
}

// Redirects are not followed, so a 3xx answer's body is no reply; an error
// status other than 500 is refused too; a 500 carries the server's error as
// its body.
void TIndyHttpComs::CheckStatus() { RefuseStatusFrom(300); }

void TIndyHttpComs::ReadResponseHeaders() {
  GetProperties().ContentEncoding = answer_.Header("Content-Encoding");
  GetProperties().ContentType = answer_.Header("Content-Type");
}

// WinInet.

std::vector<std::string> TWinInetComs::RequestHeaders() {
  std::vector<std::string> lines;
  for (const auto& [name, value] : BuildHeaders(request_)) lines.push_back(name + ": " + value);
  return lines;
}

void TWinInetComs::CheckStatus() { RefuseStatusFrom(300); }

void TWinInetComs::ReadResponseHeaders() {
  TConnectionProperties& p = GetProperties();
  p.StatusCode = static_cast<int32_t>(answer_.Status);
  p.ExtraHeaders.clear();
  SplitToList(TrimTrailingLineBreaks(answer_.RawHeaders), '\n', &p.ExtraHeaders);
  for (std::string& line : p.ExtraHeaders)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  p.ContentType = answer_.Header("Content-Type");
  p.ContentEncoding = answer_.Header("Content-Encoding");
  p.ContentLength = ToInt(answer_.Header("Content-Length"));
  p.Location = answer_.Header("Location");
  p.ETag = answer_.Header("ETag");
  p.Date = ParseHttpDate(answer_.Header("Date"));
  p.LastModified = ParseHttpDate(answer_.Header("Last-Modified"));
  p.Expires = ParseHttpDate(answer_.Header("Expires"));
}

Ref<IHttpComs> CreateConfiguredHttpComs(const Ref<IFramework>& framework) {
  std::string kind = "INDY";
  try {
    Ref<IFrameworkConfig> config = framework ? CreateFrameworkConfig(framework) : GetFrameworkConfig();
    kind = config->GetGeneralConfig()->GetHTTPClientImplementation();
  } catch (const std::exception&) {
    // Without settings the default client.
  }
  if (kind == "WININET") return MakeRef<TWinInetComs>();
  return MakeRef<TIndyHttpComs>();
}

}  // namespace qv
