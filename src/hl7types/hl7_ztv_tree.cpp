#include "hl7types/hl7_ztv_tree.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"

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
  std::string tree;
  std::vector<TCENode*> chain{&FRoot};
  for (int32_t s = 0, n = Message->GetSegmentCount(); s < n; ++s) {
    if (Message->GetSegmentName(s) != "ZTV") continue;
    ztv->SetSegmentIndex(s);
    const std::string id = ztv->GetTreeID();
    if (!rooted) {
      if (!RootCode.empty() && id != RootCode) continue;
      FRoot.SetCode(CopyOfCE(ztv->GetCode()));
      tree = id;
      rooted = true;
      continue;
    }
    // A node of another tree never joins this one.
    if (id != tree) continue;
    const std::string parent = ztv->GetParent_ID();
    while (chain.size() > 1 && chain.back()->Identifier() != parent) chain.pop_back();
    if (chain.back()->Identifier() != parent) continue;
    chain.push_back(chain.back()->AddChild(CopyOfCE(ztv->GetCode())));
  }
}

void TCETreeStore::Load(const std::string& Text, const std::string& RootCode) {
  Ref<THL7_Message> message = MakeRef<THL7_Message>();
  message->SetMessageString(Text);
  Load(message, RootCode);
}

}  // namespace qv
