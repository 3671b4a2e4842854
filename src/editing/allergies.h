// The patient's allergies kept beside the message a model edits: AL1
// segments in a small message of their own, offered one at a time through a
// current index, appended as copies to an outgoing message.
//
//   Ref<IQvAllergies> list = MakeRef<TebAllergies>();
//   list->Add(al1);                 // a copy
//   list->AddToMessage(referral);   // one AL1 each, in list order
#pragma once

#include <cstdint>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"

namespace qv {

class IQvAllergies : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3C7FB667-2083-446A-904D-86202E0B53EC}"};
  // The list's own segment at the current index; an index outside the list
  // raises the translator's index error.
  virtual Ref<IAL1> GetAllergy() = 0;
  virtual void Add(const Ref<IAL1>& allergy) = 0;
  virtual int32_t Count() = 0;
  virtual void Clear() = 0;
  virtual void Delete(int32_t index) = 0;
  virtual int32_t GetIndex() = 0;
  // An index past the end grows the list with empty allergies up to it.
  virtual void SetIndex(int32_t index) = 0;
  // Leaves the index at the last allergy.
  virtual void AddToMessage(THL7ComboBase& target) = 0;
};

class TebAllergies : public TebInterfacedObject, public IQvAllergies {
 public:
  Ref<IAL1> GetAllergy() override;
  void Add(const Ref<IAL1>& allergy) override;
  int32_t Count() override;
  void Clear() override;
  void Delete(int32_t index) override;
  int32_t GetIndex() override { return index_; }
  void SetIndex(int32_t index) override;
  void AddToMessage(THL7ComboBase& target) override;

 private:
  THL7ComboBase message_;
  int32_t index_ = -1;
};

}  // namespace qv
