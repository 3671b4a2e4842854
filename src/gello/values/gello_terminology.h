// What GELLO values ask of the terminology subsystem: the SNOMED CT concept
// cache and the check digit of SNOMED CT identifiers. The terminology
// library installs its cache; until then the stand-in says none is set up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class ISMConcept : public virtual IInterface {
 public:
  virtual std::string GetId() = 0;
  // Whether the identifier is among the concept's ancestors.
  virtual bool IsDescendantOf(const std::string& id) = 0;
  // The child concepts, loaded from the server on first use.
  virtual int32_t GetChildCount() { return 0; }
  virtual Ref<ISMConcept> GetChild(int32_t index);
  // A descriptive text for log entries.
  virtual std::string GetDescription() { return GetId(); }
};

class ISMCache : public virtual IInterface {
 public:
  // Raises "SNomed ID <id> not found" for a concept the server lacks.
  virtual Ref<ISMConcept> GetConcept(const std::string& id) = 0;
  // The SNOMED CT concepts of a LOINC code; a failed query gives one
  // placeholder concept "-1" ("Not Found").
  virtual std::vector<Ref<ISMConcept>> MapLoincToSnomed(const std::string& loincCode);
};

// The process-wide cache; the stand-in raises "No terminology server is configured".
Ref<ISMCache> GetSMCache();
// Installs a cache (nil restores the stand-in); answers the old one.
Ref<ISMCache> SetSMCache(const Ref<ISMCache>& cache);

// The Verhoeff check over the digits, the rightmost one the check digit; an
// empty text passes, a text with a non-digit fails.
bool IsValidSnomedCheckDigit(const std::string& id);

}  // namespace qv
