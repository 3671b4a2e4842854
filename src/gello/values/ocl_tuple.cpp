/*
 * Keeps a tuple's parts in two parallel stores: parts_ holds the names and the references, and
 * values_ holds plain pointers to the same values at the same indexes. A lookup finds the index by
 * name in parts_ and takes the value from values_, without an interface cast. Every change must
 * keep both stores in step, and repeats_ records that AddPart met a name twice.
 */
#include "gello/values/ocl_tuple.h"

#include "gello/values/ocl_string.h"
#include "platform/text_case.h"

namespace qv {

namespace {
const TGelloStartupStep tupleStep(12, [](const Ref<IGelloRegistry>& r) { GelloTupleType = TOCLTuple::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLTuple> tupleInterface;
}  // namespace

const IGelloValueClass& TOCLTuple::Class() {
  static const TGelloValueClassOf<TOCLTuple> cls("TOCLTuple");
  return cls;
}

Ref<IGelloType> TOCLTuple::RegisterType(const Ref<IGelloRegistry>& registry) {
  return registry->RegisterType("Tuple", gkTuple, GelloAnyType, &Class(), IOCLTuple::IID);
}

std::string TOCLTuple::AsString() {
  std::string s = "Tuple{";
  for (int32_t i = 0; i < parts_.Count(); ++i) {
    if (i > 0) s += ", ";
    s += parts_.GetName(i) + "=" + As<IOCLAny>(parts_.GetItem(i))->AsString();
  }
  return s + "}";
}

void TOCLTuple::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  WriteJSONNested(encoder, name, [this](TJSONEncoder& object) {
    object.BeginObject();
    for (int32_t i = 0; i < parts_.Count(); ++i) As<IOCLAny>(parts_.GetItem(i))->WriteJSON(object, parts_.GetName(i));
    object.EndObject();
  });
}

Ref<IOCLAny> TOCLTuple::GetPropertyValue(const Ref<IGelloProperty>& property) { return FindPart(property->GetName()); }

void TOCLTuple::SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) {
  SetPart(property->GetName(), value);
}

void TOCLTuple::AddPart(const std::string& name, const Ref<IOCLAny>& value) {
  if (parts_.IndexOf(name) >= 0) repeats_ = true;
  AddDistinctPart(name, value);
}

void TOCLTuple::AddDistinctPart(const std::string& name, const Ref<IOCLAny>& value) {
  // One count taken and moved in: a tuple is made per row of a query.
  parts_.Add(name, Ref<IInterface>(value));
  // The pointer holds no reference of its own; it stays valid because parts_ keeps the value.
  values_.push_back(value.get());
}

Ref<IOCLString> TOCLTuple::PartName(int32_t index) { return NewOCLString(parts_.GetName(index)); }

Ref<IOCLAny> TOCLTuple::GetPart(const std::string& name) {
  const int32_t i = parts_.IndexOf(name);
  return i < 0 ? Ref<IOCLAny>() : Ref<IOCLAny>(values_[static_cast<size_t>(i)]);
}

Ref<IOCLAny> TOCLTuple::GetPartHinted(const std::string& name, int32_t& hint) {
  // With a name repeated the first part of the name answers, so the hint
  // serves only a tuple without repeats.
  const int32_t h = hint;
  if (!repeats_ && h >= 0 && h < parts_.Count() && SameText(parts_.NameAt(h), name))
    return Ref<IOCLAny>(values_[static_cast<size_t>(h)]);
  const int32_t i = parts_.IndexOf(name);
  if (i < 0) return {};
  // A tuple with parts A and B, asked for "B" with hint 0, misses above, finds index 1 and leaves
  // the hint at 1 for the next tuple. A missing name leaves the hint as it was.
  hint = i;
  return Ref<IOCLAny>(values_[static_cast<size_t>(i)]);
}

void TOCLTuple::SetPart(const std::string& name, const Ref<IOCLAny>& value) {
  const int32_t i = parts_.IndexOf(name);
  if (i >= 0) {
    parts_.SetItem(i, name, value);
    // Without this line values_ would still point to the value SetItem has just replaced, which
    // may be gone.
    values_[static_cast<size_t>(i)] = value.get();
  } else {
    AddPart(name, value);
  }
}

}  // namespace qv
