// A counted holder of one name=value list, made empty on first use and
// handed around as IPropertyBag (the pooled HL7 request runner carries its
// request's settings in one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IPropertyBag : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{AFF382CC-DFC7-4860-B5B5-763A1F77092F}"};
  // "name=value" lines; the list lives as long as the bag.
  virtual std::vector<std::string>& GetList() = 0;
};

class TPropertyBag : public TebInterfacedObject, public IPropertyBag {
 public:
  std::vector<std::string>& GetList() override {
    if (!FList) FList = std::make_unique<std::vector<std::string>>();
    return *FList;
  }

 private:
  std::unique_ptr<std::vector<std::string>> FList;
};

}  // namespace qv
