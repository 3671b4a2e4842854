// The terminology server's replies kept on disk across runs: each accepted
// reply's text, exactly as it came, in a file named by the key of its
// question + ".smc", in "cache/snomed/" under the main directory. A main
// directory on a removable drive keeps them in a private folder of the user
// instead ($XDG_CACHE_HOME/QvADLEdit/snomed/, mode 0700). The files are
// dropped when the server reports another terminology version than the one
// recorded under "SNOMED-CT"/"VERSION" of the global settings.
//
//   std::string text, key;
//   if (!GetSMFileCache()->LookupQRD(qrd, text, key)) { ...send...; cache->Store(key, reply); }
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "framework/framework.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

// Stored replies by question.
class ISMFileCache : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{25F57241-9E18-400C-A128-05A16C43E990}"};
  // Makes the folder when missing and lists the replies in it.
  virtual void SetFolder(const std::string& Path) = 0;
  // The first reply stored for a key stays.
  virtual void Store(const std::string& Key, const std::string& Text) = 0;
  // Asks the server for its version and drops every reply when it differs
  // from the recorded one; failures are logged.
  virtual void CheckVersion() = 0;
  virtual void Clear() = 0;
  virtual bool Lookup(const std::string& Key, std::string& Text) = 0;
  // True with the stored reply to the question; Key is the question's key
  // either way.
  virtual bool LookupQRD(const Ref<IQRD>& QRD, std::string& Text, std::string& Key) = 0;
};

// The process's file cache, made on first use over the folder above; nil
// once SetSMFileCache installed none.
Ref<ISMFileCache> GetSMFileCache();
// Installs the file cache (nil: none, every question goes to the server);
// answers the one replaced.
Ref<ISMFileCache> SetSMFileCache(const Ref<ISMFileCache>& Cache);

// The key of the question a QRD asks: the key of the query read from it,
// unless QRD-9 names a coding system other than "SNOMEDCT" or repeats; then
// the digest of that key with the coding system and the further identifiers,
// so that a CTV3 look-up and the question for all top-level concepts never
// take a SNOMED CT look-up's reply.
std::string SMFileKeyOfQRD(const Ref<IQRD>& QRD);

// "cache/snomed/" under the framework's main directory, or the user's
// private folder when that lies on a removable drive; not made here.
std::filesystem::path DefaultSMCacheFolder(IFramework& Framework);

class TSMFileCache : public TebInterfacedObject, public ISMFileCache {
 public:
  // Settings, their lock and the log come from the framework given (the
  // process's without one).
  explicit TSMFileCache(Ref<IFramework> Framework = nullptr);

  void SetFolder(const std::string& Path) override;
  // A write that fails raises; the file is written whole or not at all.
  void Store(const std::string& Key, const std::string& Text) override;
  void CheckVersion() override;
  void Clear() override;
  // Checks the version first, once per process.
  bool Lookup(const std::string& Key, std::string& Text) override;
  bool LookupQRD(const Ref<IQRD>& QRD, std::string& Text, std::string& Key) override;

  std::string Folder();
  bool VersionKnown() const { return versionKnown_; }

 private:
  Ref<IFramework> Framework();

  Ref<IFramework> framework_;
  std::shared_mutex lock_;  // folder_ and files_
  std::filesystem::path folder_;
  // Lower-cased name to the name on disk.
  std::map<std::string, std::string> files_;
  std::mutex versionLock_;  // one version check at a time
  std::atomic<bool> versionKnown_{false};
};

}  // namespace qv
