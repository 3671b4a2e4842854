#include "parser/units_registry.h"

#include <cmath>
#include <stdexcept>

#include "parser/units_parser.h"
#include "platform/resources.h"

namespace qv {

namespace {

constexpr const char* kMole = "mol";
constexpr int64_t kMaxExponent = 1000;

// Takes 64 bits so that callers can add or multiply two int32_t values without overflow before the
// range is checked.
int32_t CheckedExponent(int64_t E) {
  if (E > kMaxExponent || E < -kMaxExponent) throw std::runtime_error("units exponent out of range");
  return static_cast<int32_t>(E);
}

std::map<std::string, int32_t> Combine(const std::map<std::string, int32_t>& A, const std::map<std::string, int32_t>& B,
                                       int32_t Sign) {
  std::map<std::string, int32_t> r = A;
  for (const auto& [name, e] : B) {
    // r[name] starts at 0 for a name that A lacks. A zero sum is erased to keep the map free of
    // zero entries: {kg:1, mol:-1} combined with {mol:1} leaves {kg:1}.
    const int32_t sum = CheckedExponent(static_cast<int64_t>(r[name]) + Sign * static_cast<int64_t>(e));
    if (sum == 0)
      r.erase(name);
    else
      r[name] = sum;
  }
  return r;
}

const std::map<std::string, int32_t>& ExponentsOf(const Ref<IGelloMeasureUnits>& U) {
  static const std::map<std::string, int32_t> none;
  auto* s = dynamic_cast<TStandInUnits*>(U.get());
  if (!s) throw std::invalid_argument("units of another registry");
  return s->Exponents();
}

class TStandInSubstance : public TebInterfacedObject, public IGelloSubstance {
 public:
  TStandInSubstance(std::string Name, Ref<IGelloMeasureUnits> Units) : FName(std::move(Name)), FUnits(std::move(Units)) {}
  Ref<IGelloMeasureUnits> GetUnits() override { return FUnits; }
  std::string GetName() override { return FName; }

