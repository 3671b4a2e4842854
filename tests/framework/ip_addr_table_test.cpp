/*
 * Checks whether an address counts as local to the machine, and how mail addresses are matched and
 * a default sender is built. The subnet tests mostly pass in a made-up address table through Rows,
 * so their results don't depend on the host; one test reads the real table and skips itself when
 * there is no loopback. The sender test installs a registrar provider that DefaultSenderAddress
 * draws on, and has to clear it again at the end.
 */
#include "framework/ip_addr_table.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "framework/hl7_registrar_link.h"

namespace qv {
namespace {

// The lambda holds its own copy of the rows, so the source can be called after the argument is
// gone, and each call builds a fresh table. Only address and mask differ between rows.
TIpAddrSource Rows(std::vector<std::pair<std::string, std::string>> rows) {
  return [rows] {
    std::vector<TIpAddrEntry> out;
    for (const auto& [address, mask] : rows) out.push_back(TIpAddrEntry{address, "", 1, mask, 65535});
    return out;
  };
}

TEST(LocalNetwork, AnAddressIsLocalInTheSubnetOfAnOwnAddress) {
  const TIpAddrSource machine = Rows({{"192.168.1.5", "255.255.255.0"}, {"127.0.0.1", "255.0.0.0"}});
  const std::pair<const char*, bool> cases[] = {
      {"192.168.1.200", true}, {"127.3.4.5", true},    {"192.168.2.1", false},
      {"10.0.0.1", false},     {"server.example", false}, {"", false},
  };
  for (const auto& [address, local] : cases) EXPECT_EQ(IsOnLocalNetwork(address, machine), local) << address;
}

TEST(LocalNetwork, ZeroAddressesOrMasksNeverMatch) {
  EXPECT_FALSE(IsOnLocalNetwork("10.1.1.1", Rows({{"0.0.0.0", "255.0.0.0"}, {"10.0.0.1", "0.0.0.0"}})));
  EXPECT_FALSE(IsOnLocalNetwork("10.1.1.1", Rows({})));
  // A name reads as all bits set: local only where a masked row is all ones.
  EXPECT_TRUE(IsOnLocalNetwork("not-an-address", Rows({{"255.255.255.255", "255.255.255.255"}})));
}

TEST(LocalNetwork, TheMachinesOwnTableHoldsItsLoopback) {
  TIpAddrTable table;
  bool loopback = false;
  for (int32_t i = 0; i < table.RowCount(); ++i) {
    table.SetCurrentRow(i);
    loopback = loopback || table.CurrentRow().Address == "127.0.0.1";
  }
  if (!loopback) GTEST_SKIP() << "no IPv4 loopback on this machine";
  EXPECT_TRUE(IsOnLocalNetwork("127.0.0.1"));
  // Rows run from 0 to RowCount() - 1, so the count itself is the first index that must raise.
  EXPECT_THROW(table.SetCurrentRow(table.RowCount()), std::out_of_range);
}

// inet_addr returns network byte order, so the first byte in memory is 192 whatever the byte order
// of the processor.
TEST(LocalNetwork, DottedFormIsTheBytesInMemoryOrder) {
  EXPECT_EQ(DottedAddress(inet_addr("192.168.1.5")), "192.168.1.5");
}

TEST(MailAddress, PatternTakesWholeAddressesOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"a.b-c_d@host.example.org", true}, {"x@a.b", true},        {"x@localhost", false},
      {"@host.example", false},           {"x@host.example ", false}, {"a b@host.example", false},
      {"x@host..example", false},         {std::string(300, 'a') + "@h.example", false},
      {"a@b@host.example", false},        {"x@host.example.", false}, {".-_@a-b._", true},
      {"x@host.exam+ple", false},         {"x@.example", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(MatchesEmailPattern(text), ok) << text;
}

class TMailRegistrar : public TebInterfacedObject, public IHL7RegistrarLink {
 public:
  explicit TMailRegistrar(std::string facility) : facility_(std::move(facility)) {}
  bool UsesServerLogin() override { return false; }
  std::string GetApplicationName() override { return "QVADLEDIT"; }
  std::string GetHomeFacilityNamespaceID() override { return facility_; }

 private:
  std::string facility_;
};

TEST(MailAddress, DefaultSenderIsFacilityAtApplication) {
  // Blanks and the ampersand are dropped from the facility name. When nothing is left, as with
  // "&&", the part before the @ is "unknown" and the application name is left out as well.
  const std::pair<std::string, std::string> cases[] = {
      {"North Clinic & Co", std::string("NorthClinicCo@QVADLEDIT.") + kServerMailDomain},
      {"&&", std::string("unknown@") + kServerMailDomain},
  };
  for (const auto& [facility, want] : cases) {
    SetHL7RegistrarProvider([f = facility] { return Ref<IHL7RegistrarLink>(MakeRef<TMailRegistrar>(f)); });
    EXPECT_EQ(DefaultSenderAddress(), want);
  }
  // The provider outlives the test body, so it is emptied here to keep later tests from seeing
  // this registrar.
  SetHL7RegistrarProvider({});
}

}  // namespace
}  // namespace qv
