// What the tests of the pickers share: the process configuration's SNOMED
// table folder pointed at the hand-made code set and subset of
// tests/data/snomed/tables (or another folder) for the life of a test, with
// the VIRTUAL_FILES list it had put back after it; and a local database
// manager that records the searches asked of it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/framework_config.h"
#include "config/virtual_files.h"
#include "terminology/snomed_lite_manager.h"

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

// Records each search asked for; answers its manager's answer, by default
// three results (one without a concept, one without a title).
class TRecordingProcessor : public TebInterfacedObject, public ISnomedLiteProcessor {
 public:
  TRecordingProcessor(std::vector<std::string>& log, const std::string& answer) : log_(log), answer_(answer) {}
  void SimpleSearch(const std::string& text, const std::string& format, std::string& result,
                    int64_t topLevel) override {
    log_.push_back("simple " + text + " " + format + " " + std::to_string(topLevel));
    result = answer_;
  }
  void ChildOfSearch(const std::string& text, const std::string& parentIDs, std::string& result,
                     const std::string& format) override {
    log_.push_back("childof " + text + " " + parentIDs + " " + format);
    result = answer_;
  }
  int32_t Count() override { return 2; }
  static constexpr const char* kAnswer =
      "<?xml version=\"1.0\"?>\n<ResultSet totalResultsAvailable=\"3\"><Result><Title>Heart attack</Title><ConceptID>2000005</ConceptID>"
      "</Result><Result><Title>Ischaemic heart disease of long standing</Title></Result><Result><ConceptID>7"
      "</ConceptID></Result></ResultSet>";

 private:
  std::vector<std::string>& log_;
  const std::string& answer_;
};

class TRecordingManager : public TSnomedLiteManagerBase {
 public:
  bool IsReady(bool) override { return true; }
  void Close() override {}
  Ref<ISnomedLiteProcessor> CreateProcessor() override {
    if (fail) throw std::runtime_error("database gone");
    return MakeRef<TRecordingProcessor>(log, answer);
  }
  std::vector<std::string> log;
  // What every search answers.
  std::string answer = TRecordingProcessor::kAnswer;
  bool fail = false;

 protected:
  void DoBuild(const std::string&) override {}
};

}  // namespace qv::test
