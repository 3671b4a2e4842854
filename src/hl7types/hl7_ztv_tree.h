// A tree of coded values read out of a message of ZTV segments.
//
// The segments come depth first, every node after its parent; a node names
// its parent by the identifier of the parent's code. The tree keeps copies
// of the codes, so it outlives the message.
//
//   TCETreeStore tree;
//   tree.Load(message, "272147009");
//   tree.Root()->Child(0)->Code()->GetText();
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

 private:
  Ref<IHL7CE> FCode;
  std::vector<std::unique_ptr<TCENode>> FChildren;
};

class TCETreeStore {
 public:
  // Reads the tree whose TreeID is RootCode (exact text; empty: the tree
  // of the first ZTV) from Message, replacing what the store held. ZTV
  // segments before the root that belong to another tree are skipped; so
  // are the later ones of another tree. A segment whose parent is not on
  // the chain from the root to the node added last is dropped, and the
  // chain falls back to the root. A root code no segment has leaves the
  // root without a code.
  void Load(const Ref<IHL7Message>& Message, const std::string& RootCode);
  // The same from a message text.
  void Load(const std::string& Text, const std::string& RootCode);
  TCENode* Root() { return &FRoot; }
  // The children of the root.
  int Count() const { return FRoot.ChildCount(); }

 private:
  TCENode FRoot;
};

}  // namespace qv
