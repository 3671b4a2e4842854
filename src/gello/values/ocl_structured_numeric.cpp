/*
 * Registers the GELLO type StructuredNumeric and answers its four SN accessors. Each registered
 * method is a Dispatch instance that only calls InvokeMethod with a fixed name, so a call through
 * the type and a call by name end in the same code. InvokeMethod tries the inherited Real methods
 * first and turns to the SN only when they give no result.
 */
#include "gello/values/ocl_structured_numeric.h"

#include <stdexcept>

#include "gello/values/gello_registry.h"
#include "gello/values/ocl_string.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

// The four methods have one implementation: the name dispatch.
template <const char* Name>
Ref<IOCLAny> Dispatch(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return self->InvokeMethod(Name, args);
}
// Named arrays are needed because a string literal cannot be a template argument. They are in
// upper case because InvokeMethod compares them with the upper-cased name: "get_num1" becomes
// "GET_NUM1".
constexpr char kComparator[] = "GET_COMPARATOR", kNum1[] = "GET_NUM1", kNum2[] = "GET_NUM2",
               kSeperator[] = "GET_SEPERATOR";

const TGelloStartupStep structuredNumericStep(26, [](const Ref<IGelloRegistry>& r) {
  TOCLStructuredNumeric::RegisterType(r);
});
const TClassRegistration<TOCLStructuredNumeric> structuredNumericClass("TOCLStructuredNumeric");

}  // namespace

const IGelloValueClass& TOCLStructuredNumeric::Class() {
  static const TGelloValueClassOf<TOCLStructuredNumeric> cls("TOCLStructuredNumeric");
  return cls;
}

Ref<IGelloType> TOCLStructuredNumeric::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("StructuredNumeric", gkPlain, GelloAnyType, &Class(), IOCLReal::IID);
  t->SetClassName("TOCLStructuredNumeric");
  t->AddMethod("get_comparator", {}, {}, GelloStringType, Dispatch<kComparator>);
  t->AddMethod("get_num1", {}, {}, GelloRealType, Dispatch<kNum1>);
  t->AddMethod("get_num2", {}, {}, GelloRealType, Dispatch<kNum2>);
  t->AddMethod("get_seperator", {}, {}, GelloStringType, Dispatch<kSeperator>);
  return t;
}

Ref<IOCLAny> TOCLStructuredNumeric::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  const std::string n = AsciiUpper(name);
  Ref<IOCLAny> result = TOCLReal::InvokeMethod(n, args);
  if (!result && !n.empty() && n[0] == 'G') {
    const bool known = n == kComparator || n == kNum1 || n == kNum2 || n == kSeperator;
    // All four names need the SN, so this test comes before any use of sn_; an unknown name goes
    // on to the error below.
    if (known && !sn_) throw std::runtime_error("StructuredNumeric holds no value");
    if (n == kComparator) result = NewOCLString(sn_->GetComparator());
    else if (n == kNum1) result = num1_;
    else if (n == kNum2) result = NewOCLReal(GelloTextToFloat(sn_->GetNum2()));
    else if (n == kSeperator) result = NewOCLString(sn_->GetSeparator());
  }
  if (!result) throw std::runtime_error("Unknown Method \"" + n + "\" or Invalid parameter list");
  return result;
}

}  // namespace qv
