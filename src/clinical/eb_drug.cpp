/*
 * Turns a drug-database reply into a tree of forms, packs and components, and finds packs in it by
 * display text or by key. LoadFromProduct or Assign fills the tree, and BuildChoices derives from
 * it the sorted texts and the text-to-pack pairs. Those pairs and the selection are bare pointers
 * into the tree, so code that frees the tree has to drop them too, as Assign does. The drug list
 * owns its drugs and looks them up by the same keys the packs produce.
 */
#include "clinical/eb_drug.h"

#include <algorithm>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "messaging/dm_vqq.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Case-insensitive replacement of every Old in S.
std::string ReplaceText(const std::string& S, const std::string& Old, const std::string& New) {
  // Offsets found in the lowered copy are used on S itself, which works because ASCII lowering
  // keeps the length. Old must not be empty, or the search would never move forward.
  const std::string lower = AsciiLower(S), old = AsciiLower(Old);
  std::string out;
  size_t from = 0;
  // The search resumes after the match, so inserted text is not scanned again.
  for (size_t at; (at = lower.find(old, from)) != std::string::npos; from = at + old.size())
    out.append(S, from, at - from).append(New);
  return out.append(S, from, std::string::npos);
}

bool IsYes(const std::string& S) { return SameText(S, "Yes"); }

// Holds borrowed pointers, valid only while the drug keeps its tree. An index out of range throws,
// a negative one included, since the cast makes it huge.
class TebPackMatches : public TebInterfacedObject, public IebPackMatches {
 public:
  int Count() override { return static_cast<int>(packs_.size()); }
  void Add(TebPack* Pack) override { packs_.push_back(Pack); }
  TebPack* Items(int Index) override { return packs_.at(static_cast<size_t>(Index)); }

 private:
  std::vector<TebPack*> packs_;
};

}  // namespace

// "10<sup>6</sup>" becomes "10^6".
std::string RenderStrength(const std::string& Text) {
  if (IsNumericText(Text)) return Text;
  return ReplaceText(ReplaceText(Text, "<SUP>", "^"), "</SUP>", "");
}

// Only the part before the first ":" is queried, so a full pack key such as "123:4:2" loads
// product "123" with no regard to its form and pack.
Ref<IebDrug> LoadMimsProduct(const std::string& Identifier) {
  TdmVQQ query;
  query.AbbrevProductByCodeQuery(TextBefore(':', Identifier));
  query.Execute(mtMASTER);
  Ref<IMimsHandler> handler;
  createMimsHandler(query.GetMessageText(), handler);
  Ref<IebDrug> drug = MakeRef<TebDrug>();
  drug->LoadFromProduct(handler->AbbrevProduct());
  return drug;
}

// ---- TebPack

std::string TebPack::DisplayText() const {
  // Strength "500", unit "mg" and form "Tablet" give "500 mg : Tablet"; with neither strength nor
  // unit the form name stands alone.
  std::string text = Strength;
  if (!UnitText.empty()) text += " " + UnitText;
  if (text.empty()) return Formulation->FormName;
  return text + " : " + Formulation->FormName;
}

// Read through the back pointers at each call, so the pack needs its form and drug alive.
// SelectPackByKey splits the key in the same order.
std::string TebPack::PackKey() const {
  return Formulation->Drug->ProductID + ":" + Formulation->FormID + ":" + PackID;
}

// ---- TebFormulation

TebFormulation::TebFormulation(TebDrug* Owner) : Drug(Owner), Generics(MakeRef<TCEDecoder>()) {}

// ---- TebDrug

TebDrug::TebDrug() : Code(MakeRef<TDefaultCE>()) {}

TebDrug::~TebDrug() = default;

