// The outcome of a guideline decision step: the question, the answer, the
// reason and a weight, read back by GELLO as properties.
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {

class IOCLGLIFDecisionResult : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{1637222F-E9A5-4E53-87B7-73F1C6C2FC37}"};
  virtual Ref<IOCLBoolean> answer() = 0;
  virtual Ref<IOCLString> question() = 0;
  virtual Ref<IOCLString> reason() = 0;
  virtual Ref<IOCLInteger> weight() = 0;
  // The setters keep the values given, unchecked.
  virtual void SetAnswer(const Ref<IOCLBoolean>& value) = 0;
  virtual void SetQuestion(const Ref<IOCLString>& value) = 0;
  virtual void SetReason(const Ref<IOCLString>& value) = 0;
  virtual void SetWeight(const Ref<IOCLInteger>& value) = 0;
};

class TOCLGLIFDecisionResult : public TOCLAny, public virtual IOCLGLIFDecisionResult {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  // The declared type, also for values made without one.
  Ref<IGelloType> GetGelloType() override;
  std::string GetTypeName() override { return "GLIFDecisionResult"; }

  Ref<IOCLBoolean> answer() override { return answer_; }
  Ref<IOCLString> question() override { return question_; }
  Ref<IOCLString> reason() override { return reason_; }
  Ref<IOCLInteger> weight() override { return weight_; }
  void SetAnswer(const Ref<IOCLBoolean>& value) override { answer_ = value; }
  void SetQuestion(const Ref<IOCLString>& value) override { question_ = value; }
  void SetReason(const Ref<IOCLString>& value) override { reason_ = value; }
  void SetWeight(const Ref<IOCLInteger>& value) override { weight_ = value; }

 private:
  Ref<IOCLBoolean> answer_;
  Ref<IOCLString> question_;
  Ref<IOCLString> reason_;
  Ref<IOCLInteger> weight_;
};

}  // namespace qv
