// The shared store: settings that several installations may share, chiefly
// server definitions, in an ini text file with the extension ".srv".
#pragma once

#include <mutex>

#include "framework/ini_store.h"
#include "framework/mem_ini_file.h"
#include "framework/storage_base.h"

namespace qv {

class TMobileSharedStore : public TebStorageInterfaceAdapter, public virtual IebSharedStorage {
 public:
  // Reads the file named by the target option, or the program's name in the
  // main directory, with ".srv" as extension; a missing file is an empty store.
  explicit TMobileSharedStore(const TebSettingsLocation& location);
  // The file of this process (CurrentSettingsLocation).
  TMobileSharedStore();
  // Over an ini file of the caller's choice.
  explicit TMobileSharedStore(std::unique_ptr<TSafeMemIniFile> iniFile);

  static std::filesystem::path SharedFileName(const TebSettingsLocation& location);

  // Appends only the top-level sections.
  void ReadSections(std::vector<std::string>& sections) override;
  void ListSubSections(const std::string& prefix, std::vector<std::string>& names) override;

 protected:
  std::unique_lock<std::mutex> Guard() override { return std::unique_lock<std::mutex>(lock_); }

 private:
  std::mutex lock_;
};

}  // namespace qv
