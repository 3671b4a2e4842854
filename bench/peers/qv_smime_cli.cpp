// The library's side of the S/MIME comparison with the openssl program
// (bench/peers/run_smime.sh): a file signed with the store's own key and
// enveloped for a certificate of the store, or read back, in process. The
// time of the call and its memory go to standard error: the heap's peak
// during the call over the plain text (every allocation, the C++ run-time's
// and OpenSSL's, is counted), what the call's input and output alone hold
// over the text, and the process's peak resident size.
//   qv_smime_cli seal STORE IN OUT TO      signed by the store's key, for TO (a CN)
//   qv_smime_cli open STORE IN OUT         decrypted and the signature checked
#include <malloc.h>
#include <openssl/crypto.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "config/identity_config.h"
#include "pki/pki.h"
#include "pki/pki_encryption_engine.h"
#include "whole_file.h"

namespace {

std::atomic<size_t> live{0}, peak{0};

void* Counted(void* p) {
  if (!p) return p;
  const size_t n = malloc_usable_size(p);
  const size_t now = live.fetch_add(n, std::memory_order_relaxed) + n;
  for (size_t seen = peak.load(std::memory_order_relaxed);
       now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed);) {
  }
  return p;
}

void Uncount(void* p) {
  if (p) live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

void* CountedNew(size_t n) {
  void* p = Counted(std::malloc(n ? n : 1));
  if (!p) throw std::bad_alloc();
  return p;
}

void* CryptoMalloc(size_t n, const char*, int) { return Counted(std::malloc(n)); }
void* CryptoRealloc(void* p, size_t n, const char*, int) {
  Uncount(p);
  return Counted(std::realloc(p, n));
}
void CryptoFree(void* p, const char*, int) {
  Uncount(p);
  std::free(p);
}

// OpenSSL takes its allocators only before its first allocation.
const bool kCryptoCounted = CRYPTO_set_mem_functions(CryptoMalloc, CryptoRealloc, CryptoFree) == 1;

long PeakResidentKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

void* operator new(size_t n) { return CountedNew(n); }
void* operator new[](size_t n) { return CountedNew(n); }
void operator delete(void* p) noexcept {
  Uncount(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "seal" && argc == 6) || (mode == "open" && argc == 5))) {
    std::fprintf(stderr, "usage: qv_smime_cli seal STORE IN OUT TO | open STORE IN OUT\n");
    return 2;
  }
  try {
    qv::SetPKISettings({argv[2], "", ""});
    qv::SetPassPhraseRequest([](const std::string&) { return std::string(); });
    qv::Ref<qv::TPKIEncryptionEngine> engine = qv::MakeRef<qv::TPKIEncryptionEngine>();
    // The store is read before the figures start.
    std::vector<std::string> keys;
    engine->ListKeys("", keys);
    const std::string in = qv_bench::ReadWholeFile(argv[3]);
    std::string out, signer, detail;
    const size_t before = live.load();
    peak.store(before);
    const auto start = std::chrono::steady_clock::now();
    if (mode == "seal")
      engine->EncryptAndSign(in, argv[5], "Default", out);
    else
      engine->DecryptAndVerify(in, signer, detail, true, out);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double text = static_cast<double>(mode == "seal" ? in.size() : out.size());
    const double call = static_cast<double>(peak.load() - before);
    std::fprintf(stderr,
                 "%.4f s in process; heap peak of the call %.2fx the text, %.2fx with its input (input and output "
                 "alone %.2fx)%s; %ld KB resident\n",
                 took.count(), call / text, (call + static_cast<double>(in.size())) / text,
                 static_cast<double>(in.size() + out.size()) / text, kCryptoCounted ? "" : " [OpenSSL not counted]",
                 PeakResidentKB());
    std::ofstream(argv[4], std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_smime_cli: %s\n", e.what());
    return 1;
  }
  return 0;
}
