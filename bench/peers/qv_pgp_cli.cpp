// The library's side of the whole-process comparison with gnupg 1 in PGP 2
// mode (bench/peers/run_pgp.sh): one file signed and encrypted, or decrypted
// and verified, the way the library does it in process.
//   qv_pgp_cli setup FOLDER SIZE      Alice's and Bob's rings and a text of SIZE bytes
//   qv_pgp_cli encrypt RINGS IN OUT   signed by Alice, encrypted for Bob
//   qv_pgp_cli decrypt RINGS IN OUT   decrypted with Bob's key, Alice's signature checked
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pgp/pgp_keyring.h"
#include "whole_file.h"

namespace {

const char* const kAlice = "Alice Bench <alice@example.org>";
const char* const kBob = "Bob Bench <bob@example.org>";


void WriteFile(const char* path, const std::string& data) {
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

qv::TPGPPassPhrase Phrase(std::string p) {
  return [p](const std::string&) { return p; };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: qv_pgp_cli setup FOLDER SIZE | encrypt|decrypt RINGS IN OUT\n");
    return 2;
  }
  const std::string mode = argv[1];
  try {
    namespace fs = std::filesystem;
    if (mode == "setup") {
      // The two rings share a folder: each has both key pairs.
      const fs::path root = argv[2];
      fs::create_directories(root);
      qv::TPGPKeyRing rings(root / "rings");
      rings.Generate(kAlice, 1024, "a");
      rings.Generate(kBob, 1024, "a");
      std::string text;
      const size_t size = std::strtoull(argv[3], nullptr, 10);
      text.reserve(size + 128);
      for (int i = 0; text.size() < size; ++i)
        text += "OBX|" + std::to_string(i) + "|NM|2345-7^GLUCOSE^LN||" + std::to_string(i % 97) + "|mmol/L|||N\r";
      text.resize(size);
      WriteFile((root / "in.txt").c_str(), text);
      return 0;
    }
    if (argc != 5) return 2;
    const qv::TPGPKeyRing rings(argv[2]);
    const std::string in = qv_bench::ReadWholeFile(argv[3]);
    if (mode == "encrypt") {
      WriteFile(argv[4], rings.EncryptAndSign(in, {kBob}, kAlice, Phrase("a")));
    } else if (mode == "decrypt") {
      std::string signer;
      WriteFile(argv[4], rings.DecryptAndVerify(in, signer, Phrase("a")));
    } else {
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_pgp_cli: %s\n", e.what());
    return 1;
  }
  return 0;
}
