/*
 * Turns indented map lines into a tree of rules and matches a message's segment names against it,
 * giving a second tree that paths can query. AddMap runs TebMapList::Build, which calls AddMapNode
 * back line by line; SelectMap picks a kept map instead. ParseList then offers the names in order
 * to AcceptSegment, starting at the element accepted last and climbing until a rule takes the
 * name. The parse tree points into the rule tree without owning it, so replacing the map drops the
 * parse first. HL7SegmentIndex and HL7SegmentCount read what the last ParseList built.
 */
#include "hl7/message_map.h"

#include <charconv>
#include <map>
#include <set>

#include "hl7/comma_text.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// A decimal number, 0 when the text is not one.
int32_t DecimalOrZero(const std::string& Text) {
  int32_t value = 0;
  const char* end = Text.data() + Text.size();
  auto [p, ec] = std::from_chars(Text.data(), end, value);
  // An overflow or a missing number sets ec, and p != end refuses trailing text: "12" gives 12,
  // "12a" and "" give 0. A minus sign is read, so "-3" gives -3, which HL7SegmentNode asserts
  // against.
  if (ec != std::errc() || p != end) return 0;
  return value;
}

}  // namespace

// ---- TebParseNode ------------------------------------------------------------

TebParseNode::TebParseNode(TebParseNode* Parent, std::string Name) : FParent(Parent), FName(std::move(Name)) {}

// Children are freed recursively through their unique_ptrs, so the call stack used grows with the
// depth of the tree.
TebParseNode::~TebParseNode() = default;

// Both containers must be emptied together, since FByName holds positions in FChildren. The parent
// link stays, and so does the rule pointer of a TebSegmentNode, which lets the parse root be
// cleared and used again for the same map.
void TebParseNode::Clear() {
  FChildren.clear();
  FByName.clear();
  FIndex = -1;
  FName.clear();
}

// An entry is created with its first position in it, so a non-null result is never an empty list
// and back() on it is valid. The pointer must not be kept across AddChild or Clear, which can move
// or drop the lists.
const std::vector<int32_t>* TebParseNode::PositionsOf(const std::string& Name) const {
  for (const auto& entry : FByName)
    if (entry.first == Name) return &entry.second;
  return nullptr;
}

int32_t TebParseNode::IndexOfChild(const std::string& Name) const {
  const std::vector<int32_t>* positions = PositionsOf(Name);
  // Positions are only ever appended, so they ascend and the last one is the newest child of that
  // name.
  return positions ? positions->back() : -1;
}

TebParseNode* TebParseNode::ChildOfName(const std::string& Name, int32_t Occurrence) const {
  const std::vector<int32_t>* positions = PositionsOf(Name);
  // A negative occurrence is refused before the cast to size_t, which would turn it into a huge
  // number.
  if (!positions || Occurrence < 0 || static_cast<size_t>(Occurrence) >= positions->size()) return nullptr;
  return FChildren[static_cast<size_t>((*positions)[static_cast<size_t>(Occurrence)])].second.get();
}

int32_t TebParseNode::CountOfName(const std::string& Name) const {
  const std::vector<int32_t>* positions = PositionsOf(Name);
  return positions ? static_cast<int32_t>(positions->size()) : 0;
}

// Walks the parent's children and compares addresses, because a node does not store its own
// position. A node without a parent answers -1.
int32_t TebParseNode::Parentindex() const {
  if (!FParent) return -1;
  for (int32_t i = 0; i < FParent->ChildCount(); ++i)
    if (FParent->FChildren[static_cast<size_t>(i)].second.get() == this) return i;
  Assert(false, "TebParseNode.Parentindex: Cannot find self in Parent");
  return -1;
}

// The node's own parent link is not set here: the caller must have built the node with this one as
// Parent, or climbing and Parentindex go wrong.
int32_t TebParseNode::AddChild(TebParseNode* Node) {
  Assert(Node != nullptr, "TebParseNode.AddChild: Cannot add nil node");
  FChildren.emplace_back(Node->GetName(), std::unique_ptr<TebParseNode>(Node));
  const int32_t position = ChildCount() - 1;
  // Keeps the name index in step with FChildren. Adding OBR, NTE, OBR gives OBR the positions 0
  // and 2, and NTE the position 1.
  for (auto& entry : FByName)
    if (entry.first == Node->GetName()) {
      entry.second.push_back(position);
      return position;
    }
  FByName.emplace_back(Node->GetName(), std::vector<int32_t>{position});
  return position;
}

