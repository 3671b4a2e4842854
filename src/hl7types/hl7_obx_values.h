// The OBX-5 value wrappers: one per value type that OBX-2 can name. Each
// holds an inner data-type object on field 5 of its OBX; reading a value
// aims that object at the repetition and hands it out, writing copies an
// interface of the type into it.
#pragma once

#include <string>

#include "hl7/hl7_copy.h"
#include "hl7types/hl7_type_classes.h"

namespace qv {

class THL7OBXBase : public THL7MessageBase {
 public:
  explicit THL7OBXBase(THL7MessageSegment* RootSegment) : THL7MessageBase(RootSegment) {}
  // The value-type text the wrapper serves.
  virtual std::string GetDatatype() = 0;
  // The inner object aimed at Repetition (1-based).
  virtual Ref<IInterface> GetObservation_Value(int32_t Repetition);
  virtual void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) = 0;
  // Letter case does not matter, so a value type read twice keeps its wrapper.
  virtual bool IsDatatype(const std::string& ValueType);
  virtual void ClearObservation_Value(int32_t Repetition) { SetObservation_Value(Repetition, nullptr); }

 protected:
  template <class T>
  T* Inner(T* Object) {
    FInner = AddPart(Object, 0);
    return Object;
  }
  THL7MessageBase* FInner = nullptr;
};

// The wrappers of the value types CD, MA, NA and EI: each answers to its
// value type in exactly that letter case. A value that does not answer the
// type's interface raises the interface-cast error and writes nothing;
// nothing clears a CD or EI (in a Rewritable message) and leaves an MA or
// NA as it is.
class THL7OBXExactBase : public THL7OBXBase {
 public:
  using THL7OBXBase::THL7OBXBase;
  bool IsDatatype(const std::string& ValueType) override { return ValueType == GetDatatype(); }
};

class THL7OBXCD : public THL7OBXExactBase {
 public:
  explicit THL7OBXCD(THL7MessageSegment* RootSegment);
  std::string GetDatatype() override { return "CD"; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override;

 private:
  THL7CD* FValue;
};

class THL7OBXMA : public THL7OBXExactBase {
 public:
  explicit THL7OBXMA(THL7MessageSegment* RootSegment);
  std::string GetDatatype() override { return "MA"; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override;

 private:
  THL7MA* FValue;
};

class THL7OBXNA : public THL7OBXExactBase {
 public:
  explicit THL7OBXNA(THL7MessageSegment* RootSegment);
  std::string GetDatatype() override { return "NA"; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override;

 private:
  THL7NA* FValue;
};

class THL7OBXEI : public THL7OBXExactBase {
 public:
  explicit THL7OBXEI(THL7MessageSegment* RootSegment);
  std::string GetDatatype() override { return "EI"; }
  void SetObservation_Value(int32_t Repetition, const Ref<IInterface>& Value) override;

 private:
  THL7EI* FValue;
};

// Makes the wrapper of a value type (upper case), or nothing when no
// wrapper serves it.
THL7OBXBase* NewOBXValueWrapper(THL7MessageSegment* OBX, const std::string& ValueType);

}  // namespace qv
