// Message maps in bracket notation: which segments a message of one type may
// hold, in which order. A map is written as indented lines ("[PID]"
// optional, "{[NTE]}" optional and repeating, a line "{" opening a repeating
// group REPEATn whose members are the deeper lines after it); validating a
// message's segment names against it builds a tree of the matched segments
// and group instances, which paths of name=occurrence items then query:
//
//   TebMapRoot maps;
//   maps.AddMap("ORUR01", lines, true);
//   maps.SelectMap("ORUR01");
//   maps.ParseList({"MSH", "PID", "OBR", "OBX"});      // raises when they do not fit
//   maps.HL7SegmentIndex("REPEAT1=0,REPEAT2=0,OBR=0,OBX=0");   // 3
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// An unknown map name at selection.
class EHL7MessageNameException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A message that does not fit its map; Segment is the segment concerned.
class EHL7MessageRuleException : public std::runtime_error {
 public:
  EHL7MessageRuleException(const std::string& Message, std::string Segment)
      : std::runtime_error(Message), FSegment(std::move(Segment)) {}
  const std::string& GetSegment() const { return FSegment; }

 private:
  std::string FSegment;
};

// A node of an n-ary tree whose children are found by name (the name they
// had when added). A node owns its children.
class TebParseNode {
 public:
  TebParseNode(TebParseNode* Parent, std::string Name);
  virtual ~TebParseNode();
  TebParseNode(const TebParseNode&) = delete;
  TebParseNode& operator=(const TebParseNode&) = delete;

  virtual void SetName(const std::string& Name) { FName = Name; }
  virtual std::string GetDisplayName() const { return FName; }
  const std::string& GetName() const { return FName; }
  int32_t GetIndex() const { return FIndex; }
  void SetIndex(int32_t Index) { FIndex = Index; }
  TebParseNode* GetParent() const { return FParent; }

  // Frees the children; Index -1, name empty.
  void Clear();
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
  // The last child listed under exactly that name, searching from the end.
  int32_t IndexOfChild(const std::string& Name) const;
  bool IsLeaf() const { return FChildren.empty(); }
  bool HasChildren() const { return !FChildren.empty(); }
  int32_t Parentindex() const;
  // Takes ownership; answers the child's position.
  int32_t AddChild(TebParseNode* Node);
  // Beyond the last child: std::out_of_range "TebParseNode: Accessing no existant child".
  TebParseNode* GetChild(int32_t Index) const;
  TebParseNode* FindChild(const std::string& Name) const;
  // The Occurrence-th (0-based) child listed under exactly that name, or none.
  TebParseNode* ChildOfName(const std::string& Name, int32_t Occurrence) const;
  int32_t CountOfName(const std::string& Name) const;

 private:
  // Positions of the children listed under a name, in order.
  const std::vector<int32_t>* PositionsOf(const std::string& Name) const;

  TebParseNode* FParent;
  std::string FName;
  int32_t FIndex = -1;
  std::vector<std::pair<std::string, std::unique_ptr<TebParseNode>>> FChildren;
  // Paths address the n-th child of a name: one OBR holds thousands of OBX,
  // so that look-up must not walk the siblings. A parent has few names.
  std::vector<std::pair<std::string, std::vector<int32_t>>> FByName;
};

// One rule of a map: a segment, a group "REPEATn", or the map's root (no name).
class TebMapNode : public TebParseNode {
 public:
  TebMapNode(TebMapNode* Parent, bool Repeating, bool Optional, std::string Name);
  bool GetRepeating() const { return FRepeating; }
  bool GetOptional() const { return FOptional; }
  // "{----}" for a group; else the name in "[ ]" when optional, then in
  // "{ }" when repeating; "ROOT" for the root.
  std::string GetDisplayName() const override;
  bool IsRepeatGroup() const;
  TebMapNode* MapChild(int32_t Index) const { return static_cast<TebMapNode*>(GetChild(Index)); }
  // 0: a child rule of that name takes it; 1: not here; 2: the group named
  // in Expected starts with it. Scans from after the child named Previous
  // (from that child itself when it repeats); a required segment rule
  // passed over raises EHL7MessageRuleException "Missing required Segment: ".
  int AcceptSegmentasChild(const std::string& Name, const std::string& Previous, std::string& Expected) const;
  // Groups count as required here.
  TebMapNode* FirstRequiredChild() const;
  TebMapNode* RequiredChildAfter(const std::string& Last) const;
  // A leading child (every child before it optional) carries the name.
  bool StartsWith(const std::string& Name) const;
  // The first segment a group (or a segment rule) cannot do without; empty
  // when everything in it is optional.
  std::string FirstRequiredSegment() const;
  // This rule or one below it is named so.
  bool Names(const std::string& Name) const;

 private:
  bool FRepeating;
  bool FOptional;
};

