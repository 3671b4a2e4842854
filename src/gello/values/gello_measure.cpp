#include "gello/values/gello_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "parser/units_parser.h"
#include "xml/xml_codecs.h"

namespace qv {

struct TUnitTableEntry {
  static void Mark(TGelloMeasureUnits& Units) { Units.MarkInTable(); }
  static void Mark(TGelloBaseUnit& Base) { Base.FInTable.store(true, std::memory_order_release); }
};

namespace {

constexpr uint32_t kEntryK = 0x9E3779B1u;
constexpr double kScaleTolerance = 1e-12;

bool SameScale(double A, double B) {
  if (A == B) return true;
  return std::fabs(A - B) <= kScaleTolerance * std::max(std::fabs(A), std::fabs(B));
}

// 15 significant digits, whatever the locale.
std::string ScaleText(double X) { return XMLFloatToStr(X); }

// The name index: open addressing over a power-of-two array of slots. One
// writer at a time (under the table lock) fills a slot's key and name, then
// publishes its unit; readers take no lock and stop at the first empty slot.
// A full index is replaced by a larger copy; the old one stays readable.
//
// A name's key is its length and two words that, for names of up to 16
// bytes (nearly all unit names), hold every byte: equal keys are equal
// names, so a probe compares three words and reads no text.
struct TNameKey {
  uint64_t size, a, b;

