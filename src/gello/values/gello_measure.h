// Units of measure: products of base units with integer exponents, a scale
// and an optional substance tag, the process-wide unit and substance tables,
// and measures (a number in a unit) with conversion and arithmetic.
// This is the units registry the units-language parser calls; the tables are
// locked because rules also run on the forms' worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "parser/ss_block_pool.h"
#include "parser/units_registry.h"
#include "platform/interfaced.h"

namespace qv {

class IGelloBaseUnit : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BB4CE23B-AE39-4564-8EEB-FF32A7185165}"};
  virtual std::string GetName() = 0;
  virtual uint32_t GetHash() = 0;
};

class TGelloBaseUnit final : public TebInterfacedObject, public IGelloBaseUnit {
 public:
  explicit TGelloBaseUnit(std::string Name);
  std::string GetName() override { return FName; }
  uint32_t GetHash() override { return FHash; }
  // A base unit of the table lives as long as the table and is not counted:
  // every unit built from it would otherwise count it up and down.
  int32_t _AddRef() override { return FInTable.load(std::memory_order_acquire) ? 2 : TebInterfacedObject::_AddRef(); }
  int32_t _Release() override { return FInTable.load(std::memory_order_acquire) ? 1 : TebInterfacedObject::_Release(); }

 private:
  friend struct TUnitTableEntry;  // the table marks the base units it makes
  std::string FName;
  uint32_t FHash;
  std::atomic<bool> FInTable{false};
};

// The name hash of a base unit.
uint32_t BaseUnitHash(const std::string& Name);

class TGelloSubstance;

// A unit. The parser's operations (GetFactor, Scale, IsMolar, SetFactor)
// are the same as GetScale, ScaledBy, IsMoles and SetScale.
class TGelloMeasureUnits final : public TebInterfacedObject, public IGelloMeasureUnits {
 public:
  // Arithmetic on units makes many short-lived ones: their blocks are
  // recycled per thread.
  static void* operator new(size_t Size) { return SSBlockPool::Allocate(Size); }
  static void operator delete(void* P, size_t Size) noexcept { SSBlockPool::Free(P, Size); }

  struct TExponent {
    Ref<IGelloBaseUnit> FUnit;
    int32_t FExponent;
  };

  const void* GetInstance() const { return this; }
  bool IsCompatible(const Ref<TGelloMeasureUnits>& Other) const;
  bool IsEqual(const Ref<TGelloMeasureUnits>& Other) const;
  int32_t GetCount() const { return static_cast<int32_t>(FExponents.size()); }
  Ref<IGelloBaseUnit> GetBaseUnit(int32_t Index) const;
  int32_t GetExponent(const Ref<IGelloBaseUnit>& BaseUnit) const;
  std::string GetName() override { return FName; }
  double GetScale() const { return FScale; }
  Ref<TGelloMeasureUnits> MultiplyUnits(const Ref<TGelloMeasureUnits>& Other) const;
  Ref<TGelloMeasureUnits> DivideUnits(const Ref<TGelloMeasureUnits>& Other) const;
  std::string AsString() const;
  Ref<TGelloSubstance> GetSubstance() const { return FSubstance; }
  uint32_t GetHash() const { return FHash; }
  bool IsMoles() const;
  Ref<TGelloMeasureUnits> ScaledBy(double Factor) const;
  Ref<TGelloMeasureUnits> PowerUnits(int32_t N) const;
  // While the unit is being built: multiplies it by Other raised to N, or
  // divides it by that, with the entries and scale that PowerUnits and then
  // MultiplyUnits or DivideUnits give.
  void MultiplyByPower(const TGelloMeasureUnits& Other, int32_t N, bool Divide);
  void SetExponent(const Ref<IGelloBaseUnit>& BaseUnit, int32_t Exponent);
  void SetName(const std::string& Name) override { FName = Name; }
  void SetScale(double Scale) { FScale = Scale; }
  void SetSubstance(const Ref<TGelloSubstance>& Substance) { FSubstance = Substance; }
  Ref<TGelloMeasureUnits> Sqrt() const;
  std::string GetDisplayText() const { return FName.empty() ? AsString() : FName; }

  // The parser's view.
  double GetFactor() override { return FScale; }
  Ref<IGelloMeasureUnits> Multiply(const Ref<IGelloMeasureUnits>& Other) override;
  Ref<IGelloMeasureUnits> Divide(const Ref<IGelloMeasureUnits>& Other) override;
  bool IsMolar() override { return IsMoles(); }
  Ref<IGelloMeasureUnits> Scale(double X) override { return ScaledBy(X); }
  Ref<IGelloMeasureUnits> Power(int32_t N) override { return PowerUnits(N); }
  void SetFactor(double X) override { FScale = X; }
  void SetSubstance(const Ref<IGelloSubstance>& Substance) override;

