/*
 * Builds a tree of coded values from the ZTV rows of a message and searches it by display text.
 * Load walks the rows once and keeps the chain of nodes from the root to the last one added, which
 * is enough to place rows that come depth first. ListAll flattens the tree, BuildIndex turns that
 * list into sorted, distinct texts, and Search rebuilds the index on each call before it filters.
 * Node pointers handed out stay good until the next Load, which destroys every node but the root.
 */
#include "hl7types/hl7_ztv_tree.h"

#include <algorithm>
#include <unordered_set>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/text_case.h"

namespace qv {

namespace {

Ref<IHL7CE> CopyOfCE(const Ref<IHL7CE>& Code) {
  Ref<IHL7CE> copy = MakeRef<TDefaultCE>();
  CopyCE(Code, copy);
  return copy;
}

}  // namespace

TCENode::TCENode(Ref<IHL7CE> Code) : FCode(std::move(Code)) {}

TCENode::~TCENode() { Clear(); }

std::string TCENode::Identifier() const { return FCode ? FCode->GetIdentifier() : std::string(); }

TCENode* TCENode::AddChild(Ref<IHL7CE> Code) {
  FChildren.push_back(std::make_unique<TCENode>(std::move(Code)));
  return FChildren.back().get();
}

void TCENode::Clear() {
  FCode.reset();
  // Moves the grandchildren up before a child dies, so no destructor
  // recurses more than one level.
  std::vector<std::unique_ptr<TCENode>> pending = std::move(FChildren);
  FChildren.clear();
  while (!pending.empty()) {
    // The node dies at the end of this pass with its child list already emptied, so its own Clear
    // finds nothing to descend into.
    std::unique_ptr<TCENode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->FChildren) pending.push_back(std::move(child));
    node->FChildren.clear();
  }
}

void TCETreeStore::Load(const Ref<IHL7Message>& Message, const std::string& RootCode) {
  FRoot.Clear();
  Ref<THL7ZTV> ztv = NewSegment<THL7ZTV>(Message);
  bool rooted = false;
  std::vector<TCENode*> chain{&FRoot};
  for (int32_t s = 0, n = Message->GetSegmentCount(); s < n; ++s) {
    if (Message->GetSegmentName(s) != "ZTV") continue;
    // One segment object serves all rows and must be aimed at row s before its fields are read.
    ztv->SetSegmentIndex(s);
    const std::string id = ztv->GetTreeID();
    if (!rooted) {
      if (!RootCode.empty() && id != RootCode) continue;
      FRoot.SetCode(CopyOfCE(ztv->GetCode()));
      rooted = true;
      continue;
    }
    // With the chain root, A, B, a row whose parent is A pops B and hangs below A. The root itself
    // is not popped, so back() has a node to give even when no parent matches.
    const std::string parent = ztv->GetParent_ID();
    while (chain.size() > 1 && chain.back()->Identifier() != parent) chain.pop_back();
    if (chain.back()->Identifier() != parent) continue;
    chain.push_back(chain.back()->AddChild(CopyOfCE(ztv->GetCode())));
  }
}

void TCETreeStore::ListAll(std::vector<TCENode*>& Nodes) {
  Nodes.clear();
  // Depth first without recursion: a hostile set may nest as deep as it
  // has rows.
  std::vector<std::pair<TCENode*, int>> pending{{&FRoot, 0}};
  while (!pending.empty()) {
    auto [node, level] = pending.back();
    pending.pop_back();
    node->Level = level;
    Nodes.push_back(node);
    // Children are pushed last to first, so that child 0 is popped next and the list keeps the
    // order of the rows.
    for (int i = node->ChildCount() - 1; i >= 0; --i) pending.emplace_back(node->Child(i), level + 1);
  }
}

void TCETreeStore::BuildIndex() {
  FIndex.clear();
  std::vector<TCENode*> nodes;
  ListAll(nodes);
  std::unordered_set<std::string> seen;
  // Starts at 1 because ListAll puts the root first, and the root is no search result.
  for (size_t i = 1; i < nodes.size(); ++i) {
    std::string text = CEToDisplayText(nodes[i]->Code(), false, false);
    // Texts that differ only in ASCII case count as one, and the first node in tree order keeps
    // the entry.
    if (!seen.insert(AsciiLower(text)).second) continue;
    FIndex.push_back({std::move(text), nodes[i]});
  }
  std::stable_sort(FIndex.begin(), FIndex.end(),
                   [](const TCEMatch& a, const TCEMatch& b) { return CompareText(a.Text, b.Text) < 0; });
}

int TCETreeStore::Search(std::vector<TCEMatch>& Results, const std::string& Text, int& Longest) {
  Results.clear();
  Longest = 0;
  BuildIndex();
  const std::string key = AsciiLower(Text);
  if (key.empty()) return 0;
  std::vector<TCEMatch> prefixed;
  for (const TCEMatch& entry : FIndex) {
    const std::string lower = AsciiLower(entry.Text);
    const size_t at = lower.find(key);
    if (at == std::string::npos) continue;
    (at == 0 ? prefixed : Results).push_back(entry);
    Longest = std::max(Longest, static_cast<int>(entry.Text.size()));
  }
  // For "slow", the texts "Slow", "Slow pulse" and "Very slow" come out as "Slow pulse", "Slow",
  // "Very slow", and Longest is 10.
  Results.insert(Results.begin(), prefixed.rbegin(), prefixed.rend());
  return static_cast<int>(Results.size());
}

void TCETreeStore::Load(const std::string& Text, const std::string& RootCode) {
  // No text (a code set that is not there) is an empty tree.
  if (Text.empty()) {
    FRoot.Clear();
    return;
  }
  Ref<THL7_Message> message = MakeRef<THL7_Message>();
  message->SetMessageString(Text);
  Load(message, RootCode);
}

}  // namespace qv