  static uint64_t Load8(const char* P) {
    uint64_t w;
    std::memcpy(&w, P, 8);
    return w;
  }
  static uint64_t Load4(const char* P) {
    uint32_t w;
    std::memcpy(&w, P, 4);
    return w;
  }
  explicit TNameKey(std::string_view Name) : size(Name.size()) {
    const char* p = Name.data();
    const size_t n = Name.size();
    if (n >= 8) {
      // Longer names: the first 8 bytes and the 8 ending at byte 16 (or at
      // the end), overlapping when shorter than 16.
      a = Load8(p);
      b = Load8(p + (n < 16 ? n : 16) - 8);
    } else if (n >= 4) {
      a = Load4(p) | (Load4(p + n - 4) << 32);
      b = 0;
    } else if (n > 0) {
      a = static_cast<unsigned char>(p[0]) | (uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
          (uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
      b = 0;
    } else {
      a = b = 0;
    }
  }
  bool Whole() const { return size <= 16; }
  bool operator==(const TNameKey& O) const { return size == O.size && a == O.a && b == O.b; }
  // Two products side by side rather than a chain: a look-up waits for
  // the hash, and the index takes its top bits, which both products fill.
  uint64_t Hash() const { return ((a + size) * 0x9E3779B97F4A7C15ull) ^ (b * 0xbf58476d1ce4e5b9ull); }
};

// Out of line: the look-up of a short name then needs no registers saved.
[[gnu::noinline]] bool SameLongName(const std::string& A, std::string_view B) { return A == B; }

// What both indexes share: a power-of-two array of slots kept at most half
// full, a probe starting at the top bits of a hash and moving on by one.
template <class TSlot>
class TOpenSlots {
 public:
  explicit TOpenSlots(size_t Bits) : FShift(64 - Bits), FMask((size_t{1} << Bits) - 1), FSlots(FMask + 1) {}
  bool HasRoomForOneMore() const { return (FCount + 1) * 2 <= FSlots.size(); }
  size_t Bits() const { return 64 - FShift; }

 protected:
  size_t Start(uint64_t Hash) const { return static_cast<size_t>(Hash >> FShift); }
  size_t Next(size_t I) const { return (I + 1) & FMask; }

  unsigned FShift;
  size_t FMask;
  std::vector<TSlot> FSlots;
  size_t FCount = 0;
};

struct TNameSlot {
  std::atomic<TGelloMeasureUnits*> unit{nullptr};
  TNameKey key{std::string_view()};
  const std::string* name = nullptr;
};

class TNameIndex : public TOpenSlots<TNameSlot> {
 public:
  using TOpenSlots::TOpenSlots;

  TGelloMeasureUnits* Find(std::string_view Name) const {
    const TNameKey key(Name);
    for (size_t i = Start(key.Hash());; i = Next(i)) {
      const TNameSlot& s = FSlots[i];
      TGelloMeasureUnits* u = s.unit.load(std::memory_order_acquire);
      if (!u) return nullptr;
      if (s.key == key && (key.Whole() || SameLongName(*s.name, Name))) return u;
    }
  }
  // Writer only; the name is not in the index and there is room.
  void Put(const std::string* Name, TGelloMeasureUnits* Unit) {
    const TNameKey key(*Name);
    size_t i = Start(key.Hash());
    while (FSlots[i].unit.load(std::memory_order_relaxed)) i = Next(i);
    FSlots[i].key = key;
    FSlots[i].name = Name;
    FSlots[i].unit.store(Unit, std::memory_order_release);
    ++FCount;
  }
  // Writer only.
  template <class F>
  void ForEach(F Each) const {
    for (const TNameSlot& s : FSlots)
      if (TGelloMeasureUnits* u = s.unit.load(std::memory_order_relaxed)) Each(s.name, u);
  }
};

// The interning index: open addressing over dimension keys, as the name
// index, each slot holding the units of its key in the order they came (the
// first equal unit is the one interning gives). Written under the table lock,
// read without one: a slot's key is set before its list is published, a
// node's unit before the node is linked, and nodes are never unlinked. A
// larger copy shares the lists, so units appended later show in both.
struct TDimensionNode {
  TGelloMeasureUnits* unit;
  std::atomic<TDimensionNode*> next{nullptr};
};

struct TDimensionSlot {
  std::atomic<TDimensionNode*> head{nullptr};
  uint64_t key = 0;
  TDimensionNode* tail = nullptr;  // writer only
};

class TDimensionIndex : public TOpenSlots<TDimensionSlot> {
 public:
  using TOpenSlots::TOpenSlots;

  // The first unit of the key equal to Units, or null.
  TGelloMeasureUnits* FindEqual(uint64_t Key, const Ref<TGelloMeasureUnits>& Units) const {
    for (const TDimensionNode* n = Head(Key); n; n = n->next.load(std::memory_order_acquire))
      if (n->unit->IsEqual(Units)) return n->unit;
    return nullptr;
  }
  // Writer only; there is room when the key is new.
  void Append(uint64_t Key, TDimensionNode* Node) {
    size_t i = StartOf(Key);
    for (; FSlots[i].head.load(std::memory_order_relaxed); i = Next(i))
      if (FSlots[i].key == Key) {
        FSlots[i].tail->next.store(Node, std::memory_order_release);
        FSlots[i].tail = Node;
        return;
      }
    Claim(i, Key, Node, Node);
  }
  // Writer only: this index's lists, moved whole into Bigger.
  void CopyInto(TDimensionIndex& Bigger) const {
    for (const TDimensionSlot& s : FSlots)
      if (TDimensionNode* head = s.head.load(std::memory_order_relaxed)) {
        size_t i = Bigger.StartOf(s.key);
        while (Bigger.FSlots[i].head.load(std::memory_order_relaxed)) i = Bigger.Next(i);
        Bigger.Claim(i, s.key, head, s.tail);
      }
  }

 private:
  const TDimensionNode* Head(uint64_t Key) const {
    for (size_t i = StartOf(Key);; i = Next(i)) {
      const TDimensionSlot& s = FSlots[i];
      const TDimensionNode* n = s.head.load(std::memory_order_acquire);
      if (!n || s.key == Key) return n;
    }
  }
  void Claim(size_t I, uint64_t Key, TDimensionNode* Head, TDimensionNode* Tail) {
    FSlots[I].key = Key;
    FSlots[I].tail = Tail;
    FSlots[I].head.store(Head, std::memory_order_release);
    ++FCount;
  }
  // The key is already a mixed hash; this spreads it over the top bits.
  size_t StartOf(uint64_t Key) const { return Start(Key * 0x9E3779B97F4A7C15ull); }
};

// The current indexes once the definitions are in, for look-ups that take
// no lock (null until then).
constinit std::atomic<TNameIndex*> gReadyIndex{nullptr};
constinit std::atomic<TDimensionIndex*> gReadyDimensions{nullptr};

// The process-wide tables. Recursive: loading the definitions calls back in.
// Units are kept in the order they came; the indexes find the first of a
// name and the candidates of equal entries (equal units share them) without
// a walk. Units stay in the table, and so alive, until the process ends.
struct TTables {
  std::recursive_mutex lock;
  bool loaded = false;
  std::atomic<bool> ready{false};  // the definitions are loaded (or failed to)
  std::vector<Ref<TGelloMeasureUnits>> units;
  std::deque<std::string> names;  // the indexed names, fixed once indexed
  std::vector<std::unique_ptr<TNameIndex>> indexes;  // the last is current
  std::atomic<TNameIndex*> byName{nullptr};          // the first unit of each name
  std::deque<TDimensionNode> dimensionNodes;                 // one per unit, fixed once linked
  std::vector<std::unique_ptr<TDimensionIndex>> dimensions;  // the last is current
  std::vector<Ref<TGelloSubstance>> substances;
  Ref<IGelloBaseUnit> mole;
  std::atomic<IGelloBaseUnit*> molePtr{nullptr};

  TTables() {
    Publish(std::make_unique<TNameIndex>(9));
    dimensions.push_back(std::make_unique<TDimensionIndex>(9));
  }

  TGelloMeasureUnits* Find(std::string_view Name) const {
    return byName.load(std::memory_order_acquire)->Find(Name);
  }

  void AddUnit(const Ref<TGelloMeasureUnits>& u) {
    units.push_back(u);
    TUnitTableEntry::Mark(*u);
    const std::string& name = u->GetName();
    TNameIndex* index = byName.load(std::memory_order_relaxed);
    if (!index->Find(name)) {
      if (!index->HasRoomForOneMore()) {
        auto bigger = std::make_unique<TNameIndex>(index->Bits() + 1);
        index->ForEach([&](const std::string* n, TGelloMeasureUnits* x) { bigger->Put(n, x); });
        index = bigger.get();
        Publish(std::move(bigger));
      }
      names.push_back(name);
      index->Put(&names.back(), u.get());
    }
    TDimensionIndex* byDimension = dimensions.back().get();
    if (!byDimension->HasRoomForOneMore()) {
      auto bigger = std::make_unique<TDimensionIndex>(byDimension->Bits() + 1);
      byDimension->CopyInto(*bigger);
      byDimension = bigger.get();
      dimensions.push_back(std::move(bigger));
      if (ready.load(std::memory_order_relaxed)) gReadyDimensions.store(byDimension, std::memory_order_release);
    }
    dimensionNodes.emplace_back().unit = u.get();
    byDimension->Append(u->GetDimensionKey(), &dimensionNodes.back());
  }

 private:
  void Publish(std::unique_ptr<TNameIndex> Index) {
    byName.store(Index.get(), std::memory_order_release);
    if (ready.load(std::memory_order_relaxed)) gReadyIndex.store(Index.get(), std::memory_order_release);
    indexes.push_back(std::move(Index));
  }

 public:
  // Under the lock, once the definitions are in (or failed to load).
  void MarkReady() {
    ready.store(true, std::memory_order_release);
    gReadyIndex.store(byName.load(std::memory_order_relaxed), std::memory_order_release);
    gReadyDimensions.store(dimensions.back().get(), std::memory_order_release);
  }
};

// A reference to a unit found in the table. Such a unit is not counted, so
// the reference is taken without the virtual call that would not count it.
Ref<TGelloMeasureUnits> TableUnit(TGelloMeasureUnits* U) {
  return U && U->IsInTable() ? Ref<TGelloMeasureUnits>::Adopt(U) : Ref<TGelloMeasureUnits>(U);
}

// Never destroyed: the table's units are not counted (see
// TGelloMeasureUnits::_AddRef), so they must outlive every holder, static
// ones included.
TTables& Tables() {
  static TTables& t = *new TTables;
  return t;
}

class TGelloUnitsRegistry : public TebInterfacedObject, public IUnitsRegistry {
 public:
  Ref<IGelloMeasureUnits> FindUnits(const std::string& Name) override { return FindUnit(Name); }
  Ref<IGelloMeasureUnits> DefineBaseUnit(const std::string& Name) override { return FindOrCreateBaseUnit(Name); }
  Ref<IGelloMeasureUnits> DefineUnits(const std::string& Name, const Ref<IGelloMeasureUnits>& Units,
                                      const Ref<IGelloSubstance>& Substance) override {
    Ref<TGelloSubstance> s;
    if (Substance) {
      s = Ref<TGelloSubstance>(dynamic_cast<TGelloSubstance*>(Substance.get()));
      if (!s) throw std::runtime_error("Interface not supported");
    }
    return DefineUnit(Name, AsGelloUnits(Units), s);
  }
  Ref<IGelloSubstance> FindSubstance(const std::string& Name) override { return qv::FindSubstance(Name); }
  Ref<IGelloSubstance> DefineSubstance(const std::string& Name, double MolecularWeight) override {
    return qv::DefineSubstance(Name, MolecularWeight);
  }
  Ref<IGelloMeasureUnits> NewUnits() override { return MakeRef<TGelloMeasureUnits>(); }
};

// Locks the tables, loading the definitions on first use.
std::unique_lock<std::recursive_mutex> LockTables() {
  TTables& t = Tables();
  std::unique_lock g(t.lock);
  if (!t.loaded) {
    t.loaded = true;  // a failing load keeps what it defined and is not retried
    InstallGelloUnitsRegistry();
    Ref<IUnitsParser> parser = NewUnitsParser();
    parser->GetUnitsYacc()->Registry = MakeRef<TGelloUnitsRegistry>();
    try {
      parser->Parse(BaseUnitsText());
    } catch (...) {
      parser->GetUnitsYacc()->Registry.reset();
      t.MarkReady();
      throw;
    }
    parser->GetUnitsYacc()->Registry.reset();
    t.MarkReady();
  }
  return g;
}

// The first unit of the name. Once the definitions are in, readers take no
// lock: units are only ever added, and the name index is published whole.
[[gnu::noinline]] TGelloMeasureUnits* FindUnitLoading(std::string_view Name) {
  auto g = LockTables();
  return Tables().Find(Name);
}

TGelloMeasureUnits* FindUnitRaw(std::string_view Name) {
  if (const TNameIndex* index = gReadyIndex.load(std::memory_order_acquire)) return index->Find(Name);
  return FindUnitLoading(Name);
}

// The unit of the name, or a new base unit of it; a unit of the table.
TGelloMeasureUnits* FindOrCreateBaseUnitRaw(const std::string& Name) {
  if (TGelloMeasureUnits* u = FindUnitRaw(Name)) return u;
  auto g = LockTables();
  TTables& t = Tables();
  if (TGelloMeasureUnits* u = t.Find(Name)) return u;
  auto base = MakeRef<TGelloBaseUnit>(Name);
  auto u = MakeRef<TGelloMeasureUnits>();
  u->SetExponent(base, 1);
  u->SetName(Name);
  t.AddUnit(u);
  TUnitTableEntry::Mark(*base);  // held by u from now on
  if (Name == "mol") {
    t.mole = base;
    t.molePtr.store(base.get(), std::memory_order_release);
  }
  return u.get();
}

}  // namespace

uint32_t BaseUnitHash(const std::string& Name) {
  uint32_t h = static_cast<uint32_t>(Name.size());
  for (unsigned char b : Name) h = b ^ (h * 37u);
  return h % 1048583u;
}

TGelloBaseUnit::TGelloBaseUnit(std::string Name) : FName(std::move(Name)), FHash(BaseUnitHash(FName)) {}

// ---- Units --------------------------------------------------------------------

Ref<TGelloMeasureUnits> AsGelloUnits(const Ref<IGelloMeasureUnits>& Units) {
  auto* u = dynamic_cast<TGelloMeasureUnits*>(Units.get());
  if (!u) throw std::runtime_error("Interface not supported");
  return Ref<TGelloMeasureUnits>(u);
}

bool TGelloMeasureUnits::IsCompatible(const Ref<TGelloMeasureUnits>& Other) const {
  if (!Other) return false;
  if (Other.get() == this) return true;
  if (FHash != Other->FHash) return false;
  if (FExponents.size() != Other->FExponents.size() || FSubstance.get() != Other->FSubstance.get()) return false;
  for (const auto& e : FExponents)
    if (Other->ExponentOf(e.FUnit.get()) != e.FExponent) return false;
  return true;
}

bool TGelloMeasureUnits::IsEqual(const Ref<TGelloMeasureUnits>& Other) const {
  if (Other.get() == this) return true;
  return IsCompatible(Other) && SameScale(FScale, Other->FScale);
}

Ref<IGelloBaseUnit> TGelloMeasureUnits::GetBaseUnit(int32_t Index) const {
  if (Index < 0 || Index >= GetCount()) throw std::out_of_range("List index out of bounds");
  return FExponents[static_cast<size_t>(Index)].FUnit;
}

int32_t TGelloMeasureUnits::GetExponent(const Ref<IGelloBaseUnit>& BaseUnit) const { return ExponentOf(BaseUnit.get()); }

namespace {
uint64_t Mix(uint64_t X) {
  X ^= X >> 30;
  X *= 0xbf58476d1ce4e5b9ull;
  X ^= X >> 27;
  X *= 0x94d049bb133111ebull;
  return X ^ (X >> 31);
}
}  // namespace

uint64_t TGelloMeasureUnits::GetDimensionKey() const {
  // A sum, so the entries' order takes no part.
  uint64_t k = Mix(reinterpret_cast<uintptr_t>(FSubstance.get()));
  for (const auto& e : FExponents)
    k += Mix(reinterpret_cast<uintptr_t>(e.FUnit.get()) ^ (static_cast<uint64_t>(static_cast<uint32_t>(e.FExponent)) << 48));
  return k;
}

void TGelloMeasureUnits::SetExponent(const Ref<IGelloBaseUnit>& BaseUnit, int32_t Exponent) {
  for (auto it = FExponents.begin(); it != FExponents.end(); ++it) {
    if (it->FUnit.get() != BaseUnit.get()) continue;
    FHash -= static_cast<uint32_t>(it->FExponent) * kEntryK;
    if (Exponent != 0) {
      it->FExponent = Exponent;
      FHash += static_cast<uint32_t>(Exponent) * kEntryK;
    } else {
      FHash -= BaseUnit->GetHash() * kEntryK;
      FExponents.erase(it);
    }
    return;
  }
  if (Exponent == 0) return;
  FExponents.push_back({BaseUnit, Exponent});
  FHash += BaseUnit->GetHash() * kEntryK;
  FHash += static_cast<uint32_t>(Exponent) * kEntryK;
}

Ref<TGelloMeasureUnits> TGelloMeasureUnits::Copy() const { return Copy(0); }

Ref<TGelloMeasureUnits> TGelloMeasureUnits::Copy(size_t Room) const {
  // The stored entries are distinct and never 0, so appending each in order
  // gives the same entries and the same hash.
  auto c = MakeRef<TGelloMeasureUnits>();
  c->FExponents.reserve(FExponents.size() + Room);
  c->FExponents.assign(FExponents.begin(), FExponents.end());
  c->FHash = FHash;
  c->FScale = FScale;
  c->FSubstance = FSubstance;
  return c;
}

namespace {
int32_t CheckedExponent(int64_t E) {
  if (E > 1000000 || E < -1000000) throw std::runtime_error("units exponent out of range");
  return static_cast<int32_t>(E);
}
}  // namespace

Ref<TGelloMeasureUnits> TGelloMeasureUnits::MultiplyUnits(const Ref<TGelloMeasureUnits>& Other) const {
  Ref<TGelloMeasureUnits> c = Copy(Other->FExponents.size());
  for (const auto& e : Other->FExponents)
    c->SetExponent(e.FUnit, CheckedExponent(static_cast<int64_t>(c->GetExponent(e.FUnit)) + e.FExponent));
  c->FScale = FScale * Other->FScale;
  return c;
}

Ref<TGelloMeasureUnits> TGelloMeasureUnits::DivideUnits(const Ref<TGelloMeasureUnits>& Other) const {
  Ref<TGelloMeasureUnits> c = Copy(Other->FExponents.size());
  for (const auto& e : Other->FExponents)
    c->SetExponent(e.FUnit, CheckedExponent(static_cast<int64_t>(c->GetExponent(e.FUnit)) - e.FExponent));
  c->FScale = FScale / Other->FScale;
  return c;
}

Ref<IGelloMeasureUnits> TGelloMeasureUnits::Multiply(const Ref<IGelloMeasureUnits>& Other) {
  return MultiplyUnits(AsGelloUnits(Other));
}

Ref<IGelloMeasureUnits> TGelloMeasureUnits::Divide(const Ref<IGelloMeasureUnits>& Other) {
  return DivideUnits(AsGelloUnits(Other));
}

void TGelloMeasureUnits::SetSubstance(const Ref<IGelloSubstance>& Substance) {
  if (!Substance) {
    FSubstance.reset();
    return;
  }
  auto* s = dynamic_cast<TGelloSubstance*>(Substance.get());
  if (!s) throw std::runtime_error("Interface not supported");
  FSubstance = Ref<TGelloSubstance>(s);
}

std::string TGelloMeasureUnits::AsString() const {
  std::string r;
  if (FScale != 1.0) r = ScaleText(FScale);
  if (!FExponents.empty()) {
    if (!r.empty()) r += "\xC2\xB7";
    for (const auto& e : FExponents) {
      r += e.FUnit->GetName();
      if (e.FExponent != 1) {
        r += '^';
        r += std::to_string(e.FExponent);
      }
    }
  }
  if (FSubstance) {
    r += ':';
    r += FSubstance->GetName();
    r += '[';
    if (Ref<TGelloMeasureUnits> mm = FSubstance->GetMolarMassUnits()) r += mm->AsString();
    r += "]";
  }
  return r;
}

bool TGelloMeasureUnits::IsMoles() const {
  const IGelloBaseUnit* mole = Tables().molePtr.load(std::memory_order_acquire);
  return mole && ExponentOf(mole) == 1;
}

Ref<TGelloMeasureUnits> TGelloMeasureUnits::ScaledBy(double Factor) const {
  Ref<TGelloMeasureUnits> c = Copy();
  c->FScale = Factor * FScale;
  return c;
}

void TGelloMeasureUnits::MultiplyByPower(const TGelloMeasureUnits& Other, int32_t N, bool Divide) {
  // Room for a few factors at once, not one allocation per entry added.
  if (const size_t need = FExponents.size() + Other.FExponents.size(); need > FExponents.capacity())
    FExponents.reserve(std::max<size_t>(need, 4));
  for (const auto& e : Other.FExponents) {
    if (N == 0) break;  // a dimensionless factor of scale 1
    const int64_t power = CheckedExponent(static_cast<int64_t>(N) * e.FExponent);
    // What SetExponent does, with one search for the entry.
    auto it = FExponents.begin();
    while (it != FExponents.end() && it->FUnit.get() != e.FUnit.get()) ++it;
    const int64_t before = it == FExponents.end() ? 0 : it->FExponent;
    const int32_t exponent = CheckedExponent(before + (Divide ? -power : power));
    if (it == FExponents.end()) {
      if (exponent == 0) continue;
      FExponents.push_back({e.FUnit, exponent});
      FHash += (e.FUnit->GetHash() + static_cast<uint32_t>(exponent)) * kEntryK;
    } else if (exponent != 0) {
      FHash += (static_cast<uint32_t>(exponent) - static_cast<uint32_t>(it->FExponent)) * kEntryK;
      it->FExponent = exponent;
    } else {
      FHash -= (static_cast<uint32_t>(it->FExponent) + e.FUnit->GetHash()) * kEntryK;
      FExponents.erase(it);
    }
  }
  double s = 1.0;
  if (N > 0) {
    for (int32_t i = 0; i < N; ++i) s *= Other.FScale;
  } else if (N < 0) {
    s = 1.0 / Other.FScale;
    for (int32_t i = 1; i < -static_cast<int64_t>(N); ++i) s /= Other.FScale;
  }
  FScale = Divide ? FScale / s : FScale * s;
}

Ref<TGelloMeasureUnits> TGelloMeasureUnits::PowerUnits(int32_t N) const {
  auto r = MakeRef<TGelloMeasureUnits>();
  if (N != 0) {
    r->FExponents.reserve(FExponents.size());
    for (const auto& e : FExponents) r->SetExponent(e.FUnit, CheckedExponent(static_cast<int64_t>(N) * e.FExponent));
    if (N > 0) {
      double s = 1.0;
      for (int32_t i = 0; i < N; ++i) s *= FScale;
      r->FScale = s;
    } else {
      double s = 1.0 / FScale;
      for (int32_t i = 1; i < -static_cast<int64_t>(N); ++i) s /= FScale;
      r->FScale = s;
    }
  }
  r->FSubstance = FSubstance;
  return r;
}

Ref<TGelloMeasureUnits> TGelloMeasureUnits::Sqrt() const {
  Ref<TGelloMeasureUnits> c = Copy();
  c->FScale = std::sqrt(c->FScale);
  std::vector<TExponent> entries = c->FExponents;
  for (const auto& e : entries) {
    if (e.FExponent % 2 != 0) throw std::runtime_error("IGelloMeasureUnits.Sqrt: Unit exponent not divisible by 2");
    c->SetExponent(e.FUnit, e.FExponent / 2);
  }
  return c;
}

// ---- Measures -----------------------------------------------------------------

namespace {
// Out of the conversion's way: building the message would otherwise make
// every conversion save and restore what the text needs.
[[noreturn]] [[gnu::noinline]] void ThrowIncompatible(const TGelloMeasureUnits& From, const TGelloMeasureUnits* To) {
  std::string text = "IGelloMeasure.Convert: Incompatible Units \"";
  text += From.AsString();
  text += "\" --> \"";
  if (To) text += To->AsString();
  text += '"';
  throw std::runtime_error(text);
}
}  // namespace

Ref<IGelloMeasure> TGelloMeasure::Convert(const Ref<TGelloMeasureUnits>& Units) {
  TGelloMeasureUnits* to = Units.get();
  if (FUnits == to) return Ref<IGelloMeasure>(this);
  if (!FUnits->IsCompatible(Units)) ThrowIncompatible(*FUnits, to);
  return Make(to, FUnits->GetScale() * FValue / to->GetScale());
}

bool TGelloMeasure::IsEqual(const Ref<IGelloMeasure>& Other) {
  if (FUnits->IsEqual(Other->GetUnits())) return FValue == Other->GetValue();
  return FValue == Other->Convert(GetUnits())->GetValue();
}

int32_t TGelloMeasure::Compare(const Ref<IGelloMeasure>& Other) {
  const double v = Other->Convert(GetUnits())->GetValue();
  return FValue < v ? -1 : (FValue > v ? 1 : 0);
}

// Values are combined as GELLO's numbers are: a division by zero, an invalid
// operation or an overflow fails instead of giving a quantity of inf or nan.
Ref<IGelloMeasure> TGelloMeasure::DivideByValue(double X) { return Make(FUnits, CheckedDivide(FValue, X)); }
Ref<IGelloMeasure> TGelloMeasure::Divide(const Ref<IGelloMeasure>& Other) {
  const double value = CheckedDivide(FValue, Other->GetValue());
  return Make(InternUnits(FUnits->DivideUnits(Other->GetUnits())).get(), value);
}
Ref<IGelloMeasure> TGelloMeasure::SubtractValue(double X) { return Make(FUnits, CheckedSubtract(FValue, X)); }
Ref<IGelloMeasure> TGelloMeasure::Subtract(const Ref<IGelloMeasure>& Other) {
  return Make(FUnits, CheckedSubtract(FValue, Other->Convert(GetUnits())->GetValue()));
}
Ref<IGelloMeasure> TGelloMeasure::MultiplyByValue(double X) { return Make(FUnits, CheckedMultiply(FValue, X)); }
Ref<IGelloMeasure> TGelloMeasure::Multiply(const Ref<IGelloMeasure>& Other) {
  const double value = CheckedMultiply(FValue, Other->GetValue());
  return Make(InternUnits(FUnits->MultiplyUnits(Other->GetUnits())).get(), value);
}
Ref<IGelloMeasure> TGelloMeasure::AddValue(double X) { return Make(FUnits, CheckedAdd(FValue, X)); }
Ref<IGelloMeasure> TGelloMeasure::Add(const Ref<IGelloMeasure>& Other) {
  return Make(FUnits, CheckedAdd(FValue, Other->Convert(GetUnits())->GetValue()));
}
Ref<IGelloMeasure> TGelloMeasure::Sqrt() {
  const double value = CheckedSqrt(FValue);
  return Make(InternUnits(FUnits->Sqrt()).get(), value);
}

// ---- Tables -------------------------------------------------------------------

void InstallGelloUnitsRegistry() {
  static std::once_flag once;
  std::call_once(once, [] { SetUnitsRegistry(MakeRef<TGelloUnitsRegistry>()); });
}

Ref<TGelloMeasureUnits> FindUnit(const std::string& Name) { return TableUnit(FindUnitRaw(Name)); }

Ref<TGelloMeasureUnits> FindOrCreateBaseUnit(const std::string& Name) {
  return TableUnit(FindOrCreateBaseUnitRaw(Name));
}

Ref<TGelloMeasureUnits> DefineUnit(const std::string& Name, const Ref<TGelloMeasureUnits>& Units,
                                   const Ref<TGelloSubstance>& Substance, double Factor) {
  auto g = LockTables();
  if (TGelloMeasureUnits* u = Tables().Find(Name)) return TableUnit(u);
  Ref<TGelloMeasureUnits> c = Units->Copy();
  c->SetName(Name);
  c->SetScale(c->GetScale() * Factor);
  c->SetSubstance(Substance);
  Tables().AddUnit(c);
  return c;
}

Ref<TGelloMeasureUnits> DefineSubstanceUnit(const Ref<TGelloMeasureUnits>& Units, const Ref<TGelloSubstance>& Substance) {
  return DefineUnit(Units->GetName() + ":" + Substance->GetName(), Units, Substance);
}

Ref<TGelloMeasureUnits> InternUnits(const Ref<TGelloMeasureUnits>& Units) {
  const uint64_t key = Units->GetDimensionKey();
  // A unit met before is found without the lock; a new one is added under
  // it, after a second look.
  if (const TDimensionIndex* index = gReadyDimensions.load(std::memory_order_acquire))
    if (TGelloMeasureUnits* u = index->FindEqual(key, Units)) return TableUnit(u);
  auto g = LockTables();
  TTables& t = Tables();
  if (TGelloMeasureUnits* u = t.dimensions.back()->FindEqual(key, Units)) return TableUnit(u);
  t.AddUnit(Units);
  return Units;
}

namespace {

bool IsUnitOperator(char C) { return C == '.' || C == '/' || C == '^'; }

// Reads Text as the definitions read a unit expression: names, a number
// before a name scaling it, "^" with a whole exponent binding tighter than
// "." and "/", which go left to right. A leading "/" divides 1 by the rest.
// The factors multiply into one unit as it is read (the same entries and
// scale as MultiplyUnits, DivideUnits and PowerUnits would make); the first
// factor gives it its substance.
class TUnitTextReader {
 public:
  explicit TUnitTextReader(std::string_view Text) : FText(Text) {}

