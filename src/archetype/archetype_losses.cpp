/*
 * Tells the user what a save in another format would lose, by comparing archetypes as XML. Both
 * sides are written to archetype XML and their trees walked in step; each difference becomes a
 * phrase in the user's words, and a phrase is listed once however often it occurs. A name handed
 * down the walk, the owner, lets a whole subtree be reported under one phrase. For HL7 the second
 * side is the archetype after a round trip through message text. The resulting list can be merged
 * over several archetypes and turned into the question put before saving.
 */
#include "archetype/archetype_losses.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/hl7_archetype.h"
#include "archetype/hl7_archetype_to_model.h"
#include "platform/interfaced.h"
#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv {

namespace {

constexpr const char* kRules = "GELLO rules";

// The user's words for the parts of the archetype XML; a name not here is
// given as its words ("startCollapsed": "start collapsed").
const std::map<std::string, std::string, std::less<>>& KindNames() {
  // Several names share one phrase on purpose: a change to both isVisible and isValid is reported
  // once, as "GELLO rules". The transparent std::less<> lets Words look up a string_view without
  // building a string.
  static const std::map<std::string, std::string, std::less<>> names = {
      {"isVisible", kRules},
      {"isCalculated", kRules},
      {"isValid", kRules},
      {"onInitialize", kRules},
      {"onRefRange", kRules},
      {"subscribeTo", "event subscriptions"},
      {"keyWords", "keywords"},
      {"universalServiceID", "the universal service ID"},
      {"status", "the status"},
      {"author", "authors"},
      {"submission", "the submission"},
      {"date", "the submission date"},
      {"organisation", "the submitting organisation"},
      {"version", "the version"},
      {"revision", "the revision"},
      {"rights", "the rights"},
      {"purpose", "the purpose, use and misuse"},
      {"use", "the purpose, use and misuse"},
      {"misuse", "the purpose, use and misuse"},
      {"diagnosticServiceSection", "the diagnostic service section"},
      {"labNumberSuffix", "the lab number suffix"},
      {"confidentialityCode", "the confidentiality code"},
      {"xslVersion", "the style sheet version"},
      {"presentation", "the presentation (header, footer and style)"},
      {"regions", "body regions and systems"},
      {"systems", "body regions and systems"},
      {"termDefinitions", "term definitions"},
      {"termBindings", "term bindings"},
      {"constraintDefinitions", "constraint definitions"},
      {"constraintBindings", "constraint bindings"},
      {"HL7Datatypes", "the HL7 data types of values"},
      {"concept", "the concept"},
      {"assumedValue", "assumed values"},
      {"levelOfDetail", "levels of detail"},
      {"displayStyle", "display styles"},
      {"cardinalityLow", "group cardinalities"},
      {"cardinalityHigh", "group cardinalities"},
      {"ordered", "ordered and unique groups"},
      {"unique", "ordered and unique groups"},
      {"minOccur", "occurrences"},
      {"maxOccur", "occurrences"},
      {"visibleAtStart", "visibility at start"},
      {"visibility", "group visibility"},
      {"startCollapsed", "collapsed groups"},
      {"structural", "structural groups"},
      {"choice", "choice groups"},
      {"bubbleEventsUp", "events passed up"},
      {"openEHR", "openEHR names"},
      {"hasReferenceRange", "reference ranges"},
      {"referenceRange", "reference ranges"},
      {"hasDate", "dates with values"},
      {"published", "the published mark"},
      {"useage", "the usage"},
      {"defaultOntology", "the default ontology"},
  };
  return names;
}

// These parts are named as a whole: whatever differs inside them.
bool NamedAsAWhole(std::string_view name) {
  // A name listed here becomes the owner of everything below it, so a changed attribute deep
  // inside termDefinitions is reported as "term definitions" and not under the attribute's own
  // name.
  return name == "isVisible" || name == "isCalculated" || name == "isValid" || name == "onInitialize" ||
         name == "onRefRange" || name == "subscribeTo" || name == "keyWords" || name == "universalServiceID" ||
         name == "author" || name == "organisation" || name == "presentation" || name == "regions" ||
         name == "systems" || name == "termDefinitions" || name == "termBindings" ||
         name == "constraintDefinitions" || name == "constraintBindings" || name == "HL7Datatypes" ||
         name == "concept";
}

// Named by `owner` when set; a display style and the data types of values
// are named as such wherever they are held.
std::string Named(std::string_view name, const std::string& owner);
bool BesideTheConstraint(std::string_view name);

std::string Words(std::string_view name) {
  // A name missing from the table is split at its capitals and put in lower case, so "DataElement"
  // gives "data element"; the check for empty words prevents a leading space.
  if (const auto found = KindNames().find(name); found != KindNames().end()) return found->second;
  std::string words;
  for (char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) words += ' ';
    words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return words;
}

// "mtRatio" gives "Ratio value constraints".
std::string ConstraintKind(const TXMLNode& element) {
  std::string type = element.GetAttribute("elementType");
  if (type.starts_with("mt")) type.erase(0, 2);
  return type + " value constraints";
}

// Joins the text of the direct children that have no child list of their own. Text deeper down is
// left out, because Compare reaches it when it descends into the child elements.
std::string OwnText(const TXMLNode& node) {
  std::string text;
  TXMLNodeList* kids = node.Children();
  if (!kids) return text;
  for (int32_t i = 0; i < kids->Count(); ++i) {
    TXMLNode* kid = kids->GetNode(i);
    if (kid->Children() == nullptr) text += const_cast<TXMLNode*>(kid)->GetText();
  }
  return text;
}

// A child's key among its brothers: its name and the attribute that tells
// it from others of that name.
std::string Key(const TXMLNode& node) {
  // The first of these attributes that is present decides, so their order matters. A description
  // with lang "EN" gets the key "description#EN" and is paired only with the other side's English
  // one. A changed id therefore shows as one child gone and another added, not as a changed child.
  for (const char* attribute : {"id", "localCode", "lang", "language", "terminology", "code", "conceptID"})
    if (node.HasAttribute(attribute)) return node.Name() + "#" + node.GetAttribute(attribute);
  return node.Name();
}

std::vector<TXMLNode*> Elements(const TXMLNode& node) {
  TXMLNodeList* kids = node.Children();
  if (!kids) return {};
  return kids->ElementList();
}

class TDifferences {
 public:
  // Phrases in the order they were first met, without duplicates.
  std::vector<std::string> kinds;

