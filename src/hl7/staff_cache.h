// The process-wide staff cache, one interface for the HL7 core, the editors
// and the directories. The directories subsystem, which lies above the HL7
// core, installs the real cache with SetSTFCache; until then GetSTFCache
// answers an empty cache that finds nobody, fetches nothing and completes
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

// One staff record; details are numbered from 0.
class ISTFRecord : public virtual IInterface {
 public:
  virtual std::string GetDetail(int index) = 0;
  // The record as a standalone STF segment; empty where the record is none.
  virtual Ref<ISTF> GetSegment() { return {}; }
};

class ISTFCache : public virtual IInterface {
 public:
  // The record filed under an identifier of a kind ("UPIN" for provider
  // numbers); empty when there is none.
  virtual Ref<ISTFRecord> FindByIdentifier(std::string_view id, std::string_view kind) = 0;
  // The practice's doctors as XCN field texts; the empty cache knows none.
  virtual std::vector<std::string> PracticeDoctors() { return {}; }

  // A standalone copy of record Index (0 to Count - 1).
  virtual Ref<ISTF> GetSTF(int /*Index*/) { return Ref<ISTF>(); }
  virtual void Add(const Ref<ISTF>& /*Record*/) {}
  virtual void Clear() {}
  // The provider fields completed from the record of their identifier.
  virtual void CompletePRD(const Ref<IPRD>& /*PRD*/) {}
  virtual void CompleteXCN(const Ref<IHL7XCN>& /*XCN*/) {}
  virtual int Count() { return 0; }
  virtual bool Contains(const std::string& /*ID*/) { return false; }
  // The number of records received.
  virtual int RefreshByIDs(const std::vector<std::string>& /*IDs*/) { return 0; }
  virtual void RefreshZDLDoctors(const Ref<IZDL>& /*ZDL*/) {}
  // From the cache, else from the server; false with nil when neither has it.
  virtual bool FindOrFetch(const std::string& /*ID*/, const std::string& /*IDType*/, Ref<ISTF>& Record,
                           bool /*FromMaster*/) {
    Record = nullptr;
    return false;
  }
  virtual bool EnsureLoaded() { return false; }
  virtual void RefreshAll() {}
  virtual void RefreshIfStale(int /*Minutes*/) {}
  // The number already cached plus the number received.
  virtual int PrefetchIDs(const std::vector<std::string>& /*IDs*/) { return 0; }
  virtual void ListNames(std::vector<std::string>& /*Names*/) {}
  virtual bool IsRoutableID(const std::string& /*ID*/) { return false; }
  virtual bool IsSTFRoutable(const Ref<ISTF>& /*Record*/) { return false; }
  // 0 routable, 1 not routable or unknown, 2 error.
  virtual int GetRoutableState(const std::string& /*ID*/) { return 1; }

  // What the provider editors ask, in their words: the routable state of a
  // provider number, the listed providers not yet cached fetched in one
  // batch, and a chosen staff record kept.
  int GetRoutableStatus(const std::string& ID) { return GetRoutableState(ID); }
  void CacheProviders(const std::vector<std::string>& IDs) { PrefetchIDs(IDs); }
  void AddSTF(const Ref<ISTF>& Record) { Add(Record); }
};

Ref<ISTFCache> GetSTFCache();
// The installed cache's STF segment filed under a provider number ("UPIN");
// empty when it holds none.
Ref<ISTF> FindStaffSegment(std::string_view ProviderID);
// Installs the cache GetSTFCache answers; an empty Ref puts the empty one back.
void SetSTFCache(Ref<ISTFCache> cache);

}  // namespace qv
