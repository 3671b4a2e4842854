// The GELLO types Boolean (three-valued) and String (UTF-8 text whose size
// and positions count characters).
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "gello/values/ocl_bool.h"

namespace qv {

class IOCLInteger;

class IOCLString : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{C5BBB951-6C33-4CFD-A231-EEBE4C4D52BB}"};
  virtual std::string GetValue() = 0;
  virtual void SetValue(const std::string& text) = 0;
  virtual Ref<IOCLInteger> Size() = 0;
  virtual Ref<IOCLString> Concat(const Ref<IOCLString>& other) = 0;
  // 1-based start, length in characters.
  virtual Ref<IOCLString> Substring(const Ref<IOCLInteger>& start, const Ref<IOCLInteger>& length) = 0;
  virtual Ref<IOCLString> ToUpper() = 0;
  virtual Ref<IOCLString> ToLower() = 0;
};

// Holds one of three states and can be changed in place, so a change shows through other
// references to the same object. The connectives answer new objects instead.
class TOCLBoolean : public TOCLAny, public virtual IOCLBoolean {
 public:
  TOCLBoolean() = default;
  explicit TOCLBoolean(TOCLBool value) : value_(value) {}
  static Ref<IOCLBoolean> CreateFromBoolean(bool value);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return OCLBoolToStr(value_); }
  Ref<IGelloType> GetGelloType() override { return GelloBooleanType; }
  // A text naming no truth value raises an error naming the text.
  void SetFromString(const std::string& text) override;
  std::string GetTypeName() override { return "Boolean"; }
  int32_t GetHashCode() override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> NotEquals(const Ref<IOCLAny>& other) override;

  // A plain pointer to this object, which takes no reference: it is valid only as long as
  // something else keeps the value alive.
  IOCLBoolean* AsBooleanValue() override { return this; }
  bool IsTrue() override;
  TOCLBool GetValue() override { return value_; }
  Ref<IOCLBoolean> And(const Ref<IOCLBoolean>& other) override;
  Ref<IOCLBoolean> Implies(const Ref<IOCLBoolean>& other) override;
  Ref<IOCLBoolean> Not() override;
  Ref<IOCLBoolean> Or(const Ref<IOCLBoolean>& other) override;
  Ref<IOCLBoolean> Xor(const Ref<IOCLBoolean>& other) override;
  // Can only reach true or false; setting unknown takes SetValue.
  void SetBoolean(bool value) override { value_ = value ? TOCLBool::oclTrue : TOCLBool::oclFalse; }
  void SetValue(TOCLBool value) override { value_ = value; }
  // The qualified call matters: without TOCLAny:: this override would call itself without end.
  Ref<IOCLString> AsOCLString() override { return TOCLAny::AsOCLString(); }

 private:
  // A Boolean made without a value is unknown, so until it is set IsTrue raises and WriteJSON
  // writes null.
  TOCLBool value_ = TOCLBool::oclUnknown;
};

// Takes the bytes as given, with no check that they are valid UTF-8. Equals and GetHashCode both
// use the exact bytes, so equal texts have equal hashes; a change to one, such as ignoring case,
// needs the same change in the other.
class TOCLString : public TOCLAny, public virtual IOCLString {
 public:
  IOCLString* AsStringValue() override { return this; }
  TOCLString() = default;
  explicit TOCLString(std::string value) : value_(std::move(value)) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return value_; }
  Ref<IGelloType> GetGelloType() override { return GelloStringType; }
  void SetFromString(const std::string& text) override { value_ = text; }
  std::string GetTypeName() override { return "String"; }
  int32_t GetHashCode() override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> NotEquals(const Ref<IOCLAny>& other) override;

  // GetValue and SetValue go through the virtual AsString and SetFromString, so a subclass that
  // overrides those two changes these as well. Size, Concat, Compare and the others read value_ of
  // this object directly and would not follow.
  std::string GetValue() override { return AsString(); }
  void SetValue(const std::string& text) override { SetFromString(text); }
  Ref<IOCLInteger> Size() override;
  Ref<IOCLString> Concat(const Ref<IOCLString>& other) override;
  Ref<IOCLString> Substring(const Ref<IOCLInteger>& start, const Ref<IOCLInteger>& length) override;
  Ref<IOCLString> ToUpper() override;
  Ref<IOCLString> ToLower() override;

 private:
  std::string value_;
};

Ref<IOCLString> NewOCLString(const std::string& text);
Ref<IOCLBoolean> NewOCLBoolean(TOCLBool value);

}  // namespace qv