  // A copy: entries, scale and substance, not the name.
  Ref<TGelloMeasureUnits> Copy() const;

  // A hash of the entries (base units by identity) and the substance: equal
  // units share it, and unlike FHash it tells apart entry sets whose
  // exponents add up alike. The table's interning index.
  uint64_t GetDimensionKey() const;
  // In the unit table, which holds its units until the process ends.
  bool IsInTable() const { return FInTable.load(std::memory_order_acquire); }
  // A unit of the table is not counted: the table never lets it go, and a
  // conversion by name would otherwise count the unit it finds up and down
  // (two atomic updates) for nothing. Units outside the table are counted.
  int32_t _AddRef() override { return IsInTable() ? 2 : TebInterfacedObject::_AddRef(); }
  int32_t _Release() override { return IsInTable() ? 1 : TebInterfacedObject::_Release(); }

 private:
  friend struct TUnitTableEntry;  // the table marks the units it adds
  void MarkInTable() { FInTable.store(true, std::memory_order_release); }
  // A copy with room for Room more entries.
  Ref<TGelloMeasureUnits> Copy(size_t Room) const;
  int32_t ExponentOf(const IGelloBaseUnit* BaseUnit) const {
    for (const auto& e : FExponents)
      if (e.FUnit.get() == BaseUnit) return e.FExponent;
    return 0;
  }

  std::vector<TExponent> FExponents;
  uint32_t FHash = 0;
  std::string FName;
  double FScale = 1.0;
  Ref<TGelloSubstance> FSubstance;
  std::atomic<bool> FInTable{false};
};

// The unit of any units (raises "Interface not supported" for another kind).
Ref<TGelloMeasureUnits> AsGelloUnits(const Ref<IGelloMeasureUnits>& Units);

class TGelloSubstance final : public TebInterfacedObject, public IGelloSubstance {
 public:
  TGelloSubstance(std::string Name, Ref<TGelloMeasureUnits> MolarMass)
      : FName(std::move(Name)), FMolarMassUnits(std::move(MolarMass)) {}
  Ref<TGelloMeasureUnits> GetMolarMassUnits() const { return FMolarMassUnits; }
  Ref<IGelloMeasureUnits> GetUnits() override { return FMolarMassUnits; }
  std::string GetName() override { return FName; }

 private:
  std::string FName;
  Ref<TGelloMeasureUnits> FMolarMassUnits;
};

class IGelloMeasure : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{133577DF-D3EA-46E5-9D2B-BE398CFB2DD0}"};
  virtual Ref<IGelloMeasure> Convert(const Ref<TGelloMeasureUnits>& Units) = 0;
  virtual Ref<TGelloMeasureUnits> GetUnits() = 0;
  virtual double GetValue() = 0;
  virtual bool IsEqual(const Ref<IGelloMeasure>& Other) = 0;
  virtual int32_t Compare(const Ref<IGelloMeasure>& Other) = 0;
  virtual Ref<IGelloMeasure> DivideByValue(double X) = 0;
  virtual Ref<IGelloMeasure> Divide(const Ref<IGelloMeasure>& Other) = 0;
  virtual Ref<IGelloMeasure> SubtractValue(double X) = 0;
  virtual Ref<IGelloMeasure> Subtract(const Ref<IGelloMeasure>& Other) = 0;
  virtual Ref<IGelloMeasure> MultiplyByValue(double X) = 0;
  virtual Ref<IGelloMeasure> Multiply(const Ref<IGelloMeasure>& Other) = 0;
  virtual Ref<IGelloMeasure> AddValue(double X) = 0;
  virtual Ref<IGelloMeasure> Add(const Ref<IGelloMeasure>& Other) = 0;
  virtual Ref<IGelloMeasure> Sqrt() = 0;
  virtual void SetUnits(const Ref<TGelloMeasureUnits>& Units) = 0;
  virtual void SetValue(double X) = 0;
  virtual double AsFloat() = 0;
};

class TGelloMeasure final : public TebInterfacedObject, public IGelloMeasure {
 public:
  // A conversion makes and drops measures by the million: their blocks are
  // recycled per thread.
  static void* operator new(size_t Size) { return SSBlockPool::Allocate(Size); }
  static void operator delete(void* P, size_t Size) noexcept { SSBlockPool::Free(P, Size); }

  TGelloMeasure(const Ref<TGelloMeasureUnits>& Units, double Value) : FValue(Value) { HoldUnits(Units.get()); }
  TGelloMeasure(TGelloMeasureUnits* Units, double Value) : FValue(Value) { HoldUnits(Units); }
  // A new measure, held by the result from the start.
  static Ref<IGelloMeasure> Make(TGelloMeasureUnits* Units, double Value) {
    return Ref<IGelloMeasure>::Adopt(new TGelloMeasure(Units, Value, THeld{}));
  }

