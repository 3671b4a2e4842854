// A model with two text fields of the PID by path, and field links that
// record what they hear, for the tests of the model and its links.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editing/hl7_field_link.h"

namespace qv::test {

// "SetID" is PID-1 and "Date_Of_Birth" PID-7, read and written as text.
class TPIDFieldModel : public THL7EditingModelBase {
 public:
  void GetFieldValue(THL7SegmentType segment, const THL7DataTypes&, Ref<IInterface>& value,
                     const std::string& path) override {
    if (segment != sPID) return;
    if (path == "SetID") value = MakeRef<TSimpleHL7DataType>(GetPID()->GetSetID());
    if (path == "Date_Of_Birth") value = MakeRef<TSimpleHL7DataType>(GetPID()->GetDate_Of_Birth());
  }
  void SetFieldValue(THL7SegmentType segment, const THL7DataTypes&, THL7Dependants&, const Ref<IInterface>& value,
                     const std::string& path) override {
    ++writes;
    Ref<IHL7SimpleTypes> text = As<IHL7SimpleTypes>(value);
    if (segment != sPID) return;
    if (path == "SetID") GetPID()->SetSetID(text->GetSimpleTypeValue());
    if (path == "Date_Of_Birth") GetPID()->SetDate_Of_Birth(text->GetSimpleTypeValue());
  }
  int writes = 0;
};

// Each link writes "name:key" into the shared log; on "LOAD" it also reads
// its field into Shown.
class TLinkBoard {
 public:
  struct TLink {
    THL7FieldLink link;
    std::string shown;
  };
  TLink& Add(const std::string& name, THL7EditingModelBase& model, const std::string& path) {
    auto l = std::make_unique<TLink>();
    TLink* raw = l.get();
    raw->link.SetServerComponent(&model);
    raw->link.SetSegment(sPID);
    raw->link.SetFieldName(path);
    raw->link.AllowedTypes = HL7DataTypes({dtHL7ST});
    raw->link.OnSignalFired = [this, raw, name](TCustomSigClient&, const std::string& key, ISignalServer&) {
      calls.push_back(name + ":" + key);
      if (key != "LOAD") return;
      Ref<IInterface> value;
      raw->link.GetValue(value);
      Ref<IHL7SimpleTypes> text = Supports<IHL7SimpleTypes>(value);
      raw->shown = text ? text->GetSimpleTypeValue() : "<nil>";
    };
    links_.push_back(std::move(l));
    return *raw;
  }
  std::vector<std::string> calls;

 private:
  std::vector<std::unique_ptr<TLink>> links_;
};

}  // namespace qv::test