TebParseNode* TebParseNode::GetChild(int32_t Index) const {
  if (Index < 0 || Index >= ChildCount()) throw std::out_of_range("TebParseNode: Accessing no existant child");
  TebParseNode* child = FChildren[static_cast<size_t>(Index)].second.get();
  Assert(child != nullptr, "TebParseNode.GetChild: Returning nil object");
  return child;
}

// Among several children of the same name this answers the last one, as IndexOfChild does.
TebParseNode* TebParseNode::FindChild(const std::string& Name) const {
  const int32_t i = IndexOfChild(Name);
  return i < 0 ? nullptr : GetChild(i);
}

// ---- TebMapNode ----------------------------------------------------------------

TebMapNode::TebMapNode(TebMapNode* Parent, bool Repeating, bool Optional, std::string Name)
    : TebParseNode(Parent, std::move(Name)), FRepeating(Repeating), FOptional(Optional) {}

// A group has no flag of its own and is known by the start of its name alone, so the names Build
// makes up for groups must keep this prefix.
bool TebMapNode::IsRepeatGroup() const { return GetName().rfind("REPEAT", 0) == 0; }

std::string TebMapNode::GetDisplayName() const {
  if (IsRepeatGroup()) return "{----}";
  std::string s = GetName();
  // The brackets go on inside the braces, so an optional and repeating NTE shows as "{[NTE]}".
  if (FOptional) s = "[" + s + "]";
  if (FRepeating) s = "{" + s + "}";
  return s.empty() ? "ROOT" : s;
}

// With the children [ORC], OBR, [NTE] the answer is true for ORC and OBR but false for NTE, since
// the required OBR ends the scan. Nested groups are compared by their own name and not entered.
bool TebMapNode::StartsWith(const std::string& Name) const {
  for (int32_t i = 0; i < ChildCount(); ++i) {
    const TebMapNode* child = MapChild(i);
    if (child->GetName() == Name) return true;
    if (!child->GetOptional()) return false;
  }
  return false;
}

int TebMapNode::AcceptSegmentasChild(const std::string& Name, const std::string& Previous,
                                     std::string& Expected) const {
  // A plain segment rule has no children to offer, so the caller goes on to climb.
  if (IsLeaf()) return 1;
  int32_t start = 0;
  if (!Previous.empty()) {
    const int32_t last = IndexOfChild(Previous);
    Assert(last >= 0, "TebMapNode.AcceptSegmentasChild: should have found last child");
    // A repeating rule may match again, so the scan starts on it; any other is used up. With the
    // last child at position 3, the scan starts at 3 or 4.
    start = last + (MapChild(last)->GetRepeating() ? 0 : 1);
  }
  int result = 1;
  for (int32_t i = start; i < ChildCount(); ++i) {
    const TebMapNode* child = MapChild(i);
    if (child->GetName() == Name) {
      result = 0;
      break;
    }
    // A group is passed over without raising, even when it does not start with the name.
    if (child->IsRepeatGroup()) {
      if (child->StartsWith(Name)) {
        result = 2;
        Expected = child->GetName();
      } else {
        result = 1;
      }
      continue;
    }
    if (child->GetOptional()) continue;
    // The scan would have to skip a required segment to reach the name, so the message cannot fit
    // at this level.
    throw EHL7MessageRuleException("Missing required Segment: " + child->GetName(), child->GetName());
  }
  return result;
}

// For a group, goes down the required children in order, into nested groups too, until one yields
// a segment name. A group whose segments are all optional yields nothing, and the caller moves on
// to the next rule.
std::string TebMapNode::FirstRequiredSegment() const {
  if (!IsRepeatGroup()) return GetOptional() ? std::string() : GetName();
  for (int32_t i = 0; i < ChildCount(); ++i) {
    const TebMapNode* child = MapChild(i);
    if (child->GetOptional()) continue;
    std::string name = child->FirstRequiredSegment();
    if (!name.empty()) return name;
  }
  return {};
}

bool TebMapNode::Names(const std::string& Name) const {
  if (GetName() == Name) return true;
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (MapChild(i)->Names(Name)) return true;
  return false;
}

