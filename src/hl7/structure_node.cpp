/*
 * Matches a sequence of segment names against a tree of pattern nodes and turns the result into a
 * tree that can be searched by path. Match moves the position P forward and appends a record per
 * matched segment, while TryMatch puts both back on failure. Repeats are greedy: a later sibling's
 * failure does not make an earlier node try fewer. ParseSegmentList runs the match and builds the
 * tree, which HL7SegmentCount and HL7SegmentIndex then read, so it has to come first.
 */
#include "hl7/structure_node.h"

#include <charconv>
#include <climits>
#include <stdexcept>

#include "hl7/comma_text.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

namespace {

constexpr int32_t kUnbounded = INT32_MAX;

// The whole text must be a number: "", "12x", "+1" and values beyond 32 bits fail. Value may have
// been written even then ("12x" leaves 12), so use it only on true.
bool ParseDecimal(const std::string& Text, int32_t& Value) {
  const char* end = Text.data() + Text.size();
  auto [p, ec] = std::from_chars(Text.data(), end, Value);
  return ec == std::errc() && p == end && !Text.empty();
}

int32_t DecimalOrZero(const std::string& Text) {
  int32_t v = 0;
  return ParseDecimal(Text, v) ? v : 0;
}

std::string Blanks(int32_t Indent) { return std::string(static_cast<size_t>(Indent) * 4, ' '); }

// Group paths already end in a comma and segment paths do not: "HISTORY=0," stays, "OBR=0" becomes
// "OBR=0,". An empty path stays empty, so that no path starts with a comma.
std::string JoinPath(const std::string& Path) {
  if (Path.empty() || Path.back() == ',') return Path;
  return Path + ",";
}

// Splits "NAME=k" (an item without "=" is NAME=0).
std::pair<std::string, std::string> SplitItem(const std::string& Item) {
  const size_t eq = Item.find('=');
  if (eq == std::string::npos) return {Item, "0"};
  return {Item.substr(0, eq), Item.substr(eq + 1)};
}

}  // namespace

// ---- Records ------------------------------------------------------------------

void TParsedNodeList::Pop() {
  Assert(!FItems.empty(), "No items on stack");
  FItems.pop_back();
}

// A match only appends records, so cutting back to an earlier count removes exactly those added
// since.
void TParsedNodeList::TruncateTo(int32_t Count) {
  while (this->Count() > Count) Pop();
}

void TParsedNodeList::WriteTo(std::vector<std::string>& Lines) const {
  for (const TParsedNode& n : FItems) Lines.push_back(n.Path + "@" + std::to_string(n.Position));
}

TParseTreeNode* TParseTreeNode::FindChild(const std::string& Name, int32_t Occurrence) const {
  auto it = FIndex.find({Name, Occurrence});
  return it == FIndex.end() ? nullptr : it->second;
}

// A node already there keeps the position it was made with; Position counts only for a new one.
TParseTreeNode* TParseTreeNode::FindOrAdd(const std::string& Name, int32_t Occurrence, int32_t Position) {
  if (TParseTreeNode* found = FindChild(Name, Occurrence)) return found;
  FChildren.push_back(std::make_unique<TParseTreeNode>(Name, Occurrence, Position));
  TParseTreeNode* made = FChildren.back().get();
  FIndex.emplace(std::make_pair(Name, Occurrence), made);
  return made;
}

// ---- Nodes ---------------------------------------------------------------------

TStructureNode::~TStructureNode() = default;

bool TStructureNode::NameMatches(const std::string& SegmentName) const {
  return FName == "*" || SameText(FName, SegmentName);
}

// Lets a Match give up halfway without tidying: the position and the record count noted here are
// restored when it fails.
bool TStructureNode::TryMatch(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                              TParsedNodeList& Records) {
  const int32_t p = P;
  const int32_t count = Records.Count();
  if (Match(Names, P, R, Path, Records)) return true;
  P = p;
  Records.TruncateTo(count);
  return false;
}

TStructureNode* TStructureNode::AddNode(TStructureNode* Child) {
  FChildren.emplace_back(Child);
  return this;
}

void TStructureNode::PrintChildren(int32_t Indent, std::string& Out, bool AsLine) const {
  for (const auto& c : FChildren) c->Print(Indent, Out, AsLine);
}