// One element of a parsed message: a segment (Index its position) or a
// group instance (Index -1), with the rule it matched.
class TebSegmentNode : public TebParseNode {
 public:
  TebSegmentNode(TebSegmentNode* Parent, std::string Name, TebMapNode* MapNode);
  // Name "@" Index.
  std::string GetDisplayName() const override;
  TebMapNode* GetMapNode() const { return FMapNode; }
  void SetMapNode(TebMapNode* Node) { FMapNode = Node; }
  TebSegmentNode* ParentSegment() const { return static_cast<TebSegmentNode*>(GetParent()); }
  TebSegmentNode* SegmentChild(int32_t Index) const { return static_cast<TebSegmentNode*>(GetChild(Index)); }
  // A child element under the own rule's child rule of that name.
  TebSegmentNode* AddSegment(const std::string& Name, int32_t Index);
  // Places segment i at or above this element; none when it fits nowhere.
  // Leaving an element whose required child is missing raises
  // EHL7MessageRuleException with RefusalText.
  TebSegmentNode* AcceptSegment(TebSegmentNode* From, const std::string& Name, int32_t Index);
  // "Invalid Segment: NK1 at index 2; expected PD1, NTE, PV1, ORC or OBR":
  // the segment names the map would have taken after this element.
  std::string RefusalText(const std::string& Name, int32_t Index) const;
  // The first required segment the map still expects when the message
  // ends at this element (the rules after the last one met, at this level
  // and each above it); empty when nothing is missing.
  std::string MissingAtEnd() const;

 private:
  // The rule child still required when this element is left, or none.
  const TebMapNode* MissingRequiredChild() const;

  TebMapNode* FMapNode;
};

class TebMapRoot;

// The lines of one map text and the state of building it.
class TebMapList {
 public:
  static constexpr size_t kMaxDepth = 256;
  explicit TebMapList(std::vector<std::string> Lines) : FLines(std::move(Lines)) {}
  void Build(TebMapRoot& Root);
  int32_t GroupCounter() const { return FGroupCounter; }

 private:
  std::vector<std::string> FLines;
  int32_t FGroupCounter = 0;
  std::vector<std::pair<std::string, int32_t>> FStack;
};

class TebMapRoot {
 public:
  TebMapRoot();
  ~TebMapRoot();
  TebMapRoot(const TebMapRoot&) = delete;
  TebMapRoot& operator=(const TebMapRoot&) = delete;

  // Builds a map from the lines; with Keep it is listed under Name.
  void AddMap(const std::string& Name, const std::vector<std::string>& Lines, bool Keep);
  bool HasMap(const std::string& Name) const;
  // Unknown: EHL7MessageNameException "Unknown Message: " + name.
  void SelectMap(const std::string& Name);
  // Appends a rule under the rule at the comma-text path from the map root.
  void AddMapNode(const std::string& ParentPath, const std::string& Name, bool Repeating, bool Optional);
  // Validates the names and builds the parse tree. A local (Z) segment
  // the map does not name passes wherever it stands after the first
  // segment, and is left out of the tree. At the end every required
  // segment must have been met: else EHL7MessageRuleException "Missing
  // required segment " + the first one missing.
  void ParseList(const std::vector<std::string>& Names);
  void ClearParse();
  void ResetMap();

  // The Occurrence-th child of Parent named exactly Name, or none.
  TebSegmentNode* HL7SegmentNode(TebSegmentNode* Parent, const std::string& Name, const std::string& Occurrence) const;
  // Message position at the path (-1 when none or a group instance).
  int32_t HL7SegmentIndex(const std::vector<std::string>& Path) const;
  int32_t HL7SegmentIndex(const std::string& Path) const;
  // Elements named as the last item under the element the other items reach.
  int32_t HL7SegmentCount(const std::vector<std::string>& Path) const;
  int32_t HL7SegmentCount(const std::string& Path) const;

  TebSegmentNode* GetParseRoot() const { return FParseRoot.get(); }
  TebMapNode* GetMapRoot() const { return FMapRoot; }
  const std::string& GetMapName() const { return FMapName; }
  bool GetMapListed() const { return FMapListed; }

 private:
  // Path items with "=0" added where missing; empty items dropped.
  static std::vector<std::pair<std::string, std::string>> PathItems(const std::vector<std::string>& Path);
  TebSegmentNode* Follow(const std::vector<std::pair<std::string, std::string>>& Items, size_t Count) const;

  std::unique_ptr<TebSegmentNode> FParseRoot;
  TebMapNode* FMapRoot = nullptr;
  std::unique_ptr<TebMapNode> FOwnedRoot;  // MapRoot while it is not listed
  TebSegmentNode* FCursor = nullptr;
  std::vector<std::pair<std::string, std::unique_ptr<TebMapNode>>> FMaps;
  bool FMapListed = false;
  std::string FMapName;
};

}  // namespace qv
