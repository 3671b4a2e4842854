// Our messages and keys as gnupg 1 (in PGP 2 mode) and pgpdump read them,
// and theirs as we read them. Keys are made by the test; gnupg gets a home of
// its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pgp/pgp_encryption_engine.h"
#include "pgp/pgp_keyring.h"
#include "pgp/pgp_packets.h"
#include "pgp/run_program.h"
#include "util/exceptions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const char* const kAlice = "Alice Example <alice@example.org>";
const char* const kBob = "Bob Example <bob@example.org>";

// Captures the phrase by value, so the callback may outlive the argument, and gives the same
// answer whichever key is asked about.
TPGPPassPhrase Phrase(const std::string& phrase) {
  return [phrase](const std::string&) { return phrase; };
}

// A file that cannot be opened reads as an empty string, so callers check gnupg's exit code or
// look for expected text.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the data is on disk before another
// program opens the file.
void WriteFile(const fs::path& file, const std::string& data) {
  std::ofstream(file, std::ios::binary) << data;
}

// Looks in three fixed folders and not in PATH; a program installed elsewhere counts as absent and
// its tests are skipped.
bool HasProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
    if (access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
  return false;
}

class PGPInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leaves before root_ is set. TearDown still runs after a skip, which is why it tests root_
    // for being empty.
    if (!HasProgram("gpg1")) GTEST_SKIP() << "gpg1 is not installed";
    root_ = fs::temp_directory_path() / ("qv_pgp_interop_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    // gnupg warns about a home folder that others can access.
    fs::permissions(root_ / "home", fs::perms::owner_all);
    TPGPKeyRing a(root_ / "alice"), b(root_ / "bob");
    a.Generate(kAlice, 1024, "alice phrase");
    b.Generate(kBob, 1024, "bob phrase");
    a.Import(b.Export(kBob));
    // Has to come before the gnupg import below, since Alice's key reaches gnupg through Bob's
    // public ring.
    b.Import(a.Export(kAlice));
    // gnupg holds Bob's key pair and Alice's public key.
    ASSERT_EQ(Gpg({"--import", (root_ / "bob/pubring.pgp").string()}), 0) << ReadFile(root_ / "out.txt");
    // A PGP 2.6 secret ring holds no self-signatures: gnupg takes the secret
    // key and complains about its user ID.
    Gpg({"--import", (root_ / "bob/secring.pgp").string()});
    // The exit code of that import is ignored for this reason, and success is judged by gnupg's
    // own words.
    ASSERT_NE(ReadFile(root_ / "out.txt").find("secret key imported"), std::string::npos)
        << ReadFile(root_ / "out.txt");
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  // Runs gnupg with the common options placed before the caller's. Each call names the same
  // out.txt, so its text should be read before the next call.
  int Gpg(std::vector<std::string> args) {
    // Batch mode without a terminal keeps gnupg from prompting, and the explicit home and rings
    // keep it off the user's own keys. MD5 signatures need the weak digest option. Status lines
    // such as GOODSIG go to standard output and so can be found in out.txt.
    args.insert(args.begin(), {"gpg1", "--batch", "--no-tty", "--homedir", (root_ / "home").string(),
                               "--no-default-keyring", "--keyring", (root_ / "home/pubring.gpg").string(),
                               "--secret-keyring", (root_ / "home/secring.gpg").string(), "--allow-weak-digest-algos",
                               "--status-fd", "1"});
    return RunProgram(args, (root_ / "out.txt").string());
  }
  fs::path root_;
};

TEST_F(PGPInteropTest, GnupgReadsOursAndWeReadGnupgsInPgp2Mode) {
  // Bare carriage returns would expose any line-end conversion, and the 3000 equal characters give
  // compression something to do.
  const std::string text = "MSH|^~\\&|LAB|HOSP\rPID|1||12345\r" + std::string(3000, 'z');
  // Ours, read by gnupg: the text, and Alice's good signature.
  TPGPKeyRing a(root_ / "alice"), b(root_ / "bob");
  WriteFile(root_ / "ours.asc", a.EncryptAndSign(text, {kBob}, kAlice, Phrase("alice phrase")));
  ASSERT_EQ(Gpg({"--passphrase", "bob phrase", "--output", (root_ / "plain.txt").string(), "--decrypt",
                 (root_ / "ours.asc").string()}),
            0)
      << ReadFile(root_ / "out.txt");
  EXPECT_EQ(ReadFile(root_ / "plain.txt"), text);
  // Exit code 0 and matching text cover the decryption; this line is gnupg's separate word on the
  // signature.
  EXPECT_NE(ReadFile(root_ / "out.txt").find("[GNUPG:] GOODSIG"), std::string::npos) << ReadFile(root_ / "out.txt");

  // Theirs, signed by Bob for Alice as PGP 2.6 writes it (gnupg would pick
  // 3DES for a key without preferences).
  WriteFile(root_ / "in.txt", text);
  // Nobody has marked Alice's key as trusted in this home, and batch mode would refuse to encrypt
  // to it without --always-trust. The phrase unlocks Bob's key for signing; encrypting needs
  // Alice's public key alone.
  ASSERT_EQ(Gpg({"--pgp2", "--cipher-algo", "IDEA", "--compress-algo", "1", "--digest-algo", "MD5", "--always-trust", "--passphrase", "bob phrase", "-u", kBob, "-r", kAlice, "--armor",
                 "--output", (root_ / "theirs.asc").string(), "--sign", "--encrypt", (root_ / "in.txt").string()}),
            0)
      << ReadFile(root_ / "out.txt");
  std::string signer;
  EXPECT_EQ(a.DecryptAndVerify(ReadFile(root_ / "theirs.asc"), signer, Phrase("alice phrase")), text);
  EXPECT_EQ(signer, kBob);
}