bool TDefinedNode::Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                         TParsedNodeList& Records) {
  // Running out of names fails the match like a wrong name does.
  if (P < 0 || static_cast<size_t>(P) >= Names.size() || !NameMatches(Names[static_cast<size_t>(P)])) return false;
  const std::string own = JoinPath(Path) + GetName() + "=" + std::to_string(R);
  // Added before the children's records, because BuildTree sets a position only when it makes a
  // node. With a child's path first, this segment's node would be made with position -1 and keep
  // it.
  Records.Add({own, P, 1});
  ++P;
  // Children start again at occurrence 0, since their numbers count within this segment.
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (!Child(i)->TryMatch(Names, P, 0, own, Records)) return false;
  return true;
}

void TDefinedNode::Print(int32_t Indent, std::string& Out, bool AsLine) const {
  if (AsLine)
    Out += Blanks(Indent) + GetName() + "\n";
  else
    Out += GetName();
  PrintChildren(Indent + 1, Out, true);
}

// Takes its children together or not at all, and succeeds either way. R is passed on unchanged, so
// a segment inside a repeat keeps the number of that repeat.
bool TOptionalNode::Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                          TParsedNodeList& Records) {
  const int32_t p = P;
  const int32_t count = Records.Count();
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (!Child(i)->TryMatch(Names, P, R, Path, Records)) {
      // TryMatch has undone only the child that failed; this also gives back the children matched
      // before it.
      P = p;
      Records.TruncateTo(count);
      break;
    }
  return true;
}

void TOptionalNode::Print(int32_t Indent, std::string& Out, bool AsLine) const {
  if (AsLine) Out += Blanks(Indent);
  Out += "[";
  PrintChildren(Indent, Out, false);
  Out += "]";
  if (AsLine) Out += "\n";
}

// Hands its own pass number to the children in place of R, so the third OBX is recorded as OBX=2.
bool TRepeatingNode::Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                           TParsedNodeList& Records) {
  int32_t successes = 0;
  for (int32_t i = 0;; ++i) {
    const int32_t p = P;
    const int32_t count = Records.Count();
    bool all = true;
    for (int32_t c = 0; c < ChildCount() && all; ++c) all = Child(c)->TryMatch(Names, P, i, Path, Records);
    if (!all) {
      P = p;
      Records.TruncateTo(count);
      break;
    }
    ++successes;
    // A pass whose children are all optional succeeds without taking a name and would repeat
    // forever. For {[OBX]} on OBX, OBX, PID, passes 0 and 1 take one name each, pass 2 takes none
    // and the loop ends with P two names on.
    if (P == p) break;
  }
  return successes > 0;
}

void TRepeatingNode::Print(int32_t Indent, std::string& Out, bool AsLine) const {
  if (AsLine) Out += Blanks(Indent);
  Out += "{";
  PrintChildren(Indent, Out, false);
  Out += "}\n";
}

// The pass number goes into the path, not into R: with R = 0 the second pass of HISTORY records
// its OBR as "HISTORY=1,OBR=0". The group adds no record of its own, so its tree node has position
// -1.
bool TRepeatingGroup::Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                            TParsedNodeList& Records) {
  int32_t successes = 0;
  for (int32_t k = 0;; ++k) {
    const int32_t p = P;
    const int32_t count = Records.Count();
    const std::string path = JoinPath(Path) + GetName() + "=" + std::to_string(k) + ",";
    bool all = true;
    for (int32_t c = 0; c < ChildCount() && all; ++c) all = Child(c)->TryMatch(Names, P, R, path, Records);
    if (!all) {
      P = p;
      Records.TruncateTo(count);
      break;
    }
    ++successes;
    // Ends after a pass that took no name, and before k could overflow.
    if (P == p || k == kUnbounded - 1) break;
  }
  // The limits are checked after the repeats are taken, so more than FMax passes fail the group
  // instead of stopping it at FMax.
  return FMin <= successes && successes <= FMax;
}

void TRepeatingGroup::Print(int32_t Indent, std::string& Out, bool AsLine) const {
  // Inside a bracket the line is still open, so the group ends it first and starts on its own.
  if (!AsLine) Out += "\n";
  Out += Blanks(Indent) + "{          \"" + GetName() + "\" Cardinality" + std::to_string(FMin) + "-" +
         std::to_string(FMax) + "\n";
  PrintChildren(Indent + 1, Out, true);
  Out += Blanks(Indent) + "}\n";
}

