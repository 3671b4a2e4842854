// The patient-history message read back into typed values: the items of
// past medical, past surgical and family history, the social notes, the
// smoking and alcohol histories and the baseline height and weight. Every
// value is addressed by its node path in the archetyped message reader's
// tree ("1.5.1.1": the ever-smoker answer).
//
//   Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
//   r->ReadHL7String(text, 0);
//   Ref<ICENPastHistory> history = MakeRef<TCENPastHistory>(r);
//   for (int i = 0; i < history->GetPastMedicalHistoryCount(); ++i) ...
#pragma once

#include <string>

#include "forms/archetype_hl7_reader.h"
#include "hl7/hl7_values.h"

namespace qv {

// One history item, filled once from its node and then read without going back to the tree.
class ISnomedContextObject : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{055381F3-A2CC-430C-B5B4-F64C0DE71C4B}"};
  // The getters hand out the held values, not copies.
  virtual Ref<IHL7CE> GetItemCode() = 0;
  // The date as the message's text, neither parsed nor reformatted; empty when the item has no
  // code segment.
  virtual std::string GetDate() = 0;
  // The first value of the notes segment, or whatever SetNotes stored last.
  virtual std::string GetNotes() = 0;
  virtual Ref<IHL7CE> GetFindingContext() = 0;
  virtual Ref<IHL7CE> GetSubjectRelationshipContext() = 0;
  virtual Ref<IHL7CE> GetTemporalContext() = 0;
  // Expects the item's own node, whose children are told apart by position alone. The
  // implementation here reads the node during the call and does not keep it.
  virtual void LoadFromNode(TArchetypeNode* node) = 0;
  // Replaces the held text only; the message and its tree stay as they were.
  virtual void SetNotes(const std::string& notes) = 0;
};

// Each quantity: found, its value (0 when not a number) and units.
class ICENAlcoholHistory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{69D2F699-DC4B-46CF-A4FE-1750162E0DCB}"};
  // True only for a recorded yes; an unanswered question also gives false.
  virtual bool EverDrunk() = 0;
  // When the result is false, value is 0 and units is null, so units must not be used before the
  // result is checked. A true result with value 0 can also mean a text that was no number.
  virtual bool GetMaximumStandardDrinks(double& value, Ref<IHL7CE>& units) = 0;
  virtual bool GetCurrentDrinking(double& value, Ref<IHL7CE>& units) = 0;
  virtual bool GetLastDrankAlcohol(double& value, Ref<IHL7CE>& units) = 0;
  virtual bool GetYearsAlcoholConsumed(double& value, Ref<IHL7CE>& units) = 0;
};

// The quantities are looked up whether or not EverSmoked is true, so a caller that wants them only
// for smokers has to ask first.
class ICENSmokingHistory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6D391509-E364-4FC8-BE73-C1AECB14085D}"};
  virtual bool EverSmoked() = 0;
  virtual bool GetCurrentTobaccoIntake(double& value, Ref<IHL7CE>& units) = 0;
  virtual bool GetLifetimeIntake(double& value, Ref<IHL7CE>& units) = 0;
  virtual bool GetTimeCeased(double& value, Ref<IHL7CE>& units) = 0;
};

// Values come in the units the message gives; nothing is converted, so read the units before
// comparing or calculating.
class ICENBaselineData : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{734A3632-233D-4F45-A29A-3B5E3EAB9B00}"};
  virtual bool GetHeight(double& value, Ref<IHL7CE>& units) = 0;
  virtual bool GetWeight(double& value, Ref<IHL7CE>& units) = 0;
};

// The whole history: three lists of items, three sections and one text. Valid item indexes run
// from 0 to the matching count less one.
class ICENPastHistory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1CF9694D-EB72-461D-918F-4C888F4AFE15}"};
  virtual int32_t GetPastMedicalHistoryCount() = 0;
  virtual int32_t GetFamilyHistoryCount() = 0;
  virtual Ref<ICENAlcoholHistory> GetAlcoholHistory() = 0;
  virtual Ref<ICENBaselineData> GetBaselineData() = 0;
  // Index from 0; outside the items raises std::out_of_range
  // "Invalid Past History Index".
  virtual Ref<ISnomedContextObject> GetFamilyHistoryItem(int32_t index) = 0;
  virtual Ref<ISnomedContextObject> GetPastMedicalHistoryItem(int32_t index) = 0;
  virtual Ref<ICENSmokingHistory> GetSmokingHistory() = 0;
  virtual std::string GetSocialHistoryNotes() = 0;
  virtual Ref<ISnomedContextObject> GetPastSurgicalHistoryItem(int32_t index) = 0;
  virtual int32_t GetPastSurgicalHistoryCount() = 0;
};

// An item's values are its own, so it can outlive the history it was read from.
class TCENSnomedContextObject : public TebInterfacedObject, public ISnomedContextObject {
 public:
  Ref<IHL7CE> GetItemCode() override { return code_; }
  std::string GetDate() override { return date_; }
  std::string GetNotes() override { return notes_; }
  Ref<IHL7CE> GetFindingContext() override { return findingContext_; }
  Ref<IHL7CE> GetSubjectRelationshipContext() override { return subjectRelationshipContext_; }
  Ref<IHL7CE> GetTemporalContext() override { return temporalContext_; }
  // Missing or placeholder children leave their values empty.
  void LoadFromNode(TArchetypeNode* node) override;
  void SetNotes(const std::string& notes) override { notes_ = notes; }