// The product is read through a cursor: each index is set before its row is fetched, and inner
// counts are taken after the outer index is set. Keep that order when adding fields.
void TebDrug::LoadFromProduct(const Ref<IMims_Msg_AbbrevProduct>& Product) {
  Ref<IMims_AB_PRODDAT> row = Product->PRODDAT();
  ProductID = row->Column1();
  Code->SetIdentifier(row->Column1());
  Code->SetNameOfCodingSystem("MIMS");
  Code->SetText(row->Column23());
  ProductColumn21 = row->Column21();
  ProductColumn5 = row->Column5();
  ProductColumn18 = row->Column18();
  for (int f = 0, forms = Product->FORMDATCount(); f < forms; ++f) {
    Product->SetFORMDATIndex(f);
    auto formulation = std::make_unique<TebFormulation>(this);
    Ref<IMims_AB_FORMDAT> form = Product->FORMDAT();
    formulation->FormName = form->Column4();
    formulation->FormID = form->Column2();
    formulation->Column8Yes = IsYes(form->Column8());
    formulation->Column12Yes = IsYes(form->Column12());
    for (int g = 0, generics = Product->GENDATCount(); g < generics; ++g) {
      Product->SetGENDATIndex(g);
      Ref<IMims_AB_GENDAT> generic = Product->GENDAT();
      formulation->Generics->Add(MakeRef<TDefaultCE>(generic->Column1(), generic->Column5(), "MIMS-GENERIC"));
    }
    for (int p = 0, packs = Product->PACKDATCount(); p < packs; ++p) {
      Product->SetPACKDATIndex(p);
      auto pack = std::make_unique<TebPack>(formulation.get());
      // Shadows the product row above: from here to the end of the loop the columns are the
      // pack's.
      Ref<IMims_AB_PACKDAT> row = Product->PACKDAT();
      pack->Column15Text = row->Column15();
      pack->PackID = row->Column3();
      // Columns "mg", "5" and "mL" give "mg/5 mL"; with the middle one empty the unit is just
      // "mg".
      pack->UnitText = row->Column7().empty() ? row->Column6() : row->Column6() + "/" + row->Column7() + " " + row->Column8();
      pack->Strength = RenderStrength(row->Column5());
      pack->PackQuantity = StrToIntSafe(row->Column13(), 1);
      pack->Column14Value = StrToIntSafe(row->Column14(), 1);
      pack->Repeats = StrToIntSafe(row->Column17(), 1);
      pack->AuthorityText = row->Column16();
      pack->Column18Yes = IsYes(row->Column18());
      for (int a = 0, n = Product->ACTIVECOMPOSITIONCount(); a < n; ++a) {
        Product->SetACTIVECOMPOSITIONIndex(a);
        Ref<IMims_AB_ACTIVECOMPOSITION> active = Product->ACTIVECOMPOSITION();
        auto component = std::make_unique<TebComponent>();
        component->Amount = active->Column15();
        component->Units = active->Column16();
        component->Code = MakeRef<TDefaultCE>(active->Column6(), active->Column25(), "MIMS-GENERIC");
        pack->Components.push_back(std::move(component));
      }
      for (int a = 0, n = Product->INKSTREAMLINEDAUTHORITYCount(); a < n; ++a) {
        Product->SetINKSTREAMLINEDAUTHORITYIndex(a);
        Ref<IMims_SUPP_StreamlinedAuthority> authority = Product->INKSTREAMLINEDAUTHORITY();
        pack->AuthorityCodes.push_back(authority->Column1() + "=" + authority->Column2());
      }
      for (int i = 0, n = Product->INDDATCount(); i < n; ++i) {
        Product->SetINDDATIndex(i);
        Ref<IMims_AB_INDDAT> indication = Product->INDDAT();
        const std::string note = indication->Column3();
        pack->Indications.push_back(note.empty() ? indication->Column2() : indication->Column2() + " Note: " + note);
      }
      formulation->Packs.push_back(std::move(pack));
    }
    Formulations.push_back(std::move(formulation));
  }
  BuildChoices();
  // Counts packs, not distinct texts: two packs that read the same give one choice but are not
  // selected here.
  if (ChoicePacks.size() == 1) SelectedPack = ChoicePacks.front().second;
}

