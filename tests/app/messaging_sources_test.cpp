// The archetype library's default server comes from the messaging client.
#include <gtest/gtest.h>

#include "archetype/archetype_library.h"
#include "messaging/messaging_test_support.h"

namespace qv {
namespace {

class LibraryDefaultServer : public test::MessagingTest {};

TEST_F(LibraryDefaultServer, IsTheDefaultServersAddressOrTheGroupsCurrentServer) {
  auto& sources = ArchetypeLibrarySources();
  // Before this test adds a server, the question throws instead of returning an empty address.
  EXPECT_THROW(sources.DefaultServer(), EHL7ConnectException);
  AddServer("REPO", "https://repo.example", 8443);
  SetGlobalValue("GENERAL", "SERVER", "REPO");
  ResetConnectionManager(false);
  EXPECT_EQ(sources.DefaultServer(), (std::pair<std::string, int>{"repo.example", 8443}));
  test::TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  AddGroup("SITE", "LAB");
  // SERVER now names a group, so the answer moves from REPO to the member LAB, at the port the
  // peer reports.
  SetGlobalValue("GENERAL", "SERVER", "SITE");
  ResetConnectionManager(false);
  EXPECT_EQ(sources.DefaultServer(), (std::pair<std::string, int>{"127.0.0.1", peer.Port()}));
}

}  // namespace
}  // namespace qv