 private:
  // Created empty with the item, so the code getters never return null, even before loading or
  // when the message lacks the value.
  Ref<IHL7CE> code_ = MakeRef<TDefaultCE>();
  std::string date_;
  std::string notes_;
  Ref<IHL7CE> findingContext_ = MakeRef<TDefaultCE>();
  Ref<IHL7CE> subjectRelationshipContext_ = MakeRef<TDefaultCE>();
  Ref<IHL7CE> temporalContext_ = MakeRef<TDefaultCE>();
};

// The sections need only a reference to the history, so this declaration is enough here; code that
// uses its members has to stay in the .cpp file.
class TCENPastHistory;

// The three sections share the history's reader and its lifetime.
class TCENHistorySection : public TebInterfacedObject {
 public:
  explicit TCENHistorySection(TCENPastHistory& owner);

 protected:
  // Passes the path to the owner unchanged: paths are complete from the root, not relative to the
  // section.
  TArchetypeNode* Find(const std::string& path);
  bool YesNo(const std::string& path);
  // Shared by all the number answers; both outputs are reset before the lookup, so nothing from an
  // earlier call remains.
  bool Quantity(const std::string& path, double& value, Ref<IHL7CE>& units);

 private:
  // A plain reference on purpose of lifetime: a counted one from a member back to its owner would
  // keep the history from ever being freed.
  TCENPastHistory& owner_;
};

class TCENAlcoholHistory : public TCENHistorySection, public ICENAlcoholHistory {
 public:
  using TCENHistorySection::TCENHistorySection;
  bool EverDrunk() override { return YesNo("1.6.1.1"); }
  // The last number is the position in the archetype, not the order of these methods: the maximum
  // is the fourth child and current drinking the first.
  bool GetMaximumStandardDrinks(double& v, Ref<IHL7CE>& u) override { return Quantity("1.6.1.2.4", v, u); }
  bool GetCurrentDrinking(double& v, Ref<IHL7CE>& u) override { return Quantity("1.6.1.2.1", v, u); }
  bool GetLastDrankAlcohol(double& v, Ref<IHL7CE>& u) override { return Quantity("1.6.1.2.2", v, u); }
  bool GetYearsAlcoholConsumed(double& v, Ref<IHL7CE>& u) override { return Quantity("1.6.1.2.3", v, u); }
};

// Laid out like the alcohol branch, but under 1.5 and with three quantities; time ceased is the
// second child and lifetime intake the third.
class TCENSmokingHistory : public TCENHistorySection, public ICENSmokingHistory {
 public:
  using TCENHistorySection::TCENHistorySection;
  bool EverSmoked() override { return YesNo("1.5.1.1"); }
  bool GetCurrentTobaccoIntake(double& v, Ref<IHL7CE>& u) override { return Quantity("1.5.1.2.1", v, u); }
  bool GetLifetimeIntake(double& v, Ref<IHL7CE>& u) override { return Quantity("1.5.1.2.3", v, u); }
  bool GetTimeCeased(double& v, Ref<IHL7CE>& u) override { return Quantity("1.5.1.2.2", v, u); }
};

// These two quantities lie directly under 1.7, with no yes or no node before them.
class TCENBaselineData : public TCENHistorySection, public ICENBaselineData {
 public:
  using TCENHistorySection::TCENHistorySection;
  bool GetHeight(double& v, Ref<IHL7CE>& u) override { return Quantity("1.7.1", v, u); }
  bool GetWeight(double& v, Ref<IHL7CE>& u) override { return Quantity("1.7.2", v, u); }
};

// Owns the reader and the three sections, and is the one place where paths are resolved. The
// reader must have read its message beforehand, as nothing here loads one.
class TCENPastHistory : public TebInterfacedObject, public ICENPastHistory {
 public:
  // Logs the reader's tree as "Message Structure".
  explicit TCENPastHistory(Ref<IArchetypedMessageReader> reader);

  // Counting uses the path of the list node itself, without a final dot.
  int32_t GetPastMedicalHistoryCount() override { return Count("1.1.1.1"); }
  int32_t GetFamilyHistoryCount() override { return Count("1.3.1.1"); }
  Ref<ICENAlcoholHistory> GetAlcoholHistory() override;
  Ref<ICENBaselineData> GetBaselineData() override;
  // The final dot matters because the item number is appended directly: index 2 becomes
  // "1.3.1.1.3".
  Ref<ISnomedContextObject> GetFamilyHistoryItem(int32_t index) override { return Item("1.3.1.1.", index); }
  Ref<ISnomedContextObject> GetPastMedicalHistoryItem(int32_t index) override { return Item("1.1.1.1.", index); }
  Ref<ICENSmokingHistory> GetSmokingHistory() override;
  std::string GetSocialHistoryNotes() override;
  Ref<ISnomedContextObject> GetPastSurgicalHistoryItem(int32_t index) override { return Item("1.2.1.1.", index); }
  int32_t GetPastSurgicalHistoryCount() override { return Count("1.2.1.1"); }

  // The node at a path of the history archetype, or null.
  TArchetypeNode* Find(const std::string& path);

 private:
  // The number of child nodes, or 0 when the list node is missing.
  int32_t Count(const std::string& path);
  // Builds a new object on each call, so notes set on one do not appear in the next.
  Ref<ISnomedContextObject> Item(const std::string& prefix, int32_t index);

  // Declared before the sections, so it is built first and destroyed last.
  Ref<IArchetypedMessageReader> reader_;
  TCENAlcoholHistory alcohol_;
  TCENSmokingHistory smoking_;
  TCENBaselineData baseline_;
};

}  // namespace qv