  void Add(const std::string& kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  }

  // `owner` names whatever differs below when set.
  void Compare(const TXMLNode& a, const TXMLNode& b, const std::string& owner) {
    const bool element = a.Name() == "DataElement";
    // A data element whose elementType changed has a different sort of constraint altogether. It
    // is reported once, by the type it had before, and the constraint children of both sides are
    // then skipped: from mtRatio to another type gives just "Ratio value constraints".
    const bool otherKind = element && a.GetAttribute("elementType") != b.GetAttribute("elementType");
    if (otherKind) Add(ConstraintKind(a));
    CompareAttributes(a, b, owner, element);
    if (OwnText(a) != OwnText(b)) Add(Named(a.Name(), owner));
    const std::vector<TXMLNode*> before = Elements(a), after = Elements(b);
    // Marks the children of b that are already paired, so that brothers with equal keys pair off
    // one to one, in order. With two equal keys before and one after, the second finds no partner
    // and is reported as lost. A mere change of order among children with different keys is no
    // difference.
    std::vector<bool> used(after.size(), false);
    for (TXMLNode* child : before) {
      if (child->Name() == "uses") continue;  // rebuilt from the definition at every save
      const bool constraint = element && !BesideTheConstraint(child->Name());
      if (constraint && otherKind) continue;  // named above
      const std::string childOwner = OwnerOf(*child, owner, constraint ? ConstraintKind(a) : std::string());
      const std::string key = Key(*child);
      size_t match = 0;
      while (match < after.size() && (used[match] || Key(*after[match]) != key)) ++match;
      if (match == after.size()) {
        Add(Named(child->Name(), childOwner));
        continue;
      }
      used[match] = true;
      Compare(*child, *after[match], childOwner);
    }
    // What is still unpaired exists only in b. It is reported by the same naming rules as a lost
    // child, since an addition is a difference too.
    for (size_t i = 0; i < after.size(); ++i) {
      if (used[i] || after[i]->Name() == "uses") continue;
      const bool constraint = element && !BesideTheConstraint(after[i]->Name());
      if (constraint && otherKind) continue;
      const std::string childOwner = OwnerOf(*after[i], owner, constraint ? ConstraintKind(a) : std::string());
      Add(Named(after[i]->Name(), childOwner));
    }
  }

 private:
  static std::string OwnerOf(const TXMLNode& child, const std::string& owner, const std::string& constraint) {
    // The order of these tests sets which name wins: an owner from higher up, then the value
    // constraint of the data element, then the child's own phrase. An empty result means that
    // differences further down are named one by one.
    if (!owner.empty()) return owner;
    if (!constraint.empty()) return constraint;
    if (NamedAsAWhole(child.Name())) return Words(child.Name());
    // Only the English description is a field of its own.
    if (child.Name() == "description" && child.HasAttribute("lang") && child.GetAttribute("lang") != "EN")
      return "descriptions in other languages";
    return {};
  }

