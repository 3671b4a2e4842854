// The segment classes of the one-field pseudo segments ZZ1 to ZZ9 (see
// hl7/hl7_pseudo_segments.h): each owns one data-type object for field 1,
// re-aimed at the requested repetition, and registers "THL7ZZn" so that the
// translator makes it by name.
#pragma once

#include "hl7/hl7_pseudo_segments.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types/hl7_type_classes.h"

namespace qv {

// ZZ is the segment's interface, V the interface of its data type and C the class that stands
// behind V. One child object serves every repetition, so two references taken from Get are the
// same object: after Get(0) and then Get(1), both stand at repetition 2. Finish with one
// repetition before asking for the next.
template <class ZZ, class V, class C>
class THL7PseudoSegment : public THL7MessageSegment, public virtual ZZ {
 public:
  explicit THL7PseudoSegment(const Ref<IHL7Message>& Message) : THL7MessageSegment(Message) {
    // The other methods use FChild without a null test, so it has to be set here, before SetField
    // ties it to field 1.
    FChild = AddPart(new C(this), 0);
    FChild->SetField(1);
  }
  Ref<V> Get(int Index) override {
    // Callers count from 0 and repetitions from 1: Get(2) aims the child at repetition 3. Index is
    // not checked against Count here.
    FChild->SetRepetition(Index + 1);
    return Ref<V>(static_cast<V*>(FChild));
  }
  void Set(int Index, const Ref<V>& Value) override;
  int Count() override { return RepeatCount(1); }
  void HL7Assign(const Ref<IInterface>& Source) override;

 protected:
  THL7ListCallbacks<V> FieldList() { return CompositeList<V>(1, FChild); }

 private:
  C* FChild = nullptr;
};

class THL7ZZ1 : public THL7PseudoSegment<IZZ1, IHL7XCN, THL7XCN> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
};
class THL7ZZ2 : public THL7PseudoSegment<IZZ2, IHL7XAD, THL7XAD> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
};
class THL7ZZ3 : public THL7PseudoSegment<IZZ3, IHL7XPN, THL7XPN> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
  // The lists of ZZ3 to ZZ7 differ in name and return type, so each is declared in its own class
  // and not in the template.
  Ref<IHL7XPNList> GetXPN_List() override;
};
class THL7ZZ4 : public THL7PseudoSegment<IZZ4, IHL7CE, THL7CE> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
  Ref<IHL7CEList> GetCE_List() override;
};
class THL7ZZ5 : public THL7PseudoSegment<IZZ5, IHL7XTN, THL7XTN> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
  Ref<IHL7XTNList> GetXTN_List() override;
};
class THL7ZZ6 : public THL7PseudoSegment<IZZ6, IHL7CX, THL7CX> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
  Ref<IHL7CXList> GetCX_List() override;
};
class THL7ZZ7 : public THL7PseudoSegment<IZZ7, IHL7HD, THL7HD> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
  Ref<IHL7HDList> GetHD_List() override;
};
class THL7ZZ8 : public THL7PseudoSegment<IZZ8, IHL7RP, THL7RP> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
};
class THL7ZZ9 : public THL7PseudoSegment<IZZ9, IHL7EI, THL7EI> {
 public:
  using THL7PseudoSegment::THL7PseudoSegment;
};

}  // namespace qv
