// What the archetype model needs of the terminology services: a SNOMED CT
// concept the user chose, whether the local SNOMED CT database can be used,
// and whether a terminology query is a simple one. The terminology library
// stands above this one and installs its own link; until it does, the
// stand-in answers that there is no local database.
#pragma once

#include <functional>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class ISMConcept : public virtual IInterface {
 public:
  virtual std::string GetConceptID() = 0;
  virtual std::string GetDescription() = 0;
  virtual std::string GetText() = 0;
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