 private:
  std::string FName;
  Ref<IGelloMeasureUnits> FUnits;
};

struct TRegistrySlot {
  std::recursive_mutex lock;
  Ref<IUnitsRegistry> installed;
  Ref<TStandInUnitsRegistry> standIn;
};
TRegistrySlot& Slot() {
  static TRegistrySlot s;
  return s;
}

}  // namespace

// ---- Units ------------------------------------------------------------------------

Ref<TStandInUnits> TStandInUnits::Copy() const {
  // The name is left empty, since a scaled or raised unit is no longer the named one. Multiply and
  // Divide do not come through here and drop the substance as well.
  auto c = MakeRef<TStandInUnits>(FExponents, FFactor);
  c->FSubstance = FSubstance;
  return c;
}

Ref<IGelloMeasureUnits> TStandInUnits::Multiply(const Ref<IGelloMeasureUnits>& Other) {
  auto r = MakeRef<TStandInUnits>(Combine(FExponents, ExponentsOf(Other), 1), FFactor * Other->GetFactor());
  return r;
}

Ref<IGelloMeasureUnits> TStandInUnits::Divide(const Ref<IGelloMeasureUnits>& Other) {
  // 1000 m over 3600 s gives {m:1, s:-1} with a factor of about 0.278.
  return MakeRef<TStandInUnits>(Combine(FExponents, ExponentsOf(Other), -1), FFactor / Other->GetFactor());
}

bool TStandInUnits::IsMolar() {
  auto it = FExponents.find(kMole);
  // Other base units may be present: mol/m^3 is molar, while mol^2 and mol^-1 are not.
  return it != FExponents.end() && it->second == 1;
}

Ref<IGelloMeasureUnits> TStandInUnits::Scale(double X) {
  Ref<TStandInUnits> c = Copy();
  c->FFactor *= X;
  return c;
}

Ref<IGelloMeasureUnits> TStandInUnits::Power(int32_t N) {
  Ref<TStandInUnits> c = Copy();
  // Handled apart because multiplying by 0 would leave zero exponents in the map. For other N,
  // such as 0.01 m to the power -2, the loop gives {m:-2} and the factor becomes 10000.
  if (N == 0) {
    c->FExponents.clear();
    c->FFactor = 1;
    return c;
  }
  for (auto& [name, e] : c->FExponents) e = CheckedExponent(static_cast<int64_t>(e) * N);
  c->FFactor = std::pow(FFactor, N);
  return c;
}

// ---- Registry ------------------------------------------------------------------------

Ref<IGelloMeasureUnits> TStandInUnitsRegistry::FindUnits(const std::string& Name) {
  auto it = FUnits.find(Name);
  return it == FUnits.end() ? Ref<IGelloMeasureUnits>() : it->second;
}

Ref<IGelloMeasureUnits> TStandInUnitsRegistry::DefineBaseUnit(const std::string& Name) {
  if (Ref<IGelloMeasureUnits> found = FindUnits(Name)) return found;
  auto u = MakeRef<TStandInUnits>(std::map<std::string, int32_t>{{Name, 1}}, 1.0);
  u->SetName(Name);
  FUnits.emplace(Name, u);
  return u;
}

Ref<IGelloMeasureUnits> TStandInUnitsRegistry::DefineUnits(const std::string& Name, const Ref<IGelloMeasureUnits>& Units,
                                                           const Ref<IGelloSubstance>& Substance) {
  if (FindUnits(Name)) return {};
  // A new object even for a plain alias, so that SetName and SetSubstance do not alter the unit it
  // was defined from.
  auto u = MakeRef<TStandInUnits>(ExponentsOf(Units), Units->GetFactor());
  u->SetName(Name);
  u->SetSubstance(Substance);
  FUnits.emplace(Name, u);
  return u;
}

Ref<IGelloSubstance> TStandInUnitsRegistry::FindSubstance(const std::string& Name) {
  auto it = FSubstances.find(Name);
  return it == FSubstances.end() ? Ref<IGelloSubstance>() : it->second;
}

// The substance's molar-mass unit "MM:<name>" is its weight in grams per mole.
Ref<IGelloSubstance> TStandInUnitsRegistry::DefineSubstance(const std::string& Name, double MolecularWeight) {
  if (Ref<IGelloSubstance> found = FindSubstance(Name)) return found;
  if (MolecularWeight == 0) throw std::runtime_error("creating a new substance without molecular weight");
  // Grams per mole become kilograms per mole: a weight of 18 gives a factor of 0.018.
  auto mass = MakeRef<TStandInUnits>(std::map<std::string, int32_t>{{"kg", 1}, {kMole, -1}}, MolecularWeight / 1000);
  mass->SetName("MM:" + Name);
  // Makes the molar mass available to FindUnits. If that name is already taken, emplace keeps the
  // old entry, while the substance still gets the new unit.
  FUnits.emplace(mass->GetName(), mass);
  auto s = MakeRef<TStandInSubstance>(Name, mass);
  FSubstances.emplace(Name, s);
  return s;
}

Ref<IGelloMeasureUnits> TStandInUnitsRegistry::NewUnits() { return MakeRef<TStandInUnits>(); }

void TStandInUnitsRegistry::LoadBaseUnits() {
  Ref<IUnitsParser> parser = NewUnitsParser();
  // Must be set before Parse; otherwise the parser would ask GetUnitsRegistry, and the definitions
  // could go to an installed registry instead of this one.
  parser->GetUnitsYacc()->Registry = Ref<IUnitsRegistry>(this);
  parser->Parse(BaseUnitsText());
  parser->GetUnitsYacc()->Registry.reset();  // the registry does not hold its parser, nor the parser it
}

std::string BaseUnitsText() {
  auto text = FindResource("TXT", "BASEUNITS");
  if (!text) throw std::runtime_error("Resource BASEUNITS not found");
  return std::string(*text);
}

Ref<IUnitsRegistry> GetUnitsRegistry() {
  TRegistrySlot& s = Slot();
  std::lock_guard g(s.lock);
  if (s.installed) return s.installed;
  if (!s.standIn) {
    // Loaded once: a failure leaves the units defined so far, as the
    // definitions' own rules say, and is not retried.
    s.standIn = MakeRef<TStandInUnitsRegistry>();
    // The slot is assigned before loading, so if this throws, the exception reaches the current
    // caller and later calls get the registry as far as it was filled.
    s.standIn->LoadBaseUnits();
  }
  return Ref<IUnitsRegistry>(s.standIn.get());
}

Ref<IUnitsRegistry> SetUnitsRegistry(Ref<IUnitsRegistry> Registry) {
  TRegistrySlot& s = Slot();
  std::lock_guard g(s.lock);
  // After the swap the parameter holds the old registry. It is handed to the caller, so its last
  // release does not happen under the lock.
  std::swap(s.installed, Registry);
  return Registry;
}

}  // namespace qv
