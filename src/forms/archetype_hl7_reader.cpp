/*
 * Turns the segments of an HL7 v2 result, or a GELLO observation and its components, into a tree
 * of nodes that can be walked or searched. The message entry points all end in one read loop,
 * which puts segments below an MSH root in message order and places an OBX below the latest OBR,
 * by its sub-ID if it has one. When the reader parsed the text itself, most nodes start with just
 * a segment index and a share of the parsed message, and make the segment when first asked; from a
 * caller's translator they take it at once. A new read frees the earlier tree, so node pointers
 * handed out before it are dead. The lookup by archetype ID uses a list filled during the read and
 * finds nothing before one.
 */
#include "forms/archetype_hl7_reader.h"

#include <algorithm>
#include <charconv>

#include "forms/hl7_msg_intf_to_translator.h"
// ocl_number.h needs the string value complete.
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_number.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_routines.h"
#include "hl7/message_map.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/string_utils.h"

namespace qv {

namespace {

[[noreturn]] void RaiseListIndex(int64_t Index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

// The levels of a dotted sub-ID, each trimmed.
std::vector<std::string> SplitLevels(const std::string& SubID) {
  // The answer has at least one level: an empty text gives one empty level, which LevelValue then
  // refuses. Callers rely on this when they take the last level without a check.
  std::vector<std::string> levels;
  size_t start = 0;
  for (;;) {
    // Tested before a level is added, so 64 levels pass and the 65th raises without splitting the
    // rest of a long text.
    if (levels.size() == static_cast<size_t>(kMaxSubIDDepth))
      throw ESubIDOutOfRange("Sub-ID is deeper than " + std::to_string(kMaxSubIDDepth) + " levels");
    const size_t dot = SubID.find('.', start);
    levels.push_back(Trim(std::string_view(SubID).substr(start, dot == std::string::npos ? std::string::npos
                                                                                        : dot - start)));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return levels;
}

// A level as a position: a whole number from 1 to kMaxSubIDLevel.
int32_t LevelValue(const std::string& Level) {
  std::string_view digits = Level;
  // std::from_chars takes a minus but no plus, so a leading plus is dropped first: "+3" reads as
  // 3.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Comparing the end pointer refuses trailing text such as "2x". A number too long for 64 bits
  // passes this test, because its digits are still consumed, and is refused as out of range just
  // below.
  if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
    throw EConvertError("'" + Level + "' is not a valid integer value");
  if (ec == std::errc::result_out_of_range || value > kMaxSubIDLevel)
    throw ESubIDOutOfRange("Sub-ID level " + Level + " is above " + std::to_string(kMaxSubIDLevel));
  // Reported as the 0-based index the level would have become: level 0 raises "List index out of
  // bounds (-1)".
  if (value <= 0) RaiseListIndex(value - 1);
  return static_cast<int32_t>(value);
}

// A node comes before its children. The display text needs the segment, so writing the tree makes
// the segment of every node that had not made its own yet.
void WriteNodeTree(const TArchetypeNode& Node, int Depth, std::string& Out) {
  Out.append(static_cast<size_t>(Depth) * 2, ' ');
  Out += Node.GetDisplayText();
  Out += "\r\n";
  for (int32_t i = 0; i < Node.GetChildCount(); ++i) WriteNodeTree(*Node.GetChild(i), Depth + 1, Out);
}

std::string StructureText(const TArchetypeNode* Root) {
  std::string text;
  if (!Root) return text;
  text.reserve(4096);
  WriteNodeTree(*Root, 0, text);
  return text;
}

std::unique_ptr<TArchetypeNode> NewNode(Ref<IInterface> Segment, std::string Name, std::string Key) {
  return std::make_unique<TArchetypeNode>(std::move(Segment), std::move(Name), std::move(Key));
}

// The key is the 1-based position the new node will take, so it has to be added to the same parent
// before any other child: below a parent with two children it is "3".
std::unique_ptr<TArchetypeNode> Placeholder(const TArchetypeNode& Parent) {
  return NewNode(nullptr, {}, std::to_string(Parent.GetChildCount() + 1));
}

}  // namespace

// ---- TArchetypeNode

TArchetypeNode::TArchetypeNode(Ref<IInterface> Segment, std::string SegmentName, std::string Key)
    : segment_(std::move(Segment)), segmentName_(std::move(SegmentName)), key_(std::move(Key)) {}

TArchetypeNode::TArchetypeNode(std::shared_ptr<TArchetypeSegmentSource> Source, int32_t Index, std::string SegmentName,
                               std::string Key)
    : source_(std::move(Source)), index_(Index), segmentName_(std::move(SegmentName)), key_(std::move(Key)) {}

// Const for callers, though the first call fills the mutable fields. The source is let go only
// after the segment has arrived, so if making it raises, the node keeps its source and a later
// call tries again.
const Ref<IInterface>& TArchetypeNode::GetSegment() const {
  if (source_) {
    segment_ = source_->Segment(index_);
    source_.reset();
  }
  return segment_;
}

TArchetypeNode::~TArchetypeNode() = default;

// The vector holds pointers, so a node stays at its address when its parent gains more children.
// The OBR list, the archetype index and the current RXO keep plain node pointers and depend on
// that.
TArchetypeNode* TArchetypeNode::AddChild(std::unique_ptr<TArchetypeNode> Child) {
  children_.push_back(std::move(Child));
  return children_.back().get();
}

TArchetypeNode* TArchetypeNode::GetChild(int32_t Index) const {
  if (Index < 0 || Index >= GetChildCount()) RaiseListIndex(Index);
  return children_[static_cast<size_t>(Index)].get();
}

Ref<IOBR> TArchetypeNode::GetOBR() const { return As<IOBR>(GetSegment()); }
Ref<IOBX> TArchetypeNode::GetOBX() const { return As<IOBX>(GetSegment()); }
Ref<IORC> TArchetypeNode::GetORC() const { return As<IORC>(GetSegment()); }
Ref<IPID> TArchetypeNode::GetPID() const { return As<IPID>(GetSegment()); }
Ref<IPRD> TArchetypeNode::GetPRD() const { return As<IPRD>(GetSegment()); }
Ref<IPV1> TArchetypeNode::GetPV1() const { return As<IPV1>(GetSegment()); }

// The name is tested first, so other kinds of node neither make their segment nor meet a failing
// typecast.
bool TArchetypeNode::IsArchetyped() const { return segmentName_ == "OBX" && IsArchetypeOBX(GetOBX()); }

std::string TArchetypeNode::GetArchetypeID() const {
  // Goes down through first children until a node with a segment answers; a placeholder without
  // children on the way is an assertion failure.
  if (IsPlaceholder()) {
    Assert(!children_.empty());
    return children_.front()->GetArchetypeID();
  }
  if (segmentName_ == "OBX") return OBXValueLabel(GetOBX());
  return {};
}

// The source has to go too, or the next GetSegment would overwrite the new segment with the old
// source's. Children and key stay as they are.
void TArchetypeNode::SetSegment(Ref<IInterface> Segment, std::string SegmentName) {
  segment_ = std::move(Segment);
  source_.reset();
  segmentName_ = std::move(SegmentName);
}

void TArchetypeNode::SetSegment(std::shared_ptr<TArchetypeSegmentSource> Source, int32_t Index,
                                std::string SegmentName) {
  segment_ = nullptr;
  source_ = std::move(Source);
  index_ = Index;
  segmentName_ = std::move(SegmentName);
}

std::string TArchetypeNode::GetDisplayText() const {
  if (IsPlaceholder()) return "Structural-" + key_;
  return THL7ComboBase::SegmentToText(segmentName_, GetSegment());
}

// ---- TArchetypedMessageReader

Ref<IArchetypedMessageReader> CreateArchetypedMessageReader() {
  return Ref<IArchetypedMessageReader>(MakeRef<TArchetypedMessageReader>().get());
}

TArchetypedMessageReader::TArchetypedMessageReader() = default;
TArchetypedMessageReader::~TArchetypedMessageReader() = default;

// The index counts what hangs directly below the MSH, such as PID, PV1, ORC and OBR nodes, in
// message order. Before a successful read there is no root and this asserts, while the node count
// is simply 0.
TArchetypeNode* TArchetypedMessageReader::GetNode(int32_t Index) {
  Assert(root_ != nullptr);
  return root_->GetChild(Index);
}

std::string TArchetypedMessageReader::GetStructureText() { return StructureText(root_.get()); }

// An OBX that comes before the first OBR fails here.
TArchetypeNode* TArchetypedMessageReader::CurrentOBRNode() const {
  Assert(!obrList_.empty());
  return obrList_.back();
}

// The segments of a message the reader parsed itself, as its translator
// gives them (the message chosen stays chosen: nobody else holds it).
class TComboSegmentSource : public TArchetypeSegmentSource {
 public:
  THL7ComboBase Combo;
  Ref<IInterface> Segment(int32_t Index) override { return Combo.GetHL7Decoder().GetSegment(Index); }
};

void TArchetypedMessageReader::ReadTranslator(THL7Translator& Translator) { Read(Translator, nullptr); }

std::unique_ptr<TArchetypeNode> TArchetypedMessageReader::SegmentNode(THL7Translator& Translator, int32_t Index,
                                                                      const Ref<IInterface>& Segment, std::string Name,
                                                                      std::string Key) const {
  // With a source, a segment already at hand is not kept: the node makes it again if it is ever
  // asked. This is what keeps a large result small in memory.
  if (source_) return std::make_unique<TArchetypeNode>(source_, Index, std::move(Name), std::move(Key));
  return NewNode(Segment ? Segment : Translator.GetSegment(Index), std::move(Name), std::move(Key));
}

void TArchetypedMessageReader::Read(THL7Translator& Translator, std::shared_ptr<TArchetypeSegmentSource> Source) {
  // Refused before anything is cleared: the tree read before stays.
  const int count = Translator.GetSegmentCount();
  if (count > kMaxResultSegments)
    throw EResultTooLarge("The result has " + std::to_string(count) + " segments, more than the " +
                          std::to_string(kMaxResultSegments) + " a result may hold: it is not read");
  // The index and the OBR list point into the tree, so they are emptied before the root frees its
  // nodes.
  archetypeIndex_.clear();
  obrList_.clear();
  medicationOrders_.clear();
  root_.reset();
  pendingORC_ = nullptr;
  currentRXO_ = nullptr;
  msh_ = nullptr;
  placeholderCount_ = 0;
  source_ = std::move(Source);
  // A file of a batch carries its file and batch headers before the first
  // message: the message is read from its MSH.
  int start = 0;
  auto batchHeader = [&](int i) {
    const std::string name = Translator.GetSegmentName(i);
    return name == "FHS" || name == "BHS";
  };
  while (start < count && batchHeader(start)) ++start;
  // No segments, or nothing but batch headers, is no error: the reader stays empty, without a
  // root.
  if (start == count) return;
  const std::string first = Translator.GetSegmentName(start);
  if (first != "MSH")
    throw EHL7MessageRuleException("A result starts with its MSH segment; this one starts with " + first, first);
  Ref<IInterface> header = Translator.GetSegment(start);
  msh_ = As<IMSH>(header);
  root_ = NewNode(header, "MSH", {});
  // The pending order and current RXO never outlive the read, even when it fails.
  struct TEndOfRead {
    TArchetypedMessageReader& r;
    ~TEndOfRead() {
      r.pendingORC_ = nullptr;
      r.currentRXO_ = nullptr;
      // The nodes hold their own shares of the source, so after this the parsed message goes once
      // the last of them has made its segment or is gone.
      r.source_.reset();
    }
  } endOfRead{*this};
  for (int i = start + 1; i < count; ++i) {
    const std::string name = Translator.GetSegmentName(i);
    const std::string key = std::to_string(i);
    // The key for a waiting ORC: the index just before the segment that takes it up.
    const std::string before = std::to_string(i - 1);
    if (name == "OBX") {
      // The sub-ID is needed to place the node, so an OBX is made during the read even when its
      // node will make it again later.
      Ref<IOBX> obx = As<IOBX>(Translator.GetSegment(i));
      const std::string subID = obx->GetObservation_SubID();
      if (!subID.empty())
        AddOBXBySubID(Translator, i, obx, subID);
      else
        CurrentOBRNode()->AddChild(SegmentNode(Translator, i, obx, "OBX", key));
    } else if (name == "RXO") {
      // An ORC serves one order only: a second RXO without a new ORC before it fails here.
      Assert(pendingORC_ != nullptr, "No ORC parent for RXO");
      medicationOrders_.push_back(NewNode(pendingORC_, "ORC", before));
      pendingORC_ = nullptr;
      // Stays current until the next RXO or the end of the read, so several RXR can go below the
      // same RXO.
      currentRXO_ = medicationOrders_.back()->AddChild(SegmentNode(Translator, i, nullptr, "RXO", key));
    } else if (name == "RXR") {
      Assert(currentRXO_ != nullptr, "No RXO Parent for RXR");
      currentRXO_->AddChild(SegmentNode(Translator, i, nullptr, "RXR", key));
    } else if (name == "OBR") {
      // The ORC becomes a sibling just before its OBR, not its parent, so it takes an index of its
      // own in GetNode.
      if (pendingORC_) {
        root_->AddChild(NewNode(pendingORC_, "ORC", before));
        pendingORC_ = nullptr;
      }
      obrList_.push_back(root_->AddChild(SegmentNode(Translator, i, nullptr, "OBR", key)));
    } else if (name == "PID") {
      Ref<IInterface> segment = Translator.GetSegment(i);
      pid_ = As<IPID>(segment);
      root_->AddChild(NewNode(segment, "PID", key));
    } else if (name == "PV1") {
      Ref<IInterface> segment = Translator.GetSegment(i);
      pv1_ = As<IPV1>(segment);
      root_->AddChild(NewNode(segment, "PV1", key));
    } else if (name == "ORC") {
      // Held back because the next RXO or OBR decides where it goes: to the medication orders or
      // into the tree.
      pendingORC_ = As<IORC>(Translator.GetSegment(i));
    } else if (name == "RF1" || name == "PRD") {
      // Segments of other names get no node but still count in the index, so keys can have gaps.
      root_->AddChild(SegmentNode(Translator, i, nullptr, name, key));
    }
  }
}

// Places an OBX at its sub-ID below the current OBR. For "2.3" under an OBR without children,
// placeholders fill positions 1 and 2, then 2.1 and 2.2, and the OBX becomes the third child of
// position 2: four placeholders in all.
void TArchetypedMessageReader::AddOBXBySubID(THL7Translator& Translator, int32_t Index, const Ref<IOBX>& OBX,
                                             const std::string& SubID) {
  const std::vector<std::string> levels = SplitLevels(SubID);
  // Every level is checked before the tree grows.
  std::vector<int32_t> values;
  values.reserve(levels.size());
  for (const std::string& level : levels) values.push_back(LevelValue(level));
  TArchetypeNode* node = CurrentOBRNode();
  // What the padding would add, counted before anything is added.
  int64_t padding = 0;
  // Follows the nodes already there and turns null where the branch ends; from then on no children
  // are present and the whole remaining path counts as padding.
  const TArchetypeNode* walk = node;
  for (size_t l = 0; l < values.size(); ++l) {
    // The inner levels must exist themselves, so they are padded up to their own position; the
    // last is padded only to the one before, since the OBX fills it.
    const int32_t wanted = l + 1 < values.size() ? values[l] : values[l] - 1;
    const int32_t present = walk ? walk->GetChildCount() : 0;
    padding += std::max(0, wanted - present);
    walk = walk && l + 1 < values.size() && values[l] <= present ? walk->GetChild(values[l] - 1) : nullptr;
  }
  if (placeholderCount_ + padding > kMaxPlaceholders)
    throw ESubIDOutOfRange("Sub-ID " + SubID + " would take the message past " + std::to_string(kMaxPlaceholders) +
                           " placeholders");
  // Counts placeholders ever added in this read: one that an OBX fills later is not taken off.
  placeholderCount_ += padding;
  for (size_t l = 0; l + 1 < values.size(); ++l) {
    while (node->GetChildCount() < values[l]) node->AddChild(Placeholder(*node));
    node = node->GetChild(values[l] - 1);
  }
  const int32_t last = values.back();
  while (node->GetChildCount() < last - 1) node->AddChild(Placeholder(*node));
  TArchetypeNode* placed;
  if (node->GetChildCount() == last - 1) {
    placed = node->AddChild(SegmentNode(Translator, Index, OBX, "OBX", levels.back()));
  } else {
    // The position exists, either as a placeholder or from an earlier OBX. Only the segment is
    // replaced, so "1.1" may arrive before "1" without losing its place; of two OBX with the same
    // sub-ID the later one stays.
    placed = node->GetChild(last - 1);
    if (source_) placed->SetSegment(source_, Index, "OBX");
    else placed->SetSegment(OBX, "OBX");
  }
  // Only an OBX placed by a sub-ID gets here, so an archetyped OBX without one cannot be found by
  // its archetype ID.
  if (IsArchetypeOBX(OBX)) archetypeIndex_.emplace_back(OBXValueLabel(OBX), placed);
}

TArchetypeNode* TArchetypedMessageReader::FindNodeByArchetypeID(const std::string& ArchetypeID,
                                                                int32_t Instance) const {
  int32_t seen = 0;
  // The counter moves only on entries whose ID matches, so instance 1 is the second match in
  // message order, whatever lies between.
  for (const auto& [id, node] : archetypeIndex_)
    if (SameText(id, ArchetypeID) && seen++ == Instance) return node;
  return nullptr;
}

bool TArchetypedMessageReader::FindArchetypedDataNode(const std::string& ArchetypeID, const std::string& Path,
                                                      TArchetypeNode*& Node, int32_t Instance) {
  TArchetypeNode* node = FindNodeByArchetypeID(ArchetypeID, Instance);
  if (!node) return false;
  // The first level stands for the archetype's own node and is skipped: "1.2" gives that node's
  // second child, and "1" the node itself. A malformed level after the first raises instead of
  // answering false, and Node is set only on success.
  const std::vector<std::string> levels = SplitLevels(Path);
  for (size_t l = 1; l < levels.size(); ++l) {
    const int32_t v = LevelValue(levels[l]);
    if (v > node->GetChildCount()) return false;
    node = node->GetChild(v - 1);
  }
  Node = node;
  return true;
}

void TArchetypedMessageReader::ReadOwnMessage(std::shared_ptr<TComboSegmentSource> Source, int32_t MessageIndex) {
  THL7MsgTranslator& translator = Source->Combo.GetHL7Decoder();
  translator.SetIndividualMessages(true);
  translator.SetMessageIndex(MessageIndex);
  // The translator lives inside the source, and Read holds the source until its loop is done, so
  // moving the pointer here leaves the reference valid.
  Read(translator, std::move(Source));
}

void TArchetypedMessageReader::ReadHL7File(const std::string& FileName, int32_t MessageIndex) {
  // Loaded into a source of its own, so a file that cannot be loaded leaves the earlier tree in
  // place.
  auto source = std::make_shared<TComboSegmentSource>();
  source->Combo.LoadFromFile(FileName);
  ReadOwnMessage(std::move(source), MessageIndex);
}

void TArchetypedMessageReader::ReadHL7String(const std::string& Text, int32_t MessageIndex) {
  auto source = std::make_shared<TComboSegmentSource>();
  source->Combo.SetMessageText(Text);
  ReadOwnMessage(std::move(source), MessageIndex);
}

void TArchetypedMessageReader::ReadREFInterface(const Ref<IMESSAGE_REF>& Referral) {
  // This translator ends with the call, which is why the nodes must take their segments during the
  // read.
  TREFTranslator translator(Referral);
  ReadTranslator(translator);
}

// ---- TObservationReader

namespace {

void AddObservationChildren(TArchetypeNode& Parent, const Ref<IOCLObservation>& Observation, int Depth) {
  // The observation itself is depth 1, so 64 levels pass counting it, and the next one down is
  // refused even if it has no components.
  if (Depth > kMaxSubIDDepth)
    throw ESubIDOutOfRange("Observation components nest deeper than " + std::to_string(kMaxSubIDDepth) +
                           " levels");
  const Ref<IOCLInteger> count = Observation->GetComponentCount();
  const int64_t n = count ? count->GetInt64Value() : 0;
  for (int64_t i = 0; i < n; ++i) {
    Ref<IOCLObservation> child = Observation->GetComponent(NewOCLInteger(i));
    // A missing component gets no placeholder, so those after it move up one position; a component
    // without an OBX does get one, with an empty key, to hold its own components.
    if (!child) continue;
    Ref<IOBX> obx = child->GetOBX();
    TArchetypeNode* node = Parent.AddChild(obx ? NewNode(obx, "OBX", {}) : NewNode(nullptr, {}, {}));
    AddObservationChildren(*node, child, Depth + 1);
  }
}

[[noreturn]] void OnlyObservations() { throw std::runtime_error("I only Understand Observations"); }

}  // namespace

TObservationReader::TObservationReader(const Ref<IOCLObservation>& Observation) {
  Assert(Observation != nullptr);
  root_ = NewNode(Observation->GetOBX(), "OBX", {});
  AddObservationChildren(*root_, Observation, 1);
}

TObservationReader::~TObservationReader() = default;

// Here the root itself is the one node, whereas a message reader answers the nodes below its root.
TArchetypeNode* TObservationReader::GetNode(int32_t Index) {
  Assert(Index == 0);
  return root_.get();
}

std::string TObservationReader::GetStructureText() { return StructureText(root_.get()); }

bool TObservationReader::FindArchetypedDataNode(const std::string&, const std::string&, TArchetypeNode*&,
                                                int32_t) {
  throw std::runtime_error("Not Implemented");
}

void TObservationReader::ReadHL7File(const std::string&, int32_t) { OnlyObservations(); }
void TObservationReader::ReadTranslator(THL7Translator&) { OnlyObservations(); }
void TObservationReader::ReadHL7String(const std::string&, int32_t) { OnlyObservations(); }
void TObservationReader::ReadREFInterface(const Ref<IMESSAGE_REF>&) { OnlyObservations(); }

}  // namespace qv
