// The archetype XML of the definition tree: "DataGroup" and "DataElement"
// elements with the part every item shares first, and the rules they hold.
#include "archetype/adl_xml.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/archetype_xml_out.h"
#include "archetype/constraint.h"
#include "archetype/data_item.h"
#include "archetype/domain_data_type.h"
#include "platform/text_case.h"
#include "util/string_utils.h"
#include "xml/xml_node.h"

namespace qv {

using namespace adlxml;

namespace {

// The order must follow the enumerators of TNodeVisibility, because TDataGroup::LoadXML casts the
// index found here to the enum and SaveXML indexes this list by the enum value. A new enumerator
// needs a name here and a higher bound in SaveXML.
const std::vector<std::string>& VisibilityAttributeNames() {
  static const std::vector<std::string> names = {"visible", "structural", "groupby"};
  return names;
}

// A rule's holder element, written only when the rule has lines.
void WriteRule(TArchetypeXMLOut& out, std::string_view holder, TConstraint& rule) {
  if (!rule.HasExpression()) return;
  out.Open(holder);
  rule.SaveXML(out);
  out.Close();
}

// A missing holder leaves the rule as it was; nothing is cleared.
void ReadRule(const TArchetypeXMLIn& node, std::string_view holder, TConstraint& rule) {
  if (const TArchetypeXMLIn* h = node.FindChild(holder)) rule.LoadXML(*h);
}

// "conceptID=text" entries as "code" children.
void WriteCodes(TArchetypeXMLOut& out, std::string_view name, const TADLStrings& entries) {
  if (entries.Empty()) return;
  out.Open(name);
  for (const std::string& entry : entries.Items()) {
    out.Open("code");
    // An entry is split at its equals sign, so "123=Chest" is written with conceptID "123" and
    // text "Chest"; ReadCodes joins the two again.
    out.Attribute("conceptID", TextBefore('=', entry));
    out.Attribute("text", TextAfter('=', entry));
    out.Attribute("codingSystem", "SNOMED-CT");
    out.Close();
  }
  out.Close();
}

// Entries are appended to what the list already holds, and children with another name are skipped.
// The codingSystem attribute that WriteCodes adds is not read back.
void ReadCodes(const TArchetypeXMLIn& node, std::string_view name, TADLStrings& entries) {
  const TArchetypeXMLIn* holder = node.FindChild(name);
  if (!holder) return;
  for (const TArchetypeXMLIn& code : holder->Children())
    if (code.Name() == "code") entries.Add(code.GetAttribute("conceptID") + "=" + code.GetAttribute("text"));
}

}  // namespace

// --- rules

void TConstraint::LoadXML(const TArchetypeXMLIn& holder) {
  const TArchetypeXMLIn* node = holder.FindChild("constraint");
  if (!node) return;
  // The language is taken over even when the text turns out to be empty; the expression is then
  // left unchanged.
  SetLanguage(node->GetAttribute("language"));
  const std::string text = NodeText(node);
  if (!text.empty()) SetExpressionText(text);
}

void TConstraint::SaveXML(TArchetypeXMLOut& out) {
  // A transient rule is one copied from a referring element for display, so it must not reach the
  // saved archetype.
  if (GetTransient() || !HasExpression()) return;
  // Trimming comes before the emptiness test, so a rule of nothing but whitespace writes no
  // "constraint" element.
  const std::string text = Trim(GetExpressionText());
  if (text.empty()) return;
  out.Open("constraint");
  out.Attribute("language", GetLanguage());
  out.Text(text);
  out.Close();
}

// --- items

void TDataItem::LoadXML(const TArchetypeXMLIn& element) {
  SetVisibleAtStart(AttrBool(element, "visibleAtStart", true));
  // Reading goes into the stored rule, which is the item's own one even while a referrer's copy is
  // being shown; GetisVisible could answer that copy instead.
  ReadRule(element, "isVisible", *GetStoredIsVisible());
  ReadRule(element, "isCalculated", *GetisCalculated());
  ReadRule(element, "isValid", *GetisValid());
  // The fallbacks for absent attributes are not the values of a newly constructed item: without
  // minOccur the lower bound becomes 1, where a new item has 0.
  SetOccurrencesLow(AttrInt(element, "minOccur", 1));
  SetOccurrencesHigh(AttrInt(element, "maxOccur", 1));
  SetLevelOfDetail(AttrInt(element, "levelOfDetail", 0));
  SetV3OutboundRelationShip(element.GetAttribute("outboundRelationship"));
  SetOpenEHRName(element.GetAttribute("openEHR"));
  SetLocalCode(element.GetAttribute("id"));
}

// The name and the local code are left to the derived classes, since a group writes the item's
// OpenEHRName and an element writes its own separate one.
void TDataItem::WriteItemAttributes(TArchetypeXMLOut& out) const {
  out.Attribute("visibleAtStart", BoolText(GetVisibleAtStart()));
  out.IntegerAttribute("minOccur", GetOccurrencesLow());
  out.IntegerAttribute("maxOccur", GetOccurrencesHigh());
  out.IntegerAttribute("levelOfDetail", GetLevelOfDetail());
  if (!GetV3OutboundRelationShip().empty()) out.Attribute("outboundRelationship", GetV3OutboundRelationShip());
}

void TDataItem::WriteItemRules(TArchetypeXMLOut& out) const {
  // The item's own visibility rule: a referring element's copy is only shown.
  WriteRule(out, "isVisible", *GetStoredIsVisible());
  WriteRule(out, "isCalculated", *GetisCalculated());
  WriteRule(out, "isValid", *GetisValid());
}

// --- groups

void TDataGroup::LoadXML(const TArchetypeXMLIn& element) {
  TDataItem::LoadXML(element);
  SetCardinalityLow(AttrInt(element, "cardinalityLow", 1));
  SetCardinalityHigh(AttrInt(element, "cardinalityHigh", 1));
  // Reset first, so that an absent or unknown name ends as nvVisible. A known one is matched by
  // position: "groupby" is at index 2, which is nvGroupBy.
  SetVisibility(TNodeVisibility::nvVisible);
  const std::string_view visibility = element.Attribute("visibility");
  for (size_t i = 0; i < VisibilityAttributeNames().size(); ++i)
    if (SameText(VisibilityAttributeNames()[i], visibility)) SetVisibility(static_cast<TNodeVisibility>(i));
  // A recognised "visible" attribute, which uses the names from NodeVisibilityNames, overrides
  // "visibility" because it is read later. An unrecognised one keeps the value found above.
  // SaveXML writes the "visibility" form.
  if (element.HasAttribute("visible")) {
    const std::string_view full = element.Attribute("visible");
    for (size_t i = 0; i < NodeVisibilityNames().size(); ++i)
      if (SameText(NodeVisibilityNames()[i], full)) SetVisibility(static_cast<TNodeVisibility>(i));
  }
  SetChoiceNode(AttrBool(element, "choice", false));
  SetUnique(AttrBool(element, "unique", true));
  SetOrdered(AttrBool(element, "ordered", false));
  SetCollapsedAtStart(AttrBool(element, "startCollapsed", false));
  SetStructural(AttrBool(element, "structural", false));
  SetBubbleEventsUp(AttrBool(element, "bubbleEventsUp", false));
  // Children keep their document order, and elements other than groups and data elements, such as
  // rules and code lists, are passed over here. Items are added to those the group already holds.
  for (const TArchetypeXMLIn& child : element.Children()) {
    std::unique_ptr<TDataItem> item;
    if (child.Name() == "DataGroup") item = CreateDataGroup(*this);
    else if (child.Name() == "DataElement") item = CreateDataElement(*this);
    else continue;
    // The child must be loaded before it is added, because AddItem files it under its OpenEHRName,
    // which is known once "openEHR" has been read. For a nested group this call recurses, one
    // level per group.
    item->LoadXML(child);
    AddItem(std::move(item));
  }
  ReadCodes(element, "regions", GetRegions());
  ReadCodes(element, "systems", GetSystems());
}

void TDataGroup::SaveXML(TArchetypeXMLOut& out) {
  out.Open("DataGroup");
  WriteItemAttributes(out);
  out.Attribute("openEHR", GetOpenEHRName());
  if (!GetLocalCode().empty()) out.Attribute("id", GetLocalCode());
  out.IntegerAttribute("cardinalityLow", GetCardinalityLow());
  out.IntegerAttribute("cardinalityHigh", GetCardinalityHigh());
  const size_t visibility = static_cast<size_t>(GetVisibility());
  // A value outside the three names is written as "visible" instead of indexing past the list.
  out.Attribute("visibility", VisibilityAttributeNames()[visibility < 3 ? visibility : 0]);
  out.Attribute("choice", BoolText(GetChoiceNode()));
  out.Attribute("unique", BoolText(GetUnique()));
  out.Attribute("ordered", BoolText(GetOrdered()));
  out.Attribute("startCollapsed", BoolText(GetCollapsedAtStart()));
  out.Attribute("structural", BoolText(GetStructural()));
  out.Attribute("bubbleEventsUp", BoolText(GetBubbleEventsUp()));
  WriteItemRules(out);
  for (const auto& [key, item] : items_) item->SaveXML(out);
  WriteCodes(out, "regions", regions_);
  WriteCodes(out, "systems", systems_);
  out.Close();
}

// --- elements

void TDataElement::LoadXML(const TArchetypeXMLIn& element) {
  TDataItem::LoadXML(element);
  // The base class has already put the same attribute into the item's name, by which the group
  // keys the element. After loading both names agree, but they can be set apart later, and SaveXML
  // writes this one.
  SetElementOpenEHRName(element.GetAttribute("openEHR"));
  TcADLMatchType kind = TcADLMatchType::mtAny;
  // The kind is set again on failure, so an unknown or missing elementType gives mtAny whatever
  // the lookup left in the variable.
  if (!ADLMatchTypeFromName(TrimmedView(element.Attribute("elementType")), kind)) kind = TcADLMatchType::mtAny;
  // This has to precede the next line, which uses constraint_ directly: it ensures a constraint of
  // the right kind exists. The constraint then reads from the data element itself, not from a
  // child holder.
  SetADLMatchType(kind);
  constraint_->LoadXML(element);
  SetAssumedValue(element.GetAttribute("assumedValue"));
  SetHasReferenceRange(AttrBool(element, "hasReferenceRange", false));
  SetHasDateField(AttrBool(element, "hasDate", false));
  SetReferenceRange(element.GetAttribute("referenceRange"));
  SetMachineCode(NodeText(element.FindChild("machineCode")));
  // Each child counts as an entry whatever its name; on saving, empty entries are dropped.
  if (const TArchetypeXMLIn* subscribeTo = element.FindChild("subscribeTo"))
    for (const TArchetypeXMLIn& item : subscribeTo->Children()) subscribeTo_.Add(NodeText(&item));
  ReadRule(element, "onInitialize", *GetOnInitialize());
  ReadRule(element, "onRefRange", *GetOnCalcReferenceRange());
}

void TDataElement::SaveXML(TArchetypeXMLOut& out) {
  out.Open("DataElement");
  WriteItemAttributes(out);
  out.Attribute("openEHR", GetElementOpenEHRName());
  if (!GetLocalCode().empty()) out.Attribute("id", GetLocalCode());
  out.Attribute("elementType", ADLMatchTypeName(GetADLMatchType()));
  out.Attribute("assumedValue", GetAssumedValue());
  out.Attribute("hasReferenceRange", BoolText(GetHasReferenceRange()));
  out.Attribute("hasDate", GetHasDateField() ? "True" : "False");
  out.Attribute("referenceRange", GetReferenceRange());
  WriteItemRules(out);
  if (!GetMachineCode().empty()) out.TextElement("machineCode", GetMachineCode());
  if (!subscribeTo_.Empty()) {
    out.Open("subscribeTo");
    for (const std::string& entry : subscribeTo_.Items())
      if (!entry.empty()) out.TextElement("item", entry);
    out.Close();
  }
  // An element that has no constraint yet gets an mtAny one here, so saving can create it.
  EnsureConstraint().SaveXML(out);
  WriteRule(out, "onInitialize", *GetOnInitialize());
  WriteRule(out, "onRefRange", *GetOnCalcReferenceRange());
  out.Close();
}

// --- definition

namespace {

// The depth of "DataGroup" nesting below element, measured without recursion;
// stops at the first group beyond limit and names it.
void CheckGroupDepth(const TArchetypeXMLIn& element, int limit) {
  // Each entry pairs a node with its group depth, the starting element being 0. The explicit stack
  // keeps a very deep document from exhausting the call stack during the check itself.
  std::vector<std::pair<const TArchetypeXMLIn*, int>> pending{{&element, 0}};
  while (!pending.empty()) {
    // The pair is copied out, so it stays usable after pop_back. Taking from the back means later
    // siblings are explored first, so the group named in the error need not be the first too deep
    // one in document order.
    auto [node, depth] = pending.back();
    pending.pop_back();
    for (const TArchetypeXMLIn& child : node->Children()) {
      if (child.Name() != "DataGroup") continue;
      // With a limit of 256, a group at depth 256 passes, while a group inside it would be at 257
      // and throws.
      if (depth + 1 > limit) {
        const std::string id = child.GetAttribute("id");
        throw EArchetypeTooDeep("Data groups are nested deeper than " + std::to_string(limit) + " levels" +
                                (id.empty() ? std::string() : " at group \"" + id + "\""));
      }
      pending.emplace_back(&child, depth + 1);
    }
  }
}

}  // namespace

void TDefinition::LoadXML(const TArchetypeXMLIn& element) {
  // Checking first means a refused definition leaves the existing tree untouched, and the
  // recursive loading below starts with a bounded depth.
  CheckGroupDepth(element, kMaxGroupDepth);
  rootGroup_->LoadXML(element);
}

void TDefinition::SaveXML(TArchetypeXMLOut& out) {
  out.Open("definition");
  // The root's items go directly under "definition", with no "DataGroup" around them; this matches
  // LoadXML, where the root group takes its children straight from that element.
  for (int i = 0; i < rootGroup_->ItemCount(); ++i) rootGroup_->GetItem(i)->SaveXML(out);
  out.Close();
}

}  // namespace qv