TebMapNode* TebMapNode::FirstRequiredChild() const {
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (!MapChild(i)->GetOptional() || MapChild(i)->IsRepeatGroup()) return MapChild(i);
  return nullptr;
}

TebMapNode* TebMapNode::RequiredChildAfter(const std::string& Last) const {
  // A name not found gives -1, so the scan then starts at the first child. A repeating rule is not
  // looked at again, because one match has already satisfied it.
  const int32_t last = IndexOfChild(Last);
  for (int32_t i = last + 1; i < ChildCount(); ++i)
    if (!MapChild(i)->GetOptional() || MapChild(i)->IsRepeatGroup()) return MapChild(i);
  return nullptr;
}

// ---- TebSegmentNode --------------------------------------------------------------

TebSegmentNode::TebSegmentNode(TebSegmentNode* Parent, std::string Name, TebMapNode* MapNode)
    : TebParseNode(Parent, std::move(Name)), FMapNode(MapNode) {}

std::string TebSegmentNode::GetDisplayName() const { return GetName() + "@" + std::to_string(GetIndex()); }

TebSegmentNode* TebSegmentNode::AddSegment(const std::string& Name, int32_t Index) {
  // The new element gets its rule from this element's rule, which keeps both trees in step level
  // by level. Without a matching rule it gets null, and AcceptSegment answers null when it reaches
  // such an element.
  auto* rule = FMapNode ? static_cast<TebMapNode*>(FMapNode->FindChild(Name)) : nullptr;
  auto* child = new TebSegmentNode(this, Name, rule);
  child->SetIndex(Index);
  AddChild(child);
  return child;
}

// Only the last child counts: rules before it were already passed by the scan that accepted it. An
// element without children is checked from its first rule.
const TebMapNode* TebSegmentNode::MissingRequiredChild() const {
  if (!FMapNode) return nullptr;
  return HasChildren() ? FMapNode->RequiredChildAfter(GetChild(ChildCount() - 1)->GetName())
                       : FMapNode->FirstRequiredChild();
}

std::string TebSegmentNode::RefusalText(const std::string& Name, int32_t Index) const {
  // The climb of AcceptSegment, collecting instead of matching: at each level
  // the segment rules from the scan's start up to a required one, and the
  // leading segments of the last group scanned (a later group overrides an
  // earlier one); the climb ends where leaving the element would raise.
  std::vector<std::string> expected;
  std::set<std::string> seen;
  // Keeps the order of first appearance while the set drops names that turn up again at a higher
  // level.
  const auto add = [&](const std::string& name) {
    if (seen.insert(name).second) expected.push_back(name);
  };
  const TebSegmentNode* element = this;
  const TebSegmentNode* from = nullptr;
  while (element && element->FMapNode) {
    const TebMapNode* rule = element->FMapNode;
    int32_t start = 0;
    // The element the climb starts from is scanned from its first rule; the ones above it go on
    // from their last matched child, just as in AcceptSegment.
    if (from && element->HasChildren()) {
      const int32_t last = rule->IndexOfChild(element->GetChild(element->ChildCount() - 1)->GetName());
      if (last >= 0) start = last + (rule->MapChild(last)->GetRepeating() ? 0 : 1);
    }
    std::vector<std::string> level;
    std::vector<std::string> groupLeads;
    size_t groupAt = 0;
    bool required = false;
    for (int32_t i = start; i < rule->ChildCount() && !required; ++i) {
      const TebMapNode* child = rule->MapChild(i);
      if (child->IsRepeatGroup()) {
        groupLeads.clear();
        groupAt = level.size();
        for (int32_t k = 0; k < child->ChildCount(); ++k) {
          const TebMapNode* lead = child->MapChild(k);
          if (!lead->IsRepeatGroup()) groupLeads.push_back(lead->GetName());
          // Nothing behind the first required child can open the group, which matches StartsWith.
          if (!lead->GetOptional()) break;
        }
        continue;
      }
      level.push_back(child->GetName());
      required = !child->GetOptional();  // the scan raises beyond it
    }
    // Puts the group's leads where the group stood in the rules. For [PD1], a group led by [ORC]
    // and OBR, then [DSC], level is PD1, DSC with groupAt 1, and the result is PD1, ORC, OBR, DSC.
    level.insert(level.begin() + static_cast<std::ptrdiff_t>(groupAt), groupLeads.begin(), groupLeads.end());
    for (const std::string& name : level) add(name);
    if (required || element->MissingRequiredChild()) break;
    from = element;
    element = element->ParentSegment();
  }
  std::string text = "Invalid Segment: " + Name + " at index " + std::to_string(Index) + "; expected ";
  if (expected.empty()) return text + "no further segment";
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i > 0) text += i + 1 == expected.size() ? " or " : ", ";
    text += expected[i];
  }
  return text;
}

