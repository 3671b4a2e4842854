// The process configuration's SNOMED table folder pointed at the hand-made
// code set and subset of tests/data/snomed/tables (or another folder) for
// the life of a test, and the VIRTUAL_FILES list it had put back after it.
#pragma once

#include <filesystem>
#include <string>

#include "config/framework_config.h"
#include "config/virtual_files.h"

namespace qv::test {

inline const std::filesystem::path kTerminologyTables = std::filesystem::path(QV_TESTDATA_DIR) / "snomed" / "tables";

class TProcessTablePath {
 public:
  explicit TProcessTablePath(const std::filesystem::path& folder = kTerminologyTables) {
    Ref<ISnomedConfig> c = GetFrameworkConfig()->GetSnomedConfig();
    old_ = c->GetTablePath();
    c->SetTablePath(folder.string() + "/");
    files_.Load();
  }
  ~TProcessTablePath() {
    GetFrameworkConfig()->GetSnomedConfig()->SetTablePath(old_);
    files_.Save();
  }
  TProcessTablePath(const TProcessTablePath&) = delete;
  TProcessTablePath& operator=(const TProcessTablePath&) = delete;

  // Lists a server-mirrored file (replacing an entry of that name).
  void SetVirtualFile(const std::string& name, const std::string& path) {
    TVirtualFileList list;
    list.Load();
    if (list.IndexOf(name) >= 0) list.Delete(list.IndexOf(name));
    list.Add(name).LocalPath = path;
    list.Save();
  }

 private:
  std::string old_;
  TVirtualFileList files_;
};

}  // namespace qv::test
