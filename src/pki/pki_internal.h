// What the store, the token and the S/MIME code of this library share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pki/pki.h"

typedef struct bio_st BIO;
typedef struct X509_crl_st X509_CRL;

namespace qv {

std::string BioText(BIO* bio);
std::string PKIErrorText();
// Raises EHL7EncryptionError with the message and OpenSSL's reasons.
[[noreturn]] void RaisePKI(const std::string& message);

// A password or PIN for a file or token: asked once, kept in memory only.
std::string PKISecret(const std::string& source);
void ForgetPKISecret(const std::string& source);

struct TPKIStoreData {
  bool loaded = false;
  std::vector<Ref<TPKICertificate>> certificates;
  std::vector<X509*> trusted;
  std::vector<X509_CRL*> crls;
  std::shared_ptr<void> tokens;  // the token library while its objects live

  ~TPKIStoreData();
  // The folder's files and the trust file; the tokens only with tokens set.
  // Reading the files takes no lock: a key file's MAC and key derivation
  // hold up no other user of the store (the caller keeps the data apart).
  void Load(const TPKISettings& settings, bool tokens = true);
  void Clear();  // also forgets the passwords asked
  void Swap(TPKIStoreData& other) noexcept;

 private:
  void Release();
};

// Iteration counts above this (a PKCS#12 file's MAC, its key derivations)
// refuse the file: the count is the attacker's choice and costs time.
constexpr uint64_t kMaxPKCS12Iterations = 1000000;

// The certificates of every token of the PKCS#11 module.
void LoadTokens(TPKIStoreData& store, const std::string& module);
// Logs in to the certificate's token (the PIN asked) and gives its private
// key; raises when the PIN is missing or wrong.
EVP_PKEY* OpenTokenKey(TPKICertificate& cert);

}  // namespace qv
