// An encrypted entry over the real PGP engine takes a server's reply only
// with the server's good signature: unsigned PGP messages from a peer on
// 127.0.0.1 are refused over HTTP and over MLLP alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "config/identity_config.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"
#include "messaging/mllp_test_support.h"
#include "pgp/pgp_encryption_engine.h"
#include "pgp/run_program.h"
#include "util/loopback_server.h"

namespace qv::test {
namespace {

const char* const kAlice = "Alice Example <alice@example.org>";
const char* const kLab = "Lab Server <lab@example.org>";
const std::string kAck = "MSH|^~\\&|HUB|HOSP|QV|LAB|20261227||ACK^R01|A1|P|2.3.1\rMSA|AA|MSG0001\r";

// An entry of the kind over the real engine on Alice's rings, pointing at
// the port, encrypting for the lab's key.
template <class TServer>
class TPgpEntry : public TServer {
 public:
  TPgpEntry(const Ref<IFramework>& framework, int port, const fs::path& rings) : TServer("PGPLAB", framework) {
    this->host_ = "127.0.0.1";
    this->port_ = port;
    this->key_ = kLab;
    this->encryptionType_ = etPGP;
    Ref<TPGPEncryptionEngine> engine = MakeRef<TPGPEncryptionEngine>();
    engine->SetKeyringFolder(rings.string() + "/");
    this->engine_ = engine;
  }
};

// Answers one HTTP request with the body, whatever was asked.
void AnswerHttp(int c, const std::atomic<bool>& stop, const std::string& body) {
  std::string buffer, head;
  if (!TLoopbackServer::ReadUntil(c, "\r\n\r\n", buffer, head, stop)) return;
  size_t length = 0;
  for (const char* name : {"Content-Length:", "content-length:"}) {
    const size_t at = head.find(name);
    if (at != std::string::npos) length = std::strtoul(head.c_str() + at + std::strlen(name), nullptr, 10);
  }
  while (buffer.size() < length && TLoopbackServer::ReadSome(c, buffer, stop)) {
  }
  TLoopbackServer::Send(c, "HTTP/1.1 200 OK\r\nContent-Type: application/pgp-encrypted\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PgpReply : public MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    TPGPKeyRing alice(dir_ / "alice");
    alice.Generate(kAlice, 1024, "alice phrase");
    TPGPKeyRing lab(dir_ / "lab");
    lab.Generate(kLab, 1024, "lab phrase");
    alice.Import(lab.Export(kLab));
    lab.Import(alice.Export(kAlice));
    fs::create_directories(dir_ / "gnupg");
    fs::permissions(dir_ / "gnupg", fs::perms::owner_all);
    previous_ = SetPassPhraseRequest([](const std::string& key) {
      return key == kAlice ? std::string("alice phrase") : std::string("lab phrase");
    });
  }
  void TearDown() override {
    SetPassPhraseRequest(previous_);
    MessagingTest::TearDown();
  }
  // gpg1's output for the acknowledgement, its options before the file
  // (empty: gpg1 failed).
  std::string Gpg(std::vector<std::string> options) {
    const fs::path home = dir_ / "gnupg", in = dir_ / "ack.txt", out = dir_ / "ack.asc";
    std::ofstream(in, std::ios::binary) << kAck;
    fs::remove(out);
    std::vector<std::string> args{"gpg1", "--batch", "--no-tty", "--homedir", home.string(), "--allow-weak-digest-algos", "--armor", "--output",
                                  out.string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(in.string());
    return RunProgram(args, (dir_ / "gpg.txt").string()) == 0 ? ReadAll(out) : std::string();
  }

  // Sends a result to a peer over HTTP and one over MLLP, each answering
  // with the answer: the acknowledgement is taken, or refused with an error
  // beginning with the text.
  void ExpectReply(const std::string& answer, const std::string& error) {
    TLoopbackServer web([answer](int fd, const std::atomic<bool>& stop) { AnswerHttp(fd, stop, answer); });
    TPgpEntry<THTTPServer> http(shared_, web.Port(), dir_ / "alice");
    std::string reply;
    const std::string viaHttp = ErrorOf([&] { http.SendHL7(kOru, mtORU_W, reply); });

    TRawListener llp([answer](const std::string&) { return TMllpClient::Frame(answer); });
    TPgpEntry<TIdHL7Server> mllp(shared_, llp.Port(), dir_ / "alice");
    std::string mllpReply;
    const std::string viaMllp = ErrorOf([&] { mllp.SendHL7(kOru, mtORU_W, mllpReply); });
    GetSocketPool()->DisconnectAll();

    for (const auto& [kind, got, text] : {std::tuple{"HTTP", viaHttp, reply}, std::tuple{"MLLP", viaMllp, mllpReply}}) {
      SCOPED_TRACE(kind);
      if (error.empty()) {
        EXPECT_EQ(got, "<no error>");
        EXPECT_EQ(text, kAck);
      } else {
        EXPECT_EQ(got.substr(0, error.size()), error) << got;
        EXPECT_NE(text, kAck);
      }
    }
  }

  TPassPhraseRequest previous_;
};

TEST_F(PgpReply, AnEncryptedEntryRefusesAnUnsignedPgpReply) {
  TPGPKeyRing lab(dir_ / "lab");
  const auto phrase = [](const std::string&) { return std::string("lab phrase"); };
  const fs::path aliceKey = dir_ / "alice.asc";
  std::ofstream(aliceKey, std::ios::binary) << TPGPKeyRing(dir_ / "alice").Export(kAlice);
  ASSERT_EQ(RunProgram({"gpg1", "--batch", "--no-tty", "--homedir", (dir_ / "gnupg").string(),
                        "--allow-weak-digest-algos", "--import",
                        aliceKey.string()},
                       (dir_ / "gpg.txt").string()),
            0)
      << ReadAll(dir_ / "gpg.txt");
  const std::string encrypted =
      Gpg({"--pgp2", "--cipher-algo", "IDEA", "--compress-algo", "1", "--always-trust", "-r", kAlice, "--encrypt"});
  const std::string stored = Gpg({"--store"});
  ASSERT_FALSE(encrypted.empty() || stored.empty()) << ReadAll(dir_ / "gpg.txt");
  const struct {
    const char* name;
    std::string answer;
    bool good;
  } cases[] = {
      {"signed by the lab and encrypted for Alice", lab.EncryptAndSign(kAck, {kAlice}, kLab, phrase), true},
      {"gpg1 -r Alice --encrypt", encrypted, false},
      {"gpg1 --store --armor", stored, false},
      {"a bare literal packet", std::string("\xAC\x0B" "b\0\0\0\0\0" "hello", 13), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReply(c.answer, c.good ? "" : "The PGP message is not signed");
  }
}

// Any key on Alice's ring verifies a signature, but only the entry's own
// key speaks for the server: a second partner, Alice herself (a reflected
// message) and a key that copies the lab's user ID are each refused.
TEST_F(PgpReply, AReplySignedByAnotherKeyOnTheRingIsRefused) {
  const char* const kOther = "Other Lab <other@example.org>";
  TPGPKeyRing alice(dir_ / "alice");
  TPGPKeyRing other(dir_ / "other");
  other.Generate(kOther, 1024, "other phrase");
  TPGPKeyRing impostor(dir_ / "impostor");
  impostor.Generate(kLab, 1024, "impostor phrase");
  for (TPGPKeyRing* ring : {&other, &impostor}) ring->Import(alice.Export(kAlice));
  alice.Import(other.Export(kOther));
  alice.Import(impostor.Export(kLab));
  ASSERT_EQ(TPGPKeyRing(dir_ / "alice").FindPublic(kLab)->Fingerprint(), TPGPKeyRing(dir_ / "lab").FindPublic(kLab)->Fingerprint());
  const auto phrase = [](const std::string& p) { return [p](const std::string&) { return p; }; };
  const std::string refused = "The server's reply is signed by ";
  const struct {
    const char* name;
    std::string answer;
    std::string error;
  } cases[] = {
      {"the lab", TPGPKeyRing(dir_ / "lab").EncryptAndSign(kAck, {kAlice}, kLab, phrase("lab phrase")), ""},
      {"a second partner", other.EncryptAndSign(kAck, {kAlice}, kOther, phrase("other phrase")),
       refused + kOther + ", not by the server's key " + kLab},
      {"Alice herself", alice.EncryptAndSign(kAck, {kAlice}, kAlice, phrase("alice phrase")),
       refused + kAlice + ", not by the server's key " + kLab},
      {"a key with the lab's user ID", impostor.EncryptAndSign(kAck, {kAlice}, kLab, phrase("impostor phrase")),
       refused + "0x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReply(c.answer, c.error);
  }
}

}  // namespace
}  // namespace qv::test
