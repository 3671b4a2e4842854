// Small fixtures of the typed-object tests: a parsed message, and a segment
// that carries one data-type object to aim at any field.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

namespace qv::test {

// A segment's text from its non-empty fields: {{3, "A^B"}, {1, "1"}} gives
// "NAME|1||A^B".
inline std::string SegmentText(const std::string& Name, std::initializer_list<std::pair<int, std::string>> Fields) {
  std::vector<std::string> at;
  for (const auto& [n, text] : Fields) {
    if (static_cast<int>(at.size()) < n) at.resize(static_cast<size_t>(n));
    at[static_cast<size_t>(n - 1)] = text;
  }
  std::string out = Name;
  for (const auto& f : at) out += "|" + f;
  return out;
}

}  // namespace qv::test

namespace qv::test {

// A segment object of class T over segment Index of the message.
template <class T>
Ref<T> SegmentAt(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

// A segment handed out as interface I, as a copy source.
template <class I, class T>
Ref<IInterface> Face(const Ref<T>& s) {
  return Ref<IInterface>(Ref<I>(s));
}

// The message of what f raises, or "(nothing raised)".
inline std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

}  // namespace qv::test
