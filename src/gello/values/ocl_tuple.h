// The GELLO Tuple: named parts in insertion order, read by name without
// regard to case.
#pragma once

#include <string>
#include <vector>

#include "gello/values/gello_value.h"
#include "hl7/interface_map.h"

namespace qv {

class IOCLTuple : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{84C3A090-C1A1-4BBF-A4D8-5BF4329B072F}"};
  // Appends a part under the upper-cased name; a name may repeat (the first wins).
  virtual void AddPart(const std::string& name, const Ref<IOCLAny>& value) = 0;
  virtual int32_t PartCount() = 0;
  virtual Ref<IOCLString> PartName(int32_t index) = 0;
  // Null when there is no such part.
  virtual Ref<IOCLAny> GetPart(const std::string& name) = 0;
  // GetPart, trying the position Hint first; Hint is left on the part found.
  // Tuples made alike keep their parts in one order, so a reader that keeps
  // its hint finds the part at the first try.
  virtual Ref<IOCLAny> GetPartHinted(const std::string& name, int32_t& hint) = 0;
  virtual std::string GetLabel() = 0;
  virtual Ref<IOCLAny> FindPart(const std::string& name) = 0;
  virtual void SetLabel(const std::string& text) = 0;
  // Replaces a part in place (keeping the name as written) or adds one.
  virtual void SetPart(const std::string& name, const Ref<IOCLAny>& value) = 0;
};

class TOCLTuple : public TOCLAny, public virtual IOCLTuple {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Tuple"; }
  Ref<IGelloType> GetGelloType() override { return type_; }
  void SetGelloType(const Ref<IGelloType>& type) override { type_ = type; }
  std::string AsString() override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  Ref<IOCLAny> GetPropertyValue(const Ref<IGelloProperty>& property) override;
  void SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) override;

  IOCLTuple* AsTupleValue() override { return this; }
  // Room for Count parts in all.
  void ReserveParts(size_t count) {
    parts_.Reserve(count);
    values_.reserve(count);
  }
  // AddPart for a name the tuple is known not to hold yet.
  void AddDistinctPart(const std::string& name, const Ref<IOCLAny>& value);
  void AddPart(const std::string& name, const Ref<IOCLAny>& value) override;
  int32_t PartCount() override { return parts_.Count(); }
  Ref<IOCLString> PartName(int32_t index) override;
  Ref<IOCLAny> GetPart(const std::string& name) override;
  Ref<IOCLAny> GetPartHinted(const std::string& name, int32_t& hint) override;
  std::string GetLabel() override { return label_; }
  Ref<IOCLAny> FindPart(const std::string& name) override { return GetPart(name); }
  void SetLabel(const std::string& text) override { label_ = text; }
  void SetPart(const std::string& name, const Ref<IOCLAny>& value) override;

 private:
  std::string label_;
  TInterfaceMap parts_;
  // The parts' values as parts_ holds them, already as values.
  std::vector<IOCLAny*> values_;
  bool repeats_ = false;  // a name was added twice
  Ref<IGelloType> type_;
};

}  // namespace qv
