#include "pki/ldap_directory.h"

#include <ldap.h>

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

TLdapSettings& OwnSettings() {
  static TLdapSettings s;
  return s;
}

[[noreturn]] void Fail(const TLdapSettings& s, const std::string& reason) {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(
      nullptr, "The directory at " + s.host + ":" + std::to_string(s.port) + " could not be searched: " + reason);
}

struct TLdapHandle {
  LDAP* ld = nullptr;
  ~TLdapHandle() {
    if (ld) ldap_unbind_ext_s(ld, nullptr, nullptr);
  }
};

}  // namespace

std::string ldapAttribute::GetValue(int32_t index) const {
  return index >= 0 && index < GetCount() ? values_[static_cast<size_t>(index)] : std::string();
}

Ref<ldapAttribute> ldapEntry::FindAttribute(const std::string& name) const {
  for (const auto& a : attributes_)
    if (SameText(a->GetName(), name)) return a;
  return MakeRef<ldapAttribute>(name, std::vector<std::string>());
}

TLdapSettings GetLdapSettings() {
  {
    std::lock_guard<std::mutex> g(SettingsLock());
    if (!OwnSettings().host.empty()) return OwnSettings();
  }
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

std::vector<Ref<ldapEntry>> LdapSearchByName(const std::string& text, const TLdapSettings& s) {
  if (s.host.empty()) Fail(s, "no directory server is configured");
  TLdapHandle h;
  const std::string uri = "ldap://" + s.host + ":" + std::to_string(s.port);
  if (ldap_initialize(&h.ld, uri.c_str()) != LDAP_SUCCESS) Fail(s, "the address is not valid");
  int version = LDAP_VERSION3;
  ldap_set_option(h.ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  ldap_set_option(h.ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  timeval limit{s.timeLimit > 0 ? s.timeLimit : 10, 0};
  ldap_set_option(h.ld, LDAP_OPT_NETWORK_TIMEOUT, &limit);
  ldap_set_option(h.ld, LDAP_OPT_TIMEOUT, &limit);
  berval anonymous{0, nullptr};
  int rc = ldap_sasl_bind_s(h.ld, nullptr, LDAP_SASL_SIMPLE, &anonymous, nullptr, nullptr, nullptr);
  if (rc != LDAP_SUCCESS) Fail(s, ldap_err2string(rc));
  const std::string filter = "(cn=*" + LdapEscapeFilter(text) + "*)";
  char cn[] = "cn", cert[] = "userCertificate;binary", arl[] = "authorityRevocationList;binary";
  char* attrs[] = {cn, cert, arl, nullptr};
  LDAPMessage* result = nullptr;
  rc = ldap_search_ext_s(h.ld, s.base.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), attrs, 0, nullptr, nullptr,
                         &limit, s.sizeLimit, &result);
  std::vector<Ref<ldapEntry>> entries;
  if (rc != LDAP_SUCCESS && rc != LDAP_SIZELIMIT_EXCEEDED) {
    ldap_msgfree(result);
    if (rc == LDAP_NO_SUCH_OBJECT) return entries;
    Fail(s, ldap_err2string(rc));
  }
  for (LDAPMessage* e = ldap_first_entry(h.ld, result); e; e = ldap_next_entry(h.ld, e)) {
    char* dn = ldap_get_dn(h.ld, e);
    auto entry = MakeRef<ldapEntry>(dn ? dn : "");
    ldap_memfree(dn);
    BerElement* ber = nullptr;
    for (char* a = ldap_first_attribute(h.ld, e, &ber); a; a = ldap_next_attribute(h.ld, e, ber)) {
      std::vector<std::string> values;
      if (berval** v = ldap_get_values_len(h.ld, e, a)) {
        for (int i = 0; v[i]; ++i) values.emplace_back(v[i]->bv_val, v[i]->bv_len);
        ldap_value_free_len(v);
      }
      std::string name = a;
      ldap_memfree(a);
      // "userCertificate;binary" is answered under its own name.
      entry->Add(MakeRef<ldapAttribute>(name, std::move(values)));
    }
    ber_free(ber, 0);
    entries.push_back(entry);
  }
  ldap_msgfree(result);
  return entries;
}

}  // namespace qv
