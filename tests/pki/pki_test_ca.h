// A test CA made with the openssl program for each test run: the CA, users
// it certified (one of them revoked, with its CRL), and a user of a CA
// nobody trusts. Every user has a key for signing and key encipherment.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pgp/run_program.h"
#include "pki/pki.h"

namespace qv::test {

namespace fs = std::filesystem;

// Copies the bytes unchanged, since binary mode does no newline conversion. A file that can't be
// opened gives an empty string rather than an error.
inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the next openssl run reads it.
inline void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The constructor does the work in a fixed order: settings files, the two CAs, the users, then the
// revocation and its CRL. Tests afterwards take paths from Path() or build folders with Store().
// The folder goes with the object, so paths handed out must not be used after it.
class TTestCA {
 public:
  explicit TTestCA(const std::string& tag) {
    // The tag and the process id keep test programs running side by side apart: tag "token" in
    // process 412 gives qv_pki_token_412.
    dir_ = fs::temp_directory_path() / ("qv_pki_" + tag + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // "openssl x509 -req" takes a certificate's extensions from this file, so the key usages have
    // to be given here and not in the request.
    WriteFile(dir_ / "user.ext",
              "keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=emailProtection\n");
    // Read by the "openssl ca" runs below only; MakeUser signs with "openssl x509", which doesn't
    // use this database.
    WriteFile(dir_ / "ca.cnf", "[ca]\ndefault_ca=qv\n[qv]\ndatabase=" + (dir_ / "index.txt").string() +
                                   "\ncrlnumber=" + (dir_ / "crlnumber").string() +
                                   "\ndefault_md=sha256\ndefault_crl_days=30\ncertificate=" +
                                   (dir_ / "ca.pem").string() + "\nprivate_key=" + (dir_ / "ca.key").string() + "\n");
    // "openssl ca" expects its database and CRL number files to exist, even for a CA with no
    // entries.
    WriteFile(dir_ / "index.txt", "");
    WriteFile(dir_ / "crlnumber", "01\n");
    // The CAs come first because MakeUser signs with their .pem and .key files.
    MakeCA("ca", "Test CA");
    MakeCA("other", "Other CA");
    MakeUser("alice", "Alice Example", "ca");
    MakeUser("bob", "Bob Example", "ca");
    MakeUser("dave", "Dave Example", "ca");
    MakeUser("carol", "Carol Revoked", "ca");
    MakeUser("mallory", "Mallory Untrusted", "other");
    // Carol was not signed through the database, so revoking also enters her there. This has to
    // come before -gencrl, which lists what the database holds as revoked at that moment.
    Run({"openssl", "ca", "-config", Path("ca.cnf"), "-revoke", Path("carol.crt")});
    Run({"openssl", "ca", "-config", Path("ca.cnf"), "-gencrl", "-out", Path("crl.pem")});
  }
  ~TTestCA() { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  const fs::path& Dir() const { return dir_; }

  // A store folder: the users' certificates, with keys for the owners, and
  // the trust file (the CA and its CRL).
  fs::path Store(const std::string& name, const std::vector<std::string>& owners,
                 const std::vector<std::string>& others) const {
    const fs::path folder = dir_ / ("store_" + name);
    fs::create_directories(folder);
    // An owner's file is the certificate followed by its key: owners {"alice"} and others {"bob"}
    // give alice.pem with both and bob.pem with the certificate alone.
    for (const auto& o : owners) WriteFile(folder / (o + ".pem"), ReadFile(dir_ / (o + ".crt")) + ReadFile(dir_ / (o + ".key")));
    for (const auto& o : others) WriteFile(folder / (o + ".pem"), ReadFile(dir_ / (o + ".crt")));
    // Only "ca" is written here, so Mallory's issuer stays unknown to a store even when her
    // certificate is in it.
    WriteFile(folder / "trust.pem", ReadFile(dir_ / "ca.pem") + ReadFile(dir_ / "crl.pem"));
    return folder;
  }

  // Runs openssl; its output in "out.txt" of the folder.
  int Run(const std::vector<std::string>& args) const { return RunProgram(args, Path("out.txt")); }

 private:
  // ASSERT_EQ needs a function returning void, so the checks sit in these helpers and not in the
  // constructor.
  void MakeCA(const std::string& name, const std::string& cn) {
    // -nodes leaves the key unencrypted, so no run stops to ask for a pass phrase.
    ASSERT_EQ(Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", Path(name + ".key"), "-out",
                   Path(name + ".pem"), "-days", "30", "-subj", "/CN=" + cn, "-addext",
                   "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}),
              0)
        << ReadFile(dir_ / "out.txt");
  }
  void MakeUser(const std::string& name, const std::string& cn, const std::string& ca) {
    ASSERT_EQ(Run({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", Path(name + ".key"), "-out",
                   Path(name + ".csr"), "-subj", "/CN=" + cn}),
              0);
    // -CAcreateserial starts the CA's serial file when there is none, and later users get further
    // numbers. A CRL names certificates by serial, so Carol's must be her own.
    ASSERT_EQ(Run({"openssl", "x509", "-req", "-in", Path(name + ".csr"), "-CA", Path(ca + ".pem"), "-CAkey",
                   Path(ca + ".key"), "-CAcreateserial", "-out", Path(name + ".crt"), "-days", "30", "-extfile",
                   Path("user.ext")}),
              0)
        << ReadFile(dir_ / "out.txt");
  }

  fs::path dir_;
};

}  // namespace qv::test