  Ref<TGelloMeasureUnits> Read() {
    FUnit = MakeRef<TGelloMeasureUnits>();
    bool divide = !FText.empty() && FText[0] == '/';
    if (divide) ++FAt;
    Factor(divide, !divide);
    while (FAt < FText.size()) {
      const char op = FText[FAt++];
      if (op != '.' && op != '/') Fail("unexpected \"" + std::string(1, op) + "\"");
      Factor(op == '/', false);
    }
    return FUnit;
  }

 private:
  void Factor(bool Divide, bool First) {
    Ref<TGelloMeasureUnits> made;
    TGelloMeasureUnits* t = Term(made);
    int32_t power = 1;
    if (FAt < FText.size() && FText[FAt] == '^') {
      ++FAt;
      const bool minus = FAt < FText.size() && FText[FAt] == '-';
      if (minus) ++FAt;
      const size_t from = FAt;
      int64_t n = 0;
      while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9' && n < 1000000)
        n = n * 10 + (FText[FAt++] - '0');
      if (FAt == from) Fail("exponent expected");
      power = static_cast<int32_t>(minus ? -n : n);
    }
    FUnit->MultiplyByPower(*t, power, Divide);
    if (First) FUnit->SetSubstance(t->GetSubstance());
  }

  // A unit of the table, or one made here and kept in Made.
  TGelloMeasureUnits* Term(Ref<TGelloMeasureUnits>& Made) {
    double scale = 0;
    bool scaled = false;
    if (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9') {
      size_t end = FAt;
      while (end < FText.size() && FText[end] >= '0' && FText[end] <= '9') ++end;
      // A decimal point needs a digit after it; otherwise it is the product.
      if (end + 1 < FText.size() && FText[end] == '.' && FText[end + 1] >= '0' && FText[end + 1] <= '9') {
        ++end;
        while (end < FText.size() && FText[end] >= '0' && FText[end] <= '9') ++end;
      }
      scale = std::strtod(std::string(FText.substr(FAt, end - FAt)).c_str(), nullptr);
      scaled = true;
      FAt = end;
    }
    const size_t from = FAt;
    while (FAt < FText.size() && !IsUnitOperator(FText[FAt])) ++FAt;
    if (FAt == from) {
      if (!scaled) Fail("unit name expected");
      Made = MakeRef<TGelloMeasureUnits>();
      Made->SetScale(scale);
      return Made.get();
    }
    TGelloMeasureUnits* named = FindUnitRaw(FText.substr(from, FAt - from));
    if (!named)
      throw std::runtime_error("units name undefined (" + std::string(FText.substr(from, FAt - from)) + ")");
    if (!scaled) return named;
    Made = named->ScaledBy(scale);
    return Made.get();
  }

