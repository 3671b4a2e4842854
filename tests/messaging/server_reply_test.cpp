// What the client takes from a server, against faulty and hostile peers on
// 127.0.0.1: no reply without a good signature on an encrypted entry, no
// redirect body as a reply, no send without an end, no secret in clear.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "messaging/http_coms.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"
#include "messaging/mllp_test_support.h"
#include "security/login.h"
#include "util/exceptions.h"
#include "util/http_get.h"
#include "util/loopback_server.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;

// An entry of the kind over the fake PGP engine, pointing at the port.
template <class TServer>
class TPgpEntry : public TServer {
 public:
  TPgpEntry(const Ref<IFramework>& framework, int port) : TServer("PGPLAB", framework) {
    this->host_ = "127.0.0.1";
    this->port_ = port;
    this->key_ = "server key";
    this->encryptionType_ = etPGP;
    this->engine_ = MakeRef<TFakePgpEngine>();
  }
};

// The fake engine's form of a reply, signed by the signer (empty: by none).
std::string FakePgpReply(const std::string& text, const std::string& signer) {
  std::string cipher;
  TFakePgpEngine().EncryptAndSign(text, "client key", signer, cipher);
  return cipher;
}

std::string PeerEscaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
  return out;
}

const std::string kAck = "MSH|^~\\&|HUB|HOSP|QV|LAB|20261227||ACK^R01|A1|P|2.3.1\rMSA|AA|MSG0001\r";

class ServerReply : public MessagingTest {};

// An encrypted entry takes a reply only with a good signature by the
// entry's own key, whatever the engine let pass, over HTTP and over MLLP
// alike.
TEST_F(ServerReply, AnEncryptedEntryRefusesAnUnsignedReply) {
  for (const char* signer : {"server key", "", "client key"}) {
    SCOPED_TRACE(std::string("signer \"") + signer + "\"");
    const std::string answer = FakePgpReply(kAck, signer);
    const bool good = std::string(signer) == "server key";
    const std::string expected = !*signer ? "The server's reply carries no signature"
                                 : good   ? "<no error>"
                                          : "The server's reply is signed by client key, not by the server's key server key";

    TPeer web(PeerDir(std::string("web") + signer));
    web.SetRules({"/hl7/|200|application/pgp|0|" + PeerEscaped(answer)});
    TPgpEntry<THTTPServer> http(shared_, web.Port());
    std::string reply;
    EXPECT_EQ(ErrorOf([&] { http.SendHL7(kOru, mtORU_W, reply); }), expected);
    if (good) {
      EXPECT_EQ(reply, kAck);
    }

    TRawListener llp([answer](const std::string&) { return TMllpClient::Frame(answer); });
    TPgpEntry<TIdHL7Server> mllp(shared_, llp.Port());
    EXPECT_EQ(ErrorOf([&] { mllp.SendHL7(kOru, mtORU_W, reply); }), expected);
    if (good) {
      EXPECT_EQ(reply, kAck);
    }
    GetSocketPool()->DisconnectAll();
  }
}

