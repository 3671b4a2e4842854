// What the units-of-measure language needs of the units registry of the
// GELLO type system: units as products of base units with integer exponents
// and a factor, substances with their molar-mass unit, and the registry
// that names them. The GELLO values install their registry; until then a
// small stand-in serves, filled once from the built-in definitions
// (resource "BASEUNITS" of type "TXT") on first use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IGelloSubstance;

class IGelloMeasureUnits : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{341FE7B8-8877-42A0-A2C0-255EC0DCE2B2}"};
  virtual std::string GetName() = 0;
  virtual double GetFactor() = 0;
  // Exponents added, factors multiplied.
  virtual Ref<IGelloMeasureUnits> Multiply(const Ref<IGelloMeasureUnits>& Other) = 0;
  virtual Ref<IGelloMeasureUnits> Divide(const Ref<IGelloMeasureUnits>& Other) = 0;
  // The mole base unit has exponent 1.
  virtual bool IsMolar() = 0;
  virtual Ref<IGelloMeasureUnits> Scale(double X) = 0;
  // Exponents times N, factor to the power N (N = 0: dimensionless, factor
  // 1); the substance is kept.
  virtual Ref<IGelloMeasureUnits> Power(int32_t N) = 0;
  virtual void SetName(const std::string& Name) = 0;
  virtual void SetFactor(double X) = 0;
  virtual void SetSubstance(const Ref<IGelloSubstance>& Substance) = 0;
};

class IGelloSubstance : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{733AE879-D04C-4CFA-8FDB-7FADA04DE3E5}"};
  // The substance's molar-mass unit.
  virtual Ref<IGelloMeasureUnits> GetUnits() = 0;
  virtual std::string GetName() = 0;
};

class IUnitsRegistry : public virtual IInterface {
 public:
  // The first unit of exactly that name, or none.
  virtual Ref<IGelloMeasureUnits> FindUnits(const std::string& Name) = 0;
  // The unit of that name, or a new base unit registered under it.
  virtual Ref<IGelloMeasureUnits> DefineBaseUnit(const std::string& Name) = 0;
  // A named copy of Units with Substance (callers check the name is free).
  virtual Ref<IGelloMeasureUnits> DefineUnits(const std::string& Name, const Ref<IGelloMeasureUnits>& Units,
                                              const Ref<IGelloSubstance>& Substance) = 0;
  virtual Ref<IGelloSubstance> FindSubstance(const std::string& Name) = 0;
  // A weight of 0 raises "creating a new substance without molecular weight".
  virtual Ref<IGelloSubstance> DefineSubstance(const std::string& Name, double MolecularWeight) = 0;
  // A new unit without base units, factor 1.
  virtual Ref<IGelloMeasureUnits> NewUnits() = 0;
};

// The process-wide registry: the installed one, else the stand-in (made and
// filled from BASEUNITS on first use).
Ref<IUnitsRegistry> GetUnitsRegistry();
// Installs a registry (none goes back to the stand-in); answers the old one.
Ref<IUnitsRegistry> SetUnitsRegistry(Ref<IUnitsRegistry> Registry);

// The built-in definitions text.
std::string BaseUnitsText();

// A registry of named units over a map of base-unit exponents.
class TStandInUnitsRegistry : public TebInterfacedObject, public IUnitsRegistry {
 public:
  Ref<IGelloMeasureUnits> FindUnits(const std::string& Name) override;
  Ref<IGelloMeasureUnits> DefineBaseUnit(const std::string& Name) override;
  Ref<IGelloMeasureUnits> DefineUnits(const std::string& Name, const Ref<IGelloMeasureUnits>& Units,
                                      const Ref<IGelloSubstance>& Substance) override;
  Ref<IGelloSubstance> FindSubstance(const std::string& Name) override;
  Ref<IGelloSubstance> DefineSubstance(const std::string& Name, double MolecularWeight) override;
  Ref<IGelloMeasureUnits> NewUnits() override;

  // Parses the built-in definitions into this registry.
  void LoadBaseUnits();
  int32_t UnitCount() const { return static_cast<int32_t>(FUnits.size()); }
  int32_t SubstanceCount() const { return static_cast<int32_t>(FSubstances.size()); }

 private:
  std::map<std::string, Ref<IGelloMeasureUnits>> FUnits;
  std::map<std::string, Ref<IGelloSubstance>> FSubstances;
};

// The stand-in's units: the exponent of each base unit by name.
class TStandInUnits : public TebInterfacedObject, public IGelloMeasureUnits {
 public:
  TStandInUnits() = default;
  TStandInUnits(std::map<std::string, int32_t> Exponents, double Factor) : FExponents(std::move(Exponents)), FFactor(Factor) {}
  std::string GetName() override { return FName; }
  double GetFactor() override { return FFactor; }
  Ref<IGelloMeasureUnits> Multiply(const Ref<IGelloMeasureUnits>& Other) override;
  Ref<IGelloMeasureUnits> Divide(const Ref<IGelloMeasureUnits>& Other) override;
  bool IsMolar() override;
  Ref<IGelloMeasureUnits> Scale(double X) override;
  Ref<IGelloMeasureUnits> Power(int32_t N) override;
  void SetName(const std::string& Name) override { FName = Name; }
  void SetFactor(double X) override { FFactor = X; }
  void SetSubstance(const Ref<IGelloSubstance>& Substance) override { FSubstance = Substance; }
  Ref<IGelloSubstance> GetSubstance() const { return FSubstance; }
  const std::map<std::string, int32_t>& Exponents() const { return FExponents; }

 private:
  Ref<TStandInUnits> Copy() const;

  std::map<std::string, int32_t> FExponents;  // no zero entries
  double FFactor = 1;
  std::string FName;
  Ref<IGelloSubstance> FSubstance;
};

}  // namespace qv
