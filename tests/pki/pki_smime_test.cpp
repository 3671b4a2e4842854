// Our S/MIME as the openssl program reads it and theirs as we read it; the
// chain checks (untrusted CA, revoked signer); hostile input; the engine as
// the registry and the key pages see it.
#include <gtest/gtest.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <chrono>
#include <future>
#include <thread>

#include "config/identity_config.h"
#include "framework/thread_test_support.h"
#include "pki/pki_encryption_engine.h"
#include "pki/pki_internal.h"
#include "pki/pki_test_ca.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ReadFile;
using test::WriteFile;

// Checks the PKI engine against the openssl program and against itself, with certificates and keys
// from one test CA shared by the suite. The usual path is that Use puts one person's store in
// force, Seal signs and encrypts there, Use changes to the recipient's store, and DecryptAndVerify
// or ReadSMime opens the result. The store is a shared setting and not part of the engine object,
// so the last Use decides whose keys the next call finds. Messages pass to and from openssl as
// files in the CA's directory, where out.txt keeps what the last command printed. Refused input
// must raise EHL7EncryptionError and hand out no text.
class PKISMimeTest : public ::testing::Test {
 protected:
  // One CA serves the whole suite, so files that one test writes in its directory are still there
  // for the next. A new test needs file names of its own.
  static void SetUpTestSuite() { ca_ = new test::TTestCA("smime"); }
  static void TearDownTestSuite() {
    // The settings outlive the fixture, so they are emptied before the CA whose store they name
    // goes away.
    SetPKISettings({});
    delete ca_;
  }
  void SetUp() override {
    // Password requests get an empty answer, so a test never waits for one. The handler in force
    // before is kept for TearDown.
    previous_ = SetPassPhraseRequest([](const std::string&) { return std::string(); });
  }
  // This also removes a handler that a test body installed itself. Such handlers capture locals of
  // that body by reference, and those are gone once the body has ended.
  void TearDown() override { SetPassPhraseRequest(previous_); }

  // The store of a user who owns the key of `owner` and knows the others.
  void Use(const std::string& owner, const std::vector<std::string>& others) {
    // The owner is the one name listed with a private key; the others are there by certificate
    // alone. They can be encrypted to but cannot sign or decrypt in this store.
    SetPKISettings({ca_->Store(owner, {owner}, others).string(), "", ""});
  }
  // Seals with the store in force, so Use has to come first. The signer is a CN or "Default",
  // which with Alice's store reads back as "Alice Example". An exception from the engine passes
  // straight through, which the tests with unknown names rely on.
  std::string Seal(const std::string& text, const std::string& to, const std::string& signer) {
    std::string cipher;
    engine_->EncryptAndSign(text, to, signer, cipher);
    return cipher;
  }

  // Static because gtest makes a new fixture object for each test, while the CA has to last from
  // SetUpTestSuite to TearDownTestSuite.
  static test::TTestCA* ca_;
  // The same engine object is used before and after a change of store: a sender's and a
  // recipient's calls in one test differ only by the Use between them.
  Ref<TPKIEncryptionEngine> engine_ = MakeRef<TPKIEncryptionEngine>();
  TPassPhraseRequest previous_;
};

test::TTestCA* PKISMimeTest::ca_ = nullptr;

// The message has two layers and openssl takes them off one at a time: decrypting the envelope
// leaves a signed entity, and verifying that leaves the content.
TEST_F(PKISMimeTest, OpenSSLDecryptsAndVerifiesOurMessage) {
  Use("alice", {"bob"});
  // Bare CRs and two-byte UTF-8 letters are in the text on purpose: a conversion of line ends or
  // of the character set on the way would change them and fail the comparisons below.
  const std::string text = "MSH|^~\\&|QV|LAB|||20261228||ORU^R01|1|P|2.3.1\r\xC3\xA9t\xC3\xA9\r";
  const std::string cipher = Seal(text, "Bob Example", "Default");
  EXPECT_NE(cipher.find("application/pkcs7-mime"), std::string::npos);
  EXPECT_EQ(engine_->GetContentType(), "application/pkcs7-mime");
  WriteFile(ca_->Dir() / "ours.txt", cipher);
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-decrypt", "-in", ca_->Path("ours.txt"), "-recip", ca_->Path("bob.crt"),
                      "-inkey", ca_->Path("bob.key"), "-out", ca_->Path("ours_signed.txt")}),
            0)
      << ReadFile(ca_->Dir() / "out.txt");
  // No signer certificate is given to openssl, only the CA. The check therefore succeeds only if
  // our message carries Alice's certificate with it.
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-verify", "-in", ca_->Path("ours_signed.txt"), "-CAfile", ca_->Path("ca.pem"),
                      "-out", ca_->Path("ours_plain.txt")}),
            0)
      << ReadFile(ca_->Dir() / "out.txt");
  // What openssl verified is a MIME entity with headers of its own, so the text is searched for
  // inside it and not compared with the whole.
  EXPECT_NE(ReadFile(ca_->Dir() / "ours_plain.txt").find(text), std::string::npos);
  // The digest is SHA-256, the cipher AES-256-CBC.
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-cmsout", "-print", "-in", ca_->Path("ours_signed.txt")}), 0);
  // The digest is named in the signed layer, which is readable only after decryption, so this
  // looks at ours_signed.txt. The cipher is named in the envelope, so the next check prints
  // ours.txt.
  EXPECT_NE(ReadFile(ca_->Dir() / "out.txt").find("sha256"), std::string::npos);
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-cmsout", "-print", "-in", ca_->Path("ours.txt")}), 0);
  EXPECT_NE(ReadFile(ca_->Dir() / "out.txt").find("aes-256-cbc"), std::string::npos);

  // Bob reads it here too: the text and the signer's CN.
  Use("bob", {"alice"});
  std::string signer, detail, plain;
  engine_->DecryptAndVerify(cipher, signer, detail, true, plain);
  EXPECT_EQ(plain, text);
  EXPECT_EQ(signer, "Alice Example");
}

