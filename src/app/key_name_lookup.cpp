// The identifier editor's key-name look-up searches the public directory:
// the chosen entry's first common name becomes the identifier.
#include "editing/ui/cx_editor.h"
#include "pki/ldap_directory.h"
#include "pki/ui/ldap_lookup.h"

namespace qv {
namespace {

bool LookupKeyName(QWidget* parent, std::string& keyName) {
  TLdapLookup lookup;
  if (!lookup.Execute(parent)) return false;
  Ref<ldapEntry> entry = lookup.GetEntry();
  if (!entry) return false;
  Ref<ldapAttribute> cn = entry->FindAttribute("CN");
  if (!cn || cn->GetCount() == 0) return false;
  keyName = cn->GetValue(0);
  return true;
}

const bool installed = [] {
  SetKeyNameLookup(LookupKeyName);
  return true;
}();

}  // namespace
}  // namespace qv