// Climbs from the last accepted element to the root, so the innermost missing segment is reported
// first.
std::string TebSegmentNode::MissingAtEnd() const {
  for (const TebSegmentNode* element = this; element; element = element->ParentSegment()) {
    const TebMapNode* rule = element->FMapNode;
    if (!rule) continue;
    int32_t start = 0;
    // Starts behind the last matched rule even if it repeats, since a further repetition is never
    // required.
    if (element->HasChildren()) start = rule->IndexOfChild(element->GetChild(element->ChildCount() - 1)->GetName()) + 1;
    for (int32_t i = start; i < rule->ChildCount(); ++i) {
      const TebMapNode* child = rule->MapChild(i);
      if (child->GetOptional()) continue;
      // A group that holds nothing required gives an empty name here and does not count as
      // missing.
      std::string name = child->FirstRequiredSegment();
      if (!name.empty()) return name;
    }
  }
  return {};
}

TebSegmentNode* TebSegmentNode::AcceptSegment(TebSegmentNode* From, const std::string& Name, int32_t Index) {
  // Climbing is a loop rather than recursion: the climb is as deep as the
  // map, but nothing should rest on that.
  TebSegmentNode* element = this;
  TebSegmentNode* from = From;
  for (;;) {
    if (!element->FMapNode) return nullptr;  // an element whose rule has no children of that name
    // From only tells a climb from a first try. On a climb the scan resumes at the element's last
    // child; otherwise previous is empty and the scan covers every rule.
    const std::string previous = from && element->HasChildren() ? element->GetChild(element->ChildCount() - 1)->GetName()
                                                                : std::string();
    std::string expected;
    const int r = element->FMapNode->AcceptSegmentasChild(Name, previous, expected);
    if (r == 0) return element->AddSegment(Name, Index);
    if (r == 2) {
      // Opens an instance of the group, with -1 because it stands for no segment of its own. The
      // next turn matches the name inside it, from the first rule.
      element = element->AddSegment(expected, -1);
      from = nullptr;
      continue;
    }
    // The root has refused the name too; ParseList turns this null into an exception.
    if (!element->GetParent()) return nullptr;
    // Checked before each step up, because an element cannot be completed once it is left. The
    // text is built from the element the call began on, so that it lists the choices of every
    // level climbed.
    if (element->MissingRequiredChild()) throw EHL7MessageRuleException(RefusalText(Name, Index), Name);
    from = element;
    element = element->ParentSegment();
  }
}

// ---- TebMapList --------------------------------------------------------------------