TEST_F(PKISMimeTest, AMessageForManyOpensForEachRecipientWithOpenSSL) {
  // Only Alice's key is in this store. She is the signer and is also listed as a recipient, so she
  // must be able to open what she sent.
  SetPKISettings({ca_->Store("many", {"alice"}, {"bob", "dave"}).string(), "", ""});
  const std::string text = "MSH|^~\\&|QV|LAB|||20261228||ORU^R01|7|P|2.3.1\r";
  std::string cipher;
  // The output comes before the signer here, the reverse of EncryptAndSign. Both are strings, so a
  // swap would not stand out.
  engine_->EncryptForMany(text, {"Alice Example", "Bob Example", "Dave Example"}, cipher, "Default");
  WriteFile(ca_->Dir() / "many.txt", cipher);
  // The one file is opened three times, each time with a single person's key, which shows that the
  // envelope holds an entry for each of them.
  for (const std::string who : {"alice", "bob", "dave"}) {
    // The names differ by person, so a file left by the recipient before cannot satisfy this one's
    // check.
    const std::string opened = "many_" + who + ".txt", plain = "many_" + who + "_plain.txt";
    ASSERT_EQ(ca_->Run({"openssl", "cms", "-decrypt", "-in", ca_->Path("many.txt"), "-recip", ca_->Path(who + ".crt"),
                        "-inkey", ca_->Path(who + ".key"), "-out", ca_->Path(opened)}),
              0)
        << who << ": " << ReadFile(ca_->Dir() / "out.txt");
    ASSERT_EQ(ca_->Run({"openssl", "cms", "-verify", "-in", ca_->Path(opened), "-CAfile", ca_->Path("ca.pem"), "-out",
                        ca_->Path(plain)}),
              0)
        << who << ": " << ReadFile(ca_->Dir() / "out.txt");
    EXPECT_NE(ReadFile(ca_->Dir() / plain).find(text), std::string::npos) << who;
  }
  // A recipient without a usable certificate stops the envelope.
  EXPECT_THROW(engine_->EncryptForMany(text, {"Bob Example", "Nobody"}, cipher, "Default"), EHL7EncryptionError);
}

// Each form the openssl program signs in, enveloped, streamed or not; the
// text is long enough to be decrypted and checked in many steps.
TEST_F(PKISMimeTest, WeDecryptAndVerifyOpenSSLsMessage) {
  std::string text;
  // The lines end in CRLF because openssl turns line ends into CRLF when it is not told -binary,
  // as in the clear-signed case. Text that already has them comes through unchanged, and one
  // expected value serves the three forms.
  for (int i = 0; text.size() < 200000; ++i) text += "result line " + std::to_string(i) + "\r\n";
  WriteFile(ca_->Dir() / "theirs_plain.txt", text);
  const struct {
    const char* form;
    // Options added to the two openssl commands. Without -nodetach the signature stands apart from
    // readable text; with it the text is inside the signed data. With -stream the lengths are left
    // open in the encoding, so the reader meets content in chunks.
    std::vector<std::string> sign, encrypt;
  } cases[] = {
      {"clear-signed text", {"-text"}, {}},
      {"signed entity", {"-nodetach", "-binary"}, {"-binary"}},
      {"streamed", {"-nodetach", "-binary", "-stream"}, {"-binary", "-stream"}},
  };
  Use("bob", {"alice"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    std::vector<std::string> sign = {"openssl", "cms", "-sign", "-md", "sha256", "-in", ca_->Path("theirs_plain.txt"),
                                     "-signer", ca_->Path("alice.crt"), "-inkey", ca_->Path("alice.key"), "-out",
                                     ca_->Path("theirs_signed.txt")};
    sign.insert(sign.end(), c.sign.begin(), c.sign.end());
    ASSERT_EQ(ca_->Run(sign), 0) << ReadFile(ca_->Dir() / "out.txt");
    std::vector<std::string> encrypt = {"openssl", "cms", "-encrypt", "-aes256", "-in", ca_->Path("theirs_signed.txt"),
                                        "-out", ca_->Path("theirs.txt")};
    encrypt.insert(encrypt.end(), c.encrypt.begin(), c.encrypt.end());
    // The recipient's certificate is a positional argument and has to follow the options, so it is
    // added after the options of the case.
    encrypt.push_back(ca_->Path("bob.crt"));
    ASSERT_EQ(ca_->Run(encrypt), 0) << ReadFile(ca_->Dir() / "out.txt");
    std::string signer, detail, plain;
    engine_->DecryptAndVerify(ReadFile(ca_->Dir() / "theirs.txt"), signer, detail, true, plain);
    EXPECT_EQ(plain, text);
    EXPECT_EQ(signer, "Alice Example");
    EXPECT_EQ(detail, "Good signature from Alice Example");
  }
  // An envelope of text that nobody signed is no message of ours.
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-encrypt", "-aes256", "-in", ca_->Path("theirs_plain.txt"), "-out",
                      ca_->Path("unsigned.txt"), ca_->Path("bob.crt")}),
            0);
  std::string signer, detail, plain;
  // Bob holds the key, so the decryption can succeed here; what has to raise is that no signature
  // is found inside.
  EXPECT_THROW(engine_->DecryptAndVerify(ReadFile(ca_->Dir() / "unsigned.txt"), signer, detail, true, plain),
               EHL7EncryptionError);
  // The text was decrypted on the way to the error, yet the caller must not receive it.
  EXPECT_EQ(plain, "");
}

