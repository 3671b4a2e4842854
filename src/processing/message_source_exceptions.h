// Message-source exception rules: orders from some sources must travel on
// with another application or facility HD. Each rule is a ZME segment
// (source HD, target HD, comment and bookkeeping), kept in the global
// settings section "MESSAGE_SOURCE_EXCEPTIONS" under the HL7 text of its
// source HD, and served by one process-wide store.
//
//   if (Ref<IZME> rule = GetMessageSourceExceptions()->FindRule(sourceHD))
//     CopyHD(rule->GetTarget_ID(), sourceHD);
//
// Any thread may use the store: its operations run one at a time, and its
// settings reads and writes take the settings lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "framework/framework.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"

namespace qv {

class IMessageSourceExceptions : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4D007281-994B-4527-BAFB-F0AA2AD8B9D3}"};
  // A new rule stamped with the current time; a rule the source had is
  // replaced, in memory as in the store.
  virtual void AddRule(const Ref<IHL7HD>& SourceHD, const Ref<IHL7HD>& TargetHD, const std::string& Comment) = 0;
  // A copy of Rule, stored as AddRule stores.
  virtual void AddRuleFrom(const Ref<IZME>& Rule) = 0;
  virtual int32_t GetRuleCount() = 0;
  // The first rule of that source, from memory and store.
  virtual void DeleteRule(const Ref<IHL7HD>& SourceHD) = 0;
  // Imports "MsgSrcExpt.hl7" of the main directory once, then appends the
  // stored rules.
  virtual void Load() = 0;
  // A copy of the first rule whose source is SourceHD in all three parts,
  // or nil.
  virtual Ref<IZME> FindRule(const Ref<IHL7HD>& SourceHD) = 0;
  virtual bool HasRule(const Ref<IHL7HD>& SourceHD) = 0;
  // Appends a copy of every rule in order; answers 0.
  virtual int32_t AppendToTranslator(THL7Translator& Translator) = 0;
  // Replaces the rule with Rule's ZME-1 (any case) when its ZME-2 equals
  // Rule's (empty or no number counting as 1): EHL7ParameterError
  // "Multiuser conflict" otherwise, "Message Source Exception Rule not
  // found" when there is no such rule. A new source drops the old key.
  virtual void UpdateRule(const Ref<IZME>& Rule) = 0;
};

class TMessageSourceExceptions : public TebInterfacedObject, public IMessageSourceExceptions {
 public:
  static constexpr const char* kSection = "MESSAGE_SOURCE_EXCEPTIONS";
  static constexpr const char* kImportFile = "MsgSrcExpt.hl7";

  // Over Framework's global settings and main directory; nothing is read
  // until Load.
  explicit TMessageSourceExceptions(Ref<IFramework> Framework);

  void AddRule(const Ref<IHL7HD>& SourceHD, const Ref<IHL7HD>& TargetHD, const std::string& Comment) override;
  void AddRuleFrom(const Ref<IZME>& Rule) override;
  int32_t GetRuleCount() override;
  void DeleteRule(const Ref<IHL7HD>& SourceHD) override;
  void Load() override;
  Ref<IZME> FindRule(const Ref<IHL7HD>& SourceHD) override;
  bool HasRule(const Ref<IHL7HD>& SourceHD) override;
  int32_t AppendToTranslator(THL7Translator& Translator) override;
  void UpdateRule(const Ref<IZME>& Rule) override;

 private:
  Ref<IZME> RuleAt(int32_t Index);
  // The index of the first rule whose store key is Key (any case), else -1.
  int32_t IndexOfKey(const std::string& Key);
  // The index of the rule of that source, emptied, else of a new one.
  int32_t SlotFor(const Ref<IHL7HD>& SourceHD);
  // Writes rule Index under its source key.
  void Store(int32_t Index);
  void ImportFile();

  THL7ComboBase FRules;
  Ref<IFramework> FFramework;
  std::recursive_mutex FLock;
};

// The process-wide store, made and loaded on first use.
Ref<IMessageSourceExceptions> GetMessageSourceExceptions();

}  // namespace qv