// Choices keeps one entry per text while ChoicePacks keeps every pack. "500 mg : Tablet", "250 mg
// : Tablet" and "500 MG : tablet" give two choices, the 250 first, and three pairs.
void TebDrug::BuildChoices() {
  if (ChoicesBuilt) return;
  for (const auto& formulation : Formulations)
    for (const auto& pack : formulation->Packs) {
      const std::string text = pack->DisplayText();
      // The first entry not below the text is the only place an equal one can stand, so one
      // comparison finds a duplicate.
      auto at = std::lower_bound(Choices.begin(), Choices.end(), text,
                                 [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
      if (at == Choices.end() || !SameText(*at, text)) Choices.insert(at, text);
      ChoicePacks.emplace_back(text, pack.get());
    }
  ChoicesBuilt = true;
}

// Returns the member itself, so a later Assign empties the list a caller still holds.
const std::vector<std::string>& TebDrug::GetChoices() {
  BuildChoices();
  return Choices;
}

// When several forms share the text, the first in tree order wins.
TebFormulation* TebDrug::FormulationOfChoice(const std::string& Text) {
  BuildChoices();
  for (const auto& [text, pack] : ChoicePacks)
    if (SameText(text, Text)) return pack->Formulation;
  return nullptr;
}

TebPack* TebDrug::GetSelectedPack() {
  // Several packs may share the one choice; the first then stands for them and stays selected.
  if (!SelectedPack && Choices.size() == 1 && !Formulations.empty() && !Formulations.front()->Packs.empty())
    SelectedPack = Formulations.front()->Packs.front().get();
  return SelectedPack;
}

// May itself select a pack, through GetSelectedPack.
std::string TebDrug::GetKey() {
  if (TebPack* pack = GetSelectedPack()) return pack->PackKey();
  return ProductID;
}

// Collects every pack with the text, where FormulationOfChoice stops at the first; no match gives
// an empty collection, not null.
Ref<IebPackMatches> TebDrug::FindPacks(const std::string& Text) {
  auto matches = MakeRef<TebPackMatches>();
  for (const auto& [text, pack] : ChoicePacks)
    if (SameText(text, Text)) matches->Add(pack);
  return matches;
}

TebPack* TebDrug::SelectPackByKey(const std::string& Key) {
  // Cleared first, so a key that matches nothing leaves no selection and returns null. The product
  // part is not compared: the caller must already have the right drug.
  SelectedPack = nullptr;
  std::string product, form, pack;
  SplitInThree(Key, ":", product, form, pack);
  for (const auto& formulation : Formulations) {
    if (formulation->FormID != form) continue;
    for (const auto& p : formulation->Packs)
      if (p->PackID == pack) {
        SelectedPack = p.get();
        break;
      }
    break;
  }
  return SelectedPack;
}

void TebDrug::Assign(const Ref<IebDrug>& Source) {
  // Copying a drug onto itself would free the tree before it was read.
  if (!Source || ObjectOf<TebDrug>(Source) == this) return;
  Formulations.clear();
  // The choices pointed into the packs just freed; they are built again
  // from the copied ones when next asked for.
  Choices.clear();
  ChoicePacks.clear();
  ChoicesBuilt = false;
  SelectedPack = nullptr;
  ProductID = Source->GetProductID();
  // Filled in place, so references handed out by GetCode see the new values.
  CopyCE(Source->GetCode(), Code);
  ProductColumn21 = Source->GetProductColumn21();
  ProductColumn5 = Source->GetProductColumn5();
  ProductColumn18 = Source->GetProductColumn18();
  for (int f = 0, n = Source->GetFormulationCount(); f < n; ++f) {
    const TebFormulation* source = Source->GetFormulation(f);
    // New nodes are built on this drug and this form, so that their back pointers, and hence the
    // keys, never lead into the source.
    auto formulation = std::make_unique<TebFormulation>(this);
    formulation->FormID = source->FormID;
    formulation->Column12Yes = source->Column12Yes;
    formulation->FormName = source->FormName;
    formulation->Column8Yes = source->Column8Yes;
    // A copy that dropped the generic names would show the drug without them.
    CopyCEList(source->Generics, formulation->Generics);
    for (const auto& sp : source->Packs) {
      auto pack = std::make_unique<TebPack>(formulation.get());
      pack->Column15Text = sp->Column15Text;
      pack->PackID = sp->PackID;
      pack->Column18Yes = sp->Column18Yes;
      pack->Strength = sp->Strength;
      pack->Indications = sp->Indications;
      pack->Column14Value = sp->Column14Value;
      pack->Repeats = sp->Repeats;
      pack->AuthorityCodes = sp->AuthorityCodes;
      pack->UnitText = sp->UnitText;
      pack->PackQuantity = sp->PackQuantity;
      pack->AuthorityText = sp->AuthorityText;
      for (const auto& sc : sp->Components) {
        auto component = std::make_unique<TebComponent>();
        // A new component has no code object yet, and CopyCE needs one to fill.
        component->Code = MakeRef<TDefaultCE>();
        CopyCE(sc->Code, component->Code);
        component->Amount = sc->Amount;
        component->Units = sc->Units;
        pack->Components.push_back(std::move(component));
      }
      formulation->Packs.push_back(std::move(pack));
    }
    Formulations.push_back(std::move(formulation));
  }
  // The source's pointer belongs to its own tree, so the selection is carried over by key.
  if (TebPack* selected = Source->GetSelectedPack()) SelectPackByKey(selected->PackKey());
}

// ---- TebDrugList

TebDrugList::~TebDrugList() {
  // The borrowed pointers go before the drugs they point to.
  Drugs.clear();
  owned_.clear();
}

TebDrug* TebDrugList::NewDrug() {
  auto drug = std::make_unique<TebDrug>();
  drug->SetController(static_cast<IebDrugList*>(this));
  // The raw pointer has to be taken before the move below empties the unique_ptr.
  Drugs.push_back(drug.get());
  owned_.push_back(std::move(drug));
  return Drugs.back();
}

// A null source still adds a drug, an empty one, because Assign returns at once.
Ref<IebDrug> TebDrugList::AddCopy(const Ref<IebDrug>& Drug) {
  TebDrug* drug = NewDrug();
  drug->Assign(Drug);
  return drug;
}

Ref<IebDrug> TebDrugList::AddFromProduct(const Ref<IMims_Msg_AbbrevProduct>& Product) {
  TebDrug* drug = NewDrug();
  drug->LoadFromProduct(Product);
  return drug;
}

Ref<IebDrug> TebDrugList::FindByKey(const std::string& Key) {
  // A full pass over the selected packs comes first: with two drugs of product "123", key
  // "123:4:2" finds the one with that pack selected, even if it is second. Failing that, the first
  // drug of the product is returned.
  for (TebDrug* drug : Drugs)
    if (TebPack* pack = drug->GetSelectedPack(); pack && pack->PackKey() == Key) return drug;
  const std::string product = TextBefore(':', Key);
  for (TebDrug* drug : Drugs)
    if (drug->ProductID == product) return drug;
  return {};
}

Ref<IebDrug> TebDrugList::Items(int Index) {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return Drugs[static_cast<size_t>(Index)];
}

}  // namespace qv
