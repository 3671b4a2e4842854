// A tree of coded values read out of a message of ZTV segments (a code
// set: ZTV-1 the row's own concept, ZTV-2 its parent's, ZTV-4 the code).
//
// The segments come depth first, every node after its parent; a node names
// its parent by the identifier of the parent's code. The tree keeps copies
// of the codes, so it outlives the message.
//
//   TCETreeStore tree;
//   tree.Load(message, "272147009");
//   tree.Root()->Child(0)->Code()->GetText();
//   std::vector<TCEMatch> found; int longest;
//   tree.Search(found, "slow", longest);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_message.h"

namespace qv {

class TCENode {
 public:
  explicit TCENode(Ref<IHL7CE> Code = {});
  // Deep trees are taken apart without recursion.
  ~TCENode();
  TCENode(const TCENode&) = delete;
  TCENode& operator=(const TCENode&) = delete;

  // None for a root that found no segment.
  const Ref<IHL7CE>& Code() const { return FCode; }
  void SetCode(Ref<IHL7CE> Code) { FCode = std::move(Code); }
  // The code's identifier; empty without a code.
  std::string Identifier() const;
  TCENode* AddChild(Ref<IHL7CE> Code);
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TCENode* Child(int Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
  // Drops the code and every child.
  void Clear();
  // The depth a list gave the node (the root 0).
  int Level = 0;

 private:
  Ref<IHL7CE> FCode;
  std::vector<std::unique_ptr<TCENode>> FChildren;
};

// A node found by its display text.
struct TCEMatch {
  std::string Text;
  TCENode* Node = nullptr;
};

class TCETreeStore {
 public:
  // Reads the tree rooted at the first ZTV whose TreeID is RootCode (exact
  // text; empty: the first ZTV) from Message, replacing what the store
  // held; the ZTV segments before it are skipped. Every later segment
  // attaches to the node of its Parent_ID on the chain from the root to the
  // node added last, whatever its TreeID; a segment whose parent is not on
  // that chain is dropped (with the subtree that follows it), and the chain
  // falls back to the root. A root code no segment has leaves the root
  // without a code.
  void Load(const Ref<IHL7Message>& Message, const std::string& RootCode);
  // The same from a message text; an empty text leaves the tree empty.
  void Load(const std::string& Text, const std::string& RootCode);
  TCENode* Root() { return &FRoot; }
  // The children of the root.
  int Count() const { return FRoot.ChildCount(); }
  // The descendants of the root whose display text holds Text (without
  // regard to case), each text once (the first node depth first): those
  // that begin with it first, in reverse alphabetical order, then the
  // others in alphabetical order. Longest is the length of the longest
  // match. An empty text matches nothing.
  int Search(std::vector<TCEMatch>& Results, const std::string& Text, int& Longest);
  // Every node from the root down, depth first, each with its Level set.
  void ListAll(std::vector<TCENode*>& Nodes);

 private:
  void BuildIndex();
  TCENode FRoot;
  std::vector<TCEMatch> FIndex;
};

}  // namespace qv
