// A generated collection much like the archetype benchmark's (groups of
// elements of several constraint kinds, each node with an English and a
// Russian term), with the parts the benchmark leaves empty filled too:
// authors, languages, rules, codes, constraint terms, texts that need
// escaping. The saved text of it is kept in tests/archetype/data.
#pragma once

#include <string>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/constraint.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"

namespace qv::test {

// Pads to at least four digits: 7 gives at0007 and 1003 gives at1003. The size test matters
// because the subtraction is unsigned and would wrap around for five digits. n must not be
// negative.
inline std::string GeneratedCode(int n) {
  std::string digits = std::to_string(n);
  return "at" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// The top group takes code 0 and counts as a node; then groups follow, with up to nine elements
// each. With 12 nodes, group 1 holds elements 2 to 10 and group 11 stays empty. The content
// depends on index and nodes alone, so changing a text or the order of calls here changes the
// saved text too.
inline void FillGeneratedArchetype(TArchetype& a, int index, int nodes) {
  // The order matters: the loop below takes kinds[k] and also tests k itself, so 2 has to stay the
  // string, 3 the integer range and 4 the extended range.
  const TcADLMatchType kinds[] = {TcADLMatchType::mtQuantity,      TcADLMatchType::mtReferenceSection,
                                  TcADLMatchType::mtString,        TcADLMatchType::mtIntegerRange,
                                  TcADLMatchType::mtExtendedrange, TcADLMatchType::mtBoolean,
                                  TcADLMatchType::mtDateTime,      TcADLMatchType::mtOrdinalChoice,
                                  TcADLMatchType::mtAny};
  a.SetArchetypeID("openEHR-EHR-CLUSTER.generated" + std::to_string(index) + ".v1");
  a.SetText("Generated archetype " + std::to_string(index) + " <&> \"quoted\" 'single'");
  TDescription& d = *a.GetDescription();
  d.GetEnglishDescription()->SetPurpose("Timing the archetype file.\nSecond line.");
  d.GetEnglishDescription()->SetUse("Use & abuse");
  d.GetAuthors().Add("Ann Author:ann@example.org");
  d.GetAuthors().Add("Bob:");
  d.GetKeywords().SetCommaText("one, \"two, three\"");
  d.SetRevision("1.2");
  d.GetSubmission()->SetDate(46010.25 + index);  // fixed: a new submission takes the time of day
  d.AddLanguage("de")->SetPurpose("Zweck \xC3\xBC");
  TTermDefinitionManager& terms = *a.GetOntology()->GetTerminologyDefinition();
  auto term = [&](int n) {
    terms.AddTermDefinition(GeneratedCode(n), "en", "Node " + std::to_string(n),
                            "The node numbered " + std::to_string(n));
    terms.AddTermDefinition(GeneratedCode(n), "ru", "Узел " + std::to_string(n), "Узел номер " + std::to_string(n));
  };
  auto top = CreateDataGroup(a);
  top->SetOpenEHRName("CLUSTER");
  top->SetLocalCode(GeneratedCode(0));
  top->GetRegions().Add("123=Left arm");
  top->GetisVisible()->SetExpressionText("Node1.value > 3 and x < 4");
  term(0);
  int n = 1;
  while (n < nodes) {
    auto group = CreateDataGroup(a);
    group->SetOpenEHRName("CLUSTER");
    group->SetLocalCode(GeneratedCode(n));
    // Groups start at codes 1, 11, 21 and so on, which gives high cardinalities of 1, 2, 0 in
    // turn.
    group->SetCardinalityHigh(n % 3);
    group->SetChoiceNode(n % 2 == 0);
    term(n++);
    for (int k = 0; k < 9 && n < nodes; ++k) {
      auto element = CreateDataElement(a);
      element->SetOpenEHRName("ELEMENT");
      element->SetElementOpenEHRName("ELEMENT");
      element->SetLocalCode(GeneratedCode(n));
      element->SetADLMatchType(kinds[k]);
      if (k == 2) element->SetMachineCode("M" + std::to_string(n));
      // The node before this one is the string element of the same group.
      if (k == 3) element->GetSubscribeTo().Add(GeneratedCode(n - 1));
      if (k == 4) element->GetisValid()->SetExpressionText("self.value >= 0");
      // These casts pick the element by the class its match type created, so they have to follow
      // SetADLMatchType.
      if (auto* q = dynamic_cast<TQuantityData*>(element->GetDomainDataType())) q->AddQuantityItem("mm[Hg]", "0-300");
      if (auto* r = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType())) {
        // With 12 nodes, element 3 refers to at1003 and at2003, codes that get no term definition.
        r->GetChoices().Add(GeneratedCode(n + 1000));
        r->GetChoices().Add(GeneratedCode(n + 2000));
      }
      // The literal is split because "\x01c" would be read as one hex escape; this way the control
      // character and the letter c stay apart.
      if (auto* s = dynamic_cast<TStringData*>(element->GetDomainDataType())) s->SetMatchValue("a\tb\x01" "c");
      term(n++);
      group->AddItem(std::move(element));
    }
    top->AddItem(std::move(group));
  }
  terms.AddTermBinding(GeneratedCode(1), "LN", "8867-4", "Node 1");
  terms.AddTermBinding(GeneratedCode(2), "SNOMED-CT", "123456", "Node 2");
  TConstraintDefinitionManager& constraints = *a.GetOntology()->GetConstraintDefinition();
  constraints.AddConstraintDefinition("ac0001", "en", "Any unit", "Units of length");
  constraints.AddConstraintBinding("ac0001", "SNOMED-CT", "<< 123 | length |");
  // The group is handed over last, since top is empty after the move.
  a.GetDefinition()->GetRootGroup()->AddItem(std::move(top));
}

// Archetypes of the given size, as a collection.
inline Ref<IArchetypeCollection> GeneratedCollection(int archetypes, int nodes) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  // The index i goes into the ID, the text and the submission date, so the archetypes differ from
  // one another.
  for (int i = 0; i < archetypes; ++i) FillGeneratedArchetype(*c->NewArchetype({}), i, nodes);
  return c;
}

}  // namespace qv::test