// A message without a signature passes only when no signature is asked
// for: gnupg's encrypted-only and stored-only output, and a bare literal.
TEST_F(PGPInteropTest, AnUnsignedMessageIsRefusedWhenASignatureIsRequired) {
  const std::string text = "MSH|^~\\&|HUB|HOSP\rMSA|AA|MSG0001\r";
  WriteFile(root_ / "in.txt", text);
  ASSERT_EQ(Gpg({"--pgp2", "--cipher-algo", "IDEA", "--compress-algo", "1", "--always-trust", "-r", kAlice, "--armor",
                 "--output", (root_ / "encrypted.asc").string(), "--encrypt", (root_ / "in.txt").string()}),
            0)
      << ReadFile(root_ / "out.txt");
  // Storing wraps the text in a literal packet, with neither encryption nor signature.
  ASSERT_EQ(Gpg({"--armor", "--output", (root_ / "stored.asc").string(), "--store", (root_ / "in.txt").string()}), 0)
      << ReadFile(root_ / "out.txt");
  // In the bare literal, 0x0B announces 11 bytes: the format letter, a zero name length, four date
  // bytes and the five of "hello". With the two header bytes that makes 13, passed explicitly
  // because the string would otherwise end at the first zero. The literal is split before "b",
  // which would else be read as another hex digit.
  const struct {
    const char* name;
    std::string message;
    std::string plain;
  } cases[] = {
      {"encrypted only", ReadFile(root_ / "encrypted.asc"), text},
      {"stored only", ReadFile(root_ / "stored.asc"), text},
      {"a bare literal packet", std::string("\xAC\x0B" "b\0\0\0\0\0" "hello", 13), "hello"},
  };
  TPGPKeyRing a(root_ / "alice");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to show that a refused message clears the signer, so no earlier name can
    // be taken for this message's.
    std::string signer = "left over";
    try {
      a.DecryptAndVerify(c.message, signer, Phrase("alice phrase"));
      ADD_FAILURE() << "an unsigned message passed";
    } catch (const EHL7EncryptionError& e) {
      // Damaged messages raise the same exception type, so the text has to be compared to know the
      // refusal was about the signature.
      EXPECT_STREQ(e.what(), "The PGP message is not signed");
    }
    EXPECT_EQ(signer, "");
    // The same bytes pass once the last argument waives the signature, so nothing else was wrong
    // with them.
    EXPECT_EQ(a.DecryptAndVerify(c.message, signer, Phrase("alice phrase"), false), c.plain);
  }
}

TEST_F(PGPInteropTest, FingerprintIsTheOneGnupgPrints) {
  ASSERT_EQ(Gpg({"--with-colons", "--fingerprint", kAlice}), 0) << ReadFile(root_ / "out.txt");
  const std::string listing = ReadFile(root_ / "out.txt");
  TPGPEncryptionEngine engine;
  // Bob's folder holds Alice's public key only, so this also covers a key whose secret half is
  // absent.
  engine.SetKeyringFolder((root_ / "bob").string());
  std::vector<std::string> info;
  engine.GetKeyInfo(kAlice, info);
  ASSERT_EQ(info.size(), 6u);
  // Searching backwards from position 0 matches at the start only, so the 12 characters cut off
  // below are exactly the label.
  ASSERT_EQ(info[1].rfind("FINGERPRINT=", 0), 0u);
  // gnupg prints the fingerprint in the tenth field, hence the run of colons; the closing colon
  // rules out a match on a shortened one.
  EXPECT_NE(listing.find("fpr:::::::::" + info[1].substr(12) + ":"), std::string::npos) << listing << info[1];
  // The key ID gnupg prints: KEYIDA its high half, KEYIDB its low one.
  ASSERT_EQ(info[3].rfind("KEYIDA=0x", 0), 0u);
  ASSERT_EQ(info[4].rfind("KEYIDB=0x", 0), 0u);
  // Key size, algorithm 1 for RSA, then the 16-digit key ID, joined from two halves of 8 digits
  // after their 9-character labels.
  EXPECT_NE(listing.find(":1024:1:" + info[3].substr(9) + info[4].substr(9) + ":"), std::string::npos) << listing;
  EXPECT_EQ(info[2], "SIZE=1024");
}

TEST_F(PGPInteropTest, PgpdumpReadsEveryPacketWeWrite) {
  // The fixture has already asked for gpg1, so this test needs both programs installed.
  if (!HasProgram("pgpdump")) GTEST_SKIP() << "pgpdump is not installed";
  TPGPKeyRing a(root_ / "alice");
  WriteFile(root_ / "message.asc", a.EncryptAndSign("text", {kBob}, kAlice, Phrase("alice phrase")));
  WriteFile(root_ / "signed.asc", a.Sign("text", kAlice, Phrase("alice phrase")));
  WriteFile(root_ / "key.asc", a.Export(kBob));
  // The two ring files go in as they lie on disk, next to the three armoured outputs.
  for (const fs::path& f : {root_ / "message.asc", root_ / "signed.asc", root_ / "key.asc",
                            root_ / "alice/pubring.pgp", root_ / "alice/secring.pgp"}) {
    EXPECT_EQ(RunProgram({"pgpdump", "-i", f.string()}, (root_ / "dump.txt").string()), 0) << f;
    const std::string dump = ReadFile(root_ / "dump.txt");
    // A zero exit code alone would not reveal a packet that was merely reported as odd. Dropping
    // the first letter lets "rror" match both "Error" and "error".
    for (const char* bad : {"unknown", "Unknown", "rror", "nvalid"})
      EXPECT_EQ(dump.find(bad), std::string::npos) << f << "\n" << dump;
  }
}

}  // namespace
}  // namespace qv
