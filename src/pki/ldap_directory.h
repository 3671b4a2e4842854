// The public certificate directory: anonymous LDAPv3 searches by common name
// on the configured server (section "LDAP": HOST, PORT, BASE "c=au",
// TIME_LIMIT and SIZE_LIMIT), answering the entries' cn, certificates and
// authority revocation lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class ldapAttribute : public TebInterfacedObject {
 public:
  ldapAttribute(std::string name, std::vector<std::string> values)
      : name_(std::move(name)), values_(std::move(values)) {}
  const std::string& GetName() const { return name_; }
  int32_t GetCount() const { return static_cast<int32_t>(values_.size()); }
  // "" when out of range.
  std::string GetValue(int32_t index) const;

 private:
  std::string name_;
  std::vector<std::string> values_;
};

class ldapEntry : public TebInterfacedObject {
 public:
  explicit ldapEntry(std::string dn) : dn_(std::move(dn)) {}
  const std::string& GetDN() const { return dn_; }
  void Add(Ref<ldapAttribute> attribute) { attributes_.push_back(std::move(attribute)); }
  // By name without regard to case ("CN" finds "cn"); an attribute without
  // values when the entry has none of that name.
  Ref<ldapAttribute> FindAttribute(const std::string& name) const;

 private:
  std::string dn_;
  std::vector<Ref<ldapAttribute>> attributes_;
};

struct TLdapSettings {
  std::string host;
  int32_t port = 389;
  std::string base = "c=au";
  int32_t timeLimit = 10;   // seconds, for the connection and for the search
  int32_t sizeLimit = 50;   // entries
};
// The settings' values, or those a caller set.
TLdapSettings GetLdapSettings();
// A host "" goes back to the settings.
void SetLdapSettings(const TLdapSettings& settings);

// "\2a", "\28", "\29", "\5c" and "\00" for the characters a filter gives a
// meaning to.
std::string LdapEscapeFilter(const std::string& text);

// The entries whose cn holds the text; raises EHL7FailedMethod with the
// server's address and the reason when the directory cannot be searched.
// A search that reaches the size limit answers the entries it has.
std::vector<Ref<ldapEntry>> LdapSearchByName(const std::string& text, const TLdapSettings& settings);

}  // namespace qv
