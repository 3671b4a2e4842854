// What the generated data-type classes stand on: the typed-object base, the
// data-type interfaces, the published-property tables, and the free-text
// interfaces that only the typed classes answer.
#pragma once

#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7types/hl7_message_base.h"
#include "platform/published.h"

namespace qv {

class IHL7FreeText : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7B8C48FA-94E9-4AF9-B0CD-66EC9EFF6A98}"};
  virtual std::string GetFreeText() = 0;
  virtual void SetFreeText(const std::string& Value) = 0;
};

// The subcomponents after the first of a free text's component 1, each
// with the "&" that split it off, up to the first empty one.
class IHL7FTSubComponents : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C6BFE6EC-7E76-4C6D-803E-122D2FBDA3C4}"};
  virtual std::string GetExtraSubComponents() = 0;
};

// Sets one of the message's options for the guard's life, then puts the
// old value back, also when the read in between raises.
class TOptionGuard {
 public:
  using TGetter = bool (IHL7Message::*)() const;
  using TSetter = void (IHL7Message::*)(bool);
  TOptionGuard(Ref<IHL7Message> Message, TGetter Get, TSetter Set, bool Value)
      : message_(std::move(Message)), set_(Set), old_(((*message_).*Get)()) {
    ((*message_).*set_)(Value);
  }
  ~TOptionGuard() { ((*message_).*set_)(old_); }
  TOptionGuard(const TOptionGuard&) = delete;
  TOptionGuard& operator=(const TOptionGuard&) = delete;

 private:
  Ref<IHL7Message> message_;
  TSetter set_;
  bool old_;
};

inline TOptionGuard WordWrap(THL7MessageBase& Object, bool On) {
  return TOptionGuard(Object.HL7Message(), &IHL7Message::GetWordWrap, &IHL7Message::SetWordWrap, On);
}

}  // namespace qv
