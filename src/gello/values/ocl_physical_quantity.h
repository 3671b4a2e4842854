// GELLO PhysicalQuantity: a measure of the units algebra, optionally with the
// coded analyte it measures, and the analyte conversion behind `canonical`.
#pragma once

#include <string>

#include "gello/values/gello_measure.h"
#include "gello/values/gello_value.h"
#include "gello/values/ocl_concept.h"
#include "gello/values/ocl_interval.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {

// IOCLAny is a virtual base so that a class which reaches it by more than one virtual path still
// holds a single IOCLAny. Conversion and arithmetic answer through the return value, while the two
// setters return nothing and act on the receiver.
class IOCLPhysicalQuantity : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{1D3C99F5-99F4-488B-AB2E-0A0076F4A222}"};
  // Unit and number go in together. The interface has no setter for one of them alone, so a caller
  // who wants to change just the number must name the unit again or put in a whole measure with
  // SetMeasure.
  virtual void SetUnitsAndValue(const std::string& UnitText, double Value) = 0;
  virtual Ref<IOCLPhysicalQuantity> Canonical(const Ref<IOCLBoolean>& SIUnits) = 0;
  virtual Ref<IOCLPhysicalQuantity> ConvertTo(const Ref<IOCLString>& Units) = 0;
  virtual Ref<IOCLPhysicalQuantity> DivideByQuantity(const Ref<IOCLPhysicalQuantity>& Other) = 0;
  virtual Ref<IOCLPhysicalQuantity> DivideByReal(const Ref<IOCLReal>& X) = 0;
  virtual Ref<IGelloMeasure> GetMeasure() = 0;
  virtual Ref<IOCLCodedValue> GetAnalyte() = 0;
  virtual Ref<IOCLString> GetQuantityUnit() = 0;
  virtual Ref<IOCLReal> GetQuantityValue() = 0;
  virtual Ref<IOCLPhysicalQuantity> SubtractQuantity(const Ref<IOCLPhysicalQuantity>& Other) = 0;
  virtual Ref<IOCLPhysicalQuantity> SubtractReal(const Ref<IOCLReal>& X) = 0;
  virtual Ref<IOCLPhysicalQuantity> MultiplyByQuantity(const Ref<IOCLPhysicalQuantity>& Other) = 0;
  virtual Ref<IOCLPhysicalQuantity> MultiplyByReal(const Ref<IOCLReal>& X) = 0;
  virtual Ref<IOCLPhysicalQuantity> AddQuantity(const Ref<IOCLPhysicalQuantity>& Other) = 0;
  virtual Ref<IOCLPhysicalQuantity> AddReal(const Ref<IOCLReal>& X) = 0;
  virtual void SetMeasure(const Ref<IGelloMeasure>& Measure) = 0;
};

// The state is two references, the measure and the analyte. There is no separate number or unit
// text, so the unit and value getters have the measure alone to answer from, and a quantity
// without a measure has neither.
class TOCLPhysicalQuantity : public TOCLAny, public virtual IOCLPhysicalQuantity {
 public:
  // The null quantity: no measure.
  TOCLPhysicalQuantity() = default;
  TOCLPhysicalQuantity(const std::string& UnitText, double Value);
  static Ref<TOCLPhysicalQuantity> CreateWithAnalyte(const std::string& UnitText, const Ref<IOCLCodedValue>& Analyte,
                                                     double Value);
  static Ref<TOCLPhysicalQuantity> CreateFromMeasure(const Ref<IGelloMeasure>& Measure);
  // "<number> <unit>"; a bad number raises the conversion error.
  static Ref<TOCLPhysicalQuantity> CreateFromText(const std::string& Text);
  static Ref<TOCLPhysicalQuantity> CreateLike(const Ref<IOCLPhysicalQuantity>& Other, double Value);

  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  void SetUnitsAndValue(const std::string& UnitText, double Value) override;
  Ref<IOCLPhysicalQuantity> Canonical(const Ref<IOCLBoolean>& SIUnits) override;
  Ref<IOCLPhysicalQuantity> ConvertTo(const Ref<IOCLString>& Units) override;
  Ref<IOCLPhysicalQuantity> DivideByQuantity(const Ref<IOCLPhysicalQuantity>& Other) override;
  Ref<IOCLPhysicalQuantity> DivideByReal(const Ref<IOCLReal>& X) override;
  // Hands the field out unchecked, so the null quantity answers a null reference here. Code that
  // cannot go on without a measure uses the private Measure(), which asserts instead.
  Ref<IGelloMeasure> GetMeasure() override { return FMeasure; }
  // Null when the quantity was made without an analyte, so test the result before using it.
  Ref<IOCLCodedValue> GetAnalyte() override { return FAnalyte; }
  Ref<IOCLString> GetQuantityUnit() override;
  Ref<IOCLReal> GetQuantityValue() override;
  Ref<IOCLPhysicalQuantity> SubtractQuantity(const Ref<IOCLPhysicalQuantity>& Other) override;
  Ref<IOCLPhysicalQuantity> SubtractReal(const Ref<IOCLReal>& X) override;
  Ref<IOCLPhysicalQuantity> MultiplyByQuantity(const Ref<IOCLPhysicalQuantity>& Other) override;
  Ref<IOCLPhysicalQuantity> MultiplyByReal(const Ref<IOCLReal>& X) override;
  Ref<IOCLPhysicalQuantity> AddQuantity(const Ref<IOCLPhysicalQuantity>& Other) override;
  Ref<IOCLPhysicalQuantity> AddReal(const Ref<IOCLReal>& X) override;
  // Replaces the measure and leaves FAnalyte as it is: a quantity that had an analyte keeps it
  // beside the new measure. Passing null turns the object back into a null quantity.
  void SetMeasure(const Ref<IGelloMeasure>& Measure) override { FMeasure = Measure; }

