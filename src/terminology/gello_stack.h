// A last-in-first-out stack of GELLO values: the semantic value stacks of
// the SNOMED CT expression parser. It is a GELLO value so it can travel as
// one, but it is not registered as a GELLO type.
#pragma once

#include <vector>

#include "gello/values/gello_value.h"

namespace qv {

class IGelloStack : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{AC33D20F-5A62-492C-8045-A8CA783B406E}"};
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  // Top and Pop raise EGelloException "Stack is empty" on an empty stack,
  // which stays as it was.
  virtual Ref<IOCLAny> Top() = 0;
  virtual Ref<IOCLAny> Pop() = 0;
  virtual void Push(const Ref<IOCLAny>& value) = 0;
};

class TGelloStack : public TOCLAny, public virtual IGelloStack {
 public:
  std::string GetTypeName() override { return "GelloStack"; }
  void Clear() override { items_.clear(); }
  bool IsEmpty() override { return items_.empty(); }
  Ref<IOCLAny> Top() override;
  Ref<IOCLAny> Pop() override;
  void Push(const Ref<IOCLAny>& value) override { items_.push_back(value); }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Ref<IOCLAny>> items_;
};

}  // namespace qv
