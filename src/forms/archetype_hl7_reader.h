// Archetyped HL7 v2 results as node trees. An OBX whose Observation Sub-ID
// is a dotted path of 1-based positions ("1", "1.2", "1.2.3") sits at that
// position below its OBR, with placeholders for positions the message leaves
// out, so the tree mirrors the nesting of the archetype's definition and
// panels and data objects load from it node by node.
//
//   Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
//   r->ReadHL7String(text, 0);
//   TArchetypeNode* node = nullptr;
//   if (r->FindArchetypedDataNode("CEN-PatientHistory.v1", "1.2", node, 0)) ...
//
// The same tree comes from a translator, a file, a referral (IMESSAGE_REF)
// or, through TObservationReader, a GELLO observation.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "archetype/gello_link.h"
#include "hl7/hl7_msg_intf.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class THL7ComboBase;
class TComboSegmentSource;

// Where the segments of a read message come from when a node first asks
// for its own: an archetyped result of many observations keeps its text,
// not a segment object for each line (about a hundred times the text).
class TArchetypeSegmentSource {
 public:
  virtual ~TArchetypeSegmentSource() = default;
  virtual Ref<IInterface> Segment(int32_t Index) = 0;
};

// One node of the tree; it owns its children. A node without segment is a
// placeholder for a position the message does not fill.
class TArchetypeNode : public TObject {
 public:
  TArchetypeNode(Ref<IInterface> Segment, std::string SegmentName, std::string Key);
  // A node whose segment is segment Index of Source, made on first use.
  TArchetypeNode(std::shared_ptr<TArchetypeSegmentSource> Source, int32_t Index, std::string SegmentName,
                 std::string Key);
  ~TArchetypeNode() override;
  TArchetypeNode(const TArchetypeNode&) = delete;
  TArchetypeNode& operator=(const TArchetypeNode&) = delete;

  // Takes ownership; answers the child.
  TArchetypeNode* AddChild(std::unique_ptr<TArchetypeNode> Child);
  // 0-based; outside the children raises std::out_of_range
  // "List index out of bounds (n)".
  TArchetypeNode* GetChild(int32_t Index) const;
  int32_t GetChildCount() const { return static_cast<int32_t>(children_.size()); }

  const Ref<IInterface>& GetSegment() const;
  const std::string& GetSegmentName() const { return segmentName_; }
  // The position in the message, the sub-ID's last level as written, or the
  // padding position of a placeholder; empty for a root.
  const std::string& GetKey() const { return key_; }
  // The segment seen through its interface; a segment of another kind
  // raises "unsupported interface in typecast".
  Ref<IOBR> GetOBR() const;
  Ref<IOBX> GetOBX() const;
  Ref<IORC> GetORC() const;
  Ref<IPID> GetPID() const;
  Ref<IPRD> GetPRD() const;
  Ref<IPV1> GetPV1() const;

  bool IsPlaceholder() const { return !segment_ && !source_; }
  // An OBX node whose OBX carries an archetype.
  bool IsArchetyped() const;
  // A placeholder's is its first child's (it must have one); an OBX node's
  // the label of its OBX; otherwise empty.
  std::string GetArchetypeID() const;
  void SetSegment(Ref<IInterface> Segment, std::string SegmentName);
  void SetSegment(std::shared_ptr<TArchetypeSegmentSource> Source, int32_t Index, std::string SegmentName);
  // The segment as one line of HL7 text, or "Structural-" and the key.
  std::string GetDisplayText() const;

 private:
  std::vector<std::unique_ptr<TArchetypeNode>> children_;
  // Made from source_ on first use, which is then let go.
  mutable Ref<IInterface> segment_;
  mutable std::shared_ptr<TArchetypeSegmentSource> source_;
  int32_t index_ = -1;
  std::string segmentName_;
  std::string key_;
};

class IArchetypedMessageReader : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CFBF7C2A-BBA1-4841-A8CE-4F2798F183F2}"};
  // The nodes below the root (0-based). They live as long as the reader or
  // until the next read; callers never free them.
  virtual TArchetypeNode* GetNode(int32_t Index) = 0;
  virtual int32_t GetNodeCount() = 0;
  // The tree depth first, two blanks a level, one line (CR LF) a node;
  // empty without a root.
  virtual std::string GetStructureText() = 0;
  // The node of instance Instance (0-based) of the archetype, then down the
  // levels of Path after its first; false when the archetype or a level is
  // not there.
  virtual bool FindArchetypedDataNode(const std::string& ArchetypeID, const std::string& Path,
                                      TArchetypeNode*& Node, int32_t Instance) = 0;
  virtual Ref<IMSH> GetMSH() = 0;
  virtual Ref<IPID> GetPID() = 0;
  virtual Ref<IPV1> GetPV1() = 0;
  // Message MessageIndex (0-based) of a file or text; beyond the last
  // raises "Invalid Message Index".
  virtual void ReadHL7File(const std::string& FileName, int32_t MessageIndex) = 0;
  virtual void ReadTranslator(THL7Translator& Translator) = 0;
  virtual void ReadHL7String(const std::string& Text, int32_t MessageIndex) = 0;
  virtual void ReadREFInterface(const Ref<IMESSAGE_REF>& Referral) = 0;
  virtual void SetPID(const Ref<IPID>& PID) = 0;
  virtual void SetPV1(const Ref<IPV1>& PV1) = 0;
};

// A new, empty reader of archetyped messages.
Ref<IArchetypedMessageReader> CreateArchetypedMessageReader();