void TebMapList::Build(TebMapRoot& Root) {
  for (const std::string& line : FLines) {
    int32_t indent = 0;
    while (static_cast<size_t>(indent) < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
    const std::string trimmed = Trim(line);
    std::string token = trimmed;
    // A lone "{" or "}" must survive as the token that opens or closes a group. From "{[NTE]}"
    // only NTE is kept; the flags are read from the untouched line below.
    if (token.size() > 1) {
      std::string kept;
      for (char c : token)
        if (c != ' ' && c != '[' && c != ']' && c != '{' && c != '}') kept += c;
      token = kept;
    }
    const bool optional = line.find('[') != std::string::npos && line.find(']') != std::string::npos;
    const bool repeating = trimmed == "{" || trimmed == "}" ||
                           (line.find('{') != std::string::npos && line.find('}') != std::string::npos);
    if (token == "}") continue;  // nesting follows the indents alone
    while (!FStack.empty() && FStack.back().second >= indent) FStack.pop_back();
    // Maps also come from the settings (custom handlers): a runaway indent
    // must not build a tree too deep to free or search.
    if (FStack.size() >= TebMapList::kMaxDepth)
      throw std::runtime_error("Message map nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // The stack now holds just the lines with a smaller indent than this one, outermost first,
    // which are its ancestors in the tree.
    std::vector<std::string> path;
    for (const auto& entry : FStack) path.push_back(entry.first);
    // Numbers run through the whole map and not per level, so each group opened by a "{" line gets
    // its own name, REPEAT1, REPEAT2 and so on.
    if (token == "{") token = "REPEAT" + std::to_string(++FGroupCounter);
    FStack.emplace_back(token, indent);
    Root.AddMapNode(WriteCommaText(path), token, repeating, optional);
  }
}

// ---- TebMapRoot --------------------------------------------------------------------

TebMapRoot::TebMapRoot() : FParseRoot(std::make_unique<TebSegmentNode>(nullptr, std::string(), nullptr)) {}

TebMapRoot::~TebMapRoot() = default;

void TebMapRoot::AddMap(const std::string& Name, const std::vector<std::string>& Lines, bool Keep) {
  TebMapList list(Lines);
  // Clears FMapRoot, so that the first AddMapNode call from Build starts a new root instead of
  // adding to the current map.
  ResetMap();
  list.Build(*this);
  if (Keep) {
    // Only ownership moves: FMapRoot still points at the same node, so the new map stays selected
    // and can be used without SelectMap.
    FMaps.emplace_back(Name, std::move(FOwnedRoot));
    FMapListed = true;
  }
  FMapName = Name;
}

bool TebMapRoot::HasMap(const std::string& Name) const {
  for (const auto& m : FMaps)
    if (SameText(m.first, Name)) return true;
  return false;
}

void TebMapRoot::SelectMap(const std::string& Name) {
  for (const auto& m : FMaps)
    if (SameText(m.first, Name)) {
      // Frees a map that was not kept. Kept maps belong to FMaps and are untouched, so the entry
      // found here stays valid.
      ResetMap();
      FMapRoot = m.second.get();
      // The parse root must carry the map's root rule, or AcceptSegment has nothing to match
      // against.
      FParseRoot->SetMapNode(FMapRoot);
      FMapListed = true;
      return;
    }
  throw EHL7MessageNameException("Unknown Message: " + Name);
}

void TebMapRoot::AddMapNode(const std::string& ParentPath, const std::string& Name, bool Repeating, bool Optional) {
  if (!FMapRoot) {
    Assert(!FOwnedRoot, "Maproot is not nil - possible memory leak");
    FOwnedRoot = std::make_unique<TebMapNode>(nullptr, false, false, std::string());
    FMapRoot = FOwnedRoot.get();
    FMapListed = false;
    FParseRoot->SetMapNode(FMapRoot);
  }
  TebMapNode* node = FMapRoot;
  for (const std::string& item : ReadCommaText(ParentPath)) {
    // FindChild takes the newest child of the name. With two NTE lines under one parent, deeper
    // lines therefore go under the later one, which is the one on Build's stack.
    node = static_cast<TebMapNode*>(node->FindChild(item));
    Assert(node != nullptr, "TebMapRoot.Addmapnode: could not find parentnode");
  }
  node->AddChild(new TebMapNode(node, Repeating, Optional, Name));
}

void TebMapRoot::ClearParse() { FParseRoot->Clear(); }

// The parse elements go first, as they hold bare pointers to the rules freed next. The parse root
// itself survives without a rule until a map is built or selected.
void TebMapRoot::ResetMap() {
  ClearParse();
  FOwnedRoot.reset();
  FMapRoot = nullptr;
  FMapListed = false;
  FParseRoot->SetMapNode(nullptr);
}

void TebMapRoot::ParseList(const std::vector<std::string>& Names) {
  // The former parse is dropped even when the new list is then refused. After a failure further
  // on, the elements matched so far stay in the tree until the next clearing.
  ClearParse();
  FCursor = FParseRoot.get();
  if (Names.empty()) throw EHL7MessageRuleException("Nothing to validate", std::string());
  Assert(FMapRoot != nullptr, "TebMapRoot:ParstList - Root rule is nil");
  std::map<std::string, bool> named;  // Z segments met: whether the map names them
  for (size_t i = 0; i < Names.size(); ++i) {
    const std::string& name = Names[i];
    if (i > 0 && name.size() == 3 && name[0] == 'Z') {
      auto [at, fresh] = named.emplace(name, false);
      // The search through the whole map is done once for each distinct Z name; later segments of
      // that name use the stored answer.
      if (fresh) at->second = FMapRoot->Names(name);
      if (!at->second) continue;  // left to the sender
    }
    // The index is the position in Names, with skipped Z segments counted, so HL7SegmentIndex
    // answers positions in the caller's own list.
    TebSegmentNode* accepted = FCursor->AcceptSegment(nullptr, name, static_cast<int32_t>(i));
    // A name that fits nowhere raises a plain std::runtime_error, while a broken rule raises
    // EHL7MessageRuleException; a handler for the latter alone does not catch this one.
    if (!accepted) throw std::runtime_error(FCursor->RefusalText(name, static_cast<int32_t>(i)));
    FCursor = accepted;
  }
  // A message cut short fits no map.
  const std::string missing = FCursor->MissingAtEnd();
  if (!missing.empty()) throw EHL7MessageRuleException("Missing required segment " + missing, missing);
}

TebSegmentNode* TebMapRoot::HL7SegmentNode(TebSegmentNode* Parent, const std::string& Name,
                                           const std::string& Occurrence) const {
  Assert(Parent != nullptr, "Passed nil Parent to TebMapRoot.HL7SegmentNode");
  Assert(!Name.empty(), "Passed null name to TebMapRoot.HL7SegmentNode");
  const int32_t occurrence = DecimalOrZero(Occurrence);
  Assert(occurrence >= 0, "Negative index passed to TebMapRoot.HL7SegmentNode");
  // A cheap way out: no name can occur more often than there are children.
  if (occurrence >= Parent->ChildCount()) return nullptr;
  return static_cast<TebSegmentNode*>(Parent->ChildOfName(Name, occurrence));
}

// Gives "OBR=2" as (OBR, 2) and "OBX" as (OBX, 0). The split is at the first "=", and the text
// behind it is turned into a number only in HL7SegmentNode.
std::vector<std::pair<std::string, std::string>> TebMapRoot::PathItems(const std::vector<std::string>& Path) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& raw : Path) {
    if (raw.empty()) continue;
    const size_t eq = raw.find('=');
    if (eq == std::string::npos)
      items.emplace_back(raw, "0");
    else
      items.emplace_back(raw.substr(0, eq), raw.substr(eq + 1));
  }
  // The occurrence of an item is that of the first item of its name.
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (items[j].first == items[i].first) {
        items[i].second = items[j].second;
        break;
      }
  return items;
}

