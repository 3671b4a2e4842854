// A collection with one archetype and the small fakes the model tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "hl7/hl7dt_fakes.h"

namespace qv::test {

// A repeating CE field: Item(Count) appends a new repetition, as a message's does.
class TGrowingCEList : public dtfake::TCEList {
 public:
  // Only an index equal to Count() grows the list: on an empty list Item(0) appends one entry and
  // returns it. A larger index goes to the base class unchanged, so repetitions must be filled in
  // order.
  Ref<IHL7CE> Item(int i) override {
    if (i == Count()) items.push_back(MakeRef<dtfake::TCE>());
    return TCEList::Item(i);
  }
};

// Gathers six CE fields so that a test can compare them in one EXPECT_EQ through the defaulted
// comparison.
struct TCEFields {
  std::string Identifier, Text, NameOfCodingSystem, AlternateIdentifier, AlternateText, NameOfAlternateCodingSystem;
  bool operator==(const TCEFields&) const = default;
};

// The values fill TCEFields by position. They are all strings, so the compiler would not notice
// two swapped here.
inline TCEFields FieldsOf(const Ref<IHL7CE>& ce) {
  return {ce->GetIdentifier(),          ce->GetText(),          ce->GetNameOfCodingSystem(),
          ce->GetAlternateIdentifier(), ce->GetAlternateText(), ce->GetNameOfAlternateCodingSystem()};
}

// GoogleTest prints a failed comparison through this operator, which it finds because it shares
// the namespace of TCEFields.
inline std::ostream& operator<<(std::ostream& os, const TCEFields& f) {
  return os << "{" << f.Identifier << "|" << f.Text << "|" << f.NameOfCodingSystem << "|" << f.AlternateIdentifier
            << "|" << f.AlternateText << "|" << f.NameOfAlternateCodingSystem << "}";
}

class ArchetypeFixture : public ::testing::Test {
 protected:
  ArchetypeFixture() : collection(MakeRef<TArchetypeCollection>()) {
    // NewArchetype leaves the identifier empty, so it is set in a second step.
    archetype = collection->NewArchetype("openEHR-EHR-CLUSTER.test.v1");
    archetype->SetArchetypeID("openEHR-EHR-CLUSTER.test.v1");
  }

  TDataGroup* Root() { return archetype->GetDefinition()->GetRootGroup(); }
  TTermDefinitionManager* Terms() { return archetype->GetOntology()->GetTerminologyDefinition(); }
  TConstraintDefinitionManager* Constraints() { return archetype->GetOntology()->GetConstraintDefinition(); }

  TDataGroup* AddGroup(TDataGroup* parent, const std::string& name, const std::string& code = {}) {
    auto group = CreateDataGroup(*archetype);
    group->SetOpenEHRName(name);
    group->SetLocalCode(code);
    // AddItem takes ownership and returns the item as its base type; the cast is right because the
    // item is the group just made.
    return static_cast<TDataGroup*>(parent->AddItem(std::move(group)));
  }
  TDataElement* AddElement(TDataGroup* parent, const std::string& code,
                           TcADLMatchType kind = TcADLMatchType::mtAny) {
    auto element = CreateDataElement(*archetype);
    element->SetOpenEHRName("ELEMENT");
    element->SetLocalCode(code);
    // The kind is set before the element joins its parent, which creates the matching constraint
    // object that tests then cast to.
    element->SetADLMatchType(kind);
    return static_cast<TDataElement*>(parent->AddItem(std::move(element)));
  }

  Ref<IArchetypeCollection> collection;
  // Not owned: it points into the collection above and lives as long as its entry there.
  TArchetype* archetype = nullptr;
};

}  // namespace qv::test
