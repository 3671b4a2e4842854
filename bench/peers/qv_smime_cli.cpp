// The library's side of the S/MIME comparison with the openssl program
// (bench/peers/run_smime.sh): a file signed with the store's own key and
// enveloped for a certificate of the store, or read back, in process. The
// time of the call alone goes to standard error.
//   qv_smime_cli seal STORE IN OUT TO      signed by the store's key, for TO (a CN)
//   qv_smime_cli open STORE IN OUT         decrypted and the signature checked
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "config/identity_config.h"
#include "pki/pki.h"
#include "pki/pki_encryption_engine.h"
#include "whole_file.h"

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
    const std::string in = qv_bench::ReadWholeFile(argv[3]);
    std::string out, signer, detail;
    const auto start = std::chrono::steady_clock::now();
    if (mode == "seal")
      engine->EncryptAndSign(in, argv[5], "Default", out);
    else
      engine->DecryptAndVerify(in, signer, detail, true, out);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%.4f s in process\n", took.count());
    std::ofstream(argv[4], std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_smime_cli: %s\n", e.what());
    return 1;
  }
  return 0;
}