TEST_F(PKISMimeTest, ARevokedOrUntrustedSignerRaisesAndGivesNoText) {
  struct Case {
    const char* signer;
    const char* cn;
    const char* reason;
  } cases[] = {{"carol", "Carol Revoked", "certificate revoked"},
               {"mallory", "Mallory Untrusted", "unable to get local issuer certificate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signer);
    // The signer works from a store of their own, and sealing must succeed there. It stands
    // outside the try below, so an exception from it would fail the test: the refusal tested here
    // belongs to the reader.
    Use(c.signer, {"bob"});
    const std::string cipher = Seal("secret result", "Bob Example", c.cn);
    // Bob's store is given Alice's certificate and not this signer's, so his judgement rests on
    // the certificate that came with the message and on his CA.
    Use("bob", {"alice"});
    // A mark and not an empty string, so that the check after the error can tell an output left
    // untouched from one that was written and cleared.
    std::string signer, detail, plain = "before";
    try {
      engine_->DecryptAndVerify(cipher, signer, detail, true, plain);
      // ADD_FAILURE records the failure and goes on, so the checks on plain and signer below run
      // in either case.
      ADD_FAILURE() << "no error";
    } catch (const EHL7EncryptionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(plain, "before");
    EXPECT_EQ(signer, "");
  }
}

// DER in an S/MIME entity, as a message arrives.
std::string SMime(const std::string& base64) {
  // The empty line ends the headers, so whatever is passed as base64 is read as the body. The
  // lines end in LF alone.
  return "MIME-Version: 1.0\nContent-Type: application/pkcs7-mime; smime-type=enveloped-data\n"
         "Content-Transfer-Encoding: base64\n\n" + base64 + "\n";
}
// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}
// Base64 in lines of 64, as mail carries it.
std::string Base64Lines(const std::string& data) {
  const std::string b64 = Base64Encode(data);
  std::string out;
  // The last line takes what is left: 100 characters become a line of 64 and one of 36. Empty data
  // gives no line at all.
  for (size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\n";
  return out;
}
std::string DerOf(CMS_ContentInfo* cms) {
  BIO* out = BIO_new(BIO_s_mem());
  EXPECT_EQ(i2d_CMS_bio(out, cms), 1);
  char* data = nullptr;
  // The pointer leads into the BIO's own memory, so the bytes are copied into a string before the
  // BIO is freed. The CMS structure stays the caller's to free.
  const long n = BIO_get_mem_data(out, &data);
  std::string der(data, static_cast<size_t>(n));
  BIO_free(out);
  return der;
}
// The list is of int because values such as 0x80 do not fit a signed char, and a braced list of
// char would refuse them. Zero bytes are kept, unlike in a string built from a literal without its
// length.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}
// An element of indefinite length is closed by two zero bytes, so n open levels need 2n of them:
// Eoc(3) is six zero bytes.
std::string Eoc(int n) { return std::string(2 * static_cast<size_t>(n), '\0'); }
const std::string kEnveloped("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x03", 11);
const std::string kData("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x01", 11);

TEST_F(PKISMimeTest, HostileOrForeignInputRaises) {
  Use("alice", {"bob"});
  const std::string forBob = Seal("text", "Bob Example", "");
  Use("bob", {"alice"});
  std::string flipped = forBob;
  // An 'A' becomes 'B' and anything else becomes 'A', so the character always changes. Both are
  // Base64 letters, so the decoder does not stumble over the new one and the damage reaches the
  // decoded bytes.
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  Use("alice", {"bob"});
  // A sound message, but for Alice alone. Bob reads it below and has no key for it.
  const std::string forAlice = Seal("text", "Alice Example", "");
  // The cases below are read as Bob, so the message made for him fails only through what was done
  // to it.
  Use("bob", {"alice"});
  // The built cases each aim at one limit of the parser. "nested without end" opens 5000 levels
  // and closes none. "length past the end" announces 2,147,483,647 bytes with 11 following. "many
  // elements" puts 300,000 two-byte elements inside three open levels, which Eoc(3) closes, so
  // only their number is unusual. The last case opens five levels, closed by Eoc(5), with a
  // sequence where a piece of ciphertext belongs.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"garbage", "this is not a message"},
      {"DER garbage", std::string("\x30\x82\xFF\xFF\x06\x09", 6)},
      {"truncated", forBob.substr(0, forBob.size() / 2)},
      {"altered", flipped},
      {"for someone else", forAlice},
      {"PGP armour", "-----BEGIN PGP MESSAGE-----\n\nhQEMA\n-----END PGP MESSAGE-----\n"},
      {"Base64 damaged", SMime("!!!!")},
      {"nested without end", SMime(Base64Encode(Repeat("\x30\x80", 5000)))},
      {"length past the end", SMime(Base64Encode(std::string("\x30\x84\x7f\xff\xff\xff", 6) + kEnveloped))},
      {"many elements", SMime(Base64Encode(Bytes({0x30, 0x80}) + kEnveloped + Bytes({0xa0, 0x80, 0x30, 0x80}) +
                                           Repeat(std::string("\x05\x00", 2), 300000) + Eoc(3)))},
      {"ciphertext chunk not octets",
       SMime(Base64Encode(Bytes({0x30, 0x80}) + kEnveloped +
                          Bytes({0xa0, 0x80, 0x30, 0x80, 0x02, 0x01, 0x00, 0x31, 0x00, 0x30, 0x80}) + kData +
                          Bytes({0x30, 0x0b, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01, 0x2a, 0xa0,
                                 0x80, 0x30, 0x00}) +
                          Eoc(5)))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string signer, detail, plain;
    // The type matters as much as the raising: an exception of another kind, say from the Base64
    // decoder or the allocator, would fail the case.
    EXPECT_THROW(engine_->DecryptAndVerify(c.text, signer, detail, true, plain), EHL7EncryptionError);
    EXPECT_EQ(plain, "");
  }
}

// Damage anywhere in the structure of the envelope, or of the signed entity
// inside it (enveloped again, so that it is decrypted), never gives another
// text than was signed: it raises, or, where the damage is in a byte that
// nothing reads, gives the text.
TEST_F(PKISMimeTest, DamagedStructureRaisesOrGivesTheSignedText) {
  Use("alice", {"bob"});
  std::string text;
  for (int i = 0; text.size() < 3000; ++i) text += "OBX|" + std::to_string(i) + "|NM|2345-7^GLUCOSE^LN||5.4|mmol/L\r";
  const std::string sealed = Seal(text, "Bob Example", "");
  Use("bob", {"alice"});
  // Expects an entity whose lines end in bare LF. With CRLF the search would find nothing, and
  // npos + 2 wraps round to 1, so the headers would be decoded as if they were the body.
  const auto bodyOf = [](const std::string& entity) { return Base64Decode(entity.substr(entity.find("\n\n") + 2)); };
  const std::string envelope = bodyOf(sealed);
  // The signed entity, decrypted here with Bob's key.
  auto readPem = [&](const char* name, auto read) {
    BIO* in = BIO_new_file(ca_->Path(name).c_str(), "r");
    auto* object = read(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    return object;
  };
  X509* bob = readPem("bob.crt", PEM_read_bio_X509);
  EVP_PKEY* bobKey = readPem("bob.key", PEM_read_bio_PrivateKey);
  // A failed read gives null, and the steps below hand both objects to OpenSSL, so the test stops
  // here instead.
  ASSERT_TRUE(bob && bobKey);
  std::string signedEntity;
  {
    BIO* in = BIO_new_mem_buf(envelope.data(), static_cast<int>(envelope.size()));
    CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
    BIO* out = BIO_new(BIO_s_mem());
    // The certificate tells CMS_decrypt which recipient entry of the envelope the key belongs to.
    ASSERT_EQ(CMS_decrypt(cms, bobKey, bob, nullptr, out, CMS_BINARY), 1);
    char* data = nullptr;
    const long n = BIO_get_mem_data(out, &data);
    signedEntity.assign(data, static_cast<size_t>(n));
    BIO_free(out);
    CMS_ContentInfo_free(cms);
    BIO_free(in);
  }
  // The decrypted content is again headers, an empty line and Base64, so the same function
  // uncovers the signed data in it.
  const std::string signedData = bodyOf(signedEntity);
  // Wraps signed data, damaged or not, in a fresh and intact envelope for Bob. Without this the
  // damage would be met at decryption and never reach the code that reads the signature. Bob's
  // certificate is enough to make it.
  const auto envelopeOf = [&](const std::string& der) {
    const std::string inner =
        "Content-Type: application/pkcs7-mime; smime-type=signed-data\nContent-Transfer-Encoding: base64\n\n" +
        Base64Encode(der) + "\n";
    BIO* in = BIO_new_mem_buf(inner.data(), static_cast<int>(inner.size()));
    STACK_OF(X509)* to = sk_X509_new_null();
    // The stack keeps the bare pointer and takes no reference. It is therefore freed with
    // sk_X509_free, which leaves the certificate alive for the next call; a pop_free would destroy
    // it.
    sk_X509_push(to, bob);
    CMS_ContentInfo* cms = CMS_encrypt(to, in, EVP_aes_256_cbc(), CMS_BINARY);
    std::string result = DerOf(cms);
    CMS_ContentInfo_free(cms);
    sk_X509_free(to);
    BIO_free(in);
    return result;
  };
  // A clear-signed text, its signature apart, signed here with Alice's key.
  std::string clear;
  for (int i = 0; clear.size() < 2000; ++i) clear += "result line " + std::to_string(i) + "\r\n";
  std::string signature;
  {
    X509* alice = readPem("alice.crt", PEM_read_bio_X509);
    EVP_PKEY* aliceKey = readPem("alice.key", PEM_read_bio_PrivateKey);
    BIO* in = BIO_new_mem_buf(clear.data(), static_cast<int>(clear.size()));
    // CMS_DETACHED leaves the text out of the signature, and CMS_BINARY signs its bytes as they
    // are, without touching line ends.
    CMS_ContentInfo* cms = CMS_sign(alice, aliceKey, nullptr, in, CMS_DETACHED | CMS_BINARY);
    signature = DerOf(cms);
    CMS_ContentInfo_free(cms);
    BIO_free(in);
    EVP_PKEY_free(aliceKey);
    X509_free(alice);
  }
  // The line break before a boundary belongs to the boundary. The signed part thus runs from after
  // "--XX\n" to before "\n--XX" and is exactly the bytes of clear; one more or one fewer would
  // break the digest.
  const auto clearSigned = [&](const std::string& der) {
    return "MIME-Version: 1.0\nContent-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; "
           "micalg=\"sha-256\"; boundary=\"XX\"\n\n--XX\n" +
           clear +
           "\n--XX\nContent-Type: application/pkcs7-signature; name=\"smime.p7s\"\nContent-Transfer-Encoding: "
           "base64\n\n" +
           Base64Lines(der) + "\n--XX--\n";
  };
  enum TForm { fEnvelope, fSigned, fClearSigned };
  const auto message = [&](TForm form, const std::string& der) {
    // The DER is placed where its form needs it: an envelope goes in as it is, signed data is
    // enveloped first, and a detached signature goes beside the clear text.
    return form == fClearSigned ? clearSigned(der) : SMime(Base64Encode(form == fSigned ? envelopeOf(der) : der));
  };
  const struct {
    const char* where;
    TForm form;
    std::string der;
    // A reference to text or clear above, both of which outlive the array.
    const std::string& text;
  } forms[] = {{"envelope", fEnvelope, envelope, text},
               {"signed entity", fSigned, signedData, text},
               {"clear-signed", fClearSigned, signature, clear}};
  for (const auto& form : forms) {
    // The undamaged message has to read first. Otherwise a mistake in building the messages would
    // make each damaged one raise as well, and the loop would pass without testing anything.
    ASSERT_EQ(GetPKIInterface()->ReadSMime(message(form.form, form.der), true).text, form.text) << form.where;
    // The envelope's structure is its first bytes (the ciphertext follows);
    // a signature's is all of it.
    const size_t structure = form.form != fEnvelope ? form.der.size() : std::min<size_t>(form.der.size(), 1200);
    int raised = 0, read = 0;
    // Every 19th byte is tried, to sample the structure and not walk all of it. For the envelope's
    // 1200 bytes that is positions 0 to 1197, or 64 places with three kinds of damage each, 192
    // readings.
    for (size_t at = 0; at < structure; at += 19) {
      // The byte becomes 0x80, then 0xff, and then the data is cut off just before it. At position
      // 0 the cut leaves nothing. Where the byte already has the new value nothing changes, and
      // the message rightly reads.
      for (const std::string& damaged : {form.der.substr(0, at) + std::string(1, '\x80') + form.der.substr(at + 1),
                                         form.der.substr(0, at) + std::string(1, '\xff') + form.der.substr(at + 1),
                                         form.der.substr(0, at)}) {
        SCOPED_TRACE(std::string(form.where) + " at " + std::to_string(at));
        try {
          // A reading without an error is allowed only with the signed text; any other text fails
          // here, and so does an exception of another type.
          EXPECT_EQ(GetPKIInterface()->ReadSMime(message(form.form, damaged), true).text, form.text);
          ++read;
        } catch (const EHL7EncryptionError&) {
          ++raised;
        }
      }
    }
    // Keeps the tolerance above from hiding a reader that ignores damage: more than half of the
    // readings must raise, for the envelope at least 97 of 192.
    EXPECT_GT(raised, read) << form.where;
  }
  // Freed only now, because envelopeOf uses the certificate for each damaged message in the loop.
  X509_free(bob);
  EVP_PKEY_free(bobKey);
}

TEST_F(PKISMimeTest, CertificatesAreFoundByCNForTheirUsage) {
  Use("alice", {"bob"});
  Ref<IPKI> pki = GetPKIInterface();
  Ref<TPKICertificate> cert;
  EXPECT_TRUE(pki->FindCertificate("Alice Example", puSigning, cert));
  EXPECT_TRUE(pki->FindCertificate("Alice Example", puEncryption, cert));
  EXPECT_TRUE(pki->FindCertificate("Bob Example", puEncryption, cert));
  EXPECT_FALSE(pki->FindCertificate("Bob Example", puSigning, cert));  // no private key
  EXPECT_FALSE(pki->FindCertificate("Nobody", puEncryption, cert));
  // The same variable held Bob's certificate after the successful search above, so a failed search
  // must leave it empty and not with an earlier result.
  EXPECT_FALSE(cert);
  EXPECT_THROW(Seal("x", "Nobody", ""), EHL7EncryptionError);
  // Bob's certificate is in the store without his key: he can be a recipient, as shown above, but
  // asking for him as signer raises.
  EXPECT_THROW(Seal("x", "Alice Example", "Bob Example"), EHL7EncryptionError);

  std::vector<std::string> all, own;
  engine_->ListKeys("", all);
  // With "1" the list is limited to names whose private key is in the store; with an empty
  // argument it holds the known certificates too.
  engine_->ListKeys("1", own);
  EXPECT_EQ(all, (std::vector<std::string>{"Alice Example", "Bob Example"}));
  EXPECT_EQ(own, (std::vector<std::string>{"Alice Example"}));
  EXPECT_EQ(engine_->GetDefaultKeyName(), "Alice Example");

  std::vector<std::string> props;
  engine_->KeyProperties("Bob Example", props);
  ASSERT_EQ(props.size(), 4u);
  EXPECT_EQ(props[0], "TITLE=CN = Bob Example");
  EXPECT_EQ(props[1].substr(0, 12), "FINGERPRINT=");
  // 32 bytes make 64 hex digits with 31 colons between them, 95 characters, after the 12 of
  // "FINGERPRINT=".
  EXPECT_EQ(props[1].size(), 12u + 95u);  // 32 bytes as "AB:" pairs
  EXPECT_EQ(props[2], "SIZE=2048");
  EXPECT_EQ(props[3], "SECRET=N");
  std::string pem;
  engine_->ExportPublicKey("Bob Example", pem);
  EXPECT_EQ(pem, ReadFile(ca_->Dir() / "bob.crt"));
  // An unknown name is no error here, unlike in Seal, but it must replace the certificate still in
  // pem from the call before.
  engine_->ExportPublicKey("Nobody", pem);
  EXPECT_EQ(pem, "");
}

TEST_F(PKISMimeTest, TheRegistryFindsThePKIEngineAndDetectsSMime) {
  Use("alice", {"bob"});
  Ref<IEncryptionManager> m = GetEncryptionManager();
  Ref<IEncryptionEngine> e = m->FindEngine("PKI");
  EXPECT_EQ(e->GetEncryptionType(), etPKI);
  // The engine answers to its own name and to the name of its enumeration value.
  EXPECT_EQ(m->FindEngine("etPKI")->GetName(), "PKI");
  const std::string cipher = Seal("text", "Bob Example", "");
  EXPECT_TRUE(e->Recognises(cipher));
  EXPECT_EQ(m->DetectEncryptionType(cipher), etPKI);
  // Recognises takes a name from the store as well as a message, while armour of another kind and
  // plain HL7 below are turned down.
  EXPECT_TRUE(e->Recognises("Bob Example"));
  EXPECT_FALSE(e->Recognises("-----BEGIN PGP MESSAGE-----\n\nhQEMA\n-----END PGP MESSAGE-----\n"));
  EXPECT_FALSE(e->Recognises("MSH|^~\\&|"));
}

TEST_F(PKISMimeTest, AMessageWithAttachmentsCarriesItsHeadersAndParts) {
  Use("alice", {"bob"});
  Ref<IPKI> pki = GetPKIInterface();
  Ref<TPKIMimeMessage> m = pki->CreateMimeMessage();
  // The line break in the subject would start a header of its own if it were written out as it
  // stands.
  m->subject = "Results\r\nBcc: someone@example.org";
  m->sender = "lab@example.org";
  m->recipient = "gp@example.org";
  ASSERT_TRUE(pki->FindCertificate("Alice Example", puSigning, m->signingCertificate));
  ASSERT_TRUE(pki->FindCertificate("Bob Example", puEncryption, m->encryptionCertificate));
  m->AddText("the report");
  // The quotes would end the quoted file name early in the part's header. The data has a zero byte
  // in it, so its length of 6 is given; without it the string would stop after "%PDF".
  m->AddAttachment("report \"1\".pdf", std::string("%PDF\0\xFF", 6));
  const std::string text = pki->BuildSMime(*m);
  // 59 is the length of the expected start: 23 for the From line and 20 for the To line, each with
  // its CRLF, and 16 for "Subject: Results".
  EXPECT_EQ(text.substr(0, 59), "From: lab@example.org\r\nTo: gp@example.org\r\nSubject: Results");
  // The search includes the line break, so the words may remain within the subject line but must
  // not begin a line.
  EXPECT_EQ(text.find("\nBcc:"), std::string::npos);  // no header of its own
  Use("bob", {"alice"});
  const TPKIReadMessage read = GetPKIInterface()->ReadSMime(text, true);
  EXPECT_EQ(read.text, "the report");
  EXPECT_EQ(read.signer, "Alice Example");
  // Each quote has become an underscore, so the name stays whole between its own quotes.
  EXPECT_NE(read.mime.find("filename=\"report _1_.pdf\""), std::string::npos);
  EXPECT_NE(read.mime.find("JVBERgD/"), std::string::npos);  // the attachment's bytes in Base64
}

// The entity is signed as it is read from its parts and enveloped as it is
// signed: a message of several parts, larger than the pieces either step
// works in, reads whole, the same through openssl and here.
TEST_F(PKISMimeTest, ALargeMessageOfSeveralPartsIsStreamedWhole) {
  Use("alice", {"bob"});
  Ref<IPKI> pki = GetPKIInterface();
  Ref<TPKIMimeMessage> m = pki->CreateMimeMessage();
  ASSERT_TRUE(pki->FindCertificate("Alice Example", puSigning, m->signingCertificate));
  ASSERT_TRUE(pki->FindCertificate("Bob Example", puEncryption, m->encryptionCertificate));
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += "OBX|" + std::to_string(i) + "|NM|2345-7^GLUCOSE^LN||5.4|mmol/L\r\n";
  m->AddText(big);
  // An empty part between two filled ones: the reader of the parts must go on to the next and not
  // take it for the end of the message.
  m->AddText("");
  m->AddAttachment("data.bin", std::string(70000, '\xA5'));
  m->AddText("the end");
  WriteFile(ca_->Dir() / "large.txt", pki->BuildSMime(*m));
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-decrypt", "-in", ca_->Path("large.txt"), "-recip", ca_->Path("bob.crt"),
                      "-inkey", ca_->Path("bob.key"), "-out", ca_->Path("large_signed.txt")}),
            0)
      << ReadFile(ca_->Dir() / "out.txt");
  // With -binary openssl writes the content without converting line ends, which the byte-for-byte
  // comparison with our own reading further down depends on.
  ASSERT_EQ(ca_->Run({"openssl", "cms", "-verify", "-binary", "-in", ca_->Path("large_signed.txt"), "-CAfile",
                      ca_->Path("ca.pem"), "-out", ca_->Path("large_plain.txt")}),
            0)
      << ReadFile(ca_->Dir() / "out.txt");
  Use("bob", {"alice"});
  const TPKIReadMessage read = GetPKIInterface()->ReadSMime(ReadFile(ca_->Dir() / "large.txt"), true);
  EXPECT_EQ(read.signer, "Alice Example");
  // Although the message has three text parts, the text is the first one alone. The others are
  // found in mime.
  EXPECT_EQ(read.text, big);
  EXPECT_EQ(read.mime, ReadFile(ca_->Dir() / "large_plain.txt"));
  // The last part still has its closing boundary after it, so nothing was lost at the end of the
  // stream.
  EXPECT_NE(read.mime.find("\r\n\r\nthe end\r\n--"), std::string::npos);
  // Three bytes of 0xA5 encode as "paWl", so the attachment's Base64 is that group over and over.
  EXPECT_NE(read.mime.find("paWlpaWl"), std::string::npos);  // the attachment's bytes in Base64
}

TEST_F(PKISMimeTest, KeysInPKCS12AndEncryptedPEMFilesOpenWithTheirPassword) {
  const auto folder = ca_->Dir() / "store_files";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(ca_->Run({"openssl", "pkcs12", "-export", "-in", ca_->Path("alice.crt"), "-inkey", ca_->Path("alice.key"),
                      "-passout", "pass:p12 secret", "-out", (folder / "alice.p12").string()}),
            0);
  ASSERT_EQ(ca_->Run({"openssl", "pkey", "-in", ca_->Path("bob.key"), "-aes256", "-passout", "pass:pem secret", "-out",
                      ca_->Path("bob_enc.key")}),
            0);
  // The certificate and its encrypted key share one file, so the key's password is asked for under
  // the name bob.pem.
  WriteFile(folder / "bob.pem", ReadFile(ca_->Dir() / "bob.crt") + ReadFile(ca_->Dir() / "bob_enc.key"));
  // This folder is put together by hand, so the CA has to be added as well; reading the message at
  // the end needs it to check Alice's certificate.
  WriteFile(folder / "trust.pem", ReadFile(ca_->Dir() / "ca.pem"));
  std::vector<std::string> asked;
  std::string answer;
  // The answer is captured by reference and looked up at each request, so changing the variable
  // later changes the reply without a new handler.
  SetPassPhraseRequest([&](const std::string& source) {
    asked.push_back(source);
    return source == "alice.p12" ? "p12 secret" : answer;
  });
  answer = "wrong";
  SetPKISettings({folder.string(), "", ""});
  std::vector<std::string> own;
  engine_->ListKeys("1", own);
  EXPECT_EQ(own, (std::vector<std::string>{"Alice Example"}));  // Bob's key did not open
  // One request for each file that has a password: the wrong answer for Bob's is not followed by a
  // second attempt, and trust.pem asks for nothing.
  EXPECT_EQ(asked, (std::vector<std::string>{"alice.p12", "bob.pem"}));
  answer = "pem secret";
  // The folder is unchanged, so the store has to be told to read its files again before the right
  // password can count.
  GetPKIInterface()->Reload();
  own.clear();
  engine_->ListKeys("1", own);
  EXPECT_EQ(own, (std::vector<std::string>{"Alice Example", "Bob Example"}));
  const std::string cipher = Seal("both keys", "Bob Example", "Alice Example");
  std::string signer, detail, plain;
  engine_->DecryptAndVerify(cipher, signer, detail, true, plain);
  EXPECT_EQ(plain, "both keys");
  EXPECT_EQ(signer, "Alice Example");
}

// Alice's key and certificate as a PKCS#12 file with the password "pw".
std::string AliceP12(const test::TTestCA& ca, int keyIterations, int macIterations) {
  const std::string keyPem = ReadFile(ca.Dir() / "alice.key"), certPem = ReadFile(ca.Dir() / "alice.crt");
  BIO* b = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
  BIO_free(b);
  b = BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size()));
  X509* cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
  BIO_free(b);
  // The zeros in the middle leave the choice of algorithms to OpenSSL. The two iteration counts
  // are separate, so a caller can raise one and keep the other at 1.
  PKCS12* p12 = PKCS12_create("pw", "alice", key, cert, nullptr, 0, 0, keyIterations, macIterations, 0);
  unsigned char* der = nullptr;
  const int n = p12 ? i2d_PKCS12(p12, &der) : 0;
  // A failure gives an empty string: n is then zero or negative, and max keeps a negative value
  // from turning into a huge size.
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(std::max(n, 0)));
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

