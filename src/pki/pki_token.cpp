// Certificates and keys on PKCS#11 tokens, through libp11. The key never
// leaves the token: libp11's key object signs and decrypts on it.
#include <libp11.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/x509.h>

#include "pki/pki_internal.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Loads a PKCS#11 module, walks the initialised tokens in its slots and adds their certificates to
// a store, then later opens the private key behind such a certificate. LoadTokens ties a
// certificate to its slot through an opaque tokenKey, which OpenTokenKey casts back, so the two
// must agree on that type. The module, slots and certificate arrays have one shared owner, whose
// destructor releases the slots before unloading the context they belong to.
struct TTokenLibrary {
  PKCS11_CTX* ctx = nullptr;
  PKCS11_SLOT* slots = nullptr;
  unsigned int count = 0;
  ~TTokenLibrary() {
    if (slots) PKCS11_release_all_slots(ctx, slots, count);
    if (ctx) {
      PKCS11_CTX_unload(ctx);
      PKCS11_CTX_free(ctx);
    }
  }
};

struct TTokenObject {
  std::shared_ptr<TTokenLibrary> library;
  PKCS11_SLOT* slot;
  PKCS11_CERT* cert;
};

std::string TokenName(PKCS11_SLOT* slot) {
  return std::string("PKCS#11 token ") + (slot->token && slot->token->label ? slot->token->label : "");
}

}  // namespace

void LoadTokens(TPKIStoreData& store, const std::string& module) {
  auto library = std::make_shared<TTokenLibrary>();
  library->ctx = PKCS11_CTX_new();
  if (!library->ctx || PKCS11_CTX_load(library->ctx, module.c_str()) != 0) {
    PKCS11_CTX_free(library->ctx);
    // The context is already freed here; a pointer left set would make the destructor unload and
    // free it again when RaisePKI unwinds.
    library->ctx = nullptr;
    RaisePKI("The PKCS#11 module " + module + " could not be loaded");
  }
  if (PKCS11_enumerate_slots(library->ctx, &library->slots, &library->count) != 0) {
    library->slots = nullptr;
    RaisePKI("The slots of the PKCS#11 module could not be listed");
  }
  for (unsigned int i = 0; i < library->count; ++i) {
    PKCS11_SLOT* slot = &library->slots[i];
    if (!slot->token || !slot->token->initialized) continue;
    PKCS11_CERT* certs = nullptr;
    unsigned int n = 0;
    if (PKCS11_enumerate_certs(slot->token, &certs, &n) != 0) {
      // One unreadable token does not stop the others, and its OpenSSL errors must not surface in
      // a later, unrelated call.
      ERR_clear_error();
      continue;
    }
    for (unsigned int c = 0; c < n; ++c) {
      if (!certs[c].x509) continue;
      // The extra count lets the X509 outlive libp11's own hold on it.
      X509_up_ref(certs[c].x509);
      auto cert = MakeRef<TPKICertificate>(certs[c].x509, nullptr, TokenName(slot), true);
      // slot and &certs[c] point into libp11's arrays, so the object also shares the library;
      // otherwise they would dangle once the store let go of it.
      cert->tokenKey = std::make_shared<TTokenObject>(TTokenObject{library, slot, &certs[c]});
      store.certificates.push_back(cert);
    }
  }
  store.tokens = library;
}

EVP_PKEY* OpenTokenKey(TPKICertificate& cert) {
  auto* object = static_cast<TTokenObject*>(cert.tokenKey.get());
  if (!object) return nullptr;
  const std::string source = cert.Source();
  int loggedIn = 0;
  // A failed query counts as not logged in, which leads to a fresh session and login.
  if (PKCS11_is_logged_in(object->slot, 0, &loggedIn) != 0) loggedIn = 0;
  if (!loggedIn) {
    if (PKCS11_open_session(object->slot, 0) != 0) RaisePKI("No session on the " + source);
    const std::string pin = PKISecret(source);
    if (pin.empty())
      ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, "No PIN was given for the " + source);
    if (PKCS11_login(object->slot, 0, pin.c_str()) != 0) {
      ForgetPKISecret(source);
      ERR_clear_error();
      ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, "The PIN of the " + source + " was refused");
    }
  }
  // This comes after the login because a token shows its private objects to logged-in sessions
  // only.
  PKCS11_KEY* key = PKCS11_find_key(object->cert);
  EVP_PKEY* pkey = key ? PKCS11_get_private_key(key) : nullptr;
  if (!pkey) RaisePKI("The " + source + " holds no private key for " + cert.CommonName());
  return pkey;
}

}  // namespace qv