// Goes one level down per item from the parse root and stops at the first item without a match.
// With no items it answers the root itself, whose index is -1.
TebSegmentNode* TebMapRoot::Follow(const std::vector<std::pair<std::string, std::string>>& Items, size_t Count) const {
  TebSegmentNode* node = FParseRoot.get();
  for (size_t i = 0; i < Count && node; ++i) node = HL7SegmentNode(node, Items[i].first, Items[i].second);
  return node;
}

int32_t TebMapRoot::HL7SegmentIndex(const std::vector<std::string>& Path) const {
  const auto items = PathItems(Path);
  TebSegmentNode* node = Follow(items, items.size());
  return node ? node->GetIndex() : -1;
}

int32_t TebMapRoot::HL7SegmentIndex(const std::string& Path) const { return HL7SegmentIndex(ReadCommaText(Path)); }

int32_t TebMapRoot::HL7SegmentCount(const std::vector<std::string>& Path) const {
  std::vector<std::string> path;
  for (const std::string& item : Path)
    if (!item.empty()) path.push_back(item);
  Assert(!path.empty(), "TebMapRoot.HL7SegmentCount passed nothing to count");
  // The last item is taken whole as a name, without splitting at "=", so it must be a bare name
  // such as OBX. If it is the only item, the elements directly under the parse root are counted.
  const std::string last = path.back();
  path.pop_back();
  const auto items = PathItems(path);
  TebSegmentNode* node = Follow(items, items.size());
  // A path that leads nowhere counts as 0, the same as an element without such children.
  return node ? node->CountOfName(last) : 0;
}

int32_t TebMapRoot::HL7SegmentCount(const std::string& Path) const { return HL7SegmentCount(ReadCommaText(Path)); }

}  // namespace qv