  std::string AsString() override;
  // Answers from a shared variable and not from the object, so the type has to be registered
  // before a value is asked for it.
  Ref<IGelloType> GetGelloType() override { return GelloPhysicalQuantityType; }
  std::string GetTypeName() override { return "PhysicalQuantity"; }
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  // The Generic operators take an untyped operand, while the typed arithmetic comes in a Quantity
  // form and a Real form, so the kind of operand has to be settled at run time.
  Ref<IOCLAny> GenericAdd(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericDivide(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericMultiply(const Ref<IOCLAny>& other) override;
  // Takes no operand and has no typed counterpart in IOCLPhysicalQuantity, unlike the other four
  // Generic operators.
  Ref<IOCLAny> GenericSqrt() override;
  Ref<IOCLAny> GenericSubtract(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other) override;

 private:
  // The measure, or the assertion "No Measure supplied".
  const Ref<IGelloMeasure>& Measure() const;

  // Null after default construction and after SetMeasure with a null reference.
  Ref<IGelloMeasure> FMeasure;
  // No setter is declared for it, and CreateWithAnalyte is the one factory with an analyte
  // parameter, so users of the interface can read the analyte but not exchange it.
  Ref<IOCLCodedValue> FAnalyte;
};

// Adds no operations to IOCLInterval. Its own C++ type and IID are what tell a quantity interval
// from other intervals.
class IOCLPhysicalQuantityInterval : public virtual IOCLInterval {
 public:
  static constexpr TGUID IID{"{71983202-77DD-4191-A807-11A4454F38C4}"};
};

// An interval whose limits are quantities; limits compare after conversion.
class TOCLPhysicalQuantityInterval : public TOCLInterval, public virtual IOCLPhysicalQuantityInterval {
 public:
  using TOCLInterval::TOCLInterval;
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  Ref<IGelloType> GetGelloType() override { return GelloPhysicalQuantityIntervalType; }
  std::string GetTypeName() override { return "PhysicalQuantityInterval"; }
};

// The working object of an analyte conversion (not a registered GELLO type).
class TOCLPQConversion : public TOCLAny {
 public:
  // Raises "PQConversion: unable to locate conversion for (<code>,<system>)".
  TOCLPQConversion(const std::string& Code, const std::string& CodeSystem);
  // The factor has a getter but no setter, so code outside the class cannot change it after
  // construction.
  double GetConversionFactor() const;
  Ref<TGelloMeasureUnits> GetFromUnits() const { return FFromUnits; }
  Ref<TGelloSubstance> GetSubstance() const { return FSubstance; }
  Ref<TGelloMeasureUnits> GetToUnits() const { return FToUnits; }
  // Each setter swaps one reference and recomputes nothing: after new units are put in,
  // GetConversionFactor still answers the factor it had before.
  void SetFromUnits(const Ref<TGelloMeasureUnits>& U) { FFromUnits = U; }
  void SetSubstance(const Ref<TGelloSubstance>& S) { FSubstance = S; }
  void SetToUnits(const Ref<TGelloMeasureUnits>& U) { FToUnits = U; }

 private:
  // Starts at zero, so the object is of no use for converting until the constructor has put a
  // factor here.
  double FFactor = 0;
  Ref<TGelloMeasureUnits> FFromUnits;
  Ref<TGelloSubstance> FSubstance;
  Ref<TGelloMeasureUnits> FToUnits;
};

}  // namespace qv