// Every iteration count of 65536 (three bytes) in the file made 8,388,607.
std::string MoreIterations(std::string der) {
  // The lengths are given because the first string contains zero bytes and would otherwise end
  // after three. Old and new are both five bytes long, so the lengths of the elements around them
  // stay right.
  const std::string from("\x02\x03\x01\x00\x00", 5), to("\x02\x03\x7f\xff\xff", 5);
  for (size_t at = der.find(from); at != std::string::npos; at = der.find(from, at + 1)) der.replace(at, 5, to);
  return der;
}

// The file's MAC made again over what it now holds.
std::string MacAgain(const std::string& der) {
  // d2i_PKCS12 moves the pointer it is given, so it gets this one of its own.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(der.size()));
  // A changed file no longer matches its MAC and would be refused for that alone. The new MAC uses
  // one iteration, so the costly count left in the file is that of the keys. A file that cannot be
  // parsed gives an empty string.
  if (!p12 || PKCS12_set_mac(p12, "pw", -1, nullptr, 0, 1, nullptr) != 1) return std::string();
  unsigned char* out = nullptr;
  const int n = i2d_PKCS12(p12, &out);
  std::string again(reinterpret_cast<char*>(out), static_cast<size_t>(std::max(n, 0)));
  OPENSSL_free(out);
  PKCS12_free(p12);
  return again;
}

