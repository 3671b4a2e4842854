// The process-wide staff cache: every staff record fetched from the
// directory, kept as one HL7 message (an MSH, then one STF per record) in
// the file "<program>.STF" of the main directory, indexed by provider number
// and long identifier, fetched from the "DEFAULT" server when missing and
// refreshed in the background once an hour. The library installs it with
// SetSTFCache when it loads; it reads its file on first use.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/mcl_thread.h"
#include "hl7/hl7_combo.h"
#include "hl7/hl7_datetime.h"
#include "hl7/staff_cache.h"

namespace qv {

class TSTFCache : public TebInterfacedObject, public ISTFCache, public IMclThreadHandler {
 public:
  // File: the cache file; empty means "<program>.STF" in the main directory.
  explicit TSTFCache(std::filesystem::path File = {});

  // The record of a provider number; details are its STF fields by number.
  Ref<ISTFRecord> FindByIdentifier(std::string_view ID, std::string_view Kind) override;

  Ref<ISTF> GetSTF(int Index) override;
  void Add(const Ref<ISTF>& Record) override;
  void Clear() override;
  void CompletePRD(const Ref<IPRD>& PRD) override;
  void CompleteXCN(const Ref<IHL7XCN>& XCN) override;
  int Count() override;
  bool Contains(const std::string& ID) override;
  int RefreshByIDs(const std::vector<std::string>& IDs) override;
  void RefreshZDLDoctors(const Ref<IZDL>& ZDL) override;
  bool FindOrFetch(const std::string& ID, const std::string& IDType, Ref<ISTF>& Record, bool FromMaster) override;
  bool EnsureLoaded() override;
  void RefreshAll() override;
  void RefreshIfStale(int Minutes) override;
  int PrefetchIDs(const std::vector<std::string>& IDs) override;
  void ListNames(std::vector<std::string>& Names) override;
  bool IsRoutableID(const std::string& ID) override;
  bool IsSTFRoutable(const Ref<ISTF>& Record) override;
  // The registrar's practice doctors; none when it cannot reach them.
  std::vector<std::string> PracticeDoctors() override;
  int GetRoutableState(const std::string& ID) override;

  // The background refresh of the thread pool.
  void Execute(TMclThread* Thread) override;
  std::string GetClassName() const override { return "TSTFCache"; }

  std::filesystem::path FileName();
  // For the tests: when the last full refresh ran (0 before the first).
  TDateTime LastRefresh();
  void SetLastRefresh(TDateTime When);
  bool RefreshPending();

 private:
  void Started();
  void ClearStore();
  void LoadFile();
  void Save();
  void RebuildIndexes();
  void IndexSegment(int Segment);
  int Lookup(const std::string& ID);
  // The segment of the stored copy of a record, or -1; Key: its identifier.
  int FindStored(const Ref<ISTF>& Record, std::string& Key);
  // -1 after a failure, which empties the cache and its file.
  int AddOrUpdate(const Ref<ISTF>& Record);
  Ref<ISTF> Segment(int Index);

  std::recursive_mutex lock_;
  THL7Combo store_;
  // "key=authority" and the segment of its record.
  std::vector<std::pair<std::string, int>> index_;
  // Identifier and the minute it was found not routable ("yyyymmddhhnn").
  std::map<std::string, std::string> refused_;
  TDateTime lastRefresh_ = 0;
  bool started_ = false;
  bool loaded_ = false;
  bool indexed_ = false;
  bool pending_ = false;
  std::filesystem::path file_;
};

// Completes the provider fields of an outgoing message from the staff cache.
class TCompleteXCNFromSTF {
 public:
  // PV1-7, 8, 9 and 17, ORC-12, OBR-28 and OBR-16 with CompleteXCN, every
  // PRD with CompletePRD.
  static void CompleteMessage(THL7Translator* Translator);
};

}  // namespace qv