  void CompareAttributes(const TXMLNode& a, const TXMLNode& b, const std::string& owner, bool element) {
    // One call sees only the attributes that x has, so it runs in both directions to catch those
    // found on one side only. A changed value is met twice, and Add drops the repeat.
    auto differs = [&](const TXMLNode& x, const TXMLNode& y) {
      TXMLAttributeList* list = x.Attributes();
      for (int32_t i = 0; list && i < list->Count(); ++i) {
        const TXMLAttribute* attribute = list->Item(i);
        // Compare has already dealt with a changed elementType of a data element; without this
        // skip it would be reported again under a second name.
        if (element && attribute->Name == "elementType") continue;
        if (!y.HasAttribute(attribute->Name) || y.GetAttribute(attribute->Name) != attribute->GetValue())
          Add(Named(attribute->Name, owner));
      }
    };
    differs(a, b);
    differs(b, a);
  }
};

std::string Named(std::string_view name, const std::string& owner) {
  // These two names win over the owner: a displayStyle that differs inside a Ratio constraint
  // gives "display styles", not "Ratio value constraints".
  if (owner.empty() || name == "displayStyle" || name == "HL7Datatypes") return Words(name);
  return owner;
}

// What a data element holds besides its value constraint.
bool BesideTheConstraint(std::string_view name) {
  // Any child of a data element not listed here counts as part of its value constraint, so a new
  // kind of child that is not a constraint must be added here to be named properly.
  return name == "isVisible" || name == "isCalculated" || name == "isValid" || name == "onInitialize" ||
         name == "onRefRange" || name == "subscribeTo" || name == "regions" || name == "systems";
}

// An archetype found in its collection is written from there. One without a collection, or whose
// collection does not give an index for it, is first copied into a temporary collection, where it
// is entry 0.
std::string ArchetypeXML(TArchetype& archetype) {
  if (Ref<IArchetypeCollection> collection = archetype.GetCollection()) {
    const int index = collection->IndexOfArchetype(&archetype);
    if (index >= 0) return collection->GetArchetypeXML(index);
  }
  Ref<IArchetypeCollection> own = MakeRef<TArchetypeCollection>();
  CopyArchetypeToCollection(archetype, *own);
  return own->GetArchetypeXML(0);
}

// The node returned points into the document, so the caller must keep the document alive while
// using it. Throws when there is no root or no archetype element directly below it.
TXMLNode* ArchetypeElement(TXMLDoc& document, const std::string& text) {
  document.LoadFromString(text);
  TXMLNode* root = document.GetRoot();
  TXMLNode* archetype = root ? root->FindChild("archetype") : nullptr;
  if (!archetype) throw std::runtime_error("No archetype element in the archetype's XML");
  return archetype;
}

}  // namespace

// The two sides are not interchangeable: constraint phrases take their type from `before`. An
// empty result means that no difference was found.
std::vector<std::string> ArchetypeDifferences(TArchetype& before, TArchetype& after) {
  TXMLDoc first, second;
  TXMLNode* a = ArchetypeElement(first, ArchetypeXML(before));
  TXMLNode* b = ArchetypeElement(second, ArchetypeXML(after));
  TDifferences differences;
  differences.Compare(*a, *b, {});
  return differences.kinds;
}

// Writes the archetype as an HL7 message, reads the message text back into a model and compares
// that with the original. Going through the text matters, as only what the text carries can come
// back.
std::vector<std::string> HL7ArchetypeLosses(TArchetype& archetype) {
  Ref<IArchetypeCollection> back;
  try {
    Ref<IQvArchetype> message = MakeRef<TQvArchetype>();
    message->LoadFromText(ModelToHL7Archetype(archetype)->GetMessageText());
    CreateHL7ArchetypeToModel()->Convert(message, back);
  } catch (const std::exception& e) {
    // A failed round trip is itself the answer: one entry that stands for everything, with the
    // reason, instead of an exception. The comparison below is outside the try, so its exceptions
    // reach the caller.
    return {std::string("everything (the message written does not read back: ") + e.what() + ")"};
  }
  return ArchetypeDifferences(archetype, *back->GetArchetype(0));
}

// The losses of all archetypes in one list, a kind shared by several named once; an empty
// collection gives an empty list.
std::vector<std::string> HL7ArchetypeLosses(IArchetypeCollection& collection) {
  std::vector<std::string> kinds;
  for (int i = 0; i < collection.GetCount(); ++i) MergeLosses(kinds, HL7ArchetypeLosses(*collection.GetArchetype(i)));
  return kinds;
}

// Appends only kinds not yet in `into`, keeping the order in which they were first found.
void MergeLosses(std::vector<std::string>& into, const std::vector<std::string>& kinds) {
  for (const std::string& kind : kinds)
    if (std::find(into.begin(), into.end(), kind) == into.end()) into.push_back(kind);
}

// Puts each kind on its own line, as in "- authors". The question is built even for an empty list,
// so whether there is anything to ask is for the caller to decide.
std::string LossQuestion(std::string_view format, const std::vector<std::string>& kinds) {
  std::string text = std::string(format) + " cannot hold all that this holds. Lost or changed by this save:";
  for (const std::string& kind : kinds) text += "\n- " + kind;
  return text + "\n\nSave all the same?";
}

}  // namespace qv
