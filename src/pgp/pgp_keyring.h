// PGP 2.6 keys and messages: v3 RSA keys with MD5 fingerprints, the public
// and secret key rings of a folder, and signed, encrypted messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// More signatures than this on one message refuse it; more certifications
// than this on a key's user ID are dropped when it is read or imported.
constexpr size_t kPGPMaxSignatures = 16;
constexpr size_t kPGPMaxCertifications = 256;

struct TPGPKey {
  uint32_t created = 0;
  uint16_t validDays = 0;
  std::string n, e;  // big-endian magnitudes
  std::string userId;
  std::vector<std::string> signatures;  // certification packets, as stored
  // The protected secret part (after the public fields), empty on the
  // public ring.
  std::string secret;

  std::string PublicBody() const;
  std::string KeyId() const;        // the low 64 bits of n
  std::string Fingerprint() const;  // MD5 of n and e
  int Bits() const;
};

// The pass phrase of a key; empty when the user cancels.
using TPGPPassPhrase = std::function<std::string(const std::string& keyName)>;

class TPGPKeyRing {
 public:
  // The rings "pubring.pgp" and "secring.pgp" of the folder, read now.
  explicit TPGPKeyRing(std::filesystem::path folder);

  const std::vector<TPGPKey>& PublicKeys() const { return public_; }
  const std::vector<TPGPKey>& SecretKeys() const { return secret_; }
  // By user ID (whole, case-insensitive, then a part of it) or "0x" and the
  // key ID's last 8 or all 16 hexadecimal digits; nullptr when none.
  const TPGPKey* FindPublic(const std::string& name) const;
  const TPGPKey* FindSecret(const std::string& name) const;
  const TPGPKey* PublicById(std::string_view keyId) const;

  // A new key pair on both rings; the rings are saved.
  const TPGPKey& Generate(const std::string& userId, int bits, const std::string& passPhrase);
  // Adds the keys of armoured or binary key packets to the rings (a key
  // already there gains the new certifications); returns how many were new.
  // A key comes in only with a valid self-signature over its user ID, and a
  // certification only when it reads as one.
  int Import(std::string_view keyText);
  std::string Export(const std::string& name) const;  // armoured; "" when unknown
  bool Delete(const std::string& name);
  // The key signs by default: it moves to the front of the secret ring.
  bool MakeDefault(const std::string& name);
  // Certifies the key's user ID with the signer's secret key.
  bool SignKey(const std::string& name, const std::string& signer, const TPGPPassPhrase& passPhrase);
  void Save() const;

  // A signed, compressed message, not encrypted; armoured.
  std::string Sign(std::string_view text, const std::string& signer, const TPGPPassPhrase& passPhrase) const;
  // Signs with the signer's key, compresses and encrypts for the recipients;
  // armoured.
  std::string EncryptAndSign(std::string_view text, const std::vector<std::string>& recipients,
                             const std::string& signer, const TPGPPassPhrase& passPhrase) const;
  // Armoured or binary. With verify the message must carry a signature and
  // every signature must check out against a key on the ring (signer: its
  // user ID, or "0x" and its key ID when another key has that user ID),
  // else EHL7EncryptionError; an unsigned message is refused.
  std::string DecryptAndVerify(std::string_view message, std::string& signer, const TPGPPassPhrase& passPhrase,
                               bool verify = true) const;

 private:
  std::string SignedData(std::string_view text, const std::string& signer, const TPGPPassPhrase& passPhrase) const;

  std::filesystem::path folder_;
  std::vector<TPGPKey> public_;
  std::vector<TPGPKey> secret_;
};

}  // namespace qv
