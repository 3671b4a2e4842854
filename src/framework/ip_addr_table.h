// The machine's own IPv4 addresses and net masks (read with getifaddrs, the
// address table of the interfaces), the test whether an address lies on one
// of the machine's networks, and the mail-address routines of the mail
// settings.
//
//   if (IsOnLocalNetwork("192.168.1.20")) AddDirectServer(...);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// One row of the table; addresses in dotted decimal.
struct TIpAddrEntry {
  std::string Address;
  std::string Broadcast;
  int32_t InterfaceIndex = 0;
  std::string NetMask;
  uint16_t ReasmMaxSize = 0;
};

// The rows as the system lists them now.
using TIpAddrSource = std::function<std::vector<TIpAddrEntry>()>;
std::vector<TIpAddrEntry> ReadInterfaceAddresses();

class TIpAddrTable : public TObject {
 public:
  // Reads the table once; a source other than the system's is for tests.
  explicit TIpAddrTable(TIpAddrSource source = ReadInterfaceAddresses);
  // Reads the rows afresh.
  void Refresh();
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  // Raises std::out_of_range outside the rows.
  void SetCurrentRow(int32_t index);
  const TIpAddrEntry& CurrentRow() const;

 private:
  TIpAddrSource source_;
  std::vector<TIpAddrEntry> rows_;
  int32_t current_ = 0;
};

// The dotted form of an address value as it lies in memory (network order).
std::string DottedAddress(uint32_t networkOrder);

// True when the address (dotted; any other text reads as all bits set) lies
// in the subnet of one of the table's rows; rows with address or mask 0 never
// match. The table is read afresh for every test.
bool IsOnLocalNetwork(std::string_view address, const TIpAddrSource& source = ReadInterfaceAddresses);

// The whole text is one mail address: a local part of letters, digits, "_",
// "-" and ".", "@", and a domain of at least two labels.
bool MatchesEmailPattern(std::string_view text);

// The application servers' mail domain.
inline constexpr const char* kServerMailDomain = "quorvane.local";

// home facility + "@" + application name + "." + the servers' domain, each
// name kept to letters, digits, "-", "." and "_"; "unknown@" + the domain when
// that is no mail address.
std::string DefaultSenderAddress();

}  // namespace qv
