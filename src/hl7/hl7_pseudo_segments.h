// The one-field segments ZZ1 to ZZ9 that carry a stand-alone data-type value
// (or a short list of them) as text: field 1 holds the repetitions of one
// type. The decoders of hl7_dt_decoder.h put a value text into such a
// segment of a private message and hand the values out through these
// interfaces; the segment classes themselves are typed segment classes
// (qv_hl7types), made by name through the translator.
#pragma once

#include "hl7/hl7_datatypes.h"

namespace qv {

// Item i is repetition i + 1 of field 1.
template <class V>
class IZZField : public virtual IInterface {
 public:
  // The field's one data-type object, aimed at repetition Index + 1.
  virtual Ref<V> Get(int Index) = 0;
  // Copies Value into repetition Index + 1 with the type's copy routine.
  virtual void Set(int Index, const Ref<V>& Value) = 0;
  // Repetitions of field 1 (0 when the field is absent).
  virtual int Count() = 0;
};

class IZZ1 : public virtual IZZField<IHL7XCN> {
 public:
  static constexpr TGUID IID{"{DA81E054-49D3-4A08-8E14-344F57D7A239}"};
};
class IZZ2 : public virtual IZZField<IHL7XAD> {
 public:
  static constexpr TGUID IID{"{758B2941-999F-4645-BF9F-B442AE8DB14A}"};
};
class IZZ3 : public virtual IZZField<IHL7XPN> {
 public:
  static constexpr TGUID IID{"{13789433-5EEC-434E-8BEF-1676484DEA15}"};
  virtual Ref<IHL7XPNList> GetXPN_List() = 0;
};
class IZZ4 : public virtual IZZField<IHL7CE> {
 public:
  static constexpr TGUID IID{"{E6E602CD-C357-4997-B13E-83A80BFB69C6}"};
  virtual Ref<IHL7CEList> GetCE_List() = 0;
};
class IZZ5 : public virtual IZZField<IHL7XTN> {
 public:
  static constexpr TGUID IID{"{F6700A87-C1B5-44C1-A9E4-926DA8CE04A7}"};
  virtual Ref<IHL7XTNList> GetXTN_List() = 0;
};
class IZZ6 : public virtual IZZField<IHL7CX> {
 public:
  static constexpr TGUID IID{"{8BEC70DC-A630-49BA-B1C3-B6A78A83C4CA}"};
  virtual Ref<IHL7CXList> GetCX_List() = 0;
};
class IZZ7 : public virtual IZZField<IHL7HD> {
 public:
  static constexpr TGUID IID{"{BBC34BE6-B873-4C66-9765-70661DC25992}"};
  virtual Ref<IHL7HDList> GetHD_List() = 0;
};
class IZZ8 : public virtual IZZField<IHL7RP> {
 public:
  static constexpr TGUID IID{"{22993615-96C9-42C2-86E7-910EFDF1EAB3}"};
};
class IZZ9 : public virtual IZZField<IHL7EI> {
 public:
  static constexpr TGUID IID{"{08A0D556-7CFF-4619-8B7A-68255891DC0C}"};
};

}  // namespace qv