TRootNode::~TRootNode() = default;

// Names left over after the last child do not fail the match; the caller sees from P how far it
// got.
bool TRootNode::Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                      TParsedNodeList& Records) {
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (!Child(i)->TryMatch(Names, P, R, Path, Records)) return false;
  return true;
}

void TRootNode::Print(int32_t Indent, std::string& Out, bool AsLine) const { PrintChildren(Indent + 1, Out, true); }

// The tree of an earlier call is replaced whether or not the match succeeds. After a failure P is
// back at its start, the tree is a bare root and Output gains no lines.
bool TRootNode::ParseSegmentList(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                                 std::vector<std::string>* Output) {
  TParsedNodeList records;
  const bool matched = TryMatch(Names, P, R, Path, records);
  BuildTree(records);
  if (Output) records.WriteTo(*Output);
  return matched;
}

void TRootNode::BuildTree(const TParsedNodeList& Records) {
  FTree = std::make_unique<TParseTreeNode>(GetName(), -1, -1);
  for (int32_t i = 0; i < Records.Count(); ++i) {
    const TParsedNode& record = Records.Item(i);
    const std::vector<std::string> items = ReadCommaText(record.Path);
    TParseTreeNode* node = FTree.get();
    for (size_t j = 0; j < items.size(); ++j) {
      const size_t eq = items[j].find('=');
      const std::string name = items[j].substr(0, eq);
      const int32_t occurrence = eq == std::string::npos ? 0 : DecimalOrZero(items[j].substr(eq + 1));
      // Only the last item of a path gets the record's position. "HISTORY=0,OBR=0" at 5 makes
      // HISTORY=0 with -1 and OBR=0 with 5.
      node = node->FindOrAdd(name, occurrence, j + 1 == items.size() ? record.Position : -1);
    }
  }
}

// The last item is the bare name to count, and those before it choose the parent:
// "HISTORY=0,OBR=0,OBX" counts the OBX of that OBR. Names are compared exactly, so an "=k" on the
// last item matches nothing.
int32_t TRootNode::HL7SegmentCount(const std::vector<std::string>& Path) const {
  std::vector<std::string> path;
  for (const std::string& item : Path)
    if (!item.empty()) path.push_back(item);
  Assert(!path.empty(), "TRootNode.HL7SegmentCount passed nothing to count");
  if (!FTree) return 0;
  const std::string last = path.back();
  const TParseTreeNode* node = FTree.get();
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const auto [name, occurrence] = SplitItem(path[i]);
    // An unreadable number counts as 0 here, whereas HL7SegmentIndex raises on it.
    node = node->FindChild(name, DecimalOrZero(occurrence));
    if (!node) return 0;
  }
  int32_t count = 0;
  for (int32_t i = 0; i < node->ChildCount(); ++i)
    if (node->Child(i)->GetName() == last) ++count;
  return count;
}

int32_t TRootNode::HL7SegmentCount(const std::string& Path) const { return HL7SegmentCount(ReadCommaText(Path)); }

// Gives the segment's place in the parsed names, or -1 when nothing was parsed, the path is not
// found, it is empty or it ends at a group.
int32_t TRootNode::HL7SegmentIndex(const std::vector<std::string>& Path) const {
  if (!FTree) return -1;
  const TParseTreeNode* node = FTree.get();
  for (const std::string& item : Path) {
    if (item.empty()) continue;
    const auto [name, text] = SplitItem(item);
    int32_t occurrence = 0;
    if (!ParseDecimal(text, occurrence)) throw std::invalid_argument("'" + text + "' is not a valid integer value");
    node = node->FindChild(name, occurrence);
    if (!node) return -1;
  }
  return node->GetPosition();
}

int32_t TRootNode::HL7SegmentIndex(const std::string& Path) const { return HL7SegmentIndex(ReadCommaText(Path)); }

// ---- Built-in structures -------------------------------------------------------------

TStructureNode* RepeatingOptional(const std::string& SegmentName) {
  return AsRepeatingOptional(new TDefinedNode(SegmentName));
}

