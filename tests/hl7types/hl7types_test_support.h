// Small fixtures of the typed-object tests: a parsed message, and a segment
// that carries one data-type object to aim at any field.
#pragma once

#include <string>

#include "hl7/hl7_message.h"
#include "hl7types/hl7_type_classes.h"

namespace qv::test {

inline Ref<THL7_Message> Parse(const std::string& text) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetMessageString(text);
  return m;
}

// A segment object over segment Index whose one child, a T, sits on field
// Field (repetition Repetition) as the generated segments place theirs.
template <class T>
class TView : public THL7MessageSegment {
 public:
  explicit TView(const Ref<IHL7Message>& Message) : THL7MessageSegment(Message) { value = AddPart(new T(this), 0); }
  T* value;
};

template <class T>
Ref<TView<T>> ViewOf(const Ref<THL7_Message>& m, int Segment, int Field, int Repetition = 0) {
  Ref<TView<T>> v = NewSegment<TView<T>>(m);
  v->SetSegmentIndex(Segment);
  v->value->SetField(Field);
  v->value->SetRepetition(Repetition);
  return v;
}

// The value as an interface of the view (the reference keeps the view).
template <class I, class T>
Ref<I> Typed(const Ref<TView<T>>& v) {
  return Ref<I>(static_cast<I*>(v->value));
}

}  // namespace qv::test
