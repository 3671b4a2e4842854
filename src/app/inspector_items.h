// The inspector's own items for five kinds of archetype property: the
// SNOMED CT regions and systems of a group, the codes of a reference
// section, an ordinal list and the GELLO rules of every item. Each shows a
// summary and opens its dialog from the "…" button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "archetype/archetype_collection.h"
#include "platform/published.h"

namespace qv {

class IEditorPrompt;
class IEditorServices;
class TArchetype;
class TConstraint;
class TPropertyGrid;

// "( Gello Code )" when the rule has an expression, else "( No Gello )".
std::string RuleSummary(const TConstraint& rule);
// The text an editor gave back, trimmed: lines and the language "GELLO",
// or, when nothing is left, no lines and no language.
void ApplyRuleText(TConstraint& rule, const std::string& text);

struct TInspectorItemContext {
  std::function<TArchetype*()> currentArchetype;
  std::function<IEditorPrompt&()> prompt;
  std::function<IEditorServices&()> services;
  std::function<Ref<IInterface>()> model;
  // The open collection (its rules run with the parameters of their nodes).
  std::function<Ref<IArchetypeCollection>()> collection;
};

// Registers the items with the grid.
void RegisterArchetypeEditors(TPropertyGrid& grid, TInspectorItemContext context);
// The "…" of the regions, systems and reference codes: whether the list
// changed; nothing for any other property.
std::optional<bool> EditArchetypeList(TObject& owner, const TPropertyInfo& info, const TInspectorItemContext& context);

}  // namespace qv