// A host name holding a user, a port, a path or white space would make
// the connection go elsewhere than the LAN check reads ("10.255.0.1@127.0.0.1"
// connects to 127.0.0.1 as user 10.255.0.1): such an entry is refused when
// it is saved and when it is used, over HTTP and MLLP, and nothing reaches
// the peer; a name, an address or a bracketed IPv6 literal passes.
TEST_F(ServerReply, AHostNameHoldingMoreThanAHostIsRefused) {
  SetGlobalValue("NETWORK", "LOCALIP", "10.255");
  TPeer web(PeerDir("web"));
  web.SetRules({"/hl7/|200|application/hl7|0|" + PeerEscaped(kAck)});
  TRawListener llp([](const std::string&) { return TMllpClient::Frame(kAck); });
  const std::string webPort = std::to_string(web.Port());
  const struct {
    std::string host;
    bool plain;
  } cases[] = {
      {"10.255.0.1@127.0.0.1", false},
      {"10.255.0.1:" + webPort + "@127.0.0.1", false},
      {"127.0.0.1:" + webPort + "/hl7", false},
      {"http://127.0.0.1/elsewhere", false},
      {"127.0.0.1 ", false},
      {"10.255.0.1\t127.0.0.1", false},
      {"10.255.0.1#@127.0.0.1", false},
      {"[::1]:" + webPort, false},
      {"[::1", false},
      {"127.0.0.1", true},
      {"https://127.0.0.1", true},
      {"[::1]", true},
      {"lab.example", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(IsPlainHostName(c.host), c.plain);
    if (c.plain) continue;
    for (const char* kind : {"THTTPServer", "TIdHL7Server"}) {
      SCOPED_TRACE(kind);
      const int port = std::string(kind) == "THTTPServer" ? web.Port() : llp.Port();
      AddServer("LAB", c.host, port, "etNone", "", kind);
      shared_->GetSharedStorage()->WriteString("SERVERS\\LAB", "KEY", "server key");
      ResetConnectionManager(true);
      Ref<IHL7Connect> entry = CreateServerByName("LAB");
      EXPECT_FALSE(entry->IsLanConnection());
      std::string reply;
      EXPECT_THROW(entry->SendHL7(kOru, mtORU_W, reply), EHL7ConfigError);
      EXPECT_THROW(dynamic_cast<TCommonServer*>(entry->GetImplementor())->Save(), EHL7ConfigError);
    }
  }
  EXPECT_TRUE(web.Requests().empty());
  EXPECT_EQ(llp.Connections(), 0);
}

// Redirects are not followed and their body is no reply, for both client
// kinds; the relay would otherwise take an ACK in a 302 as delivered.
TEST_F(ServerReply, ARedirectIsRefusedWhateverItsBody) {
  OnLan();
  TPeer peer(PeerDir("redirect"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  for (const char* client : {"INDY", "WININET"}) {
    SetGlobalValue("GENERAL", "HTTP_CLIENT_IMPLEMENTATION", client);
    for (const int status : {301, 302, 303, 307, 308}) {
      SCOPED_TRACE(std::string(client) + " " + std::to_string(status));
      peer.SetRules({"/hl7/|" + std::to_string(status) + "|application/hl7|0|" + PeerEscaped(kAck)});
      ResetConnectionManager(true);
      std::string reply;
      EXPECT_THROW(CreateServerByName("LAB")->SendHL7(kOru, mtORU_W, reply), EHttpError);
      EXPECT_NE(reply, kAck);
    }
  }
}

// Sends its headers and then a byte every 0.9 s, for as long as the client
// stays.
void Trickle(int c, const std::atomic<bool>& stop) {
  std::string buffer, request;
  if (!TLoopbackServer::ReadUntil(c, "\r\n\r\n", buffer, request, stop)) return;
  bool open = TLoopbackServer::Send(c, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n");
  for (auto next = std::chrono::steady_clock::now(); open && !stop; next += 900ms) {
    std::this_thread::sleep_until(next);
    open = TLoopbackServer::Send(c, "A");
  }
}

// Every call that gives no time-out of its own ends within the default
// exchange limit against a peer that stalls after its headers.
TEST_F(ServerReply, ATricklingPeerEndsEveryCallWithinTheExchangeLimit) {
  OnLan();
  TLoopbackServer peer(Trickle);
  AddServer("LAB", "127.0.0.1", peer.Port());
  constexpr int kLimit = 2;
  TBaseComsObject::SetDefaultTimeout(kLimit);
  const struct {
    const char* name;
    std::function<void()> call;
  } calls[] = {
      {"SendHL7",
       [] {
         std::string reply;
         CreateServerByName("LAB")->SendHL7(kOru, mtORU_W, reply);
       }},
      {"AdminQuery",
       [] {
         std::string reply;
         CreateServerByName("LAB")->AdminQuery("METHOD=SERVER_KEY_NAME", "", daDOZ_A, reply);
       }},
      {"administration client",
       [&peer] {
         std::string reply;
         THL7HTTPAdminClient::GetServerKeyName("127.0.0.1", peer.Port(), "", reply);
       }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(c.call(), EHL7SocketError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kLimit + 5));
  }
  TBaseComsObject::SetDefaultTimeout(0);
}

// Administration calls carry the user's password, and a password change the
// new one, unencrypted: off the local network they go only over TLS,
// whatever the entry's encryption, and the secret never reaches the peer.
TEST_F(ServerReply, AnAdministrationCallOffTheLanNeedsTls) {
  TPeer peer(PeerDir("admin"));
  peer.SetRules({"CHANGE_PASSWORD|200|text/plain|0|OK"});
  for (const char* encryption : {"etPGP", "etNone"}) {
    SCOPED_TRACE(encryption);
    AddServer("LAB", "127.0.0.1", peer.Port(), encryption);
    SetGlobalValue("GENERAL", "SERVER", "LAB");
    ResetConnectionManager(true);
    std::string reply;
    EXPECT_EQ(ErrorOf<EHL7EncryptionError>([&] {
                CreateServerByName("LAB")->AdminQuery("METHOD=CHANGE_PASSWORD", "new secret", daDOZ_A, reply);
              }),
              "Administration calls must use TLS if not on LAN");
    Ref<TLoginTcp> login = MakeRef<TLoginTcp>(shared_);
    EXPECT_ANY_THROW(login->ChangePassword("alice", "new secret"));
  }
  // Only the liveness tests of the server group went out.
  const auto secrets = [&] {
    int n = 0;
    for (const auto& r : peer.Requests()) n += r.Path.find("CHANGE_PASSWORD") != std::string::npos;
    return n;
  };
  EXPECT_EQ(secrets(), 0);
  OnLan();
  std::string reply;
  CreateServerByName("LAB")->AdminQuery("METHOD=CHANGE_PASSWORD", "new secret", daDOZ_A, reply);
  EXPECT_EQ(secrets(), 1);
  EXPECT_EQ(peer.Requests().back().Body, "new secret");
}

}  // namespace
}  // namespace qv::test
