// deps: qv_pgp
// Sign+encrypt and decrypt+verify of 1 and 10 MB with our PGP 2.6 code, and the same
// with gnupg 1 in PGP 2 mode (same keys, same text; its times include its
// start-up and file writes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pgp/pgp_keyring.h"
#include "../tests/pgp/run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;

const char* const kAlice = "Alice Bench <alice@example.org>";
const char* const kBob = "Bob Bench <bob@example.org>";

TPGPPassPhrase Phrase(std::string p) {
  return [p](const std::string&) { return p; };
}

// Alice and Bob's rings, gnupg's home with Bob's key pair and Alice's
// public key, and the text.
struct TSetting {
  fs::path root = fs::temp_directory_path() / ("qv_pgp_bench_" + std::to_string(getpid()));
  std::string text;
  bool gpg = false;
  TSetting() {
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::permissions(root / "home", fs::perms::owner_all);
    TPGPKeyRing a(root / "alice"), b(root / "bob");
    a.Generate(kAlice, 1024, "a");
    b.Generate(kBob, 1024, "b");
    a.Import(b.Export(kBob));
    b.Import(a.Export(kAlice));
    text.reserve((10u << 20) + 64);
    for (int i = 0; text.size() < (10u << 20); ++i)
      text += "OBX|" + std::to_string(i) + "|NM|2345-7^GLUCOSE^LN||" + std::to_string(i % 97) + "|mmol/L|||N\r";
    for (int mb : {1, 10}) std::ofstream(In(mb), std::ios::binary) << Text(mb);
    gpg = Gpg({"--import", (root / "bob/pubring.pgp").string()}) == 0;
    Gpg({"--import", (root / "bob/secring.pgp").string()});
  }
  ~TSetting() { fs::remove_all(root); }
  std::string_view Text(int64_t mb) const { return std::string_view(text).substr(0, static_cast<size_t>(mb) << 20); }
  std::string In(int64_t mb) const { return (root / ("in" + std::to_string(mb) + ".txt")).string(); }
  int Gpg(std::vector<std::string> args) {
    args.insert(args.begin(), {"gpg1", "--batch", "--no-tty", "--yes", "--homedir", (root / "home").string(),
                               "--allow-weak-digest-algos", "--always-trust", "--passphrase", "b"});
    return RunProgram(args, "/dev/null");
  }
};

TSetting& Setting() {
  static TSetting s;
  return s;
}

void BM_PGPSignEncrypt(benchmark::State& state) {
  TSetting& s = Setting();
  TPGPKeyRing a(s.root / "alice");
  for (auto _ : state) benchmark::DoNotOptimize(a.EncryptAndSign(s.Text(state.range(0)), {kBob}, kAlice, Phrase("a")));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.Text(state.range(0)).size()));
}
BENCHMARK(BM_PGPSignEncrypt)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PGPDecryptVerify(benchmark::State& state) {
  TSetting& s = Setting();
  TPGPKeyRing a(s.root / "alice"), b(s.root / "bob");
  const std::string cipher = a.EncryptAndSign(s.Text(state.range(0)), {kBob}, kAlice, Phrase("a"));
  std::string signer;
  for (auto _ : state) benchmark::DoNotOptimize(b.DecryptAndVerify(cipher, signer, Phrase("b")));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.Text(state.range(0)).size()));
}
BENCHMARK(BM_PGPDecryptVerify)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gpg1SignEncrypt(benchmark::State& state) {
  TSetting& s = Setting();
  if (!s.gpg) return state.SkipWithError("gpg1 is not installed");
  // Like for like: the old message format with RSA, IDEA and MD5 (gnupg1
  // refuses --pgp2 with --sign --encrypt and would time its refusal).
  for (auto _ : state)
    if (s.Gpg({"--rfc1991", "--cipher-algo", "IDEA", "--compress-algo", "1", "--digest-algo", "MD5", "-u", kBob, "-r",
               kBob, "--armor", "--output", (s.root / "gpg.asc").string(), "--sign", "--encrypt",
               s.In(state.range(0))}) != 0)
      return state.SkipWithError("gpg1 refused to sign and encrypt");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.Text(state.range(0)).size()));
}
BENCHMARK(BM_Gpg1SignEncrypt)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gpg1DecryptVerify(benchmark::State& state) {
  TSetting& s = Setting();
  if (!s.gpg) return state.SkipWithError("gpg1 is not installed");
  TPGPKeyRing b(s.root / "bob");
  std::ofstream(s.root / "ours.asc", std::ios::binary) << b.EncryptAndSign(s.Text(state.range(0)), {kBob}, kBob, Phrase("b"));
  for (auto _ : state)
    if (s.Gpg({"--output", (s.root / "out.txt").string(), "--decrypt", (s.root / "ours.asc").string()}) != 0)
      return state.SkipWithError("gpg1 refused to decrypt");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.Text(state.range(0)).size()));
}
BENCHMARK(BM_Gpg1DecryptVerify)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
