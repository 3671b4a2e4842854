/*
 * Reads the machine's IPv4 interface addresses into a table with a current row, and tests whether
 * an address shares a subnet with one of them. The rows come from a replaceable source function,
 * and the subnet test builds its own table on each call. The mail routines check an address with a
 * hand-written matcher and build the default sender from the registrar's names, with a fixed
 * sender when the matcher rejects the result.
 */
#include "framework/ip_addr_table.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <stdexcept>

#include "framework/hl7_registrar_link.h"

namespace qv {

std::string DottedAddress(uint32_t networkOrder) {
  const auto* b = reinterpret_cast<const unsigned char*>(&networkOrder);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

std::vector<TIpAddrEntry> ReadInterfaceAddresses() {
  std::vector<TIpAddrEntry> rows;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return rows;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before the
    // family is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    TIpAddrEntry e;
    e.Address = DottedAddress(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    e.NetMask = i->ifa_netmask
                    ? DottedAddress(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr)
                    : "0.0.0.0";
    if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr)
      e.Broadcast = DottedAddress(reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr);
    e.InterfaceIndex = static_cast<int32_t>(if_nametoindex(i->ifa_name));
    e.ReasmMaxSize = 65535;  // what the system reassembles for IPv4
    rows.push_back(std::move(e));
  }
  freeifaddrs(list);
  return rows;
}

TIpAddrTable::TIpAddrTable(TIpAddrSource source) : source_(std::move(source)) { Refresh(); }

void TIpAddrTable::Refresh() {
  // An empty source gives an empty table instead of raising std::bad_function_call. The current
  // row returns to 0 even when there are no rows, which is why CurrentRow tests for an empty table
  // first.
  rows_ = source_ ? source_() : std::vector<TIpAddrEntry>{};
  current_ = 0;
}

void TIpAddrTable::SetCurrentRow(int32_t index) {
  if (index < 0 || index >= RowCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  current_ = index;
}

const TIpAddrEntry& TIpAddrTable::CurrentRow() const {
  if (rows_.empty()) throw std::out_of_range("List index out of bounds (0)");
  return rows_[static_cast<size_t>(current_)];
}

bool IsOnLocalNetwork(std::string_view address, const TIpAddrSource& source) {
  const uint32_t target = inet_addr(std::string(address).c_str());
  TIpAddrTable table(source);
  for (int32_t i = 0; i < table.RowCount(); ++i) {
    table.SetCurrentRow(i);
    const uint32_t a = inet_addr(table.CurrentRow().Address.c_str());
    const uint32_t m = inet_addr(table.CurrentRow().NetMask.c_str());
    if (a != 0 && m != 0 && (a & m) == (target & m)) return true;
  }
  return false;
}

bool MatchesEmailPattern(std::string_view text) {
  // No mail address is longer (the limit of a path in SMTP).
  if (text.size() > 254) return false;
  // [_a-zA-Z0-9-.]+@([_a-zA-Z0-9-]+(\.[_a-zA-Z0-9-]+)+), matched in one pass.
  const auto addressChar = [](char c, bool local) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           (local && c == '.');
  };
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  for (char c : text.substr(0, at))
    if (!addressChar(c, true)) return false;
  // At least two labels, each of one or more characters, separated by dots.
  const std::string_view domain = text.substr(at + 1);
  int labels = 0;
  for (size_t start = 0;;) {
    const size_t dot = domain.find('.', start);
    const std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // Rejects a leading, trailing or doubled dot: "a..b" gives the labels "a" and "", and "a.b."
    // ends with an empty one. An empty domain fails here too.
    if (label.empty()) return false;
    for (char c : label)
      if (!addressChar(c, false)) return false;
    ++labels;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return labels >= 2;
}

namespace {

// Drops other characters without replacing them, so "St. Anna" becomes "St.Anna".
std::string MailSafe(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      out += c;
  return out;
}

}  // namespace

std::string DefaultSenderAddress() {
  Ref<IHL7RegistrarLink> registrar = GetHL7RegistrarLink();
  const std::string address = MailSafe(registrar->GetHomeFacilityNamespaceID()) + "@" +
                              MailSafe(registrar->GetApplicationName()) + "." + kServerMailDomain;
  // Names that filter down to nothing end in the fallback: an empty facility puts "@" first, and
  // an empty application name leaves an empty first label in the domain.
  return MatchesEmailPattern(address) ? address : std::string("unknown@") + kServerMailDomain;
}

}  // namespace qv
