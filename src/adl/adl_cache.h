// The cache of parsed openEHR archetypes by archetype id: LocateArchetype
// answers from it, or fetches the archetype's ADL text from the archetype
// repository over HTTP. It also loads single .adl files and whole folders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adl/adl_archetype.h"
#include "platform/interfaced.h"

namespace qv {

struct TADLrecord {
  Ref<IArchetype> archetype;
  std::string fileName;
  int32_t useCount = 0;
};

class TADLManager : public TebInterfacedObject {
 public:
  static constexpr TGUID IID{"{A5BEED14-2D57-4EE7-B198-A760CC53434D}"};
  TADLManager();
  ~TADLManager() override;

  // std::out_of_range outside the list.
  TADLrecord& GetRecord(int index);
  // The index of a cached id (the archetype given is then not kept), else
  // the index it was appended at, before the oldest records over the
  // capacity were dropped.
  int Add(Ref<IArchetype> archetype, const std::string& fileName);
  // From the cache, or fetched from the repository (raising the fetch's or
  // the parse's error, or EADLNotAvailableError when the repository answers
  // another archetype; nothing is cached then).
  bool Locate(const std::string& id, Ref<IArchetype>& archetype);
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  void Delete(int index);
  int GetCapacity() const { return capacity_; }
  // Exact comparison; -1 when absent.
  int IndexOf(const std::string& id) const;
  void LoadFile(const std::string& fileName, Ref<IArchetype>& archetype);
  // Every .adl file of the folder; list gets file name -> archetype id for
  // those that load. A file that fails is logged ("Error loading
  // archetype") and skipped. The number of files found.
  int LoadFolder(const std::string& folder, std::vector<std::pair<std::string, std::string>>& list);
  void SetCapacity(int capacity) { capacity_ = capacity; }

  // The repository's base address; an archetype is base + id + ".adl". Read
  // from the setting ARCHETYPE_SETUP / ARCHETYPE_REPOSITORY_URL at creation.
  const std::string& BaseAddress() const { return baseAddress_; }
  void SetBaseAddress(std::string address) { baseAddress_ = std::move(address); }
  // Seconds for connecting and for a whole fetch.
  void SetTimeouts(long connectSeconds, long totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
  }

 private:
  std::string Fetch(const std::string& id);
  std::vector<std::pair<std::string, std::unique_ptr<TADLrecord>>> records_;
  int capacity_ = 20;
  std::string baseAddress_;
  long connectTimeout_ = 10, totalTimeout_ = 30;
};

Ref<TADLManager> GetADLManager();

// Where the manager writes what it logs; the framework's log by default.
using TADLLogSink = std::function<void(int32_t level, const std::string& caption, const std::string& text)>;
void SetADLManagerLog(TADLLogSink sink);

}  // namespace qv