  // Measures are made and dropped by the million (a conversion makes one),
  // so a measure counts its own holders: one made by Make starts held, and
  // the last holder frees it, neither with an atomic update. A measure is
  // never aggregated nor held weakly.
  int32_t _AddRef() override { return FHolders.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t _Release() override {
    // The last holder: nobody else is left to count it up.
    if (FHolders.load(std::memory_order_acquire) != 1) {
      const int32_t n = FHolders.fetch_sub(1, std::memory_order_acq_rel) - 1;
      if (n != 0) return n;
    } else {
      FHolders.store(0, std::memory_order_relaxed);
    }
    delete this;
    return 0;
  }
  int32_t GetRefCount() const { return FHolders.load(std::memory_order_acquire); }
  Ref<IGelloMeasure> Convert(const Ref<TGelloMeasureUnits>& Units) override;
  Ref<TGelloMeasureUnits> GetUnits() override { return Ref<TGelloMeasureUnits>(FUnits); }
  double GetValue() override { return FValue; }
  bool IsEqual(const Ref<IGelloMeasure>& Other) override;
  int32_t Compare(const Ref<IGelloMeasure>& Other) override;
  Ref<IGelloMeasure> DivideByValue(double X) override;
  Ref<IGelloMeasure> Divide(const Ref<IGelloMeasure>& Other) override;
  Ref<IGelloMeasure> SubtractValue(double X) override;
  Ref<IGelloMeasure> Subtract(const Ref<IGelloMeasure>& Other) override;
  Ref<IGelloMeasure> MultiplyByValue(double X) override;
  Ref<IGelloMeasure> Multiply(const Ref<IGelloMeasure>& Other) override;
  Ref<IGelloMeasure> AddValue(double X) override;
  Ref<IGelloMeasure> Add(const Ref<IGelloMeasure>& Other) override;
  Ref<IGelloMeasure> Sqrt() override;
  void SetUnits(const Ref<TGelloMeasureUnits>& Units) override { HoldUnits(Units.get()); }
  void SetValue(double X) override { FValue = X; }
  double AsFloat() override { return FValue; }

 private:
  // A unit of the table lives as long as the table, so it is held without
  // a count; any other is counted.
  void HoldUnits(TGelloMeasureUnits* Units) {
    FUnits = Units;
    if (Units && !Units->IsInTable())
      FOwnedUnits = Ref<TGelloMeasureUnits>(Units);
    else
      FOwnedUnits.reset();
  }

  struct THeld {};
  TGelloMeasure(TGelloMeasureUnits* Units, double Value, THeld) : FHolders(1), FValue(Value) { HoldUnits(Units); }

  std::atomic<int32_t> FHolders{0};
  TGelloMeasureUnits* FUnits = nullptr;
  Ref<TGelloMeasureUnits> FOwnedUnits;
  double FValue;
};

// The unit-table operations. Each takes the table lock; the first use loads
// the built-in definitions and installs this registry for the parser.
Ref<TGelloMeasureUnits> FindUnit(const std::string& Name);
Ref<TGelloMeasureUnits> FindOrCreateBaseUnit(const std::string& Name);
Ref<TGelloMeasureUnits> DefineUnit(const std::string& Name, const Ref<TGelloMeasureUnits>& Units,
                                   const Ref<TGelloSubstance>& Substance, double Factor = 1.0);
Ref<TGelloMeasureUnits> DefineSubstanceUnit(const Ref<TGelloMeasureUnits>& Units, const Ref<TGelloSubstance>& Substance);
Ref<TGelloMeasureUnits> InternUnits(const Ref<TGelloMeasureUnits>& Units);
// A unit text: a unit of the table by its name, or else a product or
// quotient of them written as the definitions write one ("mg/kg",
// "kg.m/s^2", "/min"), interned. A name that is not defined is refused with
// "units name undefined (NAME)".
Ref<TGelloMeasureUnits> ReadUnitText(const std::string& Text);
// A measure in the unit of the name; a product or quotient of defined units
// is read as ReadUnitText reads it, any other name not in the table becomes
// a new base unit.
Ref<IGelloMeasure> MakeMeasure(const std::string& Name, double Value);
Ref<TGelloSubstance> FindSubstance(const std::string& Name);
Ref<TGelloSubstance> FindOrCreateSubstance(const std::string& Name);
Ref<TGelloSubstance> DefineSubstance(const std::string& Name, double MolecularWeight);
// Installs the GELLO units registry (done by the first table use as well).
void InstallGelloUnitsRegistry();

}  // namespace qv