TStructureNode* AsRepeatingOptional(TDefinedNode* Node) {
  // The option sits inside the repeat, so zero segments also succeed; a bare TRepeatingNode needs
  // at least one.
  return (new TRepeatingNode())->AddNode((new TOptionalNode())->AddNode(Node));
}

namespace {

TStructureNode* Optional(TStructureNode* Node) { return (new TOptionalNode())->AddNode(Node); }
TStructureNode* Segment(const char* Name) { return new TDefinedNode(Name); }

// PROBLEMS, GOALS and PATHWAYS: the lead segment with its variances, the
// roles with theirs, and observations.
TStructureNode* CarePlanGroup(const char* Group, const char* Lead) {
  auto* group = new TRepeatingGroup(Group, kUnbounded, 1);
  // AddNode returns the parent, so this adds the lead segment with VAR below it, giving paths such
  // as "PROBLEMS=0,PRB=0,VAR=0".
  group->AddNode(Segment(Lead)->AddNode(RepeatingOptional("VAR")));
  auto* role = new TDefinedNode("ROL");
  role->AddNode(RepeatingOptional("VAR"));
  group->AddNode(AsRepeatingOptional(role));
  group->AddNode(RepeatingOptional("OBX"));
  return Optional(group);
}

}  // namespace

// MSH, RF1, at least one PRD, and PID are required in this order. What follows is optional, so an
// unexpected segment after PID does not fail the match; P stops there.
std::unique_ptr<TRootNode> CreateREFI12Structure() {
  auto root = std::make_unique<TRootNode>("REF");
  root->AddNode(Segment("MSH"));
  root->AddNode(Segment("RF1"));
  root->AddNode((new TRepeatingNode())->AddNode(Segment("PRD")));
  root->AddNode(Segment("PID"));
  root->AddNode(Optional(Segment("PD1")));
  root->AddNode(RepeatingOptional("NK1"));
  root->AddNode(RepeatingOptional("DG1"));
  root->AddNode(RepeatingOptional("PR1"));
  root->AddNode((new TOptionalNode("ALLERGIES"))->AddNode((new TRepeatingNode("ALLERGY"))->AddNode(Segment("AL1"))));
  auto* history = new TRepeatingGroup("HISTORY", kUnbounded, 1);
  history->AddNode(Optional(Segment("ORC")));
  // OBX lies below OBR and at least one is needed, so an OBR without any ends the group before it.
  history->AddNode(Segment("OBR")->AddNode((new TRepeatingNode())->AddNode(Segment("OBX"))));
  root->AddNode(Optional(history));
  root->AddNode(Optional(Segment("PV1")));
  root->AddNode(Optional(Segment("PV2")));
  root->AddNode(Optional(Segment("NTE")));
  auto* drugs = new TRepeatingGroup("DRUGS", kUnbounded, 1);
  // ORC can open HISTORY too. Before an RXO, the HISTORY pass takes the ORC, fails on OBR and
  // gives it back, and it is matched here.
  drugs->AddNode(Segment("ORC"));
  drugs->AddNode(Segment("RXO"));
  drugs->AddNode(RepeatingOptional("RXR"));
  drugs->AddNode(RepeatingOptional("RXC"));
  // The inner group takes consecutive drugs first, so they are numbered DRUGS=0, DRUGS=1 under
  // MEDICATIONS=0.
  root->AddNode(Optional((new TRepeatingGroup("MEDICATIONS", kUnbounded, 1))->AddNode(drugs)));
  root->AddNode(CarePlanGroup("PROBLEMS", "PRB"));
  root->AddNode(CarePlanGroup("GOALS", "GOL"));
  root->AddNode(CarePlanGroup("PATHWAYS", "PTH"));
  return root;
}

std::unique_ptr<TRootNode> CreateImageListStructure() {
  auto root = std::make_unique<TRootNode>("IMAGELIST");
  // Not wrapped as optional, so a list without an image fails. A title belongs to the image after
  // it, a comment to the one before.
  auto* images = new TRepeatingGroup("IMAGES", kUnbounded, 1);
  images->AddNode(Optional(Segment("Qv_IMAGE_TITLE^L")));
  images->AddNode(Segment("Qv_IMAGE^L"));
  images->AddNode(Optional(Segment("Qv_IMAGE_COMMENT^L")));
  root->AddNode(images);
  return root;
}

}  // namespace qv
