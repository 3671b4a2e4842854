/*
 * Maps the names of the code sets to files in one folder and reads a file when its set is first
 * asked for. SnomedCodeSets gives the order, and TdmSnomed keeps its loaded files under the same
 * indexes.
 */
#include "terminology/sm_code_sets.h"

#include <filesystem>

#include "config/framework_config.h"
#include "platform/text_case.h"

namespace qv {

const std::vector<TSnomedCodeSet>& SnomedCodeSets() {
  static const std::vector<TSnomedCodeSet> sets = {
      {"Providers", "Occupation.hl7", "223366009"},
      {"Velocities", "272147009.snomed", "272147009"},
      {"Episodicities", "288526004.snomed", "288526004"},
      {"Courses", "288524001.snomed", "288524001"},
      {"Severities", "272141005.snomed", "272141005"},
      {"PathologicalProcess", "308489006.snomed", "308489006"},
      {"Stage", "106240007.snomed", "106240007"},
      {"SurgicalAccess", "309795001.snomed", "309795001"},
      {"Priority", "272125009.snomed", "272125009"},
      {"Relative", "relative.hl7", "125677006"},
  };
  return sets;
}

TdmSnomed::TdmSnomed(std::string Folder) : FFolder(std::move(Folder)) {
  if (FFolder.empty()) FFolder = GetFrameworkConfig()->GetSnomedConfig()->GetTablePath();
  // One empty slot a set, so that FindComponent can use the table's index here; null means not
  // asked for yet.
  for (size_t i = 0; i < SnomedCodeSets().size(); ++i) FFiles.push_back(nullptr);
}

// "BFvelocities" finds the second set and reads its file from the folder. The module owns the
// result, so the pointer is valid only while the module lives.
TebBinaryFile* TdmSnomed::FindComponent(const std::string& Name) {
  const std::vector<TSnomedCodeSet>& sets = SnomedCodeSets();
  for (size_t i = 0; i < sets.size(); ++i) {
    if (!SameText("bf" + std::string(sets[i].Name), Name)) continue;
    if (!FFiles[i]) {
      auto file = std::make_unique<TebBinaryFile>();
      // Only the file's name is kept; its data is read when the file exists.
      const std::filesystem::path path = std::filesystem::path(FFolder) / sets[i].FileName;
      try {
        file->SetBinaryName(path.string());
      } catch (const std::exception&) {
        file->SetBinaryName(path.string(), true);  // unreadable: the set stays empty
      }
      FFiles[i] = std::move(file);
    }
    return FFiles[i].get();
  }
  return nullptr;
}

std::string ReadSnomedCodeSet(const std::string& Name) {
  // The module lives for this call only, so the file is read anew each time and its text is copied
  // out before the module goes.
  TdmSnomed module;
  TebBinaryFile* file = module.FindComponent("bf" + Name);
  return file ? BinaryFileToString(*file) : std::string();
}

}  // namespace qv