// Sub-IDs beyond these are refused with ESubIDOutOfRange: one OBX with the
// sub-ID "1.99999999" would otherwise make a hundred million placeholders.
// The placeholders of one message are bounded too: a real form has a few
// hundred positions, and many OBX of large sub-IDs on different branches
// would make billions.
inline constexpr int32_t kMaxSubIDLevel = 10000;
inline constexpr int32_t kMaxSubIDDepth = 64;
inline constexpr int64_t kMaxPlaceholders = 100000;

class ESubIDOutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A message of more segments is refused with EResultTooLarge before any
// node is made: a real result has a few hundred, and a reply of a hundred
// thousand tiny OBX would take many seconds to read.
inline constexpr int32_t kMaxResultSegments = 32768;

class EResultTooLarge : public std::length_error {
 public:
  using std::length_error::length_error;
};

class TArchetypedMessageReader : public TebInterfacedObject, public IArchetypedMessageReader {
 public:
  TArchetypedMessageReader();
  ~TArchetypedMessageReader() override;

  TArchetypeNode* GetNode(int32_t Index) override;
  int32_t GetNodeCount() override { return root_ ? root_->GetChildCount() : 0; }
  std::string GetStructureText() override;
  bool FindArchetypedDataNode(const std::string& ArchetypeID, const std::string& Path, TArchetypeNode*& Node,
                              int32_t Instance) override;
  Ref<IMSH> GetMSH() override { return msh_; }
  Ref<IPID> GetPID() override { return pid_; }
  Ref<IPV1> GetPV1() override { return pv1_; }
  void ReadHL7File(const std::string& FileName, int32_t MessageIndex) override;
  void ReadTranslator(THL7Translator& Translator) override;
  void ReadHL7String(const std::string& Text, int32_t MessageIndex) override;
  void ReadREFInterface(const Ref<IMESSAGE_REF>& Referral) override;
  void SetPID(const Ref<IPID>& PID) override { pid_ = PID; }
  void SetPV1(const Ref<IPV1>& PV1) override { pv1_ = PV1; }

 private:
  // Message MessageIndex of a text the reader parsed itself: the nodes make
  // their segments from it on first use, and keep it while they need it.
  void ReadOwnMessage(std::shared_ptr<TComboSegmentSource> Source, int32_t MessageIndex);
  // Source null: each node holds its segment from the start (the translator
  // is the caller's).
  void Read(THL7Translator& Translator, std::shared_ptr<TArchetypeSegmentSource> Source);
  // A node for segment Index; Segment is that segment when already at hand.
  std::unique_ptr<TArchetypeNode> SegmentNode(THL7Translator& Translator, int32_t Index, const Ref<IInterface>& Segment,
                                              std::string Name, std::string Key) const;
  TArchetypeNode* CurrentOBRNode() const;
  void AddOBXBySubID(THL7Translator& Translator, int32_t Index, const Ref<IOBX>& OBX, const std::string& SubID);
  TArchetypeNode* FindNodeByArchetypeID(const std::string& ArchetypeID, int32_t Instance) const;

  // (archetype ID, node), one entry per instance, in order of registration.
  std::vector<std::pair<std::string, TArchetypeNode*>> archetypeIndex_;
  std::unique_ptr<TArchetypeNode> root_;
  std::vector<TArchetypeNode*> obrList_;
  // Medication orders: kept and freed with the reader, not reachable.
  std::vector<std::unique_ptr<TArchetypeNode>> medicationOrders_;
  Ref<IPID> pid_;
  Ref<IPV1> pv1_;
  Ref<IORC> pendingORC_;
  TArchetypeNode* currentRXO_ = nullptr;
  Ref<IMSH> msh_;
  int64_t placeholderCount_ = 0;
  std::shared_ptr<TArchetypeSegmentSource> source_;  // while a read runs
};

// The same kind of tree over a GELLO observation and its components, built
// at creation. It reads no messages.
class TObservationReader : public TebInterfacedObject, public IArchetypedMessageReader {
 public:
  // Components nested deeper than kMaxSubIDDepth are refused with
  // ESubIDOutOfRange.
  explicit TObservationReader(const Ref<IOCLObservation>& Observation);
  ~TObservationReader() override;

  // The root; any index but 0 is an assertion failure.
  TArchetypeNode* GetNode(int32_t Index) override;
  int32_t GetNodeCount() override { return 1; }
  std::string GetStructureText() override;
  // Each of these raises std::runtime_error "Not Implemented" and "I only
  // Understand Observations"; the setters do nothing.
  bool FindArchetypedDataNode(const std::string& ArchetypeID, const std::string& Path, TArchetypeNode*& Node,
                              int32_t Instance) override;
  Ref<IMSH> GetMSH() override { return nullptr; }
  Ref<IPID> GetPID() override { return nullptr; }
  Ref<IPV1> GetPV1() override { return nullptr; }
  void ReadHL7File(const std::string& FileName, int32_t MessageIndex) override;
  void ReadTranslator(THL7Translator& Translator) override;
  void ReadHL7String(const std::string& Text, int32_t MessageIndex) override;
  void ReadREFInterface(const Ref<IMESSAGE_REF>& Referral) override;
  void SetPID(const Ref<IPID>&) override {}
  void SetPV1(const Ref<IPV1>&) override {}

 private:
  std::unique_ptr<TArchetypeNode> root_;
};

}  // namespace qv
