// RSA goes through OpenSSL's RSA calls: PGP 2.6 needs raw PKCS#1 v1.5 and
// the key's parts as they are stored.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "pgp/pgp_keyring.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/rsa.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "pgp/pgp_packets.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"

namespace qv {
namespace {

constexpr uint8_t kRsa = 1, kIdea = 1, kMd5 = 1, kZip = 1;

struct RsaFree {
  void operator()(RSA* r) const { RSA_free(r); }
};
using RsaPtr = std::unique_ptr<RSA, RsaFree>;

// The caller owns the result. In PublicRsa and PrivateRsa the RSA_set0 calls take it over, so it
// must not be freed there as well.
BIGNUM* Bn(std::string_view m) {
  return BN_bin2bn(reinterpret_cast<const unsigned char*>(m.data()), static_cast<int>(m.size()), nullptr);
}

// The shortest big-endian form, without leading zero bytes; code that needs a fixed width has to
// pad on the left.
std::string Bytes(const BIGNUM* b) {
  std::string out(BN_num_bytes(b), '\0');
  BN_bn2bin(b, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

// The secret numbers of a key; wiped when done.
struct TSecret {
  std::string d, p, q, u;  // PGP's order: p < q, u = p^-1 mod q
  ~TSecret() {
    for (std::string* s : {&d, &p, &q, &u}) OPENSSL_cleanse(s->data(), s->size());
  }
};

RsaPtr PublicRsa(const TPGPKey& key) {
  RsaPtr rsa(RSA_new());
  if (!rsa || RSA_set0_key(rsa.get(), Bn(key.n), Bn(key.e), nullptr) != 1) RaisePGPError("Bad PGP key");
  return rsa;
}

RsaPtr PrivateRsa(const TPGPKey& key, const TSecret& s) {
  RsaPtr rsa = PublicRsa(key);
  BN_CTX* ctx = BN_CTX_new();
  // OpenSSL wants iqmp = q^-1 mod p, while PGP stores u = p^-1 mod q. Swapping the primes makes u
  // fit unchanged: PGP's p = 3, q = 11, u = 4 (3 * 4 = 12 = 1 mod 11) becomes OpenSSL's p = 11, q
  // = 3, iqmp = 4.
  BIGNUM *p = Bn(s.q), *q = Bn(s.p), *d = Bn(s.d), *iqmp = Bn(s.u);
  BIGNUM *dmp1 = BN_new(), *dmq1 = BN_new(), *t = BN_new();
  // PGP does not store the two CRT exponents, so they are worked out here as d mod (p - 1) and d
  // mod (q - 1), with p and q in OpenSSL's order.
  BN_sub(t, p, BN_value_one());
  BN_mod(dmp1, d, t, ctx);
  BN_sub(t, q, BN_value_one());
  BN_mod(dmq1, d, t, ctx);
  BN_clear_free(t);
  BN_CTX_free(ctx);
  // n and e are already set by PublicRsa; passing null leaves them as they are.
  RSA_set0_key(rsa.get(), nullptr, nullptr, d);
  RSA_set0_factors(rsa.get(), p, q);
  RSA_set0_crt_params(rsa.get(), dmp1, dmq1, iqmp);
  return rsa;
}

// The sum of the bytes modulo 65536. It guards both secret keys and session keys, so reader and
// writer must go through the same function.
uint16_t Checksum(std::string_view data) {
  uint32_t sum = 0;
  for (char c : data) sum += static_cast<uint8_t>(c);
  return static_cast<uint16_t>(sum);
}

std::string AskPassPhrase(const TPGPKey& key, const TPGPPassPhrase& ask) {
  std::string phrase = ask ? ask(key.userId) : std::string();
  if (phrase.empty()) throw EPGP_DKError("Passphrase not set for " + key.userId);
  return phrase;
}

// Builds the secret tail of a key: the cipher byte, the 8-byte IV, the four numbers, then the
// checksum. Each number keeps its 2-byte bit length in the clear and only its digits are
// encrypted. Unlock reads exactly this layout, so the two must change together.
std::string Protect(const TSecret& s, const std::string& phrase) {
  const std::string iv = PGPRandom(8);
  std::string digest = PGPMD5(phrase);
  TPGPIdeaCfb cfb(digest, iv);
  OPENSSL_cleanse(digest.data(), digest.size());
  std::string out(1, static_cast<char>(kIdea));
  out += iv;
  uint32_t sum = 0;
  for (const std::string* m : {&s.d, &s.p, &s.q, &s.u}) {
    std::string mpi = PGPMpi(*m);
    // Taken before encryption and over the length bytes too, so that Unlock can tell a wrong
    // passphrase from the decrypted numbers.
    sum += Checksum(mpi);
    std::string data = mpi.substr(2);
    // One cipher runs through all four numbers, resynchronised before each; Unlock has to do this
    // at the same points or everything after the first number comes out wrong.
    cfb.Resync();
    cfb.Encrypt(data);
    out += mpi.substr(0, 2) + data;
    OPENSSL_cleanse(mpi.data(), mpi.size());
  }
  return out + PGPNumber(sum & 0xFFFF, 2);
}

// Opens the tail that Protect writes. A cipher byte of 0 means the numbers are stored unencrypted,
// and then no passphrase is asked for.
TSecret Unlock(const TPGPKey& key, const TPGPPassPhrase& ask) {
  TPGPReader r(key.secret);
  const uint8_t algo = r.Byte();
  TSecret s;
  std::unique_ptr<TPGPIdeaCfb> cfb;
  if (algo == kIdea) {
    std::string digest = PGPMD5(AskPassPhrase(key, ask));
    cfb = std::make_unique<TPGPIdeaCfb>(digest, r.Bytes(8));
    OPENSSL_cleanse(digest.data(), digest.size());
  } else if (algo != 0) {
    RaisePGPError("Unsupported secret key protection");
  }
  uint32_t sum = 0;
  for (std::string* m : {&s.d, &s.p, &s.q, &s.u}) {
    // The length is in bits and is rounded up to whole bytes: 1024 bits take 128 bytes, 1023 also
    // 128, 17 take 3. The limit of 8192 keeps one number to 1024 bytes.
    const uint32_t bits = r.Number(2);
    if (bits > 8192) RaisePGPError("PGP number too large");
    std::string data(r.Bytes((bits + 7) / 8));
    if (cfb) {
      cfb->Resync();
      cfb->Decrypt(data);
    }
    // The length bytes and the digits are summed apart, which gives the same total as Protect's
    // sum over the whole number.
    sum += Checksum(PGPNumber(bits, 2)) + Checksum(data);
    *m = data;
    OPENSSL_cleanse(data.data(), data.size());
  }
  // A wrong passphrase decrypts without any error and yields garbage; this comparison is what
  // notices it.
  if (r.Number(2) != (sum & 0xFFFF)) throw EPGP_DKError("Bad passphrase for " + key.userId);
  return s;
}

// A v3 signature of the given class over data.
std::string MakeSignature(const TPGPKey& key, const TSecret& s, uint8_t sigClass, std::string_view data) {
  const std::string stamp = PGPNumber(static_cast<uint32_t>(time(nullptr)), 4);
  // The hash covers the data, then the class byte and the 4-byte time. CheckSignature appends the
  // same five bytes in the same order.
  const std::string digest = PGPMD5(std::string(data) + static_cast<char>(sigClass) + stamp);
  RsaPtr rsa = PrivateRsa(key, s);
  std::string sig(RSA_size(rsa.get()), '\0');
  unsigned int len = 0;
  if (RSA_sign(NID_md5, reinterpret_cast<const unsigned char*>(digest.data()), 16,
               reinterpret_cast<unsigned char*>(sig.data()), &len, rsa.get()) != 1)
    RaisePGPError("Cannot sign with " + key.userId);
  sig.resize(len);
  std::string body;
  body += '\x03';
  // The number of hashed bytes that follow, one for the class and four for the time; ReadSignature
  // refuses other values.
  body += '\x05';
  body += static_cast<char>(sigClass);
  body += stamp + key.KeyId();
  body += static_cast<char>(kRsa);
  body += static_cast<char>(kMd5);
  // The first two digest bytes travel in the clear, so a checker can reject a mismatch before
  // doing any RSA work.
  body += digest.substr(0, 2) + PGPMpi(sig);
  return PGPPacket(pgpSignature, body);
}

struct TSignature {
  uint8_t sigClass = 0;
  std::string stamp, keyId, left, value;
};

// Raises for whatever it cannot read. ReadKeys uses it as a filter and drops such a certification,
// while DecryptAndVerify lets the error end the whole message.
TSignature ReadSignature(std::string_view body) {
  TPGPReader r(body);
  TSignature s;
  const uint8_t version = r.Byte();
  if (version != 2 && version != 3) RaisePGPError("Unsupported PGP signature version");
  if (r.Byte() != 5) RaisePGPError("Bad PGP signature");
  s.sigClass = r.Byte();
  s.stamp = std::string(r.Bytes(4));
  s.keyId = std::string(r.Bytes(8));
  if (r.Byte() != kRsa) RaisePGPError("Unsupported PGP signature algorithm");
  if (r.Byte() != kMd5) RaisePGPError("Unsupported PGP signature digest");
  s.left = std::string(r.Bytes(2));
  s.value = r.Mpi();
  return s;
}

struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// MD5 over data, left open: each signature over the same data adds its own
// class and time to a copy, so that the data is hashed once however many
// signatures it carries.
MdCtxPtr Md5Over(std::string_view data) {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1)
    RaisePGPError("Cannot compute MD5");
  return ctx;
}

bool CheckSignature(const TPGPKey& key, const TSignature& s, const EVP_MD_CTX* hashed) {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  const std::string trailer = static_cast<char>(s.sigClass) + s.stamp;
  std::string digest(16, '\0');
  unsigned int length = 0;
  // Works on a copy, because finishing a digest closes its context and the caller may need the
  // open one for the next signature.
  if (!ctx || EVP_MD_CTX_copy_ex(ctx.get(), hashed) != 1 ||
      EVP_DigestUpdate(ctx.get(), trailer.data(), trailer.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1 || length != 16)
    RaisePGPError("Cannot compute MD5");
  if (digest.compare(0, 2, s.left) != 0) return false;
  RsaPtr rsa = PublicRsa(key);
  std::string value = s.value;
  const size_t size = RSA_size(rsa.get());
  if (value.size() > size) return false;
  // A PGP number loses its leading zeros, but RSA_verify wants exactly the modulus size. With a
  // 128-byte modulus, a 127-byte value gets one zero byte in front.
  value.insert(0, size - value.size(), '\0');
  return RSA_verify(NID_md5, reinterpret_cast<const unsigned char*>(digest.data()), 16,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<unsigned int>(value.size()),
                    rsa.get()) == 1;
}

// What a certification signs: 0x99, the 2-byte length of the public body, the body and the user
// ID. MakeSignature and CheckSignature must be fed the same bytes, so a change in PublicBody would
// invalidate the certifications already made.
std::string CertifiedData(const TPGPKey& key) {
  const std::string body = key.PublicBody();
  return '\x99' + PGPNumber(static_cast<uint32_t>(body.size()), 2) + body + key.userId;
}

// Text signatures hash lines ending in CR LF.
std::string Canonical(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a bare LF gains a CR: "a\nb" becomes "a\r\nb", and "a\r\nb" stays as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

TPGPKey ReadKeyBody(std::string_view body, bool secret) {
  TPGPReader r(body);
  TPGPKey k;
  const uint8_t version = r.Byte();
  if (version != 2 && version != 3) RaisePGPError("Only PGP 2.6 (version 3) keys are supported");
  k.created = r.Number(4);
  k.validDays = static_cast<uint16_t>(r.Number(2));
  const uint8_t algo = r.Byte();
  if (algo < 1 || algo > 3) RaisePGPError("Only RSA keys are supported");
  k.n = r.Mpi();
  k.e = r.Mpi();
  // KeyId is taken from the last 8 bytes of n, so a shorter modulus is refused here.
  if (k.n.size() < 8 || k.e.empty()) RaisePGPError("Bad PGP key");
  // The protected numbers are kept as raw bytes and opened only by Unlock, so reading a ring needs
  // no passphrase.
  if (secret) k.secret = std::string(r.Rest());
  return k;
}

// Keys with their user IDs and certifications, as the packets list them.
std::vector<TPGPKey> ReadKeys(std::string_view data) {
  std::vector<TPGPKey> keys;
  // Set after a key that could not be read, so that its user IDs and signatures are not attached
  // to the key before it. The next key packet clears it.
  bool skipping = false;
  for (TPGPPacket& p : ReadPGPPackets(data)) {
    if (p.tag == pgpPublicKey || p.tag == pgpSecretKey) {
      skipping = false;
      try {
        keys.push_back(ReadKeyBody(p.body, p.tag == pgpSecretKey));
      } catch (const EHL7EncryptionError&) {
        skipping = true;  // a key of a later kind: not ours to read
      }
    } else if (skipping || keys.empty()) {
      continue;
    } else if (p.tag == pgpUserId) {
      // Only the first user ID is kept; signatures that come before it are ignored.
      if (keys.back().userId.empty()) keys.back().userId = p.body;
    } else if (p.tag == pgpSignature) {
      TPGPKey& k = keys.back();
      if (k.userId.empty() || k.signatures.size() >= kPGPMaxCertifications) continue;
      try {
        ReadSignature(p.body);
      } catch (const EHL7EncryptionError&) {
        continue;  // not a certification this ring can read: dropped
      }
      // Stored as a complete packet, so RingData can append it as it is and the set in Import can
      // compare whole packets.
      k.signatures.push_back(PGPPacket(pgpSignature, p.body));
    }
  }
  std::erase_if(keys, [](const TPGPKey& k) { return k.userId.empty(); });
  return keys;
}

std::vector<TPGPKey> ReadRing(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened counts as an empty ring, which is how a new folder starts.
  if (!in) return {};
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadKeys(data);
}

std::string RingData(const std::vector<TPGPKey>& keys, bool secret) {
  std::string out;
  for (const TPGPKey& k : keys) {
    // A secret key packet is the public body followed by the protected tail, matching ReadKeyBody.
    // Certifications are written to the public ring only.
    out += PGPPacket(secret ? pgpSecretKey : pgpPublicKey, secret ? k.PublicBody() + k.secret : k.PublicBody());
    out += PGPPacket(pgpUserId, k.userId);
    if (!secret)
      for (const std::string& s : k.signatures) out += s;
  }
  return out;
}

// Tries a key ID first, then the whole user ID, then a part of it, ignoring case. The full match
// comes before the partial one, so "ann" finds a key named "Ann" even when "Joanne" stands earlier
// on the ring. The pointer leads into the vector and is no longer valid once keys are added or
// removed.
const TPGPKey* Find(const std::vector<TPGPKey>& keys, const std::string& name) {
  if (name.empty()) return nullptr;
  // "0x" with 8 or 16 hex digits. The short form is compared with the end of the ID: for 8 digits
  // the comparison starts at position 8 of 16.
  if (name.size() == 10 || name.size() == 18) {
    if (name.compare(0, 2, "0x") == 0 || name.compare(0, 2, "0X") == 0) {
      const std::string id = AsciiUpper(name.substr(2));
      for (const TPGPKey& k : keys) {
        const std::string hex = PGPHex(k.KeyId());
        if (hex.compare(16 - id.size(), id.size(), id) == 0) return &k;
      }
    }
  }
  const std::string lower = AsciiLower(name);
  for (const TPGPKey& k : keys)
    if (AsciiLower(k.userId) == lower) return &k;
  for (const TPGPKey& k : keys)
    if (AsciiLower(k.userId).find(lower) != std::string::npos) return &k;
  return nullptr;
}

// Identity rests on the numbers alone; the same key under another user ID is still the same key.
bool SameKey(const TPGPKey& a, const TPGPKey& b) { return a.n == b.n && a.e == b.e; }

// The key certifies its own user ID: what binds the user ID to the numbers
// (a key whose numbers were altered has none left).
bool SelfSigned(const TPGPKey& key) {
  const MdCtxPtr certified = Md5Over(CertifiedData(key));
  for (const std::string& packet : key.signatures) {
    const std::vector<TPGPPacket> read = ReadPGPPackets(packet);
    const TSignature s = ReadSignature(read.at(0).body);
    // Classes 0x10 to 0x13 are the certifications of a user ID. ReadSignature does not raise here
    // for packets that ReadKeys has already passed through it.
    if (s.keyId == key.KeyId() && s.sigClass >= 0x10 && s.sigClass <= 0x13 &&
        CheckSignature(key, s, certified.get()))
      return true;
  }
  return false;
}

}  // namespace

// The stored form behind the ring files, exports and certifications. It writes version 3 and
// algorithm 1 whatever the key was read with.
std::string TPGPKey::PublicBody() const {
  std::string body = "\x03" + PGPNumber(created, 4) + PGPNumber(validDays, 2);
  body += static_cast<char>(kRsa);
  return body + PGPMpi(n) + PGPMpi(e);
}

std::string TPGPKey::KeyId() const {
  // The ID is the low 8 bytes of the modulus, padded on the left with zeros so that callers can
  // count on 8 bytes.
  std::string id = n.size() >= 8 ? n.substr(n.size() - 8) : n;
  return std::string(8 - id.size(), '\0') + id;
}

// MD5 over the digits of n and e, without their length bytes.
std::string TPGPKey::Fingerprint() const { return PGPMD5(n + e); }

int TPGPKey::Bits() const {
  const std::string m = PGPMpi(n);
  // The first two bytes of a PGP number are its bit length: 0x04 0x00 gives 1024.
  return (static_cast<uint8_t>(m[0]) << 8) | static_cast<uint8_t>(m[1]);
}

TPGPKeyRing::TPGPKeyRing(std::filesystem::path folder) : folder_(std::move(folder)) {
  // The ring is a copy in memory from here on. Other rings over the same folder see changes only
  // after Save and only when they are loaded anew.
  public_ = ReadRing(folder_ / "pubring.pgp");
  secret_ = ReadRing(folder_ / "secring.pgp");
}

const TPGPKey* TPGPKeyRing::FindPublic(const std::string& name) const { return Find(public_, name); }
const TPGPKey* TPGPKeyRing::FindSecret(const std::string& name) const { return Find(secret_, name); }

const TPGPKey* TPGPKeyRing::PublicById(std::string_view keyId) const {
  for (const TPGPKey& k : public_)
    if (k.KeyId() == keyId) return &k;
  return nullptr;
}

void TPGPKeyRing::Save() const {
  // The rings are the owner's alone, whatever the umask.
  MakePrivateFolder(folder_);
  // 0600 for the public ring as well as the secret one.
  TSafeWriteOptions owner;
  owner.mode = S_IRUSR | S_IWUSR;
  WriteFileSafely(folder_ / "pubring.pgp", RingData(public_, false), owner);
  WriteFileSafely(folder_ / "secring.pgp", RingData(secret_, true), owner);
}

const TPGPKey& TPGPKeyRing::Generate(const std::string& userId, int bits, const std::string& passPhrase) {
  if (userId.empty()) RaisePGPError("A key needs a user ID");
  if (bits != 1024 && bits != 2048) RaisePGPError("Keys have 1024 or 2048 bits");
  if (passPhrase.empty()) throw EPGP_DKError("Passphrase not set for " + userId);
  RsaPtr rsa(RSA_new());
  BIGNUM* e = BN_new();
  BN_set_word(e, 17);
  const int ok = RSA_generate_key_ex(rsa.get(), bits, e, nullptr);
  BN_free(e);
  if (ok != 1) RaisePGPError("Cannot generate a key");
  TPGPKey key;
  key.created = static_cast<uint32_t>(time(nullptr));
  key.userId = userId;
  key.n = Bytes(RSA_get0_n(rsa.get()));
  key.e = Bytes(RSA_get0_e(rsa.get()));
  const BIGNUM* p = RSA_get0_p(rsa.get());
  const BIGNUM* q = RSA_get0_q(rsa.get());
  // PGP needs p < q. Only the local pointers change places; the numbers still belong to rsa.
  if (BN_cmp(p, q) > 0) std::swap(p, q);
  TSecret s;
  s.d = Bytes(RSA_get0_d(rsa.get()));
  s.p = Bytes(p);
  s.q = Bytes(q);
  BN_CTX* ctx = BN_CTX_new();
  // u = p^-1 mod q has to be computed after the swap, as PrivateRsa relies on that order.
  BIGNUM* u = BN_mod_inverse(nullptr, p, q, ctx);
  BN_CTX_free(ctx);
  s.u = Bytes(u);
  BN_clear_free(u);
  key.secret = Protect(s, passPhrase);
  TPGPKey pub = key;
  pub.secret.clear();
  // The self-signature is what lets others, and Import here, accept the key. The secret numbers
  // are still open, so no passphrase is asked for.
  pub.signatures.push_back(MakeSignature(key, s, 0x10, CertifiedData(key)));
  public_.push_back(pub);
  // Appended last, so the new key becomes the default only if the secret ring was empty. The
  // reference returned below holds until the secret ring changes.
  secret_.push_back(key);
  Save();
  return secret_.back();
}

// Returns how many public keys are new. A known key counts as 0 even when it brings new
// certifications or its secret half. Raises if no key has a valid self-signature; otherwise keys
// without one are dropped silently.
int TPGPKeyRing::Import(std::string_view keyText) {
  if (keyText.size() > kPGPMaxData) RaisePGPError("PGP key text too large");
  std::vector<TPGPKey> keys = ReadKeys(PGPBinary(keyText));
  if (keys.empty()) RaisePGPError("No PGP keys found");
  std::erase_if(keys, [](const TPGPKey& k) { return !SelfSigned(k); });
  if (keys.empty()) RaisePGPError("No PGP key with a valid self-signature found");
  int added = 0;
  for (TPGPKey& k : keys) {
    TPGPKey pub = k;
    pub.secret.clear();
    auto it = std::find_if(public_.begin(), public_.end(), [&](const TPGPKey& o) { return SameKey(o, pub); });
    if (it == public_.end()) {
      public_.push_back(pub);
      ++added;
    } else {
      // The set holds views into the existing signatures. New ones therefore go to a copy, since
      // growing the original could move the strings the views point at.
      std::unordered_set<std::string_view> known(it->signatures.begin(), it->signatures.end());
      std::vector<std::string> merged = it->signatures;
      for (const std::string& s : pub.signatures) {
        if (merged.size() >= kPGPMaxCertifications) break;
        if (known.insert(s).second) merged.push_back(s);
      }
      it->signatures = std::move(merged);
    }
    // A secret half is added only if the ring has none for these numbers; an existing one is never
    // replaced, so its passphrase stays as it was.
    if (!k.secret.empty() &&
        std::none_of(secret_.begin(), secret_.end(), [&](const TPGPKey& o) { return SameKey(o, k); })) {
      k.signatures.clear();
      secret_.push_back(k);
    }
  }
  Save();
  return added;
}

std::string TPGPKeyRing::Export(const std::string& name) const {
  const TPGPKey* k = FindPublic(name);
  // An unknown name gives an empty string. The public form is written even when the user also
  // holds the secret key.
  return k ? PGPArmour(RingData({*k}, false), "PUBLIC KEY BLOCK") : std::string();
}

bool TPGPKeyRing::Delete(const std::string& name) {
  const TPGPKey* k = FindPublic(name);
  if (!k) k = FindSecret(name);
  if (!k) return false;
  // A copy, because k points into a vector that erase_if is about to rearrange.
  const TPGPKey gone = *k;
  std::erase_if(public_, [&](const TPGPKey& o) { return SameKey(o, gone); });
  std::erase_if(secret_, [&](const TPGPKey& o) { return SameKey(o, gone); });
  Save();
  return true;
}

bool TPGPKeyRing::MakeDefault(const std::string& name) {
  const TPGPKey* k = FindSecret(name);
  if (!k) return false;
  // The first secret key is the default. The chosen one moves to the front and the others keep
  // their order: choosing C in A, B, C gives C, A, B.
  std::rotate(secret_.begin(), secret_.begin() + (k - secret_.data()), secret_.begin() + (k - secret_.data()) + 1);
  Save();
  return true;
}

bool TPGPKeyRing::SignKey(const std::string& name, const std::string& signer, const TPGPPassPhrase& passPhrase) {
  const TPGPKey* target = FindPublic(name);
  const TPGPKey* own = FindSecret(signer);
  // Both keys are looked up before Unlock, so the user is not asked for a passphrase in vain.
  if (!target || !own) return false;
  TSecret s = Unlock(*own, passPhrase);
  const std::string sig = MakeSignature(*own, s, 0x10, CertifiedData(*target));
  for (TPGPKey& k : public_)
    if (SameKey(k, *target)) {
      k.signatures.push_back(sig);
      break;
    }
  Save();
  return true;
}

std::string TPGPKeyRing::SignedData(std::string_view text, const std::string& signer,
                                    const TPGPPassPhrase& passPhrase) const {
  const TPGPKey* own = FindSecret(signer);
  if (!own) RaisePGPError("Secret key not found: " + signer);
  std::string inner;
  {
    // The inner block ends the life of the secret numbers, and its destructor wipes them, before
    // the text is packed and compressed.
    TSecret s = Unlock(*own, passPhrase);
    // Class 0x00 signs the bytes as they are, without changing line ends.
    inner = MakeSignature(*own, s, 0x00, text);
  }
  const std::string stamp = PGPNumber(static_cast<uint32_t>(time(nullptr)), 4);
  // Literal packet: mode 'b', a zero length for the file name, the time, then the text. The
  // signature goes before it.
  inner += PGPPacket(pgpLiteral, std::string("b") + '\0' + stamp + std::string(text));
  std::string compressed(1, static_cast<char>(kZip));
  compressed += PGPDeflate(inner);
  return PGPPacket(pgpCompressed, compressed);
}

std::string TPGPKeyRing::Sign(std::string_view text, const std::string& signer,
                              const TPGPPassPhrase& passPhrase) const {
  return PGPArmour(SignedData(text, signer, passPhrase), "MESSAGE");
}

std::string TPGPKeyRing::EncryptAndSign(std::string_view text, const std::vector<std::string>& recipients,
                                        const std::string& signer, const TPGPPassPhrase& passPhrase) const {
  if (recipients.empty()) RaisePGPError("No recipient key");
  // All recipients are resolved before anything is signed, so one unknown name stops the call
  // before the passphrase question.
  std::vector<const TPGPKey*> to;
  for (const std::string& r : recipients) {
    const TPGPKey* k = FindPublic(r);
    if (!k) RaisePGPError("Public key not found: " + r);
    to.push_back(k);
  }
  std::string data = SignedData(text, signer, passPhrase);
  std::string sessionKey = PGPRandom(16);
  std::string out;
  for (const TPGPKey* k : to) {
    std::string m(1, static_cast<char>(kIdea));
    // 19 bytes in all: the cipher byte, 16 bytes of key and 2 of checksum. Every recipient gets
    // the same session key under their own RSA key, while the text is encrypted once.
    m += sessionKey + PGPNumber(Checksum(sessionKey), 2);
    RsaPtr rsa = PublicRsa(*k);
    std::string c(RSA_size(rsa.get()), '\0');
    const int len = RSA_public_encrypt(static_cast<int>(m.size()), reinterpret_cast<const unsigned char*>(m.data()),
                                       reinterpret_cast<unsigned char*>(c.data()), rsa.get(), RSA_PKCS1_PADDING);
    OPENSSL_cleanse(m.data(), m.size());
    if (len <= 0) RaisePGPError("Cannot encrypt for " + k->userId);
    c.resize(len);
    std::string body = "\x03" + k->KeyId();
    body += static_cast<char>(kRsa);
    out += PGPPacket(pgpSessionKey, body + PGPMpi(c));
  }
  std::string prefix = PGPRandom(8);
  // Bytes 6 and 7 are repeated as 8 and 9, giving a 10-byte prefix by which the receiver can check
  // the session key.
  prefix += prefix.substr(6, 2);
  TPGPIdeaCfb cfb(sessionKey, std::string(8, '\0'));
  OPENSSL_cleanse(sessionKey.data(), sessionKey.size());
  cfb.Encrypt(prefix);
  // The resynchronisation between prefix and data is part of the format; DecryptAndVerify does it
  // at the same place.
  cfb.Resync();
  cfb.Encrypt(data);
  out += PGPPacket(pgpEncrypted, prefix + data);
  return PGPArmour(out, "MESSAGE");
}

std::string TPGPKeyRing::DecryptAndVerify(std::string_view message, std::string& signer,
                                          const TPGPPassPhrase& passPhrase, bool verify) const {
  signer.clear();
  if (message.size() > kPGPMaxData) RaisePGPError("PGP message too large");
  std::vector<TPGPPacket> packets = ReadPGPPackets(PGPBinary(message));
  std::string sessionKey;
  bool encrypted = false;
  std::vector<TPGPPacket> inner;
  for (const TPGPPacket& p : packets) {
    if (p.tag == pgpSessionKey) {
      encrypted = true;
      // One opened session key is enough. Packets for keys that are not on the secret ring are
      // passed over, as a message may have several recipients.
      if (!sessionKey.empty()) continue;
      TPGPReader r(p.body);
      const uint8_t version = r.Byte();
      if (version != 2 && version != 3) RaisePGPError("Unsupported PGP session key version");
      const std::string keyId(r.Bytes(8));
      if (r.Byte() != kRsa) RaisePGPError("Unsupported PGP session key algorithm");
      const TPGPKey* own = nullptr;
      for (const TPGPKey& k : secret_)
        if (k.KeyId() == keyId) own = &k;
      if (!own) continue;
      std::string c = r.Mpi();
      TSecret s = Unlock(*own, passPhrase);
      RsaPtr rsa = PrivateRsa(*own, s);
      const size_t size = RSA_size(rsa.get());
      if (c.size() > size) RaisePGPError("Bad PGP session key");
      // RSA_private_decrypt gets the full modulus width, so the leading zeros dropped by the
      // number format are put back.
      c.insert(0, size - c.size(), '\0');
      std::string m(size, '\0');
      const int len = RSA_private_decrypt(static_cast<int>(c.size()), reinterpret_cast<const unsigned char*>(c.data()),
                                          reinterpret_cast<unsigned char*>(m.data()), rsa.get(), RSA_PKCS1_PADDING);
      // Length, cipher byte and checksum must all fit the 19 bytes that EncryptAndSign packs.
      if (len != 19 || m[0] != static_cast<char>(kIdea) ||
          TPGPReader(m.substr(17, 2)).Number(2) != Checksum(m.substr(1, 16))) {
        OPENSSL_cleanse(m.data(), m.size());
        RaisePGPError("Bad PGP session key (IDEA expected)");
      }
      sessionKey = m.substr(1, 16);
      OPENSSL_cleanse(m.data(), m.size());
    } else if (p.tag == pgpEncrypted) {
      if (!encrypted) RaisePGPError("PGP message encrypted without a public key");
      if (sessionKey.empty()) RaisePGPError("PGP message not encrypted for a key on your keyring");
      if (p.body.size() < 10) RaisePGPError("Truncated PGP packet");
      std::string prefix = p.body.substr(0, 10);
      std::string data = p.body.substr(10);
      TPGPIdeaCfb cfb(sessionKey, std::string(8, '\0'));
      OPENSSL_cleanse(sessionKey.data(), sessionKey.size());
      cfb.Decrypt(prefix);
      // Checks the repeated bytes of the prefix before the data itself is decrypted.
      if (prefix.compare(6, 2, prefix, 8, 2) != 0) RaisePGPError("Bad PGP session key");
      cfb.Resync();
      cfb.Decrypt(data);
      inner = ReadPGPPackets(data);
      break;
    } else if (!encrypted) {
      // A first packet that is neither a session key nor encrypted data means a message that is
      // only signed; the whole list is then the content.
      inner = std::move(packets);
      break;
    }
  }
  if (inner.empty()) RaisePGPError("No PGP message found");
  // One layer of compression is opened. Another one inside it is refused in the loop below.
  if (inner.size() == 1 && inner[0].tag == pgpCompressed) {
    TPGPReader r(inner[0].body);
    if (r.Byte() != kZip) RaisePGPError("Unsupported PGP compression");
    inner = ReadPGPPackets(PGPInflate(r.Rest()));
  }
  std::vector<TSignature> signatures;
  std::string literal;
  bool haveLiteral = false;
  for (const TPGPPacket& p : inner) {
    if (p.tag == pgpSignature) {
      if (signatures.size() == kPGPMaxSignatures)
        RaisePGPError("PGP message with more than " + std::to_string(kPGPMaxSignatures) + " signatures");
      signatures.push_back(ReadSignature(p.body));
    } else if (p.tag == pgpLiteral) {
      if (haveLiteral) RaisePGPError("More than one PGP literal packet");
      TPGPReader r(p.body);
      r.Byte();
      // Skips the file name by its length byte, then the 4-byte time; what remains is the text.
      r.Bytes(r.Byte());
      r.Bytes(4);
      literal = std::string(r.Rest());
      haveLiteral = true;
    } else if (p.tag == pgpCompressed) {
      RaisePGPError("Nested PGP compression");
    } else if (p.tag != pgpOnePassSignature) {
      RaisePGPError("Unexpected PGP packet");
    }
  }
  if (!haveLiteral) RaisePGPError("No PGP literal data");
  // Checking only the signatures present would pass a message with none.
  if (verify && signatures.empty()) RaisePGPError("The PGP message is not signed");
  // The literal is hashed once as it is and once as text, whatever the
  // number of signatures.
  MdCtxPtr asBinary, asText;
  // Every signature has to be good, and one by an unknown key fails the message. With verify false
  // they are parsed but not checked, and signer stays empty.
  if (verify)
    for (const TSignature& s : signatures) {
      const TPGPKey* key = PublicById(s.keyId);
      if (!key) RaisePGPError("Signature by an unknown key 0x" + PGPHex(s.keyId).substr(8));
      // Class 0x01 is a text signature and needs CR LF line ends; the others hash the literal as
      // it is. Each context is built when first needed, so at most two hashes run over the text.
      MdCtxPtr& hashed = s.sigClass == 0x01 ? asText : asBinary;
      if (!hashed) hashed = Md5Over(s.sigClass == 0x01 ? Canonical(literal) : literal);
      const bool good = CheckSignature(*key, s, hashed.get());
      if (!good) RaisePGPError("Bad signature from " + key->userId);
      // With several signatures, the first one names the signer.
      if (signer.empty()) {
        // A user ID that two keys on the ring carry names neither: the key ID does.
        const bool shared = std::count_if(public_.begin(), public_.end(), [&](const TPGPKey& k) {
                              return AsciiLower(k.userId) == AsciiLower(key->userId);
                            }) > 1;
        // The 18-character "0x" form is one that Find accepts, so the result can be used again as
        // a key name.
        signer = shared ? "0x" + PGPHex(key->KeyId()) : key->userId;
      }
    }
  return literal;
}

}  // namespace qv
