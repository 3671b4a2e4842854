// Message structure trees: a structure built in code (segments, optional
// parts, repeated parts, named repeating groups) against which a message's
// segment names are matched greedily with backtracking. Every matched
// segment is recorded with its path (HISTORY=0,OBR=0,OBX=2) and position,
// and the records fold into a tree queried by path. A match never raises:
// it matches or not, and names after the last matched element are left
// aside.
//
//   std::unique_ptr<TRootNode> ref = CreateREFI12Structure();
//   int p = 0;
//   ref->ParseSegmentList(names, p, 0, "", nullptr);
//   ref->HL7SegmentIndex("HISTORY=0,OBR=0,OBX=1");
//
// Each node tries its children once per repetition and restores what a
// failed attempt consumed, so a match costs at most the number of names
// times the depth of the structure, never an exponential search.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct TParsedNode {
  std::string Path;
  int32_t Position = 0;
  uint8_t Kind = 1;  // a matched segment, the only kind made
};

// The records of a match, used as a stack.
class TParsedNodeList {
 public:
  void Add(TParsedNode Node) { FItems.push_back(std::move(Node)); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TParsedNode& Item(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
  // Internal error "No items on stack" when empty.
  void Pop();
  void TruncateTo(int32_t Count);
  // One line per record: Path "@" Position.
  void WriteTo(std::vector<std::string>& Lines) const;

 private:
  std::vector<TParsedNode> FItems;
};

class TParseTreeNode {
 public:
  TParseTreeNode(std::string Name, int32_t Occurrence, int32_t Position)
      : FName(std::move(Name)), FOccurrence(Occurrence), FPosition(Position) {}
  const std::string& GetName() const { return FName; }
  int32_t GetOccurrence() const { return FOccurrence; }
  int32_t GetPosition() const { return FPosition; }
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
  TParseTreeNode* Child(int32_t Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
  TParseTreeNode* FindChild(const std::string& Name, int32_t Occurrence) const;
  // The child found, unchanged; else a new child with that position.
  TParseTreeNode* FindOrAdd(const std::string& Name, int32_t Occurrence, int32_t Position);

 private:
  std::string FName;
  int32_t FOccurrence;
  int32_t FPosition;
  std::vector<std::unique_ptr<TParseTreeNode>> FChildren;
  std::map<std::pair<std::string, int32_t>, TParseTreeNode*> FIndex;  // names are unique per occurrence
};

using TSegmentNames = std::vector<std::string>;

class TStructureNode {
 public:
  explicit TStructureNode(std::string Name) : FName(std::move(Name)) {}
  virtual ~TStructureNode();
  TStructureNode(const TStructureNode&) = delete;
  TStructureNode& operator=(const TStructureNode&) = delete;

  // Matches from position P with occurrence R under Path, advancing P and
  // appending records.
  virtual bool Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                     TParsedNodeList& Records) = 0;
  // The name ignoring case, or any name for "*".
  virtual bool NameMatches(const std::string& SegmentName) const;
  // Match, putting P and the records back on failure.
  virtual bool TryMatch(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                        TParsedNodeList& Records);
  // The structure as indented text (four blanks a level).
  virtual void Print(int32_t Indent, std::string& Out, bool AsLine) const = 0;

  // Appends Child and answers this node, so calls chain.
  TStructureNode* AddNode(TStructureNode* Child);
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
  TStructureNode* Child(int32_t Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
  const std::string& GetName() const { return FName; }

 protected:
  void PrintChildren(int32_t Indent, std::string& Out, bool AsLine) const;

 private:
  std::string FName;
  std::vector<std::unique_ptr<TStructureNode>> FChildren;
};

// One segment named Name ("*": any), followed by its children.
class TDefinedNode : public TStructureNode {
 public:
  using TStructureNode::TStructureNode;
  bool Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
             TParsedNodeList& Records) override;
  void Print(int32_t Indent, std::string& Out, bool AsLine) const override;
};

// Its children as a whole, or nothing.
class TOptionalNode : public TStructureNode {
 public:
  explicit TOptionalNode(std::string Name = {}) : TStructureNode(std::move(Name)) {}
  bool Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
             TParsedNodeList& Records) override;
  void Print(int32_t Indent, std::string& Out, bool AsLine) const override;
};

// Its children as a whole, one or more times; repetition i is occurrence i.
class TRepeatingNode : public TStructureNode {
 public:
  explicit TRepeatingNode(std::string Name = {}) : TStructureNode(std::move(Name)) {}
  bool Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
             TParsedNodeList& Records) override;
  void Print(int32_t Indent, std::string& Out, bool AsLine) const override;
};

// Its children repeated Min to Max times, repetition k a path level Name=k.
class TRepeatingGroup : public TStructureNode {
 public:
  TRepeatingGroup(std::string Name, int32_t Max, int32_t Min) : TStructureNode(std::move(Name)), FMax(Max), FMin(Min) {}
  bool Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
             TParsedNodeList& Records) override;
  void Print(int32_t Indent, std::string& Out, bool AsLine) const override;

 private:
  int32_t FMax;
  int32_t FMin;
};

class TRootNode : public TStructureNode {
 public:
  using TStructureNode::TStructureNode;
  ~TRootNode() override;
  bool Match(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
             TParsedNodeList& Records) override;
  void Print(int32_t Indent, std::string& Out, bool AsLine) const override;

  // Matches from P, rebuilds the tree and, given Output, writes the records.
  bool ParseSegmentList(const TSegmentNames& Names, int32_t& P, int32_t R, const std::string& Path,
                        std::vector<std::string>* Output);
  int32_t HL7SegmentCount(const std::vector<std::string>& Path) const;
  int32_t HL7SegmentCount(const std::string& Path) const;
  // A non-numeric occurrence raises std::invalid_argument.
  int32_t HL7SegmentIndex(const std::vector<std::string>& Path) const;
  int32_t HL7SegmentIndex(const std::string& Path) const;
  const TParseTreeNode* GetTree() const { return FTree.get(); }

 private:
  void BuildTree(const TParsedNodeList& Records);

  std::unique_ptr<TParseTreeNode> FTree;
};

// Zero or more of the segment.
TStructureNode* RepeatingOptional(const std::string& SegmentName);
// The same wrapping around an existing defined node.
TStructureNode* AsRepeatingOptional(TDefinedNode* Node);
std::unique_ptr<TRootNode> CreateREFI12Structure();
std::unique_ptr<TRootNode> CreateImageListStructure();

}  // namespace qv
