// The drug model: a drug-database product (TebDrug) with its dose forms,
// each form's packs and each pack's active components, the "Form" choices
// shown for it, the keys by which a chosen pack is found again
// (product:form:pack), and the list of chosen drugs (TebDrugList) that the
// interaction check sends.
//
//   Ref<IebDrugList> drugs = MakeRef<TebDrugList>();
//   Ref<IebDrug> drug = drugs->AddFromProduct(handler->AbbrevProduct());
//   drug->GetChoices();        // "500 mg : Tablet", ...
//   drug->GetKey();            // the pack key once a pack is chosen
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clinical/dm_mims_handler.h"
#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

class TebDrug;
class TebFormulation;

class TebComponent : public TObject {
 public:
  Ref<IHL7CE> Code;  // identifier, text, "MIMS-GENERIC"
  std::string Amount;
  std::string Units;
};

class TebPack : public TObject {
 public:
  explicit TebPack(TebFormulation* Owner) : Formulation(Owner) {}
  // The text shown for the pack among the drug's choices.
  std::string DisplayText() const;
  // Product, form and pack identifiers joined by ":".
  std::string PackKey() const;

  bool Column18Yes = false;
  std::string Strength;
  TebFormulation* Formulation;
  std::vector<std::string> Indications;
  std::string PackID;
  int32_t Column14Value = 1;
  std::string Column15Text;
  // Shown by the medication frame as the authority caption.
  std::string AuthorityText;
  int32_t Repeats = 1;
  // "code=text" lines.
  std::vector<std::string> AuthorityCodes;
  std::string UnitText;
  int32_t PackQuantity = 1;
  std::vector<std::unique_ptr<TebComponent>> Components;
};

class TebFormulation : public TObject {
 public:
  explicit TebFormulation(TebDrug* Owner);

  bool Column12Yes = false;
  TebDrug* Drug;
  std::string FormName;
  bool Column8Yes = false;
  std::string FormID;
  std::vector<std::unique_ptr<TebPack>> Packs;
  Ref<IHL7CEList> Generics;
};

// Packs found for one display text (the packs belong to their drug).
class IebPackMatches : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{75408119-9D90-43D5-BC7D-C41C46A3701F}"};
  virtual int Count() = 0;
  virtual void Add(TebPack* Pack) = 0;
  virtual TebPack* Items(int Index) = 0;
};

class IebDrug : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7072CF04-908A-4B03-91D2-968A1E4FB549}"};
  // The product code itself, not a copy.
  virtual Ref<IHL7CE> GetCode() = 0;
  virtual void Assign(const Ref<IebDrug>& Source) = 0;
  virtual TebFormulation* FormulationOfChoice(const std::string& Text) = 0;
  virtual const std::vector<std::string>& GetChoices() = 0;
  virtual std::string GetProductColumn21() = 0;
  virtual TebFormulation* GetFormulation(int Index) = 0;
  virtual int GetFormulationCount() = 0;
  virtual std::string GetProductID() = 0;
  virtual std::string GetProductColumn5() = 0;
  // With nothing selected and a single choice, selects the first pack.
  virtual TebPack* GetSelectedPack() = 0;
  virtual std::string GetProductColumn18() = 0;
  virtual void Reserved() = 0;
  // The selected pack's key, else the product identifier.
  virtual std::string GetKey() = 0;
  virtual Ref<IebPackMatches> FindPacks(const std::string& Text) = 0;
  virtual void LoadFromProduct(const Ref<IMims_Msg_AbbrevProduct>& Product) = 0;
  virtual void SetSelectedPack(TebPack* Pack) = 0;
  virtual TebPack* SelectPackByKey(const std::string& Key) = 0;
};

class IebDrugList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{41FC6215-8C86-4665-90D0-166F8DAB051E}"};
  virtual int Count() = 0;
  virtual Ref<IebDrug> AddCopy(const Ref<IebDrug>& Drug) = 0;
  virtual Ref<IebDrug> AddFromProduct(const Ref<IMims_Msg_AbbrevProduct>& Product) = 0;
  // A selected pack's key first, then a product identifier (the part before
  // the first ":"); none when neither matches.
  virtual Ref<IebDrug> FindByKey(const std::string& Key) = 0;
  virtual Ref<IebDrug> Items(int Index) = 0;
};

class TebDrug : public TebInterfacedObject, public IebDrug {
 public:
  TebDrug();
  ~TebDrug() override;

  Ref<IHL7CE> GetCode() override { return Code; }
  void Assign(const Ref<IebDrug>& Source) override;
  TebFormulation* FormulationOfChoice(const std::string& Text) override;
  const std::vector<std::string>& GetChoices() override;
  std::string GetProductColumn21() override { return ProductColumn21; }
  TebFormulation* GetFormulation(int Index) override { return Formulations.at(static_cast<size_t>(Index)).get(); }
  int GetFormulationCount() override { return static_cast<int>(Formulations.size()); }
  std::string GetProductID() override { return ProductID; }
  std::string GetProductColumn5() override { return ProductColumn5; }
  TebPack* GetSelectedPack() override;
  std::string GetProductColumn18() override { return ProductColumn18; }
  void Reserved() override {}
  std::string GetKey() override;
  Ref<IebPackMatches> FindPacks(const std::string& Text) override;
  void LoadFromProduct(const Ref<IMims_Msg_AbbrevProduct>& Product) override;
  void SetSelectedPack(TebPack* Pack) override { SelectedPack = Pack; }
  TebPack* SelectPackByKey(const std::string& Key) override;

  // Sorted, without duplicates (neither regarding case).
  std::vector<std::string> Choices;
  // One display text per pack, in tree order.
  std::vector<std::pair<std::string, TebPack*>> ChoicePacks;
  bool ChoicesBuilt = false;
  Ref<IHL7CE> Code;
  std::string ProductColumn21, ProductColumn5, ProductColumn18;
  std::vector<std::unique_ptr<TebFormulation>> Formulations;
  std::string ProductID;
  TebPack* SelectedPack = nullptr;

 private:
  void BuildChoices();
};

class TebDrugList : public TebInterfacedObject, public IebDrugList {
 public:
  ~TebDrugList() override;

  int Count() override { return static_cast<int>(Drugs.size()); }
  Ref<IebDrug> AddCopy(const Ref<IebDrug>& Drug) override;
  Ref<IebDrug> AddFromProduct(const Ref<IMims_Msg_AbbrevProduct>& Product) override;
  Ref<IebDrug> FindByKey(const std::string& Key) override;
  Ref<IebDrug> Items(int Index) override;

  // The drugs count on the list and live as long as it.
  std::vector<TebDrug*> Drugs;

 private:
  TebDrug* NewDrug();
  std::vector<std::unique_ptr<TebDrug>> owned_;
};

// The product a drug-database choice names (its identifier up to the first
// ":"), asked of "DEFAULT" with "Mims_Query_Abbrev_Product_By_prodcode_Ex"
// and read into a new drug; an error reply raises.
Ref<IebDrug> LoadMimsProduct(const std::string& Identifier);

// A pack's strength as shown: a number stays as it is; otherwise "<SUP>"
// becomes "^" and "</SUP>" goes (either case).
std::string RenderStrength(const std::string& Text);

}  // namespace qv
