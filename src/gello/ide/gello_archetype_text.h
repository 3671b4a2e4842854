// The archetype structure text: a GELLO-like outline of an archetype's
// definition tree (Tuple for a group, Sequence for a repeating group,
// Observation for an element) that a rule is started from.
#pragma once

#include <string>

#include "archetype/archetype_collection.h"

namespace qv {

// What the archetype collection of the IDE adds to a collection's operations.
class IGelloArchetypeCollection : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0C0C5E2B-6B0A-4F57-9E0E-58C1F1E9B8A4}"};
  // The outline of the first archetype's definition; raises "List index out
  // of bounds (0)" for a collection without archetypes or a repeating group
  // without children.
  virtual void asGello(std::string& text) = 0;
};

class TGelloArchetypeCollection : public TArchetypeCollection, public IGelloArchetypeCollection {
 public:
  void asGello(std::string& text) override;
};

}  // namespace qv
