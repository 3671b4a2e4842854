/*
 * Searches an LDAP directory for entries whose cn contains a text, and copies the replies into
 * objects that do not depend on the connection. The settings are shared behind a mutex, but a
 * search works only on the copy its caller passes in. It connects, caps the size of a reply, binds
 * anonymously, sends one filter and then reads the replies one at a time until the final result. A
 * deadline, an entry count and a byte count bound that loop. Failures leave through Fail as
 * exceptions, with the connection and the current message released by their owners.
 */
#include "pki/ldap_directory.h"

#include <ldap.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>

#include "framework/framework.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::mutex& SettingsLock() {
  static std::mutex m;
  return m;
}

// The reference may be used only while SettingsLock is held. An empty host here means that no
// caller's settings apply.
TLdapSettings& OwnSettings() {
  static TLdapSettings s;
  return s;
}

// Never returns, and the search relies on it: the lines after a call to Fail assume that the
// tested step succeeded.
[[noreturn]] void Fail(const TLdapSettings& s, const std::string& reason) {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(
      nullptr, "The directory at " + s.host + ":" + std::to_string(s.port) + " could not be searched: " + reason);
}

// Ends the connection on every way out of the search. It is declared there before any message, so
// messages are freed first.
struct TLdapHandle {
  LDAP* ld = nullptr;
  ~TLdapHandle() {
    if (ld) ldap_unbind_ext_s(ld, nullptr, nullptr);
  }
};

}  // namespace

std::string ldapAttribute::GetValue(int32_t index) const {
  // The range is tested before the cast, which would turn -1 into a huge index.
  return index >= 0 && index < GetCount() ? values_[static_cast<size_t>(index)] : std::string();
}

Ref<ldapAttribute> ldapEntry::FindAttribute(const std::string& name) const {
  // The first attribute of that name wins. The result is never null, so a caller can ask for its
  // count or values directly.
  for (const auto& a : attributes_)
    if (SameText(a->GetName(), name)) return a;
  return MakeRef<ldapAttribute>(name, std::vector<std::string>());
}

TLdapSettings GetLdapSettings() {
  {
    // The block ends the lock before the storage is read, so a slow storage does not hold up other
    // threads.
    std::lock_guard<std::mutex> g(SettingsLock());
    if (!OwnSettings().host.empty()) return OwnSettings();
  }
  // Each read passes the field's present value as its default, so a missing PORT stays 389. An
  // exception midway keeps what was read so far and the defaults for the rest.
  TLdapSettings s;
  try {
    if (Ref<IFramework> fw = GetFramework())
      if (Ref<IebStorage> st = fw->GetGlobalStorage()) {
        s.host = st->ReadString("LDAP", "HOST", "");
        s.port = st->ReadInteger("LDAP", "PORT", s.port);
        s.base = st->ReadString("LDAP", "BASE", s.base);
        s.timeLimit = st->ReadInteger("LDAP", "TIME_LIMIT", s.timeLimit);
        s.sizeLimit = st->ReadInteger("LDAP", "SIZE_LIMIT", s.sizeLimit);
      }
  } catch (const std::exception&) {
  }
  return s;
}

void SetLdapSettings(const TLdapSettings& settings) {
  std::lock_guard<std::mutex> g(SettingsLock());
  OwnSettings() = settings;
}

std::string LdapEscapeFilter(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // An unescaped ")" would close the filter early, and a zero byte would end it at c_str(). '*'
    // is 0x2a, so its halves 2 and 10 give "\2a", and "a*b" becomes "a\2ab".
    if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0') {
      const unsigned char u = static_cast<unsigned char>(c);
      out += '\\';
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// What the client takes whatever the directory sends: one reply message (a
// liblber limit, checked before the message is read), the whole answer's
// values, and entries when the search itself asks for no limit.
constexpr ber_len_t kMaxMessageBytes = 16 * 1024 * 1024;
constexpr size_t kMaxAnswerBytes = 64 * 1024 * 1024;
constexpr int32_t kMaxEntries = 1000;

// Why a reply could not be taken, in the reader's words rather than
// libldap's "Can't contact LDAP server" for everything after the connection.
std::string ReplyFault(LDAP* ld, int savedErrno) {
  // The order matters: a refused oversized reply also shows up as a lost server, so errno is
  // looked at before LDAP_SERVER_DOWN.
  int code = LDAP_OTHER;
  ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &code);
  if (code == LDAP_DECODING_ERROR) return "its reply could not be decoded";
  if (savedErrno == ERANGE)
    return "a reply of more than " + std::to_string(kMaxMessageBytes / (1024 * 1024)) + " MiB was refused";
  if (code == LDAP_SERVER_DOWN) return "the connection ended before the reply was complete, or the reply was malformed";
  return ldap_err2string(code);
}

void Abandon(LDAP* ld, int msgid) { ldap_abandon_ext(ld, msgid, nullptr, nullptr); }

}  // namespace