// Store files that cannot be read, or whose iteration counts would run for
// minutes, are passed over with their name and reason in the log; the
// store's files are read without the PKI lock held (here: while the
// password is asked, another thread takes the lock).
TEST_F(PKISMimeTest, DamagedOrCostlyStoreFilesArePassedOverAndLogged) {
  auto report = std::make_shared<test::TRecordingReport>();
  const auto previousReport = SetThreadReport(report);
  // Each file has the count 65536 in one place only, at the MAC here and at the keys below, so
  // MoreIterations alters exactly the one that a case is about.
  const std::string macOnly = AliceP12(*ca_, 1, 65536);
  const std::string keysOnly = AliceP12(*ca_, 65536, 1);
  ASSERT_FALSE(macOnly.empty());
  // The MAC's iteration count is the last field of the file. Finding it there in three bytes
  // proves that MoreIterations has something to replace; otherwise mac.p12 would be an ordinary
  // file.
  ASSERT_EQ(macOnly.substr(macOnly.size() - 5), std::string("\x02\x03\x01\x00\x00", 5));
  // The first case is the counterpart of the costly ones: 65536 iterations are under the limit of
  // 1000000 and must open, while 8,388,607 are over it. In two.pem the sound certificate of Bob
  // comes without a key, so the list of own keys stays empty there too.
  struct Case {
    const char* file;
    std::string data;
    const char* logged;  // empty: Alice's key opens
  } cases[] = {
      {"alice.p12", macOnly, ""},
      {"mac.p12", MoreIterations(macOnly), "was passed over: its MAC asks for more than 1000000 iterations"},
      {"keys.p12", MacAgain(MoreIterations(keysOnly)),
       "was passed over: a key derivation asks for more than 1000000 iterations"},
      {"cut.p12", macOnly.substr(0, macOnly.size() / 2), "was passed over: it is no PKCS#12 file, or a damaged one"},
      {"cut.pem", ReadFile(ca_->Dir() / "alice.crt").substr(0, 300),
       "was passed over: it holds no certificate that can be read"},
      {"two.pem",
       ReadFile(ca_->Dir() / "bob.crt") + "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n",
       "was read in part: a certificate in it is damaged"},
  };
  for (const Case& c : cases) {
    const auto folder = ca_->Dir() / "store_hostile";
    // The folder is used again for each case and emptied first, so a log line can only come from
    // the file of this case.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteFile(folder / c.file, c.data);
    // Stays true when no password is asked, as a file that is refused earlier never reaches the
    // handler.
    bool lockFree = true;
    SetPassPhraseRequest([&](const std::string&) {
      // Detached: with the lock held here it could not finish before this returns.
      auto taken = std::make_shared<std::promise<void>>();
      // The promise is shared with the thread because a thread still waiting for the lock can
      // outlive this handler.
      std::future<void> done = taken->get_future();
      std::thread([taken] {
        TPKILockGuard guard;
        taken->set_value();
      }).detach();
      // If the reading thread held the lock, the other could not take it and the wait would run
      // out after five seconds. The && keeps an earlier failure, and does not wait again after
      // one.
      lockFree = lockFree && done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
      return std::string("pw");
    });
    const size_t before = report->Of("message").size();
    SetPKISettings({folder.string(), "", ""});
    std::vector<std::string> own;
    engine_->ListKeys("1", own);
    EXPECT_TRUE(lockFree) << c.file;
    std::vector<std::string> logged;
    for (const auto& e : report->Of("message"))
      if (e.name == "PKI") logged.push_back(e.text);
    logged.erase(logged.begin(), logged.begin() + static_cast<long>(std::min(before, logged.size())));
    if (*c.logged) {
      EXPECT_TRUE(own.empty()) << c.file;
      // Exactly one line for a file: a reason given twice would fail as much as none.
      ASSERT_EQ(logged.size(), 1u) << c.file;
      EXPECT_EQ(logged[0], "Store file " + (folder / c.file).string() + " " + c.logged);
    } else {
      EXPECT_EQ(own, (std::vector<std::string>{"Alice Example"})) << c.file;
      EXPECT_TRUE(logged.empty()) << c.file << ": " << (logged.empty() ? "" : logged[0]);
    }
  }
  SetThreadReport(previousReport);
}

}  // namespace
}  // namespace qv
