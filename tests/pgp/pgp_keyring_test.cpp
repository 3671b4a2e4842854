#include "pgp/pgp_keyring.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pgp/pgp_encryption_engine.h"
#include "pgp/pgp_packets.h"
#include "util/exceptions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const char* const kAlice = "Alice Example <alice@example.org>";
const char* const kBob = "Bob Example <bob@example.org>";

TPGPPassPhrase Phrase(const std::string& phrase) {
  return [phrase](const std::string&) { return phrase; };
}

fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("qv_pgp_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Two users, each with a key pair on their own rings and the other's public
// key; made once, the tests copy them.
class PGPKeyRingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    alice_ = new fs::path(TempFolder("alice"));
    bob_ = new fs::path(TempFolder("bob"));
    TPGPKeyRing a(*alice_), b(*bob_);
    a.Generate(kAlice, 1024, "alice phrase");
    b.Generate(kBob, 1024, "bob phrase");
    a.Import(b.Export(kBob));
    b.Import(a.Export(kAlice));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*alice_);
    fs::remove_all(*bob_);
    delete alice_;
    delete bob_;
  }
  static fs::path* alice_;
  static fs::path* bob_;
};
fs::path* PGPKeyRingTest::alice_ = nullptr;
fs::path* PGPKeyRingTest::bob_ = nullptr;

TEST_F(PGPKeyRingTest, SignedAndEncryptedForBobReadsWithAliceAsSigner) {
  TPGPKeyRing a(*alice_), b(*bob_);
  const std::string text = "MSH|^~\\&|A|B\r" + std::string(5000, 'x') + std::string(1, '\0') + "end";
  const std::string cipher = a.EncryptAndSign(text, {kBob}, kAlice, Phrase("alice phrase"));
  EXPECT_EQ(cipher.rfind("-----BEGIN PGP MESSAGE-----", 0), 0u);
  std::string signer;
  EXPECT_EQ(b.DecryptAndVerify(cipher, signer, Phrase("bob phrase")), text);
  EXPECT_EQ(signer, kAlice);
  // Binary input reads as well as armour.
  EXPECT_EQ(b.DecryptAndVerify(PGPDearmour(cipher), signer, Phrase("bob phrase")), text);
  // Alice cannot read what is only for Bob.
  EXPECT_THROW(a.DecryptAndVerify(cipher, signer, Phrase("alice phrase")), EHL7EncryptionError);
}

TEST_F(PGPKeyRingTest, DamagedOrForgedMessagesRaise) {
  TPGPKeyRing a(*alice_), b(*bob_);
  const std::string text = "a short message";
  const std::string binary = PGPDearmour(a.EncryptAndSign(text, {kBob}, kAlice, Phrase("alice phrase")));
  std::string signer;
  // A flipped byte anywhere in the cipher text.
  for (size_t at : {size_t{5}, binary.size() / 2, binary.size() - 3}) {
    std::string bad = binary;
    bad[at] ^= 0x10;
    EXPECT_THROW(b.DecryptAndVerify(bad, signer, Phrase("bob phrase")), EHL7EncryptionError) << at;
  }
  // A wrong CRC in the armour.
  std::string armour = PGPArmour(binary, "MESSAGE");
  const size_t crc = armour.find("\r\n=") + 3;
  armour[crc] = armour[crc] == 'A' ? 'B' : 'A';
  EXPECT_THROW(b.DecryptAndVerify(armour, signer, Phrase("bob phrase")), EHL7EncryptionError);
  // Signed by a key Bob does not have.
  const fs::path carol = TempFolder("carol");
  {
    TPGPKeyRing c(carol);
    c.Generate("Carol <carol@example.org>", 1024, "carol phrase");
    c.Import(b.Export(kBob));
    const std::string fromCarol = c.EncryptAndSign(text, {kBob}, "Carol", Phrase("carol phrase"));
    EXPECT_THROW(b.DecryptAndVerify(fromCarol, signer, Phrase("bob phrase")), EHL7EncryptionError);
    EXPECT_EQ(b.DecryptAndVerify(fromCarol, signer, Phrase("bob phrase"), false), text);
  }
  fs::remove_all(carol);
}

