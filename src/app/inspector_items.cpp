/*
 * Supplies the property grid with summaries and dialogs for rules, ordinal lists and coded lists.
 * RegisterArchetypeEditors gives the grid callbacks chosen by the object's dynamic type, while
 * EditArchetypeList picks its dialog by owner type and property name. The context's functions are
 * called at the time of an edit, so a dialog gets the archetype, model and collection that are
 * current then. An edited rule goes through ApplyRuleText, which keeps its language and text in
 * step.
 */
#include "app/inspector_items.h"

#include "app/editor_prompt.h"
#include "archetype/archetype.h"
#include "app/editor_services.h"
#include "app/ordinal_list_dialog.h"
#include "archetype/constraint.h"
#include "archetype/data_item.h"
#include "archetype/domain_data_type.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {

std::string RuleSummary(const TConstraint& rule) { return rule.HasExpression() ? "( Gello Code )" : "( No Gello )"; }

void ApplyRuleText(TConstraint& rule, const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) {
    rule.SetLanguage("");
    rule.GetExpression().Clear();
    return;
  }
  rule.SetLanguage("GELLO");
  rule.SetExpressionText(trimmed);
}

void RegisterArchetypeEditors(TPropertyGrid& grid, TInspectorItemContext context) {
  // The first callback decides whether the other two apply: they use static_cast without a test,
  // so the grid may call them only for objects it accepted.
  grid.AddObjectEditor({[](TObject& o) { return dynamic_cast<TConstraint*>(&o) != nullptr; },
                        [](TObject& o) { return ToQString(RuleSummary(static_cast<TConstraint&>(o))); },
                        [context](TObject& o) {
                          auto& rule = static_cast<TConstraint&>(o);
                          TGelloRuleSite site;
                          site.rule = &rule;
                          site.model = context.model();
                          if (context.collection) site.collection = context.collection();
                          // The collection function may be unset or answer null; without a
                          // collection and an archetype the index keeps its default.
                          if (site.collection && context.currentArchetype())
                            site.archetypeIndex = site.collection->IndexOfArchetype(context.currentArchetype());
                          const std::optional<std::string> text =
                              context.services().EditGelloRule(rule.GetExpressionText(), site);
                          // No value leaves the rule untouched. An empty string is a value, and
                          // clears the rule in ApplyRuleText.
                          if (!text) return false;
                          ApplyRuleText(rule, *text);
                          return true;
                        }});
  // The context is copied, but the grid is held by reference as the dialog's parent, so it must
  // outlive this callback.
  grid.AddObjectEditor({[](TObject& o) { return dynamic_cast<TOrdinalList*>(&o) != nullptr; },
                        [](TObject&) { return QStringLiteral("(Ordinal)"); },
                        [context, &grid](TObject& o) {
                          return EditOrdinalList(context.currentArchetype(), static_cast<TOrdinalList&>(o),
                                                 context.prompt(), &grid);
                        }});
  // The owner types and property names are the ones EditArchetypeList tests; a change to either
  // has to be made in both.
  grid.SetDialogSummary([](TObject& owner, const TPropertyInfo& info) -> std::optional<QString> {
    if (dynamic_cast<TDataGroup*>(&owner)) {
      if (info.name == "Regions") return QStringLiteral("(Snomed Regions)");
      if (info.name == "Systems") return QStringLiteral("(Snomed Systems)");
    }
    if (dynamic_cast<TReferenceSectionData*>(&owner) && info.name == "Choices") return QStringLiteral("(Codes)");
    return std::nullopt;
  });
}

std::optional<bool> EditArchetypeList(TObject& owner, const TPropertyInfo& info, const TInspectorItemContext& context) {
  if (auto* group = dynamic_cast<TDataGroup*>(&owner)) {
    // Body structure, and Body system structure.
    if (info.name == "Regions") return context.services().EditSnomedCodeList(group->GetRegions(), "123037004", "");
    if (info.name == "Systems") return context.services().EditSnomedCodeList(group->GetSystems(), "", "91689009");
  }
  if (auto* section = dynamic_cast<TReferenceSectionData*>(&owner); section && info.name == "Choices")
    return context.services().EditReferenceCodes(context.currentArchetype(), section->GetChoices());
  return std::nullopt;
}

}  // namespace qv
