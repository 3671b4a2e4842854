// The abstract settings store and the adapters that turn an ini-file object
// into a storage.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/custom_ini_file.h"
#include "framework/multi_read_sync.h"
#include "framework/services.h"

namespace qv {

// A storage over one ini-file object, which it owns. Each operation runs
// under Guard(), which does nothing here; a storage that locks by itself
// overrides it.
class TebStorageInterfaceAdapter : public TebInterfacedObject, public virtual IebStorage {
 public:
  explicit TebStorageInterfaceAdapter(std::unique_ptr<TCustomIniFile> iniFile);

  bool SectionExists(const std::string& section) override;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) override;
  void WriteInteger(const std::string& section, const std::string& key, int32_t value) override;
  bool ReadBool(const std::string& section, const std::string& key, bool def) override;
  void WriteBool(const std::string& section, const std::string& key, bool value) override;
  double ReadDate(const std::string& section, const std::string& key, double def) override;
  double ReadDateTime(const std::string& section, const std::string& key, double def) override;
  double ReadFloat(const std::string& section, const std::string& key, double def) override;
  double ReadTime(const std::string& section, const std::string& key, double def) override;
  void WriteDate(const std::string& section, const std::string& key, double value) override;
  void WriteDateTime(const std::string& section, const std::string& key, double value) override;
  void WriteFloat(const std::string& section, const std::string& key, double value) override;
  void WriteTime(const std::string& section, const std::string& key, double value) override;
  void ReadSection(const std::string& section, std::vector<std::string>& keys) override;
  void ReadSections(std::vector<std::string>& sections) override;
  void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  std::string GetFileName() override;
  void UpdateFile() override;
  bool ValueExists(const std::string& section, const std::string& key) override;

  TCustomIniFile& IniFile() { return *ini_; }

 protected:
  virtual std::unique_lock<std::mutex> Guard() { return {}; }

 private:
  std::unique_ptr<TCustomIniFile> ini_;
};

class TebGlobalStorageAdapter : public TebStorageInterfaceAdapter, public virtual IebGlobalStorage {
 public:
  using TebStorageInterfaceAdapter::TebStorageInterfaceAdapter;
};
class TebUserStorageAdapter : public TebStorageInterfaceAdapter, public virtual iebUserStorage {
 public:
  using TebStorageInterfaceAdapter::TebStorageInterfaceAdapter;
};
class TebCounterStorageAdapter : public TebStorageInterfaceAdapter,
                                 public virtual IebCounterStorage {
 public:
  using TebStorageInterfaceAdapter::TebStorageInterfaceAdapter;
  int32_t ExchangeInteger(const std::string& section, const std::string& key, int32_t def,
                          const std::function<int32_t(int32_t)>& next) override {
    auto g = Guard();
    return IniFile().ExchangeInteger(section, key, def, next);
  }
};

// The settings store: opens its three storages on first use through the
// creators a concrete store supplies, keeps them, and owns their lock. Its
// own IebStorage operations reach the global or the per-user storage as the
// use-global flag says.
class TebStorageBase : public TebInterfacedObject,
                       public virtual ISync,
                       public virtual IebStore,
                       public virtual IebFormStorage,
                       public virtual IebStorage {
 public:
  TebStorageBase() = default;

  // ISync and the store's lock operations: one lock.
  void BeginRead() override { sync_.BeginRead(); }
  void BeginWrite() override { sync_.BeginWrite(); }
  void EndRead() override { sync_.EndRead(); }
  void EndWrite() override { sync_.EndWrite(); }

  // IebStore
  void SetUseGlobal(bool value) override { useGlobal_ = value; }
  bool GetUseGlobal() override { return useGlobal_; }
  Ref<IebFormStorage> GetFormStorage() override { return Ref<IebFormStorage>(this); }
  std::string GetGlobalFileName() override;
  std::string GetUserFileName() override;
  Ref<iebUserStorage> GetUserStorage() override;
  Ref<IebGlobalStorage> GetGlobalStorage() override;
  Ref<IebCounterStorage> GetCounterStorage() override;
  void ResetStorages() override;

  // IebFormStorage
  bool RestoreFormPlacement(IebPlacedForm& form) override;
  void GlobalSettingsToStrings(std::vector<std::string>& lines) override;
  int32_t ReadComponentInteger(const TebComponentName& component) override;
  int32_t ReadOptionInteger(const std::string& key) override;
  std::string ReadOptionString(const std::string& key) override;
  void WriteComponentInteger(const TebComponentName& component, int32_t value) override;
  void SaveFormPlacement(const IebPlacedForm& form) override;
  void WriteOptionInteger(const std::string& key, int32_t value) override;
  void WriteOptionString(const std::string& key, const std::string& value) override;

  // IebStorage, on the storage the use-global flag picks.
  bool SectionExists(const std::string& section) override;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) override;
  void WriteInteger(const std::string& section, const std::string& key, int32_t value) override;
  bool ReadBool(const std::string& section, const std::string& key, bool def) override;
  void WriteBool(const std::string& section, const std::string& key, bool value) override;
  double ReadDate(const std::string& section, const std::string& key, double def) override;
  double ReadDateTime(const std::string& section, const std::string& key, double def) override;
  double ReadFloat(const std::string& section, const std::string& key, double def) override;
  double ReadTime(const std::string& section, const std::string& key, double def) override;
  void WriteDate(const std::string& section, const std::string& key, double value) override;
  void WriteDateTime(const std::string& section, const std::string& key, double value) override;
  void WriteFloat(const std::string& section, const std::string& key, double value) override;
  void WriteTime(const std::string& section, const std::string& key, double value) override;
  void ReadSection(const std::string& section, std::vector<std::string>& keys) override;
  void ReadSections(std::vector<std::string>& sections) override;
  void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  std::string GetFileName() override;
  void UpdateFile() override;
  bool ValueExists(const std::string& section, const std::string& key) override;

 protected:
  // Each returns a new ini-file object that the caller owns.
  virtual std::unique_ptr<TCustomIniFile> CreateGlobalIniFile() = 0;
  virtual std::unique_ptr<TCustomIniFile> CreateUserIniFile() = 0;
  virtual std::unique_ptr<TCustomIniFile> CreateCounterIniFile() = 0;

 private:
  template <class Adapter, class Kind>
  Ref<Kind> Cached(Ref<Kind>& cache, std::unique_ptr<TCustomIniFile> (TebStorageBase::*create)());
  Ref<IebStorage> Current();
  // The per-user storage, after switching the store's own operations to it.
  Ref<iebUserStorage> UserForForms();

  TebMultiReadSync sync_;
  std::atomic<bool> useGlobal_{true};
  std::mutex creationLock_;
  Ref<IebGlobalStorage> global_;
  Ref<iebUserStorage> user_;
  Ref<IebCounterStorage> counter_;
};

}  // namespace qv
