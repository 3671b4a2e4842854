// Provider and Output: GELLO vocabulary for acting on results. A Provider
// names a health-care provider by the parts of an extended person
// identifier but keeps none of them; an Output holds a text and offers to
// send it, and sends nothing.
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "gello/values/ocl_string.h"

namespace qv {

// The read and write contract for eight parts, each a string with one getter and one setter. The
// parts are independent: nothing in the interface ties a check digit to its scheme or number, so a
// caller that needs a consistent set has to set them one by one.
class IOCLProvider : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{04ED0CB6-4770-46BA-89C2-6A62BAADE90C}"};
  virtual Ref<IOCLString> GetSourceTable() = 0;
  virtual Ref<IOCLString> GetAssigningAuthority() = 0;
  virtual Ref<IOCLString> GetAssigningFacility() = 0;
  virtual Ref<IOCLString> GetCheckDigitSchemeCode() = 0;
  virtual Ref<IOCLString> GetIdentifierCheckDigit() = 0;
  virtual Ref<IOCLString> GetIdentifierTypeCode() = 0;
  virtual Ref<IOCLString> GetIDNumber() = 0;
  virtual Ref<IOCLString> GetNametypeCode() = 0;
  virtual void SetAssigningAuthority(const Ref<IOCLString>& value) = 0;
  virtual void SetAssigningFacility(const Ref<IOCLString>& value) = 0;
  virtual void SetCheckDigitSchemeCode(const Ref<IOCLString>& value) = 0;
  virtual void SetIdentifierCheckDigit(const Ref<IOCLString>& value) = 0;
  virtual void SetIdentifierTypeCode(const Ref<IOCLString>& value) = 0;
  virtual void SetIDNumber(const Ref<IOCLString>& value) = 0;
  virtual void SetNametypeCode(const Ref<IOCLString>& value) = 0;
  virtual void SetSourceTable(const Ref<IOCLString>& value) = 0;
};

// Every part reads as no value and every write is dropped.
class TOCLProvider : public TOCLAny, public virtual IOCLProvider {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return "<to be done>"; }
  std::string GetTypeName() override { return "Provider"; }

  // An empty Ref, not a string of length zero: a caller must test the answer before calling
  // through it. This holds after a write too, so SetIDNumber followed by GetIDNumber still gives
  // an empty Ref.
  Ref<IOCLString> GetSourceTable() override { return {}; }
  Ref<IOCLString> GetAssigningAuthority() override { return {}; }
  Ref<IOCLString> GetAssigningFacility() override { return {}; }
  Ref<IOCLString> GetCheckDigitSchemeCode() override { return {}; }
  Ref<IOCLString> GetIdentifierCheckDigit() override { return {}; }
  Ref<IOCLString> GetIdentifierTypeCode() override { return {}; }
  Ref<IOCLString> GetIDNumber() override { return {}; }
  Ref<IOCLString> GetNametypeCode() override { return {}; }
  // The parameters are unnamed because the bodies are empty: no reference is kept, so a provider
  // does not prolong the life of a string handed to it.
  void SetAssigningAuthority(const Ref<IOCLString>&) override {}
  void SetAssigningFacility(const Ref<IOCLString>&) override {}
  void SetCheckDigitSchemeCode(const Ref<IOCLString>&) override {}
  void SetIdentifierCheckDigit(const Ref<IOCLString>&) override {}
  void SetIdentifierTypeCode(const Ref<IOCLString>&) override {}
  void SetIDNumber(const Ref<IOCLString>&) override {}
  void SetNametypeCode(const Ref<IOCLString>&) override {}
  void SetSourceTable(const Ref<IOCLString>&) override {}
};

// Pairs a text that can be read and replaced with three sends that differ in their addressee: an
// e-mail address with a subject, a provider, or a phone number. The text is not an argument of the
// sends.
class IOCLOutput : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{344DA606-3DDF-4E57-9CD0-7ED0EDC4A817}"};
  virtual Ref<IOCLString> GetText() = 0;
  virtual void SetText(const Ref<IOCLString>& value) = 0;
  // The three sends answer no value.
  virtual Ref<IOCLBoolean> SendEmail(const Ref<IOCLString>& emailAddress, const Ref<IOCLString>& subjectLine) = 0;
  virtual Ref<IOCLBoolean> SendHL7(const Ref<IOCLProvider>& doctor) = 0;
  virtual Ref<IOCLBoolean> SendSMS(const Ref<IOCLString>& phoneNumber) = 0;
};

// Its one piece of state is the text. The sends read neither that text nor their arguments, so
// they can be called in any order, and before SetText.
class TOCLOutput : public TOCLAny, public virtual IOCLOutput {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  // The text; empty without one.
  std::string AsString() override { return text_ ? text_->GetValue() : std::string(); }
  std::string GetTypeName() override { return "Output"; }

  // Gives an empty Ref until a text is set, whereas AsString turns that same state into an empty
  // string.
  Ref<IOCLString> GetText() override { return text_; }
  // Replaces the earlier text; an empty Ref takes the text away again, after which AsString is
  // empty.
  void SetText(const Ref<IOCLString>& value) override { text_ = value; }
  // The empty Ref is neither true nor false, so a caller must test it before asking for a truth
  // value.
  Ref<IOCLBoolean> SendEmail(const Ref<IOCLString>&, const Ref<IOCLString>&) override { return {}; }
  Ref<IOCLBoolean> SendHL7(const Ref<IOCLProvider>&) override { return {}; }
  Ref<IOCLBoolean> SendSMS(const Ref<IOCLString>&) override { return {}; }

 private:
  Ref<IOCLString> text_;
};

}  // namespace qv
