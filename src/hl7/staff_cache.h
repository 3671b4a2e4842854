// The process-wide staff cache as the HL7 display routines see it. The
// directories subsystem, which lies above the HL7 core, installs the real
// cache with SetSTFCache; until then GetSTFCache answers an empty cache that
// finds nobody.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// One staff record; details are numbered from 0.
class ISTFRecord : public virtual IInterface {
 public:
  virtual std::string GetDetail(int index) = 0;
};

class ISTFCache : public virtual IInterface {
 public:
  // The record filed under an identifier of a kind ("UPIN" for provider
  // numbers); empty when there is none.
  virtual Ref<ISTFRecord> FindByIdentifier(std::string_view id, std::string_view kind) = 0;
  // The practice's doctors as XCN field texts; the empty cache knows none.
  virtual std::vector<std::string> PracticeDoctors() { return {}; }
};

Ref<ISTFCache> GetSTFCache();
// Installs the cache GetSTFCache answers; an empty Ref puts the empty one back.
void SetSTFCache(Ref<ISTFCache> cache);

}  // namespace qv
