// Cursors over a GELLO collection. An iterator holds its collection, reads
// it afresh at each step, and starts at position 0.
#pragma once

#include <string>

#include "gello/values/ocl_collection.h"

namespace qv {

class IOCLIterator : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{1EA2E532-5DFA-4F66-B9C0-212C917A67F3}"};
  virtual Ref<IOCLBoolean> AtEnd() = 0;
  virtual Ref<IOCLAny> Current() = 0;
  // True when the traversal is exhausted (Element cleared); otherwise hands
  // out the element at the position and moves on.
  virtual bool Next(Ref<IOCLAny>& element) = 0;
  virtual Ref<IOCLBoolean> GetOption() = 0;
  virtual void Advance() = 0;
  virtual void SetCurrent(const Ref<IOCLAny>& value) = 0;
  virtual void Reset() = 0;
};

class IOCLBidirectionalIterator : public virtual IOCLIterator {
 public:
  static constexpr TGUID IID{"{0A61098C-35AD-42F1-9D56-D1CE49D412B2}"};
  virtual Ref<IOCLBoolean> BeforeStart() = 0;
  virtual void Back() = 0;
};

class TOCLIterator : public TOCLAny, public virtual IOCLIterator {
 public:
  TOCLIterator(const Ref<IOCLCollection>& collection, std::string label, bool option)
      : collection_(collection), label_(std::move(label)), option_(option) {}
  std::string GetTypeName() override { return "Iterator"; }
  Ref<IGelloType> GetGelloType() override { return {}; }

  Ref<IOCLBoolean> AtEnd() override;
  Ref<IOCLAny> Current() override { return collection_->GetItem(position_); }
  bool Next(Ref<IOCLAny>& element) override;
  Ref<IOCLBoolean> GetOption() override;
  void Advance() override { ++position_; }
  void SetCurrent(const Ref<IOCLAny>& value) override { collection_->SetItem(position_, value); }
  void Reset() override { position_ = 0; }
  const std::string& GetLabel() const { return label_; }

 protected:
  Ref<IOCLCollection> collection_;
  std::string label_;
  bool option_;
  int32_t position_ = 0;
};

class TOCLBidirectionalIterator : public TOCLIterator, public virtual IOCLBidirectionalIterator {
 public:
  using TOCLIterator::TOCLIterator;
  Ref<IOCLBoolean> BeforeStart() override;
  void Back() override { --position_; }
};

}  // namespace qv
