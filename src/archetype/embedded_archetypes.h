#pragma once

// The three archetype documents carried inside the program, handed out by
// name, so that the features that rely on them work with an empty cache.

#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IArchetypeFinder : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C9A9C847-A331-4B04-B321-D2C386103E84}"};
  // The document's XML text; the name must match exactly, letter case
  // included. Answers whether the text is not empty.
  virtual bool FindArchetype(const std::string& name, std::string& text) = 0;
  // Appends the names of the documents in their order.
  virtual void ListNames(std::vector<std::string>& names) = 0;
};

Ref<IArchetypeFinder> CreateArchetypeFinder();

}  // namespace qv
