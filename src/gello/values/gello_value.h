// The base of every GELLO value: TGelloValue (type, text, XML and JSON forms,
// property access) and TOCLAny (equality, ordering, arithmetic hooks,
// definedness, type tests, method calls; the GELLO type "Any").
#pragma once

#include <functional>
#include <string>

#include "gello/values/gello_registry.h"
#include "util/json_writer.h"
#include "xml/xml_node.h"

namespace qv {

class IOCLString;

class TGelloValue : public TebInterfacedObject, public virtual IGelloValue {
 public:
  std::string GetTypeName() override;
  std::string AsJSON() override;
  std::string AsString() override { return "<undefined>"; }
  Ref<IGelloType> GetGelloType() override { return {}; }
  int32_t GetHashCode() override;
  void ReadFromXML(TXMLNode* element) override;
  Ref<IOCLAny> GetPropertyValue(const Ref<IGelloProperty>& property) override;
  void ReservedOperation() override {}
  void SetFromString(const std::string&) override {}
  void SetGelloType(const Ref<IGelloType>&) override {}
  void SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  void WriteToXML(TXMLNode* element) override;

  // The text stored in XML: the display text unless the value keeps a
  // locale-free form (numbers always write ".").
  virtual std::string XMLText() { return AsString(); }
  // Sets the value from its XML text.
  virtual void SetFromXMLText(const std::string& text) { SetFromString(text); }
};

class TOCLAny : public TGelloValue, public virtual IOCLAny {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  // Sets the undefined flag of a value made by CreateUndefined.
  static void MarkUndefined(const Ref<IOCLAny>& value);

  std::string GetTypeName() override { return "Any"; }
  Ref<IGelloType> GetGelloType() override { return GelloAnyType; }
  Ref<IOCLAny> GetPropertyValue(const Ref<IGelloProperty>& property) override;
  void SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) override;

  TObject* Self() override { return this; }
  // Every value below answers AsBooleanValue ... AsStringValue for itself: a
  // class that implements one of those interfaces overrides its answer.
  bool AnswersKinds() override { return true; }
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override { return {}; }
  Ref<IOCLAny> CallMethod(TGelloMethodCallback callback, const Ref<IGelloList>& args) override;
  Ref<IOCLAny> GenericAdd(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericDivide(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericMultiply(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericNegate() override;
  Ref<IOCLAny> GenericSqrt() override;
  Ref<IOCLAny> GenericSubtract(const Ref<IOCLAny>& other) override;
  Ref<IOCLObservation> AsObservation() override;
  Ref<IOCLAny> GetNamedProperty(const std::string& name) override;
  Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other) override;
  bool HasInterface(const Ref<IGelloType>& type) override;
  bool IsTypeName(const std::string& name) override;
  Ref<IOCLBoolean> IsDefined() override;
  bool SameHash(const Ref<IOCLAny>& other) override;
  bool IsNull() override { return false; }
  bool IsOfType(const Ref<IGelloType>& type) override;
  bool IsCollection() override;
  Ref<IOCLBoolean> IsTypeOfName(const Ref<IOCLString>& name) override;
  Ref<IOCLBoolean> IsUndefined() override;
  void AssignFrom(const Ref<IOCLAny>&) override {}
  Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> NotEquals(const Ref<IOCLAny>& other) override;

  // A new String holding AsString.
  Ref<IOCLString> AsOCLString();
  // One GELLO property per published property of a class's table.
  static void RegisterPublishedProperties(const Ref<IGelloRegistry>& registry, const Ref<IGelloType>& type,
                                          const TPropertyTable& table, const std::string& className);

  bool GetUndefinedFlag() const { return undefined_; }

 private:
  bool undefined_ = false;
};

// The limits of an interval value, which ordering compares against.
// The limits and relations of every interval value (ocl_interval.h).
class IOCLInterval : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{1DEA1EB9-EA1E-442F-9B43-D13B8CDE03B5}"};
  virtual Ref<IOCLBoolean> AfterValue(const Ref<IOCLAny>& x) = 0;
  virtual Ref<IOCLBoolean> AfterInterval(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> BeforeValue(const Ref<IOCLAny>& x) = 0;
  virtual Ref<IOCLBoolean> BeforeInterval(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> ContainsValue(const Ref<IOCLAny>& x) = 0;
  virtual Ref<IOCLBoolean> ContainsInterval(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> During(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> FinishedBy(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> Finishes(const Ref<IOCLInterval>& x) = 0;
  virtual bool GetLowerClosed() = 0;
  virtual bool GetUpperClosed() = 0;
  virtual Ref<IOCLAny> Getinterval_length() = 0;
  virtual Ref<IOCLAny> Getlower_limit() = 0;
  virtual Ref<IOCLAny> Getupper_limit() = 0;
  virtual Ref<IOCLBoolean> Meets(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> MetBy(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> OverlappedBy(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> Overlaps(const Ref<IOCLInterval>& x) = 0;
  virtual void SetLowerClosed(bool closed) = 0;
  virtual void SetUpperClosed(bool closed) = 0;
  virtual void Setlower_limit(const Ref<IOCLAny>& limit) = 0;
  virtual void Setupper_limit(const Ref<IOCLAny>& limit) = 0;
  virtual Ref<IOCLBoolean> StartedBy(const Ref<IOCLInterval>& x) = 0;
  virtual Ref<IOCLBoolean> Starts(const Ref<IOCLInterval>& x) = 0;
  Ref<IOCLAny> GetLow() { return Getlower_limit(); }
  Ref<IOCLAny> GetHigh() { return Getupper_limit(); }
};

// Writes a nested JSON value (an object or an array) under a name, or as a
// bare element when the name is empty.
void WriteJSONNested(TJSONEncoder& encoder, const std::string& name, const std::function<void(TJSONEncoder&)>& body);

// Observations are made by the clinical bindings; until they land a value
// that is no observation answers nothing here.
using TUndefinedObservationMaker = std::function<Ref<IOCLObservation>()>;
void SetUndefinedObservationMaker(TUndefinedObservationMaker maker);

}  // namespace qv