TEST_F(PGPKeyRingTest, PassPhrasesAreChecked) {
  TPGPKeyRing a(*alice_);
  try {
    a.EncryptAndSign("x", {kBob}, kAlice, Phrase(""));
    FAIL();
  } catch (const EPGP_DKError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Passphrase not set for ") + kAlice);
  }
  EXPECT_THROW(a.EncryptAndSign("x", {kBob}, kAlice, Phrase("wrong")), EPGP_DKError);
}

TEST_F(PGPKeyRingTest, RingsAreStoredAndTheSecretOneIsOwnerOnly) {
  struct stat st {};
  ASSERT_EQ(stat((*alice_ / "secring.pgp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TPGPKeyRing a(*alice_);
  ASSERT_EQ(a.PublicKeys().size(), 2u);
  ASSERT_EQ(a.SecretKeys().size(), 1u);
  const TPGPKey& k = a.SecretKeys()[0];
  EXPECT_EQ(k.userId, kAlice);
  EXPECT_EQ(k.Bits(), 1024);
  EXPECT_EQ(k.KeyId(), k.n.substr(k.n.size() - 8));
  EXPECT_EQ(k.Fingerprint(), PGPMD5(k.n + k.e));
  EXPECT_NE(a.FindPublic("bob"), nullptr);
  EXPECT_EQ(a.FindPublic("nobody"), nullptr);
  EXPECT_EQ(a.Export("nobody"), "");
  EXPECT_FALSE(TPGPKeyRing(*alice_).SignKey("nobody", kAlice, Phrase("alice phrase")));
}

// Under umask 000 a new ring's folder is 0700 and both rings 0600, and an
// import keeps them so.
TEST_F(PGPKeyRingTest, RingsAreOwnerOnlyWhateverTheUmask) {
  const fs::path base = TempFolder("umask");
  const fs::path rings = base / "PGP";
  const mode_t old = ::umask(0);
  TPGPKeyRing carol(rings);
  carol.Import(TPGPKeyRing(*bob_).Export(kBob));
  ::umask(old);
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  EXPECT_EQ(mode(rings), 0700u);
  EXPECT_EQ(mode(rings / "pubring.pgp"), 0600u);
  EXPECT_EQ(mode(rings / "secring.pgp"), 0600u);
  fs::remove_all(base);
}

// The packets inside a signed message (signature, literal), and a message
// made of others in their place.
std::vector<TPGPPacket> SignedPackets(const std::string& armoured) {
  const std::vector<TPGPPacket> outer = ReadPGPPackets(PGPDearmour(armoured));
  return ReadPGPPackets(PGPInflate(outer.at(0).body.substr(1)));
}
std::string SignedMessage(const std::vector<std::string>& packets) {
  std::string inner;
  for (const std::string& p : packets) inner += p;
  return PGPPacket(pgpCompressed, std::string(1, '\x01') + PGPDeflate(inner));
}

// Every signature is checked against the one hash of the literal, and a
// message carrying more than a few is refused before any is checked.
TEST_F(PGPKeyRingTest, EverySignatureIsCheckedAndTheirNumberIsBounded) {
  TPGPKeyRing a(*alice_), b(*bob_);
  const std::vector<TPGPPacket> signedByAlice = SignedPackets(a.Sign(std::string(20000, 'r'), kAlice, Phrase("alice phrase")));
  ASSERT_EQ(signedByAlice.size(), 2u);
  const std::string good = PGPPacket(pgpSignature, signedByAlice[0].body);
  std::string flipped = signedByAlice[0].body;
  flipped.back() ^= 0x01;
  const std::string bad = PGPPacket(pgpSignature, flipped);
  const std::string literal = PGPPacket(pgpLiteral, signedByAlice[1].body);
  struct Case {
    const char* what;
    std::vector<std::string> signatures;
    bool accepted;
  } cases[] = {
      {"one", {good}, true},
      {"the same one three times", {good, good, good}, true},
      {"as many as allowed", std::vector<std::string>(kPGPMaxSignatures, good), true},
      {"one more than allowed", std::vector<std::string>(kPGPMaxSignatures + 1, good), false},
      {"a good one and a bad one", {good, bad}, false},
      {"a bad one and a good one", {bad, good}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> packets = c.signatures;
    packets.push_back(literal);
    std::string signer;
    if (c.accepted) {
      EXPECT_EQ(b.DecryptAndVerify(SignedMessage(packets), signer, Phrase("bob phrase")), std::string(20000, 'r')) << c.what;
      EXPECT_EQ(signer, kAlice) << c.what;
    } else {
      EXPECT_THROW(b.DecryptAndVerify(SignedMessage(packets), signer, Phrase("bob phrase")), EHL7EncryptionError)
          << c.what;
    }
  }
  try {
    std::string signer;
    b.DecryptAndVerify(SignedMessage(std::vector<std::string>(100000, good)), signer, Phrase("bob phrase"));
    ADD_FAILURE() << "a hundred thousand signatures";
  } catch (const EHL7EncryptionError& e) {
    EXPECT_EQ(std::string(e.what()), "PGP message with more than 16 signatures");
  }
}

// A certification packet that reads as one, on Bob's key: stamp tells them apart.
std::string Certification(uint32_t stamp, const std::string& keyId) {
  std::string body = "\x03\x05\x10" + PGPNumber(stamp, 4) + keyId + "\x01\x01" + "ab" + PGPMpi(std::string(64, '\x5a'));
  return PGPPacket(pgpSignature, body);
}

// A key comes in only with a valid self-signature; certifications that do
// not read as one are dropped; a known key's certifications merge once each,
// up to the bound.
TEST_F(PGPKeyRingTest, ImportChecksSelfSignaturesAndBoundsCertifications) {
  const std::string bobKey = PGPDearmour(TPGPKeyRing(*bob_).Export(kBob));
  std::vector<TPGPPacket> packets = ReadPGPPackets(bobKey);
  ASSERT_EQ(packets.size(), 3u);  // key, user ID, self-signature
  const std::string bobId = TPGPKeyRing(*bob_).FindPublic(kBob)->KeyId();
  const std::string keyPacket = PGPPacket(pgpPublicKey, packets[0].body);
  const std::string userId = PGPPacket(pgpUserId, packets[1].body);
  const std::string self = PGPPacket(pgpSignature, packets[2].body);
  std::string altered = packets[0].body;
  altered[20] ^= 0x04;  // inside the modulus

  struct Case {
    const char* what;
    std::string text;
    int added;           // -1: refused
    size_t certifications;  // on the imported key
  } cases[] = {
      {"as exported", bobKey, 1, 1},
      {"without its self-signature", keyPacket + userId, -1, 0},
      {"its modulus altered", PGPPacket(pgpPublicKey, altered) + userId + self, -1, 0},
      {"a one-byte certification", bobKey + PGPPacket(pgpSignature, "\x03"), 1, 1},
      {"a certification of another kind", bobKey + PGPPacket(pgpSignature, std::string(30, '\x07')), 1, 1},
      {"certifications past the bound", [&] {
         std::string t = bobKey;
         for (uint32_t i = 0; i < kPGPMaxCertifications + 40; ++i) t += Certification(i, bobId);
         return t;
       }(), 1, kPGPMaxCertifications},
  };
  for (const Case& c : cases) {
    const fs::path dir = TempFolder("import");
    TPGPKeyRing ring(dir);
    if (c.added < 0) {
      EXPECT_THROW(ring.Import(c.text), EHL7EncryptionError) << c.what;
      EXPECT_TRUE(ring.PublicKeys().empty()) << c.what;
      EXPECT_TRUE(TPGPKeyRing(dir).PublicKeys().empty()) << c.what;
    } else {
      EXPECT_EQ(ring.Import(c.text), c.added) << c.what;
      ASSERT_EQ(TPGPKeyRing(dir).PublicKeys().size(), 1u) << c.what;
      EXPECT_EQ(TPGPKeyRing(dir).PublicKeys()[0].signatures.size(), c.certifications) << c.what;
    }
    fs::remove_all(dir);
  }

  // Merging into a known key: each new certification once, then the bound.
  const fs::path dir = TempFolder("merge");
  TPGPKeyRing ring(dir);
  ring.Import(bobKey);
  std::string some = bobKey, many = bobKey;
  for (uint32_t i = 0; i < 10; ++i) some += Certification(i, bobId);
  for (uint32_t i = 0; i < 2 * kPGPMaxCertifications; ++i) many += Certification(i, bobId);
  EXPECT_EQ(ring.Import(some), 0);
  EXPECT_EQ(ring.Import(some), 0);
  EXPECT_EQ(ring.PublicKeys()[0].signatures.size(), 11u);
  EXPECT_EQ(ring.Import(many), 0);
  EXPECT_EQ(ring.PublicKeys()[0].signatures.size(), kPGPMaxCertifications);
  EXPECT_EQ(TPGPKeyRing(dir).PublicKeys()[0].signatures, ring.PublicKeys()[0].signatures);
  fs::remove_all(dir);
}

TEST(PGPPackets, ArmourRoundTripsAndChecksItsCrc) {
  EXPECT_EQ(Crc24(""), 0xB704CEu);
  for (size_t n : {0, 1, 47, 48, 49, 300}) {
    std::string data(n, '\0');
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i * 7);
    EXPECT_EQ(PGPDearmour(PGPArmour(data, "MESSAGE")), data) << n;
  }
}

// Hostile input: each raises, none crashes or runs away with memory.
TEST(PGPPackets, HostileInputRaises) {
  TPGPKeyRing ring(TempFolder("hostile"));
  std::string bomb(1, '\x01');
  bomb += PGPDeflate(std::string(100u << 20, 'A'));
  std::string nested(1, '\x01');
  nested += PGPDeflate(PGPPacket(pgpCompressed, std::string(1, '\x01') + PGPDeflate("x")));
  const std::string cases[] = {
      "garbage",
      std::string("\x85\xff", 2),                      // key packet longer than the data
      std::string("\xa8\x05\x01\x02", 4),              // truncated compressed packet
      PGPPacket(pgpCompressed, bomb),                  // inflates past the limit
      PGPPacket(pgpCompressed, nested),                // compression inside compression
      PGPPacket(pgpSessionKey, std::string(3, '\x03')),
      PGPPacket(pgpEncrypted, "0123456789abcdef"),     // no session key
      PGPPacket(pgpSignature, std::string(30, '\x03')),
      PGPPacket(pgpLiteral, std::string("b\x50", 2)),  // name longer than the packet
      std::string("\xc4\xe5", 2),                      // partial length
      "-----BEGIN PGP MESSAGE-----\r\n\r\n!!!!\r\n-----END PGP MESSAGE-----\r\n",
      "-----BEGIN PGP MESSAGE-----\r\nVersion: 2.6\r\n",
  };
  for (const std::string& c : cases) {
    std::string signer;
    EXPECT_THROW(ring.DecryptAndVerify(c, signer, Phrase("p")), EHL7EncryptionError) << c.substr(0, 8);
    EXPECT_THROW(ring.Import(c), EHL7EncryptionError);
  }
  // Empty packets cost more memory than their bytes: their number is bounded.
  std::string empty;
  for (size_t i = 0; i < kPGPMaxPackets; ++i) empty += PGPPacket(pgpTrust, "");
  EXPECT_EQ(ReadPGPPackets(empty).size(), kPGPMaxPackets);
  EXPECT_THROW(ReadPGPPackets(empty + PGPPacket(pgpTrust, "")), EHL7EncryptionError);
  // A key packet with an oversized number.
  std::string key = "\x03" + PGPNumber(0, 4) + PGPNumber(0, 2) + "\x01" + PGPNumber(60000, 2);
  EXPECT_THROW(ring.Import(PGPPacket(pgpPublicKey, key)), EHL7EncryptionError);
  fs::remove_all(TempFolder("hostile"));
}

}  // namespace
}  // namespace qv
