// The GELLO null value: the shared Null of the globals stands for every
// missing value and position.
#pragma once

#include "gello/values/gello_value.h"

namespace qv {

class TOCLNull : public TOCLAny {
 public:
  std::string AsString() override { return "<undefined>"; }
  std::string GetTypeName() override { return "Undefined"; }
  Ref<IGelloType> GetGelloType() override { return GelloAnyType; }
  bool IsNull() override { return true; }
};

}  // namespace qv