std::vector<Ref<ldapEntry>> LdapSearchByName(const std::string& text, const TLdapSettings& s) {
  if (s.host.empty()) Fail(s, "no directory server is configured");
  TLdapHandle h;
  const std::string uri = "ldap://" + s.host + ":" + std::to_string(s.port);
  if (ldap_initialize(&h.ld, uri.c_str()) != LDAP_SUCCESS) Fail(s, "the address is not valid");
  int version = LDAP_VERSION3;
  ldap_set_option(h.ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  // Otherwise libldap would follow referrals to servers other than the configured one.
  ldap_set_option(h.ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  // Zero or a negative limit becomes 10 seconds. The same value bounds the connection, the
  // synchronous calls, the server's search time and the loop below.
  timeval limit{s.timeLimit > 0 ? s.timeLimit : 10, 0};
  ldap_set_option(h.ld, LDAP_OPT_NETWORK_TIMEOUT, &limit);
  ldap_set_option(h.ld, LDAP_OPT_TIMEOUT, &limit);
  // Connects now rather than at the first request, because the size limit is set on the socket
  // buffer and must be in place before the first reply is read.
  int rc = ldap_connect(h.ld);
  if (rc != LDAP_SUCCESS) Fail(s, ldap_err2string(rc));
  Sockbuf* sb = nullptr;
  ber_len_t maxIncoming = kMaxMessageBytes;
  if (ldap_get_option(h.ld, LDAP_OPT_SOCKBUF, &sb) != LDAP_OPT_SUCCESS || !sb ||
      ber_sockbuf_ctrl(sb, LBER_SB_OPT_SET_MAX_INCOMING, &maxIncoming) != 1)
    Fail(s, "the reply limit could not be set");
  // No name and an empty password make a simple bind anonymous.
  berval anonymous{0, nullptr};
  // Cleared so that an ERANGE seen afterwards comes from this call and not an earlier one.
  errno = 0;
  rc = ldap_sasl_bind_s(h.ld, nullptr, LDAP_SASL_SIMPLE, &anonymous, nullptr, nullptr, nullptr);
  if (rc == LDAP_SERVER_DOWN || rc == LDAP_DECODING_ERROR) Fail(s, ReplyFault(h.ld, errno));
  if (rc != LDAP_SUCCESS) Fail(s, ldap_err2string(rc));
  const std::string filter = "(cn=*" + LdapEscapeFilter(text) + "*)";
  char cn[] = "cn", cert[] = "userCertificate;binary", arl[] = "authorityRevocationList;binary";
  char* attrs[] = {cn, cert, arl, nullptr};
  int msgid = 0;
  rc = ldap_search_ext(h.ld, s.base.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), attrs, 0, nullptr, nullptr, &limit,
                       s.sizeLimit, &msgid);
  if (rc != LDAP_SUCCESS) Fail(s, ldap_err2string(rc));
  // A directory that ignores the limit asked for is stopped at it.
  const int32_t maxEntries = s.sizeLimit > 0 ? s.sizeLimit : kMaxEntries;
  // Fixed once, so a server that trickles entries cannot extend it; the steady clock ignores
  // changes of the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit.tv_sec);
  std::vector<Ref<ldapEntry>> entries;
  size_t bytes = 0;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      Abandon(h.ld, msgid);
      Fail(s, "no complete answer within " + std::to_string(limit.tv_sec) + " s");
    }
    // Splits the rest into seconds and microseconds: 2500000 becomes 2 and 500000.
    timeval wait{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
    LDAPMessage* message = nullptr;
    errno = 0;
    const int type = ldap_result(h.ld, msgid, LDAP_MSG_ONE, &wait, &message);
    const int savedErrno = errno;
    // Takes the message before its type is tested, so each continue, return or Fail below frees
    // it.
    std::unique_ptr<LDAPMessage, int (*)(LDAPMessage*)> held(message, ldap_msgfree);
    if (type == 0) continue;  // the deadline decides
    if (type < 0) Fail(s, ReplyFault(h.ld, savedErrno));
    if (type == LDAP_RES_SEARCH_REFERENCE) continue;
    if (type == LDAP_RES_SEARCH_RESULT) {
      int code = LDAP_OTHER;
      if (ldap_parse_result(h.ld, message, &code, nullptr, nullptr, nullptr, nullptr, 0) != LDAP_SUCCESS)
        Fail(s, "its final reply could not be decoded");
      if (code == LDAP_SUCCESS || code == LDAP_SIZELIMIT_EXCEEDED) return entries;
      // A search base that does not exist is an empty answer, not a failure.
      if (code == LDAP_NO_SUCH_OBJECT) return {};
      Fail(s, ldap_err2string(code));
    }
    if (type != LDAP_RES_SEARCH_ENTRY) continue;
    // Tested before the entry is added: with a limit of 50 the 51st entry raises.
    if (static_cast<int32_t>(entries.size()) >= maxEntries) {
      Abandon(h.ld, msgid);
      Fail(s, "it sent more than the " + std::to_string(maxEntries) + " entries asked for");
    }
    char* dn = ldap_get_dn(h.ld, message);
    auto entry = MakeRef<ldapEntry>(dn ? dn : "");
    ldap_memfree(dn);
    BerElement* ber = nullptr;
    for (char* a = ldap_first_attribute(h.ld, message, &ber); a; a = ldap_next_attribute(h.ld, message, ber)) {
      std::vector<std::string> values;
      if (berval** v = ldap_get_values_len(h.ld, message, a)) {
        for (int i = 0; v[i]; ++i) {
          bytes += v[i]->bv_len;
          // Copied by length, since a DER certificate may contain zero bytes.
          values.emplace_back(v[i]->bv_val, v[i]->bv_len);
        }
        ldap_value_free_len(v);
      }
      std::string name = a;
      ldap_memfree(a);
      // "userCertificate;binary" is answered under its own name.
      entry->Add(MakeRef<ldapAttribute>(name, std::move(values)));
    }
    // The 0 frees only the cursor; the buffer it walks belongs to the message.
    ber_free(ber, 0);
    // Counted after the entry was copied, so the total can pass the cap by no more than one reply
    // message.
    if (bytes > kMaxAnswerBytes) {
      Abandon(h.ld, msgid);
      Fail(s, "its answer is larger than " + std::to_string(kMaxAnswerBytes / (1024 * 1024)) + " MiB");
    }
    entries.push_back(entry);
  }
}

}  // namespace qv
