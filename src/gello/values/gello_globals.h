// The shared constant values every value class and node uses instead of
// making new ones: True, False, Unknown, Null, the empty String, the default
// code system and the Integer 0.
#pragma once

#include "gello/values/gello_types.h"

namespace qv {

class IOCLString;
class IOCLInteger;

class IGelloGlobals : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9903AEC3-4A17-444C-B0E8-6096E62CD73A}"};
  virtual Ref<IOCLBoolean> False() = 0;
  virtual Ref<IOCLBoolean> True() = 0;
  virtual Ref<IOCLAny> Null() = 0;
  virtual Ref<IOCLBoolean> Unknown() = 0;
  virtual Ref<IOCLString> EmptyString() = 0;
  virtual Ref<IOCLString> DefaultCodeSystem() = 0;
  virtual Ref<IOCLBoolean> BooleanOf(bool value) = 0;
  virtual Ref<IOCLBoolean> FromOCLBool(TOCLBool value) = 0;
  virtual Ref<IOCLInteger> Zero() = 0;
};

// The shared object, created on the first call.
Ref<IGelloGlobals> GetGelloGlobals();
// The shared object without taking a count, for a caller that uses it at
// once: it lives until ClearGelloGlobals.
IGelloGlobals* GelloGlobalsHeld();
// Drops the shared object; the next call makes new values.
void ClearGelloGlobals();

}  // namespace qv
