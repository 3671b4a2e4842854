// A model that keeps each field by its path, as the bound controls' tests
// need: a read hands out the stored value, a write stores a copy and is
// counted.
#pragma once

#include <map>
#include <string>

#include "editing/hl7_field_link.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"

namespace qv::test {

class TFieldStoreModel : public THL7EditingModelBase {
 public:
  void GetFieldValue(THL7SegmentType, const THL7DataTypes&, Ref<IInterface>& value, const std::string& path) override {
    auto it = fields.find(path);
    if (it != fields.end()) value = it->second;
  }
  void SetFieldValue(THL7SegmentType, const THL7DataTypes&, THL7Dependants&, const Ref<IInterface>& value,
                     const std::string& path) override {
    ++writes;
    fields[path] = Copy(value);
  }
  void SetText(const std::string& path, const std::string& text) { fields[path] = MakeRef<TSimpleHL7DataType>(text); }
  // The stored text; "<none>" for a field never written.
  std::string Text(const std::string& path) {
    auto it = fields.find(path);
    return it == fields.end() ? "<none>" : As<IHL7SimpleTypes>(it->second)->GetSimpleTypeValue();
  }
  static Ref<IInterface> Copy(const Ref<IInterface>& value) {
    if (Ref<IHL7XTNList> list = Supports<IHL7XTNList>(value)) {
      Ref<IHL7XTNList> copy = MakeRef<TXTNDecoder>();
      CopyXTNList(list, copy);
      return copy;
    }
    if (Ref<IHL7XADList> list = Supports<IHL7XADList>(value)) {
      Ref<IHL7XADList> copy = MakeRef<TXADDecoder>();
      CopyXADList(list, copy);
      return copy;
    }
    if (Ref<IHL7CXList> list = Supports<IHL7CXList>(value)) {
      Ref<IHL7CXList> copy = MakeRef<TCXDecoder>();
      CopyCXList(list, copy);
      return copy;
    }
    if (Ref<IHL7XCNList> list = Supports<IHL7XCNList>(value)) {
      Ref<IHL7XCNList> copy = MakeRef<TXCNDecoder>();
      CopyXCNList(list, copy);
      return copy;
    }
    if (Ref<IHL7XPNList> list = Supports<IHL7XPNList>(value)) {
      Ref<IHL7XPNList> copy = MakeRef<TXPNDecoder>();
      CopyXPNList(list, copy);
      return copy;
    }
    if (Ref<IHL7XCN> xcn = Supports<IHL7XCN>(value)) {
      Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
      CopyXCN(xcn, copy);
      return copy;
    }
    if (Ref<IHL7CE> ce = Supports<IHL7CE>(value)) {
      Ref<IHL7CE> copy = MakeRef<TDefaultCE>();
      CopyCE(ce, copy);
      return copy;
    }
    if (Ref<IHL7XPN> xpn = Supports<IHL7XPN>(value)) {
      Ref<IHL7XPN> copy = MakeRef<TDefaultXPN>();
      CopyXPN(xpn, copy);
      return copy;
    }
    return MakeRef<TSimpleHL7DataType>(As<IHL7SimpleTypes>(value)->GetSimpleTypeValue());
  }
  std::map<std::string, Ref<IInterface>> fields;
  int writes = 0;
};

// Binds a control to a PID field of the model.
template <class C>
void Bind(C& control, THL7EditingModelBase& model, const std::string& path) {
  control.SetHL7Model(&model);
  control.SetHL7Segment(sPID);
  if (!path.empty()) control.SetHL7Fieldname(path);
}

}  // namespace qv::test
