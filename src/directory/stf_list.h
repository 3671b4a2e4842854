// A small indexed list of staff records that query replies and look-ups
// pass around: records in insertion order, found by primary key or by
// provider number.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

// Keys of a record: the identifier of STF-1, and the fixed numbers of its
// first STF-2 identifier of the system's own authority and of its first
// provider number, when not empty. A key already taken keeps its record.
class TSTFList : public TebInterfacedObject, public ISTFList {
 public:
  Ref<ISTF> Get(int Index) override;
  void Add(const Ref<ISTF>& Record) override;
  int Count() override { return static_cast<int>(records_.size()); }
  void Delete(int Index) override;
  int IndexOf(const std::string& Key) override;
  void GetProviderNumber(const std::string& Key, std::string& Text) override;
  void GetQvID(const std::string& Key, std::string& Text) override;
  void CopyTo(int Index, const Ref<ISTF>& Dest) override;

 private:
  void Index(int At);
  std::vector<Ref<ISTF>> records_;
  std::map<std::string, int> keys_;
};

// The ID number of the record's first STF-2 identifier of that kind, or "".
std::string FirstStaffID(const Ref<ISTF>& Record, TCXType Kind);

}  // namespace qv
