// The editor benchmarks' collection: archetypes of about 100 nodes each,
// under each definition 9 groups of 5 elements.
#pragma once

#include <string>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"

namespace qv::bench {

// Builds the collection in memory, without files. Nine groups with their five elements add 9 * (1
// + 5) = 54 nodes below each root.
inline Ref<IArchetypeCollection> GeneratedArchetypes(int archetypes) {
  auto c = MakeRef<TArchetypeCollection>();
  for (int i = 0; i < archetypes; ++i) {
    const std::string id = "openEHR-EHR-CLUSTER.generated" + std::to_string(i) + ".v1";
    TArchetype* a = c->NewArchetype(id);
    a->SetArchetypeID(id);
    TDataGroup* root = a->GetDefinition()->GetRootGroup();
    for (int g = 0; g < 9; ++g) {
      auto group = CreateDataGroup(*a);
      // BM_EditorEdit finds its node by the text "GROUP 0", so a change of this name must be made
      // there too.
      group->SetOpenEHRName("GROUP " + std::to_string(g));
      // The group is moved into the root, so the elements are added through the pointer AddItem
      // returns.
      auto* added = static_cast<TDataGroup*>(root->AddItem(std::move(group)));
      for (int e = 0; e < 5; ++e) {
        auto element = CreateDataElement(*a);
        element->SetOpenEHRName("ELEMENT " + std::to_string(e));
        added->AddItem(std::move(element));
      }
    }
  }
  return c;
}

}  // namespace qv::bench
