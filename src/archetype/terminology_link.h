// What the archetype model needs of the terminology services: a SNOMED CT
// concept the user chose, whether the local SNOMED CT database can be used,
// and whether a terminology query is a simple one. The terminology library
// stands above this one and installs its own link; until it does, the
// stand-in answers that there is no local database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/interfaced.h"

namespace qv {

// A SNOMED CT concept of the terminology subsystem. GELLO also asks it for
// its place in the hierarchy; concepts that only name a choice keep the
// defaults (no ancestors, no children).
class ISMConcept : public virtual IInterface {
 public:
  virtual std::string GetConceptID() = 0;
  virtual std::string GetDescription() = 0;
  virtual std::string GetText() = 0;
  // The identifier of the top-level concept of the concept's hierarchy.
  virtual std::string GetTopLevelId() { return {}; }
  // Whether the identifier is among the concept's ancestors.
  virtual bool IsDescendantOf(const std::string&) { return false; }
  // The child concepts, loaded from the server on first use.
  virtual int32_t GetChildCount() { return 0; }
  virtual Ref<ISMConcept> GetChild(int32_t index);
};

class ITerminologyLink : public virtual IInterface {
 public:
  virtual bool IsLocalSnomedAvailable() = 0;
  // Parses the query; true when it has no attribute and no relation parts.
  virtual bool IsSimpleQuery(const std::string& query) = 0;
};

using TTerminologyProvider = std::function<Ref<ITerminologyLink>()>;

// The installed link (or the stand-in).
Ref<ITerminologyLink> GetTerminologyLink();
// Installs a provider; an empty one brings the stand-in back.
void SetTerminologyProvider(TTerminologyProvider provider);

}  // namespace qv
