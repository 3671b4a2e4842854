// A repeating coded-value list held in memory, for the choosers that offer
// an archetype's codes (filled by TOntology::ExportCodes).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_values.h"

namespace qv {

// A coded-value list in memory: asking for the item one past the end
// appends an empty one, as the repeating fields of a message do.
class TCodeList final : public TebInterfacedObject, public IHL7CEList {
 public:
  int Count() override { return static_cast<int>(items_.size()); }
  int Add(const Ref<IHL7CE>& value) override {
    items_.push_back(MakeRef<TDefaultCE>(value->GetIdentifier(), value->GetText(), value->GetNameOfCodingSystem(),
                                         value->GetAlternateIdentifier(), value->GetAlternateText(),
                                         value->GetNameOfAlternateCodingSystem()));
    return Count() - 1;
  }
  Ref<IHL7CE> Item(int index) override {
    if (index == Count()) items_.push_back(MakeRef<TDefaultCE>());
    if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
  }
  void Delete(int index) override {
    if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + index);
  }
  void Swap(int a, int b) override { std::swap(items_.at(static_cast<size_t>(a)), items_.at(static_cast<size_t>(b))); }

 private:
  std::vector<Ref<IHL7CE>> items_;
};

// The list's entries as the chooser shows them: "code - text".
inline std::vector<std::string> CodeChoices(const Ref<IHL7CEList>& codes) {
  std::vector<std::string> shown;
  for (int i = 0; i < codes->Count(); ++i) shown.push_back(codes->Item(i)->GetIdentifier() + " - " + codes->Item(i)->GetText());
  return shown;
}

}  // namespace qv