  [[noreturn]] void Fail(const std::string& What) const {
    throw std::runtime_error("unit text \"" + std::string(FText) + "\": " + What);
  }

  std::string_view FText;
  size_t FAt = 0;
  Ref<TGelloMeasureUnits> FUnit;
};

}  // namespace

Ref<TGelloMeasureUnits> ReadUnitText(const std::string& Text) {
  if (TGelloMeasureUnits* u = FindUnitRaw(Text)) return TableUnit(u);
  return InternUnits(TUnitTextReader(Text).Read());
}

namespace {
// The unit of a name that is not in the table: a product or quotient of
// known units is read as one; any other name, an unknown part included,
// becomes a base unit of its own.
[[gnu::noinline]] TGelloMeasureUnits* UnitOfUnlistedName(const std::string& Name) {
  if (Name.find_first_of("./^") != std::string::npos) {
    try {
      return ReadUnitText(Name).get();  // interned: the table keeps it
    } catch (const std::runtime_error&) {
    }
  }
  return FindOrCreateBaseUnitRaw(Name);
}
}  // namespace

Ref<IGelloMeasure> MakeMeasure(const std::string& Name, double Value) {
  TGelloMeasureUnits* u = FindUnitRaw(Name);
  if (!u) u = UnitOfUnlistedName(Name);
  return TGelloMeasure::Make(u, Value);
}

Ref<TGelloSubstance> FindSubstance(const std::string& Name) {
  auto g = LockTables();
  for (const auto& s : Tables().substances)
    if (s->GetName() == Name) return s;
  return {};
}

Ref<TGelloSubstance> FindOrCreateSubstance(const std::string& Name) {
  auto g = LockTables();
  if (Ref<TGelloSubstance> s = FindSubstance(Name)) return s;
  auto s = MakeRef<TGelloSubstance>(Name, Ref<TGelloMeasureUnits>());
  Tables().substances.push_back(s);
  return s;
}

Ref<TGelloSubstance> DefineSubstance(const std::string& Name, double MolecularWeight) {
  auto g = LockTables();
  if (Ref<TGelloSubstance> s = FindSubstance(Name)) return s;
  if (MolecularWeight == 0) throw std::runtime_error("creating a new substance without molecular weight");
  Ref<TGelloMeasureUnits> perMole = FindOrCreateBaseUnit("g")->DivideUnits(FindOrCreateBaseUnit("mol"));
  auto s = MakeRef<TGelloSubstance>(Name, DefineUnit("MM:" + Name, perMole, {}, MolecularWeight));
  Tables().substances.push_back(s);
  return s;
}

}  // namespace qv
