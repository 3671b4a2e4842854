/*
 * Keeps one process-wide signer of results behind a mutex; registering replaces it.
 */
#include "report/result_signer.h"

#include <mutex>

#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::mutex& SignerLock() {
  static std::mutex m;
  return m;
}

Ref<IResultSigner>& Signer() {
  static Ref<IResultSigner> signer;
  return signer;
}

}  // namespace

void RegisterPKISigner(Ref<IResultSigner> signer) {
  std::lock_guard<std::mutex> g(SignerLock());
  Signer() = std::move(signer);
}

Ref<IResultSigner> GetPKISigner() {
  Ref<IResultSigner> signer;
  {
    // Only the copy is made under the lock: the raise runs unlocked, and the caller's signer
    // outlives a later replacement.
    std::lock_guard<std::mutex> g(SignerLock());
    signer = Signer();
  }
  if (!signer) ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "PKI signer is nil");
  return signer;
}

}  // namespace qv
